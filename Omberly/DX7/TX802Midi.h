#pragma once

// The message builders of the TX802's formats that other formats and the tests reuse.

#include <cstdint>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Omberly::TX802 {

/// Selects internal voice bank `bank` (0: voices 1-32, 1: 33-64) and asks for its ACED and
/// DX7 halves. Only the device ID's low four bits are sent: a larger one would turn the
/// request into another kind of message.
std::vector<zv::RxMidi::FetchCommand> bankFetchCommands(std::uint8_t deviceId, int bank);

namespace ACED {
/// One parameter change: F0 43 1n 18, the parameter's number (or its byte), the value, F7.
const zv::MidiTransformFn<zv::SinglePatchTruss>::Param& paramTransform();
}  // namespace ACED

namespace Voice {
/// The bank flag, then the ACED bank and the DX7 bank of the voices, for internal bank `bank`
/// (0: voices 1-32, 1: voices 33-64).
zv::ToMidiFn<zv::MultiBankBody> bankToMidi(int bank);
/// F0 43 1n 19 4D b F7; the channel is kept to its nibble.
zv::MidiMessage bankFlagSetData(int channel, int bank);
}  // namespace Voice

namespace Perf {
/// Each byte as two upper-case hexadecimal digits.
const zv::ByteTransform& hexEncode();
/// Pairs of upper-case hexadecimal digits back to bytes; any other character counts as 0.
const zv::ByteTransform& hexDecode();
/// F0 43 1n 1A b, the body byte's bit 7, its bits 0-6, F7.
zv::ToMidiFn<zv::Bytes> paramToMidi(int byte);
/// F0 43 2n 7E "LM  8952PE" F7, and the same with "LM  8952PM" for the bank.
zv::ToMidiFn<zv::Bytes> patchRequest();
zv::ToMidiFn<zv::Bytes> bankRequest();
}  // namespace Perf

}  // namespace Omberly::TX802
