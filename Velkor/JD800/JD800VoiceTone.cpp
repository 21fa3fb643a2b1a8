// The JD-800 tone block: 72 bytes, one per parameter except the wave number, which spreads
// seven bits over each of bytes 15 and 16. Records only; the runtime list is made from them
// once, on first use.

#include <string_view>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JD800 {
namespace {

using namespace zv;
using namespace zv::sp;

// A name's position is the number the tone stores, so the order is data: "Syn Saw 1" is 0 and
// "Wind Chime" 107, and inserting or dropping a name shifts every later one. The record at byte 15
// and internalWaveOptions both read this array, which keeps range and menu in step.
constexpr std::string_view waves[] = {
    "Syn Saw 1",   "Syn Saw 2",   "FAT Saw",     "FAT Square",  "Syn Pulse 1", "Syn Pulse2",  "Syn Pulse3",  "Syn Pulse4",
    "Syn Pulse5",  "Pulse Mod",   "Triangle",    "Syn Sine",    "Soft Pad",    "Wire Str",    "MIDI Clav",   "Spark Vox1",
    "Spark Vox2",  "Syn Sax",     "Clav Wave",   "Cello Wave",  "Bright Digi", "Cutters",     "Syn Bass",    "Rad Hose",
    "Vocal Wave",  "Wally Wave",  "Brusky Ip",   "Digiwave",    "Can Wave 1",  "Can Wave 2",  "EML 5th",     "Wave Scan",
    "Nasty",       "Wave Table",  "Fine Wine",   "Funk Bass 1", "Funk Bass 2", "Strat Sust",  "Harp Harm",   "Full Organ",
    "Full Draw",   "Doo",         "Zzz Vox",     "Org Vox",     "Male Vox",    "Kalimba",     "Xylo",        "Marim Wave",
    "Log Drum",    "AgogoBells",  "Bottle Hit",  "Gamelan 1",   "Gamelan 2",   "Gamelan 3",   "Tabla",       "Pole lp",
    "Pluck Harp",  "Nylon Str",   "Hooky",       "Muters",      "Klack Wave",  "Crystal",     "Digi Bell",   "FingerBell",
    "Digi Chime",  "Bell Wave",   "Org Bell",    "Scrape Gut",  "Strat Atk",   "Hellow Bs",   "Piano Atk",   "EP Hard",
    "Clear Keys",  "EP Distone",  "Flute Push",  "Shami",       "Wood Crak",   "Kimba Atk",   "Block",       "Org Atk 1",
    "Org Atk 2",   "Cowbell",     "Sm Metal",    "StrikePole",  "Pizz",        "Switch",      "Tuba Slap",   "Plink",
    "Plunk",       "EP Atk",      "TVF Trig",    "Flute Tone",  "Pan Pipe",    "Bottle Blow", "Shaku Atk",   "FlugelWave",
    "French",      "White Noise", "Pink Noise",  "Pitch Wind",  "Vox Noise1",  "Vox Noise2",  "Crunch Wind", "ThroatWind",
    "Metal Wind",  "Windago",     "Anklungs",    "Wind Chime",
};
// Stops the build when an edit loses or doubles a name. It checks the count only, so two swapped
// names still pass.
static_assert(std::size(waves) == 108);

constexpr std::string_view lfoWaves[] = {"TRI", "SAW", "SQU", "S/H", "RND"};
// A stored 0 shows "+", 1 shows "0" and 2 shows "-", so the byte can't be read as the offset
// itself.
constexpr std::string_view lfoOffsets[] = {"+", "0", "-"};
// INT has to stay at position 0, because voiceToneRandomize writes that number to pick the
// internal waves.
constexpr std::string_view waveGroups[] = {"INT", "CARD"};
// The steps are uneven, so the byte holds a position in this list and not an amount: 5 shows "0",
// 12 shows "+100" and 16 shows "+200".
constexpr std::string_view pitchKeyTrks[] = {"-100", "-50", "-20", "-10", "-5",   "0",    "+5",   "+10", "+20",
                                             "+50",  "+98", "+99", "+100", "+101", "+102", "+150", "+200"};
constexpr std::string_view filterTypes[] = {"HPF", "BPF", "LPF"};
// The filter and the amp both choose their LFO from this list; positions 0 and 1 match i(0) and
// i(1) in the LFO paths.
constexpr std::string_view lfoNames[] = {"LFO 1", "LFO 2"};
constexpr std::string_view biasDirections[] = {"UP", "LOW", "U&L"};

static_assert(std::size(pitchKeyTrks) == 17);

// Seven bits a byte, the high ones first.
constexpr PackIso::Bytter wavePieces[] = {PackIso::Bytter::b(0, IntRange{0, 6}, IntRange{7, 13}),
                                          PackIso::Bytter::b(1, IntRange{0, 6}, IntRange{0, 6})};
// The pieces count bytes from the record's own b, so 0 and 1 land on 15 and 16. Wave 107 is stored
// as 0, then 107; the first byte would become 1 only from 128 on, past the last name here.
constexpr PackRecord wavePackRecord = relSplitRecord(wavePieces);

constexpr SpanRecord toneOnOff = maxRecord(1);
// The maximum is included, giving 101 steps. The LFO delays go one higher, to 101, so they can't
// share this span.
constexpr SpanRecord hundred = maxRecord(100);
// A stored 0-100 shows as -50 to 50: the centre is 50, and a zeroed byte means the lowest setting,
// not "none".
constexpr SpanRecord bipolar = maxRecord(100, -50);
// A stored 0-20 shows as -10 to 10. The bias level at byte 57 uses this span too, so a change made
// for the envelopes reaches it as well.
constexpr SpanRecord timeKeyTrk = maxRecord(20, -10);

// Each b is an offset from the tone's start. They run from 0 to 71 without 16, which the wave
// number at 15 fills with its low half, so no other record may claim that byte. Path and byte are
// independent: the pitch envelope's level i(1) sits at 35, after time i(2) at 34, so an envelope's
// byte can't be worked out from its step number.
constexpr ParmRecord records[] = {
    {.path = {velo, curve}, .b = 0, .span = maxRecord(3, 1)},
    {.path = {hold, ctrl}, .b = 1, .span = toneOnOff},
    {.path = {lfo, i(0), rate}, .b = 2, .span = hundred},
    {.path = {lfo, i(0), delay}, .b = 3, .span = maxRecord(101)},
    {.path = {lfo, i(0), fade}, .b = 4, .span = bipolar},
    {.path = {lfo, i(0), wave}, .b = 5, .span = optsRecord(lfoWaves)},
    {.path = {lfo, i(0), offset}, .b = 6, .span = optsRecord(lfoOffsets)},
    {.path = {lfo, i(0), key, sp::sync}, .b = 7, .span = toneOnOff},
    {.path = {lfo, i(1), rate}, .b = 8, .span = hundred},
    {.path = {lfo, i(1), delay}, .b = 9, .span = maxRecord(101)},
    {.path = {lfo, i(1), fade}, .b = 10, .span = bipolar},
    {.path = {lfo, i(1), wave}, .b = 11, .span = optsRecord(lfoWaves)},
    {.path = {lfo, i(1), offset}, .b = 12, .span = optsRecord(lfoOffsets)},
    {.path = {lfo, i(1), key, sp::sync}, .b = 13, .span = toneOnOff},
    {.path = {wave, group}, .b = 14, .span = optsRecord(waveGroups)},
    // A card's waves are shown by the editor in place of these when the group is CARD.
    {.path = {wave, number}, .b = 15, .span = optsRecord(waves), .pack = wavePackRecord},
    {.path = {pitch, coarse}, .b = 17, .span = maxRecord(96, -48)},
    {.path = {pitch, fine}, .b = 18, .span = bipolar},
    {.path = {pitch, sp::random}, .b = 19, .span = hundred},
    {.path = {pitch, keyTrk}, .b = 20, .span = optsRecord(pitchKeyTrks)},
    {.path = {bend}, .b = 21, .span = toneOnOff},
    {.path = {pitch, aftertouch}, .b = 22, .span = toneOnOff},
    {.path = {pitch, lfo, i(0), depth}, .b = 23, .span = bipolar},
    {.path = {pitch, lfo, i(1), depth}, .b = 24, .span = bipolar},
    {.path = {pitch, ctrl, depth}, .b = 25, .span = hundred},
    {.path = {pitch, aftertouch, mod}, .b = 26, .span = hundred},
    {.path = {pitch, env, velo}, .b = 27, .span = bipolar},
    {.path = {pitch, env, sp::time, velo}, .b = 28, .span = bipolar},
    {.path = {pitch, env, sp::time, keyTrk}, .b = 29, .span = timeKeyTrk},
    // The pitch envelope starts from a level of its own and has none between its second and
    // third times.
    {.path = {pitch, env, level, i(-1)}, .b = 30, .span = bipolar},
    {.path = {pitch, env, sp::time, i(0)}, .b = 31, .span = hundred},
    {.path = {pitch, env, level, i(0)}, .b = 32, .span = bipolar},
    {.path = {pitch, env, sp::time, i(1)}, .b = 33, .span = hundred},
    {.path = {pitch, env, sp::time, i(2)}, .b = 34, .span = hundred},
    {.path = {pitch, env, level, i(1)}, .b = 35, .span = bipolar},
    {.path = {filter, type}, .b = 36, .span = optsRecord(filterTypes)},
    {.path = {cutoff}, .b = 37, .span = hundred},
    {.path = {reson}, .b = 38, .span = hundred},
    {.path = {filter, keyTrk}, .b = 39, .span = maxRecord(40)},
    {.path = {filter, aftertouch, depth}, .b = 40, .span = bipolar},
    {.path = {filter, lfo}, .b = 41, .span = optsRecord(lfoNames)},
    {.path = {filter, lfo, depth}, .b = 42, .span = bipolar},
    {.path = {filter, env, depth}, .b = 43, .span = bipolar},
    {.path = {filter, env, velo}, .b = 44, .span = bipolar},
    {.path = {filter, env, sp::time, velo}, .b = 45, .span = bipolar},
    {.path = {filter, env, sp::time, keyTrk}, .b = 46, .span = timeKeyTrk},
    {.path = {filter, env, sp::time, i(0)}, .b = 47, .span = hundred},
    {.path = {filter, env, level, i(0)}, .b = 48, .span = hundred},
    {.path = {filter, env, sp::time, i(1)}, .b = 49, .span = hundred},
    {.path = {filter, env, level, i(1)}, .b = 50, .span = hundred},
    {.path = {filter, env, sp::time, i(2)}, .b = 51, .span = hundred},
    {.path = {filter, env, level, i(2)}, .b = 52, .span = hundred},
    {.path = {filter, env, sp::time, i(3)}, .b = 53, .span = hundred},
    {.path = {filter, env, level, i(3)}, .b = 54, .span = hundred},
    {.path = {bias, direction}, .b = 55, .span = optsRecord(biasDirections)},
    {.path = {bias, pt}, .b = 56, .span = isoSRecord(&noteIso, 127)},
    {.path = {bias, level}, .b = 57, .span = timeKeyTrk},
    {.path = {level}, .b = 58, .span = hundred},
    {.path = {amp, aftertouch, depth}, .b = 59, .span = bipolar},
    {.path = {amp, lfo}, .b = 60, .span = optsRecord(lfoNames)},
    {.path = {amp, lfo, depth}, .b = 61, .span = bipolar},
    {.path = {amp, env, velo}, .b = 62, .span = bipolar},
    {.path = {amp, env, sp::time, velo}, .b = 63, .span = bipolar},
    {.path = {amp, env, sp::time, keyTrk}, .b = 64, .span = timeKeyTrk},
    // The amp envelope ends on a time: its last level is silence.
    {.path = {amp, env, sp::time, i(0)}, .b = 65, .span = hundred},
    {.path = {amp, env, level, i(0)}, .b = 66, .span = hundred},
    {.path = {amp, env, sp::time, i(1)}, .b = 67, .span = hundred},
    {.path = {amp, env, level, i(1)}, .b = 68, .span = hundred},
    {.path = {amp, env, sp::time, i(2)}, .b = 69, .span = hundred},
    {.path = {amp, env, level, i(2)}, .b = 70, .span = hundred},
    {.path = {amp, env, sp::time, i(3)}, .b = 71, .span = hundred},
};

}  // namespace

// Keys are 0-107, the numbers the wave parameter stores, so a stored wave can be looked up
// directly. The map owns copies of the names, and the reference stays valid until the program's
// statics are destroyed.
const OptionMap& internalWaveOptions() {
  static const OptionMap map = jd800MakeOptions(waves);
  return map;
}

// C++ runs the build once even if two threads make the first call together. Every caller then
// shares the one list, voiceToneWerk included.
const Parms& voiceToneParms() {
  static const Parms list = parmsFromRecords(records);
  return list;
}

// Fixes the group alone and leaves the wave number out; with INT chosen, each number from 0 to 107
// names an internal wave.
SynthPathInts voiceToneRandomize() {
  // A card wave would need the card the settings name; an internal one always sounds.
  return SynthPathInts{{{wave, group}, 0}};
}

const SingleWerkRef& voiceToneWerk() {
  // Calling sysexWerk and voiceToneParms inside this initializer means neither depends on the
  // order in which the program's files start up. The size 0x48 is 72, one past the last record's
  // byte 71, so it must grow if the table does. The randomizer is handed over as a function
  // pointer and isn't run here.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "Voice Tone", voiceToneParms(), {.size = VelkorAddress(0x48), .start = VelkorAddress(0x60), .randomize = &voiceToneRandomize}));
  return werk;
}

}  // namespace Velkor::JD800
