// The JV-1080 performance: a 64-byte common block and sixteen 19-byte parts, and the bank of
// 32. Records only where records can say it; the runtime lists are made once, on first use.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

// The instrument skips part 10 here: stored 10 is part 11.
constexpr std::string_view fxSources[] = {"Perform", "Part 1",  "Part 2",  "Part 3",  "Part 4",  "Part 5",  "Part 6",  "Part 7",
                                          "Part 8",  "Part 9",  "Part 11", "Part 12", "Part 13", "Part 14", "Part 15", "Part 16"};
// A name's position is the value stored, as in the table above, so reordering the names would
// change what existing performances mean.
constexpr std::string_view fxOuts[] = {"Mix", "Output 1", "Output 2"};
// The randomizer stores 0 here together with the ids 1 and 3 to 6, so the first entry covers the
// internal preset groups as well as the user's patches.
constexpr std::string_view perfPatchGroups[] = {"User", "PCM", "Exp"};
constexpr std::string_view partOuts[] = {"Mix", "FX", "Output 1", "Output 2", "Patch"};

constexpr SpanRecord perfFull = maxRecord(127);
constexpr SpanRecord perfOnOff = maxRecord(1);
// Stored 0 to 126, shown 63 lower: 0 reads -63, 63 reads 0 and 126 reads +63.
constexpr SpanRecord ctrlDepth = maxRecord(126, -63);
// Stands in for the spans the voice common already made at run time.
constexpr SpanRecord later = perfFull;

// The tempo runs to 250, more than a 7-bit MIDI data byte can hold, so it takes the two bytes 0x2D
// and 0x2E. This address is fixed here and doesn't follow the tempo's place in commonMiddle.
constexpr auto tempoPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x2D));
// Stored numbers reach 254, so they need two bytes as well, 0x04 and 0x05. The address must agree
// with the one in partHead.
constexpr auto perfPatchNumberPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x04));

// The twelve bytes before 0x0C hold the name. The twelve effect parameters, 0x0E to 0x19, come
// between these records and commonMiddle.
constexpr ParmRecord commonHead[] = {
    {.path = {fx, src}, .b = 0x0C, .span = optsRecord(fxSources)},
    {.path = {fx, type}, .b = 0x0D, .span = later},
};
// Numbered from 0x1A in this order, so the tempo falls on 0x2D.
constexpr ParmRecord commonMiddle[] = {
    {.path = {fx, out, assign}, .span = optsRecord(fxOuts)},
    {.path = {fx, out, level}, .span = perfFull},
    {.path = {fx, chorus}, .span = perfFull},
    {.path = {fx, reverb}, .span = perfFull},
    {.path = {fx, ctrl, src, i(0)}, .span = later},
    {.path = {fx, ctrl, depth, i(0)}, .span = ctrlDepth},
    {.path = {fx, ctrl, src, i(1)}, .span = later},
    {.path = {fx, ctrl, depth, i(1)}, .span = ctrlDepth},
    {.path = {chorus, level}, .span = perfFull},
    {.path = {chorus, rate}, .span = perfFull},
    {.path = {chorus, depth}, .span = perfFull},
    {.path = {chorus, predelay}, .span = perfFull},
    {.path = {chorus, feedback}, .span = perfFull},
    {.path = {chorus, out, assign}, .span = later},
    {.path = {reverb, type}, .span = later},
    {.path = {reverb, level}, .span = perfFull},
    {.path = {reverb, sp::time}, .span = perfFull},
    {.path = {reverb, hfdamp}, .span = later},
    {.path = {reverb, feedback}, .span = perfFull},
    {.path = {tempo}, .span = rngRecord(20, 250), .pack = splitRecord(tempoPieces)},
};
// The twentieth record lands on 0x1A + 19 = 0x2D, where tempoPieces expects the tempo. One record
// more or fewer would part the two. The check sees the count and not the order, so the tempo must
// also stay last.
static_assert(std::size(commonMiddle) == 20);
constexpr ParmRecord keyRange[] = {{.path = {key, range}, .b = 0x2F, .span = perfOnOff}};
// Written for the first part and repeated sixteen times by jv1080PerfCommonParms, which fills 0x30
// to 0x3F, the end of the block.
constexpr ParmRecord voiceReserve[] = {{.path = {voice, reserve}, .b = 0x30, .span = maxRecord(64)}};

constexpr ParmRecord partHead[] = {
    {.path = {midi, rcv}, .b = 0x00, .span = perfOnOff},
    {.path = {channel}, .b = 0x01, .span = maxRecord(15, 1)},
    {.path = {patch, group}, .b = 0x02, .span = optsRecord(perfPatchGroups)},
    {.path = {patch, group, id}, .b = 0x03, .span = perfFull},
    {.path = {patch, number}, .b = 0x04, .span = maxRecord(254, 1), .pack = splitRecord(perfPatchNumberPieces)},
};
// Numbered from 0x06, after the patch number's second byte.
constexpr ParmRecord partTail[] = {
    {.path = {level}, .span = perfFull},
    {.path = {pan}, .span = maxRecord(127, -64)},
    {.path = {coarse}, .span = maxRecord(96, -48)},
    {.path = {fine}, .span = maxRecord(100, -50)},
    {.path = {out, assign}, .span = optsRecord(partOuts)},
    {.path = {out, level}, .span = perfFull},
    {.path = {chorus}, .span = perfFull},
    {.path = {reverb}, .span = perfFull},
    {.path = {rcv, pgmChange}, .span = perfOnOff},
    {.path = {rcv, volume}, .span = perfOnOff},
    {.path = {rcv, hold}, .span = perfOnOff},
    {.path = {key, range, lo}, .span = perfFull},
    {.path = {key, range, hi}, .span = perfFull},
};

/// The option lists the voice common already made, by path.
std::optional<ParmSpan> sharedSpan(const SynthPath& path) {
  if (path == SynthPath{fx, type}) return ParmSpan::options(jv1080EfxTypeOptions());
  // Matches [fx, ctrl, src, i(0)] and its twin for i(1). The length is tested first, so that
  // path[1] and path[2] exist when they are read.
  if (path.size() == 4 && path[1] == ctrl && path[2] == src) return ParmSpan::options(jv1080EfxCtrlSrcOptions());
  if (path == SynthPath{chorus, out, assign}) return ParmSpan::options(jv1080ChorusOutOptions());
  if (path == SynthPath{reverb, type}) return ParmSpan::options(jv1080ReverbTypeOptions());
  if (path == SynthPath{reverb, hfdamp}) return ParmSpan::options(jv1080ReverbHFDampOptions());
  // No match leaves a record with its own span. A new record marked `later` needs a line above, or
  // it stays a plain 0 to 127.
  return std::nullopt;
}

constexpr VelkorAddress perfStart(0x01000000);
constexpr VelkorAddress perfBankStart(0x10000000);
constexpr int perfBankSlots = 32;

}  // namespace

const OptionMap& jv1080FxSourceOptions() {
  // The views are copied into strings because makeOptions is given a vector of std::string.
  static const OptionMap map = ParmSpan::makeOptions(std::vector<std::string>(std::begin(fxSources), std::end(fxSources)));
  return map;
}

const Parms& jv1080PerfCommonParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(commonHead);
    // One nameless record becomes [fx, param, i(0)] to [fx, param, i(11)], a byte apart from 0x0E
    // to 0x19. The span is a plain 0 to 127 because the effect type decides what a knob means.
    out = std::move(out) << Parms::prefix({fx, param}, 12, VelkorAddress(1),
                                          Parms{Parm::make(std::nullopt, SynthPath(), 0x0E, std::nullopt, std::nullopt, {},
                                                           std::nullopt, ParmSpan::max(127))});
    out = std::move(out) << Parms::inc(VelkorAddress(0x1A), 1, parmsFromRecords(commonMiddle));
    out = std::move(out) << parmsFromRecords(keyRange);
    out = std::move(out) << Parms::prefix({part}, 16, VelkorAddress(1), parmsFromRecords(voiceReserve));
    // Runs after all the records are joined, so that none marked `later` is missed.
    for (auto& p : out) {
      if (auto shared = sharedSpan(p.path)) p.span = std::move(*shared);
    }
    return out;
  }();
  return list;
}

const Parms& jv1080PerfPartParms() {
  // The thirteen tail records take 0x06 to 0x12, which makes the part 0x13 bytes long, the size
  // given to both part werks below.
  static const Parms list = parmsFromRecords(partHead) << Parms::inc(VelkorAddress(0x06), 1, parmsFromRecords(partTail));
  return list;
}

std::function<SynthPathInts()> jv1080PerfCommonRandomize(const Parms& parms) {
  // A performance common block holds only some of the voice common's paths; the rest would
  // be values of parameters the block does not have.
  std::vector<SynthPath> reserves;
  for (int n = 0; n < 16; ++n) {
    // Reserves are looked up in the given list, so a block that lacks some of them gets no values
    // for them.
    const SynthPath path{part, i(n), voice, reserve};
    if (parms.parms().count(path)) reserves.push_back(path);
  }
  // The paths are captured by value, so the returned function doesn't depend on how long `parms`
  // lives.
  return [paths = parms.parms(), reserves] {
    SynthPathInts out;
    for (const auto& [path, value] : jv1080CommonRandomize()) {
      // A path that the voice common doesn't draw gets no value here either; apart from the
      // reserves, the result holds what both blocks share.
      if (paths.count(path)) out.set(path, value);
    }
    // Each part's reserve drawn on its own would add up to far more than the instrument's 64
    // voices: they are dealt out among the parts instead.
    const auto dealt = randomDeal(64, static_cast<int>(reserves.size()));
    for (std::size_t k = 0; k < reserves.size(); ++k) out.set(reserves[k], dealt[k]);
    return out;
  };
}

SynthPathInts jv1080PerfPartRandomize() {
  // Ids 1-6 without 2, which no internal group has: 2 falls back to 1, the user patches.
  const int drawn = static_cast<int>(randomUniform(6)) + 1;
  // A low key above the high key leaves the part no key to play.
  const auto [low, high] = randomRange(0, 127);
  // Since 2 falls back to 1, the user group comes up for two of the six draws and the other groups
  // for one each. The number stays within the 128 names of a preset list, although the parameter
  // itself reaches 254.
  return SynthPathInts{
      {{patch, group}, 0},
      {{patch, group, id}, drawn == 2 ? 1 : drawn},
      {{patch, number}, static_cast<int>(randomUniform(128))},
      {{key, range, sp::lo}, low},
      {{key, range, sp::hi}, high},
  };
}

SynthPathInts jv1080PerfRhythmPartRandomize() {
  // Group and key range are drawn as for the other parts; the number alone is replaced, so the two
  // functions stay in step.
  SynthPathInts out = jv1080PerfPartRandomize();
  // Each group holds two rhythm sets, the user's too: a number beyond them plays nothing the
  // part's page can name.
  out.set({patch, number}, static_cast<int>(randomUniform(2)));
  return out;
}

const SingleWerkRef& jv1080PerfCommonWerk() {
  static const SingleWerkRef werk = [] {
    const auto& parms = jv1080PerfCommonParms();
    // The size 0x40 ends just after the sixteenth voice reserve at 0x3F.
    return std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
        "Perf Common", parms,
        {.size = VelkorAddress(0x40), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}), .randomize = jv1080PerfCommonRandomize(parms)}));
  }();
  return werk;
}

const SingleWerkRef& jv1080PerfPartWerk() {
  // The start 0x1000 is the address jv1080PerfPartEntry gives part 0; the other parts get theirs
  // from the map.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Perf Part", jv1080PerfPartParms(),
      {.size = VelkorAddress(0x13), .start = VelkorAddress(0x1000), .randomize = &jv1080PerfPartRandomize}));
  return werk;
}

const SingleWerkRef& jv1080PerfRhythmPartWerk() {
  // Same name, parameters and size as the werk above, so the two lay out their bytes alike and
  // differ in the randomizer.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Perf Part", jv1080PerfPartParms(),
      {.size = VelkorAddress(0x13), .start = VelkorAddress(0x1000), .randomize = &jv1080PerfRhythmPartRandomize}));
  return werk;
}

VelkorAddressMapEntry<VelkorSinglePatchTrussWerk> jv1080PerfPartEntry(int n, const VelkorSinglePatchTrussWerk& werk) {
  // The index goes into the upper address byte: part 0 lies at 0x10 0x00 and part 15 at 0x1F 0x00.
  // The cast is needed because braces refuse to narrow an int to a byte.
  return {{part, i(n)}, VelkorAddress(Bytes{static_cast<std::uint8_t>(0x10 + n), 0x00}), werk};
}

const MultiWerkRef& jv1080PerfWerk() {
  static const MultiWerkRef werk = [] {
    std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{{{common}, VelkorAddress(0), *jv1080PerfCommonWerk()}};
    for (int n = 0; n < 16; ++n) {
      // The one part at jv1080PerfRhythmPart gets the rhythm werk, so that randomizing a
      // performance picks one of two rhythm sets there.
      map.push_back(jv1080PerfPartEntry(n, n == jv1080PerfRhythmPart ? *jv1080PerfRhythmPartWerk() : *jv1080PerfPartWerk()));
    }
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        jvFamilySysexWerk().multiPatchWerk("Perf", std::move(map), {.start = perfStart, .initURL = Rsrc::syx("jv1080-perf")}));
  }();
  return werk;
}

const MultiBankWerkRef& jv1080PerfBankWerk() {
  // Built on the single performance's werk, so a change to its map reaches the bank as well; the
  // start address and the initial data are the bank's own.
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(jvFamilySysexWerk().multiBankWerk(
      *jv1080PerfWerk(), perfBankSlots, {.start = perfBankStart, .initURL = Rsrc::syx("jv1080-perf-bank")}));
  return werk;
}

}  // namespace Velkor::JV1080
