#pragma once

// The type tables as literal data, one source per range of types so each compiles quickly.

#include <span>
#include <string_view>

#include "Velkor/XV/XVFX.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {

/// One slot: a shared span, or an integer range, or options over a fixed list from 32768.
struct FXSlotRecord {
  int slot = 0;
  std::string_view label;
  const zv::ParmSpan& (*shared)() = nullptr;
  int lo = 0, hi = 0, dispOff = 0;
  std::span<const std::string_view> texts;

  zv::ParmSpan span() const;
};

constexpr FXSlotRecord shared(int slot, std::string_view label, const zv::ParmSpan& (*span)()) {
  return {slot, label, span, 0, 0, 0, {}};
}
constexpr FXSlotRecord rng(int slot, std::string_view label, int lo, int hi, int dispOff) {
  return {slot, label, nullptr, lo, hi, dispOff, {}};
}
constexpr FXSlotRecord opts(int slot, std::string_view label, std::span<const std::string_view> texts) {
  return {slot, label, nullptr, 0, 0, 0, texts};
}

/// A type with its own slots, or one that takes the slots and destinations of `from`.
struct FXTypeRecord {
  std::string_view name;
  std::span<const FXSlotRecord> slots;
  std::span<const int> dests;
  int from = -1;
};

std::span<const FXTypeRecord> fxTypes0();   // 0-29
std::span<const FXTypeRecord> fxTypes30();  // 30-70
std::span<const FXTypeRecord> fxTypes71();  // 71-90

}  // namespace Velkor::XV
