// The DX200's system settings, its module and editor description, and the module running as
// the application runs it against a fake DX200 that answers each request with its dump.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "ModuleRunFixture.h"
#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX200/DX200Pattern.h"
#include "Omberly/DX7/TX802.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::FakeEditor;
namespace DX200 = Omberly::DX200;
using Strings = std::vector<std::string>;

namespace {

const SinglePatchTruss& sys() { return *DX200::systemTruss(); }

/// What a parameter edit of the system block sends, with its pause.
std::vector<std::pair<Bytes, int>> systemEdit(const SynthPathInts& changes, int device = 0) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{channel}, device}});
  const auto& single = std::get<MidiTransform::Single>(DX200::systemMidiTransform().kind);
  const auto& fn = std::get<MidiTransformFn<SinglePatchTruss>::PatchCase>(single.fn.kind);
  std::vector<std::pair<Bytes, int>> out;
  const Bytes body = sys().core.initBodyData;
  if (changes.count() >= static_cast<std::size_t>(fn.coalesce)) {
    const auto messages = fn.patch.fn(editor, body);
    if (messages) {
      for (const auto& [m, pause] : *messages) out.emplace_back(m.bytes(), pause);
    }
    return out;
  }
  for (const auto& [path, value] : changes) {
    if (auto messages = fn.param->fn(editor, body, path, sys().parm(path), value)) {
      for (const auto& [m, pause] : *messages) out.emplace_back(m.bytes(), pause);
    }
  }
  return out;
}

/// The fake DX200's answers: each dump keyed by the request that asks for it, on `device`.
void answerWith(std::map<Bytes, Bytes>& answers, const MidiMessages& dumps, int device) {
  const auto ask = static_cast<std::uint8_t>(0x20 + device);
  for (const auto& m : dumps) {
    const Bytes b = m.bytes();
    if (b.size() < 9) continue;
    if (b[3] == 0x62 || b[3] == 0x6D) {
      answers.emplace(Bytes{0xF0, 0x43, ask, b[3], b[6], b[7], b[8], 0xF7}, b);
    } else {
      answers.emplace(Bytes{0xF0, 0x43, ask, b[3], 0xF7}, b);
    }
  }
}

struct ModuleRun : OmberlyFixtures::ModuleRun {
  ModuleRun() : OmberlyFixtures::ModuleRun(DX200::moduleTruss(), "5E0C2A91-3B7D-4F08-A6C4-200D2000C0DE", 200) {}
};

}  // namespace

TEST(DX200System, BlockDumpAndParameters) {
  EXPECT_EQ(sys().displayId(), "System");
  const Bytes zeros(10, 0);
  // Every channel 1 and the loop forward, as from nothing; the gate inside its span.
  EXPECT_EQ(sys().core.initBodyData, (Bytes{0, 0, 0, 0, 0, 0, 0, 64, 0, 0}));
  const Bytes file = sys().fileData(zeros);
  ASSERT_EQ(file.size(), 21u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 9), (Bytes{0xF0, 0x43, 0x00, 0x6D, 0x00, 0x0A, 0x00, 0x00, 0x00}));
  EXPECT_EQ(file[19], 0x76);
  EXPECT_EQ(file[20], 0xF7);
  EXPECT_EQ(sys().bodyData(file), zeros);
  EXPECT_EQ(sys().fromMidiFn.call({MidiMessage::sysex(Bytes(file.begin(), file.begin() + 12))}).size(), 10u) << "a short dump still fills the body";

  std::vector<int> bytes;
  for (const auto& p : DX200::systemParms()) bytes.push_back(*p.b);
  EXPECT_EQ(bytes, (std::vector<int>{0, 1, 2, 3, 7, 9}));
  const auto& channels = DX200::systemChannelOptions();
  ASSERT_EQ(channels.size(), 17u);
  EXPECT_EQ(channels.at(0), "1");
  EXPECT_EQ(channels.at(15), "16");
  EXPECT_EQ(channels.at(16), "Off");
  EXPECT_EQ(DX200::systemLoopTypeOptions().at(1), "Backward");
  // The gate length keeps to what one 7-bit byte holds.
  EXPECT_EQ(sys().parm({fx, gate})->span.range(), (IntRange{1, 127}));

  Bytes body = {9, 9, 9, 9, 0x44, 0x55, 0x66, 9, 0x77, 0};
  sys().setValue(body, {loop, type}, 1);
  sys().setValue(body, {fx, gate}, 100);
  sys().setValue(body, {rhythm, i(2), channel}, 16);
  EXPECT_EQ(body, (Bytes{9, 9, 9, 16, 0x44, 0x55, 0x66, 100, 0x77, 1})) << "bytes 4-6 and 8 pass through";
}

TEST(DX200System, EditsGoOutAsParameterChangesOrTheWholeBlock) {
  EXPECT_EQ(systemEdit(SynthPathInts{{{rhythm, i(1), channel}, 16}}),
            (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x43, 0x10, 0x6D, 0x00, 0x00, 0x02, 0x10, 0xF7}, 10}}));
  EXPECT_EQ(systemEdit(SynthPathInts{{{loop, type}, 1}}, 4),
            (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x43, 0x14, 0x6D, 0x00, 0x00, 0x09, 0x01, 0xF7}, 10}}));
  EXPECT_TRUE(systemEdit(SynthPathInts{{{tempo}, 3}}).empty()) << "a path the block lacks";
  EXPECT_FALSE(DX200::systemParamToMidi({tempo}, nullptr, 3));

  SynthPathInts seven, eight;
  const SynthPath paths[] = {{voice, channel}, {rhythm, i(0), channel}, {rhythm, i(1), channel}, {rhythm, i(2), channel},
                             {fx, gate},       {loop, type},           {voice, channel}};
  for (int k = 0; k < 6; ++k) seven.set(paths[k], 1);
  seven.set({rhythm, i(0), channel}, 2);
  EXPECT_EQ(systemEdit(seven).size(), 6u);
  const auto& single = std::get<MidiTransform::Single>(DX200::systemMidiTransform().kind);
  EXPECT_EQ(single.throttle, 100);
  EXPECT_EQ(std::get<MidiTransformFn<SinglePatchTruss>::PatchCase>(single.fn.kind).coalesce, 8);
  for (int k = 0; k < 8; ++k) eight.set({rhythm, i(k), channel}, 1);
  const auto whole = systemEdit(eight);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].first.size(), 21u);
}

TEST(DX200System, Page) {
  const auto* fields = DX200::systemController().patchFields();
  ASSERT_NE(fields, nullptr);
  const auto* panel = fields->builders.at(0).get<PatchControllerBuilder::Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, "channel");
  EXPECT_EQ(panel->color, 1);
  Strings labels;
  std::vector<std::size_t> kinds;
  for (const auto& item : panel->items.at(0).items) {
    const auto* b = item.get<PatchControllerPanelItem::Basic>();
    labels.push_back(*b->label);
    kinds.push_back(b->control.kind.index());
  }
  EXPECT_EQ(labels, (Strings{"Synth Ch", "Rhythm 1 Ch", "Rhythm 2 Ch", "Rhythm 3 Ch", "FX Gate Length", "Loop Type"}));
  const auto knob = PatchControllerControl::knob().kind.index();
  EXPECT_EQ(kinds, (std::vector<std::size_t>{knob, knob, knob, knob, knob, PatchControllerControl::switsch().kind.index()}));
  EXPECT_EQ(fields->layout.size(), 1u);
}

TEST(DX200Module, DescriptionAndEditor) {
  const auto& m = *DX200::moduleTruss();
  EXPECT_EQ(m.productId(), "omberly.dx200");
  EXPECT_EQ(m.model(), "DX200");
  EXPECT_EQ(m.colorGuide(), (Strings{"#dfdfcf", "#0084e4", "#e53a37", "#c23d9e"}));
  EXPECT_EQ(m.defaultIndexPath(), (IndexPath{0, 2}));
  Strings titles;
  for (const IndexPath& at : {IndexPath{0, 0}, IndexPath{0, 1}, IndexPath{0, 2}, IndexPath{1, 0}}) titles.push_back(m.title(at));
  EXPECT_EQ(titles, (Strings{"Global", "System", "Pattern", "Pattern Bank"}));
  EXPECT_EQ(m.synthPath({0, 2}), SynthPath{patch});
  ASSERT_TRUE(m.dirMap());
  EXPECT_EQ(m.dirMap()->at({voice}), "DX7 Patches*");
  EXPECT_EQ(m.dirMap()->at({voice}).size(), 12u);
  EXPECT_EQ(*m.dirMap(), (SynthPathMap<std::string>{{{sp::system}, "System"}, {{patch}, "Pattern"}, {{bank}, "Pattern Bank"},
                                                    {{voice}, "DX7 Patches*"}, {{voice, bank}, "DX7 Bank"}}));

  const auto& t = *DX200::editorTruss();
  EXPECT_EQ(t.displayId(), "DX200");
  ASSERT_EQ(t.sysexMap().size(), 6u);
  EXPECT_EQ(t.sysexMap().at({sp::system}), DX200::systemTruss());
  EXPECT_EQ(t.sysexMap().at({patch}), DX200::patternTruss());
  EXPECT_EQ(t.sysexMap().at({voice}), Omberly::DX7ii::voiceTruss());
  EXPECT_EQ(t.sysexMap().at({voice, bank}), std::static_pointer_cast<const SysexTruss>(Omberly::DX7ii::bankTruss()));

  FakeEditor editor;
  for (const auto& [p, truss] : t.core().trussMap()) editor.trusses[p] = truss;
  editor.setPatch({global}, SynthPathInts{{{channel}, 3}});
  const auto command = t.fetchCommand({sp::system}, editor);
  ASSERT_TRUE(command);
  const auto* fetch = std::get_if<RxMidi::Command::Nufetch>(&command->kind);
  ASSERT_TRUE(fetch && fetch->steps.size() == 1u);
  EXPECT_EQ(std::get<RxMidi::FetchCommand::RequestMsg>(fetch->steps[0].kind).message.bytes(),
            (Bytes{0xF0, 0x43, 0x23, 0x6D, 0x00, 0x00, 0x00, 0xF7}));
  EXPECT_TRUE(t.fetchCommand({patch}, editor));
  EXPECT_FALSE(t.fetchCommand({voice}, editor));
  EXPECT_FALSE(t.fetchCommand({voice, bank}, editor));

  Strings outs;
  for (const auto& [p, transform] : t.midiOuts()) outs.push_back(p.layoutKey());
  EXPECT_EQ(outs, (Strings{SynthPath{sp::system}.layoutKey(), SynthPath{patch}.layoutKey(), SynthPath{bank}.layoutKey()}));

  // The pattern plays on the system's synth channel; the voice on the basic channel.
  editor.setPatch({sp::system}, SynthPathInts{{{voice, channel}, 11}});
  editor.channel = 3;
  EXPECT_EQ(t.channel({patch}, editor, 0), 11);
  EXPECT_EQ(t.channel({voice}, editor, 0), 3);
  EXPECT_EQ(t.slotTransforms().at({bank}).slot(0), "1");
  EXPECT_EQ(t.slotTransforms().at({voice, bank}).slot(31), "32");
  ASSERT_EQ(t.extraValues().at({patch}).size(), 6u);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(t.extraValues().at({patch}).at({voice, voice, voice, op, i(n), on}), 1) << n;
  EXPECT_EQ(t.commandEffects().size(), 1u);
  ASSERT_EQ(t.patchParts().size(), 3u);
  EXPECT_EQ(t.patchParts()[0].second.path, SynthPath{});
  EXPECT_EQ(t.patchParts()[1].second.path, (SynthPath{voice, voice}));
  EXPECT_EQ(t.patchParts()[2].second.truss, std::static_pointer_cast<const SysexTruss>(DX200::patternBankTruss()));
  for (const auto& [p, part] : t.patchParts()) EXPECT_EQ(p, SynthPath{voice});
}

TEST(DX200ModuleRun, FetchEditAndFile) {
  ModuleRun run;
  constexpr int device = 2;
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, device}}), false);
  run.play(100ms);

  // The peer's pattern, told apart by its name and a distortion mix.
  const auto& pattern = *DX200::patternTruss();
  MultiBody peer = pattern.core.initBodyData;
  pattern.setName(peer, "PEER PAT");
  pattern.setValue(peer, {voice, common, dist, amt}, 99);
  answerWith(run.answers, pattern.toMidiFn.call(peer, nullptr), device);
  // The system block too.
  Bytes peerSystem(10, 0);
  DX200::systemTruss()->setValue(peerSystem, {voice, channel}, 5);
  answerWith(run.answers, DX200::systemTruss()->toMidiFn.call(peerSystem, nullptr), device);

  run.editor().setExtra({patch}, {voice, voice, voice, op, i(3), on}, 0);
  auto from = run.mark();
  run.editor().fetch({patch});
  run.play(5000ms);
  EXPECT_EQ(run.sent(from).size(), 16u) << "one request a block";
  const auto fetched = run.editor().patch({patch});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->name(), "PEER PAT");
  EXPECT_EQ(run.editor().parameter({patch}, {voice, common, dist, amt}), 99);
  // The instrument sent its pattern and kept its operators' switches: operator 4 stays off.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(run.editor().getExtra({patch}, {voice, voice, voice, op, i(n), on}), n == 3 ? 0 : 1) << n;

  from = run.mark();
  run.editor().fetch({sp::system});
  run.play(1000ms);
  EXPECT_EQ(run.editor().parameter({sp::system}, {voice, channel}), 5);

  // Edits reach the instrument: a block value on the device number, an operator switch on
  // the basic channel (operators 2 and 4 off); the voice filed on its own sends nothing.
  from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{voice, common, dist, amt}, 64}}), true);
  run.play(300ms);
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{voice, voice, voice, op, i(1), on}, 0}}), true);
  run.play(300ms);
  run.module->changePatch({voice}, PatchChange::paramsChange(SynthPathInts{{{voice, algo}, 5}}), true);
  run.play(300ms);
  EXPECT_EQ(run.sent(from),
            (std::vector<Bytes>{{0xF0, 0x43, 0x12, 0x62, 0x10, 0x00, 0x05, 0x40, 0xF7}, {0xF0, 0x43, 0x12, 0x01, 0x1B, 0x2B, 0xF7}}));
}

TEST(DX200ModuleRun, BankFetchCompletes) {
  ModuleRun run;
  const auto& bankTruss = *DX200::patternBankTruss();
  MultiBankBody bank(128, DX200::initPatternBody());
  // The four voice groups ask alike and this peer answers them alike: the last pattern is
  // told by a block value of its own.
  DX200::patternTruss()->setValue(bank[127], {voice, common, dist, amt}, 99);
  const auto dumps = bankTruss.toMidiFn.call(bank, nullptr);
  std::size_t replyBytes = 0;
  answerWith(run.answers, dumps, 0);
  for (const auto& [request, reply] : run.answers) replyBytes += reply.size();

  const auto from = run.mark();
  run.editor().fetch({sp::bank});
  run.play(60000ms, 20ms);
  std::size_t requests = 0;
  for (const auto& m : run.sent(from)) requests += (m.size() > 2 && (m[2] & 0xF0) == 0x20) ? 1 : 0;
  EXPECT_EQ(requests, 8u + 1792u);
  const auto fetched = run.editor().bank({sp::bank});
  ASSERT_TRUE(fetched);
  const auto data = fetched->patch(127)->anyBodyData();
  const MultiBody* last = data.get<MultiBody>();
  ASSERT_TRUE(last);
  EXPECT_EQ(DX200::patternTruss()->getValue(*last, {voice, common, dist, amt}), 99);
  EXPECT_GT(replyBytes, 0u);
}

// What the pattern window does reaches a DX200 on device 4: a voice value, an operator key
// sync switch and the tempo as parameter changes, Send and Init as the whole pattern, Fetch as
// one request a block, each on that device.
TEST(DX200ModuleRun, ThePatternsEditsSendAndFetchGoToItsDevice) {
  ModuleRun run;
  constexpr int device = 4;
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, device}}), true);
  run.play(300ms);

  auto from = run.mark();
  for (const auto& [param, value] : std::vector<std::pair<SynthPath, int>>{
           {{voice, voice, voice, feedback}, 3}, {{voice, voice, voice, osc, sp::sync}, 0}, {{common, extra, tempo}, 140}}) {
    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{param, value}}), true);
    run.play(300ms);
  }
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x14, 0x01, 0x07, 0x03, 0xF7},
                                                {0xF0, 0x43, 0x14, 0x01, 0x08, 0x00, 0xF7},
                                                {0xF0, 0x43, 0x14, 0x62, 0x10, 0x01, 0x02, 0x01, 0x0C, 0xF7}}));

  // Send, then Init: the 16 block dumps of the pattern as it stands, with the device in byte 2.
  const auto& pattern = *DX200::patternTruss();
  for (const auto& change : {PatchChange::push(), PatchChange::replace(createPatch(DX200::patternTruss()))}) {
    const auto edited = run.editor().patch({patch});
    from = run.mark();
    run.editor().changePatch({patch}, change, true);
    run.play(2000ms);
    const auto sent = run.sent(from);
    ASSERT_EQ(sent.size(), 16u);
    for (const auto& m : sent) EXPECT_EQ(m[2], device) << "a block dump to device 0x0" << int(m[2]);
    EXPECT_EQ(sent.front(),
              pattern.toMidiFn.call(*run.editor().patch({patch})->anyBodyData().get<MultiBody>(), &run.editor()).front().bytes());
  }
  EXPECT_EQ(run.editor().parameter({patch}, {common, extra, tempo}),
            pattern.getValue(SysexBodyData::multi(pattern.core.initBodyData), {common, extra, tempo}));

  // Fetch: one request a block, each to device 4, and the pattern the instrument holds comes in.
  MultiBody peer = pattern.core.initBodyData;
  pattern.setName(peer, "DEVICE 4");
  answerWith(run.answers, pattern.toMidiFn.call(peer, nullptr), device);
  from = run.mark();
  run.editor().fetch({patch});
  run.play(5000ms);
  const auto asked = run.sent(from);
  ASSERT_EQ(asked.size(), 16u);
  for (const auto& m : asked) EXPECT_EQ(m[2], 0x20 + device);
  EXPECT_EQ(run.editor().patch({patch})->name(), "DEVICE 4");
}

// The pattern bank's fetch on device 4: the voice groups' flag and bank requests, then a
// request a block, and a fetch that waits for the whole bank (312128 bytes), not for a System
// dump.
TEST(DX200ModuleRun, ThePatternBankFetchAsksItsDeviceForTheWholeBank) {
  ModuleRun run;
  constexpr int device = 4;
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, device}}), true);
  run.play(300ms);
  std::vector<int> waitsFor;
  auto watch = run.editor().status().subscribe([&waitsFor](const RxMidi::Status& status) {
    if (const auto* started = std::get_if<RxMidi::Status::Started>(&status.kind)) waitsFor.push_back(started->command.totalBytes());
  });
  const auto from = run.mark();
  run.editor().fetch({sp::bank});
  run.play(2000ms);
  watch.dispose();
  const auto asked = run.sent(from);
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked[0], (Bytes{0xF0, 0x43, 0x14, 0x19, 0x4C, 0x00, 0xF7}));
  EXPECT_EQ(asked[1], (Bytes{0xF0, 0x43, 0x14, 0x19, 0x4D, 0x00, 0xF7}));
  EXPECT_EQ(asked[2], (Bytes{0xF0, 0x43, 0x24, 0x06, 0xF7})) << "the first voice group's ACED bank";
  EXPECT_EQ(waitsFor, std::vector<int>{312128});
}

// A fetch the instrument never answers (the System's, 21 bytes) keeps the pattern's edits
// waiting behind it, until it is cancelled (before its time runs out); then they go out.
TEST(DX200ModuleRun, AnUnansweredFetchHoldsThePatternsEditsUntilCancelled) {
  ModuleRun run;
  auto from = run.mark();
  run.editor().fetch({sp::system});
  run.play(1000ms);
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{voice, voice, voice, feedback}, 3}}), true);
  run.play(3000ms, 100ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x20, 0x6D, 0x00, 0x00, 0x00, 0xF7}}));

  from = run.mark();
  run.editor().cancel();
  run.play(1000ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x01, 0x07, 0x03, 0xF7}}));
}

}  // namespace DX200ModuleTests
