// The D-110 patch as the patch memory keeps it (128 bytes a slot at 06 00 00), the two
// conversions between it and the temporary patch, and the bank of 64 patches.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Velkor/LA/LA.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::LA {

namespace {

using namespace zv::sp;
using zv::ParmRecord;

// The .b values are byte offsets in the 128-byte slot. These start at 10 because the name takes
// bytes 0 to 9.
constexpr ParmRecord d110MemHead[] = {
    {.path = {reverb, type}, .b = 10, .span = zv::optsRecord(laReverbTypeTexts)},
    {.path = {reverb, zv::sp::time}, .b = 11, .span = zv::maxRecord(7, 1)},
    {.path = {reverb, level}, .b = 12, .span = zv::maxRecord(7)},
};
// One record for the first part. The repeat in d110MemPatchParms steps it by one byte for eight
// parts, which fills bytes 13 to 20.
constexpr ParmRecord d110MemReserve[] = {{.path = {reserve}, .b = 13, .span = zv::maxRecord(32)}};
// Follows directly on the eight part reserves: 13 + 8 = 21.
constexpr ParmRecord d110MemRhythmReserve[] = {{.path = {part, rhythm, reserve}, .b = 21, .span = zv::maxRecord(32)}};
// The memory keeps channels as plain numbers, 16 for none.
constexpr ParmRecord d110MemChannel[] = {{.path = {channel}, .b = 22, .span = zv::maxRecord(16)}};
// Follows the eight part channels in the same way: 22 + 8 = 30.
constexpr ParmRecord d110MemRhythmChannel[] = {{.path = {part, rhythm, channel}, .b = 30, .span = zv::maxRecord(16)}};
/// Part 1's 12 bytes; parts 2-8 follow 12 bytes further each.
constexpr ParmRecord d110MemPart[] = {
    {.path = {tone, group}, .b = 31, .span = zv::optsRecord(laToneGroupTexts)},
    {.path = {tone, number}, .b = 32, .span = zv::optsRecord(laToneNumberTexts)},
    {.path = {tune}, .b = 33, .span = zv::maxRecord(48, -24)},
    {.path = {fine}, .b = 34, .span = zv::maxRecord(100, -50)},
    {.path = {bend}, .b = 35, .span = zv::maxRecord(24)},
    {.path = {assign, mode}, .b = 36, .span = zv::optsRecord(laAssignModeTexts)},
    {.path = {out, assign}, .b = 37, .span = zv::maxRecord(7)},
    {.path = {balance}, .b = 38, .span = zv::maxRecord(100, -50)},
    {.path = {out, level}, .b = 39, .span = zv::maxRecord(100)},
    {.path = {pan}, .b = 40, .span = zv::maxRecord(14, -7)},
    {.path = {key, lo}, .b = 41, .span = zv::maxRecord(127)},
    {.path = {key, hi}, .b = 42, .span = zv::maxRecord(127)},
};
// The eight parts of 12 bytes end at 31 + 96 = 127, so this is the last byte of the slot.
constexpr ParmRecord d110MemRhythmLevel[] = {{.path = {part, rhythm, out, level}, .b = 127, .span = zv::maxRecord(100)}};

// Both layouts know this value by the same path, so the conversions use it as source and target
// alike. It needs a copy of its own because their loops cover parts 0 to 7 and not the rhythm
// part.
const zv::SynthPath d110MemRhythmLevelPath{part, rhythm, out, level};

/// The patch memory: 64 slots of 01 00 from 06 00 00.
bool d110InPatchMemory(zv::VelkorAddress address) {
  // The end is exclusive. Addresses count seven bits to a byte, so 64 slots of 01 00 (128 bytes)
  // span 00 40 00, and 06 40 00 is the first address outside.
  return !(address < d110PatchMemoryStart) && address < d110PatchMemoryStart + d110PatchSlotOffset(d110PatchBankCount);
}

/// Each slot in the memory layout at its memory address.
zv::MidiMessages d110PatchBankFile(const zv::MultiBankBody& bodies, int deviceId, zv::VelkorAddress address,
                                   const zv::VelkorMultiPatchTrussWerk&, const zv::VelkorOffsetAddressIso& iso) {
  const auto& memWerk = d110MemPatchWerk();
  zv::MidiMessages out;
  // Bodies beyond the bank's 64 slots are dropped, since their addresses would run past the end of
  // the memory. A shorter list writes just the slots it has.
  const std::size_t count = std::min<std::size_t>(bodies.size(), d110PatchBankCount);
  for (std::size_t n = 0; n < count; ++n) {
    // The body is converted to the memory layout first, then framed at its slot's address: slot 5
    // goes to the base plus 05 00.
    auto slot = memWerk.sysexDataFn()(patchToMemPatch(bodies[n]), deviceId, address + iso.address(static_cast<std::uint8_t>(n)));
    out.insert(out.end(), std::make_move_iterator(slot.begin()), std::make_move_iterator(slot.end()));
  }
  return out;
}

/// The memory, however the data sets cut it, is read slot by slot at each slot's own address.
/// Data that lies nowhere in the memory is temporary patches one after the other (ten data sets
/// each, as a patch file holds them): laid out by address they would all land on one another.
zv::MultiBankBody d110PatchBankParse(const zv::MidiMessages& msgs, const zv::VelkorOffsetAddressIso& iso,
                                     const zv::VelkorMultiPatchTrussWerk& patchWerk, int patchCount) {
  const auto& werk = patchWerk.werk();
  const auto headerAndAddress = static_cast<std::size_t>(werk.dataSetHeaderCount + werk.addressCount);
  std::vector<zv::Bytes> inMemory;
  zv::MidiMessages elsewhere;
  for (const auto& message : msgs) {
    zv::Bytes bytes = message.bytes();
    // Too short to hold a whole address, so it is skipped before werk.address reads one from it.
    if (bytes.size() < headerAndAddress) continue;
    if (d110InPatchMemory(werk.address(bytes))) {
      inMemory.push_back(std::move(bytes));
    } else {
      elsewhere.push_back(message);
    }
  }

  const auto& patchTruss = *patchWerk.truss();
  zv::MultiBankBody out;
  out.reserve(static_cast<std::size_t>(patchCount));
  // A single data set inside the memory settles the case: the bank is then read from the memory
  // image, and messages from elsewhere are left aside.
  if (!inMemory.empty()) {
    const auto& memWerk = d110MemPatchWerk();
    // Merging the data sets by address first makes their cut irrelevant: one of 256 bytes covers
    // two slots, one of 128 covers a single slot.
    const auto image = zv::VelkorWerkData::fromSysexData(inMemory, werk);
    for (int n = 0; n < patchCount; ++n) {
      const zv::Bytes slot = image.data(d110PatchMemoryStart + iso.address(static_cast<std::uint8_t>(n)), memWerk.size());
      // The truss reads messages, not bare bytes, so the slot is wrapped in a dummy data set
      // before parsing. The result is still in the memory layout and is converted to a temporary
      // patch for the bank.
      out.push_back(memPatchToPatch(memWerk.truss()->fromMidiFn.call({werk.dummySysex(slot)})));
    }
    return out;
  }
  // Eight timbres, the rhythm part and the common block, as d110PatchWerk maps them. A change to
  // that map must be matched here.
  constexpr std::size_t partsPerPatch = 10;
  for (std::size_t n = 0; n < static_cast<std::size_t>(patchCount); ++n) {
    const std::size_t first = n * partsPerPatch;
    // Patches past the end of the data get the initial body, so the result still has patchCount
    // entries.
    if (first >= elsewhere.size()) {
      out.push_back(patchTruss.core.initBodyData);
      continue;
    }
    // The last group may be incomplete: with 25 messages, patch 2 gets messages 20 to 24, and
    // d110PatchParse fills its missing parts with initial data.
    const auto last = std::min(first + partsPerPatch, elsewhere.size());
    out.push_back(patchTruss.fromMidiFn.call(
        zv::MidiMessages(elsewhere.begin() + static_cast<std::ptrdiff_t>(first), elsewhere.begin() + static_cast<std::ptrdiff_t>(last))));
  }
  return out;
}

}  // namespace

// Joins the record tables in byte order: reserves 13 to 21, channels 22 to 30, parts 31 to 126,
// rhythm level 127. The .bx of a repeat is the step from part to part, so the eighth part's tone
// group is at 31 + 7 × 12 = 115.
const zv::Parms& d110MemPatchParms() {
  static const zv::Parms list = zv::parmsFromRecords(d110MemHead)
                                << zv::Parms::prefix({part}, zv::Repeat{.count = 8, .bx = 1}, zv::parmsFromRecords(d110MemReserve))
                                << zv::parmsFromRecords(d110MemRhythmReserve)
                                << zv::Parms::prefix({part}, zv::Repeat{.count = 8, .bx = 1}, zv::parmsFromRecords(d110MemChannel))
                                << zv::parmsFromRecords(d110MemRhythmChannel)
                                << zv::Parms::prefix({part}, zv::Repeat{.count = 8, .bx = 12}, zv::parmsFromRecords(d110MemPart))
                                << zv::parmsFromRecords(d110MemRhythmLevel);
  return list;
}

// The size is an address, so 01 00 means 128 bytes. The bank writer passes each slot's own address
// to sysexDataFn and does not use the start given here.
const zv::VelkorSinglePatchTrussWerk& d110MemPatchWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "MemPatch", d110MemPatchParms(),
      {.size = zv::VelkorAddress(0x0100), .start = laKeyboardPatchStart, .name = zv::NamePackIso::basic({0, 10})});
  return werk;
}

// The paths are written as the memory has them. The temporary patch keeps the same settings under
// {common}, which the conversions add on its side. A setting left out of this list would stay at
// its initial value in both directions.
const std::vector<zv::SynthPath>& d110PatchSettingsPaths() {
  static const std::vector<zv::SynthPath> paths = [] {
    std::vector<zv::SynthPath> out{
        {reverb, type}, {reverb, zv::sp::time}, {reverb, level}, {part, rhythm, reserve}, {part, rhythm, channel}};
    for (int n = 0; n < 8; ++n) {
      out.push_back({part, i(n), reserve});
      out.push_back({part, i(n), channel});
    }
    return out;
  }();
  return paths;
}

// Relative to one part, so the conversions put {part, i(n)} in front. The list names the same
// twelve values as d110MemPart, and its order does not matter because values are copied by path.
const std::vector<zv::SynthPath>& d110PatchTimbrePaths() {
  static const std::vector<zv::SynthPath> paths{{tone, group}, {tone, number}, {tune},       {fine}, {bend},    {assign, mode},
                                                {out, assign}, {balance},      {out, level}, {pan},  {key, hi}, {key, lo}};
  return paths;
}

// Starts from an initial memory patch and overwrites it value by value through the paths both
// layouts share, since the same setting lies at different bytes in each.
zv::Bytes patchToMemPatch(const zv::MultiBody& patch) {
  const auto& patchTruss = *d110PatchWerk().truss();
  const auto& memTruss = *d110MemPatchWerk().truss();
  zv::Bytes mem = memTruss.core.initBodyData;
  // A value the temporary patch lacks (a part's balance) keeps the memory's initial one.
  const auto copy = [&](const zv::SynthPath& from, const zv::SynthPath& to) {
    if (const auto v = patchTruss.getValue(patch, from)) memTruss.setValue(mem, to, *v);
  };
  for (const auto& p : d110PatchSettingsPaths()) copy(zv::SynthPath{common} + p, p);
  for (int n = 0; n < 8; ++n) {
    for (const auto& q : d110PatchTimbrePaths()) {
      const zv::SynthPath path = zv::SynthPath{part, i(n)} + q;
      copy(path, path);
    }
  }
  copy(d110MemRhythmLevelPath, d110MemRhythmLevelPath);
  // A blank name stays blank, in the memory as in the temporary patch.
  const auto name = patchTruss.getName(patch);
  // The "?" is used when getName returns no name at all; an empty name is still a value and passes
  // through.
  memTruss.setName(mem, name.value_or("?"));
  return mem;
}

// The reverse of patchToMemPatch, over the same path lists. The memory holds just reserve, channel
// and output level for the rhythm part, so that part's other settings keep their initial values.
zv::MultiBody memPatchToPatch(const zv::Bytes& memPatch) {
  const auto& patchTruss = *d110PatchWerk().truss();
  const auto& memTruss = *d110MemPatchWerk().truss();
  zv::MultiBody patch = patchTruss.core.initBodyData;
  // The temporary patch has no place for a part's balance: setting a path it lacks does nothing.
  const auto copy = [&](const zv::SynthPath& from, const zv::SynthPath& to) {
    if (const auto v = memTruss.getValue(memPatch, from)) patchTruss.setValue(patch, to, *v);
  };
  for (const auto& p : d110PatchSettingsPaths()) copy(p, zv::SynthPath{common} + p);
  for (int n = 0; n < 8; ++n) {
    for (const auto& q : d110PatchTimbrePaths()) {
      const zv::SynthPath path = zv::SynthPath{part, i(n)} + q;
      copy(path, path);
    }
  }
  copy(d110MemRhythmLevelPath, d110MemRhythmLevelPath);
  const auto name = memTruss.getName(memPatch);
  patchTruss.setName(patch, name.value_or("?"));
  return patch;
}

// The product is an address, with seven bits to a byte: slot 10 gives 0A 00.
zv::VelkorAddress d110PatchSlotOffset(std::uint8_t slot) { return zv::VelkorAddress(0x0100) * slot; }

// Takes the middle address byte, so 06 05 00 and the bare offset 05 00 both give slot 5. An
// address inside a slot gives that slot too, as the low byte is shifted out.
std::uint8_t d110PatchSlotIndex(zv::VelkorAddress address) { return static_cast<std::uint8_t>((address.value >> 8) & 0x7F); }

// The bank holds temporary patches in the program and uses the memory layout just for transfer,
// which is why it needs its own writer and reader. A slot of 138 bytes is 128 of data and 10 of
// framing.
const zv::VelkorMultiBankTrussWerk& d110PatchBankWerk() {
  // 64 temporary-patch files (64 × 276), the memory as 32 data sets of 256 (8512), or as the
  // 64 slots this bank writes (64 × 138).
  static const zv::VelkorMultiBankTrussWerk werk(d110PatchWerk(), d110PatchBankCount,
                                                 {.start = d110PatchMemoryStart,
                                                  .initURL = Rsrc::syx("d110-patch-bank"),
                                                  .iso = zv::VelkorOffsetAddressIso{&d110PatchSlotOffset, &d110PatchSlotIndex},
                                                  .createFileFn = &d110PatchBankFile,
                                                  .parseBodyFn = &d110PatchBankParse,
                                                  .validBundle = zv::ValidBundle::sizes({17664, 8512, 8832})});
  return werk;
}

}  // namespace Velkor::LA
