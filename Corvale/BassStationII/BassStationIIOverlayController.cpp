// The Bass Station II overlay page: a row of the 25 keys, and below it the chosen key with the
// voice page's oscillator, envelope and LFO panels, its pitch, level, name and On switch, and a
// Key menu. Choosing a key plays its note; a muted key shows only its menu.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Corvale::BassStationII::Overlay {

using namespace zv;
using namespace zv::sp;

namespace {

using BS2KeyItem = PatchControllerPanelItem;
using BS2KeyBuilder = PatchControllerBuilder;
using BS2KeyEffect = PatchControllerEffect;
using BS2KeyAttr = PatchControllerAttrChange;
using BS2KeyChanges = PatchControllerAttrChanges;
using BS2KeyConstraint = PatchControllerConstraint;
using BS2KeyOpt = BS2KeyConstraint::FormatOption;
using BS2KeyEdge = BS2KeyConstraint::Attribute;

/// Key 1 is the C an octave below middle C.
constexpr int bs2FirstKeyNote = 48;

// The id is more than a label: the layout constraints, subModeEffect and muteEffect find panels by
// this string, so a renamed panel has to be renamed there too.
BS2KeyBuilder bs2KeyPanel(const std::string& id, int color, const std::vector<std::vector<BS2KeyItem>>& rows) {
  return BS2KeyBuilder::panel(id, {}, color, false, rows);
}

/// The key's values read at every key path, 0 where the key has none.
std::vector<int> bs2KeyValues(const SynthPathInts& values) {
  // The result has no paths of its own; a value is known only by its position, which is that of
  // its path in keyParmPaths(). The Key menu is given the paths and the values as separate lists,
  // so this order must not change between them.
  std::vector<int> out;
  for (const auto& path : keyParmPaths()) out.push_back(values[path].value_or(0));
  return out;
}

}  // namespace

// Sets the order that initValues() and randomValues() follow. It is read from the key truss once
// and kept, so the lists stay aligned for as long as the program runs.
const std::vector<SynthPath>& keyParmPaths() {
  static const std::vector<SynthPath> paths = keyTruss()->allParmKeys();
  return paths;
}

// Takes the initial voice through keyFromVoice, as for a key made from a voice, and then reads the
// values back out of the packed key. This gives a key that is on (mute 0), at its own pitch (128)
// and at full level (255), with the other values coming from the voice.
const std::vector<int>& initValues() {
  static const std::vector<int> values = [] {
    const Bytes key = keyFromVoice(Voice::patchTruss()->core.initBodyData);
    return bs2KeyValues(keyTruss()->allValues(key));
  }();
  return values;
}

// Not cached, unlike the initial values, so each call draws a new key. The key truss's randomizer
// supplies mute 0 and a level of at least 218 (128 + 90), so that the result can be heard.
std::vector<int> randomValues() { return bs2KeyValues(keyTruss()->randomize()); }

// Handles the two panels that muteEffect leaves out, because they depend on the sub mode as well
// as on the mute. It is registered for both paths, so a change to either runs it again. A missing
// mute counts as on, and a missing mode as 0.
PatchControllerAttrChanges subModeEffect(const SynthPathInts& values) {
  const auto muted = values[{mute}];
  if (muted && *muted != 0) return {BS2KeyAttr::hidePanel(true, "osc2"), BS2KeyAttr::hidePanel(true, "sub")};
  const int subMode = values[{sub, mode}].value_or(0);
  // Mode 1 leaves "osc2" bright and dims "sub"; mode 0 does the reverse. Any other mode dims both.
  return {BS2KeyAttr::dimPanel(subMode != 1, "osc2"), BS2KeyAttr::dimPanel(subMode != 0, "sub")};
}

// Runs with the stored mute value. The "menu" panel is deliberately absent from the list, since it
// holds the On box, and hiding it would leave no way on this page to turn the key back on.
PatchControllerAttrChanges muteEffect(int muted) {
  // The control is labelled On, so it has to show the inverse: a mute of 1 sets the box to 0, and
  // a mute of 0 sets it to 1. The ccXform effect on the page applies the same inversion in the
  // other direction, so the two must change together.
  BS2KeyChanges out{BS2KeyAttr::setValue({mute}, 1 - muted)};
  // The ids "lfo0" and "lfo1" come from the builder that makes two children under "lfo".
  for (const char* panel : {"mix", "osc0", "osc1", "filter", "para", "mod", "amp", "lfo0", "lfo1", "name", "after", "fx"}) {
    out.push_back(BS2KeyAttr::hidePanel(muted != 0, panel));
  }
  return out;
}

// Paths on this page start at the key itself, without a key number; controller() puts the chosen
// key in front of them. The voice page's panels can be reused because a key's parameters keep the
// voice's paths, apart from pitch and level, which take the place of two voice parameters.
const PatchController& keyController() {
  static const PatchController page = [] {
    // Built ahead of the others because its row heights are set by hand before it is moved into
    // the list.
    BS2KeyBuilder after = bs2KeyPanel("after", 3,
                                      {{BS2KeyItem::label("Aftertouch", ZVTextAlignment::center, 13, true, std::nullopt, 1)},
                                       {BS2KeyItem::knob("LFO1>Pitch", SynthPath{aftertouch, lfo, i(0), pitch}),
                                        BS2KeyItem::knob("LFO2 Speed", SynthPath{aftertouch, lfo, i(1), speed}),
                                        BS2KeyItem::knob("Cutoff", SynthPath{aftertouch, filter, cutoff})}});
    // This reference points into the panel, so it must not be used after the move below. std::get
    // throws if the builder holds another kind than a panel.
    auto& rows = std::get<BS2KeyBuilder::Panel>(after.kind).items;
    // The label row at 0.5 and the knob row at 2 add up to the 2.5 that the layout gives "after"
    // in its column.
    rows[0].h = 0.5;
    rows[1].h = 2;
    // The layout hangs together by matching units: "mix" is three high because it stands beside
    // three oscillator panels of one each, and beside the column of "name", "menu" and "sub". The
    // panel "osc2" is the one labelled Osc 3 and edits the {sub} path.
    return PatchController::patch(
        std::nullopt, std::nullopt, std::nullopt,
        {
            BS2KeyBuilder::child(Voice::oscController({osc, i(0)}, "Osc 1"), "osc0", 1),
            BS2KeyBuilder::child(Voice::oscController({osc, i(1)}, "Osc 2"), "osc1", 1),
            BS2KeyBuilder::child(Voice::oscController({sub}, "Osc 3"), "osc2", 1),
            BS2KeyBuilder::children(2, "lfo", 3, false, Voice::lfoController()),
            BS2KeyBuilder::child(Voice::envController({mod, env}, "Mod"), "mod", 3),
            BS2KeyBuilder::child(Voice::envController({amp, env}, "Amp"), "amp", 3),
            bs2KeyPanel("mix", 1,
                        {{BS2KeyItem::knob("Osc 1", SynthPath{osc, i(0), level}), BS2KeyItem::knob("Noise", SynthPath{noise, level})},
                         {BS2KeyItem::knob("Osc 2", SynthPath{osc, i(1), level}), BS2KeyItem::knob("Ring", SynthPath{ringMod, level})},
                         {BS2KeyItem::knob("Sub", SynthPath{sub, level}), BS2KeyItem::knob("Ext", SynthPath{ext, level})}}),
            bs2KeyPanel(
                "para", 1,
                {{BS2KeyItem::knob("Out Level", SynthPath{level}), BS2KeyItem::knob("Pitch", SynthPath{pitch}),
                  BS2KeyItem::checkbox("Osc Sync", SynthPath{zv::sp::sync}), BS2KeyItem::switsch("Sub Mode", SynthPath{sub, mode})}}),
            bs2KeyPanel(
                "sub", 1,
                {{BS2KeyItem::switsch("Sub Shape", SynthPath{sub, sub, wave}), BS2KeyItem::switsch("Octave", SynthPath{sub, sub, octave}),
                  BS2KeyItem::knob("Coarse", SynthPath{sub, coarse}), BS2KeyItem::knob("Fine", SynthPath{sub, fine})}}),
            bs2KeyPanel(
                "filter", 2,
                {{BS2KeyItem::switsch("Filter Type", SynthPath{filter, type}), BS2KeyItem::switsch("Shape", SynthPath{filter, shape}),
                  BS2KeyItem::switsch("Slope", SynthPath{filter, slop}), BS2KeyItem::knob("Cutoff", SynthPath{filter, cutoff}),
                  BS2KeyItem::knob("Reson", SynthPath{filter, reson}), BS2KeyItem::knob("Overdrive", SynthPath{filter, drive}),
                  BS2KeyItem::knob("Env Amt", SynthPath{filter, mod, env, cutoff, amt}),
                  BS2KeyItem::knob("LFO2 Amt", SynthPath{filter, lfo, i(1), cutoff, amt})}}),
            bs2KeyPanel("name", 0, {{BS2KeyItem::name("Key Name", SynthPath{})}}),
            bs2KeyPanel("menu", 0, {{BS2KeyItem::button("Key"), BS2KeyItem::checkbox("On", std::nullopt, SynthPath{mute})}}),
            bs2KeyPanel("fx", 2,
                        {{BS2KeyItem::knob("Distortion", SynthPath{dist}), BS2KeyItem::knob("Osc Filter Mod", SynthPath{osc, filter, mod}),
                          BS2KeyItem::knob("Limiter", SynthPath{limiter})}}),
            std::move(after),
        },
        {
            Voice::filterTypeEffect(),
            BS2KeyEffect::patchChange(std::vector<SynthPath>{{sub, mode}, {mute}}, BS2KeyEffect::TreeFn(&subModeEffect)),
            BS2KeyEffect::patchChange(SynthPath{mute}, BS2KeyEffect::ValueFn(&muteEffect)),
            // The On box shows the opposite of the mute it sets.
            BS2KeyEffect::ccXform({mute}, std::nullopt, [](int v) { return 1 - v; }),
            // A voice loaded into a key that is off turns the key on, as a key made from a voice
            // is: the musician loads a sound to hear it, and an instrument's key that is off
            // takes neither values nor a name.
            BS2KeyEffect::editMenu(SynthPath{button}, keyParmPaths(), "RUROOverlay", initValues(), &randomValues,
                                   {PatchControllerMenuItem::filePopover("Load/Save...", {patch}, SynthPathInts{{{mute}, 0}})}),
        },
        {
            BS2KeyConstraint::row({{"mix", 2}, {"osc0", 9}, {"name", 5}}, {BS2KeyOpt::alignAllTop}),
            BS2KeyConstraint::row({{"filter", 8}, {"para", 4}}, {BS2KeyOpt::alignAllTop, BS2KeyOpt::alignAllBottom}),
            BS2KeyConstraint::row({{"mod", 6}, {"lfo0", 3}, {"fx", 3}}, {BS2KeyOpt::alignAllTop}),
            BS2KeyConstraint::rowPart({{"amp", 6}, {"lfo1", 3}}, {BS2KeyOpt::alignAllTop, BS2KeyOpt::alignAllBottom}),
            BS2KeyConstraint::col({{"mix", 3}, {"filter", 1}, {"mod", 2}, {"amp", 2}}, {BS2KeyOpt::alignAllLeading}),
            BS2KeyConstraint::colPart({{"osc0", 1}, {"osc1", 1}, {"osc2", 1}}, {BS2KeyOpt::alignAllLeading, BS2KeyOpt::alignAllTrailing}),
            BS2KeyConstraint::colPart({{"name", 1}, {"menu", 1}, {"sub", 1}}, {BS2KeyOpt::alignAllLeading, BS2KeyOpt::alignAllTrailing}),
            BS2KeyConstraint::colPart({{"fx", 2}, {"after", 2.5}}, {BS2KeyOpt::alignAllLeading}),
            BS2KeyConstraint::eq({"lfo0", "lfo1"}, BS2KeyEdge::trailing),
            BS2KeyConstraint::eq({"fx", "after"}, BS2KeyEdge::trailing),
            BS2KeyConstraint::eq({"mix", "osc2", "sub"}, BS2KeyEdge::bottom),
            BS2KeyConstraint::eq({"mod", "lfo0"}, BS2KeyEdge::bottom),
            BS2KeyConstraint::eq({"amp", "after"}, BS2KeyEdge::bottom),
        });
  }();
  return page;
}

// Wraps the key page with the switcher and the index that picks the key. The index counts from 0:
// index 0 plays note 48 and index 24, the last key, plays 72. The played note and the note
// reported for an index use the same sum, so bs2FirstKeyNote moves both.
const PatchController& controller() {
  static const PatchController page = [] {
    std::vector<std::string> options;
    // Labels count from 1, so index 0 is shown as 1 and index 24 as 25.
    for (int k = 0; k < keyCount; ++k) options.push_back(std::to_string(k + 1));
    return PatchController::patch(
        PatchControllerPrefix::index({key}), std::nullopt, std::nullopt,
        {
            BS2KeyBuilder::child(keyController(), "key"),
            BS2KeyBuilder::panel("switch", {}, 3, true, {{BS2KeyItem::ruroSwitcher(std::nullopt, options, SynthPath{switcher})}}),
        },
        {
            BS2KeyEffect::indexChange(
                BS2KeyEffect::IndexFn([](int index) { return BS2KeyChanges{BS2KeyAttr::midiNote(0, bs2FirstKeyNote + index, 100, 750)}; })),
            BS2KeyEffect::midiNoteForIndex([](int index) { return bs2FirstKeyNote + index; }),
        },
        {BS2KeyConstraint::grid({{{{"switch", 1}}, 1}, {{{"key", 1}}, 8}})});
  }();
  return page;
}

}  // namespace Corvale::BassStationII::Overlay
