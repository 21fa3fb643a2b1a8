/*
 * Exercises the DX200 bank of 128 patterns in both directions: bodies to sysex messages, messages
 * back to bodies, and the requests that fetch them. A pattern's voice travels in one of four
 * 32-voice groups, while its other 14 blocks travel as single dumps placed by model and address.
 * Helpers build recognisable banks, hand-addressed dumps and ROM voice messages; the tests then
 * pin byte totals, message order and headers, and compare parsed banks with the bodies that were
 * written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200Pattern.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200PatternBankTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX200;

namespace {

const MultiBankTruss& bank() { return *patternBankTruss(); }

std::size_t byteCount(const MidiMessages& messages) {
  std::size_t n = 0;
  for (const auto& m : messages) n += m.bytes().size();
  return n;
}

std::string head(const MidiMessage& m, std::size_t count) {
  const Bytes b = m.bytes();
  // Clamping to the message length lets a short message give a shorter string, which then fails
  // the comparison, instead of reading past its end.
  return hexString(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(count, b.size()))));
}

/// A dump of the block at `path` of one pattern, at a memory address given by hand.
MidiMessage dumpAt(Werk::Model model, int address, const SynthPath& path, std::uint8_t fill) {
  // The body takes its size from the block's own definition, so the dump has the right length for
  // `path` even when `address` belongs to another block or to none.
  const Bytes body(static_cast<std::size_t>(patternWerkDict().at(path)->werk->size), fill);
  return bulkToMidi(model, VelkorAddress(address)).call(body, nullptr).at(0);
}

/// Every address-mapped block of pattern n filled with its own byte, so a block parsed into the
/// wrong pattern or place shows.
MultiBankBody markedBank() {
  MultiBankBody slots(128, initPatternBody());
  for (int n = 0; n < 128; ++n) {
    int k = 0;
    for (const auto& path : patternBankPaths()) {
      // `operator[]` reaches the block already present in the initial body, and the fill keeps its
      // length. The voice is not among these paths, so it stays initial in every slot.
      auto& block = slots[static_cast<std::size_t>(n)][path];
      // For one block the 128 patterns all get different bytes, and within one pattern
      // neighbouring blocks differ by 3. Pattern 127 gives 127 for its first block and 130 & 0x7F
      // = 2 for its second, so the value stays a legal sysex data byte.
      std::fill(block.begin(), block.end(), static_cast<std::uint8_t>((n + 3 * k++) & 0x7F));
    }
  }
  return slots;
}

/// The 128 packed ROM voices, as 32-voice DX7 bank messages.
std::vector<Bytes> romBanks() {
  std::ifstream in(std::filesystem::path(ZV_HEXTER_DIR) / "dx7_roms.dx7", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Bytes> out;
  // One bank is 32 voices of 128 bytes, 4096 in all. A missing or short file simply yields fewer
  // than four messages, which the caller has to check.
  for (std::size_t g = 0; g + 4096 <= packed.size() && g < 4 * 4096; g += 4096) {
    out.push_back(Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin() + static_cast<std::ptrdiff_t>(g),
                                                                      packed.begin() + static_cast<std::ptrdiff_t>(g + 4096))));
  }
  return out;
}

std::string nameOf(const MultiBody& pattern) { return patternTruss()->getName(pattern).value_or("<none>"); }

}  // namespace

TEST(DX200PatternBank, AcceptedSizes) {
  // 312208 is the written form: four groups of 7 + 9 + 1128 + 4104 bytes, 16 more to select group
  // 0 again, and 128 patterns of 2275. The fetched form lacks the five 16-byte selections, hence
  // 312128. 5232 is one group's 1128 + 4104, and 4104 is a lone voice bank.
  for (int n : {312208, 312128, 5232, 5239, 4104}) EXPECT_TRUE(bank().isValidSize(n)) << n;
  for (int n : {312127, 312209, 0}) EXPECT_FALSE(bank().isValidSize(n)) << n;
  // Zeros of exactly the right length are still refused, so completeness depends on content as
  // well as on the byte total.
  EXPECT_FALSE(bank().isCompleteFetch(Bytes(312128, 0)));
  EXPECT_FALSE(bank().isCompleteFetch(Bytes(312127, 0)));
  EXPECT_EQ(bank().patchCount(), 128);
}

TEST(DX200PatternBank, WriteOrderAndResourceFiles) {
  const MultiBankBody& init = bank().core.initBodyData;
  ASSERT_EQ(init.size(), 128u);
  const MidiMessages messages = patternBankToMidi().call(init, nullptr);
  // 4 groups of 4 messages, 2 closing messages and 14 blocks for 128 patterns: 16 + 2 + 1792 =
  // 1810.
  ASSERT_EQ(messages.size(), 1810u);
  EXPECT_EQ(byteCount(messages), 312208u);
  for (int g = 0; g < 4; ++g) {
    const std::size_t at = 4 * static_cast<std::size_t>(g);
    const std::string group = hexString(Bytes{static_cast<std::uint8_t>(g)});
    EXPECT_EQ(hexString(messages[at].bytes()), "F0 43 10 19 4D " + group + " F7");
    EXPECT_EQ(hexString(messages[at + 1].bytes()), "F0 43 10 62 00 00 0E " + group + " F7");
    EXPECT_EQ(messages[at + 2].bytes().size(), 1128u);
    EXPECT_EQ(messages[at + 3].bytes().size(), 4104u);
  }
  // After group 3 the writer selects group 0 again, ahead of any pattern dump.
  EXPECT_EQ(hexString(messages[16].bytes()), "F0 43 10 19 4D 00 F7");
  EXPECT_EQ(hexString(messages[17].bytes()), "F0 43 10 62 00 00 0E 00 F7");
  // From index 18 the order is block first, then pattern: block k of pattern n is message 18 + k *
  // 128 + n. The header holds a two-byte count in 7-bit digits, then a three-byte address.
  EXPECT_EQ(head(messages[18], 9), "F0 43 00 62 00 29 20 00 00");
  EXPECT_EQ(head(messages[18 + 127], 9), "F0 43 00 62 00 29 20 7F 00");
  EXPECT_EQ(head(messages[18 + 128], 9), "F0 43 00 62 00 05 21 00 00");
  // Count 0C 0C is 12 * 128 + 12 = 1548. This large block steps the middle address byte by 0x10
  // per pattern, so pattern 127 lies 127 * 16 = 2032 = 15 * 128 + 112 further on, which turns 30
  // 00 into 3F 70.
  EXPECT_EQ(head(messages[18 + 2 * 128 + 127], 9), "F0 43 00 62 0C 0C 3F 70 00");
  // The model byte changes from 62 to 6D here: the first six blocks belong to the synth, the
  // remaining eight to the rhythm side.
  EXPECT_EQ(head(messages[18 + 6 * 128], 7), "F0 43 00 6D 00 66 20");
  EXPECT_EQ(head(messages[18 + 9 * 128 + 5], 9), "F0 43 00 6D 00 03 30 05 00");
  EXPECT_EQ(head(messages[18 + 10 * 128], 9), "F0 43 00 6D 00 0F 48 00 00");
  EXPECT_EQ(head(messages.back(), 9), "F0 43 00 6D 00 0F 42 7F 00");

  // Our own files are what the tool wrote, and read back to the same bodies.
  for (const auto& [name, size] : {std::pair<const char*, std::size_t>{"dx200-pattern-bank", 312208}, {"dx200-pattern", 2495}}) {
    const auto file = Omberly::Rsrc::find(name, "syx");
    ASSERT_TRUE(file) << name;
    EXPECT_EQ(file->size(), size) << name;
  }
  const auto bankFile = Omberly::Rsrc::find("dx200-pattern-bank", "syx");
  EXPECT_EQ(bank().fileData(init), Bytes(bankFile->begin(), bankFile->end()));
  const auto patternFile = Omberly::Rsrc::find("dx200-pattern", "syx");
  EXPECT_EQ(patternTruss()->fileData(patternTruss()->core.initBodyData), Bytes(patternFile->begin(), patternFile->end()));
  for (const auto& slot : init) EXPECT_EQ(slot, patternTruss()->core.initBodyData);
}

TEST(DX200PatternBank, WriteThenParseGivesEveryBlockBack) {
  const MultiBankBody slots = markedBank();
  const MultiBankBody back = patternBankFromMidi().call(patternBankToMidi().call(slots, nullptr));
  ASSERT_EQ(back.size(), 128u);
  for (std::size_t n = 0; n < 128; ++n) {
    for (const auto& path : patternBankPaths()) ASSERT_EQ(back[n].at(path), slots[n].at(path)) << n << " " << path.stringPath();
  }

  // The fetched form: each group's two voice banks, then the dumps pattern by pattern.
  const MidiMessages stored = patternBankToMidi().call(slots, nullptr);
  // Drops the selection messages and turns the dumps from block-major into pattern-major order, so
  // the same bodies must come out of both arrangements.
  MidiMessages fetched;
  for (int g = 0; g < 4; ++g) {
    fetched.push_back(stored[4 * static_cast<std::size_t>(g) + 2]);
    fetched.push_back(stored[4 * static_cast<std::size_t>(g) + 3]);
  }
  for (int n = 0; n < 128; ++n)
    for (std::size_t k = 0; k < 14; ++k) fetched.push_back(stored[18 + k * 128 + static_cast<std::size_t>(n)]);
  ASSERT_EQ(byteCount(fetched), 312128u);
  EXPECT_EQ(patternBankFromMidi().call(fetched), back);
  // The fetch ends on that form, and both forms are files of the bank.
  EXPECT_TRUE(bank().isCompleteFetch(joinedBytes(fetched)));
  EXPECT_TRUE(bank().isValidFileData(joinedBytes(fetched)));
  EXPECT_TRUE(bank().isValidFileData(joinedBytes(stored)));

  // A first voice group that cannot be read leaves its voices initial and loads the rest.
  MidiMessages broken = fetched;
  // The replacements keep the lengths 1128 and 4104, so the total stays 312128 and still matches
  // the fetched layout; only the content becomes unreadable.
  broken[0] = MidiMessage::sysex(Bytes(1128, 0x00));
  broken[1] = MidiMessage::sysex(Bytes(4104, 0x00));
  const MultiBankBody partly = patternBankFromMidi().call(broken);
  // Pattern 127 takes its voice from the last group and must be untouched. Pattern 3 belongs to
  // the damaged group, yet its address-mapped blocks must still load.
  EXPECT_EQ(partly[127], back[127]);
  for (const auto& path : patternBankPaths()) EXPECT_EQ(partly[3].at(path), slots[3].at(path));
}

TEST(DX200PatternBank, ParseFindsPatternAndBlockByAddress) {
  const MultiBankBody empty = patternBankFromMidi().call({});
  ASSERT_EQ(empty.size(), 128u);
  for (const auto& slot : empty) EXPECT_EQ(slot, initPatternBody());

  // For the free EG, pattern 41 lies 41 * 16 = 656 = 5 * 128 + 16 past 0x300000, giving 0x351000.
  // The other blocks step by one per pattern. Address 0x400700 appears under both models, so model
  // and address together decide the block.
  const MidiMessages messages{
      dumpAt(Werk::Model::synth, 0x351000, {voice, env}, 0x11),   // free EG of pattern 41
      dumpAt(Werk::Model::synth, 0x310000, {voice, env}, 0x12),   // free EG of pattern 8
      dumpAt(Werk::Model::synth, 0x400700, {scene, i(0)}, 0x13),  // scene 1 of pattern 7
      dumpAt(Werk::Model::rhythm, 0x400700, {part, i(0)}, 0x14),  // rhythm part 1 of pattern 7
      dumpAt(Werk::Model::rhythm, 0x300500, {voice, fx}, 0x15),   // effect of pattern 5
      dumpAt(Werk::Model::synth, 0x300500, {voice, fx}, 0x16),    // no block
      dumpAt(Werk::Model::synth, 0x100300, {scene, i(0)}, 0x17),  // the edit buffer
  };
  MidiMessages all = messages;
  // A dump one byte short of its block: the checksum and F7 would end up in the scene.
  Bytes cut = dumpAt(Werk::Model::synth, 0x400800, {scene, i(0)}, 0x18).bytes();
  // The last three bytes are the final data byte, the checksum and F7, so this removes one data
  // byte and keeps the frame ending intact.
  cut.erase(cut.end() - 3);
  all.push_back(MidiMessage::sysex(cut));
  const MultiBankBody slots = patternBankFromMidi().call(all);

  // Pattern 8's scene stays initial because the shortened dump must be dropped, as must the dump
  // matching no block and the one for the edit buffer.
  MultiBankBody expected(128, initPatternBody());
  expected[41][{voice, env}] = Bytes(1548, 0x11);
  expected[8][{voice, env}] = Bytes(1548, 0x12);
  expected[7][{scene, i(0)}] = Bytes(28, 0x13);
  expected[7][{part, i(0)}] = Bytes(15, 0x14);
  expected[5][{voice, fx}] = Bytes(3, 0x15);
  EXPECT_EQ(slots, expected);

  // Totals of a known layout with fewer messages than it has are read as far as they go.
  const MultiBankBody oneMessage = patternBankFromMidi().call({MidiMessage::sysex(Bytes(312128, 0x00))});
  EXPECT_EQ(oneMessage, empty);
  // The three lengths add up to 312208, the written layout. The outer two are valid scene dumps
  // for pattern 7 that would load in an ordinary message list, yet here the bank must stay
  // initial.
  const MultiBankBody threeMessages = patternBankFromMidi().call(
      {messages[2], MidiMessage::sysex(Bytes(312208 - 2 * messages[2].bytes().size(), 0x00)), messages[2]});
  EXPECT_EQ(threeMessages, empty);
}

TEST(DX200PatternBank, RomVoicesFillThePatterns) {
  const std::vector<Bytes> roms = romBanks();
  ASSERT_EQ(roms.size(), 4u) << "hexter's dx7_roms.dx7 is missing";
  const MultiBankBody one = patternBankFromMidi().call({MidiMessage::sysex(roms[0])});
  EXPECT_EQ(nameOf(one[0]), "BRASS   1");
  EXPECT_EQ(nameOf(one[31]), "TAKE OFF");
  // The DX7 bank parser supplies the expected voices independently of the pattern bank's own
  // parser.
  const auto romVoices = Omberly::DX7::Voice::bankTruss()->fromMidiFn.call({MidiMessage::sysex(roms[0])});
  for (std::size_t n = 0; n < 32; ++n) {
    EXPECT_EQ(one[n].at(patternVcedPath()), romVoices[n]);
    for (const auto& path : patternBankPaths()) EXPECT_EQ(one[n].at(path), initPatternBody().at(path));
  }
  // A single voice bank fills patterns 0 to 31 only; the rest keep the initial body.
  for (std::size_t n = 32; n < 128; ++n) EXPECT_EQ(one[n], initPatternBody()) << n;

  MultiBankBody all(128, initPatternBody());
  for (std::size_t g = 0; g < 4; ++g) {
    const auto voices = Omberly::DX7::Voice::bankTruss()->fromMidiFn.call({MidiMessage::sysex(roms[g])});
    // Voice k of group g belongs to pattern 32 * g + k, so group 3 covers patterns 96 to 127.
    for (std::size_t k = 0; k < 32; ++k) all[32 * g + k][patternVcedPath()] = voices[k];
  }
  const Bytes file = bank().fileData(all);
  ASSERT_EQ(file.size(), 312208u);
  const MultiBankBody back = bank().bodyData(file);
  for (std::size_t n = 0; n < 128; ++n) EXPECT_EQ(back[n].at(patternVcedPath()), all[n].at(patternVcedPath())) << n;
}

TEST(DX200PatternBank, WriteFailsRatherThanLeaveTheBankShort) {
  MultiBankBody slots(128, initPatternBody());
  slots[60].erase(SynthPath{voice, seq});
  EXPECT_ANY_THROW(patternBankToMidi().call(slots, nullptr));
  // Slot 60 is made whole again so that the second throw can come only from the missing voice in
  // slot 3.
  slots[60] = initPatternBody();
  slots[3].erase(patternVcedPath());
  EXPECT_ANY_THROW(patternBankToMidi().call(slots, nullptr));
}

TEST(DX200PatternBank, FetchAsksForVoiceGroupsThenEveryBlock) {
  const auto stepsFor = [](EditorValueMap values) { return patternBankFetchCommands(values); };
  const auto steps = stepsFor({{deviceIdTransform(), 5}});
  // 4 groups of 6 steps plus 1792 block requests make 1816. Only two steps in each group are
  // requests, which gives the 8 counted below.
  ASSERT_EQ(steps.size(), 1816u);
  std::vector<std::string> requests;
  for (const auto& step : steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      const auto* eq = r->intent ? std::get_if<RxMidi::FetchIntent::Eq>(&r->intent->kind) : nullptr;
      // Each request is paired with its expected reply length; "?" marks one without an exact
      // count, so it cannot match the strings below.
      requests.push_back(hexString(r->message.bytes()) + " =" + (eq ? std::to_string(eq->count) : "?"));
    }
  }
  ASSERT_EQ(requests.size(), 8u + 1792u);
  // Each group starts with the voice-bank commands of the same device.
  const auto describe = [](const RxMidi::FetchCommand& step) -> std::string {
    if (const auto* s = std::get_if<RxMidi::FetchCommand::SendMsg>(&step.kind)) return "send " + hexString(s->message.bytes());
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) return "request " + hexString(r->message.bytes());
    return "wait";
  };
  for (int g = 0; g < 4; ++g) {
    const auto group = Omberly::TX802::bankFetchCommands(5, g);
    ASSERT_EQ(group.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(describe(steps[6 * static_cast<std::size_t>(g) + k]), describe(group[k]));
  }
  // Step 18 = 6 * 3 opens group 3. Device 5 sits in the low half of the third byte: 15 for sends,
  // 25 for requests.
  EXPECT_EQ(describe(steps[18]), "send F0 43 15 19 4C 03 F7");
  EXPECT_EQ(requests[0], "F0 43 25 06 F7 =1128");
  EXPECT_EQ(requests[1], "F0 43 25 09 F7 =4104");
  // Expected length is the block plus 11 bytes of framing: 41 + 11 = 52 here, and 1548 + 11 = 1559
  // for the free EG.
  EXPECT_EQ(requests[8], "F0 43 25 62 20 00 00 F7 =52");
  EXPECT_EQ(requests[8 + 2], "F0 43 25 62 30 00 00 F7 =1559");
  EXPECT_EQ(requests[8 + 13], "F0 43 25 6D 42 00 00 F7 =26");
  // Requests run pattern by pattern, so 14 entries further on is the same block of pattern 1, with
  // its address raised by 0x10 in the middle byte.
  EXPECT_EQ(requests[8 + 14 + 2], "F0 43 25 62 30 10 00 F7 =1559");
  EXPECT_EQ(requests.back(), "F0 43 25 6D 42 7F 00 F7 =26");
  int replyBytes = 0;
  for (const auto& step : steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind))
      replyBytes += std::get<RxMidi::FetchIntent::Eq>(r->intent->kind).count;
  }
  // The expected replies must add up to the fetched layout's total, or the fetch would end too
  // early or keep waiting.
  EXPECT_EQ(replyBytes, 312128);

  // No device value, or one the status byte cannot hold, asks as device 0.
  for (const EditorValueMap& values : {EditorValueMap{}, EditorValueMap{{deviceIdTransform(), 40}}}) {
    const auto zero = stepsFor(values);
    const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&zero.back().kind);
    ASSERT_NE(r, nullptr);
    // The low half of the third byte holds only 0 to 15, so 40 cannot be sent and the request
    // carries 20, device 0.
    EXPECT_EQ(hexString(r->message.bytes()), "F0 43 20 6D 42 7F 00 F7");
  }
  EXPECT_TRUE(std::holds_alternative<FetchTransform::Custom>(patternBankFetch().kind));
}

}  // namespace DX200PatternBankTests
