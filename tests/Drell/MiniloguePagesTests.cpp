// The minilogue program editor: the container with its sequencer settings, the main page with
// the voice-mode depth control, the step columns and the motion page.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "Fixtures/SeededRandom.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MiniloguePagesTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Voice = Drell::Minilogue::Voice;
using Event = PatchControllerState::Event;

namespace {

// The knob and the menu are two controls for one stored parameter. Their ids are not parameter
// paths: whichever is turned, the value is stored at the depth path below.
const SynthPath depthKnob{depth};
const SynthPath depthMenu{depth, op};
const SynthPath modePath{voice, mode};
const SynthPath depthPath{voice, mode, depth};

/// What the depth controls show for a stored mode and depth (either may be missing).
struct DepthView {
  // The defaults stand for "never set": a value of -1, an empty range or an empty option list in a
  // result means that the page sent no such change for that control.
  std::string knobLabel, menuLabel;
  bool knobHidden = false, menuHidden = false;
  int knobValue = -1, menuValue = -1;
  IntRange knobRange{0, 0};
  OptionMap menuOptions;
};

// A missing mode or depth is left out of the values altogether, which is a different case from
// storing 0.
DepthView depthView(std::optional<int> mode, std::optional<int> raw) {
  SynthPathInts values;
  if (mode) values.set(modePath, *mode);
  if (raw) values.set(depthPath, *raw);
  DepthView v;
  // Changes are applied in the order the page emits them, so a later one for the same control
  // wins, as it would on screen. Labels, dimming and values for any path but the knob's are booked
  // to the menu.
  for (const auto& c : onState(Voice::mainController(), replaced(values))) {
    if (const auto* l = c.get<PatchControllerAttrChange::SetCtrlLabel>())
      (l->path == depthKnob ? v.knobLabel : v.menuLabel) = l->label.value_or("");
    if (const auto* d = c.get<PatchControllerAttrChange::DimItem>()) (d->path == depthKnob ? v.knobHidden : v.menuHidden) = d->dim;
    if (const auto* s = c.get<PatchControllerAttrChange::SetValue>()) (s->path == depthKnob ? v.knobValue : v.menuValue) = s->value;
    if (const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>()) {
      const auto* span = cfg->param.get<PatchControllerConfigParam::Span>();
      // Only span configurations matter here; other kinds carry neither a range nor options.
      if (!span) continue;
      if (cfg->path == depthKnob) v.knobRange = span->span.range();
      if (cfg->path == depthMenu) v.menuOptions = span->span.options();
    }
  }
  return v;
}

/// What turning a depth control to a position stores, in a stored mode.
Strings depthStored(const SynthPath& id, std::optional<int> mode, int position) {
  SynthPathInts values;
  if (mode) values.set(modePath, *mode);
  // The stored mode is already in the state, with an event that reports no changed values, so the
  // result depends on the mode alone and not on a mode change happening at the same moment.
  return onControl(Voice::mainController(), id, stateOf(Event::valuesChange({}), values), {{id, position}});
}

// Builds the text that the fixture gives for a single parameter change, so that expectations can
// be compared as strings.
std::string stored(const SynthPath& path, int value) { return "patchChange(params " + keyOf(path) + "=" + std::to_string(value) + ")"; }

// The program's controller must be the paged kind: the pointer is dereferenced without a test, so
// another kind would crash the test and not fail it.
const PatchController::Paged& container() { return *Voice::controller().get<PatchController::Paged>(); }

}  // namespace

TEST(MiniloguePages, MainPagePanelsAndLayout) {
  const auto& page = Voice::mainController();
  EXPECT_EQ(builderIds(page), (Strings{"osc1", "osc2", "mix", "filter", "ampEnv", "env", "porta", "lfo", "delay", "mode", "oct"}));
  // In these row texts "@" joins a label to the parameter a control edits directly, and "#" to a
  // control that the page's effects have to serve.
  EXPECT_EQ(rowsOf(builder(page, "osc2"))[1],
            (Strings{"Cross Mod@" + keyOf({cross, mod, depth}), "Pitch Env@" + keyOf({osc, i(1), pitch, env, amt}),
                     "Sync@" + keyOf({sp::sync}), "Ring@" + keyOf({ringMod})}));
  EXPECT_EQ(rowsOf(builder(page, "mode")),
            (std::vector<Strings>{{"Voice Mode@" + keyOf(modePath), "VMD#" + keyOf(depthKnob), "VMD#" + keyOf(depthMenu),
                                   "Slider@" + keyOf({slider}), "Bend Up@" + keyOf({bend, up}), "Bend Down@" + keyOf({bend, down})}}));
  EXPECT_EQ(fields(page).layout.size(), 7u);
  // One control for every sound parameter and two for the depth.
  std::size_t controls = 0;
  for (const auto& id : builderIds(page)) {
    for (const auto& row : rowsOf(builder(page, id))) controls += row.size();
  }
  // The count catches a control that is dropped or added by accident, which the panel ids alone
  // would not show.
  EXPECT_EQ(controls, 53u);
}

TEST(MiniloguePages, TheDepthControlFollowsTheVoiceMode) {
  // In Poly the ten-bit depth is shown in nine positions. Raw 512 shows as 4, and turning to 4
  // stores 512 again; the top position 8 stores 1023, the highest ten-bit value.
  const DepthView poly = depthView(0, 512);
  EXPECT_EQ(poly.knobLabel, "Invert");
  EXPECT_EQ(poly.menuLabel, "Invert");
  EXPECT_FALSE(poly.knobHidden);
  EXPECT_TRUE(poly.menuHidden);
  EXPECT_EQ(poly.knobValue, 4);
  EXPECT_EQ(poly.knobRange, (IntRange{0, 8}));
  EXPECT_TRUE(poly.menuOptions.empty());
  EXPECT_EQ(depthStored(depthKnob, 0, 4), (Strings{stored(depthPath, 512)}));

  // Scaling does not keep every raw value: 1000 shows as 49, but turning the knob to 49 stores
  // 1003. A stored depth must therefore stay untouched until the user really turns the control.
  EXPECT_EQ(depthView(2, 1000).knobValue, 49);
  EXPECT_EQ(depthView(2, 1000).knobLabel, "Detune");
  EXPECT_EQ(depthStored(depthKnob, 2, 49), (Strings{stored(depthPath, 1003)}));

  const DepthView chord = depthView(4, 1023);
  EXPECT_EQ(chord.menuLabel, "Chord");
  EXPECT_TRUE(chord.knobHidden);
  EXPECT_FALSE(chord.menuHidden);
  ASSERT_EQ(chord.menuOptions.size(), 14u);
  // The shown value is used as a key into the options, so this checks both that the key exists and
  // that the top raw depth picks this chord.
  EXPECT_EQ(chord.menuOptions.at(chord.menuValue), "Maj7b5");

  // The scale depends on the mode. Position 11 already reaches 1023 in mode 5, while the chord
  // menu of mode 4 has 14 entries to spread over the same raw range.
  EXPECT_EQ(depthStored(depthMenu, 5, 11), (Strings{stored(depthPath, 1023)}));
  EXPECT_EQ(depthStored(depthMenu, 5, 0), (Strings{stored(depthPath, 0)}));
  EXPECT_EQ(depthView(6, 0).menuOptions.at(12), "Random 3");

  // Mono and Sidechain show the raw depth and store it back unchanged.
  for (int mode : {3, 7}) {
    EXPECT_EQ(depthView(mode, 777).knobValue, 777) << mode;
    EXPECT_EQ(depthStored(depthKnob, mode, 777), (Strings{stored(depthPath, 777)})) << mode;
  }
  // No mode is Poly; a mode beyond the list is Mono.
  EXPECT_EQ(depthView(std::nullopt, 512).knobLabel, "Invert");
  // Position 8 storing 1023 shows that a missing mode uses the Poly scale for storing as well as
  // for the label.
  EXPECT_EQ(depthStored(depthKnob, std::nullopt, 8), (Strings{stored(depthPath, 1023)}));
  EXPECT_EQ(depthView(8, 300).knobLabel, "Sub");
  EXPECT_EQ(depthView(8, 300).knobValue, 300);
  // A missing depth is shown as 0, not left unset: the -1 default of the view would remain if the
  // page sent no value.
  EXPECT_EQ(depthView(0, std::nullopt).knobValue, 0);
}

TEST(MiniloguePages, TheContainerAndItsTempoKnob) {
  const auto& paged = container();
  const auto* switcher = paged.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->id, "switch");
  const auto* map = paged.pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  // Eight switch positions share five pages, so some positions lead to the same page and differ
  // only in how it is used.
  EXPECT_EQ(map->keys.size(), 8u);
  EXPECT_EQ(map->pages.size(), 5u);
  EXPECT_EQ(paged.pages.page(6).get(), map->pages.at({motion}).get());
  const auto& motionPage = *paged.pages.page(6)->get<PatchController::Patch>();
  // The motion page is written once for a slot, and its prefix turns the page's index into the
  // sequence it edits: index 2 gives the third one.
  ASSERT_TRUE(motionPage.prefix);
  EXPECT_EQ(motionPage.prefix->path(2), (SynthPath{seq, i(2)}));
  EXPECT_EQ(rowsOf(paged.builders[1]), (std::vector<Strings>{{"Tempo#" + keyOf({tempo}), "Step Length@" + keyOf({step, length}),
                                                              "Step Resolution@" + keyOf({step, resolution}), "Swing@" + keyOf({swing}),
                                                              "Def Gate Time@" + keyOf({sp::gate, sp::time})}}));

  // The container's effects are moved to a bare page with no panels, so that the tempo knob can be
  // driven alone through the same fixture calls as an ordinary page.
  PatchController asPage = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {}, paged.effects);
  EXPECT_EQ(onSetup(asPage), (Strings{"configCtrl(" + keyOf({tempo}) + ", span 50...300+0)"}));
  // The tempo is stored in tenths and the knob shows whole units: 1205 shows as 120. Turning to
  // 121 stores 1210, so the tenths are lost as soon as the knob is moved.
  EXPECT_TRUE(contains(onStateText(asPage, replaced(SynthPathInts{{{tempo}, 1205}})), "setValue(" + keyOf({tempo}) + ", 120)"));
  EXPECT_EQ(onControl(asPage, {tempo}, replaced({}), {{{tempo}, 121}}), (Strings{stored({tempo}, 1210)}));
}

TEST(MiniloguePages, StepColumns) {
  const auto note = Voice::stepColumn(5, sp::note);
  const auto rows = rowsOf(builder(note, ""));
  // Four rows for the four sequences, then the step's own switch. Labels count from 1 and paths
  // from 0: step 5 is labelled 6.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2], (Strings{"Note 3@" + keyOf({seq, i(2), step, i(5), sp::note})}));
  EXPECT_EQ(rows[4], (Strings{"6@" + keyOf({step, i(5), on})}));
  EXPECT_EQ(rowsOf(builder(Voice::stepColumn(0, velo), ""))[3], (Strings{"Velo 4@" + keyOf({seq, i(3), step, i(0), velo})}));
  // The switch belongs to the step and not to one sequence, so turning it off dims the whole
  // column.
  const SynthPathInts off{{{step, i(5), on}, 0}};
  EXPECT_TRUE(contains(onStateText(note, replaced(off)), "dimPanel(true, -, -)"));

  const auto gate = Voice::gateStepColumn(5);
  const SynthPath gatePath{seq, i(1), step, i(5), sp::gate};
  EXPECT_EQ(rowsOf(builder(gate, ""))[1], (Strings{"Gate 2#" + keyOf(gatePath)}));
  // Raw gates from 73 upward share the one position 73: 100 is expected to show as 73, while 72
  // stays 72.
  const auto shown = [&](int v) {
    return contains(onStateText(gate, replaced(SynthPathInts{{gatePath, v}})),
                    "setValue(" + keyOf(gatePath) + ", " + std::to_string(v < 73 ? v : 73) + ")");
  };
  EXPECT_TRUE(shown(100));
  EXPECT_TRUE(shown(72));
  EXPECT_EQ(onControl(gate, gatePath, replaced({}), {{gatePath, 72}}), (Strings{stored(gatePath, 72)}));
  // The tie position stores 127, the top of the range, and not 73. A raw gate of 100 would thus
  // become 127 once the user sets the tie again.
  EXPECT_EQ(onControl(gate, gatePath, replaced({}), {{gatePath, 73}}), (Strings{stored(gatePath, 127)}));
  EXPECT_TRUE(contains(onSetup(gate), "configCtrl(" + keyOf(gatePath) + ", span 0...73+0)"));
  const auto gateIso = std::get<ParmSpan::IsoS>(Voice::gateTimeSpan().kind).iso;
  EXPECT_EQ(gateIso.forward(72), "100%");
  EXPECT_EQ(gateIso.forward(73), "Tie");
}

TEST(MiniloguePages, TheMotionPageEditsOneSlot) {
  const auto& page = Voice::motionController();
  EXPECT_EQ(builderIds(page), (Strings{"steps", "array", "dest", "button", "space"}));
  const auto* array = Voice::motionDataController().get<PatchController::Data>();
  ASSERT_TRUE(array);
  // Sixteen steps with two data values each. An array index maps to step index / 2 and value index
  // % 2, so 5 is the second value of step 2.
  EXPECT_EQ(array->count, 32);
  EXPECT_EQ(array->path(5), (SynthPath{step, i(2), motion, data, i(1)}));
  EXPECT_EQ(array->path(0), (SynthPath{step, i(0), motion, data, i(0)}));
  EXPECT_EQ(array->span.range(), (IntRange{0, 255}));

  EXPECT_TRUE(contains(onStateText(page, replaced(SynthPathInts{{{motion, on}, 0}})), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(page, replaced(SynthPathInts{{{motion, on}, 1}})), "dimPanel(false, -, -)"));
  EXPECT_TRUE(contains(onIndex(page, 2), "setCtrlLabel(" + keyOf({button}) + ", Motion 3)"));

  const auto& edit = menu(page, "Minilogue-Motion");
  const auto paths = edit.pathsFn(0);
  // Three paths for each of sixteen steps: the switch first, then the two data values. Index 3
  // therefore starts step 1, and every index divisible by 3 is a switch. The loops below rely on
  // this order.
  ASSERT_EQ(paths.size(), 48u);
  EXPECT_EQ(paths[3], (SynthPath{step, i(1), motion, on}));
  EXPECT_EQ(paths[47], (SynthPath{step, i(15), motion, data, i(1)}));
  const auto init = edit.init(0);
  ASSERT_EQ(init.size(), 48u);
  // A fresh slot has its steps switched off and its data at 127.
  for (std::size_t k = 0; k < 48; ++k) EXPECT_EQ(init[k], k % 3 == 0 ? 0 : 127) << k;
  // The seeded source replaces the random numbers for as long as this object lives, so it has to
  // stay in scope over the loop to make the runs repeatable.
  ScopedRandomSource source(zv::testing::seeded(31));
  // Collected over all runs: the final check wants both 0 and 1 to have turned up, which a range
  // check alone would not prove.
  std::set<int> switches;
  for (int run = 0; run < 20; ++run) {
    const auto random = edit.rand(0);
    for (std::size_t k = 0; k < 48; k += 3) switches.insert(random[k]);
    ASSERT_EQ(random.size(), 48u);
    for (std::size_t k = 0; k < 48; ++k) {
      EXPECT_GE(random[k], 0);
      EXPECT_LE(random[k], k % 3 == 0 ? 1 : 255);
    }
  }
  EXPECT_EQ(switches, (std::set<int>{0, 1}));
  // The slot's own switch, destination and smoothing stay out of the menu's paths, so initializing
  // or randomizing the steps leaves them as they are.
  for (const auto& p : paths) {
    EXPECT_NE(p, (SynthPath{motion, on}));
    EXPECT_NE(p, (SynthPath{motion, dest}));
    EXPECT_NE(p, (SynthPath{motion, smooth}));
  }
}

}  // namespace MiniloguePagesTests
