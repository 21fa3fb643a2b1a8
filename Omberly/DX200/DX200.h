#pragma once

// The DX200's address-mapped blocks: how they travel (bulk dump, parameter change, dump
// request, bank select), how their values sit in a body, and the eight kinds of block a pattern
// is made of. Every value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations here besides the address and path types: the parameter tables
// include this header, and a table unit must stay cheap to compile. The effect table's rows
// are defined in DX200FX.h.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct Parm;
struct Parms;
struct ByteTransform;
struct EditorValueTransform;
struct MidiMessage;
struct PackFn;
struct UnpackFn;
class SinglePatchTruss;
template <class V>
class SynthPathTree;
template <class Body>
struct ToMidiFn;
}  // namespace zv

namespace Omberly::DX200 {

using OptionMap = std::map<int, std::string>;
using Bytes = std::vector<std::uint8_t>;
using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using Values = zv::SynthPathTree<int>;

/// One kind of block. Its parameters' byte indexes are written as 7-bit addresses (0x0101 is
/// body byte 129); a parameter whose extra value under key 0 is n > 1 spans n body bytes,
/// 7 bits each, most significant first.
struct Werk {
  /// Which side of the instrument answers for the block: it fixes the model byte.
  enum class Model { synth, rhythm };

  std::string_view id;
  const zv::Parms& (*parms)();
  int size = 0;
  zv::VelkorAddress start;
  Values (*randomize)();
  Model model = Model::synth;

  /// A truss made anew from the description; the block accessors below keep one each.
  SingleTrussRef truss() const;
};

/// One block placed in a pattern: its path there, its own edit-buffer address (the scenes,
/// rhythm parts and rhythm tracks share a werk each), and for a pattern number the high and
/// middle address bytes of the block in the pattern memory.
struct WerkMapItem {
  zv::SynthPath path;
  zv::VelkorAddress start;
  const Werk* werk = nullptr;
  std::function<Bytes(std::uint8_t)> bankMap;
};

/// Text k at key k + offset. Callers keep the map in a static of their own.
OptionMap optionList(std::span<const std::string_view> texts, int offset = 0);
/// The parameter of the list at a path; a path the list lacks is a broken description and
/// stops the program.
zv::Parm& parmAt(zv::Parms& list, const zv::SynthPath& path);

/// 0x62 for the synth side, 0x6D for the rhythm side and the system.
std::uint8_t modelByte(Werk::Model model);

// ---- Messages ----

/// The module's [channel] setting under [global]; 0 without an editor or a value.
const zv::EditorValueTransform& deviceIdTransform();
/// That setting as one byte: the value when it is 0-15, otherwise 0.
const zv::ByteTransform& deviceByte();
/// F0 43 0n MM, the body's length as two 7-bit bytes, the address, the body, the checksum over
/// length, address and body, F7.
zv::ToMidiFn<Bytes> bulkToMidi(Werk::Model model, zv::VelkorAddress address);
/// F0 43 1n MM aH aM aL data F7.
zv::ToMidiFn<Bytes> paramToMidi(Werk::Model model, zv::VelkorAddress address, const Bytes& data);
/// F0 43 2n MM aH aM aL F7.
zv::ToMidiFn<Bytes> dumpRequest(Werk::Model model, zv::VelkorAddress address);
/// F0 43 (0x10 + channel) 62 00 00 0E bank F7. A channel outside 0-15 goes out as 0 and the
/// bank keeps its low 7 bits, so the message stays well-formed.
zv::MidiMessage bankSelectMsg(int channel, int bank);

// ---- Packing ----

/// `count` 7-bit bytes of the value, most significant first; a count below 1 gives the value
/// itself as one byte.
Bytes split7(int value, int count);
/// The bytes as 7-bit digits, most significant first (not masked).
int join7(const Bytes& bytes);
/// How every block stores its values: multi-byte values split into 7-bit bytes, one-byte
/// values (or their bit fields) in place; whatever lies past the body is left out.
const zv::PackFn& werkPack();
const zv::UnpackFn& werkUnpack();
void packValue(Bytes& body, const zv::Parm& parm, int value);
std::optional<int> unpackValue(const Bytes& body, const zv::Parm& parm);

// ---- Randomizing ----

/// A random value of every parameter of the list, from its span.
Values randomValues(const zv::Parms& parms);
/// No values: the block stays as it is on a random command.
Values noRandomize();
/// A whole number in lo...hi, each equally likely.
int randomIn(int lo, int hi);
/// A step's gate: below 64, or a whole multiple of 64 up to 512.
int randomGate();

// ---- Voice common ----

const OptionMap& eqMidQOptions();
/// The filter types of the voice and of each scene, keyed from 0.
inline constexpr std::string_view filterTypeOptions[] = {"LPF 24", "LPF 18", "LPF 12", "BPF", "HPF 12", "BEF"};

const zv::Parms& voiceCommon1Parms();
const zv::Parms& voiceCommon2Parms();
Values voiceCommon1Randomize();
Values voiceCommon2Randomize();
const Werk& voiceCommon1Werk();
const Werk& voiceCommon2Werk();
const SingleTrussRef& voiceCommon1Truss();
const SingleTrussRef& voiceCommon2Truss();

// ---- Scene and free EG ----

const OptionMap& freeEGLengthOptions();

const zv::Parms& voiceSceneParms();
const zv::Parms& voiceFreeEGParms();
const Werk& voiceSceneWerk();
const Werk& voiceFreeEGWerk();
const SingleTrussRef& voiceSceneTruss();
const SingleTrussRef& voiceFreeEGTruss();

// ---- Voice sequence ----

const zv::Parms& voiceSeqParms();
Values voiceSeqRandomize();
/// Step `step`'s gate and note.
void randomizeSeqStep(int step, Values& into);
const Werk& voiceSeqWerk();
const SingleTrussRef& voiceSeqTruss();

// ---- Rhythm part and sequence ----

const zv::Parms& rhythmPartParms();
const zv::Parms& rhythmSeqParms();
Values rhythmPartRandomize();
Values rhythmSeqRandomize();
/// Step `step`'s gate and pitch.
void randomizeRhythmStep(int step, Values& into);
const Werk& rhythmPartWerk();
const Werk& rhythmSeqWerk();
const SingleTrussRef& rhythmPartTruss();
const SingleTrussRef& rhythmSeqTruss();

// ---- Rhythm effect ----

const zv::Parms& rhythmFXParms();
Values rhythmFXRandomize();
const Werk& rhythmFXWerk();
const SingleTrussRef& rhythmFXTruss();

namespace Rhythm::FX {
struct FxDef;
const std::vector<FxDef>& fxDefs();
const OptionMap& fxTypeOptions();
const std::map<int, FxDef>& fxDefsByValue();
const OptionMap& tempoSyncOptions();
const OptionMap& timeOptions();
const OptionMap& lfoSpeedOptions();
}  // namespace Rhythm::FX

}  // namespace Omberly::DX200
