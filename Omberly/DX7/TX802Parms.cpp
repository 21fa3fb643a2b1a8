// The parameter tables of the TX802's data: the ACED and its packed form, the performance and
// its packed form. Records only; the runtime parameters are made from them once, on first use.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Omberly/DX7/TX802.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly {
namespace {

using namespace zv;
using namespace zv::sp;

// Appends the items of `rest` to a copy of `prefix`, so the caller's prefix stays as it was:
// {part, i(3)} and {note, lo} give {part, i(3), note, lo}. The two counts together must fit into
// the record's fixed `items`.
constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

// ---- ACED ----

constexpr std::string_view scaleModes[] = {"Normal", "Frac"};
// Four texts, matching the two bits (0 and 1 of byte 4) that the packed form keeps for this value.
constexpr std::string_view pitchEnvRanges[] = {"8 oct", "2 oct", "1 oct", "1/2 oct"};
constexpr std::string_view triggerModes[] = {"Single", "Multi"};
constexpr std::string_view monoModes[] = {"Poly", "Mono"};
// These four choices take values 0 to 3. The packed form's field for [mono], bits 0 and 1 of byte
// 5, has room for all of them, so the one packed table serves both this list and the two-choice
// one above.
constexpr std::string_view unisonMonoModes[] = {"Poly", "Mono", "Uni Poly", "Uni Mono"};
constexpr std::string_view bendModes[] = {"Low", "High", "K. on"};
constexpr std::string_view portaModes[] = {"Retain", "Follow"};

// The part of the ACED outside the operators: one row for each byte from 12 to 48, in order. `b`
// is the byte's place in the data. From byte 39 on a row also names a `p`, which is `b` plus 25
// throughout (39 gives 64, 48 gives 73); the rows before leave it unset. A row put in between has
// to keep both sequences.
constexpr ParmRecord acedWide[] = {
    {.path = {pitch, env, range}, .b = 12, .span = optsRecord(pitchEnvRanges)},
    {.path = {lfo, trigger, mode}, .b = 13, .span = optsRecord(triggerModes)},
    {.path = {velo, pitch, sens}, .b = 14, .span = maxRecord(1)},
    {.path = {mono}, .b = 15, .span = optsRecord(monoModes)},
    {.path = {bend, range}, .b = 16, .span = maxRecord(12)},
    {.path = {bend, step}, .b = 17, .span = maxRecord(12)},
    {.path = {bend, mode}, .b = 18, .span = optsRecord(bendModes)},
    {.path = {sp::random, pitch}, .b = 19, .span = maxRecord(7)},
    {.path = {porta, mode}, .b = 20, .span = optsRecord(portaModes)},
    {.path = {porta, step}, .b = 21, .span = maxRecord(12)},
    {.path = {porta, sp::time}, .b = 22, .span = maxRecord(99)},
    {.path = {modWheel, pitch}, .b = 23, .span = maxRecord(99)},
    {.path = {modWheel, amp}, .b = 24, .span = maxRecord(99)},
    {.path = {modWheel, env, bias}, .b = 25, .span = maxRecord(99)},
    {.path = {foot, pitch}, .b = 26, .span = maxRecord(99)},
    {.path = {foot, amp}, .b = 27, .span = maxRecord(99)},
    {.path = {foot, env, bias}, .b = 28, .span = maxRecord(99)},
    {.path = {foot, volume}, .b = 29, .span = maxRecord(99)},
    {.path = {breath, pitch}, .b = 30, .span = maxRecord(99)},
    {.path = {breath, amp}, .b = 31, .span = maxRecord(99)},
    {.path = {breath, env, bias}, .b = 32, .span = maxRecord(99)},
    {.path = {breath, pitch, bias}, .b = 33, .span = maxRecord(100)},
    {.path = {aftertouch, pitch}, .b = 34, .span = maxRecord(99)},
    {.path = {aftertouch, amp}, .b = 35, .span = maxRecord(99)},
    {.path = {aftertouch, env, bias}, .b = 36, .span = maxRecord(99)},
    {.path = {aftertouch, pitch, bias}, .b = 37, .span = maxRecord(100)},
    {.path = {pitch, env, rate, scale}, .b = 38, .span = maxRecord(7)},
    {.path = {foot, i(1), pitch}, .b = 39, .p = 64, .span = maxRecord(99)},
    {.path = {foot, i(1), amp}, .b = 40, .p = 65, .span = maxRecord(99)},
    {.path = {foot, i(1), env, bias}, .b = 41, .p = 66, .span = maxRecord(99)},
    {.path = {foot, i(1), volume}, .b = 42, .p = 67, .span = maxRecord(99)},
    {.path = {midi, ctrl, pitch}, .b = 43, .p = 68, .span = maxRecord(99)},
    {.path = {midi, ctrl, amp}, .b = 44, .p = 69, .span = maxRecord(99)},
    {.path = {midi, ctrl, env, bias}, .b = 45, .p = 70, .span = maxRecord(99)},
    {.path = {midi, ctrl, volume}, .b = 46, .p = 71, .span = maxRecord(99)},
    {.path = {unison, detune}, .b = 47, .p = 72, .span = maxRecord(7)},
    {.path = {foot, slider}, .b = 48, .p = 73, .span = maxRecord(1)},
};

// Operator 1 (n = 0) is stored last in both runs of six bytes.
constexpr std::array<ParmRecord, 12 + std::size(acedWide)> acedTable() {
  // The size is fixed at compile time: two rows for each of six operators, then all of the table
  // above.
  std::array<ParmRecord, 12 + std::size(acedWide)> out{};
  std::size_t k = 0;
  for (int n = 0; n < 6; ++n) {
    // With n = 0 the scale mode lies at byte 5 and with n = 5 at byte 0.
    out[k++] = {.path = {op, i(n), scale, mode}, .b = 5 - n, .span = optsRecord(scaleModes)};
    // The second run lies right after the first: n = 0 gives byte 11, n = 5 gives byte 6.
    out[k++] = {.path = {op, i(n), amp, mod}, .b = 11 - n, .span = maxRecord(7)};
  }
  // The two runs fill bytes 0 to 11, so the remaining rows can keep their own bytes, which begin
  // at 12.
  for (const auto& r : acedWide) out[k++] = r;
  return out;
}
constexpr auto acedRecords = acedTable();
// Twelve operator rows and 37 others, one for each byte from 0 to 48. A row added or dropped by
// accident stops the build here.
static_assert(acedRecords.size() == 49);

// Later entries replace earlier ones of the same path in a truss: the DX7II widens [mono].
constexpr ParmRecord dx7iiMono[] = {{.path = {mono}, .b = 15, .span = optsRecord(unisonMonoModes)}};

// The packed form; only the one-bit switches need a span (for packing).
constexpr ParmRecord packedAcedWide[] = {
    {.path = {op, i(5), amp, mod}, .b = 1, .bitLo = 0, .bitHi = 2},
    {.path = {op, i(4), amp, mod}, .b = 1, .bitLo = 3, .bitHi = 5},
    {.path = {op, i(3), amp, mod}, .b = 2, .bitLo = 0, .bitHi = 2},
    {.path = {op, i(2), amp, mod}, .b = 2, .bitLo = 3, .bitHi = 5},
    {.path = {op, i(1), amp, mod}, .b = 3, .bitLo = 0, .bitHi = 2},
    {.path = {op, i(0), amp, mod}, .b = 3, .bitLo = 3, .bitHi = 5},
    {.path = {pitch, env, range}, .b = 4, .bitLo = 0, .bitHi = 1},
    {.path = {lfo, trigger, mode}, .b = 4, .bitLo = 2, .span = maxRecord(1)},
    {.path = {velo, pitch, sens}, .b = 4, .bitLo = 3, .span = maxRecord(1)},
    {.path = {mono}, .b = 5, .bitLo = 0, .bitHi = 1},
    {.path = {bend, range}, .b = 5, .bitLo = 2, .bitHi = 5},
    {.path = {bend, step}, .b = 6, .bitLo = 0, .bitHi = 3},
    {.path = {bend, mode}, .b = 6, .bitLo = 4, .bitHi = 5},
    {.path = {sp::random, pitch}, .b = 4, .bitLo = 4, .bitHi = 6},
    {.path = {porta, mode}, .b = 7, .bitLo = 0, .span = maxRecord(1)},
    {.path = {porta, step}, .b = 7, .bitLo = 1, .bitHi = 4},
    {.path = {porta, sp::time}, .b = 8},
    {.path = {modWheel, pitch}, .b = 9},
    {.path = {modWheel, amp}, .b = 10},
    {.path = {modWheel, env, bias}, .b = 11},
    {.path = {foot, pitch}, .b = 12},
    {.path = {foot, amp}, .b = 13},
    {.path = {foot, env, bias}, .b = 14},
    {.path = {foot, volume}, .b = 15},
    {.path = {breath, pitch}, .b = 16},
    {.path = {breath, amp}, .b = 17},
    {.path = {breath, env, bias}, .b = 18},
    {.path = {breath, pitch, bias}, .b = 19},
    {.path = {aftertouch, pitch}, .b = 20},
    {.path = {aftertouch, amp}, .b = 21},
    {.path = {aftertouch, env, bias}, .b = 22},
    {.path = {aftertouch, pitch, bias}, .b = 23},
    {.path = {pitch, env, rate, scale}, .b = 24},
    // Byte 25 holds nothing.
    {.path = {foot, i(1), pitch}, .b = 26},
    {.path = {foot, i(1), amp}, .b = 27},
    {.path = {foot, i(1), env, bias}, .b = 28},
    {.path = {foot, i(1), volume}, .b = 29},
    {.path = {midi, ctrl, pitch}, .b = 30},
    {.path = {midi, ctrl, amp}, .b = 31},
    {.path = {midi, ctrl, env, bias}, .b = 32},
    {.path = {midi, ctrl, volume}, .b = 33},
    {.path = {unison, detune}, .b = 34, .bitLo = 0, .bitHi = 2},
    {.path = {foot, slider}, .b = 34, .bitLo = 3, .span = maxRecord(1)},
};

// Builds the packed counterpart of `acedTable`. The paths must be the same in both tables, since a
// value is matched between the two forms by its path; only bytes and bits differ.
constexpr std::array<ParmRecord, 6 + std::size(packedAcedWide)> packedAcedTable() {
  std::array<ParmRecord, 6 + std::size(packedAcedWide)> out{};
  std::size_t k = 0;
  // All six scale modes share byte 0, one bit each, in falling order: n = 0 is bit 5 and n = 5 is
  // bit 0. With operators 1 and 3 on "Frac" and the rest on "Normal", the byte is 32 + 8 = 40.
  for (int n = 0; n < 6; ++n) out[k++] = {.path = {op, i(n), scale, mode}, .b = 0, .bitLo = 5 - n, .span = maxRecord(1)};
  for (const auto& r : packedAcedWide) out[k++] = r;
  return out;
}
constexpr auto packedAcedRecords = packedAcedTable();
// Six scale modes and 43 other rows, as many as the wide table has. The check compares counts
// only, so a mistyped path would still pass it.
static_assert(packedAcedRecords.size() == 49);

// ---- Performance ----

constexpr std::string_view channelTexts[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                             "10", "11", "12", "13", "14", "15", "16", "Omni"};
// The order is part of the data: a text's position is the stored value, kept in bits 6 and 7 of
// the voice byte. `voiceSelectOptions` on the performance page switches on the same numbers, so a
// change of order here has to be made there too.
constexpr std::string_view voiceBankTexts[] = {"Int", "Cart", "A", "B"};
// Values 0 to 3, which fit bits 0 and 1 of packed byte 32 and up.
constexpr std::string_view outputTexts[] = {"Off", "I", "II", "I+II"};

// Stored 0 to 63 and shown as 1 to 64. The six bits of the number share a byte with the bank: bank
// "A" (2) with voice "6" (5) is 2 * 64 + 5 = 133, a value above 127 that cannot travel as a single
// system exclusive data byte.
constexpr std::array<std::string_view, 64> numberTexts = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32",
    "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47", "48",
    "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59", "60", "61", "62", "63", "64"};

// The constant tables below can't hold this object, which is made at run time, so they hold the
// address of this function instead. The object is built at the first call and lives until the
// program ends.
const Iso<float, std::string>& noteIso() {
  static const auto iso = Iso<float, std::string>::noteName("C-2", true);
  return iso;
}

// The byte of part t is the row's byte plus t.
constexpr ParmRecord perfPart[] = {
    {.path = {channel, offset}, .b = 0, .span = maxRecord(7)},
    {.path = {channel}, .b = 8, .span = optsRecord(channelTexts)},
    {.path = {voice, bank}, .b = 16, .bitLo = 6, .bitHi = 7, .span = optsRecord(voiceBankTexts)},
    {.path = {voice, number}, .b = 16, .bitLo = 0, .bitHi = 5, .span = optsRecord(numberTexts)},
    {.path = {detune}, .b = 24, .span = maxRecord(14, -7)},
    {.path = {volume}, .b = 32, .span = maxRecord(99)},
    {.path = {out, assign}, .b = 40, .span = optsRecord(outputTexts)},
    {.path = {note, lo}, .b = 48, .span = isoSRecord(&noteIso, 127)},
    {.path = {note, hi}, .b = 56, .span = isoSRecord(&noteIso, 127)},
    {.path = {note, shift}, .b = 64, .span = maxRecord(48, -24)},
    {.path = {env, redamper}, .b = 72, .span = maxRecord(1)},
    {.path = {key, assign, group}, .b = 80, .span = maxRecord(1)},
    {.path = {micro, tune}, .b = 88, .span = maxRecord(254)},
};

// One part's share of the packed form: eight runs of eight bytes, 0 to 63, with the name after
// them at 64. Each field is as wide as its largest value needs: the channel reaches 16 and takes
// five bits, the detune reaches 14 and takes four, the micro tuning reaches 254 and takes the
// whole byte. As an example, channel offset 2 with channel "5" (4) packs to 2 * 32 + 4 = 68.
constexpr ParmRecord packedPerfPart[] = {
    {.path = {channel, offset}, .b = 0, .bitLo = 5, .bitHi = 7},
    {.path = {channel}, .b = 0, .bitLo = 0, .bitHi = 4},
    {.path = {voice, bank}, .b = 8, .bitLo = 6, .bitHi = 7},
    {.path = {voice, number}, .b = 8, .bitLo = 0, .bitHi = 5},
    {.path = {micro, tune}, .b = 16},
    {.path = {volume}, .b = 24, .bitLo = 0, .bitHi = 6},
    {.path = {detune}, .b = 32, .bitLo = 3, .bitHi = 6},
    {.path = {key, assign, group}, .b = 32, .bitLo = 2, .span = maxRecord(1)},
    {.path = {out, assign}, .b = 32, .bitLo = 0, .bitHi = 1},
    {.path = {note, lo}, .b = 40, .bitLo = 0, .bitHi = 6},
    {.path = {note, hi}, .b = 48, .bitLo = 0, .bitHi = 6},
    {.path = {env, redamper}, .b = 56, .bitLo = 6, .span = maxRecord(1)},
    {.path = {note, shift}, .b = 56, .bitLo = 0, .bitHi = 5},
};

// Repeats a block of rows for the eight parts. The block's length is deduced, so the wide and the
// packed table go through the same code.
template <std::size_t N>
constexpr std::array<ParmRecord, 8 * N> perParts(const ParmRecord (&block)[N]) {
  std::array<ParmRecord, 8 * N> out{};
  std::size_t k = 0;
  for (int t = 0; t < 8; ++t) {
    for (const auto& r : block) {
      // The copy brings along the span and the bits, which are the same for each part; path and
      // byte are then replaced.
      out[k] = r;
      // The part's index goes in front, so {note, lo} of the fourth part becomes {part, i(3),
      // note, lo}.
      out[k].path = under({part, i(t)}, r.path);
      // The eight parts' values of one kind lie side by side: for {note, lo} in the wide form,
      // byte 48 + 3 = 51 belongs to the fourth part. This holds only while each row's byte is the
      // start of a run of eight.
      out[k].b = r.b + t;
      ++k;
    }
  }
  return out;
}
constexpr auto perfRecords = perParts(perfPart);
constexpr auto packedPerfRecords = perParts(packedPerfPart);
// Thirteen rows for each of eight parts, in both forms.
static_assert(perfRecords.size() == 104 && packedPerfRecords.size() == 104);

}  // namespace

namespace TX802::ACED {
// The wide form, with one value to a byte. The returned reference stays valid for the rest of the
// run.
const Parms& parms() {
  static const Parms list = parmsFromRecords(acedRecords);
  return list;
}
// The same paths as `parms`, at their packed places.
const Parms& compactParms() {
  static const Parms list = parmsFromRecords(packedAcedRecords);
  return list;
}
}  // namespace TX802::ACED

namespace TX802::Perf {
// The `b` of these entries runs from 0 to 95, and the performance's `midiTransform` decides by it
// which message a change sends. Moving a byte here changes that choice as well.
const Parms& parms() {
  static const Parms list = parmsFromRecords(perfRecords);
  return list;
}
// Used for the performances inside a bank, where each takes 84 bytes, name included, in place of
// 116.
const Parms& compactParms() {
  static const Parms list = parmsFromRecords(packedPerfRecords);
  return list;
}
}  // namespace TX802::Perf

namespace DX7ii {
// The order of the operands matters: [mono] with four choices has to come after the TX802's entry
// of that path to take its place. Calling `TX802::ACED::parms()` here also makes sure that list
// exists before it is read, whichever of the two is asked for first. The TX802's own list is const
// and keeps its two choices.
const Parms& acedParms() {
  static const Parms list = TX802::ACED::parms() << parmsFromRecords(dx7iiMono);
  return list;
}
}  // namespace DX7ii

}  // namespace Omberly
