// The XV voice common block: the 12-character name, then one byte per parameter except the
// tempo's two nibbles, then four control-matrix rows. Records only; the runtime list is made
// from them once, on first use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

// Describes the block as compile-time tables of path, byte and span, which xvVoiceCommonParms
// turns into the parameter list. In the plain name tables an entry's position is its stored value,
// so inserting a name in the middle changes the meaning of every later value. The matrix is
// written as one row's records, with two levels of prefix repeating them. Its source menu is
// composed at run time, so that record starts with a substitute span that is replaced before the
// list is assembled.
constexpr std::string_view categories[] = {
    "None",                  "Acoust Piano (PNO)",      "Elec Piano (EP)",       "Keyboards (KEY)",
    "Bell (BEL)",            "Mallet (MLT)",            "Organ (ORG)",           "Accordion (ACD)",
    "Harmonica (HRM)",       "Acoust Guitar (AGT)",     "Elec Guitar (EGT)",     "Dist Guitar (DGT)",
    "Bass (BS)",             "Synth Bass (SBS)",        "Strings (STR)",         "Orchestra (ORC)",
    "Hit (HIT)",             "Winds (WND)",             "Flute (FLT)",           "Acoust Brass (BRS)",
    "Synth Brass (SBR)",     "Sax (SAX)",               "Hard Synth Lead (HLD)", "Soft Synth Lead (SLD)",
    "Techno Synth (TEK)",    "Pulsating Synth (PLS)",   "Synth FX (FX)",         "Other Synth (SYN)",
    "Bright Pad Synth (BPD)", "Soft Pad Synth (SPD)",   "Vox (VOX)",             "Plucked (PLK)",
    "Other Ethnic (ETH)",    "Fretted (FRT)",           "Percussion (PRC)",      "Sound FX (SFX)",
    "Beat and Groove (BTS)", "Drum Set (DRM)",          "Combination (CMB)",
};
// Guards the stored values 0 to 38: a lost or doubled name would shift those after it.
static_assert(std::size(categories) == 39);

constexpr std::string_view matrixDests[] = {
    "Off",           "Pitch",        "Cutoff",        "Reson",        "Level",          "Pan",
    "Dry",           "Chorus",       "Reverb",        "Pitch LFO1",   "Pitch LFO2",     "Filter LFO1",
    "Filter LFO2",   "Amp LFO1",     "Amp LFO2",      "Pan LFO1",     "Pan LFO2",       "LFO1 Rate",
    "LFO2 Rate",     "Pitch Attack", "Pitch Decay",   "Pitch Release", "Filter Attack", "Filter Decay",
    "Filter Release", "Amp Attack",  "Amp Decay",     "Amp Release",  "TMT",            "FXM",
    "MFX Ctrl 1",    "MFX Ctrl 2",   "MFX Ctrl 3",    "MFX Ctrl 4",
};
static_assert(std::size(matrixDests) == 34);

// Keys are explicit because the values have gaps: 3, 4 and 9 to 12 aren't offered here.
constexpr OptionRecord outAssigns[] = {{0, "MFX"}, {1, "A"}, {2, "B"}, {5, "1"}, {6, "2"}, {7, "3"}, {8, "4"}, {13, "Tone"}};

constexpr std::string_view toneTypes[] = {"4Tones", "Multi-Partial"};
constexpr std::string_view priorities[] = {"Last", "Loudest"};
constexpr std::string_view stretchTunes[] = {"Off", "1", "2", "3"};
constexpr std::string_view polys[] = {"Mono", "Poly"};
constexpr std::string_view portaModes[] = {"Normal", "Legato"};
constexpr std::string_view portaTypes[] = {"Rate", "Time"};
constexpr std::string_view portaStarts[] = {"Pitch", "Note"};
constexpr std::string_view clockSrcs[] = {"Patch", "System"};

// The two pieces take bytes 0x1F and 0x20. A tempo of 250 is 15 * 16 + 10, so the bytes hold 15
// and 10.
constexpr auto tempoPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x1F));

constexpr SpanRecord commonFull = rngRecord(noValue, noValue);
constexpr SpanRecord commonOnOff = maxRecord(1);
// Stored 1 to 127 is displayed as -63 to 63, with 64 as 0; a stored 0 is outside the range.
constexpr SpanRecord commonBipolar63 = rngRecord(1, 127, -64);
// Stands in for the span made at run time: the matrix sources.
constexpr SpanRecord commonLater = commonFull;

// Starts at 0x0C, right after the 12 name characters, which aren't in this list. The offset of -64
// turns the stored limits into displayed ones: coarse 16 to 112 is -48 to 48, fine 14 to 114 is
// -50 to 50, and octave shift 61 to 67 is -3 to 3.
constexpr ParmRecord singles[] = {
    {.path = {category}, .b = 0x0C, .span = optsRecord(categories)},
    {.path = {tone, type}, .b = 0x0D, .span = optsRecord(toneTypes)},
    {.path = {level}, .b = 0x0E, .span = commonFull},
    {.path = {pan}, .b = 0x0F, .span = rngRecord(noValue, noValue, -64)},
    {.path = {priority}, .b = 0x10, .span = optsRecord(priorities)},
    {.path = {coarse}, .b = 0x11, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 0x12, .span = rngRecord(14, 114, -64)},
    {.path = {octave, shift}, .b = 0x13, .span = rngRecord(61, 67, -64)},
    {.path = {stretchTune}, .b = 0x14, .span = optsRecord(stretchTunes)},
    {.path = {analogFeel}, .b = 0x15, .span = commonOnOff},
    {.path = {poly}, .b = 0x16, .span = optsRecord(polys)},
    {.path = {legato}, .b = 0x17, .span = commonOnOff},
    {.path = {legato, retrigger}, .b = 0x18, .span = commonOnOff},
    {.path = {porta}, .b = 0x19, .span = commonOnOff},
    {.path = {porta, mode}, .b = 0x1A, .span = optsRecord(portaModes)},
    {.path = {porta, type}, .b = 0x1B, .span = optsRecord(portaTypes)},
    {.path = {porta, start}, .b = 0x1C, .span = optsRecord(portaStarts)},
    {.path = {porta, sp::time}, .b = 0x1D, .span = commonFull},
    {.path = {sp::clock, src}, .b = 0x1E, .span = optsRecord(clockSrcs)},
    {.path = {tempo}, .b = 0x1F, .span = rngRecord(20, 250), .pack = splitRecord(tempoPieces)},
    // Byte 0x21 holds nothing.
    {.path = {cutoff}, .b = 0x22, .span = commonBipolar63},
    {.path = {reson}, .b = 0x23, .span = commonBipolar63},
    {.path = {attack}, .b = 0x24, .span = commonBipolar63},
    {.path = {release}, .b = 0x25, .span = commonBipolar63},
    {.path = {velo}, .b = 0x26, .span = commonBipolar63},
    {.path = {out, assign}, .b = 0x27, .span = optsRecord(outAssigns)},
    {.path = {tone, mix}, .b = 0x28, .span = commonOnOff},
    {.path = {bend, up}, .b = 0x29, .span = maxRecord(48)},
    {.path = {bend, down}, .b = 0x2A, .span = maxRecord(48)},
};
// Bytes 0x0C to 0x2A are 31; less the second tempo byte and the empty 0x21, 29 parameters remain.
static_assert(std::size(singles) == 29);

constexpr ParmRecord matrixSrc[] = {{.path = {src}, .b = 0x2B, .span = commonLater}};
// Has no path, because the prefix supplies {dest, i(m)}. Destinations and amounts alternate: with
// a step of 2, destinations fall on 0x2C, 0x2E, 0x30 and 0x32, and amounts on the byte after each.
constexpr ParmRecord matrixDest[] = {{.b = 0x2C, .span = optsRecord(matrixDests)}};
constexpr ParmRecord matrixAmt[] = {{.b = 0x2D, .span = commonBipolar63}};

}  // namespace

const OptionMap& xvVoiceOutAssignOptions() {
  static const OptionMap map = optsRecord(outAssigns).span().options();
  return map;
}

const OptionMap& xvMatrixSourceOptions() {
  static const OptionMap map = [] {
    // Controllers are stored under their own number, and the other sources follow from 96.
    // Together they cover 0 to 109 except 32.
    OptionMap out{{0, "Off"},         {96, "Bend"},        {97, "Aftertouch"}, {98, "System 1"}, {99, "System 2"},
                  {100, "System 3"},  {101, "System 4"},   {102, "Velocity"},  {103, "Keyfollow"}, {104, "Tempo"},
                  {105, "LFO1"},      {106, "LFO2"},       {107, "Pitch Env"}, {108, "Filter Env"}, {109, "Amp Env"}};
    // CC 32 is the bank select's low byte, never a controller.
    for (int cc = 1; cc <= 95; ++cc) {
      if (cc != 32) out[cc] = "CC " + std::to_string(cc);
    }
    return out;
  }();
  return map;
}

const Parms& xvVoiceCommonParms() {
  static const Parms list = [] {
    Parms src = parmsFromRecords(matrixSrc);
    // Has to happen before `src` is moved into the row, as the prefix then repeats the span in all
    // four rows.
    src.front().span = ParmSpan::options(xvMatrixSourceOptions());
    const Parms row = std::move(src) << Parms::prefix({dest}, 4, VelkorAddress(2), parmsFromRecords(matrixDest))
                                     << Parms::prefix({amt}, 4, VelkorAddress(2), parmsFromRecords(matrixAmt));
    // A row is one source byte plus four pairs, so the step is 9. The third amount of the second
    // row, {mtrx, ctrl, i(1), amt, i(2)}, is at 0x2D + 9 + 4 = 0x3A.
    return parmsFromRecords(singles) << Parms::prefix({mtrx, ctrl}, 4, VelkorAddress(9), row);
  }();
  return list;
}

}  // namespace Velkor::XV
