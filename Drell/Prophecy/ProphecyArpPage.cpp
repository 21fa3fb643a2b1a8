// The Prophecy's arpeggiator page: a switcher over the ten patterns, each shown with its
// pattern-wide settings and its 24 steps on two pages of twelve.

#include <string>
#include <tuple>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

namespace Drell::Prophecy::Arp {

using namespace zv;
using namespace zv::sp;

namespace {

using ArpPC = PatchController;
using ArpItem = PatchControllerPanelItem;
using ArpBuilder = PatchControllerBuilder;
using ArpConstraint = PatchControllerConstraint;

}  // namespace

// `first` is the zero-based number of a page's first step, not a page index: 0 gives steps 1-12
// and any other value gives steps 13-24. Both pages are built together on the first call and kept,
// so the returned reference stays valid.
const PatchController& stepsController(int first) {
  static const std::vector<ArpPC> pages = [] {
    std::vector<ArpPC> out;
    // Labels count steps from 1 but paths count from 0: with s = 12 and j = 0 the knob reads
    // "Offset 13" and edits step 12.
    for (int s : {0, 12}) {
      std::vector<ArpBuilder> builders;
      std::vector<ArpConstraint::GridRow> rows;
      for (const auto& [word, id, label] : std::vector<std::tuple<SynthPathItem, std::string, std::string>>{
               {offset, "offset", "Offset "}, {tone, "tone", "Tone "}, {velo, "velo", "Velo "}, {gate, "gate", "Gate "}}) {
        std::vector<ArpItem> knobs;
        for (int j = 0; j < 12; ++j) knobs.push_back(ArpItem::knob(label + std::to_string(s + j + 1), SynthPath{step, i(s + j), word}));
        builders.push_back(ArpBuilder::panel(id, {}, 1, false, {std::move(knobs)}));
        // The grid row finds its panel by id, so both must use the same one. The order of the
        // tuples above is also the order of the rows.
        rows.push_back({{{id, 12}}, 1});
      }
      out.push_back(
          ArpPC::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, {ArpConstraint::grid(std::move(rows))}));
    }
    return out;
  }();
  return pages[first == 0 ? 0 : 1];
}

// The paths here carry no pattern number; they are relative to whichever pattern the enclosing
// `controller` has selected. The two step pages are listed in the order of the switcher's labels.
const PatchController& patternController() {
  static const ArpPC page = ArpPC::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {ArpBuilder::switcher("Steps", {"1-12", "13-24"}, std::nullopt, 1),
       ArpBuilder::panel("main", {}, 1, false,
                         {{ArpItem::select("Step Base", SynthPath{step, sp::time}), ArpItem::checkbox("Sort", SynthPath{sortOrder}),
                           ArpItem::knob("Scan Lo", SynthPath{key, lo}), ArpItem::knob("Scan Hi", SynthPath{key, hi}),
                           ArpItem::knob("Velo Param", SynthPath{velo}), ArpItem::knob("←Int", SynthPath{velo, ctrl, amt}),
                           ArpItem::knob("Gate", SynthPath{gate}), ArpItem::knob("←Int", SynthPath{gate, ctrl, amt}),
                           ArpItem::switsch("Type", SynthPath{type}), ArpItem::switsch("Oct Alt", SynthPath{octave, alt})}})},
      {}, {ArpConstraint::grid({{{{"switch", 4}, {"main", 10.5}}, 1}, {{{"page", 1}}, 6}})},
      PatchControllerPageSetup::controllers({stepsController(0), stepsController(12)}));
  return page;
}

// The index prefix puts the chosen pattern's number in front of the child's paths, so one child
// page serves all the patterns.
const PatchController& controller() {
  static const ArpPC page = ArpPC::patch(
      PatchControllerPrefix::index({}), std::nullopt, std::nullopt,
      {ArpBuilder::switcher(std::nullopt, patternNames(), 5, 1), ArpBuilder::child(patternController(), "arp")}, {},
      {ArpConstraint::grid({{{{"switch", 1}}, 1}, {{{"arp", 1}}, 8}})});
  return page;
}

}  // namespace Drell::Prophecy::Arp
