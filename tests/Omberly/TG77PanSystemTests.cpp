/*
 * Tests pan and system data as MIDI bytes: dumps, the pan bank, single edits and names. Bodies are
 * filled with a pattern, changed through the trusses and turned into messages by the transforms,
 * while a fake editor supplies the device number. The bytes are then compared directly or read
 * back into a body that must equal the first. Edits go into the body before the change is sent,
 * because the transform is given both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77PanSystemTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& panTruss() { return *Pan::patchTruss(); }
const MultiPatchTruss& panBank() { return *Pan::bankTruss(); }
const SinglePatchTruss& systemTruss() { return *System::patchTruss(); }

// Device number 1 becomes 0 in the low half of a message's third byte: 0x10 in an edit, 0x00 in a
// dump.
FakeEditor deviceOne() {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 1}});
  return editor;
}

struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

// No command gives empty lists. A command of another kind than SendMulti makes std::get throw.
Sent sentOf(const std::optional<RxMidi::Command>& command) {
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

// Repeatable filler: seed 3 gives 33, 38, 43 and so on. The mask keeps values within the 7 bits of
// a MIDI data byte, and steps of 5 repeat only after 128 bytes, so a shifted byte shows.
Bytes patterned(std::size_t count, int seed) {
  Bytes body(count);
  for (std::size_t k = 0; k < count; ++k) body[k] = static_cast<std::uint8_t>((k * 5 + static_cast<std::size_t>(seed) * 11) & 0x7F);
  return body;
}

// Slots differ in both seed and name, so a pan read into the wrong slot can't compare equal. The
// name is set last and replaces the pattern in its bytes.
MultiBody panBankOf(int seed) {
  MultiBody body;
  for (int n = 0; n < 32; ++n) {
    Bytes pan = patterned(27, seed + n);
    panTruss().setName(pan, "Pan " + std::to_string(n));
    body.emplace(SynthPath{i(n)}, pan);
  }
  return body;
}

// Gives the text shown for a stored value. Option lists are read with at, which throws for a value
// they lack; other spans add their display offset, so 70 with an offset of -64 reads 6.
std::string shown(const SinglePatchTruss& truss, const SynthPath& path, int stored) {
  const auto& span = truss.parm(path)->span;
  if (span.isOptions()) return span.options().at(stored);
  return std::to_string(stored + span.dispOff());
}

}  // namespace

TEST(TG77Pan, Dump) {
  EXPECT_EQ(panTruss().displayId(), "Pan");
  const Bytes file = panTruss().fileData(Bytes(27, 0));
  // These are 32 header bytes, 27 of body, a checksum at index 59 and the closing F7. The count
  // 0x35 is 53, which leaves out the first six bytes and the last two.
  ASSERT_EQ(file.size(), 61u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0xF0, 0x43, 0x0F, 0x7A, 0x00, 0x35}));
  EXPECT_EQ(file[30], 0x7F);
  EXPECT_EQ(file[31], 0x00);
  EXPECT_EQ(file[59], 0x40);

  const auto& parms = Pan::parms();
  ASSERT_EQ(parms.size(), 17u);
  // Table index, body byte and the number sent in an edit coincide, so inserting a parameter
  // shifts those after it. Bytes 0 to 16 are parameters; 17 to 26 are left for the name.
  for (std::size_t k = 0; k < parms.size(); ++k) {
    EXPECT_EQ(parms[k].b, static_cast<int>(k));
    EXPECT_EQ(parms[k].p, 0x0A00);
    EXPECT_EQ(parms[k].extra.at(0), static_cast<int>(k));
  }
  EXPECT_EQ(parms[9].path, (SynthPath{level, i(-1)}));
  EXPECT_EQ(parms[16].path, (SynthPath{loop, pt}));
  EXPECT_EQ(shown(panTruss(), {loop, pt}, 0), "1");
  EXPECT_EQ(shown(panTruss(), {level, i(-1)}, 32), "0");
  EXPECT_EQ(shown(panTruss(), {src}, 2), "LFO");

  const Bytes& init = panTruss().core.initBodyData;
  EXPECT_EQ(panTruss().getName(init), "Center");
  const Bytes body = patterned(27, 3);
  EXPECT_EQ(panTruss().bodyData(panTruss().fileData(body)), body);
}

TEST(TG77Pan, Bank) {
  EXPECT_EQ(panBank().displayId(), "Pan Bank");
  const MultiBody body = panBankOf(1);
  const Bytes file = panBank().fileData(body);
  // 32 dumps of 61 bytes each. Byte 30 is 00 here, where a lone pan has 7F, and byte 31 carries
  // the slot.
  ASSERT_EQ(file.size(), 1952u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 32u);
  EXPECT_EQ(messages[0].bytes()[30], 0x00);
  EXPECT_EQ(messages[0].bytes()[31], 0x00);
  EXPECT_EQ(messages[31].bytes()[31], 0x1F);
  EXPECT_EQ(panBank().bodyData(file), body);
  EXPECT_TRUE(panBank().isValidFileData(file));

  // The slot comes from bits 0-5 of the memory number; missing slots hold the initial pan and
  // an unnamed pan keeps its blank name.
  Bytes unnamed = panTruss().fileData(Bytes(27, 0));
  unnamed[30] = 0x00;
  // 0x46 is 70, and its low six bits leave 6, the slot read below.
  unnamed[31] = 0x46;
  const MultiBody read = panBank().fromMidiFn.call(SysexParser::midiMessages(unnamed));
  ASSERT_EQ(read.size(), 32u);
  EXPECT_EQ(panTruss().getName(read.at({i(6)})), "");
  EXPECT_EQ(read.at({i(6)}), Bytes(27, 0));
  EXPECT_EQ(read.at({i(0)}), panTruss().core.initBodyData);

  EXPECT_EQ(Pan::someBankTruss()->patchCount(), 32);
  const Bytes someFile = Pan::someBankTruss()->fileData(BankBody(32, Bytes(27, 1)));
  EXPECT_EQ(someFile.size(), 1952u);
}

TEST(TG77Pan, Edits) {
  const FakeEditor editor = deviceOne();
  MultiBody body = panBankOf(2);
  // The body is captured by reference, so a command sees changes made to it just before the call.
  const auto command = [&](const PatchChange& change) {
    return sentOf(midiCommand(Pan::bankTransform(), change, SysexBodyData::multi(body), panBank(), editor));
  };
  panBank().setValue(body, {i(5), level, i(-1)}, 40);
  // The path part needs sp:: because level already names the variable being declared.
  const auto level = command(PatchChange::paramsChange(SynthPathInts{{{i(5), sp::level, i(-1)}, 40}}));
  ASSERT_EQ(level.messages.size(), 1u);
  // After 0A come slot 5, a zero, parameter number 9 and the value in two 7-bit parts: 40 is sent
  // as 00 28.
  EXPECT_EQ(level.messages[0], (Bytes{0xF0, 0x43, 0x10, 0x34, 0x0A, 0x05, 0x00, 0x09, 0x00, 0x28, 0xF7}));
  EXPECT_DOUBLE_EQ(level.pauses[0], 0.01);

  // A rename sends the ten characters; a byte above 7F as its top bit and the rest.
  panBank().setName(body, {i(2)}, "Swirl");
  // Byte 19 is the third name character (17 + 2). Changing it after the rename shows that the
  // messages take their characters from the body, not from the text in the change.
  body[{i(2)}][19] = 0xC1;
  const auto renamed = command(PatchChange::nameChange({i(2)}, "Swirl"));
  ASSERT_EQ(renamed.messages.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(Bytes(renamed.messages[k].begin(), renamed.messages[k].begin() + 7), (Bytes{0xF0, 0x43, 0x10, 0x34, 0x0A, 0x02, 0x00}));
    // 0x11 is 17, the first name byte, so the messages address bytes 17 to 26 in order.
    EXPECT_EQ(renamed.messages[k][7], 0x11 + k);
  }
  EXPECT_EQ(renamed.messages[0][8], 0x00);
  EXPECT_EQ(renamed.messages[0][9], 'S');
  EXPECT_EQ(renamed.messages[2][8], 0x01);
  EXPECT_EQ(renamed.messages[2][9], 0x41);

  const auto whole = command(PatchChange::push());
  EXPECT_EQ(whole.messages.size(), 32u);
  EXPECT_EQ(Pan::bankTransform().throttle(), 100);
}

TEST(TG77System, DumpAndNames) {
  EXPECT_EQ(systemTruss().displayId(), "System");
  const Bytes file = systemTruss().fileData(Bytes(64, 0));
  // The header is the same 32 bytes, followed by 64 of body, the checksum at index 96 and F7. The
  // count 0x5A is 90, or 98 - 8.
  ASSERT_EQ(file.size(), 98u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0xF0, 0x43, 0x0F, 0x7A, 0x00, 0x5A}));
  EXPECT_EQ(file[96], 0x32);
  EXPECT_EQ(std::string(file.begin() + 6, file.begin() + 16), "LM  8101SY");

  const auto& parms = System::parms();
  ASSERT_EQ(parms.size(), 14u);
  // Settings start at body byte 40, behind two greeting lines of 20 characters, and end at 53. The
  // table has nothing for the ten bytes after them, yet the round trip below must keep them.
  for (std::size_t k = 0; k < parms.size(); ++k) {
    EXPECT_EQ(parms[k].b, static_cast<int>(40 + k));
    EXPECT_EQ(parms[k].p, 0x0F00);
    EXPECT_EQ(parms[k].extra.at(0), static_cast<int>(40 + k));
  }
  struct Case {
    SynthPath path;
    int stored;
    std::string text;
  };
  const Case cases[] = {
      {{rcv, channel}, 16, "Omni"}, {{rcv, channel}, 0, "1"},  {{deviceId}, 0, "Off"},    {{deviceId}, 17, "All"},
      {{fixed, velo}, 0, "Off"},    {{fixed, velo}, 64, "64"}, {{note, shift}, 70, "6"},  {{sp::send, channel}, 15, "16"},
      {{pgm, mode}, 3, "Table"},    {{note, sp::select}, 2, "Even"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(systemTruss(), c.path, c.stored), c.text) << c.path.stringPath();

  // Two greeting lines and no name of its own; bytes past the settings come back.
  Bytes body = patterned(64, 5);
  systemTruss().setName(body, {hi}, "A greeting line that is long");
  systemTruss().setName(body, {lo}, "Second");
  EXPECT_EQ(systemTruss().getName(body, {hi}), "A greeting line that");
  EXPECT_EQ(systemTruss().getName(body, {lo}), "Second");
  EXPECT_FALSE(systemTruss().getName(body));
  const Bytes back = systemTruss().bodyData(systemTruss().fileData(body));
  EXPECT_EQ(back, body);
  EXPECT_EQ(systemTruss().getValue(systemTruss().core.initBodyData, {deviceId}), 1);
}

TEST(TG77System, Edits) {
  const FakeEditor editor = deviceOne();
  Bytes body(64, 0);
  const auto command = [&](const PatchChange& change) {
    return sentOf(midiCommand(System::patchTransform(), change, SysexBodyData::single(body), systemTruss(), editor));
  };
  systemTruss().setValue(body, {note, shift}, 70);
  const auto shift = command(PatchChange::paramsChange(SynthPathInts{{{note, sp::shift}, 70}}));
  ASSERT_EQ(shift.messages.size(), 1u);
  // With no slot to name, 0F is followed by two zeros, then number 0x28 (40) and the value 70 as
  // 00 46.
  EXPECT_EQ(shift.messages[0], (Bytes{0xF0, 0x43, 0x10, 0x34, 0x0F, 0x00, 0x00, 0x28, 0x00, 0x46, 0xF7}));

  systemTruss().setName(body, {lo}, "x");
  const auto greeting = command(PatchChange::nameChange({lo}, "x"));
  // A pan's name goes out character by character, but a greeting change sends the whole 98-byte
  // system dump.
  ASSERT_EQ(greeting.messages.size(), 1u);
  EXPECT_EQ(greeting.messages[0].size(), 98u);
  EXPECT_EQ(greeting.messages[0][2], 0x00);
  EXPECT_DOUBLE_EQ(greeting.pauses[0], 0.01);

  // The device number the module's messages carry comes from here: Off and no editor give 0F.
  FakeEditor off;
  off.setPatch({global}, SynthPathInts{{{deviceId}, 0}});
  EXPECT_EQ(sentOf(midiCommand(System::patchTransform(), PatchChange::push(), SysexBodyData::single(body), systemTruss(), off)).messages.at(0)[2],
            0x0F);
  // A stored 17, shown as All, gives the same third byte as device 1.
  FakeEditor all;
  all.setPatch({global}, SynthPathInts{{{deviceId}, 17}});
  EXPECT_EQ(sentOf(midiCommand(System::patchTransform(), PatchChange::push(), SysexBodyData::single(body), systemTruss(), all)).messages.at(0)[2],
            0x00);
}

}  // namespace TG77PanSystemTests
