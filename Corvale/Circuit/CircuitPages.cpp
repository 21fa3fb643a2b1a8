// The Circuit's pages: the two part channels, and one synth page that both parts open (its paths
// are relative to the part's patch, so a knob under Synth 2 edits only Synth 2). The Main page
// holds the sound; the Macro/Mod page the eight macro knobs with their destinations and the
// whole modulation matrix, of which the Main page shows three slots at a time.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Corvale/Circuit/Circuit.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Corvale::Circuit {

using namespace zv;
using namespace zv::sp;

namespace {

using CPItem = PatchControllerPanelItem;
using CPBuilder = PatchControllerBuilder;
using CPEffect = PatchControllerEffect;
using CPAttr = PatchControllerAttrChange;
using CPChanges = PatchControllerAttrChanges;
using CPConstraint = PatchControllerConstraint;
using CPOpt = CPConstraint::FormatOption;
using CPEdge = CPConstraint::Attribute;

// Builds the channel page and the synth page as trees of shared page objects. Each function keeps
// its page in a local static, and a larger page calls the smaller ones while it is being built, so
// no page may call one that contains it. Pages hold paths, effects and layout but no patch values;
// a control's short path is read under the prefixes of the grids and pages around it. Layout
// constraints find their parts by the names given to the builders, so a renamed child must be
// renamed in its constraints as well.
const std::vector<CPOpt> cpTopBottom{CPOpt::alignAllTop, CPOpt::alignAllBottom};

/// A page of one grid (colour 1 unless given) under the prefix, with its effects.
PatchController cpGridPage(std::optional<PatchControllerPrefix> prefix, const std::vector<std::vector<CPItem>>& rows,
                           PatchControllerEffects effects = {}, std::optional<int> gridColor = 1) {
  // The prefix goes on the page and the grid gets none, so items and effects read their paths from
  // the same starting point. The LFO page relies on this when it writes {rate} both for its knob
  // and for the effect that hides it.
  return PatchController::patch(std::move(prefix), std::nullopt, std::nullopt, {CPBuilder::grid(std::nullopt, gridColor, false, rows)},
                                std::move(effects));
}

/// Hides the item while the value is not 0: a tempo division replaces the free rate.
CPEffect cpHidesWhileSynced(SynthPath sync, SynthPath item) {
  // The lambda owns the item's path because the effect outlives this call. It returns a change for
  // both outcomes: 5 hides the item, and 0 sends hideItem(false), without which a knob once hidden
  // would not come back.
  return CPEffect::patchChange(std::move(sync),
                               CPEffect::ValueFn([item = std::move(item)](int v) { return CPChanges{CPAttr::hideItem(v != 0, item)}; }));
}

// The index counts from 0 and the text from 1: "Mod ", 19 and " Src" give "Mod 20 Src".
std::string cpNumbered(const std::string& head, int index, const std::string& tail = "") { return head + std::to_string(index + 1) + tail; }

}  // namespace

namespace Global {

const PatchController& controller() {
  // Labels count the parts from 1 and paths count them from 0, so "Synth 2 Channel" edits
  // channel/1. These must stay the paths that Global::channel reads, or the knobs would no longer
  // steer the messages.
  static const PatchController page = cpGridPage(std::nullopt, {{CPItem::knob("Synth 1 Channel", SynthPath{sp::channel, i(0)}),
                                                                 CPItem::knob("Synth 2 Channel", SynthPath{sp::channel, i(1)})}});
  return page;
}

}  // namespace Global

namespace Synth {

// All three pairs are built on the first call, whichever n is asked for, and the vector is not
// changed afterwards, so the returned reference stays good. The display and its menu are tied by
// the shared id {env}: a page that places the first must also pass the second among its effects,
// or the display has no menu.
const std::pair<PatchControllerPanelItem, PatchControllerEffect>& envItem(int n) {
  static const auto pairs = [] {
    std::vector<std::pair<PatchControllerPanelItem, PatchControllerEffect>> out;
    const char* labels[] = {"Env 1 (Amp)", "Env 2 (Filter)", "Env 3"};
    for (int e = 0; e < 3; ++e) {
      std::vector<PatchControllerDisplayMap> maps;
      std::vector<SynthPath> paths;
      for (const auto stage : {attack, decay, sustain, release}) {
        // Each map reads a full path such as env/1/attack and hands the value to the display under
        // the short name {attack}, so one kind of display serves all three envelopes.
        maps.push_back(PatchControllerDisplayMap::unit({env, i(e), stage}, SynthPath{stage}, 127));
        paths.push_back({env, i(e), stage});
      }
      // One copy type for all three: any envelope pastes into any other, and only its four
      // stages, so envelope 3 keeps its delay.
      out.emplace_back(
          CPItem::display(PatchControllerDisplay::adsrEnv(), labels[e], std::move(maps), SynthPath{env}),
          CPEffect::editMenu(SynthPath{env}, std::optional<std::vector<SynthPath>>(std::move(paths)), "CircuitEnv", std::nullopt, nullptr));
    }
    return out;
  }();
  // n runs from 0 to 2; at() throws std::out_of_range for anything else.
  return pairs.at(n);
}

const PatchController& oscController() {
  // One page serves both oscillators. The index picks osc/0 or osc/1, and short paths are read
  // below it, so {unison, detune} on the second oscillator is osc/1/unison/detune. The label
  // function names the control at {wave}, giving "Osc 1" for index 0.
  static const PatchController page = PatchController::index(
      {osc}, {wave}, [](int index) { return cpNumbered("Osc ", index); }, std::nullopt, std::nullopt,
      {CPBuilder::grid(
          std::nullopt, 1, false,
          {{CPItem::select("Osc X", SynthPath{wave}), CPItem::knob("Index", SynthPath{pw}), CPItem::knob("Interp", SynthPath{wave, mix}),
            CPItem::knob("VSync", SynthPath{sp::sync})},
           {CPItem::knob("Semi", SynthPath{semitone}), CPItem::knob("Cents", SynthPath{detune}), CPItem::knob("Density", SynthPath{unison}),
            CPItem::knob("Detune", SynthPath{unison, detune}), CPItem::knob("Bend", SynthPath{bend})}})});
  return page;
}

const PatchController& filterController() {
  // The page has no prefix because it mixes parameters under filter with those of the second
  // envelope, which lie under env/1. Env Amt belongs to the filter's side, at filter/env/1/cutoff.
  // The four stage knobs are written out here instead of coming from cpStageKnobs, so a change to
  // one set has to be repeated in the other.
  static const PatchController page = cpGridPage(
      std::nullopt,
      {{CPItem::select("Filter", SynthPath{filter, type}), CPItem::knob("Freq", SynthPath{filter, cutoff}),
        CPItem::knob("Reson", SynthPath{filter, reson}), CPItem::knob("Q Norm", SynthPath{filter, q, normal})},
       // The drive's kind and its amount sit side by side: one label each, not "Drive" twice.
       {CPItem::knob("Key Trk", SynthPath{filter, trk}), CPItem::select("Drive Type", SynthPath{filter, drive, type}),
        CPItem::knob("Drive", SynthPath{filter, drive}), CPItem::switsch("Routing", SynthPath{filter, routing})},
       {envItem(1).first, CPItem::knob("Velo", SynthPath{env, i(1), velo}), CPItem::knob("Env Amt", SynthPath{filter, env, i(1), cutoff})},
       {CPItem::knob("Attack", SynthPath{env, i(1), attack}), CPItem::knob("Decay", SynthPath{env, i(1), decay}),
        CPItem::knob("Sustain", SynthPath{env, i(1), sustain}), CPItem::knob("Release", SynthPath{env, i(1), release})}},
      {envItem(1).second});
  return page;
}

namespace {

// e counts from 0 and must be the number given to envItem on the same page, or the knobs would
// edit a different envelope from the one drawn above them. The paths are complete, so the page
// that uses them must have no prefix.
std::vector<CPItem> cpStageKnobs(int e) {
  return {CPItem::knob("Attack", SynthPath{env, i(e), attack}), CPItem::knob("Decay", SynthPath{env, i(e), decay}),
          CPItem::knob("Sustain", SynthPath{env, i(e), sustain}), CPItem::knob("Release", SynthPath{env, i(e), release})};
}

}  // namespace

const PatchController& ampController() {
  // Velo stands beside the display but is not among the paths of the copy menu, so pasting an
  // envelope leaves the velocity amount as it was.
  static const PatchController page = cpGridPage(
      std::nullopt, {{envItem(0).first, CPItem::knob("Velo", SynthPath{env, i(0), velo})}, cpStageKnobs(0)}, {envItem(0).second});
  return page;
}

const PatchController& env3Controller() {
  // The layout matches the amplifier envelope's, with env/2/delay in the place of the velocity
  // knob.
  static const PatchController page = cpGridPage(
      std::nullopt, {{envItem(2).first, CPItem::knob("Delay", SynthPath{env, i(2), delay})}, cpStageKnobs(2)}, {envItem(2).second});
  return page;
}

const PatchController& chorusController() {
  // The renderer files a grid's items under the grid's prefix, so the hidden knob is named with it.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {CPBuilder::grid(SynthPath{chorus}, 1, false,
                       {{CPItem::switsch("Chorus", SynthPath{type}), CPItem::knob("Rate", SynthPath{rate}),
                         CPItem::select("Rate Sync", SynthPath{rate, sp::sync}), CPItem::knob("Feedbk", SynthPath{feedback}),
                         CPItem::knob("Depth", SynthPath{mod, depth}), CPItem::knob("Delay", SynthPath{delay}),
                         CPItem::knob("Level", SynthPath{level})}})},
      {cpHidesWhileSynced({chorus, rate, sp::sync}, {chorus, rate})});
  // With Rate Sync at 0 the free Rate knob shows; at any division it is hidden, while the select
  // beside it stays, so the user can always return to 0.
  return page;
}

const PatchController& lfoController() {
  // The "1" and "2" switch sets the page's index, so the same controls edit lfo/0 or lfo/1. Rate
  // and Delay each follow their own sync: a division chosen for the rate hides Rate and leaves
  // Delay in view.
  static const PatchController page = cpGridPage(
      PatchControllerPrefix::index({lfo}),
      {{CPItem::switcher("LFO", {"1", "2"}), CPItem::select("Wave", SynthPath{wave}), CPItem::knob("Rate", SynthPath{rate}),
        CPItem::select("Rate Sync", SynthPath{rate, sp::sync}), CPItem::checkbox("Key Sync", SynthPath{key, sp::sync})},
       {CPItem::knob("Slew", SynthPath{slew}), CPItem::knob("Phase", SynthPath{phase}), CPItem::knob("Delay", SynthPath{delay}),
        CPItem::select("Delay Sync", SynthPath{delay, sp::sync}), CPItem::switsch("Trigger", SynthPath{delay, trigger}),
        CPItem::checkbox("1-Shot", SynthPath{oneShot}), CPItem::checkbox("Comn Sync", SynthPath{common, sp::sync}),
        CPItem::switsch("Fade Mode", SynthPath{fade})}},
      {cpHidesWhileSynced({rate, sp::sync}, {rate}), cpHidesWhileSynced({delay, sp::sync}, {delay})});
  return page;
}

const PatchController& modSlotController() {
  // The index chooses the slot, so {depth} for index 4 is mod/4/depth and its first select is
  // labelled "Mod 5 Src". Each source has its own dimming effect, so an unused second source dims
  // without touching the first.
  static const PatchController page = PatchController::index(
      {mod}, {src, i(0)}, [](int index) { return cpNumbered("Mod ", index, " Src"); }, std::nullopt, std::nullopt,
      {CPBuilder::grid(std::nullopt, 3, false,
                       {{CPItem::select("Source", SynthPath{src, i(0)}), CPItem::select("Source", SynthPath{src, i(1)})},
                        {CPItem::knob("Depth", SynthPath{depth}), CPItem::select("Destination", SynthPath{dest})}})},
      {CPEffect::dimsOn(SynthPath{src, i(0)}, SynthPath{src, i(0)}), CPEffect::dimsOn(SynthPath{src, i(1)}, SynthPath{src, i(1)})});
  return page;
}

const PatchController& modMatrixController() {
  // The switch picks the window and the function turns window and position into a slot: window 3
  // ("10–12"), position 1 gives 3 * 3 + 1 = 10, labelled "Mod 11 Src". The window labels, the
  // child count and the factor must change together. The last window ends at slot index 14; the
  // slots after it are reached through the wide matrix.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {CPBuilder::switcher("Mod Matrix", {"1–3", "4–6", "7–9", "10–12", "13–15"}, std::nullopt, 3),
       CPBuilder::children(3, "mod", 3, false, modSlotController(), [](int page, int n) { return page * 3 + n; })},
      {},
      {CPConstraint::row({{"switch", 1}}, cpTopBottom), CPConstraint::row({{"mod0", 1}, {"mod1", 1}, {"mod2", 1}}, cpTopBottom),
       CPConstraint::col({{"switch", 1}, {"mod0", 2}}, {CPOpt::alignAllLeading})});
  return page;
}

const PatchController& wideModMatrixController() {
  // There is no switch here: the page that contains this one sets its index. Index 1, position 9
  // gives slot 19, the last of the twenty. The names mod0 to mod9 in the grid are positions on the
  // page, not slot numbers, so the layout is the same for both windows.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {CPBuilder::children(10, "mod", 3, false, modSlotController(), [](int page, int n) { return page * 10 + n; })}, {},
      {CPConstraint::simpleGrid({{{"mod0", 1}, {"mod1", 1}, {"mod2", 1}, {"mod3", 1}, {"mod4", 1}},
                                 {{"mod5", 1}, {"mod6", 1}, {"mod7", 1}, {"mod8", 1}, {"mod9", 1}}})});
  return page;
}

const PatchController& macroDestController() {
  // This prefix adds to the one of the macro page around it: destination 1 of knob 2 is edited
  // under macro/2/part/1.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({part}), 2, std::nullopt,
      {CPBuilder::grid(std::nullopt, 3, false,
                       {{CPItem::select("Destination", SynthPath{dest}), CPItem::knob("Depth", SynthPath{depth})},
                        {CPItem::knob("Start", SynthPath{start}), CPItem::knob("End", SynthPath{end})}})},
      {
          CPEffect::dimsOn(SynthPath{dest}),
          // End never below Start, nor Start above End.
          CPEffect::patchChange(
              SynthPath{start},
              CPEffect::ValueFn([](int v) {
                // A Start of 40 leaves End the range 40 to 127.
                return CPChanges{CPAttr::configCtrl({end}, PatchControllerConfigParam::span(ParmSpan::rng(IntRange{v, 127}, 0)))};
              })),
          CPEffect::patchChange(
              SynthPath{end}, CPEffect::ValueFn([](int v) {
                // The mirror case: an End of 90 leaves Start 0 to 90. Both effects are needed,
                // since either knob may be the one that moves.
                return CPChanges{CPAttr::configCtrl({start}, PatchControllerConfigParam::span(ParmSpan::rng(IntRange{0, v}, 0)))};
              })),
      });
  return page;
}

const PatchController& macroController() {
  static const PatchController page = [] {
    std::vector<std::string> knobs;
    // These are only the labels of the switch; its index still counts from 0, so "3" selects
    // macro/2.
    for (int k = 1; k <= 8; ++k) knobs.push_back(std::to_string(k));
    // The four destination children take their knob from this page's index, so one turn of the
    // switch moves all of them together. The label function fills the text item at {text}, "Macro
    // 3" for index 2, in place of the "?".
    return PatchController::index(
        {macro}, {text}, [](int index) { return cpNumbered("Macro ", index); }, std::nullopt, std::nullopt,
        {CPBuilder::children(4, "dest", std::nullopt, false, macroDestController()),
         CPBuilder::panel("switch", {}, 2, false,
                          {{CPItem::switcher(std::nullopt, std::move(knobs), std::nullopt, 6, 4),
                            CPItem::label("?", ZVTextAlignment::center, 13, true, SynthPath{text})}})},
        {}, {CPConstraint::simpleGrid({{{"switch", 6}, {"dest0", 2.5}, {"dest1", 2.5}, {"dest2", 2.5}, {"dest3", 2.5}}})});
  }();
  return page;
}

const PatchController& mainController() {
  // The names osc0 and osc1 come from the "osc" children, numbered from 0. The filter begins in
  // the top row but its bottom is tied to osc1, so it spans both oscillator rows, and the matrix
  // likewise spans the LFO and chorus rows. In the second row env3 is held to the edges of amp,
  // and eq ends where mix ends. Changing one part's size therefore means checking the edges tied
  // to it.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          CPBuilder::children(2, "osc", std::nullopt, false, oscController()),
          CPBuilder::child(filterController(), "filter"),
          CPBuilder::child(ampController(), "amp"),
          CPBuilder::child(env3Controller(), "env3"),
          CPBuilder::child(chorusController(), "chorus"),
          CPBuilder::child(lfoController(), "lfo"),
          CPBuilder::child(modMatrixController(), "mod"),
          CPBuilder::panel("mix", {}, 1, false,
                           {{CPItem::knob("Osc 1", SynthPath{mix, osc, i(0)}), CPItem::knob("Noise", SynthPath{mix, noise}),
                             CPItem::knob("Pre FX", SynthPath{mix, pre, fx})},
                            {CPItem::knob("Osc 2", SynthPath{mix, osc, i(1)}), CPItem::knob("Ring Mod", SynthPath{mix, ringMod}),
                             CPItem::knob("Post FX", SynthPath{mix, post, fx})}}),
          CPBuilder::panel("eq", {}, 1, false,
                           {{CPItem::knob("Lo Freq", SynthPath{eq, lo, freq}), CPItem::knob("Mid Freq", SynthPath{eq, mid, freq}),
                             CPItem::knob("Hi Freq", SynthPath{eq, hi, freq})},
                            {CPItem::knob("Lo Gain", SynthPath{eq, lo, level}), CPItem::knob("Mid Gain", SynthPath{eq, mid, level}),
                             CPItem::knob("Hi Gain", SynthPath{eq, hi, level})}}),
      },
      {},
      {
          CPConstraint::row({{"osc0", 5}, {"filter", 4.5}, {"amp", 4}, {"mix", 3}}, {CPOpt::alignAllTop}),
          CPConstraint::rowPart({{"env3", 4}, {"eq", 3}}, cpTopBottom),
          CPConstraint::row({{"lfo", 8}, {"mod", 8}}, {CPOpt::alignAllTop}),
          CPConstraint::rowPart({{"chorus", 7}}, cpTopBottom),
          CPConstraint::col({{"osc0", 2}, {"osc1", 2}, {"lfo", 2}, {"chorus", 1}}, {CPOpt::alignAllLeading}),
          CPConstraint::colPart({{"amp", 2}, {"env3", 2}}, {CPOpt::alignAllLeading, CPOpt::alignAllTrailing}),
          CPConstraint::eq({"osc0", "amp", "mix"}, CPEdge::bottom),
          CPConstraint::eq({"osc1", "filter", "env3", "eq"}, CPEdge::bottom),
          CPConstraint::eq({"osc0", "osc1"}, CPEdge::trailing),
          CPConstraint::eq({"mix", "eq"}, CPEdge::trailing),
          CPConstraint::eq({"lfo", "chorus"}, CPEdge::trailing),
          CPConstraint::eq({"chorus", "mod"}, CPEdge::bottom),
      });
  return page;
}

const PatchController& macroModController() {
  static const PatchController page = [] {
    // Only the first knob carries the word "Macro"; the others show their number. Their levels are
    // the values macroKnobInput changes, so a knob turned on the instrument moves here too: CC 82
    // sets macro/2/level.
    std::vector<CPItem> knobs{CPItem::knob("Macro 1", SynthPath{macro, i(0), level})};
    for (int k = 1; k < 8; ++k) knobs.push_back(CPItem::knob(std::to_string(k + 1), SynthPath{macro, i(k), level}));
    // The page's index belongs to the "Mod Matrix" switch, and the effect hands it to the child
    // named "mod", which has no switch of its own. Without it the matrix would not follow the
    // switch. The macro child is not named there and keeps the index of its own switch.
    return PatchController::patch(
        std::nullopt, std::nullopt, std::nullopt,
        {
            CPBuilder::child(macroController(), "macro"),
            CPBuilder::child(wideModMatrixController(), "mod"),
            CPBuilder::switcher("Mod Matrix", {"1–10", "11–20"}, std::nullopt, 3),
            CPBuilder::panel("knobs", {}, 2, false, {knobs}),
        },
        {CPEffect::indexChange(CPEffect::IndexFn([](int index) { return CPChanges{CPAttr::setIndex("mod", index)}; }))},
        {
            CPConstraint::row({{"macro", 1}}, cpTopBottom),
            CPConstraint::row({{"switch", 5}, {"knobs", 11}}, cpTopBottom),
            CPConstraint::row({{"mod", 1}}, cpTopBottom),
            CPConstraint::col({{"macro", 2}, {"switch", 1}, {"mod", 4}}, {CPOpt::alignAllLeading}),
        });
  }();
  return page;
}

const PatchController& controller() {
  // The order of the controllers must match the labels of the switch: index 0 opens the main page
  // and index 1 the macro and matrix page. The name "page" in the constraints stands for the area
  // where the chosen one appears, eight parts high to the top row's one. The panels for polyphony,
  // genre and distortion lie outside it and so stay in view on both. No prefix is set, which lets
  // both synth parts use this one object.
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {
          CPBuilder::switcher(std::nullopt, {"Main", "Macro/Mod"}, std::nullopt, 1),
          CPBuilder::panel("poly", {}, 1, false,
                           {{CPItem::switsch("Poly", SynthPath{poly}), CPItem::knob("Porta", SynthPath{porta}),
                             CPItem::knob("Pre-Glide", SynthPath{glide}), CPItem::knob("Octave", SynthPath{octave})}}),
          CPBuilder::panel("genre", {}, 1, false,
                           {{CPItem::select("Genre", SynthPath{genre}), CPItem::select("Category", SynthPath{category})}}),
          CPBuilder::panel("dist", {}, 1, false,
                           {{CPItem::select("Distortion", SynthPath{dist, type}), CPItem::knob("Level", SynthPath{dist, level}),
                             CPItem::knob("Comp", SynthPath{dist, adjust})}}),
      },
      {},
      {
          CPConstraint::row({{"switch", 4}, {"poly", 4}, {"genre", 3}, {"dist", 3.5}}, cpTopBottom),
          CPConstraint::row({{"page", 1}}, cpTopBottom),
          CPConstraint::col({{"switch", 1}, {"page", 8}}, {CPOpt::alignAllLeading}),
      },
      PatchControllerPageSetup::controllers({mainController(), macroModController()}));
  return page;
}

}  // namespace Synth

}  // namespace Corvale::Circuit
