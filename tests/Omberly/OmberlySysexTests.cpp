#include <gtest/gtest.h>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SysexTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace OmberlySysexTests {

using namespace zv;

TEST(OmberlySysex, Checksum) {
  Bytes thousand(155, 6);  // 155 × 6 = 930, and 70 more in the first byte
  thousand[0] = 76;
  struct Case {
    const char* what;
    Bytes data;
    std::uint8_t sum;
  };
  const Case cases[] = {
      {"empty", {}, 0x00}, {"one", {0x01}, 0x7F}, {"a multiple of 128", {0x7F, 0x01}, 0x00}, {"155 bytes adding up to 1000", thousand, 0x18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Omberly::checksum(c.data), c.sum);
  }
}

TEST(OmberlySysex, MessageShapes) {
  EXPECT_EQ(Omberly::sysex({}), (Bytes{0xF0, 0x43, 0xF7}));
  EXPECT_EQ(Omberly::fetchRequestBytes(0, {0x09}), (Bytes{0xF0, 0x43, 0x20, 0x09, 0xF7}));

  Bytes body(155, 0);
  body[3] = 0x05;
  body[154] = 0x01;
  const Bytes voice = Omberly::sysexData(2, {0x00, 0x01, 0x1B}, body);
  ASSERT_EQ(voice.size(), 163u);
  EXPECT_EQ((Bytes(voice.begin(), voice.begin() + 6)), (Bytes{0xF0, 0x43, 0x02, 0x00, 0x01, 0x1B}));
  EXPECT_EQ((Bytes(voice.begin() + 6, voice.begin() + 161)), body);
  EXPECT_EQ(voice[161], 0x7A);  // over the body alone: −6 AND 0x7F
  EXPECT_EQ(voice[162], 0xF7);
  EXPECT_EQ(Omberly::sysexData({0x02, 0x00, 0x01, 0x1B}, body), voice);
}

// A channel past 15 must not turn one kind of message into another: 0x20 + 0xF0 would be a
// parameter change, 0x10 + 0x10 a request.
TEST(OmberlySysex, ChannelsStayInTheirNibble) {
  EXPECT_EQ(Omberly::fetchRequestBytes(0xF0, {0x09})[2], 0x20);
  EXPECT_EQ(Omberly::sysexData(0x13, {0x09}, {})[2], 0x03);
  EXPECT_EQ(Omberly::sysexData({0x25, 0x09}, {})[2], 0x05);
  // Nothing between F0 and F7 has its top bit set.
  const Bytes m = Omberly::sysexData(1, {0x89}, {0x90, 0x10});
  for (std::size_t k = 1; k + 1 < m.size(); ++k) EXPECT_LT(m[k], 0x80) << k;
  EXPECT_EQ(m[m.size() - 2], Omberly::checksum({0x90, 0x10}));
}

TEST(OmberlySysex, BulkDumpValidity) {
  Bytes voice = Omberly::sysexData(3, {0x00, 0x01, 0x1B}, Bytes(155, 0));
  const auto valid = Omberly::bulkDumpValidity(0x00, 163);
  EXPECT_TRUE(valid.completeFetch.check(voice));
  EXPECT_TRUE(valid.validData.check(voice));
  // The same length from another kind of dump, another maker, a request or another count:
  // neither a file nor a fetch of this kind.
  for (auto [k, b] : {std::pair{3, 0x09}, std::pair{1, 0x41}, std::pair{2, 0x23}, std::pair{4, 0x20}, std::pair{5, 0x00}}) {
    Bytes other = voice;
    other[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(b);
    EXPECT_FALSE(valid.completeFetch.check(other)) << k;
    EXPECT_FALSE(valid.validData.check(other)) << k;
  }
  EXPECT_FALSE(valid.validData.check(Bytes(163, 0x00)));
  EXPECT_TRUE(valid.validSize.check(163));
  voice.pop_back();
  EXPECT_FALSE(valid.completeFetch.check(voice));
  EXPECT_FALSE(valid.validSize.check(162));
}

TEST(OmberlyRsrc, FindsOnlyItsOwnFiles) {
  EXPECT_FALSE(Omberly::Rsrc::syx(""));
  EXPECT_FALSE(Omberly::Rsrc::syx("no-such-voice"));
  EXPECT_FALSE(Omberly::Rsrc::find("dx7-voice", "plist"));
  const auto voice = Omberly::Rsrc::syx("dx7-voice");
  ASSERT_TRUE(voice);
  const auto bytes = voice->read();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 163u);
  EXPECT_EQ(Omberly::Rsrc::find("dx7-voice-bank", "syx")->size(), 4104u);
  EXPECT_TRUE(Omberly::Rsrc::find("dx7-algorithms", "plist"));
}

}  // namespace OmberlySysexTests
