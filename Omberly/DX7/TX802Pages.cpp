// The VCED+ACED voice page and the two "Other" pages of the TX802 and DX7II. Rows of plain
// controls are records; displays and effects are built once, on first use.

#include "Omberly/DX7/TX802Pages.h"

#include <span>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7Pages.h"

namespace Omberly::TX802 {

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
using Constraint = PatchControllerConstraint;
using Builder = PatchControllerBuilder;
using Builders = PatchControllerBuilders;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;
using Rows = std::vector<std::vector<Item>>;

// The paths in the rows up to the LFO start at the root of the joined voice: [voice] is the DX7
// half and [extra] the ACED. The options of [extra, mono] come from the model's own parameter
// list, so one record serves both models.
constexpr PanelItemRecord algoKnobRow1[] = {
    {.label = "Algorithm", .path = {voice, algo}},
    {.kind = Kind::switsch, .label = "Mode", .path = {extra, mono}},
};
// Names such as sp::sync, sp::random and sp::time are qualified because the C library has global
// functions called the same, which would make the bare name ambiguous.
constexpr PanelItemRecord algoKnobRow2[] = {
    {.label = "Feedback", .path = {voice, feedback}},
    {.kind = Kind::checkbox, .label = "Osc Sync", .path = {voice, osc, sp::sync}},
};
// Labels count from 1 and path indices from 0, so R1 is i(0). These four and the four levels are
// the paths that pitchEnvPaths lists for copy and paste.
constexpr PanelItemRecord pitchRates[] = {
    {.label = "R1", .path = {voice, pitch, env, rate, i(0)}},
    {.label = "R2", .path = {voice, pitch, env, rate, i(1)}},
    {.label = "R3", .path = {voice, pitch, env, rate, i(2)}},
    {.label = "R4", .path = {voice, pitch, env, rate, i(3)}},
};
constexpr PanelItemRecord pitchLevels[] = {
    {.label = "L1", .path = {voice, pitch, env, level, i(0)}},
    {.label = "L2", .path = {voice, pitch, env, level, i(1)}},
    {.label = "L3", .path = {voice, pitch, env, level, i(2)}},
    {.label = "L4", .path = {voice, pitch, env, level, i(3)}},
};
// One row mixes both halves: Transpose belongs to the DX7 voice, the other three to the ACED.
constexpr PanelItemRecord pitchRow4[] = {
    {.label = "Transpose", .path = {voice, transpose}},
    {.label = "Random", .path = {extra, sp::random, pitch}},
    {.label = "Bend Range", .path = {extra, bend, range}},
    {.kind = Kind::checkbox, .label = "Velo", .path = {extra, velo, pitch, sens}},
};
constexpr PanelItemRecord lfoRow1[] = {
    {.kind = Kind::select, .label = "LFO Wave", .path = {voice, lfo, wave}},
    {.label = "Speed", .path = {voice, lfo, speed}},
};
constexpr PanelItemRecord lfoRow2[] = {
    {.label = "Delay", .path = {voice, lfo, delay}},
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {voice, lfo, sp::sync}},
    {.kind = Kind::switsch, .label = "Trig Mode", .path = {extra, lfo, trigger, mode}},
};
// [lfo, pitch, mod] is a parameter in its own right as well as the start of the path of PMD, so
// the two knobs edit different values.
constexpr PanelItemRecord lfoRow3[] = {
    {.label = "AMD", .path = {voice, lfo, amp, mod, depth}},
    {.label = "PMD", .path = {voice, lfo, pitch, mod, depth}},
    {.label = "Pitch Mod", .path = {voice, lfo, pitch, mod}},
};

// Controller rows: a bold caption, then the ranges. The first row is one knob short.
constexpr PanelItemRecord modWheelRow[] = {
    {.kind = Kind::label, .label = "Mod Wheel", .size = 13, .bold = true},
    {.label = "Pitch", .path = {modWheel, pitch}},
    {.label = "Amp", .path = {modWheel, amp}},
    {.label = "Env Bias", .path = {modWheel, env, bias}},
    {.kind = Kind::spacer, .width = 2},
};
// The controller rows and those after them leave out [extra], because the pages that show them
// have it as a fixed prefix: {foot, pitch} becomes [extra, foot, pitch]. Used on the main voice
// page, which has no prefix, they would miss their parameters.
constexpr PanelItemRecord footRow[] = {
    {.kind = Kind::label, .label = "Foot Ctrl", .size = 13, .bold = true},
    {.label = "Pitch", .path = {foot, pitch}},
    {.label = "Amp", .path = {foot, amp}},
    {.label = "Env Bias", .path = {foot, env, bias}},
    {.label = "Volume", .path = {foot, volume}},
};
// The last knob of the breath and aftertouch rows is a pitch bias, where the foot row has a
// volume. A random voice sets it to 50, not 0.
constexpr PanelItemRecord breathRow[] = {
    {.kind = Kind::label, .label = "Breath Ctrl", .size = 13, .bold = true},
    {.label = "Pitch", .path = {breath, pitch}},
    {.label = "Amp", .path = {breath, amp}},
    {.label = "Env Bias", .path = {breath, env, bias}},
    {.label = "P Bias", .path = {breath, pitch, bias}},
};
constexpr PanelItemRecord aftertouchRow[] = {
    {.kind = Kind::label, .label = "Aftertouch", .size = 13, .bold = true},
    {.label = "Pitch", .path = {aftertouch, pitch}},
    {.label = "Amp", .path = {aftertouch, amp}},
    {.label = "Env Bias", .path = {aftertouch, env, bias}},
    {.label = "P Bias", .path = {aftertouch, pitch, bias}},
};
constexpr PanelItemRecord portaRow[] = {
    {.kind = Kind::switsch, .label = "Porta", .path = {porta, mode}},
    {.label = "Time", .path = {porta, sp::time}},
    {.label = "Step", .path = {porta, step}},
};
// The TX802's version of the row; the DX7II's page takes bendModeRow, which adds the mode switch.
constexpr PanelItemRecord bendRow[] = {
    {.label = "Bend Range", .path = {bend, range}},
    {.label = "Step", .path = {bend, step}},
};
constexpr PanelItemRecord bendModeRow[] = {
    {.label = "Bend Range", .path = {bend, range}},
    {.label = "Step", .path = {bend, step}},
    {.kind = Kind::switsch, .label = "Mode", .path = {bend, mode}},
};
// The second foot controller is [foot, i(1)], while the first has no index at all and is plain
// [foot].
constexpr PanelItemRecord foot2Row[] = {
    {.kind = Kind::label, .label = "Foot 2 Ctrl", .size = 13, .bold = true},
    {.label = "Pitch", .path = {foot, i(1), pitch}},
    {.label = "Amp", .path = {foot, i(1), amp}},
    {.label = "Env Bias", .path = {foot, i(1), env, bias}},
    {.label = "Volume", .path = {foot, i(1), volume}},
};
constexpr PanelItemRecord midiCtrlRow[] = {
    {.kind = Kind::label, .label = "MIDI Ctrl", .size = 13, .bold = true},
    {.label = "Pitch", .path = {midi, ctrl, pitch}},
    {.label = "Amp", .path = {midi, ctrl, amp}},
    {.label = "Env Bias", .path = {midi, ctrl, env, bias}},
    {.label = "Volume", .path = {midi, ctrl, volume}},
};
constexpr PanelItemRecord otherRow[] = {
    {.label = "Unison Detune", .path = {unison, detune}},
    {.kind = Kind::checkbox, .label = "Foot 1 > CS 1", .path = {foot, slider}},
};

// Turns a compile-time row into the item list a panel takes; an array of any length converts to
// the span.
std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// The order here is the order of the rows in the panel. Both models' pages use it, so a row added
// here appears on both and upsets the height ratios of their layouts, which count on four.
Rows modsRows() { return {items(modWheelRow), items(footRow), items(breathRow), items(aftertouchRow)}; }

// Rates come first, then levels, so entry 4 is L1. The position ties a copied value to its target,
// so this order must stay in step with the DX7 page's.
std::vector<SynthPath> pitchEnvPaths() {
  std::vector<SynthPath> out;
  for (int k = 0; k < 4; ++k) out.push_back({voice, pitch, env, rate, i(k)});
  for (int k = 0; k < 4; ++k) out.push_back({voice, pitch, env, level, i(k)});
  return out;
}

// Operator n counts from 0: with an empty prefix, n = 2 gives [extra, op, i(2), amp, mod].
SynthPath acedAmpMod(const SynthPath& voicePrefix, int n) { return voicePrefix + SynthPath{extra, op, i(n), amp, mod}; }

}  // namespace

// An operator panel edits the DX7 half under [voice, op], but its amp mod knob shows a value from
// the ACED, outside that prefix. The knob is therefore bound by hand in three effects: patch value
// to knob, knob to patch, and parameter range to knob. Drop the first and the knob no longer
// follows a loaded voice; drop the second and turning it no longer edits the ACED.
PatchController voiceOpController(const SynthPath& voicePrefix) {
  const SynthPath knob{amp, mod};
  Effects binding{
      Effect::valueChange([voicePrefix](int n) { return acedAmpMod(voicePrefix, n); },
                          Effect::ValueFn([knob](int v) -> AttrChanges { return {AttrChange::setValue(knob, v)}; })),
      Effect::controlChange(knob, Effect::ChangeFn([voicePrefix, knob](const PatchControllerState& state,
                                                                       const PatchControllerControls& controls) -> AttrChanges {
                              // The knob may be absent from the controls passed in, in which case
                              // 0 is written.
                              auto it = controls.find(knob);
                              const int v = it == controls.end() ? 0 : it->second;
                              // The change is unprefixed because the panel's own prefix would put
                              // the ACED path beneath the operator. state.index selects the
                              // operator being shown.
                              return {AttrChange::unprefixedPatchChange(
                                  PatchChange::paramsChange(SynthPathInts{{acedAmpMod(voicePrefix, state.index), v}}))};
                            })),
      // The ACED's range, not the voice's own.
      Effect::paramChange(acedAmpMod(voicePrefix, 0), Effect::ParmFn([knob](const Parm& parm) -> AttrChanges {
                            // Operator 0's parameter supplies the span for whichever operator the
                            // panel shows, so all the operators must share one range.
                            return {AttrChange::configCtrl(knob, ConfigParam::span(parm.span))};
                          })),
  };
  return DX7::opController({voice, op}, std::move(binding));
}

// Builds the frame both models share: algorithm, pitch and LFO panels that stay in view, and a
// paged area below. `other` is the model's own third page, the only part of the frame that differs
// between them; voicePrefix is passed on to the operator panels.
PatchController voiceController(const PatchController& other, const SynthPath& voicePrefix) {
  // The layout below refers to these panels by name, so a renamed one must be renamed there too.
  // "switch" and "page" are named by no builder in this list: they stand for the switcher and the
  // paged area.
  Builders builders{
      Builder::child(DX7::algoController({voice}), "algo", 1, true),
      Builder::panel("algoKnob", {}, 2, false, {items(algoKnobRow1), items(algoKnobRow2)}),
      Builder::switcher(std::nullopt, {"Ops 1\u20133", "Ops 4\u20136", "Other"}, std::nullopt, 1),
      Builder::panel("pitch", {}, 2, false,
                     {{Item::switsch("Env Range", SynthPath{extra, pitch, env, range}), DX7::pitchEnvItem({voice, pitch, env}),
                       Item::knob("Rate Scale", SynthPath{extra, pitch, env, rate, scale})},
                      items(pitchRates), items(pitchLevels), items(pitchRow4)}),
      Builder::panel("lfo", {}, 2, false, {items(lfoRow1), items(lfoRow2), items(lfoRow3)}),
  };
  // Same type and order as the DX7 page's menu: a pitch envelope pastes across the two.
  Effects effects{Effect::editMenu(SynthPath{pitch, env}, pitchEnvPaths(), "PitchEnv", std::nullopt, nullptr)};
  // The top row is shared out 7, 2, 3 and 4, which is 16 units. The knobs and the switcher split
  // the algorithm's height 3 to 1, and the switcher runs from the left edge of the knobs to the
  // right edge of the LFO, so it lies under both. The page area fills the lower 5 parts of 9.
  PatchController::Layout layout{
      Constraint::row({{"algo", 7}, {"algoKnob", 2}, {"lfo", 3}, {"pitch", 4}}, {Opt::alignAllTop}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"algo", 4}, {"page", 5}}, {Opt::alignAllLeading}),
      Constraint::colPart({{"algoKnob", 3}, {"switch", 1}}, {Opt::alignAllLeading}),
      Constraint::eq({"algo", "switch", "pitch"}, Attr::bottom),
      Constraint::eq({"algoKnob", "lfo"}, Attr::bottom),
      Constraint::eq({"switch", "lfo"}, Attr::trailing),
      Constraint::eq({"pitch", "page"}, Attr::trailing),
  };
  // Three operators show at once: page 0 gives indices 0, 1 and 2, page 1 gives 3, 4 and 5, in
  // line with the switcher's labels.
  auto ops = PatchController::oneRow(std::nullopt, 3, voiceOpController(voicePrefix), [](int page, int k) { return 3 * page + k; });
  // Three pages use two controllers: both [op] pages share the operator one, told apart by their
  // index. The pages must stay in the order of the switcher's three labels.
  auto pages = PatchController::PageSetup::map({{op, i(0)}, {op, i(1)}, {extra}}, {{{op}, std::move(ops)}, {{extra}, other}});
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout),
                                std::move(pages));
}

// The right column is split 1 to 3, so the glide and bend panels are a quarter of the height,
// level with the first of the four controller rows. The empty "space" panel fills the corner
// beneath them.
const PatchController& extraController() {
  static const PatchController page = PatchController::patch(
      PatchController::Prefix::fixed({extra}), std::nullopt, std::nullopt,
      {Builder::panel("mods", {}, 2, false, modsRows()), Builder::panel("porta", {}, 2, false, {items(portaRow)}),
       Builder::panel("bend", {}, 2, false, {items(bendRow)}), Builder::panel("space", {}, std::nullopt, false, {})},
      {},
      {Constraint::row({{"mods", 6}, {"porta", 3}, {"bend", 3}}, {Opt::alignAllTop}),
       Constraint::col({{"porta", 1}, {"space", 3}}, {Opt::alignAllLeading}), Constraint::eq({"porta", "bend"}, Attr::bottom),
       Constraint::eq({"mods", "space"}, Attr::bottom), Constraint::eq({"bend", "space"}, Attr::trailing)});
  return page;
}

// The empty prefix makes the ACED paths of the operator knobs start at [extra].
const PatchController& voicePageController() {
  static const PatchController page = voiceController(extraController(), {});
  return page;
}

}  // namespace Omberly::TX802

namespace Omberly::DX7ii {

using namespace zv;
using namespace zv::sp;

// The TX802's page with its empty corner put to use: the second foot controller, the MIDI
// controller and the unison settings. The right column is split 1, 2 and 1, one part for each row
// of controls, so it lines up with the four controller rows on the left.
const PatchController& extraController() {
  using Constraint = PatchControllerConstraint;
  using Opt = Constraint::FormatOption;
  using Attr = Constraint::Attribute;
  using Builder = PatchControllerBuilder;
  // The rows come from the unnamed namespace inside TX802, which can be reached by that qualifier
  // only within this source file. Moving this page elsewhere means moving or exposing them as
  // well.
  static const PatchController page = PatchController::patch(
      PatchController::Prefix::fixed({extra}), 2, std::nullopt,
      {Builder::panel("mods", {}, std::nullopt, false, TX802::modsRows()),
       Builder::panel("porta", {}, std::nullopt, false, {TX802::items(TX802::portaRow)}),
       Builder::panel("bend", {}, std::nullopt, false, {TX802::items(TX802::bendModeRow)}),
       Builder::panel("mods2", {}, std::nullopt, false, {TX802::items(TX802::foot2Row), TX802::items(TX802::midiCtrlRow)}),
       Builder::panel("other", {}, std::nullopt, false, {TX802::items(TX802::otherRow)})},
      {},
      {Constraint::row({{"mods", 6}, {"porta", 3}, {"bend", 3}}, {Opt::alignAllTop}),
       Constraint::col({{"porta", 1}, {"mods2", 2}, {"other", 1}}, {Opt::alignAllLeading}),
       Constraint::eq({"porta", "bend"}, Attr::bottom), Constraint::eq({"mods", "other"}, Attr::bottom),
       Constraint::eq({"bend", "mods2", "other"}, Attr::trailing)});
  return page;
}

// The call must name TX802, since this function hides the two-argument one of the same name. The
// unqualified extraController is the DX7II's own.
const PatchController& voiceController() {
  static const PatchController page = TX802::voiceController(extraController(), {});
  return page;
}

}  // namespace Omberly::DX7ii
