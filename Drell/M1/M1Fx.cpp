// The M1 effect section that programs and combinations share: its 27 parameters and the packing
// rules that make one byte mean different things for different types, the values a new type
// brings, and the numbers a single edit goes out with.
//
// Every rule reads the parameter's own byte index and finds the type byte relative to it, so the
// same list serves a section wherever it starts.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Drell/M1/M1.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

// Types 25 to 32 have separate left and right balances; the balance rule and m1FxParamNumber both
// branch on this. An unknown type counts as not dual.
bool m1FxIsDual(std::optional<int> type) { return type && *type >= 25 && *type <= 32; }

// Wave slots hold an on/off choice in bit 0: slot 2 for types 11 to 18 and slot 6 for type 29.
// Callers test this before words and signs, since it overrides both.
bool m1FxIsWave(std::optional<int> type, int slot) {
  return type && ((*type >= 11 && *type <= 18 && slot == 2) || (*type == 29 && slot == 6));
}

bool m1FxInBody(const Bytes& body, int k) { return k >= 0 && k < static_cast<int>(body.size()); }

int m1FxByteAt(const Bytes& body, int k) { return m1FxInBody(body, k) ? body[static_cast<std::size_t>(k)] : 0; }

/// The type index the type byte `k` bytes before byte `p` names; a byte outside the body counts as 0.
std::optional<int> m1FxTypeBefore(const Bytes& body, int p, int k) { return m1FxTypeIndex(m1FxByteAt(body, p - k)); }

// A slot is signed when its parameter's range reaches below 0. An unknown type, a slot past the
// type's list or a slot without a range reads as unsigned.
bool m1FxSignedSlot(std::optional<int> type, int slot) {
  if (!type) return false;
  const auto& set = m1FxParamSet(*type);
  if (slot < 0 || slot >= static_cast<int>(set.size()) || !set[static_cast<std::size_t>(slot)].span) return false;
  return set[static_cast<std::size_t>(slot)].span->range().lo < 0;
}

// Two's complement for one byte: 246 becomes -10, while 127 stays 127.
int m1FxSigned8(int x) { return x >= 128 ? x - 256 : x; }

// Sits on the left balance byte; k is the distance back to that effect's type byte, 2 for the
// first effect (2 - 0) and 3 for the second (4 - 1).
PackIso m1FxBalanceRule(int k) {
  return PackIso::make(PackIso::Pack{PackIso::Pack::Rel([k](Bytes& body, int value, const Parm* parm) {
                         if (!parm || !parm->b) return;
                         const int q = *parm->b;
                         // The right byte must exist too, so a body that ends between the two is
                         // left untouched rather than half written.
                         if (q < k || !m1FxInBody(body, q + 1)) return;
                         body[static_cast<std::size_t>(q)] = static_cast<std::uint8_t>(value & 0xFF);
                         // A single effect has one balance the instrument reads from either byte.
                         if (!m1FxIsDual(m1FxTypeBefore(body, q, k)))
                           body[static_cast<std::size_t>(q + 1)] = static_cast<std::uint8_t>(value & 0xFF);
                       })},
                       PackIso::Unpack{PackIso::Unpack::Rel(
                           [](const Bytes& body, const Parm* parm) { return parm && parm->b ? m1FxByteAt(body, *parm->b) : 0; })},
                       1);
}

// Each effect owns two bits of the shared byte: 0x03 for the first, 0x0C for the second. Packing
// sets or clears both and leaves the other effect and the routing in bit 4 alone; unpacking
// reports on if either bit is set.
PackIso m1FxOnRule(int fx) {
  const int mask = 3 << (2 * fx);
  return PackIso::make(PackIso::Pack{PackIso::Pack::Rel([mask](Bytes& body, int value, const Parm* parm) {
                         if (!parm || !parm->b || !m1FxInBody(body, *parm->b)) return;
                         auto& x = body[static_cast<std::size_t>(*parm->b)];
                         x = static_cast<std::uint8_t>(value != 0 ? (x | mask) : (x & ~mask));
                       })},
                       PackIso::Unpack{PackIso::Unpack::Rel([mask](const Bytes& body, const Parm* parm) {
                         return parm && parm->b && (m1FxByteAt(body, *parm->b) & mask) != 0 ? 1 : 0;
                       })},
                       1);
}

// One slot's byte is a switch, a signed or unsigned number, or the low half of a word, depending
// on the effect type already in the body. The type must therefore be written before the slots.
PackIso m1FxParamRule(int fx, int slot) {
  // Distance from the slot to its type byte: the first effect has slots from 9 and its type at 0,
  // the second has slots from 17 and its type at 1, hence 16.
  const int back = (fx == 0 ? 9 : 16) + slot;
  return PackIso::make(PackIso::Pack{PackIso::Pack::Rel([back, slot](Bytes& body, int value, const Parm* parm) {
                         if (!parm || !parm->b || !m1FxInBody(body, *parm->b)) return;
                         const int p = *parm->b;
                         const auto type = m1FxTypeBefore(body, p, back);
                         auto& x = body[static_cast<std::size_t>(p)];
                         // The other bits come from the type's defaults where there are any, not
                         // from the byte in place, so leftovers from an earlier type do not
                         // survive.
                         if (m1FxIsWave(type, slot)) {
                           // Only bit 0 is the wave; the rest of the byte is the type's own.
                           const int base = m1FxDefaultSlot(*type, slot).value_or(x);
                           x = static_cast<std::uint8_t>(value != 0 ? (base | 1) : (base & ~1));
                           return;
                         }
                         x = static_cast<std::uint8_t>(value & 0xFF);
                         // A word's high half lives in another slot, reached by the difference of
                         // the slot numbers. With the low half in slot 2 and the high in slot 3, a
                         // value of 300 writes 44 here and 1 in the next byte.
                         if (const auto hi = type ? m1FxWordHigh(*type, slot) : std::nullopt) {
                           const int h = p + *hi - slot;
                           if (m1FxInBody(body, h)) body[static_cast<std::size_t>(h)] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
                         }
                       })},
                       PackIso::Unpack{PackIso::Unpack::Rel([back, slot](const Bytes& body, const Parm* parm) {
                         if (!parm || !parm->b || !m1FxInBody(body, *parm->b)) return 0;
                         const int p = *parm->b;
                         const auto type = m1FxTypeBefore(body, p, back);
                         const int lo = m1FxByteAt(body, p);
                         // Same order as in m1FxDecode: wave, word, then plain byte. The two must
                         // agree, or a type's default values would read differently from the same
                         // bytes in a body.
                         if (m1FxIsWave(type, slot)) return lo & 1;
                         if (const auto hi = type ? m1FxWordHigh(*type, slot) : std::nullopt)
                           return lo | (m1FxByteAt(body, p + *hi - slot) << 8);
                         return m1FxSignedSlot(type, slot) ? m1FxSigned8(lo) : lo;
                       })},
                       1);
}

Parm m1FxParm(SynthPath path, int b, std::optional<PackIso> pack, Parm::Span span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::move(pack), std::move(span));
}

}  // namespace

// Byte numbers are relative to the section, which spans 25 bytes, and are shifted by start at the
// end. The locals balance and pan hide the path names, which is why the paths spell out sp::.
Parms m1FxParms(int start) {
  const auto balance = Parm::Span::opts(m1FxBalanceOptions());
  const auto pan = Parm::Span::opts(m1FxPanOptions());
  const auto onOff = Parm::Span::opts({"Off", "On"});
  Parms list{
      m1FxParm({fx, i(0), type}, 0, std::nullopt, Parm::Span::opts(m1FxTypeOptions())),
      m1FxParm({fx, i(1), type}, 1, std::nullopt, Parm::Span::opts(m1FxTypeOptions())),
      m1FxParm({fx, i(0), sp::balance, left}, 2, m1FxBalanceRule(2), balance),
      m1FxParm({fx, i(0), sp::balance, right}, 3, std::nullopt, balance),
      m1FxParm({fx, i(1), sp::balance, left}, 4, m1FxBalanceRule(3), balance),
      m1FxParm({fx, i(1), sp::balance, right}, 5, std::nullopt, balance),
      m1FxParm({fx, sp::out, i(2), sp::pan}, 6, std::nullopt, pan),
      m1FxParm({fx, sp::out, i(3), sp::pan}, 7, std::nullopt, pan),
      m1FxParm({fx, i(0), on}, 8, m1FxOnRule(0), onOff),
      m1FxParm({fx, i(1), on}, 8, m1FxOnRule(1), onOff),
      Parm::makeBit(std::nullopt, {fx, routing}, 8, std::nullopt, 4, {}, std::nullopt, Parm::Span::opts({"Parallel", "Serial"})),
  };
  for (int e = 0; e < 2; ++e) {
    for (int d = 0; d < 8; ++d) {
      // Effect 1, slot 3 lands at 9 + 8 + 3 = 20. The range has to cover any type the slot may
      // serve, from a signed byte's -128 up to 511, which takes a word.
      list.push_back(m1FxParm({fx, i(e), param, i(d)}, 9 + 8 * e + d, m1FxParamRule(e, d), Parm::Span::rng(IntRange{-128, 511})));
    }
  }
  return Parms::offset(start, std::nullopt, list);
}

// Answers just for the slot holding the low half. Asked about the high half itself, it returns
// nothing, so that slot is treated as a byte of its own.
std::optional<int> m1FxWordHigh(int type, int slot) {
  for (const auto& pos : m1FxPositions(type)) {
    if (pos.kind == FxPos::Kind::word && pos.lo == slot) return pos.hi;
  }
  return std::nullopt;
}

bool m1FxIsWaveSlot(int type, int slot) { return m1FxIsWave(type, slot); }

// The default list holds two balances and then eight slots, so slot 0 is entry 2. A list of
// another length means the type has no defaults.
std::optional<int> m1FxDefaultSlot(int type, int slot) {
  const auto& d = m1FxDefaults(type);
  if (d.size() != 10 || slot < 0 || slot > 7) return std::nullopt;
  return d[static_cast<std::size_t>(slot + 2)];
}

// The caller supplies both bytes; hi matters only when the slot starts a word.
int m1FxDecode(int lo, int hi, int type, int slot) {
  if (m1FxIsWave(type, slot)) return lo & 1;
  if (m1FxWordHigh(type, slot)) return ((hi << 8) | lo) & 0xFFFF;
  return m1FxSignedSlot(type, slot) ? m1FxSigned8(lo) : lo;
}

// Gives the values a new type brings, as paths and decoded numbers rather than raw bytes. The
// parameter fx hides the path name of the same spelling, hence sp::fx.
std::optional<SynthPathInts> m1FxDefaultValues(int fx, int type) {
  const auto& d = m1FxDefaults(type);
  if (d.size() != 10) return std::nullopt;
  SynthPathInts tree;
  tree.set({sp::fx, i(fx), sp::balance, left}, d[0]);
  tree.set({sp::fx, i(fx), sp::balance, right}, d[1]);
  for (int s = 0; s < 8; ++s) {
    // A word's high slot also gets a value from its own byte, so writing both slots leaves the
    // same high byte.
    const auto hi = m1FxWordHigh(type, s);
    tree.set({sp::fx, i(fx), param, i(s)},
             m1FxDecode(d[static_cast<std::size_t>(2 + s)], hi ? d[static_cast<std::size_t>(2 + *hi)] : 0, type, s));
  }
  return tree;
}

// Covers the balances at 2 to 5 and the slots at 9 to 24, whose numbers depend on the type. Types,
// output pans and the switch byte are excluded and keep the number from the table.
bool m1FxIsParamByte(int start, int byte) { return (byte >= start + 2 && byte < start + 6) || (byte >= start + 9 && byte < start + 25); }

// The type byte decides which number an edit gets; a body too short or a type without an index
// yields nothing.
std::optional<std::pair<int, int>> m1FxParamNumber(int start, const Bytes& body, const Parm& parm, int value) {
  if (!parm.b) return std::nullopt;
  const int b = *parm.b;
  if (b >= start + 2 && b < start + 6) {
    // g / 2 is the effect and g % 2 the side: start + 5 gives g = 3, the second effect's right
    // balance.
    const int g = b - start - 2;
    if (!m1FxInBody(body, start + g / 2)) return std::nullopt;
    const auto type = m1FxTypeIndex(body[static_cast<std::size_t>(start + g / 2)]);
    if (!type) return std::nullopt;
    const bool rightBalance = g % 2 == 1;
    // 11 and 15 are 8 plus the columns 3 and 7 that the balances have in m1FxLayout.
    if (m1FxIsDual(type)) return std::make_pair(rightBalance ? 15 : 11, value);
    // A single effect's balance is its left byte; the instrument has no number for the copy.
    if (rightBalance) return std::nullopt;
    return std::make_pair(15, value);
  }
  if (b >= start + 9 && b < start + 25) {
    // For start + 20, m is 11: effect 1, slot 3, with that effect's slots beginning at start + 17.
    const int m = b - start - 9;
    const int effect = m / 8;
    const int slot = m % 8;
    const int base = start + 9 + 8 * effect;
    if (!m1FxInBody(body, start + effect) || !m1FxInBody(body, base) || !m1FxInBody(body, base + 7)) return std::nullopt;
    const auto type = m1FxTypeIndex(body[static_cast<std::size_t>(start + effect)]);
    if (!type) return std::nullopt;
    const auto& positions = m1FxPositions(*type);
    // The number follows the entry's place in the list, not its slot, so entries of other kinds
    // still use up a number.
    for (std::size_t k = 0; k < positions.size(); ++k) {
      const auto& pos = positions[k];
      const int sub = 8 + static_cast<int>(k);
      if (pos.kind == FxPos::Kind::byte && pos.lo == slot) return std::make_pair(sub, value);
      if (pos.kind == FxPos::Kind::word && (pos.lo == slot || pos.hi == slot)) {
        // An edit to either half sends the whole word, read from the body instead of from value.
        // The body must already contain the edit, or the old word goes out.
        return std::make_pair(sub, body[static_cast<std::size_t>(base + pos.lo)] | (body[static_cast<std::size_t>(base + pos.hi)] << 8));
      }
    }
  }
  return std::nullopt;
}

// Five rows: type and switch, then slots and balances, for each effect in turn, and last the
// routing with the output pans. A slot row holds two lists of eight, which share one number.
const std::vector<std::vector<std::vector<std::optional<SynthPath>>>>& m1FxLayout() {
  static const auto rows = [] {
    using Row = std::vector<std::optional<SynthPath>>;
    const auto none = std::optional<SynthPath>{};
    std::vector<std::vector<Row>> out;
    for (int e = 0; e < 2; ++e) {
      out.push_back({Row{SynthPath{fx, i(e), type}, none, none, none, none, SynthPath{fx, i(e), on}, none, none}});
      Row params;
      for (int d = 0; d < 8; ++d) params.emplace_back(SynthPath{fx, i(e), param, i(d)});
      out.push_back({params, Row{none, none, none, SynthPath{fx, i(e), sp::balance, left}, none, none, none,
                                 SynthPath{fx, i(e), sp::balance, right}}});
    }
    out.push_back({Row{SynthPath{fx, routing}, none, none, none, SynthPath{fx, sp::out, i(2), sp::pan}, none,
                       SynthPath{fx, sp::out, i(3), sp::pan}, none}});
    return out;
  }();
  return rows;
}

std::vector<M1ModeNumbers> m1FxModeNumbers(const std::map<int, int>& base) {
  std::vector<M1ModeNumbers> out;
  const auto& layout = m1FxLayout();
  for (std::size_t r = 0; r < layout.size(); ++r) {
    std::map<int, int> modes;
    // The row index is added to each mode's base. With base 2, the first effect takes 2 and 3, the
    // second 4 and 5, and the routing row 6; adding a row shifts all later numbers.
    for (const auto& [mode, number] : base) modes[mode] = number + static_cast<int>(r);
    for (const auto& list : layout[r]) out.push_back({modes, list});
  }
  return out;
}

}  // namespace Drell::M1
