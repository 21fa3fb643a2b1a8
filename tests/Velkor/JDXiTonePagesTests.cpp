/*
 * Checks the editor pages for the digital and analog synth tones by building them and comparing
 * them, as data or as short text, with what is expected. A recursive walk gathers the controls
 * under their full parameter paths, so that a page can be held against the parameter tables. A
 * second path through the helpers loads a state of tone values and lists the changes a page
 * answers with, such as hidden controls and faded panels. Coverage of whole tones comes first,
 * then the partial page, the paged digital page with its palettes, and the analog page. The tests
 * build their own pages and share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiTonePages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiTonePagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using namespace PageEffects;
using JD990PagesFixture::describe;
using Event = PatchControllerState::Event;

namespace {

/// A control the walk found: its label and the full path it edits (relative to the tone).
struct Walked {
  // Empty when the control carries no label of its own, so a failure message may show the path
  // alone.
  std::string label;
  SynthPath path;
};

/// Displays, by label, the same way.
struct Walk {
  // Kept in the order of the walk and with repeats, so the size of the list tells whether a path
  // was met twice.
  std::vector<Walked> controls;
  std::vector<std::string> displays;
};

// Flattens rows into the walk. An item without a path, such as a button that only opens a menu, is
// not recorded, so the counts taken from a walk are counts of controls that edit something.
void walkRows(const std::vector<PatchControllerBuilderRow>& rows, const SynthPath& base, Walk& out) {
  for (const auto& row : rows) {
    for (const auto& item : row.items) {
      if (const auto* d = item.get<PatchControllerPanelItem::DisplayItem>()) out.displays.push_back(d->label.value_or(""));
      const auto* basic = item.get<PatchControllerPanelItem::Basic>();
      if (basic && basic->path) out.controls.push_back({basic->label.value_or(""), base + *basic->path});
    }
  }
}

/// Every control of the page at `index` and of what it holds (children, copies, the pages of a
/// page switch at each of their indexes), by full path: page prefixes and panel prefixes applied.
void walkPage(const PatchController& page, const SynthPath& outer, int index, Walk& out) {
  // A page keeps its prefix and builders in one of two field sets, depending on whether it is
  // plain or paged. The pointers let the rest of the walk treat both alike. If neither is there,
  // the assertion leaves this call before the null prefix is read.
  const std::optional<PatchControllerPrefix>* prefix = nullptr;
  const PatchControllerBuilders* builders = nullptr;
  if (const auto* p = page.patchFields()) prefix = &p->prefix, builders = &p->builders;
  if (const auto* p = page.pagedFields()) prefix = &p->prefix, builders = &p->builders;
  ASSERT_TRUE(builders);
  // The page's own prefix goes after what its parents have gathered. An index prefix turns the
  // number into a path, so partial with index 2 becomes partial/2; a page without a prefix stays
  // at the outer path. A prefix that yields no path for the index throws here.
  const SynthPath here = *prefix ? outer + (*prefix)->path(index).value() : outer;
  for (const auto& b : *builders) {
    // A grid may lack a prefix, and then its items sit directly at the page's path. A panel's
    // prefix is applied in the same way, which is how one set of LFO items can be told apart by
    // the panel that holds it.
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) walkRows(g->items, here + g->prefix.value_or(SynthPath{}), out);
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) walkRows(p->items, here + p->prefix, out);
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) walkPage(*c->child, here, index, out);
    if (const auto* cs = b.get<PatchControllerBuilder::Children>()) {
      // The copies share one child page and differ only in the index they are given. Walking the
      // child once would find the first partial's paths and miss those of the others.
      for (int k = 0; k < cs->count; ++k) walkPage(*cs->child, here, cs->childIndex(index, k), out);
    }
  }
  // The builders of a paged page are only its fixed strip. The pages it switches between are held
  // apart from them and have to be walked as well.
  if (const auto* paged = page.pagedFields()) {
    const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
    ASSERT_TRUE(map);
    for (std::size_t k = 0; k < map->keys.size(); ++k) {
      const SynthPath& key = map->keys[k];
      // A key ending in an index names the copy to show: partial/2 walks its page with index 2.
      // Keys such as pitch or common carry no number, and their pages are walked with index 0.
      const bool indexed = !key.empty() && key.items().back().isIndex();
      walkPage(*paged->pages.page(static_cast<int>(k)), here, indexed ? static_cast<int>(key.items().back().index()) : 0, out);
    }
  }
}

// Starts at the root of the tone with an empty outer path, so that the page's own prefix comes
// first in the paths found.
Walk walked(const PatchController& page, int index = 0) {
  Walk out;
  walkPage(page, {}, index, out);
  return out;
}

// Returns a list, not a single label, so a comparison with one label also proves that no second
// control edits the same path.
std::vector<std::string> labelsAt(const Walk& w, const SynthPath& path) {
  std::vector<std::string> out;
  for (const auto& c : w.controls) {
    if (c.path == path) out.push_back(c.label);
  }
  return out;
}

// Repeats collapse in the set. Where a parameter must be shown exactly once, the tests compare the
// number of controls too.
std::set<SynthPath> pathsOf(const Walk& w) {
  std::set<SynthPath> out;
  for (const auto& c : w.controls) out.insert(c.path);
  return out;
}

// Paths relative to a partial, in the order of the parameter table. Callers put partial/n in front
// to get the paths within the tone.
std::vector<SynthPath> partialParmPaths() {
  std::vector<SynthPath> out;
  for (const Parm& p : jdxiDigitalPartialParms()) out.push_back(p.path);
  return out;
}

std::size_t rowCount(const PatchControllerBuilder& b, std::size_t row) { return rowsOf(b).at(row).size(); }

// Counts what is not a display, so a button counts here even though the walk leaves it out.
std::size_t controlCount(const PatchControllerBuilder& b) {
  std::size_t n = 0;
  for (const auto& row : rowsOf(b)) {
    for (const auto& item : row) n += item == "display" ? 0 : 1;
  }
  return n;
}

const PatchController::Paged& pagedOf(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  // The function returns a reference and so cannot use an ASSERT macro, which needs a void
  // function. Throwing makes the running test fail in place of reading through a null pointer.
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

std::string keyText(const SynthPath& path) { return keyOf(path); }
std::string hideText(bool hide, const SynthPath& path) {
  return "dimItem(" + std::string(hide ? "true" : "false") + ", " + keyText(path) + ", 0)";
}

/// What one effect-less change of state makes the page answer: a whole tone loaded with
/// `values` (full paths) and the page showing `index` under `prefix`.
Strings answers(const PatchController& page, const SynthPathInts& values, std::optional<SynthPath> prefix = std::nullopt, int index = 0) {
  // The values keep full paths while the prefix tells the page where it stands. Prefix and index
  // have to name the same partial, for example partial/2 together with 2.
  return onStateText(page, replaced(values, std::move(prefix), index));
}

}  // namespace

// ---- Every page edits the tone's own parameters ----

TEST(JDXiTonePages, EveryControlEditsAParameterOfItsTone) {
  // The digital page with all six of its pages: the partials' every parameter, three times, the
  // common block but its unshown partial selects, the modify block.
  const auto digital = walked(jdxiDigitalController());
  const auto& digitalTruss = *jdxiDigitalWerk()->truss();
  std::set<SynthPath> expected;
  for (const auto& entry : jdxiDigitalWerk()->map()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) {
      // These paths are relative to their block, so the test matches partial/n/select in the
      // common block. The partials' on switches have the same shape but another last step and stay
      // expected.
      if (path.size() == 3 && path[0] == partial && path[2] == sp::select) continue;
      expected.insert(entry.path + path);
    }
  }
  // Checks one direction, that a control does not point at a path the tone lacks. The comparison
  // of the sets below checks the other, that no expected parameter is left without a control.
  for (const auto& c : digital.controls) EXPECT_TRUE(digitalTruss.parm(c.path)) << c.label << " " << keyText(c.path);
  // Makes 186 paths: 162 in the three partials, 15 and 3 switches from the common block, and 6
  // from the modify block. The number guards the expectation itself, which is built from the
  // tables and would otherwise shrink with them unnoticed.
  EXPECT_EQ(expected.size(), 3u * 54u + 15u + 3u + 6u);
  // Only the sets are compared, because palettes and partial pages show the same parameters and
  // the walk meets many paths twice.
  EXPECT_EQ(pathsOf(digital), expected);

  const auto analog = walked(jdxiAnalogController());
  std::set<SynthPath> analogExpected;
  for (const Parm& p : jdxiAnalogCommonParms()) analogExpected.insert(SynthPath{common} + p.path);
  for (const auto& c : analog.controls) EXPECT_TRUE(jdxiAnalogWerk()->truss()->parm(c.path)) << c.label << " " << keyText(c.path);
  // Here the count matters as well: 46 controls over the 46 parameters of the common block leave
  // no room for a repeat.
  EXPECT_EQ(analog.controls.size(), 46u);
  EXPECT_EQ(pathsOf(analog), analogExpected);
  EXPECT_EQ(analog.displays, (Strings{"Filter", "Amp"}));
}

// ---- The partial page ----

TEST(JDXiPartialPage, BuildersEffectsAndLayout) {
  const auto page = jdxiDigitalPartialController();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  const auto* prefix = f.prefix->get<PatchControllerPrefix::Index>();
  ASSERT_TRUE(prefix);
  // An index prefix lets one page serve the three partials. The number is added when the page is
  // shown, so the stored path ends at partial.
  EXPECT_EQ(prefix->path, SynthPath{partial});
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  EXPECT_EQ(builderIds(page), (Strings{"filter", "amp", "button", "wave", "lfo", "mod", "pSpace", "aSpace"}));
  EXPECT_EQ(f.effects.size(), 5u);
  EXPECT_EQ(describe(f.layout),
            (Strings{"row wave:5 filter:5 aSpace:5 [top]", "row lfo:5 mod:5 button:2 [top,bottom]", "col wave:3 pSpace:1 lfo:2 [leading]",
                     "colPart aSpace:1 amp:3 [leading,trailing]", "eq pSpace filter amp bottom", "eq pSpace wave other"}));
  // The layout text above writes this constraint's attribute as "other", which would also fit a
  // different edge. The attribute is therefore checked on the constraint itself.
  const auto* trailing = f.layout.back().get<PatchControllerConstraint::Eq>();
  EXPECT_EQ(trailing->attribute, PatchControllerConstraint::Attribute::trailing);

  // Each entry is the label, then the control's id made from its path, so osc/wave reads
  // _osc_wave. The 13 entries here, with 10 for the LFO, 9 for mod, 13 for the filter and 9 for
  // the amplifier, add up to the partial's 54 parameters.
  EXPECT_EQ(rowsOf(builder(page, "wave")),
            (std::vector<Strings>{
                {"Wave@_osc_wave", "Variation@_osc_wave_mod", "PCM Wave@_wave_number", "PCM Gain@_wave_gain"},
                {"PW Mod@_pw_mod_depth", "Pulsewidth@_pw", "PW Shift@_pw_shift", "SSaw Detune@_saw_detune"},
                {"Pitch@_coarse", "Detune@_fine", "Attack@_pitch_env_attack", "Decay@_pitch_env_decay", "Env Amt@_pitch_env_depth"}}));
  EXPECT_EQ(controlCount(builder(page, "lfo")), 10u);
  EXPECT_EQ(controlCount(builder(page, "mod")), 9u);
  EXPECT_EQ(rowsOf(builder(page, "button")), (std::vector<Strings>{{"Partial#_button"}}));
  // A spacer is a panel with one row and no items. It takes room in the layout and edits nothing.
  for (const char* spacer : {"pSpace", "aSpace"}) EXPECT_EQ(rowsOf(builder(page, spacer)), (std::vector<Strings>{{}})) << spacer;

  const auto& filterPage = child(page, "filter");
  EXPECT_EQ(controlCount(builder(filterPage, "")), 13u);
  EXPECT_EQ(rowsOf(builder(filterPage, "")).at(2), (Strings{"display"}));
  const auto& ampPage = child(page, "amp");
  EXPECT_EQ(controlCount(builder(ampPage, "")), 9u);
  EXPECT_EQ(rowsOf(builder(ampPage, "")).at(1), (Strings{"display"}));
  EXPECT_FALSE(fields(filterPage).builders.at(0).get<PatchControllerBuilder::Grid>()->prefix);
  // The children's colours are set where the page places them.
  EXPECT_EQ(f.builders.at(0).get<PatchControllerBuilder::Child>()->color, 3);
  EXPECT_EQ(f.builders.at(1).get<PatchControllerBuilder::Child>()->color, 2);
}

// Size and set together prove "once": 54 controls on 54 different paths. Running the three indexes
// shows that the same page moves to partial/0, partial/1 and partial/2 without keeping a number of
// its own.
TEST(JDXiPartialPage, ShowsEachPartialParameterOnceUnderItsIndex) {
  for (int n = 0; n < 3; ++n) {
    const auto w = walked(jdxiDigitalPartialController(), n);
    std::set<SynthPath> expected;
    for (const auto& path : partialParmPaths()) expected.insert(SynthPath{partial, i(n)} + path);
    EXPECT_EQ(w.controls.size(), 54u) << n;
    EXPECT_EQ(pathsOf(w), expected) << n;
    EXPECT_EQ(w.displays, (Strings{"Filter", "Amp"}));
  }
  // The LFO panels' controls reach their LFO through the panel prefix.
  const auto w = walked(jdxiDigitalPartialController(), 1);
  EXPECT_EQ(labelsAt(w, {partial, i(1), lfo, rate}), (Strings{"Rate"}));
  EXPECT_EQ(labelsAt(w, {partial, i(1), mod, lfo, rate, ctrl}), (Strings{"Rate Mod"}));
  EXPECT_EQ(labelsAt(w, {partial, i(1), hi, pass, cutoff}), (Strings{"HPF"}));
}

TEST(JDXiPartialPage, WaveRuleShowsWhatEachWaveUses) {
  // Seven changes, all hiding with the alpha 0, in this order.
  EXPECT_EQ(zv::testing::describeAll(jdxiDigitalWaveChanges(2)),
            (Strings{hideText(false, {osc, wave, mod}), hideText(true, {wave, number}), hideText(true, {wave, gain}), hideText(false, {pw}),
                     hideText(false, {pw, mod, depth}), hideText(false, {pw, shift}), hideText(true, {saw, detune})}));
  // Position k names the control hidden by change k, so this list has to follow the order of the
  // changes checked above. Reordering one without the other would put the wrong names in the table
  // below.
  const Strings labels{"Variation", "PCM Wave", "PCM Gain", "Pulsewidth", "PW Mod", "PW Shift", "SSaw Detune"};
  const std::map<int, Strings> shown{
      {0, {"Variation"}},
      {1, {"Variation"}},
      {2, {"Variation", "Pulsewidth", "PW Mod", "PW Shift"}},
      {3, {"Variation"}},
      {4, {"Variation"}},
      {5, {"Variation"}},
      {6, {"SSaw Detune"}},
      {7, {"PCM Wave", "PCM Gain"}},
      // Not a wave of the list: nothing of the seven.
      {8, {}},
  };
  for (const auto& [v, expected] : shown) {
    const auto changes = jdxiDigitalWaveChanges(v);
    // Stops the test unless there are seven changes, since the loop uses the position of a change
    // to index the seven labels.
    ASSERT_EQ(changes.size(), 7u);
    Strings visible;
    for (std::size_t k = 0; k < changes.size(); ++k) {
      const auto* dim = changes[k].get<PatchControllerAttrChange::DimItem>();
      ASSERT_TRUE(dim);
      EXPECT_EQ(dim->dimAlpha, 0.0);
      // A control counts as visible when its change does not dim it. For wave 2 the flags run
      // shown, hidden, hidden, shown, shown, shown, hidden, which leaves Variation and the three
      // pulse width controls.
      if (!dim->dim) visible.push_back(labels[k]);
    }
    EXPECT_EQ(visible, expected) << "wave " << v;
  }
  // On the page the rule follows the shown partial's own wave.
  const auto page = jdxiDigitalPartialController();
  // Partial 1 has wave 2 and partial 3 has wave 7, whose rules are opposite for the two controls
  // checked. Reading the first partial's wave by mistake would hide the PCM wave and show the
  // pulse width.
  const auto text = answers(page, {{{partial, i(0), osc, wave}, 2}, {{partial, i(2), osc, wave}, 7}}, SynthPath{partial, i(2)}, 2);
  EXPECT_TRUE(contains(text, hideText(false, {wave, number})));
  EXPECT_TRUE(contains(text, hideText(true, {pw})));
}

// Rate and sync note are answered as a pair, so one of them is visible for whichever value the
// switch holds. The functions give paths relative to the partial, with mod in front for the second
// LFO.
TEST(JDXiPartialPage, TempoSyncSwapsRateForSyncNote) {
  const std::vector<std::pair<SynthPath, PatchControllerAttrChanges (*)(int)>> lfos{{{lfo}, &jdxiDigitalLFOSyncChanges},
                                                                                    {{mod, lfo}, &jdxiDigitalModLFOSyncChanges}};
  for (const auto& [lfoPath, fn] : lfos) {
    const SynthPath rateAt = lfoPath + SynthPath{rate};
    const SynthPath noteAt = lfoPath + SynthPath{sp::sync, note};
    EXPECT_EQ(zv::testing::describeAll(fn(1)), (Strings{hideText(true, rateAt), hideText(false, noteAt)})) << keyText(lfoPath);
    // Only the value 1 means synced. A 2, though not zero, gives the same answer as 0 and leaves
    // the rate in view.
    for (int off : {0, 2}) EXPECT_EQ(zv::testing::describeAll(fn(off)), (Strings{hideText(false, rateAt), hideText(true, noteAt)})) << off;
  }
  // The effects watch each LFO's own switch.
  const auto effects = jdxiDigitalLFOSyncEffects();
  ASSERT_EQ(effects.size(), 2u);
  // The two switches are set to opposite values, so an effect that read the other LFO's switch
  // would give the reversed pair.
  const auto state = replaced({{{lfo, tempo, sp::sync}, 0}, {{mod, lfo, tempo, sp::sync}, 1}});
  EXPECT_EQ(zv::testing::answer(effects[0], state), (Strings{hideText(false, {lfo, rate}), hideText(true, {lfo, sp::sync, note})}));
  EXPECT_EQ(zv::testing::answer(effects[1], state),
            (Strings{hideText(true, {mod, lfo, rate}), hideText(false, {mod, lfo, sp::sync, note})}));
}

TEST(JDXiPartialPage, FadesWithItsPartialAndItsFilterWithBypass) {
  // The switch that turns a partial on lives in the common block, outside the partial's own
  // prefix. The page has to look it up by full path, with its index as the number inside.
  EXPECT_EQ(jdxiDigitalPartialOnPath(1), (SynthPath{common, partial, i(1), on}));
  const auto page = jdxiDigitalPartialController();
  // Partial 2 off: only the page showing index 1 fades, as a whole.
  const SynthPathInts partialSwitches{{{common, partial, i(0), on}, 1}, {{common, partial, i(1), on}, 0}, {{common, partial, i(2), on}, 1}};
  for (int n = 0; n < 3; ++n) {
    const auto text = answers(page, partialSwitches, SynthPath{partial, i(n)}, n);
    // The first dash stands where a panel's id would be, as in dimPanel(true, vc, -), so this
    // change applies to the page as a whole. The line after it makes sure that the opposite answer
    // is not given too.
    EXPECT_TRUE(contains(text, n == 1 ? "dimPanel(true, -, -)" : "dimPanel(false, -, -)")) << n;
    EXPECT_FALSE(contains(text, n == 1 ? "dimPanel(false, -, -)" : "dimPanel(true, -, -)")) << n;
  }
  // A bypassed filter fades the filter page; the oscillator and amplifier stay as they are.
  const SynthPathInts bypassed{{{partial, i(0), filter, mode}, 0}, {{common, partial, i(0), on}, 1}};
  // A child page is answered for on its own, under the prefix its parent would give it. Mode 0 is
  // the bypass and fades it; mode 3, checked further down, does not.
  EXPECT_EQ(answers(child(page, "filter"), bypassed, SynthPath{partial, i(0)}), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_FALSE(contains(answers(page, bypassed, SynthPath{partial, i(0)}), "dimPanel(true, -, -)"));
  // An empty answer is stricter than "not faded": the amplifier page does not react to the filter
  // mode at all.
  EXPECT_TRUE(answers(child(page, "amp"), bypassed, SynthPath{partial, i(0)}).empty());
  EXPECT_EQ(answers(child(page, "filter"), {{{partial, i(0), filter, mode}, 3}}, SynthPath{partial, i(0)}),
            (Strings{"dimPanel(false, -, -)"}));
}

TEST(JDXiPartialPage, CopiesAWholePartialOntoAnyOther) {
  const auto page = jdxiDigitalPartialController();
  const auto& m = menu(page, "JDXiDigitalPartial");
  EXPECT_EQ(m.path, SynthPath{button});
  EXPECT_EQ(m.pasteboardType(), "com.mrkwl.JDXiDigitalPartial");
  EXPECT_EQ(m.entries(), (Strings{"Copy", "Paste"}));
  // The paths carry no partial number even when asked for index 2. That is what lets values copied
  // from one partial be applied to another.
  EXPECT_EQ(m.pathsFn(2), partialParmPaths());

  // "Digital 1" with every partial value its own; its partial 1 pasted on partial 3 of
  // "Digital 2": every value of partial 1, all of them under partial/2.
  SynthPathInts digital1;
  for (int n = 0; n < 3; ++n) {
    int k = 0;
    // With 54 paths, the three partials get 0 to 53, 60 to 113 and 120 to 173. The ranges do not
    // overlap, so a value taken from the wrong partial or the wrong path shows in the comparison.
    for (const auto& path : partialParmPaths()) digital1.set(SynthPath{partial, i(n)} + path, n * 60 + k++);
  }
  // A value outside the partials. The count of 54 below shows that the copy does not take it
  // along.
  digital1.set({common, tone, level}, 100);
  const auto state = replaced(digital1, SynthPath{partial, i(0)}, 0);
  const auto pasted = copyPaste(m, state, menu(jdxiDigitalPartialController(), "JDXiDigitalPartial"), 2);
  // The pasted paths are relative, and this prefix decides where they land: for index 2 it gives
  // partial/2.
  const SynthPath target = *fields(page).prefix->path(2);
  ASSERT_EQ(target, (SynthPath{partial, i(2)}));
  EXPECT_EQ(pasted.count(), 54u);
  // The inner parentheses are needed: the preprocessor does not treat braces or square brackets as
  // grouping, so the comma in the path would otherwise split the macro's arguments.
  for (const auto& [path, v] : pasted) EXPECT_EQ((digital1[SynthPath{partial, i(0)} + path]), v) << keyText(path);

  // Both envelope displays carry their own four-value menus.
  for (const char* id : {"filter", "amp"}) {
    const auto& env = menu(child(page, id), "VelkorADSREnv");
    EXPECT_EQ(env.path, SynthPath{sp::env}) << id;
    EXPECT_EQ(env.pathsFn(0).size(), 4u) << id;
  }
}

// ---- The digital synth page ----

TEST(JDXiDigitalPage, StripAndPages) {
  const auto page = jdxiDigitalController();
  const auto& paged = pagedOf(page);
  EXPECT_FALSE(paged.prefix);
  EXPECT_FALSE(paged.color);
  EXPECT_TRUE(paged.effects.empty());
  ASSERT_EQ(paged.builders.size(), 3u);
  const auto* switcher = paged.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->id, "switch");
  EXPECT_EQ(switcher->color, 1);
  const auto* options = switcher->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(options);
  // The options match the page keys below by position. Choosing option 3, "P1", opens the key
  // partial/0, so an option added or moved here needs the same change among the keys.
  EXPECT_EQ(options->options, (Strings{"Pitch/Filter/Amp", "LFO", "Common", "P1", "P2", "P3"}));
  EXPECT_FALSE(options->label);
  EXPECT_EQ(rowsOf(paged.builders[1]), (std::vector<Strings>{{"Partial 1@_0_on", "Partial 2@_1_on", "Partial 3@_2_on"}}));
  // The three switches name only 0/on, 1/on and 2/on. This prefix completes them to
  // common/partial/0/on and so on.
  EXPECT_EQ(paged.builders[1].get<PatchControllerBuilder::Panel>()->prefix, (SynthPath{common, partial}));
  EXPECT_EQ(rowsOf(paged.builders[2]), (std::vector<Strings>{{"Level@_common_tone_level"}}));
  EXPECT_EQ(describe(paged.layout), (Strings{"grid [switch:12 on:3 level:1 h1] [page:1 h8]"}));

  const auto* map = paged.pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  // There are six keys but fewer pages behind them: the three partial keys differ in their index
  // and lead to the one page stored under partial.
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{{pitch}, {lfo}, {common}, {partial, i(0)}, {partial, i(1)}, {partial, i(2)}}));
  EXPECT_EQ(jdxiDigitalPartialPagePath(2), (SynthPath{partial, i(2)}));
  // "P1" to "P3" show one partial page.
  EXPECT_EQ(paged.pages.page(3).get(), map->pages.at({partial}).get());
  EXPECT_EQ(paged.pages.page(4).get(), paged.pages.page(5).get());
  EXPECT_EQ(paged.pages.page(2).get(), map->pages.at({common}).get());
  // "P2": index 1, its wave select on partial 2.
  EXPECT_EQ(labelsAt(walked(*paged.pages.page(4), 1), {partial, i(1), osc, wave}), (Strings{"Wave"}));

  // "Digital 1" and "Digital 2" share nothing.
  const auto other = jdxiDigitalController();
  // The pages are compared by address. A second digital page must build its own, as a page object
  // held by both would tie the two parts together.
  for (int k = 0; k < 6; ++k) EXPECT_NE(pagedOf(other).pages.page(k).get(), paged.pages.page(k).get()) << k;
}

TEST(JDXiDigitalPage, CommonPage) {
  const auto page = jdxiDigitalCommonController();
  const auto& f = fields(page);
  // Without a prefix the page can hold controls of two blocks, the common one and the modify one,
  // and its controls are found at paths starting with common or mod.
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(f.color, 1);
  EXPECT_TRUE(f.effects.empty());
  EXPECT_EQ(builderIds(page), (Strings{"level", "cat", "ring", "bend", "unison", "porta", "misc"}));
  for (const auto& b : f.builders) {
    const auto* p = b.get<PatchControllerBuilder::Panel>();
    EXPECT_EQ(p->items.size(), 1u) << p->id;
    EXPECT_FALSE(p->color) << p->id;
  }
  EXPECT_EQ(describe(f.layout), (Strings{"grid [level:1 cat:1.5 ring:3 h1] [bend:3 unison:4 h1] [porta:4 misc:5 h1]"}));
  const auto w = walked(page);
  // The 21 controls match 15 parameters of the common block, leaving aside the partials' switches
  // and selects, plus the 6 of the modify block.
  EXPECT_EQ(w.controls.size(), 21u);
  // Two controls share the label "Legato" and edit different parameters, so labels alone do not
  // identify a control on this page.
  EXPECT_EQ(labelsAt(w, {common, legato}), (Strings{"Legato"}));
  EXPECT_EQ(labelsAt(w, {common, porta, legato}), (Strings{"Legato"}));
  EXPECT_EQ(labelsAt(w, {mod, chromatic, porta}), (Strings{"Chroma"}));
  EXPECT_EQ(labelsAt(w, {mod, env, loop, sp::sync, note}), (Strings{"Env Sync Note"}));

  // What the controls show comes from the tone's parameters at their paths.
  const auto& truss = *jdxiDigitalWerk()->truss();
  EXPECT_EQ(truss.parm({common, unison, number})->span.options(), (std::map<int, std::string>{{0, "2"}, {1, "4"}, {2, "6"}, {3, "8"}}));
  // "On" is stored as 2, not 1. The lookup throws if that option is missing.
  EXPECT_EQ(truss.parm({common, ringMod})->span.options().at(2), "On");
  // The categories are sparse: the value 1 has no entry.
  EXPECT_EQ(truss.parm({common, category})->span.options().count(1), 0u);
}

TEST(JDXiDigitalPage, PalettesShowThePartialsSideBySide) {
  const auto page = jdxiDigitalController();
  const auto& map = *pagedOf(page).pages.get<PatchControllerPageSetup::Map>();
  for (const auto& [at, type] : std::vector<std::pair<SynthPath, std::string>>{{{pitch}, "PFAPal"}, {{lfo}, "LFO"}}) {
    const auto& palettes = *map.pages.at(at);
    const auto* copies = fields(palettes).builders.at(0).get<PatchControllerBuilder::Children>();
    ASSERT_TRUE(copies);
    // One child page is repeated three times. Its index prefix and the index handed to each copy
    // are what separate the partials, as path(1) giving partial/1 shows below.
    EXPECT_EQ(copies->count, 3);
    EXPECT_EQ(copies->childId(2), "pal2");
    const auto& copy = *copies->child;
    EXPECT_EQ(*fields(copy).prefix->path(1), (SynthPath{partial, i(1)}));
    EXPECT_EQ(fields(copy).border, 1);
    EXPECT_EQ(builderIds(copy), (Strings{"vc", "button"}));
    // The label is set from the index, counted from 1 for the reader: copy 0 shows "Partial 1".
    for (int n = 0; n < 3; ++n) EXPECT_EQ(onIndex(copy, n), (Strings{"setCtrlLabel(_button, Partial " + std::to_string(n + 1) + ")"}));
    const auto& m = menu(copy, type);
    EXPECT_EQ(m.path, SynthPath{button});
    EXPECT_EQ(m.pasteboardType(), "com.mrkwl." + type);
    // Partial 3 off: its element fades; its button is outside it.
    const SynthPathInts off{{{common, partial, i(2), on}, 0}, {{common, partial, i(0), on}, 1}};
    // The fade names the element "vc" and not the whole copy, so the button with its menu keeps
    // its look while the partial is off.
    EXPECT_TRUE(contains(answers(copy, off, SynthPath{partial, i(2)}, 2), "dimPanel(true, vc, -)")) << type;
    EXPECT_TRUE(contains(answers(copy, off, SynthPath{partial, i(0)}, 0), "dimPanel(false, vc, -)")) << type;
  }
}

TEST(JDXiDigitalPage, PitchFilterAmpElement) {
  const auto element = jdxiDigitalPFAController();
  const auto& f = fields(element);
  // The element leaves the partial to the copy around it, so its controls are found at paths
  // relative to a partial, such as filter/env.
  EXPECT_FALSE(f.prefix);
  EXPECT_FALSE(f.color);
  EXPECT_EQ(f.border, 1);
  EXPECT_EQ(builderIds(element), (Strings{"pitch", "filter", "amp"}));
  EXPECT_EQ(describe(f.layout), (Strings{"grid [pitch:5 h3] [filter:5 h3] [amp:5 h2]"}));
  std::vector<int> colors;
  // A panel without a colour gives 0, which matches none of the expected numbers.
  for (const auto& b : f.builders) colors.push_back(b.get<PatchControllerBuilder::Panel>()->color.value_or(0));
  EXPECT_EQ(colors, (std::vector<int>{1, 3, 2}));
  const auto w = walked(element);
  // These 35 controls and the 19 of the LFO element make up the 54 parameters of a partial, so the
  // two palettes divide a partial between them.
  EXPECT_EQ(w.controls.size(), 35u);
  EXPECT_EQ(w.displays, (Strings{"Filter", "Amp"}));
  EXPECT_EQ(rowCount(builder(element, "pitch"), 1), 5u);
  EXPECT_EQ(rowsOf(builder(element, "filter")).at(2).back(), "display");
  for (const auto& id : {SynthPath{filter, env}, SynthPath{amp, env}}) {
    bool found = false;
    for (const auto& e : f.effects) {
      // A menu counts as found only when both its path and its type fit; one of another type at
      // the same path leaves the flag false.
      if (const auto* m = e.get<PatchControllerEffect::EditMenu>(); m && m->path == id) found = m->type == "VelkorADSREnv";
    }
    EXPECT_TRUE(found) << keyText(id);
  }

  // Partial 1 on "PCM Wave", partial 2 on "Super Saw": each column by its own wave.
  const SynthPathInts tone{{{partial, i(0), osc, wave}, 7},
                           {{partial, i(1), osc, wave}, 6},
                           {{partial, i(0), filter, mode}, 1},
                           {{partial, i(1), filter, mode}, 0}};
  // Both columns get the same tone and the same element, and only prefix and index differ. As the
  // two partials hold opposite settings, any value read from the neighbour changes the answer.
  const auto column1 = answers(element, tone, SynthPath{partial, i(0)}, 0);
  const auto column2 = answers(element, tone, SynthPath{partial, i(1)}, 1);
  for (const auto& path : {SynthPath{wave, number}, SynthPath{wave, gain}}) {
    EXPECT_TRUE(contains(column1, hideText(false, path))) << keyText(path);
    EXPECT_TRUE(contains(column2, hideText(true, path))) << keyText(path);
  }
  EXPECT_TRUE(contains(column1, hideText(true, {saw, detune})));
  EXPECT_TRUE(contains(column2, hideText(false, {saw, detune})));
  // The filter panel of the bypassed partial fades, the other's does not.
  EXPECT_TRUE(contains(column1, "dimPanel(false, filter, -)"));
  // The filter is a panel of this element, so the fade names it. On the partial page the filter is
  // a child page, and there it fades itself without a name.
  EXPECT_TRUE(contains(column2, "dimPanel(true, filter, -)"));
}

TEST(JDXiDigitalPage, LfoElement) {
  const auto element = jdxiDigitalLFOController();
  const auto& f = fields(element);
  EXPECT_EQ(f.color, 2);
  EXPECT_EQ(f.border, 2);
  EXPECT_EQ(describe(f.layout), (Strings{"grid [lfo:5 h3] [mod:5 h3]"}));
  const auto w = walked(element);
  EXPECT_EQ(w.controls.size(), 19u);
  EXPECT_EQ(labelsAt(w, {mod, lfo, rate, ctrl}), (Strings{"Rate Mod"}));
  EXPECT_EQ(labelsAt(w, {lfo, key, sp::sync}), (Strings{"Key Sync"}));
  const auto text = answers(element, {{{partial, i(1), lfo, tempo, sp::sync}, 1}, {{partial, i(1), mod, lfo, tempo, sp::sync}, 0}},
                            SynthPath{partial, i(1)}, 1);
  // The whole list is compared, which also fixes the order: first the pair of the LFO, then that
  // of the mod LFO.
  EXPECT_EQ(text, (Strings{hideText(true, {lfo, rate}), hideText(false, {lfo, sp::sync, note}), hideText(false, {mod, lfo, rate}),
                           hideText(true, {mod, lfo, sp::sync, note})}));
}

TEST(JDXiDigitalPage, PastedPaletteValuesStayInsideTheirSpans) {
  // A copy of another instrument's "LFO" section: values of 0-100 for switches of 0-1.
  const auto page = jdxiDigitalController();
  const auto& map = *pagedOf(page).pages.get<PatchControllerPageSetup::Map>();
  for (const SynthPath& at : {SynthPath{pitch}, SynthPath{lfo}}) {
    const auto& copy = *fields(*map.pages.at(at)).builders.at(0).get<PatchControllerBuilder::Children>()->child;
    const PatchControllerEffect::EditMenu* m = nullptr;
    for (const auto& e : fields(copy).effects) {
      // The loop runs on to the end, so with several menus the last one would be tested.
      if (const auto* found = e.get<PatchControllerEffect::EditMenu>()) m = found;
    }
    ASSERT_TRUE(m);
    const SynthPathInts copied{{{lfo, tempo, sp::sync}, 100}, {{lfo, rate}, 100},       {{lfo, pitch, depth}, 0}, {{osc, wave}, 50},
                               {{wave, number}, 300},         {{filter, key, trk}, 100}};
    // Each value moves to the nearest end of its span: sync 100 becomes 1, wave 50 becomes 7, wave
    // number 300 becomes 160 and key tracking 100 becomes 74. A pitch depth of 0 is raised to 1,
    // and a rate of 100 is already inside and stays.
    const SynthPathInts expected{{{lfo, tempo, sp::sync}, 1}, {{lfo, rate}, 100},      {{lfo, pitch, depth}, 1}, {{osc, wave}, 7},
                                 {{wave, number}, 160},       {{filter, key, trk}, 74}};
    // Both palettes are given the same six values and must limit all of them, including those that
    // belong to the other palette.
    EXPECT_EQ(m->pasted(copied, replaced({}), {}), expected) << keyText(at);
  }
}

// ---- The analog synth page ----

TEST(JDXiAnalogPage, BuildersAndLayout) {
  const auto page = jdxiAnalogController();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  const auto* fixed = f.prefix->get<PatchControllerPrefix::Fixed>();
  ASSERT_TRUE(fixed);
  // The analog voice has no partials, so the prefix is fixed and the page ignores the index in its
  // paths.
  EXPECT_EQ(fixed->path, SynthPath{common});
  EXPECT_FALSE(f.color);
  EXPECT_EQ(builderIds(page), (Strings{"filter", "amp", "porta", "pitch", "lfo"}));
  EXPECT_EQ(f.effects.size(), 1u);
  EXPECT_EQ(describe(f.layout), (Strings{"row porta:1 [top,bottom]", "row pitch:4 filter:4 amp:4 [top,bottom]", "row lfo:1 [top,bottom]",
                                         "col porta:1 pitch:3 lfo:2 [leading]"}));
  // The five groups hold 6, 10, 13, 10 and 7 controls, which makes the 46 parameters of the analog
  // common block.
  EXPECT_EQ(controlCount(builder(page, "porta")), 6u);
  EXPECT_EQ(controlCount(builder(page, "pitch")), 10u);
  EXPECT_EQ(controlCount(builder(page, "lfo")), 13u);
  EXPECT_EQ(controlCount(builder(child(page, "filter"), "")), 10u);
  EXPECT_EQ(controlCount(builder(child(page, "amp"), "")), 7u);
  EXPECT_EQ(rowsOf(builder(child(page, "filter"), "")).at(1),
            (Strings{"Velocity@_filter_env_velo", "display", "Env Amt@_filter_env_depth"}));
  for (const char* id : {"filter", "amp"}) EXPECT_EQ(menu(child(page, id), "VelkorADSREnv").path, SynthPath{sp::env}) << id;

  const auto w = walked(page);
  EXPECT_EQ(labelsAt(w, {common, sub, osc, type}), (Strings{"Sub Osc"}));
  EXPECT_EQ(labelsAt(w, {common, lfo, pitch, mod}), (Strings{"Pitch Mod"}));
  EXPECT_EQ(labelsAt(w, {common, lfo, sp::sync, note}), (Strings{"Sync Note"}));
}

TEST(JDXiAnalogPage, TempoSyncAndFilterSwitch) {
  const auto page = jdxiAnalogController();
  const SynthPath at{common};
  // The page's single effect answers with just these two changes, so the full list can be
  // compared.
  EXPECT_EQ(answers(page, {{{common, lfo, tempo, sp::sync}, 1}}, at),
            (Strings{hideText(true, {lfo, rate}), hideText(false, {lfo, sp::sync, note})}));
  for (int off : {0, 2}) {
    EXPECT_EQ(answers(page, {{{common, lfo, tempo, sp::sync}, off}}, at),
              (Strings{hideText(false, {lfo, rate}), hideText(true, {lfo, sp::sync, note})}))
        << off;
  }
  EXPECT_EQ(zv::testing::describeAll(jdxiAnalogLFOSyncChanges(1)),
            (Strings{hideText(true, {lfo, rate}), hideText(false, {lfo, sp::sync, note})}));
  // The filter switched off fades the filter page only.
  const SynthPathInts filterOff{{{common, filter, on}, 0}, {{common, lfo, tempo, sp::sync}, 0}};
  EXPECT_EQ(answers(child(page, "filter"), filterOff, at), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_TRUE(answers(child(page, "amp"), filterOff, at).empty());
  // The page that holds the filter still answers for its LFO, so only the absence of a fade is
  // checked here. The amplifier page above has nothing to answer.
  EXPECT_FALSE(contains(answers(page, filterOff, at), "dimPanel(true, -, -)"));
  EXPECT_EQ(answers(child(page, "filter"), {{{common, filter, on}, 1}}, at), (Strings{"dimPanel(false, -, -)"}));
}

}  // namespace JDXiTonePagesTests
