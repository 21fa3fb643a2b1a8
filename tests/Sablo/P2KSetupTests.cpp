// The Proteus 2000 family's setup: where each parameter lies, the dump written and read by its
// own group counts (parts and tail bytes kept as received), and the messages an edit sends.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KSetupTests {

using namespace zv;
using namespace zv::sp;
namespace P2K = Sablo::P2K;
namespace Setup = Sablo::P2K::Setup;
using zv::testing::FakeEditor;
using zv::testing::sentMessages;

namespace {

const SynthPathMap<Parm>& setupParms() {
  static const SynthPathMap<Parm> map = Setup::parms().parms();
  return map;
}

/// A setup dump as an instrument sends it: the counts, then the groups of a seeded body.
Bytes dumpOf(int parts, int tail, std::uint8_t fill) {
  // The layout is the command byte 0x1C, the group counts, 180 bytes of common data, 18 bytes per
  // part and the tail. The mask keeps each byte below 0x80, as MIDI requires inside a SysEx
  // message.
  Bytes data{0x1C};
  const Bytes counts = Setup::groupCounts(parts);
  data.insert(data.end(), counts.begin(), counts.end());
  for (int k = 0; k < 180 + 18 * parts + tail; ++k) data.push_back(static_cast<std::uint8_t>((k * 7 + fill) & 0x7F));
  return P2K::sysex(data, 0).bytes();
}

// Joins the messages of one change as hex with " | " between them, so an extra message shows up in
// the comparison. The pauses are dropped.
std::string sentText(const PatchChange& change, const Bytes& body) {
  std::string out;
  for (const auto& [bytes, pause] : sentMessages(Setup::patchTransform(), change, body, *Setup::patchTruss(), FakeEditor{})) {
    out += (out.empty() ? "" : " | ") + hexString(bytes);
  }
  return out;
}

}  // namespace

TEST(P2KSetup, Layout) {
  struct Case {
    int p;
    std::optional<int> byte;
  };
  // After 16 name bytes, groups of 20, 22, 16, 21 and 3 two-byte values start at bytes 16, 56,
  // 100, 132 and 174 and end at 180. Parameter numbers skip within a group, so a byte cannot be
  // computed from the number alone. 130 is a part's preset, which lies once in each part and so
  // has no single byte.
  const Case cases[] = {{257, 16}, {264, 24}, {269, 34},  {385, 56},  {388, 60},  {398, 76},  {399, 78},  {402, 84},  {405, 90},
                        {406, 92}, {409, 98}, {513, 100}, {520, 114}, {527, 128}, {528, 130}, {139, 174}, {141, 178}, {130, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(Setup::byteOf(c.p), c.byte);
  }
  EXPECT_EQ(Setup::parms().size(), 339u);
  // The map is as large as the list it is built from, so no two parameters share a path.
  EXPECT_EQ(setupParms().size(), 339u);
  // Parts start at 180 and take 18 bytes each: part 31 starts at 180 + 31 * 18 = 738, and its
  // volume is the second value.
  EXPECT_EQ(setupParms().at({part, i(31), volume}).b, 740);
  EXPECT_EQ(setupParms().at({part, i(0), preset, bank}).b, 196);
  EXPECT_EQ(setupParms().at({ctrl, i(8)}).p, 406);
  EXPECT_EQ(setupParms().at({ctrl, i(8)}).b, 92);
  EXPECT_EQ(setupParms().at({fx, i(0), type}).span.options().count(0), 0u);
  EXPECT_EQ(setupParms().at({fx, i(1), type}).span.options().at(1), "Chorus 1");
  EXPECT_EQ(setupParms().at({out, form}).span.options(), (OptionMap{{1, "S/PDIF"}, {2, "AES Pro"}}));
  EXPECT_EQ(setupParms().at({tempo, up}).span.options().size(), 35u);
  EXPECT_EQ(setupParms().at({fx, channel}).span.options().at(-1), "Master FX");
  EXPECT_EQ(setupParms().at({channel}).span.options().at(16), "1B");

  const auto& truss = *Setup::patchTruss();
  Bytes body(960, 0);
  truss.setValue(body, {transpose}, -12);
  // Values are 14-bit two's complement, low seven bits first: -12 is 16372, or 127 * 128 + 116,
  // hence 74 7F.
  EXPECT_EQ(hexString(Bytes(body.begin() + 20, body.begin() + 22)), "74 7F");
  EXPECT_EQ(P2K::channelOptions(Sablo::B3::model()).at(15), "16");
  EXPECT_EQ(P2K::channelOptions(Sablo::B3Turbo::model()).at(31), "16B");
  EXPECT_EQ(P2K::channelOptions(Sablo::B3Turbo::model()).size(), 32u);
}

TEST(P2KSetup, DumpWrittenByItsCounts) {
  const auto& truss = *Setup::patchTruss();
  Bytes sixteen(960, 0);
  P2K::setValue14(sixteen, Setup::partCountIndex, 16);
  const Bytes written = truss.fileData(sixteen);
  // 20 bytes of header and counts, 180 common, 16 * 18 = 288 for the parts, 200 tail and the
  // closing F7. The stored tail count is 0 here, and that writes the full 200 bytes.
  ASSERT_EQ(written.size(), 689u);
  EXPECT_EQ(hexString(Bytes(written.begin() + 6, written.begin() + 20)), "14 00 16 00 10 00 15 00 03 00 10 00 09 00");
  // A part count of 0 likewise stands for all 32 parts: 21 + 180 + 576 + 200.
  EXPECT_EQ(truss.fileData(Bytes(960, 0)).size(), 977u);
  // A body shorter than the groups (never this truss's own) goes out with zeros in their place.
  const Bytes fromShort = truss.fileData(Bytes(100, 5));
  ASSERT_EQ(fromShort.size(), 977u);
  EXPECT_EQ(fromShort[20 + 99], 5);
  EXPECT_EQ(fromShort[20 + 100], 0);

  struct Case {
    const char* what;
    int parts, tail;
    int storedParts, storedTail;
    bool writesBackSame;
  };
  // The body has a fixed size: 32 parts end at 756, the tail takes up to 200 bytes, and the last
  // two values, at 956 and 958, keep the received counts. These counts let a shorter dump be
  // written back byte for byte; whatever exceeds the limits is cut, so those dumps cannot come
  // back the same.
  const Case cases[] = {
      {"16 parts, 40 tail bytes", 16, 40, 16, 40, true},
      {"32 parts, 200 tail bytes", 32, 200, 32, 200, true},
      {"33 parts", 33, 0, 32, 0, false},
      {"more than 200 tail bytes", 32, 230, 32, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes dump = dumpOf(c.parts, c.tail, 3);
    const Bytes body = truss.bodyData(dump);
    EXPECT_EQ(P2K::signedValue14(body, 956), c.storedParts);
    EXPECT_EQ(P2K::signedValue14(body, 958), c.storedTail);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 16), Bytes(dump.begin() + 20, dump.begin() + 36));
    if (c.parts < 32) {
      // The places of parts the dump lacks are zero.
      EXPECT_EQ(Bytes(body.begin() + 180 + 18 * c.parts, body.begin() + 756), Bytes(756 - 180 - 18 * c.parts, 0));
    }
    if (c.writesBackSame) {
      EXPECT_EQ(truss.fileData(body), dump);
    }
  }
  // The 33rd part is skipped, not taken for the tail.
  const Bytes thirtyThree = truss.bodyData(dumpOf(33, 0, 3));
  EXPECT_EQ(Bytes(thirtyThree.begin() + 756, thirtyThree.end() - 4), Bytes(200, 0));

  // 21 bytes is the frame alone: 20 of header and counts, and F7.
  EXPECT_FALSE(truss.isValidSize(20));
  EXPECT_TRUE(truss.isValidSize(21));
  EXPECT_TRUE(truss.isValidFileData(dumpOf(16, 40, 1)));
  EXPECT_FALSE(truss.isValidFileData(Bytes{0xF0, 0x18, 0x0F, 0, 0x55, 0x16, 0xF7}));

  // Our initial setup.
  const Bytes init = truss.core.initBodyData;
  EXPECT_EQ(truss.getName(init), "Init Setup");
  EXPECT_EQ(P2K::signedValue14(init, 956), 32);
  // Parameters whose list starts at 1, such as the effect types, would be out of range with a
  // plain zero body.
  for (const auto& [path, parm] : truss.parms) {
    const auto value = truss.getValue(init, path);
    ASSERT_TRUE(value);
    EXPECT_GE(*value, parm.span.range().lo) << path.stringPath();
    EXPECT_LE(*value, parm.span.range().hi) << path.stringPath();
  }
  EXPECT_EQ(truss.getValue(init, {fx, i(0), type}), 1);
  EXPECT_EQ(truss.getValue(init, {out, form}), 1);
}

TEST(P2KSetup, EditsSent) {
  Bytes body(960, 0);
  const auto& truss = *Setup::patchTruss();
  truss.setValue(body, {part, i(3), preset, bank}, 2);
  struct Case {
    const char* what;
    SynthPath path;
    int value;
    const char* sent;
  };
  // A preset number means nothing without its ROM, so both go in one message: part 3, then ROM 2
  // read from the body, then preset 5 from the change. Numbers and values are sent low seven bits
  // first, so 01 01 is parameter 129, and -3 goes out as 7D 7F.
  const Case cases[] = {
      {"a part's preset with its ROM", {part, i(3), preset}, 5, "F0 18 0F 00 55 01 06 01 01 03 00 0A 01 02 00 02 01 05 00 F7"},
      {"a part's pan", {part, i(5), pan}, 70, "F0 18 0F 00 55 01 04 01 01 05 00 04 01 46 00 F7"},
      {"a part's ROM alone", {part, i(3), preset, bank}, 4, "F0 18 0F 00 55 01 04 01 01 03 00 0A 01 04 00 F7"},
      {"master tune", {tune}, -3, "F0 18 0F 00 55 01 02 04 02 7D 7F F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sentText(PatchChange::paramsChange(SynthPathInts{{c.path, c.value}}), body), c.sent);
  }

  Bytes named = body;
  truss.setName(named, "Live");
  const auto rename = sentMessages(Setup::patchTransform(), PatchChange::nameChange({}, "Live"), named, truss, FakeEditor{});
  ASSERT_EQ(rename.size(), 1u);
  const Bytes& m = rename[0].first;
  // The whole name travels in one message: 16 characters, each with a two-byte number and a
  // two-byte value, plus 8 bytes of frame. "Live" is padded with spaces, 20 00.
  ASSERT_EQ(m.size(), 72u);
  EXPECT_EQ(hexString(Bytes(m.begin(), m.begin() + 11)), "F0 18 0F 00 55 01 20 0E 01 4C 00");
  EXPECT_EQ(hexString(Bytes(m.end() - 5, m.end())), "1D 01 20 00 F7");
}

// Random keeps to the channels the model has (its page names no others) and gives each part a
// preset its ROM has, as the part's menu lists them.
TEST(P2KSetup, RandomKeepsToTheModelsChannelsAndThePartsROMs) {
  for (const int channels : {16, 32}) {
    SCOPED_TRACE(channels);
    const P2K::Model model{.name = "Test", .subid = "test", .stockRomId = 4, .channelCount = channels, .digitalOut = false};
    const auto truss = Setup::patchTruss(model);
    // A fixed seed makes each run draw the same values, so the check below that every channel
    // turns up cannot fail by chance.
    ScopedRandomSource source(zv::testing::seeded(static_cast<std::uint32_t>(channels)));
    std::set<int> shown;
    std::map<int, ParmSpan> spans;
    for (int round = 0; round < 200; ++round) {
      const SynthPathInts values = truss->randomize();
      // The instrument keeps answering the program: its device ID stays.
      ASSERT_FALSE(values[{deviceId}].has_value());
      for (const SynthPath& path : {SynthPath{channel}, SynthPath{tempo, channel}, SynthPath{fx, channel}}) {
        // A missing value becomes -99 and fails the lower limit.
        const int v = values[path].value_or(-99);
        // The effects channel alone may be -1, "Master FX".
        EXPECT_GE(v, path.front() == fx ? -1 : 0) << path.stringPath();
        EXPECT_LT(v, channels) << path.stringPath();
        if (path.front() == channel) shown.insert(v);
      }
      for (int n = 0; n < Setup::maxPartCount; ++n) {
        const int rom = values[{part, i(n), preset, bank}].value_or(-99);
        const int number = values[{part, i(n), preset}].value_or(-99);
        // One span per ROM is kept, as building up to 1024 options anew for each part and round
        // would be slow.
        const auto& span = spans.count(rom) ? spans.at(rom) : spans.emplace(rom, P2K::Names::presetSpan(rom, {}, false)).first->second;
        const auto* names = std::get_if<ParmSpan::Options>(&span.kind);
        const bool listed = names ? names->map->count(number) > 0 : number >= span.range().lo && number <= span.range().hi;
        ASSERT_TRUE(listed) << "part " << n << " ROM " << rom << " preset " << number;
      }
    }
    // Staying below the limit is not enough: each of the model's channels has to be drawn at least
    // once.
    EXPECT_EQ(static_cast<int>(shown.size()), channels);
  }
}

}  // namespace P2KSetupTests
