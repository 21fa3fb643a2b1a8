// The TG33 voice's parameter tables: common, vector and the two kinds of element. Records
// only, but for the option lists that are made of numbers or name pictures; the runtime
// parameters are made from them once, on first use.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "Omberly/TG33/TG33.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Omberly::TG33 {
namespace {

using namespace zv;
using namespace zv::sp;

// ---- Value mappings ----

// 0-36 shows twice itself, 37-63 go on one by one to 99.
const Iso<float, float>& rateIso() {
  using Check = Miso::SwitcherCheck<float>;
  // The two pieces join without a gap: 36 shows 72, 37 shows 73 and 63 shows 99. Below the join
  // only even numbers come from whole stored values, so 35 shows 70 and nothing shows 71.
  static const auto iso = Miso::switcher({Check::range({0, 36}, Miso::m(2)), Check::range({37, 63}, Miso::a(36))});
  return iso;
}

// Mirrors rateIso around zero for rates that can also be negative. Like it, the mapping is a
// function-local static: it is built on the first call, and the returned reference stays valid for
// the callers that follow.
const Iso<float, float>& signedRateIso() {
  using Check = Miso::SwitcherCheck<float>;
  // The middle piece doubles on both sides of zero, so -36 shows -72 and 36 shows 72. Beyond it
  // the offset takes the sign of the value: -37 shows -73, -63 shows -99 and 63 shows 99. No whole
  // number falls into two ranges, so the order of the checks does not matter.
  static const auto iso = Miso::switcher(
      {Check::range({-36, 36}, Miso::m(2)), Check::range({37, 63}, Miso::a(36)), Check::range({-63, -37}, Miso::a(-36))});
  return iso;
}

// Sets only the kind and the mapping, so the range stays at whatever SpanRecord starts with.
constexpr SpanRecord levelSpan() {
  SpanRecord s;
  s.kind = SpanRecord::Kind::isoF;
  // The address of the function is stored, not the mapping. A constexpr record can hold that
  // address, while the mapping itself need not exist until the function is called.
  s.isoF = &levelIso;
  return s;
}

// The upper bound of 63 matches the end of rateIso's last range and the six bits, 0 to 5, that the
// element rate records occupy.
constexpr SpanRecord rateSpan() { return isoFRecord(&rateIso, 63); }

// The signed bounds have to come from somewhere other than the mapping, so this starts as a plain
// range record and is then turned into a mapped one.
constexpr SpanRecord signedRateSpan() {
  SpanRecord s = rngRecord(-63, 63);
  // Changing the kind after rngRecord leaves the -63 to 63 bounds in place. They are exactly the
  // values signedRateIso covers, so a wider range here would need new pieces there.
  s.kind = SpanRecord::Kind::isoF;
  s.isoF = &signedRateIso;
  return s;
}

// ---- Packings over two bytes ----

constexpr PackIso::Bytter levelScalePieces[] = {PackIso::Bytter::b(0, IntRange{0, 0}, IntRange{7, 7}),
                                                PackIso::Bytter::b(1, IntRange{4, 6}, IntRange{4, 6})};
// The wave is a value with its information in bits 5 to 7. Bit 7 sits in bit 0 of the first byte,
// and bits 5 and 6 keep their places in the second. So 128 sets only the first byte's bit, and 96
// sets only the two bits in the second. Bits 0 to 4 of that second byte belong to the LFO speed,
// which is why the speed record's byte is one higher than the wave's.
constexpr PackIso::Bytter lfoWavePieces[] = {PackIso::Bytter::b(0, IntRange{0, 0}, IntRange{7, 7}),
                                             PackIso::Bytter::b(1, IntRange{5, 6}, IntRange{5, 6})};
// Used where a value can go past 127 and so needs more than one 7-bit byte, such as the 256 FM
// waves and the vector step times. A parameter with this packing also takes up the byte after its
// own, so the next record's byte must leave room for it.
constexpr PackRecord twoByte = customPackRecord(&twoBytePack);
// The counterpart for ranges that go below zero. The note shift at byte 30, for example, is
// followed by the next field at byte 32.
constexpr PackRecord signedTwoByte = customPackRecord(&signedTwoBytePack);
// The byte numbers in the pieces count from the parameter's own byte. With the sample element's
// level scale at byte 44, piece 0 is byte 44 and piece 1 is byte 45, where the rate scale holds
// the low bits. The same packing therefore serves elements at other offsets unchanged.
constexpr PackRecord levelScale = relSplitRecord(levelScalePieces);
constexpr PackRecord lfoWave = relSplitRecord(lfoWavePieces);

// ---- Option lists ----

constexpr std::string_view structures[] = {"A-B", "A-B-C-D"};
// The position in the list is the stored value. Entry 0 is the longest time, not the shortest;
// from 1 on, value n shows 10n ms, so 15 shows 150 ms.
constexpr std::string_view speeds[] = {"160 ms", "10 ms",  "20 ms",  "30 ms",  "40 ms",  "50 ms",  "60 ms",  "70 ms",
                                       "80 ms",  "90 ms",  "100 ms", "110 ms", "120 ms", "130 ms", "140 ms", "150 ms"};
// Eight names fill the three bits, 4 to 6, that the envelope type has in its byte. A ninth would
// not fit without moving the pan, which shares that byte.
constexpr std::string_view envelopeTypes[] = {"User", "Preset", "Piano", "Guitar", "Pluck", "Brass", "Strings", "Organ"};
// The stored values go up in steps of 32, so they are written out as keys instead of being taken
// from the position. They must stay multiples of 32, because lfoWave carries only bits 5 to 7 and
// would lose anything lower.
constexpr OptionRecord lfoWaves[] = {{0, "Saw Down"}, {32, "Triangle"}, {64, "Square"}, {96, "Samp&Hold"}, {128, "Saw Up"}};
constexpr std::string_view operatorModes[] = {"FM", "Mix"};
// The names start at 1 but the stored values start at 0, so stored 0 shows "1" and stored 6 shows
// "7".
constexpr std::string_view operatorWaves[] = {"1", "2", "3", "4", "5", "6", "7"};

// A name's position is the wave number stored in the voice, so the order is part of the data
// format. Moving, adding or removing a name in the middle relabels every wave after it.
constexpr std::string_view sampleWaves[] = {
    "Piano",    "E.piano",  "Clavi",    "Cembalo",  "Celesta",  "P.organ",  "E.organ1", "E.organ2",  "Reed",     "Trumpet",
    "Mute Trp", "Trombone", "Flugel",   "Fr horn",  "BrasAtak", "SynBrass", "Flute",    "Clarinet",  "Oboe",     "Sax",
    "Gut",      "Steel",    "E.Gtr 1",  "E.Gtr 2",  "Mute Gtr", "Sitar",    "Pluck 1",  "Pluck 2",   "Wood B 1", "Wood B 2",
    "E.Bass 1", "E.Bass 2", "E.Bass 3", "E.Bass 4", "Slap",     "Fretless", "SynBass1", "SynBass2",  "Strings",  "Vn.Ens.",
    "Cello",    "Pizz",     "Syn Str",  "Choir",    "Itopia",   "Ooo!",     "Vibes",    "Marimba",   "Bells",    "Timpani",
    "Tom",      "E. Tom",   "Cuica",    "Whistle",  "Claps",    "Hit",      "Harmonic", "Mix",       "Sync",     "Bell Mix",
    "Styroll",  "DigiAtak", "Noise 1",  "Noise 2",  "Oh Hit",   "Water 1",  "Water 2",  "Stream",    "Coin",     "Crash",
    "Bottle",   "Tear",     "Cracker",  "Scratch",  "Metal 1",  "Metal 2",  "Metal 3",  "Metal 4",   "Wood",     "Bamboo",
    "Slam",     "Tp. Body", "Tb. Body", "Horn Body", "Fl. Body", "Str. Body", "AirBlown", "Reverse1", "Reverse2", "Reverse3",
    "EP wv",    "Organ wv", "M.TP wv",  "Gtr wv",   "Str wv 1", "Str wv 2", "Pad wv",   "Digital1",  "Digital2", "Digital3",
    "Digital4", "Digital5", "Saw 1",    "Saw 2",    "Saw 3",    "Saw 4",    "Square 1", "Square 2",  "Square 3", "Square 4",
    "Pulse 1",  "Pulse 2",  "Pulse 3",  "Pulse 4",  "Pulse 5",  "Pulse 6",  "Tri",      "Sin8'",     "Sin8'+4'", "SEQ1",
    "SEQ 2",    "SEQ 3",    "SEQ 4",    "SEQ 5",    "SEQ 6",    "SEQ 7",    "SEQ 8",    "Drum set",
};
// The array takes its size from the list, so a lost comma would silently join two neighbouring
// names into one and shift the rest. This count catches that, but not two names that have changed
// places. 128 names are as many as one 7-bit byte can number.
static_assert(std::size(sampleWaves) == 128);

// As with the sample waves, the position is the stored number. The last one is 255, beyond what a
// single 7-bit byte holds, so the FM wave record uses the two-byte packing where the sample wave
// record does not.
constexpr std::string_view fmWaves[] = {
    "E.Piano1", "E.Piano2", "E.Piano3", "E.Piano4", "E.Piano5",  "E.Piano6", "E.organ1", "E.organ2", "E.organ3", "E.organ4",
    "E.organ5", "E.organ6", "E.organ7", "E.organ8", "Brass 1",   "Brass 2",  "Brass 3",  "Brass 4",  "Brass 5",  "Brass 6",
    "Brass 7",  "Brass 8",  "Brass 9",  "Brass 10", "Brass 11",  "Brass 12", "Brass 13", "Brass 14", "Wood 1",   "Wood 2",
    "Wood 3",   "Wood 4",   "Wood 5",   "Wood 6",   "Wood 7",    "Wood 8",   "Reed 1",   "Reed 2",   "Reed 3",   "Reed 4",
    "Reed 5",   "Reed 6",   "Clavi 1",  "Clavi 2",  "Clavi 3",   "Clavi 4",  "Guitar 1", "Guitar 2", "Guitar 3", "Guitar 4",
    "Guitar 5", "Guitar 6", "Guitar 7", "Guitar 8", "Bass 1",    "Bass 2",   "Bass 3",   "Bass 4",   "Bass 5",   "Bass 6",
    "Bass 7",   "Bass 8",   "Bass 9",   "Str 1",    "Str 2",     "Str 3",    "Sir 4",    "Str 5",    "Str 6",    "Str 7",
    "Vibes 1",  "Vibes 2",  "Vibes 3",  "Vibes 4",  "Marimba1",  "Marimba2", "Marimba3", "Bells 1",  "Bells 2",  "Bells 3",
    "Bells 4",  "Bells 5",  "Bells 6",  "Bells 7",  "Bells 8",   "Metal 1",  "Metal 2",  "Metal 3",  "Metal 4",  "Metal 5",
    "Metal 6",  "Lead 1",   "Lead 2",   "Lead 3",   "Lead 4",    "Lead 5",   "Lead 6",   "Lead 7",   "Sus. 1",   "Sus. 2",
    "Sus. 3",   "Sus. 4",   "Sus. 5",   "Sus. 6",   "Sus. 7",    "Sus. 8",   "Sus. 9",   "Sus. 10",  "Sus. 11",  "Sus. 12",
    "Sus. 13",  "Sus, 14",  "Sus. 15",  "Attack 1", "Attack 2",  "Attack 3", "Attack 4", "Attack 5", "Move 1",   "Move 2",
    "Move 3",   "Move 4",   "Move 5",   "Move 6",   "Move 7",    "Decay 1",  "Decay 2",  "Decay 3",  "Decay 4",  "Decay 5",
    "Decay 6",  "Decay 7",  "Decay 8",  "Decay 9",  "Decay 10",  "Decay 11", "Decay 12", "Decay 13", "Decay 14", "Decay 15",
    "Decay 16", "Decay 17", "Decay 18", "SFX 1",    "SFX 2",     "SFX 3",    "SFX 4",    "SFX 5",    "SFX 6",    "SFX 7",
    "Sin 16'",  "Sin 8'",   "Sin 4'",   "Sin 2 2/3", "Sin 2'",   "Saw 1",    "Saw 2",    "Square",   "LFOnoise", "Noise 1",
    "Noise 2",  "Digi 1",   "Digi 2",   "Digi 3",   "Digi 4",    "Digi 5",   "Digi 6",   "Digi 7",   "Digi 8",   "Digi 9",
    "Digi 10",  "Digi 11",  "wave1-1",  "wave1-2",  "wave1-3",   "wave2-1",  "wave2-2",  "wave2-3",  "wave3-1",  "wave3-2",
    "wave3-3",  "wave4-1",  "wave4-2",  "wave4-3",  "wave5-1",   "wave5-2",  "wave5-3",  "wave6-1",  "wave6-2",  "wave6-3",
    "wave7-1",  "wave7-2",  "wave7-3",  "wave8-1",  "wave8-2",   "wave8-3",  "wave9-1",  "wave9-2",  "wave9-3",  "wave10-1",
    "wave10-2", "wave10-3", "wave11-1", "wave11-2", "wave11-3",  "wave12-1", "wave12-2", "wave12-3", "wave13-1", "wave13-2",
    "wave13-3", "wave14-1", "wave14-2", "wave14-3", "wave15-1",  "wave15-2", "wave15-3", "wave16-1", "wave16-2", "wave16-3",
    "wave17-1", "wave17-2", "wave17-3", "wave18-1", "wave18-2",  "wave18-3", "wave19-1", "wave19-2", "wave19-3", "wave20-1",
    "wave20-2", "wave20-3", "wave21-1", "wave21-2", "wave21-3",  "wave22-1", "wave22-2", "wave22-3", "wave23-1", "wave23-2",
    "wave23-3", "wave24-1", "wave24-2", "wave24-3", "wave25-1",  "wave25-2", "wave25-3", "wave26-1", "wave26-2", "wave26-3",
    "wave27-1", "wave27-2", "wave27-3", "wave28",   "wave29",    "wave30",
};
// Guards the numbering against a dropped or joined name, which would otherwise compile and only
// show up as wrong labels.
static_assert(std::size(fmWaves) == 256);

// The mask bytes M1 M0 of a parameter change, kept under extra key 0.
template <int M>
constexpr std::pair<int, int> mask[] = {{0, M}};

// ---- Common ----

constexpr ParmRecord common[] = {
    {.path = {structure}, .b = 0, .p = 0x000000, .bitLo = 0, .span = optsRecord(structures), .extra = mask<0x17E>},
    {.path = {fx, type}, .b = 1, .p = 0x010001, .span = optsRecord(effectTypes), .extra = mask<0x17F>},
    {.path = {fx, balance}, .b = 2, .p = 0x020002, .extra = mask<0x17F>},
    {.path = {fx, sp::send}, .b = 6, .p = 0x020006, .extra = mask<0x17F>},
    {.path = {bend}, .b = 20, .p = 0x030014, .span = maxRecord(12), .extra = mask<0x17F>},
    {.path = {aftertouch, level, mod}, .b = 21, .p = 0x060015, .bitLo = 6, .span = maxRecord(1), .extra = mask<0x13F>},
    {.path = {aftertouch, pitch, mod}, .b = 21, .p = 0x050015, .bitLo = 5, .span = maxRecord(1), .extra = mask<0x15F>},
    {.path = {aftertouch, amp, mod}, .b = 21, .p = 0x050015, .bitLo = 4, .span = maxRecord(1), .extra = mask<0x16F>},
    {.path = {modWheel, pitch, mod}, .b = 21, .p = 0x040015, .bitLo = 1, .span = maxRecord(1), .extra = mask<0x17D>},
    {.path = {modWheel, amp, mod}, .b = 21, .p = 0x040015, .bitLo = 0, .span = maxRecord(1), .extra = mask<0x17E>},
    {.path = {pitch, bias}, .b = 22, .p = 0x060016, .span = rngRecord(-12, 12), .pack = signedTwoByte, .extra = mask<0x17F>},
    {.path = {env, delay}, .b = 24, .p = 0x010017, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {env, attack}, .b = 25, .p = 0x070018, .span = signedRateSpan(), .pack = signedTwoByte, .extra = mask<0x17F>},
    {.path = {env, release}, .b = 27, .p = 0x070019, .span = signedRateSpan(), .pack = signedTwoByte, .extra = mask<0x17F>},
};

// These paths are already complete and start with vector, so the records go into the list as they
// are instead of passing through prefixed. Their bytes, 185 and 186, lie just before the steps,
// which start at 187.
constexpr ParmRecord speedRecords[] = {
    {.path = {vector, level, speed}, .b = 185, .p = 0x000000, .span = optsRecord(speeds), .extra = mask<0x17F>},
    {.path = {vector, detune, speed}, .b = 186, .p = 0x030001, .span = optsRecord(speeds), .extra = mask<0x17F>},
};

// ---- Elements; bytes of element 0 and 1 ----

constexpr ParmRecord sampleElement[] = {
    {.path = {wave}, .b = 29, .p = 0x000000, .span = optsRecord(sampleWaves), .extra = mask<0x17F>},
    {.path = {note, shift}, .b = 30, .p = 0x010001, .span = rngRecord(-12, 12), .pack = signedTwoByte, .extra = mask<0x17F>},
    {.path = {aftertouch}, .b = 32, .p = 0x050002, .bitLo = 4, .bitHi = 6, .span = rngRecord(-3, 3), .extra = mask<0x10F>},
    {.path = {velo}, .b = 32, .p = 0x040002, .bitLo = 0, .bitHi = 3, .span = rngRecord(-5, 5), .extra = mask<0x170>},
    {.path = {lfo}, .b = 33, .p = 0x070003, .span = optsRecord(lfoWaves), .pack = lfoWave, .extra = mask<0x01F>},
    {.path = {lfo, speed}, .b = 34, .p = 0x090003, .bitLo = 0, .bitHi = 4, .span = maxRecord(31), .extra = mask<0x160>},
    {.path = {lfo, delay}, .b = 36, .p = 0x080004, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {lfo, rate}, .b = 38, .p = 0x080005, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {lfo, amp, mod}, .b = 39, .p = 0x070006, .bitLo = 0, .bitHi = 3, .span = maxRecord(15), .extra = mask<0x170>},
    {.path = {lfo, pitch, mod}, .b = 40, .p = 0x070007, .bitLo = 0, .bitHi = 4, .span = maxRecord(31), .extra = mask<0x160>},
    {.path = {lfo, amp, mod, on}, .b = 39, .bitLo = 4, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {lfo, pitch, mod, on}, .b = 40, .bitLo = 5, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {pan}, .b = 41, .p = 0x030008, .bitLo = 0, .bitHi = 2, .span = optsRecord(pans), .extra = mask<0x178>},
    {.path = {volume}, .b = 42, .p = 0x020009, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {env}, .b = 41, .p = 0x000008, .bitLo = 4, .bitHi = 6, .span = optsRecord(envelopeTypes), .extra = mask<0x10F>},
    {.path = {env, level, scale}, .b = 44, .p = 0x07000B, .pack = levelScale, .extra = mask<0x00F>},
    {.path = {env, rate, scale}, .b = 45, .p = 0x08000B, .bitLo = 0, .bitHi = 2, .extra = mask<0x178>},
    {.path = {env, delay}, .b = 46, .p = 0x01000C, .extra = mask<0x07F>},
    {.path = {env, attack, rate}, .b = 47, .p = 0x03000C, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, decay, i(0), rate}, .b = 48, .p = 0x04000D, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, decay, i(1), rate}, .b = 50, .p = 0x05000E, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, release, rate}, .b = 51, .p = 0x06000F, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, innit, level}, .b = 52, .p = 0x020010, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {env, attack, level}, .b = 53, .p = 0x030011, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {env, decay, i(0), level}, .b = 54, .p = 0x040012, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {env, decay, i(1), level}, .b = 55, .p = 0x050013, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {detune}, .b = 43, .bitLo = 0, .bitHi = 3, .span = maxRecord(15), .extra = mask<0x000>},
    {.path = {scale}, .b = 43, .bitLo = 4, .bitHi = 5, .span = maxRecord(3), .extra = mask<0x000>},
};
// Catches a record lost or added by accident. The count includes the records without an address,
// such as detune and scale, which exist only as fields of the stored voice.
static_assert(std::size(sampleElement) == 28);

// Bytes are written for element 1; element 3 gets them by an offset. Where a parameter shares its
// byte, the mask has zeros at its own bits and ones at its neighbours': the pan has bits 0 to 2
// and mask 0x178, while the envelope type has bits 4 to 6 of the same byte and mask 0x10F. A field
// that is moved within its byte needs its bit range and its mask changed together. Records with
// mask 0x000 have no address of their own.
constexpr ParmRecord fmElement[] = {
    {.path = {wave}, .b = 58, .p = 0x000016, .span = optsRecord(fmWaves), .pack = twoByte, .extra = mask<0x17F>},
    {.path = {note, shift}, .b = 60, .p = 0x010017, .span = rngRecord(-12, 12), .pack = signedTwoByte, .extra = mask<0x17F>},
    {.path = {aftertouch}, .b = 62, .p = 0x050018, .bitLo = 4, .bitHi = 6, .span = rngRecord(-3, 3), .extra = mask<0x10F>},
    {.path = {velo}, .b = 62, .p = 0x040018, .bitLo = 0, .bitHi = 3, .span = rngRecord(-5, 5), .extra = mask<0x170>},
    {.path = {lfo}, .b = 63, .p = 0x070019, .span = optsRecord(lfoWaves), .pack = lfoWave, .extra = mask<0x01F>},
    {.path = {lfo, speed}, .b = 64, .p = 0x090019, .bitLo = 0, .bitHi = 4, .span = maxRecord(31), .extra = mask<0x160>},
    {.path = {lfo, delay}, .b = 65, .p = 0x08001A, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {lfo, rate}, .b = 67, .p = 0x08001B, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {lfo, amp, mod}, .b = 69, .p = 0x08001C, .bitLo = 0, .bitHi = 3, .span = maxRecord(15), .extra = mask<0x170>},
    {.path = {lfo, pitch, mod}, .b = 70, .p = 0x08001D, .bitLo = 0, .bitHi = 4, .span = maxRecord(31), .extra = mask<0x160>},
    {.path = {lfo, amp, mod, on}, .b = 69, .bitLo = 4, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {lfo, pitch, mod, on}, .b = 70, .bitLo = 5, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {pan}, .b = 71, .p = 0x03001E, .bitLo = 0, .bitHi = 2, .span = optsRecord(pans), .extra = mask<0x178>},
    {.path = {feedback}, .b = 72, .p = 0x06001F, .bitLo = 0, .bitHi = 2, .span = maxRecord(7), .extra = mask<0x178>},
    {.path = {tone, level}, .b = 75, .p = 0x060021, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {volume}, .b = 91, .p = 0x02002D, .span = levelSpan(), .extra = mask<0x17F>},
    {.path = {env}, .b = 71, .p = 0x00001E, .bitLo = 4, .bitHi = 6, .span = optsRecord(envelopeTypes), .extra = mask<0x10F>},
    {.path = {env, level, scale}, .b = 93, .p = 0x07002F, .pack = levelScale, .extra = mask<0x00F>},
    {.path = {env, rate, scale}, .b = 94, .p = 0x08002F, .bitLo = 0, .bitHi = 3, .extra = mask<0x178>},
    {.path = {env, delay}, .b = 95, .p = 0x010030, .extra = mask<0x07F>},
    {.path = {env, attack, rate}, .b = 96, .p = 0x030030, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, decay, i(0), rate}, .b = 98, .p = 0x040031, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, decay, i(1), rate}, .b = 99, .p = 0x050032, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, release, rate}, .b = 100, .p = 0x060033, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x140>},
    {.path = {env, innit, level}, .b = 101, .p = 0x020034, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {env, attack, level}, .b = 102, .p = 0x030035, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {env, decay, i(0), level}, .b = 103, .p = 0x040036, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {env, decay, i(1), level}, .b = 104, .p = 0x050037, .span = levelSpan(), .extra = mask<0x100>},
    {.path = {detune}, .b = 92, .bitLo = 0, .bitHi = 3, .span = maxRecord(15), .extra = mask<0x000>},
    {.path = {scale}, .b = 92, .bitLo = 4, .bitHi = 5, .span = maxRecord(3), .extra = mask<0x000>},
    {.path = {algo}, .b = 72, .bitLo = 4, .span = optsRecord(operatorModes), .extra = mask<0x000>},
    {.path = {wave, type}, .b = 90, .bitLo = 4, .bitHi = 6, .span = optsRecord(operatorWaves), .extra = mask<0x000>},
    {.path = {ratio}, .b = 90, .bitLo = 0, .bitHi = 3, .span = maxRecord(15), .extra = mask<0x000>},
    {.path = {fixed}, .b = 89, .bitLo = 0, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {amp, mod}, .b = 69, .bitLo = 5, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {pitch, mod}, .b = 70, .bitLo = 6, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {mod, detune}, .b = 76, .bitLo = 0, .bitHi = 3, .span = maxRecord(15), .extra = mask<0x000>},
    {.path = {mod, scale}, .b = 76, .bitLo = 4, .bitHi = 5, .span = maxRecord(3), .extra = mask<0x000>},
    {.path = {mod, wave, type}, .b = 74, .bitLo = 4, .bitHi = 6, .span = optsRecord(operatorWaves), .extra = mask<0x000>},
    {.path = {mod, ratio}, .b = 74, .bitLo = 0, .bitHi = 3, .span = maxRecord(15), .extra = mask<0x000>},
    {.path = {mod, fixed}, .b = 73, .bitLo = 0, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {mod, amp, mod}, .b = 69, .bitLo = 4, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {mod, pitch, mod}, .b = 70, .bitLo = 5, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {mod, env, level, scale}, .b = 77, .pack = levelScale, .extra = mask<0x000>},
    {.path = {mod, env, rate, scale}, .b = 78, .bitLo = 0, .bitHi = 3, .extra = mask<0x000>},
    {.path = {mod, env, delay}, .b = 79, .span = maxRecord(1), .extra = mask<0x000>},
    {.path = {mod, env, attack, rate}, .b = 80, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x000>},
    {.path = {mod, env, decay, i(0), rate}, .b = 82, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x000>},
    {.path = {mod, env, decay, i(1), rate}, .b = 83, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x000>},
    {.path = {mod, env, release, rate}, .b = 84, .bitLo = 0, .bitHi = 5, .span = rateSpan(), .extra = mask<0x000>},
    {.path = {mod, env, innit, level}, .b = 85, .span = levelSpan(), .extra = mask<0x000>},
    {.path = {mod, env, attack, level}, .b = 86, .span = levelSpan(), .extra = mask<0x000>},
    {.path = {mod, env, decay, i(0), level}, .b = 87, .span = levelSpan(), .extra = mask<0x000>},
    {.path = {mod, env, decay, i(1), level}, .b = 88, .span = levelSpan(), .extra = mask<0x000>},
};
// The FM table is longer than the sample one mainly because of the records under mod, which repeat
// the envelope, tuning and wave fields for a second operator at bytes of their own.
static_assert(std::size(fmElement) == 54);

// Joins two paths. The prefix is taken by value, so the caller's copy is untouched and can be used
// again for the next record. The longest result here has seven items: element, its index, and five
// more such as mod, env, decay, i(0), rate.
constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

// Step i of the vector: its level and detune times and positions, four bytes apart per step.
// The addresses count on in 7-bit digits: the level ones from 3i + 2, the detune ones from
// 3i + 152.
constexpr std::array<ParmRecord, 300> vectorSteps() {
  // 50 steps of six records each give exactly 300. The size in the return type, the loop bound and
  // the number of records per step must change together, or entries are left empty or written past
  // the end.
  std::array<ParmRecord, 300> out{};
  std::size_t n = 0;
  for (int s = 0; s < 50; ++s) {
    // Each step takes three addresses, for time, x and y. The plain offset is counted first and
    // then turned into 7-bit digits, because adding directly to the finished address would not
    // carry at 128. That limit is reached at step 42, where 3 * 42 + 2 = 128.
    const auto levelAddress = [s](int k) { return 0x020000 + static_cast<int>(VelkorAddress::fromInt(3 * s + 2 + k).value); };
    // The detune addresses follow straight on from the level ones: step 49 ends the level run at 3
    // * 49 + 2 + 2 = 151, and step 0 starts here at 152.
    const auto detuneAddress = [s](int k) { return 0x050000 + static_cast<int>(VelkorAddress::fromInt(3 * s + 152 + k).value); };
    // The bytes are those of step 0; only the paths and addresses already depend on s. The level
    // records of all steps come before the detune ones: the last level step starts at 187 + 4 * 49
    // = 383 and ends at 386, and detune begins at 387. The time takes two of a step's four bytes,
    // x and y one each.
    const ParmRecord step[] = {
        {.path = {vector, i(s), level, sp::time}, .b = 187, .p = levelAddress(0), .pack = twoByte, .extra = mask<0x17F>},
        {.path = {vector, i(s), level, x}, .b = 189, .p = levelAddress(1), .span = maxRecord(62, -31), .extra = mask<0x17F>},
        {.path = {vector, i(s), level, y}, .b = 190, .p = levelAddress(2), .span = maxRecord(62, -31), .extra = mask<0x17F>},
        {.path = {vector, i(s), detune, sp::time}, .b = 387, .p = detuneAddress(0), .pack = twoByte, .extra = mask<0x17F>},
        {.path = {vector, i(s), detune, x}, .b = 389, .p = detuneAddress(1), .span = maxRecord(62, -31), .extra = mask<0x17F>},
        {.path = {vector, i(s), detune, y}, .b = 390, .p = detuneAddress(2), .span = maxRecord(62, -31), .extra = mask<0x17F>},
    };
    // Each record is copied, since the step array is const and the byte still has to be moved to
    // its place.
    for (auto r : step) {
      r.b += 4 * s;
      out[n++] = r;
    }
  }
  return out;
}

// Makes one element's records from a shared block by putting the element and its index in front of
// each path and moving each byte. The address is copied unchanged, so elements 0 and 2 carry the
// same addresses and only the index in the path tells them apart.
template <std::size_t N>
constexpr std::array<ParmRecord, N> element(const ParmRecord (&block)[N], int index, int byteOffset) {
  std::array<ParmRecord, N> out{};
  for (std::size_t k = 0; k < N; ++k) {
    out[k] = block[k];
    out[k].path = under({sp::element, i(index)}, block[k].path);
    // The bytes in the block already count from the start of the voice, so this is the distance
    // from the element the block was written for, not an absolute position.
    out[k].b += byteOffset;
  }
  return out;
}

// Like element, but it changes the path alone, for blocks that occur once and already have their
// final bytes.
template <std::size_t N>
constexpr std::array<ParmRecord, N> prefixed(const ParmRecord (&block)[N], PathRecord prefix) {
  std::array<ParmRecord, N> out{};
  for (std::size_t k = 0; k < N; ++k) {
    out[k] = block[k];
    out[k].path = under(prefix, block[k].path);
  }
  return out;
}

// The joined tables are computed at compile time, so a path or index that ran out of bounds in the
// helpers would stop the build instead of failing at run time.
constexpr auto commonRecords = prefixed(common, {sp::common});
constexpr auto stepRecords = vectorSteps();
constexpr auto element0 = element(sampleElement, 0, 0);
constexpr auto element1 = element(fmElement, 1, 0);
// Elements 0 and 1 together span 78 bytes, so the second pair repeats the layout 78 further on.
// The sample wave moves from byte 29 to 107, clear of element 1's last byte at 104.
constexpr auto element2 = element(sampleElement, 2, 78);
// The last field of the FM block lands at 104 + 78 = 182, still below the vector speeds at 185.
constexpr auto element3 = element(fmElement, 3, 78);

// Lets one test find a parameter whatever comes before it, so the same tail matches both an
// element's own envelope and the one under mod.
bool endsWith(const SynthPath& path, const SynthPath& tail) {
  // Must come first: the sizes are unsigned, so with a longer tail the subtraction below would
  // wrap round to a huge index.
  if (path.size() < tail.size()) return false;
  for (std::size_t k = 0; k < tail.size(); ++k) {
    if (path[path.size() - tail.size() + k] != tail[k]) return false;
  }
  return true;
}

// The scaling pictures are this library's own resource files.
constexpr const char* pictureFolder = "Omberly";

// Names for the 256 values of a step time. Stored 0 to 253 show one more than themselves, so 0
// shows "1" and 253 shows "254"; the top two values are commands instead of times.
ParmSpan timeSpan(bool firstStep) {
  OptionMap map;
  for (int k = 0; k < 254; ++k) map[k] = std::to_string(k + 1);
  // The first step cannot send the vector back to itself.
  map[254] = firstStep ? "(invalid)" : "Repeat";
  // Both variants keep the same keys and differ only in the name of 254, so a stored 254 in the
  // first step still has an entry to show.
  map[255] = "End";
  return ParmSpan::options(std::move(map));
}

ParmSpan levelScaleSpan() {
  OptionMap map;
  // The keys go up by 16, from 0 for picture 1 to 240 for picture 16, because levelScale carries
  // only bits 4 to 7 of the value. For 240 that means bit 0 of the first byte and all three bits,
  // 4 to 6, of the second.
  for (int k = 1; k <= 16; ++k) map[16 * (k - 1)] = "tg33-ls-" + std::to_string(k) + ".pdf";
  return ParmSpan::options(std::move(map), pictureFolder);
}

ParmSpan rateScaleSpan() {
  OptionMap map;
  // The keys are consecutive here, unlike the level scales, since the rate scale starts at bit 0
  // of its byte. The picture names count from 1, so key 0 gets tg33-rs-1.
  for (int k = 0; k < 8; ++k) map[k] = "tg33-rs-" + std::to_string(k + 1) + ".pdf";
  return ParmSpan::options(std::move(map), pictureFolder);
}

}  // namespace

namespace Voice {

// Returns the complete parameter list of the voice. The lambda runs on the first call only, and
// C++ makes other threads wait for it to finish, so callers get a finished, constant list that
// lives as long as the program.
const zv::Parms& parms() {
  static const zv::Parms list = [] {
    zv::Parms out = parmsFromRecords(commonRecords) << parmsFromRecords(speedRecords) << parmsFromRecords(stepRecords) <<
                    parmsFromRecords(element0) << parmsFromRecords(element1) << parmsFromRecords(element2) << parmsFromRecords(element3);
    // The spans records cannot hold, each made once and shared by every parameter using it.
    const ParmSpan firstTime = timeSpan(true), time = timeSpan(false), levelScales = levelScaleSpan(), rateScales = rateScaleSpan();
    // By reference, because the spans are written into the list itself. Parameters that match no
    // branch keep the span made from their record.
    for (auto& parm : out) {
      const auto& path = parm.path;
      // The length is tested first so that path[3] exists. It also leaves out the two vector
      // speeds, whose paths have only three items.
      if (path.size() == 4 && path[0] == vector && path[3] == sp::time) {
        // The first step has two times, level and detune, and both get the variant without
        // "Repeat"; the other 98 times share the second one.
        parm.span = path[1] == i(0) ? firstTime : time;
      } else if (endsWith(path, {env, level, scale})) {
        // Reaches six parameters: one in each sample element and two in each FM element, the
        // second being under mod. Their records give no span, because the picture names are built
        // as strings at run time.
        parm.span = levelScales;
      } else if (endsWith(path, {env, rate, scale})) {
        parm.span = rateScales;
      }
    }
    return out;
  }();
  return list;
}

}  // namespace Voice
}  // namespace Omberly::TG33
