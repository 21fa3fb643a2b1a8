/*
 * Checks the multi page in its two variants, with and without a mode row, by reading its layout as
 * text and by feeding it value changes. A helper gathers what the select of singles is configured
 * with after such a change. The tests on state use part 3, which is index 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "Pellan/K1/K1.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace K1MultiPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Pellan::K1;
using namespace PageEffects;
using Event = PatchControllerState::Event;

namespace {

/// What the "Single" select of part 3 is configured with after a change of its values.
std::vector<PatchControllerConfigParam> k1SingleConfigs(const PatchController& page, const SynthPathInts& values,
                                                        const SynthPath& changed) {
  std::vector<PatchControllerConfigParam> out;
  for (const auto& a : onState(page, stateOf(Event::valuesChange({changed}), values, SynthPath{part, i(2)}, 2))) {
    // Changes to other controls are skipped, and the rest keep the order in which the page issued
    // them, so the caller can take the last one as the final state.
    if (const auto* c = a.get<PatchControllerAttrChange::ConfigCtrl>(); c && c->path == SynthPath{number}) out.push_back(c->param);
  }
  return out;
}

}  // namespace

TEST(K1MultiPage, PartsWithAndWithoutMode) {
  for (const bool withMode : {true, false}) {
    const PatchController& page = withMode ? multiController() : multiControllerNoMode();
    EXPECT_EQ(builderIds(page), (Strings{"common", "space", "parts"}));
    EXPECT_EQ(rowsOf(builder(page, "common")), (std::vector<Strings>{{"Volume@_volume"}}));
    const auto rows = rowsOf(builder(partController(withMode), ""));
    // The mode row comes last, so rows 0 to 5 have the same positions in both variants. The
    // assertion also guards the indexing below.
    ASSERT_EQ(rows.size(), withMode ? 7u : 6u);
    EXPECT_EQ(rows[0], (Strings{"Single@_number"}));
    EXPECT_EQ(rows[5], (Strings{"Transpose@_transpose", "Tune@_tune"}));
    if (withMode) {
      EXPECT_EQ(rows[6], (Strings{"Mode@_mode"}));
    }
  }
  // The index counts from 0 and the label from 1, so index 4 reads "Single 5".
  EXPECT_EQ(onIndex(partController(true), 4), (Strings{"setCtrlLabel(_number, Single 5)"}));

  // Poly "0" fades the part; "VR" and the other counts do not.
  const auto dimText = [](int polyValue) {
    Strings out;
    for (const auto& s : onStateText(partController(true), stateOf(Event::valuesChange({{part, i(2), poly}}),
                                                                   {{{part, i(2), poly}, polyValue}}, SynthPath{part, i(2)}, 2))) {
      // Other effects of the same event are left out, so the counts below concern dimming alone.
      if (s.find("dim") != std::string::npos) out.push_back(s);
    }
    return out;
  };
  // Value 1 is the poly setting shown as "0"; value 0 is "VR".
  const auto silent = dimText(1);
  ASSERT_EQ(silent.size(), 1u);
  EXPECT_NE(silent[0].find("true"), std::string::npos) << silent[0];
  EXPECT_NE(silent[0].find("0.4"), std::string::npos) << silent[0];
  for (const int other : {0, 2, 9}) {
    const auto shown = dimText(other);
    // A sounding part must still get one explicit dim change with false, or a part faded earlier
    // would stay faded.
    ASSERT_EQ(shown.size(), 1u) << other;
    EXPECT_NE(shown[0].find("false"), std::string::npos) << shown[0];
  }

  // Block "i" lists the singles of block i; the number stays.
  const auto configs = k1SingleConfigs(partController(false), {{{part, i(2), bank}, 1}, {{part, i(2), number}, 5}},
                                       SynthPath{part, i(2), bank});
  // Calling back() on an empty vector is undefined, so the test has to stop here first.
  ASSERT_FALSE(configs.empty());
  const auto* full = configs.back().get<PatchControllerConfigParam::FullPath>();
  ASSERT_TRUE(full);
  // Bank value 1 becomes the last index of the path, the one under which the editor publishes the
  // names of block i.
  EXPECT_EQ(full->path, (SynthPath{patch, zv::sp::name, i(1)}));
}

}  // namespace K1MultiPageTests
