// The global pages of the four XV models, made of two variants of the common settings, the
// output EQ and the part scale tuning.

#include <string>
#include <vector>

#include "Velkor/XV/XVGlobal.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Builders = PatchControllerBuilders;
using Constraint = PatchControllerConstraint;
using Opt = PatchControllerConstraint::FormatOption;

// Small helpers produce lists of controls, these fill the common, EQ band and part pages, and each
// model's controller hangs the finished pages under string keys that its layout constraints name
// again. A control's full path is the prefix of its page and panel followed by its own path, and
// it has to match a path in the model's parameter lists. The common, band and model pages are
// function statics shared by reference; the EQ and part pages depend on a count, so they are
// returned by value into the static of the model page that asks for them.
const char* const noteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

/// Two rows of six knobs, C to F and F# to B, at `base` + k.
std::vector<std::vector<Item>> scaleRows(const SynthPath& base) {
  // Both rows must exist before the loop indexes them. k / 6 sends 0 to 5 into the first row and 6
  // to 11 into the second, so k = 7 puts G second in the lower row, at base/7.
  std::vector<std::vector<Item>> rows(2);
  for (int k = 0; k < 12; ++k) rows[static_cast<std::size_t>(k / 6)].push_back(Item::knob(noteNames[k], base + i(k)));
  return rows;
}

// Labels count from 1 and paths from 0, so "Ctrl 1" edits ctrl/0/src.
std::vector<Item> ctrlKnobs() {
  std::vector<Item> out;
  for (int n = 0; n < 4; ++n) out.push_back(Item::knob("Ctrl " + std::to_string(n + 1), SynthPath{ctrl, i(n), src}));
  return out;
}

/// The items, then `more` after them.
std::vector<Item> joined(std::vector<Item> items, const std::vector<Item>& more) {
  // `items` is the function's own copy, so the caller's list stays as it was.
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

const std::vector<Opt>& topAndBottom() {
  static const std::vector<Opt> opts{Opt::alignAllTop, Opt::alignAllBottom};
  return opts;
}

}  // namespace

// For common blocks that hold the twelve scale notes themselves; the XV-2020 and XV-5050 pages use
// it.
const PatchController& xvGlobalCommonScaleController() {
  static const PatchController page = [] {
    // `clock` is qualified because, under the using directives, the bare name can clash with the C
    // library's ::clock.
    const std::vector<Item> midi{Item::checkbox("Rx Pgm Ch", SynthPath{rcv, pgmChange}), Item::checkbox("Rx Bank Sel", SynthPath{rcv, bank}),
                                 Item::switsch("Clock Src", SynthPath{sp::clock, src}), Item::knob("Tempo", SynthPath{tempo})};
    // The panel names are the keys of the grid below, so a renamed panel has to be renamed there
    // too.
    Builders builders{
        Builder::panel("tune", {}, std::nullopt, false,
                       {{Item::knob("Tune", SynthPath{tune}), Item::knob("Key Shift", SynthPath{key, shift}), Item::knob("Level", SynthPath{level}),
                         Item::checkbox("Patch Remain", SynthPath{patch, remain}), Item::switsch("Mix/Para", SynthPath{mix}),
                         Item::knob("Perf Ctrl Chan", SynthPath{perf, channel}), Item::knob("Patch Chan", SynthPath{patch, channel})},
                        joined(ctrlKnobs(), midi)}),
        Builder::panel("scaleSwitch", {}, std::nullopt, false, {{Item::checkbox("Scale Tune", SynthPath{scale, tune})}}),
        Builder::panel("scale", {}, std::nullopt, false, scaleRows(SynthPath{scale, tune})),
    };
    // The weights 1 and 6 give the switch the width of one column of the six-knob scale rows
    // beside it.
    return PatchController::patch(PatchControllerPrefix::fixed({common}), 1, std::nullopt, std::move(builders), {},
                                  {Constraint::simpleGrid({{{"tune", 1}}, {{"scaleSwitch", 1}, {"scale", 6}}})});
  }();
  return page;
}

// For the XV-3080 and XV-5080, which add a mode and effect switches. The Scale Tune switch is
// here, but the note knobs are not: those models tune the scale by part, in
// xvGlobalPartScaleController.
const PatchController& xvGlobalCommonModeController() {
  static const PatchController page = [] {
    const std::vector<Item> first{
        Item::switsch("Mode", SynthPath{mode}),         Item::knob("Tune", SynthPath{tune}),
        Item::knob("Key Shift", SynthPath{key, shift}), Item::knob("Level", SynthPath{level}),
        Item::checkbox("Scale Tune", SynthPath{scale, tune}), Item::checkbox("Patch Remain", SynthPath{patch, remain}),
        Item::switsch("Mix/Para", SynthPath{mix}),      Item::checkbox("MFX", SynthPath{fx}),
        Item::checkbox("Chorus", SynthPath{chorus}),    Item::checkbox("Reverb", SynthPath{reverb}),
    };
    // Two channels, four controllers and four receive and clock items make ten, as many as in the
    // first row.
    const std::vector<Item> second = joined(
        joined({Item::knob("Perf Ctrl Chan", SynthPath{perf, channel}), Item::knob("Patch Chan", SynthPath{patch, channel})}, ctrlKnobs()),
        {Item::checkbox("Rx Pgm Ch", SynthPath{rcv, pgmChange}), Item::checkbox("Rx Bank Sel", SynthPath{rcv, bank}),
         Item::switsch("Clock Src", SynthPath{sp::clock, src}), Item::knob("Tempo", SynthPath{tempo})});
    return PatchController::patch(PatchControllerPrefix::fixed({common}), std::nullopt, std::nullopt,
                                  {Builder::grid(std::nullopt, 1, false, {first, second})});
  }();
  return page;
}

// One band, repeated by xvGlobalEQController. Its paths name no band, since the index supplies it:
// the third band's low frequency ends up at eq/2/lo/freq. The title adds one, so index 0 reads "EQ
// 1 Lo Freq".
const PatchController& xvGlobalEQBandController() {
  static const PatchController page = PatchController::index(
      SynthPath{}, SynthPath{lo, freq}, [](int b) { return "EQ " + std::to_string(b + 1) + " Lo Freq"; }, std::nullopt, std::nullopt,
      {Builder::grid(std::nullopt, 1, false,
                     {{Item::switsch("Lo Freq", SynthPath{lo, freq}), Item::knob("Lo Gain", SynthPath{lo, gain}),
                       Item::switsch("Hi Freq", SynthPath{hi, freq}), Item::knob("Hi Gain", SynthPath{hi, gain})}})});
  return page;
}

// Lays the bands out in two rows under the prefix `eq`. Pass an even count: with 5 the halves
// would be 2 and 3, and the columns would no longer line up.
PatchController xvGlobalEQController(int bands) {
  std::vector<LayoutKeyWeight> upper{{"switch", 1}};
  std::vector<LayoutKeyWeight> lower{{"space", 1}};
  // With 4 bands, eq0 and eq1 join the switch above and eq2 and eq3 go below; with 8 the split is
  // four and four. The empty "space" panel weighs as much as the switch, which keeps the lower
  // bands under the upper ones.
  for (int b = 0; b < bands; ++b) (b < bands / 2 ? upper : lower).emplace_back("eq" + std::to_string(b), 4);
  Builders builders{
      Builder::children(bands, "eq", std::nullopt, false, xvGlobalEQBandController()),
      Builder::panel("switch", {}, 1, false, {{Item::checkbox("EQ On", SynthPath{on})}}),
      Builder::panel("space", {}, std::nullopt, false, {{}}),
  };
  // The dimming follows eq/on, the same value the "EQ On" checkbox edits.
  return PatchController::patch(PatchControllerPrefix::fixed({eq}), std::nullopt, std::nullopt, std::move(builders),
                                {PatchControllerEffect::dimsOn(SynthPath{on}, std::optional<std::string>())},
                                {Constraint::simpleGrid({upper, lower})});
}

// The switcher chooses the part and the index prefix puts it into the path, so one set of twelve
// knobs serves all parts. With the third part chosen, G edits part/2/scale/tune/7.
PatchController xvGlobalPartScaleController(int parts) {
  std::vector<std::string> labels;
  for (int p = 0; p < parts; ++p) labels.push_back(std::to_string(p + 1));
  // The panel carries scale/tune itself, so scaleRows gets an empty base; passing the full path
  // there as well would double it.
  Builders builders{
      Builder::switcher("Part Scale", std::move(labels), parts / 2, 2),
      Builder::panel("scale", SynthPath{scale, tune}, 2, false, scaleRows(SynthPath{})),
  };
  return PatchController::patch(PatchControllerPrefix::index({part}), std::nullopt, 2, std::move(builders), {},
                                {Constraint::simpleGrid({{{"switch", 1}}, {{"scale", 1}}})});
}

const PatchController& xv2020GlobalController() {
  static const PatchController page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                                             {Builder::child(xvGlobalCommonScaleController(), "common")}, {},
                                                             {Constraint::simpleGrid({{{"common", 1}}})});
  return page;
}

// The column weights 2 and 4 give the common page a third of the height and the part tuning two
// thirds.
const PatchController& xv3080GlobalController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::child(xvGlobalCommonModeController(), "common"), Builder::child(xvGlobalPartScaleController(16), "part")}, {},
      {Constraint::row({{"common", 1}}, topAndBottom()), Constraint::row({{"part", 1}}, topAndBottom()),
       Constraint::col({{"common", 2}, {"part", 4}}, {Opt::alignAllLeading})});
  return page;
}

// The common page already holds the scale notes, so no part page is needed. The row weights are 4
// for common and 2 for the four EQ bands.
const PatchController& xv5050GlobalController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::child(xvGlobalCommonScaleController(), "common"), Builder::child(xvGlobalEQController(4), "eq")}, {},
      {Constraint::grid({{{{"common", 1}}, 4}, {{{"eq", 1}}, 2}})});
  return page;
}

// The three children share the height 2 : 2 : 3. Each needs its own row constraint as well as a
// place in the column, so a further child has to be added to both.
const PatchController& xv5080GlobalController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::child(xvGlobalCommonModeController(), "common"), Builder::child(xvGlobalEQController(8), "eq"),
       Builder::child(xvGlobalPartScaleController(32), "part")},
      {},
      {Constraint::row({{"common", 1}}, topAndBottom()), Constraint::row({{"eq", 1}}, topAndBottom()),
       Constraint::row({{"part", 1}}, topAndBottom()),
       Constraint::col({{"common", 2}, {"eq", 2}, {"part", 3}}, {Opt::alignAllLeading})});
  return page;
}

}  // namespace Velkor::XV
