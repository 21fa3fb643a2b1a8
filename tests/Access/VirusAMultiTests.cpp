// The Virus A multi, its bank and the Full Multi: the dumps, the displays, what an edit sends,
// which messages a Full Multi takes, and the memory slots its parts point at.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SentMessages.h"
#include "VirusTestData.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAMultiTests {

using namespace zv;
using namespace zv::sp;
namespace VA = Access::VirusA;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& multiTruss() { return *VA::virusAMultiTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Multis and singles are both seeded with voiceBodyCount bytes, so one helper serves both. Framed,
// such a body makes 267 bytes: 6 up to the device id, 3 command bytes, 256 of body, the checksum
// and F7.
Bytes seededBody(std::uint32_t seed) { return VirusTestData::seededSevenBit(VA::voiceBodyCount, seed); }

Bytes resource(std::string_view name) { return VirusTestData::syxResource(name); }

// Runs a change through the multi transform and gives each message as hex with its pause appended,
// as in "F0 ... F7 +10". One string comparison then checks bytes and timing together.
std::vector<std::string> sentHex(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  std::vector<std::string> out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(VA::virusMultiTransform(), change, body, multiTruss(), editor)) {
    out.push_back(hexString(bytes) + " +" + std::to_string(pause));
  }
  return out;
}

// A message as the instrument sends it: the frame, the command bytes, a body, a checksum, F7.
Bytes dump(std::uint8_t command, std::uint8_t bank, std::uint8_t program, std::uint32_t seed) {
  // With no editor the device id byte becomes 0x10, so these dumps look like the ones stored in
  // files.
  return joinedBytes(Access::virusSyx(ByteTransform::const_({command, bank, program})).call(seededBody(seed), nullptr));
}

// The command bytes after the device id.
std::string command(const Bytes& message) { return hexString(Bytes(message.begin() + 6, message.begin() + 9)); }

Bytes joined(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The flags stand for the preset banks a model has, in order. Both are present by default; {false,
// true} leaves out preset/0 but keeps preset/1.
std::shared_ptr<const FullRefTruss> fullMulti(std::vector<bool> flags = {true, true}) {
  return VA::virusFullMultiTruss(VA::virusAMultiTruss(), VA::virusAVoiceTruss(), flags);
}

}  // namespace

TEST(VirusAMulti, DumpDisplaysAndInitialMulti) {
  const Bytes file = resource("virusa-multi");
  ASSERT_EQ(file.size(), 267u);
  // Reading across: F0, the four bytes 00 20 33 01, device id 10, command 11 for a multi, then
  // bank 00 and program 00, which mean the edit buffer and not a stored slot.
  EXPECT_EQ(hexString(Bytes(file.begin(), file.begin() + 9)), "F0 00 20 33 01 10 11 00 00");
  const Bytes& init = multiTruss().core.initBodyData;
  // Writing the initial body must give the resource back byte for byte, so the checksum is
  // compared too.
  EXPECT_EQ(multiTruss().fileData(init), file);
  EXPECT_EQ(multiTruss().getName(init), "Init Multi");
  // The first, a middle and the last part, since each part's parameters are found by adding its
  // number to a base.
  for (int n : {0, 7, 15}) {
    const auto at = [&](std::string_view rest) {
      return multiTruss().getValue(init, p("part/" + std::to_string(n) + "/" + std::string(rest)));
    };
    // Each part starts on its own channel. Stored values count from 0, so part 0 holds 0, which is
    // displayed as "1".
    EXPECT_EQ(at("channel"), n);
    EXPECT_EQ(at("key/lo"), 0);
    EXPECT_EQ(at("key/hi"), 127);
    EXPECT_EQ(at("on"), 1);
    EXPECT_EQ(at("volume"), 64);
  }

  const Bytes seeded = seededBody(105);
  // fileData puts the frame on and bodyData takes it off, so a body must survive the round trip
  // unchanged.
  EXPECT_EQ(multiTruss().bodyData(multiTruss().fileData(seeded)), seeded);
  // One byte short of the 267 a multi needs.
  EXPECT_FALSE(multiTruss().isValidFileData(Bytes(266, 0)));
  EXPECT_EQ(multiTruss().displayId(), "Multi");

  const Parms& parms = VA::virusAMultiParms();
  EXPECT_EQ(parms.size(), 265u);
  const Parm& volume15 = zv::testing::parmIn(parms, "part/15/volume");
  // b is the byte in the body and p the number sent in a parameter message. The volumes of the
  // parts lie side by side from byte 144, so part 15 is at 144 + 15 = 159, while p stays the same
  // for the part number travels separately.
  EXPECT_EQ(volume15.b, 159);
  EXPECT_EQ(volume15.p, 39);
  // The flag bytes start at 240, so part 9 has 249. The same byte also holds the part's "on" bit,
  // which is why edits must leave its neighbours alone.
  EXPECT_EQ(zv::testing::parmIn(parms, "part/9/rcv/pgmChange").b, 249);
  struct Case {
    std::string_view path;
    int value;
    std::string text;
  };
  // The values sit at the ends of the ranges or on named steps. The tempo shows the stored value
  // plus 63, so 0 reads 63 and 127 reads 190; volume and delay color are centred on 64, so 64
  // reads 0 and 0 reads -64.
  const Case cases[] = {{"part/15/volume", 64, "0"},  {"part/0/key/lo", 0, "C-1"},    {"part/0/key/hi", 127, "G9"},
                        {"part/2/channel", 0, "1"},   {"part/2/bank", 3, "D"},        {"part/4/innit/volume", 0, "Off"},
                        {"part/4/out", 14, "Aux2 R"}, {"part/4/priority", 1, "High"}, {"clock", 0, "63"},
                        {"clock", 127, "190"},        {"delay/clock", 0, "Off"},      {"delay/out", 1, "Out1 L + R"},
                        {"delay/shape", 5, "S&G"},    {"delay/color", 0, "-64"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    EXPECT_EQ(zv::testing::shown(zv::testing::parmIn(parms, std::string(c.path)).span, c.value), c.text);
  }
  for (const char* path : {"part/4/out", "delay/out"}) {
    const auto outputs = zv::testing::parmIn(parms, path).span.options();
    ASSERT_EQ(outputs.size(), 15u) << path;
    EXPECT_EQ(outputs.at(0), "Out1 L") << path;
  }
}

TEST(VirusAMulti, EditsSendPartMessagesDelayMessagesOrTheDump) {
  FakeEditor editor;
  // Device id 2 differs from the 0x10 used without an editor, so the sixth byte of each message
  // proves that the id was taken from the editor.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 2}});
  Bytes body = multiTruss().core.initBodyData;
  // Bits 3, 4 and 7 of part 3's flag byte carry no parameter: an edit of bit 0 keeps them.
  body[243] = 0x9F;
  struct Case {
    std::string_view path;
    int value;
    std::string sent;
  };
  // After the device id come the page (70, 71 or 72), the part number, the parameter number and
  // the value. For part/15/key/hi at 100 that is 72 0F 24 64. Parameters that belong to no part
  // carry 00 as the part.
  const Case cases[] = {
      {"part/3/fx", 64, "F0 00 20 33 01 02 70 03 71 40 F7"},      {"part/3/on", 0, "F0 00 20 33 01 02 72 03 48 00 F7"},
      {"part/2/bank", 1, "F0 00 20 33 01 02 72 02 20 01 F7"},     {"part/15/key/hi", 100, "F0 00 20 33 01 02 72 0F 24 64 F7"},
      {"part/0/priority", 1, "F0 00 20 33 01 02 72 00 4D 01 F7"}, {"clock", 57, "F0 00 20 33 01 02 71 00 10 39 F7"},
      {"delay/time", 30, "F0 00 20 33 01 02 70 00 72 1E F7"},     {"delay/clock", 4, "F0 00 20 33 01 02 71 00 14 04 F7"},
      {"delay/color", 70, "F0 00 20 33 01 02 70 00 77 46 F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    // The body is carried from case to case, so the checks on the flag bytes below see the result
    // of all these edits together.
    multiTruss().setValue(body, p(c.path), c.value);
    EXPECT_EQ(sentHex(PatchChange::paramsChange(SynthPathInts{{p(c.path), c.value}}), body, editor),
              (std::vector<std::string>{c.sent + " +10"}));
  }
  // 0x9F with bit 0 cleared is 0x9E: the other bits of the byte are as they were set above.
  EXPECT_EQ(body[243], 0x9E);
  // Part 2's flag byte is next to part 3's and must still have its "on" bit.
  EXPECT_EQ(body[242] & 0x01, 1);

  // The delay output has no parameter message here, so its edit sends the whole multi to the edit
  // buffer.
  const auto out = sentHex(PatchChange::paramsChange(SynthPathInts{{p("delay/out"), 3}}), body, editor);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].substr(0, 26), "F0 00 20 33 01 02 11 00 00");
  // 267 bytes take two digits each with a blank between them, 267 * 3 - 1 = 800 characters, and "
  // +10" adds 4.
  EXPECT_EQ(out[0].size(), 267u * 3 - 1 + 4);

  multiTruss().setName(body, "Pads");
  const auto name = sentHex(PatchChange::nameChange({}, "Pads"), body, editor);
  ASSERT_EQ(name.size(), 10u);
  // A short name is filled up with blanks to ten characters, and the blanks are sent too.
  // Otherwise letters of a longer old name would remain in the instrument.
  const std::string letters = "Pads      ";
  for (std::size_t k = 0; k < 10; ++k) {
    // The letters have the numbers 5 to 14 on page 72: "P" goes out as 05 50, the last blank as 0E
    // 20.
    const Bytes expected{
        0xF0, 0x00, 0x20, 0x33, 0x01, 0x02, 0x72, 0x00, static_cast<std::uint8_t>(5 + k), static_cast<std::uint8_t>(letters[k]), 0xF7};
    EXPECT_EQ(name[k], hexString(expected) + " +10") << k;
  }

  SynthPathInts eight;
  // Eight parts changed in one go give one dump in place of eight parameter messages.
  for (int n = 0; n < 8; ++n) eight.set({part, i(n), volume}, 70);
  const auto whole = sentHex(PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].substr(0, 26), "F0 00 20 33 01 02 11 00 00");
}

TEST(VirusAMulti, BankOfMultisBySlot) {
  const auto& bank = *VA::virusAMultiBankTruss();
  const Bytes file = resource("virusa-multi-bank");
  // 128 multis of 267 bytes each.
  ASSERT_EQ(file.size(), 34176u);
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_FALSE(bank.isValidFileData(Bytes(file.begin(), file.end() - 1)));
  EXPECT_EQ(bank.fileData(bank.bodyData(file)), file);

  BankBody multis;
  // Each slot gets a seed of its own, 300 to 427, so a multi that lands in the wrong slot shows up
  // as a difference.
  for (int k = 0; k < VA::voiceBankCount; ++k) multis.push_back(seededBody(static_cast<std::uint32_t>(300 + k)));
  const Bytes written = bank.fileData(multis);
  ASSERT_EQ(written.size(), 34176u);
  // Slot 127 starts 127 dumps into the file. Its command bytes say bank 01 and program 7F, where
  // an edit buffer dump has 00 00.
  EXPECT_EQ(hexString(Bytes(written.begin() + 127 * 267 + 6, written.begin() + 127 * 267 + 9)), "11 01 7F");
  // Dumps in any order go to the slot their program byte names.
  MidiMessages shuffled = SysexParser::midiMessages(written);
  // The fixed seed keeps the order the same from run to run, so a failure can be repeated.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  EXPECT_EQ(bank.bodyData(joinedBytes(shuffled)), multis);

  FakeEditor editor;
  // A change that names slot 9 sends that slot alone, not the whole bank.
  const auto sent = zv::testing::sentMessages(VA::virusMultiBankTransform(), BankChange::patchChange({{9, nullptr}}), multis, editor);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(command(sent[0].first), "11 01 09");
  EXPECT_EQ(sent[0].second, 10);
}

TEST(VirusAFullMulti, ReadsTheMultiAndTheSinglesOfItsParts) {
  const Bytes part5 = dump(0x10, 0x00, 0x05, 1);
  struct Case {
    Bytes message;
    std::optional<SynthPath> path;
  };
  // The last message ends right after its command byte. It has no bank or program to read, so it
  // must give no path.
  const Case cases[] = {
      {part5, p("part/5")},
      {dump(0x10, 0x01, 0x05, 2), std::nullopt},  // a bank single
      {dump(0x10, 0x00, 0x10, 3), std::nullopt},  // past the 16 parts
      {dump(0x10, 0x00, 0x40, 4), std::nullopt},  // the single mode's edit buffer
      {dump(0x11, 0x01, 0x07, 5), p("multi")},    // a multi from the bank
      {dump(0x12, 0x01, 0x66, 6), std::nullopt},  // the global settings
      {Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x11, 0xF7}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VA::virusFullMultiPathForData(c.message), c.path) << hexString(c.message).substr(0, 26);

  const auto full = fullMulti();
  EXPECT_EQ(full->displayId(), "Full Multi");
  ASSERT_EQ(full->sections.size(), 2u);
  // The multi has a section to itself, and the 16 parts follow in the second.
  EXPECT_EQ(full->sections[0], (std::pair<std::string, std::vector<SynthPath>>{"Multi", {p("multi")}}));
  EXPECT_EQ(full->sections[1].second.size(), 16u);
  EXPECT_EQ(full->sections[1].second[15], p("part/15"));

  // The multi is seeded with 40 and the parts with 0 to 15, so no two bodies are mixed up
  // unnoticed.
  SysexBodyData::MultiSysex body{{p("multi"), SysexBodyData::single(seededBody(40))}};
  for (int n = 0; n < 16; ++n)
    body.emplace(p("part/" + std::to_string(n)), SysexBodyData::single(seededBody(static_cast<std::uint32_t>(n))));
  const auto messages = full->toMidiFn.call(body, nullptr);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(command(messages[0].bytes()), "11 00 00");
  // The multi goes first, so message 12 belongs to part 11, program 0B.
  EXPECT_EQ(command(messages[12].bytes()), "10 00 0B");
  const Bytes file = joinedBytes(messages);
  // 17 dumps of 267 bytes.
  EXPECT_EQ(file.size(), 4539u);
  EXPECT_EQ(full->bodyData(file), body);
  // Other messages among them are left out.
  EXPECT_EQ(full->bodyData(joined({dump(0x10, 0x01, 0x03, 9), file, dump(0x12, 0x01, 0x66, 6)})), body);

  // A part missing from the body gets no message at all, and nothing is sent in its place.
  body.erase(p("part/5"));
  const auto fewer = full->toMidiFn.call(body, nullptr);
  ASSERT_EQ(fewer.size(), 16u);
  for (const auto& m : fewer) EXPECT_NE(command(m.bytes()), "10 00 05");
}

// Two Viruses on one cable, device ids 3 and 5: a Full Multi written for the editor of the first
// reaches it alone, as every other dump of that editor does. Without an editor (a file) it
// carries 16, "Omni", which both take.
TEST(VirusAFullMulti, ReachesOnlyTheVirusOfItsEditor) {
  struct Virus {
    int deviceId;
    int taken = 0;
    void hear(const Bytes& m) {
      // A message counts when its header matches and its id is this instrument's own or 0x10. The
      // size is checked first because the lines after it read up to the sixth byte.
      if (m.size() > 8 && Bytes(m.begin(), m.begin() + 5) == Bytes{0xF0, 0x00, 0x20, 0x33, 0x01} && (m[5] == deviceId || m[5] == 0x10))
        ++taken;
    }
  };
  SysexBodyData::MultiSysex body{{p("multi"), SysexBodyData::single(seededBody(40))}};
  for (int n = 0; n < 16; ++n)
    body.emplace(p("part/" + std::to_string(n)), SysexBodyData::single(seededBody(static_cast<std::uint32_t>(n))));
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
  // The casts give both entries one pointer type, which the braced list needs before its element
  // type can be deduced.
  for (const auto* writer : {static_cast<const AnySynthEditor*>(&editor), static_cast<const AnySynthEditor*>(nullptr)}) {
    // Fresh counters for each writer, so the second round does not add to the first.
    Virus first{3}, second{5};
    for (const auto& m : fullMulti()->toMidiFn.call(body, writer)) {
      first.hear(m.bytes());
      second.hear(m.bytes());
    }
    EXPECT_EQ(first.taken, 17);
    EXPECT_EQ(second.taken, writer ? 0 : 17);
  }
}

TEST(VirusAFullMulti, PartsPointAtMemorySlots) {
  const auto full = fullMulti();
  const auto& iso2 = full->isos.at(p("part/2"));
  // The bank path comes first, then the program.
  EXPECT_EQ(iso2.paramPaths, (std::vector<SynthPath>{p("part/2/bank"), p("part/2/pgm")}));
  struct ToSlot {
    SynthPathInts values;
    std::optional<MemSlot> slot;
  };
  // The bank numbers run through the two user banks and then the preset banks: 0 and 1 are bank/0
  // and bank/1, 2 and 3 are preset/0 and preset/1. So 3 gives preset/1, and 4 is past the end and
  // gives no slot.
  const ToSlot toSlots[] = {
      {{{p("part/2/bank"), 3}, {p("part/2/pgm"), 5}}, MemSlot{p("preset/1"), 5}},
      {{{p("part/2/bank"), 0}, {p("part/2/pgm"), 9}}, MemSlot{p("bank/0"), 9}},
      {{{p("part/2/pgm"), 4}}, MemSlot{p("bank/0"), 4}},  // no bank value: the first bank
      {{{p("part/2/bank"), 4}, {p("part/2/pgm"), 5}}, std::nullopt},
  };
  for (const auto& c : toSlots) EXPECT_EQ(iso2.memSlot(c.values, MemSlot::off()), c.slot);

  struct ToValues {
    MemSlot slot;
    int bank, pgm;
  };
  // The way back uses the same numbering, so preset/0 becomes 2. A path that is not in the list,
  // such as voice/bank, falls back to bank 0 but keeps its program.
  for (const auto& c : {ToValues{{p("bank/1"), 7}, 1, 7}, ToValues{{p("preset/0"), 3}, 2, 3}, ToValues{{p("voice/bank"), 8}, 0, 8}}) {
    const auto values = iso2.values(c.slot);
    EXPECT_EQ(values[p("part/2/bank")], c.bank) << c.slot.path.stringPath();
    EXPECT_EQ(values[p("part/2/pgm")], c.pgm) << c.slot.path.stringPath();
  }

  // A model without the first preset bank: its bank number points at nothing, the next one still counts.
  const auto lackingTruss = fullMulti({false, true});
  // This refers to an entry inside the truss, so the truss is held in a variable for as long as
  // the reference is used.
  const auto& lacking = lackingTruss->isos.at(p("part/0"));
  EXPECT_EQ(lacking.memSlot({{p("part/0/bank"), 2}, {p("part/0/pgm"), 1}}, MemSlot::off()), std::nullopt);
  // Bank 3 does not move down to 2 when preset/0 is absent, because the number stored in the multi
  // keeps its meaning.
  EXPECT_EQ(lacking.memSlot({{p("part/0/bank"), 3}, {p("part/0/pgm"), 1}}, MemSlot::off()), (MemSlot{p("preset/1"), 1}));
  // The empty slot is no bank of the list either.
  EXPECT_EQ(lacking.values(MemSlot::off())[p("part/0/bank")], 0);
}

}  // namespace VirusAMultiTests
