// The Matrix voice page: its panels and layout, the dimming of the modulation matrix and of the
// LFOs' extra controls, the envelope displays and the envelope copy-and-paste menu.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace MatrixPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Talmund;
using namespace PageEffects;

namespace {

// Returns a reference and not a copy, because the dimming test tells the voice page from a
// sub-page by comparing addresses.
const PatchController& page() { return Matrix6::voiceController(); }

/// Every path a control of the page or of its sub-pages edits, with the sub-page prefixes.
void collectMatrixPaths(const PatchController& p, const SynthPath& prefix, std::set<SynthPath>& out) {
  const auto& f = fields(p);
  // Starts from the prefix handed down and adds the page's own if it is a fixed one. On the first
  // LFO's sub-page, whose prefix is /lfo/0, a control for /speed is thus collected as
  // /lfo/0/speed.
  SynthPath own = prefix;
  if (f.prefix) {
    if (const auto* fixed = f.prefix->get<PatchControllerPrefix::Fixed>()) own = prefix + fixed->path;
  }
  for (const auto& b : f.builders) {
    // Sub-pages are walked with the prefix built up so far, so nested prefixes add up. The results
    // go into one shared set.
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) collectMatrixPaths(*c->child, own, out);
    // Stays null for a builder that is neither a grid nor a panel, such as the child just handled,
    // and the loop then moves on.
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items;
    if (const auto* panel = b.get<PatchControllerBuilder::Panel>()) rows = &panel->items;
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        // Items without a path, such as the mod panel's header texts, and items of another kind,
        // such as the envelope displays, edit nothing and are left out.
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) out.insert(own + *basic->path);
      }
    }
  }
}

}  // namespace

TEST(MatrixPage, ThirteenBuildersAndTenConstraints) {
  const auto& f = fields(page());
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(builderIds(page()),
            (Strings{"env0", "env1", "env2", "lfo0", "lfo1", "osc", "track", "filter", "vca", "mod", "ramp0", "ramp1", "porta"}));
  EXPECT_EQ(f.layout.size(), 10u);
  EXPECT_EQ(f.effects.size(), 10u);

  // The "vca" panel's switch edits the keyboard mode; the mod panel is a header and ten slots.
  EXPECT_EQ(rowsOf(builder(page(), "vca")),
            (std::vector<Strings>{{"VCA1@_amp_0_amt", "←Velo@_amp_0_velo_amt", "Env2→VCA2@_amp_1_env_1_amt", "Keybd Mode@_key_mode"}}));
  const auto& mod = *builder(page(), "mod").get<PatchControllerBuilder::Panel>();
  // Asserted before items[10] is read below, which would run past the end of a shorter panel.
  ASSERT_EQ(mod.items.size(), 11u);
  EXPECT_EQ(mod.items[0].h, 0.5);
  EXPECT_EQ(mod.items[10].h, 1);
  // Row 0 is the header, so row 10 holds slot 9. The slot's controls have no label, which leaves
  // the text before "@" empty.
  EXPECT_EQ(rowsOf(builder(page(), "mod"))[10], (Strings{"@_mod_9_src", "@_mod_9_amt", "@_mod_9_dest"}));

  // Every parameter of the voice has its one control, and nothing else is edited.
  std::set<SynthPath> edited;
  collectMatrixPaths(page(), {}, edited);
  std::set<SynthPath> expected;
  for (const auto& parm : Matrix6::voiceParms()) expected.insert(parm.path);
  // Comparing the sets for equality works in both directions: a parameter without a control fails,
  // and so does a control whose path is no voice parameter.
  EXPECT_EQ(edited, expected);
}

TEST(MatrixPage, DimmingFollowsThePageState) {
  // The values use paths as the page under test sees them: the voice page takes /mod/3/src in
  // full, while the LFO's sub-page takes /wave without its /lfo/0 prefix.
  struct Case {
    const char* name;
    const PatchController& on;
    SynthPathInts values;
    Strings expected;
  };
  const auto& lfo0 = child(page(), "lfo0");
  const Strings slotDimmed{"dimItem(true, _mod_3_src, -)", "dimItem(true, _mod_3_amt, -)", "dimItem(true, _mod_3_dest, -)"};
  const Strings slotShown{"dimItem(false, _mod_3_src, -)", "dimItem(false, _mod_3_amt, -)", "dimItem(false, _mod_3_dest, -)"};
  // A slot is dimmed when its source, amount or destination is 0. The amount of -1 shows that the
  // test is for zero and not for a positive number. On the LFO the two rules are independent: the
  // sampled source is lit at wave 6 and dimmed at 5, and the retrigger point is dimmed when the
  // trigger is 0.
  const std::vector<Case> cases{
      {"Env 1 / 0 / VCF Freq", page(), {{{mod, i(3), src}, 1}, {{mod, i(3), amt}, 0}, {{mod, i(3), dest}, 9}}, slotDimmed},
      {"amount -1", page(), {{{mod, i(3), src}, 1}, {{mod, i(3), amt}, -1}, {{mod, i(3), dest}, 9}}, slotShown},
      {"source Unused", page(), {{{mod, i(3), src}, 0}, {{mod, i(3), amt}, 40}, {{mod, i(3), dest}, 9}}, slotDimmed},
      {"destination Unused", page(), {{{mod, i(3), src}, 4}, {{mod, i(3), amt}, 40}, {{mod, i(3), dest}, 0}}, slotDimmed},
      {"wave 5", lfo0, {{{wave}, 5}, {{trigger}, 1}}, {"dimItem(true, _sample_src, 0)", "dimItem(false, _retrigger_pt, 0)"}},
      {"wave 6", lfo0, {{{wave}, 6}, {{trigger}, 1}}, {"dimItem(false, _sample_src, 0)", "dimItem(false, _retrigger_pt, 0)"}},
      {"trigger Off", lfo0, {{{wave}, 6}, {{trigger}, 0}}, {"dimItem(false, _sample_src, 0)", "dimItem(true, _retrigger_pt, 0)"}},
  };
  for (const auto& c : cases) {
    Strings got = onStateText(c.on, replaced(c.values));
    // Of the voice page, only the slot under test.
    if (&c.on == &page()) {
      // The voice page reports on its other slots as well, so the lines that mention slot 3 are
      // picked out. The LFO's lines are compared whole, in order.
      Strings slot;
      for (const auto& s : got) {
        if (s.find("_mod_3_") != std::string::npos) slot.push_back(s);
      }
      got = slot;
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(MatrixPage, LfoKnobsReachTheirOwnModulations) {
  struct Case {
    const char* id;
    Strings row0, row1;
  };
  // The two LFOs differ in two knobs: the first has its speed moved by pressure and its amplitude
  // by ramp 0, the second by the keyboard and ramp 1. Swapping them would leave the number of
  // controls unchanged, so the rows are spelled out.
  for (const auto& c : std::vector<Case>{
           {"lfo0",
            {"LFO 1@_wave", "Speed@_speed", "←Press@_speed_pressure_amt", "Sampled@_sample_src"},
            {"Amp@_amp", "←Ramp1@_ramp_0_amt", "Trig Mode@_trigger", "Retrig Pt@_retrigger_pt", "Lag@_lag"}},
           {"lfo1",
            {"LFO 2@_wave", "Speed@_speed", "←Keybd@_speed_key_amt", "Sampled@_sample_src"},
            {"Amp@_amp", "←Ramp2@_ramp_1_amt", "Trig Mode@_trigger", "Retrig Pt@_retrigger_pt", "Lag@_lag"}},
       }) {
    const auto& sub = child(page(), c.id);
    EXPECT_EQ(rowsOf(builder(sub, "")), (std::vector<Strings>{c.row0, c.row1})) << c.id;
  }
  // Dereferences the prefix without a check, so it suits sub-pages with a fixed prefix, as the
  // three asked for here have.
  const auto prefixOf = [](const char* id) { return fields(child(page(), id)).prefix->get<PatchControllerPrefix::Fixed>()->path; };
  EXPECT_EQ((prefixOf("lfo0") + SynthPath{speed, pressure, amt}), (SynthPath{lfo, i(0), speed, pressure, amt}));
  EXPECT_EQ(prefixOf("lfo1"), (SynthPath{lfo, i(1)}));
  EXPECT_EQ(prefixOf("env2"), (SynthPath{env, i(2)}));
}

TEST(MatrixPage, EnvelopesDrawAndCopyTheirShape) {
  const auto& env1 = child(page(), "env0");
  // The display is the first item of the first row in the sub-page's unnamed grid, ahead of the
  // knobs.
  const auto& display =
      *builder(env1, "").get<PatchControllerBuilder::Grid>()->items[0].items[0].get<PatchControllerPanelItem::DisplayItem>();
  EXPECT_EQ(display.label, "Env 1 (VCF Freq)");
  EXPECT_EQ(display.id, (SynthPath{env}));
  ASSERT_EQ(display.maps.size(), 5u);
  std::vector<std::string> keys;
  for (const auto& m : display.maps) keys.push_back(m.get<PatchControllerDisplayMap::Src>()->path.stringPath());
  EXPECT_EQ(keys, (std::vector<std::string>{"/delay", "/attack", "/decay", "/sustain", "/release"}));
  // The display works in fractions of 1 rather than in stored values: 63 becomes 1.0 and 0 stays
  // 0.0.
  EXPECT_DOUBLE_EQ(display.maps[1].map(63), 1.0);
  EXPECT_DOUBLE_EQ(display.maps[2].map(0), 0.0);

  // Copy from envelope 1, paste into envelope 3: the five stages only, under envelope 3.
  const auto& from = menu(env1, "Matrix6Envelope");
  const auto& to = menu(child(page(), "env2"), "Matrix6Envelope");
  EXPECT_EQ(from.path, (SynthPath{env}));
  // Amplitude, velocity and mode are given values as well, so that the result below proves they
  // are not copied along with the stages.
  const SynthPathInts env1Values{{{env, i(0), delay}, 1},   {{env, i(0), attack}, 2}, {{env, i(0), decay}, 3}, {{env, i(0), sustain}, 4},
                                 {{env, i(0), release}, 5}, {{env, i(0), amp}, 60},   {{env, i(0), velo}, -7}, {{env, i(0), mode}, 2}};
  const SynthPathInts pasted = copyPaste(from, replaced(env1Values, SynthPath{env, i(0)}), to);
  // The pasted keys name the stage alone, without an envelope index. That is what lets a shape
  // taken from /env/0 land under /env/2.
  EXPECT_EQ(pasted, (SynthPathInts{{{delay}, 1}, {{attack}, 2}, {{decay}, 3}, {{sustain}, 4}, {{release}, 5}}));
}

}  // namespace MatrixPageTests
