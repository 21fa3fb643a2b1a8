// The XV multi-effect model: the record, the table built from the three type sources, and the
// displays the types share. Long lists are built once here and every slot copies the span,
// which holds the list behind a shared pointer.

#include "Velkor/XV/XVFX.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "Velkor/XV/XVFXRecords.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::XV {

using zv::IntRange;
using zv::ParmSpan;

namespace {

// Stored slot values are unsigned and centred here: 32768 is the zero that the spans below count
// from, so a stored 32771 means position 3 in a list or 3 steps above the start of a curve.
constexpr int fxZero = 32768;

using TextIso = zv::Iso<float, std::string>;
using Check = zv::Miso::SwitcherCheck<std::string>;

std::vector<std::string> texts(std::initializer_list<std::string_view> list) { return {list.begin(), list.end()}; }

/// Decimal texts of first, first + step … last.
void appendRun(std::vector<std::string>& out, int first, int last, int step) {
  // The last value is included only if the steps land on it exactly, and step must be positive or
  // the loop would not end. 320 to 1010 by 30 gives 24 texts, ending on 1010.
  for (int v = first; v <= last; v += step) out.push_back(std::to_string(v));
}

/// A delay in whole milliseconds 0…`maxMs`, then every note value.
ParmSpan msThenNotes(int maxMs) {
  std::vector<std::string> list;
  // There is one more text than maxMs because 0 ms counts too.
  list.reserve(static_cast<std::size_t>(maxMs) + 1 + FX::noteValues().size());
  appendRun(list, 0, maxMs, 1);
  // Where the notes begin depends on maxMs. For 1000 ms, stored 33768 shows 1000, 33769 shows the
  // first note and 33790 the last of the 22.
  list.insert(list.end(), FX::noteValues().begin(), FX::noteValues().end());
  return FX::optionsSpan(list);
}

/// The note check comes first: its texts ("16th", "1/4") would otherwise be read as the
/// numbers they start with. The two ranges do not overlap, so what a value shows is the same.
ParmSpan rateOrNote(Check numbers, Check notes, IntRange range) {
  // Both checks work on numbers already reduced by fxZero, so their ranges are written from 0 or 1
  // upward. The lambdas below capture the switcher by value, since the span they go into outlives
  // this call.
  const TextIso checks = zv::Miso::switcher({std::move(notes), std::move(numbers)});
  // Text that no check takes stays the out-of-range number rather than moving with the offset.
  return ParmSpan::iso(TextIso{[checks](const float& v) { return checks.forward(v - fxZero); },
                               [checks](const std::string& text) {
                                 const float x = checks.backward(text);
                                 return x == zv::outOfRange<float>() ? x : x + fxZero;
                               }},
                       range);
}

}  // namespace

// ---- The record and the table ----

FX::FX(std::string name, std::map<int, FXParam> params, std::vector<int> dests)
    : name(std::move(name)), params(std::move(params)), dests(std::move(dests)) {
  // The constructor's arguments share their names with the members and have been moved from by
  // now, so the body has to read through this->.
  destOptions.emplace(0, "Off");
  for (std::size_t k = 0; k < this->dests.size(); ++k) {
    const auto it = this->params.find(this->dests[k]);
    // The menu number is the position in dests plus one, not the slot number: dests of {3, 0} puts
    // slot 3's label at 1 and slot 0's at 2. A destination without a parameter still takes an
    // entry, so the numbers after it do not shift.
    destOptions.emplace(static_cast<int>(k) + 1, it == this->params.end() ? "?" : it->second.label);
  }
}

// The first source that is set wins: a shared span, then the record's own texts, then the plain
// range. With either of the first two present, lo, hi and dispOff have no effect.
ParmSpan FXSlotRecord::span() const {
  if (shared) return shared();
  if (!texts.empty()) return FX::optionsSpan(std::vector<std::string>(texts.begin(), texts.end()));
  return ParmSpan::rng(IntRange{lo, hi}, dispOff);
}

const std::vector<FX>& FX::all() {
  // Built on the first call and constant afterwards, so references and pointers into the table
  // stay valid while the program runs.
  static const std::vector<FX> table = [] {
    std::vector<FX> out;
    out.reserve(91);
    // A type's position in the table is its stored value, so the order of the sources and of the
    // entries within them must not change.
    for (const auto source : {fxTypes0(), fxTypes30(), fxTypes71()}) {
      for (const auto& t : source) {
        // A negative from marks a type with slots of its own. Otherwise the type keeps its own
        // name and copies the parameters and destinations of the type at that index; the
        // constructor derives its menu again from the copies.
        if (t.from >= 0) {
          // Borrowing types always name an earlier one, which is therefore built.
          const FX& src = out.at(static_cast<std::size_t>(t.from));
          out.emplace_back(std::string(t.name), src.params, src.dests);
          continue;
        }
        std::map<int, FXParam> params;
        // The hint makes each insertion cheap when slots come in ascending order; any other order
        // still gives a correct map. If a slot number came twice, the first record would stay.
        for (const auto& s : t.slots) params.emplace_hint(params.end(), s.slot, FXParam{std::string(s.label), s.span()});
        out.emplace_back(std::string(t.name), std::move(params), std::vector<int>(t.dests.begin(), t.dests.end()));
      }
    }
    return out;
  }();
  return table;
}

const FX* FX::lookup(int typeValue) {
  const auto& table = all();
  // With 91 types, 0 to 90 give an entry, while -1 and 91 give nullptr, so callers must test the
  // result.
  if (typeValue < 0 || static_cast<std::size_t>(typeValue) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(typeValue)];
}

// Unlike lookup, an index outside the table throws here, because at() checks it.
std::string FX::numberedName(int i) { return std::to_string(i) + ": " + all().at(static_cast<std::size_t>(i)).name; }

// ---- Lists ----

const std::vector<std::string>& FX::noteValues() {
  // Spans store positions in this list, and some pick entries by number: tapDelaySpan and
  // stepRateSpan both use 6 ("16th") to 15 ("1/2"). Inserting or reordering texts would change
  // what stored values mean.
  static const std::vector<std::string> list =
      texts({"64th trp", "64th", "32nd trp", "32nd", "16th trp", "Dot 32nd", "16th", "8th trp", "Dot 16th", "8th",
             "1/4 trp", "Dot 8th", "1/4", "1/2 trp", "Dot 1/4", "1/2", "Whole trp", "Dot 1/2", "Whole", "Double trp",
             "Dot whole", "Double"});
  return list;
}

const std::vector<std::string>& FX::eqFreqs() {
  static const std::vector<std::string> list = texts({"200", "250", "315", "400", "500", "630", "800", "1000", "1250",
                                                      "1600", "2000", "2500", "3150", "4000", "5000", "6300", "8000"});
  return list;
}

const std::vector<std::string>& FX::jdManualFreqs() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    // The four runs give 26, 24, 36 and 14 texts, 100 in all, with the step widening as the
    // frequency rises.
    appendRun(out, 50, 300, 10);
    appendRun(out, 320, 1010, 30);
    appendRun(out, 1100, 8100, 200);
    appendRun(out, 8500, 15000, 500);
    return out;
  }();
  return list;
}

// ---- Builders ----

ParmSpan FX::optionsSpan(const std::vector<std::string>& list) {
  // The first text sits on fxZero itself, hence the minus one: five texts cover 32768 to 32772.
  return optionsSpan(list, fxZero - 1 + static_cast<int>(list.size()));
}

ParmSpan FX::optionsSpan(const std::function<std::vector<std::string>()>& list) { return optionsSpan(list()); }

ParmSpan FX::optionsSpan(int count, const std::function<std::string(int)>& text) {
  std::vector<std::string> list;
  list.reserve(static_cast<std::size_t>(count));
  // The callback is called for 0 to count - 1 right away and is not kept, so it may refer to
  // locals of the caller. count must not be negative.
  for (int i = 0; i < count; ++i) list.push_back(text(i));
  return optionsSpan(list);
}

ParmSpan FX::optionsSpan(const std::vector<std::string>& list, int max) {
  // max is a stored value, not a count or a position.
  return ParmSpan::iso(TextIso::options(list, fxZero), IntRange{fxZero, max});
}

// dispOff is added to the whole stored value, so it has to cancel fxZero as well. For gainSpan,
// 32768 - 32783 shows -15 and 32798 - 32783 shows 15.
ParmSpan FX::rngSpan(int max, int dispOff) { return ParmSpan::rng(IntRange{fxZero, max}, dispOff); }

ParmSpan FX::piecewiseSpan(const std::vector<std::pair<float, float>>& breaks, int max) {
  // Breaks are pairs of position and shown value, with positions counted from 0, while max is a
  // stored value. The subtraction must come first to bring the two together. In rateSpan, stored
  // 32867 is position 99 and shows 5.
  return ParmSpan::iso(zv::Miso::a(-fxZero) >> zv::Miso::piecewise(breaks) >> zv::Miso::round(2), IntRange{fxZero, max});
}

ParmSpan FX::rateNoteSpan(float step) {
  // Positions 1 to 200 are numbers and 201 to 222 notes; 0 is not used. With a step of 0.05,
  // stored 32769 shows 0.05, 32968 shows 10 and 32969 the first note.
  const int top = 200 + static_cast<int>(noteValues().size());
  return rateOrNote(Check::range({1, 200}, zv::Miso::m(step) >> zv::Miso::round(2) >> zv::Miso::str("%g")),
                    Check::range({201, static_cast<float>(top)}, TextIso::options(noteValues(), 201)),
                    IntRange{fxZero + 1, fxZero + top});
}

// ---- Shared spans ----

#define XV_SHARED_SPAN(name, ...)          \
  const ParmSpan& FX::name() {             \
    static const ParmSpan s = __VA_ARGS__; \
    return s;                              \
  }

// The macro takes its expression as variadic arguments because commas inside braces would
// otherwise split it.
XV_SHARED_SPAN(gainSpan, rngSpan(32798, -32783))
XV_SHARED_SPAN(eqFreqSpan, optionsSpan(eqFreqs()))
XV_SHARED_SPAN(dampFreqSpan, [] {
  auto list = eqFreqs();
  // Added at the end of a copy, so the 17 frequencies keep the positions they have in eqFreqSpan
  // and "Bypass" is stored as 32785.
  list.push_back("Bypass");
  return optionsSpan(list);
}())
XV_SHARED_SPAN(eqQSpan, optionsSpan(texts({"0.5", "1.0", "2.0", "4.0", "9.0"})))
XV_SHARED_SPAN(panSpan, rngSpan(32895, -32832))
XV_SHARED_SPAN(rateSpan, piecewiseSpan({{0, 0.05f}, {99, 5}, {119, 7}, {125, 10}}, 32893))
XV_SHARED_SPAN(filterTypeSpan, optionsSpan(texts({"Off", "LPF", "HPF"})))
XV_SHARED_SPAN(coarseSpan, rngSpan(32804, -32792))
XV_SHARED_SPAN(fineSpan, optionsSpan(101, [](int n) { return std::to_string(2 * n - 100); }))
XV_SHARED_SPAN(feedbackSpan, optionsSpan(99, [](int n) { return std::to_string(2 * n - 98); }))
XV_SHARED_SPAN(balanceSpan, optionsSpan(101, [](int n) {
                 // The two shares add up to 100: 0 shows D100:0W, 50 shows D50:50W and 100 shows
                 // D0:100W.
                 return "D" + std::to_string(100 - n) + ":" + std::to_string(n) + "W";
               }))
XV_SHARED_SPAN(phaseSpan, optionsSpan(91, [](int n) { return std::to_string(2 * n); }))
XV_SHARED_SPAN(delay500Span, piecewiseSpan({{0, 0}, {50, 5}, {60, 10}, {90, 40}, {116, 300}, {126, 500}}, 32894))
XV_SHARED_SPAN(preDelaySpan, piecewiseSpan({{0, 0}, {50, 5}, {60, 10}, {100, 50}, {125, 100}}, 32893))
XV_SHARED_SPAN(manualFreqSpan, [] {
  std::vector<std::string> list;
  // Each run stops one step before the next begins, so no text appears twice. 300 falls on
  // position 20, 1000 on 55 and 8000 on 125.
  appendRun(list, 100, 290, 10);
  appendRun(list, 300, 980, 20);
  appendRun(list, 1000, 8000, 100);
  return optionsSpan(list);
}())
XV_SHARED_SPAN(offOnSpan, optionsSpan(texts({"Off", "On"})))
XV_SHARED_SPAN(vowelSpan, optionsSpan(texts({"a", "e", "i", "o", "u"})))
XV_SHARED_SPAN(postGainSpan, optionsSpan(texts({"0", "+6", "+12", "+18"})))
XV_SHARED_SPAN(ratioSpan, optionsSpan(texts({"1.5:1", "2:1", "4:1", "100:1"})))
XV_SHARED_SPAN(outputModeSpan, optionsSpan(texts({"Speaker", "Phones"})))
XV_SHARED_SPAN(modWaveSpan, optionsSpan(texts({"Tri", "Squ", "Sin", "Saw 1", "Saw 2"})))
XV_SHARED_SPAN(accelSpan, rngSpan(32783, -32768))
XV_SHARED_SPAN(midQSpan, optionsSpan(texts({"0.5", "1.0", "2.0", "4.0", "8.0"})))
XV_SHARED_SPAN(speakerTypeSpan,
               optionsSpan(texts({"Small 1", "Small 2", "Middle", "JC-120", "Built In 1", "Built In 2", "Built In 3",
                                  "Built In 4", "Built In 5", "BG Stack 1", "BG Stack 2", "MS Stack 1", "MS Stack 2",
                                  "Metal Stack", "2-Stack", "3-Stack"})))
XV_SHARED_SPAN(ampTypeSpan, optionsSpan(texts({"Small", "Built-in", "2 Stack", "3 Stack"})))
XV_SHARED_SPAN(gtrAmpTypeSpan,
               optionsSpan(texts({"JC-120", "Clean Twin", "Match Drive", "BG Lead", "MS1959I", "MS1959II",
                                  "MS1959I+II", "SLDN Lead", "Metal 5150", "Metal Lead", "OD-1", "OD-2 Turbo",
                                  "Distortion", "Fuzz"})))
XV_SHARED_SPAN(odDistSpan, optionsSpan(texts({"OD", "Dist"})))
XV_SHARED_SPAN(choFlgSpan, optionsSpan(texts({"Chorus", "Flanger"})))
XV_SHARED_SPAN(isolatorSpan, rngSpan(32832, -32828))
XV_SHARED_SPAN(span127, rngSpan(32895, -32768))
XV_SHARED_SPAN(stepRateSpan,
               rateOrNote(Check::range({0, 115}, zv::Miso::piecewise({{0, 0.1f}, {79, 8}, {109, 14}, {115, 20}}) >>
                                                     zv::Miso::round(2) >> zv::Miso::str("%g")),
                          Check::range({116, 125}, zv::Miso::a(-110) >> TextIso::options(noteValues(), 0)),
                          IntRange{fxZero, fxZero + 125}))
XV_SHARED_SPAN(rateNoteSpan, rateNoteSpan(0.05f))
XV_SHARED_SPAN(stepRateNoteSpan, rateNoteSpan(0.1f))
XV_SHARED_SPAN(tapDelaySpan, [] {
  std::vector<std::string> list;
  appendRun(list, 200, 545, 5);
  appendRun(list, 550, 1000, 10);
  // The end is exclusive, so this adds the ten notes from "16th" to "1/2". They follow 116
  // millisecond texts and take positions 116 to 125, the same places stepRateSpan gives them.
  list.insert(list.end(), noteValues().begin() + 6, noteValues().begin() + 16);
  return optionsSpan(list);
}())
XV_SHARED_SPAN(ctrlDelaySpan, [] {
  std::vector<std::string> list;
  // The same 116 times as in tapDelaySpan, at the same positions, but without notes, so the range
  // ends at 32883.
  appendRun(list, 200, 545, 5);
  appendRun(list, 550, 1000, 10);
  return optionsSpan(list);
}())
XV_SHARED_SPAN(gateTimeSpan, optionsSpan(100, [](int n) { return std::to_string(5 * (n + 1)); }))
XV_SHARED_SPAN(delay1800Span, msThenNotes(1800))
XV_SHARED_SPAN(delay900Span, msThenNotes(900))
XV_SHARED_SPAN(delay3000Span, msThenNotes(3000))
XV_SHARED_SPAN(delay1000Span, msThenNotes(1000))
XV_SHARED_SPAN(delay1500Span, msThenNotes(1500))
XV_SHARED_SPAN(azimuthSpan, [] {
  std::vector<std::string> list;
  // Fifteen steps on each side put "0" at position 15, stored as 32783. L180 and R180 remain
  // separate values, at positions 0 and 30.
  for (int deg = 180; deg >= 12; deg -= 12) list.push_back("L" + std::to_string(deg));
  list.push_back("0");
  for (int deg = 12; deg <= 180; deg += 12) list.push_back("R" + std::to_string(deg));
  return optionsSpan(list);
}())

#undef XV_SHARED_SPAN

}  // namespace Velkor::XV
