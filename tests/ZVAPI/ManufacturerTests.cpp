/*
 * Pins the texts by which manufacturers are known: the raw value, the short id, and the product
 * ids built on the short id. One table drives the first test, and its rows stand in the order of
 * allCases, since both are walked with the same index.
 */
#include <gtest/gtest.h>

#include <set>

#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace ManufacturerTests {

using namespace zv;
using M = Manufacturer::Case;

TEST(Manufacturer, NamesAndIdentifiers) {
  struct Case {
    Manufacturer::Case c;
    const char* raw;
    const char* shortId;
  };
  const Case table[] = {{M::access, "Access", "access"},       {M::akai, "Akai", "akai"},       {M::arturia, "Arturia", "arturia"},
                        {M::brundel, "Brundel", "brundel"},    {M::corvale, "Corvale", "corvale"}, {M::drell, "Drell", "drell"},
                        {M::fennix, "Fennix", "fennix"},       {M::gorran, "Gorran", "gorran"}, {M::mistrel, "Mistrel", "mistrel"},
                        {M::omberly, "Omberly", "omberly"},    {M::orvix, "Orvix Instruments", "orvix"},
                        {M::pellan, "Pellan", "pellan"},       {M::quarrow, "Quarrow", "quarrow"}, {M::sablo, "Sablo", "sablo"},
                        {M::talmund, "Talmund", "talmund"},    {M::tessard, "Tessard", "tessard"},
                        {M::velkor, "Velkor", "velkor"},       {M::yelmo, "Yelmo Sound Machines", "yelmo"},
                        {M::zephrin, "Zephrin", "zephrin"}};
  // The loop indexes allCases with the table's positions, so a difference in length must end the
  // test here. A new case needs a row at the same position.
  ASSERT_EQ(Manufacturer::allCases().size(), std::size(table));
  for (std::size_t k = 0; k < std::size(table); ++k) {
    const Manufacturer m(table[k].c);
    EXPECT_EQ(m.rawValue(), table[k].raw);
    EXPECT_EQ(m.shortId(), table[k].shortId);
    EXPECT_EQ(Manufacturer::fromRawValue(table[k].raw), m);
    EXPECT_EQ(Manufacturer::allCases()[k], m);
  }
  // The lookup is exact: orvix is a short id and not a raw value, and case and a trailing space
  // both count.
  for (const char* none : {"orvix", "", "velkor", "Velkor "}) EXPECT_FALSE(Manufacturer::fromRawValue(none)) << none;
}

TEST(Manufacturer, ProductIds) {
  EXPECT_EQ(Manufacturer(M::omberly).productId("dx7"), "omberly.dx7");
  EXPECT_EQ(Manufacturer(M::velkor).productId("jd800"), "velkor.jd800");
  EXPECT_EQ(Manufacturer(M::access).productId("virusb"), "access.virusb");
  // The product part is appended unchanged, even with a dot inside or when empty.
  EXPECT_EQ(Manufacturer(M::access).productId("a.b"), "access.a.b");
  EXPECT_EQ(Manufacturer(M::access).productId(""), "access.");
}

}  // namespace ManufacturerTests
