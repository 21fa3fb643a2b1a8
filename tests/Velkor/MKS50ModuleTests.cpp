/*
 * Checks how the MKS-50 module is put together: which truss, send transform, channel, slot naming
 * and fetch belongs to each path, and what the sidebar shows. The helpers ask the editor truss for
 * the fetch step of a path and then decide, from the step's intent and the path's truss together,
 * whether received bytes end the fetch. The last test sets the trusses of related formats against
 * each other, changing one frame byte at a time while the length stays the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/AlphaJuno/MKS50Patch.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace MKS50ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

const BasicModuleTruss& mks50() { return *MKS50::moduleTruss(); }
const EditorTruss& mks50Editor() { return *MKS50::editorTruss(); }

// Gives the one request a fetch of the path consists of. No steps, or more than one, throws
// logic_error, and a step of another kind makes std::get throw, so a test fails and does not go on
// with a wrong request.
RxMidi::FetchCommand::RequestMsg requestOf(const SynthPath& path) {
  FakeEditor editor;
  editor.trusses = mks50Editor().sysexMap();
  const auto steps = mks50Editor().fetchSteps(path, editor);
  if (!steps || steps->size() != 1) throw std::logic_error("not one fetch step at " + path.stringPath());
  return std::get<RxMidi::FetchCommand::RequestMsg>((*steps)[0].kind);
}

/// Whether a fetch of the path is over once `received` has arrived: the reply the step awaits
/// is there, and the path's truss calls the data complete.
bool fetched(const SynthPath& path, const Bytes& received) {
  const auto r = requestOf(path);
  const auto truss = mks50Editor().sysexMap().at(path);
  // A dynamic intent judges the bytes itself; the other kinds are met once at least count bytes
  // are there. Too many bytes also pass here, which is why the truss is asked as well.
  const bool replyDone = std::visit(
      [&](const auto& k) -> bool {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, RxMidi::FetchIntent::Dynamic>) {
          return k.isComplete(received);
        } else {
          return static_cast<int>(received.size()) >= k.count;
        }
      },
      r.intent->kind);
  // Both must agree. For a chord, 31 bytes of patch would satisfy a count of 14, and only the
  // truss sees that no chord is among them.
  return replyDone && truss->isCompleteFetch(received);
}

// Names the variant's alternative, so sidebar rows can be compared as text. A kind not listed here
// shows up as "other" and fails the comparison.
std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Drum>(c.kind)) return "drum";
  return "other";
}

// Resolves a path to its folder through the module's map. A key that is not in the map is answered
// with nullopt, and directory() decides what follows from that.
std::string folderOf(const SynthPath& path) {
  return path.directory([](const SynthPath& key) -> std::optional<std::string> {
    const auto found = mks50().dirMap()->find(key);
    // The iterator may only be compared with end() of the same map, so both dirMap() calls have to
    // reach one map and not two copies.
    return found == mks50().dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

}  // namespace

// Pins the wiring of the editor: the order of its paths, their trusses, what is sent and how fast,
// the channels and the slot names.
TEST(MKS50Module, WhatLivesWhereAndHowItIsSent) {
  const auto& editor = mks50Editor();
  EXPECT_EQ(editor.displayId(), "MKS-50");
  const std::vector<SynthPath> paths{
      {global}, {tone}, {bank, tone, i(0)}, {bank, tone, i(1)}, {patch}, {bank, patch, i(0)}, {bank, patch, i(1)}, {chord}, {bank, chord}};
  // The order counts here as well as the content, since whole vectors are compared.
  EXPECT_EQ(editor.paths(), paths);
  EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
  EXPECT_EQ(editor.sysexMap().at({tone}), AlphaJunoTone::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({bank, tone, i(1)}), AlphaJunoTone::bankTruss());
  EXPECT_EQ(editor.sysexMap().at({patch}), MKS50Patch::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({bank, patch, i(0)}), MKS50Patch::bankTruss());
  EXPECT_EQ(editor.sysexMap().at({chord}), MKS50::chordTruss());
  EXPECT_EQ(editor.sysexMap().at({bank, chord}), MKS50::chordBankTruss());

  // Both lists are filled in one pass, so the same index means the same path in each: tone and
  // patch are throttled at 20, the chord and the banks at 30. The global settings have no output.
  std::vector<SynthPath> outs;
  std::vector<int> throttles;
  for (const auto& [path, transform] : editor.midiOuts()) {
    outs.push_back(path);
    throttles.push_back(transform.throttle());
  }
  EXPECT_EQ(
      outs,
      (std::vector<SynthPath>{
          {tone}, {patch}, {chord}, {bank, tone, i(0)}, {bank, tone, i(1)}, {bank, patch, i(0)}, {bank, patch, i(1)}, {bank, chord}}));
  EXPECT_EQ(throttles, (std::vector<int>{20, 20, 30, 30, 30, 30, 30, 30}));

  // Tone, patch and chord follow the module's channel.
  EXPECT_EQ(editor.midiChannels().size(), 3u);
  FakeEditor live;
  // The channel is set in the live global patch to 11, a value that differs from the 0 passed to
  // channel() below, so the result must come from the patch.
  live.setPatch({global}, SynthPathInts{{{channel}, 11}});
  for (const SynthPath& p : {SynthPath{tone}, SynthPath{patch}, SynthPath{chord}})
    EXPECT_EQ(editor.channel(p, live, 0), 11) << p.stringPath();

  // Slots: 11 ... 88 in the tone and patch banks, 1 ... 16 in the chord bank.
  const auto& slots = editor.slotTransforms();
  // One for each bank; the single tone, patch and chord have no slots.
  EXPECT_EQ(slots.size(), 5u);
  for (const SynthPath& p :
       {SynthPath{bank, tone, i(0)}, SynthPath{bank, tone, i(1)}, SynthPath{bank, patch, i(0)}, SynthPath{bank, patch, i(1)}}) {
    // Tone and patch slots are named by two digits from 1 to 8, group and then number. Slot 9 is 9
    // / 8 = 1 and 9 % 8 = 1, and with one added to each that is "22".
    EXPECT_EQ(slots.at(p).slot(0), "11") << p.stringPath();
    EXPECT_EQ(slots.at(p).slot(9), "22") << p.stringPath();
    EXPECT_EQ(slots.at(p).slot(63), "88") << p.stringPath();
  }
  EXPECT_EQ(slots.at({bank, chord}).slot(0), "1");
  EXPECT_EQ(slots.at({bank, chord}).slot(15), "16");
}

// Changing names in a tone bank must reach the patch as options of its two tone parameters, one
// output for each bank.
TEST(MKS50Module, ThePatchPublishesTheNamesOfBothToneBanks) {
  const auto& outs = mks50Editor().extraParamOuts();
  ASSERT_EQ(outs.size(), 2u);
  const std::pair<SynthPath, SynthPath> expected[] = {{{bank, tone, i(0)}, {tone, name, i(0)}}, {{bank, tone, i(1)}, {tone, name, i(1)}}};
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(outs[k].first, (SynthPath{patch}));
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[k].second.kind);
    // Stops before the null pointer is used if an output is of another kind than bank names.
    ASSERT_TRUE(names);
    EXPECT_EQ(names->bank, expected[k].first);
    EXPECT_EQ(names->param, expected[k].second);
  }
  // Only the first and last slots get names of their own, so an option that is shifted by one slot
  // would show.
  std::vector<std::string> toneNames(64, "Tone");
  toneNames[0] = "Brass";
  toneNames[63] = "Strings";
  const auto* a = std::get_if<ParamOutTransform::BankNames>(&outs[0].second.kind);
  const auto* b = std::get_if<ParamOutTransform::BankNames>(&outs[1].second.kind);
  // The name block adds the bank letter and slot in front of the stored name; the letter is what
  // tells equal slots of the two banks apart.
  const auto aOptions = bankNameOptions(toneNames, a->nameBlock, nullptr);
  const auto bOptions = bankNameOptions(toneNames, b->nameBlock, nullptr);
  EXPECT_EQ(aOptions.at(0), "a11: Brass");
  EXPECT_EQ(aOptions.at(9), "a22: Tone");
  EXPECT_EQ(bOptions.at(63), "b88: Strings");
  // Index 8 is the first slot of the second group: 8 / 8 + 1 is 2 and 8 % 8 + 1 is 1.
  EXPECT_EQ(MKS50::toneBankName(8, "Pad", "a"), "a21: Pad");
}

TEST(MKS50Module, FetchesWaitForWhatTheInstrumentSends) {
  const std::pair<SynthPath, int> counts[] = {{{tone}, 54},  {{bank, tone, i(0)}, 4256},  {{bank, tone, i(1)}, 4256},
                                              {{patch}, 31}, {{bank, patch, i(0)}, 4256}, {{bank, patch, i(1)}, 4256},
                                              {{chord}, 14}, {{bank, chord}, 202}};
  // Each path but the global settings can be fetched.
  EXPECT_EQ(mks50Editor().fetchTransforms().size(), 8u);
  for (const auto& [path, count] : counts) {
    SCOPED_TRACE(path.stringPath());
    const auto r = requestOf(path);
    // The request is an empty sysex frame that asks for nothing: the data has to be sent from the
    // instrument, and the fetch only waits for it.
    EXPECT_EQ(r.message.bytes(), (Bytes{0xF0, 0xF7}));
    ASSERT_TRUE(r.intent);
    EXPECT_EQ(r.intent->count(), count);
    const auto& truss = *mks50Editor().sysexMap().at(path);
    const Bytes data = truss.fileData(truss.initSysexBodyData());
    // The expected count must equal the length of what the truss writes itself, so a format change
    // that touches only one of the two is noticed.
    ASSERT_EQ(static_cast<int>(data.size()), count);
    EXPECT_TRUE(fetched(path, data));
    // One byte less must leave the fetch open, or a cut message would be taken as finished.
    EXPECT_FALSE(fetched(path, Bytes(data.begin(), data.end() - 1)));
  }
  // A bank is not there until its sixteenth message.
  const Bytes patchBank = MKS50Patch::bankTruss()->fileData(MKS50Patch::bankTruss()->core.initBodyData);
  // A bank is 16 messages of 266 bytes, 4256 in all. Without the last one the data still ends on a
  // whole message, so it is the total that has to show the gap.
  EXPECT_FALSE(fetched({bank, patch, i(1)}, Bytes(patchBank.begin(), patchBank.end() - 266)));

  // The chord may come after the patch: the patch alone does not end the fetch with a chord
  // of zeros.
  const Bytes patchMessage = MKS50Patch::patchTruss()->fileData(MKS50Patch::patchTruss()->core.initBodyData);
  const Bytes chordMessage = MKS50::chordTruss()->fileData(Bytes{48, 52, 55, 127, 127, 127});
  // The patch is longer than a chord, 31 bytes against 14, so the length alone would end the fetch
  // too early.
  EXPECT_FALSE(fetched({chord}, patchMessage));
  Bytes both = patchMessage;
  both.insert(both.end(), chordMessage.begin(), chordMessage.end());
  EXPECT_TRUE(fetched({chord}, both));
  EXPECT_EQ(MKS50::chordTruss()->bodyData(both), (Bytes{48, 52, 55, 127, 127, 127}));
}

TEST(MKS50Module, ModuleAndSidebar) {
  // The prefix is taken from the manufacturer and not written out, so the product id follows it.
  const std::string maker(Manufacturer(Manufacturer::Case::velkor).shortId());
  EXPECT_EQ(mks50().productId(), maker + ".mks50");
  EXPECT_EQ(mks50().model(), "MKS-50");
  EXPECT_EQ(mks50().editorTruss(), MKS50::editorTruss());
  EXPECT_EQ(mks50().colorGuide(), (std::vector<std::string>{"#01b1cf", "#3a9fe3", "#dede21", "#e5592e"}));
  // Section 0, row 1: the module opens on the tone, since row 0 holds the global settings.
  EXPECT_EQ(mks50().defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(mks50().title(mks50().defaultIndexPath()), "Tone");
  EXPECT_TRUE(mks50().core().configPaths.empty());
  EXPECT_FALSE(mks50().postAddMessage());

  // Flattens sections and items into lines of title, path and kind, so one comparison covers
  // order, grouping and controllers. A section without a title becomes "[]".
  std::vector<std::string> rows;
  for (const auto& section : mks50().sections()) {
    rows.push_back("[" + section.title().value_or("") + "]");
    for (const auto& item : section.items()) rows.push_back(item.title + "@" + item.path.stringPath() + ":" + kindOf(item.controller));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"[]", "Global@/global:custom", "Tone@/tone:voice", "Patch@/patch:voice", "Chord@/chord:drum",
                                            "[Banks]", "Tone Bank a@/bank/tone/0:bank", "Tone Bank b@/bank/tone/1:bank",
                                            "Patch Bank A@/bank/patch/0:bank", "Patch Bank B@/bank/patch/1:bank",
                                            "Chord Bank@/bank/chord:bank"}));

  // folderOf dereferences the map without a check, so its presence is required first.
  ASSERT_TRUE(mks50().dirMap());
  EXPECT_EQ(folderOf({tone}), "Tones");
  EXPECT_EQ(folderOf({bank, tone, i(1)}), "Tone Banks");
  EXPECT_EQ(folderOf({patch}), "Patches");
  EXPECT_EQ(folderOf({bank, patch, i(0)}), "Patch Banks");
  EXPECT_EQ(folderOf({chord}), "Chords");
  EXPECT_EQ(folderOf({bank, chord}), "Chord Banks");
}

// The maker's older instruments share a frame (F0 41, command, channel, format bytes) and
// several lengths: each truss takes its own kind of message, not a neighbour's of its length.
TEST(MKS50Module, EachOfTheMakersOlderFormatsTakesOnlyItsOwnMessages) {
  // One foreign message to try: a truss, the distance of a byte from the start of its message, and
  // the value that turns the message into another format's.
  struct Case {
    const char* truss;
    std::shared_ptr<const SysexTruss> of;
    // A byte of every message that another format of the same length has otherwise.
    std::size_t at;
    std::uint8_t other;
  };
  // The distances count from the F0 byte: 1 is the maker, 2 the command, and 4 and 5 the format
  // bytes. The new values are below 0x80, so the frames themselves stay whole.
  const Case cases[] = {
      {"Alpha Juno tone", AlphaJunoTone::patchTruss(), 5, 0x30},  // an MKS-50 patch message's format
      {"Alpha Juno tone bank", AlphaJunoTone::bankTruss(), 5, 0x30},
      {"MKS-50 patch", MKS50Patch::patchTruss(), 5, 0x20},
      {"MKS-50 patch bank", MKS50Patch::bankTruss(), 5, 0x20},
      {"MKS-50 chord", MKS50::chordTruss(), 5, 0x20},
      {"MKS-50 chord bank", MKS50::chordBankTruss(), 5, 0x30},
      {"JX-8P tone", JX8PTone::patchTruss(), 4, 0x23},  // the Alpha Juno's format
      {"JX-8P tone bank", JX8PTone::bankTruss(), 4, 0x23},
      {"JX-8P tone, another maker", JX8PTone::patchTruss(), 1, 0x43},
      {"Alpha Juno tone, a single parameter", AlphaJunoTone::patchTruss(), 2, 0x36},
  };
  for (const auto& [name, truss, at, other] : cases) {
    // The truss's own file has to pass first; otherwise the refusals below would prove nothing.
    const Bytes own = truss->fileData(truss->initSysexBodyData());
    EXPECT_TRUE(truss->isValidFileData(own)) << name;
    Bytes changed = own;
    // Changes the byte in each message, not only in the first, so a bank turns completely into the
    // other format. The bound on k + at keeps the write inside the buffer.
    for (std::size_t k = 0; k + at < changed.size(); ++k) {
      if (changed[k] == 0xF0) changed[k + at] = other;
    }
    EXPECT_FALSE(truss->isValidFileData(changed)) << name;
    // The fetch check must refuse as well, or foreign data of the right length would end a fetch.
    EXPECT_FALSE(truss->isCompleteFetch(changed)) << name;
    // The right length without a frame. 0x7F is also too large for a nibble, so the frameless form
    // cannot accept it either.
    EXPECT_FALSE(truss->isValidFileData(Bytes(own.size(), 0x7F))) << name;
  }
  // The forms in nibbles have no frame: every byte a nibble.
  Bytes nibbles(64, 0x0A);
  // The same 64 bytes pass as a tone and as a patch: without a frame nothing in them tells the two
  // apart.
  EXPECT_TRUE(AlphaJunoTone::patchTruss()->isValidFileData(nibbles));
  EXPECT_TRUE(MKS50Patch::patchTruss()->isValidFileData(nibbles));
  // 0x10 is the smallest value that no longer fits a nibble, and one such byte is enough to refuse
  // the whole form.
  nibbles[40] = 0x10;
  EXPECT_FALSE(AlphaJunoTone::patchTruss()->isValidFileData(nibbles));
  EXPECT_FALSE(MKS50Patch::patchTruss()->isValidFileData(nibbles));
  // A chord in nibbles is 12 bytes, two for each of its six notes. The same length filled with
  // 0x41 fails, so the length does not decide alone.
  EXPECT_TRUE(MKS50::chordTruss()->isValidFileData(Bytes(12, 0x0F)));
  EXPECT_FALSE(MKS50::chordTruss()->isValidFileData(Bytes(12, 0x41)));
}

}  // namespace MKS50ModuleTests
