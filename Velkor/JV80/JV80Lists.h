/*
 * Holds option texts as compile-time arrays that parameter records and pages can both point to. A
 * text has no number beside it, so its place in the array stands for the value, and inserting or
 * swapping texts changes what stored values mean. Being inline, each array is one object across
 * the files that include it.
 */
#pragma once

// The short fixed lists that the voice and performance tables name in their records, so that
// a record's options and the list a page reads are the same texts.

#include <iterator>
#include <string_view>

namespace Velkor::JV80 {

inline constexpr std::string_view jv80ReverbTypes[] = {"Room 1", "Room 2", "Stage 1", "Stage 2", "Hall 1", "Hall 2", "Delay", "Pan Delay"};
inline constexpr std::string_view jv80ChorusTypes[] = {"Chorus 1", "Chorus 2", "Chorus 3"};
inline constexpr std::string_view jv80ChorusOuts[] = {"Mix", "Reverb"};
inline constexpr std::string_view jv80ToneCtrlDests[] = {"Off",       "Pitch",     "Cutoff", "Resonance", "Level",
                                                         "Pitch L1",  "Pitch L2",  "Filter L1", "Filter L2", "Amp L1",
                                                         "Amp L2",    "LFO1 Rate", "LFO2 Rate"};
inline constexpr std::string_view jv80LFOWaves[] = {"Tri", "Sine", "Saw", "Square", "RND1", "RND2"};
inline constexpr std::string_view jv80LFOOffsets[] = {"-100", "-50", "0", "+50", "+100"};
inline constexpr std::string_view jv80ToneRandomPitches[] = {"0",   "5",   "10",  "20",  "30",  "40",  "50",  "70",
                                                             "100", "200", "300", "400", "500", "600", "800", "1200"};
inline constexpr std::string_view jv80KeyFollows[] = {"-100", "-70", "-50", "-30", "-10", "0",   "10",  "20",
                                                      "30",   "40",  "50",  "70",  "100", "120", "150", "200"};
// Not interchangeable with jv80KeyFollows: "0" is at position 7 here and at 5 there.
inline constexpr std::string_view jv80TonePercents[] = {"-100", "-70", "-50", "-40", "-30", "-20", "-10", "0",
                                                        "10",   "20",  "30",  "40",  "50",  "70",  "100"};
// Stops the build when a text is dropped or added in one of these four, which would shift those
// after it; two swapped texts still pass.
static_assert(std::size(jv80ToneCtrlDests) == 13 && std::size(jv80ToneRandomPitches) == 16 && std::size(jv80KeyFollows) == 16 &&
              std::size(jv80TonePercents) == 15);

}  // namespace Velkor::JV80
