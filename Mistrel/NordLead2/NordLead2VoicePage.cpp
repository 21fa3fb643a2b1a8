// The Nord Lead 2 voice page: LFOs, modulation envelope and oscillators down the left, the
// amplifier and filter pages with their envelopes at the right, and the Morph/Velocity Edit
// switch, which turns every knob that has a morph amount over to editing that amount.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Mistrel::NordLead2::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using NL2Item = PatchControllerPanelItem;
using NL2Kind = PanelItemRecord::Kind;
using NL2Builder = PatchControllerBuilder;
using NL2Effect = PatchControllerEffect;
using NL2Change = PatchControllerAttrChange;
using NL2Changes = PatchControllerAttrChanges;
using NL2Constraint = PatchControllerConstraint;
using NL2Opt = NL2Constraint::FormatOption;
using NL2Attr = NL2Constraint::Attribute;

/// Mode 0 edits the parameter, mode 1 its morph amount.
constexpr int nl2Modes = 2;
// A mode knob keeps one value for each mode under a single control. morphEffects() fills the
// second value and switches between the two, so a knob of this kind also needs its path in one of
// the lists passed there.
constexpr NL2Kind nl2Mk = NL2Kind::modeKnob;

// clang-format off
constexpr PanelItemRecord nl2Lfo1Row[] = {
    {.kind = nl2Mk, .label = "LFO 1 Rate", .path = {lfo, i(0), rate}, .count = nl2Modes},
    {.kind = NL2Kind::select, .label = "Wave", .path = {lfo, i(0), wave}},
    {.kind = NL2Kind::select, .label = "Destination", .path = {lfo, i(0), dest}},
    {.kind = nl2Mk, .label = "Amount", .path = {lfo, i(0), amt}, .count = nl2Modes},
};
constexpr PanelItemRecord nl2ModEnvRow[] = {
    {.kind = nl2Mk, .label = "Attack", .path = {mod, env, attack}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Decay", .path = {mod, env, decay}, .count = nl2Modes},
    {.kind = NL2Kind::select, .label = "Env Dest", .path = {mod, env, dest}},
    {.kind = nl2Mk, .label = "Amount", .path = {mod, env, amt}, .count = nl2Modes},
};
constexpr PanelItemRecord nl2Osc1Row1[] = {{.kind = NL2Kind::switsch, .label = "Osc 1 Wave", .path = {osc, i(0), wave}}};
// The caption is a starting value: the page's effect on Ring Mod replaces it with "Ring Mod Tune"
// while that switch is on.
constexpr PanelItemRecord nl2Osc1Row2[] = {{.kind = nl2Mk, .label = "FM Amount", .path = {fm, amt}, .count = nl2Modes}};
// nl2Osc2Changes() rewrites the caption and range of the Semitones knob and the texts of the wave
// switch, depending on the wave and on sync.
constexpr PanelItemRecord nl2Osc2Row1[] = {
    {.kind = NL2Kind::switsch, .label = "Osc 2 Wave", .path = {osc, i(1), wave}},
    {.kind = nl2Mk, .label = "Semitones", .path = {osc, i(1), pitch}, .count = nl2Modes},
};
constexpr PanelItemRecord nl2Osc2Row2[] = {
    {.kind = NL2Kind::checkbox, .label = "Key Track", .path = {osc, i(1), keyTrk}},
    {.kind = nl2Mk, .label = "Fine", .path = {osc, i(1), fine}, .count = nl2Modes},
};
constexpr PanelItemRecord nl2OscModRow[] = {
    {.kind = nl2Mk, .label = "PW", .path = {pw}, .count = nl2Modes},
    {.kind = NL2Kind::checkbox, .label = "Ring Mod", .path = {ringMod}},
    {.kind = NL2Kind::checkbox, .label = "Sync", .path = {sp::sync}},
    {.kind = nl2Mk, .label = "Mix", .path = {mix}, .count = nl2Modes},
};
// Octave Shift has a second mode like the other knobs, yet the voice table holds no
// octave/shift/sens. An edit in that mode finds no parameter, and paramToMidi() sends nothing for
// it.
constexpr PanelItemRecord nl2ModRow[] = {
    {.kind = nl2Mk, .label = "Octave Shift", .path = {octave, shift}, .count = nl2Modes},
    {.kind = NL2Kind::select, .label = "Mod Wheel", .path = {modWheel, dest}},
    {.kind = NL2Kind::checkbox, .label = "Unison", .path = {unison}},
    {.kind = NL2Kind::switsch, .label = "Voice Mode", .path = {voice, mode}},
    {.kind = NL2Kind::checkbox, .label = "Auto", .path = {auto_}},
    {.kind = nl2Mk, .label = "Portamento", .path = {porta}, .count = nl2Modes},
};
// Bound by id and not by path, as the morph mode is a state of the page and no parameter of the
// voice. The id has to equal morphModePath(), which the effects listen to.
constexpr PanelItemRecord nl2MorphRow[] = {{.kind = NL2Kind::checkbox, .label = "Morph/Velocity Edit", .id = {morph, mode}}};
// The third knob has an id and no caption here. nl2Lfo2Page() ties it to the patch, and
// nl2ArpRangeChanges() gives it its caption and range from the chosen destination.
constexpr PanelItemRecord nl2Lfo2Row[] = {
    {.kind = nl2Mk, .label = "Rate", .path = {lfo, i(1), rate}, .count = nl2Modes},
    {.kind = NL2Kind::select, .label = "Arp/LFO", .path = {lfo, i(1), dest}},
    {.kind = nl2Mk, .id = {arp, range}, .count = nl2Modes},
};
// These paths are relative to the page's {amp} prefix: {env, attack} is amp/env/attack. The filter
// rows use the same short paths under {filter}, so that one envelope display and one envelope menu
// fit both.
constexpr PanelItemRecord nl2AmpKnobs[] = {
    {.kind = nl2Mk, .label = "Attack", .path = {env, attack}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Decay", .path = {env, decay}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Sustain", .path = {env, sustain}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Release", .path = {env, release}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Gain", .path = {gain}, .count = nl2Modes},
};
constexpr PanelItemRecord nl2FilterKnobs1[] = {
    {.kind = nl2Mk, .label = "Attack", .path = {env, attack}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Decay", .path = {env, decay}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Sustain", .path = {env, sustain}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Release", .path = {env, release}, .count = nl2Modes},
    {.kind = NL2Kind::select, .label = "Filter Type", .path = {type}},
};
// Under the {filter} prefix {env, amt} is filter/env/amt, the depth of the envelope. It stands
// with the frequency and not among the stages, and the envelope menu leaves it out.
constexpr PanelItemRecord nl2FilterRow2[] = {
    {.kind = nl2Mk, .label = "Frequency", .path = {cutoff}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Resonance", .path = {reson}, .count = nl2Modes},
    {.kind = nl2Mk, .label = "Amount", .path = {env, amt}, .count = nl2Modes},
    {.kind = NL2Kind::checkbox, .label = "Velo", .path = {velo}},
    {.kind = NL2Kind::switsch, .label = "Key Track", .path = {keyTrk}},
    {.kind = NL2Kind::checkbox, .label = "Distortion", .path = {dist}},
};
// clang-format on

std::vector<NL2Item> nl2Row(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// The envelope display first, then the knobs of the row.
std::vector<NL2Item> nl2EnvRow(const std::string& label, std::span<const PanelItemRecord> knobs) {
  std::vector<NL2Item> row{envItem(label)};
  for (auto& item : nl2Row(knobs)) row.push_back(std::move(item));
  return row;
}

NL2Builder nl2Panel(const std::string& id, int color, std::vector<std::vector<NL2Item>> rows) {
  return NL2Builder::panel(id, {}, color, false, rows);
}

// Gives a braced list of paths a definite type. patchChange() is called both with one path and
// with a list, and nested braces alone would not say clearly which is meant.
std::vector<SynthPath> nl2Paths(std::initializer_list<SynthPath> paths) { return paths; }

/// A child page kept once, so that every voice page embeds the same one.
NL2Builder nl2Child(const std::shared_ptr<const PatchController>& page, const std::string& id) {
  return {NL2Builder::Child{page, id, std::nullopt, false}};
}

// Without a prefix the child's paths are read from the voice itself, as on the LFO 2 page; the
// amplifier and filter pages pass a fixed one so that their paths can be short.
std::shared_ptr<const PatchController> nl2ChildPage(std::optional<PatchControllerPrefix> prefix, std::vector<std::vector<NL2Item>> rows,
                                                    PatchControllerEffects effects) {
  return std::make_shared<const PatchController>(PatchController::patch(
      std::move(prefix), std::nullopt, std::nullopt, {NL2Builder::grid(std::nullopt, 1, false, rows)}, std::move(effects)));
}

/// The value under a key of a change, 0 when it holds none.
int nl2ControlValue(const PatchControllerControls& controls, const SynthPath& key) {
  const auto found = controls.find(key);
  return found == controls.end() ? 0 : found->second;
}

/// The arpeggiator's five destinations; the other three are LFO 2's.
bool nl2IsArp(int dest) { return dest < 3 || dest == 5 || dest == 6; }

// One stored value is shown in two ways. Destination 6, Arp: Echo, gives "Arp Range" with the
// stepped texts; destination 3, LFO: Amp, gives "Amount" with the plain range. Caption and range
// are set in both branches, so that nothing is left over from the destination before.
NL2Changes nl2ArpRangeChanges(int dest) {
  const SynthPath id{arp, range};
  if (nl2IsArp(dest)) {
    return {NL2Change::setCtrlLabel(id, "Arp Range"),
            NL2Change::configCtrl(id, PatchControllerConfigParam::span(ParmSpan::opts(arpRangeOptions())))};
  }
  return {NL2Change::setCtrlLabel(id, "Amount"), NL2Change::configCtrl(id, PatchControllerConfigParam::span(ParmSpan::rng()))};
}

/// The second oscillator's pitch knob sets the noise colour for noise and the sync wave under
/// sync; only then is it shown from 0 rather than in semitones.
NL2Changes nl2Osc2Changes(const SynthPathInts& values) {
  const int syncOn = values[SynthPath{sp::sync}].value_or(0);
  const auto osc2Wave = values[SynthPath{osc, i(1), wave}];
  // An absent wave counts as an ordinary one. Sync by itself does not make the case special: Saw
  // with sync stays "Semitones", while value 3 reads "Noise Colour" without sync and "Sync Wave"
  // with it.
  const bool special = osc2Wave && *osc2Wave == 3;
  const std::string label = !special ? "Semitones" : syncOn == 1 ? "Sync Wave" : "Noise Colour";
  // Works on a copy, since osc2WaveOptions() hands out a map that is shared. The text of entry 3
  // follows sync even while another wave is chosen, so the switch shows what that position would
  // give. With sync off the untouched copy brings "Noise" back.
  OptionMap waves = osc2WaveOptions();
  if (syncOn == 1) waves[3] = "Sync Wave";
  const SynthPath pitchPath{osc, i(1), pitch};
  // The stored pitch runs from 0 to 120 in either case and just the offset differs: 72 reads 12 in
  // semitones and 72 for the noise colour.
  return {NL2Change::setCtrlLabel(pitchPath, label),
          NL2Change::configCtrl(pitchPath, PatchControllerConfigParam::span(ParmSpan::max(120, special ? 0 : -60))),
          NL2Change::configCtrl(SynthPath{osc, i(1), wave}, PatchControllerConfigParam::span(ParmSpan::options(std::move(waves))))};
}

/// The page's own effects before its morph effects.
PatchControllerEffects nl2VoicePageEffects() {
  // The first effect carries the Morph switch into the patch state. The change is made without the
  // page's prefix, so it lands on morph/mode itself and not under a slot; the knobs of the child
  // pages look for it at that full path.
  PatchControllerEffects effects{
      NL2Effect::controlChange(morphModePath(),
                               NL2Effect::ChangeFn([](const PatchControllerState&, const PatchControllerControls& controls) -> NL2Changes {
                                 SynthPathInts values;
                                 values.set(morphModePath(), nl2ControlValue(controls, morphModePath()));
                                 return {NL2Change::unprefixedPatchChange(PatchChange::paramsChange(std::move(values)))};
                               })),
      NL2Effect::patchChange(nl2Paths({{osc, i(1), wave}, {sp::sync}}), NL2Effect::TreeFn(&nl2Osc2Changes)),
      NL2Effect::patchChange(SynthPath{ringMod}, NL2Effect::ValueFn([](int v) -> NL2Changes {
                               return {NL2Change::setCtrlLabel(SynthPath{fm, amt}, v == 1 ? "Ring Mod Tune" : "FM Amount")};
                             })),
  };
  // morphPaths() covers the knobs on this page's own panels. The LFO 2, amplifier and filter pages
  // add the morph effects for theirs, so listing those here as well would handle them twice.
  return std::move(effects) << morphEffects(morphPaths());
}

const std::shared_ptr<const PatchController>& nl2Lfo2Page() {
  static const auto page = [] {
    // The qualifier is needed: inside its own initializer the name range already means the
    // variable being declared, which hides sp::range.
    const SynthPath range{arp, sp::range};
    // The range knob is known by an id alone, so its two-way link with the parameter is spelled
    // out here. The third effect restyles it when the destination changes.
    PatchControllerEffects effects{
        NL2Effect::basicPatchChange(range),
        NL2Effect::basicControlChange(range),
        NL2Effect::patchChange(SynthPath{lfo, i(1), dest}, NL2Effect::ValueFn(&nl2ArpRangeChanges)),
    };
    effects = std::move(effects) << morphEffects(nl2Paths({{lfo, i(1), rate}, range}));
    return nl2ChildPage(std::nullopt, {nl2Row(nl2Lfo2Row)}, std::move(effects));
  }();
  return page;
}

const std::shared_ptr<const PatchController>& nl2AmpPage() {
  static const auto page = [] {
    PatchControllerEffects effects{envMenu()};
    // Lists the five mode knobs of the row relative to {amp}, so attack's morph amount is found at
    // amp/env/attack/sens.
    effects = std::move(effects) << morphEffects(nl2Paths({{env, attack}, {env, decay}, {env, sustain}, {env, release}, {gain}}));
    return nl2ChildPage(PatchControllerPrefix::fixed({amp}), {nl2EnvRow("Amp", nl2AmpKnobs)}, std::move(effects));
  }();
  return page;
}

const std::shared_ptr<const PatchController>& nl2FilterPage() {
  static const auto page = [] {
    PatchControllerEffects effects{envMenu()};
    // Four stages, frequency, resonance and envelope amount are the mode knobs of this page. The
    // filter type and the switches have no morph amount in the voice table and stay out of the
    // list.
    effects = std::move(effects) << morphEffects(
                  nl2Paths({{env, attack}, {env, decay}, {env, sustain}, {env, release}, {cutoff}, {reson}, {env, amt}}));
    return nl2ChildPage(PatchControllerPrefix::fixed({filter}), {nl2EnvRow("Filter", nl2FilterKnobs1), nl2Row(nl2FilterRow2)},
                        std::move(effects));
  }();
  return page;
}

}  // namespace

// The one key that joins the Morph checkbox, the effect that stores its state, and the knobs that
// follow it on this page and its children.
const SynthPath& morphModePath() {
  static const SynthPath path{morph, mode};
  return path;
}

const std::vector<std::string>& arpRangeOptions() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    out.reserve(128);
    // The steps are uneven: 0 is "Off", 1 to 31 is "1", 32 to 63 is "2", 64 to 101 is "3" and 102
    // to 127 is "4". There is a text for each of the 128 stored values, so the knob still moves
    // through the full range while the text repeats.
    for (int v = 0; v < 128; ++v) out.emplace_back(v == 0 ? "Off" : v < 32 ? "1" : v < 64 ? "2" : v < 102 ? "3" : "4");
    return out;
  }();
  return texts;
}

const std::vector<SynthPath>& morphPaths() {
  // Matches the twelve mode knobs in the rows of this page. A mode knob added to a row but not
  // here would ignore the Morph switch and its edits would not be routed between value and amount.
  static const std::vector<SynthPath> paths{{lfo, i(0), rate},
                                            {lfo, i(0), amt},
                                            {mod, env, attack},
                                            {mod, env, decay},
                                            {mod, env, amt},
                                            {fm, amt},
                                            {osc, i(1), pitch},
                                            {osc, i(1), fine},
                                            {pw},
                                            {mix},
                                            {octave, shift},
                                            {porta}};
  return paths;
}

PatchControllerPanelItem envItem(const std::string& label) {
  std::vector<PatchControllerDisplayMap> maps;
  for (const SynthPathItem stage : {attack, decay, sustain, release}) {
    // Each map takes a stage from the voice, such as env/attack, and hands it to the display as
    // attack, scaled against 127 so that the full value is 1. The display's own id is {env}, the
    // control that envMenu() is attached to.
    maps.push_back(PatchControllerDisplayMap::unit(SynthPath{env, stage}, SynthPath{stage}, 127));
  }
  return NL2Item::display(PatchControllerDisplay::adsrEnv(), label, std::move(maps), SynthPath{env});
}

const PatchControllerEffect& envMenu() {
  // With paths relative to the page, one menu effect serves both the amplifier and the filter,
  // under one name and with the stages in the same order. It has neither initial values nor a
  // randomizer.
  static const PatchControllerEffect effect = NL2Effect::editMenu(
      SynthPath{env}, nl2Paths({{env, attack}, {env, decay}, {env, sustain}, {env, release}}), "NordLead2Envelope", std::nullopt, nullptr);
  return effect;
}

// Makes three effects for each path: the stored amount updates the knob's second value, the morph
// mode picks which value the knob shows, and a turn of the knob writes to whichever of the two is
// being edited. Paths are relative to the page that takes the effects.
PatchControllerEffects morphEffects(const std::vector<SynthPath>& paths) {
  PatchControllerEffects out;
  for (const auto& path : paths) {
    const SynthPath amount = path + SynthPath{sens};
    // Writes under mode 1 of the knob whatever mode is on show, so the amount is already there
    // when the musician switches over. The path is captured by copy because the loop's reference
    // is gone by the time the effect runs.
    out.push_back(NL2Effect::patchChange(amount, NL2Effect::ValueFn([path](int v) -> NL2Changes {
                                           return {NL2Change::setValue(path, v, SynthPath{mode, i(1)})};
                                         })));
    // Listens at the full path: under a prefix such as {filter} the relative form would look for
    // filter/morph/mode, a key that nothing here writes.
    out.push_back(NL2Effect::patchChangeFullPath(
        morphModePath(), NL2Effect::ValueFn([path](int v) -> NL2Changes { return {NL2Change::setValue(path, v, SynthPath{mode})}; })));
    out.push_back(NL2Effect::controlChange(
        path, NL2Effect::ChangeFn([path, amount](const PatchControllerState& state, const PatchControllerControls& controls) -> NL2Changes {
          // A mode that has not been set yet counts as 0, so the knob edits the parameter itself
          // until the switch is first used.
          const bool editsAmount = state.values[morphModePath()].value_or(0) > 0;
          SynthPathInts values;
          // The key read and the key written have to change together. With the switch on, cutoff
          // turned to 30 is read from filter/cutoff/mode/1 and stored in filter/cutoff/sens; with
          // it off, it is read from and stored in filter/cutoff. The amount has no controller, so
          // that first edit sends the whole voice.
          values.set(editsAmount ? amount : path, nl2ControlValue(controls, editsAmount ? path + SynthPath{mode, i(1)} : path));
          return {NL2Change::paramsChange(std::move(values))};
        }),
        std::vector<SynthPath>{path, amount}));
  }
  return out;
}

// These three hand out the very pages that controller() embeds, kept alive by the static pointers
// behind them.
const PatchController& lfo2Controller() { return *nl2Lfo2Page(); }
const PatchController& ampController() { return *nl2AmpPage(); }
const PatchController& filterController() { return *nl2FilterPage(); }

PatchController controller(PatchControllerPrefix prefix) {
  // The effects do not depend on the prefix, so they are built once and handed to each page made
  // here. The page itself is returned by value, as each caller brings its own prefix: the
  // performance passes an index under {patch}.
  static const PatchControllerEffects effects = nl2VoicePageEffects();
  // The constraints refer to the panels and child pages by these id strings, so renaming one means
  // changing it in both lists. Rows and columns set the relative sizes, and the eq lines then tie
  // edges together; oscMod, for one, has no row of its own and gets its place from osc1, osc2 and
  // modEnv.
  return PatchController::patch(std::move(prefix), std::nullopt, std::nullopt,
                                {
                                    nl2Child(nl2Lfo2Page(), "lfo2"),
                                    nl2Child(nl2AmpPage(), "amp"),
                                    nl2Child(nl2FilterPage(), "filter"),
                                    nl2Panel("lfo1", 1, {nl2Row(nl2Lfo1Row)}),
                                    nl2Panel("modEnv", 1, {nl2Row(nl2ModEnvRow)}),
                                    nl2Panel("osc1", 1, {nl2Row(nl2Osc1Row1), nl2Row(nl2Osc1Row2)}),
                                    nl2Panel("osc2", 1, {nl2Row(nl2Osc2Row1), nl2Row(nl2Osc2Row2)}),
                                    nl2Panel("oscMod", 1, {nl2Row(nl2OscModRow)}),
                                    nl2Panel("mod", 1, {nl2Row(nl2ModRow)}),
                                    nl2Panel("morph", 2, {nl2Row(nl2MorphRow)}),
                                },
                                effects,
                                {
                                    NL2Constraint::row({{"lfo1", 10}, {"osc1", 3}, {"osc2", 5}, {"amp", 14}}, {NL2Opt::alignAllTop}),
                                    NL2Constraint::row({{"mod", 6}, {"morph", 10}}, {NL2Opt::alignAllTop, NL2Opt::alignAllBottom}),
                                    NL2Constraint::col({{"lfo1", 1}, {"lfo2", 1}, {"modEnv", 1}, {"mod", 1}}, {NL2Opt::alignAllLeading}),
                                    NL2Constraint::colPart({{"amp", 1}, {"filter", 2}}, {NL2Opt::alignAllLeading}),
                                    NL2Constraint::eq({"lfo1", "lfo2", "modEnv"}, NL2Attr::trailing),
                                    NL2Constraint::eq({"amp", "filter"}, NL2Attr::trailing),
                                    NL2Constraint::eq({"lfo2", "osc1", "osc2"}, NL2Attr::bottom),
                                    NL2Constraint::eq({"osc1", "oscMod"}, NL2Attr::leading),
                                    NL2Constraint::eq({"osc2", "oscMod"}, NL2Attr::trailing),
                                    NL2Constraint::eq({"modEnv", "oscMod"}, NL2Attr::top),
                                    NL2Constraint::eq({"modEnv", "oscMod", "filter"}, NL2Attr::bottom),
                                });
}

}  // namespace Mistrel::NordLead2::Voice
