// The child pages of the Proteus voice page: the two instruments and the auxiliary envelope,
// whose three envelopes share one drawing and one copy type, the LFOs and the two kinds of
// modulation routing, each numbered by its index.

#include <string>
#include <utility>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"

namespace Sablo::Proteus::Voice::Controller {

using namespace zv;
using namespace zv::sp;

namespace {

using VoicePanelItem = PatchControllerPanelItem;
using VoicePanelKind = PanelItemRecord::Kind;
using VoicePanelBuilder = PatchControllerBuilder;
using VoicePanelEffect = PatchControllerEffect;
using VoicePanelEffects = PatchControllerEffects;
using VoicePanelChange = PatchControllerAttrChange;
using VoicePanelChanges = PatchControllerAttrChanges;

// Used twice, and both uses must agree: as the top of each stage in the envelope drawing, and plus
// one, so 100, as the argument to zv::rand when an envelope is randomized.
constexpr int voicePanelEnvMax = 99;

// The instrument's first row around its envelope drawing and chorus control.
constexpr PanelItemRecord voicePanelInstLead[] = {
    {.kind = VoicePanelKind::select, .label = "Wave", .path = {wave}},
    {.label = "Start", .path = {start}},
    {.label = "Volume", .path = {volume}},
    {.label = "Delay", .path = {delay}},
};
// Separate from voicePanelInstLead because the envelope drawing goes between the two groups in the
// same row.
constexpr PanelItemRecord voicePanelInstSwitches[] = {
    {.kind = VoicePanelKind::checkbox, .label = "Env On", .path = {env, on}},
    {.kind = VoicePanelKind::checkbox, .label = "Solo", .path = {solo}},
};
// Attack to Release are the paths envPaths() lists, so these five are greyed with the envelope
// switch; the tuning, pan and key range controls beside them are not.
constexpr PanelItemRecord voicePanelInstRow2[] = {
    {.label = "Coarse", .path = {coarse}},   {.label = "Fine", .path = {fine}},       {.label = "Pan", .path = {pan}},
    {.label = "Attack", .path = {attack}},   {.label = "Hold", .path = {hold}},       {.label = "Decay", .path = {decay}},
    {.label = "Sustain", .path = {sustain}}, {.label = "Release", .path = {release}}, {.label = "Key Lo", .path = {key, lo}},
    {.label = "Key Hi", .path = {key, hi}},
};
// The same five relative paths as in the instrument; the fixed `extra` prefix of auxEnvController
// makes them address the auxiliary envelope.
constexpr PanelItemRecord voicePanelAuxStages[] = {
    {.label = "Attack", .path = {attack}},   {.label = "Hold", .path = {hold}},       {.label = "Decay", .path = {decay}},
    {.label = "Sustain", .path = {sustain}}, {.label = "Release", .path = {release}},
};
// The "LFO" label is only a start: the index effect replaces it with "LFO 1", "LFO 2". The "Src"
// labels of the two routing rows are replaced the same way.
constexpr PanelItemRecord voicePanelLfoRow[] = {
    {.kind = VoicePanelKind::switsch, .label = "LFO", .path = {shape}},
    {.label = "Rate", .path = {freq}},
    {.label = "Amount", .path = {amt}},
    {.label = "Delay", .path = {delay}},
    {.label = "Vari", .path = {mod}},
};
constexpr PanelItemRecord voicePanelKeyVeloRow[] = {
    {.kind = VoicePanelKind::switsch, .label = "Src", .path = {src}},
    {.label = "Amount", .path = {amt}},
    {.kind = VoicePanelKind::select, .label = "Dest", .path = {dest}},
};
constexpr PanelItemRecord voicePanelRealtimeRow[] = {
    {.kind = VoicePanelKind::select, .label = "Src", .path = {src}},
    {.kind = VoicePanelKind::select, .label = "Dest", .path = {dest}},
};

std::vector<VoicePanelItem> voicePanelItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// One row of items under an index prefix, numbered by `label` on its item `numbered`.
PatchController voicePanelNumberedRow(SynthPath prefix, std::span<const PanelItemRecord> row, SynthPath numbered, std::string label,
                                      VoicePanelEffects more) {
  // The closure outlives this call, so it takes over both strings and path by move instead of
  // referring to the parameters.
  VoicePanelEffects effects{VoicePanelEffect::indexChange(VoicePanelEffect::IndexFn(
      [numbered = std::move(numbered), label = std::move(label)](int k) { return numberedLabel(k, numbered, label); }))};
  // `more` was passed by value, so its effects can be moved out. They follow the label effect in
  // the list.
  for (auto& e : more) effects.push_back(std::move(e));
  // The index prefix lets one page definition serve every row: the paths in `row` stay relative,
  // and the child's index chooses which LFO or routing they reach.
  return PatchController::patch(PatchControllerPrefix::index(std::move(prefix)), std::nullopt, std::nullopt,
                                {VoicePanelBuilder::grid({voicePanelItems(row)})}, std::move(effects));
}

}  // namespace

const std::vector<SynthPath>& envPaths() {
  // The order is a contract: the edit menu's fixed list 0, 0, 72, 50, 12 and its random values
  // carry no paths and are matched by position, so decay is 72 and release 12. A path added here
  // needs a sixth number there. Built once, on first use.
  static const std::vector<SynthPath> paths{{attack}, {hold}, {decay}, {sustain}, {release}};
  return paths;
}

// The two halves belong together: the drawing carries the id `env` and the menu effect is attached
// to that id. A caller has to put the item in its grid and the effect in the same page's effects,
// or the menu has no control to sit on.
std::pair<PatchControllerPanelItem, PatchControllerEffect> envItem(const std::string& label) {
  std::vector<PatchControllerDisplayMap> maps;
  for (const auto& path : envPaths()) maps.push_back(PatchControllerDisplayMap::unit(path, std::nullopt, voicePanelEnvMax));
  return {VoicePanelItem::display(PatchControllerDisplay::ahdsrEnv(), label, std::move(maps), SynthPath{env}),
          VoicePanelEffect::editMenu(SynthPath{env}, envPaths(), "ProteusEnvelope", std::vector<int>{0, 0, 72, 50, 12}, [] {
            // The length follows envPaths(), one value per stage, so the random envelope stays
            // aligned with the paths given to the menu.
            std::vector<int> out;
            for (std::size_t k = 0; k < envPaths().size(); ++k) out.push_back(zv::rand(voicePanelEnvMax + 1));
            return out;
          })};
}

// auxEnvController needs the item and the effect in two separate places; keeping the pair in a
// static gives it both halves from one build.
const std::pair<PatchControllerPanelItem, PatchControllerEffect>& auxEnvItem() {
  static const auto item = envItem("Aux");
  return item;
}

// `index` counts from 0 and the label from 1: index 0 with "LFO " gives "LFO 1". The prefix has to
// bring its own trailing space.
PatchControllerAttrChanges numberedLabel(int index, const SynthPath& item, const std::string& prefix) {
  return {VoicePanelChange::setCtrlLabel(item, prefix + std::to_string(index + 1))};
}

// The first row grows left to right: four lead controls, the drawing, two checkboxes, chorus and
// reverse, nine in all above the ten of voicePanelInstRow2. The push_back order is the order on
// the page.
PatchController instrumentController(int chorusMax) {
  // The title is left empty because the index effect below names the drawing once the instrument's
  // index is known.
  auto [display, menu] = envItem("");
  std::vector<VoicePanelItem> row1 = voicePanelItems(voicePanelInstLead);
  row1.push_back(std::move(display));
  for (auto& item : voicePanelItems(voicePanelInstSwitches)) row1.push_back(std::move(item));
  // The Proteus/1's chorus is on or off; the Proteus/2's has an amount.
  row1.push_back(chorusMax == 1 ? VoicePanelItem::checkbox("Chorus", SynthPath{chorus})
                                : VoicePanelItem::knob("Chorus", SynthPath{chorus}));
  row1.push_back(VoicePanelItem::checkbox("Reverse", SynthPath{reverse}));

  VoicePanelEffects effects{
      VoicePanelEffect::indexChange(VoicePanelEffect::IndexFn([](int k) -> VoicePanelChanges {
        // Index 0 is the primary instrument and any other index the secondary; the voice page
        // makes two children, so 1 is the only other one.
        const std::string label = k == 0 ? "Primary" : "Secondary";
        // Both the wave select and the drawing take the name, replacing "Wave" and the empty
        // title.
        return {VoicePanelChange::setCtrlLabel({wave}, label), VoicePanelChange::setCtrlLabel({env}, label)};
      })),
      // Wave 0 is "None": the instrument plays nothing.
      VoicePanelEffect::dimsOn(SynthPath{wave}, std::optional<std::string>{}),
      std::move(menu),
  };
  // A copy, since the shared list must not gain the drawing: envItem builds its maps and random
  // values from it.
  std::vector<SynthPath> envControls = envPaths();
  envControls.push_back({env});
  // Six effects, one for each stage and one for the drawing, all following the envelope switch.
  // The switch is not in the list, so it is not greyed by its own value, and neither is Delay.
  for (const auto& id : envControls) effects.push_back(VoicePanelEffect::dimsOn(SynthPath{env, on}, id));
  // The path before the index is empty, so an instrument's parameters sit directly under its
  // number, for example 1/wave for the secondary.
  return PatchController::patch(PatchControllerPrefix::index({}), std::nullopt, std::nullopt,
                                {VoicePanelBuilder::grid({std::move(row1), voicePanelItems(voicePanelInstRow2)})}, std::move(effects));
}

// Delay and Amount flank the drawing but are no part of it: neither is in envPaths(), so the copy
// menu leaves them alone. There is no on/off switch here and hence no dimming.
PatchController auxEnvController() {
  std::vector<VoicePanelItem> row1{VoicePanelItem::knob("Delay", SynthPath{delay}), auxEnvItem().first,
                                   VoicePanelItem::knob("Amount", SynthPath{amt})};
  return PatchController::patch(PatchControllerPrefix::fixed({extra}), std::nullopt, std::nullopt,
                                {VoicePanelBuilder::grid({std::move(row1), voicePanelItems(voicePanelAuxStages)})}, {auxEnvItem().second});
}

PatchController lfoController() { return voicePanelNumberedRow({lfo}, voicePanelLfoRow, {shape}, "LFO ", {}); }

PatchController keyVeloController() {
  // Off while the amount or the destination is 0; a value not at hand does not count.
  auto off = VoicePanelEffect::patchChange(std::vector<SynthPath>{{amt}, {dest}},
                                           VoicePanelEffect::TreeFn([](const SynthPathInts& values) -> VoicePanelChanges {
                                             // The lookup may come back empty, so each value is
                                             // tested before it is read.
                                             const auto amount = values[SynthPath{amt}];
                                             const auto destination = values[SynthPath{dest}];
                                             // Either zero is enough: amount 0 with destination 5
                                             // dims, amount 10 with destination 5 does not, and a
                                             // missing amount with destination 5 does not either.
                                             const bool dim = (amount && *amount == 0) || (destination && *destination == 0);
                                             // Sent with false as well, which lights the row again
                                             // once both values are nonzero. No panel id is named,
                                             // as the row is the page's only grid.
                                             return {VoicePanelChange::dimPanel(dim, std::nullopt)};
                                           }));
  return voicePanelNumberedRow({velo}, voicePanelKeyVeloRow, {src}, "K/V Src ", {std::move(off)});
}

// Unlike the key/velocity rows there is no amount here, so the destination alone decides the
// dimming and a plain dimsOn is enough.
PatchController realtimeController() {
  return voicePanelNumberedRow({mod}, voicePanelRealtimeRow, {src}, "RT Src ",
                               {VoicePanelEffect::dimsOn(SynthPath{dest}, std::optional<std::string>{})});
}

}  // namespace Sablo::Proteus::Voice::Controller
