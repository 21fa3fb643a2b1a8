#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {

struct Parm;
struct Parms;
struct NamePackIso;
struct VelkorWerkData;
struct VelkorOffsetAddressIso;
class AnyVelkorSysexTrussWerk;
template <class Werk>
struct VelkorAddressMapEntry;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorSingleBankTrussWerk;
class VelkorMultiBankTrussWerk;
class VelkorEditorTrussWerk;
// The factories' options, defined with the factories (VelkorWerkFactories.h).
struct VelkorSinglePatchWerkOptions;
struct VelkorMultiPatchWerkOptions;
struct VelkorBankWerkOptions;
struct VelkorCompactBankWerkOptions;

/// The data-set framing of one family of address-map instruments, and the root of all its
/// werks: F0 41, device id, model id, 12, address, data, checksum, F7.
///
/// Every message it builds is well formed whatever the body holds: data and address bytes go
/// out as their low 7 bits (the checksum, a sum modulo 128, is the same either way), and a
/// device id outside 0-127 is refused with an `APIError` rather than sent as a status byte.
struct VelkorSysexTrussWerk {
  Bytes modelId;
  /// Address bytes of a message (and size bytes of a request).
  int addressCount = 4;
  /// F0, maker, device id, model id and command.
  int dataSetHeaderCount = 0;
  /// Where the data of a data-set message starts.
  int parseOffset = 0;

  VelkorSysexTrussWerk(Bytes modelId, int addressCount);

  /// F0 41, the device id, the model id, 12.
  Bytes dataSetHeader(std::uint8_t deviceId) const;
  std::uint8_t checksum(VelkorAddress address, ByteSpan dataBytes) const;

  /// The data-set message writing `bytes` at `address`.
  MidiMessage sysexMsg(int deviceId, VelkorAddress address, ByteSpan bytes) const;
  /// The data-set message writing at `address` the `size` bytes the werk data holds there
  /// (zeros where it does not cover the range).
  MidiMessage sysexMsg(int deviceId, const VelkorWerkData& rData, VelkorAddress address, VelkorAddress size) const;
  /// The length of a data-set message carrying `size` data bytes.
  int sysexMsgCount(VelkorAddress size) const;

  /// The address bytes of a message; nothing when the message ends before them.
  Bytes addressBytes(ByteSpan sysex) const;
  /// The address a message writes to; 0 when the message ends before it.
  VelkorAddress address(ByteSpan sysex) const;
  /// `bytes` as a data-set message for device 16 at address 0, for parsers that read messages.
  MidiMessage dummySysex(ByteSpan bytes) const;

  /// A data-set message of this family (any device id), its address starting with `address`.
  SysexMessageShape dataSetShape(std::vector<SysexByte> address = {}) const;
  /// Data made of this family's data-set messages alone.
  SysexFileShape dataSetFileShape() const;
  /// The bundle's checks, its data and fetch checks also holding every message to this family's
  /// data sets: a file of another instrument of the same length is no block of this one. Every
  /// werk's truss is made so.
  ValidBundle validDataSets(ValidBundle bundle) const;
  /// The bundle's checks, its fetch check also asking that no two data sets write at the same
  /// address. A bank is placed by the addresses its data sets name: an instrument that answered
  /// every slot's request with its first slot's data would fill the first and leave the others
  /// as they were. A file is read as its bank reads it, whatever addresses it writes, so the
  /// data check stays as it is.
  ValidBundle distinctDataSets(ValidBundle bundle) const;
  /// Whether no two of the data's messages write at the same address.
  bool writesEachAddressOnce(ByteSpan data) const;

  /// The message that sends one parameter of a body starting at `address`: its `b` is a packed
  /// offset, its width the packing's byte count, else `p` nibble bytes, else one byte. No
  /// message for a parameter without a byte offset, with a negative one, or whose bytes the
  /// body does not hold.
  MidiMessages paramSetData(const Bytes& body, int deviceId, VelkorAddress address, const Parm& parm) const;
  /// `paramSetData` with the device id asked of the editor each time.
  ToMidiFn<Bytes> paramSetData(EditorValueTransform deviceId, VelkorAddress address, const Parm& parm) const;
  /// The name's bytes of a body, sent at `address` plus the name's first byte as an offset. No
  /// message when the body does not hold the whole name.
  ToMidiFn<Bytes> nameSetData(EditorValueTransform deviceId, VelkorAddress address, const NamePackIso& namePackIso) const;

  // ---- Factories: every werk of the family made with this framing (VelkorWerkFactories.h) ----

  VelkorSinglePatchTrussWerk singlePatchWerk(std::string displayId, const Parms& parms, VelkorSinglePatchWerkOptions options) const;
  /// Received messages go to the slot their address names.
  VelkorSingleBankTrussWerk singleBankWerk(const VelkorSinglePatchTrussWerk& patchWerk, int patchCount,
                                           VelkorBankWerkOptions options) const;
  /// Received data is laid into one image and the slots cut from it, so a dump may come in
  /// messages of any size.
  VelkorSingleBankTrussWerk compactSingleBankWerk(const VelkorSinglePatchTrussWerk& patchWerk, int patchCount,
                                                  VelkorCompactBankWerkOptions options) const;
  /// Received messages go to the sub-patch at their address relative to the lowest one.
  VelkorMultiPatchTrussWerk multiPatchWerk(std::string displayId,
                                           std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map,
                                           VelkorMultiPatchWerkOptions options) const;
  /// Received data is laid into one image and the sub-patches cut from it.
  VelkorMultiPatchTrussWerk compactMultiPatchWerk(std::string displayId,
                                                  std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map,
                                                  VelkorMultiPatchWerkOptions options) const;
  VelkorMultiBankTrussWerk multiBankWerk(const VelkorMultiPatchTrussWerk& patchWerk, int patchCount,
                                         VelkorBankWerkOptions options) const;
  VelkorMultiBankTrussWerk compactMultiBankWerk(const VelkorMultiPatchTrussWerk& patchWerk, int patchCount,
                                                VelkorBankWerkOptions options) const;
  /// Without a device id, the editor's value at [deviceId], or 16.
  VelkorEditorTrussWerk editorWerk(std::string displayId, std::optional<EditorValueTransform> deviceId,
                                   std::vector<VelkorAddressMapEntry<std::shared_ptr<const AnyVelkorSysexTrussWerk>>> map) const;
  /// The banks' slot layout when a description gives none: slot n in the third address digit
  /// from the bottom (start + n × 0x10000), read back from the second address byte of a
  /// message. With three address bytes that byte is the second digit, so the two directions
  /// disagree there; the family's descriptions all use four.
  VelkorOffsetAddressIso defaultIso() const;
};

}  // namespace zv
