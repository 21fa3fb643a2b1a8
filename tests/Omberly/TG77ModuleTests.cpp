// The SY77 and TG77 modules and the editor description they share: paths, requests, outputs,
// channels, names, remembered elements and the edits that follow others; then a TG77 and an
// SY77 running as the application runs them, against a fake instrument on virtual time.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "ModuleRunFixture.h"
#include "Omberly/TG77/TG77.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Module.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;
using Strings = std::vector<std::string>;
namespace TG77 = Omberly::TG77;
namespace SY77 = Omberly::SY77;

namespace {

// Both descriptions are built on the first call, whichever model is asked for, and then shared by
// the tests. Callers get the same object each time and must treat it as read only.
std::shared_ptr<const BasicEditorTruss> editorTrussOf(bool isSY77) {
  static const auto tg77 = TG77::editorTruss("TG77", false);
  static const auto sy77 = TG77::editorTruss("SY77", true);
  return isSY77 ? sy77 : tg77;
}

const BasicEditorTruss& editorOf(bool isSY77) { return *editorTrussOf(isSY77); }

// Gives the fake editor the model's trusses and a global patch holding the device number. Device
// numbers count from 1 while the message nibble counts from 0, so the default 1 yields requests
// with 20 as their third byte.
FakeEditor editorFor(bool isSY77, int deviceNumber = 1) {
  FakeEditor editor;
  for (const auto& [p, truss] : editorOf(isSY77).core().trussMap()) editor.trusses[p] = truss;
  editor.setPatch({global}, SynthPathInts{{{sp::deviceId}, deviceNumber}});
  return editor;
}

std::string hex(const Bytes& bytes) {
  std::string out;
  static const char* digits = "0123456789ABCDEF";
  for (auto b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string hexText(const std::string& text) { return hex(Bytes(text.begin(), text.end())); }

/// A fetch's steps: "<request> =n" or ">=n" for requests and their awaited sizes, "wait s".
Strings fetchOf(bool isSY77, const SynthPath& path) {
  // No command gives an empty list, and a command of another kind gives a text that can't equal a
  // request, so a comparison fails instead of reading the wrong variant.
  const auto command = editorOf(isSY77).fetchCommand(path, editorFor(isSY77));
  if (!command) return {};
  const auto* fetch = std::get_if<RxMidi::Command::Nufetch>(&command->kind);
  if (!fetch) return {"not a plain fetch"};
  Strings out;
  for (const auto& step : fetch->steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      // A question mark stands for a request without an awaited size. The sign then tells an exact
      // count from a minimum.
      std::string awaited = " ?";
      if (r->intent) awaited = (r->intent->isExact() ? " =" : " >=") + std::to_string(r->intent->count());
      out.push_back(hex(r->message.bytes()) + awaited);
    } else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind)) {
      // Printed in whole milliseconds; the added half rounds to the nearest, so 0.2 seconds gives
      // "wait 200" even if the product falls slightly short.
      out.push_back("wait " + std::to_string(static_cast<int>(w->seconds * 1000 + 0.5)));
    } else {
      out.push_back("send");
    }
  }
  return out;
}

// Spells out the expected request for device number 1: 4 opening bytes, 10 header characters, 14
// zeros, type, number and F7, 31 bytes in all.
std::string request(const std::string& header, int type, int number) {
  std::string zeros;
  for (int k = 0; k < 14; ++k) zeros += " 00";
  const auto byteText = [](int v) { return hex(Bytes{static_cast<std::uint8_t>(v)}); };
  return "F0 43 20 7A " + hexText(header) + zeros + " " + byteText(type) + " " + byteText(number) + " F7";
}

// Changes a copy of the initial body, so the shared truss keeps its own. Only the voice mode
// differs from the initial voice.
Bytes initVoice(int mode) {
  const auto& truss = *TG77::voicePatchTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {structure}, mode);
  return body;
}

/// The model's editor as the program runs it, on virtual time, its state in a folder of its own.
struct RunningEditor {
  // The order of these members matters. The editor is created from the folder and the clock, so
  // they must be built before it, and they are destroyed after it.
  QTemporaryDir folder;
  VirtualScheduler clock;
  std::shared_ptr<SynthEditor> editor;

  /// Loaded unless told otherwise: before its document exists an editor holds no voice.
  explicit RunningEditor(bool load = true)
      : editor(SynthEditor::create({.baseURL = std::filesystem::path(folder.path().toStdString()) / "module",
                                    .editorTruss = editorTrussOf(false),
                                    .mainExecutor = clock.executor("main"),
                                    .ioExecutor = clock.executor("io"),
                                    .commandExecutor = &clock.executor(RxMidiCommunicator::queueName)})) {
    // Advancing by nothing runs the work already due, which is what loads the document here.
    if (load) clock.advanceBy(0s);
  }
  /// What the editor shows on its commands stream while it makes one patch change, in order.
  std::vector<EditorCommand> run(const EditorCommand& command) {
    // The command has to be a patch change, since it is read without a check. The clock stands
    // still in here, so the list holds just what is shown before changePatch returns, follow-ups
    // included.
    std::vector<EditorCommand> out;
    const auto watching = editor->commands().subscribe([&out](const EditorCommand& c) { out.push_back(c); });
    const auto& change = *command.get<EditorCommand::ChangePatch>();
    editor->changePatch(change.path, change.change, change.transmit);
    return out;
  }
  void setVoice(const Bytes& body) {
    // Replaces the whole voice without transmitting it. This happens outside `run`, so its
    // commands don't appear in any list a test examines.
    editor->changePatch({patch}, PatchChange::replace(std::make_shared<SysexPatch>(TG77::voicePatchTruss(), SysexBodyData::single(body))),
                        false);
  }
};

/// A patch change shows twice: once as made, then once more as the follow-up command run.
void expectShownTwice(const std::vector<EditorCommand>& commands, std::size_t at) {
  // A failed assertion leaves only this helper, so the callers check the size of their lists
  // themselves before they index them.
  ASSERT_GT(commands.size(), at + 1);
  const auto* made = commands[at].get<EditorCommand::ChangePatch>();
  const auto* run = commands[at + 1].get<EditorCommand::ChangePatch>();
  ASSERT_TRUE(made && run);
  EXPECT_EQ(made->path, run->path);
  EXPECT_EQ(made->change, run->change);
  EXPECT_EQ(made->transmit, run->transmit);
}

EditorCommand voiceChange(SynthPathInts values) {
  return EditorCommand::changePatch({patch}, PatchChange::paramsChange(std::move(values)), true);
}

// Null for a command that isn't a patch change. A patch change must hold parameter values, because
// that variant is read without a check.
const SynthPathInts* valuesOf(const EditorCommand& command) {
  const auto* change = command.get<EditorCommand::ChangePatch>();
  return change ? &change->change.get<PatchChange::ParamsChange>()->values : nullptr;
}

Strings rowTitles(const BasicModuleTruss& t) {
  Strings out;
  // The bar closes a section, so the list shows where the sections end as well as the order of the
  // titles.
  for (int s = 0; s < t.numberOfSections(); ++s) {
    for (int r = 0; r < t.numberOfRows(s); ++r) out.push_back(t.title({s, r}));
    out.push_back("|");
  }
  return out;
}

}  // namespace

TEST(TG77Editor, PathsAndTrussesOfBothModels) {
  for (const bool isSY77 : {false, true}) {
    const auto& t = editorOf(isSY77);
    Strings paths;
    for (const auto& p : t.paths()) paths.push_back(p.layoutKey());
    EXPECT_EQ(paths, (Strings{"_global", "_patch", "_bank", "_multi", "_multi_bank", "_pan", "_pan_oneShot"}));
    EXPECT_EQ(t.sysexMap().at({patch}), TG77::voicePatchTruss());
    EXPECT_EQ(t.sysexMap().at({pan, oneShot}), TG77::Pan::patchTruss());
  }
  // The models differ in their multi: the SY77 uses the common part by itself, while the TG77 uses
  // a truss of its own.
  EXPECT_EQ(editorOf(true).sysexMap().at({multi}), TG77::Multi::Common::patchTruss());
  EXPECT_EQ(editorOf(false).sysexMap().at({multi}), TG77::Multi::patchTruss());
  EXPECT_EQ(editorOf(false).displayId(), "TG77");
  EXPECT_EQ(editorOf(true).displayId(), "SY77");
}

TEST(TG77Editor, Fetches) {
  // A dump is its body plus 34 bytes: 6 in front, 26 of header, zeros, type and number, then
  // checksum and F7. The system block of 64 bytes thus makes 98, and a pan of 27 bytes makes 61.
  EXPECT_EQ(fetchOf(false, {global}), (Strings{request("LM  8101SY", 0, 0) + " =98"}));
  EXPECT_EQ(fetchOf(false, {patch}), (Strings{request("LM  8101VC", 0x7F, 0) + " =466"}));
  for (const bool isSY77 : {false, true}) {
    // 272 is two dumps in a row, 204 for the common part and 68 for the extra part; the SY77
    // awaits only the first.
    const std::string multiSize = isSY77 ? " =204" : " =272";
    EXPECT_EQ(fetchOf(isSY77, {multi}), (Strings{request("LM  8101MU", 0x7F, 0) + multiSize}));
    const auto multiBank = fetchOf(isSY77, {multi, bank});
    ASSERT_EQ(multiBank.size(), 32u);
    EXPECT_EQ(multiBank[30], request("LM  8101MU", 0, 15) + multiSize);
    EXPECT_EQ(multiBank[31], "wait 200");
  }
  const auto bank = fetchOf(false, {sp::bank});
  // Each of the 64 memories takes two steps, a request and a wait, so memory n is asked for at
  // step 2n. Step 126 is therefore the request for memory 63. The awaited size is a minimum here,
  // unlike that of the edit voice.
  ASSERT_EQ(bank.size(), 128u);
  EXPECT_EQ(bank[0], request("LM  8101VC", 0, 0) + " >=221");
  EXPECT_EQ(bank[1], "wait 200");
  EXPECT_EQ(bank[126], request("LM  8101VC", 0, 63) + " >=221");

  const auto pans = fetchOf(false, {pan});
  ASSERT_EQ(pans.size(), 64u);
  EXPECT_EQ(pans[0], request("LM  8101PN", 0, 0) + " =61");
  EXPECT_EQ(pans[63], "wait 200");
  EXPECT_EQ(pans[62], request("LM  8101PN", 0, 31) + " =61");
  EXPECT_EQ(TG77::panFetchItem(7).first, SynthPath{i(7)});
  EXPECT_TRUE(fetchOf(false, {pan, oneShot}).empty());
  // Device number 3 asks with device byte 02.
  auto third = editorFor(false, 3);
  const auto command = editorOf(false).fetchCommand({global}, third);
  ASSERT_TRUE(command);
  const auto& step = std::get<RxMidi::Command::Nufetch>(command->kind).steps.at(0);
  // Bytes are 0x20 for the request plus the device number less one, hence 0x22 for device 3.
  EXPECT_EQ(std::get<RxMidi::FetchCommand::RequestMsg>(step.kind).message.bytes().at(2), 0x22);
}

TEST(TG77Editor, OutputsThrottlesAndChannels) {
  const auto throttles = [](bool isSY77) {
    Strings out;
    for (const auto& [p, transform] : editorOf(isSY77).midiOuts()) out.push_back(p.layoutKey() + " " + std::to_string(transform.throttle()));
    return out;
  };
  // The two lists differ only for the multi and its bank: 100 and 10 on the SY77, 30 and 100 on
  // the TG77.
  EXPECT_EQ(throttles(true), (Strings{"_global 100", "_patch 100", "_bank 10", "_multi 100", "_multi_bank 10", "_pan 100"}));
  EXPECT_EQ(throttles(false), (Strings{"_global 100", "_patch 100", "_bank 10", "_multi 30", "_multi_bank 100", "_pan 100"}));

  const auto& t = editorOf(false);
  auto editor = editorFor(false);
  editor.setPatch({global}, SynthPathInts{{{rcv, channel}, 5}});
  // 9 is the channel handed in from outside. The voice ignores it and uses the receive channel of
  // the global patch, where 16 comes out as 0; the multi returns the 9 untouched.
  EXPECT_EQ(t.channel({patch}, editor, 9), 5);
  editor.setPatch({global}, SynthPathInts{{{rcv, channel}, 16}});
  EXPECT_EQ(t.channel({patch}, editor, 9), 0);
  EXPECT_EQ(t.channel({multi}, editor, 9), 9);
}

TEST(TG77Editor, PanAndVoiceNames) {
  auto pans = std::make_shared<FakePatch>();
  // Places count from 0 and labels from 1, so the name at 7 appears as "I8. Wide". Places without
  // a name show a question mark, and so does the whole list when there is no pan bank at all.
  pans->setName("Wide", SynthPath{i(7)});
  pans->setName("Left", SynthPath{i(0)});
  const auto parms = TG77::panNameParms(PatchChange::noop(), pans);
  ASSERT_EQ(parms.size(), 1u);
  const auto options = parms.at({pan, name}).span.options();
  ASSERT_EQ(options.size(), 32u);
  EXPECT_EQ(options.at(0), "I1. Left");
  EXPECT_EQ(options.at(6), "I7. ?");
  EXPECT_EQ(options.at(7), "I8. Wide");
  EXPECT_EQ(TG77::panNameParms(PatchChange::noop(), nullptr).at({pan, name}).span.options().at(31), "I32. ?");

  const auto& t = editorOf(false);
  ASSERT_EQ(t.extraParamOuts().size(), 2u);
  EXPECT_EQ(t.extraParamOuts()[0].first, SynthPath{patch});
  const auto* panOut = std::get_if<ParamOutTransform::PatchOut>(&t.extraParamOuts()[0].second.kind);
  ASSERT_TRUE(panOut);
  EXPECT_EQ(panOut->patch, SynthPath{pan});
  EXPECT_EQ(t.extraParamOuts()[1].first, SynthPath{multi});
  const auto* names = std::get_if<ParamOutTransform::BankNames>(&t.extraParamOuts()[1].second.kind);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->bank, SynthPath{bank});
  EXPECT_EQ(names->param, (SynthPath{patch, name}));
  const MemSlot::Transform& slots = t.slotTransforms().at({bank});
  EXPECT_EQ(bankNameOptions({"SP|Cosmo", "Brass"}, names->nameBlock, &slots).at(0), "A1: SP|Cosmo");
  // Sixteen slots share a letter: 15 is still A16, 16 starts B1, and 63 is 3 times 16 plus 15,
  // hence D16.
  EXPECT_EQ((Strings{slots.slot(0), slots.slot(15), slots.slot(16), slots.slot(63)}), (Strings{"A1", "A16", "B1", "D16"}));
}

TEST(TG77Editor, RememberedElementsStartFromTheInitialVoice) {
  const auto& extras = editorOf(false).extraValues();
  const Bytes init = TG77::voicePatchTruss()->core.initBodyData;
  // Byte 0 of the body holds the voice mode. The expectations below count on mode 0, whose element
  // 0 is an AFM element.
  ASSERT_EQ(init.at(0), 0);
  const auto element0 = TG77::elementValues(TG77::fmElementParmPaths(), init, 0);
  EXPECT_EQ(element0.size(), TG77::fmElementParmPaths().size());
  EXPECT_EQ(element0.at({common, level}), 127);
  // The initial voice has no AWM element to copy, so the four AFM places all start from element 0
  // and the AWM places start empty.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(extras.at({fm, i(k)}), element0) << k;
    EXPECT_TRUE(extras.at({wave, i(k)}).empty()) << k;
  }
  // Each kind from an element of that kind, whatever its place.
  const Bytes awmFirst = initVoice(8);
  const auto maps = TG77::initialElementMaps(awmFirst);
  EXPECT_EQ(maps.at({fm, i(2)}), TG77::elementValues(TG77::fmElementParmPaths(), awmFirst, 0));
  EXPECT_EQ(maps.at({wave, i(2)}), TG77::elementValues(TG77::wavElementParmPaths(), awmFirst, 1));
  EXPECT_TRUE(TG77::initialElementMaps(initVoice(4)).at({wave, i(0)}).empty());
  const auto awmOnly = TG77::initialElementMaps(initVoice(5));
  EXPECT_TRUE(awmOnly.at({fm, i(0)}).empty());
  EXPECT_EQ(awmOnly.at({wave, i(0)}), TG77::elementValues(TG77::wavElementParmPaths(), initVoice(5), 0));
  EXPECT_TRUE(TG77::initialElementMaps(initVoice(10)).at({fm, i(0)}).empty());
  // An empty body gives empty maps instead of being read past its end.
  EXPECT_TRUE(TG77::initialElementMaps({}).at({fm, i(0)}).empty());
}

TEST(TG77Editor, AlgorithmAndEffectTypeFollowUps) {
  RunningEditor editor;
  const auto algoRun = editor.run(voiceChange({{{element, i(2), fm, common, algo}, 5}}));
  // Three commands: the edit itself, then the follow-up as made and again as run.
  ASSERT_EQ(algoRun.size(), 3u);
  expectShownTwice(algoRun, 1);
  const auto* followUp = algoRun[1].get<EditorCommand::ChangePatch>();
  ASSERT_TRUE(followUp);
  // The algorithm's defaults change the editor without being sent, unlike the elements carried
  // over by a change of voice mode, which are transmitted.
  EXPECT_FALSE(followUp->transmit);
  EXPECT_EQ(followUp->path, SynthPath{patch});
  EXPECT_EQ(followUp->change, *TG77::algorithmDefaultsChange(2, 5));
  for (const auto& [path, v] : *valuesOf(algoRun[1])) EXPECT_TRUE(path.starts({element, i(2), fm, op})) << path.layoutKey();
  // Shows that the follow-up was really applied to the voice and not merely announced.
  for (const auto& [path, v] : *valuesOf(algoRun[1])) EXPECT_EQ(editor.editor->parameter({patch}, path), v) << path.layoutKey();

  SynthPathInts ten{{{element, i(0), fm, common, algo}, 7}};
  // Nine different paths: k from 0 to 5 gives operators 0 to 5 with last index 0, and 6 to 8 gives
  // operators 0 to 2 with last index 1. With the algorithm that makes ten values, and a change of
  // that size gets no follow-up even though the algorithm is among them.
  for (int k = 0; k < 9; ++k) ten.set({element, i(0), fm, op, i(k % 6), level, i(k / 6)}, k);
  EXPECT_EQ(editor.run(voiceChange(ten)).size(), 1u);
  EXPECT_EQ(editor.run(voiceChange({{{element, i(1), fm, common, algo}, 45}})).size(), 1u);

  const auto reverbRun = editor.run(voiceChange({{{fx, reverb, i(0), type}, 40}}));
  ASSERT_EQ(reverbRun.size(), 3u);
  expectShownTwice(reverbRun, 1);
  EXPECT_EQ(*valuesOf(reverbRun[1]),
            (SynthPathInts{{{fx, reverb, i(0), param, i(0)}, 20}, {{fx, reverb, i(0), param, i(1)}, 38}, {{fx, reverb, i(0), param, i(2)}, 64}}));
  EXPECT_FALSE(reverbRun[1].get<EditorCommand::ChangePatch>()->transmit);
  // Type 40 has defaults to fill in and 41 has none, so just the edit is shown; chorus types 4 and
  // 5 below make the same pair.
  EXPECT_EQ(editor.run(voiceChange({{{fx, reverb, i(0), type}, 41}})).size(), 1u);
  const auto chorusRun = editor.run(voiceChange({{{fx, chorus, i(1), type}, 4}}));
  ASSERT_EQ(chorusRun.size(), 3u);
  expectShownTwice(chorusRun, 1);
  EXPECT_EQ(*valuesOf(chorusRun[1]), (SynthPathInts{{{fx, chorus, i(1), param, i(0)}, 24},
                                                 {{fx, chorus, i(1), param, i(1)}, 50},
                                                 {{fx, chorus, i(1), param, i(2)}, 2},
                                                 {{fx, chorus, i(1), param, i(3)}, 0}}));
  EXPECT_EQ(editor.run(voiceChange({{{fx, chorus, i(1), type}, 5}})).size(), 1u);
  // Only the voice has follow-ups.
  EXPECT_EQ(
      editor.run(EditorCommand::changePatch({multi}, PatchChange::paramsChange(SynthPathInts{{{common, fx, chorus, i(0), type}, 2}}), true))
          .size(),
      1u);
  EXPECT_EQ(editor.run(EditorCommand::changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{deviceId}, 2}}), true)).size(), 1u);
}

TEST(TG77Editor, ElementsKeptAcrossAVoiceModeChange) {
  const auto& truss = *TG77::voicePatchTruss();
  Bytes old = initVoice(3);
  // Values unlike the initial ones, so that a carried element can be told from a freshly
  // initialised one.
  truss.setValue(old, {element, i(0), common, level}, 99);
  truss.setValue(old, {element, i(0), fm, common, algo}, 12);
  const auto oldElement = TG77::elementValues(TG77::fmElementParmPaths(), old, 0);

  RunningEditor editor;
  editor.setVoice(old);
  // The second element can't come from the old voice, which has just one. It has to come from what
  // was remembered for AFM place 1, marked here by level 44 and algorithm 30.
  SynthPathMap<int> rememberedSecond = oldElement;
  rememberedSecond.insert_or_assign({common, level}, 44);
  rememberedSecond.insert_or_assign({fm, common, algo}, 30);
  editor.editor->setExtraMulti({fm, i(1)}, rememberedSecond);

  const auto commands = editor.run(voiceChange({{{structure}, 4}}));
  // The mode change, the carried elements shown twice, and last the store of the old element for
  // later use.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(*valuesOf(commands[0]), (SynthPathInts{{{structure}, 4}}));
  expectShownTwice(commands, 1);
  const auto* kept = commands[1].get<EditorCommand::ChangePatch>();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->transmit);
  const SynthPathInts& values = *valuesOf(commands[1]);
  // Both elements are written in full, the first from the old voice and the second from memory,
  // hence twice the values of one.
  EXPECT_EQ(values.count(), 2 * oldElement.size());
  EXPECT_EQ((values[{element, i(0), common, level}]), 99);
  EXPECT_EQ((values[{element, i(0), fm, common, algo}]), 12);
  EXPECT_EQ((values[{element, i(1), common, level}]), 44);
  EXPECT_EQ((values[{element, i(1), fm, common, algo}]), 30);
  EXPECT_EQ(editor.editor->parameter({patch}, {element, i(1), fm, common, algo}), 30);
  const auto* stored = commands[3].get<EditorCommand::SetExtraMulti>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->patch, (SynthPath{fm, i(0)}));
  EXPECT_EQ(stored->values, oldElement);
  EXPECT_EQ(editor.editor->getExtra({fm, i(0)}), oldElement);

  // An AWM voice going to one AFM and one AWM element: the AWM element moves to slot 1.
  editor.setVoice(initVoice(5));
  // The run above stored the old element in this place, so it is set again to make algorithm 30
  // the one expected below.
  editor.editor->setExtraMulti({fm, i(0)}, rememberedSecond);
  const auto mixed = editor.run(voiceChange({{{structure}, 8}}));
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_EQ(((*valuesOf(mixed[1]))[{element, i(0), fm, common, algo}]), 30);
  // The value is read from slot 0 of the old voice and looked for in slot 1 of the new one. The
  // store below still names place 0, because elements are remembered by their old position.
  EXPECT_EQ(((*valuesOf(mixed[1]))[{element, i(1), wave, src}]), truss.getValue(initVoice(5), {element, i(0), wave, src}));
  EXPECT_EQ(mixed[3].get<EditorCommand::SetExtraMulti>()->patch, (SynthPath{wave, i(0)}));

  // Without a loaded document there are no old elements to carry over, so the mode change is shown
  // alone.
  RunningEditor empty(false);
  EXPECT_EQ(empty.run(voiceChange({{{structure}, 4}})).size(), 1u);
}

TEST(TG77Modules, DescriptionsOfBothModels) {
  const auto& tg77 = *TG77::moduleTruss();
  const auto& sy77 = *SY77::moduleTruss();
  EXPECT_EQ(tg77.productId(), "omberly.tg77");
  EXPECT_EQ(sy77.productId(), "omberly.sy77");
  EXPECT_EQ(tg77.model(), "TG77");
  EXPECT_EQ(sy77.model(), "SY77");
  EXPECT_EQ(tg77.editorTruss()->displayId(), "TG77");
  EXPECT_EQ(sy77.editorTruss()->displayId(), "SY77");
  for (const auto* t : {&tg77, &sy77}) {
    EXPECT_EQ(rowTitles(*t), (Strings{"Global", "Voice", "Multi", "Pan", "|", "Voice Bank", "Multi Bank", "|"}));
    EXPECT_EQ(t->colorGuide(), (Strings{"#4158be", "#df7757", "#425bcd", "#a7e46f"}));
    ASSERT_TRUE(t->dirMap());
    EXPECT_EQ(*t->dirMap(), (SynthPathMap<std::string>{{{global}, "System*"},
                                                        {{bank}, "Voice Bank"},
                                                        {{multi}, "Multi*"},
                                                        {{pan}, "Pan Bank"},
                                                        {{pan, oneShot}, "Pan*"}}));
    const SynthPath rows[] = {{patch}, {multi}, {pan}, {bank}, {multi, bank}};
    const IndexPath at[] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(t->synthPath(at[k]), rows[k]) << k;
  }
  // Asking twice must return the same object and not merely an equal one.
  EXPECT_EQ(TG77::moduleTruss(), TG77::moduleTruss());
}

TEST(TG77Randomize, TheVoiceModeGoesInFirst) {
  // A random voice of another mode than the patch had must land where its mode keeps it.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SysexPatch patch(TG77::voicePatchTruss(), SysexBodyData::single(TG77::voicePatchTruss()->core.initBodyData));
    SynthPathInts wanted;
    {
      // The same seed is used twice, once through the patch and once through the truss alone, so
      // `wanted` lists exactly the values that the patch was given. Each source is limited to its
      // own block, so the second run starts from the seed again.
      ScopedRandomSource source(zv::testing::seeded(seed));
      patch.randomize();
    }
    {
      ScopedRandomSource source(zv::testing::seeded(seed));
      wanted = TG77::voicePatchTruss()->randomize();
    }
    const SysexBodyData data = patch.anyBodyData();
    const auto* body = data.get<Bytes>();
    ASSERT_TRUE(body);
    // The mode decides where later values lie in the body. If it were written after them, they
    // would have been placed by the layout of the old mode, and the comparison below would find
    // other numbers.
    ASSERT_EQ((*body)[0], wanted[{structure}]);
    std::size_t checked = 0;
    for (const auto& [path, v] : wanted) {
      // Operator switches are sent as a mask and have no place in the body.
      if (!TG77::voicePatchTruss()->parm(path)) continue;
      EXPECT_EQ(patch.value(path), v) << seed << " " << path.layoutKey();
      ++checked;
    }
    // Guards against a pass in which nearly everything was skipped by the test above.
    EXPECT_GT(checked, 100u);
  }
}

namespace {

constexpr std::int32_t tg77Id = 77;
constexpr std::int32_t sy77Id = 78;

/// A fake instrument's dump of a body under a header, to its edit buffer or a memory.
Bytes dumpOf(const std::string& header, const Bytes& body, int type, int number) {
  // The counted and summed part is header, 14 zeros, type, number and body. With a pan of 27 bytes
  // and a header of 10 characters that is 53, and the whole message is 61 bytes.
  Bytes data(header.begin(), header.end());
  data.insert(data.end(), 14, 0);
  data.push_back(static_cast<std::uint8_t>(type));
  data.push_back(static_cast<std::uint8_t>(number));
  data.insert(data.end(), body.begin(), body.end());
  const int n = static_cast<int>(data.size());
  // The count is split into two 7-bit halves because data bytes must stay below 80 hex: 196
  // becomes 01 44.
  Bytes out{0xF0, 0x43, 0x00, 0x7A, static_cast<std::uint8_t>((n >> 7) & 0x7F), static_cast<std::uint8_t>(n & 0x7F)};
  int sum = 0;
  for (auto b : data) sum += b;
  out.insert(out.end(), data.begin(), data.end());
  // Brings the sum of data and checksum to a multiple of 128: for a sum of 200 it is 56, and 256
  // leaves nothing over.
  out.push_back(static_cast<std::uint8_t>(-sum & 0x7F));
  out.push_back(0xF7);
  return out;
}

// The bytes that `request` spells as text, built here to serve as a key into the answers of the
// fake instrument. They are addressed to device number 1.
Bytes requestBytes(const std::string& header, int type, int number) {
  Bytes out{0xF0, 0x43, 0x20, 0x7A};
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), 14, 0);
  out.push_back(static_cast<std::uint8_t>(type));
  out.push_back(static_cast<std::uint8_t>(number));
  out.push_back(0xF7);
  return out;
}

/// An SY77/TG77 that hears only messages on its own device number: there it takes system
/// parameter changes and whole system dumps whose count and checksum hold, and answers the
/// system request as it writes its system block, F0 43 2n 7A; it stores pan dumps to memory
/// 00 n and takes pan parameter changes (0A n, the byte, the value); everything else it
/// ignores.
struct ListeningTG77 {
  Bytes system = TG77::System::patchTruss()->core.initBodyData;
  /// Its 32 pans, each its own until a dump or a parameter change reaches it.
  std::vector<Bytes> pans = [] {
    // The first 17 bytes of a pan hold its own number and the last 10 its name, "Own 0" to "Own
    // 31", padded with spaces. A pan overwritten by mistake can thus be recognised.
    std::vector<Bytes> out;
    for (int n = 0; n < 32; ++n) {
      Bytes pan(27, static_cast<std::uint8_t>(n));
      const std::string name = "Own " + std::to_string(n);
      std::copy(name.begin(), name.end(), pan.begin() + 17);
      std::fill(pan.begin() + 17 + static_cast<std::ptrdiff_t>(name.size()), pan.end(), ' ');
      out.push_back(pan);
    }
    return out;
  }();
  /// The memory numbers of the pan dumps taken, in order.
  std::vector<int> panDumps;
  int panParamsTaken = 0;
  std::vector<Bytes> ignored;
  int dumpsTaken = 0;

  // Byte 50 of the system block is the device number, and it is read anew for each message. A
  // change thus takes effect with the next message: 1 gives 0, 5 gives 4 and 12 gives 11.
  std::uint8_t deviceByte() const { return static_cast<std::uint8_t>((system[50] + 15) % 16); }

  static bool holds(const Bytes& m) {
    // The count covers the bytes from 6 up to the checksum; the other 8 are the 6 in front, the
    // checksum and F7. The caller must have checked the length already, since bytes 4 and 5 are
    // read at once.
    const std::size_t count = (static_cast<std::size_t>(m[4]) << 7) | m[5];
    int sum = 0;
    for (std::size_t k = 6; k + 2 < m.size(); ++k) sum += m[k];
    return count + 8 == m.size() && ((sum + m[m.size() - 2]) & 0x7F) == 0;
  }

  std::vector<Bytes> operator()(const Bytes& m) {
    // The length comes first because the bytes after it are read without further checks. Messages
    // for another device number are kept in `ignored`, which is how the tests notice a wrongly
    // addressed one.
    if (m.size() < 11 || m[1] != 0x43 || (m[2] & 0x0F) != deviceByte()) {
      ignored.push_back(m);
      return {};
    }
    // A system parameter change: byte 7 is the place in the block and bytes 8 and 9 are the value
    // in 7-bit halves. The bound on byte 7 keeps the write inside the block.
    if ((m[2] >> 4) == 1 && m.size() == 11 && m[3] == 0x34 && m[4] == 0x0F && m[5] == 0x00 && m[7] < system.size()) {
      system[m[7]] = static_cast<std::uint8_t>((m[8] << 7) | m[9]);
    } else if ((m[2] >> 4) == 2 && m.size() == 31 && std::string(m.begin() + 4, m.begin() + 14) == "LM  8101SY") {
      Bytes dump = dumpOf("LM  8101SY", system, 0x7F, 0);
      // The instrument answers with 2n where the program writes 0n. The byte can be changed after
      // the dump is built because the checksum starts only at byte 6.
      dump[2] = static_cast<std::uint8_t>(0x20 | deviceByte());
      return {dump};
    } else if ((m[2] >> 4) == 0 && m.size() == 98 && m[3] == 0x7A && std::string(m.begin() + 6, m.begin() + 16) == "LM  8101SY" &&
               m[30] == 0x7F && holds(m)) {
      // The body lies between the 32 leading bytes and the last two. Since it includes byte 50, a
      // whole dump can change the device number as well.
      system.assign(m.begin() + 32, m.end() - 2);
      ++dumpsTaken;
    } else if ((m[2] >> 4) == 0 && m.size() == 61 && m[3] == 0x7A && std::string(m.begin() + 6, m.begin() + 16) == "LM  8101PN" &&
               std::all_of(m.begin() + 16, m.begin() + 30, [](std::uint8_t b) { return b == 0; }) && m[30] == 0x00 && m[31] < 32 &&
               holds(m)) {
      // Byte 31 is the pan's number, checked to be below 32 in the condition; the 27 bytes left
      // over replace the whole pan, name included.
      pans[m[31]].assign(m.begin() + 32, m.end() - 2);
      panDumps.push_back(m[31]);
    } else if ((m[2] >> 4) == 1 && m.size() == 11 && m[3] == 0x34 && m[4] == 0x0A && m[5] < 32 && m[6] == 0x00 && m[7] < 27) {
      // Here byte 5 picks the pan and byte 7 the place within it, and both are bounded before the
      // write.
      pans[m[5]][m[7]] = static_cast<std::uint8_t>((m[8] << 7) | m[9]);
      ++panParamsTaken;
    } else {
      ignored.push_back(m);
    }
    return {};
  }
};

}  // namespace

TEST(TG77ModuleRun, ANewDeviceNumberIsSentWhereTheInstrumentListensAndUsedAfterwards) {
  OmberlyFixtures::ModuleRun run(TG77::moduleTruss(), "5B1E0C79-2A44-4F1D-9B2E-77D0A9C4F712", tg77Id);
  auto unit = std::make_shared<ListeningTG77>();
  // The lambda holds a share of the unit, so the unit lives as long as the run may still call it.
  run.instrument = [unit](const Bytes& m) { return (*unit)(m); };
  ASSERT_EQ(unit->system[50], 1);
  ASSERT_EQ(run.editor().parameter({global}, {deviceId}), 1);
  // Lets the set-up finish before anything is marked, so its message doesn't mix with those of the
  // test.
  run.play(1500ms);
  EXPECT_EQ(unit->system[52], 0) << "set-up turned bulk protection off";

  // Device 1 to 5: the change itself goes to device 1, where the instrument listens.
  auto from = run.mark();
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{deviceId}, 5}}), true);
  run.play(300ms, 1ms);
  // The third byte, 10, still addresses device 1. If the new number were used at once, the
  // instrument would never hear of the change. 32 hex is byte 50 of the block, and 05 is the new
  // number.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x34, 0x0F, 0x00, 0x00, 0x32, 0x00, 0x05, 0xF7}}));
  EXPECT_EQ(unit->system[50], 5);

  // Then every message goes to device 5: an edit, a quick second change of the number within
  // one interval, and a fetch.
  from = run.mark();
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{note, sp::shift}, 70}}), true);
  run.play(300ms, 1ms);
  // Now the third byte is 14, device 5. 28 hex is byte 40 and 46 hex is 70.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x14, 0x34, 0x0F, 0x00, 0x00, 0x28, 0x00, 0x46, 0xF7}}));
  EXPECT_EQ(unit->system[40], 70);

  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{deviceId}, 8}}), true);
  // No time passes between the two changes. However they are sent, the instrument must end at 12,
  // and `ignored` must still be empty at the end.
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{deviceId}, 12}}), true);
  run.play(300ms, 1ms);
  EXPECT_EQ(unit->system[50], 12);

  // Changed on the instrument itself, away from the initial value.
  ASSERT_EQ(run.editor().parameter({global}, {edit}), 1);
  // Changed behind the editor's back: the editor still holds 1, so reading 0 afterwards proves
  // that the fetch was heard at device 12 and its answer taken in.
  unit->system[46] = 0;
  run.editor().fetch({global});
  run.play(1000ms);
  EXPECT_EQ(run.editor().parameter({global}, {edit}), 0);
  EXPECT_EQ(run.editor().parameter({global}, {deviceId}), 12);
  EXPECT_TRUE(unit->ignored.empty()) << unit->ignored.size() << " messages went to another device number";
}

// Values that leave in one batch with the device number, and the undo of such a batch: each
// message goes to the number the instrument has when it arrives.
TEST(TG77ModuleRun, ADeviceNumberBatchedWithOtherSettingsMovesOnlyTheMessagesAfterIt) {
  OmberlyFixtures::ModuleRun run(TG77::moduleTruss(), "5B1E0C7A-2A44-4F1D-9B2E-77D0A9C4F713", tg77Id);
  auto unit = std::make_shared<ListeningTG77>();
  run.instrument = [unit](const Bytes& m) { return (*unit)(m); };
  run.play(1500ms);

  // Both values leave in one batch. The unit obeys byte 50 as soon as it arrives, so what follows
  // the device number must already carry the new one.
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{deviceId}, 5}, {{note, sp::shift}, 70}}), true);
  run.play(300ms, 1ms);
  EXPECT_EQ(unit->system[50], 5);
  EXPECT_EQ(unit->system[40], 70);

  // The undo goes from 5 back to 1 and faces the same problem in reverse.
  ASSERT_TRUE(run.editor().undoManager({global})->undo());
  run.play(300ms, 1ms);
  EXPECT_EQ(unit->system[50], 1);
  EXPECT_EQ(unit->system[40], run.editor().parameter({global}, {note, sp::shift}));
  EXPECT_TRUE(unit->ignored.empty()) << unit->ignored.size() << " messages went to another device number";
}

// The Global window's fetch takes the system block as the instrument answers, greeting and
// all; a new greeting and Send then go out as the program writes the block, to the device.
TEST(TG77ModuleRun, TheSystemComesAsTheInstrumentWritesItAndGoesBackAsWrittenHere) {
  struct Case {
    const char* model;
    std::shared_ptr<const BasicModuleTruss> truss;
    std::int32_t endpoint;
  };
  const Case cases[] = {{"TG77", TG77::moduleTruss(), tg77Id}, {"SY77", SY77::moduleTruss(), sy77Id}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    OmberlyFixtures::ModuleRun run(c.truss, "5B1E0C7B-2A44-4F1D-9B2E-77D0A9C4F714", c.endpoint);
    auto unit = std::make_shared<ListeningTG77>();
    run.instrument = [unit](const Bytes& m) { return (*unit)(m); };
    const auto& truss = *TG77::System::patchTruss();
    truss.setName(unit->system, {hi}, "Upper of the unit");
    truss.setName(unit->system, {lo}, "Lower of the unit");
    // Byte 43 is the velocity curve, read back through the editor below. Byte 60 belongs to no
    // setting and shows whether unknown bytes survive the round trip.
    unit->system[43] = 5;
    unit->system[60] = 0x33;
    run.play(1500ms);

    run.editor().fetch({global});
    run.play(1000ms);
    const auto fetched = run.editor().patch({global});
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->name(SynthPath{hi}), "Upper of the unit");
    EXPECT_EQ(fetched->name(SynthPath{lo}), "Lower of the unit");
    EXPECT_EQ(run.editor().parameter({global}, {velo, curve}), 5);

    auto from = run.mark();
    run.module->changePatch({global}, PatchChange::nameChange({lo}, "A new lower line"), true);
    run.play(300ms, 1ms);
    auto sent = run.sent(from);
    ASSERT_EQ(sent.size(), 1u);
    // A new greeting leaves as one whole dump with the device byte written as 00, not as the 20
    // that the instrument answers with.
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 4), (Bytes{0xF0, 0x43, 0x00, 0x7A}));
    EXPECT_EQ(truss.getName(unit->system, {lo}), "A new lower line");

    // Put back to 0 on the unit alone, so finding 5 afterwards proves that the push sent the
    // editor's block.
    unit->system[43] = 0;
    from = run.mark();
    run.module->changePatch({global}, PatchChange::push(), true);
    run.play(300ms, 1ms);
    sent = run.sent(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], 0x00);
    EXPECT_EQ(unit->system[43], 5);
    EXPECT_EQ(unit->system[60], 0x33) << "bytes no setting holds come back as they came";
    // One dump for the greeting and one for the push.
    EXPECT_EQ(unit->dumpsTaken, 2);
    EXPECT_TRUE(unit->ignored.empty()) << unit->ignored.size() << " messages the instrument did not take";
  }
}

TEST(TG77ModuleRun, SetsUpFetchesTheMultiAndThePansAndSendsAPartVolume) {
  OmberlyFixtures::ModuleRun run(TG77::moduleTruss(), "5B1E0C77-2A44-4F1D-9B2E-77D0A9C4F710", tg77Id);
  // Set-up turns bulk protection off, to device number 1, and sends nothing else.
  run.play(1500ms);
  // 34 hex is byte 52, bulk protection, set to 0.
  EXPECT_EQ(run.sent(0), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x34, 0x0F, 0x00, 0x00, 0x34, 0x00, 0x00, 0xF7}}));

  Bytes common = TG77::Multi::Common::patchTruss()->core.initBodyData;
  TG77::Multi::Common::patchTruss()->setName(common, "Fetched");
  const Bytes extra = TG77::Multi::Extra::patchTruss()->core.initBodyData;
  Bytes answer = dumpOf("LM  8101MU", common, 0x7F, 0);
  const Bytes extraDump = dumpOf("LM  8104MU", extra, 0x7F, 0);
  // The instrument answers a single request with both parts of the multi, so they are joined into
  // one answer of 204 plus 68 bytes.
  answer.insert(answer.end(), extraDump.begin(), extraDump.end());
  ASSERT_EQ(answer.size(), 272u);
  run.answers[requestBytes("LM  8101MU", 0x7F, 0)] = answer;

  const Bytes panBody = TG77::Pan::patchTruss()->core.initBodyData;
  for (int k = 0; k < 32; ++k) {
    Bytes body = panBody;
    TG77::Pan::patchTruss()->setName(body, "Pan " + std::to_string(k));
    run.answers[requestBytes("LM  8101PN", 0, k)] = dumpOf("LM  8101PN", body, 0, k);
  }

  run.editor().fetch({multi});
  run.play(2000ms);
  const auto multi = run.editor().patch({sp::multi});
  ASSERT_TRUE(multi);
  EXPECT_EQ(multi->name(), "Fetched");

  run.editor().fetch({pan});
  // Thirty-two requests with a wait of 200 ms after each take at least 6.4 seconds of virtual
  // time.
  run.play(12000ms);
  const auto pans = run.editor().patch({pan});
  ASSERT_TRUE(pans);
  EXPECT_EQ(pans->name(SynthPath{i(0)}), "Pan 0");
  EXPECT_EQ(pans->name(SynthPath{i(31)}), "Pan 31");

  const auto from = run.mark();
  // The local variable `multi` hides the path word from here on, hence the qualified sp::multi.
  run.module->changePatch({sp::multi}, PatchChange::paramsChange(SynthPathInts{{{sp::common, i(3), volume}, 100}}), true);
  run.play(100ms, 1ms);
  // 03 is the part counted from 0, and 64 hex is the volume 100.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x34, 0x01, 0x03, 0x00, 0x03, 0x00, 0x64, 0xF7}}));
}

namespace {

/// Every value of a pan, under the pan's place in the Pan Bank.
SynthPathInts panValues(int n, const Bytes& pan) {
  SynthPathInts out;
  for (const auto& [path, value] : TG77::Pan::patchTruss()->allValues(pan)) out.set(SynthPath{i(n)} + path, value);
  return out;
}

Bytes editorPan(OmberlyFixtures::ModuleRun& run, int n) {
  // The data is kept in a local because the body is read through a pointer into it; the caller
  // gets a copy. The pan bank must already be loaded.
  const auto data = run.editor().patch({pan})->anyBodyData();
  return data.get<MultiBody>()->at({i(n)});
}

}  // namespace

// The pans were never fetched: the editor holds initial pans, the instrument its own. A pan
// loaded from a file or pasted must reach that pan's memory alone; Send still writes all 32.
TEST(TG77ModuleRun, APanLoadedOrPastedRewritesThatPanAlone) {
  OmberlyFixtures::ModuleRun run(TG77::moduleTruss(), "5B1E0C7C-2A44-4F1D-9B2E-77D0A9C4F715", tg77Id);
  auto unit = std::make_shared<ListeningTG77>();
  run.instrument = [unit](const Bytes& m) { return (*unit)(m); };
  run.play(1500ms);
  // A copy from before the first change, against which untouched pans are compared.
  const auto own = unit->pans;
  const auto& truss = *TG77::Pan::patchTruss();

  // A file's pan into pan 6, as a part load makes it: the name first, not sent by itself,
  // then every value.
  Bytes loaded = truss.core.initBodyData;
  // Alternating 1 and 2 differs from the single repeated number in the unit's own pans, so a byte
  // that was not written stands out.
  for (std::size_t b = 0; b < 17; ++b) loaded[b] = static_cast<std::uint8_t>(b % 2 + 1);
  truss.setValue(loaded, {depth}, 77);
  truss.setValue(loaded, {sp::level, i(-1)}, 40);
  truss.setName(loaded, "Swirl");
  // Not transmitted by itself; the one dump that the values cause must still carry the name, which
  // the comparison with `loaded` checks.
  run.module->changePatch({pan}, PatchChange::nameChange({i(6)}, "Swirl"), false);
  run.module->changePatch({pan}, PatchChange::paramsChange(panValues(6, loaded)), true);
  run.play(500ms, 1ms);
  EXPECT_EQ(unit->panDumps, (std::vector<int>{6}));
  EXPECT_EQ(unit->pans[6], loaded);
  EXPECT_EQ(truss.getName(unit->pans[6]), "Swirl");
  for (int n = 0; n < 32; ++n) {
    if (n != 6) {
      EXPECT_EQ(unit->pans[n], own[n]) << "pan " << n << " was never touched";
    }
  }

  // A paste into pan 30, a paste into two pans with one more value of a third in the same
  // change: each pan given whole goes as its own dump, the single value as its parameter.
  struct Case {
    const char* what;
    std::vector<int> whole;
    std::vector<std::pair<int, int>> depths;
    std::vector<int> dumps;
    int params;
  };
  const Case cases[] = {
      {"paste", {30}, {}, {30}, 0},
      {"two pans and one value", {1, 2}, {{9, 50}}, {1, 2}, 1},
      {"one value", {}, {{12, 3}}, {}, 1},
  };
  Bytes pasted = loaded;
  // One value differs from the pan loaded before, so a second write can't be mistaken for the
  // first.
  truss.setValue(pasted, {sp::rate, i(2)}, 9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    unit->panDumps.clear();
    unit->panParamsTaken = 0;
    const auto before = unit->pans;
    SynthPathInts values;
    // The pans of a case go into one change, as the paste makes it. In the second case pans 1 and
    // 2 are complete while pan 9 has only its depth, so two dumps and one parameter message are
    // expected.
    for (int n : c.whole) values.merge(panValues(n, pasted));
    for (const auto& [n, v] : c.depths) values.set({i(n), depth}, v);
    run.module->changePatch({pan}, PatchChange::paramsChange(values), true);
    run.play(500ms, 1ms);
    EXPECT_EQ(unit->panDumps, c.dumps);
    EXPECT_EQ(unit->panParamsTaken, c.params);
    auto expected = before;
    // Taken from the editor and not from `pasted`, so that the name bytes are compared as the
    // editor holds them.
    for (int n : c.whole) expected[n] = editorPan(run, n);
    // The depth is byte 1 of a pan; for the single value 50 of pan 9, nothing else in that pan may
    // change.
    for (const auto& [n, v] : c.depths) expected[n][1] = static_cast<std::uint8_t>(v);
    for (int n = 0; n < 32; ++n) EXPECT_EQ(unit->pans[n], expected[n]) << "pan " << n;
  }

  // A rename of one pan: its ten name characters, to that pan only.
  unit->panParamsTaken = 0;
  run.module->changePatch({pan}, PatchChange::nameChange({i(20)}, "Drift"), true);
  run.play(500ms, 1ms);
  EXPECT_EQ(unit->panParamsTaken, 10);
  EXPECT_EQ(truss.getName(unit->pans[20]), "Drift");
  // The 17 bytes before the name must still be the instrument's own, which the editor never
  // fetched. A rename sent as a whole dump would have overwritten them.
  EXPECT_EQ(Bytes(unit->pans[20].begin(), unit->pans[20].begin() + 17), Bytes(own[20].begin(), own[20].begin() + 17));

  // Send writes the whole bank as the editor holds it.
  unit->panDumps.clear();
  run.module->changePatch({pan}, PatchChange::push(), true);
  run.play(1000ms, 1ms);
  // The push sends all 32 in rising order, and now the pans that were still the instrument's own
  // are replaced by the editor's.
  ASSERT_EQ(unit->panDumps.size(), 32u);
  for (int n = 0; n < 32; ++n) {
    EXPECT_EQ(unit->panDumps[n], n);
    EXPECT_EQ(unit->pans[n], editorPan(run, n)) << "pan " << n;
  }
  EXPECT_TRUE(unit->ignored.empty()) << unit->ignored.size() << " messages the instrument did not take";
}

TEST(TG77ModuleRun, AnSY77SendsThePartVolumeOfItsMulti) {
  OmberlyFixtures::ModuleRun run(SY77::moduleTruss(), "5B1E0C78-2A44-4F1D-9B2E-77D0A9C4F711", sy77Id);
  // Marked without letting the set-up run first, so any other message within these 200 ms would
  // fail the comparison.
  const auto from = run.mark();
  run.module->changePatch({sp::multi}, PatchChange::paramsChange(SynthPathInts{{{i(3), volume}, 100}}), true);
  run.play(200ms, 1ms);
  // The same bytes as from the TG77, although the path here has no `common` in front of the part.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x34, 0x01, 0x03, 0x00, 0x03, 0x00, 0x64, 0xF7}}));
}

}  // namespace TG77ModuleTests
