// The XV voice tone block: 137 bytes, one per parameter except the nibble-packed delay time,
// wave group id, wave numbers and LFO rates. Its last bytes sit at addresses 01 00 - 01 08.
// Records only; the runtime list is made from them once, on first use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

// The position in the list is the stored value, and the steps widen as it rises: 10 reads 10, 11
// reads 20, 20 reads 200 and 30 reads 1200. A dropped entry would shift the names after it, which
// the assertion on the count catches.
constexpr std::string_view randomPitches[] = {"0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",    "8",    "9",   "10",
                                              "20",  "30",  "40",  "50",  "60",  "70",  "80",  "90",   "100",  "200", "300",
                                              "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"};
static_assert(std::size(randomPitches) == 31);
// Stored values skip 3 and 4, so each name is paired with its value. In a plain list the output
// named 1 would be stored as 3 where it has to be 5.
constexpr OptionRecord toneOuts[] = {{0, "MFX"}, {1, "A"}, {2, "B"}, {5, "1"}, {6, "2"}, {7, "3"}, {8, "4"}};
constexpr std::string_view veloCurves[] = {"Fixed", "1", "2", "3", "4", "5", "6", "7"};
constexpr std::string_view lfoWaves[] = {"Sine", "Tri", "Saw Up", "Saw Down", "Square", "Random",
                                         "Bend Up", "Bend Down", "TRP", "S&H", "CHS"};
constexpr std::string_view lfoOffsets[] = {"-100", "-50", "0", "+50", "+100"};
constexpr std::string_view lfoFadeModes[] = {"On In", "On Out", "Off In", "Off Out"};
constexpr std::string_view envModes[] = {"No-Sus", "Sustain"};
constexpr std::string_view delayModes[] = {"Normal", "Hold", "Key Off Normal", "Key Off Decay"};
// Three states, so these switches cannot use the two-state onOff span that the tone's other
// switches have.
constexpr std::string_view switches[] = {"Off", "On", "Reverse"};
constexpr std::string_view waveGroups[] = {"Int", "SR-JV80", "SRX"};
constexpr std::string_view waveGains[] = {"-6", "0", "+6", "+12"};
constexpr std::string_view filterTypes[] = {"Off", "LPF", "BPF", "HPF", "PKG", "LFP2", "LPF3"};
constexpr std::string_view biasDirections[] = {"Lower", "Upper", "L&U", "All"};
// Sorted by duration, where t marks a triplet and a dot a dotted note: 1/32. lasts 3/64 and so
// comes just before 1/16, at 4/64. The order is what ties a name to its stored rate.
constexpr std::string_view noteLengths[] = {"1/64t", "1/64", "1/32t", "1/32", "1/16t", "1/32.", "1/16", "1/8t",
                                            "1/16.", "1/8",  "1/4t",  "1/8.", "1/4",   "1/2t",  "1/4.", "1/2",
                                            "1/1t",  "1/2.", "1/1",   "2/1t", "1/1.",  "2/1"};
// Rates 128 to 149 are 22 values, so entry 0 is rate 128 and entry 21 is rate 149.
static_assert(std::size(noteLengths) == 22);

// Works on a copy and returns it, which lets a record use it at compile time. Only the limits
// change; the iso and the other settings of the span stay as they were.
constexpr SpanRecord withRange(SpanRecord s, int lo, int hi) {
  s.lo = lo;
  s.hi = hi;
  return s;
}

// Counted from address 0 because the LFO rate adds the address of its own block: the nibbles land
// at 0x6E and 0x6F for LFO 1, and at 0x7C and 0x7D for LFO 2.
constexpr auto nibbles2 = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0));
constexpr auto nibbles4 = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0));
// A time of up to 149 does not fit in one seven-bit byte, so 0x0A and 0x0B hold a nibble each and
// the next parameter starts at 0x0C. The address here must agree with `b` in the record that uses
// these pieces.
constexpr auto delayPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x0A));
// Four nibbles fill 0x28 to 0x2B. The two wave numbers follow at 0x2C and 0x30 in the same way,
// ending just before the wave gain at 0x34.
constexpr auto groupIdPieces = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0x28));
constexpr auto waveLPieces = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0x2C));
constexpr auto waveRPieces = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0x30));

// Neither limit is given, so the record sets no range of its own.
constexpr SpanRecord full = rngRecord(noValue, noValue);
constexpr SpanRecord onOff = maxRecord(1);
// The stored value has its centre at 64: 1 to 127 reads as -63 to +63, and a stored 0 lies outside
// the range.
constexpr SpanRecord bipolar63 = rngRecord(1, 127, -64);
// Stored 54 to 74, which reads as -10 to +10.
constexpr SpanRecord bipolar10 = rngRecord(54, 74, -64);
constexpr SpanRecord veloCurve = optsRecord(veloCurves);
// Stands in for the span made at run time: the internal wave names.
constexpr SpanRecord later = full;

// These 22 records cover the 23 bytes from 0x00 to 0x16, since the delay time takes two. The
// offset of -64 makes coarse, stored as 16 to 112, read -48 to +48, and fine, stored as 14 to 114,
// read -50 to +50. `chorus` and `chorus/fx` are separate parameters at separate addresses, and so
// are the reverb pair.
constexpr ParmRecord head[] = {
    {.path = {level}, .b = 0x00, .span = full},
    {.path = {coarse}, .b = 0x01, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 0x02, .span = rngRecord(14, 114, -64)},
    {.path = {sp::random, pitch}, .b = 0x03, .span = optsRecord(randomPitches)},
    {.path = {pan}, .b = 0x04, .span = rngRecord(noValue, noValue, -64)},
    {.path = {pan, keyTrk}, .b = 0x05, .span = bipolar10},
    {.path = {pan, sp::random}, .b = 0x06, .span = maxRecord(63)},
    {.path = {pan, alt}, .b = 0x07, .span = bipolar63},
    {.path = {env, mode}, .b = 0x08, .span = optsRecord(envModes)},
    {.path = {delay, mode}, .b = 0x09, .span = optsRecord(delayModes)},
    {.path = {delay, sp::time}, .b = 0x0A, .span = maxRecord(149), .pack = splitRecord(delayPieces)},
    {.path = {dry}, .b = 0x0C, .span = full},
    {.path = {chorus, fx}, .b = 0x0D, .span = full},
    {.path = {reverb, fx}, .b = 0x0E, .span = full},
    {.path = {chorus}, .b = 0x0F, .span = full},
    {.path = {reverb}, .b = 0x10, .span = full},
    {.path = {out, assign}, .b = 0x11, .span = optsRecord(toneOuts)},
    {.path = {rcv, bend}, .b = 0x12, .span = onOff},
    {.path = {rcv, expression}, .b = 0x13, .span = onOff},
    {.path = {rcv, hold}, .b = 0x14, .span = onOff},
    {.path = {rcv, pan}, .b = 0x15, .span = onOff},
    {.path = {rcv, redamper}, .b = 0x16, .span = onOff},
};
static_assert(std::size(head) == 22);

// The record has no path because the prefixes in xvVoiceToneParms supply all of it. Repeated for
// four destinations of each of four sources, it fills 0x17 to 0x26.
constexpr ParmRecord ctrlSwitch[] = {{.b = 0x17, .span = optsRecord(switches)}};

// Starts at 0x27, right after the control switches. Pitch key track needs a lower limit as well as
// the upper one, so withRange sets 44 to 84, which the iso shows as -200 to +200.
constexpr ParmRecord wavesAndPitch[] = {
    {.path = {wave, group}, .b = 0x27, .span = optsRecord(waveGroups)},
    {.path = {wave, group, id}, .b = 0x28, .span = maxRecord(16384), .pack = splitRecord(groupIdPieces)},
    {.path = {wave, number, i(0)}, .b = 0x2C, .span = later, .pack = splitRecord(waveLPieces)},
    {.path = {wave, number, i(1)}, .b = 0x30, .span = later, .pack = splitRecord(waveRPieces)},
    {.path = {wave, gain}, .b = 0x34, .span = optsRecord(waveGains)},
    {.path = {fxm, on}, .b = 0x35, .span = onOff},
    {.path = {fxm, color}, .b = 0x36, .span = maxRecord(3, 1)},
    {.path = {fxm, depth}, .b = 0x37, .span = maxRecord(16)},
    {.path = {tempo, sp::sync}, .b = 0x38, .span = onOff},
    {.path = {pitch, keyTrk}, .b = 0x39, .span = withRange(isoFRecord(&xvPitchKeyTrackIso, 84), 44, 84)},
};

// Only times 0 and 3 of an envelope follow velocity.
constexpr ParmRecord pitchEnv[] = {
    {.path = {depth}, .b = 0x3A, .span = rngRecord(52, 76, -64)},
    {.path = {velo}, .b = 0x3B, .span = bipolar63},
    {.path = {velo, sp::time, i(0)}, .b = 0x3C, .span = bipolar63},
    {.path = {velo, sp::time, i(3)}, .b = 0x3D, .span = bipolar63},
    {.path = {sp::time, keyTrk}, .b = 0x3E, .span = bipolar10},
    {.path = {sp::time, i(0)}, .b = 0x3F, .span = full},
    {.path = {sp::time, i(1)}, .b = 0x40, .span = full},
    {.path = {sp::time, i(2)}, .b = 0x41, .span = full},
    {.path = {sp::time, i(3)}, .b = 0x42, .span = full},
    {.path = {level, i(-1)}, .b = 0x43, .span = bipolar63},
    {.path = {level, i(0)}, .b = 0x44, .span = bipolar63},
    {.path = {level, i(1)}, .b = 0x45, .span = bipolar63},
    {.path = {level, i(2)}, .b = 0x46, .span = bipolar63},
    {.path = {level, i(3)}, .b = 0x47, .span = bipolar63},
};

// `cutoff` and `reson` lie at the tone's root, so this list is joined without a prefix and the
// envelope is kept in a list of its own. Key track, stored as 44 to 84, reads -20 to +20 here,
// without the factor of ten that the pitch one has.
constexpr ParmRecord filterHead[] = {
    {.path = {filter, type}, .b = 0x48, .span = optsRecord(filterTypes)},
    {.path = {cutoff}, .b = 0x49, .span = full},
    {.path = {cutoff, keyTrk}, .b = 0x4A, .span = rngRecord(44, 84, -64)},
    {.path = {cutoff, velo, curve}, .b = 0x4B, .span = veloCurve},
    {.path = {cutoff, velo}, .b = 0x4C, .span = bipolar63},
    {.path = {reson}, .b = 0x4D, .span = full},
    {.path = {reson, velo}, .b = 0x4E, .span = bipolar63},
};

// The paths gain `filter/env` when the lists are joined. The levels run upward from 0, unlike the
// pitch envelope's, and there is a velocity curve as well. Five levels go with four times, because
// level -1 is the starting point.
constexpr ParmRecord filterEnv[] = {
    {.path = {depth}, .b = 0x4F, .span = bipolar63},
    {.path = {velo, curve}, .b = 0x50, .span = veloCurve},
    {.path = {velo}, .b = 0x51, .span = bipolar63},
    {.path = {velo, sp::time, i(0)}, .b = 0x52, .span = bipolar63},
    {.path = {velo, sp::time, i(3)}, .b = 0x53, .span = bipolar63},
    {.path = {sp::time, keyTrk}, .b = 0x54, .span = bipolar10},
    {.path = {sp::time, i(0)}, .b = 0x55, .span = full},
    {.path = {sp::time, i(1)}, .b = 0x56, .span = full},
    {.path = {sp::time, i(2)}, .b = 0x57, .span = full},
    {.path = {sp::time, i(3)}, .b = 0x58, .span = full},
    {.path = {level, i(-1)}, .b = 0x59, .span = full},
    {.path = {level, i(0)}, .b = 0x5A, .span = full},
    {.path = {level, i(1)}, .b = 0x5B, .span = full},
    {.path = {level, i(2)}, .b = 0x5C, .span = full},
    {.path = {level, i(3)}, .b = 0x5D, .span = full},
};

// The three bytes from 0x5E to 0x60, between the filter and amp envelopes. They stand in address
// order; the amp page shows them the other way round, with the direction first.
constexpr ParmRecord biasRow[] = {
    {.path = {sp::bias, level}, .b = 0x5E, .span = bipolar10},
    {.path = {sp::bias, pt}, .b = 0x5F, .span = full},
    {.path = {sp::bias, direction}, .b = 0x60, .span = optsRecord(biasDirections)},
};

// The amp envelope starts and ends silent, so it has no level -1 and only three levels.
constexpr ParmRecord ampEnv[] = {
    {.path = {velo, curve}, .b = 0x61, .span = veloCurve},
    {.path = {velo}, .b = 0x62, .span = bipolar63},
    {.path = {velo, sp::time, i(0)}, .b = 0x63, .span = bipolar63},
    {.path = {velo, sp::time, i(3)}, .b = 0x64, .span = bipolar63},
    {.path = {sp::time, keyTrk}, .b = 0x65, .span = bipolar10},
    {.path = {sp::time, i(0)}, .b = 0x66, .span = full},
    {.path = {sp::time, i(1)}, .b = 0x67, .span = full},
    {.path = {sp::time, i(2)}, .b = 0x68, .span = full},
    {.path = {sp::time, i(3)}, .b = 0x69, .span = full},
    {.path = {level, i(0)}, .b = 0x6A, .span = full},
    {.path = {level, i(1)}, .b = 0x6B, .span = full},
    {.path = {level, i(2)}, .b = 0x6C, .span = full},
};

// LFO 1; LFO 2 is the same 14 bytes later. The rate's nibbles follow the block wherever it lands.
constexpr ParmRecord lfoBlock[] = {
    {.path = {wave}, .b = 0x6D, .span = optsRecord(lfoWaves)},
    {.path = {rate}, .b = 0x6E, .span = isoSRecord(&xvLFORateIso, 149), .pack = velRelSplitRecord(nibbles2)},
    {.path = {offset}, .b = 0x70, .span = optsRecord(lfoOffsets)},
    {.path = {rate, detune}, .b = 0x71, .span = full},
    {.path = {delay}, .b = 0x72, .span = full},
    {.path = {delay, keyTrk}, .b = 0x73, .span = bipolar10},
    {.path = {fade, mode}, .b = 0x74, .span = optsRecord(lfoFadeModes)},
    {.path = {fade, sp::time}, .b = 0x75, .span = full},
    {.path = {key, trigger}, .b = 0x76, .span = onOff},
    {.path = {pitch}, .b = 0x77, .span = bipolar63},
    {.path = {filter}, .b = 0x78, .span = bipolar63},
    {.path = {amp}, .b = 0x79, .span = bipolar63},
    {.path = {pan}, .b = 0x7A, .span = bipolar63},
};

}  // namespace

// Moves the centre from 64 to 0, then multiplies by ten, so a stored 69 reads 50. The record holds
// the address of this function and not the iso itself, which lets the table be constexpr while the
// iso is made on first call.
const Iso<float, float>& xvPitchKeyTrackIso() {
  static const Iso<float, float> iso = Miso::a(-64) >> Miso::m(10);
  return iso;
}

// A rate of 60 prints as the number 60, while 128 prints as 1/64t and 149 as 2/1. The names are
// counted from 128, so that number must match the start of the range.
const Iso<float, std::string>& xvLFORateIso() {
  // A synced rate counts on past 127 into note lengths.
  static const Iso<float, std::string> iso = Miso::switcher(
      {Miso::SwitcherCheck<std::string>::range(
          {128, 149}, Iso<float, std::string>::options(std::vector<std::string>(std::begin(noteLengths), std::end(noteLengths)), 128))},
      Miso::str("%g"));
  return iso;
}

// Built from the table that the `out/assign` record also uses, so a menu made from this map has
// the same values and names as the parameter.
const OptionMap& xvToneOutAssignOptions() {
  static const OptionMap map = optsRecord(toneOuts).span().options();
  return map;
}

// Joins the tables into 125 parameters over the 137 bytes; the twelve extra bytes belong to the
// nibble-packed values. The list is a local static, so it is built on the first call and later
// calls return the same object.
const Parms& xvVoiceToneParms() {
  static const Parms list = [] {
    // A changeable copy of the table: the wave numbers need their options put in before the lists
    // are joined.
    Parms waves = parmsFromRecords(wavesAndPitch);
    const ParmSpan waveSpan = ParmSpan::options(xvWaveOptions());
    for (auto& p : waves) {
      // The size is tested first, so that the second part is read only from paths that have one.
      // The test on `number` then keeps out `wave/group/id`, which has three parts as well.
      if (p.path.size() == 3 && p.path[1] == number) p.span = waveSpan;
    }
    // This inner prefix steps one byte per destination, and the `ctrl` prefix around it steps four
    // per source. Together they give `ctrl/n/on/d` at address 0x17 + 4n + d.
    const Parms switchRow = Parms::prefix({on}, 4, VelkorAddress(1), parmsFromRecords(ctrlSwitch));
    // The lists are joined in address order. LFO 2 lies 0x0E after LFO 1 and crosses the seven-bit
    // limit: its delay, at 0x72 + 0x0E, becomes address 01 00, and its pan, the last byte of the
    // tone, 01 08.
    return parmsFromRecords(head) << Parms::prefix({ctrl}, 4, VelkorAddress(4), switchRow) << waves
                                  << Parms::prefix({pitch, env}, parmsFromRecords(pitchEnv)) << parmsFromRecords(filterHead)
                                  << Parms::prefix({filter, env}, parmsFromRecords(filterEnv)) << parmsFromRecords(biasRow)
                                  << Parms::prefix({amp, env}, parmsFromRecords(ampEnv))
                                  << Parms::prefix({lfo}, 2, VelkorAddress(0x0E), parmsFromRecords(lfoBlock));
  }();
  return list;
}

}  // namespace Velkor::XV
