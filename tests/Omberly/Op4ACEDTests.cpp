/*
 * Checks the two extension parts of a four-operator voice, one of 23 bytes and one of 10, in the
 * three forms they take: the plain body, the MIDI message around it and their bits inside a
 * 128-byte packed slot. Values are set through one truss, converted by parse or toMidi, and
 * compared byte by byte with expected positions. Parameter changes run through midiCommand with a
 * fake editor that supplies the channel. The last test joins the parts into whole voices and tells
 * the models' files apart by size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4ACEDTests {

using namespace zv;
using namespace zv::sp;
namespace Op4 = Omberly::Op4;
namespace DX11 = Omberly::DX11;
namespace TX81Z = Omberly::TX81Z;
using zv::testing::FakeEditor;

namespace {

// Two layouts of the same parameters: `truss` describes the plain body, `compactTruss` the packed
// slot. In the calls below, `target.parse(bytes, source)` converts bytes laid out as `source` into
// the layout of `target`, so swapping the two reverses the direction.
const SinglePatchTruss& aced() { return *Op4::acedWerk().truss; }
const SinglePatchTruss& acedPacked() { return *Op4::acedWerk().compactTruss; }
const SinglePatchTruss& aced2() { return *DX11::aced2Werk().truss; }
const SinglePatchTruss& aced2Packed() { return *DX11::aced2Werk().compactTruss; }

// Does no range check: from + count must not pass the end of `b`, which is why the tests assert
// the message's size before they cut it.
Bytes slice(const Bytes& b, std::size_t from, std::size_t count) {
  return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + count));
}

// The length is taken up to the terminating zero, which is left out: "LM  8976AE" gives ten bytes,
// with both of its spaces.
Bytes text(const char* s) { return Bytes(s, s + std::string(s).size()); }

/// What the editor sends for one changed value of a voice, the body already changed.
std::vector<Bytes> sent(const MultiPatchTruss& truss, const SynthPath& path, int value, const FakeEditor& editor) {
  // Works on a copy of the initial body, so calls do not build on each other. The transform below
  // is made from the DX11's parts, so `truss` has to be a DX11 voice.
  MultiBody body = truss.core.initBodyData;
  truss.setValue(body, path, value);
  const auto command = midiCommand(Op4::voiceTransform(DX11::voiceWerks()), PatchChange::paramsChange(SynthPathInts{{path, value}}),
                                   SysexBodyData::multi(body), truss, editor);
  // No command gives an empty list. A command of another kind than SendMulti makes std::get throw,
  // which fails the test. The pauses are dropped.
  std::vector<Bytes> out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.push_back(m.bytes());
  return out;
}

}  // namespace

// The 41 bytes are 6 of start and count, 10 of header text, 23 of body, the checksum and F7. The
// count 0x21 is 33, the text and the body together. With nullptr for an editor the channel byte is
// 0.
TEST(Op4ACED, OneMessageBehindItsHeader) {
  const Bytes message = Op4::acedToMidi().call(Bytes(23, 0), nullptr)[0].bytes();
  ASSERT_EQ(message.size(), 41u);
  EXPECT_EQ(slice(message, 0, 6), (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x21}));
  EXPECT_EQ(slice(message, 6, 10), text("LM  8976AE"));
  EXPECT_EQ(slice(message, 16, 23), Bytes(23, 0));
  // The checksum covers the header text as well as the body. The ten characters add up to 573,
  // which is 61 modulo 128, and 128 − 61 = 67 = 0x43; the zero body adds nothing.
  EXPECT_EQ(message[39], 0x43);
  EXPECT_EQ(message[40], 0xF7);
  EXPECT_EQ(aced().displayId(), "Op4.aced");
  EXPECT_EQ(acedPacked().displayId(), "Op4.aced (compact)");
  // No initial file: the body a parser makes of nothing.
  EXPECT_EQ(aced().core.initBodyData, Bytes(23, 0));

  // The first and the last byte are set, so a body cut one byte too early or too late would not
  // compare equal.
  Bytes body(23, 0);
  body[0] = 9;
  body[22] = 99;
  EXPECT_EQ(aced().bodyData(Op4::acedToMidi().call(body, nullptr)[0].bytes()), body);
}

// Sets one value at a time in a zero body and follows it into the packed slot and back, so a value
// that lands in the wrong byte or spills into a neighbour shows.
TEST(Op4ACED, ValuesInTheBodyAndThePackedVoice) {
  struct Case { SynthPath path; int value; std::size_t byte; std::size_t packedByte; std::uint8_t packedBits; };
  // Operators lie in the order 3, 1, 2, 0. In the body they take five bytes each, from 0, 5, 10
  // and 15: operator 0's wave is 15 + 3 = 18. In the slot they take two each, from 73: operator 0
  // has 79 and 80. Fields share slot bytes, so a wave of 7 is stored as 7 << 4 = 0x70 and a shift
  // of 3 as 3 << 4 = 0x30.
  const Case cases[] = {
      {{op, i(3), fine}, 15, 2, 74, 0x0F},
      {{op, i(0), wave}, 7, 18, 80, 0x70},
      {{op, i(1), osc, mode}, 1, 5, 75, 0x08},
      {{op, i(2), fixed, range}, 7, 11, 77, 0x07},
      {{op, i(0), shift}, 3, 19, 79, 0x30},
      {{reverb}, 7, 20, 81, 0x07},
      {{foot, amp}, 99, 22, 83, 99},
  };
  for (const auto& c : cases) {
    Bytes body(23, 0);
    aced().setValue(body, c.path, c.value);
    Bytes expected(23, 0);
    expected[c.byte] = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(body, expected) << c.path.stringPath();
    const Bytes slot = acedPacked().parse(body, aced());
    ASSERT_EQ(slot.size(), 128u);
    for (std::size_t b = 0; b < 128; ++b) EXPECT_EQ(slot[b], b == c.packedByte ? c.packedBits : 0) << c.path.stringPath() << " " << b;
    EXPECT_EQ(aced().parse(slot, acedPacked()), body);
  }
  // Option values count from 0 and the picture names from 1, so value 7 is wave 8.
  EXPECT_EQ(aced().parm({op, i(2), wave})->span.options().at(0), "tx81z-wave-1.pdf");
  EXPECT_EQ(aced().parm({op, i(2), wave})->span.options().at(7), "tx81z-wave-8.pdf");
  // Each option's picture is the library's PNG of the option's stem, which image menus show.
  for (const auto& [value, option] : aced().parm({op, i(2), wave})->span.options()) {
    // Cuts at the last dot: "tx81z-wave-1.pdf" is looked up as "tx81z-wave-1" with the type "png".
    const auto picture = Omberly::Rsrc::find(option.substr(0, option.rfind('.')), "png");
    ASSERT_TRUE(picture) << option;
    // A PNG file starts with an eight-byte signature whose second byte is 'P'; more than eight
    // bytes means that something follows it. The assertion also guards the index below.
    ASSERT_GT(picture->size(), 8u);
    EXPECT_EQ((*picture)[1], 'P') << option;
  }
}

// The envelope shift is the fifth byte of each operator's five, hence 4, 9, 14 and 19.
TEST(Op4ACED, RandomBodiesHaveNoEnvelopeShift) {
  std::mt19937 engine(11);
  // The distribution includes both of its ends, so n − 1 keeps the result below n. The seed is
  // fixed, but the standard leaves the distribution's algorithm to the library, so the test checks
  // properties and no exact values.
  ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  bool sawOtherValues = false;
  for (int n = 0; n < 200; ++n) {
    const SynthPathInts values = aced().randomize();
    Bytes body(23, 0);
    for (const auto& path : values.keys()) aced().setValue(body, path, *values[path]);
    for (std::size_t b : {4u, 9u, 14u, 19u}) EXPECT_EQ(body[b], 0) << n;
    // Without this a randomizer that returned nothing but zeros would pass the loop above.
    if (body[3] != 0 || body[21] != 0) sawOtherValues = true;
  }
  EXPECT_TRUE(sawOtherValues);
}

// The 23-byte part sits under [extra] in a voice, and its path prefix has to lead the transform to
// that part's parameter numbers.
TEST(Op4ACED, ParameterChangesOfAVoice) {
  FakeEditor editor;
  editor.channel = 2;
  const auto& tx81z = *TX81Z::Voice::patchTruss();
  const auto command = midiCommand(Op4::voiceTransform(TX81Z::Voice::werks()), PatchChange::paramsChange(SynthPathInts{{{extra, foot, amp}, 50}}),
                                   [&] {
                                     // The command gets the body with the new value already in it,
                                     // as when an editor has applied the change before sending.
                                     MultiBody body = tx81z.core.initBodyData;
                                     tx81z.setValue(body, {extra, foot, amp}, 50);
                                     return SysexBodyData::multi(body);
                                   }(),
                                   tx81z, editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  // 0x12 is 0x10 plus channel 2, 0x16 is 22, the value's byte in the 23-byte body, and 0x32 is the
  // value 50.
  EXPECT_EQ(messages[0].first.bytes(), (Bytes{0xF0, 0x43, 0x12, 0x13, 0x16, 0x32, 0xF7}));
}

// The 28 bytes are 6 + 10 + 10 + 2, and the count 0x14 is the 20 bytes of text and body. This text
// adds up to 556, which is 44 modulo 128, and 128 − 44 = 84 = 0x54.
TEST(Op4ACED2, OneMessageBehindItsHeader) {
  const Bytes message = DX11::aced2ToMidi().call(Bytes(10, 0), nullptr)[0].bytes();
  ASSERT_EQ(message.size(), 28u);
  EXPECT_EQ(slice(message, 0, 6), (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x14}));
  EXPECT_EQ(slice(message, 6, 10), text("LM  8023AE"));
  EXPECT_EQ(message[26], 0x54);
  EXPECT_EQ(message[27], 0xF7);
  EXPECT_EQ(aced2().displayId(), "DX11.aced2");
  EXPECT_EQ(aced2Packed().displayId(), "DX11.aced2 (compact)");

  // Bytes 4-9 hold no parameter and travel unchanged.
  Bytes body{10, 20, 30, 40, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(aced2().bodyData(DX11::aced2ToMidi().call(body, nullptr)[0].bytes()), body);
}

// The packed slot stores this value turned by 51 within 101 steps: stored = (value + 51) mod 101.
// So 49 becomes 100, 50 wraps to 0 and 100 becomes 50. The plain body holds the value as it is.
TEST(Op4ACED2, PackedPitchBias) {
  struct Case { int value; std::uint8_t stored; };
  for (const Case c : {Case{0, 51}, Case{50, 0}, Case{100, 50}, Case{49, 100}, Case{1, 52}}) {
    Bytes body(10, 0);
    aced2().setValue(body, {aftertouch, pitch, bias}, c.value);
    const Bytes slot = aced2Packed().parse(body, aced2());
    EXPECT_EQ(slot[86], c.stored) << c.value;
    EXPECT_EQ(aced2().parse(slot, aced2Packed())[2], c.value) << c.value;
  }
  Bytes slot(128, 0);
  slot[86] = 100;
  // Read straight from the slot, without a plain body between: the packed truss undoes the turn
  // itself.
  EXPECT_EQ(aced2Packed().getValue(slot, {aftertouch, pitch, bias}), 49);
  // A stored byte past the range, or with its top bit set as only a damaged bank file has it,
  // reads as a value that writes back as itself: saving the voice again changes nothing.
  for (const int stored : {101, 127, 0x80, 0xD1, 0xFF}) {
    slot[86] = static_cast<std::uint8_t>(stored);
    // The first pass may change the byte: values 0 to 100 pack into 0 to 100, so a stored 101
    // cannot come back. What must hold is that a second pass changes nothing more, hence `twice`
    // is compared with `once` and not with `stored`.
    const Bytes once = aced2Packed().parse(aced2().parse(slot, aced2Packed()), aced2());
    const Bytes twice = aced2Packed().parse(aced2().parse(once, aced2Packed()), aced2());
    EXPECT_LE(aced2().parse(slot, aced2Packed())[2], 100) << stored;
    EXPECT_EQ(twice[86], once[86]) << stored;
  }
  // Every value comes back from its packed form.
  for (int v = 0; v <= 100; ++v) {
    // The byte is written directly, so this loop tests the two conversions without setValue.
    Bytes body(10, 0);
    body[2] = static_cast<std::uint8_t>(v);
    EXPECT_EQ(aced2().parse(aced2Packed().parse(body, aced2()), aced2Packed())[2], v);
  }
}

// The 10-byte part continues the numbering of the 23-byte one: pitch bias is byte 2 of its body
// and goes out as 23 + 2 = 25 = 0x19. The value is sent plain, 60 as 0x3C, and not turned as in
// the packed slot.
TEST(Op4ACED2, ParameterChangesGoOutInTheACEDGroup) {
  FakeEditor editor;
  const auto& dx11 = *DX11::voiceTruss();
  EXPECT_EQ(sent(dx11, {aftertouch, aftertouch, env, bias}, 10, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x13, 0x1A, 0x0A, 0xF7}}));
  EXPECT_EQ(sent(dx11, {aftertouch, aftertouch, pitch, bias}, 60, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x13, 0x19, 0x3C, 0xF7}}));
  EXPECT_EQ(sent(dx11, {extra, op, i(3), fine}, 9, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x13, 0x02, 0x09, 0xF7}}));
}

// A voice file is a row of messages: 28 bytes of aftertouch data, 41 of extra data and 101 of the
// voice. The DX11 takes all three (170) or the last two (142), the TX81Z the last two, the DX100
// and DX21 the voice alone.
TEST(Op4Voices, SizesOfEachModelsVoice) {
  const auto& tx81z = *TX81Z::Voice::patchTruss();
  const auto& dx11 = *DX11::voiceTruss();
  const auto& dx100 = *Omberly::DX100::Voice::patchTruss();
  const auto& dx21 = *Omberly::DX21::voiceTruss();
  struct Case { const MultiPatchTruss* truss; std::vector<int> valid; std::vector<int> invalid; const char* id; };
  const Case cases[] = {
      {&dx11, {170, 142}, {101, 28}, "DX11.voice"},
      {&tx81z, {142}, {170, 101}, "TX81Z.voice"},
      {&dx100, {101}, {142, 170}, "DX100.voice"},
      {&dx21, {101}, {142, 170}, "DX21.voice"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.truss->displayId(), c.id);
    for (int n : c.valid) EXPECT_TRUE(c.truss->isValidSize(n)) << c.id << " " << n;
    for (int n : c.invalid) EXPECT_FALSE(c.truss->isValidSize(n)) << c.id << " " << n;
  }
  EXPECT_EQ(dx11.fileDataCount(), 170);

  // A TX81Z voice opens as a DX11 voice with the initial aftertouch data.
  MultiBody original = tx81z.core.initBodyData;
  tx81z.setValue(original, {extra, reverb}, 5);
  tx81z.setName(original, "FROM TX81Z");
  // The 142 bytes carry no aftertouch message, so that part has to come from the DX11's own
  // initial data while the other two are taken from the file.
  const MultiBody opened = dx11.bodyData(tx81z.fileData(original));
  EXPECT_EQ(opened.at({extra}), original.at({extra}));
  EXPECT_EQ(opened.at({voice}), original.at({voice}));
  EXPECT_EQ(opened.at({aftertouch}), aced2().core.initBodyData);
  EXPECT_EQ(dx11.getName(opened), "FROM TX81Z");

  // A DX11 voice is written aftertouch data first.
  const Bytes file = dx11.fileData(dx11.core.initBodyData);
  ASSERT_EQ(file.size(), 170u);
  // The offsets follow from the lengths: the first message starts at 0, the second at 28 and the
  // voice at 28 + 41 = 69. Each header text starts 6 bytes into its message.
  EXPECT_EQ(slice(file, 6, 10), text("LM  8023AE"));
  EXPECT_EQ(slice(file, 28 + 6, 10), text("LM  8976AE"));
  EXPECT_EQ(slice(file, 69, 4), (Bytes{0xF0, 0x43, 0x00, 0x03}));
}

}  // namespace Op4ACEDTests
