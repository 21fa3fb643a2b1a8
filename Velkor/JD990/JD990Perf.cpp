// The JD-990 performance: a common block and eight parts, sent as the common block and then the
// parts in one message; its bank of 16; and the preset names its parts can choose from.
// Records only; the runtime lists are made from them once, on first use.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Records.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Velkor::JD990 {

namespace Miso = zv::Miso;

namespace {

using namespace zv;
using namespace zv::sp;

// Counts the seven voice parts plus the rhythm part at index 7. The voice reserves, the random
// deal and the block map all loop to this number, so they stay in step.
constexpr int partCount = 8;

// Shared by the levels and depths that run from 0 to 100.
constexpr SpanRecord perfHundred = maxRecord(100);
// Stands in for an option list that cannot be written as a constant record. jd990PerfCommonParms
// swaps it for the real list by path, so a new record that uses it needs a matching line there, or
// it keeps a maximum of 0.
constexpr SpanRecord perfSharedList = maxRecord(0);

// Sits right after the 16 name bytes at 0x00 to 0x0F. The values 0 to 7 are "None" and parts 1 to
// 7, so the rhythm part cannot be chosen.
constexpr ParmRecord syncPart[] = {{.path = {sp::sync, part}, .b = 0x10, .span = isoSRecord(&jd990SyncPartIso, 7)}};
// Part n's voice reserve at 0x11 + n.
constexpr ParmRecord voiceReserve[] = {{.b = 0x11, .span = maxRecord(24)}};
// Starts at 0x19 because the eight voice reserves fill 0x11 to 0x18. A delay time can reach 255,
// more than one 7-bit MIDI data byte holds, so it is split over two addresses: the mid time takes
// 0x1F and 0x20, and its level follows at 0x21. Inserting or moving a record means checking these
// gaps by hand.
constexpr ParmRecord effects[] = {
    {.path = {chorus, rate}, .b = 0x19, .span = isoSRecord(&jd990ChorusRateIso, 99)},
    {.path = {chorus, depth}, .b = 0x1A, .span = perfHundred},
    {.path = {chorus, delay}, .b = 0x1B, .span = isoSRecord(&jd990ChorusDelayIso, 99)},
    {.path = {chorus, feedback}, .b = 0x1C, .span = isoSRecord(&jd990FeedbackIso, 98)},
    {.path = {chorus, level}, .b = 0x1D, .span = perfHundred},
    {.path = {delay, mode}, .b = 0x1E, .span = perfSharedList},
    {.path = {delay, mid, sp::time}, .b = 0x1F, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = records::split},
    {.path = {delay, mid, level}, .b = 0x21, .span = perfHundred},
    {.path = {delay, left, sp::time}, .b = 0x22, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = records::split},
    {.path = {delay, left, level}, .b = 0x24, .span = perfHundred},
    {.path = {delay, right, sp::time}, .b = 0x25, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = records::split},
    {.path = {delay, right, level}, .b = 0x27, .span = perfHundred},
    {.path = {delay, feedback}, .b = 0x28, .span = isoSRecord(&jd990FeedbackIso, 98)},
    {.path = {reverb, type}, .b = 0x29, .span = perfSharedList},
    {.path = {reverb, pre}, .b = 0x2A, .span = maxRecord(120)},
    {.path = {reverb, early}, .b = 0x2B, .span = perfHundred},
    {.path = {reverb, hi, cutoff}, .b = 0x2C, .span = perfSharedList},
    {.path = {reverb, sp::time}, .b = 0x2D, .span = isoSRecord(&jd990ReverbTimeIso, 127)},
    {.path = {reverb, level}, .b = 0x2E, .span = perfHundred},
};

// The position is the stored value. A part's patch menu tests this value for zero to choose
// between published names and presets, so the order matters beyond the label.
constexpr std::string_view banks[] = {"Int/Card", "Preset A/B"};
// As in the other lists here, the position of a name is the value stored in the part.
constexpr std::string_view outAssigns[] = {"Mix", "Dir-1", "Dir-2", "Dir-3"};
// Stored by position, so "C+R" is 2.
constexpr std::string_view fxModes[] = {"Dry", "Rev", "C+R", "D+R"};

// Addresses count from the start of a part's own block; jd990PerfPartMapEntry adds where that
// block lies. The second argument of maxRecord shifts only what is shown: channel 0 to 15 reads 1
// to 16, and pan 0 to 100 reads -50 to 50. The program number spans two groups of 64, internal
// then card or preset A then preset B, depending on the bank.
constexpr ParmRecord partRecords[] = {
    {.path = {on}, .b = 0x00, .span = maxRecord(1)},
    {.path = {channel}, .b = 0x01, .span = maxRecord(15, 1)},
    {.path = {bank}, .b = 0x02, .span = optsRecord(banks)},
    {.path = {pgm, number}, .b = 0x03, .span = maxRecord(127, 1)},
    {.path = {level}, .b = 0x04, .span = perfHundred},
    {.path = {pan}, .b = 0x05, .span = maxRecord(100, -50)},
    {.path = {coarse}, .b = 0x06, .span = maxRecord(96, -48)},
    {.path = {fine}, .b = 0x07, .span = maxRecord(100, -50)},
    {.path = {out, assign}, .b = 0x08, .span = optsRecord(outAssigns)},
    {.path = {fx, mode}, .b = 0x09, .span = optsRecord(fxModes)},
    {.path = {fx, level}, .b = 0x0A, .span = perfHundred},
};

// The position is the program number a part stores, so the order must not change.
constexpr std::string_view presetA[] = {
    "Killer Pad",       "Pulse Pad",       "Lovely Vox Pad",   "Tempest",          "Deep Breath Pad",  "Pure Glass",
    "Cherish",          "GlassVoices",     "Ac.Piano 2",       "Ac.Piano Hybrid",  "Crystal Rhodes 2", "E.Piano 1",
    "E.Piano 2",        "Agogo Rhodes",    "Seq E.Piano",      "Whispery Piano",   "Pipe Organ",       "Choir Organ",
    "CLS 222 (Mod) 1",  "Ring Organ",      "CLS 222 (Mod) 2",  "Jazz Organ",       "Dist.Organ",       "French New Organ",
    "Authentic Harp",   "Harmo Harpo",     "Authentic Clav",   "Digital Clav",     "Nylon Guitar",     "String Guitar",
    "Electric Guitar",  "Velo Harmonics",  "12 String Guitar", "Clang Guitar",     "Stratomaster PJ",  "That's Funky",
    "ChinaGuitar",      "Reso Strat",      "Big Country",      "Velo-Crunch",      "Fretless Bass",    "Woody Bass",
    "Velo-Switch Bass", "Slap Bass",       "Pick Bass",        "Fingered Bass",    "Flubber Bass",     "House Bass",
    "Rubber Bass",      "Stick Bass",      "Wiry Sync Bass",   "A Funk Bass 1",    "A Funk Bass 2",    "Techno Bass",
    "Structure Bass",   "Mega Mono Bass",  "Warm Vibe",        "Marimba",          "Night Kalimba",    "Perc Stab",
    "Harlequin 990",    "Cow Vibes",       "Ethnic",           "AfricaMetals",
};
// These follow set A in the program numbers: position 0, "JD-T.Chimes", is number 64.
constexpr std::string_view presetB[] = {
    "JD-T.Chimes",      "Wave Bells",      "Tria Bells",       "Lite Delay",       "Like Dee",         "Reincarnate",
    "Fantasy Bell",     "Ring Chimes",     "Brass Section",    "Brass Mix",        "French Horn",      "Bad Wolf Horn",
    "Wagner Chorale",   "Analog Brass 2",  "Brass Vel.Fall",   "Sax Tpt Tbn",      "Trumpet Solo",     "Harmon Mute",
    "Trombone Solo",    "Alto Sax",        "Tenor Sax",        "Intimate Flute",   "Mellowtron Flute", "Panhandler",
    "Fusion Solo",      "Tap Sequence",    "Wavy Flutone",     "KoreanTongPoo",    "Lyric Flute Solo", "BendSaxVoice",
    "Saw Lead",         "Bubbly Lead",     "990 Strings",      "Pizzicato",        "Soaring Strings",  "Silky Strings",
    "Carry on it",      "B-V's Oooze",     "Dreaming Time",    "Waveola Vox Rize", "Tangerine",        "Twinkling String",
    "Strat'O'Dreams",   "Euro E.Piano",    "Betazoid Harp",    "Glory",            "Orgatoron",        "Oasis",
    "WinterVox",        "From Far East",   "Macho Swell",      "R-Mod Brass Pad",  "The Pad",          "Story Pad",
    "Hybrid Poly Syn",  "JX Sweepee",      "Let's Dance !!",   "GreatExpectation", "Letting Go",       "Aqueous Strings",
    "CyberneticEmpire", "Kalahari",        "Passing Asteroid", "Pink Bomb",
};
// Exactly 64 names in set A keep set B starting at 64; one name missing would shift the whole of
// set B. The limit also keeps both label digits within 1 to 8.
static_assert(std::size(presetA) == 64 && std::size(presetB) == 64);

// Labels a name with its set letter, a bank digit and a digit within the bank, both counted from
// 1. Position 10 of set A gives 10 / 8 = 1 and 10 % 8 = 2, so it reads "A23: Crystal Rhodes 2".
std::vector<std::string> presetLabels(char letter, std::span<const std::string_view> names) {
  std::vector<std::string> out;
  int n = 0;
  for (std::string_view name : names) {
    // The braces build a three-character string from the letter and the two digits; adding the
    // chars directly would sum them as integers.
    out.push_back(std::string{letter, static_cast<char>('1' + n / 8), static_cast<char>('1' + n % 8)} + ": " + std::string(name));
    ++n;
  }
  return out;
}

}  // namespace

// Only 0 needs a special text. The other values are already part numbers counted from 1, so 3
// reads "Part 3" with no shift, although that part's path index is 2.
const TextIso& jd990SyncPartIso() {
  static const TextIso iso = Miso::switcher({Miso::SwitcherCheck<std::string>::int_(0, "None")}, Miso::str("Part %g"));
  return iso;
}

// Joins the records in address order and then fills in the lists known only at run time. The
// static is built on the first call, so the lists it borrows are fetched then and not during
// program start.
const Parms& jd990PerfCommonParms() {
  static const Parms list = [] {
    // The single reserve record is repeated with a step of one byte, giving voice/reserve/0 at
    // 0x11 up to voice/reserve/7 at 0x18.
    Parms out = parmsFromRecords(syncPart) << Parms::prefix({voice, reserve}, Repeat{.count = partCount, .bx = 1}, parmsFromRecords(voiceReserve))
                                          << parmsFromRecords(effects);
    // Matching is by whole path, and a path that matches nothing is passed over silently. Renaming
    // one of these three paths in the records therefore means renaming it here too.
    for (Parm& p : out) {
      if (p.path == SynthPath{delay, mode}) p.span = ParmSpan::options(jd990DelayModeOptions());
      if (p.path == SynthPath{reverb, type}) p.span = ParmSpan::options(JD800::reverbTypeOptions());
      if (p.path == SynthPath{reverb, hi, cutoff}) p.span = ParmSpan::options(JD800::reverbHFCutoffOptions());
    }
    return out;
  }();
  return list;
}

// One list serves the voice parts and the rhythm part, since both blocks have the same layout.
const Parms& jd990PerfPartParms() {
  static const Parms list = parmsFromRecords(partRecords);
  return list;
}

// The block is 0x30 bytes long with the name in its first 16, so the first part begins directly
// after it.
const SingleWerkRef& jd990PerfCommonWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jd990SysexWerk().singlePatchWerk(
      "Perf Common", jd990PerfCommonParms(),
      {.size = VelkorAddress(0x30), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 16}), .randomize = [] {
         // The parts share the instrument's 24 voices: dealt
         // out, they never reserve more than it has.
         const auto dealt = randomDeal(24, partCount);
         // Each reserve may be anything from 0 to 24, so eight independent random values could add
         // up to as much as 192. Drawing them together is what keeps the total in bounds.
         SynthPathInts out;
         for (int n = 0; n < partCount; ++n) out.set({voice, reserve, i(n)}, dealt[static_cast<std::size_t>(n)]);
         return out;
       }}));
  return werk;
}

// The start given here is that of part 0. The parts with index 1 to 6 use the same werk, and the
// map supplies their addresses.
const SingleWerkRef& jd990PerfPartWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      jd990SysexWerk().singlePatchWerk("Perf Part", jd990PerfPartParms(), {.size = VelkorAddress(0x0C), .start = VelkorAddress(0x30)}));
  return werk;
}

// Differs from jd990PerfPartWerk only in how it randomizes; the parameters, size and start must
// stay the same for the map's spacing to hold.
const SingleWerkRef& jd990PerfRhythmPartWerk() {
  // The rhythm part plays a rhythm set, not a patch: bank A or the internal set at 0, bank B or
  // the card's at 64, as its page offers them.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jd990SysexWerk().singlePatchWerk(
      "Perf Part", jd990PerfPartParms(), {.size = VelkorAddress(0x0C), .start = VelkorAddress(0x30), .randomize = [] {
                                            // A free choice from 0 to 127 would mostly land on
                                            // numbers the preset rhythm menu has no entry for,
                                            // because it offers just 0 and 64.
                                            return SynthPathInts{{{pgm, number}, randomUniform(2) == 0 ? 0 : 64}};
                                          }}));
  return werk;
}

// Places part n at 0x30 plus n times 0x0C, so part 2 starts at 0x48. The sum is done in
// VelkorAddress and not in plain integers, because part 7 lies 132 bytes in, beyond what one 7-bit
// address byte can express.
BlockMap::value_type jd990PerfPartMapEntry(int n) {
  // The last index takes the rhythm werk; the others share the voice part's.
  const auto& werk = n == partCount - 1 ? jd990PerfRhythmPartWerk() : jd990PerfPartWerk();
  return {{part, i(n)}, VelkorAddress(0x30) + VelkorAddress(0x0C) * n, *werk};
}

// Nine blocks, the common block first and the parts in rising address order. The file check, the
// performance werk and the compact message function all read this one map, so a change here
// reaches each of them.
const BlockMap& jd990PerfMap() {
  static const BlockMap map = [] {
    BlockMap out{{{common}, VelkorAddress(0), *jd990PerfCommonWerk()}};
    for (int n = 0; n < partCount; ++n) out.push_back(jd990PerfPartMapEntry(n));
    return out;
  }();
  return map;
}

// The extra length is the compact form. The blocks hold 48 + 8 × 12 = 144 bytes, and a message
// adds 11. Common and parts as two messages make 59 + 107 = 166, while one message per block makes
// 144 + 9 × 11 = 243.
const ValidBundle& jd990PerfValid() {
  static const ValidBundle bundle = [] {
    std::vector<std::shared_ptr<const SinglePatchTruss>> trusses;
    for (const auto& entry : jd990PerfMap()) trusses.push_back(entry.werk.truss());
    return MultiPatchTruss::fileDataCountBundle(trusses, {166}, true);
  }();
  return bundle;
}

// The same map goes to the layout and to the compact message function; giving them different maps
// would make the bytes sent disagree with the parameters. The length accepted by jd990PerfValid
// depends on that compact form too.
const MultiWerkRef& jd990PerfWerk() {
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(jd990SysexWerk().compactMultiPatchWerk(
      "Perf", jd990PerfMap(),
      {.start = VelkorAddress(0x01000000),
       .initURL = Rsrc::syx("jd990-perf"),
       .sysexDataFn = jd990CompactSysexDataFn(jd990PerfMap()),
       .valid = jd990PerfValid()}));
  return werk;
}

// The lengths are sixteen times those of one performance: 16 × 166 = 2656 for compact messages and
// 16 × 243 = 3888 for a message per block. A change in block sizes must be carried into these
// numbers and into the 166 in jd990PerfValid.
const ValidBundle& jd990PerfBankValid() {
  // The performance's own file is the compact one, so a bank sent a message per block
  // (16 × 243) is named here too.
  static const ValidBundle bundle = MultiBankTruss::fileDataCountBundle(*jd990PerfWerk()->truss(), 16, {2656, 3888}, true);
  return bundle;
}

// Builds on the single performance's werk, so a bank slot has the same blocks as the edited
// performance. The slot count of 16 must agree with the one in jd990PerfBankValid.
const MultiBankWerkRef& jd990PerfBankWerk() {
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(jd990SysexWerk().compactMultiBankWerk(
      *jd990PerfWerk(), 16, {.start = VelkorAddress(0x05000000), .initURL = Rsrc::syx("jd990-perf-bank"), .valid = jd990PerfBankValid()}));
  return werk;
}

// Entries carry their labels, from "A11: Killer Pad" to "A88: AfricaMetals", and the index is the
// program number.
const std::vector<std::string>& jd990PresetANames() {
  static const std::vector<std::string> labels = presetLabels('A', presetA);
  return labels;
}

// The index here starts again at 0, so the program number is the index plus 64.
const std::vector<std::string>& jd990PresetBNames() {
  static const std::vector<std::string> labels = presetLabels('B', presetB);
  return labels;
}

// Puts set B behind set A so that a position in the joined list equals the stored program number.
// Number 70 is position 6 of set B, "B17: Fantasy Bell".
const OptionMap& jd990PresetPatchOptions() {
  static const OptionMap map = [] {
    // Works on a copy, which leaves the shared list of set A at 64 names when set B is appended.
    std::vector<std::string> labels = jd990PresetANames();
    labels.insert(labels.end(), jd990PresetBNames().begin(), jd990PresetBNames().end());
    return ParmSpan::makeOptions(labels);
  }();
  return map;
}

// The keys are sparse on purpose: the two sets sit at the numbers where preset groups A and B
// begin, and nothing lies between them.
const OptionMap& jd990PresetRhythmOptions() {
  static const OptionMap map{{0, "A: Drum Set A"}, {64, "B: Drum Set B"}};
  return map;
}

}  // namespace Velkor::JD990
