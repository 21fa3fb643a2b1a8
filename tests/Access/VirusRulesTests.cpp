// The rules the Virus pages share and the Virus TI displays and lists the older models use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusTI/VirusTIValues.h"
#include "Fixtures/AttrChangeText.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusRulesTests {

using namespace zv;
using namespace zv::sp;
namespace TI = Access::VirusTI;
using zv::testing::describe;
using zv::testing::describeAll;

TEST(VirusRules, PageRulesSlotsAndColumns) {
  struct HideCase {
    int value;
    bool hidden;
  };
  for (const HideCase c : {HideCase{-1, false}, HideCase{0, false}, HideCase{1, true}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(describe(Access::hideItemIfPositive(c.value, rate)),
              describe(PatchControllerAttrChange::hideItem(c.hidden, SynthPath{rate})));
  }
  const SynthPath cutoff2{filter, i(1), cutoff};
  EXPECT_EQ(describeAll(Access::cutoffLinkChanges(0)),
            (std::vector<std::string>{describe(PatchControllerAttrChange::setCtrlLabel(cutoff2, "Cutoff")),
                                      "configCtrl(" + describe(cutoff2) + ", span 0...127+0)"}));
  EXPECT_EQ(describeAll(Access::cutoffLinkChanges(1)),
            (std::vector<std::string>{describe(PatchControllerAttrChange::setCtrlLabel(cutoff2, "Offset")),
                                      "configCtrl(" + describe(cutoff2) + ", span 0...127+-64)"}));
  EXPECT_EQ(Access::virusUserSlotName("A")(5), "A5");
  EXPECT_EQ(Access::virusUserSlotName("B")(127), "B127");
  EXPECT_EQ(Access::virusPartPath(3), (SynthPath{part, i(3)}));
  EXPECT_EQ(Access::virusEightColumnIndexMap(1, 3), 11);
  EXPECT_EQ(Access::virusEightColumnIndexMap(0, 7), 7);
}

TEST(VirusTIValues, DisplaysAndLists) {
  struct Case {
    const Iso<float, std::string>& iso;
    int value;
    std::string text;
  };
  const Case cases[] = {
      {TI::virusTIPercentOffIso(), 0, "Off"},       {TI::virusTIPercentOffIso(), 1, "0.8%"},   {TI::virusTIPercentOffIso(), 64, "50%"},
      {TI::virusTIPercentOffIso(), 126, "98.4%"},   {TI::virusTIPercentOffIso(), 127, "100%"}, {TI::virusTISwingIso(), 21, "16B"},
      {TI::virusTISwingIso(), 1, "50.2%"},          {TI::virusTISwingIso(), 64, "62.5%"},      {TI::virusTISwingIso(), 127, "75%"},
      {TI::virusTIDelayTimeIso(), 127, "693.6 ms"}, {TI::virusTIEqMidFreqIso(), 0, "18"},      {TI::virusTIEqMidFreqIso(), 113, "11583"},
      {TI::virusTIEqMidFreqIso(), 127, "24000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.iso.forward(static_cast<float>(c.value)), c.text);
  }
  EXPECT_EQ(TI::virusTIPercentIso().forward(0.5f), "50%");
  EXPECT_EQ(TI::virusTIUnitIso().forward(127), 1.0f);
  EXPECT_EQ(TI::virusTIUnitIso().forward(64), 0.5f);
  struct ListCase {
    const std::vector<std::string>& list;
    std::size_t size;
    std::string lastRow;
  };
  const ListCase lists[] = {{TI::virusTIInputOptions(), 7, "In R"},
                            {TI::virusTIFxLfoShapeOptions(), 6, "S&G"},
                            {TI::virusTIDelayClockOptions(), 17, "3/4"},
                            {TI::virusTILfoClockOptions(), 22, "16/1"}};
  for (const auto& c : lists) {
    SCOPED_TRACE(c.lastRow);
    ASSERT_EQ(c.list.size(), c.size);
    EXPECT_EQ(c.list.back(), c.lastRow);
  }
  EXPECT_EQ(TI::virusTILfoClockOptions()[17], "1/1");
  EXPECT_EQ(TI::virusTIDelayClockOptions()[0], "Off");
}

}  // namespace VirusRulesTests
