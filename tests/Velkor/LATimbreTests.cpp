/*
 * Checks the timbre and keyboard patch tables, their single files and their 128-slot banks. A bank
 * has two file layouts: one data set per slot, as the truss writes it, and a dump of the whole
 * memory in blocks of 256 bytes. Seeded bodies are written in the first layout by the truss and in
 * the second by a local helper, and both must read back to the same bodies. The last test checks
 * the initial data, for single patches and timbres as well as for the banks filled with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/LA/LA.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace LATimbreTests {

using namespace zv;
using namespace Velkor::LA;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;

namespace {

// Keeps table order, so comparing the result with a list checks the order of the parameters as
// well as their bytes. Each parameter must have a `b`, which is dereferenced unchecked.
std::vector<int> bytesOf(const Parms& parms) {
  std::vector<int> out;
  for (const auto& p : parms) out.push_back(VelkorAddress(*p.b).intValue());
  return out;
}

/// `count` bodies of `size` seeded bytes each.
std::vector<Bytes> seededBodies(int count, int size, std::uint32_t seed) {
  // The seed moves on by one per body, giving each slot its own bytes, so that slots read back in
  // the wrong order do not pass as equal.
  std::vector<Bytes> out;
  for (int n = 0; n < count; ++n)
    out.push_back(zv::testing::velkorSeededBytes(static_cast<std::size_t>(size), seed + static_cast<std::uint32_t>(n)));
  return out;
}

/// The bodies laid end to end as the instrument's memory, sent as data sets of 256 bytes (the
/// last one shorter when the memory does not fill it).
Bytes memoryDump(const std::vector<Bytes>& bodies, VelkorAddress start) {
  Bytes image;
  // The bodies are joined before being cut, so block borders fall wherever 256 bytes run out,
  // regardless of where a body ends.
  for (const auto& b : bodies) image.insert(image.end(), b.begin(), b.end());
  MidiMessages messages;
  for (std::size_t at = 0; at < image.size(); at += 256) {
    const auto end = std::min(image.size(), at + 256);
    // `at` counts plain bytes, while addresses carry at 0x80 in each byte, so the offset goes
    // through `fromInt` before it is added to the start.
    messages.push_back(
        laSysexWerk().sysexMsg(16, start + VelkorAddress::fromInt(static_cast<std::int64_t>(at)),
                               Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(end))));
  }
  return concat(messages);
}

}  // namespace

TEST(LATimbre, TablesAndTexts) {
  EXPECT_EQ(bytesOf(laTimbreParms()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // The d110 table skips byte 7 and goes on to byte 11, whereas the keyboard table fills bytes 0
  // to 6 without a gap.
  EXPECT_EQ(bytesOf(d110TimbreParms()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11}));

  struct Case {
    const Parms* parms;
    const char* path;
    int value;
    std::string text;
  };
  // The two tables read the same path differently: out/assign 1 is "Mix" in the d110 table and "1"
  // in the keyboard one. Signed values are stored with an offset, so tune 0 reads -24 and fine 100
  // reads 50.
  const Case cases[] = {
      {&d110TimbreParms(), "out/assign", 0, "Mix"},
      {&d110TimbreParms(), "out/assign", 1, "Mix"},
      {&d110TimbreParms(), "out/assign", 2, "Multi 1"},
      {&d110TimbreParms(), "out/assign", 7, "Multi 6"},
      {&d110TimbreParms(), "key/lo", 0, "C-1"},
      {&d110TimbreParms(), "key/lo", 60, "C4"},
      {&d110TimbreParms(), "key/hi", 127, "G9"},
      {&d110TimbreParms(), "pan", 0, "-7"},
      {&laTimbreParms(), "tone/group", 3, "Rhythm"},
      {&laTimbreParms(), "tone/number", 0, "1"},
      {&laTimbreParms(), "tone/number", 63, "64"},
      {&laTimbreParms(), "tune", 0, "-24"},
      {&laTimbreParms(), "fine", 100, "50"},
      {&laTimbreParms(), "assign/mode", 3, "Poly 4"},
      {&laTimbreParms(), "out/assign", 1, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(*c.parms, c.path).span, c.value), c.text) << c.path << " " << c.value;
  EXPECT_EQ(parmIn(laTimbreParms(), "out/assign").span.range(), (IntRange{0, 1}));
}

TEST(LATimbre, FilesAndNames) {
  const auto& kbd = *laTimbreWerk().truss();
  const Bytes body = zv::testing::velkorSeededBytes(8, 7);
  const Bytes file = kbd.fileData(body);
  // 8 body bytes and the 10 of framing. The d110 body of 16 makes 26 in the same way.
  ASSERT_EQ(file.size(), 18u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x03, 0x00, 0x00}));
  EXPECT_EQ(kbd.bodyData(file), body);
  EXPECT_EQ(kbd.defaultName(), std::optional<std::string>("Timbre"));
  EXPECT_FALSE(d110TimbreWerk().truss()->defaultName().has_value());
  EXPECT_EQ(d110TimbreWerk().truss()->fileData(Bytes(16, 0)).size(), 26u);
}

TEST(LATimbreBank, WritesOneDataSetPerSlotAndReadsTheMemoryDump) {
  const auto& truss = *laTimbreBankWerk().truss();
  const auto timbres = seededBodies(128, 8, 500);
  const Bytes file = truss.fileData(timbres);
  // 128 slots of 8 + 10 bytes each.
  ASSERT_EQ(file.size(), 2304u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  // Slot 16 is the first whose offset, 16 × 8 = 128, carries into the middle address byte.
  EXPECT_EQ(laSysexWerk().address(messages[16].bytes()), VelkorAddress(0x050100));
  EXPECT_EQ(laSysexWerk().address(messages[127].bytes()), VelkorAddress(0x050778));
  EXPECT_EQ(truss.bodyData(file), timbres);

  const Bytes dump = memoryDump(timbres, laTimbreMemoryStart);
  // 1024 bytes of memory fill four data sets exactly: 1024 + 4 × 10 = 1064.
  ASSERT_EQ(dump.size(), 1064u);
  EXPECT_EQ(SysexParser::midiMessages(dump).size(), 4u);
  EXPECT_EQ(truss.bodyData(dump), timbres);

  for (int n : {2304, 1064}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  // Sizes one byte off are refused, and so is 18, the size of a single timbre file.
  for (int n : {2303, 2305, 1063, 18}) EXPECT_FALSE(truss.isValidSize(n)) << n;
}

TEST(LAKeyboardPatch, TableNameAndTexts) {
  const auto& parms = laKeyboardPatchParms();
  ASSERT_EQ(parms.size(), 21u);
  std::vector<int> expected;
  for (int b = 0; b <= 20; ++b) expected.push_back(b);
  EXPECT_EQ(bytesOf(parms), expected);

  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  // The split point counts semitones from C2, so 61 is five octaves and one semitone up, C#7, the
  // top of the range checked below. Balance and the tunings are stored with an offset: balance 50
  // reads 0 and hi/tune 48 reads 24.
  const Case cases[] = {
      {"split/pt", 0, "C2"},      {"split/pt", 12, "C3"},          {"split/pt", 61, "C#7"},     {"key/mode", 2, "Split"},
      {"hi/tune", 48, "24"},      {"lo/fine", 0, "-50"},           {"reverb/time", 7, "8"},     {"balance", 50, "0"},
      {"hi/tone/number", 5, "6"}, {"lo/assign/mode", 0, "Poly 1"}, {"reverb/type", 4, "Plate"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(parms, c.path).span, c.value), c.text) << c.path << " " << c.value;
  EXPECT_EQ(parmIn(parms, "split/pt").span.range(), (IntRange{0, 61}));

  const auto& truss = *laKeyboardPatchWerk().truss();
  // Filling with 0x7F makes any write outside the name visible. The name takes bytes 21 to 36,
  // right after the last parameter at byte 20, and byte 37 must stay as it was.
  Bytes body(38, 0x7F);
  truss.setName(body, "Fretless Bass");
  // The 13 characters are padded with three spaces to the full 16, and `getName` drops the padding
  // again.
  EXPECT_EQ(std::string(body.begin() + 21, body.begin() + 37), "Fretless Bass   ");
  EXPECT_EQ(body[20], 0x7F);
  EXPECT_EQ(body[37], 0x7F);
  EXPECT_EQ(truss.getName(body), "Fretless Bass");
  const Bytes file = truss.fileData(body);
  ASSERT_EQ(file.size(), 48u);
  EXPECT_EQ(laSysexWerk().address(file), VelkorAddress(0x030400));
  EXPECT_EQ(truss.bodyData(file), body);
}

TEST(LAKeyboardPatchBank, WritesOneDataSetPerSlotAndReadsTheMemoryDump) {
  const auto& truss = *laKeyboardPatchBankWerk().truss();
  const auto patches = seededBodies(128, 38, 900);
  const Bytes file = truss.fileData(patches);
  // 128 slots of 38 + 10 bytes each.
  ASSERT_EQ(file.size(), 6144u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  EXPECT_EQ(laSysexWerk().address(messages[4].bytes()), VelkorAddress(0x070118));
  // Slot 127 starts 127 × 38 = 4826 bytes in, which is 37 × 128 + 90, hence 25 5A.
  EXPECT_EQ(laSysexWerk().address(messages[127].bytes()), VelkorAddress(0x07255A));
  EXPECT_EQ(truss.bodyData(file), patches);

  // The instrument's memory cuts patches across data sets: 4864 bytes in 19 of 256.
  const Bytes dump = memoryDump(patches, laKeyboardPatchMemoryStart);
  // 4864 bytes plus 19 × 10 of framing. Patch 6 covers bytes 228 to 265 and so is cut at 256,
  // which means the reader has to join the data sets before it splits them into slots.
  ASSERT_EQ(dump.size(), 5054u);
  EXPECT_EQ(SysexParser::midiMessages(dump).size(), 19u);
  EXPECT_EQ(truss.bodyData(dump), patches);

  for (int n : {6144, 5054}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  for (int n : {6143, 5053, 48}) EXPECT_FALSE(truss.isValidSize(n)) << n;
}

// The keyboards' new patch and timbres play their tones in tune and audibly; new banks hold them.
TEST(LAKeyboardPatch, ANewPatchAndTimbreAreInTuneBalancedAndAudible) {
  const auto& patch = *laKeyboardPatchWerk().truss();
  const Bytes& body = patch.core.initBodyData;
  // These parameters are centred by their text, not their stored value, because the stored centre
  // differs: 50 for balance, for instance, and 24 for a tuning.
  for (const char* centred : {"lo/tune", "hi/tune", "lo/fine", "hi/fine", "balance"}) {
    const Parm& parm = parmIn(laKeyboardPatchParms(), centred);
    EXPECT_EQ(shown(parm.span, *patch.getValue(body, parm.path)), "0") << centred;
  }
  // An empty optional compares less than any number, so a missing level fails here as well as a
  // level of 0.
  EXPECT_GT(patch.getValue(body, {sp::level}), 0);
  // Each slot of a new bank must equal the new single patch, so the checks above hold for the
  // whole bank.
  for (const auto& slot : laKeyboardPatchBankWerk().truss()->core.initBodyData) EXPECT_EQ(slot, body);

  const auto& timbre = *laTimbreWerk().truss();
  for (const char* centred : {"tune", "fine"}) {
    const Parm& parm = parmIn(laTimbreParms(), centred);
    EXPECT_EQ(shown(parm.span, *timbre.getValue(timbre.core.initBodyData, parm.path)), "0") << centred;
  }
  for (const auto& slot : laTimbreBankWerk().truss()->core.initBodyData) EXPECT_EQ(slot, timbre.core.initBodyData);
}

}  // namespace LATimbreTests
