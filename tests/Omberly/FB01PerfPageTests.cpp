// The FB-01 performance page: its eight instrument columns and shared panels, and the program
// select that follows each instrument's bank.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01PerfPageTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::describe;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Event = PatchControllerState::Event;
using Strings = std::vector<std::string>;
using Builder = PatchControllerBuilder;

namespace {

// Throws for any other kind of page, so the callers can use the builders and effects without a
// null check and a wrong page fails the test with a reason.
const PatchController::Patch& patchOf(const PatchController& page) {
  const auto* p = page.get<PatchController::Patch>();
  if (!p) throw std::logic_error("not a plain page");
  return *p;
}

// Fills in just what the column's effects are tested with: event, values, prefix and index. The
// remaining parts of the state stay empty, and the index is assigned after construction.
PatchControllerState stateOf(Event event, SynthPathInts values, std::optional<SynthPath> prefix, int index) {
  PatchControllerState s(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
  s.index = index;
  return s;
}

// Runs the page's Change effects in order and joins their results as text. Other kinds of effect
// are skipped, while an unexpected extra change lengthens the list and fails an exact comparison.
Strings onState(const PatchController& page, const PatchControllerState& state) {
  Strings out;
  for (const auto& e : patchOf(page).effects) {
    if (const auto* c = e.get<Effect::Change>()) {
      const auto d = describeAll(c->fn(state, {}));
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

// The same for the effects that run when a column learns its index; no state is involved.
Strings onIndex(const PatchController& page, int index) {
  Strings out;
  for (const auto& e : patchOf(page).effects) {
    if (const auto* c = e.get<Effect::IndexChange>()) {
      const auto d = describeAll(c->fn(index));
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

// Each row's controls as "label@path" ("@path" where the page derives the label).
std::vector<Strings> rowsOf(const std::vector<PatchControllerBuilder::Row>& rows) {
  std::vector<Strings> out;
  for (const auto& row : rows) {
    Strings r;
    for (const auto& item : row.items) {
      const auto* basic = item.get<PatchControllerPanelItem::Basic>();
      if (!basic) continue;
      // A control without a path is listed by its id. Items that are not Basic were skipped above,
      // so row sizes count basic controls only.
      r.push_back(basic->label.value_or("") + "@" + (basic->path ? describe(*basic->path) : describe(basic->id)));
    }
    out.push_back(std::move(r));
  }
  return out;
}

// Gives an empty list for a parameter that is not a Span, which a size check at the caller then
// catches.
Strings optionTexts(const PatchControllerConfigParam& param) {
  Strings out;
  if (const auto* span = param.get<PatchControllerConfigParam::Span>()) {
    for (const auto& [k, text] : span->span.options()) out.push_back(text);
  }
  return out;
}

}  // namespace

TEST(FB01PerfPage, EightColumnsAndTheSharedPanels) {
  const auto& page = patchOf(Omberly::FB01::Perf::controller());
  ASSERT_EQ(page.builders.size(), 3u);
  const auto* columns = page.builders[0].get<Builder::Children>();
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->count, 8);
  // Ids count from zero: the eighth column is "p7", though its label reads 8.
  EXPECT_EQ(columns->childId(7), "p7");
  EXPECT_EQ(columns->childIndex(0, 7), 7);

  const auto* voicePanel = page.builders[1].get<Builder::Panel>();
  const auto* lfoPanel = page.builders[2].get<Builder::Panel>();
  ASSERT_TRUE(voicePanel && lfoPanel);
  EXPECT_EQ(voicePanel->id, "voice");
  EXPECT_EQ(rowsOf(voicePanel->items), (std::vector<Strings>{{"Voice F Combi@" + describe(SynthPath{voice, load, mode}),
                                                               "Key Rcv@" + describe(SynthPath{key, rcv, mode})}}));
  EXPECT_EQ(lfoPanel->id, "lfo");
  EXPECT_EQ(rowsOf(lfoPanel->items), (std::vector<Strings>{{"LFO Wave@" + describe(SynthPath{lfo, wave}), "Speed@" + describe(SynthPath{lfo, speed}),
                                                             "AMD@" + describe(SynthPath{amp, mod, depth}),
                                                             "PMD@" + describe(SynthPath{pitch, mod, depth})}}));

  // Column k edits instrument k and is labelled k + 1.
  const auto& column = Omberly::FB01::Perf::partController();
  const auto& c = patchOf(column);
  ASSERT_TRUE(c.prefix);
  EXPECT_EQ(c.prefix->path(7), (SynthPath{part, i(7)}));
  const auto label = "setCtrlLabel(" + describe(SynthPath{part}) + ", 8)";
  const auto labels = onIndex(column, 7);
  // A search rather than an exact comparison, since other changes may come with the same index.
  EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end());

  ASSERT_EQ(c.builders.size(), 1u);
  const auto* grid = c.builders[0].get<Builder::Grid>();
  ASSERT_TRUE(grid);
  const auto rows = rowsOf(grid->items);
  ASSERT_EQ(rows.size(), 8u);
  for (const auto& r : rows) EXPECT_EQ(r.size(), 2u);
  EXPECT_EQ(rows[2], (Strings{"@" + describe(SynthPath{bank}), "@" + describe(SynthPath{pgm})}));
  EXPECT_EQ(rows[5][0], "LFO@" + describe(SynthPath{lfo, on}));
  // The "?" stands at {part}, the path whose label the index change above sets; in column 7 it
  // becomes 8.
  EXPECT_EQ(rows[7], (Strings{"Pitch Ctrl@" + describe(SynthPath{pitch, mod, depth, ctrl}), "?@" + describe(SynthPath{part})}));
}

TEST(FB01PerfPage, ProgramSelectFollowsTheBank) {
  const auto& column = Omberly::FB01::Perf::partController();
  const SynthPath bankPath{part, i(3), bank};
  const std::string pgmKey = describe(SynthPath{pgm});
  // Plays a change of instrument 3's bank to the column. The event and value use the full path,
  // while the expected control key is just {pgm}, relative to the column's prefix.
  auto onBank = [&](int value) {
    return onState(column, stateOf(Event::valuesChange({bankPath}), {{bankPath, value}}, SynthPath{part, i(3)}, 3));
  };
  // The user banks by the names the editor publishes; only the choices change, never the
  // stored program number.
  EXPECT_EQ(onBank(1), (Strings{"configCtrl(" + pgmKey + ", full " + describe(SynthPath{patch, name, i(1)}) + ")"}));
  EXPECT_EQ(onBank(0), (Strings{"configCtrl(" + pgmKey + ", full " + describe(SynthPath{patch, name, i(0)}) + ")"}));
  // Bank 6 is no user bank, so its choices are a fixed span instead of a reference to published
  // names.
  EXPECT_EQ(onBank(6), (Strings{"configCtrl(" + pgmKey + ", span options)"}));

  using Omberly::FB01::Perf::voiceOptions;
  struct Case {
    int bankValue;
    std::string first, last;
  };
  // Banks 0 and 1 are the user banks, so bank 2 is the first to use the preset lists, at index 0.
  // Values on both sides of the named range, 7, 127 and -1, fall back to plain numbers from 1 to
  // 48.
  const Case cases[] = {
      {2, Omberly::FB01::presetVoiceNames()[0].front(), Omberly::FB01::presetVoiceNames()[0].back()},
      {6, "JOrgan1", "SineWav"},
      // A received bank the instrument has no names for still offers every program.
      {7, "1", "48"},
      {127, "1", "48"},
      {-1, "1", "48"},
  };
  for (const auto& c : cases) {
    const auto texts = optionTexts(voiceOptions(c.bankValue));
    // Has to hold before front() and back() are used, and also shows that no bank offers fewer
    // than 48 programs.
    ASSERT_EQ(texts.size(), 48u) << c.bankValue;
    EXPECT_EQ(texts.front(), c.first) << c.bankValue;
    EXPECT_EQ(texts.back(), c.last) << c.bankValue;
  }
}

}  // namespace FB01PerfPageTests
