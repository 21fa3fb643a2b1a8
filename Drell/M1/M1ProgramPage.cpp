// The M1 program page: the common row over a Main and an Oscillators page. Main holds one
// oscillator at a time (its oscillator, VDF and VDA panels behind a switcher), the two
// modulation generators, one effect at a time with the routing, and the controller panels.
// The three envelope displays and their edit menus serve both pages and both oscillators.

#include <span>
#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

using M1PgItem = PatchControllerPanelItem;
using M1PgBuilder = PatchControllerBuilder;
using M1PgConstraint = PatchControllerConstraint;
using M1PgOpt = M1PgConstraint::FormatOption;
using M1PgAttr = PatchControllerAttrChange;
using M1PgMap = PatchControllerDisplayMap;
using M1PgKind = PanelItemRecord::Kind;

// The settings shared by the grids of the three Main page panels.
M1PgBuilder m1PgGrid(const std::vector<std::vector<M1PgItem>>& rows) { return M1PgBuilder::grid(std::nullopt, std::nullopt, false, rows); }

// Both ends can come up: -99 to 99 asks for one of 199 values and adds -99. The envelope
// randomizers use it for levels that may be negative.
int m1PgDraw(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

// ---- The oscillator, VDF and VDA panels of the Main page ----

constexpr PanelItemRecord m1PgOscRow1[] = {
    {.kind = M1PgKind::select, .label = "Multisound", .path = {wave}},
    {.kind = M1PgKind::switsch, .label = "Octave", .path = {octave}},
    {.label = "Velo\u2192Lvl", .path = {pitch, env, level, velo}},
};
// Stands to the right of the pitch envelope display, in the second row.
constexpr PanelItemRecord m1PgOscRow2After[] = {{.label = "Velo\u2192Time", .path = {pitch, env, sp::time, velo}}};
// Decay has no level knob, because the pitch envelope comes back to 0 at its end; the display
// draws that point as a constant.
constexpr PanelItemRecord m1PgOscRow3[] = {
    {.label = "Start", .path = {pitch, env, start}},
    {.label = "Atk Lv", .path = {pitch, env, attack, level}},
    {.label = "Rel Lv", .path = {pitch, env, release, level}},
};
constexpr PanelItemRecord m1PgOscRow4[] = {
    {.label = "Attack", .path = {pitch, env, attack}},
    {.label = "Decay", .path = {pitch, env, decay}},
    {.label = "Release", .path = {pitch, env, release}},
};

// Relative to filter, as the VDF panel adds that prefix. The cutoff knob on the Oscillators page
// lies outside such a panel and writes the path in full.
constexpr PanelItemRecord m1PgFilterRow1Before[] = {{.label = "Cutoff", .path = {cutoff}}};
// Used by both the VDF and the VDA panel: it edits filter/keyTrk in one and amp/keyTrk in the
// other. keyTrk holds a value of its own and is also the parent of keyTrk/note.
constexpr PanelItemRecord m1PgKbdRow[] = {
    {.label = "Kbd Ctr", .path = {keyTrk, note}},
    {.label = "Kbd Trk", .path = {keyTrk}},
};
// The four levels stand in the order of the stages, above their times in the next row. The fifth
// place goes to the envelope's intensity.
constexpr PanelItemRecord m1PgFilterRow2[] = {
    {.label = "Atk Lv", .path = {env, attack, level}}, {.label = "Break", .path = {env, sp::brk}},
    {.label = "Sustain", .path = {env, sustain}},      {.label = "Rel Lv", .path = {env, release, level}},
    {.label = "Env Int", .path = {env, int_}},
};
// The fifth knob belongs to the Env Int above it: its path lies under env/int_.
constexpr PanelItemRecord m1PgFilterRow3[] = {
    {.label = "Attack", .path = {env, attack}},
    {.label = "Decay", .path = {env, decay}},
    {.label = "Slope", .path = {env, slop}},
    {.label = "Release", .path = {env, release}},
    {.label = "Velo\u2192Lvl", .path = {env, int_, velo}},
};
// One switch for each of the four stages, in the order of the times above. Key→Time follows in the
// same row; its path, env/time/trk, is the parent of these four.
constexpr PanelItemRecord m1PgTrkSwitches[] = {
    {.kind = M1PgKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, attack}},
    {.kind = M1PgKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, decay}},
    {.kind = M1PgKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, slop}},
    {.kind = M1PgKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, release}},
};
// The same four stages for velocity, with Velo→Time at the end of the row.
constexpr PanelItemRecord m1PgVeloSwitches[] = {
    {.kind = M1PgKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, attack}},
    {.kind = M1PgKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, decay}},
    {.kind = M1PgKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, slop}},
    {.kind = M1PgKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, release}},
};
// These two tables hold a single knob, so that it can be set after the switches by m1RecordRow or,
// in other layouts, anywhere else.
constexpr PanelItemRecord m1PgKeyTime[] = {{.label = "Key\u2192Time", .path = {env, sp::time, trk}}};
constexpr PanelItemRecord m1PgVeloTime[] = {{.label = "Velo\u2192Time", .path = {env, sp::time, velo}}};

// Stands left of the amp envelope display, where the VDF panel has its cutoff.
constexpr PanelItemRecord m1PgAmpRow1Before[] = {{.label = "Level", .path = {level}}};
// The spacer fills two places, those of Rel Lv and Env Int in the filter's row, as the amp
// envelope has neither. Without it the three levels would no longer stand over their times.
constexpr PanelItemRecord m1PgAmpRow2[] = {
    {.label = "Atk Lv", .path = {env, attack, level}},
    {.label = "Break", .path = {env, sp::brk}},
    {.label = "Sustain", .path = {env, sustain}},
    {.kind = M1PgKind::spacer, .width = 4},
};
// The last knob is amp/velo, outside the envelope, though it shares the row with the envelope's
// times.
constexpr PanelItemRecord m1PgAmpRow3[] = {
    {.label = "Attack", .path = {env, attack}},   {.label = "Decay", .path = {env, decay}}, {.label = "Slope", .path = {env, slop}},
    {.label = "Release", .path = {env, release}}, {.label = "Velo", .path = {velo}},
};

// Adds no prefix, so the oscillator chosen in m1OscBlock goes straight in front of paths such as
// pitch/env/start. The menu and the wave effect are the same objects or builders the Oscillators
// page uses, so a change to them reaches both pages.
const PatchController& m1OscPanel() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {m1PgGrid({m1RecordRow(m1PgOscRow1), m1RecordRow({}, m1PitchEgDisplay(), m1PgOscRow2After), m1RecordRow(m1PgOscRow3),
                 m1RecordRow(m1PgOscRow4)})},
      {m1PitchEnvMenu(), m1WaveLabelEffect()});
  return page;
}

// Five rows, with the display between the cutoff and the keyboard knobs. The tables are written
// relative to filter, while the display and its menu meet at the path filter/env.
const PatchController& m1FilterPanel() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({filter}), 3, std::nullopt,
      {m1PgGrid({m1RecordRow(m1PgFilterRow1Before, m1FilterEgDisplay(), m1PgKbdRow), m1RecordRow(m1PgFilterRow2),
                 m1RecordRow(m1PgFilterRow3), m1RecordRow(m1PgTrkSwitches, std::nullopt, m1PgKeyTime),
                 m1RecordRow(m1PgVeloSwitches, std::nullopt, m1PgVeloTime)})},
      {m1FilterEnvMenu()});
  return page;
}

// The same arrangement under amp. The keyboard row, both switch rows and the two time knobs come
// from the VDF panel's tables, so editing one of those changes both panels.
const PatchController& m1AmpPanel() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({amp}), 2, std::nullopt,
      {m1PgGrid({m1RecordRow(m1PgAmpRow1Before, m1AmpEgDisplay(), m1PgKbdRow), m1RecordRow(m1PgAmpRow2), m1RecordRow(m1PgAmpRow3),
                 m1RecordRow(m1PgTrkSwitches, std::nullopt, m1PgKeyTime), m1RecordRow(m1PgVeloSwitches, std::nullopt, m1PgVeloTime)})},
      {m1AmpEnvMenu()});
  return page;
}

// ---- The controller panels ----

constexpr PanelItemRecord m1PgBendRow[] = {{.label = "Pitch", .path = {bend}}, {.label = "Cutoff", .path = {cutoff}}};
// Relative to ctrl: these are ctrl/pitch/lfo/int_ and ctrl/pitch/lfo/freq, what the wheel adds,
// and not the generator's own pitch/lfo settings in the LFO panel.
constexpr PanelItemRecord m1PgModRow[] = {{.label = "PLFO Int", .path = {pitch, lfo, int_}},
                                          {.label = "PLFO Frq", .path = {pitch, lfo, freq}}};
// Also under ctrl, and so apart from the values at cutoff/lfo.
constexpr PanelItemRecord m1PgCc2Row[] = {{.label = "FLFO Int", .path = {cutoff, lfo, int_}},
                                          {.label = "FLFO Frq", .path = {cutoff, lfo, freq}}};
// aftertouch/pitch is a value and at the same time the parent of aftertouch/pitch/lfo; the cutoff
// row below is built the same way.
constexpr PanelItemRecord m1PgAfterPitch[] = {{.label = "Pitch", .path = {pitch}}, {.label = "Pitch LFO", .path = {pitch, lfo}}};
constexpr PanelItemRecord m1PgAfterCutoff[] = {{.label = "Cutoff", .path = {cutoff}}, {.label = "Cutoff LFO", .path = {cutoff, lfo}}};
// The spacer holds the second place, so the knob lines up with the first column of the two rows
// above.
constexpr PanelItemRecord m1PgAfterAmp[] = {{.label = "Amp", .path = {amp}}, {.kind = M1PgKind::spacer, .width = 2}};

/// A controller panel: its title over rows of knobs, the title a quarter row high.
M1PgBuilder m1PgControlPanel(const std::string& id, SynthPathItem prefix, const std::string& title,
                             const std::vector<std::vector<M1PgItem>>& rows) {
  // The title has to be the first row, because the height set further down goes to the first
  // entry.
  std::vector<std::vector<M1PgItem>> all{{M1PgItem::label(title, ZVTextAlignment::center, 13, true)}};
  all.insert(all.end(), rows.begin(), rows.end());
  auto builder = M1PgBuilder::panel(id, {prefix}, 1, false, all);
  // std::get throws if the builder holds something other than a Panel, so this line depends on the
  // call to panel just above. With the title at 0.25, a panel with one row of knobs is 1.25 high
  // and one with three rows is 3.25, the heights m1ProgramMainPage gives them.
  std::get<M1PgBuilder::Panel>(builder.kind).items[0].h = 0.25;
  return builder;
}

// Relative to the generator: pitch/lfo or cutoff/lfo, as passed to m1LfoPanel.
constexpr PanelItemRecord m1PgLfoRow2[] = {{.label = "Freq", .path = {freq}}, {.label = "Int", .path = {int_}}};
// The first two switch the generator on for an oscillator. On the way to the instrument they
// travel together: m1ProgramChangeValue sends the state of both when either changes.
constexpr PanelItemRecord m1PgLfoRow3[] = {
    {.kind = M1PgKind::checkbox, .label = "Osc 1", .path = {osc, i(0), on}},
    {.kind = M1PgKind::checkbox, .label = "Osc 2", .path = {osc, i(1), on}},
    {.kind = M1PgKind::checkbox, .label = "Sync", .path = {sp::sync}},
};

// Paths from the root of the program, as this panel has an empty prefix. osc/mode is the value
// that m1OscDimEffect and m1WaveLabelEffect follow, so a change of this switch redraws the
// oscillator panels.
constexpr PanelItemRecord m1PgProgramRow[] = {
    {.kind = M1PgKind::switsch, .label = "Osc Mode", .path = {osc, mode}},
    {.kind = M1PgKind::switsch, .label = "Assign", .path = {assign}},
    {.kind = M1PgKind::checkbox, .label = "Hold", .path = {hold}},
    {.label = "Interval", .path = {interval}},
    {.label = "Detune", .path = {detune}},
    {.label = "Delay", .path = {delay}},
};

}  // namespace

// Joins the three parts from left to right. An empty span adds nothing, so passing {} first puts
// the display at the start of the row, and passing std::nullopt for the item joins two tables
// directly. The spans are read during the call and not kept.
std::vector<PatchControllerPanelItem> m1RecordRow(std::span<const PanelItemRecord> before, std::optional<PatchControllerPanelItem> item,
                                                  std::span<const PanelItemRecord> after) {
  auto row = PanelItemRecord::items(before);
  if (item) row.push_back(*item);
  const auto rest = PanelItemRecord::items(after);
  row.insert(row.end(), rest.begin(), rest.end());
  return row;
}

// ---- Envelope displays and their menus ----

const PatchControllerPanelItem& m1PitchEgDisplay() {
  // Three stages, times 0 to 2, with a start level in front. Times and levels are scaled by 99, so
  // a time of 33 covers a third of its range. The level after the decay is a constant 0, as no
  // parameter sets it. The paths hold pitch/env in full because the oscillator panel has no
  // prefix, and the last path is the one m1PitchEnvMenu is attached to.
  static const auto item = M1PgItem::display(
      PatchControllerDisplay::timeLevelEnv(3, 1, true), "Pitch EG",
      {M1PgMap::unit({pitch, env, start}, SynthPath{start, level}, 99), M1PgMap::unit({pitch, env, attack}, SynthPath{sp::time, i(0)}, 99),
       M1PgMap::unit({pitch, env, attack, level}, SynthPath{level, i(0)}, 99),
       M1PgMap::unit({pitch, env, decay}, SynthPath{sp::time, i(1)}, 99), M1PgMap::constant({level, i(1)}, 0),
       M1PgMap::unit({pitch, env, release}, SynthPath{sp::time, i(2)}, 99),
       M1PgMap::unit({pitch, env, release, level}, SynthPath{level, i(2)}, 99)},
      SynthPath{pitch, env}, 4);
  return item;
}

const PatchControllerPanelItem& m1FilterEgDisplay() {
  // Four stages, each with a time and a level of its own. The mapped paths start at env because
  // the VDF panel adds filter, yet the item's own path is filter/env in full, the same as in
  // m1FilterEnvMenu.
  static const auto item = M1PgItem::display(
      PatchControllerDisplay::timeLevelEnv(4, 2, true), "Filter EG",
      {M1PgMap::unit({env, attack}, SynthPath{sp::time, i(0)}, 99), M1PgMap::unit({env, attack, level}, SynthPath{level, i(0)}, 99),
       M1PgMap::unit({env, decay}, SynthPath{sp::time, i(1)}, 99), M1PgMap::unit({env, sp::brk}, SynthPath{level, i(1)}, 99),
       M1PgMap::unit({env, slop}, SynthPath{sp::time, i(2)}, 99), M1PgMap::unit({env, sustain}, SynthPath{level, i(2)}, 99),
       M1PgMap::unit({env, release}, SynthPath{sp::time, i(3)}, 99), M1PgMap::unit({env, release, level}, SynthPath{level, i(3)}, 99)},
      SynthPath{filter, env}, 4);
  return item;
}

const PatchControllerPanelItem& m1AmpEgDisplay() {
  // Differs from the filter's display in two ways: its levels do not go below zero, hence the
  // false, and the last level is a constant 0, since a release always ends in silence.
  static const auto item = M1PgItem::display(
      PatchControllerDisplay::timeLevelEnv(4, 2, false), "Amp EG",
      {M1PgMap::unit({env, attack}, SynthPath{sp::time, i(0)}, 99), M1PgMap::unit({env, attack, level}, SynthPath{level, i(0)}, 99),
       M1PgMap::unit({env, decay}, SynthPath{sp::time, i(1)}, 99), M1PgMap::unit({env, sp::brk}, SynthPath{level, i(1)}, 99),
       M1PgMap::unit({env, slop}, SynthPath{sp::time, i(2)}, 99), M1PgMap::unit({env, sustain}, SynthPath{level, i(2)}, 99),
       M1PgMap::unit({env, release}, SynthPath{sp::time, i(3)}, 99), M1PgMap::constant({level, i(3)}, 0)},
      SynthPath{amp, env}, 4);
  return item;
}

// A time draws below 99 (`rand(99)`), a level over its whole range.
std::vector<int> m1PitchEnvRandom() { return {m1PgDraw(-99, 99), rand(99), m1PgDraw(-99, 99), rand(99), rand(99), m1PgDraw(-99, 99)}; }

// Times and levels take turns in the order of the paths in m1FilterEnvMenu. The list carries no
// paths, so a value in the wrong place would land on another parameter.
std::vector<int> m1FilterEnvRandom() {
  return {rand(99), m1PgDraw(-99, 99), rand(99), m1PgDraw(-99, 99), rand(99), m1PgDraw(-99, 99), rand(99), m1PgDraw(-99, 99)};
}

// Seven values for the seven paths of m1AmpEnvMenu, which has no release level. None is negative,
// unlike the levels of the other two envelopes.
std::vector<int> m1AmpEnvRandom() { return {rand(99), rand(99), rand(99), rand(99), rand(99), rand(99), rand(99)}; }

// The paths, the initial values and the list from m1PitchEnvRandom are matched by position and
// must keep the same length, here six. The initial values leave the pitch flat.
const PatchControllerEffect& m1PitchEnvMenu() {
  static const auto effect = PatchControllerEffect::editMenu(SynthPath{pitch, env},
                                                             std::vector<SynthPath>{{pitch, env, start},
                                                                                    {pitch, env, attack},
                                                                                    {pitch, env, attack, level},
                                                                                    {pitch, env, decay},
                                                                                    {pitch, env, release},
                                                                                    {pitch, env, release, level}},
                                                             "M1.PitchEnv", std::vector<int>{0, 0, 0, 0, 0, 0}, &m1PitchEnvRandom);
  return effect;
}

// Eight paths with eight initial values. The seventh, a release time of 20, is the one that is not
// 0. The paths are relative to filter, though the menu itself sits at filter/env.
const PatchControllerEffect& m1FilterEnvMenu() {
  static const auto effect = PatchControllerEffect::editMenu(SynthPath{filter, env},
                                                             std::vector<SynthPath>{{env, attack},
                                                                                    {env, attack, level},
                                                                                    {env, decay},
                                                                                    {env, sp::brk},
                                                                                    {env, slop},
                                                                                    {env, sustain},
                                                                                    {env, release},
                                                                                    {env, release, level}},
                                                             "M1.FilterEnv", std::vector<int>{0, 0, 0, 0, 0, 0, 20, 0}, &m1FilterEnvRandom);
  return effect;
}

// Initialising gives full level at once: the times are 0, the three levels 99, and the release,
// last in the list, is 25. A new path needs a value at the same place here and in m1AmpEnvRandom.
const PatchControllerEffect& m1AmpEnvMenu() {
  static const auto effect = PatchControllerEffect::editMenu(
      SynthPath{amp, env},
      std::vector<SynthPath>{
          {env, attack}, {env, attack, level}, {env, decay}, {env, sp::brk}, {env, slop}, {env, sustain}, {env, release}},
      "M1.AmpEnv", std::vector<int>{0, 99, 0, 99, 0, 99, 25}, &m1AmpEnvRandom);
  return effect;
}

// ---- The program page ----

PatchControllerEffect m1OscDimEffect(const std::vector<std::string>& ids) {
  // Reads osc/mode by its full path, because the effect runs inside a page whose prefix is already
  // osc/0 or osc/1. The ids are captured by value, as the effect outlives the vector passed in.
  // With mode 0 the panels at index 1 are dimmed and those at index 0 are not.
  return PatchControllerEffect::patchChangeFullPath(SynthPath{osc, mode},
                                                    [ids](int mode, const PatchControllerState& state, const PatchControllerControls&) {
                                                      // Oscillator 2 sounds in Double mode only; its controls stay live, only drawn dimmed.
                                                      const bool dim = mode != 1 && state.index == 1;
                                                      // A change is returned for each id even when dim is
                                                      // false; without it the panels would stay dimmed
                                                      // after a return to Double mode.
                                                      PatchControllerAttrChanges out;
                                                      for (const auto& id : ids) out.push_back(M1PgAttr::dimPanel(dim, id));
                                                      return out;
                                                    });
}

// Compares the whole prefix, so in mode 2 the panel at osc/0 shows "Drum Kit" and the one at osc/1
// keeps "Multisound". The label and the options are both returned for any mode, which puts the
// multisounds back when Drum mode is left.
PatchControllerEffect m1WaveLabelEffect() {
  return PatchControllerEffect::patchChangeFullPath(SynthPath{osc, mode}, [](int mode, const PatchControllerState& state,
                                                                             const PatchControllerControls&) {
    // In Drum mode oscillator 1 plays a drum kit; the stored wave byte is left as it is.
    const bool drum = mode == 2 && state.prefix == SynthPath{osc, i(0)};
    return PatchControllerAttrChanges{
        M1PgAttr::setCtrlLabel({wave}, drum ? "Drum Kit" : "Multisound"),
        M1PgAttr::configCtrl({wave}, PatchControllerConfigParam::span(Parm::Span::opts(drum ? m1DrumKitOptions() : m1OscWaveOptions()))),
    };
  });
}

// Both generators use this panel and differ in label, id and prefix. The id is what the Main
// page's constraints refer to.
PatchControllerBuilder m1LfoPanel(const std::string& label, const std::string& id, const SynthPath& prefix) {
  constexpr PanelItemRecord delayKnob[] = {{.label = "Delay", .path = {delay}}};
  // The label is put together at run time, "Pitch" giving "Pitch LFO", so this switch is built
  // directly and not taken from a constexpr table like the rest of the panel.
  std::vector<M1PgItem> first{M1PgItem::switsch(label + " LFO", SynthPath{wave})};
  const auto rest = PanelItemRecord::items(delayKnob);
  first.insert(first.end(), rest.begin(), rest.end());
  return M1PgBuilder::panel(id, prefix, 1, false, {first, m1RecordRow(m1PgLfoRow2), m1RecordRow(m1PgLfoRow3)});
}

// The switcher sets the index, and with it whether the three children edit osc/0 or osc/1; the
// children themselves are not rebuilt. The widths 3.5, 5 and 5 add up to the 13.5 this block gets
// on the Main page, and the switcher's 1 and the oscillator panel's 4 to its height of 5, which is
// one unit for each row of the VDF and VDA grids.
const PatchController& m1OscBlock() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({osc}), std::nullopt, 1,
      {M1PgBuilder::switcher("Oscillator", {"1", "2"}, std::nullopt, 1), M1PgBuilder::child(m1OscPanel(), "osc"),
       M1PgBuilder::child(m1FilterPanel(), "vdf"), M1PgBuilder::child(m1AmpPanel(), "vda")},
      {m1OscDimEffect({"osc", "vdf", "vda"})},
      {
          M1PgConstraint::row({{"switch", 3.5}, {"vdf", 5}, {"vda", 5}}, {M1PgOpt::alignAllTop}),
          M1PgConstraint::col({{"switch", 1}, {"osc", 4}}, {M1PgOpt::alignAllLeading, M1PgOpt::alignAllTrailing}),
          M1PgConstraint::eq({"osc", "vdf", "vda"}, M1PgConstraint::Attribute::bottom),
      });
  return page;
}

// Puts the oscillator block, both generators, the effects and the controller panels together by
// id; the constraints find them by those strings, "routing" being the id that m1FxRoutingPanel
// brings along. The top row is 13.5 and 2.5 wide, 16 in all as in the row of the program
// controller. The second row is a partial one of 7.5, 3 and 3, which ends level with the
// oscillator block. The two LFO panels reach down to the bottom of the routing panel and so stand
// beside both effect panels.
const PatchController& m1ProgramMainPage() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          M1PgBuilder::child(m1OscBlock(), "osc"),
          m1LfoPanel("Pitch", "pitchMg", {pitch, lfo}),
          m1LfoPanel("Filter", "vdfMg", {cutoff, lfo}),
          M1PgBuilder::child(m1ProgramFxPanel(), "fx"),
          m1FxRoutingPanel(),
          m1PgControlPanel("bend", ctrl, "Pitch Bend", {m1RecordRow(m1PgBendRow)}),
          m1PgControlPanel("mod", ctrl, "Mod Wheel", {m1RecordRow(m1PgModRow)}),
          m1PgControlPanel("cc2", ctrl, "CC 2", {m1RecordRow(m1PgCc2Row)}),
          m1PgControlPanel("after", aftertouch, "Aftertouch",
                           {m1RecordRow(m1PgAfterPitch), m1RecordRow(m1PgAfterCutoff), m1RecordRow(m1PgAfterAmp)}),
      },
      {},
      {
          M1PgConstraint::row({{"osc", 13.5}, {"bend", 2.5}}, {M1PgOpt::alignAllTop}),
          M1PgConstraint::rowPart({{"fx", 7.5}, {"pitchMg", 3}, {"vdfMg", 3}}, {M1PgOpt::alignAllTop}),
          M1PgConstraint::col({{"osc", 5}, {"fx", 2}, {"routing", 1}}, {M1PgOpt::alignAllLeading}),
          M1PgConstraint::col({{"bend", 1.25}, {"mod", 1.25}, {"cc2", 1.25}, {"after", 3.25}},
                              {M1PgOpt::alignAllLeading, M1PgOpt::alignAllTrailing}),
          M1PgConstraint::eq({"routing", "pitchMg", "vdfMg"}, M1PgConstraint::Attribute::bottom),
          M1PgConstraint::eq({"osc", "vdfMg"}, M1PgConstraint::Attribute::trailing),
          M1PgConstraint::eq({"fx", "routing"}, M1PgConstraint::Attribute::trailing),
      });
  return page;
}

// The switcher's labels and the list of controllers at the end are matched by position, so a new
// page needs an entry in both, in the same place. The row with the mode, assign and detune
// controls sits outside the paged area and stays in view on either page. The first call builds the
// pages below it through their own statics, so none of them may call back to this function while
// it is being set up.
const PatchController& m1ProgramController() {
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {M1PgBuilder::switcher(std::nullopt, {"Main", "Oscillators"}, std::nullopt, 1),
       M1PgBuilder::panel("program", {}, 1, false, {m1RecordRow(m1PgProgramRow)})},
      {},
      {
          M1PgConstraint::row({{"switch", 10}, {"program", 6}}, {M1PgOpt::alignAllTop, M1PgOpt::alignAllBottom}),
          M1PgConstraint::row({{"page", 1}}, {M1PgOpt::alignAllTop, M1PgOpt::alignAllBottom}),
          M1PgConstraint::col({{"switch", 1}, {"page", 8}}, {M1PgOpt::alignAllLeading}),
      },
      PatchControllerPageSetup::controllers({m1ProgramMainPage(), m1OscillatorsPage()}));
  return page;
}

}  // namespace Drell::M1
