// The multi-effect types 71-90 as literal records. Slot numbers are the
// device's, so a type's table may skip one; a type that shares another's slots
// names it instead.

#include <span>
#include <string>
#include <string_view>

#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVFXRecords.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::XV {

namespace {

// Builds constant tables for effect types 71 to 90 and hands them out as one span through
// fxTypes71. Every type but 80 pairs a slot table, giving a number, a name and a value range per
// slot, with a short list of slot numbers; type 80 points to 79 for both. A range is given as the
// address of a function returning a ParmSpan, as raw bounds with an offset, or as a list of names.
// The function form lets compile-time tables refer to spans that exist only once the program runs.
// Name lists must stand above the tables that use them.
const zv::ParmSpan &jdManualSpan() {
  // Built on the first call and kept until the program ends, so optionsSpan runs once here and the
  // returned reference stays valid. The language makes this first initialisation thread-safe.
  static const zv::ParmSpan s =
      FX::optionsSpan([] { return FX::jdManualFreqs(); });
  return s;
}

// Tenths of a hertz from 32769: 0.1 … 10.
const zv::ParmSpan &jdRateSpan() {
  // The offset has to come off before scaling: 32769 less 32768 is 1, which becomes 0.1, and 32868
  // gives 100, which becomes 10. Scaling first would turn 32769 into 3276.9 and end far below
  // zero. The rounding to one decimal removes the error of 0.1f, which binary floating point
  // cannot hold exactly. The range starts at 32769, not 32768, so a rate of 0 is not offered.
  static const zv::ParmSpan s = zv::ParmSpan::iso(
      zv::Miso::a(-32768) >> zv::Miso::m(0.1f) >> zv::Miso::round(1),
      zv::IntRange{32769, 32868});
  return s;
}

// One record to a line, as the instrument's own tables list the slots.
// clang-format off
constexpr std::string_view slowFast[] = {"Slow", "Fast"};
// In an rng record the last argument added to the two bounds gives the readable range: Spread runs
// from 32768 to 32778, and with -32768 that is 0 to 10. An opts record carries no number per name,
// so the order of its list is all that tells the choices apart.
constexpr FXSlotRecord slots71[] = {
    shared(0, "Low Slow", &FX::rateNoteSpan),
    shared(1, "Low Fast", &FX::rateNoteSpan),
    shared(2, "Low Trans Up", &FX::span127),
    shared(3, "Low Trans Down", &FX::span127),
    shared(4, "Low Level", &FX::span127),
    shared(5, "High Slow", &FX::rateNoteSpan),
    shared(6, "High Fast", &FX::rateNoteSpan),
    shared(7, "High Trans Up", &FX::span127),
    shared(8, "High Trans Down", &FX::span127),
    shared(9, "High Level", &FX::span127),
    opts(10, "Speed", slowFast),
    shared(11, "Brake", &FX::offOnSpan),
    rng(12, "Spread", 32768, 32778, -32768),
    shared(13, "Low Gain", &FX::gainSpan),
    shared(14, "High Gain", &FX::gainSpan),
    shared(15, "Level", &FX::span127),
};
// Slot numbers in slots71: Speed, Brake and Level. In the tables here slots run from 0 without a
// gap, so number and array position agree; a slot that is inserted or renumbered must be followed
// by the same change in this list.
constexpr int dests71[] = {10, 11, 15};
constexpr std::string_view odDist[] = {"OD", "Dist"};
// The Speed slot uses the same slowFast list as type 71, so an edit to that list changes both
// types. Its slot number differs, though: 18 here and 10 there.
constexpr FXSlotRecord slots72[] = {
    shared(0, "OD/Dist", &FX::offOnSpan),
    opts(1, "Type", odDist),
    shared(2, "Drive", &FX::span127),
    shared(3, "Tone", &FX::span127),
    shared(4, "Level", &FX::span127),
    shared(5, "Amp Sim", &FX::offOnSpan),
    shared(6, "Amp Type", &FX::ampTypeSpan),
    shared(7, "EQ", &FX::offOnSpan),
    shared(8, "Low Gain", &FX::gainSpan),
    shared(9, "Mid Freq", &FX::eqFreqSpan),
    shared(10, "Mid Q", &FX::midQSpan),
    shared(11, "Mid Gain", &FX::gainSpan),
    shared(12, "High Gain", &FX::gainSpan),
    shared(13, "Rotary", &FX::offOnSpan),
    shared(14, "High Freq Slow", &FX::rateNoteSpan),
    shared(15, "Low Freq Slow", &FX::rateNoteSpan),
    shared(16, "High Freq Fast", &FX::rateNoteSpan),
    shared(17, "Low Freq Fast", &FX::rateNoteSpan),
    opts(18, "Speed", slowFast),
    shared(19, "High Freq Accel", &FX::accelSpan),
    shared(20, "Low Freq Accel", &FX::accelSpan),
    shared(21, "High Freq Level", &FX::span127),
    shared(22, "Low Freq Level", &FX::span127),
    shared(23, "Separation", &FX::span127),
    shared(24, "Pan", &FX::panSpan),
    shared(25, "Out Level", &FX::span127),
};
// Drive and Speed of slots72.
constexpr int dests72[] = {2, 18};
// Used by types 73 and 74, so a change to the names or their order reaches both.
constexpr std::string_view stages4or8Wide[] = {"4 Stage", "8 Stage"};
// Names repeat within this table: Mode is both slot 10 and slot 17, and Feedback both 14 and 26. A
// lookup by name alone is therefore ambiguous, and the slot number is what identifies a record.
// The Mode at 10 has the offset -32767 rather than -32768, so its bounds 32768 to 32772 read as 1
// to 5, not 0 to 4.
constexpr FXSlotRecord slots73[] = {
    shared(0, "Ring Mod", &FX::offOnSpan),
    shared(1, "Freq", &FX::span127),
    shared(2, "RM Bal", &FX::balanceSpan),
    shared(3, "EQ", &FX::offOnSpan),
    shared(4, "Low Gain", &FX::gainSpan),
    shared(5, "Mid Freq", &FX::eqFreqSpan),
    shared(6, "Mid Q", &FX::midQSpan),
    shared(7, "Mid Gain", &FX::gainSpan),
    shared(8, "High Gain", &FX::gainSpan),
    shared(9, "Pitch Shift", &FX::offOnSpan),
    rng(10, "Mode", 32768, 32772, -32767),
    shared(11, "Coarse", &FX::coarseSpan),
    shared(12, "Fine", &FX::fineSpan),
    shared(13, "Dly", &FX::delay500Span),
    shared(14, "Feedback", &FX::feedbackSpan),
    shared(15, "Balance", &FX::balanceSpan),
    shared(16, "Phaser", &FX::offOnSpan),
    opts(17, "Mode", stages4or8Wide),
    shared(18, "Manual", &FX::span127),
    shared(19, "Ph Rate", &FX::rateNoteSpan),
    shared(20, "Depth", &FX::span127),
    shared(21, "Resonance", &FX::span127),
    shared(22, "Mix", &FX::span127),
    shared(23, "Delay", &FX::offOnSpan),
    shared(24, "Time L", &FX::delay3000Span),
    shared(25, "Time R", &FX::delay3000Span),
    shared(26, "Feedback", &FX::feedbackSpan),
    shared(27, "HF Damp", &FX::dampFreqSpan),
    shared(28, "Dly Bal", &FX::balanceSpan),
    shared(29, "Out Level", &FX::span127),
};
// Freq, RM Bal, Coarse, Feedback, Manual, Ph Rate and Dly Bal. The Feedback meant is slot 14, in
// the Pitch Shift group, not slot 26 in the Delay group.
constexpr int dests73[] = {1, 2, 11, 14, 18, 19, 28};
constexpr std::string_view tremoloPan[] = {"Tremolo", "Pan"};
// Mix, Rate, Depth and Type each occur twice. The two Rate slots also differ in range: slot 6
// takes span127 and slot 13 takes rateNoteSpan, so one cannot stand in for the other.
constexpr FXSlotRecord slots74[] = {
    shared(0, "Enhancer", &FX::offOnSpan),
    shared(1, "Sens", &FX::span127),
    shared(2, "Mix", &FX::span127),
    shared(3, "Phaser", &FX::offOnSpan),
    opts(4, "Mode", stages4or8Wide),
    shared(5, "Manual", &FX::span127),
    shared(6, "Rate", &FX::span127),
    shared(7, "Depth", &FX::span127),
    shared(8, "Resonance", &FX::span127),
    shared(9, "Mix", &FX::span127),
    shared(10, "Cho/Flg", &FX::offOnSpan),
    shared(11, "Type", &FX::choFlgSpan),
    shared(12, "Pre Dly", &FX::preDelaySpan),
    shared(13, "Rate", &FX::rateNoteSpan),
    shared(14, "Depth", &FX::span127),
    shared(15, "Feedback", &FX::feedbackSpan),
    shared(16, "Filter", &FX::filterTypeSpan),
    shared(17, "Cutoff", &FX::eqFreqSpan),
    shared(18, "C/F Bal", &FX::balanceSpan),
    shared(19, "Tre/Pan", &FX::offOnSpan),
    opts(20, "Type", tremoloPan),
    shared(21, "Mod Wave", &FX::modWaveSpan),
    shared(22, "T/P Rate", &FX::rateNoteSpan),
    shared(23, "T/P Depth", &FX::span127),
    shared(24, "Out Level", &FX::span127),
};
// Sens, Manual, Rate, C/F Bal, T/P Rate and T/P Depth. The 6 picks the Rate of the Phaser group,
// not the one at 13.
constexpr int dests74[] = {1, 5, 6, 18, 22, 23};
// All 24 orders of four blocks (4 x 3 x 2 x 1), sorted with DS before PH before SP before EN. The
// position follows from that: PH-SP-DS-EN skips the 6 orders that start with DS and the 2 that
// start with PH-DS, so it stands at index 8. Since opts gets only the list, moving or dropping an
// entry would give later positions another meaning.
constexpr std::string_view chainOrders[] = {
    "DS-PH-SP-EN", "DS-PH-EN-SP", "DS-SP-PH-EN", "DS-SP-EN-PH", "DS-EN-PH-SP",
    "DS-EN-SP-PH", "PH-DS-SP-EN", "PH-DS-EN-SP", "PH-SP-DS-EN", "PH-SP-EN-DS",
    "PH-EN-DS-SP", "PH-EN-SP-DS", "SP-DS-PH-EN", "SP-DS-EN-PH", "SP-PH-DS-EN",
    "SP-PH-EN-DS", "SP-EN-DS-PH", "SP-EN-PH-DS", "EN-DS-PH-SP", "EN-DS-SP-PH",
    "EN-PH-DS-SP", "EN-PH-SP-DS", "EN-SP-DS-PH", "EN-SP-PH-DS"};
constexpr std::string_view driveTypes[] = {
    "Mellow Drive", "Overdrive", "Cry Drive", "Mellow Dist",
    "Light Dist",   "Fat Dist",  "Fuzz Dist"};
// Several slots here run from 0 to 100 instead of using span127: 32768 and 32868 with the offset
// -32768. Width uses -32767 and so reads 1 to 5. Manual and Rate take the two local spans defined
// above, by address, because a constexpr table cannot call those functions while it is being
// built.
constexpr FXSlotRecord slots75[] = {
    opts(0, "Sequence", chainOrders),
    shared(1, "Dist", &FX::offOnSpan),
    opts(2, "Type", driveTypes),
    rng(3, "Drive", 32768, 32868, -32768),
    rng(4, "Level", 32768, 32868, -32768),
    shared(5, "Phaser", &FX::offOnSpan),
    shared(6, "Manual", &jdManualSpan),
    shared(7, "Rate", &jdRateSpan),
    rng(8, "Depth", 32768, 32868, -32768),
    rng(9, "Resonance", 32768, 32868, -32768),
    rng(10, "Ph Mix", 32768, 32868, -32768),
    shared(11, "Spectrum", &FX::offOnSpan),
    shared(12, "250Hz", &FX::gainSpan),
    shared(13, "500Hz", &FX::gainSpan),
    shared(14, "1kHz", &FX::gainSpan),
    shared(15, "2kHz", &FX::gainSpan),
    shared(16, "4kHz", &FX::gainSpan),
    shared(17, "8kHz", &FX::gainSpan),
    rng(18, "Width", 32768, 32772, -32767),
    shared(19, "Enhancer", &FX::offOnSpan),
    rng(20, "Sens", 32768, 32868, -32768),
    rng(21, "Enh Mix", 32768, 32868, -32768),
    shared(22, "Pan", &FX::panSpan),
    shared(23, "Out Level", &FX::span127),
};
// Drive, then the five Phaser values from Manual to Ph Mix, then Enh Mix. Slots 6 to 10 are one
// run, so a slot added before or inside it moves most of this list.
constexpr int dests75[] = {3, 6, 7, 8, 9, 10, 21};
// The rng slots here count from 1: with -32767, Pre Filter and Post Filter 1 read 1 to 6 and LoFi
// Type reads 1 to 9. Post Filter 2 is no third slot of that kind; it takes the shared
// filterTypeSpan.
constexpr FXSlotRecord slots76[] = {
    rng(0, "Pre Filter", 32768, 32773, -32767),
    rng(1, "LoFi Type", 32768, 32776, -32767),
    rng(2, "Post Filter 1", 32768, 32773, -32767),
    shared(3, "Post Filter 2", &FX::filterTypeSpan),
    shared(4, "Post Cutoff", &FX::eqFreqSpan),
    shared(5, "Balance", &FX::balanceSpan),
    shared(6, "Low Gain", &FX::gainSpan),
    shared(7, "High Gain", &FX::gainSpan),
    shared(8, "Level", &FX::span127),
};
// The Balance slot alone.
constexpr int dests76[] = {5};
constexpr std::string_view noiseColours[] = {"White", "Pink"};
constexpr std::string_view discNoiseTypes[] = {"LP", "EP", "SP", "RND"};
// Text, not numbers: the choice is made by position, so "50" stands at index 0 and "60" at index
// 1.
constexpr std::string_view humFreqs[] = {"50", "60"};
// LoFi Type has the same bounds and offset as in slots76, but is slot 0 here and slot 1 there. The
// two records are written out separately, so a change to one does not reach the other.
constexpr FXSlotRecord slots77[] = {
    rng(0, "LoFi Type", 32768, 32776, -32767),
    shared(1, "Post Filter", &FX::filterTypeSpan),
    shared(2, "Cutoff", &FX::eqFreqSpan),
    shared(3, "Radio Detune", &FX::span127),
    shared(4, "RadioNoise Level", &FX::span127),
    opts(5, "Noise Type", noiseColours),
    shared(6, "W/P LPF", &FX::dampFreqSpan),
    shared(7, "White/Pink Level", &FX::span127),
    opts(8, "Disc N Type", discNoiseTypes),
    shared(9, "Disc N LPF", &FX::dampFreqSpan),
    shared(10, "Disc N Level", &FX::span127),
    opts(11, "Hum N Type", humFreqs),
    shared(12, "Hum N LPF", &FX::dampFreqSpan),
    shared(13, "Hum N Level", &FX::span127),
    shared(14, "Balance", &FX::balanceSpan),
    shared(15, "Low Gain", &FX::gainSpan),
    shared(16, "High Gain", &FX::gainSpan),
    shared(17, "Level", &FX::span127),
};
// Radio Detune and Balance of slots77.
constexpr int dests77[] = {3, 14};
constexpr std::string_view lowMidHigh[] = {"Low", "Middle", "High"};
// Amp Type takes gtrAmpTypeSpan, while types 72, 79, 81, 82 and 83 take ampTypeSpan for their amp
// type; the two are separate spans and should not be swapped. Mic Setting reads 1 to 3, from 32768
// to 32770 with -32767.
constexpr FXSlotRecord slots78[] = {
    shared(0, "Amp Simulator", &FX::offOnSpan),
    shared(1, "Amp Type", &FX::gtrAmpTypeSpan),
    shared(2, "Amp Volume", &FX::span127),
    shared(3, "Amp Master Vol", &FX::span127),
    opts(4, "Amp Gain", lowMidHigh),
    shared(5, "Amp Bass", &FX::span127),
    shared(6, "Amp Middle", &FX::span127),
    shared(7, "Amp Treble", &FX::span127),
    shared(8, "Amp Presence", &FX::span127),
    shared(9, "Amp Bright", &FX::offOnSpan),
    shared(10, "Speaker", &FX::offOnSpan),
    shared(11, "Sp Type", &FX::speakerTypeSpan),
    rng(12, "Mic Setting", 32768, 32770, -32767),
    shared(13, "Mic Level", &FX::span127),
    shared(14, "Direct Level", &FX::span127),
    shared(15, "Pan", &FX::panSpan),
    shared(16, "Level", &FX::span127),
};
// Amp Volume, Amp Master Vol, Pan and Level.
constexpr int dests78[] = {2, 3, 15, 16};
// Serves two types: the record for type 80 holds no slots of its own and names 79, so an edit
// here, or to dests79, concerns both.
constexpr FXSlotRecord slots79[] = {
    shared(0, "Drive", &FX::span127),
    shared(1, "Tone", &FX::span127),
    shared(2, "Amp", &FX::offOnSpan),
    shared(3, "Amp Type", &FX::ampTypeSpan),
    shared(4, "Low Gain", &FX::gainSpan),
    shared(5, "High Gain", &FX::gainSpan),
    shared(6, "Level", &FX::span127),
};
constexpr int dests79[] = {0};
// Laid out in groups that each open with an on/off slot: Compressor at 0, OD/Dist at 4, Amp
// Simulator at 9, Delay at 11 and Cho/Flg at 17, followed by Pan and Out Level. Type occurs three
// times, at 5, 10 and 18, each with a different span, so the group a slot falls in decides its
// meaning.
constexpr FXSlotRecord slots81[] = {
    shared(0, "Compressor", &FX::offOnSpan),
    shared(1, "Attack", &FX::span127),
    shared(2, "Sustain", &FX::span127),
    shared(3, "Cmp Level", &FX::span127),
    shared(4, "OD/Dist", &FX::offOnSpan),
    shared(5, "Type", &FX::odDistSpan),
    shared(6, "Drive", &FX::span127),
    shared(7, "Tone", &FX::span127),
    shared(8, "Level", &FX::span127),
    shared(9, "Amp Simulator", &FX::offOnSpan),
    shared(10, "Type", &FX::ampTypeSpan),
    shared(11, "Delay", &FX::offOnSpan),
    shared(12, "Time L", &FX::delay3000Span),
    shared(13, "Time R", &FX::delay3000Span),
    shared(14, "Feedback", &FX::feedbackSpan),
    shared(15, "HF Damp", &FX::dampFreqSpan),
    shared(16, "Dly Balance", &FX::balanceSpan),
    shared(17, "Cho/Flg", &FX::offOnSpan),
    shared(18, "Type", &FX::choFlgSpan),
    shared(19, "PreDly", &FX::preDelaySpan),
    shared(20, "Rate", &FX::rateNoteSpan),
    shared(21, "Depth", &FX::span127),
    shared(22, "Feedback", &FX::feedbackSpan),
    shared(23, "Filter", &FX::filterTypeSpan),
    shared(24, "Cutoff", &FX::eqFreqSpan),
    shared(25, "C/F Balance", &FX::balanceSpan),
    shared(26, "Pan", &FX::panSpan),
    shared(27, "Out Level", &FX::span127),
};
// Cmp Level, Drive, Dly Balance and C/F Balance, one from each group except the Amp Simulator.
constexpr int dests81[] = {3, 6, 16, 25};
// Slots 11 to 16 hold an EQ where slots81 holds a Delay. Both groups take six slots, so Cho/Flg
// starts at 17 in both tables and C/F Balance is 25 in both.
constexpr FXSlotRecord slots82[] = {
    shared(0, "Compressor", &FX::offOnSpan),
    shared(1, "Attack", &FX::span127),
    shared(2, "Sustain", &FX::span127),
    shared(3, "Cmp Level", &FX::span127),
    shared(4, "OD/Dist", &FX::offOnSpan),
    shared(5, "Type", &FX::odDistSpan),
    shared(6, "Drive", &FX::span127),
    shared(7, "Tone", &FX::span127),
    shared(8, "Level", &FX::span127),
    shared(9, "Amp Simulator", &FX::offOnSpan),
    shared(10, "Type", &FX::ampTypeSpan),
    shared(11, "EQ", &FX::offOnSpan),
    shared(12, "Low Gain", &FX::gainSpan),
    shared(13, "Mid Freq", &FX::eqFreqSpan),
    shared(14, "Mid Q", &FX::midQSpan),
    shared(15, "Mid Gain", &FX::gainSpan),
    shared(16, "High Gain", &FX::gainSpan),
    shared(17, "Cho/Flg", &FX::offOnSpan),
    shared(18, "Type", &FX::choFlgSpan),
    shared(19, "PreDly", &FX::span127),
    shared(20, "Rate", &FX::rateNoteSpan),
    shared(21, "Depth", &FX::span127),
    shared(22, "Feedback", &FX::feedbackSpan),
    shared(23, "Filter", &FX::filterTypeSpan),
    shared(24, "Cutoff", &FX::eqFreqSpan),
    shared(25, "C/F Balance", &FX::balanceSpan),
    shared(26, "Pan", &FX::panSpan),
    shared(27, "Out Level", &FX::span127),
};
// As dests81 without 16, because slot 16 is High Gain in this table and not a delay balance.
constexpr int dests82[] = {3, 6, 25};
// Used by types 83 and 85. Type 87 has its own four-name list, wahFilters, which starts with the
// same two names.
constexpr std::string_view wahLpfBpf[] = {"LPF", "BPF"};
// The longest table here, with 31 slots. It has no Compressor, so OD/Dist starts at 0 and Drive is
// slot 2, not 6 as in slots81 and slots82. The Wah group fills 5 to 11 and pushes Delay to 14 and
// Cho/Flg to 20.
constexpr FXSlotRecord slots83[] = {
    shared(0, "OD/Dist", &FX::offOnSpan),
    shared(1, "Type", &FX::odDistSpan),
    shared(2, "Drive", &FX::span127),
    shared(3, "Tone", &FX::span127),
    shared(4, "Level", &FX::span127),
    shared(5, "Wah", &FX::offOnSpan),
    opts(6, "Wah Filter", wahLpfBpf),
    shared(7, "Rate", &FX::rateNoteSpan),
    shared(8, "Depth", &FX::span127),
    shared(9, "Sens", &FX::span127),
    shared(10, "Manual", &FX::span127),
    shared(11, "Peak", &FX::span127),
    shared(12, "Amp Simulator", &FX::offOnSpan),
    shared(13, "Type", &FX::ampTypeSpan),
    shared(14, "Delay", &FX::offOnSpan),
    shared(15, "Time L", &FX::delay3000Span),
    shared(16, "Time R", &FX::delay3000Span),
    shared(17, "Feedback", &FX::feedbackSpan),
    shared(18, "HF Damp", &FX::dampFreqSpan),
    shared(19, "Dly Bal", &FX::balanceSpan),
    shared(20, "Cho/Flg", &FX::offOnSpan),
    shared(21, "Type", &FX::choFlgSpan),
    shared(22, "PreDly", &FX::preDelaySpan),
    shared(23, "Rate", &FX::rateNoteSpan),
    shared(24, "Depth", &FX::span127),
    shared(25, "Feedback", &FX::feedbackSpan),
    shared(26, "Filter", &FX::filterTypeSpan),
    shared(27, "Cutoff", &FX::eqFreqSpan),
    shared(28, "C/F Balance", &FX::balanceSpan),
    shared(29, "Pan", &FX::panSpan),
    shared(30, "Out Level", &FX::span127),
};
// Drive, the Manual of the Wah group, Dly Bal and C/F Balance.
constexpr int dests83[] = {2, 10, 19, 28};
// Without OD/Dist and Amp Simulator the EQ follows the Compressor directly at 4, then Delay at 10
// and Cho/Flg at 16. Slot numbers from the other guitar tables do not carry over past slot 3.
constexpr FXSlotRecord slots84[] = {
    shared(0, "Compressor", &FX::offOnSpan),
    shared(1, "Attack", &FX::span127),
    shared(2, "Sustain", &FX::span127),
    shared(3, "Cmp Level", &FX::span127),
    shared(4, "EQ", &FX::offOnSpan),
    shared(5, "Low Gain", &FX::gainSpan),
    shared(6, "Mid Freq", &FX::eqFreqSpan),
    shared(7, "Mid Q", &FX::midQSpan),
    shared(8, "Mid Gain", &FX::gainSpan),
    shared(9, "High Gain", &FX::gainSpan),
    shared(10, "Delay", &FX::offOnSpan),
    shared(11, "Time L", &FX::delay3000Span),
    shared(12, "Time R", &FX::delay3000Span),
    shared(13, "Feedback", &FX::feedbackSpan),
    shared(14, "HF Damp", &FX::dampFreqSpan),
    shared(15, "Dly Balance", &FX::balanceSpan),
    shared(16, "Cho/Flg", &FX::offOnSpan),
    shared(17, "Type", &FX::choFlgSpan),
    shared(18, "PreDly", &FX::preDelaySpan),
    shared(19, "Rate", &FX::rateNoteSpan),
    shared(20, "Depth", &FX::span127),
    shared(21, "Feedback", &FX::feedbackSpan),
    shared(22, "Filter", &FX::filterTypeSpan),
    shared(23, "Cutoff", &FX::eqFreqSpan),
    shared(24, "C/F Balance", &FX::balanceSpan),
    shared(25, "Pan", &FX::panSpan),
    shared(26, "Out Level", &FX::span127),
};
// Cmp Level, Dly Balance and C/F Balance.
constexpr int dests84[] = {3, 15, 24};
// Opens with the seven Wah slots where slots84 has four Compressor slots, so the EQ, Delay and
// Cho/Flg groups that follow in both tables sit three higher here: C/F Balance is 27 instead of
// 24.
constexpr FXSlotRecord slots85[] = {
    shared(0, "Wah", &FX::offOnSpan),
    opts(1, "Wah Filter", wahLpfBpf),
    shared(2, "Rate", &FX::rateNoteSpan),
    shared(3, "Depth", &FX::span127),
    shared(4, "Sens", &FX::span127),
    shared(5, "Manual", &FX::span127),
    shared(6, "Peak", &FX::span127),
    shared(7, "EQ", &FX::offOnSpan),
    shared(8, "Low Gain", &FX::gainSpan),
    shared(9, "Mid Freq", &FX::eqFreqSpan),
    shared(10, "Mid Q", &FX::midQSpan),
    shared(11, "Mid Gain", &FX::gainSpan),
    shared(12, "High Gain", &FX::gainSpan),
    shared(13, "Delay", &FX::offOnSpan),
    shared(14, "Time L", &FX::delay3000Span),
    shared(15, "Time R", &FX::delay3000Span),
    shared(16, "Feedback", &FX::feedbackSpan),
    shared(17, "HF Damp", &FX::dampFreqSpan),
    shared(18, "Dly Balance", &FX::balanceSpan),
    shared(19, "Cho/Flg", &FX::offOnSpan),
    shared(20, "Type", &FX::choFlgSpan),
    shared(21, "PreDly", &FX::preDelaySpan),
    shared(22, "Rate", &FX::rateNoteSpan),
    shared(23, "Depth", &FX::span127),
    shared(24, "Feedback", &FX::feedbackSpan),
    shared(25, "Filter", &FX::filterTypeSpan),
    shared(26, "Cutoff", &FX::eqFreqSpan),
    shared(27, "C/F Balance", &FX::balanceSpan),
    shared(28, "Pan", &FX::panSpan),
    shared(29, "Out Level", &FX::span127),
};
// The Wah group's Manual, Dly Balance and C/F Balance. The last two are the 15 and 24 of dests84
// moved up by three.
constexpr int dests85[] = {5, 18, 27};
constexpr std::string_view smallAmpTypes[] = {"Small", "Built-in", "2 Stack"};
// OD/Dist has no Tone slot here, so Level is 7 and the Amp Simulator starts at 8, one lower than
// in slots81. The amp's Type takes the three names of smallAmpTypes instead of ampTypeSpan.
constexpr FXSlotRecord slots86[] = {
    shared(0, "Compressor", &FX::offOnSpan),
    shared(1, "Attack", &FX::span127),
    shared(2, "Sustain", &FX::span127),
    shared(3, "Cmp Level", &FX::span127),
    shared(4, "OD/Dist", &FX::offOnSpan),
    shared(5, "Type", &FX::odDistSpan),
    shared(6, "Drive", &FX::span127),
    shared(7, "Level", &FX::span127),
    shared(8, "Amp Simulator", &FX::offOnSpan),
    opts(9, "Type", smallAmpTypes),
    shared(10, "EQ", &FX::offOnSpan),
    shared(11, "Low Gain", &FX::gainSpan),
    shared(12, "Mid Freq", &FX::eqFreqSpan),
    shared(13, "Mid Q", &FX::midQSpan),
    shared(14, "Mid Gain", &FX::gainSpan),
    shared(15, "High Gain", &FX::gainSpan),
    shared(16, "Cho/Flg", &FX::offOnSpan),
    shared(17, "Type", &FX::choFlgSpan),
    shared(18, "PreDly", &FX::preDelaySpan),
    shared(19, "Rate", &FX::rateNoteSpan),
    shared(20, "Depth", &FX::span127),
    shared(21, "Feedback", &FX::feedbackSpan),
    shared(22, "Filter", &FX::filterTypeSpan),
    shared(23, "Cutoff", &FX::eqFreqSpan),
    shared(24, "C/F Balance", &FX::balanceSpan),
    shared(25, "Pan", &FX::panSpan),
    shared(26, "Out Level", &FX::span127),
};
// Cmp Level, Drive and C/F Balance.
constexpr int dests86[] = {3, 6, 24};
constexpr std::string_view wahFilters[] = {"LPF", "BPF", "HPF", "Notch"};
constexpr std::string_view slopes[] = {"-12", "-24"};
// Filter and Filter Slope are separate choices, each from its own list. Filter Gain reads 0 to 24,
// from 32768 to 32792 with -32768.
constexpr FXSlotRecord slots87[] = {
    shared(0, "Level High", &FX::isolatorSpan),
    shared(1, "Level Middle", &FX::isolatorSpan),
    shared(2, "Level Low", &FX::isolatorSpan),
    shared(3, "AntiPhase Mid", &FX::offOnSpan),
    shared(4, "AntiPhase MidLev", &FX::span127),
    shared(5, "AntiPhase Low", &FX::offOnSpan),
    shared(6, "AntiPhase Lo Lev", &FX::span127),
    shared(7, "Filter Switch", &FX::offOnSpan),
    opts(8, "Filter", wahFilters),
    opts(9, "Filter Slope", slopes),
    shared(10, "Cutoff", &FX::span127),
    shared(11, "Resonance", &FX::span127),
    rng(12, "Filter Gain", 32768, 32792, -32768),
    shared(13, "Low Boost", &FX::offOnSpan),
    shared(14, "Low Boost Level", &FX::span127),
    shared(15, "Level", &FX::span127),
};
// The three isolator levels, High, Middle and Low in that order.
constexpr int dests87[] = {0, 1, 2};
// Eight gain slots, one per band, followed by a single Band Width Q slot. Unlike the six-band
// Spectrum group in slots75, there is no on/off slot in front, so the first band is slot 0.
constexpr FXSlotRecord slots88[] = {
    shared(0, "250Hz", &FX::gainSpan),
    shared(1, "500Hz", &FX::gainSpan),
    shared(2, "1000Hz", &FX::gainSpan),
    shared(3, "1250Hz", &FX::gainSpan),
    shared(4, "2000Hz", &FX::gainSpan),
    shared(5, "3150Hz", &FX::gainSpan),
    shared(6, "4000Hz", &FX::gainSpan),
    shared(7, "8000Hz", &FX::gainSpan),
    shared(8, "Band Width Q", &FX::midQSpan),
    shared(9, "Level", &FX::span127),
};
// Level only; none of the band gains is listed.
constexpr int dests88[] = {9};
// The minus sign comes first, so it is the choice at index 0.
constexpr std::string_view polarities[] = {"-", "+"};
constexpr FXSlotRecord slots89[] = {
    shared(0, "Azimuth", &FX::azimuthSpan),
    shared(1, "Speed", &FX::rateNoteSpan),
    opts(2, "Clockwise", polarities),
    shared(3, "Turn", &FX::offOnSpan),
    shared(4, "Output Mode", &FX::outputModeSpan),
    shared(5, "Level", &FX::span127),
};
// Speed and Turn; Azimuth is left out here, though type 90 lists it.
constexpr int dests89[] = {1, 3};
// Uses the same azimuth and output mode spans as slots89, but Output Mode is slot 1 here and slot
// 4 there.
constexpr FXSlotRecord slots90[] = {
    shared(0, "Azimuth", &FX::azimuthSpan),
    shared(1, "Output Mode", &FX::outputModeSpan),
    shared(2, "Level", &FX::span127),
};
constexpr int dests90[] = {0};

// A record does not hold its own type number: the position gives it, with index 0 for type 71 and
// index 19 for type 90, and the trailing remarks only help the reader. A record added or removed
// in the middle would renumber those after it. The 79 in the record for type 80 is a type number,
// not an index; Stereo OD itself stands at index 8.
constexpr FXTypeRecord typesFrom71[] = {
    {"Rotary 2", slots71, dests71},     // 71
    {"Rotary Multi", slots72, dests72}, // 72
    {"Keybd Multi", slots73, dests73},  // 73
    {"Rhodes Multi", slots74, dests74}, // 74
    {"Jd Multi", slots75, dests75},     // 75
    {"St Lofi Comp", slots76, dests76}, // 76
    {"St Lofi Noiz", slots77, dests77}, // 77
    {"Gtr amp Sim", slots78, dests78},  // 78
    {"Stereo OD", slots79, dests79},    // 79
    {"Stereo Dist", {}, {}, 79},        // 80
    {"Gtr Multi A", slots81, dests81},  // 81
    {"Gtr Multi B", slots82, dests82},  // 82
    {"Gtr Multi C", slots83, dests83},  // 83
    {"Cl Gtr Mlt A", slots84, dests84}, // 84
    {"Cl Gtr Mlt B", slots85, dests85}, // 85
    {"Bass Multi", slots86, dests86},   // 86
    {"Isolator 2", slots87, dests87},   // 87
    {"St Spectrum", slots88, dests88},  // 88
    {"3D Auto Spin", slots89, dests89}, // 89
    {"3D Manual", slots90, dests90},    // 90
};
// clang-format on

} // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it
// and nothing is copied. Its first element is type 71, so a type number must have 71 taken off
// before it is used as an index: type 75 is element 4.
std::span<const FXTypeRecord> fxTypes71() { return typesFrom71; }

} // namespace Velkor::XV
