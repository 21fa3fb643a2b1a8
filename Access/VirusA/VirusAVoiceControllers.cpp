// The modulation and effect sections of the Virus voice pages as child controllers: the two
// envelopes, the LFOs (one switched controller on the main page, three side by side on the
// effects page), the modulation matrix, chorus, vocoder, delay, arpeggiator, and the small
// character and input panels. Controls that do nothing while their section is off are hidden.

#include <span>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;

namespace {

using VctKind = PanelItemRecord::Kind;
using VctItem = PatchControllerPanelItem;
using VctEffect = PatchControllerEffect;
using VctChange = PatchControllerAttrChange;
using VctRecords = std::span<const PanelItemRecord>;

// The number of modulation slots and also of destinations in the largest slot; virusModsController
// loops over it.
constexpr int vctSlots = 3;
// The third LFO has a destination of its own and a fade-in where the others have a contour.
constexpr int vctLfo3 = 2;

std::vector<VctItem> vctItems(VctRecords records) { return PanelItemRecord::items(records); }

// Turns record tables into a grid, one table per row. The tables may differ in length because a
// span carries its own.
PatchControllerBuilder vctGrid(std::initializer_list<VctRecords> rows) {
  std::vector<std::vector<VctItem>> items;
  for (const auto& row : rows) items.push_back(vctItems(row));
  return PatchControllerBuilder::grid(items);
}

// Hides every item while the value at the path is 0: a section switched off shows only its switch.
VctEffect vctHidesWhileOff(SynthPath path, std::vector<SynthPath> items) {
  // The closure owns the list of items, as it runs whenever the value changes, long after this
  // call. It reports a change for each item in both cases: a non-zero value has to send "not
  // hidden", or the items would never come back. The paths are relative to the prefix of the
  // controller that uses the effect.
  return VctEffect::patchChange(std::move(path), VctEffect::ValueFn([items = std::move(items)](int v) {
                                  PatchControllerAttrChanges out;
                                  for (const auto& item : items) out.push_back(VctChange::hideItem(v == 0, item));
                                  return out;
                                }));
}

// A clock value above 0 sets the speed by note length, so the free rate is hidden; at 0, which is
// Off in lfoClock, it returns. The sp:: in front of clock, and of time, send and select further
// down, keeps these items apart from the C library and system functions of the same names in the
// global namespace.
VctEffect vctRateFollowsClock() {
  return VctEffect::patchChange(SynthPath{sp::clock},
                                VctEffect::ValueFn([](int v) { return PatchControllerAttrChanges{hideItemIfPositive(v, rate)}; }));
}

// clang-format off
constexpr PanelItemRecord vctEnvKnobs[] = {
    {.label = "Attack", .path = {attack}},
    {.label = "Decay", .path = {decay}},
    {.label = "Sustain", .path = {sustain}},
    {.label = "Sus Time", .path = {sustain, slop}},
    {.label = "Release", .path = {release}},
};

constexpr PanelItemRecord vctLfoRow1[] = {
    {.kind = VctKind::select, .path = {shape}},
    {.kind = VctKind::switsch, .label = "Mode", .path = {mode}},
    {.label = "Amt", .path = {dest, amt}},
    {.kind = VctKind::select, .label = "Dest", .path = {dest}},
};
// Contour has an id but no path, because which parameter it edits depends on the LFO chosen:
// virusLfoContourRebind finds the knob by this id and ties it to curve or fade. With a fixed path
// here it would not follow the switch.
constexpr PanelItemRecord vctLfoRow2[] = {
    {.kind = VctKind::select, .label = "Clock", .path = {sp::clock}},
    {.label = "Rate", .path = {rate}},
    {.label = "Contour", .id = {curve}},
    {.label = "Key Follow", .path = {keyTrk}},
};
// The row is completed in virusLfoIndexController, which puts the LFO switcher in front of these
// two.
constexpr PanelItemRecord vctLfoRow3[] = {
    {.kind = VctKind::checkbox, .label = "Env Mode", .path = {env, mode}},
    {.label = "Trig Phase", .path = {trigger}},
};

// The effects page's LFO row is cut into short pieces, since virusLfoController leaves some out or
// swaps them depending on the LFO. Contour and fade are two tables here, each with a path of its
// own, because an LFO on this page never changes its number and needs no rebinding.
constexpr PanelItemRecord vctFxLfoClock[] = {
    {.kind = VctKind::select, .label = "Clock", .path = {sp::clock}},
    {.label = "Rate", .path = {rate}},
};
constexpr PanelItemRecord vctFxLfoContour[] = {{.label = "Contour", .path = {curve}}};
constexpr PanelItemRecord vctFxLfoFade[] = {{.label = "Fade In", .path = {fade}}};
constexpr PanelItemRecord vctFxLfoMode[] = {
    {.label = "Key Follow", .path = {keyTrk}},
    {.kind = VctKind::switsch, .label = "Mode", .path = {mode}},
};
constexpr PanelItemRecord vctFxLfoDest[] = {
    {.kind = VctKind::select, .label = "Dest", .path = {dest}},
    {.label = "Amt", .path = {dest, amt}},
};
constexpr PanelItemRecord vctFxLfoEnv[] = {
    {.kind = VctKind::checkbox, .label = "Env Mode", .path = {env, mode}},
    {.label = "Trig Phase", .path = {trigger}},
};

// Labels count destinations from 1 and paths from 0, so "Dest 1" is {dest, 0}. An amount stands
// directly after its destination, which its arrow points back to; keep the pairs together when
// reordering.
constexpr PanelItemRecord vctMods[] = {
    {.kind = VctKind::select, .label = "Src", .path = {src}},
    {.kind = VctKind::select, .label = "Dest 1", .path = {dest, i(0)}},
    {.label = "\u2190 Amt", .path = {amt, i(0)}},
    {.kind = VctKind::select, .label = "Dest 2", .path = {dest, i(1)}},
    {.label = "\u2190 Amt", .path = {amt, i(1)}},
    {.kind = VctKind::select, .label = "Dest 3", .path = {dest, i(2)}},
    {.label = "\u2190 Amt", .path = {amt, i(2)}},
};

constexpr PanelItemRecord vctChorus[] = {
    {.label = "Chorus Mix", .path = {mix}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
    {.label = "Feedback", .path = {feedback}},
    {.label = "Delay", .path = {delay}},
    {.kind = VctKind::select, .label = "LFO Wave", .path = {shape}},
};

// Apart from the mode, these controls edit filter parameters under vocoder labels. "Carr Atk" on
// the second row, for instance, is {filter, env, attack}, the same value as Attack in
// virusFilterEnvController, so turning one changes the other. That is also why the paths are
// written in full and the controller has no prefix.
constexpr PanelItemRecord vctVocoder1[] = {
    {.kind = VctKind::select, .label = "Vocoder", .path = {vocoder, mode}},
    {.label = "Carr Sprd", .path = {filter, keyTrk}},
    {.label = "Carr Q", .path = {filter, reson}},
    {.label = "Center Freq", .path = {filter, i(0), cutoff}},
    {.label = "Bal", .path = {filter, balance}},
};
constexpr PanelItemRecord vctVocoder2[] = {
    {.label = "Mod Offst", .path = {filter, i(1), cutoff}},
    {.label = "Carr Atk", .path = {filter, env, attack}},
    {.label = "Carr Rel", .path = {filter, env, decay}},
    {.label = "Spec Bal", .path = {filter, env, sustain, slop}},
    {.label = "Bands", .path = {filter, env, release}},
};

// Time is the item that virusDelayController hides when Clock is not 0, so its path has to match
// the one named there.
constexpr PanelItemRecord vctDelay1[] = {
    {.label = "Delay", .path = {sp::send}},
    {.kind = VctKind::select, .label = "Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.label = "Feedbk", .path = {feedback}},
};
constexpr PanelItemRecord vctDelay2[] = {
    {.label = "Color", .path = {color}},
    {.kind = VctKind::select, .label = "LFO Wave", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
};

constexpr PanelItemRecord vctArp[] = {
    {.kind = VctKind::select, .label = "Arp Mode", .path = {mode}},
    {.label = "Note Len", .path = {note, length}},
    {.kind = VctKind::select, .label = "Resolution", .path = {sp::clock}},
    {.label = "Pattern", .path = {pattern}},
    {.label = "Octaves", .path = {range}},
    {.label = "Swing", .path = {swing}},
    {.kind = VctKind::checkbox, .label = "Hold", .path = {hold}},
};

// These paths start at the root of the single, because the panel is a bare builder without a
// prefix; the page that takes it in must not add one of its own.
constexpr PanelItemRecord vctCharacter[] = {
    {.label = "Ana Boost", .path = {character, amt}},
    {.label = "Tune", .path = {character, tune}},
};
constexpr PanelItemRecord vctInput[] = {
    {.kind = VctKind::switsch, .label = "Input Mode", .path = {input, mode}},
    {.kind = VctKind::select, .label = "Input Sel", .path = {input, sp::select}},
};
// Kept out of vctInput so that virusInputPanel can leave it off.
constexpr PanelItemRecord vctInputFollow[] = {{.kind = VctKind::select, .label = "Input Follow", .path = {input, follow}}};
// clang-format on

const std::vector<std::string>& vctSlotOptions() {
  static const std::vector<std::string> options{"1", "2", "3"};
  return options;
}

}  // namespace

// Builds a row from the envelope drawing and its five knobs. The prefix {item, env} lets the same
// tables serve both envelopes: with filter, the path {attack} means {filter, env, attack}.
PatchController virusEnvController(SynthPathItem item, const std::string& label) {
  std::vector<PatchControllerDisplayMap> maps;
  // Four of the five knobs feed the drawing; Sus Time, at {sustain, slop}, has no map and does not
  // alter it.
  for (const SynthPathItem stage : {attack, decay, sustain, release}) {
    maps.push_back(PatchControllerDisplayMap::unit(SynthPath{stage}, std::nullopt, 127));
  }
  std::vector<VctItem> row{VctItem::display(PatchControllerDisplay::dadsrEnv(), label, std::move(maps), std::nullopt, 4.0)};
  const auto knobs = vctItems(vctEnvKnobs);
  row.insert(row.end(), knobs.begin(), knobs.end());
  return PatchController::patch(PatchControllerPrefix::fixed({item, env}), std::nullopt, std::nullopt,
                                {PatchControllerBuilder::grid({row})});
}

const PatchController& virusFilterEnvController() {
  static const PatchController page = virusEnvController(filter, "Filter");
  return page;
}

const PatchController& virusAmpEnvController() {
  static const PatchController page = virusEnvController(amp, "Amp");
  return page;
}

// One page that shows one LFO at a time. The index runs from 0 to 2 and the title adds one, so 2
// gives "LFO 3 Shape". The effects come from the caller, which decides what to hide for each LFO;
// they should include a rebinding for the Contour knob, which has no path in its record.
PatchController virusLfoIndexController(const PatchControllerEffects& effects) {
  std::vector<VctItem> third{VctItem::switcher("LFO", vctSlotOptions())};
  const auto envItems = vctItems(vctLfoRow3);
  third.insert(third.end(), envItems.begin(), envItems.end());
  return PatchController::index(
      {lfo}, {shape}, [](int index) { return "LFO " + std::to_string(index + 1) + " Shape"; }, 3, std::nullopt,
      {PatchControllerBuilder::grid({vctItems(vctLfoRow1), vctItems(vctLfoRow2), third})}, effects);
}

// Makes one knob serve two parameters: index 2 edits fade under the label "Fade In", 0 and 1 edit
// curve under "Contour". The selection is made from the index in the state, so it follows the LFO
// switcher.
const PatchControllerEffects& virusLfoContourRebind() {
  static const PatchControllerEffects effects = PatchControllerEffects::rebind(
      {curve}, {{curve}, {fade}}, {}, SynthPathMap<std::string>{{{curve}, "Contour"}, {{fade}, "Fade In"}},
      [](const PatchControllerState& state) { return state.index == vctLfo3 ? SynthPath{fade} : SynthPath{curve}; });
  return effects;
}

const PatchController& virusAMainLfoController() {
  static const PatchController page = [] {
    PatchControllerEffects effects{
        vctRateFollowsClock(),
        VctEffect::indexChange(VctEffect::IndexFn([](int index) {
          // The third LFO shows the destination and its amount and hides the envelope mode and
          // trigger phase; the first two do the opposite. All four items get a change either way,
          // so that moving between LFOs brings back what the previous one had hidden.
          const bool third = index == vctLfo3;
          return PatchControllerAttrChanges{VctChange::hideItem(!third, {dest}), VctChange::hideItem(!third, {dest, amt}),
                                            VctChange::hideItem(third, {env, mode}), VctChange::hideItem(third, {trigger})};
        })),
    };
    return virusLfoIndexController(std::move(effects) << virusLfoContourRebind());
  }();
  return page;
}

// Builds the row for one fixed LFO, with n counted from 0. LFO 3 has a fade-in and a destination;
// LFOs 1 and 2 have a contour and the envelope items, and with b set a destination as well. That
// makes eight items for LFO 3, and eight or, with b, ten for the others.
PatchController virusLfoController(int n, bool b) {
  const bool third = n == vctLfo3;
  std::vector<VctItem> row{VctItem::select("LFO " + std::to_string(n + 1) + " Shape", SynthPath{shape})};
  for (const VctRecords part :
       {VctRecords(vctFxLfoClock), third ? VctRecords(vctFxLfoFade) : VctRecords(vctFxLfoContour), VctRecords(vctFxLfoMode)}) {
    const auto items = vctItems(part);
    row.insert(row.end(), items.begin(), items.end());
  }
  // Must come before the envelope items, so that with b set the destination stands between the
  // mode and the envelope mode.
  if (third || b) {
    const auto items = vctItems(vctFxLfoDest);
    row.insert(row.end(), items.begin(), items.end());
  }
  if (!third) {
    const auto items = vctItems(vctFxLfoEnv);
    row.insert(row.end(), items.begin(), items.end());
  }
  PatchControllerEffects effects{vctRateFollowsClock()};
  // For LFOs 1 and 2 the destination and its amount are both dimmed according to the destination's
  // own value. The third LFO gets no such effect, though it shows the same two items.
  if (b && !third) {
    effects.push_back(VctEffect::dimsOn(SynthPath{dest}, SynthPath{dest}));
    effects.push_back(VctEffect::dimsOn(SynthPath{dest}, SynthPath{dest, amt}));
  }
  return PatchController::patch(PatchControllerPrefix::fixed({lfo, i(n)}), std::nullopt, std::nullopt,
                                {PatchControllerBuilder::grid({row})}, std::move(effects));
}

const PatchController& virusModsController() {
  static const PatchController page = [] {
    std::vector<VctItem> row{VctItem::switcher("Mod", vctSlotOptions())};
    const auto items = vctItems(vctMods);
    row.insert(row.end(), items.begin(), items.end());
    // This effect settles what is visible and stands first in the list; the loop further down adds
    // three effects that only dim amounts.
    PatchControllerEffects effects{VctEffect::patchChange(
        std::vector<SynthPath>{{src}},
        VctEffect::TreeContextFn([](const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
          // Slot n has n + 1 destinations; a slot without a source shows none of them.
          const auto source = values[SynthPath{src}];
          // A source with no value in the tree counts as present below, so that visibility then
          // rests on the slot index alone.
          PatchControllerAttrChanges out;
          for (int k = 0; k < vctSlots; ++k) {
            // Index 0 leaves only k = 0 visible, index 1 leaves 0 and 1, and index 2 leaves all
            // three. Source 0 hides the lot at any index.
            const bool hidden = (source && *source == 0) || state.index < k;
            out.push_back(VctChange::hideItem(hidden, {dest, i(k)}));
            out.push_back(VctChange::hideItem(hidden, {amt, i(k)}));
          }
          return out;
        }))};
    // An amount dims while its destination is off; in a slot without a source it stays hidden
    // rather than coming back dimmed (or whole) under a hidden destination.
    for (int k = 0; k < vctSlots; ++k) {
      // The source is watched along with the destination, because switching a source back on
      // reveals the amount again and its dimming must then be worked out anew.
      effects.push_back(VctEffect::patchChange(std::vector<SynthPath>{{src}, {dest, i(k)}},
                                               VctEffect::TreeFn([k](const SynthPathInts& values) -> PatchControllerAttrChanges {
                                                 const auto source = values[SynthPath{src}];
                                                 const auto destination = values[SynthPath{dest, i(k)}];
                                                 // An empty result changes nothing, which leaves the
                                                 // hiding done by the first effect in place. It is
                                                 // also the answer when the destination has no value
                                                 // to judge by.
                                                 if (!destination || (source && *source == 0)) return {};
                                                 return {VctChange::dimItem(*destination == 0, {amt, i(k)})};
                                               })));
    }
    // The index prefix places the paths under the chosen slot, so the same seven items serve all
    // three slots.
    return PatchController::patch(PatchControllerPrefix::index({mod}), std::nullopt, std::nullopt, {PatchControllerBuilder::grid({row})},
                                  std::move(effects));
  }();
  return page;
}

// The mix doubles as the section's switch: at 0 only its knob remains, and the five other items
// return as soon as it rises. All paths are relative to {chorus}.
const PatchController& virusChorusController() {
  static const PatchController page = PatchController::patch(PatchControllerPrefix::fixed({chorus}), std::nullopt, std::nullopt,
                                                             {vctGrid({vctChorus})},
                                                             {vctHidesWhileOff({mix}, {{rate}, {depth}, {feedback}, {delay}, {shape}})});
  return page;
}

// The nine items of the two vocoder rows without the mode, which must stay visible to switch the
// section on again. A control added to those rows has to be added here too, or it will stay on
// screen while the vocoder is off.
const std::vector<SynthPath>& virusVocoderPaths() {
  static const std::vector<SynthPath> paths{
      {filter, keyTrk},      {filter, reson},      {filter, i(0), cutoff},       {filter, balance},     {filter, i(1), cutoff},
      {filter, env, attack}, {filter, env, decay}, {filter, env, sustain, slop}, {filter, env, release}};
  return paths;
}

const PatchController& virusVocoderController() {
  static const PatchController page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                                             {vctGrid({vctVocoder1, vctVocoder2})},
                                                             {vctHidesWhileOff({vocoder, mode}, virusVocoderPaths())});
  return page;
}

// The layout comes from the caller, while the prefix and the clock rule stay the same. The
// builder's paths must be relative to {delay}, and its time item must use the path {sp::time} for
// the rule to reach it. Clock 0 shows the time; a higher value hides it.
PatchController virusDelayController(const PatchControllerBuilder& builder) {
  return PatchController::patch(PatchControllerPrefix::fixed({delay}), std::nullopt, std::nullopt, {builder},
                                {VctEffect::patchChange(SynthPath{sp::clock}, VctEffect::ValueFn([](int v) {
                                                          return PatchControllerAttrChanges{hideItemIfPositive(v, sp::time)};
                                                        }))});
}

const PatchController& virusADelayController() {
  static const PatchController page = virusDelayController(vctGrid({vctDelay1, vctDelay2}));
  return page;
}

// Mode 0 leaves only the mode menu; the other six items of the row are listed here by path and
// have to be kept in step with vctArp.
const PatchController& virusArpController() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({arp}), std::nullopt, std::nullopt, {vctGrid({vctArp})},
      {vctHidesWhileOff({mode}, {{note, length}, {sp::clock}, {pattern}, {range}, {swing}, {hold}})});
  return page;
}

const PatchControllerBuilder& virusCharacterPanel() {
  static const PatchControllerBuilder panel = PatchControllerBuilder::panel("char", {}, 2, false, {vctItems(vctCharacter)});
  return panel;
}

// Returns a new panel per call, since its rows depend on the argument: one row with mode and
// input, and a second one with the follow menu if asked for. As in the character panel, the paths
// are complete and expect no prefix.
PatchControllerBuilder virusInputPanel(bool follow) {
  std::vector<std::vector<VctItem>> rows{vctItems(vctInput)};
  if (follow) rows.push_back(vctItems(vctInputFollow));
  return PatchControllerBuilder::panel("input", {}, 1, false, rows);
}

}  // namespace Access::VirusA
