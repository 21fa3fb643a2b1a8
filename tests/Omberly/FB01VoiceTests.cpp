/*
 * Checks, byte for byte, the messages an FB-01 voice turns into, the 64-byte body they parse back
 * to, and where parameters sit in that body. Expected messages are literals, with the system
 * channel taken from a fake editor, or 0 where there is none. The change tests write a value into
 * the body first and then ask for the messages, since these carry whole body bytes. The last tests
 * compare the preset names with fixed samples and with files installed on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01VoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FB01;
using zv::testing::FakeEditor;
using T = ByteTransform;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

/// An editor whose channel settings hold system channel `ss`.
FakeEditor editorOn(int ss) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{channel}, ss}});
  return editor;
}

// A wrong count is recorded as a failure but lets the test run on. An empty list yields empty
// bytes, so the front element is never read when there is none.
Bytes one(const MidiMessages& messages) {
  EXPECT_EQ(messages.size(), 1u);
  return messages.empty() ? Bytes{} : messages[0].bytes();
}

/// What the change function of an instrument's voice sends for one changed path: each
/// message with its pause in milliseconds.
std::vector<std::pair<Bytes, int>> changed(int instrument, const SynthPath& path, const Bytes& body, const FakeEditor& editor) {
  // The body must already hold the new value, because the bytes sent are read from it. A path
  // without a value in the body passes 0.
  const auto timed = Voice::paramData(instrument).fn(editor, body, path, voice().parm(path), voice().getValue(body, path).value_or(0));
  std::vector<std::pair<Bytes, int>> out;
  if (timed) {
    for (const auto& [m, pause] : *timed) out.emplace_back(m.bytes(), pause);
  }
  return out;
}

}  // namespace

TEST(FB01Sysex, FramesCarryTheSystemChannel) {
  const auto request = sysexData(T::const_({0x2B, 0x00, 0x00}));
  EXPECT_EQ(one(request.call({}, nullptr)), (Bytes{0xF0, 0x43, 0x75, 0x00, 0x2B, 0x00, 0x00, 0xF7}));
  FakeEditor two = editorOn(2);
  EXPECT_EQ(one(request.call({}, &two)), (Bytes{0xF0, 0x43, 0x75, 0x02, 0x2B, 0x00, 0x00, 0xF7}));
  // An editor without channel settings sends on 0.
  FakeEditor bare;
  EXPECT_EQ(one(request.call({}, &bare))[3], 0x00);
  // An instrument's messages put 0x18 plus its index before the payload, so 5 gives 0x1D.
  // T::byte(1) reads the second body byte, 0x33.
  EXPECT_EQ(one(instrumentSysexData(5, T::const_({0x08}) + T::byte(1)).call({0x00, 0x33}, &two)),
            (Bytes{0xF0, 0x43, 0x75, 0x02, 0x1D, 0x08, 0x33, 0xF7}));
}

TEST(FB01Voice, Message) {
  EXPECT_EQ(voice().displayId(), "Voice");
  EXPECT_EQ(Voice::parms().size(), 83u);
  Bytes body(64, 0);
  // 37 is odd, so all 64 bytes differ and a swapped or repeated one shows. The first two are 11 =
  // 0x0B and 48 = 0x30, seen below as 0B 00 00 03.
  for (int k = 0; k < 64; ++k) body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k * 37 + 11);
  FakeEditor two = editorOn(2);
  const Bytes file = voice().fileData(body);
  // 9 header bytes, 64 * 2 nibbles, a checksum and F7 make 139, which puts the checksum at 137.
  ASSERT_EQ(file.size(), 139u);
  EXPECT_EQ(voice().fileDataCount(), 139);
  EXPECT_EQ(slice(file, 0, 9), (Bytes{0xF0, 0x43, 0x75, 0x00, 0x08, 0x00, 0x00, 0x01, 0x00}));
  // Low nibble first.
  EXPECT_EQ(slice(file, 9, 4), (Bytes{0x0B, 0x00, 0x00, 0x03}));
  EXPECT_EQ(file[137], ombChecksum(slice(file, 9, 128)));
  EXPECT_EQ(file[138], 0xF7);
  EXPECT_TRUE(zv::testing::sevenBitInside(file));

  // The checksum leaves the header out: another channel or instrument sums the same.
  const Bytes five = one(Voice::sysexData(5).call(body, &two));
  EXPECT_EQ(five[3], 0x02);
  EXPECT_EQ(five[4], 0x0D);
  EXPECT_EQ(five[137], file[137]);

  // Eight bytes of 0x88 are 128 in nibbles, and nothing else adds to them.
  Bytes round(64, 0);
  for (int k = 0; k < 8; ++k) round[static_cast<std::size_t>(k)] = 0x88;
  // The checksum brings the nibble sum to a multiple of 128. A sum of 128 needs 0, as 0x80 would
  // not fit in a data byte; a sum of 129 needs 127.
  EXPECT_EQ(voice().fileData(round)[137], 0x00);
  round[63] = 0x01;
  EXPECT_EQ(voice().fileData(round)[137], 0x7F);
}

TEST(FB01Voice, ParsesWhatItWrites) {
  const Bytes init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), 64u);
  EXPECT_EQ(voice().getName(init), "INIT");
  EXPECT_EQ(voice().bodyData(voice().fileData(init)), init);

  // Every byte value, including the bytes no parameter covers.
  std::mt19937 gen(72);
  Bytes body(64);
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  EXPECT_EQ(voice().bodyData(voice().fileData(body)), body);

  // Short data gives the whole voice, zeros where data is missing.
  const Bytes file = voice().fileData(body);
  // 21 bytes are the 9 of the header and 12 nibbles, so bytes 0 to 5 are whole and byte 6 is the
  // first without data.
  const Bytes part = voice().fromMidiFn.call({MidiMessage::sysex(slice(file, 0, 21))});
  ASSERT_EQ(part.size(), 64u);
  EXPECT_EQ(slice(part, 0, 6), slice(body, 0, 6));
  EXPECT_EQ(part[6], 0x00);
  EXPECT_EQ(voice().bodyData({}), Bytes(64, 0));
}

TEST(FB01Voice, ParameterPositions) {
  struct Case {
    SynthPath path;
    int value;
    int byte;
    std::uint8_t stored;
  };
  // Operators lie in reverse order, 8 bytes apart: level is at 40 - 8n, byte 40 for operator 0 and
  // byte 16 for operator 3. The on flags share byte 11 as 0x40 >> n. Signed values are two's
  // complement within their field: detune -1 is 111 in bits 4 to 6, giving 0x70, while transpose
  // fills its byte, so -128 is 0x80.
  const Case cases[] = {
      {{op, i(0), level}, 100, 40, 100},
      {{op, i(3), level}, 5, 16, 5},
      {{op, i(0), on}, 1, 11, 0x40},
      {{op, i(1), on}, 1, 11, 0x20},
      {{op, i(2), on}, 1, 11, 0x10},
      {{op, i(3), on}, 1, 11, 0x08},
      {{op, i(1), detune}, -1, 35, 0x70},
      {{op, i(2), detune}, 3, 27, 0x30},
      {{transpose}, -1, 15, 0xFF},
      {{transpose}, -128, 15, 0x80},
      {{lfo, speed}, 255, 8, 0xFF},
      {{lfo, load}, 1, 9, 0x80},
      {{feedback}, 7, 12, 0x38},
      {{algo}, 7, 12, 0x07},
      {{lfo, wave}, 3, 14, 0x60},
      {{op, i(2), rate, scale}, 3, 28, 0xC0},
      {{op, i(1), decay, level}, 15, 39, 0xF0},
      {{poly}, 1, 58, 0x80},
      {{pitch, mod, depth, ctrl}, 4, 59, 0x40},
      {{bend}, 12, 59, 0x0C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    // Starting from zeros and comparing all 64 bytes catches a write that spills into another
    // field as well as one that misses its own.
    Bytes body(64, 0);
    voice().setValue(body, c.path, c.value);
    Bytes expected(64, 0);
    expected[static_cast<std::size_t>(c.byte)] = c.stored;
    EXPECT_EQ(body, expected);
    EXPECT_EQ(voice().getValue(body, c.path), c.value);
  }
  const auto& algoSpan = voice().parm({algo})->span;
  EXPECT_EQ(algoSpan.range(), (IntRange{0, 7}));
  EXPECT_EQ(algoSpan.dispOff(), 1);
  EXPECT_EQ(voice().parm({lfo, wave})->span.options().at(3), "S/Hold");
  EXPECT_EQ(voice().parm({pitch, mod, depth, ctrl})->span.options().at(2), "Mod Wheel");
}

// Operator n's level scaling type has its low bit in byte 41 - 8n and its high bit in byte
// 43 - 8n, beside three other parameters.
TEST(FB01Voice, LevelScalingTypeSpansTwoBytes) {
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const SynthPath o{op, i(n)};
    const auto lo = static_cast<std::size_t>(41 - 8 * n);
    const auto hi = static_cast<std::size_t>(43 - 8 * n);
    Bytes body(64, 0);
    // The neighbours get values other than zero first, so that a write of the type that disturbs
    // them shows. Bit 7 of both bytes is still clear after this.
    voice().setValue(body, o + SynthPath{velo}, 5);
    voice().setValue(body, o + SynthPath{detune}, -2);
    voice().setValue(body, o + SynthPath{coarse}, 9);
    const Bytes before = body;

    // The values run 3, 1, 2 so that both bits are set and cleared: 3 sets both, 1 drops the high
    // one, 2 drops the low one and sets the high one again.
    voice().setValue(body, o + SynthPath{level, scale, type}, 3);
    EXPECT_EQ(body[lo], before[lo] | 0x80);
    EXPECT_EQ(body[hi], before[hi] | 0x80);
    EXPECT_EQ(voice().getValue(body, o + SynthPath{level, scale, type}), 3);

    voice().setValue(body, o + SynthPath{level, scale, type}, 1);
    EXPECT_EQ(body[lo], before[lo] | 0x80);
    EXPECT_EQ(body[hi], before[hi]);
    EXPECT_EQ(voice().getValue(body, o + SynthPath{velo}), 5);
    EXPECT_EQ(voice().getValue(body, o + SynthPath{detune}), -2);
    EXPECT_EQ(voice().getValue(body, o + SynthPath{coarse}), 9);

    voice().setValue(body, o + SynthPath{level, scale, type}, 2);
    EXPECT_EQ(body[lo], before[lo]);
    EXPECT_EQ(voice().getValue(body, o + SynthPath{level, scale, type}), 2);
  }
}

// The bytes that hold no parameter come back as they were, whatever is edited.
TEST(FB01Voice, UncoveredBytesAreKept) {
  std::mt19937 gen(141);
  Bytes body(64);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  const Bytes before = body;
  // Each parameter goes to the top of its range and then to the bottom, so a stray write that
  // happens to match the random content in one pass can still show in the other.
  for (const auto& parm : Voice::parms()) voice().setValue(body, parm.path, parm.span.range().hi);
  for (const auto& parm : Voice::parms()) voice().setValue(body, parm.path, parm.span.range().lo);
  // Bytes 58 and 59, between the two gaps, are left out because they hold parameters such as poly
  // and bend.
  EXPECT_EQ(slice(body, 48, 10), slice(before, 48, 10));
  EXPECT_EQ(slice(body, 60, 4), slice(before, 60, 4));
}

TEST(FB01Voice, ParameterChanges) {
  Bytes body(64, 0);
  voice().setValue(body, {algo}, 3);
  voice().setValue(body, {feedback}, 5);
  ASSERT_EQ(body[12], 0x2B);
  FakeEditor editor = editorOn(0);
  auto sent = changed(2, {feedback}, body, editor);
  ASSERT_EQ(sent.size(), 1u);
  // The whole byte goes out, so the algorithm travels with the feedback: 0x18 + 2 for the
  // instrument, 0x40 + 12 for the position, then 0x2B = 3 | 5 << 3 with its low nibble first.
  EXPECT_EQ(sent[0].first, (Bytes{0xF0, 0x43, 0x75, 0x00, 0x1A, 0x4C, 0x0B, 0x02, 0xF7}));
  EXPECT_EQ(sent[0].second, 10);

  editor = editorOn(9);
  voice().setValue(body, {op, i(0), level}, 0x7E);
  sent = changed(7, {op, i(0), level}, body, editor);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, (Bytes{0xF0, 0x43, 0x75, 0x09, 0x1F, 0x68, 0x0E, 0x07, 0xF7}));

  // The type's high bit lives two bytes on; both bytes go out.
  voice().setValue(body, {op, i(0), level, scale, type}, 2);
  sent = changed(0, {op, i(0), level, scale, type}, body, editor);
  ASSERT_EQ(sent.size(), 2u);
  // Type 2 has its low bit clear, and byte 41 is sent as zero all the same, or the instrument
  // would keep an old low bit. Byte 43 holds 0x80, sent as 00 08.
  EXPECT_EQ(sent[0].first, (Bytes{0xF0, 0x43, 0x75, 0x09, 0x18, 0x69, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(sent[1].first, (Bytes{0xF0, 0x43, 0x75, 0x09, 0x18, 0x6B, 0x00, 0x08, 0xF7}));
  EXPECT_EQ(sent[1].second, 10);
  sent = changed(0, {op, i(3), level, scale, type}, body, editor);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first[5], 0x40 + 17);
  EXPECT_EQ(sent[1].first[5], 0x40 + 19);

  // A byte past the body sends nothing and says why.
  const Parm past = Parm::make(std::nullopt, {lfo, speed}, 64);
  // Body positions end at 63, so a parameter placed at 64 raises APIError.
  EXPECT_THROW(Voice::paramData(0).fn(editor, body, {lfo, speed}, &past, 1), APIError);
}

TEST(FB01Voice, RenameSendsEveryNameByte) {
  Bytes body = voice().core.initBodyData;
  voice().setName(body, "Piano1");
  // One transform per character, each sending one body byte from 0 to 7 in the form of a parameter
  // change. They take the name from the body given at the call, so the list itself does not depend
  // on the name.
  const auto names = Voice::nameData(0);
  ASSERT_EQ(names.size(), 8u);
  const std::string expected = "Piano1  ";
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const auto c = static_cast<std::uint8_t>(expected[static_cast<std::size_t>(k)]);
    EXPECT_EQ(one(names[static_cast<std::size_t>(k)].call(body, nullptr)),
              (Bytes{0xF0, 0x43, 0x75, 0x00, 0x18, static_cast<std::uint8_t>(0x40 + k), static_cast<std::uint8_t>(c & 0x0F),
                     static_cast<std::uint8_t>(c >> 4), 0xF7}));
  }
  // Padding is sent too, 0x20 as 00 02; otherwise the end of a longer old name would stay on the
  // instrument.
  EXPECT_EQ(slice(one(names[6].call(body, nullptr)), 6, 2), (Bytes{0x00, 0x02}));
  EXPECT_EQ(one(Voice::nameData(4)[0].call(body, nullptr))[4], 0x1C);
}

TEST(FB01Lists, OptionsAndPresetNames) {
  // Order matters as well as text, because the stored value is the index: wave 3 is "S/Hold".
  EXPECT_EQ((std::vector<std::string_view>(std::begin(lfoWaveOptions), std::end(lfoWaveOptions))),
            (std::vector<std::string_view>{"Saw Up", "Square", "Triangle", "S/Hold"}));
  EXPECT_EQ((std::vector<std::string_view>(std::begin(controllerOptions), std::end(controllerOptions))),
            (std::vector<std::string_view>{"None", "Aftertouch", "Mod Wheel", "Breath Ctrl", "Foot Ctrl"}));
  const auto& names = presetVoiceNames();
  ASSERT_EQ(names.size(), 5u);
  for (const auto& bank : names) EXPECT_EQ(bank.size(), 48u);
  EXPECT_EQ(names[0].front(), "Brass");
  EXPECT_EQ(names[0].back(), "Windbel");
  EXPECT_EQ(names[4].front(), "JOrgan1");
  EXPECT_EQ(names[4].back(), "SineWav");
  // Spellings such as "Picolo" and "zingPip" are held as they are, so tidying one up fails the
  // test.
  EXPECT_EQ(names[0][3], "LoStrig");
  EXPECT_EQ(names[0][16], "Picolo");
  EXPECT_EQ(names[0][28], "SmadSyn");
  EXPECT_EQ(names[0][35], "zingPip");
  EXPECT_EQ(names[0][45], "Mars to");
  EXPECT_EQ(names[3][44], "clock");
  EXPECT_EQ(names[4][9], "EOrgang");
}

// Debian's hexter ships the preset banks converted to another format, each voice named "FB:"
// and its name. Our spellings differ where the instrument's own listing spells otherwise.
TEST(FB01Lists, PresetNamesMatchAConvertedCopy) {
  // Filled file by file in bank order, so that entry bank * 48 + slot is the same voice as in our
  // lists.
  std::vector<std::string> converted;
  for (const char* file : {"fb01_roms_converted_12.dx7", "fb01_roms_converted_34.dx7", "fb01_roms_converted_5.dx7"}) {
    std::ifstream in(std::filesystem::path(ZV_HEXTER_DIR) / file, std::ios::binary);
    const Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty, so one missing file is enough to skip the test.
    if (data.empty()) GTEST_SKIP() << "hexter's files are not installed";
    // Records are 128 bytes long with the name in the last ten; a shorter rest at the end is
    // ignored.
    for (std::size_t at = 0; at + 128 <= data.size(); at += 128) {
      const std::string name(data.begin() + static_cast<long>(at + 118), data.begin() + static_cast<long>(at + 128));
      ASSERT_EQ(name.substr(0, 3), "FB:");
      converted.push_back(NamePackIso::trimmed(name.substr(3)));
    }
  }
  ASSERT_EQ(converted.size(), 240u);
  // Bank (3-7) and slot (1-48) of every name spelt differently there.
  const std::vector<std::pair<int, int>> differing = {{3, 17}, {3, 36}, {3, 42}, {4, 2},  {4, 29}, {5, 4},  {5, 9},
                                                      {6, 22}, {6, 39}, {6, 40}, {6, 43}, {6, 45}, {7, 10}, {7, 11},
                                                      {7, 17}, {7, 19}, {7, 20}, {7, 27}, {7, 28}, {7, 31}};
  int same = 0;
  for (int bank = 0; bank < 5; ++bank) {
    for (int slot = 0; slot < 48; ++slot) {
      // The list counts banks from 3 and slots from 1, so {3, 17} is presetVoiceNames()[0][16],
      // "Picolo".
      const bool listed = std::find(differing.begin(), differing.end(), std::make_pair(bank + 3, slot + 1)) != differing.end();
      const bool equal = presetVoiceNames()[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] ==
                         converted[static_cast<std::size_t>(bank * 48 + slot)];
      // Exactly one of the two may be true: an unlisted name must match and a listed one must
      // differ, so an entry that is no longer needed fails as well.
      EXPECT_NE(equal, listed) << "bank " << bank + 3 << " slot " << slot + 1 << ": "
                               << presetVoiceNames()[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] << " / "
                               << converted[static_cast<std::size_t>(bank * 48 + slot)];
      same += equal;
    }
  }
  // 240 names less the 20 listed.
  EXPECT_EQ(same, 220);
}

}  // namespace FB01VoiceTests
