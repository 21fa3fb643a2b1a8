// The JX-8P tone page: a strip of performance panels, the two oscillators beside the pitch and
// mixer panels, the filter across the page, LFO, chorus and amplifier, and the two envelopes side
// by side at the bottom. Every parameter of the tone has one control.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JX8P/JX8P.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor {

namespace JX8PPage {

using namespace zv;
using namespace zv::sp;

namespace {

using Kind = PanelItemRecord::Kind;
using JX8PItem = PatchControllerPanelItem;
using JX8PBuilder = PatchControllerBuilder;
using JX8PConstraint = PatchControllerConstraint;
using JX8POpt = JX8PConstraint::FormatOption;

// The seven records in this table and the next three are the performance settings, so their paths
// begin with patch, where the sound's own paths do not. A record that leaves out .kind gets the
// default kind of PanelItemRecord.
constexpr PanelItemRecord jx8pAssign[] = {
    {.kind = Kind::select, .label = "Assign Mode", .path = {patch, assign, mode}},
    {.label = "Unison Detune", .path = {patch, unison, detune}},
};
constexpr PanelItemRecord jx8pBend[] = {
    {.kind = Kind::switsch, .label = "Bend", .path = {patch, bend}},
    {.label = "LFO", .path = {patch, bend, lfo}},
};
// The qualifier in sp::time is needed: the using directives also leave the C library's global time
// function visible, so a bare time could be ambiguous.
constexpr PanelItemRecord jx8pPorta[] = {
    {.kind = Kind::switsch, .label = "Porta", .path = {patch, porta}},
    {.label = "Time", .path = {patch, porta, sp::time}},
};
constexpr PanelItemRecord jx8pAfter[] = {{.kind = Kind::switsch, .label = "Aftertouch", .path = {patch, aftertouch}}};
// Cross Mod is the one path here without an oscillator index, because both oscillators share that
// single value. It fills the fourth place, where the DCO 2 table has Fine, so both panels hold six
// controls.
constexpr PanelItemRecord jx8pOsc0[] = {
    {.kind = Kind::switsch, .label = "DCO 1", .path = {osc, i(0), wave}},
    {.kind = Kind::switsch, .label = "Range", .path = {osc, i(0), range}},
    {.label = "Tune", .path = {osc, i(0), tune}},
    {.kind = Kind::switsch, .label = "Cross Mod", .path = {osc, mod}},
    {.label = "LFO", .path = {osc, i(0), lfo, depth}},
    {.label = "Env", .path = {osc, i(0), env, depth}},
};
constexpr PanelItemRecord jx8pOsc1[] = {
    {.kind = Kind::switsch, .label = "DCO 2", .path = {osc, i(1), wave}},
    {.kind = Kind::switsch, .label = "Range", .path = {osc, i(1), range}},
    {.label = "Tune", .path = {osc, i(1), tune}},
    {.label = "Fine", .path = {osc, i(1), fine}},
    {.label = "LFO", .path = {osc, i(1), lfo, depth}},
    {.label = "Env", .path = {osc, i(1), env, depth}},
};
// Pitch Env and Pitch Dyna are separate one-record tables because each becomes its own row of the
// "pitch" panel, one above the other.
constexpr PanelItemRecord jx8pPitchEnv[] = {{.kind = Kind::switsch, .label = "Pitch Env", .path = {pitch, env, mode}}};
constexpr PanelItemRecord jx8pPitchDyna[] = {{.kind = Kind::switsch, .label = "Pitch Dyna", .path = {pitch, velo}}};
constexpr PanelItemRecord jx8pMix0[] = {{.label = "DCO 1 Level", .path = {osc, i(0), level}}};
constexpr PanelItemRecord jx8pMix1[] = {{.label = "DCO 2 Level", .path = {osc, i(1), level}}};
// These two records form the upper row of the "osc1mix" panel, and the Dyna switch below them is a
// row of its own. The panel's width of 2 in the page layout matches this longer row.
constexpr PanelItemRecord jx8pOsc1Env[] = {
    {.kind = Kind::switsch, .label = "DCO 2 Env", .path = {osc, i(1), amp, env, mode}},
    {.label = "Env Depth", .path = {osc, i(1), amp, env, depth}},
};
constexpr PanelItemRecord jx8pOsc1Dyna[] = {{.kind = Kind::switsch, .label = "DCO 2 Dyna", .path = {osc, i(1), amp, velo}}};
// Eight controls, matching the width of 8 the layout gives this panel, which has a row to itself.
constexpr PanelItemRecord jx8pFilter[] = {
    {.kind = Kind::switsch, .label = "HPF", .path = {hi, cutoff}},
    {.label = "VCF Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.label = "LFO", .path = {filter, lfo, depth}},
    {.label = "Env", .path = {filter, env, depth}},
    {.kind = Kind::switsch, .label = "Env Mode", .path = {filter, env, mode}},
    {.kind = Kind::switsch, .label = "Dyna", .path = {filter, velo}},
    {.label = "Key Trk", .path = {filter, keyTrk}},
};
constexpr PanelItemRecord jx8pLfo[] = {
    {.kind = Kind::switsch, .label = "LFO", .path = {lfo, wave}},
    {.label = "Delay", .path = {lfo, delay}},
    {.label = "Rate", .path = {lfo, rate}},
};
constexpr PanelItemRecord jx8pChorus[] = {{.kind = Kind::switsch, .label = "Chorus", .path = {chorus}}};
constexpr PanelItemRecord jx8pAmp[] = {
    {.label = "Amp Level", .path = {amp, level}},
    {.kind = Kind::switsch, .label = "Env Mode", .path = {amp, env, mode}},
    {.kind = Kind::switsch, .label = "Dyna", .path = {amp, velo}},
};

// Under the envelope page's prefix [env, index].
constexpr PanelItemRecord jx8pEnvKnobs[] = {
    {.label = "Attack", .path = {attack}},
    {.label = "Decay", .path = {decay}},
    {.label = "Sustain", .path = {sustain}},
    {.label = "Release", .path = {release}},
};
// Kept apart from the four stages so that it can share the lower row with the envelope display.
// With the prefix, the second envelope's switch is at [env, 1, keyTrk], distinct from the filter's
// [filter, keyTrk].
constexpr PanelItemRecord jx8pEnvKeyTrk[] = {{.kind = Kind::switsch, .label = "Key Follow", .path = {keyTrk}}};

std::vector<JX8PItem> jx8pRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Each inner vector is one row of the panel, top to bottom. The id is the name the layout
// constraints use, so renaming a panel means changing its constraints too.
JX8PBuilder jx8pPanel(const std::string& id, std::optional<int> color, const std::vector<std::vector<JX8PItem>>& rows) {
  return JX8PBuilder::panel(id, {}, color, false, rows);
}

/// The four stages on the display, each stored value 0-127 as 0-1.
JX8PItem jx8pEnvDisplay() {
  std::vector<PatchControllerDisplayMap> maps;
  // The paths are relative like those of the knobs, so one display serves both envelopes. Dividing
  // by 127 puts a stored 64 at about 0.50 and 127 at exactly 1.
  for (const SynthPathItem stage : {attack, decay, sustain, release})
    maps.push_back(PatchControllerDisplayMap::unit({stage}, SynthPath{stage}, 127));
  // The path [env] identifies the display itself and is no parameter; the envelope page uses it to
  // relabel the display and to attach the edit menu.
  return JX8PItem::display(PatchControllerDisplay::adsrEnv(), "Env", std::move(maps), SynthPath{env});
}

}  // namespace
}  // namespace JX8PPage

// One page definition serves both envelopes: the prefix puts the index in front of every relative
// path, so Attack becomes [env, 0, attack] or [env, 1, attack]. It is built inside a
// function-local static, so the first call creates it and later calls return the same object.
const zv::PatchController& jx8pEnvController() {
  using namespace JX8PPage;
  static const PatchController page = [] {
    // The lower row starts with the display, and the key follow switch is appended after it.
    std::vector<JX8PItem> lower{jx8pEnvDisplay()};
    for (auto& item : jx8pRow(jx8pEnvKeyTrk)) lower.push_back(std::move(item));
    return PatchController::patch(
        PatchControllerPrefix::index({env}), 2, std::nullopt, {jx8pPanel("main", std::nullopt, {jx8pRow(jx8pEnvKnobs), lower})},
        {
            PatchControllerEffect::indexChange(PatchControllerEffect::IndexFn([](int k) -> PatchControllerAttrChanges {
              // The index counts from 0 and the label from 1, so index 0 replaces the display's
              // plain "Env" with "Env 1".
              return {PatchControllerAttrChange::setCtrlLabel(SynthPath{env}, "Env " + std::to_string(k + 1))};
            })),
            PatchControllerEffect::editMenu(SynthPath{env}, std::vector<SynthPath>{{attack}, {decay}, {sustain}, {release}}, "JX8PEnvelope",
                                            std::nullopt, nullptr),
        },
        {JX8PConstraint::simpleGrid({{{"main", 1}}})});
  }();
  return page;
}

// The tables give 41 controls and the two envelope pages 5 each, which makes the tone's 51
// parameters; a new parameter needs a record here to be editable.
const zv::PatchController& jx8pToneController() {
  using namespace JX8PPage;
  // The constraints refer to panels by id, with "env0" and "env1" coming from the two "env"
  // children. The oscillator row is aligned only at the top because "pitch" and "osc1mix" reach
  // down past "osc0" to the bottom of "osc1", while "mix1" is stacked under "mix0". "osc1" is in
  // no row, so its width comes from the shared leading edge and from ending where "osc0" ends. In
  // the main column the heights 1, 1, 1, 1, 1 and 2 give the envelopes twice the height of any
  // other row.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          jx8pPanel("assign", 1, {jx8pRow(jx8pAssign)}),
          jx8pPanel("bend", 1, {jx8pRow(jx8pBend)}),
          jx8pPanel("porta", 1, {jx8pRow(jx8pPorta)}),
          jx8pPanel("after", 1, {jx8pRow(jx8pAfter)}),
          jx8pPanel("osc0", 2, {jx8pRow(jx8pOsc0)}),
          jx8pPanel("osc1", 2, {jx8pRow(jx8pOsc1)}),
          jx8pPanel("pitch", 2, {jx8pRow(jx8pPitchEnv), jx8pRow(jx8pPitchDyna)}),
          jx8pPanel("mix0", 2, {jx8pRow(jx8pMix0)}),
          jx8pPanel("mix1", 2, {jx8pRow(jx8pMix1)}),
          jx8pPanel("osc1mix", 2, {jx8pRow(jx8pOsc1Env), jx8pRow(jx8pOsc1Dyna)}),
          jx8pPanel("filter", 3, {jx8pRow(jx8pFilter)}),
          jx8pPanel("lfo", 2, {jx8pRow(jx8pLfo)}),
          jx8pPanel("chorus", 2, {jx8pRow(jx8pChorus)}),
          jx8pPanel("amp", 3, {jx8pRow(jx8pAmp)}),
          JX8PBuilder::children(2, "env", 2, false, jx8pEnvController()),
      },
      {},
      {
          JX8PConstraint::row({{"assign", 2.5}, {"bend", 2}, {"porta", 2}, {"after", 1}}, {JX8POpt::alignAllTop, JX8POpt::alignAllBottom}),
          JX8PConstraint::row({{"osc0", 6}, {"pitch", 1}, {"mix0", 1}, {"osc1mix", 2}}, {JX8POpt::alignAllTop}),
          JX8PConstraint::row({{"filter", 8}}, {JX8POpt::alignAllTop, JX8POpt::alignAllBottom}),
          JX8PConstraint::row({{"lfo", 3}, {"chorus", 1}, {"amp", 3}}, {JX8POpt::alignAllTop, JX8POpt::alignAllBottom}),
          JX8PConstraint::row({{"env0", 4}, {"env1", 4}}, {JX8POpt::alignAllTop, JX8POpt::alignAllBottom}),
          JX8PConstraint::col({{"assign", 1}, {"osc0", 1}, {"osc1", 1}, {"filter", 1}, {"lfo", 1}, {"env0", 2}},
                              {JX8POpt::alignAllLeading}),
          JX8PConstraint::colPart({{"mix0", 1}, {"mix1", 1}}, {JX8POpt::alignAllLeading, JX8POpt::alignAllTrailing}),
          JX8PConstraint::eq({"osc0", "osc1"}, JX8PConstraint::Attribute::trailing),
          JX8PConstraint::eq({"osc1", "pitch", "mix1", "osc1mix"}, JX8PConstraint::Attribute::bottom),
      });
  return page;
}

}  // namespace Velkor
