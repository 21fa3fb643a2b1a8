/*
 * Checks that a TX802 performance keeps its data when it is edited, sent, saved and read back,
 * alone or in a bank of 64. For edits, sent() writes one value into a copy of a body, runs the
 * performance's MIDI transform against a fake editor and collects the messages with their pauses.
 * For files, bodies go through fileData and bodyData, and the bytes between are compared with
 * written-out headers, counts and checksums. The trusses are const and shared, and the tests
 * change copies of the initial body, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <random>
#include <string>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace TX802PerfTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TX802;
using zv::testing::FakeEditor;

namespace {

// Within this namespace the name perf means this function and hides the path item of the same
// name.
const SinglePatchTruss& perf() { return *Perf::patchTruss(); }
const SingleBankTruss& perfBank() { return *Perf::bankTruss(); }

Bytes ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Takes a start and a count, not an end. Nothing is clamped, so at + n must not go beyond the
// buffer.
Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// The two lists run in parallel: pauses[k] belongs to messages[k].
struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

Sent sent(const SynthPath& path, int value, Bytes body, int channel = 0) {
  FakeEditor editor;
  editor.channel = channel;
  // The body is a copy and gets the new value before the command is made, so a message built from
  // the body already carries the change.
  perf().setValue(body, path, value);
  const auto command =
      midiCommand(Perf::midiTransform(), PatchChange::paramsChange(SynthPathInts{{path, value}}), SysexBodyData::single(body), perf(), editor);
  Sent out;
  // No command leaves both lists empty, which the callers' size checks report before they read an
  // element.
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

/// A performance with every parameter at a random value of its span, and a name.
Bytes randomPerf(std::mt19937& gen, int k) {
  // Draws come from the caller's generator, so a fixed seed gives the same performances on each
  // run. The remainder keeps a draw within 0 to n - 1.
  ScopedRandomSource source([&gen](std::uint32_t n) { return static_cast<std::uint32_t>(gen() % n); });
  // Starts from the initial body, so bytes that no listed parameter covers keep their initial
  // values.
  Bytes body = perf().core.initBodyData;
  for (const auto& [path, value] : perf().randomize()) perf().setValue(body, path, value);
  perf().setName(body, "PERF " + std::to_string(k));
  return body;
}

}  // namespace

TEST(TX802Perf, VoiceAndMicroTuningHaveMessagesOfTheirOwn) {
  const Bytes init = perf().core.initBodyData;
  Bytes body = init;
  perf().setValue(body, {part, i(0), voice, bank}, 3);
  perf().setValue(body, {part, i(0), voice, number}, 5);
  // Bank and number share one byte, the bank in the top two bits: 3 * 64 + 5 = 0xC5. A change of
  // either one therefore sends the same message.
  EXPECT_EQ(body[16], 0xC5);
  for (const SynthPath& path : {SynthPath{part, i(0), voice, bank}, SynthPath{part, i(0), voice, number}}) {
    const auto s = sent(path, perf().getValue(body, path).value(), body, 4);
    ASSERT_EQ(s.messages.size(), 1u);
    // The fifth byte, 0x10, is the position 16 in the body. The value 0xC5 does not fit in seven
    // bits and goes out as two bytes: 1 * 128 + 0x45 = 197.
    EXPECT_EQ(s.messages[0], (Bytes{0xF0, 0x43, 0x14, 0x1A, 0x10, 0x01, 0x45, 0xF7}));
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }
  const auto tuning = sent({part, i(7), micro, tune}, 254, init);
  ASSERT_EQ(tuning.messages.size(), 1u);
  // Position 95 is 0x5F, and the value 254 is split in the same way: 1 * 128 + 0x7E.
  EXPECT_EQ(tuning.messages[0], (Bytes{0xF0, 0x43, 0x10, 0x1A, 0x5F, 0x01, 0x7E, 0xF7}));
}

TEST(TX802Perf, OtherChangesSendTheWholePerformance) {
  const Bytes init = perf().core.initBodyData;
  for (const SynthPath& path : {SynthPath{part, i(2), detune}, SynthPath{part, i(5), volume}, SynthPath{part, i(0), note, hi}}) {
    SCOPED_TRACE(path.stringPath());
    const auto s = sent(path, 9, init, 1);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].size(), 250u);
    EXPECT_EQ(slice(s.messages[0], 0, 4), (Bytes{0xF0, 0x43, 0x01, 0x7E}));
    // A whole performance is followed by a pause of 0.3, against 0.01 after the short message for
    // a single voice or tuning change.
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.3);
  }
  EXPECT_EQ(Perf::midiTransform().throttle(), 300);
}

TEST(TX802Perf, HexadecimalText) {
  // A byte becomes two upper-case digits with leading zeros kept. The null editor shows that the
  // conversion needs nothing from one.
  EXPECT_EQ(Perf::hexEncode().call({0x0A, 0xFE, 0x00}, nullptr), ascii("0AFE00"));
  struct Case {
    std::string text;
    Bytes bytes;
  };
  const Case cases[] = {
      {"4c", {0x40}},           // lower case counts as 0
      {"C5FE", {0xC5, 0xFE}},
      {"7F1", {0x7F}},          // an unpaired last character is dropped
      {"", {}},
      {"G9", {0x09}},
  };
  for (const auto& c : cases) EXPECT_EQ(Perf::hexDecode().call(ascii(c.text), nullptr), c.bytes) << c.text;
}

TEST(TX802Perf, ParameterTexts) {
  ASSERT_EQ(Perf::parms().size(), 104u);
  const auto channels = perf().parm({part, i(3), channel})->span.options();
  // Stored channels count from 0, so 0 reads "1", and the value 16 after the sixteen channels
  // reads "Omni".
  EXPECT_EQ(channels.at(16), "Omni");
  EXPECT_EQ(channels.at(0), "1");
  // Here b is the position in the body. The parts lie side by side within a parameter: 8 + 3 = 11
  // for the channel of part i(3), and 88 + 7 = 95 for the tuning of part i(7).
  EXPECT_EQ(perf().parm({part, i(3), channel})->b, 11);
  EXPECT_EQ(perf().parm({part, i(1), note, lo})->span.options().at(0), "C-2");
  EXPECT_EQ(perf().parm({part, i(1), voice, number})->span.options().at(63), "64");
  EXPECT_EQ(perf().parm({part, i(7), micro, tune})->b, 95);
}

TEST(TX802Perf, SingleDump) {
  Bytes body(116);
  // Fills the body with the odd numbers 1 to 231, so bytes above 0x7F have to survive as well,
  // which is what the hexadecimal text is for.
  for (std::size_t k = 0; k < 116; ++k) body[k] = static_cast<std::uint8_t>(k * 2 + 1);
  const Bytes file = perf().fileData(body);
  ASSERT_EQ(file.size(), 250u);
  // The count 01 68 is 1 * 128 + 104 = 232, two digits for each of the 116 body bytes. With 6
  // bytes in front, 10 of header text, the checksum and F7 the file comes to 250.
  EXPECT_EQ(slice(file, 0, 6), (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x01, 0x68}));
  EXPECT_EQ(slice(file, 6, 10), ascii("LM  8952PE"));
  for (std::size_t k = 16; k < 248; ++k) EXPECT_TRUE(std::isxdigit(file[k]) && !std::islower(file[k])) << k;
  // The checksum covers the ten header characters and the 232 digits, but not the count in front
  // of them.
  EXPECT_EQ(file[248], Omberly::checksum(slice(file, 6, 242)));
  EXPECT_EQ(file[249], 0xF7);
  EXPECT_EQ(perf().bodyData(file), body);

  // A wrong checksum is told, and the data kept.
  Bytes wrong = file;
  wrong[248] ^= 0x01;
  ConsoleCapture capture;
  EXPECT_EQ(perf().bodyData(wrong), body);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(TX802Perf, BankOfSixtyFour) {
  std::mt19937 gen(120);
  BankBody perfs;
  for (int k = 0; k < 64; ++k) perfs.push_back(randomPerf(gen, k));
  const Bytes file = perfBank().fileData(perfs);
  // 64 chunks of 181 bytes between 4 opening bytes and one F7: 4 + 64 * 181 + 1 = 11589.
  ASSERT_EQ(file.size(), 11589u);
  EXPECT_EQ(slice(file, 0, 4), (Bytes{0xF0, 0x43, 0x00, 0x7E}));
  EXPECT_EQ(file.back(), 0xF7);
  // The last chunk starts at 4 + 63 * 181 = 11407. Its count 01 28 is 168 digits, which with 2
  // count bytes, 10 header characters and a checksum make up the 181.
  EXPECT_EQ(slice(file, 11407, 12), (Bytes{0x01, 0x28, 'L', 'M', ' ', ' ', '8', '9', '5', '2', 'P', 'M'}));
  // Each chunk's checksum leaves out its two count bytes.
  for (std::size_t at = 4; at < 11588; at += 181) EXPECT_EQ(file[at + 180], Omberly::checksum(slice(file, at + 2, 178))) << at;
  EXPECT_TRUE(perfBank().isValidFileData(file));
  ConsoleCapture capture;
  EXPECT_EQ(perfBank().bodyData(file), perfs);
  EXPECT_TRUE(capture.lines().empty());

  // A packed field as the description places it: part 2's volume in packed byte 26.
  const Bytes packed = Perf::hexDecode().call(slice(file, 4 + 12, 168), nullptr);
  // The 168 digits decode to 84 packed bytes, fewer than the 116 of an open body, so a field's
  // position differs between the two forms.
  EXPECT_EQ(packed[26], perf().getValue(perfs[0], {part, i(2), volume}));
  EXPECT_EQ(packed[16 + 7], perf().getValue(perfs[0], {part, i(7), micro, tune}));
}

TEST(TX802Perf, ShortBanksAndTheInitialBank) {
  const Bytes file = perfBank().fileData(perfBank().core.initBodyData);
  // Three whole chunks give three performances; the bank fills its other slots.
  const Bytes shortFile = slice(file, 0, 4 + 3 * 181 + 100);
  const BankBody parsed = Perf::bankTruss()->bodyData(shortFile);
  // Reading stops at the last whole chunk, so the 100 bytes left over add no performance.
  ASSERT_EQ(parsed.size(), 64u);
  EXPECT_EQ(parsed[2], perf().core.initBodyData);
  // No initial file: 64 copies of the initial performance.
  ASSERT_EQ(perfBank().core.initBodyData.size(), 64u);
  for (const auto& p : perfBank().core.initBodyData) EXPECT_EQ(p, perf().core.initBodyData);
  EXPECT_EQ(perfBank().displayId(), "Perf.bank");
}

TEST(TX802Perf, Requests) {
  FakeEditor editor;
  editor.channel = 5;
  // The request byte is 0x20 plus the channel, here 0x25. The bank request has the same length of
  // 15 and differs in the last letter of its header, PM for PE.
  Bytes patchRequest{0xF0, 0x43, 0x25, 0x7E};
  const Bytes header = ascii("LM  8952PE");
  patchRequest.insert(patchRequest.end(), header.begin(), header.end());
  patchRequest.push_back(0xF7);
  const auto p = Perf::patchRequest().call({}, &editor);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].bytes(), patchRequest);
  const auto b = Perf::bankRequest().call({}, &editor);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].bytes().size(), 15u);
  EXPECT_EQ(slice(b[0].bytes(), 4, 10), ascii("LM  8952PM"));
}

TEST(TX802Perf, InitialPerformance) {
  const auto found = Omberly::Rsrc::find("tx802-perf", "syx");
  ASSERT_TRUE(found);
  const Bytes file(found->begin(), found->end());
  ASSERT_EQ(file.size(), 250u);
  const Bytes& init = perf().core.initBodyData;
  EXPECT_EQ(perf().fileData(init), file);
  EXPECT_EQ(perf().getName(init), "INIT PERFORMANCE");
  for (int t = 0; t < 8; ++t) {
    const SynthPath p{part, i(t)};
    // An offset equal to the part's own index means unlinked, so the initial performance starts
    // with eight independent parts.
    EXPECT_EQ(perf().getValue(init, p + SynthPath{channel, offset}), t);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{channel}), t);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{voice, bank}), 0);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{voice, number}), t);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{detune}), 7);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{volume}), 99);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{out, assign}), 3);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{note, lo}), 0);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{note, hi}), 127);
    EXPECT_EQ(perf().getValue(init, p + SynthPath{note, shift}), 24);
  }
}

TEST(TX802PresetNames, BothBanks) {
  const auto& a = presetVoiceOptionsA();
  const auto& b = presetVoiceOptionsB();
  ASSERT_EQ(a.size(), 64u);
  ASSERT_EQ(b.size(), 64u);
  EXPECT_EQ(a.at(0), "1: MellowHorn");
  EXPECT_EQ(a.at(63), "64: Whisper B");
  EXPECT_EQ(b.at(0), "1: SuperBass");
  EXPECT_EQ(b.at(63), "64: Science");
  EXPECT_EQ(a.count(64), 0u);
  EXPECT_EQ(a.begin()->first, 0);
  for (const auto* map : {&a, &b}) {
    // Measures the name behind the number: "64: Whisper B" has 13 characters with the colon at 2,
    // and 13 - 2 - 2 leaves 9, within the limit of 10.
    for (const auto& [k, text] : *map) EXPECT_LE(text.size() - text.find(": ") - 2, 10u) << text;
  }
}

}  // namespace TX802PerfTests
