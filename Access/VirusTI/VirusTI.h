#pragma once

// The Virus TI: its value displays, spans and option lists (several of which the older Virus
// models show too), the parameters of its single ("voice") built on the Virus C's, the 512-byte
// voice with its two-page dump and edit messages, and the bank of 128 voices. Every value without
// arguments is built once, on first use, and shared.
//
// A voice is 512 bytes, dumped as two pages of 256 and edited through four pages of 128 (70, 71,
// 6E, 6F); the name is bytes 240-249.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Pages/PatchControllerAttrChange.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
struct MidiTransform;
struct PatchController;
struct PatchControllerEffect;
struct PatchControllerEffects;
struct PatchControllerPageSetup;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Access::VirusTI {

using TextIso = zv::Iso<float, std::string>;
using NumberIso = zv::Iso<float, float>;
using TextList = std::vector<std::string>;
using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int voiceBodyCount = 512;
/// Nine bytes of frame and command, two pages with their checksums, F7.
inline constexpr int voiceFileCount = 524;
inline constexpr int voiceBankCount = 128;

// ---- Value displays ----

/// 127 is 1, any other value v is v / 128.
const NumberIso& unitIso();
/// A unit value as a percentage to one decimal: 0.5 "50%".
const TextIso& percentFormat();
/// The value times the factor, to one decimal, in the format.
TextIso makeFormat(float factor, const char* format);
/// 0% to 100% by the unit value.
const TextIso& unitPercentIso();
/// "Off" at 0, otherwise the unit percentage.
const TextIso& offOrPercentIso();
/// 0% to 200%: double the unit value up to 63, 100% to 125% up to 96, then to 200%.
const TextIso& twoHundredPercentIso();
/// "Off", "On", then the value.
const TextIso& offOnIso();
/// An effect send in dB: "Off", a curve to -15.3 dB, straight steps to -0.25 dB, the dry/wet pairs
/// "0/x dB", "Effect".
const TextIso& sendIso();
/// 0-693.6 ms.
const TextIso& msIso();
/// As the delay time, with 92 at 500 ms.
const TextIso& preDelayIso();
/// The middle EQ band's frequency curve in Hz.
const NumberIso& eqFreqCurve();
/// The curve to 112, one step ahead from 113, 24000 at 127; whole Hz.
const TextIso& eqFreqIso();
/// 2 to 6.
const TextIso& twoToSixIso();
/// "LP", "BP" and "HP" at 0, 64 and 127; the value between.
const TextIso& lpBpHpIso();
/// 1.1 to 9.1 over thirteen straight pieces.
const TextIso& piecewiseIso();
/// "User", then the pattern number.
const TextIso& patternIso();
/// The named swing steps, otherwise 50-75%.
const TextIso& swingIso();

// ---- Spans ----

const zv::Parm::Span& unitPercentSpan();
/// -100% to 100% around 64.
const zv::Parm::Span& bipolarPercentSpan();
/// The display of that span: -100% at 0, 0% at 64, 100% at 127.
const TextIso& bipolarPercentIso();
zv::Parm::Span optionsSpan(const TextList& list);
const zv::Parm::Span& modSourceSpan();
const zv::Parm::Span& modDestinationSpan();

// ---- Option lists ----

const TextList& waveNames();
const TextList& modSources();
const TextList& modDestinations();
const TextList& vocoderModes();

// ---- The voice ----

/// The Virus C rows the TI shows anew (percentages, the TI's sources and destinations), at
/// their Virus C bytes.
const zv::Parms& voiceRespans();
/// The Virus C single's rows, the re-shown rows, the TI's own rows and the 32 arpeggiator steps;
/// a later row on a path replaces the earlier one (447 rows, 364 paths).
const zv::Parms& voiceParms();

/// The body: bytes 9-264 and 266-521 of the messages received, zero-padded; checksums unread.
const zv::FromMidiFn<zv::Bytes>& voiceFromMidi();
/// The two-page dump to the edit buffer (10 00 40).
const zv::ToMidiFn<zv::Bytes>& voiceToMidi();
/// "Voice": a 512-byte voice over the given parameters, recognised as one 524-byte dump. The
/// arpeggiator mode lives at byte 143, and is read from the Virus C's byte 129 while 143 is 0.
TrussRef voiceTruss(const zv::Parms& parms);
const TrussRef& voicePatchTruss();

/// Parameter messages, the ten name characters, or from 8 changes on the whole voice.
const zv::MidiTransform& voiceTransform();

/// The two-page dump of a voice into slot `location` of bank `bank`.
zv::ToMidiFn<zv::Bytes> bankSlotSyx(int bank, int location);
/// 128 dumps into bank 1, slot 0 first.
const zv::ToMidiFn<zv::BankBody>& voiceBankToMidi();
/// Each dump to the slot its byte 8 names; slots that get none keep the initial voice, unnamed
/// voices are named "Patch n".
const zv::FromMidiFn<zv::BankBody>& voiceBankFromMidi();
/// "Voice.bank": 128 voices.
const BankRef& voiceBankTruss();

// ---- The voice editor's Main and Mod pages ----
//
// Rules are pure functions of watched values that set every affected control both ways (shown
// and hidden, one label or the other); the Virus C pages install some of them too.

/// An envelope panel under `prefix`: the drawing labelled `label` and five knobs.
zv::PatchController envController(const zv::SynthPath& prefix, const std::string& label);
/// Copy, paste, init (0, 127, 127, 64, 4) and randomize of the five values under `prefix`; the
/// four envelopes share the copy type, so one pastes into another.
zv::PatchControllerEffect envEditMenu(const zv::SynthPath& prefix);

/// Oscillators 1 and 2, by index, under osc/n; the eight modes relabel and re-span three controls.
const zv::PatchController& oscController();
/// Oscillator 3 under osc/2.
const zv::PatchController& osc3Controller();
/// Twelve changes for the values at `mode` and `shape` of one oscillator.
zv::PatchControllerAttrChanges oscModeChanges(const zv::SynthPathInts& values);
/// Oscillator 3's pitch and level hidden while it is off or slaved (modes 0 and 1).
zv::PatchControllerAttrChanges osc3ModeChanges(int mode);

const zv::PatchController& filter2Controller();
/// The settings both filters share; "Pan Sprd" only in the split routing.
const zv::PatchController& filterKeyController();
/// While the vocoder is on, the filter panels and the filter envelope are hidden.
zv::PatchControllerAttrChanges vocoderFilterChanges(int vocoderMode);
/// "Main": oscillators, mixer, filters, envelopes, common settings, smoothing, categories.
const zv::PatchController& mainPage();

const zv::PatchController& lfo1Controller();
const zv::PatchController& lfo2Controller();
const zv::PatchController& lfo3Controller();
/// One modulation slot, by index, under mod/n.
const zv::PatchController& modSlotController();
/// A slot without a source shows only its source.
zv::PatchControllerAttrChanges modSlotSourceChanges(int source);
/// "Mod": the six slots, three LFOs, envelopes 3 and 4, the soft knobs.
const zv::PatchController& modPage();

// ---- The FX and Arp pages and the whole voice editor ----

/// Chorus, phaser and distortion dim as a whole while they are off.
const zv::PatchController& chorusController();
const zv::PatchController& phaserController();
const zv::PatchController& distortionController();
/// The vocoder edits five filter settings through controls of its own value spaces.
const zv::PatchController& vocoderController();
const zv::PatchControllerEffects& vocoderControlEffects();
/// The character's intensity and frequency only for the types that use them.
const zv::PatchController& characterController();
/// The classic and tape delays in one panel.
const zv::PatchController& delayController();
/// Thirteen changes for the values at `type`, `mode` and `clock` of the delay.
zv::PatchControllerAttrChanges delayTypeChanges(const zv::SynthPathInts& values);
const zv::PatchController& reverbController();
/// The twelve-type filter bank under freq/shift.
const zv::PatchController& filterBankController();
/// Twelve changes for the filter bank's type.
zv::PatchControllerAttrChanges filterBankTypeChanges(int type);
/// "FX": the effect panels, EQ and input follower.
const zv::PatchController& fxPage();
/// "Arp": the settings and the 32-step pattern under arp.
const zv::PatchController& arpPage();
/// Main, Mod, FX, Arp; the multi's part pages show the same.
const zv::PatchControllerPageSetup& voicePages();
/// The paged voice editor.
const zv::PatchController& voiceController();

}  // namespace Access::VirusTI
