#pragma once

#include <cstdint>
#include <vector>

#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorOffsetAddressIso.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Parameters/Parm.h"

namespace zv::testing {

/// The framing of the address-map fixtures: F0 41 dev 6A 12, four address bytes.
inline const VelkorSysexTrussWerk& velkorFixtureFraming() {
  static const VelkorSysexTrussWerk werk(Bytes{0x6A}, 4);
  return werk;
}

/// A block of `size` with a level at byte 0 and an optional name.
inline VelkorSinglePatchTrussWerk velkorFixtureBlock(VelkorAddress size, VelkorAddress start = VelkorAddress(0),
                                                     std::optional<NamePackIso> name = std::nullopt) {
  return VelkorSinglePatchTrussWerk(velkorFixtureFraming(), "Block", {Parm::make("Level", {sp::level}, 0)},
                                    {.size = size, .start = start, .name = std::move(name)});
}

/// A multi of [common] (0x10 bytes, name in bytes 0-11) at 0 and [part, 0], [part, 1] (0x101 each)
/// at 0x1000 and 0x1200.
inline VelkorMultiPatchTrussWerk::Map velkorFixtureMultiMap() {
  return {
      {{sp::common}, VelkorAddress(0), velkorFixtureBlock(VelkorAddress(0x10), VelkorAddress(0), NamePackIso::basic({0, 12}))},
      {{sp::part, sp::i(0)}, VelkorAddress(0x1000), velkorFixtureBlock(VelkorAddress(0x101), VelkorAddress(0x1000))},
      {{sp::part, sp::i(1)}, VelkorAddress(0x1200), velkorFixtureBlock(VelkorAddress(0x101), VelkorAddress(0x1200))},
  };
}

inline VelkorMultiPatchTrussWerk velkorFixtureMulti(VelkorMultiPatchTrussWerk::ParseBodyFn parse = {},
                                                    VelkorAddress start = VelkorAddress(0x01000000)) {
  return VelkorMultiPatchTrussWerk(velkorFixtureFraming(), "Multi", velkorFixtureMultiMap(),
                                   {.start = start, .parseBodyFn = std::move(parse)});
}

/// address(slot) = stride × slot; location(a) = a / stride.
inline VelkorOffsetAddressIso velkorStrideIso(VelkorAddress stride) {
  return {[stride](std::uint8_t slot) { return stride * slot; },
          [stride](VelkorAddress a) { return static_cast<std::uint8_t>(a / stride); }};
}

/// `count` bytes of a fixed pseudo-random 7-bit run.
inline Bytes velkorSeededBytes(std::size_t count, std::uint32_t seed) {
  Bytes out(count);
  for (auto& b : out) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>((seed >> 16) & 0x7F);
  }
  return out;
}

inline std::vector<std::size_t> velkorSizes(const MidiMessages& messages) {
  std::vector<std::size_t> out;
  for (const auto& m : messages) out.push_back(m.bytes().size());
  return out;
}

}  // namespace zv::testing
