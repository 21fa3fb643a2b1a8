// The DW-8000 voice page: oscillator 1, auto bend, modulation and portamento in a band across
// the top, oscillator 2 and noise below them, then the filter and amplifier pages with their
// envelopes beside the bend and delay panels; assign and aftertouch in a column at the right.
// Every parameter but the parameter number (the instrument's own edit cursor) has one control.

#include <string>
#include <utility>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Drell::DW8K {

using namespace zv;
using namespace zv::sp;

namespace {

using DW8KItem = PatchControllerPanelItem;
using DW8KBuilder = PatchControllerBuilder;
using DW8KConstraint = PatchControllerConstraint;
using DW8KOpt = DW8KConstraint::FormatOption;
using DW8KAttr = DW8KConstraint::Attribute;

/// The six stages of both envelopes, in the order the display and the edit menu take them.
const std::vector<SynthPathItem>& dw8kEnvStages() {
  // This is also the order of the stages in the voice body, bytes 20 to 25 for the filter and 27
  // to 32 for the amplifier. The drawing looks stages up by key, so it does not depend on the
  // order.
  static const std::vector<SynthPathItem> stages{attack, decay, sp::brk, slop, sustain, release};
  return stages;
}

// The id is the name by which the layout constraints of voiceController find the panel, so a
// renamed panel needs its constraints renamed as well. The spacer panels pass no colour.
DW8KBuilder dw8kPanel(const std::string& id, std::optional<int> color, const std::vector<std::vector<DW8KItem>>& rows) {
  return DW8KBuilder::panel(id, {}, color, false, rows);
}

// The display and its edit menu are made together and kept as a pair, because filterController has
// to place them in two different arguments: the item in the grid and the effect in the list after
// it.
const std::pair<DW8KItem, PatchControllerEffect>& dw8kFilterEnv() {
  static const auto pair = envItem(filter, "Filter");
  return pair;
}

// The amplifier's counterpart, with the same stage names under another prefix.
const std::pair<DW8KItem, PatchControllerEffect>& dw8kAmpEnv() {
  static const auto pair = envItem(amp, "Amp");
  return pair;
}

}  // namespace

// Turns the six stage values, each scaled to 0 to 1, into an outline in a unit square. Attack,
// decay, slope and release set widths, while break point and sustain set heights. The attack
// always climbs to full height, since the voice has no level for its peak.
std::vector<PatchControllerDisplay::PathCommand> envPath(const DisplayValues& values) {
  using Cmd = PatchControllerDisplay::PathCommand;
  // A stage missing from the values counts as 0, so the outline can still be drawn. The keys are
  // single words such as attack, without the filter or amp prefix, as envItem maps them.
  const auto value = [&values](SynthPathItem key) {
    const auto found = values.find(SynthPath{key});
    return found == values.end() ? 0.0 : found->second;
  };
  // Each timed stage takes at most a fifth of the width, and so does the held sustain.
  const double a = 0.2 * value(attack);
  const double d = 0.2 * value(decay);
  const double s = 0.2 * value(slop);
  const double r = 0.2 * value(release);
  // Break point and sustain are levels, so they are used as they are, without the factor of 0.2
  // that turns a time into a width.
  const double b = value(sp::brk);
  const double l = value(sustain);
  // Each x adds the widths of all stages before it. With attack, decay and release at 1 and slope
  // at 0, the points fall at 0.2, 0.4, 0.4, 0.6 and 0.8, and the slope becomes a vertical step.
  // With all four at 1 the line ends at exactly 1, so it cannot leave the display. A release of 0
  // likewise drops straight down after the held sustain.
  return {
      Cmd::move({0, 0}),
      Cmd::addLine({a, 1}),
      Cmd::addWeightedCurve({a + d, b}, 0.25),
      Cmd::addLine({a + d + s, l}),
      Cmd::addLine({a + d + s + 0.2, l}),
      Cmd::addWeightedCurve({a + d + s + 0.2 + r, 0}, 0.25),
  };
}

// Makes the envelope display and its edit menu for one section of the voice, with word as filter
// or amp. A caller has to use both halves on the same page, since the menu works on the display
// made here.
std::pair<PatchControllerPanelItem, PatchControllerEffect> envItem(SynthPathItem word, const std::string& label) {
  const SynthPath prefix{word, env};
  std::vector<PatchControllerDisplayMap> maps;
  std::vector<SynthPath> paths;
  for (const SynthPathItem stage : dw8kEnvStages()) {
    // The map drops the prefix, so filter/env/attack arrives as attack and one envPath can draw
    // both envelopes. A stored 31 becomes 1.
    maps.push_back(PatchControllerDisplayMap::unit(prefix + stage, SynthPath{stage}, 31));
    // The menu keeps the full path, because it reads and changes the voice itself and not the
    // display's scaled copy.
    paths.push_back(prefix + stage);
  }
  // Display and menu both carry the path env, which ties the one to the other.
  return {DW8KItem::display(PatchControllerDisplay::env(&envPath), label, std::move(maps), SynthPath{env}),
          PatchControllerEffect::editMenu(SynthPath{env}, std::move(paths), "DW8KEnvelope", std::nullopt, nullptr)};
}

// The filter page has the envelope drawing in its first row and the six stage knobs in two rows
// below it, next to the filter's own controls. The controls use full voice paths, so each must
// match a row of the parameter table.
const PatchController& filterController() {
  // The second row has one control fewer than the third, and the spacer fills that place at its
  // end.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {DW8KBuilder::grid(
          std::nullopt, 2, false,
          {
              {dw8kFilterEnv().first, DW8KItem::knob("Env Int", SynthPath{filter, env, amt}), DW8KItem::knob("Cutoff", SynthPath{cutoff}),
               DW8KItem::knob("Velo", SynthPath{filter, velo})},
              {DW8KItem::knob("Attack", SynthPath{filter, env, attack}), DW8KItem::knob("Brk Pt", SynthPath{filter, env, sp::brk}),
               DW8KItem::knob("Sustain", SynthPath{filter, env, sustain}), DW8KItem::knob("Reson", SynthPath{reson}), DW8KItem::spacer(2)},
              {DW8KItem::knob("Decay", SynthPath{filter, env, decay}), DW8KItem::knob("Slope", SynthPath{filter, env, slop}),
               DW8KItem::knob("Release", SynthPath{filter, env, release}), DW8KItem::switsch("Polarity", SynthPath{filter, env, polarity}),
               DW8KItem::switsch("Key Trk", SynthPath{filter, keyTrk})},
          })},
      {dw8kFilterEnv().second});
  return page;
}

// The same plan as the filter page but smaller: besides its six envelope stages, the amplifier
// section of the voice has only velocity.
const PatchController& ampController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {DW8KBuilder::grid(std::nullopt, 1, false,
                         {
                             {dw8kAmpEnv().first, DW8KItem::knob("Velo", SynthPath{amp, velo})},
                             {DW8KItem::knob("Attack", SynthPath{amp, env, attack}), DW8KItem::knob("Brk Pt", SynthPath{amp, env, sp::brk}),
                              DW8KItem::knob("Sustain", SynthPath{amp, env, sustain})},
                             {DW8KItem::knob("Decay", SynthPath{amp, env, decay}), DW8KItem::knob("Slope", SynthPath{amp, env, slop}),
                              DW8KItem::knob("Release", SynthPath{amp, env, release})},
                         })},
      {dw8kAmpEnv().second});
  return page;
}

// Joins the two child pages and the panels into one layout. The names "filter" and "amp" given to
// the children are used in the constraints just like panel ids. The two space panels hold one
// empty row each and serve only to keep a margin at the top and bottom of the main column.
const PatchController& voiceController() {
  // Numbers beside the ids are relative sizes. In the main column they add up to 7, so the
  // oscillator rows get one part each and the filter three, matched at the right by bend with 1
  // and delay with 2. The second row's 6 + 1.5 equals the 3.5 + 4 of oscillator 1 and auto bend
  // above it, so noise can end flush with auto bend. The modulation panel starts level with
  // oscillator 1 and ends level with noise, spanning both rows. The last rule brings the lower
  // panels to one common bottom edge.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          DW8KBuilder::child(filterController(), "filter"),
          DW8KBuilder::child(ampController(), "amp"),
          dw8kPanel("osc0", 1,
                    {{DW8KItem::select("Osc 1", SynthPath{osc, i(0), wave}), DW8KItem::switsch("Octave", SynthPath{osc, i(0), octave}),
                      DW8KItem::knob("Level", SynthPath{osc, i(0), level})}}),
          dw8kPanel(
              "autoBend", 1,
              {{DW8KItem::switsch("Auto Bend", SynthPath{auto_, bend, sp::select}), DW8KItem::switsch("Mode", SynthPath{auto_, bend, mode}),
                DW8KItem::knob("Time", SynthPath{auto_, bend, sp::time}), DW8KItem::knob("Int", SynthPath{auto_, bend, amt})}}),
          dw8kPanel("mg", 1,
                    {{DW8KItem::switsch("MG Wave", SynthPath{lfo, wave}), DW8KItem::knob("Freq", SynthPath{lfo, freq}),
                      DW8KItem::knob("Delay", SynthPath{lfo, delay})},
                     {DW8KItem::knob("Pitch", SynthPath{lfo, pitch}), DW8KItem::knob("Filter", SynthPath{lfo, filter})}}),
          dw8kPanel("porta", 1, {{DW8KItem::knob("Porta", SynthPath{porta})}}),
          dw8kPanel("osc1", 1,
                    {{DW8KItem::select("Osc 2", SynthPath{osc, i(1), wave}), DW8KItem::switsch("Octave", SynthPath{osc, i(1), octave}),
                      DW8KItem::knob("Level", SynthPath{osc, i(1), level}), DW8KItem::select("Interval", SynthPath{interval}),
                      DW8KItem::knob("Detune", SynthPath{detune})}}),
          dw8kPanel("noise", 1, {{DW8KItem::knob("Noise", SynthPath{noise})}}),
          dw8kPanel("assign", 1, {{DW8KItem::select("Assign Mode", SynthPath{assign, mode})}}),
          dw8kPanel("bend", 1,
                    {{DW8KItem::knob("Pitch Bend", SynthPath{bend, pitch}), DW8KItem::checkbox("Filter Bend", SynthPath{bend, filter})}}),
          dw8kPanel("delay", 1,
                    {{DW8KItem::knob("Delay Time", SynthPath{delay, sp::time}), DW8KItem::knob("Factor", SynthPath{delay, scale}),
                      DW8KItem::knob("Feedback", SynthPath{delay, feedback})},
                     {DW8KItem::knob("Mod Freq", SynthPath{delay, mod, freq}), DW8KItem::knob("Mod Int", SynthPath{delay, mod, amt}),
                      DW8KItem::knob("Level", SynthPath{delay, level})}}),
          dw8kPanel("after", 1,
                    {{DW8KItem::knob("After>Vib", SynthPath{aftertouch, vib})},
                     {DW8KItem::knob("After>Filter", SynthPath{aftertouch, filter})},
                     {DW8KItem::knob("After>Amp", SynthPath{aftertouch, amp})}}),
          dw8kPanel("space1", std::nullopt, std::vector<std::vector<DW8KItem>>(1)),
          dw8kPanel("space2", std::nullopt, std::vector<std::vector<DW8KItem>>(1)),
      },
      {},
      {
          DW8KConstraint::row({{"space1", 1}}, {DW8KOpt::alignAllTop, DW8KOpt::alignAllBottom}),
          DW8KConstraint::row({{"osc0", 3.5}, {"autoBend", 4}, {"mg", 3}, {"porta", 1}}, {DW8KOpt::alignAllTop}),
          DW8KConstraint::rowPart({{"osc1", 6}, {"noise", 1.5}}, {DW8KOpt::alignAllTop, DW8KOpt::alignAllBottom}),
          DW8KConstraint::rowPart({{"filter", 5}, {"amp", 3}, {"bend", 3}}, {DW8KOpt::alignAllTop}),
          DW8KConstraint::row({{"space2", 1}}, {DW8KOpt::alignAllTop, DW8KOpt::alignAllBottom}),
          DW8KConstraint::col({{"space1", 1}, {"osc0", 1}, {"osc1", 1}, {"filter", 3}, {"space2", 1}}, {DW8KOpt::alignAllLeading}),
          DW8KConstraint::colPart({{"bend", 1}, {"delay", 2}}, {DW8KOpt::alignAllLeading, DW8KOpt::alignAllTrailing}),
          DW8KConstraint::colPart({{"porta", 1}, {"assign", 1}, {"after", 3}}, {DW8KOpt::alignAllLeading, DW8KOpt::alignAllTrailing}),
          DW8KConstraint::eq({"osc0", "porta"}, DW8KAttr::top),
          DW8KConstraint::eq({"autoBend", "noise"}, DW8KAttr::trailing),
          DW8KConstraint::eq({"mg", "bend"}, DW8KAttr::trailing),
          DW8KConstraint::eq({"osc0", "autoBend"}, DW8KAttr::bottom),
          DW8KConstraint::eq({"noise", "mg"}, DW8KAttr::bottom),
          DW8KConstraint::eq({"filter", "amp", "delay", "after"}, DW8KAttr::bottom),
      });
  return page;
}

}  // namespace Drell::DW8K
