// The microQ sound editor: oscillators, mixer, noise and input, filters and the filter envelope
// on the Main page; the 8 fast and 8 standard modulation slots and 4 modifiers on Mods; the two
// effects, the category and the arpeggiator on FX/Arp. Unlike the Blofeld's, its pitch, PWM and
// oscillator FM controls dim while nothing modulates.

#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "Fennix/MicroQ/MicroQPanels.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using MqItem = PatchControllerPanelItem;
using MqBuilder = PatchControllerBuilder;
using MqConstraint = PatchControllerConstraint;
using MqAttr = PatchControllerAttrChange;
using MqEffect = PatchControllerEffect;
using MqKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord mqMixRow0[] = {{.label = "O1 Level", .path = {osc, i(0), level}}, {.label = "O1 Bal", .path = {osc, i(0), sp::balance}}};
constexpr PanelItemRecord mqMixRow1[] = {{.label = "O2 Level", .path = {osc, i(1), level}}, {.label = "O2 Bal", .path = {osc, i(1), sp::balance}}};
constexpr PanelItemRecord mqMixRow2[] = {{.label = "O3 Level", .path = {osc, i(2), level}}, {.label = "O3 Bal", .path = {osc, i(2), sp::balance}}};
constexpr PanelItemRecord mqMixRow3[] = {{.label = "Noise", .path = {noise, level}}, {.label = "Balance", .path = {noise, sp::balance}}};
constexpr PanelItemRecord mqMixRow4[] = {{.label = "Ring Mod", .path = {ringMod, level}}, {.label = "Balance", .path = {ringMod, sp::balance}}};
constexpr PanelItemRecord mqNoiseRow[] = {
    {.kind = MqKind::switsch, .label = "Sel 1", .path = {noise, sp::select, i(0)}},
    {.kind = MqKind::switsch, .label = "Sel 2", .path = {noise, sp::select, i(1)}},
};
constexpr PanelItemRecord mqFilterRow0[] = {
    {.kind = MqKind::select, .label = "Filter", .path = {type}},
    {.path = {cutoff}},
    {.path = {reson}},
    {.label = "Env Amt", .path = {env, amt}},
    {.label = "Velocity", .path = {velo}},
};
constexpr PanelItemRecord mqModifOpRow[] = {
    {.kind = MqKind::select, .label = "Op", .path = {op}},
    {.kind = MqKind::select, .label = "Src B", .path = {src, i(1)}},
    {.label = "Const", .path = {const_}},
};
// clang-format on

std::vector<MqItem> mqJoined(std::vector<MqItem> a, const std::vector<MqItem>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

MqBuilder mqPanel(const char* id, SynthPath prefix, int color, const std::vector<std::vector<MqItem>>& rows) {
  return MqBuilder::panel(id, std::move(prefix), color, false, rows);
}

MqBuilder mqGrid(const std::vector<std::vector<MqItem>>& rows) { return MqBuilder::grid(std::nullopt, std::nullopt, false, rows); }

}  // namespace

PatchController oscPanel(int n) {
  const auto pwm = modSrcRow("PWM", {pw});
  const auto& fm = fmRow();
  std::vector<MqItem> row{MqItem::select("Osc " + std::to_string(n + 1) + " Wave", SynthPath{shape}),
                          MqItem::select("Octave", SynthPath{octave}), MqItem::knob("Semi", SynthPath{coarse}),
                          MqItem::knob("Detune", SynthPath{fine}), MqItem::knob("PW", SynthPath{pw})};
  row = mqJoined(mqJoined(std::move(row), pwm.first), fm.first);
  row = mqJoined(std::move(row), {MqItem::knob("Key Track", SynthPath{keyTrk}), MqItem::knob(SynthPath{bend})});
  if (n < 2) {
    row = mqJoined(std::move(row),
                   {MqItem::knob("Sub Freq Div", SynthPath{sub, freq, divide}), MqItem::knob("Sub Vol", SynthPath{sub, volume})});
  } else {
    // Oscillator 3's own sync byte.
    row = mqJoined(std::move(row), {MqItem::checkbox("Sync→O3", SynthPath{sp::sync}), MqItem::spacer(2)});
  }
  return PatchController::patch(PatchControllerPrefix::fixed({osc, i(n)}), std::nullopt, std::nullopt, {mqGrid({row})},
                                {pwm.second, fm.second, MqEffect::dimsOn(SynthPath{shape})});
}

const PatchController& filterPanel() {
  static const PatchController panel = [] {
    const auto cutoffMod = modSrcRow("Cutoff Mod", {cutoff});
    const auto panMod = modSrcRow("Pan Mod", {pan});
    const auto& fm = fmRow();
    const std::vector<std::vector<MqItem>> rows{
        PanelItemRecord::items(mqFilterRow0),
        mqJoined(cutoffMod.first, fm.first),
        mqJoined(mqJoined({MqItem::knob(SynthPath{pan})}, panMod.first),
                 {MqItem::knob(SynthPath{drive}), MqItem::knob("Key Track", SynthPath{keyTrk})}),
    };
    return PatchController::patch(PatchControllerPrefix::index({filter}), std::nullopt, std::nullopt, {mqGrid(rows)},
                                  {MqEffect::indexChange(MqEffect::IndexFn([](int index) -> PatchControllerAttrChanges {
                                     return {MqAttr::setCtrlLabel({type}, filterLabel(index))};
                                   })),
                                   cutoffMod.second, fm.second, panMod.second, MqEffect::dimsOn(SynthPath{type})});
  }();
  return panel;
}

const PatchController& mainPage() {
  static const PatchController page = soundMainPage({
      .oscs = {oscPanel(0), oscPanel(1), oscPanel(2)},
      .filter = filterPanel(),
      .mixRows = {PanelItemRecord::items(mqMixRow0), PanelItemRecord::items(mqMixRow1), PanelItemRecord::items(mqMixRow2),
                  PanelItemRecord::items(mqMixRow3), PanelItemRecord::items(mqMixRow4)},
      .noiseRow = PanelItemRecord::items(mqNoiseRow),
      .pitchDims = true,
      .oscWeight = 14,
      .noiseWeight = 2,
  });
  return page;
}

PatchController modRow(int index) {
  const bool fast = index < 8;
  const int j = index % 8;
  const SynthPath prefix = fast ? SynthPath{hi, mod, i(j)} : SynthPath{lo, mod, i(j)};
  const std::string label = "M" + std::to_string(j + 1) + (fast ? "F" : "S") + " Src";
  std::vector<MqItem> row{MqItem::select(label, SynthPath{src}), MqItem::knob("Amt", SynthPath{amt}),
                          MqItem::select("Dest", SynthPath{dest})};
  // The first two slots of each group dim only without a source; the others also at a centred
  // amount.
  MqEffect effect = j < 2 ? MqEffect::dimsOn(SynthPath{src})
                          : MqEffect::patchChange(std::vector<SynthPath>{{src}, {amt}},
                                                  MqEffect::TreeFn([](const SynthPathInts& values) -> PatchControllerAttrChanges {
                                                    const auto s = values[{src}];
                                                    const auto a = values[{amt}];
                                                    if (!s || !a) return {};
                                                    return {MqAttr::dimPanel(*s == 0 || *a == 64, std::nullopt)};
                                                  }));
  return PatchController::patch(PatchControllerPrefix::fixed(prefix), std::nullopt, std::nullopt, {mqGrid({row})}, {std::move(effect)});
}

PatchController modifPanel(int n) {
  std::vector<MqItem> row{MqItem::select("Modif " + std::to_string(n + 1) + " Src A", SynthPath{src, i(0)})};
  row = mqJoined(std::move(row), PanelItemRecord::items(mqModifOpRow));
  return PatchController::patch(PatchControllerPrefix::fixed({modif, i(n)}), std::nullopt, std::nullopt, {mqGrid({row})},
                                // A second source replaces the constant.
                                {MqEffect::patchChange(SynthPath{src, i(1)}, MqEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                                         return {MqAttr::dimItem(v > 0, {const_}, 0.0)};
                                                       }))});
}

const PatchController& modsPage() {
  static const PatchController page = [] {
    PatchControllerBuilders builders;
    for (int r = 0; r < 16; ++r) builders.push_back(MqBuilder::child(modRow(r), "mod" + std::to_string(r), 1));
    for (int n = 0; n < 4; ++n) builders.push_back(MqBuilder::child(modifPanel(n), "modif" + std::to_string(n), 2));
    builders.push_back(MqBuilder::child(lfoPanel(), "lfo", 3));
    builders.push_back(MqBuilder::child(envPanel(true), "env", 3));
    std::vector<MqConstraint::GridRow> rows;
    for (int r = 0; r < 4; ++r) {
      MqConstraint::GridRow row;
      for (int c = 0; c < 4; ++c) row.row.push_back({"mod" + std::to_string(4 * r + c), 4});
      rows.push_back(row);
    }
    rows.push_back({{{"modif0", 5.5}, {"modif1", 5.5}}, 1});
    rows.push_back({{{"modif2", 5.5}, {"modif3", 5.5}}, 1});
    rows.push_back({{{"env", 7}, {"lfo", 6}}, 2});
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, {MqConstraint::grid(std::move(rows))});
  }();
  return page;
}

const PatchController& fxController() {
  static const PatchController controller = fxPanel(fxPages());
  return controller;
}

const PatchController& fxArpPage() {
  static const PatchController page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                                             PatchControllerBuilders{
                                                                 MqBuilder::children(2, "fx", std::nullopt, false, fxController()),
                                                                 mqPanel("cat", {}, 1, {{MqItem::select("Category", SynthPath{category})}}),
                                                             } << arpPanels(2),
                                                             {arpLengthEffect(), arpPatternEffect()},
                                                             {MqConstraint::simpleGrid({{{"fx0", 1}},
                                                                                        {{"fx1", 1}},
                                                                                        {{"mode", 14.5}, {"cat", 1.5}},
                                                                                        {{"step", 1}},
                                                                                        {{"length", 1}},
                                                                                        {{"time", 1}},
                                                                                        {{"accent", 1}},
                                                                                        {{"glide", 1}}})});
  return page;
}

const PatchController& soundController() {
  static const PatchController controller = commonPanel(mainPage(), modsPage(), fxArpPage());
  return controller;
}

}  // namespace Fennix::MicroQ
