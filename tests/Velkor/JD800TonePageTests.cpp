/*
 * Checks the tone page, its pitch, filter, amp and LFO sections, the palette pages that show four
 * tones side by side, and the envelope displays and menus. Pages are read as data: helpers pull
 * out builders, rows and colours, and effects are run against a made-up state and compared as
 * text. A page holds paths relative to its prefix, so many checks come down to which tone a
 * relative path reaches. The displays are tested by drawing them from parameter values and
 * comparing the points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800TonePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;
using namespace PageEffects;
using zv::testing::describeAll;
using Display = PatchControllerDisplay;

namespace {

std::vector<std::size_t> rowSizes(const PatchController& page) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(fields(page).builders.at(0))) out.push_back(row.size());
  return out;
}

// The first builder must be a grid, since the pointer is followed without a test. An empty result
// means that the grid sets no colour.
std::optional<int> gridColor(const PatchController& page) { return fields(page).builders.at(0).get<PatchControllerBuilder::Grid>()->color; }

bool hasItem(const PatchController& page, const std::string& item) {
  for (const auto& row : rowsOf(fields(page).builders.at(0))) {
    if (contains(row, item)) return true;
  }
  return false;
}

/// The state of a page shown with an index under a prefix, after a whole new patch.
PatchControllerState shownAt(const SynthPath& prefix, int index, SynthPathInts values) {
  // Passes the index both as the last step of the path and as the value there: tone B is tone/i(1)
  // with value 1. From this the state puts tone/i(1) in front of the page's own paths.
  return replaced(std::move(values), prefix + SynthPath{i(index)}, index);
}

/// The palettes page behind a switcher key of the voice page.
PatchController palettesPage(const SynthPath& key) {
  // The voice controller is local to this call, so the page is handed back by value. An unknown
  // key makes at() throw.
  const PatchController voice = voiceController(false);
  return *voice.get<PatchController::Paged>()->pages.get<PatchControllerPageSetup::Map>()->pages.at(key);
}

/// The one palette copy the palettes page repeats.
const PatchController& paletteCopy(const PatchController& palettes) {
  // The result refers into the page passed in, so callers keep that page in a local for as long as
  // they use the copy.
  return *fields(palettes).builders.at(0).get<PatchControllerBuilder::Children>()->child;
}

/// What a display shows for parameter values: its maps applied, then its path drawn, with
/// the bipolar transform applied to the points.
std::vector<DisplayPoint> drawn(const PatchControllerPanelItem& item, const SynthPathInts& params) {
  const auto* d = item.get<PatchControllerPanelItem::DisplayItem>();
  DisplayValues values;
  for (const auto& map : d->maps) {
    const auto* src = map.get<PatchControllerDisplayMap::Src>();
    // A parameter with no value is left out of the display's values instead of being entered as 0,
    // which lets a test draw from a partial set.
    if (const auto v = params[src->path]) values[map.displayKey()] = map.map(*v);
  }
  const auto commands = d->display.commands(values);
  std::optional<Display::AffineTransform> transform;
  // A transform is looked for only in the last command, yet it applies to the points of the lines
  // before it. Without it, bipolar levels would come out between -1 and 1 rather than between 0
  // and 1.
  if (const auto* apply = commands.back().get<Display::PathCommand::Apply>()) transform = Display::AffineTransform::of(apply->commands);
  std::vector<DisplayPoint> out;
  for (const auto& c : commands) {
    const auto* line = c.get<Display::PathCommand::AddLine>();
    // Only the end points of lines are collected; other commands add nothing to the result.
    if (!line) continue;
    out.push_back(transform ? transform->apply(line->to) : line->to);
  }
  return out;
}

std::string text(const std::vector<DisplayPoint>& points) {
  std::string out;
  for (const auto& p : points) {
    // Rounding residue near zero is printed as a plain 0, otherwise results like -0 or 1e-17 would
    // break the text comparison.
    out += (out.empty() ? "" : ", ") + formatNumber("%g", std::abs(p.x) < 1e-12 ? 0.0 : p.x) + " " +
           formatNumber("%g", std::abs(p.y) < 1e-12 ? 0.0 : p.y);
  }
  return out;
}

}  // namespace

TEST(JD800TonePage, FiveBuildersUnderTheTone) {
  const auto& page = toneController();
  EXPECT_EQ(builderIds(page), (Strings{"pitch", "filter", "amp", "lfo*2", "velo"}));
  const auto* prefix = fields(page).prefix->get<PatchControllerPrefix::Index>();
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->path, SynthPath{tone});
  EXPECT_EQ(rowsOf(builder(page, "velo")), (std::vector<Strings>{{"Velo Curve@_velo_curve"}, {"Hold@_hold_ctrl"}}));

  // On tone B the pitch section's T1 and L0 reach tone B's envelope.
  EXPECT_TRUE(hasItem(pitchController(), "T1@_pitch_env_time_0"));
  // L0 lies at index -1, so that L1 keeps index 0, and the minus sign becomes an underscore in the
  // control's name.
  EXPECT_TRUE(hasItem(pitchController(), "L0@_pitch_env_level__1"));
  const auto toneB = shownAt({tone}, 1, {});
  EXPECT_EQ(toneB.prefixTransform({pitch, env, sp::time, i(0)}), (SynthPath{tone, i(1), pitch, env, sp::time, i(0)}));
  EXPECT_EQ(toneB.prefixTransform({pitch, env, level, i(-1)}), (SynthPath{tone, i(1), pitch, env, level, i(-1)}));

  // The page fades while its tone is off.
  EXPECT_EQ(onStateText(page, shownAt({tone}, 2, {{toneOnPath(2), 0}})), (Strings{"dimPanel(true, -, 0.4)"}));
  EXPECT_EQ(onStateText(page, shownAt({tone}, 2, {{toneOnPath(2), 1}})), (Strings{"dimPanel(false, -, 0.4)"}));
}

TEST(JD800TonePage, LFOPanelsByIndex) {
  // The section and its palette must behave alike, so both go through the same checks. They differ
  // in colour, tested after the loop: one sets it on the page, the other on its grid.
  for (const auto* lfoPanel : {&lfoController(), &lfoPaletteController()}) {
    const auto* prefix = fields(*lfoPanel).prefix->get<PatchControllerPrefix::Index>();
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->path, SynthPath{lfo});
    EXPECT_EQ(onIndex(*lfoPanel, 0), (Strings{"setCtrlLabel(_wave, LFO 1)"}));
    EXPECT_EQ(onIndex(*lfoPanel, 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));
    EXPECT_EQ(rowsOf(fields(*lfoPanel).builders.at(0))[1], (Strings{"LFO@_wave", "Offset@_offset", "Key Trig@_key_sync"}));
  }
  EXPECT_EQ(fields(lfoController()).color, 2);
  EXPECT_EQ(gridColor(lfoPaletteController()), 1);
  EXPECT_EQ(lfoTitle(1), "LFO 2");
}

TEST(JD800TonePage, SectionsInTwoShapes) {
  struct Row {
    const char* name;
    // Held by reference, which works because the section functions return controllers that outlive
    // the table.
    const PatchController& page;
    std::vector<std::size_t> rows;
    std::optional<int> color;
  };
  const Row rows[] = {
      {"pitch", pitchController(), {4, 4, 4, 5, 5}, std::nullopt},
      {"pitch palette", pitchPaletteController(), {4, 4, 4, 3, 3, 4}, 1},
      {"filter", filterController(), {4, 3, 4, 4, 5}, std::nullopt},
      // Coloured as the palettes beside it: uncoloured, its switches could not be read.
      {"filter palette", filterPaletteController(), {4, 3, 4, 4, 3, 2}, 1},
      {"amp", ampController(), {4, 2, 4, 3, 5}, std::nullopt},
      {"amp palette", ampPaletteController(), {4, 2, 4, 3, 3, 2}, 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(rowSizes(row.page), row.rows) << row.name;
    EXPECT_EQ(gridColor(row.page), row.color) << row.name;
  }
  EXPECT_EQ(rowsOf(fields(pitchController()).builders.at(0))[0], (Strings{"Source@_wave_group", "Wave#_wave_number", "Pitch@_pitch_coarse", "Fine@_pitch_fine"}));
  EXPECT_EQ(rowsOf(fields(ampController()).builders.at(0))[3], (Strings{"L1@_amp_env_level_0", "L2@_amp_env_level_1", "L3@_amp_env_level_2"}));
  // Both shapes carry the same items.
  for (const auto& [a, b] : {std::pair{&pitchController(), &pitchPaletteController()}, {&filterController(), &filterPaletteController()},
                             {&ampController(), &ampPaletteController()}}) {
    // The shapes break the items into different rows, 4+4+4+5+5 against 4+4+4+3+3+4 for pitch, but
    // both come to 22. Sorting before comparing ignores the arrangement and still catches an item
    // that is lost, doubled or renamed.
    Strings left, right;
    for (const auto& r : rowsOf(fields(*a).builders.at(0))) left.insert(left.end(), r.begin(), r.end());
    for (const auto& r : rowsOf(fields(*b).builders.at(0))) right.insert(right.end(), r.begin(), r.end());
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    EXPECT_EQ(left, right);
  }

  // The LFO palette page: the tone's first LFO above its second.
  EXPECT_EQ(builderIds(lfoPage()), (Strings{"vc*2"}));
  const auto* grid = fields(lfoPage()).layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  // The size has to be asserted first, as both rows are indexed below.
  ASSERT_EQ(grid->rows.size(), 2u);
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"vc0", 1}}));
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"vc1", 1}}));
}

TEST(JD800TonePage, WaveSelectFollowsTheGroup) {
  // Group 0 brings its own list of 108 wave names, numbered 0 to 107. Groups 1 and 2 refer to a
  // full list under _pcm instead.
  const auto internal = waveParamMap(0);
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&internal.kind);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->span.options().size(), 108u);
  EXPECT_EQ(span->span.options().at(107), "Wind Chime");
  for (const int group : {1, 2}) EXPECT_EQ(zv::testing::describe(waveParamMap(group)), "full _pcm");

  const auto& page = pitchController();
  // A new group reconfigures the select.
  const PatchControllerState cardGroup(PatchControllerState::Event::valuesChange({{wave, group}}), std::nullopt, {}, {{{wave, group}, 1}}, {}, {});
  EXPECT_TRUE(contains(onStateText(page, cardGroup), "configCtrl(_wave_number, full _pcm)"));
  const PatchControllerState intGroup(PatchControllerState::Event::valuesChange({{wave, group}}), std::nullopt, {}, {{{wave, group}, 0}}, {}, {});
  EXPECT_TRUE(contains(onStateText(page, intGroup), "configCtrl(_wave_number, span options)"));
  // Choosing a wave changes the wave number.
  EXPECT_EQ(onControl(page, {wave, number}, PatchControllerState(), {{{wave, number}, 12}}),
            (Strings{"patchChange(params _wave_number=12)"}));
}

TEST(JD800TonePage, Palettes) {
  const std::pair<SynthPath, std::string> pages[] = {
      {{pitch}, "JD800Pitch"}, {{filter}, "JD800Filter"}, {{amp}, "JD800Amp"}, {{lfo}, "JD800LFO"}};
  for (const auto& [key, type] : pages) {
    // Must be a named local, because the copy fetched below refers into it.
    const PatchController palettes = palettesPage(key);
    const auto* copies = fields(palettes).builders.at(0).get<PatchControllerBuilder::Children>();
    ASSERT_TRUE(copies) << type;
    EXPECT_EQ(copies->count, 4);
    const auto& copy = paletteCopy(palettes);
    EXPECT_EQ(fields(copy).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{tone}) << type;
    EXPECT_EQ(menu(copy, type).type, type);
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(contains(onIndex(copy, n), "setCtrlLabel(_button, " + toneLetter(n) + ")")) << type << n;
    // Tone C switched off dims the third copy.
    EXPECT_TRUE(contains(onStateText(copy, shownAt({tone}, 2, {{toneOnPath(2), 0}})), "dimPanel(true, vc, 0.4)")) << type;
    EXPECT_TRUE(contains(onStateText(copy, shownAt({tone}, 2, {{toneOnPath(2), 1}})), "dimPanel(false, vc, 0.4)")) << type;
  }
  // Palette D of the LFO page: lfo/i(0) and lfo/i(1) of tone D.
  const auto toneD = shownAt({tone}, 3, {});
  EXPECT_EQ(toneD.prefixTransform({lfo, i(0)}), (SynthPath{tone, i(3), lfo, i(0)}));
  EXPECT_EQ(toneD.prefixTransform({lfo, i(1)}), (SynthPath{tone, i(3), lfo, i(1)}));
}

TEST(JD800TonePage, EnvelopeDisplaysAndMenus) {
  // Describes the expected envelope: its number of points, the point it sustains at, whether its
  // levels run both ways from a centre, and how many parameters feed it. The same parameter counts
  // come back for the edit menus below.
  struct Row {
    const PatchControllerPanelItem& item;
    int points, sustain;
    bool bipolar;
    std::size_t maps;
  };
  const Row rows[] = {{pitchEnvDisplay(), 3, 2, true, 6}, {filterEnvDisplay(), 4, 2, false, 8}, {ampEnvDisplay(), 4, 2, false, 7}};
  for (const auto& row : rows) {
    const auto* d = row.item.get<PatchControllerPanelItem::DisplayItem>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->maps.size(), row.maps);
    EXPECT_EQ(d->id, SynthPath{env});
    // The kind shows in what it draws: the same values through a display made as described.
    DisplayValues values{{{sp::time, i(0)}, 0.5}, {{level, i(0)}, 0.5}, {{sp::time, i(1)}, 0.25}};
    // Compares only the number of drawing commands, against a display built directly from the
    // row's settings.
    EXPECT_EQ(d->display.commands(values).size(), Display::timeLevelEnv(row.points, row.sustain, row.bipolar).commands(values).size());
  }
  EXPECT_EQ(bipolarLevel(0), -1);
  EXPECT_EQ(bipolarLevel(50), 0);
  EXPECT_EQ(bipolarLevel(100), 1);
  EXPECT_EQ(envUnitMap(filter, level, 2).map(50), 0.5);
  // The display key drops the section's name, so that filter/level/2 feeds the display as level/2.
  EXPECT_EQ(envUnitMap(filter, level, 2).displayKey(), (SynthPath{level, i(2)}));

  // Pitch L0 0, L1 100, L2 50, full times: from the bottom to the top at T1, the centre at T2.
  const SynthPathInts pitchValues{{{pitch, env, level, i(-1)}, 0}, {{pitch, env, level, i(0)}, 100}, {{pitch, env, level, i(1)}, 50},
                                  {{pitch, env, sp::time, i(0)}, 100}, {{pitch, env, sp::time, i(1)}, 100},
                                  {{pitch, env, sp::time, i(2)}, 100}};
  EXPECT_EQ(text(drawn(pitchEnvDisplay(), pitchValues)), "0 0, 0.25 1, 0.5 0.5, 0.75 0.5, 1 0.5, 1 0.5, 1.05 0.475");
  // All times 0: the points on the left edge, the hold over the first quarter.
  const SynthPathInts zeroTimes{{{pitch, env, level, i(-1)}, 50}, {{pitch, env, level, i(0)}, 50}, {{pitch, env, level, i(1)}, 50}};
  EXPECT_EQ(text(drawn(pitchEnvDisplay(), zeroTimes)), "0 0.5, 0 0.5, 0 0.5, 0 0.5, 0.25 0.5, 1 0.5, 1.05 0.475");

  // Filter and amp share a menu type but not a count: 8 paths against 7.
  const std::tuple<const PatchControllerEffect*, const char*, std::size_t> menus[] = {
      {&pitchEnvMenu(), "JD800PitchEnvelope", 6}, {&filterEnvMenu(), "JD800RateLevelEnvelope", 8}, {&ampEnvMenu(), "JD800RateLevelEnvelope", 7}};
  for (const auto& [effect, type, count] : menus) {
    const auto* m = effect->get<PatchControllerEffect::EditMenu>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, type);
    EXPECT_EQ(m->path, SynthPath{env});
    EXPECT_EQ(m->pathsFn(0).size(), count);
    EXPECT_FALSE(m->init);
    EXPECT_FALSE(m->rand);
  }
  // The three paths ahead of it push L0 to fourth place. The order counts, since the menu's paths
  // form a plain list.
  EXPECT_EQ(pitchEnvMenu().get<PatchControllerEffect::EditMenu>()->pathsFn(0)[3], (SynthPath{pitch, env, level, i(-1)}));
}

}  // namespace JD800TonePageTests
