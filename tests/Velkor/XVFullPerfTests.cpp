/*
 * Checks how a full performance, one performance plus a voice or rhythm set for each of its 32
 * parts, is turned into sysex messages and read back. The performance is the head: the bank select
 * MSB of each part decides which kind of body belongs there and at which address. So the head is
 * needed before any part can be written or parsed. The fixtures follow the same order:
 * seededPerf() makes a head, fullBody() asks the map which parts it names and fills them with
 * repeatable bytes. Expected addresses are device addresses, where each byte carries seven bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/XV/XVFullPerf.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVFullPerfTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;
using MultiSysex = SysexBodyData::MultiSysex;

namespace {

// One shared set of werks. The tests compare werks and trusses with those held here, so they
// should take them from this function.
const FullPerfWerks& werks5080() {
  static const FullPerfWerks werks{
      .count = 32, .perf = xv5080PerfWerk(), .voice = xv5080VoiceWerk(), .rhythm = xv5080RhythmWerk(), .base = VelkorAddress(0x10000000)};
  return werks;
}

// The static pointer keeps the truss alive for the whole run, which makes the returned reference
// valid between tests.
const FullRefTruss& fullPerf() {
  static const auto truss = xvFullPerfTruss(werks5080());
  return *truss;
}

/// Seeded blocks for every entry of a multi werk.
MultiBody seededMulti(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  // The seed rises with each block, so neighbouring blocks get different seeds and a block stored
  // under the wrong path can be noticed.
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  return body;
}

/// A seeded performance whose parts' bank select MSBs are `msb(n)`.
MultiBody seededPerf(std::uint32_t seed, int (*msb)(int)) {
  const auto& werk = *xv5080PerfWerk();
  MultiBody body = seededMulti(werk, seed);
  // Overwrites the random bank select MSB of every part; left as seeded, the kind of each part
  // would depend on the random bytes.
  for (int n = 0; n < 32; ++n) werk.truss()->setValue(body, {sp::part, sp::i(n), sp::bank, sp::hi}, msb(n));
  return body;
}

int allVoices(int) { return 87; }
// Parts 9 and 25 become rhythm sets through two different MSBs; the other thirty stay voices.
int mixed(int n) { return n == 9 ? 86 : n == 25 ? 120 : 87; }

/// The performance and a seeded voice or rhythm set for each part its map names.
MultiSysex fullBody(const MultiBody& perf) {
  MultiSysex body{{{sp::perf}, SysexBodyData::multi(perf)}};
  // The map is made from the performance itself, so a part that it gives no entry gets no body.
  for (const auto& entry : xvFullPerfMap(SysexBodyData::multi(perf), werks5080())) {
    if (entry.path == SynthPath{sp::perf}) continue;
    const auto& werk = entry.werk == werks5080().rhythm ? *werks5080().rhythm : *werks5080().voice;
    // Starting seeds lie 300 apart, such as 7 for part 0 and 307 for part 1, to keep the parts'
    // contents distinct.
    body[entry.path] = SysexBodyData::multi(seededMulti(werk, static_cast<std::uint32_t>(entry.path[1].index()) * 300 + 7));
  }
  return body;
}

// The address as sent, with the base included, unlike the relative addresses in the map.
VelkorAddress deviceAddress(const MidiMessage& m) { return sysexWerk().address(m.bytes()); }

}  // namespace

TEST(XVFullPerf, PartKindFollowsTheBankSelectMSB) {
  const auto& werk = *xv5080PerfWerk();
  MultiBody perf = werk.truss()->core.initBodyData;
  const SynthPath msb{sp::part, sp::i(0), sp::bank, sp::hi};
  // Even values next to their odd voice neighbours below: 86 is a rhythm set, 87 a voice.
  for (int v : {86, 88, 92, 120}) {
    werk.truss()->setValue(perf, msb, v);
    EXPECT_EQ(xvPartKind(0, perf, werk), sp::rhythm) << v;
  }
  // 0 and 127 show that a value belonging to no known bank counts as a voice and not as an error.
  for (int v : {87, 89, 93, 121, 0, 127}) {
    werk.truss()->setValue(perf, msb, v);
    EXPECT_EQ(xvPartKind(0, perf, werk), sp::patch) << v;
  }
  // Without the part's block there is no MSB to read, so the kind is empty instead of a default.
  perf.erase({sp::part, sp::i(0)});
  EXPECT_EQ(xvPartKind(0, perf, werk), std::nullopt);
}

TEST(XVFullPerf, MapPlacesEachPartAtItsOwnAddress) {
  const MultiBody perf = seededPerf(3, &allVoices);
  const auto map = xvFullPerfMap(SysexBodyData::multi(perf), werks5080());
  // The performance and 32 parts, which puts part n at index n + 1.
  ASSERT_EQ(map.size(), 33u);
  EXPECT_EQ(map[0].path, SynthPath{sp::perf});
  EXPECT_EQ(map[0].address, VelkorAddress(0));
  for (int n = 0; n < 32; ++n) {
    const auto& entry = map[static_cast<std::size_t>(n + 1)];
    EXPECT_EQ(entry.path, (SynthPath{sp::part, sp::i(n)}));
    EXPECT_EQ(entry.werk, werks5080().voice) << n;
  }
  // Parts lie 00 20 00 00 apart with a carry at 128. Part 4 is 4 * 0x20 = 0x80, which carries and
  // turns 0x11 into 0x12. Part 31 is 992 = 7 * 128 + 96, hence 0x18600000.
  const std::pair<int, std::int64_t> absolute[] = {{0, 0x11000000}, {1, 0x11200000}, {4, 0x12000000}, {16, 0x15000000}, {31, 0x18600000}};
  for (const auto& [n, address] : absolute) {
    EXPECT_EQ(werks5080().base + map[static_cast<std::size_t>(n + 1)].address, VelkorAddress(address)) << n;
  }

  const MultiBody withRhythm = seededPerf(3, [](int n) { return n == 3 ? 86 : 87; });
  const auto rhythmMap = xvFullPerfMap(SysexBodyData::multi(withRhythm), werks5080());
  EXPECT_EQ(rhythmMap[4].werk, werks5080().rhythm);
  // Part 3 starts at 01 60 00 00 relative to the base, and a rhythm set lies 00 10 00 00 higher.
  EXPECT_EQ(rhythmMap[4].address, VelkorAddress(0x01700000));
  EXPECT_EQ(werks5080().base + rhythmMap[4].address, VelkorAddress(0x11700000));

  // Not a multi body: no map, no sub-descriptions.
  EXPECT_TRUE(xvFullPerfMap(SysexBodyData::single({1, 2, 3}), werks5080()).empty());
  EXPECT_TRUE(xvFullPerfTrussMap(SysexBodyData::single({1, 2, 3}), werks5080()).empty());
}

TEST(XVFullPerf, WritesPerformanceThenPartsAndParsesBack) {
  const MultiSysex body = fullBody(seededPerf(11, &mixed));
  ASSERT_EQ(body.size(), 33u);
  const MidiMessages messages = fullPerf().toMidiFn.call(body, nullptr);
  // 52 messages for the performance, 9 for each of the 30 voices, and the remaining 184 for the
  // two rhythm sets, 92 each.
  ASSERT_EQ(messages.size(), 506u);
  EXPECT_EQ(joinedBytes(messages).size(), 70657u);
  // The performance first, then the parts in order.
  EXPECT_EQ(deviceAddress(messages[0]), VelkorAddress(0x10000000));
  EXPECT_EQ(deviceAddress(messages[52]), VelkorAddress(0x11000000));
  VelkorAddress last(0);
  for (std::size_t k = 52; k < messages.size(); ++k) {
    // Strictly rising addresses mean that no two part messages share one and that parts do not
    // overlap in order, even where a rhythm set stands between voices.
    EXPECT_TRUE(last < deviceAddress(messages[k])) << k;
    last = deviceAddress(messages[k]);
  }
  // Part 9 is a rhythm set 00 10 00 00 above its voice address; part 25 the same.
  const auto at = [&](std::int64_t address) {
    return std::count_if(messages.begin(), messages.end(), [&](const MidiMessage& m) { return deviceAddress(m) == VelkorAddress(address); });
  };
  // Part 9 is 9 * 0x20 = 288 = 2 * 128 + 32, a voice address of 0x13200000. Only the rhythm
  // address above it may be used.
  EXPECT_EQ(at(0x13300000), 1);
  EXPECT_EQ(at(0x13200000), 0);
  EXPECT_EQ(at(0x17300000), 1);

  // Parsing goes by address and not by arrival, so the shuffled messages below must give the same
  // body.
  EXPECT_EQ(fullPerf().fromMidiFn.call(messages), body);
  MidiMessages shuffled = messages;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  EXPECT_EQ(fullPerf().fromMidiFn.call(shuffled), body);

  // The head is the performance alone, read from its own 52 messages.
  const auto head = xvFullPerfHeadData(shuffled, werks5080());
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(*head, body.at({sp::perf}));
  const MidiMessages perfOnly(messages.begin(), messages.begin() + 52);
  EXPECT_EQ(xvFullPerfHeadData(perfOnly, werks5080()), head);

  const auto trusses = fullPerf().trussMap(messages);
  ASSERT_TRUE(trusses.has_value());
  ASSERT_EQ(trusses->size(), 33u);
  EXPECT_EQ((*trusses)[0].second, xv5080PerfWerk()->truss());
  EXPECT_EQ((*trusses)[1].second, xv5080VoiceWerk()->truss());
  // Index 10 is part 9 and index 26 is part 25, the two rhythm sets of mixed().
  EXPECT_EQ((*trusses)[10].second, xv5080RhythmWerk()->truss());
  EXPECT_EQ((*trusses)[26].second, xv5080RhythmWerk()->truss());
}

TEST(XVFullPerf, ErrorsAndMissingParts) {
  const auto message = [](const auto& call) -> std::string {
    // Catches just this error type; another exception would leave the helper and fail the test.
    try {
      call();
    } catch (const SysexTrussError& e) {
      return e.what();
    }
    return "no error";
  };
  // An empty body and one with all parts but no head give the same message, since parts cannot be
  // placed without the performance.
  EXPECT_EQ(message([] { xvFullPerfSysexData({}, nullptr, werks5080()); }), "Missing head data in XV Full Perf");
  const MultiSysex full = fullBody(seededPerf(13, &allVoices));
  MultiSysex headless = full;
  headless.erase({sp::perf});
  EXPECT_EQ(message([&] { xvFullPerfSysexData(headless, nullptr, werks5080()); }), "Missing head data in XV Full Perf");

  const MidiMessages messages = xvFullPerfSysexData(full, nullptr, werks5080());
  // Cuts off the 52 messages of the performance.
  const MidiMessages partsOnly(messages.begin() + 52, messages.end());
  EXPECT_EQ(message([&] { xvFullPerfParseBodyData(partsOnly, werks5080()); }), "Unable to parse headData: XV Full Perf");

  // A part body of the wrong kind fails the whole write.
  MultiSysex wrong = full;
  wrong[{sp::part, sp::i(7)}] = SysexBodyData::single({1, 2, 3});
  // Differs from a head of the wrong kind, tested at the end, which gives an empty result and no
  // exception.
  EXPECT_THROW(xvFullPerfSysexData(wrong, nullptr, werks5080()), SysexTrussError);

  // Without part 5's messages there is no body at part/5; without its body nothing is written.
  MidiMessages withoutFive;
  for (const auto& m : messages) {
    const auto a = deviceAddress(m);
    // Keeps what lies outside part 5's space, which starts at 0x12200000 and ends before part 6 at
    // 0x12400000.
    if (a < VelkorAddress(0x12200000) || !(a < VelkorAddress(0x12400000))) withoutFive.push_back(m);
  }
  // One voice is nine messages; any other difference would mean that a neighbour was cut as well.
  ASSERT_EQ(withoutFive.size(), messages.size() - 9);
  const MultiSysex parsed = xvFullPerfParseBodyData(withoutFive, werks5080());
  EXPECT_FALSE(parsed.contains({sp::part, sp::i(5)}));
  EXPECT_EQ(parsed.size(), 32u);
  MultiSysex noFive = full;
  noFive.erase({sp::part, sp::i(5)});
  // Leaving out one part changes neither the bytes nor the order of the others.
  EXPECT_EQ(xvFullPerfSysexData(noFive, nullptr, werks5080()), withoutFive);

  // A head that is not a multi body writes nothing.
  MultiSysex oddHead = full;
  oddHead[{sp::perf}] = SysexBodyData::single({0x00});
  EXPECT_TRUE(xvFullPerfSysexData(oddHead, nullptr, werks5080()).empty());
}

TEST(XVFullPerf, APartWithoutKindKeepsTheOthersInPlace) {
  MultiBody perf = seededPerf(17, &allVoices);
  // Removes part 2's block from the performance, so its kind is unknown and the map leaves it out.
  perf.erase({sp::part, sp::i(2)});
  ASSERT_EQ(xvPartKind(2, perf, *xv5080PerfWerk()), std::nullopt);
  const MultiSysex body = fullBody(perf);
  EXPECT_FALSE(body.contains({sp::part, sp::i(2)}));
  const MidiMessages messages = xvFullPerfSysexData(body, nullptr, werks5080());
  // The performance is one message shorter, 51 instead of 52, and 31 voices follow.
  ASSERT_EQ(messages.size(), 51u + 31 * 9);
  // Part 3's voice goes to part 3's temporary voice, not part 2's.
  EXPECT_EQ(deviceAddress(messages[51 + 2 * 9]), VelkorAddress(0x11600000));
  const MultiSysex parsed = xvFullPerfParseBodyData(messages, werks5080());
  EXPECT_EQ(parsed.at({sp::part, sp::i(3)}), body.at({sp::part, sp::i(3)}));
  EXPECT_FALSE(parsed.contains({sp::part, sp::i(2)}));
}

TEST(XVFullPerf, DeviceIdComesFromTheEditor) {
  const MultiSysex body = fullBody(seededPerf(19, &mixed));
  const MidiMessages plain = xvFullPerfSysexData(body, nullptr, werks5080());
  FakeEditor editor;
  // The stored 17 is sent as 0x11. With no editor the ID byte is 0x10.
  editor.setPatch({sp::deviceId}, SynthPathInts{{{sp::deviceId}, 17}});
  const MidiMessages forDevice = fullPerf().toMidiFn.call(body, &editor);
  // Equal counts are needed before both lists are read by the same index.
  ASSERT_EQ(forDevice.size(), plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    Bytes a = plain[k].bytes();
    const Bytes b = forDevice[k].bytes();
    ASSERT_EQ(a[2], 0x10) << k;
    ASSERT_EQ(b[2], 0x11) << k;
    // Only the ID byte differs; the checksum covers address and data alone.
    a[2] = 0x11;
    ASSERT_EQ(a, b) << k;
  }
}

TEST(XVFullPerf, PartSlots) {
  EXPECT_EQ(xvPartSlotValues({{sp::bank, sp::patch, sp::i(0)}, 5}), (SynthPathInts{{{sp::bank, sp::hi}, 87}, {{sp::bank, sp::lo}, 0}, {{sp::pgm, sp::number}, 5}}));
  EXPECT_EQ(xvPartSlotValues({{sp::bank, sp::rhythm, sp::i(0)}, 5}), (SynthPathInts{{{sp::bank, sp::hi}, 86}, {{sp::bank, sp::lo}, 0}, {{sp::pgm, sp::number}, 5}}));
  // A preset bank without an index names no bank that can be selected, so there are no values to
  // set.
  EXPECT_EQ(xvPartSlotValues({{sp::preset, sp::patch}, 5}), SynthPathInts{});
  EXPECT_EQ(xvPartSlot(SynthPathInts{{{sp::bank, sp::hi}, 87}, {{sp::bank, sp::lo}, 64}, {{sp::pgm, sp::number}, 12}}),
            (MemSlot{{sp::int_, sp::preset, sp::i(0)}, 12}));
  // Without a program number the slot is unknown, not slot 0.
  EXPECT_EQ(xvPartSlot(SynthPathInts{{{sp::bank, sp::hi}, 87}, {{sp::bank, sp::lo}, 64}}), std::nullopt);

  // A part's values are its own in the performance; its user patches and rhythm sets are the
  // module's user banks, where a save writes the part and from where the performance reads it.
  const auto [path, iso] = xvFullPerfPartIso(4);
  EXPECT_EQ(path, (SynthPath{sp::part, sp::i(4)}));
  const SynthPath hi{sp::part, sp::i(4), sp::bank, sp::hi}, lo{sp::part, sp::i(4), sp::bank, sp::lo},
      program{sp::part, sp::i(4), sp::pgm, sp::number};
  // Full paths of part 4 in the order MSB, LSB, program, so one part's iso does not touch
  // another's values.
  EXPECT_EQ(iso.paramPaths, (std::vector<SynthPath>{hi, lo, program}));
  const MemSlot userRhythm{{sp::bank, sp::rhythm, sp::i(0)}, 2};
  EXPECT_EQ(iso.values(userRhythm), (SynthPathInts{{hi, 86}, {lo, 0}, {program, 2}}));
  // Goes from slot to values and back without loss. LSB 0 gives the user bank, LSB 64 below the
  // first preset bank.
  EXPECT_EQ(iso.memSlot(iso.values(userRhythm), MemSlot::off()), userRhythm);
  EXPECT_EQ(iso.memSlot(SynthPathInts{{hi, 87}, {lo, 0}, {program, 12}}, MemSlot::off()), (MemSlot{{sp::bank, sp::patch, sp::i(0)}, 12}));
  EXPECT_EQ(iso.memSlot(SynthPathInts{{hi, 87}, {lo, 64}, {program, 12}}, MemSlot::off()), (MemSlot{{sp::int_, sp::preset, sp::i(0)}, 12}));
  // The same numbers under paths that lack the part prefix are not taken for part 4's.
  EXPECT_EQ(iso.memSlot(SynthPathInts{{{sp::bank, sp::hi}, 87}, {{sp::bank, sp::lo}, 0}, {{sp::pgm, sp::number}, 12}}, MemSlot::off()),
            std::nullopt)
      << "another part's values";
  // One iso for each part, two sections with the 32 parts in the second, and 33 paths as the
  // performance is added.
  EXPECT_EQ(fullPerf().isos.size(), 32u);
  EXPECT_EQ(fullPerf().sections.size(), 2u);
  EXPECT_EQ(fullPerf().sections[1].second.size(), 32u);
  EXPECT_EQ(fullPerf().trussPaths().size(), 33u);
}

}  // namespace XVFullPerfTests
