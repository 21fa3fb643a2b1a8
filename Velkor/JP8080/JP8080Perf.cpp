// The JP-8080 performance (common block, voice modulator, two parts and their two voices, from
// 01 00 00 00) and the bank of 64 performances at 03 00 00 00. Records only; the runtime lists
// are made from them once, on first use.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JP8080 {

namespace {

using namespace zv;
using namespace zv::sp;
using zv::sp::select;
using zv::sp::sync;
using zv::sp::time;

// Both lengths are template arguments, so the joined size is part of the result's type and the
// work can happen at compile time. The head keeps its indexes and the tail starts at N: with 11
// and 12 texts, the first tail text lands at 11. The views only point at their characters, so the
// inputs must be string literals or other static text.
template <std::size_t N, std::size_t M>
constexpr std::array<std::string_view, N + M> jp80PerfJoined(const std::array<std::string_view, N>& head,
                                                             const std::array<std::string_view, M>& tail) {
  std::array<std::string_view, N + M> out{};
  for (std::size_t k = 0; k < N; ++k) out[k] = head[k];
  for (std::size_t k = 0; k < M; ++k) out[N + k] = tail[k];
  return out;
}

// In this list and those below, a text's position is the stored byte value, so inserting or
// sorting changes what existing data mean. The same word can have different values: "Upper" is 0
// for the panel choice but 2 for the arpeggiator destination.
constexpr std::array<std::string_view, 3> jp80PerfKeyModes{"Single", "Dual", "Split"};
constexpr std::array<std::string_view, 3> jp80PerfPanelSelects{"Upper", "Lower", "Upper&Lower"};
constexpr std::array<std::string_view, 2> jp80PerfOutAssigns{"Mix", "Parallel"};
constexpr std::array<std::string_view, 3> jp80PerfArpDests{"Lower&Upper", "Lower", "Upper"};
// The order follows the byte values, not the split sizes: "6-4" is 5 and "4-6" is 6, behind "2-8"
// at 4.
constexpr std::array<std::string_view, 7> jp80PerfVoiceAssigns{"8-2", "7-3", "5-5", "3-7", "2-8", "6-4", "4-6"};
constexpr std::array<std::string_view, 5> jp80PerfArpModes{"Up", "Down", "Up&Down", "Random", "RPS"};
constexpr std::array<std::string_view, 3> jp80PerfTriggerDests{"Filter Env", "Amp Env", "F&A Envs"};
constexpr std::array<std::string_view, 2> jp80PerfInputs{"Rear", "Front"};

constexpr std::array<std::string_view, 5> jp80PerfVocalAlgos{"Solid", "Smooth", "Wide", "F Bank Wide", "F Bank Narw"};
// The voice's multi-effect types but its last, behind the three ensembles.
constexpr auto jp80PerfEnsembleTexts = jp80PerfJoined(std::array<std::string_view, 3>{"Ens Mild", "Ens Clean", "Ens Fast"}, [] {
  // One entry shorter than the voice's list, and the loop stops at this size, so the last type is
  // left out. Type k of the voice becomes k + 3 here, because the three ensembles come first.
  std::array<std::string_view, jp8080FxTypeTexts.size() - 1> out{};
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = jp8080FxTypeTexts[k];
  return out;
}());
// Stops the build if the voice's type list changes length: 3 ensembles + 12 shared types = 15,
// values 0 to 14.
static_assert(jp80PerfEnsembleTexts.size() == 15);

// "In Perf", "User", "Preset", then the card, which the part's patch choice writes as 3.
constexpr std::array<std::string_view, 4> jp80PerfPartBanks{"In Perf", "User", "Preset", "Card"};
// Also the start of the two longer lists below, so 0 ("Off") to 10 ("1/2") mean the same for
// delay, LFO and chorus. An entry added here would shift the later values of both.
constexpr std::array<std::string_view, 11> jp80PerfDelaySyncs{"Off",  "1/16", "1/8t", "1/16.", "1/8", "1/4t",
                                                              "1/8.", "1/4",  "1/2t", "1/4.",  "1/2"};
constexpr auto jp80PerfLfoSyncs = jp80PerfJoined(
    jp80PerfDelaySyncs, std::array<std::string_view, 12>{"1/1t", "1/2.", "1/1", "2/1t", "1/1.", "2/1", "3 bars", "4 bars", "5 bars",
                                                         "6 bars", "7 bars", "8 bars"});
// "LFO1" becomes 23, one past the LFO's own highest value, 22.
constexpr auto jp80PerfChorusSyncs = jp80PerfJoined(jp80PerfLfoSyncs, std::array<std::string_view, 1>{"LFO1"});
static_assert(jp80PerfLfoSyncs.size() == 23 && jp80PerfChorusSyncs.size() == 24);

// For values too large for one seven-bit data byte: the trigger note goes up to 128 and the tempo
// up to 250. Each takes its own byte and the next, which is why no parameter is listed at 33 or
// 35.
constexpr PackRecord jp80PerfSplit = customPackRecord(&jp8080SplitPack);
constexpr SpanRecord jp80PerfFull = maxRecord(127);
constexpr SpanRecord jp80PerfOnOff = maxRecord(1);
// Replaced by a list built at first use.
constexpr SpanRecord jp80PerfBuiltList = maxRecord(0);

// The records hold the address of this function rather than the converter itself, so the tables
// can stay constexpr while the converter is built on the first call.
const Miso::TextIso& jp80PerfNoteIso() {
  static const Miso::TextIso iso = Miso::noteName("C-1");
  return iso;
}

// 0 to 127 read as note names and 128 as "All". That makes 129 choices, one more than a seven-bit
// byte can hold, so the record that uses this also needs the split packing.
const Miso::TextIso& jp80PerfTriggerNoteIso() {
  using Check = Miso::SwitcherCheck<std::string>;
  static const Miso::TextIso iso = Miso::switcher({Check::int_(128, "All"), Check::range({0, 127}, jp80PerfNoteIso())});
  return iso;
}

// 16 is picked out and reads "Off". Other values have 1 added before printing, so 0 reads "1" and
// 15 reads "16".
const Miso::TextIso& jp80PerfPartChannelIso() {
  static const Miso::TextIso iso = Miso::switcher({Miso::SwitcherCheck<std::string>::int_(16, "Off")}, Miso::a(1) >> Miso::str("%g"));
  return iso;
}

// clang-format off
constexpr ParmRecord jp80PerfCommonRecords[] = {
    {.path = {key, mode}, .b = 16, .span = optsRecord(jp80PerfKeyModes)},
    {.path = {split, pt}, .b = 17, .span = isoSRecord(&jp80PerfNoteIso, 127)},
    {.path = {panel, select}, .b = 18, .span = optsRecord(jp80PerfPanelSelects)},
    {.path = {part, detune}, .b = 19, .span = maxRecord(100, -50)},
    {.path = {out, assign}, .b = 20, .span = optsRecord(jp80PerfOutAssigns)},
    {.path = {arp, dest}, .b = 21, .span = optsRecord(jp80PerfArpDests)},
    {.path = {voice, assign}, .b = 22, .span = optsRecord(jp80PerfVoiceAssigns)},
    {.path = {arp, on}, .b = 23, .span = jp80PerfOnOff},
    {.path = {arp, mode}, .b = 24, .span = optsRecord(jp80PerfArpModes)},
    {.path = {arp, pattern}, .b = 25, .span = jp80PerfBuiltList},
    {.path = {arp, range}, .b = 26, .span = maxRecord(3, 1)},
    {.path = {arp, hold}, .b = 27, .span = jp80PerfOnOff},
    // Byte 28 is the instrument's own; it goes back as it came.
    {.path = {trigger, on}, .b = 29, .span = jp80PerfOnOff},
    {.path = {trigger, dest}, .b = 30, .span = optsRecord(jp80PerfTriggerDests)},
    {.path = {trigger, src, channel}, .b = 31, .span = maxRecord(15, 1)},
    {.path = {trigger, src, note}, .b = 32, .span = isoSRecord(&jp80PerfTriggerNoteIso, 128), .pack = jp80PerfSplit},
    {.path = {tempo}, .b = 34, .span = rngRecord(20, 250), .pack = jp80PerfSplit},
    {.path = {input}, .b = 36, .span = optsRecord(jp80PerfInputs)},
};

// Offsets count from the start of the voice modulator block, not of the performance. The head
// fills bytes 0 to 11, the bands 12 to 23 and the tail 24 to 40. The two control assignments hold
// a placeholder span until jp8080VoiceModParms() replaces it.
constexpr ParmRecord jp80PerfVoiceModHead[] = {
    {.path = {on}, .b = 0, .span = jp80PerfOnOff},
    {.path = {panel}, .b = 1, .span = jp80PerfOnOff},
    {.path = {algo}, .b = 2, .span = optsRecord(jp80PerfVocalAlgos)},
    {.path = {delay, type}, .b = 3, .span = optsRecord(jp8080DelayTypeTexts)},
    {.path = {chorus, type}, .b = 4, .span = optsRecord(jp80PerfEnsembleTexts)},
    {.path = {ext, instr}, .b = 5, .span = jp80PerfOnOff},
    {.path = {ext, voice}, .b = 6, .span = jp80PerfOnOff},
    {.path = {morph, ctrl}, .b = 7, .span = jp80PerfOnOff},
    {.path = {morph, threshold}, .b = 8, .span = jp80PerfFull},
    {.path = {morph, sens}, .b = 9, .span = maxRecord(127, -64)},
    {.path = {ctrl, i(0), assign}, .b = 10, .span = jp80PerfBuiltList},
    {.path = {ctrl, i(1), assign}, .b = 11, .span = jp80PerfBuiltList},
};
// Band n at 12 + n.
constexpr ParmRecord jp80PerfCharacterBand[] = {{.b = 0, .span = jp80PerfFull}};
// Begins right behind the last band (12 + 11 = 23) and ends at byte 40, which gives the block its
// size of 41 (0x29). A parameter added at the end also needs a larger size in
// jp8080VoiceModWerk().
constexpr ParmRecord jp80PerfVoiceModTail[] = {
    {.path = {voice, mix}, .b = 24, .span = jp80PerfFull},
    {.path = {release}, .b = 25, .span = jp80PerfFull},
    {.path = {reson}, .b = 26, .span = jp80PerfFull},
    {.path = {pan}, .b = 27, .span = maxRecord(127, -64)},
    {.path = {level}, .b = 28, .span = jp80PerfFull},
    {.path = {noise, cutoff}, .b = 29, .span = jp80PerfFull},
    {.path = {noise, level}, .b = 30, .span = jp80PerfFull},
    {.path = {gate, threshold}, .b = 31, .span = jp80PerfFull},
    {.path = {robot, pitch}, .b = 32, .span = jp80PerfFull},
    {.path = {robot, ctrl}, .b = 33, .span = jp80PerfFull},
    {.path = {robot, level}, .b = 34, .span = jp80PerfFull},
    {.path = {chorus, level}, .b = 35, .span = jp80PerfFull},
    {.path = {delay, time}, .b = 36, .span = jp80PerfFull},
    {.path = {delay, feedback}, .b = 37, .span = jp80PerfFull},
    {.path = {delay, level}, .b = 38, .span = jp80PerfFull},
    {.path = {chorus, sync}, .b = 39, .span = jp80PerfFull},
    {.path = {delay, sync}, .b = 40, .span = jp80PerfFull},
};

// One list serves both parts; the performance's map tells them apart by path and address. Bytes 0
// to 7 fill the whole block of 8. Transpose is stored as 0 to 48 and shown as -24 to 24, so a
// stored 24 means no shift.
constexpr ParmRecord jp80PerfPartRecords[] = {
    {.path = {bank}, .b = 0, .span = optsRecord(jp80PerfPartBanks)},
    {.path = {number}, .b = 1, .span = jp80PerfFull},
    {.path = {channel}, .b = 2, .span = isoSRecord(&jp80PerfPartChannelIso, 16)},
    {.path = {transpose}, .b = 3, .span = maxRecord(48, -24)},
    {.path = {delay, sync}, .b = 4, .span = optsRecord(jp80PerfDelaySyncs)},
    {.path = {lfo, sync}, .b = 5, .span = optsRecord(jp80PerfLfoSyncs)},
    {.path = {chorus, sync}, .b = 6, .span = optsRecord(jp80PerfChorusSyncs)},
    {.path = {group}, .b = 7, .span = maxRecord(63)},
};
// clang-format on

/// The texts "<stem>1" to "<stem><count>".
void jp80PerfNumbered(std::vector<std::string>& out, std::string_view stem, int count) {
  // Counts from 1 up to and including count, and appends to what the list already holds, so the
  // order of the calls decides the indexes.
  for (int n = 1; n <= count; ++n) out.push_back(std::string(stem) + std::to_string(n));
}

}  // namespace

const std::vector<std::string>& jp8080ArpPatternOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"1/4", "1/6", "1/8", "1/12", "1/16", "1/32"};
    // Families in index order: "PORTA-A1" is 6, right behind the six plain note values, and
    // "PORTA-B1" is 6 + 11 = 17. Changing a count moves every later pattern to another value.
    const std::pair<std::string_view, int> runs[] = {
        {"PORTA-A", 11}, {"PORTA-B", 15}, {"SEQUENCE-A", 7}, {"SEQUENCE-B", 5}, {"SEQUENCE-C", 2}, {"SEQUENCE-D", 8},
        {"ECHO", 3},     {"MUTE", 16},    {"STRUMMING", 8},  {"REFRAIN", 2},    {"PERCUSSION", 4},
    };
    for (const auto& [stem, count] : runs) jp80PerfNumbered(out, stem, count);
    // The runs add 81 texts to the first 6, so these three are 87 to 89 and the list has 90
    // entries.
    for (const char* last : {"WALKING BASS", "HARP", "RANDOM"}) out.emplace_back(last);
    return out;
  }();
  return list;
}

const std::vector<std::string>& jp8080VoiceModCtrlOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"Ensmbl Lvl", "V Delay Time", "V Delay Feedbk", "V Delay Lvl", "Vocal Mix",
                                 "V Reson",    "V Release",    "V Pan",          "V Level",     "V Nz Cutoff",
                                 "V Nz Lvl",   "Gate Thresh",  "Robot Pitch",    "Robot Ctrl",  "Robot Lvl"};
    // The 15 names above take 0 to 14, so "Char 1" is 15 and "Char 12" is 26. The stem's trailing
    // space separates word and number.
    jp80PerfNumbered(out, "Char ", 12);
    return out;
  }();
  return list;
}

const Parms& jp8080PerfCommonParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(jp80PerfCommonRecords);
    for (Parm& p : out) {
      // The match is by path. If the path changed in the record but not here, the pattern would
      // silently keep its placeholder span, whose only value is 0.
      if (p.path == SynthPath{arp, pattern}) p.span = ParmSpan::opts(jp8080ArpPatternOptions());
    }
    return out;
  }();
  return list;
}

const Parms& jp8080VoiceModParms() {
  static const Parms list = [] {
    // The one band record is repeated 12 times, one byte apart from byte 12: character/0 lies at
    // 12 and character/11 at 23, just before the tail.
    Parms out = parmsFromRecords(jp80PerfVoiceModHead)
                << Parms::prefix({character}, Repeat{.count = 12, .bx = 1, .bo = 12}, parmsFromRecords(jp80PerfCharacterBand))
                << parmsFromRecords(jp80PerfVoiceModTail);
    // Both control assignments choose from the same targets, so both placeholders get the same
    // list.
    for (Parm& p : out) {
      if (p.path == SynthPath{ctrl, i(0), assign} || p.path == SynthPath{ctrl, i(1), assign})
        p.span = ParmSpan::opts(jp8080VoiceModCtrlOptions());
    }
    return out;
  }();
  return list;
}

const Parms& jp8080PerfPartParms() {
  static const Parms list = parmsFromRecords(jp80PerfPartRecords);
  return list;
}

// The name takes bytes 0 to 15 and the first parameter follows at 16. The last one is at 36, hence
// the size of 37 (0x25).
const VelkorSinglePatchTrussWerk& jp8080PerfCommonWerk() {
  static const VelkorSinglePatchTrussWerk werk = jp8080SysexWerk().singlePatchWerk(
      "Perf Common", jp8080PerfCommonParms(),
      {.size = VelkorAddress(0x25), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 16})});
  return werk;
}

const VelkorSinglePatchTrussWerk& jp8080VoiceModWerk() {
  static const VelkorSinglePatchTrussWerk werk = jp8080SysexWerk().singlePatchWerk(
      "Perf VoiceMod", jp8080VoiceModParms(), {.size = VelkorAddress(0x29), .start = VelkorAddress(0x0800)});
  return werk;
}

// The start is that of the first part; the second reuses this werk, and the map in
// jp8080PerfWerk() places it at 0x1100.
const VelkorSinglePatchTrussWerk& jp8080PerfPartWerk() {
  static const VelkorSinglePatchTrussWerk werk = jp8080SysexWerk().singlePatchWerk(
      "Perf Part", jp8080PerfPartParms(), {.size = VelkorAddress(0x08), .start = VelkorAddress(0x1000)});
  return werk;
}

// Addresses carry seven bits per byte, so 0x4200 lies 2 x 128 = 256 bytes after 0x4000, which
// leaves room for a voice of 128 + 120 = 248 bytes. The blocks' own werks are function statics
// too, so each is ready by the time this map refers to it.
const VelkorMultiPatchTrussWerk& jp8080PerfWerk() {
  static const VelkorMultiPatchTrussWerk werk = [] {
    const VelkorMultiPatchTrussWerk::Map map{
        {{common}, VelkorAddress(0), jp8080PerfCommonWerk()},        {{voice, mod}, VelkorAddress(0x0800), jp8080VoiceModWerk()},
        {{part, i(0)}, VelkorAddress(0x1000), jp8080PerfPartWerk()}, {{part, i(1)}, VelkorAddress(0x1100), jp8080PerfPartWerk()},
        {{patch, i(0)}, VelkorAddress(0x4000), jp8080VoiceWerk()},   {{patch, i(1)}, VelkorAddress(0x4200), jp8080VoiceWerk()},
    };
    // One truss per map row, so those of the part and the voice appear twice. The size check needs
    // both, as a performance holds two of each.
    std::vector<std::shared_ptr<const SinglePatchTruss>> trusses;
    for (const auto& entry : map) trusses.push_back(entry.werk.truss());
    return jp8080SysexWerk().compactMultiPatchWerk(
        "Perf", map,
        {.start = VelkorAddress(0x01000000),
         .initURL = Rsrc::syx("jp8080-perf"),
         .valid = MultiPatchTruss::fileDataCountBundle(trusses, {jp8080PerfDumpSize, jp8080PerfMixedSize}, true)});
  }();
  return werk;
}

// Slot 5 gives 0x050000, which is 0x03050000 in the bank. The highest slot, 63, gives 0x3F0000, so
// the slot byte stays within seven bits.
VelkorAddress jp8080PerfSlotOffset(std::uint8_t slot) { return VelkorAddress(0x010000) * slot; }

// The reverse of jp8080PerfSlotOffset(), but it takes the full address, bank start included. 0xFF
// can't be mistaken for a slot, since the masked result below is at most 0x7F.
std::uint8_t jp8080PerfSlotIndex(VelkorAddress address) {
  // A message from elsewhere (a performance being edited, a voice) would otherwise land in the
  // slot its second byte names and be read as that slot's data.
  if (((address.value >> 24) & 0x7F) != 0x03) return 0xFF;
  // The lower two bytes are dropped, so every block of a performance leads to the same slot:
  // 0x03050000 and 0x03054200 both give 5.
  return static_cast<std::uint8_t>((address.value >> 16) & 0x7F);
}

// Uses the same werk as the edited performance, with only the start and slot offset differing. A
// whole bank is accepted in two sizes, the slot count times the file or the dump size; the mixed
// size accepted for one performance is not among them.
const VelkorMultiBankTrussWerk& jp8080PerfBankWerk() {
  static const VelkorMultiBankTrussWerk werk = jp8080SysexWerk().multiBankWerk(
      jp8080PerfWerk(), jp8080PerfBankCount,
      {.start = VelkorAddress(0x03000000),
       .iso = VelkorOffsetAddressIso{.address = &jp8080PerfSlotOffset, .location = &jp8080PerfSlotIndex},
       .valid = ValidBundle::sizes({jp8080PerfBankCount * jp8080PerfFileSize, jp8080PerfBankCount * jp8080PerfDumpSize})});
  return werk;
}

}  // namespace Velkor::JP8080
