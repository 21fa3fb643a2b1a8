#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVCore/Editor/Zevudedov.h"

namespace zv {

/// Why a part of a multi-part object could not be read or stored. It carries no message to
/// show: callers that get it have asked for a part the object does not have.
class MultiPartError : public Error {
 public:
  enum class Kind {
    noPartList,     // the truss cannot tell the object's parts
    noSuchPart,     // no part of the truss has the path
    missingBody,    // the part is listed but the object holds no body for it
    wrongBodyKind,  // the stored object's body is not of the part truss's kind
  };
  explicit MultiPartError(Kind kind) : kind_(kind) {}
  Kind kind() const noexcept { return kind_; }
  std::string description() const override { return {}; }

 private:
  Kind kind_;
};

/// An object made of parts, each with a truss of its own: a backup (`BackupTruss`) or a
/// full-reference object (`FullRefTruss`). It holds one body per part path (a part may be
/// missing) and a name of its own that is never read from or written into a part.
class MultiZevudedov final : public Zevudedov<AnyMultiZevudedov> {
 public:
  using Body = SysexBodyData::MultiSysex;

  /// An absent name is the truss's default name ("Backup", "Full Ref" unless the truss gives
  /// one).
  MultiZevudedov(std::shared_ptr<const MultiSysexTruss> truss, Body bodyData, const std::optional<std::string>& name = std::nullopt);

  /// An object from the bytes of a `.syx` file, parsed by the truss; the truss's initial body
  /// when there are no bytes. A parse failure is passed on and nothing is built.
  static MultiZevudedov fromFileData(std::shared_ptr<const MultiSysexTruss> truss, const std::optional<Bytes>& fileData,
                                     const std::optional<std::string>& name = std::nullopt);

  const std::shared_ptr<const MultiSysexTruss>& truss() const noexcept { return truss_; }
  /// The bodies by part path, without a copy.
  const Body& body() const noexcept { return body_; }
  /// The number of parts present.
  int count() const noexcept { return static_cast<int>(body_.size()); }

  // ---- Stored object ----
  std::shared_ptr<const SysexTruss> anyTruss() const override { return truss_; }
  SysexBodyData anyBodyData() const override { return SysexBodyData::multiSysex(body_); }
  std::string name() const override { return name_; }
  void setName(const std::string& name) override { name_ = name; }
  std::shared_ptr<AnyMultiZevudedov> clone() const override { return std::make_shared<MultiZevudedov>(*this); }
  /// A `multiSysex` body; its parts are not checked here (reading a part checks it).
  void setAnyBodyData(const SysexBodyData& body) override;

  // ---- Multi-part object ----
  std::shared_ptr<const MultiSysexTruss> multiTruss() const override { return truss_; }
  Body bodyData() const override { return body_; }
  /// Stores a stored object's body as the part at a path; its name is not stored. Throws
  /// `MultiPartError` (and changes nothing) when the truss has no part at the path or the body
  /// is of another kind.
  void setZevudedov(std::shared_ptr<AnyZevudedov> part, const SynthPath& path) override;
  /// The part at a path, rebuilt through its truss from its own sysex form, never null. A part
  /// whose format keeps no name is named by the part truss's default name or "Patch" (a bank
  /// part is "Untitled"); a name field read blank stays blank.
  /// Throws `MultiPartError` when the truss has no part at the path or the object holds no body
  /// there; failures of the part truss are passed on.
  std::shared_ptr<AnyZevudedov> getZevudedov(const SynthPath& path) const override;

  // ---- Backups ----
  /// The part at a position of the backup truss's part list, with the name it is built with
  /// (no default name is set). Null for a position outside the list, a part the object does not
  /// hold, or a truss that is not a backup's. Failures of the part truss are passed on.
  std::shared_ptr<AnyZevudedov> part(int index) const;
  /// The name of a slot of the bank part at a path; absent when the path is no bank part of a
  /// backup, the object holds no body there or the slot is outside the bank.
  std::optional<std::string> name(const SynthPath& path, int index) const;
  /// The body of a full-reference object of truss `refTruss` taken from this object's banks,
  /// for the reference patch in `memSlot`: the reference part, then for each referring part
  /// the bank slot its iso points at. Absent when `memSlot` is no readable bank slot. Parts
  /// whose bank or slot is missing are left out. Failures of an iso are passed on.
  std::optional<Body> fullRefBodyData(const MemSlot& memSlot, const FullRefTruss& refTruss) const;

  // ---- Full-reference objects ----
  struct Ref {
    MemSlot mem;     // the memory slot referred to
    SynthPath part;  // the part that refers to it
    bool operator==(const Ref&) const = default;
  };
  /// The memory slots the reference part points at, in the order of the truss's isos. Absent
  /// when the object holds no reference part or its truss is not a full-reference truss.
  /// Throws `SysexTrussError::incorrectSysexType` ("NuFullRef bad truss.") when the reference
  /// truss and body are neither single nor multi patch ones; failures of an iso are passed on.
  std::optional<std::vector<Ref>> refMap() const;

 private:
  std::shared_ptr<const SysexTruss> partTruss(const SynthPath& path) const;

  std::shared_ptr<const MultiSysexTruss> truss_;
  Body body_;
  std::string name_;
};

}  // namespace zv
