#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/LA/LA.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace D110PatchTests {

using namespace zv;
using namespace Velkor::LA;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;

namespace {

const MultiPatchTruss& patchTruss() { return *d110PatchWerk().truss(); }
const SinglePatchTruss& memTruss() { return *d110MemPatchWerk().truss(); }

const std::vector<SynthPath>& partPaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (int n = 0; n < 8; ++n) out.push_back({sp::part, sp::i(n)});
    out.push_back({sp::part, sp::rhythm});
    return out;
  }();
  return paths;
}

/// A temporary patch with every byte of every part seeded (the free bytes too) and a name.
MultiBody seededPatch(std::uint32_t seed, const std::string& name = "Str Pad 1") {
  MultiBody body;
  std::uint32_t k = 0;
  for (const auto& path : partPaths()) body[path] = zv::testing::velkorSeededBytes(16, seed * 31 + k++);
  body[{sp::common}] = zv::testing::velkorSeededBytes(32, seed * 31 + k);
  patchTruss().setName(body, name);
  return body;
}

/// A memory patch with every byte seeded and a readable name.
Bytes seededMemPatch(std::uint32_t seed) {
  Bytes body = zv::testing::velkorSeededBytes(128, seed);
  memTruss().setName(body, "Mem " + std::to_string(seed));
  return body;
}

SynthPath common(const SynthPath& p) { return SynthPath{sp::common} + p; }

}  // namespace

TEST(D110PatchCommon, TableAndName) {
  const auto& parms = d110PatchCommonParms();
  ASSERT_EQ(parms.size(), 21u);
  std::vector<int> used(32, 0);
  for (const auto& p : parms) ++used[static_cast<std::size_t>(VelkorAddress(*p.b).intValue())];
  for (int b = 0; b < 32; ++b) EXPECT_EQ(used[static_cast<std::size_t>(b)], b <= 20 ? 1 : 0) << "byte " << b;
  const std::pair<const char*, int> places[] = {
      {"reverb/type", 0}, {"part/0/reserve", 3}, {"part/rhythm/reserve", 11}, {"part/0/channel", 12}, {"part/rhythm/channel", 20}};
  for (const auto& [path, b] : places) EXPECT_EQ(VelkorAddress(*parmIn(parms, path).b).intValue(), b) << path;
  EXPECT_EQ(shown(parmIn(parms, "part/5/channel").span, 16), "Off");

  const auto& truss = *d110PatchCommonWerk().truss();
  Bytes body(32, 0x7F);
  truss.setName(body, "Brass Sect");
  EXPECT_EQ(std::string(body.begin() + 22, body.end()), "Brass Sect");
  EXPECT_EQ(body[21], 0x7F);
  const Bytes file = truss.fileData(body);
  ASSERT_EQ(file.size(), 42u);
  EXPECT_EQ(laSysexWerk().address(file), VelkorAddress(0x100001));
}

TEST(D110Patch, FileIsTenDataSetsInMapOrderAndRoundTrips) {
  const MultiBody patch = seededPatch(3);
  const Bytes file = patchTruss().fileData(patch);
  ASSERT_EQ(file.size(), 276u);
  EXPECT_TRUE(patchTruss().isValidSize(276));
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 10u);
  const std::int64_t addresses[] = {0x030000, 0x030010, 0x030020, 0x030030, 0x030040, 0x030050, 0x030060, 0x030070, 0x030100, 0x100001};
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(laSysexWerk().address(messages[k].bytes()), VelkorAddress(addresses[k])) << k;
    EXPECT_EQ(messages[k].bytes().size(), k < 9 ? 26u : 42u) << k;
  }
  EXPECT_EQ(patchTruss().bodyData(file), patch);
  EXPECT_EQ(patchTruss().getName(patch), "Str Pad 1");
  EXPECT_EQ(patchTruss().getValue(patch, {sp::part, sp::i(2), sp::tone, sp::number}), patch.at({sp::part, sp::i(2)})[1]);
  EXPECT_EQ(patchTruss().getValue(patch, {sp::common, sp::reverb, sp::type}), patch.at({sp::common})[0]);
}

TEST(D110Patch, EachDataSetIsReadAtItsOwnAddress) {
  const MultiBody patch = seededPatch(4);
  auto messages = SysexParser::midiMessages(patchTruss().fileData(patch));
  const struct {
    std::size_t dropped;
    SynthPath part;
  } cases[] = {{0, {sp::part, sp::i(0)}}, {8, {sp::part, sp::rhythm}}, {9, {sp::common}}};
  for (const auto& c : cases) {
    MidiMessages without = messages;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(c.dropped));
    const MultiBody read = patchTruss().fromMidiFn.call(without);
    for (const auto& [path, bytes] : patch) {
      if (path == c.part) {
        EXPECT_EQ(read.at(path), patchTruss().trussDict.at(path)->core.initBodyData) << path.stringPath();
      } else {
        EXPECT_EQ(read.at(path), bytes) << "dropped " << c.dropped << ", part " << path.stringPath();
      }
    }
  }
  // Data sets in any order read the same.
  std::reverse(messages.begin(), messages.end());
  EXPECT_EQ(patchTruss().fromMidiFn.call(messages), patch);
}

TEST(D110MemPatch, LayoutOfTheMemory) {
  const auto& parms = d110MemPatchParms();
  ASSERT_EQ(parms.size(), 118u);
  std::vector<int> used(128, 0);
  for (const auto& p : parms) ++used[static_cast<std::size_t>(VelkorAddress(*p.b).intValue())];
  for (int b = 0; b < 128; ++b) EXPECT_EQ(used[static_cast<std::size_t>(b)], b < 10 ? 0 : 1) << "byte " << b;
  const std::pair<const char*, int> places[] = {{"reverb/type", 10},    {"part/7/reserve", 20},      {"part/rhythm/reserve", 21},
                                                {"part/0/channel", 22}, {"part/rhythm/channel", 30}, {"part/0/tone/group", 31},
                                                {"part/3/key/hi", 78},  {"part/7/key/hi", 126},      {"part/rhythm/out/level", 127},
                                                {"part/1/balance", 50}};
  for (const auto& [path, b] : places) EXPECT_EQ(VelkorAddress(*parmIn(parms, path).b).intValue(), b) << path;
  // The list's order: settings first, then the part blocks, the rhythm level last.
  EXPECT_EQ(pathText(parms[20]), "part/rhythm/channel");
  EXPECT_EQ(pathText(parms[21]), "part/0/tone/group");
  EXPECT_EQ(pathText(parms.back()), "part/rhythm/out/level");
  EXPECT_EQ(parmIn(parms, "part/0/channel").span.range(), (IntRange{0, 16}));
  EXPECT_FALSE(parmIn(parms, "part/0/channel").span.isOptions());

  const auto& truss = memTruss();
  Bytes body(128, 0);
  truss.setName(body, "Piano 1");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 10), "Piano 1   ");
  const Bytes file = truss.fileData(body);
  ASSERT_EQ(file.size(), 138u);
  EXPECT_EQ(truss.bodyData(file), body);
}

TEST(D110MemPatch, ConversionsKeepWhatBothLayoutsHold) {
  const MultiBody patch = seededPatch(5);
  const Bytes mem = patchToMemPatch(patch);
  ASSERT_EQ(mem.size(), 128u);
  EXPECT_EQ(memTruss().getName(mem), "Str Pad 1");
  for (const auto& p : d110PatchSettingsPaths()) {
    EXPECT_EQ(memTruss().getValue(mem, p), patchTruss().getValue(patch, common(p))) << p.stringPath();
  }
  for (int n = 0; n < 8; ++n) {
    // The temporary timbre has no balance: the memory keeps its initial one.
    EXPECT_EQ(memTruss().getValue(mem, {sp::part, sp::i(n), sp::balance}),
              memTruss().getValue(memTruss().core.initBodyData, {sp::part, sp::i(n), sp::balance}));
  }

  const MultiBody back = memPatchToPatch(mem);
  EXPECT_EQ(patchTruss().getName(back), "Str Pad 1");
  for (const auto& p : d110PatchSettingsPaths()) {
    EXPECT_EQ(patchTruss().getValue(back, common(p)), patchTruss().getValue(patch, common(p))) << p.stringPath();
  }
  for (int n = 0; n < 8; ++n) {
    for (const auto& q : d110PatchTimbrePaths()) {
      const SynthPath path = SynthPath{sp::part, sp::i(n)} + q;
      if (q == SynthPath{sp::balance}) continue;
      ASSERT_TRUE(patchTruss().getValue(patch, path).has_value()) << path.stringPath();
      EXPECT_EQ(patchTruss().getValue(back, path), patchTruss().getValue(patch, path)) << path.stringPath();
    }
  }
  const SynthPath rhythmLevel{sp::part, sp::rhythm, sp::out, sp::level};
  EXPECT_EQ(patchTruss().getValue(back, rhythmLevel), patchTruss().getValue(patch, rhythmLevel));
  EXPECT_EQ(memTruss().getValue(mem, rhythmLevel), patchTruss().getValue(patch, rhythmLevel));
  // The memory holds nothing else of the rhythm part: the rest comes from the initial body.
  const auto& initRhythm = patchTruss().core.initBodyData.at({sp::part, sp::rhythm});
  for (const SynthPath& q : {SynthPath{sp::tone, sp::group}, SynthPath{sp::tune}, SynthPath{sp::pan}, SynthPath{sp::key, sp::hi}}) {
    const SynthPath path = SynthPath{sp::part, sp::rhythm} + q;
    EXPECT_EQ(patchTruss().getValue(back, path), d110TimbreWerk().truss()->getValue(initRhythm, q)) << path.stringPath();
  }
}

// A blank name stays blank both ways, ten spaces in the memory; only a patch that holds no name
// at all (no common block) becomes a memory patch named "?".
TEST(D110MemPatch, ABlankNameStaysBlankAndNoNameBecomesQuestionMark) {
  MultiBody blank = seededPatch(6, "");
  const Bytes blankMem = patchToMemPatch(blank);
  EXPECT_EQ(memTruss().getName(blankMem), "");
  EXPECT_EQ(Bytes(blankMem.begin(), blankMem.begin() + 10), Bytes(10, 0x20));
  MultiBody noCommon = seededPatch(6);
  noCommon.erase({sp::common});
  EXPECT_EQ(memTruss().getName(patchToMemPatch(noCommon)), "?");
  Bytes mem = seededMemPatch(6);
  memTruss().setName(mem, "");
  EXPECT_EQ(patchTruss().getName(memPatchToPatch(mem)), "");
  const Bytes again = patchToMemPatch(memPatchToPatch(mem));
  EXPECT_EQ(Bytes(again.begin(), again.begin() + 10), Bytes(10, 0x20));
}

TEST(D110PatchBank, WritesTheMemoryLayoutSlotBySlot) {
  const auto& truss = *d110PatchBankWerk().truss();
  std::vector<MultiBody> patches;
  for (std::uint32_t n = 0; n < 64; ++n) patches.push_back(seededPatch(100 + n, "Patch " + std::to_string(n)));
  const Bytes file = truss.fileData(patches);
  ASSERT_EQ(file.size(), 8832u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 64u);
  for (std::size_t n = 0; n < 64; ++n) {
    const Bytes m = messages[n].bytes();
    ASSERT_EQ(m.size(), 138u);
    EXPECT_EQ(m[2], 0x10);
    EXPECT_EQ(laSysexWerk().address(m), VelkorAddress(0x060000) + VelkorAddress(0x0100) * static_cast<std::int64_t>(n)) << n;
    EXPECT_EQ(Bytes(m.begin() + 8, m.end() - 2), patchToMemPatch(patches[n])) << n;
  }
  // Read back, each slot is its patch as the memory keeps it.
  const auto read = truss.bodyData(file);
  ASSERT_EQ(read.size(), 64u);
  for (std::size_t n = 0; n < 64; ++n) EXPECT_EQ(read[n], memPatchToPatch(patchToMemPatch(patches[n]))) << n;

  for (int n : {17664, 8512, 8832}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  for (int n : {8833, 8831, 8511, 17663, 276}) EXPECT_FALSE(truss.isValidSize(n)) << n;
}

TEST(D110PatchBank, ReadsTheMemoryInEitherDataSetSize) {
  const auto& truss = *d110PatchBankWerk().truss();
  Bytes image;
  std::vector<MultiBody> expected;
  for (std::uint32_t n = 0; n < 64; ++n) {
    const Bytes mem = seededMemPatch(300 + n);
    image.insert(image.end(), mem.begin(), mem.end());
    expected.push_back(memPatchToPatch(mem));
  }
  const auto dump = [&](int dataSetSize) {
    MidiMessages messages;
    for (std::size_t at = 0; at < image.size(); at += static_cast<std::size_t>(dataSetSize)) {
      messages.push_back(laSysexWerk().sysexMsg(
          16, d110PatchMemoryStart + VelkorAddress::fromInt(static_cast<std::int64_t>(at)),
          Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at) + dataSetSize)));
    }
    return concat(messages);
  };
  const Bytes in32 = dump(256);
  const Bytes in64 = dump(128);
  ASSERT_EQ(in32.size(), 8512u);
  ASSERT_EQ(in64.size(), 8832u);
  EXPECT_EQ(truss.bodyData(in32), expected);
  EXPECT_EQ(truss.bodyData(in64), expected);
  EXPECT_EQ(patchTruss().getName(expected[7]), "Mem 307");
}

TEST(D110PatchBank, ReadsSixtyFourTemporaryPatchFiles) {
  const auto& truss = *d110PatchBankWerk().truss();
  std::vector<MultiBody> patches;
  Bytes file;
  for (std::uint32_t n = 0; n < 64; ++n) {
    patches.push_back(seededPatch(700 + n, "Temp " + std::to_string(n)));
    const Bytes one = patchTruss().fileData(patches.back());
    file.insert(file.end(), one.begin(), one.end());
  }
  ASSERT_EQ(file.size(), 17664u);
  ASSERT_TRUE(truss.isValidSize(17664));
  // Laid out by address these 640 data sets would all land on the one temporary patch.
  EXPECT_EQ(truss.bodyData(file), patches);
}

// A new patch plays: each part on its own channel and on a tone of its own, in tune, at an
// audible level over the whole keyboard; a new bank holds it in every slot.
TEST(D110Patch, ANewPatchPlaysEveryPartInTuneOnItsOwnChannel) {
  const MultiBody& init = patchTruss().core.initBodyData;
  const auto& timbreParms = d110TimbreParms();
  const auto value = [&](const SynthPath& path) { return patchTruss().getValue(init, path).value_or(-1); };
  for (int n = 0; n < 9; ++n) {
    const SynthPath part = n < 8 ? SynthPath{sp::part, sp::i(n)} : SynthPath{sp::part, sp::rhythm};
    for (const char* centred : {"tune", "fine", "pan"}) {
      EXPECT_EQ(shown(parmIn(timbreParms, centred).span, value(part + parmIn(timbreParms, centred).path)), "0") << n << " " << centred;
    }
    EXPECT_GT(value(part + SynthPath{sp::out, sp::level}), 0) << n;
    EXPECT_EQ(value(part + SynthPath{sp::key, sp::lo}), 0) << n;
    EXPECT_EQ(value(part + SynthPath{sp::key, sp::hi}), 127) << n;
    EXPECT_EQ(value(SynthPath{sp::common} + part + SynthPath{sp::channel}), n < 8 ? n : 9) << n;
  }
  EXPECT_EQ(value({sp::part, sp::rhythm, sp::tone, sp::group}), 3);
  int reserved = 0;
  for (int n = 0; n < 8; ++n) reserved += value({sp::common, sp::part, sp::i(n), sp::reserve});
  EXPECT_EQ(reserved + value({sp::common, sp::part, sp::rhythm, sp::reserve}), 32);
  for (const auto& slot : d110PatchBankWerk().truss()->core.initBodyData) EXPECT_EQ(slot, init);
}

}  // namespace D110PatchTests
