// The minilogue program editor: a switcher over the main page, the note, velocity and gate
// pages of the sixteen steps and one motion page shared by the four motion slots, beside the
// sequencer settings.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::Minilogue::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using MlvItem = PatchControllerPanelItem;
using MlvBuilder = PatchControllerBuilder;
using MlvConstraint = PatchControllerConstraint;
using MlvOpt = MlvConstraint::FormatOption;
using MlvAttr = PatchControllerAttrChange;
using MlvEffect = PatchControllerEffect;
using MlvKind = PanelItemRecord::Kind;

// Assembles the screens of one minilogue program as trees of panels, effects and layout
// constraints, with controller() as the top of the tree. Most controls are bound to a parameter
// path and need nothing more; the voice-mode depth, the gate times and the tempo have controls
// with ids of their own, and effects convert the stored value on the way in and the position on
// the way out. Rows become panels or step columns, columns become one-row pages, and controller()
// maps keys to the finished pages. The main, motion and top pages are function-local statics,
// built on first request. The paths are the link to parms(), so a path has to change in both
// places.
constexpr int mlvStepCount = 16;
// Lanes per step, and the range of the index after seq in the paths. This and the step count have
// to agree with the repeat counts of 4 and 16 from which mlLaneParms builds those parameters.
constexpr int mlvLaneCount = 4;
/// The gate knob's last position, "Tie".
constexpr int mlvTie = 73;

// ---- The main page ----

// clang-format off
constexpr PanelItemRecord mlvOsc1Row[] = {
    {.kind = MlvKind::switsch, .label = "VCO 1", .path = {osc, i(0), wave}},
    {.kind = MlvKind::switsch, .label = "Octave", .path = {osc, i(0), octave}},
    {.label = "Pitch", .path = {osc, i(0), pitch}},
    {.label = "Shape", .path = {osc, i(0), shape}},
};
constexpr PanelItemRecord mlvOsc2Row[] = {
    {.kind = MlvKind::switsch, .label = "VCO 2", .path = {osc, i(1), wave}},
    {.kind = MlvKind::switsch, .label = "Octave", .path = {osc, i(1), octave}},
    {.label = "Pitch", .path = {osc, i(1), pitch}},
    {.label = "Shape", .path = {osc, i(1), shape}},
};
// Second row of the osc2 panel. Cross mod, sync and ring carry no oscillator index in their paths
// because the program holds one of each.
constexpr PanelItemRecord mlvOsc2ModRow[] = {
    {.label = "Cross Mod", .path = {cross, mod, depth}},
    {.label = "Pitch Env", .path = {osc, i(1), pitch, env, amt}},
    {.kind = MlvKind::checkbox, .label = "Sync", .path = {sp::sync}},
    {.kind = MlvKind::checkbox, .label = "Ring", .path = {ringMod}},
};
// The three levels are separate one-item rows, so the mix panel is a single stack and takes a
// relative width of 1 in the page's top row.
constexpr PanelItemRecord mlvMix1Row[] = {{.label = "V1 Level", .path = {osc, i(0), level}}};
constexpr PanelItemRecord mlvMix2Row[] = {{.label = "V2 Level", .path = {osc, i(1), level}}};
constexpr PanelItemRecord mlvMix3Row[] = {{.label = "Noise", .path = {noise, level}}};
constexpr PanelItemRecord mlvFilter1Row[] = {{.label = "Cutoff", .path = {cutoff}}, {.label = "Resonance", .path = {reson}}};
constexpr PanelItemRecord mlvFilter2Row[] = {
    {.kind = MlvKind::switsch, .label = "Velocity", .path = {cutoff, velo}},
    {.label = "Env Amt", .path = {cutoff, env, amt}},
};
// The filter type is one bit, so a checkbox covers it; key tracking is a two-bit field with three
// listed values and needs a switch.
constexpr PanelItemRecord mlvFilter3Row[] = {
    {.kind = MlvKind::checkbox, .label = "4-Pole", .path = {cutoff, type}},
    {.kind = MlvKind::switsch, .label = "Key Track", .path = {cutoff, key, trk}},
};
constexpr PanelItemRecord mlvAmpEnvRow[] = {
    {.label = "Amp Attack", .path = {amp, env, attack}},
    {.label = "Decay", .path = {amp, env, decay}},
    {.label = "Sustain", .path = {amp, env, sustain}},
    {.label = "Release", .path = {amp, env, release}},
};
constexpr PanelItemRecord mlvEnvRow[] = {
    {.label = "EG Attack", .path = {env, attack}},
    {.label = "Decay", .path = {env, decay}},
    {.label = "Sustain", .path = {env, sustain}},
    {.label = "Release", .path = {env, release}},
};
// Porta Time runs over the entries of portamentoOptions, where 0 reads "Off" and 1 reads "0", so
// the number on show is one below the number stored.
constexpr PanelItemRecord mlvPortaRow[] = {
    {.kind = MlvKind::switsch, .label = "Porta", .path = {porta, mode}},
    {.label = "Porta Time", .path = {porta, sp::time}},
    {.kind = MlvKind::checkbox, .label = "Porta BPM", .path = {porta, tempo}},
};
constexpr PanelItemRecord mlvLfo1Row[] = {
    {.kind = MlvKind::switsch, .label = "LFO Wave", .path = {lfo, wave}},
    {.kind = MlvKind::switsch, .label = "EG Mod", .path = {lfo, env}},
};
constexpr PanelItemRecord mlvLfo2Row[] = {
    {.label = "Rate", .path = {lfo, rate}},
    {.label = "Int", .path = {lfo, amt}},
    {.kind = MlvKind::switsch, .label = "Target", .path = {lfo, dest}},
};
constexpr PanelItemRecord mlvLfo3Row[] = {
    {.kind = MlvKind::checkbox, .label = "Key Sync", .path = {lfo, key, sp::sync}},
    {.kind = MlvKind::checkbox, .label = "BPM Sync", .path = {lfo, tempo, sp::sync}},
    {.kind = MlvKind::checkbox, .label = "Voice Sync", .path = {lfo, voice, sp::sync}},
};
constexpr PanelItemRecord mlvDelayRow[] = {
    {.kind = MlvKind::switsch, .label = "Delay", .path = {delay, out}},
    {.label = "HPF", .path = {delay, hi, pass}},
    {.label = "Time", .path = {delay, sp::time}},
    {.label = "Feedback", .path = {delay, feedback}},
};
// The two VMD items carry an id instead of a path, as neither may write its raw position to the
// depth parameter. They are the knob and the menu for the same depth; mlvDepthShown hides one of
// them, and mlvDepthControl turns a move of either into a stored depth.
constexpr PanelItemRecord mlvModeRow[] = {
    {.kind = MlvKind::select, .label = "Voice Mode", .path = {voice, mode}},
    {.label = "VMD", .id = {depth}},
    {.kind = MlvKind::select, .label = "VMD", .id = {depth, op}},
    {.kind = MlvKind::select, .label = "Slider", .path = {slider}},
    {.label = "Bend Up", .path = {bend, up}},
    {.label = "Bend Down", .path = {bend, down}},
};
constexpr PanelItemRecord mlvOctRow[] = {
    {.label = "Keybd Oct", .path = {key, octave}},
    {.label = "Level", .path = {pgm, level}},
    {.label = "Velo", .path = {amp, velo}},
};
// clang-format on

/// What the depth of each voice mode means: its label, whether a menu shows it, and its range
/// (a menu's range is its list).
struct MlvDepthMode {
  // Given to the knob and the menu alike, so the name is right whichever of the two is on show.
  std::string_view label;
  // True shows the menu and hides the knob; false does the reverse.
  bool menu;
  int lo;
  // Inclusive. For a menu it is the length of the list less one, as in 13 for the fourteen chords.
  int hi;
};

// Indexed by the stored voice mode, so the rows must keep the order of mlVoiceModeTexts: Poly,
// Duo, Unison, Mono, Chord, Delay, Arp, Sidechain. A row moved here but not there would give a
// mode the label and range of another.
constexpr MlvDepthMode mlvDepthModes[] = {
    {"Invert", false, 0, 8}, {"Detune", false, 0, 50}, {"Detune", false, 0, 50}, {"Sub", false, 0, 1023},
    {"Chord", true, 0, 13},  {"Delay", true, 0, 11},   {"Arp", true, 0, 12},     {"Sidechain", false, 0, 1023},
};
// Index of the "Sub" row above; it has to follow that row if the table is reordered.
constexpr int mlvMonoMode = 3;

// The path is a static inside the function, so it is built at first use, whatever the
// initialization order of other files, and the returned reference stays valid afterwards. The
// three accessors that follow work the same way.
const SynthPath& mlvModePath() {
  static const SynthPath path{voice, mode};
  return path;
}
const SynthPath& mlvDepthPath() {
  // Names the stored ten-bit parameter, unlike the two ids after it, which name controls on the
  // panel.
  static const SynthPath path{voice, mode, depth};
  return path;
}
const SynthPath& mlvDepthKnob() {
  // Has to equal the id of the first VMD item in mlvModeRow, and the menu's id that of the second;
  // otherwise the effects would address a control the panel does not have.
  static const SynthPath id{depth};
  return id;
}
const SynthPath& mlvDepthMenu() {
  static const SynthPath id{depth, op};
  return id;
}

/// A missing voice mode is Poly; one beyond the list is Mono.
int mlvResolvedMode(std::optional<int> value) {
  const int mode = value.value_or(0);
  // Both bounds are tested, so the result is a valid index into mlvDepthModes: 7 stays 7, while -1
  // and 8 become 3.
  return mode < 0 || mode >= static_cast<int>(std::size(mlvDepthModes)) ? mlvMonoMode : mode;
}

const std::vector<std::string>& mlvDepthOptions(int mode) {
  // The function returns a reference, so the empty answer for modes without a menu has to outlive
  // the call. The case numbers below are the rows whose menu flag is true; another menu mode needs
  // a case as well as a row.
  static const std::vector<std::string> none;
  switch (mode) {
    case 4: return chordOptions();
    case 5: return delayTimeOptions();
    case 6: return arpTypeOptions();
    default: return none;
  }
}

// The inward half of the depth conversion. It updates the hidden control along with the visible
// one, so both already have the right label, range and value when a mode change swaps them.
PatchControllerAttrChanges mlvDepthShown(const SynthPathInts& values) {
  const int mode = mlvResolvedMode(values[mlvModePath()]);
  const MlvDepthMode& m = mlvDepthModes[mode];
  const IntRange range = voiceModeDepthRange(mode);
  // The depth is stored on a scale of 0-1023 in every mode and rescaled for display: 1023 lands on
  // 8 in Poly and on 13, the last chord, in Chord. A missing depth counts as 0.
  const int shown = zv::map(values[mlvDepthPath()].value_or(0), {0, 1023}, range);
  const std::string label(m.label);
  return {
      MlvAttr::setCtrlLabel(mlvDepthKnob(), label),
      MlvAttr::setCtrlLabel(mlvDepthMenu(), label),
      MlvAttr::hideItem(!m.menu, mlvDepthMenu()),
      MlvAttr::hideItem(m.menu, mlvDepthKnob()),
      MlvAttr::setValue(mlvDepthKnob(), shown),
      MlvAttr::setValue(mlvDepthMenu(), shown),
      MlvAttr::configCtrl(mlvDepthKnob(), PatchControllerConfigParam::span(ParmSpan::rng(range))),
      MlvAttr::configCtrl(mlvDepthMenu(), PatchControllerConfigParam::span(ParmSpan::opts(mlvDepthOptions(mode)))),
  };
}

/// The control's position, in the current mode's range, as a depth of 0-1023.
MlvEffect mlvDepthControl(const SynthPath& id) {
  // The outward half, made once for the knob and once for the menu. The id is captured by value
  // because the stored function outlives this call.
  return MlvEffect::controlChange(
      id,
      MlvEffect::ChangeFn([id](const PatchControllerState& state, const PatchControllerControls& controls) -> PatchControllerAttrChanges {
        // The mode is looked up when the control moves, through the same resolver and range as the
        // display. Position 8 in Poly is therefore stored as 1023, and comes back as 8.
        const IntRange range = voiceModeDepthRange(mlvResolvedMode(state.prefixedValue(mlvModePath())));
        const auto value = controls.find(id);
        // A control with no reported position counts as 0, the low end of the range in every mode.
        const int position = value == controls.end() ? 0 : value->second;
        return {MlvAttr::paramsChange(SynthPathInts{{mlvDepthPath(), zv::map(position, range, {0, 1023})}})};
      }),
      std::vector<SynthPath>{mlvDepthPath()});
}

// Each span of constant records becomes one row of the panel, in argument order. The id is the
// name by which the constraints in mainController place the panel, so the two have to change
// together.
MlvBuilder mlvPanel(const std::string& id, std::initializer_list<std::span<const PanelItemRecord>> rows) {
  std::vector<std::vector<MlvItem>> items;
  for (const auto& row : rows) items.push_back(PanelItemRecord::items(row));
  return MlvBuilder::panel(id, {}, 1, false, items);
}

// ---- The step pages ----

/// The switch of step s at the foot of its column, which dims the column while off.
std::vector<MlvItem> mlvStepSwitchRow(int s) { return {MlvItem::checkbox(std::to_string(s + 1), SynthPath{step, i(s), on})}; }

PatchController mlvColumn(int s, std::vector<std::vector<MlvItem>> rows, PatchControllerEffects effects) {
  rows.push_back(mlvStepSwitchRow(s));
  // Dimming is added here, ahead of the caller's effects, so a column that passes none, such as a
  // note column, still follows its step switch.
  PatchControllerEffects all{MlvEffect::dimsOn(SynthPath{step, i(s), on})};
  all.insert(all.end(), effects.begin(), effects.end());
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {MlvBuilder::grid(std::nullopt, 1, false, rows)}, std::move(all));
}

// Lane comes before step, the nesting mlLaneParms uses. Both indexes count from zero: the second
// lane of the third step is seq, 1, step, 2.
SynthPath mlvLanePath(int n, int s, SynthPathItem last) { return {seq, i(n), step, i(s), last}; }

PatchController mlvStepPage(const std::function<PatchController(int)>& column) {
  PatchControllerBuilders builders;
  // The children are named p0 to p15. The grid constraint below finds them by the prefix "p" and
  // the same count, so name, prefix and count belong together.
  for (int s = 0; s < mlvStepCount; ++s) builders.push_back(MlvBuilder::child(column(s), "p" + std::to_string(s)));
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
                                {MlvConstraint::oneRowGrid(mlvStepCount, "p")});
}

// ---- The motion page ----

const std::vector<SynthPath>& mlvMotionMenuPaths() {
  // Gives 48 paths, three per step, without seq or a slot number, since motionController puts
  // those in front. The order of switch, first value, second value is a contract with
  // mlvMotionInit and mlvMotionRandom, whose numbers are matched to the paths by position.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (int s = 0; s < mlvStepCount; ++s) {
      for (const SynthPath& last : {SynthPath{motion, on}, SynthPath{motion, data, i(0)}, SynthPath{motion, data, i(1)}}) {
        out.push_back(SynthPath{step, i(s)} + last);
      }
    }
    return out;
  }();
  return paths;
}

/// Every step off, both data values in the middle.
const std::vector<int>& mlvMotionInit() {
  // Also 48 numbers. An entry added per step in the path list needs its counterpart here and in
  // the random version, or the later values would land on the wrong paths.
  static const std::vector<int> values = [] {
    std::vector<int> out;
    for (int s = 0; s < mlvStepCount; ++s) out.insert(out.end(), {0, 127, 127});
    return out;
  }();
  return values;
}

// Not cached like the initial values: the edit menu is handed this function itself, so a new call
// makes a new draw. The first number of each three is for the switch, the other two for the data
// bytes.
std::vector<int> mlvMotionRandom() {
  std::vector<int> out;
  for (int s = 0; s < mlvStepCount; ++s) {
    out.insert(out.end(), {static_cast<int>(randomUniform(2)), static_cast<int>(randomUniform(256)), static_cast<int>(randomUniform(256))});
  }
  return out;
}

// Seventeen boxes: the slot's own switch, whose path has no step, then one for each step. The
// motion page gives this panel a width of 17 to match.
std::vector<MlvItem> mlvMotionSwitchRow() {
  std::vector<MlvItem> row{MlvItem::checkbox("Motion", SynthPath{motion, on})};
  for (int s = 0; s < mlvStepCount; ++s) row.push_back(MlvItem::checkbox(std::to_string(s + 1), SynthPath{step, i(s), motion, on}));
  return row;
}

}  // namespace

IntRange voiceModeDepthRange(int mode) {
  // The mode is resolved again here, so a raw number may be passed in: 9 gets Mono's range of
  // 0-1023 instead of reading past the table.
  const MlvDepthMode& m = mlvDepthModes[mlvResolvedMode(mode)];
  return {m.lo, m.hi};
}

const PatchController& mainController() {
  // The depth effect watches both the mode and the depth, because a new mode changes the range and
  // the visible control even when the stored depth stays the same. The names in the constraints
  // are the panel ids given just above them.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          mlvPanel("osc1", {mlvOsc1Row}),
          mlvPanel("osc2", {mlvOsc2Row, mlvOsc2ModRow}),
          mlvPanel("mix", {mlvMix1Row, mlvMix2Row, mlvMix3Row}),
          mlvPanel("filter", {mlvFilter1Row, mlvFilter2Row, mlvFilter3Row}),
          mlvPanel("ampEnv", {mlvAmpEnvRow}),
          mlvPanel("env", {mlvEnvRow}),
          mlvPanel("porta", {mlvPortaRow}),
          mlvPanel("lfo", {mlvLfo1Row, mlvLfo2Row, mlvLfo3Row}),
          mlvPanel("delay", {mlvDelayRow}),
          mlvPanel("mode", {mlvModeRow}),
          mlvPanel("oct", {mlvOctRow}),
      },
      {
          MlvEffect::patchChange(std::vector<SynthPath>{mlvModePath(), mlvDepthPath()}, MlvEffect::TreeFn(&mlvDepthShown)),
          mlvDepthControl(mlvDepthKnob()),
          mlvDepthControl(mlvDepthMenu()),
      },
      {
          MlvConstraint::row({{"osc1", 4}, {"mix", 1}, {"filter", 2}, {"ampEnv", 4}, {"lfo", 3}}, {MlvOpt::alignAllTop}),
          MlvConstraint::row({{"delay", 4}, {"mode", 7}, {"oct", 3}}, {MlvOpt::alignAllTop, MlvOpt::alignAllBottom}),
          MlvConstraint::col({{"osc1", 1}, {"osc2", 2}, {"delay", 1}}, {MlvOpt::alignAllLeading}),
          MlvConstraint::colPart({{"ampEnv", 1}, {"env", 1}, {"porta", 1}}, {MlvOpt::alignAllLeading, MlvOpt::alignAllTrailing}),
          MlvConstraint::eq({"lfo", "oct"}, MlvConstraint::Attribute::trailing),
          MlvConstraint::eq({"osc1", "osc2"}, MlvConstraint::Attribute::trailing),
          MlvConstraint::eq({"osc2", "mix", "filter", "porta", "lfo"}, MlvConstraint::Attribute::bottom),
      });
  return page;
}

PatchController stepColumn(int s, SynthPathItem quantity) {
  // Whatever is not note is labelled "Velo ", so a third quantity would need a label of its own
  // here.
  const std::string label = quantity == sp::note ? "Note " : "Velo ";
  std::vector<std::vector<MlvItem>> rows;
  // Labels count from 1, paths from 0. These knobs are bound straight to their parameter, which is
  // why the column passes no effects, unlike the gate column.
  for (int n = 0; n < mlvLaneCount; ++n) rows.push_back({MlvItem::knob(label + std::to_string(n + 1), mlvLanePath(n, s, quantity))});
  return mlvColumn(s, std::move(rows), {});
}

PatchController gateStepColumn(int s) {
  std::vector<std::vector<MlvItem>> rows;
  PatchControllerEffects effects;
  for (int n = 0; n < mlvLaneCount; ++n) {
    const SynthPath path = mlvLanePath(n, s, sp::gate);
    // The path is given as the control's id, with none as its parameter. The three effects that
    // follow do the work of a binding: one brings the stored value in, one sends the position out
    // and one sets the range.
    rows.push_back({MlvItem::knob("Gate " + std::to_string(n + 1), std::nullopt, path)});
    // Every stored value from 73 up is a tie; the knob's own "Tie" stores the instrument's 127.
    effects.push_back(MlvEffect::patchChange(path, MlvEffect::ValueFn([path](int v) -> PatchControllerAttrChanges {
                                               // A stored 40 shows as 40 and a stored 100 as 73, so
                                               // the knob is not sent a value beyond its last
                                               // position.
                                               return {MlvAttr::setValue(path, v < mlvTie ? v : mlvTie)};
                                             })));
    // Position 72 is stored as 72, and 73 as 127, the most the seven gate bits can hold; the
    // eighth bit of that byte is the trigger switch.
    effects.push_back(MlvEffect::ccXform(path, std::nullopt, [](int k) { return k < mlvTie ? k : 127; }));
    // gateTimeSpan ends at 73, which has to stay equal to mlvTie for the last position to be the
    // tie.
    effects.push_back(MlvEffect::setup({MlvAttr::configCtrl(path, PatchControllerConfigParam::span(gateTimeSpan()))}));
  }
  return mlvColumn(s, std::move(rows), std::move(effects));
}

const PatchController& motionDataController() {
  // The 32 cells go step by step with the two data values side by side: cell 5 is step 2, value 1.
  // The paths leave out seq and the slot, as this page is a child of motionController.
  static const PatchController page = PatchController::data(2 * mlvStepCount, ParmSpan::rng(IntRange{0, 255}), 0, [](int a) {
    return SynthPath{step, i(a / 2), motion, data, i(a % 2)};
  });
  return page;
}

const PatchController& motionController() {
  // The index prefix supplies seq and the current slot, so {motion, on} means the switch of that
  // slot. Since no slot number is written into the page, a single instance can serve all four.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({seq}), std::nullopt, std::nullopt,
      {
          MlvBuilder::panel("steps", {}, 2, false, {mlvMotionSwitchRow()}),
          MlvBuilder::child(motionDataController(), "array", 2, true),
          MlvBuilder::panel(
              "dest", {}, 2, false,
              {{MlvItem::select("Parameter", SynthPath{motion, dest}), MlvItem::checkbox("Smooth", SynthPath{motion, smooth})}}),
          MlvBuilder::button("Motion", 2),
          MlvBuilder::panel("space", {}, std::nullopt, false, std::vector<std::vector<MlvItem>>(1)),
      },
      {
          MlvEffect::dimsOn(SynthPath{motion, on}),
          MlvEffect::indexChange(MlvEffect::IndexFn([](int n) -> PatchControllerAttrChanges {
            // The index counts from zero, so slot 0 reads "Motion 1", in step with the labels of
            // the switcher.
            return {MlvAttr::setCtrlLabel(SynthPath{button}, "Motion " + std::to_string(n + 1))};
          })),
          MlvEffect::editMenu(SynthPath{button}, mlvMotionMenuPaths(), "Minilogue-Motion", mlvMotionInit(), &mlvMotionRandom),
      },
      {MlvConstraint::grid({
          {{{"steps", 17}}, 1},
          {{{"array", 1}}, 3},
          {{{"dest", 2.5}, {"button", 2}, {"space", 10.5}}, 1},
      })});
  return page;
}

const PatchController& controller() {
  static const PatchController page = [] {
    // The order is that of the switcher labels below: position 0 is "Main", 4 is "Motion 1" and 7
    // is "M4". Reordering one list without the other would open the wrong page.
    const std::vector<SynthPath> keys{{common},       {sp::note},     {velo},         {sp::gate},
                                      {motion, i(0)}, {motion, i(1)}, {motion, i(2)}, {motion, i(3)}};
    // Five pages answer eight keys, as the four motion keys differ just in their index and share
    // the entry under motion.
    SynthPathMap<PatchController> pages{
        {{common}, mainController()},
        {{sp::note}, mlvStepPage([](int s) { return stepColumn(s, sp::note); })},
        {{velo}, mlvStepPage([](int s) { return stepColumn(s, velo); })},
        {{sp::gate}, mlvStepPage(&gateStepColumn)},
        {{motion}, motionController()},
    };
    return PatchController::paged(
        std::nullopt, std::nullopt, std::nullopt,
        {
            MlvBuilder::switcher(std::nullopt, {"Main", "Note Seq", "Velo Seq", "Gate Seq", "Motion 1", "M2", "M3", "M4"}, std::nullopt, 1),
            MlvBuilder::panel(
                "tempo", {}, 1, false,
                {{MlvItem::knob("Tempo", std::nullopt, SynthPath{tempo}), MlvItem::knob("Step Length", SynthPath{step, length}),
                  MlvItem::select("Step Resolution", SynthPath{step, resolution}), MlvItem::knob("Swing", SynthPath{swing}),
                  MlvItem::knob("Def Gate Time", SynthPath{sp::gate, sp::time})}}),
        },
        {
            // The program keeps ten times the tempo the knob shows.
            MlvEffect::setup({MlvAttr::configCtrl(SynthPath{tempo}, PatchControllerConfigParam::span(ParmSpan::rng(IntRange{50, 300})))}),
            MlvEffect::patchChange(SynthPath{tempo}, MlvEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                     // Integer division drops the tenths: a stored 1205 shows as
                                     // 120. Turning the knob to 121 stores 1210, so the old tenths
                                     // do not survive an edit.
                                     return {MlvAttr::setValue(SynthPath{tempo}, v / 10)};
                                   })),
            MlvEffect::ccXform(SynthPath{tempo}, std::nullopt, [](int k) { return k * 10; }),
        },
        {
            MlvConstraint::row({{"switch", 10.5}, {"tempo", 5.5}}, {MlvOpt::alignAllTop, MlvOpt::alignAllBottom}),
            MlvConstraint::row({{"page", 1}}, {MlvOpt::alignAllTop, MlvOpt::alignAllBottom}),
            MlvConstraint::col({{"switch", 1}, {"page", 5}}, {MlvOpt::alignAllLeading}),
        },
        PatchControllerPageSetup::map(keys, std::move(pages)));
  }();
  return page;
}

}  // namespace Drell::Minilogue::Voice
