// The small box that stands for one FS1R operator in the algorithm graph: its number, its
// voiced and unvoiced amplitude envelopes, its frequency, a click that names the operator and
// a menu that copies, pastes, initialises and randomises the whole operator.

#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;

constexpr int centreDetune = 15;

std::string detuneText(int d) {
  if (d == centreDetune) return "";
  return d > centreDetune ? "+" + std::to_string(d - centreDetune) : std::to_string(d - centreDetune);
}

/// The values at [op, i(0)] + each operator path, 0 where the voice has none.
std::vector<int> firstOperatorValues(const SynthPathInts& voice) {
  std::vector<int> out;
  for (const auto& p : operatorPaths()) out.push_back(voice[SynthPath{op, i(0)} + p].value_or(0));
  return out;
}

}  // namespace

PatchControllerPanelItem miniOpEnvDisplay(SynthPathItem half) {
  const SynthPath prefix{half, amp, env};
  // Starts at the release level, holds, runs through the four segments and sustains at the
  // third point; the envelope's output level scales the whole.
  const std::vector<std::pair<SynthPath, SynthPath>> feeds{
      {{level}, {gain}},
      {{hold}, {sp::time, i(0)}},
      {{sp::time, i(0)}, {sp::time, i(1)}},
      {{level, i(0)}, {level, i(1)}},
      {{sp::time, i(1)}, {sp::time, i(2)}},
      {{level, i(1)}, {level, i(2)}},
      {{sp::time, i(2)}, {sp::time, i(3)}},
      {{level, i(2)}, {level, i(3)}},
      {{sp::time, i(3)}, {sp::time, i(4)}},
      {{level, i(3)}, {level, i(4)}},
      {{level, i(3)}, {level, i(0)}},
  };
  std::vector<DisplayMap> maps;
  for (const auto& [source, input] : feeds) maps.push_back(DisplayMap::unit(source, input, 99).srcPrefix(prefix));
  return Item::display(PatchControllerDisplay::timeLevelEnv(5, 3, false), std::nullopt, std::move(maps), prefix);
}

PatchControllerAttrChanges opFrequencyLabel(const SynthPathInts& values) {
  const auto m = values[{voiced, osc, mode}];
  const auto f = values[{voiced, spectral, form}];
  const auto c = values[{voiced, coarse}];
  const auto t = values[{voiced, fine}];
  const auto d = values[{voiced, detune}];
  if (!m || !f || !c || !t || !d) return {};
  // The formant form and above always sound at a fixed frequency.
  const bool ratioMode = *m == 0 && *f < 7;
  const std::string number = frequencyText(ratioMode, *c, *t);
  return {AttrChange::setCtrlLabel({osc, mode}, ratioMode ? "x " + number + detuneText(*d) : number + " Hz")};
}

const std::vector<SynthPath>& operatorPaths() {
  static const std::vector<SynthPath> paths = [] {
    const SynthPath first{op, i(0)};
    std::vector<SynthPath> out;
    for (const auto& parm : voiceParms()) {
      if (parm.path.starts(first)) out.push_back(parm.path.subpath(2));
    }
    return out;
  }();
  return paths;
}

const PatchController& miniOpController() {
  static const PatchController page = [] {
    const Builder box = Builder::items(std::nullopt, false,
                                       {{miniOpEnvDisplay(voiced), "env"},
                                        {miniOpEnvDisplay(unvoiced), "nenv"},
                                        {Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), "op"},
                                        {Item::label("x", ZVTextAlignment::trailing, 11, false, SynthPath{osc, mode}), "freq"}});
    std::vector<int> init = firstOperatorValues(voiceTruss()->allInitValues());
    PatchControllerEffects effects{
        Effect::patchChange(
            std::vector<SynthPath>{{voiced, osc, mode}, {voiced, spectral, form}, {voiced, coarse}, {voiced, fine}, {voiced, detune}},
            Effect::TreeFn(opFrequencyLabel)),
        Effect::setup({AttrChange::colorItem({voiced, amp, env}, 2, false), AttrChange::colorItem({unvoiced, amp, env}, 3, true),
                       AttrChange::colorItem({op}, 1, false), AttrChange::colorItem({osc, mode}, 1, false)}),
        // The page holding the graph learns which operator was chosen from the state.
        Effect::click(std::nullopt, [](const PatchControllerState& state, const PatchControllerControls& controls) -> AttrChanges {
          return {AttrChange::event({op}, state, controls)};
        }),
        Effect::editMenu(std::nullopt, operatorPaths(), "Op", std::move(init),
                         [] { return firstOperatorValues(voiceTruss()->randomize()); }),
    };
    const std::vector<Opt> topBottom{Opt::alignAllTop, Opt::alignAllBottom};
    return PatchController::index({op}, {op}, [](int index) { return std::to_string(index + 1); }, std::nullopt, std::nullopt, {box},
                                  std::move(effects),
                                  {Constraint::row({{"op", 1}, {"freq", 4}}, topBottom), Constraint::row({{"env", 1}}, topBottom),
                                   Constraint::colFixed({"op", "env"}, "op", 11, {Opt::alignAllLeading}, 2),
                                   Constraint::row({{"nenv", 1}}, topBottom),
                                   Constraint::colFixed({"op", "nenv"}, "op", 11, {Opt::alignAllLeading}, 2)});
  }();
  return page;
}

}  // namespace Omberly::FS1R
