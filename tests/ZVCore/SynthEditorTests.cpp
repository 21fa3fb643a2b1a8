// The editor of a module on virtual time: its document, its managers, the runner's queue and
// the start-up delays all run on executors of one scheduler.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SynthEditorDocument.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/InstantDestination.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthEditorTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::Recorder;

namespace {

const SynthPath voicePath{voice};
const SynthPath bankPath{bank, i(1)};
const SynthPath globalPath{global};
const SynthPath levelOf0{op, i(0), level};
const SynthPath levelOf1{op, i(1), level};

// Declared in the order in which the parts need each other: the executors come from `clock`, and
// the editor is last so that it is destroyed before the executors and the folder it uses.
struct EditorFixture {
  zv::testing::TempFolder folder;
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  std::shared_ptr<BasicEditorTruss> truss = zv::testing::documentEditorTruss();
  std::shared_ptr<SynthEditor> editor;

  SynthEditor& create(std::optional<std::filesystem::path> base = std::nullopt) {
    // By default the state lives in a subfolder that doesn't exist yet, so the editor has to make
    // it. Until the clock moves, the new editor is not loaded and its lookups find nothing.
    editor = SynthEditor::create({.baseURL = base.value_or(folder.path() / "module"),
                                  .editorTruss = truss,
                                  .mainExecutor = main,
                                  .ioExecutor = io,
                                  .commandExecutor = &cmd});
    return *editor;
  }
  /// Created and loaded, the gate still closed.
  SynthEditor& open() {
    create();
    // Advancing by zero runs what is due now without letting time pass. That is enough to load the
    // document, while transmission starts a second later.
    clock.advanceBy(0s);
    return *editor;
  }
  // Goes through the editor like any other patch change and therefore has no effect before
  // loading. The last argument keeps the change from being marked for sending.
  void setGlobal(const SynthPathMap<int>& values) { editor->changePatch(globalPath, PatchChange::paramsChange(values), false); }
  std::shared_ptr<PatchStateManager> voiceManager() const { return editor->stateManager<PatchStateManager>(voicePath); }
};

// Gives the expected sequences a readable form, such as "params /voice". Patch changes other than
// replace and params are all called "change", and a command that is none of the kinds tested here
// is called "fetch".
std::string kindOf(const EditorCommand& command) {
  if (const auto* c = command.get<EditorCommand::ChangePatch>()) {
    if (c->change.get<PatchChange::Replace>()) return "replace " + c->path.stringPath();
    if (c->change.get<PatchChange::ParamsChange>()) return "params " + c->path.stringPath();
    return "change " + c->path.stringPath();
  }
  if (command.get<EditorCommand::SetExtra>()) return "setExtra";
  if (command.get<EditorCommand::SetExtraMulti>()) return "setExtraMulti";
  return "fetch";
}

std::vector<std::string> kinds(const Recorder<EditorCommand>& recorder) {
  std::vector<std::string> out;
  for (const auto& [at, command] : recorder.elements()) out.push_back(kindOf(command));
  return out;
}

// ---- Start-up ----

TEST(SynthEditor, StartsUpInItsFixedOrder) {
  EditorFixture f;
  // The extra value starts at 0 and the setup commands bring 42 and 7, so the values checked at
  // the end can only come from those commands.
  f.truss->extraValues().insert_or_assign(voicePath, SynthPathMap<int>{{levelOf0, 0}});
  f.truss->setupCommands() = {EditorCommand::changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 42}}), true),
                              EditorCommand::setExtra(voicePath, levelOf1, 7)};
  auto& editor = f.create();
  // Subscribed before loading, so that no command shown during the start-up is missed.
  Recorder<EditorCommand> commands(editor.commands(), f.clock);

  int handled = 0;
  // Given before the document exists, so the handler has to wait. The checks that follow describe
  // this state: lookups give nothing, but they may be made.
  editor.load([&handled] { ++handled; });
  EXPECT_EQ(editor.map(voicePath), std::nullopt);
  EXPECT_EQ(editor.truss(voicePath), nullptr);
  EXPECT_EQ(editor.patch(voicePath), nullptr);
  EXPECT_EQ(editor.undoManager(voicePath), nullptr);
  EXPECT_FALSE(editor.loaded().value());
  EXPECT_EQ(handled, 0);

  f.clock.advanceBy(0s);
  EXPECT_TRUE(editor.loaded().value());
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(editor.map(voicePath), voicePath);
  EXPECT_EQ(editor.truss(voicePath), fixtureVoiceTruss());
  ASSERT_NE(editor.patch(voicePath), nullptr);
  EXPECT_NE(editor.undoManager(voicePath), nullptr);
  // One undo manager serves the voice and the bank together.
  EXPECT_EQ(editor.undoManager(voicePath), editor.undoManager(bankPath));

  // The gate opens exactly 1000 ms after loading.
  f.clock.advanceBy(999ms);
  EXPECT_FALSE(editor.isTransmitting());
  f.clock.advanceBy(1ms);
  EXPECT_TRUE(editor.isTransmitting());

  // Two more seconds follow the opening of the gate: nothing at 2999 ms, and all setup commands
  // together at 3000 ms.
  f.clock.advanceBy(1999ms);
  EXPECT_EQ(commands.size(), 0u);
  f.clock.advanceBy(1ms);
  // A patch change run as a command shows once as made and once as run.
  EXPECT_EQ(kinds(commands), (std::vector<std::string>{"params /voice", "params /voice", "setExtra"}));
  for (const auto& [at, command] : commands.elements()) EXPECT_EQ(at, 3000ms);
  EXPECT_EQ(editor.patch(voicePath)->value(levelOf0), 42);
  // Nobody set this extra value directly. It followed the parameter change, because the truss
  // gives an extra value for the same parameter.
  EXPECT_EQ(editor.getExtra(voicePath, levelOf0), 42);
  EXPECT_EQ(editor.getExtra(voicePath, levelOf1), 7);

  int later = 0;
  editor.load([&later] { ++later; });
  // An editor that is already loaded calls the handler at once, without a step of the clock.
  EXPECT_EQ(later, 1);
  f.clock.advanceBy(10s);
  // Neither the setup commands nor the first handler run a second time.
  EXPECT_EQ(commands.size(), 3u);
  EXPECT_EQ(handled, 1);
}

TEST(SynthEditor, MakesTheFolderOfItsStateAndGoesOnWithoutIt) {
  {
    EditorFixture f;
    // Both levels are missing, so the parents of the folder have to be made too.
    const auto base = f.folder.path() / "modules" / "one";
    f.create(base);
    EXPECT_TRUE(std::filesystem::is_directory(base));
  }
  EditorFixture f;
  // A plain file stands where a parent folder is needed, so making the folder fails whatever the
  // user's rights are.
  std::ofstream(f.folder.path() / "plain") << "not a folder";
  ConsoleCapture console;
  auto& editor = f.create(f.folder.path() / "plain" / "module");
  // The message comes from create() itself, since the clock has not moved yet.
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_TRUE(console.lines()[0].starts_with("Error creating directory for editor: ")) << console.lines()[0];
  f.clock.advanceBy(0s);
  EXPECT_TRUE(editor.loaded().value());
  EXPECT_NE(editor.patch(voicePath), nullptr);
  // Loading without a folder works from initial objects and has nothing further to report.
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST(SynthEditor, TransmitGatePassesOnlyPresentCommandsWhileOpen) {
  VirtualScheduler clock;
  PublishSubject<std::optional<RxMidi::Command>> commands;
  // Closed at the start, as in an editor that has just been loaded.
  BehaviorSubject<bool> gate(false);
  Recorder<RxMidi::Command> passed(transmitGate(commands.asObservable(), gate.asObservable()), clock);
  const auto note = [](std::uint8_t n) { return RxMidi::Command::sendMsg(MidiMessage::noteOn(0, n, 1)); };

  // Lost for good: opening the gate in the next step doesn't bring it back.
  commands.onNext(note(1));
  gate.onNext(true);  // the gate's own change sends nothing
  commands.onNext(note(2));
  // An empty command is dropped even while the gate is open.
  commands.onNext(std::nullopt);
  gate.onNext(false);
  commands.onNext(note(3));
  // Of three notes and one empty command just note 2 arrives, the one sent between opening and
  // closing.
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(std::get<RxMidi::Command::SendMsg>(passed.last().kind).message, MidiMessage::noteOn(0, 2, 1));
}

// ---- Lookups ----

TEST(SynthEditor, MapsPathsThroughTheirTransforms) {
  EditorFixture f;
  auto& editor = f.open();
  // No transform; a transform whose controlling value is missing.
  EXPECT_EQ(editor.map(voicePath), voicePath);
  EXPECT_EQ(editor.map({edit}), SynthPath{edit});
  // Mapping and finding are two steps: [edit] maps to itself, but nothing is there.
  EXPECT_EQ(editor.truss({edit}), nullptr);

  // [patch] follows the global level: 0 the voice, 1 the bank, 2 nothing.
  EXPECT_EQ(editor.map({patch}), voicePath);
  EXPECT_EQ(editor.truss({patch}), fixtureVoiceTruss());
  EXPECT_NE(editor.patch({patch}), nullptr);
  // The level leads [patch] to the bank. All lookups follow at once, and the one for patches now
  // gives null because the object found there is a bank.
  f.setGlobal({{{level}, 1}});
  EXPECT_EQ(editor.truss({patch}), fixtureVoiceBankTruss());
  EXPECT_EQ(editor.patch({patch}), nullptr);
  EXPECT_NE(editor.bank({patch}), nullptr);
  f.setGlobal({{{level}, 2}});
  // With no target the path is not mapped at all, and the lookups that depend on it give null
  // instead of falling back to [patch] itself.
  EXPECT_EQ(editor.map({patch}), std::nullopt);
  EXPECT_EQ(editor.truss({patch}), nullptr);
  EXPECT_EQ(editor.zevudedov({patch}), nullptr);

  EXPECT_EQ(editor.truss({backup}), zv::testing::voiceAndBankBackupTruss());
  EXPECT_NE(std::dynamic_pointer_cast<AnyMultiZevudedov>(editor.zevudedov({backup})), nullptr);
  EXPECT_EQ(editor.truss({bank, i(2)}), nullptr);
  // A lookup for one kind of object gives null on a path that holds another kind.
  EXPECT_EQ(editor.bank(voicePath), nullptr);
  EXPECT_EQ(editor.patch(bankPath), nullptr);
}

TEST(SynthEditor, FindsTheBankTrussOfAPatchTrussByItsDisplayId) {
  EditorFixture f;
  // Not loaded on purpose: the editor truss alone answers this question.
  auto& editor = f.create();
  // Another truss value under the same display id finds the same bank.
  const SinglePatchTruss sameId("fixture-voice", Parms{}, zv::testing::fixtureVoiceOptions());
  // Parameters and options are those of the fixture, so the different id is the one reason for
  // finding nothing. The truss above is the opposite case, with the right id and no parameters.
  const SinglePatchTruss otherId("other-voice", zv::testing::fixtureVoiceParms(), zv::testing::fixtureVoiceOptions());
  EXPECT_EQ(editor.bankTruss(*fixtureVoiceTruss()), fixtureVoiceBankTruss());
  EXPECT_EQ(editor.bankTruss(sameId), fixtureVoiceBankTruss());
  EXPECT_EQ(editor.bankTruss(otherId), nullptr);
}

TEST(SynthEditor, NamesMemorySlots) {
  EditorFixture f;
  // Describes slots for a bank that the editor truss doesn't have, which separates the name of a
  // slot from the object behind it.
  f.truss->slotTransforms().insert_or_assign(SynthPath{bank, i(2)}, MemSlot::Transform::offset(1));
  auto& editor = f.create();
  // The name of the slot needs no loaded bank, while the patch in it is unknown and shown as "?".
  EXPECT_EQ(editor.patchInfo({bankPath, 2}), std::make_pair(std::string("I-3"), std::string("?")));  // no bank yet
  f.clock.advanceBy(0s);

  auto named = zv::testing::voiceNamed("ORGAN");
  editor.changeBank(bankPath, BankChange::patchChange({{2, named}}));
  EXPECT_EQ(editor.patchInfo({bankPath, 2}), std::make_pair(std::string("I-3"), std::string("ORGAN")));
  // A path that isn't described as holding slots is treated like the "off" slot, whatever the
  // number.
  EXPECT_EQ(editor.patchInfo({voicePath, 2}), std::make_pair(std::string("Off"), std::string("--")));
  EXPECT_EQ(editor.patchInfo(MemSlot::off()), std::make_pair(std::string("Off"), std::string("--")));
  // A user slot whose path holds no bank.
  EXPECT_EQ(editor.patchInfo({{bank, i(2)}, 4}), std::make_pair(std::string("5"), std::string("?")));
  // A slot beyond those the bank can name also gives "?", although the bank is loaded by now.
  EXPECT_EQ(editor.patchInfo({bankPath, 40}).second, "?");
}

TEST(SynthEditor, KeepsExtraValuesOnlyWhereTheTrussGivesThem) {
  EditorFixture f;
  f.truss->extraValues().insert_or_assign(voicePath, SynthPathMap<int>{{levelOf0, 1}, {levelOf1, 2}});
  auto& editor = f.create();
  // The truss gives extra values for the voice and none for the bank, so both calls are dropped
  // without an error and the bank still has no map afterwards.
  editor.setExtra(bankPath, {level}, 3);
  editor.setExtraMulti(bankPath, {{{level}, 3}});
  EXPECT_EQ(editor.getExtra(bankPath), std::nullopt);
  EXPECT_EQ(editor.getExtra(bankPath, {level}), std::nullopt);

  editor.setExtra(voicePath, {algo}, 5);
  // Merges into what is there: the second level goes from 2 to 20, feedback is added and the first
  // level stays at 1. Within a path that has extra values new keys are accepted, as algo shows
  // too.
  editor.setExtraMulti(voicePath, {{levelOf1, 20}, {{feedback}, 6}});
  EXPECT_EQ(editor.getExtra(voicePath), (SynthPathMap<int>{{levelOf0, 1}, {levelOf1, 20}, {{algo}, 5}, {{feedback}, 6}}));
  EXPECT_EQ(editor.getExtra(voicePath, {transpose}), std::nullopt);
  // The truss keeps its own.
  EXPECT_EQ(f.truss->extraValues().at(voicePath).size(), 2u);
}

TEST(SynthEditor, OffersTheParameterDescriptionsOfPatchPaths) {
  EditorFixture f;
  auto& editor = f.create();
  EXPECT_EQ(editor.paramsOutput(voicePath), std::nullopt);  // not loaded
  f.clock.advanceBy(0s);
  // Asserted because the optional is dereferenced in the next lines.
  ASSERT_TRUE(editor.paramsOutput(voicePath));
  Recorder<ParmMap> params(*editor.paramsOutput(voicePath), f.clock);
  Recorder<ParmMap> parms(*editor.parmsOutput(voicePath), f.clock);
  // The descriptions arrive on subscribing, with no change and no step of the clock needed.
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params.last().size(), zv::testing::fixtureVoiceParms().size());
  const auto& parms0 = zv::testing::fixtureVoiceParms();
  const auto described = std::find_if(parms0.begin(), parms0.end(), [](const Parm& p) { return p.path == levelOf0; });
  ASSERT_NE(described, parms0.end());
  EXPECT_EQ(params.last().at(levelOf0).b, described->b);
  EXPECT_EQ(parms.size(), 1u);
  // A bank and a backup have no parameters of their own, so there is no output at all rather than
  // one with an empty map.
  EXPECT_EQ(editor.paramsOutput(bankPath), std::nullopt);
  EXPECT_EQ(editor.parmsOutput({backup}), std::nullopt);
}

// ---- Values and MIDI channels ----

TEST(SynthEditor, ValuesOfTransforms) {
  EditorFixture f;
  f.truss->midiChannels().insert_or_assign(voicePath, MidiChannelTransform::basic());
  auto& editor = f.open();
  EXPECT_EQ(editor.value(std::nullopt), EditorValue(0));
  EXPECT_EQ(editor.intValue(std::nullopt), 0);
  // The editor's channel, not the transform's default.
  EXPECT_EQ(editor.value(EditorValueTransform::basicChannel(3)), EditorValue(0));
  // No bank has that number, so the transform falls back to its own default of 7.
  EXPECT_EQ(editor.intValue(EditorValueTransform::value({bank, i(2)}, {level}, 7)), 7);
  EXPECT_EQ(editor.intValue(EditorValueTransform::constant(12)), 12);

  ASSERT_NE(editor.patch(voicePath), nullptr);
  // Caught by hand and not with EXPECT_THROW, because the kind and the text of the error matter as
  // well. FAIL() covers the case that nothing is thrown.
  try {
    editor.intValue(EditorValueTransform::patch(voicePath));
    FAIL() << "an integer from a patch";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
    EXPECT_EQ(e.msg(), "Bad transform!");
  }

  // An editor truss without a global patch.
  EditorFixture g;
  // Replaced before opening, since the editor takes its truss when it is created. Without a global
  // patch there is no channel to read, and the answer is 0 and not the 3 that the transform
  // carries.
  g.truss = std::make_shared<BasicEditorTruss>("voice-only", TrussList{{voicePath, fixtureVoiceTruss()}});
  g.truss->midiChannels().insert_or_assign(voicePath, MidiChannelTransform::basic());
  auto& alone = g.open();
  EXPECT_EQ(alone.value(EditorValueTransform::basicChannel(3)), EditorValue(0));
}

TEST(SynthEditor, MidiChannelsOfRulesAndPaths) {
  EditorFixture f;
  auto& editor = f.open();
  f.setGlobal({{{channel}, 9}});
  // No rules at all.
  EXPECT_EQ(editor.basicChannel(), 0);
  // The global channel 9 goes through the function and gives 10. A rule handed over directly is
  // worked out even though the truss has no rules.
  EXPECT_EQ(editor.midiChannel(MidiChannelTransform::basic([](int c) { return c + 1; })), 10);
  // The global level is still 0, so the function gives 2.
  EXPECT_EQ(editor.midiChannel(MidiChannelTransform::patch(globalPath, {level}, [](int v) { return v + 2; })), 2);
  EXPECT_EQ(editor.midiChannel(MidiChannelTransform::perf()), 0);
  // A perf rule gives 0 until a perf channel is set.
  editor.setPerfChannel(7);
  EXPECT_EQ(editor.midiChannel(MidiChannelTransform::perf()), 7);

  // With a perf rule on the first path, the basic rule still gives the module's channel.
  f.truss->midiChannels().insert_or_assign(bankPath, MidiChannelTransform::perf());
  f.truss->midiChannels().insert_or_assign(voicePath, MidiChannelTransform::basic());
  // The basic rule is found behind the perf rule of another path and gives the global channel 9,
  // not the perf channel 7.
  EXPECT_EQ(editor.basicChannel(), 9);
  EXPECT_EQ(editor.midiChannel(bankPath), 7);
  EXPECT_EQ(editor.midiChannel(voicePath), 9);
  EXPECT_EQ(editor.midiChannel(globalPath), 0);  // no rule of its own

  // Without a basic rule: the rule of the first path.
  f.truss->midiChannels() = {{voicePath, MidiChannelTransform::e(EditorValueTransform::constant(4))},
                             {{voice, i(1)}, MidiChannelTransform::e(EditorValueTransform::constant(6))}};
  // [voice] comes before [voice, 1], so its constant 4 is used and not the 6.
  EXPECT_EQ(editor.basicChannel(), 4);

  try {
    // The function would give 1, a good channel. The error comes from its input, because a whole
    // patch can't serve as a number here.
    editor.midiChannel(MidiChannelTransform::custom({EditorValueTransform::patch(voicePath)}, [](const auto&) { return 1; }));
    FAIL() << "a channel from a patch";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.msg(), "Bad transform to MCT!");
  }
}

TEST(SynthEditorDeathTest, AFailingChannelRuleIsABrokenDescription) {
  EditorFixture f;
  // The same kind of rule as in the test above, but now it belongs to a path of the truss. Asking
  // for it by path ends the program, where working out a rule handed over directly throws.
  f.truss->midiChannels().insert_or_assign(voicePath,
                                           MidiChannelTransform::custom({EditorValueTransform::patch(voicePath)}, [](const auto&) { return 1; }));
  auto& editor = f.open();
  // The program's last words go where the death test reads them.
  const auto toStderr = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  };
  // The statement runs in a child process. The sink set there is not seen by the parent, which is
  // why the second check sets it again.
  EXPECT_DEATH(
      {
        setConsoleSink(toStderr);
        editor.midiChannel(voicePath);
      },
      "The MIDI channel rule of /voice fails: Bad transform to MCT!");
  // Asking for the module's channel meets the same rule, so it ends in the same way and names the
  // same path.
  EXPECT_DEATH(
      {
        setConsoleSink(toStderr);
        editor.basicChannel();
      },
      "The MIDI channel rule of /voice fails: Bad transform to MCT!");
}

// ---- Changes and commands ----

TEST(SynthEditor, AParameterChangeUpdatesExtraValuesBeforeTheManagerSeesIt) {
  EditorFixture f;
  f.truss->extraValues().insert_or_assign(voicePath, SynthPathMap<int>{{levelOf0, 0}, {levelOf1, 0}});
  auto& editor = f.open();
  std::vector<std::optional<SynthPathMap<int>>> seen;
  // The handler runs in the middle of the change. What it reads from the editor shows whether the
  // extra values were updated before the manager passed the change on.
  auto subscription = editor.patchChangesOutput(voicePath)->subscribe(
      [&seen, &editor](const SynthEditor::PatchChangeOutput& out) {
        // Other kinds of elements are skipped, so `seen` counts the parameter change alone.
        if (out.first.get<PatchChange::ParamsChange>()) seen.push_back(editor.getExtra(voicePath));
      });
  editor.changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 30}, {levelOf1, 31}}), true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (SynthPathMap<int>{{levelOf0, 30}, {levelOf1, 31}}));
  EXPECT_EQ(editor.patch(voicePath)->value(levelOf1), 31);
}

TEST(SynthEditor, FollowUpsOfEffectsRunAfterTheChangeAndShowTwice) {
  EditorFixture f;
  // Answers a replaced voice with a parameter change that sets one level to 50.
  f.truss->commandEffects().push_back(EditorCommandEffect::patchPushReplaceChange(voicePath, {{levelOf0, 50}}));
  auto& editor = f.open();
  Recorder<EditorCommand> commands(editor.commands(), f.clock);
  Recorder<PatchStateManager::Output> managed(f.voiceManager()->output(), f.clock);
  // Drops what the manager's output gave on subscribing, so that the indices below start at the
  // change under test.
  managed.clear();

  editor.changePatch(voicePath, PatchChange::replace(zv::testing::voiceNamed("NEW")), true);
  // The replacement shows once. Its follow-up shows twice, as a change that is made and then as a
  // command that has been run.
  EXPECT_EQ(kinds(commands), (std::vector<std::string>{"replace /voice", "params /voice", "params /voice"}));
  // The follow-up keeps the flag the effect gave it.
  EXPECT_FALSE(commands.last().get<EditorCommand::ChangePatch>()->transmit);
  // Twice among the commands but once at the manager: showing a follow-up again doesn't apply it
  // again.
  ASSERT_EQ(managed.size(), 2u);
  EXPECT_NE(managed.elements()[0].second.change.get<PatchChange::Replace>(), nullptr);
  EXPECT_TRUE(managed.elements()[0].second.transmit);
  EXPECT_NE(managed.elements()[1].second.change.get<PatchChange::ParamsChange>(), nullptr);
  EXPECT_FALSE(managed.elements()[1].second.transmit);
  EXPECT_EQ(editor.patch(voicePath)->name(), "NEW");
  // The follow-up worked on the new patch. Run before the replacement, its 50 would have been lost
  // with the old one.
  EXPECT_EQ(editor.patch(voicePath)->value(levelOf0), 50);
}

// voice → perf → extra: each change runs what it leads to before the runner shows it again;
// a command of another kind shows once.
TEST(SynthEditor, FollowUpsOfFollowUpsRunInsideTheirOwnChange) {
  EditorFixture f;
  const SynthPath perfPath{perf};
  f.truss->commandEffects().push_back(
      EditorCommandEffect::crossPatchParamsChange([perfPath](const SynthPath& p, const SynthPathInts& v, bool t) {
        // A change of the voice leads to one of perf, and a change of any other path leads to
        // setExtra. The chain therefore ends after two steps.
        if (p == voicePath) return EditorCommands{EditorCommand::changePatch(perfPath, PatchChange::paramsChange(v), t)};
        return EditorCommands{EditorCommand::setExtra(voicePath, levelOf1, 1)};
      }));
  // Needed for the last step: without a map for this path, setExtra would be dropped.
  f.truss->extraValues().insert_or_assign(voicePath, SynthPathMap<int>{{levelOf1, 0}});
  auto& editor = f.open();
  Recorder<EditorCommand> commands(editor.commands(), f.clock);
  editor.changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 1}}), true);
  // Read from the outside in: the voice changes, perf is shown as made, its own follow-up runs,
  // and then perf is shown as run. If follow-ups waited in a common queue, setExtra would come
  // last.
  EXPECT_EQ(kinds(commands), (std::vector<std::string>{"params /voice", "params /perf", "setExtra", "params /perf"}));
  EXPECT_EQ(editor.getExtra(voicePath, levelOf1), 1);
}

TEST(SynthEditor, EffectsSeeTheEditorBeforeTheChange) {
  EditorFixture f;
  std::vector<std::optional<int>> seen;
  // Notes what the editor holds while the effect is being asked, and answers with no commands so
  // that nothing else is set off.
  f.truss->commandEffects().push_back(EditorCommandEffect::multiEd([&seen](const EditorCommand&, const AnySynthEditor& editor) {
    seen.push_back(editor.parameter(voicePath, levelOf0));
    return EditorCommands{};
  }));
  auto& editor = f.open();
  editor.changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 70}}), true);
  editor.changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 71}}), true);
  // Before the change to 70 the effect sees 0, and before the change to 71 it sees 70. It lags one
  // step behind the commands.
  EXPECT_EQ(seen, (std::vector<std::optional<int>>{0, 70}));
  EXPECT_EQ(editor.parameter(voicePath, levelOf0), 71);
}

TEST(SynthEditor, EffectsThatAnswerThemselvesStopAtTheDepthLimit) {
  EditorFixture f;
  // Answers each level v with v + 1, so a change calls forth the next one without end. The
  // remainder keeps the value below 100.
  f.truss->commandEffects().push_back(EditorCommandEffect::patchParamChange(
      voicePath, levelOf0, [](int v, bool transmit) { return std::make_pair(SynthPathInts{{levelOf0, (v + 1) % 100}}, transmit); }));
  auto& editor = f.open();
  Recorder<EditorCommand> commands(editor.commands(), f.clock);
  ConsoleCapture console;
  editor.changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 0}}), true);
  // The change itself, then sixteen levels of follow-ups, each shown twice.
  EXPECT_EQ(commands.size(), 1u + 2u * maxCommandEffectDepth);
  // The first change sets 0 and each level of follow-ups adds one, so the final value counts the
  // levels that ran.
  EXPECT_EQ(editor.parameter(voicePath, levelOf0), maxCommandEffectDepth);
  // The limit is reported once, where the chain is cut, and not again on the way back.
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_TRUE(console.lines()[0].starts_with("Command effects lead too deep at /voice")) << console.lines()[0];
}

TEST(SynthEditor, ChangesWithoutAManagerOfTheirKindAreDroppedButPatchChangesStillShow) {
  EditorFixture f;
  auto& editor = f.create();
  Recorder<EditorCommand> commands(editor.commands(), f.clock);
  // Before the document exists.
  editor.changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 9}}), true);
  editor.changeBank(bankPath, BankChange::nameChange("EARLY"));
  EXPECT_EQ(editor.patchChangesOutput(voicePath), std::nullopt);
  EXPECT_EQ(editor.bankChangesOutput(bankPath), std::nullopt);
  f.clock.advanceBy(0s);
  EXPECT_EQ(editor.parameter(voicePath, levelOf0), 0);
  EXPECT_NE(editor.bank(bankPath)->name(), "EARLY");

  const auto bankBefore = editor.bank(bankPath)->fileData();
  Recorder<SynthEditor::BankChangeOutput> bankChanges(*editor.bankChangesOutput(bankPath), f.clock);
  bankChanges.clear();
  // Both calls name a path that exists but holds the other kind of object: a patch change for the
  // bank and a bank change for the voice.
  editor.changePatch(bankPath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, 9}}), true);
  editor.changeBank(voicePath, BankChange::nameChange("NOWHERE"));
  // One entry is from before loading and one from the bank's path. The bank changes don't appear,
  // since they are not among these commands.
  EXPECT_EQ(kinds(commands), (std::vector<std::string>{"params /voice", "params /bank/1"}));
  EXPECT_EQ(bankChanges.size(), 0u);
  EXPECT_EQ(editor.bank(bankPath)->fileData(), bankBefore);
  EXPECT_EQ(editor.patchChangesOutput(bankPath), std::nullopt);
}

TEST(SynthEditor, BankChangesAreAlwaysMarkedToBeSent) {
  EditorFixture f;
  auto& editor = f.open();
  Recorder<BankStateManager::Output> managed(editor.stateManager<BankStateManager>(bankPath)->output(), f.clock);
  managed.clear();
  auto replacement = editor.bank(bankPath);
  replacement->setName("FETCHED");
  // changeBank takes no flag for sending, unlike changePatch, so the mark seen at the manager is
  // set by the editor.
  editor.changeBank(bankPath, BankChange::replace(replacement));
  editor.changeBank(bankPath, BankChange::patchSwap(0, 1));
  // A replacement of the whole bank and a swap of two slots are both marked, so the kind of change
  // makes no difference.
  ASSERT_EQ(managed.size(), 2u);
  EXPECT_TRUE(managed.elements()[0].second.transmit);
  EXPECT_TRUE(managed.elements()[1].second.transmit);
  EXPECT_EQ(editor.bank(bankPath)->name(), "FETCHED");
}

struct MidiCommandFixture : EditorFixture {
  std::vector<MidiMessage> sent;
  Disposable subscription;

  SynthEditor& start() {
    // Channel 5 differs from the 0 in the test messages, so a rewritten channel can be seen. The
    // bank gets 16, one past the last MIDI channel.
    truss->midiChannels().insert_or_assign(voicePath, MidiChannelTransform::e(EditorValueTransform::constant(5)));
    truss->midiChannels().insert_or_assign(bankPath, MidiChannelTransform::e(EditorValueTransform::constant(16)));
    create();
    // Subscribed before loading, so that `sent` also shows anything that goes out too early.
    subscription = editor->midiOut().subscribe([sent = &sent](const MidiMessage& m) { sent->push_back(m); });
    instant.attach(*editor);
    return *editor;
  }
  // Long enough for the queue to empty. It also passes the opening of the gate, so a test about
  // the closed gate must check before it calls this.
  void drain() { clock.advanceBy(60s); }
  zv::testing::InstantDestination instant;
};

TEST(SynthEditor, MidiCommandsGoOutOnThePathsChannelPastTheGate) {
  MidiCommandFixture f;
  auto& editor = f.start();
  editor.handleMidiCommand(voicePath, RxMidi::Command::sendMsg(MidiMessage::noteOn(0, 60, 100)));  // before loading: lost
  f.clock.advanceBy(0s);
  ASSERT_FALSE(editor.isTransmitting());
  // Loading doesn't send the early note afterwards.
  EXPECT_TRUE(f.sent.empty());

  const Bytes sysex{0xF0, 0x7D, 0x00, 0xF7};
  editor.handleMidiCommand(voicePath, RxMidi::Command::sendMsg(MidiMessage::noteOn(0, 61, 100)));
  f.clock.advanceBy(0s);
  // No time has passed since loading, so the gate is still closed: these commands take a way that
  // doesn't depend on it.
  ASSERT_EQ(f.sent.size(), 1u);  // while the gate is closed
  EXPECT_EQ(f.sent[0], MidiMessage::noteOn(5, 61, 100));

  editor.handleMidiCommand(voicePath, RxMidi::Command::sendMsg(MidiMessage::sysex(sysex)));
  // The messages of a multi command keep the channel they came with, so note 62 is expected on
  // channel 0 and not on 5.
  editor.handleMidiCommand(voicePath, RxMidi::Command::sendMulti({{MidiMessage::noteOn(0, 62, 100), 0.0}}));
  f.drain();
  // In the order in which they were given, with the sysex message unchanged because it carries no
  // channel.
  EXPECT_EQ(f.sent, (std::vector<MidiMessage>{MidiMessage::noteOn(5, 61, 100), MidiMessage::sysex(sysex), MidiMessage::noteOn(0, 62, 100)}));
}

TEST(SynthEditor, AChannelOutsideMidiSendsNothing) {
  MidiCommandFixture f;
  auto& editor = f.start();
  f.clock.advanceBy(0s);
  ConsoleCapture console;
  editor.handleMidiCommand(bankPath, RxMidi::Command::sendMsg(MidiMessage::cc(0, 7, 100)));
  f.drain();
  EXPECT_TRUE(f.sent.empty());
  ASSERT_EQ(console.lines().size(), 1u);
  // The line names the path and the refused channel, so that the faulty rule can be found in the
  // truss.
  EXPECT_EQ(console.lines()[0], "MIDI for /bank/1 not sent: its channel 16 is not a MIDI channel (0-15)");
  // Where the channel can't be used there is no command at all, rather than one on a channel cut
  // down to the range.
  EXPECT_EQ(editor.channelCommand(bankPath, RxMidi::Command::sendMsg(MidiMessage::cc(0, 7, 100))), std::nullopt);

  // A message without a channel does not need one.
  editor.handleMidiCommand(bankPath, RxMidi::Command::sendMsg(MidiMessage::sysex({0xF0, 0x7D, 0x01, 0xF7})));
  f.drain();
  // The same path and the same rule as above: the number 16 stops just those messages that would
  // need it.
  EXPECT_EQ(f.sent, (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x7D, 0x01, 0xF7})}));
  EXPECT_EQ(console.lines().size(), 1u);
}

}  // namespace

}  // namespace SynthEditorTests
