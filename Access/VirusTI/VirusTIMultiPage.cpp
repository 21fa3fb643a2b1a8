// The Virus TI multi page: two overview pages of eight part strips and one page per part that
// hosts the whole voice editor with the single's name and a "Patch" menu; the clock beside the
// switcher. The Snow shows the same strip and part page.

#include <span>
#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiMpKind = PanelItemRecord::Kind;
using TiMpOpt = PatchControllerConstraint::FormatOption;
using TiMpConstraint = PatchControllerConstraint;

// Strips on one overview page, and also the stride from page to page: strip c of page p shows part
// 8 * p + c.
constexpr int tiMpStrips = 8;

// clang-format off
constexpr PanelItemRecord tiMpRow1[] = {{.kind = TiMpKind::checkbox, .label = "On", .path = {on}}, {.label = "Channel", .path = {channel}}};
// One row of the strip's grid, like its neighbours. The paths name no part, since multiPartStrip
// puts the part in front of them.
constexpr PanelItemRecord tiMpRow2[] = {{.label = "Key Lo", .path = {key, lo}}, {.label = "Key Hi", .path = {key, hi}}};
constexpr PanelItemRecord tiMpRow3[] = {{.label = "Transpose", .path = {transpose}}, {.label = "Detune", .path = {detune}}};
constexpr PanelItemRecord tiMpRow4[] = {{.label = "Volume", .path = {volume}}, {.label = "Pan", .path = {pan}}};
// A volume setting apart from the one in the row above: this path is {innit, volume}, that one
// plain {volume}.
constexpr PanelItemRecord tiMpRow5[] = {{.label = "Init Volume", .path = {innit, volume}},
                                        {.kind = TiMpKind::select, .label = "Output", .path = {out}}};
constexpr PanelItemRecord tiMpRow6[] = {{.kind = TiMpKind::checkbox, .label = "Volume RX", .path = {rcv, volume}},
                                        {.kind = TiMpKind::checkbox, .label = "Hold Pedal", .path = {hold}}};
constexpr PanelItemRecord tiMpRow7[] = {{.kind = TiMpKind::switsch, .label = "Priority", .path = {priority}},
                                        {.kind = TiMpKind::checkbox, .label = "Pgm Change", .path = {rcv, pgmChange}}};
// Spells out the common step, because the paged controller that shows it sets no prefix. The strip
// rows can leave theirs out.
constexpr PanelItemRecord tiMpClock[] = {{.label = "Clock", .path = {common, sp::clock}}};
// clang-format on

// Every voice parameter once, in the order of the voice list: what the "Patch" menu copies.
std::vector<SynthPath> tiMpVoicePaths() {
  // Keeps the order of the voice list, which the map of paths already seen is not used for.
  std::vector<SynthPath> out;
  SynthPathMap<bool> seen;
  for (const auto& parm : voiceParms()) {
    // emplace reports true only for a path not yet in the map, so the first occurrence wins: paths
    // a, b, a give a, b.
    if (seen.emplace(parm.path, true).second) out.push_back(parm.path);
  }
  return out;
}

}  // namespace

// Builds the strip on the first call and returns the same object from then on, so the reference
// stays valid for the program's life. Strips differ only by the index the parent gives them, which
// the part prefix turns into a path; the dimming follows that part's own on value.
const PatchController& multiPartStrip() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({part}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::gridRecords(
          std::vector<std::span<const PanelItemRecord>>{tiMpRow1, tiMpRow2, tiMpRow3, tiMpRow4, tiMpRow5, tiMpRow6, tiMpRow7})},
      {PatchControllerEffect::dimsOn(SynthPath{on})});
  return page;
}

// The voice editor without any part in its paths. The name item and the menu use the empty path
// and the voice's own paths, so the page that embeds this one decides which single they mean;
// multiPartPage supplies the part.
const PatchController& multiVoiceHost() {
  using B = PatchControllerBuilder;
  // The strings in the grid must match the ids of the items: "name" is the panel's, the others
  // belong to the switcher, the button and the page area. The top row shares its width 4 : 8 : 2
  // and has height 1 against 7 for the page.
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {B::switcher(std::nullopt, {"Main", "Mod", "FX", "Arp"}, std::nullopt, 1),
       B::panel("name", {}, 1, false, {{PatchControllerPanelItem::name("Name", SynthPath{})}}), B::button("Patch", 1)},
      {PatchControllerEffect::editMenu(SynthPath{button}, tiMpVoicePaths(), "VirusTIVoicePatch", std::nullopt, nullptr,
                                       {PatchControllerMenuItem::filePopover("Load/Save", SynthPath{patch})})},
      {TiMpConstraint::grid({{{{"name", 4}, {"switch", 8}, {"button", 2}}, 1}, {{{"page", 1}}, 7}})}, voicePages());
  return page;
}

// Wraps the voice host to add the part prefix and nothing else; the single child "voice" fills the
// whole grid.
const PatchController& multiPartPage() {
  static const PatchController page = PatchController::patch(PatchControllerPrefix::index({part}), std::nullopt, std::nullopt,
                                                             {PatchControllerBuilder::child(multiVoiceHost(), "voice")}, {},
                                                             {TiMpConstraint::simpleGrid({{{"voice", 1}}})});
  return page;
}

const PatchController& multiOverviewPage() {
  static const PatchController page = [] {
    std::vector<std::pair<std::string, double>> strips;
    // Yields "part0" to "part7", the ids the layout uses to find the children made below from the
    // stem "part".
    for (int c = 0; c < tiMpStrips; ++c) strips.emplace_back("part" + std::to_string(c), 1);
    // The function at the end turns page and strip into a part index: strip 2 of page 1 gives 8 *
    // 1 + 2 = 10, the part labelled 11.
    return PatchController::patch(PatchControllerPrefix::fixed({common}), std::nullopt, std::nullopt,
                                  {PatchControllerBuilder::children(tiMpStrips, "part", 1, false, multiPartStrip(),
                                                                    [](int page, int c) { return tiMpStrips * page + c; })},
                                  {}, {TiMpConstraint::simpleGrid({strips})});
  }();
  return page;
}

// Labels and page paths are two parallel lists, matched by position: entry 1 is "9–16" with
// {common, 1}, entry 2 is "1" with {part, 0}.
const PatchController& multiController() {
  static const PatchController page = [] {
    std::vector<std::string> items{"1\u20138", "9\u201316"};
    std::vector<SynthPath> pages{{common, i(0)}, {common, i(1)}};
    // Adds to both lists in the same pass; growing only one would make every later label open the
    // wrong page.
    for (int k = 0; k < multiParts; ++k) {
      items.push_back(std::to_string(k + 1));
      pages.push_back({part, i(k)});
    }
    // The map needs just two page objects: paths under common share the overview and paths under
    // part share the part page, the index in the path telling them apart.
    return PatchController::paged(std::nullopt, std::nullopt, std::nullopt,
                                  {PatchControllerBuilder::switcher(std::nullopt, items, std::nullopt, 2),
                                   PatchControllerBuilder::panel("tempo", {}, 2, false, {PanelItemRecord::items(tiMpClock)})},
                                  {},
                                  {TiMpConstraint::row({{"switch", 16}, {"tempo", 1}}, {TiMpOpt::alignAllTop, TiMpOpt::alignAllBottom}),
                                   TiMpConstraint::row({{"page", 1}}, {TiMpOpt::alignAllTop, TiMpOpt::alignAllBottom}),
                                   TiMpConstraint::col({{"switch", 1}, {"page", 8}}, {TiMpOpt::alignAllLeading})},
                                  PatchControllerPageSetup::map(pages, {{{common}, multiOverviewPage()}, {{part}, multiPartPage()}}));
  }();
  return page;
}

}  // namespace Access::VirusTI
