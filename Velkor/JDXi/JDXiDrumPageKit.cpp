// The JD-Xi drum kit page: an octave page and a grid cell pick one of the kit's 37 partials (one
// a key, MIDI note 36 up), a click sounds it, and the partial's frame below edits it.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiDrumPages.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {

namespace drumKitPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Opt = Constraint::FormatOption;

constexpr int drumKeysPerPage = 12;
constexpr int drumKitLastPartial = 36;
constexpr int drumKitFirstNote = 36;
constexpr int drumKeyPageCount = 4;

constexpr std::array<std::string_view, 26> jdxiDrumKeyNames{
    "BD1",  "Rim",  "BD2",  "Clap", "BD3",  "SD1",  "CHH",  "SD2",  "PHH",  "SD3",  "OHH", "SD4",  "Tom1",
    "Prc1", "Tom2", "Prc2", "Tom3", "Prc3", "Cym1", "Prc4", "Cym2", "Prc5", "Cym3", "Hit", "Oth1", "Oth2",
};

const SynthPath& drumKeyGrid() {
  static const SynthPath path{note, ctrl};
  return path;
}

/// Every partial parameter, partial-relative, in the map's order: what a partial copy carries.
std::vector<SynthPath> drumPartialCopyPaths() {
  std::vector<SynthPath> out;
  for (const Parm& p : jdxiDrumPartialParms()) out.push_back(p.path);
  return out;
}

/// The strip under a partial's pages: page switch, layer and key switches, the "Partial" menu.
PatchController drumPartialFrame() {
  std::vector<Item> single;
  for (int w = 0; w < 4; ++w) single.push_back(Item::checkbox("WMT " + std::to_string(w + 1), SynthPath{wave, i(w), on}));
  single.push_back(Item::checkbox("Single", SynthPath{assign, type}));
  single.push_back(Item::switsch("WMT Velo", SynthPath{wave, velo}));
  single.push_back(Item::checkbox("Rx Expr", SynthPath{rcv, expression}));
  single.push_back(Item::checkbox("Rx Hold-1", SynthPath{rcv, hold}));
  single.push_back(Item::checkbox("1-shot", SynthPath{oneShot}));

  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Main", "WMT"}, std::nullopt, 2),
      Builder::panel("single", {}, 2, false, {std::move(single)}),
      Builder::button("Partial", 2),
  };
  // The name is no parameter: a pasted partial keeps the name of the key it lands on.
  PatchControllerEffects effects{Effect::editMenu(SynthPath{button}, [paths = drumPartialCopyPaths()](int) { return paths; },
                                                  "JDXiDrumPartial", nullptr, nullptr, nullptr,
                                                  {PatchControllerMenuItem::filePopover("Load/Save...", SynthPath{rhythm, partial})})};
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                {Constraint::grid({{{{"page", 1}}, 6}, {{{"switch", 3}, {"single", 10.5}, {"button", 2.5}}, 1}})},
                                PatchControllerPageSetup::controllers({jdxiDrumPartialMainController(), jdxiDrumWMTPageController()}));
}

}  // namespace drumKitPageParts

using namespace drumKitPageParts;

std::string jdxiDrumKeyLabel(int n) {
  if (n > drumKitLastPartial) return "--";
  std::string label = ParmSpan::noteName(n + drumKitFirstNote);
  if (n >= 0 && n < static_cast<int>(jdxiDrumKeyNames.size())) label += " " + std::string(jdxiDrumKeyNames[static_cast<std::size_t>(n)]);
  return label;
}

PatchControllerAttrChanges jdxiDrumKeyPageChanges(const PatchControllerState& state, const PatchControllerControls& controls) {
  const int base = drumKeysPerPage * state.index;
  const auto current = controls.find(drumKeyGrid());
  const int cell = current == controls.end() ? 0 : current->second;
  std::vector<std::string> labels;
  for (int c = 0; c < drumKeysPerPage; ++c) labels.push_back(jdxiDrumKeyLabel(base + c));
  PatchControllerAttrChanges out{AttrChange::configCtrl(drumKeyGrid(), PatchControllerConfigParam::span(ParmSpan::opts(labels)))};
  // The kit ends at partial 36: a cell past it shows the last partial, and the grid moves to
  // the cell that holds it.
  const int n = base + cell;
  if (n > drumKitLastPartial) {
    out.push_back(AttrChange::setIndex("tone", drumKitLastPartial));
    out.push_back(AttrChange::setValue(drumKeyGrid(), std::clamp(drumKitLastPartial - base, 0, drumKeysPerPage - 1)));
  } else {
    out.push_back(AttrChange::setIndex("tone", std::max(n, 0)));
  }
  return out;
}

PatchControllerAttrChanges jdxiDrumKeySelectChanges(int cell, const SynthPathInts&, int page) {
  const int n = cell + drumKeysPerPage * page;
  const AttrChange sound = AttrChange::midiNote(0, n + drumKitFirstNote, 100, 500);
  // A "--" cell names no partial: it sounds its note and leaves the shown partial as it was.
  if (n > drumKitLastPartial) return {sound};
  return {AttrChange::setIndex("tone", n), sound};
}

const PatchController& jdxiDrumPartialController() {
  static const PatchController page = PatchController::patch(PatchControllerPrefix::index(SynthPath{partial}), std::nullopt, std::nullopt,
                                                             {Builder::child(drumPartialFrame(), "t")}, {},
                                                             {Constraint::simpleGrid({{{"t", 1}}})});
  return page;
}

const PatchController& jdxiDrumKeyController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        // Bound to no parameter: its value is the key's cell on the octave page shown.
        Builder::panel("grid", {}, 1, true, {{Item::grid("", std::nullopt, drumKeysPerPage, drumKeyGrid(), 12.0)}}),
        Builder::child(jdxiDrumPartialController(), "tone"),
    };
    PatchControllerEffects effects{
        Effect::indexChange(Effect::ChangeFn(&jdxiDrumKeyPageChanges)),
        Effect::controlCommand(drumKeyGrid(), {}, &jdxiDrumKeySelectChanges),
    };
    PatchController::Layout layout{
        Constraint::row({{"grid", 13.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"tone", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"grid", 1}, {"tone", 7}}, {Opt::alignAllLeading}),
    };
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
  }();
  return page;
}

const PatchController& jdxiDrumKitController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        Builder::switcher(std::nullopt, {"2", "3", "4", "5"}, std::nullopt, 1),
        Builder::panel("level", {}, 1, false, {{Item::knob("Level", SynthPath{common, level})}}),
    };
    PatchController::Layout layout{
        Constraint::row({{"switch", 12}, {"level", 4.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
    };
    std::vector<SynthPath> keys;
    for (int p = 0; p < drumKeyPageCount; ++p) keys.push_back(SynthPath{tone, i(p)});
    SynthPathMap<PatchController> pages;
    pages.emplace(SynthPath{tone}, jdxiDrumKeyController());
    return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                  PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
  }();
  return page;
}

}  // namespace Velkor::JDXi
