#pragma once

// The JD-800's descriptions that its records, editor and pages use, and the lists the JD-990
// shares with it. Every value is built once, on first use, and shared; any thread may read it.
//
// Only light headers here: the parameter tables include this one and must stay cheap to compile.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct Parms;
struct PackIso;
struct ValidBundle;
struct VelkorSysexTrussWerk;
struct VelkorOffsetAddressIso;
struct Parm;
struct PatchChange;
struct MidiChannelTransform;
struct ParamOutTransform;
class AnySysexPatch;
class JSONPatchTruss;
class EditorTruss;
class VelkorEditorTrussWerk;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
class AnyVelkorSysexTrussWerk;
template <class Werk>
struct VelkorAddressMapEntry;
template <class A, class B>
struct Iso;
template <class V>
class SynthPathTree;
}  // namespace zv

namespace Velkor::JD800 {

using OptionMap = std::map<int, std::string>;
using TextIso = zv::Iso<float, std::string>;
using BlockMap = std::vector<zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>>;
using SynthPathInts = zv::SynthPathTree<int>;
using SingleWerkRef = std::shared_ptr<const zv::VelkorSinglePatchTrussWerk>;
using MultiWerkRef = std::shared_ptr<const zv::VelkorMultiPatchTrussWerk>;
using MultiBankWerkRef = std::shared_ptr<const zv::VelkorMultiBankTrussWerk>;
using CompactSysexDataFn = std::function<zv::MidiMessages(const zv::MultiBody&, int deviceId, zv::VelkorAddress address)>;

// ---- Framing ----

/// Model id 3D, three address bytes: F0 41 dev 3D 12, address, data, checksum, F7; requests
/// with 11 and three size bytes. Every JD-800 werk is made by its factories.
const zv::VelkorSysexTrussWerk& sysexWerk();

/// The most data bytes one message of a compact send carries.
inline constexpr int compactSliceSize = 256;

/// The map ordered by address, lowest first; entries at one address keep their order.
BlockMap sortMapByAddress(BlockMap map);

/// A multi-block object as the instrument takes it: the blocks laid end to end in the order of
/// `map` (their own addresses are not used), each cut or zero-padded to its werk's size, a
/// missing one as zeros, then cut into data sets of at most 256 bytes from `address` on.
zv::MidiMessages compactSysexData(const zv::MultiBody& body, int deviceId, zv::VelkorAddress address, const BlockMap& map);
/// `compactSysexData` over the map sorted by address, as a multi-block werk's message function.
CompactSysexDataFn compactSysexDataFn(const BlockMap& map);

// ---- Key names ----

/// 0 "C-1", one semitone a step.
const TextIso& noteIso();
/// The split point: stored 0 names key 24 ("C1"), 85 key 109.
const TextIso& splitPointIso();

// ---- Option lists (the JD-990 reads these too) ----

const OptionMap& portaModeOptions();
const OptionMap& eqLowFreqOptions();
const OptionMap& eqMidFreqOptions();
const OptionMap& eqMidQOptions();
const OptionMap& eqHighFreqOptions();
/// The 24 orders of distortion, phaser, spectrum and enhancer: "DS-PH-SP-EN" ...
const OptionMap& fxAOrderOptions();
/// The 6 orders of chorus, delay and reverb: "CHO-DLY-REV" ...
const OptionMap& fxBOrderOptions();
const OptionMap& distTypeOptions();
const OptionMap& reverbTypeOptions();
/// "500" ... "16kHz", "Bypass".
const OptionMap& reverbHFCutoffOptions();

/// Order m of group A as its chain of effect words, stage 0 first ([dist, phase, spectral, extra]).
const std::vector<zv::SynthPath>& fxAOrders();
/// Order m of group B: [chorus, delay, reverb] ...
const std::vector<zv::SynthPath>& fxBOrders();
/// The chain of group `group` (0 A, 1 B) in order `order`; nothing for a number outside the
/// group's table.
std::optional<zv::SynthPath> fxChain(int group, int order);

// ---- Voice common (50 bytes: the name, 33 values, four on and four active flags) ----

const zv::Parms& voiceCommonParms();
/// Full level, every tone on and over the whole keyboard.
SynthPathInts voiceCommonRandomize();
const SingleWerkRef& voiceCommonWerk();

// ---- Voice effects (46 bytes; the last belongs to no parameter and is kept as received) ----

const zv::Parms& voiceFXParms();
const SingleWerkRef& voiceFXWerk();

// ---- Voice tone (72 bytes; the wave number over bytes 15-16) ----

/// The 108 internal waves, "Syn Saw 1" ... "Wind Chime".
const OptionMap& internalWaveOptions();
const zv::Parms& voiceToneParms();
/// An internal wave.
SynthPathInts voiceToneRandomize();
const SingleWerkRef& voiceToneWerk();

// ---- Voice and bank ----

/// Common, effects and the four tones, at their offsets in the 384-byte voice.
const BlockMap& voiceMap();
/// The six blocks as their own messages (444 bytes), the voice in 256-byte slices (404) or in
/// one message (394), and a part voice in slices (358).
const zv::ValidBundle& voiceValidBundle();
/// The voice being edited, at 00 00 00.
const MultiWerkRef& voiceWerk();
/// Slot n at n × 384 bytes from the bank's start; an offset past slot 255 has no slot.
const zv::VelkorOffsetAddressIso& voiceBankIso();
const zv::ValidBundle& voiceBankValidBundle();
/// The 64 stored voices from 05 00 00.
const MultiBankWerkRef& voiceBankWerk();

// ---- Settings (kept per module, never sent) ----

/// Device ID (16-31, shown 17-32), the installed card (1-8) and the channel (0-15).
const zv::Parms& settingsParms();
/// "Settings", from "jd800-settings".
const std::shared_ptr<const zv::JSONPatchTruss>& settingsTruss();

// ---- Parts and part voices ----

/// "1" ... "16", then "Off".
const OptionMap& partChannelOptions();
const zv::Parms& partParms();
const zv::Parms& specialPartParms();
/// "Part": 6 bytes.
const SingleWerkRef& partWerk();
/// "Special Part": 4 bytes; the fourth belongs to no parameter and is kept as received.
const SingleWerkRef& specialPartWerk();
/// The five parts at 6-byte steps, the special part at 00 00 1E.
const BlockMap& partsMap();
/// One message per part (94 bytes) or one for all (44).
const zv::ValidBundle& partsValidBundle();
/// "Parts": 34 bytes at 03 00 00.
const MultiWerkRef& partsWerk();
/// Common and four tones, back to back: a voice without its effects.
const BlockMap& voicePartMap();
/// One message per block (388), in slices (358), and a whole voice in slices (404) or in one
/// message (394).
const zv::ValidBundle& voicePartValidBundle();
/// "Voice Part": 338 bytes, part 0's at 00 10 00.
const MultiWerkRef& voicePartWerk();

// ---- Special setup (the key map of 61 keys, notes 36-96) ----

/// 0 "-36", 1 "-24", then -12 ... 12.
const TextIso& aftertouchBendIso();
const zv::Parms& specialSetupCommonParms();
/// The key's five values, then the tone's list 16 bytes further on.
const zv::Parms& specialSetupKeyParms();
/// "Special Setup Common": 10 bytes.
const SingleWerkRef& specialSetupCommonWerk();
/// "Special Setup Key": 88 bytes, named in bytes 0-9; byte 15 belongs to no parameter.
const SingleWerkRef& specialSetupKeyWerk();
/// The common block, then key n at 10 + 88 n bytes.
const BlockMap& specialSetupMap();
/// One message per block (5,998 bytes) or the compact form (5,598).
const zv::ValidBundle& specialSetupValidBundle();
/// "Special Setup": 5,378 bytes at 01 00 00.
const MultiWerkRef& specialSetupWerk();
const zv::ValidBundle& specialSetupBankValidBundle();
/// The one stored special setup, at 04 00 00.
const MultiBankWerkRef& specialSetupBankWerk();

// ---- System ----

const zv::Parms& systemParms();
/// "System": 25 bytes at 02 00 00, one message.
const SingleWerkRef& systemWerk();

// ---- Editor ----

/// The address map of everything the editor holds, on device ID [deviceId]/deviceId or 16.
const zv::VelkorEditorTrussWerk& editorWerk();
const std::shared_ptr<const zv::EditorTruss>& editorTruss();
/// Part voice n at 00 10 00 + n × 338 bytes.
zv::VelkorAddressMapEntry<std::shared_ptr<const zv::AnyVelkorSysexTrussWerk>> partVoiceMapEntry(int n);
/// Part voice n plays on part n's channel of the Parts, "Off" on the last channel.
std::pair<zv::SynthPath, zv::MidiChannelTransform> partChannelEntry(int n);
std::pair<zv::SynthPath, zv::ParamOutTransform> partParamOutEntry(int n);
/// [pcm]: the installed card's numbered waves; no options without settings or without a card.
std::map<zv::SynthPath, zv::Parm> pcmParamOut(const zv::PatchChange& change, const std::shared_ptr<zv::AnySysexPatch>& settings);
/// Slot 0 "11" ... slot 7 "18", slot 8 "21" ... slot 63 "88".
std::string userSlotName(int slot);
/// A channel past 15 ("Off") as 15.
int channelClamp(int channel);

}  // namespace Velkor::JD800
