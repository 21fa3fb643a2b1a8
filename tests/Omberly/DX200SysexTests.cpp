/*
 * Checks the messages of single DX200 blocks and the packing of values inside a block's bytes. A
 * dump is F0 43, the device number, the model byte, a two-byte length, a three-byte address, the
 * body, a checksum and F7; requests and parameter changes share the start but use other status
 * bytes and carry no checksum. The packing tests work on bodies directly, where a parameter's
 * index is written like an address, in steps of 128. A small made-up block stands beside the real
 * ones to reach the edges of a body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200SysexTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX200;
using zv::testing::FakeEditor;

namespace {

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value; without
// a message the caller gets empty bytes.
Bytes only(const MidiMessages& messages) {
  EXPECT_EQ(messages.size(), 1u);
  return messages.empty() ? Bytes{} : messages[0].bytes();
}

Bytes dumpOf(const SinglePatchTruss& truss, const Bytes& body, const AnySynthEditor* editor = nullptr) {
  return only(truss.toMidiFn.call(body, editor));
}

/// An editor whose channel settings hold this device number.
std::unique_ptr<FakeEditor> onDevice(int device) {
  auto editor = std::make_unique<FakeEditor>();
  editor->setPatch({sp::global}, SynthPathInts{{{channel}, device}});
  return editor;
}

// A block just long enough to put a parameter at address 0x0101 (byte 129) at its end.
const Parms& fixtureParms() {
  // The indexes are 7-bit addresses, so 0x0100 is byte 128 and 0x0101 is byte 129. An extra entry
  // of {0, 2} makes a value two bytes long, and the range 2 to 4 confines mode to those bits of
  // byte 3.
  static const Parms list{
      Parm::make(std::nullopt, {lo}, 0x0101),
      Parm::make(std::nullopt, {hi}, 0x0101, std::nullopt, std::nullopt, {{0, 2}}, std::nullopt, ParmSpan::max(255)),
      Parm::make(std::nullopt, {mid}, 0x0100, std::nullopt, std::nullopt, {{0, 2}}, std::nullopt, ParmSpan::max(255)),
      Parm::make(std::nullopt, {mode}, 3, std::nullopt, IntRange{2, 4}, {}, std::nullopt, ParmSpan::max(7)),
  };
  return list;
}

const Werk& fixtureWerk() {
  // With 130 bytes the last index is 129, so a two-byte value at 0x0101 has room for its first
  // byte only.
  static const Werk werk{"Fixture", fixtureParms, 130, VelkorAddress(0x0A0000), noRandomize, Werk::Model::rhythm};
  return werk;
}

}  // namespace

TEST(DX200Sysex, ZeroBlockDump) {
  // Length and address add up to 5 + 0x10 + 1 = 22, and 128 - 22 = 106 gives the checksum 0x6A.
  EXPECT_EQ(dumpOf(*voiceCommon2Truss(), Bytes(5, 0)),
            (Bytes{0xF0, 0x43, 0x00, 0x62, 0x00, 0x05, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6A, 0xF7}));
  const Bytes freeEG = dumpOf(*voiceFreeEGTruss(), Bytes(1548, 0));
  ASSERT_EQ(freeEG.size(), 1559u);
  // The length 1548 is 12 × 128 + 12, so both of its halves are 0x0C.
  EXPECT_EQ(freeEG[4], 0x0C);
  EXPECT_EQ(freeEG[5], 0x0C);
}

TEST(DX200Sysex, EveryBlockKind) {
  struct Case {
    const Werk& werk;
    std::string id;
    int size;
    Bytes address;
    std::uint8_t model;
  };
  const Case cases[] = {
      {voiceCommon1Werk(), "Voice Common 1", 41, {0x10, 0x00, 0x00}, 0x62}, {voiceCommon2Werk(), "Voice Common 2", 5, {0x10, 0x01, 0x00}, 0x62},
      {voiceSceneWerk(), "Voice Scene", 28, {0x10, 0x03, 0x00}, 0x62},     {voiceFreeEGWerk(), "Voice Free EG", 1548, {0x10, 0x02, 0x00}, 0x62},
      {voiceSeqWerk(), "Voice Seq", 102, {0x10, 0x40, 0x00}, 0x62},         {rhythmFXWerk(), "Rhythm FX", 3, {0x02, 0x01, 0x00}, 0x6D},
      {rhythmPartWerk(), "Rhythm Part", 15, {0x08, 0x00, 0x00}, 0x6D},      {rhythmSeqWerk(), "Rhythm Seq", 102, {0x10, 0x00, 0x00}, 0x6D},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.werk.id, c.id);
    EXPECT_EQ(c.werk.size, c.size);
    EXPECT_EQ(c.werk.start.sysexBytes(3), c.address);
    EXPECT_EQ(modelByte(c.werk.model), c.model);
    const auto truss = c.werk.truss();
    EXPECT_EQ(truss->displayId(), c.id);
    const Bytes& init = truss->core.initBodyData;
    EXPECT_EQ(init, Bytes(static_cast<std::size_t>(c.size), 0));
    // The 11 bytes around a body are four of header, two of length, three of address, the checksum
    // and F7.
    EXPECT_EQ(truss->fileDataCount(), c.size + 11);
    // A body of distinct bytes goes out and comes back as it was.
    Bytes body(static_cast<std::size_t>(c.size));
    // The factor 37 is odd, so the first 128 bytes all differ: 5, 42, 79, 116, 25 and so on.
    // Longer bodies repeat that cycle. The mask keeps each byte below 0x80, as data inside a sysex
    // message must be.
    for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 37 + 5) & 0x7F);
    const Bytes dump = dumpOf(*truss, body);
    ASSERT_EQ(dump.size(), static_cast<std::size_t>(c.size + 11));
    EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 4), (Bytes{0xF0, 0x43, 0x00, c.model}));
    EXPECT_EQ(Bytes(dump.begin() + 6, dump.begin() + 9), c.address);
    int sum = 0;
    // The sum runs from the length bytes through the checksum itself and leaves out the header and
    // F7. A correct checksum brings it to a multiple of 128.
    for (std::size_t k = 4; k < dump.size() - 1; ++k) sum += dump[k];
    EXPECT_EQ(sum % 128, 0);
    EXPECT_EQ(dump.back(), 0xF7);
    EXPECT_EQ(truss->bodyData(dump), body);
  }
}

TEST(DX200Sysex, SceneAtAnotherAddress) {
  const Bytes first = only(bulkToMidi(Werk::Model::synth, VelkorAddress(0x100300)).call(Bytes(28, 0), nullptr));
  const Bytes second = only(bulkToMidi(Werk::Model::synth, VelkorAddress(0x100400)).call(Bytes(28, 0), nullptr));
  ASSERT_EQ(first.size(), 39u);
  ASSERT_EQ(second.size(), 39u);
  // For the first scene 28 + 0x10 + 3 = 47, and 128 - 47 = 81 is 0x51. The second scene's address
  // is one higher, so its checksum is one lower.
  EXPECT_EQ(first[37], 0x51);
  EXPECT_EQ(second[37], 0x50);
  for (std::size_t k = 0; k < first.size(); ++k) {
    // Byte 7 is the middle address byte and byte 37 the checksum, right after the 28 body bytes;
    // these alone may differ.
    if (k == 7 || k == 37) continue;
    EXPECT_EQ(first[k], second[k]) << k;
  }
  EXPECT_EQ(first[7], 0x03);
  EXPECT_EQ(second[7], 0x04);
}

TEST(DX200Sysex, ParseTakesTheBodyBytesAlone) {
  const auto& truss = *voiceCommon2Truss();
  // Another side's model byte, another address and a wrong checksum change nothing.
  const Bytes odd{0xF0, 0x43, 0x05, 0x6D, 0x00, 0x05, 0x7F, 0x7F, 0x7F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0xF7};
  // The body is taken from byte 9 on, as many bytes as the block has, with no look at what stands
  // before it.
  EXPECT_EQ(truss.bodyData(odd), (Bytes{0x01, 0x02, 0x03, 0x04, 0x05}));
  // A message cut short leaves zeros where the body is missing.
  const Bytes cut{0xF0, 0x43, 0x00, 0x62, 0x00, 0x05, 0x10, 0x01, 0x00, 0x11, 0x22};
  EXPECT_EQ(truss.fromMidiFn.call({MidiMessage::sysex(cut)}), (Bytes{0x11, 0x22, 0x00, 0x00, 0x00}));
}

TEST(DX200Sysex, RequestsAndBankSelect) {
  // Requests and parameter changes do not depend on a body, so an empty one is passed. With no
  // editor the device is 0, which leaves 0x20 for a request and 0x10 for a change.
  EXPECT_EQ(only(dumpRequest(Werk::Model::rhythm, VelkorAddress(0)).call({}, nullptr)),
            (Bytes{0xF0, 0x43, 0x20, 0x6D, 0x00, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(only(dumpRequest(Werk::Model::synth, VelkorAddress(0x104000)).call({}, nullptr)),
            (Bytes{0xF0, 0x43, 0x20, 0x62, 0x10, 0x40, 0x00, 0xF7}));
  EXPECT_EQ(bankSelectMsg(0, 5).bytes(), (Bytes{0xF0, 0x43, 0x10, 0x62, 0x00, 0x00, 0x0E, 0x05, 0xF7}));
  EXPECT_EQ(bankSelectMsg(3, 1).bytes(), (Bytes{0xF0, 0x43, 0x13, 0x62, 0x00, 0x00, 0x0E, 0x01, 0xF7}));
  // The value 300 is 2 × 128 + 44, so it goes out as 02 2C with the high half first.
  EXPECT_EQ(only(paramToMidi(Werk::Model::synth, VelkorAddress(0x100102), split7(300, 2)).call({}, nullptr)),
            (Bytes{0xF0, 0x43, 0x10, 0x62, 0x10, 0x01, 0x02, 0x02, 0x2C, 0xF7}));
  EXPECT_EQ(only(paramToMidi(Werk::Model::rhythm, VelkorAddress(0x080005), {0x64}).call({}, nullptr)),
            (Bytes{0xF0, 0x43, 0x10, 0x6D, 0x08, 0x00, 0x05, 0x64, 0xF7}));
}

TEST(DX200Sysex, DeviceNumber) {
  const auto three = onDevice(3);
  // The device number is added to the status byte: 0x00, 0x10 and 0x20 become 0x03, 0x13 and 0x23
  // for dump, change and request.
  EXPECT_EQ(dumpOf(*rhythmFXTruss(), Bytes(3, 0), three.get())[2], 0x03);
  EXPECT_EQ(only(paramToMidi(Werk::Model::synth, VelkorAddress(0x100000), {0}).call({}, three.get()))[2], 0x13);
  EXPECT_EQ(only(dumpRequest(Werk::Model::synth, VelkorAddress(0x100000)).call({}, three.get()))[2], 0x23);
  // A setting the status byte cannot hold goes out as device 0 and the message stays whole.
  for (int device : {16, 112, 240, 255, -1}) {
    // Only 0 to 15 fit in the low four bits. Device 16 added to 0x10 would give 0x20 and turn a
    // change into a request, and larger ones would leave the 7-bit range.
    SCOPED_TRACE(device);
    const auto editor = onDevice(device);
    const Bytes dump = dumpOf(*voiceCommon2Truss(), Bytes(5, 0), editor.get());
    EXPECT_EQ(dump[2], 0x00);
    EXPECT_EQ(dump.size(), 16u);
    EXPECT_EQ(only(paramToMidi(Werk::Model::synth, VelkorAddress(0x100000), {0}).call({}, editor.get()))[2], 0x10);
    EXPECT_EQ(only(dumpRequest(Werk::Model::synth, VelkorAddress(0x100000)).call({}, editor.get()))[2], 0x20);
  }
  // The value is cut to seven bits as well: 200 - 128 = 72, which is 0x48.
  EXPECT_EQ(bankSelectMsg(16, 200).bytes(), (Bytes{0xF0, 0x43, 0x10, 0x62, 0x00, 0x00, 0x0E, 0x48, 0xF7}));
}

TEST(DX200Packing, SevenBitSplitting) {
  // Halves are split off in sevens, highest first. A count of 0 still gives one byte, and joining
  // no bytes gives 0.
  EXPECT_EQ(split7(300, 2), (Bytes{0x02, 0x2C}));
  EXPECT_EQ(split7(255, 2), (Bytes{0x01, 0x7F}));
  EXPECT_EQ(split7(128, 2), (Bytes{0x01, 0x00}));
  EXPECT_EQ(split7(5, 0), (Bytes{0x05}));
  EXPECT_EQ(join7({0x01, 0x2C}), 172);
  EXPECT_EQ(join7({}), 0);
  EXPECT_EQ(join7({0x42}), 0x42);
}

TEST(DX200Packing, AddressIndexesAndBodyEnd) {
  const auto truss = fixtureWerk().truss();
  Bytes body(130, 0);
  // A marker in the byte before the last, so that a write meant for byte 129 would show up if it
  // reached its neighbour.
  body[128] = 0x55;
  body[3] = 0x63;  // bits 0, 1, 5 and 6 set
  truss->setValue(body, {lo}, 0x2A);
  EXPECT_EQ(body[129], 0x2A);
  EXPECT_EQ(truss->getValue(body, {lo}), 0x2A);
  // Its second byte would lie past the body: nothing to read, only the first byte written.
  EXPECT_EQ(truss->getValue(body, {hi}), std::nullopt);
  // 255 splits into 01 7F; the 01 lands in byte 129 and the 7F is dropped, without growing the
  // body.
  truss->setValue(body, {hi}, 255);
  EXPECT_EQ(body[129], 0x01);
  EXPECT_EQ(body[128], 0x55);
  EXPECT_EQ(body.size(), 130u);
  // The pair at 0x0100 (bytes 128 and 129) fits.
  truss->setValue(body, {mid}, 200);
  EXPECT_EQ(body[128], 0x01);
  EXPECT_EQ(body[129], 0x48);
  EXPECT_EQ(truss->getValue(body, {mid}), 200);
  // A bit field keeps the byte's other bits.
  truss->setValue(body, {mode}, 5);
  EXPECT_EQ(body[3], 0x77);  // 0x63 with bits 2-4 set to 101
  EXPECT_EQ(truss->getValue(body, {mode}), 5);
  // A parameter without a byte index is left alone.
  const Parm loose = Parm::makeNumbered(std::nullopt, {level}, 3);
  // A copy of the whole body is compared, so a write to any byte would be noticed.
  const Bytes before = body;
  packValue(body, loose, 9);
  EXPECT_EQ(body, before);
  EXPECT_EQ(unpackValue(body, loose), std::nullopt);
}

TEST(DX200Packing, TwoByteValues) {
  const auto& common2 = *voiceCommon2Truss();
  Bytes body(5, 0);
  // The tempo takes bytes 2 and 3. 120 fits in the low half, while 300 needs both, as 02 2C.
  common2.setValue(body, {tempo}, 120);
  EXPECT_EQ(body, (Bytes{0x00, 0x00, 0x00, 0x78, 0x00}));
  common2.setValue(body, {tempo}, 300);
  EXPECT_EQ(body, (Bytes{0x00, 0x00, 0x02, 0x2C, 0x00}));
  body[2] = 0x01;
  // Changing just the high half to 1 gives 128 + 44 = 172, so reading must combine both bytes.
  EXPECT_EQ(common2.getValue(body, {tempo}), 172);

  const auto& freeEG = *voiceFreeEGTruss();
  Bytes eg(1548, 0);
  const SynthPath last{trk, i(3), data, i(191)};
  const SynthPath firstOfTrack1{trk, i(1), data, i(0)};
  // Read as an address, 0xC0A is 12 × 128 + 10 = 1546. The same follows from the layout: 12 bytes
  // come before the points, and 3 × 192 + 191 = 767 points of two bytes lie ahead of this one.
  EXPECT_EQ(*freeEG.parm(last)->b, 0xC0A);
  freeEG.setValue(eg, last, 255);
  EXPECT_EQ(eg[1546], 0x01);
  EXPECT_EQ(eg[1547], 0x7F);
  freeEG.setValue(eg, firstOfTrack1, 128);
  EXPECT_EQ(eg[396], 0x01);
  EXPECT_EQ(eg[397], 0x00);
  EXPECT_EQ(freeEG.getValue(eg, last), 255);
  EXPECT_EQ(freeEG.getValue(eg, firstOfTrack1), 128);
  // This point takes bytes 394 and 395, right before the one written at 396, so it must still be
  // zero.
  EXPECT_EQ(freeEG.getValue(eg, {trk, i(0), data, i(191)}), 0);
  EXPECT_EQ(std::count(eg.begin(), eg.end(), 0), 1548 - 3);  // 01 7F and 01 00
}

}  // namespace DX200SysexTests
