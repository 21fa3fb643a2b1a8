// The multi-effect types 0-29 as literal records. Slot numbers are the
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

// One record to a line, as the instrument's own tables list the slots.
// clang-format off
constexpr std::string_view lowFreqs[] = {"200", "400"};
// By the rule FXSlotRecord states for fixed lists, a choice is its position counted from 32768, so
// 4000 is 32768 and 8000 is 32769. The order of the texts is therefore part of the data: putting a
// new text in front would change what every existing raw value means.
constexpr std::string_view highFreqs[] = {"4000", "8000"};
// shared() stores a pointer to a function that hands out a span, opts() stores a view of a text
// list, and rng() stores bounds. The span functions are not called while the table is built, which
// lets it be a compile-time constant and keeps it independent of when the spans are created. A
// text list has to be declared above the table that uses it.
constexpr FXSlotRecord slots1[] = {
    opts(0, "Low Freq", lowFreqs),
    shared(1, "Low Gain", &FX::gainSpan),
    opts(2, "High Freq", highFreqs),
    shared(3, "High Gain", &FX::gainSpan),
    shared(4, "Mid1 Freq", &FX::eqFreqSpan),
    shared(5, "Mid1 Q", &FX::eqQSpan),
    shared(6, "Mid1 Gain", &FX::gainSpan),
    shared(7, "Mid2 Freq", &FX::eqFreqSpan),
    shared(8, "Mid2 Q", &FX::eqQSpan),
    shared(9, "Mid2 Gain", &FX::gainSpan),
    shared(10, "Level", &FX::span127),
};
// Destinations are slot numbers from the table above, here 10 for Level. They are plain integers
// that nothing ties to the rows, so renumbering a slot means changing this list by hand. A single
// entry still needs an array, because the type record takes a span.
constexpr int dests1[] = {10};
// Type 3 has no table of its own and names type 2 as its source, so any edit to these rows changes
// Overdrive and Distortion together. If the two ever have to differ, type 3 needs its own arrays
// and must drop its source number.
constexpr FXSlotRecord slots2[] = {
    shared(0, "Drive", &FX::span127),
    shared(1, "Pan", &FX::panSpan),
    shared(2, "Amp Type", &FX::ampTypeSpan),
    shared(3, "Low Gain", &FX::gainSpan),
    shared(4, "High Gain", &FX::gainSpan),
    shared(5, "Level", &FX::span127),
};
constexpr int dests2[] = {0, 1};
// Equal labels do not mean equal spans. Manual is drawn from manualFreqSpan here, while the Manual
// of type 7 uses span127, so a row copied between tables has to bring the right span function with
// it.
constexpr FXSlotRecord slots4[] = {
    shared(0, "Manual", &FX::manualFreqSpan),
    shared(1, "Rate", &FX::rateSpan),
    shared(2, "Depth", &FX::span127),
    shared(3, "Resonance", &FX::span127),
    shared(4, "Mix", &FX::span127),
    shared(5, "Pan", &FX::panSpan),
    shared(6, "Level", &FX::span127),
};
constexpr int dests4[] = {0, 1};
// Two records share a line here and read left to right. The eight bands fill slots 0-7 and all use
// the same gain span, so only the label and the slot number tell one band from another.
constexpr FXSlotRecord slots5[] = {
    shared(0, "250Hz", &FX::gainSpan),  shared(1, "500Hz", &FX::gainSpan),
    shared(2, "1000Hz", &FX::gainSpan), shared(3, "1250Hz", &FX::gainSpan),
    shared(4, "2000Hz", &FX::gainSpan), shared(5, "3150Hz", &FX::gainSpan),
    shared(6, "4000Hz", &FX::gainSpan), shared(7, "8000Hz", &FX::gainSpan),
    shared(8, "Width", &FX::midQSpan),  shared(9, "Pan", &FX::panSpan),
    shared(10, "Level", &FX::span127),
};
constexpr int dests5[] = {9, 10};
constexpr FXSlotRecord slots6[] = {
    shared(0, "Sens", &FX::span127),      shared(1, "Mix", &FX::span127),
    shared(2, "Low Gain", &FX::gainSpan), shared(3, "High Gain", &FX::gainSpan),
    shared(4, "Level", &FX::span127),
};
constexpr int dests6[] = {0, 1};
constexpr std::string_view lpfBpf[] = {"LPF", "BPF"};
constexpr FXSlotRecord slots7[] = {
    opts(0, "Filter", lpfBpf),         shared(1, "Rate", &FX::rateSpan),
    shared(2, "Depth", &FX::span127),  shared(3, "Sens", &FX::span127),
    shared(4, "Manual", &FX::span127), shared(5, "Peak", &FX::span127),
    shared(6, "Level", &FX::span127),
};
constexpr int dests7[] = {1, 4};
constexpr std::string_view rotarySpeeds[] = {"Slow", "Fast"};
// The two Accel slots have sixteen values: adding the offset to 32768-32783 gives 0-15. Speed is a
// choice instead, with Slow at 32768 and Fast at 32769, so both kinds of slot use raw values that
// start at 32768.
constexpr FXSlotRecord slots8[] = {
    shared(0, "Hi Slow", &FX::rateSpan),
    shared(1, "Low Slow", &FX::rateSpan),
    shared(2, "Hi Fast", &FX::rateSpan),
    shared(3, "Low Fast", &FX::rateSpan),
    opts(4, "Speed", rotarySpeeds),
    rng(5, "Hi Accel", 32768, 32783, -32768),
    rng(6, "Low Accel", 32768, 32783, -32768),
    shared(7, "Hi Level", &FX::span127),
    shared(8, "Low Level", &FX::span127),
    shared(9, "Separation", &FX::span127),
    shared(10, "Level", &FX::span127),
};
// Slot 4 is the Slow/Fast choice, so a destination need not be a continuous amount. Code that
// walks these lists has to cope with a slot that has only two values.
constexpr int dests8[] = {4, 10};
constexpr FXSlotRecord slots9[] = {
    shared(0, "Sustain", &FX::span127),
    shared(1, "Attack", &FX::span127),
    shared(2, "Pan", &FX::panSpan),
    shared(3, "Post Gain", &FX::postGainSpan),
    shared(4, "Low Gain", &FX::gainSpan),
    shared(5, "High Gain", &FX::gainSpan),
    shared(6, "Level", &FX::span127),
};
constexpr int dests9[] = {2, 6};
// Release and Ratio stand where type 9 has Attack alone, which moves everything from Pan onward up
// by one: Pan is slot 2 there and 3 here, Level 6 there and 7 here. The destination lists differ
// for that reason, {2, 6} against {3, 7}, though both mean Pan and Level.
constexpr FXSlotRecord slots10[] = {
    shared(0, "Threshold", &FX::span127),
    shared(1, "Release", &FX::span127),
    shared(2, "Ratio", &FX::ratioSpan),
    shared(3, "Pan", &FX::panSpan),
    shared(4, "Post Gain", &FX::postGainSpan),
    shared(5, "Low Gain", &FX::gainSpan),
    shared(6, "High Gain", &FX::gainSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests10[] = {3, 7};
// Depth Dev is the signed one of the three deviations. Its offset of -32788 turns 32768 into -20,
// 32788 into 0 and 32808 into 20, whereas Delay Dev and Pan Dev use -32768 and run from 0 to 20.
// Copying an offset from a neighbouring row would shift the displayed numbers without changing the
// raw range.
constexpr FXSlotRecord slots11[] = {
    shared(0, "Pre Delay", &FX::preDelaySpan),
    shared(1, "Rate", &FX::rateSpan),
    shared(2, "Depth", &FX::span127),
    rng(3, "Delay Dev", 32768, 32788, -32768),
    rng(4, "Depth Dev", 32768, 32808, -32788),
    rng(5, "Pan Dev", 32768, 32788, -32768),
    shared(6, "Balance", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests11[] = {1, 6};
constexpr FXSlotRecord slots12[] = {
    shared(0, "Pre Delay", &FX::preDelaySpan),
    shared(1, "Cho Rate", &FX::rateSpan),
    shared(2, "Cho Depth", &FX::span127),
    shared(3, "Trem Rate", &FX::rateSpan),
    shared(4, "Trem Sep", &FX::span127),
    shared(5, "Phase", &FX::phaseSpan),
    shared(6, "Balance", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests12[] = {3, 6};
constexpr FXSlotRecord slots13[] = {
    shared(0, "Pre Delay", &FX::preDelaySpan),
    shared(1, "Cho Rate", &FX::rateSpan),
    shared(2, "Cho Depth", &FX::span127),
    shared(3, "Cho Phase", &FX::phaseSpan),
    shared(4, "Low Gain", &FX::gainSpan),
    shared(5, "High Gain", &FX::gainSpan),
    shared(6, "Balance", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests13[] = {1, 6};
// There is no slot 6 here; type 15 has Feedback at that number and otherwise the same rows.
// Because of the gap, position and slot number part ways: Low Gain is the seventh record, at index
// 6, but its slot is 7. Look a record up by its slot field, not by its index.
constexpr FXSlotRecord slots14[] = {
    shared(0, "Filter", &FX::filterTypeSpan),
    shared(1, "Cutoff", &FX::eqFreqSpan),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "Rate", &FX::rateSpan),
    shared(4, "Depth", &FX::span127),
    shared(5, "Phase", &FX::phaseSpan),
    shared(7, "Low Gain", &FX::gainSpan),
    shared(8, "High Gain", &FX::gainSpan),
    shared(9, "Balance", &FX::balanceSpan),
    shared(10, "Level", &FX::span127),
};
// These are slot numbers and not array positions, which matters because of the gap: slot 9 is
// Balance, while index 9 of the table is Level.
constexpr int dests14[] = {3, 9};
constexpr FXSlotRecord slots15[] = {
    shared(0, "Filter", &FX::filterTypeSpan),
    shared(1, "Cutoff", &FX::eqFreqSpan),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "Rate", &FX::rateSpan),
    shared(4, "Depth", &FX::span127),
    shared(5, "Phase", &FX::phaseSpan),
    shared(6, "Feedback", &FX::feedbackSpan),
    shared(7, "Low Gain", &FX::gainSpan),
    shared(8, "High Gain", &FX::gainSpan),
    shared(9, "Balance", &FX::balanceSpan),
    shared(10, "Level", &FX::span127),
};
constexpr int dests15[] = {3, 6};
constexpr FXSlotRecord slots16[] = {
    shared(0, "Pre Delay", &FX::preDelaySpan),
    shared(1, "Rate", &FX::rateSpan),
    shared(2, "Depth", &FX::span127),
    shared(3, "Feedback", &FX::feedbackSpan),
    shared(4, "Step Rate", &FX::stepRateSpan),
    shared(5, "Phase", &FX::phaseSpan),
    shared(6, "Low Gain", &FX::gainSpan),
    shared(7, "High Gain", &FX::gainSpan),
    shared(8, "Balance", &FX::balanceSpan),
    shared(9, "Level", &FX::span127),
};
// The list is not in ascending order: Step Rate comes first, then Feedback. Sorting it would
// change which destination a reader gets for a given position.
constexpr int dests16[] = {4, 3};
// Types 17 and 18 both use this list for their Mode slot, so a changed text or order shows up in
// both delays.
constexpr std::string_view normalCross[] = {"Normal", "Cross"};
constexpr std::string_view normalInvert[] = {"Normal", "Invert"};
constexpr FXSlotRecord slots17[] = {
    opts(0, "Mode", normalCross),
    shared(1, "Delay L", &FX::delay500Span),
    shared(2, "Delay R", &FX::delay500Span),
    opts(3, "Phase L", normalInvert),
    opts(4, "Phase R", normalInvert),
    shared(5, "Feedback", &FX::feedbackSpan),
    shared(6, "HF Damp", &FX::dampFreqSpan),
    shared(7, "Low Gain", &FX::gainSpan),
    shared(8, "High Gain", &FX::gainSpan),
    shared(9, "Balance", &FX::balanceSpan),
    shared(10, "Level", &FX::span127),
};
constexpr int dests17[] = {5, 9};
// Without the two phase choices of type 17, Feedback sits at slot 3 instead of 5, and Rate takes
// number 5. A slot number therefore means something only together with its type; destination 5 is
// Feedback in type 17 and Rate in this one.
constexpr FXSlotRecord slots18[] = {
    opts(0, "Mode", normalCross),
    shared(1, "Delay L", &FX::delay500Span),
    shared(2, "Delay R", &FX::delay500Span),
    shared(3, "Feedback", &FX::feedbackSpan),
    shared(4, "HF Damp", &FX::dampFreqSpan),
    shared(5, "Rate", &FX::rateSpan),
    shared(6, "Depth", &FX::span127),
    shared(7, "Phase", &FX::phaseSpan),
    shared(8, "Low Gain", &FX::gainSpan),
    shared(9, "High Gain", &FX::gainSpan),
    shared(10, "Balance", &FX::balanceSpan),
    shared(11, "Level", &FX::span127),
};
constexpr int dests18[] = {5, 10};
constexpr FXSlotRecord slots19[] = {
    shared(0, "Delay L", &FX::tapDelaySpan),
    shared(1, "Delay R", &FX::tapDelaySpan),
    shared(2, "Delay C", &FX::tapDelaySpan),
    shared(3, "Feedback", &FX::feedbackSpan),
    shared(4, "HF Damp", &FX::dampFreqSpan),
    shared(5, "Level L", &FX::span127),
    shared(6, "Level R", &FX::span127),
    shared(7, "Level C", &FX::span127),
    shared(8, "Low Gain", &FX::gainSpan),
    shared(9, "High Gain", &FX::gainSpan),
    shared(10, "Balance", &FX::balanceSpan),
    shared(11, "Level", &FX::span127),
};
constexpr int dests19[] = {3, 10};
// Delays fill slots 0-3 and levels 4-7 in the same tap order, so the level of a tap is its delay
// slot plus 4: Delay 3 is slot 2 and Level 3 is slot 6.
constexpr FXSlotRecord slots20[] = {
    shared(0, "Delay 1", &FX::tapDelaySpan),
    shared(1, "Delay 2", &FX::tapDelaySpan),
    shared(2, "Delay 3", &FX::tapDelaySpan),
    shared(3, "Delay 4", &FX::tapDelaySpan),
    shared(4, "Level 1", &FX::span127),
    shared(5, "Level 2", &FX::span127),
    shared(6, "Level 3", &FX::span127),
    shared(7, "Level 4", &FX::span127),
    shared(8, "Feedback", &FX::feedbackSpan),
    shared(9, "HF Damp", &FX::dampFreqSpan),
    shared(10, "Balance", &FX::balanceSpan),
    shared(11, "Level", &FX::span127),
};
constexpr int dests20[] = {8, 10};
constexpr FXSlotRecord slots21[] = {
    shared(0, "Delay", &FX::ctrlDelaySpan),
    shared(1, "Feedback", &FX::feedbackSpan),
    shared(2, "Accel", &FX::accelSpan),
    shared(3, "HF Damp", &FX::dampFreqSpan),
    shared(4, "Pan", &FX::panSpan),
    shared(5, "Low Gain", &FX::gainSpan),
    shared(6, "High Gain", &FX::gainSpan),
    shared(7, "Balance", &FX::balanceSpan),
    shared(8, "Level", &FX::span127),
};
constexpr int dests21[] = {0, 1};
// Mode has five values that display as 1-5, since its offset is -32767: 32768 becomes 1 and 32772
// becomes 5. A/B Bal uses -32768 and displays 0-100. The remaining paired slots keep A directly
// before B.
constexpr FXSlotRecord slots22[] = {
    rng(0, "Mode", 32768, 32772, -32767),
    shared(1, "Coarse A", &FX::coarseSpan),
    shared(2, "Coarse B", &FX::coarseSpan),
    shared(3, "Fine A", &FX::fineSpan),
    shared(4, "Fine B", &FX::fineSpan),
    shared(5, "Pre Delay A", &FX::delay500Span),
    shared(6, "Pre Delay B", &FX::delay500Span),
    shared(7, "Pan A", &FX::panSpan),
    shared(8, "Pan B", &FX::panSpan),
    rng(9, "A/B Bal", 32768, 32868, -32768),
    shared(10, "Balance", &FX::balanceSpan),
    shared(11, "Level", &FX::span127),
};
constexpr int dests22[] = {1, 2};
constexpr FXSlotRecord slots23[] = {
    rng(0, "Mode", 32768, 32772, -32767),
    shared(1, "Coarse", &FX::coarseSpan),
    shared(2, "Fine", &FX::fineSpan),
    shared(3, "Pre Delay", &FX::delay500Span),
    shared(4, "Feedback", &FX::feedbackSpan),
    shared(5, "Pan", &FX::panSpan),
    shared(6, "Low Gain", &FX::gainSpan),
    shared(7, "High Gain", &FX::gainSpan),
    shared(8, "Balance", &FX::balanceSpan),
    shared(9, "Level", &FX::span127),
};
constexpr int dests23[] = {1, 4};
// Six texts give raw values 32768-32773, so Hall 1, the fifth, is 32772. The line break inside the
// list has no effect on the numbering.
constexpr std::string_view mfxReverbTypes[] = {"Room 1",  "Room 2", "Stage 1",
                                               "Stage 2", "Hall 1", "Hall 2"};
constexpr FXSlotRecord slots24[] = {
    opts(0, "Type", mfxReverbTypes),
    shared(1, "Pre Delay", &FX::preDelaySpan),
    shared(2, "Time", &FX::span127),
    shared(3, "HF Damp", &FX::dampFreqSpan),
    shared(4, "Low Gain", &FX::gainSpan),
    shared(5, "High Gain", &FX::gainSpan),
    shared(6, "Balance", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests24[] = {2, 6};
constexpr std::string_view reverseModes[] = {"Normal", "Reverse", "Sweep 1",
                                             "Sweep 2"};
constexpr FXSlotRecord slots25[] = {
    opts(0, "Type", reverseModes),
    shared(1, "Pre Delay", &FX::preDelaySpan),
    shared(2, "Gate Time", &FX::gateTimeSpan),
    shared(3, "Low Gain", &FX::gainSpan),
    shared(4, "High Gain", &FX::gainSpan),
    shared(5, "Balance", &FX::balanceSpan),
    shared(6, "Level", &FX::span127),
};
constexpr int dests25[] = {5, 6};
// Slot 5 is left out, and type 27 has Feedback there. Keeping the gap leaves the balance at slot 6
// in both tables, which is why both can use the destinations {1, 6}. Type 29 borrows this table
// too.
constexpr FXSlotRecord slots26[] = {
    shared(0, "Drive", &FX::span127),
    shared(1, "OD Pan", &FX::panSpan),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "Rate", &FX::rateSpan),
    shared(4, "Depth", &FX::span127),
    shared(6, "Cho Bal", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests26[] = {1, 6};
// Type 30 takes its slots and destinations from here although its record lives in the next range's
// source, so a change made here reaches beyond this table of types.
constexpr FXSlotRecord slots27[] = {
    shared(0, "Drive", &FX::span127),
    shared(1, "OD Pan", &FX::panSpan),
    shared(2, "Pre Delay", &FX::preDelaySpan),
    shared(3, "Rate", &FX::rateSpan),
    shared(4, "Depth", &FX::span127),
    shared(5, "Feedback", &FX::feedbackSpan),
    shared(6, "Flg Bal", &FX::balanceSpan),
    shared(7, "Level", &FX::span127),
};
constexpr int dests27[] = {1, 6};
// Type 31, also in the next range, borrows this table. The balance is slot 5 here and not 6 as in
// types 26 and 27, and the destination list follows it.
constexpr FXSlotRecord slots28[] = {
    shared(0, "Drive", &FX::span127),
    shared(1, "OD Pan", &FX::panSpan),
    shared(2, "Delay", &FX::delay500Span),
    shared(3, "Feedback", &FX::feedbackSpan),
    shared(4, "HF Damp", &FX::dampFreqSpan),
    shared(5, "Dly Bal", &FX::balanceSpan),
    shared(6, "Level", &FX::span127),
};
constexpr int dests28[] = {1, 5};

// The position of a record is its type number, so a record can't be inserted, removed or moved
// without renumbering the types after it; the trailing numbers are only comments and check
// nothing. Empty slots mean two things: Through keeps the default source of -1 and has no
// parameters, while Distortion gives 2 and takes those of Overdrive. A reader has to test the
// source number before treating a type as empty. The spans point at the arrays above, which live
// as long as the program.
constexpr FXTypeRecord types[] = {
    {"Through", {}, {}},                  // 0
    {"Stereo Eq", slots1, dests1},        // 1
    {"Overdrive", slots2, dests2},        // 2
    {"Distortion", {}, {}, 2},            // 3
    {"Phaser", slots4, dests4},           // 4
    {"Spectrum", slots5, dests5},         // 5
    {"Enhancer", slots6, dests6},         // 6
    {"Auto Wah", slots7, dests7},         // 7
    {"Rotary", slots8, dests8},           // 8
    {"Compressor", slots9, dests9},       // 9
    {"Limiter", slots10, dests10},        // 10
    {"Hexa-chorus", slots11, dests11},    // 11
    {"Tremolo Cho", slots12, dests12},    // 12
    {"Space-D", slots13, dests13},        // 13
    {"St Chorus", slots14, dests14},      // 14
    {"Stereo Flanger", slots15, dests15}, // 15
    {"Step Flanger", slots16, dests16},   // 16
    {"Stereo Delay", slots17, dests17},   // 17
    {"Mod Delay", slots18, dests18},      // 18
    {"3 Tap Delay", slots19, dests19},    // 19
    {"4 Tap Delay", slots20, dests20},    // 20
    {"Tm Ctrl Dly", slots21, dests21},    // 21
    {"2V pch Shift", slots22, dests22},   // 22
    {"Fb pch Shift", slots23, dests23},   // 23
    {"Reverb", slots24, dests24},         // 24
    {"Gated Reverb", slots25, dests25},   // 25
    {"OD → Chorus", slots26, dests26},    // 26
    {"OD → Flanger", slots27, dests27},   // 27
    {"OD → Delay", slots28, dests28},     // 28
    {"Dist → Chorus", {}, {}, 26},        // 29
};
// clang-format on

} // namespace

// The array converts to a span that carries its length, 30 records, without copying them. The view
// stays valid for the whole run because the array has static storage, and here the index equals
// the type number.
std::span<const FXTypeRecord> fxTypes0() { return types; }

} // namespace Velkor::XV
