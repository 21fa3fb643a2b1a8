/*
 * Pins down the page description types by building values through their factories and comparing
 * the contents with literal expectations. The helpers at the top turn items and controls into
 * short strings, so a test compares text and a failure shows which field differs. Effects are
 * checked by running them: an index goes in through `onIndex`, a state through `answer`, and the
 * changes that come back are compared as text. The tests climb from panel items to builders,
 * prefixes and page lists, then to whole pages and palettes that combine them. Small pages made by
 * `leaf` stand in for real content, often told apart by colour alone. No test depends on another
 * having run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "Fixtures/AttrChangeText.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchControllerTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::describeAll;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Prefix = PatchControllerPrefix;
using Effect = PatchControllerEffect;
using Constraint = PatchControllerConstraint;
using Strings = std::vector<std::string>;

namespace {

// The `opt` overloads print a missing value as a bare dash. A path prints as its layout key, so
// `{osc, i(1), on}` reads `_osc_1_on`.
std::string opt(const std::optional<SynthPath>& p) { return p ? p->layoutKey() : "-"; }
// The quotes keep a label whose text is a dash distinct from a missing label, and an empty label
// visible.
std::string opt(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "-"; }
// `%g` drops trailing zeros, so a width of 2.0 reads `2` and 0.5 stays `0.5`. The expected strings
// rely on that form.
std::string opt(const std::optional<double>& x) { return x ? formatNumber("%g", *x) : "-"; }

// Gives the control part of an item's text: the kind first, then whatever settings that kind
// carries. Kinds without a setting to compare print their name alone.
std::string control(const PatchControllerControl& c) {
  using C = PatchControllerControl;
  // `std::visit` needs the same return type from each lambda, hence `std::string("knob")` and not
  // a plain literal. With no catch-all lambda here, a kind added to the variant has to be given
  // its text before this builds.
  return std::visit(Overloaded{
                        [](const C::Spacer& s) { return "spacer " + formatNumber("%g", s.width); },
                        [](const C::Label& l) {
                          // The alignment prints as the enum's number, so reordering the enum
                          // changes the expected text. A leading label of size 13 in bold reads
                          // `label 1 13 bold`.
                          return "label " + std::to_string(static_cast<int>(l.align)) + " " + formatNumber("%g", l.size) +
                                 (l.bold ? " bold" : "");
                        },
                        [](const C::ImgSelect& i) {
                          // Spacing comes before the image names and holds its place with a dash
                          // when absent: `imgSelect 60x40 - saw sq` has images but no spacing,
                          // `imgSelect 60x40 8` has spacing but no images.
                          std::string s = "imgSelect " + formatNumber("%g", i.w) + "x" + formatNumber("%g", i.h) + " " + opt(i.spacing);
                          if (i.images) {
                            for (const auto& name : *i.images) s += " " + name;
                          }
                          return s;
                        },
                        [](const C::Grid& g) { return "grid " + std::to_string(g.cols); },
                        [](const C::ModeKnob& m) { return "modeKnob " + std::to_string(m.modes); },
                        [](const C::Knob&) { return std::string("knob"); },
                        [](const C::Checkbox&) { return std::string("checkbox"); },
                        [](const C::Switsch&) { return std::string("switsch"); },
                        [](const C::Select&) { return std::string("select"); },
                        [](const C::FullSlider&) { return std::string("fullSlider"); },
                        [](const C::Button&) { return std::string("button"); },
                        [](const C::Value&) { return std::string("value"); },
                        [](const C::Drag&) { return std::string("drag"); },
                    },
                    c.kind);
}

// Every field of a panel item, so "equal in every field" is one comparison.
std::string describe(const Item& item) {
  // Uses the same visiting scheme as `control`, whose text is nested as the first field of a basic
  // item. The remaining fields keep a fixed order, label, path, id, width, and the expected
  // strings must follow it.
  return std::visit(Overloaded{
                        [](const Item::Basic& b) {
                          return "basic(" + control(b.control) + ", " + opt(b.label) + ", " + opt(b.path) + ", " + opt(b.id) + ", " +
                                 opt(b.width) + ")";
                        },
                        [](const Item::Switcher& s) {
                          // Each option is closed by a bar, not merely separated by one, so a
                          // single option reads `A|` and three read `1|2|3|`. An empty list gives
                          // no bar at all.
                          std::string o;
                          for (const auto& option : s.options) o += option + "|";
                          return "switcher(" + opt(s.label) + ", " + o + ", " + opt(s.id) + ", " + opt(s.width) + ", " +
                                 (s.cols ? std::to_string(*s.cols) : "-") + ")";
                        },
                        [](const Item::DisplayItem& d) {
                          return "display(" + opt(d.label) + ", " + std::to_string(d.maps.size()) + " maps, " + opt(d.id) + ", " +
                                 opt(d.width) + ")";
                        },
                        [](const Item::Name& n) { return "name(" + opt(n.label) + ", " + n.path.layoutKey() + ", " + opt(n.id) + ")"; },
                        [](const Item::Nav& n) { return "nav(" + opt(n.label) + ", " + n.path.layoutKey() + ", " + opt(n.id) + ")"; },
                        [](const Item::RuroSwitcher& r) {
                          return "ruroSwitcher(" + opt(r.label) + ", " + std::to_string(r.options.size()) + ", " + opt(r.id) + ")";
                        },
                    },
                    item.kind);
}

// One string per item in the given order, so comparing two lists catches a missing, extra or
// swapped item as well as a changed field.
Strings describe(const std::vector<Item>& items) {
  Strings out;
  for (const auto& item : items) out.push_back(describe(item));
  return out;
}

// Throws because gtest's `ASSERT_` macros work only in functions returning void, and a reference
// cannot be null. The result is not a copy: it refers to what `patchFields()` points at, so
// callers keep the page in a named local while they use it.
const PatchController::Patch& fields(const PatchController& page) {
  const auto* p = page.patchFields();
  if (!p) throw std::runtime_error("not a patch page");
  return *p;
}

// What an index-change effect answers for an index.
Strings onIndex(const Effect& effect, int index) {
  // An effect of another kind answers with a marker text, so the comparison fails with a readable
  // message instead of a null pointer being followed.
  const auto* c = effect.get<Effect::IndexChange>();
  return c ? describeAll(c->fn(index)) : Strings{"<not an index change>"};
}

// A minimal page with one knob. The colour serves as a tag: `leaf(5)` is recognised later by
// reading 5 back, which tells which of several pages a lookup returned.
PatchController leaf(std::optional<int> color = std::nullopt) {
  return PatchController::patch(std::nullopt, color, std::nullopt, {Builder::grid({{Item::knob({cutoff})}})});
}

}  // namespace

// ---- Panel items ----

TEST(PatchControllerPanelItem, FactoriesFillTheirFields) {
  // Matched by position with `items` below, so an entry added to one list needs its partner at the
  // same place in the other. The first two are equal on purpose: a knob given just a path is the
  // same as one given a missing label and that path.
  const Strings expected{
      "basic(knob, -, _cutoff, -, -)",
      "basic(knob, -, _cutoff, -, -)",
      "basic(knob, \"Cutoff\", _cutoff, _x, 2)",
      "basic(checkbox, -, _on, -, -)",
      "basic(switsch, \"Mode\", _mode, -, -)",
      "basic(select, -, _wave, -, -)",
      "basic(fullSlider, -, _level, -, 3)",
      "basic(drag, \"Fine\", _fine, -, -)",
      "basic(value, \"Val\", _level, -, -)",
      "basic(modeKnob 4, -, _lfo, -, -)",
      "basic(modeKnob 2, \"LFO\", _lfo, _knob, -)",
      "basic(grid 3, \"Wave\", _wave, -, -)",
      "basic(imgSelect 60x40 - saw sq, \"Wave\", _wave, -, -)",
      "basic(imgSelect 60x40 8, -, _wave, -, 5)",
      "basic(label 1 13 bold, \"Osc\", -, -, -)",
      "basic(spacer 0.5, -, -, -, 0.5)",
      "basic(button, \"Go\", -, _button, -)",
      "basic(button, \"Go\", -, _x, -)",
  };
  // The optional path of a button lands in the id field, not the path field. Without it the id is
  // `_button`, with `{x}` it is `_x`, and the path stays a dash both times.
  const std::vector<Item> items{
      Item::knob({cutoff}),
      Item::knob(std::nullopt, SynthPath{cutoff}),
      Item::knob("Cutoff", SynthPath{cutoff}, SynthPath{x}, 2.0),
      Item::checkbox({on}),
      Item::switsch("Mode", SynthPath{mode}),
      Item::select({wave}),
      Item::fullSlider({level}, std::nullopt, 3.0),
      Item::drag("Fine", SynthPath{fine}),
      Item::value("Val", SynthPath{level}),
      Item::modeKnob({lfo}, std::nullopt, 4),
      Item::modeKnob("LFO", SynthPath{lfo}, SynthPath{knob}, 2),
      Item::grid("Wave", SynthPath{wave}, 3),
      Item::imgSelect("Wave", SynthPath{wave}, 60, 40, std::vector<std::string>{"saw", "sq"}),
      Item::imgSelect(std::nullopt, SynthPath{wave}, 60, 40, std::nullopt, 8.0, std::nullopt, 5.0),
      Item::label("Osc", ZVTextAlignment::leading, 13, true),
      Item::spacer(0.5),
      Item::button("Go"),
      Item::button("Go", SynthPath{x}),
  };
  EXPECT_EQ(describe(items), expected);
  // A spacer stores its width twice, in the control and in the item, which is why 0.5 appears at
  // both ends of its text. Building it by hand through `basic` has to pass both.
  EXPECT_EQ(describe(Item::spacer(0.5)), describe(Item::basic(PatchControllerControl::spacer(0.5), std::nullopt, std::nullopt,
                                                               std::nullopt, 0.5)));
}

// Covers what is read from or derived from an item after it is built: its id, its width, the item
// with its path moved, and the label to show.
TEST(PatchControllerPanelItem, IdsPathTransformsAndLabels) {
  const auto disp = Item::display(PatchControllerDisplay::adsrEnv(), "Env", {}, SynthPath{env});
  EXPECT_EQ(disp.id(), (SynthPath{env}));
  EXPECT_EQ(Item::knob({cutoff}, SynthPath{x}).id(), (SynthPath{x}));
  EXPECT_EQ(Item::knob({cutoff}).id(), std::nullopt);
  EXPECT_EQ(Item::switcher("Part", {"1", "2"}, SynthPath{switcher}).id(), (SynthPath{switcher}));
  EXPECT_EQ(Item::fullSlider({level}, std::nullopt, 3.0).width(), 3.0);

  // Puts `filter` in front, so `_cutoff` becomes `_filter_cutoff`. The id `_x` stays, since it
  // names the view in the layout and not a value.
  auto underFilter = [](const SynthPath& p) { return SynthPath{filter} + p; };
  EXPECT_EQ(describe(Item::knob({cutoff}, SynthPath{x}).pathTransform(underFilter)), "basic(knob, -, _filter_cutoff, _x, -)");
  // Names and navs hold a path too, yet the transform leaves it alone. Code that moves a panel
  // under a prefix cannot count on these items moving with it.
  for (const auto& untouched : {Item::label("Osc", ZVTextAlignment::center, 11, false), Item::name("Name", {sp::name}), disp,
                                Item::nav("Go", {perf}, SynthPath{nav}), Item::ruroSwitcher(std::nullopt, {"a"})}) {
    EXPECT_EQ(describe(untouched.pathTransform(underFilter)), describe(untouched));
  }

  struct Row {
    Item item;
    std::optional<std::string> label;
  };
  // A given label wins, then the path supplies the words, then the id. Each path element becomes
  // one word with only its first letter large, so `modWheel` gives `Modwheel`, and numbers print
  // as they are, negative ones included. The checkbox at `{lfo, on}` drops the final `on`, but
  // `{on}` alone keeps it, as nothing else would be left. A name item answers no label here even
  // though it was given one.
  const Row rows[] = {
      {Item::knob({osc, i(0), wave}), "Osc 0 Wave"},
      {Item::checkbox({lfo, on}), "Lfo"},
      {Item::checkbox({on}), "On"},
      {Item::knob({modWheel, deviceId}), "Modwheel Deviceid"},
      {Item::knob(std::nullopt, std::nullopt, SynthPath{env, i(-2)}), "Env -2"},
      {Item::knob("Given", SynthPath{cutoff}), "Given"},
      {Item::knob(std::nullopt, std::nullopt), std::nullopt},
      {Item::name("Name", {sp::name}), std::nullopt},
  };
  // The item's text is added to the failure message, because the loop sets no trace that would
  // tell the rows apart.
  for (const auto& row : rows) EXPECT_EQ(row.item.displayLabel(), row.label) << describe(row.item);
}

namespace {
constexpr std::string_view waveImages[] = {"saw", "sq"};
// Designated initializers must follow the order in which the record declares its fields, or the
// code does not compile. Fields left out keep their defaults, so each row states just what
// differs.
constexpr PanelItemRecord oscRow[] = {
    {.kind = PanelItemRecord::Kind::knob, .path = {cutoff}},
    {.kind = PanelItemRecord::Kind::knob, .label = "Cutoff", .path = {cutoff}, .id = {x}, .width = 2},
    {.kind = PanelItemRecord::Kind::modeKnob, .label = "LFO", .path = {lfo}, .id = {knob}, .count = 2},
    {.kind = PanelItemRecord::Kind::grid, .label = "Wave", .path = {wave}, .count = 3},
    {.kind = PanelItemRecord::Kind::imgSelect, .label = "Wave", .path = {wave}, .w = 60, .h = 40, .images = waveImages},
    {.kind = PanelItemRecord::Kind::label, .label = "Osc", .align = ZVTextAlignment::leading, .size = 13, .bold = true},
};
// Holds the cases where something is filled in or nested: a button with no id, which must come out
// as `_button`, and a path of three elements.
constexpr PanelItemRecord endRow[] = {
    {.kind = PanelItemRecord::Kind::spacer, .width = 0.5},
    {.kind = PanelItemRecord::Kind::button, .label = "Go"},
    {.kind = PanelItemRecord::Kind::checkbox, .path = {osc, i(1), on}},
};
// The spans only point at the arrays. Those live at namespace scope, so they have static storage,
// which both a constexpr span and later use of the rows need.
constexpr std::span<const PanelItemRecord> recordRows[] = {oscRow, endRow};
// Checked while compiling, which proves that the records, paths included, are complete constants
// and need no start-up code.
static_assert(oscRow[1].path.count == 1 && endRow[2].path.items[1] == i(1));
}  // namespace

TEST(PatchControllerPanelItem, RecordsBuildTheSameItemsAsTheFactories) {
  // Both sides go through `describe`, so the table form and the factory form must agree in each
  // printed field, not just in number and kind.
  EXPECT_EQ(describe(PanelItemRecord::items(oscRow)),
            describe(std::vector<Item>{Item::knob({cutoff}), Item::knob("Cutoff", SynthPath{cutoff}, SynthPath{x}, 2.0),
                                       Item::modeKnob("LFO", SynthPath{lfo}, SynthPath{knob}, 2), Item::grid("Wave", SynthPath{wave}, 3),
                                       Item::imgSelect("Wave", SynthPath{wave}, 60, 40, std::vector<std::string>{"saw", "sq"}),
                                       Item::label("Osc", ZVTextAlignment::leading, 13, true)}));
  // The second argument becomes the grid's prefix and the third its colour. The records carry no
  // row height, so each row comes out with height 1.
  const auto grid = Builder::gridRecords(recordRows, SynthPath{part}, 2);
  const auto* g = grid.get<Builder::Grid>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->prefix, (SynthPath{part}));
  EXPECT_EQ(g->color, 2);
  ASSERT_EQ(g->items.size(), 2u);
  EXPECT_EQ(g->items[1].h, 1);
  EXPECT_EQ(describe(g->items[1].items), (Strings{"basic(spacer 0.5, -, -, -, 0.5)", "basic(button, \"Go\", -, _button, -)",
                                                  "basic(checkbox, -, _osc_1_on, -, -)"}));
}

// ---- Builders ----

TEST(PatchControllerBuilder, FactoryPanelsAndRows) {
  // Each inner list is one row of the grid, and each row gets height 1 whatever number of items it
  // holds.
  const auto grid = Builder::grid(SynthPath{osc}, 1, true, {{Item::knob({cutoff}), Item::knob({reson})}, {Item::select({wave})}});
  const auto* g = grid.get<Builder::Grid>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->prefix, (SynthPath{osc}));
  EXPECT_EQ(g->color, 1);
  EXPECT_TRUE(g->clearBG);
  // The size is asserted, not just expected, because the next lines index the vector and an index
  // past its end is undefined behaviour. The same pattern recurs wherever elements are read by
  // position.
  ASSERT_EQ(g->items.size(), 2u);
  EXPECT_EQ(g->items[0].h, 1);
  EXPECT_EQ(g->items[1].h, 1);
  EXPECT_EQ(describe(g->items[1].items), Strings{"basic(select, -, _wave, -, -)"});
  // An empty grid is valid and holds no rows. It also shows the defaults: no prefix, and `clearBG`
  // off, unlike the one-item panels further down.
  const auto plain = Builder::grid({});
  EXPECT_TRUE(plain.get<Builder::Grid>()->items.empty());
  EXPECT_FALSE(plain.get<Builder::Grid>()->prefix);
  EXPECT_FALSE(plain.get<Builder::Grid>()->clearBG);

  struct Row {
    Builder builder;
    const char* id;
    std::optional<int> color;
    std::string item;
  };
  // Of the two numbers passed to `switcher`, the first is the column count and goes into the item,
  // the second is the colour and goes onto the panel: `3, 2` gives an item ending in 3 and a panel
  // of colour 2. Swapping them would still compile.
  const Row rows[] = {
      {Builder::button("...", 1), "button", 1, "basic(button, \"...\", -, _button, -)"},
      {Builder::switcher("Part", {"1", "2", "3"}, 3, 2), "switch", 2, "switcher(\"Part\", 1|2|3|, _switcher, -, 3)"},
      {Builder::switcher(std::nullopt, {"A"}), "switch", std::nullopt, "switcher(-, A|, _switcher, -, -)"},
      {Builder::nav("Perf", {perf}), "nav", std::nullopt, "nav(\"Perf\", _perf, _nav)"},
  };
  // These shortcuts all make a panel with one row of one item. The panel ids are fixed strings, so
  // a layout refers to `button`, `switch` or `nav`, and two of one sort on a page would share an
  // id.
  for (const auto& row : rows) {
    const auto* p = row.builder.get<Builder::Panel>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, row.id);
    EXPECT_TRUE(p->prefix.empty());
    EXPECT_EQ(p->color, row.color);
    EXPECT_TRUE(p->clearBG);
    ASSERT_EQ(p->items.size(), 1u);
    EXPECT_EQ(p->items[0].h, 1);
    EXPECT_EQ(describe(p->items[0].items), Strings{row.item});
  }

  // Joining keeps the order, left side first, so the nav is at position 1. Adding one more builder
  // in front of these two gives three.
  const auto joined = PatchControllerBuilders{} << PatchControllerBuilders{Builder::button("a"), Builder::nav("b", {perf})};
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[1].get<Builder::Panel>()->id, "nav");
  EXPECT_EQ((PatchControllerBuilders{Builder::button("a")} << joined).size(), 3u);
}

TEST(PatchControllerBuilder, ChildrenIdsAndIndexes) {
  // The function gets the parent's index and the child's position: parent 4 and child 2 give 4 *
  // 10 + 2 = 42. Child ids are the given text followed by the position, counted from 0.
  const auto children = Builder::children(3, "p", std::nullopt, false, leaf(), [](int parent, int k) { return parent * 10 + k; });
  const auto* c = children.get<Builder::Children>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->childId(2), "p2");
  EXPECT_EQ(c->childIndex(4, 2), 42);
  // Without a function a child's index is its own position, so the parent index 4 has no effect
  // and child 1 gets 1.
  const auto plain = Builder::children(2, "op", 3, true, leaf());
  EXPECT_EQ(plain.get<Builder::Children>()->childIndex(4, 1), 1);
  EXPECT_EQ(plain.get<Builder::Children>()->color, 3);
  ASSERT_TRUE(plain.get<Builder::Children>()->child);
  EXPECT_TRUE(plain.get<Builder::Children>()->child->patchFields());
}

// ---- Prefixes and sub-pages ----

TEST(PatchControllerPrefix, PathForAnIndex) {
  // The same index 5 goes to the first two sorts: a fixed prefix ignores it and an indexed one
  // appends it. The function form may compute freely, here 5 - 1 = 4.
  EXPECT_EQ(Prefix::fixed({voice}).path(5), (SynthPath{voice}));
  EXPECT_EQ(Prefix::index({part}).path(5), (SynthPath{part, i(5)}));
  EXPECT_EQ(Prefix::indexFn([](int k) { return SynthPath{op, i(5 - k)}; }).path(1), (SynthPath{op, i(4)}));
  const auto select = Prefix::select({{common}, {part, i(0)}});
  EXPECT_EQ(select.path(1), (SynthPath{part, i(0)}));
  // Positions outside the list name no prefix.
  EXPECT_EQ(select.path(2), std::nullopt);
  EXPECT_EQ(select.path(-1), std::nullopt);
  EXPECT_EQ(Prefix::select({}).path(0), std::nullopt);
}

TEST(PatchControllerPageSetup, PagesByIndex) {
  // Pages in a list are found by position. An index past the end or below zero gives no page, so
  // callers must test the result before using it.
  const auto list = PatchControllerPageSetup::controllers({leaf(1), leaf(2)});
  EXPECT_EQ(list.count(), 2u);
  ASSERT_TRUE(list.page(1));
  EXPECT_EQ(list.page(1)->patchFields()->color, 2);
  EXPECT_FALSE(list.page(2));
  EXPECT_FALSE(list.page(-1));

  // The key list sets the order and the table only supplies pages. Index 0 is `{lfo}`, so it finds
  // colour 6 although that page stands second in the table.
  const auto keyed = PatchControllerPageSetup::map({{lfo}, {env}}, {{{env}, leaf(5)}, {{lfo}, leaf(6)}});
  EXPECT_EQ(keyed.count(), 2u);
  EXPECT_EQ(keyed.page(0)->patchFields()->color, 6);
  EXPECT_EQ(keyed.page(1)->patchFields()->color, 5);
  // A key without a page shows nothing.
  EXPECT_FALSE(PatchControllerPageSetup::map({{lfo}}, {}).page(0));
  // Indexed keys share the page kept under the key without the index; an exact key wins.
  const auto parts = PatchControllerPageSetup::map({{common}, {part, i(0)}, {part, i(3)}, {lfo, i(1)}},
                                                   {{{common}, leaf(1)}, {{part}, leaf(2)}, {{lfo, i(1)}, leaf(3)}, {{lfo}, leaf(4)}});
  // Asserted first because the following lines dereference both results.
  ASSERT_TRUE(parts.page(1) && parts.page(2));
  // Compares addresses: `{part, i(0)}` and `{part, i(3)}` both fall back to the page under
  // `{part}` and must get the very same object, not two equal ones.
  EXPECT_EQ(parts.page(1).get(), parts.page(2).get());
  EXPECT_EQ(parts.page(2)->patchFields()->color, 2);
  // `{lfo, i(1)}` has an exact entry with colour 3, which is taken ahead of the shared `{lfo}`
  // page with colour 4.
  EXPECT_EQ(parts.page(3)->patchFields()->color, 3);
  // The fallback only drops the index. `{env, i(0)}` looks for `{env}`, and an unrelated `{lfo}`
  // page is not used in its place.
  EXPECT_FALSE(PatchControllerPageSetup::map({{env, i(0)}}, {{{lfo}, leaf(1)}}).page(0));

  const auto paged = PatchController::paged(Prefix::fixed({voice}), std::nullopt, std::nullopt, {}, {}, {}, list);
  ASSERT_TRUE(paged.pagedFields());
  EXPECT_EQ(paged.pagedFields()->pages.count(), 2u);
}

// ---- Page shapes ----

TEST(PatchController, OneRow) {
  // Zero is the edge case: the page still has its children builder and one grid row, but that row
  // has no keys.
  for (int count : {0, 3}) {
    SCOPED_TRACE(count);
    const auto page = PatchController::oneRow(Prefix::fixed({part}), count, leaf());
    const auto& f = fields(page);
    EXPECT_TRUE(f.prefix && f.prefix->get<Prefix::Fixed>());
    EXPECT_FALSE(f.color);
    EXPECT_FALSE(f.border);
    EXPECT_TRUE(f.effects.empty());
    ASSERT_EQ(f.builders.size(), 1u);
    const auto* c = f.builders[0].get<Builder::Children>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->count, count);
    EXPECT_EQ(c->id, "p");
    EXPECT_FALSE(c->clearBG);
    EXPECT_FALSE(c->color);
    EXPECT_EQ(c->childIndex(7, 2), 2);
    ASSERT_EQ(f.layout.size(), 1u);
    const auto* grid = f.layout[0].get<Constraint::Grid>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rows.size(), 1u);
    EXPECT_EQ(grid->rows[0].height, 1);
    std::vector<LayoutKeyWeight> keys;
    // The layout finds children by key, so these names must equal what the builder makes from id
    // `p` and the position: `p0`, `p1`, `p2`, each with weight 1 for equal widths.
    for (int k = 0; k < count; ++k) keys.emplace_back("p" + std::to_string(k), 1);
    EXPECT_EQ(grid->rows[0].row, keys);
  }
  // With an index function, child 1 under parent index 3 gets 3 + 1 = 4 instead of its position.
  const auto mapped = PatchController::oneRow(std::nullopt, 2, leaf(), [](int parent, int k) { return parent + k; });
  EXPECT_EQ(fields(mapped).builders[0].get<Builder::Children>()->childIndex(3, 1), 4);
}

TEST(PatchController, IndexPageRelabelsLast) {
  // The numbers 2 and 1 are the colour and the border. The label function receives the index
  // counted from 0, so index 3 yields `Layer 4`.
  const auto page = PatchController::index({part}, {sp::name}, [](int i) { return "Layer " + std::to_string(i + 1); }, 2, 1,
                                           {Builder::grid({{Item::knob({level})}})}, {Effect::basicPatchChange({level})},
                                           {Constraint::oneRowGrid(1, "x")});
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  EXPECT_EQ(f.prefix->path(3), (SynthPath{part, i(3)}));
  EXPECT_EQ(f.color, 2);
  EXPECT_EQ(f.border, 1);
  EXPECT_EQ(f.builders.size(), 1u);
  EXPECT_EQ(f.layout.size(), 1u);
  // One effect was passed in and two come out. The page adds its relabelling after the caller's
  // own effects, so code that finds effects by position must allow for it at the end.
  ASSERT_EQ(f.effects.size(), 2u);
  EXPECT_TRUE(f.effects[0].get<Effect::Change>());
  EXPECT_EQ(onIndex(f.effects[1], 3), Strings{"setCtrlLabel(_name, Layer 4)"});
}

TEST(PatchController, FmPages) {
  // The single algorithm holds four default operator entries, and the operator count of 4 checked
  // below comes from it.
  const std::vector<DXAlgorithm> algos{DXAlgorithm(std::vector<DXAlgorithm::OpDict>(4))};
  const auto page = PatchController::fm(algos, leaf(9), {algo}, true, true, std::vector<PatchControllerDisplayMap>{});
  const auto* fm = page.get<PatchController::Fm>();
  ASSERT_TRUE(fm);
  EXPECT_EQ(fm->algoPath, (SynthPath{algo}));
  EXPECT_TRUE(fm->reverse);
  EXPECT_TRUE(fm->selectable);
  // Present though empty: the routing diagram.
  ASSERT_TRUE(fm->maps);
  EXPECT_TRUE(fm->maps->empty());
  EXPECT_EQ(fm->operatorCount(), 4);
  // When one page is given instead of a function, each operator number gets that page, even 17
  // with just four operators. The number is not checked against the count.
  for (int n : {0, 3, 17}) EXPECT_EQ(fm->opCtrlr(n).patchFields()->color, 9);

  // Leaving the maps out differs from passing an empty list: here `maps` is absent, above it is
  // present and empty.
  const auto plain = PatchController::fm(algos, leaf(), {algo});
  EXPECT_FALSE(plain.get<PatchController::Fm>()->maps);
  EXPECT_FALSE(plain.get<PatchController::Fm>()->reverse);
  // With no algorithms there is none to count operators from, and the answer is 0.
  EXPECT_EQ(PatchController::fm({}, leaf(), {algo}).get<PatchController::Fm>()->operatorCount(), 0);
  // The function form makes a page per operator, so asking for operator 2 returns the leaf with
  // colour 2.
  const auto custom = PatchController::fm(algos, [](int n) { return leaf(n); }, {algo}, false, false, std::nullopt);
  EXPECT_EQ(custom.get<PatchController::Fm>()->opCtrlr(2).patchFields()->color, 2);

  const auto data = PatchController::data(16, ParmSpan::max(99), 1, [](int n) { return SynthPath{seq, step, i(n)}; });
  const auto* d = data.get<PatchController::Data>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->count, 16);
  EXPECT_EQ(d->valueOffset, 1);
  EXPECT_EQ(d->span.range(), (IntRange{0, 99}));
  EXPECT_EQ(d->path(3), (SynthPath{seq, step, i(3)}));
}

TEST(PatchController, PaletteWrapping) {
  // Builds a new wrapped page for each case, so only the prefix and the flag vary. The 6 is the
  // height of the page's row, the 2 is the border.
  auto wrapped = [](std::optional<Prefix> prefix, bool passIndex) {
    return PaletteController::wrap(leaf(), "Osc", 6, std::move(prefix), 2, {Effect::basicPatchChange({level})}, passIndex,
                                   [](int i) { return "Osc " + std::to_string(i); });
  };
  // Both values of `passIndex` must give the same page. What decides whether the index is handed
  // on is the presence of a prefix.
  for (bool passIndex : {false, true}) {
    SCOPED_TRACE(passIndex);
    const auto loose = wrapped(std::nullopt, passIndex);
    const auto& f = fields(loose);
    EXPECT_FALSE(f.prefix);
    EXPECT_FALSE(f.color);
    EXPECT_EQ(f.border, 2);
    ASSERT_EQ(f.builders.size(), 2u);
    const auto* child = f.builders[0].get<Builder::Child>();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->id, "vc");
    EXPECT_FALSE(child->color);
    EXPECT_FALSE(child->clearBG);
    const auto* button = f.builders[1].get<Builder::Panel>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->id, "button");
    EXPECT_EQ(button->color, 1);
    EXPECT_EQ(describe(button->items[0].items), Strings{"basic(button, \"...\", -, _button, -)"});

    // Label, edit menu, the page's own effects, then handing the index on.
    ASSERT_EQ(f.effects.size(), 4u);
    EXPECT_EQ(onIndex(f.effects[0], 2), Strings{"setCtrlLabel(_button, Osc 2)"});
    const auto* menu = f.effects[1].get<Effect::EditMenu>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->path, (SynthPath{sp::button}));
    EXPECT_EQ(menu->pasteboardType(), "com.mrkwl.Osc");
    // None of the optional hooks is set, so the menu offers just Copy and Paste and copies what
    // its path list says.
    EXPECT_FALSE(menu->pathsFn || menu->init || menu->rand || menu->pasteTransform);
    EXPECT_TRUE(menu->items.empty());
    EXPECT_EQ(menu->entries(), (Strings{"Copy", "Paste"}));
    EXPECT_TRUE(f.effects[2].get<Effect::Change>());
    EXPECT_EQ(onIndex(f.effects[3], 5), Strings{"setIndex(vc, 5)"});

    ASSERT_EQ(f.layout.size(), 1u);
    const auto* grid = f.layout[0].get<Constraint::Grid>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rows.size(), 2u);
    // The row keys are the ids of the two builders, `vc` and `button`; renaming a builder without
    // its key would leave the layout pointing at nothing. Heights 6 and 1 give the page six parts
    // in seven.
    EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"vc", 1}}));
    EXPECT_EQ(grid->rows[0].height, 6);
    EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"button", 1}}));
    EXPECT_EQ(grid->rows[1].height, 1);

    // With a prefix of its own the wrapper keeps its index.
    const auto prefixed = wrapped(Prefix::index({osc}), passIndex);
    // One effect fewer than without a prefix: the last one, which sent `setIndex` to `vc`, is
    // gone. The prefix already turns the index into a path, and the page's own effect is now last.
    ASSERT_EQ(fields(prefixed).effects.size(), 3u);
    EXPECT_TRUE(fields(prefixed).effects[2].get<Effect::Change>());
  }
}

TEST(PatchController, Palettes) {
  // The outer page is only a row of children. Prefix, border, label and menu belong to the palette
  // page inside it, which all four children share and which differs for each only by index.
  const auto row = PatchController::palettes(leaf(), 4, SynthPath{op}, "Op", "FM.Op");
  const auto& outer = fields(row);
  EXPECT_FALSE(outer.prefix || outer.color || outer.border);
  EXPECT_TRUE(outer.effects.empty());
  ASSERT_EQ(outer.builders.size(), 1u);
  const auto* children = outer.builders[0].get<Builder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 4);
  EXPECT_EQ(children->id, "pal");
  EXPECT_FALSE(children->indexFn);
  EXPECT_EQ(outer.layout[0].get<Constraint::Grid>()->rows[0].row,
            (std::vector<LayoutKeyWeight>{{"pal0", 1}, {"pal1", 1}, {"pal2", 1}, {"pal3", 1}}));

  // Steps from the outer page into the shared child page. The reference stays valid because `row`
  // is a named local that lives to the end of the test.
  const auto& palette = fields(*children->child);
  ASSERT_TRUE(palette.prefix);
  EXPECT_EQ(palette.prefix->path(2), (SynthPath{op, i(2)}));
  EXPECT_EQ(palette.border, 1);
  const auto* grid = palette.layout[0].get<Constraint::Grid>();
  // No height was passed, so 14 is the default for the page's row above the button row.
  EXPECT_EQ(grid->rows[0].height, 14);
  EXPECT_EQ(grid->rows[1].height, 1);
  EXPECT_EQ(palette.builders[1].get<Builder::Panel>()->color, 1);
  EXPECT_EQ(describe(palette.builders[1].get<Builder::Panel>()->items[0].items), Strings{"basic(button, \"...\", -, _button, -)"});
  // Label, menu and the dim effect on [on]; a prefix of its own, so no index hand-on.
  ASSERT_EQ(palette.effects.size(), 3u);
  // With no label function, the label is the title and the index plus one, so index 0 reads `Op
  // 1`.
  EXPECT_EQ(onIndex(palette.effects[0], 0), Strings{"setCtrlLabel(_button, Op 1)"});
  EXPECT_EQ(onIndex(palette.effects[0], 2), Strings{"setCtrlLabel(_button, Op 3)"});
  EXPECT_EQ(palette.effects[1].get<Effect::EditMenu>()->pasteboardType(), "com.mrkwl.FM.Op");
  // Describes palette 2 being switched off: the event and the value use the full path `{op, i(2),
  // on}`, and the state's prefix lets the effect find it as local `{on}`. The value 0 leads to
  // `dimPanel(true, -, -)`.
  const PatchControllerState off(PatchControllerState::Event::valuesChange({{op, i(2), on}}), SynthPath{op, i(2)}, {},
                                 {{{op, i(2), on}, 0}}, {}, {});
  EXPECT_EQ(zv::testing::answer(palette.effects[2], off), Strings{"dimPanel(true, -, -)"});

  // Own effects replace the dim effect; without a prefix path the palettes hand their index on.
  const auto custom = PatchController::palettes(leaf(), 2, std::nullopt, "Op", "FM.Op", {Effect::basicPatchChange({level})},
                                                [](int i) { return "#" + std::to_string(i); });
  // `custom` must stay a named local here, since both nested `fields` calls refer into it.
  const auto& p = fields(*fields(custom).builders[0].get<Builder::Children>()->child);
  EXPECT_FALSE(p.prefix);
  ASSERT_EQ(p.effects.size(), 4u);
  EXPECT_EQ(onIndex(p.effects[0], 1), Strings{"setCtrlLabel(_button, #1)"});
  // The same state now gets no answer. The caller's effect watches `{level}`, while the event
  // names only an `on` path, which shows that the dim effect was replaced and not kept beside it.
  EXPECT_EQ(zv::testing::answer(p.effects[2], off), Strings{});
  EXPECT_EQ(onIndex(p.effects[3], 1), Strings{"setIndex(vc, 1)"});

  // A paste goes through the transform when one is given, and is written as it came without.
  const SynthPathInts pastedValues{{{level}, 200}};
  const PatchControllerState none;
  EXPECT_EQ(palette.effects[1].get<Effect::EditMenu>()->pasted(pastedValues, none, {}), pastedValues);
  // The null label function before the transform selects the default labels, and the empty effect
  // list leaves the caller's effects out.
  const auto clamped = PatchController::palettes(
      leaf(), 2, SynthPath{op}, "Op", "FM.Op", {}, nullptr,
      [](const SynthPathInts& values, const PatchControllerState&, const PatchControllerControls&) {
        // The pasted values arrive as const, so the transform fills a new set and returns it. A
        // value left out of that set would not be pasted.
        SynthPathInts out;
        for (const auto& [path, v] : values) out.set(path, std::min(v, 99));
        return out;
      });
  const auto& c = fields(*fields(clamped).builders[0].get<Builder::Children>()->child);
  // The pasted 200 becomes min(200, 99) = 99 at the same path, whereas the palette without a
  // transform returned 200 unchanged.
  EXPECT_EQ(c.effects[1].get<Effect::EditMenu>()->pasted(pastedValues, none, {}), (SynthPathInts{{{level}, 99}}));
}

}  // namespace PatchControllerTests
