#pragma once

// The ESQ-1 family: the ESQ-1, the ESQ-M (its rack form) and the SQ-80. One 102-byte voice, held
// singly and in banks of 40, carried as nibbles (low nibble first) in messages framed
// F0 0F 02 0n ... F7 (n the basic channel, 00 where no editor is at hand, as in files); edits go
// out as NRPN control changes or whole dumps between fixed messages. The shared descriptions
// live here under ESQ1; ESQM and SQ80 hold what differs. Every value is built once, on first
// use, and shared; any thread may read it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct Parm;
struct Parms;
struct MidiTransform;
struct NamePackIso;
struct PatchController;
struct PatchControllerEffect;
struct ModuleTrussSection;
class AnySynthEditor;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
template <class T>
struct MidiTransformFn;
class BasicEditorTruss;
class BasicModuleTruss;
}  // namespace zv

namespace Zephrin::ESQ1 {

using VoiceTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankTrussRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;
using ParamFn = std::function<std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>>(const zv::AnySynthEditor&, const zv::Bytes&,
                                                                                     const zv::SynthPath&, const zv::Parm*, int)>;

inline constexpr int bodyCount = 102;
inline constexpr int nameCount = 6;
inline constexpr int voiceCount = 40;
/// F0 0F 02 0n 01, 204 nibbles, F7.
inline constexpr int voiceDumpCount = 210;
/// The nibbles alone, without a frame.
inline constexpr int bareVoiceCount = 204;
/// F0 0F 02 0n 02, 40 × 204 nibbles, F7.
inline constexpr int bankDumpCount = 8166;

// ---- The parameters ----

inline constexpr int modSourceOff = 15;
/// 132 parameters, each numbered by its position in the list.
const zv::Parms& parms();

// ---- The messages ----

/// F0 0F 02 0n, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysex();
/// A fixed message of the given bytes, whatever the body.
zv::ToMidiFn<zv::Bytes> fixedMessage(zv::Bytes data);
/// 0E 26 59 22 55, before every dump the editor sends.
const zv::ToMidiFn<zv::Bytes>& sendBeginMessage();
/// 0E 2F 62, after every dump the editor sends.
const zv::ToMidiFn<zv::Bytes>& sendEndMessage();
/// 0E 08 3B, before every parameter change of the ESQ-1 and SQ-80.
const zv::ToMidiFn<zv::Bytes>& paramBeginMessage();
/// 09 and 0A: the voice and bank requests.
const zv::ToMidiFn<zv::Bytes>& voiceRequest();
const zv::ToMidiFn<zv::Bytes>& bankRequest();

const zv::FromMidiFn<zv::Bytes>& voiceFromMidi();
const zv::ToMidiFn<zv::Bytes>& voiceToMidi();
const zv::ToMidiFn<zv::BankBody>& bankToMidi();
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();

/// The voice's own packing: octave and semitone share one byte; negative values are 7-bit two's
/// complement.
void pack(zv::Bytes& body, const zv::Parm& parm, int value);
std::optional<int> unpack(const zv::Bytes& body, const zv::Parm& parm);

const zv::NamePackIso& namePack();
VoiceTrussRef makeVoiceTruss(const zv::Parms& list);
BankTrussRef makeBankTruss(const VoiceTrussRef& voice);
const VoiceTrussRef& voiceTruss();
const BankTrussRef& bankTruss();

// ---- Sending ----

/// The "before" messages when given, the voice dump, the "after" messages.
zv::ToMidiFn<zv::Bytes> voiceMessages(std::optional<zv::ToMidiFn<zv::Bytes>> before, zv::ToMidiFn<zv::Bytes> after);
/// With the begin and end messages around the dump.
const zv::ToMidiFn<zv::Bytes>& voiceMessages();
/// The bank dump between a begin and an end message, all on the editor's channel.
zv::ToMidiFn<zv::BankBody> bankMessages(zv::ToMidiFn<zv::Bytes> begin, zv::ToMidiFn<zv::Bytes> end);
const zv::ToMidiFn<zv::BankBody>& bankMessages();

/// NRPN p (controllers 99 and 98), then data entry (controller 6) v, on the basic channel.
zv::ToMidiFn<zv::Bytes> nrpn(int p, int v);
/// The value a parameter change sends, 0...127.
int paramValue(const zv::Bytes& body, const zv::Parm& parm, int value, bool extended);
/// Sends nothing for a path without a parameter or a parameter without a number.
ParamFn paramOut(std::optional<zv::ToMidiFn<zv::Bytes>> prefix, bool extended);
/// Parameter changes behind `prefix` (with the extended values when asked), whole voices and
/// renames as `whole`.
zv::MidiTransform voiceTransform(std::optional<zv::ToMidiFn<zv::Bytes>> prefix, bool extended, zv::ToMidiFn<zv::Bytes> whole);
zv::MidiTransform bankTransform(zv::ToMidiFn<zv::BankBody> messages);
const zv::MidiTransform& voiceOut();
const zv::MidiTransform& bankOut();

// ---- The voice page ----

/// Dims a modulation slot's source and amount while the source is "Off" or the amount 0.
zv::PatchControllerEffect modDims(const zv::SynthPath& slot);
const zv::PatchController& oscController();
const zv::PatchController& ampController();
const zv::PatchController& lfoController();
const zv::PatchController& envController();
const zv::PatchController& voiceController();

// ---- The modules ----

const std::vector<std::string>& colorGuide();
/// Global (channel) and Voice; Banks: Voice Bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// An editor of the family: the channel, a voice and a bank, fetched and sent as the ESQ-1 does.
std::shared_ptr<const zv::BasicEditorTruss> makeEditorTruss(const std::string& name, const VoiceTrussRef& voice, const BankTrussRef& bank,
                                                            const zv::MidiTransform& voiceOut, const zv::MidiTransform& bankOut);
std::shared_ptr<const zv::BasicModuleTruss> makeModuleTruss(std::shared_ptr<const zv::BasicEditorTruss> editor, const std::string& model,
                                                            const std::string& id);
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// "ESQ-1", identifier "esq1".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Zephrin::ESQ1

namespace Zephrin::ESQM {

/// 0F 0D 1D, after every voice dump.
const zv::ToMidiFn<zv::Bytes>& sendEndMessage();
/// 0F 26 59 22 55 and 0F 2F 62, around every bank dump.
const zv::ToMidiFn<zv::Bytes>& bankBeginMessage();
const zv::ToMidiFn<zv::Bytes>& bankEndMessage();
const zv::ToMidiFn<zv::Bytes>& voiceMessages();
const zv::ToMidiFn<zv::BankBody>& bankMessages();
const zv::MidiTransform& voiceOut();
const zv::MidiTransform& bankOut();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// "ESQ-M", identifier "esqm".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Zephrin::ESQM

namespace Zephrin::SQ80 {

/// The ESQ-1's list, then each envelope's velocity curve and release bit, then the 75-wave
/// oscillator waves in place of the ESQ-1's.
const zv::Parms& parms();
const ESQ1::VoiceTrussRef& voiceTruss();
const ESQ1::BankTrussRef& bankTruss();
const zv::MidiTransform& voiceOut();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// "SQ-80", identifier "sq80".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Zephrin::SQ80
