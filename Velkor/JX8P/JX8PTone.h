#pragma once

// The JX-8P tone: the 66-byte body (name, 49 sound bytes and the seven performance settings the
// instrument keeps beside them), its 51 parameters with the instrument's coarse value steps, the
// messages that carry a tone, a parameter, a name and a bank slot, and a bank of 32. Every value
// is built once, on first use, and shared; any thread may read it.
//
// The instrument frames every message F0 41 ... F7 with no checksum; the channel byte is the
// module's basic channel, 0 where no editor is at hand (files). Data are told apart by size alone.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
struct Parm;
struct Parms;
struct MidiTransform;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Velkor::JX8PTone {

using ToneTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using ToneBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 66;
/// Bytes 59-65 are the performance settings; below them the name and the sound.
inline constexpr int patchByteStart = 59;
inline constexpr int toneCount = 32;
/// A tone dump, then a 22-byte patch message; a bank is 32 dumps, each with its store message.
inline constexpr int dumpCount = 67;
inline constexpr int patchMessageCount = 22;
inline constexpr int bankFileCount = 2464;
inline constexpr int bankWrittenCount = 2496;

/// A number the instrument shows for each stored value 0-127.
using ValueTable = std::array<std::int8_t, 128>;

/// A stored value shown through a table, and a typed number back to the first stored value
/// that shows it. A number outside the table's values is held to its nearest end; a text that
/// is no whole decimal number counts as 0.
zv::Iso<float, std::string> tableIso(const ValueTable& table);

/// The 51 parameters in byte order.
const zv::Parms& parms();

/// The body a value is read from, as the instrument steps it: the coarse parameters rounded down
/// to their steps of 32 or 64, the others as stored.
std::optional<int> unpackTone(const zv::Bytes& body, const zv::Parm& parm);

/// The tone from any of its messages in any order: a 67-byte dump sets bytes 0-58, a 22-byte
/// patch message bytes 59-65, later ones win; anything else is passed over.
zv::Bytes readTone(const zv::MidiMessages& messages);

/// "Tone": the dump and the patch message (89 bytes); read from 67, 77, 78 or 89 bytes.
const ToneTrussRef& patchTruss();
/// "Tone.bank": 32 tones, each as its dump followed by the store message for its slot.
const ToneBankRef& bankTruss();
/// One parameter message per edit (the whole tone from 8 changes on), the name in its own
/// message, within 10 ms.
const zv::MidiTransform& patchTransform();
/// A changed slot as its dump and store message, 100 ms after each, within 30 ms.
const zv::MidiTransform& bankTransform();

}  // namespace Velkor::JX8PTone
