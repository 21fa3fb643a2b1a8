#pragma once

// The sysex framing every instrument of this library speaks: F0 43, a byte holding a
// sub-status (0x00 bulk data, 0x10 parameter change, 0x20 dump request) and the channel, the
// message's own bytes, F7. Only bulk data carries a checksum, over its data bytes alone.

#include <cstdint>
#include <vector>

#include "ZVAPI/Bytes.h"
#include "ZVAPI/ValidBundle.h"

namespace Omberly {

using zv::Bytes;

/// (−Σ bytes) AND 0x7F: the data bytes and the checksum add up to a multiple of 128.
std::uint8_t checksum(const Bytes& bytes);
/// F0 43, the bytes, F7.
Bytes sysex(const Bytes& bytes);
/// Bulk data: F0 43, the channel, the command bytes, the body, the body's checksum, F7.
Bytes sysexData(int channel, const Bytes& cmdBytes, const Bytes& bodyBytes);
/// Bulk data whose command bytes already begin with the sub-status and channel byte.
Bytes sysexData(const Bytes& cmdBytesWithChannel, const Bytes& bodyBytes);
/// A parameter change: F0 43, 0x10 + channel, the command bytes, F7.
Bytes paramData(int channel, const Bytes& cmdBytes);
/// A dump request: F0 43, 0x20 + channel, the command bytes, F7.
Bytes fetchRequestBytes(int channel, const Bytes& cmdBytes);

/// Whether data is one bulk message of `size` bytes in the given format: F0 43 0n, format.
bool isBulkDump(const Bytes& data, std::uint8_t format, int size);
/// Files and dropped data of `size` bytes are taken by their size alone; a fetch completes
/// only on a bulk message of the format asked for, so a stray reply of the same length from
/// another device or another kind of dump never passes for the one awaited.
zv::ValidBundle bulkDumpValidity(std::uint8_t format, int size);

}  // namespace Omberly
