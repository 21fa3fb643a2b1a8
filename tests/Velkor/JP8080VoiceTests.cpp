/*
 * Checks how JP-8080 voice data is laid out, shown as text and carried in MIDI system exclusive
 * messages, first for one voice and then for a bank of 128. Helpers build seeded voice bodies, the
 * two-message form and a foreign bank, and the tests feed these to the trusses and compare sizes,
 * bytes and decoded bodies. Positions are written as addresses whose digits hold seven bits each,
 * so they are turned into plain byte indexes with intValue() before a body is indexed. The random
 * data comes from fixed seeds, and each test builds its own bodies.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JP8080/JP8080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080VoiceTests {

using namespace zv;
using namespace Velkor::JP8080;
using zv::testing::concat;
using zv::testing::FakeEditor;
using zv::testing::parmIn;
using zv::testing::shown;

namespace {

const SinglePatchTruss& voiceTruss() { return *jp8080VoiceWerk().truss(); }

/// A 7-bit voice body, every byte (the free ones too) drawn from the seed.
Bytes seededVoice(std::uint32_t seed) {
  Bytes body = zv::testing::velkorSeededBytes(jp8080VoiceSize, seed);
  // System exclusive data bytes must stay below 0x80, so the top bit is cleared; a body with
  // higher bytes could not travel inside a message.
  for (auto& b : body) b &= 0x7F;
  return body;
}

/// The instrument's own form: 128 bytes at the address, the other 120 at address + 00 00 01 00.
Bytes instrumentForm(const Bytes& body, VelkorAddress address) {
  // Each message adds 12 bytes: ten up to the end of the address, then a checksum and F7. The two
  // parts are therefore 140 and 132 bytes, 272 together. Address 00 00 01 00 equals byte offset
  // 128 because each address digit counts to 127, so the second part starts where the first one
  // ends.
  const auto& werk = jp8080SysexWerk();
  const Bytes first(body.begin(), body.begin() + 128);
  const Bytes second(body.begin() + 128, body.end());
  return concat({werk.sysexMsg(16, address, first), werk.sysexMsg(16, address + VelkorAddress(0x0100), second)});
}

// Packs a value into an all-zero body and returns the two bytes at the parameter's place. The
// parameter must have both an offset and a packing, since both are dereferenced unchecked. With
// zeros underneath, the result shows just the bits the packing wrote.
std::vector<int> splitBytes(const Parm& parm, int value) {
  Bytes body(jp8080VoiceSize, 0);
  parm.packIso->pack.call(body, value, &parm);
  const int at = VelkorAddress(*parm.b).intValue();
  return {body[static_cast<std::size_t>(at)], body[static_cast<std::size_t>(at + 1)]};
}

/// A bank of another maker's synthesizer as long as the instrument's own bank dump: 128
/// two-page single dumps F0 00 20 33 01 dd 10 bb ll, 256 bytes, checksum, 256 bytes, checksum,
/// F7 (524 bytes each).
Bytes otherMakersBank() {
  Bytes out;
  for (int slot = 0; slot < 128; ++slot) {
    Bytes m{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x10, 0x01, static_cast<std::uint8_t>(slot)};
    const Bytes page = zv::testing::velkorSeededBytes(256, static_cast<std::uint32_t>(slot));
    // Both halves repeat the same 256-byte page and differ in the byte after it, 0x11 and then
    // 0x22. The total is 9 + 2 × 257 + 1 = 524 bytes per dump, or 67,072 for 128 of them.
    for (int half = 0; half < 2; ++half) {
      m.insert(m.end(), page.begin(), page.end());
      m.push_back(static_cast<std::uint8_t>(0x11 * (half + 1)));
    }
    m.push_back(0xF7);
    out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

}  // namespace

TEST(JP8080Framing, VoiceRequestAndDeviceId) {
  const auto& werk = jp8080SysexWerk();
  const auto editor = werk.editorWerk("jp8080-test", std::nullopt, {});
  // The size 00 00 01 78 is 128 + 120 = 248, the whole voice. The 0x47 before F7 is the checksum
  // over address and size: 0x40 + 0x01 + 0x78 = 185, which leaves 57 modulo 128, and 128 - 57 = 71
  // = 0x47.
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0x4000), VelkorAddress(0x0178), werk.addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x11, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x01, 0x78, 0x47, 0xF7}));

  const Bytes body(jp8080VoiceSize, 0);
  const auto send = jp8080VoiceWerk().toMidi(VelkorAddress(0x4000));
  // An editor with no device id set falls back to 0x10, the same byte the fetch above gets from
  // 16. With 31 stored, the byte becomes 0x1F and the message is still 260 bytes long: 248 of data
  // and 12 of framing.
  FakeEditor unset;
  EXPECT_EQ(send.call(body, &unset).front().bytes()[2], 0x10);
  FakeEditor editor31;
  editor31.setPatch({sp::deviceId}, SynthPathInts{{{sp::deviceId}, 31}});
  const Bytes sent = send.call(body, &editor31).front().bytes();
  EXPECT_EQ(sent.size(), 260u);
  EXPECT_EQ(sent[2], 0x1F);
}

TEST(JP8080SplitPack, EightBitValueOverTwoBytes) {
  const Parm& parm = parmIn(jp8080VoiceParms(), "lfo/0/rate/ctrl");
  struct Case {
    int value;
    int hi, lo;
  };
  // The first byte carries bit 7 of the value and the second the lower seven bits. So 200 = 1 ×
  // 128 + 72 gives 01 48, and 127 to 128 is the step where the first byte changes.
  for (const Case c : {Case{0, 0x00, 0x00}, {127, 0x00, 0x7F}, {128, 0x01, 0x00}, {200, 0x01, 0x48}, {254, 0x01, 0x7E}}) {
    EXPECT_EQ(splitBytes(parm, c.value), (std::vector<int>{c.hi, c.lo})) << c.value;
  }
  // The packing value itself, at an offset whose second byte crosses into the next digit.
  Parm at7F = Parm::make("x", {sp::level}, 0x7F);
  at7F.packIso = jp8080SplitPack();
  Bytes body(0x100, 0);
  // The first byte is full of ones to show that just its lowest bit counts: reading gives 1 × 128
  // + 0 = 128, not more. Writing 5 then clears that bit and leaves the others, so 0x7F becomes
  // 0x7E.
  body[0x7F] = 0x7F;
  body[0x80] = 0x00;
  EXPECT_EQ(jp8080SplitPack().unpack.call(body, &at7F), 128);
  jp8080SplitPack().pack.call(body, 5, &at7F);
  EXPECT_EQ(body[0x7F], 0x7E);
  EXPECT_EQ(body[0x80], 0x05);
}

TEST(JP8080VoiceParms, BodyOrderAndPlaces) {
  const auto& parms = jp8080VoiceParms();
  ASSERT_EQ(parms.size(), 148u);
  // Counts how many parameters claim each byte, so an overlap shows as 2 and a gap as 0. The
  // rising offsets checked below would not catch a two-byte value running into its neighbour.
  std::vector<int> used(jp8080VoiceSize, 0);
  int last = -1, splits = 0;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b.has_value()) << zv::testing::pathText(p);
    const int at = VelkorAddress(*p.b).intValue();
    EXPECT_GT(at, last) << zv::testing::pathText(p);
    last = at;
    // A parameter with a packing of its own is taken to fill two bytes, one without it a single
    // byte. That gives 80 × 2 + 68 = 228 used bytes, which with the 20 free ones makes 248.
    const int width = p.packIso ? 2 : 1;
    splits += p.packIso ? 1 : 0;
    for (int k = 0; k < width; ++k) ++used[static_cast<std::size_t>(at + k)];
  }
  EXPECT_EQ(splits, 80);
  for (int k = 0; k < jp8080VoiceSize; ++k) {
    // Bytes 0 to 15 hold the name, which is not a parameter, and 236 to 238 and 240 belong to no
    // parameter. A new parameter placed on one of them needs this list changed too.
    const bool free = k < 16 || (k >= 236 && k <= 238) || k == 240;
    EXPECT_EQ(used[static_cast<std::size_t>(k)], free ? 0 : 1) << "byte " << k;
  }
  const std::pair<const char*, int> places[] = {{"lfo/0/rate/velo", 156}, {"ctrl/porta/time", 153},  {"porta/time/velo", 234},
                                                {"solo/env/type", 239},   {"ext/trigger/dest", 247}, {"morph/bend", 152}};
  for (const auto& [path, byte] : places) EXPECT_EQ(VelkorAddress(*parmIn(parms, path).b).intValue(), byte) << path;
  // The stored offset is an address, not an index: 0x118 is digit 1 and digit 0x18, so 128 + 24 =
  // 152, the place listed above.
  EXPECT_EQ(*parmIn(parms, "morph/bend").b, 0x118);
  EXPECT_TRUE(parmIn(parms, "porta/time/velo").packIso.has_value());
  EXPECT_FALSE(parmIn(parms, "solo/env/type").packIso.has_value());

  Bytes body(jp8080VoiceSize, 0);
  voiceTruss().setValue(body, {sp::lfo, sp::i(0), sp::rate, sp::ctrl}, 200);
  EXPECT_EQ(body[74], 0x01);
  EXPECT_EQ(body[75], 0x48);
  EXPECT_EQ(voiceTruss().getValue(body, {sp::lfo, sp::i(0), sp::rate, sp::ctrl}), 200);
}

TEST(JP8080VoiceParms, ValueTexts) {
  const auto& parms = jp8080VoiceParms();
  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  // Signed values are stored with an offset and shown without it. The velocity and control depths
  // are centred on 127, so 77 reads as -50, 27 as -100 and 254 as 127. Oscillator balance is
  // centred on 64 and counts outwards on both sides, so 0 is "64 O1" and 127 is "63 O2".
  const Case cases[] = {
      {"osc/balance", 0, "64 O1"},     {"osc/balance", 63, "1 O1"},     {"osc/balance", 64, "Bal"},
      {"osc/balance", 65, "1 O2"},     {"osc/balance", 127, "63 O2"},   {"osc/1/range", 0, "-Wide"},
      {"osc/1/range", 1, "-24"},       {"osc/1/range", 25, "0"},        {"osc/1/range", 26, "1"},
      {"osc/1/range", 49, "24"},       {"osc/1/range", 50, "+Wide"},    {"transpose", 0, "-2"},
      {"transpose", 4, "2"},           {"osc/1/fine", 0, "-50"},        {"osc/1/range/velo", 77, "-50"},
      {"osc/1/range/velo", 177, "50"}, {"osc/1/fine/ctrl", 27, "-100"}, {"lfo/0/rate/ctrl", 254, "127"},
      {"porta/time/velo", 254, "127"}, {"ctrl/porta/time", 254, "127"}, {"delay/level/velo", 254, "127"},
      {"delay/type", 0, "Pan L→R"},    {"amp/gain", 2, "12"},           {"ext/trigger/dest", 2, "Filter+Amp"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(parms, c.path).span, c.value), c.text) << c.path << " " << c.value;

  const auto& balance = jp8080OscBalanceIso();
  // Text is parsed back without regard to the case of "Bal", and "3 O2" gives 64 + 3 = 67. Text
  // that cannot be parsed gives -9999, which lies outside the values a byte can hold.
  EXPECT_EQ(balance.backward("bal"), 64);
  EXPECT_EQ(balance.backward("3 O2"), 67);
  EXPECT_EQ(balance.backward("x"), -9999);
  EXPECT_EQ(parmIn(parms, "osc/1/range/velo").span.range(), (IntRange{77, 177}));
  EXPECT_EQ(parmIn(parms, "osc/1/fine/velo").span.range(), (IntRange{27, 227}));
}

TEST(JP8080Voice, NameIsSixteenSpacePaddedCharacters) {
  Bytes body(jp8080VoiceSize, 0);
  voiceTruss().setName(body, "Juno Sub Bass");
  // The 13 characters are filled up to 16 with spaces in the body, and getName drops that padding
  // again.
  EXPECT_EQ(std::string(body.begin(), body.begin() + 16), "Juno Sub Bass   ");
  EXPECT_EQ(voiceTruss().getName(body), "Juno Sub Bass");
  voiceTruss().setName(body, "Twenty Characters!!!");
  EXPECT_EQ(voiceTruss().getName(body), "Twenty Character");
  // The longer name is cut at 16 characters; byte 16 is the first parameter byte and must not be
  // touched by the overflow.
  EXPECT_EQ(body[16], 0);
}

TEST(JP8080Voice, RoundTripsThroughOneMessage) {
  const auto& truss = voiceTruss();
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    const Bytes body = seededVoice(seed);
    const Bytes file = truss.fileData(body);
    ASSERT_EQ(file.size(), 260u);
    EXPECT_EQ((Bytes{file.begin(), file.begin() + 10}), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x00, 0x00, 0x40, 0x00}));
    EXPECT_EQ(truss.bodyData(file), body) << seed;
  }

  // Each value drawn inside its span reads back; a split write leaves bits 1-6 of its first byte.
  std::mt19937 rng(143);
  // The body starts from random bytes instead of zeros, so a write that disturbs the spare bits of
  // a split value's first byte shows up. The draws of uniform_int_distribution may differ between
  // standard libraries, so the check relies on no particular value.
  Bytes body = seededVoice(9);
  for (const auto& p : jp8080VoiceParms()) {
    const auto range = p.span.range();
    const int v = std::uniform_int_distribution<int>(range.lo, range.hi)(rng);
    const auto at = static_cast<std::size_t>(VelkorAddress(*p.b).intValue());
    const int keep = body[at] & 0x7E;
    truss.setValue(body, p.path, v);
    EXPECT_EQ(truss.getValue(body, p.path), v) << zv::testing::pathText(p);
    if (p.packIso) {
      EXPECT_EQ(body[at] & 0x7E, keep) << zv::testing::pathText(p);
    }
  }
}

TEST(JP8080Voice, InstrumentTwoMessageForm) {
  const auto& truss = voiceTruss();
  const Bytes body = seededVoice(21);
  const Bytes dump = instrumentForm(body, VelkorAddress(0x4000));
  ASSERT_EQ(dump.size(), 272u);
  EXPECT_TRUE(truss.isValidSize(272));
  EXPECT_TRUE(truss.isValidFileData(dump));
  EXPECT_TRUE(truss.isCompleteFetch(dump));
  EXPECT_EQ(truss.bodyData(dump), body);
  EXPECT_EQ(truss.bodyData(dump), truss.bodyData(truss.fileData(body)));
  // Sizes between the one-message 260 and the two-message 272 are refused, so a dump cut short by
  // a single byte does not pass as a voice.
  for (int n : {261, 271}) EXPECT_FALSE(truss.isValidSize(n)) << n;
  EXPECT_TRUE(truss.isValidSize(260));
}

TEST(JP8080Voice, RandomisingChangesNothingAndInitialFileIsInSpan) {
  EXPECT_TRUE(voiceTruss().randomize().empty());
  const auto init = Velkor::Rsrc::syx("jp8080-voice");
  ASSERT_TRUE(init.has_value());
  const auto bytes = init->read();
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 260u);
  EXPECT_EQ((*bytes)[2], 0x10);
  const Bytes body = voiceTruss().bodyData(*bytes);
  EXPECT_EQ(voiceTruss().getName(body), "Init Voice");
  for (const auto& p : jp8080VoiceParms()) {
    const auto v = voiceTruss().getValue(body, p.path);
    ASSERT_TRUE(v.has_value());
    EXPECT_GE(*v, p.span.range().lo) << zv::testing::pathText(p);
    EXPECT_LE(*v, p.span.range().hi) << zv::testing::pathText(p);
  }
  // 127 is the centre of this depth and 64 the centre of the balance, so the initial voice has no
  // modulation here and an even mix.
  EXPECT_EQ(voiceTruss().getValue(body, {sp::lfo, sp::i(0), sp::rate, sp::ctrl}), 127);
  EXPECT_EQ(voiceTruss().getValue(body, {sp::osc, sp::balance}), 64);
}

TEST(JP8080Lists, EffectsPresetsAndSlotNames) {
  const auto fx = parmIn(jp8080VoiceParms(), "fx/type").span.options();
  EXPECT_EQ(fx.size(), 13u);
  // The options are ordered by value, so the last entry is the one with the highest number.
  EXPECT_EQ(fx.rbegin()->second, "Distortion");
  const auto delays = parmIn(jp8080VoiceParms(), "delay/type").span.options();
  EXPECT_EQ(delays.size(), 5u);
  EXPECT_EQ(delays.at(1), "Pan R\u2192L");
  const auto& presets = jp8080PresetNames();
  EXPECT_EQ(presets[0][0], "Spit'n Slide Bs");
  EXPECT_EQ(presets[1][127], "From Space...");
  EXPECT_EQ(presets[2][127], "Pulsing Sweep");
  EXPECT_EQ(presets[2][92], "*\u00A5 Ethnomad");
  for (const auto& bank : presets) {
    for (const auto& name : bank) EXPECT_FALSE(name.empty());
  }
  // Names count in eights from 1: slot 63 is 7 × 8 + 7, hence A88, and 64 starts the B half. Slot
  // 128 wraps round to A11.
  const std::pair<int, const char*> slots[] = {{0, "A11"}, {7, "A18"}, {8, "A21"}, {63, "A88"}, {64, "B11"}, {127, "B88"}, {128, "A11"}};
  for (const auto& [slot, name] : slots) EXPECT_EQ(jp8080SlotName(slot), name) << slot;
}

TEST(JP8080VoiceBank, SlotAddressesAndSizes) {
  // Slots lie 00 00 02 00 apart, which is 256 byte positions for a 248-byte voice. Slot 64 needs
  // 64 × 256 = 16,384 = 128 × 128, which carries into the next digit and gives 02 01 00 00, not 02
  // 00 80 00.
  const std::pair<int, std::int64_t> addresses[] = {
      {0, 0x02000000}, {1, 0x02000200}, {63, 0x02007E00}, {64, 0x02010000}, {127, 0x02017E00}};
  for (const auto& [slot, address] : addresses) {
    EXPECT_EQ(VelkorAddress(0x02000000) + jp8080VoiceSlotOffset(static_cast<std::uint8_t>(slot)), VelkorAddress(address)) << slot;
  }
  // Past the bank's second digit (01) an address names no slot (FF) rather than wrapping onto one.
  const std::pair<std::int64_t, int> slotOf[] = {{0x02000200, 1},    {0x02017E00, 127},  {0x02010000, 64},   {0x03000000, 0},
                                                 {0x02020000, 0xFF}, {0x02040000, 0xFF}, {0x02050200, 0xFF}, {0x027F7E00, 0xFF}};
  for (const auto& [address, slot] : slotOf) EXPECT_EQ(jp8080VoiceSlotIndex(VelkorAddress(address)), slot) << std::hex << address;
  // So a stray data set at 02 04 00 00 lands in no slot of a bank read by slot.
  const auto& sysex = jp8080SysexWerk();
  const MidiMessages stray{sysex.sysexMsg(16, VelkorAddress(0x02040000), Bytes(248, 0x11))};
  const auto bySlot = velkorMessagesBySlot(stray, jp8080VoiceBankWerk().iso(), sysex, jp8080VoiceBankCount);
  for (const auto& messages : bySlot) EXPECT_TRUE(messages.empty());

  const auto& truss = *jp8080VoiceBankWerk().truss();
  // The two sizes are 128 × 260 for one message per voice and 128 × 272 for two.
  for (int n : {33280, 34816}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  for (int n : {33279, 33281, 34815}) EXPECT_FALSE(truss.isValidSize(n)) << n;
}

TEST(JP8080VoiceBank, RoundTripsInBothForms) {
  const auto& truss = *jp8080VoiceBankWerk().truss();
  std::vector<Bytes> voices;
  // Every slot gets its own seed, so voices that end up swapped or shifted make the comparison
  // fail.
  for (std::uint32_t n = 0; n < 128; ++n) voices.push_back(seededVoice(1000 + n));

  const Bytes file = truss.fileData(voices);
  ASSERT_EQ(file.size(), 33280u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  for (const int slot : {0, 1, 64, 127}) {
    const Bytes m = messages[static_cast<std::size_t>(slot)].bytes();
    EXPECT_EQ(m[2], 0x10);
    EXPECT_EQ(jp8080SysexWerk().address(m), VelkorAddress(0x02000000) + jp8080VoiceSlotOffset(static_cast<std::uint8_t>(slot)));
  }
  EXPECT_EQ(truss.bodyData(file), voices);

  // The instrument's dump, with a performance message and a single voice ahead of it that
  // must touch no voice (the single voice lies below the bank and would move every slot).
  Bytes dump = concat({jp8080SysexWerk().sysexMsg(16, VelkorAddress(0x03000000), Bytes(64, 0x55)),
                       jp8080SysexWerk().sysexMsg(16, VelkorAddress(0x4000), Bytes(jp8080VoiceSize, 0x33))});
  const std::size_t stray = dump.size();
  for (int slot = 0; slot < 128; ++slot) {
    const Bytes two = instrumentForm(voices[static_cast<std::size_t>(slot)],
                                     VelkorAddress(0x02000000) + jp8080VoiceSlotOffset(static_cast<std::uint8_t>(slot)));
    dump.insert(dump.end(), two.begin(), two.end());
  }
  EXPECT_EQ(dump.size() - stray, 34816u);
  EXPECT_TRUE(truss.isValidSize(static_cast<int>(dump.size() - stray)));
  // The dump is decoded first without the two leading messages and then with them; both must give
  // the same voices.
  EXPECT_EQ(truss.bodyData(Bytes(dump.begin() + static_cast<std::ptrdiff_t>(stray), dump.end())), voices);
  EXPECT_EQ(truss.bodyData(dump), voices);
}

TEST(JP8080VoiceBank, TakesOnlyTheInstrumentsVoicesInTheBanksArea) {
  const auto& truss = *jp8080VoiceBankWerk().truss();
  std::vector<Bytes> voices;
  for (std::uint32_t n = 0; n < 128; ++n) voices.push_back(seededVoice(3000 + n));
  Bytes dump;
  for (int slot = 0; slot < 128; ++slot) {
    const Bytes two = instrumentForm(voices[static_cast<std::size_t>(slot)],
                                     VelkorAddress(0x02000000) + jp8080VoiceSlotOffset(static_cast<std::uint8_t>(slot)));
    dump.insert(dump.end(), two.begin(), two.end());
  }
  const Bytes perfBank = jp8080PerfBankWerk().truss()->fileData(jp8080PerfBankWerk().truss()->initSysexBodyData());
  const Bytes otherBank = otherMakersBank();
  ASSERT_EQ(otherBank.size(), 67072u);
  ASSERT_GE(perfBank.size(), 34816u);
  // Our file, the instrument's dump, and that dump after the instrument's other data.
  EXPECT_TRUE(truss.isValidFileData(truss.fileData(voices)));
  EXPECT_TRUE(truss.isValidFileData(dump));
  EXPECT_TRUE(truss.isCompleteFetch(dump));
  Bytes afterOther = perfBank;
  afterOther.insert(afterOther.end(), dump.begin(), dump.end());
  EXPECT_TRUE(truss.isValidFileData(afterOther));

  struct Refused {
    const char* what;
    Bytes file;
  };
  Bytes halfDump = perfBank;
  // The cut falls at 17,408 = 64 × 272 bytes, exactly between two voices. The first 64 slots are
  // therefore whole and the rest absent, so the refusal is for missing voices and not for a broken
  // message.
  halfDump.insert(halfDump.end(), dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(dump.size() / 2));
  const Refused refused[] = {
      {"34,816 zero bytes", Bytes(34816, 0)},
      {"another maker's bank", otherBank},
      {"the instrument's performance bank", perfBank},
      {"a performance bank and half the voices", halfDump},
  };
  for (const auto& [what, file] : refused) {
    // Each of these files has an accepted size, which proves that the refusals below come from the
    // content. A check by length alone would let them all through.
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(file.size()))) << what;
    EXPECT_FALSE(truss.isValidFileData(file)) << what;
    EXPECT_FALSE(truss.isCompleteFetch(file)) << what;
  }
}

TEST(JP8080VoiceBank, ANewBankHoldsTheNewVoiceInEverySlot) {
  const auto& bank = *jp8080VoiceBankWerk().truss();
  ASSERT_EQ(bank.core.initBodyData.size(), 128u);
  // The bank's initial bodies must equal the single voice's initial body byte for byte, so a
  // change to the one has to reach the other.
  for (const auto& slot : bank.core.initBodyData) EXPECT_EQ(slot, voiceTruss().core.initBodyData);
}

}  // namespace JP8080VoiceTests
