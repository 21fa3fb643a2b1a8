// The TX81Z voice page, its operator panels and boxes with their frequency texts, and the
// DX11 page that reuses them with the pitch envelope and the aftertouch amounts.

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;
using Rows = std::vector<std::vector<Item>>;

std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// The left operand is taken by value, so a temporary row is extended in place. The nested
// namespaces below find this operator by ordinary lookup: another operator+ declared in one of
// them would hide it.
std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- Operator panel (paths relative to the operator) ----

constexpr PanelItemRecord opRow1[] = {
    {.kind = Kind::checkbox, .label = "On", .path = {on}},
    {.kind = Kind::imgSelect, .label = "Wave", .path = {extra, wave}, .w = 75, .h = 64},
    {.kind = Kind::switsch, .label = "Fixed", .path = {extra, osc, mode}},
};
// Coarse, Fine and Range feed the frequency texts in opController. Range counts in fixed mode
// alone and is dimmed otherwise.
constexpr PanelItemRecord opRow2[] = {
    {.label = "Range", .path = {extra, fixed, range}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {extra, fine}},
    {.label = "Detune", .path = {detune}},
};
// Not a row by itself: opController puts the envelope item in front of these two.
constexpr PanelItemRecord opLevelVelo[] = {{.label = "Level", .path = {level}}, {.label = "Velocity", .path = {velo}}};
// The labels count from one and the paths from zero, so "Decay 1" is [decay, 0]. Sustain is stored
// as the decay's level.
constexpr PanelItemRecord opEnvRow[] = {
    {.label = "Attack", .path = {attack}},
    {.label = "Decay 1", .path = {decay, i(0)}},
    {.label = "Sustain", .path = {decay, level}},
    {.label = "Decay 2", .path = {decay, i(1)}},
    {.label = "Release", .path = {release}},
};
constexpr PanelItemRecord opScaleRow[] = {
    {.label = "L Scale", .path = {level, scale}},
    {.label = "Shift (dB)", .path = {extra, shift}},
    {.label = "EBS", .path = {env, bias, sens}},
    {.kind = Kind::checkbox, .label = "Amp Mod", .path = {amp, mod}},
    {.label = "R Scale", .path = {rate, scale}},
};

// ---- TX81Z voice panels ----

constexpr PanelItemRecord algoRow[] = {{.label = "Algorithm", .path = {algo}}};
// Relative to [voice], which the "algoKnob" panel supplies as its prefix. The DX11 rows spell the
// prefix out because their panels have none.
constexpr PanelItemRecord feedbackMono[] = {{.label = "Feedback", .path = {feedback}}, {.kind = Kind::checkbox, .label = "Mono", .path = {poly}}};
// Full paths, because this row shares a panel with reverbRow, whose parameter lies under [extra].
constexpr PanelItemRecord transposeBend[] = {{.label = "Transpose", .path = {voice, transpose}}, {.label = "P Bend", .path = {voice, bend}}};
constexpr PanelItemRecord reverbRow[] = {{.label = "Reverb", .path = {extra, reverb}}};
// Used on both pages with an empty panel prefix, so the paths must stay full; an edit here shows
// on the TX81Z and the DX11 alike.
constexpr PanelItemRecord portaRow[] = {
    {.label = "Porta Time", .path = {voice, porta, sp::time}},
    {.kind = Kind::checkbox, .label = "Fingered", .path = {voice, porta, mode}},
};
// The three LFO rows are relative to [voice], like feedbackMono. Moved to a panel without that
// prefix they would point at nothing the voice holds.
constexpr PanelItemRecord lfoRow1[] = {{.kind = Kind::switsch, .label = "LFO Wave", .path = {lfo, wave}}, {.label = "Speed", .path = {lfo, speed}}};
constexpr PanelItemRecord lfoRow2[] = {
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {lfo, sp::sync}},
    {.label = "Pitch Depth", .path = {pitch, mod, depth}},
    {.label = "Pitch Sens", .path = {pitch, mod, sens}},
};
constexpr PanelItemRecord lfoRow3[] = {
    {.label = "Delay", .path = {lfo, delay}},
    {.label = "Amp Depth", .path = {amp, mod, depth}},
    {.label = "Amp Sens", .path = {amp, mod, sens}},
};
// The spacers take the third and fourth places, giving this row four items like the foot and
// breath rows that share its panel.
constexpr PanelItemRecord modWheelRow[] = {
    {.label = "Mod\u2192Amp", .path = {voice, modWheel, amp}},
    {.label = "Pitch", .path = {voice, modWheel, pitch}},
    {.kind = Kind::spacer, .width = 2},
    {.kind = Kind::spacer, .width = 2},
};
// The amplitude and pitch amounts lie under [extra] but the volume under [voice], so no single
// prefix would serve this row.
constexpr PanelItemRecord footRow[] = {
    {.label = "Foot\u2192Amp", .path = {extra, foot, amp}},
    {.label = "Pitch", .path = {extra, foot, pitch}},
    {.label = "Volume", .path = {voice, foot, volume}},
    {.kind = Kind::spacer, .width = 2},
};
constexpr PanelItemRecord breathRow[] = {
    {.label = "Breath\u2192Amp", .path = {voice, breath, amp}},
    {.label = "Pitch", .path = {voice, breath, pitch}},
    {.label = "P Bias", .path = {voice, breath, pitch, bias}},
    {.label = "EG Bias", .path = {voice, breath, env, bias}},
};

// ---- DX11 voice panels (full paths) ----

constexpr PanelItemRecord dx11AlgoRow[] = {
    {.label = "Algorithm", .path = {voice, algo}},
    {.label = "Feedback", .path = {voice, feedback}},
    {.kind = Kind::checkbox, .label = "Mono", .path = {voice, poly}},
    {.label = "Transpose", .path = {voice, transpose}},
    {.label = "P Bend", .path = {voice, bend}},
    {.label = "Reverb", .path = {extra, reverb}},
};
// The same two controls as modWheelRow without its spacers, since on the DX11 page they have a
// panel to themselves.
constexpr PanelItemRecord dx11ModRow[] = {{.label = "Mod\u2192Amp", .path = {voice, modWheel, amp}}, {.label = "Pitch", .path = {voice, modWheel, pitch}}};
constexpr PanelItemRecord dx11LfoRow1[] = {
    {.kind = Kind::switsch, .label = "LFO Wave", .path = {voice, lfo, wave}},
    {.label = "Speed", .path = {voice, lfo, speed}},
};
constexpr PanelItemRecord dx11LfoRow2[] = {
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {voice, lfo, sp::sync}},
    {.label = "Pitch Depth", .path = {voice, pitch, mod, depth}},
    {.label = "Pitch Sens", .path = {voice, pitch, mod, sens}},
};
constexpr PanelItemRecord dx11LfoRow3[] = {
    {.label = "Delay", .path = {voice, lfo, delay}},
    {.label = "Amp Depth", .path = {voice, amp, mod, depth}},
    {.label = "Amp Sens", .path = {voice, amp, mod, sens}},
};
// The repeated word is intended: compared with {voice, breath, amp}, the first aftertouch stands
// in the place of voice and the second in the place of breath.
constexpr PanelItemRecord dx11AfterRow[] = {
    {.label = "AfterT\u2192Amp", .path = {aftertouch, aftertouch, amp}},
    {.label = "Pitch", .path = {aftertouch, aftertouch, pitch}},
    {.label = "P Bias", .path = {aftertouch, aftertouch, pitch, bias}},
    {.label = "EG Bias", .path = {aftertouch, aftertouch, env, bias}},
};

// The five parameters of opEnvRow, relative to the operator. opController prefixes them and hands
// them to the envelope's edit menu, so a stage added to the row belongs here too.
const std::vector<SynthPath>& envelopePaths() {
  static const std::vector<SynthPath> paths{{attack}, {decay, i(0)}, {decay, i(1)}, {decay, level}, {release}};
  return paths;
}

// Exactly 1 means fixed frequency. A missing value, or any other number, counts as ratio mode.
bool isFixed(const std::optional<int>& modeValue) { return modeValue.value_or(0) == 1; }

}  // namespace

namespace TX81Z::Voice::Controller {

// The parameters of the operator panel's rows except On, relative to the operator.
// MiniOp::controller passes them on under the name "TX81ZOp".
const std::vector<SynthPath>& miniOpPaths() {
  static const std::vector<SynthPath> paths{{attack},     {decay, i(0)},        {decay, i(1)},  {release},   {decay, level},
                                            {level, scale}, {rate, scale},       {env, bias, sens}, {amp, mod}, {velo},
                                            {level},      {coarse},             {detune},       {extra, wave}, {extra, osc, mode},
                                            {extra, fixed, range}, {extra, fine}, {extra, shift}};
  return paths;
}

std::string ratioText(int coarseValue, int fineValue) {
  // Files and replies may hold any byte here: past the table there is no ratio to show.
  const auto& table = Op4::fineFreqRatios();
  // Checked before the table is indexed, because a negative number cast to std::size_t would
  // become a huge one.
  if (coarseValue < 0 || fineValue < 0) return "?";
  // The table is flat, with sixteen fine steps to each coarse value: coarse 4 and fine 3 read
  // entry 4 * 16 + 3 = 67.
  const long index = static_cast<long>(coarseValue) * 16 + fineValue;
  if (index >= static_cast<long>(table.size())) return "?";
  return formatNumber("%.2f", static_cast<double>(table[static_cast<std::size_t>(index)]));
}

// The frequency in hertz is a base from coarse and fine, doubled once for each step of range. The
// caller adds the unit.
std::string fixedText(int coarseValue, int fineValue, int rangeValue) {
  // The two low bits of coarse are dropped, so four neighbouring values give the same base; below
  // 4 the coarse part is zero and 8 is added instead, which keeps the base from being 0 at fine 0.
  // Coarse 9, fine 5 and range 3 give 16 * 2 + 5 = 37, then 37 * 8 = 296. Coarse 0 and fine 0 at
  // range 0 give 8.
  const long base = 16L * ((coarseValue >> 2) & 15) + fineValue + (coarseValue < 4 ? 8 : 0);
  // A range past the instrument's 0-7 would shift beyond the integer; as a power of two it
  // only grows.
  const float hertz = static_cast<float>(std::ldexp(static_cast<double>(base), rangeValue));
  return formatNumber("%.4g", static_cast<double>(hertz));
}

// Builds the full panel of operator n. The row tables are relative to an operator, so Op4::opItems
// and Op4::opPath add the operator's part of the path, and the effects below must use those same
// full paths to reach the controls.
PatchController opController(int n) {
  const Rows rows{items(opRow1), items(opRow2), std::vector<Item>{Op4::envItem(n)} + items(opLevelVelo), items(opEnvRow), items(opScaleRow)};
  const SynthPath modePath = Op4::opPath(n, {extra, osc, mode});
  const SynthPath rangePath = Op4::opPath(n, {extra, fixed, range});
  const SynthPath coarsePath = Op4::opPath(n, {coarse});
  const SynthPath finePath = Op4::opPath(n, {extra, fine});
  // Runs on the four values that decide the pitch, since a change to any of them can alter a text
  // on the mode switch. The paths are captured by value because the function outlives this call.
  auto frequency = Effect::patchChange(
      std::vector<SynthPath>{modePath, rangePath, coarsePath, finePath},
      Effect::TreeFn([modePath, rangePath, coarsePath, finePath](const SynthPathInts& values) -> AttrChanges {
        const auto r = values[rangePath];
        const auto c = values[coarsePath];
        const auto f = values[finePath];
        // Without range, coarse and fine no text can be formed, so the controls are left as they
        // are. A missing mode does not stop here: isFixed reads it as ratio.
        if (!r || !c || !f) return {};
        const bool fixed = isFixed(values[modePath]);
        // The mode switch displays the frequency itself: its two options are rewritten as the
        // ratio text and the hertz text. Their order has to match the stored values, 0 for ratio
        // and 1 for fixed, as isFixed reads them. With mode 1, coarse 9, fine 5 and range 3, the
        // label is "Freq (Hz)", the second option reads 296 and Range is not dimmed.
        return {AttrChange::setCtrlLabel(modePath, fixed ? "Freq (Hz)" : "Ratio"),
                AttrChange::configCtrl(modePath, ConfigParam::span(ParmSpan::opts({ratioText(*c, *f), fixedText(*c, *f, *r)}))),
                AttrChange::dimItem(!fixed, rangePath)};
      }));
  Effects effects{
      Effect::dimsOn(Op4::opPath(n, {on})),
      std::move(frequency),
      Effect::editMenu(SynthPath{env}, Op4::opPaths(n, envelopePaths()), "TX81ZEnvelope", std::nullopt, nullptr),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, Op4::opItems(n, rows))}, std::move(effects));
}

namespace MiniOp {

// Builds the small box of operator n. The shared Op4 box does the rest; what is particular to this
// model is the frequency label made here and the parameter list.
PatchController controller(int n) {
  // The function below reads these by position: 0 mode, 1 range, 2 coarse, 3 fine, 4 detune.
  // Reordering the list means renumbering the lookups.
  const std::vector<SynthPath> paths = Op4::opPaths(n, {{extra, osc, mode}, {extra, fixed, range}, {coarse}, {extra, fine}, {detune}});
  auto label = Effect::patchChange(paths, Effect::TreeFn([paths](const SynthPathInts& values) -> AttrChanges {
                                     const auto r = values[paths[1]];
                                     const auto c = values[paths[2]];
                                     const auto f = values[paths[3]];
                                     const auto d = values[paths[4]];
                                     // Detune is required even in fixed mode, where the text does
                                     // not use it.
                                     if (!r || !c || !f || !d) return {};
                                     // Fixed mode gives, for example, "296 Hz". Ratio mode gives
                                     // "x ", the ratio and the detune text. The parentheses of the
                                     // choice matter little, but the detune belongs to the ratio
                                     // branch alone.
                                     const std::string text = isFixed(values[paths[0]]) ? fixedText(*c, *f, *r) + " Hz"
                                                                                         : "x " + ratioText(*c, *f) + Op4::detuneText(*d);
                                     // The label is addressed by the bare [osc, mode], without the
                                     // operator, unlike the full paths that opController uses for
                                     // its changes.
                                     return {AttrChange::setCtrlLabel({osc, mode}, text)};
                                   }));
  return Op4::MiniOp::controller(n, std::move(label), "TX81ZOp", miniOpPaths());
}

}  // namespace MiniOp

// Assembles the TX81Z page. Each panel's prefix must suit its rows: "algoKnob" and "lfo" add
// [voice] to relative paths, while "transpose" and "mods" mix [voice] and [extra] and so use full
// paths with no prefix.
PatchController controller() {
  std::vector<Builder> builders{Builder::child(Op4::algoCtrlr(MiniOp::controller), "algo", 2, true)};
  // The function itself is passed, and Op4 calls it to build the operator panels. The layout below
  // refers to the first of them as "op0".
  for (auto& b : Op4::operatorChildren(opController)) builders.push_back(std::move(b));
  builders.push_back(Builder::panel("algoKnob", {voice}, 1, false, {items(algoRow), items(feedbackMono)}));
  builders.push_back(Builder::panel("transpose", {}, 2, false, {items(transposeBend), items(reverbRow), items(portaRow)}));
  builders.push_back(Builder::panel("lfo", {voice}, 2, false, {items(lfoRow1), items(lfoRow2), items(lfoRow3)}));
  builders.push_back(Builder::panel("mods", {}, 2, false, {items(modWheelRow), items(footRow), items(breathRow)}));
  // The constraints find panels by the names given to the builders above, so renaming a panel
  // means changing it here as well.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
      {Constraint::row({{"algo", 5}, {"algoKnob", 2}, {"transpose", 2}, {"lfo", 3}, {"mods", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       Op4::operatorRow(), Constraint::col({{"algo", 3}, {"op0", 5}}, {Opt::alignAllLeading})});
}

}  // namespace TX81Z::Voice::Controller

namespace DX11 {

// The using directive stays inside the function, so the TX81Z controller names do not spread
// through the DX11 namespace. The algorithm view, operator panels and mini boxes are the TX81Z's
// own, and a change to them changes this page too.
PatchController voiceController() {
  using namespace TX81Z::Voice::Controller;
  std::vector<Builder> builders{Builder::child(Op4::algoCtrlr(MiniOp::controller), "algo", 2, true)};
  for (auto& b : Op4::operatorChildren(opController)) builders.push_back(std::move(b));
  // The pitch envelope panel comes from the DX21 and is pointed at this voice's parameters by the
  // path passed in.
  builders.push_back(Builder::child(DX21::pitchEnvController({voice, pitch, env}), "pitch", 2, false));
  // From here on the panels have an empty prefix, since the dx11 rows and the shared portaRow,
  // footRow and breathRow all carry full paths.
  builders.push_back(Builder::panel("algoKnob", {}, 2, false, {items(dx11AlgoRow)}));
  builders.push_back(Builder::panel("porta", {}, 2, false, {items(portaRow)}));
  builders.push_back(Builder::panel("lfo", {}, 2, false, {items(dx11LfoRow1), items(dx11LfoRow2), items(dx11LfoRow3)}));
  builders.push_back(Builder::panel("mod", {}, 2, false, {items(dx11ModRow)}));
  // Foot, breath and aftertouch are separate panels here, where the TX81Z page stacks its
  // controller rows in one; the layout below has to put them in a column itself.
  builders.push_back(Builder::panel("foot", {}, 2, false, {items(footRow)}));
  builders.push_back(Builder::panel("breath", {}, 2, false, {items(breathRow)}));
  builders.push_back(Builder::panel("after", {}, 2, false, {items(dx11AfterRow)}));
  // The upper row ends with "porta" and the lower with "foot", so equal trailing edges close the
  // right side; "breath" and "after" follow "foot" through their column. The last constraint
  // brings "algo", "lfo", "pitch" and "after" to one bottom edge.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
                                {
                                    Constraint::row({{"algo", 6}, {"algoKnob", 6}, {"mod", 2}, {"porta", 2}}, {Opt::alignAllTop}),
                                    Op4::operatorRow(),
                                    Constraint::col({{"algo", 4}, {"op0", 5}}, {Opt::alignAllLeading}),
                                    Constraint::rowPart({{"lfo", 3}, {"pitch", 3}, {"foot", 4}}, {Opt::alignAllTop}),
                                    Constraint::colPart({{"foot", 1}, {"breath", 1}, {"after", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
                                    Constraint::colPart({{"algoKnob", 1}, {"lfo", 3}}, {Opt::alignAllLeading}),
                                    Constraint::eq({"porta", "foot"}, Attr::trailing),
                                    Constraint::eq({"algoKnob", "mod", "porta"}, Attr::bottom),
                                    Constraint::eq({"algo", "lfo", "pitch", "after"}, Attr::bottom),
                                });
}

}  // namespace DX11

}  // namespace Omberly
