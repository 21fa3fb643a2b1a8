// The JD-Xi analog synth tone page: the performance strip, the oscillator, the filter and the
// amplifier with their envelopes, and the LFO, all on the common block.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JDXi/JDXiTonePages.h"
#include "ZVAPI/AddressMap/VelkorEnvController.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::JDXi {

namespace analogPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using Opt = Constraint::FormatOption;

// Paths in these tables are relative. The panel adds its own prefix and the page adds `common`, so
// the time knob edits {common, porta, time}. `sp::` is written out for `time` and `sync` because C
// and POSIX have global functions of those names, which could make the plain name ambiguous.
constexpr PanelItemRecord analogPortaRow[] = {
    {.kind = Kind::checkbox, .label = "Legato", .path = {legato}},
    {.kind = Kind::checkbox, .label = "Portamento", .path = {porta}},
    {.label = "Porta Time", .path = {porta, sp::time}},
    {.label = "Octave", .path = {octave, shift}},
    {.label = "Bend Up", .path = {bend, up}},
    {.label = "Bend Down", .path = {bend, down}},
};
constexpr PanelItemRecord analogOscRow[] = {
    {.kind = Kind::switsch, .label = "Wave", .path = {osc, wave}},
    {.label = "Pitch", .path = {coarse}},
    {.label = "Detune", .path = {fine}},
};
constexpr PanelItemRecord analogPwRow[] = {
    {.label = "Pulsewidth", .path = {pw}},
    {.label = "PW Mod", .path = {pw, mod, depth}},
    {.kind = Kind::switsch, .label = "Sub Osc", .path = {sub, osc, type}},
};
// This envelope has only attack and decay, so it is shown as plain knobs, without the ADSR display
// that the filter and the amplifier get.
constexpr PanelItemRecord analogPitchEnvRow[] = {
    {.label = "Attack", .path = {pitch, env, attack}},
    {.label = "Decay", .path = {pitch, env, decay}},
    {.label = "Env Amt", .path = {pitch, env, depth}},
    {.label = "Pitch Velo", .path = {pitch, env, velo}},
};
// Under `lfo`.
constexpr PanelItemRecord analogLfoRow[] = {
    {.kind = Kind::select, .label = "LFO", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.label = "Fade Time", .path = {fade}},
    {.label = "Pitch", .path = {pitch, depth}},
    {.label = "Filter", .path = {filter, depth}},
    {.label = "Amp", .path = {amp, depth}},
};
// Also relative to `lfo`. The Tempo Sync path is repeated in jdxiAnalogController, where a change
// of it triggers further changes; the two must stay the same.
constexpr PanelItemRecord analogLfoSyncRow[] = {
    {.kind = Kind::checkbox, .label = "Tempo Sync", .path = {tempo, sp::sync}},
    {.kind = Kind::select, .label = "Sync Note", .path = {sp::sync, note}},
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {key, sp::sync}},
    {.label = "Rate Mod", .path = {rate, mod}},
    {.label = "Pitch Mod", .path = {pitch, mod}},
    {.label = "Filter Mod", .path = {filter, mod}},
    {.label = "Amp Mod", .path = {amp, mod}},
};

// The checkbox's path, {filter, on}, is also the one that jdxiAnalogFilterController dims by.
constexpr PanelItemRecord analogFilterRow[] = {
    {.kind = Kind::checkbox, .label = "Filter", .path = {filter, on}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.label = "Key Follow", .path = {filter, key, trk}},
};
// Velocity and Env Amt are separate one-item lists because the envelope display, which is no
// record, has to go between them.
constexpr PanelItemRecord analogFilterVeloRow[] = {{.label = "Velocity", .path = {filter, env, velo}}};
constexpr PanelItemRecord analogFilterDepthRow[] = {{.label = "Env Amt", .path = {filter, env, depth}}};
constexpr PanelItemRecord analogFilterEnvRow[] = {
    {.label = "Attack", .path = {filter, env, attack}},
    {.label = "Decay", .path = {filter, env, decay}},
    {.label = "Sustain", .path = {filter, env, sustain}},
    {.label = "Release", .path = {filter, env, release}},
};

constexpr PanelItemRecord analogAmpRow[] = {
    {.label = "Amp", .path = {amp, level}},
    {.label = "Key Follow", .path = {amp, key, trk}},
};
constexpr PanelItemRecord analogAmpVeloRow[] = {{.label = "Velocity", .path = {amp, velo}}};
constexpr PanelItemRecord analogAmpEnvRow[] = {
    {.label = "Attack", .path = {amp, env, attack}},
    {.label = "Decay", .path = {amp, env, decay}},
    {.label = "Sustain", .path = {amp, env, sustain}},
    {.label = "Release", .path = {amp, env, release}},
};

std::vector<Item> analogRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// The items of `head`, then those of `more`.
std::vector<Item> analogJoined(std::vector<Item> head, const std::vector<Item>& more) {
  // `head` was taken by value, so the caller's list stays as it was. Calls can be nested to place
  // single items between record rows.
  head.insert(head.end(), more.begin(), more.end());
  return head;
}

// Fixes the color at 1 for each panel made here. `id` is the name by which the layout refers to
// the panel, and each inner vector of `rows` is one line of controls.
Builder analogPanel(const std::string& id, SynthPath prefix, const std::vector<std::vector<Item>>& rows) {
  return Builder::panel(id, std::move(prefix), 1, false, rows);
}

}  // namespace analogPageParts

using namespace analogPageParts;

// Sets no prefix of its own: it becomes a child of jdxiAnalogController, which supplies `common`.
PatchController jdxiAnalogFilterController() {
  // One call yields two parts that belong together: the display, placed among the controls, and
  // the menu effect, which has to be passed on with the effects.
  auto [display, menu] = VelkorEnvController::adsr({filter, env}, "Filter", std::nullopt, {env});
  // The middle row reads velocity, display, envelope amount; the inner join adds the display and
  // the outer one the last knob.
  const std::vector<std::vector<Item>> rows{
      analogRow(analogFilterRow),
      analogJoined(analogJoined(analogRow(analogFilterVeloRow), {display}), analogRow(analogFilterDepthRow)),
      analogRow(analogFilterEnvRow),
  };
  // The dimming effect names no panel, so it belongs to this whole controller, which holds just
  // the filter section.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)},
                                {menu, Effect::dimsOn(SynthPath{filter, on})});
}

// Built like the filter section, but without a dimming effect, as the amplifier has no switch
// among its controls.
PatchController jdxiAnalogAmpController() {
  auto [display, menu] = VelkorEnvController::adsr({amp, env}, "Amp", std::nullopt, {env});
  const std::vector<std::vector<Item>> rows{
      analogRow(analogAmpRow),
      analogJoined(analogRow(analogAmpVeloRow), {display}),
      analogRow(analogAmpEnvRow),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)}, {menu});
}

PatchController jdxiAnalogController() {
  // The ids given here are the ones the layout below uses. Renaming a panel or child means
  // changing its entries there too.
  PatchControllerBuilders builders{
      Builder::child(jdxiAnalogFilterController(), "filter", 1),
      Builder::child(jdxiAnalogAmpController(), "amp", 1),
      analogPanel("porta", {}, {analogRow(analogPortaRow)}),
      analogPanel("pitch", {}, {analogRow(analogOscRow), analogRow(analogPwRow), analogRow(analogPitchEnvRow)}),
      analogPanel("lfo", {lfo}, {analogRow(analogLfoRow), analogRow(analogLfoSyncRow)}),
  };
  // The rows divide the width and the column divides the height. Weights 1, 3 and 2 match the
  // lines of controls in "porta", "pitch" and "lfo", so these take about a sixth, a half and a
  // third of the height. "filter" and "amp" are absent from the column because their row already
  // aligns their top and bottom with "pitch".
  PatchController::Layout layout{
      Constraint::row({{"porta", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"pitch", 4}, {"filter", 4}, {"amp", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"lfo", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"porta", 1}, {"pitch", 3}, {"lfo", 2}}, {Opt::alignAllLeading}),
  };
  // The effect belongs to the page and not to the "lfo" panel, so its path has to include `lfo`;
  // only `common` comes from the page's prefix. The new switch value goes to
  // jdxiAnalogLFOSyncChanges, which returns the changes to make to the controls.
  return PatchController::patch(PatchControllerPrefix::fixed(SynthPath{common}), std::nullopt, std::nullopt, std::move(builders),
                                {Effect::patchChange(SynthPath{lfo, tempo, sp::sync}, Effect::ValueFn(&jdxiAnalogLFOSyncChanges))},
                                std::move(layout));
}

// The analog LFO's rate and sync note lie at the same paths as the digital partial's.
PatchControllerAttrChanges jdxiAnalogLFOSyncChanges(int sync) { return jdxiDigitalLFOSyncChanges(sync); }

}  // namespace Velkor::JDXi
