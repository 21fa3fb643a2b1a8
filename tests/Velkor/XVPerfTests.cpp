/*
 * Checks the performance and performance-bank layouts: which blocks sit at which address, how a
 * body becomes sysex bytes and back, and how stored parameter values are shown. The layout tests
 * walk the werk's map, the round-trip tests push bodies through fileData and bodyData, and the
 * display tests look up single parameters through block and blockParm. Bodies come from resource
 * files, from the truss's initial data or from seededPerf, which fills each block from a different
 * seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/Rsrc.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace XVPerfTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

std::string shown(const Parm& p, int v) {
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&p.span.kind)) return s->iso.forward(static_cast<float>(v));
  if (std::holds_alternative<ParmSpan::Rng>(p.span.kind)) return std::to_string(v + p.span.dispOff());
  const auto options = p.span.options();
  const auto it = options.find(v);
  return it == options.end() ? "<none>" : it->second;
}

// The reference points into the werk behind xv5080PerfWerk(), so callers depend on that werk
// outliving this call.
const SinglePatchTruss& block(const char* path) { return *xv5080PerfWerk()->dict().at(at(path)).werk.truss(); }

const Parm& blockParm(const char* blockPath, const char* path) {
  const Parm* p = block(blockPath).parm(at(path));
  if (!p) throw std::runtime_error(std::string("no parameter ") + path);
  return *p;
}

// The seed counts up once per block, so one performance uses 52 consecutive seeds. The name is
// written last because the fill covers the whole common block and would overwrite an earlier name.
MultiBody seededPerf(std::uint32_t seed, const std::string& name) {
  const auto& werk = *xv5080PerfWerk();
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

}  // namespace

// The map splits into index ranges 0-3 (single blocks), 4-19 (midi) and 20-51 (part), and 4 + 16 +
// 32 gives the 52. The later loops rely on these offsets.
TEST(XVPerf, FiftyTwoBlocksInMapOrder) {
  const auto& werk = *xv5080PerfWerk();
  const auto& map = werk.map();
  ASSERT_EQ(map.size(), 52u);
  EXPECT_EQ(werk.start(), VelkorAddress(0x10000000));
  const SynthPath heads[] = {{sp::common}, {sp::fx, sp::i(0)}, {sp::chorus}, {sp::reverb}};
  const int sizes[] = {53, 145, 52, 83};
  // Map addresses are relative to start(), so the four blocks are expected at 0x000, 0x200, 0x400
  // and 0x600.
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(map[k].path, heads[k]);
    EXPECT_EQ(map[k].address, VelkorAddress(0x200 * static_cast<int>(k)));
    EXPECT_EQ(map[k].werk.size().intValue(), sizes[k]);
  }
  for (int n = 0; n < 16; ++n) {
    const auto& entry = map[4 + static_cast<std::size_t>(n)];
    EXPECT_EQ(entry.path, (SynthPath{sp::midi, sp::i(n)}));
    EXPECT_EQ(entry.werk.size().intValue(), 12);
  }
  for (int n = 0; n < 32; ++n) {
    const auto& entry = map[20 + static_cast<std::size_t>(n)];
    EXPECT_EQ(entry.path, (SynthPath{sp::part, sp::i(n)}));
    EXPECT_EQ(entry.werk.size().intValue(), 33);
  }
  // Index 19 is midi 15 and index 51 is part 31, so these two pin the far end of each run. The
  // second equals 0x2000 + 31 * 0x100.
  EXPECT_EQ(map[19].address, VelkorAddress(0x1F00));
  EXPECT_EQ(map[51].address, VelkorAddress(0x3F00));
}

TEST(XVPerf, WritesFiftyTwoMessagesAndParsesBack) {
  const auto& truss = *xv5080PerfWerk()->truss();
  for (const MultiBody& body : {truss.core.initBodyData, seededPerf(40, "Round Trip")}) {
    const Bytes file = truss.fileData(body);
    // The block sizes add up to 333 + 16 * 12 + 32 * 33 = 1581 bytes. The other 624 are 12 bytes
    // of framing for each of the 52 messages.
    ASSERT_EQ(file.size(), 2205u);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 52u);
    // Messages carry absolute addresses: the start 0x10000000 plus the map address 0x1F00 of block
    // 19.
    EXPECT_EQ(sysexWerk().address(messages[19].bytes()), VelkorAddress(0x10001F00));
    EXPECT_EQ(sysexWerk().address(messages[51].bytes()), VelkorAddress(0x10003F00));
    EXPECT_EQ(truss.bodyData(file), body);
  }
}

TEST(XVPerf, InitialFilesParseAndWriteBackTheSame) {
  const auto& truss = *xv5080PerfWerk()->truss();
  const Bytes perfData = resource("xv5050-perf");
  ASSERT_EQ(perfData.size(), 2205u);
  const MultiBody perf = truss.bodyData(perfData);
  EXPECT_EQ(truss.fileData(perf), perfData);
  EXPECT_EQ(truss.core.initBodyData, perf);
  // Every value inside its span.
  for (const auto& [path, entry] : xv5080PerfWerk()->dict()) {
    const auto& sub = *entry.werk.truss();
    for (const auto& [parmPath, parm] : sub.parms) {
      // A parameter that yields no value becomes -1, which fails the check below for a range
      // starting at 0 or higher.
      const int v = sub.getValue(perf.at(path), parmPath).value_or(-1);
      const IntRange range = parm.span.range();
      EXPECT_TRUE(v >= range.lo && v <= range.hi) << (path + parmPath).stringPath() << " = " << v;
      // Option keys may have gaps, so a value can lie inside the range and still name no option.
      if (parm.span.isOptions()) {
        EXPECT_TRUE(parm.span.options().contains(v)) << (path + parmPath).stringPath();
      }
    }
  }

  const auto& bankTruss = *xv5080PerfBankWerk()->truss();
  const Bytes bankData = resource("xv3080-perf-bank");
  ASSERT_EQ(bankData.size(), 141120u);
  const MultiBankBody bank = bankTruss.bodyData(bankData);
  ASSERT_EQ(bank.size(), 64u);
  // The last performance of the bank file must equal the single performance file, which ties the
  // two resources together.
  EXPECT_EQ(bank.back(), perf);
  EXPECT_EQ(bankTruss.fileData(bank), bankData);
  EXPECT_EQ(bankTruss.core.initBodyData, bank);
}

TEST(XVPerfBank, SixtyFourPerformances) {
  const auto& truss = *xv5080PerfBankWerk()->truss();
  EXPECT_EQ(xv5080PerfBankWerk()->start(), VelkorAddress(0x20000000));
  MultiBankBody perfs;
  // Each performance uses 52 seeds, so a step of 53 keeps the runs apart: performance 0 takes 900
  // to 951 and performance 1 starts at 953.
  for (std::uint32_t n = 0; n < 64; ++n) perfs.push_back(seededPerf(900 + 53 * n, "Perf " + std::to_string(n)));
  const Bytes file = truss.fileData(perfs);
  ASSERT_EQ(file.size(), 141120u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 64u * 52);
  EXPECT_EQ(sysexWerk().address(messages[0].bytes()), VelkorAddress(0x20000000));
  // Performances lie 0x10000 apart, so number 63 (0x3F) starts at 0x20000000 + 0x3F0000. Its first
  // message follows 63 * 52 = 3276 others.
  EXPECT_EQ(sysexWerk().address(messages[63 * 52].bytes()), VelkorAddress(0x203F0000));
  EXPECT_EQ(sysexWerk().address(messages[63 * 52 + 51].bytes()), VelkorAddress(0x203F3F00));
  EXPECT_EQ(truss.bodyData(file), perfs);
}

TEST(XVPerf, WithoutItsInitialFileStartsFromNoMessages) {
  const auto unnamed = xvPerfWerk(*xv5080PerfCommonWerk(), *xv5080FXWerk(), *xv5080ChorusWerk(), *xv5080ReverbWerk(),
                                  *xv5080PerfPartWerk(), 32, "no-such-perf", {});
  ASSERT_TRUE(unnamed);
  const auto& truss = *unnamed->truss();
  EXPECT_EQ(truss.core.initBodyData, truss.bodyData(Bytes{}));
  // Proves that the regular werk takes its initial body from its file; without this difference the
  // check above would show little.
  EXPECT_NE(truss.core.initBodyData, xv5080PerfWerk()->truss()->core.initBodyData);
}

TEST(XVPerfCommon, SoloSourcesAndPlaces) {
  const auto& common = block("common");
  EXPECT_EQ(common.parms.size(), 41u);
  const Parm& soloParm = blockParm("common", "solo");
  const Parm& source = blockParm("common", "fx/0/src");
  EXPECT_EQ(shown(soloParm, 0), "Off");
  EXPECT_EQ(shown(soloParm, 32), "32");
  EXPECT_EQ(shown(source, 0), "Perform");
  EXPECT_EQ(shown(blockParm("common", "reverb/src"), 17), "17");
  EXPECT_EQ(soloParm.span.options().size(), 33u);
  EXPECT_EQ(source.span.options().size(), 33u);
  // The off entry comes after the sixteen channels here, at 16, while in the solo list it comes
  // first, at 0.
  EXPECT_EQ(shown(blockParm("common", "fx/ctrl/channel"), 16), "Off");
  EXPECT_EQ(shown(blockParm("common", "voice/reserve/5"), 64), "Full");
  EXPECT_EQ(blockParm("common", "voice/reserve/31").b, 47);
  EXPECT_EQ(source.b, 48);
  EXPECT_EQ(blockParm("common", "reverb/src").b, 52);
  // The 16-part models' own list stops at 16.
  EXPECT_EQ(xvPerfCommonParms().size(), 41u);
  // One "Off" entry plus 16 parts makes 17, against 33 in the 32-part list above.
  EXPECT_EQ(xvSoloPartOptions().size(), 17u);
  EXPECT_EQ(xvSoloPartOptions().at(0), "Off");
  EXPECT_EQ(xvFXCtrlChannelOptions().at(0), "1");
}

TEST(XVPerfPart, ShowsAndPacks) {
  const Parm& assign = blockParm("part/0", "out/assign");
  EXPECT_EQ(assign.span.options().size(), 14u);
  struct Case {
    const char* path;
    int stored;
    const char* shows;
  };
  // "Patch" sits one past the last number for porta/time (128 after 127) and for bend (25 after
  // 24), so both sides of that edge are listed.
  const Case cases[] = {
      {"out/assign", 0, "MFX"}, {"out/assign", 4, "D"},  {"out/assign", 13, "Patch"}, {"out/fx", 0, "A"},
      {"out/fx", 2, "C"},       {"porta/time", 128, "Patch"}, {"porta/time", 127, "127"}, {"bend", 25, "Patch"},
      {"bend", 24, "24"},       {"key/lo", 0, "C-1"},  {"coarse", 16, "-48"},       {"channel", 0, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(blockParm("part/31", c.path), c.stored), c.shows) << c.path << " " << c.stored;

  const auto& part = block("part/0");
  EXPECT_EQ(part.parms.size(), 32u);
  // The value is split into two nibbles, high one first: 128 is 0x80 and gives 08 00, while 127 is
  // 0x7F and gives 07 0F. Bytes 14 and 17 must stay zero, which shows that the write does not
  // spill over.
  for (const auto& [value, bytes] : std::vector<std::pair<int, Bytes>>{{128, {0x08, 0x00}}, {127, {0x07, 0x0F}}}) {
    Bytes body(33, 0);
    part.setValue(body, at("porta/time"), value);
    EXPECT_EQ(Bytes(body.begin() + 15, body.begin() + 17), bytes) << value;
    EXPECT_EQ(body[14], 0);
    EXPECT_EQ(body[17], 0);
    EXPECT_EQ(part.getValue(body, at("porta/time")), value);
  }
  // The 16-part models' list has no "D" and no 7 or 8.
  EXPECT_FALSE(Velkor::XV3080::perfPartOutAssignOptions().contains(4));
  EXPECT_EQ(Velkor::XV3080::perfPartOutAssignOptions().size(), 11u);
}

TEST(XVCtrlConfig, TheXV5080) {
  const CtrlConfig& config = xv5080CtrlConfig();
  EXPECT_EQ(config.partCount, 32);
  EXPECT_TRUE(config.hasPartOutAssign());
  EXPECT_FALSE(config.hasPartScaleTune());
  ASSERT_TRUE(config.perfTruss);
  // The map has a single effect block, fx/0, so a path under fx/2 must find nothing.
  EXPECT_FALSE(config.perfTruss->parm(at("fx/2/type")));
  EXPECT_TRUE(config.perfTruss->parm(at("fx/0/type")));
  EXPECT_EQ(config.waveGroupOptions.size(), 36u);
  EXPECT_EQ(config.voiceTruss, xv5080VoiceWerk()->truss());
  EXPECT_EQ(config.fxTruss, xv5080FXWerk()->truss());
  EXPECT_EQ(config.partConfig.voicePartGroups, xv5080PartConfig().voicePartGroups);
}

}  // namespace XVPerfTests
