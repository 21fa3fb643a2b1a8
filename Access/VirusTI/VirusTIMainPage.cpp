// The "Main" page of the Virus TI voice editor: the sound sources, filters and envelopes.

#include <span>
#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiMainKind = PanelItemRecord::Kind;
using TiMainOpt = PatchControllerConstraint::FormatOption;
using TiMainEdge = PatchControllerConstraint::Attribute;

// clang-format off
constexpr PanelItemRecord tiDetRow[] = {{.label = "Osc 2 Detune", .path = {osc, i(1), detune}}};
// The field at filter/env/fm appears again in tiFmRow as "F.Env→FM". Both controls edit one stored
// value, so a change to its path has to be made in both rows.
constexpr PanelItemRecord tiSyncRow[] = {
    {.kind = TiMainKind::checkbox, .label = "Sync", .path = {osc, i(0), sp::sync}},
    {.label = "\u2190 F.Env", .path = {filter, env, fm}},
    {.label = "Osc Bal", .path = {osc, balance}},
    {.label = "Osc Vol", .path = {osc, level}},
    {.label = "F.Env\u2192Ptch", .path = {filter, env, pitch}},
};
constexpr PanelItemRecord tiPunchRow[] = {
    {.label = "Punch", .path = {osc, pushIt}},
    {.label = "Phase Init", .path = {osc, innit, phase}},
    {.label = "Transpose", .path = {transpose}},
    {.label = "Porta", .path = {porta}},
};
constexpr PanelItemRecord tiSubRow[] = {
    {.kind = TiMainKind::switsch, .label = "Sub Shape", .path = {sub, shape}},
    {.label = "Volume", .path = {sub, level}},
};
constexpr PanelItemRecord tiNoiseRow[] = {{.label = "Noise", .path = {noise, level}}, {.label = "Color", .path = {noise, color}}};
constexpr PanelItemRecord tiRingRow[] = {{.label = "Ring Mod", .path = {ringMod, level}}};
// Velocity amounts live under velo, followed by the target, so this one is velo/fm and not
// fm/velo.
constexpr PanelItemRecord tiFmRow[] = {
    {.kind = TiMainKind::select, .label = "FM Mode", .path = {fm, mode}},
    {.label = "Amount", .path = {fm, amt}},
    {.label = "\u2190 Velo", .path = {velo, fm}},
    {.label = "F.Env\u2192FM", .path = {filter, env, fm}},
};
constexpr PanelItemRecord tiKeyRow[] = {{.label = "Velo\u2192PW", .path = {velo, pw}}};
// Some of these fields carry the filter index 0 (mode, cutoff, envelope polarity and the two
// velocity amounts), while resonance, envelope amount and key tracking have no index in their
// paths. A label that starts with a left arrow belongs to the knob before it: the first "← Velo"
// acts on Reson, the second on Env Amt.
constexpr PanelItemRecord tiFilter1Row[] = {
    {.kind = TiMainKind::select, .label = "Filter 1 Mode", .path = {filter, i(0), mode}},
    {.label = "Cutoff", .path = {filter, i(0), cutoff}},
    {.label = "Reson", .path = {filter, reson}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(0), reson}},
    {.label = "Env Amt", .path = {filter, env, amt}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(0), env}},
    {.kind = TiMainKind::switsch, .label = "Env Polar", .path = {filter, i(0), env, polarity}},
    {.label = "Key Trk", .path = {filter, keyTrk}},
};
// The two "← Velo" fields follow the same reading order, after Patch Vol and after Pan, so moving
// a knob means moving its velocity amount with it.
constexpr PanelItemRecord tiCommonRow1[] = {
    {.label = "Tempo", .path = {tempo}},
    {.label = "Patch Vol", .path = {volume}},
    {.label = "\u2190 Velo", .path = {velo, volume}},
    {.label = "Pan", .path = {pan}},
    {.label = "\u2190 Velo", .path = {velo, pan}},
    {.label = "Bend Dn", .path = {bend, down}},
    {.label = "Bend Up", .path = {bend, up}},
    {.kind = TiMainKind::switsch, .label = "Bend Scale", .path = {bend, scale}},
    {.label = "Surr Bal", .path = {surround, balance}},
};
// Second row of the "common" panel. The label "Atomizer" goes with the path loop. select is
// written with sp:: because platform headers may declare a global function of that name, which
// would make the bare name ambiguous.
constexpr PanelItemRecord tiCommonRow2[] = {
    {.kind = TiMainKind::select, .label = "Key Mode", .path = {osc, key, mode}},
    {.label = "Unison", .path = {unison, mode}},
    {.label = "Detune", .path = {unison, detune}},
    {.label = "Pan Spread", .path = {unison, pan}},
    {.label = "LFO Phase", .path = {unison, phase}},
    {.label = "Atomizer", .path = {loop}},
    {.kind = TiMainKind::switsch, .label = "Input Mode", .path = {input, mode}},
    {.kind = TiMainKind::switsch, .label = "Input Sel", .path = {input, sp::select}},
};
constexpr PanelItemRecord tiSmoothRow[] = {{.kind = TiMainKind::select, .label = "Smooth Mode", .path = {param, smooth}}};
constexpr PanelItemRecord tiCatRow[] = {
    {.kind = TiMainKind::select, .label = "Cat 1", .path = {category, i(0)}},
    {.kind = TiMainKind::select, .label = "Cat 2", .path = {category, i(1)}},
};
// clang-format on

PatchControllerBuilder tiMainPanel(const char* id, int color, std::initializer_list<std::span<const PanelItemRecord>> rows) {
  // Each span becomes one row of the panel: "common" passes two and gets rows of nine and eight
  // items, the other panels pass one. The items are built here, while the caller's initializer
  // list is still alive.
  std::vector<std::vector<PatchControllerPanelItem>> items;
  for (const auto& row : rows) items.push_back(PanelItemRecord::items(row));
  return PatchControllerBuilder::panel(id, {}, color, false, items);
}

}  // namespace

// Runs with the value of vocoder/mode, as registered in mainPage. Mode 0 gives hidden = false for
// the four panels, any positive mode gives true.
PatchControllerAttrChanges vocoderFilterChanges(int vocoderMode) {
  // The vocoder takes the filters over as its bands; their own settings would do nothing.
  const bool hidden = vocoderMode > 0;
  PatchControllerAttrChanges out;
  // A change is emitted for both outcomes. Returning nothing for mode 0 would leave the panels
  // hidden after the vocoder is switched off. The ids have to match those given to the panels in
  // mainPage; renaming "fEnv" there means renaming it here.
  for (const char* id : {"filter0", "filter1", "filterKey", "fEnv"}) out.push_back(PatchControllerAttrChange::hidePanel(hidden, id));
  return out;
}

// The page for the whole voice, so it has no path prefix and the rows above use full paths such as
// osc/1/detune.
const PatchController& mainPage() {
  using B = PatchControllerBuilder;
  using L = PatchControllerConstraint;
  // The panel ids link the three lists: builders create them, the vocoder effect hides four of
  // them and the layout places them. children(2, "osc") supplies osc0 and osc1, while osc2 comes
  // from a controller of its own. Widths are shares within a row, for example osc1 11, det 1 and
  // punch 4. "common" is two units high, so "amp" and "smooth" stack beside it, and the last two
  // constraints line up their outer edges. The paths given to envEditMenu are the same as those
  // given to envController. None of the controllers called here may call mainPage, since
  // re-entering the initialisation of a static is undefined.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          B::children(2, "osc", std::nullopt, false, oscController()),
          B::child(osc3Controller(), "osc2", 1),
          tiMainPanel("det", 1, {tiDetRow}),
          tiMainPanel("sync", 1, {tiSyncRow}),
          tiMainPanel("punch", 1, {tiPunchRow}),
          tiMainPanel("sub", 1, {tiSubRow}),
          tiMainPanel("noise", 1, {tiNoiseRow}),
          tiMainPanel("ring", 1, {tiRingRow}),
          tiMainPanel("fm", 1, {tiFmRow}),
          tiMainPanel("key", 1, {tiKeyRow}),
          tiMainPanel("filter0", 2, {tiFilter1Row}),
          B::child(filter2Controller(), "filter1", 2),
          B::child(filterKeyController(), "filterKey", 2),
          B::child(envController({filter, env}, "Filter"), "fEnv", 2),
          tiMainPanel("common", 3, {tiCommonRow1, tiCommonRow2}),
          B::child(envController({amp, env}, "Amp"), "amp", 3),
          tiMainPanel("smooth", 3, {tiSmoothRow}),
          tiMainPanel("cat", 3, {tiCatRow}),
      },
      {PatchControllerEffect::patchChange(SynthPath{vocoder, mode}, &vocoderFilterChanges), envEditMenu({filter, env}),
       envEditMenu({amp, env})},
      {
          L::row({{"osc0", 11}, {"sync", 5}}, {TiMainOpt::alignAllTop, TiMainOpt::alignAllBottom}),
          L::row({{"osc1", 11}, {"det", 1}, {"punch", 4}}, {TiMainOpt::alignAllTop, TiMainOpt::alignAllBottom}),
          L::row({{"osc2", 4.5}, {"sub", 2}, {"noise", 2}, {"ring", 1}, {"fm", 4.5}, {"key", 1}},
                 {TiMainOpt::alignAllTop, TiMainOpt::alignAllBottom}),
          L::row({{"filter0", 9}, {"fEnv", 7}}, {TiMainOpt::alignAllTop, TiMainOpt::alignAllBottom}),
          L::row({{"filter1", 9}, {"filterKey", 7}}, {TiMainOpt::alignAllTop, TiMainOpt::alignAllBottom}),
          L::row({{"common", 9}, {"amp", 7}}, {TiMainOpt::alignAllTop}),
          L::rowPart({{"smooth", 1.5}, {"cat", 3}}, {TiMainOpt::alignAllTop, TiMainOpt::alignAllBottom}),
          L::col({{"osc0", 1}, {"osc1", 1}, {"osc2", 1}, {"filter0", 1}, {"filter1", 1}, {"common", 2}}, {TiMainOpt::alignAllLeading}),
          L::colPart({{"amp", 1}, {"smooth", 1}}, {TiMainOpt::alignAllLeading}),
          L::eq({"amp", "cat"}, TiMainEdge::trailing),
          L::eq({"common", "smooth"}, TiMainEdge::bottom),
      });
  return page;
}

}  // namespace Access::VirusTI
