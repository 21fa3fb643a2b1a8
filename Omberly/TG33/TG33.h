#pragma once

// The TG33's voice descriptions that other models, the editor and the application use, and
// the tables the multi shares with the voice. Every value is built once, on first use, and
// shared; any thread may read it.
//
// Only forward declarations and literal tables here: the parameter tables include this
// header, and a table unit must stay cheap to compile. The message builders are in
// TG33Midi.h.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
struct Parms;
struct PackIso;
struct PackFn;
struct UnpackFn;
struct MidiTransform;
struct PatchController;
class SinglePatchTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
template <class PT>
class SomeBankTruss;
template <class A, class B>
struct Iso;
}  // namespace zv

namespace Omberly::TG33 {

using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using SingleBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr std::string_view effectTypes[] = {"Rev Hall",  "Rev Room",  "Rev Plate", "Rev Club", "Rev Metal", "Delay 1",
                                                   "Delay 2",   "Delay 3",   "Doubler",   "Ping Pong", "Pan Ref",  "Early Ref",
                                                   "Gate Rev",  "Dly&Rev 1", "Dly&Rev 2", "Dist&Rev"};
inline constexpr std::string_view pans[] = {"Left", "Left Center", "Center", "Right Center", "Right"};

/// Signed values in a 7-bit byte: a field's two's complement, or bits 0-6 without a field.
/// Values of 0 or more, and unsigned parameters, are packed and read the default way.
const zv::PackFn& voicePack();
const zv::UnpackFn& voiceUnpack();

/// A value of 0-255 over two bytes: bit 7 as the first byte, bits 0-6 in the second.
const zv::PackIso& twoBytePack();
/// -128 to 127 as its 8-bit two's complement over the same two bytes.
const zv::PackIso& signedTwoBytePack();
/// 0-127 shown as 0-99.
const zv::Iso<float, float>& levelIso();

/// The voice names of the two preset memories, 64 each.
const std::vector<std::vector<std::string>>& presetVoiceNames();

namespace Voice {

/// The 480 parameters of the 587-byte voice: common, vector speeds, the 50 vector steps, then
/// the sample elements 0 and 2 and the FM elements 1 and 3.
const zv::Parms& parms();
/// The voice, sent and stored as one 605-byte bulk message.
const SingleTrussRef& patchTruss();
/// The 64 voices, sent and stored as one 37631-byte message of 16 chunks.
const SingleBankRef& bankTruss();
/// How voice edits reach the instrument: parameter changes, or the whole voice.
const zv::MidiTransform& midiTransform();
/// How bank edits reach the instrument: always the whole bank.
const zv::MidiTransform& bankMidiTransform();

}  // namespace Voice

namespace Multi {

/// The 135 parameters of the 208-byte multi: 7 common, then 8 for each of the 16 parts.
const zv::Parms& parms();
/// The multi, sent and stored as one 226-byte message.
const SingleTrussRef& patchTruss();
/// The 16 multis, sent and stored as one 3346-byte message.
const SingleBankRef& bankTruss();
/// How multi edits reach the instrument: parameter changes, or the whole multi.
const zv::MidiTransform& midiTransform();
/// How bank edits reach the instrument: always the whole bank.
const zv::MidiTransform& bankMidiTransform();
/// The multi's page: eight part strips at a time, with the effect and group settings.
const zv::PatchController& controller();

}  // namespace Multi

/// The editor description: the basic channel, the voice and its bank, the multi and its bank.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// The sidebar: Global, Voice, Multi, then the two banks.
const std::vector<zv::ModuleTrussSection>& sections();
/// The TG33 as the application offers it.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Omberly::TG33
