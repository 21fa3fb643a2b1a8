#pragma once

#include <cstdint>
#include <vector>

#include "ZVAPI/Bytes.h"
#include "ZVAPI/EditorValueTransform.h"
#include "ZVAPI/MidiMessage.h"
#include "ZVAPI/ToMidiFn.h"
#include "ZVAPI/VelkorAddress.h"

namespace zv {

struct Parm;
struct NamePackIso;
struct VelkorWerkData;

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
};

}  // namespace zv
