/*
 * Checks the performance page of the JV-1080 family from the outside in: the paged frame with its
 * switch and tempo panel, the common page, the voice reserve page and the column repeated for each
 * part. Static structure is read straight from the builders and layouts, while behaviour is driven
 * by building a State or a set of control values and comparing the resulting changes as text. The
 * patch group and output selects each stand for two stored parameters, so their read and write
 * functions are tested alone, as a round trip and through the column that uses them.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080PerfPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using namespace PageEffects;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using Constraint = PatchControllerConstraint;
using State = PatchControllerState;

// The reference points into `page`, so the page has to outlive it; the tests keep theirs in a
// named local.
const PatchController::Paged& paged(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

const PatchControllerPageSetup::Map& pageMap(const PatchController& page) {
  const auto* map = paged(page).pages.get<PatchControllerPageSetup::Map>();
  if (!map) throw std::logic_error("no page map");
  return *map;
}

/// The setup effects' changes of a paged page.
Strings pagedSetup(const PatchController& page) {
  Strings out;
  for (const auto& e : paged(page).effects) {
    if (const auto* s = e.get<Effect::Setup>()) {
      for (auto& text : zv::testing::describeAll(s->changes)) out.push_back(text);
    }
  }
  return out;
}

// Only panels are searched, so another kind of builder with the same id is passed over. The first
// match wins.
const Builder::Panel& panelOf(const PatchController::Paged& p, const std::string& id) {
  for (const auto& b : p.builders) {
    if (const auto* panel = b.get<Builder::Panel>(); panel && panel->id == id) return *panel;
  }
  throw std::logic_error("no panel " + id);
}

// The page under {part} starts with a Children builder whose single child serves all its columns.
// A caller that also needs count and childIndex passes `children`, which is set to a pointer into
// `perf` and is valid only as long as that page.
const PatchController& partColumn(const PatchController& perf, const Builder::Children** children = nullptr) {
  const auto& row = *pageMap(perf).pages.at({part});
  const auto* c = fields(row).builders.at(0).get<Builder::Children>();
  if (!c) throw std::logic_error("no columns");
  if (children) *children = c;
  return *c->child;
}

// Without a choice the controls stay empty, which stands for a select that has no value yet.
std::optional<PatchChange> groupChange(std::optional<int> choice) {
  PatchControllerControls controls;
  if (choice) controls[{patch, group}] = *choice;
  return jv1080PatchGroupChange(controls);
}

// Throws when there is no change or one of another kind, so an unexpected answer ends the test.
// The values come back as a copy, which lets callers pass a temporary.
SynthPathInts changedValues(const std::optional<PatchChange>& change) {
  if (!change) throw std::logic_error("no change");
  const auto* p = change->get<PatchChange::ParamsChange>();
  if (!p) throw std::logic_error("not a parameter change");
  return p->values;
}

/// The options a patch selector ends up with, or a text naming the full path it takes them from.
struct Offered {
  // One of the two is set and the other is empty. An empty OptionMap is a real answer, meaning no
  // choices, and differs from nullopt.
  std::optional<OptionMap> options;
  std::optional<SynthPath> fullPath;
};

Offered offered(std::optional<int> type, std::optional<int> groupId, int column, const PerfPartConfig& config) {
  SynthPathInts values;
  if (type) values.set({patch, group}, *type);
  if (groupId) values.set({patch, group, id}, *groupId);
  State state;
  // The part reaches the function as a zero-based column: 3 is part 4 and 9 is the rhythm part.
  state.index = column;
  const auto param = jv1080PartPatchParam(values, state, config);
  if (const auto* f = param.get<PatchControllerConfigParam::FullPath>()) return {std::nullopt, f->path};
  if (const auto* s = param.get<PatchControllerConfigParam::Span>()) {
    // A span can also be a plain number range, as on the reserve knobs; only one with options has
    // a list to hand back.
    EXPECT_TRUE(s->span.isOptions());
    return {s->span.options(), std::nullopt};
  }
  throw std::logic_error("unexpected configuration");
}

/// A values state of the whole performance with these voice reserves, all announced as changed.
State reserves(const std::vector<int>& perPart) {
  std::vector<SynthPath> paths;
  SynthPathInts values;
  for (std::size_t n = 0; n < perPart.size(); ++n) {
    // Values are stored under full paths, while the page's knobs use paths relative to {common,
    // part}, the prefix given to the state below.
    const SynthPath path{common, part, i(static_cast<int>(n)), voice, reserve};
    values.set(path, perPart[n]);
    paths.push_back(path);
  }
  return State(State::Event::valuesChange(paths), SynthPath{common, part}, {}, values, {}, {});
}

/// The ranges the reserve page gives each knob, in part order.
Strings reserveRanges(const State& state) {
  Strings out;
  // Answers of other kinds are dropped, so that position n of the result is the range of part n.
  for (const auto& text : onStateText(jv1080VoiceReserveController(), state)) {
    if (text.rfind("configCtrl(", 0) == 0) out.push_back(text);
  }
  return out;
}

// The upper bound is the part under test: rangeText(15, 4) ends in "span 0...4+0)".
std::string rangeText(int n, int hi) {
  return "configCtrl(" + SynthPath{i(n), voice, reserve}.layoutKey() + ", span 0..." + std::to_string(hi) + "+0)";
}

}  // namespace

TEST(JV1080PerfPage, SwitchTempoPanelAndHiddenItemsPerModelFlags) {
  struct Case {
    bool keyModeShown, threeFX;
    const char* fxLabel;
    Strings hidden;
  };
  // The four combinations of the two flags. keyModeShown false hides Key Mode and Clock Src
  // together, and threeFX false hides sources B and C. The hidden items are listed in the order
  // setup must emit them.
  const Case cases[] = {
      {false, false, "FX Src", {"dimItem(true, _key_mode, 0)", "dimItem(true, _clock_src, 0)", "dimItem(true, _fx_1_src, 0)", "dimItem(true, _fx_2_src, 0)"}},
      {false, true, "FX A Src", {"dimItem(true, _key_mode, 0)", "dimItem(true, _clock_src, 0)"}},
      {true, false, "FX Src", {"dimItem(true, _fx_1_src, 0)", "dimItem(true, _fx_2_src, 0)"}},
      {true, true, "FX A Src", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.keyModeShown) + " " + std::to_string(c.threeFX));
    // A named local, because `p` and the panels taken from it are references into this page.
    const PatchController page = jv1080PerfController(c.keyModeShown, c.threeFX, jv1080PartConfig());
    const auto& p = paged(page);
    EXPECT_FALSE(p.prefix || p.color || p.border);
    const auto& switchPanel = panelOf(p, "switch");
    EXPECT_EQ(switchPanel.color, 1);
    const auto* switcher = switchPanel.items.at(0).items.at(0).get<Item::Switcher>();
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->options, (Strings{"Common", "Parts 1\u20138", "Parts 9\u201316"}));
    // Spells out the UTF-8 bytes of the dash. The literal is split before the 8 because a hex
    // escape takes in all hex digits that follow, and "\x938" would be read as one escape.
    EXPECT_EQ(switcher->options[1], "Parts 1\xE2\x80\x93" "8");

    const auto& tempo = panelOf(p, "tempo");
    EXPECT_EQ(tempo.prefix, SynthPath{common});
    EXPECT_EQ(tempo.color, 1);
    // All seven items are in the row whatever the flags say. Hiding is done by the setup changes
    // checked below, so only the label of the first source depends on threeFX here.
    EXPECT_EQ(rowsOf(p.builders.at(1)),
              (std::vector<Strings>{{"Tempo@_tempo", "Key Range@_key_range", "Key Mode@_key_mode", "Clock Src@_clock_src",
                                     std::string(c.fxLabel) + "@_fx_src", "FX B Src@_fx_1_src", "FX C Src@_fx_2_src"}}));
    EXPECT_EQ(pagedSetup(page), c.hidden);
  }

  const PatchController page = jv1080PerfController(true, false, jv1080PartConfig());
  const auto& p = paged(page);
  ASSERT_EQ(p.layout.size(), 3u);
  // Switch and tempo share the top row equally, with the page below. The column gives heights of 1
  // to 8, and naming "switch" alone is enough there since tempo sits in the same row.
  EXPECT_EQ(std::get<Constraint::Row>(p.layout[0].kind).items, (std::vector<LayoutKeyWeight>{{"switch", 8}, {"tempo", 8}}));
  EXPECT_EQ(std::get<Constraint::Row>(p.layout[1].kind).items, (std::vector<LayoutKeyWeight>{{"page", 1}}));
  EXPECT_EQ(std::get<Constraint::Col>(p.layout[2].kind).items, (std::vector<LayoutKeyWeight>{{"switch", 1}, {"page", 8}}));
  const auto& map = pageMap(page);
  // Three switch positions but only two stored pages: both part positions are served by the page
  // under {part}, whose columns work out their part from the position.
  EXPECT_EQ(map.keys, (std::vector<SynthPath>{{common}, {part, i(0)}, {part, i(1)}}));
  EXPECT_EQ(map.pages.size(), 2u);
  EXPECT_TRUE(map.pages.count({common}));
  EXPECT_TRUE(map.pages.count({part}));

  // Page 1 ("Parts 9–16") shows parts 8 ... 15, headed "9" ... "16".
  const Builder::Children* columns = nullptr;
  const auto& column = partColumn(page, &columns);
  ASSERT_EQ(columns->count, 8);
  for (int c = 0; c < 8; ++c) {
    // The index is 8 times the page plus the column. Page 1, column 3 gives part index 11, which
    // the label shows as "12".
    EXPECT_EQ(columns->childIndex(0, c), c);
    EXPECT_EQ(columns->childIndex(1, c), 8 + c);
    EXPECT_EQ(onIndex(column, columns->childIndex(1, c)), (Strings{"setCtrlLabel(_part, " + std::to_string(9 + c) + ")"}));
  }
}

TEST(JV1080PerfPage, CommonPagePanelsAndLayout) {
  const PatchController page = jv1080PerfCommonController(false);
  const auto& f = fields(page);
  EXPECT_FALSE(f.prefix || f.color || f.border);
  EXPECT_EQ(builderIds(page), (Strings{"fx", "reserve", "chorus", "reverb", "range", "midi"}));

  // The effects panel edits the performance's own effect under [common, fx].
  const auto& fxHolder = child(page, "fx");
  EXPECT_EQ(std::get<PatchControllerPrefix::Fixed>(fields(fxHolder).prefix->kind).path, SynthPath{common});
  EXPECT_EQ(builderIds(fxHolder), (Strings{"p"}));
  EXPECT_EQ(builderIds(child(fxHolder, "p")), builderIds(jvFxController()));
  EXPECT_TRUE(fields(fxHolder).effects.empty());
  ASSERT_EQ(fields(fxHolder).layout.size(), 1u);
  EXPECT_EQ(std::get<Constraint::Grid>(fields(fxHolder).layout[0].kind).rows.at(0).row, (std::vector<LayoutKeyWeight>{{"p", 1}}));

  const auto& chorusPanel = *builder(page, "chorus").get<Builder::Panel>();
  EXPECT_EQ(chorusPanel.prefix, (SynthPath{common, chorus}));
  EXPECT_EQ(rowsOf(builder(page, "chorus")), (std::vector<Strings>{{"Chorus@_level", "Rate@_rate", "Depth@_depth", "Pre-Delay@_predelay",
                                                                     "Feedback@_feedback", "Output@_out_assign"}}));
  EXPECT_EQ(builder(page, "reverb").get<Builder::Panel>()->prefix, (SynthPath{common, reverb}));
  EXPECT_EQ(rowsOf(builder(page, "reverb")).at(0).size(), 5u);

  // Both panels hold two rows of sixteen. The first item of a row carries the row's name and the
  // others the part number, so item n is labelled n + 1.
  const std::pair<const char*, Strings> twoRows[] = {{"range", {"Key Lo", "Key Hi"}}, {"midi", {"Midi Ch", "Midi Rcv"}}};
  for (const auto& [id, firsts] : twoRows) {
    const auto& panel = *builder(page, id).get<Builder::Panel>();
    EXPECT_EQ(panel.prefix, SynthPath{part}) << id;
    EXPECT_EQ(panel.color, 1) << id;
    const auto rows = rowsOf(builder(page, id));
    ASSERT_EQ(rows.size(), 2u) << id;
    for (std::size_t r = 0; r < 2; ++r) {
      ASSERT_EQ(rows[r].size(), 16u) << id;
      EXPECT_EQ(rows[r][0].substr(0, rows[r][0].find('@')), firsts[r]) << id;
      // The text before '@' is the label, the text after it the parameter path.
      for (int n = 1; n < 16; ++n) EXPECT_EQ(rows[r][static_cast<std::size_t>(n)].substr(0, rows[r][static_cast<std::size_t>(n)].find('@')), std::to_string(n + 1));
    }
  }
  // The last item of the second row: label 16 edits index 15, relative to the panel's prefix
  // {part}.
  EXPECT_EQ(rowsOf(builder(page, "range"))[1][15], "16@" + (SynthPath{i(15), key, range, hi}).layoutKey());
  EXPECT_EQ(rowsOf(builder(page, "midi"))[0][3], "4@" + (SynthPath{i(3), channel}).layoutKey());
  // The second row of "midi" is checkboxes.
  const auto* rcv = builder(page, "midi").get<Builder::Panel>()->items[1].items[5].get<Item::Basic>();
  EXPECT_TRUE(rcv->control.get<PatchControllerControl::Checkbox>());

  ASSERT_EQ(f.layout.size(), 6u);
  // Chorus and reverb stand side by side, which is why the column below names only chorus of the
  // two.
  EXPECT_EQ(std::get<Constraint::Row>(f.layout[1].kind).items, (std::vector<LayoutKeyWeight>{{"chorus", 1}, {"reverb", 1}}));
  EXPECT_EQ(std::get<Constraint::Col>(f.layout[5].kind).items,
            (std::vector<LayoutKeyWeight>{{"fx", 2}, {"chorus", 1}, {"reserve", 1}, {"range", 2}, {"midi", 2}}));
}

TEST(JV1080PerfPage, CommonPageDimsKeyRangesAndTheEffectNoSourceUses) {
  const PatchController one = jv1080PerfCommonController(false);
  // Key range 0 switches the ranges off and dims their panel. Source 0 is the performance's own
  // effect, so the fx panel is lit.
  EXPECT_EQ(onStateText(one, replaced({{{common, key, range}, 0}, {{common, fx, src}, 0}})),
            (Strings{"dimPanel(true, range, -)", "dimPanel(false, fx, -)"}));
  // The reverse on both counts: the ranges are in use, and source 3 takes the effect from
  // elsewhere, which leaves the performance's own panel dimmed.
  EXPECT_EQ(onStateText(one, replaced({{{common, key, range}, 1}, {{common, fx, src}, 3}})),
            (Strings{"dimPanel(false, range, -)", "dimPanel(true, fx, -)"}));

  const PatchController three = jv1080PerfCommonController(true);
  // Sets the three sources and no key range value, so the answers below hold no change for the
  // range panel.
  const auto sources = [](int a, int b, int c) {
    return replaced({{{common, fx, src}, a}, {{common, fx, i(1), src}, b}, {{common, fx, i(2), src}, c}});
  };
  // With three processors one source at 0 is enough to keep the fx panel lit, whether it is the
  // first, as here, or the third, as in the last state. The sources 2, 3 and 5 leave nobody using
  // it.
  EXPECT_EQ(onStateText(three, sources(0, 3, 5)), (Strings{"dimPanel(false, fx, -)"}));
  EXPECT_EQ(onStateText(three, sources(2, 3, 5)), (Strings{"dimPanel(true, fx, -)"}));
  EXPECT_EQ(onStateText(three, sources(2, 3, 0)), (Strings{"dimPanel(false, fx, -)"}));
  // With no sources at all the function still answers, and the panel is dimmed.
  EXPECT_EQ(zv::testing::describeAll(jv1080FxDimChanges({})), (Strings{"dimPanel(true, fx, -)"}));
}

TEST(JV1080PerfPage, VoiceReserveKnobsShareSixtyFourVoices) {
  const PatchController page = jv1080VoiceReserveController();
  const auto& f = fields(page);
  EXPECT_EQ(std::get<PatchControllerPrefix::Fixed>(f.prefix->kind).path, (SynthPath{common, part}));
  EXPECT_EQ(f.color, 1);
  EXPECT_TRUE(f.layout.empty());
  const auto row = rowsOf(builder(page, "")).at(0);
  ASSERT_EQ(row.size(), 16u);
  EXPECT_EQ(row[0], "Voice Resrv#" + (SynthPath{i(0), voice, reserve}).layoutKey());
  EXPECT_EQ(row[15], "16#" + (SynthPath{i(15), voice, reserve}).layoutKey());

  // Fifteen parts at 4 reserve 60 voices, so the sixteenth may go up to 64 - 60 = 4.
  std::vector<int> fifteenAtFour(15, 4);
  fifteenAtFour.push_back(0);
  EXPECT_EQ(reserveRanges(reserves(fifteenAtFour)).at(15), rangeText(15, 4));
  // Part 0 sees 14 × 4 of the others: 8 left.
  EXPECT_EQ(reserveRanges(reserves(fifteenAtFour)).at(0), rangeText(0, 8));

  // The room left would be 64 - 75 = -11. The upper bound does not follow it below zero but stays
  // at the part's own reserve, so the stored value remains inside the knob's range.
  std::vector<int> full(15, 5);  // 75 voices asked of the others
  full.push_back(2);
  // No room to take more, and the part still shows the 2 it reserves.
  EXPECT_EQ(reserveRanges(reserves(full)).at(15), rangeText(15, 2));
  // One part holds all 64. The others have no room and get a range of 0 to 0, while part 0 sees
  // nothing reserved by the others and keeps the full range.
  std::vector<int> exactly{64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(reserveRanges(reserves(exactly)).at(15), rangeText(15, 0));
  EXPECT_EQ(reserveRanges(reserves(exactly)).at(0), rangeText(0, 64));

  // With nothing reserved each of the sixteen parts is offered the whole pool. The size check also
  // shows that one change answers for all parts together.
  const auto none = reserveRanges(reserves(std::vector<int>(16, 0)));
  ASSERT_EQ(none.size(), 16u);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(none[static_cast<std::size_t>(n)], rangeText(n, 64));

  // Turning a knob writes its part's reserve.
  EXPECT_EQ(onControl(page, {i(4), voice, reserve}, reserves(std::vector<int>(16, 0)), {{{i(4), voice, reserve}, 7}}),
            (Strings{"patchChange(params " + SynthPath{i(4), voice, reserve}.layoutKey() + "=7)"}));
}

TEST(JV1080PerfPage, PartColumnRowsAndGroupChoices) {
  const PatchController column = jv1080PerfPartController(jv1080PartConfig());
  const auto& f = fields(column);
  // The prefix is indexed, so the paths in the column are relative to {part, i(n)}, with n the
  // index of the column.
  EXPECT_EQ(std::get<PatchControllerPrefix::Index>(f.prefix->kind).path, SynthPath{part});
  EXPECT_EQ(f.color, 1);
  std::vector<std::size_t> sizes;
  for (const auto& row : rowsOf(builder(column, ""))) sizes.push_back(row.size());
  // Eight rows with fourteen items in all; the single item in the second row is the patch select.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 1, 2, 2, 2, 2, 2, 1}));
  const auto rows = rowsOf(builder(column, ""));
  EXPECT_EQ(rows[0], (Strings{"Part#_part", "Patch Group#_patch_group"}));
  EXPECT_EQ(rows[1], (Strings{"Patch#_patch_number"}));
  EXPECT_EQ(rows[4], (Strings{"Out Assign#_out_assign", "Out Level@_out_level"}));
  // The header is a bare label. Its text is not fixed in the builder but set when the column gets
  // its index, zero-based, so index 0 shows 1 and index 15 shows 16.
  const auto* header = builder(column, "").get<Builder::Grid>()->items[0].items[0].get<Item::Basic>();
  const auto* label = header->control.get<PatchControllerControl::Label>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->size, 13);
  EXPECT_TRUE(label->bold);
  EXPECT_EQ(header->width, 1);
  EXPECT_EQ(onIndex(column, 0), (Strings{"setCtrlLabel(_part, 1)"}));
  EXPECT_EQ(onIndex(column, 15), (Strings{"setCtrlLabel(_part, 16)"}));

  // The setup offers the configuration's groups on "Patch Group".
  const auto& setup = *f.effects.at(0).get<Effect::Setup>();
  // Taken by position: the groups must be the first change of the first effect, or std::get
  // throws.
  const auto& config = std::get<PatchControllerAttrChange::ConfigCtrl>(setup.changes.at(0).kind);
  EXPECT_EQ(config.path, (SynthPath{patch, group}));
  EXPECT_EQ(std::get<PatchControllerConfigParam::Span>(config.param.kind).span.options(), *jv1080PartConfig().patchGroupOptions);
  // Kept in a local because the setup reference below points into it.
  const PatchController jv2080Column = jv1080PerfPartController(jv2080PartConfig());
  const auto& jv2080Setup = *fields(jv2080Column).effects.at(0).get<Effect::Setup>();
  EXPECT_EQ(std::get<PatchControllerConfigParam::Span>(std::get<PatchControllerAttrChange::ConfigCtrl>(jv2080Setup.changes.at(0).kind).param.kind)
                .span.options()
                .at(-93),
            "Preset-E");
}

TEST(JV1080PerfPage, PatchGroupShowsAndWritesTypeAndId) {
  // A nullopt argument leaves its value out of the map, which differs from storing 0.
  const auto shown = [](std::optional<int> type, std::optional<int> groupId) {
    SynthPathInts values;
    if (type) values.set({patch, group}, *type);
    if (groupId) values.set({patch, group, id}, *groupId);
    return zv::testing::describeAll(jv1080PatchGroupValue(values));
  };
  // Type 0 marks an internal group, shown as the id minus 100: 3 - 100 = -97. With types 1 and 2
  // the id is a board and is shown unchanged.
  EXPECT_EQ(shown(0, 3), (Strings{"setValue(_patch_group, -97)"}));
  EXPECT_EQ(shown(0, 1), (Strings{"setValue(_patch_group, -99)"}));
  EXPECT_EQ(shown(1, 5), (Strings{"setValue(_patch_group, 5)"}));
  EXPECT_EQ(shown(2, 5), (Strings{"setValue(_patch_group, 5)"}));
  // The select stands for the pair, so with either half missing its value is left as it is.
  EXPECT_TRUE(shown(std::nullopt, 3).empty());
  EXPECT_TRUE(shown(0, std::nullopt).empty());

  // The way back: a negative choice gives type 0 and the choice plus 100, so -99 becomes id 1 and
  // -93 becomes id 7. A positive choice gives type 2 with the choice itself as id.
  EXPECT_EQ(changedValues(groupChange(-99)), (SynthPathInts{{{patch, group}, 0}, {{patch, group, id}, 1}}));
  EXPECT_EQ(changedValues(groupChange(-93)), (SynthPathInts{{{patch, group}, 0}, {{patch, group, id}, 7}}));
  EXPECT_EQ(changedValues(groupChange(5)), (SynthPathInts{{{patch, group}, 2}, {{patch, group, id}, 5}}));
  // A missing choice is still written, as type 2 with id 0.
  EXPECT_EQ(changedValues(groupChange(std::nullopt)), (SynthPathInts{{{patch, group}, 2}, {{patch, group, id}, 0}}));
  // Every choice the select offers comes back as itself.
  for (const auto& [choice, text] : *jv2080PartConfig().patchGroupOptions) {
    EXPECT_EQ(zv::testing::describeAll(jv1080PatchGroupValue(changedValues(groupChange(choice)))),
              (Strings{"setValue(_patch_group, " + std::to_string(choice) + ")"}))
        << text;
  }

  // The column runs the same functions: the stored pair shows, a choice is written.
  const PatchController column = jv1080PerfPartController(jv1080PartConfig());
  // Looks for one text among the answers, since the same values also lead the column to configure
  // other controls.
  EXPECT_TRUE(contains(onStateText(column, replaced({{{patch, group}, 0}, {{patch, group, id}, 3}})),
                       "setValue(_patch_group, -97)"));
  EXPECT_EQ(onControl(column, {patch, group}, State(), {{{patch, group}, -99}}),
            (Strings{"patchChange(params _patch_group=0 _patch_group_id=1)"}));
}

TEST(JV1080PerfPage, PatchChoicesFollowGroupAndPart) {
  const auto& jv1080 = jv1080PartConfig();
  const auto& jv2080 = jv2080PartConfig();
  // Board 1 suits both sides of the test: its 145 patches cannot be mistaken for the 255 plain
  // numbers, and having no rhythm sets it must give the rhythm part an empty list.
  const auto& pop = SRJVBoard::boards().at(1);
  ASSERT_EQ(pop.patches().size(), 145u);
  ASSERT_TRUE(pop.rhythms().empty());
  // The cases with id 50 depend on this number staying unused; the assertion stops the test if a
  // board takes it.
  ASSERT_FALSE(SRJVBoard::boards().count(50));

  // For each case one of `options` and `fullPath` is expected and the other is nullopt.
  struct Case {
    const char* what;
    std::optional<int> type, groupId;
    int column;
    const PerfPartConfig* config;
    std::optional<OptionMap> options;
    std::optional<SynthPath> fullPath;
  };
  // With the type or the id missing, the answer is an empty full path. The user group points to
  // stored names, {patch, name} or {rhythm, name} by part. Preset groups look up the configuration
  // by id and give an empty list when the id is absent, as with 7 on the JV-1080. A known board
  // gives its own list, even an empty one, while an unknown board falls back to the plain numbers.
  const Case cases[] = {
      {"nothing stored", std::nullopt, std::nullopt, 3, &jv1080, std::nullopt, SynthPath{}},
      {"no id", 2, std::nullopt, 3, &jv1080, std::nullopt, SynthPath{}},
      {"no type", std::nullopt, 1, 9, &jv1080, std::nullopt, SynthPath{}},
      {"board 1, part 4", 2, 1, 3, &jv1080, pop.patchOptions(), std::nullopt},
      {"board 1 as type 1", 1, 1, 3, &jv1080, pop.patchOptions(), std::nullopt},
      {"board 1, rhythm part", 2, 1, 9, &jv1080, OptionMap{}, std::nullopt},
      {"unknown board", 2, 50, 3, &jv1080, *jv1080.patchNumberOptions, std::nullopt},
      {"unknown board, rhythm part", 2, 50, 9, &jv1080, *jv1080.patchNumberOptions, std::nullopt},
      {"user, part 4", 0, 1, 3, &jv1080, std::nullopt, SynthPath{patch, name}},
      {"user, rhythm part", 0, 1, 9, &jv1080, std::nullopt, SynthPath{rhythm, name}},
      {"preset A, part 4", 0, 3, 3, &jv1080, jv1080.voicePresets->at(3), std::nullopt},
      {"preset A, rhythm part", 0, 3, 9, &jv1080, OptionMap{{0, "1 PopDrumSet 1"}, {1, "2 PopDrumSet 2"}}, std::nullopt},
      {"preset A, part 11", 0, 3, 10, &jv1080, jv1080.voicePresets->at(3), std::nullopt},
      {"preset E on a JV-1080", 0, 7, 3, &jv1080, OptionMap{}, std::nullopt},
      {"preset E on a JV-2080", 0, 7, 3, &jv2080, jv2080PresetEVoiceNames(), std::nullopt},
      {"no group 2", 0, 2, 3, &jv2080, OptionMap{}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = offered(c.type, c.groupId, c.column, *c.config);
    EXPECT_EQ(got.options, c.options) << c.what;
    EXPECT_EQ(got.fullPath, c.fullPath) << c.what;
  }
  // Fixed sizes and texts, so that the cases above cannot pass merely because expected and offered
  // lists are wrong in the same way.
  EXPECT_EQ(offered(2, 1, 3, jv1080).options->size(), 145u);
  EXPECT_EQ(offered(2, 50, 3, jv1080).options->at(254), "255");
  EXPECT_EQ(offered(0, 7, 3, jv2080).options->size(), 128u);
}

TEST(JV1080PerfPage, OutputWithAndWithoutTheEffectProcessors) {
  // One effect processor: the select is [out, assign] itself, with its own options.
  const PatchController plain = jv1080PerfPartController(jv1080PartConfig());
  // Out Assign shows the stored 3 as it is. The stored select value of 2 plays no part without the
  // three processors.
  EXPECT_TRUE(contains(onStateText(plain, replaced({{{out, assign}, 3}, {{out, sp::select}, 2}})), "setValue(_out_assign, 3)"));
  EXPECT_EQ(onControl(plain, {out, assign}, State(), {{{out, assign}, 4}}), (Strings{"patchChange(params _out_assign=4)"}));
  // A parameter change for part index 2, with the state's prefix naming that part. The select then
  // takes its options from the parameter under its own local path.
  const State params(State::Event::paramsChange({{part, i(2), out, assign}}), SynthPath{part, i(2)}, {}, {}, {}, {});
  EXPECT_TRUE(contains(onStateText(plain, params), "configCtrl(_out_assign, local _out_assign)"));
  EXPECT_TRUE(onSetup(plain).size() == 1u);  // the groups only

  const PatchController three = jv1080PerfPartController(jv2080PartConfig());
  const auto setup = onSetup(three);
  ASSERT_EQ(setup.size(), 2u);
  EXPECT_EQ(setup[1], "configCtrl(_out_assign, span options)");
  // Found by path instead of by position, so this check does not depend on where the output setup
  // stands among the effects. The pointer refers into `three`, which is alive to the end of the
  // test.
  const PatchControllerAttrChange::ConfigCtrl* outConfig = nullptr;
  for (const auto& e : fields(three).effects) {
    const auto* s = e.get<Effect::Setup>();
    if (!s) continue;
    const auto& c = std::get<PatchControllerAttrChange::ConfigCtrl>(s->changes.at(0).kind);
    if (c.path == SynthPath{out, assign}) outConfig = &c;
  }
  ASSERT_TRUE(outConfig);
  // One select covers two stored values: 1 to 3 are the effects A to C, 6 to 8 the patch outputs A
  // to C, and Mix and the two direct outputs take one entry each.
  EXPECT_EQ(std::get<PatchControllerConfigParam::Span>(outConfig->param.kind).span.options(),
            (OptionMap{{0, "Mix"}, {1, "EFX A"}, {2, "EFX B"}, {3, "EFX C"}, {4, "Dir 1"}, {5, "Dir 2"}, {6, "Patch A"}, {7, "Patch B"}, {8, "Patch C"}}));
  // Assign 1 means an effect and select 2 the third one, so 1 + 2 = 3, "EFX C". The plain column
  // shows the assign value alone.
  EXPECT_TRUE(contains(onStateText(three, replaced({{{out, assign}, 1}, {{out, sp::select}, 2}})), "setValue(_out_assign, 3)"));
  EXPECT_EQ(onControl(three, {out, assign}, State(), {{{out, assign}, 5}}), (Strings{"patchChange(params _out_assign=3 _out_select=0)"}));

  const auto shownFor = [](int a, int s) {
    return zv::testing::describeAll(jv1080PartOutValue(SynthPathInts{{{out, assign}, a}, {{out, sp::select}, s}}));
  };
  EXPECT_EQ(shownFor(1, 2), (Strings{"setValue(_out_assign, 3)"}));
  // The patch outputs start at 6 and the select value is added to that.
  EXPECT_EQ(shownFor(5, 0), (Strings{"setValue(_out_assign, 6)"}));
  // For Mix the select value has no meaning, so the leftover 2 is ignored.
  EXPECT_EQ(shownFor(0, 2), (Strings{"setValue(_out_assign, 0)"}));
  // As with the patch group, half a pair gives no change.
  EXPECT_TRUE(jv1080PartOutValue(SynthPathInts{{{out, assign}, 1}}).empty());
  EXPECT_TRUE(jv1080PartOutValue(SynthPathInts{{{out, sp::select}, 1}}).empty());

  const auto written = [](std::optional<int> v) {
    PatchControllerControls controls;
    if (v) controls[{out, assign}] = *v;
    return changedValues(jv1080PartOutChange(controls));
  };
  // Choice 5, "Dir 2", needs no select and writes 0 there, which clears a value left by an earlier
  // choice. Choice 7 is the second patch output, so its select is 7 - 6 = 1.
  EXPECT_EQ(written(5), (SynthPathInts{{{out, assign}, 3}, {{out, sp::select}, 0}}));
  EXPECT_EQ(written(7), (SynthPathInts{{{out, assign}, 4}, {{out, sp::select}, 1}}));
  // No choice is written as Mix, with both values at 0.
  EXPECT_EQ(written(std::nullopt), (SynthPathInts{{{out, assign}, 0}, {{out, sp::select}, 0}}));
  // All nine choices must come back as themselves, which ties the two functions together: a change
  // to one mapping needs the matching change in the other.
  for (int v = 0; v < 9; ++v) {
    EXPECT_EQ(zv::testing::describeAll(jv1080PartOutValue(written(v))), (Strings{"setValue(_out_assign, " + std::to_string(v) + ")"})) << v;
  }
}

}  // namespace JV1080PerfPageTests
