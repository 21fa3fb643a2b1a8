/*
 * Checks seven editor descriptions against one expected address map, from the objects they hold
 * down to the exact MIDI bytes they produce. Two helpers drive a truss: request() gets the fetch
 * message for a path, and sendEdit() runs one parameter change through the path's output transform
 * and collects the resulting messages. Tests that loop over models() take the expected werks,
 * sizes and device-ID behaviour from the model's row. mapPaths() is the shared yardstick, and some
 * tests rely on its order, not just its content. The expected messages are written out in full,
 * checksum included, so a change in address, size or framing shows up as a byte difference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Editor.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080EditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using zv::testing::FakeEditor;

namespace {

SynthPath at(const char* words) { return SynthPath::parsePath(words); }

/// The 22 paths of the address map, in map order.
const std::vector<SynthPath>& mapPaths() {
  // Built once and shared. Seven single paths come first and the fifteen parts follow, so part 8
  // stands at index 15 and part 10 right after it at 16. The order matters: the tests compare
  // midiOuts() and extraParamOuts() with this list index by index.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out{{global}, {perf}, {patch}, {rhythm}, {bank, patch, i(0)}, {bank, perf, i(0)}, {bank, rhythm, i(0)}};
    for (int n = 0; n < 16; ++n) {
      // Number 9 is skipped because address 02 09 belongs to the rhythm set, so the parts run from
      // 0 to 8 and from 10 to 15.
      if (n != 9) out.push_back({sp::part, i(n)});
    }
    return out;
  }();
  return paths;
}

/// The sum of a multi werk's blocks: the bytes one object of it holds.
int dataBytes(const MultiWerkRef& werk) {
  // Address gaps between the blocks are not counted. A voice of 589 data bytes is therefore
  // requested with the size 00 00 17 01, which is 23 * 128 + 1 = 2945 addresses in seven-bit
  // bytes.
  int sum = 0;
  for (const auto& entry : werk->map()) sum += entry.werk.size().intValue();
  return sum;
}

// One row of expectations for a model. The pointers lead to shared references, so a test
// dereferences twice to reach the object, as in **m.truss. The sizes are data bytes without
// message framing; those of the performance and the voice are sums over blocks, to be compared
// with dataBytes(). The flag says whether messages carry the device ID from the settings or a
// fixed 0x10.
struct Model {
  const char* name;
  const EditorTrussRef* truss;
  const SingleWerkRef* global;
  const MultiWerkRef* perf;
  const MultiWerkRef* voice;
  const MultiBankWerkRef* voiceBank;
  const MultiBankWerkRef* perfBank;
  int globalSize, perfSize, voiceSize;
  bool followsDeviceId;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Model> models() {
  // The rows keep the addresses of what the accessors return, so those accessors must return
  // references to objects that live as long as this table. Several rows share werks: the first two
  // differ in nothing but name and editor truss, and so do the XP-30 and JV-1010 rows.
  static const Model table[] = {
      {"XP-80", &xp80EditorTruss(), &xp80GlobalWerk(), &xpPerfWerk(), &xp80VoiceWerk(), &xp80VoiceBankWerk(), &xpPerfBankWerk(), 96, 466, 589, true},
      {"XP-60", &xp60EditorTruss(), &xp80GlobalWerk(), &xpPerfWerk(), &xp80VoiceWerk(), &xp80VoiceBankWerk(), &xpPerfBankWerk(), 96, 466, 589, true},
      {"XP-50", &xp50EditorTruss(), &xp50GlobalWerk(), &xpPerfWerk(), &xp80VoiceWerk(), &xp80VoiceBankWerk(), &xpPerfBankWerk(), 82, 466, 589, true},
      {"XP-30", &xp30EditorTruss(), &jv1010GlobalWerk(), &xpPerfWerk(), &jv2080VoiceWerk(), &jv2080VoiceBankWerk(), &xpPerfBankWerk(), 102, 466, 590,
       false},
      {"JV-1010", &jv1010EditorTruss(), &jv1010GlobalWerk(), &xpPerfWerk(), &jv2080VoiceWerk(), &jv2080VoiceBankWerk(), &xpPerfBankWerk(), 102, 466,
       590, false},
      {"JV-2080", &jv2080EditorTruss(), &jv2080GlobalWerk(), &jv2080PerfWerk(), &jv2080VoiceWerk(), &jv2080VoiceBankWerk(), &jv2080PerfBankWerk(),
       98, 484, 590, true},
      {"JV-1080", &jv1080EditorTruss(), &jv1080GlobalWerk(), &jv1080PerfWerk(), &jv1080VoiceWerk(), &jv1080VoiceBankWerk(), &jv1080PerfBankWerk(),
       40, 368, 588, true},
  };
  return table;
}

/// The request message of a path's fetch, asked of `editor` holding the truss's objects.
Bytes request(const EditorTruss& truss, const SynthPath& path, const FakeEditor& editor) {
  // Works on a copy, so the caller's editor keeps its own trusses while its patches, such as a
  // device-ID setting, still take effect in the request.
  FakeEditor holding = editor;
  holding.trusses = truss.sysexMap();
  const auto steps = truss.fetchSteps(path, holding);
  if (!steps || steps->empty()) throw std::runtime_error("no fetch for " + path.stringPath());
  // A fetch may consist of several steps. The last one is taken as the request, and any before it
  // are ignored; another kind of step in that place throws, so a test fails with the path's name
  // instead of comparing wrong bytes.
  const auto* req = std::get_if<RxMidi::FetchCommand::RequestMsg>(&steps->back().kind);
  if (!req) throw std::runtime_error("the last fetch step of " + path.stringPath() + " is no request");
  return req->message.bytes();
}

// Searches the list in order and throws when the path has no output, which keeps a missing entry
// from being mistaken for an edit that sends nothing.
const MidiTransform& midiOut(const EditorTruss& truss, const SynthPath& path) {
  for (const auto& [p, transform] : truss.midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

/// The rows one parameter edit of the multi patch at `path` sends.
std::vector<Bytes> sendEdit(const EditorTruss& truss, const MultiWerkRef& werk, const SynthPath& path, const SynthPath& param, int value,
                            const FakeEditor& editor) {
  // Starts from a copy of the initial body, so edits from separate calls do not add up.
  MultiBody body = werk->truss()->core.initBodyData;
  const SynthPath sub = param.prefix(1);
  const SynthPath rest = param.subpath(2);
  // The parameter path is split into the block's path and the rest, which names the parameter
  // inside that block. The value goes into the body here and into the change below, so the
  // transform finds the same number in whichever of the two it reads.
  werk->dict().at(sub).werk.truss()->setValue(body[sub], rest, value);
  SynthPathInts change;
  change.set(param, value);
  const auto command = midiCommand(midiOut(truss, path), PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk->truss(), editor);
  std::vector<Bytes> rows;
  // No command, or a command of another kind, leaves the list empty. The caller's comparison with
  // expected rows then fails without a null pointer being followed.
  if (const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr) {
    for (const auto& [message, pause] : multi->messages) rows.push_back(message.bytes());
  }
  return rows;
}

// Frames a request around address, size and checksum. The caller supplies the checksum as the last
// body byte: the address, size and checksum bytes must add up to a multiple of 128. The fifth byte
// is 0x11 for a request, where the edits below have 0x12.
Bytes req(std::uint8_t device, std::initializer_list<std::uint8_t> body) {
  Bytes out{0xF0, 0x41, device, 0x6A, 0x11};
  out.insert(out.end(), body);
  out.push_back(0xF7);
  return out;
}

}  // namespace

TEST(JVXPEditor, SevenModelsOneAddressMap) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = **m.truss;
    EXPECT_EQ(truss.displayId(), m.name);

    // The device-ID settings come ahead of the map's 22 paths, although they have no address in
    // the map and are neither fetched nor sent.
    std::vector<SynthPath> expected{{deviceId}};
    expected.insert(expected.end(), mapPaths().begin(), mapPaths().end());
    EXPECT_EQ(truss.paths(), expected);
    EXPECT_EQ(truss.sysexMap().at({deviceId}), VelkorDeviceIdSettingsTruss());
    EXPECT_FALSE(truss.sysexMap().count({sp::part, i(9)}));

    // Each place holds the model's own werk, of the model's sizes.
    EXPECT_EQ(truss.sysexMap().at({global}), (*m.global)->truss());
    EXPECT_EQ((*m.global)->size().intValue(), m.globalSize);
    EXPECT_EQ(truss.sysexMap().at({perf}), (*m.perf)->truss());
    EXPECT_EQ(dataBytes(*m.perf), m.perfSize);
    EXPECT_EQ(truss.sysexMap().at({patch}), (*m.voice)->truss());
    EXPECT_EQ(dataBytes(*m.voice), m.voiceSize);
    // Samples both ends of the part range and the numbers on either side of the skipped 9, where
    // an off-by-one would show.
    for (int n : {0, 8, 10, 15}) EXPECT_EQ(truss.sysexMap().at({sp::part, i(n)}), (*m.voice)->truss()) << n;
    EXPECT_EQ(truss.sysexMap().at({bank, patch, i(0)}), (*m.voiceBank)->truss());
    EXPECT_EQ(truss.sysexMap().at({bank, perf, i(0)}), (*m.perfBank)->truss());
    EXPECT_EQ(truss.sysexMap().at({rhythm}), jv1080RhythmWerk()->truss());
    EXPECT_EQ(truss.sysexMap().at({bank, rhythm, i(0)}), jv1080RhythmBankWerk()->truss());

    // Fetched and sent: the map's paths only, never the device-ID settings or part 10.
    std::vector<SynthPath> fetched;
    for (const auto& [path, fetch] : truss.fetchTransforms()) fetched.push_back(path);
    // Compared as sets, so the order of the fetches is left open, whereas the outputs below must
    // follow the map's order exactly.
    EXPECT_EQ(std::set<SynthPath>(fetched.begin(), fetched.end()), std::set<SynthPath>(mapPaths().begin(), mapPaths().end()));
    // Has to stop the test on a wrong count, because the loop indexes the list up to 21.
    ASSERT_EQ(truss.midiOuts().size(), 22u);
    for (std::size_t k = 0; k < 22; ++k) EXPECT_EQ(truss.midiOuts()[k].first, mapPaths()[k]) << k;

    // The voice and rhythm bank names to the performance page, then the effect source to each part.
    const auto& outs = truss.extraParamOuts();
    // Two bank-name outputs plus one for each of the fifteen parts.
    ASSERT_EQ(outs.size(), 17u);
    const std::pair<SynthPath, SynthPath> bankNames[] = {{{bank, patch, i(0)}, {patch, name}}, {{bank, rhythm, i(0)}, {rhythm, name}}};
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(outs[k].first, SynthPath{perf});
      const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[k].second.kind);
      ASSERT_TRUE(names) << k;
      EXPECT_EQ(names->bank, bankNames[k].first);
      EXPECT_EQ(names->param, bankNames[k].second);
      EXPECT_FALSE(names->nameBlock);
    }
    for (std::size_t k = 2; k < 17; ++k) {
      // The part outputs start at index 2 here and the parts start at index 7 in mapPaths(), hence
      // the shift of 5: k = 2 is part 0 and k = 16 is part 15.
      EXPECT_EQ(outs[k].first, mapPaths()[k + 5]) << k;
      const auto* out = std::get_if<ParamOutTransform::PatchOut>(&outs[k].second.kind);
      ASSERT_TRUE(out) << k;
      EXPECT_EQ(out->patch, SynthPath{perf});
    }

    EXPECT_EQ(truss.midiChannels().size(), 18u);
    EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Perf>(truss.midiChannels().at({perf}).kind));
    EXPECT_FALSE(truss.midiChannels().count({sp::part, i(9)}));
    EXPECT_EQ(truss.slotTransforms().size(), 3u);
    EXPECT_TRUE(truss.patchParts().empty());
    EXPECT_TRUE(truss.setupCommands().empty());
  }
}

// Compares the objects at each path and then the request bytes, so twins must agree in what they
// hold as well as in what they ask for. The display name is required to differ, which catches a
// pair that is really one truss listed twice.
TEST(JVXPEditor, TwinModelsDifferOnlyInTheirNames) {
  FakeEditor editor;
  const std::pair<const EditorTruss*, const EditorTruss*> twins[] = {{xp60EditorTruss().get(), xp80EditorTruss().get()},
                                                                     {jv1010EditorTruss().get(), xp30EditorTruss().get()}};
  for (const auto& [a, b] : twins) {
    SCOPED_TRACE(a->displayId());
    EXPECT_NE(a->displayId(), b->displayId());
    EXPECT_EQ(a->paths(), b->paths());
    for (const auto& path : a->paths()) EXPECT_EQ(a->sysexMap().at(path), b->sysexMap().at(path)) << path.stringPath();
    for (const auto& path : mapPaths()) EXPECT_EQ(request(*a, path, editor), request(*b, path, editor)) << path.stringPath();
  }
  // The XP-50 differs from the XP-80 in its global block too.
  EXPECT_NE(xp50EditorTruss()->sysexMap().at({global}), xp80EditorTruss()->sysexMap().at({global}));
  // The performance is shared, so the two models are not simply different throughout.
  EXPECT_EQ(xp50EditorTruss()->sysexMap().at({perf}), xp80EditorTruss()->sysexMap().at({perf}));
}

TEST(JVXPEditor, PartsSkipTheRhythmSetsAddress) {
  // The argument counts entries from 0 to 14 and is not the part number. From 9 on the two differ
  // by one: entry 9 is part 10 at 02 0A 00 00, and entry 14 is part 15 at 02 0F 00 00.
  const auto entry = [](int k) { return jv1080PartEntry(k, xp80VoiceWerk()); };
  EXPECT_EQ(entry(0).path, (SynthPath{sp::part, i(0)}));
  EXPECT_EQ(entry(8).path, (SynthPath{sp::part, i(8)}));
  EXPECT_EQ(entry(9).path, (SynthPath{sp::part, i(10)}));
  EXPECT_EQ(entry(9).address, VelkorAddress(0x020A0000));
  EXPECT_EQ(entry(14).path, (SynthPath{sp::part, i(15)}));
  EXPECT_EQ(entry(14).address, VelkorAddress(0x020F0000));
  EXPECT_EQ(jv1080PartFxSourceOut(9).first, (SynthPath{sp::part, i(10)}));

  FakeEditor editor;
  const auto& truss = *xp80EditorTruss();
  // Checksum worked out: 0x02 + 0x0A + 0x17 + 0x01 = 36, and 128 - 36 = 92 = 0x5C. Part 0 differs
  // in one address byte, so its sum is 26 and its checksum 0x66.
  EXPECT_EQ(request(truss, {sp::part, i(10)}, editor), req(0x10, {0x02, 0x0A, 0, 0, 0, 0, 0x17, 0x01, 0x5C}));
  EXPECT_EQ(request(truss, {sp::part, i(0)}, editor), req(0x10, {0x02, 0x00, 0, 0, 0, 0, 0x17, 0x01, 0x66}));
  // Here the sum passes 128: 2 + 9 + 98 + 58 = 167, which leaves 39, and 128 - 39 = 89 = 0x59.
  EXPECT_EQ(request(truss, {rhythm}, editor), req(0x10, {0x02, 0x09, 0, 0, 0, 0, 0x62, 0x3A, 0x59}));
  EXPECT_EQ(request(truss, {perf}, editor), req(0x10, {0x01, 0, 0, 0, 0, 0, 0x1F, 0x19, 0x47}));
  EXPECT_EQ(request(*jv1080EditorTruss(), {global}, editor), req(0x10, {0, 0, 0, 0, 0, 0, 0, 0x28, 0x58}));
}

TEST(JVXPEditor, DeviceIdFollowsTheSettingsExceptOnTheXP30AndJV1010) {
  FakeEditor editor;
  // 17 is stored as the ID and appears unchanged as 0x11 in the message. It differs from 0x10, so
  // a model that ignores the setting can be told apart.
  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 17}});
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const std::uint8_t device = m.followsDeviceId ? 0x11 : 0x10;
    // One edit gives one message holding one data byte. The address is the part's base 02 0A 00 00
    // plus the offset 12 51 of the tone's parameter, 0x64 is the value 100, and the sum 211 leaves
    // 83, hence the checksum 0x2D. The device byte lies outside the checksum, so the other bytes
    // are equal for both kinds of model.
    EXPECT_EQ(sendEdit(**m.truss, *m.voice, {sp::part, i(10)}, at("tone/1/cutoff"), 100, editor),
              (std::vector<Bytes>{{0xF0, 0x41, device, 0x6A, 0x12, 0x02, 0x0A, 0x12, 0x51, 0x64, 0x2D, 0xF7}}));
    // Index 2 is the device byte, after 0xF0 and 0x41.
    EXPECT_EQ(request(**m.truss, {sp::part, i(10)}, editor)[2], device);
    EXPECT_EQ(request(**m.truss, {global}, editor)[2], device);
  }
}

TEST(JVXPEditor, Channels) {
  FakeEditor editor;
  // The four stored channels and the fallback 14 are five different numbers, so a result shows
  // which source it came from. The rhythm set reads the channel of part 9, the number that has no
  // part page of its own.
  editor.setPatch({perf}, SynthPathInts{{at("part/9/channel"), 9}, {at("part/10/channel"), 12}, {at("part/0/channel"), 3}});
  editor.setPatch({global}, SynthPathInts{{at("patch/channel"), 5}});
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = **m.truss;
    EXPECT_EQ(truss.channel({rhythm}, editor, 14), 9);
    EXPECT_EQ(truss.channel({sp::part, i(10)}, editor, 14), 12);
    EXPECT_EQ(truss.channel({sp::part, i(0)}, editor, 14), 3);
    EXPECT_EQ(truss.channel({patch}, editor, 14), 5);
    // For the performance, the third argument comes back unchanged, even though part and patch
    // channels are set.
    EXPECT_EQ(truss.channel({perf}, editor, 14), 14);
  }
}

TEST(JVXPEditor, PartPagesGetThePerformancesEffectSource) {
  const SynthPath src = at("common/fx/src");
  // A change without the effect source must give nothing, so an unrelated edit does not reach the
  // part pages. An empty change is treated alike.
  EXPECT_TRUE(jv1080FxSourceParms(PatchChange::paramsChange(SynthPathInts{{at("common/tempo"), 120}}), nullptr).empty());
  EXPECT_TRUE(jv1080FxSourceParms(PatchChange::noop(), nullptr).empty());
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    for (const auto& [target, out] : (*m.truss)->extraParamOuts()) {
      const auto* patchOut = std::get_if<ParamOutTransform::PatchOut>(&out.kind);
      // The bank-name outputs in the same list are another kind and have no function to call here.
      if (!patchOut) continue;
      // The tempo travels in the same change to show that it is filtered out: of two values one
      // comes through, with its path and its number 3 unchanged.
      const auto parms = patchOut->fn(PatchChange::paramsChange(SynthPathInts{{src, 3}, {at("common/tempo"), 90}}), nullptr);
      ASSERT_EQ(parms.size(), 1u) << target.stringPath();
      EXPECT_EQ(parms.at(src).path, src);
      EXPECT_EQ(parms.at(src).p, 3);
      EXPECT_TRUE(patchOut->fn(PatchChange::paramsChange(SynthPathInts{{at("common/tempo"), 90}}), nullptr).empty());
    }
  }
}

TEST(JVXPEditor, SlotNames) {
  EXPECT_EQ(jv1080PatchSlotName(0), "US:001");
  EXPECT_EQ(jv1080PatchSlotName(127), "US:128");
  EXPECT_EQ(jv1080PerfSlotName(0), "US:01");
  EXPECT_EQ(jv1080PerfSlotName(31), "US:32");
  EXPECT_EQ(jv1080RhythmSlotName(1), "US:2");
  // The second argument is a minimum width, not a limit: slot 1233 becomes 1234 and keeps its four
  // digits. Numbers are shown from 1, so index 0 with three digits reads 001.
  EXPECT_EQ(jv1080UserSlotName(1233, 2), "US:1234");

  const auto& truss = *jv2080EditorTruss();
  EXPECT_EQ(truss.slotTransforms().at({bank, patch, i(0)}).slot(0), "US:001");
  EXPECT_EQ(truss.slotTransforms().at({bank, perf, i(0)}).slot(31), "US:32");
  EXPECT_EQ(truss.slotTransforms().at({bank, rhythm, i(0)}).slot(1), "US:2");
  // The slot transform supplies the text before the colon and the list supplies the name after it;
  // the index in the list is the key of the option.
  const auto options = bankNameOptions({"Init Voice", "Warm Pad"}, {}, &truss.slotTransforms().at({bank, patch, i(0)}));
  EXPECT_EQ(options.at(0), "US:001: Init Voice");
  EXPECT_EQ(options.at(1), "US:002: Warm Pad");
}

}  // namespace JV1080EditorTests
