#pragma once

// The MKS-50: Alpha Juno tones in two banks, its own patches in two banks, and 16 six-note
// chords kept one by one and as a bank. Every value is built once, on first use, and shared;
// any thread may read it.

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct PatchController;
struct MidiTransform;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Velkor::MKS50 {

/// A chord message: F0 41 35 ch 23 40 01, six notes, F7.
inline constexpr int chordMessageCount = 14;
/// A whole-patch message followed by a chord message: how the instrument may answer.
inline constexpr int patchAndChordCount = 45;
/// The one bulk message of 16 chords.
inline constexpr int chordBankCount = 202;

/// Notes 36-84 by number, and 85 "Off" (stored as the instrument's 127).
const zv::OptionMap& chordNoteOptions();
/// `note/0` ... `note/5`, one byte each: a note number, or 127 for "Off".
const zv::Parms& chordParms();
/// "Chord": read from a chord message, from a patch message followed by one, or from its 12
/// bytes in a bank; written as the chord message.
const std::shared_ptr<const zv::SinglePatchTruss>& chordTruss();
/// 16 chords in one 202-byte message.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& chordBankTruss();
/// Every change of a chord sends the whole chord, within 30 ms.
const zv::MidiTransform& chordTransform();
/// Every change of the chord bank sends the whole bank, within 30 ms.
const zv::MidiTransform& chordBankTransform();

/// "a11: Name" for slot 0 of the bank with the letter "a".
std::string toneBankName(int slot, const std::string& name, const std::string& letter);

/// [global], [tone], two tone banks, [patch], two patch banks, [chord] and the chord bank.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global, Tone, Patch and Chord; Banks: two tone, two patch and the chord bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// "MKS-50", identifier "mks50".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::MKS50

namespace Velkor {

/// The patch page: every value but the sysex switch, the chord number only in Chord mode, and
/// the tones named from the tone banks the editor knows.
const zv::PatchController& mks50PatchController();

}  // namespace Velkor
