/*
 * Moves an integer value into and out of a byte body, whole or in pieces. Each factory builds a
 * pair of closures that mirror each other: for split forms, packing cuts bit ranges from the value
 * and merges them into bytes, and unpacking gathers them into a result that starts at 0.
 * Pack::call and Unpack::call hide whether a form needs the parameter. defaultPack and
 * defaultUnpack work on a parameter's own byte and bits, and basic wraps them.
 */
#include "ZVAPI/Parameters/PackIso.h"

#include <algorithm>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
namespace {

/// Bits lo...hi of v (arithmetic shift, so negative values give their two's-complement bits).
std::int64_t valueField(std::int64_t v, const IntRange& r) {
  const int lo = std::clamp(r.lo, 0, 63);
  const int width = r.hi - r.lo + 1;
  if (width <= 0) return 0;
  const std::int64_t shifted = v >> lo;
  // From 63 bits up the mask is skipped, since building it would leave the signed range. Examples:
  // 200 with bits 7...7 gives 200 >> 7 = 1; -1 with bits 0...6 gives 127.
  return width >= 63 ? shifted : (shifted & ((std::int64_t{1} << width) - 1));
}

/// v with bits lo...hi replaced by the low bits of field.
std::int64_t withField(std::int64_t v, const IntRange& r, std::int64_t field) {
  const int lo = std::clamp(r.lo, 0, 62);
  const int width = std::min(r.hi - r.lo + 1, 63 - lo);
  if (width <= 0) return v;
  // Example: v = 0xA0, bits 2...4, field 5. The mask is 7, the old bits under 0x1C are cleared,
  // and 5 << 2 = 0x14 goes in, giving 0xB4.
  const std::int64_t mask = ((std::int64_t{1} << width) - 1);
  return (v & ~(mask << lo)) | ((field & mask) << lo);
}

/// A byte field within bits 0-7, whatever the description says.
IntRange byteField(const IntRange& r) { return {std::clamp(r.lo, 0, 7), std::clamp(r.hi, 0, 7)}; }

bool inside(const Bytes& body, std::int64_t index) { return index >= 0 && index < static_cast<std::int64_t>(body.size()); }

void writePiece(Bytes& body, std::int64_t index, const PackIso::Bytter& piece, int v) {
  if (!inside(body, index)) return;
  const std::int64_t w = valueField(v, piece.valueBits);
  auto& byte = body[static_cast<std::size_t>(index)];
  // A bit field leaves the rest of the byte alone, so several pieces can share a byte. A
  // whole-byte piece overwrites it and must come before any bit-field piece for the same byte.
  if (piece.byteBits) {
    byte = static_cast<std::uint8_t>(withField(byte, byteField(*piece.byteBits), w) & 0xFF);
  } else {
    byte = static_cast<std::uint8_t>(w & 0xFF);
  }
}

int readPieces(const Bytes& body, const std::vector<PackIso::Bytter>& pieces,
               const std::function<std::int64_t(const PackIso::Bytter&)>& position) {
  // Value bits that no readable piece covers stay 0, so no sign is restored: -1 stored through
  // bits 0...7 comes back as 255. signIso in front turns that into -1 again.
  std::int64_t result = 0;
  for (const auto& piece : pieces) {
    const std::int64_t index = position(piece);
    if (!inside(body, index)) continue;
    const std::uint8_t byte = body[static_cast<std::size_t>(index)];
    const std::int64_t pv = piece.byteBits ? valueField(byte, byteField(*piece.byteBits)) : byte;
    result = withField(result, piece.valueBits, pv);
  }
  return static_cast<int>(result);
}

// Without a parameter or a byte index, positions count from the start of the body.
std::int64_t baseIndex(const Parm* parm) { return parm && parm->b ? *parm->b : 0; }

std::int64_t velkorIndex(const Parm* parm, int pieceByte) {
  const auto base = VelkorAddress(static_cast<std::uint32_t>(baseIndex(parm)));
  return (base + VelkorAddress(static_cast<std::uint32_t>(pieceByte))).intValue();
}

// position is a plain function pointer, so the lambdas passed in cannot capture. Both closures
// keep their own copy of the pieces and work out positions from the parameter at each call.
PackIso relativeSplit(std::vector<PackIso::Bytter> pieces,
                      std::int64_t (*position)(const Parm*, const PackIso::Bytter&)) {
  // Counts pieces, not distinct bytes: two pieces in one byte give 2.
  const int count = static_cast<int>(pieces.size());
  return PackIso::make(
      PackIso::Pack{PackIso::Pack::Rel([pieces, position](Bytes& body, int v, const Parm* parm) {
        for (const auto& piece : pieces) writePiece(body, position(parm, piece), piece, v);
      })},
      PackIso::Unpack{PackIso::Unpack::Rel([pieces, position](const Bytes& body, const Parm* parm) {
        return readPieces(body, pieces, [&](const PackIso::Bytter& piece) { return position(parm, piece); });
      })},
      count);
}

}  // namespace

void PackIso::Pack::call(Bytes& body, int v, const Parm* parm) const {
  std::visit(Overloaded{[&](const Abs& f) { f(body, v); }, [&](const Rel& f) { f(body, v, parm); }}, fn);
}

int PackIso::Unpack::call(const Bytes& body, const Parm* parm) const {
  return std::visit(Overloaded{[&](const Abs& f) { return f(body); }, [&](const Rel& f) { return f(body, parm); }}, fn);
}

PackIso PackIso::split(std::vector<Bytter> pieces) {
  const int count = static_cast<int>(pieces.size());
  return make(
      Pack::Abs([pieces](Bytes& body, int v) {
        for (const auto& piece : pieces) writePiece(body, piece.byte, piece, v);
      }),
      Unpack::Abs([pieces](const Bytes& body) {
        return readPieces(body, pieces, [](const Bytter& piece) { return std::int64_t{piece.byte}; });
      }),
      count);
}

PackIso PackIso::splitter(const std::vector<std::tuple<int, std::optional<IntRange>, IntRange>>& pieces) {
  std::vector<Bytter> list;
  list.reserve(pieces.size());
  for (const auto& [byte, byteBits, valueBits] : pieces) list.push_back(Bytter{byte, byteBits, valueBits});
  return split(std::move(list));
}

PackIso PackIso::relSplit(std::vector<Bytter> pieces) {
  return relativeSplit(std::move(pieces), [](const Parm* parm, const Bytter& piece) { return baseIndex(parm) + piece.byte; });
}

PackIso PackIso::velRelSplit(std::vector<Bytter> pieces) {
  return relativeSplit(std::move(pieces), [](const Parm* parm, const Bytter& piece) { return velkorIndex(parm, piece.byte); });
}

PackIso PackIso::byte(int n) {
  return make(
      Pack::Abs([n](Bytes& body, int v) {
        if (inside(body, n)) body[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(v & 0xFF);
      }),
      Unpack::Abs([n](const Bytes& body) { return inside(body, n) ? int{body[static_cast<std::size_t>(n)]} : 0; }), 1);
}

const PackIso& PackIso::signed_() {
  // Unlike basic, this also works without a parameter, at byte 0, and it ignores the parameter's
  // bits and span. -5 is stored as 251 and read back as -5; 200 comes back as -56.
  static const PackIso p = make(Pack{Pack::Rel([](Bytes& body, int v, const Parm* parm) {
                                  const auto index = baseIndex(parm);
                                  if (inside(body, index)) body[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(v & 0xFF);
                                })},
                                Unpack{Unpack::Rel([](const Bytes& body, const Parm* parm) {
                                  const auto index = baseIndex(parm);
                                  if (!inside(body, index)) return 0;
                                  return static_cast<int>(static_cast<std::int8_t>(body[static_cast<std::size_t>(index)]));
                                })},
                                1);
  return p;
}

const PackIso& PackIso::basic() {
  static const PackIso p = make(Pack{Pack::Rel([](Bytes& body, int v, const Parm* parm) {
                                  if (parm) defaultPack(body, *parm, v);
                                })},
                                Unpack{Unpack::Rel([](const Bytes& body, const Parm* parm) {
                                  // A byte that cannot be read becomes 0 here, while defaultUnpack
                                  // reports it as absent.
                                  return parm ? defaultUnpack(body, *parm).value_or(0) : 0;
                                })},
                                1);
  return p;
}

const Iso<int, int>& PackIso::signIso() {
  static const Iso<int, int> iso{[](const int& x) { return x & 0xFF; },
                                 [](const int& y) { return static_cast<int>(static_cast<std::int8_t>(y & 0xFF)); }};
  return iso;
}

PackIso operator>>(const Iso<int, int>& f, const PackIso& p) {
  // Built in the Rel form whatever p is, so that parm still reaches p if p needs it. f and p's
  // functions are captured by value, so the result does not depend on the operands staying alive.
  return PackIso::make(PackIso::Pack{PackIso::Pack::Rel([f, pack = p.pack](Bytes& body, int v, const Parm* parm) {
                         pack.call(body, f.forward(v), parm);
                       })},
                       PackIso::Unpack{PackIso::Unpack::Rel([f, unpack = p.unpack](const Bytes& body, const Parm* parm) {
                         return f.backward(unpack.call(body, parm));
                       })},
                       p.byteCount);
}

void defaultPack(Bytes& body, const Parm& parm, int value) {
  if (!parm.b || !inside(body, *parm.b)) return;
  auto& byte = body[static_cast<std::size_t>(*parm.b)];
  if (parm.bits) {
    // Here the value is masked, not clamped: 17 in bits 0...3 is stored as 1. Without bits, 300 is
    // stored as 255 and -200 as 0x80.
    byte = static_cast<std::uint8_t>(withField(byte, byteField(*parm.bits), value) & 0xFF);
  } else {
    byte = static_cast<std::uint8_t>(std::clamp(value, -128, 255) & 0xFF);
  }
}

std::optional<int> defaultUnpack(const Bytes& body, const Parm& parm) {
  if (!parm.b || !inside(body, *parm.b)) return std::nullopt;
  const std::uint8_t byte = body[static_cast<std::size_t>(*parm.b)];
  // The span alone decides the sign: a whole byte 0xF0 reads as -16 if the range starts below 0,
  // otherwise as 240.
  const bool isSigned = parm.span.range().lo < 0;
  if (!parm.bits) return isSigned ? static_cast<int>(static_cast<std::int8_t>(byte)) : int{byte};
  const IntRange field = byteField(*parm.bits);
  const int width = field.hi - field.lo + 1;
  if (width <= 0) return 0;
  const int v = static_cast<int>(valueField(byte, field));
  // Extends the sign from the field's top bit. Bits 4...6 are 3 wide: a raw 6 (binary 110) has its
  // top bit set and becomes 6 - 8 = -2, while 3 stays 3.
  if (isSigned && (v >> (width - 1)) & 1) return v - (1 << width);
  return v;
}

}  // namespace zv
