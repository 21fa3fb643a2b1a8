// The Prophecy's message frame, its parameter changes and the packed sizes of its data blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecySysexTests {

using namespace zv;
using namespace Drell;
using zv::testing::FakeEditor;

TEST(ProphecySysex, FrameAndParameterChanges) {
  FakeEditor channel15;
  channel15.channel = 15;
  struct Case {
    const char* name;
    ToMidiFn<Bytes> message;
    const AnySynthEditor* editor;
    Bytes expected;
  };
  const std::vector<Case> cases{
      {"no editor", Prophecy::sysex(), nullptr, {0xF0, 0x42, 0x30, 0x41, 0xF7}},
      {"channel 16", Prophecy::sysex(), &channel15, {0xF0, 0x42, 0x3F, 0x41, 0xF7}},
      {"voice 300 = 200",
       Prophecy::paramChange(Prophecy::ParamTable::voice, 300, 200),
       nullptr,
       {0xF0, 0x42, 0x30, 0x41, 0x41, 0x01, 0x2C, 0x02, 0x48, 0x01, 0xF7}},
      {"voice 154 = 11",
       Prophecy::paramChange(Prophecy::ParamTable::voice, 154, 11),
       nullptr,
       {0xF0, 0x42, 0x30, 0x41, 0x41, 0x01, 0x1A, 0x01, 0x0B, 0x00, 0xF7}},
      {"global 3 = -1",
       Prophecy::paramChange(Prophecy::ParamTable::global, 3, -1),
       &channel15,
       {0xF0, 0x42, 0x3F, 0x41, 0x41, 0x00, 0x03, 0x00, 0x7F, 0x7F, 0xF7}},
      {"arp 0 = -99",
       Prophecy::paramChange(Prophecy::ParamTable::arp, 0, -99),
       nullptr,
       {0xF0, 0x42, 0x30, 0x41, 0x41, 0x02, 0x00, 0x00, 0x1D, 0x7F, 0xF7}},
  };
  for (const auto& c : cases) EXPECT_EQ(joinedBytes(c.message.call({}, c.editor)), c.expected) << c.name;
}

TEST(ProphecySysex, DataBlocksPackSevenBytesToEight) {
  std::mt19937 gen(11);
  // Global settings, a voice, a bank of 64 voices, an arpeggiator pattern and the ten patterns.
  for (const auto& [plain, packed] :
       std::vector<std::pair<std::size_t, std::size_t>>{{574, 656}, {535, 612}, {34240, 39132}, {128, 147}, {1280, 1463}}) {
    Bytes body(plain);
    for (auto& b : body) b = static_cast<std::uint8_t>(gen());
    const Bytes out = ByteTransform::pack78().call(body, nullptr);
    EXPECT_EQ(out.size(), packed) << plain;
    EXPECT_EQ(ByteTransform::unpack87().call(out, nullptr), body) << plain;
  }
}

}  // namespace ProphecySysexTests
