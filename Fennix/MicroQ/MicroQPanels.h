#pragma once

// The editor panels both of this maker's sound editors are built from: the effect panel that an
// instrument's table of effect pages drives, the frame of the voice editor with its glide, mono,
// amplifier and tempo panels, the Main page around each instrument's own oscillators and filter,
// the modulation and FM pairs, the envelope knobs, drawing and panel, the LFO panel and the
// arpeggiator's settings and 16-step lanes. Static values are built once,
// on first use, and shared; the functions build a fresh value each call.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Fennix::MicroQ {

/// The items of a row, and the effect that belongs to them.
using ItemsAndEffect = std::pair<std::vector<zv::PatchControllerPanelItem>, zv::PatchControllerEffect>;

// ---- The effect panel ----

/// An effect type's knobs: entry n labels, ranges and places generic knob n; its path is
/// i(146 + k) for the effect parameter `param/k`.
using FxPage = std::vector<zv::Parm>;
inline constexpr int fxKnobCount = 14;
inline constexpr int fxSlotBase = 146;

/// The slot `param/k` that knob n edits for effect type t; none for a type outside the table or a
/// knob past the type's page. An entry whose path starts with no index edits slot 0.
std::optional<int> fxSlot(const std::vector<FxPage>& table, int type, int knob);
/// One effect slot under `fx/index`: type select, Mix and 14 knobs the type's page reconfigures.
zv::PatchController fxPanel(const std::vector<FxPage>& table);
/// Relabels the control at `item` to `prefix` and index + 1 ("FX 1").
zv::PatchControllerAttrChanges indexLabel(int index, zv::SynthPathItem item, const std::string& prefix);

// ---- The voice editor's shared panels ----

/// The frame of a sound editor: switcher, glide, mono, amplifier and tempo around the pages
/// Main, Mods and FX/Arp.
zv::PatchController commonPanel(const zv::PatchController& main, const zv::PatchController& mods, const zv::PatchController& fxArp);
/// Amount knob and source select under `prefix`; the effect dims both while the source is off or
/// the amount is centred.
ItemsAndEffect modSrcRow(const std::string& label, const zv::SynthPath& prefix);
/// The FM amount and source; the effect dims both while the source is off.
const ItemsAndEffect& fmRow();
/// The seven envelope knobs; the effect, watching `prefix/mode`, names D and S and hides the
/// attack level and second decay and sustain in the modes without them (0 and 2).
ItemsAndEffect envKnobs(const zv::SynthPath& prefix);
/// The envelope drawing, reading the envelope under `prefix`, and its edit menu; `width` is its
/// share of its row.
std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect> envDisplay(std::optional<std::string> label, const zv::SynthPath& prefix,
                                                                              const zv::SynthPath& id, double width);
/// The outline of an envelope in a unit square; mode as stored, the rest 0...1.
std::vector<zv::PatchControllerDisplay::PathCommand> envPath(const zv::DisplayValues& values);
/// One envelope at a time under a switcher: all four, or (`all` false) the three after the filter
/// envelope.
zv::PatchController envPanel(bool all);
/// One of the three LFOs under a switcher.
const zv::PatchController& lfoPanel();
/// "Filter 1", "Filter 2".
std::string filterLabel(int index);

/// What sets one instrument's Main page apart; the panels around them are laid out alike.
struct MainPageParts {
  /// Oscillators 1-3, each under `osc/n`.
  std::vector<zv::PatchController> oscs;
  /// One filter under `filter/index`, shown twice.
  zv::PatchController filter;
  /// The mixer's five rows of level and balance.
  std::vector<std::vector<zv::PatchControllerPanelItem>> mixRows;
  /// The noise panel's one row.
  std::vector<zv::PatchControllerPanelItem> noiseRow;
  /// Whether the pitch modulation pair dims while nothing modulates.
  bool pitchDims;
  /// The first oscillator's width against the mixer's 2.
  double oscWeight;
  /// The noise panel's width against the routing switch's 1.
  double noiseWeight;
};
/// The Main page: oscillators, mixer, noise, pitch modulation, routing, both filters, the filter
/// envelope and, under switchers, the other envelopes and the LFOs.
zv::PatchController soundMainPage(const MainPageParts& parts);

// ---- The arpeggiator ----

/// The lane panels in the order the pattern effect walks them.
const std::vector<std::string>& arpLaneIds();
/// The cell of step s in a lane: "<label> 1" for the first step, the step number for the others.
zv::PatchControllerPanelItem arpStepItem(int step, const std::string& label, zv::SynthPathItem item, zv::PatchControllerControl control);
/// Dims (to a quarter) the cells of step s past the pattern length.
zv::PatchControllerAttrChanges arpStepDims(int step, const std::vector<zv::SynthPathItem>& items, int length);
/// Watches `arp/pattern/length` and dims the steps past it.
zv::PatchControllerEffect arpLengthEffect();
/// Watches `arp/pattern` and shows the lanes only for the user pattern (1).
zv::PatchControllerEffect arpPatternEffect();
/// The five lane panels under `arp`.
zv::PatchControllerBuilders arpLanePanels(int color);
/// The panel "mode" of the 14 arpeggiator settings, then the five lanes.
zv::PatchControllerBuilders arpPanels(int color);

}  // namespace Fennix::MicroQ
