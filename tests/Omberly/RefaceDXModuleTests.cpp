// The reface DX module: its sidebar and slot names, and the module running as the application
// runs it, over a fake MIDI system on virtual time with an instrument that answers requests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "ModuleRunFixture.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace RefaceDXModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using Messages = std::vector<Bytes>;
namespace RefaceDX = Omberly::RefaceDX;

namespace {

constexpr std::int32_t synthId = 77;

// Binds the shared fixture to this module, so a test needs only a default-constructed run. The
// struct hides the fixture's name in this namespace, which is why the base is written qualified.
struct ModuleRun : OmberlyFixtures::ModuleRun {
  ModuleRun() : OmberlyFixtures::ModuleRun(RefaceDX::moduleTruss(), "3C9A61F0-5D2B-4E7A-8C31-0F6B2D9E4A17", synthId) {}
};

// Asks the editor truss for its fetch command without running a module. The fake editor gets the
// channel and the truss map first, because fetchCommand is handed that editor. A path with no
// command yields an empty list, so callers assert the size before indexing; a command of another
// kind makes std::get throw.
std::vector<RxMidi::FetchCommand> fetchSteps(const SynthPath& path, int channel) {
  zv::testing::FakeEditor editor;
  editor.channel = channel;
  const auto& t = *RefaceDX::editorTruss();
  for (const auto& [p, truss] : t.core().trussMap()) editor.trusses[p] = truss;
  const auto command = t.fetchCommand(path, editor);
  if (!command) return {};
  return std::get<RxMidi::Command::Nufetch>(command->kind).steps;
}

}  // namespace

TEST(RefaceDXModule, SidebarIdentifierAndSlotNames) {
  const auto& module = *RefaceDX::moduleTruss();
  EXPECT_EQ(module.id(), "omberly.refacedx");
  EXPECT_EQ(module.editorTruss()->displayId(), "Reface DX");
  Strings rows;
  // Flattens the sidebar with a "|" after each section, so one comparison pins the titles, their
  // order and the section breaks.
  for (int s = 0; s < module.numberOfSections(); ++s) {
    for (int r = 0; r < module.numberOfRows(s); ++r) rows.push_back(module.title({s, r}));
    rows.push_back("|");
  }
  EXPECT_EQ(rows, (Strings{"Global", "Voice", "|", "Voice Bank", "|"}));
  EXPECT_EQ(module.defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(module.path({0, 1}), (SynthPath{patch}));
  EXPECT_EQ(module.path({1, 0}), (SynthPath{bank, voice}));

  const auto& editor = *RefaceDX::editorTruss();
  EXPECT_EQ(editor.sysexMap().size(), 3u);
  // Shared pointers compare by address: the map must hold the very object bankTruss() returns. The
  // cast brings both sides to one pointer type.
  EXPECT_EQ(editor.sysexMap().at({bank, voice}), std::static_pointer_cast<const SysexTruss>(RefaceDX::Voice::bankTruss()));
  const auto& slots = editor.slotTransforms().at({bank, voice});
  const auto* user = std::get_if<MemSlot::Transform::User>(&slots.kind);
  ASSERT_NE(user, nullptr);
  // Slots count from 0 and labels from 1, eight to a group: 9 is 1 * 8 + 1, hence "2-2", and 31 is
  // 3 * 8 + 7, hence "4-8".
  EXPECT_EQ(user->fn(0), "1-1");
  EXPECT_EQ(user->fn(7), "1-8");
  EXPECT_EQ(user->fn(9), "2-2");
  EXPECT_EQ(user->fn(31), "4-8");
}

TEST(RefaceDXModule, FetchRequests) {
  const auto voiceSteps = fetchSteps({patch}, 3);
  ASSERT_EQ(voiceSteps.size(), 1u);
  const auto& request = std::get<RxMidi::FetchCommand::RequestMsg>(voiceSteps[0].kind);
  // The channel sits in the low half of the third byte: 0x20 with channel 3 gives 0x23, and the
  // bank requests below, on channel 0, keep 0x20.
  EXPECT_EQ(request.message.bytes(), (Bytes{0xF0, 0x43, 0x23, 0x7F, 0x1C, 0x05, 0x0E, 0x0F, 0x00, 0xF7}));

  // One request per memory, a pause after each reply.
  const auto bankSteps = fetchSteps({bank, voice}, 0);
  Messages requests;
  std::vector<double> waits;
  for (const auto& step : bankSteps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) requests.push_back(r->message.bytes());
    if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind)) waits.push_back(w->seconds);
  }
  ASSERT_EQ(requests.size(), 32u);
  for (std::uint8_t k = 0; k < 32; ++k) {
    EXPECT_EQ(requests[k], (Bytes{0xF0, 0x43, 0x20, 0x7F, 0x1C, 0x05, 0x0E, 0x00, k, 0xF7})) << int(k);
  }
  // Without this an empty list would pass the loop below with nothing checked.
  ASSERT_FALSE(waits.empty());
  for (double w : waits) EXPECT_DOUBLE_EQ(w, 0.2);
}

TEST(RefaceDXModuleRun, FetchesTheBankVoiceByVoice) {
  ModuleRun run;
  const auto& truss = *RefaceDX::Voice::patchTruss();
  // Each memory answers with a voice of its own algorithm and its own slot in the address.
  for (std::uint8_t k = 0; k < 32; ++k) {
    MultiBody body = truss.core.initBodyData;
    // The remainder keeps the algorithm within 0 to 11, so memories 9 and 21 share algorithm 9;
    // the name, numbered from 1, tells them apart.
    truss.setValue(body, {common, algo}, k % 12);
    truss.setName(body, "Voice " + std::to_string(k + 1));
    Bytes reply;
    // The voice's messages are joined into one reply, since a single request has to bring back the
    // whole voice.
    for (const auto& m : RefaceDX::Voice::toMidi(0x00, k).call(body, nullptr)) {
      const Bytes b = m.bytes();
      reply.insert(reply.end(), b.begin(), b.end());
    }
    ASSERT_EQ(reply.size(), 241u);
    run.answers[{0xF0, 0x43, 0x20, 0x7F, 0x1C, 0x05, 0x0E, 0x00, k, 0xF7}] = reply;
  }
  const auto from = run.mark();
  run.editor().fetch({bank, voice});
  // Thirty-two pauses of 0.2 s already take 6.4 s of virtual time, so the run must be played well
  // beyond that.
  run.play(std::chrono::milliseconds(20000));
  const auto asked = run.sent(from);
  ASSERT_EQ(asked.size(), 32u);
  // Byte 8 of a request is the memory number; 0x1F is 31, the last one.
  EXPECT_EQ(asked.back()[8], 0x1F);
  const auto fetched = run.editor().bank({bank, voice});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->patch(9)->value({common, algo}), 9);
  EXPECT_EQ(fetched->patch(31)->value({common, algo}), 31 % 12);
  EXPECT_EQ(fetched->patch(31)->name(), "Voice 32");
}

TEST(RefaceDXModuleRun, AnEditGoesOutAsAParameterChange) {
  ModuleRun run;
  const auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{op, i(3), coarse}, 5}}), true);
  run.play(300ms);
  // Comparing the whole list also proves that the edit sends one message and no more. Operator
  // index 3 appears as 0x03, and the value 5 is the last byte before F7.
  EXPECT_EQ(run.sent(from), (Messages{{0xF0, 0x43, 0x10, 0x7F, 0x1C, 0x05, 0x31, 0x03, 0x16, 0x05, 0xF7}}));
}

}  // namespace RefaceDXModuleTests
