// The rules the Virus pages share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Fixtures/AttrChangeText.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusRulesTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::describe;
using zv::testing::describeAll;

TEST(VirusRules, PageRulesSlotsAndColumns) {
  struct HideCase {
    int value;
    bool hidden;
  };
  // Only a value above zero hides the item: -1 and 0 both leave it shown, so a rule that tested
  // for nonzero would fail here on -1.
  for (const HideCase c : {HideCase{-1, false}, HideCase{0, false}, HideCase{1, true}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(describe(Access::hideItemIfPositive(c.value, rate)),
              describe(PatchControllerAttrChange::hideItem(c.hidden, SynthPath{rate})));
  }
  const SynthPath cutoff2{filter, i(1), cutoff};
  // The link value picks the label and the display offset together: 0 gives "Cutoff" with offset
  // 0, 1 gives "Offset" with -64, so that a stored 64 then reads as 0.
  EXPECT_EQ(describeAll(Access::cutoffLinkChanges(0)),
            (std::vector<std::string>{describe(PatchControllerAttrChange::setCtrlLabel(cutoff2, "Cutoff")),
                                      "configCtrl(" + describe(cutoff2) + ", span 0...127+0)"}));
  EXPECT_EQ(describeAll(Access::cutoffLinkChanges(1)),
            (std::vector<std::string>{describe(PatchControllerAttrChange::setCtrlLabel(cutoff2, "Offset")),
                                      "configCtrl(" + describe(cutoff2) + ", span 0...127+-64)"}));
  // The slot number is appended as it comes, counted from 0 with nothing added.
  EXPECT_EQ(Access::virusUserSlotName("A")(5), "A5");
  EXPECT_EQ(Access::virusUserSlotName("B")(127), "B127");
  EXPECT_EQ(Access::virusPartPath(3), (SynthPath{part, i(3)}));
  // Eight columns make a row, so row 1, column 3 is 1 * 8 + 3 = 11.
  EXPECT_EQ(Access::virusEightColumnIndexMap(1, 3), 11);
  EXPECT_EQ(Access::virusEightColumnIndexMap(0, 7), 7);
}

}  // namespace VirusRulesTests
