/*
 * Checks the drum editor's pages as plain data: helpers dig panels, switchers, menus and displays
 * out of a controller's fields, and the tests compare them as text rows, paths and counts. The
 * partial's parameter table is the yardstick, so the paths that controls name are looked up in it.
 * Behaviour is driven by building a value body, wrapping it in a state with an event, prefix and
 * index, and reading the changes the page's effects answer with. Copy menus go the same way
 * through copyPaste, whose result holds only what the paste would write. Indices in code count
 * from 0 while most labels count from 1, so index 2 is the layer labelled 3.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiDrumPages.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiDrumPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using namespace PageEffects;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Event = PatchControllerState::Event;

namespace {

SynthPath at(const std::string& text) { return SynthPath::parsePath(text); }

// Builders of other kinds are skipped and the first panel with the id wins. A missing id throws
// with its name, so a renamed panel fails with a readable message instead of a null reference.
const Builder::Panel& panelIn(const PatchControllerBuilders& builders, const std::string& id) {
  for (const auto& b : builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return *p;
  }
  throw std::logic_error("no panel " + id);
}

// Relies on the page layout: the switcher is the first item of the first row in the panel called
// "switch". If that panel is empty, at() throws.
const Item::Switcher& switcherIn(const PatchControllerBuilders& builders) {
  return *panelIn(builders, "switch").items.at(0).items.at(0).get<Item::Switcher>();
}

// Counts all items over all rows, also those that edit no parameter, such as an envelope display
// or the name field. That is why these counts can be higher than the number of paths controlPaths
// finds.
std::size_t itemCount(const Builder::Panel& panel) {
  std::size_t n = 0;
  for (const auto& row : panel.items) n += row.items.size();
  return n;
}

/// Every control path of a page's panels, as the page's items name them.
std::vector<SynthPath> controlPaths(const PatchController& page) {
  std::vector<SynthPath> out;
  for (const auto& b : fields(page).builders) {
    const auto* p = b.get<Builder::Panel>();
    if (!p) continue;
    for (const auto& row : p->items) {
      for (const auto& item : row.items) {
        // Displays, name fields, switchers and a grid that carries only an id have no path here
        // and drop out. The panel's own prefix goes in front, but not the page's, so the result is
        // relative to the page: a layer page yields "on", not "wave/0/on".
        if (const auto* basic = item.get<Item::Basic>(); basic && basic->path) out.push_back(p->prefix + *basic->path);
      }
    }
  }
  return out;
}

// The set is built on the first call and shared by later ones, which keeps the many membership
// checks in the tests cheap.
const std::set<SynthPath>& partialPaths() {
  static const std::set<SynthPath> paths = [] {
    std::set<SynthPath> out;
    for (const auto& p : jdxiDrumPartialParms()) out.insert(p.path);
    return out;
  }();
  return paths;
}

/// A partial whose every parameter holds a different value inside its span.
SynthPathInts distinctPartial(int seed) {
  SynthPathInts out;
  int k = seed;
  for (const auto& p : jdxiDrumPartialParms()) {
    const auto r = p.span.range();
    // The counter moves on with each parameter and wraps at the width of the span, so the value
    // stays in range: for a span of 1 to 127 and k = 130 it is 1 + 130 % 127 = 4. Narrow spans
    // therefore repeat values, and a switch may come out as 0 or 1, so tests that depend on a
    // switch set it themselves afterwards.
    out.set(p.path, r.lo + (k++ % (r.hi - r.lo + 1)));
  }
  return out;
}

// A second menu is reported as a failure without stopping the test, while no menu at all throws,
// since there would be nothing to return a reference to.
const Effect::EditMenu& onlyMenu(const PatchControllerEffects& effects) {
  const Effect::EditMenu* found = nullptr;
  for (const auto& e : effects) {
    if (const auto* m = e.get<Effect::EditMenu>()) {
      EXPECT_EQ(found, nullptr) << "more than one menu";
      found = m;
    }
  }
  if (!found) throw std::logic_error("no menu");
  return *found;
}

// The display has to be the first item of the given row; rows count from 0, and a row outside the
// panel throws.
const Item::DisplayItem& envDisplay(const std::string& panel, int row) {
  const auto& items = panelIn(fields(jdxiDrumPartialMainController()).builders, panel).items.at(static_cast<std::size_t>(row)).items;
  return *items.at(0).get<Item::DisplayItem>();
}

// Envelope menus are told apart by the path they sit on, such as "pitch/env". The display of the
// same envelope carries that path as its id, which ties the two together.
const Effect::EditMenu& envMenu(const std::string& id) {
  for (const auto& e : fields(jdxiDrumPartialMainController()).effects) {
    if (const auto* m = e.get<Effect::EditMenu>(); m && m->path == at(id)) return *m;
  }
  throw std::logic_error("no menu " + id);
}

/// The points a display draws for the partial's values, after its own transform.
std::vector<DisplayPoint> drawn(const Item::DisplayItem& item, const SynthPathInts& values) {
  DisplayValues shown;
  // Each map reads one raw parameter value, scales it and files it under the display's own key. A
  // parameter absent from the values leaves its key out rather than counting as 0.
  for (const auto& map : item.maps) {
    const auto* src = map.get<PatchControllerDisplayMap::Src>();
    if (const auto v = values[src->path]) shown[map.displayKey()] = map.map(*v);
  }
  using Cmd = PatchControllerDisplay::PathCommand;
  std::vector<DisplayPoint> out;
  for (const auto& c : item.display.commands(shown)) {
    if (const auto* m = c.get<Cmd::Move>()) out.push_back(m->to);
    if (const auto* l = c.get<Cmd::AddLine>()) out.push_back(l->to);
    // A transform reaches back over the points collected so far and leaves later ones alone, so
    // the commands must be walked in order. Afterwards the points are in the coordinates of the
    // frame, where the tests expect y from 0 to 1.
    if (const auto* a = c.get<Cmd::Apply>()) {
      const auto t = PatchControllerDisplay::AffineTransform::of(a->commands);
      for (auto& p : out) p = t.apply(p);
    }
  }
  return out;
}

/// Copies the envelope `from` of `source` and pastes it onto the envelope `to`: what the paste writes.
SynthPathInts pasteEnv(const std::string& from, const SynthPathInts& source, const std::string& to) {
  const auto& target = envMenu(to);
  // One state plays both parts: the values are copied from it and the paste is worked out against
  // it. The result lists only the parameters written, so its count tells how many slots of the
  // target were reached.
  const auto state = stateOf(Event::patchReplace(), source);
  return target.pasted(copyPaste(envMenu(from), state, target), state, {});
}

/// The cell labels a page change sets on the key grid.
Strings gridLabels(const PatchControllerAttrChange& change) {
  // A change of the wrong kind yields a marker text instead of an exception, so the failed
  // comparison prints what was found in place of the labels.
  const auto* config = change.get<PatchControllerAttrChange::ConfigCtrl>();
  if (!config) return {"<not a configCtrl>"};
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
  if (!span || !span->span.isOptions()) return {"<not options>"};
  Strings out;
  for (const auto& [k, text] : span->span.options()) out.push_back(text);
  return out;
}

/// What the key page answers when octave page `page` is selected with the grid on `cell` (none when negative).
PatchControllerAttrChanges pageChange(int page, int cell) {
  PatchControllerControls controls;
  // The grid's cell is a control value under the id note/ctrl, not a parameter in the body. A
  // negative cell leaves the controls empty, which is how the page's fallback to cell 0 is
  // reached.
  if (cell >= 0) controls[SynthPath{note, ctrl}] = cell;
  return onState(jdxiDrumKeyController(), stateOf(Event::prefixChange(), {}, std::nullopt, page), controls);
}

Strings keyClick(int page, int cell) {
  for (const auto& e : fields(jdxiDrumKeyController()).effects) {
    // The command is found by the grid's id and called directly with the cell and the octave page.
    // It asks for no latest values, as the next check confirms, so handing it an empty set is
    // enough.
    if (const auto* c = e.get<Effect::ControlCommand>(); c && c->path == SynthPath{note, ctrl}) {
      EXPECT_TRUE(c->latestValues.empty());
      return describeAll(c->fn(cell, {}, page));
    }
  }
  return {"<no key command>"};
}

// The partial's editor wraps its paged frame in a single child named "t"; the switch, the row of
// buttons and the copy menu all live in that child.
const PatchController::Paged& partialFrame() { return *child(jdxiDrumPartialController(), "t").pagedFields(); }

}  // namespace

// ---- Wave-mix layers ----

TEST(JDXiDrumWMT, LayerEditorShowsTheLayerItsSwitchChooses) {
  const PatchController& wmt = jdxiDrumWMTController();
  const auto& f = fields(wmt);
  ASSERT_TRUE(f.prefix);
  // The prefix turns the switch's index into the path of the layer edited, so the controls
  // themselves can name paths relative to a layer.
  EXPECT_EQ(f.prefix->path(2), std::optional<SynthPath>(at("wave/2")));
  const auto& layerSwitch = switcherIn(f.builders);
  EXPECT_EQ(layerSwitch.label, std::optional<std::string>("WMT"));
  EXPECT_EQ(layerSwitch.options, (Strings{"1", "2", "3", "4"}));
  EXPECT_EQ(panelIn(f.builders, "switch").color, 3);
  EXPECT_EQ(panelIn(f.builders, "button").color, 3);
  EXPECT_EQ(builderIds(wmt), (Strings{"switch", "on", "fxm", "button", "level", "velo"}));
  // The four counts add up to 18, the number of control paths found below, so each item in these
  // panels edits a parameter.
  for (const auto& [id, n] : {std::pair{"on", 4u}, {"fxm", 3u}, {"level", 7u}, {"velo", 4u}}) {
    EXPECT_EQ(itemCount(panelIn(f.builders, id)), n) << id;
    EXPECT_EQ(panelIn(f.builders, id).color, 3) << id;
  }
  EXPECT_EQ(
      rowsOf(builder(wmt, "velo")),
      (std::vector<Strings>{{"Fade\u2192@_velo_fade_lo", "Velo Lo@_velo_range_lo", "Velo Hi@_velo_range_hi", "\u2190Fade@_velo_fade_hi"}}));
  // Paths come out relative to the layer, so a layer's prefix is added before looking them up in
  // the partial's table.
  const auto paths = controlPaths(wmt);
  ASSERT_EQ(paths.size(), 18u);
  for (const auto& p : paths) EXPECT_TRUE(partialPaths().count(at("wave/3") + p)) << keyOf(p);

  // Layer 3 chosen: its values drive the dimming; layer 1's do not.
  ASSERT_EQ(f.effects.size(), 8u);
  EXPECT_TRUE(f.effects[3].get<Effect::EditMenu>());
  // These states hold values relative to the layer and no prefix. The later ones hold a whole
  // partial and pass the layer's prefix and index, so they also show that the prefix is applied.
  EXPECT_EQ(zv::testing::answer(f.effects[0], replaced({{at("number/0"), 0}})), (Strings{"dimItem(true, _number_0, -)"}));
  EXPECT_EQ(zv::testing::answer(f.effects[2], replaced({{at("fxm/on"), 0}})), (Strings{"dimPanel(true, fxm, -)"}));
  SynthPathInts values = distinctPartial(1);
  // The generated values may leave a layer or its FXM off. Turning all of them on first means that
  // only the zeros set afterwards can cause a dim.
  for (int w = 0; w < 4; ++w) {
    values.set(at("wave/" + std::to_string(w) + "/on"), 1);
    values.set(at("wave/" + std::to_string(w) + "/fxm/on"), 1);
  }
  values.set(at("wave/2/number/1"), 0);
  // Layer 1 gets a nonzero right wave while layer 3 has 0, so the same body must dim the item
  // under prefix wave/2 and not under wave/0.
  values.set(at("wave/0/number/1"), 9);
  values.set(at("wave/2/fxm/on"), 0);
  const auto dims = onStateText(wmt, stateOf(Event::patchReplace(), values, at("wave/2"), 2));
  EXPECT_TRUE(contains(dims, "dimItem(true, _number_1, -)"));
  EXPECT_TRUE(contains(dims, "dimPanel(true, fxm, -)"));
  EXPECT_TRUE(contains(onStateText(wmt, stateOf(Event::patchReplace(), values, at("wave/0"), 0)), "dimItem(false, _number_1, -)"));

  // Layer 1 off: its four panels dim, the layer switch and the copy button stay.
  values.set(at("wave/0/on"), 0);
  // FXM and both waves are on here, so the dimming of the "fxm" panel can only come from the
  // layer's own switch.
  values.set(at("wave/0/fxm/on"), 1);
  values.set(at("wave/0/number/0"), 3);
  values.set(at("wave/0/number/1"), 4);
  Strings off;
  for (std::size_t k = 4; k < 8; ++k) {
    const auto a = zv::testing::answer(f.effects[k], stateOf(Event::patchReplace(), values, at("wave/0"), 0));
    off.insert(off.end(), a.begin(), a.end());
  }
  EXPECT_EQ(off, (Strings{"dimPanel(true, on, -)", "dimPanel(true, fxm, -)", "dimPanel(true, level, -)", "dimPanel(true, velo, -)"}));
  // The whole page is asked this time, not just four effects. A dimmed switch or button would get
  // in the way of choosing or copying another layer while this one is off.
  for (const auto& line : onStateText(wmt, stateOf(Event::patchReplace(), values, at("wave/0"), 0))) {
    EXPECT_EQ(line.find("switch"), std::string::npos) << line;
    EXPECT_EQ(line.find("button"), std::string::npos) << line;
  }
}

TEST(JDXiDrumWMT, LayerMenuCopiesOneLayerOntoAnother) {
  const auto& menu = onlyMenu(fields(jdxiDrumWMTController()).effects);
  EXPECT_EQ(menu.path, std::optional<SynthPath>(at("button")));
  EXPECT_EQ(menu.type, "JDXiDrWMT");
  EXPECT_FALSE(menu.init);
  EXPECT_FALSE(menu.rand);
  EXPECT_TRUE(menu.items.empty());
  std::vector<SynthPath> layer;
  for (const auto& p : jdxiDrumPartialParms()) {
    // Dropping the two leading parts, "wave/0", leaves paths relative to a layer, the form in
    // which the menu lists them.
    if (p.path.starts(at("wave/0"))) layer.push_back(p.path.subpath(2));
  }
  ASSERT_EQ(layer.size(), 18u);
  // The list is the same for the first and the last layer, so a value copied from a slot in one
  // layer has the matching slot in the other.
  EXPECT_EQ(menu.pathsFn(0), layer);
  EXPECT_EQ(menu.pathsFn(3), layer);

  SynthPathInts values = distinctPartial(5);
  // The copy reads through prefix wave/0 and the paste is aimed at index 3. What comes back is
  // keyed relative to the target layer, hence the lookup by bare path on one side and by wave/0
  // plus path on the other.
  const SynthPathInts pasted = copyPaste(menu, stateOf(Event::patchReplace(), values, at("wave/0"), 0), menu, 3);
  EXPECT_EQ(pasted.count(), 18u);
  for (const auto& p : layer) EXPECT_EQ(pasted[p], values[at("wave/0") + p]) << keyOf(p);
}

TEST(JDXiDrumWMT, PageShowsFourColumnsHeadedByTheirLayer) {
  const PatchController& page = jdxiDrumWMTPageController();
  const auto& builders = fields(page).builders;
  ASSERT_EQ(builders.size(), 1u);
  // One column controller is repeated four times instead of four being built. What sets the
  // columns apart is the child index, which serves as the layer index too.
  const auto* columns = builders[0].get<Builder::Children>();
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->count, 4);
  EXPECT_EQ(columns->childId(3), "p3");
  const PatchController& column = *columns->child;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(columns->childIndex(0, k), k);
  EXPECT_EQ(controlPaths(column).size(), 18u);
  for (const auto& p : controlPaths(column)) EXPECT_TRUE(partialPaths().count(at("wave/1") + p)) << keyOf(p);
  EXPECT_EQ(rowsOf(builder(column, "on")),
            (std::vector<Strings>{{"WMT@_on", "Gain@_wave_gain"}, {"Wave L@_number_0", "Wave R@_number_1"}}));

  // The shared column is built with the plain label "WMT", so the number has to be set when a
  // column learns its index: index 0 becomes "WMT 1".
  for (int k = 0; k < 4; ++k) EXPECT_EQ(onIndex(column, k), (Strings{"setCtrlLabel(_on, WMT " + std::to_string(k + 1) + ")"}));
  EXPECT_EQ(describeAll(jdxiWMTLayerLabelChange(2)), (Strings{"setCtrlLabel(_on, WMT 3)"}));

  // Layer 2's right wave off dims "Wave R" of column 2 only; layer 3 off dims column 3 whole.
  SynthPathInts values = distinctPartial(2);
  // All layers start on with right waves 20 to 23, none of them 0, so that the two zeros written
  // after the loop are the only reason for a dim.
  for (int w = 0; w < 4; ++w) {
    values.set(at("wave/" + std::to_string(w) + "/on"), 1);
    values.set(at("wave/" + std::to_string(w) + "/number/1"), 20 + w);
  }
  values.set(at("wave/1/number/1"), 0);
  values.set(at("wave/2/on"), 0);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto shown = onStateText(column, stateOf(Event::patchReplace(), values, at("wave/" + std::to_string(k)), k));
    EXPECT_EQ(contains(shown, "dimItem(true, _number_1, -)"), k == 1);
    // The dash in place of a panel id marks a dim that covers the whole column, unlike the layer
    // editor, where four panels are dimmed by name.
    EXPECT_EQ(contains(shown, "dimPanel(true, -, -)"), k == 2);
  }
}

// ---- Main page ----

TEST(JDXiDrumMain, PanelsHoldThePartialsControls) {
  const PatchController& main = jdxiDrumPartialMainController();
  // The main page has no prefix because its paths are already relative to the partial; the
  // embedded layer editor adds the layer's part itself.
  EXPECT_FALSE(fields(main).prefix);
  EXPECT_EQ(builderIds(main), (Strings{"wmt", "pitch", "filter", "amp", "out"}));
  EXPECT_EQ(builderIds(child(main, "wmt")), builderIds(jdxiDrumWMTController()));
  for (const auto& [id, n] : {std::pair{"pitch", 18u}, {"filter", 21u}, {"amp", 19u}, {"out", 5u}}) {
    EXPECT_EQ(itemCount(panelIn(fields(main).builders, id)), n) << id;
    EXPECT_EQ(panelIn(fields(main).builders, id).color, 2) << id;
  }
  // Each text is a label, "@" and the path joined by underscores. Labels count from 1 and paths
  // from 0, so T4 is time/3. L0 is stored at index -1, which lets L1 to L4 keep the indices 0 to
  // 3.
  EXPECT_EQ(
      rowsOf(builder(main, "pitch")),
      (std::vector<Strings>{{"Coarse@_coarse", "Fine@_fine", "Rand Pitch@_random_pitch", "Bend@_bend"},
                            {"display", "Env Depth@_pitch_env_depth", "\u2190 Velo@_pitch_env_velo", "Velo\u2192T4@_pitch_env_time_3_velo"},
                            {"Velo\u2192T1@_pitch_env_time_0_velo", "T1@_pitch_env_time_0", "T2@_pitch_env_time_1", "T3@_pitch_env_time_2",
                             "T4@_pitch_env_time_3"},
                            {"L0@" + keyOf(at("pitch/env/level/-1")), "L1@_pitch_env_level_0", "L2@_pitch_env_level_1",
                             "L3@_pitch_env_level_2", "L4@_pitch_env_level_3"}}));
  const auto filterRows = rowsOf(builder(main, "filter"));
  ASSERT_EQ(filterRows.size(), 4u);
  EXPECT_EQ(filterRows[1],
            (Strings{"display", "Env Depth@_filter_env_depth", "Velo\u2192Env@_filter_env_velo", "Velo\u2192T4@_filter_env_time_3_velo"}));
  EXPECT_EQ(filterRows[2].back(), "Env Velo Crv@_filter_env_velo_curve");
  const auto ampRows = rowsOf(builder(main, "amp"));
  // The amp envelope has only the levels L1 to L3, with neither an L0 nor an L4, so its last row
  // has room for the mute group and the relative level.
  ASSERT_EQ(ampRows.size(), 4u);
  EXPECT_EQ(ampRows[3], (Strings{"Mute Group@_mute_group", "L1@_amp_env_level_0", "L2@_amp_env_level_1", "L3@_amp_env_level_2",
                                 "Rltv Lvl@_level_adjust"}));
  // The name field is no control of a parameter; "Delay" is the send stored as `chorus`.
  const auto& out = panelIn(fields(main).builders, "out");
  ASSERT_EQ(out.items.size(), 2u);
  // The name field has the empty path, meaning the partial itself, as a name is not in the
  // parameter table. The text rows below leave it out, so the first row shows only "Output"
  // although it holds two items.
  const auto* name = out.items[0].items.at(0).get<Item::Name>();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->label, std::optional<std::string>("Name"));
  EXPECT_EQ(name->path, SynthPath{});
  EXPECT_EQ(rowsOf(builder(main, "out")),
            (std::vector<Strings>{{"Output@_out_assign"}, {"Direct@_out_level", "Delay@_chorus", "Reverb@_reverb"}}));

  // Every control edits a parameter the partial has, and none twice.
  const auto paths = controlPaths(main);
  // These are the item counts from above less what edits no parameter: "out" counts 4 instead of 5
  // because of the name, and 3 goes for the envelope displays, giving 59. The layer editor is a
  // child and not a panel, so its controls aren't included.
  EXPECT_EQ(paths.size(), 18u + 21u + 19u + 4u - 3u);
  std::set<SynthPath> seen;
  for (const auto& p : paths) {
    EXPECT_TRUE(partialPaths().count(p)) << keyOf(p);
    EXPECT_TRUE(seen.insert(p).second) << keyOf(p);
  }
  EXPECT_EQ(fields(main).layout.size(), 3u);
}

TEST(JDXiDrumMain, EnvelopeDisplaysDrawTheirPartsOfThePartial) {
  struct Case {
    const char* panel;
    const char* label;
    const char* id;
    std::vector<std::string> keys;
  };
  // These are the display's own keys, not parameter paths: L0 is called start/level here, while
  // its source is level/-1. The amp lacks that key and level/3, which leaves it seven.
  const std::vector<std::string> nine{"time/0", "time/1", "time/2", "time/3", "level/0", "level/1", "level/2", "level/3", "start/level"};
  const Case cases[] = {
      {"pitch", "Pitch", "pitch/env", nine},
      {"filter", "Filter", "filter/env", nine},
      {"amp", "Amp", "amp/env", {"time/0", "time/1", "time/2", "time/3", "level/0", "level/1", "level/2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // In all three panels the display leads the second row, hence row 1.
    const auto& item = envDisplay(c.panel, 1);
    EXPECT_EQ(item.label, std::optional<std::string>(c.label));
    EXPECT_EQ(item.id, std::optional<SynthPath>(at(c.id)));
    EXPECT_FALSE(item.width);
    std::vector<std::string> keys;
    for (const auto& map : item.maps) {
      // The text form of a path begins with a separator, which is cut off to compare with the
      // plain keys.
      keys.push_back(map.displayKey().stringPath().substr(1));
      const auto* src = map.get<PatchControllerDisplayMap::Src>();
      ASSERT_TRUE(src);
      EXPECT_TRUE(src->path.starts(at(c.id)));
      EXPECT_TRUE(partialPaths().count(src->path)) << keyOf(src->path);
    }
    EXPECT_EQ(keys, c.keys);
  }
  EXPECT_DOUBLE_EQ(jdxiEnvTimeMap(3).map(127), 1.0);
  EXPECT_DOUBLE_EQ(jdxiEnvTimeMap(3).map(0), 0.0);
  EXPECT_EQ(jdxiEnvTimeMap(2).displayKey(), at("time/2"));
  // A signed level is centred on 64 with 63 steps to each side: (1 - 64) / 63 = -1 and (127 - 64)
  // / 63 = 1. An unsigned one runs from 0 to 1 like the times.
  EXPECT_DOUBLE_EQ(jdxiEnvLevelMap(1, true).map(64), 0.0);
  EXPECT_DOUBLE_EQ(jdxiEnvLevelMap(1, true).map(127), 1.0);
  EXPECT_DOUBLE_EQ(jdxiEnvLevelMap(1, true).map(1), -1.0);
  EXPECT_DOUBLE_EQ(jdxiEnvLevelMap(1, false).map(127), 1.0);
  EXPECT_DOUBLE_EQ(jdxiEnvLevelMap(1, false).map(0), 0.0);

  // The pitch envelope is drawn about the centre line: L0 64, L1 127, then back to 64.
  SynthPathInts pitchEnv{{at("pitch/env/level/-1"), 64},
                         {at("pitch/env/level/0"), 127},
                         {at("pitch/env/level/1"), 64},
                         {at("pitch/env/level/2"), 64},
                         {at("pitch/env/level/3"), 64}};
  for (int k = 0; k < 4; ++k) pitchEnv.set(at("pitch/env/time/" + std::to_string(k)), 64);
  const auto pitchPoints = drawn(envDisplay("pitch", 1), pitchEnv);
  // The first and last points close the drawing's outline below its frame.
  ASSERT_GE(pitchPoints.size(), 5u);
  // Signed levels are squeezed into the frame's height, so the centre value 64 lands at 0.5 and
  // 127 at the top. Point 1 is the start level and point 2 is L1, as point 0 only closes the
  // outline.
  EXPECT_DOUBLE_EQ(pitchPoints[1].y, 0.5);
  EXPECT_DOUBLE_EQ(pitchPoints[2].y, 1.0);
  // The end of the curve is the last point but one, for the same reason. It must reach the right
  // edge of the frame.
  const auto& pitchEnd = pitchPoints[pitchPoints.size() - 2];
  EXPECT_DOUBLE_EQ(pitchEnd.y, 0.5);
  EXPECT_DOUBLE_EQ(pitchEnd.x, 1.0);

  // The amp envelope starts at 0 and falls to 0 after T4, whatever L3 holds.
  SynthPathInts ampEnv{{at("amp/env/level/0"), 127}, {at("amp/env/level/1"), 100}, {at("amp/env/level/2"), 127}};
  for (int k = 0; k < 4; ++k) ampEnv.set(at("amp/env/time/" + std::to_string(k)), 40);
  const auto ampPoints = drawn(envDisplay("amp", 1), ampEnv);
  ASSERT_GE(ampPoints.size(), 5u);
  EXPECT_DOUBLE_EQ(ampPoints[1].y, 0.0);
  EXPECT_DOUBLE_EQ(ampPoints[2].y, 1.0);
  EXPECT_DOUBLE_EQ(ampPoints[ampPoints.size() - 2].y, 0.0);
}

TEST(JDXiDrumMain, EnvelopeMenusPasteInsideTheTargetsSpans) {
  // Builds the slot order the menus must list: four times, then the levels, then the start level.
  // Pasting matches slots by position, so reordering them would send values to the wrong
  // parameter.
  const auto envList = [](const std::string& env, bool amp) {
    std::vector<SynthPath> out;
    for (int k = 0; k < 4; ++k) out.push_back(at(env + "/time/" + std::to_string(k)));
    for (int k = 0; k < (amp ? 3 : 4); ++k) out.push_back(at(env + "/level/" + std::to_string(k)));
    // The amp has no fourth level, so the bare path amp/env, which is no parameter, holds that
    // place. It keeps the amp's eighth slot level with L4 of the others.
    out.push_back(amp ? at(env) : at(env + "/level/-1"));
    return out;
  };
  const auto& effects = fields(jdxiDrumPartialMainController()).effects;
  ASSERT_EQ(effects.size(), 3u);
  for (const auto& [id, amp] : {std::pair{"pitch/env", false}, {"filter/env", false}, {"amp/env", true}}) {
    SCOPED_TRACE(id);
    const auto& menu = envMenu(id);
    // The three menus carry one type, in line with the pastes from one envelope to another below.
    EXPECT_EQ(menu.type, "JDXiRateLevelEnvelope");
    EXPECT_FALSE(menu.init);
    EXPECT_FALSE(menu.rand);
    EXPECT_TRUE(menu.items.empty());
    EXPECT_EQ(menu.pathsFn(0), envList(id, amp));
  }

  SynthPathInts partial = distinctPartial(3);
  // Each group gets its own range of ten, so a pasted value shows where it came from: 32 is the
  // amp's T3 and 42 the pitch's L3. All lie between 1 and 127, so no limit of a span interferes
  // yet.
  for (int k = 0; k < 4; ++k) {
    partial.set(at("pitch/env/time/" + std::to_string(k)), 10 + k);
    partial.set(at("filter/env/time/" + std::to_string(k)), 20 + k);
    partial.set(at("amp/env/time/" + std::to_string(k)), 30 + k);
    partial.set(at("pitch/env/level/" + std::to_string(k)), 40 + k);
    partial.set(at("filter/env/level/" + std::to_string(k)), 50 + k);
  }
  for (int k = 0; k < 3; ++k) partial.set(at("amp/env/level/" + std::to_string(k)), 60 + k);
  partial.set(at("pitch/env/level/-1"), 70);
  partial.set(at("filter/env/level/-1"), 80);

  // Pitch onto filter: all nine carry over.
  const auto pitchOnFilter = pasteEnv("pitch/env", partial, "filter/env");
  EXPECT_EQ(pitchOnFilter.count(), 9u);
  const auto filterPaths = envList("filter/env", false);
  const auto pitchPaths = envList("pitch/env", false);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(pitchOnFilter[filterPaths[k]], partial[pitchPaths[k]]) << k;

  // Amp onto filter: T1-T4 and L1-L3, the amp envelope's end at 0 as L4; L0 stays.
  const auto ampOnFilter = pasteEnv("amp/env", partial, "filter/env");
  // The amp's eight slots fill the filter's first eight. The ninth, L0, has no source and is left
  // out of the result instead of being set to 0.
  EXPECT_EQ(ampOnFilter.count(), 8u);
  EXPECT_EQ(ampOnFilter[at("filter/env/time/2")], std::optional<int>(32));
  EXPECT_EQ(ampOnFilter[at("filter/env/level/2")], std::optional<int>(62));
  EXPECT_EQ(ampOnFilter[at("filter/env/level/3")], std::optional<int>(0));
  EXPECT_FALSE(ampOnFilter[at("filter/env/level/-1")]);

  // Pitch onto amp: only T1-T4 and L1-L3; the eighth value lands on no parameter.
  const auto pitchOnAmp = pasteEnv("pitch/env", partial, "amp/env");
  // The ninth pitch value has no slot in the amp's list, and the eighth slot is the placeholder,
  // so seven writes remain.
  EXPECT_EQ(pitchOnAmp.count(), 7u);
  const auto ampPaths = envList("amp/env", true);
  for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(pitchOnAmp[ampPaths[k]], partial[pitchPaths[k]]) << k;
  EXPECT_EQ(pitchOnAmp[at("amp/env/level/2")], std::optional<int>(42));
  EXPECT_FALSE(pitchOnAmp[at("amp/env")]);

  // A pitch level can't be 0: the amp's implied end and the filter's zero levels become 1.
  EXPECT_EQ(pasteEnv("amp/env", partial, "pitch/env")[at("pitch/env/level/3")], std::optional<int>(1));
  partial.set(at("filter/env/level/0"), 0);
  partial.set(at("filter/env/level/-1"), 0);
  const auto filterOnPitch = pasteEnv("filter/env", partial, "pitch/env");
  EXPECT_EQ(filterOnPitch[at("pitch/env/level/0")], std::optional<int>(1));
  // L0 is the exception: its span begins at 0, so a zero passes unchanged, while L1 to L4 begin at
  // 1 and raise it.
  EXPECT_EQ(filterOnPitch[at("pitch/env/level/-1")], std::optional<int>(0));
}

// ---- Kit, keys and partial frame ----

TEST(JDXiDrumKitPage, KitPageShowsOneKeyPageForFourOctaves) {
  const auto& kit = *jdxiDrumKitController().pagedFields();
  EXPECT_EQ(switcherIn(kit.builders).options, (Strings{"2", "3", "4", "5"}));
  EXPECT_FALSE(switcherIn(kit.builders).label);
  EXPECT_EQ(panelIn(kit.builders, "switch").color, 1);
  EXPECT_EQ(panelIn(kit.builders, "level").color, 1);
  EXPECT_EQ(rowsOf(kit.builders.at(1)), (std::vector<Strings>{{"Level@_common_level"}}));
  const auto* map = kit.pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  // Four keys lead to a single page stored under "tone". The octave pages differ only in the index
  // they pass on, which the key page uses for its labels and partial numbers.
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{at("tone/0"), at("tone/1"), at("tone/2"), at("tone/3")}));
  ASSERT_EQ(map->pages.size(), 1u);
  EXPECT_EQ(builderIds(*map->pages.at(SynthPath{tone})), (Strings{"grid", "tone"}));

  const auto& grid = panelIn(fields(jdxiDrumKeyController()).builders, "grid");
  ASSERT_EQ(itemCount(grid), 1u);
  const auto* basic = grid.items[0].items[0].get<Item::Basic>();
  ASSERT_TRUE(basic);
  const auto* cells = basic->control.get<PatchControllerControl::Grid>();
  ASSERT_TRUE(cells);
  EXPECT_EQ(cells->cols, 12);
  // Without a path the grid edits no parameter. Its id is what the key command and the page-change
  // effect use to reach it.
  EXPECT_FALSE(basic->path);
  EXPECT_EQ(basic->id, (SynthPath{note, ctrl}));
  EXPECT_EQ(basic->width, 12.0);
}

TEST(JDXiDrumKitPage, KeyLabelsNameNoteAndDrum) {
  // The partial number is page * 12 + cell. With 37 partials the last page holds only number 36,
  // and the other eleven cells show "--". From D4 on the keys have a note name but no drum name.
  const std::vector<Strings> pages{
      {"C2 BD1", "C#2 Rim", "D2 BD2", "D#2 Clap", "E2 BD3", "F2 SD1", "F#2 CHH", "G2 SD2", "G#2 PHH", "A2 SD3", "A#2 OHH", "B2 SD4"},
      {"C3 Tom1", "C#3 Prc1", "D3 Tom2", "D#3 Prc2", "E3 Tom3", "F3 Prc3", "F#3 Cym1", "G3 Prc4", "G#3 Cym2", "A3 Prc5", "A#3 Cym3",
       "B3 Hit"},
      {"C4 Oth1", "C#4 Oth2", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4"},
      {"C5", "--", "--", "--", "--", "--", "--", "--", "--", "--", "--", "--"},
  };
  for (int p = 0; p < 4; ++p) {
    const auto changes = pageChange(p, 0);
    ASSERT_FALSE(changes.empty());
    // The label change has to come first in the list, since it is read from position 0.
    EXPECT_EQ(gridLabels(changes[0]), pages[static_cast<std::size_t>(p)]) << p;
  }
  EXPECT_EQ(jdxiDrumKeyLabel(36), "C5");
  EXPECT_EQ(jdxiDrumKeyLabel(37), "--");
}

TEST(JDXiDrumKitPage, KeySelectAndPageChangeStayInsideTheKit) {
  // Page 1, cell 5 is partial 1 * 12 + 5 = 17, and its note is 36 + 17 = 53.
  EXPECT_EQ(keyClick(1, 5), (Strings{"setIndex(tone, 17)", "midiNote(0, 53, 100, 500)"}));
  EXPECT_EQ(keyClick(3, 0), (Strings{"setIndex(tone, 36)", "midiNote(0, 72, 100, 500)"}));
  // A "--" cell sounds its note and keeps the partial shown.
  EXPECT_EQ(keyClick(3, 1), (Strings{"midiNote(0, 73, 100, 500)"}));
  EXPECT_EQ(keyClick(3, 11), (Strings{"midiNote(0, 83, 100, 500)"}));

  // Page "3" to page "2" with cell 5 chosen: partial 5 is shown, nothing sounds.
  EXPECT_EQ(describeAll(pageChange(0, 5)), (Strings{"configCtrl(_note_ctrl, span options)", "setIndex(tone, 5)"}));
  // With no cell known the page falls back to its first key, 2 * 12 + 0 = 24.
  EXPECT_EQ(describeAll(pageChange(2, -1)), (Strings{"configCtrl(_note_ctrl, span options)", "setIndex(tone, 24)"}));
  // Landing on a "--" cell shows the last partial and moves the grid onto it.
  EXPECT_EQ(describeAll(pageChange(3, 5)),
            (Strings{"configCtrl(_note_ctrl, span options)", "setIndex(tone, 36)", "setValue(_note_ctrl, 0)"}));
  // Only a new octave page moves the grid; other states leave it.
  EXPECT_TRUE(onState(jdxiDrumKeyController(), replaced({}, std::nullopt, 1), {{SynthPath{note, ctrl}, 3}}).empty());

  // Runs through all 48 pairs of page and cell, both for a page change and for a click, because
  // the cells after number 36 exist on the grid but not in the kit.
  for (int p = 0; p < 4; ++p) {
    for (int cell = 0; cell < 12; ++cell) {
      const auto changes = pageChange(p, cell);
      const auto clicked = jdxiDrumKeySelectChanges(cell, {}, p);
      for (const auto* list : {&changes, &clicked}) {
        for (const auto& c : *list) {
          if (const auto* s = c.get<PatchControllerAttrChange::SetIndex>()) {
            EXPECT_LE(s->index, 36) << p << "/" << cell;
          }
        }
      }
    }
  }
}

TEST(JDXiDrumKitPage, PartialFrameAndItsCopyMenu) {
  const auto& editor = fields(jdxiDrumPartialController());
  ASSERT_TRUE(editor.prefix);
  EXPECT_EQ(editor.prefix->path(17), std::optional<SynthPath>(at("partial/17")));
  EXPECT_EQ(builderIds(jdxiDrumPartialController()), (Strings{"t"}));

  const auto& frame = partialFrame();
  EXPECT_EQ(switcherIn(frame.builders).options, (Strings{"Main", "WMT"}));
  EXPECT_EQ(panelIn(frame.builders, "switch").color, 2);
  // The frame's paths are relative to the partial, so the four layer switches name their layer in
  // full. They stay within reach on both pages.
  EXPECT_EQ(rowsOf(frame.builders.at(1)),
            (std::vector<Strings>{{"WMT 1@_wave_0_on", "WMT 2@_wave_1_on", "WMT 3@_wave_2_on", "WMT 4@_wave_3_on", "Single@_assign_type",
                                   "WMT Velo@_wave_velo", "Rx Expr@_rcv_expression", "Rx Hold-1@_rcv_hold", "1-shot@_oneShot"}}));
  // The pages stand in the order of the switch's options, "Main" then "WMT". The text "p*4" stands
  // for the repeated column of the layer page.
  const auto* pages = frame.pages.get<PatchControllerPageSetup::Controllers>();
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->pages.size(), 2u);
  EXPECT_EQ(builderIds(*pages->pages[0]), builderIds(jdxiDrumPartialMainController()));
  EXPECT_EQ(builderIds(*pages->pages[1]), (Strings{"p*4"}));

  const auto& menu = onlyMenu(frame.effects);
  EXPECT_EQ(menu.path, std::optional<SynthPath>(at("button")));
  EXPECT_EQ(menu.type, "JDXiDrumPartial");
  EXPECT_FALSE(menu.init);
  EXPECT_FALSE(menu.rand);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].title(), "Load/Save...");
  const auto* popover = menu.items[0].get<PatchControllerMenuItem::FilePopover>();
  ASSERT_TRUE(popover);
  EXPECT_EQ(popover->path, at("rhythm/partial"));
  std::vector<SynthPath> listed;
  for (const auto& p : jdxiDrumPartialParms()) listed.push_back(p.path);
  ASSERT_EQ(listed.size(), 136u);
  // The menu must list the entire table in table order, so a parameter added there has to appear
  // here too.
  EXPECT_EQ(menu.pathsFn(0), listed);

  // Key 3 copied onto key 20 of a kit: every parameter, and nothing that would rename it.
  SynthPathInts kit = distinctPartial(7).prefixed(at("partial/3"));
  // Both keys are filled, with seeds 33 apart, so values taken from key 20 by mistake would not
  // match those of key 3.
  kit = kit.merging(distinctPartial(40).prefixed(at("partial/20")));
  const SynthPathInts pasted = copyPaste(menu, stateOf(Event::patchReplace(), kit, at("partial/3"), 3), menu, 20);
  EXPECT_EQ(pasted.count(), 136u);
  for (const auto& p : listed) EXPECT_EQ(pasted[p], kit[at("partial/3") + p]) << keyOf(p);
  // The empty path is where the name field points, so its absence means that the target keeps its
  // name.
  EXPECT_FALSE(pasted[SynthPath{}]);
}

}  // namespace JDXiDrumPageTests
