/*
 * Converts between 8-bit data and the 7-bit bytes sysex can carry, and provides the slicing,
 * scaling and text helpers around that. One pack and one unpack routine serve both header bit
 * orders, picked by the reversed flag, while the straight pair shifts bits across byte borders and
 * uses no header. Where a caller gives an output size, the result has exactly that size, padded or
 * cut as needed.
 */
#include "ZVAPI/Vocabulary/Bytes.h"

#include <algorithm>
#include <cmath>

#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Utf8.h"

namespace zv {

// Scales linearly and rounds to the nearest integer. Input outside inRange is extrapolated, not
// clamped: mapping 0 to 10 onto 0 to 100 turns 5 into 50 and 12 into 120.
int map(int v, ClosedRange<int> inRange, ClosedRange<int> outRange) {
  // Differences are taken in 64 bits so that no pair of ints can overflow them.
  const auto inSpan = static_cast<std::int64_t>(inRange.hi) - inRange.lo;
  // A one-value input range would divide by zero below.
  if (inSpan == 0) return outRange.lo;
  const float outSpan = static_cast<float>(static_cast<std::int64_t>(outRange.hi) - outRange.lo);
  const float offset = static_cast<float>(static_cast<std::int64_t>(v) - inRange.lo);
  const float x = outSpan * (offset / static_cast<float>(inSpan));
  const double result = static_cast<double>(outRange.lo) + static_cast<double>(std::round(x));
  // Converting a double outside the int range is undefined, so the result is limited before the
  // cast. The negated test also catches NaN.
  if (!(result > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  if (!(result < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return static_cast<int>(result);
}

std::string zPad(std::int64_t v, int width) {
  // The clamp keeps a minus sign out of the pattern and bounds the padding; width 3 gives "%03d".
  return formatInteger("%0" + std::to_string(std::clamp(width, 0, 4096)) + "d", v);
}

namespace {

// Each group of up to seven bytes becomes a header with their top bits, then their low seven bits.
// 0x81, 0x02, 0xFF gives header 0x05, or 0x50 reversed, then 0x01, 0x02, 0x7F. Unused room up to
// count stays zero.
Bytes pack(ByteSpan in, int count, bool reversed) {
  if (count <= 0) return {};
  Bytes out(static_cast<std::size_t>(count), 0);
  const std::size_t end = out.size();
  std::size_t pos = 0;
  for (std::size_t i = 0; i < in.size(); i += 7) {
    if (pos >= end) break;  // no room even for the header: the group is left out whole
    // The header's place is taken now but filled after the loop, once the top bits of the bytes
    // that fitted are known.
    const std::size_t header = pos++;
    std::uint8_t headerBits = 0;
    for (std::size_t k = 0; k < 7 && i + k < in.size(); ++k) {
      if (pos >= end) break;
      const std::uint8_t b = in[i + k];
      out[pos++] = b & 0x7F;
      const int bitNumber = reversed ? 6 - static_cast<int>(k) : static_cast<int>(k);
      headerBits = static_cast<std::uint8_t>(headerBits | ((b >> 7) << bitNumber));
    }
    out[header] = headerBits;
  }
  return out;
}

Bytes unpack(ByteSpan in, int count, int lo, int hi, bool reversed) {
  if (count <= 0) return {};
  Bytes out(static_cast<std::size_t>(count), 0);
  // A range outside the input gives count zeros, so the caller still gets the length it asked for.
  if (lo < 0 || lo > hi || static_cast<std::size_t>(hi) > in.size()) return out;
  const auto packed = in.subspan(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));
  std::size_t o = 0;
  // Steps over one header and its data bytes; a last header with no data after it adds nothing.
  for (std::size_t j = 0; j < packed.size() && o < out.size(); j += 8) {
    const std::uint8_t header = packed[j];
    for (std::size_t k = 0; k < 7 && j + 1 + k < packed.size() && o < out.size(); ++k) {
      const std::uint8_t data = packed[j + 1 + k];
      const int bitNumber = reversed ? 6 - static_cast<int>(k) : static_cast<int>(k);
      const int top = (header >> bitNumber) & 1;
      out[o++] = static_cast<std::uint8_t>((reversed ? data : (data & 0x7F)) | (top << 7));
    }
  }
  return out;
}

}  // namespace

Bytes pack78(ByteSpan bytes, int count) { return pack(bytes, count, false); }
Bytes packR78(ByteSpan bytes, int count) { return pack(bytes, count, true); }

void append78(Bytes& data, ByteSpan bytes, int count) {
  const Bytes packed = pack(bytes, count, false);
  data.insert(data.end(), packed.begin(), packed.end());
}

void appendR78(Bytes& data, ByteSpan bytes, int count) {
  const Bytes packed = pack(bytes, count, true);
  data.insert(data.end(), packed.begin(), packed.end());
}

Bytes unpack87(ByteSpan bytes, int count) { return unpack(bytes, count, 0, count, false); }
Bytes unpack87(ByteSpan bytes, int count, int lo, int hi) { return unpack(bytes, count, lo, hi, false); }
Bytes unpackR87(ByteSpan bytes, int count) { return unpack(bytes, count, 0, count, true); }
Bytes unpackR87(ByteSpan bytes, int count, int lo, int hi) { return unpack(bytes, count, lo, hi, true); }

Bytes unpack87(ByteSpan bytes) {
  const std::size_t n = bytes.size();
  // Each full group of 8 gives 7 bytes, and a remainder loses its header: 18 bytes give 14 + 1 =
  // 15.
  const std::size_t length = 7 * (n / 8) + (n % 8 > 1 ? n % 8 - 1 : 0);
  Bytes out(length);
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t g = i / 7;
    const int top = (bytes[8 * g] >> (i % 7)) & 1;
    // Adding g + 1 skips the headers up to and including this group's: output 7 reads byte 9, with
    // its top bit from header byte 8.
    out[i] = static_cast<std::uint8_t>((bytes[i + g + 1] & 0x7F) | (top << 7));
  }
  return out;
}

Bytes sevenToEightStraight(ByteSpan in) {
  const std::size_t groups = in.size() / 8;
  Bytes out;
  out.reserve(groups * 7);
  for (std::size_t g = 0; g < groups; ++g) {
    for (std::size_t j = 0; j < 7; ++j) {
      // Only the low 7 bits of each input byte carry data; a stray top bit must not leak
      // into the neighbouring output byte.
      const unsigned a = in[8 * g + j] & 0x7Fu;
      // Each output byte takes its upper bits from one input byte and the rest from the next:
      // 0x55, 0x4C starts with 0xAA | 0x01 = 0xAB.
      const unsigned b = in[8 * g + j + 1] & 0x7Fu;
      out.push_back(static_cast<std::uint8_t>(((a << (j + 1)) | (b >> (6 - j))) & 0xFF));
    }
  }
  return out;
}

Bytes eightToSevenStraight(ByteSpan in) {
  const std::size_t groups = in.size() / 7;
  Bytes out;
  out.reserve(groups * 8);
  for (std::size_t g = 0; g < groups; ++g) {
    const auto* b = &in[7 * g];
    out.push_back(static_cast<std::uint8_t>(b[0] >> 1));
    // Joins the low j bits of the previous byte to the top 7 - j bits of this one, so no output
    // byte exceeds 0x7F.
    for (unsigned j = 1; j <= 6; ++j)
      out.push_back(static_cast<std::uint8_t>(((unsigned(b[j - 1]) << (7 - j)) & 0x7F) | (b[j] >> (j + 1))));
    out.push_back(static_cast<std::uint8_t>(b[6] & 0x7F));
  }
  return out;
}

Bytes paddedTo(ByteSpan bytes, int length) {
  Bytes out(bytes.begin(), bytes.end());
  if (length > 0 && out.size() < static_cast<std::size_t>(length)) out.resize(static_cast<std::size_t>(length), 0);
  return out;
}

namespace {
// Positions before the start or past the end read as zero: lo -2 and count 4 over 9, 8, 7 gives 0,
// 0, 9, 8.
Bytes slice(ByteSpan bytes, std::int64_t lo, std::int64_t count) {
  if (count <= 0) return {};
  Bytes out(static_cast<std::size_t>(count), 0);
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t p = lo + k;
    if (p >= 0 && static_cast<std::uint64_t>(p) < bytes.size())
      out[static_cast<std::size_t>(k)] = bytes[static_cast<std::size_t>(p)];
  }
  return out;
}
}  // namespace

// Here hi is exclusive, and the subtraction is done in 64 bits so it cannot overflow.
Bytes safeBytes(ByteSpan bytes, int lo, int hi) { return slice(bytes, lo, static_cast<std::int64_t>(hi) - lo); }

Bytes safeBytes(ByteSpan bytes, OffsetCount s) { return slice(bytes, s.offset, s.count); }

std::string cleanString(ByteSpan bytes) {
  std::string out;
  for (auto b : bytes)
    if (b >= 0x20 && b <= 0x7E) out.push_back(static_cast<char>(b));
  // Trimming follows the filtering, so spaces hidden behind zero bytes go too; inner spaces stay.
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

std::string hexString(ByteSpan bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (k > 0) out.push_back(' ');
    out.push_back(digits[bytes[k] >> 4]);
    out.push_back(digits[bytes[k] & 0x0F]);
  }
  return out;
}

namespace {
std::uint8_t byteFor(char32_t unit) { return unit <= 0xFF ? static_cast<std::uint8_t>(unit) : std::uint8_t('?'); }
}  // namespace

Bytes bytesForCount(std::string_view text, int count) {
  if (count <= 0) return {};
  // Starting from spaces pads short text, and longer text is cut at count.
  Bytes out(static_cast<std::size_t>(count), 0x20);
  // ASCII text is its own bytes (every name a bank writes, thousands a bank file).
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::copy_n(text.begin(), std::min(text.size(), out.size()), out.begin());
    return out;
  }
  std::size_t k = 0;
  for (char32_t c : decodeUtf8(text)) {
    if (k >= out.size()) break;
    if (c >= 0x10000) {
      // Two UTF-16 code units, both surrogates.
      out[k++] = '?';
      // The second mark is dropped if the field is already full.
      if (k < out.size()) out[k++] = '?';
    } else {
      out[k++] = byteFor(c);
    }
  }
  return out;
}

Bytes sysexBytes(std::string_view text) {
  Bytes out;
  // One byte per character with no padding, so a character beyond U+FFFF gives one '?' here but up
  // to two in bytesForCount.
  for (char32_t c : decodeUtf8(text)) out.push_back(byteFor(c));
  return out;
}

}  // namespace zv
