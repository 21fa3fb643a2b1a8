// The wave and send effects the XV tone pages share: one group menu that stands for two
// parameters, and one knob per send that follows the tone's output routing.

#include <string>
#include <vector>

#include "Velkor/XV/XVPages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using ConfigParam = PatchControllerConfigParam;

// Pairs effects that turn stored parameters into control values with effects that turn a control
// back into a patch change. Each pair has to stay an exact inverse, or a control would jump after
// being moved. The group menu packs two parameters into one number, and a send knob picks one of
// two parameters by the output routing. The paths are relative to a tone, whose controller appends
// these lists to its own effects.
const SynthPath groupPath{wave, group};
const SynthPath groupIdPath{wave, group, id};
const SynthPath waveL{wave, number, i(0)};
const SynthPath waveR{wave, number, i(1)};
const SynthPath outAssign{out, assign};

/// The waves of a group: the internal ones, or those of the board numbered `id`; none when
/// there is no such board (a stored id may name a board the model never had).
const OptionMap& groupWaves(int group, int id) {
  // Static because the function returns a reference, which a local map would leave dangling.
  static const OptionMap none;
  if (group == 0) return xvWaveOptions();
  if (group == 1) {
    const auto& boards = SRJVBoard::boards();
    const auto found = boards.find(id);
    return found == boards.end() ? none : found->second.waveOptions();
  }
  // Reached for every group other than 0 and 1, not for one particular number.
  const auto& boards = SRXBoard::boards();
  const auto found = boards.find(id);
  return found == boards.end() ? none : found->second.waveOptions();
}

PatchControllerAttrChanges waveMenus(const SynthPathInts& values) {
  const auto g = values[groupPath];
  const auto id = values[groupIdPath];
  // Both halves are needed to name a group; without them the menus stay as they are.
  if (!g || !id) return {};
  OptionMap numbered;
  // The number goes into the label alone. The key is unchanged, so it is still the wave number
  // that gets stored.
  for (const auto& [k, name] : groupWaves(*g, *id)) numbered.emplace(k, std::to_string(k) + ": " + name);
  const ParmSpan span = ParmSpan::options(std::move(numbered));
  // Group 1 with id 7 shows as 107. An id has to stay below 100 for chooseGroup to split it again,
  // and `groupOptions` has to use keys of the same form.
  return {AttrChange::setValue(groupPath, 100 * *g + *id), AttrChange::configCtrl(waveL, ConfigParam::span(span)),
          AttrChange::configCtrl(waveR, ConfigParam::span(span))};
}

std::optional<PatchChange> chooseGroup(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto found = controls.find(groupPath);
  const int v = found == controls.end() ? 0 : found->second;
  // 107 gives group 1 and id 7, written in one change so that waveMenus doesn't meet a new group
  // with an old id. The wave numbers are left alone and now select from the new group.
  return PatchChange::paramsChange(SynthPathInts{{groupPath, v / 100}, {groupIdPath, v % 100}});
}

}  // namespace

PatchControllerEffects xvWaveEffects(const OptionMap& groupOptions) {
  return {
      Effect::setup({AttrChange::configCtrl(groupPath, ConfigParam::span(ParmSpan::options(groupOptions)))}),
      Effect::patchChange(std::vector<SynthPath>{groupPath, groupIdPath}, Effect::TreeFn(&waveMenus)),
      Effect::controlChange(groupPath, Effect::PatchChangeFn(&chooseGroup)),
      Effect::basicPatchChange(waveL),
      Effect::basicPatchChange(waveR),
      Effect::basicControlChange(waveL),
      Effect::basicControlChange(waveR),
      Effect::dimsOn(waveL, waveL),
      Effect::dimsOn(waveR, waveR),
  };
}

PatchControllerEffects xvSendLevelEffects(SynthPathItem send) {
  const SynthPath direct{send};
  const SynthPath viaFX{send, fx};
  // A tone without an output routing (another model's block) leaves the knob alone both ways.
  return {
      Effect::setup({AttrChange::configCtrl(direct, ConfigParam::localPath(direct))}),
      Effect::patchChange(std::vector<SynthPath>{outAssign, direct, viaFX},
                          Effect::TreeFn([direct, viaFX](const SynthPathInts& values) -> PatchControllerAttrChanges {
                            const auto assigned = values[outAssign];
                            if (!assigned) return {};
                            // With routing 0, {chorus} at 100 and {chorus, fx} at 40, the knob
                            // shows 40; any other routing shows 100. All three paths are watched,
                            // so a routing change alone moves the knob.
                            return {AttrChange::setValue(direct, values[*assigned != 0 ? direct : viaFX].value_or(0))};
                          })),
      Effect::controlChange(direct, Effect::PatchChangeFn([direct, viaFX](const PatchControllerState& state,
                                                                          const PatchControllerControls& controls) -> std::optional<PatchChange> {
                              const auto assigned = state.prefixedValue(outAssign);
                              if (!assigned) return std::nullopt;
                              const auto found = controls.find(direct);
                              const int v = found == controls.end() ? 0 : found->second;
                              // Has to use the same test as the patch-change effect above, or a
                              // turn of the knob would write the parameter that isn't displayed.
                              return PatchChange::paramsChange(SynthPathInts{{*assigned != 0 ? direct : viaFX, v}});
                            })),
  };
}

// Takes no argument, so one list is built on first use and shared, unlike the wave effects, which
// depend on the model's groups.
const PatchControllerEffects& xvSendEffects() {
  static const PatchControllerEffects effects = xvSendLevelEffects(chorus) << xvSendLevelEffects(reverb);
  return effects;
}

}  // namespace Velkor::XV
