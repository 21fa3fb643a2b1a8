// The volca FM2 voice's parameter table: the DX7's packed voice in bytes 0-127, then attack and
// decay, octave and the operator switches. Records only; the runtime parameters are made from
// them once, on first use.

#include <string>
#include <string_view>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::VolcaFM2::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// The position in the list is the stored value, so the order is part of the data format: a two-bit
// curve field holding 2 reads "+ Exp".
constexpr std::string_view fm2Curves[] = {"- Lin", "- Exp", "+ Exp", "+ Lin"};
constexpr std::string_view fm2LfoWaves[] = {"Triangle", "Saw Down", "Saw Up", "Square", "Sine", "Sample/Hold"};
// Has to start at C, because fm2NoteRun indexes it with a note number modulo 12 in which 0 is C.
constexpr std::string_view fm2NoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Makes a record for a parameter that shares its byte with others; lo and hi are both inclusive.
// In byte 12, for example, 0x3A splits into rate scale 2 (bits 0 to 2) and detune 7 (bits 3 to 6),
// which the -7 offset shows as 0. It must stay constexpr, since the constexpr tables below call
// it.
constexpr ParmRecord fm2Bits(PathRecord path, int b, int lo, int hi, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.bitLo = lo;
  r.bitHi = hi;
  r.span = span;
  return r;
}

// Operator 6's block; the others follow it 17 bytes apart, operator 1 last. The break point's
// names are laid over it after the records are read.
// clang-format off
constexpr ParmRecord fm2OpBlock[] = {
    {.path = {rate, i(0)}, .b = 0, .span = maxRecord(99)},
    {.path = {level, i(0)}, .b = 4, .span = maxRecord(99)},
    {.path = {rate, i(1)}, .b = 1, .span = maxRecord(99)},
    {.path = {level, i(1)}, .b = 5, .span = maxRecord(99)},
    {.path = {rate, i(2)}, .b = 2, .span = maxRecord(99)},
    {.path = {level, i(2)}, .b = 6, .span = maxRecord(99)},
    {.path = {rate, i(3)}, .b = 3, .span = maxRecord(99)},
    {.path = {level, i(3)}, .b = 7, .span = maxRecord(99)},
    {.path = {level, scale, sp::brk, pt}, .b = 8, .span = maxRecord(99)},
    {.path = {level, scale, left, depth}, .b = 9, .span = maxRecord(99)},
    {.path = {level, scale, right, depth}, .b = 10, .span = maxRecord(99)},
    fm2Bits({level, scale, left, curve}, 11, 0, 1, optsRecord(fm2Curves)),
    fm2Bits({level, scale, right, curve}, 11, 2, 3, optsRecord(fm2Curves)),
    fm2Bits({rate, scale}, 12, 0, 2, maxRecord(7)),
    fm2Bits({amp, mod}, 13, 0, 1, maxRecord(3)),
    fm2Bits({velo}, 13, 2, 4, maxRecord(7)),
    {.path = {level}, .b = 14, .span = maxRecord(99)},
    fm2Bits({osc, mode}, 15, 0, 0, maxRecord(1)),
    fm2Bits({coarse}, 15, 1, 6, maxRecord(31)),
    {.path = {fine}, .b = 16, .span = maxRecord(99)},
    fm2Bits({detune}, 12, 3, 6, maxRecord(14, -7)),
};

// The table below is constexpr, so it can hold the address of a function but not the mapping
// itself, which is built at run time.
const Iso<float, float>& fm2BipolarIso() { return bipolarIso(); }

// The transpose names are laid over [transpose] after the records are read.
constexpr ParmRecord fm2VoiceWide[] = {
    {.path = {pitch, env, rate, i(0)}, .b = 102, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(1)}, .b = 103, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(2)}, .b = 104, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(3)}, .b = 105, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(0)}, .b = 106, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(1)}, .b = 107, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(2)}, .b = 108, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(3)}, .b = 109, .span = maxRecord(99)},
    {.path = {algo}, .b = 110, .span = maxRecord(31, 1)},
    fm2Bits({feedback}, 111, 0, 2, maxRecord(7)),
    fm2Bits({osc, sp::sync}, 111, 3, 3, maxRecord(1)),
    {.path = {lfo, speed}, .b = 112, .span = maxRecord(99)},
    {.path = {lfo, delay}, .b = 113, .span = maxRecord(99)},
    {.path = {lfo, pitch, mod, depth}, .b = 114, .span = maxRecord(99)},
    {.path = {lfo, amp, mod, depth}, .b = 115, .span = maxRecord(99)},
    fm2Bits({lfo, sp::sync}, 116, 0, 0, maxRecord(1)),
    fm2Bits({lfo, wave}, 116, 1, 3, optsRecord(fm2LfoWaves)),
    fm2Bits({lfo, pitch, mod}, 116, 4, 6, maxRecord(7)),
    {.path = {transpose}, .b = 117, .span = maxRecord(48)},
    {.path = {mod, attack}, .b = 128, .span = isoFRecord(&fm2BipolarIso, 127)},
    {.path = {mod, decay}, .b = 129, .span = isoFRecord(&fm2BipolarIso, 127)},
    {.path = {carrier, attack}, .b = 130, .span = isoFRecord(&fm2BipolarIso, 127)},
    {.path = {carrier, decay}, .b = 131, .span = isoFRecord(&fm2BipolarIso, 127)},
    {.path = {octave}, .b = 132, .span = rngRecord(2, 6, -4)},
    {.path = {op, i(5), on}, .b = 133, .span = maxRecord(1)},
    {.path = {op, i(4), on}, .b = 134, .span = maxRecord(1)},
    {.path = {op, i(3), on}, .b = 135, .span = maxRecord(1)},
    {.path = {op, i(2), on}, .b = 136, .span = maxRecord(1)},
    {.path = {op, i(1), on}, .b = 137, .span = maxRecord(1)},
    {.path = {op, i(0), on}, .b = 138, .span = maxRecord(1)},
};
// clang-format on

/// `count` semitone names from the note `first` (0 is C) in octave `octave`; the octave goes up
/// at every C.
std::vector<std::string> fm2NoteRun(int first, int octave, int count) {
  std::vector<std::string> out;
  for (int v = 0; v < count; ++v) {
    // The octave is taken from n, not v, so it changes at C even when the run starts elsewhere.
    // With first 9 and octave -1, v = 0 gives "A-1" and v = 3 gives n = 12, "C0". first must not
    // be negative, or n % 12 could index before the table.
    const int n = first + v;
    out.push_back(std::string(fm2NoteNames[n % 12]) + std::to_string(octave + n / 12));
  }
  return out;
}

}  // namespace

const std::vector<std::string>& breakPointOptions() {
  // The 100 names cover the stored values 0 to 99: 0 is "A-1", and 99 gives n = 108, hence "C8".
  static const std::vector<std::string> list = fm2NoteRun(9, -1, 100);
  return list;
}

const std::vector<std::string>& transposeOptions() {
  // Transpose is stored as 0 to 48, hence 49 names: 0 is "C1", 24 is "C3" and 48 is "C5".
  static const std::vector<std::string> list = fm2NoteRun(0, 1, 49);
  return list;
}

// Shows a stored byte as a distance from 64: 64 reads 0 and 127 reads 63. Stored 0 is caught first
// and reads -63 where the subtraction would give -64, so 0 and 1 show the same value.
const Iso<float, float>& bipolarIso() {
  static const Iso<float, float> iso = Miso::switcher({Miso::SwitcherCheck<float>::int_(0, -63.0f)}, Miso::a(-64));
  return iso;
}

const Parms& parms() {
  static const Parms list = [] {
    // Operator index n starts at byte 85 - 17n: index 0 fills bytes 85 to 101 and index 5 bytes 0
    // to 16, so the six blocks end just before the pitch envelope at 102. The level, at offset 14,
    // is byte 99 for index 0 and byte 14 for index 5.
    Parms ops = Parms::prefix({op}, Repeat{.count = 6, .bx = -17, .bo = 85}, parmsFromRecords(fm2OpBlock));
    for (auto& p : ops) {
      // The paths now begin with {op, n}, so two elements are dropped before the comparison, and
      // the size check keeps shorter paths out. The names are strings computed at run time, which
      // is why they replace the record's span here.
      if (p.path.size() > 2 && p.path.subpath(2) == SynthPath{level, scale, sp::brk, pt}) p.span = ParmSpan::opts(breakPointOptions());
    }
    // The operator switches come from this table with full paths, because they lie one byte apart
    // and not in the 17-byte blocks: index n is byte 138 - n.
    Parms wide = parmsFromRecords(fm2VoiceWide);
    for (auto& p : wide) {
      if (p.path == SynthPath{transpose}) p.span = ParmSpan::opts(transposeOptions());
    }
    return ops << wide;
  }();
  return list;
}

}  // namespace Drell::VolcaFM2::Voice
