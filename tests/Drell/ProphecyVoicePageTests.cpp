// The Prophecy voice page: the routing picture and switch, the effects shown by the effect
// select, the filter and amplifier panels, the performance sets, and every control of its four
// pages naming a voice parameter.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/DrellRsrcFolder.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyPages.h"
#include "Drell/ProphecyPageWalk.h"
#include "Drell/Rsrc.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyVoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Voice = Drell::Prophecy::Voice;
using ProphecyPageWalk::at;
using ProphecyPageWalk::controls;

namespace {

const SynthPath& routingPath() {
  static const SynthPath path{filter, routing};
  return path;
}

/// The paged main page's own builders and effects as a plain page, which the page fixture reads.
PatchController mainAsPlain() {
  const auto& p = *Voice::mainController().pagedFields();
  return PatchController::patch(p.prefix, p.color, p.border, p.builders, p.effects, p.layout);
}

}  // namespace

TEST(ProphecyVoicePage, RoutingPictureAndSwitchShowOneValue) {
  const PatchController main = mainAsPlain();
  EXPECT_EQ(Voice::mainController().pagedFields()->pages.count(), 4u);
  EXPECT_EQ(builderIds(Voice::controller()), (Strings{"main", "env", "lfo"}));
  EXPECT_EQ(rowsOf(builder(main, "routing")), (std::vector<Strings>{{"Filter Routing#" + keyOf(routingPath())}}));

  // The picture's options name the three drawings in the library's folder, and the library
  // carries each as a PNG of the same stem.
  PatchControllerAttrChanges setup;
  for (const auto& e : fields(main).effects) {
    if (const auto* s = e.get<PatchControllerEffect::Setup>()) setup = s->changes;
  }
  ASSERT_EQ(setup.size(), 1u);
  const auto* config = setup[0].get<PatchControllerAttrChange::ConfigCtrl>();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->path, routingPath());
  const auto& span = config->param.get<PatchControllerConfigParam::Span>()->span;
  const auto& options = std::get<ParmSpan::Options>(span.kind);
  EXPECT_EQ(options.url, Drell::rsrcFolder());
  EXPECT_EQ(*options.url, "zv-rsrc:Drell");
  ASSERT_EQ(options.map->size(), 3u);
  for (int v = 0; v < 3; ++v) {
    const std::string stem = "prophecy-routing-" + std::to_string(v + 1);
    EXPECT_EQ(options.map->at(v), stem + ".pdf");
    EXPECT_TRUE(Drell::Rsrc::find(stem, "png")) << stem;
  }

  // Both the picture and the Filter/Amp page's switch stand for the one parameter.
  const auto state = replaced({{routingPath(), 2}});
  EXPECT_EQ(onStateText(main, state), (Strings{"setValue(" + keyOf(routingPath()) + ", 2)"}));
  EXPECT_EQ(onControl(main, routingPath(), state, {{routingPath(), 1}}), (Strings{"patchChange(params " + keyOf(routingPath()) + "=1)"}));
  EXPECT_EQ(at(controls(Voice::filterAmpPageController()), routingPath()), (Strings{"switch Filter Routing"}));
}

TEST(ProphecyVoicePage, EffectsFiltersAmpsAndPerformanceSets) {
  const auto& fxPage = Voice::fxCtrlPageController();
  EXPECT_EQ(onStateText(fxPage, replaced({{{fx, sp::select}, 1}})),
            (Strings{"dimPanel(true, chorus, 0)", "dimPanel(true, delay, 0)", "dimPanel(false, reverb, 0)"}));
  EXPECT_EQ(onStateText(fxPage, replaced({{{fx, sp::select}, 0}})),
            (Strings{"dimPanel(false, chorus, 0)", "dimPanel(false, delay, 0)", "dimPanel(true, reverb, 0)"}));

  // A filter on "Thru" is dimmed, alone; the second's switch reads "Filter 2".
  const auto& filterPage = Voice::filterController();
  const SynthPath filter2{filter, i(1)};
  EXPECT_EQ(fields(filterPage).prefix->path(1), filter2);
  EXPECT_TRUE(contains(onIndex(filterPage, 1), "setCtrlLabel(" + keyOf({type}) + ", Filter 2)"));
  EXPECT_EQ(onStateText(filterPage, replaced({{filter2 + SynthPath{type}, 0}, {{filter, i(0), type}, 1}}, filter2, 1)),
            (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(onStateText(filterPage, replaced({{filter2 + SynthPath{type}, 2}}, filter2, 1)), (Strings{"dimPanel(false, -, -)"}));

  const auto& filterAmp = Voice::filterAmpPageController();
  EXPECT_EQ(builderIds(filterAmp), (Strings{"porta", "filter*2", "routing", "amp*2", "pan"}));
  EXPECT_TRUE(contains(onIndex(Voice::ampController(), 1), "setCtrlLabel(" + keyOf({level}) + ", Amp 2)"));
  const auto onFilterAmp = controls(filterAmp);
  EXPECT_EQ(at(onFilterAmp, {amp, i(1), level}), (Strings{"knob Amp Level"}));
  EXPECT_EQ(at(onFilterAmp, {filter, i(1), cutoff, key, hi}), (Strings{"knob Cut Hi Key"}));

  const auto onPerf = controls(Voice::perfPageController());
  EXPECT_EQ(builderIds(Voice::perfPageController()), (Strings{"p*4"}));
  EXPECT_EQ(at(onPerf, {perf, i(0), on}), (Strings{"checkbox Perf"}));
  EXPECT_EQ(at(onPerf, {perf, i(3), knob, i(4), param}), (Strings{"select Knob"}));
}

TEST(ProphecyVoicePage, EveryControlOfTheFourPagesNamesAVoiceParameter) {
  const auto all = controls(Voice::mainController());
  const auto& parms = Voice::patchTruss()->parms;
  std::set<SynthPath> seen;
  for (const auto& c : all) {
    seen.insert(c.path);
    EXPECT_TRUE(parms.count(c.path)) << keyOf(c.path);
  }
  for (const SynthPath& p : std::vector<SynthPath>{{osc, i(1), pluck, decay},
                                                   {porta, sp::time, velo},
                                                   {filter, i(1), reson, mod, amt},
                                                   {amp, i(1), mod, src},
                                                   {reverb, balance, mod, amt},
                                                   {eq, lo, gain},
                                                   {foot, mode},
                                                   {perf, i(3), knob, i(4), curve}}) {
    EXPECT_TRUE(seen.count(p)) << keyOf(p);
  }
}

}  // namespace ProphecyVoicePageTests
