#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace zv {

/// Raw data: a body, a message, the contents of a file.
using Bytes = std::vector<std::uint8_t>;
/// A read-only view of raw data (a Bytes, a part of one, or a fixed table).
using ByteSpan = std::span<const std::uint8_t>;

// ---------------------------------------------------------------------------------------
// Counts as loops. A count below zero runs nothing. The index has the count's type, so a
// byte count hands out byte indexes.

/// fn(0), ..., fn(n-1); or n results of fn() when fn takes no index.
template <std::integral N, class F>
auto map(N n, F&& fn) {
  if constexpr (std::is_invocable_v<F&, N>) {
    std::vector<std::decay_t<std::invoke_result_t<F&, N>>> out;
    if (n > 0) out.reserve(static_cast<std::size_t>(n));
    for (N i = 0; i < n; ++i) out.push_back(fn(i));
    return out;
  } else {
    std::vector<std::decay_t<std::invoke_result_t<F&>>> out;
    if (n > 0) out.reserve(static_cast<std::size_t>(n));
    for (N i = 0; i < n; ++i) out.push_back(fn());
    return out;
  }
}

/// The sequences fn(0), ..., fn(n-1) joined in order.
template <std::integral N, class F>
auto flatMap(N n, F&& fn) {
  using Seq = std::decay_t<std::invoke_result_t<F&, N>>;
  std::vector<std::ranges::range_value_t<Seq>> out;
  for (N i = 0; i < n; ++i) {
    auto part = fn(i);
    out.insert(out.end(), std::make_move_iterator(std::ranges::begin(part)), std::make_move_iterator(std::ranges::end(part)));
  }
  return out;
}

/// The present values among fn(0), ..., fn(n-1), in index order.
template <std::integral N, class F>
auto compactMap(N n, F&& fn) {
  using Opt = std::decay_t<std::invoke_result_t<F&, N>>;
  std::vector<typename Opt::value_type> out;
  for (N i = 0; i < n; ++i) {
    auto v = fn(i);
    if (v) out.push_back(std::move(*v));
  }
  return out;
}

/// An empty Map handed to transform(map, i) for each index in turn.
template <class Map, std::integral N, class F>
Map dict(N n, F&& transform) {
  Map m;
  for (N i = 0; i < n; ++i) transform(m, i);
  return m;
}

/// Calls fn n times: fn(i) when it takes the index, else fn().
template <std::integral N, class F>
void times(N n, F&& fn) {
  for (N i = 0; i < n; ++i) {
    if constexpr (std::is_invocable_v<F&, N>) fn(i);
    else fn();
  }
}

template <std::integral N, class F>
void forEach(N n, F&& fn) {
  for (N i = 0; i < n; ++i) fn(i);
}

// ---------------------------------------------------------------------------------------
// Bit fields of integers and bytes. Bit 0 is the least significant; lo...hi is inclusive.
// Small types (bytes) give int results; shifts of signed values are arithmetic. These run in
// constant expressions so that packings in constexpr tables can use them.
//
// Bounds that descriptions should never pass still give a defined answer: a field with
// lo < 0 or hi < lo is empty (0), and bits beyond the value's width read as its sign bits.

namespace bitdetail {
template <class T>
using Promoted = decltype(+std::declval<T>());

template <std::integral T>
constexpr Promoted<T> shiftRight(T v, int lo) {
  using P = Promoted<T>;
  const P p = v;
  if (lo >= std::numeric_limits<std::make_unsigned_t<P>>::digits) return p < 0 ? P(-1) : P(0);
  return static_cast<P>(p >> lo);
}
}  // namespace bitdetail

/// (v >> lo) & (2^width - 1); a width of the whole type or more keeps every bit.
template <std::integral T>
constexpr bitdetail::Promoted<T> bits(T v, int lo, int hi) {
  using P = bitdetail::Promoted<T>;
  using U = std::make_unsigned_t<P>;
  if (lo < 0 || hi < lo) return 0;
  const int width = hi - lo + 1;
  const U mask = width >= std::numeric_limits<U>::digits ? U(~U(0)) : U((U(1) << width) - 1);
  return static_cast<P>(static_cast<U>(bitdetail::shiftRight(v, lo)) & mask);
}

/// Bit k: 0 or 1. For a byte, a bit number outside 0-7 reads 0.
template <std::integral T>
constexpr bitdetail::Promoted<T> bit(T v, int k) {
  return bits(v, k, k);
}

template <std::integral T>
constexpr bitdetail::Promoted<T> getBit(T v, int k) {
  return bits(v, k, k);
}

/// The field lo...hi read as a two's-complement number of its width.
template <std::integral T>
constexpr std::make_signed_t<bitdetail::Promoted<T>> signedBits(T v, int lo, int hi) {
  using S = std::make_signed_t<bitdetail::Promoted<T>>;
  using U = std::make_unsigned_t<S>;
  if (lo < 0 || hi < lo) return 0;
  const int width = hi - lo + 1;
  const U field = static_cast<U>(bits(v, lo, hi));
  if (width >= std::numeric_limits<U>::digits) return static_cast<S>(field);
  const U signBit = U(U(1) << (width - 1));
  return static_cast<S>(U((field ^ signBit) - signBit));
}

/// v with the field lo...hi replaced by the low bits of value; value bits above the field's
/// width are dropped, and so are field bits beyond v's type (a byte keeps bits 0-7).
template <std::integral T, std::integral V>
constexpr T setBits(T v, int lo, int hi, V value) {
  using U = std::uint64_t;
  if (lo < 0 || hi < lo || lo >= 64) return v;
  const int width = hi - lo + 1;
  const U mask = width >= 64 ? ~U(0) : (U(1) << width) - 1;
  const U result = ((static_cast<U>(value) & mask) << lo) | (static_cast<U>(v) & ~(mask << lo));
  return static_cast<T>(result);
}

/// v with bit k set to the lowest bit of value.
template <std::integral T, std::integral V>
constexpr T setBit(T v, int k, V value) {
  return setBits(v, k, k, value);
}

/// The low 8 bits read as a signed byte: 0...127 unchanged, 128...255 become v - 256.
template <std::integral T>
constexpr int int8(T v) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
}

/// The low 16 bits read as a signed 16-bit number: 32768...65535 become v - 65536.
template <std::integral T>
constexpr int int16(T v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

/// v moved from one range to the other: outLo + round((outHi - outLo) * ((v - inLo) /
/// (inHi - inLo))) in single precision, halves away from zero. v is not clamped, so values
/// outside the input range extrapolate. An input range of one value sends everything to
/// outLo; a result beyond int saturates.
int map(int v, ClosedRange<int> inRange, ClosedRange<int> outRange);

/// The decimal text of v, zero-filled on the left to at least `width` characters.
std::string zPad(std::int64_t v, int width);

/// A uniformly random integer in [0, v) for v > 0, in (v, 0] for v < 0, and 0 for 0.
/// Magnitudes beyond 2^32 - 1 are treated as 2^32 - 1.
template <std::integral T>
T rand(T v) {
  if (v == 0) return 0;
  const auto magnitude = v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const auto bound = static_cast<std::uint32_t>(std::min<std::uint64_t>(magnitude, 0xFFFFFFFFu));
  const auto r = static_cast<std::int64_t>(randomUniform(bound));
  return static_cast<T>(v < 0 ? -r : r);
}

/// An element at a uniformly random index; absent for an empty collection.
template <std::ranges::random_access_range C>
std::optional<std::ranges::range_value_t<C>> random(const C& c) {
  const auto n = std::ranges::size(c);
  if (n == 0) return std::nullopt;
  const auto bound = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0xFFFFFFFFu));
  return std::ranges::begin(c)[randomUniform(bound)];
}

/// A uniformly random element of a list of integers; 0 for an empty list.
template <std::ranges::random_access_range C>
  requires std::integral<std::ranges::range_value_t<C>>
std::ranges::range_value_t<C> rand(const C& c) {
  return random(c).value_or(0);
}

// ---------------------------------------------------------------------------------------
// 7-in-8 packing: each group of up to 7 bytes becomes a header byte holding their top bits,
// followed by the bytes with bit 7 cleared. Standard order puts the k-th byte's top bit in
// header bit k; the R forms put it in bit 6 - k.

/// The packed length of n bytes: 8 per full group, r + 1 for a last group of r.
constexpr int pack78Count(int n) { return n <= 0 ? 0 : 8 * (n / 7) + n % 7 + (n % 7 > 0 ? 1 : 0); }
/// The natural unpacked length of n packed bytes (a lone header at the end gives nothing).
constexpr int unpack87Count(int n) { return n <= 0 ? 0 : 7 * (n / 8) + (n % 8 > 1 ? n % 8 - 1 : 0); }

/// Exactly `count` bytes: the packed stream cut at count, or padded with zeros. A byte whose
/// packed position falls past the end is left out together with its header bit.
Bytes pack78(ByteSpan bytes, int count);
Bytes packR78(ByteSpan bytes, int count);
/// Appends the `count` bytes that pack78/packR78 give.
void append78(Bytes& data, ByteSpan bytes, int count);
void appendR78(Bytes& data, ByteSpan bytes, int count);

/// Exactly `count` bytes unpacked from the packed bytes at [lo, hi) of the input (group
/// boundaries counted from lo); without a range, from [0, count). When the input does not
/// reach hi, or the range is not a range (lo < 0 or lo > hi), the result is all zeros.
Bytes unpack87(ByteSpan bytes, int count);
Bytes unpack87(ByteSpan bytes, int count, int lo, int hi);
/// As unpack87 in the reversed order, and the data bytes keep their own bit 7.
Bytes unpackR87(ByteSpan bytes, int count);
Bytes unpackR87(ByteSpan bytes, int count, int lo, int hi);
/// All of the input unpacked from index 0, at the natural length.
Bytes unpack87(ByteSpan bytes);

/// Groups of 8 bytes carrying 7 bits each become 7 full bytes (no headers); a trailing
/// partial group is ignored.
Bytes sevenToEightStraight(ByteSpan bytes);
/// Groups of 7 full bytes become 8 bytes of 7 bits each; a trailing partial group is ignored.
Bytes eightToSevenStraight(ByteSpan bytes);

// ---------------------------------------------------------------------------------------
// Slicing without running past the end.

/// The bytes followed by zeros up to `length`; never cut.
Bytes paddedTo(ByteSpan bytes, int length);

/// The positions lo...hi-1 of the bytes, reading 0 wherever there is no byte: always
/// hi - lo bytes (none when hi <= lo).
Bytes safeBytes(ByteSpan bytes, int lo, int hi);

struct OffsetCount {
  int offset;
  int count;
};
/// safeBytes over [offset, offset + count).
Bytes safeBytes(ByteSpan bytes, OffsetCount slice);

// ---------------------------------------------------------------------------------------
// Text and bytes. Text is UTF-8.

/// The printable ASCII bytes (0x20-0x7E) in order, with spaces trimmed from both ends.
std::string cleanString(ByteSpan bytes);

/// Each byte as two upper-case hex digits, separated by single spaces.
std::string hexString(ByteSpan bytes);

/// Exactly `count` bytes: the text's UTF-16 code units, then spaces; longer text is cut.
/// A code unit above 0xFF, which no byte can hold, becomes '?'.
Bytes bytesForCount(std::string_view text, int count);

/// One byte per Unicode scalar of the text; a scalar above 0xFF becomes '?'.
Bytes sysexBytes(std::string_view text);

}  // namespace zv
