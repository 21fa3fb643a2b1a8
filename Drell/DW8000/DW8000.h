#pragma once

// The DW-8000 and the EX-8000, one instrument under two names: the 51-byte voice with its
// parameter table, the messages that carry a voice, a parameter and a bank slot, the bank of 64,
// the voice page with its two envelopes, and the two modules. Every value is built once, on
// first use, and shared; any thread may read it.
//
// The instrument frames every message F0 42 3n 03 ... F7 (n the basic channel, 0 where no editor
// is at hand, as in files) with no checksum; a voice has no name.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct Parm;
struct Parms;
struct MidiTransform;
struct FetchTransform;
struct PatchController;
struct PatchControllerPanelItem;
struct PatchControllerEffect;
struct ModuleTrussSection;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
class BasicEditorTruss;
class BasicModuleTruss;
}  // namespace zv

namespace Drell::DW8K {

using VoiceTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using VoiceBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 51;
inline constexpr int voiceCount = 64;
/// One data dump.
inline constexpr int dumpCount = 57;
/// A data dump followed by the write request that stores it.
inline constexpr int writtenVoiceCount = 64;
inline constexpr int bankFileCount = voiceCount * writtenVoiceCount;

// ---- The voice ----

/// The 51 parameters, one to a byte, in byte order.
const zv::Parms& voiceParms();

/// F0 42 3n 03, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysexHeader();
/// F0 42 3n 03 10 F7; the body is not read.
const zv::ToMidiFn<zv::Bytes>& dumpRequest();
/// F0 42 3n 03 40, the 51 body bytes, F7.
const zv::ToMidiFn<zv::Bytes>& voiceDump();
/// The voice's dump, then the request that stores it at the location: F0 42 3n 03 11 ll F7.
zv::ToMidiFn<zv::Bytes> writeVoice(int location);
/// F0 42 3n 03 41 bb vv F7 for the parameter's byte bb, with the 10 ms that follow it; nothing
/// for a path the voice has no byte for.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramChange(const zv::SynthPath& path, const zv::Parm* parm, int value);

/// Bytes 5-55 of the messages joined: the body of a dump that stands first.
const zv::FromMidiFn<zv::Bytes>& voiceFromMidi();
/// 64 voices from 128 messages (dump, write request, ...) or 64 dumps; any other count reads
/// as 64 voices of zeros.
const zv::FromMidiFn<zv::BankBody>& voiceBankFromMidi();

/// "Voice": read from 57 or 64 bytes, written as one dump.
const VoiceTrussRef& voiceTruss();
/// 64 voices, each as its dump and write request (4096 bytes); read from 4096, 3648 and 4224.
const VoiceBankRef& voiceBankTruss();

// ---- Sending and fetching ----

/// Within 100 ms; under 8 values as parameter changes 10 ms apart, else the dump; no rename.
const zv::MidiTransform& voiceTransform();
/// Each sent location as its dump and write request, 100 ms after each.
const zv::MidiTransform& bankTransform();
/// For each location: its program change, 100 ms, the dump request, the reply, 100 ms.
const zv::FetchTransform& bankFetch();
/// "11" for location 0 ... "88" for 63: bank and number on the instrument's panel.
std::string slotName(int location);

// ---- The voice page ----

/// The display's outline from the six stage values (0-1, absent as 0).
std::vector<zv::PatchControllerDisplay::PathCommand> envPath(const zv::DisplayValues& values);
/// The envelope display under `word`/env with its edit menu.
std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect> envItem(zv::SynthPathItem word, const std::string& label);
const zv::PatchController& filterController();
const zv::PatchController& ampController();
const zv::PatchController& voiceController();

// ---- The modules ----

/// The editor of a module of this name ("DW-8000" or "EX-8000").
std::shared_ptr<const zv::BasicEditorTruss> dw8kEditorTruss(const std::string& name);
/// Global and Voice; Banks: Voice Bank.
const std::vector<zv::ModuleTrussSection>& sections();
std::shared_ptr<const zv::BasicModuleTruss> dw8kModuleTruss(const std::string& name, const std::string& id);
/// "DW-8000", identifier "dw8k".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::DW8K

namespace Drell::EX8K {

/// "EX-8000", identifier "ex8k": the DW-8000's description under its own name.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::EX8K
