#pragma once

// The Prophecy: the frame every message it exchanges shares and the parameter-change message.
// Every value is built once, on first use, and shared; any thread may read it.
//
// Every message is F0 42 3n 41, the function bytes and data, F7 (n the basic channel, 0 where
// no editor is at hand, as in files); data blocks travel 7-bit packed.

#include <cstdint>
#include <string>
#include <vector>

#include "ZVAPI/Bytes.h"
#include "ZVAPI/Iso.h"
#include "ZVAPI/ToMidiFn.h"

namespace zv {
struct Parms;
}  // namespace zv

namespace Drell::Prophecy {

/// Which data a parameter change addresses.
enum class ParamTable : std::uint8_t { global = 0x00, voice = 0x01, arp = 0x02 };

/// After each parameter change.
inline constexpr int paramChangePause = 10;

/// F0 42 3n 41, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysex();
/// F0 42 3n 41 41 tt pL pH vL vH F7: the number and the value each as their low 7 bits, then
/// bits 7-13; a negative value in 14-bit two's complement.
zv::ToMidiFn<zv::Bytes> paramChange(ParamTable table, int number, int value);

}  // namespace Drell::Prophecy

namespace Drell::Prophecy::Voice {

/// The 112 modulation sources: "Off", "EG1"-"EG4", "Pitch EG", "Amp EG", "LFO1"-"LFO4",
/// "Portamento", "Note No.", "Velocity", "Pitch Bender", "After Touch", "CC0"-"CC95".
const std::vector<std::string>& modSourceOptions();
/// The parameters whose path ends in mod/src given the 112 modulation sources; the others unchanged.
zv::Parms withModSources(zv::Parms parms);
/// Note names from "C-1" at 0.
const zv::Iso<float, std::string>& noteIso();
/// The 154 parameters of body bytes 16-157: category and play settings, EG1-EG4, LFO1-LFO4,
/// oscillator set, pitch envelope, bend, aftertouch pitch and portamento.
const zv::Parms& commonParms();
/// Bytes 254-314: sub oscillator, noise, the two input and wave-shaper blocks and the two mixers (60).
const zv::Parms& mixParms();
/// Bytes 315-347: the filter routing and the two filters (33).
const zv::Parms& filterParms();

}  // namespace Drell::Prophecy::Voice
