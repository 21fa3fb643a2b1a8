#pragma once

// The microDrell: the 254-byte program with its common block, and the packings and value lists
// the MS2000 family shares with it. Every value is built once, on first use, and shared; any
// thread may read it.

#include <string>
#include <vector>

#include "ZVAPI/PackIso.h"
#include "ZVAPI/Parm.h"

namespace Drell::Microdrell::Voice {

inline constexpr int bodyCount = 254;

// ---- Packings ----

/// Two whole bytes from the parameter's byte on: the given value bits in the first, bits 0-7 in
/// the second.
zv::PackIso twoBytePackIso(zv::IntRange firstValueBits);
/// A 16-bit value, high byte first.
const zv::PackIso& wordPackIso();
/// The value in both bytes; read from the second.
const zv::PackIso& pairPackIso();
/// The value in four bytes; read from the first.
const zv::PackIso& quadPackIso();

// ---- Value lists the MS2000 shares ----

zv::ParmSpan optsSpan(const std::vector<std::string>& texts);
const zv::ParmSpan& voiceAssignSpan();
const zv::ParmSpan& triggerModeSpan();
const zv::ParmSpan& osc1WaveSpan();
/// The 64 waves of the DWGS oscillator.
const zv::ParmSpan& dwgsWaveSpan();
const zv::ParmSpan& lfo1WaveSpan();
const zv::ParmSpan& lfo2WaveSpan();
const zv::ParmSpan& keySyncSpan();
/// "1/1" down to "1/32".
const zv::ParmSpan& lfoSyncNoteSpan();
/// "1/32" up to "1/1".
const zv::ParmSpan& delaySyncNoteSpan();
const zv::ParmSpan& eqHiFreqSpan();
/// 0-29 shown as 40 Hz ... 1000 Hz.
const zv::ParmSpan& eqLoFreqSpan();
const zv::ParmSpan& patchSrcSpan();
const zv::ParmSpan& patchDestSpan();

// ---- The program ----

/// The 33 common parameters (bytes 14-37): trigger pattern, voice mode, delay and modulation
/// effects, EQ, arpeggiator and keyboard octave, in list order.
const zv::Parms& commonParms();
/// Virtual patch n of a timbre: src, amt and dest at bytes 44 and 45 of the timbre (before
/// the patch's own stride of 2), numbers 1024 + n and 1032 + n, control slot 32 + n.
zv::Parms patchParms(int n);
/// Both synth timbres, 63 parameters each, under tone/0 (bytes 38-145) and tone/1 (146-253).
/// Control slots are under key 0 of `extra`.
const zv::Parms& timbreParms();
/// The vocoder over bytes 38-179: 45 main parameters, 8 channels of level and pan (each in two
/// bytes), 16 hold values (each in four bytes), under vocoder.
const zv::Parms& vocoderParms();

}  // namespace Drell::Microdrell::Voice
