// The DW-8000 voice page: its panels, their controls and layout, and the two envelopes with
// their drawing and shared copy-and-paste.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace DW8000PageTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell;
using namespace PageEffects;
using Constraint = PatchControllerConstraint;
using Cmd = PatchControllerDisplay::PathCommand;

namespace {

// Joins the items as "key:weight" with single spaces. %g drops trailing zeros, so weights 1 and
// 3.5 read "osc0:3.5 mg:1".
std::string weightedText(const std::vector<LayoutKeyWeight>& items) {
  std::string out;
  for (const auto& [key, weight] : items) out += (out.empty() ? "" : " ") + key + ":" + formatNumber("%g", weight);
  return out;
}

/// A constraint as "kind items options" (options as T, L, B, R).
std::string constraintText(const Constraint& c) {
  auto opts = [](const std::vector<Constraint::FormatOption>& list) {
    std::string out;
    // The option's numeric value picks the letter, so the string must follow the order of the enum
    // and only values 0 to 3 have a letter.
    for (auto o : list) out += std::string(" ") + "TLBR"[static_cast<int>(o)];
    return out;
  };
  // get_if gives null for every kind but the one held, so at most one branch runs. The four
  // weighted kinds differ only in their first word.
  if (const auto* r = std::get_if<Constraint::Row>(&c.kind)) return "row " + weightedText(r->items) + opts(r->opts);
  if (const auto* r = std::get_if<Constraint::RowPart>(&c.kind)) return "rowPart " + weightedText(r->items) + opts(r->opts);
  if (const auto* r = std::get_if<Constraint::Col>(&c.kind)) return "col " + weightedText(r->items) + opts(r->opts);
  if (const auto* r = std::get_if<Constraint::ColPart>(&c.kind)) return "colPart " + weightedText(r->items) + opts(r->opts);
  if (const auto* e = std::get_if<Constraint::Eq>(&c.kind)) {
    std::string out = "eq";
    for (const auto& k : e->keys) out += " " + k;
    // Indexed by the attribute's numeric value: the order here has to match the enum's. Each text
    // brings its own leading space.
    static const char* attrs[] = {" trailing", " bottom", " leading", " top"};
    return out + attrs[static_cast<int>(e->attribute)];
  }
  // A kind not handled above still yields a line, so the comparison fails visibly instead of the
  // constraint dropping out of the list.
  return "other";
}

/// A point of the outline as "kind x,y".
std::string commandText(const Cmd& c) {
  const auto at = [](const DisplayPoint& p) { return formatNumber("%g", p.x) + "," + formatNumber("%g", p.y); };
  if (const auto* m = c.get<Cmd::Move>()) return "move " + at(m->to);
  if (const auto* l = c.get<Cmd::AddLine>()) return "line " + at(l->to);
  // The weight is written after the end point, as in "curve 0.2,0.25 w0.25"; moves and lines have
  // none.
  if (const auto* w = c.get<Cmd::AddWeightedCurve>()) return "curve " + at(w->to) + " w" + formatNumber("%g", w->weight);
  return "other";
}

// Text lets a whole outline be compared at once, and %g rounds to six digits, which hides the tiny
// errors of summed fractions.
std::vector<std::string> outline(const DisplayValues& values) {
  std::vector<std::string> out;
  for (const auto& c : DW8K::envPath(values)) out.push_back(commandText(c));
  return out;
}

/// Every path a control of the page or of its child pages edits.
void collectPaths(const PatchController& page, std::set<SynthPath>& out) {
  for (const auto& b : fields(page).builders) {
    // Paths from a child page go in as they stand, with no prefix joined on, so controls have to
    // hold full paths such as /filter/env/attack.
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) collectPaths(*c->child, out);
    // Grids and panels keep their rows in the same type, so one pointer serves both. It stays null
    // for other kinds, such as the child handled above, and those are skipped.
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items;
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) rows = &p->items;
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        // Items of other kinds, such as the envelope display, and Basic items without a path edit
        // nothing and are passed over.
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) out.insert(*basic->path);
      }
    }
  }
}

}  // namespace

TEST(DW8000Page, BuildersAndLayoutInOrder) {
  const auto& page = DW8K::voiceController();
  const auto& f = fields(page);
  EXPECT_FALSE(f.prefix);
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  EXPECT_TRUE(f.effects.empty());
  EXPECT_EQ(builderIds(page), (Strings{"filter", "amp", "osc0", "autoBend", "mg", "porta", "osc1", "noise", "assign", "bend", "delay",
                                       "after", "space1", "space2"}));
  for (const auto& b : f.builders) {
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) {
      EXPECT_TRUE(p->prefix.empty()) << p->id;
      EXPECT_FALSE(p->clearBG) << p->id;
      // rfind with position 0 can match only at the start, so this asks whether the id begins with
      // "space". "space1" must have no color, while "mg" must have color 1.
      EXPECT_EQ(p->color, p->id.rfind("space", 0) == 0 ? std::nullopt : std::optional<int>(1)) << p->id;
    }
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) {
      EXPECT_FALSE(c->color) << c->id;
      EXPECT_FALSE(c->clearBG) << c->id;
    }
  }
  // The inner braces are one empty row: a spacer panel has a row, but nothing in it.
  EXPECT_EQ(rowsOf(builder(page, "space1")), (std::vector<Strings>{{}}));
  // Each item reads as its label, then "@", then its path with an underscore before each part:
  // {lfo, wave} becomes "_lfo_wave".
  EXPECT_EQ(rowsOf(builder(page, "mg")), (std::vector<Strings>{{"MG Wave@_lfo_wave", "Freq@_lfo_freq", "Delay@_lfo_delay"},
                                                               {"Pitch@_lfo_pitch", "Filter@_lfo_filter"}}));
  EXPECT_EQ(rowsOf(builder(page, "after")),
            (std::vector<Strings>{{"After>Vib@_aftertouch_vib"}, {"After>Filter@_aftertouch_filter"}, {"After>Amp@_aftertouch_amp"}}));
  const auto& bendRow = builder(page, "bend").get<PatchControllerBuilder::Panel>()->items[0].items;
  // An ASSERT, since the next line indexes the second item and must not run on a shorter row.
  ASSERT_EQ(bendRow.size(), 2u);
  EXPECT_TRUE(bendRow[1].get<PatchControllerPanelItem::Basic>()->control.get<PatchControllerControl::Checkbox>());

  std::vector<std::string> layout;
  for (const auto& c : f.layout) layout.push_back(constraintText(c));
  // The eq lines tie together rows that are weighted separately. In the first row osc0 and
  // autoBend take 3.5 + 4 = 7.5, in the next osc1 and noise take 6 + 1.5 = 7.5, which agrees with
  // autoBend and noise sharing a trailing edge. Changing one weight means checking its
  // counterpart.
  EXPECT_EQ(layout, (std::vector<std::string>{
                        "row space1:1 T B",
                        "row osc0:3.5 autoBend:4 mg:3 porta:1 T",
                        "rowPart osc1:6 noise:1.5 T B",
                        "rowPart filter:5 amp:3 bend:3 T",
                        "row space2:1 T B",
                        "col space1:1 osc0:1 osc1:1 filter:3 space2:1 L",
                        "colPart bend:1 delay:2 L R",
                        "colPart porta:1 assign:1 after:3 L R",
                        "eq osc0 porta top",
                        "eq autoBend noise trailing",
                        "eq mg bend trailing",
                        "eq osc0 autoBend bottom",
                        "eq noise mg bottom",
                        "eq filter amp delay after bottom",
                    }));
}

TEST(DW8000Page, FilterAndAmpPagesWithTheirEnvelopes) {
  const auto& filterPage = child(DW8K::voiceController(), "filter");
  const auto& ampPage = child(DW8K::voiceController(), "amp");
  // The empty id is that of the grid that holds all of the child page's controls.
  EXPECT_EQ(rowsOf(builder(filterPage, "")),
            (std::vector<Strings>{
                {"display", "Env Int@_filter_env_amt", "Cutoff@_cutoff", "Velo@_filter_velo"},
                {"Attack@_filter_env_attack", "Brk Pt@_filter_env_brk", "Sustain@_filter_env_sustain", "Reson@_reson", "spacer"},
                {"Decay@_filter_env_decay", "Slope@_filter_env_slop", "Release@_filter_env_release", "Polarity@_filter_env_polarity",
                 "Key Trk@_filter_keyTrk"}}));
  EXPECT_EQ(rowsOf(builder(ampPage, "")),
            (std::vector<Strings>{{"display", "Velo@_amp_velo"},
                                  {"Attack@_amp_env_attack", "Brk Pt@_amp_env_brk", "Sustain@_amp_env_sustain"},
                                  {"Decay@_amp_env_decay", "Slope@_amp_env_slop", "Release@_amp_env_release"}}));
  EXPECT_EQ(builder(filterPage, "").get<PatchControllerBuilder::Grid>()->color, 2);
  EXPECT_EQ(builder(ampPage, "").get<PatchControllerBuilder::Grid>()->color, 1);
  // The grid arranges its own rows, so the page has no constraints.
  EXPECT_TRUE(fields(filterPage).layout.empty());

  // The display reads the six stages of its own envelope, 0-31 as 0-1.
  const auto& display =
      *builder(filterPage, "").get<PatchControllerBuilder::Grid>()->items[0].items[0].get<PatchControllerPanelItem::DisplayItem>();
  EXPECT_EQ(display.label, "Filter");
  EXPECT_EQ(display.id, (SynthPath{env}));
  // Guards the index into maps further down, and holds the display to six sources.
  ASSERT_EQ(display.maps.size(), 6u);
  std::vector<std::string> keys;
  for (const auto& m : display.maps) {
    const auto& src = *m.get<PatchControllerDisplayMap::Src>();
    // Written as source>key. The key drops the envelope's own prefix, so /filter/env/attack
    // arrives as /attack, the form of key that envPath reads.
    keys.push_back(src.path.stringPath() + ">" + m.displayKey().stringPath());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"/filter/env/attack>/attack", "/filter/env/decay>/decay", "/filter/env/brk>/brk",
                                            "/filter/env/slop>/slop", "/filter/env/sustain>/sustain", "/filter/env/release>/release"}));
  EXPECT_DOUBLE_EQ(display.maps[0].map(31), 1.0);

  // Both menus share one copy type: a filter envelope pastes onto the amplifier's, stage by stage.
  const auto& filterMenu = menu(filterPage, "DW8KEnvelope");
  // Both menus are found by the same type name, which is what lets one accept the other's copy.
  const auto& ampMenu = menu(ampPage, "DW8KEnvelope");
  EXPECT_EQ(filterMenu.path, (SynthPath{env}));
  // Six different values, so two stages swapped in the paste would show. brk is qualified because
  // POSIX declares a function of that name, which can make the bare one ambiguous.
  const SynthPathInts filterValues{{{filter, env, attack}, 1}, {{filter, env, decay}, 2},   {{filter, env, sp::brk}, 3},
                                   {{filter, env, slop}, 4},   {{filter, env, sustain}, 5}, {{filter, env, release}, 6}};
  // Copies through the filter's menu and pastes through the amplifier's. The result must hold
  // exactly these six paths, each under amp.
  EXPECT_EQ(copyPaste(filterMenu, replaced(filterValues), ampMenu), (SynthPathInts{{{amp, env, attack}, 1},
                                                                                   {{amp, env, decay}, 2},
                                                                                   {{amp, env, sp::brk}, 3},
                                                                                   {{amp, env, slop}, 4},
                                                                                   {{amp, env, sustain}, 5},
                                                                                   {{amp, env, release}, 6}}));
}

TEST(DW8000Page, EveryParameterButTheNumberHasOneControl) {
  std::set<SynthPath> edited;
  collectPaths(DW8K::voiceController(), edited);
  std::set<SynthPath> expected;
  for (const auto& parm : DW8K::voiceParms()) expected.insert(parm.path);
  // The parameter number is part of the stored voice, but no control on the page edits it.
  expected.erase(SynthPath{param, number});
  // Equality of the sets works both ways: a parameter without a control fails, and so does a
  // control whose path is not a parameter.
  EXPECT_EQ(edited, expected);
  // Cutoff and resonance are top-level parameters, not under the filter.
  EXPECT_TRUE(edited.count(SynthPath{cutoff}));
  EXPECT_TRUE(edited.count(SynthPath{reson}));
}

TEST(DW8000Page, EnvelopeOutline) {
  // Missing stages count as 0. Attack, decay, slope and release then take no width, and only the
  // sustain line's fixed 0.2 remains.
  EXPECT_EQ(outline({}),
            (std::vector<std::string>{"move 0,0", "line 0,1", "curve 0,0 w0.25", "line 0,0", "line 0.2,0", "curve 0.2,0 w0.25"}));
  DisplayValues full;
  // The divisor is a double, so each stage is exactly 1.0, the top of its range.
  for (const auto stage : {attack, decay, sp::brk, slop, sustain, release}) full[SynthPath{stage}] = 31 / 31.0;
  const auto commands = DW8K::envPath(full);
  ASSERT_EQ(commands.size(), 6u);
  // Four stages of at most 0.2 each and the fixed 0.2 of sustain add up to 1, so the longest
  // envelope just fills the width. The sum may carry a rounding error, hence the tolerant
  // comparison.
  EXPECT_DOUBLE_EQ(commands.back().get<Cmd::AddWeightedCurve>()->to.x, 1.0);
  // Times are scaled by 0.2 and added up: attack 0.5 ends at 0.1, decay 0.5 at 0.2, slope 1.0 at
  // 0.4, the fixed sustain at 0.6 and release 0.5 at 0.7. The break point 0.25 and sustain 0.75
  // are heights: decay falls to the first, slope leads to the second.
  DisplayValues some{{{attack}, 0.5}, {{decay}, 0.5}, {{sp::brk}, 0.25}, {{slop}, 1.0}, {{sustain}, 0.75}, {{release}, 0.5}};
  EXPECT_EQ(outline(some), (std::vector<std::string>{"move 0,0", "line 0.1,1", "curve 0.2,0.25 w0.25", "line 0.4,0.75", "line 0.6,0.75",
                                                     "curve 0.7,0 w0.25"}));
}

}  // namespace DW8000PageTests
