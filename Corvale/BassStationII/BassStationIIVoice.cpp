// The Bass Station II voice: its parameter table with each parameter's controller, the value
// lists and mappings, the dump and its straight 8-to-7 packing, the controller messages of one
// change, and the voice and bank descriptions built on them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Corvale/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Corvale::BassStationII {

// Turns stored voice bytes into instrument messages and back, driven by one constexpr table.
// parms() expands the rows into parameters whose extra entries record the form of their controller
// message, and paramToMidi reads those to choose between one controller, a pair, an NRPN and a
// full dump. Whole voices leave through dump, which toMidi aims at the edit buffer and slotToMidi
// at a memory location, and come back through fromMidi, which must undo the same layout. The
// trusses and transforms are function-local statics, built on first use and then shared, so a
// changed row reaches all of them.
const zv::Bytes& sysexHeader() {
  // These seven bytes open the SysEx messages built here, so in a dump the kind sits at index 7,
  // the location at 8 and the packed voice from 9 on. fromMidi, locatedBankFromMidi and
  // bankFromMidi use those indexes as plain numbers and must change with the header's length.
  static const zv::Bytes header{0xF0, 0x00, 0x20, 0x29, 0x00, 0x33, 0x00};
  return header;
}

namespace Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using BS2Text = Iso<float, std::string>;
using BS2Check = Miso::SwitcherCheck<std::string>;
using BS2NumberCheck = Miso::SwitcherCheck<float>;
using BS2Fn = MidiTransformFn<SinglePatchTruss>;

// A text's position is the value stored in the voice, so the order must stay as it is. The page
// depends on it too: it takes wave 3, Pulse, as the one that uses the pulse width. The sub keeps
// its wave in two bits, which these four texts fill.
constexpr std::string_view bs2OscWaveTexts[] = {"Sine", "Triangle", "Saw", "Pulse"};
// The two main oscillators get the first four texts through bs2Octave and the sub gets all five.
// Both uses pass 63 as the offset, so 16' is stored as 63, 8' as 64 and 1' as 67.
constexpr std::string_view bs2OctaveTexts[] = {"16'", "8'", "4'", "2'", "1'"};
constexpr std::string_view bs2LfoWaveTexts[] = {"Triangle", "Saw", "Square", "S&H"};
constexpr std::string_view bs2EnvTriggerTexts[] = {"Multi", "Single", "Autoglide"};
// Position 0 is the free speed and 1 the tempo division; the page's speed knob picks its parameter
// by this number.
constexpr std::string_view bs2LfoModeTexts[] = {"Speed", "Sync"};
// Thirty-five divisions, stored as 0 to 34.
constexpr std::string_view bs2LfoSyncTexts[] = {"64",     "48",   "42",    "36",    "32",   "30",     "28",   "24",    "21 ⅔",
                                                "20",     "18 ⅔", "18",    "16",    "13 ⅓", "12",     "10 ⅔", "8",     "6",
                                                "5 ⅓",    "4",    "3",     "2 ⅔",   "1/2",  "1/4.",   "1 ⅓",  "1/4",   "1/8.",
                                                "1/4 tr", "1/8",  "1/16.", "1/8tr", "1/16", "1/16tr", "1/32", "1/32tr"};
constexpr std::string_view bs2ArpNoteModeTexts[] = {"Up", "Down", "Up-Down", "Up-Down 2", "Played", "Random", "Play", "Record"};
constexpr std::string_view bs2ArpOctaveTexts[] = {"1", "2", "3", "4"};
constexpr std::string_view bs2FilterTrackTexts[] = {"Full", "1", "2", "3", "4", "5", "6", "None"};
// controller() dims the sub or the third oscillator by these positions, 0 for Classic and 1 for
// Osc 3.
constexpr std::string_view bs2SubModeTexts[] = {"Classic", "Osc 3"};
constexpr std::string_view bs2SubWaveTexts[] = {"Sine", "Pulse", "Square"};
constexpr std::string_view bs2SubSubOctaveTexts[] = {"-2", "-1"};
constexpr std::string_view bs2SlopeTexts[] = {"12dB", "24dB"};
constexpr std::string_view bs2FilterTypeTexts[] = {"Classic", "Acid"};
constexpr std::string_view bs2FilterShapeTexts[] = {"LP", "BP", "HP"};

// ---- The table ----

/// A parameter with the three extra values the table carries beside it: the second controller
/// of a pair, the NRPN's low number and the byte in an overlay key.
struct BS2Row {
  ParmRecord r;
  // noValue marks an entry the row does not have, and parms() then leaves its key out. paramToMidi
  // goes by whether a key is present, so an ordinary number as the default would turn plain
  // controllers into pairs.
  int cc2 = noValue;
  // The low half of the NRPN number. The high half travels in r.p, where a plain row keeps its
  // controller number.
  int nrpn = noValue;
  // Rows that share a byte of the voice share the overlay byte as well: sub wave and sub mode both
  // carry 12. The arpeggiator rows have none.
  int overlay = noValue;
};

constexpr SpanRecord bs2Opts(std::span<const std::string_view> texts, int offset = 0) { return optsRecord(texts, offset); }

constexpr SpanRecord bs2Iso(const Iso<float, std::string>& (*iso)(), int lo, int hi, int dispOff) {
  // Starting from a range record sets the limits and the display offset; the kind is then switched
  // so that the text comes from the iso. The record holds the address of a getter because the iso
  // itself is built at run time, while the table is constexpr.
  SpanRecord s = rngRecord(lo, hi, dispOff);
  s.kind = SpanRecord::Kind::isoS;
  s.isoS = iso;
  return s;
}

// The other row makers build on this one. b is the byte in the voice, and p the controller number,
// the NRPN's high number or -1 for none. bs2Pair and bs2Nrpn each fill one further field, so no
// row of the table has both a second controller and an NRPN.
constexpr BS2Row bs2Row(PathRecord path, int b, int p, SpanRecord span, int overlay = noValue) {
  BS2Row row;
  row.r.path = path;
  row.r.b = b;
  row.r.p = p;
  row.r.span = span;
  row.overlay = overlay;
  return row;
}

// Narrows a row to bits lo to hi of its byte, both ends included, so that several parameters can
// share it. Byte 34 holds the filter's shape in bits 0-1, its type in bit 2 and its slope in bit
// 3. Fields of one byte must not overlap.
constexpr BS2Row bs2Bits(BS2Row row, int lo, int hi) {
  row.r.bitLo = lo;
  row.r.bitHi = hi;
  return row;
}

/// A controller pair: the value's top seven bits on `cc`, its low bit on `cc2`.
constexpr BS2Row bs2Pair(PathRecord path, int b, int cc, int cc2, SpanRecord span, int overlay) {
  BS2Row row = bs2Row(path, b, cc, span, overlay);
  row.cc2 = cc2;
  return row;
}

/// An NRPN msb:lsb.
constexpr BS2Row bs2Nrpn(PathRecord path, int b, int msb, int lsb, SpanRecord span, int overlay = noValue) {
  BS2Row row = bs2Row(path, b, msb, span, overlay);
  row.nrpn = lsb;
  return row;
}

/// No controller: every change sends the whole voice.
constexpr BS2Row bs2Dump(PathRecord path, int b, SpanRecord span, int overlay) { return bs2Row(path, b, -1, span, overlay); }

constexpr SpanRecord bs2Bit = maxRecord(1);
constexpr SpanRecord bs2Max127 = maxRecord(127);
// Needs eight bits, one more than a controller value holds, which is why the rows with this span
// are made by bs2Pair.
constexpr SpanRecord bs2Max255 = maxRecord(255);
constexpr SpanRecord bs2Centered127 = maxRecord(127, -64);
// Starting at 1 makes the shown range even about zero: 1 reads -63, 64 reads 0 and 127 reads 63.
// bs2Centered127 starts at 0 and so reaches down to -64.
constexpr SpanRecord bs2Velo = rngRecord(1, 127, -64);
constexpr SpanRecord bs2Wave = bs2Opts(bs2OscWaveTexts);
constexpr SpanRecord bs2Octave = optsRecord(std::span<const std::string_view>(bs2OctaveTexts, 4), 63);
constexpr SpanRecord bs2Trigger = bs2Opts(bs2EnvTriggerTexts);
constexpr SpanRecord bs2LfoWave = bs2Opts(bs2LfoWaveTexts);
constexpr SpanRecord bs2LfoSync = bs2Opts(bs2LfoSyncTexts);
constexpr SpanRecord bs2LfoMode = bs2Opts(bs2LfoModeTexts);
constexpr SpanRecord bs2Coarse = bs2Iso(&coarseIso, 0, 255, -128);
// fineIso shows these limits as -100 and 100. The upper one is above 127, so the sub's fine
// tuning, an NRPN, goes out as two data controllers.
constexpr SpanRecord bs2Fine = bs2Iso(&fineIso, 27, 228, -128);
constexpr SpanRecord bs2Pw = bs2Iso(&pwIso, 0, 127, 0);
constexpr SpanRecord bs2LfoPitchAmt = bs2Iso(&lfoPitchAmountIso, 0, 255, -128);
constexpr SpanRecord bs2PwAmt = bs2Iso(&pwAmountIso, 0, 127, -64);
constexpr SpanRecord bs2PitchAmt = bs2Iso(&pitchAmountIso, 0, 127, -64);
constexpr SpanRecord bs2Retrig = bs2Iso(&retrigCountIso, 0, 16, 0);

// clang-format off
constexpr BS2Row bs2Rows[] = {
    bs2Row({porta}, 4, 5, bs2Max127),
    bs2Row({bend}, 6, 107, rngRecord(40, 88, -64)),
    bs2Bits(bs2Row({sp::sync}, 7, 110, bs2Bit, 1), 0, 0),
    bs2Nrpn({osc, i(0), wave}, 8, 0, 72, bs2Wave, 2),
    bs2Row({osc, i(0), pw}, 9, 74, bs2Pw, 3),
    bs2Row({osc, i(0), octave}, 10, 70, bs2Octave, 4),
    bs2Pair({osc, i(0), coarse}, 11, 27, 59, bs2Coarse, 5),
    bs2Pair({osc, i(0), fine}, 12, 26, 58, bs2Fine, 6),
    bs2Nrpn({osc, i(1), wave}, 13, 0, 82, bs2Wave, 7),
    bs2Row({osc, i(1), pw}, 14, 79, bs2Pw, 8),
    bs2Row({osc, i(1), octave}, 15, 75, bs2Octave, 9),
    bs2Pair({osc, i(1), coarse}, 16, 30, 62, bs2Coarse, 10),
    bs2Pair({osc, i(1), fine}, 17, 29, 61, bs2Fine, 11),
    bs2Bits(bs2Dump({sub, wave}, 18, bs2Wave, 12), 0, 1),
    bs2Bits(bs2Dump({sub, mode}, 18, bs2Opts(bs2SubModeTexts), 12), 2, 2),
    bs2Dump({sub, pw}, 19, bs2Pw, 13),
    bs2Dump({sub, octave}, 20, bs2Opts(bs2OctaveTexts, 63), 14),
    bs2Nrpn({sub, coarse}, 21, 0, 84, bs2Coarse, 15),
    bs2Nrpn({sub, fine}, 22, 0, 77, bs2Fine, 16),
    bs2Row({sub, sub, wave}, 23, 80, bs2Opts(bs2SubWaveTexts), 17),
    bs2Row({sub, sub, octave}, 24, 81, bs2Opts(bs2SubSubOctaveTexts, 62), 18),
    bs2Pair({osc, i(0), level}, 25, 20, 52, bs2Max255, 19),
    bs2Pair({osc, i(1), level}, 26, 21, 53, bs2Max255, 20),
    bs2Pair({sub, level}, 27, 22, 54, bs2Max255, 21),
    bs2Pair({noise, level}, 28, 23, 55, bs2Max255, 22),
    bs2Pair({ringMod, level}, 29, 24, 56, bs2Max255, 23),
    bs2Pair({ext, level}, 30, 25, 57, bs2Max255, 24),
    bs2Pair({filter, cutoff}, 31, 16, 48, bs2Max255, 25),
    bs2Row({filter, reson}, 32, 82, bs2Max127, 26),
    bs2Row({filter, drive}, 33, 114, bs2Max127, 27),
    bs2Bits(bs2Row({filter, slop}, 34, 106, bs2Opts(bs2SlopeTexts), 28), 3, 3),
    bs2Bits(bs2Row({filter, type}, 34, 83, bs2Opts(bs2FilterTypeTexts), 28), 2, 2),
    bs2Bits(bs2Row({filter, shape}, 34, 84, bs2Opts(bs2FilterShapeTexts), 28), 0, 1),
    bs2Row({amp, env, velo}, 35, 112, bs2Velo, 29),
    bs2Row({amp, env, attack}, 36, 90, bs2Max127, 30),
    bs2Row({amp, env, decay}, 37, 91, bs2Max127, 31),
    bs2Row({amp, env, sustain}, 38, 92, bs2Max127, 32),
    bs2Row({amp, env, release}, 39, 93, bs2Max127, 33),
    bs2Nrpn({amp, env, trigger}, 40, 0, 73, bs2Trigger, 34),
    bs2Row({mod, env, velo}, 41, 113, bs2Velo, 35),
    bs2Row({mod, env, attack}, 42, 102, bs2Max127, 36),
    bs2Row({mod, env, decay}, 43, 103, bs2Max127, 37),
    bs2Row({mod, env, sustain}, 44, 104, bs2Max127, 38),
    bs2Row({mod, env, release}, 45, 105, bs2Max127, 39),
    bs2Nrpn({mod, env, trigger}, 46, 0, 105, bs2Trigger, 40),
    bs2Row({lfo, i(0), wave}, 47, 88, bs2LfoWave, 41),
    bs2Row({lfo, i(0), delay}, 48, 86, bs2Max127, 42),
    bs2Nrpn({lfo, i(0), slew}, 49, 0, 86, bs2Max127, 43),
    bs2Pair({lfo, i(0), speed}, 50, 18, 50, bs2Max255, 44),
    bs2Nrpn({lfo, i(0), sp::sync}, 51, 0, 87, bs2LfoSync, 45),
    bs2Bits(bs2Nrpn({lfo, i(0), zv::sp::time, sp::sync}, 52, 0, 88, bs2LfoMode, 46), 0, 0),
    bs2Bits(bs2Nrpn({lfo, i(0), key, sp::sync}, 52, 0, 89, bs2Bit, 46), 1, 1),
    bs2Row({lfo, i(1), wave}, 53, 89, bs2LfoWave, 47),
    bs2Row({lfo, i(1), delay}, 54, 87, bs2Max127, 48),
    bs2Nrpn({lfo, i(1), slew}, 55, 0, 90, bs2Max127, 49),
    bs2Pair({lfo, i(1), speed}, 56, 19, 51, bs2Max255, 50),
    bs2Nrpn({lfo, i(1), sp::sync}, 57, 0, 91, bs2LfoSync, 51),
    bs2Bits(bs2Nrpn({lfo, i(1), zv::sp::time, sp::sync}, 58, 0, 92, bs2LfoMode, 52), 0, 0),
    bs2Bits(bs2Nrpn({lfo, i(1), key, sp::sync}, 58, 0, 93, bs2Bit, 52), 1, 1),
    bs2Bits(bs2Row({arp, on}, 59, 108, bs2Bit), 0, 0),
    bs2Bits(bs2Row({arp, latch}, 59, 109, bs2Bit), 1, 1),
    bs2Bits(bs2Nrpn({arp, seq, retrigger}, 59, 0, 106, bs2Bit), 2, 2),
    bs2Bits(bs2Row({arp, octave}, 60, 111, bs2Opts(bs2ArpOctaveTexts, 1)), 0, 3),
    bs2Row({arp, note, mode}, 61, 118, bs2Opts(bs2ArpNoteModeTexts)),
    bs2Row({arp, rhythm}, 62, 119, maxRecord(31, 1)),
    bs2Row({arp, swing}, 63, 116, rngRecord(3, 97)),
    bs2Nrpn({mod, filter, cutoff}, 64, 0, 94, bs2Centered127),
    bs2Nrpn({mod, lfo, i(0), pitch}, 65, 0, 70, bs2Centered127),
    bs2Nrpn({mod, lfo, i(1), filter, cutoff}, 66, 0, 71, bs2Centered127),
    bs2Nrpn({mod, osc, i(1), pitch}, 67, 0, 78, bs2Centered127),
    bs2Nrpn({aftertouch, filter, cutoff}, 68, 0, 74, bs2Centered127, 53),
    bs2Nrpn({aftertouch, lfo, i(0), pitch}, 69, 0, 75, bs2Centered127, 54),
    bs2Nrpn({aftertouch, lfo, i(1), speed}, 70, 0, 76, bs2Centered127, 55),
    bs2Pair({osc, i(0), lfo, i(0), pitch, amt}, 71, 28, 60, bs2LfoPitchAmt, 56),
    bs2Pair({osc, i(1), lfo, i(0), pitch, amt}, 72, 31, 63, bs2LfoPitchAmt, 57),
    bs2Dump({sub, lfo, i(0), pitch, amt}, 73, bs2LfoPitchAmt, 58),
    bs2Row({osc, i(0), lfo, i(1), pw, amt}, 74, 73, bs2PwAmt, 59),
    bs2Row({osc, i(1), lfo, i(1), pw, amt}, 75, 78, bs2PwAmt, 60),
    bs2Dump({sub, lfo, i(1), pw, amt}, 76, bs2PwAmt, 61),
    bs2Pair({filter, lfo, i(1), cutoff, amt}, 77, 17, 49, bs2LfoPitchAmt, 62),
    bs2Row({osc, i(0), mod, env, pitch, amt}, 78, 71, bs2PitchAmt, 63),
    bs2Row({osc, i(1), mod, env, pitch, amt}, 79, 76, bs2PitchAmt, 64),
    bs2Dump({sub, mod, env, pitch, amt}, 80, bs2PitchAmt, 65),
    bs2Row({osc, i(0), mod, env, pw, amt}, 81, 72, bs2PwAmt, 66),
    bs2Row({osc, i(1), mod, env, pw, amt}, 82, 77, bs2PwAmt, 67),
    bs2Dump({sub, mod, env, pw, amt}, 83, bs2PwAmt, 68),
    bs2Row({filter, mod, env, cutoff, amt}, 84, 85, bs2PitchAmt, 69),
    bs2Row({osc, filter, mod}, 85, 115, bs2Max127, 70),
    bs2Row({dist}, 86, 94, bs2Max127, 71),
    bs2Row({limiter}, 87, 95, bs2Max127, 72),
    bs2Bits(bs2Nrpn({paraphonic}, 89, 0, 107, bs2Bit), 0, 0),
    bs2Nrpn({filter, trk}, 90, 0, 108, bs2Opts(bs2FilterTrackTexts)),
    bs2Bits(bs2Nrpn({amp, env, retrigger}, 91, 0, 109, bs2Bit, 73), 0, 0),
    bs2Bits(bs2Nrpn({mod, env, retrigger}, 92, 0, 110, bs2Bit, 74), 0, 0),
    bs2Row({micro, tune}, 93, -1, maxRecord(8)),
    bs2Nrpn({osc, slop}, 94, 0, 111, maxRecord(7), 75),
    bs2Nrpn({glide, split}, 95, 0, 113, maxRecord(15), 76),
    bs2Bits(bs2Nrpn({amp, env, fixed}, 96, 0, 114, bs2Bit, 77), 0, 0),
    bs2Bits(bs2Nrpn({mod, env, fixed}, 97, 0, 115, bs2Bit, 78), 0, 0),
    bs2Nrpn({amp, env, retrigger, number}, 98, 0, 117, bs2Retrig, 79),
    bs2Nrpn({mod, env, retrigger, number}, 99, 0, 118, bs2Retrig, 80),
    bs2Nrpn({extra}, 101, 0, 112, maxRecord(8)),
};
// clang-format on

static_assert(std::size(bs2Rows) == 102, "the voice has 102 parameters");

// The result is a constant: header, command and F7, whatever voice it is called with. The header
// is copied into a local before anything is appended, because sysexHeader returns a reference to
// the one shared vector.
ToMidiFn<Bytes> bs2Frame(Bytes command) {
  Bytes bytes = sysexHeader();
  bytes.insert(bytes.end(), command.begin(), command.end());
  bytes.push_back(0xF7);
  return ToMidiFn<Bytes>::bt(ByteTransform::const_(std::move(bytes)));
}

// The casts do not check, so callers must pass a number and a value from 0 to 127. paramToMidi
// keeps to that by clamping to the span and splitting values that need eight bits.
ToMidiFn<Bytes> bs2CC(int number, int value) {
  return ToMidiFn<Bytes>::cc(EditorValueTransform::basicChannel(0), static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value));
}

/// The stored value of a tenth-of-a-semitone step k (k = 0 ... 120 from 0.0 to 12.0).
float bs2Tenths(int k) { return static_cast<float>(k) / 10.0F; }

/// `count` voice dumps, each to the edit buffer (kind 00) or to a memory location (01).
ValidBundle bs2VoiceValidity(int count) {
  // The mask 7E leaves bit 0 of the kind byte out of the comparison, so 00 and 01 both match and
  // 02 does not. The location that follows is not part of the pattern. Total size and message
  // count both grow with count.
  std::vector<SysexByte> start(sysexHeader().begin(), sysexHeader().end());
  start.push_back(SysexByte::masked(0x00, 0x7E));
  return validBundleWithShape(ValidBundle::size(dumpCount * count),
                              SysexFileShape{.kinds = {{.header = std::move(start), .sizes = {dumpCount}}}, .messageCounts = {count}});
}

}  // namespace

// ---- Value lists and mappings ----

const std::vector<float>& coarseTable() {
  // Fitted, not read from an instrument: the upper half climbs from 0.0 by tenths, holding each
  // whole semitone 1-10 for a second step and skipping 3.4, 6.9 and 10.3, which lands 12.0 on
  // the last value; the lower half mirrors it.
  static const std::vector<float> table = [] {
    // Steps 0 to 120 give 121 values; three are left out and ten entered twice, which makes the
    // 128 that the loop below reads. A change to the skipped or doubled steps must keep that sum.
    std::vector<float> upper;
    for (int k = 0; k <= 120; ++k) {
      if (k == 34 || k == 69 || k == 103) continue;
      upper.push_back(bs2Tenths(k));
      if (k % 10 == 0 && k >= 10 && k <= 100) upper.push_back(bs2Tenths(k));
    }
    std::vector<float> out(256);
    // The halves run outward from 127 and 128, which both stand for 0. upper[10] is 1.0, so value
    // 138 reads 1 and value 117 reads -1; the ends are -12 at 0 and 12 at 255.
    for (std::size_t i = 0; i < 128; ++i) {
      out[128 + i] = upper[i];
      // Negating a float zero gives negative zero, which %g prints as -0, so zero is written as it
      // is.
      out[127 - i] = upper[i] == 0 ? 0.0F : -upper[i];
    }
    return out;
  }();
  return table;
}

const std::vector<float>& pwAmountTable() {
  // Fitted, not read from an instrument: steps of 2 at the ends easing to steps of 1 around the
  // middle (a curve of three quarters line, one quarter square), mirrored about 63.5.
  static const std::vector<float> table = [] {
    std::vector<float> out(128);
    for (int i = 0; i < 64; ++i) {
      // x falls from 1 at the ends to 0 at the middle. For i = 32 it is 31/63, y comes to about
      // 38.66 and v to 39, so value 32 reads -39 and value 95 reads 39. The ends reach -90 and 90,
      // and values 63 and 64 are both 0.
      const double x = (63 - i) / 63.0;
      const double y = 90 * (0.75 * x + 0.25 * x * x);
      // Adding a half before the floor rounds to the nearest whole number; y is not negative here,
      // as the sign is put on when the lower half is stored.
      const auto v = static_cast<float>(std::floor(y + 0.5));
      out[static_cast<std::size_t>(i)] = v == 0 ? 0.0F : -v;
      out[static_cast<std::size_t>(127 - i)] = v;
    }
    return out;
  }();
  return table;
}

const Iso<float, std::string>& coarseIso() {
  // The stored value is the index into the table. Doubled steps share a text: 138 and 139 both
  // read 1, so the text alone does not tell them apart.
  static const BS2Text iso = Miso::options(coarseTable()) >> Miso::str("%g");
  return iso;
}

Iso<float, std::string> centeredIso(ClosedRange<float> lower, ClosedRange<float> upper) {
  // Each half has its own offset so that the two middle values both read 0. With 27 to 127 and 128
  // to 228, value 27 becomes -100, 127 and 128 become 0, and 228 becomes 100. The ranges must meet
  // without a gap, or a value between them would match neither check.
  return Miso::switcher<float>({BS2NumberCheck::range(lower, Miso::a(-127)), BS2NumberCheck::range(upper, Miso::a(-128))}) >>
         Miso::str("%g");
}

const Iso<float, std::string>& fineIso() {
  static const BS2Text iso = centeredIso({27, 127}, {128, 228});
  return iso;
}

const Iso<float, std::string>& lfoPitchAmountIso() {
  // Value 0 reads -127 and 255 reads 127. The filter's LFO 2 cutoff amount uses this mapping too,
  // through bs2LfoPitchAmt.
  static const BS2Text iso = centeredIso({0, 127}, {128, 255});
  return iso;
}

const Iso<float, std::string>& pwIso() {
  // Two straight lines that meet at 50, which both 63 and 64 show. Value 32 comes to 5 + 32 x 45 /
  // 63, about 27.86, and shows as 28. Rounding has to come before the text, since %g would print
  // the fraction.
  static const BS2Text iso = Miso::switcher<float>({BS2NumberCheck::range({0, 63}, Miso::lerp({0, 63}, {5, 50})),
                                                    BS2NumberCheck::range({64, 127}, Miso::lerp({64, 127}, {50, 95}))}) >>
                             Miso::round(0) >> Miso::str("%g");
  return iso;
}

const Iso<float, std::string>& pwAmountIso() {
  static const BS2Text iso = Miso::lookupFunction(pwAmountTable()) >> Miso::round(0) >> Miso::str("%g");
  return iso;
}

const Iso<float, std::string>& pitchAmountIso() {
  // The same double zero in seven bits: 0 reads -63, 63 and 64 read 0, and 127 reads 63. One
  // offset for the whole range could not give both middle values the same text.
  static const BS2Text iso = Miso::switcher<float>(
                                 {BS2NumberCheck::range({0, 63}, Miso::a(-63)), BS2NumberCheck::range({64, 127}, Miso::a(-64))}) >>
                             Miso::str("%g");
  return iso;
}

const Iso<float, std::string>& retrigCountIso() {
  // Only 0 has a text of its own; 1 to 16 fall through to the plain number.
  static const BS2Text iso = Miso::switcher({BS2Check::int_(0, "Loop")}, Miso::str("%g"));
  return iso;
}

// ---- The voice ----

const Parms& parms() {
  static const Parms list = [] {
    Parms out;
    out.reserve(std::size(bs2Rows));
    for (const auto& row : bs2Rows) {
      // The record covers path, byte, bits, controller and span. What it has no place for goes
      // into extra, and just the entries the row has, because the presence of a key decides the
      // message form in paramToMidi.
      Parm parm = row.r.parm();
      if (row.cc2 != noValue) parm.extra[secondCCKey] = row.cc2;
      if (row.nrpn != noValue) parm.extra[nrpnKey] = row.nrpn;
      if (row.overlay != noValue) parm.extra[overlayByteKey] = row.overlay;
      out.push_back(std::move(parm));
    }
    return out;
  }();
  return list;
}

// Writes header, kind, location, the first parmByteCount voice bytes packed into seven-bit ones,
// the rest of the body unpacked, and F7. The unpacked tail holds the name, so its bytes must
// already be below 128 to be legal inside SysEx.
ToMidiFn<Bytes> dump(bool memory, int location, bool editBuffer) {
  const auto kind = static_cast<std::uint8_t>(memory ? 1 : 0);
  // editBuffer overrides location, so edit-buffer dumps carry 0 here. bankFromMidi therefore
  // cannot place such dumps by this byte.
  const auto at = static_cast<std::uint8_t>(editBuffer ? 0 : location);
  Bytes head = sysexHeader();
  head.push_back(kind);
  head.push_back(at);
  return ToMidiFn<Bytes>::bt(ByteTransform::const_(std::move(head)) +
                             (ByteTransform::bytesRange(0, parmByteCount - 1) >> ByteTransform::straight87()) +
                             ByteTransform::bytesRange(parmByteCount, bodyCount - 1) + ByteTransform::const_({0xF7}));
}

const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = dump(false, 0, true);
  return fn;
}

// The location is written as one byte without a check, and as SysEx data it must lie between 0 and
// 127.
ToMidiFn<Bytes> slotToMidi(int location) { return dump(true, location, false); }

const FromMidiFn<Bytes>& fromMidi() {
  // The reverse of dump. The 128 packed bytes at 9 to 136 carry 896 bits, which make 112 voice
  // bytes, and the 16 bytes at 137 to 152 follow unchanged. Kind and location are dropped, so a
  // memory dump and an edit-buffer dump of one voice give the same bytes.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt((ByteTransform::bytesRange(9, 136) >> ByteTransform::straight78()) +
                                                            ByteTransform::bytesRange(137, 152));
  return fn;
}

const ToMidiFn<Bytes>& request() {
  // The message is nine bytes long, the header, 40 and F7, and names no location.
  static const ToMidiFn<Bytes> fn = bs2Frame({0x40});
  return fn;
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> paramToMidi(const SynthPath&, const Parm* parm, int value) {
  // Rows from bs2Dump and the micro tuning row carry -1, so they end here with the whole voice
  // sent to the edit buffer, as does a change without a parameter. The test must come before any
  // cast, since -1 as a byte is 255 and no controller number.
  if (!parm || !parm->p || *parm->p < 0) return std::make_pair(toMidi(), 10);
  const int n = *parm->p;
  // Spans keep values in range; one that is not would reach the instrument as a different
  // value once cut to seven bits, so it is held at the nearest end instead.
  const IntRange range = parm->span.range();
  const int v = std::clamp(value, range.lo, range.hi);
  if (const auto second = parm->extra.find(secondCCKey); second != parm->extra.end()) {
    // The low bit moves to the top of a seven-bit value, so it is sent as 0 or 64. For v = 201 the
    // first message carries 100 and the second 64; for v = 200 they carry 100 and 0.
    return std::make_pair(bs2CC(n, v >> 1) + bs2CC(second->second, (v & 1) << 6), 10);
  }
  if (const auto low = parm->extra.find(nrpnKey); low != parm->extra.end()) {
    // Controllers 99 and 98 select the NRPN by its high and low number, so they must go out before
    // the data on 6 and 38.
    ToMidiFn<Bytes> fn = bs2CC(99, n) + bs2CC(98, low->second);
    // The test looks at the end of the span and not at v, so that a wide parameter keeps one form
    // for small values as well: sub coarse at 5 sends 2 on controller 6 and 64 on 38. Sent whole
    // on 6, the 5 would stand for 10 on that scale.
    fn = range.hi > 127 ? fn + bs2CC(6, v >> 1) + bs2CC(38, (v & 1) << 6) : fn + bs2CC(6, v);
    return std::make_pair(std::move(fn), 10);
  }
  return std::make_pair(bs2CC(n, v), 10);
}

const SynthPathInts& randomFixedValues() {
  // Values that hold still while the rest of the voice is randomized, here all at 0.
  static const SynthPathInts values{{{extra}, 0}, {{micro, tune}, 0}, {{arp, on}, 0}};
  return values;
}

const VoiceTrussRef& patchTruss() {
  // The name lies from parmByteCount up to bodyCount, the part of the body that dump sends
  // unpacked. Reading and writing use the functions above, so the layout is set in one place for
  // single voices and banks alike.
  static const auto truss = std::make_shared<const SinglePatchTruss>("Voice", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = fromMidi(),
                                                                         .toMidi = toMidi(),
                                                                         .name = NamePackIso::basic({parmByteCount, bodyCount}),
                                                                         .initURL = Rsrc::syx("bassstationii-voice"),
                                                                         .valid = bs2VoiceValidity(1),
                                                                         .randomize = Randomizer::all([] { return randomFixedValues(); }),
                                                                     });
  return truss;
}

const FromMidiFn<BankBody>& orderedBankFromMidi() {
  // Fills the bank in the order the messages come, for dumps whose location byte does not tell
  // them apart.
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basicOrdered(patchTruss(), voiceCount);
  return fn;
}

const FromMidiFn<BankBody>& locatedBankFromMidi() {
  // Byte 8 is where dump writes the location, so each voice finds its slot whatever the order of
  // the messages.
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basic(patchTruss(), voiceCount,
                                                                     FromMidiFn<Bytes>::bt(ByteTransform::byte(8)));
  return fn;
}

BankBody bankFromMidi(const MidiMessages& messages) {
  if (!messages.empty()) {
    const Bytes first = messages.front().bytes();
    // The first message decides for the whole set. Kind 0 marks edit-buffer dumps, which all name
    // location 0 and would land in one slot if placed by location, so they are taken in order. The
    // size test guards the index; an empty set or a shorter first message goes to the located
    // reading.
    if (first.size() >= 8 && first[7] == 0) return orderedBankFromMidi().call(messages);
  }
  return locatedBankFromMidi().call(messages);
}

const VoiceBankRef& bankTruss() {
  // Voices are written through slotToMidi as kind 01 with their own location, so a bank sent from
  // here is read back by location and not by order.
  static const auto truss = std::make_shared<const SingleBankTruss>(patchTruss(), voiceCount,
                                                                    SomeBankTrussOptions<SinglePatchTruss>{
                                                                        .toMidi = ToMidiFn<BankBody>::basic(&slotToMidi),
                                                                        .fromMidi = FromMidiFn<BankBody>::fn(&bankFromMidi),
                                                                        .initURL = Rsrc::syx("bassstationii-voice-bank"),
                                                                        .valid = bs2VoiceValidity(voiceCount),
                                                                    });
  return truss;
}

const MidiTransform& midiTransform() {
  // The name has no controller, so a new name sends the same full dump as a whole new voice, while
  // single parameters go through paramToMidi.
  static const auto transform = MidiTransform::single(
      50, BS2Fn::patch(8, BS2Fn::Param::ppv(&paramToMidi), BS2Fn::Whole::patch(toMidi(), 10), BS2Fn::Name::patch(toMidi(), 10)));
  return transform;
}

const MidiTransform& bankMidiTransform() {
  // A voice changed in the bank goes to its own memory location through slotToMidi, not to the
  // edit buffer.
  static const auto transform = MidiTransform::single(100, BS2Fn::bank(BS2Fn::BankPatch::location(&slotToMidi, 10)));
  return transform;
}

}  // namespace Voice

}  // namespace Corvale::BassStationII
