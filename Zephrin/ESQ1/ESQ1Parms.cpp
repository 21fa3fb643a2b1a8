// The ESQ-1 voice's parameters: four envelopes, three LFOs, three oscillators each with its
// amplifier, then the fourth amplifier, filter, modes, pan, split and layer. Every parameter is
// numbered by its place in the list, the number a parameter change sends.

#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "Zephrin/ESQ1/ESQ1.h"

namespace Zephrin::ESQ1 {

using namespace zv;
using namespace zv::sp;

namespace {

// A text's position is the value stored, and the four of them fill the two bits the wave has in
// its byte.
constexpr std::string_view esqLfoWaveTexts[] = {"Triangle", "Saw", "Square", "Noise"};
// Sixteen entries fill a nibble exactly. "Off" has to stay last, at 15, the value modSourceOff
// names.
constexpr std::string_view esqModSourceTexts[] = {"LFO 1", "LFO 2", "LFO 3",  "Env 1", "Env 2", "Env 3", "Env 4",    "Vel",
                                                  "Vel 2", "Kybd",  "Kybd 2", "Wheel", "Pedal", "Xctrl", "Pressure", "Off"};
// clang-format off
constexpr std::string_view esqWaveTexts[] = {
    "Saw", "Bell", "Sine", "Square", "Pulse", "Noise 1", "Noise 2", "Noise 3",
    "Bass", "Piano", "Electric Piano", "Voice 1", "Voice 2", "Kick", "Reed", "Organ",
    "Synth 1", "Synth 2", "Synth 3", "Formant 1", "Formant 2", "Formant 3", "Formant 4", "Formant 5",
    "Pulse 2", "Square 2", "Four Octaves", "Prime", "Bass 2", "Electric Piano 2", "Octave", "Octave +5"};
// The texts count from 1 but the values from 0: "1" is stored as 0 and "40" as 39. paramValue()
// recognises programs by that upper end of 39 and sends them unscaled, so a list of another length
// would be sent scaled.
constexpr std::string_view esqProgramTexts[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
    "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39", "40"};
// clang-format on
// Value 2 (bit 7 of the split key's byte alone) names no direction the instrument offers.
constexpr OptionRecord esqSplitDirectionTexts[] = {{0, "Off"}, {1, "Lower"}, {3, "Upper"}};

// The lower end of -63 is what paramValue() tests to send value + 64, so -63, 0 and 63 go out as
// 1, 64 and 127. A negative lower end also makes unpack() restore the sign: -5 is stored as 123
// and read back as 123 - 128.
constexpr SpanRecord esqSigned = rngRecord(-63, 63);
// Sent stretched over 0...127: 32 goes out as 32 / 63 * 127, rounded to 65.
constexpr SpanRecord esq63 = maxRecord(63);
constexpr SpanRecord esqOnOff = maxRecord(1);
constexpr SpanRecord esqSource = optsRecord(esqModSourceTexts);
constexpr SpanRecord esqProgram = optsRecord(esqProgramTexts);

// The LFO's source: its high two bits over the first level, its low two over the second.
constexpr PackIso::Bytter esqLfoSourcePieces[] = {PackIso::Bytter::b(0, IntRange{6, 7}, IntRange{2, 3}),
                                                  PackIso::Bytter::b(1, IntRange{6, 7}, IntRange{0, 1})};
// The split direction: bit 1 over the split key, bit 0 over the split program.
constexpr PackIso::Bytter esqSplitDirectionPieces[] = {PackIso::Bytter::byteBit(96, 7, 1), PackIso::Bytter::byteBit(98, 7, 0)};

/// A parameter in a whole byte (lo = -1) or in bits lo...hi.
constexpr ParmRecord esqParm(PathRecord path, int p, int b, int lo, int hi, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.p = p;
  r.b = b;
  // Only lo is tested, and 0 is a real bit, hence >= 0. For a whole byte hi is ignored and both
  // bit fields keep the record's defaults.
  if (lo >= 0) {
    r.bitLo = lo;
    r.bitHi = hi;
  }
  r.span = span;
  return r;
}

// No bit range is passed, because the pieces in the pack say which bits hold the value.
constexpr ParmRecord esqPacked(PathRecord path, int p, int b, PackRecord pack, SpanRecord span) {
  ParmRecord r = esqParm(path, p, b, -1, -1, span);
  r.pack = pack;
  return r;
}

// clang-format off
constexpr ParmRecord esqEnvRows[] = {
    esqParm({level, i(0)}, 0, 6, 1, 7, esqSigned),
    esqParm({level, i(1)}, 1, 7, 1, 7, esqSigned),
    esqParm({level, i(2)}, 2, 8, 1, 7, esqSigned),
    esqParm({level, velo}, 3, 13, 2, 7, esq63),
    esqParm({sp::time, i(0), velo}, 4, 14, -1, -1, esq63),
    esqParm({sp::time, i(0)}, 5, 9, -1, -1, esq63),
    esqParm({sp::time, i(1)}, 6, 10, -1, -1, esq63),
    esqParm({sp::time, i(2)}, 7, 11, -1, -1, esq63),
    esqParm({sp::time, i(3)}, 8, 12, 0, 5, esq63),
    esqParm({sp::time, key}, 9, 15, -1, -1, esq63),
};

// The figures are those of the first LFO; parms() shifts them for the others. That is why the
// source's pieces count bytes from the row's own byte: source 9, binary 1001, puts 10 in the top
// bits of byte 47 and 01 in those of byte 48, and for the second LFO in bytes 51 and 52.
constexpr ParmRecord esqLfoRows[] = {
    esqParm({freq}, 40, 46, 0, 5, esq63),
    esqParm({reset}, 41, 49, 7, 7, esqOnOff),
    esqParm({analogFeel}, 42, 49, 6, 6, esqOnOff),
    esqParm({wave}, 43, 46, 6, 7, optsRecord(esqLfoWaveTexts)),
    esqParm({level, i(0)}, 44, 47, 0, 5, esq63),
    esqParm({delay}, 45, 49, 0, 5, esq63),
    esqParm({level, i(1)}, 46, 48, 0, 5, esq63),
    esqPacked({mod, src}, 47, 47, relSplitRecord(esqLfoSourcePieces), esqSource),
};

// Octave and semitone both name byte 58 without bits; pack() and unpack() pick them out by path,
// so renaming either path would break the sharing. Octave -1 with semitone 7 is stored as (-1 + 3)
// * 12 + 7 = 31, and read back as 31 / 12 - 3 and 31 % 12.
constexpr ParmRecord esqOscRows[] = {
    esqParm({octave}, 64, 58, -1, -1, rngRecord(-3, 5)),
    esqParm({semitone}, 65, 58, -1, -1, maxRecord(11)),
    esqParm({fine}, 66, 59, 3, 7, maxRecord(31)),
    esqParm({wave}, 67, 63, -1, -1, optsRecord(esqWaveTexts)),
    esqParm({mod, i(0), src}, 68, 60, 0, 3, esqSource),
    esqParm({mod, i(0), amt}, 69, 61, 1, 7, esqSigned),
    esqParm({mod, i(1), src}, 70, 60, 4, 7, esqSource),
    esqParm({mod, i(1), amt}, 71, 62, 1, 7, esqSigned),
};

// Bytes 64 to 67 follow the first oscillator's 58 to 63, and both groups repeat every 10 bytes, so
// each amplifier lies right behind its oscillator. The third one's level is in byte 84 and has
// number 100.
constexpr ParmRecord esqAmpRows[] = {
    esqParm({level}, 88, 64, 1, 6, esq63),
    esqParm({on}, 89, 64, 7, 7, esqOnOff),
    esqParm({mod, i(0), src}, 90, 65, 0, 3, esqSource),
    esqParm({mod, i(0), amt}, 91, 66, 1, 7, esqSigned),
    esqParm({mod, i(1), src}, 92, 65, 4, 7, esqSource),
    esqParm({mod, i(1), amt}, 93, 67, 1, 7, esqSigned),
};

// These rows are not repeated, so bytes and numbers are final. Many share a byte, such as a
// program in bits 0 to 6 with a switch in bit 7, and their ranges must not overlap. Numbers above
// 127 are split by nrpn(): 131 goes out as 1 on controller 99 and 3 on controller 98.
constexpr ParmRecord esqSingleRows[] = {
    esqParm({amp, i(3), mod, amt}, 106, 88, 1, 6, esq63),
    esqParm({pan}, 107, 100, 4, 7, maxRecord(15)),
    esqParm({pan, mod, src}, 108, 100, 0, 3, esqSource),
    esqParm({pan, mod, amt}, 109, 101, 0, 6, esqSigned),
    esqParm({cutoff}, 110, 89, 0, 6, maxRecord(127)),
    esqParm({reson}, 111, 90, -1, -1, maxRecord(31)),
    esqParm({filter, mod, i(2), amt}, 112, 94, 1, 6, esq63),
    esqParm({filter, mod, i(0), src}, 113, 91, 0, 3, esqSource),
    esqParm({filter, mod, i(0), amt}, 114, 92, 0, 6, esqSigned),
    esqParm({filter, mod, i(1), src}, 115, 91, 4, 7, esqSource),
    esqParm({filter, mod, i(1), amt}, 116, 93, 0, 6, esqSigned),
    esqParm({am}, 117, 88, 7, 7, esqOnOff),
    esqParm({glide}, 118, 95, 0, 5, esq63),
    esqParm({mono}, 119, 93, 7, 7, esqOnOff),
    esqParm({sp::sync}, 120, 89, 7, 7, esqOnOff),
    esqParm({rotate}, 121, 92, 7, 7, esqOnOff),
    esqParm({env, reset}, 122, 94, 7, 7, esqOnOff),
    esqParm({wave, reset}, 123, 95, 7, 7, esqOnOff),
    esqParm({cycle}, 124, 101, 7, 7, esqOnOff),
    esqParm({split, layer}, 125, 99, 7, 7, esqOnOff),
    esqParm({split, layer, pgm}, 126, 99, 0, 6, esqProgram),
    esqParm({layer}, 127, 97, 7, 7, esqOnOff),
    esqParm({layer, pgm}, 128, 97, 0, 6, esqProgram),
    esqPacked({split, direction}, 129, 96, splitRecord(esqSplitDirectionPieces), optsRecord(esqSplitDirectionTexts)),
    esqParm({split, pgm}, 130, 98, 0, 6, esqProgram),
    esqParm({split, pt}, 131, 96, 0, 6, rngRecord(21, 108)),
};
// clang-format on

}  // namespace

const Parms& parms() {
  // In each Repeat, bx is the step in bytes and px the step in numbers from one copy to the next.
  // The groups have to join without gaps for number and position to agree: 4 * 10 envelope rows
  // end at 39, 3 * 8 LFO rows at 63, 3 * 8 oscillator rows at 87, 3 * 6 amplifier rows at 105, and
  // the single rows run to 131. paramValue() also relies on the envelope step, naming 3, 13, 23,
  // 33 and 8, 18, 28, 38 outright.
  static const Parms list = Parms::prefix({env}, Repeat{.count = 4, .bx = 10, .px = 10}, parmsFromRecords(esqEnvRows))
                            << Parms::prefix({lfo}, Repeat{.count = 3, .bx = 4, .px = 8}, parmsFromRecords(esqLfoRows))
                            << Parms::prefix({osc}, Repeat{.count = 3, .bx = 10, .px = 8}, parmsFromRecords(esqOscRows))
                            << Parms::prefix({amp}, Repeat{.count = 3, .bx = 10, .px = 6}, parmsFromRecords(esqAmpRows))
                            << parmsFromRecords(esqSingleRows);
  return list;
}

}  // namespace Zephrin::ESQ1
