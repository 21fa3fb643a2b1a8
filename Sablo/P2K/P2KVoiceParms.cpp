// Every parameter of a preset: the preset level (controllers, tuning, riff, cords, arpeggiator,
// effects, links) and one layer (tone, zones, filter, LFOs, envelopes, cords), repeated four
// times. Each value is a signed 14-bit number at the byte its parameter number's place in the
// number ranges gives. ROM-dependent numbers (riff, pattern, link presets, instruments) carry
// plain ranges; the pages give them names.

#include <map>
#include <string_view>

#include "Sablo/P2K/P2K.h"
#include "Sablo/P2K/P2KOptionRecords.h"
#include "Sablo/Proteus/Proteus.h"

namespace Sablo::P2K::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// Gives the byte in the whole preset body, counting from 16. Numbers missing from the ranges take
// up no bytes: 1281 lands on byte 190, not on 16 + 2 * (1281 - 915) = 748. The 16 has to equal the
// nameCount that presetByte starts from, or the records and the run-time lookup would disagree.
// The result is dereferenced unchecked, so a number outside the ranges cannot be used in the
// constexpr tables below: they would not compile.
constexpr int p2kPresetByte(int p) { return *byteOf(presetParmRanges, 16, p); }
// Counts from 0, the start of a layer, so the result is not yet a place in the preset body;
// allLayerParms adds the layer's own offset.
constexpr int p2kLayerByte(int p) { return *byteOf(layerParmRanges, 0, p); }

// Here b is a byte and p a parameter number. In the tables for repeated blocks both are offsets
// from the start of one block instead, two bytes to a number: {amt} of a cord is byte 4, number 2.
// The Repeat that wraps the table supplies the real starts.
constexpr ParmRecord p2kParm(PathRecord path, int b, int p, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  return r;
}
/// A preset-level parameter at its number's byte.
constexpr ParmRecord p2kPreset(PathRecord path, int p, SpanRecord span) { return p2kParm(path, p2kPresetByte(p), p, span); }
/// A layer parameter at its number's layer byte.
constexpr ParmRecord p2kLayer(PathRecord path, int p, SpanRecord span) { return p2kParm(path, p2kLayerByte(p), p, span); }

// ---- Spans ----

constexpr SpanRecord p2kCtrl = rngRecord(-1, 127);
// Holds the address of noteIso rather than its result, because the iso is built on first use and a
// constexpr record cannot contain it.
constexpr SpanRecord p2kNote = isoSRecord(&Proteus::Voice::noteIso, 127);
// Also serves key fades, velocity fades, crossfades and the sample start, which share the limit of
// 127.
constexpr SpanRecord p2kVelo = maxRecord(127);
// Used for chorus and LFO variation as well as the effect mixes, so a change here reaches all of
// them.
constexpr SpanRecord p2kMix = maxRecord(100);
constexpr SpanRecord p2kOnOff = maxRecord(1);

// clang-format off
constexpr OptionRecord keyTuningOptions[] = {
    {0, "Equal"}, {1, "Just C"}, {2, "Valloti"}, {3, "19-Tone"}, {4, "Gamelan"}, {5, "Just C2"}, {6, "Just C-minor"},
    {7, "Just C3"}, {8, "Werkmeister III"}, {9, "Kirnberger"}, {10, "Scarlatti"}, {11, "Repeating Octave"},
    {12, "User 1"}, {13, "User 2"}, {14, "User 3"}, {15, "User 4"}, {16, "User 5"}, {17, "User 6"},
    {18, "User 7"}, {19, "User 8"}, {20, "User 9"}, {21, "User 10"}, {22, "User 11"}, {23, "User 12"},
};
// The stored value is signed with "Current" at 0, so each option spells out its number; a plain
// list of names would start at 0.
constexpr OptionRecord p2kTempoOffsets[] = {{-1, "Current / 2"}, {0, "Current"}, {1, "Current x 2"}};
// In the plain name lists an option's position is the value stored, here 0 for "Up" and 7 for
// "Pattern". Inserting or reordering names would change what existing presets show.
constexpr std::string_view p2kArpModes[] = {
    "Up", "Down", "Up/Down", "Forward Assign", "Backward Assign", "Forward/Backward Assign", "Random", "Pattern"};
constexpr std::string_view p2kArpSyncs[] = {"Key Sync", "Quantized"};
constexpr std::string_view p2kArpCycles[] = {"Off", "On", "No Pre-delay"};
// The value counts halvings of the speed: -2 is 4x, 0 is 1x and 2 is 1/4x, so a larger number runs
// slower.
constexpr OptionRecord p2kArpSpeeds[] = {{-2, "4x"}, {-1, "2x"}, {0, "1x"}, {1, "1/2x"}, {2, "1/4x"}};
// Stored from 0 but named from 1: a stored 0 shows as "Send 1".
constexpr std::string_view p2kSends[] = {"Send 1", "Send 2", "Send 3", "Send 4"};
// Linear takes position 0, which makes the number in each "Exp" name equal to its stored value.
constexpr std::string_view p2kGlideCurves[] = {
    "Linear", "Exp 1", "Exp 2", "Exp 3", "Exp 4", "Exp 5", "Exp 6", "Exp 7", "Exp 8"};
constexpr std::string_view p2kSolos[] = {
    "Off", "Multiple Trigger", "Melody (Last)", "Melody (Low)", "Melody (High)", "Synth (Last)", "Synth (Low)",
    "Synth (High)", "Fingered Glide"};
// Positions run by group size: 0 is "Poly All", 1-2 the sixteens, 3-6 the eights, 7-10 the fours,
// 11-14 the twos and 15-23 the mono groups.
constexpr std::string_view p2kGroups[] = {
    "Poly All", "Poly 16 A", "Poly 16 B", "Poly 8 A", "Poly 8 B", "Poly 8 C", "Poly 8 D", "Poly 4 A", "Poly 4 B",
    "Poly 4 C", "Poly 4 D", "Poly 2 A", "Poly 2 B", "Poly 2 C", "Poly 2 D", "Mono A", "Mono B", "Mono C", "Mono D",
    "Mono E", "Mono F", "Mono G", "Mono H", "Mono I"};
// "Random" is stored as -1, below the first waveform, so the options carry explicit numbers.
constexpr OptionRecord lfoShapeOptions[] = {
    {-1, "Random"}, {0, "Triangle"}, {1, "Sine"}, {2, "Sawtooth"}, {3, "Square"}, {4, "33% Pulse"}, {5, "25% Pulse"},
    {6, "16% Pulse"}, {7, "12% Pulse"}, {8, "Pat: Octaves"}, {9, "Pat: 5th + Oct"}, {10, "Pat: Sus4 Trip"},
    {11, "Pat: Neener"}, {12, "Sine 1,2"}, {13, "Sine 1,3,5"}, {14, "Sine + Noise"}, {15, "Hemiquaver"}};
constexpr std::string_view p2kLfoSyncs[] = {"Key Sync", "Free Run"};
constexpr std::string_view p2kVolEnvModes[] = {"Factory", "Time", "Tempo"};
// Starts at 1 so that "Time" and "Tempo" keep the values they have in p2kVolEnvModes, where 0 is
// "Factory". The auxiliary and filter envelopes thus offer no 0.
constexpr OptionRecord p2kEnvModes[] = {{1, "Time"}, {2, "Tempo"}};

// ---- The preset level ----

constexpr ParmRecord p2kCommonRecords[] = {
    p2kPreset({ctrl, i(0)}, 915, p2kCtrl), p2kPreset({ctrl, i(1)}, 916, p2kCtrl),
    p2kPreset({ctrl, i(2)}, 917, p2kCtrl), p2kPreset({ctrl, i(3)}, 918, p2kCtrl),
    p2kPreset({ctrl, i(4)}, 919, p2kCtrl), p2kPreset({ctrl, i(5)}, 920, p2kCtrl),
    p2kPreset({ctrl, i(6)}, 921, p2kCtrl), p2kPreset({ctrl, i(7)}, 922, p2kCtrl),
    p2kPreset({tune}, 923, optsRecord(keyTuningOptions)),
    p2kPreset({ctrl, i(8)}, 924, p2kCtrl), p2kPreset({ctrl, i(9)}, 925, p2kCtrl),
    p2kPreset({ctrl, i(10)}, 926, p2kCtrl), p2kPreset({ctrl, i(11)}, 927, p2kCtrl),
    p2kPreset({seq}, 928, rngRecord(-1, seqMax)),
    p2kPreset({seq, bank}, 929, offRomRecord),
    p2kPreset({tempo, offset}, 930, optsRecord(p2kTempoOffsets)),
};

// One cord, repeated twelve times from parameter 931 at byte 48.
constexpr ParmRecord p2kPresetCordRecords[] = {
    p2kParm({src}, 0, 0, optsRecord(presetCordSrcOptions)),
    p2kParm({dest}, 2, 1, optsRecord(presetCordDestOptions)),
    p2kParm({amt}, 4, 2, rngRecord(-100, 255)),
};

// The numbers 1025 to 1043 are unbroken, but settings that belong together are not always
// neighbours: the pattern is 1027, while its speed is 1041 and its ROM 1042. Each byte comes from
// the number, so the order of the rows does not affect where a value is stored.
constexpr ParmRecord p2kArpRecords[] = {
    p2kPreset({arp, on}, 1025, p2kOnOff),
    p2kPreset({arp, mode}, 1026, optsRecord(p2kArpModes)),
    p2kPreset({arp, pattern}, 1027, maxRecord(arpMax)),
    p2kPreset({arp, note}, 1028, noteValueRecord),
    p2kPreset({arp, velo}, 1029, p2kVelo),
    p2kPreset({arp, gate}, 1030, rngRecord(1, 100)),
    p2kPreset({arp, ext, amt}, 1031, maxRecord(15)),
    p2kPreset({arp, ext, interval}, 1032, rngRecord(1, 16)),
    p2kPreset({arp, sp::sync}, 1033, optsRecord(p2kArpSyncs)),
    p2kPreset({arp, pre, delay}, 1034, noteValueOffRecord),
    p2kPreset({arp, length}, 1035, noteValueOffRecord),
    p2kPreset({arp, cycle}, 1036, optsRecord(p2kArpCycles)),
    p2kPreset({arp, thru}, 1037, p2kOnOff),
    p2kPreset({arp, latch}, 1038, p2kOnOff),
    p2kPreset({arp, key, lo}, 1039, p2kNote),
    p2kPreset({arp, key, hi}, 1040, p2kNote),
    p2kPreset({arp, pattern, speed}, 1041, optsRecord(p2kArpSpeeds)),
    p2kPreset({arp, pattern, bank}, 1042, romRecord),
    p2kPreset({arp, post, delay}, 1043, noteValueOffRecord),
};

// The fourth mix level of each effect comes after FX B's other parameters.
constexpr ParmRecord p2kFxRecords[] = {
    p2kPreset({fx, i(0), type}, 1153, fxATypeRecord),
    p2kPreset({fx, i(0), decay}, 1154, maxRecord(90)),
    p2kPreset({fx, i(0), hfdamp}, 1155, maxRecord(127)),
    p2kPreset({fx, i(0), send}, 1156, maxRecord(127)),
    p2kPreset({fx, i(0), mix, i(0)}, 1157, p2kMix),
    p2kPreset({fx, i(0), mix, i(1)}, 1158, p2kMix),
    p2kPreset({fx, i(0), mix, i(2)}, 1159, p2kMix),
    p2kPreset({fx, i(0), mix, i(3)}, 1167, p2kMix),
    p2kPreset({fx, i(1), type}, 1160, fxBTypeRecord),
    p2kPreset({fx, i(1), feedback}, 1161, maxRecord(127)),
    p2kPreset({fx, i(1), lfo, freq}, 1162, maxRecord(127)),
    p2kPreset({fx, i(1), delay}, 1163, Isos::fxBDelayRecord),
    p2kPreset({fx, i(1), mix, i(0)}, 1164, p2kMix),
    p2kPreset({fx, i(1), mix, i(1)}, 1165, p2kMix),
    p2kPreset({fx, i(1), mix, i(2)}, 1166, p2kMix),
    p2kPreset({fx, i(1), mix, i(3)}, 1168, p2kMix),
};

// One link, repeated twice from parameter 1281 at byte 190; the two ROMs follow.
constexpr ParmRecord p2kLinkRecords[] = {
    p2kParm({preset}, 0, 0, rngRecord(offValue, presetMax)),
    p2kParm({volume}, 2, 1, rngRecord(-96, 10)),
    p2kParm({pan}, 4, 2, rngRecord(-64, 64)),
    p2kParm({transpose}, 6, 3, rngRecord(-24, 24)),
    p2kParm({delay}, 8, 4, Isos::linkDelayRecord),
    p2kParm({key, lo}, 10, 5, p2kNote),
    p2kParm({key, hi}, 12, 6, p2kNote),
    p2kParm({velo, lo}, 14, 7, p2kVelo),
    p2kParm({velo, hi}, 16, 8, p2kVelo),
};
// The ROM numbers come after both whole links, at 1281 + 2 * 9 = 1299, so they cannot be part of
// the repeated block. Each row therefore names its link index itself.
constexpr ParmRecord p2kLinkRomRecords[] = {
    p2kPreset({sp::link, i(0), bank}, 1299, romRecord),
    p2kPreset({sp::link, i(1), bank}, 1300, romRecord),
};

// ---- One layer ----

constexpr ParmRecord p2kLayerGeneralRecords[] = {
    p2kLayer({instr}, 1409, rngRecord(0, instrumentMax)),
    p2kLayer({volume}, 1410, rngRecord(-96, 10)),
    p2kLayer({pan}, 1411, rngRecord(-64, 63)),
    p2kLayer({mix}, 1412, optsRecord(p2kSends)),
    p2kLayer({key, lo}, 1413, p2kNote),
    p2kLayer({key, lo, fade}, 1414, p2kVelo),
    p2kLayer({key, hi}, 1415, p2kNote),
    p2kLayer({key, hi, fade}, 1416, p2kVelo),
    p2kLayer({velo, lo}, 1417, p2kVelo),
    p2kLayer({velo, lo, fade}, 1418, p2kVelo),
    p2kLayer({velo, hi}, 1419, p2kVelo),
    p2kLayer({velo, hi, fade}, 1420, p2kVelo),
    p2kLayer({cross, lo}, 1421, p2kVelo),
    p2kLayer({cross, lo, fade}, 1422, p2kVelo),
    p2kLayer({cross, hi}, 1423, p2kVelo),
    p2kLayer({cross, hi, fade}, 1424, p2kVelo),
    p2kLayer({coarse}, 1425, rngRecord(-36, 36)),
    p2kLayer({fine}, 1426, rngRecord(-64, 64)),
    p2kLayer({chorus}, 1427, p2kMix),
    p2kLayer({chorus, amt}, 1428, p2kMix),
    p2kLayer({transpose}, 1429, rngRecord(-36, 36)),
    p2kLayer({transpose, off}, 1430, p2kOnOff),
    p2kLayer({bend}, 1431, rngRecord(-1, 12)),
    p2kLayer({glide}, 1432, Isos::glideRecord),
    p2kLayer({glide, curve}, 1433, optsRecord(p2kGlideCurves)),
    p2kLayer({loop}, 1434, p2kOnOff),
    p2kLayer({delay}, 1435, Isos::delayRecord),
    p2kLayer({start}, 1436, p2kVelo),
    p2kLayer({solo}, 1437, optsRecord(p2kSolos)),
    p2kLayer({group}, 1438, optsRecord(p2kGroups)),
    p2kLayer({instr, bank}, 1439, romRecord),
};

// These numbers start a new block well above the last general one, 1439; p2kLayerByte turns them
// into bytes, so the gap needs no handling here.
constexpr ParmRecord p2kLayerFilterRecords[] = {
    p2kLayer({filter, type}, 1537, optsRecord(filterTypeOptions)),
    p2kLayer({filter, freq}, 1538, maxRecord(255)),
    p2kLayer({filter, q}, 1539, maxRecord(127)),
};

// One LFO, repeated twice from parameter 1665.
constexpr ParmRecord p2kLfoRecords[] = {
    p2kParm({freq}, 0, 0, Isos::lfoRateRecord),
    p2kParm({shape}, 2, 1, optsRecord(lfoShapeOptions)),
    p2kParm({delay}, 4, 2, Isos::delayRecord),
    p2kParm({vary}, 6, 3, p2kMix),
    p2kParm({sp::sync}, 8, 4, optsRecord(p2kLfoSyncs)),
};

// One envelope, repeated three times from parameter 1793: the mode, then six segments
// (attack, decay and release twice) of a rate and a bipolar level.
constexpr ParmRecord p2kEnvRecords[] = {
    p2kParm({mode}, 0, 0, optsRecord(p2kEnvModes)),
    p2kParm({attack, i(0), rate}, 2, 1, maxRecord(127)),   p2kParm({attack, i(0), level}, 4, 2, rngRecord(-100, 100)),
    p2kParm({decay, i(0), rate}, 6, 3, maxRecord(127)),    p2kParm({decay, i(0), level}, 8, 4, rngRecord(-100, 100)),
    p2kParm({release, i(0), rate}, 10, 5, maxRecord(127)), p2kParm({release, i(0), level}, 12, 6, rngRecord(-100, 100)),
    p2kParm({attack, i(1), rate}, 14, 7, maxRecord(127)),  p2kParm({attack, i(1), level}, 16, 8, rngRecord(-100, 100)),
    p2kParm({decay, i(1), rate}, 18, 9, maxRecord(127)),   p2kParm({decay, i(1), level}, 20, 10, rngRecord(-100, 100)),
    p2kParm({release, i(1), rate}, 22, 11, maxRecord(127)), p2kParm({release, i(1), level}, 24, 12, rngRecord(-100, 100)),
};
// The volume envelope's own mode (with "Factory") and unipolar levels, and the repeat switches
// of the other two; listed after the envelopes, so these are the ones a patch keeps.
constexpr ParmRecord p2kEnvExtraRecords[] = {
    p2kLayer({env, i(0), mode}, 1793, optsRecord(p2kVolEnvModes)),
    p2kLayer({env, i(0), attack, i(0), level}, 1795, maxRecord(100)),
    p2kLayer({env, i(0), decay, i(0), level}, 1797, maxRecord(100)),
    p2kLayer({env, i(0), release, i(0), level}, 1799, maxRecord(100)),
    p2kLayer({env, i(0), attack, i(1), level}, 1801, maxRecord(100)),
    p2kLayer({env, i(0), decay, i(1), level}, 1803, maxRecord(100)),
    p2kLayer({env, i(0), release, i(1), level}, 1805, maxRecord(100)),
    p2kLayer({env, i(1), rrepeat}, 1832, p2kOnOff),
    p2kLayer({env, i(2), rrepeat}, 1833, p2kOnOff),
};

// One cord, repeated 24 times from parameter 1921.
constexpr ParmRecord p2kLayerCordRecords[] = {
    p2kParm({src}, 0, 0, optsRecord(layerCordSrcOptions)),
    p2kParm({dest}, 2, 1, optsRecord(layerCordDestOptions)),
    p2kParm({amt}, 4, 2, rngRecord(-100, 100)),
};
// clang-format on

}  // namespace

// Found by walking the four or five ranges rather than in a map: every pair of every parameter
// edit read asks.
std::optional<int> presetByte(int p) { return byteOf(presetParmRanges, nameCount, p); }

// The byte is relative to the start of a layer and is the same for all layers, so a caller must
// add the layer's offset. A number outside the layer ranges gives no value.
std::optional<int> layerByte(int p) { return byteOf(layerParmRanges, 0, p); }

// Turns the constexpr record into a span once, on the first call, and hands out the same object
// afterwards.
const ParmSpan& romSpan() {
  static const ParmSpan span = romRecord.span();
  return span;
}

// Like the other lists here, this is a function-local static: the first call builds it, C++ makes
// that safe between threads, and the reference stays good until the program exits. Lists that use
// other lists call their functions, so each part exists before it is joined.
const Parms& commonParms() {
  static const Parms list = parmsFromRecords(p2kCommonRecords);
  return list;
}

const Parms& presetCordParms() {
  // Twelve cords, each 6 bytes and 3 numbers on from the last. Byte 48 is 16 plus the sixteen
  // two-byte values 915 to 930. The amount of the last cord, index 11, is at byte 48 + 66 + 4 =
  // 118 with number 931 + 33 + 2 = 966.
  static const Parms list = Parms::prefix({mtrx}, Repeat{12, 6, 3, 48, 931}, parmsFromRecords(p2kPresetCordRecords));
  return list;
}

const Parms& arpParms() {
  static const Parms list = parmsFromRecords(p2kArpRecords);
  return list;
}

const Parms& fxParms() {
  static const Parms list = parmsFromRecords(p2kFxRecords);
  return list;
}

const Parms& linkParms() {
  // A link is nine values, hence steps of 18 bytes and 9 numbers. The pan of link 1 is at byte 190
  // + 18 + 4 = 212 with number 1281 + 9 + 2 = 1292.
  static const Parms list = Parms::prefix({sp::link}, Repeat{2, 18, 9, p2kPresetByte(1281), 1281}, parmsFromRecords(p2kLinkRecords))
                            << parmsFromRecords(p2kLinkRomRecords);
  return list;
}

// Joins the five preset-level parts, whose bytes already count from the start of the body, so
// nothing is shifted here.
const Parms& presetParms() {
  static const Parms list = commonParms() << presetCordParms() << arpParms() << fxParms() << linkParms();
  return list;
}

const Parms& layerGeneralParms() {
  static const Parms list = parmsFromRecords(p2kLayerGeneralRecords);
  return list;
}

const Parms& layerFilterParms() {
  static const Parms list = parmsFromRecords(p2kLayerFilterRecords);
  return list;
}

const Parms& layerLfoParms() {
  // Five values per LFO make steps of 10 bytes and 5 numbers: LFO 1 starts at number 1670, and its
  // delay is 1672.
  static const Parms list = Parms::prefix({lfo}, Repeat{2, 10, 5, p2kLayerByte(1665), 1665}, parmsFromRecords(p2kLfoRecords));
  return list;
}

const Parms& envParms() {
  // Thirteen values per envelope put the three at 1793, 1806 and 1819, ending at 1831, just before
  // the repeat switches 1832 and 1833. The extra records restate paths already made for envelope
  // 0, such as its first attack level at 1793 + 2 = 1795, so they must stay on the right of the
  // join for their narrower ranges to count.
  static const Parms list = Parms::prefix({env}, Repeat{3, 26, 13, p2kLayerByte(1793), 1793}, parmsFromRecords(p2kEnvRecords))
                            << parmsFromRecords(p2kEnvExtraRecords);
  return list;
}

const Parms& cordParms() {
  // Each cord takes 6 bytes and 3 numbers, so the amount of cord 23 has number 1921 + 69 + 2 =
  // 1992, 142 bytes after the first cord's start.
  static const Parms list = Parms::prefix({mtrx}, Repeat{24, 6, 3, p2kLayerByte(1921), 1921}, parmsFromRecords(p2kLayerCordRecords));
  return list;
}

// Describes a single layer with bytes counted from that layer's start; use allLayerParms for
// places in a whole preset.
const Parms& layerParms() {
  static const Parms list = layerGeneralParms() << layerFilterParms() << layerLfoParms() << envParms() << cordParms();
  return list;
}

const Parms& allLayerParms() {
  // Only bytes move from layer to layer: byte b of layer 2 lies at presetByteCount + 2 *
  // layerByteCount + b. The two empty values give no number step or start, since the layers share
  // their parameter numbers; a number alone does not say which layer is meant.
  static const Parms list = Parms::prefix({layer}, Repeat{layerCount, layerByteCount, std::nullopt, presetByteCount, std::nullopt},
                                          layerParms());
  return list;
}

// The full parameter list of a preset body: the preset-level values first, then the layers, which
// start at presetByteCount.
const Parms& parms() {
  static const Parms list = presetParms() << allLayerParms();
  return list;
}

}  // namespace Sablo::P2K::Voice
