// The JD-Xi digital synth partial: 61 bytes, one value a byte but for the PCM wave number, which
// takes the low nibbles of four. Records only; the runtime list is made from them once, on first
// use.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiRecords.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// These texts carry no numbers, so a text's place in its list, counted from 0, is the stored
// value: 7 selects PCM Wave. Reordering the list would change what existing tones show.
constexpr std::string_view partialOscWaves[] = {"Saw", "Square", "PW Square", "Triangle", "Sine", "Noise", "Super Saw", "PCM Wave"};
constexpr std::string_view partialOscVariations[] = {"A", "B", "C"};
constexpr std::string_view partialFilterModes[] = {"Bypass", "Lo-Pass", "Hi-Pass", "Bandpass", "Peaking", "LPF2", "LPF3", "LPF4"};
constexpr std::string_view partialFilterSlopes[] = {"-12dB", "-24dB"};
constexpr std::string_view partialWaveGains[] = {"-6dB", "0dB", "6dB", "12dB"};
constexpr std::string_view partialLfoShapes[] = {"Triangle", "Sine", "Saw", "Square", "S&H", "Random"};

// The texts are the instrument's own, odd punctuation included.
constexpr std::string_view pcmWaveNames[] = {
    "OFF",          "Calc.Saw",     "DistSaw Wave", "GR-300 Saw",   "Lead Wave 1",     "Lead Wave 2",     "Unison Saw",   "Saw+Sub Wave",
    "SqrLeadWave",  "SqrLeadWave+", "FeedbackWave", "Bad Axe",      "Cutting Lead",    "DistTB Sqr",      "Sync Sweep",   "Saw Sync",
    "Unison Sync+", "Sync Wave",    "Cutters",      "Nasty",        "Bagpipe Wave",    "Wave Scan",       "Wire String",  "Lead Wave 3",
    "PWM Wave 1",   "PWM Wave 2",   "MIDI Clav",    "Huge MIDI",    "Wobble Bs 1",     "Wobble Bs 2",     "Hollow Bass",  "SynBs Wave",
    "Solid Bass",   "House Bass",   "4OP FM Bass",  "Fine Wine",    "Bell Wave 1",     "Bell Wave 1+",    "Bell Wave 2",  "Digi Wave 1",
    "Digi Wave 2",  "Org Bell",     "Gamelan",      "Crystal",      "Finger Bell",     "DipthongWave",    "DipthongWv +", "Hollo Wave1",
    "Hollo Wave2",  "Hollo Wave2+", "Heaven Wave",  "Doo",          "MMM Vox",         "Eeh Formant",     "Iih Formant",  "Syn Vox 1",
    "Syn Vox 2",    "Org Vox",      "Male Ooh",     "LargeChrF 1",  "LargeChrF 2",     "Female Oohs",     "Female Aahs",  "Atmospheric",
    "Air Pad 1",    "Air Pad 2",    "Air Pad 3",    "VP-330 Choir", "SynStrings 1",    "SynStrings 2",    "SynStrings 3", "SynStrings 4",
    "SynStrings 5", "SynStrings 6", "Revalation",   "Alan's Pad",   "lfo, . Poly",     "Boreal Pad L",    "Boreal Pad R", "HPF Pad L",
    "HPF Pad R",    "Sweep Pad",    "Chubby Ld",    "Fantasy Pad",  "Legend Pad",      "D-50 Stack",      "ChrdOfCnadaL", "ChrdOfCnadaR",
    "Fireflies",    "JazzyBubbles", "SynthFx 1",    "SynthFx 2",    "X-mod, . Wave 1", "X-mod, . Wave 2", "SynVox Noise", "Dentist Nz",
    "Atmosphere",   "Anklungs",     "Xylo Seq",     "O'Skool Hit",  "Orch. Hit",       "Punch Hit",       "Philly Hit",   "ClassicHseHt",
    "Tao Hit",      "Smear Hit",    "808 Kick 1Lp", "808 Kick 2Lp", "909 Kick Lp",     "JD Piano",        "E.Grand",      "Stage EP",
    "Wurly",        "EP Hard",      "FM EP 1",      "FM EP 2",      "FM EP 3",         "Harpsi Wave",     "Clav Wave 1",  "Clav Wave 2",
    "Vibe Wave",    "Organ Wave 1", "Organ Wave 2", "PercOrgan 1",  "PercOrgan 2",     "Vint.Organ",      "Harmonica",    "Ac. Guitar",
    "Nylon Gtr",    "Brt Strat",    "Funk Guitar",  "Jazz Guitar",  "Dist Guitar",     "D.Mute Gtr",      "FatAc. Bass",  "Fingerd Bass",
    "Picked Bass",  "Fretless Bs",  "Slap Bass",    "Strings 1",    "Strings 2",       "Strings 3 L",     "Strings 3 R",  "Pizzagogo",
    "Harp Harm",    "Harp Wave",    "PopBrsAtk",    "PopBrass",     "Tp Section",      "Studio Tp",       "Tp Vib Mari",  "Tp Hrmn Mt",
    "FM Brass",     "Trombone",     "Wide Sax",     "Flute Wave",   "Flute Push",      "E.Sitar",         "Sitar Drone",  "Agogo",
    "Steel Drums",
};
// OFF is 0, so the highest wave number is 160, one less than the count. A name lost from the
// middle would move the later ones down by one; this check stops the build when the count no
// longer fits.
static_assert(std::size(pcmWaveNames) == 161);

// The pieces cover bytes 0x35 to 0x38. A wave number can reach 160, more than the 127 a seven-bit
// byte holds, hence the nibbles. The address must agree with b in the wave number record.
constexpr auto waveNumberNibbles = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0x35));

// Both LFOs show one shape list and one note list; their spans are set when the list is built.
constexpr SpanRecord lfoShapeLater = maxRecord(5);
// This bound holds until jdxiDigitalPartialParms puts the real option list in its place. The two
// records that use it are found there by their paths, not by this constant.
constexpr SpanRecord syncNoteLater = maxRecord(19);

// Offsets run from the start of the partial. Bytes 0x02, 0x2B, 0x32 and 0x33 have no record, and
// 0x36 to 0x38 belong to the wave number. The second LFO uses the first one's paths behind a
// leading mod, but it has no fade or key sync, and its rate ctrl lies apart from the rest at 0x3B.
constexpr ParmRecord partialRecords[] = {
    {.path = {osc, wave}, .b = 0x00, .span = optsRecord(partialOscWaves)},
    {.path = {osc, wave, mod}, .b = 0x01, .span = optsRecord(partialOscVariations)},
    {.path = {coarse}, .b = 0x03, .span = coarseTune},
    {.path = {fine}, .b = 0x04, .span = fineTune},
    {.path = {pw, mod, depth}, .b = 0x05, .span = full},
    {.path = {pw}, .b = 0x06, .span = full},
    {.path = {pitch, env, attack}, .b = 0x07, .span = full},
    {.path = {pitch, env, decay}, .b = 0x08, .span = full},
    {.path = {pitch, env, depth}, .b = 0x09, .span = bipolar},
    {.path = {filter, mode}, .b = 0x0A, .span = optsRecord(partialFilterModes)},
    {.path = {filter, curve}, .b = 0x0B, .span = optsRecord(partialFilterSlopes)},
    {.path = {cutoff}, .b = 0x0C, .span = full},
    {.path = {filter, key, trk}, .b = 0x0D, .span = keyFollow},
    {.path = {filter, env, velo}, .b = 0x0E, .span = bipolar},
    {.path = {reson}, .b = 0x0F, .span = full},
    {.path = {filter, env, attack}, .b = 0x10, .span = full},
    {.path = {filter, env, decay}, .b = 0x11, .span = full},
    {.path = {filter, env, sustain}, .b = 0x12, .span = full},
    {.path = {filter, env, release}, .b = 0x13, .span = full},
    {.path = {filter, env, depth}, .b = 0x14, .span = bipolar},
    {.path = {amp, level}, .b = 0x15, .span = full},
    {.path = {amp, velo}, .b = 0x16, .span = bipolar},
    {.path = {amp, env, attack}, .b = 0x17, .span = full},
    {.path = {amp, env, decay}, .b = 0x18, .span = full},
    {.path = {amp, env, sustain}, .b = 0x19, .span = full},
    {.path = {amp, env, release}, .b = 0x1A, .span = full},
    {.path = {pan}, .b = 0x1B, .span = panSpan},
    {.path = {lfo, shape}, .b = 0x1C, .span = lfoShapeLater},
    {.path = {lfo, rate}, .b = 0x1D, .span = full},
    {.path = {lfo, tempo, sp::sync}, .b = 0x1E, .span = onOff},
    {.path = {lfo, sp::sync, note}, .b = 0x1F, .span = syncNoteLater},
    {.path = {lfo, fade}, .b = 0x20, .span = full},
    {.path = {lfo, key, sp::sync}, .b = 0x21, .span = onOff},
    {.path = {lfo, pitch, depth}, .b = 0x22, .span = bipolar},
    {.path = {lfo, filter, depth}, .b = 0x23, .span = bipolar},
    {.path = {lfo, amp, depth}, .b = 0x24, .span = bipolar},
    {.path = {lfo, pan, depth}, .b = 0x25, .span = bipolar},
    {.path = {mod, lfo, shape}, .b = 0x26, .span = lfoShapeLater},
    {.path = {mod, lfo, rate}, .b = 0x27, .span = full},
    {.path = {mod, lfo, tempo, sp::sync}, .b = 0x28, .span = onOff},
    {.path = {mod, lfo, sp::sync, note}, .b = 0x29, .span = syncNoteLater},
    {.path = {pw, shift}, .b = 0x2A, .span = full},
    {.path = {mod, lfo, pitch, depth}, .b = 0x2C, .span = bipolar},
    {.path = {mod, lfo, filter, depth}, .b = 0x2D, .span = bipolar},
    {.path = {mod, lfo, amp, depth}, .b = 0x2E, .span = bipolar},
    {.path = {mod, lfo, pan, depth}, .b = 0x2F, .span = bipolar},
    {.path = {cutoff, aftertouch, sens}, .b = 0x30, .span = bipolar},
    {.path = {level, aftertouch, sens}, .b = 0x31, .span = bipolar},
    {.path = {wave, gain}, .b = 0x34, .span = optsRecord(partialWaveGains)},
    {.path = {wave, number}, .b = 0x35, .span = optsRecord(pcmWaveNames), .pack = splitRecord(waveNumberNibbles)},
    {.path = {hi, pass, cutoff}, .b = 0x39, .span = full},
    {.path = {saw, detune}, .b = 0x3A, .span = full},
    {.path = {mod, lfo, rate, ctrl}, .b = 0x3B, .span = bipolar},
    {.path = {amp, key, trk}, .b = 0x3C, .span = keyFollow},
};
// The count follows from the layout: 61 bytes, less four without a record and three more taken by
// the wave number, leaves 54.
static_assert(std::size(partialRecords) == 54);

// The texts are copied into strings because makeOptions is given a vector of strings, not views.
// Taking a span lets lists of different lengths share this code.
OptionMap partialOptions(std::span<const std::string_view> texts) {
  return ParmSpan::makeOptions(std::vector<std::string>(texts.begin(), texts.end()));
}

}  // namespace

// The map is built on the first call and kept until the program ends, so the reference may be
// held. Triangle is 0 and Random is 5, in line with the placeholder bound of 5.
const OptionMap& jdxiLfoShapeOptions() {
  static const OptionMap map = partialOptions(partialLfoShapes);
  return map;
}

// The modify block uses the same syncNotes texts for its loop sync note, so a change to that list
// shows in both places.
const OptionMap& jdxiSyncNoteOptions() {
  static const OptionMap map = partialOptions(syncNotes);
  return map;
}

const Parms& jdxiDigitalPartialParms() {
  // The lambda finishes its changes before the static is set, so callers get the list with the LFO
  // spans already in place.
  static const Parms list = [] {
    Parms out = parmsFromRecords(partialRecords);
    // One span each, so that the two LFOs' menus hold the very same list.
    const ParmSpan shapes = ParmSpan::options(jdxiLfoShapeOptions());
    const ParmSpan notes = ParmSpan::options(jdxiSyncNoteOptions());
    for (auto& p : out) {
      // A one-item path such as cutoff or pan can't be an LFO's shape or sync note, and looking
      // two items back from its end would reach before its start.
      if (p.path.size() < 2) continue;
      // Testing the last item catches both lfo, shape and mod, lfo, shape. A new path ending in
      // shape would get the LFO list too, and would need a tighter test here.
      if (p.path.back() == shape) p.span = shapes;
      // The item before note is tested as well, so that the match rests on the sync note pair and
      // not on the word note alone.
      if (p.path[p.path.size() - 2] == sp::sync && p.path.back() == note) p.span = notes;
    }
    return out;
  }();
  return list;
}

}  // namespace Velkor::JDXi
