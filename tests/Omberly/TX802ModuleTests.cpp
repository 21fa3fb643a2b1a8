// The TX802 and DX7II modules and their shared editor description.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace TX802ModuleTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;

namespace {

// Flattens the sidebar into one list, closing each section with "|", so that an expected list pins
// both the titles and the places where the sections end.
Strings rowTitles(const BasicModuleTruss& t) {
  Strings out;
  for (int s = 0; s < t.numberOfSections(); ++s) {
    for (int r = 0; r < t.numberOfRows(s); ++r) out.push_back(t.title({s, r}));
    out.push_back("|");
  }
  return out;
}

// Fetch steps written out: "send F0 43 ...", "wait 0.1", "request F0 43 ... =1128".
Strings describe(const FetchSteps& steps) {
  Strings out;
  for (const auto& step : steps) {
    if (const auto* s = std::get_if<RxMidi::FetchCommand::SendMsg>(&step.kind)) {
      out.push_back("send " + hexString(s->message.bytes()));
    } else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind)) {
      // The cast drops any fraction of a millisecond: 0.1 seconds becomes 100 and prints as "wait
      // 100ms".
      out.push_back("wait " + std::to_string(static_cast<int>(w->seconds * 1000)) + "ms");
    } else if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      std::string intent;
      if (r->intent) {
        // An intent of another kind than Eq leaves the text empty, so such a request prints
        // without a count.
        if (const auto* eq = std::get_if<RxMidi::FetchIntent::Eq>(&r->intent->kind)) intent = " =" + std::to_string(eq->count);
      }
      out.push_back("request " + hexString(r->message.bytes()) + intent);
    }
  }
  return out;
}

// Copies the editor's own map of trusses into a fake editor on the given channel, so a fetch can
// be worked out with no instrument attached.
FakeEditor editorOver(const EditorTruss& t, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  for (const auto& [p, truss] : t.core().trussMap()) editor.trusses[p] = truss;
  return editor;
}

// A missing command, or one of another kind, comes back as a one-element list, so a failed
// comparison prints what happened and front() still has an element to read.
Strings fetchOf(const EditorTruss& t, const SynthPath& path, int channel) {
  const auto editor = editorOver(t, channel);
  const auto command = t.fetchCommand(path, editor);
  if (!command) return {"<no fetch>"};
  const auto* nufetch = std::get_if<RxMidi::Command::Nufetch>(&command->kind);
  if (!nufetch) return {"<not one fetch>"};
  return describe(nufetch->steps);
}

}  // namespace

TEST(TX802Module, DescriptionsAndSidebars) {
  struct Case {
    std::shared_ptr<const BasicModuleTruss> truss;
    std::string model, id;
    Strings rows;
  };
  const Case cases[] = {
      {Omberly::TX802::moduleTruss(), "TX802", "omberly.tx802",
       {"Global", "Voice", "Performance", "|", "Voices (1-32)", "Voices (33-64)", "Perf Bank", "|"}},
      {Omberly::DX7ii::moduleTruss(), "DX7II", "omberly.dx7ii", {"Global", "Voice", "|", "Voices (1-32)", "Voices (33-64)", "|"}},
  };
  // Both modules run through the same checks, because their layouts differ only in the performance
  // rows. The model name labels a failure where the expected value itself is the same for both.
  for (const auto& c : cases) {
    const auto& t = *c.truss;
    EXPECT_EQ(t.model(), c.model);
    EXPECT_EQ(t.productId(), c.id);
    EXPECT_EQ(t.editorTruss()->displayId(), "TX802") << c.model;
    EXPECT_EQ(t.colorGuide(), (Strings{"#4acd7d", "#22bdff", "#fd4f45"}));
    EXPECT_EQ(rowTitles(t), c.rows);
    // Row 1 of section 0 is "Voice" in both modules, so either one opens on the path {patch}.
    EXPECT_EQ(t.defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(t.synthPath({0, 1}), SynthPath{patch});
    // Index paths and bank numbers both count from 0: row 1 of section 1, "Voices (33-64)", is
    // bank i(1).
    EXPECT_EQ(t.synthPath({1, 1}), (SynthPath{bank, i(1)}));
    const auto* global = t.item({0, 0});
    ASSERT_TRUE(global);
    EXPECT_EQ(global->title, "Global");

    // Banks file into the plural folder, whichever of the two they are.
    const auto& dirMap = t.dirMap();
    ASSERT_TRUE(dirMap);
    // A path the map lacks gives nullopt instead of an exception. The map's texts are copied into
    // the optional.
    auto name = [&](const SynthPath& p) -> std::optional<std::string> {
      auto found = dirMap->find(p);
      return found == dirMap->end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    EXPECT_EQ((SynthPath{bank, i(1)}).directory(name), "Voice Banks");
  }
  // Checked outside the loop, since the DX7II's first section ends after "Voice" and has no row 2.
  const auto* perfItem = Omberly::TX802::moduleTruss()->item({0, 2});
  ASSERT_TRUE(perfItem);
  EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Perf>(perfItem->controller.kind));
  EXPECT_EQ(perfItem->path, SynthPath{perf});

  // The DX7II keeps its own voices in the same editor layout.
  EXPECT_EQ(Omberly::DX7ii::editorTruss()->sysexMap().at({patch}), Omberly::DX7ii::voiceTruss());
  EXPECT_EQ(Omberly::TX802::editor()->sysexMap().at({bank, i(1)}), Omberly::TX802::Voice::bankTruss());
}

TEST(TX802Module, BankFetchSelectsTheBankThenAsksForBothHalves) {
  // The first argument is the channel, the second the bank: (0, 1) gives device byte 10 and puts
  // 01 before the closing F7 of both sends. A wait follows each of them, ahead of the requests.
  // The counts 1128 and 4104 are the lengths of the two bank dumps.
  EXPECT_EQ(describe(Omberly::TX802::bankFetchCommands(0, 1)),
            (Strings{"send F0 43 10 19 4C 01 F7", "wait 100ms", "send F0 43 10 19 4D 01 F7", "wait 100ms", "request F0 43 20 06 F7 =1128",
                     "request F0 43 20 09 F7 =4104"}));
  // Only the low nibble of the device ID: 0x20 + 0xF3 would wrap into a parameter change.
  EXPECT_EQ(describe(Omberly::TX802::bankFetchCommands(0xF3, 0)).back(), "request F0 43 23 09 F7 =4104");

  const auto& t = *Omberly::TX802::editor();
  // Channel 3 is added to both kinds of status byte: 0x10 becomes 0x13 in the sends and 0x20
  // becomes 0x23 in the requests.
  const auto steps3 = fetchOf(t, {bank, i(0)}, 3);
  // Stops the test here if steps are missing, as the next lines read indices 0 and 4.
  ASSERT_EQ(steps3.size(), 6u);
  EXPECT_EQ(steps3[0], "send F0 43 13 19 4C 00 F7");
  EXPECT_EQ(steps3[4], "request F0 43 23 06 F7 =1128");

  // Without a channel value (or with one that is not a number) the device ID is 0.
  const auto* custom = std::get_if<FetchTransform::Custom>(&t.fetchTransforms().at({bank, i(1)}).kind);
  ASSERT_TRUE(custom);
  EXPECT_EQ(describe(*custom->fn({}, {bank, i(1)})).front(), "send F0 43 10 19 4C 01 F7");
  EditorValueMap patchAnswer;
  // The value the transform lists first is present, but holds a null patch pointer where a channel
  // number would be.
  patchAnswer.insert_or_assign(custom->values.front(), std::shared_ptr<AnySysexPatch>());
  EXPECT_EQ(describe(*custom->fn(patchAnswer, {bank, i(1)})).front(), "send F0 43 10 19 4C 01 F7");
}

TEST(TX802Module, VoiceFetchAsksForTheACEDThenTheVoice) {
  const auto& t = *Omberly::TX802::editor();
  const auto steps = fetchOf(t, {patch}, 0);
  // The ACED comes first in the fetch as it does in a saved voice, and the two counts add up to
  // that file's 220 bytes: 57 + 163.
  EXPECT_EQ(steps, (Strings{"request F0 43 20 05 F7 =57", "request F0 43 20 00 F7 =163"}));
  EXPECT_EQ(fetchOf(t, {patch}, 5).front(), "request F0 43 25 05 F7 =57");
}

TEST(TX802Module, SlotsExtrasAndChannels) {
  const auto& t = *Omberly::TX802::editor();
  // Slot labels count from 1 and run on across the banks: slot 0 of bank i(1) is 32 + 0 + 1 = 33,
  // and slot 31 of bank i(0) is 32.
  EXPECT_EQ(t.slotTransforms().at({bank, i(1)}).slot(0), "33");
  EXPECT_EQ(t.slotTransforms().at({bank, i(0)}).slot(31), "32");
  EXPECT_EQ(t.extraValues().at({patch}).size(), 6u);
  // Operator paths count from 0, so i(5) is the sixth operator. Its switch starts at 1, which is
  // on.
  EXPECT_EQ(t.extraValues().at({patch}).at({voice, op, i(5), on}), 1);
  ASSERT_EQ(t.extraParamOuts().size(), 2u);
  EXPECT_EQ(t.extraParamOuts()[1].first, SynthPath{perf});
  ASSERT_TRUE(t.midiChannels().contains({perf}));
  EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Perf>(t.midiChannels().at({perf}).kind));

  // A voice that arrives whole switches the operators of its DX7 half back on.
  FakeEditor editor;
  // Gathers the answers of the editor's effects together, so the size check below means one
  // further command in total and not one per effect.
  EditorCommands further;
  for (const auto& effect : t.commandEffects()) {
    for (auto& c : effect.call(EditorCommand::changePatch({patch}, PatchChange::push(), true), editor)) further.push_back(std::move(c));
  }
  ASSERT_EQ(further.size(), 1u);
  const auto* multi = further[0].get<EditorCommand::SetExtraMulti>();
  ASSERT_TRUE(multi);
  // The command carries the whole map of initial extras, so a switch turned off earlier goes back
  // to its starting value along with the others.
  EXPECT_EQ(multi->values, t.extraValues().at({patch}));
}

}  // namespace TX802ModuleTests
