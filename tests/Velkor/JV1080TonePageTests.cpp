/*
 * Turns the tone page and the palette columns of the JV1080 into short texts, sizes and path sets,
 * and compares those with the values expected. The helpers work on the builders, layout and
 * effects that a page holds; collectLabels and editedPaths also descend into child pages, the
 * latter joining prefix and index on the way down. The tone page's tests pin its panels, sections
 * and shared pages, and the palette tests pin the columns. Both groups compare edited paths with
 * jv1080VoiceToneParms, so a lost control shows up as a difference between two sets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080TonePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using namespace PageEffects;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using Constraint = PatchControllerConstraint;

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// A set, so the order of the parameter list and any repeats drop out; the check of the tone's edit
// menu compares the list itself, where order counts.
std::set<SynthPath> toneParmPaths() {
  std::set<SynthPath> out;
  for (const auto& p : jv1080VoiceToneParms()) out.insert(p.path);
  return out;
}

/// "id:colour" of every builder in order; a grid is "grid", a missing colour "-".
Strings builderColours(const PatchController& page) {
  Strings out;
  const auto colour = [](std::optional<int> c) { return c ? std::to_string(*c) : std::string("-"); };
  for (const auto& b : fields(page).builders) {
    // There is no catch-all here, so each kind of builder needs its own text. Children show their
    // count: a block lfo of two without a colour reads "lfo*2:-".
    std::visit(Overloaded{
                   [&](const Builder::Grid& g) { out.push_back("grid:" + colour(g.color)); },
                   [&](const Builder::Panel& p) { out.push_back(p.id + ":" + colour(p.color)); },
                   [&](const Builder::Items&) { out.push_back("items"); },
                   [&](const Builder::Child& c) { out.push_back(c.id + ":" + colour(c.color)); },
                   [&](const Builder::Children& c) { out.push_back(c.id + "*" + std::to_string(c.count) + ":" + colour(c.color)); },
               },
               b.kind);
  }
  return out;
}

// Puts a blank before every key, so the callers can append the result directly: wave with weight 5
// after "row" gives "row wave:5", and an empty list adds nothing.
std::string weights(const std::vector<LayoutKeyWeight>& items) {
  std::string out;
  for (const auto& [key, w] : items) out += " " + key + ":" + formatNumber("%g", w);
  return out;
}

std::string options(const std::vector<Constraint::FormatOption>& opts) {
  std::string out = " [";
  for (const auto o : opts) {
    // Keeps the order of the options. Top, bottom and leading have their own letters, and
    // whichever other option occurs is written as R.
    out += o == Constraint::FormatOption::alignAllTop ? "T" : o == Constraint::FormatOption::alignAllBottom ? "B"
         : o == Constraint::FormatOption::alignAllLeading                                                   ? "L"
                                                                                                            : "R";
  }
  return out + "]";
}

/// A constraint as a short text ("row wave:5 fxm:3 [TB]").
std::string constraintText(const Constraint& c) {
  return std::visit(Overloaded{
                        [](const Constraint::Row& r) {
                          // Spacing and margin are not written out; the suffix only tells that at
                          // least one of them is set, so a row text without it also proves that
                          // neither is.
                          return "row" + weights(r.items) + options(r.opts) + (r.spacing || r.margin ? " spaced" : "");
                        },
                        [](const Constraint::Col& r) {
                          return "col" + weights(r.items) + options(r.opts) + (r.spacing || r.margin ? " spaced" : "");
                        },
                        [](const Constraint::RowPart& r) { return "rowPart" + weights(r.items) + options(r.opts); },
                        [](const Constraint::ColPart& r) { return "colPart" + weights(r.items) + options(r.opts); },
                        [](const Constraint::Eq& e) {
                          std::string out = "eq";
                          for (const auto& k : e.keys) out += " " + k;
                          return out + (e.attribute == Constraint::Attribute::bottom ? " bottom" : " other");
                        },
                        [](const Constraint::Grid& g) {
                          std::string out = "grid";
                          // Each row opens with a bar: wave with weight 1 in a row of height 1
                          // becomes " | wave:1 h1".
                          for (const auto& row : g.rows) out += " |" + weights(row.row) + " h" + formatNumber("%g", row.height);
                          return out;
                        },
                        [](const Constraint::ColFixed&) { return std::string("colFixed"); },
                    },
                    c.kind);
}

Strings constraintTexts(const PatchController& page) {
  Strings out;
  for (const auto& c : fields(page).layout) out.push_back(constraintText(c));
  return out;
}

/// The number of items in each row of a page's grid, switchers and displays included.
std::vector<std::size_t> rowSizes(const PatchController& page) {
  // Expects this builder to be a grid. Unlike panelRowSizes it counts the items themselves, not
  // the texts made from them.
  const auto* grid = builder(page, "").get<Builder::Grid>();
  std::vector<std::size_t> out;
  for (const auto& row : grid->items) out.push_back(row.items.size());
  return out;
}

std::vector<std::size_t> panelRowSizes(const Builder& b) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(b)) out.push_back(row.size());
  return out;
}

/// Every label of a page and the pages it holds.
void collectLabels(const PatchController& page, Strings& out) {
  for (const auto& b : fields(page).builders) {
    // A Children builder is followed once however many copies it stands for, as the copies share
    // one page and so its labels. A label that occurs twice on the page is collected twice.
    if (const auto* c = b.get<Builder::Child>()) collectLabels(*c->child, out);
    if (const auto* c = b.get<Builder::Children>()) collectLabels(*c->child, out);
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    if (const auto* g = b.get<Builder::Grid>()) rows = &g->items;
    if (const auto* p = b.get<Builder::Panel>()) rows = &p->items;
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        if (const auto* basic = item.get<Item::Basic>(); basic && basic->label) out.push_back(*basic->label);
        if (const auto* d = item.get<Item::DisplayItem>(); d && d->label) out.push_back(*d->label);
      }
    }
  }
}

/// The number of segments of a page's own switcher item, if it has one.
std::optional<int> switcherCount(const PatchController& page) {
  // Returns at the first switcher found in a grid, without looking into panels or child pages: a
  // child's switcher sets the index of that child's own prefix, not of this page's.
  for (const auto& b : fields(page).builders) {
    const auto* g = b.get<Builder::Grid>();
    if (!g) continue;
    for (const auto& row : g->items) {
      for (const auto& item : row.items) {
        if (const auto* s = item.get<Item::Switcher>()) return static_cast<int>(s->options.size());
      }
    }
  }
  return std::nullopt;
}

/// The full paths (below `base`) that a page's controls and control effects edit, at every
/// index its switchers or its parent give it.
void editedPaths(const PatchController& page, const SynthPath& base, std::optional<int> index, std::vector<SynthPath>& out) {
  const auto& f = fields(page);
  // Each entry is one place the page can stand at. An index prefix gives one base if the parent
  // passed an index, otherwise one for each switcher segment, or index 0 alone without a switcher;
  // the LFO page with two segments under tone/0 gives tone/0/lfo/0 and tone/0/lfo/1. Without an
  // index prefix the page edits right below base.
  std::vector<SynthPath> bases;
  if (const auto* p = f.prefix ? std::get_if<PatchControllerPrefix::Index>(&f.prefix->kind) : nullptr) {
    if (index) {
      bases.push_back(base + p->path + i(*index));
    } else {
      for (int k = 0; k < switcherCount(page).value_or(1); ++k) bases.push_back(base + p->path + i(k));
    }
  } else {
    bases.push_back(base);
  }
  for (const auto& here : bases) {
    for (const auto& b : f.builders) {
      // A single child gets no index, so its own switcher decides which indices are walked.
      if (const auto* c = b.get<Builder::Child>()) editedPaths(*c->child, here, std::nullopt, out);
      if (const auto* c = b.get<Builder::Children>()) {
        // Each copy is walked with its own number, which the child joins to its prefix: the second
        // LFO block edits below lfo/1.
        for (int k = 0; k < c->count; ++k) editedPaths(*c->child, here, k, out);
      }
      const std::vector<PatchControllerBuilderRow>* rows = nullptr;
      if (const auto* g = b.get<Builder::Grid>()) rows = &g->items;
      if (const auto* p = b.get<Builder::Panel>()) rows = &p->items;
      if (!rows) continue;
      for (const auto& row : *rows) {
        for (const auto& item : row.items) {
          if (const auto* basic = item.get<Item::Basic>(); basic && basic->path) out.push_back(here + *basic->path);
        }
      }
    }
    // Controls driven by effects write what the effect answers when they move.
    for (const auto& e : f.effects) {
      const auto* c = e.get<Effect::ControlChange>();
      if (!c) continue;
      // Runs the effect with a default state and the value 1 for its control, then keeps only the
      // paths of the answer; the written values do not matter here. Answers other than a parameter
      // change are skipped.
      for (const auto& change : c->fn(PatchControllerState(), {{c->path, 1}})) {
        const auto* request = std::get_if<PatchControllerAttrChange::PatchChangeRequest>(&change.kind);
        const auto* params = request ? request->change.get<PatchChange::ParamsChange>() : nullptr;
        if (!params) continue;
        for (const auto& [path, value] : params->values) out.push_back(here + path);
      }
    }
  }
}

/// The paths a page edits below its own prefix.
std::vector<SynthPath> editedPaths(const PatchController& page) {
  std::vector<SynthPath> out;
  // Index 0 stands in for the tone or block that a parent would choose; a page without an index
  // prefix ignores it.
  editedPaths(page, {}, 0, out);
  const auto& prefix = fields(page).prefix;
  if (const auto* p = prefix ? std::get_if<PatchControllerPrefix::Index>(&prefix->kind) : nullptr) {
    // Drops the prefix and the index after it, so the result compares with the tone's parameter
    // paths: with the prefix tone, tone/0/wave/number loses 1 + 1 elements and becomes
    // wave/number.
    for (auto& path : out) path = path.subpath(static_cast<std::ptrdiff_t>(p->path.size() + 1));
  }
  return out;
}

// Insists on exactly one effect, so a test that asks for the menu also proves that the page has no
// other. The reference points into the page, which must outlive it.
const Effect::EditMenu& onlyMenu(const PatchController& page) {
  const auto& effects = fields(page).effects;
  if (effects.size() != 1) throw std::logic_error("more than one effect");
  const auto* m = effects[0].get<Effect::EditMenu>();
  if (!m) throw std::logic_error("not an edit menu");
  return *m;
}

bool isDisplay(const Item& item) { return item.get<Item::DisplayItem>() != nullptr; }

}  // namespace

TEST(JV1080TonePage, BuildersLayoutAndEffects) {
  const PatchController page = jv1080ToneController();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  const auto* index = std::get_if<PatchControllerPrefix::Index>(&f.prefix->kind);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->path, SynthPath{tone});
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  EXPECT_EQ(builderColours(page), (Strings{"wave:1", "pitch:1", "filter:2", "amp:3", "lfo:1", "ctrl:1", "fxm:1", "delay:1", "button:1",
                                           "range:1", "rcv:1", "pan:3", "out:3"}));
  for (const auto& b : f.builders) {
    if (const auto* c = b.get<Builder::Child>()) {
      EXPECT_FALSE(c->clearBG) << c->id;
    }
  }
  EXPECT_EQ(rowsOf(builder(page, "button")), (std::vector<Strings>{{"Tone#_button"}}));
  EXPECT_EQ(panelRowSizes(builder(page, "pan")), (std::vector<std::size_t>{3, 3}));
  EXPECT_EQ(panelRowSizes(builder(page, "out")), (std::vector<std::size_t>{2, 2}));
  EXPECT_EQ(rowsOf(builder(page, "rcv")), (std::vector<Strings>{{"Redamp Ctl@_redamper_ctrl", "Volume Ctl@_volume_ctrl", "Hold-1 Ctl@_hold_ctrl",
                                                                  "Bender Ctl@_bend_ctrl", "Pan Ctl@_pan_ctrl"}}));
  // T and B line up the tops and bottoms of a row. The third row lines up its tops only, because
  // range shares its column with rcv below it; the eq line then brings the bottoms of lfo, rcv,
  // pan and out level. The col line names the first key of each row, so its weights 1, 4, 2 and 1
  // set the heights of the rows.
  EXPECT_EQ(constraintTexts(page), (Strings{
                                       "row wave:5 fxm:3 delay:2 button:1 [TB]",
                                       "row pitch:5 filter:6 amp:5 [TB]",
                                       "row lfo:5 range:5 pan:3 out:2 [T]",
                                       "row ctrl:13 [TB]",
                                       "col wave:1 pitch:4 lfo:2 ctrl:1 [L]",
                                       "colPart range:1 rcv:1 [LR]",
                                       "eq lfo rcv pan out bottom",
                                   }));

  // Dimmed, the wave chooser and the button included, while the tone is off.
  ASSERT_EQ(f.effects.size(), 2u);
  EXPECT_EQ(onStateText(page, replaced({{{on}, 0}})), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(onStateText(page, replaced({{{on}, 1}})), (Strings{"dimPanel(false, -, -)"}));
  // The whole tone, in the tone list's order, whichever tone is shown.
  const auto& m = menu(page, "JV1080Tone");
  EXPECT_EQ(m.path, SynthPath{button});
  std::vector<SynthPath> tonePaths;
  for (const auto& p : jv1080VoiceToneParms()) tonePaths.push_back(p.path);
  ASSERT_EQ(tonePaths.size(), 128u);
  EXPECT_EQ(m.pathsFn(0), tonePaths);
  EXPECT_EQ(m.pathsFn(3), tonePaths);
  EXPECT_FALSE(m.init || m.rand);
  EXPECT_TRUE(m.items.empty());
}

TEST(JV1080TonePage, SectionsLeadTheirSecondRowWithTheEnvelope) {
  struct Case {
    const char* name;
    PatchController page;
    std::vector<std::size_t> rows;
    const EnvItem& envelope;
  };
  const Case cases[] = {
      {"pitch", jv1080TonePitchController(), {6, 4, 5, 5}, jv1080PitchEnvItem()},
      {"filter", jv1080ToneFilterController(), {5, 5, 6, 6}, jv1080FilterEnvItem()},
      {"amp", jv1080ToneAmpController(), {5, 4, 5, 5}, jv1080AmpEnvItem()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& f = fields(c.page);
    EXPECT_FALSE(f.prefix || f.color || f.border);
    EXPECT_TRUE(f.layout.empty());
    EXPECT_EQ(rowSizes(c.page), c.rows);
    const auto& grid = *f.builders.at(0).get<Builder::Grid>();
    EXPECT_TRUE(isDisplay(grid.items.at(1).items.at(0)));
    for (std::size_t r = 0; r < grid.items.size(); ++r) {
      for (std::size_t k = 0; k < grid.items[r].items.size(); ++k) EXPECT_EQ(isDisplay(grid.items[r].items[k]), r == 1 && k == 0);
    }
    const auto* envMenu = c.envelope.second.get<Effect::EditMenu>();
    ASSERT_TRUE(envMenu);
    EXPECT_EQ(onlyMenu(c.page).type, "JV1080RateLevelEnvelope");
    // Menus hold functions, so they are compared by what they return for index 0; the page's menu
    // has to cover the same paths as the one that comes with the envelope.
    EXPECT_EQ(onlyMenu(c.page).pathsFn(0), envMenu->pathsFn(0));
  }
  EXPECT_EQ(rowsOf(builder(jv1080ToneAmpController(), "")).at(3),
            (Strings{"L1@_amp_env_level_0", "L2@_amp_env_level_1", "L3@_amp_env_level_2", "Tone Level@_tone_level",
                     "Velo\u2192T4@_amp_env_velo_time_3"}));
}

TEST(JV1080TonePage, LFOAndControllerPagesAreSharedAndSwitched) {
  const PatchController& lfoPage = jv1080ToneLFOController();
  const PatchController& ctrlPage = jv1080ToneCtrlController();
  // Compares addresses, as both calls must hand out the same page object and not merely equal
  // ones.
  EXPECT_EQ(&lfoPage, &jv1080ToneLFOController());
  EXPECT_EQ(&ctrlPage, &jv1080ToneCtrlController());
  EXPECT_EQ(rowSizes(lfoPage), (std::vector<std::size_t>{4, 5}));
  // The switcher counts as an item: 1 + 4 destinations + 4 depths = 9.
  EXPECT_EQ(rowSizes(ctrlPage), (std::vector<std::size_t>{9}));
  const std::pair<const PatchController*, std::pair<std::string, std::vector<std::string>>> switchers[] = {
      {&lfoPage, {"LFO", {"1", "2"}}}, {&ctrlPage, {"Controller", {"1", "2", "3"}}}};
  for (const auto& [page, expected] : switchers) {
    const auto& first = fields(*page).builders.at(0).get<Builder::Grid>()->items.at(0).items.at(0);
    const auto* s = first.get<Item::Switcher>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->label, expected.first);
    EXPECT_EQ(s->options, expected.second);
    EXPECT_FALSE(s->id || s->width || s->cols);
    EXPECT_TRUE(fields(*page).effects.empty());
  }
  // After the switcher (which the row texts leave out): four destinations, each with its depth.
  EXPECT_EQ(rowsOf(builder(ctrlPage, "")).at(0).front(), "Dest 1@_dest_0");
  EXPECT_EQ(rowsOf(builder(ctrlPage, "")).at(0).back(), "Amt 4@_depth_3");
}

TEST(JV1080TonePage, EditsEveryToneParameterButTheOnSwitch) {
  std::set<SynthPath> expected = toneParmPaths();
  ASSERT_EQ(expected.size(), 128u);
  // The page dims itself by the on-switch but does not edit it, which leaves 127 paths.
  expected.erase({on});
  const auto edited = editedPaths(jv1080ToneController());
  // Compared as sets, since the same path may come up more than once.
  EXPECT_EQ(std::set<SynthPath>(edited.begin(), edited.end()), expected);
  // The wave chooser's select writes the group and id; the LFO page's second segment edits LFO 2.
  EXPECT_TRUE(std::count(edited.begin(), edited.end(), at("wave/group/id")));
  EXPECT_TRUE(std::count(edited.begin(), edited.end(), at("lfo/1/wave")));
  EXPECT_TRUE(std::count(edited.begin(), edited.end(), at("ctrl/2/depth/3")));
}

TEST(JV1080TonePalettes, Columns) {
  // Pitch: the wave chooser above the pitch panel.
  const PatchController pitchPage = jv1080PitchPaletteController();
  EXPECT_EQ(fields(pitchPage).color, 1);
  EXPECT_EQ(builderColours(pitchPage), (Strings{"wave:-", "pitch:-"}));
  EXPECT_TRUE(fields(pitchPage).effects.empty());
  EXPECT_EQ(constraintTexts(pitchPage), (Strings{"grid | wave:1 h1 | pitch:1 h6"}));
  const PatchController pitchPanel = jv1080PitchPalettePanel();
  EXPECT_FALSE(fields(pitchPanel).color);
  EXPECT_EQ(rowSizes(pitchPanel), (std::vector<std::size_t>{4, 3, 4, 4, 3, 2}));
  EXPECT_EQ(onlyMenu(pitchPanel).type, "JV1080RateLevelEnvelope");

  const PatchController filterPage = jv1080FilterPaletteController();
  EXPECT_EQ(fields(filterPage).color, 2);
  EXPECT_EQ(rowSizes(filterPage), (std::vector<std::size_t>{3, 3, 4, 4, 3, 3, 2}));
  EXPECT_EQ(onlyMenu(filterPage).pathsFn(0).size(), 8u);

  const PatchController ampPage = jv1080AmpPaletteController();
  EXPECT_EQ(fields(ampPage).color, 3);
  EXPECT_EQ(rowSizes(ampPage), (std::vector<std::size_t>{4, 3, 4, 4, 3, 2}));
  // One path fewer than the filter's menu, as the amp envelope has the levels L1 to L3 only.
  EXPECT_EQ(onlyMenu(ampPage).pathsFn(0).size(), 7u);
  const auto ampRows = rowsOf(builder(ampPage, ""));
  // The spacer takes the place of a fourth level and keeps this row at four items like the row
  // before it.
  EXPECT_EQ(ampRows.at(3), (Strings{"L1@_amp_env_level_0", "L2@_amp_env_level_1", "L3@_amp_env_level_2", "spacer"}));
  const auto& spacer = *fields(ampPage).builders.at(0).get<Builder::Grid>()->items.at(3).items.at(3).get<Item::Basic>();
  EXPECT_EQ(spacer.width, 2.0);
  // The labels the columns keep their own.
  EXPECT_EQ(ampRows.at(0).at(0), "Level@_tone_level");
  EXPECT_EQ(ampRows.at(1).at(1), "Velo Crv@_amp_env_velo_curve");
  EXPECT_EQ(ampRows.at(1).at(2), "Key\u2192Env T@_amp_env_time_keyTrk");
  EXPECT_EQ(rowsOf(builder(filterPage, "")).at(1).at(2), "Key\u2192Env Time@_filter_env_time_keyTrk");

  // LFO: two blocks, each relabelling its wave select for its own LFO.
  const PatchController lfoPage = jv1080LFOPaletteController();
  EXPECT_FALSE(fields(lfoPage).color);
  EXPECT_EQ(builderColours(lfoPage), (Strings{"lfo*2:-"}));
  const auto& children = *fields(lfoPage).builders.at(0).get<Builder::Children>();
  // The ids have to match the keys lfo0 and lfo1 that the layout below names.
  EXPECT_EQ(children.childId(1), "lfo1");
  EXPECT_FALSE(children.indexFn);
  EXPECT_EQ(constraintTexts(lfoPage), (Strings{"grid | lfo0:1 h1 | lfo1:1 h1"}));
  const auto& block = *children.child;
  const auto& blockPrefix = fields(block).prefix;
  ASSERT_TRUE(blockPrefix);
  // The block carries the lfo prefix itself, so that each copy edits below lfo/0 or lfo/1.
  EXPECT_EQ(std::get<PatchControllerPrefix::Index>(blockPrefix->kind).path, SynthPath{lfo});
  EXPECT_EQ(fields(block).color, 1);
  EXPECT_EQ(rowSizes(block), (std::vector<std::size_t>{4, 4, 4}));
  EXPECT_EQ(onIndex(block, 0), (Strings{"setCtrlLabel(_wave, LFO 1)"}));
  EXPECT_EQ(onIndex(block, 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));

  // Pan and outputs: four panels without colours of their own.
  const PatchController panPage = jv1080PanPaletteController();
  EXPECT_EQ(fields(panPage).color, 3);
  EXPECT_EQ(builderColours(panPage), (Strings{"pan:-", "fxm:-", "out:-", "delay:-"}));
  EXPECT_EQ(constraintTexts(panPage), (Strings{"grid | pan:1 h2 | fxm:1 h1 | out:1 h2 | delay:1 h1"}));
  EXPECT_TRUE(fields(panPage).effects.empty());

  // Every column edits tone parameters only, and the five together all but the on-switch.
  const std::set<SynthPath> tonePaths = toneParmPaths();
  std::set<SynthPath> all;
  for (const auto* page : {&pitchPage, &filterPage, &ampPage, &lfoPage, &panPage}) {
    for (const auto& path : editedPaths(*page)) {
      EXPECT_TRUE(tonePaths.count(path)) << path.stringPath();
      all.insert(path);
    }
  }
  std::set<SynthPath> expected = tonePaths;
  expected.erase({on});
  // The controllers, the ranges and the receive switches live on the tone page only.
  for (auto it = expected.begin(); it != expected.end();) {
    const auto& p = *it;
    // Matches whatever lies below ctrl, the fade depth, the ends of the velo and key ranges such
    // as velo/range/lo, and two-part switches such as volume/ctrl. The size is tested before p[1],
    // so that a path of one element, such as pan, is not read past its end.
    const bool toneOnly = p[0] == ctrl || p == at("velo/fade/depth") || (p.size() == 3 && p[1] == range && (p[0] == velo || p[0] == key)) ||
                          (p.size() == 2 && p[1] == ctrl);
    // erase returns the next position, which keeps the loop valid; p refers to the erased element
    // and must not be used after this line.
    it = toneOnly ? expected.erase(it) : std::next(it);
  }
  EXPECT_EQ(all, expected);
}

TEST(JV1080TonePalettes, ArrowsAreOneCharacterWithoutBlanks) {
  Strings labels;
  for (const auto& page : {jv1080ToneController(), jv1080PitchPaletteController(), jv1080FilterPaletteController(),
                           jv1080AmpPaletteController(), jv1080LFOPaletteController(), jv1080PanPaletteController()}) {
    collectLabels(page, labels);
  }
  // The arrow takes three bytes in UTF-8, which is why the character after it is read at at + 3.
  const std::string arrow = "\xE2\x86\x92";
  int arrows = 0;
  for (const auto& label : labels) {
    EXPECT_EQ(label.find("->"), std::string::npos) << label;
    // In a label made of Velo, the arrow and T4, the arrow is found at 4, so label[3] is o and
    // label[7] is T. The search resumes one byte on to find further arrows.
    for (auto at = label.find(arrow); at != std::string::npos; at = label.find(arrow, at + 1)) {
      ++arrows;
      EXPECT_GT(at, 0u) << label;
      EXPECT_NE(label[at - 1], ' ') << label;
      ASSERT_LT(at + 3, label.size()) << label;
      EXPECT_NE(label[at + 3], ' ') << label;
    }
  }
  // Without a lower bound the loop would also pass on labels that hold no arrow.
  EXPECT_GT(arrows, 20);
}

}  // namespace JV1080TonePageTests
