#pragma once

// The sysex framing every instrument of this library speaks: F0 43, a byte holding a
// sub-status (0x00 bulk data, 0x10 parameter change, 0x20 dump request) and the channel, the
// message's own bytes, F7. Only bulk data carries a checksum, over its data bytes alone.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/Bytes.h"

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
/// A dump request: F0 43, 0x20 + channel, the command bytes, F7.
Bytes fetchRequestBytes(int channel, const Bytes& cmdBytes);

/// Whether data is one bulk message of `size` bytes in the given format: F0 43 0n, format.
bool isBulkDump(const Bytes& data, std::uint8_t format, int size);
/// One bulk message of `size` bytes: F0 43 0n, the format, and the count of the bytes between
/// the count and the checksum as two 7-bit bytes, high first. Files, dropped data and fetches
/// alike are taken only when they are that message: another dump of the same length (another
/// format, another maker's, a request) is no data of this kind, and a send of it would write
/// garbage over the instrument's memory.
zv::ValidBundle bulkDumpValidity(std::uint8_t format, int size);

/// A bulk message of this maker's: F0 43 0n, then these bytes (format, count, header ...), at
/// one of the sizes given (none given: any size).
zv::SysexMessageShape bulkDumpShape(std::initializer_list<zv::SysexByte> header, std::vector<int> sizes = {});
/// A bulk message that names its kind in a ten-character header after the count: F0 43 0n, the
/// format, the count as two 7-bit bytes, "LM  " and the six characters of the name.
zv::SysexMessageShape namedDumpShape(std::uint8_t format, int count, std::string_view name, std::vector<int> sizes = {});
/// Data of exactly one message of the kind, at the kind's sizes.
zv::ValidBundle oneMessageValidity(zv::SysexMessageShape kind);
/// The two 7-bit bytes of a count, high first.
zv::SysexByte countHigh(int count);
zv::SysexByte countLow(int count);

}  // namespace Omberly
