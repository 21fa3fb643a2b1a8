#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace zv {

/// Where a truss's initial `.syx` data comes from: a file on disk, or data compiled into an
/// instrument library.
struct InitURL {
  std::variant<std::filesystem::path, std::span<const std::uint8_t>> source;

  static InitURL file(std::filesystem::path path) { return {std::move(path)}; }
  static InitURL resource(std::span<const std::uint8_t> bytes) { return {bytes}; }

  /// The whole data, or nothing when it cannot be read.
  std::optional<Bytes> read() const;
  std::string describe() const;
};

/// What every kind of stored data has in common.
template <class Body>
struct SysexTrussCore {
  std::string displayId;
  Body initBodyData;
  int maxNameCount = 32;
  int fileDataCount = 0;
  std::optional<std::string> defaultName;
  ValidBundle valid = ValidBundle::size(0);

  /// Without a bundle, all three checks ask for exactly `fileDataCount` bytes.
  static SysexTrussCore make(std::string displayId, Body initBodyData, int maxNameCount, int fileDataCount,
                             std::optional<std::string> defaultName, std::optional<ValidBundle> valid) {
    ValidBundle bundle = valid ? std::move(*valid) : ValidBundle::size(fileDataCount);
    return {std::move(displayId), std::move(initBodyData), maxNameCount, fileDataCount, std::move(defaultName), std::move(bundle)};
  }

  bool isValidSize(int n) const { return valid.validSize.check(n); }
  bool isValidFileData(const Bytes& b) const { return valid.validData.check(b); }
  bool isCompleteFetch(const Bytes& b) const { return valid.completeFetch.check(b); }
};

/// Every description of stored data. Trusses are equal when their display identifiers are.
class SysexTruss {
 public:
  virtual ~SysexTruss() = default;

  virtual const std::string& displayId() const = 0;
  virtual int maxNameCount() const = 0;
  virtual int fileDataCount() const = 0;
  virtual const std::optional<std::string>& defaultName() const = 0;
  virtual bool isValidSize(int count) const = 0;
  virtual bool isValidFileData(const Bytes& bytes) const = 0;
  virtual bool isCompleteFetch(const Bytes& bytes) const = 0;
  /// Whether `isValidFileData` looks into the bytes rather than only counting them: a file of a
  /// valid size must then be read before it can be taken for this truss's data.
  virtual bool validDataReadsBytes() const { return true; }

  /// The initial body, in general form.
  virtual SysexBodyData initSysexBodyData() const = 0;
  /// A new empty body; may throw.
  virtual SysexBodyData createEmptyAnyBodyData() const = 0;
  /// The body of the bytes of a `.syx` file; may throw.
  virtual SysexBodyData parseAnyBodyData(const Bytes& fileData) const = 0;
  /// The body rebuilt from received messages; may throw.
  virtual SysexBodyData fromMidi(const MidiMessages& messages) const = 0;
  /// Whether a general body holds this truss's kind of body.
  virtual bool isBodyDataType(const SysexBodyData& body) const = 0;
  /// The messages that carry a general body; throws when it is of another kind.
  virtual MidiMessages toMidi(const SysexBodyData& body, const AnySynthEditor* editor) const = 0;
  /// A readable name of the body type, for error messages.
  virtual std::string bodyTypeName() const = 0;

  /// The `.syx` form of a general body: its messages, made without an editor, joined.
  Bytes fileData(const SysexBodyData& body) const { return joinedBytes(toMidi(body, nullptr)); }
  /// Send these bytes as a request and await a reply of this truss's file size.
  RxMidi::FetchCommand fetchRequest(const Bytes& bytes) const {
    return RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(bytes), RxMidi::FetchIntent::eq(fileDataCount()));
  }

  friend bool operator==(const SysexTruss& a, const SysexTruss& b) { return a.displayId() == b.displayId(); }
  std::size_t hash() const { return std::hash<std::string>{}(displayId()); }
};

/// A truss with parameters: a single patch, a multi-part patch or a settings object.
class PatchTruss : public SysexTruss {
 public:
  /// The parameter at a path, or null.
  virtual const Parm* parm(const SynthPath& path) const = 0;
  /// The parameter paths present in a body (or in any body, for null).
  virtual std::vector<SynthPath> parmKeys(const SysexBodyData* body) const = 0;
  std::vector<SynthPath> allParmKeys() const { return parmKeys(nullptr); }
  virtual std::optional<std::vector<SynthPath>> subpaths(const SynthPath& path) const = 0;
  virtual SynthPathInts randomize() const = 0;
  /// Whether `randomize` gives any values: a patch that draws none has no Random to offer.
  virtual bool drawsRandomValues() const { return true; }
  virtual std::optional<int> getValue(const SysexBodyData& body, const SynthPath& path) const = 0;
  virtual void setValue(SysexBodyData& body, const SynthPath& path, int value) const = 0;
  virtual SynthPathInts allValues(const SysexBodyData& body) const = 0;
  virtual std::optional<std::string> getName(const SysexBodyData& body) const = 0;
  virtual void setName(SysexBodyData& body, const std::string& name) const = 0;
  virtual std::optional<std::string> getName(const SysexBodyData& body, const SynthPath& forPath) const = 0;
  virtual void setName(SysexBodyData& body, const SynthPath& forPath, const std::string& name) const = 0;
  virtual SynthPathMap<std::string> allNames(const SysexBodyData& body) const = 0;

  /// Every parameter value of the initial body.
  SynthPathInts allInitValues() const { return allValues(initSysexBodyData()); }
};

/// A bank: a fixed number of patches of one patch truss.
class BankTruss : public SysexTruss {
 public:
  virtual std::shared_ptr<const PatchTruss> anyPatchTruss() const = 0;
  virtual int patchCount() const = 0;
  /// The name of the patch in a slot, or its default name when it has none; absent for a body
  /// of another kind or a slot outside the bank.
  virtual std::optional<std::string> getName(const SysexBodyData& body, int index) const = 0;
};

/// A truss made of other trusses at paths (a backup, a full-reference object).
class MultiSysexTruss : public SysexTruss {
 public:
  virtual std::optional<SynthPath> namePath() const = 0;
  virtual std::string multiDefaultName() const = 0;
  virtual const std::vector<SynthPath>& trussPaths() const = 0;
  virtual std::optional<std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>> trussMap(
      const MidiMessages& messages) const = 0;
  virtual std::optional<std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>> trussMap(
      const SysexBodyData& body) const = 0;
  /// `trussMap` of a body made of `parts`, read in place: a body of whole banks is large, and
  /// the parts are asked for at every edit of one of them.
  virtual std::optional<std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>> trussMapOfParts(
      const SysexBodyData::MultiSysex& parts) const {
    return trussMap(SysexBodyData::multiSysex(parts));
  }

  /// The part path of a section index, or nothing outside the list.
  std::optional<SynthPath> synthPath(int forSection) const {
    const auto& paths = trussPaths();
    if (forSection < 0 || static_cast<std::size_t>(forSection) >= paths.size()) return std::nullopt;
    return paths[static_cast<std::size_t>(forSection)];
  }
};

/// A truss's initial body: its initial data parsed, or what the parser makes of no messages
/// when there is no data or it cannot be read or parsed. Only a parser that fails on no
/// messages at all is a broken description.
template <class Body>
Body createInitBodyData(const std::optional<InitURL>& url, const FromMidiFn<Body>& fromMidi, std::string_view displayId) {
  if (url) {
    if (auto bytes = url->read()) {
      try {
        return fromMidi.call(SysexParser::midiMessages(*bytes));
      } catch (...) {
        print("Initial data of " + std::string(displayId) + " could not be parsed: " + describeError(std::current_exception()));
      }
    }
  }
  try {
    return fromMidi.call({});
  } catch (...) {
    fatal("Truss " + std::string(displayId) + " cannot make an empty body: " + describeError(std::current_exception()));
  }
}

/// The common implementation of a truss over a body type: the core, the message builder and
/// parser, and the general-form operations of the interface.
template <class Body, class Interface>
class TrussBase : public Interface {
 public:
  using BodyType = Body;

  SysexTrussCore<Body> core;
  ToMidiFn<Body> toMidiFn;
  FromMidiFn<Body> fromMidiFn;

  /// The body in its case of the general form.
  virtual SysexBodyData sysexBodyData(const Body& body) const = 0;
  /// The body of a general body of this kind, or nothing.
  virtual std::optional<Body> typedBody(const SysexBodyData& body) const = 0;
  /// The body a general body of this kind holds whole, read in place; null for another kind,
  /// and where the general form keeps it in parts that `typedBody` puts together (a bank's
  /// patches).
  virtual const Body* heldBody(const SysexBodyData&) const { return nullptr; }
  /// A new empty body; may throw.
  virtual Body createEmptyBodyData() const { return fromMidiFn.call({}); }

  /// The body of the bytes of a `.syx` file: split into sysex messages and parsed.
  virtual Body bodyData(const Bytes& fileData) const { return fromMidiFn.call(SysexParser::midiMessages(fileData)); }
  /// The `.syx` form of a body.
  Bytes fileData(const Body& body) const { return joinedBytes(toMidiFn.call(body, nullptr)); }
  using Interface::fileData;

  const std::string& displayId() const override { return core.displayId; }
  int maxNameCount() const override { return core.maxNameCount; }
  int fileDataCount() const override { return core.fileDataCount; }
  const std::optional<std::string>& defaultName() const override { return core.defaultName; }
  bool isValidSize(int n) const override { return core.isValidSize(n); }
  bool isValidFileData(const Bytes& b) const override { return core.isValidFileData(b); }
  bool isCompleteFetch(const Bytes& b) const override { return core.isCompleteFetch(b); }
  bool validDataReadsBytes() const override { return std::holds_alternative<ValidDataFn::Fn>(core.valid.validData.kind); }

  SysexBodyData initSysexBodyData() const override { return sysexBodyData(core.initBodyData); }
  SysexBodyData createEmptyAnyBodyData() const override { return sysexBodyData(createEmptyBodyData()); }
  SysexBodyData parseAnyBodyData(const Bytes& bytes) const override { return sysexBodyData(bodyData(bytes)); }
  SysexBodyData fromMidi(const MidiMessages& messages) const override { return sysexBodyData(fromMidiFn.call(messages)); }
  // Asked of every patch of a bank each time one of its names is read: copying each body only
  // to learn its kind makes listing a large bank's names slow.
  bool isBodyDataType(const SysexBodyData& body) const override { return heldBody(body) || typedBody(body).has_value(); }
  MidiMessages toMidi(const SysexBodyData& body, const AnySynthEditor* editor) const override {
    if (const Body* held = heldBody(body)) return toMidiFn.call(*held, editor);
    auto typed = typedBody(body);
    if (!typed) {
      throw SysexTrussError::incorrectSysexType("Bad bodyData type passed. Expected " + this->bodyTypeName() +
                                                " but received " + body.typeName());
    }
    return toMidiFn.call(*typed, editor);
  }

 protected:
  TrussBase(ToMidiFn<Body> toMidi, FromMidiFn<Body> fromMidi) : toMidiFn(std::move(toMidi)), fromMidiFn(std::move(fromMidi)) {}

  /// The file size of a body, measured once while building; a builder that fails on the
  /// truss's own body is a broken description.
  int measuredFileDataCount(const Body& body) const {
    try {
      return static_cast<int>(fileData(body).size());
    } catch (...) {
      fatal("Truss " + core.displayId + " cannot write its own body: " + describeError(std::current_exception()));
    }
  }
};

/// A patch truss's general-form operations, answered by the typed ones of `Derived`
/// (`keysOf`, `getValue`, `setValue`, `allValues`, `getName`, `setName`, `allNames` over `Body`).
/// A body of another kind gives nothing and is left unchanged.
template <class Derived, class Body>
class PatchTrussBase : public TrussBase<Body, PatchTruss> {
 public:
  SysexBodyData sysexBodyData(const Body& body) const override { return SysexBodyData{body}; }
  std::optional<Body> typedBody(const SysexBodyData& body) const override {
    const auto* b = body.template get<Body>();
    return b ? std::optional<Body>(*b) : std::nullopt;
  }
  const Body* heldBody(const SysexBodyData& body) const override { return body.template get<Body>(); }

  std::vector<SynthPath> parmKeys(const SysexBodyData* body) const override {
    return self().keysOf(body ? body->template get<Body>() : nullptr);
  }
  std::optional<int> getValue(const SysexBodyData& body, const SynthPath& path) const override {
    const auto* b = body.template get<Body>();
    return b ? self().getValue(*b, path) : std::nullopt;
  }
  void setValue(SysexBodyData& body, const SynthPath& path, int value) const override {
    if (auto* b = body.template getMutable<Body>()) self().setValue(*b, path, value);
  }
  SynthPathInts allValues(const SysexBodyData& body) const override {
    const auto* b = body.template get<Body>();
    return b ? self().allValues(*b) : SynthPathInts{};
  }
  std::optional<std::string> getName(const SysexBodyData& body) const override {
    const auto* b = body.template get<Body>();
    return b ? self().getName(*b) : std::nullopt;
  }
  void setName(SysexBodyData& body, const std::string& name) const override {
    if (auto* b = body.template getMutable<Body>()) self().setName(*b, name);
  }
  std::optional<std::string> getName(const SysexBodyData& body, const SynthPath& forPath) const override {
    const auto* b = body.template get<Body>();
    return b ? self().getName(*b, forPath) : std::nullopt;
  }
  void setName(SysexBodyData& body, const SynthPath& forPath, const std::string& name) const override {
    if (auto* b = body.template getMutable<Body>()) self().setName(*b, forPath, name);
  }
  SynthPathMap<std::string> allNames(const SysexBodyData& body) const override {
    const auto* b = body.template get<Body>();
    return b ? self().allNames(*b) : SynthPathMap<std::string>{};
  }

 protected:
  using TrussBase<Body, PatchTruss>::TrussBase;

 private:
  const Derived& self() const { return static_cast<const Derived&>(*this); }
};

/// Makes the general-form operations of PatchTrussBase visible beside a truss's typed ones.
#define ZV_PATCH_TRUSS_GENERAL_FORMS(Base) \
  using Base::getValue;                   \
  using Base::setValue;                   \
  using Base::allValues;                  \
  using Base::getName;                    \
  using Base::setName;                    \
  using Base::allNames

}  // namespace zv

template <>
struct std::hash<zv::SysexTruss> {
  std::size_t operator()(const zv::SysexTruss& t) const noexcept { return t.hash(); }
};
