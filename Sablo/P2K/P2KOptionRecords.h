/*
 * Holds the option lists as compile-time constants and turns several of them into span records
 * that parameter tables can use. The lists come in two forms: records that carry their number, for
 * values with gaps, and bare texts whose position gives the number. From these, other tables are
 * derived by dropping leading entries or putting "Off" in front, so an edit to a base list reaches
 * the derived ones too. Each derived table keeps an entry's number equal to its number in the
 * related table, and the order of the bare lists is therefore part of the data.
 */
#pragma once

// The instrument's own numbered lists as literal data, which the parameter tables written as
// records take as their options. Texts are the instrument's display names, spacing and
// abbreviations included; the gaps in the numbers are values the instrument does not offer.

#include <array>
#include <span>
#include <string_view>

#include "ZVAPI/Parameters/Parm.h"

namespace Sablo::P2K {

// clang-format off
inline constexpr zv::OptionRecord filterTypeOptions[] = {
    {0, "Classic 4 LPF"}, {1, "Smooth 2 LPF"}, {2, "Steeper 6 LPF"}, {8, "Shallow 2 HPF"}, {9, "Deeper 4 HPF"},
    {16, "Band-pass1 2 BPF"}, {17, "Band-pass2 4BPF"}, {18, "ContraBand 6 BPF"}, {32, "Swept1oct 6 EQ+"},
    {33, "Swept2>1oct 6 EQ+"}, {34, "Swept3>1oct 6 EQ+"}, {64, "PhazeShift1 6 PHA"}, {65, "PhazeShift2 6 PHA"},
    {66, "BlissBatz 6 PHA"}, {72, "FlangerLite 6 FLG"}, {80, "Aah-Ay-Eeh 6 VOW"}, {81, "Ooh-To-Aah 6 VOW"},
    {127, "Off -- ---"}, {131, "AceOfBass 12 EQ+"}, {132, "MegaSweepz 12 LPF"}, {133, "EarlyRizer 12 LPF"},
    {134, "Millennium 12 LPF"}, {135, "MeatyGizmo 12 REZ"}, {136, "KlubKlassi 12 LPF"}, {137, "BassBox-303 12 LPF"},
    {138, "FuzziFace 12 DST"}, {139, "DeadRinger 12 REZ"}, {140, "TB-OrNot-TB 12 EQ+"}, {141, "Ooh-To-Eee 12 VOW"},
    {142, "BolandBass 12 EQ+"}, {143, "MultiQVox 12 VOW"}, {144, "TalkingHedz 12 VOW"}, {145, "ZoomPeaks 12 REZ"},
    {146, "DJAlkaline 12 EQ+"}, {147, "BassTracer 12 EQ+"}, {148, "RogueHertz 12 EQ+"}, {149, "RazorBlades 12 EQ-"},
    {150, "RadioCraze 12 EQ-"}, {151, "Eeh-To-Aah 12 VOW"}, {152, "UbuOrator 12 VOW"}, {153, "DeepBouche 12 VOW"},
    {154, "FreakShifta 12 PHA"}, {155, "CruzPusher 12 PHA"}, {156, "AngelzHairz 12 FLG"}, {157, "DreamWeava 12 FLG"},
    {158, "AcidRavage 12 REZ"}, {159, "BassOMatic 12 REZ"}, {160, "LucifersQ 12 REZ"}, {161, "ToothComb 12 REZ"},
    {162, "EarBender 12 WAH"}, {163, "KlangKling 12 SFX"},
};

// The patch cords' sources and destinations, the preset's and a layer's.
namespace Voice {

// Each entry here also stands in layerCordSrcOptions with the same number and text, so a change to
// one belongs in both lists.
inline constexpr zv::OptionRecord presetCordSrcOptions[] = {
    {0, "Off"}, {16, "Pitch Wheel"}, {17, "Mod Wheel"}, {18, "Pressure"}, {19, "Pedal"}, {20, "MidiA"}, {21, "MidiB"},
    {22, "Foot Sw 1"}, {23, "Foot Sw 2"}, {24, "Foot 1 FF"}, {25, "Foot 2 FF"}, {26, "Midi Vol"}, {27, "Midi Pan"},
    {28, "Midi Expr"}, {32, "MidiC"}, {33, "MidiD"}, {34, "MidiE"}, {35, "MidiF"}, {36, "MidiG"}, {37, "MidiH"},
    {38, "Foot Sw 3"}, {39, "Foot 3 FF"}, {40, "MidiI"}, {41, "MidiJ"}, {42, "MidiK"}, {43, "MidiL"}, {160, "DC Offset"},
};

// These numbers have their own meaning and cannot be read with the layer's list: 96 is "Arp Rate"
// here but "LFO 1 Rate" there, and 8 is "FXB Send 4" here but "KeySust" there.
inline constexpr zv::OptionRecord presetCordDestOptions[] = {
    {0, "Off"}, {1, "FXA Send 1"}, {2, "FXA Send 2"}, {3, "FXA Send 3"}, {4, "FXA Send 4"}, {5, "FXB Send 1"},
    {6, "FXB Send 2"}, {7, "FXB Send 3"}, {8, "FXB Send 4"}, {96, "Arp Rate"}, {97, "Arp Exten"}, {98, "Arp Velo"},
    {99, "Arp Gate"}, {100, "Arp Intvl"}, {112, "Beats Velo G1"}, {113, "Beats Velo G2"}, {114, "Beats Velo G3"},
    {115, "Beats Velo G4"}, {116, "Beats Xpose G1"}, {117, "Beats Xpose G2"}, {118, "Beats Xpose G3"},
    {119, "Beats Xpose G4"}, {120, "Beats Busy"}, {121, "Beats Vari"}, {128, "P Lag In"}, {129, "P Lag Amt"},
    {131, "P Ramp Rt"},
};

// Sources and destinations are numbered separately, though some numbers appear in both. 161 to
// 167, "Sum" to "Gain4X", have the same text as source and as destination, while 106 is "Lag0sum"
// as a source and "Lag0in" as a destination.
inline constexpr zv::OptionRecord layerCordSrcOptions[] = {
    {0, "Off"}, {4, "Xfade Rand"}, {8, "Key +"}, {9, "Key +-"}, {10, "Velo +"}, {11, "Velo +-"}, {12, "Velo <"},
    {13, "Release Velo"}, {14, "Gate"}, {16, "Pitch Wheel"}, {17, "Mod Wheel"}, {18, "Pressure"}, {19, "Pedal"},
    {20, "MidiA"}, {21, "MidiB"}, {22, "Foot Sw 1"}, {23, "Foot Sw 2"}, {24, "Foot 1 FF"}, {25, "Foot 2 FF"},
    {26, "Midi Vol"}, {27, "Midi Pan"}, {28, "Midi Expr"}, {32, "MidiC"}, {33, "MidiD"}, {34, "MidiE"}, {35, "MidiF"},
    {36, "MidiG"}, {37, "MidiH"}, {38, "Foot Sw 3"}, {39, "Foot 3 FF"}, {40, "MidiI"}, {41, "MidiJ"}, {42, "MidiK"},
    {43, "MidiL"}, {48, "Key Glide"}, {72, "Vol Env +"}, {73, "Vol Env +-"}, {74, "Vol Env <"}, {80, "Fil Env +"},
    {81, "Fil Env +-"}, {82, "Fil Env <"}, {88, "Aux Env +"}, {89, "Aux Env +-"}, {90, "Aux Env <"}, {96, "LFO1 +-"},
    {97, "LFO1 +"}, {98, "White Nz"}, {99, "Pink Nz"}, {100, "KeyRand 1"}, {101, "KeyRand 2"}, {104, "LFO2 +-"},
    {105, "LFO2 +"}, {106, "Lag0sum"}, {107, "Lag0"}, {108, "Lag1sum"}, {109, "Lag1"}, {128, "PLagOut"},
    {129, "PRampOut"}, {144, "Clk Dbl Whole"}, {145, "Clk Whole"}, {146, "Clk Half"}, {147, "Clk Quarter"},
    {148, "Clk 8th"}, {149, "Clk 16th"}, {150, "Clk Octal"}, {151, "Clk Quad"}, {160, "DC Offset"}, {161, "Sum"},
    {162, "Switch"}, {163, "Abs Val"}, {164, "Diode"}, {165, "FlipFlop"}, {166, "Quantize"}, {167, "Gain4X"},
};

// 168-191 are the amounts of the layer's own cords 1-24.
inline constexpr zv::OptionRecord layerCordDestOptions[] = {
    {0, "Off"}, {8, "KeySust"}, {47, "FinePtch"}, {48, "Pitch"}, {49, "Glide"}, {50, "Chorus Amt"}, {52, "Samp Start"},
    {53, "Samp Loop"}, {54, "Samp Retrig"}, {56, "Filt Freq"}, {57, "Filt Reson"}, {64, "Amp Vol"}, {65, "Amp Pan"},
    {66, "RTXfade"}, {72, "V Env Rates"}, {73, "V Env Atk"}, {74, "V Env Dcy"}, {75, "V Env Rel"}, {76, "V Env Sus"},
    {80, "F Env Rates"}, {81, "F Env Atk"}, {82, "F Env Dcy"}, {83, "F Env Rel"}, {84, "F Env Sus"}, {86, "F Env Trig"},
    {88, "Aux Env Rates"}, {89, "Aux Env Atk"}, {90, "Aux Env Dcy"}, {91, "Aux Env Rel"}, {92, "Aux Env Sus"},
    {94, "Aux Env Trig"}, {96, "LFO 1 Rate"}, {97, "LFO 1 Trig"}, {104, "LFO 2 Rate"}, {105, "LFO 2 Trig"},
    {106, "Lag0in"}, {108, "Lag1in"}, {161, "Sum"}, {162, "Switch"}, {163, "Abs Val"}, {164, "Diode"},
    {165, "FlipFlop"}, {166, "Quantize"}, {167, "Gain4X"},
    {168, "C01Amt"}, {169, "C02Amt"}, {170, "C03Amt"}, {171, "C04Amt"}, {172, "C05Amt"}, {173, "C06Amt"},
    {174, "C07Amt"}, {175, "C08Amt"}, {176, "C09Amt"}, {177, "C10Amt"}, {178, "C11Amt"}, {179, "C12Amt"},
    {180, "C13Amt"}, {181, "C14Amt"}, {182, "C15Amt"}, {183, "C16Amt"}, {184, "C17Amt"}, {185, "C18Amt"},
    {186, "C19Amt"}, {187, "C20Amt"}, {188, "C21Amt"}, {189, "C22Amt"}, {190, "C23Amt"}, {191, "C24Amt"},
};

}  // namespace Voice

// The position is the value: "Master" is 0, "Plate" is 6 and the last entry, "DelayVerb 9", is 44.
// Inserting or removing a text renumbers those after it. "Master" must stay first, because the
// setup's record drops the first entry.
inline constexpr std::string_view fxATypeOptions[] = {
    "Master", "Room 1", "Room 2", "Room 3", "Hall 1", "Hall 2", "Plate", "Delay", "Panning Delay", "Multitap 1",
    "Multitap Pan", "3 Tap", "3 Tap Pan", "Soft Room", "Warm Room", "Perfect Room", "Tiled Room", "Hard Plate",
    "Warm Hall", "Spacious Hall", "Bright Hall", "Brt Hall Pan", "Bright Plate", "BBall Court", "Gymnasium", "Cavern",
    "Concert 9", "Concert 10 Pan", "Reverse Gate", "Gate 2", "Gate Pan", "Concert 11", "MediumConcert",
    "Large Concert", "Lg Concert Pan", "Canyon", "DelayVerb 1", "DelayVerb 2", "DelayVerb 3", "DelayVerb4Pan",
    "DelayVerb5Pan", "DelayVerb 6", "DelayVerb 7", "DelayVerb 8", "DelayVerb 9",
};

// Numbered by position like the A types, but independently of them: "Delay" is 7 there and 18
// here. The values run from 0 to 32, and "Master" must stay first here too.
inline constexpr std::string_view fxBTypeOptions[] = {
    "Master", "Chorus 1", "Chorus 2", "Chorus 3", "Chorus 4", "Chorus 5", "Doubling", "Slapback", "Flange 1",
    "Flange 2", "Flange 3", "Flange 4", "Flange 5", "Flange 6", "Flange 7", "Big Chorus", "Symphonic", "Ensemble",
    "Delay", "Delay Stereo", "Delay Stereo 2", "Panning Delay", "Delay Chorus", "Pan Dly Chrs 1", "Pan Dly Chrs 2",
    "DualTap 1/3", "DualTap 1/4", "Vibrato", "Distortion 1", "Distortion 2", "DistortedFlange", "DistortedChorus",
    "DistortedDouble",
};

// The numbers are the ROM identifiers that the name lookups and the models use, so they must match
// the headers of the name files. The built-in ROM of each model in the family is among them. A ROM
// may be listed without having names: its presets are then shown by number.
inline constexpr zv::OptionRecord romOptions[] = {
    {0, "User"}, {2, "Audity Xtreme"}, {3, "Audity (A2000)"}, {4, "Composer"}, {5, "Protozoa"}, {6, "Definitive B3"},
    {7, "Extreme Lead (XL1/Turbo)"}, {8, "Sounds of the ZR"}, {9, "World Expedition"}, {10, "Orchestral V1"},
    {11, "Orchestral V2"}, {13, "Pure Phatt"}, {14, "Extreme Lead V2/V3"}, {15, "Pure Phatt 2/3"},
    {16, "Zephrin Project"}, {17, "Composer V2 / Proteus Pop"}, {18, "Vintage Collection"}, {19, "Protean Drums"},
    {54, "Shock Treatment"}, {64, "Holy Grail Piano"}, {65, "Techno Synth Construction Yard"}, {66, "Velmarsk"},
    {67, "Beat Garden"},
};
// clang-format on

/// The ROMs behind -1 "Off": the preset's riff ROM.
inline constexpr auto offRomRecords = [] {
  // The size follows romOptions, with one place more for "Off": 23 ROMs make 24 entries. A ROM
  // added above therefore needs no change here.
  std::array<zv::OptionRecord, std::size(romOptions) + 1> all{};
  all[0] = {-1, "Off"};
  // Only the position moves up by one; each record keeps its own number, so "User" sits at index 1
  // and is still 0.
  for (std::size_t k = 0; k < std::size(romOptions); ++k) all[k + 1] = romOptions[k];
  return all;
}();

// clang-format off
inline constexpr std::string_view tempoDivisionTexts[] = {
    "8/1", "4/1D", "8/1T", "4/1", "2/1D", "4/1T", "2/1", "1/1D", "2/1T", "1/1", "1/2D", "1/1T", "1/2",
    "1/4D", "1/2T", "1/4", "1/8D", "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32",
};
// clang-format on
/// "2/1" ... "1/32": the tempo divisions from the seventh on.
inline constexpr std::span<const std::string_view> noteValueTexts = std::span(tempoDivisionTexts).subspan(6);
/// "Off", then the note values.
inline constexpr auto noteValueOffTexts = [] {
  // Nineteen note values and "Off" make twenty texts.
  std::array<std::string_view, noteValueTexts.size() + 1> all{};
  all[0] = "Off";
  // Here the shift does set the value, because these texts are numbered by position. "1/4" is at
  // index 9 of noteValueTexts and lands at 10, the number noteValueRecord gives it by counting
  // from 1. The two records thus agree on each note value and differ only in whether 0 exists.
  for (std::size_t k = 0; k < noteValueTexts.size(); ++k) all[k + 1] = noteValueTexts[k];
  return all;
}();
/// 1 "2/1" ... 19 "1/32", no 0.
inline constexpr zv::SpanRecord noteValueRecord = zv::optsRecord(noteValueTexts, 1);
/// 0 "Off", 1 "2/1" ... 19 "1/32".
inline constexpr zv::SpanRecord noteValueOffRecord = zv::optsRecord(noteValueOffTexts);

/// The preset's FX types: 0 "Master" on.
inline constexpr zv::SpanRecord fxATypeRecord = zv::optsRecord(fxATypeOptions);
// The numbers start at 0, the default when no first number is given.
inline constexpr zv::SpanRecord fxBTypeRecord = zv::optsRecord(fxBTypeOptions);
/// The setup's FX types: without "Master", each at its preset number from 1.
inline constexpr zv::SpanRecord setupFxATypeRecord = zv::optsRecord(std::span(fxATypeOptions).subspan(1), 1);
// Dropping "Master" and starting at 1 cancel out: "Doubling" is 6 here and in fxBTypeRecord.
// Without the 1 each type would come out one too low.
inline constexpr zv::SpanRecord setupFxBTypeRecord = zv::optsRecord(std::span(fxBTypeOptions).subspan(1), 1);
// The preset map uses this record both as the range of a program's ROM and as the pool for random
// ROMs, so an added ROM can turn up in random maps as well.
inline constexpr zv::SpanRecord romRecord = zv::optsRecord(romOptions);
// Unlike romRecord this one admits -1, which is not a ROM. riffSpan() given -1 looks for a section
// headed "-1" and, finding none, offers plain numbers and "Off".
inline constexpr zv::SpanRecord offRomRecord = zv::optsRecord(offRomRecords);

}  // namespace Sablo::P2K
