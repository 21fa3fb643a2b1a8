// The Virus A single and its bank: the dumps, what an edit sends, the random single and the
// patch select of a multi part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <variant>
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
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace VA = Access::VirusA;
using zv::testing::FakeEditor;

namespace {

// The function keeps no pointer of its own, so the reference is good only while something else
// owns the truss.
const SinglePatchTruss& voiceTruss() { return *VA::virusAVoiceTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// The body is sized by voiceBodyCount, so it can go straight into fileData or a bank slot.
Bytes seededVoice(std::uint32_t seed) { return VirusTestData::seededSevenBit(VA::voiceBodyCount, seed); }

Bytes resource(std::string_view name) { return VirusTestData::syxResource(name); }

using Sent = std::vector<std::pair<std::string, int>>;

// As hex text, as message charts write them.
Sent sent(const MidiTransform& transform, const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  // Messages keep the order they were sent in, so a test can check them by index as well as by
  // count.
  Sent out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(transform, change, body, voiceTruss(), editor))
    out.emplace_back(hexString(bytes), pause);
  return out;
}

}  // namespace

// Starts from a stored init dump whose contents are known, then repeats the round trip with seeded
// bytes, which would show a byte that is dropped or moved where init values happen to agree.
TEST(VirusAVoice, DumpsReadAndWriteBackByteForByte) {
  const Bytes file = resource("virusa-voice");
  ASSERT_EQ(file.size(), 267u);
  // Bytes 7 and 8 are the ones that vary by destination: 00 40 here, bank and program in a bank
  // dump, 00 and the part number for a multi part.
  EXPECT_EQ(hexString(Bytes(file.begin(), file.begin() + 9)), "F0 00 20 33 01 10 10 00 40");
  EXPECT_TRUE(voiceTruss().isValidFileData(file));
  const Bytes init = voiceTruss().bodyData(file);
  EXPECT_EQ(init, voiceTruss().core.initBodyData);
  EXPECT_EQ(voiceTruss().fileData(init), file);
  EXPECT_EQ(voiceTruss().getName(init), "- Init -");
  struct Expect {
    std::string_view path;
    int value;
  };
  // Values are raw bytes, not what a control displays: the centre of a two-sided range is 64, as
  // for pan and semitone.
  const Expect inits[] = {{"osc/0/keyTrk", 96}, {"osc/1/keyTrk", 96},     {"osc/0/semitone", 64}, {"pan", 64},
                          {"volume", 100},      {"filter/0/cutoff", 127}, {"mod/2/amt/2", 64}};
  for (const auto& e : inits) EXPECT_EQ(voiceTruss().getValue(init, p(e.path)), e.value) << e.path;

  const Bytes seeded = seededVoice(175);
  const Bytes dump = voiceTruss().fileData(seeded);
  EXPECT_EQ(voiceTruss().bodyData(dump), seeded);
  EXPECT_FALSE(voiceTruss().isValidFileData(Bytes(266, 0)));
  EXPECT_FALSE(voiceTruss().isValidFileData(Bytes(268, 0)));
  // Checks the length alone, since the all-zero data above could also be refused for its content.
  EXPECT_FALSE(voiceTruss().isValidSize(266));
  EXPECT_TRUE(voiceTruss().isValidSize(267));
  EXPECT_EQ(voiceTruss().displayId(), "Voice");
}

TEST(VirusAVoice, BankOfSinglesBySlot) {
  const auto& bank = *VA::virusAVoiceBankTruss();
  const Bytes file = resource("virusa-voice-bank");
  // 128 dumps of 267 bytes each: 128 * 267 = 34176.
  ASSERT_EQ(file.size(), 34176u);
  EXPECT_TRUE(bank.isValidFileData(file));
  // Without its last byte the final dump has no closing F7, and one damaged message is enough to
  // refuse the bank.
  EXPECT_FALSE(bank.isValidFileData(Bytes(file.begin(), file.end() - 1)));
  EXPECT_EQ(bank.fileData(bank.bodyData(file)), file);
  EXPECT_EQ(bank.displayId(), "Voice.bank");

  // Dumps in any order go to the slot their program byte names.
  BankBody voices;
  // Each slot gets its own seed, so a voice that lands in the wrong slot shows up in the
  // comparison after the shuffle.
  for (int k = 0; k < VA::voiceBankCount; ++k) voices.push_back(seededVoice(static_cast<std::uint32_t>(k)));
  const auto messages = VA::virusVoiceBankToMidi().call(voices, nullptr);
  ASSERT_EQ(messages.size(), 128u);
  // Message 5 carries bank 01 in byte 7 and program 05 in byte 8. The program byte is what sorting
  // the dumps back relies on.
  EXPECT_EQ(messages[5].bytes()[7], 0x01);
  EXPECT_EQ(messages[5].bytes()[8], 0x05);
  MidiMessages shuffled = messages;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  EXPECT_EQ(bank.bodyData(joinedBytes(shuffled)), voices);

  // The program byte holds seven bits, so location 130 wraps to 130 - 128 = 2. The bank byte stays
  // 01 and takes no carry.
  const Bytes slot = joinedBytes(VA::virusSlotSyx(1, 130).call(seededVoice(1), nullptr));
  EXPECT_EQ(hexString(Bytes(slot.begin() + 6, slot.begin() + 9)), "10 01 02");
}

TEST(VirusAVoice, EditsBecomeParameterNameOrWholeMessages) {
  FakeEditor editor;
  // Device id 3 becomes the sixth byte, 03, of each message expected below. With no editor or no
  // stored id the dumps carry 10 there.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
  Bytes body = voiceTruss().core.initBodyData;
  const auto& single = VA::virusASingleMidiTransform();
  struct Case {
    std::string_view path;
    int value;
    std::string expected;
  };
  // After the device byte come page, part, number and value. 70 28 is byte 40 and 71 7C is byte
  // 128 + 124 = 252. The part byte 40 addresses the single, and value 100 goes out as 64 hex.
  const Case cases[] = {
      {"filter/0/cutoff", 100, "F0 00 20 33 01 03 70 40 28 64 F7"}, {"arp/mode", 2, "F0 00 20 33 01 03 71 40 01 02 F7"},
      {"delay/color", 1, "F0 00 20 33 01 03 70 40 77 01 F7"},       {"arp/mode", 1, "F0 00 20 33 01 03 71 40 01 01 F7"},
      {"category/1", 4, "F0 00 20 33 01 03 71 40 7C 04 F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The body is edited before the change is sent, because a transform is handed the state after
    // the edit. The edits add up from case to case.
    voiceTruss().setValue(body, p(c.path), c.value);
    EXPECT_EQ(sent(single, PatchChange::paramsChange(SynthPathInts{{p(c.path), c.value}}), body, editor), (Sent{{c.expected, 10}}));
  }
  // Byte 127 is the last of page A, byte 128 the first of page B.
  const Parm last{.path = p("x"), .b = 127}, first{.path = p("y"), .b = 128};
  EXPECT_EQ(hexString(joinedBytes(VA::virusParamChange(0x40, &last, 5)->first.call({}, &editor))), "F0 00 20 33 01 03 70 40 7F 05 F7");
  EXPECT_EQ(hexString(joinedBytes(VA::virusParamChange(0x40, &first, 5)->first.call({}, &editor))), "F0 00 20 33 01 03 71 40 00 05 F7");
  const Parm noByte{.path = p("z")};
  // A parameter without a byte has no address to send to, so the result is empty, just as for a
  // null parameter.
  EXPECT_FALSE(VA::virusParamChange(0x40, &noByte, 5));
  EXPECT_FALSE(VA::virusParamChange(0x40, nullptr, 5));

  voiceTruss().setName(body, "Bass");
  // A name has no message of its own: it goes out as ten parameter changes, numbers 70 to 79 on
  // page 71. "Bass" is padded with six spaces, so the letters of a longer old name are
  // overwritten.
  const Sent name = sent(single, PatchChange::nameChange({}, "Bass"), body, editor);
  ASSERT_EQ(name.size(), 10u);
  const std::string letters = "Bass      ";
  for (int k = 0; k < 10; ++k) {
    const Bytes expected{
        0xF0, 0x00, 0x20, 0x33, 0x01, 0x03, 0x71, 0x40, static_cast<std::uint8_t>(0x70 + k), static_cast<std::uint8_t>(letters[k]), 0xF7};
    EXPECT_EQ(name[static_cast<std::size_t>(k)], (std::pair{hexString(expected), 10})) << k;
  }

  // From eight changed parameters on, the whole dump goes instead.
  const char* paths[] = {"filter/0/cutoff", "filter/reson", "osc/0/shape", "osc/1/shape", "fm/amt", "noise/level", "sub/level", "arp/mode"};
  SynthPathInts seven, eight;
  // Both sets take the same paths in the same order. The seventh entry is the last one they share,
  // which puts the limit exactly between seven and eight.
  for (int k = 0; k < 8; ++k) {
    eight.set(p(paths[k]), 1);
    if (k < 7) seven.set(p(paths[k]), 1);
  }
  const Sent whole = sent(single, PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.size(), 1u);
  // The dump is built from the body, not from the values in the change. The change says cutoff 1
  // while the body still holds 100 from the first case, and the body's value is what goes out.
  EXPECT_EQ(whole[0], (std::pair{hexString(joinedBytes(VA::virusVoiceToMidi().call(body, &editor))), 10}));
  // Nine bytes as hex text take 9 * 2 digits and 8 spaces, 26 characters.
  EXPECT_EQ(whole[0].first.substr(0, 26), "F0 00 20 33 01 03 10 00 40");
  EXPECT_EQ(sent(single, PatchChange::paramsChange(seven), body, editor).size(), 7u);

  // A part's transform differs only in the part byte, 03 in place of 40, in dumps and in single
  // parameters alike.
  const Sent part3 = sent(VA::virusVoiceMidiTransform(3), PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(part3.size(), 1u);
  EXPECT_EQ(part3[0].first.substr(0, 26), "F0 00 20 33 01 03 10 00 03");
  EXPECT_EQ(sent(VA::virusVoiceMidiTransform(3), PatchChange::paramsChange(SynthPathInts{{p("filter/0/cutoff"), 9}}), body, editor),
            (Sent{{"F0 00 20 33 01 03 70 03 28 09 F7", 10}}));
}

TEST(VirusAVoice, RandomSingleKeepsHowItIsPlayed) {
  std::mt19937 gen(175);
  // The source holds gen by reference, so gen must be declared first and outlive it. The fixed
  // seed makes a failing round repeatable.
  ScopedRandomSource source([&gen](std::uint32_t bound) { return static_cast<std::uint32_t>(gen() % bound); });
  const auto byPath = VA::virusAVoiceParms().parms();
  // Only the first item of a path is compared with this list, so porta or mod stands for every
  // parameter below it.
  const std::vector<SynthPathItem> kept{porta, volume, transpose, input, vocoder, arp,      knob, bend,
                                        mod,   param,  category,  tempo, unison,  surround, pan};
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const SynthPathInts values = voiceTruss().randomize();
    int set = 0;
    for (const auto& [path, parm] : byPath) {
      const auto v = values[path];
      const bool keeps = std::find(kept.begin(), kept.end(), path[0]) != kept.end();
      // This must come before the check of kept paths: vocoder is on that list, but its mode is
      // set to 0 rather than left out, and a present 0 still counts as a value.
      if (path == p("vocoder/mode")) {
        EXPECT_EQ(v, 0);
        continue;
      }
      if (keeps) {
        EXPECT_FALSE(v) << path.stringPath();
        continue;
      }
      // Stops the test on a missing value, because the range checks below read through the
      // optional.
      ASSERT_TRUE(v) << path.stringPath();
      ++set;
      const auto range = parm.span.range();
      EXPECT_GE(*v, range.lo) << path.stringPath();
      EXPECT_LE(*v, range.hi) << path.stringPath();
    }
    // Guards against a loop that passes because nearly nothing was drawn.
    EXPECT_GT(set, 90);
    EXPECT_EQ(values[p("osc/0/keyTrk")], 96);
    EXPECT_EQ(values[p("osc/1/keyTrk")], 96);
    EXPECT_EQ(values[p("osc/key/mode")], 0);
    EXPECT_EQ(values[p("filter/keyTrk/start")], 60);
    EXPECT_LE(*values[p("amp/env/attack")], 70);
    EXPECT_LE(*values[p("filter/env/attack")], 70);
    // Velocity to pan stays within 5 of the centre: 64 - 5 = 59 and 64 + 5 = 69.
    EXPECT_GE(*values[p("velo/pan")], 59);
    EXPECT_LE(*values[p("velo/pan")], 69);
  }
}

TEST(VirusAVoice, PatchSelectOfAMultiPart) {
  const std::vector<std::optional<std::vector<std::string>>> lists{std::vector<std::string>(128, "Pad"), std::nullopt};
  struct Case {
    int bank;
    std::string first, last;
  };
  // Banks 0 and 1 take their names from a path in the editor, so the preset lists passed in make
  // no difference.
  for (int bank : {0, 1}) {
    const auto param = VA::virusPatchSelectParam(bank, lists);
    const auto* full = std::get_if<PatchControllerConfigParam::FullPath>(&param.kind);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->path, (SynthPath{patch, name, i(bank)}));
  }
  std::vector<std::string> names(128);
  for (int k = 0; k < 128; ++k) names[static_cast<std::size_t>(k)] = "P" + std::to_string(k);
  // Preset lists start at bank 2, so the index is bank - 2. Bank 2 finds the names, bank 3 finds
  // an empty entry, and bank 7 asks for index 5 of two lists. The last two fall back to bare
  // numbers.
  const Case cases[] = {{2, "0: P0", "127: P127"}, {3, "0", "127"}, {7, "0", "127"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank);
    const auto param = VA::virusPatchSelectParam(c.bank, {names, std::nullopt});
    const auto* span = std::get_if<PatchControllerConfigParam::Span>(&param.kind);
    ASSERT_TRUE(span);
    const auto options = span->span.options();
    ASSERT_EQ(options.size(), 128u);
    EXPECT_EQ(options.at(0), c.first);
    EXPECT_EQ(options.at(127), c.last);
  }
}

}  // namespace VirusAVoiceTests
