// The panels both sound editors share: the effect panel a page table drives, the envelope
// knobs, drawing, edit menu and panel, the modulation and FM pairs, the LFO panel and the
// arpeggiator's lanes with their dimming.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPanels.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQPanelsTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
using Fennix::MicroQ::FxPage;
using Cmd = PatchControllerDisplay::PathCommand;
namespace MicroQ = Fennix::MicroQ;

namespace {

// Builds one row of a page table by hand. Leaving the span out gives the default, which the panel
// test below sees as 0...127 with offset 0.
Parm fxEntry(const std::string& label, SynthPath path, ParmSpan span = ParmSpan::rng()) {
  Parm p;
  p.label = label;
  p.path = std::move(path);
  p.span = std::move(span);
  return p;
}

/// Type 0 empty; type 1 three knobs, the first on slot 4 and the last on a path without an index;
/// type 2 one knob on slot 13.
const std::vector<FxPage>& smallTable() {
  // A local static, so the table is built once and the returned reference stays valid for the
  // whole run. The index in an entry's path is not the slot itself but lies 146 above it: 150 is
  // slot 4, 147 slot 1 and 159 slot 13.
  static const std::vector<FxPage> table{
      {},
      {fxEntry("Rate", {i(150)}, ParmSpan::rng(IntRange{0, 9}, 1)), fxEntry("Mode", {i(147)}, ParmSpan::opts({"A", "B"})),
       fxEntry("Odd", {mix})},
      {fxEntry("Last", {i(159)})},
  };
  return table;
}

// The tests here share one panel and hand in the state with each call, so a test picks its page
// through the type value in that state and not by building another panel.
const PatchController& smallPanel() {
  static const PatchController panel = MicroQ::fxPanel(smallTable());
  return panel;
}

/// The copy `copy` of the panel seeing these full-path values.
PatchControllerState slotState(int copy, SynthPathInts values) { return replaced(std::move(values), SynthPath{fx, i(copy)}, copy); }

// Turns one path command into text so that a whole outline compares as a list of strings. The %g
// format keeps six significant digits, so a third reads 0.333333 and needs no tolerance. A command
// of another kind becomes "other", which matches no expected outline.
std::string commandText(const Cmd& c) {
  const auto at = [](const DisplayPoint& p) { return formatNumber("%g", p.x) + "," + formatNumber("%g", p.y); };
  if (const auto* m = c.get<Cmd::Move>()) return "move " + at(m->to);
  if (const auto* l = c.get<Cmd::AddLine>()) return "line " + at(l->to);
  if (const auto* w = c.get<Cmd::AddWeightedCurve>()) return "curve " + at(w->to) + " w" + formatNumber("%g", w->weight);
  return "other";
}

/// An envelope in `m` with every other display value `v`.
std::vector<std::string> envOutline(double m, double v) {
  // The keys are the plain stage paths, without the envelope's prefix: the same keys under which
  // the maps of the envelope display file their values.
  DisplayValues values{{SynthPath{mode}, m}};
  for (const SynthPath& p : std::vector<SynthPath>{{attack, level}, {attack}, {decay}, {sustain}, {decay2}, {sustain2}, {release}}) {
    values[p] = v;
  }
  // The order of the commands is part of the outline, so it is kept as envPath returns it.
  std::vector<std::string> out;
  for (const auto& c : MicroQ::envPath(values)) out.push_back(commandText(c));
  return out;
}

}  // namespace

// Checks the fixed shape of the panel, which does not depend on the type: one row of sixteen
// controls, whose prefix follows the copy's index.
TEST(MicroQFxPanel, OneRowOfTypeMixAndFourteenNumberedKnobsUnderTheSlot) {
  const auto& f = fields(smallPanel());
  ASSERT_TRUE(f.prefix && f.prefix->get<PatchControllerPrefix::Index>());
  EXPECT_EQ(f.prefix->path(1), (SynthPath{fx, i(1)}));
  EXPECT_EQ(f.color, 1);
  EXPECT_FALSE(f.border);
  EXPECT_TRUE(f.layout.empty());
  // The question mark is only a placeholder. The change sent for each index replaces it with a
  // number counted from one, so index 0 reads FX 1.
  Strings row{"FX ?@_type", "Mix@_mix"};
  for (int n = 0; n < 14; ++n) row.push_back(std::to_string(n) + "#_" + std::to_string(n));
  EXPECT_EQ(rowsOf(builder(smallPanel(), "")), (std::vector<Strings>{row}));
  EXPECT_EQ(onIndex(smallPanel(), 0), (Strings{"setCtrlLabel(_type, FX 1)"}));
  EXPECT_EQ(onIndex(smallPanel(), 1), (Strings{"setCtrlLabel(_type, FX 2)"}));
}

// A knob's number is its place on the page, not its slot. This test follows the way from the state
// to the knobs: the type picks the page, the entry at the knob's place names the slot, and the
// slot's value is shown.
TEST(MicroQFxPanel, TypeReconfiguresKnobsAndShowsTheValuesOfItsSlots) {
  // The empty page hides every knob and leaves labels and ranges alone.
  Strings hidden;
  // Alpha 0 hides a knob completely. All fourteen stay in the row whatever the type is, so a page
  // can only hide what it does not use.
  for (int n = 0; n < 14; ++n) hidden.push_back("dimItem(true, _" + std::to_string(n) + ", 0)");
  EXPECT_EQ(onStateText(smallPanel(), slotState(0, {{{fx, i(0), type}, 0}})), hidden);

  // Three entries: knob 0 shows slot 4, knob 1 slot 1 (no value: 0), knob 2 slot 0.
  Strings three{"setValue(_0, 44)",      "setValue(_1, 0)",        "setValue(_2, 7)",
                "dimItem(false, _0, 0)", "setCtrlLabel(_0, Rate)", "configCtrl(_0, span 0...9+1)",
                "dimItem(false, _1, 0)", "setCtrlLabel(_1, Mode)", "configCtrl(_1, span options)",
                "dimItem(false, _2, 0)", "setCtrlLabel(_2, Odd)",  "configCtrl(_2, span 0...127+0)"};
  // The knobs past the third entry have to be hidden explicitly, because a type shown earlier may
  // have used them.
  for (int n = 3; n < 14; ++n) three.push_back("dimItem(true, _" + std::to_string(n) + ", 0)");
  // The values are sent first, then for each knob its visibility, label and range. The state holds
  // full paths from fx/1 down, while the changes name the knobs relative to the panel.
  EXPECT_EQ(onStateText(smallPanel(), slotState(1, {{{fx, i(1), type}, 1}, {{fx, i(1), param, i(4)}, 44}, {{fx, i(1), param, i(0)}, 7}})),
            three);

  // A type past the table, or below it, changes nothing.
  for (int t : {3, 9, -1}) EXPECT_TRUE(onStateText(smallPanel(), slotState(0, {{{fx, i(0), type}, t}})).empty()) << t;
  // Without a type nothing is refreshed either.
  EXPECT_TRUE(onStateText(smallPanel(), slotState(0, {{{fx, i(0), param, i(4)}, 3}})).empty());
}

// The opposite way to the previous test: from a knob through the page's entry to the slot that
// gets written. The knob's own number must never reach the patch as a parameter path.
TEST(MicroQFxPanel, KnobsEditTheSlotTheirEntryNames) {
  // The type alone is enough here. It says which page gives the knobs their meaning, while the new
  // value comes from the control.
  const auto state = slotState(1, {{{fx, i(1), type}, 1}});
  // Knob 0 of the second copy writes param/4 under fx/1; the editor puts the prefix before it.
  EXPECT_EQ(onControl(smallPanel(), {i(0)}, state, {{{i(0)}, 77}}), (Strings{"patchChange(params _param_4=77)"}));
  // For this entry the knob number and the slot happen to agree, since 147 is slot 1. Knob 0 above
  // and knob 2 below are the cases that tell them apart.
  EXPECT_EQ(onControl(smallPanel(), {i(1)}, state, {{{i(1)}, 1}}), (Strings{"patchChange(params _param_1=1)"}));
  // An entry whose path holds no index edits slot 0.
  EXPECT_EQ(onControl(smallPanel(), {i(2)}, state, {{{i(2)}, 5}}), (Strings{"patchChange(params _param_0=5)"}));
  // No knob past the page, no type, no value: no change.
  EXPECT_TRUE(onControl(smallPanel(), {i(3)}, state, {{{i(3)}, 5}}).empty());
  // With no type in the state there is no page to look the knob up in, so the edit is dropped and
  // no slot is guessed.
  EXPECT_TRUE(onControl(smallPanel(), {i(0)}, slotState(1, {}), {{{i(0)}, 5}}).empty());
  // The page and the knob are known here, but the control brings no value to write.
  EXPECT_TRUE(onControl(smallPanel(), {i(0)}, state, {}).empty());
  // Type 7 lies past the three pages of the table, so the edit is dropped just as an unknown type
  // changes nothing on display.
  EXPECT_TRUE(onControl(smallPanel(), {i(0)}, slotState(1, {{{fx, i(1), type}, 7}}), {{{i(0)}, 5}}).empty());

  // A change of param/4 alone moves knob 0.
  auto moved = stateOf(PatchControllerState::Event::valuesChange({{fx, i(1), param, i(4)}}),
                       {{{fx, i(1), type}, 1}, {{fx, i(1), param, i(4)}, 12}}, SynthPath{fx, i(1)}, 1);
  // All three knobs of the page get their values again, the two without a value as 0. Labels,
  // ranges and visibility are not repeated, because the type is not among the changed paths.
  EXPECT_EQ(onStateText(smallPanel(), moved), (Strings{"setValue(_0, 12)", "setValue(_1, 0)", "setValue(_2, 0)"}));
}

// Each outline starts at 0,0 and is built from the same value for every stage, so the number of
// segments and their widths show what the mode adds.
TEST(MicroQEnvelope, DrawingByMode) {
  struct Case {
    double mode;
    double value;
    Strings outline;
  };
  // A time of 1 fills its segment, and the mode sets how wide a segment is. Mode 1 has five of 0.2
  // and mode 2 three of a third. In mode 3 a value of 0.5 gives 0.5 * 0.25 = 0.125 per step,
  // ending at 0.5. Mode 0 rises to 1 although the attack level is 0, and keeps a fixed quarter for
  // the sustain even when all times are 0, whereas mode 4 collapses to the origin.
  const std::vector<Case> cases{
      {0, 0, {"move 0,0", "line 0,1", "curve 0,0 w0", "line 0.25,0", "curve 0.25,0 w0"}},
      {1, 1, {"move 0,0", "line 0.2,1", "curve 0.4,1 w0", "line 0.6,1", "line 0.8,1", "curve 1,0 w0"}},
      {2, 1, {"move 0,0", "line 0.333333,1", "curve 0.666667,1 w0", "curve 1,0 w0.5"}},
      {3, 0.5, {"move 0,0", "line 0.125,0.5", "curve 0.25,0.5 w0", "line 0.375,0.5", "curve 0.5,0 w0"}},
      {4, 0, {"move 0,0", "line 0,0", "curve 0,0 w0", "line 0,0", "curve 0,0 w0"}},
      // Outside 0...4: drawn as mode 1.
      {7, 1, {"move 0,0", "line 0.2,1", "curve 0.4,1 w0", "line 0.6,1", "line 0.8,1", "curve 1,0 w0"}},
      {-1, 1, {"move 0,0", "line 0.2,1", "curve 0.4,1 w0", "line 0.6,1", "line 0.8,1", "curve 1,0 w0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(envOutline(c.mode, c.value), c.outline) << c.mode;
  // Nothing known draws mode 0 flat.
  EXPECT_EQ(MicroQ::envPath({}).size(), 5u);
}

// The pair holds the seven knobs in first and the effect that follows the mode in second. The
// labels in the items are those of the modes with two decays, and the effect renames them where
// there is just one.
TEST(MicroQEnvelope, KnobsNameAndHideStagesByMode) {
  const auto knobs = MicroQ::envKnobs({env, i(0)});
  std::vector<std::string> labels;
  for (const auto& item : knobs.first) labels.push_back(*item.get<PatchControllerPanelItem::Basic>()->label);
  EXPECT_EQ(labels, (Strings{"AL", "A", "D1", "S1", "D2", "S2", "R"}));
  // The mode is read at the full path env/0/mode, as given to envKnobs, yet the answers name the
  // knobs without that prefix.
  const auto onMode = [&knobs](int m) { return zv::testing::answer(knobs.second, replaced({{{env, i(0), mode}, m}})); };
  // These modes have a single decay and sustain, so the digit goes from both labels. The attack
  // level is hidden too, which agrees with the drawing, where mode 0 peaks at 1 whatever the level
  // is.
  for (int m : {0, 2}) {
    EXPECT_EQ(onMode(m), (Strings{"setCtrlLabel(_decay, D)", "setCtrlLabel(_sustain, S)", "dimItem(true, _attack_level, 0)",
                                  "dimItem(true, _decay2, 0)", "dimItem(true, _sustain2, 0)"}))
        << m;
  }
  // The values 7 and -1 take the same branch as mode 1, so knobs and drawing agree on a mode
  // outside 0...4. The three knobs must be shown again explicitly, or they would stay hidden after
  // mode 0 or 2.
  for (int m : {1, 3, 4, 7, -1}) {
    EXPECT_EQ(onMode(m), (Strings{"setCtrlLabel(_decay, D1)", "setCtrlLabel(_sustain, S1)", "dimItem(false, _attack_level, 0)",
                                  "dimItem(false, _decay2, 0)", "dimItem(false, _sustain2, 0)"}))
        << m;
  }
}

// The display and its edit menu cover the same eight values, but each has its own order and its
// own form of path.
TEST(MicroQEnvelope, EditMenuCopiesInitializesAndRandomizesTheEightValues) {
  const auto display = MicroQ::envDisplay("Filter", {env, i(0)}, {env, i(0)}, 4);
  const auto* item = display.first.get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->label, "Filter");
  EXPECT_EQ(item->id, (SynthPath{env, i(0)}));
  // An ASSERT, because the checks below index the maps up to 7 and must not run on a shorter list.
  ASSERT_EQ(item->maps.size(), 8u);
  // Read under the prefix, filed under the plain stage; the times and levels as 0...1.
  const auto* first = item->maps[0].get<PatchControllerDisplayMap::Src>();
  EXPECT_EQ(first->path, (SynthPath{env, i(0), mode}));
  EXPECT_EQ(item->maps[0].displayKey(), (SynthPath{mode}));
  // The mode is a choice and not an amount, so it passes through unscaled: 3 stays 3, while a
  // release of 127 becomes 1.0.
  EXPECT_EQ(item->maps[0].map(3), 3);
  EXPECT_EQ(item->maps[1].displayKey(), (SynthPath{attack, level}));
  EXPECT_EQ(item->maps[7].displayKey(), (SynthPath{release}));
  EXPECT_DOUBLE_EQ(item->maps[7].map(127), 1.0);

  const auto* menu = display.second.get<PatchControllerEffect::EditMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->type, "MicroQEnvelope");
  EXPECT_EQ(menu->path, (SynthPath{env, i(0)}));
  const SynthPath e{env, i(0)};
  // The menu's paths are full, and attack comes before its level, whereas the display maps have
  // the level directly after the mode. The lists from init and rand are matched to these paths by
  // position.
  EXPECT_EQ(menu->pathsFn(0), (std::vector<SynthPath>{e + mode, e + attack, e + SynthPath{attack, level}, e + decay, e + sustain,
                                                      e + decay2, e + sustain2, e + release}));
  // Read against the paths above: mode 0, attack 0, attack level 64, decay 0, sustain 127, decay2
  // 64, sustain2 64 and release 0. Reordering one list without the other would write values to the
  // wrong stages.
  EXPECT_EQ(menu->init(0), (std::vector<int>{0, 0, 64, 0, 127, 64, 64, 0}));
  // The values are random, so only their bounds can be checked, over several rounds. The first one
  // is the mode and has to stay within 0...4; the rest may use the full 0...127.
  for (int round = 0; round < 20; ++round) {
    const auto r = menu->rand(0);
    ASSERT_EQ(r.size(), 8u);
    EXPECT_LE(r[0], 4);
    for (int v : r) EXPECT_TRUE(v >= 0 && v <= 127) << v;
  }
}

// Both rows consist of an amount and a source that dim together. The modulation row looks at both
// values, the FM row at its source.
TEST(MicroQPairs, ModulationAndFmDimWhileNothingModulates) {
  const auto pair = MicroQ::modSrcRow("Pitch Mod", {pitch});
  ASSERT_EQ(pair.first.size(), 2u);
  EXPECT_EQ(*pair.first[0].get<PatchControllerPanelItem::Basic>()->label, "Pitch Mod");
  // The source's label is made from the row's own label, so one text names both controls.
  EXPECT_EQ(*pair.first[1].get<PatchControllerPanelItem::Basic>()->label, "← Pitch Mod Src");
  struct Case {
    // An empty optional stands for a value that the state does not hold, which is a different case
    // from 0.
    std::optional<int> source, amount;
    Strings changes;
  };
  // An amount of 64 is the centre and modulates nothing, so source 3 dims at 64 and lights up at
  // 65. Source 0 dims even with the amount at 10. With either value missing the row cannot decide
  // and leaves the controls as they are.
  const std::vector<Case> cases{
      {3, 64, {"dimItem(true, _pitch_amt, -)", "dimItem(true, _pitch_src, -)"}},
      {0, 10, {"dimItem(true, _pitch_amt, -)", "dimItem(true, _pitch_src, -)"}},
      {3, 65, {"dimItem(false, _pitch_amt, -)", "dimItem(false, _pitch_src, -)"}},
      {std::nullopt, 10, {}},
      {3, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SynthPathInts values;
    values.set({pitch, src}, c.source);
    values.set({pitch, amt}, c.amount);
    EXPECT_EQ(zv::testing::answer(pair.second, replaced(values)), c.changes) << c.source.value_or(-1) << " " << c.amount.value_or(-1);
  }
  const auto& fmPair = MicroQ::fmRow();
  // No amount is in the state and the pair still answers, unlike the modulation row, which needs
  // both values.
  EXPECT_EQ(zv::testing::answer(fmPair.second, replaced({{{fm, src}, 0}})),
            (Strings{"dimItem(true, _fm_amt, -)", "dimItem(true, _fm_src, -)"}));
  EXPECT_EQ(zv::testing::answer(fmPair.second, replaced({{{fm, src}, 2}})),
            (Strings{"dimItem(false, _fm_amt, -)", "dimItem(false, _fm_src, -)"}));
}

// One panel serves one envelope at a time, and the switcher's index moves its prefix. The flag
// decides whether the filter envelope is among the tabs.
TEST(MicroQEnvelopePanel, ThreeOrFourEnvelopesUnderTheSwitcher) {
  struct Case {
    bool all;
    Strings tabs;
    double width;
    Strings labels;
    // The envelope that tab 0 stands for. Without the filter envelope it is 1, so tab 2 edits
    // env/3.
    int firstEnvelope;
  };
  const std::vector<Case> cases{
      {false, {"Amp", "3", "4"}, 5, {"Amp", "Env 3", "Env 4"}, 1},
      {true, {"Filter", "Amp", "3", "4"}, 7, {"Filter", "Amp", "Env 3", "Env 4"}, 0},
  };
  for (const auto& c : cases) {
    const auto panel = MicroQ::envPanel(c.all);
    const auto& f = fields(panel);
    // Here k counts tabs, not envelopes. The prefix and the label both have to shift with the
    // first envelope, or a tab would edit one envelope under the name of another.
    for (int k = 0; k < static_cast<int>(c.labels.size()); ++k) {
      EXPECT_EQ(f.prefix->path(k), (SynthPath{env, i(c.firstEnvelope + k)})) << c.all;
      EXPECT_EQ(onIndex(panel, k), (Strings{"setCtrlLabel(_env, " + c.labels[k] + ")"})) << c.all;
    }
    const auto& rows = f.builders[0].get<PatchControllerBuilder::Grid>()->items;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].items.size(), 7u);
    const auto* tabs = rows[1].items[0].get<PatchControllerPanelItem::Switcher>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->label, "Envelope");
    EXPECT_EQ(tabs->options, c.tabs);
    EXPECT_EQ(tabs->width, c.width);
    // The text form of the row leaves the switcher out, which is why it is read from the items
    // above.
    EXPECT_EQ(rowsOf(f.builders[0])[1], (Strings{"Mode@_mode", "display", "Trigger@_trigger"}));
    // Its knobs follow the mode, its display has the envelope menu.
    EXPECT_EQ(onStateText(panel, replaced({{{env, i(2), mode}, 0}}, SynthPath{env, i(2)}))[0], "setCtrlLabel(_decay, D)");
    // The lookup by type name is itself the check; the menu's contents are tested above.
    EXPECT_NO_THROW(menu(panel, "MicroQEnvelope"));
  }
}

// The clock decides how the speed reads and the sync whether the phase matters. Each state below
// holds just one of the two, so each answer is a single change.
TEST(MicroQLfoPanel, LabelsClockedSpeedAndPhase) {
  const auto& panel = MicroQ::lfoPanel();
  EXPECT_EQ(fields(panel).prefix->path(2), (SynthPath{lfo, i(2)}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(onIndex(panel, k), (Strings{"setCtrlLabel(_shape, LFO " + std::to_string(k + 1) + ")"}));

  // Returns the span that the clock value gives the speed knob, after checking that nothing else
  // was changed.
  const auto configured = [&panel](int clocked) {
    const auto changes = onState(panel, replaced({{{lfo, i(0), sp::clock}, clocked}}, SynthPath{lfo, i(0)}));
    EXPECT_EQ(changes.size(), 1u);
    const auto* c = changes.at(0).get<PatchControllerAttrChange::ConfigCtrl>();
    EXPECT_EQ(c->path, (SynthPath{speed}));
    return c->param.get<PatchControllerConfigParam::Span>()->span;
  };
  // Clocked: the note values of the shared mapping; free: the plain 0...127.
  const auto clocked = configured(1);
  // Both ends are compared with the Blofeld's mapping itself and not with fixed texts, so the two
  // editors must show the same note values.
  EXPECT_EQ(clocked.options().at(0), Fennix::Blofeld::lfoSpeedIso().forward(0));
  EXPECT_EQ(clocked.options().at(127), Fennix::Blofeld::lfoSpeedIso().forward(127));
  const auto free = configured(0);
  // An empty option list means the knob shows plain numbers, so the range and the offset are
  // checked instead.
  EXPECT_TRUE(free.options().empty());
  EXPECT_EQ(free.range().hi, 127);
  EXPECT_EQ(free.dispOff(), 0);

  EXPECT_EQ(onStateText(panel, replaced({{{lfo, i(1), sp::sync}, 0}}, SynthPath{lfo, i(1)})), (Strings{"dimItem(true, _phase, -)"}));
  EXPECT_EQ(onStateText(panel, replaced({{{lfo, i(1), sp::sync}, 1}}, SynthPath{lfo, i(1)})), (Strings{"dimItem(false, _phase, -)"}));
  EXPECT_EQ(MicroQ::filterLabel(0), "Filter 1");
  EXPECT_EQ(MicroQ::filterLabel(1), "Filter 2");
}

// The arpeggiator comes as six separate panels: the settings row first, then one lane per cell
// parameter with sixteen cells each.
TEST(MicroQArpPanels, ModeRowAndSixteenCellLanes) {
  const auto panels = MicroQ::arpPanels(5);
  ASSERT_EQ(panels.size(), 6u);
  const Strings ids{"mode", "step", "length", "time", "accent", "glide"};
  for (std::size_t k = 0; k < panels.size(); ++k) {
    const auto* p = panels[k].get<PatchControllerBuilder::Panel>();
    ASSERT_NE(p, nullptr);
    // These ids are what the page's layout and the dimming of whole panels refer to, so their
    // spelling matters.
    EXPECT_EQ(p->id, ids[k]);
    EXPECT_EQ(p->prefix, (SynthPath{arp}));
    EXPECT_EQ(p->color, 5);
    EXPECT_FALSE(p->clearBG);
  }
  EXPECT_EQ(rowsOf(panels[0]), (std::vector<Strings>{{"Arp Mode@_mode", "Pattern@_pattern", "Max Notes@_note", "Clock@_clock",
                                                      "Length@_length", "Octave@_octave", "Direction@_direction", "Sort Order@_sortOrder",
                                                      "Velocity@_velo", "Timing Factor@_timingFactor", "Same Note Over@_legato",
                                                      "Pattern Reset@_pattern_reset", "Pattern Length@_pattern_length", "Tempo@_tempo"}}));
  // The mode panel is not a lane, so lane k is panel k + 1. The settings row is thereby left alone
  // when the lanes are hidden.
  EXPECT_EQ(MicroQ::arpLaneIds(), (Strings{"step", "length", "time", "accent", "glide"}));
  // Every setting and cell edits a parameter of the microQ sound.
  const auto sound = MicroQ::soundParms().parms();
  for (const auto& panel : panels) {
    for (const auto& item : panel.get<PatchControllerBuilder::Panel>()->items.at(0).items) {
      // The items hold paths relative to their panel, so the prefix goes in front before the
      // lookup: 0/step becomes arp/0/step.
      const SynthPath path = SynthPath{arp} + *item.get<PatchControllerPanelItem::Basic>()->path;
      EXPECT_TRUE(sound.count(path)) << keyOf(path);
    }
  }

  struct Lane {
    std::size_t panel;
    std::string first, item;
    int kind;  // 0 knob, 1 select, 2 checkbox
  };
  // A panel's id and the parameter in its cells can differ: the time panel edits timing.
  for (const Lane& lane : std::vector<Lane>{{1, "Step 1", "step", 1},
                                            {2, "Length 1", "length", 0},
                                            {3, "Timing 1", "timing", 0},
                                            {4, "Accent 1", "accent", 0},
                                            {5, "Glide 1", "glide", 2}}) {
    const auto& row = panels[lane.panel].get<PatchControllerBuilder::Panel>()->items.at(0).items;
    ASSERT_EQ(row.size(), 16u);
    for (int s = 0; s < 16; ++s) {
      const auto* basic = row[s].get<PatchControllerPanelItem::Basic>();
      // Only the first cell spells out the lane's name. The others show just their step number, 2
      // to 16.
      EXPECT_EQ(*basic->label, s == 0 ? lane.first : std::to_string(s + 1));
      EXPECT_EQ(keyOf(*basic->path), "_" + std::to_string(s) + "_" + lane.item);
      const int kind = basic->control.get<PatchControllerControl::Select>()     ? 1
                       : basic->control.get<PatchControllerControl::Checkbox>() ? 2
                                                                                : 0;
      EXPECT_EQ(kind, lane.kind) << lane.item << s;
      // Kind 0 is also what an unexpected control would be given above, so a cell of that kind
      // must prove to be a knob.
      EXPECT_TRUE(basic->control.get<PatchControllerControl::Knob>() || kind != 0);
    }
  }
}

TEST(MicroQArpPanels, StepsPastThePatternLengthDimAndLanesShowOnlyForTheUserPattern) {
  const auto lengthEffect = MicroQ::arpLengthEffect();
  for (int len : {0, 3, 15}) {
    // The effect is wrapped in a bare controller so that the changes come back as objects, whose
    // alpha and path can be read one by one.
    const auto changes = onState(PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {}, {lengthEffect}),
                                 replaced({{{arp, pattern, length}, len}}));
    ASSERT_EQ(changes.size(), 16u * 5u);
    for (std::size_t k = 0; k < changes.size(); ++k) {
      // The changes run step by step with five lanes each, so change 17 belongs to step 17 / 5 =
      // 3.
      const int s = static_cast<int>(k / 5);
      const auto* dim = changes[k].get<PatchControllerAttrChange::DimItem>();
      // The stored length is one less than the number of steps played: 0 keeps the first step lit,
      // 3 keeps four, and 15 dims none.
      EXPECT_EQ(dim->dim, s > len) << len << " step " << s;
      EXPECT_EQ(dim->dimAlpha, 0.25);
      EXPECT_EQ(dim->path[0], i(s));
    }
  }
  // Step 4 lies past a stored length of 3. The lanes asked for are answered in the order given,
  // with 0.25 so that the cells stay visible.
  EXPECT_EQ(zv::testing::describeAll(MicroQ::arpStepDims(4, {step, glide}, 3)),
            (Strings{"dimItem(true, _4_step, 0.25)", "dimItem(true, _4_glide, 0.25)"}));
  EXPECT_TRUE(MicroQ::arpStepDims(4, {}, 3).empty());

  const auto patternEffect = MicroQ::arpPatternEffect();
  const auto lanes = [&patternEffect](int pattern) {
    // Here pattern is the lambda's own parameter, so the path element needs its namespace.
    return zv::testing::answer(patternEffect, replaced({{{arp, sp::pattern}, pattern}}));
  };
  // Value 1 is the user pattern, the one whose steps can be edited. Alpha 0 hides a lane as a
  // whole, unlike the faint cells past the length.
  EXPECT_EQ(lanes(1), (Strings{"dimPanel(false, step, 0)", "dimPanel(false, length, 0)", "dimPanel(false, time, 0)",
                               "dimPanel(false, accent, 0)", "dimPanel(false, glide, 0)"}));
  // These are off, the first preset and the last value of the range.
  for (int pattern : {0, 2, 16}) {
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with the prefix.
    for (const auto& change : lanes(pattern)) EXPECT_EQ(change.rfind("dimPanel(true, ", 0), 0u) << pattern << change;
    EXPECT_EQ(lanes(pattern).size(), 5u);
  }
}

}  // namespace MicroQPanelsTests
