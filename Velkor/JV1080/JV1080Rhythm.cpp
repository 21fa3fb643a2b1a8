// The JV-1080 family's rhythm sets: a 12-byte name block and one 58-byte block per key, 35 to
// 98, and the user bank of two sets. Every model of the family shares them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

// The stored value is the position in the list, not the number shown: 11 means "20", 19 means
// "100" and 30 means "1200".
constexpr std::string_view rhythmRandomPitches[] = {"0",  "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "10",
                                                    "20", "30",  "40",  "50",  "60",  "70",  "80",  "90",  "100", "200", "300",
                                                    "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"};
constexpr std::string_view veloTimes[] = {"-100", "-70", "-50", "-40", "-30", "-20", "-10", "0",
                                          "10",   "20",  "30",  "40",  "50",  "70",  "100"};
constexpr std::string_view rhythmWaveGroups[] = {"Int", "PCM", "Exp"};
constexpr std::string_view rhythmWaveGains[] = {"-6", "0", "+6", "+12"};
constexpr std::string_view panCtrls[] = {"Off", "Continuous", "Key-On"};
constexpr std::string_view rhythmFilterTypes[] = {"Off", "LPF", "BPF", "HPF", "PKG"};
constexpr std::string_view rhythmOutAssigns[] = {"Mix", "FX", "Output 1", "Output 2"};
// Options are stored by position, so a dropped entry would shift all that follow it; the counts
// catch that at build time.
static_assert(std::size(rhythmRandomPitches) == 31 && std::size(veloTimes) == 15);

// The wave number goes up to 254, more than the 127 that one data byte holds, so it is split over
// two bytes from offset 03. That is why rhythmHead has no record at 04 and goes on at 05.
constexpr auto rhythmWavePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x03));

constexpr SpanRecord rhythmFull = maxRecord(127);
constexpr SpanRecord rhythmOnOff = maxRecord(1);
constexpr SpanRecord rhythmSens125 = maxRecord(125);
constexpr SpanRecord veloTime = optsRecord(veloTimes);

// Each record names its own offset in the note block. The second argument of maxRecord shifts only
// what is shown: fine tune is stored as 0 to 100 and reads -50 to 50, so a stored 50 reads 0.
constexpr ParmRecord rhythmHead[] = {
    {.path = {on}, .b = 0x00, .span = rhythmOnOff},
    {.path = {wave, group}, .b = 0x01, .span = optsRecord(rhythmWaveGroups)},
    {.path = {wave, group, id}, .b = 0x02, .span = rhythmFull},
    {.path = {wave, number}, .b = 0x03, .span = maxRecord(254), .pack = splitRecord(rhythmWavePieces)},
    {.path = {wave, gain}, .b = 0x05, .span = optsRecord(rhythmWaveGains)},
    {.path = {bend, range}, .b = 0x06, .span = maxRecord(12)},
    {.path = {mute, group}, .b = 0x07, .span = maxRecord(31)},
    {.path = {env, sustain}, .b = 0x08, .span = rhythmOnOff},
    {.path = {volume, ctrl}, .b = 0x09, .span = rhythmOnOff},
    {.path = {hold, ctrl}, .b = 0x0A, .span = rhythmOnOff},
    {.path = {pan, ctrl}, .b = 0x0B, .span = optsRecord(panCtrls)},
    {.path = {src, key}, .b = 0x0C, .span = rhythmFull},
    {.path = {fine}, .b = 0x0D, .span = maxRecord(100, -50)},
    {.path = {sp::random, pitch}, .b = 0x0E, .span = optsRecord(rhythmRandomPitches)},
};
// The pitch and filter envelopes take consecutive addresses in list order.
constexpr ParmRecord rhythmPitchEnv[] = {
    {.path = {depth}, .span = maxRecord(24, -12)},
    {.path = {velo, sens}, .span = rhythmSens125},
    {.path = {velo, sp::time}, .span = veloTime},
    {.path = {sp::time, i(0)}, .span = rhythmFull},
    {.path = {sp::time, i(1)}, .span = rhythmFull},
    {.path = {sp::time, i(2)}, .span = rhythmFull},
    {.path = {sp::time, i(3)}, .span = rhythmFull},
    {.path = {level, i(0)}, .span = maxRecord(126, -63)},
    {.path = {level, i(1)}, .span = maxRecord(126, -63)},
    {.path = {level, i(2)}, .span = maxRecord(126, -63)},
    {.path = {level, i(3)}, .span = maxRecord(126, -63)},
};
constexpr ParmRecord rhythmFilterHead[] = {
    {.path = {filter, type}, .b = 0x1A, .span = optsRecord(rhythmFilterTypes)},
    {.path = {cutoff}, .b = 0x1B, .span = rhythmFull},
    {.path = {reson}, .b = 0x1C, .span = rhythmFull},
    {.path = {reson, velo, sens}, .b = 0x1D, .span = rhythmSens125},
};
// The levels are plain 0 to 127 here, while the pitch envelope's run from -63 to 63. No record
// carries an offset, so inserting or moving one shifts the addresses of those behind it.
constexpr ParmRecord rhythmFilterEnv[] = {
    {.path = {depth}, .span = maxRecord(126, -63)},
    {.path = {velo, sens}, .span = rhythmSens125},
    {.path = {velo, sp::time}, .span = veloTime},
    {.path = {sp::time, i(0)}, .span = rhythmFull},
    {.path = {sp::time, i(1)}, .span = rhythmFull},
    {.path = {sp::time, i(2)}, .span = rhythmFull},
    {.path = {sp::time, i(3)}, .span = rhythmFull},
    {.path = {level, i(0)}, .span = rhythmFull},
    {.path = {level, i(1)}, .span = rhythmFull},
    {.path = {level, i(2)}, .span = rhythmFull},
    {.path = {level, i(3)}, .span = rhythmFull},
};
// Kept apart from the amp envelope's records because those get the [amp, env] prefix, while this
// path has to stay [tone, level].
constexpr ParmRecord toneLevel[] = {{.path = {tone, level}, .b = 0x29, .span = rhythmFull}};
// Three levels: the last one is the sustain, the release always ends at zero.
constexpr ParmRecord rhythmAmpEnv[] = {
    {.path = {velo, sens}, .b = 0x2A, .span = rhythmSens125},
    {.path = {velo, sp::time}, .b = 0x2B, .span = veloTime},
    {.path = {sp::time, i(0)}, .b = 0x2C, .span = rhythmFull},
    {.path = {sp::time, i(1)}, .b = 0x2D, .span = rhythmFull},
    {.path = {sp::time, i(2)}, .b = 0x2E, .span = rhythmFull},
    {.path = {sp::time, i(3)}, .b = 0x2F, .span = rhythmFull},
    {.path = {level, i(0)}, .b = 0x30, .span = rhythmFull},
    {.path = {level, i(1)}, .b = 0x31, .span = rhythmFull},
    {.path = {level, i(2)}, .b = 0x32, .span = rhythmFull},
};
// The last record, at 39, fixes the block's size of 3A, or 58 bytes; a record behind it would need
// a larger size in jv1080RhythmNoteWerk.
constexpr ParmRecord rhythmTail[] = {
    {.path = {pan}, .b = 0x33, .span = maxRecord(127, -64)},
    {.path = {sp::random, pan}, .b = 0x34, .span = maxRecord(63)},
    // Shown like the tone's alternate pan: centre 64 reads 0.
    {.path = {alt, pan}, .b = 0x35, .span = rngRecord(1, 127, -64)},
    {.path = {out, assign}, .b = 0x36, .span = optsRecord(rhythmOutAssigns)},
    {.path = {out, level}, .b = 0x37, .span = rhythmFull},
    {.path = {chorus}, .b = 0x38, .span = rhythmFull},
    {.path = {reverb}, .b = 0x39, .span = rhythmFull},
};

constexpr VelkorAddress rhythmStart(0x02090000);
// Slot 1 starts at 10 41 00 00. The last note block of a set ends at offset 62 39, well short of
// the next slot.
constexpr VelkorAddress rhythmBankStart(0x10400000);
constexpr int rhythmBankSlots = 2;
// What `location` answers for an address that belongs to no slot: past every slot, so the
// bank's parser leaves the message out.
constexpr std::uint8_t noSlot = 0xFF;

// The two directions are not mirror images. The first yields only the distance from the bank's
// start, 00 01 00 00 for slot 1. The second takes an address that still holds the 40, so 10 41 23
// 00 gives 41 - 40, slot 1; the last two bytes, which pick a block inside the set, play no part.
VelkorOffsetAddressIso rhythmBankIso() {
  return {[](std::uint8_t slot) { return VelkorAddress(static_cast<std::int64_t>(slot) << 16); },
          [](VelkorAddress address) -> std::uint8_t {
            const Bytes bytes = address.sysexBytes(4);
            // Slots count from 10 40 00 00; a smaller second byte would wrap to a large slot
            // number, so it is named no slot outright.
            if (bytes.size() < 2 || bytes[1] < 0x40) return noSlot;
            return static_cast<std::uint8_t>(bytes[1] - 0x40);
          }};
}

}  // namespace

const Parms& jv1080RhythmNoteParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(rhythmHead);
    // Eleven records counted up from 0F end at 19, right before the filter type at 1A; the filter
    // envelope likewise runs from 1E to 28, right before the tone level at 29. The prefix makes
    // [depth] into [pitch, env, depth] and so keeps the two envelopes' equal paths apart.
    out = std::move(out) << Parms::prefix({pitch, env}, Parms::inc(VelkorAddress(0x0F), 1, parmsFromRecords(rhythmPitchEnv)));
    out = std::move(out) << parmsFromRecords(rhythmFilterHead);
    out = std::move(out) << Parms::prefix({filter, env}, Parms::inc(VelkorAddress(0x1E), 1, parmsFromRecords(rhythmFilterEnv)));
    out = std::move(out) << parmsFromRecords(toneLevel);
    out = std::move(out) << Parms::prefix({amp, env}, parmsFromRecords(rhythmAmpEnv));
    out = std::move(out) << parmsFromRecords(rhythmTail);
    return out;
  }();
  return list;
}

// These are stored values, not shown ones: pan 64 reads 0, the centre, and output 0 is "Mix". The
// note is switched on at full level without random pitch, and the wave comes from
// jvRandomInternalWave.
SynthPathInts jv1080RhythmNoteRandomize() {
  SynthPathInts fixed{
      {{on}, 1}, {{tone, level}, 127}, {{pan}, 64}, {{out, assign}, 0}, {{out, level}, 127}, {{sp::random, pitch}, 0},
  };
  fixed.merge(jvRandomInternalWave());
  return fixed;
}

// The block is the name and nothing more: 0C is 12 bytes, all covered by the name range, hence the
// empty Parms.
const SingleWerkRef& jv1080RhythmCommonWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Rhythm Common", Parms{}, {.size = VelkorAddress(0x0C), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12})}));
  return werk;
}

const SingleWerkRef& jv1080RhythmNoteWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Rhythm Note", jv1080RhythmNoteParms(),
      {.size = VelkorAddress(0x3A), .start = VelkorAddress(0x2300), .initURL = Rsrc::syx("jv1080-rhythm-note"),
       .randomize = &jv1080RhythmNoteRandomize}));
  return werk;
}

// The first address byte is the key number itself: n = 0 gives 23 hex, key 35, and n = 63 gives 62
// hex, key 98. The start in jv1080RhythmNoteWerk, 23 00, is the address of n = 0.
zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk> jv1080RhythmNoteEntry(int n) {
  return {{note, i(n)}, VelkorAddress(Bytes{static_cast<std::uint8_t>(0x23 + n), 0x00}), *jv1080RhythmNoteWerk()};
}

// The map holds 65 blocks, the name at 0 and then 64 notes, each as an offset within a set. That
// is what lets the same map serve here at rhythmStart and in both slots of the bank.
const MultiWerkRef& jv1080RhythmWerk() {
  static const MultiWerkRef werk = [] {
    std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{{{common}, VelkorAddress(0), *jv1080RhythmCommonWerk()}};
    for (int n = 0; n < 64; ++n) map.push_back(jv1080RhythmNoteEntry(n));
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        jvFamilySysexWerk().multiPatchWerk("Rhythm", std::move(map), {.start = rhythmStart, .initURL = Rsrc::syx("jv1080-rhythm")}));
  }();
  return werk;
}

// Builds on the whole-set werk, so a change to the note table reaches the bank as well; the bank
// itself adds the slot count and the slot addresses.
const MultiBankWerkRef& jv1080RhythmBankWerk() {
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(jvFamilySysexWerk().multiBankWerk(
      *jv1080RhythmWerk(), rhythmBankSlots,
      {.start = rhythmBankStart, .initURL = Rsrc::syx("jv1080-rhythm-bank"), .iso = rhythmBankIso()}));
  return werk;
}

}  // namespace Velkor::JV1080
