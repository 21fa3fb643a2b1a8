// The parameter tables of the TX81Z's and DX11's performance: the 110-byte performance and
// its 76-byte packed form inside a bank. Records only; the runtime parameters are made from
// them once, on first use.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Omberly/Op4/Op4.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly {
namespace {

using namespace zv;
using namespace zv::sp;

// Works on its own copy of the prefix: {part, 2} and {note, lo} give {part, 2, note, lo}.
constexpr PathRecord prefixedPath(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

// Gives the constant tables a function address to hold, so the conversion itself can be built at
// run time on first use.
const Iso<float, std::string>& noteIso() { return TX81Z::perfNoteIso(); }

// The position in a list is the stored value: "1" is 0 and "Omni" is 16. Seventeen choices are why
// the packed channel needs five bits. Reordering any of these lists would change the meaning of
// stored performances.
constexpr std::string_view channels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "Omni"};
constexpr std::string_view outputs[] = {"Off", "I", "II", "I+II"};
constexpr std::string_view lfoSelects[] = {"Off", "Inst 1", "Inst 2", "Vib"};
constexpr std::string_view microScales[] = {"Oct.", "Full", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
constexpr std::string_view assignModes[] = {"Norm", "Altr"};
constexpr std::string_view effects[] = {"Off", "Delay", "Pan", "Chord"};
constexpr std::string_view keys[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
// The order must match fxCodes below entry by entry: position 5, "Pan 2", belongs to code 6. The
// first four choices have the same meaning as in the TX81Z's list.
constexpr std::string_view dx11Effects[] = {"Off",     "Delay 1", "Pan 1",   "Chord 1", "Delay 2", "Pan 2",  "Chord 2",
                                            "Delay 3", "Pan 3",   "Chord 3", "Delay 4", "Pan 4",   "Chord 4"};

// The voice number's bit 7 has a byte (or bit) of its own just before its low seven bits.
constexpr PackIso::Bytter voiceNumberPieces[] = {
    PackIso::Bytter::b(-1, std::nullopt, IntRange{7, 7}),
    PackIso::Bytter::b(0, IntRange{0, 6}, IntRange{0, 6}),
};
// Positions are relative to the record's byte. Bit 7 goes to bit 4 of the byte before, so voice
// 130 sets that bit and stores 2 in its own byte.
constexpr PackIso::Bytter packedVoiceNumberPieces[] = {
    PackIso::Bytter::b(-1, IntRange{4, 4}, IntRange{7, 7}),
    PackIso::Bytter::b(0, IntRange{0, 6}, IntRange{0, 6}),
};

// Twelve bytes per instrument. Byte 1 has no record of its own because the voice number at byte 2
// keeps its high bit there; a new parameter must not be put on it. The top voice number, 159, does
// not fit seven bits.
constexpr ParmRecord instrument[] = {
    {.path = {voice, reserve}, .b = 0, .span = maxRecord(8)},
    {.path = {voice, number}, .b = 2, .span = maxRecord(159), .pack = relSplitRecord(voiceNumberPieces)},
    {.path = {channel}, .b = 3, .span = optsRecord(channels)},
    {.path = {note, lo}, .b = 4, .span = isoSRecord(&noteIso, 127)},
    {.path = {note, hi}, .b = 5, .span = isoSRecord(&noteIso, 127)},
    {.path = {detune}, .b = 6, .span = maxRecord(14, -7)},
    {.path = {note, shift}, .b = 7, .span = maxRecord(48, -24)},
    {.path = {volume}, .b = 8, .span = maxRecord(99)},
    {.path = {out, sp::select}, .b = 9, .span = optsRecord(outputs)},
    {.path = {lfo}, .b = 10, .span = optsRecord(lfoSelects)},
    {.path = {micro}, .b = 11, .span = maxRecord(1)},
};

// Starts at 96, after eight blocks of twelve bytes. Bytes 100 to 109 are left to the name.
constexpr ParmRecord perfCommon[] = {
    {.path = {micro, scale}, .b = 96, .span = optsRecord(microScales)},
    {.path = {assign}, .b = 97, .span = optsRecord(assignModes)},
    {.path = {fx}, .b = 98, .span = optsRecord(effects)},
    {.path = {micro, key}, .b = 99, .span = optsRecord(keys)},
};

// Eight bytes per instrument. Byte 0 is shared by the reserve in bits 0-3, the voice's high bit in
// bit 4 and the output in bits 5-6: reserve 3, voice 130 and output "II" give 3 + 16 + 64 = 83.
// Bytes 2 and 6 are shared as well.
constexpr ParmRecord packedInstrument[] = {
    {.path = {voice, reserve}, .b = 0, .bitLo = 0, .bitHi = 3},
    {.path = {voice, number}, .b = 1, .pack = relSplitRecord(packedVoiceNumberPieces)},
    {.path = {out, sp::select}, .b = 0, .bitLo = 5, .bitHi = 6},
    {.path = {channel}, .b = 2, .bitLo = 0, .bitHi = 4},
    {.path = {lfo}, .b = 2, .bitLo = 5, .bitHi = 6},
    {.path = {note, lo}, .b = 3},
    {.path = {note, hi}, .b = 4},
    {.path = {detune}, .b = 5, .bitLo = 0, .bitHi = 3},
    {.path = {note, shift}, .b = 6, .bitLo = 0, .bitHi = 5},
    {.path = {micro}, .b = 6, .bitLo = 6, .span = maxRecord(1)},
    {.path = {volume}, .b = 7},
};

// Two bytes follow the eight blocks of eight. The TX81Z's four effects fit bits 1-2 of byte 65;
// bits 4-5 of byte 64 have no record here, and the DX11 uses them for its further effects.
constexpr ParmRecord packedCommon[] = {
    {.path = {micro, scale}, .b = 64, .bitLo = 0, .bitHi = 3},
    {.path = {assign}, .b = 65, .bitLo = 0, .span = maxRecord(1)},
    {.path = {fx}, .b = 65, .bitLo = 1, .bitHi = 2},
    {.path = {micro, key}, .b = 65, .bitLo = 3, .bitHi = 6},
};

// Repeats the block for eight instruments and appends the shared records, whose positions are
// already absolute. In 12-byte blocks the low note of instrument 3 lands on 3 * 12 + 4 = 40. The
// voice number's pieces move along, since they are given relative to the record's byte.
template <std::size_t B, std::size_t W>
constexpr std::array<ParmRecord, 8 * B + W> withInstruments(const ParmRecord (&block)[B], int blockSize, const ParmRecord (&wide)[W]) {
  std::array<ParmRecord, 8 * B + W> out{};
  std::size_t n = 0;
  for (int k = 0; k < 8; ++k) {
    for (const auto& r : block) {
      out[n] = r;
      out[n].path = prefixedPath({part, i(k)}, r.path);
      out[n].b = k * blockSize + r.b;
      ++n;
    }
  }
  for (const auto& r : wide) out[n++] = r;
  return out;
}

constexpr auto perfRecords = withInstruments(instrument, 12, perfCommon);
constexpr auto packedPerfRecords = withInstruments(packedInstrument, 8, packedCommon);
// 8 * 11 instrument records and 4 shared ones make 92. Both forms must list the same number, so a
// parameter missing from one of them stops the build.
static_assert(perfRecords.size() == 92 && packedPerfRecords.size() == 92);

// Later entries replace earlier ones of the same path in a truss: the DX11 widens [fx].
constexpr ParmRecord dx11Fx[] = {{.path = {fx}, .b = 98, .span = optsRecord(dx11Effects)}};
const PackIso& fxPacking() { return DX11::compactFxPackIso(); }
// The packing reaches bytes 64 and 65 itself; the position in the record does not steer it.
constexpr ParmRecord dx11PackedFx[] = {{.path = {fx}, .b = 64, .pack = customPackRecord(&fxPacking)}};

// The effect's kind in the code's bits 0-1, its variation in bits 2-3; codes 4, 8 and 12 are
// not used.
constexpr int fxCodes[] = {0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};

}  // namespace

// Serves the low and high note of both instruments, whose spans run to 127.
const Iso<float, std::string>& TX81Z::perfNoteIso() {
  static const auto iso = Iso<float, std::string>::noteName("C-2", true);
  return iso;
}

const zv::Parms& TX81Z::perfParms() {
  static const zv::Parms list = zv::parmsFromRecords(perfRecords);
  return list;
}

const zv::Parms& TX81Z::compactPerfParms() {
  static const zv::Parms list = zv::parmsFromRecords(packedPerfRecords);
  return list;
}

// Converts between a position in dx11Effects and a code spread over two bytes. Position 5 has code
// 6, binary 0110: kind 2 goes to bits 1-2 of byte 65 and variation 1 to bits 4-5 of byte 64.
const zv::PackIso& DX11::compactFxPackIso() {
  static const PackIso packing = PackIso::make(
      [](Bytes& body, int v) {
        // Both bytes are needed, so a body of fewer than 66 is left unchanged, and the reading
        // side returns 0 for it.
        if (body.size() < 66) return;
        // A value outside the list is written as code 0, "Off", instead of reading past the table.
        const int c = v >= 0 && v < static_cast<int>(std::size(fxCodes)) ? fxCodes[v] : 0;
        // The mask clears just the two effect bits, so the assign mode in bit 0 and the key in
        // bits 3-6 survive.
        body[65] = static_cast<std::uint8_t>((body[65] & ~0x06) | ((c & 0x03) << 1));
        // Clears bits 4-5 and keeps the tuning in bits 0-3 of this byte.
        body[64] = static_cast<std::uint8_t>((body[64] & ~0x30) | (((c >> 2) & 0x03) << 4));
      },
      [](const Bytes& body) {
        if (body.size() < 66) return 0;
        // Puts the code together again, the kind in the low two bits and the variation above it.
        // With the variation bits at 0 the codes are 0-3, the TX81Z's own effects.
        const int c = ((body[65] >> 1) & 0x03) | (((body[64] >> 4) & 0x03) << 2);
        for (std::size_t v = 0; v < std::size(fxCodes); ++v) {
          if (fxCodes[v] == c) return static_cast<int>(v);
        }
        // The codes without an entry, 4, 8 and 12, read as "Off".
        return 0;
      },
      1);
  return packing;
}

// The order of the two lists matters: the DX11's effect has to come second to replace the
// four-choice one at the same path. Its byte, 98, is unchanged.
const zv::Parms& DX11::perfParms() {
  static const zv::Parms list = zv::parmsFromRecords(perfRecords) << zv::parmsFromRecords(dx11Fx);
  return list;
}

// The replaced entry brings the two-byte packing with it; the other packed parameters are those of
// the TX81Z.
const zv::Parms& DX11::compactPerfParms() {
  static const zv::Parms list = zv::parmsFromRecords(packedPerfRecords) << zv::parmsFromRecords(dx11PackedFx);
  return list;
}

}  // namespace Omberly
