// The JD-990 voice editor: the tone page (one tone's sections, its copy menu) and the voice
// page that switches between the common page, the four tones and the five four-tone palettes.

#include <string>
#include <vector>

#include "Velkor/JD800/JD800Pages.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Velkor::JD990 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using Opt = Constraint::FormatOption;

constexpr Opt top = Opt::alignAllTop;
constexpr Opt bottom = Opt::alignAllBottom;
constexpr Opt leading = Opt::alignAllLeading;

// Builds the page once for whichever tone is shown. The names in the layout must match the ids
// given to the builders; the two children called "lfo" appear there as "lfo0" and "lfo1", and the
// "ctrl" pair likewise.
PatchController makeTonePage() {
  PatchControllerBuilders builders{
      Builder::children(2, "lfo", 1, false, jd990LfoController()),
      Builder::children(2, "ctrl", 1, false, jd990CtrlController()),
      Builder::child(jd990WaveSourceController(), "src", 1),
      Builder::child(jd990PitchController(), "pitch", 1),
      Builder::child(jd990FilterController(), "filter", 2),
      Builder::child(jd990AmpController(), "amp", 1),
  };
  // The setting panels come from a function of their own and supply the ids from "fxm" to "level"
  // that the first row places. The button added last is the one the edit menu hangs on.
  builders = std::move(builders) << jd990ToneSettingPanels(1) << PatchControllerBuilders{Builder::button("Tone", 1)};
  // The paths and the initial values are parallel lists, value k belonging to path k. The initial
  // values are handed over as a finished list, the random ones as a function, so that they can be
  // drawn anew when asked for.
  PatchControllerEffects effects{
      Effect::editMenu(SynthPath{button}, jd990TonePastePaths(), "com.mrkwl.JD990VoiceTone", jd990ToneInitValues(), &jd990ToneRandomValues),
      // The whole page fades while the tone it shows is switched off.
      Effect::dimsOnFullPath(&JD800::toneOnPath),
  };
  // The column names the leading item of each row, and its weights share out the height: of 8
  // parts, the pitch row takes 4 and the controller row 2.
  PatchController::Layout layout{
      Constraint::row({{"src", 2.5}, {"fxm", 2}, {"sync", 1}, {"delay", 2.5}, {"bend", 1}, {"velo", 3}, {"pan", 2}, {"level", 1}, {"button", 1.5}},
                      {top, bottom}),
      Constraint::row({{"pitch", 5}, {"filter", 6}, {"amp", 5}}, {top, bottom}),
      Constraint::row({{"lfo0", 1}, {"lfo1", 1}}, {top, bottom}),
      Constraint::row({{"ctrl0", 1}, {"ctrl1", 1}}, {top, bottom}),
      Constraint::col({{"src", 1}, {"pitch", 4}, {"lfo0", 1}, {"ctrl0", 2}}, {leading}),
  };
  // The index prefix puts the page's paths under tone/n, which is why the controls inside it can
  // use paths such as pan without a tone number.
  return PatchController::patch(PatchControllerPrefix::index(SynthPath{tone}), std::nullopt, std::nullopt, std::move(builders),
                                std::move(effects), std::move(layout));
}

/// Copy n of a section edits tone/n, carries its tone's letter and fades with its tone.
PatchController palettesOf(const PatchController& page, const std::string& pasteType) {
  return PatchController::palettes(page, 4, SynthPath{tone}, "?", pasteType, {Effect::dimsOnFullPath(&JD800::toneOnPath, "vc")},
                                   &JD800::toneLetter);
}

PatchController makeVoicePage() {
  // The ten labels run parallel to the keys further down: "A" in place 1 goes with tone/0, and
  // "Pitch" in place 5 with pitch. Adding or moving a label means doing the same to the keys. The
  // four checkboxes sit outside the switched page, so they stay in reach whichever page is open.
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "A", "B", "C", "D", "Pitch", "Filter", "Amp", "LFO", "Ctrl"}, std::nullopt, 1),
      Builder::panel("on", {}, 1, false,
                     {{Item::checkbox("A", JD800::toneOnPath(0)), Item::checkbox("B", JD800::toneOnPath(1)),
                       Item::checkbox("C", JD800::toneOnPath(2)), Item::checkbox("D", JD800::toneOnPath(3))}}),
  };
  // No builder here is called "page": that name is the space where the chosen page goes.
  PatchController::Layout layout{
      Constraint::row({{"switch", 12}, {"on", 4}}, {top, bottom}),
      Constraint::row({{"page", 1}}, {top, bottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {leading}),
  };
  std::vector<SynthPath> keys{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter}, {amp}, {lfo}, {ctrl}};
  // There are ten keys but seven pages, because tone/0 to tone/3 share the single entry under
  // tone.
  SynthPathMap<PatchController> pages{
      {{common}, jd990VoiceCommonController()},
      {{tone}, jd990ToneController()},
      {{pitch}, palettesOf(jd990PitchPaletteController(), "Pitch")},
      {{filter}, palettesOf(jd990FilterPaletteController(), "Filter")},
      {{amp}, palettesOf(jd990AmpPaletteController(), "Amp")},
      {{lfo}, palettesOf(jd990LfoPaletteController(), "LFO")},
      {{ctrl}, palettesOf(jd990CtrlPaletteController(), "Ctrl")},
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace

// The ids returned here are names that the calling page's layout must place, so renaming one means
// changing that layout as well.
PatchControllerBuilders jd990ToneSettingPanels(std::optional<int> panelColor) {
  // The items are wrapped in one more pair of braces because a panel takes a list of rows; these
  // panels have one row.
  const auto panel = [panelColor](const std::string& id, std::vector<Item> items) { return Builder::panel(id, {}, panelColor, false, {std::move(items)}); };
  return {
      panel("fxm", {Item::knob("FXM Color", SynthPath{fxm, color}), Item::knob("Depth", SynthPath{fxm, depth})}),
      panel("sync", {Item::checkbox("Sync Slave", SynthPath{sp::sync, on})}),
      panel("delay", {Item::select("Tone Delay", SynthPath{tone, delay, mode}), Item::knob("Time", SynthPath{tone, delay, sp::time})}),
      panel("bend", {Item::checkbox("Bend", SynthPath{bend, on})}),
      // The curve's pictures are the parameter's own options.
      panel("velo", {Item::imgSelect("Velo Curve", SynthPath{velo, curve}, 200, 70), Item::checkbox("Hold Ctrl", SynthPath{hold, ctrl})}),
      panel("pan", {Item::knob("Pan", SynthPath{pan}), Item::knob("Key > Pan", SynthPath{pan, keyTrk})}),
      panel("level", {Item::knob("Level", SynthPath{level})}),
  };
}

// Keeps the order of the parameters, which the value lists built from these paths depend on.
std::vector<SynthPath> jd990ParmPaths(const Parms& parms) {
  std::vector<SynthPath> out;
  for (const Parm& p : parms) out.push_back(p.path);
  return out;
}

// A path with no value gives 0 instead of being skipped, so the result is as long as the paths and
// stays in step with them. With tone/0 as the last argument, the path pan is looked up as
// tone/0/pan.
std::vector<int> jd990ValuesAlong(const std::vector<SynthPath>& paths, const SynthPathInts& values, const SynthPath& under) {
  std::vector<int> out;
  for (const auto& path : paths) out.push_back(values[under + path].value_or(0));
  return out;
}

const std::vector<SynthPath>& jd990TonePastePaths() {
  static const std::vector<SynthPath> paths = jd990ParmPaths(jd990VoiceToneParms());
  return paths;
}

const std::vector<int>& jd990ToneInitValues() {
  // The values are those of tone 0 in the initial voice, so initialising tone C also gives it what
  // tone A starts with.
  static const std::vector<int> values =
      jd990ValuesAlong(jd990TonePastePaths(), jd990VoiceWerk()->truss()->allInitValues(), SynthPath{tone, i(0)});
  return values;
}

// Not kept in a static, unlike the initial values, so each call asks the tone werk for a new set.
// That werk's values carry no tone number, so no leading path is given.
std::vector<int> jd990ToneRandomValues() { return jd990ValuesAlong(jd990TonePastePaths(), jd990VoiceToneWerk()->truss()->randomize()); }

const PatchController& jd990ToneController() {
  static const PatchController page = makeTonePage();
  return page;
}

const PatchController& jd990VoiceController() {
  static const PatchController page = makeVoicePage();
  return page;
}

}  // namespace Velkor::JD990
