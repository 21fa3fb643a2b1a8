// The wave, pitch, filter and amplitude panels of a JV-80/JV-880 tone, in the compact form of
// the one-tone page and the taller column form of the four-tone section pages; their envelope
// displays; and the pan effects the rhythm note shares.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV80 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using DisplayMap = PatchControllerDisplayMap;
using Rows = std::vector<std::vector<Item>>;

std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// The envelope display first, then the row's knobs.
std::vector<Item> afterDisplay(const JV80EnvItem& envelope, std::span<const PanelItemRecord> records) {
  // An envelope item is a pair: the display, copied here because the pair is shared by both forms
  // of the page, and its edit menu. Only the display goes into the row, so the caller must also
  // put envelope.second among the panel's effects, or the display is left without its menu.
  std::vector<Item> out{envelope.first};
  for (auto& item : items(records)) out.push_back(std::move(item));
  return out;
}

// Builds one grid without a prefix, so every record in the rows has to carry its path from the
// root of the tone. The one-tone pages pass no colour and the columns pass 1.
PatchController panel(std::optional<int> color, const Rows& rows, Effects effects) {
  return PatchController::patch(std::nullopt, color, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)},
                                std::move(effects));
}

// ---- Wave ----

constexpr PanelItemRecord waveRow[] = {
    {.kind = Kind::switsch, .label = "Group", .path = {wave, group}},
    {.kind = Kind::select, .label = "Wave", .id = {wave, number}},
};

// ---- Envelope knobs, shared by both forms ----

constexpr PanelItemRecord pitchTimes[] = {
    {.label = "T1", .path = {pitch, env, sp::time, i(0)}},
    {.label = "T2", .path = {pitch, env, sp::time, i(1)}},
    {.label = "T3", .path = {pitch, env, sp::time, i(2)}},
    {.label = "T4", .path = {pitch, env, sp::time, i(3)}},
};
// The one-tone form ends the row of times with the velocity knob for T1. The column form uses
// pitchTimes instead and gathers its velocity knobs in palettePitchVelo.
constexpr PanelItemRecord pitchTimesVelo[] = {
    {.label = "T1", .path = {pitch, env, sp::time, i(0)}},
    {.label = "T2", .path = {pitch, env, sp::time, i(1)}},
    {.label = "T3", .path = {pitch, env, sp::time, i(2)}},
    {.label = "T4", .path = {pitch, env, sp::time, i(3)}},
    {.label = "Velo\u2192T1", .path = {pitch, env, velo, sp::time, i(0)}},
};
constexpr PanelItemRecord pitchLevels[] = {
    {.label = "L1", .path = {pitch, env, level, i(0)}},
    {.label = "L2", .path = {pitch, env, level, i(1)}},
    {.label = "L3", .path = {pitch, env, level, i(2)}},
    {.label = "L4", .path = {pitch, env, level, i(3)}},
};
// The last knob is a time sensitivity although the row holds levels: it is the T4 partner of the
// T1 knob that closes the row of times. The tone has velocity sensitivities for times i(0) and
// i(3) only.
constexpr PanelItemRecord pitchLevelsVelo[] = {
    {.label = "L1", .path = {pitch, env, level, i(0)}},
    {.label = "L2", .path = {pitch, env, level, i(1)}},
    {.label = "L3", .path = {pitch, env, level, i(2)}},
    {.label = "L4", .path = {pitch, env, level, i(3)}},
    {.label = "Velo\u2192T4", .path = {pitch, env, velo, sp::time, i(3)}},
};

constexpr PanelItemRecord filterTimes[] = {
    {.label = "T1", .path = {filter, env, sp::time, i(0)}},
    {.label = "T2", .path = {filter, env, sp::time, i(1)}},
    {.label = "T3", .path = {filter, env, sp::time, i(2)}},
    {.label = "T4", .path = {filter, env, sp::time, i(3)}},
};
constexpr PanelItemRecord filterTimesVelo[] = {
    {.label = "T1", .path = {filter, env, sp::time, i(0)}},
    {.label = "T2", .path = {filter, env, sp::time, i(1)}},
    {.label = "T3", .path = {filter, env, sp::time, i(2)}},
    {.label = "T4", .path = {filter, env, sp::time, i(3)}},
    {.label = "Velo\u2192T1", .path = {filter, env, velo, sp::time, i(0)}},
};
constexpr PanelItemRecord filterLevels[] = {
    {.label = "L1", .path = {filter, env, level, i(0)}},
    {.label = "L2", .path = {filter, env, level, i(1)}},
    {.label = "L3", .path = {filter, env, level, i(2)}},
    {.label = "L4", .path = {filter, env, level, i(3)}},
};
constexpr PanelItemRecord filterLevelsVelo[] = {
    {.label = "L1", .path = {filter, env, level, i(0)}},
    {.label = "L2", .path = {filter, env, level, i(1)}},
    {.label = "L3", .path = {filter, env, level, i(2)}},
    {.label = "L4", .path = {filter, env, level, i(3)}},
    {.label = "Velo\u2192T4", .path = {filter, env, velo, sp::time, i(3)}},
};

constexpr PanelItemRecord ampTimes[] = {
    {.label = "T1", .path = {amp, env, sp::time, i(0)}},
    {.label = "T2", .path = {amp, env, sp::time, i(1)}},
    {.label = "T3", .path = {amp, env, sp::time, i(2)}},
    {.label = "T4", .path = {amp, env, sp::time, i(3)}},
};
constexpr PanelItemRecord ampTimesVelo[] = {
    {.label = "T1", .path = {amp, env, sp::time, i(0)}},
    {.label = "T2", .path = {amp, env, sp::time, i(1)}},
    {.label = "T3", .path = {amp, env, sp::time, i(2)}},
    {.label = "T4", .path = {amp, env, sp::time, i(3)}},
    {.label = "Velo\u2192T1", .path = {amp, env, velo, sp::time, i(0)}},
};
// Three levels: the amplitude always ends at zero.
constexpr PanelItemRecord ampLevelsVelo[] = {
    {.label = "L1", .path = {amp, env, level, i(0)}},
    {.label = "L2", .path = {amp, env, level, i(1)}},
    {.label = "L3", .path = {amp, env, level, i(2)}},
    {.label = "Velo\u2192T4", .path = {amp, env, velo, sp::time, i(3)}},
};
// The spacer fills the place that the fourth level takes in pitchLevels and filterLevels, since
// the amplitude envelope has no such parameter.
constexpr PanelItemRecord ampLevelsSpaced[] = {
    {.label = "L1", .path = {amp, env, level, i(0)}},
    {.label = "L2", .path = {amp, env, level, i(1)}},
    {.label = "L3", .path = {amp, env, level, i(2)}},
    {.kind = Kind::spacer, .width = 2},
};

// ---- Pitch ----

constexpr PanelItemRecord tonePitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Random Pitch", .path = {sp::random, pitch}},
    {.label = "Key\u2192Pitch", .path = {pitch, keyTrk}},
};
// Three knobs are enough for this row, because afterDisplay puts the envelope display in front of
// them.
constexpr PanelItemRecord tonePitchRow2[] = {
    {.label = "Env Depth", .path = {pitch, env, depth}},
    {.label = "Key\u2192Env T", .path = {pitch, env, sp::time, keyTrk}},
    {.label = "Velo\u2192Env", .path = {pitch, env, velo, sens}},
};
constexpr PanelItemRecord palettePitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Random Amt", .path = {sp::random, pitch}},
    {.label = "Key\u2192Pitch", .path = {pitch, keyTrk}},
};
constexpr PanelItemRecord palettePitchRow2[] = {
    {.label = "Env\u2192Pitch", .path = {pitch, env, depth}},
    {.label = "Key\u2192Env T", .path = {pitch, env, sp::time, keyTrk}},
};
constexpr PanelItemRecord palettePitchVelo[] = {
    {.label = "Velo\u2192Env", .path = {pitch, env, velo, sens}},
    {.label = "Velo\u2192T1", .path = {pitch, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {pitch, env, velo, sp::time, i(3)}},
};
constexpr PanelItemRecord palettePitchLfo[] = {
    {.label = "LFO 1", .path = {lfo, i(0), pitch}},
    {.label = "LFO 2", .path = {lfo, i(1), pitch}},
};

// ---- Filter ----

constexpr PanelItemRecord toneFilterRow1[] = {
    {.kind = Kind::switsch, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.kind = Kind::switsch, .label = "Reson Mode", .path = {reson, mode}},
    {.label = "Key\u2192Cutoff", .path = {cutoff, keyTrk}},
};
constexpr PanelItemRecord toneFilterRow2[] = {
    {.label = "Env Depth", .path = {filter, env, depth}},
    {.label = "Key\u2192Env T", .path = {filter, env, sp::time, keyTrk}},
    {.label = "Velo\u2192Env", .path = {filter, env, velo, sens}},
    {.label = "Velo Crv", .path = {filter, env, velo, curve}},
};
constexpr PanelItemRecord paletteFilterRow1[] = {
    {.kind = Kind::switsch, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.kind = Kind::switsch, .label = "Reson Mode", .path = {reson, mode}},
};
constexpr PanelItemRecord paletteFilterRow2[] = {
    {.label = "Env\u2192Cutoff", .path = {filter, env, depth}},
    {.label = "Key\u2192Env T", .path = {filter, env, sp::time, keyTrk}},
};
constexpr PanelItemRecord paletteFilterVelo[] = {
    {.label = "Velo\u2192Env", .path = {filter, env, velo, sens}},
    {.label = "Velo\u2192T1", .path = {filter, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {filter, env, velo, sp::time, i(3)}},
};
// The label "Env Velo Crv" names the envelope because this row stands apart from the envelope
// knobs; the one-tone page calls the same parameter "Velo Crv" in toneFilterRow2.
constexpr PanelItemRecord paletteFilterKey[] = {
    {.label = "Key\u2192Cutoff", .path = {cutoff, keyTrk}},
    {.label = "Env Velo Crv", .path = {filter, env, velo, curve}},
};
constexpr PanelItemRecord paletteFilterLfo[] = {
    {.label = "LFO 1", .path = {lfo, i(0), filter}},
    {.label = "LFO 2", .path = {lfo, i(1), filter}},
};

// ---- Amplitude ----

constexpr PanelItemRecord toneAmpRow1[] = {
    {.label = "Level", .path = {tone, level}},
    {.label = "Key\u2192Level", .path = {bias, level}},
    {.label = "Pan", .id = {pan}},
    {.kind = Kind::checkbox, .label = "Random Pan", .id = {sp::random, pan}},
    {.label = "Key\u2192Pan", .path = {pan, keyTrk}},
};
constexpr PanelItemRecord toneAmpRow2[] = {
    {.label = "Key\u2192Env T", .path = {amp, env, sp::time, keyTrk}},
    {.label = "Velo\u2192Env", .path = {amp, env, velo, sens}},
    {.label = "Velo Crv", .path = {amp, env, velo, curve}},
};
constexpr PanelItemRecord paletteAmpRow1[] = {
    {.label = "Level", .path = {tone, level}},
    {.label = "Key\u2192Level", .path = {bias, level}},
};
constexpr PanelItemRecord paletteAmpRow2[] = {
    {.label = "Velo Crv", .path = {amp, env, velo, curve}},
    {.label = "Key\u2192Env T", .path = {amp, env, sp::time, keyTrk}},
};
constexpr PanelItemRecord paletteAmpVelo[] = {
    {.label = "Velo\u2192Env", .path = {amp, env, velo, sens}},
    {.label = "Velo\u2192T1", .path = {amp, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {amp, env, velo, sp::time, i(3)}},
};
// Pan and Random Pan carry an id and not a path, because both stand for the single stored
// parameter [pan]. The effects of jv80AmpEffects carry values between that parameter and the two
// controls, so a panel using these records needs those effects as well.
constexpr PanelItemRecord paletteAmpPan[] = {
    {.label = "Pan", .id = {pan}},
    {.kind = Kind::checkbox, .label = "Random Pan", .id = {sp::random, pan}},
    {.label = "Key\u2192Pan", .path = {pan, keyTrk}},
};
constexpr PanelItemRecord paletteAmpLfo[] = {
    {.label = "LFO 1", .path = {lfo, i(0), amp}},
    {.label = "LFO 2", .path = {lfo, i(1), amp}},
};

// One past the knob's top value of 127. The tone's [pan] parameter has a maximum of 128 to make
// room for it, and both pan functions below rely on this number.
constexpr int randomPan = 128;
// What the instrument's randomizer centres on; a knob that never had a value stands there.
constexpr int centrePan = 64;

// Both filter panels take their effects from here: the envelope's edit menu, and dimming that
// follows [filter, type], where 0 is "Off".
Effects filterEffects() { return {jv80FilterEnvItem().second, Effect::dimsOn(SynthPath{filter, type})}; }

}  // namespace

// Chooses the list of wave names for the wave select from the tone's wave group. Group 0, or a
// group not yet known, gives the internal waves; group 1 gives the waves of the installed
// expansion board; any other value, such as 2 for PCM, gives the list of numbered waves.
ConfigParam jv80WaveConfigParam(const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
  const int chosen = values[SynthPath{wave, group}].value_or(0);
  if (chosen == 0) return ConfigParam::span(ParmSpan::options(jv80InternalWaveOptions()));
  if (chosen != 1) return ConfigParam::span(ParmSpan::options(jv80WaveNumberOptions()));
  // The card settings publish the installed board as the number of the parameter [pcm].
  const auto found = state.params.find({pcm});
  // The board number counts as 0 both when [pcm] is not among the parameters and when it is there
  // without a value. That 0 is then looked up like any other number.
  const int board = found == state.params.end() ? 0 : found->second.p.value_or(0);
  const auto& boards = SRJVBoard::boards();
  const auto it = boards.find(board);
  // A number that matches no board falls back to the pop board, so the select still has a list to
  // show. The cast makes the fallback a plain VelkorBoard reference, because both arms of the
  // conditional have to meet in one type.
  const VelkorBoard& installed = it == boards.end() ? static_cast<const VelkorBoard&>(SRJVBoard::pop()) : it->second;
  return ConfigParam::span(ParmSpan::options(ParmSpan::makeOptions(installed.waves())));
}

const PatchController& jv80WaveController() {
  // Built on the first call and shared from then on. The caller gets a reference to this one
  // object, which lives until the program ends.
  static const PatchController page = [] {
    // The wave select has an id and no path, so these two effects have to tie it to [wave,
    // number]: one brings patch changes to the control, the other sends the user's choice to the
    // patch.
    Effects effects{Effect::basicPatchChange({wave, number}), Effect::basicControlChange({wave, number})};
    using ParamMap = std::function<ConfigParam(const SynthPathInts&, const PatchControllerState&, const PatchControllerControls&)>;
    // Ties the select's options to [wave, group]. That path must stay in the list, because it is
    // the value jv80WaveConfigParam reads to decide which names to show.
    effects = std::move(effects) << Effects::patchSelector(SynthPath{wave, number}, std::vector<SynthPath>{{wave, group}},
                                                           ParamMap(&jv80WaveConfigParam));
    return panel(1, {items(waveRow)}, std::move(effects));
  }();
  return page;
}

// Builds the display of a four-stage envelope together with its edit menu, from the path under
// which the envelope's parameters lie. The bipolar flag is for envelopes whose levels swing to
// both sides of a middle value: it selects the scaling of the levels and the form of the display.
JV80EnvItem jv80EnvItem(std::string label, SynthPath prefix, bool bipolar) {
  std::vector<SynthPath> paths;
  std::vector<DisplayMap> maps;
  // Each turn adds a full path for the menu and a short one for the display, which srcPrefix
  // completes. With prefix [pitch, env] and k = 2, both lead to [pitch, env, time, i(2)]. Times
  // run from 0 to 127 and are scaled by 127.
  for (int k = 0; k < 4; ++k) {
    paths.push_back(prefix + SynthPath{sp::time, i(k)});
    maps.push_back(DisplayMap::unit({sp::time, i(k)}, std::nullopt, 127).srcPrefix(prefix));
  }
  // The levels come after all four times, so both lists hold times 0 to 3 and then levels 0 to 3.
  // Both loops must keep the same order for the menu and the display.
  for (int k = 0; k < 4; ++k) {
    paths.push_back(prefix + SynthPath{level, i(k)});
    // Centred on 63, so 0 and 126 reach the edges.
    const DisplayMap map = bipolar ? DisplayMap::src({level, i(k)}, std::nullopt, [](double v) { return (v - 63) / 63; })
                                   : DisplayMap::unit({level, i(k)}, std::nullopt, 127);
    maps.push_back(map.srcPrefix(prefix));
  }
  // The display and the menu meet through the id [env], which is the same on both lines; if one
  // changed alone, the menu would no longer belong to the display. The id is the same for all
  // three envelopes, so one panel can hold only one of them without a clash.
  return {Item::display(PatchControllerDisplay::timeLevelEnv(4, 2, bipolar), std::move(label), std::move(maps), SynthPath{env}),
          Effect::editMenu(SynthPath{env}, std::move(paths), "JV880RateLevelEnvelope", std::nullopt, nullptr)};
}

// The pitch envelope is the bipolar one: its levels are stored around 64 and can pull the pitch up
// or down. The filter and amplitude levels run from 0 upwards.
const JV80EnvItem& jv80PitchEnvItem() {
  static const JV80EnvItem item = jv80EnvItem("Pitch", {pitch, env}, true);
  return item;
}

const JV80EnvItem& jv80FilterEnvItem() {
  static const JV80EnvItem item = jv80EnvItem("Filter", {filter, env}, false);
  return item;
}

const JV80EnvItem& jv80AmpEnvItem() {
  static const JV80EnvItem item = jv80EnvItem("Amp", {amp, env}, false);
  return item;
}

// Spreads the stored pan over its two controls. A value of 30 unticks the box, undims the knob and
// sets it to 30. A value of 128 ticks the box and dims the knob; what then happens to the knob's
// position depends on the event that brought the value.
PatchControllerAttrChanges jv80PanChanges(int value, const PatchControllerState& state, const PatchControllerControls&) {
  const bool isRandom = value == randomPan;
  PatchControllerAttrChanges out{AttrChange::dimItem(isRandom, {pan}, 0.0), AttrChange::setValue({sp::random, pan}, isRandom ? 1 : 0)};
  // 128 is no position of the knob, so it is never written there. Only 0 to 127 move the knob.
  if (value <= 127) {
    out.push_back(AttrChange::setValue({pan}, value));
  } else if (!state.event.is<PatchControllerState::Event::ValuesChange>()) {
    // A patch (or another tone) that arrives random gives the knob no position of its own:
    // what it showed belongs to something else. Unticking then starts from the centre.
    out.push_back(AttrChange::setValue({pan}, centrePan));
  }
  // Random ticked here: the knob keeps its position, to come back to when unticked.
  return out;
}

// Works out the pan to store when the box is clicked. Ticking stores 128. Unticking stores what
// the knob still holds, which works because jv80PanChanges leaves the knob alone while values are
// edited: from 30, ticking stores 128 and unticking stores 30 again.
std::optional<PatchChange> jv80RandomPanChange(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto box = controls.find({sp::random, pan});
  // A box that is missing from the controls counts as unticked, so the knob's value is used.
  if (box != controls.end() && box->second == 1) return PatchChange::paramsChange(SynthPathInts{{{pan}, randomPan}});
  const auto knob = controls.find({pan});
  // A knob that is not among the controls has no position to return to, so the centre, 64, is
  // stored.
  return PatchChange::paramsChange(SynthPathInts{{{pan}, knob == controls.end() ? centrePan : knob->second}});
}

const PatchControllerEffects& jv80AmpEffects() {
  // The first effect leads from the stored pan to both controls, the next two lead back from the
  // knob and from the box. They belong together: without the first, the box would not follow a new
  // patch, and without the third, ticking it would store nothing. The envelope's menu comes along
  // for the display in both amplitude panels.
  static const Effects effects{
      Effect::patchChangeWithContext(SynthPath{pan}, Effect::ValueContextFn(&jv80PanChanges)),
      Effect::basicControlChange({pan}),
      Effect::controlChange(SynthPath{sp::random, pan}, Effect::PatchChangeFn(&jv80RandomPanChange)),
      jv80AmpEnvItem().second,
  };
  return effects;
}

// The shared envelope pair is used twice, its display in the second row and its menu as the
// panel's only effect.
PatchController jv80TonePitchController() {
  return panel(std::nullopt,
               {items(tonePitchRow1), afterDisplay(jv80PitchEnvItem(), tonePitchRow2), items(pitchTimesVelo), items(pitchLevelsVelo)},
               {jv80PitchEnvItem().second});
}

// Holds six rows. jv80PaletteWavePitchController gives this panel a height of 6 to match, so a row
// added or removed here must be followed there.
PatchController jv80PalettePitchController() {
  return panel(1,
               {items(palettePitchRow1), afterDisplay(jv80PitchEnvItem(), palettePitchRow2), items(pitchTimes), items(pitchLevels),
                items(palettePitchVelo), items(palettePitchLfo)},
               {jv80PitchEnvItem().second});
}

PatchController jv80PaletteWavePitchController() {
  using Constraint = PatchControllerConstraint;
  // The heights 1 and 6 are the row counts of the two panels, so all rows come out equally high.
  // Their sum of 7 is also the row count of the filter and amplitude columns, which keeps the
  // columns of a section alike.
  return PatchController::patch(std::nullopt, 1, std::nullopt,
                                {Builder::child(jv80WaveController(), "wave", std::nullopt, false),
                                 Builder::child(jv80PalettePitchController(), "pitch", std::nullopt, false)},
                                {}, {Constraint::grid({{{{"wave", 1}}, 1}, {{{"pitch", 1}}, 6}})});
}

PatchController jv80ToneFilterController() {
  return panel(std::nullopt,
               {items(toneFilterRow1), afterDisplay(jv80FilterEnvItem(), toneFilterRow2), items(filterTimesVelo), items(filterLevelsVelo)},
               filterEffects());
}

// Seven rows, as many as the wave and pitch column has in all. Velocity, key and LFO knobs get
// rows of their own here, where the one-tone page folds the velocity knobs into the envelope rows
// and leaves the LFO depths out.
PatchController jv80PaletteFilterController() {
  return panel(1,
               {items(paletteFilterRow1), afterDisplay(jv80FilterEnvItem(), paletteFilterRow2), items(filterTimes), items(filterLevels),
                items(paletteFilterVelo), items(paletteFilterKey), items(paletteFilterLfo)},
               filterEffects());
}

PatchController jv80ToneAmpController() {
  return panel(std::nullopt,
               {items(toneAmpRow1), afterDisplay(jv80AmpEnvItem(), toneAmpRow2), items(ampTimesVelo), items(ampLevelsVelo)},
               jv80AmpEffects());
}

// Uses ampLevelsSpaced, without a velocity knob, because paletteAmpVelo already holds both
// velocity times. Panels with paletteAmpPan need jv80AmpEffects, or the pan controls would stay
// unconnected.
PatchController jv80PaletteAmpController() {
  return panel(1,
               {items(paletteAmpRow1), afterDisplay(jv80AmpEnvItem(), paletteAmpRow2), items(ampTimes), items(ampLevelsSpaced),
                items(paletteAmpVelo), items(paletteAmpPan), items(paletteAmpLfo)},
               jv80AmpEffects());
}

}  // namespace Velkor::JV80
