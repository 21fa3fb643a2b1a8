#pragma once

// What the SY77/TG77 sends when asked for all of its memory: the voices, the multis (each with
// its Multi Extra on a TG77), the pans, the system settings and blocks no window holds (the
// micro tunings, among others), each a classified dump of its own but for one block framed
// otherwise, in any order. Every bank window and the system take such a file when their own
// part of it is whole, read that part alone and write back nothing else.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace Omberly::TG77 {

/// One kind of the instrument's data in such a file.
struct BulkPart {
  /// The classification header its dumps carry.
  std::string_view header;
  /// The lengths its dumps come in.
  std::vector<int> dumpSizes;
  /// Its stored memory: one dump to each of the memory numbers 0 ... slots - 1, of one of the
  /// memory types. Zero: a single block, one dump to whatever memory it names.
  int slots = 0;
  std::vector<std::uint8_t> memoryTypes = {0x00};
};

/// The byte after the maker's id in a dump of the kind: 0n, n the device number. The instrument
/// writes its system block with 2n there, in its whole-memory dump and in answer to a request,
/// so that block is taken with either; what is written here is always 0n.
zv::SysexByte dumpStatus(std::string_view header);
/// Every message a classified dump of the instrument (F0 43 0n 7A, the system block also 2n, a
/// count that is the message's own length, a header of printable characters beginning "LM  ")
/// or its one block framed otherwise (F0 43 0n 7E, such a count, the header "LM  8101SS"), and
/// at least one.
bool isBulkFile(zv::ByteSpan data);
/// How many of the file's messages carry the header.
int bulkPartCount(zv::ByteSpan data, std::string_view header);
/// A bulk file whose dumps of the part are each of the part's lengths and, for a memory, hold
/// every slot once.
bool bulkFileHolds(zv::ByteSpan data, const BulkPart& part);
/// Only the messages that carry the header; all of them when none does, so that data that is no
/// bulk file is read as it was.
zv::MidiMessages bulkPartMessages(const zv::MidiMessages& messages, std::string_view header);
/// A bank's slot from a dump, and no slot from a dump of another kind.
zv::ByteTransform slotOfPart(std::string_view header, zv::ByteTransform slot);
/// What the bundle takes, and besides it a file of at least `smallest` bytes that `holds` says
/// is a bulk file with the part whole. A fetch is still judged by the bundle alone: the
/// instrument answers a request with the part's own dumps.
zv::ValidBundle withBulkFiles(zv::ValidBundle own, int smallest, std::function<bool(const zv::Bytes&)> holds);

}  // namespace Omberly::TG77
