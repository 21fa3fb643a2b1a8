// The 126 parameters of a Matrix voice, with their bytes, the numbers the instrument knows them
// by, and their values.

#include <span>
#include <string>
#include <string_view>

#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Talmund::Matrix6 {

using namespace zv;
using namespace zv::sp;

namespace {

using MxTextIso = Iso<float, std::string>;

// In this and the following tables the position of a text is the stored value, so "Unison" is 2. A
// text inserted in the middle would rename the values after it in existing patches.
constexpr std::string_view mxKeyModeTexts[] = {"Reassign", "Rotate", "Unison", "Reassign w/ Rob"};
constexpr std::string_view mxFixedModTexts[] = {"Off", "Bend", "Vibrato", "Both"};
constexpr std::string_view mxWave1Texts[] = {"Off", "Pulse", "Wave", "Both"};
// The first four entries agree with those of DCO1; only DCO2 has "Noise", at value 4.
constexpr std::string_view mxWave2Texts[] = {"Off", "Pulse", "Wave", "Both", "Noise"};
// Shared by DCO2 and the filter, whose tracking switches are both stored under porta.
constexpr std::string_view mxKeyTrackTexts[] = {"Off", "Porta", "Key Track"};
constexpr std::string_view mxSyncTexts[] = {"Off", "Soft", "Medium", "Hard"};
constexpr std::string_view mxLagModeTexts[] = {"Const Speed", "Const Time", "Exponent"};
constexpr std::string_view mxLfoTriggerTexts[] = {"Off", "Single", "Multi", "External"};
// The voice page compares the wave with index 6, the last entry here, to decide whether the
// sampled source is dimmed.
constexpr std::string_view mxLfoWaveTexts[] = {"Triangle", "Saw Up", "Saw Down", "Square", "Random", "Noise", "Sampled Modulation"};
constexpr std::string_view mxEnvTriggerTexts[] = {"Single",     "Single Reset",     "Multiple",  "Multi Reset",
                                                  "Ext Single", "Ext Single Reset", "Ext Multi", "Ext Multi Reset"};
constexpr std::string_view mxEnvModeTexts[] = {"Normal", "DADR", "Freerun", "Both"};
constexpr std::string_view mxRampModeTexts[] = {"Single", "Multi", "External", "Ext Gated"};
// Serves two kinds of parameter: the matrix sources use it whole, values 0 to 20, and the sampled
// and tracked sources use it from "Env 1" on. A change of order therefore affects both.
constexpr std::string_view mxModSourceTexts[] = {
    "Unused",       "Env 1",    "Env 2",    "Env 3",      "LFO 1",          "LFO 2",         "Vibrato",
    "Ramp 1",       "Ramp 2",   "Keyboard", "Portamento", "Tracking Gen",   "Keybd Gate",    "Velocity",
    "Release Velo", "Pressure", "Pedal 1",  "Pedal 2",    "Lever 1 (Bend)", "Lever 2 (Mod)", "Lever 3 (Breath)"};
// Values run from 0 to 32. "Unused" has to stay at 0, because the page treats a zero destination
// as an idle slot.
constexpr std::string_view mxModDestTexts[] = {
    "Unused",       "DCO1 Freq",     "DCO1 PW",      "DCO1 Waveshape", "DCO2 Freq",  "DCO2 PW",      "DCO2 Waveshape",
    "Mix Level",    "VCF FM Amount", "VCF Freq",     "VCF Resonance",  "VCA1 Level", "VCA2 Level",   "Env1 Delay",
    "Env1 Attack",  "Env1 Decay",    "Env1 Release", "Env1 Amp",       "Env2 Delay", "Env2 Attack",  "Env2 Decay",
    "Env2 Release", "Env2 Amp",      "Env3 Delay",   "Env3 Attack",    "Env3 Decay", "Env3 Release", "Env3 Amp",
    "LFO1 Speed",   "LFO1 Amp",      "LFO2 Speed",   "LFO2 Amp",       "Porta Time"};
// The sampled and tracked sources: the modulation sources without "Unused" (no text for 0).
constexpr std::span<const std::string_view> mxSampleSourceTexts(mxModSourceTexts + 1, std::size(mxModSourceTexts) - 1);
// No envelope is triggered by "LFO 1" alone: 1 has no text.
constexpr OptionRecord mxEnvLfoTriggerOptions[] = {{0, "Normal"}, {2, "LFO 1"}, {3, "Gated LFO 1"}};

constexpr SpanRecord mx63 = maxRecord(63);
constexpr SpanRecord mx1 = maxRecord(1);
// Modulation amounts are signed, with 0 in the middle meaning no modulation.
constexpr SpanRecord mxAmount = rngRecord(-63, 63);
constexpr SpanRecord mxFixedMod = optsRecord(mxFixedModTexts);
constexpr SpanRecord mxKeyTrack = optsRecord(mxKeyTrackTexts);
// The second argument starts the numbering at 1 to make up for the dropped "Unused". "Env 1" is
// thus value 1 here, the same as in the matrix.
constexpr SpanRecord mxSampleSource = optsRecord(mxSampleSourceTexts, 1);

// The record stores the address of this function and not the conversion itself. That lets the row
// table stay constexpr, while the conversion is built at run time when it is first asked for.
const MxTextIso& mxMixIsoRef() { return mixIso(); }

// The argument b is the byte in the voice and p the parameter number, two unrelated orders: cutoff
// is byte 26 but number 21. Fields not set here, such as the bit range, keep their defaults.
constexpr ParmRecord mxRecord(PathRecord path, int b, int p, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  return r;
}

// clang-format off
constexpr ParmRecord mxMainRows[] = {
    mxRecord({key, mode}, 8, 48, optsRecord(mxKeyModeTexts)),
    mxRecord({osc, i(0), freq}, 9, 0, mx63),
    mxRecord({osc, i(0), shape}, 10, 5, mx63),
    mxRecord({osc, i(0), pw}, 11, 3, mx63),
    mxRecord({osc, i(0), fixed, mod}, 12, 7, mxFixedMod),
    mxRecord({osc, i(0), wave}, 13, 6, optsRecord(mxWave1Texts)),
    mxRecord({osc, i(1), freq}, 14, 10, mx63),
    mxRecord({osc, i(1), shape}, 15, 15, mx63),
    mxRecord({osc, i(1), pw}, 16, 13, mx63),
    mxRecord({osc, i(1), fixed, mod}, 17, 17, mxFixedMod),
    mxRecord({osc, i(1), wave}, 18, 16, optsRecord(mxWave2Texts)),
    mxRecord({osc, i(1), detune}, 19, 12, rngRecord(-31, 31)),
    mxRecord({mix}, 20, 20, isoSRecord(&mxMixIsoRef, 63)),
    mxRecord({osc, i(0), porta}, 21, 8, mx1),
    mxRecord({osc, i(0), click}, 22, 9, mx1),
    mxRecord({osc, i(1), porta}, 23, 18, mxKeyTrack),
    mxRecord({osc, i(1), click}, 24, 19, mx1),
    mxRecord({osc, sp::sync}, 25, 2, optsRecord(mxSyncTexts)),
    mxRecord({cutoff}, 26, 21, SpanRecord{}),
    mxRecord({reson}, 27, 24, mx63),
    mxRecord({filter, fixed, mod}, 28, 25, mxFixedMod),
    mxRecord({filter, porta}, 29, 26, mxKeyTrack),
    mxRecord({filter, fm}, 30, 30, mx63),
    mxRecord({amp, i(0), amt}, 31, 27, mx63),
    mxRecord({porta, rate}, 32, 44, mx63),
    mxRecord({lag, mode}, 33, 46, optsRecord(mxLagModeTexts)),
    mxRecord({porta, legato}, 34, 47, mx1),
};

// LFO 1; LFO 2 follows 7 bytes and 10 numbers on.
constexpr ParmRecord mxLfoRows[] = {
    mxRecord({speed}, 35, 80, mx63),
    mxRecord({trigger}, 36, 86, optsRecord(mxLfoTriggerTexts)),
    mxRecord({lag}, 37, 87, mx1),
    mxRecord({wave}, 38, 82, optsRecord(mxLfoWaveTexts)),
    mxRecord({retrigger, pt}, 39, 83, mx63),
    mxRecord({sample, src}, 40, 88, mxSampleSource),
    mxRecord({amp}, 41, 84, mx63),
};

// Envelope 1; envelopes 2 and 3 follow 9 bytes and 10 numbers apart.
constexpr ParmRecord mxEnvRows[] = {
    mxRecord({trigger, mode}, 49, 57, optsRecord(mxEnvTriggerTexts)),
    mxRecord({delay}, 50, 50, mx63),
    mxRecord({attack}, 51, 51, mx63),
    mxRecord({decay}, 52, 52, mx63),
    mxRecord({sustain}, 53, 53, mx63),
    mxRecord({release}, 54, 54, mx63),
    mxRecord({amp}, 55, 55, mx63),
    mxRecord({lfo, trigger, mode}, 56, 59, optsRecord(mxEnvLfoTriggerOptions)),
    mxRecord({mode}, 57, 58, optsRecord(mxEnvModeTexts)),
};

// Stands alone because the source is a single row while the points after it are repeated; it fills
// byte 76, between the last envelope byte, 75, and the first point, 77.
constexpr ParmRecord mxTrkSourceRows[] = {mxRecord({trk, src}, 76, 33, mxSampleSource)};
// One point of the tracking generator; the five follow one another.
constexpr ParmRecord mxTrkPointRows[] = {mxRecord({}, 77, 34, mx63)};

// These rows carry full paths because their bytes do not follow the blocks they belong to. The
// envelope velocity amounts, for example, sit side by side at 94, 95 and 96 while their numbers
// 56, 66 and 76 are ten apart, so the 9-byte step of the envelope rows cannot reach them. The same
// holds for the LFO ramp amounts at 97 and 98.
constexpr ParmRecord mxRampAmountRows[] = {
    mxRecord({ramp, i(0), rate}, 82, 40, mx63),
    mxRecord({ramp, i(0), mode}, 83, 41, optsRecord(mxRampModeTexts)),
    mxRecord({ramp, i(1), rate}, 84, 42, mx63),
    mxRecord({ramp, i(1), mode}, 85, 43, optsRecord(mxRampModeTexts)),
    mxRecord({osc, i(0), freq, lfo, i(0), amt}, 86, 1, mxAmount),
    mxRecord({osc, i(0), pw, lfo, i(1), amt}, 87, 4, mxAmount),
    mxRecord({osc, i(1), freq, lfo, i(0), amt}, 88, 11, mxAmount),
    mxRecord({osc, i(1), pw, lfo, i(1), amt}, 89, 14, mxAmount),
    mxRecord({cutoff, env, i(0), amt}, 90, 22, mxAmount),
    mxRecord({cutoff, pressure, amt}, 91, 23, mxAmount),
    mxRecord({amp, i(0), velo, amt}, 92, 28, mxAmount),
    mxRecord({amp, i(1), env, i(1), amt}, 93, 29, mxAmount),
    mxRecord({env, i(0), velo}, 94, 56, mxAmount),
    mxRecord({env, i(1), velo}, 95, 66, mxAmount),
    mxRecord({env, i(2), velo}, 96, 76, mxAmount),
    mxRecord({lfo, i(0), ramp, i(0), amt}, 97, 85, mxAmount),
    mxRecord({lfo, i(1), ramp, i(1), amt}, 98, 95, mxAmount),
    mxRecord({porta, rate, velo, amt}, 99, 45, mxAmount),
    mxRecord({filter, fm, env, i(2), amt}, 100, 31, mxAmount),
    mxRecord({filter, fm, pressure, amt}, 101, 32, mxAmount),
    mxRecord({lfo, i(0), speed, pressure, amt}, 102, 81, mxAmount),
    mxRecord({lfo, i(1), speed, key, amt}, 103, 91, mxAmount),
};

// Slot 0 of the modulation matrix; slot k sits 3 bytes on and carries the number -(k + 1).
constexpr ParmRecord mxModSlotRows[] = {
    mxRecord({src}, 104, -1, optsRecord(mxModSourceTexts)),
    mxRecord({amt}, 105, -1, mxAmount),
    mxRecord({dest}, 106, -1, optsRecord(mxModDestTexts)),
};
// clang-format on

}  // namespace

// Turns the mix value into text that tells which oscillator is louder and by how much. The centre
// is 31, so the two sides are uneven: 0 reads "O2 +31" and 30 reads "O2 +1", 31 reads "Equal", 32
// reads "O1 +1" and 63 reads "O1 +32".
const MxTextIso& mixIso() {
  using Check = Miso::SwitcherCheck<std::string>;
  // Values not caught by the two checks fall to the last conversion, which is why it needs no
  // range. In the lower range the sign is turned before 31 is added: 10 becomes -10, then 21. The
  // other order would give -41.
  static const MxTextIso iso = Miso::switcher(
      {Check::int_(31, "Equal"), Check::range({0, 30}, Miso::m(-1) >> Miso::a(31) >> Miso::str("O2 +%g"))},
      Miso::a(-31) >> Miso::str("O1 +%g"));
  return iso;
}

const Parms& voiceParms() {
  // The blocks join without gaps: main 8 to 34, LFOs 35 to 48, envelopes 49 to 75, tracking 76 to
  // 81, ramps and amounts 82 to 103, matrix 104 to 133. Repeat k adds k times bx to the byte and k
  // times px to the number, so the third envelope's trigger mode is byte 49 + 18 = 67, number 57 +
  // 20 = 77. The matrix numbers run down from -1 to -10, and the three parameters of a slot share
  // one, so a number alone does not tell them apart.
  static const Parms list = parmsFromRecords(mxMainRows)
                            << Parms::prefix({lfo}, Repeat{.count = 2, .bx = 7, .px = 10}, parmsFromRecords(mxLfoRows))
                            << Parms::prefix({env}, Repeat{.count = 3, .bx = 9, .px = 10}, parmsFromRecords(mxEnvRows))
                            << parmsFromRecords(mxTrkSourceRows)
                            << Parms::prefix({trk, pt}, Repeat{.count = 5, .bx = 1, .px = 1}, parmsFromRecords(mxTrkPointRows))
                            << parmsFromRecords(mxRampAmountRows)
                            << Parms::prefix({mod}, Repeat{.count = 10, .bx = 3, .px = -1}, parmsFromRecords(mxModSlotRows));
  return list;
}

}  // namespace Talmund::Matrix6
