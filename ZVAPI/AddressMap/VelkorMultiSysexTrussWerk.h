#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/Trusses/FullRefTruss.h"

namespace zv {

class BackupTruss;
struct VelkorSysexTrussWerk;

/// Backups and full-reference objects of address-map instruments: several objects at addresses
/// relative to one start, each described by its werk. Received messages are sorted to the entry
/// whose address and extent they fit and parsed by that entry's truss; bodies are written back
/// at the entries' addresses, always for device 16 (the file data of a stored object does not
/// follow the editor's settings).
struct VelkorMultiSysexTrussWerk {
  using Map = VelkorEditorAddressMap;
  using Body = SysexBodyData::MultiSysex;

  static constexpr int fileDeviceId = 16;

  struct FullRefOptions {
    SynthPathMap<FullRefTruss::Iso> isos;
    /// Must name an entry whose truss is a patch truss.
    SynthPath refPath;
    std::optional<InitURL> initURL;
    FullRefTruss::Sections sections;
  };

  /// `initFile` has no effect: a backup's initial body is its parts' initial bodies.
  static std::shared_ptr<const BackupTruss> createBackupTruss(const VelkorSysexTrussWerk& sysexWerk, const std::string& displayId,
                                                              Map map, VelkorAddress start,
                                                              std::optional<std::string> initFile = std::nullopt,
                                                              std::optional<std::vector<int>> otherValidSizes = std::nullopt);
  /// A reference part without a patch truss at `refPath` is a broken description and stops
  /// the program.
  static std::shared_ptr<const FullRefTruss> createFullRefTruss(const VelkorSysexTrussWerk& sysexWerk, const std::string& displayId,
                                                                Map map, VelkorAddress start, FullRefOptions options);

  /// One message list whose entry addresses are relative to the lowest address in it. No
  /// messages: every entry's initial body. A part that cannot be parsed fails the whole call.
  static Body defaultParseBodyData(const MidiMessages& messages, const VelkorSysexTrussWerk& sysexWerk, const Map& map);
  /// The first entry that claims a message at `address` (relative to the map's start): a
  /// single patch at exactly its address with a length its truss accepts, a multi patch
  /// through its sub-patches, a bank anywhere within its extent.
  static std::optional<std::size_t> mapIndex(VelkorAddress address, const Bytes& sysex, const Map& map);
  /// Each entry's messages, joined in arrival order, with addresses taken relative to `start`
  /// (the lowest address among them when none is given); none when a message holds no address
  /// or no entry claims it.
  static std::optional<SynthPathMap<Bytes>> partsOfMessages(const MidiMessages& messages, std::optional<VelkorAddress> start,
                                                            const VelkorSysexTrussWerk& sysexWerk, const Map& map);
  /// The path of the entry a message belongs to, its address taken relative to `start`.
  static std::optional<SynthPath> path(const Bytes& forData, VelkorAddress start, const VelkorSysexTrussWerk& sysexWerk,
                                       const Map& map);
  /// Each entry that has a body written at `address` + its address, in map order; an entry
  /// listed twice is written twice. A body of the wrong kind fails the call.
  static MidiMessages defaultSysexData(const Body& values, int deviceId, VelkorAddress address, const Map& map);

  /// The message sort of a backup or full-reference object: one body per entry path that
  /// received a message. A part that cannot be parsed fails the whole call.
  static Body parseMessages(const MidiMessages& messages, VelkorAddress start, const VelkorSysexTrussWerk& sysexWerk,
                            const Map& map);
  /// The file data of a backup or full-reference object.
  static MidiMessages fileData(const Body& body, VelkorAddress start, const Map& map);
};

}  // namespace zv
