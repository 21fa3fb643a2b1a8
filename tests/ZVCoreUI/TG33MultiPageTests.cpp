/*
 * Feeds parameter values and control actions to the TG33 multi page, then reads back labels,
 * options, opacity, positions and the values sent to the module. Tests that need a live page build
 * a fresh MultiPage, which hands over parameters, then initial values, then colours; one test
 * reads the page's description without building it. Eight strips serve sixteen parts, so strip k
 * stands for part k or, after the second segment is clicked, part k + 8. Paths count parts from 0,
 * labels from 1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/TG33/TG33.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace TG33MultiPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageFixtures;
namespace Multi = Omberly::TG33::Multi;

namespace {

// The order matters: it matches the label list in StripsFollowTheSwitch and the top to bottom
// order checked in RendersBothHalves.
const std::vector<SynthPath> stripPaths{SynthPath{bank},        SynthPath{sp::number}, SynthPath{volume}, SynthPath{pan},
                                        SynthPath{note, shift}, SynthPath{detune}, SynthPath{group},  SynthPath{on}};

/// The names the editor hands the page for the voice bank at `patch/name`.
Parm bankNames() {
  // Keys run from 0 to 63 while the names count from 1, so key 0 reads "Bank 1" and key 63 "Bank
  // 64".
  OptionMap names;
  for (int k = 0; k < 64; ++k) names[k] = "Bank " + std::to_string(k + 1);
  Parm parm;
  parm.path = {patch, name};
  parm.span = ParmSpan::options(names);
  return parm;
}

/// The multi page as a module window shows it: the multi's parameters and the voice bank's
/// names given, the initial multi loaded, in the module's colours.
struct MultiPage {
  Page page{Multi::controller()};
  std::shared_ptr<RxColorManager> colors = std::make_shared<RxColorManager>(std::vector<std::string>{"#a2cd50", "#f93d31", "#0050d3"});

  MultiPage() {
    SynthPathMap<Parm> params = Multi::parms().parms();
    // Replaces any entry already at this path, so the page sees these 64 names whatever the
    // multi's own parameters hold.
    params.insert_or_assign(SynthPath{patch, name}, bankNames());
    page.flow.params(params);
    const auto& truss = *Multi::patchTruss();
    const Bytes& body = truss.core.initBodyData;
    SynthPathInts values;
    // Each value is decoded from the initial body by its parameter's path; a path that yields no
    // value starts at 0.
    for (const auto& parm : Multi::parms()) values.set(parm.path, truss.getValue(body, parm.path).value_or(0));
    page.flow.replace(values);
    // The cast is unchecked: it relies on the page's root being an RxColorController.
    static_cast<RxColorController&>(*page.root).set(colors);
  }

  // Here k is the strip's position from 0 to 7, not its part: with the second segment chosen,
  // strip(4) shows part 12.
  PatchEditorController* strip(int k) const { return page.root->child("parts")->child("p" + std::to_string(k)); }
  template <class T = ZVLabeledControl>
  T* stripItem(int k, const SynthPath& path) const {
    // The search starts at the strip, because the same relative path, such as volume, occurs in
    // all eight of them.
    return page.item<T>(path, strip(k));
  }
  // Null when the switch is of another kind, which the first test asserts against before the
  // others lean on it.
  ZVSegmentedControl* switcher() const { return dynamic_cast<ZVSegmentedControl*>(page.root->switchCtrl()); }
  std::vector<SynthPathInts> sentValues() const { return page.module->paramValues(); }
};

}  // namespace

TEST(TG33MultiPage, StripsFollowTheSwitch) {
  MultiPage m;
  ASSERT_NE(m.switcher(), nullptr);
  EXPECT_EQ(m.switcher()->segmentCount(), 2);
  EXPECT_EQ(m.switcher()->label(0).toStdString(), "1-8");
  EXPECT_EQ(m.switcher()->label(1).toStdString(), "9-16");

  // The last label is the on switch's, which carries the part's number instead of a fixed word,
  // hence "1" on the first strip.
  const std::vector<std::string> labels{"Memory", "Voice", "Volume", "Pan", "Note Shift", "Detune", "Group", "1"};
  for (int k = 0; k < 8; ++k) {
    ASSERT_NE(m.strip(k), nullptr) << k;
    EXPECT_EQ(m.strip(k)->ownPrefix(), (SynthPath{part, i(k)}));
  }
  for (std::size_t r = 0; r < stripPaths.size(); ++r) {
    auto* item = m.stripItem(0, stripPaths[r]);
    ASSERT_NE(item, nullptr) << stripPaths[r].stringPath();
    EXPECT_EQ(item->label(), labels[r]);
  }
  EXPECT_EQ(m.stripItem(7, {on})->label(), "8");

  m.switcher()->clickSegment(1);
  EXPECT_EQ(m.page.root->child("parts")->index(), 1);
  // The same strip controllers now carry prefixes moved up by 8: strip 0 goes to index 8, labelled
  // "9", and strip 7 to index 15, labelled "16".
  EXPECT_EQ(m.strip(0)->ownPrefix(), (SynthPath{part, i(8)}));
  EXPECT_EQ(m.strip(7)->ownPrefix(), (SynthPath{part, i(15)}));
  EXPECT_EQ(m.stripItem(0, {on})->label(), "9");
  EXPECT_EQ(m.stripItem(7, {on})->label(), "16");
  // An edit must go out under the prefix in force now, so strip 0 writes to part index 8, and the
  // negative shift is sent as it is.
  m.stripItem<ZVKnob>(0, {note, shift})->valueChange(-3);
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was sent.
  ASSERT_FALSE(m.sentValues().empty());
  EXPECT_EQ(m.sentValues().back(), (SynthPathInts{{{part, i(8), note, shift}, -3}}));

  m.switcher()->clickSegment(0);
  EXPECT_EQ(m.stripItem(0, {on})->label(), "1");
  EXPECT_EQ(m.strip(0)->ownPrefix(), (SynthPath{part, i(0)}));
}

// The instrument stores attenuation; the knob shows and sets level.
TEST(TG33MultiPage, VolumeKnobIsInverted) {
  MultiPage m;
  // The second half is chosen first, so the inversion is checked on a prefix that has already
  // moved.
  m.switcher()->clickSegment(1);
  auto* knob = m.stripItem<ZVKnob>(0, {volume});
  ASSERT_NE(knob, nullptr);
  m.page.flow.values(SynthPathInts{{{part, i(8), volume}, 0}});
  EXPECT_EQ(knob->value(), 127);
  m.page.flow.values(SynthPathInts{{{part, i(8), volume}, 127}});
  EXPECT_EQ(knob->value(), 0);
  // Both directions use 127 minus the value: a stored 0 shows as 127, and a knob set to 27 sends
  // 127 - 27 = 100.
  knob->valueChange(27);
  EXPECT_EQ(m.sentValues().back(), (SynthPathInts{{{part, i(8), volume}, 100}}));
}

TEST(TG33MultiPage, VoiceSelectFollowsTheMemory) {
  MultiPage m;
  auto* select = m.stripItem<ZVSelect>(2, {sp::number});
  ASSERT_NE(select, nullptr);
  struct Case {
    int memory;
    std::string first, last;
  };
  // Memory 0 takes the names given by bankNames(), 1 and 2 have fixed lists of their own, and 3
  // shows plain numbers.
  for (const auto& c : std::vector<Case>{{0, "Bank 1", "Bank 64"}, {1, "SP*Pro33", "DR*EFX"}, {2, "EP*Arlad", "PC*Clang"}, {3, "1", "64"}}) {
    m.page.flow.values(SynthPathInts{{{part, i(2), bank}, c.memory}});
    const auto& options = select->options();
    ASSERT_EQ(options.size(), 64u) << c.memory;
    // The options are ordered by key, so begin() and rbegin() give the names of the lowest and
    // highest voice.
    EXPECT_EQ(options.begin()->second, c.first) << c.memory;
    EXPECT_EQ(options.rbegin()->second, c.last) << c.memory;
  }
  // The other strips keep their own memory's names.
  EXPECT_EQ(m.stripItem<ZVSelect>(3, {sp::number})->options().begin()->second, "Bank 1");

  // The loop left this strip on memory 3, whose option for value 41 would be a one-based number;
  // value() still returns the zero-based 41.
  m.page.flow.values(SynthPathInts{{{part, i(2), sp::number}, 41}});
  EXPECT_EQ(select->value(), 41);
  select->selectValue(5);
  EXPECT_EQ(m.sentValues().back(), (SynthPathInts{{{part, i(2), sp::number}, 5}}));
}

TEST(TG33MultiPage, DimmingFollowsOnAndAssign) {
  MultiPage m;
  m.page.flow.values(SynthPathInts{{{part, i(4), on}, 0}});
  EXPECT_DOUBLE_EQ(alpha(m.strip(4)->view()), 0.4);
  EXPECT_DOUBLE_EQ(alpha(m.strip(3)->view()), 1.0);
  // On is not just 0 or 1: the value 8 has to count as on and lift the dimming.
  m.page.flow.values(SynthPathInts{{{part, i(4), on}, 8}});
  EXPECT_DOUBLE_EQ(alpha(m.strip(4)->view()), 1.0);

  // Gathers ten opacities, from the second group's output and effect send plus the group control
  // of the eight strips, which gives the 10 in the comparison below.
  const auto dimmed = [&] {
    std::vector<double> alphas{alpha(m.page.item(SynthPath{common, out, i(1)})), alpha(m.page.item(SynthPath{common, fx, sp::send, i(1)}))};
    for (int k = 0; k < 8; ++k) alphas.push_back(alpha(m.stripItem(k, {group})));
    return alphas;
  };
  // Ending on 0 again shows that the dimming returns after being lifted, and leaves assign at 0
  // for the check on the second half.
  for (const int v : {0, 1, 2, 0}) {
    m.page.flow.values(SynthPathInts{{{common, assign}, v}});
    EXPECT_EQ(dimmed(), std::vector<double>(10, v == 0 ? 0.4 : 1.0)) << v;
  }
  // Strips shown later pick up the setting too.
  m.switcher()->clickSegment(1);
  EXPECT_DOUBLE_EQ(alpha(m.stripItem(5, {group})), 0.4);
  // Balance does not depend on assign, so it stays fully opaque even while assign is 0.
  EXPECT_DOUBLE_EQ(alpha(m.page.item(SynthPath{common, fx, balance})), 1.0);
}

TEST(TG33MultiPage, Description) {
  const auto* fields = Multi::controller().patchFields();
  ASSERT_NE(fields, nullptr);
  ASSERT_EQ(fields->builders.size(), 3u);
  const auto* panel = fields->builders[2].get<PatchControllerBuilder::Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, "fx");
  ASSERT_EQ(panel->items.size(), 1u);
  std::vector<std::string> labels;
  std::vector<SynthPath> paths;
  for (const auto& item : panel->items[0].items) {
    const auto* basic = item.get<PatchControllerPanelItem::Basic>();
    ASSERT_NE(basic, nullptr);
    // A missing label or path becomes an empty one, so it shows up as a mismatch in the lists
    // compared below.
    labels.push_back(basic->label.value_or(""));
    paths.push_back(basic->path.value_or(SynthPath{}));
  }
  // Labels and paths pair up by position: "G2 > FX" and "Group 2" belong to index 1, the two
  // controls that DimmingFollowsOnAndAssign sees dimmed.
  EXPECT_EQ(labels, (std::vector<std::string>{"Effect", "Balance", "G1 > FX", "G2 > FX", "Group 1", "Group 2", "Assign"}));
  EXPECT_EQ(paths, (std::vector<SynthPath>{{common, fx, type},
                                           {common, fx, balance},
                                           {common, fx, sp::send, i(0)},
                                           {common, fx, sp::send, i(1)},
                                           {common, out, i(0)},
                                           {common, out, i(1)},
                                           {common, assign}}));

  using C = PatchControllerConstraint;
  using O = C::FormatOption;
  ASSERT_EQ(fields->layout.size(), 3u);
  const auto* top = fields->layout[0].get<C::Row>();
  const auto* parts = fields->layout[1].get<C::Row>();
  const auto* column = fields->layout[2].get<C::Col>();
  // Each get() yields null for a constraint of another kind, so all three are checked before being
  // read.
  ASSERT_TRUE(top && parts && column);
  // Weights are shares: the switch takes 4 of 16 parts of the top row's width, and in the column
  // below 1 of 9 of the height, gaps aside.
  EXPECT_EQ(top->items, (std::vector<LayoutKeyWeight>{{"switch", 4}, {"fx", 12}}));
  EXPECT_EQ(top->opts, (std::vector<O>{O::alignAllTop, O::alignAllBottom}));
  EXPECT_EQ(parts->items, (std::vector<LayoutKeyWeight>{{"parts", 1}}));
  EXPECT_EQ(parts->opts, (std::vector<O>{O::alignAllTop, O::alignAllBottom}));
  EXPECT_EQ(column->items, (std::vector<LayoutKeyWeight>{{"switch", 1}, {"parts", 8}}));
  EXPECT_EQ(column->opts, (std::vector<O>{O::alignAllLeading}));
}

TEST(TG33MultiPage, RendersBothHalves) {
  MultiPage m;
  // Something to see: a part off, one from each preset memory, a shifted and detuned part.
  m.page.flow.values(SynthPathInts{{{part, i(3), on}, 0},
                                   {{part, i(1), bank}, 1},
                                   {{part, i(2), bank}, 2},
                                   {{part, i(2), sp::number}, 63},
                                   {{part, i(5), note, shift}, -12},
                                   {{part, i(6), detune}, 7},
                                   {{part, i(12), group}, 4}});
  QWidget* view = m.page.root->view();
  view->resize(1100, 560);
  view->show();
  // The pending layout work must run first, or the positions compared below could be those from
  // before the resize.
  QApplication::processEvents();
  EXPECT_EQ(m.stripItem<ZVSelect>(2, {sp::number})->options().rbegin()->second, "PC*Clang");
  // A strip's rows run top to bottom in their order, and the strips stand side by side.
  for (std::size_t r = 1; r < stripPaths.size(); ++r) {
    // Items sit in nested widgets, so their positions are mapped to the page's view before they
    // are compared.
    EXPECT_LT(m.stripItem(0, stripPaths[r - 1])->mapTo(view, QPoint()).y(), m.stripItem(0, stripPaths[r])->mapTo(view, QPoint()).y())
        << stripPaths[r].stringPath();
  }
  for (int k = 1; k < 8; ++k) EXPECT_LT(m.strip(k - 1)->view()->mapTo(view, QPoint()).x(), m.strip(k)->view()->mapTo(view, QPoint()).x());
  EXPECT_TRUE(saveScreenshot(*view, "tg33-multi-page"));
  m.switcher()->clickSegment(1);
  QApplication::processEvents();
  // Strip 4 now shows part index 12, the one given group 4 above while it was out of sight.
  EXPECT_EQ(m.stripItem(4, {on})->label(), "13");
  EXPECT_TRUE(saveScreenshot(*view, "tg33-multi-page-9-16"));
}

}  // namespace TG33MultiPageTests
