// The M1 effect types as data: names, each type's parameter slots, the order they are shown and
// sent in, and the values a type brings when it is chosen.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Drell/M1/M1.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::M1 {

using namespace zv;

namespace {

// The position in this list is the type index that the slot, position and default tables share, so
// a name can't be moved without moving its row in each of them. The patch stores that index plus
// one: "Hall" is index 0 and stored as 1.
constexpr std::string_view m1FxTypeTexts[] = {"Hall",
                                              "Ensemble Hall",
                                              "Concert Hall",
                                              "Room",
                                              "Large Room",
                                              "Live Stage",
                                              "Early Reflection 1",
                                              "Early Reflection 2",
                                              "Early Reflection 3",
                                              "Stereo Delay",
                                              "Cross Delay",
                                              "Stereo Chorus 1",
                                              "Stereo Chorus 2",
                                              "Flanger 1",
                                              "Flanger 2",
                                              "Phase Shifter 1",
                                              "Phase Shifter 2",
                                              "Stereo Tremolo 1",
                                              "Stereo Tremolo 2",
                                              "3 Band EQ",
                                              "Over Drive",
                                              "Distortion",
                                              "Exciter",
                                              "Symphonic Ensemble",
                                              "Rotary Speaker",
                                              "Delay/Hall",
                                              "Delay/Room",
                                              "Delay/Early Reflection",
                                              "Delay/Delay",
                                              "Delay/Chorus",
                                              "Delay/Flanger",
                                              "Delay/Phaser",
                                              "Delay/Tremolo"};
// This checks the number of names, not their order. The other tables take m1FxTypeCount as their
// size, where too many rows fail to compile but missing ones are silently filled with empty or
// zero rows.
static_assert(std::size(m1FxTypeTexts) == m1FxTypeCount, "one name per type");

/// The value spaces of the effect parameters.
enum class FxSpanKind : std::uint8_t {
  // Goes with an empty label. m1FxParamSet doesn't build a span for such a slot.
  none,
  n99,
  pm99,
  pm12,
  delay500,
  ms200,
  ms150,
  // The two reverb ranges share one formula and differ in their top value: 97 reads 9.9 s and 47
  // reads 4.9 s.
  rev97,
  rev47,
  // As with the reverb times, both early reflection ranges use one formula: 70 reads 800 ms and 30
  // reads 400 ms.
  er70,
  er30,
  speed,
  wave,
  midFc,
  lowFc,
  hiFc,
  emph,
  speed10
};

// Compile-time form of a slot. It holds a view and a kind because the strings and spans of FxSlot
// are built at run time, in m1FxParamSet.
struct FxSlotRecord {
  std::string_view label;  // empty: no parameter of its own
  FxSpanKind span = FxSpanKind::none;
};

using FxSlotRow = std::array<FxSlotRecord, 8>;

// Marks a slot without a knob. That covers unused slots and also the upper byte of a two-byte
// time, whose value is shown by the knob of the low byte.
constexpr FxSlotRecord fxNone{};
// The range runs below zero, which is what makes the page read the stored byte as signed: 244
// shows as -12.
constexpr FxSlotRecord fxEqHi{"EQ Hi", FxSpanKind::pm12};
constexpr FxSlotRecord fxEqLo{"EQ Lo", FxSpanKind::pm12};
constexpr FxSlotRecord fxDepth{"Depth", FxSpanKind::n99};
constexpr FxSlotRecord fxSpeed{"Speed", FxSpanKind::speed};
// Two choices, matching the single bit the page keeps for a wave slot.
constexpr FxSlotRecord fxWave{"Wave", FxSpanKind::wave};
constexpr FxSlotRecord fxFeedbk{"Feedbk", FxSpanKind::pm99};
constexpr FxSlotRecord fxHiDamp{"Hi Damp", FxSpanKind::n99};
constexpr FxSlotRecord fxShape{"Shape", FxSpanKind::pm99};
// 500 doesn't fit in a byte, so a row using this record must leave the next slot as fxNone for the
// upper byte. 500 is stored as 244 and 1.
constexpr FxSlotRecord fxDlyTime{"Dly Time", FxSpanKind::delay500};

// The reverbs differ only in how long their time may run, so that range is the parameter. The
// "Room" and "Large Room" rows pass the shorter one and the other four the longer.
constexpr FxSlotRow fxReverbRow(FxSpanKind time) {
  return {FxSlotRecord{"Rev Time", time},           fxNone, fxHiDamp, FxSlotRecord{"Pre Dly", FxSpanKind::ms200},
          FxSlotRecord{"E/R Lvl", FxSpanKind::n99}, fxNone, fxEqHi,   fxEqLo};
}
// Slots 0 to 3 are the delay half and a to d fill slots 4 to 7 with the second effect. Slot 1
// stays empty because it is the upper byte of the delay time.
constexpr FxSlotRow fxDelayRow(FxSlotRecord a, FxSlotRecord b, FxSlotRecord c, FxSlotRecord d) {
  return {fxDlyTime, fxNone, fxFeedbk, fxHiDamp, a, b, c, d};
}

constexpr FxSlotRow fxERRow{
    FxSlotRecord{"E/R Time", FxSpanKind::er70}, FxSlotRecord{"Pre Dly", FxSpanKind::ms200}, fxNone, fxNone, fxNone, fxNone, fxEqHi, fxEqLo};
// Two delay times of two bytes each, in slots 0 and 1 and in slots 4 and 5. That is why slots 1
// and 5 have no label.
constexpr FxSlotRow fxStereoDelayRow{FxSlotRecord{"Dly L", FxSpanKind::delay500}, fxNone, fxFeedbk, fxHiDamp,
                                     FxSlotRecord{"Dly R", FxSpanKind::delay500}, fxNone, fxEqHi,   fxEqLo};
// Serves the flangers as well as the choruses. The delay time here ends at 200, so it fits one
// byte and slot 5 is simply unused.
constexpr FxSlotRow fxChorusRow{fxDepth, fxSpeed, fxWave, fxFeedbk, FxSlotRecord{"Dly Time", FxSpanKind::ms200}, fxNone, fxEqHi, fxEqLo};
constexpr FxSlotRow fxPhaserRow{fxDepth, fxSpeed, fxWave, fxFeedbk, FxSlotRecord{"Manual", FxSpanKind::n99}, fxNone, fxNone, fxNone};
// Slot 3 holds "Shape" where the chorus and phaser rows hold "Feedbk". Both are signed with the
// same range.
constexpr FxSlotRow fxTremoloRow{fxDepth, fxSpeed, fxWave, fxShape, fxNone, fxNone, fxEqHi, fxEqLo};
// The second half for the two delay and reverb pairs. The pre-delay stops at 150 here and sits in
// slot 7, while the single reverbs allow 200 and keep it in slot 3.
constexpr FxSlotRow fxPreDly150Rev(FxSpanKind time) {
  return fxDelayRow(FxSlotRecord{"Rev Time", time}, fxNone, fxHiDamp, FxSlotRecord{"Pre Dly", FxSpanKind::ms150});
}

// clang-format off
constexpr std::array<FxSlotRow, m1FxTypeCount> m1FxSlotRows{
    fxReverbRow(FxSpanKind::rev97), fxReverbRow(FxSpanKind::rev97), fxReverbRow(FxSpanKind::rev97),
    fxReverbRow(FxSpanKind::rev47), fxReverbRow(FxSpanKind::rev47), fxReverbRow(FxSpanKind::rev97),
    fxERRow, fxERRow, fxERRow,
    fxStereoDelayRow, fxStereoDelayRow,
    fxChorusRow, fxChorusRow, fxChorusRow, fxChorusRow,
    fxPhaserRow, fxPhaserRow,
    fxTremoloRow, fxTremoloRow,
    FxSlotRow{FxSlotRecord{"Mid Fc", FxSpanKind::midFc}, FxSlotRecord{"Mid Gn", FxSpanKind::pm12}, fxNone, fxNone,
              FxSlotRecord{"Low Fc", FxSpanKind::lowFc}, FxSlotRecord{"Hi Fc", FxSpanKind::hiFc}, FxSlotRecord{"Hi Gn", FxSpanKind::pm12},
              FxSlotRecord{"Low Gn", FxSpanKind::pm12}},
    FxSlotRow{fxNone, fxNone, FxSlotRecord{"Drive", FxSpanKind::n99}, FxSlotRecord{"Level", FxSpanKind::n99}, fxNone, fxNone, fxEqHi, fxEqLo},
    FxSlotRow{fxNone, fxNone, FxSlotRecord{"Dist", FxSpanKind::n99}, FxSlotRecord{"Level", FxSpanKind::n99}, fxNone, fxNone, fxNone, fxEqLo},
    FxSlotRow{FxSlotRecord{"Blend", FxSpanKind::pm99}, FxSlotRecord{"Emph Pt", FxSpanKind::emph}, fxNone, fxNone, fxNone, fxNone, fxEqHi, fxEqLo},
    FxSlotRow{fxDepth, fxNone, fxNone, fxNone, fxNone, fxNone, fxEqHi, fxEqLo},
    FxSlotRow{fxDepth, fxNone, FxSlotRecord{"Speed", FxSpanKind::speed10}, fxNone, fxNone, fxNone, fxNone, fxNone},
    fxPreDly150Rev(FxSpanKind::rev97),
    fxPreDly150Rev(FxSpanKind::rev47),
    fxDelayRow(FxSlotRecord{"E/R Time", FxSpanKind::er30}, FxSlotRecord{"Pre Dly", FxSpanKind::ms150}, fxNone, fxNone),
    FxSlotRow{FxSlotRecord{"Dly 1", FxSpanKind::delay500}, fxNone, FxSlotRecord{"Fbk 1", FxSpanKind::pm99}, FxSlotRecord{"Damp 1", FxSpanKind::n99},
              FxSlotRecord{"Dly 2", FxSpanKind::delay500}, fxNone, FxSlotRecord{"Fbk 2", FxSpanKind::pm99}, FxSlotRecord{"Damp 2", FxSpanKind::n99}},
    fxDelayRow(fxDepth, fxSpeed, fxWave, fxFeedbk),
    fxDelayRow(fxDepth, fxSpeed, fxNone, fxFeedbk),
    fxDelayRow(fxDepth, fxSpeed, fxFeedbk, fxNone),
    fxDelayRow(fxDepth, fxSpeed, fxNone, fxShape),
};
// clang-format on

using FxPosRow = std::array<FxPos, 8>;
// In a position row the place in the row is the position and the number given is the slot found
// there. The slot number is the same one that indexes m1FxSlotRows.
constexpr FxPos fxB(int slot) { return FxPos::byte(slot); }
// Joins two slots into one position, low byte first.
constexpr FxPos fxW(int lo, int hi) { return FxPos::word(lo, hi); }
// A position with nothing in it. It has to be written out to keep the later entries in their
// places.
constexpr FxPos fxN{};

// Position 1 holds slot 3, "Pre Dly", and position 3 holds slot 2, "Hi Damp", so the order differs
// from that of the slots. "EQ Lo" likewise comes before "EQ Hi".
constexpr FxPosRow fxReverbPos{fxB(0), fxB(3), fxB(4), fxB(2), fxN, fxB(7), fxB(6), fxN};
constexpr FxPosRow fxERPos{fxB(0), fxN, fxB(1), fxN, fxN, fxB(7), fxB(6), fxN};
// Both delay times come first, each as one word, so the eight slots take up six positions.
constexpr FxPosRow fxDelayPos{fxW(0, 1), fxW(4, 5), fxB(2), fxB(3), fxN, fxB(7), fxB(6), fxN};
// Positions 2 and 3 are slots 4 and 2, "Dly Time" and "Wave". There is no entry for slot 3, which
// sets it apart from fxFlangerPos although both go with fxChorusRow.
constexpr FxPosRow fxChorusPos{fxB(0), fxB(1), fxB(4), fxB(2), fxN, fxB(7), fxB(6), fxN};
// Slot 3, "Feedbk", takes position 3 and moves "Wave" to position 4. The choruses have "Wave" at
// position 3, so the two rows can't be merged.
constexpr FxPosRow fxFlangerPos{fxB(0), fxB(1), fxB(4), fxB(3), fxB(2), fxB(7), fxB(6), fxN};
// Starts with slot 4, "Manual", and puts "Depth" third. The last three positions are empty because
// this type has no EQ slots.
constexpr FxPosRow fxPhaserPos{fxB(4), fxB(1), fxB(0), fxB(3), fxB(2), fxN, fxN, fxN};
constexpr FxPosRow fxTremoloPos{fxB(0), fxB(1), fxB(2), fxB(3), fxN, fxB(7), fxB(6), fxN};
// The delay half fills positions 0 to 2 and position 3 is left empty. The reverb half starts at
// position 4 with its time, then slot 7, "Pre Dly", then slot 6, "Hi Damp".
constexpr FxPosRow fxDualRevPos{fxW(0, 1), fxB(2), fxB(3), fxN, fxB(4), fxB(7), fxB(6), fxN};
// The digits in the name are the last two slots used. This row goes with the delay pairs for
// chorus and phaser, which have "Wave" and "Feedbk" respectively in slot 6.
constexpr FxPosRow fxDual56Pos{fxW(0, 1), fxB(2), fxB(3), fxN, fxB(4), fxB(5), fxB(6), fxN};
// For the delay pairs with flanger and tremolo. Their slot 6 has no parameter, so the row goes on
// from slot 5 to slot 7, "Feedbk" or "Shape".
constexpr FxPosRow fxDual57Pos{fxW(0, 1), fxB(2), fxB(3), fxN, fxB(4), fxB(5), fxB(7), fxN};

// clang-format off
constexpr std::array<FxPosRow, m1FxTypeCount> m1FxPosRows{
    fxReverbPos, fxReverbPos, fxReverbPos, fxReverbPos, fxReverbPos, fxReverbPos,
    fxERPos, fxERPos, fxERPos,
    fxDelayPos, fxDelayPos,
    fxChorusPos, fxChorusPos,
    fxFlangerPos, fxFlangerPos,
    fxPhaserPos, fxPhaserPos,
    fxTremoloPos, fxTremoloPos,
    FxPosRow{fxB(7), fxB(4), fxN, fxN, fxB(6), fxB(5), fxN, fxN},
    FxPosRow{fxB(2), fxB(3), fxN, fxN, fxN, fxB(7), fxB(6), fxN},
    FxPosRow{fxB(2), fxB(3), fxN, fxN, fxN, fxB(7), fxN, fxN},
    FxPosRow{fxB(0), fxN, fxB(1), fxN, fxN, fxB(7), fxB(6), fxN},
    FxPosRow{fxB(0), fxN, fxN, fxN, fxN, fxB(7), fxB(6), fxN},
    FxPosRow{fxB(0), fxN, fxB(2), fxN, fxN, fxN, fxN, fxN},
    fxDualRevPos, fxDualRevPos,
    FxPosRow{fxW(0, 1), fxB(2), fxB(3), fxN, fxB(4), fxB(5), fxN, fxN},
    FxPosRow{fxW(0, 1), fxB(2), fxB(3), fxN, fxW(4, 5), fxB(6), fxB(7), fxN},
    fxDual56Pos, fxDual57Pos, fxDual56Pos, fxDual57Pos,
};

// One row of ten bytes per type, in type order. The bytes are unsigned, so a setting below zero
// has to be entered as its two's complement, for example -12 as 0xF4.
constexpr std::uint8_t m1FxDefaultRows[m1FxTypeCount][10] = {
    {0x28, 0x28, 0x21, 0x00, 0x28, 0x37, 0x2E, 0x00, 0x00, 0xFB},
    {0x28, 0x28, 0x1A, 0x00, 0x28, 0x1E, 0x2E, 0x00, 0x00, 0xFD},
    {0x28, 0x28, 0x24, 0x00, 0x28, 0x78, 0x2E, 0x00, 0xFE, 0x00},
    {0x3C, 0x3C, 0x03, 0x00, 0x0A, 0x16, 0x4C, 0x00, 0x00, 0x01},
    {0x28, 0x28, 0x0D, 0x00, 0x1E, 0x1E, 0x4C, 0x00, 0x04, 0x02},
    {0x28, 0x28, 0x12, 0x00, 0x14, 0x14, 0x3C, 0x00, 0x00, 0x03},
    {0x28, 0x28, 0x07, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x28, 0x28, 0x0A, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x28, 0x28, 0x09, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x1E, 0x1E, 0xFA, 0x00, 0x32, 0x0A, 0x04, 0x01, 0x00, 0x00},
    {0x1E, 0x1E, 0xB4, 0x00, 0x50, 0x0A, 0x68, 0x01, 0x00, 0x00},
    {0x28, 0x28, 0x3C, 0x09, 0x03, 0x00, 0x0A, 0x00, 0x00, 0x00},
    {0x28, 0x28, 0x14, 0x4F, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00},
    {0x3C, 0x3C, 0x46, 0x05, 0x06, 0xB5, 0x00, 0x00, 0x00, 0x00},
    {0x4B, 0x4B, 0x25, 0x06, 0x04, 0x50, 0x19, 0x00, 0x00, 0x00},
    {0x4B, 0x4B, 0x3C, 0x16, 0x02, 0xB5, 0x63, 0x00, 0x00, 0x00},
    {0x28, 0x28, 0x45, 0x12, 0x01, 0x57, 0x63, 0x00, 0x00, 0x00},
    {0x64, 0x64, 0x50, 0x34, 0x02, 0x63, 0x00, 0x00, 0x00, 0x00},
    {0x64, 0x64, 0x3F, 0x6D, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x64, 0x64, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00},
    {0x64, 0x64, 0x00, 0x00, 0x50, 0x0F, 0x00, 0x00, 0x00, 0x00},
    {0x64, 0x64, 0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x00, 0x00},
    {0x64, 0x64, 0x63, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x32, 0x32, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x64, 0x64, 0x3E, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x1E, 0x28, 0xFA, 0x00, 0x32, 0x0A, 0x21, 0x00, 0x28, 0x37},
    {0x1E, 0x28, 0xFA, 0x00, 0x32, 0x0A, 0x0D, 0x00, 0x1E, 0x1E},
    {0x1E, 0x28, 0xFA, 0x00, 0x32, 0x0A, 0x0A, 0x1E, 0x00, 0x00},
    {0x1E, 0x1E, 0xFA, 0x00, 0x32, 0x0A, 0x04, 0x01, 0x32, 0x0A},
    {0x1E, 0x28, 0xFA, 0x00, 0x32, 0x0A, 0x3C, 0x09, 0x01, 0x00},
    {0x1E, 0x3C, 0xFA, 0x00, 0x32, 0x0A, 0x46, 0x05, 0x04, 0xB5},
    {0x1E, 0x4B, 0xFA, 0x00, 0x32, 0x0A, 0x3C, 0x16, 0xB5, 0x00},
    {0x1E, 0x64, 0xFA, 0x00, 0x32, 0x0A, 0x50, 0x34, 0x00, 0x00},
};
// clang-format on

bool m1FxInRange(int type) { return type >= 0 && type < m1FxTypeCount; }

// Turns a kind into the range and display text of a knob. The stored number stays as it is and
// only its text is computed, by a chain that scales, offsets, rounds and adds the unit.
Parm::Span m1FxSpan(FxSpanKind kind) {
  using Miso::a;
  using Miso::m;
  using Miso::round;
  using Miso::unitFormat;
  // The switch has no default on purpose of coverage: a compiler that warns about unhandled
  // enumerators will then point here when a kind is added.
  switch (kind) {
    case FxSpanKind::none: return Parm::Span::rng();
    case FxSpanKind::n99: return Parm::Span::max(99);
    case FxSpanKind::pm99: return Parm::Span::rng(IntRange{-99, 99});
    case FxSpanKind::pm12: return Parm::Span::rng(IntRange{-12, 12});
    case FxSpanKind::delay500: return Parm::Span::isoS(unitFormat("ms"), 500);
    case FxSpanKind::ms200: return Parm::Span::isoS(unitFormat("ms"), 200);
    case FxSpanKind::ms150: return Parm::Span::isoS(unitFormat("ms"), 150);
    // The value is multiplied by 0.1 and then raised by 0.2, so 0 reads 0.2 s and 48 reads 5.0 s.
    // Rounding comes before the unit because the unit turns the number into text.
    case FxSpanKind::rev97: return Parm::Span::isoS(m(0.1f) >> a(0.2f) >> round(1) >> unitFormat("s"), 97);
    case FxSpanKind::rev47: return Parm::Span::isoS(m(0.1f) >> a(0.2f) >> round(1) >> unitFormat("s"), 47);
    // Steps of 10 ms above a base of 100 ms: 0 reads 100 ms and 25 reads 350 ms.
    case FxSpanKind::er70: return Parm::Span::isoS(m(10) >> a(100) >> unitFormat("ms"), 70);
    case FxSpanKind::er30: return Parm::Span::isoS(m(10) >> a(100) >> unitFormat("ms"), 30);
    // Three stretches with growing steps: 0.03 Hz up to value 99, 0.1 Hz from 100 to 199 and 1 Hz
    // from 200 to 216. Value 150 reads 8.1 Hz and value 210 reads 24 Hz. The stretches meet
    // without a jump, as 99 is 3.0 Hz and 100 is 3.1 Hz.
    case FxSpanKind::speed:
      return Parm::Span::isoS(
          Miso::piecewise({{0, 0.03f}, {99, 3.0f}, {100, 3.1f}, {199, 13.0f}, {200, 14.0f}, {216, 30.0f}}) >> round(2) >> unitFormat("Hz"),
          216);
    // The stored value is the position in the list, here and in the three frequency lists, so the
    // order of the choices must stay.
    case FxSpanKind::wave: return Parm::Span::opts({"Sin", "Tri"});
    case FxSpanKind::midFc: return Parm::Span::opts({"0.5k", "1k", "2k"});
    case FxSpanKind::lowFc: return Parm::Span::opts({"0.25k", "0.5k", "1k"});
    case FxSpanKind::hiFc: return Parm::Span::opts({"1k", "2k", "4k"});
    case FxSpanKind::emph: return Parm::Span::rng(IntRange{1, 10});
    case FxSpanKind::speed10: return Parm::Span::rng(IntRange{-10, 10});
  }
  // Reached only by a value outside the enumerators, which gets the same plain span as none.
  return Parm::Span::rng();
}

}  // namespace

// Indexed by type, without "Thru". The list is built on the first call and lives until the program
// ends, so callers may keep the reference. The other list getters here work the same way.
const std::vector<std::string>& m1FxTypeNames() {
  static const std::vector<std::string> list(std::begin(m1FxTypeTexts), std::end(m1FxTypeTexts));
  return list;
}

// Indexed by the stored byte instead of the type index. With "Thru" in front it is one entry
// longer than m1FxTypeNames, so stored 1 selects "Hall".
const std::vector<std::string>& m1FxTypeOptions() {
  static const auto list = [] {
    std::vector<std::string> out{"Thru"};
    out.insert(out.end(), m1FxTypeNames().begin(), m1FxTypeNames().end());
    return out;
  }();
  return list;
}

// The one place that converts a stored byte to a type index. 0 gives nothing, 1 gives 0, 33 gives
// 32, and 34 or more gives nothing, as does a negative number.
std::optional<int> m1FxTypeIndex(int storedType) {
  // "Thru" is the list's first entry and selects no type; every type sits one above its index.
  if (storedType < 1 || storedType > m1FxTypeCount) return std::nullopt;
  return storedType - 1;
}

// Expands the compact rows into slots with strings and spans, once for all types. The returned
// vector has eight entries for a valid type and none for any other number, so callers must check
// its size before indexing.
const std::vector<FxSlot>& m1FxParamSet(int type) {
  static const std::vector<FxSlot> empty;
  static const auto sets = [] {
    std::vector<std::vector<FxSlot>> out;
    for (const auto& row : m1FxSlotRows) {
      std::vector<FxSlot> slots;
      for (const auto& r : row) {
        // An unlabelled slot still gets an entry, without label or span. Skipping it would shift
        // the later slots away from their parameter numbers.
        if (r.label.empty()) slots.push_back({});
        else slots.push_back({std::string(r.label), m1FxSpan(r.span)});
      }
      out.push_back(std::move(slots));
    }
    return out;
  }();
  // The range check comes before the index, which makes -1 a usable way to ask for "no type".
  return m1FxInRange(type) ? sets[static_cast<std::size_t>(type)] : empty;
}

// Lists which slot or pair of slots stands at each of a type's eight positions. Empty positions
// are kept, and a type out of range yields an empty list.
const std::vector<FxPos>& m1FxPositions(int type) {
  static const std::vector<FxPos> empty;
  static const auto lists = [] {
    std::vector<std::vector<FxPos>> out;
    for (const auto& row : m1FxPosRows) out.emplace_back(row.begin(), row.end());
    return out;
  }();
  return m1FxInRange(type) ? lists[static_cast<std::size_t>(type)] : empty;
}

// A type out of range yields no bytes at all, not a row of zeros, so a caller can tell it from a
// type whose defaults are zero.
const std::vector<std::uint8_t>& m1FxDefaults(int type) {
  static const std::vector<std::uint8_t> empty;
  static const auto rows = [] {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& row : m1FxDefaultRows) out.emplace_back(std::begin(row), std::end(row));
    return out;
  }();
  return m1FxInRange(type) ? rows[static_cast<std::size_t>(type)] : empty;
}

// 101 entries, indexed by the stored balance. The second number is the value itself and the two
// add up to 100: 30 reads "70:30". The ends, 0 and 100, are words.
const std::vector<std::string>& m1FxBalanceOptions() {
  static const auto list = [] {
    std::vector<std::string> out{"DRY"};
    for (int v = 1; v <= 99; ++v) out.push_back(std::to_string(100 - v) + ":" + std::to_string(v));
    out.emplace_back("EFF");
    return out;
  }();
  return list;
}

// 102 entries, one more than the balance list, because "Off" takes 0 and moves the pan positions
// up by one. 1 is "R", 2 reads "1:99", 51 reads "50:50", 100 reads "99:1" and 101 is "L".
const std::vector<std::string>& m1FxPanOptions() {
  static const auto list = [] {
    std::vector<std::string> out{"Off", "R"};
    for (int v = 2; v <= 100; ++v) out.push_back(std::to_string(v - 1) + ":" + std::to_string(101 - v));
    out.emplace_back("L");
    return out;
  }();
  return list;
}

}  // namespace Drell::M1
