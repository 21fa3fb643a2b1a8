#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {

/// The horizontal alignment of a label's text.
enum class ZVTextAlignment { center, leading, trailing };

using OptionMap = std::map<int, std::string>;

/// The values a parameter can take, and how they are shown.
struct ParmSpan {
  struct Rng {
    std::optional<IntRange> range;  // absent: 0...127
    int dispOff = 0;
  };
  struct Options {
    std::shared_ptr<const OptionMap> map;  // shared: parameters are copied by the thousand
    std::optional<std::string> url;
  };
  struct IsoF {
    Iso<float, float> iso;
    std::optional<IntRange> range;
    int dispOff = 0;
  };
  struct IsoS {
    Iso<float, std::string> iso;
    std::optional<IntRange> range;
    int dispOff = 0;
  };

  std::variant<Rng, Options, IsoF, IsoS> kind = Rng{};

  static ParmSpan rng(std::optional<IntRange> range = std::nullopt, int dispOff = 0) { return {Rng{range, dispOff}}; }
  static ParmSpan max(int n, int dispOff = 0) { return rng(IntRange{0, n}, dispOff); }
  static ParmSpan options(OptionMap map, std::optional<std::string> url = std::nullopt) {
    return {Options{std::make_shared<const OptionMap>(std::move(map)), std::move(url)}};
  }
  static ParmSpan opts(const std::vector<std::string>& texts, std::optional<std::string> url = std::nullopt) {
    return options(makeOptions(texts), std::move(url));
  }
  static ParmSpan iso(Iso<float, float> iso, std::optional<IntRange> range = std::nullopt, int dispOff = 0) {
    return {IsoF{std::move(iso), range, dispOff}};
  }
  static ParmSpan iso(Iso<float, std::string> iso, std::optional<IntRange> range = std::nullopt, int dispOff = 0) {
    return {IsoS{std::move(iso), range, dispOff}};
  }
  static ParmSpan isoF(Iso<float, float> iso, int max, int dispOff = 0) { return ParmSpan::iso(std::move(iso), IntRange{0, max}, dispOff); }
  static ParmSpan isoS(Iso<float, std::string> iso, int max, int dispOff = 0) {
    return ParmSpan::iso(std::move(iso), IntRange{0, max}, dispOff);
  }
  /// Options 0...max, each text made once by `fn`.
  static ParmSpan formatter(const std::function<std::string(int)>& fn, int max);

  static OptionMap makeOptions(const std::vector<std::string>& texts);
  /// Keys are positions; texts are "k: text" with k = position + offset.
  static OptionMap makeNumberedOptions(const std::vector<std::string>& texts, int offset);
  /// The name of a MIDI note with C4 = 60 ("?" for a negative note).
  static std::string noteName(int note);

  IntRange range() const;
  int dispOff() const;
  /// The option texts: the map of an option span, every value's text of an `isoS` span,
  /// empty otherwise.
  OptionMap options() const;
  bool isOptions() const { return std::holds_alternative<Options>(kind); }
  /// A random stored value: one of the option keys, or a value of the range.
  int randomize() const;
};

/// One parameter of a kind of stored data: where its value lives in the body, how it is
/// packed, and the values it can take.
struct Parm {
  using Span = ParmSpan;

  std::optional<std::string> label;
  SynthPath path;
  std::optional<int> p;
  std::optional<int> b;
  std::optional<IntRange> bits;
  std::map<int, int> extra;
  std::optional<PackIso> packIso;
  Span span;

  /// A parameter at byte `b`.
  static Parm make(std::optional<std::string> label, SynthPath path, int b, std::optional<int> p = std::nullopt,
                   std::optional<IntRange> bits = std::nullopt, std::map<int, int> extra = {},
                   std::optional<PackIso> packIso = std::nullopt, Span span = {});
  /// A parameter in one bit of byte `b`.
  static Parm makeBit(std::optional<std::string> label, SynthPath path, int b, std::optional<int> p, int bit,
                      std::map<int, int> extra = {}, std::optional<PackIso> packIso = std::nullopt, Span span = {});
  /// A parameter known by its number only.
  static Parm makeNumbered(std::optional<std::string> label, SynthPath path, std::optional<int> p,
                           std::optional<IntRange> bits = std::nullopt, std::map<int, int> extra = {},
                           std::optional<PackIso> packIso = std::nullopt, Span span = {});

  Parm prefixed(const SynthPath& prefix) const;
  Parm suffixed(const SynthPath& suffix) const;
  Parm withSpan(Span s) const;
};

/// Texts keyed by position + offset.
OptionMap optionsWithOffset(const std::vector<std::string>& texts, int offset);

// ---- Lists of parameters ----

/// How a block of parameters is repeated: `count` blocks whose byte indexes step by `bx` and
/// whose numbers step by `px`; `bo` and `po` shift every block.
struct Repeat {
  int count = 1;
  int bx = 0;
  std::optional<int> px;
  std::optional<int> bo;
  std::optional<int> po;
};

/// A list of parameters, with the builders instrument tables are written with. Builders keep
/// the input's order, block after block; byte indexes and numbers that are absent stay absent.
struct Parms : std::vector<Parm> {
  using std::vector<Parm>::vector;
  Parms() = default;
  Parms(std::vector<Parm> list) : std::vector<Parm>(std::move(list)) {}

  /// Path to parameter; a later parameter on the same path wins.
  SynthPathMap<Parm> parms() const;
  std::vector<SynthPath> paths() const;

  /// Byte indexes shifted by `b`; numbers by `p` when given.
  static Parms offset(int b, std::optional<int> p, const Parms& list);
  static Parms prefix(const SynthPath& path, const Parms& list);
  static Parms prefix(const SynthPath& path, std::optional<int> bo, std::optional<int> po, const Parms& list);
  /// `count` blocks under path / i(k).
  static Parms prefix(const SynthPath& path, const Repeat& repeat, const Parms& list);
  static Parms prefix(const SynthPath& path, const Repeat& repeat, const std::function<Parms(int)>& block);
  /// One block per path, without index items.
  static Parms prefixes(const std::vector<SynthPath>& paths, int bx, std::optional<int> px, const Parms& list);
  static Parms prefixes(const std::vector<SynthPath>& paths, int bx, std::optional<int> px,
                        const std::function<Parms(const SynthPath&)>& block);
  static Parms suffix(const SynthPath& path, const Parms& list);
  /// `count` blocks with paths own / i(k) / path.
  static Parms suffix(const SynthPath& path, const Repeat& repeat, const std::function<Parms(int)>& block);
  /// Numbers the list afresh from `b` and `p`, stepping by `inc`.
  static Parms inc(std::optional<int> b, std::optional<int> p, int inc, const Parms& list);

  // In the address-map descriptions `b` is a packed 7-bit address offset. These builders move
  // it with address arithmetic, so offsets carry from one 7-bit digit into the next. A
  // parameter without `b`, or with a negative one (which sends nothing), keeps it as it is.
  // Bytes named inside a packing are not moved: a block receives its offset to build those.

  /// `count` blocks under path / i(k), block k moved by velBx × k.
  static Parms prefix(const SynthPath& path, int count, VelkorAddress velBx,
                      const std::function<Parms(int index, VelkorAddress offset)>& block);
  static Parms prefix(const SynthPath& path, int count, VelkorAddress velBx, const Parms& list);
  /// The list moved by `velB`; paths unchanged.
  static Parms offset(VelkorAddress velB, const std::function<Parms()>& block);
  static Parms offset(VelkorAddress velB, const Parms& list);
  /// Parameter k at `velB` + the address of k × `inc`, whatever its `b` was; the list unchanged
  /// without a first address.
  static Parms inc(std::optional<VelkorAddress> velB, int inc, const Parms& list);
};

/// The first list followed by the second.
Parms operator<<(Parms a, const Parms& b);

// ---- Record form ----
//
// Instrument libraries declare their parameter tables as constexpr arrays of these records;
// the runtime values are built from them in one pass at first use. Initialisers made of
// strings, vectors and closures cost minutes of compile time per table, records cost seconds.

inline constexpr int noValue = -0x7FFFFFFF;

/// A path as literal data, of up to 10 items.
struct PathRecord {
  std::array<SynthPathItem, 10> items{sp::i(0), sp::i(0), sp::i(0), sp::i(0), sp::i(0),
                                      sp::i(0), sp::i(0), sp::i(0), sp::i(0), sp::i(0)};
  std::uint8_t count = 0;

  constexpr PathRecord() = default;
  constexpr PathRecord(std::initializer_list<SynthPathItem> list) {
    for (auto item : list) {
      if (count == items.size()) throw "a path record holds at most 10 items";  // a compile error in constexpr
      items[count++] = item;
    }
  }
  SynthPath path() const { return SynthPath(std::span<const SynthPathItem>(items.data(), count)); }
};

/// One option of a sparse option list.
struct OptionRecord {
  int value;
  std::string_view text;
};

/// The value space as literal data.
struct SpanRecord {
  enum class Kind : std::uint8_t { rng, options, sparseOptions, isoF, isoS };
  Kind kind = Kind::rng;
  int lo = noValue, hi = noValue;  // noValue: no range given
  int dispOff = 0;
  std::span<const std::string_view> texts;  // options: keyed by position + textOffset
  int textOffset = 0;
  std::span<const OptionRecord> sparse;
  const Iso<float, float>& (*isoF)() = nullptr;
  const Iso<float, std::string>& (*isoS)() = nullptr;

  Parm::Span span() const;
};

constexpr SpanRecord rngRecord(int lo, int hi, int dispOff = 0) {
  SpanRecord s;
  s.lo = lo;
  s.hi = hi;
  s.dispOff = dispOff;
  return s;
}
constexpr SpanRecord maxRecord(int n, int dispOff = 0) { return rngRecord(0, n, dispOff); }
constexpr SpanRecord optsRecord(std::span<const std::string_view> texts, int offset = 0) {
  SpanRecord s;
  s.kind = SpanRecord::Kind::options;
  s.texts = texts;
  s.textOffset = offset;
  return s;
}
constexpr SpanRecord optsRecord(std::span<const OptionRecord> sparse) {
  SpanRecord s;
  s.kind = SpanRecord::Kind::sparseOptions;
  s.sparse = sparse;
  return s;
}
constexpr SpanRecord isoFRecord(const Iso<float, float>& (*iso)(), int max, int dispOff = 0) {
  SpanRecord s = rngRecord(0, max, dispOff);
  s.kind = SpanRecord::Kind::isoF;
  s.isoF = iso;
  return s;
}
constexpr SpanRecord isoSRecord(const Iso<float, std::string>& (*iso)(), int max, int dispOff = 0) {
  SpanRecord s = rngRecord(0, max, dispOff);
  s.kind = SpanRecord::Kind::isoS;
  s.isoS = iso;
  return s;
}

/// A packing as literal data: a split form over constexpr pieces, a byte, the signed or basic
/// form, optionally behind the sign mapping; or a function for anything else.
struct PackRecord {
  enum class Kind : std::uint8_t { none, split, relSplit, velRelSplit, byte, signed_, basic, custom };
  Kind kind = Kind::none;
  std::span<const PackIso::Bytter> pieces;
  int byteIndex = 0;
  bool signIso = false;
  const PackIso& (*custom)() = nullptr;

  std::optional<PackIso> packIso() const;
};

/// A split packing of one kind over constexpr pieces.
constexpr PackRecord splitRecordOf(PackRecord::Kind kind, std::span<const PackIso::Bytter> pieces, bool sign) {
  PackRecord r;
  r.kind = kind;
  r.pieces = pieces;
  r.signIso = sign;
  return r;
}
constexpr PackRecord splitRecord(std::span<const PackIso::Bytter> pieces, bool sign = false) {
  return splitRecordOf(PackRecord::Kind::split, pieces, sign);
}
constexpr PackRecord relSplitRecord(std::span<const PackIso::Bytter> pieces, bool sign = false) {
  return splitRecordOf(PackRecord::Kind::relSplit, pieces, sign);
}
constexpr PackRecord velRelSplitRecord(std::span<const PackIso::Bytter> pieces, bool sign = false) {
  return splitRecordOf(PackRecord::Kind::velRelSplit, pieces, sign);
}
constexpr PackRecord customPackRecord(const PackIso& (*make)()) {
  PackRecord r;
  r.kind = PackRecord::Kind::custom;
  r.custom = make;
  return r;
}

/// A parameter as literal data. Absent numbers are `noValue`; an empty label is no label.
struct ParmRecord {
  std::string_view label;
  PathRecord path;
  int b = noValue;
  int p = noValue;
  int bitLo = noValue, bitHi = noValue;
  SpanRecord span;
  PackRecord pack;
  std::span<const std::pair<int, int>> extra;

  Parm parm() const;
};

/// The runtime parameters of a record table, in table order.
Parms parmsFromRecords(std::span<const ParmRecord> records);

}  // namespace zv
