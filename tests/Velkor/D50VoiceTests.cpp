/*
 * Checks the D-50 patch and its 64-slot bank by turning seeded bytes into bodies, bodies into
 * sysex messages, and messages back into bodies. The helpers build one patch in several message
 * forms (64-byte blocks, 256-byte runs, edit-area dumps), and the tests compare what the trusses
 * read from them. Expected sizes follow from one rule: a message is its data plus 10 bytes.
 * Addresses count in seven-bit bytes, so 0x0340 stands for 3 * 128 + 64 = 448. The fixed seeds
 * make a failing case repeat on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/D50/D50.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

// Names of this file stay its own where test files are compiled together.
namespace D50VoiceTests {

using namespace zv;
using namespace Velkor::D50;
using zv::testing::concat;
using zv::testing::seeded;
using zv::testing::velkorSeededBytes;

namespace {

// Seven blocks of 64 bytes, the same length as the address size 0x0340 that the first test expects
// of the patch.
constexpr int patchBytes = 448;

/// A patch body cut from a 448-byte image of its address range.
MultiBody patchFromImage(const Bytes& image) {
  // intValue() turns a seven-bit address into a plain offset: the lower common block at 0x0240
  // starts at 2 * 128 + 64 = 320 and takes bytes 320 to 383. The image has to hold 448 bytes,
  // since the block at 0x0300 reads up to its end and nothing here checks the length.
  MultiBody body;
  for (const auto& entry : d50VoiceMap()) {
    const auto at = static_cast<std::size_t>(entry.address.intValue());
    body[entry.path] = Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at + 64));
  }
  return body;
}

MultiBody seededPatch(std::uint32_t seed) { return patchFromImage(velkorSeededBytes(patchBytes, seed)); }

// Patch n uses seed + n, so neighbouring slots differ and a swapped slot shows up. Two calls with
// nearby seeds overlap: patch 1 of seed 1 equals patch 0 of seed 2.
MultiBankBody seededPatches(std::uint32_t seed) {
  MultiBankBody out;
  for (std::uint32_t n = 0; n < 64; ++n) out.push_back(seededPatch(seed + n));
  return out;
}

// Reads the address back out of a finished message, so the tests check what is really sent and not
// the value that was passed in.
VelkorAddress addressOf(const MidiMessage& m) { return d50SysexWerk().address(m.bytes()); }

/// Data sets for device 0 from 03-60-00 on, one per size, with seeded data.
MidiMessages reverbMessages(const std::vector<int>& sizes) {
  MidiMessages out;
  VelkorAddress at = d50ReverbStart;
  std::uint32_t seed = 900;
  // The address moves on by the data length, not the message length. Sizes 256 and 40 put the
  // second message at 03-62-00 and a third at 03-62-28. The seed also moves on, so equal sizes
  // still carry different data.
  for (const int size : sizes) {
    out.push_back(d50SysexWerk().sysexMsg(0, at, velkorSeededBytes(static_cast<std::size_t>(size), seed++)));
    at = at + VelkorAddress::fromInt(size);
  }
  return out;
}

/// The 64 patches at their slots, seven messages each, as a block-by-block dump brings them.
MidiMessages blockMessages(const MultiBankBody& patches) {
  MidiMessages out;
  for (std::size_t n = 0; n < 64; ++n) {
    // d50BankAddressIso gives an offset from the bank's start, so the start is added here to get
    // the slot's full address. The loop reads 64 patches whatever the length of the body, so a
    // shorter bank must not be passed.
    const VelkorAddress slot = d50VoiceBankWerk().start() + d50BankAddressIso().address(static_cast<std::uint8_t>(n));
    for (auto& m : d50VoiceWerk().sysexDataFn()(patches[n], 0, slot)) out.push_back(std::move(m));
  }
  return out;
}

/// The patches one after another, each as the edit area's dump: our seven messages, or the
/// instrument's two of 256 and 192 bytes.
MidiMessages editBufferDumps(const MultiBankBody& patches, bool twoMessages = false) {
  MidiMessages out;
  for (const auto& patch : patches) {
    const MidiMessages seven = d50VoiceWerk().sysexDataFn()(patch, 0, VelkorAddress(0));
    if (!twoMessages) {
      out.insert(out.end(), seven.begin(), seven.end());
      continue;
    }
    std::vector<Bytes> sevenBytes;
    for (const auto& m : seven) sevenBytes.push_back(m.bytes());
    // The seven messages do not come in address order, so they are first laid into one image by
    // address. Cutting that image in steps of 0x0200, which is 256, leaves 192 of the 448 bytes
    // for the second message.
    const auto image = VelkorWerkData::fromSysexData(sevenBytes, d50SysexWerk());
    for (auto& m : image.sysexMsgs(0, VelkorAddress(0), VelkorAddress(0x0200))) out.push_back(std::move(m));
  }
  return out;
}

// The first list is taken by value and extended, so the caller's own list stays as it was and can
// be used again for another case.
MidiMessages joined(MidiMessages a, const MidiMessages& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const MultiBankTruss& bankTruss() { return *d50VoiceBankWerk().truss(); }

}  // namespace

TEST(D50Voice, SevenBlocksAtTheirOffsets) {
  using namespace zv::sp;
  // The order matters as well as the addresses: the map's order is the order in which the blocks
  // are sent, with the common block first although it lies last in memory.
  const std::pair<SynthPath, std::int64_t> expected[] = {
      {{common}, 0x0300},     {{hi, common}, 0x0100},        {{hi, partial, i(0)}, 0x0000}, {{hi, partial, i(1)}, 0x0040},
      {{lo, common}, 0x0240}, {{lo, partial, i(0)}, 0x0140}, {{lo, partial, i(1)}, 0x0200},
  };
  const auto& werk = d50VoiceWerk();
  ASSERT_EQ(werk.map().size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(werk.map()[k].path, expected[k].first);
    EXPECT_EQ(werk.map()[k].address, VelkorAddress(expected[k].second)) << expected[k].first.stringPath();
    EXPECT_EQ(werk.map()[k].werk.size(), VelkorAddress(0x40));
  }
  EXPECT_EQ(werk.size(), VelkorAddress(0x0340));
  EXPECT_EQ(werk.start(), VelkorAddress(0));
  // Seven messages of 64 data bytes and 10 bytes around them: 7 * 74 = 518.
  EXPECT_EQ(werk.truss()->fileDataCount(), 518);

  // A value set through the patch lands at its address in the data sent: the upper tone's second
  // partial switch is bit 1 of 00-01-2E, the lower second partial's cutoff 00-02-0D.
  MultiBody body = patchFromImage(Bytes(patchBytes, 0));
  // Starting from a body of zeros lets the count below show stray writes. The switch belongs to
  // the upper common block at 0x0100, which gives 0x0100 + 0x2E; the cutoff belongs to the block
  // at 0x0200, which gives 0x0200 + 0x0D.
  werk.truss()->setValue(body, {hi, common, partial, i(1), on}, 1);
  werk.truss()->setValue(body, {lo, partial, i(1), filter, cutoff}, 77);
  Bytes sent;
  for (const auto& m : werk.sysexDataFn()(body, 0, VelkorAddress(0))) {
    const Bytes b = m.bytes();
    sent.insert(sent.end(), b.begin(), b.end());
  }
  const auto image = VelkorWerkData::fromData(sent, d50SysexWerk());
  EXPECT_EQ(image.data(VelkorAddress(0x012E), VelkorAddress(1)), Bytes{0x02});
  EXPECT_EQ(image.data(VelkorAddress(0x020D), VelkorAddress(1)), Bytes{77});
  // Two edits must leave exactly two bytes that are not zero. A third would mean that a value
  // spilled into a neighbour or that a block landed at a wrong address.
  EXPECT_EQ(std::count_if(image.slab.begin(), image.slab.end(), [](std::uint8_t b) { return b != 0; }), 2);
  EXPECT_EQ(werk.truss()->getValue(body, {hi, common, partial, i(0), on}), 0);
}

TEST(D50Voice, AnySplitOfTheDataReadsBack) {
  const auto& werk = d50VoiceWerk();
  const auto& truss = *werk.truss();
  const Bytes image = velkorSeededBytes(patchBytes, 17);
  const MultiBody body = patchFromImage(image);

  const auto seven = werk.sysexDataFn()(body, 16, VelkorAddress(0));
  ASSERT_EQ(seven.size(), 7u);
  // Sending follows the map's order and not rising addresses, so a reader has to place blocks by
  // address and cannot rely on their position in the file.
  const std::int64_t order[] = {0x0300, 0x0100, 0x0000, 0x0040, 0x0240, 0x0140, 0x0200};
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(addressOf(seven[k]), VelkorAddress(order[k]));
    EXPECT_EQ(seven[k].bytes().size(), 74u);
  }
  // The messages were built for device 16, so this equality also fixes the device number a patch
  // file is written with. The bank's file differs: its messages carry device 0.
  EXPECT_EQ(truss.fileData(body), concat(seven));

  const Bytes first(image.begin(), image.begin() + 256), rest(image.begin() + 256, image.end());
  // The cut at 256 falls on a block border, but both messages span several blocks: the first holds
  // three upper blocks and the lower first partial, the second the remaining three. The second
  // one's address 0x0200 is 256 in seven-bit form.
  const MidiMessages two{d50SysexWerk().sysexMsg(16, VelkorAddress(0), first), d50SysexWerk().sysexMsg(16, VelkorAddress(0x0200), rest)};
  MidiMessages shuffled = seven;
  // Rotating by three and then swapping leaves no message in its old place: the order by old index
  // becomes 1, 4, 5, 6, 0, 3, 2.
  std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
  std::swap(shuffled[0], shuffled[5]);
  struct Case {
    const char* name;
    Bytes file;
    std::size_t size;
  };
  const Case cases[] = {{"seven", concat(seven), 518}, {"two", concat(two), 468}, {"shuffled", concat(shuffled), 518}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.file.size(), c.size) << c.name;
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(c.file.size()))) << c.name;
    EXPECT_EQ(truss.bodyData(c.file), body) << c.name;
  }
  // One byte off either accepted length is refused, and so is 448, the bare patch data without the
  // bytes that make messages of it.
  for (const int size : {467, 469, 517, 448}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(D50Names, InstrumentCharacterCode) {
  const auto& common = *d50VoiceCommonWerk().truss();
  struct Case {
    std::string name;
    Bytes stored;  // bytes 0-17
    std::string readBack;
  };
  // Eighteen places are kept, so of the 20 characters in the Zz name the last two are lost. In the
  // row with the question mark, the full stop survives as a second space inside the name, while
  // the question mark becomes a trailing space and is gone on reading back.
  const Case cases[] = {
      {"Fantasia", {0x06, 0x1B, 0x28, 0x2E, 0x1B, 0x2D, 0x23, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Fantasia"},
      {"E-Piano 2", {0x05, 0x3F, 0x10, 0x23, 0x1B, 0x28, 0x29, 0x00, 0x36, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "E-Piano 2"},
      // Characters outside the 64 are stored as spaces.
      {"Dr. Who?", {0x04, 0x2C, 0x00, 0x00, 0x17, 0x22, 0x29, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Dr  Who"},
      // Characters outside ASCII are dropped before the name is laid out.
      {"Caf\xC3\xA9 \xC3\x91u", {0x03, 0x1B, 0x20, 0x00, 0x2F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Caf u"},
      {"Zz0123456789abcdefgh",
       {0x1A, 0x34, 0x3E, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20},
       "Zz0123456789abcdef"},
      {"      ", Bytes(18, 0), ""},
  };
  // Random bytes around the name, not zeros, make a write past byte 17 visible. They also prove
  // that a short name clears what stood in the rest of its field.
  const Bytes around = velkorSeededBytes(64, 5);
  for (const auto& c : cases) {
    Bytes block = around;
    common.setName(block, {}, c.name);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 18), c.stored) << c.name;
    EXPECT_EQ(Bytes(block.begin() + 18, block.end()), Bytes(around.begin() + 18, around.end())) << c.name;
    EXPECT_EQ(common.getName(block, {}), c.readBack) << c.name;
  }

  // A byte of 40 hex or above reads as a space; a space before the name stays, those after it go.
  Bytes odd(64, 0);
  odd[0] = 0x40;
  odd[1] = 0x01;
  odd[2] = 0x7F;
  odd[3] = 0x02;
  odd[17] = 0x55;
  // The bytes at 0 and 2 read as spaces around A, then B follows. Bytes 4 to 16 are zero and byte
  // 17 is out of the character range, so the whole tail counts as trailing space and is cut.
  EXPECT_EQ(d50UnpackName(odd, 0, 18), " A B");

  // A tone's name is ten characters and touches nothing past them.
  const auto& tone = *d50ToneCommonWerk().truss();
  Bytes block = around;
  tone.setName(block, {}, "Strings");
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 10), (Bytes{0x13, 0x2E, 0x2C, 0x23, 0x28, 0x21, 0x2D, 0, 0, 0}));
  EXPECT_EQ(Bytes(block.begin() + 10, block.end()), Bytes(around.begin() + 10, around.end()));
  EXPECT_EQ(tone.getName(block, {}), "Strings");
  // Fifteen characters go into ten places, so the name is cut after "Synth Bras". The shorter name
  // written before must not show through.
  tone.setName(block, {}, "Synth Brass Pad");
  EXPECT_EQ(tone.getName(block, {}), "Synth Bras");

  // A range the block does not hold is neither written nor read.
  Bytes shortBlock(8, 0x11);
  // Eight bytes cannot hold a range of 18. The call leaves the block alone entirely instead of
  // filling the part that would fit, and reading the same range gives an empty name.
  d50PackName(shortBlock, "Fantasia", 0, 18);
  EXPECT_EQ(shortBlock, Bytes(8, 0x11));
  EXPECT_EQ(d50UnpackName(shortBlock, 0, 18), "");

  // The patch is named by its common block.
  MultiBody patch = patchFromImage(Bytes(patchBytes, 0));
  d50VoiceWerk().truss()->setName(patch, "Fantasia");
  // 0x06 is the first stored byte of "Fantasia" in the table above, here found at the start of the
  // patch's common block.
  EXPECT_EQ(patch.at({sp::common})[0], 0x06);
  EXPECT_EQ(d50VoiceWerk().truss()->getName(patch), "Fantasia");
}

TEST(D50Voice, RandomPatchesStayPlayable) {
  using namespace zv::sp;
  const auto& truss = *d50VoiceWerk().truss();
  const SynthPath partials[] = {{hi, partial, i(0)}, {hi, partial, i(1)}, {lo, partial, i(0)}, {lo, partial, i(1)}};
  // A path without a value gives an empty optional, which counts as out of range. A parameter
  // dropped from the random patch therefore fails the test and does not slip through.
  const auto inRange = [](std::optional<int> v, int low, int high) { return v && *v >= low && *v <= high; };
  std::vector<int> keyModes(3, 0);
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    // The random source is replaced before randomize() draws from it, so a seed fixes the whole
    // patch and a reported seed is enough to repeat a failure.
    ScopedRandomSource source(seeded(seed));
    const SynthPathInts values = truss.randomize();
    std::size_t count = 0;
    for (const auto& [path, value] : values) {
      ++count;
      const Parm* p = truss.parm(path);
      // The lookup must stop the test when it finds no parameter, because the next line reads the
      // span through this pointer.
      ASSERT_NE(p, nullptr) << path.stringPath();
      EXPECT_TRUE(value >= p->span.range().lo && value <= p->span.range().hi) << path.stringPath() << " " << value;
    }
    // One common block of 22 parameters, two tones of 39 and four partials of 54 make 316. A
    // parameter added to or taken from one of these maps changes this sum.
    EXPECT_EQ(count, 22u + 2 * 39u + 4 * 54u) << seed;
    EXPECT_EQ((values[{common, volume}]), 100);
    const auto keyMode = values[{common, key, mode}];
    // The value is used as an index into three counters just below, so a missing or larger one has
    // to end the test here.
    ASSERT_TRUE(inRange(keyMode, 0, 2)) << seed;
    ++keyModes[static_cast<std::size_t>(*keyMode)];
    for (const auto& path : {SynthPath{common, midi, send}, SynthPath{common, midi, rcv}, SynthPath{common, midi, pgmChange}}) {
      EXPECT_EQ((values[path]), 0) << path.stringPath();
    }
    for (const auto& side : {hi, lo}) {
      EXPECT_EQ((values[{side, common, partial, i(0), on}]), 1);
      EXPECT_EQ((values[{side, common, partial, i(1), on}]), 1);
    }
    for (const auto& p : partials) {
      EXPECT_TRUE(inRange(values[p + SynthPath{amp, level}], 90, 100)) << seed;
      EXPECT_TRUE(inRange(values[p + SynthPath{amp, env, level, i(0)}], 90, 100)) << seed;
      // The name is written in full because the C library's time function may also be visible,
      // which would make the short form ambiguous.
      EXPECT_TRUE(inRange(values[p + SynthPath{amp, env, zv::sp::time, i(0)}], 0, 20)) << seed;
      EXPECT_EQ((values[p + SynthPath{pitch, keyTrk}]), 11);
      EXPECT_EQ((values[p + SynthPath{pitch, env, mode}]), 0);
    }
  }
  // Each of Whole, Dual and Split comes up.
  for (const int n : keyModes) EXPECT_GT(n, 0);
}

TEST(D50Bank, SlotsFromTwoZeroZero) {
  const auto& werk = d50VoiceBankWerk();
  const auto& iso = d50BankAddressIso();
  EXPECT_EQ(werk.start(), VelkorAddress(0x020000));
  EXPECT_EQ(werk.start() + iso.address(0), VelkorAddress(0x020000));
  EXPECT_EQ(werk.start() + iso.address(1), VelkorAddress(0x020340));
  // Slot 63 starts 63 * 448 = 28224 bytes in, which is 01-5C-40 in seven-bit form; added to
  // 02-00-00 it gives 03-5C-40.
  EXPECT_EQ(werk.start() + iso.address(63), VelkorAddress(0x035C40));
  // The slots take 64 * 448 = 28672 bytes, or 01-60-00, so the bank ends exactly where the reverb
  // data begins.
  EXPECT_EQ(werk.start() + werk.size(), VelkorAddress(0x036000));
  EXPECT_EQ(d50ReverbStart, VelkorAddress(0x036000));
  // And back, from a message's whole address.
  const std::pair<std::int64_t, int> slots[] = {{0x020000, 0},  {0x02033F, 0},   {0x020340, 1},  {0x035C40, 63},
                                                {0x036000, 64}, {0x017F7F, 255}, {0x7F7F7F, 255}};
  // An address inside a slot belongs to that slot: 02-03-3F is byte 447, the last of slot 0, and
  // the next address starts slot 1. The reverb start gives 64, the index of the bank's extra
  // element. An address just below the bank gives 255 and not a wrapped slot number.
  for (const auto& [address, slot] : slots) EXPECT_EQ(iso.location(VelkorAddress(address)), slot) << std::hex << address;
}

TEST(D50Bank, FileIs112MessagesThenTheReverbData) {
  MultiBankBody bank = seededPatches(100);
  const MidiMessages reverb = reverbMessages({256, 40, 128});
  // Element 64 holds whole sysex messages joined together, not bare reverb data, which is why they
  // can be written out unchanged. The uneven sizes would show it if they were cut anew.
  bank.push_back(MultiBody{{{sp::reverb}, concat(reverb)}});

  const auto messages = SysexParser::midiMessages(bankTruss().fileData(bank));
  ASSERT_EQ(messages.size(), 115u);
  for (std::size_t k = 0; k < 112; ++k) {
    const Bytes b = messages[k].bytes();
    ASSERT_EQ(b.size(), 266u) << k;
    EXPECT_EQ(b[2], 0x00) << k;
    EXPECT_EQ(addressOf(messages[k]), VelkorAddress(0x020000) + VelkorAddress(0x0200) * static_cast<std::int64_t>(k)) << k;
  }
  // Message 111 starts 111 * 256 = 28416 bytes in, which is 01-5E-00, and its 256 bytes run up to
  // the reverb start.
  EXPECT_EQ(addressOf(messages[111]), VelkorAddress(0x035E00));
  EXPECT_EQ(MidiMessages(messages.begin() + 112, messages.end()), reverb);
  // The patches' bytes run on from slot to slot: slot 1 (448 bytes in) takes the last 64 bytes of
  // the second message with its first block.
  const Bytes second = messages[1].bytes();
  // The second message covers bytes 256 to 511 of the bank, so slot 1 begins at 448 - 256 = 192
  // within its data. The 8 skipped bytes are the header, address included.
  EXPECT_EQ(Bytes(second.begin() + 8 + 192, second.begin() + 8 + 256), bank[1].at({sp::hi, sp::partial, sp::i(0)}));

  // Without element 64, or with no reverb in it, no reverb messages are written.
  bank.back() = MultiBody{};
  EXPECT_EQ(bankTruss().fileData(bank).size(), 29792u);
  bank.pop_back();
  EXPECT_EQ(bankTruss().fileData(bank).size(), 29792u);
  EXPECT_EQ(d50BankToMidi().call(bank, nullptr).size(), 112u);
}

TEST(D50Bank, DumpsAndFilesReadBack) {
  const MultiBankBody patches = seededPatches(300);
  const MidiMessages patchArea = d50BankToMidi().call(patches, nullptr);
  ASSERT_EQ(patchArea.size(), 112u);
  // 23 messages of 266 bytes and one of 138 make 6256 bytes of reverb, which with the 29792 of the
  // patches gives the full size of 36048.
  std::vector<int> fullReverb(23, 256);
  fullReverb.push_back(128);
  const MidiMessages reverbArea = reverbMessages(fullReverb);
  const MidiMessages oneReverb = reverbMessages({156});

  struct Case {
    const char* name;
    MidiMessages messages;
    std::size_t size;
    // Counted with the 10 bytes around each message, since the element keeps the messages whole:
    // 156 bytes of data become 166.
    std::size_t reverbBytes;
    // False where the patches arrived in 64-byte blocks: writing packs them into 256-byte
    // messages, so 33152 bytes come back as 29792 with the same content.
    bool writesBackTheSame;
  };
  // The block-by-block dump and the 64 edit-area dumps have the same length, 33152. Their size
  // cannot tell them apart, so the addresses in the messages have to.
  const Case cases[] = {
      {"full dump", joined(patchArea, reverbArea), 36048, 6256, true},
      {"seven messages a patch", blockMessages(patches), 33152, 0, false},
      {"one reverb message", joined(patchArea, oneReverb), 29958, 166, true},
      {"no reverb", patchArea, 29792, 0, true},
      {"64 dumps of the edit area", editBufferDumps(patches), 33152, 0, false},
  };
  for (const auto& c : cases) {
    const Bytes file = concat(c.messages);
    ASSERT_EQ(file.size(), c.size) << c.name;
    EXPECT_TRUE(bankTruss().isValidSize(static_cast<int>(file.size()))) << c.name;
    const MultiBankBody read = bankTruss().bodyData(file);
    // Reading gives 65 elements even when no reverb came; the last one then holds an empty value
    // under the reverb path.
    ASSERT_EQ(read.size(), 65u) << c.name;
    EXPECT_EQ(MultiBankBody(read.begin(), read.begin() + 64), patches) << c.name;
    ASSERT_EQ(read[64].size(), 1u) << c.name;
    EXPECT_EQ(read[64].at({sp::reverb}).size(), c.reverbBytes) << c.name;
    const Bytes written = bankTruss().fileData(read);
    if (c.writesBackTheSame) {
      EXPECT_EQ(written, file) << c.name;
    }
    EXPECT_EQ(written.size(), 29792 + c.reverbBytes) << c.name;
    // Whatever it was read from, what is written opens again as the same bank.
    EXPECT_EQ(bankTruss().bodyData(written), read) << c.name;
  }
  EXPECT_EQ(bankTruss().bodyData(concat(joined(patchArea, reverbArea)))[64].at({sp::reverb}), concat(reverbArea));
}

TEST(D50Bank, EditAreaDumpsFillTheSlotsInOrderOrAreNoBank) {
  const MultiBankBody patches = seededPatches(700);
  // The instrument's own two messages a patch: no file size of the bank, but received alike.
  const MidiMessages twoEach = editBufferDumps(patches, true);
  ASSERT_EQ(twoEach.size(), 128u);
  ASSERT_EQ(concat(twoEach).size(), 64u * 468u);
  // The messages go straight to fromMidiFn, so the file size plays no part here. 64 * 468 = 29952
  // is not among the lengths that the bank accepts as a file.
  const MultiBankBody read = bankTruss().fromMidiFn.call(twoEach);
  ASSERT_EQ(read.size(), 65u);
  EXPECT_EQ(MultiBankBody(read.begin(), read.begin() + 64), patches);
  // Reverb messages after them are kept as from any dump.
  const MidiMessages reverb = reverbMessages({156});
  EXPECT_EQ(bankTruss().fromMidiFn.call(joined(editBufferDumps(patches), reverb))[64].at({sp::reverb}), concat(reverb));

  // Fewer patches than slots, or a patch with a block missing, would leave slots of zeros that a
  // send writes over the instrument's memories.
  MidiMessages short63 = editBufferDumps(patches);
  short63.resize(63 * 7);
  MidiMessages missingBlock = editBufferDumps(patches);
  // Takes out the fourth message of patch 10, the upper second partial at 0x0040. The patch before
  // it and those after it stay complete, so a count of patches alone could miss the gap.
  missingBlock.erase(missingBlock.begin() + 10 * 7 + 3);
  MidiMessages extra = editBufferDumps(patches);
  // A 65th complete patch has no slot to go to; the whole dump is refused, not cut down to 64.
  for (auto& m : d50VoiceWerk().sysexDataFn()(patches[0], 0, VelkorAddress(0))) extra.push_back(std::move(m));
  for (const MidiMessages* refused : {&short63, &missingBlock, &extra}) {
    EXPECT_THROW(bankTruss().fromMidiFn.call(*refused), SysexTrussError) << refused->size();
  }
}

TEST(D50Bank, SizesAndCompleteFetches) {
  const auto& truss = bankTruss();
  for (const int size : {36048, 33152, 29958, 29792}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  for (const int size : {29791, 33153, 29793, 36047, 0}) EXPECT_FALSE(truss.isValidSize(size)) << size;
  // Each dump form completes a fetch, but for the patches without reverb, whose reverb messages
  // may still be coming; bytes of a dump's length are no dump.
  const MidiMessages patches = d50BankToMidi().call(seededPatches(1), nullptr);
  EXPECT_TRUE(truss.isCompleteFetch(concat(blockMessages(seededPatches(2)))));
  EXPECT_TRUE(truss.isCompleteFetch(concat(joined(patches, reverbMessages({156})))));
  // The same 29792 bytes are a valid file size but not a finished fetch. Treating the two checks
  // as one would end a fetch before its reverb data.
  EXPECT_FALSE(truss.isCompleteFetch(concat(patches)));
  for (const int size : {36048, 33152, 29958}) EXPECT_FALSE(truss.isCompleteFetch(Bytes(static_cast<std::size_t>(size), 0))) << size;

  // A full dump arriving message by message is complete with its last message, not before.
  std::vector<int> fullReverb(23, 256);
  fullReverb.push_back(128);
  const MidiMessages dump = joined(d50BankToMidi().call(seededPatches(1), nullptr), reverbMessages(fullReverb));
  Bytes arrived;
  for (std::size_t k = 0; k < dump.size(); ++k) {
    const Bytes b = dump[k].bytes();
    arrived.insert(arrived.end(), b.begin(), b.end());
    // No step on the way may hit another accepted length by chance. The first reverb message
    // brings the total from 29792 to 30058, past 29958, and the twelfth and thirteenth give 32984
    // and 33250, either side of 33152.
    EXPECT_EQ(truss.isCompleteFetch(arrived), k + 1 == dump.size()) << k << " " << arrived.size();
  }
  EXPECT_EQ(arrived.size(), 36048u);
}

TEST(D50Bank, ReverbElementBesideTheSlots) {
  const auto& truss = bankTruss();
  const MultiBankBody patches = seededPatches(500);
  MultiBankBody bank = patches;
  for (std::size_t n = 0; n < 64; ++n) d50VoiceWerk().truss()->setName(bank[n], "Patch No " + std::to_string(n));
  const MidiMessages reverb = reverbMessages({256});
  const Bytes file = concat(joined(d50BankToMidi().call(bank, nullptr), reverb));
  const MultiBankBody read = truss.bodyData(file);
  ASSERT_EQ(read.size(), 65u);
  EXPECT_EQ(truss.patchCount(), 64);

  const SysexBodyData general = truss.sysexBodyData(read);
  for (int n = 0; n < 64; ++n) EXPECT_EQ(truss.getName(general, n), "Patch No " + std::to_string(n)) << n;
  // The reverb element sits in the list like a patch but has no name, so index 64 must give
  // nothing while the body still holds 65 elements.
  EXPECT_EQ(truss.getName(general, 64), std::nullopt);
  const auto back = truss.typedBody(general);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, read);
  EXPECT_EQ(truss.fileData(general), file);

  // A bank of more elements than slots and reverb keeps the slots and the reverb only.
  MultiBankBody longer = read;
  // Element 65 is a valid patch on purpose: it would be easy to write as one more slot, yet the
  // file must stay byte for byte the same.
  longer.push_back(read[3]);
  EXPECT_EQ(truss.fileData(longer), file);

  // The empty bank has its 64 slots and no reverb data, and is written without reverb messages.
  const MultiBankBody empty = truss.createEmptyBodyData();
  EXPECT_EQ(empty.size(), 64u);
  const Bytes emptyFile = truss.fileData(empty);
  EXPECT_EQ(emptyFile.size(), 29792u);
  EXPECT_TRUE(truss.isValidFileData(emptyFile));
  const MultiBankBody reread = truss.bodyData(emptyFile);
  // A fresh bank has 64 elements but comes back with 65, because reading adds the reverb element
  // even when it is empty. The two are therefore compared over the slots and not as whole bodies.
  ASSERT_EQ(reread.size(), 65u);
  EXPECT_EQ(MultiBankBody(reread.begin(), reread.begin() + 64), empty);
}

TEST(D50Resources, InitialPatchAndBank) {
  const auto& truss = *d50VoiceWerk().truss();
  const auto voiceFile = Velkor::Rsrc::find("d50-voice", "syx");
  ASSERT_TRUE(voiceFile);
  const Bytes voiceBytes(voiceFile->begin(), voiceFile->end());
  ASSERT_EQ(voiceBytes.size(), 518u);
  const MultiBody init = truss.core.initBodyData;
  EXPECT_EQ(truss.bodyData(voiceBytes), init);
  // Equality in both directions ties the resource to the writer: its blocks must stand in the
  // map's order with the same device number, not just hold the right values.
  EXPECT_EQ(truss.fileData(init), voiceBytes);
  EXPECT_EQ(truss.getName(init), "Init Patch");
  EXPECT_EQ(d50ToneCommonWerk().truss()->getName(init.at({sp::hi, sp::common}), {}), "Init Upper");
  EXPECT_EQ(d50ToneCommonWerk().truss()->getName(init.at({sp::lo, sp::common}), {}), "Init Lower");
  for (const auto& [path, value] : truss.allValues(init)) {
    const Parm* p = truss.parm(path);
    ASSERT_NE(p, nullptr) << path.stringPath();
    EXPECT_TRUE(value >= p->span.range().lo && value <= p->span.range().hi) << path.stringPath() << " " << value;
  }
  const std::pair<SynthPath, int> values[] = {
      {{sp::common, sp::volume}, 100},
      {{sp::hi, sp::common, sp::partial, sp::i(0), sp::on}, 1},
      {{sp::lo, sp::common, sp::partial, sp::i(1), sp::on}, 1},
  };
  for (const auto& [path, value] : values) EXPECT_EQ(truss.getValue(init, path), value) << path.stringPath();

  const auto bankFile = Velkor::Rsrc::find("d50-voice-bank", "syx");
  ASSERT_TRUE(bankFile);
  const Bytes bankBytes(bankFile->begin(), bankFile->end());
  ASSERT_EQ(bankBytes.size(), 29792u);
  const MultiBankBody bank = bankTruss().core.initBodyData;
  ASSERT_EQ(bank.size(), 65u);
  // Each slot of the bank resource repeats the single patch resource, so a change to the initial
  // patch has to be made in both files.
  for (std::size_t n = 0; n < 64; ++n) EXPECT_EQ(bank[n], init) << n;
  EXPECT_TRUE(bank[64].at({sp::reverb}).empty());
  EXPECT_EQ(bankTruss().fileData(bank), bankBytes);
}

}  // namespace D50VoiceTests
