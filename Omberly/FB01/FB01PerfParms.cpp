// The FB-01 performance's parameter table. Records only; the runtime parameters are made from
// them once, on first use.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "Omberly/FB01/FB01.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::FB01::Perf {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr std::string_view keyModes[] = {"All", "Even", "Odd"};
constexpr std::string_view banks[] = {"1", "2", "3", "4", "5", "6", "7"};
constexpr OptionRecord pans[] = {{0, "Left"}, {64, "L+R"}, {127, "Right"}};

// The detune travels as a plain data byte of dumps and changes, so it is kept to seven bits:
// two's complement with bit 6 as the sign (-1 is 7F, -64 is 40).
const PackIso& sevenBitSigned() {
  static const PackIso p = PackIso::make(
      PackIso::Pack{PackIso::Pack::Rel([](Bytes& body, int v, const Parm* parm) {
        if (!parm || !parm->b || *parm->b < 0 || static_cast<std::size_t>(*parm->b) >= body.size()) return;
        body[static_cast<std::size_t>(*parm->b)] = static_cast<std::uint8_t>(std::clamp(v, -64, 63) & 0x7F);
      })},
      PackIso::Unpack{PackIso::Unpack::Rel([](const Bytes& body, const Parm* parm) {
        if (!parm || !parm->b || *parm->b < 0 || static_cast<std::size_t>(*parm->b) >= body.size()) return 0;
        const int byte = body[static_cast<std::size_t>(*parm->b)] & 0x7F;
        return (byte & 0x3F) - (byte & 0x40);
      })},
      1);
  return p;
}

// The instrument stores the LFO switch the other way round: 0 is on.
const PackIso& inverted() {
  static const PackIso p = [] {
    const auto flip = [](const int& v) { return v <= 0 ? 1 : 0; };
    return Iso<int, int>{flip, flip} >> PackIso::basic();
  }();
  return p;
}

constexpr ParmRecord common[] = {
    {.path = {voice, load, mode}, .b = 8, .p = 0x14, .span = maxRecord(1)},
    {.path = {lfo, speed}, .b = 9, .p = 0x10, .span = maxRecord(127)},
    {.path = {amp, mod, depth}, .b = 10, .p = 0x11, .span = maxRecord(127)},
    {.path = {pitch, mod, depth}, .b = 11, .p = 0x12, .span = maxRecord(127)},
    {.path = {lfo, wave}, .b = 12, .p = 0x13, .span = optsRecord(lfoWaveOptions)},
    {.path = {key, rcv, mode}, .b = 13, .span = optsRecord(keyModes)},
};

// Byte offsets within an instrument's 16 bytes.
constexpr ParmRecord instrument[] = {
    {.path = {voice, reserve}, .b = 0, .span = maxRecord(8)},
    {.path = {channel}, .b = 1, .span = maxRecord(15, 1)},
    {.path = {key, hi}, .b = 2, .span = maxRecord(127)},
    {.path = {key, lo}, .b = 3, .span = maxRecord(127)},
    {.path = {bank}, .b = 4, .span = optsRecord(banks)},
    {.path = {pgm}, .b = 5, .span = maxRecord(47)},
    {.path = {detune}, .b = 6, .span = rngRecord(-64, 63), .pack = customPackRecord(&sevenBitSigned)},
    {.path = {octave}, .b = 7, .span = maxRecord(4, -2)},
    {.path = {level}, .b = 8, .span = maxRecord(127)},
    {.path = {pan}, .b = 9, .span = optsRecord(pans)},
    {.path = {lfo, on}, .b = 10, .span = maxRecord(1), .pack = customPackRecord(&inverted)},
    {.path = {porta}, .b = 11, .span = maxRecord(127)},
    {.path = {bend}, .b = 12, .span = maxRecord(12)},
    {.path = {mono}, .b = 13, .span = maxRecord(1)},
    {.path = {pitch, mod, depth, ctrl}, .b = 14, .span = optsRecord(controllerOptions)},
};

constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

// Instrument n's block starts at byte 32 + 16n.
constexpr std::array<ParmRecord, std::size(common) + 8 * std::size(instrument)> records() {
  std::array<ParmRecord, std::size(common) + 8 * std::size(instrument)> out{};
  std::size_t n = 0;
  for (const auto& r : common) out[n++] = r;
  for (int k = 0; k < 8; ++k) {
    for (const auto& r : instrument) {
      out[n] = r;
      out[n].path = under({part, i(k)}, r.path);
      out[n].b = 32 + 16 * k + r.b;
      ++n;
    }
  }
  return out;
}

constexpr auto perfRecords = records();
static_assert(perfRecords.size() == 126);

}  // namespace

const zv::Parms& parms() {
  static const zv::Parms list = zv::parmsFromRecords(perfRecords);
  return list;
}

}  // namespace Omberly::FB01::Perf
