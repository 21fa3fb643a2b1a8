// The M1 and M1R modules: the editor's paths, fetches with their mode messages, channels, bank
// names and slots, the effect-type follow-up, the backup, and the two module descriptions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Drell/M1/M1Module.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ModuleText.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace M1ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell;
using zv::testing::FakeEditor;

namespace {

const BasicModuleTruss& m1() { return *M1::moduleTruss(); }
const BasicModuleTruss& m1r() { return *M1R::moduleTruss(); }

// The channel goes into the global patch counted from 0, so 2 turns the header's 30 into 32. The
// fake editor also needs the M1 editor's own trusses. In the texts that come back, the number
// after = is the length of the expected reply, such as 991 for the global data.
std::vector<std::string> fetchText(const SynthPath& path, int channel) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{sp::channel}, channel}});
  editor.trusses = m1().editorTruss()->sysexMap();
  return zv::testing::fetchTexts(*m1().editorTruss(), path, editor);
}

/// The paths and value counts of the follow-up commands.
std::vector<std::string> followUps(const SynthPath& path, const SynthPathInts& values, bool transmit) {
  // A text reads as path, sent or kept, path of the first value and number of values, for example
  // "/patch kept /fx/0/balance/left x10". Other commands become "other" and other kinds of change
  // "?", so an unexpected one shows up in the comparison instead of being dropped. A parameter
  // change needs at least one value here, since its first is read.
  std::vector<std::string> out;
  for (const auto& c : M1::m1FxTypeChangeEffect(path, values, transmit)) {
    const auto* change = std::get_if<EditorCommand::ChangePatch>(&c.kind);
    if (!change) {
      out.push_back("other");
      continue;
    }
    const auto* params = change->change.get<PatchChange::ParamsChange>();
    out.push_back(change->path.stringPath() + (change->transmit ? " sent " : " kept ") +
                  (params ? params->values.begin()->first.stringPath() + " x" + std::to_string(params->values.count()) : "?"));
  }
  return out;
}

}  // namespace

TEST(M1Module, TwoModelsOneEditor) {
  EXPECT_EQ(m1().productId(), "drell.m1");
  EXPECT_EQ(m1r().productId(), "drell.m1r");
  EXPECT_EQ(m1().model(), "M1");
  EXPECT_EQ(m1r().model(), "M1R");
  EXPECT_EQ(m1().editorTruss()->displayId(), "M1");
  EXPECT_EQ(m1r().editorTruss()->displayId(), "M1R");
  // Both modules go through the same expectations, so a change made to one model alone fails under
  // that model's name.
  for (const BasicModuleTruss* m : {&m1(), &m1r()}) {
    SCOPED_TRACE(m->model());
    EXPECT_EQ(zv::testing::sidebarText(*m),
              "[] MIDI Channel@/global Global@/system Program@/patch Combi@/perf[Banks] Program Bank@/bank Combi Bank@/perf/bank[Backup] "
              "Backup@/backup");
    EXPECT_EQ(m->colorGuide(), (std::vector<std::string>{"#2d7ad6", "#1aa0b0", "#4faf5c", "#e08a3a"}));
    // Section 0, row 2, both from 0: the entry after MIDI Channel and Global in the sidebar's
    // untitled first section.
    EXPECT_EQ(m->defaultIndexPath(), (IndexPath{0, 2}));
    EXPECT_EQ(m->title(m->defaultIndexPath()), "Program");
    ASSERT_TRUE(m->dirMap());
    // One library folder for the global data, the one the sidebar's MIDI channel item has too:
    // "Global", not "Global" beside "Globals".
    const auto folder = [m](const SynthPath& path) {
      // directory() gets its names through this lookup, which answers nullopt for a path that has
      // no entry instead of throwing as at() would.
      return path.directory([m](const SynthPath& p) -> std::optional<std::string> {
        const auto found = m->dirMap()->find(p);
        return found == m->dirMap()->end() ? std::nullopt : std::optional(found->second);
      });
    };
    EXPECT_EQ(folder({sp::system}), "Global");
    EXPECT_EQ(folder({global}), "Global");
    EXPECT_EQ(folder({bank}), "Program Banks");
    EXPECT_EQ(folder({perf, bank}), "Combi Banks");
    EXPECT_EQ(folder({perf}), "Combis");
    // The map itself holds the singular; the plural folder names expected above come out of
    // directory().
    EXPECT_EQ(m->dirMap()->at({bank}), "Program Bank");
    EXPECT_EQ(m->dirMap()->at({perf, bank}), "Combi Bank");
    EXPECT_EQ(m->dirMap()->at({perf}), "Combi");
    const auto& editor = *m->editorTruss();
    // The paths are compared as a list, so their order counts as well as their presence.
    EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {sp::system}, {patch}, {perf}, {bank}, {perf, bank}}));
    // The backup is the one composite, named "M1" on both models.
    ASSERT_EQ(editor.compositeMap().size(), 1u);
    EXPECT_EQ(editor.compositeMap().at({backup}), M1::m1BackupTruss());
    const auto& slots = editor.slotTransforms().at({perf, bank});
    // Slots are named by their index in two digits, from 00 to 99, not from 1.
    EXPECT_EQ(slots.slot(0), "00");
    EXPECT_EQ(slots.slot(99), "99");
    EXPECT_EQ(editor.slotTransforms().at({bank}).slot(7), "07");
    // The size is asserted first because the next line indexes the list, and an empty one must end
    // the test there.
    ASSERT_EQ(editor.core().extraParamsOuts.size(), 1u);
    EXPECT_EQ(editor.core().extraParamsOuts[0].first, SynthPath{perf});
  }
  EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Basic>(m1().editorTruss()->midiChannels().at({patch}).kind));
  EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Perf>(m1().editorTruss()->midiChannels().at({perf}).kind));
}

TEST(M1Module, FetchesAndTheirModeMessages) {
  // The channel has to appear in the mode message as well as in the request, so both carry 32. The
  // global data and the banks further down bring a request alone.
  EXPECT_EQ(fetchText({patch}, 2), (std::vector<std::string>{"request F0 42 32 19 10 F7 =170", "send F0 42 32 19 4E 03 10 F7"}));
  EXPECT_EQ(fetchText({perf}, 2), (std::vector<std::string>{"request F0 42 32 19 19 F7 =148", "send F0 42 32 19 4E 01 10 F7"}));
  EXPECT_EQ(fetchText({sp::system}, 0), (std::vector<std::string>{"request F0 42 30 19 0E 00 F7 =991"}));
  EXPECT_EQ(fetchText({bank}, 0), (std::vector<std::string>{"request F0 42 30 19 1C 00 F7 =16350"}));
  EXPECT_EQ(fetchText({perf, bank}, 0), (std::vector<std::string>{"request F0 42 30 19 1D 00 F7 =14179"}));
}

TEST(M1Module, ANewEffectTypeBringsItsValuesUnsent) {
  struct Case {
    std::string what;
    SynthPath path;
    SynthPathInts values;
    bool transmit;
    std::vector<std::string> expected;
  };
  // Follow-ups come for a transmitted change on the program or combination path that holds a type
  // other than 0. Two types in one change give one command each, in effect order. Three values
  // give none, even though two of them are types, so a change of many values at once is not
  // overwritten by an effect's own values.
  const std::vector<Case> cases{
      {"effect 1 of a program", {patch}, SynthPathInts{{{fx, i(0), type}, 10}}, true, {"/patch kept /fx/0/balance/left x10"}},
      {"effect 2 of a combination", {perf}, SynthPathInts{{{fx, i(1), type}, 1}}, true, {"/perf kept /fx/1/balance/left x10"}},
      {"both, effect 1 first",
       {patch},
       SynthPathInts{{{fx, i(0), type}, 2}, {{fx, i(1), type}, 3}},
       true,
       {"/patch kept /fx/0/balance/left x10", "/patch kept /fx/1/balance/left x10"}},
      {"three values at once", {patch}, SynthPathInts{{{fx, i(0), type}, 2}, {{fx, i(1), type}, 3}, {{detune}, 1}}, true, {}},
      {"not transmitted", {patch}, SynthPathInts{{{fx, i(0), type}, 10}}, false, {}},
      {"another path", {bank}, SynthPathInts{{{fx, i(0), type}, 10}}, true, {}},
      {"Thru", {patch}, SynthPathInts{{{fx, i(0), type}, 0}}, true, {}},
      {"no type", {patch}, SynthPathInts{{{detune}, 4}}, true, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(followUps(c.path, c.values, c.transmit), c.expected) << c.what;
  // Stored 10 is Stereo Delay: its word slot comes as one value.
  const auto commands = M1::m1FxTypeChangeEffect({patch}, SynthPathInts{{{fx, i(0), type}, 10}}, true);
  // Index 0 is read next, so a missing command has to end the test here.
  ASSERT_EQ(commands.size(), 1u);
  const auto& change = std::get<EditorCommand::ChangePatch>(commands[0].kind).change;
  EXPECT_EQ(change.get<PatchChange::ParamsChange>()->values[SynthPath({fx, i(0), param, i(0)})], 250);
}

TEST(M1Module, TheBackupHoldsGlobalDataAndBothBanks) {
  const auto& backupTruss = *M1::m1BackupTruss();
  EXPECT_EQ(backupTruss.displayId(), "M1.backup");
  const Bytes global = M1::m1GlobalTruss()->fileData(M1::m1GlobalTruss()->core.initBodyData);
  const Bytes programs = M1::m1ProgramBankTruss()->fileData(M1::m1ProgramBankTruss()->core.initBodyData);
  const Bytes combis = M1::m1CombiBankTruss()->fileData(M1::m1CombiBankTruss()->core.initBodyData);
  const Bytes single = M1::m1ProgramTruss()->fileData(M1::m1ProgramTruss()->core.initBodyData);
  // The path is worked out from the bytes of a dump alone, which is what lets a backup be read in
  // any order. A single program has no place in the backup and gives nullopt, as does a message
  // that breaks off after its fifth byte.
  EXPECT_EQ(M1::m1BackupPath(global), SynthPath{sp::system});
  EXPECT_EQ(M1::m1BackupPath(programs), SynthPath{bank});
  EXPECT_EQ(M1::m1BackupPath(combis), (SynthPath{perf, bank}));
  EXPECT_EQ(M1::m1BackupPath(single), std::nullopt);
  EXPECT_EQ(M1::m1BackupPath(Bytes{0xF0, 0x42, 0x30, 0x19, 0x4C}), std::nullopt);

  // A file in another order, with a single program and a short message among the dumps.
  Bytes file = combis;
  // The combinations come first in the file and the global data third, with the single program
  // between them, so neither order nor position can stand in for recognising the dumps.
  for (const auto* part : {&single, &global, &programs}) file.insert(file.end(), part->begin(), part->end());
  // This one is complete, with header and closing F7, but has no command byte between them.
  for (std::uint8_t b : {0xF0, 0x42, 0x30, 0x19, 0xF7}) file.push_back(b);
  const auto body = backupTruss.bodyData(file);
  // The written order is global data, programs, combinations, whatever the order read. The single
  // program and the short message must leave no trace, and the dumps come back byte for byte
  // because they were written on channel 0.
  Bytes expected = global;
  expected.insert(expected.end(), programs.begin(), programs.end());
  expected.insert(expected.end(), combis.begin(), combis.end());
  EXPECT_EQ(backupTruss.fileData(body), expected);
}

}  // namespace M1ModuleTests
