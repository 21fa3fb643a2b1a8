// The special setup page: the common settings, and the 61 keys twelve at a time, each key's
// name, own values and whole tone, edited with the voice's tone sections. Choosing a key
// plays it.

#include <algorithm>
#include <string>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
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

// Group g starts at key 12 * g, so the five full groups take keys 0-59 and group 5 starts at key
// 60. The labels of the page switcher spell out the same split and must change with it.
constexpr int keysPerGroup = 12;
constexpr int firstNote = 36;
// The last group holds one key only: 5 * 12 + 1 = 61 keys, and key 60 is note 96.
constexpr int lastGroup = 5;

// The key grid, its command and the changes made on a new group all meet at this one path. A
// different path in any of them would cut the grid off from the tone and name shown.
const SynthPath& selector() {
  static const SynthPath path{note, ctrl};
  return path;
}

}  // namespace

// The order is that of the parameter list: the key's own values first, then those of the tone.
// specialSetupKeyInitValues walks this list, so both keep the same length and order.
const std::vector<SynthPath>& specialSetupKeyPaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (const auto& p : specialSetupKeyParms()) out.push_back(p.path);
    return out;
  }();
  return paths;
}

// Entry n is the initial value of path n in specialSetupKeyPaths, and the edit menu is handed the
// two lists together. A path for which the truss gives no initial value counts as 0, so that no
// later value slips out of place.
const std::vector<int>& specialSetupKeyInitValues() {
  static const std::vector<int> values = [] {
    const auto init = specialSetupKeyWerk()->truss()->allInitValues();
    std::vector<int> out;
    for (const auto& path : specialSetupKeyPaths()) out.push_back(init[path].value_or(0));
    return out;
  }();
  return values;
}

// Runs when another group of keys is shown: it relabels the grid, keeps the chosen place in the
// group where it can, and points both children at the key now meant. It plays no note; only
// keySelectChanges does that.
PatchControllerAttrChanges keyGroupIndexChanges(const PatchControllerState& state, const PatchControllerControls& controls) {
  const int group = std::clamp(state.index, 0, lastGroup);
  const int first = keysPerGroup * group;
  const int count = group == lastGroup ? 1 : keysPerGroup;
  std::vector<std::string> labels;
  for (int k = 0; k < count; ++k) {
    // Place 4 of group 3 is key 36 + 4 = 40, which sounds note 40 + 36 = 76.
    const int noteNumber = first + k + firstNote;
    labels.push_back(ParmSpan::noteName(noteNumber) + " (" + std::to_string(noteNumber) + ")");
  }
  const auto current = controls.find(selector());
  // With no selection yet, the first key is taken. The upper bound matters for the last group:
  // place 7 of group 1 (key 19) becomes key 31 in group 2, but in group 5, with its single key, it
  // falls back to place 0, key 60.
  const int selected = std::clamp(current == controls.end() ? 0 : current->second, 0, count - 1);
  // The new labels come before the value that selects among them. Tone and name get the same key
  // index, or the page would show the name of one key above the tone of another.
  return {AttrChange::configCtrl(selector(), PatchControllerConfigParam::span(ParmSpan::opts(labels))),
          AttrChange::setValue(selector(), selected), AttrChange::setIndex("tone", first + selected),
          AttrChange::setIndex("name", first + selected)};
}

// The grid's value is only a place within the group, so the group must be added back: value 4 in
// group 3 gives key 40. The children take the key number counted from 0, while the note played is
// 36 higher, here 76.
PatchControllerAttrChanges keySelectChanges(int value, const SynthPathInts&, int group) {
  const int key = value + keysPerGroup * group;
  return {AttrChange::setIndex("tone", key), AttrChange::setIndex("name", key), AttrChange::midiNote(0, key + firstNote, 100, 500)};
}

const PatchController& keyNameController() {
  // The empty path stands for the key block itself, whose name is not a parameter but the first
  // ten bytes. Which block that is follows from the index the parent sets on "name".
  static const PatchController page = PatchController::patch(PatchControllerPrefix::index(SynthPath{note}), 2, std::nullopt,
                                                             {Builder::grid({{Item::name("Key Name", SynthPath{})}})});
  return page;
}

// The voice's sections can be used unchanged because their paths are relative: a key block holds
// the tone's parameters beside its own, and the prefix below puts the note and its index in front
// of both.
const PatchController& keyToneController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        Builder::child(pitchController(), "pitch", 1),
        // Coloured as the sections beside it, as on the tone page.
        Builder::child(filterController(), "filter", 1),
        Builder::child(ampController(), "amp", 1),
        Builder::children(2, "lfo", std::nullopt, false, lfoController()),
        Builder::panel("velo", {}, 1, false,
                       {{Item::knob("Velo Curve", SynthPath{velo, curve})}, {Item::checkbox("Hold", SynthPath{hold, ctrl})}}),
        Builder::panel("group", {}, 1, false,
                       {{Item::select("Mute Group", SynthPath{mute, group}), Item::switsch("Env Mode", SynthPath{env, mode}),
                         Item::knob("Pan", SynthPath{pan})},
                        {Item::switsch("FX Mode", SynthPath{fx, mode}), Item::knob("FX Level", SynthPath{fx, level})}}),
        Builder::button("Key", 2),
    };
    // The key's blocks draw no random values (their randomizer gives none), so the menu offers
    // no Randomize: laying an empty tree over the key would zero its level, pan and wave.
    PatchControllerEffects effects{
        Effect::editMenu(SynthPath{button}, specialSetupKeyPaths(), "JD800SpecialSetupKey", specialSetupKeyInitValues(), nullptr)};
    // The names lfo0 and lfo1 come from the two children built under "lfo". The numbers are shares
    // within their own row or column, so the sections stand to the LFO row as 5 to 2 in height.
    PatchController::Layout layout{
        Constraint::row({{"pitch", 5}, {"filter", 5}, {"amp", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"lfo0", 3.5}, {"lfo1", 3.5}, {"velo", 1}, {"group", 3.5}, {"button", 2}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"pitch", 5}, {"lfo0", 2}}, {Opt::alignAllLeading}),
    };
    // The index is the key, 0-60, and not the MIDI note. It arrives through the "tone" index set
    // by keyGroupIndexChanges and keySelectChanges.
    return PatchController::patch(PatchControllerPrefix::index(SynthPath{note}), std::nullopt, std::nullopt, std::move(builders),
                                  std::move(effects), std::move(layout));
  }();
  return page;
}

// One page serves all six groups. Its own index is the group, and what differs between groups is
// set anew by keyGroupIndexChanges.
const PatchController& specialSetupKeysController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        Builder::child(keyToneController(), "tone"),
        Builder::child(keyNameController(), "name", 2),
        // Not bound to a parameter: its value is the key's place in the group shown.
        Builder::panel("switch", {}, 1, true, {{Item::grid("", std::nullopt, 12, selector(), 12.0)}}),
    };
    // Two events can change the key on show: a new group and a choice in the grid. Both effects
    // therefore end in the same pair of child indexes.
    PatchControllerEffects effects{
        Effect::indexChange(Effect::ChangeFn(&keyGroupIndexChanges)),
        Effect::controlCommand(selector(), {}, &keySelectChanges),
    };
    PatchController::Layout layout{
        Constraint::row({{"name", 2.5}, {"switch", 13.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"tone", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"name", 1}, {"tone", 7}}, {Opt::alignAllLeading}),
    };
    // No prefix here: this page's index counts groups, while the children put the note and the
    // key's own index in front of their paths themselves.
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
  }();
  return page;
}

// Without a prefix, the paths must name the common block themselves. The bend and aftertouch
// values of that block are left to the outer page, where they stay in view while keys are edited.
const PatchController& specialSetupCommonController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {Builder::panel("eq", {}, std::nullopt, false,
                      {{Item::knob("Lo Gain", SynthPath{common, lo, gain}), Item::knob("Mid Gain", SynthPath{common, mid, gain}),
                        Item::knob("Hi Gain", SynthPath{common, hi, gain})},
                       {Item::switsch("Lo Freq", SynthPath{common, lo, freq}), Item::knob("Mid Freq", SynthPath{common, mid, freq}),
                        Item::knob("Mid Q", SynthPath{common, mid, q}), Item::switsch("Hi Freq", SynthPath{common, hi, freq})}})},
      {}, {Constraint::simpleGrid({{{"eq", 1}}})});
  return page;
}

PatchController specialSetupController() {
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "36–47", "48–59", "60–71", "72–83", "84–95", "96"}, std::nullopt, 1),
      Builder::panel("bend", {}, 1, false,
                     {{Item::knob("Bend Down", SynthPath{common, bend, down}), Item::knob("Bend Up", SynthPath{common, bend, up}),
                       Item::knob("Aftertouch", SynthPath{common, aftertouch, bend})}}),
  };
  PatchController::Layout layout{
      Constraint::row({{"switch", 12}, {"bend", 3}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  // The entries follow the switcher's labels one for one: Common is entry 0, and entry 3, labelled
  // 60–71, is group 2, whose first note is 2 * 12 + 36 = 60.
  std::vector<SynthPath> keys{{common}};
  // The bound is inclusive, as lastGroup is an index and not a count: six groups and Common make
  // the seven pages.
  for (int g = 0; g <= lastGroup; ++g) keys.push_back({note, i(g)});
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), {{{common}, specialSetupCommonController()},
                                                                                {{note}, specialSetupKeysController()}}));
}

}  // namespace Velkor::JD800
