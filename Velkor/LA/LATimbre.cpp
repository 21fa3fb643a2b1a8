// The LA timbres: the keyboards' 8 bytes, the D-110's 16 (a part of its patch), and the
// keyboards' timbre memory of 128 at 05 00 00.

#include <cstdint>

#include "Velkor/LA/LA.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Velkor::LA {

namespace {

using namespace zv::sp;
using zv::ParmRecord;

// Bytes 0-5 are common to both timbre lists, so a change here reaches the keyboards and the D-110
// alike. The signed rows store an offset value: a tune byte of 24 reads 0, and so does a fine byte
// of 50.
constexpr ParmRecord laTimbreRecords[] = {
    {.path = {tone, group}, .b = 0, .span = zv::optsRecord(laToneGroupTexts)},
    {.path = {tone, number}, .b = 1, .span = zv::optsRecord(laToneNumberTexts)},
    {.path = {tune}, .b = 2, .span = zv::maxRecord(48, -24)},
    {.path = {fine}, .b = 3, .span = zv::maxRecord(100, -50)},
    {.path = {bend}, .b = 4, .span = zv::maxRecord(24)},
    {.path = {assign, mode}, .b = 5, .span = zv::optsRecord(laAssignModeTexts)},
};
// Kept apart from the shared rows because the D-110 has the same path at the same byte with a
// different set of options; in the shared table it would appear twice in that list.
constexpr ParmRecord laTimbreOut[] = {{.path = {out, assign}, .b = 6, .span = zv::maxRecord(1)}};
// Byte 7 and bytes 12-15 have no row, yet they count towards the 16 bytes of the D-110's timbre.
constexpr ParmRecord d110TimbreTail[] = {
    {.path = {out, assign}, .b = 6, .span = zv::optsRecord(d110OutAssignTexts)},
    {.path = {out, level}, .b = 8, .span = zv::maxRecord(100)},
    {.path = {pan}, .b = 9, .span = zv::maxRecord(14, -7)},
    {.path = {key, lo}, .b = 10, .span = zv::isoSRecord(&laKeyNoteIso, 127)},
    {.path = {key, hi}, .b = 11, .span = zv::isoSRecord(&laKeyNoteIso, 127)},
};

// A plain count of bytes, used both as the timbre's length and as the step between slots. It goes
// through fromInt because address bytes carry seven bits each.
constexpr int laTimbreSize = 8;

}  // namespace

const zv::Parms& laTimbreParms() {
  static const zv::Parms list = zv::parmsFromRecords(laTimbreRecords) << zv::parmsFromRecords(laTimbreOut);
  return list;
}

const zv::Parms& d110TimbreParms() {
  static const zv::Parms list = zv::parmsFromRecords(laTimbreRecords) << zv::parmsFromRecords(d110TimbreTail);
  return list;
}

const zv::VelkorSinglePatchTrussWerk& laTimbreWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "Timbre", laTimbreParms(),
      {.size = zv::VelkorAddress(0x08), .start = laTimbreStart, .initURL = Rsrc::syx("la-timbre"), .defaultName = "Timbre"});
  return werk;
}

const zv::VelkorSinglePatchTrussWerk& d110TimbreWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "Timbre", d110TimbreParms(), {.size = zv::VelkorAddress(0x10), .start = laTimbreStart, .randomize = [] {
                                      // A low key above the high key leaves the part no key to play.
                                      const auto [low, high] = zv::randomRange(0, 127);
                                      // Sets the two key limits and no other path.
                                      return zv::SynthPathInts{{{zv::sp::key, zv::sp::lo}, low}, {{zv::sp::key, zv::sp::hi}, high}};
                                    }});
  return werk;
}

// Gives an offset from the start of the memory, not a full address. Slot 3 is at 24, or 00 00 18
// hex; slot 16 is at 128, which carries into the next byte as 00 01 00.
zv::VelkorAddress laTimbreSlotOffset(std::uint8_t slot) { return zv::VelkorAddress::fromInt(laTimbreSize) * slot; }

// Takes a full address, unlike laTimbreSlotOffset, which returns a relative one. An address below
// the memory gives 0, the same answer as the first slot, so the result alone does not show that an
// address belongs to the memory.
std::uint8_t laTimbreSlotIndex(zv::VelkorAddress address) {
  if (address < laTimbreMemoryStart) return 0;
  // The division drops the remainder, so an address inside a timbre finds its slot: 05 01 02 is
  // 130 bytes in, and 130 / 8 gives slot 16. The cap of 255 lies beyond the last slot, 127,
  // whereas 256 cut to one byte would become slot 0.
  const int slot = (address - laTimbreMemoryStart) / zv::VelkorAddress::fromInt(laTimbreSize);
  // Far past the memory the number would wrap round into a real slot.
  return static_cast<std::uint8_t>(slot > 255 ? 255 : slot);
}

// Both accepted sizes count ten bytes of framing per message: 128 × (8 + 10) = 2304 and 1024 + 4 ×
// 10 = 1064. They are written out as numbers, so a new timbre size or count means working them out
// again.
const zv::VelkorSingleBankTrussWerk& laTimbreBankWerk() {
  // One data set per timbre (128 × 18), or the memory's 1024 bytes as 4 data sets of 256, alone
  // or in a dump of the whole memory.
  static const zv::VelkorSingleBankTrussWerk werk(
      laTimbreWerk(), laTimbreBankCount,
      {.start = laTimbreMemoryStart,
       .initURL = Rsrc::syx("la-timbre-bank"),
       .iso = zv::VelkorOffsetAddressIso{&laTimbreSlotOffset, &laTimbreSlotIndex},
       .parseBodyFn =
           [](const zv::MidiMessages& messages, const zv::VelkorOffsetAddressIso& iso, const zv::VelkorSinglePatchTrussWerk& patchWerk,
              int count) {
             // The messages are narrowed to the timbre area before slots are worked out. In a dump
             // of the whole memory, one from a lower area would otherwise index as slot 0.
             return zv::VelkorSingleBankTrussWerk::defaultParseCompactBodyData(laMemoryAreaMessages(messages, LAMemoryArea::timbres), iso,
                                                                               patchWerk, count);
           },
       .validBundle = laMemoryDumpValidity(zv::ValidBundle::sizes({2304, 1064}), LAMemoryArea::timbres,
                                           zv::VelkorAddress::fromInt(laTimbreBankCount * laTimbreSize))});
  return werk;
}

}  // namespace Velkor::LA
