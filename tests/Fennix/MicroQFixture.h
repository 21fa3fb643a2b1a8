#pragma once

// What the microQ tests share: seeded bodies, dumps as the instrument frames them, and whether
// a value lies in a parameter's span.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Bytes.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"

namespace MicroQFixture {

/// `count` 7-bit bytes, the same for the same seed.
inline zv::Bytes seededBody(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  zv::Bytes body(count);
  for (auto& b : body) b = static_cast<std::uint8_t>(rng() & 0x7F);
  return body;
}

/// F0 3E 10 dev, the head, the body, 7F F7.
inline zv::Bytes dump(std::initializer_list<std::uint8_t> head, const zv::Bytes& body, std::uint8_t device = 0x00) {
  zv::Bytes out{0xF0, 0x3E, 0x10, device};
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0x7F);
  out.push_back(0xF7);
  return out;
}

inline bool inSpan(const zv::Parm& parm, int v) {
  return parm.span.isOptions() ? parm.span.options().contains(v) : parm.span.range().contains(v);
}

/// Every parameter of the truss's initial body lies in its span.
inline void expectInitialValuesInSpan(const zv::SinglePatchTruss& truss, const zv::Parms& parms) {
  const zv::Bytes init = truss.core.initBodyData;
  for (const auto& parm : parms) {
    EXPECT_TRUE(inSpan(parm, truss.getValue(init, parm.path).value_or(-1))) << parm.path.stringPath();
  }
}

/// An editor whose global settings hold device ID 5.
inline zv::testing::FakeEditor deviceFiveEditor() {
  zv::testing::FakeEditor editor;
  editor.setPatch({zv::sp::global}, zv::SynthPathInts{{{zv::sp::deviceId}, 5}});
  return editor;
}

}  // namespace MicroQFixture
