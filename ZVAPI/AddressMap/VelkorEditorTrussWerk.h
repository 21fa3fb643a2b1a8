#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

namespace zv {

class BackupTruss;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;

/// An address-map instrument's memory layout joined to its editor: which object lies at which
/// address under which werk, and from that the editor's trusses, the read requests that fetch
/// each path and the data-set messages that carry each edit.
///
/// Requests and edits go to the map entry's address, never to the werk's own start: one werk
/// may describe objects at several places of the instrument.
class VelkorEditorTrussWerk {
 public:
  using Map = VelkorEditorAddressMap;
  using Entry = Map::value_type;
  using Timed = std::vector<std::pair<MidiMessage, int>>;

  /// The wait after every message, in milliseconds: the instrument needs it to take in a
  /// data-set message before the next one arrives.
  static constexpr int messageInterval = 30;

  VelkorEditorTrussWerk(std::string displayId, Map map, EditorValueTransform deviceId, VelkorSysexTrussWerk sysexWerk);

  const std::string& displayId() const { return displayId_; }
  const Map& map() const { return map_; }
  const EditorValueTransform& deviceId() const { return deviceId_; }
  const VelkorSysexTrussWerk& sysexWerk() const { return sysexWerk_; }
  /// The map by path; of two entries with one path, the later one.
  const SynthPathMap<Entry>& dict() const { return dict_; }

  /// Every entry's path and truss, in map order, duplicates included.
  std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>> sysexMap() const;

  /// One request per path for the whole of its werk.
  SynthPathMap<FetchTransform> defaultFetchTransforms() const;
  /// The read request for `size` bytes at `address`, given the device id. The model id is the
  /// editor's, the address width the caller's. A device id outside 0-127 cannot travel as a
  /// data byte and fails with an `APIError`.
  std::function<Bytes(int)> fetchBytes(VelkorAddress address, VelkorAddress size, int addressCount) const;
  FetchTransform fetchTransform(VelkorAddress address, VelkorAddress size, int addressCount) const;
  FetchTransform fetchTransform(VelkorAddress address, VelkorAddress size) const;
  /// The whole-object request of the path's entry; none for a path not in the map.
  std::optional<FetchTransform> singleFetchTransform(const SynthPath& path) const;
  /// Part by part: a multi patch's sub-patches, or every slot of a multi bank so; none for a
  /// path not in the map or a werk of another kind.
  std::optional<FetchTransform> multiFetchTransform(const SynthPath& path) const;
  /// Each sub-patch of `multiWerk` requested at `start` + its offset, lowest first, awaiting
  /// its reply length unless `intents` names what to await for it.
  FetchTransform multiFetchTransform(const VelkorMultiPatchTrussWerk& multiWerk, VelkorAddress start,
                                     std::optional<SynthPathMap<RxMidi::FetchIntent>> intents = std::nullopt) const;

  /// How every entry of a kind the editor can edit (single or multi patch, single or multi
  /// bank) sends its changes, in map order.
  std::vector<std::pair<SynthPath, MidiTransform>> midiOuts() const;
  MidiTransform singleBundle(const VelkorSinglePatchTrussWerk& werk, VelkorAddress address) const;
  MidiTransform multiBundle(const VelkorMultiPatchTrussWerk& werk, VelkorAddress address) const;

  /// Each row as a sysex message followed by the message interval.
  static Timed mm(const std::vector<Bytes>& rows);

  /// A backup of the map's entries at `paths`, kept in map order; paths not in the map are
  /// ignored.
  std::shared_ptr<const BackupTruss> backupTruss(const VelkorSysexTrussWerk& sysexWerk, VelkorAddress start,
                                                 const std::vector<SynthPath>& paths,
                                                 std::optional<std::vector<int>> otherValidSizes = std::nullopt) const;

 private:
  std::optional<MidiTransform> midiOut(const Entry& entry) const;

  std::string displayId_;
  Map map_;
  EditorValueTransform deviceId_;
  VelkorSysexTrussWerk sysexWerk_;
  SynthPathMap<Entry> dict_;
};

}  // namespace zv
