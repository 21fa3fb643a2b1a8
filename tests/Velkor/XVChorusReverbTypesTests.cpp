/*
 * Checks the parameter tables for the chorus and reverb types: how many types there are, which
 * slots a type uses, and which text a stored value turns into. Lookups go through the table
 * functions, which give either the whole table or the map for one type number. The display test
 * takes single slots out of those maps and feeds stored values to their spans. In the ranges
 * tested here the stored values start at 32768, so a plain number is shown after an offset is
 * added.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <variant>

#include "Velkor/XV/XV.h"
#include "Velkor/XV/XVFX.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Iso.h"

// Names of this file stay its own where test files are compiled together.
namespace XVChorusReverbTypesTests {

using namespace zv;
using namespace Velkor::XV;

namespace {

/// What a control shows for a stored value.
std::string shown(const ParmSpan& span, int v) {
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&span.kind)) return s->iso.forward(static_cast<float>(v));
  if (std::holds_alternative<ParmSpan::Rng>(span.kind)) return std::to_string(v + span.dispOff());
  return "<other>";
}

// Uses at(), so a slot the type does not have throws instead of giving an empty parameter.
const FXParam& slot(const FXParams& map, int k) { return map.at(k); }

}  // namespace

TEST(XVChorusReverbTypes, TablesAndLookups) {
  ASSERT_EQ(xvChorusTypeParams().size(), 4u);
  ASSERT_EQ(xvReverbTypeParams().size(), 6u);
  EXPECT_TRUE(xvChorusTypeParams()[0].empty());
  EXPECT_TRUE(xvReverbTypeParams()[0].empty());
  // Values from files or devices may name no type: they find nothing rather than a stray map.
  for (const int t : {-1, 4, 5, 127}) EXPECT_TRUE(xvChorusTypeParams(t).empty()) << t;
  // 4 is tried for the chorus but not here: the reverb table has six types, 0 to 5, so 6 is the
  // first number past its end.
  for (const int t : {-1, 6, 127}) EXPECT_TRUE(xvReverbTypeParams(t).empty()) << t;
  EXPECT_EQ(xvChorusTypeParams(2).size(), 8u);
  EXPECT_EQ(xvReverbTypeParams(5).size(), 5u);

  for (const int t : {2, 3, 4}) {
    const auto& map = xvReverbTypeParams(t);
    ASSERT_EQ(map.size(), 10u) << t;
    for (const auto& [k, p] : map) {
      EXPECT_EQ(p.label, slot(xvReverbTypeParams(2), k).label);
      EXPECT_EQ(p.span.range(), slot(xvReverbTypeParams(2), k).span.range());
    }
  }
  // Slots run from 0 without gaps.
  for (const auto* table : {&xvChorusTypeParams(), &xvReverbTypeParams()}) {
    for (const auto& map : *table) {
      int expected = 0;
      // The comparison relies on the map yielding its keys in ascending order: keys 0, 1, 3 would
      // fail at 3, where 2 is expected.
      for (const auto& [k, p] : map) EXPECT_EQ(k, expected++);
    }
  }
}

TEST(XVChorusReverbTypes, Displays) {
  const auto& delayL = slot(xvChorusTypeParams(2), 0);
  EXPECT_EQ(delayL.label, "Delay L");
  EXPECT_EQ(delayL.span.range(), (IntRange{32768, 33790}));
  EXPECT_EQ(&FX::delay1000Span(), &FX::delay1000Span());
  struct Case {
    int stored;
    const char* text;
  };
  // The values cover both sides of a seam: 33768 still shows as a number, 33768 − 32768 = 1000,
  // while 33769, one higher, already shows a note length.
  for (const auto& c : {Case{32768, "0"}, Case{33768, "1000"}, Case{33769, "64th trp"}, Case{33790, "Double"}}) {
    EXPECT_EQ(shown(delayL.span, c.stored), c.text) << c.stored;
  }

  const auto& srv = xvReverbTypeParams(3);
  EXPECT_EQ(slot(srv, 2).label, "Size");
  EXPECT_EQ(shown(slot(srv, 2).span, 32768), "1");
  EXPECT_EQ(shown(slot(srv, 2).span, 32775), "8");
  EXPECT_EQ(slot(srv, 2).span.range(), (IntRange{32768, 32775}));
  for (const int k : {7, 9}) {
    EXPECT_EQ(shown(slot(srv, k).span, 32768), "-36") << k;
    // 32804 − 32768 = 36, so the zero point lies 36 steps above the lowest value.
    EXPECT_EQ(shown(slot(srv, k).span, 32804), "0") << k;
  }
  struct Menu {
    int slot;
    const char* label;
    std::size_t count;
  };
  for (const auto& m : {Menu{3, "High Cut", 21}, Menu{6, "LF Damp", 21}, Menu{8, "HF Damp", 7}}) {
    const auto& p = slot(srv, m.slot);
    EXPECT_EQ(p.label, m.label);
    const auto options = p.span.options();
    ASSERT_EQ(options.size(), m.count) << m.label;
    EXPECT_EQ(options.rbegin()->second, "Bypass");
    // One stored value for each option: 21 options give a range that ends at 32768 + 20 = 32788.
    EXPECT_EQ(p.span.range(), (IntRange{32768, 32768 + static_cast<int>(m.count) - 1}));
  }
  EXPECT_EQ(shown(slot(srv, 3).span, 32768), "160");

  const auto& gm2Reverb = xvReverbTypeParams(5);
  for (const int k : {1, 2}) {
    EXPECT_EQ(shown(slot(gm2Reverb, k).span, 32768), "0");
    EXPECT_EQ(shown(slot(gm2Reverb, k).span, 32775), "7");
  }

  const auto& gm2Chorus = xvChorusTypeParams(3);
  ASSERT_EQ(gm2Chorus.size(), 7u);
  EXPECT_EQ(gm2Chorus.rbegin()->second.label, "Reverb Send");
  for (const auto& [k, p] : gm2Chorus) {
    EXPECT_EQ(p.span.range(), (IntRange{32768, 32895})) << k;
    EXPECT_EQ(shown(p.span, 32895), "127") << k;
  }
  EXPECT_EQ(shown(slot(xvReverbTypeParams(1), 0).span, 32775), "Pan-Delay");
}

}  // namespace XVChorusReverbTypesTests
