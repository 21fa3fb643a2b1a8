/*
 * Checks the memory layout, parameter tables and sysex forms of performances and of banks of 64 of
 * them. Seeded bodies go out either through a truss, in its own file form, or through
 * instrumentForm, as the split messages the instrument sends, and must come back equal through
 * bodyData. The tests of single blocks pin byte positions, ranges and the texts shown for raw
 * values. The sizes depend on each other: each message adds 12 bytes to its data, and a bank is 64
 * performances long in either form. The last test reads the bundled initial performance and
 * compares both its voices with the bundled voice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JP8080/JP8080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080PerfTests {

using namespace zv;
using namespace Velkor::JP8080;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;

namespace {

const MultiPatchTruss& perfTruss() { return *jp8080PerfWerk().truss(); }

/// Every byte of every block drawn from the seed, the common block's free byte 28 too.
MultiBody seededPerf(std::uint32_t seed) {
  MultiBody body;
  std::uint32_t k = 0;
  for (const auto& entry : jp8080PerfWerk().map()) {
    // Eight seeds are set aside for the six blocks of a performance: seed 1 uses 8 to 13 and seed
    // 2 uses 16 to 21, so no two performances share a block seed.
    body[entry.path] = zv::testing::velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed * 8 + k++);
  }
  return body;
}

/// The performance as the instrument sends it from `start`: each block in its own message, but
/// each part voice as 128 bytes and then the other 120 at the next 00 00 01 00.
Bytes instrumentForm(const MultiBody& body, VelkorAddress start) {
  const auto& werk = jp8080SysexWerk();
  MidiMessages out;
  for (const auto& entry : jp8080PerfWerk().map()) {
    const Bytes& bytes = body.at(entry.path);
    const VelkorAddress at = start + entry.address;
    // Voice blocks are recognised by their 248 bytes alone, a size no other block in the map has.
    if (bytes.size() == static_cast<std::size_t>(jp8080VoiceSize)) {
      out.push_back(werk.sysexMsg(16, at, Bytes(bytes.begin(), bytes.begin() + 128)));
      // Addresses carry seven bits to a byte, so 128 data bytes reach exactly 00 00 01 00 further.
      // The first voice goes to 01 00 40 00 and 01 00 41 00, and the second begins at 01 00 42 00.
      out.push_back(werk.sysexMsg(16, at + VelkorAddress(0x0100), Bytes(bytes.begin() + 128, bytes.end())));
    } else {
      out.push_back(werk.sysexMsg(16, at, bytes));
    }
  }
  return concat(out);
}

// The address each message carries, in message order, so that a whole layout can be compared at
// once.
std::vector<VelkorAddress> addresses(const MidiMessages& messages) {
  std::vector<VelkorAddress> out;
  for (const auto& m : messages) out.push_back(jp8080SysexWerk().address(m.bytes()));
  return out;
}

/// The body bytes each parameter of a block covers, counted.
std::vector<int> coverage(const Parms& parms, int size) {
  // One counter for each byte: 0 means no parameter uses it, and 2 or more means that parameters
  // overlap.
  std::vector<int> used(static_cast<std::size_t>(size), 0);
  for (const auto& p : parms) {
    // The table holds a packed address; intValue turns it into a plain offset, so 0x0100 counts as
    // 128.
    const int at = VelkorAddress(*p.b).intValue();
    // A parameter with a packIso is counted on two neighbouring bytes, as tempo is on 34 and 35.
    for (int k = 0; k < (p.packIso ? 2 : 1); ++k) {
      if (at + k < size) ++used[static_cast<std::size_t>(at + k)];
    }
  }
  return used;
}

}  // namespace

// Pins the six blocks by path, address and size. The total ends with the last block: patch/1 lies
// at offset 0x4200, its 248 bytes are 0x0178 as an address, and the sum is 0x4378.
TEST(JP8080Perf, BlocksAndFullPaths) {
  const auto& werk = jp8080PerfWerk();
  EXPECT_EQ(perfTruss().displayId(), "Perf");
  EXPECT_EQ(werk.start(), VelkorAddress(0x01000000));
  EXPECT_EQ(werk.size(), VelkorAddress(0x4378));
  const std::tuple<const char*, std::int64_t, int> blocks[] = {
      {"common", 0x01000000, 37}, {"voice/mod", 0x01000800, 41}, {"part/0", 0x01001000, 8},
      {"part/1", 0x01001100, 8},  {"patch/0", 0x01004000, 248},  {"patch/1", 0x01004200, 248},
  };
  const auto& map = werk.map();
  // The loop below uses map positions to index blocks, so unequal lengths must end the test here.
  ASSERT_EQ(map.size(), std::size(blocks));
  int parmCount = 0;
  for (std::size_t k = 0; k < map.size(); ++k) {
    const auto& [path, address, size] = blocks[k];
    // stringPath begins with a slash, which the table leaves out.
    EXPECT_EQ(map[k].path.stringPath().substr(1), path);
    EXPECT_EQ(werk.start() + map[k].address, VelkorAddress(address)) << path;
    EXPECT_EQ(map[k].werk.size().intValue(), size) << path;
    parmCount += static_cast<int>(map[k].werk.truss()->parms.size());
  }
  // 18 common, 41 voice/mod and twice 8 part parameters make 75, which leaves 148 for each of the
  // two voices.
  EXPECT_EQ(parmCount, 371);

  for (const char* path : {"part/1/transpose", "patch/1/filter/cutoff", "common/tempo", "voice/mod/character/11"}) {
    EXPECT_NE(perfTruss().parm(SynthPath::parsePath(path)), nullptr) << path;
  }
  MultiBody body = seededPerf(1);
  // transpose is byte 3 of a part. Raw 30 must land in part/1 and come back unchanged through the
  // same full path.
  perfTruss().setValue(body, SynthPath::parsePath("part/1/transpose"), 30);
  EXPECT_EQ(body.at({sp::part, sp::i(1)})[3], 30);
  EXPECT_EQ(perfTruss().getValue(body, SynthPath::parsePath("part/1/transpose")), 30);

  // The name takes the first 16 bytes of the common block. These 12 characters are padded with
  // four spaces, which getName takes off again.
  perfTruss().setName(body, "Dual Saw Pad");
  EXPECT_EQ(std::string(body.at({sp::common}).begin(), body.at({sp::common}).begin() + 16), "Dual Saw Pad    ");
  EXPECT_EQ(perfTruss().getName(body), "Dual Saw Pad");
}

TEST(JP8080Perf, BlockParametersCoverTheirBytes) {
  // Common: one parameter a byte from 16 to 36, the split values two bytes, 28 left alone.
  const auto common = coverage(jp8080PerfCommonParms(), 37);
  // Bytes 16 to 36 without 28 are 20 bytes. Two of the 18 parameters take two bytes each, which
  // accounts for all of them.
  EXPECT_EQ(jp8080PerfCommonParms().size(), 18u);
  for (int k = 0; k < 37; ++k) EXPECT_EQ(common[static_cast<std::size_t>(k)], k < 16 || k == 28 ? 0 : 1) << "common byte " << k;

  const auto& mod = jp8080VoiceModParms();
  ASSERT_EQ(mod.size(), 41u);
  // Order counts here as well as coverage: parameter k must sit at byte k.
  for (int k = 0; k < 41; ++k) EXPECT_EQ(VelkorAddress(*mod[static_cast<std::size_t>(k)].b).intValue(), k) << pathText(mod[k]);
  EXPECT_EQ(parmIn(mod, "character/0").b, 12);
  EXPECT_EQ(parmIn(mod, "character/11").b, 23);
  EXPECT_EQ(parmIn(mod, "delay/sync").b, 40);

  const auto& part = jp8080PerfPartParms();
  ASSERT_EQ(part.size(), 8u);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(part[static_cast<std::size_t>(k)].b, k) << pathText(part[k]);
}

// Sends one body through three cuts of the same memory: a message for each block, the instrument's
// eight messages, and even pieces of 256 bytes. bodyData must give the same body each time, so it
// cannot depend on where messages begin.
TEST(JP8080Perf, RoundTripsInEveryForm) {
  const auto& truss = perfTruss();
  const MultiBody body = seededPerf(7);
  ASSERT_NE(body.at({sp::common})[28], 0);  // the free byte is carried, not rebuilt

  const Bytes file = truss.fileData(body);
  // 37 + 41 + 8 + 8 + 248 + 248 is 590 data bytes, and six messages add 72.
  ASSERT_EQ(file.size(), 662u);
  const auto messages = SysexParser::midiMessages(file);
  EXPECT_EQ(addresses(messages),
            (std::vector<VelkorAddress>{VelkorAddress(0x01000000), VelkorAddress(0x01000800), VelkorAddress(0x01001000),
                                        VelkorAddress(0x01001100), VelkorAddress(0x01004000), VelkorAddress(0x01004200)}));
  EXPECT_EQ(zv::testing::velkorSizes(messages), (std::vector<std::size_t>{49, 53, 20, 20, 260, 260}));
  EXPECT_TRUE(truss.isValidFileData(file));
  EXPECT_EQ(truss.bodyData(file), body);

  const Bytes dump = instrumentForm(body, VelkorAddress(0x01000000));
  // Each voice takes a second message, so two more headers and endings add 24 bytes to 662.
  ASSERT_EQ(dump.size(), 686u);
  EXPECT_EQ(SysexParser::midiMessages(dump).size(), 8u);
  EXPECT_TRUE(truss.isValidFileData(dump));
  EXPECT_EQ(truss.bodyData(dump), body);

  // The same memory cut afresh into messages of 256 data bytes, gaps between blocks and all.
  std::vector<Bytes> sysex;
  for (const auto& m : messages) sysex.push_back(m.bytes());
  // The performance spans 0x43 * 128 + 0x78 = 8696 bytes, which takes 34 pieces of 256. Blocks no
  // longer start where messages do: part/1, at offset 2176, falls inside the piece that starts at
  // 2048.
  const auto recut = VelkorWerkData::fromSysexData(sysex, jp8080SysexWerk()).sysexMsgs(16, VelkorAddress(0), VelkorAddress::fromInt(0x100));
  EXPECT_GT(recut.size(), 8u);
  EXPECT_EQ(addresses(recut).front(), VelkorAddress(0x01000000));
  EXPECT_EQ(truss.bodyData(concat(recut)), body);

  for (int n : {662, 686}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  // Only the two exact sizes are accepted; one byte more or less is refused.
  for (int n : {661, 663, 685, 687}) EXPECT_FALSE(truss.isValidSize(n)) << n;

  // A fetch is complete with the instrument's eighth message, not before.
  const auto parts = SysexParser::midiMessages(dump);
  Bytes received;
  // The bytes pile up as they would arrive, and the truss is asked again after each message.
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const Bytes m = parts[k].bytes();
    received.insert(received.end(), m.begin(), m.end());
    EXPECT_EQ(truss.isCompleteFetch(received), k + 1 == parts.size()) << "after message " << k + 1;
  }
}

// A value above 127 does not fit seven bits, so it is split into value / 128 and the rest: 250 is
// 1 * 128 + 122, stored as 01 7A.
TEST(JP8080PerfCommon, SplitValuesAndTexts) {
  const auto& block = *jp8080PerfCommonWerk().truss();
  Bytes body = block.blankBody();
  ASSERT_EQ(body.size(), 37u);
  // A mark in the free byte. The setValue calls below must leave it alone, which is checked after
  // the loop.
  body[28] = 0x55;
  struct Split {
    const char* path;
    int value;
    int at, hi, lo;
  };
  // For each path the larger value goes first, so the smaller one must also bring the high byte
  // back to 0.
  for (const Split c : {Split{"tempo", 250, 34, 0x01, 0x7A},
                        {"tempo", 20, 34, 0x00, 0x14},
                        {"trigger/src/note", 128, 32, 0x01, 0x00},
                        {"trigger/src/note", 60, 32, 0x00, 0x3C}}) {
    block.setValue(body, SynthPath::parsePath(c.path), c.value);
    EXPECT_EQ((Bytes{body[static_cast<std::size_t>(c.at)], body[static_cast<std::size_t>(c.at + 1)]}),
              (Bytes{static_cast<std::uint8_t>(c.hi), static_cast<std::uint8_t>(c.lo)}))
        << c.path << " " << c.value;
    EXPECT_EQ(block.getValue(body, SynthPath::parsePath(c.path)), c.value) << c.path;
  }
  EXPECT_EQ(body[28], 0x55);
  EXPECT_EQ(parmIn(jp8080PerfCommonParms(), "tempo").span.range(), (IntRange{20, 250}));

  const auto& parms = jp8080PerfCommonParms();
  // Notes take their octave from value / 12 - 1, so 60 is C4 and 127 is G9. The arpeggio rows
  // include both ends of PORTA-A, 6 and 16, so an option added or dropped earlier in the list
  // would shift the texts and show up.
  const std::tuple<const char*, int, std::string> texts[] = {
      {"trigger/src/note", 128, "All"},
      {"trigger/src/note", 60, "C4"},
      {"trigger/src/note", 0, "C-1"},
      {"split/pt", 0, "C-1"},
      {"split/pt", 127, "G9"},
      {"arp/range", 0, "1"},
      {"arp/range", 3, "4"},
      {"part/detune", 0, "-50"},
      {"trigger/src/channel", 15, "16"},
      {"key/mode", 2, "Split"},
      {"voice/assign", 6, "4-6"},
      {"trigger/dest", 2, "F&A Envs"},
      {"arp/pattern", 6, "PORTA-A1"},
      {"arp/pattern", 16, "PORTA-A11"},
      {"arp/pattern", 31, "PORTA-B15"},
      {"arp/pattern", 53, "SEQUENCE-D8"},
      {"arp/pattern", 72, "MUTE16"},
      {"arp/pattern", 89, "RANDOM"},
      {"arp/pattern", 0, "1/4"},
      {"arp/pattern", 86, "PERCUSSION4"},
      {"input", 1, "Front"},
  };
  for (const auto& [path, value, text] : texts) EXPECT_EQ(shown(parmIn(parms, path).span, value), text) << path << " " << value;
  EXPECT_EQ(jp8080ArpPatternOptions().size(), 90u);
  EXPECT_EQ(parmIn(parms, "arp/pattern").span.range(), (IntRange{0, 89}));
  EXPECT_EQ(parmIn(parms, "trigger/src/note").span.range(), (IntRange{0, 128}));
}

// Signed values are shown less 64: 0 reads -64 and 127 reads 63. Char n sits at 14 + n, right
// after Robot Lvl, which makes 26 the last choice.
TEST(JP8080VoiceMod, ControlsAndEnsembleTexts) {
  const auto& parms = jp8080VoiceModParms();
  const std::tuple<const char*, int, std::string> texts[] = {
      {"ctrl/0/assign", 14, "Robot Lvl"},
      {"ctrl/0/assign", 15, "Char 1"},
      {"ctrl/1/assign", 26, "Char 12"},
      {"ctrl/1/assign", 0, "Ensmbl Lvl"},
      {"chorus/type", 0, "Ens Mild"},
      {"chorus/type", 3, "Chorus Slw"},
      {"chorus/type", 14, "Freeze Phase 2"},
      {"morph/sens", 0, "-64"},
      {"pan", 0, "-64"},
      {"pan", 127, "63"},
      {"algo", 4, "F Bank Narw"},
      {"delay/type", 0, "Pan L\u2192R"},
  };
  for (const auto& [path, value, text] : texts) EXPECT_EQ(shown(parmIn(parms, path).span, value), text) << path << " " << value;
  EXPECT_EQ(parmIn(parms, "ctrl/0/assign").span.range(), (IntRange{0, 26}));
  EXPECT_EQ(parmIn(parms, "chorus/type").span.range(), (IntRange{0, 14}));
  // The voice's effects but its last, after three ensembles.
  const auto ensembles = parmIn(parms, "chorus/type").span.options();
  // Three ensembles and twelve voice effects make 15.
  EXPECT_EQ(ensembles.size(), 15u);
  EXPECT_EQ(std::count_if(ensembles.begin(), ensembles.end(), [](const auto& e) { return e.second == "Distortion"; }), 0);
}

// Channel values count from 0 and their texts from 1, with 16 for Off. The two sync lists agree on
// 8 bars at 22, and chorus/sync goes one further with LFO1 at 23.
TEST(JP8080PerfPart, ChannelSyncAndBankTexts) {
  const auto& parms = jp8080PerfPartParms();
  const std::tuple<const char*, int, std::string> texts[] = {
      {"channel", 0, "1"},           {"channel", 15, "16"},       {"channel", 16, "Off"},   {"transpose", 0, "-24"},
      {"transpose", 48, "24"},       {"delay/sync", 10, "1/2"},   {"lfo/sync", 11, "1/1t"}, {"lfo/sync", 22, "8 bars"},
      {"chorus/sync", 22, "8 bars"}, {"chorus/sync", 23, "LFO1"}, {"bank", 0, "In Perf"},   {"bank", 3, "Card"},
  };
  for (const auto& [path, value, text] : texts) EXPECT_EQ(shown(parmIn(parms, path).span, value), text) << path << " " << value;
  // The card, which the part's patch choice writes as 3, lies inside the span.
  EXPECT_EQ(parmIn(parms, "bank").span.range(), (IntRange{0, 3}));
  EXPECT_EQ(parmIn(parms, "channel").span.range(), (IntRange{0, 16}));
  EXPECT_EQ(parmIn(parms, "lfo/sync").span.options().size(), 23u);
  EXPECT_EQ(parmIn(parms, "chorus/sync").span.options().size(), 24u);

  // get_if gives null unless the span holds an IsoS, so the check has to come before the iso is
  // used.
  const auto* channel = std::get_if<ParmSpan::IsoS>(&parmIn(parms, "channel").span.kind);
  ASSERT_NE(channel, nullptr);
  // The way back from text ignores case for Off, and a channel number loses one again, so 5
  // becomes 4.
  EXPECT_EQ(channel->iso.backward("Off"), 16);
  EXPECT_EQ(channel->iso.backward("off"), 16);
  EXPECT_EQ(channel->iso.backward("5"), 4);
  EXPECT_EQ(channel->iso.backward("1"), 0);
}

// Slots lie 0x00010000 apart, so the second address byte is the slot number: 2A is slot 42 and 3F
// is slot 63.
TEST(JP8080PerfBank, SlotAddressesAndSizes) {
  const VelkorAddress bank(0x03000000);
  EXPECT_EQ(bank + jp8080PerfSlotOffset(5) + jp8080PerfWerk().map()[3].address, VelkorAddress(0x03051100));
  EXPECT_EQ(bank + jp8080PerfSlotOffset(63), VelkorAddress(0x033F0000));
  EXPECT_EQ(jp8080PerfSlotIndex(VelkorAddress(0x032A4010)), 42);
  EXPECT_EQ(jp8080PerfSlotIndex(VelkorAddress(0x033F4300)), 63);
  // The second byte is 0 here too, yet this is not slot 0. An index at or above the bank count
  // means the address lies outside the bank.
  EXPECT_GE(jp8080PerfSlotIndex(VelkorAddress(0x01000000)), jp8080PerfBankCount);
  // The last slot's offset, 0x003F0000, plus one performance of 0x4378.
  EXPECT_EQ(jp8080PerfBankWerk().size(), VelkorAddress(0x003F4378));

  const auto& truss = *jp8080PerfBankWerk().truss();
  // 64 * 662 and 64 * 686.
  for (int n : {42368, 43904}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  for (int n : {42367, 42369, 43903, 43905}) EXPECT_FALSE(truss.isValidSize(n)) << n;
}

TEST(JP8080PerfBank, RoundTripsInBothForms) {
  const auto& truss = *jp8080PerfBankWerk().truss();
  MultiBankBody perfs;
  // Each slot gets its own seed, so performances that land in the wrong slot are noticed.
  for (std::uint32_t n = 0; n < 64; ++n) perfs.push_back(seededPerf(100 + n));

  const Bytes file = truss.fileData(perfs);
  ASSERT_EQ(file.size(), 42368u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 384u);
  for (const auto& m : messages) EXPECT_EQ(m.bytes()[2], 0x10);
  // Message 6 * 42 + 5 is the sixth of slot 42, its second voice, hence offset 0x4200 after 03 2A
  // 00 00.
  EXPECT_EQ(jp8080SysexWerk().address(messages[6 * 42 + 5].bytes()), VelkorAddress(0x032A4200));
  EXPECT_EQ(truss.bodyData(file), perfs);

  Bytes dump;
  for (int slot = 0; slot < 64; ++slot) {
    const Bytes one = instrumentForm(perfs[static_cast<std::size_t>(slot)],
                                     VelkorAddress(0x03000000) + jp8080PerfSlotOffset(static_cast<std::uint8_t>(slot)));
    dump.insert(dump.end(), one.begin(), one.end());
  }
  ASSERT_EQ(dump.size(), 43904u);
  EXPECT_TRUE(truss.isValidFileData(dump));
  EXPECT_EQ(truss.bodyData(dump), perfs);

  // A performance being edited (01 00 00 00) ahead of the bank belongs to no slot: its second
  // address byte would otherwise give it to slot 0 and slot 0 would read as that performance.
  const Bytes stray = perfTruss().fileData(seededPerf(999));
  Bytes mixed = stray;
  mixed.insert(mixed.end(), file.begin(), file.end());
  EXPECT_EQ(truss.bodyData(mixed), perfs);
}

// Reads the bundled performance and writes it again. Equal bytes mean that the file already has
// the truss's own form of one message for each block.
TEST(JP8080Perf, InitialFileIsInSpan) {
  const auto init = Velkor::Rsrc::syx("jp8080-perf");
  ASSERT_TRUE(init.has_value());
  const auto bytes = init->read();
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 662u);
  EXPECT_EQ((*bytes)[2], 0x10);
  const MultiBody body = perfTruss().bodyData(*bytes);
  EXPECT_EQ(perfTruss().fileData(body), *bytes);
  EXPECT_EQ(perfTruss().getName(body), "Init Perf");
  // Counts the parameters visited, so an empty map or table cannot let the loops pass with nothing
  // checked.
  int checked = 0;
  for (const auto& entry : jp8080PerfWerk().map()) {
    const auto& block = *entry.werk.truss();
    for (const auto& [path, p] : block.parms) {
      const auto v = block.getValue(body.at(entry.path), path);
      ASSERT_TRUE(v.has_value());
      EXPECT_GE(*v, p.span.range().lo) << entry.path.stringPath() << path.stringPath();
      EXPECT_LE(*v, p.span.range().hi) << entry.path.stringPath() << path.stringPath();
      ++checked;
    }
  }
  EXPECT_EQ(checked, 371);

  // Both parts hold the initial voice.
  const auto voiceFile = Velkor::Rsrc::syx("jp8080-voice")->read();
  ASSERT_TRUE(voiceFile.has_value());
  // The voice file goes through its own truss first, so plain voice bytes are compared, without
  // message headers.
  const Bytes voice = jp8080VoiceWerk().truss()->bodyData(*voiceFile);
  EXPECT_EQ(body.at({sp::patch, sp::i(0)}), voice);
  EXPECT_EQ(body.at({sp::patch, sp::i(1)}), voice);
}

}  // namespace JP8080PerfTests
