#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/AddressMap/VelkorPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace zv {

/// Where a single block lies and how it is named, initialised, sent and randomized.
struct VelkorSinglePatchWerkOptions {
  VelkorAddress size;
  VelkorAddress start;
  std::optional<NamePackIso> name;
  std::optional<InitURL> initURL;
  std::optional<std::string> defaultName;
  /// Absent: the whole block in one data-set message.
  std::function<MidiMessages(const Bytes& body, int deviceId, VelkorAddress address)> sysexDataFn;
  /// Values laid over a randomized patch.
  std::function<SynthPathInts()> randomize;
  /// Set: the truss's randomizer as it is, in place of `randomize` (for a block whose values
  /// must not all be drawn).
  std::optional<Randomizer> randomizer;
  /// Set: how received messages become the body, for an instrument that sends the block in
  /// more than one message. Absent: the block's bytes from the start of the first message's data.
  std::optional<FromMidiFn<Bytes>> parse;
  /// Set: the file sizes the block accepts. Absent: one data-set message of the whole block.
  std::optional<ValidBundle> valid;
};

/// One contiguous block of an instrument's address map, sent whole as data-set messages.
class VelkorSinglePatchTrussWerk : public VelkorPatchTrussWerk {
 public:
  /// Writes a body at an address with a device id byte; may return any number of messages.
  using SysexDataFn = std::function<MidiMessages(const Bytes& body, int deviceId, VelkorAddress address)>;

  using Options = VelkorSinglePatchWerkOptions;

  VelkorSinglePatchTrussWerk(VelkorSysexTrussWerk werk, std::string displayId, const Parms& parms, Options options);

  const std::shared_ptr<const SinglePatchTruss>& truss() const { return truss_; }
  const SysexDataFn& sysexDataFn() const { return sysexDataFn_; }

  ToMidiFn<Bytes> toMidi(VelkorAddress address, std::optional<EditorValueTransform> deviceId = std::nullopt) const;
  static ToMidiFn<Bytes> toMidi(SysexDataFn sysexDataFn, VelkorAddress address,
                                std::optional<EditorValueTransform> deviceId = std::nullopt);

  /// Nibble packing: `b` is a packed byte offset, `p` (2 or more) the number of nibble bytes,
  /// most significant first; otherwise one byte or its `bits`.
  static void pack(Bytes& body, const Parm& parm, int value);
  static std::optional<int> unpack(const Bytes& body, const Parm& parm);

  std::shared_ptr<const SysexTruss> anyTruss() const override;
  VelkorAddress start() const override { return start_; }
  VelkorAddress size() const override { return size_; }
  const VelkorSysexTrussWerk& werk() const override { return werk_; }
  MidiMessages anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const override;

 private:
  VelkorSysexTrussWerk werk_;
  VelkorAddress start_;
  VelkorAddress size_;
  std::shared_ptr<const SinglePatchTruss> truss_;
  SysexDataFn sysexDataFn_;
};

}  // namespace zv
