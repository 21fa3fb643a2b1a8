/*
 * Checks how the JD-800 editor ties its trusses to addresses, MIDI output, channels, slot names
 * and card waves. The helpers look up the output registered for a path, run a patch change through
 * it with a fake editor, and return the bytes and pauses that would be sent. Settings placed in
 * the fake editor steer the result, such as the device number in a message or the channel of a
 * part. Expected messages are compared byte for byte, checksum included.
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
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800EditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

SynthPath partPath(int n) { return {sp::part, i(n)}; }

// Searches the outputs in order and throws when the path has none, so a wrong path in a test fails
// with its name. The result is a reference into the editor's list and is valid as long as that
// list lives.
const MidiTransform& midiOut(const SynthPath& path) {
  for (const auto& [p, transform] : editorTruss()->midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

/// The messages and waits one patch change at `path` sends.
std::vector<std::pair<Bytes, double>> sent(const SynthPath& path, const PatchChange& change, const SysexBodyData& body,
                                           const PatchTruss& truss, const FakeEditor& editor) {
  // No command gives an empty list. A group of messages keeps the pause of each one, a single
  // message gets a pause of 0, and a command of another kind also ends as an empty list.
  const auto command = midiCommand(midiOut(path), change, body, truss, editor);
  std::vector<std::pair<Bytes, double>> out;
  if (!command) return out;
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    for (const auto& [message, pause] : multi->messages) out.emplace_back(message.bytes(), pause);
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    out.emplace_back(one->message.bytes(), 0);
  }
  return out;
}

/// One parameter edit of the multi patch at `path`.
std::vector<Bytes> sendEdit(const SynthPath& path, const MultiWerkRef& werk, const SynthPath& param, int value, const FakeEditor& editor) {
  // The edit is made twice, in a copy of the initial body and in the change, because the output
  // receives both and they have to agree.
  MultiBody body = werk->truss()->core.initBodyData;
  werk->truss()->setValue(body, param, value);
  SynthPathInts change;
  change.set(param, value);
  std::vector<Bytes> rows;
  for (auto& [bytes, pause] : sent(path, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk->truss(), editor)) {
    rows.push_back(bytes);
  }
  return rows;
}

Bytes head(const Bytes& message, std::size_t count) { return Bytes(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(count)); }

OptionMap pcmOptions(const std::shared_ptr<AnySysexPatch>& settings) {
  // An empty change is enough, since the options come from the settings passed beside it. These
  // may be null, which the card test uses.
  const auto out = pcmParamOut(PatchChange::noop(), settings);
  if (out.size() != 1 || !out.count({pcm})) throw std::runtime_error("the card output holds one [pcm]");
  return out.at({pcm}).span.options();
}

}  // namespace

TEST(JD800Editor, TwelveTrussesAtTheirAddresses) {
  const auto& truss = *editorTruss();
  EXPECT_EQ(truss.displayId(), "JD-800");
  const std::vector<SynthPath> expected{{deviceId}, {global},     {patch},      {rhythm},     {perf},       {bank, patch},
                                        {bank, rhythm}, partPath(0), partPath(1), partPath(2), partPath(3), partPath(4)};
  // The editor keeps its trusses by path; the map below keeps the instrument's order.
  EXPECT_EQ(std::set<SynthPath>(truss.paths().begin(), truss.paths().end()), std::set<SynthPath>(expected.begin(), expected.end()));
  EXPECT_EQ(truss.paths().size(), 12u);
  EXPECT_EQ(truss.sysexMap().at({deviceId}), settingsTruss());

  const std::int64_t addresses[] = {0x20000, 0, 0x10000, 0x30000, 0x50000, 0x40000, 0x1000, 0x1252, 0x1524, 0x1776, 0x1A48};
  const auto& map = editorWerk().map();
  // One fewer than the editor's twelve trusses: the device settings have no address in the
  // instrument. For that reason the loop compares entry k with expected[k + 1].
  ASSERT_EQ(map.size(), 11u);
  for (std::size_t k = 0; k < map.size(); ++k) {
    EXPECT_EQ(map[k].path, expected[k + 1]);
    // Parts lie 338 bytes apart, which is 02-52 in seven-bit form. From 0x1252 the next is 0x1524
    // and not 0x14A4, because the last byte carries at 128.
    EXPECT_EQ(map[k].address, VelkorAddress(addresses[k])) << map[k].path.stringPath();
  }
  EXPECT_EQ(truss.fetchTransforms().size(), 11u);

  ASSERT_EQ(truss.midiOuts().size(), 11u);
  for (const auto& [path, transform] : truss.midiOuts()) {
    const bool isBank = path.size() > 0 && path[0] == SynthPathItem(bank);
    EXPECT_EQ(transform.throttle(), isBank ? 0 : 10) << path.stringPath();
  }
}

TEST(JD800Editor, DeviceIdFromTheSettings) {
  FakeEditor editor;
  // The lambda holds the editor by reference, so the same edit run again sees the settings that
  // were stored in between.
  const auto edit = [&] { return sendEdit({perf}, partsWerk(), {sp::part, i(2), fx, mode}, 3, editor); };
  auto rows = edit();
  // FX Mode of part 3 is byte 16 of the Parts: 03 00 10.
  ASSERT_EQ(rows.size(), 1u);
  // With no settings stored, the device byte is 0x10. The checksum brings address and data to a
  // multiple of 128: 0x03 + 0x10 + 0x03 = 0x16, and 0x80 - 0x16 = 0x6A.
  EXPECT_EQ(rows[0], (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x03, 0x00, 0x10, 0x03, 0x6A, 0xF7}));
  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 17}});
  rows = edit();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][2], 0x11);
}

TEST(JD800Editor, SystemEditsOneByte) {
  FakeEditor editor;
  const auto& werk = systemWerk();
  Bytes body = werk->truss()->core.initBodyData;
  werk->truss()->setValue(body, {reverb, level}, 100);
  const auto rows = sent({global}, PatchChange::paramsChange(SynthPathInts{{{reverb, level}, 100}}), SysexBodyData::single(body),
                         *werk->truss(), editor);
  ASSERT_EQ(rows.size(), 1u);
  // One changed value sends one data byte, not the whole block: 0x64 is the level 100 at 02-00-18.
  // The sum 0x02 + 0x18 + 0x64 = 0x7E leaves 0x02 as checksum.
  EXPECT_EQ(rows[0].first, (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x02, 0x00, 0x18, 0x64, 0x02, 0xF7}));
}

TEST(JD800Editor, AWholePartVoiceGoesInTwoSlicesAtItsPart) {
  FakeEditor editor;
  const auto& werk = voicePartWerk();
  const auto rows = sent(partPath(2), PatchChange::push(), SysexBodyData::multi(werk->truss()->core.initBodyData), *werk->truss(), editor);
  // The 338 bytes of a part are cut at 256, leaving 82; with 10 bytes around each slice the
  // messages are 266 and 92 long. The second address is 0x0200 further on, from 00-15-24 to
  // 00-17-24.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first.size(), 266u);
  EXPECT_EQ(head(rows[0].first, 8), (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x00, 0x15, 0x24}));
  EXPECT_EQ(rows[1].first.size(), 92u);
  EXPECT_EQ(head(rows[1].first, 8), (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x00, 0x17, 0x24}));
  // 30 ms after each.
  EXPECT_DOUBLE_EQ(rows[0].second, 0.03);
  EXPECT_DOUBLE_EQ(rows[1].second, 0.03);
}

TEST(JD800Editor, Channels) {
  const auto& truss = *editorTruss();
  FakeEditor editor;
  editor.setPatch({deviceId}, SynthPathInts{{{channel}, 6}});
  SynthPathInts parts{{{sp::part, i(5), channel}, 9}, {{sp::part, i(1), channel}, 16}};
  for (const int n : {0, 2, 3, 4}) parts.set({sp::part, i(n), channel}, n);
  editor.setPatch({perf}, parts);
  // Four sources are told apart by different numbers: the patch takes 6 from the settings, the
  // performance falls back to the 11 passed in, the rhythm takes 9 from part entry 5, and the
  // parts take their own.
  EXPECT_EQ(truss.channel({patch}, editor, 11), 6);
  EXPECT_EQ(truss.channel({perf}, editor, 11), 11);
  EXPECT_EQ(truss.channel({rhythm}, editor, 11), 9);
  // "Off" is addressed on the last channel.
  EXPECT_EQ(truss.channel(partPath(1), editor, 11), 15);
  for (const int n : {0, 2, 3, 4}) EXPECT_EQ(truss.channel(partPath(n), editor, 11), n);
  EXPECT_EQ(channelClamp(16), 15);
  EXPECT_EQ(channelClamp(15), 15);
}

TEST(JD800Editor, UserSlotNames) {
  const auto& slots = editorTruss()->slotTransforms();
  ASSERT_EQ(slots.size(), 1u);
  const std::pair<int, const char*> names[] = {{0, "11"}, {7, "18"}, {8, "21"}, {63, "88"}};
  // The name is two digits from 1 to 8, bank and place: slot 8 is 8 / 8 + 1 = 2 and 8 % 8 + 1 = 1,
  // so "21".
  for (const auto& [slot, name] : names) EXPECT_EQ(slots.at({bank, patch}).slot(slot), name);
}

TEST(JD800Editor, CardWavesForTheVoicePages) {
  EXPECT_TRUE(pcmOptions(nullptr).empty());
  EXPECT_TRUE(pcmOptions(std::make_shared<FakePatch>(SynthPathInts{{{deviceId}, 16}})).empty());
  // Null settings, settings without a card value and card 0 give the same empty list, so the pages
  // need no special case for them.
  EXPECT_TRUE(pcmOptions(std::make_shared<FakePatch>(SynthPathInts{{{pcm}, 0}})).empty());
  const auto drums = pcmOptions(std::make_shared<FakePatch>(SynthPathInts{{{pcm}, 1}}));
  EXPECT_EQ(drums.size(), 54u);
  // The option's key counts from 0 while its label counts from 1.
  EXPECT_EQ(drums.at(0), "1: Fat Kick");

  const auto& outs = editorTruss()->extraParamOuts();
  const std::vector<SynthPath> targets{{patch}, {rhythm}, partPath(0), partPath(1), partPath(2), partPath(3), partPath(4)};
  ASSERT_EQ(outs.size(), targets.size());
  for (std::size_t k = 0; k < targets.size(); ++k) {
    EXPECT_EQ(outs[k].first, targets[k]);
    const auto* out = std::get_if<ParamOutTransform::PatchOut>(&outs[k].second.kind);
    ASSERT_TRUE(out);
    // The card is chosen in the device settings, so the outputs of the voice and rhythm pages must
    // name that path as their source and not the page's own patch.
    EXPECT_EQ(out->patch, SynthPath{deviceId});
  }
}

}  // namespace JD800EditorTests
