// The TX802's performance page: eight part columns with the rules for linking a part to the
// one before it, for the alternate-assign switch and for the voice names of each bank.

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Pages.h"

namespace Omberly::TX802::Perf {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using State = PatchControllerState;
using Controls = PatchControllerControls;

// The switch sits on the stored offset but is given its own meaning by the effects in
// `partController`. The checkbox has an id apart from its path, and `altAssignEffect` hides it by
// that id.
constexpr PanelItemRecord row1[] = {
    {.kind = Kind::switsch, .label = "Linked", .path = {channel, offset}},
    {.kind = Kind::checkbox, .label = "Alt Assign", .path = {key, assign, group}, .id = {alt, assign}},
};
constexpr PanelItemRecord row2[] = {
    {.kind = Kind::switsch, .label = "Bank", .path = {voice, bank}},
    {.label = "Midi Ch", .path = {channel}},
};
// Has no choices of its own here; they depend on the bank and come from `voiceSelectOptions`.
constexpr PanelItemRecord row3[] = {{.kind = Kind::select, .label = "Voice", .path = {voice, number}}};
constexpr PanelItemRecord row4[] = {
    {.label = "Volume", .path = {volume}},
    {.kind = Kind::switsch, .label = "Output", .path = {out, assign}},
};
constexpr PanelItemRecord row5[] = {
    {.label = "Note Lo", .path = {note, lo}},
    {.label = "Note Hi", .path = {note, hi}},
};
constexpr PanelItemRecord row6[] = {
    {.label = "Note Shift", .path = {note, shift}},
    {.label = "Detune", .path = {detune}},
};
constexpr PanelItemRecord row7[] = {{.kind = Kind::checkbox, .label = "EG Damp", .path = {env, redamper}}};
constexpr PanelItemRecord row8[] = {{.label = "MicroT Tab", .path = {micro, tune}}};
// The "?" only holds the place: the column's number is put in under the id {text}.
constexpr PanelItemRecord row9[] = {{.kind = Kind::label, .label = "?", .id = {text}, .size = 13, .bold = true}};
constexpr std::span<const PanelItemRecord> rows[] = {row1, row2, row3, row4, row5, row6, row7, row8, row9};

const SynthPath offsetPath{channel, offset};

// A part is unlinked when its channel offset names its own column; any other offset links
// it to the part before.
bool linked(int offsetValue, int index) { return offsetValue != index; }

// Keys start at 0 and texts at 1, in step with the stored voice number: 0 is "1" and 63 is "64".
OptionMap numbers(int count) {
  OptionMap out;
  for (int k = 0; k < count; ++k) out[k] = std::to_string(k + 1);
  return out;
}

}  // namespace

ConfigParam voiceSelectOptions(const SynthPathInts& values, const State& state, const Controls&) {
  // Without a bank value the switch gets -1, which matches no case, and the select is left with no
  // choices.
  const auto bankValue = values[{voice, bank}];
  OptionMap options;
  switch (bankValue.value_or(-1)) {
    case 0:
      // The 64 internal voices are published as two banks of 32 names.
      for (int b = 0; b < 2; ++b) {
        auto names = state.params.find({patch, name, i(b)});
        // A bank whose names are not there yet is passed over; the other one still gets its proper
        // keys.
        if (names == state.params.end()) continue;
        // The second bank's names move up by 32, so its slot 4 becomes voice number 36.
        for (const auto& [k, text] : names->second.span.options()) options.insert_or_assign(k + 32 * b, text);
      }
      break;
    case 1: options = numbers(64); break;
    // Assigning copies the shared map, so the move at the end empties only the local copy.
    case 2: options = presetVoiceOptionsA(); break;
    case 3: options = presetVoiceOptionsB(); break;
    default: break;
  }
  return ConfigParam::span(ParmSpan::options(std::move(options)));
}

Effect altAssignEffect() {
  return Effect::change([](const State& state, const Controls&) -> AttrChanges {
    const int index = state.index;
    // The first part has none before it to compare with, so nothing is changed.
    if (index <= 0) return {};
    // Full paths are needed, as the neighbour's channel lies outside this column's own [part,
    // i(n)].
    const SynthPath mine{part, i(index), channel}, before{part, i(index - 1), channel};
    const auto values = state.updatedValuesForFullPaths({mine, before});
    if (!values) return {};
    // Two absent channels count as equal, one absent as unequal.
    return {AttrChange::hideItem((*values)[mine] != (*values)[before], {alt, assign})};
  });
}

const PatchController& partController() {
  static const PatchController page = [] {
    Effects effects{
        Effect::patchChangeWithContext(offsetPath, Effect::ValueContextFn([](int v, const State& state, const Controls&) -> AttrChanges {
                                         // A linked part is dimmed. In the third column (index 2)
                                         // a stored 2 leaves the panel bright and a stored 1 dims
                                         // it.
                                         return {AttrChange::dimPanel(linked(v, state.index), std::nullopt)};
                                       })),
        Effect::indexChange(Effect::IndexFn([](int index) -> AttrChanges { return {AttrChange::hideItem(index == 0, offsetPath)}; })),
        // Either state is named: a blank switch would not say what pressing it does.
        Effect::setup({AttrChange::configCtrl(offsetPath, ConfigParam::span(ParmSpan::opts({"Off", "\u2190 On"})))}),
        // The switch shows whether the part is linked, not the stored offset.
        Effect::patchChangeWithContext(offsetPath, Effect::ValueContextFn([](int v, const State& state, const Controls&) -> AttrChanges {
                                         // Without this the third column would try to show 2 or 1
                                         // on a switch that knows only 1 for on and 0 for off.
                                         return {AttrChange::setValue(offsetPath, linked(v, state.index) ? 1 : 0)};
                                       })),
        // Linking the first part would store an offset of -1, which no instrument takes.
        Effect::controlChange(offsetPath, Effect::ChangeFn([](const State& state, const Controls& controls) -> AttrChanges {
                                auto reported = controls.find(offsetPath);
                                // Only a reported 0 means off; a control missing from the report
                                // is treated as on.
                                const bool off = reported != controls.end() && reported->second == 0;
                                // The way back from the switch to the data: in the fourth column
                                // (index 3) off stores 3, its own column, and on stores 2, the one
                                // before.
                                const int stored = off ? state.index : std::max(0, state.index - 1);
                                // Writes the column number, not the switch's 0 or 1. This pairs
                                // with the two effects above that read the stored offset, and all
                                // three must agree on what counts as linked.
                                return {AttrChange::paramsChange(SynthPathInts{{offsetPath, stored}})};
                              })),
        altAssignEffect(),
    };
    // Ties the select's choices to the bank: its path is handed to the selector, and
    // `voiceSelectOptions` reads it from the values.
    effects = std::move(effects) << Effects::patchSelector({voice, number}, std::vector<SynthPath>{{voice, bank}}, voiceSelectOptions);
    // Stored number and select use the same values, so the plain effects do for both directions,
    // unlike the offset with its own translation.
    effects.push_back(Effect::basicPatchChange({voice, number}));
    effects.push_back(Effect::basicControlChange({voice, number}));
    // Index 0 is titled "1". The index given to the column is the same one that the effects above
    // read as `state.index`.
    return PatchController::index({part}, {text}, [](int index) { return std::to_string(index + 1); }, std::nullopt, std::nullopt,
                                  {PatchControllerBuilder::gridRecords(rows, std::nullopt, 1, false)}, std::move(effects));
  }();
  return page;
}

// One controller is used for all eight columns. It can be shared because nothing in it is fixed to
// a part: paths, title and link rules all follow from the column's index.
const PatchController& pageController() {
  static const PatchController page = PatchController::oneRow(std::nullopt, 8, partController());
  return page;
}

}  // namespace Omberly::TX802::Perf
