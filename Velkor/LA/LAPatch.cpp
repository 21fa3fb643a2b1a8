// The LA patches: the keyboards' 38 bytes at 03 04 00 with the patch memory of 128 at
// 07 00 00, and the D-110's temporary patch of nine timbres and a common block in the system
// area.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Velkor/LA/LA.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::LA {

namespace {

using namespace zv::sp;
using zv::ParmRecord;

// Lower and upper values alternate byte by byte, so the two tones are not separate blocks. The
// second argument of maxRecord shifts the value shown: a key shift stored as 24 reads as 0. Bytes
// 21 to 36 have no record because the name lies there.
constexpr ParmRecord laKbdPatchRecords[] = {
    {.path = {key, mode}, .b = 0, .span = zv::optsRecord(laKeyModeTexts)},
    {.path = {split, pt}, .b = 1, .span = zv::isoSRecord(&laSplitNoteIso, 61)},
    {.path = {lo, tone, group}, .b = 2, .span = zv::optsRecord(laToneGroupTexts)},
    {.path = {lo, tone, number}, .b = 3, .span = zv::optsRecord(laToneNumberTexts)},
    {.path = {hi, tone, group}, .b = 4, .span = zv::optsRecord(laToneGroupTexts)},
    {.path = {hi, tone, number}, .b = 5, .span = zv::optsRecord(laToneNumberTexts)},
    {.path = {lo, tune}, .b = 6, .span = zv::maxRecord(48, -24)},
    {.path = {hi, tune}, .b = 7, .span = zv::maxRecord(48, -24)},
    {.path = {lo, fine}, .b = 8, .span = zv::maxRecord(100, -50)},
    {.path = {hi, fine}, .b = 9, .span = zv::maxRecord(100, -50)},
    {.path = {lo, bend}, .b = 10, .span = zv::maxRecord(24)},
    {.path = {hi, bend}, .b = 11, .span = zv::maxRecord(24)},
    {.path = {lo, assign, mode}, .b = 12, .span = zv::optsRecord(laAssignModeTexts)},
    {.path = {hi, assign, mode}, .b = 13, .span = zv::optsRecord(laAssignModeTexts)},
    {.path = {lo, out, assign}, .b = 14, .span = zv::maxRecord(1)},
    {.path = {hi, out, assign}, .b = 15, .span = zv::maxRecord(1)},
    {.path = {reverb, type}, .b = 16, .span = zv::optsRecord(laReverbTypeTexts)},
    {.path = {reverb, zv::sp::time}, .b = 17, .span = zv::maxRecord(7, 1)},
    {.path = {reverb, level}, .b = 18, .span = zv::maxRecord(7)},
    {.path = {balance}, .b = 19, .span = zv::maxRecord(100, -50)},
    {.path = {level}, .b = 20, .span = zv::maxRecord(100)},
};

// The same number as the 0x26 given as the size in laKeyboardPatchWerk. Slot offsets and the
// bank's length are computed from it, so the two must change together.
constexpr int laKbdPatchSize = 38;

/// Each data set goes to the part whose absolute address it carries. The shared reader places
/// data sets relative to the lowest address received, so a patch missing its first part would
/// have every other part read one place too early.
zv::MultiBody d110PatchParse(const zv::MidiMessages& messages, const zv::VelkorSysexTrussWerk& werk,
                             const zv::VelkorMultiPatchTrussWerk::Map& map) {
  const auto headerAndAddress = static_cast<std::size_t>(werk.dataSetHeaderCount + werk.addressCount);
  // One group for each map entry, matched by index, so the order in which the parts arrive does
  // not matter.
  std::vector<zv::MidiMessages> groups(map.size());
  for (const auto& message : messages) {
    const zv::Bytes bytes = message.bytes();
    // Without a full address the message cannot be assigned to a part, and reading one would run
    // past its end.
    if (bytes.size() < headerAndAddress) continue;
    const zv::VelkorAddress address = werk.address(bytes);
    for (std::size_t i = 0; i < map.size(); ++i) {
      // The map holds offsets from laTimbreStart, so the start is added back before comparing. The
      // match is exact: a data set that begins in the middle of a part belongs to no entry and is
      // dropped.
      if (laTimbreStart + map[i].address != address) continue;
      // A data set at the right address still has to pass the part's own check before it is
      // accepted.
      if (!map[i].werk.truss()->core.valid.validData.check(bytes)) continue;
      groups[i].push_back(message);
      break;
    }
  }
  zv::MultiBody body;
  for (std::size_t i = 0; i < map.size(); ++i) {
    const auto& truss = *map[i].werk.truss();
    // A part that received nothing gets its initial data, so the body has an entry for each path
    // in the map, even after an empty or partial transfer.
    body.insert_or_assign(map[i].path, groups[i].empty() ? truss.core.initBodyData : truss.fromMidiFn.call(groups[i]));
  }
  return body;
}

}  // namespace

const zv::Parms& laKeyboardPatchParms() {
  static const zv::Parms list = zv::parmsFromRecords(laKbdPatchRecords);
  return list;
}

// The name takes 16 bytes, 21 to 36, as the end of the range is exclusive.
const zv::VelkorSinglePatchTrussWerk& laKeyboardPatchWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk("Patch", laKeyboardPatchParms(),
                                                                                   {.size = zv::VelkorAddress(0x26),
                                                                                    .start = laKeyboardPatchStart,
                                                                                    .name = zv::NamePackIso::basic({21, 37}),
                                                                                    .initURL = Rsrc::syx("la-patch")});
  return werk;
}

// Slots are packed with no gap, so they do not start at round addresses: slot 4 is 4 × 38 = 152
// bytes in, which is 01 18 with seven bits to a byte.
zv::VelkorAddress laKeyboardPatchSlotOffset(std::uint8_t slot) { return zv::VelkorAddress::fromInt(laKbdPatchSize) * slot; }

std::uint8_t laKeyboardPatchSlotIndex(zv::VelkorAddress address) {
  // Below the memory the difference would have no meaning as a slot, so such an address counts as
  // slot 0.
  if (address < laKeyboardPatchMemoryStart) return 0;
  // Whole division gives the slot an address falls in, not just one it starts: offset 01 18 is 152
  // / 38 = 4, while 01 00 is 128 / 38 = 3.
  const int slot = (address - laKeyboardPatchMemoryStart) / zv::VelkorAddress::fromInt(laKbdPatchSize);
  // Far past the memory the number would wrap round into a real slot.
  return static_cast<std::uint8_t>(slot > 255 ? 255 : slot);
}

// The fixed sizes are 128 × 48 = 6144 for single patches and 19 × 266 = 5054 for the memory in
// blocks. laMemoryDumpValidity adds the sizes of larger dumps, which must also cover the bank's
// 128 × 38 = 4864 bytes in full.
const zv::VelkorSingleBankTrussWerk& laKeyboardPatchBankWerk() {
  // One data set per patch (128 × 48), or the memory's 4864 bytes as 19 data sets of 256, alone
  // or in a dump of the whole memory.
  static const zv::VelkorSingleBankTrussWerk werk(
      laKeyboardPatchWerk(), laKeyboardPatchBankCount,
      {.start = laKeyboardPatchMemoryStart,
       .initURL = Rsrc::syx("la-patch-bank"),
       .iso = zv::VelkorOffsetAddressIso{&laKeyboardPatchSlotOffset, &laKeyboardPatchSlotIndex},
       .parseBodyFn =
           [](const zv::MidiMessages& messages, const zv::VelkorOffsetAddressIso& iso, const zv::VelkorSinglePatchTrussWerk& patchWerk,
              int count) {
             // A whole-memory dump is first cut down to the data sets of the patch area, so the
             // bank reader does not meet those of other areas. Messages that are not such a dump
             // come back unfiltered.
             return zv::VelkorSingleBankTrussWerk::defaultParseCompactBodyData(laMemoryAreaMessages(messages, LAMemoryArea::patches), iso,
                                                                               patchWerk, count);
           },
       .validBundle = laMemoryDumpValidity(zv::ValidBundle::sizes({6144, 5054}), LAMemoryArea::patches,
                                           zv::VelkorAddress::fromInt(laKeyboardPatchBankCount * laKbdPatchSize))});
  return werk;
}

// Derived from the system parameters: the first entry is dropped and the rest move down by one, so
// what is at byte 1 there is at byte 0 here. This relies on the order of laSystemParms, whose
// first entry must be the one to leave out.
const zv::Parms& d110PatchCommonParms() {
  static const zv::Parms list = [] {
    const zv::Parms& system = laSystemParms();
    return zv::Parms::offset(-1, std::nullopt, zv::Parms(system.begin() + 1, system.end()));
  }();
  return list;
}

// The block is 0x20 = 32 bytes and the name fills its last ten, 22 to 31.
const zv::VelkorSinglePatchTrussWerk& d110PatchCommonWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk("Patch Common", d110PatchCommonParms(),
                                                                                   {.size = zv::VelkorAddress(0x20),
                                                                                    .start = d110PatchCommonStart,
                                                                                    .name = zv::NamePackIso::basic({22, 32}),
                                                                                    .randomize = &laRandomReserves});
  return werk;
}

// Puts the ten parts of a temporary patch under one map. The bank reader in d110PatchBankParse
// counts on ten data sets for each patch, so adding or removing an entry affects it as well.
const zv::VelkorMultiPatchTrussWerk& d110PatchWerk() {
  static const zv::VelkorMultiPatchTrussWerk werk = [] {
    zv::VelkorMultiPatchTrussWerk::Map map;
    for (int n = 0; n < 8; ++n) map.push_back({{part, i(n)}, laTimbreStride * n, d110TimbreWerk()});
    // The rhythm part uses the same timbre layout as the other eight but has a fixed offset, 128
    // bytes after the first timbre, instead of a multiple of the stride.
    map.push_back({{part, rhythm}, zv::VelkorAddress(0x0100), d110TimbreWerk()});
    // Map addresses are relative to laTimbreStart, so the common block's absolute start is turned
    // into an offset; d110PatchParse adds the start again.
    map.push_back({{common}, d110PatchCommonStart - laTimbreStart, d110PatchCommonWerk()});
    return zv::VelkorMultiPatchTrussWerk(laSysexWerk(), "Patch", std::move(map),
                                         {.start = laTimbreStart, .initURL = Rsrc::syx("d110-patch"), .parseBodyFn = &d110PatchParse});
  }();
  return werk;
}

}  // namespace Velkor::LA
