/*
 * Provides the display texts for option parameters as compile-time arrays in which a text's
 * position is the value it stands for. Order therefore matters more than spelling: inserting or
 * removing an entry renames every value after it. Some lists are written out here, some are plain
 * references to another model's list, and some are joined from such a list and a tail of new
 * entries. The written-out lists state their size, so one text too many fails to compile, but one
 * too few leaves an empty text at the end. Being inline, each array is a single object shared by
 * all files that include it.
 */
#pragma once

// The texts of the Virus TI option lists as literal data, which its parameter tables, written as
// records, take as their options; the four lists VirusTI.h hands out (wave names, modulation
// sources and destinations, vocoder modes) are built from these. The TI's lists that grow a
// Virus C or Virus A list are joined from it, and those it shares unchanged refer to it.

#include <array>
#include <string_view>

#include "Access/VirusA/VirusATexts.h"
#include "Access/VirusC/VirusCTexts.h"

namespace Access::VirusTI::Texts {

using VirusA::Texts::join;

// clang-format off
inline constexpr std::array<std::string_view, 8> oscModes{
    "Classic", "HyperSaw", "Wavetable", "Wave PWM", "Grain Simple", "Grain Complex",
    "Formant Simple", "Formant Complex",
};

// Rows hold six names, so the value is 6 * row + column, both from zero: "Bat Cave" opens row 6
// and is value 36. The uneven capitals and spellings are part of the texts shown.
inline constexpr std::array<std::string_view, 100> waveNames{
    "Sine", "HarmncSweep", "Glass Sweep", "Draw Bars", "Clusters", "Insine Out",
    "Landing", "Liquid Metal", "Opposition", "Overtunes 1", "Overtunes 2", "Scale Trix",
    "sine Rider", "Sqr Series", "Upsine Down", "Thumbs Up", "Waterphone", "E-Chime",
    "Tinkabll", "Bellfizz", "Bellentine", "Robot WaFS", "Alternator", "Finger Bass",
    "Fizzybar", "Flutes", "HP Love", "Majestix", "Hotch Potch", "Resynater",
    "Smooth Rough", "Sawsalito", "Bells 1", "Bells 2", "SportReport", "Metal Guru",
    "Bat Cave", "Acetate", "Buzzbizz", "Buzzportout", "Vanish", "Ooverbones",
    "Pulsechecker", "Stratosfear", "Sooty Sweep", "Throoty", "Didgitalis", "Evil",
    "Chords", "FM Grit", "Bellsarnie", "Octavius", "Eat Pulse", "sinzin",
    "sine System", "clip Sweep", "Roughage", "waving", "Pling Saw", "E-Peas",
    "Bump Sweep", "Filter Sqr", "Fourmant", "Formantera", "Sundial 1", "Sundial 2",
    "Sundial 3", "Clipdial 1", "Clipdial 2", "Voxonix", "Solenoid", "Klingklang",
    "violator", "Potassium", "Pile Up", "Tincanali", "Sniper", "Squeezy",
    "Decomposer", "Morfants", "Fingvox", "Adenoids", "Nasal", "Partialism",
    "TableDance", "Cascade", "Prismism", "Friction", "Robotix", "Whizzfizz",
    "Spangly", "Fluxbin", "Fiboglide", "Fibonice", "Fibonasty", "Penetrator",
    "Blinder", "Element 5", "Bad Signs", "Domina7rix",
};

// Has 128 entries, one for every value from 0 to 127, so any seven-bit value finds a text. The
// numbering is not that of modDestinations, even where the names agree: "Punch Intens" is 81 here
// and 89 there, so a value cannot be carried from one list to the other.
inline constexpr std::array<std::string_view, 128> knobDestinations{
    "Off", "Mod Wheel", "Breath", "Ctrl 3", "Foot Pedal", "Data Entry",
    "Balance", "Ctrl 9", "Expression", "Ctrl 12", "Ctrl 13", "Ctrl 14",
    "Ctrl 15", "Ctrl 16", "Patch Volume", "Chan Volume", "Pan", "Transpose",
    "Porta", "Unison Detune", "Unison Spread", "Unison LFO Phase", "Chorus Mix", "Chorus Rate",
    "Chorus Depth", "Chorus Delay", "Chorus Feedback", "Effect Send (Delay)", "Delay Time", "Delay Feedbk",
    "Delay Rate", "Delay Depth", "Osc 1 Wave Select", "Osc 1 PW", "Osc 1 Pitch", "Osc 1 Keyfollow",
    "Osc 2 Wave Select", "Osc 2 PW", "F Env > Osc 2 Pitch", "F Env > FM Amt", "Osc 2 Keyfollow", "Noise Volume",
    "F1 Reson", "F2 Reson", "F1 Env Amt", "F2 Env Amt", "F1 Keyfollow", "F2 Keyfollow",
    "LFO 1 Contour", "LFO 1 > Osc 1", "LFO 1 > Osc 2", "LFO 1 > PW", "LFO 1 > Reson", "LFO 1 > Filter Gain",
    "LFO 2 Contour", "LFO 2 > Shape", "LFO 2 > FM Amt", "LFO 2 > Cutoff 1", "LFO 2 > Cutoff 2", "LFO 2 > Pan",
    "LFO 3 Rate", "LFO 3 Assign Amt", "Bend Up", "Bend Down", "Aftertouch", "Velo > FM Amt",
    "Velo > F1 Env Amt", "Velo > F2 Env Amt", "Velo > Reson 1", "Velo > Reson 2", "Velo > Volume", "Velo > Pan",
    "Assign 1 Amt 1", "Assign 2 Amt 1", "Assign 2 Amt 2", "Assign 3 Amt 1", "Assign 3 Amt 2", "Assign 3 Amt 3",
    "Clock Tempo", "Input Thru", "Osc Init Phase", "Punch Intens", "Ring Mod", "Noise Color",
    "Delay Color", "Analog Boost Int", "Analog Boost Tune", "Dist Intens", "FreqShift Freq", "Osc 3 Volume",
    "Osc 3 Pitch", "Osc 3 Detune", "LFO 1 > Assign Amt", "LFO 2 > Assign Amt", "Phaser Mix", "Phaser Rate",
    "Phaser Depth", "Phaser Freq", "Phase Feedbk", "Phaser Spread", "Reverb Decay", "Reverb Damp",
    "Reverb Color", "Reverb Feedbk", "Surround Bal", "Arp Mode", "Arp Pattern", "Arp Resolution",
    "Arp Note Len", "Arp Swing", "Arp Octaves", "Arp Hold", "EQ Mid Gain", "EQ Mid Freq",
    "EQ Mid Q", "Assign 4 Amt 1", "Assign 5 Amt 1", "Assign 6 Amt 1", "Effect Send (Revb)", "Osc 1 Local Detune",
    "Osc 2 Local Detune", "Osc 1 F-Shift", "Osc 2 F-Shift", "Osc 1 F-Spread", "Osc 2 F-Spread", "Osc 1 Interp",
    "Osc 2 Interp", "Freq Shift Mix",
};

// Value 0 is "Off", as in modDestinations, so a zeroed slot reads as unassigned on both sides. The
// LFOs appear twice, as Bi and as Uni, in separate runs: "LFO 1 Bi" is 21 and "LFO 1 Uni" is 29.
inline constexpr std::array<std::string_view, 40> modSources{
    "Off", "Pitch Bend", "Chan Press", "Mod Wheel", "Breath", "Ctrlr 3",
    "Foot Pedal", "Data Entry", "Balance", "Ctrlr 9", "Expression", "Ctlr 12",
    "Ctlr 13", "Ctlr 14", "Ctlr 15", "Ctlr 16", "Hold Pedal", "Porta Sw",
    "Sus Pedal", "Amp Env", "Filt Env", "LFO 1 Bi", "LFO 2 Bi", "LFO 3 Bi",
    "Velo On", "Velo Off", "Key Follow", "Random", "Arp Input", "LFO 1 Uni",
    "LFO 2 Uni", "LFO 3 Uni", "1% const", "10% const", "AnaKey1 Fine", "AnaKey2 Fine",
    "AnaKey1 Coarse", "AnaKey2 Coarse", "Env 3", "Env 4",
};

// Also covers 0 to 127 in full. The reserved entries keep the later ones in place, and the number
// in each is its own position: "-reserved (73)-" is entry 73. Dropping one would shift every
// destination behind it.
inline constexpr std::array<std::string_view, 128> modDestinations{
    "Off", "Patch Vol", "Osc 1 Interp", "Pan", "Transpose", "Porta",
    "Osc 1 Shape/Index", "Osc 1 PW", "Osc 1 Wave Sel", "Osc 1 Pitch", "Slot 6 Amt 3", "Osc 2 Shape/Index",
    "Osc 2 PW", "Osc 2 Wave Sel", "Osc 2 Pitch", "Osc 2 Detune", "Osc 2 FM Amt", "Filt Env>Osc 2 Pitch",
    "Filt Env>FM/Sync", "Osc 2 Interp", "Osc Balance", "Sub Volume", "Osc Volume", "Noise Volume",
    "Filter 1 Cutoff", "Filter 2 Cutoff", "Filter 1 Reson", "Filter 2 Reson", "F1 Env Amt", "F2 Env Amt",
    "Slot 5 Amt 2", "Slot 5 Amt 3", "Filter Balance", "F Env Attack", "F Env Decay", "F Env Sustain",
    "F Env Slope", "F Env Release", "Amp Env Attack", "Amp Env Decay", "Amp Env Sustain", "Amp Env Slope",
    "Amp Env Release", "LFO 1 Rate", "LFO 1 Contour", "LFO 1>Osc 1 Pitch", "LFO 1>Osc 2 Pitch", "LFO 1>PW",
    "LFO 1>Reson", "LFO 1>Filter Gain", "LFO 2 Rate", "LFO 2 Contour", "LFO2>Shape", "LFO2>FM Amt",
    "LFO2>Cutoff 1", "LFO2>Cutoff 2", "LFO2>Pan", "LFO 3 Rate", "LFO 3 Assign Amt", "Unison Detune",
    "Pan Spread", "Unison LFO Phase", "Chorus Mix", "Chorus Mod Rate", "Chorus Mod Depth", "Chorus Delay",
    "Chorus Feedback", "Delay Send", "Delay Time", "Delay Feedback", "Delay Mod Rate", "Delay Mod Depth",
    "Reverb Send", "-reserved (73)-", "-reserved (74)-", "Slot 6 Amt 2", "Slot 4 Amt 2", "Slot 3 Amt 3",
    "Filterbank Reso", "Filterbank Poles", "Slot 2 Amt 3", "Filterbank Slope", "Slot 1 Amt 1", "Slot 2 Amt 1",
    "Slot 2 Amt 2", "Slot 3 Amt 1", "Slot 3 Amt 2", "Slot 3 Amt 3", "-reserved (88)-", "Punch Intens",
    "Ring Mod", "Noise Color", "Delay Color", "Slot 1 Amt 2", "Slot 1 Amt 3", "Dist Intens",
    "FreqShifter Freq", "Osc 3 Volume", "Osc 3 Pitch", "Osc 3 Detune", "LFO 1 Assign Amt", "LFO 2 Assign Amt",
    "Phaser Mix", "Phaser Mod Rate", "Phaser Mod Depth", "Phaser Freq", "Phaser Feedbk", "-reserved (107)-",
    "Reverb Time", "Reverb Damp", "Reverb Color", "Reverb PreDelay", "-reserved (112)-", "Surround Balance",
    "Arp Note Length", "Arp Swing Factor", "Arp Pattern", "EQ Mid Gain", "EQ Mid Freq", "-reserved (119)-",
    "Slot 4 Amt 1", "Slot 5 Amt 1", "Slot 6 Amt 1", "Osc 1 F-Shift", "Osc 2 F-Shift", "Osc 1 F-Spread",
    "Osc 2 F-Spread", "Dist Mix",
};

// The two reducers occur twice and in opposite order: "Bit Reducer Old" and "Rate Reducer Old" are
// 8 and 9, "Rate Reducer" and "Bit Reducer" are 18 and 19. Code that picks a type by number has to
// keep the pairs apart.
inline constexpr std::array<std::string_view, 26> distortionTypes{
    "Off", "Light", "Soft", "Medium", "Hard", "Digital",
    "Wave Shaper", "Rectifier", "Bit Reducer Old", "Rate Reducer Old", "Low Pass", "High Pass",
    "Wide", "Soft Bounce", "Hard Bounce", "Sine Fold", "Triangle Fold", "Sawtooth Fold",
    "Rate Reducer", "Bit Reducer", "Mint Overdrive", "Curry Overdrive", "Saffron Overdrive", "Onion Overdrive",
    "Pepper Overdrive", "Chili Overdrive",
};

// The input entries run left, both, right, so "In L+R" is 5 and lies between "In L" at 4 and "In
// R" at 6.
inline constexpr std::array<std::string_view, 7> vocoderModes{
    "Off", "Oscillator", "Osc Hold", "Noise", "In L", "In L+R",
    "In R",
};

// Has no "Off" entry: value 0 is already an effect, "Analog Boost".
inline constexpr std::array<std::string_view, 9> characterTypes{
    "Analog Boost", "Vintage 1", "Vintage 2", "Vintage 3", "Pad Opener", "Lead Enhancer",
    "Bass Enhancer", "Stereo Widener", "Speaker Cabinet",
};

// The patterns begin at value 5 and cannot be worked out from the number, as not every pair
// exists: "Pattern 2+1" is 6, "Pattern 2+3" is 10, and there is no 2+2. Look the text up instead
// of computing it.
inline constexpr std::array<std::string_view, 22> delayModes{
    "Simple", "Ping Pong 2:1", "Ping Pong 4:3", "Ping Pong 4:1", "Ping Pong 8:7", "Pattern 1+1",
    "Pattern 2+1", "Pattern 3+1", "Pattern 4+1", "Pattern 5+1", "Pattern 2+3", "Pattern 2+5",
    "Pattern 3+2", "Pattern 3+3", "Pattern 3+4", "Pattern 3+5", "Pattern 4+3", "Pattern 4+5",
    "Pattern 5+2", "Pattern 5+3", "Pattern 5+4", "Pattern 5+5",
};

// After the first entry the value equals the number of sixteenths: 3 is "3/16". Value 0 is a real
// length, "1/32", and not an off state.
inline constexpr std::array<std::string_view, 6> delayClockValues{
    "1/32", "1/16", "2/16", "3/16", "4/16", "5/16",
};

// Rises from a quarter to four, with "4/4" at value 3 as the even ratio. The fractions are left
// unreduced: the first four share the denominator 4 and the last four the numerator 4.
inline constexpr std::array<std::string_view, 7> delayRatios{
    "1/4", "2/4", "3/4", "4/4", "4/3", "4/2",
    "4/1",
};

inline constexpr std::array<std::string_view, 3> reverbModes{
    "Reverb", "Feedback 1", "Feedback 2",
};

// Starts at a real type, so value 0 is "Ambience" and there is no entry for none.
inline constexpr std::array<std::string_view, 4> reverbTypes{
    "Ambience", "Small Room", "Large Room", "Hall",
};

// A reference and not a copy: a change to the Virus A list shows here at once.
inline constexpr auto& lfoShapes = VirusA::Texts::lfoShape;
// Another reference, which has to stand before longClockValues because that list is built from it.
inline constexpr auto& clockValues = VirusA::Texts::delayClock;
// Keeps the shared clock values at their old positions and adds the long ones behind them, so
// "1/1" gets the value that equals the size of clockValues. The size of the result is deduced and
// follows the shared list.
inline constexpr auto longClockValues = join(clockValues, std::array<std::string_view, 5>{"1/1", "2/1", "4/1", "8/1", "16/1"});
// Values within the Virus C list keep their names; "Bite" takes the first number after it. An
// entry added to the Virus C list would move all sixteen names here up by one.
inline constexpr auto knobNames = join(VirusC::Texts::softKnobName, std::array<std::string_view, 16>{
    "Bite", "Flanger", "RingMod", "Punch", "Fuzz", "Modulate",
    "Party!", "Interpolation", "F-Shift", "F-Spread", "Bush", "Muscle",
    "Sack", "Vowel", "Comb", "Speaker",
});
// A single new text is still wrapped in an array of one, since it goes through join like the
// longer tails.
inline constexpr auto categories = join(VirusC::Texts::category, std::array<std::string_view, 1>{"Atomizer"});
// The added steps are not sorted by length: they double from 1/64 to 1/2, go on with 3/64 to 3/8,
// then 1/24 to 1/3, and end with 2/3, 3/4 and 1/1. A higher value therefore does not mean a longer
// step.
inline constexpr auto smoothModes = join(VirusC::Texts::smoothMode, std::array<std::string_view, 17>{
    "Quantise 1/64", "Quantise 1/32", "Quantise 1/16", "Quantise 1/8", "Quantise 1/4", "Quantise 1/2",
    "Quantise 3/64", "Quantise 3/32", "Quantise 3/16", "Quantise 3/8", "Quantise 1/24", "Quantise 1/12",
    "Quantise 1/6", "Quantise 1/3", "Quantise 2/3", "Quantise 3/4", "Quantise 1/1",
});
// clang-format on

}  // namespace Access::VirusTI::Texts
