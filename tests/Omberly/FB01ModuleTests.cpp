// The FB-01 module and its editor description: sidebar, requests, outputs and channels.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/FB01/FB01.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01ModuleTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;
using Fn = MidiTransformFn<SinglePatchTruss>;
using Timed = std::vector<std::pair<Bytes, int>>;

namespace {

const BasicEditorTruss& editorTruss() { return *Omberly::FB01::editorTruss(); }

// Flattens the sidebar into one list and closes each section with "|", so a single comparison
// checks the section boundaries along with the titles. A section without rows would leave a bare
// "|".
Strings rowTitles(const BasicModuleTruss& t) {
  Strings out;
  for (int s = 0; s < t.numberOfSections(); ++s) {
    for (int r = 0; r < t.numberOfRows(s); ++r) out.push_back(t.title({s, r}));
    out.push_back("|");
  }
  return out;
}

/// An editor holding the FB-01's trusses, its channel settings on system channel `ss`.
FakeEditor editorOn(int ss) {
  FakeEditor editor;
  for (const auto& [p, truss] : editorTruss().core().trussMap()) editor.trusses[p] = truss;
  // The channel is the only patch value the editor starts with. Messages built with this editor
  // carry it as their fourth byte, so editorOn(15) gives requests that begin F0 43 75 0F.
  editor.setPatch({global}, SynthPathInts{{{channel}, ss}});
  return editor;
}

// Turns the optional messages into pairs of bytes and pause that EXPECT_EQ can compare directly.
// Absent messages come out as an empty list, the same as a present list with nothing in it.
Timed timed(const TimedMessages& messages) {
  Timed out;
  if (messages) {
    for (const auto& [m, pause] : *messages) out.emplace_back(m.bytes(), pause);
  }
  return out;
}

// std::get throws for a transform of another kind, which fails the calling test. The result refers
// into `t` rather than copying it.
const MidiTransform::Single& single(const MidiTransform& t) { return std::get<MidiTransform::Single>(t.kind); }

}  // namespace

TEST(FB01Module, DescriptionSidebarFoldersAndColours) {
  const auto& t = *Omberly::FB01::moduleTruss();
  EXPECT_EQ(t.productId(), "omberly.fb01");
  EXPECT_EQ(t.model(), "FB-01");
  EXPECT_EQ(t.editorTruss(), Omberly::FB01::editorTruss());
  EXPECT_EQ(t.colorGuide(), (Strings{"#10ed7d", "#ff260f", "#8afc38"}));
  EXPECT_EQ(rowTitles(t), (Strings{"Global", "Performance", "|", "Instrument 1", "Instrument 2", "Instrument 3", "Instrument 4",
                                   "Instrument 5", "Instrument 6", "Instrument 7", "Instrument 8", "|", "Voice Bank 1", "Voice Bank 2",
                                   "Perf Bank", "|"}));
  // An assertion, because the next lines index sections 0 to 2. The first section has no title at
  // all, which is distinct from an empty one.
  ASSERT_EQ(t.sections().size(), 3u);
  EXPECT_EQ(t.sections()[0].title(), std::nullopt);
  EXPECT_EQ(t.sections()[1].title(), "Voices");
  EXPECT_EQ(t.sections()[2].title(), "Banks");

  struct Row {
    IndexPath at;
    SynthPath path;
    std::size_t kind;  // index into ModuleTrussController's cases
  };
  // These are positions in the controller variant, so reordering its alternatives changes them
  // even if the pages stay the same.
  constexpr std::size_t voicePage = 1, perfPage = 2, bankList = 5;
  // Paths count from zero while titles count from one: row 1/7 is titled "Instrument 8" and edits
  // {part, i(7)}. The first and last instruments stand in for the eight.
  const Row rows[] = {
      {{0, 0}, {global}, 0},          {{0, 1}, {perf}, perfPage},         {{1, 0}, {part, i(0)}, voicePage},
      {{1, 7}, {part, i(7)}, voicePage}, {{2, 0}, {bank, i(0)}, bankList}, {{2, 1}, {bank, i(1)}, bankList},
      {{2, 2}, {bank, perf}, bankList},
  };
  for (const auto& r : rows) {
    const auto* item = t.item(r.at);
    ASSERT_TRUE(item) << r.at[0] << "/" << r.at[1];
    EXPECT_EQ(item->path, r.path) << item->title;
    EXPECT_EQ(item->controller.kind.index(), r.kind) << item->title;
    // The path is reachable through the item and by direct lookup; both have to agree.
    EXPECT_EQ(t.synthPath(r.at), r.path) << item->title;
  }

  const auto& dirMap = t.dirMap();
  ASSERT_TRUE(dirMap);
  // The keys carry no instrument or voice bank number. {bank, perf} has an entry of its own beside
  // {bank}, which keeps performance banks apart from voice banks.
  EXPECT_EQ(*dirMap, (SynthPathMap<std::string>{{{part}, "Patch"}, {{bank}, "Patch Bank"}, {{bank, perf}, "Perf Bank"}}));
}

TEST(FB01Editor, HoldsThePerformanceEightVoicesAndThreeBanks) {
  const auto& t = editorTruss();
  EXPECT_EQ(t.displayId(), "FB01");
  // Thirteen is the channel settings, the performance, the performance bank, eight voices and two
  // voice banks.
  EXPECT_EQ(t.sysexMap().size(), 13u);
  EXPECT_EQ(t.sysexMap().at({global}), ChannelSettingsTruss());
  EXPECT_EQ(t.sysexMap().at({perf}), Omberly::FB01::Perf::patchTruss());
  // The cast brings the bank truss to the base type, and shared pointers compare by address: the
  // map has to hold this very object, not an equal copy.
  EXPECT_EQ(t.sysexMap().at({bank, perf}), std::static_pointer_cast<const SysexTruss>(Omberly::FB01::Perf::bankTruss()));
  for (int n = 0; n < 8; ++n) EXPECT_EQ(t.sysexMap().at({part, i(n)}), Omberly::FB01::Voice::patchTruss()) << n;
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(t.sysexMap().at({bank, i(n)}), std::static_pointer_cast<const SysexTruss>(Omberly::FB01::Voice::bankTruss())) << n;
  }

  // Compares the outputs in order, by their key texts: voices, voice banks, performance,
  // performance bank. There are twelve for thirteen trusses because {global} sends nothing.
  Strings outs;
  for (const auto& [p, transform] : t.midiOuts()) outs.push_back(p.layoutKey());
  Strings expected;
  for (const SynthPath& p : {SynthPath{part, i(0)}, SynthPath{part, i(1)}, SynthPath{part, i(2)}, SynthPath{part, i(3)},
                             SynthPath{part, i(4)}, SynthPath{part, i(5)}, SynthPath{part, i(6)}, SynthPath{part, i(7)},
                             SynthPath{bank, i(0)}, SynthPath{bank, i(1)}, SynthPath{perf}, SynthPath{bank, perf}}) {
    expected.push_back(p.layoutKey());
  }
  EXPECT_EQ(outs, expected);
}

TEST(FB01Editor, RequestsCarryTheSystemChannelAndWaitForTheWholeDump) {
  const auto& t = editorTruss();
  struct Case {
    SynthPath path;
    int ss;
    Bytes request;
    int replyBytes;
  };
  // The fourth byte is the system channel. An instrument's voice is asked for with 0x28 plus its
  // index, so instrument 5 gives 0x2D. The other requests use 0x20 and tell the dumps apart by the
  // next two bytes: 01 00 for the performance, 03 00 for its bank, 00 n for voice bank n.
  const Case cases[] = {
      {{part, i(5)}, 2, {0xF0, 0x43, 0x75, 0x02, 0x2D, 0x00, 0x00, 0xF7}, 139},
      {{part, i(0)}, 0, {0xF0, 0x43, 0x75, 0x00, 0x28, 0x00, 0x00, 0xF7}, 139},
      {{perf}, 0, {0xF0, 0x43, 0x75, 0x00, 0x20, 0x01, 0x00, 0xF7}, 171},
      {{bank, perf}, 3, {0xF0, 0x43, 0x75, 0x03, 0x20, 0x03, 0x00, 0xF7}, 2616},
      {{bank, i(1)}, 0, {0xF0, 0x43, 0x75, 0x00, 0x20, 0x00, 0x01, 0xF7}, 6363},
      {{bank, i(0)}, 15, {0xF0, 0x43, 0x75, 0x0F, 0x20, 0x00, 0x00, 0xF7}, 6363},
  };
  for (const auto& c : cases) {
    const auto editor = editorOn(c.ss);
    const auto command = t.fetchCommand(c.path, editor);
    ASSERT_TRUE(command) << c.path.layoutKey();
    const auto* fetch = std::get_if<RxMidi::Command::Nufetch>(&command->kind);
    ASSERT_TRUE(fetch) << c.path.layoutKey();
    ASSERT_EQ(fetch->steps.size(), 1u) << c.path.layoutKey();
    const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&fetch->steps[0].kind);
    ASSERT_TRUE(request) << c.path.layoutKey();
    EXPECT_EQ(request->message.bytes(), c.request) << c.path.layoutKey();
    // The reply is complete when the path's whole file has come.
    ASSERT_TRUE(request->intent) << c.path.layoutKey();
    const auto* eq = std::get_if<RxMidi::FetchIntent::Eq>(&request->intent->kind);
    ASSERT_TRUE(eq) << c.path.layoutKey();
    EXPECT_EQ(eq->count, c.replyBytes) << c.path.layoutKey();
    ASSERT_TRUE(fetch->truss);
    // The awaited count and the truss's own file size are checked against the same number, so a
    // change of the dump format has to reach both.
    EXPECT_EQ(fetch->truss->fileDataCount(), c.replyBytes) << c.path.layoutKey();
  }
  EXPECT_EQ(t.fetchTransforms().size(), 12u);
  EXPECT_FALSE(t.fetchCommand({global}, editorOn(0))) << "the channel settings live only here";
}

TEST(FB01Editor, EachInstrumentPlaysOnItsPerformanceChannel) {
  const auto& t = editorTruss();
  FakeEditor editor = editorOn(6);
  SynthPathInts channels;
  // Instruments 0 to 7 get 10, 11, 12, 10, 11, 12, 10, 11. Instrument 4 is then moved from 11 to
  // 13, a value no other instrument has, so a lookup of the wrong instrument shows.
  for (int n = 0; n < 8; ++n) channels.set({part, i(n), channel}, 10 + n % 3);
  channels.set({part, i(4), channel}, 13);
  editor.setPatch({perf}, channels);
  EXPECT_EQ(t.channel({part, i(4)}, editor, 9), 13);
  EXPECT_EQ(t.channel({part, i(0)}, editor, 9), 10);
  EXPECT_EQ(t.channel({part, i(7)}, editor, 9), 11);
  // The last argument comes back where the path has no channel of its own, hence 9 for {perf}.
  // {global} answers with the system channel 6 instead.
  EXPECT_EQ(t.channel({perf}, editor, 9), 9);
  EXPECT_EQ(t.channel({global}, editor, 9), 6);
  EXPECT_EQ(t.midiChannels().size(), 10u);
}

TEST(FB01Editor, PerformancePublishesTheUserBanksPlainNames) {
  const auto& outs = editorTruss().extraParamOuts();
  ASSERT_EQ(outs.size(), 2u);
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(outs[static_cast<std::size_t>(n)].first, SynthPath{perf});
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[static_cast<std::size_t>(n)].second.kind);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->bank, (SynthPath{bank, i(n)}));
    // The program select on the performance page takes its choices from this same path, so both
    // sides have to change together.
    EXPECT_EQ(names->param, (SynthPath{patch, name, i(n)}));
    // No slot numbers in front: the page lists the names as the instrument shows them.
    EXPECT_EQ(bankNameOptions({"Brass", "Piano"}, names->nameBlock, nullptr), (OptionMap{{0, "Brass"}, {1, "Piano"}}));
  }
}

TEST(FB01Editor, VoiceOutputsOfAnInstrument) {
  const auto& transform = single(Omberly::FB01::Voice::patchTransform(3));
  EXPECT_EQ(transform.throttle, 30);
  const auto& fn = std::get<Fn::PatchCase>(transform.fn.kind);
  EXPECT_EQ(fn.coalesce, 8);
  const auto editor = editorOn(0);
  const auto& truss = *Omberly::FB01::Voice::patchTruss();
  Bytes body = truss.core.initBodyData;
  // A byte with two different halves, so that the order of the nibbles shows in the message: 0x5A
  // goes out as 0A 05, low half first.
  body[24] = 0x5A;

  const SynthPath level{op, i(2), sp::level};
  ASSERT_TRUE(fn.param);
  // 0x1B is 0x18 plus instrument 3, and 0x58 is 0x40 plus body position 24. The last argument is 0
  // while the message carries 0x5A, so the data is the stored byte of the body, not that argument.
  EXPECT_EQ(timed(fn.param->fn(editor, body, level, truss.parm(level), 0)),
            (Timed{{{0xF0, 0x43, 0x75, 0x00, 0x1B, 0x58, 0x0A, 0x05, 0xF7}, 10}}));

  const auto whole = timed(fn.patch.fn(editor, body));
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].first.size(), 139u);
  // A whole voice is addressed with 0x08 plus the instrument, a single parameter with 0x18 plus
  // it.
  EXPECT_EQ(whole[0].first[4], 0x0B);
  EXPECT_EQ(whole[0].second, 100);

  ASSERT_TRUE(fn.name);
  // The body has to hold the new name before the call, as in a real edit. "Organ 3" has seven
  // characters, yet all eight name bytes are sent, so a shorter name also replaces the end of a
  // longer one.
  truss.setName(body, "Organ 3");
  const auto rename = timed(fn.name->fn(editor, body, {}, "Organ 3"));
  ASSERT_EQ(rename.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    const auto& [m, pause] = rename[static_cast<std::size_t>(k)];
    EXPECT_EQ(pause, 10);
    ASSERT_EQ(m.size(), 9u);
    EXPECT_EQ(m[4], 0x1B);
    EXPECT_EQ(m[5], 0x40 + k) << "character " << k;
    // Joins the two halves again: the low nibble comes first, the high one is shifted up by four.
    EXPECT_EQ(m[6] | (m[7] << 4), body[static_cast<std::size_t>(k)]) << "character " << k;
  }

  // Each instrument addresses its own voice.
  const auto& first = std::get<Fn::PatchCase>(single(Omberly::FB01::Voice::patchTransform(0)).fn.kind);
  EXPECT_EQ(timed(first.param->fn(editor, body, level, truss.parm(level), 0))[0].first[4], 0x18);
  EXPECT_EQ(timed(first.patch.fn(editor, body))[0].first[4], 0x08);
}

TEST(FB01Editor, UserBankOutputIsTheWholeBank) {
  const auto editor = editorOn(1);
  const auto& truss = *Omberly::FB01::Voice::bankTruss();
  for (int n = 0; n < 2; ++n) {
    const auto& transform = single(Omberly::FB01::Voice::bankTransform(n));
    EXPECT_EQ(transform.throttle, 30);
    const auto& fn = std::get<Fn::WholeBankCase>(transform.fn.kind);
    // The fourth byte is the system channel from editorOn(1) and the seventh is the bank number.
    // Only the latter differs between the two transforms, so a wrong number would send a bank to
    // the other one's place.
    const auto sent = timed(fn.fn.fn(editor, truss.core.initBodyData));
    ASSERT_EQ(sent.size(), 1u) << n;
    EXPECT_EQ(sent[0].first.size(), 6363u) << n;
    EXPECT_EQ(sent[0].first[3], 0x01) << n;
    EXPECT_EQ(sent[0].first[6], n) << n;
    EXPECT_EQ(sent[0].second, 10) << n;
  }
}

}  // namespace FB01ModuleTests
