#include <gtest/gtest.h>

#include "ZVAPI/VelkorAddress.h"

// Names of this file stay its own where test files are compiled together.
namespace VelkorAddressTests {

using namespace zv;

TEST(VelkorAddress, FlatNumbersAndAddition) {
  EXPECT_EQ(VelkorAddress(0x7F).intValue(), 127);
  EXPECT_EQ(VelkorAddress(0x0100).intValue(), 128);
  EXPECT_EQ(VelkorAddress(0x01020304).intValue(), 4 + 3 * 128 + 2 * 16384 + 1 * 2097152);
  // Digits carry at 7 bits.
  EXPECT_EQ(VelkorAddress(0x7F) + VelkorAddress(0x01), VelkorAddress(0x0100));
  EXPECT_EQ(VelkorAddress(0x007F7F) + VelkorAddress(0x01), VelkorAddress(0x010000));
  // Beyond the fourth digit the carry is lost.
  EXPECT_EQ(VelkorAddress(0x7F7F7F7F) + VelkorAddress(0x01), VelkorAddress(0));
}

TEST(VelkorAddress, Bytes7bit) {
  EXPECT_EQ(bytes7bit(300, 2), (Bytes{0x02, 0x2C}));
  EXPECT_EQ(bytes7bit(0x3FFF + 1, 2), (Bytes{0x00, 0x00}));
  EXPECT_EQ(bytes7bit(-1, 2), (Bytes{0x7F, 0x7F}));
  EXPECT_EQ(bytes7bit(5, 1), (Bytes{0x05}));
  EXPECT_TRUE(bytes7bit(5, 0).empty());
}

}  // namespace VelkorAddressTests
