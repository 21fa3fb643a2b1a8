#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {

/// Received data-set messages laid into one image of the memory they cover (the slab), so
/// that patches and banks can be read out by address however the instrument cut its dump;
/// and the slab cut back into messages of any size.
struct VelkorWerkData {
  /// No layout is wider than this: the widest real dump spans about 2 MB, and a pair of
  /// messages with far-apart (or corrupt) addresses must not allocate up to 256 MiB.
  static constexpr std::int64_t maxSlabBytes = 16 * 1024 * 1024;

  VelkorSysexTrussWerk werk;
  /// The lowest message address.
  VelkorAddress startAddress;
  /// Just past the furthest byte any message wrote.
  VelkorAddress endAddress;
  /// Byte k is the memory byte at startAddress + k; bytes no message wrote are 0.
  Bytes slab;

  /// Lays out the messages, one data-set message per buffer. Messages too short for a header,
  /// an address, a checksum and F7 are dropped; where messages overlap, the later of those at
  /// the same address, or the higher address, wins. Messages that carry no data at all give
  /// the empty werk data. Fails with an `APIError` when the layout would be wider than
  /// `maxSlabBytes`.
  static VelkorWerkData fromSysexData(std::span<const Bytes> sysexData, const VelkorSysexTrussWerk& werk);
  /// The same for the sysex messages found in one buffer.
  static VelkorWerkData fromData(ByteSpan data, const VelkorSysexTrussWerk& werk);

  /// The slab bytes [offset, offset + size) by linear value; `size` zeros when the slab does
  /// not hold them all.
  Bytes bytes(VelkorAddress offset, VelkorAddress size) const;
  /// The bytes of `size` at a memory address; zeros when the slab does not hold them all.
  Bytes data(VelkorAddress address, VelkorAddress size) const;

  /// The slab as data-set messages of at most `msgContentSize` data bytes, in address order,
  /// each sent `offsetAddress` further than where its bytes came from. Fails with an
  /// `APIError` for a content size of 0 or a device id outside 0-127.
  MidiMessages sysexMsgs(int deviceId, VelkorAddress offsetAddress, VelkorAddress msgContentSize) const;
};

}  // namespace zv
