/*
 * Checks what the FS1R editor asks for and sends: fetch requests, outgoing edits, and the
 * follow-up changes and path redirects that go with them. A fake editor holds just what a test
 * puts into it, be it trusses, patches or redirects. Helpers unpack commands into plain message
 * bytes, which are compared with literals. Two voice banks, of 128 and 64 slots, share the same
 * addresses on the instrument, and the memory setting decides which of them a path means.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1REditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;
using zv::testing::FakeEditor;

namespace {

const EditorTruss& fs1r() { return *editorTruss(); }

// Gives the fake editor the truss of every path in the map, for the tests that build fetch
// commands; the others use an empty editor.
FakeEditor editorWithTrusses() {
  FakeEditor editor;
  for (const auto& [p, truss] : fs1r().core().trussMap()) editor.trusses[p] = truss;
  return editor;
}

struct Requests {
  std::vector<Bytes> messages;
  std::vector<int> waits;  // milliseconds of every wait step, in order
};

Requests requestsOf(const SynthPath& path) {
  const FakeEditor editor = editorWithTrusses();
  Requests out;
  const auto command = fs1r().fetchCommand(path, editor);
  if (!command) return out;
  // std::get throws if the command is of another kind, so a path fetched as a composite, such as
  // [backup], cannot be used here.
  for (const auto& step : std::get<RxMidi::Command::Nufetch>(command->kind).steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) out.messages.push_back(r->message.bytes());
    // Adding 0.5 rounds to the nearest millisecond, as the cast alone would turn 99.99 into 99.
    if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind)) out.waits.push_back(static_cast<int>(w->seconds * 1000 + 0.5));
  }
  return out;
}

// Gathers what all command effects add for one command, in the order of the effects. The command
// itself is not in the result, so an edit without consequences gives an empty list.
EditorCommands further(const EditorCommand& command) {
  const FakeEditor editor;
  EditorCommands out;
  for (const auto& effect : fs1r().commandEffects()) {
    for (auto& c : effect.call(command, editor)) out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

TEST(FS1REditor, SysexMapInOrder) {
  EXPECT_EQ(fs1r().displayId(), "FS1R");
  const std::vector<SynthPath> expected{
      {global}, {perf},          {fseq},        {bank, voice}, {bank, perf}, {bank, fseq}, {bank, voice, extra},
      {backup}, {backup, extra}, {extra, perf}, {part, i(0)},  {part, i(1)}, {part, i(2)}, {part, i(3)}};
  // Entries are compared by position, so moving one fails even when its path stays the same.
  ASSERT_EQ(sysexMap().size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(sysexMap()[k].first, expected[k]) << k;
  EXPECT_EQ(fs1r().sysexMap().at({part, i(2)}), std::static_pointer_cast<const SysexTruss>(voiceTruss()));
  EXPECT_EQ(editorTruss(), editorTruss());
}

TEST(FS1REditor, Fetches) {
  struct Single {
    SynthPath path;
    Bytes message;
  };
  // A request is F0 43 20 5E, three address bytes and F7. Edited parts are at 0x40 plus the part's
  // index, so part 3 is 0x43.
  const Single singles[] = {
      {{global}, {0xF0, 0x43, 0x20, 0x5E, 0x00, 0x00, 0x00, 0xF7}},
      {{perf}, {0xF0, 0x43, 0x20, 0x5E, 0x10, 0x00, 0x00, 0xF7}},
      {{fseq}, {0xF0, 0x43, 0x20, 0x5E, 0x60, 0x00, 0x00, 0xF7}},
      {{part, i(3)}, {0xF0, 0x43, 0x20, 0x5E, 0x43, 0x00, 0x00, 0xF7}},
  };
  for (const auto& c : singles) {
    const auto r = requestsOf(c.path);
    ASSERT_EQ(r.messages.size(), 1u) << c.path.stringPath();
    EXPECT_EQ(r.messages[0], c.message);
  }
  struct Bank {
    SynthPath path;
    std::uint8_t a1;
    int count;
  };
  // The last address byte is the slot, counted from 0. Both voice banks use 0x51 and differ only
  // in how many slots are asked for.
  const Bank banks[] = {{{bank, voice}, 0x51, 128}, {{bank, voice, extra}, 0x51, 64}, {{bank, perf}, 0x11, 128}, {{bank, fseq}, 0x61, 6}};
  for (const auto& c : banks) {
    SCOPED_TRACE(c.path.stringPath());
    const auto r = requestsOf(c.path);
    ASSERT_EQ(r.messages.size(), static_cast<std::size_t>(c.count));
    for (int l = 0; l < c.count; ++l) {
      EXPECT_EQ(r.messages[static_cast<std::size_t>(l)], (Bytes{0xF0, 0x43, 0x20, 0x5E, c.a1, 0x00, static_cast<std::uint8_t>(l), 0xF7}));
    }
    // The loop below would pass on an empty list, so at least one wait is required first.
    ASSERT_FALSE(r.waits.empty());
    for (int w : r.waits) EXPECT_EQ(w, 100);
  }
  // A sequence's fetch ends on a whole dump of any length, not on the shortest's byte count.
  const FakeEditor editor = editorWithTrusses();
  // 12832 is a 32-byte header and 256 frames of 50 bytes, twice the 128 frames of the shortest
  // sequence.
  const Bytes longDump = fseqToMidi().call(Bytes(12832, 0x01), nullptr).at(0).bytes();
  for (const SynthPath& p : {SynthPath{fseq}, SynthPath{bank, fseq}}) {
    SCOPED_TRACE(p.stringPath());
    const auto command = fs1r().fetchCommand(p, editor);
    ASSERT_TRUE(command);
    const auto& step = std::get<RxMidi::Command::Nufetch>(command->kind).steps.at(0);
    const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind);
    ASSERT_TRUE(r && r->intent);
    const auto* dynamic = std::get_if<RxMidi::FetchIntent::Dynamic>(&r->intent->kind);
    ASSERT_TRUE(dynamic);
    EXPECT_EQ(dynamic->floor, 6443);
    EXPECT_TRUE(dynamic->isComplete(longDump));
    // The floor is the shortest dump, 32 + 128 * 50 bytes with 11 around them. A long dump reaches
    // it well before its end, and stopping there would cut the sequence short.
    EXPECT_FALSE(dynamic->isComplete(Bytes(longDump.begin(), longDump.begin() + 6443)));
  }
  EXPECT_EQ(fs1r().compositeFetchWaitInterval(), 10);
  EXPECT_EQ(fs1r().compositeSendWaitInterval(), 300);
  // These paths have no transfer of their own; the backups are fetched as a composite of their
  // parts.
  for (const SynthPath& p : {SynthPath{backup}, SynthPath{backup, extra}, SynthPath{extra, perf}}) {
    EXPECT_FALSE(fs1r().fetchTransforms().contains(p)) << p.stringPath();
    for (const auto& [out, transform] : fs1r().midiOuts()) EXPECT_NE(out, p);
  }
}

TEST(FS1REditor, EachBackupFetchesTheVoiceBankOfItsOwnMemoryMode) {
  // Whatever the memory setting, a backup asks for the voices it holds: its voice part is
  // [bank, voice] in both, but only the 128-voice backup's is the 128-voice bank.
  struct Case {
    int memory;
    SynthPath window;
    std::size_t voices;
  };
  // Memory 1 redirects both [backup] and [bank, voice] to their extra paths, so [backup] yields 64
  // voices. With memory 0, [backup, extra] must still yield 64, although [bank, voice] then means
  // the 128-voice bank.
  const Case cases[] = {{0, {backup}, 128}, {0, {backup, extra}, 64}, {1, {backup}, 64}, {1, {backup, extra}, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE("memory " + std::to_string(c.memory) + ", " + c.window.stringPath());
    FakeEditor editor = editorWithTrusses();
    // Fills the path map with the redirects for this memory value; a transform that gives no path
    // adds no entry.
    for (const auto& [from, transform] : fs1r().pathTransforms()) {
      if (const auto to = transform.patchParam.fn(c.memory)) editor.pathMap[from] = *to;
    }
    const auto command = fs1r().fetchCommand(c.window, editor);
    ASSERT_TRUE(command);
    const auto& parts = std::get<RxMidi::Command::CompositeFetch>(command->kind).parts;
    const auto voices = std::find_if(parts.begin(), parts.end(), [](const auto& part) { return part.first == SynthPath{bank, voice}; });
    ASSERT_NE(voices, parts.end());
    std::vector<Bytes> requests;
    for (const auto& step : voices->second) {
      if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) requests.push_back(r->message.bytes());
    }
    ASSERT_EQ(requests.size(), c.voices);
    // The last slot confirms the count: 0x7F for 128 voices, 0x3F for 64.
    EXPECT_EQ(requests.back(), (Bytes{0xF0, 0x43, 0x20, 0x5E, 0x51, 0x00, static_cast<std::uint8_t>(c.voices - 1), 0xF7}));
  }
}

TEST(FS1REditor, MidiOutputs) {
  const auto& outs = fs1r().midiOuts();
  // Of the 14 paths in the sysex map, the two backups and [extra, perf] have no output, which
  // leaves 11.
  ASSERT_EQ(outs.size(), 11u);
  const auto outAt = [&](const SynthPath& path) -> const MidiTransform* {
    for (const auto& [p, t] : outs) {
      if (p == path) return &t;
    }
    return nullptr;
  };
  // Both voice banks send a changed slot alike.
  const FakeEditor editor;
  // Changes slot 7 in a bank of 64 and returns the bytes sent. A missing transform or command
  // gives an empty list, which the size check below turns into a failure.
  const auto slotSent = [&](const SynthPath& path) {
    const auto* transform = outAt(path);
    std::vector<Bytes> out;
    if (!transform) return out;
    BankBody slots(64, voiceTruss()->core.initBodyData);
    const auto command = midiCommand(*transform, BankChange::patchChange({{7, std::make_shared<zv::testing::FakePatch>()}}),
                                     voiceBank64Truss()->sysexBodyData(slots), editor);
    if (!command) return out;
    for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.push_back(m.bytes());
    return out;
  };
  const auto viaExtra = slotSent({bank, voice, extra});
  ASSERT_EQ(viaExtra.size(), 1u);
  // Byte 8 is the last address byte of the dump, the slot.
  EXPECT_EQ(viaExtra[0][8], 7);
  EXPECT_EQ(slotSent({bank, voice}), viaExtra);
  // Part 2's voice edits go to 42.
  Bytes body(608, 0);
  // The cutoff lies at byte 87 = 0x57, which is also its address in the message; the value follows
  // in two bytes, 00 and 55.
  body[87] = 55;
  const auto* transform = outAt({part, i(2)});
  ASSERT_TRUE(transform);
  const auto command =
      midiCommand(*transform, PatchChange::paramsChange(SynthPathInts{{{cutoff}, 55}}), SysexBodyData::single(body), *voiceTruss(), editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first.bytes(), (Bytes{0xF0, 0x43, 0x10, 0x5E, 0x42, 0x00, 0x57, 0x00, 55, 0xF7}));
}

TEST(FS1REditor, Channels) {
  FakeEditor editor;
  // Values 0 to 15 are channels as they stand. The settings 16 and 127 give 0, not the 7 passed as
  // the third argument.
  for (auto [value, expected] : {std::pair{5, 5}, {16, 0}, {127, 0}, {0, 0}, {15, 15}}) {
    editor.setPatch({perf}, SynthPathInts{{{part, i(2), channel}, value}});
    EXPECT_EQ(fs1r().channel({part, i(2)}, editor, 7), expected) << value;
  }
  // The performance as a whole has no single channel, so the third argument comes back as it is.
  EXPECT_EQ(fs1r().channel({perf}, editor, 7), 7);
  EXPECT_EQ(fs1r().channel({perf}, editor, 3), 3);
}

TEST(FS1REditor, FollowUpEdits) {
  // Accepts exactly one patch change that is not to be transmitted. Any other result, a second
  // command included, becomes nullopt and fails the test.
  const auto setOf = [](const EditorCommands& out) -> std::optional<std::pair<SynthPath, PatchChange>> {
    if (out.size() != 1) return std::nullopt;
    const auto* c = out[0].get<EditorCommand::ChangePatch>();
    if (!c || c->transmit) return std::nullopt;
    return std::make_pair(c->path, c->change);
  };
  struct Case {
    int channelValue;
    int hi;
  };
  // The part's [channel, hi] follows its [channel]: 9 gives 9, while 16 and 127 both give 127. The
  // other parts get no value.
  for (const auto& c : {Case{9, 9}, Case{16, 127}, Case{127, 127}}) {
    const auto out = setOf(further(
        EditorCommand::changePatch({perf}, PatchChange::paramsChange(SynthPathMap<int>{{{part, i(2), channel}, c.channelValue}}), true)));
    ASSERT_TRUE(out) << c.channelValue;
    EXPECT_EQ(out->first, (SynthPath{perf}));
    EXPECT_EQ(out->second.value({part, i(2), channel, hi}), c.hi);
    EXPECT_FALSE(out->second.value({part, i(1), channel, hi}));
  }

  const auto algoOut =
      setOf(further(EditorCommand::changePatch({part, i(1)}, PatchChange::paramsChange(SynthPathMap<int>{{{algo}, 20}}), true)));
  ASSERT_TRUE(algoOut);
  EXPECT_EQ(algoOut->first, (SynthPath{part, i(1)}));
  // A new algorithm sets the level adjustment of all eight operators back to 0, in the same part.
  for (int o = 0; o < 8; ++o) EXPECT_EQ(algoOut->second.value({adjust, op, i(o), level}), 0) << o;
  // Other changes lead nowhere.
  EXPECT_TRUE(further(EditorCommand::changePatch({perf}, PatchChange::paramsChange(SynthPathMap<int>{{{volume}, 3}}), true)).empty());
}

TEST(FS1REditor, MemoryModeRedirects) {
  const auto& transforms = fs1r().pathTransforms();
  ASSERT_EQ(transforms.size(), 2u);
  for (const SynthPath& base : {SynthPath{backup}, SynthPath{bank, voice}}) {
    const auto& t = transforms.at(base).patchParam;
    EXPECT_EQ(t.patch, (SynthPath{global}));
    EXPECT_EQ(t.param, (SynthPath{memory}));
    // Memory 0 gives the path itself rather than no path, so a map filled from these transforms
    // has an entry in either mode.
    EXPECT_EQ(t.fn(1), base + extra);
    EXPECT_EQ(t.fn(0), base);
  }
  EXPECT_EQ(memoryPath({backup}, 1), (SynthPath{backup, extra}));
}

TEST(FS1REditor, SlotNames) {
  const auto& slots = fs1r().slotTransforms();
  for (const SynthPath& p : {SynthPath{bank, voice}, SynthPath{bank, perf}, SynthPath{bank, fseq}, SynthPath{bank, voice, extra}}) {
    // The instrument's own slots count from 1, the presets below from 0. The preset letter is A
    // plus the bank's index, so bank 3 gives "PrD" and bank 10 "PrK".
    EXPECT_EQ(slots.at(p).fn()(0), "Int-1") << p.stringPath();
  }
  EXPECT_EQ(slots.at({preset, voice, i(3)}).fn()(5), "PrD-5");
  EXPECT_EQ(slots.at({preset, voice, i(10)}).fn()(127), "PrK-127");
  EXPECT_EQ(slots.at({preset, fseq}).fn()(0), "Pre-0");
  const auto* presets = std::get_if<MemSlot::Transform::Preset>(&slots.at({preset, voice, i(0)}).kind);
  ASSERT_TRUE(presets);
  EXPECT_EQ(presets->names.front(), "Ballad EP");
}

TEST(FS1REditor, PartExtras) {
  // [fseq, part] counts parts from 1, so the value 2 means the part with index 1.
  const auto change = PatchChange::paramsChange(SynthPathMap<int>{{{fseq, part}, 2}, {{part, i(0), filter, on}, 1}});
  for (int n = 0; n < 4; ++n) {
    const auto extras = partExtraParams(n, change);
    // Every part gets an entry, 0 or 1, so that a part that had the sequence before is switched
    // off.
    ASSERT_TRUE(extras.contains({fseq, on})) << n;
    EXPECT_EQ(extras.at({fseq, on}).p, n == 1 ? 1 : 0);
    // The filter switch reaches part 0 alone and loses its [part, i(0)] prefix on the way.
    EXPECT_EQ(extras.contains({filter, on}), n == 0);
  }
  EXPECT_EQ(partExtraParams(0, change).at({filter, on}).p, 1);
  EXPECT_TRUE(partExtraParams(2, PatchChange::paramsChange(SynthPathMap<int>{{{volume}, 3}})).empty());

  const auto& outs = fs1r().extraParamOuts();
  ASSERT_EQ(outs.size(), 6u);
  const auto* voiceNames = std::get_if<ParamOutTransform::BankNames>(&outs[0].second.kind);
  ASSERT_TRUE(voiceNames);
  EXPECT_EQ(outs[0].first, (SynthPath{perf}));
  EXPECT_EQ(voiceNames->bank, (SynthPath{bank, voice}));
  EXPECT_EQ(voiceNames->param, (SynthPath{patch, name}));
  // Without a formatter of its own each name is shown after its slot's, "Int-1: ...".
  EXPECT_FALSE(voiceNames->nameBlock);
  const auto* fseqNames = std::get_if<ParamOutTransform::BankNames>(&outs[1].second.kind);
  ASSERT_TRUE(fseqNames);
  EXPECT_EQ(fseqNames->param, (SynthPath{fseq, name}));
  // Part 1 is at index 3 because the outputs for names come before those of the parts. Calling its
  // function shows that the entry was built for this part and not for a neighbour.
  const auto* part1 = std::get_if<ParamOutTransform::PatchOut>(&outs[3].second.kind);
  ASSERT_TRUE(part1);
  EXPECT_EQ(outs[3].first, (SynthPath{part, i(1)}));
  EXPECT_EQ(part1->fn(change, nullptr).at({fseq, on}).p, 1);
}

}  // namespace FS1REditorTests
