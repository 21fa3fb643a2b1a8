/*
 * Runs the filter, AWM, drum and placeholder page descriptions through the page fixture and
 * compares what they produce. A test gives a page a stored state, an index or a control value, and
 * the resulting changes come back either as raw changes or as readable text. The small helpers
 * below turn the fixture's layout keys into slash paths, so expected lists can be written as
 * paths. Menus are checked by copying from a filled voice state and pasting, after which the
 * written paths are looked up in the voice truss or in the menu's own path list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77ElementPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
using namespace Omberly::TG77;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Item = PatchControllerPanelItem;

namespace {

// The fixture writes paths as layout keys ("_env_level__1"); these tests read them as
// paths ("env/level/-1").
std::string plain(const std::string& s) {
  // Copies the text and rewrites only the keys in it: "dimItem(true, _env_level__1, 0)" becomes
  // "dimItem(true, env/level/-1, 0)". Text without a key comes back unchanged.
  std::string out;
  for (std::size_t k = 0; k < s.size(); ++k) {
    // An underscore opens a key only at the start of the text or after a character that is neither
    // a letter, a digit nor an underscore. One inside a word, as in "a_b", is therefore copied as
    // it stands.
    const bool starts = s[k] == '_' && (k == 0 || !(std::isalnum(static_cast<unsigned char>(s[k - 1])) || s[k - 1] == '_'));
    if (!starts) {
      out += s[k];
      continue;
    }
    // The key runs to the first character that can't belong to it, such as a comma, a bracket or a
    // space.
    std::size_t end = k + 1;
    while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
    const std::string key = s.substr(k + 1, end - k - 1);
    for (std::size_t j = 0; j < key.size(); ++j) {
      if (key[j] != '_') {
        out += key[j];
      } else if (j + 1 < key.size() && key[j + 1] == '_') {
        // Of two underscores in a row the first separates and the second is a minus sign, so the
        // second is skipped here. Without the skip "level__1" would read "level/-/1".
        out += "/-";
        ++j;
      } else {
        out += '/';
      }
    }
    // The loop's own increment then lands on the first character after the key.
    k = end - 1;
  }
  return out;
}
// These wrappers have the names of the fixture's functions and hide them from unqualified calls in
// the tests. Inside the wrappers the qualified name is needed, since keyOf or onIndex would
// otherwise call itself without end.
Strings plain(const Strings& list) {
  Strings out;
  for (const auto& s : list) out.push_back(plain(s));
  return out;
}
std::string keyOf(const SynthPath& path) { return plain(PageEffects::keyOf(path)); }
Strings describeAll(const PatchControllerAttrChanges& changes) { return plain(zv::testing::describeAll(changes)); }
Strings onIndex(const PatchController& page, int index) { return plain(PageEffects::onIndex(page, index)); }
Strings onStateText(const PatchController& page, const PatchControllerState& state) {
  return plain(PageEffects::onStateText(page, state));
}
Strings onControl(const PatchController& page, const SynthPath& id, const PatchControllerState& state, const PatchControllerControls& controls) {
  return plain(PageEffects::onControl(page, id, state, controls));
}
std::vector<Strings> rowsOf(const PatchControllerBuilder& b) {
  std::vector<Strings> out;
  for (const auto& row : PageEffects::rowsOf(b)) out.push_back(plain(row));
  return out;
}

/// The option texts a configCtrl of `id` gives, in value order; empty when there is none.
Strings optionsSet(const PatchControllerAttrChanges& changes, const SynthPath& id) {
  // Takes the first span configured for exactly this path. A config for another control, or one
  // that holds no span, is passed over, so an empty result means that no such list was set.
  for (const auto& c : changes) {
    const auto* config = std::get_if<AttrChange::ConfigCtrl>(&c.kind);
    if (!config || config->path != id) continue;
    const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
    if (!span) continue;
    Strings out;
    for (const auto& [k, text] : span->span.options()) out.push_back(text);
    return out;
  }
  return {};
}

// Gathers the raw changes of the page's index effects in effect order. Tests use this where they
// need the option lists themselves; onIndex gives the same kind of result as text.
PatchControllerAttrChanges indexChanges(const PatchController& page, int index) {
  PatchControllerAttrChanges out;
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<Effect::IndexChange>()) {
      const auto d = c->fn(index);
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

Strings pathTexts(const std::vector<SynthPath>& paths) {
  Strings out;
  for (const auto& p : paths) out.push_back(keyOf(p));
  return out;
}

// Throws instead of using an assertion because it has to return a reference. GoogleTest reports
// the exception as a failure of the calling test and goes on with the next one.
const Item::DisplayItem& displayOf(const Item& item) {
  const auto* d = item.get<Item::DisplayItem>();
  if (!d) throw std::logic_error("not a display");
  return *d;
}

/// What each display map makes of the stored values: display key to value.
std::map<std::string, double> displayValues(const Item::DisplayItem& d, const SynthPathInts& stored) {
  // Constants appear whatever is stored, while a mapped value appears only if its source path has
  // one. A missing source leaves its key out, so a later `at` throws and fails the test rather
  // than comparing with a zero.
  std::map<std::string, double> out;
  for (const auto& m : d.maps) {
    if (const auto* c = m.get<PatchControllerDisplayMap::Const>()) {
      out[keyOf(c->path)] = c->value;
    } else if (const auto* s = m.get<PatchControllerDisplayMap::Src>()) {
      if (const auto v = stored[s->path]) out[keyOf(m.displayKey())] = m.map(*v);
    }
  }
  return out;
}

std::size_t itemCount(const PatchControllerBuilder& b) {
  std::size_t n = 0;
  for (const auto& row : rowsOf(b)) n += row.size();
  return n;
}

std::vector<std::size_t> rowSizes(const PatchControllerBuilder& b) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(b)) out.push_back(row.size());
  return out;
}

}  // namespace

// Compares index 1 with index 0 of the same panel: the second filter loses "HPF" from its type
// list, and the first gets all three types back.
TEST(TG77FilterPage, SecondFilterRelabelsAndNarrowsTypes) {
  const auto& panel = filterController();
  // The prefix is optional, so it is tested before being read; the assertion below then covers
  // both a missing prefix and one of another kind.
  const auto* prefix = fields(panel).prefix ? fields(panel).prefix->get<PatchControllerPrefix::Index>() : nullptr;
  ASSERT_NE(prefix, nullptr);
  EXPECT_EQ(prefix->path, SynthPath{filter});

  const auto second = indexChanges(panel, 1);
  EXPECT_EQ(optionsSet(second, {type}), (Strings{"Thru", "LPF"}));
  EXPECT_TRUE(contains(describeAll(second), "setCtrlLabel(type, Filter 2)"));
  EXPECT_EQ(optionsSet(indexChanges(panel, 0), {type}), (Strings{"Thru", "LPF", "HPF"}));
  EXPECT_TRUE(contains(onIndex(filterButtonController(), 1), "setCtrlLabel(button, Filter 2)"));
  // The page hands its switch on to both children, which then edit filter/1.
  EXPECT_EQ(onIndex(filtersController(), 1), (Strings{"setIndex(filter, 1)", "setIndex(button, 1)"}));
}

// Modes 0 and 2 must send the same 15 changes as mode 1 with the flag reversed. If they sent
// nothing, controls dimmed in mode 1 would stay dimmed after leaving it.
TEST(TG77FilterPage, LfoModeDimsTheEnvelope) {
  const auto& panel = filterController();
  const SynthPath at{element, i(1), wave, filter, i(0)};
  for (int mode : {0, 1, 2}) {
    const auto changes = onState(panel, replaced({{at + SynthPath{sp::mode}, mode}}, at));
    ASSERT_EQ(changes.size(), 15u) << mode;
    std::set<std::string> ids;
    for (const auto& c : changes) {
      const auto* dim = std::get_if<AttrChange::DimItem>(&c.kind);
      ASSERT_NE(dim, nullptr);
      EXPECT_EQ(dim->dim, mode == 1);
      EXPECT_FALSE(dim->dimAlpha);
      ids.insert(keyOf(dim->path));
    }
    // As many different paths as changes means that no control is dimmed twice.
    EXPECT_EQ(ids.size(), 15u);
    EXPECT_TRUE(ids.count("env"));
    EXPECT_TRUE(ids.count("rate/scale"));
    EXPECT_TRUE(ids.count("env/level/-1"));
    for (const char* never : {"cutoff", "mode", "type", "level/scale/pt/0", "level/scale/offset/3"}) EXPECT_FALSE(ids.count(never)) << never;
  }
}

TEST(TG77FilterPage, EnvelopeDisplayAndMenus) {
  const auto& d = displayOf(filterEnvItem());
  ASSERT_EQ(d.maps.size(), 14u);
  const auto* last = d.maps.back().get<PatchControllerDisplayMap::Const>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->path, SynthPath{sustain});
  EXPECT_EQ(last->value, 3);
  // Levels are centred on 64 and divided by 63, so 127 gives 1, 64 gives 0 and 0 gives -64/63.
  // Rates are (value + 1) / 64, so 0 gives 1/64. Stored level -1 is drawn under the key
  // start/level.
  const auto shown = displayValues(d, {{{env, level, i(0)}, 127}, {{env, rate, i(3)}, 0}, {{env, level, i(-1)}, 0}, {{env, release, level, i(1)}, 64}});
  EXPECT_DOUBLE_EQ(shown.at("level/0"), 1.0);
  EXPECT_DOUBLE_EQ(shown.at("rate/3"), 1.0 / 64);
  EXPECT_DOUBLE_EQ(shown.at("start/level"), -64.0 / 63);
  EXPECT_DOUBLE_EQ(shown.at("release/level/1"), 0.0);

  const auto& envMenu = menu(filterController(), "TG77PitchFilterEnv");
  EXPECT_EQ(envMenu.path, SynthPath{env});
  EXPECT_EQ(pathTexts(envMenu.pathsFn(0)),
            (Strings{"env/rate/0", "env/rate/1", "env/rate/2", "env/release/rate/0", "env/level/0", "env/level/1", "env/level/2",
                     "env/level/-1", "env/release/level/0", "env/rate/3", "env/level/3", "env/release/level/1", "env/release/rate/1"}));

  const auto& filterMenu = menu(filterButtonController(), "TG77Filter");
  EXPECT_EQ(filterMenu.pasteboardType(), "com.mrkwl.TG77Filter");
  const auto paths = filterMenu.pathsFn(0);
  EXPECT_EQ(paths, filterPastePaths());
  ASSERT_EQ(paths.size(), 25u);

  // Copy every parameter of filter 1 of element 0 and paste it on filter 2: only filter 2's
  // own 25 values are written, nothing of filter 1 or of the common block.
  const auto& truss = *voicePatchTruss();
  // The copy is taken below this prefix, so the paths that reach the paste begin after filter/0.
  const SynthPath from{element, i(0), fm, filter, i(0)};
  SynthPathInts values;
  int k = 0;
  for (const auto& [path, parm] : truss.parms) {
    // prefix(3) is compared with a path of four parts, so its argument is the last index kept and
    // not a count. The values run 1 to 49, then 0, and start over; neighbouring parameters thus
    // differ, and a value pasted on the wrong path shows up.
    if (path.size() > 4 && path.prefix(3) == (SynthPath{element, i(0), fm, filter})) values.set(path, ++k % 50);
  }
  // The last argument is the index pasted on. The result's paths are relative to the page prefix,
  // which is why the same path is looked up under `from` below.
  const auto pasted = copyPaste(filterMenu, replaced(values, from), filterMenu, 1);
  EXPECT_EQ(pasted.count(), 25u);
  for (const auto& [path, v] : pasted) {
    EXPECT_TRUE(std::find(paths.begin(), paths.end(), path) != paths.end()) << keyOf(path);
    EXPECT_EQ(values[from + path], v) << keyOf(path);
  }
}

// The sizes are asserted before the elements are read, because indexing an empty list would be
// undefined.
TEST(TG77Placeholder, Disabled) {
  const auto& page = disabledController();
  EXPECT_FALSE(fields(page).prefix);
  EXPECT_TRUE(fields(page).effects.empty());
  EXPECT_TRUE(fields(page).layout.empty());
  const auto* grid = builder(page, "").get<PatchControllerBuilder::Grid>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->color, 2);
  EXPECT_TRUE(grid->clearBG);
  ASSERT_EQ(grid->items.size(), 1u);
  ASSERT_EQ(grid->items[0].items.size(), 1u);
  const auto* label = grid->items[0].items[0].get<Item::Basic>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->label, "Disabled");
}

TEST(TG77AwmPages, AmplitudePanel) {
  const auto& page = awmAmpEnvController();
  const auto* prefix = fields(page).prefix->get<PatchControllerPrefix::Fixed>();
  ASSERT_NE(prefix, nullptr);
  EXPECT_EQ(prefix->path, SynthPath{amp});
  const auto& grid = builder(page, "");
  EXPECT_EQ(rowSizes(grid), (std::vector<std::size_t>{3, 5, 5, 4, 4}));
  EXPECT_EQ(rowsOf(grid)[3][0], "BP 1@level/scale/pt/0");
  EXPECT_EQ(rowsOf(grid)[4][3], "Offset 4@level/scale/offset/3");

  const auto& d = displayOf(awmAmpEnvDisplay());
  EXPECT_EQ(d.maps.size(), 13u);
  // Levels 0 and 3, the release level and a start level are no parameters of this envelope.
  SynthPathInts stored{{{env, rate, i(0)}, 63}, {{env, level, i(1)}, 63}, {{env, sp::mode}, 1}};
  // The voice has no parameter for these four paths, which the null from parm confirms. They are
  // stored with 40 all the same, so the keys checked afterwards are read from a state that holds
  // such stray values too.
  for (const SynthPath& none : {SynthPath{env, level, i(0)}, SynthPath{env, level, i(3)}, SynthPath{env, release, level, i(0)},
                                SynthPath{env, level, i(-1)}}) {
    stored.set(none, 40);
    EXPECT_EQ(voicePatchTruss()->parm(SynthPath{element, i(0), wave, amp} + none), nullptr) << keyOf(none);
  }
  const auto shown = displayValues(d, stored);
  // Nothing is stored for the sustain, so this 2 has to come from a constant map.
  EXPECT_DOUBLE_EQ(shown.at("sustain"), 2);
  EXPECT_DOUBLE_EQ(shown.at("mode"), 1);
  EXPECT_DOUBLE_EQ(shown.at("rate/0"), 1);
  EXPECT_DOUBLE_EQ(shown.at("level/1"), 1);
  // No effect changes a control: the mode only reaches the drawing.
  EXPECT_TRUE(onState(page, replaced({{{element, i(0), wave, amp, env, sp::mode}, 1}}, SynthPath{element, i(0), wave, amp})).empty());
  EXPECT_EQ(pathTexts(menu(page, "TG77AmpEnv").pathsFn(0)),
            (Strings{"env/rate/0", "env/rate/1", "env/rate/2", "env/rate/3", "env/release/rate/0", "env/level/1", "env/level/2", "env/mode"}));
}

TEST(TG77AwmPages, WaveAndPitchPanel) {
  const auto& page = awmPitchEnvController();
  EXPECT_EQ(itemCount(builder(page, "")), 19u);
  // Turns a few values, given relative to the page, into the text of the changes that the page
  // makes for that state.
  const auto at = [](const SynthPathInts& v) { return onStateText(awmPitchEnvController(), replaced(v)); };
  EXPECT_TRUE(contains(at({{{freq, sp::mode}, 0}}), "dimItem(true, fixed/note, 0)"));
  for (int v : {1, 2}) EXPECT_TRUE(contains(at({{{freq, sp::mode}, v}}), "dimItem(false, fixed/note, 0)")) << v;

  // The wave source decides the list: 0 gives the 112 named presets, 1 gives 128 numbered card
  // waves, and 2 and 3 keep a list of 128 but dim the control.
  const auto changesFor = [](int source) { return onState(awmPitchEnvController(), replaced({{{src}, source}})); };
  const auto presets = optionsSet(changesFor(0), {wave});
  ASSERT_EQ(presets.size(), 112u);
  EXPECT_EQ(presets[0], "1: Piano");
  EXPECT_TRUE(contains(describeAll(changesFor(0)), "dimItem(false, wave, 0)"));
  const auto cards = optionsSet(changesFor(1), {wave});
  ASSERT_EQ(cards.size(), 128u);
  EXPECT_EQ(cards[127], "Wave 128");
  for (int source : {2, 3}) {
    EXPECT_TRUE(contains(describeAll(changesFor(source)), "dimItem(true, wave, 0)"));
    EXPECT_EQ(optionsSet(changesFor(source), {wave}).size(), 128u);
  }
  // The select carries no parameter: it follows `wave` and writes it.
  EXPECT_TRUE(contains(at({{{wave}, 17}}), "setValue(wave, 17)"));
  // The opposite direction: the user moves the control to 30 while the state holds nothing, and
  // the page must write parameter wave.
  const auto written = onControl(page, {wave}, replaced({}), {{{wave}, 30}});
  EXPECT_TRUE(contains(written, "patchChange(params wave=30)")) << ::testing::PrintToString(written);

  const auto& d = displayOf(awmPitchEnvDisplay());
  EXPECT_EQ(d.maps.size(), 10u);
  const auto shown = displayValues(d, {{{pitch, env, level, i(0)}, 64}, {{pitch, env, rate, i(2)}, 63}, {{pitch, env, level, i(-1)}, 127}});
  EXPECT_DOUBLE_EQ(shown.at("level/0"), 0);
  EXPECT_DOUBLE_EQ(shown.at("rate/2"), 1);
  EXPECT_DOUBLE_EQ(shown.at("start/level"), 1);
  EXPECT_DOUBLE_EQ(shown.at("sustain"), 2);
  const auto& envMenu = menu(page, "TG77PitchFilterEnv");
  EXPECT_EQ(envMenu.path, SynthPath{env});
  EXPECT_EQ(envMenu.pathsFn(0).size(), 9u);
  EXPECT_EQ(keyOf(envMenu.pathsFn(0)[7]), "pitch/env/level/-1");
}

TEST(TG77AwmPages, ElementPage) {
  const auto& page = awmElementController();
  EXPECT_EQ(builderIds(page), (Strings{"filter", "pitch", "amp", "lfo", "button", "space2"}));
  EXPECT_EQ(fields(page).layout.size(), 4u);
  EXPECT_EQ(itemCount(builder(page, "lfo")), 7u);
  EXPECT_EQ(rowsOf(builder(page, "lfo"))[0][0], "LFO@lfo/0/wave");

  const auto& m = menu(page, "TG77AWMElement");
  EXPECT_EQ(m.path, SynthPath{button});
  EXPECT_EQ(m.pathsFn(0).size(), 98u);
  EXPECT_EQ(m.pathsFn(0), elementParmPaths(wave));

  // Fills element 0 with its AFM and AWM values alike, so a copy that took too much would show in
  // the count of 98.
  SynthPathInts values;
  int k = 0;
  for (const auto& [path, parm] : voicePatchTruss()->parms) {
    if (path.size() > 3 && path.prefix(1) == (SynthPath{element, i(0)})) values.set(path, ++k % 60);
  }
  const auto pasted = copyPaste(m, replaced(values, SynthPath{element, i(0), wave}), m, 0);
  EXPECT_EQ(pasted.count(), 98u);
  // Written below the target page's prefix, element 2's: nothing leaves its AWM block.
  const SynthPath target{element, i(2), wave};
  for (const auto& [path, v] : pasted) {
    EXPECT_NE(voicePatchTruss()->parm(target + path), nullptr) << keyOf(path);
    EXPECT_EQ((values[SynthPath{element, i(0), wave} + path]), v);
  }
}

TEST(TG77DrumPages, KeyPanel) {
  const auto& page = drumKeyController();
  EXPECT_EQ(itemCount(builder(page, "main")), 10u);
  // On the drum page the source and the wave both sit below `wave`, hence the paths wave/src and
  // wave/wave.
  const auto changesFor = [](int source) { return onState(drumKeyController(), replaced({{{wave, src}, source}})); };
  const auto presets = optionsSet(changesFor(0), {wave, wave});
  ASSERT_EQ(presets.size(), 112u);
  // Preset texts carry the value plus one, so value 5 reads "6: Trombone".
  EXPECT_EQ(presets[5], "6: Trombone");
  const auto cards = optionsSet(changesFor(1), {wave, wave});
  ASSERT_EQ(cards.size(), 128u);
  EXPECT_EQ(cards[127], "Wave 128");
  EXPECT_TRUE(contains(describeAll(changesFor(1)), "dimItem(false, wave/wave, 0)"));
  EXPECT_TRUE(contains(describeAll(changesFor(2)), "dimItem(true, wave/wave, 0)"));

  const auto& m = menu(page, "TG77Drum");
  EXPECT_EQ(pathTexts(m.pathsFn(0)), (Strings{"wave/src", "wave/wave", "note/shift", "fine", "volume", "pan", "alt/group", "out/0",
                                              "out/1", "out/select"}));
  EXPECT_TRUE(m.entries() == (Strings{"Copy", "Paste"}));
}

// Of the values 0 to 11 only 10 selects page 0 with the drum keys; the other eleven select page 1,
// the placeholder.
TEST(TG77DrumPages, TabFollowsTheVoiceMode) {
  const auto& tab = rhythmPageController();
  for (int mode = 0; mode <= 11; ++mode) {
    EXPECT_EQ(onStateText(tab, replaced({{{structure}, mode}})), (Strings{mode == 10 ? "setIndex(sw, 0)" : "setIndex(sw, 1)"})) << mode;
  }
  const auto* paged = drumSwitchController().get<PatchController::Paged>();
  ASSERT_NE(paged, nullptr);
  EXPECT_EQ(paged->pages.count(), 2u);
  const auto drums = paged->pages.page(0);
  const auto disabled = paged->pages.page(1);
  ASSERT_TRUE(drums && disabled);
  EXPECT_EQ(builderIds(*drums), (Strings{"note", "switch"}));
  EXPECT_EQ(rowsOf(builder(*disabled, "")), (std::vector<Strings>{{"Disabled#-"}}));
}

TEST(TG77DrumPages, KeySwitcherPlaysTheKey) {
  const auto& page = drumController();
  const auto* prefix = fields(page).prefix->get<PatchControllerPrefix::Index>();
  ASSERT_NE(prefix, nullptr);
  EXPECT_EQ(prefix->path, SynthPath{rhythm});
  const auto* panel = builder(page, "switch").get<PatchControllerBuilder::Panel>();
  ASSERT_NE(panel, nullptr);
  const auto* sw = panel->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_NE(sw, nullptr);
  ASSERT_TRUE(sw->label);
  EXPECT_EQ(*sw->label, "");
  EXPECT_EQ(sw->cols, 16);
  ASSERT_EQ(sw->options.size(), 61u);
  EXPECT_EQ(sw->options[0], "C1");
  EXPECT_EQ(sw->options[1], "C#1");
  EXPECT_EQ(sw->options[12], "C2");
  EXPECT_EQ(sw->options[60], "C6");
  // The second number is 36 plus the index: switch 0 plays 36, switch 12 plays 48 and switch 60
  // plays 96. These agree with the option texts C1, C2 and C6.
  EXPECT_EQ(onIndex(page, 0), (Strings{"midiNote(0, 36, 100, 500)"}));
  EXPECT_EQ(onIndex(page, 12), (Strings{"midiNote(0, 48, 100, 500)"}));
  EXPECT_EQ(onIndex(page, 60), (Strings{"midiNote(0, 96, 100, 500)"}));
}

}  // namespace TG77ElementPageTests
