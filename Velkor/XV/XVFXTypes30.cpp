// The multi-effect types 30-70 as literal records. Slot numbers are the
// device's, so a type's table may skip one; a type that shares another's slots
// names it instead.

#include <span>
#include <string>
#include <string_view>

#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVFXRecords.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {

namespace {

// The key-sync phase in degrees, even steps.
const zv::ParmSpan &ksyncPhaseSpan() {
  // The static is built on the first call and reused afterwards, and the language makes that first
  // construction happen once even with several threads. With n counted from 0, the 181 choices
  // read 0, 2, 4 and so on up to 360; n = 90 gives 180. Both ends of the circle are listed, hence
  // 181 and not 180.
  static const zv::ParmSpan s =
      FX::optionsSpan(181, [](int n) { return std::to_string(2 * n); });
  // Returning a reference is sound only because the object is static. The signature has to match
  // the function pointer held in a slot record, which is how the type 42 table can use this local
  // function just like the ones from FX.
  return s;
}

// One record to a line, as the instrument's own tables list the slots.
// clang-format off
constexpr FXSlotRecord slots32[] = {
    shared(0, "Sens", &FX::span127),
    shared(1, "Mix", &FX::span127),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "Rate", &FX::rateSpan),
    shared(4, "Depth", &FX::span127),
    shared(6, "Balance", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
// The numbers name Sens and Balance. Slot 5 is absent from the table, so Balance is at index 5 but
// has slot number 6, and 6 is the number to list.
constexpr int dests32[] = {0, 6};
// Apart from Feedback in slot 5, these rows match type 32. Since type 32 leaves that number free,
// the later slots agree and both types list the same destinations.
constexpr FXSlotRecord slots33[] = {
    shared(0, "Sens", &FX::span127),
    shared(1, "Mix", &FX::span127),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "Rate", &FX::rateSpan),
    shared(4, "Depth", &FX::span127),
    shared(5, "Feedback", &FX::feedbackSpan),
    shared(6, "Balance", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests33[] = {0, 6};
// The delay version has fewer rows but still ends with Balance at 6 and Level at 7, because slot 5
// is skipped. Closing the gap would break the destination list and the agreement with types 32 and
// 33.
constexpr FXSlotRecord slots34[] = {
    shared(0, "Sens", &FX::span127),
    shared(1, "Mix", &FX::span127),
    shared(2, "Delay", &FX::delay500Span),
    shared(3, "Feedback", &FX::feedbackSpan),
    shared(4, "HF Damp", &FX::dampFreqSpan),
    shared(6, "Balance", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests34[] = {0, 6};
// Slot 3 is skipped where type 36 has its feedback, so the balances stay at 4 and 8 in both
// tables. Type 38 takes its slots and destinations from here.
constexpr FXSlotRecord slots35[] = {
    shared(0, "Cho Delay", &FX::preDelaySpan),
    shared(1, "Cho Rate", &FX::rateSpan),
    shared(2, "Cho Depth", &FX::span127),
    shared(4, "Cho Balance", &FX::balanceSpan),
    shared(5, "Delay", &FX::delay500Span),
    shared(6, "Delay Fbk", &FX::feedbackSpan),
    shared(7, "HF Damp", &FX::dampFreqSpan),
    shared(8, "Delay Bal", &FX::balanceSpan),
    shared(9, "Level", &FX::span127),
};
constexpr int dests35[] = {4, 8};
// Type 39 borrows this table. The two feedback slots are separate parameters that share one span
// function: slot 3 belongs to the Flg group and slot 6 to the delay.
constexpr FXSlotRecord slots36[] = {
    shared(0, "Flg Delay", &FX::preDelaySpan),
    shared(1, "Flg Rate", &FX::rateSpan),
    shared(2, "Flg Depth", &FX::span127),
    shared(3, "Flg Feedback", &FX::feedbackSpan),
    shared(4, "Flg Balance", &FX::balanceSpan),
    shared(5, "Delay", &FX::delay500Span),
    shared(6, "Delay Fbk", &FX::feedbackSpan),
    shared(7, "HF Damp", &FX::dampFreqSpan),
    shared(8, "Delay Bal", &FX::balanceSpan),
    shared(9, "Level", &FX::span127),
};
constexpr int dests36[] = {4, 8};
// The first group has four slots and the second five, the extra one being the feedback at slot 7.
// That is why the balances are at 3 and 8, and why the destinations differ from the {4, 8} of
// types 35 and 36. Type 40 borrows the table.
constexpr FXSlotRecord slots37[] = {
    shared(0, "Cho Delay", &FX::preDelaySpan),
    shared(1, "Cho Rate", &FX::rateSpan),
    shared(2, "Cho Depth", &FX::span127),
    shared(3, "Cho Bal", &FX::balanceSpan),
    shared(4, "Flg Delay", &FX::preDelaySpan),
    shared(5, "Flg Rate", &FX::rateSpan),
    shared(6, "Flg Depth", &FX::span127),
    shared(7, "Flg Feedback", &FX::feedbackSpan),
    shared(8, "Flg Bal", &FX::balanceSpan),
    shared(9, "Level", &FX::span127),
};
constexpr int dests37[] = {3, 8};
// The texts are digits but the raw values are not: "1" is 32768 and "2" is 32769. Types 41 and 64
// both use this list.
constexpr std::string_view oneTwo[] = {"1", "2"};
constexpr std::string_view stages4or8[] = {"4-stage", "8-stage"};
// The Polarity slots of types 41 and 64 share this list, while those of types 44 and 65 choose
// between Up and Down. The label alone does not say which list applies.
constexpr std::string_view inverseSynchro[] = {"Inverse", "Synchro"};
constexpr std::string_view offOn[] = {"Off", "On"};
// Rate uses rateNoteSpan here, not the rateSpan of types 32-37, and Step Rate has a note variant
// as well. Step Switch is built from a local text list, while the matching slot of type 64 uses
// the shared off/on span, so a change to one does not reach the other.
constexpr FXSlotRecord slots41[] = {
    opts(0, "Type", oneTwo),
    opts(1, "Mode", stages4or8),
    opts(2, "Polarity", inverseSynchro),
    shared(3, "Rate", &FX::rateNoteSpan),
    shared(4, "Depth", &FX::span127),
    shared(5, "Manual", &FX::span127),
    shared(6, "Resonance", &FX::span127),
    shared(7, "X-Feedback", &FX::feedbackSpan),
    opts(8, "Step Switch", offOn),
    shared(9, "Step Rate", &FX::stepRateNoteSpan),
    shared(10, "Mix", &FX::span127),
    shared(11, "Low Gain", &FX::gainSpan),
    shared(12, "High Gain", &FX::gainSpan),
    shared(13, "Level", &FX::span127),
};
// Lists in this range can be longer than two entries, here Rate, Manual and Step Rate, so a reader
// has to go by the length of the span and not assume a fixed pair.
constexpr int dests41[] = {3, 5, 9};
// Ksync Phase is the one slot that takes its span from this source instead of from FX. Slots 0-7
// line up with type 61, but after Phase at slot 8 the tables part: slot 9 is Keysync here and
// Output Mode there, and Balance is 14 here and 12 there.
constexpr FXSlotRecord slots42[] = {
    shared(0, "Filter", &FX::filterTypeSpan),
    shared(1, "Cutoff", &FX::eqFreqSpan),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "LFO Rate", &FX::rateNoteSpan),
    shared(4, "LFO Depth", &FX::span127),
    shared(5, "Feedback", &FX::feedbackSpan),
    shared(6, "Step Switch", &FX::offOnSpan),
    shared(7, "Step Rate", &FX::stepRateNoteSpan),
    shared(8, "Phase", &FX::phaseSpan),
    shared(9, "Keysync", &FX::offOnSpan),
    shared(10, "Threshold", &FX::span127),
    shared(11, "Ksync Phase", &ksyncPhaseSpan),
    shared(12, "Low Gain", &FX::gainSpan),
    shared(13, "High Gain", &FX::gainSpan),
    shared(14, "Balance", &FX::balanceSpan),
    shared(15, "Level", &FX::span127),
};
constexpr int dests42[] = {3, 5, 7, 14};
// Slots 0 and 1 carry the same label: slot 0 is the off/on switch and slot 1 the amount. A search
// by label would stop at the switch, so these two have to be told apart by slot number.
constexpr FXSlotRecord slots43[] = {
    shared(0, "Drive", &FX::offOnSpan),
    shared(1, "Drive", &FX::span127),
    shared(2, "Vowel1", &FX::vowelSpan),
    shared(3, "Vowel2", &FX::vowelSpan),
    shared(4, "Rate", &FX::rateNoteSpan),
    shared(5, "Depth", &FX::span127),
    shared(6, "Keysync", &FX::offOnSpan),
    shared(7, "Threshold", &FX::span127),
    rng(8, "Manual", 32768, 32868, -32768),
    shared(9, "Low Gain", &FX::gainSpan),
    shared(10, "High Gain", &FX::gainSpan),
    shared(11, "Pan", &FX::panSpan),
    shared(12, "Level", &FX::span127),
};
// Destination 1 is the amount of Drive, not the switch in slot 0. Destination 8 is Manual, whose
// raw 32768-32868 displays as 0-100.
constexpr int dests43[] = {1, 4, 5, 8};
// Off and Src come before the letters, so A is the third text and has raw value 32770. The list
// sourceABCD further down has no Off and puts A at 32769, so the two can't stand in for each
// other. Types 44 and 58 use this one.
constexpr std::string_view srcABCD[] = {"Off", "Src", "A", "B", "C", "D"};
constexpr std::string_view upDown[] = {"Up", "Down"};
// The Modulator choice starts with Off at 32768, so the lowest raw value selects no modulator.
// Polarity takes the Up/Down list, which type 65 shares.
constexpr FXSlotRecord slots44[] = {
    shared(0, "Frequency", &FX::span127),
    opts(1, "Modulator", srcABCD),
    shared(2, "Monitor", &FX::offOnSpan),
    shared(3, "Sens", &FX::span127),
    opts(4, "Polarity", upDown),
    shared(5, "Low Gain", &FX::gainSpan),
    shared(6, "High Gain", &FX::gainSpan),
    shared(7, "Balance", &FX::balanceSpan),
    shared(8, "Level", &FX::span127),
};
constexpr int dests44[] = {0, 3, 7};
// Three blocks of four follow the same tap order, so a tap's pan is its delay slot plus 4 and its
// level is plus 8. Tap 3 has its delay at 2, pan at 6 and level at 10.
constexpr FXSlotRecord slots45[] = {
    shared(0, "Delay 1", &FX::delay1800Span),
    shared(1, "Delay 2", &FX::delay1800Span),
    shared(2, "Delay 3", &FX::delay1800Span),
    shared(3, "Delay 4", &FX::delay1800Span),
    shared(4, "Dly Pan 1", &FX::panSpan),
    shared(5, "Dly Pan 2", &FX::panSpan),
    shared(6, "Dly Pan 3", &FX::panSpan),
    shared(7, "Dly Pan 4", &FX::panSpan),
    shared(8, "Dly Level 1", &FX::span127),
    shared(9, "Dly Level 2", &FX::span127),
    shared(10, "Dly Level 3", &FX::span127),
    shared(11, "Dly Level 4", &FX::span127),
    shared(12, "Feedback", &FX::feedbackSpan),
    shared(13, "HF Damp", &FX::dampFreqSpan),
    shared(14, "Low Gain", &FX::gainSpan),
    shared(15, "High Gain", &FX::gainSpan),
    shared(16, "Balance", &FX::balanceSpan),
    shared(17, "Level", &FX::span127),
};
constexpr int dests45[] = {12, 16};
// The taps are not alike. Feedback and HF Damp exist for taps 1 and 4 only, and pan and level for
// taps 1-3 only, so no fixed step leads from one tap's slots to the next tap's. Slot 6, for
// example, directly follows Feedback 1 but is Feedback 4. Balance also comes before the gains
// here, not after them.
constexpr FXSlotRecord slots46[] = {
    shared(0, "Threshold", &FX::span127),
    shared(1, "Delay 1", &FX::delay900Span),
    shared(2, "Delay 2", &FX::delay900Span),
    shared(3, "Delay 3", &FX::delay900Span),
    shared(4, "Delay 4", &FX::delay900Span),
    shared(5, "Feedback 1", &FX::feedbackSpan),
    shared(6, "Feedback 4", &FX::feedbackSpan),
    shared(7, "HF Damp 1", &FX::dampFreqSpan),
    shared(8, "HF Damp 4", &FX::dampFreqSpan),
    shared(9, "Dly Pan 1", &FX::panSpan),
    shared(10, "Dly Pan 2", &FX::panSpan),
    shared(11, "Dly Pan 3", &FX::panSpan),
    shared(12, "Dly Level 1", &FX::span127),
    shared(13, "Dly Level 2", &FX::span127),
    shared(14, "Dly Level 3", &FX::span127),
    shared(15, "Balance", &FX::balanceSpan),
    shared(16, "Low Gain", &FX::gainSpan),
    shared(17, "High Gain", &FX::gainSpan),
    shared(18, "Level", &FX::span127),
};
constexpr int dests46[] = {5, 6, 15};
// Shuffle Rate and Level Bal are plain ranges that display as 0-100. Type 69 repeats this layout
// slot for slot with delay3000Span for the delay, so a change of layout has to be made in both
// tables, which share no rows.
constexpr FXSlotRecord slots47[] = {
    shared(0, "Delay", &FX::delay1800Span),
    rng(1, "Shuffle Rate", 32768, 32868, -32768),
    shared(2, "Pan A", &FX::panSpan),
    shared(3, "Pan B", &FX::panSpan),
    rng(4, "Level Bal", 32768, 32868, -32768),
    shared(5, "Feedback", &FX::feedbackSpan),
    shared(6, "Acceleration", &FX::accelSpan),
    shared(7, "HF Damp", &FX::dampFreqSpan),
    shared(8, "Low Gain", &FX::gainSpan),
    shared(9, "High Gain", &FX::gainSpan),
    shared(10, "Balance", &FX::balanceSpan),
    shared(11, "Level", &FX::span127),
};
constexpr int dests47[] = {0, 1, 5, 10};
constexpr std::string_view speakerPhones[] = {"Speaker", "Phones"};
// Output Mode is a local choice here, Speaker at 32768 and Phones at 32769, whereas the later 3D
// types take outputModeSpan from FX.
constexpr FXSlotRecord slots48[] = {
    shared(0, "Delay L", &FX::delay1800Span),
    shared(1, "Delay R", &FX::delay1800Span),
    shared(2, "Delay C", &FX::delay1800Span),
    shared(3, "Level L", &FX::span127),
    shared(4, "Level R", &FX::span127),
    shared(5, "Level C", &FX::span127),
    shared(6, "Feedback", &FX::feedbackSpan),
    shared(7, "HF Damp", &FX::dampFreqSpan),
    opts(8, "Output Mode", speakerPhones),
    shared(9, "Low Gain", &FX::gainSpan),
    shared(10, "High Gain", &FX::gainSpan),
    shared(11, "Balance", &FX::balanceSpan),
    shared(12, "Level", &FX::span127),
};
constexpr int dests48[] = {6, 11};
// After Mode, the slots come in blocks of three, one per voice, so a voice's slot is the first
// slot of the block plus the voice number minus one. Feedback starts at 10, which puts Feedback 3
// at 12. Adding a voice would move every later block and with it the destinations.
constexpr FXSlotRecord slots49[] = {
    rng(0, "Mode", 32768, 32772, -32767),
    shared(1, "Coarse 1", &FX::coarseSpan),
    shared(2, "Coarse 2", &FX::coarseSpan),
    shared(3, "Coarse 3", &FX::coarseSpan),
    shared(4, "Fine 1", &FX::fineSpan),
    shared(5, "Fine 2", &FX::fineSpan),
    shared(6, "Fine 3", &FX::fineSpan),
    shared(7, "Pre Dly 1", &FX::delay500Span),
    shared(8, "Pre Dly 2", &FX::delay500Span),
    shared(9, "Pre Dly 3", &FX::delay500Span),
    shared(10, "Feedback 1", &FX::feedbackSpan),
    shared(11, "Feedback 2", &FX::feedbackSpan),
    shared(12, "Feedback 3", &FX::feedbackSpan),
    shared(13, "Pan 1", &FX::panSpan),
    shared(14, "Pan 2", &FX::panSpan),
    shared(15, "Pan 3", &FX::panSpan),
    shared(16, "Level 1", &FX::span127),
    shared(17, "Level 2", &FX::span127),
    shared(18, "Level 3", &FX::span127),
    shared(19, "Balance", &FX::balanceSpan),
    shared(20, "Level", &FX::span127),
};
// This is the longest list in the range: the three Coarse slots, then the three Feedback slots,
// each group in voice order.
constexpr int dests49[] = {1, 2, 3, 10, 11, 12};
// All three ranges count from 1 on display because the offset is -32767, but their lengths differ:
// the two filters go up to 32773, shown as 6, and LoFi Type up to 32776, shown as 9.
constexpr FXSlotRecord slots50[] = {
    rng(0, "Pre Filter", 32768, 32773, -32767),
    rng(1, "LoFi Type", 32768, 32776, -32767),
    rng(2, "Post Filter 1", 32768, 32773, -32767),
    shared(3, "Post Filter 2", &FX::filterTypeSpan),
    shared(4, "Post Cutoff", &FX::eqFreqSpan),
    shared(5, "Balance", &FX::balanceSpan),
    shared(6, "Low Gain", &FX::gainSpan),
    shared(7, "High Gain", &FX::gainSpan),
    shared(8, "Pan", &FX::panSpan),
    shared(9, "Level", &FX::span127),
};
constexpr int dests50[] = {5};
// Despite its name, the list supplies the choices of the Disc Noise slot of type 51, with LP at
// 32768 and RND at 32771.
constexpr std::string_view lofiFilters[] = {"LP", "EP", "SP", "RND"};
constexpr FXSlotRecord slots51[] = {
    rng(0, "LoFi Type", 32768, 32776, -32767),
    shared(1, "Post Filter", &FX::filterTypeSpan),
    shared(2, "Cutoff", &FX::eqFreqSpan),
    shared(3, "Radio Detune", &FX::span127),
    shared(4, "Radio N Level", &FX::span127),
    opts(5, "Disc Noise", lofiFilters),
    shared(6, "Disc N LPF", &FX::dampFreqSpan),
    shared(7, "Disc N Level", &FX::span127),
    shared(8, "Balance", &FX::balanceSpan),
    shared(9, "Low Gain", &FX::gainSpan),
    shared(10, "High Gain", &FX::gainSpan),
    shared(11, "Pan", &FX::panSpan),
    shared(12, "Level", &FX::span127),
};
constexpr int dests51[] = {3, 8};
// Mic Setting has three values, 32768-32770, displayed as 1-3. The last three slots are all
// levels, and each of them is a destination.
constexpr FXSlotRecord slots52[] = {
    shared(0, "Type", &FX::speakerTypeSpan),
    rng(1, "Mic Setting", 32768, 32770, -32767),
    shared(2, "Mic Level", &FX::span127),
    shared(3, "Direct Level", &FX::span127),
    shared(4, "Level", &FX::span127),
};
constexpr int dests52[] = {2, 3, 4};
constexpr FXSlotRecord slots53[] = {
    shared(0, "Drive", &FX::span127),
    shared(1, "Tone", &FX::span127),
    shared(2, "Pan", &FX::panSpan),
    shared(3, "Amp Simulator", &FX::offOnSpan),
    shared(4, "Amp Type", &FX::ampTypeSpan),
    shared(5, "Low Gain", &FX::gainSpan),
    shared(6, "High Gain", &FX::gainSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests53[] = {0, 2};
// The rows are those of type 9 without Pan, so everything after Attack has a number one lower:
// Post Gain is 2 instead of 3 and Level is 5 instead of 6. With no Pan to offer, the destination
// list holds Level alone.
constexpr FXSlotRecord slots55[] = {
    shared(0, "Sustain", &FX::span127),
    shared(1, "Attack", &FX::span127),
    shared(2, "Post Gain", &FX::postGainSpan),
    shared(3, "Low Gain", &FX::gainSpan),
    shared(4, "High Gain", &FX::gainSpan),
    shared(5, "Level", &FX::span127),
};
constexpr int dests55[] = {5};
constexpr FXSlotRecord slots56[] = {
    shared(0, "Threshold", &FX::span127),
    shared(1, "Release", &FX::span127),
    shared(2, "Ratio", &FX::ratioSpan),
    shared(3, "Post Gain", &FX::postGainSpan),
    shared(4, "Low Gain", &FX::gainSpan),
    shared(5, "High Gain", &FX::gainSpan),
    shared(6, "Level", &FX::span127),
};
constexpr int dests56[] = {6};
// Source takes the first place, so A is 32769. Only the Key slot of type 57 uses this list; it
// offers no Off choice.
constexpr std::string_view sourceABCD[] = {"Source", "A", "B", "C", "D"};
constexpr std::string_view gateDuck[] = {"Gate", "Duck"};
constexpr FXSlotRecord slots57[] = {
    opts(0, "Key", sourceABCD),
    shared(1, "Threshold", &FX::span127),
    shared(2, "Monitor", &FX::offOnSpan),
    opts(3, "Mode", gateDuck),
    shared(4, "Balance", &FX::balanceSpan),
    shared(5, "Attack", &FX::span127),
    shared(6, "Hold", &FX::span127),
    shared(7, "Release", &FX::span127),
    shared(8, "Level", &FX::span127),
};
constexpr int dests57[] = {4};
constexpr std::string_view legatoSlash[] = {"Legato", "Slash"};
// Slots 0-15 are a grid of four beats by four steps, where the slot is 4 * (beat - 1) + (step -
// 1): Beat 3-2 is 4 * 2 + 1 = 9. The first label of each beat has "Level" in front of it, so the
// labels follow no single pattern and the slot number is the one to compute with.
constexpr FXSlotRecord slots58[] = {
    shared(0, "Level Beat 1-1", &FX::span127),
    shared(1, "Beat 1-2", &FX::span127),
    shared(2, "Beat 1-3", &FX::span127),
    shared(3, "Beat 1-4", &FX::span127),
    shared(4, "Level Beat 2-1", &FX::span127),
    shared(5, "Beat 2-2", &FX::span127),
    shared(6, "Beat 2-3", &FX::span127),
    shared(7, "Beat 2-4", &FX::span127),
    shared(8, "Level Beat 3-1", &FX::span127),
    shared(9, "Beat 3-2", &FX::span127),
    shared(10, "Beat 3-3", &FX::span127),
    shared(11, "Beat 3-4", &FX::span127),
    shared(12, "Level Beat 4-1", &FX::span127),
    shared(13, "Beat 4-2", &FX::span127),
    shared(14, "Beat 4-3", &FX::span127),
    shared(15, "Beat 4-4", &FX::span127),
    shared(16, "Rate", &FX::rateNoteSpan),
    shared(17, "Attack", &FX::span127),
    opts(18, "Reset Trigger", srcABCD),
    shared(19, "Reset Threshold", &FX::span127),
    shared(20, "Reset Monitor", &FX::offOnSpan),
    opts(21, "Beat Chg Mode", legatoSlash),
    shared(22, "Shuffle", &FX::span127),
    shared(23, "Level", &FX::span127),
};
// The order is Reset Trigger, Rate, Shuffle, and not ascending. Slot 18 is a choice from a list of
// six, so its raw values run only from 32768 to 32773.
constexpr int dests58[] = {18, 16, 22};
// From slot 3 on, each off/on switch is followed directly by its own level, as with 3 and 4 for
// the Mid antiphase. Only the three band gains in slots 0-2 are destinations.
constexpr FXSlotRecord slots59[] = {
    shared(0, "High", &FX::isolatorSpan),
    shared(1, "Mid", &FX::isolatorSpan),
    shared(2, "Low", &FX::isolatorSpan),
    shared(3, "AntiPhase Mid", &FX::offOnSpan),
    shared(4, "AntiPhase MidLev", &FX::span127),
    shared(5, "AntiPhase Low", &FX::offOnSpan),
    shared(6, "AntiPhase LowLev", &FX::span127),
    shared(7, "Low Boost", &FX::offOnSpan),
    shared(8, "Low Boost Level", &FX::span127),
    shared(9, "Level", &FX::span127),
};
constexpr int dests59[] = {0, 1, 2};
constexpr FXSlotRecord slots60[] = {
    shared(0, "Filter", &FX::filterTypeSpan),
    shared(1, "Cutoff", &FX::eqFreqSpan),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "LFO Rate", &FX::rateNoteSpan),
    shared(4, "LFO Depth", &FX::span127),
    shared(5, "Phase", &FX::phaseSpan),
    shared(6, "Output Mode", &FX::outputModeSpan),
    shared(7, "Low Gain", &FX::gainSpan),
    shared(8, "High Gain", &FX::gainSpan),
    shared(9, "Balance", &FX::balanceSpan),
    shared(10, "Level", &FX::span127),
};
constexpr int dests60[] = {3, 9};
// Compared with type 60, Feedback, Step and Step Rate come in before Phase, which moves Phase from
// 5 to 8 and Balance from 9 to 12. Destination numbers can't be carried over between the two: 5 is
// Feedback here and Phase there.
constexpr FXSlotRecord slots61[] = {
    shared(0, "Filter", &FX::filterTypeSpan),
    shared(1, "Cutoff", &FX::eqFreqSpan),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "LFO Rate", &FX::rateNoteSpan),
    shared(4, "LFO Depth", &FX::span127),
    shared(5, "Feedback", &FX::feedbackSpan),
    shared(6, "Step", &FX::offOnSpan),
    shared(7, "Step Rate", &FX::stepRateNoteSpan),
    shared(8, "Phase", &FX::phaseSpan),
    shared(9, "Output Mode", &FX::outputModeSpan),
    shared(10, "Low Gain", &FX::gainSpan),
    shared(11, "High Gain", &FX::gainSpan),
    shared(12, "Balance", &FX::balanceSpan),
    shared(13, "Level", &FX::span127),
};
constexpr int dests61[] = {3, 5, 7, 12};
constexpr FXSlotRecord slots62[] = {
    shared(0, "Mod Wave", &FX::modWaveSpan),
    shared(1, "Rate", &FX::rateNoteSpan),
    shared(2, "Depth", &FX::span127),
    shared(3, "Low Gain", &FX::gainSpan),
    shared(4, "High Gain", &FX::gainSpan),
    shared(5, "Level", &FX::span127),
};
constexpr int dests62[] = {1, 2};
// The rows equal those of type 62, yet the array is separate and type 63 names no source type. An
// edit to one of the two leaves the other as it was.
constexpr FXSlotRecord slots63[] = {
    shared(0, "Mod Wave", &FX::modWaveSpan),
    shared(1, "Rate", &FX::rateNoteSpan),
    shared(2, "Depth", &FX::span127),
    shared(3, "Low Gain", &FX::gainSpan),
    shared(4, "High Gain", &FX::gainSpan),
    shared(5, "Level", &FX::span127),
};
constexpr int dests63[] = {1, 2};
// The first two entries agree in position with the two-entry list of type 41, so 32769 means eight
// stages in both. Adding a stage count anywhere but at the end would break that match.
constexpr std::string_view phaserStages[] = {"4 Stage", "8 Stage", "12 Stage",
                                             "16 Stage"};
constexpr FXSlotRecord slots64[] = {
    opts(0, "Type", oneTwo),
    opts(1, "Mode", phaserStages),
    opts(2, "Polarity", inverseSynchro),
    shared(3, "Rate", &FX::rateNoteSpan),
    shared(4, "Depth", &FX::span127),
    shared(5, "Manual", &FX::span127),
    shared(6, "Resonance", &FX::span127),
    shared(7, "X-Feedback", &FX::feedbackSpan),
    shared(8, "Step", &FX::offOnSpan),
    shared(9, "Step Rate", &FX::stepRateNoteSpan),
    shared(10, "Mix Level", &FX::span127),
    shared(11, "Low Gain", &FX::gainSpan),
    shared(12, "High Gain", &FX::gainSpan),
    shared(13, "Level", &FX::span127),
};
constexpr int dests64[] = {3, 5, 9};
// The texts repeat a list in the source for types 0-29, whose names sit in an unnamed namespace
// and can't be reached from here.
constexpr std::string_view filterLpfBpf[] = {"LPF", "BPF"};
// Slots 0-5 match type 7 by label, but Polarity, Phase and the gains follow, so slot 6 is Polarity
// here and Level there. Rate also changes from rateSpan to rateNoteSpan.
constexpr FXSlotRecord slots65[] = {
    opts(0, "Filter", filterLpfBpf),
    shared(1, "Rate", &FX::rateNoteSpan),
    shared(2, "Depth", &FX::span127),
    shared(3, "Sens", &FX::span127),
    shared(4, "Manual", &FX::span127),
    shared(5, "Peak", &FX::span127),
    opts(6, "Polarity", upDown),
    shared(7, "Phase", &FX::phaseSpan),
    shared(8, "Low Gain", &FX::gainSpan),
    shared(9, "High Gain", &FX::gainSpan),
    shared(10, "Level", &FX::span127),
};
constexpr int dests65[] = {1, 2, 3, 4, 7};
// Phase is inserted at slot 6, so Keysync and the slots after it are numbered one higher than in
// type 43, and Manual moves from 8 to 9. Slots 0 and 1 again share the label Drive as switch and
// amount.
constexpr FXSlotRecord slots66[] = {
    shared(0, "Drive", &FX::offOnSpan),
    shared(1, "Drive", &FX::span127),
    shared(2, "Vowel 1", &FX::vowelSpan),
    shared(3, "Vowel 2", &FX::vowelSpan),
    shared(4, "Rate", &FX::rateNoteSpan),
    shared(5, "Depth", &FX::span127),
    shared(6, "Phase", &FX::phaseSpan),
    shared(7, "Keysync", &FX::offOnSpan),
    shared(8, "Keysync Thresh", &FX::span127),
    rng(9, "Manual", 32768, 32868, -32768),
    shared(10, "Low Gain", &FX::gainSpan),
    shared(11, "High Gain", &FX::gainSpan),
    shared(12, "Level", &FX::span127),
};
constexpr int dests66[] = {1, 4, 5, 6, 9};
// The layout is that of type 45 with delay3000Span in place of delay1800Span. The labels are also
// spelled out as "Delay Pan" rather than "Dly Pan", so code that matches the two types has to
// compare slots, not texts.
constexpr FXSlotRecord slots67[] = {
    shared(0, "Delay 1", &FX::delay3000Span),
    shared(1, "Delay 2", &FX::delay3000Span),
    shared(2, "Delay 3", &FX::delay3000Span),
    shared(3, "Delay 4", &FX::delay3000Span),
    shared(4, "Delay Pan 1", &FX::panSpan),
    shared(5, "Delay Pan 2", &FX::panSpan),
    shared(6, "Delay Pan 3", &FX::panSpan),
    shared(7, "Delay Pan 4", &FX::panSpan),
    shared(8, "Delay Level 1", &FX::span127),
    shared(9, "Delay Level 2", &FX::span127),
    shared(10, "Delay Level 3", &FX::span127),
    shared(11, "Delay Level 4", &FX::span127),
    shared(12, "Feedback", &FX::feedbackSpan),
    shared(13, "HF Damp", &FX::dampFreqSpan),
    shared(14, "Low Gain", &FX::gainSpan),
    shared(15, "High Gain", &FX::gainSpan),
    shared(16, "Balance", &FX::balanceSpan),
    shared(17, "Level", &FX::span127),
};
constexpr int dests67[] = {12, 16};
// This follows type 46 slot for slot, including the uneven taps, with delay1500Span in place of
// delay900Span. The equal numbering lets both types list destinations 5, 6 and 15.
constexpr FXSlotRecord slots68[] = {
    shared(0, "Threshold", &FX::span127),
    shared(1, "Delay 1", &FX::delay1500Span),
    shared(2, "Delay 2", &FX::delay1500Span),
    shared(3, "Delay 3", &FX::delay1500Span),
    shared(4, "Delay 4", &FX::delay1500Span),
    shared(5, "Feedback 1", &FX::feedbackSpan),
    shared(6, "Feedback 4", &FX::feedbackSpan),
    shared(7, "HF Damp 1", &FX::dampFreqSpan),
    shared(8, "HF Damp 4", &FX::dampFreqSpan),
    shared(9, "Delay Pan 1", &FX::panSpan),
    shared(10, "Delay Pan 2", &FX::panSpan),
    shared(11, "Delay Pan 3", &FX::panSpan),
    shared(12, "Delay Level 1", &FX::span127),
    shared(13, "Delay Level 2", &FX::span127),
    shared(14, "Delay Level 3", &FX::span127),
    shared(15, "Balance", &FX::balanceSpan),
    shared(16, "Low Gain", &FX::gainSpan),
    shared(17, "High Gain", &FX::gainSpan),
    shared(18, "Level", &FX::span127),
};
constexpr int dests68[] = {5, 6, 15};
constexpr FXSlotRecord slots69[] = {
    shared(0, "Delay", &FX::delay3000Span),
    rng(1, "Shuffle Rate", 32768, 32868, -32768),
    shared(2, "Pan A", &FX::panSpan),
    shared(3, "Pan B", &FX::panSpan),
    rng(4, "Level Bal", 32768, 32868, -32768),
    shared(5, "Feedback", &FX::feedbackSpan),
    shared(6, "Acceleration", &FX::accelSpan),
    shared(7, "HF Damp", &FX::dampFreqSpan),
    shared(8, "Low Gain", &FX::gainSpan),
    shared(9, "High Gain", &FX::gainSpan),
    shared(10, "Balance", &FX::balanceSpan),
    shared(11, "Level", &FX::span127),
};
constexpr int dests69[] = {0, 1, 5, 10};
// Delays and levels run in the order L, R, C, so a channel's level is its delay slot plus 3: Delay
// C is 2 and Level C is 5.
constexpr FXSlotRecord slots70[] = {
    shared(0, "Delay L", &FX::delay3000Span),
    shared(1, "Delay R", &FX::delay3000Span),
    shared(2, "Delay C", &FX::delay3000Span),
    shared(3, "Level L", &FX::span127),
    shared(4, "Level R", &FX::span127),
    shared(5, "Level C", &FX::span127),
    shared(6, "Feedback", &FX::feedbackSpan),
    shared(7, "HF Damp", &FX::dampFreqSpan),
    shared(8, "Output Mode", &FX::outputModeSpan),
    shared(9, "Low Gain", &FX::gainSpan),
    shared(10, "High Gain", &FX::gainSpan),
    shared(11, "Balance", &FX::balanceSpan),
    shared(12, "Level", &FX::span127),
};
constexpr int dests70[] = {6, 11};

// The index here is the type number minus 30, but source numbers stay full type numbers:
// Distortion 2 says 53, which is index 23 of this table. The first two records name 27 and 28,
// which lie in the table for types 0-29, so a source has to be looked up across all types and not
// inside this array. No source listed here is itself a borrower, so one step is enough to reach
// the slots.
constexpr FXTypeRecord typesFrom30[] = {
    {"Dist → Flanger", {}, {}, 27},       // 30
    {"Dist → Delay", {}, {}, 28},         // 31
    {"Enh → Chorus", slots32, dests32},   // 32
    {"Enh → Flanger", slots33, dests33},  // 33
    {"Enh → Delay", slots34, dests34},    // 34
    {"Chorus → Delay", slots35, dests35}, // 35
    {"Flg → Delay", slots36, dests36},    // 36
    {"Cho → Flanger", slots37, dests37},  // 37
    {"Chorus/Delay", {}, {}, 35},         // 38
    {"Flg/Delay", {}, {}, 36},            // 39
    {"Cho/Flanger", {}, {}, 37},          // 40
    {"St Phaser", slots41, dests41},      // 41
    {"Keysync Flg", slots42, dests42},    // 42
    {"Formant Fltr", slots43, dests43},   // 43
    {"Ring Mod", slots44, dests44},       // 44
    {"Mlt tap Dly", slots45, dests45},    // 45
    {"Reverse Dly", slots46, dests46},    // 46
    {"Shuffle Dly", slots47, dests47},    // 47
    {"3D Delay", slots48, dests48},       // 48
    {"3V pch Shift", slots49, dests49},   // 49
    {"Lofi Comp", slots50, dests50},      // 50
    {"Lofi Noise", slots51, dests51},     // 51
    {"Speaker Sim", slots52, dests52},    // 52
    {"Overdrive 2", slots53, dests53},    // 53
    {"Distortion 2", {}, {}, 53},         // 54
    {"Stereo Comp", slots55, dests55},    // 55
    {"St Limiter", slots56, dests56},     // 56
    {"Gate", slots57, dests57},           // 57
    {"Slicer", slots58, dests58},         // 58
    {"Isolator", slots59, dests59},       // 59
    {"3D Chorus", slots60, dests60},      // 60
    {"3D Flanger", slots61, dests61},     // 61
    {"Tremolo", slots62, dests62},        // 62
    {"Auto Pan", slots63, dests63},       // 63
    {"St Phaser 2", slots64, dests64},    // 64
    {"St Auto Wah", slots65, dests65},    // 65
    {"St Formn Flt", slots66, dests66},   // 66
    {"Mlt tap Dly2", slots67, dests67},   // 67
    {"Reverse Dly2", slots68, dests68},   // 68
    {"Shuffle Dly2", slots69, dests69},   // 69
    {"3D Delay 2", slots70, dests70},     // 70
};
// clang-format on

} // namespace

// The span covers 41 records, types 30-70, and its indexing does no bounds check, so the caller
// has to subtract 30 and stay below the size. Type 70 is index 40.
std::span<const FXTypeRecord> fxTypes30() { return typesFrom30; }

} // namespace Velkor::XV
