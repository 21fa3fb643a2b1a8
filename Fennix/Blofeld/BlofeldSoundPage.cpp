// The Blofeld sound editor: oscillators, mixer, filters and the filter envelope on the Main page,
// the 16 modulation slots and 4 modifiers on Mods, the two effects and the arpeggiator on FX/Arp.
// The instrument's pitch, PWM and oscillator FM controls stay lit whatever their source: the
// pairs' dimming is left out there.

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Fennix::Blofeld {

using namespace zv;
using namespace zv::sp;

namespace {

using SoundItem = PatchControllerPanelItem;
using SoundBuilder = PatchControllerBuilder;
using SoundConstraint = PatchControllerConstraint;
using SoundAttr = PatchControllerAttrChange;
using SoundEffect = PatchControllerEffect;
using SoundKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord soundMixRow0[] = {{.label = "O1 Lvl", .path = {osc, i(0), level}}, {.label = "O1 Bal", .path = {osc, i(0), sp::balance}}};
// Mixer paths run from the root of the sound, as in `osc/1/level`, because these rows sit under no
// oscillator prefix. Labels count from 1 where paths count from 0.
constexpr PanelItemRecord soundMixRow1[] = {{.label = "O2 Lvl", .path = {osc, i(1), level}}, {.label = "O2 Bal", .path = {osc, i(1), sp::balance}}};
constexpr PanelItemRecord soundMixRow2[] = {{.label = "O3 Lvl", .path = {osc, i(2), level}}, {.label = "O3 Bal", .path = {osc, i(2), sp::balance}}};
constexpr PanelItemRecord soundMixRow3[] = {{.label = "Noise", .path = {noise, level}}, {.label = "Balance", .path = {noise, sp::balance}}};
constexpr PanelItemRecord soundMixRow4[] = {{.label = "Ring Mod", .path = {ringMod, level}}, {.label = "Balance", .path = {ringMod, sp::balance}}};
// Paths are relative to `filter/index`, which lets one table serve both filters. The label
// "Filter" is replaced by filterPanel once the index is known.
constexpr PanelItemRecord soundFilterRow0[] = {
    {.kind = SoundKind::select, .label = "Filter", .path = {type}},
    {.path = {cutoff}},
    {.path = {reson}},
    {.label = "Env Amt", .path = {env, amt}},
    {.label = "Velocity", .path = {velo}},
};
// The source has no label here because modSlot writes one that carries the slot number.
constexpr PanelItemRecord soundModSlotRow[] = {
    {.kind = SoundKind::select, .path = {src}},
    {.path = {amt}},
    {.kind = SoundKind::select, .path = {dest}},
};
// "Modif Src A" is only the starting label; modifPanel puts the modifier's number into it. The
// constant comes last and is hidden whenever Src B names a real source.
constexpr PanelItemRecord soundModifRow[] = {
    {.kind = SoundKind::select, .label = "Modif Src A", .path = {src, i(0)}},
    {.kind = SoundKind::select, .path = {op}},
    {.kind = SoundKind::select, .label = "Src B", .path = {src, i(1)}},
    {.path = {const_}},
};
// The `arp` prefix comes from the panel, so `{pattern, length}` reaches `arp/pattern/length`, the
// parameter at byte 323, while the plain `{length}` reaches `arp/length` at byte 315. The two are
// easily confused.
constexpr PanelItemRecord soundArpRow[] = {
    {.kind = SoundKind::switsch, .label = "Arp Mode", .path = {mode}},
    {.path = {pattern}},
    {.path = {sp::clock}},
    {.path = {length}},
    {.path = {octave}},
    {.kind = SoundKind::switsch, .path = {direction}},
    {.kind = SoundKind::select, .label = "Sort Order", .path = {sortOrder}},
    {.kind = SoundKind::select, .label = "Velocity", .path = {velo}},
    {.label = "Timing Factor", .path = {timingFactor}},
    {.kind = SoundKind::checkbox, .path = {pattern, reset}},
    {.path = {pattern, length}},
    {.path = {tempo}},
};
// clang-format on

std::vector<SoundItem> soundJoined(std::vector<SoundItem> a, const std::vector<SoundItem>& b) {
  // `a` is taken by value so that a caller can move its growing row in and assign the result back.
  // `b` is only read, which leaves a row such as the FM one usable by other panels.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The prefix is put in front of the paths in `rows`: "mode" passes `{arp}` and its `{mode}` means
// `arp/mode`, while "cat" passes an empty prefix and reaches `category` at the root.
SoundBuilder soundPanel(const char* id, SynthPath prefix, int color, const std::vector<std::vector<SoundItem>>& rows) {
  return SoundBuilder::panel(id, std::move(prefix), color, false, rows);
}

}  // namespace

// The oscillator number is fixed while building rather than supplied as an index, because the
// third oscillator has other controls than the first two. For n = 0 the wave is labelled "Osc 1
// Wave" and the paths lie under `osc/0`. The row grows from left to right, so the order of the
// joins is the order on screen.
PatchController oscPanel(int n) {
  std::vector<SoundItem> row{SoundItem::select("Osc " + std::to_string(n + 1) + " Wave", SynthPath{shape}),
                             SoundItem::select(SynthPath{octave}), SoundItem::knob("Semi", SynthPath{coarse}),
                             SoundItem::knob("Detune", SynthPath{fine}), SoundItem::knob("PW", SynthPath{pw})};
  // Only the items, the first half of the pair, are taken. The second half is the dimming effect,
  // which filterPanel does pass on for its own modulation pairs.
  row = soundJoined(std::move(row), MicroQ::modSrcRow("PWM", {pw}).first);
  row = soundJoined(std::move(row), MicroQ::fmRow().first);
  row = soundJoined(std::move(row), {SoundItem::knob("Key Track", SynthPath{keyTrk}), SoundItem::knob(SynthPath{bend}),
                                     SoundItem::knob(SynthPath{brilliance})});
  PatchControllerEffects effects;
  // soundParms defines `sample` and `limitWT` for oscillators 0 and 1 alone, and `sync` for
  // oscillator 2 alone, so each branch must offer just the controls whose parameters exist.
  if (n < 2) {
    row = soundJoined(std::move(row), {SoundItem::switsch("Mode", SynthPath{sample}), SoundItem::switsch("Limit WT", SynthPath{limitWT})});
    // In sample mode wave 0 is the first sample, so only wavetable wave 0 is silence.
    effects.push_back(SoundEffect::dimsOn({SynthPath{shape}, SynthPath{sample}}));
    // The wave number means something else in each mode, so the list behind the control is
    // swapped: any nonzero `sample` shows the sample names, 0 the wavetables. The effect returns
    // no value change, so the stored number stays and is read against the new list.
    effects.push_back(SoundEffect::patchChange(SynthPath{sample}, SoundEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                                 return {SoundAttr::configCtrl({shape}, PatchControllerConfigParam::span(ParmSpan::options(
                                                                                            v != 0 ? sampleOptions() : waveOptions())))};
                                               })));
  } else {
    row = soundJoined(std::move(row), {SoundItem::checkbox("Sync 2→3", SynthPath{sp::sync}), SoundItem::spacer(2)});
    // With no sample mode on this oscillator, the shape alone decides the dimming.
    effects.push_back(SoundEffect::dimsOn(SynthPath{shape}));
  }
  return PatchController::patch(PatchControllerPrefix::fixed({osc, i(n)}), std::nullopt, std::nullopt,
                                {SoundBuilder::grid(std::nullopt, std::nullopt, false, {row})}, std::move(effects));
}

// One panel serves both filters under `filter/index`. The lambda runs once, when the static is
// first needed, and lets the modulation pairs be named before use: their first halves go into the
// rows, their second halves into the effects.
const PatchController& filterPanel() {
  static const PatchController panel = [] {
    const auto cutoffMod = MicroQ::modSrcRow("Cutoff Mod", {cutoff});
    const auto panMod = MicroQ::modSrcRow("Pan Mod", {pan});
    const auto& fm = MicroQ::fmRow();
    const std::vector<std::vector<SoundItem>> rows{
        PanelItemRecord::items(soundFilterRow0),
        soundJoined(soundJoined(cutoffMod.first, fm.first), {SoundItem::knob("Key Track", SynthPath{keyTrk})}),
        soundJoined(soundJoined({SoundItem::knob(SynthPath{pan})}, panMod.first),
                    {SoundItem::knob(SynthPath{drive}), SoundItem::select("Curve", SynthPath{drive, curve})}),
    };
    // The prefix is by index, so the panel learns which filter it shows only from the index
    // change, and the type control is relabelled then. Each modulation pair brings its own
    // dimming, and the last effect ties dimming to the filter type.
    return PatchController::patch(PatchControllerPrefix::index({filter}), std::nullopt, std::nullopt,
                                  {SoundBuilder::grid(std::nullopt, std::nullopt, false, rows)},
                                  {SoundEffect::indexChange(SoundEffect::IndexFn([](int index) -> PatchControllerAttrChanges {
                                     return {SoundAttr::setCtrlLabel({type}, MicroQ::filterLabel(index))};
                                   })),
                                   cutoffMod.second, fm.second, panMod.second, SoundEffect::dimsOn(SynthPath{type})});
  }();
  return panel;
}

const PatchController& mainPage() {
  // The pitch modulation pair stays lit here, as the instrument's own does.
  static const PatchController page = MicroQ::soundMainPage({
      .oscs = {oscPanel(0), oscPanel(1), oscPanel(2)},
      .filter = filterPanel(),
      .mixRows = {PanelItemRecord::items(soundMixRow0), PanelItemRecord::items(soundMixRow1), PanelItemRecord::items(soundMixRow2),
                  PanelItemRecord::items(soundMixRow3), PanelItemRecord::items(soundMixRow4)},
      .noiseRow = {SoundItem::knob("Nz Color", SynthPath{noise, color})},
      .pitchDims = false,
      .oscWeight = 16,
      .noiseWeight = 1,
  });
  return page;
}

// modsPage repeats this slot 16 times. Index 0 is labelled "M1 Src", and the dimming follows the
// source alone, whatever the amount or destination.
const PatchController& modSlot() {
  static const PatchController slot = PatchController::patch(
      PatchControllerPrefix::index({mod}), std::nullopt, std::nullopt,
      {SoundBuilder::grid(std::nullopt, std::nullopt, false, {PanelItemRecord::items(soundModSlotRow)})},
      {SoundEffect::indexChange(SoundEffect::IndexFn([](int index) -> PatchControllerAttrChanges {
         return {SoundAttr::setCtrlLabel({src}, "M" + std::to_string(index + 1) + " Src")};
       })),
       SoundEffect::dimsOn(SynthPath{src})});
  return slot;
}

// The label effect has to name the first source by its full relative path `src/0`, since both
// sources lie under `src`. Index 0 becomes "Modif 1 Src A".
const PatchController& modifPanel() {
  static const PatchController panel = PatchController::patch(
      PatchControllerPrefix::index({modif}), std::nullopt, std::nullopt,
      {SoundBuilder::grid(std::nullopt, std::nullopt, false, {PanelItemRecord::items(soundModifRow)})},
      {SoundEffect::indexChange(SoundEffect::IndexFn([](int index) -> PatchControllerAttrChanges {
         return {SoundAttr::setCtrlLabel({src, i(0)}, "Modif " + std::to_string(index + 1) + " Src A")};
       })),
       // A second source replaces the constant.
       SoundEffect::patchChange(SynthPath{src, i(1)}, SoundEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                  // Value 0 of the second source is the "Const" entry that
                                  // soundParms puts first in its list, so the constant shows at 0
                                  // and is hidden at 3, say. Going back to 0 passes false and
                                  // shows it again.
                                  return {SoundAttr::hideItem(v > 0, {const_})};
                                }))});
  return panel;
}

// The grid refers to its panels by name, so the names built here must match those of the builders:
// "mod" and "modif" followed by an index from 0, then "env" and "lfo". The child counts, 16 and 4,
// have to cover every name the grid uses.
const PatchController& modsPage() {
  static const PatchController page = [] {
    std::vector<SoundConstraint::GridRow> rows;
    for (int r = 0; r < 4; ++r) {
      SoundConstraint::GridRow row;
      // Slots fill the grid row by row: r = 2, c = 1 gives "mod9", the slot labelled "M10 Src".
      for (int c = 0; c < 4; ++c) row.row.push_back({"mod" + std::to_string(4 * r + c), 4});
      rows.push_back(row);
    }
    // Modifiers stand two to a row at equal widths. These rows have weight 1, against 2 for the
    // envelope and LFO row below them.
    rows.push_back({{{"modif0", 5.5}, {"modif1", 5.5}}, 1});
    rows.push_back({{{"modif2", 5.5}, {"modif3", 5.5}}, 1});
    rows.push_back({{{"env", 7}, {"lfo", 6}}, 2});
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                  {
                                      SoundBuilder::children(16, "mod", 1, false, modSlot()),
                                      SoundBuilder::children(4, "modif", 2, false, modifPanel()),
                                      SoundBuilder::child(MicroQ::lfoPanel(), "lfo", 3),
                                      SoundBuilder::child(MicroQ::envPanel(true), "env", 3),
                                  },
                                  {}, {SoundConstraint::grid(std::move(rows))});
  }();
  return page;
}

// Only the "fx", "cat" and "mode" panels are built here; the lanes the grid calls "step",
// "length", "time", "accent" and "glide" come from arpLanePanels, so a lane renamed there must be
// renamed in the grid. The arpeggiator row and the category share a line at 14.5 to 1.5.
const PatchController& fxArpPage() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      PatchControllerBuilders{
          SoundBuilder::children(2, "fx", std::nullopt, false, MicroQ::fxPanel(fxPages())),
          soundPanel("cat", {}, 1, {{SoundItem::select("Category", SynthPath{category})}}),
          soundPanel("mode", {arp}, 2, {PanelItemRecord::items(soundArpRow)}),
      } << MicroQ::arpLanePanels(2),
      {MicroQ::arpLengthEffect(), MicroQ::arpPatternEffect()},
      {SoundConstraint::simpleGrid({{{"fx0", 1}},
                                    {{"fx1", 1}},
                                    {{"mode", 14.5}, {"cat", 1.5}},
                                    {{"step", 1}},
                                    {{"length", 1}},
                                    {{"time", 1}},
                                    {{"accent", 1}},
                                    {{"glide", 1}}})});
  return page;
}

// The first call also builds the three pages, as each is a static behind its own function; later
// calls return the same controller.
const PatchController& soundController() {
  static const PatchController controller = MicroQ::commonPanel(mainPage(), modsPage(), fxArpPage());
  return controller;
}

}  // namespace Fennix::Blofeld
