// The wave chooser and the three envelope displays that the family's tone, palette and rhythm
// note pages share.

#include <string>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using DisplayMap = PatchControllerDisplayMap;

// The boards, then the two internal groups under the select values they get: -1 and 0 sit
// below every board number.
ParmSpan waveGroupSpan() {
  // The map is a local copy, so the two entries added to it stay out of the board list itself.
  OptionMap options = SRJVBoard::boardNameOptions();
  options[-1] = "Int-A";
  options[0] = "Int-B";
  return ParmSpan::options(std::move(options));
}

// Makes an envelope display and its edit menu for one section. Both cover four times and the given
// number of levels, and both use the path {env}, which ties the menu to the display.
EnvItem envItem(SynthPathItem section, const char* label, int levels, bool bipolar) {
  std::vector<DisplayMap> maps;
  for (int n = 0; n < 4; ++n) maps.push_back(jv1080EnvUnitMap(section, sp::time, n));
  for (int n = 0; n < levels; ++n) {
    if (bipolar) {
      // Bipolar levels centre on 63: a stored 0 becomes -1, 63 becomes 0 and 126 becomes 1.
      maps.push_back(DisplayMap::src({section, env, level, i(n)}, SynthPath{level, i(n)}, [](double v) { return (v - 63) / 63; }));
    } else {
      maps.push_back(jv1080EnvUnitMap(section, level, n));
    }
  }
  // Times come first and then levels, so the menu works on eight values with four levels and on
  // seven with three.
  std::vector<SynthPath> paths;
  for (int n = 0; n < 4; ++n) paths.push_back({section, env, sp::time, i(n)});
  for (int n = 0; n < levels; ++n) paths.push_back({section, env, level, i(n)});
  return {Item::display(PatchControllerDisplay::timeLevelEnv(4, 2, bipolar), label, std::move(maps), SynthPath{env}),
          Effect::editMenu(SynthPath{env}, std::move(paths), "JV1080RateLevelEnvelope", std::nullopt, nullptr)};
}

}  // namespace

// Splits the one select value into the two stored parameters. Int-A, -1, gives group 0 and id 1;
// Int-B, 0, gives group 0 and id 2; board 5 gives group 2 and id 5. A control without a value is
// taken as 0.
std::optional<PatchChange> jvWaveGroupChange(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto found = controls.find({wave, group});
  const int g = found == controls.end() ? 0 : found->second;
  SynthPathInts values;
  values.set({wave, group}, g < 1 ? 0 : 2);
  values.set({wave, group, id}, g < 1 ? g + 2 : g);
  return PatchChange::paramsChange(std::move(values));
}

// Undoes that split: group 0 with id 1 shows -1, and group 2 with id 5 shows 5. The two functions
// must change together, or the select would jump to another group after an edit.
PatchControllerAttrChanges jvWaveGroupConfig(const SynthPathInts& values) {
  const auto storedGroup = values[{wave, group}];
  const auto storedId = values[{wave, group, id}];
  // The wave list depends on both values, so nothing changes until both are there.
  if (!storedGroup || !storedId) return {};
  return {
      AttrChange::configCtrl({wave, number}, ConfigParam::span(ParmSpan::options(jv1080WaveOptions(*storedGroup, *storedId)))),
      AttrChange::setValue({wave, group}, *storedGroup != 0 ? *storedId : *storedId - 2),
  };
}

const PatchController& jvWaveController() {
  static const PatchController page = [] {
    const Builder grid = Builder::grid(std::nullopt, std::nullopt, false,
                                       {{Item::select("Wave Group", std::nullopt, SynthPath{wave, group}),
                                         Item::select("Wave Number", std::nullopt, SynthPath{wave, number}),
                                         Item::knob("Wave Gain", SynthPath{wave, gain})}});
    // The group select matches no single parameter, so it gets its span at setup and a handler for
    // each direction. Group and id are watched together, since switching between boards can alter
    // the id alone. The wave number is one parameter and uses the basic pair.
    PatchControllerEffects effects{
        Effect::setup({AttrChange::configCtrl({wave, group}, ConfigParam::span(waveGroupSpan()))}),
        Effect::controlChange(SynthPath{wave, group}, Effect::PatchChangeFn(&jvWaveGroupChange)),
        Effect::patchChange(std::vector<SynthPath>{{wave, group}, {wave, group, id}}, Effect::TreeFn(&jvWaveGroupConfig)),
        Effect::basicControlChange({wave, number}),
        Effect::basicPatchChange({wave, number}),
    };
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {grid}, std::move(effects));
  }();
  return page;
}

// Scales a stored 0 to 127 to the display's 0 to 1 and drops the section and env from the path, so
// one display type serves each section.
DisplayMap jv1080EnvUnitMap(SynthPathItem section, SynthPathItem kind, int index) {
  return DisplayMap::unit({section, env, kind, i(index)}, SynthPath{kind, i(index)}, 127);
}

const EnvItem& jv1080PitchEnvItem() {
  static const EnvItem item = envItem(pitch, "Pitch", 4, true);
  return item;
}

const EnvItem& jv1080FilterEnvItem() {
  static const EnvItem item = envItem(filter, "Filter", 4, false);
  return item;
}

// Three levels here against four for pitch and filter, with the same four times.
const EnvItem& jv1080AmpEnvItem() {
  static const EnvItem item = envItem(amp, "Amp", 3, false);
  return item;
}

}  // namespace Velkor::JV1080
