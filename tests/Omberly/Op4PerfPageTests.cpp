// The TX81Z's and DX11's performance page: eight instrument columns, their voice lists with
// the bank's names and the presets, note reservation and dimming.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"
#include "Omberly/Op4/Op4Werk.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4PerfPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
using Event = PatchControllerState::Event;

namespace {

// The bank's names as the editor publishes them for the performance.
Parm bankNames(const std::string& first) {
  // The given name goes to index 1, the bank's second slot, and the other 31 stay "INIT VOICE".
  // Labels count from one, so it is listed as "I2." while its option value is 1.
  std::vector<std::string> names(32, "INIT VOICE");
  names[1] = first;
  return bankNamesParm(names, Omberly::Op4::bankNameLabel, nullptr);
}

// Takes the options from the first change that configures the voice number control with a span.
// With no such change the map is empty, which the size check in the test turns into a failure
// before an entry is read.
OptionMap voiceOptions(const PatchControllerAttrChanges& changes) {
  for (const auto& c : changes) {
    const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!cfg || cfg->path != SynthPath{voice, number}) continue;
    if (const auto* span = cfg->param.get<PatchControllerConfigParam::Span>()) return span->span.options();
  }
  return {};
}

// Builds the state a column sees when the editor publishes new bank names: the event names {patch,
// name} and the params carry the list. The column's index is given twice, in the prefix and in
// s.index, and the two must agree.
PatchControllerState namesPublished(const Parm& names, int index) {
  PatchControllerState s(Event::paramsChange({{patch, name}}), SynthPath{part, i(index)}, {{{patch, name}, names}}, {}, {}, {});
  s.index = index;
  return s;
}

}  // namespace

TEST(Op4PerfPage, ColumnsAndSharedSettings) {
  const auto page = Omberly::TX81Z::perfController(Omberly::TX81Z::presetVoiceNames());
  EXPECT_EQ(builderIds(page), (Strings{"part*8", "other", "space"}));
  EXPECT_EQ(rowsOf(builder(page, "other")), (std::vector<Strings>{{"Assign Mode@" + keyOf({assign}), "Effect@" + keyOf({fx}),
                                                                    "Microtune@" + keyOf({micro, scale}), "Key@" + keyOf({micro, key})}}));
  const auto* columns = fields(page).builders[0].get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(columns);
  // Child ids count from zero while the labels count from one: the eighth column is "part7", and
  // index 2 is labelled "Inst 3".
  EXPECT_EQ(columns->childId(7), "part7");
  const auto& column = fields(*columns->child);
  ASSERT_TRUE(column.prefix);
  // The column's own paths are relative, and this prefix puts them under their instrument. That is
  // why the rows below list {voice, reserve} without a part.
  EXPECT_EQ(column.prefix->path(7), (SynthPath{part, i(7)}));
  EXPECT_TRUE(contains(onIndex(*columns->child, 2), "setCtrlLabel(" + keyOf({voice, number}) + ", Inst 3)"));
  const auto rows = rowsOf(builder(*columns->child, ""));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1], (Strings{"@" + keyOf({channel}), "Max Notes@" + keyOf({voice, reserve})}));
  EXPECT_EQ(rows[5], (Strings{"LFO Select@" + keyOf({lfo}), "Microtune@" + keyOf({micro})}));
}

TEST(Op4PerfPage, VoiceListFollowsTheBank) {
  struct Case {
    std::span<const std::string_view> presets;
    std::string firstPreset;
  };
  const Case cases[] = {{Omberly::TX81Z::presetVoiceNames(), "A1. GrandPiano"}, {Omberly::DX11::presetVoiceNames(), "A1. Syn.Str 1"}};
  for (const auto& c : cases) {
    const auto column = Omberly::TX81Z::perfPartController(c.presets);
    const auto options = voiceOptions(onState(column, namesPublished(bankNames("STRINGS"), 4)));
    // 32 bank voices take the values 0 to 31 and the 128 presets follow as 32 to 159, so the first
    // preset sits at 32.
    ASSERT_EQ(options.size(), 160u) << c.firstPreset;
    EXPECT_EQ(options.at(1), "I2. STRINGS");
    EXPECT_EQ(options.at(32), c.firstPreset);
    // Republished names replace the bank's part and leave the presets.
    const auto again = voiceOptions(onState(column, namesPublished(bankNames("BRASS"), 4)));
    // The same column answers the second event, so a list that grew or kept old names would show
    // here.
    EXPECT_EQ(again.at(1), "I2. BRASS");
    EXPECT_EQ(again.at(159), options.at(159));
  }
}

TEST(Op4PerfPage, MaxNotesDimAndShare) {
  const auto column = Omberly::TX81Z::perfPartController(Omberly::TX81Z::presetVoiceNames());
  // The counts go to the instruments by position, starting at part 0. The changed instrument
  // supplies the event's path, the prefix and the index, so the effects are those of that one
  // column.
  auto reserves = [](std::initializer_list<int> counts, int changed) {
    SynthPathInts values;
    int k = 0;
    for (int n : counts) values.set({part, i(k++), voice, reserve}, n);
    return stateOf(Event::valuesChange({{part, i(changed), voice, reserve}}), values, SynthPath{part, i(changed)}, changed);
  };
  const std::string reserveKey = keyOf({voice, reserve});
  // Instruments are numbered from zero here, so the second count decides: 0 reserved notes dims
  // the column and 1 lights it again.
  EXPECT_TRUE(contains(onStateText(column, reserves({2, 0, 0, 0, 0, 0, 0, 0}, 1)), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(column, reserves({2, 1, 0, 0, 0, 0, 0, 0}, 1)), "dimPanel(false, -, -)"));
  // Instrument 1 may take what the others leave of 8: never a sum above 8.
  EXPECT_TRUE(contains(onStateText(column, reserves({2, 1, 3, 0, 0, 0, 0, 0}, 1)), "configCtrl(" + reserveKey + ", span 0...3+0)"));
  // Instrument 0 holds all eight notes, which leaves 8 - 8 = 0 for this one and a span of the
  // single value 0.
  EXPECT_TRUE(contains(onStateText(column, reserves({8, 0, 0, 0, 0, 0, 0, 0}, 1)), "configCtrl(" + reserveKey + ", span 0...0+0)"));
}

}  // namespace Op4PerfPageTests
