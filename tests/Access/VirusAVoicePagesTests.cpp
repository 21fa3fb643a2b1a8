// The Virus A voice editor as described: its panels and controllers, that every control edits a
// parameter of the single, and the rules that hide, dim and relabel controls on the two pages.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/ParmText.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAVoicePagesTests {

using namespace zv;
using namespace zv::sp;
namespace VA = Access::VirusA;
using PageEffects::Strings;
using Change = PatchControllerAttrChange;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Gives the text of the change and not the change itself, so that expected and produced changes
// compare as strings and a failure prints readable lines.
std::string hide(bool hidden, std::string_view path) { return zv::testing::describe(Change::hideItem(hidden, p(path))); }
std::string hidePanel(bool hidden, const std::string& id) { return zv::testing::describe(Change::hidePanel(hidden, id)); }

// Builds the state a page sees when all its values are replaced. The prefix and index stand for
// the place where an indexed controller is shown, such as "lfo/2" with index 2.
PatchControllerState valuesState(SynthPathInts values, std::optional<SynthPath> prefix = std::nullopt, int index = 0) {
  return PageEffects::replaced(std::move(values), std::move(prefix), index);
}

// The paths an index rule hides at this index: parameters the single has only at other indexes.
bool hiddenByIndex(const SynthPath& prefix, const SynthPath& local) {
  // The rules apply under a prefix of two items, such as lfo/1 or mod/2. Everything else is
  // visible at every index.
  if (prefix.size() != 2) return false;
  const auto index = prefix.i(1).value_or(0);
  // The first two LFOs lack the free destination and its amount, and the third lacks the envelope
  // mode and the trigger.
  if (prefix[0] == SynthPathItem(lfo))
    return index < 2 ? local.starts({dest}) : local == SynthPath{env, mode} || local == SynthPath{trigger};
  // Slot n has the destinations and amounts 0 to n: under mod/0 the path dest/1 is hidden as 1 >
  // 0, under mod/2 nothing is. The size test lets the one-item path src through.
  if (prefix[0] == SynthPathItem(mod)) return local.size() == 2 && local.i(1).value_or(0) > index;
  return false;
}

// Every control path of a page and its children, each under the prefixes the page takes.
void collectPaths(const PatchController& page, const std::vector<SynthPath>& prefixes, std::vector<SynthPath>& out) {
  // A paged controller keeps its prefix and builders in a different place from a plain one, so
  // both are read here and treated alike from then on.
  const auto* paged = page.pagedFields();
  const auto& prefix = paged ? paged->prefix : PageEffects::fields(page).prefix;
  const auto& builders = paged ? paged->builders : PageEffects::fields(page).builders;
  std::vector<SynthPath> mine = prefixes;
  if (prefix) {
    // A page with a prefix replaces the outer list: its controls live under the extended paths and
    // no longer under the outer ones.
    mine.clear();
    for (const auto& outer : prefixes) {
      if (const auto* f = std::get_if<PatchControllerPrefix::Fixed>(&prefix->kind)) mine.push_back(outer + f->path);
      if (const auto* x = std::get_if<PatchControllerPrefix::Index>(&prefix->kind)) {
        // An indexed controller stands for three places, as there are three LFOs and three matrix
        // slots. One outer prefix becomes three, such as lfo/0, lfo/1 and lfo/2.
        for (int k = 0; k < 3; ++k) mine.push_back(outer + x->path + i(k));
      }
    }
  }
  for (const auto& builder : builders) {
    if (const auto* c = builder.get<PatchControllerBuilder::Child>()) {
      // The child starts from the prefixes worked out here, so nested prefixes add up on the way
      // down. It holds no rows of its own at this level, hence the continue.
      collectPaths(*c->child, mine, out);
      continue;
    }
    const auto* panel = builder.get<PatchControllerBuilder::Panel>();
    const auto* grid = builder.get<PatchControllerBuilder::Grid>();
    // What is not a child has to be a panel or a grid, because the grid is read whenever there is
    // no panel.
    const auto& rows = panel ? panel->items : grid->items;
    for (const auto& row : rows) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        // Displays and controls without a path edit nothing by themselves and are passed over.
        if (!basic || !basic->path) continue;
        for (const auto& prefix : mine) {
          if (!hiddenByIndex(prefix, *basic->path)) out.push_back(prefix + *basic->path);
        }
      }
    }
  }
}

// Adds up the controls of all the rows.
int controlCount(const PatchControllerBuilder& builder) {
  int n = 0;
  for (const auto& row : PageEffects::rowsOf(builder)) n += static_cast<int>(row.size());
  return n;
}

}  // namespace

TEST(VirusAVoicePages, PanelsAndTheirControls) {
  struct Case {
    PatchControllerBuilder builder;
    std::string id;
    int color;
    std::vector<int> rowSizes;
  };
  // The numbers are the controls in each row. The flag of the FM, pan and input panels adds one
  // control: FM goes from 4 to 5, pan makes its second row longer, and input gets a second row.
  const Case cases[] = {
      {VA::virusOscPanel(0), "osc0", 1, {7}},
      {VA::virusOscPanel(1), "osc1", 1, {9}},
      {VA::virusOscMixPanel(), "oscMix", 1, {8}},
      {VA::virusNoisePanel(), "noise", 1, {2}},
      {VA::virusSubPanel(), "sub", 1, {2}},
      {VA::virusRingPanel(), "ring", 1, {1}},
      {VA::virusFMPanel(false), "fm", 1, {4}},
      {VA::virusFMPanel(true), "fm", 1, {5}},
      {VA::virusBendPanel(), "bend", 3, {3}},
      {VA::virusFilterPanel(0), "filter0", 2, {9}},
      {VA::virusFilterPanel(1), "filter1", 2, {9}},
      {VA::virusFilterCommonPanel(), "filterCom", 2, {4, 4}},
      {VA::virusPanPanel(false), "pan", 3, {3, 3}},
      {VA::virusPanPanel(true), "pan", 3, {3, 4}},
      {VA::virusKnobsPanel(), "knobs", 3, {1, 1}},
      {VA::virusCategoriesPanel(), "cats", 3, {1, 1}},
      {VA::virusCharacterPanel(), "char", 2, {2}},
      {VA::virusInputPanel(false), "input", 1, {2}},
      {VA::virusInputPanel(true), "input", 1, {2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The panel is looked at directly for its id and color, while the rows go through the helper
    // that turns each control into text.
    const auto* panel = c.builder.get<PatchControllerBuilder::Panel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->id, c.id);
    EXPECT_EQ(panel->color, c.color);
    EXPECT_FALSE(panel->clearBG);
    std::vector<int> sizes;
    for (const auto& row : PageEffects::rowsOf(c.builder)) sizes.push_back(static_cast<int>(row.size()));
    EXPECT_EQ(sizes, c.rowSizes);
  }

  // Gives one row as texts of the form label@path, so one comparison checks both what a control is
  // called and what it edits.
  const auto row = [](const PatchControllerBuilder& b, std::size_t k = 0) { return PageEffects::rowsOf(b).at(k); };
  EXPECT_EQ(row(VA::virusOscPanel(0)).back(), "LFO 1\u2192Ptch@" + PageEffects::keyOf(p("lfo/0/osc")));
  EXPECT_EQ(row(VA::virusOscPanel(1))[6], "LFO 1\u2192Ptch@" + PageEffects::keyOf(p("lfo/0/osc/1")));
  // Sync is shown on the second oscillator's panel but edits a parameter stored under osc/0.
  EXPECT_EQ(row(VA::virusOscPanel(1))[8], "Sync@" + PageEffects::keyOf(p("osc/0/sync")));
  EXPECT_EQ(row(VA::virusFMPanel(false))[0], "FM Amount@" + PageEffects::keyOf(p("fm/amt")));
  // With the flag set the amount moves to second place and has a shorter label.
  EXPECT_EQ(row(VA::virusFMPanel(true))[1], "Amount@" + PageEffects::keyOf(p("fm/amt")));
  const auto filter2 = row(VA::virusFilterPanel(1));
  for (const char* path : {"filter/reson/extra", "filter/env/extra", "filter/keyTrk/extra", "lfo/1/cutoff/1"}) {
    // The search goes by the path after the "@", whatever the label. Exactly one match means that
    // the control is there and is not doubled.
    EXPECT_EQ(
        std::count_if(filter2.begin(), filter2.end(), [&](const std::string& s) { return s.ends_with("@" + PageEffects::keyOf(p(path))); }),
        1)
        << path;
  }
  // Parameterised panels come out the same however often they are built.
  EXPECT_EQ(PageEffects::rowsOf(VA::virusFilterPanel(1)), PageEffects::rowsOf(VA::virusFilterPanel(1)));
  // The addresses are compared: a panel without arguments is one shared object, not a new one for
  // each call.
  EXPECT_EQ(&VA::virusBendPanel(), &VA::virusBendPanel());
}

TEST(VirusAVoicePages, EveryControlEditsAParameterOfTheSingle) {
  const auto parms = VA::virusAVoiceParms().parms();
  std::vector<SynthPath> paths;
  // The list of outer prefixes holds one empty path. With an empty list the loops over prefixes
  // would not run and no path would be collected.
  collectPaths(VA::virusAMainPage(), {SynthPath{}}, paths);
  const auto mainCount = paths.size();
  collectPaths(VA::virusAFXPage(false), {SynthPath{}}, paths);
  // The walk covers the builders of the tabbed controller but not its pages, which is why the two
  // pages are collected separately above.
  const auto tabs = VA::virusVoiceController(VA::virusAMainPage(), VA::virusAFXPage(false));
  collectPaths(tabs, {SynthPath{}}, paths);
  // Guards the check below: if the walk found nothing, there would be no unknown path either and
  // it would pass without having looked at anything.
  EXPECT_GT(mainCount, 100u);
  std::set<SynthPath> unknown;
  for (const auto& path : paths) {
    if (!parms.contains(path)) unknown.insert(path);
  }
  // All unknown paths are gathered into one list, so a failure names them together and not just
  // the first.
  Strings texts;
  for (const auto& path : unknown) texts.push_back(path.stringPath());
  EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
  // Every LFO's and every slot's parameters are reached; the hidden ones only where they exist.
  for (const char* path : {"lfo/0/curve", "lfo/2/fade", "lfo/2/dest/amt", "mod/2/amt/2", "mod/0/src", "unison/phase", "tempo"}) {
    EXPECT_NE(std::find(paths.begin(), paths.end(), p(path)), paths.end()) << path;
  }
}

TEST(VirusAVoicePages, EnvelopesAndTheMainPageLfo) {
  for (const auto& [page, label] : {std::pair{&VA::virusFilterEnvController(), "Filter"}, std::pair{&VA::virusAmpEnvController(), "Amp"}}) {
    SCOPED_TRACE(label);
    const auto& grid = PageEffects::builder(*page, "");
    const auto& items = grid.get<PatchControllerBuilder::Grid>()->items.at(0).items;
    // The envelope display comes first, followed by five more items.
    ASSERT_EQ(items.size(), 6u);
    const auto* display = items[0].get<PatchControllerPanelItem::DisplayItem>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->label, label);
    EXPECT_EQ(display->width, 4.0);
    ASSERT_EQ(display->maps.size(), 4u);
    Strings fed;
    // Each map must read straight from a parameter; std::get throws for a map of another kind.
    for (const auto& map : display->maps) fed.push_back(std::get<PatchControllerDisplayMap::Src>(map.kind).path.stringPath());
    EXPECT_EQ(fed, (Strings{"/attack", "/decay", "/sustain", "/release"}));
    // The display works with fractions, so the highest stored value, 127, has to come out as 1.
    EXPECT_DOUBLE_EQ(display->maps[0].map(127), 1.0);
    EXPECT_TRUE(PageEffects::fields(*page).effects.empty());
  }

  // One controller serves all three LFOs. What differs between them is set by changes when the
  // index changes, so each index is checked for both the hiding and the showing.
  const auto& lfo = VA::virusAMainLfoController();
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const bool third = n == 2;
    const auto onIndex = PageEffects::onIndex(lfo, n);
    for (const auto& expected : {hide(!third, "dest"), hide(!third, "dest/amt"), hide(third, "env/mode"), hide(third, "trigger"),
                                 zv::testing::describe(Change::setCtrlLabel(p("shape"), "LFO " + std::to_string(n + 1) + " Shape"))}) {
      EXPECT_TRUE(PageEffects::contains(onIndex, expected)) << expected;
    }
    const SynthPath prefix{sp::lfo, i(n)};
    // The third LFO has a fade where the others have a contour. The control keeps its place as
    // "curve" and is tied to "fade" instead, with its label and value following.
    const SynthPath bound = third ? p("fade") : p("curve");
    // 33 is stored under the parameter the control should be tied to, so seeing it arrive at
    // "curve" proves that the right one was read.
    const auto shown = PageEffects::onStateText(lfo, valuesState({{prefix + bound, 33}, {prefix + sp::clock, n}}, prefix, n));
    EXPECT_TRUE(
        PageEffects::contains(shown, zv::testing::describe(Change::configCtrl(p("curve"), PatchControllerConfigParam::localPath(bound)))));
    EXPECT_TRUE(PageEffects::contains(shown, zv::testing::describe(Change::setValue(p("curve"), 33))));
    EXPECT_TRUE(PageEffects::contains(shown, zv::testing::describe(Change::setCtrlLabel(p("curve"), third ? "Fade In" : "Contour"))));
    // The clock is n here: LFO 1 runs free and shows its rate, the others follow the clock.
    EXPECT_TRUE(PageEffects::contains(shown, hide(n > 0, "rate")));
  }

  // On the effects page every LFO has eight controls and no dim rule.
  for (int n = 0; n < 3; ++n) {
    const auto page = VA::virusLfoController(n, false);
    EXPECT_EQ(controlCount(PageEffects::builder(page, "")), 8) << n;
    EXPECT_EQ(PageEffects::fields(page).effects.size(), 1u) << n;
  }
  // This page is built for a fixed LFO, so the control edits "fade" directly and does not have to
  // be tied to it by a rule.
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(VA::virusLfoController(2, false), ""))[0][3],
            "Fade In@" + PageEffects::keyOf(p("fade")));
}

TEST(VirusAVoicePages, MatrixAndSectionsSwitchedOff) {
  const auto& mods = VA::virusModsController();
  struct Case {
    int slot, source;
    int shown;
  };
  // Slot n offers n + 1 destinations when it has a source: slot 1 shows 2. Source 0 is off, and
  // then even the last slot shows none.
  for (const Case c : {Case{0, 5, 1}, Case{1, 5, 2}, Case{2, 5, 3}, Case{2, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.source));
    const SynthPath prefix{mod, i(c.slot)};
    SynthPathInts values{{prefix + src, c.source}};
    // All three destinations are set in every slot, even where the slot has fewer, so what is
    // hidden depends on the slot and the source alone.
    for (int k = 0; k < 3; ++k) values.set(prefix + SynthPath{dest, i(k)}, 4);
    const auto out = PageEffects::onStateText(mods, valuesState(values, prefix, c.slot));
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(PageEffects::contains(out, hide(k >= c.shown, "dest/" + std::to_string(k)))) << k;
      EXPECT_TRUE(PageEffects::contains(out, hide(k >= c.shown, "amt/" + std::to_string(k)))) << k;
    }
  }
  // An amount whose destination is off is dimmed, not hidden; one whose destination is on is whole.
  const auto offDest = PageEffects::onStateText(
      mods, valuesState({{p("mod/1/src"), 3}, {p("mod/1/dest/0"), 7}, {p("mod/1/dest/1"), 0}}, p("mod/1"), 1));
  // The whole list is compared, so its order counts: first the hiding for all three pairs, then
  // the dimming for the two pairs this slot has. Destination 1 is 0, which dims amt/1.
  EXPECT_EQ(offDest, (Strings{hide(false, "dest/0"), hide(false, "amt/0"), hide(false, "dest/1"), hide(false, "amt/1"),
                              hide(true, "dest/2"), hide(true, "amt/2"), zv::testing::describe(Change::dimItem(false, p("amt/0"))),
                              zv::testing::describe(Change::dimItem(true, p("amt/1")))}));
  // Without a source the amounts stay hidden whatever their destinations: no later rule shows them again.
  const auto noSource = PageEffects::onStateText(
      mods, valuesState({{p("mod/1/src"), 0}, {p("mod/1/dest/0"), 7}, {p("mod/1/dest/1"), 0}}, p("mod/1"), 1));
  EXPECT_EQ(noSource, (Strings{hide(true, "dest/0"), hide(true, "amt/0"), hide(true, "dest/1"), hide(true, "amt/1"), hide(true, "dest/2"),
                               hide(true, "amt/2")}));

  struct Off {
    const PatchController* page;
    std::string path;
    std::vector<std::string> others;
  };
  const Off offs[] = {
      {&VA::virusChorusController(), "chorus/mix", {"rate", "depth", "feedback", "delay", "shape"}},
      {&VA::virusArpController(), "arp/mode", {"note/length", "clock", "pattern", "range", "swing", "hold"}},
      {&VA::virusVocoderController(), "vocoder/mode", {}},
  };
  for (const auto& off : offs) {
    SCOPED_TRACE(off.path);
    auto others = off.others;
    // An empty list stands for the vocoder, whose paths are taken from the function that supplies
    // them.
    if (others.empty()) {
      for (const auto& path : VA::virusVocoderPaths()) others.push_back(path.stringPath());
      EXPECT_EQ(others.size(), 9u);
    }
    // The vocoder's rules use full paths and get no prefix. For the other two the first item of
    // the path, such as "chorus", is the prefix and the listed names are local to it.
    const auto prefix = off.page == &VA::virusVocoderController() ? std::optional<SynthPath>() : p(off.path).prefix(0);
    const auto zero = PageEffects::onStateText(*off.page, valuesState({{p(off.path), 0}}, prefix));
    const auto one = PageEffects::onStateText(*off.page, valuesState({{p(off.path), 1}}, prefix));
    Strings hiddenAll, shownAll;
    for (const auto& other : others) {
      hiddenAll.push_back(hide(true, other));
      shownAll.push_back(hide(false, other));
    }
    // The lists are compared whole, so the changes must come in the listed order, and the
    // switching control itself must not be among them.
    EXPECT_EQ(zero, hiddenAll);
    EXPECT_EQ(one, shownAll);
    // What stays is the first control alone.
    EXPECT_EQ(controlCount(PageEffects::builder(*off.page, "")) - static_cast<int>(others.size()), 1);
  }

  // A delay clock of 0 is off, so the time applies and is shown. From the first clock step to the
  // last, 16, it is hidden.
  for (const auto& [clock, hidden] : {std::pair{0, false}, std::pair{1, true}, std::pair{16, true}}) {
    EXPECT_EQ(PageEffects::onStateText(VA::virusADelayController(), valuesState({{p("delay/clock"), clock}}, p("delay"))),
              (Strings{hide(hidden, "time")}))
        << clock;
  }
}

TEST(VirusAVoicePages, PagesAndTheirRules) {
  const auto tabs = VA::virusVoiceController(VA::virusAMainPage(), VA::virusAFXPage(false));
  const auto* paged = tabs.get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  Strings ids;
  // Each builder of the tabbed controller has to be a panel, as its id is read without a check.
  for (const auto& b : paged->builders) ids.push_back(b.get<PatchControllerBuilder::Panel>()->id);
  EXPECT_EQ(ids, (Strings{"switch", "space", "unison", "tempo"}));
  EXPECT_EQ(paged->pages.count(), 2u);
  EXPECT_EQ(paged->layout.size(), 3u);
  // Both directions are checked: a value of 0 hides the three controls, and any later value must
  // send the opposite changes or they would stay hidden.
  EXPECT_EQ(zv::testing::describeAll(VA::hideUnisonIfZero(0)),
            (Strings{hide(true, "unison/detune"), hide(true, "unison/pan"), hide(true, "unison/phase")}));
  EXPECT_EQ(zv::testing::describeAll(VA::hideUnisonIfZero(2)),
            (Strings{hide(false, "unison/detune"), hide(false, "unison/pan"), hide(false, "unison/phase")}));

  const auto& main = VA::virusAMainPage();
  EXPECT_EQ(PageEffects::builderIds(main), (Strings{"osc0", "osc1", "oscMix", "noise", "bend", "sub", "fm", "keyMode", "ring", "filter0",
                                                    "filter1", "filterCom", "fEnv", "aEnv", "pan", "lfo", "mods", "knobs", "cats"}));
  EXPECT_EQ(PageEffects::fields(main).layout.size(), 15u);
  const auto linked = PageEffects::onStateText(main, valuesState({{p("filter/cutoff/link"), 1}}));
  EXPECT_TRUE(PageEffects::contains(linked, zv::testing::describe(Change::setCtrlLabel(p("filter/1/cutoff"), "Offset"))));
  const auto apart = PageEffects::onStateText(main, valuesState({{p("filter/cutoff/link"), 0}}));
  EXPECT_TRUE(PageEffects::contains(apart, zv::testing::describe(Change::setCtrlLabel(p("filter/1/cutoff"), "Cutoff"))));
  // The page has to send everything cutoffLinkChanges gives for the state, so the label seen above
  // is not the whole of it.
  for (const auto& expected : zv::testing::describeAll(Access::cutoffLinkChanges(1))) EXPECT_TRUE(PageEffects::contains(linked, expected));
  for (const auto& expected : zv::testing::describeAll(Access::cutoffLinkChanges(0))) EXPECT_TRUE(PageEffects::contains(apart, expected));
  // Linked, a stored 64 reads 0; apart, 64.
  for (const auto& [link, text] : {std::pair{1, "0"}, std::pair{0, "64"}}) {
    const auto changes = Access::cutoffLinkChanges(link);
    // The second change is the one that gives the control its span, so this depends on the order
    // in which cutoffLinkChanges lists them.
    const auto* config = std::get_if<Change::ConfigCtrl>(&changes.at(1).kind);
    ASSERT_TRUE(config);
    const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
    ASSERT_TRUE(span);
    EXPECT_EQ(zv::testing::shown(span->span, 64), text);
  }

  struct Vocoder {
    int mode;
    bool hidden;
  };
  // Turning the vocoder on hides the filter panels and the filter envelope. 1 and 12 are the first
  // and last modes after off. The effects page has just the envelope of these, so there a single
  // change is expected and nothing else.
  for (const Vocoder v : {Vocoder{0, false}, Vocoder{1, true}, Vocoder{12, true}}) {
    const auto out = PageEffects::onStateText(main, valuesState({{p("vocoder/mode"), v.mode}}));
    for (const char* id : {"filter0", "filter1", "filterCom", "fEnv"})
      EXPECT_TRUE(PageEffects::contains(out, hidePanel(v.hidden, id))) << id;
    const auto fx = PageEffects::onStateText(VA::virusAFXPage(false), valuesState({{p("vocoder/mode"), v.mode}}));
    EXPECT_EQ(fx, (Strings{hidePanel(v.hidden, "fEnv")}));
  }
  // The switch lies between 63 and 64, where the shape reaches Saw. Below it the wave select is
  // shown, from it on the pulse width, and the two are never shown together.
  for (const auto& [shape, pwHidden] : {std::pair{63, true}, std::pair{64, false}, std::pair{0, true}, std::pair{127, false}}) {
    const auto out = PageEffects::onStateText(main, valuesState({{p("osc/1/shape"), shape}}));
    EXPECT_TRUE(PageEffects::contains(out, hide(pwHidden, "osc/1/pw"))) << shape;
    EXPECT_TRUE(PageEffects::contains(out, hide(!pwHidden, "osc/1/wave"))) << shape;
  }

  for (const bool dim : {true, false}) {
    const auto fx = VA::virusAFXPage(dim);
    EXPECT_EQ(PageEffects::builderIds(fx),
              (Strings{"chorus", "mods", "vocoder", "fEnv", "aEnv", "input", "char", "delay", "arp", "lfo0", "lfo1", "lfo2"}));
    // Twelve builders share eleven layout entries, so the two counts must not be taken for the
    // same thing.
    EXPECT_EQ(PageEffects::fields(fx).layout.size(), 11u);
    // The flag ends up as a single change when the page is set up. It is sent for false as well,
    // so the panel's state is stated in both cases.
    EXPECT_EQ(PageEffects::onSetup(fx), (Strings{zv::testing::describe(Change::dimPanel(dim, "delay"))}));
  }
}

}  // namespace VirusAVoicePagesTests
