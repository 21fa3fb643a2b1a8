/*
 * Checks the JD990 editor as a whole: its address map, the messages it sends to fetch and to edit,
 * MIDI channels, extra parameters, slot names and the rhythm tone part. The helpers turn fetch
 * steps and commands into plain byte rows, which the tests compare with rows written out by hand
 * or built by `request()`. A `FakeEditor` stands for the editor's current values; what `setPatch`
 * puts there decides the device id and channels, so the order of those calls within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD990/JD990.h"
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990EditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

SynthPath at(const char* words) { return SynthPath::parsePath(words); }

const EditorTruss& editorTruss() { return *jd990EditorTruss(); }

/// The requests a fetch of `path` sends, in order; none when the path cannot be fetched.
std::optional<std::vector<Bytes>> requests(const SynthPath& path, FakeEditor editor) {
  // The editor is taken by value, so this assignment changes a copy, while values the caller set
  // beforehand come along.
  editor.trusses = editorTruss().sysexMap();
  const auto steps = editorTruss().fetchSteps(path, editor);
  if (!steps) return std::nullopt;
  std::vector<Bytes> out;
  for (const auto& step : *steps) {
    // Requests and plain sends both count as messages here; steps of other kinds are left out, so
    // the sizes the tests expect are message counts.
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) out.push_back(r->message.bytes());
    if (const auto* s = std::get_if<RxMidi::FetchCommand::SendMsg>(&step.kind)) out.push_back(s->message.bytes());
  }
  return out;
}

// Builds the expected request row: five header bytes, the address, the size, a checksum and the
// end byte. `device` lands at index 2, where the tests look for it.
Bytes request(std::uint8_t device, const Bytes& address, const Bytes& size) {
  Bytes out{0xF0, 0x41, device, 0x57, 0x11};
  int sum = 0;
  for (const auto* part : {&address, &size}) {
    for (auto b : *part) {
      out.push_back(b);
      sum += b;
    }
  }
  // The checksum brings address plus size up to a multiple of 128. For size 0x26 at address 0 the
  // sum is 38, so it is 128 - 38 = 90 = 0x5A. The outer remainder turns 128 into 0 when the sum is
  // already a multiple, keeping the byte below 0x80.
  out.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
  out.push_back(0xF7);
  return out;
}

const MidiTransform& midiOut(const SynthPath& path) {
  for (const auto& [p, transform] : editorTruss().midiOuts()) {
    if (p == path) return transform;
  }
  // Throwing ends the test with the path in the message, so callers need no check for a missing
  // output.
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

// Flattens a command to its message bytes and drops the pauses. No command and a command of
// another kind both give an empty list, so a caller that indexes the result has to check its size
// first.
std::vector<Bytes> rows(const std::optional<RxMidi::Command>& command) {
  std::vector<Bytes> out;
  if (!command) return out;
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    out.push_back(one->message.bytes());
  }
  return out;
}

/// The rows a one-parameter edit of the multi-block record at `path` sends.
std::vector<Bytes> sendEdit(const SynthPath& path, const MultiWerkRef& werk, const SynthPath& param, int value, const FakeEditor& editor) {
  MultiBody body = werk->truss()->core.initBodyData;
  // The value goes in twice, into a copy of the initial body here and into the change below, so
  // that the body and the change handed to the transform agree.
  werk->truss()->setValue(body, param, value);
  SynthPathInts change;
  change.set(param, value);
  return rows(midiCommand(midiOut(path), PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk->truss(), editor));
}

// 11 is what comes back for `{perf}`, and no channel rule tested here yields it, so it cannot be
// mistaken for a computed channel.
int channelOf(const SynthPath& path, const FakeEditor& editor) { return editorTruss().channel(path, editor, 11); }

OptionMap extraOptions(const SynthPathMap<Parm>& out, const SynthPath& path) {
  // Throws unless there is exactly one parameter, at the given path. An empty option list from
  // this function therefore means that the parameter is there but has no options, not that it is
  // missing.
  if (out.size() != 1 || !out.count(path)) throw std::runtime_error("one parameter at " + path.stringPath());
  const Parm& p = out.at(path);
  if (p.label || p.b || p.p) throw std::runtime_error("a bare parameter at " + path.stringPath());
  return p.span.options();
}

// The order counts, since the map is compared entry by entry. Eleven fixed entries and seven parts
// make 18.
const std::vector<std::pair<SynthPath, std::int64_t>>& expectedMap() {
  static const std::vector<std::pair<SynthPath, std::int64_t>> map = [] {
    std::vector<std::pair<SynthPath, std::int64_t>> out{
        {{global}, 0x00000000},        {{patch}, 0x03000000},         {{rhythm}, 0x04000000},         {{rhythm, partial}, 0x3A},
        {{perf}, 0x01000000},          {{bank, perf, i(0)}, 0x05000000}, {{bank, perf, i(1)}, 0x09000000}, {{bank, patch, i(0)}, 0x06000000},
        {{bank, patch, i(1)}, 0x0A000000}, {{bank, rhythm, i(0)}, 0x07000000}, {{bank, rhythm, i(1)}, 0x0B000000},
    };
    // Parts lie 0x10000 apart, so part 6 is at 0x02000000 + 0x60000 = 0x02060000.
    for (int n = 0; n < 7; ++n) out.push_back({{part, i(n)}, 0x02000000 + 0x10000 * n});
    return out;
  }();
  return map;
}

}  // namespace

TEST(JD990Editor, MapAndTrusses) {
  const auto& werk = jd990EditorWerk();
  EXPECT_EQ(werk.displayId(), "JD-990");
  EXPECT_EQ(editorTruss().displayId(), "JD-990");
  // Both lists are indexed up to 17 below, so a wrong size has to stop the test.
  ASSERT_EQ(werk.map().size(), 18u);
  for (std::size_t k = 0; k < 18; ++k) {
    EXPECT_EQ(werk.map()[k].path, expectedMap()[k].first) << k;
    EXPECT_EQ(werk.map()[k].address, VelkorAddress(expectedMap()[k].second)) << werk.map()[k].path.stringPath();
  }
  EXPECT_EQ(werk.dict().at({part, i(6)}).address, VelkorAddress(0x02060000));
  // Parts and the patch share one werk object, not merely equal ones.
  EXPECT_EQ(werk.dict().at({part, i(6)}).werk, werk.dict().at({patch}).werk);

  // The device id is a path of the editor without an entry in the address map, which makes 18 + 1
  // = 19 paths.
  std::set<SynthPath> paths{{deviceId}};
  for (const auto& [path, address] : expectedMap()) paths.insert(path);
  ASSERT_EQ(editorTruss().paths().size(), 19u);
  // Compared as sets, so order is free here; the size check before it catches a repeated path,
  // which a set would hide.
  EXPECT_EQ(std::set<SynthPath>(editorTruss().paths().begin(), editorTruss().paths().end()), paths);
  EXPECT_EQ(editorTruss().sysexMap().at({deviceId}), jd990SettingsTruss());
  EXPECT_EQ(editorTruss().sysexMap().at({part, i(3)}), jd990VoiceWerk()->truss());
  EXPECT_EQ(editorTruss().sysexMap().at({rhythm, partial}), jd990RhythmToneWerk()->truss());
  EXPECT_EQ(editorTruss().sysexMap().at({bank, perf, i(1)}), jd990PerfBankWerk()->truss());
}

TEST(JD990Editor, Fetches) {
  FakeEditor editor;
  // Written out byte by byte instead of through `request()`, so the checksum is also pinned
  // without the helper.
  EXPECT_EQ(requests({global}, editor),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x57, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x26, 0x5A, 0xF7}}));
  EXPECT_EQ(requests({patch}, editor), (std::vector<Bytes>{request(0x10, {0x03, 0, 0, 0}, {0, 0, 0x03, 0x66})}));
  EXPECT_EQ(requests({part, i(6)}, editor), (std::vector<Bytes>{request(0x10, {0x02, 0x06, 0, 0}, {0, 0, 0x03, 0x66})}));

  const auto cardVoices = requests({bank, patch, i(1)}, editor);
  ASSERT_TRUE(cardVoices);
  // A bank is fetched slot by slot, five blocks to a voice: 64 * 5 = 320 requests. A single patch
  // goes out as one request of size 03 66 instead.
  ASSERT_EQ(cardVoices->size(), 64u * 5);
  // Offsets and sizes use 7-bit bytes, so carries happen at 128. The first block is 0x76 = 118
  // long and the others 0x5C = 92: 118 + 92 = 210 = 1 * 128 + 82, written 01 52. In total 118 + 4
  // * 92 = 486, which is 03 66, the size of a whole patch above.
  const std::pair<Bytes, Bytes> voiceBlocks[] = {{{0, 0}, {0, 0x76}}, {{0, 0x76}, {0, 0x5C}}, {{0x01, 0x52}, {0, 0x5C}},
                                                 {{0x02, 0x2E}, {0, 0x5C}}, {{0x03, 0x0A}, {0, 0x5C}}};
  for (int slot : {0, 9, 63}) {
    for (int k = 0; k < 5; ++k) {
      const auto& [offset, size] = voiceBlocks[k];
      // Requests are ordered by slot and then by block, so block 1 of slot 9 is at index 46 with
      // address 0A 09 00 76.
      EXPECT_EQ((*cardVoices)[5 * slot + k],
                request(0x10, {0x0A, static_cast<std::uint8_t>(slot), offset[0], offset[1]}, {0, 0, size[0], size[1]}))
          << slot << " " << k;
    }
  }
  const auto rhythmBank = requests({bank, rhythm, i(0)}, editor);
  ASSERT_TRUE(rhythmBank);
  // One common block and 61 tones. The last tone starts at 58 + 60 * 106 = 6418 = 50 * 128 + 18,
  // hence the address bytes 32 12 below.
  ASSERT_EQ(rhythmBank->size(), 62u);
  EXPECT_EQ(rhythmBank->front(), request(0x10, {0x07, 0, 0, 0}, {0, 0, 0, 0x3A}));
  EXPECT_EQ(rhythmBank->back(), request(0x10, {0x07, 0, 0x32, 0x12}, {0, 0, 0, 0x6A}));
  const auto perfBank = requests({bank, perf, i(0)}, editor);
  ASSERT_TRUE(perfBank);
  EXPECT_EQ(perfBank->size(), 16u * 9);

  EXPECT_FALSE(requests({deviceId}, editor));
  // A lone rhythm tone has no place of its own in the instrument.
  EXPECT_FALSE(requests({rhythm, partial}, editor));

  // The setting goes into the message unchanged, 20 = 0x14. Until it is set, the requests above
  // carry 0x10.
  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 20}});
  EXPECT_EQ((*requests({global}, editor))[0], request(0x14, {0, 0, 0, 0}, {0, 0, 0, 0x26}));
  const auto cardPerfs = requests({bank, perf, i(1)}, editor);
  ASSERT_TRUE(cardPerfs);
  for (const auto& one : *cardPerfs) EXPECT_EQ(one[2], 0x14);
}

TEST(JD990Editor, SendsGoToTheirAddressesWithTheSettingsDeviceId) {
  FakeEditor editor;
  // The value 100 is 0x64 and the checksum covers address and value: 3 + 16 + 100 = 119, and 128 -
  // 119 = 9. Sends have 0x12 where requests have 0x11.
  EXPECT_EQ(sendEdit({patch}, jd990VoiceWerk(), at("common/level"), 100, editor),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x57, 0x12, 0x03, 0x00, 0x00, 0x10, 0x64, 0x09, 0xF7}}));
  EXPECT_EQ(sendEdit({perf}, jd990PerfWerk(), at("part/7/level"), 100, editor),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x57, 0x12, 0x01, 0x00, 0x01, 0x08, 0x64, 0x12, 0xF7}}));
  const auto partEdit = sendEdit({part, i(3)}, jd990VoiceWerk(), at("tone/2/cutoff"), 50, editor);
  ASSERT_EQ(partEdit.size(), 1u);
  // Bytes 5 to 8 are the address. 02 03 is part 3; tone 2 starts at 02 2E in the voice, and the
  // cutoff lies 0x19 further on, at 02 47.
  EXPECT_EQ(Bytes(partEdit[0].begin() + 5, partEdit[0].begin() + 9), (Bytes{0x02, 0x03, 0x02, 0x47}));

  const auto& system = *jd990SystemWerk()->truss();
  Bytes globalBody = system.core.initBodyData;
  // The system record has a single body, so `sendEdit()`, which takes multi-block records, cannot
  // be used; the steps are the same.
  system.setValue(globalBody, {tune}, 60);
  const auto tuneEdit =
      rows(midiCommand(midiOut({global}), PatchChange::paramsChange(SynthPathInts{{{tune}, 60}}), SysexBodyData::single(globalBody), system, editor));
  EXPECT_EQ(tuneEdit, (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x57, 0x12, 0x00, 0x00, 0x00, 0x01, 0x3C, 0x43, 0xF7}}));

  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 20}});
  SysexBodyData::Bank voices(64, SysexBodyData::multi(jd990VoiceWerk()->truss()->core.initBodyData));
  const auto slotEdit = rows(midiCommand(midiOut({bank, patch, i(0)}), BankChange::patchChange({{9, nullptr}}), SysexBodyData::bank(voices), editor));
  ASSERT_FALSE(slotEdit.empty());
  // The second address byte is the slot, 9, and the device byte follows the setting made just
  // before.
  EXPECT_EQ(Bytes(slotEdit[0].begin(), slotEdit[0].begin() + 9), (Bytes{0xF0, 0x41, 0x14, 0x57, 0x12, 0x06, 0x09, 0x00, 0x00}));
  for (const auto& row : slotEdit) EXPECT_EQ(row[2], 0x14);

  for (const auto& [path, transform] : editorTruss().midiOuts()) {
    EXPECT_NE(path, SynthPath{deviceId});
    EXPECT_NE(path, (SynthPath{rhythm, partial}));
  }
  // Of the 19 paths, the device id and the lone rhythm tone have no output, which leaves 17.
  EXPECT_EQ(editorTruss().midiOuts().size(), 17u);
}

TEST(JD990Editor, Channels) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{at("patch/channel"), 5}});
  // These performance values stay in place for the rest of the test; the rhythm checks further
  // down rely on channel 9 of `part/7`.
  editor.setPatch({perf}, SynthPathInts{{at("part/3/channel"), 4}, {at("part/7/channel"), 9}});
  EXPECT_EQ(channelOf({patch}, editor), 5);
  EXPECT_EQ(channelOf({part, i(3)}, editor), 4);
  EXPECT_EQ(channelOf({perf}, editor), 11);
  // A patch channel of 16 or 17 is no channel number and gives 0; the table below has both cases.
  editor.setPatch({global}, SynthPathInts{{at("patch/channel"), 17}});
  EXPECT_EQ(channelOf({patch}, editor), 0);

  // Another Velkor editor fills its own table the same way.
  const auto [partPath, partRule] = Velkor::velkorPartChannelEntry(12);
  EXPECT_EQ(partPath, (SynthPath{part, i(12)}));
  const auto* rule = std::get_if<MidiChannelTransform::Patch>(&partRule.kind);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->patch, SynthPath{perf});
  EXPECT_EQ(rule->param, at("part/12/channel"));

  // mode, part 8, rhythm channel, patch channel → channel
  using Row = std::tuple<std::optional<int>, std::optional<int>, std::optional<int>, std::optional<int>, int>;
  // Mode 1 takes the channel of part 8 whatever the rhythm setting is. In the other modes shown, a
  // rhythm setting below 16 is the channel itself, 16 follows the patch channel, 17 follows part 8
  // and 18 gives 0. A missing value that the rule needs gives 0 as well.
  const Row rule990[] = {
      {1, 9, 3, 5, 9},  {1, 9, 18, 5, 9},  {1, std::nullopt, 3, 5, 0}, {0, 9, 16, 5, 5},  {0, 9, 17, 5, 9}, {0, 9, 18, 5, 0},
      {0, 9, 5, 2, 5},  {2, 9, 7, 5, 7},   {0, 9, 16, 16, 0},          {0, 9, 16, 17, 0}, {0, 9, std::nullopt, 5, 0},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const auto& [mode, part8, rhythmCh, patchCh, channel] : rule990) {
    // A missing value prints as -1, which no row uses as a real one.
    EXPECT_EQ(jd990RhythmChannel(mode, part8, rhythmCh, patchCh), channel)
        << mode.value_or(-1) << " " << part8.value_or(-1) << " " << rhythmCh.value_or(-1) << " " << patchCh.value_or(-1);
  }

  // The same rule through the editor's own values.
  editor.setPatch({global}, SynthPathInts{{at("mode"), 1}, {at("rhythm/channel"), 2}, {at("patch/channel"), 5}});
  // What the rule calls part 8 is `part/7` in the performance, counted from 0.
  EXPECT_EQ(channelOf({rhythm}, editor), 9);
  editor.setPatch({global}, SynthPathInts{{at("mode"), 0}, {at("rhythm/channel"), 16}, {at("patch/channel"), 5}});
  EXPECT_EQ(channelOf({rhythm}, editor), 5);
  editor.setPatch({global}, SynthPathInts{{at("mode"), 0}, {at("rhythm/channel"), 17}, {at("patch/channel"), 5}});
  EXPECT_EQ(channelOf({rhythm}, editor), 9);
  editor.setPatch({global}, SynthPathInts{{at("mode"), 0}, {at("rhythm/channel"), 16}, {at("patch/channel"), 16}});
  EXPECT_EQ(channelOf({rhythm}, editor), 0);
  // An editor without values matches the last row of the table, where everything is missing.
  EXPECT_EQ(channelOf({rhythm}, FakeEditor{}), 0);
}

TEST(JD990Editor, ExtraParameters) {
  const auto& outs = editorTruss().extraParamOuts();
  ASSERT_EQ(outs.size(), 22u);
  // The order is part of what is tested, as the entries are indexed below: card and board waves
  // for patch and rhythm, four bank name lists for the performance, then card and board waves for
  // each of the seven parts, 8 + 14 = 22.
  std::vector<SynthPath> targets{{patch}, {patch}, {rhythm}, {rhythm}, {perf}, {perf}, {perf}, {perf}};
  for (int n = 0; n < 7; ++n) targets.insert(targets.end(), {{part, i(n)}, {part, i(n)}});
  for (std::size_t k = 0; k < 22; ++k) EXPECT_EQ(outs[k].first, targets[k]) << k;

  // The change leaves out `extra`, yet the board waves for 2 are expected; with no installed patch
  // the lists are empty although the change has `pcm` 3. Both show that the options follow the
  // installed patch and not the change.
  const auto change = PatchChange::paramsChange(SynthPathInts{{{pcm}, 3}});
  const auto installed = std::make_shared<FakePatch>(SynthPathInts{{{pcm}, 3}, {{extra}, 2}});
  // The card entries of the patch, the rhythm set, the first part and the last part; the board
  // entry comes right after each.
  for (std::size_t k : {0u, 2u, 8u, 20u}) {
    SCOPED_TRACE(k);
    const auto* card = std::get_if<ParamOutTransform::PatchOut>(&outs[k].second.kind);
    const auto* board = std::get_if<ParamOutTransform::PatchOut>(&outs[k + 1].second.kind);
    ASSERT_TRUE(card && board);
    EXPECT_EQ(card->patch, SynthPath{deviceId});
    EXPECT_EQ(board->patch, SynthPath{deviceId});
    const auto waves = extraOptions(card->fn(change, installed), {pcm});
    EXPECT_EQ(waves.size(), 33u);
    // Option values count from 0 while the number in a card wave's text counts from 1.
    EXPECT_EQ(waves.at(0), "1: Mondo Kick");
    EXPECT_EQ(waves, SOJD80Card::cards().at(3)->waveOptions);
    const auto boardWaves = extraOptions(board->fn(change, installed), {extra});
    const auto& expected = SRJVBoard::boards().at(2).waves();
    ASSERT_EQ(boardWaves.size(), expected.size());
    EXPECT_EQ(boardWaves.begin()->first, 0);
    EXPECT_EQ(boardWaves.at(0), expected.front());
    EXPECT_TRUE(extraOptions(card->fn(change, nullptr), {pcm}).empty());
    EXPECT_TRUE(extraOptions(board->fn(change, nullptr), {extra}).empty());
  }
  // Numbers without a card or board behind them still give the parameter, with an empty list.
  const auto unknown = std::make_shared<FakePatch>(SynthPathInts{{{pcm}, 9}, {{extra}, 50}});
  EXPECT_TRUE(extraOptions(jd990BoardWaveParms(change, unknown), {extra}).empty());
  EXPECT_TRUE(extraOptions(jd990PcmCardParms(change, unknown), {pcm}).empty());

  const std::tuple<SynthPath, SynthPath, std::string> names[] = {
      {{bank, patch, i(0)}, {patch, name, i(0)}, "I22: Pad"},
      {{bank, patch, i(1)}, {patch, name, i(1)}, "C22: Pad"},
      {{bank, rhythm, i(0)}, {rhythm, name, i(0)}, "I: Pad"},
      {{bank, rhythm, i(1)}, {rhythm, name, i(1)}, "C: Pad"},
  };
  for (std::size_t k = 0; k < 4; ++k) {
    const auto* out = std::get_if<ParamOutTransform::BankNames>(&outs[4 + k].second.kind);
    ASSERT_TRUE(out);
    const auto& [bankPath, param, text] = names[k];
    EXPECT_EQ(out->bank, bankPath);
    EXPECT_EQ(out->param, param);
    ASSERT_TRUE(out->nameBlock);
    // Slot 9 is written with two digits from 1 to 8: 9 / 8 + 1 = 2 and 9 % 8 + 1 = 2, so "22".
    // Rhythm bank names carry no slot number.
    EXPECT_EQ(out->nameBlock(9, "Pad"), text);
  }
  // This is the entry the loop reached at k = 3, which has already been checked to hold bank
  // names.
  const auto* cardRhythm = std::get_if<ParamOutTransform::BankNames>(&outs[7].second.kind);
  EXPECT_EQ(bankNameOptions({"X"}, cardRhythm->nameBlock, nullptr).at(0), "C: X");
  EXPECT_EQ(jd990BankSlotName("I", true, 63, "Last"), "I88: Last");
}

TEST(JD990Editor, SlotNamesAndPatchPart) {
  for (const SynthPath& path : {SynthPath{bank, patch, i(0)}, SynthPath{bank, patch, i(1)}}) {
    const auto& slots = editorTruss().slotTransforms().at(path);
    EXPECT_EQ(slots.slot(0), "11");
    EXPECT_EQ(slots.slot(9), "22");
    EXPECT_EQ(slots.slot(63), "88");
  }
  // Just the two patch banks have slot names of their own.
  EXPECT_EQ(editorTruss().slotTransforms().size(), 2u);

  ASSERT_EQ(editorTruss().patchParts().size(), 1u);
  const auto& [path, partTransform] = editorTruss().patchParts()[0];
  EXPECT_EQ(path, (SynthPath{rhythm, partial}));
  EXPECT_EQ(partTransform.truss, jd990RhythmWerk()->truss());
  EXPECT_EQ(partTransform.path, SynthPath{tone});
  // The same 61 tones that the rhythm bank fetch asks for one by one after the common block.
  EXPECT_EQ(partTransform.count, 61);
  EXPECT_FALSE(partTransform.slot);
}

}  // namespace JD990EditorTests
