#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Module.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace D50ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using namespace Velkor::D50;
using zv::testing::FakeEditor;

namespace {

struct Model {
  const std::shared_ptr<const BasicModuleTruss>& (*truss)();
  std::string name;
  std::string subid;
};

const Model models[] = {
    {&D50::moduleTruss, "D-50", "d50"},
    {&D550::moduleTruss, "D-550", "d550"},
    {&D05::moduleTruss, "D-05", "d05"},
};

const EditorTruss& editorOf() { return *D50::moduleTruss()->editorTruss(); }

const MidiTransform& midiOut(const SynthPath& path) {
  for (const auto& [p, transform] : editorOf().midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

FakeEditor onChannel(int channel) {
  FakeEditor editor;
  editor.channel = channel;
  editor.trusses = editorOf().sysexMap();
  return editor;
}

/// Messages with the wait after each, in milliseconds.
using Sent = std::vector<std::pair<Bytes, int>>;

Sent sentOf(const std::optional<RxMidi::Command>& command) {
  Sent out;
  if (!command) return out;
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    for (const auto& [message, seconds] : multi->messages) out.emplace_back(message.bytes(), static_cast<int>(std::lround(seconds * 1000)));
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    out.emplace_back(one->message.bytes(), 0);
  }
  return out;
}

const MultiPatchTruss& patchTruss() { return *d50VoiceWerk().truss(); }

/// What a patch change sends on basic channel 5; `body` is the patch after it.
Sent patchSent(const PatchChange& change, const MultiBody& body) {
  return sentOf(midiCommand(midiOut({patch}), change, SysexBodyData::multi(body), patchTruss(), onChannel(5)));
}

Sent paramsSent(const SynthPathInts& values) {
  MultiBody body = patchTruss().core.initBodyData;
  for (const auto& path : values.keys()) patchTruss().setValue(body, path, *values[path]);
  return patchSent(PatchChange::paramsChange(values), body);
}

/// The one request a fetch of the path sends, and what its reply must satisfy.
RxMidi::FetchCommand::RequestMsg request(const SynthPath& path) {
  const auto steps = editorOf().fetchSteps(path, onChannel(5));
  if (!steps || steps->size() != 1) throw std::logic_error("not one fetch step at " + path.stringPath());
  return std::get<RxMidi::FetchCommand::RequestMsg>((*steps)[0].kind);
}

/// Whether the fetch may stop once `received` has come: the fetch ends as soon as its truss
/// calls the data complete, whatever size it awaited.
bool fetchDone(const SynthPath& path, const Bytes& received) { return editorOf().sysexMap().at(path)->isCompleteFetch(received); }

Bytes joined(const MidiMessages& messages) {
  Bytes out;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  return "other";
}

}  // namespace

TEST(D50Module, ThreeModelsOneDescription) {
  const std::string maker(Manufacturer(Manufacturer::Case::velkor).shortId());
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    const auto& module = *m.truss();
    EXPECT_EQ(m.truss(), m.truss());
    EXPECT_EQ(module.model(), m.name);
    EXPECT_EQ(module.productId(), maker + "." + m.subid);
    EXPECT_EQ(module.productId(), Manufacturer(Manufacturer::Case::velkor).productId(m.subid));
    EXPECT_EQ(module.editorTruss()->displayId(), m.name);

    std::vector<std::string> sidebar;
    for (const auto& section : module.sections()) {
      sidebar.push_back("[" + section.title().value_or("") + "]");
      for (const auto& item : section.items()) sidebar.push_back(item.title + "@" + item.path.stringPath() + ":" + kindOf(item.controller));
    }
    EXPECT_EQ(sidebar, (std::vector<std::string>{"[]", "Global@/global:custom", "Patch@/patch:voice", "[Banks]", "Patch Bank@/bank:bank"}));
    const auto firstItems = module.sections()[0].items();
    const auto* voice = std::get_if<ModuleTrussController::Voice>(&firstItems.at(1).controller.kind);
    ASSERT_TRUE(voice);
    ASSERT_TRUE(voice->page.get<PatchController::Paged>());
    EXPECT_EQ(voice->page.get<PatchController::Paged>()->builders.size(), 4u);
    EXPECT_EQ(module.colorGuide(), (std::vector<std::string>{"#77d6ff", "#eea147", "#6d85e5", "#ed6e5f"}));
    EXPECT_EQ(module.defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(module.title(module.defaultIndexPath()), "Patch");
    // "Patch Bank" is filed by the plural rule as "Patch Banks".
    ASSERT_TRUE(module.dirMap());
    EXPECT_EQ(module.dirMap()->size(), 1u);
    EXPECT_EQ(SynthPath{bank}.directory([&](const SynthPath& key) -> std::optional<std::string> {
      const auto found = module.dirMap()->find(key);
      return found == module.dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    }),
              "Patch Banks");
    EXPECT_TRUE(module.core().configPaths.empty());
    EXPECT_FALSE(module.postAddMessage());

    const auto& editor = *module.editorTruss();
    EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{patch}, {bank}, {global}}));
    EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
    // The data are one and the same object for all three models.
    EXPECT_EQ(editor.sysexMap().at({patch}), d50VoiceWerk().truss());
    EXPECT_EQ(editor.sysexMap().at({bank}), d50VoiceBankWerk().truss());
    // The patch plays on the module's basic channel, kept at `global`.
    FakeEditor live;
    live.setPatch({global}, SynthPathInts{{{channel}, 9}});
    EXPECT_EQ(editor.channel({patch}, live, 0), 9);
    const auto& slots = editor.slotTransforms().at({bank});
    EXPECT_EQ(slots.slot(0), "11");
    EXPECT_EQ(slots.slot(7), "18");
    EXPECT_EQ(slots.slot(8), "21");
    EXPECT_EQ(slots.slot(63), "88");
    EXPECT_TRUE(editor.patchParts().empty());
    EXPECT_TRUE(editor.setupCommands().empty());
    EXPECT_TRUE(editor.midiInEffects().empty());
  }
}

TEST(D50Module, Fetches) {
  const auto r = request({patch});
  EXPECT_EQ(r.message.bytes(), (Bytes{0xF0, 0x41, 0x05, 0x14, 0x11, 0x00, 0x00, 0x00, 0x00, 0x03, 0x40, 0x3D, 0xF7}));
  ASSERT_TRUE(r.intent);
  EXPECT_EQ(r.intent->count(), 518);

  // The instrument answers with two messages, 256 data bytes and the other 192.
  MidiMessages file = patchTruss().toMidiFn.call(patchTruss().core.initBodyData, nullptr);
  ASSERT_EQ(file.size(), 7u);
  std::vector<Bytes> blocks;
  for (const auto& m : file) blocks.push_back(m.bytes());
  // By address: the file sends the blocks in the instrument's order, not the address order.
  std::sort(blocks.begin(), blocks.end(),
            [](const Bytes& a, const Bytes& b) { return Bytes(a.begin() + 5, a.begin() + 8) < Bytes(b.begin() + 5, b.begin() + 8); });
  Bytes data;
  for (const auto& b : blocks) data.insert(data.end(), b.begin() + 8, b.end() - 2);
  ASSERT_EQ(data.size(), 448u);
  const auto first = d50SysexWerk().sysexMsg(5, VelkorAddress(0), ByteSpan(data.data(), 256));
  const auto second = d50SysexWerk().sysexMsg(5, VelkorAddress(0x0200), ByteSpan(data.data() + 256, 192));
  ASSERT_EQ(first.bytes().size(), 266u);
  ASSERT_EQ(second.bytes().size(), 202u);
  EXPECT_FALSE(fetchDone({patch}, first.bytes()));
  EXPECT_TRUE(fetchDone({patch}, joined(MidiMessages{first, second})));
  EXPECT_EQ(patchTruss().bodyData(joined(MidiMessages{first, second})), patchTruss().core.initBodyData);

  // The bank comes when the musician starts the dump: nothing to send, and at least the
  // shortest of the instrument's dumps to await, whose size it may pass.
  const auto b = request({bank});
  EXPECT_TRUE(b.message.bytes().empty());
  ASSERT_TRUE(b.intent);
  EXPECT_EQ(b.intent->count(), 29958);
  EXPECT_FALSE(b.intent->isExact());
}

TEST(D50Module, PatchEdits) {
  // Volume: byte 32 of the patch common block at 03-00.
  EXPECT_EQ(paramsSent({{{common, volume}, 100}}), (Sent{{{0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x03, 0x20, 0x64, 0x79, 0xF7}, 30}}));
  // Both partial switches share byte 46 of the upper tone common block.
  EXPECT_EQ(paramsSent({{{hi, common, partial, i(0), on}, 1}, {{hi, common, partial, i(1), on}, 1}}).back(),
            (std::pair<Bytes, int>{{0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x01, 0x2E, 0x03, 0x4E, 0xF7}, 30}));
  {
    MultiBody body = patchTruss().core.initBodyData;
    patchTruss().setValue(body, {hi, common, partial, i(0), on}, 1);
    patchTruss().setValue(body, {hi, common, partial, i(1), on}, 1);
    EXPECT_EQ(patchSent(PatchChange::paramsChange(SynthPathInts{{{hi, common, partial, i(1), on}, 1}}), body),
              (Sent{{{0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x01, 0x2E, 0x03, 0x4E, 0xF7}, 30}}));
  }

  // Eight values of one block go one by one; nine send the block whole.
  const std::vector<SynthPath> lfoPaths{{coarse},    {fine}, {pitch, keyTrk}, {pitch, lfo, mode}, {pitch, env, mode}, {bend, mode}, {wave},
                                        {pcm, wave}, {pw}};
  SynthPathInts eight, nine;
  for (std::size_t k = 0; k < lfoPaths.size(); ++k) {
    const SynthPath path = SynthPath{hi, partial, i(0)} + lfoPaths[k];
    ASSERT_TRUE(patchTruss().parm(path)) << path.stringPath();
    if (k < 8) eight.set(path, 1);
    nine.set(path, 1);
  }
  const auto eightSent = paramsSent(eight);
  EXPECT_EQ(eightSent.size(), 8u);
  for (const auto& [bytes, wait] : eightSent) EXPECT_EQ(bytes.size(), 11u);
  const auto nineSent = paramsSent(nine);
  ASSERT_EQ(nineSent.size(), 1u);
  EXPECT_EQ(nineSent[0].first.size(), 74u);
  EXPECT_EQ(Bytes(nineSent[0].first.begin() + 5, nineSent[0].first.begin() + 8), (Bytes{0x00, 0x00, 0x00}));

  // A renamed tone sends its ten name bytes in the instrument's characters.
  MultiBody named = patchTruss().core.initBodyData;
  patchTruss().setName(named, {hi, common}, "Strings");
  EXPECT_EQ(patchSent(PatchChange::nameChange({hi, common}, "Strings"), named),
            (Sent{{{0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x01, 0x00, 0x13, 0x2E, 0x2C, 0x23, 0x28, 0x21, 0x2D, 0x00, 0x00, 0x00, 0x79, 0xF7},
                   30}}));

  // A whole patch: its seven blocks, each followed by 30 ms.
  const auto whole = patchSent(PatchChange::push(), patchTruss().core.initBodyData);
  ASSERT_EQ(whole.size(), 7u);
  for (const auto& [bytes, wait] : whole) {
    EXPECT_EQ(bytes.size(), 74u);
    EXPECT_EQ(bytes[2], 0x05);
    EXPECT_EQ(wait, 30);
  }
  EXPECT_EQ(midiOut({patch}).throttle(), 10);
}

TEST(D50Module, BankSend) {
  const auto& bankTruss = *d50VoiceBankWerk().truss();
  EXPECT_EQ(midiOut({bank}).throttle(), 30);
  const auto bankOf = [&](const MultiBankBody& body) {
    std::vector<SysexBodyData> entries;
    for (const auto& p : body) entries.push_back(SysexBodyData::multi(p));
    return SysexBodyData::bank(entries);
  };
  const MultiBankBody slots = bankTruss.core.initBodyData;
  ASSERT_GE(slots.size(), 64u);

  // A D-50 on channel 6 takes a data set only on its own device byte (5) and with its checksum.
  const auto takes = [](const Bytes& m) {
    int sum = 0;
    for (std::size_t k = 5; k + 1 < m.size(); ++k) sum += m[k];
    return m.size() > 10 && m[1] == 0x41 && m[2] == 0x05 && m[3] == 0x14 && m[4] == 0x12 && sum % 128 == 0;
  };

  // Without reverb data: 112 messages of 256 data bytes, 200 ms each, all taken.
  const MultiBankBody plain(slots.begin(), slots.begin() + 64);
  for (const auto& change : {BankChange::push(), BankChange::replace(nullptr)}) {
    const auto sent = sentOf(midiCommand(midiOut({bank}), change, bankOf(plain), onChannel(5)));
    ASSERT_EQ(sent.size(), 112u);
    int waited = 0;
    for (const auto& [bytes, wait] : sent) {
      EXPECT_EQ(bytes.size(), 266u);
      EXPECT_TRUE(takes(bytes)) << hexString(Bytes(bytes.begin(), bytes.begin() + 8));
      waited += wait;
    }
    EXPECT_EQ(waited, 22400);
    EXPECT_EQ(Bytes(sent[0].first.begin() + 5, sent[0].first.begin() + 8), (Bytes{0x02, 0x00, 0x00}));
    EXPECT_EQ(Bytes(sent[111].first.begin() + 5, sent[111].first.begin() + 8), (Bytes{0x03, 0x5E, 0x00}));
  }

  // The stored reverb messages follow, as they came, 200 ms each.
  const Bytes reverb = d50SysexWerk().sysexMsg(0, VelkorAddress(0x036000), Bytes(256, 0x11)).bytes();
  MultiBankBody withReverb = plain;
  MultiBody reverbElement;
  Bytes twice = reverb;
  twice.insert(twice.end(), reverb.begin(), reverb.end());
  reverbElement[{sp::reverb}] = twice;
  withReverb.push_back(reverbElement);
  const auto sent = sentOf(midiCommand(midiOut({bank}), BankChange::push(), bankOf(withReverb), onChannel(5)));
  ASSERT_EQ(sent.size(), 114u);
  // Addressed to the instrument like every other message: only the device byte differs.
  Bytes reverbTo5 = reverb;
  reverbTo5[2] = 0x05;
  EXPECT_EQ(sent[112], (std::pair<Bytes, int>{reverbTo5, 200}));
  EXPECT_EQ(sent[113], (std::pair<Bytes, int>{reverbTo5, 200}));
  EXPECT_TRUE(takes(sent[113].first));

  // One slot's change sends nothing: the instrument takes its bank only whole.
  EXPECT_TRUE(sentOf(midiCommand(midiOut({bank}), BankChange::patchChange({{3, nullptr}}), bankOf(plain), onChannel(5))).empty());
}

}  // namespace D50ModuleTests
