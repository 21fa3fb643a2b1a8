#pragma once

#include <functional>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {

struct Parm;
using IntRange = ClosedRange<int>;

/// How one parameter's value is spread over the bytes of a body and read back.
///
/// Bodies of unexpected length do arrive from files and instruments, so every form skips a
/// write that would land outside the body and reads 0 there; nothing touches memory outside it.
struct PackIso {
  struct Pack {
    using Abs = std::function<void(Bytes&, int)>;
    using Rel = std::function<void(Bytes&, int, const Parm*)>;
    std::variant<Abs, Rel> fn;
    void call(Bytes& body, int v, const Parm* parm) const;
  };
  struct Unpack {
    using Abs = std::function<int(const Bytes&)>;
    using Rel = std::function<int(const Bytes&, const Parm*)>;
    std::variant<Abs, Rel> fn;
    int call(const Bytes& body, const Parm* parm) const;
  };

  /// One piece of a split value: which bits of the value live in which bits of which byte.
  struct Bytter {
    int byte = 0;
    std::optional<IntRange> byteBits;  // absent: the whole byte
    IntRange valueBits{0, 7};

    static constexpr Bytter b(int byte, std::optional<IntRange> byteBits, IntRange valueBits) {
      return {byte, byteBits, valueBits};
    }
    static constexpr Bytter byteBit(int byte, std::optional<int> bit, int valueBit) {
      return {byte, bit ? std::optional<IntRange>(IntRange{*bit, *bit}) : std::nullopt, IntRange{valueBit, valueBit}};
    }
    constexpr bool operator==(const Bytter&) const = default;
  };

  Pack pack;
  Unpack unpack;
  int byteCount = 1;

  static PackIso make(Pack pack, Unpack unpack, int byteCount) { return {std::move(pack), std::move(unpack), byteCount}; }
  static PackIso make(Pack::Abs pack, Unpack::Abs unpack, int byteCount) {
    return {Pack{std::move(pack)}, Unpack{std::move(unpack)}, byteCount};
  }

  /// Pieces at fixed byte positions.
  static PackIso split(std::vector<Bytter> pieces);
  /// The same as `split` with pieces given as (byte, byte bits, value bits) triples.
  static PackIso splitter(const std::vector<std::tuple<int, std::optional<IntRange>, IntRange>>& pieces);
  /// Pieces at positions relative to the parameter's byte index.
  static PackIso relSplit(std::vector<Bytter> pieces);
  /// Pieces at positions relative to the parameter's byte index, added as 7-bit addresses.
  static PackIso velRelSplit(std::vector<Bytter> pieces);
  /// The value as byte n.
  static PackIso byte(int n);
  /// A two's-complement byte at the parameter's byte index.
  static const PackIso& signed_();
  /// The default byte packing at the parameter's byte index and bits.
  static const PackIso& basic();

  /// x in -128...127 to its two's-complement byte, and back.
  static const Iso<int, int>& signIso();
};

/// f's forward runs before p packs; f's backward after p unpacks.
PackIso operator>>(const Iso<int, int>& f, const PackIso& p);

/// A truss-wide packing in place of the default byte packing; may throw.
struct PackFn {
  std::function<void(Bytes&, const Parm&, int)> fn;
  void call(Bytes& body, const Parm& parm, int value) const { fn(body, parm, value); }
};

/// A truss-wide unpacking in place of the default byte reading; may throw.
struct UnpackFn {
  std::function<std::optional<int>(const Bytes&, const Parm&)> fn;
  std::optional<int> call(const Bytes& body, const Parm& parm) const { return fn(body, parm); }
};

/// The default byte packing: the value clamped to -128...255 as its low 8 bits, or into the
/// parameter's bit field. Nothing is written without a byte index or outside the body.
void defaultPack(Bytes& body, const Parm& parm, int value);
/// The default byte reading: the byte or bit field, signed when the span's range starts below
/// 0; absent without a byte index or past the end of the body.
std::optional<int> defaultUnpack(const Bytes& body, const Parm& parm);

}  // namespace zv
