// The Prophecy module: its editor (trusses, fetches, what edits send, channels, the pattern
// fetch after a pattern change, slot names) and its sidebar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ModuleText.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell;
using zv::testing::FakeEditor;

namespace {

// Checks the module's declared wiring without running an engine: which paths exist, what each
// fetch requests, what an edit turns into as MIDI bytes, and what the sidebar shows. The helpers
// read the one module truss and pair it with a fake editor that supplies the channel and, where
// needed, stored values. Fetches and outgoing messages are compared as text or raw bytes, so the
// expected values are the wire format itself. The channel is counted from 0 throughout, so stored
// channel 2 appears as 0x32 in a SysEx header.
const BasicModuleTruss& module() { return *Prophecy::moduleTruss(); }
const EditorTruss& editorOf() { return *module().editorTruss(); }

// The index in the path picks the bank byte of requests and dumps: 0 gives 0x10 and 1 gives 0x11.
const SynthPath bankA{bank, patch, i(0)};
const SynthPath bankB{bank, patch, i(1)};

// The fake gets the module's own path-to-truss map, but no patch values; a test that needs a
// stored value sets it itself.
FakeEditor editorOn(int channel) {
  FakeEditor editor;
  editor.channel = channel;
  editor.trusses = editorOf().sysexMap();
  return editor;
}

// Each fetch reads as "request", the bytes sent, then "=" and the length of the awaited reply. A
// path without a fetch gives an empty list.
std::vector<std::string> fetchText(const SynthPath& path, int channel) {
  return zv::testing::fetchTexts(editorOf(), path, editorOn(channel));
}

// Searches the outputs in order and throws when the path has none, so a lost output is reported by
// its path. The returned reference points into the list from midiOuts(), which must therefore
// outlive the call.
const MidiTransform& outOf(const SynthPath& path) {
  for (const auto& [p, transform] : editorOf().midiOuts()) {
    if (p == path) return transform;
  }
  throw std::logic_error("no output at " + path.stringPath());
}

}  // namespace

TEST(ProphecyModule, PathsFetchesAndAwaitedSizes) {
  const auto& editor = editorOf();
  EXPECT_EQ(editor.displayId(), "Prophecy");
  // Vectors compare in order, so moving a path in the editor's list fails here even if none is
  // lost.
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, bankA, bankB, {arp}, {arp, oneShot}}));
  struct Case {
    SynthPath path;
    std::shared_ptr<const SysexTruss> truss;
    std::vector<std::string> fetch;
  };
  // The awaited sizes follow from 8-to-7 packing. A voice of 535 bytes is 76 full groups of seven
  // plus 3 bytes, so 76 * 8 + 4 = 612 packed, and 6 header bytes and F7 make 619. A bank packs its
  // 64 voices as one block: 34240 bytes become 39132, and 8 header bytes and F7 make 39141. The
  // single pattern path has a truss but nothing to fetch.
  const Case cases[] = {
      {{global}, Prophecy::Global::patchTruss(), {"request F0 42 30 41 0E 00 F7 =663"}},
      {{patch}, Prophecy::Voice::patchTruss(), {"request F0 42 30 41 10 00 F7 =619"}},
      {bankA, Prophecy::Voice::bankTruss(), {"request F0 42 30 41 1C 10 00 00 F7 =39141"}},
      {bankB, Prophecy::Voice::bankTruss(), {"request F0 42 30 41 1C 11 00 00 F7 =39141"}},
      {{arp},
       Prophecy::Arp::bankTruss(),
       {"request F0 42 30 41 34 10 00 F7 =" + std::to_string(Prophecy::Arp::bankTruss()->fileDataCount())}},
      {{arp, oneShot}, Prophecy::Arp::patchTruss(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    // This compares pointers: the map must hold the shared truss itself, not another one with
    // equal contents.
    EXPECT_EQ(editor.sysexMap().at(c.path), c.truss);
    EXPECT_EQ(fetchText(c.path, 0), c.fetch);
  }
  // The instrument's replies complete their fetches by size and header: the arpeggiator bank
  // comes as one message of its own size, not the size we write it in, and with function bytes
  // that say nothing.
  const auto reply = [](Bytes header, std::size_t size) {
    // Zeros fill the message up to one byte short of `size`, and F7 completes it. `size` must
    // exceed the header's length, because resize would otherwise cut the header.
    header.resize(size - 1, 0x00);
    header.push_back(0xF7);
    return header;
  };
  EXPECT_TRUE(Prophecy::Voice::patchTruss()->isCompleteFetch(reply({0xF0, 0x42, 0x30, 0x41, 0x40, 0x01}, 619)));
  EXPECT_TRUE(Prophecy::Voice::bankTruss()->isCompleteFetch(reply({0xF0, 0x42, 0x30, 0x41, 0x4C, 0x11, 0x00, 0x00}, 39141)));
  // Ten patterns of 128 bytes packed as one block: 1280 bytes are 182 groups of seven and 6 left
  // over, so 182 * 8 + 7 = 1463, and 7 header bytes and F7 make 1471. Packing each pattern by
  // itself would give another total.
  EXPECT_TRUE(Prophecy::Arp::bankTruss()->isCompleteFetch(reply({0xF0, 0x42, 0x30, 0x41, 0x12, 0x34, 0x56}, 1471)));
  EXPECT_TRUE(Prophecy::Global::patchTruss()->isCompleteFetch(reply({0xF0, 0x42, 0x30, 0x41, 0x51, 0x00}, 663)));
  // Of those lengths, bytes that are no Prophecy dump complete nothing.
  EXPECT_FALSE(Prophecy::Voice::patchTruss()->isCompleteFetch(Bytes(619, 0)));
  // Length and function bytes match the accepted reply above; only the fourth byte differs, 0x19
  // in place of 0x41. So the start of the header still decides, even though the function bytes do
  // not.
  EXPECT_FALSE(Prophecy::Arp::bankTruss()->isCompleteFetch(reply({0xF0, 0x42, 0x30, 0x19, 0x12, 0x34, 0x56}, 1471)));
}

TEST(ProphecyModule, OutputsChannelsAndSlotNames) {
  const auto& editor = editorOf();
  std::vector<SynthPath> outs;
  for (const auto& [p, transform] : editor.midiOuts()) outs.push_back(p);
  // The single pattern path is absent: it has a truss, but edits leave through the bank path
  // {arp}.
  EXPECT_EQ(outs, (std::vector<SynthPath>{{global}, {patch}, {arp}, bankA, bankB}));
  EXPECT_EQ(outOf(bankB).throttle(), 50);

  // A slot of bank B goes alone into its place, on the basic channel.
  BankBody voices(64, Prophecy::Voice::patchTruss()->core.initBodyData);
  // Slot 7 must differ from its neighbours, or the read-back below could not tell whether the
  // right voice was sent.
  voices[7][0] = 'X';
  std::vector<SysexBodyData> entries;
  for (const auto& v : voices) entries.push_back(SysexBodyData::single(v));
  // The bank change names slot 7 with a null body, so the voice bytes in the message can come only
  // from the bank passed beside it.
  const auto slotSent = [&](const SynthPath& path, int channel) {
    return zv::testing::sentMessages(
        midiCommand(outOf(path), BankChange::patchChange({{7, nullptr}}), SysexBodyData::bank(entries), editorOn(channel)));
  };
  const auto onB = slotSent(bankB, 0);
  ASSERT_EQ(onB.size(), 1u);
  // 8 header bytes, 612 packed bytes and F7. The header is two bytes longer than that of a single
  // voice dump, as it also carries the bank (0x11) and the slot (0x07).
  EXPECT_EQ(onB[0].first.size(), 621u);
  EXPECT_EQ(Bytes(onB[0].first.begin(), onB[0].first.begin() + 8), (Bytes{0xF0, 0x42, 0x30, 0x41, 0x4C, 0x11, 0x07, 0x00}));
  EXPECT_EQ(onB[0].first.back(), 0xF7);
  // The second member of each pair is the pause that goes with the message.
  EXPECT_EQ(onB[0].second, 10);
  // The voice inside reads back as the slot's voice.
  EXPECT_EQ(Prophecy::Voice::fromMidi().call({MidiMessage::sysex(onB[0].first)}), voices[7]);
  EXPECT_EQ(slotSent(bankA, 0)[0].first[5], 0x10);

  // On basic channel 3 (stored 2) every request and dump carries it.
  EXPECT_EQ(slotSent(bankB, 2)[0].first[2], 0x32);
  for (const SynthPath& path : std::vector<SynthPath>{{global}, {patch}, bankA, bankB, {arp}}) {
    // The first 19 characters are "request " (8) and four bytes in hex with their spaces (11),
    // which ends just after the model byte and leaves out what differs between paths.
    EXPECT_EQ(fetchText(path, 2)[0].substr(0, 19), "request F0 42 32 41") << path.stringPath();
  }
  FakeEditor onThree = editorOn(2);
  const Bytes voice = Prophecy::Voice::patchTruss()->core.initBodyData;
  const auto& voiceTruss = *Prophecy::Voice::patchTruss();
  const auto knob = zv::testing::sentMessages(midiCommand(outOf({patch}), PatchChange::paramsChange(SynthPathInts{{{osc, sp::select}, 11}}),
                                                          SysexBodyData::single(voice), voiceTruss, onThree));
  // The number is split into seven-bit halves, low half first: 0x1A + (0x01 << 7) = 154. The value
  // 11 follows in the same way as 0x0B, 0x00.
  EXPECT_EQ(knob, (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x42, 0x32, 0x41, 0x41, 0x01, 0x1A, 0x01, 0x0B, 0x00, 0xF7}, 10}}));
  const auto renamed = zv::testing::sentMessages(
      midiCommand(outOf({patch}), PatchChange::nameChange({}, "Lead"), SysexBodyData::single(voice), voiceTruss, onThree));
  // A name change goes out as one whole voice dump, not as a parameter change for each letter.
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0].first.size(), 619u);
  EXPECT_EQ(Bytes(renamed[0].first.begin(), renamed[0].first.begin() + 6), (Bytes{0xF0, 0x42, 0x32, 0x41, 0x40, 0x01}));

  // A pattern's parameter selects its pattern on the basic channel first.
  MultiBody patterns;
  // The body must hold all ten patterns under their index, since the edit below addresses pattern
  // 6 by its path.
  for (int k = 0; k < Prophecy::Arp::patternCount; ++k) patterns[{i(k)}] = Prophecy::Arp::patchTruss()->core.initBodyData;
  const auto pattern = zv::testing::sentMessages(midiCommand(outOf({arp}),
                                                             PatchChange::paramsChange(SynthPathInts{{{i(6), step, i(12), gate}, 50}}),
                                                             SysexBodyData::multi(patterns), *Prophecy::Arp::bankTruss(), onThree));
  // The messages are joined before comparing, so the test fixes the bytes and their order but not
  // how they are divided into messages.
  Bytes all;
  for (const auto& [m, pause] : pattern) all.insert(all.end(), m.begin(), m.end());
  // 0xB2 is a controller message on stored channel 2. Controllers 99 = 0 and 98 = 1 address the
  // pattern selection and controller 6 = 6 picks the pattern. The SysEx then sets parameter 0x54
  // (84) to 0x32 (50); it has no pattern number of its own, so sent first it would land in
  // whichever pattern was chosen before.
  EXPECT_EQ(
      all, (Bytes{0xB2, 0x63, 0x00, 0xB2, 0x62, 0x01, 0xB2, 0x06, 0x06, 0xF0, 0x42, 0x32, 0x41, 0x41, 0x02, 0x54, 0x00, 0x32, 0x00, 0xF7}));

  // Only the voice plays on the basic channel.
  FakeEditor live;
  // Here the channel comes from the global patch's stored value, so the voice's channel must
  // follow an edit of that setting.
  live.setPatch({global}, SynthPathInts{{{channel}, 6}});
  EXPECT_EQ(editor.channel({patch}, live, 0), 6);
  EXPECT_EQ(editor.midiChannels().size(), 1u);

  // Slot names count from 0, so the last of the 64 voices is 63 and not 64.
  EXPECT_EQ(editor.slotTransforms().at(bankA).slot(5), "A5");
  EXPECT_EQ(editor.slotTransforms().at(bankB).slot(5), "B5");
  EXPECT_EQ(editor.slotTransforms().at(bankB).slot(63), "B63");
}

// The effect looks at the edit's path and at whether it contains `number`, and answers with a
// fetch of {arp} or with nothing.
TEST(ProphecyModule, ChoosingAPatternFetchesThePatternsAgain) {
  const auto& editor = editorOf();
  EXPECT_EQ(editor.extraValues().at({arp}), (SynthPathMap<int>{{{number}, 0}}));
  ASSERT_EQ(editor.commandEffects().size(), 1u);
  const auto& effect = editor.commandEffects()[0];
  FakeEditor live;
  const auto answer = [&](const EditorCommand& command) {
    std::vector<std::string> out;
    for (const auto& c : effect.call(command, live)) {
      const auto* fetch = c.get<EditorCommand::Fetch>();
      // Any command other than a fetch becomes "other", so an unexpected one fails the comparison
      // instead of vanishing from the list.
      out.push_back(fetch ? "fetch " + fetch->path.stringPath() : "other");
    }
    return out;
  };
  const std::vector<std::string> fetchArp{"fetch " + SynthPath{arp}.stringPath()};
  EXPECT_EQ(answer(EditorCommand::changePatch({arp}, PatchChange::paramsChange(SynthPathInts{{{number}, 4}}), true)), fetchArp);
  // The presence of `number` is what counts: the fetch also comes when its value is 0, when
  // another edit shares the batch and when the last argument is false.
  EXPECT_EQ(answer(EditorCommand::changePatch({arp}, PatchChange::paramsChange(SynthPathInts{{{number}, 0}, {{i(2), gate}, 9}}), false)),
            fetchArp);
  // Three near misses must stay silent: an edit of {arp} without `number`, a replacement, which
  // has no parameter list, and a `number` under another path.
  EXPECT_TRUE(answer(EditorCommand::changePatch({arp}, PatchChange::paramsChange(SynthPathInts{{{i(2), gate}, 9}}), true)).empty());
  EXPECT_TRUE(answer(EditorCommand::changePatch({arp}, PatchChange::replace(nullptr), true)).empty());
  EXPECT_TRUE(answer(EditorCommand::changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{number}, 4}}), true)).empty());
}

TEST(ProphecyModule, Sidebar) {
  EXPECT_EQ(module().productId(), std::string(Manufacturer(Manufacturer::Case::drell).shortId()) + ".prophecy");
  // The line above builds the id from the manufacturer's short id; this literal also catches a
  // change of that short id, which would alter both sides above.
  EXPECT_EQ(module().productId(), "drell.prophecy");
  EXPECT_EQ(module().model(), "Prophecy");
  EXPECT_EQ(zv::testing::sidebarText(module()), "[] Global@" + SynthPath{global}.stringPath() + " Voice@" + SynthPath{patch}.stringPath() +
                                                    " Arp@" + SynthPath{arp}.stringPath() + "[Banks] Voice Bank A@" + bankA.stringPath() +
                                                    " Voice Bank B@" + bankB.stringPath());
  // Section 0, item 1: the entry after Global in the unnamed first section.
  EXPECT_EQ(module().defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(module().title(module().defaultIndexPath()), "Voice");
  EXPECT_EQ(module().colorGuide(), (std::vector<std::string>{"#abc123", "#81ff6c", "#ff97ad", "#00fff9"}));
  ASSERT_TRUE(module().dirMap());
  EXPECT_EQ(module().dirMap()->at({arp}), "Arp Bank");
  // The bank and the single pattern have separate names, although only {arp} has a sidebar entry.
  EXPECT_EQ(module().dirMap()->at({arp, oneShot}), "Arp");
  EXPECT_TRUE(module().core().configPaths.empty());
  EXPECT_FALSE(module().postAddMessage());
  // Each call must return the same module: module() and editorOf() hand out references into it,
  // and the pointer comparisons of trusses rest on it as well.
  EXPECT_EQ(Prophecy::moduleTruss(), Prophecy::moduleTruss());
}

}  // namespace ProphecyModuleTests
