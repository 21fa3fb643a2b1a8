/*
 * Builds parameter descriptions and rewrites lists of them. A value space is a variant, and the
 * queries on it dispatch on the alternative it holds. List builders work on copies and leave their
 * input as it was, changing paths, byte indexes and numbers. They come in two families, one moving
 * byte indexes by plain integer addition and the other by VelkorAddress arithmetic, so the family
 * chosen must match how a table writes its byte indexes. Constant tables enter through
 * parmsFromRecords, which converts the path, packing and span of each record in turn.
 */
#include "ZVAPI/Parameters/Parm.h"

#include <algorithm>
#include <limits>

#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace zv {

// ---- Spans ----

ParmSpan ParmSpan::formatter(const std::function<std::string(int)>& fn, int max) {
  OptionMap map;
  // The bound is inclusive: max = 3 calls fn for 0, 1, 2 and 3. A negative max gives an empty map.
  for (int i = 0; i <= max; ++i) map.emplace(i, fn(i));
  return options(std::move(map));
}

OptionMap ParmSpan::makeOptions(const std::vector<std::string>& texts) { return optionsWithOffset(texts, 0); }

// The offset changes the text and leaves the key alone: {"Saw", "Sine"} with offset 1 gives 0 →
// "1: Saw" and 1 → "2: Sine". optionsWithOffset does the reverse and moves the keys.
OptionMap ParmSpan::makeNumberedOptions(const std::vector<std::string>& texts, int offset) {
  OptionMap map;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    map.emplace(static_cast<int>(i), std::to_string(static_cast<int>(i) + offset) + ": " + texts[i]);
  }
  return map;
}

std::string ParmSpan::noteName(int note) {
  static constexpr const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // The remainder of a negative note would index before the start of the table.
  if (note < 0) return "?";
  // Integer division gives the octave: note 61 reads names[1] and 61 / 12 - 1 = 4, so "C#4". Notes
  // 0 to 11 fall in octave -1.
  return std::string(names[note % 12]) + std::to_string(note / 12 - 1);
}

IntRange ParmSpan::range() const {
  return std::visit(Overloaded{
                        [](const Rng& s) { return s.range.value_or(IntRange{0, 127}); },
                        [](const Options& s) {
                          // Without entries there is no first or last key to read, so the range
                          // collapses to 0...0.
                          if (!s.map || s.map->empty()) return IntRange{0, 0};
                          // The map is ordered by key, so its ends bound the range. Keys 1, 5 and
                          // 9 give 1...9, which also covers values that no option has.
                          return IntRange{s.map->begin()->first, s.map->rbegin()->first};
                        },
                        [](const IsoF& s) { return s.range.value_or(IntRange{0, 127}); },
                        [](const IsoS& s) { return s.range.value_or(IntRange{0, 127}); },
                    },
                    kind);
}

int ParmSpan::dispOff() const {
  return std::visit(Overloaded{
                        [](const Rng& s) { return s.dispOff; },
                        [](const Options&) { return 0; },
                        [](const IsoF& s) { return s.dispOff; },
                        [](const IsoS& s) { return s.dispOff; },
                    },
                    kind);
}

OptionMap ParmSpan::options() const {
  // Hands out a copy, because the map itself is const and may be shared with other copies of this
  // span.
  if (const auto* o = std::get_if<Options>(&kind)) return o->map ? *o->map : OptionMap{};
  if (const auto* s = std::get_if<IsoS>(&kind)) {
    OptionMap map;
    const IntRange r = range();
    // The counter is wider than int, so a range that ends at the largest int still ends the loop
    // instead of overflowing.
    for (long long i = r.lo; i <= r.hi; ++i) map.emplace(static_cast<int>(i), s->iso.forward(static_cast<float>(i)));
    return map;
  }
  return {};
}

int ParmSpan::randomize() const {
  if (const auto* o = std::get_if<Options>(&kind)) {
    // An empty option list has nothing to choose; 0 is the neutral stored value.
    if (!o->map || o->map->empty()) return 0;
    auto it = o->map->begin();
    // Options are drawn by position, so gaps between keys cannot come up: keys 1, 5 and 9 are
    // positions 0, 1 and 2. Map iterators advance one entry at a time, so the cost grows with the
    // number of options.
    std::advance(it, randomUniform(static_cast<std::uint32_t>(std::min<std::size_t>(o->map->size(), UINT32_MAX))));
    return it->first;
  }
  const IntRange r = range();
  // An inverted range has no width to draw from, so its lower end is returned.
  if (r.hi < r.lo) return r.lo;
  // Worked out in 64 bits because the width can exceed int: the full int range holds 2^32 values.
  // The cap below keeps that width from narrowing to 0 in 32 bits.
  const long long width = static_cast<long long>(r.hi) - r.lo + 1;
  const auto bound = static_cast<std::uint32_t>(std::min<long long>(width, std::numeric_limits<std::uint32_t>::max()));
  return static_cast<int>(r.lo + static_cast<long long>(randomUniform(bound)));
}

OptionMap optionsWithOffset(const std::vector<std::string>& texts, int offset) {
  OptionMap map;
  for (std::size_t i = 0; i < texts.size(); ++i) map.emplace(static_cast<int>(i) + offset, texts[i]);
  return map;
}

// ---- Parameters ----

Parm Parm::make(std::optional<std::string> label, SynthPath path, int b, std::optional<int> p, std::optional<IntRange> bits,
                std::map<int, int> extra, std::optional<PackIso> packIso, Span span) {
  // The fields are filled by position, and the struct holds p before b while the arguments come as
  // b before p. Both convert silently from int, so a swap here would still compile.
  return Parm{std::move(label), std::move(path), p, b, bits, std::move(extra), std::move(packIso), std::move(span)};
}

Parm Parm::makeBit(std::optional<std::string> label, SynthPath path, int b, std::optional<int> p, int bit,
                   std::map<int, int> extra, std::optional<PackIso> packIso, Span span) {
  // A single bit is stored as a range whose two ends are equal: bit 5 becomes 5...5.
  return make(std::move(label), std::move(path), b, p, IntRange{bit, bit}, std::move(extra), std::move(packIso), std::move(span));
}

Parm Parm::makeNumbered(std::optional<std::string> label, SynthPath path, std::optional<int> p,
                        std::optional<IntRange> bits, std::map<int, int> extra, std::optional<PackIso> packIso, Span span) {
  // With no byte index, the shifting builders move such a parameter by its number alone; the inc
  // builders can still give it a byte.
  return Parm{std::move(label), std::move(path), p, std::nullopt, bits, std::move(extra), std::move(packIso), std::move(span)};
}

Parm Parm::prefixed(const SynthPath& prefix) const {
  Parm out = *this;
  out.path = prefix + path;
  return out;
}

Parm Parm::suffixed(const SynthPath& suffix) const {
  Parm out = *this;
  out.path = path + suffix;
  return out;
}

Parm Parm::withSpan(Span s) const {
  Parm out = *this;
  out.span = std::move(s);
  return out;
}

// ---- Lists ----

Parms operator<<(Parms a, const Parms& b) {
  // The first list is taken by value, so appending a list to itself is fine: b still refers to the
  // caller's list while a grows.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

SynthPathMap<Parm> Parms::parms() const {
  SynthPathMap<Parm> map;
  // Assigning on a repeated path is what lets the later parameter win; a plain insert would keep
  // the first.
  for (const auto& parm : *this) map.insert_or_assign(parm.path, parm);
  return map;
}

std::vector<SynthPath> Parms::paths() const {
  std::vector<SynthPath> out;
  out.reserve(size());
  for (const auto& parm : *this) out.push_back(parm.path);
  return out;
}

namespace {

/// Shifts the byte index and number of every parameter that has them.
void shift(Parm& parm, int byteStep, std::optional<int> numberStep) {
  // Plain integer addition with no carry between 7-bit digits; packed addresses go through
  // moveVelB instead.
  if (parm.b) *parm.b += byteStep;
  if (parm.p && numberStep) *parm.p += *numberStep;
}

/// Block k of a repeat: number stride and step apply each only when given.
std::optional<int> numberShift(const Repeat& r, int k) {
  // Nothing given means no shift at all. Otherwise px = 10 and po = 3 put block 2 at 2 * 10 + 3 =
  // 23, and po = 3 alone moves every block by 3.
  if (!r.px && !r.po) return std::nullopt;
  return k * r.px.value_or(0) + r.po.value_or(0);
}

}  // namespace

Parms Parms::offset(int b, std::optional<int> p, const Parms& list) {
  Parms out = list;
  for (auto& parm : out) shift(parm, b, p);
  return out;
}

Parms Parms::prefix(const SynthPath& path, const Parms& list) {
  Parms out;
  out.reserve(list.size());
  for (const auto& parm : list) out.push_back(parm.prefixed(path));
  return out;
}

Parms Parms::prefix(const SynthPath& path, std::optional<int> bo, std::optional<int> po, const Parms& list) {
  Parms out = prefix(path, list);
  // The path step never touches positions, so the shift is applied afterwards, and skipped when
  // neither offset is given.
  if (bo || po) out = offset(bo.value_or(0), po, out);
  return out;
}

Parms Parms::prefix(const SynthPath& path, const Repeat& repeat, const std::function<Parms(int)>& block) {
  Parms out;
  for (int k = 0; k < repeat.count; ++k) {
    const SynthPath blockPath = path + sp::i(k);
    // The block is called afresh for every index, so its contents may differ from one repeat to
    // the next. Each parameter is taken by value because its path and position are rewritten
    // below.
    for (auto parm : block(k)) {
      parm.path = blockPath + parm.path;
      // With bx = 16 and bo = 4, block 2 moves by 2 * 16 + 4 = 36, so a parameter at byte 1 lands
      // at 37.
      shift(parm, k * repeat.bx + repeat.bo.value_or(0), numberShift(repeat, k));
      out.push_back(std::move(parm));
    }
  }
  return out;
}

Parms Parms::prefix(const SynthPath& path, const Repeat& repeat, const Parms& list) {
  return prefix(path, repeat, [&](int) { return list; });
}

Parms Parms::prefixes(const std::vector<SynthPath>& paths, int bx, std::optional<int> px,
               const std::function<Parms(const SynthPath&)>& block) {
  Parms out;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    const int ki = static_cast<int>(k);
    for (auto parm : block(paths[k])) {
      parm.path = paths[k] + parm.path;
      // The position in the path list sets the shift, not the path itself: with bx = 8 the third
      // path moves by 16. Reordering the paths therefore moves the bytes.
      shift(parm, ki * bx, px ? std::optional<int>(ki * *px) : std::nullopt);
      out.push_back(std::move(parm));
    }
  }
  return out;
}

Parms Parms::prefixes(const std::vector<SynthPath>& paths, int bx, std::optional<int> px, const Parms& list) {
  return prefixes(paths, bx, px, [&](const SynthPath&) { return list; });
}

Parms Parms::suffix(const SynthPath& path, const Parms& list) {
  Parms out;
  out.reserve(list.size());
  for (const auto& parm : list) out.push_back(parm.suffixed(path));
  return out;
}

Parms Parms::suffix(const SynthPath& path, const Repeat& repeat, const std::function<Parms(int)>& block) {
  Parms out;
  for (int k = 0; k < repeat.count; ++k) {
    for (auto parm : block(k)) {
      // The index goes between the parameter's own path and the suffix, so the order of this sum
      // matters.
      parm.path = parm.path + sp::i(k) + path;
      shift(parm, k * repeat.bx, repeat.px ? std::optional<int>(k * *repeat.px) : std::nullopt);
      out.push_back(std::move(parm));
    }
  }
  return out;
}

Parms Parms::inc(std::optional<int> b, std::optional<int> p, int inc, const Parms& list) {
  Parms out = list;
  for (std::size_t k = 0; k < out.size(); ++k) {
    const int step = static_cast<int>(k) * inc;
    // Assigns and does not add, so earlier positions are lost and a parameter without a byte index
    // gains one. From b = 10 with inc = 2 the list gets 10, 12, 14.
    if (b) out[k].b = *b + step;
    if (p) out[k].p = *p + step;
  }
  return out;
}

namespace {

void moveVelB(Parm& parm, VelkorAddress offset) {
  // Both operands are addresses, so the sum follows address arithmetic before it is stored back as
  // an int.
  if (parm.b && *parm.b >= 0) parm.b = static_cast<int>((VelkorAddress(*parm.b) + offset).value);
}

}  // namespace

Parms Parms::prefix(const SynthPath& path, int count, VelkorAddress velBx,
                    const std::function<Parms(int index, VelkorAddress offset)>& block) {
  Parms out;
  for (int k = 0; k < count; ++k) {
    const VelkorAddress offset = velBx * k;
    const SynthPath blockPath = path + sp::i(k);
    for (auto parm : block(k, offset)) {
      // The result is moved here even though the block was given the offset. A block that also
      // added it to b would move its parameters twice.
      moveVelB(parm, offset);
      parm.path = blockPath + parm.path;
      out.push_back(std::move(parm));
    }
  }
  return out;
}

Parms Parms::prefix(const SynthPath& path, int count, VelkorAddress velBx, const Parms& list) {
  return prefix(path, count, velBx, [&](int, VelkorAddress) { return list; });
}

Parms Parms::offset(VelkorAddress velB, const std::function<Parms()>& block) { return offset(velB, block()); }

Parms Parms::offset(VelkorAddress velB, const Parms& list) {
  Parms out = list;
  for (auto& parm : out) moveVelB(parm, velB);
  return out;
}

Parms Parms::inc(std::optional<VelkorAddress> velB, int inc, const Parms& list) {
  Parms out = list;
  if (!velB) return out;
  for (std::size_t k = 0; k < out.size(); ++k) {
    // The product is formed in 64 bits and turned into an address before the addition, so the sum
    // carries as addresses do. The old b is overwritten, absent or not.
    out[k].b = static_cast<int>((*velB + VelkorAddress::fromInt(static_cast<std::int64_t>(k) * inc)).value);
  }
  return out;
}

// ---- Records ----

ParmSpan SpanRecord::span() const {
  const std::optional<IntRange> range =
      lo == noValue ? std::nullopt : std::optional<IntRange>(IntRange{lo, hi});
  switch (kind) {
    case Kind::rng:
      return Parm::Span::rng(range, dispOff);
    case Kind::options: {
      OptionMap map;
      for (std::size_t i = 0; i < texts.size(); ++i) map.emplace(static_cast<int>(i) + textOffset, std::string(texts[i]));
      return Parm::Span::options(std::move(map));
    }
    case Kind::sparseOptions: {
      OptionMap map;
      // When two records share a value, the later text wins.
      for (const auto& o : sparse) map.insert_or_assign(o.value, std::string(o.text));
      return Parm::Span::options(std::move(map));
    }
    case Kind::isoF:
      // The record holds a function and not the mapping itself, which lets it stay constexpr; the
      // function is called at conversion. A null one falls through to the plain range below.
      if (isoF) return Parm::Span::iso(isoF(), range, dispOff);
      break;
    case Kind::isoS:
      if (isoS) return Parm::Span::iso(isoS(), range, dispOff);
      break;
  }
  return Parm::Span::rng(range, dispOff);
}

std::optional<PackIso> PackRecord::packIso() const {
  std::optional<PackIso> base;
  const std::vector<PackIso::Bytter> list(pieces.begin(), pieces.end());
  switch (kind) {
    // Leaves before the sign step, so signIso has no effect without a packing.
    case Kind::none: return std::nullopt;
    case Kind::split: base = PackIso::split(list); break;
    case Kind::relSplit: base = PackIso::relSplit(list); break;
    case Kind::velRelSplit: base = PackIso::velRelSplit(list); break;
    case Kind::byte: base = PackIso::byte(byteIndex); break;
    case Kind::signed_: base = PackIso::signed_(); break;
    case Kind::basic: base = PackIso::basic(); break;
    case Kind::custom:
      if (!custom) return std::nullopt;
      base = custom();
      break;
  }
  // The kinds that set no base have returned by now, so the dereference is valid for every
  // enumerator.
  if (signIso) return PackIso::signIso() >> *base;
  return base;
}

Parm ParmRecord::parm() const {
  Parm out;
  if (!label.empty()) out.label = std::string(label);
  out.path = path.path();
  if (b != noValue) out.b = b;
  if (p != noValue) out.p = p;
  // A missing upper bit means a single bit: bitLo = 3 alone gives 3...3. An upper bit without a
  // lower one is ignored.
  if (bitLo != noValue) out.bits = IntRange{bitLo, bitHi == noValue ? bitLo : bitHi};
  // A key listed twice keeps its later value.
  for (const auto& [k, v] : extra) out.extra.insert_or_assign(k, v);
  out.packIso = pack.packIso();
  out.span = span.span();
  return out;
}

Parms parmsFromRecords(std::span<const ParmRecord> records) {
  Parms out;
  out.reserve(records.size());
  for (const auto& r : records) out.push_back(r.parm());
  return out;
}

}  // namespace zv
