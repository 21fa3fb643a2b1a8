/*
 * Checks the JV1080's global page against a hand-written table and then against the parameter
 * lists of three models. The table gives, panel by panel, the control kind, label and path that
 * the page must show, and its order is also the order of the layout rows and of the builders. The
 * first test walks table and page side by side; the second leaves the table aside and asks whether
 * the paths found on the page exist as parameters. Each test builds its own page, so neither
 * depends on the other having run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080SystemPageTests {

using namespace zv;
using namespace Velkor::JV1080;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Control = PatchControllerControl;

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

enum class Kind { knob, checkbox, switsch, select };

// Tries the four kinds in turn and throws for anything else, so an unexpected control ends the
// test with an exception instead of passing as one of the known kinds.
Kind kindOf(const Control& control) {
  if (control.get<Control::Knob>()) return Kind::knob;
  if (control.get<Control::Checkbox>()) return Kind::checkbox;
  if (control.get<Control::Switsch>()) return Kind::switsch;
  if (control.get<Control::Select>()) return Kind::select;
  throw std::runtime_error("another kind of control");
}

// One control as the page must show it. A label of nullopt means that the item must carry no label
// of its own, which is not the same as an empty text.
struct Expected {
  Kind kind;
  std::optional<std::string> label;
  const char* path;
};

using K = Kind;
const std::vector<std::pair<std::string, std::vector<Expected>>> panels{
    {"modes",
     {{K::switsch, std::nullopt, "mode"},
      {K::knob, std::nullopt, "tune"},
      {K::checkbox, std::nullopt, "scale/tune"},
      {K::checkbox, "FX", "fx"},
      {K::checkbox, std::nullopt, "chorus"},
      {K::checkbox, std::nullopt, "reverb"},
      {K::checkbox, std::nullopt, "patch/remain"},
      {K::switsch, "Clock Src", "clock"},
      {K::switsch, std::nullopt, "rhythm/edit"}}},
    {"src",
     {{K::select, "Tap Ctrl", "tap"},
      {K::select, "Hold Ctrl", "hold"},
      {K::select, "Peak Ctrl", "peak"},
      {K::switsch, "Vol Ctrl", "volume"},
      {K::switsch, "Aftert Ctrl", "aftertouch"},
      {K::knob, "Ctrl 1", "ctrl/0"},
      {K::knob, "Ctrl 2", "ctrl/1"},
      {K::knob, std::nullopt, "ctrl/channel"},
      {K::knob, std::nullopt, "patch/channel"}}},
    {"rcv",
     {{K::checkbox, "Rcv PgmCh", "rcv/pgmChange"},
      {K::checkbox, "Rcv Bank Sel", "rcv/bank/select"},
      {K::checkbox, "Rcv Ctrl Ch", "rcv/ctrl/change"},
      {K::checkbox, std::nullopt, "rcv/mod"},
      {K::checkbox, "Rcv Vol", "rcv/volume"},
      {K::checkbox, std::nullopt, "rcv/hold"},
      {K::checkbox, std::nullopt, "rcv/bend"},
      {K::checkbox, "Rcv After", "rcv/aftertouch"}}},
    {"prev",
     {{K::switsch, "Preview", "preview/mode"},
      {K::knob, "Key 1", "preview/key/0"},
      {K::knob, "Velo 1", "preview/velo/0"},
      {K::knob, "Key 2", "preview/key/1"},
      {K::knob, "Velo 2", "preview/velo/1"},
      {K::knob, "Key 3", "preview/key/2"},
      {K::knob, "Velo 3", "preview/velo/2"},
      {K::knob, "Key 4", "preview/key/3"},
      {K::knob, "Velo 4", "preview/velo/3"}}},
};

}  // namespace

TEST(JV1080SystemPage, FourPanelsInFourFullWidthRows) {
  const PatchController page = jv1080GlobalController();
  const auto* fields = page.patchFields();
  ASSERT_TRUE(fields);
  EXPECT_FALSE(fields->prefix);
  EXPECT_EQ(fields->color, 1);
  EXPECT_FALSE(fields->border);
  EXPECT_TRUE(fields->effects.empty());

  ASSERT_EQ(fields->layout.size(), 1u);
  const auto* grid = fields->layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 4u);
  for (std::size_t r = 0; r < 4; ++r) {
    ASSERT_EQ(grid->rows[r].row.size(), 1u);
    // One key with weight 1 stands alone in its row, and the four rows have the same height. The
    // key must be the id of the panel checked further down.
    EXPECT_EQ(grid->rows[r].row[0], (LayoutKeyWeight{panels[r].first, 1.0}));
    EXPECT_EQ(grid->rows[r].height, 1.0);
  }

  ASSERT_EQ(fields->builders.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& [id, expected] = panels[k];
    SCOPED_TRACE(id);
    const auto* panel = fields->builders[k].get<Builder::Panel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->id, id);
    EXPECT_TRUE(panel->prefix.empty());
    EXPECT_FALSE(panel->color);
    EXPECT_FALSE(panel->clearBG);
    // All controls of a panel sit in one row, so n below counts straight through the table's
    // entries.
    ASSERT_EQ(panel->items.size(), 1u);
    const auto& row = panel->items[0].items;
    // An ASSERT, since the loop indexes expected by the length of the page's row.
    ASSERT_EQ(row.size(), expected.size());
    for (std::size_t n = 0; n < row.size(); ++n) {
      const auto* basic = row[n].get<Item::Basic>();
      ASSERT_TRUE(basic) << n;
      EXPECT_EQ(kindOf(basic->control), expected[n].kind) << expected[n].path;
      EXPECT_EQ(basic->label, expected[n].label) << expected[n].path;
      EXPECT_EQ(basic->path, at(expected[n].path));
      EXPECT_FALSE(basic->id) << expected[n].path;
      EXPECT_FALSE(basic->width) << expected[n].path;
    }
  }
}

TEST(JV1080SystemPage, EveryControlIsAJV1080GlobalParameterOfEveryModel) {
  const PatchController page = jv1080GlobalController();
  int count = 0;
  for (const auto& builder : page.patchFields()->builders) {
    for (const auto& item : builder.get<Builder::Panel>()->items[0].items) {
      const SynthPath& path = *item.get<Item::Basic>()->path;
      const auto& own = jv1080GlobalWerk()->truss()->parms;
      // The comparisons below look the path up in own again, so a path it lacks must stop the test
      // here.
      ASSERT_TRUE(own.count(path)) << path.stringPath();
      // The longer blocks keep the same byte and values on that path.
      for (const auto* longer : {&jv2080GlobalWerk(), &jv1010GlobalWerk()}) {
        const Parm& p = (*longer)->truss()->parms.at(path);
        EXPECT_EQ(p.b, own.at(path).b) << path.stringPath();
        // Of the ranges only the upper end is compared.
        EXPECT_EQ(p.span.range().hi, own.at(path).span.range().hi) << path.stringPath();
      }
      ++count;
    }
  }
  // 9 + 9 + 8 + 9 controls; the fixed total keeps the loops from passing when they find too few
  // items.
  EXPECT_EQ(count, 35);
}

}  // namespace JV1080SystemPageTests
