#pragma once

// The Nord Lead 2 and the Nord Lead 2X, which share every description but the module: the
// message frame, the 66-byte voice (a "program") with its parameter table, the slot and bank
// messages that carry it, the bank of 99, and the voice page with its Morph/Velocity Edit mode.
// Every value is built once, on first use, and shared; any thread may read it.
//
// Every message is F0 33 dd 04 A B, the body as nibbles (low first), F7. The device byte dd is
// the performance's device ID (0 where no editor is at hand, as in files).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

namespace zv {
struct ByteTransform;
struct MidiTransform;
struct FetchTransform;
struct ValidBundle;
struct PatchController;
struct PatchControllerPrefix;
struct PatchControllerPanelItem;
struct PatchControllerEffect;
struct PatchControllerAttrChange;
struct PatchControllerEffects;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
}  // namespace zv

namespace Mistrel::NordLead2 {

// ---- The frame ----

/// "A" to "D": the four performance slots.
const std::vector<std::string>& slotLetters();
/// The performance's device ID (perf/deviceId), 0 without one.
const zv::EditorValueTransform& deviceIdTransform();
/// F0 33, the device byte, 04, the input, F7.
const zv::ByteTransform& sysexWrapper();
/// One data message per body: command bytes a and b, then each body byte as its low and high
/// nibble, framed. a and b must be 0-255.
zv::ToMidiFn<zv::Bytes> sysex(int a, int b);
/// A fetch by one request: the request's command bytes, framed.
zv::FetchTransform fetch(const zv::Bytes& request);
/// Data of `count` messages of this frame, each `messageSize` bytes long, starting with the
/// given command bytes (none given: any).
zv::ValidBundle messagesValidity(int messageSize, int count, const zv::Bytes& command = {});

namespace Voice {

using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 66;
/// One message: 6 bytes of frame and commands, 132 nibbles, F7.
inline constexpr int fileCount = 2 * bodyCount + 7;
inline constexpr int bankCount = 99;

// ---- The voice ----

/// "+64 O1" ... "+1 O1", "0", "+1 O2" ... "+63 O2": the balance of the two oscillators.
const zv::OptionMap& mixOptions();
/// "Square", "Saw", "Triangle", "Noise".
const zv::OptionMap& osc2WaveOptions();
/// The 68 parameters of the 66 bytes; the 25 morph amounts (each its parameter's path and
/// `sens`) and the ring modulator have no controller.
const zv::Parms& parms();

/// The body from the nibbles at offsets 6-137 (zeros past the end of the data).
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Voice": one 139-byte message, A and B 00 00 in its own file.
const TrussRef& patchTruss();

/// Location p as A 01, B p.
const zv::ToMidiFn<zv::BankBody>& bankToMidi();
/// Each message placed by its byte B, whatever its bank byte A.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();
/// "Voice.bank": 99 messages, 13,761 bytes.
const BankRef& bankTruss();

// ---- Sending ----

/// What a changed parameter of the voice in `slot` sends, with the 10 ms after it: a control
/// change on the slot's channel (part/<slot>/channel of the performance, 0 without one), or
/// `whole` for a parameter with no controller and for the hidden filter type 5 (at any path
/// ending in filter/type). A path no parameter holds is the page's own and sends nothing.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramToMidi(const zv::SynthPath& path, const zv::Parm* parm, int value,
                                                                   const zv::ToMidiFn<zv::Bytes>& whole, int slot);
/// Edits of a voice (or of the voices of a kit) in performance slot `slot`, `whole` carrying all
/// of it: within 100 ms; under 8 values as paramToMidi says, else `whole`; 10 ms after each.
zv::MidiTransform slotEditTransform(const zv::ToMidiFn<zv::Bytes>& whole, int slot);
/// The voice in performance slot `location` (0-3), whole as A 00, B the slot; no rename.
zv::MidiTransform patchTransform(int location);
/// The voice at `location` of voice bank `bank` (0-3): A bank + 1, B the location.
zv::ToMidiFn<zv::Bytes> bankLocationToMidi(int location, int bank);

// ---- The voice page ----

/// The "Morph/Velocity Edit" switch: the editor's own value, at no prefix.
const zv::SynthPath& morphModePath();
/// Texts of the arpeggiator range for 0-127: "Off", then "1" to "4" in uneven groups.
const std::vector<std::string>& arpRangeOptions();
/// The knobs on the voice page that edit a morph amount in the edit mode.
const std::vector<zv::SynthPath>& morphPaths();
/// The envelope of the child page it stands on (env/attack ... env/release), labelled.
zv::PatchControllerPanelItem envItem(const std::string& label);
/// Copy and paste of env/attack ... env/release, under one type on both envelope pages.
const zv::PatchControllerEffect& envMenu();
/// The three effects that let the knob at `path` show and edit its morph amount in the edit
/// mode, for each path in order.
zv::PatchControllerEffects morphEffects(const std::vector<zv::SynthPath>& paths);
const zv::PatchController& lfo2Controller();
const zv::PatchController& ampController();
const zv::PatchController& filterController();
/// The voice page under `prefix`; every call shares the same child pages.
zv::PatchController controller(zv::PatchControllerPrefix prefix);

// ---- The edit menu of a whole program ----

/// The voice's parameter keys in order.
const std::vector<zv::SynthPath>& editMenuKeys();
/// The initial voice's value for each key, 0 where it has none.
const std::vector<int>& editMenuInit();
/// A new random voice's value for each key, drawn afresh on every call.
std::vector<int> editMenuRandom();
/// Copy, Paste, Init, Randomize and "Load/Save..." of the whole program under the page's prefix,
/// on the control at `button`.
const zv::PatchControllerEffect& editMenu();

}  // namespace Voice

namespace Perf {

using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
/// What a changed parameter sends, with the pause after it; nothing for no message.
using ParamFn = std::function<std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>>(const zv::SynthPath&, const zv::Parm*, int)>;

inline constexpr int bodyCount = 354;
inline constexpr int fileCount = 2 * bodyCount + 7;

/// "Off", then the notes 24-127 as numbers.
const zv::OptionMap& triggerNoteOptions();
/// A slot's program number: "1"-"99" for the programs, "P0"-"P9" for the percussion kits.
const zv::ParmSpan& programSpan();
/// The four slot programs (patch/n/...), the slot settings (part/n/...) and the instrument's.
const zv::Parms& parms();
/// F0 33 dd 04 1E 00, the body as nibbles, F7.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// The body from the nibbles at offsets 6-713.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Perf" over a parameter list: both models' performances have one form.
TrussRef truss(const zv::Parms& parms);
/// The Nord Lead 2's.
const TrussRef& patchTruss();
/// Slot n's program function: a controller on part n's channel, else the whole performance.
const std::vector<ParamFn>& slotParamFns();
/// A slot program's parameter as its slot's function answers; anything else the whole
/// performance; a path no parameter holds (a page's own) nothing.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramFn(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Within 100 ms; under 8 values as paramFn says, else the whole performance; 10 ms after each.
const zv::MidiTransform& midiTransform();

// ---- The performance page ----

/// One part's settings under part/<index>, its "On" labelled with the slot; dimmed while off.
const zv::PatchController& partController();
/// The four part rows.
const zv::PatchController& commonController();
/// The "Slot" button with the edit menu of the voice patch/<index>.
const zv::PatchController& slotButtonController();
/// The switch to page `index` (0 "Performance", 1-4 "A"-"D"): the slot bar on slot index - 1,
/// hidden on "Performance".
std::vector<zv::PatchControllerAttrChange> pageSwitch(int index);
/// Global settings, the switch, the slot bar, and the part rows or a slot's voice page.
const zv::PatchController& controller();

}  // namespace Perf

namespace PercKit {

using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int noteCount = 8;
/// Eight voices, note k on bytes 66k-66k+65.
inline constexpr int bodyCount = noteCount * Voice::bodyCount;
inline constexpr int fileCount = 2 * bodyCount + 7;
inline constexpr int bankCount = 10;

/// The 544 voice parameters of the eight notes, note/k/...
const zv::Parms& parms();
/// The body from the nibbles at offsets 6-1061 (zeros past the end of the data).
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// A 00, B 10: the kit's own file.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// "Percussion": one 1,063-byte message; no initial file, so 528 zero bytes.
const TrussRef& patchTruss();
/// The kit in performance slot `slot`: as a voice's slot edits, the whole kit with B 10 + slot.
zv::MidiTransform slotTransform(int slot);
/// Location n as A 01, B n.
const zv::ToMidiFn<zv::BankBody>& bankToMidi();
/// Kits placed by byte B: 0-9 (our files) or 99-108 (the instrument's banks); others dropped.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();
/// "Percussion.bank": 10 kits, 10,630 bytes.
const BankRef& bankTruss();
/// Kit `location` of percussion bank `bank`: A bank + 1, B 99 + location.
zv::ToMidiFn<zv::Bytes> bankLocationToMidi(int location, int bank);
/// The ten kits of percussion bank `bank`, one request each (A 0B + bank, B 99 + n), no wait.
zv::FetchTransform bankFetch(int bank);

/// The note that plays drum `index` (0-7): 36, 41, 48, 53, 60, 65, 72, 77.
int noteForIndex(int index);
/// Choosing drum `index` plays its note and the one above and names the button after it.
std::vector<zv::PatchControllerAttrChange> indexChange(int index);
/// One kit, one drum at a time under note/<drum>; the same page for every percussion slot.
const zv::PatchController& controller();

}  // namespace PercKit

// ---- The editor both models share ----

/// The first percussion bank: 0 on the Nord Lead 2X, 1 on the Nord Lead 2 (which has no bank 0).
int firstPercBank(bool isX);
/// Names the locations of program bank `bank` ("01"-"99", "1.01" ...) and of percussion bank
/// `bank` ("P0"-"P9", "1.P0" ...).
void slotTransforms(zv::SynthPathMap<zv::MemSlot::Transform>& transforms, int bank);
/// The performance at perf, each slot i as a program (patch/i) and a kit (rhythm/i), the program
/// banks bank/voice/0-3 and the percussion banks bank/rhythm/k; slots ask with `slotRequest`
/// (0A on the Nord Lead 2, 0E on the 2X) and play on their part's channel.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const std::string& displayId,
                                                        const std::shared_ptr<const zv::SinglePatchTruss>& perfTruss, int slotRequest,
                                                        bool isX);
/// "Performance"; "Slots" A-D; "Percussion" A-D; the program banks, then the percussion banks.
std::vector<zv::ModuleTrussSection> sections(bool isX);
/// "Nord Lead 2", identifier "nordlead2".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Mistrel::NordLead2

namespace Mistrel::NordLead2X {

/// "Nord Lead 2X", identifier "nordlead2x".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Mistrel::NordLead2X

namespace Mistrel::NordLead2X::Perf {

/// The Nord Lead 2's list with the slots' banks shown "0"-"3".
const zv::Parms& parms();
const NordLead2::Perf::TrussRef& patchTruss();

}  // namespace Mistrel::NordLead2X::Perf
