#pragma once

// The Bass Station II: the 128-byte voice with its parameter table, the dump that carries it
// with its 112 parameter bytes packed eight to seven, the controller messages that change one
// parameter live (a CC, a pair of CCs for values above 127, or an NRPN), the bank of 128, and
// the voice page; the key overlays (25 keys, each with its own values for most of the voice,
// a pitch, a level and a name) with their bank of 8 and their page; and the module. Every value
// is built once, on first use, and shared; any thread may read it.
//
// Every message opens F0 00 20 29 00 33 00. Controllers go out on the basic channel; parameters
// the instrument has no controller for go out as the whole voice.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
struct MidiTransform;
struct FetchTransform;
struct PatchControllerAttrChange;
struct ModuleTrussSection;
class MultiPatchTruss;
class AnySynthEditor;
class BasicEditorTruss;
class BasicModuleTruss;
namespace RxMidi {
struct FetchCommand;
}
struct PatchController;
struct PatchControllerEffect;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Corvale::BassStationII {

/// F0 00 20 29 00 33 00: the opening of every message.
const zv::Bytes& sysexHeader();

namespace Voice {

using VoiceTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using VoiceBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 128;
/// Body bytes 0-111 hold the parameters, 112-127 the name.
inline constexpr int parmByteCount = 112;
inline constexpr int dumpCount = 154;
inline constexpr int voiceCount = 128;

// Keys of a parameter's `extra`.
/// The second controller of a pair, which carries the value's low bit.
inline constexpr int secondCCKey = 0;
/// The low number of an NRPN (its high number is the parameter number).
inline constexpr int nrpnKey = 1;
/// The parameter's byte inside one key of an overlay.
inline constexpr int overlayByteKey = 2;

// ---- Value lists and mappings ----

/// Semitones for the stored coarse tune 0-255, in tenths: -12 to 12, each whole semitone from
/// -10 to 10 held over two steps, symmetric about the middle.
const std::vector<float>& coarseTable();
/// The pulse-width modulation amount for 0-127: whole numbers -90 to 90, 0 at 63 and 64.
const std::vector<float>& pwAmountTable();

const zv::Iso<float, std::string>& coarseIso();
const zv::Iso<float, std::string>& fineIso();
const zv::Iso<float, std::string>& lfoPitchAmountIso();
const zv::Iso<float, std::string>& pwIso();
const zv::Iso<float, std::string>& pwAmountIso();
const zv::Iso<float, std::string>& pitchAmountIso();
const zv::Iso<float, std::string>& retrigCountIso();
/// -127...0 over `lower` and 0...127 over `upper`, as text.
zv::Iso<float, std::string> centeredIso(zv::ClosedRange<float> lower, zv::ClosedRange<float> upper);

// ---- The voice ----

/// The 102 parameters.
const zv::Parms& parms();

/// A voice dump: to a memory location (kind 1) or to the edit buffer (kind 0), at `location`,
/// or at 0 with `editBuffer`.
zv::ToMidiFn<zv::Bytes> dump(bool memory, int location, bool editBuffer);
/// The edit-buffer dump.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// The dump into memory location n.
zv::ToMidiFn<zv::Bytes> slotToMidi(int location);
/// Bytes 9-136 unpacked, then the name bytes 137-152.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// F0 00 20 29 00 33 00 40 F7: asks for the current voice.
const zv::ToMidiFn<zv::Bytes>& request();

/// The controller messages of one change, 10 ms after them; the whole edit-buffer dump for a
/// parameter without a controller.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramToMidi(const zv::SynthPath& path, const zv::Parm* parm, int value);

/// The values a randomized voice keeps: no overlay, no micro tuning, the arpeggiator off.
const zv::SynthPathInts& randomFixedValues();

/// "Voice": one edit-buffer or memory dump.
const VoiceTrussRef& patchTruss();

/// Slot i from message i.
const zv::FromMidiFn<zv::BankBody>& orderedBankFromMidi();
/// Each message into the slot its byte 8 names.
const zv::FromMidiFn<zv::BankBody>& locatedBankFromMidi();
/// Edit-buffer dumps (kind 0 in the first) in order, else memory dumps by location.
zv::BankBody bankFromMidi(const zv::MidiMessages& messages);
/// 128 voices, written as memory dumps to locations 0-127 (19,712 bytes).
const VoiceBankRef& bankTruss();

/// Within 50 ms; under 8 values as controllers, else (and for a rename) the edit-buffer dump.
const zv::MidiTransform& midiTransform();
/// A changed bank voice as its memory dump, 10 ms after it.
const zv::MidiTransform& bankMidiTransform();

// ---- The voice page ----

/// One oscillator's row under `prefix`, its wave switch titled `title`.
zv::PatchController oscController(const zv::SynthPath& prefix, const std::string& title);
/// One envelope under `prefix`, with its display titled `title` and its copy menu.
zv::PatchController envController(const zv::SynthPath& prefix, const std::string& title);
/// The classic sub-oscillator.
const zv::PatchController& subController();
/// One LFO under lfo/i(index), its single speed knob following the LFO's mode.
const zv::PatchController& lfoController();
/// "Acid" dims the filter's shape and slope.
const zv::PatchControllerEffect& filterTypeEffect();
const zv::PatchController& controller();

}  // namespace Voice

namespace Overlay {

using KeyTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using OverlayTrussRef = std::shared_ptr<const zv::MultiPatchTruss>;
using BankTrussRef = std::shared_ptr<const zv::SomeBankTruss<zv::MultiPatchTruss>>;

/// Bytes 0-83 the mute and the parameters, 84-99 the key's name.
inline constexpr int keyBodyCount = 100;
inline constexpr int keyCount = 25;
inline constexpr int overlayCount = 8;

/// 128 "Key" (the key's own pitch), 129 ... 255 the notes C#-2 ... G8.
const zv::Iso<float, std::string>& pitchIso();
/// The key's parameter for a voice parameter that an overlay holds, none for the others.
std::optional<zv::Parm> keyParm(const zv::Parm& voiceParm);
/// The 85 voice parameters an overlay holds, `pitch` and `level` in place of the oscillator
/// error and the glide divergence, then `mute`.
const zv::Parms& keyParms();
/// 132, 106, 20 and 10: a key on, its parameters alone, a muted key, its parameters off alone.
const std::vector<int>& keySizes();

/// Header 4E k, the 84 parameter bytes packed, F7; header 4C k F7 for a muted key.
zv::Bytes keyParamsMessage(const zv::Bytes& body, int key);
/// Header 53 k, the 16 name bytes, F7; header 52 k F7 for a muted key.
zv::Bytes keyNameMessage(const zv::Bytes& body, int key);
/// The key's parameters and name messages.
zv::ToMidiFn<zv::Bytes> keyMessages(int key);
/// The last 106-byte and 26-byte messages; a key without parameters is muted, one without a
/// name "Untitled".
const zv::FromMidiFn<zv::Bytes>& keyFromMidi();
/// A randomized key plays: not muted, level 90-127 as shown.
zv::SynthPathInts keyRandomValues();
/// "Overlay Key".
const KeyTrussRef& keyTruss();

/// Whether a byte count is the data of `keys` keys, each 132, 106, 20 or 10 bytes.
bool isValidSize(int bytes, int keys);
/// The 25 keys' messages in key order, a missing key as its off messages: always 50.
const zv::ToMidiFn<zv::MultiBody>& toMidi();
/// Each message to the key its byte 8 names.
const zv::FromMidiFn<zv::MultiBody>& fromMidi();
/// "Overlay": 25 keys at key/i(0) ... key/i(24).
const OverlayTrussRef& patchTruss();

/// Overlay number n (1-8) in a bank dump: select n, its 50 key messages, end.
zv::ToMidiFn<zv::MultiBody> slotMessages(int number);
/// Overlays by their select messages, or eight fetched overlays of 50 messages each.
std::vector<zv::MultiBody> bankFromMidi(const zv::MidiMessages& messages);
/// The 8 overlays.
const BankTrussRef& bankTruss();

/// Each changed key's parameters message, 10 ms after each; a key's name goes only with a rename.
std::optional<std::vector<std::pair<zv::MidiMessage, int>>> paramsToMidi(const zv::AnySynthEditor& editor, const zv::MultiBody& body,
                                                                         const zv::SynthPathInts& values);
/// Within 200 ms: changed keys, renamed keys, or the whole overlay.
const zv::MidiTransform& midiTransform();
/// A changed bank overlay as its select, keys and end, 10 ms after each.
const zv::MidiTransform& bankMidiTransform();

/// The key bytes 0-83 of a key that plays a voice: the voice's values, the key's own pitch, full
/// level, on.
zv::Bytes keyData(const zv::Bytes& voice);
/// A key that plays a voice: its values and name, the key's own pitch, full level, on.
zv::Bytes keyFromVoice(const zv::Bytes& voice);

// ---- The overlay page ----

/// The key truss's parameter paths, in its order.
const std::vector<zv::SynthPath>& keyParmPaths();
/// A key made from the initial voice, value by path: what the Key menu's Init writes.
const std::vector<int>& initValues();
/// A random key, value by path.
std::vector<int> randomValues();
/// A muted key hides both third-oscillator panels; else "Osc 3" dims the sub, "Classic" the third oscillator.
std::vector<zv::PatchControllerAttrChange> subModeEffect(const zv::SynthPathInts& values);
/// The On box shows 1 - mute; a muted key hides its twelve value panels.
std::vector<zv::PatchControllerAttrChange> muteEffect(int muted);
/// One key's page.
const zv::PatchController& keyController();
/// The 25 keys above the chosen key's page.
const zv::PatchController& controller();

}  // namespace Overlay

// ---- The module ----

/// For each key 0-24: its sound request (4F k, 106 bytes awaited), 30 ms, its name request
/// (54 k, 26 bytes awaited), 30 ms.
const std::vector<zv::RxMidi::FetchCommand>& overlayFetchCommands();
/// For each location: its program change on the basic channel, the voice request, 30 ms.
const zv::FetchTransform& voiceBankFetch();
/// For overlays 1-8: select it (50 o), 30 ms, then its 25 keys.
const zv::FetchTransform& overlayBankFetch();
/// "Bass Station II": global, patch, extra, bank/patch and bank/extra.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global (MIDI Channel), Voice, Overlay; Banks: Voice Bank, Overlay Bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// "Bass Station II", identifier "bassstationii".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Corvale::BassStationII
