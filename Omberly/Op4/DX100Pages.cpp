// The DX100 voice page, its operator panels and boxes, and the DX21 page that reuses them
// with a chorus switch and the pitch envelope.

#include <charconv>
#include <span>
#include <string>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"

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
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;
using Rows = std::vector<std::vector<Item>>;

// The tables below are constant data. Each call makes new items from one of them, so a table such
// as lfoRow1 or footVolume can serve both the DX100 and the DX21 page.
std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Joins hand-made items and table items into one row, the right operand's items last. std::vector
// has no + of its own, so the nested namespaces below find this one by ordinary scope lookup; an
// operator+ declared inside one of them would hide it.
std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- Operator panel (paths relative to the operator) ----

constexpr PanelItemRecord opDetuneAmpMod[] = {
    {.label = "Detune", .path = {detune}},
    {.kind = Kind::checkbox, .label = "Amp Mod", .path = {amp, mod}},
};
constexpr PanelItemRecord opLevelVelo[] = {{.label = "Level", .path = {level}}, {.label = "Velocity", .path = {velo}}};
// Sustain is stored as the level of the decay, {decay, level}. The second decay is not in this row
// but in opScaleRow.
constexpr PanelItemRecord opEnvRow[] = {
    {.label = "Attack", .path = {attack}},
    {.label = "Decay 1", .path = {decay, i(0)}},
    {.label = "Sustain", .path = {decay, level}},
    {.label = "Release", .path = {release}},
};
// Labels count from 1 and path indices from 0, so Decay 2 is {decay, 1}.
constexpr PanelItemRecord opScaleRow[] = {
    {.label = "L Scale", .path = {level, scale}},
    {.label = "EBS", .path = {env, bias, sens}},
    {.label = "Decay 2", .path = {decay, i(1)}},
    {.label = "R Scale", .path = {rate, scale}},
};

// ---- DX100 voice panels (paths relative to [voice]) ----

constexpr PanelItemRecord algoRow[] = {{.label = "Algorithm", .path = {algo}}};
constexpr PanelItemRecord feedbackMono[] = {{.label = "Feedback", .path = {feedback}}, {.kind = Kind::checkbox, .label = "Mono", .path = {poly}}};
constexpr PanelItemRecord transposeBend[] = {{.path = {transpose}}, {.label = "P Bend", .path = {bend}}};
constexpr PanelItemRecord portaRow[] = {{.path = {porta, sp::time}}, {.kind = Kind::checkbox, .label = "Fingered", .path = {porta, mode}}};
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
constexpr PanelItemRecord modsRow1[] = {{.label = "Mod\u2192Pitch", .path = {modWheel, pitch}}, {.label = "Amp", .path = {modWheel, amp}}};
constexpr PanelItemRecord footVolume[] = {{.label = "Foot\u2192Volume", .path = {foot, volume}}};
constexpr PanelItemRecord modsRow3[] = {
    {.label = "Breath\u2192Pitch", .path = {breath, pitch}},
    {.label = "Amp", .path = {breath, amp}},
    {.label = "P Bias", .path = {breath, pitch, bias}},
    {.label = "EG Bias", .path = {breath, env, bias}},
};

// ---- DX21 voice panels ----

constexpr PanelItemRecord dx21Feedback[] = {{.path = {feedback}}};
constexpr PanelItemRecord dx21Mono[] = {{.kind = Kind::checkbox, .label = "Mono", .path = {poly}}};
// The DX21 tables hold one or two items where the DX100 pairs or triples them. The page stacks
// them in four rows, which lets algoKnob and transpose go from a width of 2 to 1 and mods from 4
// to 2, leaving room for the pitch envelope.
constexpr PanelItemRecord dx21Chorus[] = {{.kind = Kind::checkbox, .label = "Chorus", .path = {chorus}}};
constexpr PanelItemRecord dx21Transpose[] = {{.label = "Transpose", .path = {transpose}}};
constexpr PanelItemRecord dx21Bend[] = {{.label = "P Bend", .path = {bend}}};
constexpr PanelItemRecord dx21PortaTime[] = {{.path = {porta, sp::time}}};
constexpr PanelItemRecord dx21Fingered[] = {{.kind = Kind::checkbox, .label = "Fingered", .path = {porta, mode}}};
constexpr PanelItemRecord dx21Mods1[] = {{.label = "Mod\u2192Pitch", .path = {modWheel, pitch}}, {.label = "Mod\u2192Amp", .path = {modWheel, amp}}};
constexpr PanelItemRecord dx21Mods3[] = {{.label = "Breath\u2192Pitch", .path = {breath, pitch}}, {.label = "Breath\u2192Amp", .path = {breath, amp}}};
constexpr PanelItemRecord dx21Mods4[] = {
    {.label = "Breath\u2192P Bias", .path = {breath, pitch, bias}},
    {.label = "Breath\u2192EG Bias", .path = {breath, env, bias}},
};

// Relative to the prefix given to pitchEnvController, not to [voice]: with {voice, pitch, env}, R1
// is {voice, pitch, env, rate, 0}.
constexpr PanelItemRecord pitchRates[] = {
    {.label = "R1", .path = {rate, i(0)}},
    {.label = "R2", .path = {rate, i(1)}},
    {.label = "R3", .path = {rate, i(2)}},
};
constexpr PanelItemRecord pitchLevels[] = {
    {.label = "L1", .path = {level, i(0)}},
    {.label = "L2", .path = {level, i(1)}},
    {.label = "L3", .path = {level, i(2)}},
};

// The five values that make up one operator envelope, relative to the operator. They are the ones
// in opEnvRow plus Decay 2, and opController gives them to the envelope's edit menu.
const std::vector<SynthPath>& envelopePaths() {
  static const std::vector<SynthPath> paths{{attack}, {decay, i(0)}, {decay, i(1)}, {decay, level}, {release}};
  return paths;
}

// One text for each entry of Op4::freqRatios(), in table order. freqLabel uses the same table and
// the same ratioText, so the Coarse knob and the small operator's label write a ratio alike.
PatchControllerConfigParam coarseRatios() {
  std::vector<std::string> texts;
  for (float ratio : Op4::freqRatios()) texts.push_back(DX100::Voice::Controller::ratioText(ratio));
  return ConfigParam::span(ParmSpan::opts(texts));
}

}  // namespace

namespace DX100::Voice::Controller {

// The thirteen operator values handed to Op4::MiniOp::controller, relative to the operator. The
// operator's on switch is not among them.
const std::vector<SynthPath>& miniOpPaths() {
  static const std::vector<SynthPath> paths{{attack},     {decay, i(0)}, {decay, i(1)}, {release},   {decay, level},
                                            {level, scale}, {rate, scale}, {env, bias, sens}, {amp, mod}, {velo},
                                            {level},      {coarse},      {detune}};
  return paths;
}

std::string ratioText(float ratio) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, ratio).ptr;
  // to_chars writes no terminating zero, so the string must end at the pointer it returned. The
  // test that follows leaves alone a text with a point or an exponent, and the n keeps ".0" off
  // inf and nan.
  std::string out(buffer, end);
  // A whole ratio reads as one, not as a count.
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
  return out;
}

std::string freqLabel(int coarseValue, int detuneValue) {
  const auto& ratios = Op4::freqRatios();
  // Both bounds are tested before the cast, since -1 cast to size_t would be a huge index. A
  // coarse value outside the table reads as "0.0" followed by the detune text.
  const float ratio = coarseValue >= 0 && coarseValue < static_cast<int>(ratios.size()) ? ratios[static_cast<std::size_t>(coarseValue)] : 0.0f;
  return ratioText(ratio) + Op4::detuneText(detuneValue);
}

// The full panel of operator n: four rows written relative to the operator and passed through
// Op4::opItems with n. The effects are not passed through it, so they name their parameters with
// Op4::opPath.
PatchController opController(int n) {
  const Rows rows{
      std::vector<Item>{Item::checkbox("On", SynthPath{on}), Item::knob("Coarse", std::nullopt, Op4::opPath(n, {coarse}))} +
          items(opDetuneAmpMod),
      std::vector<Item>{Op4::envItem(n)} + items(opLevelVelo),
      items(opEnvRow),
      items(opScaleRow),
  };
  // This is the same path the Coarse knob was given above, and the two must stay equal for the
  // ratio texts to reach that knob. The call returns the list that the next two effects are added
  // to.
  Effects effects = Effects::ctrlBlocks(Op4::opPath(n, {coarse}), nullptr, nullptr, coarseRatios());
  effects.push_back(Effect::dimsOn(Op4::opPath(n, {on})));
  effects.push_back(Effect::editMenu(SynthPath{env}, Op4::opPaths(n, envelopePaths()), "TX81ZEnvelope", std::nullopt, nullptr));
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, Op4::opItems(n, rows))}, std::move(effects));
}

// The small operator shown within the algorithm panel. Its label depends on two values, coarse and
// detune, so one effect watches both paths and rebuilds the whole text. The lambda holds copies of
// the paths because it outlives this call.
PatchController miniOpController(int n) {
  const SynthPath coarsePath = Op4::opPath(n, {coarse});
  const SynthPath detunePath = Op4::opPath(n, {detune});
  auto label = Effect::patchChange(std::vector<SynthPath>{coarsePath, detunePath},
                                   Effect::TreeFn([coarsePath, detunePath](const SynthPathInts& values) -> AttrChanges {
                                     const auto c = values[coarsePath];
                                     const auto d = values[detunePath];
                                     // With either value absent no change is returned, so the
                                     // label is left as it was rather than built from a made-up
                                     // zero.
                                     if (!c || !d) return {};
                                     return {AttrChange::setCtrlLabel({osc, mode}, freqLabel(*c, *d))};
                                   }));
  return Op4::MiniOp::controller(n, std::move(label), "DX100Op", miniOpPaths());
}

// The names given to the builders are the keys the constraints use, so a panel must be renamed in
// both places. op0 is not named here: it comes with Op4::operatorChildren.
PatchController controller() {
  std::vector<Builder> builders{Builder::child(Op4::algoCtrlr(miniOpController), "algo", 2, true)};
  for (auto& b : Op4::operatorChildren(opController)) builders.push_back(std::move(b));
  builders.push_back(Builder::panel("algoKnob", {voice}, 2, false, {items(algoRow), items(feedbackMono)}));
  builders.push_back(Builder::panel("transpose", {voice}, 2, false, {items(transposeBend), items(portaRow)}));
  builders.push_back(Builder::panel("lfo", {voice}, 2, false, {items(lfoRow1), items(lfoRow2), items(lfoRow3)}));
  builders.push_back(Builder::panel("mods", {voice}, 2, false, {items(modsRow1), items(footVolume), items(modsRow3)}));
  // The top row shares its width as 5, 2, 2, 3 and 4, sixteen parts in all. Top row and operators
  // share the height as 3 to 4.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
      {Constraint::row({{"algo", 5}, {"algoKnob", 2}, {"transpose", 2}, {"lfo", 3}, {"mods", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       Op4::operatorRow(), Constraint::col({{"algo", 3}, {"op0", 4}}, {Opt::alignAllLeading})});
}

}  // namespace DX100::Voice::Controller

namespace DX21 {

PatchController pitchEnvController(const SynthPath& prefix) {
  std::vector<DisplayMap> maps;
  for (int k = 0; k < 3; ++k) {
    // Rates run from 0 at 0 to 1 at 99.
    maps.push_back(DisplayMap::src({rate, i(k)}, std::nullopt, [](double v) { return v / 99; }));
    // Levels are centred on 50: 50 gives 0, 0 gives -1 and 99 gives 0.98. The display is therefore
    // fed values below zero as well as above.
    maps.push_back(DisplayMap::src({level, i(k)}, std::nullopt, [](double v) { return (v - 50) / 50; }));
  }
  // A sustain index past the points: the pitch envelope holds nowhere.
  const Item display = Item::display(PatchControllerDisplay::rateLevelEnv(3, 999, true), "Pitch", std::move(maps), SynthPath{env});
  return PatchController::patch(PatchControllerPrefix::fixed(prefix), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, {{display}, items(pitchRates), items(pitchLevels)})});
}

// Takes the operator panels and the LFO rows from the DX100 unchanged, so an edit to those alters
// both pages.
PatchController voiceController() {
  using namespace DX100::Voice::Controller;
  std::vector<Builder> builders{Builder::child(Op4::algoCtrlr(miniOpController), "algo", 2, true)};
  for (auto& b : Op4::operatorChildren(opController)) builders.push_back(std::move(b));
  // The pitch envelope brings its own full prefix, starting at voice, whereas the panels below get
  // {voice} from their builder.
  builders.push_back(Builder::child(pitchEnvController({voice, pitch, env}), "pitch", 2, false));
  builders.push_back(Builder::panel("algoKnob", {voice}, 2, false, {items(algoRow), items(dx21Feedback), items(dx21Mono), items(dx21Chorus)}));
  builders.push_back(
      Builder::panel("transpose", {voice}, 2, false, {items(dx21Transpose), items(dx21Bend), items(dx21PortaTime), items(dx21Fingered)}));
  builders.push_back(Builder::panel("lfo", {voice}, 2, false, {items(lfoRow1), items(lfoRow2), items(lfoRow3)}));
  builders.push_back(Builder::panel("mods", {voice}, 2, false, {items(dx21Mods1), items(footVolume), items(dx21Mods3), items(dx21Mods4)}));
  // Here algo and op0 share the height equally, 4 to 4, as the panels above the operators have up
  // to four rows against the DX100's three.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
                                {Constraint::row({{"algo", 5}, {"algoKnob", 1}, {"transpose", 1}, {"lfo", 3}, {"mods", 2}, {"pitch", 3}},
                                                 {Opt::alignAllTop, Opt::alignAllBottom}),
                                 Op4::operatorRow(), Constraint::col({{"algo", 4}, {"op0", 4}}, {Opt::alignAllLeading})});
}

}  // namespace DX21

}  // namespace Omberly
