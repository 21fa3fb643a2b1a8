#pragma once

// The volca FM: a DX7 voice with one more byte, the operator switches, sent where a DX7 dump
// carries its checksum; its 32-voice bank in the DX7's packed format; the voice page; and the
// module. The instrument is only sent to: every edit sends the whole voice, then a note-off.
// Every value is built once, on first use, and shared; any thread may read it.

#include <memory>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct Parms;
struct MidiTransform;
struct PatchController;
struct ModuleTrussSection;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
class BasicEditorTruss;
class BasicModuleTruss;
}  // namespace zv

namespace Drell::VolcaFM {

namespace Voice {

/// The DX7 voice's 155 bytes, then the operator switches: bit n is 1 while operator n sounds.
inline constexpr int bodyCount = 156;
inline constexpr int switchByte = 155;
/// F0 43 0n 00 01 1B, the 156 body bytes, F7.
inline constexpr int messageCount = 163;
inline constexpr int bankFileCount = 4104;

/// The DX7 voice's parameters, then [op, i(n), on] for n = 0-5 (bit n of byte 155).
const zv::Parms& parms();
/// "Voice": written as one 163-byte message with no checksum; read from bytes 6-161 of what
/// arrives, zeros where it ends early (a DX7 single-voice dump's checksum becomes the switches).
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// 32 voices in one 4104-byte DX7 bank dump, on channel 0 whatever the module's. The packed
/// form has no switches: a voice read from a bank has all six operators on.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();

/// The voice message, then a note-off of note 64 on MIDI channel 1: the instrument sounds the
/// new voice only from the next note.
const zv::ToMidiFn<zv::Bytes>& sendToMidi();
/// Within 300 ms, always the whole voice and its note-off, 10 ms after each.
const zv::MidiTransform& midiTransform();
/// The whole bank, 10 ms after it.
const zv::MidiTransform& bankMidiTransform();

/// Every operator-relative path of operator 0, its switch included: what the operator box of
/// the page copies and pastes.
const std::vector<zv::SynthPath>& opParamPaths();
/// The voice page: the DX7's, with envelopes that hold no sustain point and operator boxes
/// that copy the switch too.
const zv::PatchController& controller();

}  // namespace Voice

/// [global] MIDI channel, [patch] voice, [bank] 32 voices; nothing is fetched.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global (MIDI Channel) and Voice; Banks: Voice Bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// "Volca FM", identifier "volcafm", opening on the voice.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::VolcaFM
