#pragma once

// The texts of the Virus B option lists as literal data, which its parameter tables, written as
// records, take as their options. A list that grows a Virus A list is that list followed by the
// Virus B's own rows, so that every Virus A value keeps its text; the knob and matrix
// destination lists of VirusB.h are built from those two.

#include <array>
#include <string_view>

#include "Access/VirusA/VirusATexts.h"

namespace Access::VirusB::Texts {

using VirusA::Texts::join;

inline constexpr std::array<std::string_view, 25> knobDestAdded{
    "Distortion Int",  "Ring Mod Mix", "Osc3 Volume",     "Osc3 Semitone",   "Osc3 Detune",     "Lfo1 Assign Amt", "Lfo2 Assign Amt",
    "Phaser Mix",      "Phaser Rate",  "Phaser Depth",    "Phaser Frequenc", "Phaser Feedback", "Phaser Spread",   "Rev Decay Time",
    "Reverb Damping",  "Reverb Color", "Reverb Feedback", "Second Balance",  "Arp Mode",        "Arp Pattern",     "Arp Clock",
    "Arp Note Length", "Arp Swing",    "Arp Octaves",     "Arp Hold"};
inline constexpr auto knobDest = join(VirusA::Texts::knobDest, knobDestAdded);
static_assert(knobDest.size() == 112);

inline constexpr std::array<std::string_view, 26> delayMode{
    "Off",         "Delay",       "Reverb",      "Reverb+Fdbk1", "Reverb+Fdbk2", "Delay 2:1",   "Delay 4:3",   "Delay 4:1",   "Delay 8:7",
    "Pattern 1+1", "Pattern 2+1", "Pattern 3+1", "Pattern 4+1",  "Pattern 5+1",  "Pattern 2+3", "Pattern 2+5", "Pattern 3+2", "Pattern 3+3",
    "Pattern 3+4", "Pattern 3+5", "Pattern 4+3", "Pattern 4+5",  "Pattern 5+2",  "Pattern 5+3", "Pattern 5+4", "Pattern 5+5"};

inline constexpr std::array<std::string_view, 8> saturationAdded{"Rectifier", "Bit Reducer", "Rate Reducer", "Rate+Follow",
                                                                 "Low Pass",  "Low+Follow",  "High Pass",    "High+Follow"};
inline constexpr auto saturation = join(VirusA::Texts::saturation, saturationAdded);

inline constexpr std::array<std::string_view, 12> distortion{"Off",    "Light",     "Soft",        "Middle",       "Hard",     "Digital",
                                                             "Shaper", "Rectifier", "Bit Reducer", "Rate Reducer", "Low Pass", "High Pass"};
inline constexpr auto inputFollow = join(VirusA::Texts::off, VirusA::Texts::inputSelect);
inline constexpr std::array<std::string_view, 4> fmModeHead{"Pos Tri", "Triangle", "Wave", "Noise"};
inline constexpr auto fmMode = join(fmModeHead, VirusA::Texts::inputSelect);

inline constexpr std::array<std::string_view, 26> modDestAdded{
    "Noise Color",   "Delay Color",   "A Boost Int",      "A Boost Tune",     "Dist Intens", "Ringmod Mix",  "Osc 3 Volume",
    "Osc 3 Pitch",   "Osc 3 Detune",  "LFO 1 Assign Amt", "LFO 2 Assign Amt", "Phaser Mix",  "Phaser Rate",  "Phaser Depth",
    "Phaser Freq",   "Phaser Feedbk", "Phaser Spread",    "Reverb Decay",     "Reverb Damp", "Reverb Color", "Reverb PreDelay",
    "Reverb Feedbk", "Sec Balance",   "Arp Note Length",  "Arp Swing Factor", "Arp Pattern"};
inline constexpr auto modDest = join(VirusA::Texts::modDest, modDestAdded);
static_assert(modDest.size() == 117);

}  // namespace Access::VirusB::Texts
