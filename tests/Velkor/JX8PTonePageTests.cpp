/*
 * Checks the tone page and the envelope page by turning their builders, layout constraints and
 * menus into strings, paths and values that can be compared whole. The first test gathers the
 * bound controls of the tone page, adds those of the envelope page once per envelope, and holds
 * the sum against the tone's parameter list. The rest cover the layout, the option texts, and the
 * envelope page's numbering, display scaling and copying. The envelope page names its controls
 * relative to one envelope, so a full path needs the prefix that controls puts in front.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JX8P/JX8P.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace JX8PTonePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using namespace PageEffects;
using Constraint = PatchControllerConstraint;

namespace {

const PatchController& page() { return jx8pToneController(); }
const PatchController& envPage() { return jx8pEnvController(); }

// Items are joined by single spaces, and %g drops trailing zeros, so weights 2.5 and 2.0 read as
// "assign:2.5 bend:2".
std::string weighted(const std::vector<LayoutKeyWeight>& items) {
  std::string out;
  for (const auto& [key, weight] : items) out += (out.empty() ? "" : " ") + key + ":" + formatNumber("%g", weight);
  return out;
}

/// A constraint as "kind items/options".
std::string constraintText(const Constraint& c) {
  // The option's enum value picks its letter, so the enumerators must run from 0 in the order T,
  // L, B, R. Reordering them would change the texts while the layout stayed the same.
  auto opts = [](const std::vector<Constraint::FormatOption>& list) {
    std::string out;
    for (auto o : list) out += std::string(" ") + "TLBR"[static_cast<int>(o)];
    return out;
  };
  if (const auto* r = std::get_if<Constraint::Row>(&c.kind)) return "row " + weighted(r->items) + opts(r->opts);
  if (const auto* r = std::get_if<Constraint::Col>(&c.kind)) return "col " + weighted(r->items) + opts(r->opts);
  if (const auto* r = std::get_if<Constraint::ColPart>(&c.kind)) return "colPart " + weighted(r->items) + opts(r->opts);
  if (const auto* e = std::get_if<Constraint::Eq>(&c.kind)) {
    std::string out = "eq";
    for (const auto& k : e->keys) out += " " + k;
    // An attribute other than these two becomes "?", so it can't pass for an expected edge.
    return out + (e->attribute == Constraint::Attribute::trailing ? " trailing"
                  : e->attribute == Constraint::Attribute::bottom ? " bottom"
                                                                  : " ?");
  }
  return "other";
}

/// Every basic item of a page's panels with its full path under `prefix`.
std::vector<std::pair<SynthPath, const PatchControllerPanelItem::Basic*>> controls(const PatchController& p, const SynthPath& prefix = {}) {
  std::vector<std::pair<SynthPath, const PatchControllerPanelItem::Basic*>> out;
  for (const auto& b : fields(p).builders) {
    const auto* panel = b.get<PatchControllerBuilder::Panel>();
    // Builders that are not panels are passed over. The envelopes on the tone page are one of
    // these, so their controls are not in its count and have to be gathered from the envelope
    // page.
    if (!panel) continue;
    for (const auto& row : panel->items) {
      for (const auto& item : row.items) {
        // Other items, such as the envelope display, are left out. The result points into the
        // page's own items, so the page must outlive it.
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>()) out.emplace_back(prefix + *basic->path, basic);
      }
    }
  }
  return out;
}

// The display is found by position: the first item of the second row, beside Key Follow. A new row
// or item ahead of it means changing these indexes.
const PatchControllerPanelItem::DisplayItem& envDisplay() {
  return *builder(envPage(), "main")
              .get<PatchControllerBuilder::Panel>()
              ->items.at(1)
              .items.at(0)
              .get<PatchControllerPanelItem::DisplayItem>();
}

}  // namespace

TEST(JX8PTonePage, FourteenPanelsAndTwoEnvelopesOneControlEach) {
  const auto& f = fields(page());
  EXPECT_FALSE(f.prefix);
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  EXPECT_TRUE(f.effects.empty());
  EXPECT_EQ(builderIds(page()), (Strings{"assign", "bend", "porta", "after", "osc0", "osc1", "pitch", "mix0", "mix1", "osc1mix", "filter",
                                         "lfo", "chorus", "amp", "env*2"}));
  for (const auto& b : f.builders) {
    if (const auto* panel = b.get<PatchControllerBuilder::Panel>()) {
      // Filter and amp share colour 3, the four panels of the top row have colour 1, and the
      // remaining panels have 2.
      const int colour = panel->id == "filter" || panel->id == "amp"                                                    ? 3
                         : panel->id == "assign" || panel->id == "bend" || panel->id == "porta" || panel->id == "after" ? 1
                                                                                                                        : 2;
      EXPECT_EQ(panel->color, colour) << panel->id;
      EXPECT_FALSE(panel->clearBG) << panel->id;
      EXPECT_TRUE(panel->prefix.empty()) << panel->id;
    }
  }
  // The envelopes must stay the last builder, since they are fetched with back().
  const auto* envs = f.builders.back().get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(envs);
  EXPECT_EQ(envs->childId(0), "env0");
  EXPECT_EQ(envs->childId(1), "env1");
  EXPECT_EQ(envs->color, 2);
  EXPECT_FALSE(envs->clearBG);
  // The result is the child's own index, 1, and not the 7 passed before it.
  EXPECT_EQ(envs->childIndex(7, 1), 1);
  ASSERT_TRUE(envs->child);
  EXPECT_EQ(builderIds(*envs->child), (Strings{"main"}));

  EXPECT_EQ(rowsOf(builder(page(), "osc1mix")),
            (std::vector<Strings>{{"DCO 2 Env@_osc_1_amp_env_mode", "Env Depth@_osc_1_amp_env_depth"}, {"DCO 2 Dyna@_osc_1_amp_velo"}}));
  EXPECT_EQ(rowsOf(builder(page(), "assign")),
            (std::vector<Strings>{{"Assign Mode@_patch_assign_mode", "Unison Detune@_patch_unison_detune"}}));

  // 41 controls on the page, 5 on each envelope: every parameter once, its kind by its values.
  auto all = controls(page());
  EXPECT_EQ(all.size(), 41u);
  for (int k = 0; k < 2; ++k) {
    // sp::env has to be qualified: the variable env declared on this line is already in scope
    // within its own initializer and would hide the path item.
    const auto env = controls(envPage(), SynthPath{sp::env, i(k)});
    EXPECT_EQ(env.size(), 5u);
    all.insert(all.end(), env.begin(), env.end());
  }
  std::vector<SynthPath> bound, parms = JX8PTone::parms().paths();
  for (const auto& [path, basic] : all) {
    bound.push_back(path);
    EXPECT_FALSE(basic->id);
    EXPECT_FALSE(basic->width);
    const Parm* p = JX8PTone::patchTruss()->parm(path);
    ASSERT_TRUE(p) << path.stringPath();
    // This case has to come before the test for options: the assign mode has options too, six of
    // them, and would otherwise be expected to be a switch.
    if (path == SynthPath{patch, assign, mode}) {
      EXPECT_TRUE(basic->control.get<PatchControllerControl::Select>());
    } else if (p->span.isOptions()) {
      EXPECT_TRUE(basic->control.get<PatchControllerControl::Switsch>()) << path.stringPath();
    } else {
      EXPECT_TRUE(basic->control.get<PatchControllerControl::Knob>()) << path.stringPath();
    }
  }
  // Sorting makes the order of controls on the page irrelevant. As both are vectors and not sets,
  // a parameter bound twice fails just as a missing one does. The sum is 41 + 2 * 5 = 51.
  std::sort(bound.begin(), bound.end());
  std::sort(parms.begin(), parms.end());
  EXPECT_EQ(bound, parms);
}

TEST(JX8PTonePage, Layout) {
  std::vector<std::string> texts;
  for (const auto& c : fields(page()).layout) texts.push_back(constraintText(c));
  // The order of the constraints counts too. osc1 stands in no row: the column places it between
  // osc0 and filter, and the two eq entries tie its trailing and bottom edges to its neighbours.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "row assign:2.5 bend:2 porta:2 after:1 T B",
                       "row osc0:6 pitch:1 mix0:1 osc1mix:2 T",
                       "row filter:8 T B",
                       "row lfo:3 chorus:1 amp:3 T B",
                       "row env0:4 env1:4 T B",
                       "col assign:1 osc0:1 osc1:1 filter:1 lfo:1 env0:2 L",
                       "colPart mix0:1 mix1:1 L R",
                       "eq osc0 osc1 trailing",
                       "eq osc1 pitch mix1 osc1mix bottom",
                   }));
}

TEST(JX8PTonePage, SwitchesStepThroughTheirOptions) {
  // Only the texts are collected, in the map's order. The keys behind them need not be 0, 1, 2:
  // the chorus text "2", for one, stands for a stored 64. The path must name a tone parameter, as
  // the result of parm is used directly.
  const auto options = [](const SynthPath& path) {
    Strings out;
    for (const auto& [value, text] : JX8PTone::patchTruss()->parm(path)->span.options()) out.push_back(text);
    return out;
  };
  EXPECT_EQ(options({hi, cutoff}), (Strings{"0", "1", "2", "3"}));
  EXPECT_EQ(options({chorus}), (Strings{"Off", "1", "2"}));
  EXPECT_EQ(options({patch, assign, mode}), (Strings{"Poly 1", "Unison 1", "Solo 1", "Poly 2", "Unison 2", "Solo 2"}));
}

TEST(JX8PTonePage, EnvelopesAreNumberedDrawnAndCopiedStageByStage) {
  const auto& f = fields(envPage());
  ASSERT_TRUE(f.prefix);
  EXPECT_EQ(f.prefix->get<PatchControllerPrefix::Index>()->path, (SynthPath{sp::env}));
  EXPECT_EQ(f.color, 2);
  EXPECT_FALSE(f.border);
  EXPECT_EQ(rowsOf(builder(envPage(), "main")),
            (std::vector<Strings>{{"Attack@_attack", "Decay@_decay", "Sustain@_sustain", "Release@_release"},
                                  {"display", "Key Follow@_keyTrk"}}));
  ASSERT_EQ(f.layout.size(), 1u);
  EXPECT_TRUE(std::get_if<Constraint::Grid>(&f.layout[0].kind));

  // The index counts from 0 and the label from 1.
  EXPECT_EQ(onIndex(envPage(), 0), (Strings{"setCtrlLabel(_env, Env 1)"}));
  EXPECT_EQ(onIndex(envPage(), 1), (Strings{"setCtrlLabel(_env, Env 2)"}));

  // Each stage's stored 0-127 is 0-1 on the display: a full sustain holds at the top.
  const auto& display = envDisplay();
  EXPECT_EQ(display.label, "Env");
  EXPECT_EQ(display.id, (SynthPath{sp::env}));
  DisplayValues values;
  std::vector<std::string> keys;
  // The keys are also kept in a list of their own, so that the order of the maps is checked.
  // Sustain is fed 127 and the other stages 0, which should give 127 / 127 = 1 and 0.
  for (const auto& map : display.maps) {
    keys.push_back(map.displayKey().stringPath());
    values[map.displayKey()] = map.map(map.displayKey() == SynthPath{sustain} ? 127 : 0);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"/attack", "/decay", "/sustain", "/release"}));
  EXPECT_DOUBLE_EQ(values[{sustain}], 1.0);
  EXPECT_DOUBLE_EQ(values[{attack}], 0.0);
  const auto commands = display.display.commands(values);
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_DOUBLE_EQ(commands[2].get<PatchControllerDisplay::PathCommand::AddLine>()->to.y, 1.0);

  // Envelope 1's stages onto envelope 2; its key follow stays.
  const auto& m = menu(envPage(), "JX8PEnvelope");
  EXPECT_EQ(m.path, SynthPath{sp::env});
  EXPECT_FALSE(m.init);
  EXPECT_FALSE(m.rand);
  EXPECT_TRUE(m.items.empty());
  EXPECT_EQ(m.pasteboardType(), "com.mrkwl.JX8PEnvelope");
  // Key follow is part of the source on purpose of the check: with 96 present here, its absence
  // from the pasted values shows that the menu leaves it out.
  const SynthPathInts first{{{sp::env, i(0), attack}, 10},
                            {{sp::env, i(0), decay}, 20},
                            {{sp::env, i(0), sustain}, 127},
                            {{sp::env, i(0), release}, 40},
                            {{sp::env, i(0), keyTrk}, 96}};
  const auto pasted = copyPaste(m, replaced(first, SynthPath{sp::env, i(0)}, 0), m, 1);
  // The pasted paths are relative to the envelope, without env and its index.
  EXPECT_EQ(pasted, (SynthPathInts{{{attack}, 10}, {{decay}, 20}, {{sustain}, 127}, {{release}, 40}}));
}

}  // namespace JX8PTonePageTests
