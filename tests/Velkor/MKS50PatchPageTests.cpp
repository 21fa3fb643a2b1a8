/*
 * Checks the patch page of the MKS-50 editor as data, without drawing it: its panels and controls,
 * and the changes it answers with when handed a state. The layout test walks the panels and holds
 * the bound paths against the patch's own parameter list, so the page and the parameter table must
 * change together. The other tests build a state from an event plus what is already known, pass it
 * through the page's effects, and read the result either as text or as the option list meant for
 * the tone select.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/AlphaJuno/MKS50Patch.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MKS50PatchPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using namespace PageEffects;
using State = PatchControllerState;

namespace {

const PatchController& mks50Page() { return mks50PatchController(); }

/// The published names of a tone bank, as the editor makes them: "a11: Name" ...
Parm toneNames(int bankIndex, const std::string& prefix) {
  // Index 0 gives bank a; any other index gives bank b.
  const std::string letter = bankIndex == 0 ? "a" : "b";
  std::vector<std::string> names;
  for (int k = 0; k < 64; ++k) names.push_back(prefix + std::to_string(k));
  // The lambda holds its own copy of the letter, so it does not depend on this function's local.
  return bankNamesParm(
      names, [letter](int slot, const std::string& n) { return MKS50::toneBankName(slot, n, letter); }, nullptr);
}

// The event says what has just changed, while the params are everything known at that moment; the
// tests vary the two separately. If a path is listed twice, the later parm wins.
State stateWith(State::Event event, const std::vector<std::pair<SynthPath, Parm>>& params) {
  SynthPathMap<Parm> map;
  for (const auto& [path, parm] : params) map[path] = parm;
  return State(std::move(event), std::nullopt, std::move(map), {}, {}, {});
}

/// The option list the tone select is given, or nothing when the state changes nothing.
std::optional<OptionMap> toneOptions(const State& state) {
  const auto changes = onState(mks50Page(), state);
  // An empty answer is a legitimate result, and leaving here keeps changes[0] from being read on
  // an empty list.
  if (changes.empty()) return std::nullopt;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(changes.size(), 1u);
  const auto* config = changes[0].get<PatchControllerAttrChange::ConfigCtrl>();
  if (!config) return std::nullopt;
  EXPECT_EQ(config->path, (SynthPath{tone}));
  const auto* span = config->param.get<PatchControllerConfigParam::Span>();
  if (!span) return std::nullopt;
  // The options are copied out, since span points into the local list of changes.
  return span->span.options();
}

}  // namespace

TEST(MKS50PatchPage, SevenPanelsOfEveryValueButSysex) {
  const auto& f = fields(mks50Page());
  EXPECT_FALSE(f.prefix);
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  EXPECT_EQ(builderIds(mks50Page()), (Strings{"tone", "key", "porta", "assign", "transpose", "bend", "ctrl"}));
  for (const auto& b : f.builders) {
    const auto* panel = b.get<PatchControllerBuilder::Panel>();
    // Stops the test on a builder of another kind; the second loop over the builders relies on
    // this and dereferences the panel unchecked.
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->color, 1) << panel->id;
    EXPECT_FALSE(panel->clearBG) << panel->id;
    EXPECT_TRUE(panel->prefix.empty()) << panel->id;
    EXPECT_EQ(panel->items.size(), 1u) << panel->id;
  }
  // Each entry reads as label, @, then the path with underscores, one inner list per row.
  EXPECT_EQ(rowsOf(builder(mks50Page(), "bend")),
            (std::vector<Strings>{{"Mono Bend@_bend", "Mod Sens@_mod_amt", "Volume@_volume", "Chord Mem@_chord"}}));
  EXPECT_EQ(rowsOf(builder(mks50Page(), "ctrl")),
            (std::vector<Strings>{{"MIDI After@_aftertouch", "MIDI Bend@_bend_ctrl", "MIDI Hold@_hold", "MIDI Mod Wh@_modWheel",
                                   "MIDI Volume@_volume_ctrl", "MIDI Porta@_porta_ctrl"}}));

  // Eighteen controls, one for each parameter but the sysex switch, each of its kind.
  std::vector<SynthPath> bound;
  for (const auto& b : f.builders) {
    for (const auto& item : b.get<PatchControllerBuilder::Panel>()->items.at(0).items) {
      const auto* basic = item.get<PatchControllerPanelItem::Basic>();
      ASSERT_TRUE(basic);
      EXPECT_FALSE(basic->id);
      EXPECT_FALSE(basic->width);
      const SynthPath& path = *basic->path;
      bound.push_back(path);
      const auto* p = MKS50Patch::patchTruss()->parm(path);
      ASSERT_TRUE(p) << path.stringPath();
      // The two paths with special controls are tested first; the rest are told apart by their
      // range. An upper limit of 1 means a checkbox, while volume, which reaches 127, must be a
      // knob.
      if (path == SynthPath{tone}) {
        EXPECT_TRUE(basic->control.get<PatchControllerControl::Select>());
      } else if (path == SynthPath{key, assign}) {
        EXPECT_TRUE(basic->control.get<PatchControllerControl::Switsch>());
      } else if (p->span.range().hi == 1) {
        EXPECT_TRUE(basic->control.get<PatchControllerControl::Checkbox>()) << path.stringPath();
      } else {
        EXPECT_TRUE(basic->control.get<PatchControllerControl::Knob>()) << path.stringPath();
      }
    }
  }
  EXPECT_EQ(bound.size(), 18u);
  std::vector<SynthPath> expected = MKS50Patch::parms().paths();
  std::erase(expected, SynthPath{sysex});
  std::sort(expected.begin(), expected.end());
  std::sort(bound.begin(), bound.end());
  // Sorting makes panel order irrelevant, yet a parameter bound twice or left out still fails.
  EXPECT_EQ(bound, expected);
  EXPECT_EQ(f.layout.size(), 4u);
}

TEST(MKS50PatchPage, ChordMemoryShowsOnlyInChordMode) {
  // Modes are the stored option values 0 Poly, 2 Chord and 3 Mono; 1 is not an option.
  const std::pair<int, bool> cases[] = {{0, true}, {2, false}, {3, true}};
  for (const auto& [mode, hidden] : cases) {
    SCOPED_TRACE(mode);
    const auto text = onStateText(mks50Page(), replaced({{{key, assign}, mode}}));
    EXPECT_TRUE(contains(text, std::string("dimItem(") + (hidden ? "true" : "false") + ", _chord, 0)"));
  }
}

TEST(MKS50PatchPage, ToneSelectNamesTheTonesOfTheKnownBanks) {
  const Parm* toneParm = MKS50Patch::patchTruss()->parm({tone});
  ASSERT_TRUE(toneParm);
  const SynthPath namesA{tone, name, i(0)}, namesB{tone, name, i(1)};

  // Both banks known: every tone named.
  auto both = toneOptions(
      stateWith(State::Event::paramsChange({namesA}), {{{tone}, *toneParm}, {namesA, toneNames(0, "A")}, {namesB, toneNames(1, "B")}}));
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 128u);
  EXPECT_EQ(both->at(0), "a11: A0");
  EXPECT_EQ(both->at(63), "a88: A63");
  // Bank b starts at tone value 64, so 64 is its slot 0 and 127 its slot 63.
  EXPECT_EQ(both->at(64), "b11: B0");
  EXPECT_EQ(both->at(127), "b88: B63");

  // Only bank b: the first 64 stay numbers.
  auto onlyB = toneOptions(stateWith(State::Event::paramsChange({namesB}), {{{tone}, *toneParm}, {namesB, toneNames(1, "B")}}));
  ASSERT_TRUE(onlyB);
  ASSERT_EQ(onlyB->size(), 128u);
  // Unnamed tones count from 1, so value 0 shows as "1".
  EXPECT_EQ(onlyB->at(0), "1");
  EXPECT_EQ(onlyB->at(63), "64");
  EXPECT_EQ(onlyB->at(64), "b11: B0");

  // No bank: the numbers.
  auto none = toneOptions(stateWith(State::Event::paramsChange({{tone}}), {{{tone}, *toneParm}}));
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, toneParm->span.options());

  // A prefix change rebuilds the list; an unrelated change leaves it alone.
  EXPECT_TRUE(toneOptions(stateWith(State::Event::prefixChange(), {{{tone}, *toneParm}, {namesA, toneNames(0, "A")}})));
  // Bank names are present here too, so it is the event that decides whether the list is rebuilt.
  EXPECT_FALSE(toneOptions(stateWith(State::Event::paramsChange({{volume}}), {{{tone}, *toneParm}, {namesA, toneNames(0, "A")}})));
  EXPECT_FALSE(toneOptions(stateWith(State::Event::valuesChange({{volume}}), {{{tone}, *toneParm}, {namesA, toneNames(0, "A")}})));
  EXPECT_TRUE(onStateText(mks50Page(), stateWith(State::Event::valuesChange({{volume}}), {})).empty());
}

}  // namespace MKS50PatchPageTests
