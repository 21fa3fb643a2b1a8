// The FS1R performance's effects and EQ page, its Fseq page and its controller sets, as
// values: what they hold and what their effects answer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RFx.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RFxPagesTests {

using namespace zv;
using namespace zv::sp;
namespace FS1R = Omberly::FS1R;
using namespace PageEffects;
using Builder = PatchControllerBuilder;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using State = PatchControllerState;
using ConfigParam = PatchControllerConfigParam;

namespace {

// Adds up the row lengths of every builder, so moving an item between rows or panels keeps the
// count, while adding or dropping one changes it.
std::size_t itemCount(const PatchController& page) {
  std::size_t n = 0;
  for (const auto& b : fields(page).builders) {
    for (const auto& row : rowsOf(b)) n += row.size();
  }
  return n;
}

// The text form of a slot's one-element path, for building expected strings and row entries.
std::string slotKey(int s) { return keyOf(SynthPath{i(s)}); }

/// The options of the span a change configures the control at `id` with.
Strings configuredOptions(const Changes& changes, const SynthPath& id) {
  Strings out;
  for (const auto& c : changes) {
    const auto* config = c.get<AttrChange::ConfigCtrl>();
    if (!config || config->path != id) continue;
    // A later change to the same control replaces what an earlier one gave, so the result is the
    // last configuration. If that one carries no span, the list ends up empty.
    out.clear();
    if (const auto* span = config->param.get<ConfigParam::Span>()) {
      // Option keys are dropped; the texts follow the map's order.
      for (const auto& [k, text] : span->span.options()) out.push_back(text);
    }
  }
  return out;
}

// Two elements long, and a different control from {speed}, which carries the text of the
// percentage.
const SynthPath speedType{speed, type};

/// The Fseq page after the stored speed became `v`.
Changes speedShown(int v) { return onState(FS1R::fseqController(), replaced({{{fseq, speed}, v}}, SynthPath{fseq})); }

// The replaced patch is given no values, so what gets written has to come from `controls`; `moved`
// names the control the user touched.
Strings entered(const PatchControllerControls& controls, const SynthPath& moved) {
  return onControl(FS1R::fseqController(), moved, replaced({}, SynthPath{fseq}), controls);
}

// The path has no fseq in front, since the page writes relative to its prefix.
std::string speedWritten(int v) { return "patchChange(params " + keyOf({speed}) + "=" + std::to_string(v) + ")"; }

}  // namespace

TEST(FS1RFxPage, BlocksAndEqPanel) {
  const auto& page = FS1R::fxController();
  EXPECT_EQ(builderIds(page), (Strings{"reverb", "vary", "insert", "eq"}));
  EXPECT_EQ(fields(page).layout.size(), 4u);
  // Sixteen of each block's items are slot knobs. The rest are its own: 3 for reverb, 4 for
  // variation, 5 for insert.
  EXPECT_EQ(itemCount(FS1R::reverbController()), 19u);
  EXPECT_EQ(itemCount(FS1R::variationController()), 20u);
  EXPECT_EQ(itemCount(FS1R::insertController()), 21u);
  std::vector<std::size_t> eqRows;
  for (const auto& row : rowsOf(builder(page, "eq"))) eqRows.push_back(row.size());
  EXPECT_EQ(eqRows, (std::vector<std::size_t>{4, 3, 4}));

  // The slot knobs follow the block's own knobs and run 0 to 15 over both rows.
  const auto rows = rowsOf(builder(FS1R::insertController(), ""));
  // Five own items come first, so index 5 is slot 0. Slots 0 to 4 finish this row and 5 to 15 fill
  // the next: 5 + 5 + 11 = 21 items. The text before @ is the plain slot number until a type
  // relabels it.
  EXPECT_EQ(rows[0][5], "0@" + slotKey(0));
  EXPECT_EQ(rows[1].front(), "5@" + slotKey(5));
  EXPECT_EQ(rows[1].back(), "15@" + slotKey(15));
  EXPECT_EQ(fields(FS1R::variationController()).prefix->path(0), SynthPath{vary});
}

TEST(FS1RFxPage, TypeRelabelsConfiguresAndHidesSlots) {
  const auto& block = FS1R::reverbController();
  const auto hall = onState(block, replaced({{{reverb, type}, 1}}, SynthPath{reverb}));
  const auto text = zv::testing::describeAll(hall);
  const auto& list = *FS1R::reverbTypeParams()[1];
  // The used slots have a gap from 5 to 9, so visibility must be decided slot by slot, not from
  // how many parameters the type has.
  for (int s : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}) {
    ASSERT_TRUE(list.count(s)) << s;
    EXPECT_TRUE(contains(text, "setCtrlLabel(" + slotKey(s) + ", " + list.at(s).label + ")")) << s;
    EXPECT_TRUE(contains(text, "dimItem(false, " + slotKey(s) + ", -)")) << s;
  }
  for (int s : {5, 6, 7, 8, 9, 15}) EXPECT_TRUE(contains(text, "dimItem(true, " + slotKey(s) + ", 0)")) << s;
  // Each shown slot takes the type's span for it.
  for (const auto& c : hall) {
    if (const auto* config = c.get<AttrChange::ConfigCtrl>(); config && config->path == SynthPath{i(10)}) {
      EXPECT_EQ(config->param.get<ConfigParam::Span>()->span.options(), list.at(10).span.options());
    }
  }
  // Nothing but the sixteen slots is touched.
  for (const auto& c : hall) {
    const auto t = zv::testing::describe(c);
    for (const SynthPath& fixed : {SynthPath{type}, SynthPath{pan}, SynthPath{level}}) {
      // The bracket and comma around the key keep it from matching inside a longer key.
      EXPECT_EQ(t.find("(" + keyOf(fixed) + ","), std::string::npos) << t;
    }
  }

  Strings allHidden;
  for (int s = 0; s < 16; ++s) allHidden.push_back("dimItem(true, " + slotKey(s) + ", 0)");
  // Type 0 of the insert list names no slot, so the sixteen hides, in slot order, are the whole
  // answer.
  EXPECT_EQ(zv::testing::describeAll(FS1R::fxSlotChanges(0, FS1R::insertTypeParams())), allHidden);
  // A type outside the list gives no changes at all, unlike a known type without parameters, which
  // hides every slot. The slots then stay as they were.
  EXPECT_TRUE(onStateText(block, replaced({{{reverb, type}, 17}}, SynthPath{reverb})).empty());
  EXPECT_TRUE(FS1R::fxSlotChanges(127, FS1R::reverbTypeParams()).empty());
  EXPECT_TRUE(FS1R::fxSlotChanges(-1, FS1R::reverbTypeParams()).empty());
}

TEST(FS1RFseqPage, ItemsAndSpeedDisplay) {
  const auto& page = FS1R::fseqController();
  EXPECT_EQ(itemCount(page), 17u);
  EXPECT_EQ(builderIds(page), (Strings{"part", "speed", "delay", "mode"}));

  const auto hidden = [](const SynthPath& id) { return "dimItem(true, " + keyOf(id) + ", 0)"; };
  // Stored values 0 to 4 are ratios: the type control takes the number itself and the three
  // percentage controls are hidden.
  const auto ratio = zv::testing::describeAll(speedShown(2));
  EXPECT_EQ(ratio, (Strings{"setValue(" + keyOf(speedType) + ", 2)", hidden({coarse}), hidden({fine}), hidden({speed})}));

  struct Case {
    int stored;
    int coarseShown;
    int fineShown;
    std::string text;
  };
  // From 5 up the stored number is tenths of a percent: 1234 splits into 1234 / 10 = 123 and 1234
  // % 10 = 4. Below 100 the knobs stop at 10 and 0, so 5 does not show a fine value of 5. The text
  // tells the cases apart: "10%" for a raised value, "10.0%" for a true 100.
  const Case cases[] = {{1234, 123, 4, "123.4%"}, {50, 10, 0, "10%"}, {100, 10, 0, "10.0%"}, {5000, 500, 0, "500.0%"}, {5, 10, 0, "10%"}};
  for (const auto& c : cases) {
    const auto changes = speedShown(c.stored);
    const auto text = zv::testing::describeAll(changes);
    // Every percentage selects entry 5, whatever its size.
    EXPECT_TRUE(contains(text, "setValue(" + keyOf(speedType) + ", 5)")) << c.stored;
    EXPECT_TRUE(contains(text, "setValue(" + keyOf({coarse}) + ", " + std::to_string(c.coarseShown) + ")")) << c.stored;
    EXPECT_TRUE(contains(text, "setValue(" + keyOf({fine}) + ", " + std::to_string(c.fineShown) + ")")) << c.stored;
    // The text is shown by giving the control a span with a single option.
    EXPECT_EQ(configuredOptions(changes, {speed}), (Strings{c.text})) << c.stored;
    EXPECT_TRUE(contains(text, "dimItem(false, " + keyOf({coarse}) + ", 0)")) << c.stored;
  }
}

TEST(FS1RFseqPage, SpeedEntry) {
  // A ratio is written as its number whatever the knobs hold.
  EXPECT_EQ(entered({{speedType, 3}, {{coarse}, 123}, {{fine}, 4}}, speedType), (Strings{speedWritten(3)}));
  // 123 * 10 + 4 = 1234.
  EXPECT_EQ(entered({{speedType, 5}, {{coarse}, 123}, {{fine}, 4}}, {fine}), (Strings{speedWritten(1234)}));
  // 500 * 10 + 9 would be 5009; the result is held at 5000.
  EXPECT_EQ(entered({{speedType, 5}, {{coarse}, 500}, {{fine}, 9}}, {coarse}), (Strings{speedWritten(5000)}));
  // Choosing "%" while the knobs show nothing (a ratio was shown) gives the slowest
  // percentage, not "Midi 1/4".
  EXPECT_EQ(entered({{speedType, 5}}, speedType), (Strings{speedWritten(100)}));
  // A missing coarse knob counts as its minimum, 10, so 10 * 10 + 3 = 103.
  EXPECT_EQ(entered({{speedType, 5}, {{fine}, 3}}, speedType), (Strings{speedWritten(103)}));
  // A missing type counts as 0, the first ratio.
  EXPECT_EQ(entered({}, speedType), (Strings{speedWritten(0)}));

  const auto setup = onSetup(FS1R::fseqController());
  // Starting at 10 keeps the lowest percentage at 100, clear of the stored values 0 to 4 that mean
  // ratios.
  EXPECT_TRUE(contains(setup, "configCtrl(" + keyOf({coarse}) + ", span 10...500+0)"));
  EXPECT_TRUE(contains(setup, "configCtrl(" + keyOf({fine}) + ", span 0...9+0)"));
  Changes setupChanges;
  for (const auto& e : fields(FS1R::fseqController()).effects) {
    if (const auto* s = e.get<PatchControllerEffect::Setup>()) setupChanges = s->changes;
  }
  // Position in this list is the stored ratio number, with "%" at 5, the value the speed entry
  // checks for.
  EXPECT_EQ(configuredOptions(setupChanges, speedType), (Strings{"Midi 1/4", "Midi 1/2", "Midi", "Midi 2/1", "Midi 4/1", "%"}));
}

TEST(FS1RFseqPage, NumberListAndPartDim) {
  const auto& page = FS1R::fseqController();
  // Bank 0 takes its number list from the parameter at {fseq, name}, while bank 1 has a fixed list
  // of 90 names, numbered from 1 in the text.
  const auto internal = onState(page, replaced({{{fseq, bank}, 0}}, SynthPath{fseq}));
  EXPECT_TRUE(contains(zv::testing::describeAll(internal), "configCtrl(" + keyOf({number}) + ", full " + keyOf({fseq, name}) + ")"));
  const auto preset = configuredOptions(onState(page, replaced({{{fseq, bank}, 1}}, SynthPath{fseq})), {number});
  ASSERT_EQ(preset.size(), 90u);
  EXPECT_EQ(preset.front(), "1: " + FS1R::presetFseqNames().front());

  // Part 0 dims the panel; part 2 brings it back.
  EXPECT_TRUE(contains(onStateText(page, replaced({{{fseq, part}, 0}}, SynthPath{fseq})), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(page, replaced({{{fseq, part}, 2}}, SynthPath{fseq})), "dimPanel(false, -, -)"));
}

TEST(FS1RCtrlSet, PanelsItemsAndLabel) {
  const auto& set = FS1R::ctrlController();
  EXPECT_EQ(builderIds(set), (Strings{"part", "label", "dest", "knob", "mc", "foot", "after"}));
  EXPECT_EQ(itemCount(set), 21u);
  // The label starts as "?" and gets its text only once the set's index is known.
  EXPECT_EQ(rowsOf(builder(set, "label"))[0], (Strings{"?#" + keyOf({part})}));
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(onIndex(set, n), (Strings{"setCtrlLabel(" + keyOf({part}) + ", VC " + std::to_string(n + 1) + ")"}));
  }
  // The index picks the path from 0 while the label counts from 1: index 6 edits {ctrl, 6} and
  // reads "VC 7".
  EXPECT_EQ(fields(set).prefix->path(6), (SynthPath{ctrl, i(6)}));
}

}  // namespace FS1RFxPagesTests
