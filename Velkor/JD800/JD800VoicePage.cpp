// The JD-800 voice page: the switcher over the common page, the four tone pages and the four
// section palettes, and the common page with its effect panels, which follow the chain order.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "Velkor/JD800Shared.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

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

// Builds the voice page as data: panels, layout constraints, and effects that turn changed patch
// values into changes of the controls. Panels and constraints refer to each other by string ids,
// so an id has to be spelled alike in the builders, the layout, the label maps and fxPanelIds. For
// the effects, a stored order becomes a chain through fxChain; the chain then gives each block
// switch its label and tells which panel to dim when that switch is off. voiceController sits on
// top and places the common page beside the tone page and the palettes. A flag passed down from it
// hides the effect panels for a part's voice.
constexpr Opt top = Opt::alignAllTop;
constexpr Opt bottom = Opt::alignAllBottom;
constexpr Opt leading = Opt::alignAllLeading;
constexpr Opt trailing = Opt::alignAllTrailing;

using Labels = std::map<SynthPathItem, std::string>;

// Captions for the block switches, keyed by effect, since the effect behind a switch depends on
// the order. These are display texts; the panel ids are in the maps below.
const Labels& groupALabels() {
  static const Labels map{{dist, "Dist"}, {phase, "Phaser"}, {spectral, "Spectrum"}, {extra, "Enhancer"}};
  return map;
}
const Labels& groupBLabels() {
  static const Labels map{{chorus, "Chorus"}, {delay, "Delay"}, {reverb, "Reverb"}};
  return map;
}
// Values are panel ids and must match those in effectPanels letter for letter: the effect extra
// has the label "Enhancer" but the panel "enhance".
const Labels& groupAPanels() {
  static const Labels map{{dist, "dist"}, {phase, "phaser"}, {spectral, "spectrum"}, {extra, "enhance"}};
  return map;
}
const Labels& groupBPanels() {
  static const Labels map{{chorus, "chorus"}, {delay, "delay"}, {reverb, "reverb"}};
  return map;
}

// The block counts from 0, while the default captions count from 1: "Block 1" of group B is
// fx/1/part/0/on, byte 6 of the effects block. The path must keep the form of the records there,
// with fx in front.
SynthPath blockOnPath(int group, int block) { return {fx, i(group), part, i(block), on}; }

// Makes one label change per switch of the group. With group A at order 8, PH-SP-EN-DS, the four
// switches become Phaser, Spectrum, Enhancer and Dist.
PatchControllerAttrChanges blockLabels(int group, int blocks, const Labels& labels, int order) {
  // An order past the table (a damaged file) has no chain: the switches keep their labels.
  const auto chain = fxChain(group, order);
  if (!chain) return {};
  PatchControllerAttrChanges out;
  for (int b = 0; b < blocks; ++b) out.push_back(blockLabelChange(group, b, labels, *chain));
  return out;
}

// Works from effect to switch: for each panel it looks up where its effect stands in the chain,
// then reads the switch of that position. At order 8 of group A the spectrum stands at position 1,
// so switching off fx/0/part/1/on dims the spectrum panel and leaves the others as they are.
PatchControllerAttrChanges panelDims(int group, int blocks, const Labels& panels, const SynthPathInts& values) {
  // A missing order becomes -1, which fxChain turns down, so no panel changes.
  const auto chain = fxChain(group, values[{fx, i(group), seq}].value_or(-1));
  if (!chain) return {};
  PatchControllerAttrChanges out;
  for (const auto& [effect, panel] : panels) {
    // Bounded by the chain as well as by the number of switches, so a chain shorter than the group
    // is not read past its end.
    for (int b = 0; b < blocks && b < static_cast<int>(chain->size()); ++b) {
      if ((*chain)[static_cast<std::size_t>(b)] != effect) continue;
      // Pushed for a block that is on too, with false as the condition, so that switching a block
      // back on also sends its panel a change.
      out.push_back(AttrChange::dimPanel(!isBlockOn(values, group, b), panel, 0.4));
    }
  }
  return out;
}

/// A centred bold title, as every effect panel but the group panels opens with.
Item title(const std::string& text) { return Item::label(text, ZVTextAlignment::center, 13, true, std::nullopt, 3.0); }

// Puts all items in a single row, which is why each effect panel counts as one unit of height in
// the column layout.
Builder fxPanel(const std::string& id, std::vector<Item> items) { return Builder::panel(id, {}, 2, false, {std::move(items)}); }

// The panels in one list, from which the common page picks by id. Their sequence here doesn't set
// their place on the page, but the first one is what effectPanel falls back to. The "Block n"
// captions are replaced once an order gives the switches their effects.
PatchControllerBuilders effectPanels() {
  return {
      fxPanel("groupA", {Item::select("Group A", SynthPath{fx, i(0), seq}), Item::checkbox("Block 1", blockOnPath(0, 0)),
                         Item::checkbox("Block 2", blockOnPath(0, 1)), Item::checkbox("Block 3", blockOnPath(0, 2)),
                         Item::checkbox("Block 4", blockOnPath(0, 3))}),
      fxPanel("groupB", {Item::select("Group B", SynthPath{fx, i(1), seq}), Item::checkbox("Block 1", blockOnPath(1, 0)),
                         Item::checkbox("Block 2", blockOnPath(1, 1)), Item::checkbox("Block 3", blockOnPath(1, 2)),
                         Item::knob("FX Balance", SynthPath{fx, i(1), balance})}),
      fxPanel("enhance", {title("Enhance"), Item::knob("Sens", SynthPath{fx, extra, sens}), Item::knob("Mix", SynthPath{fx, extra, mix})}),
      fxPanel("dist", {title("Dist"), Item::select("Type", SynthPath{fx, dist, type}), Item::knob("Drive", SynthPath{fx, dist, drive}),
                       Item::knob("Level", SynthPath{fx, dist, level})}),
      fxPanel("phaser", {title("Phaser"), Item::knob("Manual", SynthPath{fx, phase, manual}), Item::knob("Rate", SynthPath{fx, phase, rate}),
                         Item::knob("Depth", SynthPath{fx, phase, depth}), Item::knob("Reson", SynthPath{fx, phase, reson}),
                         Item::knob("Mix", SynthPath{fx, phase, mix})}),
      fxPanel("spectrum", {title("Spectrum"), Item::knob("Band 1", SynthPath{fx, spectral, i(0)}), Item::knob("2", SynthPath{fx, spectral, i(1)}),
                           Item::knob("3", SynthPath{fx, spectral, i(2)}), Item::knob("4", SynthPath{fx, spectral, i(3)}),
                           Item::knob("5", SynthPath{fx, spectral, i(4)}), Item::knob("6", SynthPath{fx, spectral, i(5)}),
                           Item::knob("Bandwidth", SynthPath{fx, spectral, skirt})}),
      fxPanel("delay", {title("Delay"), Item::knob("C Tap", SynthPath{fx, delay, mid, sp::time}),
                        Item::knob("C Level", SynthPath{fx, delay, mid, level}), Item::knob("L Tap", SynthPath{fx, delay, left, sp::time}),
                        Item::knob("L Level", SynthPath{fx, delay, left, level}), Item::knob("R Tap", SynthPath{fx, delay, right, sp::time}),
                        Item::knob("R Level", SynthPath{fx, delay, right, level}), Item::knob("Feedback", SynthPath{fx, delay, feedback})}),
      fxPanel("chorus", {title("Chorus"), Item::knob("Rate", SynthPath{fx, chorus, rate}), Item::knob("Depth", SynthPath{fx, chorus, depth}),
                         Item::knob("Delay", SynthPath{fx, chorus, delay}), Item::knob("Feedback", SynthPath{fx, chorus, feedback}),
                         Item::knob("Level", SynthPath{fx, chorus, level})}),
      fxPanel("reverb", {title("Reverb"), Item::select("Type", SynthPath{fx, reverb, type}), Item::knob("Pre Delay", SynthPath{fx, reverb, pre}),
                         Item::knob("Early Ref", SynthPath{fx, reverb, early}), Item::knob("HF Damp", SynthPath{fx, reverb, hi, cutoff}),
                         Item::knob("Time", SynthPath{fx, reverb, sp::time}), Item::knob("Level", SynthPath{fx, reverb, level})}),
  };
}

// Returns a reference into the list it is given, so that list has to outlive the result. An id
// that isn't found gives the first panel, groupA, without an error, and an empty list has no first
// panel to give: a mistyped id shows up as a second Group A on the page.
const Builder& effectPanel(const PatchControllerBuilders& panels, const std::string& id) {
  for (const auto& b : panels) {
    // The result of get is used unchecked, so the list may hold panels only, as effectPanels makes
    // it.
    if (b.get<Builder::Panel>()->id == id) return b;
  }
  return panels.front();
}

Builder plainPanel(const std::string& id, const std::vector<std::vector<Item>>& rows) { return Builder::panel(id, {}, std::nullopt, false, rows); }

// Puts common in front of the items, as the voice map does for the common block: {bend, down}
// becomes common/bend/down.
SynthPath commonPath(std::initializer_list<SynthPathItem> items) {
  SynthPath path{common};
  for (const auto& item : items) path = path + SynthPath{item};
  return path;
}

// For values that belong to one tone but are stored in the common block. toneCommon(2, key, hi) is
// common/tone/2/key/hi, not a path into tone 2's own block.
SynthPath toneCommon(int n, SynthPathItem a, SynthPathItem b) { return {common, tone, i(n), a, b}; }

// Wraps one section's page as four palettes, one per tone, lettered by toneLetter and dimmed by
// the tone's on switch. Both functions go in as pointers, so their signatures are tied to what
// palettes and dimsOnFullPath accept. The paste type differs for each section.
PatchController palettesOf(const PatchController& page, const std::string& pasteType) {
  return PatchController::palettes(page, 4, SynthPath{tone}, "?", pasteType, {Effect::dimsOnFullPath(&toneOnPath, "vc", 0.4)},
                                   &toneLetter);
}

}  // namespace

// The switch is a bit in the common block, not in the tone. The underscore in tone_ matters: a
// parameter called tone would hide the path word used in the body.
SynthPath toneOnPath(int tone_) { return {common, tone, i(tone_), on}; }

// Tones count from 0, so 2 is C. A number outside 0 to 3 gives "?" instead of reading past the
// array.
std::string toneLetter(int tone_) {
  static const char* const letters[] = {"A", "B", "C", "D"};
  return tone_ >= 0 && tone_ < 4 ? letters[tone_] : "?";
}

std::string lfoTitle(int index) { return jd800LFOName(index); }

// Dims the portamento panel while solo is 0; a stored 1 sends the same change with a false
// condition.
PatchControllerAttrChanges portaDims(int solo) { return {AttrChange::dimPanel(solo == 0, "porta", 0.5)}; }

// Must name each panel made by effectPanels. The page for a part hides the panels listed here, so
// one left out would stay visible there. The sequence has no effect.
const std::vector<std::string>& fxPanelIds() {
  static const std::vector<std::string> ids{"enhance", "groupA", "groupB", "dist", "phaser", "spectrum", "delay", "chorus", "reverb"};
  return ids;
}

// The label stays empty when the block lies past the end of the chain or its effect isn't in the
// map. The change is made even then and carries the empty label to the switch.
PatchControllerAttrChange blockLabelChange(int group, int block, const std::map<SynthPathItem, std::string>& labels,
                                           const SynthPath& order) {
  std::optional<std::string> label;
  if (block >= 0 && block < static_cast<int>(order.size())) {
    if (const auto it = labels.find(order[static_cast<std::size_t>(block)]); it != labels.end()) label = it->second;
  }
  return AttrChange::setCtrlLabel(blockOnPath(group, block), label);
}

// The 4 here and the 3 below are the lengths of the two groups' chains, and the same numbers
// return in the dimming functions and in the path lists of the common page.
PatchControllerAttrChanges groupABlockLabels(int order) { return blockLabels(0, 4, groupALabels(), order); }
PatchControllerAttrChanges groupBBlockLabels(int order) { return blockLabels(1, 3, groupBLabels(), order); }

// The lookup gives an optional, and an empty one never equals 1: a switch missing from the values
// counts as off, and its panel is dimmed.
bool isBlockOn(const SynthPathInts& values, int group, int block) { return values[blockOnPath(group, block)] == 1; }

// Needs the order and all the switches of the group in values, so it has to be registered for the
// whole set of paths.
PatchControllerAttrChanges groupAPanelDims(const SynthPathInts& values) { return panelDims(0, 4, groupAPanels(), values); }
PatchControllerAttrChanges groupBPanelDims(const SynthPathInts& values) { return panelDims(1, 3, groupBPanels(), values); }

// Assembles the common page in three steps: the panels, the effects that react to patch changes,
// and the layout that places the panels by id. The flag forPart changes only the effects; panels
// and layout are the same in both cases, so no constraint loses its panel.
PatchController voiceCommonController(bool forPart) {
  const PatchControllerBuilders fxs = effectPanels();
  // Returns by value, although effectPanel gives a reference: the builder list gets its own
  // copies, and fxs may go at the end of the function.
  const auto eff = [&](const char* id) { return effectPanel(fxs, id); };
  PatchControllerBuilders builders{
      plainPanel("level", {{Item::knob("Level", commonPath({level})), Item::knob("Bend Down", commonPath({bend, down})),
                            Item::knob("Bend Up", commonPath({bend, up})), Item::knob("AfterT Bend", commonPath({aftertouch, bend}))}}),
      eff("groupA"),
      eff("groupB"),
      plainPanel("solo", {{Item::checkbox("Solo", commonPath({solo})), Item::checkbox("Legato", commonPath({solo, legato}))}}),
      eff("enhance"),
      eff("dist"),
      plainPanel("porta", {{Item::checkbox("Porta", commonPath({porta})), Item::switsch("Mode", commonPath({porta, mode})),
                            Item::knob("Time", commonPath({porta, sp::time}))}}),
      eff("phaser"),
      plainPanel("lohi", {{Item::knob("A Low", toneCommon(0, key, lo)), Item::knob("B Low", toneCommon(1, key, lo)),
                           Item::knob("C Low", toneCommon(2, key, lo)), Item::knob("D Low", toneCommon(3, key, lo))},
                          {Item::knob("A Hi", toneCommon(0, key, hi)), Item::knob("B Hi", toneCommon(1, key, hi)),
                           Item::knob("C Hi", toneCommon(2, key, hi)), Item::knob("D Hi", toneCommon(3, key, hi))}}),
      eff("spectrum"),
      eff("delay"),
      plainPanel("eq", {{Item::knob("Lo Gain", commonPath({lo, gain})), Item::knob("Mid Gain", commonPath({mid, gain})),
                         Item::knob("Hi Gain", commonPath({hi, gain}))},
                        {Item::switsch("Lo Freq", commonPath({lo, freq})), Item::knob("Mid Freq", commonPath({mid, freq})),
                         Item::knob("Mid Q", commonPath({mid, q})), Item::switsch("Hi Freq", commonPath({hi, freq}))}}),
      eff("chorus"),
      eff("reverb"),
      plainPanel("active", {{Item::checkbox("Active A", SynthPath{common, tone, i(0), active}),
                             Item::checkbox("B", SynthPath{common, tone, i(1), active}), Item::checkbox("C", SynthPath{common, tone, i(2), active}),
                             Item::checkbox("D", SynthPath{common, tone, i(3), active})}}),
      plainPanel("split", {{Item::switsch("Key Mode", commonPath({key, mode})), Item::switsch("Hold Mode", commonPath({hold})),
                            Item::knob("Split Pt", commonPath({split, pt})), Item::knob("Lo Chan", commonPath({channel, lo})),
                            Item::knob("Hi Chan", commonPath({channel, hi})), Item::knob("Lo Pgm", commonPath({pgmChange, lo})),
                            Item::knob("Hi Pgm", commonPath({pgmChange, hi}))}}),
  };

  // Dimming depends on the order and on the switches, so both are watched. With the switches
  // alone, choosing another order would leave the dimming on the effects that stood there before.
  std::vector<SynthPath> groupAPaths{{fx, i(0), seq}};
  for (int b = 0; b < 4; ++b) groupAPaths.push_back(blockOnPath(0, b));
  // Three switches only, as group B's chain has three positions. The balance knob is left out
  // because it doesn't affect the dimming.
  std::vector<SynthPath> groupBPaths{{fx, i(1), seq}};
  for (int b = 0; b < 3; ++b) groupBPaths.push_back(blockOnPath(1, b));
  // ValueFn wraps functions that take the one changed value, TreeFn those that need several values
  // at once. Labels follow from the order alone, so they use the first form, and dimming uses the
  // second.
  PatchControllerEffects effects{
      Effect::patchChange(commonPath({solo}), Effect::ValueFn(&portaDims)),
      Effect::patchChange(SynthPath{fx, i(0), seq}, Effect::ValueFn(&groupABlockLabels)),
      Effect::patchChange(SynthPath{fx, i(1), seq}, Effect::ValueFn(&groupBBlockLabels)),
      Effect::patchChange(std::move(groupAPaths), Effect::TreeFn(&groupAPanelDims)),
      Effect::patchChange(std::move(groupBPaths), Effect::TreeFn(&groupBPanelDims)),
  };
  if (forPart) {
    // A part's voice plays through the Parts' effects: its own are not shown.
    PatchControllerAttrChanges hidden;
    // The same change as for dimming, but with a fixed condition and an opacity of 0.0 where a
    // switched-off block gets 0.4.
    for (const auto& id : fxPanelIds()) hidden.push_back(AttrChange::dimPanel(true, id, 0.0));
    effects.push_back(Effect::setup(std::move(hidden)));
  }

  // Heights in the left column follow the rows of each panel: lohi and eq have two rows and count
  // 2, the others have one and count 1. A panel added to the builders needs a place here as well,
  // under the same id.
  PatchController::Layout layout{
      Constraint::row({{"level", 4}, {"dist", 4}, {"groupA", 4.5}}, {top}),
      Constraint::rowPart({{"enhance", 4}, {"groupB", 4.5}}, {top, bottom}),
      Constraint::col({{"level", 1}, {"solo", 1}, {"porta", 1}, {"lohi", 2}, {"eq", 2}, {"active", 1}}, {leading, trailing}),
      Constraint::col({{"dist", 1}, {"enhance", 1}, {"phaser", 1}, {"spectrum", 1}, {"delay", 1}, {"chorus", 1}, {"reverb", 1}, {"split", 1}},
                      {leading}),
      Constraint::eq({"dist", "groupA"}, Constraint::Attribute::bottom),
      Constraint::eq({"groupA", "groupB", "phaser", "spectrum", "delay", "chorus", "reverb", "split"}, Constraint::Attribute::trailing),
  };
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

// Joins the switcher, the row of tone switches and the pages. The flag forPart goes only to the
// common page, the one that holds the effect panels; tone pages and palettes are the same for a
// part.
PatchController voiceController(bool forPart) {
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "A", "B", "C", "D", "Pitch", "Filter", "Amp", "LFO"}, std::nullopt, 1),
      Builder::panel("on", {}, 1, false,
                     {{Item::checkbox("A", toneOnPath(0)), Item::checkbox("B", toneOnPath(1)), Item::checkbox("C", toneOnPath(2)),
                       Item::checkbox("D", toneOnPath(3))}}),
  };
  PatchController::Layout layout{
      Constraint::row({{"switch", 12}, {"on", 4}}, {top, bottom}),
      Constraint::row({{"page", 1}}, {top, bottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {leading}),
  };
  // One key per switcher title, in the same sequence: title 2, "B", opens tone/1, and title 5,
  // "Pitch", opens pitch. A title added or moved above needs the same change here.
  std::vector<SynthPath> keys{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter}, {amp}, {lfo}};
  // Keyed by tone without a number: the four tone keys share one controller, so this map has six
  // entries for nine keys.
  SynthPathMap<PatchController> pages{
      {{common}, voiceCommonController(forPart)},
      {{tone}, toneController()},
      {{pitch}, palettesOf(pitchPaletteController(), "JD800Pitch")},
      {{filter}, palettesOf(filterPaletteController(), "JD800Filter")},
      {{amp}, palettesOf(ampPaletteController(), "JD800Amp")},
      {{lfo}, palettesOf(lfoPage(), "JD800LFO")},
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace Velkor::JD800
