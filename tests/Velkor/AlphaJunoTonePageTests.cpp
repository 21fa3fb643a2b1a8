/*
 * Checks the tone page as data: its panels and controls, the state changes that dim two knobs, and
 * the path of its envelope drawing. Helpers here and in the included fixture turn builders, rows
 * and commands into strings and lists that can be compared whole. The envelope sits on a child
 * page of its own, so tests that need it go through the first builder of the outer page. The
 * drawing function is called directly, with values already scaled to the range 0 to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace AlphaJunoTonePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using namespace PageEffects;
using PathCommand = PatchControllerDisplay::PathCommand;

namespace {

const PatchController& page() { return alphaJunoToneController(); }

/// The items of a panel builder, in row order.
std::vector<PatchControllerPanelItem> itemsOf(const PatchControllerBuilder& b) {
  // The builder must be a panel, since the result of get is used without a check. The outer page's
  // "env" builder is a child page, so the tests pass the panels inside it instead.
  std::vector<PatchControllerPanelItem> out;
  // Row boundaries are lost here; tests that care about them compare rowsOf instead.
  for (const auto& row : b.get<PatchControllerBuilder::Panel>()->items) out.insert(out.end(), row.items.begin(), row.items.end());
  return out;
}

/// The end points of the drawing's lines and curves, as "x y".
std::vector<std::string> points(const DisplayValues& values) {
  std::vector<std::string> out;
  // Each command adds one entry, also when it is none of the three kinds below, so an index into
  // this list is the index of the command. Control points are left out and have checks of their
  // own.
  for (const auto& c : alphaJunoEnvPath(values)) {
    DisplayPoint p;
    if (const auto* m = c.get<PathCommand::Move>()) p = m->to;
    if (const auto* l = c.get<PathCommand::AddLine>()) p = l->to;
    if (const auto* k = c.get<PathCommand::AddCurve>()) p = k->to;
    // %g drops trailing zeros and rounds to six significant digits, so a sum such as
    // 0.6000000000000001 still compares equal to "0.6".
    out.push_back(formatNumber("%g", p.x) + " " + formatNumber("%g", p.y));
  }
  return out;
}

DisplayValues envValues(double times, double levels) {
  DisplayValues v;
  // Four times but three levels, because the last stage always ends at zero. The sp:: is needed: a
  // bare time would be ambiguous with the C library's function.
  for (int n = 0; n < 4; ++n) v[{sp::time, i(n)}] = times;
  for (int n = 0; n < 3; ++n) v[{level, i(n)}] = levels;
  return v;
}

}  // namespace

TEST(AlphaJunoTonePage, PanelsHoldEveryParameterOnce) {
  const auto& f = fields(page());
  EXPECT_FALSE(f.prefix);
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  EXPECT_EQ(builderIds(page()), (Strings{"env", "osc", "filter", "amp", "lfo", "chorus"}));
  const auto* env = f.builders[0].get<PatchControllerBuilder::Child>();
  ASSERT_TRUE(env);
  EXPECT_EQ(env->color, 2);
  EXPECT_FALSE(env->clearBG);

  // 28 controls in these five panels; with the eight envelope knobs they make the 36 parameters
  // compared at the end.
  const std::pair<std::string, std::size_t> counts[] = {{"osc", 13}, {"filter", 8}, {"amp", 3}, {"lfo", 2}, {"chorus", 2}};
  std::vector<SynthPath> bound;
  for (const auto& [id, count] : counts) {
    const auto& b = builder(page(), id);
    const auto* panel = b.get<PatchControllerBuilder::Panel>();
    EXPECT_EQ(panel->color, id == "filter" ? 3 : 1) << id;
    EXPECT_FALSE(panel->clearBG) << id;
    EXPECT_TRUE(panel->prefix.empty()) << id;
    const auto items = itemsOf(b);
    EXPECT_EQ(items.size(), count) << id;
    // Each item has to be a basic one with a path, as both are dereferenced here. Full paths are
    // collected, ready for the comparison with the parameter table.
    for (const auto& item : items) bound.push_back(*item.get<PatchControllerPanelItem::Basic>()->path);
  }
  EXPECT_EQ(rowsOf(builder(page(), "osc")),
            (std::vector<Strings>{{"Pulse Wave@_osc_wave_pulse", "PW(M)@_osc_pw_depth", "Range@_osc_range"},
                                  {"Saw Wave@_osc_wave_saw", "PWM Rate@_osc_pw_rate", "Bend@_bend"},
                                  {"Sub Wave@_osc_wave_sub", "Sub Lvl@_osc_sub_level", "Noise@_osc_noise_level"},
                                  {"LFO Amt@_pitch_lfo", "Env Amt@_pitch_env", "Env Mode@_pitch_env_mode", "Aftertouch@_pitch_aftertouch"}}));
  EXPECT_EQ(rowsOf(builder(page(), "filter"))[2], (Strings{"Env Mode@_filter_env_mode", "Env Amt@_filter_env"}));

  // The envelope page: its drawing beside eight knobs under [env].
  const auto& envPage = *env->child;
  const auto& ef = fields(envPage);
  ASSERT_TRUE(ef.prefix);
  EXPECT_EQ(ef.prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{sp::env}));
  EXPECT_EQ(ef.color, 2);
  EXPECT_EQ(builderIds(envPage), (Strings{"env", "knobs"}));
  EXPECT_EQ(rowsOf(builder(envPage, "env")), (std::vector<Strings>{{"display"}}));
  const auto knobs = itemsOf(builder(envPage, "knobs"));
  EXPECT_EQ(knobs.size(), 8u);
  for (const auto& item : knobs) {
    const auto* basic = item.get<PatchControllerPanelItem::Basic>();
    EXPECT_TRUE(basic->control.get<PatchControllerControl::Knob>());
    // Paths on the envelope page are relative to its prefix, so it is put back before the
    // comparison: time/3 becomes env/time/3.
    bound.push_back(SynthPath{sp::env} + *basic->path);
  }

  // One control for each of the tone's 36 parameters.
  std::vector<SynthPath> parms = AlphaJunoTone::parms().paths();
  // The page and the table use different orders, so both are sorted. They stay vectors and not
  // sets, so a parameter bound twice makes the list longer and fails, just as a missing one does.
  std::sort(parms.begin(), parms.end());
  std::sort(bound.begin(), bound.end());
  EXPECT_EQ(bound, parms);
}

TEST(AlphaJunoTonePage, WavesArePicturesAndControlsTheirKind) {
  int pictures = 0;
  // The "env" builder is not in this list because it is a child page, which itemsOf cannot read.
  // Its knobs are checked in the test above.
  for (const auto& id : {"osc", "filter", "amp", "lfo", "chorus"}) {
    for (const auto& item : itemsOf(builder(page(), id))) {
      const auto* basic = item.get<PatchControllerPanelItem::Basic>();
      EXPECT_FALSE(basic->id);
      EXPECT_FALSE(basic->width);
      const auto& path = *basic->path;
      if (const auto* img = basic->control.get<PatchControllerControl::ImgSelect>()) {
        ++pictures;
        EXPECT_EQ(img->w, 120);
        EXPECT_EQ(img->h, 40);
        EXPECT_FALSE(img->images);
        EXPECT_FALSE(img->spacing);
        EXPECT_TRUE(path.starts(SynthPath{osc, wave})) << path.stringPath();
        // The waves are option lists as well, so without this they would be expected to be
        // switches below.
        continue;
      }
      const auto* p = AlphaJunoTone::patchTruss()->parm(path);
      ASSERT_TRUE(p) << path.stringPath();
      // Option lists are switches, the one on/off value a checkbox, numbers knobs.
      if (p->span.isOptions()) {
        EXPECT_TRUE(basic->control.get<PatchControllerControl::Switsch>()) << path.stringPath();
      } else if (path == SynthPath{chorus}) {
        EXPECT_TRUE(basic->control.get<PatchControllerControl::Checkbox>());
      } else {
        EXPECT_TRUE(basic->control.get<PatchControllerControl::Knob>()) << path.stringPath();
      }
    }
  }
  // The loop alone would accept a wave shown as a plain switch; the count makes that fail.
  EXPECT_EQ(pictures, 3);
}

TEST(AlphaJunoTonePage, PulseWidthKnobsShowOnlyForModulatedWaves) {
  const SynthPath pulseWave{osc, wave, pulse}, sawWave{osc, wave, saw};
  struct Case {
    int pulse, saw;
    bool hidden;
  };
  // Value 3 in either wave keeps the knobs visible. The pair 2/5 has a saw value above 3, so a
  // rule of "3 or more" would not pass.
  const Case cases[] = {{3, 0, false}, {0, 3, false}, {3, 3, false}, {0, 0, true}, {2, 5, true}, {1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pulse) + "/" + std::to_string(c.saw));
    const std::string hidden = c.hidden ? "true" : "false";
    // Both knobs get a command in either state, so choosing a modulated wave brings back what
    // another one dimmed. The cutoff value goes along to show that an unrelated parameter adds no
    // command.
    EXPECT_EQ(onStateText(page(), replaced({{pulseWave, c.pulse}, {sawWave, c.saw}, {{cutoff}, 9}})),
              (Strings{"dimItem(" + hidden + ", _osc_pw_depth, 0)", "dimItem(" + hidden + ", _osc_pw_rate, 0)"}));
  }
  // Without both waves nothing changes.
  EXPECT_TRUE(onStateText(page(), replaced({{pulseWave, 0}})).empty());
  EXPECT_TRUE(onStateText(page(), replaced({{sawWave, 0}})).empty());
}

// Each of the four times takes up to a fifth of the width and the held sustain a fixed fifth, so 4
// x 0.2 + 0.2 = 1. The six commands are the start, three stages that end at the three levels, the
// hold and the release.
TEST(AlphaJunoTonePage, EnvelopeDrawing) {
  const auto* envBuilder = builder(*fields(page()).builders[0].get<PatchControllerBuilder::Child>()->child, "env")
                               .get<PatchControllerBuilder::Panel>();
  const auto* display = envBuilder->items.at(0).items.at(0).get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  EXPECT_FALSE(display->label);
  EXPECT_EQ(display->id, (SynthPath{sp::env}));
  std::vector<std::string> keys;
  for (const auto& map : display->maps) {
    keys.push_back(map.displayKey().stringPath());
    // Parameter values from 0 to 127 reach the drawing as 0 to 1, the scale that envValues uses.
    EXPECT_DOUBLE_EQ(map.map(127), 1);
    EXPECT_DOUBLE_EQ(map.map(0), 0);
  }
  // The keys carry no env prefix, and they are the same seven that envValues fills in. A key that
  // differed would be drawn as zero.
  EXPECT_EQ(keys, (std::vector<std::string>{"/time/0", "/time/1", "/time/2", "/time/3", "/level/0", "/level/1", "/level/2"}));

  // The longest times just fill the width.
  EXPECT_EQ(points(envValues(1, 1)), (std::vector<std::string>{"0 0", "0.2 1", "0.4 1", "0.6 1", "0.8 1", "1 0"}));
  // All at zero: along the base line to the end of the held sustain.
  EXPECT_EQ(points(envValues(0, 0)), (std::vector<std::string>{"0 0", "0 0", "0 0", "0 0", "0.2 0", "0.2 0"}));
  // Missing values count as zero.
  DisplayValues some{{{sp::time, i(1)}, 0.5}, {{level, i(2)}, 0.25}};
  // Time 1 moves x by 0.5 x 0.2 = 0.1. Time 2 is missing, so the rise to 0.25 is upright; the hold
  // adds 0.2 and the release, without a time, drops straight down at 0.3.
  EXPECT_EQ(points(some), (std::vector<std::string>{"0 0", "0 0", "0.1 0", "0.1 0.25", "0.3 0.25", "0.3 0"}));

  // The decay into the sustain bends towards the sustain level.
  const auto commands = alphaJunoEnvPath(envValues(0.5, 0.5));
  // With all times at 0.5 each stage is 0.1 wide, so this one runs from x 0.2 to 0.3 and its
  // control point lies halfway.
  const auto* decay = commands[3].get<PathCommand::AddCurve>();
  ASSERT_TRUE(decay);
  EXPECT_DOUBLE_EQ(decay->controlPoint1.x, 0.25);
  EXPECT_DOUBLE_EQ(decay->controlPoint1.y, 0.5);
  const auto* release = commands[5].get<PathCommand::AddCurve>();
  ASSERT_TRUE(release);
  // The hold ends at 0.3 + 0.2 = 0.5. The release bends around the point on the base line right
  // below its start, so it falls steeply first and then levels out.
  EXPECT_DOUBLE_EQ(release->controlPoint1.x, 0.5);
  EXPECT_DOUBLE_EQ(release->controlPoint1.y, 0);
}

}  // namespace AlphaJunoTonePageTests
