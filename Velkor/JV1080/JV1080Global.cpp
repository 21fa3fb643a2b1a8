// The global blocks of the JV-1080 family at 00 00 00 00. Each model appends to the block of
// the one before it (JV-1080, XP-50, XP-80, JV-2080, JV-1010), so every longer block begins
// with every shorter one unchanged.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

// Builds the parameter list and the sysex description of the global block for five models.
// Compile-time tables give the parameters their paths and spans, and parmsFromRecords turns them
// into Parms; the velocity and part spans are put in afterwards, because their texts are made at
// run time. A longer list is the next shorter one with new records appended, and globalWerk pairs
// a list with its block size and init file. Lists and werks are function-local statics, built on
// first call and then shared by reference. Addresses, record order and sizes must agree, since a
// model's records start where the previous size ends.
constexpr std::string_view modes[] = {"Performance", "Patch"};
constexpr std::string_view patchGroups[] = {"User", "PCM", "Exp"};
constexpr std::string_view clocks[] = {"Internal", "Ext MIDI"};
constexpr std::string_view jv1080CtrlSrcOptions[] = {"Off", "Hold-1", "Sustain", "Soft", "Hold-2"};
constexpr std::string_view volumes[] = {"Volume", "Vol & Exp"};
constexpr std::string_view aftertouches[] = {"Channel After", "Poly After", "Ch & Poly"};
// The position in the list is the value in the block, so value 0 reads "1", value 15 reads "16"
// and value 16 reads "Off". Reordering an option list changes what existing dumps mean.
constexpr std::string_view ctrlChannels[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                             "10", "11", "12", "13", "14", "15", "16", "Off"};
constexpr std::string_view rhythmEdits[] = {"Panel", "Panel & MIDI"};
constexpr std::string_view previewModes[] = {"Single", "Chord"};

// The controller numbers, then what a pedal can do besides; a controller takes the first 98.
constexpr std::string_view xpPedalAssignOptions[] = {
    "CC 0",   "CC 1",       "CC 2",   "CC 3",     "CC 4",       "CC 5",         "CC 6",      "CC 7",  "CC 8",  "CC 9",  "CC 10", "CC 11",
    "CC 12",  "CC 13",      "CC 14",  "CC 15",    "CC 16",      "CC 17",        "CC 18",     "CC 19", "CC 20", "CC 21", "CC 22", "CC 23",
    "CC 24",  "CC 25",      "CC 26",  "CC 27",    "CC 28",      "CC 29",        "CC 30",     "CC 31", "CC 32", "CC 33", "CC 34", "CC 35",
    "CC 36",  "CC 37",      "CC 38",  "CC 39",    "CC 40",      "CC 41",        "CC 42",     "CC 43", "CC 44", "CC 45", "CC 46", "CC 47",
    "CC 48",  "CC 49",      "CC 50",  "CC 51",    "CC 52",      "CC 53",        "CC 54",     "CC 55", "CC 56", "CC 57", "CC 58", "CC 59",
    "CC 60",  "CC 61",      "CC 62",  "CC 63",    "CC 64",      "CC 65",        "CC 66",     "CC 67", "CC 68", "CC 69", "CC 70", "CC 71",
    "CC 72",  "CC 73",      "CC 74",  "CC 75",    "CC 76",      "CC 77",        "CC 78",     "CC 79", "CC 80", "CC 81", "CC 82", "CC 83",
    "CC 84",  "CC 85",      "CC 86",  "CC 87",    "CC 88",      "CC 89",        "CC 90",     "CC 91", "CC 92", "CC 93", "CC 94", "CC 95",
    "Bender", "Aftertouch", "Pgm Up", "Pgm Down", "Start/Stop", "Punch In/Out", "Tap Tempo",
};
// The size of the array is deduced, so a missing comma would silently join two neighbouring texts
// and move every later option down by one. The count catches that: 96 controller numbers, Bender
// and Aftertouch, then five pedal actions make 103.
static_assert(std::size(xpPedalAssignOptions) == 103);
// The cut falls after "Aftertouch" at index 97, so "Pgm Up" at index 98 is the first entry left
// out. The span is a view into the pedal array, not a copy; inserting an entry among the first 98
// therefore changes both lists and pushes "Aftertouch" out of this one.
constexpr std::span<const std::string_view> jv1080SysCtrlOptions = std::span(xpPedalAssignOptions).first(98);
// What an XP controller is assigned to is chosen from the system controls' list.
constexpr std::span<const std::string_view> xpCtrlAssignOptions = jv1080SysCtrlOptions;

// Runs one entry longer than the control channel list: value 16 is "Rcv Channel" here and "Off" is
// 17, so the two lists cannot share a span.
constexpr std::string_view xpPatchSendChannelOptions[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",           "9",
                                                          "10", "11", "12", "13", "14", "15", "16", "Rcv Channel", "Off"};
constexpr std::string_view keySenses[] = {"Light", "Stanard", "Heavy"};
constexpr std::string_view xpOutModeOptions[] = {"Off", "Int", "MIDI", "Int/MIDI"};
constexpr std::string_view xpPolarityOptions[] = {"Standard", "Reverse"};

// The whole range of a sysex data byte, which carries seven bits.
constexpr SpanRecord globalFull = maxRecord(127);
constexpr SpanRecord onOff = maxRecord(1);
constexpr SpanRecord ctrlSrc = optsRecord(jv1080CtrlSrcOptions);
constexpr SpanRecord sysCtrl = optsRecord(jv1080SysCtrlOptions);
constexpr SpanRecord pedalAssign = optsRecord(xpPedalAssignOptions);
constexpr SpanRecord ctrlAssign = optsRecord(xpCtrlAssignOptions);
constexpr SpanRecord outModeSpan = optsRecord(xpOutModeOptions);
constexpr SpanRecord polaritySpan = optsRecord(xpPolarityOptions);
// Stands in for the velocity and part lists, which are made at run time.
constexpr SpanRecord globalLater = globalFull;

// Patch numbers go up to 254, more than the 127 one data byte can hold, so the value is spread
// over the two bytes at 0x04 and 0x05. That is why the next record starts at 0x06.
constexpr auto patchNumberPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x04));
// A tempo up to 250 needs two bytes as well, 0x60 and 0x61, which puts the next model's first
// record at 0x62.
constexpr auto systemTempoPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x60));

// A second argument to maxRecord shifts what is shown, not what is stored: the patch channel is
// stored as 0 to 15 and shown as 1 to 16. A path can hold a value and also lead to longer paths,
// as {patch, group} and {patch, group, id} do. Names such as sp::clock and sp::select are
// qualified because the C and POSIX headers declare global functions with the same names, which
// would make the bare name ambiguous.
constexpr ParmRecord jv1080Records[] = {
    {.path = {mode}, .b = 0x00, .span = optsRecord(modes)},
    {.path = {perf}, .b = 0x01, .span = globalFull},
    {.path = {patch, group}, .b = 0x02, .span = optsRecord(patchGroups)},
    {.path = {patch, group, id}, .b = 0x03, .span = globalFull},
    {.path = {patch, number}, .b = 0x04, .span = maxRecord(254), .pack = splitRecord(patchNumberPieces)},
    {.path = {tune}, .b = 0x06, .span = maxRecord(126)},
    {.path = {scale, tune}, .b = 0x07, .span = onOff},
    {.path = {fx}, .b = 0x08, .span = onOff},
    {.path = {chorus}, .b = 0x09, .span = onOff},
    {.path = {reverb}, .b = 0x0A, .span = onOff},
    {.path = {patch, remain}, .b = 0x0B, .span = onOff},
    {.path = {sp::clock}, .b = 0x0C, .span = optsRecord(clocks)},
    {.path = {tap}, .b = 0x0D, .span = ctrlSrc},
    {.path = {hold}, .b = 0x0E, .span = ctrlSrc},
    {.path = {peak}, .b = 0x0F, .span = ctrlSrc},
    {.path = {volume}, .b = 0x10, .span = optsRecord(volumes)},
    {.path = {aftertouch}, .b = 0x11, .span = optsRecord(aftertouches)},
    {.path = {ctrl, i(0)}, .b = 0x12, .span = sysCtrl},
    {.path = {ctrl, i(1)}, .b = 0x13, .span = sysCtrl},
    {.path = {rcv, pgmChange}, .b = 0x14, .span = onOff},
    {.path = {rcv, bank, sp::select}, .b = 0x15, .span = onOff},
    {.path = {rcv, ctrl, change}, .b = 0x16, .span = onOff},
    {.path = {rcv, mod}, .b = 0x17, .span = onOff},
    {.path = {rcv, volume}, .b = 0x18, .span = onOff},
    {.path = {rcv, hold}, .b = 0x19, .span = onOff},
    {.path = {rcv, bend}, .b = 0x1A, .span = onOff},
    {.path = {rcv, aftertouch}, .b = 0x1B, .span = onOff},
    {.path = {ctrl, channel}, .b = 0x1C, .span = optsRecord(ctrlChannels)},
    {.path = {patch, channel}, .b = 0x1D, .span = maxRecord(15, 1)},
    {.path = {rhythm, edit}, .b = 0x1E, .span = optsRecord(rhythmEdits)},
    {.path = {preview, mode}, .b = 0x1F, .span = optsRecord(previewModes)},
    {.path = {preview, key, i(0)}, .b = 0x20, .span = globalFull},
    {.path = {preview, velo, i(0)}, .b = 0x21, .span = globalFull},
    {.path = {preview, key, i(1)}, .b = 0x22, .span = globalFull},
    {.path = {preview, velo, i(1)}, .b = 0x23, .span = globalFull},
    {.path = {preview, key, i(2)}, .b = 0x24, .span = globalFull},
    {.path = {preview, velo, i(2)}, .b = 0x25, .span = globalFull},
    {.path = {preview, key, i(3)}, .b = 0x26, .span = globalFull},
    {.path = {preview, velo, i(3)}, .b = 0x27, .span = globalFull},
};
// One record fewer than the 0x28 bytes of the block, because the patch number takes two bytes.
static_assert(std::size(jv1080Records) == 39);

// Starts at 0x28, right after the last JV-1080 byte. Several paths extend older ones: {hold} at
// 0x0E stays a value of its own while {hold, out, mode} and {hold, polarity} are added here. The
// shifted spans reach below zero: transpose stores 0 to 11 for -5 to 6, and octave shift stores 0
// to 6 for -3 to 3.
constexpr ParmRecord xp50Records[] = {
    {.path = {sp::send, pgmChange}, .b = 0x28, .span = onOff},
    {.path = {sp::send, bank, sp::select}, .b = 0x29, .span = onOff},
    {.path = {patch, sp::send, channel}, .b = 0x2A, .span = optsRecord(xpPatchSendChannelOptions)},
    {.path = {transpose}, .b = 0x2B, .span = onOff},
    {.path = {transpose, amt}, .b = 0x2C, .span = maxRecord(11, -5)},
    {.path = {octave, shift}, .b = 0x2D, .span = maxRecord(6, -3)},
    {.path = {key, velo}, .b = 0x2E, .span = globalLater},
    {.path = {key, sens}, .b = 0x2F, .span = optsRecord(keySenses)},
    {.path = {aftertouch, sens}, .b = 0x30, .span = maxRecord(100)},
    {.path = {pedal, i(0), assign}, .b = 0x31, .span = pedalAssign},
    {.path = {pedal, i(0), out, mode}, .b = 0x32, .span = outModeSpan},
    {.path = {pedal, i(0), polarity}, .b = 0x33, .span = polaritySpan},
    {.path = {pedal, i(1), assign}, .b = 0x34, .span = pedalAssign},
    {.path = {pedal, i(1), out, mode}, .b = 0x35, .span = outModeSpan},
    {.path = {pedal, i(1), polarity}, .b = 0x36, .span = polaritySpan},
    {.path = {ctrl, i(0), assign}, .b = 0x37, .span = ctrlAssign},
    {.path = {ctrl, i(0), out, mode}, .b = 0x38, .span = outModeSpan},
    {.path = {ctrl, i(1), assign}, .b = 0x39, .span = ctrlAssign},
    {.path = {ctrl, i(1), out, mode}, .b = 0x3A, .span = outModeSpan},
    {.path = {hold, out, mode}, .b = 0x3B, .span = outModeSpan},
    {.path = {hold, polarity}, .b = 0x3C, .span = polaritySpan},
};
// Repeated seven times, three bytes apart, from 0x3D.
constexpr ParmRecord bankSelect[] = {
    {.path = {on}, .b = 0x3D, .span = onOff},
    {.path = {hi}, .b = 0x3E, .span = globalFull},
    {.path = {lo}, .b = 0x3F, .span = globalFull},
};
// Numbered from 0x52 in this order.
constexpr ParmRecord xp80Records[] = {
    {.path = {pedal, i(2), assign}, .span = pedalAssign},
    {.path = {pedal, i(2), out, mode}, .span = outModeSpan},
    {.path = {pedal, i(2), polarity}, .span = polaritySpan},
    {.path = {pedal, i(3), assign}, .span = pedalAssign},
    {.path = {pedal, i(3), out, mode}, .span = outModeSpan},
    {.path = {pedal, i(3), polarity}, .span = polaritySpan},
    {.path = {arp, style}, .span = maxRecord(32, 1)},
    {.path = {arp, motif}, .span = maxRecord(33, 1)},
    {.path = {arp, pattern}, .span = maxRecord(60, 1)},
    {.path = {arp, accent, rate}, .span = maxRecord(100)},
    {.path = {arp, shuffle, rate}, .span = rngRecord(50, 90)},
    {.path = {arp, key, velo}, .span = globalLater},
    // Only downwards from where it is played.
    {.path = {arp, octave, range}, .span = maxRecord(3, -3)},
    {.path = {arp, part, number}, .span = globalLater},
};
// These records carry no address of their own, so inserting or removing one would move all that
// follow. Fourteen single bytes from 0x52 end at 0x5F, just before the tempo at 0x60.
static_assert(std::size(xp80Records) == 14);
constexpr ParmRecord jv2080Records[] = {
    {.path = {sp::system, tempo}, .b = 0x60, .span = rngRecord(20, 250), .pack = splitRecord(systemTempoPieces)},
};
// Continues the numbered controllers: 0 and 1 come with the XP-50 records, 2 and 3 here. They
// choose from the same 98 assignments.
constexpr ParmRecord jv1010Records[] = {
    {.path = {ctrl, i(2), assign}, .b = 0x62, .span = ctrlAssign},
    {.path = {ctrl, i(2), out, mode}, .b = 0x63, .span = outModeSpan},
    {.path = {ctrl, i(3), assign}, .b = 0x64, .span = ctrlAssign},
    {.path = {ctrl, i(3), out, mode}, .b = 0x65, .span = outModeSpan},
};

// Replaces the placeholder span of each parameter whose path ends in key, velo. That matches both
// {key, velo} and {arp, key, velo}, but not {preview, velo, i(0)}, which ends in an index. The
// list is taken by value, so the caller's list is not changed.
Parms withKeyVelo(Parms list) {
  for (auto& p : list) {
    // The length test has to come first: a path of one element, such as {transpose}, has no
    // element before its last.
    if (p.path.size() >= 2 && p.path[p.path.size() - 2] == key && p.path[p.path.size() - 1] == velo) {
      p.span = ParmSpan::options(xpKeyVeloOptions());
    }
  }
  return list;
}

// The part the arpeggiator plays: "Part 1" ... "Part 16".
Parms withArpPart(Parms list) {
  // Built on the first call and kept, so later calls reuse the same sixteen texts.
  static const OptionMap parts = [] {
    std::vector<std::string> texts;
    for (int n = 0; n < 16; ++n) texts.push_back(jvPartText(n));
    return ParmSpan::makeOptions(texts);
  }();
  for (auto& p : list) {
    // Compares the whole path, so only the arpeggiator's part gets this list. Another record using
    // globalLater would keep the plain 0 to 127 span unless one of these two functions matches it.
    if (p.path == SynthPath{arp, part, number}) p.span = ParmSpan::options(parts);
  }
  return list;
}

// The size counts bytes, not parameters, and must be one past the last address used in parms. A
// model that gains records needs a larger size here as well.
SingleWerkRef globalWerk(const Parms& parms, int size, std::string_view initFile) {
  // No randomize of its own: a randomized global draws every value.
  return std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Global", parms, {.size = VelkorAddress(size), .start = VelkorAddress(0), .initURL = Rsrc::syx(initFile)}));
}

}  // namespace

// "Real" takes position 0 and the numbers follow, so position and velocity agree: position 64
// reads "64". There are 128 entries, one for each value of a data byte.
const OptionMap& xpKeyVeloOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts{"Real"};
    for (int n = 1; n <= 127; ++n) texts.push_back(std::to_string(n));
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// The root of the chain: the longer lists all begin with a copy of this one.
const Parms& jv1080GlobalParms() {
  static const Parms list = parmsFromRecords(jv1080Records);
  return list;
}

const Parms& xp50GlobalParms() {
  // The operators run from left to right, so the JV-1080 parameters come first and the bank
  // selects last. Seven copies, three bytes apart, fill 0x3D to 0x51: the first starts at 0x3D,
  // the second at 0x40 and the seventh at 0x4F.
  static const Parms list = jv1080GlobalParms() << withKeyVelo(parmsFromRecords(xp50Records))
                                                << Parms::prefix({bank, sp::select}, 7, VelkorAddress(3), parmsFromRecords(bankSelect));
  return list;
}

const Parms& xp80GlobalParms() {
  // Works from the inside out: Parms::inc hands out addresses from 0x52 in steps of one, then the
  // two run-time lists are put in. Both look for paths, not addresses, so they touch just the
  // arpeggiator's velocity and part.
  static const Parms list = xp50GlobalParms() << withArpPart(
                                withKeyVelo(Parms::inc(VelkorAddress(0x52), 1, parmsFromRecords(xp80Records))));
  return list;
}

const Parms& jv2080GlobalParms() {
  // Takes in the XP-80's extra pedals and arpeggiator too, since the tempo's address lies after
  // them.
  static const Parms list = xp80GlobalParms() << parmsFromRecords(jv2080Records);
  return list;
}

const Parms& jv1010GlobalParms() {
  static const Parms list = jv2080GlobalParms() << parmsFromRecords(jv1010Records);
  return list;
}

const SingleWerkRef& jv1080GlobalWerk() {
  // 0x28 is one past the last preview velocity at 0x27.
  static const SingleWerkRef werk = globalWerk(jv1080GlobalParms(), 0x28, "jv1080-global");
  return werk;
}

const SingleWerkRef& xp50GlobalWerk() {
  // The last bank select byte is 0x51, hence 0x52.
  static const SingleWerkRef werk = globalWerk(xp50GlobalParms(), 0x52, "xp50-global");
  return werk;
}

const SingleWerkRef& xp80GlobalWerk() {
  static const SingleWerkRef werk = globalWerk(xp80GlobalParms(), 0x60, "xp80-global");
  return werk;
}

const SingleWerkRef& jv2080GlobalWerk() {
  // The last record starts at 0x60 but fills two bytes, so the size is 0x62 and not 0x61.
  static const SingleWerkRef werk = globalWerk(jv2080GlobalParms(), 0x62, "jv2080-global");
  return werk;
}

const SingleWerkRef& jv1010GlobalWerk() {
  // The last controller output mode sits at 0x65.
  static const SingleWerkRef werk = globalWerk(jv1010GlobalParms(), 0x66, "jv1010-global");
  return werk;
}

}  // namespace Velkor::JV1080
