/*
 * Pins down the bytes of a voice whose body keeps one fixed length while its first byte, the mode,
 * decides which elements it holds and how much of it is sent. The tests build bodies with
 * patterned() or by hand, pass them through voice() to a message and back, and compare them with
 * literal figures. Positions, key lists and the packing of values rest on the same offsets, so a
 * change to the layout shows in several tests at once.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/TG77/TG77.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77VoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voice() { return *voicePatchTruss(); }

/// A body of the mode whose other bytes count up, so that misplaced bytes show.
Bytes patterned(int mode) {
  Bytes body(voiceBodyCount);
  // The step of 7 shares no factor with 128, so from byte 1 on 128 neighbouring bytes differ: byte
  // 1 is 10, byte 2 is 17. A shift by fewer than 128 places is therefore seen. The mask keeps
  // these bytes within the seven bits of message data.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0x7F);
  body[0] = static_cast<std::uint8_t>(mode);
  return body;
}

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

Bytes header() {
  const std::string text = "LM  8101VC";
  Bytes out(text.begin(), text.end());
  out.resize(24, 0);
  return out;
}

// A parameter takes two bytes when its extra map holds 2 under key 1; the contains test guards the
// at() call.
bool isTwoByte(const Parm& parm) { return parm.extra.contains(1) && parm.extra.at(1) == 2; }

std::uint8_t deviceFor(std::optional<int> device) {
  if (!device) return deviceByte().call({}, nullptr).at(0);
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, *device}});
  return deviceByte().call({}, &editor).at(0);
}

}  // namespace

TEST(TG77Voice, Framing) {
  // The byte is the device number less one in four bits: 1 gives 0 and 16 gives 15. The settings
  // outside that range wrap the same way, 0 to -1 and so 0x0F, 17 to 16 and so 0x00.
  EXPECT_EQ(deviceFor(std::nullopt), 0x0F);
  EXPECT_EQ(deviceFor(1), 0x00);
  EXPECT_EQ(deviceFor(16), 0x0F);
  EXPECT_EQ(deviceFor(0), 0x0F);  // "Off"
  EXPECT_EQ(deviceFor(17), 0x00);  // "All"

  EXPECT_EQ(voice().displayId(), "Voice");
  const Bytes zero = voice().fileData(Bytes(voiceBodyCount, 0));
  ASSERT_EQ(zero.size(), 466u);
  // Bytes 4 and 5 hold the length in two groups of seven bits: 3 * 128 + 0x4A is 458, which counts
  // 24 header bytes, two memory bytes and 432 data bytes. The six bytes in front, the checksum and
  // the end byte make it 466.
  Bytes expected{0xF0, 0x43, 0x0F, 0x7A, 0x03, 0x4A};
  const Bytes h = header();
  expected.insert(expected.end(), h.begin(), h.begin() + 10);
  expected.insert(expected.end(), 14, 0x00);
  expected.insert(expected.end(), {0x7F, 0x30});
  expected.insert(expected.end(), 432, 0x00);
  // The checksum brings the sum of the counted bytes to a multiple of 128. The header text sums to
  // 572 and 0x7F + 0x30 adds 175; 747 leaves 107, and 128 - 107 is 0x15.
  expected.insert(expected.end(), {0x15, 0xF7});
  EXPECT_EQ(zero, expected);

  Bytes awm(voiceBodyCount, 0);
  awm[0] = 5;
  const Bytes small = voice().fileData(awm);
  ASSERT_EQ(small.size(), 221u);
  EXPECT_EQ(small[4], 0x01);
  EXPECT_EQ(small[5], 0x55);
  EXPECT_EQ(small[219], 0x10);

  // A device number goes into the live message.
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
  EXPECT_EQ(voice().toMidiFn.call(awm, &editor).at(0).bytes()[2], 0x02);
}

TEST(TG77Voice, RoundTripInEveryMode) {
  for (int mode = 0; mode <= 10; ++mode) {
    SCOPED_TRACE(mode);
    const Bytes body = patterned(mode);
    const Bytes file = voice().fileData(body);
    ASSERT_EQ(static_cast<int>(file.size()), voiceDumpSizes[static_cast<std::size_t>(mode)]);
    // The frame takes 34 bytes: 6 up to the length, 24 of header, 2 of memory, then checksum and
    // end byte. The data therefore starts at byte 32.
    const std::size_t data = file.size() - 34;
    EXPECT_EQ(slice(file, 32, data), slice(body, 0, data));
    EXPECT_EQ(file[30], 0x7F);
    EXPECT_EQ(file[31], 0x30);
    EXPECT_TRUE(voice().isValidSize(static_cast<int>(file.size())));

    Bytes read = voice().bodyData(file);
    ASSERT_EQ(read.size(), static_cast<std::size_t>(voiceBodyCount));
    EXPECT_EQ(slice(read, 0, data), slice(body, 0, data));
    // Body bytes past the mode's data are not sent, so reading puts zeros there. That is why the
    // file, and not the whole body, must come back the same.
    EXPECT_EQ(slice(read, data, read.size() - data), Bytes(read.size() - data, 0));
    EXPECT_EQ(voice().fileData(read), file);

    // The memory bytes of a received dump say nothing about the voice.
    Bytes fromSlot = file;
    fromSlot[30] = 0x00;
    fromSlot[31] = 0x05;
    EXPECT_EQ(voice().bodyData(fromSlot), read);
  }
  EXPECT_FALSE(voice().isValidSize(1000));
  EXPECT_TRUE(voice().isValidSize(1074));

  // Nothing, or a message too short to hold its frame, is a silent voice of mode 0.
  EXPECT_EQ(voice().fromMidiFn.call({}), Bytes(voiceBodyCount, 0));
  EXPECT_EQ(voice().fromMidiFn.call({MidiMessage::sysex({0xF0, 0x43, 0x0F, 0x7A, 0xF7})}), Bytes(voiceBodyCount, 0));
  // An empty body goes out as mode 0's silent data.
  EXPECT_EQ(voiceDataBytes().call({}, nullptr), Bytes(432, 0));
  // A mode byte past the drum set sends the data of mode (byte mod 11).
  EXPECT_EQ(voice().fileData(patterned(17)).size(), 342u);
  // One with its top bit set, as only a damaged file holds it, goes out as its low seven bits:
  // its data is that mode's, so the file reads and writes back the same.
  for (const int mode : {0x80, 0x8B, 0xFF}) {
    const Bytes file = voice().fileData(patterned(mode));
    // 0x8B loses its top bit and becomes 11, which wraps to mode 0 and 466 bytes; 0xFF becomes
    // 127, and 127 mod 11 is mode 6 with 342. The file carries the masked byte, which picks the
    // same size when read again.
    EXPECT_EQ(static_cast<int>(file.size()), voiceDumpSizes[static_cast<std::size_t>((mode & 0x7F) % 11)]) << mode;
    EXPECT_EQ(voice().fileData(voice().bodyData(file)), file) << mode;
  }
}

TEST(TG77Voice, ElementStructure) {
  // Element data follows 66 bytes in front and 9 bytes per element, so it starts at 75, 84 or 102
  // with one, two or four elements. An FM block takes 357 bytes and a wave block 112, hence 102,
  // 459, 816, 928 in mode 9.
  const std::vector<std::vector<int>> starts = {
      {75}, {84, 441}, {102, 459, 816, 1173}, {75}, {84, 441}, {75}, {84, 196}, {102, 214, 326, 438}, {84, 441}, {102, 459, 816, 928}, {},
  };
  const std::vector<std::vector<bool>> kinds = {
      {true}, {true, true}, {true, true, true, true}, {true}, {true, true}, {false}, {false, false}, {false, false, false, false},
      {true, false}, {true, true, false, false}, {},
  };
  for (int mode = 0; mode <= 10; ++mode) {
    SCOPED_TRACE(mode);
    const auto& s = starts[static_cast<std::size_t>(mode)];
    ASSERT_EQ(elementCount(mode), static_cast<int>(s.size()));
    for (std::size_t e = 0; e < s.size(); ++e) {
      EXPECT_EQ(elementDataOffset(static_cast<int>(e), mode), s[e]);
      EXPECT_EQ(isFMElement(static_cast<int>(e), mode), kinds[static_cast<std::size_t>(mode)][e]);
    }
  }
  EXPECT_EQ(elementCount(11), 0);
  EXPECT_EQ(elementCount(255), 0);
}

TEST(TG77Voice, Positions) {
  struct Case {
    SynthPath path;
    int mode;
    std::optional<int> position;
  };
  // A position is the element's start plus the place in its block: 441 + 109 = 550. The kind is
  // not checked, so a wave path on the FM element 0 of mode 8 still gets 84 + 109 = 193. Operators
  // are stored last to first in 45 bytes each: operator 5 starts at 75, operator 0 at 75 + 225. A
  // drum note takes 8 bytes from 66 on, so note 60's pan is at 66 + 480 + 7 = 553.
  const Case cases[] = {
      {{element, i(1), wave, amp, velo}, 8, 550},
      {{element, i(0), wave, amp, velo}, 8, 193},
      {{element, i(0), fm, op, i(0), fine}, 0, 344},
      {{element, i(0), fm, op, i(5), rate, i(0)}, 0, 75},
      {{element, i(0), fm, filter, i(1), cutoff}, 2, 428},
      {{element, i(0), fm, filter, common, reson}, 2, 456},
      {{element, i(0), fm, common, lfo, i(1), pitch}, 0, 75 + 270 + 25},
      {{element, i(3), wave, filter, common, mod}, 7, 438 + 87},
      {{element, i(1), wave, filter, i(1), level, scale, offset, i(3)}, 6, 196 + 83},
      {{rhythm, i(60), pan}, 10, 553},
      {{rhythm, i(0), pan}, 0, std::nullopt},
      {{element, i(0), common, level}, 10, std::nullopt},
      {{fx, mix, i(1)}, 10, 39},
      {{common, volume}, 4, 63},
      {{element, i(0), fm}, 0, std::nullopt},
      {{patch, level}, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " mode " + std::to_string(c.mode));
    EXPECT_EQ(voiceByteIndex(c.path, c.mode), c.position);
  }
  // Element 2's own bytes start at 66 + 2 * 9 = 84 even in modes with fewer elements, where byte
  // 84 belongs to element data. A position is thus no proof that the element exists; voiceParmKeys
  // has to leave such keys out.
  for (int mode = 0; mode <= 9; ++mode) EXPECT_EQ(voiceByteIndex({element, i(2), common, level}, mode), 84) << mode;

  // Every key of a mode lies inside the data the mode sends, both bytes of a pair too.
  for (int mode = 0; mode <= 10; ++mode) {
    const Bytes body = patterned(mode);
    for (const auto& path : voiceParmKeys(&body)) {
      const auto q = voiceByteIndex(path, mode);
      ASSERT_TRUE(q) << path.stringPath() << " mode " << mode;
      const int last = *q + (isTwoByte(*voice().parm(path)) ? 1 : 0);
      EXPECT_LT(last, voiceDataSizes[static_cast<std::size_t>(mode)]) << path.stringPath() << " mode " << mode;
    }
  }
}

TEST(TG77Voice, Packing) {
  struct Case {
    SynthPath path;
    int mode;
    int value;
    int at;
    Bytes before;
    Bytes after;
    std::optional<int> readBack = std::nullopt;  // absent: the value
  };
  const SynthPath op0{element, i(0), fm, op, i(0)};
  // Negative values have two stored forms. Detune sets a sign bit above the magnitude: -7 is 8 + 7
  // = 15, and an operator's -15 is 16 + 15 = 31. Aftertouch bend stores a negative as 13 plus its
  // magnitude, so -12 is 25. Values over 127 use two bytes, bit 7 in the first and the low seven
  // bits in the second: 255 is 0x01, 0x7F.
  const Case cases[] = {
      {{element, i(0), common, detune}, 0, -1, 67, {0}, {9}},
      {{element, i(0), common, detune}, 0, -7, 67, {0}, {15}},
      {{common, aftertouch, bend}, 0, -1, 41, {0}, {14}},
      {{common, aftertouch, bend}, 0, -12, 41, {0}, {25}},
      {op0 + SynthPath{detune}, 0, -15, 75 + 225 + 28, {0}, {31}},
      {op0 + SynthPath{level, scale, offset, i(0)}, 0, 255, 75 + 225 + 34, {0, 0}, {0x01, 0x7F}},
      {op0 + SynthPath{level, scale, offset, i(0)}, 0, 128, 75 + 225 + 34, {0, 0}, {0x01, 0x00}},
      {op0 + SynthPath{level, scale, offset, i(0)}, 0, 1, 75 + 225 + 34, {0x01, 0x7F}, {0x00, 0x01}},
      // Bit 3 of the source into bit 0 of the first byte, bits 0-2 into bits 4-6 of the second.
      {op0 + SynthPath{src, i(1)}, 0, 10, 75 + 225 + 19, {0x00, 0x8D}, {0x01, 0xAD}},
      {op0 + SynthPath{src, i(0)}, 0, 6, 75 + 225 + 19, {0x01, 0xFF}, {0x01, 0xF6}},
      {op0 + SynthPath{phase}, 0, 100, 75 + 225 + 27, {0x80}, {0xE4}},
      {{rhythm, i(0), out, sp::select}, 10, 8, 66, {0xC3}, {0xE3}},
      {{rhythm, i(2), wave, wave}, 10, 111, 66 + 16 + 2, {0x01, 0x11}, {0x00, 0x6F}},
      {{element, i(0), wave, wave}, 5, 200, 76, {0, 0}, {0x01, 0x48}},
      {{element, i(3), wave, filter, common, velo}, 9, -7, 928 + 86, {0}, {15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " = " + std::to_string(c.value));
    Bytes body(voiceBodyCount, 0x55);
    body[0] = static_cast<std::uint8_t>(c.mode);
    for (std::size_t k = 0; k < c.before.size(); ++k) body[static_cast<std::size_t>(c.at) + k] = c.before[k];
    Bytes expected = body;
    for (std::size_t k = 0; k < c.after.size(); ++k) expected[static_cast<std::size_t>(c.at) + k] = c.after[k];
    voice().setValue(body, c.path, c.value);
    EXPECT_EQ(body, expected);
    EXPECT_EQ(voice().getValue(body, c.path), c.readBack.value_or(c.value));
  }

  struct Read {
    SynthPath path;
    int mode;
    int at;
    Bytes stored;
    int value;
  };
  // Detune 8 and bend 13 are a negative zero and read as 0. The last two rows share the bytes
  // 0x01, 0x2D: source 1 joins 8 from the first byte with 2 from bits 4-6 of the second and gives
  // 10, while source 0 is the low four bits, 13.
  const Read reads[] = {
      {{element, i(0), common, detune}, 0, 67, {15}, -7},
      {{element, i(0), common, detune}, 0, 67, {8}, 0},
      {{common, aftertouch, bend}, 0, 41, {13}, 0},
      {{common, aftertouch, bend}, 0, 41, {12}, 12},
      {{element, i(0), wave, wave}, 5, 76, {0x01, 0x00}, 128},
      {op0 + SynthPath{src, i(1)}, 0, 75 + 225 + 19, {0x01, 0x2D}, 10},
      {op0 + SynthPath{src, i(0)}, 0, 75 + 225 + 19, {0x01, 0x2D}, 13},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.path.stringPath());
    Bytes body(voiceBodyCount, 0);
    body[0] = static_cast<std::uint8_t>(r.mode);
    for (std::size_t k = 0; k < r.stored.size(); ++k) body[static_cast<std::size_t>(r.at) + k] = r.stored[k];
    EXPECT_EQ(voice().getValue(body, r.path), r.value);
  }

  // What a stored form cannot hold leaves the body as it was.
  const Bytes before = patterned(10);
  for (const auto& [path, value] : std::vector<std::pair<SynthPath, int>>{
           {{rhythm, i(0), out, sp::select}, 16}, {{rhythm, i(0), wave, wave}, 300}, {{common, volume}, 256}, {{common, aftertouch, bend}, -300}}) {
    // The limits are those of the stored bits: select has four, so 16 is one too many, and a drum
    // wave has eight, so 300 is too large. Such a value is dropped whole, not cut to fit.
    Bytes body = before;
    voice().setValue(body, path, value);
    EXPECT_EQ(body, before) << path.stringPath();
  }
  // An empty body reads nothing and stays empty.
  Bytes empty;
  voice().setValue(empty, {common, volume}, 3);
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(voice().getValue(empty, {common, volume}));
}

TEST(TG77Voice, WritingEveryKeyLeavesTheUnusedBytes) {
  for (int mode = 0; mode <= 10; ++mode) {
    SCOPED_TRACE(mode);
    Bytes body(voiceBodyCount, 0xAA);
    body[0] = static_cast<std::uint8_t>(mode);
    // These bytes belong to no key: 64 and 65 in front, byte 18 of an operator, byte 20 after the
    // six operators, and byte 26 of a wave element. A write that spills into them replaces the
    // 0xAA fill.
    std::vector<std::size_t> unused = {64, 65};
    for (int e = 0; e < elementCount(mode); ++e) {
      const auto h = static_cast<std::size_t>(elementDataOffset(e, mode));
      if (isFMElement(e, mode)) {
        for (std::size_t o = 0; o < 6; ++o) unused.push_back(h + o * 45 + 18);
        unused.push_back(h + 270 + 20);
      } else {
        unused.push_back(h + 26);
      }
    }
    for (const auto& path : voiceParmKeys(&body)) {
      // Writing structure would change the mode byte, while the offsets gathered above and the
      // keys being walked hold for the old mode.
      if (path == SynthPath{structure}) continue;
      voice().setValue(body, path, voice().parm(path)->span.range().hi);
    }
    for (auto k : unused) EXPECT_EQ(body[k], 0xAA) << k;
  }
}

TEST(TG77Voice, ModesAndKeys) {
  const Bytes afm = patterned(0);
  Bytes awm = afm;
  voice().setValue(awm, {structure}, 5);
  EXPECT_EQ(awm[0], 5);
  EXPECT_EQ(slice(awm, 1, awm.size() - 1), slice(afm, 1, afm.size() - 1));
  // Changing the mode moves no data: byte 75 is the first rate of operator 5 in mode 0 and the
  // wave src in mode 5.
  EXPECT_EQ(voiceByteIndex({element, i(0), wave, src}, 5), 75);
  EXPECT_EQ(voice().getValue(awm, {element, i(0), wave, src}), afm[75]);

  // A count is 1 for structure, 29 for fx and 24 for common, then 359 for an FM element and 109
  // for a wave one: mode 8 has 54 + 359 + 109 = 522. Mode 10 keeps 3 common keys and adds 610 for
  // the drum notes.
  const std::array<std::size_t, 11> counts = {413, 772, 1490, 413, 772, 163, 272, 490, 522, 990, 643};
  for (int mode = 0; mode <= 10; ++mode) {
    const Bytes body = patterned(mode);
    EXPECT_EQ(voiceParmKeys(&body).size(), counts[static_cast<std::size_t>(mode)]) << mode;
    EXPECT_EQ(voice().keysOf(&body).size(), counts[static_cast<std::size_t>(mode)]) << mode;
  }
  // With no body, or an empty one, no mode narrows the list. Four elements are listed in both
  // kinds with their 11 shared keys counted once: 664 + 4 * (359 + 109 - 11) = 2492.
  EXPECT_EQ(voiceParmKeys(nullptr).size(), 2492u);
  const Bytes none;
  EXPECT_EQ(voiceParmKeys(&none).size(), 2492u);

  const Bytes drums = patterned(10);
  std::set<SynthPath> commons;
  for (const auto& path : voiceParmKeys(&drums)) {
    EXPECT_TRUE(path[0] == structure || path[0] == fx || path[0] == rhythm || path[0] == common) << path.stringPath();
    if (path[0] == common) commons.insert(path);
  }
  EXPECT_EQ(commons, (std::set<SynthPath>{{common, volume}, {common, volume, ctrl}, {common, volume, range}}));

  const Bytes mixed = patterned(8);
  std::set<SynthPath> kinds;
  for (const auto& path : voiceParmKeys(&mixed)) {
    if (path[0] == element) kinds.insert(path.prefix(2));
  }
  EXPECT_EQ(kinds, (std::set<SynthPath>{{element, i(0), common}, {element, i(0), fm}, {element, i(1), common}, {element, i(1), wave}}));

  // A mode byte past the drum set keeps what has a place: no element, but the drum notes.
  const Bytes odd = patterned(11);
  const auto oddKeys = voiceParmKeys(&odd);
  EXPECT_EQ(oddKeys.size(), 1u + 24u + 29u + 610u);
  for (const auto& path : oddKeys) EXPECT_TRUE(voiceByteIndex(path, 11)) << path.stringPath();

  EXPECT_EQ(fmElementParmPaths().size(), 11u + 25u + 270u + 53u);
  EXPECT_EQ(wavElementParmPaths().size(), 11u + 45u + 53u);
}

TEST(TG77Voice, Helpers) {
  EXPECT_EQ(opFreqText(false, 1, 50), "1.50");
  EXPECT_EQ(opFreqText(false, 0, 0), "0.50");
  EXPECT_EQ(opFreqText(true, 0, 34), "0.195");
  EXPECT_EQ(opFreqText(true, 0, 99), "0.973");
  EXPECT_EQ(opFreqText(true, 2, 0), "10");
  EXPECT_EQ(opFreqText(true, 7, 0), "1000");
  EXPECT_EQ(opFreqText(true, 0, 100), "?");

  std::map<int, std::string> options{{0, "I1"}, {32, "old"}};
  addNamedOptions({"P1. Center", "P2. Right 6"}, options);
  EXPECT_EQ(options, (std::map<int, std::string>{{0, "I1"}, {32, "P1. Center"}, {33, "P2. Right 6"}}));

  const Bytes init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), static_cast<std::size_t>(voiceBodyCount));
  EXPECT_EQ(voice().getName(init), "Init Voice");
  EXPECT_EQ(voice().fileData(voice().bodyData(voice().fileData(init))), voice().fileData(init));
}

// Each AFM element of the initial voice is routed as its algorithm is drawn and as choosing that
// algorithm routes it; a modulator raised is heard through an input that is open.
TEST(TG77Voice, TheInitialVoicesElementsAreRoutedByTheirAlgorithm) {
  const Bytes init = voice().core.initBodyData;
  const int mode = voice().getValue(init, {structure}).value_or(-1);
  int afm = 0;
  for (int e = 0; e < elementCount(mode); ++e) {
    if (!isFMElement(e, mode)) continue;
    ++afm;
    const SynthPath ops{element, i(e), fm, op};
    const int a = voice().getValue(init, {element, i(e), fm, common, algo}).value_or(-1);
    // The algorithm is an index into opDefaults, so it must be in range before the next line uses
    // it; the -1 of a missing value stops here too.
    ASSERT_TRUE(a >= 0 && a < static_cast<int>(Omberly::TG77Algorithms::opDefaults().size())) << a;
    for (const auto& [key, value] : Omberly::TG77Algorithms::opDefaults()[static_cast<std::size_t>(a)]) {
      EXPECT_EQ(voice().getValue(init, ops + key), value) << (ops + key).stringPath();
    }
    for (int m = 0; m < 6; ++m) {
      for (int n = 0; n < 2; ++n) {
        const SynthPath source = ops + SynthPath{i(m), src, i(n)};
        if (voice().getValue(init, source).value_or(0) != 0) {
          EXPECT_GT(voice().getValue(init, source + SynthPath{shift}).value_or(0), 0) << source.stringPath();
        }
      }
    }
  }
  // Without this the test would pass on an initial voice with no FM element, since the loop would
  // check nothing.
  EXPECT_GE(afm, 1);
}

}  // namespace TG77VoiceTests
