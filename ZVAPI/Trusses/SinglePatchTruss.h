#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

/// How a truss makes the random values of a patch.
struct Randomizer {
  enum class Kind { all, custom, none };
  Kind kind = Kind::all;
  std::function<SynthPathInts()> fn;

  /// Random values for every parameter, then `f`'s values on top.
  static Randomizer all(std::function<SynthPathInts()> f) { return {Kind::all, std::move(f)}; }
  /// `f`'s values alone.
  static Randomizer custom(std::function<SynthPathInts()> f) { return {Kind::custom, std::move(f)}; }
  /// No random values at all: a block whose values only the musician sets. A window offers no
  /// Random for a patch made of such blocks alone.
  static Randomizer none() { return {Kind::none, {}}; }
};

/// The parts of a single patch description besides its id and parameters.
struct SinglePatchTrussOptions {
  FromMidiFn<Bytes> fromMidi;
  ToMidiFn<Bytes> toMidi;
  std::function<std::vector<SynthPath>(const Bytes*)> parmKeys;  // empty: all parameter paths
  /// One name at the empty path ...
  std::optional<NamePackIso> name;
  /// ... or several names, the patch's own at `namePath`.
  std::optional<SynthPathMap<NamePackIso>> names;
  SynthPath namePath;
  std::optional<std::string> defaultName;
  std::optional<InitURL> initURL;
  std::optional<PackFn> pack;
  std::optional<UnpackFn> unpack;
  std::optional<ValidBundle> valid;
  std::optional<Randomizer> randomize;
  /// Parses of data whose checksum is wrong print one line.
  std::optional<ChecksumCheck> checksum;
  /// Whether the instrument reads a parameter's bytes as that parameter in this body, where one
  /// block is read in several ways and the body picks one (oscillator models); empty: every
  /// parameter is read.
  std::function<bool(const Bytes&, const SynthPath&)> parmInUse;
};

class SinglePatchTruss;

/// The name and the parameter paths two single-patch trusses share, paired once, for moving
/// many bodies from one to the other (the voices of a bank to and from their packed form).
/// Holds pointers into both trusses: it lives no longer than they do.
struct ParmConversion {
  /// A pair read and written the default way, as plain byte and bit positions. Bits -1: the
  /// whole byte.
  struct Field {
    int fromByte = 0;
    int fromLo = -1, fromHi = -1;
    bool fromSigned = false;
    int toByte = 0;
    int toLo = -1, toHi = -1;
  };

  const SinglePatchTruss* from = nullptr;
  const SinglePatchTruss* to = nullptr;
  /// The two trusses' own name packers, looked up once: null when either has none.
  const NamePackIso* fromName = nullptr;
  const NamePackIso* toName = nullptr;
  std::vector<std::pair<const Parm*, const Parm*>> parms;
  /// The pairs as fields when every pair is read and written the default way (the common
  /// case of a voice and its packed form): banks move thousands of voices, and small
  /// contiguous fields are much faster to walk than the parameters. Empty otherwise.
  std::vector<Field> fields;

  static ParmConversion between(const SinglePatchTruss& from, const SinglePatchTruss& to);
  /// Writes the name and every shared value of a body of `from` into a body of `to`.
  void apply(const Bytes& body, Bytes& into) const;
};

/// One kind of single patch: a byte array, its parameters by path, its names, and how it is
/// carried in messages.
class SinglePatchTruss : public PatchTrussBase<SinglePatchTruss, Bytes> {
 public:
  using Body = Bytes;
  ZV_PATCH_TRUSS_GENERAL_FORMS(PatchTrussBase);
  using ParmKeysFn = std::function<std::vector<SynthPath>(const Bytes*)>;

  ParmKeysFn parmKeysFn;  // empty: every parameter path
  std::function<bool(const Bytes&, const SynthPath&)> parmInUseFn;  // empty: every parameter is read
  SynthPath namePath;
  std::optional<SynthPathMap<NamePackIso>> namePackIsos;
  SynthPathMap<Parm> parms;
  std::function<std::optional<int>(const Bytes&, const Parm&)> unpack;
  std::function<void(Bytes&, const Parm&, int)> pack;
  std::optional<Randomizer> randomizer;  // absent: random values for every parameter

  SinglePatchTruss(std::string displayId, const Parms& parms, SinglePatchTrussOptions options);

  /// The packed form of a patch inside a bank dump: the first `bodyByteCount` bytes of its
  /// message, zeros where they are missing.
  static SinglePatchTruss compact(std::string displayId, const Parms& parms, std::optional<NamePackIso> name, int bodyByteCount);

  // ---- Typed operations ----

  const Parm* parm(const SynthPath& path) const override;
  std::optional<int> getValue(const Bytes& body, const SynthPath& path) const;
  void setValue(Bytes& body, const SynthPath& path, int value) const;
  SynthPathInts allValues(const Bytes& body) const;
  /// Whether the instrument reads the parameter at `path` in this body (see the option).
  bool parmInUse(const Bytes& body, const SynthPath& path) const { return !parmInUseFn || parmInUseFn(body, path); }
  std::optional<std::string> getName(const Bytes& body) const { return getName(body, namePath); }
  void setName(Bytes& body, const std::string& name) const { setName(body, namePath, name); }
  std::optional<std::string> getName(const Bytes& body, const SynthPath& forPath) const;
  void setName(Bytes& body, const SynthPath& forPath, const std::string& name) const;
  SynthPathMap<std::string> allNames(const Bytes& body) const;
  /// The name packer at the patch's own name path.
  const NamePackIso* namePackIso() const;
  /// The name packer for a path; the empty path means the patch's own name.
  const NamePackIso* namePackIso(const SynthPath& forPath) const;

  /// A body of this truss with the name and values of a body of another truss.
  Bytes parse(const Bytes& otherData, const SinglePatchTruss& otherTruss) const;
  /// Writes the name and values of a body of this truss into a body of `using`.
  void transform(const Bytes& body, Bytes& into, const SinglePatchTruss& usingTruss) const;
  static void transform(const Bytes& body, const SinglePatchTruss& withTruss, Bytes& into, const SinglePatchTruss& usingTruss) {
    withTruss.transform(body, into, usingTruss);
  }

  static std::optional<int> defaultUnpack(const Bytes& body, const Parm& parm) { return zv::defaultUnpack(body, parm); }
  static void defaultPack(Bytes& body, const Parm& parm, int value) { zv::defaultPack(body, parm, value); }
  static std::optional<int> defaultUnpackedByte(int byte, std::optional<IntRange> bits, const Bytes& body, bool isSigned);
  static std::uint8_t defaultPackedByte(int value, const Parm& forParm, std::uint8_t byte) {
    return defaultPackedByte(value, byte, forParm.bits);
  }
  static std::uint8_t defaultPackedByte(int value, std::uint8_t byte, std::optional<IntRange> bits);

  // ---- The general interface ----

  std::string bodyTypeName() const override { return "bytes"; }

  std::optional<std::vector<SynthPath>> subpaths(const SynthPath& path) const override { return std::vector<SynthPath>{path}; }
  SynthPathInts randomize() const override;
  bool drawsRandomValues() const override { return !randomizer || randomizer->kind != Randomizer::Kind::none; }

  /// Random values for every parameter, each key or velocity range's ends in order.
  SynthPathInts randomValues() const;
  /// Swaps the ends of every key or velocity range among the values that runs backwards.
  void orderRandomRanges(SynthPathInts& values) const;
  /// The parameter paths present in a body (or in any body, for null).
  std::vector<SynthPath> keysOf(const Bytes* body) const;

  /// A parameter's value in a body and its writing, through its own packing or the truss's.
  std::optional<int> valueOf(const Bytes& body, const Parm& parm) const;
  void put(Bytes& body, const Parm& parm, int value) const;
  /// What the parser makes of no messages: the body other bodies are written into.
  Bytes blankBody() const;
};

}  // namespace zv
