// The microDrell's vocoder page (the program's vocoder block: carrier, audio input, formant
// filter, amplifier, LFOs and the channels' levels, pans and hold values) and the arpeggiator
// panel the program page shows in every voice mode.

#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Drell::Microdrell {

using namespace zv;
using namespace zv::sp;

namespace {

using MdvpItem = PatchControllerPanelItem;
using MdvpBuilder = PatchControllerBuilder;
using MdvpConstraint = PatchControllerConstraint;
using MdvpOpt = MdvpConstraint::FormatOption;
using MdvpAttr = PatchControllerAttrChange;
using MdvpEffect = PatchControllerEffect;
using MdvpKind = PanelItemRecord::Kind;

/// The envelope follower's "Hold" setting: only then do the channels keep their hold values.
constexpr int mdvpFollowHold = 127;
// The voice mode in which both timbres sound. The randomizer picks this mode or 0, and
// parmReadInMode takes 3 as the vocoder.
constexpr int mdvpLayer = 2;
// Shared by the loops in arpController, so that each step's switch also gets its hide rule and its
// inversion.
constexpr int mdvpStepCount = 8;

// clang-format off
constexpr PanelItemRecord mdvpAudioRow[] = {
    {.label = "Gate Sens", .path = {extAudio, sp::gate, sens}},
    {.label = "Thresh", .path = {extAudio, threshold}},
    {.label = "HPF Level", .path = {hi, pass, level}},
    {.kind = MdvpKind::checkbox, .label = "HP Gate", .path = {hi, pass, sp::gate}},
};
// Paths here leave out the vocoder prefix, which vocoderController fixes for its page: {osc, i(0),
// level} ends up as {vocoder, osc, i(0), level}, byte 15 of the block.
constexpr PanelItemRecord mdvpMixRow[] = {
    {.label = "Osc 1", .path = {osc, i(0), level}},
    {.label = "Inst", .path = {extAudio, level}},
    {.label = "Noise", .path = {noise, level}},
};
// The formant filter has no envelope of its own to reset: its row ends after "Reson".
constexpr PanelItemRecord mdvpFormantRow1[] = {
    {.label = "Formant Shift", .path = {formant, shift}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
};
// "EF Sens" is the knob that vocoderController watches to dim the hold values.
constexpr PanelItemRecord mdvpFormantRow2[] = {
    {.kind = MdvpKind::select, .label = "Mod Source", .path = {filter, mod, src}},
    {.label = "Mod Int", .path = {filter, mod, amt}},
    {.label = "EF Sens", .path = {env, follow, sens}},
};
// These paths lie outside the vocoder block, since the panel is shown in every voice mode. {arp,
// dest} must stay the same as the path that arpController hides.
constexpr PanelItemRecord mdvpArpRow1[] = {
    {.kind = MdvpKind::checkbox, .label = "Arp", .path = {arp, on}},
    {.kind = MdvpKind::select, .label = "Type", .path = {arp, type}},
    {.label = "Range", .path = {arp, range}},
    {.label = "Tempo", .path = {arp, tempo}},
    {.label = "Gate", .path = {arp, sp::gate, sp::time}},
    {.kind = MdvpKind::switsch, .label = "Target", .path = {arp, dest}},
    {.kind = MdvpKind::checkbox, .label = "Key Sync", .path = {arp, key, sp::sync}},
    {.kind = MdvpKind::select, .label = "Resolution", .path = {arp, resolution}},
    {.label = "Swing", .path = {arp, swing}},
};
// clang-format on

std::vector<MdvpItem> mdvpRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// Channel k's knob: the first carries the row's name, the rest only their numbers.
MdvpItem mdvpChannelKnob(const std::string& first, int k, const SynthPath& tail) {
  // Labels count from 1 and paths from 0: with k = 2 the label is "3" and the path starts with
  // i(2), the index that the repeats in mdvBlock give the third channel.
  return MdvpItem::knob(k == 0 ? first : std::to_string(k + 1), SynthPath{i(k)} + tail);
}

// Takes a plain function pointer, so a knob maker can use nothing but the index. The count has to
// match the repeats in mdvBlock: 8 for levels and pans, 16 for hold values.
std::vector<MdvpItem> mdvpChannelRow(int count, MdvpItem (*knob)(int)) {
  std::vector<MdvpItem> row;
  for (int k = 0; k < count; ++k) row.push_back(knob(k));
  return row;
}

MdvpItem mdvpHoldKnob(int k) { return mdvpChannelKnob("EF Hold 1", k, SynthPath{env, follow, sp::hold}); }

// Placed on the page under the name "env1", though it holds the filter's settings and no envelope.
const PatchController& mdvpFormantController() {
  static const PatchController page = PatchController::patch(std::nullopt, 2, std::nullopt,
                                                             {MdvpBuilder::grid({mdvpRow(mdvpFormantRow1), mdvpRow(mdvpFormantRow2)})});
  return page;
}

// The display, the reset switch and the menu must all name envelope 1, the only envelope index
// that mdvRows defines.
const PatchController& mdvpAmpController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 2, std::nullopt,
      {MdvpBuilder::grid({
          {MdvpItem::knob("Level", SynthPath{amp, level}), MdvpItem::knob("Direct", SynthPath{direct, level}), envDisplay("Amp", 1),
           MdvpItem::checkbox("Reset", SynthPath{env, i(1), reset})},
          ampEnvRow(),
      })},
      {envMenu(1)});
  return page;
}

// The panel names are keys: the page's constraints place "level", "pan" and "ef" by them, and the
// follower's effect dims "ef".
const PatchControllerBuilders& mdvpChannelBuilders() {
  static const PatchControllerBuilders list{
      MdvpBuilder::panel("level", {}, 1, false, {mdvpChannelRow(8, &levelKnob)}),
      MdvpBuilder::panel("pan", {}, 1, false, {mdvpChannelRow(8, &panKnob)}),
      MdvpBuilder::panel("ef", {}, 1, false, {mdvpChannelRow(16, &mdvpHoldKnob)}),
  };
  return list;
}

}  // namespace

// Knob k = 3 is labelled "4" and edits the value at byte 52 of the block, sent as parameter number
// 1046, which paramMidiFn splits into high 4 and low 22.
PatchControllerPanelItem levelKnob(int k) { return mdvpChannelKnob("Level 1", k, SynthPath{level}); }

// The last knob, k = 7, edits byte 76 of the block and goes out as parameter number 1070.
PatchControllerPanelItem panKnob(int k) { return mdvpChannelKnob("Pan 1", k, SynthPath{pan}); }

// The paths carry no prefix, so a page that uses these panels has to supply the vocoder prefix
// itself, as vocoderController does.
const PatchControllerBuilders& vocoderInBuilders() {
  static const PatchControllerBuilders list =
      PatchControllerBuilders{
          MdvpBuilder::panel("audio", {}, 1, false, {mdvpRow(mdvpAudioRow)}),
          MdvpBuilder::panel("mix", {}, 1, false, {mdvpRow(mdvpMixRow)}),
      }
      << osc1Builders();
  return list;
}

// Assembles the page from child pages and panels, all under the fixed vocoder prefix. The
// constraints find panels by name, and the two LFO children are addressed as "lfo0" and "lfo1", so
// renaming a panel means changing its constraints and any effect that names it.
const PatchController& vocoderController() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({vocoder}), std::nullopt, std::nullopt,
      PatchControllerBuilders{
          MdvpBuilder::children(2, "lfo", std::nullopt, false, lfoController()),
          MdvpBuilder::child(mdvpFormantController(), "env1"),
          MdvpBuilder::child(mdvpAmpController(), "env2"),
          assignPanel(),
      } << vocoderInBuilders()
        << mdvpChannelBuilders(),
      PatchControllerEffects{
          // Hold values only apply while the follower holds.
          MdvpEffect::patchChange(SynthPath{env, follow, sens}, MdvpEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                    // A sensitivity of 126 dims the panel; 127, the "Hold" entry
                                    // that ends mdvFollowSensSpan, brings it back.
                                    return {MdvpAttr::dimPanel(v != mdvpFollowHold, "ef")};
                                  })),
      } << assignOscEffects(),
      {
          MdvpConstraint::row({{"assign", 6}, {"transpose", 7}, {"lfo0", 3}}, {MdvpOpt::alignAllTop}),
          MdvpConstraint::rowPart({{"osc1", 5}, {"audio", 4}, {"mix", 3}}, {MdvpOpt::alignAllTop, MdvpOpt::alignAllBottom}),
          MdvpConstraint::rowPart({{"env1", 4}, {"env2", 6}}, {MdvpOpt::alignAllTop, MdvpOpt::alignAllBottom}),
          MdvpConstraint::row({{"level", 1}, {"pan", 1}}, {MdvpOpt::alignAllTop, MdvpOpt::alignAllBottom}),
          MdvpConstraint::row({{"ef", 1}}, {MdvpOpt::alignAllTop, MdvpOpt::alignAllBottom}),
          MdvpConstraint::col({{"assign", 1}, {"osc1", 1}, {"env1", 2}, {"level", 1}, {"ef", 1}}, {MdvpOpt::alignAllLeading}),
          MdvpConstraint::eq({"lfo0", "lfo1", "pan", "ef"}, MdvpConstraint::Attribute::trailing),
          MdvpConstraint::eq({"transpose", "mix"}, MdvpConstraint::Attribute::trailing),
          MdvpConstraint::eq({"assign", "transpose"}, MdvpConstraint::Attribute::bottom),
          MdvpConstraint::eq({"lfo0", "mix"}, MdvpConstraint::Attribute::bottom),
          MdvpConstraint::eq({"mix", "env2"}, MdvpConstraint::Attribute::trailing),
          MdvpConstraint::eq({"lfo0", "lfo1"}, MdvpConstraint::Attribute::leading),
          MdvpConstraint::eq({"lfo0", "lfo1"}, MdvpConstraint::Attribute::trailing),
          MdvpConstraint::eq({"env2", "lfo1"}, MdvpConstraint::Attribute::top),
          MdvpConstraint::eq({"env2", "lfo1"}, MdvpConstraint::Attribute::bottom),
      });
  return page;
}

// Builds the page once, in a lambda, because the step switches and their effects come from loops.
// A step's stored bit is the opposite of its switch, so the bit is inverted both when it is shown
// and when the switch is edited.
const PatchController& arpController() {
  static const PatchController page = [] {
    std::vector<MdvpItem> steps{MdvpItem::checkbox("Latch", SynthPath{arp, latch}), MdvpItem::knob("Steps", SynthPath{trigger, length})};
    // Unlike "Latch", a step switch gets no value path of its own, only the path that names it for
    // the effects below. They carry its value in both directions.
    for (int s = 0; s < mdvpStepCount; ++s)
      steps.push_back(MdvpItem::checkbox(std::to_string(s + 1), std::nullopt, SynthPath{trigger, i(s)}));

    PatchControllerEffects effects{
        MdvpEffect::dimsOn(SynthPath{arp, on}),
        // Which timbre the arpeggiator plays is a choice only when both sound.
        MdvpEffect::patchChange(SynthPath{voice, mode}, MdvpEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                  // The target shows in mode 2 alone; modes 0 and 3 hide it.
                                  return {MdvpAttr::hideItem(v != mdvpLayer, {arp, dest})};
                                })),
        // The stored length counts from 0: length v plays steps 0 ... v.
        MdvpEffect::patchChange(SynthPath{trigger, length}, MdvpEffect::ValueFn([](int v) {
                                  PatchControllerAttrChanges out;
                                  // With v = 3 the switches 0 to 3 stay and 4 to 7 are hidden, so
                                  // four steps play. Even v = 0 leaves the first switch visible.
                                  for (int s = 0; s < mdvpStepCount; ++s) out.push_back(MdvpAttr::hideItem(v < s, {trigger, i(s)}));
                                  return out;
                                })),
    };
    // The instrument stores a silent step as 1: a switch is on while its bit is 0.
    for (int s = 0; s < mdvpStepCount; ++s) {
      // The lambda below copies this path, because it lives on in the static page long after the
      // loop's variable is gone.
      const SynthPath step{trigger, i(s)};
      // Program to switch: a stored 0 sets the switch to 1, and a stored 1 clears it.
      effects.push_back(MdvpEffect::patchChange(
          step, MdvpEffect::ValueFn([step](int v) -> PatchControllerAttrChanges { return {MdvpAttr::setValue(step, 1 - v)}; })));
      // Switch to program: 1 - x undoes itself, so the same formula serves here. Both effects are
      // needed; with just one, a switch would show the opposite of what it stores.
      effects.push_back(MdvpEffect::ccXform(step, std::nullopt, [](int x) { return 1 - x; }));
    }
    return PatchController::patch(std::nullopt, 1, std::nullopt, {MdvpBuilder::grid({mdvpRow(mdvpArpRow1), std::move(steps)})},
                                  std::move(effects));
  }();
  return page;
}

}  // namespace Drell::Microdrell
