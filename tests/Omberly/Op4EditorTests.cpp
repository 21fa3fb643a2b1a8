// The four-operator models' editor descriptions: what each fetches, sends and backs up.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4EditorTests {

using namespace zv;
using namespace zv::sp;
namespace Op4 = Omberly::Op4;
namespace TX81Z = Omberly::TX81Z;
namespace DX11 = Omberly::DX11;
namespace DX100 = Omberly::DX100;
namespace DX21 = Omberly::DX21;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;
using SingleFn = MidiTransformFn<SinglePatchTruss>;
using MultiFn = MidiTransformFn<MultiPatchTruss>;
using Paths = std::vector<SynthPath>;
using Messages = std::vector<Bytes>;

namespace {

const BasicEditorTruss& tx81z() { return *TX81Z::editorTruss(); }
const BasicEditorTruss& dx11() { return *DX11::editorTruss(); }
const BasicEditorTruss& dx100() { return *DX100::editorTruss(); }
const BasicEditorTruss& dx21() { return *DX21::editorTruss(); }

// `channelByte` is the finished byte, 0x20 plus the channel, and not the bare channel. A
// six-character header gives 15 bytes: 8 in front, 6 of text and F7.
Bytes headerRequest(std::uint8_t channelByte, const std::string& header) {
  Bytes out{0xF0, 0x43, channelByte, 0x7E, 'L', 'M', ' ', ' '};
  out.insert(out.end(), header.begin(), header.end());
  out.push_back(0xF7);
  return out;
}

/// An editor over the description's trusses; its [global] holds `globalChannel` when given.
/// The editor's own basic channel is something else on purpose: the requests must not use it.
FakeEditor editorOver(const EditorTruss& t, std::optional<int> globalChannel) {
  // Without `globalChannel` the editor knows the [global] truss but holds no patch there, which is
  // a different case from a patch without a channel value; the fetch test covers both.
  FakeEditor editor;
  editor.channel = 9;
  for (const auto& [p, truss] : t.core().trussMap()) editor.trusses[p] = truss;
  if (globalChannel) editor.setPatch({global}, {{{channel}, *globalChannel}});
  return editor;
}

/// The one request a fetch of `path` sends, or nothing when it is not exactly one request.
Bytes requestSent(const EditorTruss& t, const SynthPath& path, std::optional<int> globalChannel = std::nullopt) {
  // Empty bytes stand for every way of not being one plain request: no command, another kind of
  // command, several steps, or a step that is not a request. Comparing with Bytes{} therefore
  // tests that a path sends no single request, without telling which case it was.
  const auto editor = editorOver(t, globalChannel);
  const auto command = t.fetchCommand(path, editor);
  if (!command) return {};
  const auto* nufetch = std::get_if<RxMidi::Command::Nufetch>(&command->kind);
  if (!nufetch || nufetch->steps.size() != 1) return {};
  const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&nufetch->steps[0].kind);
  return request ? request->message.bytes() : Bytes{};
}

// Keeps the order of the outputs, which the tests compare as well as the paths.
Paths outPaths(const EditorTruss& t) {
  Paths out;
  for (const auto& [p, transform] : t.midiOuts()) out.push_back(p);
  return out;
}

const MidiTransform& outAt(const EditorTruss& t, const SynthPath& path) {
  for (const auto& [p, transform] : t.midiOuts()) {
    if (p == path) return transform;
  }
  // Throwing turns a wrong path into a failure of the calling test that names the path, since
  // there is no transform to return a reference to.
  throw std::runtime_error("no output at " + path.stringPath());
}

// No messages at all and an empty list both come out empty, so a caller that must tell them apart
// has to look at the TimedMessages itself.
Messages bytesOf(const TimedMessages& messages) {
  Messages out;
  if (messages) {
    for (const auto& [m, pause] : *messages) out.push_back(m.bytes());
  }
  return out;
}

/// What the editor's voice output sends for one change of the voice.
Messages voiceSent(const EditorTruss& t, const MultiPatchTruss& voiceTruss, const PatchChange& change, const MultiBody& body) {
  // Channel 4 shows up in the expected bytes, as 0x14 in a parameter change and 0x04 in a whole
  // voice.
  FakeEditor editor;
  editor.channel = 4;
  // The operators' on switches are extra values held by the editor under [patch], not part of the
  // voice body, so they are filled in here before the command is made.
  for (int n = 0; n < 4; ++n) editor.extras[{patch}][{voice, op, i(n), on}] = 1;
  const auto command = midiCommand(outAt(t, {patch}), change, SysexBodyData::multi(body), voiceTruss, editor);
  Messages out;
  if (!command) return out;
  // A change may come out as a list of messages or as a single one; both are reduced to plain
  // bytes. Any other kind of command gives an empty list.
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    for (const auto& [m, pause] : multi->messages) out.push_back(m.bytes());
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    out.push_back(one->message.bytes());
  }
  return out;
}

// Runs the command through each effect once and gathers the results in order. The results are not
// fed back in, so effects of effects do not appear.
EditorCommands further(const EditorTruss& t, const EditorCommand& command) {
  FakeEditor editor;
  EditorCommands out;
  for (const auto& effect : t.commandEffects()) {
    for (auto& c : effect.call(command, editor)) out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

// Compares whole requests byte for byte. The editor's own channel is 9, so a request that took its
// channel from there would carry 0x29 and fail.
TEST(Op4Editor, FetchRequestsOnTheChannelOfTheGlobalSettings) {
  // No [global] patch: every request goes out on channel 0, whatever the editor's own channel.
  struct Case { SynthPath path; Bytes request; };
  // The bank is asked for by a one-byte format; the other five requests name their dump by a text
  // behind "LM" and two spaces.
  const Case cases[] = {
      {{patch}, headerRequest(0x20, "8976AE")},
      {{perf}, headerRequest(0x20, "8976PE")},
      {{micro, octave}, headerRequest(0x20, "MCRTE0")},
      {{micro, key}, headerRequest(0x20, "MCRTE1")},
      {{bank}, {0xF0, 0x43, 0x20, 0x04, 0xF7}},
      {{bank, perf}, headerRequest(0x20, "8976PM")},
  };
  for (const auto& c : cases) EXPECT_EQ(requestSent(tx81z(), c.path), c.request) << c.path.stringPath();
  // Together with the six cases above this shows that no further path can be fetched.
  EXPECT_EQ(tx81z().fetchTransforms().size(), 6u);
  // A [global] without a channel value is channel 0 as well.
  {
    FakeEditor editor = editorOver(tx81z(), std::nullopt);
    // The patch is there but empty: looking up its channel finds nothing and has to fall back to
    // 0, just as with no patch.
    editor.setPatch({global}, {});
    const auto command = tx81z().fetchCommand({bank}, editor);
    ASSERT_TRUE(command);
    const auto& steps = std::get<RxMidi::Command::Nufetch>(command->kind).steps;
    EXPECT_EQ(std::get<RxMidi::FetchCommand::RequestMsg>(steps.at(0).kind).message.bytes(), (Bytes{0xF0, 0x43, 0x20, 0x04, 0xF7}));
  }

  // 15 is the highest channel: 0x20 + 15 = 0x2F stays inside the request's range of 0x20 to 0x2F.
  EXPECT_EQ(requestSent(tx81z(), {bank}, 15), (Bytes{0xF0, 0x43, 0x2F, 0x04, 0xF7}));
  EXPECT_EQ(requestSent(tx81z(), {micro, key}, 6), headerRequest(0x26, "MCRTE1"));

  // The DX11 asks for its own voice and for everything else as the TX81Z does.
  EXPECT_EQ(requestSent(dx11(), {patch}, 3),
            (Bytes{0xF0, 0x43, 0x23, 0x7E, 0x4C, 0x4D, 0x20, 0x20, 0x38, 0x30, 0x32, 0x33, 0x41, 0x45, 0xF7}));
  EXPECT_EQ(dx11().fetchTransforms().size(), 6u);
  for (const auto& c : cases) {
    // The edited voice is the one request that differs between the two models, so it is left out
    // of the comparison.
    if (c.path == SynthPath{patch}) continue;
    EXPECT_EQ(requestSent(dx11(), c.path, 3), requestSent(tx81z(), c.path, 3)) << c.path.stringPath();
    // Two failed requests are both empty and would compare equal, so the line above proves nothing
    // unless the request is also shown to exist.
    EXPECT_FALSE(requestSent(dx11(), c.path, 3).empty());
  }

  // The DX100 and DX21 know only the voice and the bank.
  for (const auto* t : {&dx100(), &dx21()}) {
    // These voices have a single part, asked for by a one-byte format with no header text.
    EXPECT_EQ(requestSent(*t, {patch}), (Bytes{0xF0, 0x43, 0x20, 0x03, 0xF7})) << t->displayId();
    EXPECT_EQ(requestSent(*t, {bank}), (Bytes{0xF0, 0x43, 0x20, 0x04, 0xF7})) << t->displayId();
    EXPECT_EQ(requestSent(*t, {patch}, 2), (Bytes{0xF0, 0x43, 0x22, 0x03, 0xF7})) << t->displayId();
    EXPECT_EQ(t->fetchTransforms().size(), 2u);
    EXPECT_EQ(requestSent(*t, {perf}), Bytes{});
  }
  EXPECT_EQ(requestSent(tx81z(), {global}), Bytes{}) << "the channel setting is not fetched";
}

// The comparisons of trusses are by pointer: they demand the very object the model's parts hand
// out, not another one with the same content.
TEST(Op4Editor, WhatEachModelHolds) {
  struct Case {
    const BasicEditorTruss* truss;
    std::string id;
    const TX81Z::EditorWerk* werk;
    Paths paths;
  };
  const Paths full{{global}, {patch}, {bank}, {micro, octave}, {micro, key}, {perf}, {bank, perf}, {backup}};
  const Case cases[] = {
      {&tx81z(), "TX81Z", &TX81Z::editorWerk(), full},
      {&dx11(), "DX11", &DX11::editorWerk(), full},
      {&dx100(), "DX100", &DX100::editorWerk(), {{global}, {patch}, {bank}}},
      {&dx21(), "DX21", &DX21::editorWerk(), {{global}, {patch}, {bank}}},
  };
  for (const auto& c : cases) {
    const auto& t = *c.truss;
    EXPECT_EQ(t.displayId(), c.id);
    // Collected into a set, so the order of the map does not matter while a path too many or too
    // few fails.
    std::set<SynthPath> held;
    for (const auto& [path, truss] : t.core().trussMap()) held.insert(path);
    EXPECT_EQ(held, std::set<SynthPath>(c.paths.begin(), c.paths.end())) << c.id;
    // The three shared entries are [global], [patch] and [bank]. The size is asserted first, so
    // that the loop below cannot pass by running over an empty map.
    ASSERT_EQ(c.werk->coreSysexMap.size(), 3u);
    for (const auto& [path, truss] : c.werk->coreSysexMap) EXPECT_EQ(t.core().trussMap().at(path), truss) << c.id << " " << path.stringPath();
    // The cast to the base type gives both sides of the comparison the same pointer type.
    EXPECT_EQ(t.core().trussMap().at({global}), std::static_pointer_cast<const SysexTruss>(ChannelSettingsTruss()));
    EXPECT_EQ(t.core().trussMap().at({patch}), std::static_pointer_cast<const SysexTruss>(c.werk->voiceTruss));
    EXPECT_EQ(t.core().trussMap().at({bank}), std::static_pointer_cast<const SysexTruss>(c.werk->voiceBankTruss));
  }
  EXPECT_EQ(TX81Z::editorWerk().voiceTruss, TX81Z::Voice::patchTruss());
  EXPECT_EQ(DX11::editorWerk().voiceBankTruss, DX11::voiceBankTruss());
  // The two models share the voice format but not the bank size: 32 slots here against 24 on the
  // DX100, which matters when one bank is sent through the other's output.
  EXPECT_EQ(DX21::editorWerk().voiceBankTruss->patchCount(), 32);
  EXPECT_EQ(DX100::editorWerk().voiceBankTruss->patchCount(), 24);

  EXPECT_EQ(tx81z().core().trussMap().at({perf}), std::static_pointer_cast<const SysexTruss>(TX81Z::perfWerk().truss));
  EXPECT_EQ(dx11().core().trussMap().at({bank, perf}), std::static_pointer_cast<const SysexTruss>(DX11::perfBankTruss()));
  EXPECT_EQ(tx81z().core().trussMap().at({micro, key}), std::static_pointer_cast<const SysexTruss>(Op4::Micro::fullWerk().patchWerk.truss));
  // The backup is the one composite: fetched and sent part by part.
  EXPECT_EQ(tx81z().compositeMap().size(), 1u);
  EXPECT_EQ(tx81z().compositeMap().at({backup}), std::static_pointer_cast<const MultiSysexTruss>(TX81Z::backupTruss()));
  EXPECT_EQ(dx11().compositeMap().at({backup}), std::static_pointer_cast<const MultiSysexTruss>(DX11::backupTruss()));
}

// A backup file is taken apart by message length alone, so the lengths of the parts must differ.
// The tuning tables have two bytes for each key and 18 around them: 12 × 2 + 18 = 42 and 128 × 2 +
// 18 = 274.
TEST(Op4Backup, PartsByMessageLength) {
  struct Case { std::size_t length; std::optional<SynthPath> path; };
  const Case cases[] = {
      {42, SynthPath{micro, octave}}, {274, SynthPath{micro, key}}, {2450, SynthPath{bank, perf}},
      {4104, SynthPath{bank}},        {128, std::nullopt},          {0, std::nullopt},
      {101, std::nullopt},            {4105, std::nullopt},
  };
  // The buffers hold nothing but 0xF0, which shows that the content is not looked at. The length
  // must match exactly: 4104 is the bank and 4105 is nothing.
  for (const auto& c : cases) EXPECT_EQ(TX81Z::backupPath(Bytes(c.length, 0xF0)), c.path) << c.length;

  for (const auto& b : {TX81Z::backupTruss(), DX11::backupTruss()}) {
    EXPECT_EQ(b->trussPaths(), (Paths{{micro, octave}, {micro, key}, {bank}, {bank, perf}}));
    // Each part's own message is the length that sorts it back into its part.
    for (const auto& [path, truss] : b->trussMap()) {
      // The body is the initial one and there is no editor. A part that came out as several
      // messages could not be sorted by one length, hence the assertion on one.
      const auto messages = truss->toMidi(truss->initSysexBodyData(), nullptr);
      ASSERT_EQ(messages.size(), 1u) << path.stringPath();
      EXPECT_EQ(TX81Z::backupPath(messages[0].bytes()), path) << b->displayId() << " " << path.stringPath();
    }
  }
  EXPECT_EQ(TX81Z::backupTruss()->displayId(), "TX81Z.backup");
  EXPECT_EQ(DX11::backupTruss()->displayId(), "DX11.backup");
  EXPECT_EQ(TX81Z::backupTruss()->trussDict().at({bank}), std::static_pointer_cast<const SysexTruss>(TX81Z::Voice::bankTruss()));
}

// Writes a backup file by hand from four changed parts, reads it back, and then reads a file with
// nothing for the backup in it.
TEST(Op4Backup, ADX11FileFillsEveryPartAndVoiceMessagesNone) {
  const auto& b = *DX11::backupTruss();
  const auto& dict = b.trussDict();

  // Every part differs from its initial body, so a part left at its start shows.
  const auto& octaveTruss = *Op4::Micro::octaveWerk().patchWerk.truss;
  // The changes sit at the edges, in the last key of both tables, the last voice and the first
  // performance, so a part cut short or shifted by a slot would not compare equal.
  Bytes octaveTable = octaveTruss.core.initBodyData;
  octaveTruss.setValue(octaveTable, {i(11), fine}, 40);
  const auto& fullTruss = *Op4::Micro::fullWerk().patchWerk.truss;
  Bytes fullTable = fullTruss.core.initBodyData;
  fullTruss.setValue(fullTable, {i(127), note}, 100);
  MultiBankBody voices = DX11::voiceBankTruss()->core.initBodyData;
  DX11::voiceTruss()->setName(voices[31], "LASTVOICE");
  BankBody perfs = DX11::perfBankTruss()->core.initBodyData;
  DX11::perfWerk().truss->setName(perfs[0], "FIRSTPERF");
  BackupTruss::Body body{{{micro, octave}, SysexBodyData::single(octaveTable)},
                         {{micro, key}, SysexBodyData::single(fullTable)},
                         {{bank}, DX11::voiceBankTruss()->sysexBodyData(voices)},
                         {{bank, perf}, DX11::perfBankTruss()->sysexBodyData(perfs)}};
  // Checks the test's own setup: had a change above left its part at the initial body, the
  // comparison after reading could pass without the part being read.
  for (const auto& [path, part] : body) ASSERT_FALSE(part == dict.at(path)->initSysexBodyData()) << path.stringPath();

  // Files hold the parts in any order.
  Bytes file;
  // This order differs from that of trussPaths(), so reading the parts by position would fail.
  for (const SynthPath& p : Paths{{bank, perf}, {micro, key}, {bank}, {micro, octave}}) {
    const Bytes part = dict.at(p)->fileData(body.at(p));
    file.insert(file.end(), part.begin(), part.end());
  }
  EXPECT_EQ(file.size(), 42u + 274u + 2450u + 4104u);
  const auto read = b.bodyData(file);
  for (const auto& [path, part] : body) {
    // Asserted before at() is called, which would throw for an absent path without saying which
    // one.
    ASSERT_TRUE(read.contains(path)) << path.stringPath();
    EXPECT_TRUE(read.at(path) == part) << path.stringPath();
  }

  // A voice's three messages belong to no part: everything stays as it starts.
  const auto& voice = *DX11::voiceTruss();
  const Bytes voiceFile = voice.fileData(voice.core.initBodyData);
  // The lengths inside are 28, 41 and 101, and none of them is the length of a backup part. 41 is
  // just one short of the octave table's 42.
  ASSERT_EQ(voiceFile.size(), 170u);
  const auto none = b.bodyData(voiceFile);
  // The expected result is a full body with each part at its start, not an empty map.
  const auto start = b.createEmptyBodyData();
  for (const auto& [path, part] : start) {
    ASSERT_TRUE(none.contains(path)) << path.stringPath();
    EXPECT_TRUE(none.at(path) == part) << path.stringPath();
  }
}

// Takes the functions out of the transforms and calls them directly, so messages and pauses can be
// compared without a running editor. Where std::get asks for a kind the transform does not have,
// it throws and the test fails.
TEST(Op4Editor, OutputsOfTheFullModels) {
  // The order of the outputs is part of what is checked; it is not the order of the backup's
  // parts.
  const Paths order{{patch}, {perf}, {micro, octave}, {micro, key}, {bank}, {bank, perf}};
  FakeEditor editor;
  editor.channel = 2;
  for (const auto* t : {&tx81z(), &dx11()}) {
    const std::string id = t->displayId();
    EXPECT_EQ(outPaths(*t), order) << id;
    EXPECT_EQ(outAt(*t, {patch}).throttle(), 100) << id;
    EXPECT_EQ(outAt(*t, {perf}).throttle(), 30) << id;
    EXPECT_EQ(outAt(*t, {bank}).throttle(), 0) << id;

    // A tuning table: both bytes of the changed key, or the whole table.
    for (const auto& [path, werk] : {std::pair{SynthPath{micro, octave}, &Op4::Micro::octaveWerk()},
                                     std::pair{SynthPath{micro, key}, &Op4::Micro::fullWerk()}}) {
      const auto& transform = outAt(*t, path);
      EXPECT_EQ(transform.throttle(), 100) << id;
      const auto& fn = std::get<SingleFn::MultiPatchCase>(std::get<MidiTransform::Single>(transform.kind).fn.kind);
      // A tuning table has no name, so there is no function for sending a name change.
      EXPECT_FALSE(fn.name);
      Bytes table = werk->patchWerk.truss->core.initBodyData;
      // Key k has its note at byte 2k and its fine value at 2k + 1: bytes 6 and 7 are key 3, byte
      // 8 is the note of key 4.
      table[6] = 61;
      table[7] = 20;
      table[8] = 62;
      // 0x12 is 0x10 plus channel 2. `subCmdByte` tells the two tables apart, then come the key,
      // its note and its fine value.
      const Messages key3{{0xF0, 0x43, 0x12, 0x10, werk->subCmdByte, 0x03, 61, 20, 0xF7}};
      // Just the fine value is changed, yet the message carries the note 61 too. It is read from
      // the table, so the table must hold the new values before the change is sent.
      EXPECT_EQ(bytesOf(fn.params.fn(editor, table, SynthPathInts{{{i(3), fine}, 20}})), key3);
      // Both values of a key are one message; each further key one more.
      EXPECT_EQ(bytesOf(fn.params.fn(editor, table, SynthPathInts{{{i(3), note}, 61}, {{i(3), fine}, 20}})), key3);
      // Key 4 changes only its note; its fine value is filled in from byte 9 of the table.
      EXPECT_EQ(bytesOf(fn.params.fn(editor, table, SynthPathInts{{{i(3), note}, 61}, {{i(3), fine}, 20}, {{i(4), note}, 62}})),
                (Messages{key3[0], {0xF0, 0x43, 0x12, 0x10, werk->subCmdByte, 0x04, 62, table[9], 0xF7}}));
      // Ten values on five keys would be five messages key by key; instead the whole table goes
      // out as one. The values are the table's own, so change and table agree.
      SynthPathInts ten;
      for (int k = 0; k < 5; ++k) {
        ten.set({i(k), note}, table[static_cast<std::size_t>(2 * k)]);
        ten.set({i(k), fine}, table[static_cast<std::size_t>(2 * k + 1)]);
      }
      EXPECT_EQ(bytesOf(fn.params.fn(editor, table, ten)), bytesOf(fn.patch.fn(editor, table))) << "ten values send the whole table";
      // A fresh editor is used here because the expected bytes come from fileData, which knows no
      // editor; the one above would put channel 2 into the message.
      const auto whole = fn.patch.fn(FakeEditor{}, table);
      ASSERT_TRUE(whole);
      ASSERT_EQ(whole->size(), 1u);
      EXPECT_EQ((*whole)[0].first.bytes(), werk->patchWerk.truss->fileData(table)) << id;
      EXPECT_EQ((*whole)[0].second, 100);
    }

    // The performance bank: one message for all 32 slots, then a pause.
    const auto& perfBank = outAt(*t, {bank, perf});
    EXPECT_EQ(perfBank.throttle(), 30);
    const auto& bankFn = std::get<SingleFn::WholeBankCase>(std::get<MidiTransform::Single>(perfBank.kind).fn.kind);
    const auto& perfBankTruss = *std::dynamic_pointer_cast<const SingleBankTruss>(t->core().trussMap().at({bank, perf}));
    auto perfs = perfBankTruss.core.initBodyData;
    // The name goes into the second slot, so a bank read back with its slots shifted would differ.
    perfBankTruss.patchTruss->setName(perfs[1], "SECOND");
    const auto sent = bankFn.fn.fn(editor, perfs);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->size(), 1u);
    EXPECT_EQ((*sent)[0].first.bytes().size(), 2450u) << id;
    EXPECT_EQ((*sent)[0].second, 100);
    // The message was sent on channel 2 and is still read as a bank, so reading does not depend on
    // the channel byte.
    EXPECT_EQ(perfBankTruss.bodyData((*sent)[0].first.bytes()), perfs) << id << ": the bank reads back as sent";
  }
  // The TX81Z's bank has 24 slots, yet its message above has the full 2450 bytes: its size does
  // not follow the number of slots the model offers.
  EXPECT_EQ(std::dynamic_pointer_cast<const SingleBankTruss>(tx81z().core().trussMap().at({bank, perf}))->patchCount(), 24);

  // The DX11's voice output knows its aftertouch part.
  const auto& dx11Voice = *DX11::voiceTruss();
  MultiBody body = dx11Voice.core.initBodyData;
  dx11Voice.setValue(body, {aftertouch, aftertouch, amp}, 3);
  // The voice has three parts, and a change in one of them must send one message, not the whole
  // voice.
  EXPECT_EQ(voiceSent(dx11(), dx11Voice, PatchChange::paramsChange(SynthPathInts{{{aftertouch, aftertouch, amp}, 3}}), body).size(), 1u);
}

// Sends the same body and the same changes through both models' outputs and compares the bytes.
TEST(Op4Editor, TheDX21SendsWhatTheDX100Sends) {
  EXPECT_EQ(outPaths(dx100()), (Paths{{patch}, {bank}}));
  EXPECT_EQ(outPaths(dx21()), (Paths{{patch}, {bank}}));
  EXPECT_EQ(outAt(dx21(), {patch}).throttle(), 100);
  EXPECT_EQ(outAt(dx21(), {bank}).throttle(), 0);

  const auto& dx100Voice = *DX100::Voice::patchTruss();
  const auto& dx21Voice = *DX21::voiceTruss();
  // The single `body` below is given to both trusses, which makes sense only while their layouts
  // agree, so the test stops here if they do not.
  ASSERT_EQ(dx100Voice.core.initBodyData, dx21Voice.core.initBodyData) << "one format on the wire";
  MultiBody body = dx21Voice.core.initBodyData;
  dx21Voice.setValue(body, {voice, op, i(0), level}, 77);
  dx21Voice.setName(body, "SAME");

  // One change for each way out of the voice transform: a value in the body, an on switch that
  // lives in the editor's extra values, and the whole voice.
  const PatchChange changes[] = {
      PatchChange::paramsChange(SynthPathInts{{{voice, op, i(0), level}, 77}}),
      PatchChange::paramsChange(SynthPathInts{{{voice, op, i(2), on}, 0}}),
      PatchChange::push(),
  };
  for (const auto& change : changes) {
    const auto fromDX21 = voiceSent(dx21(), dx21Voice, change, body);
    // Two empty lists would compare equal below, so each change must first be shown to send
    // something.
    EXPECT_FALSE(fromDX21.empty());
    EXPECT_EQ(fromDX21, voiceSent(dx100(), dx100Voice, change, body));
  }
  // 0x14 is 0x10 plus channel 4, the channel voiceSent gives its editor; 77 is the new level.
  EXPECT_EQ(voiceSent(dx21(), dx21Voice, changes[0], body), (Messages{{0xF0, 0x43, 0x14, 0x12, 0x31, 77, 0xF7}}));
  Bytes wholeVoice = dx21Voice.fileData(body);
  // A file is written with channel 0, while the output uses channel 4. Changing this one byte is
  // enough, because the checksum does not cover the channel.
  wholeVoice[2] = 0x04;
  EXPECT_EQ(voiceSent(dx21(), dx21Voice, changes[2], body), Messages{wholeVoice});

  // The bank: the whole message at once, then 100 ms. Sent through the DX100's output, the
  // DX21's bank keeps all 32 of its voices.
  FakeEditor editor;
  const auto& dx21Bank = *DX21::voiceBankTruss();
  MultiBankBody voices = dx21Bank.core.initBodyData;
  // Slots 30 and 31 lie past the 24 the DX100 has, so an output that stopped at that model's own
  // count would lose both changes.
  dx21Voice.setName(voices[31], "LAST SLOT");
  dx21Voice.setValue(voices[30], {voice, algo}, 6);
  const auto& fn = std::get<MultiFn::WholeBankCase>(std::get<MidiTransform::Multi>(outAt(dx21(), {bank}).kind).fn.kind);
  const auto sent = fn.fn.fn(editor, voices);
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->size(), 1u);
  EXPECT_EQ((*sent)[0].first.bytes(), dx21Bank.fileData(voices));
  // Equal bytes alone would not show that slots 30 and 31 are in the message; reading it back
  // does.
  EXPECT_EQ(dx21Bank.bodyData((*sent)[0].first.bytes()), voices);
  EXPECT_EQ((*sent)[0].second, 100);
  // The DX100's own 24 voices go out in the same 32-slot message.
  const auto& dx100Bank = *DX100::Voice::bankTruss();
  const auto& dx100Fn = std::get<MultiFn::WholeBankCase>(std::get<MidiTransform::Multi>(outAt(dx100(), {bank}).kind).fn.kind);
  // Here the body has 24 voices, so the comparison with fileData also shows that the shared output
  // accepts the shorter bank.
  const auto dx100Sent = dx100Fn.fn.fn(editor, dx100Bank.core.initBodyData);
  ASSERT_TRUE(dx100Sent);
  EXPECT_EQ((*dx100Sent)[0].first.bytes(), dx100Bank.fileData(dx100Bank.core.initBodyData));
}

TEST(Op4Editor, SharedValuesOnEveryModel) {
  // The paths are relative to the patch and start with [voice], as the editor keeps them in its
  // extra values for [patch].
  SynthPathMap<int> allOn;
  for (int n = 0; n < 4; ++n) allOn[{voice, op, i(n), on}] = 1;
  for (const auto* t : {&tx81z(), &dx11(), &dx100(), &dx21()}) {
    const std::string id = t->displayId();
    EXPECT_EQ(t->extraValues().at({patch}), allOn) << id;

    // Replacing or pushing the voice switches its four operators back on.
    for (const auto& change : {PatchChange::replace(std::make_shared<FakePatch>()), PatchChange::push()}) {
      // The content of the replacing patch does not matter, so an empty fake does: the effect
      // looks at the kind of change.
      const auto out = further(*t, EditorCommand::changePatch({patch}, change, true));
      ASSERT_EQ(out.size(), 1u) << id;
      const auto* multi = out[0].get<EditorCommand::SetExtraMulti>();
      ASSERT_TRUE(multi) << id;
      EXPECT_EQ(multi->patch, (SynthPath{patch}));
      EXPECT_EQ(multi->values, allOn);
    }
    // An ordinary edit must not trigger the reset, or each turn of a knob would switch muted
    // operators back on. Nor may a push of the bank, which leaves the edited voice as it is.
    EXPECT_TRUE(further(*t, EditorCommand::changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{voice, algo}, 3}}), true)).empty());
    EXPECT_TRUE(further(*t, EditorCommand::changePatch({bank}, PatchChange::push(), true)).empty());

    // The last slot of the voice bank is offered to the performance by its number and name.
    ASSERT_EQ(t->extraParamOuts().size(), 1u) << id;
    // All four models have this entry, also the DX100 and DX21, which hold no performance.
    EXPECT_EQ(t->extraParamOuts()[0].first, SynthPath{perf});
    const auto& names = std::get<ParamOutTransform::BankNames>(t->extraParamOuts()[0].second.kind);
    EXPECT_EQ(names.bank, SynthPath{bank});
    // Slots are counted from 0 but shown from 1, so slot 31 reads "I32".
    EXPECT_EQ(names.nameBlock(31, "STRINGS"), "I32. STRINGS");

    ASSERT_TRUE(t->midiChannels().contains({perf})) << id;
    EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Perf>(t->midiChannels().at({perf}).kind));
    EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Basic>(t->midiChannels().at({micro, key}).kind));
    FakeEditor editor;
    editor.setPatch({global}, {{{channel}, 6}});
    // The last argument is 0 here and the result is still 6, so the voice takes the channel of the
    // global settings.
    EXPECT_EQ(t->channel({patch}, editor, 0), 6) << id;
    EXPECT_EQ(t->channel({micro, octave}, editor, 0), 6) << id;
    // A performance goes the other way: the channel handed in, 11, is returned, and the global 6
    // is not used.
    EXPECT_EQ(t->channel({perf}, editor, 11), 11) << id;
  }
}

}  // namespace Op4EditorTests
