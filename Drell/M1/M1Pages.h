#pragma once

// The M1 editor pages: the effect panels the program and combination pages share, the three
// envelope displays with their edit menus, and the program page with its Main and Oscillators
// pages. Every value is built once, on first use, and shared.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Drell/M1/M1.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Drell::M1 {

/// Record items, then one item when given, then more record items: one row of a page.
std::vector<zv::PatchControllerPanelItem> m1RecordRow(std::span<const zv::PanelItemRecord> before,
                                                      std::optional<zv::PatchControllerPanelItem> item = std::nullopt,
                                                      std::span<const zv::PanelItemRecord> after = {});

// ---- Effect panels ----

/// The shown value of parameter slot `slot` under the panel's prefix, cut to 8 bits.
int m1FxSlotByte(int slot, const zv::PatchControllerState& state);
/// One parameter knob for the effect of type index `type` (none: no table).
zv::PatchControllerAttrChanges m1FxSlotChanges(int slot, std::optional<int> type, const zv::PatchControllerState& state);
/// Labels, spans, shown values and visibility of the panel's knobs for its effect type.
zv::PatchControllerEffect m1FxTypeEffect();
/// "Effect 1" or "Effect 2" on the type select.
zv::PatchControllerEffect m1FxIndexLabelEffect();
/// One effect's type, balances and eight parameters under fx/n; with a switcher choosing n.
zv::PatchController m1FxPanel(bool showSwitcher);
const zv::PatchController& m1ProgramFxPanel();
const zv::PatchController& m1CombiFxPanelItem();
/// Placement, output pans and both effect switches.
const zv::PatchControllerBuilder& m1FxRoutingPanel();

// ---- Envelope displays ----

const zv::PatchControllerPanelItem& m1PitchEgDisplay();
const zv::PatchControllerPanelItem& m1FilterEgDisplay();
const zv::PatchControllerPanelItem& m1AmpEgDisplay();
std::vector<int> m1PitchEnvRandom();
std::vector<int> m1FilterEnvRandom();
std::vector<int> m1AmpEnvRandom();
const zv::PatchControllerEffect& m1PitchEnvMenu();
const zv::PatchControllerEffect& m1FilterEnvMenu();
const zv::PatchControllerEffect& m1AmpEnvMenu();

// ---- The program page ----

/// Dims the named panels of oscillator 2 while the program is not in Double mode.
zv::PatchControllerEffect m1OscDimEffect(const std::vector<std::string>& ids);
/// The wave select of oscillator 1 offers the drum kits in Drum mode.
zv::PatchControllerEffect m1WaveLabelEffect();
zv::PatchControllerBuilder m1LfoPanel(const std::string& label, const std::string& id, const zv::SynthPath& prefix);
const zv::PatchController& m1OscBlock();
const zv::PatchController& m1ProgramMainPage();
/// Every oscillator parameter path relative to its oscillator.
const std::vector<zv::SynthPath>& m1OscRelativePaths();
const zv::PatchController& m1OscColumn();
const zv::PatchController& m1OscillatorsPage();
/// The program page: the common row, then the Main and Oscillators pages.
const zv::PatchController& m1ProgramController();

// ---- The global page ----

/// The master settings and scale, then eight half pages of drum-kit keys; the M1 has "Damper".
const zv::PatchController& m1GlobalController(bool damper);
zv::PatchController m1GlobalCommonController(bool damper);
/// Half a kit: 15 keys and the whole-kit menu, for page index 0-7.
const zv::PatchController& m1DrumKitController();
/// One key, for key index 0-119 over all four kits.
const zv::PatchController& m1DrumKeyController();
const std::vector<zv::SynthPath>& m1DrumKeyParamPaths();
std::vector<zv::SynthPath> m1DrumKeyPaths(int key, int kit);
/// The 180 paths of kit `kit`, key by key.
std::vector<zv::SynthPath> m1DrumKitPaths(int kit);
/// Kit 1 of the initial global data, 0 where it has no value.
const std::vector<int>& m1DrumKitInitValues();
/// ROM drum sounds, random pans, tunes, levels and decays; the notes of the initial kit 1.
std::vector<int> m1DrumKitRandom();

// ---- The combination page ----

const zv::PatchController& m1CombiController();
const zv::PatchController& m1CombiTimbreController();
/// The bank's program names (I00-I99 where none) and the card's C00-C99 on `number`.
zv::PatchControllerAttrChanges m1CombiProgramOptions(const zv::Parm& names);
/// "SND" for every pan while the timbre plays an instrument, the pan texts otherwise.
zv::PatchControllerAttrChanges m1CombiTimbreModeEffect(int mode);
const zv::PatchController& m1CombiFxPage();

}  // namespace Drell::M1
