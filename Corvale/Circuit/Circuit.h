#pragma once

// The Circuit: the synth patch with its parameter table and controllers, its bank of 64, and the
// settings object in which the editor keeps the MIDI channels of its two synth parts (the
// instrument does not hold them: they live only in the editor's state, and each part's messages
// take their channel from them). Every value is built once, on first use, and shared; any thread
// may read it.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

namespace zv {
class JSONPatchTruss;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
struct MidiTransform;
struct FetchTransform;
struct EditorCommand;
class AnySynthEditor;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct PatchController;
struct PatchControllerPanelItem;
struct PatchControllerEffect;
}  // namespace zv

namespace Corvale::Circuit {

/// F0 00 20 29: the opening of every message.
const zv::Bytes& sysexHeader();

}  // namespace Corvale::Circuit

namespace Corvale::Circuit::Synth {

using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 340;
inline constexpr int dumpCount = 350;
inline constexpr int patchCount = 64;

/// "0", "3" ... "357": 120 steps of 3 degrees.
const zv::OptionMap& lfoPhaseOptions();
/// "Off", the 50 sound parameters, then "Mod Matrix 1" ... "Mod Matrix 20".
const zv::OptionMap& macroDestOptions();
/// Slot a's two sources, depth and destination, at bytes 124-127 of the block.
zv::Parms modSlotParms(int slot);
/// Knob k's level, then its four destinations.
zv::Parms macroKnobParms(int knob);
/// Destination j of knob k: where, from, to and how much.
zv::Parms macroPartParms(int knob, int part);
/// The 310 parameters: 94 fixed, 20 mod slots of 4, 8 macro knobs of 17.
const zv::Parms& parms();

/// A dump to memory location n (command 01), or for n < 0 to synth part -n - 1's sound (command 00).
zv::ToMidiFn<zv::Bytes> sysex(int location);
/// F0 00 20 29 01 60 40 n F7: asks for synth part n's sound.
zv::ToMidiFn<zv::Bytes> request(int part);
/// Bytes 9-348 of the joined messages, zeros where they are missing.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Synth": one dump to Synth 1.
const TrussRef& patchTruss();
/// Each message into slot (byte 7 AND 0x3F).
const zv::FromMidiFn<zv::BankBody>& locatedBankFromMidi();
/// 64 synth-part dumps in file order, else memory dumps by location.
zv::BankBody bankFromMidi(const zv::MidiMessages& messages);
/// 64 patches written to memory locations 0-63 (22,400 bytes).
const BankRef& bankTruss();

/// Envelope n's display (labelled "Env 1 (Amp)", "Env 2 (Filter)", "Env 3") and its copy/paste
/// menu, of one type for all three.
const std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>& envItem(int n);
const zv::PatchController& oscController();
const zv::PatchController& filterController();
const zv::PatchController& ampController();
const zv::PatchController& env3Controller();
const zv::PatchController& chorusController();
const zv::PatchController& lfoController();
/// One slot of the matrix, labelled "Mod n Src".
const zv::PatchController& modSlotController();
/// Three slots at a time, windows "1–3" ... "13–15".
const zv::PatchController& modMatrixController();
/// Ten slots at a time, windows "1–10" and "11–20", set by the Macro/Mod page's switch.
const zv::PatchController& wideModMatrixController();
const zv::PatchController& macroDestController();
const zv::PatchController& macroController();
const zv::PatchController& mainController();
const zv::PatchController& macroModController();
/// The synth page both parts open: "Main" and "Macro/Mod".
const zv::PatchController& controller();

/// The controller messages of a change of part `part` on its channel, 10 ms after them; the
/// part's whole dump for a parameter without a controller.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramToMidi(int part, const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Part n's edits within 100 ms: under 8 values as controllers, else (and for a rename) the dump.
zv::MidiTransform midiTransform(int part);
/// A changed bank patch as its memory dump, 10 ms after it.
const zv::MidiTransform& bankMidiTransform();

}  // namespace Corvale::Circuit::Synth

namespace Corvale::Circuit::Global {

/// channel/0 and channel/1: Synth 1's and Synth 2's MIDI channels, 0-14 shown 1-15.
const zv::Parms& parms();
/// "Global": the two channels as JSON text; a key never set is absent and reads as channel 0.
const std::shared_ptr<const zv::JSONPatchTruss>& patchTruss();
/// Synth `part`'s MIDI channel as the editor holds it at global, 0 when it is not set.
zv::EditorValueTransform channel(int part);
/// The two channel knobs.
const zv::PatchController& controller();

}  // namespace Corvale::Circuit::Global

namespace Corvale::Circuit {

/// A macro knob turned on the instrument (CC 80-87 on a part's channel, Synth 1 first when both
/// share one): the knob's level in that part, taken without sending it back.
std::vector<zv::EditorCommand> macroKnobInput(const zv::MidiMessage& message, const zv::AnySynthEditor& editor);
/// For each slot: its program change on Synth 1's channel, the request for Synth 1, 30 ms.
const zv::FetchTransform& bankFetch();
/// "Circuit": global, patch/0 (Synth 1), patch/1 (Synth 2) and bank/patch.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// "Global", "Synth 1", "Synth 2"; then the bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// corvale.circuit: opens on "Synth 1".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Corvale::Circuit
