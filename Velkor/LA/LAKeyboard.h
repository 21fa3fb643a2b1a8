#pragma once

// The LA keyboards (D-10, D-20, D-5) as modules, and the pages they share: the system pages,
// the keyboard patch with its lower and upper tone, the eight timbres, and the Tone Number menu
// that follows the tone group. The three models share one editor description and one sidebar;
// the D-5 lacks reverb, so its pages leave the reverb controls out. Every value is built once,
// on first use, and shared.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"

namespace zv {
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
class AnyVelkorSysexTrussWerk;
template <class Werk>
struct VelkorAddressMapEntry;
}  // namespace zv

namespace Velkor::LA {

// ---- System pages ----

/// Tune, reverb, and each part's partial reserve, channel, level and pan, one panel a row; the
/// panels named in `hidden` are set invisible when the page opens.
zv::PatchController laSystemPage(const std::vector<std::string>& hidden, zv::PatchController::Layout layout);
/// The D-10's and D-20's: no channel row.
const zv::PatchController& laKeyboardSystemPage();
/// The D-5's: no reverb panel, and the channel row shown.
const zv::PatchController& laNoReverbSystemPage();
/// The D-110's system is its master tune alone.
const zv::PatchController& d110SystemPage();

// ---- Tone selection ----

/// What the Tone Number menu lists for a Tone Group value: the A or B presets, for "Int" the
/// tone bank's names the editor publishes at [tone, name], for anything else the rhythm tones.
zv::PatchControllerConfigParam laToneNumberConfig(int group);
/// The "Tone Number" select of a tone choice: no parameter, the control id [tone, number].
zv::PatchControllerPanelItem laToneNumberSelect();
/// Its effects: the select edits [tone, number] and follows it, then the menu follows
/// [tone, group]; `beforeSelector` goes between the two.
zv::PatchControllerEffects laToneNumberEffects(std::optional<zv::PatchControllerEffect> beforeSelector);

// ---- Keyboard pages ----

/// The keyboard patch: key mode, split, balance and level, reverb, and the lower ("t0") and
/// upper ("t1") tone. Without reverb the reverb panel is invisible.
zv::PatchController laPerformanceController(bool noReverb);
/// One tone of the keyboard patch, under [lo] for index 0 and [hi] otherwise.
const zv::PatchController& laPerformanceToneController();
/// One timbre of the multi-timbral mode; without reverb a blank cell where the Reverb switch is.
zv::PatchController laTimbreController(bool noReverb);

// ---- Sidebar, editor and modules ----

/// Exclu Unit #, System, Performance; eight tones; eight timbres; the three banks.
std::vector<zv::ModuleTrussSection> laModuleSections(const zv::PatchController& systemController, bool noReverb);
using LAEditorMapEntry = zv::VelkorAddressMapEntry<std::shared_ptr<const zv::AnyVelkorSysexTrussWerk>>;
/// System, patch, the three banks, the eight temporary tones, then the eight timbres.
const std::vector<LAEditorMapEntry>& laKeyboardEditorMap();
/// "I-A11" ... "I-A88", "I-B11" ... "I-B88" for slots 0-127.
std::string laKeyboardSlotName(int slot);
/// The editor every keyboard model shares, under its display name.
std::shared_ptr<const zv::BasicEditorTruss> laKeyboardEditorTruss(const std::string& name);
/// A module of the family on `editor`, with the storage folders, colours and first page every
/// LA model shares.
std::shared_ptr<const zv::BasicModuleTruss> laModuleTruss(std::shared_ptr<const zv::BasicEditorTruss> editor, const std::string& model,
                                                          const std::string& subid, std::vector<zv::ModuleTrussSection> sections);

}  // namespace Velkor::LA

namespace Velkor::D10 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Velkor::D10

namespace Velkor::D20 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Velkor::D20

namespace Velkor::D5 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Velkor::D5
