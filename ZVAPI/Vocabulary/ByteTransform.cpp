/*
 * Builds byte transforms as values and runs them later. The factories store their arguments in
 * closures or plain cases, so bad indexes and values show up when call runs, not when a transform
 * is built. In concat every part reads the same input and the outputs are joined, while pipe hands
 * each stage's output to the next. Both pass the editor through, so an editor value can sit at any
 * depth.
 */
#include "ZVAPI/Vocabulary/ByteTransform.h"

#include <algorithm>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
namespace {

// Applies f to each byte on its own, so the output is as long as the input and empty input stays
// empty.
template <class F>
ByteTransform eachByte(F f) {
  return ByteTransform::b([f](const Bytes& x) {
    Bytes out(x.size());
    std::transform(x.begin(), x.end(), out.begin(), f);
    return out;
  });
}

/// Input bytes [lo, lo + count), zeros where the input ends early.
Bytes zeroPaddedSlice(const Bytes& x, std::size_t lo, std::size_t count) {
  Bytes out(count, 0);
  // The lo test comes first because x.size() - lo is unsigned and would wrap. With 3 input bytes,
  // lo 2 and count 4, one byte is copied and three zeros follow.
  if (lo < x.size()) std::copy_n(x.begin() + static_cast<std::ptrdiff_t>(lo), std::min(count, x.size() - lo), out.begin());
  return out;
}

/// One byte of an editor value, as `ByteTransform::e` without a map gives it.
std::uint8_t editorByte(int v) {
  // Throwing keeps a wrong value from being cut to a byte: 256 would otherwise go out as 0.
  if (v < 0 || v > 255) throw APIError::error("Editor value out of byte range: " + std::to_string(v));
  return static_cast<std::uint8_t>(v);
}

}  // namespace

Bytes ByteTransform::call(const Bytes& input, const AnySynthEditor* editor) const {
  return std::visit(Overloaded{
                        [&](const FnCase& c) { return c.fn(input, editor); },
                        [&](const BCase& c) { return c.fn(input); },
                        [&](const ECase& c) {
                          const int v = c.value.call(editor);
                          // A map gets the whole integer, without the byte range check, and may
                          // return any number of bytes.
                          if (c.map) return c.map(v);
                          return Bytes{editorByte(v)};
                        },
                        [&](const ConstCase& c) { return c.bytes; },
                        [&](const IdentCase&) { return input; },
                    },
                    kind);
}

ByteTransform ByteTransform::enc(const std::string& text) { return const_(sysexBytes(text)); }

ByteTransform ByteTransform::chan(int defaultChannel) { return e(EditorValueTransform::basicChannel(defaultChannel)); }

ByteTransform ByteTransform::byte(int k) {
  return b([k](const Bytes& x) {
    // The sign is tested before the cast to an unsigned size, so a negative index gets its own
    // message.
    if (k < 0) throw APIError::error("byte: index (" + std::to_string(k) + ") must not be negative");
    if (static_cast<std::size_t>(k) >= x.size()) {
      throw APIError::error("byte: index (" + std::to_string(k) + ") must be less than data length (" +
                            std::to_string(x.size()) + ")");
    }
    return Bytes{x[static_cast<std::size_t>(k)]};
  });
}

ByteTransform ByteTransform::bytes(int start, int count) {
  return b([start, count](const Bytes& x) {
    const auto n = static_cast<long long>(x.size());
    // With 10 input bytes, a start of -4 becomes 6, and a start of -12 stops at 0.
    const long long s = start >= 0 ? start : std::max<long long>(start + n, 0);
    const long long t = count >= 0 ? count : count + n;
    return zeroPaddedSlice(x, static_cast<std::size_t>(s), static_cast<std::size_t>(std::max<long long>(t, 0)));
  });
}

ByteTransform ByteTransform::bytesRange(int lo, int hi) {
  return b([lo, hi](const Bytes& x) {
    // An impossible range gives no bytes instead of an error. Otherwise the length is fixed by the
    // arguments: 2 to 4 gives three bytes whatever the input size.
    if (lo < 0 || hi < lo) return Bytes{};
    return zeroPaddedSlice(x, static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo + 1));
  });
}

ByteTransform ByteTransform::padTo(int length) {
  return b([length](const Bytes& x) {
    Bytes out = x;
    // Only ever lengthens: input already at or past the length is returned whole.
    if (length > 0 && out.size() < static_cast<std::size_t>(length)) out.resize(static_cast<std::size_t>(length), 0);
    return out;
  });
}

ByteTransform ByteTransform::bits(int lo, int hi) {
  return b([lo, hi](const Bytes& x) {
    // Only the first byte is read, and empty input or an impossible range still gives one zero
    // byte, so the output length is constant.
    if (x.empty() || lo < 0 || hi < lo || lo > 7) return Bytes{0};
    const int width = std::min(hi, 7) - lo + 1;
    // For 0xB4 with bits 2 to 5, the shift gives 0x2D and the four-bit mask leaves 0x0D.
    return Bytes{static_cast<std::uint8_t>((x[0] >> lo) & ((1 << width) - 1))};
  });
}

ByteTransform ByteTransform::bit(int k) { return bits(k, k); }

// Sums and differences past a byte wrap within the byte rather than spill into other bits.
ByteTransform ByteTransform::add(int a) {
  // For example, 250 plus 10 gives 4.
  return eachByte([a](std::uint8_t v) { return static_cast<std::uint8_t>((v + a) & 0xFF); });
}

ByteTransform ByteTransform::minus(int a) {
  // For example, 3 minus 5 gives 254.
  return eachByte([a](std::uint8_t v) { return static_cast<std::uint8_t>((v - a) & 0xFF); });
}

ByteTransform ByteTransform::bitwiseAnd(int a) {
  return eachByte([a](std::uint8_t v) { return static_cast<std::uint8_t>(v & a); });
}

ByteTransform ByteTransform::clamp(int lo, int hi) {
  // The lower bound is applied last, so it wins if lo is greater than hi. The bounds are expected
  // to fit in a byte, as the result is cast to one.
  return eachByte([lo, hi](std::uint8_t v) { return static_cast<std::uint8_t>(std::max(lo, std::min<int>(v, hi))); });
}

ByteTransform ByteTransform::countDecomp(int byteCount) {
  return b([byteCount](const Bytes& x) { return bytes7bit(static_cast<std::int64_t>(x.size()), byteCount); });
}

// Bytes 0x40 and 0x50 add up to 0x90, which gives 0x10.
std::uint8_t checksum(const Bytes& bytes) {
  unsigned sum = 0;
  for (auto v : bytes) sum += v;
  return static_cast<std::uint8_t>(sum & 0x7F);
}

// Chosen so that data and checksum together add up to a multiple of 128: a sum of 0x90 gives 0x70,
// and the two make 0x100.
std::uint8_t ombChecksum(const Bytes& bytes) {
  unsigned sum = 0;
  for (auto v : bytes) sum += v;
  return static_cast<std::uint8_t>((0u - sum) & 0x7F);
}

// The transforms without parameters are built once, on first use, and shared by reference. The
// zv:: prefix is needed because the member of the same name hides the free function.
const ByteTransform& ByteTransform::checksum() {
  static const ByteTransform t = b([](const Bytes& x) { return Bytes{zv::checksum(x)}; });
  return t;
}

const ByteTransform& ByteTransform::ombChecksum() {
  static const ByteTransform t = b([](const Bytes& x) { return Bytes{zv::ombChecksum(x)}; });
  return t;
}

const ByteTransform& ByteTransform::pack78() {
  // The packed size is worked out from the input at each call, so one shared transform serves
  // bodies of any length.
  static const ByteTransform t = b([](const Bytes& x) { return zv::pack78(x, pack78Count(static_cast<int>(x.size()))); });
  return t;
}

const ByteTransform& ByteTransform::unpack87() {
  static const ByteTransform t = b([](const Bytes& x) { return zv::unpack87(x); });
  return t;
}

const ByteTransform& ByteTransform::straight78() {
  // Only whole groups of eight are converted: 10 bytes give 7, and the last two are dropped.
  static const ByteTransform t = b([](const Bytes& x) { return sevenToEightStraight(x); });
  return t;
}

const ByteTransform& ByteTransform::straight87() {
  // Only whole groups of seven are converted, so 10 bytes give 8.
  static const ByteTransform t = b([](const Bytes& x) { return eightToSevenStraight(x); });
  return t;
}

const ByteTransform& ByteTransform::nibblizeLSB() {
  static const ByteTransform t = b([](const Bytes& x) {
    Bytes out;
    out.reserve(x.size() * 2);
    for (auto v : x) {
      // Low half first: 0xAB becomes 0x0B, 0x0A.
      out.push_back(v & 0x0F);
      out.push_back(v >> 4);
    }
    return out;
  });
  return t;
}

const ByteTransform& ByteTransform::nibblizeMSB() {
  static const ByteTransform t = b([](const Bytes& x) {
    Bytes out;
    out.reserve(x.size() * 2);
    for (auto v : x) {
      // High half first: 0xAB becomes 0x0A, 0x0B.
      out.push_back(v >> 4);
      out.push_back(v & 0x0F);
    }
    return out;
  });
  return t;
}

const ByteTransform& ByteTransform::nibblizeLSB71() {
  static const ByteTransform t = b([](const Bytes& x) {
    Bytes out;
    out.reserve(x.size() * 2);
    for (auto v : x) {
      // Splits seven bits and one bit instead of two halves: 0xC8 becomes 0x48, 0x01.
      out.push_back(v & 0x7F);
      out.push_back(v >> 7);
    }
    return out;
  });
  return t;
}

const ByteTransform& ByteTransform::denibblizeLSB() {
  static const ByteTransform t = b([](const Bytes& x) {
    // The halved size drops an unpaired last byte and keeps the read of 2 * i + 1 inside the
    // input.
    Bytes out(x.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Undoes nibblizeLSB: 0x0B, 0x0A becomes 0xAB. Stray upper bits in either byte are masked
      // away.
      out[i] = static_cast<std::uint8_t>((x[2 * i] & 0x0F) | ((x[2 * i + 1] << 4) & 0xFF));
    }
    return out;
  });
  return t;
}

const ByteTransform& ByteTransform::denibblizeMSB() {
  static const ByteTransform t = b([](const Bytes& x) {
    Bytes out(x.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The first byte of each pair supplies the high half, matching nibblizeMSB.
      out[i] = static_cast<std::uint8_t>(((x[2 * i] << 4) & 0xFF) | (x[2 * i + 1] & 0x0F));
    }
    return out;
  });
  return t;
}

ByteTransform ByteTransform::arg2(ByteTransform t, ByteTransform u, std::function<Bytes(const Bytes&, const Bytes&)> f) {
  return fn([t = std::move(t), u = std::move(u), f = std::move(f)](const Bytes& x, const AnySynthEditor* editor) {
    // Separate locals fix the order, since C++ leaves the order of evaluating function arguments
    // open.
    Bytes a = t.call(x, editor);
    Bytes b = u.call(x, editor);
    return f(a, b);
  });
}

ByteTransform ByteTransform::concat(std::vector<ByteTransform> list) {
  std::size_t fixedCount = 0;
  std::size_t inputCopies = 0;
  // Sizes are counted before the list is moved into the closure, because the move leaves it
  // without its parts.
  for (const auto& t : list) {
    if (const auto* fixed = std::get_if<ConstCase>(&t.kind)) fixedCount += fixed->bytes.size();
    if (std::holds_alternative<IdentCase>(t.kind)) ++inputCopies;
  }
  return fn([list = std::move(list), fixedCount, inputCopies](const Bytes& x, const AnySynthEditor* editor) {
    // Room for the parts whose size is known, and a few bytes more for the rest: a message
    // frame would otherwise grow its buffer four or five times.
    Bytes out;
    out.reserve(fixedCount + inputCopies * x.size() + 16);
    for (const auto& t : list) {
      // Fixed bytes, the input itself and a plain editor byte, most of every message frame,
      // are appended where they are rather than copied out first: a bank write joins
      // thousands of them.
      if (const auto* fixed = std::get_if<ConstCase>(&t.kind)) {
        out.insert(out.end(), fixed->bytes.begin(), fixed->bytes.end());
      } else if (std::holds_alternative<IdentCase>(t.kind)) {
        out.insert(out.end(), x.begin(), x.end());
      } else if (const auto* value = std::get_if<ECase>(&t.kind); value && !value->map) {
        out.push_back(editorByte(value->value.call(editor)));
      } else {
        Bytes part = t.call(x, editor);
        out.insert(out.end(), part.begin(), part.end());
      }
    }
    return out;
  });
}

ByteTransform ByteTransform::pipe(std::vector<ByteTransform> list) {
  return fn([list = std::move(list)](const Bytes& x, const AnySynthEditor* editor) {
    // The first stage reads the input where it is; a body is often hundreds of bytes.
    if (list.empty()) return x;
    // Each stage sees only the previous output, so the original input is out of reach after the
    // first one.
    Bytes value = list.front().call(x, editor);
    for (std::size_t k = 1; k < list.size(); ++k) value = list[k].call(value, editor);
    return value;
  });
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

ByteTransform::ByteTransform(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ByteTransform, ByteTransform, kind);

ByteTransform ByteTransform::fn(Fn f) { return {FnCase{std::move(f)}}; }

ByteTransform ByteTransform::b(BFn f) { return {BCase{std::move(f)}}; }

// An empty map is a valid state that call and concat both test for.
ByteTransform ByteTransform::e(EditorValueTransform value, std::function<Bytes(int)> map) {
  return {ECase{std::move(value), std::move(map)}};
}

ByteTransform ByteTransform::const_(Bytes bytes) { return {ConstCase{std::move(bytes)}}; }

ByteTransform ByteTransform::ident() { return {IdentCase{}}; }

}  // namespace zv
