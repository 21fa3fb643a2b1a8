/*
 * Keeps option texts in compile-time arrays where a text's position is the value it names, so the
 * order is as much a part of the data as the spelling. Two helpers, join and dropLast, derive
 * longer lists from shorter ones: a change to inputSelect carries into vocoderMode, and one to
 * clock into delayClock and lfoClock. The views point at string literals, which last as long as
 * the program, so copying a view is enough and no list owns memory. Where an array states its
 * length, one text too many fails to compile, but one too few leaves an empty view at the end.
 */
#pragma once

// The texts of the Virus A option lists as literal data, which its parameter tables, written as
// records, take as their options; the Virus B, C and TI lists that repeat or grow a Virus A list
// are made from these. VirusA.h builds from them only the lists it hands out: the LFO shapes,
// the clock values, the modulation sources and destinations and the knob destinations.

#include <array>
#include <cstddef>
#include <string_view>

namespace Access::VirusA::Texts {

// Puts b behind a and takes both lengths from the argument types, so a derived list's size follows
// its sources by itself. The texts of a keep their positions, while those of b move up by A: in
// vocoderMode, with A = 4, position 0 of inputSelect becomes 4.
template <std::size_t A, std::size_t B>
constexpr std::array<std::string_view, A + B> join(const std::array<std::string_view, A>& a, const std::array<std::string_view, B>& b) {
  // The elements start as empty views; the two loops below fill 0 to A - 1 and A to A + B - 1,
  // which together cover the whole array.
  std::array<std::string_view, A + B> out{};
  for (std::size_t k = 0; k < A; ++k) out[k] = a[k];
  for (std::size_t k = 0; k < B; ++k) out[A + k] = b[k];
  return out;
}

// Shortens a list by its final text without disturbing the positions of the others. N must be at
// least 1, because N - 1 is unsigned and would wrap round for 0; a list of one text gives an empty
// array.
template <std::size_t N>
constexpr std::array<std::string_view, N - 1> dropLast(const std::array<std::string_view, N>& a) {
  std::array<std::string_view, N - 1> out{};
  // The bound is written k + 1 < N, so that the last index copied is N - 2: for the 17 clock
  // texts, 0 to 15.
  for (std::size_t k = 0; k + 1 < N; ++k) out[k] = a[k];
  return out;
}

inline constexpr std::array<std::string_view, 7> saturation{"Off", "Light", "Soft", "Middle", "Hard", "Digital", "Shaper"};
// Values 0 to 16. The three favourites close the list at 14 to 16; a text inserted before them
// would shift them and give existing values another name.
inline constexpr std::array<std::string_view, 17> category{"Off",   "Lead",    "Bass",         "Pad",          "Decay",       "Pluck",
                                                           "Acid",  "Classic", "Arpeggiator",  "EFX",          "Drums",       "Percussion",
                                                           "Input", "Vocoder", "Favourites 1", "Favourites 2", "Favourites 3"};
inline constexpr std::array<std::string_view, 6> keyMode{"Poly", "Mono 1", "Mono 2", "Mono 3", "Mono 4", "Hold"};
inline constexpr std::array<std::string_view, 4> filterMode{"Low Pass", "Hi Pass", "Band Pass", "Band Stop"};
// The shapes that have a name of their own, at values 0 to 5. virusLfoShapeIso makes one named
// case per text here and shows higher values as numbered waves starting with "Wave 3" for 6, so
// adding or removing a shape also means adjusting the offset there.
inline constexpr std::array<std::string_view, 6> lfoShape{"Sine", "Triangle", "Saw", "Square", "S&H", "S&G"};
// Three sources with three texts each, in the order left, both, right. Position / 3 picks the
// source and position % 3 the side: 7 gives 2 and 1, which is "Aux2 L + R". vocoderMode relies on
// this list as its tail.
inline constexpr std::array<std::string_view, 9> inputSelect{"In L",   "In L + R", "In R",       "Aux1 L", "Aux1 L + R",
                                                             "Aux1 R", "Aux2 L",   "Aux2 L + R", "Aux2 R"};
// The vocoder modes that name no input. They stand apart so that the inputs can follow them
// without being typed a second time.
inline constexpr std::array<std::string_view, 4> vocoderModeHead{"Off", "Oscillator", "Osc Hold", "Noise"};
// Thirteen texts: 0 to 3 come from the head and 4 to 12 are the inputs, so an input's value here
// is its position in inputSelect plus 4. "Aux1 L", for example, is 3 there and 7 here. Off has to
// stay at 0, the value at which virusVocoderController hides its other controls.
inline constexpr auto vocoderMode = join(vocoderModeHead, inputSelect);
// The note values are grouped by kind and not sorted by length: 0 to 5 run from 1/64 to 1/2, 6 to
// 9 are the multiples of three from 3/64 to 3/8, and 10 to 14 are the thirds from 1/24 to 2/3. 3/4
// and 1/1 come last. There is no Off here; the lists that need one put it in front.
inline constexpr std::array<std::string_view, 17> clock{"1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "3/64", "3/32", "3/16",
                                                        "3/8",  "1/24", "1/12", "1/6", "1/3", "2/3", "3/4",  "1/1"};
// A list of one, so that join can put Off in front of the clock texts. join accepts arrays of
// string views only, not a bare literal.
inline constexpr std::array<std::string_view, 1> off{"Off"};
// Off, then the clock texts without the last one, 1/1: 17 texts again, but shifted by one. Value 1
// is "1/64", which is 0 in clock, and the highest value, 16, is "3/4".
inline constexpr auto delayClock = join(off, dropLast(clock));
// Twenty texts: Off at 0, the 17 clock texts at 1 to 17, then two longer ones. Value 17 is "1/1",
// 18 is "2/1" and 19 is "4/1". Up to 16 the values mean the same as in delayClock.
inline constexpr auto lfoClock = join(join(off, clock), std::array<std::string_view, 2>{"2/1", "4/1"});
// Values 0 to 27. Off must stay first, because virusModsController takes a source of 0 for an
// unused slot and hides its destinations and amounts. The controllers fill 1 to 18 with pitch bend
// and pressure among them, and the sound's own sources follow from "Amp Env" at 19.
inline constexpr std::array<std::string_view, 28> modSource{
    "Off",        "Pitch Bend", "Chan Press", "Mod Wheel", "Breath",  "Ctrlr 3",  "Foot Pedal", "Data Entry", "Balance",   "Ctrlr 9",
    "Expression", "Ctlr 12",    "Ctlr 13",    "Ctlr 14",   "Ctlr 15", "Ctlr 16",  "Hold Pedal", "Porta Sw",   "Sus Pedal", "Amp Env",
    "Filt Env",   "LFO 1",      "LFO 2",      "LFO 3",     "Velo On", "Velo Off", "Key Follow", "Random"};
// Values 0 to 90, roughly in the order of the signal path: oscillators from 6, filters from 24,
// envelopes from 33, LFOs from 43, effects from 62, velocity amounts from 72 and the matrix's own
// amounts from 82. The last three, from "Osc Init Phase" at 88, stand outside those groups. Off
// has to be 0, since virusModsController dims an amount whose destination is 0.
inline constexpr std::array<std::string_view, 91> modDest{"Off",
                                                          "Patch Vol",
                                                          "Chan Vol",
                                                          "Pan",
                                                          "Transpose",
                                                          "Porta",
                                                          "Osc 1 Shape",
                                                          "Osc 1 PW",
                                                          "Osc 1 Wave Sel",
                                                          "Osc 1 Pitch",
                                                          "Osc 1 KeyFol",
                                                          "Osc 2 Shape",
                                                          "Osc 2 PW",
                                                          "Osc 2 Wave Sel",
                                                          "Osc 2 Pitch",
                                                          "Osc 2 Detune",
                                                          "Osc 2 FM Amt",
                                                          "Osc 2 Env Amt",
                                                          "FM Env Amt",
                                                          "Osc 2 KeyFol",
                                                          "Osc Balance",
                                                          "Sub Volume",
                                                          "Osc Volume",
                                                          "Noise Volume",
                                                          "Filter 1 Cutoff",
                                                          "Filter 2 Cutoff",
                                                          "Filter 1 Reson",
                                                          "Filter 2 Reson",
                                                          "F1 Env Amt",
                                                          "F2 Env Amt",
                                                          "F1 KeyFol",
                                                          "F2 KeyFol",
                                                          "Filter Balance",
                                                          "F Env Attack",
                                                          "F Env Decay",
                                                          "F Env Sustain",
                                                          "F Env Sus Time",
                                                          "F Env Release",
                                                          "Amp Env Attack",
                                                          "Amp Env Decay",
                                                          "Amp Env Sustain",
                                                          "Amp Env Sus Time",
                                                          "Amp Env Release",
                                                          "LFO 1 Rate",
                                                          "LFO 1 Smmtry",
                                                          "LFO 1→Osc 1 Pitch",
                                                          "LFO 1→Osc 2 Pitch",
                                                          "LFO 1→PW",
                                                          "LFO 1→Reson",
                                                          "LFO 1→Filter Gain",
                                                          "LFO 2 Rate",
                                                          "LFO 2 Smmtry",
                                                          "LFO2→Shape",
                                                          "LFO2→FM Amt",
                                                          "LFO2→Cutoff 1",
                                                          "LFO2→Cutoff 2",
                                                          "LFO2→Pan",
                                                          "LFO 3 Rate",
                                                          "LFO 3 Assign Amt",
                                                          "Unison Detune",
                                                          "Uni Spread",
                                                          "Unison LFO Phase",
                                                          "Chorus Mix",
                                                          "Chorus Rate",
                                                          "Chorus Depth",
                                                          "Chorus Delay",
                                                          "Chorus Feedback",
                                                          "FX Send",
                                                          "Delay Time",
                                                          "Delay Feedback",
                                                          "Delay Rate",
                                                          "Delay Depth",
                                                          "Velo→Osc1 Sh",
                                                          "Velo→Osc2 Sh",
                                                          "Velo→PW",
                                                          "Velo→FM",
                                                          "Velo→F1 Env",
                                                          "Velo→F2 Env",
                                                          "Velo→Reso 1",
                                                          "Velo→Reso 2",
                                                          "Velo→Amp",
                                                          "Velo Pan",
                                                          "Assign 1 Amt 1",
                                                          "Assign 2 Amt 1",
                                                          "Assign 2 Amt 2",
                                                          "Assign 3 Amt 1",
                                                          "Assign 3 Amt 2",
                                                          "Assign 3 Amt 3",
                                                          "Osc Init Phase",
                                                          "Punch Intens",
                                                          "Ring Mod"};
// A list of its own, not a variant of modDest: values 1 to 13 are controllers, which modDest does
// not offer, and parameters found in both have different numbers and often different spellings.
// "Pan" is 16 here and 3 there, "Ring Mod" 82 here and 90 there. A value therefore must never be
// carried from one list to the other without translating it by meaning.
inline constexpr std::array<std::string_view, 87> knobDest{"Off",
                                                           "Mod Wheel",
                                                           "Breath",
                                                           "Ctrl 3",
                                                           "Foot",
                                                           "Data",
                                                           "Balance",
                                                           "Ctrl 9",
                                                           "Expression",
                                                           "Ctrl 12",
                                                           "Ctrl 13",
                                                           "Ctrl 14",
                                                           "Ctrl 15",
                                                           "Ctrl 16",
                                                           "Patch Volume",
                                                           "Channel Volume",
                                                           "Pan",
                                                           "Transpose",
                                                           "Portamento",
                                                           "Unison Detune",
                                                           "Unison Pan Sprd",
                                                           "Unison Lfo Phase",
                                                           "Chorus Mix",
                                                           "Chorus Rate",
                                                           "Chorus Depth",
                                                           "Chorus Delay",
                                                           "Chorus Feedback",
                                                           "Effect Send",
                                                           "Delay Time",
                                                           "Delay Feedback",
                                                           "Delay Rate",
                                                           "Delay Depth",
                                                           "Osc1 Wav Select",
                                                           "Osc1 Pulse Width",
                                                           "Osc1 Semitone",
                                                           "Osc1 Keyfollow",
                                                           "Osc2 Wav Select",
                                                           "Osc2 Pulse Width",
                                                           "Osc2 Env Amount",
                                                           "Fm Env Amount",
                                                           "Osc2 Keyfollow",
                                                           "Noise Volume",
                                                           "Filt1 Resonance",
                                                           "Filt2 Resonance",
                                                           "Filt1 Env Amount",
                                                           "Filt2 Env Amount",
                                                           "Filt1 Keyfollow",
                                                           "Filt2 Keyfollow",
                                                           "Lfo1 Smmtry",
                                                           "Lfo1→Osc1",
                                                           "Lfo1→Osc2",
                                                           "Lfo1→Puls Width",
                                                           "Lfo1→Resonance",
                                                           "Lfo1→Filt Gain",
                                                           "Lfo2 Smmtry",
                                                           "Lfo2→Shape",
                                                           "Lfo2→Fm Amount",
                                                           "Lfo2→Cutoff1",
                                                           "Lfo2→Cutoff2",
                                                           "Lfo2→Pan",
                                                           "Lfo3 Rate",
                                                           "Lfo3 Osc Amount",
                                                           "Osc1 Shape Vel",
                                                           "Osc2 Shape Vel",
                                                           "Puls Width Vel",
                                                           "Fm Amount Vel",
                                                           "Filt1 Env Vel",
                                                           "Filt2 Env Vel",
                                                           "Resonance1 Vel",
                                                           "Resonance2 Vel",
                                                           "Amplifier Vel",
                                                           "Pan Vel",
                                                           "Assign1 Amt1",
                                                           "Assign2 Amt1",
                                                           "Assign2 Amt2",
                                                           "Assign3 Amt1",
                                                           "Assign3 Amt2",
                                                           "Assign3 Amt3",
                                                           "Clock Tempo",
                                                           "Input Thru",
                                                           "Osc Init Phase",
                                                           "Punch Intensity",
                                                           "Ring Mod",
                                                           "Noise Color",
                                                           "Delay Color",
                                                           "Analog Boost Int",
                                                           "Analog Boost Tune"};

// Five output pairs with three texts each, laid out like inputSelect: position / 3 picks the pair
// and position % 3 gives left, both or right. 10 gives 3 and 1, which is "Aux1 L + R". The aux
// pairs start at 9 here but at 3 in inputSelect.
inline constexpr std::array<std::string_view, 15> output{"Out1 L",     "Out1 L + R", "Out1 R",     "Out2 L",     "Out2 L + R",
                                                         "Out2 R",     "Out3 L",     "Out3 L + R", "Out3 R",     "Aux1 L",
                                                         "Aux1 L + R", "Aux1 R",     "Aux2 L",     "Aux2 L + R", "Aux2 R"};

}  // namespace Access::VirusA::Texts
