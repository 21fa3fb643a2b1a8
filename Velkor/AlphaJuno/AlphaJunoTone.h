#pragma once

// The Alpha Juno tone: 32 packed bytes, its 36 parameters and 10-character name, the messages
// that carry it (a whole tone, one parameter, a bank of 64), and how edits reach the
// instrument. The MKS-50 keeps its tones in the same form and reuses all of it. Every value is
// built once, on first use, and shared; any thread may read it.
//
// The instrument frames its messages F0 41 ... F7 with no checksum; the channel byte is the
// module's basic channel, 0 where no editor is at hand (files).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct Parm;
struct ValidBundle;
struct Parms;
struct MidiTransform;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Velkor::AlphaJunoTone {

using ToneTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using ToneBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

/// The 64 characters of a tone name, by code.
inline constexpr std::string_view nameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -";
/// Where the tone keeps its name: one 6-bit code in bits 0-5 of each byte.
inline constexpr zv::NamePackIso::Range nameRange{21, 31};

/// F0 41, the bytes, F7: the frame every message of the instrument shares.
const zv::ToMidiFn<zv::Bytes>& sysexWrapper();
/// What the bundle takes, and besides it data of `nibbleCount` bytes that are all nibbles
/// (00-0F): a tone, patch or chord as a bank holds it, which has no frame of its own.
zv::ValidBundle orNibbles(zv::ValidBundle bundle, int nibbleCount);
/// A bank's bulk messages are read in the order they come, whatever their byte 8 says; the
/// instrument numbers in it the first of the `perMessage` slots each carries. A dump is whole
/// only when they number the slots in turn: a message of other slots would take those slots'
/// place. A file is read in order whatever it numbers, so the fetch alone asks it.
zv::ValidBundle bulkMessagesInTurn(zv::ValidBundle bundle, int perMessage);

/// The 36 parameters in number order 0-35.
const zv::Parms& parms();
/// The same, by parameter number.
const std::map<int, zv::Parm>& parmsByNumber();

/// Writes the name's codes into bits 0-5 of the bytes of `range`, keeping bits 6-7: characters
/// outside 7-bit ASCII are dropped, the rest padded with spaces or cut to the range, and a
/// character the instrument cannot show becomes a space. Nothing is written for a range
/// outside the body.
void packName(zv::Bytes& body, const std::string& name, zv::NamePackIso::Range range);
/// The name in bits 0-5 of the bytes of `range`, without spaces at either end; empty for a
/// range outside the body.
std::string unpackName(const zv::Bytes& body, zv::NamePackIso::Range range);

/// A changed value as its parameter message carries it: held to the parameter's range, and
/// the 4-bit parameters (range 0-15) times 8.
int sentValue(const zv::Parm& parm, int value);

/// "Tone": read from a 44-, 54- or 64-byte message, written as the 54-byte tone message.
const ToneTrussRef& patchTruss();
/// "Tone.bank": 64 tones, written as 16 messages of four tones each (4256 bytes).
const ToneBankRef& bankTruss();
/// Single edits as parameter messages (the whole tone from 8 changes on), renames and whole
/// tones as the tone message, within 20 ms.
const zv::MidiTransform& patchTransform();
/// Any change of the bank sends the whole bank, within 30 ms.
const zv::MidiTransform& bankTransform();

}  // namespace Velkor::AlphaJunoTone

namespace Velkor {

/// "11" ... "88": bank slot n is n / 8 + 1 followed by n mod 8 + 1.
std::string alphaJunoSlotName(int location);

}  // namespace Velkor
