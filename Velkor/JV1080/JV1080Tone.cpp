// The JV-1080 tone block: 129 bytes, one per parameter except the wave number's two nibbles.
// The last byte sits at address 01 00, right after 7F. Records only; the runtime list is made
// from them once, on first use.

#include <array>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

// The stored value is the position in the list, so the order is part of the data format: "Off" is
// 0 and "L2R" is 18. Inserting or moving an entry would give values already held in tones another
// meaning.
constexpr std::string_view jv1080ToneCtrlDestOptions[] = {"Off",    "Pitch",  "Cutoff",   "Resonance", "Level",     "Pan",       "Mix",
                                                          "Chorus", "Reverb", "Pitch L1", "Pitch L2",  "Filter L1", "Filter L2", "Amp L1",
                                                          "Amp L2", "Pan L1", "Pan L2",   "L1R",       "L2R"};
constexpr std::string_view jv1080ToneLfoWaveOptions[] = {"Tri", "Sine", "Saw", "Square", "TRP", "S&H", "Random", "CHS"};
// The middle entry, index 2, is the zero offset, so a stored 0 means -100 and not "no offset".
constexpr std::string_view jv1080ToneLfoOffsetOptions[] = {"-100", "-50", "0", "+50", "+100"};
// Whether the fade runs while the key is held or after it is released, in or out.
constexpr std::string_view lfoFadeModes[] = {"ON-IN", "ON-OUT", "OFF-IN", "OFF-OUT"};
constexpr std::string_view jv1080ToneExtSyncOptions[] = {"Off", "Clock", "Tap"};
// The steps are uneven: index 10 reads "10", index 11 jumps to "20" and index 20 to "200". A
// reading can't be computed from the value, only looked up here.
constexpr std::string_view jv1080ToneRandomPitchOptions[] = {"0",   "1",   "2",   "3",   "4",   "5",   "6",    "7",    "8",   "9",   "10",
                                                             "20",  "30",  "40",  "50",  "60",  "70",  "80",   "90",   "100", "200", "300",
                                                             "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"};
// Zero sits at index 5 and "100" at index 12, because the list reaches further up than down. The
// randomizer below relies on that 12.
constexpr std::string_view jv1080ToneKeyfollowOptions[] = {"-100", "-70", "-50", "-30", "-10", "0",   "10",  "20",
                                                           "30",   "40",  "50",  "70",  "100", "120", "150", "200"};
// Unlike the keyfollow list this one is symmetric, with zero at index 7 of 0 to 14. The envelope
// time sensitivities, the bias level and the pan key tracking all share it.
constexpr std::string_view jv1080ToneSensOptions[] = {"-100", "-70", "-50", "-40", "-30", "-20", "-10", "0",
                                                      "10",   "20",  "30",  "40",  "50",  "70",  "100"};
constexpr std::string_view waveGroups[] = {"Int", "PCM", "Exp"};
constexpr std::string_view waveGains[] = {"-6", "0", "+6", "+12"};
constexpr std::string_view delayModes[] = {"Normal",   "Hold",           "Key Interval", "Clock Sync",
                                           "Tap Sync", "Key Off Normal", "Key Off Decay"};
constexpr std::string_view filterTypes[] = {"Off", "LPF", "BPF", "HPF", "PKG"};
constexpr std::string_view biasDirections[] = {"Lower", "Upper", "L&U", "All"};
constexpr std::string_view outAssigns[] = {"Mix", "FX", "Output 1", "Output 2"};

// Pins the lengths of the four longest lists at build time. Dropping a string would shift the
// readings after it without any other error, since the records take whatever length the array has.
static_assert(std::size(jv1080ToneCtrlDestOptions) == 19 && std::size(jv1080ToneRandomPitchOptions) == 31 &&
              std::size(jv1080ToneKeyfollowOptions) == 16 && std::size(jv1080ToneSensOptions) == 15);

// Two pieces from 0x03 fill 0x03 and 0x04, which is why the gain record starts at 0x05. A nibble
// holds 0 to 15, so the highest wave number, 254, splits into 15 and 14 (15 * 16 + 14).
constexpr auto wavePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x03));

// Sets no bounds of its own. Parameters that must not reach zero, such as the velocity range, give
// rngRecord(1, 127) instead.
constexpr SpanRecord toneFull = rngRecord(noValue, noValue);
constexpr SpanRecord onOff = maxRecord(1);
// The second number is added for display: raw 0 reads -63, raw 63 reads 0 and raw 126 reads +63.
// The raw value itself stays unsigned.
constexpr SpanRecord bipolar63 = maxRecord(126, -63);
constexpr SpanRecord sens125 = maxRecord(125);
// Raw 0 to 6 reads as 1 to 7, so code that sets a curve by value must use one less than the number
// shown.
constexpr SpanRecord curveSpan = maxRecord(6, 1);
constexpr SpanRecord sensOpts = optsRecord(jv1080ToneSensOptions);
constexpr SpanRecord keyfollow = optsRecord(jv1080ToneKeyfollowOptions);

// These addresses are written out and count from the start of the tone. The only gap is 0x04, the
// second half of the wave number.
constexpr ParmRecord head[] = {
    {.path = {on}, .b = 0x00, .span = onOff},
    {.path = {wave, group}, .b = 0x01, .span = optsRecord(waveGroups)},
    {.path = {wave, group, id}, .b = 0x02, .span = toneFull},
    {.path = {wave, number}, .b = 0x03, .span = maxRecord(254), .pack = splitRecord(wavePieces)},
    {.path = {wave, gain}, .b = 0x05, .span = optsRecord(waveGains)},
    {.path = {fxm, on}, .b = 0x06, .span = onOff},
    {.path = {fxm, color}, .b = 0x07, .span = maxRecord(3, 1)},
    {.path = {fxm, depth}, .b = 0x08, .span = maxRecord(15, 1)},
    {.path = {delay, mode}, .b = 0x09, .span = optsRecord(delayModes)},
    {.path = {delay, sp::time}, .b = 0x0A, .span = toneFull},
    {.path = {velo, fade, depth}, .b = 0x0B, .span = toneFull},
    {.path = {velo, range, lo}, .b = 0x0C, .span = rngRecord(1, 127)},
    {.path = {velo, range, hi}, .b = 0x0D, .span = rngRecord(1, 127)},
    {.path = {key, range, lo}, .b = 0x0E, .span = toneFull},
    {.path = {key, range, hi}, .b = 0x0F, .span = toneFull},
    {.path = {redamper, ctrl}, .b = 0x10, .span = onOff},
    {.path = {volume, ctrl}, .b = 0x11, .span = onOff},
    {.path = {hold, ctrl}, .b = 0x12, .span = onOff},
    {.path = {bend, ctrl}, .b = 0x13, .span = onOff},
    {.path = {pan, ctrl}, .b = 0x14, .span = onOff},
};
// Has no path of its own: the prefixes in jv1080VoiceToneParms supply all of it, for instance
// [ctrl, i(0), dest, i(0)]. The address is that of the first destination of the first controller.
constexpr ParmRecord ctrlDest[] = {{.b = 0x15, .span = optsRecord(jv1080ToneCtrlDestOptions)}};
constexpr ParmRecord toneCtrlDepth[] = {{.b = 0x16, .span = bipolar63}};
// Written for the first LFO only; the second is the same eight bytes repeated at 0x35 to 0x3C. The
// LFO's depths are not here, since they sit among the pitch, filter, amp and pan bytes further on.
constexpr ParmRecord lfoBlock[] = {
    {.path = {wave}, .b = 0x2D, .span = optsRecord(jv1080ToneLfoWaveOptions)},
    {.path = {key, trigger}, .b = 0x2E, .span = onOff},
    {.path = {rate}, .b = 0x2F, .span = toneFull},
    {.path = {level, offset}, .b = 0x30, .span = optsRecord(jv1080ToneLfoOffsetOptions)},
    {.path = {delay}, .b = 0x31, .span = toneFull},
    {.path = {fade, mode}, .b = 0x32, .span = optsRecord(lfoFadeModes)},
    {.path = {fade, sp::time}, .b = 0x33, .span = toneFull},
    {.path = {ext, sp::sync}, .b = 0x34, .span = optsRecord(jv1080ToneExtSyncOptions)},
};
// Coarse reads -48 to +48 from raw 0 to 96, and fine -50 to +50 from raw 0 to 100.
constexpr ParmRecord pitchHead[] = {
    {.path = {coarse}, .b = 0x3D, .span = maxRecord(96, -48)},
    {.path = {fine}, .b = 0x3E, .span = maxRecord(100, -50)},
    {.path = {sp::random, pitch}, .b = 0x3F, .span = optsRecord(jv1080ToneRandomPitchOptions)},
    {.path = {pitch, keyTrk}, .b = 0x40, .span = keyfollow},
};
// The envelopes take consecutive addresses in list order.
constexpr ParmRecord jv1080TonePitchEnvParms[] = {
    {.path = {depth}, .span = maxRecord(24, -12)},      {.path = {velo, sens}, .span = sens125},
    {.path = {velo, sp::time, i(0)}, .span = sensOpts}, {.path = {velo, sp::time, i(3)}, .span = sensOpts},
    {.path = {sp::time, keyTrk}, .span = sensOpts},     {.path = {sp::time, i(0)}, .span = toneFull},
    {.path = {sp::time, i(1)}, .span = toneFull},       {.path = {sp::time, i(2)}, .span = toneFull},
    {.path = {sp::time, i(3)}, .span = toneFull},       {.path = {level, i(0)}, .span = bipolar63},
    {.path = {level, i(1)}, .span = bipolar63},         {.path = {level, i(2)}, .span = bipolar63},
    {.path = {level, i(3)}, .span = bipolar63},
};
// The two pitch depths carry the [lfo, i(k)] path although they lie far from the LFO block. That
// lets a page under that prefix reach them as plain [pitch], while the address keeps its place
// between the pitch envelope and the filter.
constexpr ParmRecord filterHead[] = {
    {.path = {lfo, i(0), pitch}, .b = 0x4E, .span = bipolar63},
    {.path = {lfo, i(1), pitch}, .b = 0x4F, .span = bipolar63},
    {.path = {filter, type}, .b = 0x50, .span = optsRecord(filterTypes)},
    {.path = {cutoff}, .b = 0x51, .span = toneFull},
    {.path = {cutoff, keyTrk}, .b = 0x52, .span = keyfollow},
    {.path = {reson}, .b = 0x53, .span = toneFull},
    {.path = {reson, velo, sens}, .b = 0x54, .span = sens125},
};
// Fourteen entries counted up from 0x55 end at 0x62, right before the record at 0x63. Adding,
// removing or swapping a line moves the addresses of the lines after it.
constexpr ParmRecord jv1080ToneFilterEnvParms[] = {
    {.path = {depth}, .span = bipolar63},
    {.path = {velo, curve}, .span = curveSpan},
    {.path = {velo, sens}, .span = sens125},
    {.path = {velo, sp::time, i(0)}, .span = sensOpts},
    {.path = {velo, sp::time, i(3)}, .span = sensOpts},
    {.path = {sp::time, keyTrk}, .span = sensOpts},
    {.path = {sp::time, i(0)}, .span = toneFull},
    {.path = {sp::time, i(1)}, .span = toneFull},
    {.path = {sp::time, i(2)}, .span = toneFull},
    {.path = {sp::time, i(3)}, .span = toneFull},
    {.path = {level, i(0)}, .span = toneFull},
    {.path = {level, i(1)}, .span = toneFull},
    {.path = {level, i(2)}, .span = toneFull},
    {.path = {level, i(3)}, .span = toneFull},
};
constexpr ParmRecord ampHead[] = {
    {.path = {lfo, i(0), filter}, .b = 0x63, .span = bipolar63},
    {.path = {lfo, i(1), filter}, .b = 0x64, .span = bipolar63},
    {.path = {tone, level}, .b = 0x65, .span = toneFull},
    {.path = {bias, direction}, .b = 0x66, .span = optsRecord(biasDirections)},
    {.path = {bias, pt}, .b = 0x67, .span = toneFull},
    {.path = {bias, level}, .b = 0x68, .span = sensOpts},
};
// No depth and no fourth level here, so the list has twelve entries, from 0x69 to 0x74, against
// fourteen for the filter.
constexpr ParmRecord jv1080ToneAmpEnvParms[] = {
    {.path = {velo, curve}, .span = curveSpan},         {.path = {velo, sens}, .span = sens125},
    {.path = {velo, sp::time, i(0)}, .span = sensOpts}, {.path = {velo, sp::time, i(3)}, .span = sensOpts},
    {.path = {sp::time, keyTrk}, .span = sensOpts},     {.path = {sp::time, i(0)}, .span = toneFull},
    {.path = {sp::time, i(1)}, .span = toneFull},       {.path = {sp::time, i(2)}, .span = toneFull},
    {.path = {sp::time, i(3)}, .span = toneFull},       {.path = {level, i(0)}, .span = toneFull},
    {.path = {level, i(1)}, .span = toneFull},          {.path = {level, i(2)}, .span = toneFull},
};
// Pan reads raw value minus 64. Alternate pan begins at raw 1, so it reads -63 to +63. The last
// record writes its address as 0x100 because address bytes hold seven bits and 0x7F is followed by
// 01 00.
constexpr ParmRecord tail[] = {
    {.path = {lfo, i(0), amp}, .b = 0x75, .span = bipolar63},
    {.path = {lfo, i(1), amp}, .b = 0x76, .span = bipolar63},
    {.path = {pan}, .b = 0x77, .span = rngRecord(noValue, noValue, -64)},
    {.path = {pan, keyTrk}, .b = 0x78, .span = sensOpts},
    {.path = {sp::random, pan}, .b = 0x79, .span = maxRecord(63)},
    {.path = {alt, pan}, .b = 0x7A, .span = rngRecord(1, 127, -64)},
    {.path = {lfo, i(0), pan}, .b = 0x7B, .span = bipolar63},
    {.path = {lfo, i(1), pan}, .b = 0x7C, .span = bipolar63},
    {.path = {out, assign}, .b = 0x7D, .span = optsRecord(outAssigns)},
    {.path = {out, level}, .b = 0x7E, .span = toneFull},
    {.path = {chorus}, .b = 0x7F, .span = toneFull},
    {.path = {reverb}, .b = 0x100, .span = toneFull},
};

}  // namespace

// Joins the record lists in address order into one flat list with paths relative to a tone. The
// page's copy menu walks the same list, so its order matters beyond the addresses. The static is
// built on the first call, and the returned reference stays valid afterwards.
const Parms& jv1080VoiceToneParms() {
  static const Parms list = [] {
    // Destinations and depths alternate in memory, so both repeat with a step of two: destinations
    // at 0x15, 0x17, 0x19 and 0x1B, depths at 0x16, 0x18, 0x1A and 0x1C.
    const Parms ctrlBlock = Parms::prefix({dest}, 4, VelkorAddress(0x02), parmsFromRecords(ctrlDest)) <<
                            Parms::prefix({depth}, 4, VelkorAddress(0x02), parmsFromRecords(toneCtrlDepth));
    Parms out = parmsFromRecords(head);
    // Three controllers of eight bytes. The fourth depth of the third lands at 0x16 + 3 * 2 + 2 *
    // 8 = 0x2C, just before the LFOs at 0x2D.
    out = std::move(out) << Parms::prefix({ctrl}, 3, VelkorAddress(0x08), ctrlBlock);
    out = std::move(out) << Parms::prefix({lfo}, 2, VelkorAddress(0x08), parmsFromRecords(lfoBlock));
    out = std::move(out) << parmsFromRecords(pitchHead);
    // The start address must follow the last byte of the list before. Thirteen entries from 0x41
    // reach 0x4D, and filterHead goes on at 0x4E.
    out = std::move(out) << Parms::prefix({pitch, env}, Parms::inc(VelkorAddress(0x41), 1, parmsFromRecords(jv1080TonePitchEnvParms)));
    out = std::move(out) << parmsFromRecords(filterHead);
    out = std::move(out) << Parms::prefix({filter, env}, Parms::inc(VelkorAddress(0x55), 1, parmsFromRecords(jv1080ToneFilterEnvParms)));
    out = std::move(out) << parmsFromRecords(ampHead);
    out = std::move(out) << Parms::prefix({amp, env}, Parms::inc(VelkorAddress(0x69), 1, parmsFromRecords(jv1080ToneAmpEnvParms)));
    out = std::move(out) << parmsFromRecords(tail);
    return out;
  }();
  return list;
}

// Draws group id 1 or 2 and then a wave from that group's own map, so the three values always
// belong together.
SynthPathInts jvRandomInternalWave() {
  // A wave of the internal group drawn: the wave number means a wave of that group only.
  const int groupId = static_cast<int>(randomUniform(2)) + 1;
  const OptionMap& waves = jv1080WaveOptions(0, groupId);
  SynthPathInts out;
  out.set({wave, group}, 0);
  out.set({wave, group, id}, groupId);
  // Takes the key of a random entry, not its position, so gaps in the map do no harm. With an
  // empty map there is no entry to read, and the number is left unset.
  if (!waves.empty()) out.set({wave, number}, std::next(waves.begin(), randomUniform(static_cast<std::uint32_t>(waves.size())))->first);
  return out;
}

// Gives only the values that a random tone must not leave to chance, so that it sounds at once, at
// full level and over the whole key and velocity range.
SynthPathInts jv1080VoiceToneRandomize() {
  // Values are raw. Key follow 12 is "100" in its list, delay mode 0 is "Normal" and output 0 is
  // "Mix".
  SynthPathInts fixed{
      {{delay, mode}, 0},       {{delay, sp::time}, 0}, {{tone, level}, 127},     {{pan}, 63},
      {{out, assign}, 0},       {{out, level}, 127},    {{sp::random, pitch}, 0}, {{pitch, keyTrk}, 12},
      {{velo, fade, depth}, 0}, {{velo, range, lo}, 1}, {{velo, range, hi}, 127}, {{key, range, lo}, 0},
      {{key, range, hi}, 127},
  };
  // The drawn paths all start with [wave] and none above do, so neither set can replace a value of
  // the other.
  fixed.merge(jvRandomInternalWave());
  return fixed;
}

const SingleWerkRef& jv1080VoiceToneWerk() {
  // The size is in address form: 0x101 is 01 01 in seven-bit digits, 1 * 128 + 1 = 129 bytes and
  // not 257.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Voice Tone", jv1080VoiceToneParms(),
      {.size = VelkorAddress(0x101), .start = VelkorAddress(0x1000), .initURL = Rsrc::syx("jv1080-tone"),
       .randomize = &jv1080VoiceToneRandomize}));
  return werk;
}

}  // namespace Velkor::JV1080
