#pragma once

// The SY77/TG77 voice's parameter lists and the name tables its parameters, pages and the
// multi share. Every value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations and literal tables here: the parameter tables include this
// header, and a table unit must stay cheap to compile. The voice's format, messages and bank
// are in TG77Voice.h.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
struct Parms;
}  // namespace zv

namespace Omberly::TG77 {

// ---- Name tables ----

/// The texts of `structure`: the eleven voice modes.
inline constexpr std::string_view voiceModeNames[] = {
    "1AFM mono",  "2AFM mono",  "4AFM mono",  "1 AFM poly",     "2 AFM poly",     "1AWM poly",
    "2AWM poly",  "4AWM poly",  "1AFM 1AWM poly", "2AFM 2AWM poly", "Drum Set",
};

inline constexpr std::string_view chorusTypeNames[] = {"0: Through", "1: Chorus", "2: Flanger", "3: Symphonic", "4: Tremolo"};

// Type 16 keeps the instrument's own spelling.
inline constexpr std::string_view reverbTypeNames[] = {
    "0: Through",
    "1: Reverb Hall",
    "2: Reverb Room",
    "3: Reverb Plate",
    "4: Reverb Church",
    "5: Reverb Club",
    "6: Reverb Stage",
    "7: Reverb Bathroom",
    "8: Reverb Metal",
    "9: Single Delay",
    "10: Delay L, R",
    "11: Stereo Echo",
    "12: Doubler 1",
    "13: Doubler 2",
    "14: Ping-Pong Echo",
    "15: Pan Reflection",
    "16: Early Relection",
    "17: Gate Reverb",
    "18: Reverse Gate",
    "19: Feedb. Early Refl.",
    "20: Feedbk Gate",
    "21: Feedbk Reverse",
    "22: Single Delay & Reverb",
    "23: Delay L/R & Reverb",
    "24: Tunnel Reverb",
    "25: Tone Control 1",
    "26: Single Delay + Tone Ctrl 1",
    "27: Delay L/R + Tone Ctrl 1",
    "28: Tone Ctrl 2",
    "29: Single Delay + Tone Ctrl 2",
    "30: Delay L/R + Tone Ctrl 2",
    "31: Distort + Reverb",
    "32: Distort + Single Delay",
    "33: Distort + Delay L/R",
    "34: Distortion",
    "35: Ind Delay",
    "36: Ind Tone Control",
    "37: Ind Distortion",
    "38: Ind Reverb",
    "39: Ind Delay & Reverb",
    "40: Ind Reverb & Delay",
};

/// Row t: what a chorus of type t starts its four parameters with.
inline constexpr int chorusTypeDefaults[][4] = {{9, 99, 20, 0}, {5, 65, 30, 0}, {11, 60, 6, 35}, {3, 80, 0, 0}, {24, 50, 2, 0}};

/// Row t: what a reverb of type t starts its three parameters with.
inline constexpr int reverbTypeDefaults[][3] = {
    {20, 0, 6},    {20, 9, 29},   {12, 9, 20},   {15, 9, 10},  {24, 6, 48},   {15, 8, 20},  {19, 5, 10},   {12, 11, 16},
    {19, 14, 10},  {25, 25, 20},  {32, 64, 0},   {30, 32, 36}, {20, 0, 6},    {32, 64, 6},  {38, 18, 64},  {25, 20, 0},
    {19, 13, 20},  {21, 13, 20},  {21, 13, 20},  {19, 13, 48}, {21, 13, 48},  {21, 13, 48}, {16, 38, 70},  {12, 19, 38},
    {20, 38, 70},  {7, 6, 5},     {8, 38, 0},    {8, 74, 48},  {1, 6, 12},    {1, 50, 48},  {2, 50, 48},   {20, 100, 50},
    {75, 30, 100}, {75, 51, 100}, {100, 0, 7},   {38, 35, 30}, {7, 5, 6},     {100, 100, 6}, {20, 16, 7},  {38, 64, 20},
    {20, 38, 64},
};

inline constexpr std::string_view lfoWaveNames[] = {"Triangle", "Saw Down", "Saw Up", "Square", "Sine", "Sample&Hold"};
inline constexpr std::string_view lfo2WaveNames[] = {"Triangle", "Saw Down", "Square", "Sample&Hold"};
inline constexpr std::string_view waveSrcNames[] = {"Preset", "Card", "AFM"};

inline constexpr std::string_view presetWaveNames[] = {
    "1: Piano",      "2: Trumpet",    "3: Mute Tp",   "4: Horn",       "5: Flugel",    "6: Trombone",   "7: Brass",
    "8: Flute",      "9: Clarinet",   "10: Tenor Sax", "11: Alto Sax", "12: GtrSteel", "13: EG Sngl",   "14: EG Humbk",
    "15: EG Harmo",  "16: EG mute",   "17: E.Bass",   "18: Thumping",  "19: Popping",  "20: Fretless",  "21: Wood Bass",
    "22: Shamisen",  "23: Koto",      "24: Violin",   "25: Pizz",      "26: Strings",  "27: AnlgBass",  "28: Anlg Brs",
    "29: Chorus",    "30: Itopia",    "31: Vib",      "32: Marimba",   "33: Tubular",  "34: Cele Wv",   "35: HarpsiWv",
    "36: E.P. Wv",   "37: Pipe Wv",   "38: Organ Wv", "39: Tuba Wv",   "40: Picco Wv", "41: S.Sax Wv",  "42: BassonWv",
    "43: Reco Wv",   "44: MuteTpWv",  "45: GutWv",    "46: 12Str Wv",  "47: Bass Wv",  "48: Cello Wv",  "49: ContraWv",
    "50: Xylo Wv",   "51: Glock Wv",  "52: Harp Wv",  "53: Sitar Wv",  "54: StlDrmWv", "55: MtReedWv",  "56: OhAttack",
    "57: AnlgSaw1",  "58: AnlgSaw2",  "59: Digital1", "60: Digital2",  "61: Digital3", "62: Pulse 10",  "63: Pulse 25",
    "64: Pulse 50",  "65: Tri",       "66: Piano Np", "67: E.P. Np",   "68: Vibe Np",  "69: DmpPiano",  "70: Bottle 1",
    "71: Bottle 2",  "72: Bottle 3",  "73: Tube",     "74: Vocal Ga",  "75: Vocal Ba", "76: Sax trans", "77: Bow trans",
    "78: Bulb",      "79: Tear",      "80: Bamboo",   "81: Cup Echo",  "82: Digi Atk", "83: Temp Ra",   "84: Giri",
    "85: Water",     "86: Steam",     "87: Narrow",   "88: Airy",      "89: Styroll",  "90: Noise",     "91: Bell mix",
    "92: Haaa",      "93: BD1",       "94: BD2",      "95: BD3",       "96: BD4",      "97: SD1",       "98: SD2",
    "99: SD3",       "100: SD roll",  "101: Rim",     "102: Tom 1",    "103: Tom 2",   "104: HHclosed", "105: HH open",
    "106: Crash",    "107: Ride",     "108: Claps",   "109: Cowbell",  "110: Tmbrn",   "111: Shaker",   "112: Analg Perc",
};

/// The 64 preset micro tunings, in the instrument's order (the flats are U+266D).
inline constexpr std::string_view microTuningNames[] = {
    "1. Equal Temp",   "2. P Major C",    "3. P Major D♭",  "4. P Major D",   "5. P Major E♭",  "6. P Major E",
    "7. P Major F",    "8. P Major G♭",   "9. P Major G",   "10. P Major A♭", "11. P Major A",  "12. P Major B♭",
    "13. P Major B",   "14. P Minor A",   "15. P Minor B♭", "16. P Minor B",  "17. P Minor C",  "18. P Minor D♭",
    "19. P Minor D",   "20. P Minor E♭",  "21. P Minor E",  "22. P Minor F",  "23. P Minor G♭", "24. P Minor G",
    "25. P Minor A♭",  "26. Mean T C",    "27. Mean T D♭",  "28. Mean T D",   "29. Mean T E♭",  "30. Mean T E",
    "31. Mean T F",    "32. Mean T G♭",   "33. Mean T G",   "34. Mean T A♭",  "35. Mean T A",   "36. Mean T B♭",
    "37. Mean T B",    "38. Pythago C",   "39. Pythago D♭", "40. Pythago D",  "41. Pythago E♭", "42. Pythago E",
    "43. Pythago F",   "44. Pythago G♭",  "45. Pythago G",  "46. Pythago A♭", "47. Pythago A",  "48. Pythago B♭",
    "49. Pythago B",   "50. Werckmeist",  "51. Kirnberger", "52. Vallotti&Y", "53. 1/4 Shift",  "54. 1/4 Tone",
    "55. 1/8 Tone",    "56. JustAdjust",  "57. Big Chord",  "58. Log Equal",  "59. 1/4 Tonelo", "60. Harmonic A",
    "61. Reverse",     "62. Far East",    "63. Blue",       "64. EP AWM2",
};

/// "CC 0" ... "CC 120", then "Aftertouch": the eight control sources of the common block.
const std::vector<std::string>& ctrlSourceNames();
/// "Internal 1", "Internal 2", then the 64 preset tunings.
const std::vector<std::string>& microNames();
/// "Off", "1" ... "8".
const std::vector<std::string>& outSelectNames();
/// "Wave 1" ... "Wave 128": a card's waves have no names of their own.
const std::vector<std::string>& cardWaveNames();
/// The operator input sources by value; the values between have no text.
const std::map<int, std::string>& opSrcOptions();

/// Picture file names: the algorithms 1-45, the operator waves 1-16 and the effect modes 0-3.
const std::vector<std::string>& algoImages();
const std::vector<std::string>& fmWaveImages();
const std::vector<std::string>& fxModeImages();
/// prefix, k + 1, ".pdf".
std::string imageName(int k, std::string_view prefix);
/// "Off" for 0, else the number.
std::string offOrNumber(int n);
/// Where the option pictures of the voice are found: this library's own files.
const std::optional<std::string>& pictureFolder();

// ---- Parameter lists ----
//
// No parameter has a label or a packing of its own: `b` is the byte within the parameter's
// record, `p` the record's address in a parameter change, extra 0 the number within the
// record and extra 1 = 2 a value over two bytes. The voice format places each record.

/// Everything of a voice, in this order: `structure`, the 24 common parameters, the element
/// common blocks, the AFM element common blocks, the operators, the AWM elements, the
/// element filters, the effects and the 61 drum notes.
const zv::Parms& voiceParms();
/// `rhythm/K/...` for the notes K = 0-60: eight bytes each from byte 66.
const zv::Parms& drumNoteParms();
/// `element/E/common/...`: level, tuning, limits, pan and outputs of the four elements.
const zv::Parms& elementCommonParms();
/// `element/E/fm/common/...`: algorithm, pitch envelope and LFOs of the AFM elements.
const zv::Parms& afmElementParms();
/// `element/E/fm/op/O/...`: the six operators of each of the four elements.
const zv::Parms& afmOpParms();
/// `fm/op/O/...` of one element; the index is not used, as every element has the same.
zv::Parms elementOpParms(int element);
/// The 45 parameters of one operator block; only their record address depends on `op`.
zv::Parms opParms(int op);
/// `element/E/wave/...`: wave and amplitude parts of the AWM elements.
const zv::Parms& awmElementParms();
/// `filter/0/...`, `filter/1/...` and `filter/common/...` of one element.
const zv::Parms& filterParms();
/// The filters of both element kinds, `element/E/fm/filter/...` and `element/E/wave/filter/...`.
const zv::Parms& elementFilterParms();
/// `fx/...`: mode, two choruses, two reverbs and the two mix switches, bytes 11-39.
const zv::Parms& voiceFxParms();
/// Chorus block `n` (0-1) with bytes 1-7; its numbers already carry 7n, its bytes do not.
zv::Parms chorusParms(int n);
/// Reverb block `n` (0-1) with bytes 15-20; its numbers already carry 6n, its bytes do not.
zv::Parms reverbParms(int n);

}  // namespace Omberly::TG77
