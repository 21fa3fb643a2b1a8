/*
 * Builds the XV-5080 voice editor once and checks its tree of pages, panels, items, effects and
 * layout as plain data, with no view drawn. Helpers walk that tree and turn rows and effect
 * answers into short strings, so that an expectation can be a list of readable lines. Effects are
 * tested by handing them a made-up state or index and comparing the changes they answer with. The
 * tests share one static editor and reach its pages by key, so nothing here may alter it. Some
 * tests pick effects by position, so the order in which a page lists its effects matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVVoiceEditorTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using C = PatchControllerConstraint;

namespace {

SynthPath at(const std::string& text) { return SynthPath::parsePath(text); }
// Drops the first character of the path's text, the leading separator, so that expectations read
// "mix/tone/0/on". The text needs at least one character, since substr(1) throws on an empty
// string.
std::string txt(const SynthPath& path) { return path.stringPath().substr(1); }

// Throws instead of returning a pointer, so a page of another kind ends the test with a message.
// The reference points into the page, which must outlive it.
const PatchController::Patch& fields(const PatchController& page) {
  const auto* patch = page.get<PatchController::Patch>();
  if (!patch) throw std::runtime_error("not a patch page");
  return *patch;
}

// Resolves a page's prefix without a running editor. An index prefix is read as its first cell, so
// "tone" becomes "tone/0". Prefixes of other kinds give the same empty answer as a page without
// one.
std::optional<SynthPath> prefixOf(const PatchController& page) {
  const auto& prefix = fields(page).prefix;
  if (!prefix) return std::nullopt;
  if (const auto* f = prefix->get<PatchControllerPrefix::Fixed>()) return f->path;
  if (const auto* ix = prefix->get<PatchControllerPrefix::Index>()) return ix->path + SynthPath{sp::i(0)};
  return std::nullopt;
}

// Returns the first panel with this id, looking at the page's own builders and not inside its
// children. A missing id throws with its name in the message, which tells a renamed panel from a
// wrong value.
const Builder::Panel& panelOf(const PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return *p;
  }
  throw std::runtime_error("no panel " + id);
}

// Looks among single children; the repeated cells of a Children builder are not found here and are
// reached through its child member instead.
const PatchController& childOf(const PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<Builder::Child>(); c && c->id == id) return *c->child;
  }
  throw std::runtime_error("no child " + id);
}

/// "label@path" (or "label#id" for an item without a path) of each basic item of a row.
std::vector<std::string> describeRow(const PatchControllerBuilderRow& row) {
  std::vector<std::string> out;
  for (const auto& item : row.items) {
    if (const auto* b = item.get<Item::Basic>()) {
      // Spacers are told apart first because they are described by their width, which must be set:
      // it is dereferenced without a test, and a fraction is cut off by the cast.
      if (b->control.get<PatchControllerControl::Spacer>()) {
        out.push_back("spacer " + std::to_string(static_cast<int>(*b->width)));
      } else {
        // An item with a path gives "Dry@dry", one with just an id gives "Chorus#chorus", and one
        // with neither ends in "#-". A missing label leaves the part before the sign empty.
        out.push_back(b->label.value_or("") + (b->path ? "@" + txt(*b->path) : "#" + (b->id ? txt(*b->id) : std::string("-"))));
      }
    } else if (const auto* d = item.get<Item::DisplayItem>()) {
      out.push_back("display " + d->label.value_or(""));
    } else if (const auto* s = item.get<Item::Switcher>()) {
      out.push_back("switcher " + s->label.value_or(""));
    }
  }
  // Item kinds other than these three add no entry, so the list can be shorter than the row.
  return out;
}

/// Every parameter path the page's items name, under the page's prefix (index 0) and each
/// panel's or grid's prefix, descending into children.
void itemPaths(const PatchController& page, const SynthPath& outer, std::vector<SynthPath>& out) {
  // Prefixes add up from the outside in. With a page prefix of "tone" read as index 0, an item
  // "pitch/keyTrk" in a panel without prefix comes out as "tone/0/pitch/keyTrk".
  const SynthPath base = outer + prefixOf(page).value_or(SynthPath{});
  const auto add = [&](const SynthPath& prefix, const std::vector<PatchControllerBuilderRow>& rows) {
    for (const auto& row : rows) {
      for (const auto& item : row.items) {
        if (const auto* b = item.get<Item::Basic>(); b && b->path) out.push_back(base + prefix + *b->path);
      }
    }
  };
  for (const auto& b : fields(page).builders) {
    if (const auto* p = b.get<Builder::Panel>()) add(p->prefix, p->items);
    if (const auto* g = b.get<Builder::Grid>()) add(g->prefix.value_or(SynthPath{}), g->items);
    // The child gets this page's base as its outer path, so nested prefixes are joined at each
    // level.
    if (const auto* c = b.get<Builder::Child>()) itemPaths(*c->child, base, out);
    // One child page serves all cells of a Children builder, so it is visited once and stands for
    // cell 0.
    if (const auto* c = b.get<Builder::Children>()) itemPaths(*c->child, base, out);
  }
}

/// Every `change` and index effect run on a state, answers joined.
std::vector<std::string> runAll(const PatchControllerEffects& effects, const PatchControllerState& state, int index = 0) {
  std::vector<std::string> out;
  for (const auto& effect : effects) {
    // Menus, setups and other effect kinds are passed over, since they do not answer to a state or
    // an index here.
    if (const auto* c = effect.get<Effect::Change>()) {
      for (auto& line : describeAll(c->fn(state, {}))) out.push_back(line);
    }
    // Index effects get the index argument and do not see the state. A test whose change effects
    // depend on the cell must therefore set state.index as well.
    if (const auto* c = effect.get<Effect::IndexChange>()) {
      for (auto& line : describeAll(c->fn(index))) out.push_back(line);
    }
  }
  return out;
}

// Compares whole lines, so a line that merely contains the text does not count.
bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The static is built on first use and lives to the end of the run. The references that paged,
// pageAt, fields and panelOf hand out rely on that.
const PatchController& voiceEditor() {
  static const PatchController editor = xvVoiceController(xv5080CtrlConfig());
  return editor;
}

const PatchController::Paged& paged() { return *voiceEditor().get<PatchController::Paged>(); }

// Takes the key under which a page is stored, so the tone page is "tone" and not "tone/2". An
// unknown key makes the lookup throw.
const PatchController& pageAt(const char* key) {
  const auto& map = *paged().pages.get<PatchControllerPageSetup::Map>();
  return *map.pages.at(at(key));
}

}  // namespace

// Checks the outer frame: the switcher's options, the four tone checkboxes, the grid that places
// them above the page, and the keys that link each option to a page.
TEST(XVVoiceEditor, FrameSwitcherOnSwitchesAndPages) {
  const auto& editor = paged();
  EXPECT_FALSE(editor.prefix);
  EXPECT_FALSE(editor.color);
  EXPECT_TRUE(editor.effects.empty());
  ASSERT_EQ(editor.builders.size(), 2u);
  const auto* switcherPanel = editor.builders[0].get<Builder::Panel>();
  ASSERT_TRUE(switcherPanel);
  EXPECT_EQ(switcherPanel->id, "switch");
  const auto* switcher = switcherPanel->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(switcher);
  // The options match the page keys further down by position: option 5, "3", belongs to key 5,
  // "tone/2". A change to one list needs the same change in the other.
  EXPECT_EQ(switcher->options, (std::vector<std::string>{"Common", "FX", "Ctrls", "1", "2", "3", "4", "Pitch", "Filter", "Amp", "LFO", "Extra"}));

  const auto* on = editor.builders[1].get<Builder::Panel>();
  ASSERT_TRUE(on);
  EXPECT_EQ(on->id, "on");
  EXPECT_EQ(on->color, 1);
  std::vector<std::string> onItems;
  for (const auto& item : on->items.at(0).items) {
    // std::get throws if an item in this row is not a basic one, which fails the test.
    const auto& b = std::get<Item::Basic>(item.kind);
    EXPECT_TRUE(b.control.get<PatchControllerControl::Checkbox>());
    // Panel prefix and item path are joined before comparing, so the check holds however the two
    // share out "mix/tone/0/on".
    onItems.push_back(b.label.value_or("") + "@" + txt(on->prefix + *b.path));
  }
  EXPECT_EQ(onItems, (std::vector<std::string>{"Tone 1@mix/tone/0/on", "2@mix/tone/1/on", "3@mix/tone/2/on", "4@mix/tone/3/on"}));

  ASSERT_EQ(editor.layout.size(), 1u);
  const auto* grid = editor.layout[0].get<C::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 2u);
  // The weights are relative to the row: the switcher has 12 parts of 16 and the checkboxes 4.
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"switch", 12}, {"on", 4}}));
  EXPECT_EQ(grid->rows[0].height, 1);
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"page", 1}}));
  EXPECT_EQ(grid->rows[1].height, 8);

  const auto& map = *editor.pages.get<PatchControllerPageSetup::Map>();
  std::vector<std::string> keys;
  for (const auto& key : map.keys) keys.push_back(txt(key));
  EXPECT_EQ(keys, (std::vector<std::string>{"common", "fx", "ctrl", "tone/0", "tone/1", "tone/2", "tone/3", "pitch", "filter", "amp", "lfo",
                                            "extra"}));
  // Each stored page once; the four tone keys share the one under `tone`, with the key's index.
  EXPECT_EQ(map.pages.size(), 9u);
  for (const auto& key : map.keys) {
    SynthPath stored = key;
    // Cuts "tone/2" back to "tone", the key the shared page is stored under; keys without a
    // trailing index stay as they are.
    if (stored.back().isIndex()) stored.pop_back();
    EXPECT_EQ(map.pages.count(stored), 1u) << txt(key);
  }
  const SynthPath third = map.keys[5];
  // Key 5 is the third tone because three general pages come before the tones, and tone indexes
  // start at 0.
  EXPECT_EQ(third, at("tone/2"));
  // The tone page passes the index on and dims with that tone.
  const auto& tonePage = pageAt("tone");
  const auto indexed = runAll(fields(tonePage).effects, PatchControllerState(), 2);
  EXPECT_TRUE(holds(indexed, "setIndex(tone, 2)"));
  EXPECT_TRUE(holds(indexed, "setIndex(range, 2)"));
}

// Runs the same checks on the five palette pages. Each holds one cell page repeated four times,
// once per tone, so a cell's behaviour has to come from the index it is given.
TEST(XVVoiceEditor, PalettesDimWithTheirTone) {
  const char* pages[] = {"pitch", "filter", "amp", "lfo", "extra"};
  const char* pasteTypes[] = {"PitchPal", "FilterPal", "AmpPal", "LFOPal", "ExtraPal"};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(pages[k]);
    const auto& page = pageAt(pages[k]);
    // The cells are expected as the page's first builder.
    const auto& cells = *fields(page).builders.at(0).get<Builder::Children>();
    EXPECT_EQ(cells.count, 4);
    const auto& cell = *cells.child;
    const auto& cellFields = fields(cell);
    // Extra is placed by index; the others under `tone/n`.
    if (k == 4) {
      EXPECT_FALSE(cellFields.prefix);
      // Without a prefix of its own, the Extra cell hands its index on to the child named "vc".
      EXPECT_TRUE(holds(runAll(cellFields.effects, PatchControllerState(), 2), "setIndex(vc, 2)"));
    } else {
      ASSERT_TRUE(cellFields.prefix && cellFields.prefix->get<PatchControllerPrefix::Index>());
      EXPECT_EQ(cellFields.prefix->get<PatchControllerPrefix::Index>()->path, at("tone"));
    }
    std::vector<std::string> menus;
    for (const auto& effect : cellFields.effects) {
      if (const auto* menu = effect.get<Effect::EditMenu>()) menus.push_back(menu->type);
    }
    // Comparing the whole list also proves that a cell has exactly one edit menu. The two arrays
    // at the top are matched by position.
    EXPECT_EQ(menus, std::vector<std::string>{pasteTypes[k]});
    std::vector<std::string> buttons;
    // Indexes start at 0 and labels at 1, so index 0 must give "Tone 1" and index 3 "Tone 4".
    for (int n = 0; n < 4; ++n) {
      for (const auto& effect : cellFields.effects) {
        if (const auto* c = effect.get<Effect::IndexChange>()) {
          for (auto& line : describeAll(c->fn(n))) {
            // rfind with position 0 can match at the start of the line alone, which makes it a
            // prefix test.
            if (line.rfind("setCtrlLabel(_button", 0) == 0) buttons.push_back(line);
          }
        }
      }
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"setCtrlLabel(_button, Tone 1)", "setCtrlLabel(_button, Tone 2)", "setCtrlLabel(_button, Tone 3)",
                                                 "setCtrlLabel(_button, Tone 4)"}));

    // Cell 1 follows `mix/tone/1/on` alone, also when the whole patch is replaced.
    const auto cellState = [](PatchControllerState::Event event, SynthPathInts values) {
      PatchControllerState state(event, std::nullopt, {}, std::move(values), {}, {});
      // The change effects read the cell from the state, while runAll passes its index argument to
      // index effects alone, so both are set to 1.
      state.index = 1;
      return state;
    };
    const auto dims = [&](const PatchControllerState& state) {
      std::vector<std::string> out;
      // Runs all effects of the cell and keeps the panel dims, so a second effect that also dimmed
      // the panel would show up as an extra line.
      for (const auto& line : runAll(cellFields.effects, state, 1)) {
        if (line.rfind("dimPanel", 0) == 0) out.push_back(line);
      }
      return out;
    };
    EXPECT_EQ(dims(cellState(PatchControllerState::Event::valuesChange({at("mix/tone/1/on")}), {{at("mix/tone/1/on"), 0}})),
              std::vector<std::string>{"dimPanel(true, -, -)"});
    // Switching the tone on must answer with an explicit false, or a cell once dimmed would stay
    // dimmed.
    EXPECT_EQ(dims(cellState(PatchControllerState::Event::valuesChange({at("mix/tone/1/on")}), {{at("mix/tone/1/on"), 1}})),
              std::vector<std::string>{"dimPanel(false, -, -)"});
    // A patch replacement names no changed path, so the effect has to look up its own tone. Tone 0
    // is on and tone 1 off here, and reading the wrong one would answer false.
    EXPECT_EQ(dims(cellState(PatchControllerState::Event::patchReplace(), {{at("mix/tone/1/on"), 0}, {at("mix/tone/0/on"), 1}})),
              std::vector<std::string>{"dimPanel(true, -, -)"});
    // A change to another tone's switch must give no dim at all, not a dim with false.
    EXPECT_TRUE(dims(cellState(PatchControllerState::Event::valuesChange({at("mix/tone/2/on")}), {{at("mix/tone/2/on"), 0}})).empty());
  }
}

// A negative index stands for the single effect block at "fx", while index 1 edits the one at
// "fx/1". Chorus has the same path in both cases.
TEST(XVVoiceEditor, EffectsPage) {
  for (int index : {-1, 1}) {
    const PatchController page = xvEffectsController(index, xv5080CtrlConfig());
    const auto& f = fields(page);
    EXPECT_TRUE(f.effects.empty());
    std::vector<std::string> children;
    // Dereferences without a test, so the page may hold no other builder than single children.
    for (const auto& b : f.builders) children.push_back(b.get<Builder::Child>()->id);
    EXPECT_EQ(children, (std::vector<std::string>{"mfx", "chorus", "reverb"}));
    EXPECT_EQ(prefixOf(childOf(page, "mfx")), index < 0 ? at("fx") : at("fx/1"));
    EXPECT_EQ(prefixOf(childOf(page, "chorus")), at("chorus"));
    const auto* grid = f.layout.at(0).get<C::Grid>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rows.size(), 3u);
    EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"mfx", 1}}));
    EXPECT_EQ(grid->rows[0].height, 4);
    EXPECT_EQ(grid->rows[1].height, 1);
    EXPECT_EQ(grid->rows[2].row, (std::vector<LayoutKeyWeight>{{"reverb", 1}}));
  }
  // The voice editor's own effects page is the form without an index.
  EXPECT_EQ(prefixOf(childOf(pageAt("fx"), "mfx")), at("fx"));
}

// Takes the third of the four control pages as the sample. Its index 2 appears in the paths, while
// its label counts from 1 and reads "Src 3".
TEST(XVVoiceEditor, ControlsPage) {
  const auto& page = pageAt("ctrl");
  EXPECT_EQ(fields(page).builders.size(), 4u);
  const PatchController& source = childOf(page, "sub2");
  const auto& f = fields(source);
  EXPECT_EQ(f.color, 1);
  EXPECT_EQ(f.border, 1);
  EXPECT_EQ(describeRow(panelOf(source, "src").items.at(0)), std::vector<std::string>{"Src 3@common/mtrx/ctrl/2/src"});
  for (int d = 0; d < 4; ++d) {
    const auto& dest = panelOf(source, "dest" + std::to_string(d));
    const std::string dd = std::to_string(d);
    ASSERT_EQ(dest.items.size(), 2u);
    // Tone switches are stored under the tone, not under the control: destination 1 of this
    // control for tone 4 is "tone/3/ctrl/2/on/1". One panel therefore mixes paths from the common
    // block and from four tones, split over two rows.
    EXPECT_EQ(describeRow(dest.items[0]), (std::vector<std::string>{"Dest " + std::to_string(d + 1) + "@common/mtrx/ctrl/2/dest/" + dd,
                                                                    "Tone 1@tone/0/ctrl/2/on/" + dd, "Tone 2@tone/1/ctrl/2/on/" + dd}));
    EXPECT_EQ(describeRow(dest.items[1]), (std::vector<std::string>{"Amount@common/mtrx/ctrl/2/amt/" + dd, "Tone 3@tone/2/ctrl/2/on/" + dd,
                                                                    "Tone 4@tone/3/ctrl/2/on/" + dd}));
  }
  // Four destinations with five effects each, one for the panel and four for the tone switches.
  ASSERT_EQ(f.effects.size(), 20u);
  // Destination by destination: its panel, then each tone's switch.
  const auto zeroed = [](const char* path) {
    // The path is named as changed and also given the value 0, since an effect needs the event to
    // react and the value to decide.
    return PatchControllerState(PatchControllerState::Event::valuesChange({at(path)}), std::nullopt, {}, SynthPathInts{{at(path), 0}}, {}, {});
  };
  for (std::size_t k = 0; k < 20; ++k) {
    // Turns the position back into destination and tone. For k = 7 that is destination 1 and tone
    // 1, so "tone/1/ctrl/2/on/1"; for k = 5 the tone is -1, which marks the panel effect of
    // destination 1.
    const int d = static_cast<int>(k / 5);
    const int t = static_cast<int>(k % 5) - 1;
    const std::string path = t < 0 ? "common/mtrx/ctrl/2/dest/" + std::to_string(d)
                                   : "tone/" + std::to_string(t) + "/ctrl/2/on/" + std::to_string(d);
    const std::string expected = t < 0 ? "dimPanel(true, dest" + std::to_string(d) + ", -)" : "dimItem(true, " + at(path).layoutKey() + ", -)";
    // Panels are dimmed by their id, and single items by the layout key of their path.
    EXPECT_EQ(zv::testing::answer(f.effects[k], zeroed(path.c_str())), std::vector<std::string>{expected}) << k;
  }
  // A destination of 0 dims its panel, never the source.
  for (const auto& line : runAll(f.effects, zeroed("common/mtrx/ctrl/2/dest/0"))) {
    EXPECT_EQ(line.find("src"), std::string::npos) << line;
  }
}

// Checks that the panels and the layout rows use the same ids, then looks closer at the panels
// with unusual paths or controls.
TEST(XVVoiceEditor, CommonPage) {
  const auto& page = pageAt("common");
  const auto& f = fields(page);
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(f.color, 1);
  EXPECT_TRUE(f.effects.empty());
  std::vector<std::string> ids;
  // Each builder on this page must be a panel, as the pointer is used untested.
  for (const auto& b : f.builders) ids.push_back(b.get<Builder::Panel>()->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"cat", "level", "coarse", "stretch", "legato", "clock", "porta", "out", "tmt", "cutoff", "struct1",
                                           "struct2"}));
  const auto* grid = f.layout.at(0).get<C::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 4u);
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"cat", 1.5}, {"level", 3}, {"coarse", 3}, {"stretch", 3}}));
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"legato", 2}, {"clock", 3}, {"porta", 5}, {"out", 1.5}}));
  EXPECT_EQ(grid->rows[2].row, (std::vector<LayoutKeyWeight>{{"tmt", 4}, {"cutoff", 5}}));
  EXPECT_EQ(grid->rows[3].row, (std::vector<LayoutKeyWeight>{{"struct1", 1}, {"struct2", 1}}));

  const auto& legato = panelOf(page, "legato");
  EXPECT_EQ(legato.prefix, at("common/legato"));
  std::vector<std::string> legatoPaths;
  for (const auto& item : legato.items.at(0).items) legatoPaths.push_back(txt(legato.prefix + *std::get<Item::Basic>(item.kind).path));
  // The first item's path is empty but present, so it edits the panel's prefix itself. Leaving the
  // path out would turn it into an item without a parameter.
  EXPECT_EQ(legatoPaths, (std::vector<std::string>{"common/legato", "common/legato/retrigger"}));
  EXPECT_TRUE(holds(describeRow(panelOf(page, "tmt").items.at(0)), "TMT Velo@mix/velo"));
  // Panel ids count from 1 and parameters from 0, so "struct1" edits "mix/structure/0".
  for (int k = 0; k < 2; ++k) {
    const auto& panel = panelOf(page, "struct" + std::to_string(k + 1));
    const auto& select = std::get<Item::Basic>(panel.items.at(0).items.at(0).kind);
    const auto* img = select.control.get<PatchControllerControl::ImgSelect>();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->w, 200);
    EXPECT_EQ(img->h, 70);
    EXPECT_EQ(img->spacing, std::optional<double>(12));
    EXPECT_EQ(select.path, at("mix/structure/" + std::to_string(k)));
  }
}

// Catches misspelt paths: each path collected from the pages must be a parameter the voice truss
// knows. Indexed pages are tried with index 0, so the paths of other tones are not covered.
TEST(XVVoiceEditor, EveryItemNamesAVoiceParameter) {
  const auto& truss = *xv5080CtrlConfig().voiceTruss;
  for (const char* key : {"common", "ctrl", "tone", "pitch", "filter", "amp", "lfo", "extra"}) {
    std::vector<SynthPath> paths;
    itemPaths(pageAt(key), {}, paths);
    // Without this, a page from which nothing was collected would pass, because the loop below
    // would have nothing to check.
    EXPECT_FALSE(paths.empty()) << key;
    for (const auto& path : paths) EXPECT_TRUE(truss.parm(path)) << key << ": " << txt(path);
  }
}

// The tone page is a frame around the main tone controls, the ranges and a third builder. The
// frame has to pass its index on, because tone parameters and ranges lie under different prefixes.
TEST(XVVoiceEditor, TonePage) {
  const auto& frame = pageAt("tone");
  ASSERT_EQ(fields(frame).builders.size(), 3u);
  // Index 3 goes to the main set and the ranges, and the page dims with tone 4.
  const auto indexed = runAll(fields(frame).effects, PatchControllerState(), 3);
  EXPECT_TRUE(holds(indexed, "setIndex(tone, 3)"));
  EXPECT_TRUE(holds(indexed, "setIndex(range, 3)"));
  PatchControllerState off(PatchControllerState::Event::valuesChange({at("mix/tone/3/on")}), std::nullopt, {},
                           SynthPathInts{{at("mix/tone/3/on"), 0}}, {}, {});
  // The dim effect takes the tone from the state's index, so it is set here besides the argument
  // given to runAll.
  off.index = 3;
  EXPECT_TRUE(holds(runAll(fields(frame).effects, off, 3), "dimPanel(true, -, -)"));

  const auto& main = childOf(frame, "tone");
  const auto& mf = fields(main);
  ASSERT_TRUE(mf.prefix && mf.prefix->get<PatchControllerPrefix::Index>());
  EXPECT_EQ(mf.prefix->get<PatchControllerPrefix::Index>()->path, at("tone"));
  ASSERT_EQ(mf.builders.size(), 11u);
  // The escapes are arrows, and the label is compared as a whole, arrow included.
  EXPECT_TRUE(holds(describeRow(panelOf(main, "pitch").items.at(0)), "Key\u2192Pitch@pitch/keyTrk"));
  EXPECT_TRUE(holds(describeRow(panelOf(main, "filter").items.at(1)), "Velo \u2191@reson/velo"));
  EXPECT_EQ(describeRow(panelOf(main, "amp").items.at(3)),
            (std::vector<std::string>{"spacer 2", "L1@amp/env/level/0", "L2@amp/env/level/1", "L3@amp/env/level/2", "Key\u2192Env T@amp/env/time/keyTrk"}));
  // The chorus and reverb sends carry an id and no path, so they are not bound to a parameter
  // directly; the send effects at the end of the list set them up.
  EXPECT_EQ(describeRow(panelOf(main, "send").items.at(0)), (std::vector<std::string>{"Dry@dry", "Chorus#chorus", "Reverb#reverb", "Out Assign@out/assign"}));

  // Effects: three envelope menus, the tone copy, the filter dim, nine wave and six send effects.
  ASSERT_EQ(mf.effects.size(), 3u + 1 + 1 + 9 + 6);
  std::vector<std::string> menus;
  for (std::size_t k = 0; k < 4; ++k) menus.push_back(mf.effects[k].get<Effect::EditMenu>()->type);
  EXPECT_EQ(menus, (std::vector<std::string>{"XV5050RateLevelEnvelope", "XV5050RateLevelEnvelope", "XV5050RateLevelEnvelope", "XV5050VoiceTone"}));
  EXPECT_EQ(menus.size(), 4u);
  // The event and values hold full paths, and "tone/3" is passed as the prefix, so the effect can
  // find its local "filter/type" below it.
  const PatchControllerState filterOff(PatchControllerState::Event::valuesChange({at("tone/3/filter/type")}), at("tone/3"), {},
                                       SynthPathInts{{at("tone/3/filter/type"), 0}}, {}, {});
  EXPECT_EQ(zv::testing::answer(mf.effects[4], filterOff), std::vector<std::string>{"dimPanel(true, filter, -)"});
  EXPECT_TRUE(mf.effects[5].get<Effect::Setup>());   // the wave group menu
  EXPECT_EQ(describeAll(mf.effects[14].get<Effect::Setup>()->changes), std::vector<std::string>{"configCtrl(_chorus, local _chorus)"});

  // The LFO row: 14 items, its own index under the tone's.
  const auto& lfoRow = childOf(main, "lfo");
  EXPECT_EQ(fields(lfoRow).color, 2);
  const auto* grid = fields(lfoRow).builders.at(0).get<Builder::Grid>();
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->items.at(0).items.size(), 14u);
  EXPECT_EQ(*fields(lfoRow).prefix->path(1) + at("rate"), at("lfo/1/rate"));
  // The two indexes are independent: tone 3 with LFO 1 gives "tone/3/lfo/1".
  EXPECT_EQ(*mf.prefix->path(3) + *fields(lfoRow).prefix->path(1), at("tone/3/lfo/1"));

  const auto& range = childOf(frame, "range");
  // Ranges live in the mix block, so the same index 3 leads to "mix/tone/3" here and to "tone/3"
  // for the main controls.
  EXPECT_EQ(*fields(range).prefix->path(3), at("mix/tone/3"));
  EXPECT_EQ(describeRow(panelOf(range, "key").items.at(0)),
            (std::vector<std::string>{"Fade\u2192@key/fade/lo", "Key Lo@key/lo", "Key Hi@key/hi", "\u2190Fade@key/fade/hi"}));
}

// Plays a copy from one tone to another through the menu's own functions, then checks both the
// values and the exact set of paths written.
TEST(XVVoiceEditor, ToneCopyCarriesOneToneOnly) {
  const CtrlConfig& config = xv5080CtrlConfig();
  const auto& main = childOf(pageAt("tone"), "tone");
  // Position 3 is the tone copy, after the three envelope menus.
  const auto* menu = fields(main).effects.at(3).get<Effect::EditMenu>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->path, std::optional<SynthPath>(SynthPath{sp::button}));
  const auto paths = menu->pathsFn(1);
  EXPECT_EQ(paths.size(), 125u);

  // Copy on tone 1 (index 1), paste on tone 3: exactly tone 3's parameters change.
  SynthPathInts values = config.voiceTruss->allInitValues();
  int marker = 0;
  // The markers run from 0 to 99 and start again, so the last 25 paths repeat 0 to 24.
  // Neighbouring paths still differ, and values shifted by one place would be noticed.
  for (const auto& path : paths) values.set(at("tone/1") + path, marker++ % 100);
  const PatchControllerState onTone1(PatchControllerState::Event::initialize(), at("tone/1"), {}, values, {}, {});
  // The values are read below "tone/1", the prefix of the state, but kept against local paths.
  // That is what lets them be pasted into a different tone.
  const auto copied = Effect::EditMenu::copyValues(paths, onTone1);
  const SynthPathInts pasted = menu->pasted(Effect::EditMenu::copiedValuesTree(paths, copied), PatchControllerState(), {});
  std::set<SynthPath> written;
  for (const auto& [local, v] : pasted) {
    // The pasted paths are local, so the target tone is chosen here by the prefix put in front.
    const SynthPath full = at("tone/3") + local;
    EXPECT_TRUE(config.voiceTruss->parm(full)) << txt(full);
    EXPECT_EQ(std::optional<int>(v), values[at("tone/1") + local]) << txt(local);
    written.insert(full);
  }
  // A set drops duplicates, so 125 entries mean 125 different parameters.
  EXPECT_EQ(written.size(), 125u);
  std::set<SynthPath> tone3;
  for (const auto& path : config.voiceTruss->allParmKeys()) {
    if (path.starts(at("tone/3"))) tone3.insert(path);
  }
  // Equality works both ways: no tone parameter is left out and none is added. Parameters under
  // "mix/tone/3", such as the key range, are not part of the copy.
  EXPECT_EQ(written, tone3);
}

// Looks inside the palettes, which sit two steps below a page: first the repeated cell, then the
// single child it wraps.
TEST(XVVoiceEditor, PalettePages) {
  const auto& pitchPage = *fields(pageAt("pitch")).builders.at(0).get<Builder::Children>()->child;
  const auto& pitchPalette = *fields(pitchPage).builders.at(0).get<Builder::Child>()->child;
  const auto& pitch = panelOf(pitchPalette, "pitch");
  ASSERT_EQ(pitch.items.size(), 5u);
  EXPECT_EQ(describeRow(pitch.items[3]),
            (std::vector<std::string>{"L1@pitch/env/level/0", "L2@pitch/env/level/1", "L3@pitch/env/level/2", "L4@pitch/env/level/3"}));
  // Envelope labels are one ahead of their path index, so L1 is level 0 and L0 needs the index -1.
  EXPECT_EQ(describeRow(pitch.items[4]).front(), "L0@pitch/env/level/-1");

  // The reference return type matters: plain auto would return a copy, and references taken from
  // that temporary by fields or panelOf would dangle.
  const auto palette = [](const char* key) -> const PatchController& {
    const auto& cell = *fields(pageAt(key)).builders.at(0).get<Builder::Children>()->child;
    return *fields(cell).builders.at(0).get<Builder::Child>()->child;
  };
  EXPECT_EQ(panelOf(palette("filter"), "filter").items.size(), 7u);

  const auto& ampPalette = palette("amp");
  for (const auto& row : panelOf(ampPalette, "amp").items) {
    for (const auto& line : describeRow(row)) {
      // rfind gives 0 when the line starts with the label, so any other answer means the label is
      // absent. The amp envelope has no L0 and no L4.
      EXPECT_NE(line.rfind("L0@", 0), 0u) << line;
      EXPECT_NE(line.rfind("L4@", 0), 0u) << line;
    }
  }
  const auto& ampLayout = fields(ampPalette).layout;
  ASSERT_EQ(ampLayout.size(), 5u);
  const C::Attribute edges[] = {C::Attribute::leading, C::Attribute::top, C::Attribute::trailing, C::Attribute::bottom};
  const char* partners[] = {"amp", "amp", "lfo", "lfo"};
  for (int k = 0; k < 4; ++k) {
    // Constraint 0 is skipped, hence the k + 1. The next four tie "con" to the leading and top
    // edges of "amp" and to the trailing and bottom edges of "lfo", so it spans both.
    const auto* eq = ampLayout[static_cast<std::size_t>(k + 1)].get<C::Eq>();
    ASSERT_TRUE(eq);
    EXPECT_EQ(eq->keys, (std::vector<std::string>{"con", partners[k]}));
    EXPECT_EQ(eq->attribute, edges[k]);
  }

  const auto& lfoPalette = palette("lfo");
  const auto& lfos = *fields(lfoPalette).builders.at(0).get<Builder::Children>();
  EXPECT_EQ(lfos.childId(0), "lfo0");
  EXPECT_EQ(lfos.childId(1), "lfo1");
  std::vector<std::string> labels;
  for (int k = 0; k < 2; ++k) {
    // Each index must give exactly one line, so two runs leave two labels.
    for (const auto& line : runAll(fields(*lfos.child).effects, PatchControllerState(), k)) labels.push_back(line);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"setCtrlLabel(_wave, LFO 1)", "setCtrlLabel(_wave, LFO 2)"}));
  EXPECT_EQ(lfoLabel(0), "LFO 1");
  EXPECT_EQ(lfoLabel(1), "LFO 2");

  // Extra: cell 2 edits tone 2's block and its tone mix ranges.
  const auto& extra = palette("extra");
  // Compares the full list, so the cell must set both blocks to the same tone, in this order, and
  // do nothing else.
  EXPECT_EQ(runAll(fields(extra).effects, PatchControllerState(), 2), (std::vector<std::string>{"setIndex(tone, 2)", "setIndex(range, 2)"}));
  const auto& toneBlock = childOf(extra, "tone");
  const auto& rangeBlock = childOf(extra, "range");
  EXPECT_EQ(*fields(toneBlock).prefix->path(2) + at("fxm/on"), at("tone/2/fxm/on"));
  // One cell index reaches two places: "tone/2" for the tone block and "mix/tone/2" for its
  // ranges.
  EXPECT_EQ(*fields(rangeBlock).prefix->path(2) + at("key/lo"), at("mix/tone/2/key/lo"));
  EXPECT_TRUE(holds(describeRow(panelOf(toneBlock, "fxm").items.at(0)), "FXM@fxm/on"));
  EXPECT_TRUE(holds(describeRow(panelOf(rangeBlock, "key").items.at(0)), "Key Lo@key/lo"));
}

}  // namespace XVVoiceEditorTests
