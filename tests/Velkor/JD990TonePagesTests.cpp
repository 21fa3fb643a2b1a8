/*
 * Checks the tone pages of the JD-990 editor: the wave menu, the envelope displays and their copy
 * menus, the rows of each section, and the LFO and control pages. Most tests build a state from
 * parameter values and a prefix, run the page's effects on it, and compare the resulting changes
 * as text. Values go in under full paths such as tone/1/wave/number, but changes come out under
 * paths local to the page, such as _wave_number. Envelope displays are instead turned into a list
 * of points by drawn(), so their curves can be compared as strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990TonePagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using namespace PageEffects;
using Display = PatchControllerDisplay;
using Event = PatchControllerState::Event;

namespace {

// Reads the builder with the empty id, so it fits pages that put their rows there. Displays and
// spacers count as entries of a row.
std::vector<std::size_t> rowSizesOf(const PatchController& page) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(builder(page, ""))) out.push_back(row.size());
  return out;
}

/// What a display draws for parameter values (keyed by local path): its maps applied, its path
/// drawn, the bipolar transform applied to the points.
std::string drawn(const PatchControllerPanelItem& item, const SynthPathInts& params) {
  // The item must hold a DisplayItem and its maps must be of the Src kind; both results are used
  // without a check.
  const auto* d = item.get<PatchControllerPanelItem::DisplayItem>();
  DisplayValues values;
  for (const auto& map : d->maps) {
    const auto* src = map.get<PatchControllerDisplayMap::Src>();
    // A parameter missing from params sets no value at all, not a zero, so what is drawn for it is
    // left to the display.
    if (const auto v = params[src->path]) values[map.displayKey()] = map.map(*v);
  }
  const auto commands = d->display.commands(values);
  std::optional<Display::AffineTransform> transform;
  // Only an Apply in last place is taken as the transform, and it then holds for all points,
  // including those listed before it. The list needs at least one command, because back() on an
  // empty one is undefined.
  if (const auto* apply = commands.back().get<Display::PathCommand::Apply>()) transform = Display::AffineTransform::of(apply->commands);
  std::string out;
  for (const auto& c : commands) {
    const auto* line = c.get<Display::PathCommand::AddLine>();
    if (!line) continue;
    const DisplayPoint p = transform ? transform->apply(line->to) : line->to;
    // Values closer to zero than 1e-12 are written as 0. Otherwise rounding in the transform could
    // give a text like "5.55112e-17" or "-0" and break the string comparison.
    out += (out.empty() ? "" : ", ") + formatNumber("%g", std::abs(p.x) < 1e-12 ? 0.0 : p.x) + " " +
           formatNumber("%g", std::abs(p.y) < 1e-12 ? 0.0 : p.y);
  }
  return out;
}

// Throws on another kind of effect, so the caller gets a message instead of a null pointer. The
// reference points into the effect, which must outlive it.
const PatchControllerEffect::EditMenu& menuOf(const PatchControllerEffect& effect) {
  const auto* m = effect.get<PatchControllerEffect::EditMenu>();
  if (!m) throw std::logic_error("not an edit menu");
  return *m;
}

Strings pathTexts(const std::vector<SynthPath>& paths) {
  Strings out;
  for (const auto& p : paths) out.push_back(keyOf(p));
  return out;
}

}  // namespace

// The group decides where the wave names come from, so the menu is set up again from the state.
// Then the names of the internal waves and the way back from menu to parameter are checked.
TEST(JD990TonePages, WaveMenuFollowsTheSource) {
  const auto& page = jd990WaveSourceController();
  EXPECT_FALSE(fields(page).prefix);
  EXPECT_EQ(fields(page).color, 1);
  EXPECT_TRUE(fields(page).layout.empty());
  EXPECT_EQ(rowsOf(builder(page, "")), (std::vector<Strings>{{"Source@_wave_group", "Wave#_wave_number"}}));

  // Set-up and every change of the group configure the menu; the menu shows the wave number.
  struct Case {
    int group;
    const char* config;
  };
  // Group 0 uses a fixed option list and group 1 the names under _pcm. Groups 2 and 5 both lead to
  // _extra, so the choice is not limited to the numbers 0 to 2.
  for (const Case c : {Case{0, "span options"}, Case{1, "full _pcm"}, Case{2, "full _extra"}, Case{5, "full _extra"}}) {
    const auto state = stateOf(Event::patchReplace(), SynthPathInts{{{tone, i(1), wave, group}, c.group}, {{tone, i(1), wave, number}, 7}},
                               SynthPath{tone, i(1)});
    const Strings changes = onStateText(page, state);
    // Looks for the two changes anywhere in the list; their order and any further changes are not
    // checked here.
    EXPECT_TRUE(contains(changes, std::string("configCtrl(_wave_number, ") + c.config + ")")) << c.group;
    EXPECT_TRUE(contains(changes, "setValue(_wave_number, 7)")) << c.group;
  }
  const PatchControllerConfigParam param = jd990WaveOptionsParam(0);
  const auto* internal = param.get<PatchControllerConfigParam::Span>();
  ASSERT_TRUE(internal);
  const auto names = internal->span.options();
  // Keys run from 0, so the 195th name sits at 194, the highest number that the wave parameter
  // accepts.
  ASSERT_EQ(names.size(), 195u);
  EXPECT_EQ(names.at(0), "Syn Saw 1");
  EXPECT_EQ(names.at(194), "Loop 4");

  // Choosing a wave in the menu sets the parameter.
  const auto state = stateOf(Event::patchReplace(), {}, SynthPath{tone, i(1)});
  // The state holds no values, so the change comes from the control's 42 alone. It names the local
  // path; the tone prefix is not part of it.
  EXPECT_EQ(onControl(page, {wave, number}, state, {{{wave, number}, 42}}), (Strings{"patchChange(params _wave_number=42)"}));
}

TEST(JD990TonePages, EnvelopeDisplays) {
  const auto* pitchDisplay = jd990PitchEnvDisplay().get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(pitchDisplay);
  EXPECT_EQ(pitchDisplay->label, "Pitch");
  EXPECT_EQ(pitchDisplay->id, SynthPath{env});
  // Three times and four levels, since the pitch envelope has a starting level numbered -1.
  EXPECT_EQ(pitchDisplay->maps.size(), 7u);
  // Stored levels run from 0 to 100 with 50 as the centre, so the drawn level is (v - 50) / 50.
  EXPECT_EQ(jd990BipolarLevel(0), -1);
  EXPECT_EQ(jd990BipolarLevel(50), 0);
  EXPECT_EQ(jd990BipolarLevel(100), 1);
  EXPECT_EQ(jd990EnvDisplayMap(2, filter, sp::time).map(100), 1.0);
  // The section and env elements are dropped from the display's key, which lets different sections
  // feed the same kind of envelope drawing.
  EXPECT_EQ(jd990EnvDisplayMap(2, filter, sp::time).displayKey(), (SynthPath{sp::time, i(2)}));
  EXPECT_EQ(jd990PitchEnvLevelMap(1).displayKey(), (SynthPath{level, i(1)}));

  // Four points and a held sustain: five steps. Start at the bottom, up to the top, the
  // sustain on the centre line held one step, the end level at the bottom.
  const SynthPathInts pitchValues{{{pitch, env, level, i(-1)}, 0},     {{pitch, env, level, i(0)}, 100},  {{pitch, env, level, i(1)}, 50},
                                  {{pitch, env, level, i(2)}, 0},      {{pitch, env, sp::time, i(0)}, 100}, {{pitch, env, sp::time, i(1)}, 100},
                                  {{pitch, env, sp::time, i(2)}, 100}};
  // The transform brings levels from -1..1 to 0..1, so the stored 0, 100, 50 and 0 become the
  // heights 0, 1, 0.5 and 0 of the first four points. A full time of 100 takes one of five steps,
  // or 0.2 of the width.
  EXPECT_EQ(drawn(jd990PitchEnvDisplay(), pitchValues), "0 0, 0.2 1, 0.4 0.5, 0.6 0, 0.8 0, 0.8 0.5, 1 0.5, 1.05 0.475");

  // Filter: all four times full fill the width; amp: its missing fourth level ends at zero.
  SynthPathInts filterValues, ampValues;
  // The loop also stores a level 3 for the amp, which has no such parameter. No amp map reads it,
  // so its curve still falls to 0 at the right edge where the filter's stays at 1.
  for (int n = 0; n < 4; ++n) {
    filterValues.set({filter, env, sp::time, i(n)}, 100);
    filterValues.set({filter, env, level, i(n)}, 100);
    ampValues.set({amp, env, sp::time, i(n)}, 100);
    ampValues.set({amp, env, level, i(n)}, 100);
  }
  EXPECT_EQ(drawn(jd990FilterEnvDisplay(), filterValues), "0 0, 0.2 1, 0.4 1, 0.6 1, 0.8 1, 1 1, 1 1, 1.05 -0.05");
  EXPECT_EQ(drawn(jd990AmpEnvDisplay(), ampValues), "0 0, 0.2 1, 0.4 1, 0.6 1, 0.8 1, 1 0, 1 0, 1.05 -0.05");
  for (const auto* item : {&jd990FilterEnvDisplay(), &jd990AmpEnvDisplay()}) {
    EXPECT_EQ(item->get<PatchControllerPanelItem::DisplayItem>()->id, SynthPath{env});
  }
  // Four times and four levels for the filter; the amp has one level fewer.
  EXPECT_EQ(jd990FilterEnvDisplay().get<PatchControllerPanelItem::DisplayItem>()->maps.size(), 8u);
  EXPECT_EQ(jd990AmpEnvDisplay().get<PatchControllerPanelItem::DisplayItem>()->maps.size(), 7u);
}

// Checks which paths each menu copies and in what order. Filter and amp menus carry the same type
// although their lists have eight and seven paths, so the type alone doesn't tell the length.
TEST(JD990TonePages, EnvelopeMenus) {
  const auto& pitchMenu = menuOf(jd990PitchEnvMenu());
  EXPECT_EQ(pitchMenu.type, "JD990PitchEnvelope");
  EXPECT_EQ(pitchMenu.path, SynthPath{env});
  // Times come first, then levels. The double underscore in the fourth level's neighbour list
  // belongs to level -1, whose minus sign is written as an underscore.
  EXPECT_EQ(pathTexts(pitchMenu.pathsFn(0)), (Strings{"_pitch_env_time_0", "_pitch_env_time_1", "_pitch_env_time_2", "_pitch_env_level__1",
                                                      "_pitch_env_level_0", "_pitch_env_level_1", "_pitch_env_level_2"}));
  const auto& filterMenu = menuOf(jd990FilterEnvMenu());
  const auto& ampMenu = menuOf(jd990AmpEnvMenu());
  EXPECT_EQ(filterMenu.type, "JD990FilterAmpEnvelope");
  EXPECT_EQ(ampMenu.type, "JD990FilterAmpEnvelope");
  EXPECT_EQ(filterMenu.pathsFn(0).size(), 8u);
  EXPECT_EQ(ampMenu.pathsFn(0).size(), 7u);
  // Index 4 is the first level because the four times take 0 to 3.
  EXPECT_EQ(keyOf(filterMenu.pathsFn(0).at(4)), "_filter_env_level_0");
  EXPECT_EQ(keyOf(ampMenu.pathsFn(0).back()), "_amp_env_level_2");
  for (const auto* m : {&pitchMenu, &filterMenu, &ampMenu}) {
    EXPECT_FALSE(m->init);
    EXPECT_FALSE(m->rand);
    EXPECT_TRUE(m->items.empty());
  }

  // Tone C's pitch envelope pasted on tone A's: seven values, times before levels.
  SynthPathInts toneC;
  // Each value tells where it came from: times are 10 to 12 and levels 59 to 62, so a pasted value
  // in the wrong place would show. Level -1 gets 60 - 1 = 59.
  for (int n = 0; n < 3; ++n) toneC.set({tone, i(2), pitch, env, sp::time, i(n)}, 10 + n);
  for (int n = -1; n < 3; ++n) toneC.set({tone, i(2), pitch, env, level, i(n)}, 60 + n);
  const auto state = stateOf(Event::patchReplace(), toneC, SynthPath{tone, i(2)});
  // The pasted keys are local, without the tone index, which is what allows values copied from one
  // tone to land on another.
  const SynthPathInts pasted = copyPaste(pitchMenu, state, pitchMenu);
  EXPECT_EQ(pasted.count(), 7u);
  EXPECT_EQ((pasted[{pitch, env, sp::time, i(1)}]), 11);
  EXPECT_EQ((pasted[{pitch, env, level, i(-1)}]), 59);
}

// Compares six section pages by row sizes and colour, then spells out some rows where labels and
// paths are easy to mix up.
TEST(JD990TonePages, SectionRows) {
  struct Case {
    const char* name;
    const PatchController& page;
    int color;
    std::vector<std::size_t> rows;
  };
  const Case cases[] = {
      {"pitch", jd990PitchController(), 1, {6, 4, 5, 5}},
      {"pitch column", jd990PitchColumnController(), 1, {4, 3, 4, 4, 2, 2}},
      {"filter", jd990FilterController(), 2, {6, 4, 5, 5}},
      {"filter palette", jd990FilterPaletteController(), 2, {4, 3, 4, 4, 2, 2}},
      {"amp", jd990AmpController(), 1, {5, 4, 4, 4}},
      {"amp palette", jd990AmpPaletteController(), 1, {4, 2, 4, 4, 4, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rowSizesOf(c.page), c.rows) << c.name;
    EXPECT_EQ(fields(c.page).color, c.color) << c.name;
    EXPECT_FALSE(fields(c.page).prefix) << c.name;
    ASSERT_EQ(fields(c.page).effects.size(), 1u) << c.name;
  }
  // Pitch labels are one ahead of the path index, because L0 is level -1: "L1" is level 0 and "Sus
  // L" is level 1. The amp page has no such start level, so there "Sus L" is level 2.
  EXPECT_EQ(rowsOf(builder(jd990PitchController(), "")),
            (std::vector<Strings>{{"Coarse@_pitch_coarse", "Fine@_pitch_fine", "Random@_pitch_random", "Keyfollow@_pitch_keyTrk",
                                   "LFO 1@_lfo_0_pitch", "LFO 2@_lfo_1_pitch"},
                                  {"display", "Env > Pitch@_pitch_env_depth", "Velo Sens@_pitch_env_velo", "Key > Time@_pitch_env_time_keyTrk"},
                                  {"spacer", "T1@_pitch_env_time_0", "T2@_pitch_env_time_1", "T3@_pitch_env_time_2", "Velo > Time@_pitch_env_time_velo"},
                                  {"L0@_pitch_env_level__1", "L1@_pitch_env_level_0", "Sus L@_pitch_env_level_1", "L3@_pitch_env_level_2", "spacer"}}));
  EXPECT_EQ(rowsOf(builder(jd990FilterController(), ""))[0][3], "Key > Cutoff@_cutoff_keyTrk");
  EXPECT_EQ(rowsOf(builder(jd990AmpPaletteController(), ""))[4],
            (Strings{"Velo > Env@_amp_env_velo", "Velo > Time@_amp_env_time_velo", "Pan@_pan", "Key > Pan@_pan_keyTrk"}));
  EXPECT_EQ(rowsOf(builder(jd990AmpController(), ""))[3], (Strings{"L1@_amp_env_level_0", "L2@_amp_env_level_1", "Sus L@_amp_env_level_2", "spacer"}));

  const auto& palette = jd990PitchPaletteController();
  EXPECT_EQ(builderIds(palette), (Strings{"wave", "pitch"}));
  // The layout numbers 1 and 6 equal the row counts of the wave page and the pitch column page.
  EXPECT_EQ(JD990PagesFixture::describe(fields(palette).layout), (Strings{"grid [wave:1 h1] [pitch:1 h6]"}));
}

// Both shapes of each page, full and column, go through the same checks, so a change to the shared
// behaviour must keep them alike.
TEST(JD990TonePages, LfoAndControlPages) {
  EXPECT_EQ(Velkor::oneBasedLabel(0, "LFO "), "LFO 1");
  EXPECT_EQ(Velkor::oneBasedLabel(9, "Bank "), "Bank 10");
  for (const auto* page : {&jd990LfoController(), &jd990LfoColumnController()}) {
    // Choosing an LFO renames the wave control to its number counted from 1. The page's other
    // paths stay the same, because the index sits in the prefix.
    EXPECT_EQ(onIndex(*page, 0), (Strings{"setCtrlLabel(_wave, LFO 1)"}));
    EXPECT_EQ(onIndex(*page, 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));
    EXPECT_EQ(fields(*page).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{lfo});
  }
  EXPECT_EQ(rowsOf(builder(jd990LfoColumnController(), "")),
            (std::vector<Strings>{{"LFO@_wave", "Rate@_rate", "Key Trig@_key_trigger"},
                                  {"Delay@_delay", "Fade@_fade", "Offset@_offset"},
                                  {"Pitch@_pitch", "Filter@_filter", "Amp@_amp"}}));
  // The item at _dry has an empty label here; the effect tested below writes the name of the
  // modulation source into it.
  EXPECT_EQ(rowsOf(builder(jd990CtrlController(), "")),
            (std::vector<Strings>{{"Ctrl#_lag", "Amt 1@_depth_0", "Amt 2@_depth_1", "Amt 3@_depth_2", "Amt 4@_depth_3"},
                                  {"#_dry", "Dest 1@_dest_0", "Dest 2@_dest_1", "Dest 3@_dest_2", "Dest 4@_dest_3"}}));

  for (const auto* page : {&jd990CtrlController(), &jd990CtrlColumnController()}) {
    EXPECT_EQ(onIndex(*page, 0), (Strings{"setCtrlLabel(_lag, Ctrl 1)"}));
    EXPECT_EQ(onIndex(*page, 1), (Strings{"setCtrlLabel(_lag, Ctrl 2)"}));

    // The caption reads the voice's own source n, not a path under the tone.
    struct Source {
      int index, value;
      const char* caption;
    };
    // Source 0 is named "Mod" and 5 "Foot"; 9 shows a question mark, so a number without a name
    // still gives a caption.
    for (const Source s : {Source{0, 0, "(Mod)"}, Source{1, 5, "(Foot)"}, Source{0, 9, "(?)"}}) {
      const SynthPath source{common, ctrl, src, i(s.index)};
      const auto state = stateOf(Event::valuesChange({source}), SynthPathInts{{source, s.value}}, SynthPath{tone, i(3), ctrl, i(s.index)}, s.index);
      EXPECT_EQ(onStateText(*page, state), (Strings{std::string("setCtrlLabel(_dry, ") + s.caption + ")"})) << s.value;
    }
    // Another control's source leaves the caption alone.
    const SynthPath other{common, ctrl, src, i(1)};
    EXPECT_TRUE(onStateText(*page, stateOf(Event::valuesChange({other}), SynthPathInts{{other, 2}}, SynthPath{tone, i(0), ctrl, i(0)}, 0)).empty());

    // A stored 50 is no amount: that knob and its destination dim, each k on its own.
    const SynthPath prefix{tone, i(0), ctrl, i(1)};
    SynthPathInts amounts;
    // The neighbours 49 and 51 stay lit while 50 dims, which pins the test to that exact value
    // rather than to a range.
    amounts.set(prefix + SynthPath{depth, i(0)}, 50);
    amounts.set(prefix + SynthPath{depth, i(1)}, 49);
    amounts.set(prefix + SynthPath{depth, i(2)}, 51);
    amounts.set(prefix + SynthPath{depth, i(3)}, 50);
    // Each k reports its state even when it is not dimmed; without the false entries, an item
    // dimmed earlier would stay so. The state holds no source value, so no caption change appears
    // in the list.
    EXPECT_EQ(onStateText(*page, stateOf(Event::patchReplace(), amounts, prefix, 1)),
              (Strings{"dimItem(true, _depth_0, -)", "dimItem(true, _dest_0, -)", "dimItem(false, _depth_1, -)", "dimItem(false, _dest_1, -)",
                       "dimItem(false, _depth_2, -)", "dimItem(false, _dest_2, -)", "dimItem(true, _depth_3, -)", "dimItem(true, _dest_3, -)"}));
  }

  for (const auto* palette : {&jd990LfoPaletteController(), &jd990CtrlPaletteController()}) {
    // One builder makes both copies, and the layout then names them vc0 and vc1.
    EXPECT_EQ(builderIds(*palette), (Strings{"vc*2"}));
    EXPECT_EQ(JD990PagesFixture::describe(fields(*palette).layout), (Strings{"grid [vc0:1 h1] [vc1:1 h1]"}));
  }
}

}  // namespace JD990TonePagesTests
