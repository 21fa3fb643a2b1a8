#pragma once

// The JD-Xi program's two insert effects, its delay and its reverb, with what each effect type
// makes of the generic parameters. Every value is built once, on first use, and shared; any
// thread may read it.

#include <map>

#include "Velkor/JDXi/JDXi.h"
#include "Velkor/XV/XVFX.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace Velkor::JDXi {

/// Slot k to its label and display under one effect type: the XV effect panels' own form, so
/// the same knob changes relabel the JD-Xi's.
using JDXiFXParams = std::map<int, XV::FXParam>;
/// Effect type (the stored `type`) to its slots; a type the map lacks labels none.
using JDXiFXParamsByType = std::map<int, JDXiFXParams>;

/// "Program Effect 1" at 00 00 02 00: 145 bytes; type, sends, output, then 32 slots of four
/// nibbles from byte 17, each stored from 32768.
const SingleWerkRef& jdxiProgramFx1Werk();
/// "Program Effect 2" at 00 00 04 00: the same block without an output choice.
const SingleWerkRef& jdxiProgramFx2Werk();
/// "Program Delay" at 00 00 06 00: 100 bytes; switch, reverb send, then 24 slots from byte 4.
const SingleWerkRef& jdxiProgramDelayWerk();
/// "Program Reverb" at 00 00 08 00: 99 bytes; switch, then 24 slots from byte 3.
const SingleWerkRef& jdxiProgramReverbWerk();

/// Effect 1's types 1-4: distortion and fuzz (one list), compressor, bit crusher.
const JDXiFXParamsByType& fx1ParamsByType();
/// Effect 2's types 5-8: flanger, phaser, ring modulator, slicer.
const JDXiFXParamsByType& fx2ParamsByType();

/// The 22 note lengths "64th trp" ... "Double" over stored 32768-32789.
const zv::ParmSpan& noteLengthSpan();
/// High damping by its step x = 0 ... 17: "200Hz" ... "8000Hz", then "Bypass".
const zv::Iso<float, std::string>& hfDampIso();

}  // namespace Velkor::JDXi
