// The editor every Proteus 2000 family model runs: its eleven stored objects, their fetches,
// MIDI outputs, channels, slot names, name outputs and extra values.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KEditorTests {

using namespace zv;
using namespace zv::sp;
namespace P2K = Sablo::P2K;
using zv::testing::FakeEditor;

namespace {

// The static keeps the truss alive from the first call to the end of the run, so the reference
// handed out stays valid and the tests share one built truss.
const BasicEditorTruss& proteus2000() {
  static const auto truss = P2K::editorTruss(Sablo::Proteus2000::model());
  return *truss;
}

// The steps live in a static so that the returned reference outlasts the call, but the next call
// overwrites them. Finish with one request before asking for another. A path without a transform,
// a fetch without steps, or a first step of another kind throws rather than returning.
const RxMidi::FetchCommand::RequestMsg& firstRequest(const SynthPath& path, const FakeEditor& editor) {
  static std::optional<FetchSteps> kept;
  kept = fetchSteps(proteus2000().fetchTransforms().at(path), editor, path);
  if (!kept || kept->empty()) throw std::runtime_error("no fetch of " + path.stringPath());
  return std::get<RxMidi::FetchCommand::RequestMsg>(kept->front().kind);
}

}  // namespace

TEST(P2KEditor, StoredObjectsInOrder) {
  const auto& truss = proteus2000();
  EXPECT_EQ(truss.displayId(), "Proteus 2000");
  const std::vector<SynthPath> paths{{global},
                                     {patch},
                                     {preset},
                                     {arp},
                                     {bank, arp},
                                     {tune},
                                     {bank, tune},
                                     {bank, patch, i(0)},
                                     {bank, patch, i(1)},
                                     {bank, patch, i(2)},
                                     {bank, patch, i(3)}};
  EXPECT_EQ(truss.paths(), paths);
  // The seven paths before the preset banks are skipped, so both lists must keep the banks last
  // and in the same order.
  EXPECT_EQ(P2K::bankPaths(), std::vector<SynthPath>(paths.begin() + 7, paths.end()));
  const auto& map = truss.sysexMap();
  // The map holds pointers, so this asks for one shared bank truss behind the four preset banks
  // and not merely for equal ones.
  for (int n = 1; n < 4; ++n) EXPECT_EQ(map.at({bank, patch, i(n)}), map.at({bank, patch, i(0)}));
  EXPECT_EQ(map.at({global})->displayId(), "Setup");
  EXPECT_EQ(map.at({preset})->displayId(), "Preset Map");
  EXPECT_EQ(truss.fetchTransforms().size(), 11u);

  std::vector<SynthPath> outs;
  for (const auto& [path, transform] : truss.midiOuts()) outs.push_back(path);
  EXPECT_EQ(outs, paths);
}

TEST(P2KEditor, Fetches) {
  FakeEditor editor;
  // The requests take their fourth byte from this setup value: 16 goes out as 10 hex in each of
  // the three cases below.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 16}});
  for (const auto& [path, truss] : proteus2000().sysexMap()) editor.trusses[path] = truss;
  struct Case {
    SynthPath path;
    const char* request;
  };
  const Case cases[] = {
      {{global}, "F0 18 0F 10 55 1D F7"},
      {{patch}, "F0 18 0F 10 55 11 04 7F 7F 00 00 F7"},
      {{preset}, "F0 18 0F 10 55 17 F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    EXPECT_EQ(hexString(firstRequest(c.path, editor).message.bytes()), c.request);
  }
  // The checks on this request have to come before the next call of the helper, which replaces
  // what the reference points to.
  const auto& setup = firstRequest({global}, editor);
  ASSERT_TRUE(setup.intent);
  EXPECT_EQ(std::get<RxMidi::FetchIntent::GtEq>(setup.intent->kind).count, 20);
  const auto& map = firstRequest({preset}, editor);
  // 519 bytes are a whole map dump: six of header, 512 of body and the closing F7.
  EXPECT_EQ(std::get<RxMidi::FetchIntent::Eq>(map.intent->kind).count, 519);
  const auto& voice = firstRequest({patch}, editor);
  const auto& dynamic = std::get<RxMidi::FetchIntent::Dynamic>(voice.intent->kind);
  EXPECT_EQ(dynamic.floor, 1607);
  // The predicate is tried on a dump from the model's own encoder, its messages joined as they
  // would arrive, so encoder and fetch must agree on where a preset ends. The floor is above the
  // 1494 bytes of body because the dump also carries headers and framing.
  const Bytes dump = joinedBytes(P2K::Voice::toMidi().call(Bytes(1494, 0), nullptr));
  EXPECT_TRUE(dynamic.isComplete(dump));
  // The dump header alone never completes the fetch.
  EXPECT_FALSE(dynamic.isComplete(Bytes(dump.begin(), dump.begin() + 36)));
}

TEST(P2KEditor, ChannelsSlotsOutputsAndExtras) {
  const auto& truss = proteus2000();
  ASSERT_EQ(truss.midiChannels().size(), 3u);
  for (const SynthPath& path : {SynthPath{patch}, SynthPath{arp}, SynthPath{tune}}) {
    const auto& basic = std::get<MidiChannelTransform::Basic>(truss.midiChannels().at(path).kind);
    // Channels count from 0 and run past 15 on a model with 32 of them. Channel 20, shown as 5B,
    // folds to 20 - 16 = 4, while 3 is below 16 and passes unchanged.
    EXPECT_EQ(basic.map(20), 4) << path.stringPath();
    EXPECT_EQ(basic.map(3), 3) << path.stringPath();
  }

  const auto slot = [&truss](const SynthPath& path, int s) {
    return std::get<MemSlot::Transform::User>(truss.slotTransforms().at(path).kind).fn(s);
  };
  // Preset slots read as bank, dot and a three-digit slot counted from 0. Tuning tables count from
  // 1, so slot 11 is "User 12", and arpeggio slots are three digits from 0 without a bank.
  EXPECT_EQ(slot({bank, patch, i(2)}, 0), "2.000");
  EXPECT_EQ(slot({bank, patch, i(1)}, 5), "1.005");
  EXPECT_EQ(slot({bank, patch, i(3)}, 127), "3.127");
  EXPECT_EQ(slot({bank, tune}, 11), "User 12");
  EXPECT_EQ(slot({bank, arp}, 99), "099");

  std::vector<std::string> outs;
  for (const auto& [path, out] : truss.extraParamOuts()) {
    const auto& names = std::get<ParamOutTransform::BankNames>(out.kind);
    outs.push_back(path.stringPath() + " <- " + names.bank.stringPath() + " as " + names.param.stringPath());
  }
  // Three destinations times four preset banks give twelve outputs, and the two arpeggio name
  // outputs follow. An output's place is 4 x destination + bank: 4 x 1 + 3 = 7 is the preset map's
  // bank 3, 4 x 2 + 3 = 11 the setup's.
  ASSERT_EQ(outs.size(), 14u);
  EXPECT_EQ(outs[0], "/patch <- /bank/patch/0 as /preset/name/0");
  EXPECT_EQ(outs[7], "/preset <- /bank/patch/3 as /preset/name/3");
  EXPECT_EQ(outs[11], "/global <- /bank/patch/3 as /preset/name/3");
  EXPECT_EQ(outs[12], "/patch <- /bank/arp as /arp/name");
  EXPECT_EQ(outs[13], "/arp <- /bank/arp as /arp/name");

  EXPECT_EQ(truss.extraValues().at({arp}).at({number}), 0);
  EXPECT_EQ(truss.extraValues().at({tune}).at({number}), 0);
}

TEST(P2KEditor, ModelsDifferInNameAndPresetOnly) {
  const auto b3 = P2K::editorTruss(Sablo::B3::model());
  const auto& p2k = proteus2000();
  EXPECT_EQ(b3->displayId(), "B-3");
  EXPECT_EQ(b3->paths(), p2k.paths());
  for (const auto& path : p2k.paths()) {
    SCOPED_TRACE(path.stringPath());
    // Presets randomise to their model's ROM, the setup to its channels.
    const bool ownTruss = path == SynthPath{patch} || path == SynthPath{global} ||
                          (path.size() == 3 && path[0] == bank && path[1] == patch);
    // Pointers are compared, so a truss that doesn't depend on the model must be the very same
    // object in both editors. Six of the eleven paths have their own: the voice, the setup and the
    // four preset banks.
    EXPECT_EQ(b3->sysexMap().at(path) == p2k.sysexMap().at(path), !ownTruss);
  }
  // Their presets randomise to their own ROMs.
  const auto b3Voice = std::dynamic_pointer_cast<const SinglePatchTruss>(b3->sysexMap().at({patch}));
  ASSERT_TRUE(b3Voice);
  // An exact value can be expected of a random preset without a seed because the instrument's ROM
  // is fixed by the model, whatever else is drawn.
  EXPECT_EQ((b3Voice->randomize()[{layer, i(0), instr, bank}]), 6);
}

}  // namespace P2KEditorTests
