// The JV-80/JV-880 performance: a 31-byte common block and eight parts, 34 bytes on the JV-80
// and 35 on the JV-880 (the part's output assign), the internal bank of 16, and the names the
// performance page chooses a part's patch by.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD800Shared.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Lists.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Velkor::JV80 {
namespace {

using namespace zv;
using namespace zv::sp;

// The order is part of the stored format: patch number / 64 gives the place in this list, and
// jv80PartPatchConfig() switches on the same four values.
constexpr std::string_view patchGroups[] = {"Internal", "Card", "Preset-A", "Preset-B"};
constexpr std::string_view partOuts[] = {"Main", "Sub", "Patch"};

// The printed numbers start at 1 but the positions at 0. As group 2, these are the stored numbers
// 128 to 191: "1: A.Piano 1" is 128 and "64: Stereoww Bs" is 191.
constexpr std::string_view presetAPatches[] = {
    "1: A.Piano 1", "2: A.Piano 2", "3: Mellow Piano", "4: Pop Piano 1",
    "5: Pop Piano 2", "6: Pop Piano 3", "7: MIDled Grand", "8: Country Bar",
    "9: Glist EPiano", "10: MIDI EPiano", "11: SA Rhodes", "12: Dig Rhodes 1",
    "13: Dig Rhodes 2", "14: Stiky Rhodes", "15: Guitr Rhodes", "16: Nylon Rhodes",
    "17: Clav 1", "18: Clav 2", "19: Marimba", "20: Marimba SW",
    "21: Warm Vibe", "22: Vibe", "23: Wave Bells", "24: Vibrobell",
    "25: Pipe Organ 1", "26: Pipe Organ 2", "27: Pipe Organ 3", "28: E.Organ 1",
    "29: E.Organ 2", "30: Jazz Organ 1", "31: Jazz Organ 2", "32: Metal Organ",
    "33: Nylon Gtr 1", "34: Flanged Nyln", "35: Steel Guitar", "36: PickedGuitar",
    "37: 12 strings", "38: Velo Harmnix", "39: Nylon+Steel", "40: SwitchOnMute",
    "41: JC Strat", "42: Stratus", "43: Syn Strat", "44: Pop Strat",
    "45: Clean Strat", "46: Funk Gtr", "47: Syn Guitar", "48: Overdrive",
    "49: Fretless", "50: St Fretless", "51: Woody Bass 1", "52: Woody Bass 2",
    "53: Analog Bs 1", "54: House Bass", "55: Hip Bass", "56: RockOut Bass",
    "57: Slap Bass", "58: Thumpin Bass", "59: Pick Bass", "60: Wonder Bass",
    "61: Yowza Bass", "62: Rubber Bs 1", "63: Rubber Bs 2", "64: Stereoww Bs",
};

// Group 3, stored as 192 to 255: "1: Pizzicato" is 192 and "64: Analog Seq" is 255, the highest
// number that the part's parameter takes.
constexpr std::string_view presetBPatches[] = {
    "1: Pizzicato", "2: Real Pizz", "3: Harp", "4: SoarinString",
    "5: Warm Strings", "6: Marcato", "7: St Strings", "8: Orch Strings",
    "9: Slow Strings", "10: Velo Strings", "11: BrightStrngs", "12: TremoloStrng",
    "13: Orch Stab 1", "14: Brite Stab", "15: JP-  8 Strings", "16: String Synth",
    "17: Wire Strings", "18: New Age Vox", "19: Arasian Morn", "20: Beauty Vox",
    "21: Vento Voxx", "22: Pvox Oooze", "23: GlassVoices", "24: Space Ahh",
    "25: Trumpet", "26: Trombone", "27: Harmon Mute1", "28: Harmon Mute2",
    "29: TeaJay Brass", "30: Brass Sect 1", "31: Brass Sect 2", "32: Brass Swell·",
    "33: Brass Combo", "34: Stab Brass", "35: Soft Brass", "36: Horn Brass",
    "37: French Horn", "38: AltoLead Sax", "39: Alto Sax", "40: Tenor Sax 1",
    "41: Tenor Sax 2", "42: Sax Section", "43: Sax Tp Tb", "44: FlutePiccolo",
    "45: Flute mod", "46: Ocarina", "47: OverblownPan", "48: Air Lead",
    "49: Steel Drum", "50: Log Drum", "51: Box Lead", "52: Soft Lead",
    "53: Whistle", "54: Square Lead", "55: Touch Lead", "56: NightShade",
    "57: Pizza Hutt", "58: EP+Exp Pad", "59: JP-8 Pad", "60: Puff",
    "61: SpaciosSweep", "62: Big n Beefy", "63: RevCymBend", "64: Analog Seq",
};

// A group is exactly 64 numbers wide, so a list of another length would leave numbers without a
// name or names without a number.
static_assert(std::size(presetAPatches) == 64 && std::size(presetBPatches) == 64);

constexpr SpanRecord full = maxRecord(127);
constexpr SpanRecord perfOnOff = maxRecord(1);
// Stored 28 to 100, shown as -36 to +36.
constexpr SpanRecord transposeSpan = rngRecord(28, 100, -64);
constexpr SpanRecord veloSens = rngRecord(1, 127);
// Stored from 0 but shown from 1: curves 0 to 6 read 1 to 7, and below, channels 0 to 15 read 1 to
// 16.
constexpr SpanRecord curveSpan = maxRecord(6, 1);
constexpr SpanRecord channelSpan = maxRecord(15, 1);

// Starts at 0x0C because the twelve bytes before it are the name, which jv80PerfCommonWerk()
// packs. The reserves follow at 0x17.
constexpr ParmRecord commonRecords[] = {
    {.path = {key, mode}, .b = 0x0C, .span = full},
    {.path = {reverb, type}, .b = 0x0D, .span = optsRecord(jv80ReverbTypes)},
    {.path = {reverb, level}, .b = 0x0E, .span = full},
    {.path = {reverb, sp::time}, .b = 0x0F, .span = full},
    {.path = {reverb, feedback}, .b = 0x10, .span = full},
    {.path = {chorus, type}, .b = 0x11, .span = optsRecord(jv80ChorusTypes)},
    {.path = {chorus, level}, .b = 0x12, .span = full},
    {.path = {chorus, depth}, .b = 0x13, .span = full},
    {.path = {chorus, rate}, .b = 0x14, .span = full},
    {.path = {chorus, feedback}, .b = 0x15, .span = full},
    {.path = {chorus, out, assign}, .b = 0x16, .span = optsRecord(jv80ChorusOuts)},
};
// One record for eight bytes: jv80PerfCommonParms() repeats it for the parts, one address apart,
// from 0x17 to 0x1E. One part may reserve all 28 voices.
constexpr ParmRecord reserve[] = {{.path = {voice, sp::reserve}, .b = 0x17, .span = maxRecord(28)}};

// Values above 127 take the low nibbles of two bytes, high nibble first.
constexpr auto pgmPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x02));
// Takes 0x04 and 0x05. The top value of 128 is 0x80, stored as 08 00, since a MIDI data byte can't
// go above 127.
constexpr auto volumePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x04));
constexpr auto panPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x06));
// Takes 0x17 and 0x18. Number 130 is 0x82, stored as 08 02: group 2, position 2, which is
// Preset-A's "3: Mellow Piano".
constexpr auto patchPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x17));

// Offsets 0x03, 0x05, 0x07 and 0x18 have no record because each is the second byte of the split
// value before it. A split record's b repeats the start of its pieces, so moving one means
// changing both. The transmit settings run from 0x00, the internal ones from 0x0E and the part's
// own from 0x15 to 0x21.
constexpr ParmRecord partRecords[] = {
    {.path = {sp::send, on}, .b = 0x00, .span = perfOnOff},
    {.path = {sp::send, channel}, .b = 0x01, .span = channelSpan},
    {.path = {sp::send, pgmChange}, .b = 0x02, .span = maxRecord(128), .pack = splitRecord(pgmPieces)},
    {.path = {sp::send, volume}, .b = 0x04, .span = maxRecord(128), .pack = splitRecord(volumePieces)},
    {.path = {sp::send, pan}, .b = 0x06, .span = maxRecord(128), .pack = splitRecord(panPieces)},
    {.path = {sp::send, key, range, lo}, .b = 0x08, .span = full},
    {.path = {sp::send, key, range, hi}, .b = 0x09, .span = full},
    {.path = {sp::send, key, transpose}, .b = 0x0A, .span = transposeSpan},
    {.path = {sp::send, velo, sens}, .b = 0x0B, .span = veloSens},
    {.path = {sp::send, velo, hi}, .b = 0x0C, .span = full},
    {.path = {sp::send, velo, curve}, .b = 0x0D, .span = curveSpan},
    {.path = {int_, on}, .b = 0x0E, .span = perfOnOff},
    {.path = {int_, key, range, lo}, .b = 0x0F, .span = full},
    {.path = {int_, key, range, hi}, .b = 0x10, .span = full},
    {.path = {int_, key, transpose}, .b = 0x11, .span = transposeSpan},
    {.path = {int_, velo, sens}, .b = 0x12, .span = veloSens},
    {.path = {int_, velo, hi}, .b = 0x13, .span = full},
    {.path = {int_, velo, curve}, .b = 0x14, .span = curveSpan},
    {.path = {on}, .b = 0x15, .span = perfOnOff},
    {.path = {channel}, .b = 0x16, .span = channelSpan},
    // Group × 64 + the patch's number in its group.
    {.path = {patch, number}, .b = 0x17, .span = maxRecord(255), .pack = splitRecord(patchPieces)},
    {.path = {level}, .b = 0x19, .span = full},
    {.path = {pan}, .b = 0x1A, .span = maxRecord(127, -64)},
    {.path = {coarse}, .b = 0x1B, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 0x1C, .span = rngRecord(14, 114, -64)},
    {.path = {reverb}, .b = 0x1D, .span = perfOnOff},
    {.path = {chorus}, .b = 0x1E, .span = perfOnOff},
    {.path = {rcv, pgmChange}, .b = 0x1F, .span = perfOnOff},
    {.path = {rcv, volume}, .b = 0x20, .span = perfOnOff},
    {.path = {rcv, hold}, .b = 0x21, .span = perfOnOff},
};
// The first byte after the JV-80 part's last, so the shared offsets stay as they are and the part
// grows from 0x22 to 0x23 bytes.
constexpr ParmRecord jv880PartAdded[] = {{.path = {out, assign}, .b = 0x22, .span = optsRecord(partOuts)}};

constexpr VelkorAddress perfStart(0x00001000);
constexpr VelkorAddress bankStart(0x01001000);
constexpr int bankSlots = 16;

// The start 08 00 is the offset jv80PerfPartEntry() gives part 0; within a performance, the entry
// supplies the address of each part. The size must cover the last parameter of parms: 0x22 for the
// list ending at 0x21.
SingleWerkRef partWerk(const Parms& parms, int size) {
  return std::make_shared<const VelkorSinglePatchTrussWerk>(
      jv80SysexWerk().singlePatchWerk("Perf Part", parms, {.size = VelkorAddress(size), .start = VelkorAddress(0x0800)}));
}

// perf is dereferenced at once, so it must not be null. The bank takes its slots' layout from it,
// which is why each model needs a bank of its own.
MultiBankWerkRef perfBankWerkFrom(const MultiWerkRef& perf, std::string_view initFile) {
  // Performance m at 01 0m 10 00: the framing's own slot layout.
  return std::make_shared<const VelkorMultiBankTrussWerk>(
      jv80SysexWerk().multiBankWerk(*perf, bankSlots, {.start = bankStart, .initURL = Rsrc::syx(initFile)}));
}

}  // namespace

// The eight reserves get the paths [part, i(n), voice, reserve] at 0x17 + n. The last is at 0x1E,
// which makes the block 0x1F bytes long.
const Parms& jv80PerfCommonParms() {
  static const Parms list = parmsFromRecords(commonRecords) << Parms::prefix({sp::part}, 8, VelkorAddress(1), parmsFromRecords(reserve));
  return list;
}

const Parms& jv80PerfPartParms() {
  static const Parms list = parmsFromRecords(partRecords);
  return list;
}

// Extends a copy of the JV-80 list, so a change to a shared parameter reaches both models.
const Parms& jv880PerfPartParms() {
  static const Parms list = jv80PerfPartParms() << parmsFromRecords(jv880PartAdded);
  return list;
}

const SingleWerkRef& jv80PerfCommonWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jv80SysexWerk().singlePatchWerk(
      "Perf Common", jv80PerfCommonParms(),
      {.size = VelkorAddress(0x1F), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}), .randomize = [] {
         // The parts share the instrument's 28 voices: dealt out, they never reserve more.
         const auto dealt = randomDeal(28, 8);
         // These paths must be spelled as in jv80PerfCommonParms(), or the dealt numbers would
         // reach no parameter. The loop reads eight numbers, the count asked of randomDeal. A deal
         // such as 4, 4, 4, 4, 3, 3, 3, 3 uses up the 28.
         SynthPathInts out;
         for (int n = 0; n < 8; ++n) out.set({sp::part, i(n), voice, sp::reserve}, dealt[static_cast<std::size_t>(n)]);
         return out;
       }}));
  return werk;
}

const SingleWerkRef& jv80PerfPartWerk() {
  static const SingleWerkRef werk = partWerk(jv80PerfPartParms(), 0x22);
  return werk;
}

const SingleWerkRef& jv880PerfPartWerk() {
  static const SingleWerkRef werk = partWerk(jv880PerfPartParms(), 0x23);
  return werk;
}

// n runs from 0 to 7 and becomes the high address byte: part 0 is at 08 00, part 7 at 0F 00. With
// the performance's start of 00 00 10 00, part 3 comes to 00 00 1B 00.
SingleEntry jv80PerfPartEntry(int n, const VelkorSinglePatchTrussWerk& werk) {
  return {{sp::part, i(n)}, VelkorAddress(Bytes{static_cast<std::uint8_t>(0x08 + n), 0x00}), werk};
}

// Both models share the common block and the part addresses and differ in the part's length and
// the initial file. The parameter partWerk hides the helper function of that name inside this
// body.
MultiWerkRef jv80PerfMultiWerk(const SingleWerkRef& partWerk, std::string_view initFile) {
  // The common block goes at offset 0 and ends at 0x1E, well below the first part at 08 00.
  std::vector<SingleEntry> map{{{sp::common}, VelkorAddress(0), *jv80PerfCommonWerk()}};
  for (int n = 0; n < 8; ++n) map.push_back(jv80PerfPartEntry(n, *partWerk));
  return std::make_shared<const VelkorMultiPatchTrussWerk>(
      jv80SysexWerk().multiPatchWerk("Perf", std::move(map), {.start = perfStart, .initURL = Rsrc::syx(initFile)}));
}

// A JV-80 part is shorter than a JV-880 part, so the JV-880's part messages would fill none of
// its blocks: each model starts from files of its own.
const MultiWerkRef& jv80PerfWerk() {
  static const MultiWerkRef werk = jv80PerfMultiWerk(jv80PerfPartWerk(), "jv80-perf");
  return werk;
}

const MultiWerkRef& jv880PerfWerk() {
  static const MultiWerkRef werk = jv80PerfMultiWerk(jv880PerfPartWerk(), "jv880-perf");
  return werk;
}

// The first call also builds the performance it rests on, through jv80PerfWerk(). The bank's
// initial file has to match that part length too.
const MultiBankWerkRef& jv80PerfBankWerk() {
  static const MultiBankWerkRef werk = perfBankWerkFrom(jv80PerfWerk(), "jv80-perf-bank");
  return werk;
}

const MultiBankWerkRef& jv880PerfBankWerk() {
  static const MultiBankWerkRef werk = perfBankWerkFrom(jv880PerfWerk(), "jv880-perf-bank");
  return werk;
}

// The page needs this list on its own, because the group is not a parameter: it is the upper part
// of [patch, number].
const OptionMap& jv80PatchGroupOptions() {
  static const OptionMap map = jd800MakeOptions(patchGroups);
  return map;
}

// Plain numbers, "1" at position 0 to "64" at position 63, so a position is the stored number less
// 64.
const OptionMap& jv80CardPatchOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    for (int k = 1; k <= 64; ++k) texts.push_back(std::to_string(k));
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// Positions 0 to 63 match the remainder of the stored number by 64, which is what the Patch select
// holds.
const OptionMap& jv80PresetAPatchOptions() {
  static const OptionMap map = jd800MakeOptions(presetAPatches);
  return map;
}

const OptionMap& jv80PresetBPatchOptions() {
  static const OptionMap map = jd800MakeOptions(presetBPatches);
  return map;
}

}  // namespace Velkor::JV80
