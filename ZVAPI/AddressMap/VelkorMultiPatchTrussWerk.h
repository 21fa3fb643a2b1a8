#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/AddressMap/VelkorPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

namespace zv {

/// A patch kept as several blocks at offsets from its start (a common block, tones, parts);
/// its body maps each block's path to the block's bytes.
class VelkorMultiPatchTrussWerk : public VelkorPatchTrussWerk {
 public:
  using Map = VelkorAddressMap<VelkorSinglePatchTrussWerk>;
  using ParseBodyFn = std::function<MultiBody(const MidiMessages&, const VelkorSysexTrussWerk&, const Map&)>;
  using SysexDataFn = std::function<MidiMessages(const MultiBody&, int deviceId, VelkorAddress address)>;

  struct Options {
    VelkorAddress start;
    std::optional<InitURL> initURL;
    /// Absent: the default parse, by message address relative to the lowest one received.
    ParseBodyFn parseBodyFn;
    /// Absent: each block of the body at its offset, in map order.
    SysexDataFn sysexDataFn;
    std::optional<ValidBundle> validBundle;
    /// What a patch without a name of its own is called ("Patch" when absent).
    std::optional<std::string> defaultName;
  };

  VelkorMultiPatchTrussWerk(VelkorSysexTrussWerk werk, std::string displayId, Map map, Options options);

  const std::shared_ptr<const MultiPatchTruss>& truss() const { return truss_; }
  const SysexDataFn& sysexDataFn() const { return sysexDataFn_; }
  const Map& map() const { return map_; }
  /// The map by path; of entries with equal paths the later one.
  const SynthPathMap<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>>& dict() const { return dict_; }
  /// Whether the truss parses with the default parse (no parse function of the description's own).
  bool parsesByDefault() const { return parsesByDefault_; }

  ToMidiFn<MultiBody> toMidi(VelkorAddress address, std::optional<EditorValueTransform> deviceId = std::nullopt) const;
  static ToMidiFn<MultiBody> toMidi(SysexDataFn sysexDataFn, VelkorAddress address,
                                    std::optional<EditorValueTransform> deviceId = std::nullopt);

  static MultiBody defaultParseBodyData(const MidiMessages& messages, const VelkorSysexTrussWerk& werk, const Map& map);
  static MultiBody defaultParseCompactBodyData(const MidiMessages& messages, const VelkorSysexTrussWerk& werk, const Map& map);
  static std::optional<std::size_t> mapIndex(VelkorAddress address, const Bytes& sysex, const Map& map);
  std::optional<std::size_t> mapIndex(VelkorAddress address, const Bytes& sysex) const { return mapIndex(address, sysex, map_); }
  static MidiMessages defaultSysexData(const MultiBody& body, int deviceId, VelkorAddress address, const Map& map);

  std::shared_ptr<const SysexTruss> anyTruss() const override;
  VelkorAddress start() const override { return start_; }
  VelkorAddress size() const override { return size_; }
  const VelkorSysexTrussWerk& werk() const override { return werk_; }
  MidiMessages anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const override;

 private:
  VelkorSysexTrussWerk werk_;
  VelkorAddress start_;
  VelkorAddress size_;
  Map map_;
  std::shared_ptr<const MultiPatchTruss> truss_;
  SysexDataFn sysexDataFn_;
  SynthPathMap<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> dict_;
  bool parsesByDefault_ = true;
};

}  // namespace zv
