// The Bass Station II voice page: the three oscillators and the classic sub-oscillator in a
// column beside the mixer, the filter with the paraphonic and glide settings, both envelopes
// with the effects and the arpeggiator, and the two LFOs beside the mod wheel and aftertouch
// amounts. Controls that do nothing in the current setting are dimmed; each LFO's one speed
// knob edits the free speed or the tempo division, as its mode says.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Corvale::BassStationII::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using BS2Item = PatchControllerPanelItem;
using BS2Builder = PatchControllerBuilder;
using BS2Effect = PatchControllerEffect;
using BS2Attr = PatchControllerAttrChange;
using BS2Changes = PatchControllerAttrChanges;
using BS2Constraint = PatchControllerConstraint;
using BS2Opt = BS2Constraint::FormatOption;
using BS2Edge = BS2Constraint::Attribute;

// Builds the voice page as a tree of sub-pages and panels bound to parameters by path. Paths in a
// sub-page are relative to its prefix, which lets one builder serve several parameter groups, and
// controller() arranges the parts by the ids its constraints name. Effects answer a change with a
// list of attribute changes; those that dim or relabel leave the stored values alone. The LFO
// speed knob has no parameter of its own, so its effects read the mode and carry values between
// the knob and the parameter it stands for.
const SynthPath bs2SpeedKnob{speed};
// Relative to the LFO's prefix, so for the first LFO it names the {lfo, i(0), time, sync} row,
// which is 0 for Speed and 1 for Sync.
const SynthPath bs2PageLfoMode{zv::sp::time, sp::sync};

/// A sub-page: one grid of rows under the prefix, with its effects.
PatchController bs2SubPage(PatchControllerPrefix prefix, const std::vector<std::vector<BS2Item>>& rows, PatchControllerEffects effects) {
  // The whole sub-page is one grid, with the outer vector giving its rows and each inner one the
  // controls side by side.
  return PatchController::patch(std::move(prefix), std::nullopt, std::nullopt, {BS2Builder::grid(std::nullopt, std::nullopt, false, rows)},
                                std::move(effects));
}

BS2Builder bs2Panel(const std::string& id, int color, const std::vector<std::vector<BS2Item>>& rows) {
  // The constraints in controller() find the panel by this id, so the two must be changed
  // together.
  return BS2Builder::panel(id, {}, color, false, rows);
}

BS2Item bs2Caption(const std::string& text) { return BS2Item::label(text, ZVTextAlignment::center, 13, true, std::nullopt, 1); }

/// Dims each item while `dim` holds for the value.
BS2Effect bs2DimsItems(SynthPath on, std::vector<SynthPath> items, bool (*dim)(int)) {
  // The list is moved into the function object because the effect outlives this call. dim is a
  // plain function pointer, so callers can pass a lambda that captures nothing, but not one with
  // captures.
  return BS2Effect::patchChange(std::move(on), BS2Effect::ValueFn([items = std::move(items), dim](int v) {
                                  BS2Changes out;
                                  // A change goes out for each item whether dim gives true or
                                  // false, so the same effect lights the items again once the
                                  // condition ends.
                                  for (const auto& item : items) out.push_back(BS2Attr::dimItem(dim(v), item));
                                  return out;
                                }));
}

/// What the LFO's speed knob edits for a mode: the free speed in mode 0, the tempo division
/// otherwise, and the division too while the mode is not known.
SynthPath bs2LfoTarget(std::optional<int> mode) { return mode && *mode == 0 ? SynthPath{speed} : SynthPath{sp::sync}; }

}  // namespace

PatchController oscController(const SynthPath& prefix, const std::string& title) {
  // Serves {osc, i(0)}, {osc, i(1)} and {sub} alike, since the table has the same nine paths under
  // each prefix. A path added here must exist under all three. The 3 in the effect below is the
  // position of Pulse in the wave texts, so waves 0 to 2 dim the three width controls. The title
  // labels the wave switch, as the grid has no heading.
  return bs2SubPage(
      PatchControllerPrefix::fixed(prefix),
      {{BS2Item::switsch(title, SynthPath{wave}), BS2Item::switsch("Range", SynthPath{octave}), BS2Item::knob("Coarse", SynthPath{coarse}),
        BS2Item::knob("Fine", SynthPath{fine}), BS2Item::knob("Env Amt", SynthPath{mod, env, pitch, amt}),
        BS2Item::knob("LFO 1 Amt", SynthPath{lfo, i(0), pitch, amt}), BS2Item::knob("Mod Env→", SynthPath{mod, env, pw, amt}),
        BS2Item::knob("PW", SynthPath{pw}), BS2Item::knob("←LFO 2", SynthPath{lfo, i(1), pw, amt})}},
      // The pulse width and its modulation act on the pulse wave alone.
      {bs2DimsItems({wave}, {{mod, env, pw, amt}, {pw}, {lfo, i(1), pw, amt}}, [](int v) { return v != 3; })});
}

PatchController envController(const SynthPath& prefix, const std::string& title) {
  std::vector<PatchControllerDisplayMap> maps;
  // The four stages have spans of 0 to 127, so 127 is given as full scale for the drawing.
  for (const auto stage : {attack, decay, sustain, release}) maps.push_back(PatchControllerDisplayMap::unit({stage}, std::nullopt, 127));
  // The prefix is {mod, env} or {amp, env}, and the table holds the same stages, trigger,
  // retrigger and fixed settings under both. The display and the edit menu share the id {env},
  // which is how the menu comes to belong to the drawing.
  return bs2SubPage(
      PatchControllerPrefix::fixed(prefix),
      {{BS2Item::display(PatchControllerDisplay::adsrEnv(), title, std::move(maps), SynthPath{env}),
        BS2Item::switsch("Mode", SynthPath{trigger}), BS2Item::checkbox("Retrigger", SynthPath{retrigger}),
        BS2Item::knob("Retrig #", SynthPath{retrigger, number})},
       {BS2Item::knob("Attack", SynthPath{attack}), BS2Item::knob("Decay", SynthPath{decay}), BS2Item::knob("Sustain", SynthPath{sustain}),
        BS2Item::knob("Release", SynthPath{release}), BS2Item::checkbox("Fixed Dur", SynthPath{fixed}),
        BS2Item::knob("Velo", SynthPath{velo})}},
      {
          // A fixed-duration envelope runs its decay as a set time and never retriggers.
          BS2Effect::patchChange(
              SynthPath{fixed}, BS2Effect::ValueFn([](int v) {
                // Both changes go out for either state, so turning the setting off lights the
                // retrigger box and brings back the Decay label.
                return BS2Changes{BS2Attr::dimItem(v != 0, {retrigger}), BS2Attr::setCtrlLabel({decay}, v != 0 ? "Duration" : "Decay")};
              })),
          BS2Effect::patchChange(std::vector<SynthPath>{{fixed}, {retrigger}}, BS2Effect::TreeFn([](const SynthPathInts& values) {
                                   // The retrigger count depends on two settings, so this effect
                                   // watches both. The values are optional, and an absent one
                                   // counts as not live: fixed 0 with retrigger 1 lights the
                                   // count, while fixed 1 with retrigger 1, or a value not yet
                                   // known, leaves it dimmed.
                                   const auto isFixed = values[{fixed}];
                                   const auto retrig = values[{retrigger}];
                                   const bool live = isFixed && *isFixed == 0 && retrig && *retrig == 1;
                                   return BS2Changes{BS2Attr::dimItem(!live, {retrigger, number})};
                                 })),
          BS2Effect::editMenu(SynthPath{env}, std::vector<SynthPath>{{attack}, {decay}, {sustain}, {release}}, "RUROEnv",
                              std::vector<int>{0, 0, 127, 0},
                              [] {
                                // One number for each path of the menu, in the same order: attack,
                                // decay, sustain, release. The preset list 0, 0, 127, 0 above
                                // follows that order too, so a path added to the menu needs an
                                // entry in both.
                                std::vector<int> out;
                                for (int k = 0; k < 4; ++k) out.push_back(static_cast<int>(randomUniform(128)));
                                return out;
                              }),
      });
}

const PatchController& subController() {
  // Under the prefix {sub}, the path {sub, wave} becomes {sub, sub, wave}, a different parameter
  // from the {sub, wave} of the Osc 3 sub-page. Coarse and Fine have no such extra step, so they
  // edit the same two stored values as the knobs on that sub-page.
  static const PatchController page = bs2SubPage(
      PatchControllerPrefix::fixed({sub}),
      {{BS2Item::switsch("Sub Shape", SynthPath{sub, wave}), BS2Item::switsch("Octave", SynthPath{sub, octave})},
       {BS2Item::knob("Coarse", SynthPath{coarse}), BS2Item::knob("Fine", SynthPath{fine})}},
      {});
  return page;
}

const PatchController& lfoController() {
  // One page serves both LFOs, as the index prefix puts the child's number after {lfo}. The
  // question mark is replaced by the index effect, which writes LFO 1 for index 0 and LFO 2 for
  // index 1. The speed knob is given an id and no path, which leaves its binding to the effects.
  static const PatchController page = bs2SubPage(
      PatchControllerPrefix::index({lfo}),
      {{BS2Item::switsch("?", SynthPath{wave}), BS2Item::knob("Delay", SynthPath{delay}),
        BS2Item::knob("Speed", std::nullopt, bs2SpeedKnob)},
       {BS2Item::checkbox("Key Sync", SynthPath{key, sp::sync}), BS2Item::knob("Slew", SynthPath{slew}),
        BS2Item::switsch("Mode", bs2PageLfoMode)}},
      {
          BS2Effect::indexChange(
              BS2Effect::IndexFn([](int index) { return BS2Changes{BS2Attr::setCtrlLabel({wave}, "LFO " + std::to_string(index + 1))}; })),
          // A new mode relabels the knob, shows the value it now edits and binds it there.
          BS2Effect::patchChange(
              std::vector<SynthPath>{bs2PageLfoMode},
              BS2Effect::TreeContextFn([](const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
                // The mode is the one watched value here and may be absent, in which case
                // bs2LfoTarget picks the division.
                const SynthPath target = bs2LfoTarget(values[bs2PageLfoMode]);
                // The new target's value has to come from the state, since values holds the mode
                // alone. It is set together with the binding because the scales differ: the free
                // speed runs to 255 and the division to 34, so a knob left at 200 would mean
                // nothing as a division.
                return BS2Changes{
                    BS2Attr::setCtrlLabel(bs2SpeedKnob, target == SynthPath{sp::sync} ? "Sync" : "Speed"),
                    BS2Attr::setValue(bs2SpeedKnob, state.prefixedValue(target).value_or(0)),
                    BS2Attr::configCtrl(bs2SpeedKnob, PatchControllerConfigParam::localPath(target)),
                };
              })),
          BS2Effect::patchChange(
              std::vector<SynthPath>{{speed}, {sp::sync}},
              BS2Effect::TreeContextFn([](const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
                // This effect watches the two parameters and not the mode, so the mode is read
                // from the state. A change to the parameter the knob does not stand for just sets
                // the knob to the value it has: in Sync mode, a new free speed leaves it on the
                // division.
                const SynthPath target = bs2LfoTarget(state.prefixedValue(bs2PageLfoMode));
                return BS2Changes{BS2Attr::setValue(bs2SpeedKnob, values[target].value_or(0))};
              })),
          BS2Effect::controlChange(bs2SpeedKnob,
                                   BS2Effect::ChangeFn([](const PatchControllerState& state, const PatchControllerControls& controls) {
                                     // The mode is looked up at each turn of the knob, so the
                                     // value goes to the parameter in force at that moment: to
                                     // speed in mode 0, to the division in mode 1.
                                     const SynthPath target = bs2LfoTarget(state.prefixedValue(bs2PageLfoMode));
                                     // The knob's position is found under its id among the
                                     // controls; if there is no entry, 0 is written.
                                     const auto found = controls.find(bs2SpeedKnob);
                                     return BS2Changes{BS2Attr::paramsChange({{target, found == controls.end() ? 0 : found->second}})};
                                   })),
      });
  return page;
}

const PatchControllerEffect& filterTypeEffect() {
  // The type is 1 for Acid, and shape and slope are then dimmed. All three share one byte of the
  // voice in separate bits, and dimming does not write to it, so both settings are still there on
  // a return to Classic.
  static const PatchControllerEffect effect = bs2DimsItems({filter, type}, {{filter, shape}, {filter, slop}}, [](int v) { return v != 0; });
  return effect;
}

const PatchController& controller() {
  // There is no prefix at this level, so the panels use full paths, while each child brings its
  // own. The two LFO children are laid out as lfo0 and lfo1. The numbers beside the ids in the row
  // constraints are relative widths and match the controls side by side, such as 9 for the
  // oscillator and filter rows, 6 for para and 4 for wheel, so a control added to a row calls for
  // a new number there.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          BS2Builder::child(oscController({osc, i(0)}, "Osc 1"), "osc0", 1),
          BS2Builder::child(oscController({osc, i(1)}, "Osc 2"), "osc1", 1),
          BS2Builder::child(oscController({sub}, "Osc 3"), "osc2", 1),
          BS2Builder::child(subController(), "sub", 1),
          BS2Builder::children(2, "lfo", 3, false, lfoController()),
          BS2Builder::child(envController({mod, env}, "Mod"), "mod", 3),
          BS2Builder::child(envController({amp, env}, "Amp"), "amp", 3),
          bs2Panel("mix", 1,
                   {{BS2Item::knob("Osc 1", SynthPath{osc, i(0), level}), BS2Item::knob("Noise", SynthPath{noise, level})},
                    {BS2Item::knob("Osc 2", SynthPath{osc, i(1), level}), BS2Item::knob("Ring", SynthPath{ringMod, level})},
                    {BS2Item::knob("Sub", SynthPath{sub, level}), BS2Item::knob("Ext", SynthPath{ext, level})}}),
          bs2Panel("afx", 1, {{BS2Item::switsch("Sub Mode", SynthPath{sub, mode}), BS2Item::knob("Overlay", SynthPath{extra})}}),
          bs2Panel("para", 1,
                   {{BS2Item::checkbox("Paraphonic", SynthPath{paraphonic}), BS2Item::knob("Glide", SynthPath{porta}),
                     BS2Item::knob("Divergence", SynthPath{glide, split}), BS2Item::knob("Bend", SynthPath{bend}),
                     BS2Item::knob("Osc Error", SynthPath{osc, slop}), BS2Item::checkbox("Osc Sync", SynthPath{sp::sync})}}),
          bs2Panel("filter", 2,
                   {{BS2Item::switsch("Filter Type", SynthPath{filter, type}), BS2Item::switsch("Shape", SynthPath{filter, shape}),
                     BS2Item::switsch("Slope", SynthPath{filter, slop}), BS2Item::knob("Cutoff", SynthPath{filter, cutoff}),
                     BS2Item::knob("Reson", SynthPath{filter, reson}), BS2Item::knob("Overdrive", SynthPath{filter, drive}),
                     BS2Item::select("Track", SynthPath{filter, trk}), BS2Item::knob("Env Amt", SynthPath{filter, mod, env, cutoff, amt}),
                     BS2Item::knob("LFO2 Amt", SynthPath{filter, lfo, i(1), cutoff, amt})}}),
          bs2Panel("fx", 2,
                   {{BS2Item::knob("Distortion", SynthPath{dist}), BS2Item::knob("Osc Filter Mod", SynthPath{osc, filter, mod})},
                    {BS2Item::knob("Limiter", SynthPath{limiter}), BS2Item::knob("MicroTune", SynthPath{micro, tune})}}),
          bs2Panel(
              "wheel", 3,
              {{BS2Item::knob("LFO1>Pitch", SynthPath{mod, lfo, i(0), pitch}),
                BS2Item::knob("LFO2>Cutoff", SynthPath{mod, lfo, i(1), filter, cutoff}),
                BS2Item::knob("Cutoff", SynthPath{mod, filter, cutoff}), BS2Item::knob("Osc2 Pitch", SynthPath{mod, osc, i(1), pitch})},
               {bs2Caption("Mod Wheel")}}),
          bs2Panel("after", 3,
                   {{BS2Item::knob("LFO1>Pitch", SynthPath{aftertouch, lfo, i(0), pitch}),
                     BS2Item::knob("LFO2 Speed", SynthPath{aftertouch, lfo, i(1), speed}),
                     BS2Item::knob("Cutoff", SynthPath{aftertouch, filter, cutoff})},
                    {bs2Caption("Aftertouch")}}),
          bs2Panel("arp", 3,
                   {{BS2Item::checkbox("Arp", SynthPath{arp, on}), BS2Item::knob("Rhythm", SynthPath{arp, rhythm})},
                    {BS2Item::switsch("Octave", SynthPath{arp, octave}), BS2Item::knob("Swing", SynthPath{arp, swing})},
                    {BS2Item::select("Note Mode", SynthPath{arp, note, mode})},
                    {BS2Item::checkbox("Latch", SynthPath{arp, latch}), BS2Item::checkbox("Retrig", SynthPath{arp, seq, retrigger})}}),
      },
      {
          filterTypeEffect(),
          bs2DimsItems({arp, on}, {{arp, rhythm}, {arp, octave}, {arp, swing}, {arp, note, mode}, {arp, latch}, {arp, seq, retrigger}},
                       [](int v) { return v != 1; }),
          // "Osc 3" turns the sub into a third full oscillator; "Classic" keeps the simple sub.
          BS2Effect::patchChange(SynthPath{sub, mode}, BS2Effect::ValueFn([](int v) {
                                   // Mode 0 dims osc2 and mode 1 dims sub, so one of the two is
                                   // lit at a time. The ids are those given to the children above.
                                   // Coarse and fine tuning are shared by both, so switching the
                                   // mode does not change them.
                                   return BS2Changes{BS2Attr::dimPanel(v != 1, "osc2"), BS2Attr::dimPanel(v != 0, "sub")};
                                 })),
      },
      {
          BS2Constraint::row({{"mix", 2}, {"osc0", 9}, {"sub", 2}}, {BS2Opt::alignAllTop}),
          BS2Constraint::row({{"filter", 9}, {"para", 6}}, {BS2Opt::alignAllTop, BS2Opt::alignAllBottom}),
          BS2Constraint::row({{"mod", 6}, {"amp", 6}, {"fx", 2}, {"arp", 2}}, {BS2Opt::alignAllTop}),
          BS2Constraint::rowPart({{"lfo0", 3}, {"lfo1", 3}, {"wheel", 4}, {"after", 3}}, {BS2Opt::alignAllTop, BS2Opt::alignAllBottom}),
          BS2Constraint::col({{"mix", 3}, {"filter", 1}, {"mod", 2}, {"lfo0", 2}}, {BS2Opt::alignAllLeading}),
          BS2Constraint::colPart({{"osc0", 1}, {"osc1", 1}, {"osc2", 1}}, {BS2Opt::alignAllLeading, BS2Opt::alignAllTrailing}),
          BS2Constraint::colPart({{"sub", 2}, {"afx", 1}}, {BS2Opt::alignAllLeading, BS2Opt::alignAllTrailing}),
          BS2Constraint::eq({"fx", "after"}, BS2Edge::trailing),
          BS2Constraint::eq({"mix", "osc2", "afx"}, BS2Edge::bottom),
          BS2Constraint::eq({"mod", "amp", "fx"}, BS2Edge::bottom),
          BS2Constraint::eq({"after", "arp"}, BS2Edge::bottom),
      });
  // Built on the first call and returned by reference, so callers share one page with its children
  // and effects.
  return page;
}

}  // namespace Corvale::BassStationII::Voice
