// The XP family's performance, whose blocks append to the JV-1080's, and the JV-2080
// performance, which appends to those in turn. Every address stays where the JV-1080 has it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr std::string_view keyModes[] = {"Layer", "Single"};
constexpr std::string_view xpClockSrcs[] = {"Perform", "Seq"};
// Replaces the XP clock source at the same byte: the JV-2080 follows the system tempo instead
// of a sequencer.
constexpr std::string_view perfClockSrcs[] = {"Perform", "System"};
constexpr std::string_view outSelects[] = {"A", "B", "C"};
// Counts the labels from 0: "Patch" for 0, then "Group 1" to "Group 7".
constexpr int sendBankGroups = 8;
// One past 127, the largest value a 7-bit MIDI data byte can hold. That is why the send volume is
// packed over two bytes.
constexpr int sendVolumeOff = 128;

// Two pieces from 0x17 on take up bytes 0x17 and 0x18. The part block therefore ends at 0x18, and
// 0x19 is the first byte free for the JV-2080.
constexpr auto sendVolumePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x17));

// These two bytes follow the JV-1080's 64-byte common block (0x00 to 0x3F) directly and bring the
// size to 0x42.
constexpr ParmRecord xpCommonAdded[] = {
    {.path = {key, mode}, .b = 0x40, .span = optsRecord(keyModes)},
    {.path = {sp::clock, src}, .b = 0x41, .span = optsRecord(xpClockSrcs)},
};
// Bytes 0x16 and 0x17 are missing here because their option texts are built at run time;
// xpPerfPartParms() adds them.
constexpr ParmRecord xpPartAdded[] = {
    {.path = {octave, shift}, .b = 0x13, .span = maxRecord(6, -3)},
    {.path = {local}, .b = 0x14, .span = maxRecord(1)},
    {.path = {sp::send}, .b = 0x15, .span = maxRecord(1)},
};
// The two effect sources carry no span here, since their options come from a function and not from
// a constant array. jv2080PerfCommonParms() fills them in.
constexpr ParmRecord jv2080CommonAdded[] = {
    {.path = {sp::clock, src}, .b = 0x41, .span = optsRecord(perfClockSrcs)},
    {.path = {fx, i(1), src}, .b = 0x42},
    {.path = {fx, i(2), src}, .b = 0x43},
};
constexpr ParmRecord jv2080PartAdded[] = {{.path = {out, sp::select}, .b = 0x19, .span = optsRecord(outSelects)}};

// Calls label for 0 up to count - 1 and keys each text by its value. The count is exclusive, so a
// list that must contain its highest value needs that value plus one.
OptionMap labelled(int count, std::string (*label)(int)) {
  OptionMap out;
  for (int n = 0; n < count; ++n) out.emplace(n, label(n));
  return out;
}

constexpr VelkorAddress perfStart(0x01000000);
constexpr VelkorAddress perfBankStart(0x10000000);

}  // namespace

std::string xpSendBankGroupLabel(int n) { return n == 0 ? "Patch" : "Group " + std::to_string(n); }

// 127 gives "127" and 128 gives "Off"; 0 stays "0" and is a volume, not the off state.
std::string xpSendVolumeLabel(int n) { return n == sendVolumeOff ? "Off" : std::to_string(n); }

// The JV-1080 list stands on the left and the additions on the right, so the inherited parameters
// come first. A change to the JV-1080 list reaches both the XP and the JV-2080 through here.
const Parms& xpPerfCommonParms() {
  static const Parms list = jv1080PerfCommonParms() << parmsFromRecords(xpCommonAdded);
  return list;
}

const Parms& xpPerfPartParms() {
  static const Parms list = [] {
    Parms out = jv1080PerfPartParms() << parmsFromRecords(xpPartAdded);
    // Options made by labelled() need a run-time map, so this parameter is built with Parm::make()
    // and not from a constexpr record.
    out.push_back(Parm::make(std::nullopt, {sp::send, bank, sp::select, group}, 0x16, std::nullopt, std::nullopt, {}, std::nullopt,
                             ParmSpan::options(labelled(sendBankGroups, &xpSendBankGroupLabel))));
    // The address names the first of the two bytes, and the pack made from sendVolumePieces joins
    // both into one value. The + 1 brings in 128: without it the list would stop at 127 and "Off"
    // would have no entry.
    out.push_back(Parm::make(std::nullopt, {sp::send, volume}, 0x17, std::nullopt, std::nullopt, {},
                             splitRecord(sendVolumePieces).packIso(),
                             ParmSpan::options(labelled(sendVolumeOff + 1, &xpSendVolumeLabel))));
    return out;
  }();
  return list;
}

// Size 0x42 covers bytes 0x00 to 0x41, so the clock source at 0x41 is the last one inside. A
// parameter added past it needs a larger size as well. The randomizer is given the XP list, not
// the JV-1080's.
const SingleWerkRef& xpPerfCommonWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Perf Common", xpPerfCommonParms(),
      {.size = VelkorAddress(0x42), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}),
       .randomize = jv1080PerfCommonRandomize(xpPerfCommonParms())}));
  return werk;
}

// Same parameters, size and start as xpPerfPartWerk(); only the randomizer differs, so a change of
// layout has to be made in both.
const SingleWerkRef& xpPerfRhythmPartWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Perf Part", xpPerfPartParms(),
      {.size = VelkorAddress(0x19), .start = VelkorAddress(0x1000), .randomize = &jv1080PerfRhythmPartRandomize}));
  return werk;
}

const SingleWerkRef& xpPerfPartWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Perf Part", xpPerfPartParms(), {.size = VelkorAddress(0x19), .start = VelkorAddress(0x1000), .randomize = &jv1080PerfPartRandomize}));
  return werk;
}

const MultiWerkRef& xpPerfWerk() {
  static const MultiWerkRef werk = [] {
    std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{{{common}, VelkorAddress(0), *xpPerfCommonWerk()}};
    // jv1080PerfPartEntry() gives part n its place, as on the JV-1080. Only the part numbered
    // jv1080PerfRhythmPart gets the rhythm werk, and the other 15 share one werk.
    for (int n = 0; n < 16; ++n) {
      map.push_back(jv1080PerfPartEntry(n, n == jv1080PerfRhythmPart ? *xpPerfRhythmPartWerk() : *xpPerfPartWerk()));
    }
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        jvFamilySysexWerk().multiPatchWerk("Perf", std::move(map), {.start = perfStart, .initURL = Rsrc::syx("xp80-perf")}));
  }();
  return werk;
}

// Not the JV-1080's bank file: its 75- and 30-byte messages fit no 66- or 25-byte block, so
// every performance of that bank would read as zeros.
const MultiBankWerkRef& xpPerfBankWerk() {
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(
      jvFamilySysexWerk().multiBankWerk(*xpPerfWerk(), 32, {.start = perfBankStart, .initURL = Rsrc::syx("xp80-perf-bank")}));
  return werk;
}

const Parms& jv2080PerfCommonParms() {
  static const Parms list = [] {
    Parms added = parmsFromRecords(jv2080CommonAdded);
    // Gives the effect source options to every added parameter except the clock source, which
    // keeps the options from its record. A new record with a span of its own must be excluded here
    // too, or the loop overwrites that span.
    for (auto& p : added) {
      if (p.path != SynthPath{sp::clock, src}) p.span = ParmSpan::options(jv1080FxSourceOptions());
    }
    // The additions stand on the right so that their clock source at 0x41 takes the place of the
    // XP one in the left list.
    return xpPerfCommonParms() << added;
  }();
  return list;
}

const Parms& jv2080PerfPartParms() {
  static const Parms list = xpPerfPartParms() << parmsFromRecords(jv2080PartAdded);
  return list;
}

const SingleWerkRef& jv2080PerfCommonWerk() {
  static const SingleWerkRef werk = [] {
    const auto& parms = jv2080PerfCommonParms();
    // Two bytes more than the XP block: 0x44 covers 0x00 to 0x43 and so takes in both effect
    // sources.
    return std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
        "Perf Common", parms,
        {.size = VelkorAddress(0x44), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}), .randomize = jv1080PerfCommonRandomize(parms)}));
  }();
  return werk;
}

// Size 0x1A is the XP's 0x19 plus the output select at 0x19. Apart from the randomizer, this werk
// and jv2080PerfPartWerk() must stay alike.
const SingleWerkRef& jv2080PerfRhythmPartWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Perf Part", jv2080PerfPartParms(),
      {.size = VelkorAddress(0x1A), .start = VelkorAddress(0x1000), .randomize = &jv1080PerfRhythmPartRandomize}));
  return werk;
}

const SingleWerkRef& jv2080PerfPartWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Perf Part", jv2080PerfPartParms(), {.size = VelkorAddress(0x1A), .start = VelkorAddress(0x1000), .randomize = &jv1080PerfPartRandomize}));
  return werk;
}

const MultiWerkRef& jv2080PerfWerk() {
  static const MultiWerkRef werk = [] {
    std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{{{common}, VelkorAddress(0), *jv2080PerfCommonWerk()}};
    for (int n = 0; n < 16; ++n) {
      // The entries come from the same function as the XP's, so the parts keep their addresses
      // although each block is one byte longer.
      map.push_back(jv1080PerfPartEntry(n, n == jv1080PerfRhythmPart ? *jv2080PerfRhythmPartWerk() : *jv2080PerfPartWerk()));
    }
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        jvFamilySysexWerk().multiPatchWerk("Perf", std::move(map), {.start = perfStart, .initURL = Rsrc::syx("jv2080-perf")}));
  }();
  return werk;
}

// Not the JV-1080's bank file: its shorter blocks' messages fit no block here, so every
// performance of that bank would read as zeros.
const MultiBankWerkRef& jv2080PerfBankWerk() {
  // The initial file has to hold blocks of 0x44 and 0x1A bytes, so a change to either size calls
  // for a new file as well.
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(
      jvFamilySysexWerk().multiBankWerk(*jv2080PerfWerk(), 32, {.start = perfBankStart, .initURL = Rsrc::syx("jv2080-perf-bank")}));
  return werk;
}

}  // namespace Velkor::JV1080
