// The JD-800 module's small pages: the connection settings, the system block and the Parts.

#include <string>
#include <vector>

#include "Velkor/JD800/JD800Pages.h"

namespace Velkor::JD800 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Opt = Constraint::FormatOption;

// The id is what layouts and dimming effects use to find the panel, so it must match their strings
// exactly.
Builder plainPanel(const std::string& id, const std::vector<std::vector<Item>>& rows) { return Builder::panel(id, {}, std::nullopt, false, rows); }

}  // namespace

PatchController settingsController() {
  // One panel fills the page, so the grid is a single row with a single cell. The three paths are
  // the keys that the editor reads back from the settings for its device ID, its patch channel and
  // its card waves.
  return PatchController::patch(std::nullopt, 1, std::nullopt,
                                {plainPanel("main", {{Item::knob("Device ID", SynthPath{deviceId}), Item::knob("Channel", SynthPath{channel}),
                                                      Item::select("PCM Card", SynthPath{pcm})}})},
                                {}, {Constraint::simpleGrid({{{"main", 1}}})});
}

// The page is built in three steps tied together by panel ids: the panels, the effects that dim
// them, and the layout that places them. A renamed panel has to be renamed in all three.
PatchController systemController() {
  PatchControllerBuilders builders{
      // The equaliser reads low to high, the reverse of its bytes.
      plainPanel("eq", {{Item::knob("Lo", SynthPath{lo}), Item::knob("Mid", SynthPath{mid}), Item::knob("Hi", SynthPath{hi})}}),
      plainPanel("tune", {{Item::knob("Master Tune", SynthPath{tune})}}),
      plainPanel("delay", {{Item::checkbox("Delay", SynthPath{delay, on}), Item::knob("C Tap", SynthPath{delay, mid, sp::time}),
                            Item::knob("C Level", SynthPath{delay, mid, level}), Item::knob("L Tap", SynthPath{delay, left, sp::time}),
                            Item::knob("L Level", SynthPath{delay, left, level}), Item::knob("R Tap", SynthPath{delay, right, sp::time}),
                            Item::knob("R Level", SynthPath{delay, right, level}), Item::knob("Feedback", SynthPath{delay, feedback})}}),
      plainPanel("chorus", {{Item::checkbox("Chorus", SynthPath{chorus, on}), Item::knob("Rate", SynthPath{chorus, rate}),
                             Item::knob("Depth", SynthPath{chorus, depth}), Item::knob("Delay", SynthPath{chorus, delay}),
                             Item::knob("Feedback", SynthPath{chorus, feedback}), Item::knob("Level", SynthPath{chorus, level})}}),
      plainPanel("reverb", {{Item::checkbox("Reverb", SynthPath{reverb, on}), Item::select("Type", SynthPath{reverb, type}),
                             Item::knob("Pre Delay", SynthPath{reverb, pre}), Item::knob("Early Ref", SynthPath{reverb, early}),
                             Item::knob("HF Damp", SynthPath{reverb, hi, cutoff}), Item::knob("Time", SynthPath{reverb, sp::time}),
                             Item::knob("Level", SynthPath{reverb, level})}}),
  };
  // Each effect panel fades to half strength while its own switch is off. The switch sits inside
  // the panel it dims, so hiding the panel completely would take away the means of turning the
  // effect back on.
  PatchControllerEffects effects{
      Effect::dimsOn(SynthPath{delay, on}, std::optional<std::string>("delay"), 0.5),
      Effect::dimsOn(SynthPath{chorus, on}, std::optional<std::string>("chorus"), 0.5),
      Effect::dimsOn(SynthPath{reverb, on}, std::optional<std::string>("reverb"), 0.5),
  };
  // The weights in the first row follow the number of controls: one for tune, three for eq and six
  // for chorus, so tune takes a tenth of the width. The column stacks the first panel of each row.
  // The eq and chorus panels are not in it and get their height from the top and bottom alignment
  // with tune.
  PatchController::Layout layout{
      Constraint::row({{"tune", 1}, {"eq", 3}, {"chorus", 6}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"delay", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"reverb", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"tune", 1}, {"delay", 1}, {"reverb", 1}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

// Index 0 gives "Part 1" and index 4 gives "Part 5". The test for 5 must agree with the special
// part's place at part/i(5) in partsMap.
std::string partLabel(int index) { return index == 5 ? "Special" : "Part " + std::to_string(index + 1); }

PatchControllerAttrChanges partIndexDims(int index) {
  // The special part has no pan and no effect settings of its own.
  const bool special = index == 5;
  // All three changes are returned for every index, with the flag false for parts 0-4, because the
  // six columns share one template that contains these items. An alpha of 0 hides them on the
  // special part, whose block has no bytes for them.
  return {AttrChange::dimItem(special, SynthPath{pan}, 0.0), AttrChange::dimItem(special, SynthPath{fx, mode}, 0.0),
          AttrChange::dimItem(special, SynthPath{fx, level}, 0.0)};
}

PatchController partsController() {
  // One column serves all six parts. Its paths are relative to part/i(index), so level in the
  // third column is part/i(2)/level. The special part can share it because its level, channel and
  // out use the same paths as the other parts, although their byte positions differ. The label
  // starts empty and is filled through the text path by partLabel.
  const PatchController column = PatchController::index(
      SynthPath{part}, SynthPath{text}, &partLabel, 1, std::nullopt,
      {Builder::grid({{Item::label("", ZVTextAlignment::center, 13, true, SynthPath{text})},
                      {Item::knob("Level", SynthPath{level}), Item::knob("Pan", SynthPath{pan})},
                      {Item::knob("MIDI Ch", SynthPath{channel}), Item::switsch("Out Assign", SynthPath{out})},
                      {Item::switsch("FX Mode", SynthPath{fx, mode}), Item::knob("FX Level", SynthPath{fx, level})}})},
      {Effect::indexChange(Effect::IndexFn(&partIndexDims))});
  // The keys "part0" to "part5" name the children made from the prefix "part" below. The count of
  // 6 and the prefix must agree in both places, and equal weights give the columns equal width.
  std::vector<LayoutKeyWeight> row;
  for (int n = 0; n < 6; ++n) row.push_back({"part" + std::to_string(n), 1.0});
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::children(6, "part", 1, false, column)}, {},
                                {Constraint::simpleGrid({row})});
}

}  // namespace Velkor::JD800
