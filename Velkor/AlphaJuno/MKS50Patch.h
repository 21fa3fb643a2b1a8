#pragma once

// The MKS-50 patch: which tone plays, its key range, portamento, key assign mode, key shift,
// detune, bender range, modulation sensitivity, volume, chord number, seven MIDI reception
// switches and a 10-character name, in 32 bytes. It travels as a whole-patch message of 31
// bytes, a single-parameter message of 10 and, in banks of 64, as 16 messages of 266 bytes.
// Every value is built once, on first use, and shared; any thread may read it.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct Parm;
struct Parms;
struct MidiTransform;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Velkor::MKS50Patch {

using PatchTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using PatchBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

/// Where the patch keeps its name: one 6-bit code in bits 0-5 of each byte.
inline constexpr zv::NamePackIso::Range nameRange{11, 21};
/// One whole-patch message.
inline constexpr int patchMessageCount = 31;
/// 16 messages of four patches each.
inline constexpr int bankFileCount = 4256;

/// The 19 parameters; numbers 0-12, number 9 shared by the seven MIDI switches.
const zv::Parms& parms();
/// The same, by parameter number, in list order.
const std::map<int, std::vector<zv::Parm>>& parmsByNumber();

/// Writes a value the instrument's way: a switch inverted, a negative value as its 7-bit
/// two's complement.
void pack(zv::Bytes& body, const zv::Parm& parm, int value);
/// Reads a value back; nothing for a parameter without a number or a byte past the body.
std::optional<int> unpack(const zv::Bytes& body, const zv::Parm& parm);

/// "Patch": read from a 31-byte whole-patch message or a 64-nibble bank slot, written as the
/// whole-patch message.
const PatchTrussRef& patchTruss();
/// "Patch.bank": 64 patches as 16 bulk messages (4256 bytes).
const PatchBankRef& bankTruss();
/// Single edits as parameter messages (the whole patch from 8 changes on), renames and whole
/// patches as the whole-patch message, within 20 ms.
const zv::MidiTransform& patchTransform();
/// Any change of a bank sends the whole bank, within 30 ms.
const zv::MidiTransform& bankTransform();

}  // namespace Velkor::MKS50Patch
