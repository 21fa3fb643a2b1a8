// The volca FM voice page, by running its effects on page states as the page interpreter
// would: the operator switch, the frequency texts, the menus and the envelopes that hold no
// sustain point.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM.h"
#include "Omberly/DX7/DX7Pages.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFMPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace VFM = Drell::VolcaFM::Voice;

namespace {

const PatchController& opPanel() {
  for (const auto& b : fields(VFM::controller()).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) return *c->child;
  }
  throw std::logic_error("no operator panels");
}

PatchController opBox() {
  const auto* fm = child(VFM::controller(), "algo").get<PatchController::Fm>();
  if (!fm) throw std::logic_error("no algorithm graph");
  return fm->opCtrlr(0);
}

std::string label(const SynthPath& path, const std::string& text) { return "setCtrlLabel(" + keyOf(path) + ", " + text + ")"; }

/// The options the "Fixed" switch is configured with.
Strings switchOptions(const PatchControllerAttrChanges& changes) {
  for (const auto& c : changes) {
    const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!cfg || cfg->path != SynthPath{osc, mode}) continue;
    if (const auto* span = cfg->param.get<PatchControllerConfigParam::Span>()) {
      Strings out;
      for (const auto& [k, text] : span->span.options()) out.push_back(text);
      return out;
    }
  }
  return {};
}

/// The points an envelope display draws for some values.
std::vector<std::pair<double, double>> points(const PatchControllerPanelItem& item, const DisplayValues& values) {
  const auto* d = item.get<PatchControllerPanelItem::DisplayItem>();
  if (!d) return {};
  std::vector<std::pair<double, double>> out;
  for (const auto& c : d->display.commands(values)) {
    if (const auto* m = c.get<PatchControllerDisplay::PathCommand::Move>()) out.emplace_back(m->to.x, m->to.y);
    if (const auto* l = c.get<PatchControllerDisplay::PathCommand::AddLine>()) out.emplace_back(l->to.x, l->to.y);
  }
  return out;
}

/// The envelope display of the operator panel's grid, or of the box's items.
const PatchControllerPanelItem& envOf(const PatchController& page) {
  for (const auto& b : fields(page).builders) {
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) {
      for (const auto& row : g->items) {
        for (const auto& item : row.items) {
          if (item.id() == SynthPath{env}) return item;
        }
      }
    }
    if (const auto* its = b.get<PatchControllerBuilder::Items>()) {
      for (const auto& [item, id] : its->items) {
        if (id == "env") return item;
      }
    }
  }
  throw std::logic_error("no envelope");
}

}  // namespace

TEST(VolcaFMPage, TheSwitchTurnsThePanelsToOperatorsFourToSix) {
  const Strings changes = onIndex(VFM::controller(), 1);
  EXPECT_EQ(changes, (Strings{"setIndex(op0, 3)", "setIndex(op1, 4)", "setIndex(op2, 5)"}));
  for (int n : {3, 4, 5}) {
    EXPECT_TRUE(contains(onIndex(opPanel(), n), label({on}, std::to_string(n + 1)))) << n;
    EXPECT_EQ(fields(opPanel()).prefix->path(n), (SynthPath{op, i(n)}));
  }
}

TEST(VolcaFMPage, FrequencyTextsOfPanelAndBox) {
  const SynthPath prefix{op, i(1)};
  auto values = [&](int fixed, int c, int f, int d) {
    return SynthPathInts{{prefix + SynthPath{osc, mode}, fixed},
                         {prefix + SynthPath{coarse}, c},
                         {prefix + SynthPath{fine}, f},
                         {prefix + SynthPath{detune}, d}};
  };
  // Fixed mode, coarse 2: 100 Hz, and the switch offers it as its second state.
  const auto panel = onState(opPanel(), replaced(values(1, 2, 0, 7), prefix, 1));
  EXPECT_TRUE(contains(zv::testing::describeAll(panel), label({osc, mode}, "Freq (Hz)")));
  EXPECT_EQ(switchOptions(panel), (Strings{"2.00", "100"}));
  // Coarse 4 counts as 0 in fixed mode.
  EXPECT_EQ(switchOptions(onState(opPanel(), replaced(values(1, 4, 0, 7), prefix, 1)))[1],
            switchOptions(onState(opPanel(), replaced(values(1, 0, 0, 7), prefix, 1)))[1]);
  EXPECT_EQ(switchOptions(onState(opPanel(), replaced(values(1, 4, 0, 7), prefix, 1)))[1], "1");

  struct Case {
    int fixed, c, d;
    std::string text;
  };
  const Case cases[] = {{1, 2, 7, "100 Hz"}, {0, 1, 0, "x 1.00-7"}, {0, 1, 7, "x 1.00"}, {0, 1, 14, "x 1.00+7"}, {1, 3, 0, "1000 Hz-7"}};
  const auto box = opBox();
  for (const auto& c : cases) {
    EXPECT_TRUE(contains(onStateText(box, replaced(values(c.fixed, c.c, 0, c.d), prefix, 1)), label({osc, mode}, c.text))) << c.text;
  }
}

TEST(VolcaFMPage, MenusOfPanelAndBox) {
  const auto& scaling = menu(opPanel(), "RateLevel");
  EXPECT_EQ(scaling.init(0), (std::vector<int>{0, 3, 0, 0, 39}));
  EXPECT_EQ(menu(opPanel(), "RLEnvelope").pathsFn(0).size(), 8u);

  // The box copies the whole operator with its switch, under the DX7 pages' pasteboard type.
  const auto box = opBox();
  const auto& opMenu = menu(box, "com.mrkwl.DX7Op");
  EXPECT_EQ(opMenu.pasteboardType(), "com.mrkwl.com.mrkwl.DX7Op");
  const auto paths = opMenu.pathsFn(4);
  EXPECT_EQ(paths, VFM::opParamPaths());
  ASSERT_EQ(paths.size(), 22u);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), SynthPath{on}), 1);
  for (const auto& p : paths) EXPECT_FALSE(p.starts(SynthPath{op})) << p.layoutKey() << ": operator-relative";

  // Operator 2 switched off, copied, pasted onto operator 5: operator 5's paths take its values.
  const SynthPath from{op, i(1)};
  SynthPathInts values{{from + SynthPath{on}, 0}, {from + SynthPath{level}, 42}, {from + SynthPath{rate, i(0)}, 17}};
  const auto pasted = copyPaste(opMenu, replaced(values, from, 1), opMenu, 4);
  EXPECT_EQ(pasted[{on}], 0);
  EXPECT_EQ(pasted[{level}], 42);
  EXPECT_EQ(pasted[(SynthPath{rate, i(0)})], 17);
  EXPECT_EQ(fields(box).prefix->path(4), (SynthPath{op, i(4)}));
}

TEST(VolcaFMPage, EnvelopesMarkNoSustainPoint) {
  const DisplayValues values{{{rate, i(0)}, 0.5}, {{level, i(0)}, 1},   {{rate, i(1)}, 0.5}, {{level, i(1)}, 0.5},
                             {{rate, i(2)}, 0.5}, {{level, i(2)}, 0.5}, {{rate, i(3)}, 0.5}, {{level, i(3)}, 0}};
  PatchControllerPanelItem held = Omberly::DX7::opEnvItem();
  const auto none = PatchControllerPanelItem::display(PatchControllerDisplay::rateLevelEnv(4, 1000, false), std::nullopt, {},
                                                      SynthPath{env});
  ASSERT_NE(points(none, values), points(held, values));
  const auto box = opBox();
  EXPECT_EQ(points(envOf(opPanel()), values), points(none, values));
  EXPECT_EQ(points(envOf(box), values), points(none, values));
  // The DX7 pages keep their sustain point.
  EXPECT_EQ(points(envOf(Omberly::DX7::voiceOpController()), values), points(held, values));
}

}  // namespace VolcaFMPageTests
