/*
 * Translates between parameter values and the bytes of a voice body. Reading and writing both hand
 * unsigned cases to SinglePatchTruss and treat the sign bit themselves, so the two must agree on
 * how a negative field is laid out. The remaining functions supply two-byte splits and a display
 * scale for levels. Each object is built on its first call and then shared.
 */
#include <cstdint>
#include <vector>

#include "Omberly/TG33/TG33.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Omberly::TG33 {

using namespace zv;

namespace {

bool isSigned(const Parm& parm) { return parm.span.range().lo < 0; }

// Without a field the value is bits 0-6: bit 7 of a body byte never carries data.
IntRange fieldOf(const Parm& parm) { return parm.bits.value_or(IntRange{0, 6}); }

}  // namespace

const UnpackFn& voiceUnpack() {
  static const UnpackFn fn{[](const Bytes& body, const Parm& parm) -> std::optional<int> {
    if (!isSigned(parm)) return SinglePatchTruss::defaultUnpack(body, parm);
    const int b = parm.b.value_or(0);
    if (b < 0 || static_cast<std::size_t>(b) >= body.size()) return std::nullopt;
    const auto [lo, hi] = fieldOf(parm);
    const int width = hi - lo + 1;
    if (width < 1 || width > 7 || lo < 0) return std::nullopt;
    const int field = lo >= 8 ? 0 : (body[static_cast<std::size_t>(b)] >> lo) & ((1 << width) - 1);
    // The field's top bit is the sign.
    const int filled = (field & (1 << (width - 1))) ? (field | (0xFF << width)) & 0xFF : field;
    // The cast makes the filled byte negative: in a five-bit field 0x10 fills to 0xF0, which is
    // -16.
    return static_cast<int>(static_cast<std::int8_t>(filled));
  }};
  return fn;
}

const PackFn& voicePack() {
  static const PackFn fn{[](Bytes& body, const Parm& parm, int value) {
    if (value >= 0) {
      SinglePatchTruss::defaultPack(body, parm, value);
      return;
    }
    const int b = parm.b.value_or(-1);
    if (b < 0 || static_cast<std::size_t>(b) >= body.size() || value < -128) return;
    auto& byte = body[static_cast<std::size_t>(b)];
    const int u = value & 0xFF;
    if (!parm.bits) {
      byte = static_cast<std::uint8_t>(u & 0x7F);
      return;
    }
    const auto [lo, hi] = *parm.bits;
    const int width = hi - lo + 1;
    if (width < 1 || width > 7 || lo < 0 || lo >= 8) return;
    const int mask = (1 << width) - 1;
    // Clearing the field before setting it keeps the byte's other bits: -16 in bits 0-4 is 0xF0,
    // masked to 0x10.
    byte = static_cast<std::uint8_t>(((byte & ~(mask << lo)) | ((u & mask) << lo)) & 0xFF);
  }};
  return fn;
}

const PackIso& twoBytePack() {
  // Bit 7 goes to the first byte and bits 0-6 to the next, so 200 is stored as 1 and 72.
  static const PackIso p = PackIso::relSplit({PackIso::Bytter::b(0, std::nullopt, IntRange{7, 7}), PackIso::Bytter::b(1, std::nullopt, IntRange{0, 6})});
  return p;
}

const PackIso& signedTwoBytePack() {
  static const PackIso p = PackIso::signIso() >> twoBytePack();
  return p;
}

const Iso<float, float>& levelIso() {
  // The factor is 100/128: 127 gives 99.2, which rounds to 99.
  static const auto iso = Miso::m(100) >> Miso::m(0.0078125f) >> Miso::round(0);
  return iso;
}

}  // namespace Omberly::TG33
