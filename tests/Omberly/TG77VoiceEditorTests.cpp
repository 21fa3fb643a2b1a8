// The SY77/TG77 voice editor as described: its tabs and level strip following the voice mode,
// the common page, the element level panel with its pan tables, and the element page's choice
// of the element's kind.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Omberly/TG77/TG77Fx.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Pages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77VoiceEditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using namespace PageEffects;
using PC = PatchController;
using Constraint = PatchControllerConstraint;

namespace {

// Throwing instead of returning null lets the helpers chain straight on; GoogleTest reports the
// exception as a failure of the running test.
const PC::Paged& pagedOf(const PC& page) {
  const auto* paged = page.get<PC::Paged>();
  if (!paged) throw std::logic_error("not paged");
  return *paged;
}

/// What the editor's effects answer when the voice holds this mode.
Strings headerOn(const PC& editor, int mode) {
  // Only the effects of the Change kind are run, in the order the editor lists them, and their
  // answers are joined into one list. The expected lists in the tests therefore depend on the
  // order of the effects as well as on what each one answers.
  Strings out;
  const auto state = replaced(SynthPathInts{{{structure}, mode}});
  for (const auto& e : pagedOf(editor).effects) {
    if (const auto* c = e.get<PatchControllerEffect::Change>()) {
      for (const auto& s : zv::testing::describeAll(c->fn(state, {}))) out.push_back(s);
    }
  }
  return out;
}

// The state holds the voice mode and no other value, so an effect that needs anything else sees it
// as absent.
Strings onMode(const PC& page, int mode) { return onStateText(page, replaced(SynthPathInts{{{structure}, mode}})); }

/// The changes that hide (or show) exactly these items and panels, picked out of a list.
Strings hiddenOf(const Strings& changes) {
  Strings out;
  for (const auto& c : changes) {
    // rfind with a start of 0 can match only at the beginning, which makes it a starts-with test.
    // Entries reading "dimItem(false" or "dimPanel(false" mean shown and are dropped; the order of
    // the rest is kept.
    if (c.rfind("dimItem(true", 0) == 0 || c.rfind("dimPanel(true", 0) == 0) out.push_back(c);
  }
  return out;
}

// The result refers into the page's own list of builders, so the page has to outlive it. An id
// that belongs to a builder of another kind is passed over, and finding nothing throws.
const PatchControllerBuilder::Children& childrenOf(const PC& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>(); c && c->id == id) return *c;
  }
  throw std::logic_error("no children " + id);
}

/// What the element page picks for element `n` when the voice holds these values.
Strings elementPageOn(int n, const SynthPathInts& values) {
  // The prefix path and the index both name element `n` and must agree, since the page's choice
  // depends on which element it stands for as well as on the mode.
  return onStateText(elementController(), stateOf(PatchControllerState::Event::prefixChange(), values, SynthPath{element, i(n)}, n));
}

/// The parameter `pan/name` an editor holding 32 user pans gives the voice.
Parm userPanNames() {
  std::vector<std::string> names;
  // The number after "I" counts from 1 and the one after "User" from 0, so entry 31 reads "I32.
  // User 31". The two differ on purpose in the expected texts: a label taken from the wrong
  // position shows up at once.
  for (int k = 0; k < 32; ++k) names.push_back("I" + std::to_string(k + 1) + ". User " + std::to_string(k));
  Parm parm;
  parm.span = ParmSpan::opts(names);
  return parm;
}

/// The pan options the element level panel configures for a `pan/name` parameter.
OptionMap panOptionsFor(const Parm& panNames) {
  for (const auto& e : fields(elementLevelController()).effects) {
    const auto* c = e.get<PatchControllerEffect::Change>();
    if (!c) continue;
    // The event names `pan/name` as the changed parameter and the state carries the parameter
    // itself; an effect can look at either. Element 0 serves as the prefix, while the search below
    // expects the relative path `common/pan`.
    PatchControllerState state(PatchControllerState::Event::paramsChange({{pan, name}}), SynthPath{element, i(0)},
                               {{{pan, name}, panNames}}, {}, {}, {});
    for (const auto& change : c->fn(state, {})) {
      const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&change.kind);
      // Other changes, and configurations of other controls, are passed over. The first span given
      // to `common/pan` ends the search, so a second one would go unnoticed here.
      if (!config || config->path != SynthPath{common, pan}) continue;
      if (const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind)) return span->span.options();
    }
  }
  // An empty map stands for "nothing configured"; the check for 96 options in the calling test
  // then fails before any entry is read.
  return {};
}

}  // namespace

TEST(TG77VoiceEditor, TabsLevelStripAndPages) {
  const PC editor = voiceController(false);
  const auto& paged = pagedOf(editor);
  // Builder 0 is the row of tabs and builder 1 the level strip. The check on the count has to stop
  // the test here, because both are indexed directly below.
  ASSERT_EQ(paged.builders.size(), 2u);
  const auto* tabs = paged.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_NE(tabs, nullptr);
  const auto* switcher = std::get_if<PatchControllerPanelItem::Switcher>(&tabs->items.at(0).items.at(0).kind);
  ASSERT_NE(switcher, nullptr);
  // A tab's position is the number later used to enable it: Common is 0, element n counted from 0
  // is n + 1, and Drum is 5. Moving a tab changes the `_switcher_` numbers the mode effects must
  // answer with.
  EXPECT_EQ(switcher->options, (Strings{"Common", "Elem 1", "Elem 2", "Elem 3", "Elem 4", "Drum"}));
  EXPECT_EQ(rowsOf(paged.builders[1]), (std::vector<Strings>{{"Level 1@_element_0_common_level", "2@_element_1_common_level",
                                                               "3@_element_2_common_level", "4@_element_3_common_level"}}));

  const auto& map = *paged.pages.get<PC::PageSetup::Map>();
  Strings keys;
  for (const auto& k : map.keys) keys.push_back(keyOf(k));
  // The keys stand in the order of the tabs, one for each. Six keys lead to three pages, because
  // the four element keys share the page stored under the bare `element`.
  EXPECT_EQ(keys, (Strings{"_common", "_element_0", "_element_1", "_element_2", "_element_3", "_rhythm"}));
  // Every element tab shows the one element page; the view layer keeps it and changes its index.
  EXPECT_EQ(map.pages.size(), 3u);
  ASSERT_TRUE(map.pages.count({element}));
  const auto& elementPage = fields(*map.pages.at({element}));
  ASSERT_TRUE(elementPage.prefix);
  // An index prefix makes one page serve four elements: its path is `element`, and the index adds
  // which one. A fixed prefix would tie the page to a single element.
  const auto* index = elementPage.prefix->get<PC::Prefix::Index>();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->path, SynthPath{element});
  // The drum page is compared by the ids of its builders with a freshly asked-for rhythm page, not
  // as an object.
  EXPECT_EQ(builderIds(*map.pages.at({rhythm})), builderIds(rhythmPageController()));
  EXPECT_EQ(paged.layout.size(), 3u);
}

TEST(TG77VoiceEditor, TabsAndLevelKnobsFollowTheVoiceMode) {
  const PC editor = voiceController(true);
  // Hide or show each knob, enable its tab, then the drum tab last.
  EXPECT_EQ(headerOn(editor, 0),
            (Strings{"dimItem(false, _element_0_common_level, 0)", "enableItem(true, _switcher_1)",
                     "dimItem(true, _element_1_common_level, 0)", "enableItem(false, _switcher_2)",
                     "dimItem(true, _element_2_common_level, 0)", "enableItem(false, _switcher_3)",
                     "dimItem(true, _element_3_common_level, 0)", "enableItem(false, _switcher_4)", "enableItem(false, _switcher_5)"}));
  // Modes 2 and 9 must give the same list, since both have four elements; the kind of the elements
  // plays no part in the tabs or the level strip.
  const Strings fourElements{"dimItem(false, _element_0_common_level, 0)", "enableItem(true, _switcher_1)",
                             "dimItem(false, _element_1_common_level, 0)", "enableItem(true, _switcher_2)",
                             "dimItem(false, _element_2_common_level, 0)", "enableItem(true, _switcher_3)",
                             "dimItem(false, _element_3_common_level, 0)", "enableItem(true, _switcher_4)",
                             "enableItem(false, _switcher_5)"};
  EXPECT_EQ(headerOn(editor, 9), fourElements);
  EXPECT_EQ(headerOn(editor, 2), fourElements);

  const auto drums = headerOn(editor, 10);
  // Two answers for each of the four elements and one for the drum tab make nine. The pair for
  // element e sits at 2e and 2e + 1, so element 3 is found at 6 and 7, and the drum tab at 8.
  ASSERT_EQ(drums.size(), 9u);
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(drums[2 * e], "dimItem(true, _element_" + std::to_string(e) + "_common_level, 0)");
    EXPECT_EQ(drums[2 * e + 1], "enableItem(false, _switcher_" + std::to_string(e + 1) + ")");
  }
  EXPECT_EQ(drums.back(), "enableItem(true, _switcher_5)");
  // A mode past the drum set has no elements and no drum tab either.
  auto past = drums;
  // Only the last answer differs between mode 10 and mode 12, so the drum list is copied and that
  // one entry exchanged.
  past.back() = "enableItem(false, _switcher_5)";
  EXPECT_EQ(headerOn(editor, 12), past);
}

TEST(TG77VoiceCommonPage, BuildersFxModeAndLayout) {
  const PC page = voiceCommonController(false);
  EXPECT_EQ(builderIds(page), (Strings{"el*4", "chorus*2", "reverb*2", "common", "fx", "pitch", "amp", "filter", "pan", "filterBias",
                                       "panBias", "envBias", "vol"}));
  // The four panels made from "el" get the ids el0 to el3. The mode effects hide them by these
  // ids, as in "dimPanel(true, el3, 0)", so a change of the naming has to be made in both places.
  EXPECT_EQ(childrenOf(page, "el").childId(3), "el3");
  EXPECT_EQ(rowsOf(builder(page, "common")),
            (std::vector<Strings>{{"Voice Mode@_structure", "Volume@_common_volume", "Porta@_common_porta", "Porta Time@_common_porta_time"},
                                  {"Microtune@_common_micro", "Random Pitch@_common_random_pitch", "Indiv Out@_common_out_select",
                                   "Wh Bend@_common_bend", "After Bend@_common_aftertouch_bend"}}));
  // The items carry only `_range` and `_ctrl`; which controller they belong to comes from the
  // prefix of the panel. That is why the prefix of "envBias" is checked on its own below.
  EXPECT_EQ(rowsOf(builder(page, "panBias")), (std::vector<Strings>{{"Depth@_range"}, {"Pan Bias Ctrl@_ctrl"}}));
  EXPECT_EQ(rowsOf(builder(page, "vol")), (std::vector<Strings>{{"Vol Low Limit@_range"}, {"Volume Ctrl@_ctrl"}}));
  EXPECT_EQ(builder(page, "envBias").get<PatchControllerBuilder::Panel>()->prefix, (SynthPath{common, env, bias}));

  const auto& fxRow = builder(page, "fx").get<PatchControllerBuilder::Panel>()->items;
  const auto& mode = std::get<PatchControllerPanelItem::Basic>(fxRow.at(0).items.at(0).kind);
  // The local variable `mode` hides the path item of the same name from here on, so the item has
  // to be written `sp::mode`.
  EXPECT_EQ(mode.path, (SynthPath{fx, sp::mode}));
  const auto* picture = mode.control.get<PatchControllerControl::ImgSelect>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 280);
  EXPECT_EQ(picture->h, 60);
  EXPECT_EQ(picture->spacing, 12);

  const auto& layout = fields(page).layout;
  ASSERT_EQ(layout.size(), 6u);
  // "common" and "vol" weigh twice as much as each effect panel in this column. The constraint at
  // index 5 names the same four effect panels together with "fx", so a renamed panel has to be
  // changed in both.
  EXPECT_EQ(layout[2].get<Constraint::Col>()->items,
            (std::vector<LayoutKeyWeight>{{"common", 2}, {"chorus0", 1}, {"chorus1", 1}, {"reverb0", 1}, {"reverb1", 1}, {"vol", 2}}));
  const auto* trailing = layout[5].get<Constraint::Eq>();
  ASSERT_NE(trailing, nullptr);
  EXPECT_EQ(trailing->keys, (Strings{"fx", "chorus0", "chorus1", "reverb0", "reverb1"}));
}

TEST(TG77VoiceCommonPage, FollowsTheVoiceModeAndTheModel) {
  const PC tg77 = voiceCommonController(false);
  const PC sy77 = voiceCommonController(true);
  // Individual outputs are shown on the TG77 and hidden on the SY77. Setup alone does not settle
  // this, because the mode effects answer for the same item again; the loop below covers that.
  EXPECT_EQ(onSetup(sy77), (Strings{"dimItem(true, _common_out_select, 0)"}));
  EXPECT_EQ(onSetup(tg77), (Strings{"dimItem(false, _common_out_select, 0)"}));

  // Mode 1 has two elements, so the panels of the third and fourth go. The SY77 adds the hidden
  // output select to the same list, as it does in every mode.
  EXPECT_EQ(hiddenOf(onMode(tg77, 1)), (Strings{"dimPanel(true, el2, 0)", "dimPanel(true, el3, 0)"}));
  EXPECT_EQ(hiddenOf(onMode(sy77, 1)), (Strings{"dimPanel(true, el2, 0)", "dimPanel(true, el3, 0)", "dimItem(true, _common_out_select, 0)"}));
  // The drum set has no elements, no controllers but the volume's, and no melodic settings.
  EXPECT_EQ(hiddenOf(onMode(tg77, 10)),
            (Strings{"dimPanel(true, el0, 0)", "dimPanel(true, el1, 0)", "dimPanel(true, el2, 0)", "dimPanel(true, el3, 0)",
                     "dimPanel(true, pitch, 0)", "dimPanel(true, amp, 0)", "dimPanel(true, filter, 0)", "dimPanel(true, pan, 0)",
                     "dimPanel(true, filterBias, 0)", "dimPanel(true, panBias, 0)", "dimPanel(true, envBias, 0)",
                     "dimItem(true, _common_porta, 0)", "dimItem(true, _common_porta_time, 0)", "dimItem(true, _common_micro, 0)",
                     "dimItem(true, _common_random_pitch, 0)", "dimItem(true, _common_bend, 0)",
                     "dimItem(true, _common_aftertouch_bend, 0)", "dimItem(true, _common_out_select, 0)"}));
  // Past the drum set: no level panels, but the controllers stay.
  EXPECT_EQ(hiddenOf(onMode(tg77, 12)),
            (Strings{"dimPanel(true, el0, 0)", "dimPanel(true, el1, 0)", "dimPanel(true, el2, 0)", "dimPanel(true, el3, 0)"}));
  // The range runs past the drum set to take in modes that have no name. On the TG77 only mode 10
  // hides the output select; on the SY77 no mode may bring it back after setup has hidden it.
  for (int mode = 0; mode <= 12; ++mode) {
    const bool indivOutShown = contains(onMode(tg77, mode), "dimItem(false, _common_out_select, 0)");
    EXPECT_EQ(indivOutShown, mode != 10) << mode;
    EXPECT_FALSE(contains(onMode(sy77, mode), "dimItem(false, _common_out_select, 0)")) << mode;
  }
  // Eighteen is the number of things mode 10 hides: four level panels, seven controller panels and
  // seven items. With nothing hidden in mode 9, a missing answer would leave something hidden
  // after a switch from the drum set, which is why the size is checked too.
  EXPECT_EQ(onMode(tg77, 9).size(), 18u);
  EXPECT_TRUE(hiddenOf(onMode(tg77, 9)).empty());
}

TEST(TG77VoiceEditorFx, PanelsOfTheSecondUnitsAndTheTypes) {
  // The label counts from 1 while the index counts from 0, so index 1 gives "Chorus 2".
  EXPECT_EQ(onIndex(chorusController(), 1), (Strings{"setCtrlLabel(_type, Chorus 2)"}));
  EXPECT_EQ(onIndex(reverbController(), 1), (Strings{"setCtrlLabel(_type, Reverb 2)"}));
  const auto chorus = [](int t) { return onStateText(chorusController(), replaced(SynthPathInts{{{type}, t}})); };
  const Strings chorusOff{"dimItem(true, _balance, 0)", "dimItem(true, _level, 0)", "dimItem(true, _param_0, 0)",
                          "dimItem(true, _param_1, 0)", "dimItem(true, _param_2, 0)", "dimItem(true, _param_3, 0)"};
  // Type 0 hides all six controls, and so do 5 and 127. A stored byte beyond the known types must
  // give this plain answer instead of an index into a table.
  EXPECT_EQ(chorus(0), chorusOff);
  EXPECT_EQ(chorus(5), chorusOff);
  EXPECT_EQ(chorus(127), chorusOff);
  EXPECT_TRUE(contains(chorus(1), "setCtrlLabel(_param_0, Mod Freq)"));
  EXPECT_TRUE(contains(chorus(1), "setCtrlLabel(_param_1, Pitch Mod)"));
  EXPECT_TRUE(contains(chorus(2), "setCtrlLabel(_param_3, Feedback)"));
  EXPECT_TRUE(contains(chorus(2), "configCtrl(_param_3, span 0...99+0)"));
  EXPECT_TRUE(contains(chorus(4), "setCtrlLabel(_param_2, Phase)"));
  // A span text gives the stored range followed by the display offset: "0...16+-8" stores 0 to 16
  // and shows -8 to 8, with 8 stored for the middle.
  EXPECT_TRUE(contains(chorus(4), "configCtrl(_param_2, span 0...16+-8)"));
  // A type with fewer than four parameters has to hide the slots it leaves over; otherwise the
  // control would keep the label and range of the type chosen before.
  EXPECT_TRUE(contains(chorus(4), "dimItem(true, _param_3, 0)"));
  const auto reverb15 = onStateText(reverbController(), replaced(SynthPathInts{{{type}, 15}}));
  EXPECT_TRUE(contains(reverb15, "setCtrlLabel(_param_2, Direction)"));
  EXPECT_EQ(FX::reverbParams()[15].at(2).second.options(), (OptionMap{{0, "L->R"}, {1, "R->L"}}));
}

TEST(TG77VoiceEditorFx, ValueTextsWhateverTheLocale) {
  // The tables are asked for inside the lambda, so that the same lookups can be repeated under
  // another locale and compared with the same list.
  const auto texts = [] {
    const auto& reverbs = FX::reverbParams();
    const auto at = [&](int type, int slot, int v) { return reverbs[static_cast<std::size_t>(type)].at(slot).second.options().at(v); };
    return Strings{at(1, 0, 16),  at(1, 0, 17),  at(1, 0, 27),  at(1, 0, 33),  at(1, 0, 36), at(38, 2, 6), at(38, 2, 8),
                   at(1, 1, 14),  at(28, 0, 0),  at(9, 0, 0),   at(9, 0, 1),   at(11, 0, 1), at(14, 1, 1), at(12, 0, 0),
                   at(12, 0, 1),  FX::chorusParams()[1].at(0).second.options().at(0),
                   FX::chorusParams()[1].at(0).second.options().at(99)};
  };
  // The entries answer the lookups above one by one. The first five lie where the step of the
  // reverb time changes: 0.1 s up to value 17, then on average 0.2 s up to 27 (2.0 to 4.0 s), 0.5
  // s up to 33 and 1.0 s up to 36.
  const Strings expected{"1.9 s", "2.0 s", "4.0 s", "7.0 s", "10.0 s", "0.7 ms", "0.9 ms", "Thru", "Thru",
                         "0.1 ms", "4 ms", "4 ms", "4 ms", "0.1 ms", "0.5 ms", "0.2 Hz", "20.0 Hz"};
  EXPECT_EQ(texts(), expected);
  // From here a comma is the decimal sign. Text formatted through the locale would now read "1,9
  // s" and fail the second comparison.
  zv::testing::DecimalCommaLocale comma;
  EXPECT_EQ(texts(), expected);
}

TEST(TG77ElementLevelPanel, ItemsLabelAndPanTables) {
  const PC& panel = elementLevelController();
  ASSERT_TRUE(fields(panel).prefix);
  EXPECT_EQ(fields(panel).prefix->get<PC::Prefix::Index>()->path, SynthPath{element});
  const auto& grid = *fields(panel).builders.at(0).get<PatchControllerBuilder::Grid>();
  // The grid adds `common` to its items, so "Level@_level" on element 2 stands for
  // `element/2/common/level`. The page's index prefix supplies the first two parts.
  EXPECT_EQ(grid.prefix, SynthPath{common});
  EXPECT_EQ(rowsOf(fields(panel).builders.at(0)),
            (std::vector<Strings>{{"#_lag", "Level@_level"},
                                  {"Note Shift@_note_shift", "Detune@_detune"},
                                  {"Lo Note@_note_lo", "Hi Note@_note_hi"},
                                  {"Lo Velo@_velo_lo", "Hi Velo@_velo_hi"},
                                  {"Pan Table#_common_pan", "Microtun@_micro"},
                                  {"Grp 1@_out_0", "Grp 2@_out_1"}}));
  std::size_t items = 0;
  for (const auto& row : grid.items) items += row.items.size();
  EXPECT_EQ(items, 12u);
  // The heading `_lag` has no text of its own in the rows above; it gets its label from the index,
  // again counted from 1.
  EXPECT_EQ(onIndex(panel, 2), (Strings{"setCtrlLabel(_lag, Elem 3)"}));

  // The select follows the element's pan and writes it.
  EXPECT_EQ(onStateText(panel, replaced(SynthPathInts{{{element, i(1), common, pan}, 40}}, SynthPath{element, i(1)}, 1)),
            (Strings{"setValue(_common_pan, 40)"}));
  // The change goes out as `common/pan` without the element, relative to the prefix in the state.
  // The reverse way above starts from the full path `element/1/common/pan` and ends at the same
  // short one.
  EXPECT_EQ(onControl(panel, {common, pan}, replaced({}, SynthPath{element, i(1)}, 1), {{{common, pan}, 70}}),
            (Strings{"patchChange(params _common_pan=70)"}));

  const OptionMap options = panOptionsFor(userPanNames());
  // The 32 user pans come first and the 64 presets follow, 96 in all. Preset k, counted from 0,
  // has the value 32 + k, so the last, "P64", is 32 + 63 = 95, the top of the element pan's range.
  ASSERT_EQ(options.size(), 96u);
  EXPECT_EQ(options.at(0), "I1. User 0");
  EXPECT_EQ(options.at(31), "I32. User 31");
  EXPECT_EQ(options.at(32), "P1. Center");
  EXPECT_EQ(options.at(95), "P64. R&L 2");
  // A user entry where the presets go gives way to the preset.
  Parm crowded = userPanNames();
  // The options are copied out, changed and put back as a keyed map, because a plain list of names
  // could not leave 32 to 39 empty while filling 40.
  OptionMap withExtra = crowded.span.options();
  withExtra[40] = "Stray";
  crowded.span = ParmSpan::options(withExtra);
  const OptionMap replacedOptions = panOptionsFor(crowded);
  EXPECT_EQ(replacedOptions.size(), 96u);
  // Value 40 belongs to preset 40 - 32 = 8, counted from 0. The total stays at 96, since the stray
  // name is replaced and not added beside it.
  EXPECT_EQ(replacedOptions.at(40), presetPanNames[8]);
}

TEST(TG77ElementPage, KindFollowsTheVoiceMode) {
  const auto pick = [](int n, int mode) { return elementPageOn(n, SynthPathInts{{{structure}, mode}}); };
  for (int n = 0; n < 4; ++n) EXPECT_EQ(pick(n, 2), (Strings{"setIndex(sw, 0)"})) << n;
  EXPECT_EQ(pick(0, 5), (Strings{"setIndex(sw, 1)"}));
  // Mode 8 mixes the kinds: element 1 is AWM and element 0 is AFM. The choice therefore has to
  // weigh element and mode together; either alone would get one of these two lines wrong.
  EXPECT_EQ(pick(1, 8), (Strings{"setIndex(sw, 1)"}));
  EXPECT_EQ(pick(0, 8), (Strings{"setIndex(sw, 0)"}));
  // An element the mode does not have gets the placeholder, index 2. Mode 4 has no third element,
  // and the drum set in mode 10 has none at all.
  EXPECT_EQ(pick(2, 4), (Strings{"setIndex(sw, 2)"}));
  EXPECT_EQ(pick(0, 10), (Strings{"setIndex(sw, 2)"}));
  // No voice mode yet counts as the first.
  EXPECT_EQ(elementPageOn(0, {}), (Strings{"setIndex(sw, 0)"}));
  for (int n = 1; n < 4; ++n) EXPECT_EQ(elementPageOn(n, {}), (Strings{"setIndex(sw, 2)"})) << n;

  // The kinds are the AFM pages under `fm`, the AWM page and the placeholder, in that order.
  const auto& kinds = pagedOf(elementKindController()).pages.get<PC::PageSetup::Controllers>()->pages;
  // The number in "setIndex(sw, k)" is a position in this list, so reordering the pages means
  // changing the effect that picks them. The size is checked first because all three are read by
  // index.
  ASSERT_EQ(kinds.size(), 3u);
  // The fixed prefix puts `fm` between the element and the paths of the AFM pages, matching where
  // the voice keeps those parameters.
  EXPECT_EQ(fields(*kinds[0]).prefix->get<PC::Prefix::Fixed>()->path, SynthPath{fm});
  EXPECT_EQ(builderIds(*kinds[0]), (Strings{"fm"}));
  EXPECT_EQ(builderIds(*kinds[1]), builderIds(awmElementController()));
  EXPECT_EQ(builderIds(*kinds[2]), builderIds(disabledController()));
  EXPECT_EQ(builderIds(elementController()), (Strings{"sw"}));
}

}  // namespace TG77VoiceEditorTests
