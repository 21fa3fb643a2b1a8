// The page of one user tuning table: the table menu, three tabs of four octaves (the last of
// three: octave 10 ends at key 127), each octave twelve keys of a note and a fine offset and a
// menu that copies, pastes or returns it to equal temperament.

#include <algorithm>
#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

namespace Sablo::P2K::Tuning::Controller {

using namespace zv;

namespace {

// Builds the tuning page as nested controllers that hand an index down: a tab gives a range, the
// range its octaves, the octave its keys. Each level multiplies its index by its child count and
// adds the child's position, so range 1, octave child 1, key child 0 is octave 5, key 60. The last
// range and the last octave have more children than there are keys, and index effects hide the
// surplus. Panel names made from a stem and a number tie the children, the layout rows and the
// hiding together, so all three need the same stem.
constexpr int tuningKeysPerOctave = 12;

// The events after which the table menu gets its options again; for others the page's change
// effect returns no changes.
bool tuningPageRenews(const PatchControllerState::Event& event) {
  using Event = PatchControllerState::Event;
  return event.is<Event::Initialize>() || event.is<Event::PrefixChange>() || event.is<Event::PatchReplace>();
}

/// Hides the panels `stem` c for the children whose index first + c reaches `end`.
PatchControllerAttrChanges tuningHidden(const std::string& stem, int count, int first, int end) {
  PatchControllerAttrChanges out;
  for (int c = 0; c < count; ++c) out.push_back(PatchControllerAttrChange::hidePanel(first + c >= end, stem + std::to_string(c)));
  return out;
}

std::vector<LayoutKeyWeight> tuningKeys(const std::string& stem, int count) {
  std::vector<LayoutKeyWeight> row;
  for (int c = 0; c < count; ++c) row.push_back({stem + std::to_string(c), 1});
  return row;
}

}  // namespace

// A half-open range cut at keyCount: octave 5 gives 60 to 72, octave 10 gives 120 to 128, eight
// keys. For octave 11, which exists only as a hidden panel, first is 132 and lies past end, so the
// loops below produce nothing.
std::pair<int, int> keyRange(int octave) {
  const int first = tuningKeysPerOctave * octave;
  return {first, std::min(first + tuningKeysPerOctave, keyCount)};
}

// The order, coarse then fine for each key, has to match octaveInit, which supplies one value for
// each of these paths.
std::vector<SynthPath> octavePaths(int octave) {
  std::vector<SynthPath> out;
  const auto [first, end] = keyRange(octave);
  for (int k = first; k < end; ++k) {
    out.push_back({sp::key, sp::i(k), sp::coarse});
    out.push_back({sp::key, sp::i(k), sp::fine});
  }
  return out;
}

// Equal temperament as parameter values: octave 5 gives 60, 0, 61, 0 and so on up to 71, 0.
std::vector<int> octaveInit(int octave) {
  std::vector<int> out;
  const auto [first, end] = keyRange(octave);
  for (int k = first; k < end; ++k) {
    out.push_back(k);
    out.push_back(0);
  }
  return out;
}

const PatchController& keyController() {
  using Item = PatchControllerPanelItem;
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({sp::key}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false,
                                    {{Item::knob("Key", SynthPath{sp::coarse})}, {Item::knob("Fine", SynthPath{sp::fine})}})},
      {PatchControllerEffect::indexChange([](int k) {
        // Hidden keys get an index too, up to 143 in octave 11; the remainder brings it back among
        // the 128 keys, so 132 is labelled as key 4.
        return PatchControllerAttrChanges{
            PatchControllerAttrChange::setCtrlLabel({sp::coarse}, Proteus::Voice::noteIso().forward(static_cast<float>(k % keyCount)))};
      })});
  return page;
}

const PatchController& octaveController() {
  static const PatchController page = [] {
    auto row = tuningKeys("key", tuningKeysPerOctave);
    // The menu button is as wide as two keys, making the row 12 + 2 = 14 units.
    row.push_back({"button", 2});
    return PatchController::patch(
        std::nullopt, std::nullopt, 1,
        {PatchControllerBuilder::children(tuningKeysPerOctave, "key", 1, false, keyController(),
                                          [](int octave, int c) { return tuningKeysPerOctave * octave + c; }),
         PatchControllerBuilder::button("Octave", 1)},
        {PatchControllerEffect::editMenu(SynthPath{sp::button}, octavePaths, "P2KTuningOctave", octaveInit, nullptr, nullptr, {}),
         PatchControllerEffect::indexChange(
             [](int octave) { return tuningHidden("key", tuningKeysPerOctave, tuningKeysPerOctave * octave, keyCount); })},
        {PatchControllerConstraint::simpleGrid({row})});
  }();
  return page;
}

const PatchController& rangeController() {
  static const PatchController page = [] {
    std::vector<std::vector<LayoutKeyWeight>> rows;
    for (int c = 0; c < octavesPerRange; ++c) rows.push_back({{"oct" + std::to_string(c), 1}});
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                  {PatchControllerBuilder::children(octavesPerRange, "oct", std::nullopt, false, octaveController(),
                                                                    [](int range, int c) { return octavesPerRange * range + c; })},
                                  {PatchControllerEffect::indexChange([](int range) {
                                    // In the last range the octaves start at 8, so the fourth
                                    // child would be octave 11 and is hidden.
                                    return tuningHidden("oct", octavesPerRange, octavesPerRange * range, octaveCount);
                                  })},
                                  {PatchControllerConstraint::simpleGrid(rows)});
  }();
  return page;
}

const PatchController& controller() {
  using Item = PatchControllerPanelItem;
  static const PatchController page = [] {
    std::vector<std::string> tabs;
    std::vector<SynthPath> keys;
    for (int r = 0; r < rangeCount; ++r) {
      // A tab is named after its first key: 0, 48 and 96 as note names. Tabs and keys are filled
      // in the same pass so that tab r opens [range, i(r)].
      tabs.push_back(Proteus::Voice::noteIso().forward(static_cast<float>(tuningKeysPerOctave * octavesPerRange * r)));
      keys.push_back({sp::range, sp::i(r)});
    }
    return PatchController::paged(
        std::nullopt, std::nullopt, std::nullopt,
        {PatchControllerBuilder::panel(
             "header", {}, 2, false,
             {{Item::select("Table", numberPath(), std::nullopt, 2),
               Item::label("Tuning edits are saved directly to memory.", ZVTextAlignment::center, 13, false, std::nullopt, 4)}}),
         PatchControllerBuilder::switcher(std::nullopt, std::move(tabs), std::nullopt, 1)},
        {PatchControllerEffect::change([](const PatchControllerState& state, const PatchControllerControls&) -> PatchControllerAttrChanges {
          if (!tuningPageRenews(state.event)) return {};
          // The select is built without options, so the twelve table names are given to it here.
          return {PatchControllerAttrChange::configCtrl(numberPath(), PatchControllerConfigParam::span(ParmSpan::options(tableOptions())))};
        })},
        {PatchControllerConstraint::grid({{{{"header", 6}, {"switch", 3}}, 1}, {{{"page", 1}}, 8}})},
        PatchControllerPageSetup::map(std::move(keys), {{{sp::range}, rangeController()}}));
  }();
  return page;
}

}  // namespace Sablo::P2K::Tuning::Controller
