// The five CZ modules: their sidebar, colours and folders, how the models differ, and a voice
// fetched from the instrument's reply and edited, running as the application runs them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CZModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using namespace Gorran;

namespace {

// Sections are joined with no separator, and a section without a title prints as "[]". One
// untitled section with the item Global gives "[] Global@/global", so a single string pins titles,
// paths and their order.
std::string czSidebar(const BasicModuleTruss& m) {
  std::string out;
  for (const auto& section : m.sections()) {
    out += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) out += " " + item.title + "@" + item.path.stringPath();
  }
  return out;
}

// The lookup answers nullopt for a key the module's map lacks, which leaves the naming to
// directory() itself; an empty map still yields "Patches" for the voice. The map is dereferenced
// unchecked, so it must exist before this is called.
std::string czFolder(const BasicModuleTruss& m, const SynthPath& path) {
  return path.directory([&m](const SynthPath& key) -> std::optional<std::string> {
    const auto found = m.dirMap()->find(key);
    return found == m.dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

/// The module's "Temp Voice" page.
const PatchController::Patch& czVoicePage(const BasicModuleTruss& m) {
  // Index path {0, 1} is the second item of the first section. It must hold a Patch page, since
  // the result of get is dereferenced at once.
  return *m.item({0, 1})->controller.page()->get<PatchController::Patch>();
}

}  // namespace

TEST(CZModule, FiveModelsOneShape) {
  // bankCount is the number of slots a new bank must have; cz1 picks the expected voice truss and
  // the knob count.
  struct Model {
    const BasicModuleTruss* module;
    std::string name, id;
    int bankCount;
    bool cz1;
  };
  const std::vector<Model> models{{CZ101::moduleTruss().get(), "CZ-101", "gorran.cz101", 16, false},
                                  {CZ1000::moduleTruss().get(), "CZ-1000", "gorran.cz1000", 16, false},
                                  {CZ3000::moduleTruss().get(), "CZ-3000", "gorran.cz3000", 32, false},
                                  {CZ5000::moduleTruss().get(), "CZ-5000", "gorran.cz5000", 32, false},
                                  {CZ1::moduleTruss().get(), "CZ-1", "gorran.cz1", 64, true}};
  for (const auto& model : models) {
    SCOPED_TRACE(model.name);
    const BasicModuleTruss& m = *model.module;
    EXPECT_EQ(m.productId(), model.id);
    EXPECT_EQ(m.model(), model.name);
    EXPECT_EQ(m.editorTruss()->displayId(), model.name);
    EXPECT_EQ(czSidebar(m), "[] Global@/global Temp Voice@/voice Voice Bank@/bank/voice");
    EXPECT_EQ(m.colorGuide(), (std::vector<std::string>{"#ad41ef", "#b5d029", "#7520f9", "#20f975"}));
    EXPECT_EQ(m.defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(m.title(m.defaultIndexPath()), "Temp Voice");
    // This has to stop the test on a missing map, because the next check and czFolder both
    // dereference it.
    ASSERT_TRUE(m.dirMap());
    EXPECT_TRUE(m.dirMap()->empty());
    // No folder names of their own: the temporary voice files with the other models' patches.
    EXPECT_EQ(czFolder(m, {voice}), "Patches");
    EXPECT_EQ(czFolder(m, {bank, voice}), "Voice Banks");
    EXPECT_TRUE(m.core().configPaths.empty());
    EXPECT_FALSE(m.postAddMessage());
    // The map holds trusses by a general type, so the cast is needed to reach the bank's initial
    // bodies, one per slot.
    const auto bankTruss = std::dynamic_pointer_cast<const SingleBankTruss>(m.editorTruss()->sysexMap().at({bank, voice}));
    ASSERT_TRUE(bankTruss);
    EXPECT_EQ(bankTruss->core.initBodyData.size(), static_cast<std::size_t>(model.bankCount));
    // Pointers are compared here, not contents: the four models other than the CZ-1 must share one
    // and the same voice truss.
    EXPECT_EQ(m.editorTruss()->sysexMap().at({voice}), model.cz1 ? CZ1::Voice::patchTruss() : CZ101::Voice::patchTruss());
    // The CZ-1's voice page alone has a velocity knob beside the end point.
    const auto& dca = *czVoicePage(m).builders[2].get<PatchControllerBuilder::Children>()->child->get<PatchController::Patch>();
    // Builders are found by position, so reordering the page's builders means changing these
    // indices too.
    const auto& left = *dca.builders[2].get<PatchControllerBuilder::Panel>();
    EXPECT_EQ(left.items[0].items.size(), model.cz1 ? 3u : 2u);
  }
}

TEST(CZModuleRun, AVoiceFetchedFromTheReplyAndAnEditSentWhole) {
  // One case for each voice truss. command is the form byte of the fetch request; the voice sent
  // after an edit carries command + 0x10, so 0x10 becomes 0x20 and 0x11 becomes 0x21.
  struct Case {
    std::shared_ptr<const BasicModuleTruss> module;
    const SinglePatchTruss* voice;
    std::uint8_t command;
    std::string uuid;
  };
  const std::vector<Case> cases{
      {CZ101::moduleTruss(), CZ101::Voice::patchTruss().get(), 0x10, "3C8E1F42-7B2D-4A95-8E61-C0D7A5B39F12"},
      {CZ1::moduleTruss(), CZ1::Voice::patchTruss().get(), 0x11, "9A4D2E71-0C5B-4F38-B6E9-27D1F8A40C63"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module->model());
    OmberlyFixtures::ModuleRun run(c.module, c.uuid, 62);
    Bytes body = c.voice->core.initBodyData;
    // This value is planted in the reply and looked for twice: in the editor after the fetch, and
    // in the message sent after a different parameter is edited.
    c.voice->setValue(body, {detune, fine}, 33);
    int requests = 0;
    run.instrument = [&](const Bytes& message) -> std::vector<Bytes> {
      // The whole request must match byte for byte; any other message gets no answer and is not
      // counted.
      if (message != Bytes{0xF0, 0x44, 0x00, 0x00, 0x70, c.command, 0x60, 0x70, 0x31, 0xF7}) return {};
      ++requests;
      // The instrument answers without the location byte: six header bytes, the body, F7.
      Bytes reply{0xF0, 0x44, 0x00, 0x00, 0x70, 0x30};
      // A CZ-101 reply comes to 6 + 256 + 1 = 263 bytes, one fewer than the 264 of a voice
      // message.
      reply.insert(reply.end(), body.begin(), body.end());
      reply.push_back(0xF7);
      return {reply};
    };
    run.editor().fetch({voice});
    run.play();
    ASSERT_EQ(requests, 1);
    ASSERT_TRUE(run.editor().patch({voice}));
    EXPECT_EQ(run.editor().patch({voice})->value({detune, fine}), 33);

    // Marking after the fetch keeps its request out of the messages counted below.
    const auto from = run.mark();
    run.module->changePatch({voice}, PatchChange::paramsChange(SynthPathInts{{{vib, depth}, 45}}), true);
    run.play(1000ms);
    const auto sent = run.sent(from);
    // One changed parameter must give exactly one message, and sent[0] may be read only once that
    // holds.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(static_cast<int>(sent[0].size()), c.command == 0x10 ? CZ101::Voice::messageCount : CZ1::Voice::messageCount);
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 7),
              (Bytes{0xF0, 0x44, 0x00, 0x00, 0x70, static_cast<std::uint8_t>(c.command + 0x10), 0x60}));
    const Bytes sentBody = c.voice->bodyData(sent[0]);
    // The 45 is the edit and the 33 came with the reply, so the message carries the fetched voice
    // with the edit applied.
    EXPECT_EQ(c.voice->getValue(sentBody, {vib, depth}), 45);
    EXPECT_EQ(c.voice->getValue(sentBody, {detune, fine}), 33);
  }
}

}  // namespace CZModuleTests
