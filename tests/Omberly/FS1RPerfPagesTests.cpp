// The FS1R system page, the performance editor and its part page, as values: what they hold
// and what their effects answer for given part values.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RPerfPagesTests {

using namespace zv;
using namespace zv::sp;
namespace FS1R = Omberly::FS1R;
using namespace PageEffects;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using State = PatchControllerState;

namespace {

// Counts the entries that rowsOf lists for each builder, so plain labels would count as well. The
// system page test also demands a bound path for each item, which makes its total a count of real
// controls.
std::size_t itemCount(const PatchController& page) {
  std::size_t n = 0;
  for (const auto& b : fields(page).builders) {
    for (const auto& row : rowsOf(b)) n += row.size();
  }
  return n;
}

// The zero-based index 2, which the page titles Part 3. The helpers below and the prefix test
// share this path.
const SynthPath part2{part, i(2)};

/// The part page shown for part 2 with these values (relative to the part) replacing the patch.
State partState(const SynthPathInts& local) {
  // The page's effects read a whole patch, so each local path is moved under the part first:
  // {cutoff} becomes {part, 2, cutoff}. The state then carries the same prefix and index 2, which
  // lets the effects find the values again.
  SynthPathInts full;
  for (const auto& [path, v] : local) full.set(part2 + path, v);
  return replaced(full, part2, 2);
}

// Gives the whole answer of the page's effects as text. Several effects answer one state, so
// callers look for a single entry with contains and do not compare the full list.
Strings partAnswer(const SynthPathInts& local) { return onStateText(FS1R::partController(), partState(local)); }

/// The value space the last reconfiguration of `id` names.
std::optional<PatchControllerConfigParam> lastConfig(const Changes& changes, const SynthPath& id) {
  // Later matches overwrite earlier ones, because the last reconfiguration is the one left in
  // force. It stays empty if nothing reconfigures the control, so a caller has to be sure of a
  // match before dereferencing.
  std::optional<PatchControllerConfigParam> out;
  for (const auto& c : changes) {
    if (const auto* config = c.get<AttrChange::ConfigCtrl>(); config && config->path == id) out = config->param;
  }
  return out;
}

std::vector<std::string> optionTexts(const PatchControllerConfigParam& param) {
  std::vector<std::string> out;
  // A parameter that is not a span, such as the full path used for bank 1, yields an empty list.
  if (const auto* span = param.get<PatchControllerConfigParam::Span>()) {
    for (const auto& [k, text] : span->span.options()) out.push_back(text);
  }
  return out;
}

}  // namespace

TEST(FS1RSystemPage, SixPanelsOfThirtyFourBoundControls) {
  const auto& page = FS1R::systemController();
  EXPECT_EQ(builderIds(page), (Strings{"dev", "curve", "knob", "mc", "foot", "play"}));
  EXPECT_EQ(itemCount(page), 34u);
  EXPECT_TRUE(fields(page).effects.empty());
  EXPECT_EQ(fields(page).layout.size(), 5u);
  EXPECT_EQ(rowsOf(builder(page, "foot")).size(), 2u);
  EXPECT_EQ(rowsOf(builder(page, "dev")).size(), 1u);

  const auto play = rowsOf(builder(page, "play"));
  ASSERT_EQ(play.size(), 2u);
  // Captions count from 1 while paths count from 0. The first item of a row also carries the row's
  // title, so "Play Note 1" edits index 0 and a bare "4" edits index 3.
  EXPECT_EQ(play[0][0], "Play Note 1@" + keyOf({preview, note, i(0)}));
  EXPECT_EQ(play[1][0], "Play Velo 1@" + keyOf({preview, velo, i(0)}));
  EXPECT_EQ(play[1][3], "4@" + keyOf({preview, velo, i(3)}));
  EXPECT_EQ(rowsOf(builder(page, "knob"))[0],
            (Strings{"Knob 1@" + keyOf({knob, ctrl, i(0), number}), "2@" + keyOf({knob, ctrl, i(1), number}),
                     "3@" + keyOf({knob, ctrl, i(2), number}), "4@" + keyOf({knob, ctrl, i(3), number})}));

  // Every control edits a parameter of the system block.
  std::set<SynthPath> known;
  // Collects the paths the system block really has, so a control bound to a misspelt or removed
  // parameter fails below and its path is printed.
  for (const auto& p : FS1R::globalParms()) known.insert(p.path);
  for (const auto& b : fields(page).builders) {
    for (const auto& row : b.get<Builder::Panel>()->items) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<Item::Basic>();
        // This has to be an ASSERT, since the next line dereferences the path.
        ASSERT_TRUE(basic && basic->path);
        EXPECT_TRUE(known.count(*basic->path)) << keyOf(*basic->path);
      }
    }
  }
}

TEST(FS1RPerfEditor, SwitcherCommonStripAndPages) {
  const auto& page = FS1R::perfController();
  const auto* paged = page.pagedFields();
  ASSERT_TRUE(paged);
  const auto* switcher = paged->builders.at(0).get<Builder::Panel>()->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->options, (Strings{"Part 1", "Part 2", "Part 3", "Part 4", "Fseq", "FX/EQ", "Ctrl 1-4", "Ctrl 5-8"}));
  const auto* cat = paged->builders.at(1).get<Builder::Panel>();
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->id, "cat");
  EXPECT_EQ(cat->items.at(0).items.size(), 5u);

  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  // The keys run parallel to the switcher options above: option 4, "Fseq", opens {fseq}, and
  // option 7, "Ctrl 5-8", opens {ctrl, 1}. Reordering one list without the other would open the
  // wrong page.
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{{part, i(0)}, {part, i(1)}, {part, i(2)}, {part, i(3)}, {fseq}, {fx}, {ctrl, i(0)}, {ctrl, i(1)}}));
  // Four pages serve eight keys. The two controller keys share the page stored under {ctrl}, and
  // the four part keys share one page likewise.
  EXPECT_EQ(map->pages.size(), 4u);
  EXPECT_EQ(map->pages.at({fseq})->get<PatchController::Patch>()->prefix->get<PatchControllerPrefix::Fixed>()->path, SynthPath{fseq});

  // The controller row: position k of page p shows set 4p + k.
  const auto& row = fields(*map->pages.at({ctrl}));
  const auto* children = row.builders.at(0).get<Builder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 4);
  // Page 1, position 2 gives 4 * 1 + 2 = 6. The prefix turns that into {ctrl, 6}, and the label
  // below shows it counted from 1, as VC 7.
  EXPECT_EQ(children->childIndex(1, 2), 6);
  EXPECT_EQ(children->childIndex(0, 3), 3);
  const auto& set = *children->child;
  EXPECT_EQ(fields(set).prefix->path(children->childIndex(1, 2)), (SynthPath{ctrl, i(6)}));
  EXPECT_EQ(onIndex(set, 6), (Strings{"setCtrlLabel(" + keyOf({part}) + ", VC 7)"}));
}

TEST(FS1RPartPage, BuildersInOrderAndIndexRelabels) {
  const auto& page = FS1R::partController();
  EXPECT_EQ(builderIds(page), (Strings{"button", "nav", "reserve", "velo", "pan", "bend", "send", "filter", "lfo1", "lfo2", "env", "knob",
                                       "pitch", "porta", "limit"}));
  EXPECT_EQ(fields(page).prefix->path(2), part2);
  // A new index must both retitle the button and move the navigation path. If only one followed,
  // the title and the part opened from it would disagree.
  EXPECT_EQ(onIndex(page, 2), (Strings{"setCtrlLabel(" + keyOf({button}) + ", Part 3)", "setNavPath(-, " + keyOf(part2) + ")"}));
  const auto reserve = rowsOf(builder(page, "reserve"));
  EXPECT_EQ(reserve[0][3], "Chan Max#" + keyOf({channel, hi}));
}

TEST(FS1RPartPage, ActivityDimsAndProgramList) {
  const std::string page = "dimPanel(true, -, -)";
  const std::string shown = "dimPanel(false, -, -)";
  const std::string programHidden = "dimItem(true, " + keyOf({pgm}) + ", 0)";
  const std::string programShown = "dimItem(false, " + keyOf({pgm}) + ", 0)";
  struct Case {
    SynthPathInts values;
    std::string pageLook;
    std::string programLook;
  };
  // Two independent rules are crossed here. The page dims when the bank is 0 or the channel is
  // 127, while the program item is hidden by bank 0 alone. So bank 3 with channel 127 dims the
  // page but keeps the program, and the last case shows that a missing bank does not count as bank
  // 0.
  const Case cases[] = {
      {{{{bank}, 0}, {{channel}, 3}}, page, programHidden},
      {{{{bank}, 0}, {{channel}, 16}}, page, programHidden},
      {{{{bank}, 3}, {{channel}, 127}}, page, programShown},
      {{{{bank}, 1}, {{channel}, 16}}, shown, programShown},
      {{{{bank}, 1}, {{channel}, 15}}, shown, programShown},
      {{{{channel}, 127}}, page, programShown},
  };
  int k = 0;
  for (const auto& c : cases) {
    const auto answer = partAnswer(c.values);
    EXPECT_TRUE(contains(answer, c.pageLook)) << "case " << k;
    EXPECT_TRUE(contains(answer, c.programLook)) << "case " << k;
    ++k;
  }

  const auto& presets = FS1R::presetVoiceNames();
  // Answers the value space that the program control gets for a bank value. Preset banks start at
  // 2, so bank b selects list b - 2: bank 3 gives list 1 and bank 12 gives list 10.
  const auto programFor = [](int bankValue) { return lastConfig(onState(FS1R::partController(), partState({{{bank}, bankValue}})), {pgm}); };
  EXPECT_EQ(optionTexts(*programFor(3)).front(), presets[1].front());  // PrB
  EXPECT_EQ(optionTexts(*programFor(3)).size(), presets[1].size());
  EXPECT_EQ(optionTexts(*programFor(13)), presets[10]);  // past PrK: the last list
  EXPECT_EQ(optionTexts(*programFor(12)), presets[10]);
  // Bank 0 is below the first preset bank and falls on list 0, just as 13 falls on the last one.
  EXPECT_EQ(optionTexts(*programFor(0)), presets[0]);
  // Bank 1 has no fixed name list. Its names are looked up through a path, so the parameter is a
  // FullPath and not a span.
  const auto internal = programFor(1);
  ASSERT_TRUE(internal);
  ASSERT_TRUE(internal->get<PatchControllerConfigParam::FullPath>());
  EXPECT_EQ(internal->get<PatchControllerConfigParam::FullPath>()->path, (SynthPath{patch, name}));
}

TEST(FS1RPartPage, ChannelMaxPortaAndSendAndFilterDims) {
  const auto& page = FS1R::partController();
  const SynthPath chanMax{channel, hi};
  // The maximum only makes sense beside a numbered channel: 15 is the last value tested that shows
  // it, and 16 hides it.
  const auto hiddenMax = "dimItem(true, " + keyOf(chanMax) + ", 0)";
  EXPECT_TRUE(contains(partAnswer({{{channel}, 16}}), hiddenMax));
  EXPECT_TRUE(contains(partAnswer({{{channel}, 15}}), "dimItem(false, " + keyOf(chanMax) + ", 0)"));

  // A stored value beyond the channels is displayed as 127, so 20 becomes 127 while 9 stays as it
  // is. The control then rests on a value it can offer.
  EXPECT_TRUE(contains(partAnswer({{chanMax, 20}}), "setValue(" + keyOf(chanMax) + ", 127)"));
  EXPECT_TRUE(contains(partAnswer({{chanMax, 9}}), "setValue(" + keyOf(chanMax) + ", 9)"));
  // In the other direction the chosen value is written unchanged, both for 127 and for a channel
  // number.
  EXPECT_EQ(onControl(page, chanMax, partState({}), {{chanMax, 127}}), (Strings{"patchChange(params " + keyOf(chanMax) + "=127)"}));
  EXPECT_EQ(onControl(page, chanMax, partState({}), {{chanMax, 4}}), (Strings{"patchChange(params " + keyOf(chanMax) + "=4)"}));

  // Stored 2 has no option text of its own and is shown as 0. The values 0, 1 and 3 map to
  // themselves.
  for (const auto& [stored, shown] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {3, 3}}) {
    EXPECT_TRUE(contains(partAnswer({{{porta}, stored}}), "setValue(" + keyOf({porta}) + ", " + std::to_string(shown) + ")")) << stored;
  }
  EXPECT_EQ(onControl(page, {porta}, partState({}), {{{porta}, 3}}), (Strings{"patchChange(params " + keyOf({porta}) + "=3)"}));

  // The polarity is opposite to the filter below: the sends dim while insert is 1, whereas the
  // filter knobs dim while the filter is 0.
  for (const SynthPath& send : {SynthPath{level}, SynthPath{vary}, SynthPath{reverb}}) {
    EXPECT_TRUE(contains(partAnswer({{{insert}, 1}}), "dimItem(true, " + keyOf(send) + ", -)"));
    EXPECT_TRUE(contains(partAnswer({{{insert}, 0}}), "dimItem(false, " + keyOf(send) + ", -)"));
  }
  for (const SynthPath& knob : {SynthPath{cutoff}, SynthPath{reson}, SynthPath{filter, env, depth}}) {
    EXPECT_TRUE(contains(partAnswer({{{filter, on}, 0}}), "dimItem(true, " + keyOf(knob) + ", -)"));
    EXPECT_TRUE(contains(partAnswer({{{filter, on}, 1}}), "dimItem(false, " + keyOf(knob) + ", -)"));
  }
}

TEST(FS1RPartPage, CopyOnePartPasteOnAnother) {
  const auto& page = FS1R::partController();
  const auto& m = menu(page, "FS1RPart");
  EXPECT_EQ(m.path, SynthPath{button});
  EXPECT_EQ(m.entries(), (Strings{"Copy", "Paste"}));
  const auto paths = m.pathsFn(0);
  // Comparing both the list and the set with 48 proves that no path is listed twice, which would
  // copy a value twice and could hide a missing one.
  EXPECT_EQ(paths.size(), 48u);
  EXPECT_EQ(std::set<SynthPath>(paths.begin(), paths.end()).size(), 48u);
  EXPECT_TRUE(std::find(paths.begin(), paths.end(), SynthPath{filter, env, depth}) != paths.end());

  // Part 0 with some values of its own and part 3 with others: the paste, under part 3's
  // prefix, writes part 0's values and touches nothing outside part 3.
  SynthPathInts full;
  full.set({part, i(0), cutoff}, 90);
  full.set({part, i(0), bank}, 4);
  full.set({part, i(3), cutoff}, 10);
  // Lies outside the parts, so it would raise the count below if the copy reached beyond its own
  // prefix.
  full.set({volume}, 100);
  // Copies with index 0 and pastes with index 3. The result is keyed by paths relative to a part,
  // which is what allows values from one part to land in another.
  const auto copied = copyPaste(m, replaced(full, SynthPath{part, i(0)}, 0), m, 3);
  EXPECT_EQ((copied[{cutoff}]), 90);
  EXPECT_EQ((copied[{bank}]), 4);
  const auto written = PatchChange::paramsChange(copied).prefixed(SynthPath{part, i(3)});
  const auto* params = written.get<PatchChange::ParamsChange>();
  ASSERT_TRUE(params);
  // The menu lists 48 paths but the source part holds two values, so only these two are written.
  // Parameters without a value are left out and not written as zero.
  EXPECT_EQ(params->values.count(), 2u);
  for (const auto& [path, v] : params->values) EXPECT_TRUE(path.starts({part, i(3)})) << keyOf(path);
  EXPECT_EQ((params->values[{part, i(3), cutoff}]), 90);
}

}  // namespace FS1RPerfPagesTests
