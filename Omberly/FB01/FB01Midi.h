#pragma once

// The FB-01's message builders: the frame every message shares, and the voice's and the
// performance's dumps, changes and parsers that the editor and the tests reuse.
//
// Every message is F0 43 75, the system channel, a command and its data, F7. The system
// channel is the [channel] of the editor's [global] settings, 0 without an editor, so files
// always carry 0.

#include <initializer_list>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

namespace Omberly::FB01 {

/// [channel] of [global], 0 without an editor.
const zv::EditorValueTransform& systemChannel();
/// F0 43 75, the system channel, the payload over the body, F7.
zv::ToMidiFn<zv::Bytes> sysexData(zv::ByteTransform payload);
/// The same with 0x18 + instrument in front of the payload: the frame of every change.
zv::ToMidiFn<zv::Bytes> instrumentSysexData(int instrument, zv::ByteTransform payload);
/// A file of one message F0 43 75, any system channel, then these bytes, `size` bytes long:
/// what every dump of this instrument looks like.
zv::ValidBundle dumpValidity(std::initializer_list<zv::SysexByte> command, int size);

namespace Voice {

using Param = zv::MidiTransformFn<zv::SinglePatchTruss>::Param;

/// The voice message for instrument 0-7: command 08 + i, 00 00, the count 01 00, the body as
/// 128 nibbles (low first), their checksum.
zv::ToMidiFn<zv::Bytes> sysexData(int instrument);
/// One changed byte of the voice of an instrument: 18 + i, 40 + byte, its two nibbles, with
/// 10 ms after. The level scaling type also sends the second byte that holds it.
Param paramData(int instrument);
/// The eight name characters of an instrument's voice, one change each.
std::vector<zv::ToMidiFn<zv::Bytes>> nameData(int instrument);
/// A user bank (0 or 1): 00 00 n, the bank's header packet, one packet per voice.
zv::ToMidiFn<zv::BankBody> bankSysexData(int bank);
/// Every whole voice packet behind the bank's header; none past the data.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();

}  // namespace Voice

namespace Perf {

using Param = zv::MidiTransformFn<zv::SinglePatchTruss>::Param;

/// One changed parameter: an instrument's byte, a common parameter by its number, or else
/// the whole performance.
const Param& paramData();
/// Per performance: the count 01 20, its 160 bytes, their checksum.
zv::Bytes bankBodyBytes(const zv::BankBody& bank);
/// Every whole performance packet behind the bank's command bytes; none past the data.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();

}  // namespace Perf
}  // namespace Omberly::FB01
