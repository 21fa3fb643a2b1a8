/*
 * Checks the JV-80 and JV-880 editor trusses: their paths, fetch requests, edit messages,
 * channels, card settings and slot names. The helpers look up a fetch or an output by path and run
 * it, throwing when the path is absent, so tests can compare whole sysex messages byte by byte. A
 * FakeEditor supplies the settings that an edit or a channel depends on, such as the device id and
 * the performance's part channels. The two models run through the same checks where they agree,
 * and have separate expected bytes where their sizes differ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80EditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV80;
using zv::testing::FakeEditor;

namespace {

SynthPath at(const char* words) { return SynthPath::parsePath(words); }

// The 14 paths that can be both fetched and sent. The order matters, because a test compares it
// index by index with the outputs. The list is built once, on the first call.
const std::vector<SynthPath>& mapPaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out{{global}, {perf}, {patch}, {rhythm}, {bank, patch, i(0)}, {bank, perf, i(0)}, {bank, rhythm, i(0)}};
    for (int n = 0; n < 7; ++n) out.push_back({sp::part, i(n)});
    return out;
  }();
  return paths;
}

// Runs the fetch for device 16, which appears as 0x10 in the message. A fetch of another kind
// makes std::get throw.
Bytes request(const EditorTruss& truss, const SynthPath& path) {
  const auto found = truss.fetchTransforms().find(path);
  if (found == truss.fetchTransforms().end()) throw std::runtime_error("no fetch for " + path.stringPath());
  return std::get<FetchTransform::Truss>(found->second.kind).fn(16);
}

// Outputs are a list of pairs rather than a map, so this searches it and returns the first match.
// The reference points into the truss and is good only while the truss lives.
const MidiTransform& midiOut(const EditorTruss& truss, const SynthPath& path) {
  for (const auto& [p, transform] : truss.midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

/// One parameter change of a multi patch at `path` of the editor truss, and the rows it sends.
std::vector<Bytes> sendEdit(const EditorTruss& truss, const MultiWerkRef& werk, const SynthPath& path, const SynthPath& sub,
                            const SynthPath& param, int value, const FakeEditor& editor) {
  // Works on a copy of the initial body, so edits do not carry over from call to call. The value
  // goes into the block under its own path and into the change under the full path.
  MultiBody body = werk->truss()->core.initBodyData;
  werk->dict().at(sub).werk.truss()->setValue(body[sub], param, value);
  SynthPathInts change;
  change.set(sub + param, value);
  const auto command = midiCommand(midiOut(truss, path), PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk->truss(), editor);
  std::vector<Bytes> rows;
  // No command, or one of another kind, gives an empty list, which then fails against the expected
  // row. Pauses between messages are dropped.
  if (const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr) {
    for (const auto& [message, pause] : multi->messages) rows.push_back(message.bytes());
  }
  return rows;
}

// Runs the card output and returns its number, or -1 if the entry has no value. Exactly one entry,
// on [pcm], is required, so an extra output is an error too.
int cardNumber(const std::shared_ptr<AnySysexPatch>& cards, const PatchChange& change) {
  const auto out = jv80CardParmOut(change, cards);
  if (out.size() != 1 || !out.count({pcm})) throw std::runtime_error("the card output holds one [pcm]");
  return out.at({pcm}).p.value_or(-1);
}

}  // namespace

TEST(JV80Editor, TrussPathsFetchesAndOutputs) {
  for (const auto* ref : {&jv80EditorTruss(), &jv880EditorTruss()}) {
    const auto& truss = **ref;
    std::set<SynthPath> expected(mapPaths().begin(), mapPaths().end());
    // The 14 mapped paths plus the device id and the card settings, which are neither fetched nor
    // sent.
    expected.insert({deviceId});
    expected.insert({pcm});
    ASSERT_EQ(truss.sysexMap().size(), 16u) << truss.displayId();
    std::set<SynthPath> paths;
    for (const auto& [path, sysex] : truss.sysexMap()) paths.insert(path);
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(truss.sysexMap().at({pcm}), jv880CardTruss());

    std::set<SynthPath> fetched, sent;
    for (const auto& [path, fetch] : truss.fetchTransforms()) fetched.insert(path);
    for (const auto& [path, out] : truss.midiOuts()) sent.insert(path);
    const std::set<SynthPath> mapped(mapPaths().begin(), mapPaths().end());
    EXPECT_EQ(fetched, mapped);
    EXPECT_EQ(sent, mapped);
    ASSERT_EQ(truss.midiOuts().size(), 14u);
    // The sets above ignore order, so the order of the outputs is checked here.
    for (std::size_t k = 0; k < 14; ++k) EXPECT_EQ(truss.midiOuts()[k].first, mapPaths()[k]);

    // One output for bank names comes first, then nine that read the card settings, which is why
    // the loop below looks at k + 1.
    ASSERT_EQ(truss.extraParamOuts().size(), 10u);
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&truss.extraParamOuts()[0].second.kind);
    ASSERT_TRUE(names);
    EXPECT_EQ(truss.extraParamOuts()[0].first, SynthPath{perf});
    EXPECT_EQ(names->bank, (SynthPath{bank, patch, i(0)}));
    EXPECT_EQ(names->param, (SynthPath{patch, name}));
    const std::vector<SynthPath> cardTargets{{patch}, {rhythm}, {sp::part, i(0)}, {sp::part, i(1)}, {sp::part, i(2)},
                                             {sp::part, i(3)}, {sp::part, i(4)}, {sp::part, i(5)}, {sp::part, i(6)}};
    for (std::size_t k = 0; k < cardTargets.size(); ++k) {
      EXPECT_EQ(truss.extraParamOuts()[k + 1].first, cardTargets[k]);
      const auto* out = std::get_if<ParamOutTransform::PatchOut>(&truss.extraParamOuts()[k + 1].second.kind);
      ASSERT_TRUE(out);
      EXPECT_EQ(out->patch, SynthPath{pcm});
    }

    EXPECT_EQ(truss.midiChannels().size(), 10u);
    EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Perf>(truss.midiChannels().at({perf}).kind));
    // Part index 7 has no channel entry of its own; the rhythm set takes that part's channel.
    EXPECT_FALSE(truss.midiChannels().count({sp::part, i(7)}));
    ASSERT_EQ(truss.slotTransforms().size(), 3u);
    for (const SynthPath& path : {SynthPath{bank, patch, i(0)}, SynthPath{bank, perf, i(0)}, SynthPath{bank, rhythm, i(0)}}) {
      // Slots count from 0 and names from 1, so slot 9 is I10.
      EXPECT_EQ(truss.slotTransforms().at(path).slot(9), "I10");
    }
  }
  EXPECT_EQ(jv80EditorTruss()->displayId(), "JV-80");
  EXPECT_EQ(jv880EditorTruss()->displayId(), "JV-880");
}

TEST(JV80Editor, Requests) {
  struct Row {
    SynthPath path;
    Bytes jv80, jv880;
  };
  // Adds the header and F7 around the address, size and checksum. The checksum is written out in
  // each row, not computed, so an error in the code under test cannot repeat itself here.
  const auto req = [](std::initializer_list<std::uint8_t> body) {
    Bytes out{0xF0, 0x41, 0x10, 0x46, 0x11};
    out.insert(out.end(), body);
    out.push_back(0xF7);
    return out;
  };
  // The checksum brings the sum of address and size to a multiple of 128. For the JV-80
  // performance, 0x10 + 0x0F + 0x22 = 65, and 128 - 65 = 63 = 0x3F. A size one larger on the
  // JV-880 therefore makes the checksum one smaller.
  const Row rows[] = {
      {{global}, req({0, 0, 0, 0, 0, 0, 0x00, 0x21, 0x5F}), req({0, 0, 0, 0, 0, 0, 0x01, 0x10, 0x6F})},
      {{patch}, req({0, 0x08, 0x20, 0, 0, 0, 0x0B, 0x73, 0x5A}), req({0, 0x08, 0x20, 0, 0, 0, 0x0B, 0x74, 0x59})},
      {{sp::part, i(0)}, req({0, 0, 0x20, 0, 0, 0, 0x0B, 0x73, 0x62}), req({0, 0, 0x20, 0, 0, 0, 0x0B, 0x74, 0x61})},
      {{perf}, req({0, 0, 0x10, 0, 0, 0, 0x0F, 0x22, 0x3F}), req({0, 0, 0x10, 0, 0, 0, 0x0F, 0x23, 0x3E})},
      {{bank, perf, i(0)}, req({0x01, 0, 0x10, 0, 0, 0x0F, 0x0F, 0x22, 0x2F}), req({0x01, 0, 0x10, 0, 0, 0x0F, 0x0F, 0x23, 0x2E})},
      {{bank, patch, i(0)}, req({0x01, 0x40, 0x20, 0, 0, 0x3F, 0x0B, 0x73, 0x62}), req({0x01, 0x40, 0x20, 0, 0, 0x3F, 0x0B, 0x74, 0x61})},
      {{rhythm}, req({0, 0x07, 0x40, 0, 0, 0, 0x3C, 0x33, 0x4A}), req({0, 0x07, 0x40, 0, 0, 0, 0x3C, 0x34, 0x49})},
      {{bank, rhythm, i(0)}, req({0x01, 0x7F, 0x40, 0, 0, 0, 0x3C, 0x33, 0x51}), req({0x01, 0x7F, 0x40, 0, 0, 0, 0x3C, 0x34, 0x50})},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(request(*jv80EditorTruss(), row.path), row.jv80) << row.path.stringPath();
    EXPECT_EQ(request(*jv880EditorTruss(), row.path), row.jv880) << row.path.stringPath();
  }
  // Part n's patch at 00 0n 20 00.
  EXPECT_EQ(request(*jv80EditorTruss(), {sp::part, i(6)}), req({0, 0x06, 0x20, 0, 0, 0, 0x0B, 0x73, 0x5C}));
}

TEST(JV80Editor, EditsTakeTheDeviceIdOfTheSettings) {
  const auto& truss = *jv880EditorTruss();
  FakeEditor editor;
  // With no device id set, the message carries 0x10. 200 is 0xC8, sent as the nibbles 0C and 08.
  EXPECT_EQ(sendEdit(truss, jv880PerfWerk(), {perf}, {sp::part, i(7)}, {patch, number}, 200, editor),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x00, 0x1F, 0x17, 0x0C, 0x08, 0x36, 0xF7}}));
  // Notes follow one another in the third address byte: 0x40 + 60 = 0x7C. The pan of 128 needs two
  // nibbles, 08 and 00.
  EXPECT_EQ(sendEdit(truss, jv880RhythmSetWerk(), {rhythm}, {note, i(60)}, {pan}, 128, editor),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x07, 0x7C, 0x25, 0x08, 0x00, 0x50, 0xF7}}));
  // From here on the messages carry 17 as 0x11. The checksum leaves the device id out, so the same
  // edit as the first one still ends in 0x36.
  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 17}});
  EXPECT_EQ(sendEdit(*jv80EditorTruss(), jv80PerfWerk(), {perf}, {sp::part, i(7)}, {patch, number}, 200, editor),
            (std::vector<Bytes>{{0xF0, 0x41, 0x11, 0x46, 0x12, 0x00, 0x00, 0x1F, 0x17, 0x0C, 0x08, 0x36, 0xF7}}));
  // A part's patch goes to the part's own address.
  EXPECT_EQ(sendEdit(truss, jv880VoiceWerk(), {sp::part, i(2)}, {tone, i(1)}, {cutoff}, 100, editor),
            (std::vector<Bytes>{{0xF0, 0x41, 0x11, 0x46, 0x12, 0x00, 0x02, 0x29, 0x4A, 0x64, 0x27, 0xF7}}));
}

TEST(JV80Editor, Channels) {
  FakeEditor editor;
  // Part index 7 supplies the channel for the rhythm set. The values differ from each other and
  // from the fallback 11, so a channel read from the wrong place shows up.
  editor.setPatch({perf}, SynthPathInts{{at("part/7/channel"), 9}, {at("part/3/channel"), 4}, {at("part/0/channel"), 1}});
  editor.setPatch({global}, SynthPathInts{{at("patch/channel"), 5}});
  for (const auto* ref : {&jv80EditorTruss(), &jv880EditorTruss()}) {
    const auto& truss = **ref;
    EXPECT_EQ(truss.channel({rhythm}, editor, 11), 9);
    EXPECT_EQ(truss.channel({sp::part, i(3)}, editor, 11), 4);
    EXPECT_EQ(truss.channel({sp::part, i(0)}, editor, 11), 1);
    EXPECT_EQ(truss.channel({patch}, editor, 11), 5);
    // The performance has no single channel here, so the value passed in comes back.
    EXPECT_EQ(truss.channel({perf}, editor, 11), 11);
  }
}

TEST(JV80Editor, CardSettingsReachThePagesAsTheInstalledBoard) {
  const auto& cards = *jv880CardTruss();
  EXPECT_EQ(cards.displayId(), "JV-880 Card");
  ASSERT_EQ(cards.parms.size(), 2u);
  EXPECT_EQ(cards.parms.at({int_}).span.options(), SRJVBoard::boardNameOptions());
  EXPECT_EQ(cards.parms.at({pcm}).span.options(), SOPCMCard::cardNameOptions());

  const auto change = PatchChange::paramsChange(SynthPathInts{{{pcm}, 3}});
  // The change says 3 but the result is 0: the number comes from the settings' [int] value, and
  // without settings, or without that value in them, it is 0.
  EXPECT_EQ(cardNumber(nullptr, change), 0);
  EXPECT_EQ(cardNumber(std::make_shared<zv::testing::FakePatch>(SynthPathInts{{{pcm}, 3}}), change), 0);
  const auto installed = std::make_shared<zv::testing::FakePatch>(SynthPathInts{{{int_}, 5}, {{pcm}, 2}});
  EXPECT_EQ(cardNumber(installed, PatchChange::paramsChange(SynthPathInts{{{int_}, 5}})), 5);
  // Another PCM card leaves the board as it was.
  installed->setValue({pcm}, 7);
  EXPECT_EQ(cardNumber(installed, PatchChange::paramsChange(SynthPathInts{{{pcm}, 7}})), 5);

  // The initial settings name a board and a card that exist.
  const auto data = Velkor::Rsrc::find("jv880-cards", "syx");
  ASSERT_TRUE(data);
  const Bytes bytes(data->begin(), data->end());
  const JsonBody body = cards.bodyData(bytes);
  EXPECT_EQ(cards.core.initBodyData, body);
  // Writing the parsed body must give the same bytes, so the resource has to stay in exactly the
  // form the writer produces, spacing included.
  EXPECT_EQ(JSONPatchTruss::write(body), bytes);
  const auto board = cards.getValue(body, {int_});
  const auto card = cards.getValue(body, {pcm});
  // Both values must be present before they are dereferenced below.
  ASSERT_TRUE(board && card);
  EXPECT_TRUE(SRJVBoard::boardNameOptions().count(*board));
  EXPECT_TRUE(SOPCMCard::cardNameOptions().count(*card));
}

TEST(JV80Editor, SlotNames) {
  EXPECT_EQ(jv80SlotName(0), "I01");
  EXPECT_EQ(jv80SlotName(9), "I10");
  EXPECT_EQ(jv80SlotName(63), "I64");
  const auto& slots = jv80EditorTruss()->slotTransforms().at({bank, patch, i(0)});
  // The names are given by slot index, and the slot transform puts its label in front: index 1
  // becomes I02.
  const auto options = bankNameOptions({"Warm Pad", "Brass"}, {}, &slots);
  EXPECT_EQ(options.at(0), "I01: Warm Pad");
  EXPECT_EQ(options.at(1), "I02: Brass");
}

}  // namespace JV80EditorTests
