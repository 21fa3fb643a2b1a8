// The Prophecy voice's two oscillators (bytes 158-205 and 206-253). The seven oscillator
// models read one block of bytes each in its own way; every model keeps its parameters, each
// under its own path and number, whichever model the oscillator set picks, so a write through
// one model's path changes what the others read.

#include <string>
#include <string_view>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyRecords.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// Builds the parameter list of either oscillator from two tables written once, for oscillator 1.
// The text lists and spans at the top say how a stored value is shown and how far it ranges; the
// tables tie each path to a byte, a parameter number and a span. oscParms has prophecyOscMoved
// turn each table into a fresh list and shift its bytes and numbers, then joins the two. The
// tables are constexpr and stay as written, so calls need no order.
constexpr std::string_view prophecyOctaveTexts[] = {"32\"", "16\"", "8\"", "4\""};
constexpr std::string_view prophecySawPulseTexts[] = {"Saw", "Pulse"};
// The same waveform has different numbers from list to list: Squ is 1 here, 3 in the VPM list and
// 2 in the Sin, Saw, Squ list, while Tri is 2 here but 1 in the Saw, Tri list. Merging the lists
// would change what stored values mean.
constexpr std::string_view prophecySawSquTriTexts[] = {"Saw", "Squ", "Tri"};
// Osc stands last so that the carrier's list can be cut off before it. The modulator's fm/mod/wave
// takes all five, so value 4 has a text there alone.
constexpr std::string_view prophecyVpmWaveTexts[] = {"Sin", "Saw", "Tri", "Squ", "Osc"};
constexpr std::string_view prophecyModTypeTexts[] = {"Ring", "Cross", "Sync"};
constexpr std::string_view prophecyModInputTexts[] = {"Osc1", "Feedbk", "Noise"};
constexpr std::string_view prophecySinSawSquTexts[] = {"Sin", "Saw", "Squ"};
constexpr std::string_view prophecySawTriTexts[] = {"Saw", "Tri"};
constexpr std::string_view prophecyBrassTypeTexts[] = {"Trumpet 1", "Trumpet 2", "Trombone", "Horn"};
// Brass and reed keep this in bits 6-7 of the bend byte, above the amount in bits 0-5: amount 12
// with Both (2) makes 2 x 64 + 12 = 140. Two bits can also hold 3, which has no text.
constexpr std::string_view prophecyBendDirectionTexts[] = {"Up", "Down", "Both"};
constexpr std::string_view prophecyBellTypeTexts[] = {"Open", "Mute"};
// Values 0 (Soprano Sax) to 12 (Monster). The flute, recorder and bottles are types of the reed
// model too, not models of their own.
constexpr std::string_view prophecyReedTypeTexts[] = {"Soprano Sax", "Alto Sax 1",   "Alto Sax 2",  "Tenor Sax 1", "Tenor Sax 2",
                                                      "Bari Sax",    "Flute",        "Single Reed", "Double Reed", "Recorder",
                                                      "Bottle",      "Glass Bottle", "Monster"};
constexpr std::string_view prophecyNoiseFilterTexts[] = {"LPF", "HPF", "BPF"};

// For amounts that can't be negative; the others take intensitySpan. The choice is made row by
// row: byte 176 is 0 to 99 as reed/pressure/env/amt but -99 to 99 as brass/pressure/env/amt.
constexpr SpanRecord prophecyOsc99 = maxRecord(99);
constexpr SpanRecord prophecyOscNote = isoSRecord(&noteIso, 127);
// Cutting the shared list keeps 0 to 3 the same wave for carrier and modulator. The 4 counts the
// waves ahead of Osc, so it has to grow if one is added before it.
constexpr SpanRecord prophecyVpmWave = optsRecord(std::span<const std::string_view>(prophecyVpmWaveTexts).first(4));

// Tenths of a semitone's frequency offset, -10.0 to 10.0.
const Iso<float, float>& prophecyOffsetIso() {
  // Raw 37 becomes 3.7; the rounding removes the float noise that multiplying by 0.1F can leave.
  // The Iso is made on the first call, and the constexpr rows hold only this function's address.
  static const Iso<float, float> iso = Miso::m(0.1F) >> Miso::round(1);
  return iso;
}
// The key-scaling slopes, -1.0 to 2.0.
const Iso<float, float>& prophecySlopeIso() {
  // Steps of 0.02 need two decimals: raw 36 and 37 become 0.72 and 0.74, which one decimal would
  // show alike as 0.7.
  static const Iso<float, float> iso = Miso::m(0.02F) >> Miso::round(2);
  return iso;
}
// isoFRecord is given a top value only, so this sets the bottom, on a copy of the record. The
// bound is in raw steps, before the Iso: -100 for the offset is shown as -10.0, and -50 for a
// slope as -1.0.
constexpr SpanRecord prophecyIsoRange(SpanRecord s, int lo) {
  s.lo = lo;
  return s;
}

// Oscillator 1; oscillator 2 follows 48 bytes and 14 numbers on.
// clang-format off
constexpr ParmRecord prophecyOscCommonRows[] = {
    prophecyParm({octave}, 158, 176, optsRecord(prophecyOctaveTexts)),
    prophecyParm({coarse}, 159, 177, rngRecord(-12, 12)),
    prophecyParm({fine}, 160, 178, rngRecord(-50, 50)),
    prophecyParm({offset}, 161, 179, prophecyIsoRange(isoFRecord(&prophecyOffsetIso, 100), -100)),
    prophecyParm({key, lo}, 162, 180, prophecyOscNote),
    prophecyParm({key, hi}, 163, 181, prophecyOscNote),
    prophecyParm({slop, lo}, 164, 182, prophecyIsoRange(isoFRecord(&prophecySlopeIso, 100), -50)),
    prophecyParm({slop, hi}, 165, 183, prophecyIsoRange(isoFRecord(&prophecySlopeIso, 100), -50)),
    prophecyParm({pitch, lfo}, 166, 184, optsRecord(lfoOptions)),
    prophecyParm({pitch, lfo, amt}, 167, 185, intensitySpan),
    prophecyParm({pitch, lfo, aftertouch}, 168, 186, intensitySpan),
    prophecyParm({pitch, lfo, ctrl}, 169, 187, intensitySpan),
    prophecyParm({pitch, mod, src}, 170, 188, modSourceSpan),
    prophecyParm({pitch, mod, amt}, 171, 189, intensitySpan),
};

// The models' rows for oscillator 1, with their numbers less 4096: oscillator n's are 4096 x
// (n + 1) plus these, 48 bytes on per oscillator. Bytes 199-205 belong to no model.
constexpr ParmRecord prophecyOscModelRows[] = {
    prophecyParm({normal, wave}, 172, 0x184, optsRecord(prophecySawPulseTexts)),
    prophecyParm({normal, edge}, 173, 0x185, prophecyOsc99),
    prophecyParm({normal, wave, level}, 174, 0x186, prophecyOsc99),
    prophecyParm({normal, ramp, level}, 175, 0x187, prophecyOsc99),
    prophecyParm({normal, form}, 176, 0x188, intensitySpan),
    prophecyParm({normal, lfo}, 177, 0x189, optsRecord(lfoOptions)),
    prophecyParm({normal, lfo, amt}, 178, 0x18A, intensitySpan),
    prophecyParm({normal, mod, src}, 179, 0x18B, modSourceSpan),
    prophecyParm({normal, mod, amt}, 180, 0x18C, intensitySpan),

    prophecyParm({filter, noise}, 172, 0x18D, prophecyOsc99),
    prophecyParm({filter, wave}, 173, 0x18E, optsRecord(prophecySawSquTriTexts)),
    prophecyParm({filter, wave, level}, 174, 0x18F, prophecyOsc99),
    prophecyParm({filter, gain}, 175, 0x190, prophecyOsc99),
    prophecyParm({filter, feedback}, 176, 0x191, prophecyOsc99),
    prophecyParm({filter, env}, 177, 0x192, optsRecord(egOptions)),
    prophecyParm({filter, env, amt}, 178, 0x193, intensitySpan),
    prophecyParm({filter, mod, src}, 179, 0x194, modSourceSpan),
    prophecyParm({filter, mod, amt}, 180, 0x195, intensitySpan),
    prophecyParm({filter, cutoff}, 181, 0x196, prophecyOsc99),

    prophecyParm({fm, carrier, wave}, 172, 0x197, prophecyVpmWave),
    prophecyParm({fm, carrier, level}, 173, 0x198, prophecyOsc99),
    prophecyParm({fm, carrier, env}, 174, 0x199, optsRecord(egOptions)),
    prophecyParm({fm, carrier, env, amt}, 175, 0x19A, intensitySpan),
    prophecyParm({fm, carrier, mod, src}, 176, 0x19B, modSourceSpan),
    prophecyParm({fm, carrier, mod, amt}, 177, 0x19C, intensitySpan),
    prophecyParm({fm, table}, 178, 0x19D, prophecyOsc99),
    prophecyParm({fm, table, lfo}, 179, 0x19E, optsRecord(lfoOptions)),
    prophecyParm({fm, table, lfo, amt}, 180, 0x19F, intensitySpan),
    prophecyParm({fm, table, mod, src}, 181, 0x1A0, modSourceSpan),
    prophecyParm({fm, table, mod, amt}, 182, 0x1A1, intensitySpan),
    prophecyParm({fm, carrier, feedback}, 183, 0x1A2, prophecyOsc99),
    prophecyParm({fm, mod, coarse}, 184, 0x1A3, rngRecord(-12, 96)),
    prophecyParm({fm, mod, fine}, 185, 0x1A4, rngRecord(-50, 50)),
    prophecyParm({fm, mod, pitch, key}, 186, 0x1A5, intensitySpan),
    prophecyParm({fm, mod, pitch, mod, src}, 187, 0x1A6, modSourceSpan),
    prophecyParm({fm, mod, pitch, mod, amt}, 188, 0x1A7, intensitySpan),
    prophecyParm({fm, mod, wave}, 189, 0x1A8, optsRecord(prophecyVpmWaveTexts)),
    prophecyParm({fm, mod, level}, 190, 0x1A9, prophecyOsc99),
    prophecyParm({fm, mod, env}, 191, 0x1AA, optsRecord(egOptions)),
    prophecyParm({fm, mod, env, amt}, 192, 0x1AB, intensitySpan),
    prophecyParm({fm, mod, env, key}, 193, 0x1AC, intensitySpan),
    prophecyParm({fm, mod, mod, src}, 194, 0x1AD, modSourceSpan),
    prophecyParm({fm, mod, mod, amt}, 195, 0x1AE, intensitySpan),

    prophecyParm({mod, type}, 172, 0x1AF, optsRecord(prophecyModTypeTexts)),
    prophecyParm({mod, input}, 173, 0x1B0, optsRecord(prophecyModInputTexts)),
    prophecyParm({mod, ringMod}, 174, 0x1B1, optsRecord(prophecySinSawSquTexts)),
    prophecyParm({mod, cross, carrier}, 175, 0x1B2, optsRecord(prophecySinSawSquTexts)),
    prophecyParm({mod, cross, depth}, 176, 0x1B3, prophecyOsc99),
    prophecyParm({mod, cross, env}, 177, 0x1B4, optsRecord(egOptions)),
    prophecyParm({mod, cross, env, amt}, 178, 0x1B5, intensitySpan),
    prophecyParm({mod, cross, mod, src}, 179, 0x1B6, modSourceSpan),
    prophecyParm({mod, cross, mod, amt}, 180, 0x1B7, intensitySpan),
    prophecyParm({mod, sp::sync, wave}, 181, 0x1B8, optsRecord(prophecySawTriTexts)),
    prophecyParm({mod, sp::sync, edge}, 182, 0x1B9, prophecyOsc99),

    // Bend amount and direction share byte 174, as for the reed.
    prophecyParm({brass, type}, 172, 0x1BA, optsRecord(prophecyBrassTypeTexts)),
    prophecyParm({brass, bend, ctrl}, 173, 0x1BB, modSourceSpan),
    prophecyParm({brass, bend, amt}, 174, 0x1BC, maxRecord(12), 0, 5),
    prophecyParm({brass, bend, direction}, 174, 0x1BD, optsRecord(prophecyBendDirectionTexts), 6, 7),
    prophecyParm({brass, pressure, env}, 175, 0x1BE, optsRecord(egOptions)),
    prophecyParm({brass, pressure, env, amt}, 176, 0x1BF, intensitySpan),
    prophecyParm({brass, pressure, env, mod, src}, 177, 0x1C0, modSourceSpan),
    prophecyParm({brass, pressure, env, mod, amt}, 178, 0x1C1, intensitySpan),
    prophecyParm({brass, pressure, lfo}, 179, 0x1C2, optsRecord(lfoOptions)),
    prophecyParm({brass, pressure, lfo, amt}, 180, 0x1C3, intensitySpan),
    prophecyParm({brass, pressure, mod, src}, 181, 0x1C4, modSourceSpan),
    prophecyParm({brass, pressure, mod, amt}, 182, 0x1C5, intensitySpan),
    prophecyParm({brass, lip, character}, 185, 0x1C8, prophecyOsc99),
    prophecyParm({brass, lip, mod, src}, 186, 0x1C9, modSourceSpan),
    prophecyParm({brass, lip, mod, amt}, 187, 0x1CA, intensitySpan),
    prophecyParm({brass, bell, type}, 190, 0x1CD, optsRecord(prophecyBellTypeTexts)),
    prophecyParm({brass, bell, tone}, 191, 0x1CE, prophecyOsc99),
    prophecyParm({brass, bell, reson}, 192, 0x1CF, prophecyOsc99),
    prophecyParm({brass, noise}, 193, 0x1D0, prophecyOsc99),

    prophecyParm({reed, type}, 172, 0x1DD, optsRecord(prophecyReedTypeTexts)),
    prophecyParm({reed, bend, ctrl}, 173, 0x1DE, modSourceSpan),
    prophecyParm({reed, bend, amt}, 174, 0x1DF, maxRecord(12), 0, 5),
    prophecyParm({reed, bend, direction}, 174, 0x1E0, optsRecord(prophecyBendDirectionTexts), 6, 7),
    prophecyParm({reed, pressure, env}, 175, 0x1E1, optsRecord(egOptions)),
    prophecyParm({reed, pressure, env, amt}, 176, 0x1E2, prophecyOsc99),
    prophecyParm({reed, pressure, env, mod, src}, 177, 0x1E3, modSourceSpan),
    prophecyParm({reed, pressure, env, mod, amt}, 178, 0x1E4, intensitySpan),
    prophecyParm({reed, pressure, lfo}, 179, 0x1E5, optsRecord(lfoOptions)),
    prophecyParm({reed, pressure, lfo, amt}, 180, 0x1E6, intensitySpan),
    prophecyParm({reed, pressure, mod, src}, 181, 0x1E7, modSourceSpan),
    prophecyParm({reed, pressure, mod, amt}, 182, 0x1E8, intensitySpan),
    prophecyParm({reed, mod, src}, 185, 0x1EB, modSourceSpan),
    prophecyParm({reed, mod, amt}, 186, 0x1EC, intensitySpan),
    prophecyParm({reed, noise}, 190, 0x1F0, prophecyOsc99),

    prophecyParm({pluck, attack, level}, 172, 0x200, prophecyOsc99),
    prophecyParm({pluck, attack, level, velo}, 173, 0x201, intensitySpan),
    prophecyParm({pluck, noise, level}, 174, 0x202, prophecyOsc99),
    prophecyParm({pluck, noise, level, velo}, 175, 0x203, intensitySpan),
    prophecyParm({pluck, noise, filter, type}, 176, 0x204, optsRecord(prophecyNoiseFilterTexts)),
    prophecyParm({pluck, noise, filter, cutoff}, 177, 0x205, prophecyOsc99),
    prophecyParm({pluck, noise, filter, velo}, 178, 0x206, intensitySpan),
    prophecyParm({pluck, noise, filter, reson}, 179, 0x207, prophecyOsc99),
    prophecyParm({pluck, curve, up}, 180, 0x208, prophecyOsc99),
    prophecyParm({pluck, curve, up, velo}, 181, 0x209, intensitySpan),
    prophecyParm({pluck, curve, down}, 182, 0x20A, prophecyOsc99),
    prophecyParm({pluck, curve, down, velo}, 183, 0x20B, intensitySpan),
    prophecyParm({pluck, attack, edge}, 184, 0x20C, prophecyOsc99),
    prophecyParm({pluck, string, position}, 185, 0x20D, prophecyOsc99),
    prophecyParm({pluck, string, position, velo}, 186, 0x20E, intensitySpan),
    prophecyParm({pluck, string, position, mod, src}, 187, 0x20F, modSourceSpan),
    prophecyParm({pluck, string, position, mod, amt}, 188, 0x210, intensitySpan),
    prophecyParm({pluck, string, damp}, 189, 0x211, prophecyOsc99),
    prophecyParm({pluck, string, damp, key}, 190, 0x212, intensitySpan),
    prophecyParm({pluck, string, damp, mod, src}, 191, 0x213, modSourceSpan),
    prophecyParm({pluck, string, damp, mod, amt}, 192, 0x214, intensitySpan),
    prophecyParm({pluck, off, harmonic, amt}, 193, 0x215, prophecyOsc99),
    prophecyParm({pluck, off, harmonic, key}, 194, 0x216, intensitySpan),
    prophecyParm({pluck, decay}, 195, 0x217, prophecyOsc99),
    prophecyParm({pluck, decay, key}, 196, 0x218, intensitySpan),
    prophecyParm({pluck, release}, 197, 0x219, prophecyOsc99),
    prophecyParm({pluck, release, key}, 198, 0x21A, intensitySpan),
};
// clang-format on

/// The rows moved to oscillator n: bytes 48 on per oscillator, numbers by `pStep` and `pBase`.
Parms prophecyOscMoved(std::span<const ParmRecord> rows, int osc, int pBase, int pStep) {
  // The list is built anew on each call, so the shifts below never add up over several calls.
  Parms list = withModSources(parmsFromRecords(rows));
  for (auto& parm : list) {
    // The rows here all come from prophecyParm, which takes both a byte and a number, so b and p
    // can be dereferenced without a test. Oscillator 2's octave lands at 158 + 48 = 206 and its
    // last pluck byte at 198 + 48 = 246. Bit ranges are not touched, as both blocks pack their
    // bytes alike.
    parm.b = *parm.b + 48 * osc;
    // The 14 common rows take 176-189, so oscillator 2 starts at 176 + 0 + 14 = 190; a fifteenth
    // row numbered 190 would collide with it. Among the models, normal/wave (0x184, or 388)
    // becomes 388 + 4096 = 4484 on oscillator 1 and 388 + 4096 + 4096 = 8580 on oscillator 2.
    parm.p = *parm.p + pBase + pStep * osc;
  }
  return list;
}

}  // namespace

// The index counts from 0 and can be 0 or 1; a 2 would start at byte 254, past both blocks. The
// paths are the same for either oscillator, without osc/n in front, so the caller has to add it:
// prophecyParmInUse expects the model's name third in the path.
Parms oscParms(int osc) {
  return prophecyOscMoved(prophecyOscCommonRows, osc, 0, 14) << prophecyOscMoved(prophecyOscModelRows, osc, 4096, 4096);
}

}  // namespace Drell::Prophecy::Voice
