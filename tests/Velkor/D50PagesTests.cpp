/*
 * Checks the D-50 editor pages without drawing them: the tests take a page, reduce its builders,
 * effects and layout to short strings, and compare those with the expected ones. Dims and labels
 * are tested by building a state from a change event, parameter values, a path prefix and an
 * index, then reading what the page's effects answer to it. A recursive walk over a page and its
 * embedded pages collects the full parameter paths its items name, and these are compared with a
 * set built from the parameter tables. That set is the one thing the tests keep between them; it
 * is built on first use and then only read, so the tests may run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace D50PagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::D50;
using namespace PageEffects;
using zv::testing::answer;
using Display = PatchControllerDisplay;
using Event = PatchControllerState::Event;
using Item = PatchControllerPanelItem;

namespace {

// Looks up the builder with the empty id, which the single-panel pages here use for their grid,
// and throws if it is of another kind, so that a wrong page fails its test with a message instead
// of a null pointer. The result refers into the page, so the page has to outlive it.
const std::vector<PatchControllerBuilderRow>& gridRows(const PatchController& page) {
  const auto* g = builder(page, "").get<PatchControllerBuilder::Grid>();
  if (!g) throw std::logic_error("no grid");
  return g->items;
}

// Counts items of every kind, so a drawing, a switcher or a menu button adds one just as a
// parameter control does. That is why the item count of a panel can be higher than the number of
// paths in its menu.
std::size_t itemCount(const PatchController& page) {
  std::size_t n = 0;
  for (const auto& row : gridRows(page)) n += row.items.size();
  return n;
}

/// Whether any row item of the page's grid carries the id.
bool holdsId(const PatchController& page, const SynthPath& id) {
  // Only the grid with the empty id is searched. Items of embedded pages and of other builders are
  // not seen.
  for (const auto& row : gridRows(page)) {
    for (const auto& item : row.items) {
      if (item.id() == id) return true;
    }
  }
  return false;
}

// Turns paths into their key text, which makes failures readable: env, time, 0 becomes
// "_env_time_0". A minus sign also turns into an underscore, so env, level, -1 reads
// "_env_level__1" with two underscores.
Strings texts(const std::vector<SynthPath>& paths) {
  Strings out;
  for (const auto& p : paths) out.push_back(keyOf(p));
  return out;
}

// Returns the first edit menu in the order of the page's effects, whatever its type string, so
// callers check the type themselves. A page without a menu throws.
const PatchControllerEffect::EditMenu& onlyMenu(const PatchController& page) {
  for (const auto& e : fields(page).effects) {
    if (const auto* m = e.get<PatchControllerEffect::EditMenu>()) return *m;
  }
  throw std::logic_error("no menu");
}

/// The points a display draws for parameter values keyed by local path: its maps applied, the
/// lines' end points, a bipolar transform applied.
std::string drawnPoints(const Item& item, const SynthPathInts& params) {
  // The item has to be a display item. Pass a panel item of another kind and there is no display
  // to read maps from.
  const auto* d = item.get<Item::DisplayItem>();
  DisplayValues values;
  // Does the work of a live page: it takes the raw value at a map's source path, scales it with
  // the map and files it under the map's display key. A parameter missing from `params` leaves its
  // key unset, so a test has to supply all the values its drawing depends on.
  for (const auto& map : d->maps) {
    const auto* src = map.get<PatchControllerDisplayMap::Src>();
    if (const auto v = params[src->path]) values[map.displayKey()] = map.map(*v);
  }
  const auto commands = d->display.commands(values);
  // A bipolar drawing carries its transform as the last command, and it counts for the lines
  // before it. It therefore has to be found first and then applied to each line's end point in the
  // loop below.
  std::optional<Display::AffineTransform> transform;
  if (const auto* apply = commands.back().get<Display::PathCommand::Apply>()) transform = Display::AffineTransform::of(apply->commands);
  std::string out;
  for (const auto& c : commands) {
    const auto* line = c.get<Display::PathCommand::AddLine>();
    if (!line) continue;
    const DisplayPoint p = transform ? transform->apply(line->to) : line->to;
    // Values within 1e-12 of zero are written as plain 0, because a rounding residue would
    // otherwise print as something like 1e-17 or as -0 and break the string comparison. "%g" keeps
    // six significant digits, so 1/12 comes out as 0.0833333.
    out += (out.empty() ? "" : ", ") + formatNumber("%g", std::abs(p.x) < 1e-12 ? 0.0 : p.x) + " " +
           formatNumber("%g", std::abs(p.y) < 1e-12 ? 0.0 : p.y);
  }
  return out;
}

// Makes the prefix a required argument, since the D-50 effects work out their tone and partial
// from it, and lets the index default to 0.
PatchControllerState d50State(Event event, SynthPathInts values, std::optional<SynthPath> prefix, int index = 0) {
  return stateOf(std::move(event), std::move(values), std::move(prefix), index);
}

/// Every parameter of a whole patch, by full path, from the block tables.
const std::set<SynthPath>& patchParameterPaths() {
  // Built once and shared by both EveryPathNamesAParameter tests. A tone adds its common block and
  // two partial blocks, 39 + 54 + 54 = 147 paths, so the two tones give 294, and the patch common
  // parameters come on top. Being a set, it would silently merge two table entries with the same
  // full path.
  static const std::set<SynthPath> paths = [] {
    std::set<SynthPath> out;
    for (const Parm& p : d50VoiceCommonParms()) out.insert(SynthPath{common} + p.path);
    for (const SynthPathItem tone : {hi, lo}) {
      for (const Parm& p : d50ToneCommonParms()) out.insert(SynthPath{tone, common} + p.path);
      for (const int n : {0, 1}) {
        for (const Parm& p : d50TonePartialParms()) out.insert(SynthPath{tone, partial, i(n)} + p.path);
      }
    }
    return out;
  }();
  return paths;
}

/// The indexes a page repeated over an index is shown with: three LFOs, else two partials.
std::vector<int> shownIndexes(const PatchControllerPrefix& prefix) {
  // A page repeated over any index other than common/lfo is walked for 0 and 1. If a page repeated
  // a different number of times is added, it needs its own case here, or namedPaths will skip some
  // of its paths or make up ones that do not exist.
  if (const auto* ix = prefix.get<PatchControllerPrefix::Index>(); ix && ix->path == SynthPath{common, lfo}) return {0, 1, 2};
  return {0, 1};
}

/// Every parameter path the page's items (and menus, with `menus`) name, by full path, the
/// page's own prefix taken for `index`, and embedded pages walked with each index they are
/// shown with.
void namedPaths(const PatchController& page, const SynthPath& outer, int index, std::vector<SynthPath>& out, bool menus = true) {
  const auto& f = fields(page);
  SynthPath prefix = outer;
  // The page's own prefix goes after the outer one. The wave panel walked under hi with index 1
  // gets hi, partial, 1, so its "_wave" item is collected as "_hi_partial_1_wave".
  if (f.prefix) prefix = outer + *f.prefix->path(index);
  // Collects from two kinds of item: basic controls that have a path, and drawings, which name
  // parameters through their source maps. Switchers and name items are other kinds and add
  // nothing, as does a basic item without a path.
  const auto addRows = [&](const std::vector<PatchControllerBuilderRow>& rows, const SynthPath& under) {
    for (const auto& row : rows) {
      for (const auto& item : row.items) {
        if (const auto* basic = item.get<Item::Basic>(); basic && basic->path) out.push_back(under + *basic->path);
        if (const auto* display = item.get<Item::DisplayItem>()) {
          for (const auto& map : display->maps) {
            if (const auto* src = map.get<PatchControllerDisplayMap::Src>()) out.push_back(under + src->path);
          }
        }
      }
    }
  };
  for (const auto& b : f.builders) {
    // A grid's prefix is optional, and without one its items stand directly under the page's
    // prefix. A panel holds its prefix directly, so the next line can add it as it is.
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) addRows(g->items, prefix + g->prefix.value_or(SynthPath{}));
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) addRows(p->items, prefix + p->prefix);
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) {
      const auto& childFields = fields(*c->child);
      // A child whose prefix depends on an index is walked once per index it can be shown with;
      // one with a fixed prefix, or with none, is walked once with index 0. The tone page for the
      // lower tone thus yields lo/partial/0 and lo/partial/1, and its LFO panel yields
      // lo/common/lfo/0 to 2.
      const bool repeated = childFields.prefix && !childFields.prefix->get<PatchControllerPrefix::Fixed>();
      for (const int k : repeated ? shownIndexes(*childFields.prefix) : std::vector<int>{0}) namedPaths(*c->child, prefix, k, out, menus);
    }
    if (const auto* cs = b.get<PatchControllerBuilder::Children>()) {
      // Here the number of repeats comes from the builder itself, and the position k serves as the
      // child's index.
      for (int k = 0; k < cs->count; ++k) namedPaths(*cs->child, prefix, k, out, menus);
    }
  }
  for (const auto& e : f.effects) {
    // A menu's paths are local to the page, like those of its items, so they get the same prefix.
    // Callers that ask which parameters have a control of their own turn menus off, because a copy
    // menu may list parameters that no control on the page edits.
    if (const auto* m = e.get<PatchControllerEffect::EditMenu>(); m && menus) {
      for (const auto& p : m->pathsFn(index)) out.push_back(prefix + p);
    }
  }
}

}  // namespace

// ---- Partial kind and the dims that follow it ----

TEST(D50PartialPanels, SynthPartialByStructure) {
  // Partial 1 is PCM in the structures 2, 3, 5 and 6; partial 2 in 4, 5 and 6.
  struct Case {
    // The stored value, counted from 0. Without a value the parameter is left out of the state
    // altogether, and both partials must then count as synth partials; the label prints -1 for
    // that case.
    std::optional<int> structure;
    bool first, second;
  };
  // The numbers in the comment above are these stored values. With 4, for example, partial 1 is a
  // synth partial and partial 2 is PCM, so the row reads true, false.
  const Case cases[] = {{0, true, true},  {1, true, true},   {2, false, true},  {3, false, true},
                        {4, true, false}, {5, false, false}, {6, false, false}, {std::nullopt, true, true}};
  for (const auto& c : cases) {
    for (const SynthPathItem tone : {hi, lo}) {
      SynthPathInts values;
      if (c.structure) values.set({tone, common, structure}, *c.structure);
      // The other tone holds a structure that would answer otherwise.
      values.set({tone == hi ? lo : hi, common, structure}, 5);
      const auto label = ::testing::Message() << (tone == hi ? "hi " : "lo ") << c.structure.value_or(-1);
      EXPECT_EQ(d50IsSynthPartial(d50State(Event::patchReplace(), values, SynthPath{tone, partial, i(0)})), c.first) << label;
      EXPECT_EQ(d50IsSynthPartial(d50State(Event::patchReplace(), values, SynthPath{tone, partial, i(1)})), c.second) << label;
      // The filter and amp panels' prefixes name the partial at the same place.
      EXPECT_EQ(d50IsSynthPartial(d50State(Event::patchReplace(), values, SynthPath{tone, partial, i(1), filter})), c.second) << label;
    }
  }

  // A missing or empty prefix reads the upper tone and partial 1.
  const SynthPathInts values{{{hi, common, structure}, 2}, {{lo, common, structure}, 0}};
  // Runs once with no prefix at all and once with an empty one, since the tone and partial have to
  // be read from a path that may have no words to look at.
  for (const auto& prefix : {std::optional<SynthPath>(), std::optional<SynthPath>(SynthPath{})}) {
    const auto state = d50State(Event::patchReplace(), values, prefix);
    EXPECT_EQ(d50ToneWord(state), SynthPathItem(hi));
    EXPECT_EQ(d50PartialIndex(state), 0);
    // Structure 2 on the upper tone makes partial 1 PCM, while the lower tone's 0 would make it a
    // synth partial. The answer false therefore proves that the upper tone was read.
    EXPECT_FALSE(d50IsSynthPartial(state));
  }
}

TEST(D50PartialPanels, WaveKindDims) {
  // Structure 2 makes partial 1 PCM and partial 2 a synth partial, so one set of values covers
  // both outcomes. Both switches are on to keep the on/off dim at false in the expectations
  // further down.
  const SynthPathInts values{{{hi, common, structure}, 2}, {{hi, common, partial, i(0), on}, 1}, {{hi, common, partial, i(1), on}, 1}};
  // The flag is the dim: a PCM partial keeps its PCM wave lit and dims the waveform and the five
  // pulse width controls. The synth list below is the same seven items with the flags reversed, so
  // a change of structure resets all of them and no old dim is left behind.
  const Strings pcmPartial{"dimItem(false, _pcm_wave, -)",    "dimItem(true, _wave, -)",   "dimItem(true, _pw, -)",
                           "dimItem(true, _pw_velo, -)",      "dimItem(true, _pw_lfo, -)", "dimItem(true, _pw_lfo_depth, -)",
                           "dimItem(true, _pw_aftertouch, -)"};
  const Strings synthPartial{"dimItem(true, _pcm_wave, -)",      "dimItem(false, _wave, -)",   "dimItem(false, _pw, -)",
                             "dimItem(false, _pw_velo, -)",      "dimItem(false, _pw_lfo, -)", "dimItem(false, _pw_lfo_depth, -)",
                             "dimItem(false, _pw_aftertouch, -)"};
  const auto first = d50State(Event::patchReplace(), values, SynthPath{hi, partial, i(0)});
  const auto second = d50State(Event::patchReplace(), values, SynthPath{hi, partial, i(1)});
  EXPECT_EQ(zv::testing::describeAll(d50WaveDimChanges(first)), pcmPartial);
  EXPECT_EQ(zv::testing::describeAll(d50WaveDimChanges(second)), synthPartial);

  // Both wave panels run them after the on/off dim, on every state.
  for (const auto* page : {&d50PartialWavePanel(), &d50StripWavePanel()}) {
    // A replaced patch makes the on/off effect answer too, and its panel dim comes first because
    // the lists are compared in order. When just the structure changes, the switch effect stays
    // silent and the seven item dims are the whole answer.
    Strings expected{"dimPanel(false, -, -)"};
    expected.insert(expected.end(), pcmPartial.begin(), pcmPartial.end());
    EXPECT_EQ(onStateText(*page, first), expected);
    const auto other = d50State(Event::valuesChange({{hi, common, structure}}), values, SynthPath{hi, partial, i(0)});
    EXPECT_EQ(onStateText(*page, other), pcmPartial);
  }
}

TEST(D50PartialPanels, FilterAndOnOffDims) {
  struct Case {
    const char* name;
    int structure;
    int partialIndex;
    std::optional<int> on;
    bool dimmed;
  };
  // The filter is dimmed when its partial is off or when it is PCM. With structure 4, partial 2 is
  // PCM and stays dimmed although it is switched on, while partial 1 is a synth partial and
  // follows its switch. A missing switch value counts as off.
  const Case cases[] = {
      {"synth, on", 0, 0, 1, false},
      {"synth, off", 0, 0, 0, true},
      {"synth, no switch", 1, 1, std::nullopt, true},
      {"structure 4, partial 2 on", 4, 1, 1, true},
      {"structure 4, partial 1 on", 4, 0, 1, false},
  };
  for (const auto& c : cases) {
    SynthPathInts values{{{lo, common, structure}, c.structure}};
    if (c.on) values.set({lo, common, partial, i(c.partialIndex), on}, *c.on);
    const auto state = d50State(Event::patchReplace(), values, SynthPath{lo, partial, i(c.partialIndex), filter});
    const Strings expected{std::string("dimPanel(") + (c.dimmed ? "true" : "false") + ", -, -)"};
    EXPECT_EQ(zv::testing::describeAll(d50FilterDimChanges(state)), expected) << c.name;
    // The filter panels answer with the filter dim alone.
    EXPECT_EQ(onStateText(d50PartialFilterPanel(), state), expected) << c.name;
    EXPECT_EQ(onStateText(d50StripFilterPanel(), state), expected) << c.name;
  }

  // The switch of partial 2 of the upper tone dims partial 2's wave and amp panels; other
  // changes leave them as they are.
  const auto& onDim = d50PartialOnDimEffect();
  // The switch sits in the tone common block, not under the partial it turns on: the panel stands
  // at hi/partial/1 but has to follow hi/common/partial/1/on. The two prefixes below show that the
  // longer one of the amp panel leads to the same switch.
  const SynthPath switchPath{hi, common, partial, i(1), on};
  for (const auto& prefix : {SynthPath{hi, partial, i(1)}, SynthPath{hi, partial, i(1), amp}}) {
    const auto off = d50State(Event::valuesChange({switchPath}), {{switchPath, 0}}, prefix);
    const auto backOn = d50State(Event::valuesChange({switchPath}), {{switchPath, 1}}, prefix);
    // The switch is off in these values, but the event reports a change of the structure alone.
    // The effect has to go by what changed, not by what the values hold, so it answers nothing.
    const auto other = d50State(Event::valuesChange({{hi, common, structure}}), {{switchPath, 0}, {{hi, common, structure}, 1}}, prefix);
    EXPECT_EQ(answer(onDim, off), (Strings{"dimPanel(true, -, -)"})) << keyOf(prefix);
    EXPECT_EQ(answer(onDim, backOn), (Strings{"dimPanel(false, -, -)"})) << keyOf(prefix);
    EXPECT_TRUE(answer(onDim, other).empty()) << keyOf(prefix);
    // Partial 1's panels do not follow partial 2's switch.
    EXPECT_TRUE(answer(onDim, d50State(Event::valuesChange({switchPath}), {{switchPath, 0}}, SynthPath{hi, partial, i(0)})).empty());
  }
  // Asks the amp panel itself rather than the effect, which shows that the panel really carries
  // the effect and that nothing else on it answers this change.
  EXPECT_EQ(
      onStateText(d50PartialAmpPanel(), d50State(Event::valuesChange({switchPath}), {{switchPath, 0}}, SynthPath{hi, partial, i(1), amp})),
      (Strings{"dimPanel(true, -, -)"}));
}

// ---- Panel shapes, menus, button ----

TEST(D50PartialPanels, ShapesAndMenus) {
  // The counts and the prefix describe a panel as shown for partial 2, index 1. The strip version
  // of a panel may arrange its rows differently, but it shares the menu type and the menu paths.
  struct Case {
    const char* name;
    const PatchController& page;
    std::size_t rows, items;
    const char* prefix;
    const char* menuType;
    std::size_t menuPaths;
    bool button;
  };
  // A strip panel has one item more than its plain counterpart, the menu button: 13 and 14, 23 and
  // 24, 20 and 21. The filter panel's 23 items against 22 menu paths are explained by its envelope
  // drawing, which is an item but not a parameter.
  const Case cases[] = {
      {"wave", d50PartialWavePanel(), 4, 13, "_partial_1", "D50PartialWave", 13, false},
      {"strip wave", d50StripWavePanel(), 5, 14, "_partial_1", "D50PartialWave", 13, true},
      {"filter", d50PartialFilterPanel(), 5, 23, "_partial_1_filter", "D50PartialFilter", 22, false},
      {"strip filter", d50StripFilterPanel(), 7, 24, "_partial_1_filter", "D50PartialFilter", 22, true},
      {"amp", d50PartialAmpPanel(), 5, 20, "_partial_1_amp", "D50PartialAmp", 19, false},
      {"strip amp", d50StripAmpPanel(), 7, 21, "_partial_1_amp", "D50PartialAmp", 19, true},
  };
  for (const auto& c : cases) {
    const auto& f = fields(c.page);
    EXPECT_EQ(gridRows(c.page).size(), c.rows) << c.name;
    EXPECT_EQ(itemCount(c.page), c.items) << c.name;
    ASSERT_TRUE(f.prefix) << c.name;
    EXPECT_EQ(keyOf(*f.prefix->path(1)), c.prefix) << c.name;
    // In "_partial_1_filter" the character at position 9, counted from 0, is the partial's digit.
    // Replacing it with "0" gives the text expected for index 0, so the table needs to state just
    // one prefix per panel. This holds as long as the prefixes start with "_partial_".
    EXPECT_EQ(keyOf(*f.prefix->path(0)), std::string(c.prefix).replace(9, 1, "0")) << c.name;
    const auto* grid = builder(c.page, "").get<PatchControllerBuilder::Grid>();
    EXPECT_EQ(grid->color, 2) << c.name;
    EXPECT_FALSE(grid->clearBG) << c.name;
    EXPECT_FALSE(f.color) << c.name;
    EXPECT_FALSE(f.border) << c.name;
    EXPECT_TRUE(f.layout.empty()) << c.name;
    const auto& m = menu(c.page, c.menuType);
    EXPECT_EQ(m.path, SynthPath{button}) << c.name;
    EXPECT_EQ(m.pathsFn(0).size(), c.menuPaths) << c.name;
    EXPECT_FALSE(m.init) << c.name;
    EXPECT_FALSE(m.rand) << c.name;
    // Only the strips' panels hold the item the menu attaches to.
    EXPECT_EQ(holdsId(c.page, SynthPath{button}), c.button) << c.name;
    // The button is relabelled by the index on every panel.
    EXPECT_TRUE(contains(onIndex(c.page, 1), "setCtrlLabel(_button, P2)")) << c.name;
  }
  // "P?" is what the button says before an index has been set. The index effect then writes P1 for
  // index 0 and P2 for index 1.
  EXPECT_EQ(rowsOf(builder(d50StripAmpPanel(), "")).back(), (Strings{"P?#_button"}));
  EXPECT_EQ(rowsOf(builder(d50StripFilterPanel(), "")).back(), (Strings{"P?#_button"}));
  EXPECT_EQ(onIndex(d50StripWavePanel(), 0), (Strings{"setCtrlLabel(_button, P1)"}));

  // Menus in the order of their copy.
  EXPECT_EQ(texts(menu(d50PartialWavePanel(), "D50PartialWave").pathsFn(0)),
            (Strings{"_wave", "_pcm_wave", "_pitch_env_mode", "_coarse", "_fine", "_pitch_keyTrk", "_bend_mode", "_pw", "_pw_velo",
                     "_pitch_lfo_mode", "_pw_lfo", "_pw_lfo_depth", "_pw_aftertouch"}));
  // These paths are local to the panel, so "_cutoff" stands for the cutoff under partial/n/filter.
  // A copy can therefore be pasted on the other partial or on the other tone.
  EXPECT_EQ(texts(menu(d50PartialFilterPanel(), "D50PartialFilter").pathsFn(0)),
            (Strings{"_cutoff",      "_reson",       "_keyTrk",      "_aftertouch",  "_env_depth",        "_env_velo",
                     "_env_time_0",  "_env_time_1",  "_env_time_2",  "_env_time_3",  "_env_time_4",       "_env_level_0",
                     "_env_level_1", "_env_level_2", "_env_level_3", "_env_level_4", "_env_depth_keyTrk", "_env_time_keyTrk",
                     "_bias_pt",     "_bias_level",  "_lfo",         "_lfo_depth"}));
  EXPECT_EQ(texts(menu(d50PartialAmpPanel(), "D50PartialAmp").pathsFn(0)),
            (Strings{"_level", "_velo", "_bias_pt", "_bias_level", "_lfo", "_lfo_depth", "_env_velo_keyTrk", "_env_time_keyTrk",
                     "_aftertouch", "_env_time_0", "_env_time_1", "_env_time_2", "_env_time_3", "_env_time_4", "_env_level_0",
                     "_env_level_1", "_env_level_2", "_env_level_3", "_env_level_4"}));

  // The rows as the partial page lays them out.
  EXPECT_EQ(rowsOf(builder(d50PartialWavePanel(), "")),
            (std::vector<Strings>{{"Wave@_wave", "PCM@_pcm_wave", "Pitch Env@_pitch_env_mode"},
                                  {"Pitch@_coarse", "Fine@_fine", "Keyfollow@_pitch_keyTrk", "Bend@_bend_mode"},
                                  {"PW@_pw", "Velo→PW@_pw_velo", "LFO1→Pitch@_pitch_lfo_mode"},
                                  {"LFO→PW@_pw_lfo", "LFO Amt@_pw_lfo_depth", "After→PW@_pw_aftertouch"}}));
  EXPECT_EQ(rowsOf(builder(d50PartialFilterPanel(), ""))[1],
            (Strings{"display", "Env Amt@_env_depth", "Velocity@_env_velo", "After→Cutoff@_aftertouch"}));
  EXPECT_EQ(rowsOf(builder(d50StripFilterPanel(), ""))[4],
            (Strings{"Key→Env D@_env_depth_keyTrk", "Key→Env T@_env_time_keyTrk", "Bias Pt@_bias_pt", "Bias Level@_bias_level"}));
  // Labels count from 1 and paths from 0, so L1 edits level 0. The fourth level is the sustain and
  // the fifth the end level, whereas in the pitch envelope the sustain is already level 2, because
  // that one has a start level at index -1.
  EXPECT_EQ(rowsOf(builder(d50PartialAmpPanel(), ""))[3],
            (Strings{"L1@_env_level_0", "L2@_env_level_1", "L3@_env_level_2", "Sus L@_env_level_3", "End L@_env_level_4"}));
}

TEST(D50PartialPanels, EnvelopeDisplay) {
  const Item display = d50PartialEnvDisplay("Filter");
  const auto* d = display.get<Item::DisplayItem>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->label, "Filter");
  EXPECT_EQ(d->id, SynthPath{env});
  // No fixed width, so the row that holds the drawing decides how wide it gets.
  EXPECT_FALSE(d->width);

  SynthPathInts values;
  // `time` is written with its namespace because the C library may declare a function of the same
  // name.
  for (int k = 0; k < 5; ++k) values.set({env, sp::time, i(k)}, 50);
  const int levels[] = {100, 50, 80, 60};
  for (int k = 0; k < 4; ++k) values.set({env, level, i(k)}, levels[k]);
  // A time of 50 is half a step, 0.5 × 1/6 = 0.0833333, so the four points lie at one to four
  // times that. The sustain then holds for a full step, from 0.333333 to 0.5, and the last time
  // leads to 0.583333. Levels are divided by 100. The final point lies just outside the unit
  // square.
  values.set({env, level, i(4)}, 0);
  // Six steps of 1/6: four points, the sustain held one step, the end point, then the end level.
  EXPECT_EQ(drawnPoints(display, values), "0 0, 0.0833333 1, 0.166667 0.5, 0.25 0.8, 0.333333 0.6, 0.5 0.6, 0.583333 0, 1 0, 1.05 -0.05");
  // The end level has two positions, unlike the four before it: a raw 1 is drawn at full height,
  // not at 0.01. The last point stays at -0.05 either way.
  values.set({env, level, i(4)}, 1);
  EXPECT_EQ(drawnPoints(display, values), "0 0, 0.0833333 1, 0.166667 0.5, 0.25 0.8, 0.333333 0.6, 0.5 0.6, 0.583333 1, 1 1, 1.05 -0.05");
}

// ---- The partial page and the pitch envelope ----

TEST(D50PartialPage, SwitchesAllFourPanelsTogether) {
  const auto& page = d50PartialController();
  const auto& f = fields(page);
  // The page itself adds no prefix. Its wave, filter, amp and menu panels bring their own, which
  // depends on the index, and so all of them can follow one switch.
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(f.border, 2);
  EXPECT_EQ(builderIds(page), (Strings{"switch", "wave", "filter", "amp", "menu"}));
  const auto* sw = builder(page, "switch").get<PatchControllerBuilder::Panel>();
  EXPECT_EQ(sw->color, 2);
  const auto* switcher = sw->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->label, "Partial");
  EXPECT_EQ(switcher->options, (Strings{"1", "2"}));
  // One turn of the switcher sends the same index to all four embedded panels. A panel missing
  // from this list would go on editing the partial shown before.
  EXPECT_EQ(onIndex(page, 1), (Strings{"setIndex(wave, 1)", "setIndex(filter, 1)", "setIndex(amp, 1)", "setIndex(menu, 1)"}));
  EXPECT_EQ(JD990PagesFixture::describe(f.layout), (Strings{"row switch:2.5 menu:2 filter:5 amp:5 [top]", "col switch:1 wave:4 [leading]",
                                                            "eq switch menu bottom", "eq menu wave other", "eq wave filter amp bottom"}));

  // The menu panel: "Partial 2" under partial/1, copying the partial's every parameter.
  const auto& menuPage = child(page, "menu");
  EXPECT_EQ(keyOf(*fields(menuPage).prefix->path(1)), "_partial_1");
  EXPECT_EQ(onIndex(menuPage, 1), (Strings{"setCtrlLabel(_button, Partial 2)"}));
  const auto& m = menu(menuPage, "D50Partial");
  EXPECT_EQ(m.path, SynthPath{button});
  std::vector<SynthPath> partialParms;
  for (const Parm& p : d50TonePartialParms()) partialParms.push_back(p.path);
  // Compared with the parameter table in its own order, so a parameter added to the table has to
  // show up in this menu as well.
  EXPECT_EQ(m.pathsFn(1), partialParms);
  // The three panel menus together cover the same block: 13 wave, 22 filter and 19 amp parameters
  // make 54.
  EXPECT_EQ(m.pathsFn(1).size(), 54u);

  // Partial 2 of the lower tone pasted on partial 1 of the upper tone: every value goes along.
  SynthPathInts lower;
  for (const Parm& p : d50TonePartialParms()) lower.set(SynthPath{lo, partial, i(1)} + p.path, 7);
  // The copy is read with partial 2's prefix and index 1, and pasted with the default index. The
  // result is keyed by paths local to the partial, which is why the next check looks up filter,
  // env, level, 4 without any tone or partial in front.
  const auto pasted = copyPaste(m, d50State(Event::patchReplace(), lower, SynthPath{lo, partial, i(1)}, 1), m);
  EXPECT_EQ(pasted.count(), 54u);
  EXPECT_EQ((pasted[{filter, env, level, i(4)}]), 7);
}

TEST(D50PartialPage, PitchEnvelopePanel) {
  const auto& page = d50PitchEnvPanel();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  // The prefix is the same for any index, because a tone has one pitch envelope that both partials
  // share. It is also why namedPaths walks this panel just once per tone.
  ASSERT_TRUE(f.prefix->get<PatchControllerPrefix::Fixed>());
  EXPECT_EQ(keyOf(*f.prefix->path(0)), "_common_pitch");
  EXPECT_EQ(builder(page, "").get<PatchControllerBuilder::Grid>()->color, 1);
  EXPECT_EQ(rowsOf(builder(page, "")),
            (std::vector<Strings>{{"display", "Velo→Pitch@_env_velo", "LFO1→Pitch@_lfo", "After→Vib@_aftertouch", "Lever→Vib@_bend"},
                                  {"Key > Env T@_env_time_keyTrk", "T1@_env_time_0", "T2@_env_time_1", "T3@_env_time_2", "T4@_env_time_3"},
                                  {"L0@_env_level__1", "L1@_env_level_0", "L2@_env_level_1", "Sus L@_env_level_2", "End L@_env_level_3"}}));
  const auto& m = onlyMenu(page);
  EXPECT_EQ(m.type, "D50PitchEnv");
  // The drawing below has the same id, so on this panel the menu belongs to the envelope picture
  // and no separate button is needed.
  EXPECT_EQ(m.path, SynthPath{env});
  EXPECT_EQ(texts(m.pathsFn(0)), (Strings{"_env_time_0", "_env_time_1", "_env_time_2", "_env_time_3", "_env_level__1", "_env_level_0",
                                          "_env_level_1", "_env_level_2", "_env_level_3"}));

  // On the upper tone page "L0" edits the upper tone's start level.
  const auto counts = JD990PagesFixture::controlCounts(d50ToneController(), 0);
  EXPECT_EQ(counts.count({hi, common, pitch, env, level, i(-1)}), 1u);
  EXPECT_EQ(counts.count({hi, common, pitch, env, level, i(2)}), 1u);

  // The drawing: flat at mid-height for levels of 0; times of 50 end exactly at x = 1.
  const auto* d = d50PitchEnvDisplay().get<Item::DisplayItem>();
  EXPECT_EQ(d->label, "Pitch");
  EXPECT_EQ(d->id, SynthPath{env});
  SynthPathInts values;
  // Pitch levels are bipolar: a raw 50 means 0 and is drawn at 0.5, a raw 0 at the bottom and a
  // raw 100 at the top. The loop starts at -1 because the start level is stored at that index.
  for (int k = -1; k < 4; ++k) values.set({env, level, i(k)}, 50);
  for (int k = 0; k < 4; ++k) values.set({env, sp::time, i(k)}, 50);
  EXPECT_EQ(drawnPoints(d50PitchEnvDisplay(), values), "0 0.5, 0.2 0.5, 0.4 0.5, 0.6 0.5, 0.8 0.5, 1 0.5, 1 0.5, 1.05 0.475");
  // The start level moves the first point alone. The end level raises both points at x = 1, while
  // the sustain, held from 0.6 to 0.8, stays at 0.5 and the last point stays at 0.475.
  values.set({env, level, i(-1)}, 0);
  values.set({env, level, i(3)}, 100);
  EXPECT_EQ(drawnPoints(d50PitchEnvDisplay(), values), "0 0, 0.2 0.5, 0.4 0.5, 0.6 0.5, 0.8 0.5, 1 1, 1 1, 1.05 0.475");

  // A pitch envelope builder round other rows keeps the prefix and the menu.
  const auto other = d50PitchEnvController({{d50PitchEnvDisplay()}});
  // Four times and five levels, whatever rows the builder was given.
  EXPECT_EQ(onlyMenu(other).pathsFn(0).size(), 9u);
  EXPECT_EQ(gridRows(other).size(), 1u);
}

// ---- The tone page and the tone column ----

TEST(D50TonePage, ToneSideAndLowerToneDim) {
  // Index 0 is the upper tone. Both 1 and 2 give the lower one, so an index past the second tone
  // still yields a usable prefix.
  EXPECT_EQ(d50ToneSidePrefix().path(0), SynthPath{hi});
  EXPECT_EQ(d50ToneSidePrefix().path(1), SynthPath{lo});
  EXPECT_EQ(d50ToneSidePrefix().path(2), SynthPath{lo});

  // Only the lower tone dims, and only in "Whole" and "Whole-S".
  for (int keyMode = 0; keyMode < 9; ++keyMode) {
    for (const int index : {0, 1}) {
      // The effect answers in all 18 combinations, with false where nothing is to be dimmed.
      // Leaving a Whole mode therefore clears the dim instead of keeping the old one.
      const bool dimmed = index == 1 && (keyMode == 0 || keyMode == 4);
      const auto state = d50State(Event::patchReplace(), {{{common, key, mode}, keyMode}}, SynthPath{index == 0 ? hi : lo}, index);
      EXPECT_EQ(answer(d50LowerToneDimEffect(), state), (Strings{std::string("dimPanel(") + (dimmed ? "true" : "false") + ", -, -)"}))
          << keyMode << " " << index;
    }
  }
  // A change elsewhere leaves the dim as it is.
  const auto other = d50State(Event::valuesChange({{lo, common, structure}}), {{{common, key, mode}, 0}, {{lo, common, structure}, 1}},
                              SynthPath{lo}, 1);
  EXPECT_TRUE(answer(d50LowerToneDimEffect(), other).empty());

  // The full page and the narrow column file their name field under the same id, so the same
  // relabelling has to work on both.
  for (const auto* page : {&d50ToneController(), &d50ToneColumnController()}) {
    EXPECT_TRUE(contains(onIndex(*page, 0), "setCtrlLabel(_name, Upper Tone Name)"));
    EXPECT_TRUE(contains(onIndex(*page, 1), "setCtrlLabel(_name, Lower Tone Name)"));
  }
}

TEST(D50TonePage, SmallPanels) {
  // `lo` and `hi` name the equalizer bands here, but at the head of a full path they name the
  // tones. The upper tone's low frequency is therefore hi, common, lo, freq, with both words in
  // one path.
  EXPECT_EQ(keyOf(*fields(d50EQPanel()).prefix->path(0)), "_common");
  EXPECT_EQ(rowsOf(builder(d50EQPanel(), "")),
            (std::vector<Strings>{{"Lo Freq@_lo_freq", "Lo Gain@_lo_gain", "Hi Freq@_hi_freq", "Hi Q@_hi_q", "Hi Gain@_hi_gain"}}));
  EXPECT_EQ(keyOf(*fields(d50ChorusPanel()).prefix->path(0)), "_common_chorus");
  EXPECT_EQ(rowsOf(builder(d50ChorusPanel(), "")),
            (std::vector<Strings>{{"Chorus@_type", "Rate@_rate", "Depth@_depth", "Balance@_balance"}}));
  // None of these panels has dims, labels or menus of its own, so whatever happens to them comes
  // from the page they are embedded in.
  for (const auto* page : {&d50EQPanel(), &d50ChorusPanel(), &d50StructurePanel(), &d50ToneLFOPanel(), &d50CompactLFOPanel()}) {
    EXPECT_EQ(builder(*page, "").get<PatchControllerBuilder::Grid>()->color, 1);
    EXPECT_TRUE(fields(*page).effects.empty());
  }

  // The upper column's "Lo Freq" edits the upper tone's EQ, the lower column's the lower tone's.
  EXPECT_EQ(JD990PagesFixture::controlCounts(d50ToneColumnController(), 0).count({hi, common, lo, freq}), 1u);
  EXPECT_EQ(JD990PagesFixture::controlCounts(d50ToneColumnController(), 1).count({lo, common, lo, freq}), 1u);
  // The lower column must not touch the upper tone. Without this check a column that edited both
  // tones would pass the two lines above.
  EXPECT_EQ(JD990PagesFixture::controlCounts(d50ToneColumnController(), 1).count({hi, common, lo, freq}), 0u);

  const auto* structureItem = gridRows(d50StructurePanel()).at(0).items.at(0).get<Item::Basic>();
  ASSERT_TRUE(structureItem);
  EXPECT_EQ(structureItem->label, "Structure");
  EXPECT_EQ(structureItem->path, (SynthPath{common, structure}));
  const auto* img = structureItem->control.get<PatchControllerControl::ImgSelect>();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->w, 200);
  EXPECT_EQ(img->h, 70);
  EXPECT_EQ(img->spacing, 12);
  EXPECT_FALSE(img->images);

  // LFO k + 1 under common/lfo/k: three rows with the switcher filed under [switcher], or one.
  const auto& lfoRows = gridRows(d50ToneLFOPanel());
  ASSERT_EQ(lfoRows.size(), 3u);
  const auto* sw = lfoRows[0].items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(sw);
  EXPECT_EQ(sw->label, "LFO");
  EXPECT_EQ(sw->options, (Strings{"1", "2", "3"}));
  EXPECT_EQ(sw->id, SynthPath{switcher});
  EXPECT_EQ(rowsOf(builder(d50ToneLFOPanel(), ""))[1], (Strings{"Wave@_wave", "Rate@_rate"}));
  EXPECT_EQ(rowsOf(builder(d50ToneLFOPanel(), ""))[2], (Strings{"Delay@_delay", "Sync@_sync"}));
  // Five items in one row, the switcher first. It has no id here, whereas the three-row panel
  // files its own under [switcher], so code that looks the item up by id finds it on the larger
  // panel alone.
  const auto& compact = gridRows(d50CompactLFOPanel());
  ASSERT_EQ(compact.size(), 1u);
  ASSERT_EQ(compact[0].items.size(), 5u);
  EXPECT_FALSE(compact[0].items[0].get<Item::Switcher>()->id);
  for (const auto* page : {&d50ToneLFOPanel(), &d50CompactLFOPanel()}) {
    // Index 2 is the third LFO: the switcher's options count from 1, the path from 0.
    EXPECT_EQ(keyOf(*fields(*page).prefix->path(2)), "_common_lfo_2");
  }
}

TEST(D50TonePage, ColumnAndPage) {
  const auto& column = d50ToneColumnController();
  EXPECT_EQ(fields(column).border, 1);
  EXPECT_EQ(builderIds(column), (Strings{"eq", "chorus", "structure", "name"}));
  EXPECT_EQ(fields(column).effects.size(), 2u);
  EXPECT_EQ(JD990PagesFixture::describe(fields(column).layout),
            (Strings{"row name:4 eq:5 [top,bottom]", "row structure:3 chorus:4.5 [top,bottom]", "col name:1 structure:1 [leading]"}));
  const auto* name = builder(column, "name").get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<Item::Name>();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->label, "Tone Name");
  // The path says where the name is stored, the id says what the relabelling effect addresses. The
  // two differ, so "_name" in the label texts above is not a parameter path.
  EXPECT_EQ(name->path, SynthPath{common});
  // The namespace is needed because the local variable `name` hides the path word.
  EXPECT_EQ(name->id, SynthPath{sp::name});

  const auto& page = d50ToneController();
  EXPECT_FALSE(fields(page).border);
  EXPECT_EQ(builderIds(page), (Strings{"pitch", "eq", "chorus", "lfo", "structure", "name", "button", "partial"}));
  EXPECT_EQ(rowsOf(builder(page, "button")), (std::vector<Strings>{{"Tone + Partials#_button"}}));
  // The column has two effects, the page three; the copy menu checked below is among the three.
  EXPECT_EQ(fields(page).effects.size(), 3u);
  EXPECT_EQ(fields(page).layout.size(), 8u);
  EXPECT_EQ(JD990PagesFixture::describe(fields(page).layout).at(1), "rowPart button:3 chorus:5 [top,bottom]");

  // The tone's copy: the tone common block, then partial 1's and partial 2's blocks.
  const auto& m = menu(page, "D50ToneAndPartials");
  EXPECT_EQ(m.path, SynthPath{button});
  const auto paths = m.pathsFn(0);
  ASSERT_EQ(paths.size(), 147u);
  // Positions 0 to 38 belong to the tone common block, 39 to 92 to partial 1 and 93 to 146 to
  // partial 2. The exact text is checked at the edges of these ranges further down.
  for (std::size_t k = 0; k < paths.size(); ++k) {
    const SynthPath head = k < 39 ? SynthPath{common} : SynthPath{partial, i(k < 93 ? 0 : 1)};
    EXPECT_TRUE(paths[k].starts(head)) << k << " " << keyOf(paths[k]);
  }
  EXPECT_EQ(keyOf(paths[0]), "_common_structure");
  EXPECT_EQ(keyOf(paths[39]), "_partial_0_coarse");
  EXPECT_EQ(keyOf(paths[146]), "_partial_1_amp_aftertouch");

  // The upper tone's copy pasted on the lower tone: every value lands under lo.
  SynthPathInts upper;
  for (const auto& p : paths) upper.set(SynthPath{hi} + p, 3);
  const auto pasted = copyPaste(m, d50State(Event::patchReplace(), upper, SynthPath{hi}), m, 1);
  EXPECT_EQ(pasted.count(), 147u);
}

TEST(D50TonePage, EveryPathNamesAParameter) {
  const auto& known = patchParameterPaths();
  struct Case {
    const char* name;
    const PatchController& page;
    // The strips' panels stand under a tone's prefix and are shown for both partials.
    bool stripPanel;
  };
  const Case pages[] = {
      {"tone page", d50ToneController(), false}, {"tone column", d50ToneColumnController(), false},
      {"strip wave", d50StripWavePanel(), true}, {"strip filter", d50StripFilterPanel(), true},
      {"strip amp", d50StripAmpPanel(), true},
  };
  for (const auto& c : pages) {
    for (const int side : {0, 1}) {
      std::vector<SynthPath> named;
      if (c.stripPanel) {
        // A strip panel's prefix begins at the partial, so the tone has to be supplied from
        // outside and both partials are walked. The tone page and the column pick their tone by
        // index through their own prefix and start from an empty path.
        for (const int k : {0, 1}) namedPaths(c.page, SynthPath{side == 0 ? hi : lo}, k, named);
      } else {
        namedPaths(c.page, {}, side, named);
      }
      // Guards against a walk that finds nothing, since the loop below would then pass without
      // checking anything.
      EXPECT_GE(named.size(), 10u) << c.name;
      for (const auto& path : named) {
        EXPECT_TRUE(known.count(path)) << c.name << " " << side << ": " << keyOf(path);
        // A path can exist in the tables and still belong to the wrong tone, so the first word is
        // compared with the side the page was shown for.
        EXPECT_EQ(path[0], SynthPathItem(side == 0 ? hi : lo)) << c.name << " " << side << ": " << keyOf(path);
      }
    }
  }
  // The tone page's controls edit every parameter of its tone but the partial switches and
  // balance, which the patch editor's header holds.
  std::vector<SynthPath> named;
  // Menus are left out here. The tone page's copy menu lists the tone's whole parameter set, so
  // with it every path would count as covered and nothing could ever be reported missing.
  namedPaths(d50ToneController(), {}, 1, named, false);
  const std::set<SynthPath> covered(named.begin(), named.end());
  Strings missing;
  for (const auto& p : d50ToneCopyPaths()) {
    if (!covered.count(SynthPath{lo} + p)) missing.push_back(keyOf(p));
  }
  // The keys come in the order of the copy paths. EveryPathNamesAParameter of the patch editor
  // checks that the same three are reachable there, so moving one of these controls affects both
  // tests.
  EXPECT_EQ(missing, (Strings{"_common_partial_0_on", "_common_partial_1_on", "_common_partial_balance"}));
}

// ---- The tone strips ----

TEST(D50ToneStrips, PitchWaveStrip) {
  const auto& strip = d50PitchWaveStrip();
  EXPECT_EQ(fields(strip).border, 1);
  EXPECT_FALSE(fields(strip).color);
  EXPECT_EQ(keyOf(*fields(strip).prefix->path(0)), "_hi");
  EXPECT_EQ(keyOf(*fields(strip).prefix->path(1)), "_lo");
  // "wave*2" stands for one embedded panel shown twice. In the layout the two copies appear
  // separately, as wave0 and wave1.
  EXPECT_EQ(builderIds(strip), (Strings{"pitch", "lfo", "wave*2", "label", "mod", "structure"}));
  EXPECT_EQ(keyOf(builder(strip, "mod").get<PatchControllerBuilder::Panel>()->prefix), "_common_pitch");
  EXPECT_EQ(rowsOf(builder(strip, "mod")),
            (std::vector<Strings>{{"Velo→Pitch@_env_velo", "LFO1→Pitch@_lfo"}, {"After→Vib@_aftertouch", "Lever→Vib@_bend"}}));
  const auto* picture = builder(strip, "structure").get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<Item::Basic>();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->path, (SynthPath{common, structure}));
  const auto* img = picture->control.get<PatchControllerControl::ImgSelect>();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->w, 200);
  EXPECT_EQ(img->h, 70);
  EXPECT_FALSE(img->images);
  EXPECT_EQ(JD990PagesFixture::describe(fields(strip).layout),
            (Strings{"row label:1 [top,bottom]", "row pitch:4 mod:2 lfo:2 [top]", "row wave0:1 wave1:1 [top,bottom]",
                     "col label:0.33 pitch:3 wave0:5 [leading]", "colPart mod:2 structure:1 [leading,trailing]",
                     "eq pitch structure lfo bottom"}));

  // The pitch envelope strip: L0, the drawing and the key follow; four times; four levels.
  const auto& envPanel = d50PitchEnvStripPanel();
  EXPECT_EQ(keyOf(*fields(envPanel).prefix->path(0)), "_common_pitch");
  EXPECT_EQ(rowsOf(builder(envPanel, "")),
            (std::vector<Strings>{{"L0@_env_level__1", "display", "Key > Env T@_env_time_keyTrk"},
                                  {"T1@_env_time_0", "T2@_env_time_1", "T3@_env_time_2", "T4@_env_time_3"},
                                  {"L1@_env_level_0", "L2@_env_level_1", "Sus L@_env_level_2", "End L@_env_level_3"}}));
  EXPECT_EQ(menu(envPanel, "D50PitchEnv").path, SynthPath{env});
}

TEST(D50ToneStrips, FilterAndAmpStrips) {
  struct Case {
    const PatchController& strip;
    std::string kind;
  };
  // The temporaries in the list live until the loop ends, so the references are good throughout.
  // `kind` is a string so that it can be joined with the suffixes in the expected texts.
  for (const Case& c : {Case{d50FilterStrip(), "filter"}, Case{d50AmpStrip(), "amp"}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(fields(c.strip).border, 1);
    EXPECT_EQ(builderIds(c.strip), (Strings{"label", "lfo", c.kind + "*2"}));
    // One effect, which sets the label. The key mode dim belongs to the Pitch/Wave strip, as
    // LabelsAndKeyModeDim checks.
    EXPECT_EQ(fields(c.strip).effects.size(), 1u);
    EXPECT_EQ(JD990PagesFixture::describe(fields(c.strip).layout),
              (Strings{"row label:1 [top,bottom]", "row lfo:1 [top,bottom]", "row " + c.kind + "0:1 " + c.kind + "1:1 [top,bottom]",
                       "col label:0.33 lfo:1 " + c.kind + "0:7 [leading]"}));
  }
}

TEST(D50ToneStrips, LabelsAndKeyModeDim) {
  // The question mark stands where the index effect writes Upper or Lower.
  EXPECT_EQ(rowsOf(d50ToneLabelPanel()), (std::vector<Strings>{{"? Tone#_tone_text"}}));
  for (const auto* strip : {&d50PitchWaveStrip(), &d50FilterStrip(), &d50AmpStrip()}) {
    EXPECT_EQ(onIndex(*strip, 0), (Strings{"setCtrlLabel(_tone_text, Upper Tone)"}));
    EXPECT_EQ(onIndex(*strip, 1), (Strings{"setCtrlLabel(_tone_text, Lower Tone)"}));
  }
  // The lower Pitch/Wave strip dims in the Whole modes; the Filter and Amp strips never do.
  for (const int keyMode : {0, 4}) {
    const auto lower = d50State(Event::patchReplace(), {{{common, key, mode}, keyMode}}, SynthPath{lo}, 1);
    EXPECT_EQ(onStateText(d50PitchWaveStrip(), lower), (Strings{"dimPanel(true, -, -)"}));
    EXPECT_TRUE(onStateText(d50FilterStrip(), lower).empty());
    EXPECT_TRUE(onStateText(d50AmpStrip(), lower).empty());
    // For the upper tone the strip answers false, not nothing, so its panel is actively undimmed
    // in the same modes that dim the lower one.
    const auto upper = d50State(Event::patchReplace(), {{{common, key, mode}, keyMode}}, SynthPath{hi}, 0);
    EXPECT_EQ(onStateText(d50PitchWaveStrip(), upper), (Strings{"dimPanel(false, -, -)"}));
  }
}

// ---- The patch editor ----

namespace {

// The patch editor is a paged page, and its fields have to be read through this type. Another kind
// of page throws instead of giving a null pointer.
const PatchController::Paged& pagedFields(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

/// What the effects of a paged page answer to one state.
Strings onPagedState(const PatchController& page, const PatchControllerState& state) {
  // Collects the answers in the order of the effects, and the comparison keeps that order.
  // Swapping two effects would fail the test even if the page behaved the same.
  Strings out;
  for (const auto& e : pagedFields(page).effects) {
    for (auto& s : answer(e, state)) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

TEST(D50PatchEditor, HeaderAndPages) {
  const auto& page = pagedFields(d50PatchController());
  EXPECT_FALSE(page.prefix);
  EXPECT_FALSE(page.border);
  ASSERT_EQ(page.builders.size(), 4u);
  const auto* sw = page.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(sw);
  EXPECT_EQ(sw->id, "switch");
  const auto* options = sw->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(options);
  EXPECT_EQ(options->options, (Strings{"Common/FX", "Upper", "Lower", "Pitch/Wave", "Filter", "Amp"}));
  // This panel has a prefix and short item paths, while the two panels after it write their paths
  // in full. The key mode dims address those items by the full text, such as
  // "_lo_common_partial_0_on", so shortening the paths there would change what the dims have to
  // name.
  EXPECT_EQ(keyOf(page.builders[1].get<PatchControllerBuilder::Panel>()->prefix), "_hi_common_partial");
  EXPECT_EQ(rowsOf(page.builders[1]), (std::vector<Strings>{{"Upper P1@_0_on", "Upper Bal@_balance", "Upper P2@_1_on"}}));
  EXPECT_EQ(rowsOf(page.builders[2]), (std::vector<Strings>{{"Tone Bal@_common_tone_balance"}}));
  EXPECT_EQ(rowsOf(page.builders[3]), (std::vector<Strings>{{"Lower P1@_lo_common_partial_0_on", "Lower Bal@_lo_common_partial_balance",
                                                             "Lower P2@_lo_common_partial_1_on"}}));
  EXPECT_EQ(JD990PagesFixture::describe(page.layout), (Strings{"grid [switch:9 hi:3 bal:1 lo:3 h1] [page:1 h8]"}));

  const auto* map = page.pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  Strings keys;
  for (const auto& k : map->keys) keys.push_back(keyOf(k));
  EXPECT_EQ(keys, (Strings{"_common", "_tone_0", "_tone_1", "_pitch", "_filter", "_amp"}));
  // Six switcher positions but five pages: "_tone_0" and "_tone_1" share the page filed under
  // `tone`, which the number then shows as upper or lower.
  ASSERT_EQ(map->pages.size(), 5u);
  EXPECT_EQ(builderIds(*map->pages.at({common})), builderIds(d50CommonFXController()));
  EXPECT_EQ(builderIds(*map->pages.at({tone})), builderIds(d50ToneController()));
  // The strip pages: the strip twice in one row, upper then lower.
  for (const auto& [key, strip] : {std::pair{SynthPathItem(pitch), &d50PitchWaveStrip()},
                                   std::pair{SynthPathItem(filter), &d50FilterStrip()}, std::pair{SynthPathItem(amp), &d50AmpStrip()}}) {
    const auto& row = fields(*map->pages.at({key}));
    ASSERT_EQ(row.builders.size(), 1u);
    const auto* children = row.builders[0].get<PatchControllerBuilder::Children>();
    ASSERT_TRUE(children);
    EXPECT_EQ(children->count, 2);
    EXPECT_EQ(children->childId(0), "p0");
    // No index function is set, so a copy's position is its index: the first shows the upper tone
    // and the second the lower. The embedded page is then recognised by the parameters it edits at
    // index 1.
    EXPECT_FALSE(children->indexFn);
    EXPECT_EQ(JD990PagesFixture::controlCounts(*children->child, 1), JD990PagesFixture::controlCounts(*strip, 1));
  }
}

TEST(D50PatchEditor, KeyModeRules) {
  // An absent key mode is left out of the state rather than set to 0. The two differ: 0 dims the
  // lower tone's controls, an absent one must change nothing.
  const auto header = [](std::optional<int> keyMode) {
    SynthPathInts values;
    if (keyMode) values.set({common, key, mode}, *keyMode);
    return onPagedState(d50PatchController(), stateOf(Event::patchReplace(), values));
  };
  const auto split = [](std::optional<int> keyMode) {
    SynthPathInts values;
    if (keyMode) values.set({common, key, mode}, *keyMode);
    return onStateText(d50CommonFXController(), stateOf(Event::patchReplace(), values));
  };
  const auto lowerDims = [](bool dim) {
    const std::string d = dim ? "true" : "false";
    // The tone balance dims together with the lower tone's own controls, since there is nothing to
    // balance against when one tone plays alone.
    return Strings{"dimItem(" + d + ", _common_tone_balance, -)", "dimItem(" + d + ", _lo_common_partial_0_on, -)",
                   "dimItem(" + d + ", _lo_common_partial_balance, -)", "dimItem(" + d + ", _lo_common_partial_1_on, -)"};
  };
  for (int keyMode = 0; keyMode < 9; ++keyMode) {
    SCOPED_TRACE(keyMode);
    EXPECT_EQ(header(keyMode), lowerDims(keyMode == 0 || keyMode == 4));
    // The two rules are independent. Mode 0 dims the lower tone and the split point, mode 1 dims
    // the split point alone, and mode 2 leaves both lit.
    const bool splitShown = keyMode == 2 || keyMode == 6 || keyMode == 7;
    EXPECT_EQ(split(keyMode), (Strings{std::string("dimItem(") + (splitShown ? "false" : "true") + ", _common_split, -)"}));
  }
  // Here a missing value gives no answer at all, unlike the partial kind, which falls back to a
  // synth partial when the structure is missing.
  EXPECT_TRUE(header(std::nullopt).empty());
  EXPECT_TRUE(split(std::nullopt).empty());
}

TEST(D50PatchEditor, CommonFXPage) {
  const auto& page = d50CommonFXController();
  EXPECT_FALSE(fields(page).prefix);
  EXPECT_FALSE(fields(page).border);
  // No empty filler below the tone columns: the page's rows take the whole room the tone pages fill.
  EXPECT_EQ(builderIds(page), (Strings{"tone*2", "key", "trans", "chase", "porta", "midi", "hold", "reverb", "balance"}));
  std::size_t items = 0;
  // The eight panels of the page itself. The tone columns are embedded pages without rows of this
  // kind, so they are left out of the sum.
  for (const auto* id : {"key", "trans", "chase", "porta", "midi", "hold", "reverb", "balance"}) {
    for (const auto& row : rowsOf(builder(page, id))) items += row.size();
  }
  EXPECT_EQ(items, 21u);
  EXPECT_EQ(rowsOf(builder(page, "hold")),
            (std::vector<Strings>{{"Hold@_common_hold", "Bend@_common_bend", "Aftert. Bend@_common_aftertouch_bend"}}));
  EXPECT_EQ(rowsOf(builder(page, "balance")), (std::vector<Strings>{{"Volume@_common_volume"}}));
  const auto* out = builder(page, "reverb").get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<Item::Basic>();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->label, "Output Mode");
  const auto* img = out->control.get<PatchControllerControl::ImgSelect>();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->w, 220);
  EXPECT_EQ(img->h, 80);
  EXPECT_EQ(JD990PagesFixture::describe(fields(page).layout),
            (Strings{"grid [key:2.5 trans:4 chase:3 porta:2 midi:3 h1] [hold:3 reverb:4.5 balance:2 h1] [tone0:1 tone1:1 h2]"}));
}

TEST(D50PatchEditor, EveryPathNamesAParameter) {
  const auto& known = patchParameterPaths();
  std::vector<SynthPath> named;
  // The page has no prefix and is walked once. Its two tone columns are still covered for both
  // tones, because the walk repeats them by their own count.
  namedPaths(d50CommonFXController(), {}, 0, named);
  for (const int side : {0, 1}) {
    namedPaths(d50PitchWaveStrip(), {}, side, named);
    namedPaths(d50FilterStrip(), {}, side, named);
    namedPaths(d50AmpStrip(), {}, side, named);
  }
  const auto& page = pagedFields(d50PatchController());
  // The patch editor is a paged page, which namedPaths does not walk, so its header is read by
  // hand. This relies on its builders all being panels, as they are now; a header builder of
  // another kind would need its own branch.
  for (const auto& b : page.builders) {
    const auto* p = b.get<PatchControllerBuilder::Panel>();
    for (const auto& row : p->items) {
      for (const auto& item : row.items) {
        if (const auto* basic = item.get<Item::Basic>(); basic && basic->path) named.push_back(p->prefix + *basic->path);
      }
    }
  }
  // A floor rather than an exact count, because a parameter may be named several times, by a
  // control, a drawing and a menu. It catches a walk that stops early.
  EXPECT_GE(named.size(), 200u);
  for (const auto& path : named) EXPECT_TRUE(known.count(path)) << keyOf(path);
  // Every patch common parameter and both tones' partial switches and balance are on the page.
  const std::set<SynthPath> covered(named.begin(), named.end());
  for (const Parm& p : d50VoiceCommonParms()) EXPECT_TRUE(covered.count(SynthPath{common} + p.path)) << keyOf(p.path);
  for (const SynthPathItem side : {hi, lo}) {
    // These are the three parameters per tone that the tone page leaves out, so the two tests
    // together show that the editor as a whole reaches them.
    for (const SynthPath& p : {SynthPath{partial, i(0), on}, SynthPath{partial, i(1), on}, SynthPath{partial, balance}}) {
      EXPECT_TRUE(covered.count(SynthPath{side, common} + p)) << keyOf(p);
    }
  }
}

}  // namespace D50PagesTests
