#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "Pellan/K1/K1.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace K1SinglePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Pellan::K1;
using namespace PageEffects;
using Event = PatchControllerState::Event;

namespace {

/// The panel changes of the single page for values of the structure and the mutes.
Strings k1PanelChanges(const SynthPathInts& values) {
  Strings out;
  for (const auto& s : onStateText(singleController(), stateOf(Event::valuesChange({{structure}}), values))) {
    if (s.find("src") != std::string::npos) out.push_back(s);
  }
  return out;
}

}  // namespace

TEST(K1SinglePage, SourcePanelsFollowStructureAndMutes) {
  EXPECT_EQ(builderIds(singleController()), (Strings{"common", "vib", "bend", "src*4"}));
  // Two sources: panels 3 and 4 hidden; a muted source 1 fades its panel.
  const Strings two = k1PanelChanges({{{structure}, 0}, {{src, i(0), mute}, 1}});
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[2], "dimPanel(true, src2, 0)");
  EXPECT_EQ(two[3], "dimPanel(true, src3, 0)");
  EXPECT_NE(two[0].find("true"), std::string::npos) << two[0];
  EXPECT_NE(two[1].find("false"), std::string::npos) << two[1];
  // Four sources bring them back, faded or not by their own mutes.
  const Strings four = k1PanelChanges({{{structure}, 1}, {{src, i(3), mute}, 1}});
  ASSERT_EQ(four.size(), 4u);
  EXPECT_NE(four[2].find("false"), std::string::npos) << four[2];
  EXPECT_NE(four[3].find("true"), std::string::npos) << four[3];
  EXPECT_EQ(four[3].find(", 0)"), std::string::npos) << four[3];
  EXPECT_TRUE(sourcePanelChanges({}).empty());
}

TEST(K1SinglePage, SourcePage) {
  const PatchController& source = sourceController();
  EXPECT_EQ(onIndex(source, 3), (Strings{"setCtrlLabel(_button, Source 4)"}));
  const auto rows = rowsOf(builder(source, ""));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[3], (Strings{"Delay@_delay", "display"}));

  // The coarse control: a pitch while the source follows the keyboard, a fixed key otherwise.
  const auto coarseOn = [&](int tracking) {
    std::optional<ParmSpan> span;
    std::string label;
    for (const auto& a :
         onState(source, stateOf(Event::valuesChange({{src, i(1), keyTrk}}), {{{src, i(1), keyTrk}, tracking}}, SynthPath{src, i(1)}, 1))) {
      if (const auto* l = a.get<PatchControllerAttrChange::SetCtrlLabel>(); l && l->path == SynthPath{coarse})
        label = l->label.value_or("");
      if (const auto* c = a.get<PatchControllerAttrChange::ConfigCtrl>(); c && c->path == SynthPath{coarse}) {
        if (const auto* s = c->param.get<PatchControllerConfigParam::Span>()) span = s->span;
      }
    }
    return std::make_pair(label, span);
  };
  const auto [pitchLabel, pitchSpan] = coarseOn(1);
  EXPECT_EQ(pitchLabel, "Coarse");
  ASSERT_TRUE(pitchSpan);
  const auto* pitch = std::get_if<ParmSpan::Rng>(&pitchSpan->kind);
  ASSERT_TRUE(pitch);
  EXPECT_EQ(84 + pitch->dispOff, 0);
  const auto [keyLabel, keySpan] = coarseOn(0);
  EXPECT_EQ(keyLabel, "Fixed Key");
  ASSERT_TRUE(keySpan);
  const auto* key = std::get_if<ParmSpan::IsoS>(&keySpan->kind);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->iso.forward(0), "C-4");
  EXPECT_EQ(key->iso.forward(84), "C3");

  // The menus: a source carries its 20 values, the envelope its five.
  const auto& copy = menu(source, "K1Source");
  EXPECT_EQ(copy.pathsFn(0).size(), 20u);
  EXPECT_EQ(copy.init(0), (std::vector<int>{0, 1, 84, 50, 13, 1, 0, 50, 0, 100, 0, 0, 50, 100, 20, 50, 50, 50, 50, 50}));
  const auto& envelope = menu(source, "K1Envelope");
  EXPECT_EQ(envelope.pathsFn(0), envelopePaths());
  EXPECT_EQ(envelope.init(0), (std::vector<int>{0, 0, 50, 100, 20}));
  for (const int v : envelope.rand(0)) EXPECT_TRUE(v >= 0 && v <= 100) << v;

  const auto* display =
      builder(source, "").get<PatchControllerBuilder::Grid>()->items[3].items[1].get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  ASSERT_EQ(display->maps.size(), 5u);
  for (const auto& m : display->maps) EXPECT_DOUBLE_EQ(m.map(100), 1.0);
}

}  // namespace K1SinglePageTests
