// The SY77/TG77 element tables: the AFM operator block, the AWM element and the element
// filters. Records only; the runtime parameters are made from them once, on first use.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "Omberly/TG77/TG77.h"
#include "Omberly/TG77/TG77ParmRecords.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::TG77 {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// Shared by the operator, amplitude and filter tables, so breakpoints read alike on all pages. The
// record holds the address of `noteIso`, which must therefore be an object with static storage for
// this to be a constant.
constexpr SpanRecord breakpoint = isoSRecord(&noteIso, 127);

// ---- One operator: bytes within its 45; byte 18 holds nothing ----
//
// The record address is set per operator. The input sources share bytes 19-20 as one value
// over two bytes; `phase/on` and `phase` share number 25 over bytes 26-27.

constexpr ParmRecord opRecords[] = {
    {.path = {rate, i(0)}, .b = 0, .span = maxRecord(63), .extra = no<0>},
    {.path = {rate, i(1)}, .b = 1, .span = maxRecord(63), .extra = no<1>},
    {.path = {rate, i(2)}, .b = 2, .span = maxRecord(63), .extra = no<2>},
    {.path = {rate, i(3)}, .b = 3, .span = maxRecord(63), .extra = no<3>},
    {.path = {release, rate, i(0)}, .b = 4, .span = maxRecord(63), .extra = no<4>},
    {.path = {release, rate, i(1)}, .b = 5, .span = maxRecord(63), .extra = no<5>},
    {.path = {level, i(0)}, .b = 6, .span = maxRecord(63), .extra = no<6>},
    {.path = {level, i(1)}, .b = 7, .span = maxRecord(63), .extra = no<7>},
    {.path = {level, i(2)}, .b = 8, .span = maxRecord(63), .extra = no<8>},
    {.path = {level, i(3)}, .b = 9, .span = maxRecord(63), .extra = no<9>},
    {.path = {release, level, i(0)}, .b = 10, .span = maxRecord(63), .extra = no<10>},
    {.path = {release, level, i(1)}, .b = 11, .span = maxRecord(63), .extra = no<11>},
    {.path = {loop, pt}, .b = 12, .span = maxRecord(3, 1), .extra = no<12>},
    {.path = {hold, sp::time}, .b = 13, .span = maxRecord(63), .extra = no<13>},
    {.path = {level, i(-1)}, .b = 14, .span = maxRecord(63), .extra = no<14>},
    {.path = {rate, scale}, .b = 15, .span = signed7, .extra = no<15>},
    {.path = {amp, mod}, .b = 16, .span = maxRecord(7), .extra = no<16>},
    {.path = {velo}, .b = 17, .span = signed7, .extra = no<17>},
    {.path = {src, i(0)}, .b = 19, .bitLo = 0, .bitHi = 3, .extra = no2<19>},
    {.path = {src, i(1)}, .b = 19, .bitLo = 4, .bitHi = 7, .extra = no2<19>},
    {.path = {dest}, .b = 21, .bitLo = 0, .bitHi = 1, .span = maxRecord(3), .extra = no<20>},
    {.path = {feedback, src, i(0)}, .b = 21, .bitLo = 2, .bitHi = 3, .span = maxRecord(2), .extra = no<20>},
    {.path = {feedback, src, i(1)}, .b = 21, .bitLo = 4, .span = maxRecord(1), .extra = no<20>},
    {.path = {src, i(0), shift}, .b = 22, .bitLo = 0, .bitHi = 2, .span = maxRecord(7), .extra = no<21>},
    {.path = {src, i(1), shift}, .b = 22, .bitLo = 3, .bitHi = 5, .span = maxRecord(7), .extra = no<21>},
    {.path = {adjust, level}, .b = 23, .span = maxRecord(7), .extra = no<22>},
    {.path = {wave}, .b = 24, .extra = no<23>},
    {.path = {pitch, mod}, .b = 25, .bitLo = 2, .bitHi = 4, .span = maxRecord(7), .extra = no<24>},
    {.path = {pitch, env}, .b = 25, .bitLo = 1, .span = maxRecord(1), .extra = no<24>},
    {.path = {osc, mode}, .b = 25, .bitLo = 0, .span = maxRecord(1), .extra = no<24>},
    {.path = {phase, on}, .b = 26, .span = maxRecord(1), .extra = no<25>},
    {.path = {phase}, .b = 27, .bitLo = 0, .bitHi = 6, .extra = no<25>},
    {.path = {detune}, .b = 28, .span = rngRecord(-15, 15), .extra = no<26>},
    {.path = {level}, .b = 29, .extra = no<27>},
    {.path = {level, scale, pt, i(0)}, .b = 30, .span = breakpoint, .extra = no<28>},
    {.path = {level, scale, pt, i(1)}, .b = 31, .span = breakpoint, .extra = no<29>},
    {.path = {level, scale, pt, i(2)}, .b = 32, .span = breakpoint, .extra = no<30>},
    {.path = {level, scale, pt, i(3)}, .b = 33, .span = breakpoint, .extra = no<31>},
    {.path = {level, scale, offset, i(0)}, .b = 34, .span = scalingOffset, .extra = no2<32>},
    {.path = {level, scale, offset, i(1)}, .b = 36, .span = scalingOffset, .extra = no2<33>},
    {.path = {level, scale, offset, i(2)}, .b = 38, .span = scalingOffset, .extra = no2<34>},
    {.path = {level, scale, offset, i(3)}, .b = 40, .span = scalingOffset, .extra = no2<35>},
    {.path = {rate, velo}, .b = 42, .span = maxRecord(1), .extra = no<36>},
    {.path = {coarse}, .b = 43, .span = maxRecord(31), .extra = no<37>},
    {.path = {fine}, .b = 44, .span = maxRecord(99), .extra = no<38>},
};
// The count catches a row lost or doubled, not a wrong byte or number. That it equals the 45 bytes
// is chance: bytes 19, 21, 22 and 25 hold several rows each, while the four offsets take two bytes
// apiece. In byte 21, `dest` 2, first feedback source 1 and second feedback source 1 pack to 2 + 4
// + 16 = 22; all three rows carry number 20, so the byte goes by one number.
static_assert(std::size(opRecords) == 45);

// ---- AWM element: the amplitude part's bytes lie 61 further into the element ----

constexpr std::string_view freqModes[] = {"Normal", "Fixed"};
// This is the one name list of the table whose record hands optsRecord a second argument, 1. Keep
// the two together if the names change.
constexpr std::string_view awmPitchRanges[] = {"2oct", "1oct", "1/2oct"};
// The position is the stored value, 0 for Normal and 1 for Hold, and the amplitude display is
// given that value as it stands.
constexpr std::string_view ampEnvModes[] = {"Normal", "Hold"};

// `.b` is the place in the stored bytes, the number in `.extra` the parameter's number, and the
// two drift apart. The wave fills bytes 1 and 2 under number 1, so the frequency mode is byte 3
// but number 2. The amplitude part begins at byte 27 with number 79, and each two-byte offset
// after it widens the bytes' lead by one again. Number and byte must both be set when a row is
// added. `.p` is 0 throughout, since the element's address is added later.
constexpr ParmRecord awmRecords[] = {
    {.path = {src}, .b = 0, .p = 0, .span = optsRecord(waveSrcNames), .extra = no<0>},
    {.path = {wave}, .b = 1, .p = 0, .span = optsRecord(presetWaveNames), .extra = no2<1>},
    {.path = {freq, mode}, .b = 3, .p = 0, .span = optsRecord(freqModes), .extra = no<2>},
    {.path = {fixed, note}, .b = 4, .p = 0, .extra = no<3>},
    {.path = {freq, fine}, .b = 5, .p = 0, .span = centred, .extra = no<4>},
    {.path = {pitch, mod}, .b = 6, .p = 0, .span = maxRecord(7), .extra = no<5>},
    {.path = {pitch, env, rate, i(0)}, .b = 7, .p = 0, .span = maxRecord(63), .extra = no<6>},
    {.path = {pitch, env, rate, i(1)}, .b = 8, .p = 0, .span = maxRecord(63), .extra = no<7>},
    {.path = {pitch, env, rate, i(2)}, .b = 9, .p = 0, .span = maxRecord(63), .extra = no<8>},
    {.path = {pitch, env, release, rate, i(0)}, .b = 10, .p = 0, .span = maxRecord(63), .extra = no<9>},
    {.path = {pitch, env, level, i(-1)}, .b = 11, .p = 0, .span = centred, .extra = no<10>},
    {.path = {pitch, env, level, i(0)}, .b = 12, .p = 0, .span = centred, .extra = no<11>},
    {.path = {pitch, env, level, i(1)}, .b = 13, .p = 0, .span = centred, .extra = no<12>},
    {.path = {pitch, env, level, i(2)}, .b = 14, .p = 0, .span = centred, .extra = no<13>},
    {.path = {pitch, env, release, level, i(0)}, .b = 15, .p = 0, .span = centred, .extra = no<14>},
    {.path = {pitch, env, range}, .b = 16, .p = 0, .span = optsRecord(awmPitchRanges, 1), .extra = no<15>},
    {.path = {pitch, rate, scale}, .b = 17, .p = 0, .span = signed7, .extra = no<16>},
    {.path = {pitch, velo}, .b = 18, .p = 0, .span = maxRecord(1), .extra = no<17>},
    {.path = {lfo, i(0), speed}, .b = 19, .p = 0, .span = maxRecord(99), .extra = no<18>},
    {.path = {lfo, i(0), delay}, .b = 20, .p = 0, .span = maxRecord(99), .extra = no<19>},
    {.path = {lfo, i(0), pitch}, .b = 21, .p = 0, .extra = no<20>},
    {.path = {lfo, i(0), amp}, .b = 22, .p = 0, .extra = no<21>},
    {.path = {lfo, i(0), filter}, .b = 23, .p = 0, .extra = no<22>},
    {.path = {lfo, i(0), wave}, .b = 24, .p = 0, .span = optsRecord(lfoWaveNames), .extra = no<23>},
    {.path = {lfo, i(0), phase}, .b = 25, .p = 0, .span = maxRecord(99), .extra = no<24>},
    {.path = {amp, env, mode}, .b = 27, .p = 0, .span = optsRecord(ampEnvModes), .extra = no<79>},
    {.path = {amp, env, rate, i(0)}, .b = 28, .p = 0, .span = maxRecord(63), .extra = no<80>},
    {.path = {amp, env, rate, i(1)}, .b = 29, .p = 0, .span = maxRecord(63), .extra = no<81>},
    {.path = {amp, env, rate, i(2)}, .b = 30, .p = 0, .span = maxRecord(63), .extra = no<82>},
    {.path = {amp, env, rate, i(3)}, .b = 31, .p = 0, .span = maxRecord(63), .extra = no<83>},
    {.path = {amp, env, release, rate, i(0)}, .b = 32, .p = 0, .span = maxRecord(63), .extra = no<84>},
    {.path = {amp, env, level, i(1)}, .b = 33, .p = 0, .span = maxRecord(63), .extra = no<85>},
    {.path = {amp, env, level, i(2)}, .b = 34, .p = 0, .span = maxRecord(63), .extra = no<86>},
    {.path = {amp, rate, scale}, .b = 35, .p = 0, .span = signed7, .extra = no<87>},
    {.path = {amp, level, scale, pt, i(0)}, .b = 36, .p = 0, .span = breakpoint, .extra = no<88>},
    {.path = {amp, level, scale, pt, i(1)}, .b = 37, .p = 0, .span = breakpoint, .extra = no<89>},
    {.path = {amp, level, scale, pt, i(2)}, .b = 38, .p = 0, .span = breakpoint, .extra = no<90>},
    {.path = {amp, level, scale, pt, i(3)}, .b = 39, .p = 0, .span = breakpoint, .extra = no<91>},
    {.path = {amp, level, scale, offset, i(0)}, .b = 40, .p = 0, .span = scalingOffset, .extra = no2<92>},
    {.path = {amp, level, scale, offset, i(1)}, .b = 42, .p = 0, .span = scalingOffset, .extra = no2<93>},
    {.path = {amp, level, scale, offset, i(2)}, .b = 44, .p = 0, .span = scalingOffset, .extra = no2<94>},
    {.path = {amp, level, scale, offset, i(3)}, .b = 46, .p = 0, .span = scalingOffset, .extra = no2<95>},
    {.path = {amp, velo}, .b = 48, .p = 0, .span = signed7, .extra = no<96>},
    {.path = {amp, attack, velo}, .b = 49, .p = 0, .span = maxRecord(1), .extra = no<97>},
    {.path = {amp, mod}, .b = 50, .p = 0, .span = signed7, .extra = no<98>},
};
// 25 rows for the pitch, wave and LFO part, numbers 0 to 24, and 20 for the amplitude part,
// numbers 79 to 98.
static_assert(std::size(awmRecords) == 45);

// ---- Filters: one filter block of 29 bytes, and the common record of three ----

constexpr std::string_view filterTypes[] = {"Thru", "LPF", "HPF"};
// The position is the stored value, and the filter page depends on it: it dims the envelope knobs
// when the value is 1, so "LFO" has to stay second.
constexpr std::string_view filterModes[] = {"EG", "LFO", "EG-VA"};

// One table for both filters and both kinds of element; filterParms() and elementFilterParms()
// give it its addresses. Bytes and numbers run together up to 21, then part, as each offset takes
// two bytes: the second offset is byte 23 but number 22. The envelope levels are centred, which is
// why the filter display works with an offset of 64.
constexpr ParmRecord filterRecords[] = {
    {.path = {type}, .b = 0, .p = 0, .span = optsRecord(filterTypes), .extra = no<0>},
    {.path = {cutoff}, .b = 1, .p = 0, .extra = no<1>},
    {.path = {mode}, .b = 2, .p = 0, .span = optsRecord(filterModes), .extra = no<2>},
    {.path = {env, rate, i(0)}, .b = 3, .p = 0, .span = maxRecord(63), .extra = no<3>},
    {.path = {env, rate, i(1)}, .b = 4, .p = 0, .span = maxRecord(63), .extra = no<4>},
    {.path = {env, rate, i(2)}, .b = 5, .p = 0, .span = maxRecord(63), .extra = no<5>},
    {.path = {env, rate, i(3)}, .b = 6, .p = 0, .span = maxRecord(63), .extra = no<6>},
    {.path = {env, release, rate, i(0)}, .b = 7, .p = 0, .span = maxRecord(63), .extra = no<7>},
    {.path = {env, release, rate, i(1)}, .b = 8, .p = 0, .span = maxRecord(63), .extra = no<8>},
    {.path = {env, level, i(-1)}, .b = 9, .p = 0, .span = centred, .extra = no<9>},
    {.path = {env, level, i(0)}, .b = 10, .p = 0, .span = centred, .extra = no<10>},
    {.path = {env, level, i(1)}, .b = 11, .p = 0, .span = centred, .extra = no<11>},
    {.path = {env, level, i(2)}, .b = 12, .p = 0, .span = centred, .extra = no<12>},
    {.path = {env, level, i(3)}, .b = 13, .p = 0, .span = centred, .extra = no<13>},
    {.path = {env, release, level, i(0)}, .b = 14, .p = 0, .span = centred, .extra = no<14>},
    {.path = {env, release, level, i(1)}, .b = 15, .p = 0, .span = centred, .extra = no<15>},
    {.path = {rate, scale}, .b = 16, .p = 0, .span = signed7, .extra = no<16>},
    {.path = {level, scale, pt, i(0)}, .b = 17, .p = 0, .span = breakpoint, .extra = no<17>},
    {.path = {level, scale, pt, i(1)}, .b = 18, .p = 0, .span = breakpoint, .extra = no<18>},
    {.path = {level, scale, pt, i(2)}, .b = 19, .p = 0, .span = breakpoint, .extra = no<19>},
    {.path = {level, scale, pt, i(3)}, .b = 20, .p = 0, .span = breakpoint, .extra = no<20>},
    {.path = {level, scale, offset, i(0)}, .b = 21, .p = 0, .span = scalingOffset, .extra = no2<21>},
    {.path = {level, scale, offset, i(1)}, .b = 23, .p = 0, .span = scalingOffset, .extra = no2<22>},
    {.path = {level, scale, offset, i(2)}, .b = 25, .p = 0, .span = scalingOffset, .extra = no2<23>},
    {.path = {level, scale, offset, i(3)}, .b = 27, .p = 0, .span = scalingOffset, .extra = no2<24>},
};
// 25 rows over 29 bytes: 21 of one byte and four offsets of two, 21 + 8 = 29.
static_assert(std::size(filterRecords) == 25);

// Bytes start again at 0 because this is a record of its own, but the numbers go on from 50.
// filterParms() gives it the address after those of the two filters.
constexpr ParmRecord filterCommonRecords[] = {
    {.path = {reson}, .b = 0, .p = 0, .span = maxRecord(99), .extra = no<50>},
    {.path = {velo}, .b = 1, .p = 0, .span = signed7, .extra = no<51>},
    {.path = {mod}, .b = 2, .p = 0, .span = signed7, .extra = no<52>},
};

}  // namespace

// Makes the runtime parameters of one operator, `op` counting from 0 to 5. The constant table
// holds what is the same for all six; the address and two spans that need objects built at run
// time are filled in here. Those spans are static, so the six calls share them and the pictures
// and texts are put together once.
Parms opParms(int op) {
  // Shared by every operator: the wave pictures and the input sources' texts.
  static const ParmSpan waves = ParmSpan::opts(fmWaveImages(), pictureFolder());
  // The sources also hold the operator connections the algorithm gives an input (1, 3, 4, 5, 9):
  // every algorithm's own routing stores them, so a voice as the instrument keeps it lies inside
  // its spans. The algorithm page names each by the operator it connects; here they read alike.
  static const ParmSpan sources = [] {
    // Works on its own copy of the source names, to which the connections are added. Assigning by
    // key also means that a connection number already in the map would take the text "Operator".
    std::map<int, std::string> options = opSrcOptions();
    for (const int connection : {1, 3, 4, 5, 9}) options[connection] = "Operator";
    return ParmSpan::options(std::move(options));
  }();
  // Operator 6 comes first in the element, and has the lowest address.
  const int address = 0x600 + 0x1000 * (5 - op);
  // The address falls as the operator number rises: op 5 gets 0x600, op 4 gets 0x1600 and op 0
  // gets 0x600 + 0x5000 = 0x5600. The sum is not checked, so an `op` outside 0 to 5 would give an
  // address that belongs to no operator.
  Parms out = parmsFromRecords(opRecords);
  for (auto& parm : out) {
    // Set outright rather than added, as the operator rows name no address of their own.
    parm.p = address;
    if (parm.path == SynthPath{wave}) parm.span = waves;
    // The length test picks out {src, i(0)} and {src, i(1)}. The input shifts, such as {src, i(0),
    // shift}, are one part longer and keep the span from their row; the feedback sources start
    // with `feedback` and so don't match either.
    if (parm.path.size() == 2 && parm.path[0] == src) parm.span = sources;
  }
  return out;
}

// The element number goes unused, as these addresses are the same whichever element is asked for.
// The repeat gives a count and no address step: opParms is passed as a function, called with the
// operator's number, and works out the address itself.
Parms elementOpParms(int) { return Parms::prefix({fm, op}, Repeat{.count = 6}, &opParms); }

const Parms& awmElementParms() {
  // The rows go under {wave} first, then under each of the four elements. The address grows by
  // 0x20 per element, so element 2 is at 0x700 + 0x40 = 0x740. The byte step is 0: the stored
  // bytes count from the start of the element's own record and are the same for all four.
  static const Parms list = Parms::prefix({element}, Repeat{.count = 4, .bx = 0, .px = 0x20, .po = 0x700},
                                          Parms::prefix({wave}, parmsFromRecords(awmRecords)));
  return list;
}

const Parms& filterParms() {
  // Three addresses in a row: filter 0 at 0, filter 1 at 1 and the common record at 2. The common
  // rows take their 2 from the prefix call, since their own `.p` is 0; a third filter would run
  // into that address. The result is relative, and elementFilterParms() moves it to its final
  // place.
  static const Parms list = Parms::prefix({filter}, Repeat{.count = 2, .bx = 0, .px = 1}, parmsFromRecords(filterRecords))
                            << Parms::prefix({filter, common}, std::nullopt, 2, parmsFromRecords(filterCommonRecords));
  return list;
}

const Parms& elementFilterParms() {
  // The AWM element's records follow the AFM element's three in the addresses.
  static const Parms list = Parms::prefix({element}, Repeat{.count = 4, .bx = 0, .px = 0x20, .po = 0x900},
                                          Parms::prefixes({{fm}, {wave}}, 0, 3, filterParms()));
  return list;
}

}  // namespace Omberly::TG77
