// The parameter tables of the SY77/TG77 multi: the common part (effects and 16 parts) and the
// TG77's Multi Extra (voice assignment). Records only; the runtime parameters are made from
// them once, on first use.

#include <array>
#include <cstddef>
#include <string_view>

#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77ParmRecords.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::TG77::Multi {
namespace {

using namespace zv;
using namespace zv::sp;
using records::centred;
using records::no;

// The effect blocks sit 20 bytes further on than the voice's numbering of them, which the
// element numbers keep.
constexpr int fxBase = 20;
constexpr int partBase = 58;
constexpr int partStride = 7;
constexpr int partCount = 16;

constexpr std::string_view outSelects[] = {"Off", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr std::string_view voiceBanks[] = {"Int", "P1", "P2", "Card"};
constexpr std::string_view assignModes[] = {"Dynamic", "Static"};

// Part 0; every part's number is 0x0100 plus the part, its bytes 7 further on.
constexpr ParmRecord partBlock[] = {
    {.path = {on}, .b = 58, .p = 0x100, .bitLo = 6, .span = maxRecord(1), .extra = no<0>},
    {.path = {out, sp::select}, .b = 58, .p = 0x100, .bitLo = 2, .bitHi = 5, .span = optsRecord(outSelects), .extra = no<0>},
    {.path = {out, i(0)}, .b = 58, .p = 0x100, .bitLo = 0, .span = maxRecord(1), .extra = no<0>},
    {.path = {out, i(1)}, .b = 58, .p = 0x100, .bitLo = 1, .span = maxRecord(1), .extra = no<0>},
    {.path = {voice, bank}, .b = 59, .p = 0x100, .span = optsRecord(voiceBanks), .extra = no<1>},
    {.path = {voice, number}, .b = 60, .p = 0x100, .span = maxRecord(63), .extra = no<2>},
    {.path = {volume}, .b = 61, .p = 0x100, .extra = no<3>},
    {.path = {fine}, .b = 62, .p = 0x100, .span = centred, .extra = no<4>},
    {.path = {note, shift}, .b = 63, .p = 0x100, .span = centred, .extra = no<5>},
    {.path = {pan}, .b = 64, .p = 0x100, .span = maxRecord(63), .extra = no<6>},
};

constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

constexpr auto partRecords = [] {
  std::array<ParmRecord, partCount * std::size(partBlock)> out{};
  std::size_t n = 0;
  for (int k = 0; k < partCount; ++k) {
    for (const auto& r : partBlock) {
      out[n] = r;
      out[n].path = under({i(k)}, r.path);
      out[n].b = r.b + partStride * k;
      out[n].p = r.p + k;
      ++n;
    }
  }
  return out;
}();

constexpr ParmRecord modeRecord[] = {
    {.path = {mode}, .b = 0, .p = 0xC00, .span = optsRecord(assignModes), .extra = no<0>},
};

// Part 0: the AFM maximum at byte 2, the AWM maximum at byte 18; the element is the byte.
constexpr auto extraPartRecords = [] {
  std::array<ParmRecord, 2 * partCount> out{};
  for (int k = 0; k < partCount; ++k) {
    out[static_cast<std::size_t>(2 * k)] = {.path = {i(k), fm}, .b = 2 + k, .p = 0xC00, .span = maxRecord(16)};
    out[static_cast<std::size_t>(2 * k + 1)] = {.path = {i(k), wave}, .b = 18 + k, .p = 0xC00, .span = maxRecord(16)};
  }
  return out;
}();

}  // namespace

const Parms& Common::parms() {
  static const Parms list = [] {
    Parms blocks = Parms{Parm::make(std::nullopt, {mode}, 0, 0x800, std::nullopt, {{0, 0}}, std::nullopt,
                                    ParmSpan::opts(fxModeImages()))}
                   << Parms::prefix({chorus}, Repeat{.count = 2, .bx = 7}, &chorusParms)
                   << Parms::prefix({reverb}, Repeat{.count = 2, .bx = 6}, &reverbParms);
    // The mixes: the voice's numbering again, whose bytes 27 and 28 are the elements.
    blocks.push_back(Parm::make(std::nullopt, {mix, i(0)}, 27, 0x800, std::nullopt, {{0, 27}}, std::nullopt, ParmSpan::max(1)));
    blocks.push_back(Parm::make(std::nullopt, {mix, i(1)}, 28, 0x800, std::nullopt, {{0, 28}}, std::nullopt, ParmSpan::max(1)));
    return Parms::prefix({fx}, fxBase, std::nullopt, blocks) << parmsFromRecords(partRecords);
  }();
  return list;
}

const Parms& Extra::parms() {
  static const Parms list = [] {
    Parms parts = parmsFromRecords(extraPartRecords);
    for (auto& parm : parts) parm.extra[0] = *parm.b;
    return parmsFromRecords(modeRecord) << parts;
  }();
  return list;
}

}  // namespace Omberly::TG77::Multi
