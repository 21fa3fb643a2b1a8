/*
 * Fixed lists of display names, held as constexpr arrays of string views over literals, so nothing
 * is built at start-up and the headers that include them share one copy of each. A name is found
 * by its position, counted from zero, which makes the order of a list part of its meaning:
 * inserting or sorting entries moves the names of the values behind them. The declared length
 * guards one way: too many names fail to compile, but too few leave empty names at the end. Code
 * that needs std::string, such as virusCClockOptions, copies a list over once.
 */
#pragma once

// The texts of the Virus C option lists as literal data, which its parameter tables, written as
// records, take as their options; the Virus TI's lists that grow one of them are joined from it.
// Lists the Virus C shares word for word with the Virus A are not repeated here: its tables take
// the Virus A's texts.

#include <array>
#include <string_view>

#include "Access/VirusA/VirusATexts.h"

namespace Access::VirusC::Texts {

using VirusA::Texts::join;

// clang-format off
inline constexpr std::array<std::string_view, 123> modDest{
    "Off", "Patch Vol", "Chan Vol", "Pan", "Transpose", "Porta",
    "Osc 1 Shape", "Osc 1 PW", "Osc 1 Wave Sel", "Osc 1 Pitch", "Osc 1 KeyFol", "Osc 2 Shape",
    "Osc 2 PW", "Osc 2 Wave Sel", "Osc 2 Pitch", "Osc 2 Detune", "Osc 2 FM Amt", "Filt Env>Osc 2 Pitch",
    "Filt Env>FM/Sync", "Osc 2 KeyFol", "Osc Balance", "Sub Volume", "Osc Volume", "Noise Volume",
    "Filter 1 Cutoff", "Filter 2 Cutoff", "Filter 1 Reson", "Filter 2 Reson", "F1 Env Amt", "F2 Env Amt",
    "F1 KeyFol", "F2 KeyFol", "Filter Balance", "F Env Attack", "F Env Decay", "F Env Sustain",
    "F Env Sus Time", "F Env Release", "Amp Env Attack", "Amp Env Decay", "Amp Env Sustain", "Amp Env Sus Time",
    "Amp Env Release", "LFO 1 Rate", "LFO 1 Contour", "LFO 1>Osc 1 Pitch", "LFO 1>Osc 2 Pitch", "LFO 1>PW",
    "LFO 1>Reson", "LFO 1>Filter Gain", "LFO 2 Rate", "LFO 2 Contour", "LFO2>Shape", "LFO2>FM Amt",
    "LFO2>Cutoff 1", "LFO2>Cutoff 2", "LFO2>Pan", "LFO 3 Rate", "LFO 3 Assign Amt", "Unison Detune",
    "Uni Spread", "Unison LFO Phase", "Chorus Mix", "Chorus Rate", "Chorus Depth", "Chorus Delay",
    "Chorus Feedback", "FX Send", "Delay Time", "Delay Feedback", "Delay Rate", "Delay Depth",
    "Velo>Osc1 Sh", "Velo>Osc2 Sh", "Velo>PW", "Velo>FM", "Velo>F1 Env", "Velo>F2 Env",
    "Velo>Reso 1", "Velo>Reso 2", "Velo>Amp", "Velo Pan", "Assign 1 Amt 1", "Assign 2 Amt 1",
    "Assign 2 Amt 2", "Assign 3 Amt 1", "Assign 3 Amt 2", "Assign 3 Amt 3", "Osc Init Phase", "Punch Intens",
    "Ring Mod", "Noise Color", "Delay Color", "A Boost Int", "A Boost Tune", "Dist Intens",
    "Ringmod Mix", "Osc 3 Volume", "Osc 3 Pitch", "Osc 3 Detune", "LFO 1 Assign Amt", "LFO 2 Assign Amt",
    "Phaser Mix", "Phaser Rate", "Phaser Depth", "Phaser Freq", "Phaser Feedbk", "Phaser Spread",
    "Reverb Decay", "Reverb Damp", "Reverb Color", "Reverb PreDelay", "Reverb Feedbk", "Sec Balance",
    "Arp Note Length", "Arp Swing Factor", "Arp Pattern", "EQ Mid Gain", "EQ Mid Freq", "EQ Mid Q",
    "Assign 4 Amt", "Assign 5 Amt", "Assign 6 Amt",
};
// After the first six entries the names run alphabetically, ignoring case, from "Access" at 6 to
// "Width" at 71. A new name still can't be slotted in where it would sort: one put before "FM", at
// 30, would push "FM" to 31 and shift the remaining names with it. The longest names here have
// seven characters.
inline constexpr std::array<std::string_view, 72> softKnobName{
    ">Para", "+3rds", "+4ths", "+5ths", "+7ths", "+Octave", "Access", "ArpMode",
    "ArpOct", "Attack", "Balance", "Chorus", "Cutoff", "Decay", "Delay", "Depth",
    "Destroy", "Detune", "Disolve", "Distort", "Dive", "Effects", "Elevate", "Energy",
    "EqHigh", "EqLow", "EqMid", "Fast", "Fear", "Filter", "FM", "Glide",
    "Hold", "Hype", "Infect", "Length", "Mix", "Morph", "Mutate", "Noise",
    "Open", "Orbit", "Pan", "Phaser", "Phatter", "Pitch", "Pulsate", "Push",
    "PWM", "Rate", "Release", "Reso", "Reverb", "Scream", "Shape", "Sharpen",
    "Slow", "Soften", "Speed", "SubOsc", "Sustain", "Sweep", "Swing", "Tempo",
    "Thinner", "Tone", "Tremolo", "Vibrato", "WahWah", "Warmth", "Warp", "Width",
};
// Many targets also appear in modDest, but at other positions and often in another spelling, so an
// index from one list must not be used in the other. "Pan" is 3 in modDest and 16 here, because
// the controllers from "Mod Wheel" to "Ctrl 16" come first; "Osc Init Phase" is 88 there and 80
// here. The gap isn't constant, so no fixed offset converts between them. Names are kept to
// sixteen characters, hence cut forms such as "Phaser Frequenc".
inline constexpr std::array<std::string_view, 118> softKnobDest{
    "Off", "Mod Wheel", "Breath", "Ctrl 3", "Foot", "Data",
    "Balance", "Ctrl 9", "Expression", "Ctrl 12", "Ctrl 13", "Ctrl 14",
    "Ctrl 15", "Ctrl 16", "Patch Volume", "Channel Volume", "Pan", "Transpose",
    "Portamento", "Unison Detune", "Unison Pan Sprd", "Unison Lfo Phase", "Chorus Mix", "Chorus Rate",
    "Chorus Depth", "Chorus Delay", "Chorus Feedback", "Effect Send", "Delay Time", "Delay Feedback",
    "Delay Rate", "Delay Depth", "Osc1 Wav Select", "Osc1 Pulse Width", "Osc1 Semitone", "Osc1 Keyfollow",
    "Osc2 Wav Select", "Osc2 Pulse Width", "Osc2 Env Amount", "Fm Env Amount", "Osc2 Keyfollow", "Noise Volume",
    "Filt1 Resonance", "Filt2 Resonance", "Filt1 Env Amount", "Filt2 Env Amount", "Filt1 Keyfollow", "Filt2 Keyfollow",
    "Lfo1 Contour", "Lfo1>Osc1", "Lfo1>Osc2", "Lfo1>Puls Width", "Lfo1>Resonance", "Lfo1>Filt Gain",
    "Lfo2 Contour", "Lfo2>Shape", "Lfo2>Fm Amount", "Lfo2>Cutoff1", "Lfo2>Cutoff2", "Lfo2>Pan",
    "Lfo3 Rate", "Lfo3 Osc Amount", "Osc1 Shape Vel", "Osc2 Shape Vel", "Puls Width Vel", "Fm Amount Vel",
    "Filt1 Env Vel", "Filt2 Env Vel", "Resonance1 Vel", "Resonance2 Vel", "Amplifier Vel", "Pan Vel",
    "Assign1 Amt1", "Assign2 Amt1", "Assign2 Amt2", "Assign3 Amt1", "Assign3 Amt2", "Assign3 Amt3",
    "Clock Tempo", "Input Thru", "Osc Init Phase", "Punch Intensity", "Ringmodulator", "Noise Color",
    "Delay Color", "Analog Boost Int", "Analog Bst Tune", "Distortion Int", "Ring Mod Mix", "Osc3 Volume",
    "Osc3 Semitone", "Osc3 Detune", "Lfo1 Assign Amt", "Lfo2 Assign Amt", "Phaser Mix", "Phaser Rate",
    "Phaser Depth", "Phaser Frequenc", "Phaser Feedback", "Phaser Spread", "Rev Decay Time", "Reverb Damping",
    "Reverb Color", "Reverb Feedback", "Second Balance", "Arp Mode", "Arp Pattern", "Arp Clock",
    "Arp Note Length", "Arp Swing", "Arp Octaves", "Arp Hold", "Eq Mid Gain", "Eq Mid Freq",
    "Eq Mid Q", "Assign4 Amt", "Assign5 Amt", "Assign6 Amt",
};
// Both filter-like entries, "Low Pass" and "High Pass", sit at the end at 10 and 11, after the two
// reducers at 8 and 9.
inline constexpr std::array<std::string_view, 12> distortion{
    "Off", "Light", "Soft", "Middle", "Hard", "Digital",
    "Shaper", "Rectifier", "Bit Reducer", "Rate Reducer", "Low Pass", "High Pass",
};
// The patterns start at 9. The first five follow a rule, "Pattern n+1" being at 8 + n, so "Pattern
// 4+1" is at 12. From 14 on the pairs skip combinations (2+3 is followed by 2+5, then 3+2), so an
// index has to be looked up in the list and can't be worked out from the two numbers.
inline constexpr std::array<std::string_view, 26> delayMode{
    "Off", "Delay", "Reverb", "Reverb+Fdbk1", "Reverb+Fdbk2", "Delay 2:1",
    "Delay 4:3", "Delay 4:1", "Delay 8:7", "Pattern 1+1", "Pattern 2+1", "Pattern 3+1",
    "Pattern 4+1", "Pattern 5+1", "Pattern 2+3", "Pattern 2+5", "Pattern 3+2", "Pattern 3+3",
    "Pattern 3+4", "Pattern 3+5", "Pattern 4+3", "Pattern 4+5", "Pattern 5+2", "Pattern 5+3",
    "Pattern 5+4", "Pattern 5+5",
};

// Only the five added names are spelled out. The join runs at compile time and the array's length
// is deduced, so a category added to the Virus A's list turns up here without an edit, and the
// list's length changes with it.
inline constexpr auto category = join(VirusA::Texts::category, std::array<std::string_view, 5>{"Organ", "Piano", "String", "FM", "Digital"});
inline constexpr std::array<std::string_view, 4> smoothMode{"Off", "On", "Auto", "Note"};
inline constexpr std::array<std::string_view, 4> filterRouting{"Serial 4", "Serial 6", "Parallel 4", "Split Mode"};
// The Virus TI's audio inputs followed by the two auxiliary buses.
inline constexpr std::array<std::string_view, 13> vocoderMode{"Off", "Oscillator", "Osc Hold", "Noise", "In L", "In L+R", "In R",
                                                              "Aux1 L", "Aux1 L+R", "Aux1 R", "Aux2 L", "Aux2 L+R", "Aux2 R"};
// clang-format on

}  // namespace Access::VirusC::Texts
