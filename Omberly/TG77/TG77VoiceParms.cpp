// The SY77/TG77 voice's own parameter tables (mode, common block, effects, drum notes), the
// element common and AFM element common blocks, and the assembly of the whole voice list.
// Records only; the runtime parameters are made from them once, on first use.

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

// A name's position in the array is the value it stands for, so 0 shows "Fingered" and 1 "Full
// Time". Reordering the names would relabel stored voices without changing a byte of them. The
// three arrays below work the same way.
constexpr std::string_view portaModes[] = {"Fingered", "Full Time"};
constexpr std::string_view waveSources[] = {"Preset", "Card"};
constexpr std::string_view afmPitchRanges[] = {"8oct", "2oct", "1oct", "1/2oct"};
constexpr std::string_view lfoDelayModes[] = {"Delay", "Decay"};

// ---- Voice level ----

constexpr ParmRecord structureRecord[] = {
    {.path = {structure}, .b = 0, .p = 0x200, .span = optsRecord(voiceModeNames), .extra = no<0>},
};

// Bytes 11-34 here; the common prefix moves them to 40-63, the numbers are already theirs.
// The control sources' texts are set when the list is made.
constexpr ParmRecord commonRecords[] = {
    {.path = {bend}, .b = 11, .p = 0x200, .span = maxRecord(12), .extra = no<40>},
    {.path = {aftertouch, bend}, .b = 12, .p = 0x200, .span = rngRecord(-12, 12), .extra = no<41>},
    {.path = {pitch, ctrl}, .b = 13, .p = 0x200, .extra = no<42>},
    {.path = {pitch, range}, .b = 14, .p = 0x200, .extra = no<43>},
    {.path = {amp, ctrl}, .b = 15, .p = 0x200, .extra = no<44>},
    {.path = {amp, range}, .b = 16, .p = 0x200, .extra = no<45>},
    {.path = {filter, ctrl}, .b = 17, .p = 0x200, .extra = no<46>},
    {.path = {filter, range}, .b = 18, .p = 0x200, .extra = no<47>},
    {.path = {pan, ctrl}, .b = 19, .p = 0x200, .extra = no<48>},
    {.path = {pan, range}, .b = 20, .p = 0x200, .extra = no<49>},
    {.path = {filter, bias, ctrl}, .b = 21, .p = 0x200, .extra = no<50>},
    {.path = {filter, bias, range}, .b = 22, .p = 0x200, .extra = no<51>},
    {.path = {pan, bias, ctrl}, .b = 23, .p = 0x200, .extra = no<52>},
    {.path = {pan, bias, range}, .b = 24, .p = 0x200, .extra = no<53>},
    {.path = {env, bias, ctrl}, .b = 25, .p = 0x200, .extra = no<54>},
    {.path = {env, bias, range}, .b = 26, .p = 0x200, .extra = no<55>},
    {.path = {volume, ctrl}, .b = 27, .p = 0x200, .extra = no<56>},
    {.path = {volume, range}, .b = 28, .p = 0x200, .extra = no<57>},
    {.path = {micro}, .b = 29, .p = 0x200, .extra = no<58>},
    {.path = {sp::random, pitch}, .b = 30, .p = 0x200, .span = maxRecord(7), .extra = no<59>},
    {.path = {porta}, .b = 31, .p = 0x200, .span = optsRecord(portaModes), .extra = no<60>},
    {.path = {porta, sp::time}, .b = 32, .p = 0x200, .extra = no<61>},
    {.path = {out, sp::select}, .b = 33, .p = 0x200, .extra = no<62>},
    {.path = {volume}, .b = 34, .p = 0x200, .extra = no<63>},
};
// One record for each byte from 11 to 34, which makes 24, as many as the numbers 40 to 63. The
// check catches a dropped or doubled line, but not a wrong byte or number inside one.
static_assert(std::size(commonRecords) == 24);

// ---- Drum notes: one note's eight bytes ----

constexpr ParmRecord drumNoteRecords[] = {
    {.path = {alt, group}, .b = 0, .p = 0, .bitLo = 6, .span = maxRecord(1), .extra = no<0>},
    {.path = {out, sp::select}, .b = 0, .p = 0, .bitLo = 2, .bitHi = 5, .span = maxRecord(8), .extra = no<0>},
    {.path = {out, i(0)}, .b = 0, .p = 0, .bitLo = 0, .span = maxRecord(1), .extra = no<0>},
    {.path = {out, i(1)}, .b = 0, .p = 0, .bitLo = 1, .span = maxRecord(1), .extra = no<0>},
    {.path = {wave, src}, .b = 1, .p = 0, .span = optsRecord(waveSources), .extra = no<1>},
    {.path = {wave, wave}, .b = 2, .p = 0, .span = optsRecord(presetWaveNames), .extra = no2<2>},
    {.path = {volume}, .b = 4, .p = 0, .extra = no<3>},
    {.path = {fine}, .b = 5, .p = 0, .span = centred, .extra = no<4>},
    {.path = {note, shift}, .b = 6, .p = 0, .span = rngRecord(16, 100, -64), .extra = no<5>},
    {.path = {pan}, .b = 7, .p = 0, .span = maxRecord(62, -31), .extra = no<6>},
};

// ---- Effects ----

constexpr ParmRecord fxModeRecord[] = {
    {.path = {mode}, .b = 0, .p = 0x800, .extra = no<0>},
};

// Byte and number are equal before a block's own offsets.
constexpr ParmRecord chorusRecords[] = {
    {.path = {type}, .b = 1, .p = 0x800, .span = optsRecord(chorusTypeNames), .extra = no<1>},
    {.path = {balance}, .b = 2, .p = 0x800, .span = maxRecord(100), .extra = no<2>},
    {.path = {level}, .b = 3, .p = 0x800, .span = maxRecord(100), .extra = no<3>},
    {.path = {param, i(0)}, .b = 4, .p = 0x800, .extra = no<4>},
    {.path = {param, i(1)}, .b = 5, .p = 0x800, .extra = no<5>},
    {.path = {param, i(2)}, .b = 6, .p = 0x800, .extra = no<6>},
    {.path = {param, i(3)}, .b = 7, .p = 0x800, .extra = no<7>},
};

// Starts at 15 because the two chorus blocks of seven take 1-14. These are the first reverb's
// places; the second copy lies six further on, at 21-26.
constexpr ParmRecord reverbRecords[] = {
    {.path = {type}, .b = 15, .p = 0x800, .span = optsRecord(reverbTypeNames), .extra = no<15>},
    {.path = {balance}, .b = 16, .p = 0x800, .span = maxRecord(100), .extra = no<16>},
    {.path = {level}, .b = 17, .p = 0x800, .span = maxRecord(100), .extra = no<17>},
    {.path = {param, i(0)}, .b = 18, .p = 0x800, .extra = no<18>},
    {.path = {param, i(1)}, .b = 19, .p = 0x800, .extra = no<19>},
    {.path = {param, i(2)}, .b = 20, .p = 0x800, .extra = no<20>},
};

// The first byte after both reverbs: 15 + 2 × 6 = 27. A longer chorus or reverb block would have
// to move these two along, in byte and number alike.
constexpr ParmRecord mixRecords[] = {
    {.path = {mix, i(0)}, .b = 27, .p = 0x800, .span = maxRecord(1), .extra = no<27>},
    {.path = {mix, i(1)}, .b = 28, .p = 0x800, .span = maxRecord(1), .extra = no<28>},
};

// ---- Element common: bytes within the element's nine ----

constexpr ParmRecord elementCommonRecords[] = {
    {.path = {level}, .b = 0, .p = 0, .extra = no<0>},
    {.path = {detune}, .b = 1, .p = 0, .span = signed7, .extra = no<1>},
    {.path = {note, shift}, .b = 2, .p = 0, .span = centred, .extra = no<2>},
    {.path = {note, lo}, .b = 3, .p = 0, .extra = no<3>},
    {.path = {note, hi}, .b = 4, .p = 0, .extra = no<4>},
    {.path = {velo, lo}, .b = 5, .p = 0, .span = rngRecord(1, 127), .extra = no<5>},
    {.path = {velo, hi}, .b = 6, .p = 0, .extra = no<6>},
    {.path = {pan}, .b = 7, .p = 0, .span = maxRecord(95), .extra = no<7>},
    {.path = {micro}, .b = 8, .p = 0, .bitLo = 0, .span = maxRecord(1), .extra = no<8>},
    {.path = {out, i(0)}, .b = 8, .p = 0, .bitLo = 1, .span = maxRecord(1), .extra = no<8>},
    {.path = {out, i(1)}, .b = 8, .p = 0, .bitLo = 2, .span = maxRecord(1), .extra = no<8>},
};

// ---- AFM element common: bytes within its 26; byte 20 holds nothing ----

constexpr ParmRecord afmCommonRecords[] = {
    {.path = {algo}, .b = 0, .p = 0, .extra = no<0>},
    {.path = {pitch, env, rate, i(0)}, .b = 1, .p = 0, .span = maxRecord(63), .extra = no<1>},
    {.path = {pitch, env, rate, i(1)}, .b = 2, .p = 0, .span = maxRecord(63), .extra = no<2>},
    {.path = {pitch, env, rate, i(2)}, .b = 3, .p = 0, .span = maxRecord(63), .extra = no<3>},
    {.path = {pitch, env, release, rate, i(0)}, .b = 4, .p = 0, .span = maxRecord(63), .extra = no<4>},
    {.path = {pitch, env, level, i(-1)}, .b = 5, .p = 0, .span = centred, .extra = no<5>},
    {.path = {pitch, env, level, i(0)}, .b = 6, .p = 0, .span = centred, .extra = no<6>},
    {.path = {pitch, env, level, i(1)}, .b = 7, .p = 0, .span = centred, .extra = no<7>},
    {.path = {pitch, env, level, i(2)}, .b = 8, .p = 0, .span = centred, .extra = no<8>},
    {.path = {pitch, env, release, level, i(0)}, .b = 9, .p = 0, .span = centred, .extra = no<9>},
    {.path = {pitch, env, range}, .b = 10, .p = 0, .span = optsRecord(afmPitchRanges), .extra = no<10>},
    {.path = {pitch, rate, scale}, .b = 11, .p = 0, .span = signed7, .extra = no<11>},
    {.path = {pitch, velo}, .b = 12, .p = 0, .span = maxRecord(1), .extra = no<12>},
    {.path = {lfo, i(0), speed}, .b = 13, .p = 0, .span = maxRecord(99), .extra = no<13>},
    {.path = {lfo, i(0), delay}, .b = 14, .p = 0, .span = maxRecord(99), .extra = no<14>},
    {.path = {lfo, i(0), pitch}, .b = 15, .p = 0, .extra = no<15>},
    {.path = {lfo, i(0), amp}, .b = 16, .p = 0, .extra = no<16>},
    {.path = {lfo, i(0), filter}, .b = 17, .p = 0, .extra = no<17>},
    {.path = {lfo, i(0), wave}, .b = 18, .p = 0, .span = optsRecord(lfoWaveNames), .extra = no<18>},
    {.path = {lfo, i(0), phase}, .b = 19, .p = 0, .span = maxRecord(99), .extra = no<19>},
    {.path = {lfo, i(1), wave}, .b = 21, .p = 0, .span = optsRecord(lfo2WaveNames), .extra = no<21>},
    {.path = {lfo, i(1), speed}, .b = 22, .p = 0, .extra = no<22>},
    {.path = {lfo, i(1), delay, mode}, .b = 23, .p = 0, .span = optsRecord(lfoDelayModes), .extra = no<23>},
    {.path = {lfo, i(1), delay, sp::time}, .b = 24, .p = 0, .span = maxRecord(99), .extra = no<24>},
    {.path = {lfo, i(1), pitch}, .b = 25, .p = 0, .extra = no<25>},
};
// The block has 26 bytes and byte 20 has no record, which leaves 25.
static_assert(std::size(afmCommonRecords) == 25);

/// The four elements' copies of a block: element E's record address 0x20 × E above `base`.
Parms perElement(const Parms& block, int base) {
  // The byte stride is 0, so all four copies keep offsets counted from the start of the element's
  // own block; only the address tells them apart. With base 0x500, element 3 gets 0x500 + 3 × 0x20
  // = 0x560. The operator switch message in voiceParamToMidi computes its address by the same
  // formula, so the two must change together.
  return Parms::prefix({element}, Repeat{.count = 4, .bx = 0, .px = 0x20, .po = base}, block);
}

// For spans that are built at run time and so cannot stand in a constexpr record. The span
// replaces that of every record in the table, so pass only tables whose parameters all show the
// same list.
Parms parmsWithSpan(std::span<const ParmRecord> records, const ParmSpan& span) {
  Parms out = parmsFromRecords(records);
  for (auto& parm : out) parm.span = span;
  return out;
}

}  // namespace

// Defined outside the unnamed namespace because the function belongs to records, which that
// namespace does not enclose.
const Iso<float, std::string>& records::noteIso() {
  static const auto iso = Iso<float, std::string>::noteName("C-2", true);
  return iso;
}

// Makes copy n of the chorus block for voiceFxParms. The Repeat there moves the bytes by 7 per
// copy but not the parameter numbers, so they are moved here. The type of copy 1 ends up at byte 1
// + 7 = 8 with number 8. All effects share address 0x800, so without this step an edit of the
// second chorus would go out under the first one's number.
Parms chorusParms(int n) {
  Parms out = parmsFromRecords(chorusRecords);
  // Entry 0 of extra is the number voiceParamToMidi sends. Every chorus record sets it, so the
  // addition never starts from a missing entry.
  for (auto& parm : out) parm.extra[0] += 7 * n;
  return out;
}

// The same shift for the reverb, six numbers per copy: the last parameter of copy 1 gets 20 + 6 =
// 26, just below the mix switches. The 6 must match the byte stride given in voiceFxParms.
Parms reverbParms(int n) {
  Parms out = parmsFromRecords(reverbRecords);
  for (auto& parm : out) parm.extra[0] += 6 * n;
  return out;
}

// Joins the mode, two choruses, two reverbs and the mix switches into one run of bytes, 0 to 28,
// then moves the run to its place in the voice.
const Parms& voiceFxParms() {
  static const Parms list = [] {
    const ParmSpan modes = ParmSpan::opts(fxModeImages(), pictureFolder());
    const Parms blocks = parmsWithSpan(fxModeRecord, modes) << Parms::prefix({chorus}, Repeat{.count = 2, .bx = 7}, &chorusParms)
                         << Parms::prefix({reverb}, Repeat{.count = 2, .bx = 6}, &reverbParms) << parmsFromRecords(mixRecords);
    // Only the bytes move, by 11; the records already carry the address 0x800 and their final
    // numbers. The second mix switch, for instance, sits at byte 28 + 11 = 39 and is still sent as
    // number 28.
    return Parms::prefix({fx}, 11, std::nullopt, blocks);
  }();
  return list;
}

// Note n starts at byte 66 + 8n and has address 0x424 + n, so the last, n = 60, fills bytes
// 546-553 at address 0x460. The numbers need no shift, since the address already names the note.
// Within a note the wave takes bytes 2 and 3 under one number, so from volume on the number is one
// less than the byte. The four fields of byte 0 share number 0, and an edit of one sends the whole
// byte.
const Parms& drumNoteParms() {
  static const Parms list =
      Parms::prefix({rhythm}, Repeat{.count = 61, .bx = 8, .px = 1, .bo = 66, .po = 0x424}, parmsFromRecords(drumNoteRecords));
  return list;
}

// Addresses run 0x300, 0x320, 0x340, 0x360. Bytes stay 0-8 for every element, so they are not
// positions in the voice body; voiceParamToMidi gets the position from voiceByteIndex, by path and
// the body's first byte.
const Parms& elementCommonParms() {
  static const Parms list = perElement(Parms::prefix({common}, parmsFromRecords(elementCommonRecords)), 0x300);
  return list;
}

const Parms& afmElementParms() {
  static const Parms list = [] {
    Parms block = parmsFromRecords(afmCommonRecords);
    // Relies on the algorithm being the first record of afmCommonRecords. A record placed before
    // it would receive the algorithm pictures instead.
    block.front().span = ParmSpan::opts(algoImages(), pictureFolder());
    return perElement(Parms::prefix({fm, common}, block), 0x500);
  }();
  return list;
}

// Adds 0x20 per element to the address but, unlike perElement, no base: that has to come with the
// parameters elementOpParms makes.
const Parms& afmOpParms() {
  static const Parms list = Parms::prefix({element}, Repeat{.count = 4, .bx = 0, .px = 0x20}, &elementOpParms);
  return list;
}

// Builds the whole list on the first call; later calls return the same object. The element, effect
// and drum lists are fetched through their functions, so each is built when needed and no start-up
// order matters. In the voice body, byte 0 is the structure, 1-10 the name, which nameCharacters
// sends and which has no record here, 11-39 the effects, 40-63 the common block, and the drum
// notes start at 66.
const Parms& voiceParms() {
  static const Parms list = [] {
    Parms commonBlock = parmsFromRecords(commonRecords);
    // One span of each list, shared by every parameter showing it.
    const ParmSpan sources = ParmSpan::opts(ctrlSourceNames());
    // Must run before the common prefix is added, because the comparisons below use the short
    // paths of the records; {common, micro} would no longer equal {micro}.
    for (auto& parm : commonBlock) {
      // Matches on the last path item, which covers all eight control sources, from {pitch, ctrl}
      // to {env, bias, ctrl}. A new record ending in ctrl gets the source names as well.
      if (parm.path.back() == ctrl) parm.span = sources;
      // Compares the whole path, so only the voice's tuning choice gets these names. The elements'
      // own micro is a single on/off bit in another table and keeps its 0-1 range.
      if (parm.path == SynthPath{micro}) parm.span = ParmSpan::opts(microNames());
      if (parm.path == SynthPath{out, sp::select}) parm.span = ParmSpan::opts(outSelectNames());
    }
    return parmsFromRecords(structureRecord) << Parms::prefix({sp::common}, 29, std::nullopt, commonBlock) << elementCommonParms()
                                             << afmElementParms() << afmOpParms() << awmElementParms() << elementFilterParms()
                                             << voiceFxParms() << drumNoteParms();
  }();
  return list;
}

}  // namespace Omberly::TG77
