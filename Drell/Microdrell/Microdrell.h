#pragma once

// The microDrell: the 254-byte program with its common block, and the packings and value lists
// the MS2000 family shares with it. Every value is built once, on first use, and shared; any
// thread may read it.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
class AnySynthEditor;
class BasicEditorTruss;
class BasicModuleTruss;
struct MidiTransform;
struct ModuleTrussSection;
struct PatchController;
struct PatchControllerBuilder;
struct PatchControllerEffect;
struct PatchControllerEffects;
struct PatchControllerPanelItem;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Drell::Microdrell {

/// F0 42 3n 58, the given bytes, F7: every message of the microDrell and the MS2000 family.
const zv::ToMidiFn<zv::Bytes>& sysexHeader();

namespace Voice {

inline constexpr int bodyCount = 254;
inline constexpr int programCount = 128;
/// F0 42 3n 58 40, the body packed (291 bytes), F7.
inline constexpr int dumpCount = 297;
/// F0 42 3n 58 4C, the 128 bodies joined and packed as one stream, F7.
inline constexpr int bankDumpCount = 37163;
/// A longer bank file, read by the same rule.
inline constexpr int longBankFileCount = 37392;

// ---- Packings ----

/// Two whole bytes from the parameter's byte on: the given value bits in the first, bits 0-7 in
/// the second.
zv::PackIso twoBytePackIso(zv::IntRange firstValueBits);
/// A 16-bit value, high byte first.
const zv::PackIso& wordPackIso();
/// The value in both bytes; read from the second.
const zv::PackIso& pairPackIso();
/// The value in four bytes; read from the first.
const zv::PackIso& quadPackIso();

// ---- Value lists the MS2000 shares ----

zv::ParmSpan optsSpan(const std::vector<std::string>& texts);
const zv::ParmSpan& voiceAssignSpan();
const zv::ParmSpan& triggerModeSpan();
const zv::ParmSpan& osc1WaveSpan();
/// The 64 waves of the DWGS oscillator.
const zv::ParmSpan& dwgsWaveSpan();
const zv::ParmSpan& lfo1WaveSpan();
const zv::ParmSpan& lfo2WaveSpan();
const zv::ParmSpan& keySyncSpan();
/// "1/1" down to "1/32".
const zv::ParmSpan& lfoSyncNoteSpan();
/// "1/32" up to "1/1".
const zv::ParmSpan& delaySyncNoteSpan();
const zv::ParmSpan& eqHiFreqSpan();
/// 0-29 shown as 40 Hz ... 1000 Hz.
const zv::ParmSpan& eqLoFreqSpan();
const zv::ParmSpan& patchSrcSpan();
const zv::ParmSpan& patchDestSpan();

// ---- The program ----

/// The 33 common parameters (bytes 14-37): trigger pattern, voice mode, delay and modulation
/// effects, EQ, arpeggiator and keyboard octave, in list order.
const zv::Parms& commonParms();
/// Virtual patch n of a timbre: src, amt and dest at bytes 44 and 45 of the timbre (before
/// the patch's own stride of 2), numbers 1024 + n and 1032 + n, control slot 32 + n.
zv::Parms patchParms(int n);
/// Both synth timbres, 63 parameters each, under tone/0 (bytes 38-145) and tone/1 (146-253).
/// Control slots are under key 0 of `extra`.
const zv::Parms& timbreParms();
/// The vocoder over bytes 38-179: 45 main parameters, 8 channels of level and pan (each in two
/// bytes), 16 hold values (each in four bytes), under vocoder.
const zv::Parms& vocoderParms();
/// Common, both timbres, vocoder: 236 parameters.
const zv::Parms& parms();

/// Bytes 5-295 of the messages joined, unpacked to the 254-byte body.
const zv::FromMidiFn<zv::Bytes>& dumpParse();
/// One program dump, F0 42 3n 58 40 and the packed body: what a program file or reply is.
zv::ValidBundle programValidity();
/// The program dump.
const zv::ToMidiFn<zv::Bytes>& dump();
/// Both timbres at full level and centred, and the channel the MS2000's timbres have (-1).
void randomizeTimbres(zv::SynthPathInts& values);
/// Single or Layer, every timbre value at random, then `randomizeTimbres`; the name and the
/// rest of the common block unchanged.
zv::SynthPathInts randomizer();
/// Whether a program of voice mode `mode` is read through the parameter at `path`: the vocoder
/// lies over timbre 1's bytes, and only Vocoder mode (3) reads them so, where it no longer
/// reads them as timbre 1. The MS2000's program is laid out alike.
bool parmReadInMode(int mode, const zv::SynthPath& path);
/// "Voice": one 297-byte dump.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// 128 programs of `patchTruss`.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();

// ---- Sending ----

/// Controller value -> arpeggiator gate time (0-100); read backwards to send a gate time.
extern const std::array<int, 128> gateTimeTable;
/// Controller value -> semitone (-24 ... +24); read backwards to send a semitone.
extern const std::array<int, 128> semitoneTable;
/// The messages one changed parameter sends, with 10 ms after them: an NRPN for a parameter
/// number of 1 or more; for a control slot, the controller the editor's global assigns to it
/// (after a timbre select for a timbre's parameter); otherwise the program dump.
std::pair<zv::ToMidiFn<zv::Bytes>, int> paramMidiFn(const zv::AnySynthEditor& editor, const zv::SynthPath& path, const zv::Parm* parm,
                                                    int value);
/// Parameter messages while fewer than 8 change at once, else the dump; a rename sends the dump.
const zv::MidiTransform& midiTransform();
/// The whole bank as one 37,163-byte message, whatever changed.
const zv::MidiTransform& bankMidiTransform();

}  // namespace Voice

namespace Global {

inline constexpr int bodyCount = 200;
/// F0 42 3n 58 51, the body packed (229 bytes), F7.
inline constexpr int dumpCount = 235;
/// ctrl/0 ... ctrl/40: the controller number each control slot sends.
inline constexpr int controlSlotCount = 41;

/// v × 0.1 + 440: -100 ... 100 shown as 430.0 ... 450.0.
const zv::Iso<float, float>& tuneIso();
/// 15 settings, then the 41 controller numbers at bytes 18-58.
const zv::Parms& parms();
const zv::ToMidiFn<zv::Bytes>& dump();
/// "Global": one 235-byte dump.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// Any change sends the whole dump, 10 ms after it, at most every 1000 ms.
const zv::MidiTransform& midiTransform();
/// Two rows of six controls; "Velo" shows only with the "Const" curve.
const zv::PatchController& controller();

}  // namespace Global

// ---- Envelope graph, shared with the MS2000 pages ----

/// The graph of envelope `env` (env/env/attack ... release, each 0-127 shown as 0-1), id env.
zv::PatchControllerPanelItem envDisplay(const std::string& label, int env);
/// The graph's menu: Copy and Paste as "DrellMEnvelope", Init 0, 64, 127, 0, and Randomize.
zv::PatchControllerEffect envMenu(int env);

// ---- Timbre page; its LFO, pitch and oscillator pieces serve the vocoder and MS2000 pages ----

/// The panel "assign": voice assign, trigger mode and unison detune.
zv::PatchControllerBuilder assignPanel();
/// Distort, key track and the four stages of envelope 1: the amplifier's second row.
std::vector<zv::PatchControllerPanelItem> ampEnvRow();
/// One LFO under lfo/<index>, its wave switch labelled "LFO 1" or "LFO 2"; "T Sync" swaps "Freq"
/// for "Sync Note".
const zv::PatchController& lfoController();
/// The pitch panel "transpose" and the oscillator 1 panel "osc1".
const std::vector<zv::PatchControllerBuilder>& osc1Builders();
/// The "Timbre" switcher and button, the panels "osc2" and "mix", then `osc1Builders`.
const std::vector<zv::PatchControllerBuilder>& timbreOscBuilders();
/// Poly hides "Trigger", anything but Unison "Detune"; the oscillator 1 wave relabels its two
/// controls, and DWGS swaps them for its wave list.
const zv::PatchControllerEffects& assignOscEffects();
/// Timbre 2 dimmed in Single mode, then `assignOscEffects`.
const zv::PatchControllerEffects& timbreEffects();
/// The paths of the truss's timbre 1 (tone/0) with tone/0 dropped, in the truss's path order.
std::vector<zv::SynthPath> timbreRelativePaths(const zv::SinglePatchTruss& truss);
/// Every timbre parameter relative to its timbre: what the "mdTimbre" menu copies and pastes.
const std::vector<zv::SynthPath>& timbreMenuPaths();
/// One timbre under tone/<index>: index 0 is timbre 1.
const zv::PatchController& timbreController();

// ---- Vocoder page and arpeggiator ----

/// Channel k's knob at k/level ("Level 1", then the channel number alone).
zv::PatchControllerPanelItem levelKnob(int k);
/// Channel k's knob at k/pan ("Pan 1", then the channel number alone).
zv::PatchControllerPanelItem panKnob(int k);
/// The panels "audio" and "mix", then `osc1Builders`.
const std::vector<zv::PatchControllerBuilder>& vocoderInBuilders();
/// The vocoder block under vocoder; the "ef" hold knobs dim unless the follower holds.
const zv::PatchController& vocoderController();
/// Arpeggiator settings and the eight trigger steps, a step's switch on while its bit is 0.
const zv::PatchController& arpController();

// ---- Program page, shared in part with the MS2000 ----

/// The panels "mode", "fx", "delay" and "eq".
const std::vector<zv::PatchControllerBuilder>& fxBuilders();
/// Delay sync swaps "Time" for "Note"; the voice mode shows the vocoder page ("page" index 1)
/// in Vocoder mode, else the timbre page.
const zv::PatchControllerEffects& fxEffects();
/// The paged area: the timbre page, then the vocoder page.
const zv::PatchController& modePages();
/// The program editor.
const zv::PatchController& voiceController();

// ---- The module ----

/// The name of program slot 0-127: "A11" ... "A88", then "B11" ... "B88".
std::string userSlotName(int location);
/// Global, program and bank, each fetched with one request.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// "Global" and "Voice"; "Banks": "Voice Bank".
const std::vector<zv::ModuleTrussSection>& sections();
/// "Microdrell", identifier "microdrell".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

/// A bank of 128 programs of the given truss in one 37,163-byte message; 37,392-byte files read
/// too.
std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>> microdrellVoiceBankTruss(std::shared_ptr<const zv::SinglePatchTruss> truss);

}  // namespace Drell::Microdrell
