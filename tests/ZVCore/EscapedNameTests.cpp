#include <gtest/gtest.h>

#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace EscapedNameTests {

using namespace zv;

TEST(EscapedName, EveryUnsafeCharacterBecomesOneDash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Brass: Soft", "Brass- Soft"},
      {"A//B", "A--B"},
      {"Lead\n", "Lead-"},
      {"E.Piano 1", "E.Piano 1"},
      {"  spaced  ", "  spaced  "},
      {"tab\there\rcr", "tab-here-cr"},
      {"vt\vff\f", "vt-ff-"},
      {std::string("nul\0x", 5), "nul-x"},
      {"del\x7f", "del-"},
      {"next\xC2\x85line", "next-line"},       // U+0085
      {"c1\xC2\x9F", "c1-"},                   // U+009F
      {"nbsp\xC2\xA0ok", "nbsp\xC2\xA0ok"},    // U+00A0 stays
      {"ls\xE2\x80\xA8ps\xE2\x80\xA9", "ls-ps-"},
      {"bad\xFF\xFE", "bad--"},               // bytes that are no UTF-8
      {"cut\xE2\x80", "cut--"},               // a sequence cut short
      {"sur\xED\xA0\x80", "sur---"},          // an encoded surrogate
      {"Flöte ♯ 🎹", "Flöte ♯ 🎹"},
      {"", "Untitled"},
      {".", "-"},
      {"..", "--"},
      {"...", "..."},
      {":", "-"},
      {"/", "-"},
  };
  for (const auto& [name, escaped] : cases) EXPECT_EQ(escapedName(name), escaped) << debugQuoted(name);
}

TEST(EscapedName, CutTo255BytesOnACharacterBoundary) {
  EXPECT_EQ(escapedName(std::string(255, 'a')), std::string(255, 'a'));
  EXPECT_EQ(escapedName(std::string(300, 'a')), std::string(255, 'a'));
  // 254 bytes and a two-byte character: the character does not fit and goes whole.
  EXPECT_EQ(escapedName(std::string(254, 'a') + "é"), std::string(254, 'a'));
  // 252 bytes and a four-byte character, then more.
  EXPECT_EQ(escapedName(std::string(252, 'a') + "🎹" + "zz"), std::string(252, 'a'));
  EXPECT_EQ(escapedName(std::string(251, 'a') + "🎹" + "zz"), std::string(251, 'a') + "🎹");
  // Escaping comes first: three-byte separators shrink to one byte each.
  std::string separators;
  for (int k = 0; k < 100; ++k) separators += "\xE2\x80\xA8";
  EXPECT_EQ(escapedName(separators), std::string(100, '-'));
}

TEST(EscapedName, OfStoredObjects) {
  const auto patch = createPatch(zv::testing::smallTruss("nameless", false), std::nullopt, "Pad/Soft: 2");
  EXPECT_EQ(escapedName(*patch), "Pad-Soft- 2");
  const auto bank = createBank(zv::testing::perMessageBank(zv::testing::smallTruss("small", true), 4));
  EXPECT_EQ(escapedName(*bank), "Untitled");
  bank->setName("..");
  EXPECT_EQ(escapedName(*bank), "--");
}

}  // namespace EscapedNameTests
