// What the chorus and reverb slots mean under each type. Records only; the maps are made from
// them once, on first use.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "Velkor/XV/XV.h"
#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVFXRecords.h"

namespace Velkor::XV {
namespace {

// Gives the label and value span of each numbered slot in a chorus or reverb block, according to
// the effect's type. Constant record tables feed build, which turns each into a map keyed by slot.
// Two functions keep those maps in static vectors whose index is the type, and the lookups that
// take a type go through at. In the ranges written out here a raw value carries an offset of
// 32768, so 32768 stands for 0 and 32895 for 127.
constexpr int zero = 32768;
constexpr int top127 = zero + 127;

constexpr FXSlotRecord chorus1[] = {
    shared(0, "Rate", &FX::rateSpan),
    rng(1, "Depth", zero, top127, -zero),
    shared(2, "PreDly", &FX::preDelaySpan),
    rng(3, "Feedback", zero, top127, -zero),
    shared(4, "Filter", &FX::filterTypeSpan),
    shared(5, "Cutoff", &FX::eqFreqSpan),
    shared(6, "Phase", &FX::phaseSpan),
};
constexpr FXSlotRecord chorus2[] = {
    shared(0, "Delay L", &FX::delay1000Span),
    shared(1, "Delay R", &FX::delay1000Span),
    shared(2, "Delay C", &FX::delay1000Span),
    shared(3, "Feedback", &FX::feedbackSpan),
    shared(4, "HF Damp", &FX::dampFreqSpan),
    rng(5, "L Level", zero, top127, -zero),
    rng(6, "R Level", zero, top127, -zero),
    rng(7, "C Level", zero, top127, -zero),
};
constexpr FXSlotRecord chorus3[] = {
    rng(0, "Level", zero, top127, -zero),     rng(1, "Feedback", zero, top127, -zero),
    rng(2, "Pre-LPF", zero, top127, -zero),   rng(3, "Delay", zero, top127, -zero),
    rng(4, "Rate", zero, top127, -zero),      rng(5, "Depth", zero, top127, -zero),
    rng(6, "Reverb Send", zero, top127, -zero),
};

constexpr std::string_view reverbKinds[] = {"Room 1", "Room 2", "Stage 1", "Stage 2", "Hall 1", "Hall 2", "Delay", "Pan-Delay"};
constexpr std::string_view highCuts[] = {"160",  "200",  "250",  "320",  "400",  "500",  "640",
                                         "800",  "1000", "1250", "1600", "2000", "2500", "3200",
                                         "4000", "5000", "6400", "8000", "10000", "12500", "Bypass"};
constexpr std::string_view lfDamps[] = {"50",  "64",  "80",   "100",  "125",  "160",  "200",
                                        "250", "320", "400",  "500",  "640",  "800",  "1000",
                                        "1250", "1600", "2000", "2500", "3200", "4000", "Bypass"};
constexpr std::string_view hfDamps[] = {"4000", "5000", "6400", "8000", "10000", "12500", "Bypass"};
// A comma lost between two names would join the literals into one and move each later name down a
// place without an error; the count catches that. Bypass is the last place in both lists, index
// 20.
static_assert(std::size(highCuts) == 21 && std::size(lfDamps) == 21);

constexpr FXSlotRecord reverb1[] = {
    opts(0, "Type", reverbKinds),
    rng(1, "Time", zero, top127, -zero),
    shared(2, "HF Damp", &FX::dampFreqSpan),
    rng(3, "Feedback", zero, top127, -zero),
};
// The last number of a range is added to the raw value for display. Size runs from 32768 to 32775
// and adds 1 - 32768, so it shows 1 to 8; the damp gains run from 32768 to 32804 and add -32768 -
// 36, so they show -36 to 0.
constexpr FXSlotRecord reverbSRV[] = {
    shared(0, "Pre Delay", &FX::preDelaySpan),
    rng(1, "Time", zero, top127, -zero),
    rng(2, "Size", zero, zero + 7, 1 - zero),
    opts(3, "High Cut", highCuts),
    rng(4, "Density", zero, top127, -zero),
    rng(5, "Diffusion", zero, top127, -zero),
    opts(6, "LF Damp", lfDamps),
    rng(7, "LF Damp Gain", zero, zero + 36, -zero - 36),
    opts(8, "HF Damp", hfDamps),
    rng(9, "HF Damp Gain", zero, zero + 36, -zero - 36),
};
constexpr FXSlotRecord reverb5[] = {
    rng(0, "Level", zero, top127, -zero),     rng(1, "Character", zero, zero + 7, -zero),
    rng(2, "Pre-LPF", zero, zero + 7, -zero), rng(3, "Time", zero, top127, -zero),
    rng(4, "Dly Feedback", zero, top127, -zero),
};

FXParams build(std::span<const FXSlotRecord> records) {
  FXParams out;
  // Hinting at the end suits records listed in rising slot order, as the tables above are. The
  // spans are asked for here, at run time, which lets the records themselves stay constexpr.
  for (const auto& r : records) out.emplace_hint(out.end(), r.slot, FXParam{std::string(r.label), r.span()});
  return out;
}

const FXParams& none() {
  static const FXParams map;
  return map;
}

// A type outside the table gives the empty map and not an error: the chorus table has four places,
// so type 4 yields none(). The result is a reference, which stays good because the tables and the
// empty map are statics.
const FXParams& at(const std::vector<FXParams>& table, int type) {
  if (type < 0 || static_cast<std::size_t>(type) >= table.size()) return none();
  return table[static_cast<std::size_t>(type)];
}

}  // namespace

const std::vector<FXParams>& xvChorusTypeParams() {
  static const std::vector<FXParams> table{none(), build(chorus1), build(chorus2), build(chorus3)};
  return table;
}

const std::vector<FXParams>& xvReverbTypeParams() {
  static const std::vector<FXParams> table = [] {
    // The three SRV types share one map.
    const FXParams srv = build(reverbSRV);
    // The index is the type: 0 has no slots, 1 is reverb1, 2 to 4 are copies of the one SRV map,
    // and 5 is reverb5. A change to reverbSRV therefore reaches three types.
    return std::vector<FXParams>{none(), build(reverb1), srv, srv, srv, build(reverb5)};
  }();
  return table;
}

const FXParams& xvChorusTypeParams(int type) { return at(xvChorusTypeParams(), type); }

const FXParams& xvReverbTypeParams(int type) { return at(xvReverbTypeParams(), type); }

}  // namespace Velkor::XV
