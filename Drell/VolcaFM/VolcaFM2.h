#pragma once

// The volca FM2: its message frame and dump builders, the settings the application keeps for
// it (MIDI channel, patch/sequence sync), the 140-byte voice (the DX7's packed voice and the
// volca FM2's additions) read from its own dumps and from DX7 and TX802 data, the bank of 64,
// and the voice page. Every value is built once, on first use, and shared; any thread may read
// it.
//
// Every message is F0 42 3n 00 01 2F, the function bytes, the data packed 7-to-8, F7 (n the
// basic channel, 0 where no editor is at hand, as in files).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
struct Parms;
struct MidiTransform;
struct PatchController;
class SinglePatchTruss;
class JSONPatchTruss;
class FullRefTruss;
class BackupTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
template <class PT>
class SomeBankTruss;
template <class V>
class SynthPathTree;
}  // namespace zv

namespace Drell::VolcaFM2 {

/// F0 42 3n 00 01 2F, t(body), F7.
zv::ToMidiFn<zv::Bytes> sysex(zv::ByteTransform t);
/// The prefix, then the body packed 7-to-8 and cut or zero-padded to `msgCount` − 8 bytes.
zv::ToMidiFn<zv::Bytes> dumpMsg(const zv::Bytes& prefix, int msgCount);
/// The same with the prefix [cmd, location]: one byte longer than `msgCount`.
zv::ToMidiFn<zv::Bytes> slotDumpMsg(int location, std::uint8_t cmd, int msgCount);

namespace Global {

/// [channel] 0-15 (shown 1-16) and [send, patch] 0-1.
const zv::Parms& parms();
/// "Volca FM2 Global": kept by the application, never sent.
const std::shared_ptr<const zv::JSONPatchTruss>& patchTruss();
/// "MIDI Ch" and "Patch Seq Sync".
const zv::PatchController& controller();

}  // namespace Global

namespace Voice {

inline constexpr int bodyCount = 140;
/// F0 42 3n 00 01 2F 42, 160 packed bytes, F7; a slot dump (4E s) is one byte longer.
inline constexpr int dumpCount = 168;
inline constexpr int voiceCount = 64;
inline constexpr int bankFileCount = voiceCount * (dumpCount + 1);

/// The 156 parameters: six operators, the pitch envelope, then [algo] ... [op, i(0), on].
const zv::Parms& parms();
/// "A-1" (0) ... "C8" (99).
const std::vector<std::string>& breakPointOptions();
/// "C1" (0) ... "C5" (48).
const std::vector<std::string>& transposeOptions();
/// 0 and 1 show -63, 64 shows 0, 127 shows 63.
const zv::Iso<float, float>& bipolarIso();

/// What completes a DX7 packed voice: attack and decay 64, octave 4, every operator on.
const zv::Bytes& dx7Extras();
/// 168 and 169 (its own dumps), or what a TX802 voice accepts (163 and 220).
bool isValidSize(int n);
/// A dump of 168 or 169 bytes unpacked; anything else read as a TX802 voice whose DX7 half is
/// packed and completed with `dx7Extras`.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Voice": written as the current voice dump.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();

/// 10,816 (64 slot dumps), or what a TX802 bank accepts (5232, 5239, 4104).
bool bankIsValidSize(int n);
/// 64 slot dumps in slot order; a DX7 or TX802 bank fills slots 1-32 and the initial voice the rest.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();

/// Laid over random values: an algorithm with loud, quick carriers, one at ratio 1.00, a flat
/// pitch envelope, attack and decay at their middle, every operator on.
zv::SynthPathTree<int> randomValues();
/// Within 300 ms, every change as the whole current voice dump, 50 ms after it.
const zv::MidiTransform& midiTransform();

/// The operator panel, its "Amp Mod" knob at `ampModPath`.
zv::PatchController opController(const zv::SynthPath& ampModPath);
/// The operator box inside the algorithm graph.
const zv::PatchController& algoOpController();
/// The voice page: the graph, algorithm, pitch, LFO and attack/decay panels, and three operator
/// panels that a switch turns to operators 1-3 or 4-6.
const zv::PatchController& controller();

}  // namespace Voice

namespace Sequence {

inline constexpr int bodyCount = 1920;
/// F0 42 3n 00 01 2F 40, 2195 packed bytes, F7; a slot dump (4C s) is one byte longer.
inline constexpr int dumpCount = 2203;
inline constexpr int sequenceCount = 16;
inline constexpr int bankFileCount = sequenceCount * (dumpCount + 1);

/// The 13 motion kinds' paths, [transpose] ... [chorus, motion], [reverb, motion], in the body's
/// order.
const std::vector<zv::SynthPath>& motionKinds();
/// What the Motion page shows of each kind's values, in the order of `motionKinds`: bipolar,
/// scaled or an option index; none for chorus and reverb.
const std::vector<std::optional<zv::ParmSpan>>& motionSpans();
/// 0 and 1 show -63, 64 shows 0, 127 shows 63.
const zv::ParmSpan& bipolarSpan();
/// 0-127 shown as lo + value/127 * (hi - lo), rounded.
zv::ParmSpan scaledSpan(int lo, int hi);
/// 0-127 shown as the option at value/127 * (count - 1), rounded.
zv::ParmSpan optionSpan(const std::vector<std::string>& options);
/// "1/1", "1/2", "1/4".
const std::vector<std::string>& tempoOptions();
/// "Off", "Rise 1" ... "Rand 3".
const std::vector<std::string>& arpTypeOptions();
/// "1/12" ... "4/1".
const std::vector<std::string>& arpDivideOptions();
/// C-2 (0) ... G8 (127).
const zv::Iso<float, std::string>& noteIso();
/// 0-72 as a percentage of 72, 73-126 "100%", 127 "Tie".
const zv::Iso<float, std::string>& gateIso();

/// The 1708 parameters: step and motion flags, the program, the settings, 16 step blocks of six
/// notes and 13 motion kinds, the motion transposes.
const zv::Parms& parms();
/// "Sequence": written as the current sequence dump; read from either dump by counting from
/// its end.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// 16 sequences, each as its slot dump, placed by their slot byte.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();
/// "Full Sequence": [perf] the sequence and [patch] the voice at its program [pgm] in the voice
/// bank [bank]; a message goes to [perf] by its function byte 40, to [patch] by 42.
const std::shared_ptr<const zv::FullRefTruss>& fullRefTruss();
/// Within 500 ms the whole sequence, 50 ms after each message; with "Patch Seq Sync" on, the
/// current voice follows it.
const zv::MidiTransform& midiTransform();

/// [pitch], [velo], [gate], [trigger]: what a note holds for each step.
const std::vector<zv::SynthPath>& noteItems();
/// The random draws of each note item stay below these: 128, 128, 73 (gates never tie), 2.
const std::vector<int>& noteRandomRanges();
/// The sequence page: "Main", "Motion" and "Notes" under a switcher, and the "Program" select
/// over the names of the voice bank.
const zv::PatchController& controller();

}  // namespace Sequence

namespace Module {

const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// The voice bank into [bank], the sequence bank into [perf, bank], sorted by function byte.
const std::shared_ptr<const zv::BackupTruss>& backupTruss();
const std::vector<zv::ModuleTrussSection>& sections();
const std::shared_ptr<const zv::BasicModuleTruss>& truss();

}  // namespace Module
}  // namespace Drell::VolcaFM2
