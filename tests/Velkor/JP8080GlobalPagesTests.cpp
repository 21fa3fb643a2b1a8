/*
 * Checks the two JP-8080 global pages against the parameters they edit: the page from
 * jp8080GlobalController() and the Tx/Rx page from jp8080TxRxController(). jp80Controls walks a
 * page's panels and joins page prefix, panel prefix and item path into one full path per control.
 * The tests look those paths up in the global trusses, so a mistyped prefix or item path shows up
 * as a missing parameter or a wrong byte. Other expectations pin builder order, item counts,
 * colors and layout, so a deliberate change to a page has to be made here as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080GlobalPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JP8080;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Constraint = PatchControllerConstraint;

// std::get throws std::bad_variant_access when the controller is of another kind, so a page that
// stops being a Patch fails its test at once. The returned reference points into c.
const PatchController::Patch& jp80Patch(const PatchController& c) { return std::get<PatchController::Patch>(c.kind); }

/// Each knob-like item with its label and full path (page prefix + panel prefix + item path).
std::vector<std::pair<std::string, SynthPath>> jp80Controls(const PatchController& page, const SynthPath& pagePrefix) {
  std::vector<std::pair<std::string, SynthPath>> out;
  for (const auto& b : jp80Patch(page).builders) {
    const auto* panel = b.get<Builder::Panel>();
    if (!panel) continue;
    for (const auto& row : panel->items) {
      for (const auto& item : row.items) {
        const auto* basic = std::get_if<Item::Basic>(&item.kind);
        // Items without a path edit nothing and are left out. Child pages were already passed over
        // as non-panels, so the Tx/Rx controls inside the global page are not in its list.
        if (!basic || !basic->path) continue;
        // For example, the "motion" panel has the prefix param/motion, so its item metro becomes
        // param/motion/metro. A missing label becomes an empty string.
        out.emplace_back(basic->label.value_or(""), pagePrefix + panel->prefix + *basic->path);
      }
    }
  }
  return out;
}

// Takes a path that starts with its block name and throws instead of returning null. Callers can
// use the result unchecked, and EXPECT_NO_THROW can serve as the test that a parameter exists.
const Parm& jp80GlobalParm(const SynthPath& path) {
  const auto* p = jp8080GlobalWerk().truss()->parm(path);
  if (!p) throw std::runtime_error("no global parameter " + path.stringPath());
  return *p;
}

}  // namespace

TEST(JP8080GlobalPages, GlobalPageBuildersItemsAndGrid) {
  const auto& page = jp80Patch(jp8080GlobalController());
  EXPECT_FALSE(page.prefix);
  EXPECT_FALSE(page.color);
  EXPECT_TRUE(page.effects.empty());
  // Asserted, not just expected, because the lines below index builders up to 5.
  ASSERT_EQ(page.builders.size(), 6u);
  const auto* child = page.builders[0].get<Builder::Child>();
  ASSERT_TRUE(child);
  EXPECT_EQ(child->id, "txrx");
  EXPECT_FALSE(child->color);

  struct Row {
    const char* id;
    SynthPath prefix;
    int color;
    std::size_t items;
  };
  const Row panels[] = {{"channel", {param}, 1, 6},
                        {"txrxEdit", {param, send, rcv}, 2, 3},
                        {"motion", {param, motion}, 3, 4},
                        {"loop", {motion}, 3, 4},
                        {"ptn", {param}, 1, 5}};
  for (std::size_t k = 0; k < 5; ++k) {
    // Builder 0 is the child page, so panel k of the table sits at k + 1; k = 4 reaches
    // builders[5], the last one.
    const auto* panel = page.builders[k + 1].get<Builder::Panel>();
    ASSERT_TRUE(panel) << k;
    EXPECT_EQ(panel->id, panels[k].id);
    EXPECT_EQ(panel->prefix, panels[k].prefix) << panels[k].id;
    EXPECT_EQ(panel->color, panels[k].color) << panels[k].id;
    EXPECT_FALSE(panel->clearBG);
    ASSERT_EQ(panel->items.size(), 1u) << panels[k].id;
    EXPECT_EQ(panel->items[0].items.size(), panels[k].items) << panels[k].id;
  }
  // builders[3] is the third panel of the table, "motion", and its title is the first of its four
  // items.
  const auto& motionTitle = std::get<Item::Basic>(page.builders[3].get<Builder::Panel>()->items[0].items[0].kind);
  EXPECT_EQ(motionTitle.label, "Motion");
  const auto* label = motionTitle.control.get<PatchControllerControl::Label>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->align, ZVTextAlignment::center);
  EXPECT_EQ(label->size, 13);
  EXPECT_TRUE(label->bold);
  EXPECT_EQ(motionTitle.width, 3);

  ASSERT_EQ(page.layout.size(), 1u);
  const auto* grid = page.layout[0].get<Constraint::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 3u);
  // The keys are the builders' ids, and the three rows together name all six builders once each.
  // Renaming a panel means renaming its key here too.
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"channel", 6}, {"ptn", 6.5}}));
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"txrxEdit", 3}, {"motion", 4.5}, {"loop", 4}}));
  EXPECT_EQ(grid->rows[2].row, (std::vector<LayoutKeyWeight>{{"txrx", 14}}));
  EXPECT_EQ(grid->rows[0].height, 1);
  EXPECT_EQ(grid->rows[1].height, 1);
  EXPECT_EQ(grid->rows[2].height, 4);
}

TEST(JP8080GlobalPages, GlobalControlsReachTheirBytes) {
  const auto controls = jp80Controls(jp8080GlobalController(), {});
  std::set<SynthPath> paths;
  for (const auto& [label, path] : controls) {
    EXPECT_NO_THROW(jp80GlobalParm(path)) << label;
    paths.insert(path);
  }
  // The set drops repeats, so equal sizes mean that no two controls on the page edit the same
  // path.
  EXPECT_EQ(paths.size(), controls.size());

  // The loop knobs: four labels, four bytes 0-3 of the motion block.
  std::set<std::string> loopLabels;
  std::set<int> loopBytes;
  for (const auto& [label, path] : controls) {
    // The first path item decides: motion/1/0/length is kept, while param/motion/metro starts with
    // param and is skipped.
    if (path[0] != SynthPathItem(motion)) continue;
    loopLabels.insert(label);
    // The block's own truss knows its parameters without the leading block name, so subpath(1)
    // takes it off: motion/1/0/length is looked up as 1/0/length.
    loopBytes.insert(*jp8080GlobalMotionWerk().truss()->parm(path.subpath(1))->b);
  }
  EXPECT_EQ(loopLabels, (std::set<std::string>{"A1 Loop", "B1 Loop", "A2 Loop", "B2 Loop"}));
  EXPECT_EQ(loopBytes, (std::set<int>{0, 1, 2, 3}));

  std::vector<SynthPath> metronomes;
  for (const auto& [label, path] : controls) {
    if (label == "Metronome") metronomes.push_back(path);
  }
  // Two knobs share this label, so the path tells them apart. They come in builder order, the
  // "motion" panel before "ptn".
  EXPECT_EQ(metronomes, (std::vector<SynthPath>{{param, motion, metro}, {param, pattern, metro}}));
  const auto& paramTruss = *jp8080GlobalParamWerk().truss();
  EXPECT_EQ(paramTruss.parm({motion, metro})->b, 17);
  EXPECT_EQ(paramTruss.parm({pattern, metro})->b, 16);

  // Which performance the instrument starts with is not set here.
  for (const SynthPath& hidden : {SynthPath{param, perf, bank}, SynthPath{param, perf, number}, SynthPath{param, perf, group}}) {
    EXPECT_EQ(paths.count(hidden), 0u) << hidden.stringPath();
  }
}

TEST(JP8080GlobalPages, TxRxPageEditsEachByteOnce) {
  const auto& page = jp80Patch(jp8080TxRxController());
  ASSERT_TRUE(page.prefix);
  ASSERT_TRUE(page.prefix->get<PatchControllerPrefix::Fixed>());
  EXPECT_EQ(page.prefix->get<PatchControllerPrefix::Fixed>()->path, SynthPath{rcv});
  EXPECT_EQ(page.color, 2);
  EXPECT_TRUE(page.effects.empty());
  EXPECT_EQ(page.builders.size(), 13u);

  // jp80Controls does not read the page's own prefix, so the rcv checked above is handed in here.
  const auto controls = jp80Controls(jp8080TxRxController(), {rcv});
  ASSERT_EQ(controls.size(), 42u);
  const auto& block = *jp8080GlobalTxRxWerk().truss();
  std::set<int> bytes;
  for (const auto& [label, path] : controls) {
    ASSERT_EQ(path[0], SynthPathItem(rcv)) << label;
    const auto* p = block.parm(path.subpath(1));
    ASSERT_TRUE(p) << label << " " << path.stringPath();
    bytes.insert(*p->b);
  }
  // 42 controls with 42 different bytes, the lowest 0 and the highest 41, leave neither a gap nor
  // a repeat in the block.
  EXPECT_EQ(bytes.size(), 42u);
  EXPECT_EQ(*bytes.begin(), 0);
  EXPECT_EQ(*bytes.rbegin(), 41);

  EXPECT_EQ(controls[0], (std::pair<std::string, SynthPath>{"Ctrl Up", {rcv, morph, ctrl, up}}));
  EXPECT_EQ(controls[1].first, "Ctrl Down");
  EXPECT_EQ(jp80GlobalParm(controls[1].second).b, 41);
  // The morph controls end at 95, while an ordinary one such as the cutoff below goes one value
  // further, to 96.
  EXPECT_EQ(jp80GlobalParm(controls[1].second).span.range(), (IntRange{0, 95}));
  EXPECT_EQ(jp80GlobalParm({rcv, filter, cutoff}).span.range(), (IntRange{0, 96}));

  using Opt = Constraint::FormatOption;
  using Edge = Constraint::Attribute;
  ASSERT_EQ(page.layout.size(), 8u);
  const auto* first = page.layout[0].get<Constraint::Row>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->items, (std::vector<LayoutKeyWeight>{{"lfo0", 2}, {"eq", 2}, {"fx", 1}, {"delay", 3}, {"morph", 4}}));
  EXPECT_EQ(first->opts, (std::vector<Opt>{Opt::alignAllTop, Opt::alignAllBottom}));
  EXPECT_FALSE(first->spacing);
  ASSERT_TRUE(page.layout[1].get<Constraint::Row>());
  EXPECT_EQ(page.layout[1].get<Constraint::Row>()->items.size(), 4u);
  ASSERT_TRUE(page.layout[2].get<Constraint::RowPart>());
  ASSERT_TRUE(page.layout[3].get<Constraint::Col>());
  EXPECT_EQ(page.layout[3].get<Constraint::Col>()->items,
            (std::vector<LayoutKeyWeight>{{"lfo0", 1}, {"lfo1", 1}, {"osc1", 1}, {"porta", 1}}));
  ASSERT_TRUE(page.layout[4].get<Constraint::ColPart>());
  const std::pair<std::vector<std::string>, Edge> eqs[] = {
      {{"osc0", "osc1", "osc"}, Edge::trailing}, {{"porta", "filter", "amp"}, Edge::bottom}, {{"lfo1", "osc0"}, Edge::bottom}};
  for (std::size_t k = 0; k < 3; ++k) {
    // Layout entries 0 to 4 are checked above, so the three Eq constraints are entries 5, 6 and 7,
    // compared in that order.
    const auto* eq = page.layout[5 + k].get<Constraint::Eq>();
    ASSERT_TRUE(eq) << k;
    EXPECT_EQ(eq->keys, eqs[k].first);
    EXPECT_EQ(eq->attribute, eqs[k].second);
  }
}

}  // namespace JP8080GlobalPagesTests
