/*
 * Holds the descriptions of two synth models to the same expectations: sidebar rows, folders,
 * editor trusses, MIDI outputs and the point at which a fetch counts as finished. No fetch is run
 * here. The helpers take the one request out of the editor truss's fetch steps, then apply the
 * stop conditions to bytes built from the trusses' own initial data. Where a model must differ
 * from the other, in ids, names and editor truss, it is checked before the shared loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace AlphaJunoModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

// The tests take the address of this result, so what moduleTruss() points at has to outlive the
// call.
const BasicModuleTruss& one() { return *AlphaJuno::moduleTruss(); }
const BasicModuleTruss& two() { return *AlphaJuno2::moduleTruss(); }

/// The one request a fetch of the path sends, and what its reply must satisfy.
RxMidi::FetchCommand::RequestMsg request(const BasicModuleTruss& module, const SynthPath& path) {
  // The fake editor gets this module's truss map before fetchSteps sees it, so the steps are
  // worked out against the module under test.
  FakeEditor editor;
  editor.trusses = module.editorTruss()->sysexMap();
  const auto steps = module.editorTruss()->fetchSteps(path, editor);
  // No list and a list of another length both throw, which keeps the index below in range and puts
  // the path into the failure. A step that is not a request throws as well, from std::get.
  if (!steps || steps->size() != 1) throw std::logic_error("not one fetch step at " + path.stringPath());
  return std::get<RxMidi::FetchCommand::RequestMsg>((*steps)[0].kind);
}

/// What a fetch of the path has when `received` has arrived: the runner stops on a reply of
/// the awaited size that its truss calls complete.
bool fetchDone(const BasicModuleTruss& module, const SynthPath& path, const Bytes& received) {
  // The intent is read here without a check, so a caller must know that the request has one; the
  // fetch test asserts it for both paths first.
  const auto r = request(module, path);
  const auto truss = module.editorTruss()->sysexMap().at(path);
  // The size is compared first, so the truss judges just those replies that are long enough. A
  // longer reply passes this half too.
  return static_cast<int>(received.size()) >= r.intent->count() && truss->isCompleteFetch(received);
}

std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  // An unexpected kind becomes text, so it shows up as a difference in the sidebar list instead of
  // ending the test with an exception.
  return "other";
}

/// Each section's title and each row as "title@path:kind".
std::vector<std::string> sidebar(const BasicModuleTruss& module) {
  std::vector<std::string> out;
  for (const auto& section : module.sections()) {
    // A section without a title gives "[]", the same as one whose title is empty.
    out.push_back("[" + section.title().value_or("") + "]");
    for (const auto& item : section.items()) out.push_back(item.title + "@" + item.path.stringPath() + ":" + kindOf(item.controller));
  }
  return out;
}

}  // namespace

TEST(AlphaJunoModule, TwoModelsOneDescription) {
  // Taken from the enum and not spelled out, so the check is on how the id is put together, not on
  // the maker's text.
  const std::string maker(Manufacturer(Manufacturer::Case::velkor).shortId());
  EXPECT_EQ(one().productId(), maker + ".alphajuno1");
  EXPECT_EQ(two().productId(), maker + ".alphajuno2");
  EXPECT_EQ(one().model(), "Alpha Juno-1");
  EXPECT_EQ(two().model(), "Alpha Juno-2");
  EXPECT_EQ(one().manufacturer(), two().manufacturer());
  EXPECT_EQ(one().editorTruss()->displayId(), "Alpha Juno-1");
  EXPECT_EQ(two().editorTruss()->displayId(), "Alpha Juno-2");
  EXPECT_NE(one().editorTruss(), two().editorTruss());

  for (const auto* m : {&one(), &two()}) {
    SCOPED_TRACE(m->model());
    EXPECT_EQ(sidebar(*m), (std::vector<std::string>{"[]", "Global@/global:custom", "Tone@/tone:voice", "[Banks]", "Tone Bank@/bank/tone:bank"}));
    EXPECT_EQ(m->colorGuide(), (std::vector<std::string>{"#f73a34", "#3a9fe3", "#dede21", "#e5592e"}));
    // Section 0, item 1: the second row under the untitled section. A row added before Tone would
    // move it, and the title check below would then fail.
    EXPECT_EQ(m->defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(m->title(m->defaultIndexPath()), "Tone");
    // Has to stop the test, because the lookup below dereferences the map.
    ASSERT_TRUE(m->dirMap());
    const auto folder = [m](const SynthPath& p) { return p.directory([m](const SynthPath& key) -> std::optional<std::string> {
      const auto found = m->dirMap()->find(key);
      return found == m->dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    }); };
    EXPECT_EQ(folder({tone}), "Tones");
    EXPECT_EQ(folder({bank, tone}), "Tone Banks");
    EXPECT_TRUE(m->core().configPaths.empty());
    EXPECT_FALSE(m->postAddMessage());

    const auto& editor = *m->editorTruss();
    EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {tone}, {bank, tone}}));
    EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
    EXPECT_EQ(editor.sysexMap().at({tone}), AlphaJunoTone::patchTruss());
    EXPECT_EQ(editor.sysexMap().at({bank, tone}), AlphaJunoTone::bankTruss());
    ASSERT_EQ(editor.midiOuts().size(), 2u);
    EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{tone}));
    EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{bank, tone}));
    // The tone tests expect the same 20 and 30 of patchTransform() and bankTransform(), so a
    // changed throttle has to be changed there too.
    EXPECT_EQ(editor.midiOuts()[0].second.throttle(), 20);
    EXPECT_EQ(editor.midiOuts()[1].second.throttle(), 30);
    EXPECT_TRUE(editor.patchParts().empty());
    EXPECT_TRUE(editor.setupCommands().empty());
    EXPECT_TRUE(editor.midiInEffects().empty());

    // The tone follows the module's channel.
    FakeEditor live;
    live.setPatch({global}, SynthPathInts{{{channel}, 11}});
    EXPECT_EQ(editor.channel({tone}, live, 0), 11);
    // Slot 9 is group 9 / 8 + 1 = 2, number 9 % 8 + 1 = 2.
    EXPECT_EQ(editor.slotTransforms().at({bank, tone}).slot(9), "22");
  }
}

TEST(AlphaJunoModule, FetchesWaitForWhatTheInstrumentSends) {
  for (const auto* m : {&one(), &two()}) {
    SCOPED_TRACE(m->model());
    for (const SynthPath& path : {SynthPath{tone}, SynthPath{bank, tone}}) {
      const auto r = request(*m, path);
      // A start byte and an end byte with nothing between: the request names neither tone nor
      // bank, so the two paths differ in what they wait for.
      EXPECT_EQ(r.message.bytes(), (Bytes{0xF0, 0xF7}));
      ASSERT_TRUE(r.intent);
      EXPECT_TRUE(std::holds_alternative<RxMidi::FetchIntent::GtEq>(r.intent->kind));
    }
    const Bytes toneMessage = AlphaJunoTone::patchTruss()->fileData(AlphaJunoTone::patchTruss()->core.initBodyData);
    EXPECT_TRUE(fetchDone(*m, {tone}, toneMessage));
    // Dropping the last byte takes away the closing F7 as well as one byte of length.
    EXPECT_FALSE(fetchDone(*m, {tone}, Bytes(toneMessage.begin(), toneMessage.end() - 1)));

    const Bytes bankData = AlphaJunoTone::bankTruss()->fileData(AlphaJunoTone::bankTruss()->core.initBodyData);
    // 16 messages of 266 bytes each; the last check of this test relies on it when it cuts 266
    // bytes off the end.
    ASSERT_EQ(bankData.size(), 4256u);
    EXPECT_TRUE(fetchDone(*m, {bank, tone}, bankData));
    EXPECT_FALSE(fetchDone(*m, {bank, tone}, Bytes(bankData.begin(), bankData.end() - 1)));
    // Fifteen of the sixteen messages are not yet a bank.
    EXPECT_FALSE(fetchDone(*m, {bank, tone}, Bytes(bankData.begin(), bankData.end() - 266)));
  }
}

}  // namespace AlphaJunoModuleTests
