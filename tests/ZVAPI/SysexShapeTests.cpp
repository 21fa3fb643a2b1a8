#include <gtest/gtest.h>

#include <string>

#include "ZVAPI/Trusses/SysexShape.h"

// Names of this file stay its own where test files are compiled together.
namespace SysexShapeTests {

using namespace zv;

namespace {

// A dump of this maker's: F0 43 0n <format> <two count bytes> <data> <checksum> F7.
Bytes dump(std::uint8_t channel, std::uint8_t format, std::size_t dataCount) {
  Bytes out{0xF0, 0x43, channel, format, 0x00, 0x00};
  out.insert(out.end(), dataCount, 0x11);
  out.push_back(0x00);
  out.push_back(0xF7);
  return out;
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(SysexShape, HeaderBytesAndTheirWildcards) {
  EXPECT_TRUE(SysexByte(0x43).matches(0x43));
  EXPECT_FALSE(SysexByte(0x43).matches(0x42));
  EXPECT_TRUE(SysexByte::highNibble(0x10).matches(0x1F));
  EXPECT_FALSE(SysexByte::highNibble(0x10).matches(0x2F));
  EXPECT_TRUE(SysexByte::anyData().matches(0x7F));
  EXPECT_FALSE(SysexByte::anyData().matches(0xF7));
  EXPECT_TRUE(SysexByte::masked(0x20, 0x70).matches(0xA5));
}

TEST(SysexShape, FilesOfOneInstrumentsMessages) {
  // A 32-voice bank: one message, device byte 0n, format 09; and the same maker's other bank of
  // the same length with format 04, which must not pass for it.
  const auto bank = sysexFileShape({0xF0, 0x43, SysexByte::highNibble(0x00), 0x09}, {1}, {4104});
  // Patches sent one after the other, each followed by a program change.
  auto patches = sysexFileShape({0xF0, 0x43, SysexByte::highNibble(0x00), 0x03}, {2, 3});
  patches.channelMessagesBetween = true;

  struct Case {
    std::string what;
    const SysexFileShape* shape;
    Bytes file;
    bool taken;
  };
  const Case cases[] = {
      {"its own bank", &bank, dump(0x00, 0x09, 4096), true},
      {"its own bank from another device number", &bank, dump(0x05, 0x09, 4096), true},
      {"a bank of the other format", &bank, dump(0x00, 0x04, 4096), false},
      {"another maker's message", &bank,
       [] {
         auto d = dump(0x00, 0x09, 4096);
         d[1] = 0x41;
         return d;
       }(),
       false},
      {"a request, not a dump (high nibble 2)", &bank, dump(0x20, 0x09, 4096), false},
      {"a bank one byte short", &bank, dump(0x00, 0x09, 4095), false},
      {"the bank twice", &bank, joined({dump(0x00, 0x09, 4096), dump(0x00, 0x09, 4096)}), false},
      {"no sysex at all", &bank, Bytes(4104, 0x00), false},
      {"nothing", &bank, Bytes{}, false},
      {"a message left open", &bank,
       [] {
         auto d = dump(0x00, 0x09, 4096);
         d.pop_back();
         return d;
       }(),
       false},
      {"a status byte inside the message", &bank,
       [] {
         auto d = dump(0x00, 0x09, 4096);
         d[100] = 0x90;
         return d;
       }(),
       false},
      {"stray bytes after the message", &bank, joined({dump(0x00, 0x09, 4096), Bytes{0x00}}), false},
      {"two patches", &patches, joined({dump(0x00, 0x03, 155), dump(0x00, 0x03, 155)}), true},
      {"three patches with a program change after each", &patches,
       joined(
           {dump(0x00, 0x03, 155), Bytes{0xC0, 0x00}, dump(0x00, 0x03, 155), Bytes{0xC0, 0x01}, dump(0x00, 0x03, 155), Bytes{0xC0, 0x02}}),
       true},
      {"a note-on between them", &patches, joined({dump(0x00, 0x03, 155), Bytes{0x90, 0x40, 0x7F}, dump(0x00, 0x03, 155)}), true},
      {"a program change cut short", &patches, joined({dump(0x00, 0x03, 155), Bytes{0xC0}}), false},
      {"a real-time byte between them", &patches, joined({dump(0x00, 0x03, 155), Bytes{0xF8}, dump(0x00, 0x03, 155)}), false},
      {"one patch: not a count it comes in", &patches, dump(0x00, 0x03, 155), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shape->matches(c.file), c.taken) << c.what;
}

TEST(SysexShape, MessagesOfSeveralKinds) {
  // A header message, then the data messages: either kind may stand anywhere, each at its size.
  const SysexFileShape shape{
      .kinds = {{.header = {0xF0, 0x43, SysexByte::anyData(), 0x0C}, .sizes = {9}}, {.header = {0xF0, 0x43, 0x75}, .sizes = {10}}},
      .messageCounts = {2}};
  const Bytes head{0xF0, 0x43, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0xF7};
  const Bytes data{0xF0, 0x43, 0x75, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
  EXPECT_TRUE(shape.matches(joined({head, data})));
  EXPECT_TRUE(shape.matches(joined({data, head})));
  EXPECT_FALSE(shape.matches(joined({head, head, data})));
  EXPECT_FALSE(shape.matches(joined({head, Bytes{0xF0, 0x43, 0x75, 0x00, 0xF7}})));
}

TEST(SysexShape, BundlesKeepTheirSizesAndAddTheShape) {
  const auto bundle = validBundleWithShape(ValidBundle::sizes({4104, 4096}),
                                           sysexFileShape({0xF0, 0x43, SysexByte::highNibble(0x00), 0x09}, {1}));
  // The size check alone still only counts: files are sorted by size before they are read.
  EXPECT_TRUE(bundle.validSize.check(4104));
  EXPECT_TRUE(bundle.validSize.check(4096));
  EXPECT_FALSE(bundle.validSize.check(4100));
  EXPECT_TRUE(bundle.validData.check(dump(0x00, 0x09, 4096)));
  EXPECT_TRUE(bundle.completeFetch.check(dump(0x00, 0x09, 4096)));
  EXPECT_FALSE(bundle.validData.check(Bytes(4104, 0x00)));
  EXPECT_FALSE(bundle.completeFetch.check(dump(0x00, 0x04, 4096)));
  // A message of the right kind at a size the bundle does not take.
  EXPECT_FALSE(bundle.validData.check(dump(0x00, 0x09, 4000)));
}

TEST(SysexShape, OtherSizesAreTakenByTheirBytesAlone) {
  // The sizes the bundle took stay taken as they were; a new size must also be of the shape.
  const auto bundle = validBundleOrShape(ValidBundle::size(4104), {4102},
                                         sysexFileShape({0xF0, 0x43, SysexByte::highNibble(0x00), 0x0C}, {1}));
  for (int n : {4104, 4102}) EXPECT_TRUE(bundle.validSize.check(n)) << n;
  for (int n : {4103, 4100, 0, -4102}) EXPECT_FALSE(bundle.validSize.check(n)) << n;
  EXPECT_TRUE(bundle.validData.check(Bytes(4104, 0x00)));
  EXPECT_TRUE(bundle.completeFetch.check(Bytes(4104, 0x00)));
  const Bytes other = dump(0x02, 0x0C, 4094);
  ASSERT_EQ(other.size(), 4102u);
  EXPECT_TRUE(bundle.validData.check(other));
  EXPECT_TRUE(bundle.completeFetch.check(other));
  EXPECT_FALSE(bundle.validData.check(Bytes(4102, 0x00)));
  EXPECT_FALSE(bundle.validData.check(dump(0x02, 0x09, 4094)));
  EXPECT_FALSE(bundle.completeFetch.check(dump(0x12, 0x0C, 4094)));
  // The shape at a size neither takes.
  EXPECT_FALSE(bundle.validData.check(dump(0x02, 0x0C, 4000)));
}

}  // namespace SysexShapeTests
