// The microDrell as a module: its program slot names, what lives at which path, how each path is
// fetched and sent, and the sidebar.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellModuleTests {

using namespace zv;
using namespace zv::sp;
namespace Microdrell = Drell::Microdrell;
using zv::testing::FakeEditor;

TEST(MicrodrellModule, SlotNamesRunA11ToB88) {
  // Each letter covers 64 slots, and the two digits count from 1 in groups of eight. Slot 100 is
  // 36 into B, and 36 = 4 * 8 + 4, which gives B55.
  const std::vector<std::pair<int, std::string>> cases{{0, "A11"},  {7, "A18"},   {8, "A21"},  {63, "A88"},
                                                       {64, "B11"}, {100, "B55"}, {127, "B88"}};
  for (const auto& [slot, name] : cases) EXPECT_EQ(Microdrell::userSlotName(slot), name) << slot;
  // The samples above could miss a collision between other slots, so the set checks that all 128
  // names differ.
  std::set<std::string> names;
  for (int slot = 0; slot < 128; ++slot) names.insert(Microdrell::userSlotName(slot));
  EXPECT_EQ(names.size(), 128u);
  // The bank's slots are named through the editor.
  const auto& slots = Microdrell::editorTruss()->slotTransforms();
  // Both assertions stop the test early: at() would throw on a missing path, and the pointer below
  // is null when the transform is of another kind.
  ASSERT_TRUE(slots.count({bank}));
  const auto* user = std::get_if<MemSlot::Transform::User>(&slots.at({bank}).kind);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->fn(64), "B11");
}

TEST(MicrodrellModule, SidebarTrussesAndColours) {
  const auto& m = *Microdrell::moduleTruss();
  EXPECT_EQ(m.productId(), "drell.microdrell");
  EXPECT_EQ(m.model(), "Microdrell");
  // The sidebar is flattened into one string so that a single comparison covers titles, order and
  // paths. A section without a title appears as "[]".
  std::string sidebar;
  for (const auto& section : m.sections()) {
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
  }
  EXPECT_EQ(sidebar, "[] Global@/global Voice@/patch[Banks] Voice Bank@/bank");
  EXPECT_EQ(m.colorGuide(), (std::vector<std::string>{"#85c8fa", "#efbb6d", "#fd8bef", "#2222d4"}));
  // Counted from zero, section 0 and item 1 is Voice, so the module opens on the program and not
  // on Global.
  EXPECT_EQ(m.defaultIndexPath(), (IndexPath{0, 1}));
  ASSERT_TRUE(m.dirMap());
  EXPECT_EQ(m.dirMap()->at({bank}), "Bank");

  const auto& editor = *m.editorTruss();
  EXPECT_EQ(editor.displayId(), "Microdrell");
  // The order matters here: the outgoing transforms below are looked up by position and follow the
  // same sequence.
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {bank}}));
  EXPECT_EQ(editor.sysexMap().at({global}), Microdrell::Global::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({patch}), Microdrell::Voice::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({bank}), Microdrell::Voice::bankTruss());
  ASSERT_EQ(editor.midiOuts().size(), 3u);
  EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{global}));
  EXPECT_EQ(editor.midiOuts()[0].second.throttle(), 1000);
  EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{patch}));
  EXPECT_EQ(editor.midiOuts()[1].second.throttle(), 100);
  EXPECT_EQ(editor.midiOuts()[2].first, (SynthPath{bank}));
}

TEST(MicrodrellModule, EachPathIsOneRequestAwaitingItsWholeFile) {
  const auto& editor = *Microdrell::editorTruss();
  FakeEditor live;
  live.trusses = editor.sysexMap();
  // The channel goes into the low half of the request's third byte, so 5 gives 0x35 in all three
  // requests.
  live.channel = 5;
  // Each case gives the path, the function byte of its request and the number of bytes to wait
  // for. The last must equal the size of the whole file, for example 235 for the global dump.
  const std::vector<std::tuple<SynthPath, std::uint8_t, int>> cases{{{global}, 0x0E, 235}, {{patch}, 0x10, 297}, {{bank}, 0x1C, 37163}};
  for (const auto& [path, function, awaited] : cases) {
    SCOPED_TRACE(path.stringPath());
    // A path without a fetch becomes an empty list, so the size check reports it instead of the
    // test reading an empty optional.
    const auto steps = editor.fetchSteps(path, live).value_or(FetchSteps{});
    ASSERT_EQ(steps.size(), 1u);
    const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&steps[0].kind);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message.bytes(), (Bytes{0xF0, 0x42, 0x35, 0x58, function, 0xF7}));
    ASSERT_TRUE(request->intent);
    EXPECT_EQ(request->intent->count(), awaited);
  }
  // The program goes out on the channel the global settings hold.
  live.setPatch({global}, SynthPathInts{{{channel}, 2}});
  // The fake editor's own channel is still 5, so the answer 2 can only come from the global patch
  // set just above.
  EXPECT_EQ(editor.channel({patch}, live, 0), 2);
}

}  // namespace MicrodrellModuleTests
