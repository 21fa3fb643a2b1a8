#pragma once

// The Virus A: its value displays and option lists (shared with the Virus A global and multi
// and the Virus B), the 155 parameters of its single, the single with its edit messages and
// randomizer, and the bank of 128 singles. The builders the later Virus models reuse take
// their own tables. Every value without arguments is built once, on first use, and shared.
//
// A single is 256 bytes: page A is bytes 0-127, page B bytes 128-255, the name bytes 240-249.
// A parameter at byte b is sent as index b mod 128 of its page.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Pages/PatchControllerAttrChange.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
struct ValidBundle;
class BackupTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct MidiTransform;
struct PatchController;
struct PatchControllerBuilder;
struct PatchControllerEffect;
struct PatchControllerEffects;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Access::VirusA {

using TextIso = zv::Iso<float, std::string>;
using VoiceTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using VoiceBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int voiceBodyCount = 256;
/// Nine bytes of frame and command, the body, the checksum, F7.
inline constexpr int voiceFileCount = 267;
inline constexpr int voiceBankCount = 128;
/// The single editor's part byte; multi parts are 0-15.
inline constexpr int singlePart = 0x40;

// ---- Value displays and option lists ----

/// A record span shown through a display over the whole byte: no range of its own.
constexpr zv::SpanRecord virusShownRecord(const TextIso& (*iso)()) {
  zv::SpanRecord s;
  s.kind = zv::SpanRecord::Kind::isoS;
  s.isoS = iso;
  return s;
}

/// 0...127 shown -64...+63.
const zv::Parm::Span& virusBipolarSpan();
const TextIso& virusOffIso();
const TextIso& virusOscShapeIso();
const TextIso& virusPulseWidthIso();
const TextIso& virusOscWaveIso();
const TextIso& virusKeyFollowIso();
const TextIso& virusUnisonIso();
const TextIso& virusLfoShapeIso();
const TextIso& virusArpSwingIso();
const TextIso& virusDelayTimeIso();
/// Note names with C-1 at 0.
const TextIso& virusNoteNameIso();

const std::vector<std::string>& virusLfoShapeOptions();
const std::vector<std::string>& virusClockOptions();
const std::vector<std::string>& virusModSourceOptions();
const std::vector<std::string>& virusModDestOptions();
const std::vector<std::string>& virusKnobDestOptions();

// ---- The single's parameters ----

/// The 93 parameters of page A (bytes 5-119).
const zv::Parms& virusAVoicePageAParms();
/// The 62 parameters of page B (bytes 129-252).
const zv::Parms& virusAVoicePageBParms();
/// Page A followed by page B.
const zv::Parms& virusAVoiceParms();
/// knob/0/dest and knob/1/dest at bytes 190 and 191 over the given destinations.
zv::Parms virusKnobParms(const std::vector<std::string>& destinations);
/// The three modulation slots at bytes 192-206 (one, two and three destinations) over the
/// given destinations.
zv::Parms virusModSlotParms(const std::vector<std::string>& destinations);

// ---- The single and its bank ----

/// The body: bytes 9-264 of a single dump.
const zv::FromMidiFn<zv::Bytes>& virusVoiceFromMidi();
/// One single dump to the edit buffer of single mode (10 00 40).
const zv::ToMidiFn<zv::Bytes>& virusVoiceToMidi();
/// "Voice": a 256-byte single over the given parameters, recognised as one 267-byte dump.
VoiceTrussRef virusVoiceTruss(const zv::Parms& parms, const std::string& initFile);
const VoiceTrussRef& virusAVoiceTruss();

/// The ten messages that send a name character by character: the command, the part, the
/// parameter number (firstParam + k) and body byte firstByte + k.
std::vector<zv::ToMidiFn<zv::Bytes>> virusNameMessages(std::uint8_t command, int part, int firstParam, int firstByte);
/// 128 patches of the given truss, each dump read into the slot its program byte names; data
/// is taken as the validity says.
VoiceBankRef virusBankTruss(const VoiceTrussRef& patch, zv::ToMidiFn<zv::BankBody> toMidi, const std::string& initFile,
                            zv::ValidBundle valid);

/// The single dump of a body into a bank slot: 10, bank, location AND 7F.
zv::ToMidiFn<zv::Bytes> virusSlotSyx(int bank, int location);
/// 128 single dumps into RAM bank 1, slot 0 first.
const zv::ToMidiFn<zv::BankBody>& virusVoiceBankToMidi();
/// "Voice.bank": 128 singles, each dump going to the slot its program byte names.
VoiceBankRef virusVoiceBankTruss(const VoiceTrussRef& voice, const std::string& initFile);
const VoiceBankRef& virusAVoiceBankTruss();

/// The message of one changed parameter of the single at the part byte: 70 (page A) or 71
/// (page B), the part, the byte's index in its page, the value; then 10 ms. None for a
/// parameter without a byte.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> virusParamChange(int part, const zv::Parm* parm, int value);
/// How edits of a single at the part byte are sent: parameter messages, the ten name
/// characters, or from 8 changes on the whole dump to that part.
zv::MidiTransform virusVoiceMidiTransform(int part);
const zv::MidiTransform& virusASingleMidiTransform();

/// A random single: everything but the performance-wide items (portamento, volume, arpeggio,
/// matrix ...), with both oscillators following the keys, no vocoder and gentle attacks.
zv::SynthPathInts virusVoiceRandomizer(const zv::SynthPathMap<zv::Parm>& parms);

/// What a multi part's patch select offers for a bank value: the editor's names of RAM bank 0
/// or 1, or "k: name" from the preset lists (bank 2 on), "k" alone without a list.
zv::PatchControllerConfigParam virusPatchSelectParam(int bank, const std::vector<std::optional<std::vector<std::string>>>& names);

// ---- Global settings ----

using GlobalTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;

/// 16 "Omni", otherwise the id plus one.
const TextIso& virusDeviceIdIso();
/// The four steps of the knob display: "Off", "Short", "Long", "On".
const TextIso& virusKnobDisplayIso();
const TextIso& virusDumpSendIso();
const TextIso& virusDumpRcvIso();
/// The 32 global parameters.
const zv::Parms& virusAGlobalParms();
/// The global dump: 12 01 66 and the body.
const zv::ToMidiFn<zv::Bytes>& virusGlobalToMidi();
/// The body: bytes 9-264 of a global dump.
const zv::FromMidiFn<zv::Bytes>& virusGlobalFromMidi();
/// "Global": 256 bytes without a name, recognised as one 267-byte dump.
GlobalTrussRef virusGlobalTruss(const zv::Parms& parms, const std::string& initFile);
const GlobalTrussRef& virusAGlobalTruss();
/// Paths whose edits are kept for the next whole dump: the device id.
const std::vector<zv::SynthPath>& virusGlobalUnsentPaths();
/// One changed parameter as 72 00 byte value (the knob display folded to its four steps), or
/// from 8 changes on the whole dump.
const zv::MidiTransform& virusGlobalTransform();
/// Each knob's global destination usable only in mode "Global", its MIDI controller only in
/// mode "MIDI".
const std::vector<zv::PatchControllerEffect>& virusGlobalKnobEffects();
/// The "Global" page: panels "midi", "knob" and "system".
const zv::PatchController& virusAGlobalController();

// ---- The multi and its bank ----

using MultiTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using MultiBankRef = VoiceBankRef;

/// The 9 common parameters: the tempo and the delay.
const zv::Parms& virusMultiCommonParms();
/// The 16 parameters of part 0; part n's are n bytes on, under the same numbers.
const zv::Parms& virusMultiPartParms();
/// The common parameters, then the part block under part/0 ... part/15: 265 parameters.
const zv::Parms& virusAMultiParms();
/// The body: bytes 9-264 of a multi dump.
const zv::FromMidiFn<zv::Bytes>& virusMultiFromMidi();
/// One multi dump to the edit buffer (11 00 00).
const zv::ToMidiFn<zv::Bytes>& virusMultiToMidi();
/// "Multi": 256 bytes named in bytes 4-13, recognised as one 267-byte dump.
MultiTrussRef virusMultiTruss(const zv::Parms& parms, const std::string& initFile);
const MultiTrussRef& virusAMultiTruss();
/// The delay and tempo parameters the instrument takes as single edits (command, number).
const zv::SynthPathMap<std::pair<int, int>>& virusMultiDelayParamMap();
/// Parameters whose edits go out as the whole multi: the delay output.
const std::vector<zv::SynthPath>& virusMultiDumpPaths();
/// Parameter messages by part (72, or 70 for the effect send), the ten name characters, or
/// from 8 changes on the whole multi.
const zv::MidiTransform& virusMultiTransform();
/// The multi dump of a body into slot n of the multi bank: 11 01 n AND 7F.
zv::ToMidiFn<zv::Bytes> virusMultiSlotSyx(int location);
/// "Multi.bank": 128 multis, each dump going to the slot its program byte names.
MultiBankRef virusMultiBankTruss(const MultiTrussRef& multi, const std::string& initFile);
const MultiBankRef& virusAMultiBankTruss();
/// A changed slot goes out as its multi dump into that slot.
const zv::MidiTransform& virusMultiBankTransform();

// ---- The Full Multi ----

/// The part a received message belongs to: single dumps 10 00 p (p 0-15) to part/p, any multi
/// dump to multi; nothing else.
std::optional<zv::SynthPath> virusFullMultiPathForData(const zv::Bytes& message);
/// The multi to its edit buffer, then each part's single to the edit buffer of that part.
const zv::ToMidiFn<std::map<zv::SynthPath, zv::SysexBodyData>>& virusFullMultiToMidi();
/// Ties part n's bank and program to a memory slot: bank values index the bank paths, where an
/// entry without a path (a preset bank the model lacks) points at no slot.
zv::FullRefTruss::Iso virusFullMultiPartIso(int part, const std::vector<std::optional<zv::SynthPath>>& banks);
/// "Full Multi": the multi and the singles of its 16 parts. A true flag k adds preset bank k
/// after the two user banks.
std::shared_ptr<const zv::FullRefTruss> virusFullMultiTruss(const MultiTrussRef& multi, const VoiceTrussRef& voice,
                                                            const std::vector<bool>& presetFlags);

// ---- The voice editor ----
//
// Panels are named by their ids ("osc0", "filterCom" ...) in layouts and rules; controls by their
// paths. Builders with arguments make a new value on each call, the others are built once.

/// Oscillator n + 1: shape, wave or pulse width, pitch; oscillator 2 adds detune and sync.
zv::PatchControllerBuilder virusOscPanel(int n);
const zv::PatchControllerBuilder& virusOscMixPanel();
const zv::PatchControllerBuilder& virusNoisePanel();
const zv::PatchControllerBuilder& virusSubPanel();
const zv::PatchControllerBuilder& virusRingPanel();
/// The FM amount and what moves it; with `mode` the FM mode select leads.
zv::PatchControllerBuilder virusFMPanel(bool mode);
const zv::PatchControllerBuilder& virusBendPanel();
/// Filter n + 1; filter 2's resonance, envelope amount and key follow are the "extra" paths.
zv::PatchControllerBuilder virusFilterPanel(int n);
const zv::PatchControllerBuilder& virusFilterCommonPanel();
/// Pan and volume; with `surround` the surround balance too.
zv::PatchControllerBuilder virusPanPanel(bool surround);
const zv::PatchControllerBuilder& virusKnobsPanel();
const zv::PatchControllerBuilder& virusCategoriesPanel();

/// The envelope under item/env: its picture and five knobs.
zv::PatchController virusEnvController(zv::SynthPathItem item, const std::string& label);
const zv::PatchController& virusFilterEnvController();
const zv::PatchController& virusAmpEnvController();
/// One LFO at a time under lfo/n, chosen by its "LFO" switch, with the given rules.
zv::PatchController virusLfoIndexController(const zv::PatchControllerEffects& effects);
/// The knob "curve" edits the contour of LFO 1 and 2 and the fade-in of LFO 3.
const zv::PatchControllerEffects& virusLfoContourRebind();
/// The main page's LFO: destination for LFO 3 only, envelope mode and trigger for 1 and 2.
const zv::PatchController& virusAMainLfoController();
/// LFO n + 1 in one row; `b` adds a destination to LFO 1 and 2, dimmed while it is off.
zv::PatchController virusLfoController(int n, bool b);
/// One modulation slot at a time; slot n shows n + 1 destinations, none without a source.
const zv::PatchController& virusModsController();
const zv::PatchController& virusChorusController();
/// The filter parameters the vocoder knobs edit under their vocoder names.
const std::vector<zv::SynthPath>& virusVocoderPaths();
const zv::PatchController& virusVocoderController();
/// The builder under delay/, its time hidden while the delay follows the clock.
zv::PatchController virusDelayController(const zv::PatchControllerBuilder& builder);
const zv::PatchController& virusADelayController();
const zv::PatchController& virusArpController();
const zv::PatchControllerBuilder& virusCharacterPanel();
/// Input mode and select; with `follow` the input follow select too.
zv::PatchControllerBuilder virusInputPanel(bool follow);

/// Unison's detune, pan spread and LFO phase hidden while unison is off.
zv::PatchControllerAttrChanges hideUnisonIfZero(int mode);
/// The voice editor: "Main" and "FX/Arp" switched, unison and tempo beside the switch.
zv::PatchController virusVoiceController(const zv::PatchController& main, const zv::PatchController& fx);
/// The linked cutoff, the vocoder hiding the filters, wave or pulse width by oscillator shape.
const zv::PatchControllerEffects& virusMainPageEffects();
const zv::PatchController& virusAMainPage();
/// With `dimDelay` (a multi part) the delay panel starts dimmed.
zv::PatchController virusAFXPage(bool dimDelay);

// ---- The editor, the backup, the multi page and the module ----

/// Stand-in names for preset banks the names of which are not at hand: "C000" ... for the given
/// number of banks from C on.
std::vector<std::optional<std::vector<std::string>>> virusNumberedPresetNames(int banks);
/// The two preset banks' names (C and D), one list of 128 per bank.
const std::vector<std::optional<std::vector<std::string>>>& virusAPresetNames();
/// Preset bank k's slot: its letter (C for 0) and the location, "C0" ... "C127".
std::string virusPresetSlotName(int bank, int location);
/// The instrument's numbers of the RAM banks at bank/0 and bank/1: 1 and 2.
const std::vector<std::uint8_t>& virusABRamBanks();
/// The global dump, bank A's and bank B's singles to their slots, the multis to theirs; what the
/// body lacks is left out. Built without an editor: device id 16.
zv::MidiMessages virusABBackupToMidi(const std::map<zv::SynthPath, zv::SysexBodyData>& body);
/// Single dumps to RAM bank 1 or 2 belong to bank/0 or bank/1, multi dumps to bank 1 to
/// multi/bank, global dumps to global; nothing else.
std::optional<zv::SynthPath> virusABBackupPathForData(const zv::Bytes& message);
std::shared_ptr<const zv::BackupTruss> virusABBackupTruss(const std::string& model, const GlobalTrussRef& global,
                                                          const VoiceBankRef& voiceBank, const MultiBankRef& multiBank);
/// A bank's patch as the multi's patch select lists it: "3: Pad".
std::string virusBankNameLabel(int index, const std::string& name);
/// The Virus A and B editor: the model's trusses at their paths, their requests, edit outputs,
/// channels and slot names. An absent preset list is a preset bank the model lacks.
std::shared_ptr<const zv::BasicEditorTruss> virusABEditorTruss(const std::string& model, const GlobalTrussRef& global,
                                                               const zv::MidiTransform& globalTransform, const VoiceTrussRef& voice,
                                                               const VoiceBankRef& voiceBank, const MultiTrussRef& multiTruss,
                                                               const MultiBankRef& multiBank,
                                                               const std::vector<std::optional<std::vector<std::string>>>& presetNames);
const std::shared_ptr<const zv::BasicEditorTruss>& virusAEditorTruss();

/// The tempo, the delay and its output.
const zv::PatchController& virusMultiCommonController();
/// A part's column of the given grid under part/n, titled "Part n + 1", dimmed while the part is
/// off, its patch select offering the names of the bank chosen.
zv::PatchController virusMultiPartPage(const zv::PatchControllerBuilder& grid,
                                       const std::vector<std::optional<std::vector<std::string>>>& presets);
const zv::PatchController& virusAMultiPartController();
/// Eight columns: parts 0-7 on page 0, 8-15 on page 1.
const zv::PatchController& virusAMultiPartsRow();
/// A multi page: "Parts 1–8" and "Parts 9–16" switched beside the common strip, the row of
/// eight columns below.
zv::PatchController virusMultiPage(const zv::PatchController& common, const zv::PatchController& partsRow);
const zv::PatchController& virusAMultiController();

/// "Bank A", "Bank B".
std::string virusBankTitle(int bank);
/// The Virus folders with "Full Multi*" for the Full Multi.
const zv::SynthPathMap<std::string>& virusABDirMap();
/// The five sidebar sections; `fx` builds the FX page with its delay dimmed (parts) or not.
std::vector<zv::ModuleTrussSection> virusABSections(const zv::PatchController& global, const zv::PatchController& multi,
                                                    const zv::PatchController& main, const std::function<zv::PatchController(bool)>& fx);
/// The Virus A module, "access.virusa".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Access::VirusA
