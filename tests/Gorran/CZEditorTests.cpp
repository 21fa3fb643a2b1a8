// The CZ editors over the five models' rows: paths, requests for the temporary voice and the
// bank slots, what an edit sends, the voice's channel and the slot names.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Gorran/CZ/CZ.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CZEditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Gorran;
using zv::testing::FakeEditor;

namespace {

// What differs between the models: the number of bank slots, whether slots are named by letter
// ("A1") or by number ("Int-1"), and whether the CZ-1's own voice format and request command
// apply.
struct Row {
  std::string name;
  int bankCount;
  bool letters, cz1;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> list{{"CZ-101", 16, false, false},
                                     {"CZ-1000", 16, false, false},
                                     {"CZ-3000", 32, true, false},
                                     {"CZ-5000", 32, true, false},
                                     {"CZ-1", 64, true, true}};
  return list;
}

/// The fetch steps of a path as "request <first 10 bytes> =<count>" and "wait <ms>".
std::vector<std::string> fetchText(const BasicEditorTruss& editor, const SynthPath& path, int channel) {
  // The fake editor gets the truss map and the channel, since the requests carry the channel in
  // their bytes. A path without fetch steps gives the same empty list as one with zero steps.
  FakeEditor live;
  live.channel = channel;
  live.trusses = editor.sysexMap();
  std::vector<std::string> out;
  const auto steps = editor.fetchSteps(path, live);
  if (!steps) return out;
  for (const auto& step : *steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      std::string hex;
      // Each byte becomes two uppercase digits, with a space before all but the first, so ten
      // bytes take 29 characters.
      for (auto b : r->message.bytes()) {
        static const char* digits = "0123456789ABCDEF";
        hex += std::string(hex.empty() ? "" : " ") + digits[b >> 4] + digits[b & 0x0F];
      }
      // The number is the reply size the request expects; a request that states none shows " ?"
      // instead.
      out.push_back(hex + (r->intent ? " =" + std::to_string(r->intent->count()) : " ?"));
    } else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind)) {
      // Adding 0.5 before the cast rounds to the nearest millisecond, so a 0.1 that is slightly
      // off in binary still reads 100.
      out.push_back("wait " + std::to_string(static_cast<int>(w->seconds * 1000 + 0.5)));
    } else {
      // Other kinds of step keep their place in the list, so an unexpected one fails a comparison
      // instead of vanishing.
      out.push_back("other");
    }
  }
  return out;
}

}  // namespace

// Runs the same checks on each row, so a model that needs a special case has to state it in the
// row. The trace names the model in a failure.
TEST(CZEditor, FiveModelsOneBuilder) {
  for (const auto& row : rows()) {
    SCOPED_TRACE(row.name);
    const auto editor = CZ101::editorTruss(row.name, row.bankCount, row.letters, row.cz1);
    EXPECT_EQ(editor->displayId(), row.name);
    // The order matters below: midiOuts is read by position, with 1 for the voice and 2 for the
    // bank.
    EXPECT_EQ(editor->paths(), (std::vector<SynthPath>{{global}, {sp::voice}, {bank, sp::voice}}));
    const auto& voice = *std::dynamic_pointer_cast<const SinglePatchTruss>(editor->sysexMap().at({sp::voice}));
    EXPECT_EQ(voice.displayId(), row.cz1 ? "cz1.voice" : "cz101.voice");
    const auto bankTruss = std::dynamic_pointer_cast<const SingleBankTruss>(editor->sysexMap().at({bank, sp::voice}));
    ASSERT_TRUE(bankTruss);
    EXPECT_EQ(bankTruss->core.initBodyData.size(), static_cast<std::size_t>(row.bankCount));

    // The temporary voice is location 60; the CZ-1 asks with 11. Its answer, like a bank
    // slot's, has no location byte.
    const std::string command = row.cz1 ? "11" : "10";
    EXPECT_EQ(fetchText(*editor, {sp::voice}, 0),
              (std::vector<std::string>{"F0 44 00 00 70 " + command + " 60 70 31 F7 =" + (row.cz1 ? "295" : "263")}));
    const auto slots = fetchText(*editor, {bank, sp::voice}, 2);
    // Each slot takes two steps, a request and a wait, so 16 slots give 32 steps and the last
    // request is second from the end.
    ASSERT_EQ(slots.size(), static_cast<std::size_t>(2 * row.bankCount));
    const std::string first = row.cz1 ? "00" : "20";
    EXPECT_EQ(slots[0], "F0 44 00 00 72 " + command + " " + first + " 72 31 F7 =" + (row.cz1 ? "295" : "263"));
    EXPECT_EQ(slots[1], "wait 100");
    // The last location is the first plus the slot count less one: 0x20 + 15 = 0x2F, 0x20 + 31 =
    // 0x3F, and for the CZ-1 0 + 63 = 0x3F.
    EXPECT_EQ(slots[slots.size() - 2], "F0 44 00 00 72 " + command + " " +
                                           (row.cz1               ? "3F"
                                            : row.bankCount == 32 ? "3F"
                                                                  : "2F") +
                                           " 72 31 F7 =" + (row.cz1 ? "295" : "263"));
    // Channel 15 shows in both channel bytes as 7F. The 31 characters are the ten bytes and " =",
    // without the reply size.
    EXPECT_EQ(fetchText(*editor, {sp::voice}, 15)[0].substr(0, 31), "F0 44 00 00 7F " + command + " 60 7F 31 F7 =");

    // Any voice change sends the whole voice to 60; a bank slot to its location.
    FakeEditor live;
    const Bytes body = voice.core.initBodyData;
    // The change names octave 2 while the body stays the initial one, so equality with
    // fileData(body) shows that the message is built from the body and not from the change.
    const auto sent = midiCommand(editor->midiOuts()[1].second, PatchChange::paramsChange(SynthPathInts{{{octave}, 2}}),
                                  SysexBodyData::single(body), voice, live);
    ASSERT_TRUE(sent);
    const auto& messages = std::get<RxMidi::Command::SendMulti>(sent->kind).messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first.bytes(), voice.fileData(body));
    // One byte more than the replies expected above (264 against 263, 296 against 295): the
    // location byte.
    EXPECT_EQ(messages[0].first.bytes().size(), row.cz1 ? 296u : 264u);
    EXPECT_EQ(editor->midiOuts()[1].second.throttle(), 100);
    EXPECT_EQ(editor->midiOuts()[2].second.throttle(), 200);
    std::vector<SysexBodyData> entries(static_cast<std::size_t>(row.bankCount), SysexBodyData::single(body));
    // The change gives slot 5 a null patch; the bytes to send come from the bank entries.
    const auto slot = midiCommand(editor->midiOuts()[2].second, BankChange::patchChange({{5, nullptr}}), SysexBodyData::bank(entries),
                                  live);
    ASSERT_TRUE(slot);
    const auto& slotMessages = std::get<RxMidi::Command::SendMulti>(slot->kind).messages;
    ASSERT_EQ(slotMessages.size(), 1u);
    // Byte 6 is the location, after F0, the four header bytes and the command: 0x20 + 5 = 0x25, or
    // plain 5 on the CZ-1.
    EXPECT_EQ(slotMessages[0].first.bytes()[6], row.cz1 ? 0x05 : 0x25);
    EXPECT_DOUBLE_EQ(slotMessages[0].second, 0.1);

    // The voice goes out on the channel of the global settings.
    live.setPatch({global}, SynthPathInts{{{channel}, 6}});
    // The stored channel counts from 0. A 6 differs from the 0 passed as the last argument, so the
    // answer must come from the settings.
    EXPECT_EQ(editor->channel({sp::voice}, live, 0), 6);
    const auto& names = editor->slotTransforms().at({bank, sp::voice});
    EXPECT_EQ(names.slot(0), row.letters ? "A1" : "Int-1");
  }
  EXPECT_EQ(CZ101::slotName(15), "Int-16");
  // Eight slots to a letter: 9 is 1 × 8 + 1, the second of B, and 63 is 7 × 8 + 7, the eighth of
  // H.
  EXPECT_EQ(CZ101::letterSlotName(9), "B2");
  EXPECT_EQ(CZ101::letterSlotName(63), "H8");
}

}  // namespace CZEditorTests
