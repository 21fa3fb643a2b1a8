// The microDrell's timbre page: one synth timbre at a time (the "Timbre" switcher moves every
// control between tone/0 and tone/1), with its LFOs, filter and amplifier envelopes, patch cords
// and a menu that copies a whole timbre onto the other. The vocoder and MS2000 pages reuse its
// LFO, pitch and oscillator pieces and their effects.

#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Drell::Microdrell {

using namespace zv;
using namespace zv::sp;

namespace {

using MdtpItem = PatchControllerPanelItem;
using MdtpBuilder = PatchControllerBuilder;
using MdtpConstraint = PatchControllerConstraint;
using MdtpOpt = MdtpConstraint::FormatOption;
using MdtpAttr = PatchControllerAttrChange;
using MdtpEffect = PatchControllerEffect;
using MdtpKind = PanelItemRecord::Kind;

// Stored values of voice/assign that assignOscEffects tests; they must agree with the order of
// voiceAssignSpan().
constexpr int mdtpPoly = 1;
constexpr int mdtpUnison = 2;
// Stored values of osc/0/wave/mode, in the order of osc1WaveSpan(). From mdtpAudioIn up the waves
// share one label for the first control.
constexpr int mdtpDwgs = 5;
constexpr int mdtpNoise = 6;
constexpr int mdtpAudioIn = 7;
constexpr int mdtpCordCount = 4;

// clang-format off
constexpr PanelItemRecord mdtpTransposeRow[] = {
    {.label = "Transpose", .path = {transpose}},
    {.label = "Tune", .path = {tune}},
    {.label = "Vibrato", .path = {vib, amt}},
    {.label = "Bend", .path = {bend}},
    {.label = "Porta", .path = {porta}},
};
// DWGS and the two Ctrl knobs are all listed, but assignOscEffects hides either the list or the
// knobs, so they are not seen together.
constexpr PanelItemRecord mdtpOsc1Row[] = {
    {.kind = MdtpKind::select, .label = "Osc 1", .path = {osc, i(0), wave, mode}},
    {.kind = MdtpKind::select, .label = "DWGS", .path = {osc, i(0), wave}},
    {.label = "Ctrl 1", .path = {osc, i(0), ctrl, i(0)}},
    {.label = "Ctrl 2", .path = {osc, i(0), ctrl, i(1)}},
};
constexpr PanelItemRecord mdtpOsc2Row[] = {
    {.kind = MdtpKind::switsch, .label = "Osc 2", .path = {osc, i(1), wave}},
    {.label = "Semi", .path = {osc, i(1), semitone}},
    {.label = "Tune", .path = {osc, i(1), tune}},
    {.kind = MdtpKind::switsch, .label = "Mod", .path = {mod, sp::select}},
};
constexpr PanelItemRecord mdtpMixRow[] = {
    {.label = "Osc 1", .path = {osc, i(0), level}},
    {.label = "Osc 2", .path = {osc, i(1), level}},
    {.label = "Noise", .path = {noise, level}},
};
constexpr PanelItemRecord mdtpAssignRow[] = {
    {.kind = MdtpKind::switsch, .label = "Assign", .path = {voice, assign}},
    {.kind = MdtpKind::switsch, .label = "Trigger", .path = {trigger, mode}},
    {.label = "Detune", .path = {unison, tune}},
};
// The paths here and in the next row lack lfo and its number; lfoController supplies them, so one
// pair of rows serves both LFOs.
constexpr PanelItemRecord mdtpLfoRow1[] = {
    {.kind = MdtpKind::switsch, .label = "LFO", .path = {wave}},
    {.label = "Freq", .path = {freq}},
};
constexpr PanelItemRecord mdtpLfoRow2[] = {
    {.kind = MdtpKind::switsch, .label = "Key Sync", .path = {key, sp::sync}},
    {.kind = MdtpKind::checkbox, .label = "T Sync", .path = {tempo, sp::sync}},
    {.label = "Sync Note", .path = {sp::sync, note}},
};
// The filter uses envelope 0. The number must agree with the envDisplay and envMenu calls in
// mdtpFilterController, or the knobs, the graph and the menu would act on different envelopes.
constexpr PanelItemRecord mdtpFilterRow2[] = {
    {.label = "Reson", .path = {reson}},
    {.label = "Key Track", .path = {filter, key, trk}},
    {.label = "A", .path = {env, i(0), attack}},
    {.label = "D", .path = {env, i(0), decay}},
    {.label = "S", .path = {env, i(0), sustain}},
    {.label = "R", .path = {env, i(0), release}},
};
constexpr PanelItemRecord mdtpAmpRow2[] = {
    {.kind = MdtpKind::checkbox, .label = "Distort", .path = {dist}},
    {.label = "Key Track", .path = {amp, key, trk}},
    {.label = "A", .path = {env, i(1), attack}},
    {.label = "D", .path = {env, i(1), decay}},
    {.label = "S", .path = {env, i(1), sustain}},
    {.label = "R", .path = {env, i(1), release}},
};
// clang-format on

std::vector<MdtpItem> mdtpRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// The id is the name by which a page's constraints place the panel, so renaming one means changing
// the layouts that mention it, as timbreController does "osc1".
MdtpBuilder mdtpPanel(const std::string& id, int color, const std::vector<std::vector<MdtpItem>>& rows) {
  return MdtpBuilder::panel(id, {}, color, false, rows);
}

/// The two cords of one row of the "mod" panel, three controls each.
std::vector<MdtpItem> mdtpCordRow(int first) {
  std::vector<MdtpItem> row;
  // Paths count the cords from 0 and labels from 1: mdtpCordRow(2) yields "Src 3" on patch/2 and
  // "Src 4" on patch/3.
  for (int n = first; n < first + 2; ++n) {
    const std::string k = std::to_string(n + 1);
    row.push_back(MdtpItem::select("Src " + k, SynthPath{patch, i(n), src}));
    row.push_back(MdtpItem::knob("Int " + k, SynthPath{patch, i(n), amt}));
    row.push_back(MdtpItem::select("Dest " + k, SynthPath{patch, i(n), dest}));
  }
  return row;
}

// Waves 1, 3 and 6 have labels of their own, 7 and above read "Balance", and the rest, such as 0
// or 2, "Wave Mod". DWGS (5) falls among the rest too, but its knob is hidden then.
std::string mdtpCtrl1Label(int wave) {
  switch (wave) {
    case 1: return "PW";
    case 3: return "Cross Mod";
    case mdtpNoise: return "Cutoff";
    default: return wave >= mdtpAudioIn ? "Balance" : "Wave Mod";
  }
}

std::string mdtpCtrl2Label(int wave) { return wave == mdtpNoise ? "Reson" : "\u2190 LFO1"; }

const PatchController& mdtpFilterController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 2, std::nullopt,
      {MdtpBuilder::grid({
          {MdtpItem::switsch("Filter", SynthPath{filter, type}), MdtpItem::knob("Cutoff", SynthPath{cutoff}),
           MdtpItem::knob("Env Depth", SynthPath{filter, env, amt}), envDisplay("Filter", 0),
           MdtpItem::checkbox("Reset", SynthPath{env, i(0), reset})},
          mdtpRow(mdtpFilterRow2),
      })},
      {envMenu(0)});
  return page;
}

// The graph and the menu go by the path env without a number, just as in the filter's controller,
// so it is the separate controllers that keep the two envelopes apart.
const PatchController& mdtpAmpController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 2, std::nullopt,
      {MdtpBuilder::grid({
          {MdtpItem::knob("Level", SynthPath{amp, level}), MdtpItem::knob("Pan", SynthPath{pan}), envDisplay("Amp", 1),
           MdtpItem::checkbox("Reset", SynthPath{env, i(1), reset})},
          ampEnvRow(),
      })},
      {envMenu(1)});
  return page;
}

}  // namespace

PatchControllerBuilder assignPanel() { return mdtpPanel("assign", 1, {mdtpRow(mdtpAssignRow)}); }

std::vector<PatchControllerPanelItem> ampEnvRow() { return mdtpRow(mdtpAmpRow2); }

// One controller for both LFOs: timbreController makes the children lfo0 and lfo1 from it, and the
// index selects lfo/0 or lfo/1. The title counts from 1, so index 0 reads "LFO 1".
const PatchController& lfoController() {
  static const PatchController page = PatchController::index(
      {lfo}, {wave}, [](int j) { return "LFO " + std::to_string(j + 1); }, 3, std::nullopt,
      {MdtpBuilder::grid({mdtpRow(mdtpLfoRow1), mdtpRow(mdtpLfoRow2)})},
      {// Synced to the tempo the LFO runs at a note value instead of its own rate.
       MdtpEffect::patchChange(SynthPath{tempo, sp::sync}, MdtpEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                 // The two tests are opposites, so exactly one of the pair is
                                 // visible: 0 shows Freq, 1 shows Sync Note.
                                 return {MdtpAttr::hideItem(v != 0, {freq}), MdtpAttr::hideItem(v == 0, {sp::sync, note})};
                               }))});
  return page;
}

const PatchControllerBuilders& osc1Builders() {
  static const PatchControllerBuilders list{mdtpPanel("transpose", 1, {mdtpRow(mdtpTransposeRow)}),
                                            mdtpPanel("osc1", 1, {mdtpRow(mdtpOsc1Row)})};
  return list;
}

const PatchControllerBuilders& timbreOscBuilders() {
  // osc1Builders() is appended to a temporary list, which leaves the shared one as it is. The
  // layout places the switcher as "switch" and the button as "button", and timbreController hangs
  // the copy menu on that button.
  static const PatchControllerBuilders list =
      PatchControllerBuilders{
          MdtpBuilder::switcher("Timbre", {"1", "2"}, std::nullopt, 1),
          MdtpBuilder::button("Timbre", 1),
          mdtpPanel("osc2", 1, {mdtpRow(mdtpOsc2Row)}),
          mdtpPanel("mix", 1, {mdtpRow(mdtpMixRow)}),
      }
      << osc1Builders();
  return list;
}

const PatchControllerEffects& assignOscEffects() {
  static const PatchControllerEffects list = [] {
    PatchControllerEffects out;
    // Trigger matters only to the one-voice modes, the detune only to Unison.
    out.push_back(MdtpEffect::patchChange(
        SynthPath{voice, assign}, MdtpEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
          // Value 0 shows Trigger and hides Detune, 1 hides both, and 2 shows both.
          return {MdtpAttr::hideItem(v == mdtpPoly, {trigger, mode}), MdtpAttr::hideItem(v != mdtpUnison, {unison, tune})};
        })));
    // What the two oscillator controls do depends on the wave; DWGS has a wave list instead.
    out.push_back(MdtpEffect::patchChange(SynthPath{osc, i(0), wave, mode}, MdtpEffect::ValueFn([](int w) -> PatchControllerAttrChanges {
                                            // The labels are set even while the knobs are hidden,
                                            // so going from DWGS (5) to noise (6) brings them back
                                            // as "Cutoff" and "Reson" and not with the names of an
                                            // earlier wave.
                                            return {MdtpAttr::setCtrlLabel({osc, i(0), ctrl, i(0)}, mdtpCtrl1Label(w)),
                                                    MdtpAttr::setCtrlLabel({osc, i(0), ctrl, i(1)}, mdtpCtrl2Label(w)),
                                                    MdtpAttr::hideItem(w == mdtpDwgs, {osc, i(0), ctrl, i(0)}),
                                                    MdtpAttr::hideItem(w == mdtpDwgs, {osc, i(0), ctrl, i(1)}),
                                                    MdtpAttr::hideItem(w != mdtpDwgs, {osc, i(0), wave})};
                                          })));
    return out;
  }();
  return list;
}

const PatchControllerEffects& timbreEffects() {
  static const PatchControllerEffects list = [] {
    PatchControllerEffects out;
    // A Single program plays timbre 1 alone: timbre 2 stays editable, drawn dimmed.
    out.push_back(MdtpEffect::patchChangeFullPath(
        SynthPath{voice, mode}, MdtpEffect::ValueContextFn([](int v, const PatchControllerState& state, const PatchControllerControls&) {
          // voice/mode belongs to the program and not to a timbre, hence the full path: behind
          // tone and a number it would name no parameter. Mode 0 with index 1 dims the page; index
          // 0, or another mode, leaves it undimmed.
          return PatchControllerAttrChanges{MdtpAttr::dimPanel(v == 0 && state.index != 0, std::nullopt)};
        })));
    // begin() and end() come from two separate calls, which works because assignOscEffects()
    // returns a reference to one static list; returned by value, they would belong to different
    // lists.
    out.insert(out.end(), assignOscEffects().begin(), assignOscEffects().end());
    return out;
  }();
  return list;
}

// Both timbres hold the same parameters, so paths taken from tone/0 fit either one. A truss
// without tone/0 gives an empty list.
std::vector<SynthPath> timbreRelativePaths(const SinglePatchTruss& truss) {
  std::vector<SynthPath> out;
  const SynthPath first{tone, i(0)};
  for (const auto& [path, parm] : truss.parms) {
    // Dropping the first two items turns tone/0/filter/type into filter/type. The paths of tone/1
    // and of the program fail the test, so no timbre parameter is listed twice.
    if (path.starts(first)) out.push_back(path.subpath(2));
  }
  return out;
}

// Collected on the first call and not at program start, so the result does not depend on the order
// in which source files are initialised.
const std::vector<SynthPath>& timbreMenuPaths() {
  static const std::vector<SynthPath> paths = timbreRelativePaths(*Voice::patchTruss());
  return paths;
}

const PatchController& timbreController() {
  // The prefix puts tone and the switcher's index in front of the paths, so cutoff becomes
  // tone/1/cutoff for the second timbre. The menu gets neither Init values nor a random function,
  // where envMenu passes both. In the layout, the column names the first panel of each row and the
  // trailing rule the last, so a panel added at the end of a row has to take over that place in
  // the rule.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({tone}), std::nullopt, std::nullopt,
      PatchControllerBuilders{
          MdtpBuilder::children(2, "lfo", std::nullopt, false, lfoController()),
          MdtpBuilder::child(mdtpFilterController(), "env1"),
          MdtpBuilder::child(mdtpAmpController(), "env2"),
          assignPanel(),
          mdtpPanel("mod", 3, {mdtpCordRow(0), mdtpCordRow(2)}),
      } << timbreOscBuilders(),
      PatchControllerEffects{MdtpEffect::editMenu(SynthPath{button}, timbreMenuPaths(), "mdTimbre", std::nullopt, nullptr)}
          << timbreEffects(),
      {
          MdtpConstraint::row({{"switch", 4}, {"button", 2}, {"assign", 5}, {"transpose", 5}},
                              {MdtpOpt::alignAllTop, MdtpOpt::alignAllBottom}),
          MdtpConstraint::row({{"osc1", 5}, {"osc2", 5}, {"mix", 3}}, {MdtpOpt::alignAllTop, MdtpOpt::alignAllBottom}),
          MdtpConstraint::row({{"env1", 6}, {"env2", 6}}, {MdtpOpt::alignAllTop, MdtpOpt::alignAllBottom}),
          MdtpConstraint::row({{"lfo0", 3}, {"lfo1", 3}, {"mod", 8}}, {MdtpOpt::alignAllTop, MdtpOpt::alignAllBottom}),
          MdtpConstraint::col({{"switch", 1}, {"osc1", 1}, {"env1", 2}, {"lfo0", 2}}, {MdtpOpt::alignAllLeading}),
          MdtpConstraint::eq({"transpose", "mix", "env2", "mod"}, MdtpConstraint::Attribute::trailing),
      });
  return page;
}

}  // namespace Drell::Microdrell
