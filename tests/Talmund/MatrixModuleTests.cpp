// The Matrix-6, Matrix-6R and Matrix-1000 modules: their editors (paths, fetches, outputs,
// channels, slot names), sidebars, folders and colours.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MatrixModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Talmund;
using zv::testing::FakeEditor;

namespace {

/// One step of a fetch: 'R' a request whose reply is awaited, 'S' a message only sent, 'W' a pause of `ms`.
struct Step {
  // The letter comes first so that a step can be written as an aggregate, such as {'S', {0xC2,
  // 0x2A}}. It also decides how the step is printed.
  char kind;
  Bytes bytes;
  // Left at 0 by requests and sent messages, which are built from two values. A pause instead
  // leaves bytes empty, so the defaulted equality can compare all three fields whatever the kind.
  int ms = 0;
  bool operator==(const Step&) const = default;
};

// Lets a failed comparison show the steps in readable form. The request for temp patch 42 prints
// as "R f0 10 6 4 1 2a f7" and a pause as "W 100ms". The cast to int makes a byte print as a
// number rather than a character, and std::dec puts the stream back to decimal after it.
std::ostream& operator<<(std::ostream& os, const Step& s) {
  os << s.kind;
  for (auto b : s.bytes) os << " " << std::hex << int(b) << std::dec;
  return os << (s.kind == 'W' ? " " + std::to_string(s.ms) + "ms" : "");
}

/// The steps of a fetch of `path`, for an editor on `channel` with the settings at `global`.
std::vector<Step> fetched(const BasicModuleTruss& module, const SynthPath& path, int channel, const SynthPathInts& settings) {
  // The fake editor needs its channel, trusses and settings before fetchSteps runs, because the
  // steps are worked out from them: channel 2 and temp patch 42 end up as the bytes C2 2A.
  FakeEditor editor;
  editor.channel = channel;
  editor.trusses = module.editorTruss()->sysexMap();
  editor.setPatch({global}, settings);
  std::vector<Step> out;
  const auto steps = module.editorTruss()->fetchSteps(path, editor);
  // A path without a fetch comes back as an empty list, which is what the checks on the global
  // path look for.
  if (!steps) return out;
  for (const auto& step : *steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      // Each request awaits one voice file.
      EXPECT_TRUE(r->intent && std::holds_alternative<RxMidi::FetchIntent::Eq>(r->intent->kind) && r->intent->count() == 275);
      out.push_back({'R', r->message.bytes()});
    } else if (const auto* s = std::get_if<RxMidi::FetchCommand::SendMsg>(&step.kind)) {
      out.push_back({'S', s->message.bytes()});
    } else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind)) {
      // The pause is held in seconds. Adding a half before the cast rounds to the nearest
      // millisecond: 0.1 s becomes 100.5 and then 100, and a product that falls just under 100
      // still gives 100.
      out.push_back({'W', {}, static_cast<int>(w->seconds * 1000 + 0.5)});
    }
  }
  return out;
}

// Wraps a command in the header F0 10 06 and the closing F7, so {0x04, 0x01, 0x2A} becomes F0 10
// 06 04 01 2A F7, as a step whose reply is awaited.
Step request(std::vector<std::uint8_t> command) {
  Bytes bytes{0xF0, 0x10, 0x06};
  bytes.insert(bytes.end(), command.begin(), command.end());
  bytes.push_back(0xF7);
  return {'R', bytes};
}

/// The 100 requests of a bank, each followed by 100 ms.
std::vector<Step> bankRequests() {
  // Gives 200 steps, request and pause in turn, with the location byte running from 00 to 63 hex.
  // The last request is followed by a pause too.
  std::vector<Step> out;
  for (int k = 0; k < 100; ++k) {
    out.push_back(request({0x04, 0x01, static_cast<std::uint8_t>(k)}));
    out.push_back({'W', {}, 100});
  }
  return out;
}

// Flattens the sections into one string so that titles, order and paths are compared together. A
// section opens with its title in brackets, empty brackets if it has none, and an item follows as
// a space, its title, "@" and its path. Nothing separates one section from the next.
std::string sidebar(const BasicModuleTruss& m) {
  std::string out;
  for (const auto& section : m.sections()) {
    out += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) out += " " + item.title + "@" + item.path.stringPath();
  }
  return out;
}

// The lookup uses at(), so a path without a slot transform throws and fails the test instead of
// passing with some default name.
std::string slot(const EditorTruss& editor, const SynthPath& path, int location) { return editor.slotTransforms().at(path).slot(location); }

}  // namespace

TEST(MatrixModule, TheMatrix6FetchesThroughItsTempPatch) {
  const auto& m6 = *Matrix6::moduleTruss();
  const auto& editor = *m6.editorTruss();
  EXPECT_EQ(editor.displayId(), "Matrix-6");
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {bank}}));
  EXPECT_EQ(editor.sysexMap().at({global}), Matrix6::globalTruss());
  EXPECT_EQ(editor.sysexMap().at({patch}), Matrix6::voiceTruss());
  EXPECT_EQ(editor.sysexMap().at({bank}), Matrix6::bankTruss());
  EXPECT_EQ(Matrix6::voiceTruss()->fileDataCount(), 275);

  // C2 is a program change on the third channel, as channels count from 0 here, and 2A is 42. It
  // follows the request in the lists below, so the temp patch is selected after the voice has been
  // asked for.
  const Step selectAt2{'S', {0xC2, 0x2A}};
  EXPECT_EQ(fetched(m6, {patch}, 2, {{{patch}, 42}}), (std::vector<Step>{request({0x04, 0x01, 0x2A}), selectAt2}));
  // With no settings stored, the temp patch counts as 0, both in the request and in the program
  // change.
  EXPECT_EQ(fetched(m6, {patch}, 0, {}), (std::vector<Step>{request({0x04, 0x01, 0x00}), {'S', {0xC0, 0x00}}}));
  // The upper ends of both ranges: channel 15 gives the status byte CF, and slot 99 is 63 hex.
  EXPECT_EQ(fetched(m6, {patch}, 15, {{{patch}, 99}}), (std::vector<Step>{request({0x04, 0x01, 0x63}), {'S', {0xCF, 0x63}}}));
  // The bank is asked for slot by slot, whatever the temp patch.
  EXPECT_EQ(fetched(m6, {bank}, 2, {{{patch}, 42}}), bankRequests());
  EXPECT_TRUE(fetched(m6, {global}, 2, {}).empty());

  // Settings are neither fetched nor sent; the voice takes the basic channel.
  ASSERT_EQ(editor.midiOuts().size(), 2u);
  EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{patch}));
  EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{bank}));
  EXPECT_FALSE(editor.fetchTransforms().count({global}));
  // One rule in all, the voice's. The bank has none, since its voice messages carry no channel.
  EXPECT_EQ(editor.midiChannels().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Basic>(editor.midiChannels().at({patch}).kind));
  EXPECT_EQ(slot(editor, {bank}, 7), "7");
  EXPECT_EQ(slot(editor, {bank}, 99), "99");
}

TEST(MatrixModule, TheMatrix1000SelectsItsBankFirst) {
  const auto& m1000 = *Matrix1000::moduleTruss();
  const auto& editor = *m1000.editorTruss();
  EXPECT_EQ(editor.displayId(), "Matrix-1000");
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {bank, i(0)}, {bank, i(1)}}));
  EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
  EXPECT_EQ(editor.sysexMap().at({patch}), Matrix1000::voiceTruss());
  EXPECT_EQ(editor.sysexMap().at({bank, i(1)}), Matrix1000::bankTruss());

  // Both banks are read with the same 100 requests, whose location byte runs from 0 to 99. What
  // tells the banks apart is the select message 0A with the bank number, so it has to go out
  // before the first request, with the 0C message between them.
  for (std::uint8_t b : {0, 1}) {
    std::vector<Step> expected{{'S', {0xF0, 0x10, 0x06, 0x0A, b, 0xF7}}, {'S', {0xF0, 0x10, 0x06, 0x0C, 0xF7}}};
    const auto requests = bankRequests();
    expected.insert(expected.end(), requests.begin(), requests.end());
    EXPECT_EQ(fetched(m1000, {bank, i(b)}, 3, {}), expected) << int(b);
  }
  // The edit buffer has a request of its own, 04 04 00, so the fetch depends on no temp patch and
  // ends without a program change.
  EXPECT_EQ(fetched(m1000, {patch}, 3, {}), (std::vector<Step>{request({0x04, 0x04, 0x00})}));
  EXPECT_TRUE(fetched(m1000, {global}, 3, {}).empty());

  EXPECT_EQ(slot(editor, {bank, i(0)}, 5), "5");
  // The second bank counts on from the first: its slot 0 is shown as 100 and its slot 99 as 199.
  EXPECT_EQ(slot(editor, {bank, i(1)}, 0), "100");
  EXPECT_EQ(slot(editor, {bank, i(1)}, 99), "199");

  // The voice goes out on the channel setting at global.
  const auto* channelRule = std::get_if<MidiChannelTransform::Patch>(&editor.midiChannels().at({patch}).kind);
  ASSERT_NE(channelRule, nullptr);
  EXPECT_EQ(channelRule->patch, (SynthPath{global}));
  EXPECT_EQ(channelRule->param, (SynthPath{channel}));

  // A changed slot of bank 1: the bank select, then the voice to its memory, 100 ms after each.
  ASSERT_EQ(editor.midiOuts().size(), 3u);
  EXPECT_EQ(editor.midiOuts()[2].first, (SynthPath{bank, i(1)}));
  EXPECT_EQ(editor.midiOuts()[2].second.throttle(), 0);
  // A full bank of 100 blank voices, because the change below names a slot by its index, 3, and
  // that slot's voice has to be there to be sent.
  SysexBodyData::Bank voices(100, SysexBodyData::single(Bytes(Matrix6::bodyCount, 0)));
  FakeEditor fake;
  const auto command = midiCommand(editor.midiOuts()[2].second, BankChange::patchChange({{3, nullptr}}), SysexBodyData::bank(voices), fake);
  ASSERT_TRUE(command);
  const auto& sent = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.items()[0].first.bytes(), (Bytes{0xF0, 0x10, 0x06, 0x0A, 0x01, 0xF7}));
  const Bytes voice = sent.items()[1].first.bytes();
  // 275 bytes are five of header, 268 for the 134 body bytes in halves, the checksum and F7. The
  // size is asserted first because the next line slices the message.
  ASSERT_EQ(voice.size(), 275u);
  // Location 03 is the slot within the bank. The bank number does not appear in this message, so
  // it relies on the select sent ahead of it.
  EXPECT_EQ(Bytes(voice.begin(), voice.begin() + 5), (Bytes{0xF0, 0x10, 0x06, 0x01, 0x03}));
  for (const auto& [message, pause] : sent) EXPECT_DOUBLE_EQ(pause, 0.1);
}

TEST(MatrixModule, ThreeModelsTwoEditors) {
  const auto& m6 = *Matrix6::moduleTruss();
  const auto& m6r = *Matrix6r::moduleTruss();
  const auto& m1000 = *Matrix1000::moduleTruss();
  EXPECT_EQ(m6.productId(), "talmund.matrix6");
  EXPECT_EQ(m6r.productId(), "talmund.matrix6r");
  EXPECT_EQ(m1000.productId(), "talmund.matrix1000");
  EXPECT_EQ(m6.model(), "Matrix-6");
  EXPECT_EQ(m6r.model(), "Matrix-6r");
  EXPECT_EQ(m1000.model(), "Matrix-1000");
  // The two modules share one editor truss, which is why the Matrix-6R's editor shows the name
  // Matrix-6 although its model is "Matrix-6r".
  EXPECT_EQ(m6r.editorTruss(), m6.editorTruss());
  EXPECT_EQ(m6r.editorTruss()->displayId(), "Matrix-6");

  EXPECT_EQ(sidebar(m6), "[] Global@/global Voice@/patch[Voice Bank] Bank 0-99@/bank");
  EXPECT_EQ(sidebar(m6r), sidebar(m6));
  EXPECT_EQ(sidebar(m1000), "[] Global@/global Voice@/patch[Voice Bank] Bank 0-99@/bank/0 Bank 100-199@/bank/1");
  // The Matrix-1000's Global page is its channel alone; the Matrix-6's the settings page.
  const auto m1000Items = m1000.sections()[0].items();
  const auto* channelPage = m1000Items[0].controller.page();
  // The page pointer is null when an item's controller is not a page, so the test stops here
  // before the next check dereferences it.
  ASSERT_NE(channelPage, nullptr);
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::fields(*channelPage).builders[0])[0][0], "MIDI Channel@_channel");
  const auto m6Items = m6.sections()[0].items();
  const auto* settingsPage = m6Items[0].controller.page();
  ASSERT_NE(settingsPage, nullptr);
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(*settingsPage, "main")),
            (std::vector<PageEffects::Strings>{{"MIDI Channel@_channel", "Temp Patch #@_patch"}}));

  for (const BasicModuleTruss* m : {&m6, &m6r, &m1000}) {
    SCOPED_TRACE(m->model());
    EXPECT_EQ(m->colorGuide(), (std::vector<std::string>{"#e8a833", "#1a7bf5", "#9aec2c", "#ff3ba6"}));
    ASSERT_TRUE(m->dirMap());
    // The directory name is looked up through a callback. This one answers from the module's own
    // map and gives nullopt for a key that is not in it.
    EXPECT_EQ(SynthPath{bank}.directory([m](const SynthPath& key) -> std::optional<std::string> {
      const auto found = m->dirMap()->find(key);
      return found == m->dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    }),
              "Banks");
    EXPECT_EQ(m->title(m->defaultIndexPath()), "Voice");
    EXPECT_TRUE(m->core().configPaths.empty());
    EXPECT_FALSE(m->postAddMessage());
  }
}

}  // namespace MatrixModuleTests
