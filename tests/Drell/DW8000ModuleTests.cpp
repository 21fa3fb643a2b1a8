// The DW-8000 and EX-8000 modules: their editor (paths, fetches, what edits send, slot names)
// and the sidebar, and that the two differ in their names alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ModuleText.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace DW8000ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell;
using zv::testing::FakeEditor;

namespace {

// The reference outlives the pointer it is taken from, so the module must be kept alive elsewhere
// between calls.
const BasicModuleTruss& dw() { return *DW8K::moduleTruss(); }
const BasicModuleTruss& ex() { return *EX8K::moduleTruss(); }

// Gives a fetch's steps as texts such as "send C0 00" or "wait 100". A request ends in the length
// of the voice's dump: 5 header bytes, 51 of body and a closing F7 make 57.
std::vector<std::string> fetchText(const SynthPath& path, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  // The DW-8000's map serves for both modules, since TwoNamesOneDescription checks that the
  // EX-8000 holds the same trusses at the same paths.
  editor.trusses = dw().editorTruss()->sysexMap();
  return zv::testing::fetchTexts(*dw().editorTruss(), path, editor);
}

/// The messages a change sends, each with its pause in ms.
std::vector<std::pair<Bytes, int>> sentVoice(const PatchChange& change, const Bytes& body) {
  // A fresh FakeEditor is on channel 0, which is why the messages expected from here have 0x30 as
  // their third byte.
  return zv::testing::sentMessages(DW8K::voiceTransform(), change, body, *DW8K::voiceTruss(), FakeEditor());
}

}  // namespace

TEST(DW8000Module, TwoNamesOneDescription) {
  const std::string maker(Manufacturer(Manufacturer::Case::drell).shortId());
  // Checked twice: here against the manufacturer's own short id, below against the literal text,
  // so that a changed short id is noticed too.
  EXPECT_EQ(dw().productId(), maker + ".dw8k");
  EXPECT_EQ(ex().productId(), maker + ".ex8k");
  EXPECT_EQ(dw().productId(), "drell.dw8k");
  EXPECT_EQ(dw().model(), "DW-8000");
  EXPECT_EQ(ex().model(), "EX-8000");
  EXPECT_EQ(dw().editorTruss()->displayId(), "DW-8000");
  EXPECT_EQ(ex().editorTruss()->displayId(), "EX-8000");
  // Two calls must give the same pointer: one lasting module, not a new one per call.
  EXPECT_EQ(DW8K::moduleTruss(), DW8K::moduleTruss());

  for (const BasicModuleTruss* m : {&dw(), &ex()}) {
    SCOPED_TRACE(m->model());
    // Section 0 has no title and holds Global and Voice, section 1 is Banks. The default index
    // path {0, 1} below is therefore section 0, second item: Voice.
    EXPECT_EQ(zv::testing::sidebarText(*m), "[] Global@/global Voice@/patch[Banks] Voice Bank@/bank");
    EXPECT_EQ(m->colorGuide(), (std::vector<std::string>{"#e99995", "#7bb1e5", "#a9b24e"}));
    EXPECT_EQ(m->defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(m->title(m->defaultIndexPath()), "Voice");
    ASSERT_TRUE(m->dirMap());
    // The lookup answers nullopt for a key the map does not hold, so dereferencing the end
    // iterator is never reached.
    EXPECT_EQ(SynthPath{bank}.directory([m](const SynthPath& key) -> std::optional<std::string> {
      const auto found = m->dirMap()->find(key);
      return found == m->dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    }),
              "Voice Banks");
    EXPECT_TRUE(m->core().configPaths.empty());
    EXPECT_FALSE(m->postAddMessage());
    const auto& editor = *m->editorTruss();
    EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {bank}}));
    EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
    EXPECT_EQ(editor.sysexMap().at({patch}), DW8K::voiceTruss());
    EXPECT_EQ(editor.sysexMap().at({bank}), DW8K::voiceBankTruss());
    ASSERT_EQ(editor.midiOuts().size(), 2u);
    EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{patch}));
    EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{bank}));
    EXPECT_EQ(editor.midiOuts()[0].second.throttle(), 100);
    EXPECT_EQ(editor.midiOuts()[1].second.throttle(), 0);
    EXPECT_TRUE(editor.patchParts().empty());
    EXPECT_TRUE(editor.setupCommands().empty());
    EXPECT_TRUE(editor.midiInEffects().empty());
    // The channel comes from the global patch: with 6 stored there, the voice's path resolves to
    // channel 6.
    FakeEditor live;
    live.setPatch({global}, SynthPathInts{{{channel}, 6}});
    EXPECT_EQ(editor.channel({patch}, live, 0), 6);
    // Slots are named by bank and program, both counted 1 to 8: slot n is n / 8 + 1 followed by n
    // % 8 + 1. Slot 9 gives 2 and 2, slot 63 gives 8 and 8, and the digits 0 and 9 never occur.
    const auto& slots = editor.slotTransforms().at({bank});
    EXPECT_EQ(slots.slot(0), "11");
    EXPECT_EQ(slots.slot(7), "18");
    EXPECT_EQ(slots.slot(8), "21");
    EXPECT_EQ(slots.slot(9), "22");
    EXPECT_EQ(slots.slot(63), "88");
  }
}

TEST(DW8000Module, FetchesAskVoiceByVoice) {
  EXPECT_EQ(fetchText({patch}, 0), (std::vector<std::string>{"request F0 42 30 03 10 F7 =57"}));
  const auto bankSteps = fetchText({bank}, 0);
  // Four steps a voice: program change, wait, dump request, wait. The request names no location,
  // so the program change has to come first to select the voice.
  ASSERT_EQ(bankSteps.size(), 64u * 4);
  EXPECT_EQ(std::vector<std::string>(bankSteps.begin(), bankSteps.begin() + 4),
            (std::vector<std::string>{"send C0 00", "wait 100", "request F0 42 30 03 10 F7 =57", "wait 100"}));
  EXPECT_EQ(std::vector<std::string>(bankSteps.end() - 4, bankSteps.end()),
            (std::vector<std::string>{"send C0 3F", "wait 100", "request F0 42 30 03 10 F7 =57", "wait 100"}));
  // On another channel both the program change and the request follow it.
  const auto onFive = fetchText({bank}, 5);
  // Index 4 is the first step of the second voice, location 1, and index 6 is its request. The
  // channel is the low digit of both C5 and 35.
  EXPECT_EQ(onFive[4], "send C5 01");
  EXPECT_EQ(onFive[6], "request F0 42 35 03 10 F7 =57");
}

// Covers both sides of the limit: seven changed values go as seven messages, an eighth turns them
// into one dump.
TEST(DW8000Module, VoiceEditsSendParametersOrTheWholeVoice) {
  Bytes body = DW8K::voiceTruss()->core.initBodyData;
  SynthPathInts seven;
  const auto& parms = DW8K::voiceParms();
  for (std::size_t k = 0; k < 7; ++k) seven.set(parms[k + 20].path, 3);
  // One message per value, in the change's own order, each with the byte it sets.
  std::vector<std::pair<Bytes, int>> expected;
  for (const auto& [path, value] : seven) {
    // Both pointers are dereferenced unchecked, which holds because each path was taken from
    // voiceParms(), where every entry has a byte.
    const auto b = static_cast<std::uint8_t>(*DW8K::voiceTruss()->parm(path)->b);
    expected.push_back({Bytes{0xF0, 0x42, 0x30, 0x03, 0x41, b, static_cast<std::uint8_t>(value), 0xF7}, 10});
  }
  EXPECT_EQ(sentVoice(PatchChange::paramsChange(seven), body), expected);

  SynthPathInts eight = seven;
  // Entry 40 lies outside the 20 to 26 used above, so it adds an eighth path instead of replacing
  // a value.
  eight.set(parms[40].path, 1);
  const Bytes dump = DW8K::voiceTruss()->fileData(body);
  // The body was never given the changed values, and the dump expected is of that same body: the
  // transform sends the body it is handed, so a caller applies the change first.
  EXPECT_EQ(sentVoice(PatchChange::paramsChange(eight), body), (std::vector<std::pair<Bytes, int>>{{dump, 10}}));
  EXPECT_EQ(sentVoice(PatchChange::replace(nullptr), body), (std::vector<std::pair<Bytes, int>>{{dump, 10}}));
  // The voice has no name: a rename sends nothing.
  EXPECT_TRUE(sentVoice(PatchChange::nameChange({}, "Brass"), body).empty());
}

TEST(DW8000Module, ABankSlotGoesAsItsDumpAndWriteRequest) {
  BankBody voices(64, DW8K::voiceTruss()->core.initBodyData);
  // Byte 15 is the cutoff. Slot 5 alone is set to 9; the other 63 keep the initial voice.
  voices[5][15] = 9;
  std::vector<SysexBodyData> entries;
  for (const auto& v : voices) entries.push_back(SysexBodyData::single(v));
  FakeEditor editor;
  // The change names slot 5 but carries a null patch, so the voice sent has to come from the bank
  // body passed beside it.
  const auto command = midiCommand(DW8K::bankTransform(), BankChange::patchChange({{5, nullptr}}), SysexBodyData::bank(entries), editor);
  ASSERT_TRUE(command);
  // std::get throws if the command is of another kind, which fails the test before the messages
  // are read.
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].first.bytes(), DW8K::voiceTruss()->fileData(voices[5]));
  EXPECT_DOUBLE_EQ(messages[0].second, 0.1);
  EXPECT_EQ(messages[1].first.bytes(), (Bytes{0xF0, 0x42, 0x30, 0x03, 0x11, 0x05, 0xF7}));
  EXPECT_DOUBLE_EQ(messages[1].second, 0.1);
}

}  // namespace DW8000ModuleTests
