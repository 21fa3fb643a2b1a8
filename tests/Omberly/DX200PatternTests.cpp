/*
 * Checks a whole DX200 pattern, sixteen byte blocks kept under paths, on its way to MIDI and back.
 * The table tests fix where the blocks live, and the dump, parse and path finder tests build on
 * the model bytes and addresses found there. Edits take another way: changed values go in with an
 * editor and a body, and come out as messages paired with pauses, one per change or one per
 * touched block. The initial pattern is the usual input, while a fake editor supplies the device
 * number and the operator switches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200Pattern.h"
#include "Omberly/DX7/DX7.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200PatternTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX200;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;

namespace {

// The reference is used long after this call, so the truss has to stay owned elsewhere for the
// whole run.
const MultiPatchTruss& pattern() { return *patternTruss(); }

Strings hexOf(const MidiMessages& messages) {
  Strings out;
  for (const auto& m : messages) out.push_back(hexString(m.bytes()));
  return out;
}

// Each message's first bytes (enough to tell blocks apart) and its pause.
Strings heads(const TimedList& list, std::size_t count = 9) {
  Strings out;
  for (const auto& [m, pause] : list) {
    const Bytes b = m.bytes();
    // The count is clamped to the message length, so a short message is given whole instead of
    // being read past its end.
    out.push_back(hexString(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(count, b.size())))) + " /" +
                  std::to_string(pause));
  }
  return out;
}

// Builds a dump with the model in byte 3 and the address in bytes 6 to 8. The count field says
// five, yet a single byte stands between the address and F7, so a path found here comes from the
// model and address, not from a complete body.
std::optional<SynthPath> pathOf(std::uint8_t model, std::uint8_t hi, std::uint8_t mid, std::uint8_t lo = 0) {
  return patternBlockPath(Bytes{0xF0, 0x43, 0x00, model, 0x00, 0x05, hi, mid, lo, 0x00, 0xF7});
}

/// The editor with the pattern at [patch] and its device number set.
std::unique_ptr<FakeEditor> editorOn(int device) {
  auto editor = std::make_unique<FakeEditor>();
  editor->setPatch({global}, SynthPathInts{{{channel}, device}});
  editor->trusses[{patch}] = patternTruss();
  return editor;
}

// The body handed in is the initial one, without the changes merged into it. Tests that expect
// whole blocks therefore compare the starts of messages, not the edited values.
TimedList changesOf(const SynthPathInts& changes, const FakeEditor& editor) {
  return patternParamsToMidi(editor, pattern().core.initBodyData, changes);
}

}  // namespace

TEST(DX200Pattern, TablesPutEveryBlockWhereItLives) {
  // The truss map's order is also the order in which the dump test below expects its sixteen
  // messages, so moving an entry here moves a message there.
  const auto& map = patternTrussMap();
  ASSERT_EQ(map.size(), 16u);
  EXPECT_EQ(map[0].first, (SynthPath{scene, i(0)}));
  EXPECT_EQ(map[4].first, patternAcedPath());
  EXPECT_EQ(map[5].first, patternVcedPath());
  EXPECT_EQ(map[5].second, Omberly::DX7::Voice::patchTruss());
  EXPECT_EQ(map[12].first, (SynthPath{part, voice}));
  EXPECT_EQ(map[15].first, (SynthPath{rhythm, i(2)}));
  EXPECT_EQ(patternTrussDict().size(), 16u);

  // One expected entry of the werk map: where the block starts, its model byte, and the two bytes
  // its bank map should give for memory location n.
  struct Row {
    SynthPath path;
    int start;
    std::uint8_t model;
    std::uint8_t n;
    Bytes bank;
  };
  // Rows are compared by index, so they must stand in the werk map's own order. The start alone
  // does not identify a block: 0x100000 is the voice common block under model 0x62 and the first
  // rhythm track under 0x6D.
  const Row rows[] = {
      {{scene, i(0)}, 0x100300, 0x62, 5, {0x40, 5}},    {{scene, i(1)}, 0x100400, 0x62, 5, {0x41, 5}},
      {{common, extra}, 0x100100, 0x62, 7, {0x21, 7}},  {{voice, common}, 0x100000, 0x62, 7, {0x20, 7}},
      {{voice, env}, 0x100200, 0x62, 9, {0x31, 0x10}},  {{voice, seq}, 0x104000, 0x62, 1, {0x50, 1}},
      {{voice, fx}, 0x020100, 0x6D, 5, {0x30, 5}},      {{part, i(0)}, 0x080000, 0x6D, 3, {0x40, 3}},
      {{part, i(1)}, 0x080100, 0x6D, 3, {0x41, 3}},     {{part, i(2)}, 0x080200, 0x6D, 3, {0x42, 3}},
      {{part, voice}, 0x080800, 0x6D, 3, {0x48, 3}},    {{rhythm, i(0)}, 0x100000, 0x6D, 127, {0x20, 127}},
      {{rhythm, i(1)}, 0x100100, 0x6D, 0, {0x21, 0}},   {{rhythm, i(2)}, 0x100200, 0x6D, 2, {0x22, 2}},
  };
  const auto& werks = patternWerkMap();
  ASSERT_EQ(werks.size(), 14u);
  for (std::size_t k = 0; k < werks.size(); ++k) {
    SCOPED_TRACE(rows[k].path.stringPath());
    EXPECT_EQ(werks[k].path, rows[k].path);
    EXPECT_EQ(werks[k].start, VelkorAddress(rows[k].start));
    EXPECT_EQ(modelByte(werks[k].werk->model), rows[k].model);
    EXPECT_EQ(werks[k].bankMap(rows[k].n), rows[k].bank);
    // Compares pointers, so the dictionary must refer to the map's own entries; equal copies would
    // fail.
    EXPECT_EQ(patternWerkDict().at(rows[k].path), &werks[k]);
  }
  // Free EG locations are split by eight: the first byte is 0x30 plus n / 8 and the second is n %
  // 8 times 16. Location 41 gives 5 and 1, hence 0x35 0x10, and 127 gives 15 and 7, hence 0x3F
  // 0x70.
  const auto& freeEG = patternWerkDict().at({voice, env})->bankMap;
  EXPECT_EQ(freeEG(127), (Bytes{0x3F, 0x70}));
  EXPECT_EQ(freeEG(8), (Bytes{0x31, 0x00}));
  EXPECT_EQ(freeEG(41), (Bytes{0x35, 0x10}));

  // Banks use an order of their own, starting with the voice common block where the werk map
  // starts with the scenes. The loop below makes sure that each path listed can be looked up as a
  // werk.
  const auto& bank = patternBankPaths();
  ASSERT_EQ(bank.size(), 14u);
  EXPECT_EQ(bank.front(), (SynthPath{voice, common}));
  EXPECT_EQ(bank[2], (SynthPath{voice, env}));
  EXPECT_EQ(bank[10], (SynthPath{part, voice}));
  EXPECT_EQ(bank.back(), (SynthPath{part, i(2)}));
  for (const auto& p : bank) EXPECT_TRUE(patternWerkDict().contains(p)) << p.stringPath();
}

TEST(DX200Pattern, InitialPatternSendsSixteenMessagesAndParsesBack) {
  const MultiBody& init = pattern().core.initBodyData;
  ASSERT_EQ(init.size(), 16u);
  // The file is our own: the tempo it was written with shows it was read, not defaulted.
  EXPECT_EQ(voiceCommon2Truss()->getValue(init.at(SynthPath{common, extra}), {tempo}), 120);

  // With no editor to ask, the dumps go out for device 0, which is the 00 in the third byte of
  // each expected start.
  const MidiMessages messages = patternToMidi().call(init, nullptr);
  ASSERT_EQ(messages.size(), 16u);
  const Strings hex = hexOf(messages);
  // The bytes after the model hold the body length in two 7-bit halves: 00 1C is 28, 01 1B is 155
  // and 0C 0C is 12 × 128 + 12 = 1548. Shorter entries check the header alone.
  const Strings starts = {"F0 43 00 62 00 1C 10 03 00", "F0 43 00 62 00 1C 10 04 00", "F0 43 00 62 00 05 10 01 00",
                          "F0 43 00 62 00 29 10 00 00", "F0 43 00 05 00 31",          "F0 43 00 00 01 1B",
                          "F0 43 00 62 0C 0C 10 02 00", "F0 43 00 62",                "F0 43 00 6D 00 03 02 01 00",
                          "F0 43 00 6D",                "F0 43 00 6D",                "F0 43 00 6D",
                          "F0 43 00 6D",                "F0 43 00 6D",                "F0 43 00 6D",
                          "F0 43 00 6D"};
  for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(hex[k].substr(0, starts[k].size()), starts[k]) << "message " << k;
  // In the hex text a byte takes three characters, so offset 18 is byte 6, and eight characters
  // cover the three address bytes.
  EXPECT_EQ(hex[7].substr(18, 8), "10 40 00");
  EXPECT_EQ(hex[12].substr(18, 8), "08 08 00");
  EXPECT_EQ(hex[14].substr(18, 8), "10 01 00");

  const Bytes file = pattern().fileData(init);
  // The fourteen addressed blocks add 11 bytes each to their bodies and the two DX7 ones add 8
  // each. The sum includes 57 + 163 for the DX7 voice and 1559 for the free EG.
  EXPECT_EQ(file.size(), 2495u);
  const MultiBody back = patternFromMidi().call(messages);
  EXPECT_EQ(back, init);
}

TEST(DX200Pattern, NameIsTheDX7Voices) {
  // The pattern has no name bytes of its own to check: the name is written into the DX7 voice
  // block and read back from there, so both getters must agree.
  MultiBody body = pattern().core.initBodyData;
  pattern().setName(body, "SOFT PAD");
  EXPECT_EQ(Omberly::DX7::Voice::patchTruss()->getName(body.at(patternVcedPath())), "SOFT PAD");
  EXPECT_EQ(pattern().getName(body), "SOFT PAD");
}

TEST(DX200Pattern, PathFinderByModelAndAddress) {
  // The same address bytes lead to different blocks under different models, and the low address
  // byte has no say: 10 04 11 still finds the second scene.
  EXPECT_EQ(pathOf(0x62, 0x10, 0x04), (SynthPath{scene, i(1)}));
  EXPECT_EQ(pathOf(0x62, 0x10, 0x03), (SynthPath{scene, i(0)}));
  EXPECT_EQ(pathOf(0x6D, 0x10, 0x00), (SynthPath{rhythm, i(0)}));
  EXPECT_EQ(pathOf(0x62, 0x10, 0x00), (SynthPath{voice, common}));
  EXPECT_EQ(pathOf(0x62, 0x10, 0x04, 0x11), (SynthPath{scene, i(1)}));
  EXPECT_EQ(pathOf(0x62, 0x10, 0x05), std::nullopt);
  // 10 40 is the voice sequence under model 0x62, but no block of model 0x6D starts there.
  EXPECT_EQ(pathOf(0x6D, 0x10, 0x40), std::nullopt);
  EXPECT_EQ(pathOf(0x05, 0x00, 0x00), patternAcedPath());
  EXPECT_EQ(pathOf(0x00, 0x00, 0x00), patternVcedPath());
  // This message ends right after the high address byte, so there is no complete address to look
  // up and the finder has to give nothing.
  EXPECT_EQ(patternBlockPath(Bytes{0xF0, 0x43, 0x00, 0x62, 0x00, 0x1C, 0x10, 0xF7}), std::nullopt);
}

TEST(DX200Pattern, ParseTakesEachBlockAtItsAddressAndLeavesTheRest) {
  const MultiBody& init = pattern().core.initBodyData;
  MidiMessages messages = patternToMidi().call(init, nullptr);
  // Scene 2's bytes sent to scene 1's address land in scene 1.
  const Bytes sceneBytes(28, 0x11);
  const auto moved = bulkToMidi(Werk::Model::synth, VelkorAddress(0x100300)).call(sceneBytes, nullptr);
  messages.insert(messages.end(), moved.begin(), moved.end());
  // A cut-short dump at scene 2 and a dump at an address no block has change nothing.
  messages.push_back(MidiMessage::sysex(Bytes{0xF0, 0x43, 0x00, 0x62, 0x00, 0x1C, 0x10, 0x04, 0x00, 0x22, 0x22, 0x00, 0xF7}));
  const auto stray = bulkToMidi(Werk::Model::synth, VelkorAddress(0x100500)).call(Bytes(28, 0x33), nullptr);
  messages.insert(messages.end(), stray.begin(), stray.end());

  // The moved scene wins because it comes after the first scene's own dump in the list. The cut
  // dump is 13 bytes long where a whole scene takes 39; if it were padded with zeros instead of
  // dropped, the second scene would change and the loop below would fail.
  const MultiBody body = patternFromMidi().call(messages);
  EXPECT_EQ(body.at(SynthPath{scene, i(0)}), sceneBytes);
  for (const auto& [path, bytes] : init) {
    if (path != SynthPath{scene, i(0)}) {
      EXPECT_EQ(body.at(path), bytes) << path.stringPath();
    }
  }
}

TEST(DX200Pattern, FetchAsksForEveryBlockInOrder) {
  const auto editor = editorOn(3);
  // The fetch is a variant, so the function form is asked for by type; a null result means that
  // another kind was set up.
  const auto* fn = std::get_if<FetchTransform::Fn>(&patternFetch().kind);
  ASSERT_NE(fn, nullptr);
  const auto steps = fn->fn(*editor, {patch});
  ASSERT_TRUE(steps);
  Strings requests;
  int waits = 0;
  for (const auto& step : *steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      // A request without an exact reply length is written as "?", which makes the string
      // comparison fail instead of reading a missing intent.
      const auto* eq = r->intent ? std::get_if<RxMidi::FetchIntent::Eq>(&r->intent->kind) : nullptr;
      requests.push_back(hexString(r->message.bytes()) + " =" + (eq ? std::to_string(eq->count) : "?"));
    } else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind)) {
      EXPECT_DOUBLE_EQ(w->seconds, 0.1);
      ++waits;
    }
  }
  ASSERT_EQ(requests.size(), 16u);
  EXPECT_EQ(waits, 16);
  // The DX7 blocks are asked for first and carry no address, only a format byte. The number after
  // "=" is the expected reply length: 49 + 8 = 57 and 155 + 8 = 163 for these two, and 28 + 11 =
  // 39 for a scene.
  EXPECT_EQ(requests[0], "F0 43 23 05 F7 =57");
  EXPECT_EQ(requests[1], "F0 43 23 00 F7 =163");
  EXPECT_EQ(requests[2], "F0 43 23 62 10 03 00 F7 =39");
  EXPECT_EQ(requests[6], "F0 43 23 62 10 02 00 F7 =1559");
  EXPECT_EQ(requests[8], "F0 43 23 6D 02 01 00 F7 =" + std::to_string(rhythmFXWerk().size + 11));
  EXPECT_EQ(requests[15], "F0 43 23 6D 10 02 00 F7 =" + std::to_string(rhythmSeqWerk().size + 11));
}

TEST(DX200PatternMidi, OneValueBecomesOneParameterChange) {
  const auto editor = editorOn(0);
  // A one-byte parameter at byte 5 of the voice common block.
  SynthPath byte5;
  // Entry 0 of extra marks a value of more than one byte, so such parameters are passed over.
  for (const auto& [path, parm] : voiceCommon1Truss()->parms)
    if (parm.b == 5 && !parm.extra.contains(0)) byte5 = path;
  ASSERT_FALSE(byte5.empty());
  // A count of 10 covers these messages whole, closing F7 included. In the free EG case below, 10
  // 02 00 plus 01 02 gives 10 03 02, and the value 255 is split into 01 7F.
  EXPECT_EQ(heads(changesOf(SynthPathInts{{SynthPath{voice, common} + byte5, 64}}, *editor), 10),
            Strings{"F0 43 10 62 10 00 05 40 F7 /10"});
  // A two-byte free EG point: block address 10 02 00 plus 0x0102.
  EXPECT_EQ(heads(changesOf(SynthPathInts{{SynthPath{voice, env, trk, i(0), data, i(59)}, 255}}, *editor), 10),
            Strings{"F0 43 10 62 10 03 02 01 7F F7 /10"});
  // The second rhythm track's own address, with the rhythm model byte.
  EXPECT_EQ(heads(changesOf(SynthPathInts{{SynthPath{rhythm, i(1), i(0), gate, lo}, 5}}, *editor), 10),
            Strings{"F0 43 10 6D 10 01 26 05 F7 /10"});
  // The device number travels in the status byte.
  EXPECT_EQ(heads(changesOf(SynthPathInts{{SynthPath{voice, common} + byte5, 64}}, *editorOn(4)), 3), Strings{"F0 43 14 /10"});
  // Nothing for a path outside every block.
  EXPECT_TRUE(changesOf(SynthPathInts{{SynthPath{bank, i(0)}, 5}}, *editor).empty());
  // Only scenes 0 and 1 exist, so a path that merely begins like a block's path must send nothing.
  EXPECT_TRUE(changesOf(SynthPathInts{{SynthPath{scene, i(2), i(0)}, 5}}, *editor).empty());
}

TEST(DX200PatternMidi, GateHalvesGoOutLowFirst) {
  const auto editor = editorOn(0);
  // The first step's low half lies at offset 0x26 and its high half at 0x46, so the address shows
  // which half a message carries.
  const SynthPath step{rhythm, i(0), i(0), gate};
  const Strings lowFirst{"F0 43 10 6D 10 00 26 /10", "F0 43 10 6D 10 00 46 /10"};
  // Whatever the tree's own order, the pair comes out low half first.
  EXPECT_EQ(heads(changesOf(SynthPathInts{{step + SynthPath{lo}, 1}, {step + SynthPath{hi}, 2}}, *editor), 7), lowFirst);
  // patternParamMessages appends in the order it is called, here high half first. The swap to low
  // first is thus the work of patternParamsToMidi, and the assertion below proves that this setup
  // really starts out reversed.
  TimedList pair;
  patternParamMessages(pair, step + SynthPath{hi}, 2, *editor, pattern().core.initBodyData);
  patternParamMessages(pair, step + SynthPath{lo}, 1, *editor, pattern().core.initBodyData);
  ASSERT_EQ(heads(pair, 7), (Strings{"F0 43 10 6D 10 00 46 /10", "F0 43 10 6D 10 00 26 /10"}));

  // Three messages keep their order, high half first included.
  const SynthPathInts three{{step + SynthPath{hi}, 2}, {step + SynthPath{lo}, 1}, {SynthPath{rhythm, i(0), i(1), gate, lo}, 3}};
  // The expected list is built in the tree's own iteration order, since the swap is not made when
  // a third message is present.
  TimedList expected;
  for (const auto& [path, value] : three) patternParamMessages(expected, path, value, *editor, pattern().core.initBodyData);
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(heads(changesOf(three, *editor)), heads(expected));
}

TEST(DX200PatternMidi, ManyChangesSendWholeBlocksInPatternOrder) {
  const auto editor = editorOn(0);
  SynthPathInts seqChanges;
  // Nine changes are one more than the limit for sending values singly. All of them fall in the
  // same block, so a single dump replaces them.
  for (int n = 0; n < 9; ++n) seqChanges.set(SynthPath{voice, seq, i(n), gate, lo}, n);
  const TimedList seqOut = changesOf(seqChanges, *editor);
  ASSERT_EQ(seqOut.size(), 1u);
  EXPECT_EQ(hexString(seqOut[0].first.bytes()).substr(18, 8), "10 40 00");
  EXPECT_EQ(heads(seqOut), heads(patternBlockMessages(SynthPath{voice, seq}, pattern().core.initBodyData, *editor)));

  SynthPathInts spread;
  // Five values from the voice common block and four from the second scene make nine in total,
  // spread over two blocks.
  for (const auto& [path, parm] : voiceCommon1Truss()->parms) {
    if (spread.count() == 5) break;
    spread.set(SynthPath{voice, common} + path, 1);
  }
  for (const auto& [path, parm] : voiceSceneTruss()->parms) {
    if (spread.count() == 9) break;
    spread.set(SynthPath{scene, i(1)} + path, 1);
  }
  ASSERT_EQ(spread.count(), 9u);
  // The scene goes out first although its changes were added last: blocks follow the pattern's
  // order, not the order of the edits.
  EXPECT_EQ(heads(changesOf(spread, *editor)), (Strings{"F0 43 00 62 00 1C 10 04 00 /10", "F0 43 00 62 00 29 10 00 00 /10"}));

  // Exactly eight still go one by one.
  SynthPathInts eight;
  // The third byte tells the two forms apart: 0x10 is a parameter change for device 0, while a
  // block dump would have 0x00.
  for (int n = 0; n < 8; ++n) eight.set(SynthPath{voice, seq, i(n), gate, lo}, n);
  const TimedList eightOut = changesOf(eight, *editor);
  ASSERT_EQ(eightOut.size(), 8u);
  for (const auto& [m, pause] : eightOut) EXPECT_EQ(m.bytes()[2], 0x10);
}

TEST(DX200PatternMidi, DX7VoiceEditsAndRenames) {
  auto editor = editorOn(0);
  // The six switches travel together in one byte, with the first operator in bit 5. Operator 2
  // alone off clears bit 4, so 0x3F becomes 0x2F, and one changed switch needs the state of the
  // other five.
  for (int n = 0; n < 6; ++n) editor->extras[{patch}][patternVcedPath() + SynthPath{op, i(n), on}] = n == 1 ? 0 : 1;
  EXPECT_EQ(heads(changesOf(SynthPathInts{{patternVcedPath() + SynthPath{op, i(1), on}, 0}}, *editor), 7),
            Strings{"F0 43 10 01 1B 2F F7 /10"});

  const auto& multi = std::get<MidiTransform::Multi>(patternMidiTransform().kind);
  EXPECT_EQ(multi.throttle, 100);
  // std::get throws if the transform holds another case, which ends the test here.
  const auto& fns = std::get<MidiTransformFn<MultiPatchTruss>::MultiPatchCase>(multi.fn.kind);
  ASSERT_TRUE(fns.name);
  // The editor hands over the body with the new name already in it.
  MultiBody named = pattern().core.initBodyData;
  pattern().setName(named, "NEW NAME");
  const TimedMessages renamed = fns.name->fn(*editor, named, {}, "NEW NAME");
  ASSERT_TRUE(renamed);
  // The name has eight characters but ten messages go out, so the whole name field is sent and
  // leftovers of a longer old name cannot remain.
  ASSERT_EQ(renamed->size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    const Bytes b = (*renamed)[k].first.bytes();
    ASSERT_EQ(b.size(), 7u);
    // The parameter numbers run from 0x11 to 0x1A, one per character, and stop just before 0x1B,
    // the operator switches.
    EXPECT_EQ(hexString(Bytes(b.begin(), b.begin() + 5)), "F0 43 10 01 " + hexString(Bytes{static_cast<std::uint8_t>(0x11 + k)}));
    EXPECT_EQ((*renamed)[k].second, 10);
  }
  EXPECT_EQ((*renamed)[0].first.bytes()[5], 'N');

  // A push sends the whole pattern, 10 ms after each message; its voice switches every
  // operator on, so the switches follow it while operator 2 is off.
  const TimedMessages pushed = fns.patch.fn(*editor, pattern().core.initBodyData);
  ASSERT_TRUE(pushed);
  // Sixteen messages for the blocks and one for the operator switches.
  ASSERT_EQ(pushed->size(), 17u);
  for (const auto& [m, pause] : *pushed) EXPECT_EQ(pause, 10);
  EXPECT_EQ(pushed->back().first.bytes(), (Bytes{0xF0, 0x43, 0x10, 0x01, 0x1B, 0x2F, 0xF7}));
}

}  // namespace DX200PatternTests
