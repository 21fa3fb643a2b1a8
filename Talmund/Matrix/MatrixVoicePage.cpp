// The Matrix voice page the three models share: the DCOs over the three envelopes and the
// tracking generator on the left; the filter, the VCAs and the two LFOs in the middle;
// portamento, the ramps and the modulation matrix on the right.

#include <string>
#include <utility>
#include <vector>

#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Talmund::Matrix6 {

using namespace zv;
using namespace zv::sp;

namespace {

using MxItem = PatchControllerPanelItem;
using MxBuilder = PatchControllerBuilder;
using MxConstraint = PatchControllerConstraint;
using MxEffect = PatchControllerEffect;
using MxAttr = PatchControllerAttrChange;
using MxOpt = MxConstraint::FormatOption;
using MxSide = MxConstraint::Attribute;

// This sets both the number of rows drawn in mxModPanel and the number of dimming effects in
// voiceController. It has to equal the repeat count given to the mod rows in voiceParms, or the
// page would show slots without parameters or leave some out.
constexpr int mxSlotCount = 10;
/// The LFO wave that plays the sampled source.
constexpr int mxSampledWave = 6;

MxBuilder mxPanel(const std::string& id, int color, const std::vector<std::vector<MxItem>>& rows) {
  return MxBuilder::panel(id, {}, color, false, rows);
}

/// The three paths of a slot of the modulation matrix.
std::vector<SynthPath> mxSlotPaths(int slot) {
  // The paths have the form that voiceParms gives the matrix, so slot 3 yields mod/3/src,
  // mod/3/amt and mod/3/dest. modSlotRow picks them by position, so the order source, amount,
  // destination is fixed.
  const SynthPath prefix{mod, i(slot)};
  return {prefix + src, prefix + amt, prefix + dest};
}

MxBuilder mxModPanel() {
  // The heading row names the columns once for the ten slots, which is why modSlotRow gives its
  // controls empty titles. It is weighted 0.5 against 1 for a slot row, 10.5 units in total.
  std::vector<PatchControllerBuilderRow> rows{{{MxItem::label("Mod Src", ZVTextAlignment::center, 13, true, std::nullopt, 3),
                                                MxItem::label("Amt", ZVTextAlignment::center, 13, true, std::nullopt, 2),
                                                MxItem::label("Dest", ZVTextAlignment::center, 13, true, std::nullopt, 3)},
                                               0.5}};
  for (int slot = 0; slot < mxSlotCount; ++slot) rows.push_back({modSlotRow(slot), 1});
  return {MxBuilder::Panel{"mod", {}, 1, false, std::move(rows)}};
}

}  // namespace

// Draws the envelope from its five stage values. A stage runs from 0 to 63 and the drawing takes
// fractions, so 63 becomes 1 and 21 becomes about 0.33. The amplitude is not among the maps, so
// turning Amp leaves the drawing as it is.
MxItem envDisplay(const std::string& title) {
  std::vector<PatchControllerDisplayMap> maps;
  for (const SynthPathItem stage : {delay, attack, decay, sustain, release}) {
    maps.push_back(PatchControllerDisplayMap::src(SynthPath{stage}, std::nullopt, [](double v) { return v / 63; }));
  }
  return MxItem::display(PatchControllerDisplay::dadsrEnv(), title, std::move(maps), SynthPath{env});
}

// The number n counts from 0, so "Env 1" is env/0. The fixed prefix makes the paths inside
// relative: lfo/trigger/mode here stands for env/n/lfo/trigger/mode. The velocity amount resolves
// the same way, although its byte lies far from the other bytes of the envelope.
PatchController envController(const std::string& title, int n) {
  return PatchController::patch(
      PatchController::Prefix::fixed({env, i(n)}), std::nullopt, std::nullopt,
      {MxBuilder::grid(std::nullopt, std::nullopt, false,
                       {{envDisplay(title), MxItem::knob("Delay", SynthPath{delay}), MxItem::knob("Attack", SynthPath{attack}),
                         MxItem::knob("Decay", SynthPath{decay}), MxItem::knob("Sustain", SynthPath{sustain}),
                         MxItem::knob("Release", SynthPath{release})},
                        {MxItem::knob("Amp", SynthPath{amp}), MxItem::knob("Velo", SynthPath{velo}),
                         MxItem::select("Trigger Mode", SynthPath{trigger, mode}), MxItem::switsch("Mode", SynthPath{mode}),
                         MxItem::switsch("LFO Trigger", SynthPath{lfo, trigger, mode})}})},
      // The envelope's times and level copy and paste as one shape, between envelopes and voices.
      {MxEffect::editMenu(SynthPath{env}, std::vector<SynthPath>{{delay}, {attack}, {decay}, {sustain}, {release}}, "Matrix6Envelope",
                          std::nullopt, nullptr)},
      {});
}

// The two LFOs share their layout but not their fixed speed modulation: LFO 1 has
// speed/pressure/amt and LFO 2 has speed/key/amt. The caller therefore has to pass the source that
// belongs to n, since the other combination names no parameter. The ramp amount needs no such
// argument, because LFO n is paired with ramp n.
PatchController lfoController(int n, const std::string& title, SynthPathItem speedSource, const std::string& speedLabel,
                              const std::string& rampLabel) {
  return PatchController::patch(
      PatchController::Prefix::fixed({lfo, i(n)}), std::nullopt, std::nullopt,
      {MxBuilder::grid(std::nullopt, std::nullopt, false,
                       {{MxItem::select(title, SynthPath{wave}), MxItem::knob("Speed", SynthPath{speed}),
                         MxItem::knob(speedLabel, SynthPath{speed, speedSource, amt}), MxItem::select("Sampled", SynthPath{sample, src})},
                        {MxItem::knob("Amp", SynthPath{amp}), MxItem::knob(rampLabel, SynthPath{ramp, i(n), amt}),
                         MxItem::switsch("Trig Mode", SynthPath{trigger}), MxItem::knob("Retrig Pt", SynthPath{retrigger, pt}),
                         MxItem::checkbox("Lag", SynthPath{lag})}})},
      {
          // The sampled source is heard only through the sampled-modulation wave.
          MxEffect::patchChange(SynthPath{wave},
                                [](int v) {
                                  // The comparison depends on "Sampled Modulation" standing at
                                  // index 6 of the LFO wave texts. Waves 0 to 5 dim the source
                                  // selector, and 6 lights it again.
                                  return PatchControllerAttrChanges{MxAttr::dimItem(v != mxSampledWave, {sample, src}, 0.0)};
                                }),
          // A retrigger point means nothing to an LFO that is never triggered.
          MxEffect::patchChange(SynthPath{trigger},
                                [](int v) {
                                  // Value 0 is "Off" in the LFO trigger texts; 1 to 3 (Single,
                                  // Multi, External) leave the retrigger point lit.
                                  return PatchControllerAttrChanges{MxAttr::dimItem(v == 0, {retrigger, pt}, 0.0)};
                                }),
      },
      {});
}

// The controls follow the column order of the heading row in mxModPanel: source, amount,
// destination.
std::vector<MxItem> modSlotRow(int slot) {
  const auto paths = mxSlotPaths(slot);
  return {MxItem::select("", paths[0]), MxItem::knob("", paths[1]), MxItem::select("", paths[2])};
}

// A slot works only with a source, an amount and a destination, so its three controls dim together
// as soon as one of them is 0, which is "Unused" for the two selectors. Source 5, amount 0,
// destination 9 dims the whole row; changing the amount to -12 lights it again.
PatchControllerAttrChanges modSlotDims(const SynthPathInts& values, int slot) {
  const auto paths = mxSlotPaths(slot);
  bool dim = false;
  for (const auto& path : paths) {
    const auto v = values[path];
    // A value that is absent counts as 0. Testing for absence first keeps the dereference from
    // running on an empty value.
    dim = dim || !v || *v == 0;
  }
  PatchControllerAttrChanges out;
  // The flag is sent for the three paths even when it is false, because that is what removes an
  // earlier dimming.
  for (const auto& path : paths) out.push_back(MxAttr::dimItem(dim, path));
  return out;
}

// Watches the three paths of the slot together, so a change to one of them is judged with the
// current values of the others. The lambda holds the slot number by value because it is called
// long after this function has returned.
MxEffect modSlotEffect(int slot) {
  return MxEffect::patchChange(mxSlotPaths(slot), [slot](const SynthPathInts& values) { return modSlotDims(values, slot); });
}

// The page is built on the first call and kept for the life of the program, so callers may hold on
// to the reference. Being shared by the three models, it must not depend on which of them asks.
const PatchController& voiceController() {
  static const PatchController page = [] {
    // The names given to the children and panels here are the ones the layout constraints refer
    // to, so renaming one means changing both places. The portamento control differs between the
    // oscillators because DCO1 stores a plain 0 or 1, while DCO2 chooses among Off, Porta and Key
    // Track.
    PatchControllerBuilders builders{
        MxBuilder::child(envController("Env 1 (VCF Freq)", 0), "env0", 2),
        MxBuilder::child(envController("Env 2 (Amp)", 1), "env1", 3),
        MxBuilder::child(envController("Env 3 (VCF FM)", 2), "env2", 1),
        MxBuilder::child(lfoController(0, "LFO 1", pressure, "←Press", "←Ramp1"), "lfo0", 1),
        MxBuilder::child(lfoController(1, "LFO 2", key, "←Keybd", "←Ramp2"), "lfo1", 1),
        mxPanel(
            "osc", 1,
            {{MxItem::switsch("DCO1", SynthPath{osc, i(0), wave}), MxItem::knob("Freq", SynthPath{osc, i(0), freq}),
              MxItem::knob("←LFO1", SynthPath{osc, i(0), freq, lfo, i(0), amt}), MxItem::knob("PW", SynthPath{osc, i(0), pw}),
              MxItem::knob("←LFO2", SynthPath{osc, i(0), pw, lfo, i(1), amt}), MxItem::knob("Shape", SynthPath{osc, i(0), shape}),
              MxItem::switsch("Fixed Mod", SynthPath{osc, i(0), fixed, mod}), MxItem::checkbox("Click", SynthPath{osc, i(0), click}),
              MxItem::switsch("Sync", SynthPath{osc, sp::sync}), MxItem::checkbox("Porta", SynthPath{osc, i(0), porta}), MxItem::spacer(2)},
             {MxItem::switsch("DCO2", SynthPath{osc, i(1), wave}), MxItem::knob("Freq", SynthPath{osc, i(1), freq}),
              MxItem::knob("←LFO1", SynthPath{osc, i(1), freq, lfo, i(0), amt}), MxItem::knob("PW", SynthPath{osc, i(1), pw}),
              MxItem::knob("←LFO2", SynthPath{osc, i(1), pw, lfo, i(1), amt}), MxItem::knob("Shape", SynthPath{osc, i(1), shape}),
              MxItem::switsch("Fixed Mod", SynthPath{osc, i(1), fixed, mod}), MxItem::checkbox("Click", SynthPath{osc, i(1), click}),
              MxItem::knob("Detune", SynthPath{osc, i(1), detune}), MxItem::switsch("Keybd/Porta", SynthPath{osc, i(1), porta}),
              MxItem::knob("Mix", SynthPath{mix})}}),
        mxPanel("track", 1,
                {{MxItem::select("Track Source", SynthPath{trk, src}), MxItem::knob("1", SynthPath{trk, pt, i(0)}),
                  MxItem::knob("2", SynthPath{trk, pt, i(1)}), MxItem::knob("3", SynthPath{trk, pt, i(2)}),
                  MxItem::knob("4", SynthPath{trk, pt, i(3)}), MxItem::knob("5", SynthPath{trk, pt, i(4)})}}),
        mxPanel(
            "filter", 2,
            {{MxItem::knob("Cutoff", SynthPath{cutoff}), MxItem::knob("←Env1", SynthPath{cutoff, env, i(0), amt}),
              MxItem::knob("←Press", SynthPath{cutoff, pressure, amt}), MxItem::knob("Reson", SynthPath{reson}),
              MxItem::switsch("Fixed Mod", SynthPath{filter, fixed, mod})},
             {MxItem::switsch("Keybd Mod", SynthPath{filter, porta}), MxItem::knob("FM", SynthPath{filter, fm}),
              MxItem::knob("←Env3", SynthPath{filter, fm, env, i(2), amt}), MxItem::knob("←Press", SynthPath{filter, fm, pressure, amt})}}),
        mxPanel("vca", 3,
                {{MxItem::knob("VCA1", SynthPath{amp, i(0), amt}), MxItem::knob("←Velo", SynthPath{amp, i(0), velo, amt}),
                  MxItem::knob("Env2→VCA2", SynthPath{amp, i(1), env, i(1), amt}), MxItem::switsch("Keybd Mode", SynthPath{key, mode})}}),
        mxModPanel(),
        mxPanel("ramp0", 1,
                {{MxItem::knob("Ramp 1 Rate", SynthPath{ramp, i(0), rate}), MxItem::switsch("Trigger", SynthPath{ramp, i(0), mode})}}),
        mxPanel("ramp1", 1,
                {{MxItem::knob("Ramp 2 Rate", SynthPath{ramp, i(1), rate}), MxItem::switsch("Trigger", SynthPath{ramp, i(1), mode})}}),
        mxPanel("porta", 1,
                {{MxItem::knob("Porta Rate", SynthPath{porta, rate}), MxItem::knob("←Velo", SynthPath{porta, rate, velo, amt}),
                  MxItem::switsch("Lag Mode", SynthPath{lag, mode}), MxItem::checkbox("Legato", SynthPath{porta, legato})}}),
    };
    PatchControllerEffects effects;
    // The matrix panel is a plain panel without a controller of its own, so its effects are
    // attached to the page. The envelope and LFO children bring their own.
    for (int slot = 0; slot < mxSlotCount; ++slot) effects.push_back(modSlotEffect(slot));
    // The weights of the three columns add up to the same height. On the left, osc 2, three
    // envelopes of 2 and track 1 make 9; in the middle, filter 2, vca 1 and two LFOs of 2 make 7
    // below the 2 of osc; on the right, porta 1, ramp0 1 and mod 7 make 9. A panel that changes
    // height needs a matching change in its column, because the last constraint ties the three
    // bottoms together.
    std::vector<MxConstraint> layout{
        MxConstraint::row({{"osc", 24}, {"porta", 8}}, {MxOpt::alignAllTop}),
        MxConstraint::rowPart({{"env0", 15}, {"filter", 10}}, {MxOpt::alignAllTop}),
        MxConstraint::rowPart({{"ramp0", 1}, {"ramp1", 1}}, {MxOpt::alignAllTop, MxOpt::alignAllBottom}),
        MxConstraint::col({{"osc", 2}, {"env0", 2}, {"env1", 2}, {"env2", 2}, {"track", 1}}, {MxOpt::alignAllLeading}),
        MxConstraint::colPart({{"filter", 2}, {"vca", 1}, {"lfo0", 2}, {"lfo1", 2}}, {MxOpt::alignAllLeading}),
        MxConstraint::col({{"porta", 1}, {"ramp0", 1}, {"mod", 7}}, {MxOpt::alignAllLeading}),
        MxConstraint::eq({"osc", "filter", "vca", "lfo0", "lfo1"}, MxSide::trailing),
        MxConstraint::eq({"env0", "env1", "env2", "track"}, MxSide::trailing),
        MxConstraint::eq({"mod", "ramp1", "porta"}, MxSide::trailing),
        MxConstraint::eq({"track", "lfo1", "mod"}, MxSide::bottom),
    };
    // No prefix is set here, unlike in the envelope and LFO controllers, so the panels spell out
    // full paths such as osc/0/freq.
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
  }();
  return page;
}

}  // namespace Talmund::Matrix6
