#pragma once

// What the truss targets share: the fixture trusses, a multi and a backup made of them, and
// the round-trip property every truss must keep.

#include <memory>

#include "Fixtures/SevenBit.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "FuzzTarget.h"
#include "ZVAPI/BackupTruss.h"
#include "ZVAPI/MultiPatchTruss.h"

namespace zv::fuzz {

inline Bytes bytesOf(Input input) { return Bytes(input.begin(), input.end()); }

using zv::testing::sevenBitInside;

/// A voice and a two-byte common part, told apart by their sizes.
inline std::shared_ptr<const MultiPatchTruss> fixtureMultiTruss() {
  static const auto truss = [] {
    auto common = std::make_shared<const SinglePatchTruss>(
        "fixture-common", Parms{Parm::make(std::nullopt, {sp::level}, 0), Parm::make(std::nullopt, {sp::pan}, 1)},
        SinglePatchTrussOptions{
            .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(3, 2)),
            .toMidi = ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0, 0x7D, 0x01}) + ByteTransform::ident() +
                                          ByteTransform::const_({0xF7})),
        });
    return std::make_shared<const MultiPatchTruss>("fixture-multi",
                                                   TrussMap{{{sp::voice}, testing::fixtureVoiceTruss()}, {{sp::common}, common}});
  }();
  return truss;
}

/// A voice and a bank, told apart by the message's format byte.
inline std::shared_ptr<const BackupTruss> fixtureBackupTruss() {
  static const auto truss = std::make_shared<const BackupTruss>(
      "fixture",
      BackupTruss::AnyTrussMap{{{sp::voice}, testing::fixtureVoiceTruss()}, {{sp::bank}, testing::fixtureVoiceBankTruss()}},
      [](const Bytes& bytes) -> std::optional<SynthPath> {
        if (bytes.size() < 4) return std::nullopt;
        if (bytes[3] == 0x00) return SynthPath{sp::voice};
        if (bytes[3] == 0x09) return SynthPath{sp::bank};
        return std::nullopt;
      });
  return truss;
}

/// What a truss read from an input and the file it wrote of that.
template <class Body>
struct RoundTrip {
  Body body;
  Bytes written;
};

/// Whatever the input, a truss reads it, writes 7-bit sysex, and what it wrote reads and
/// writes back to the same bytes: write(parse(write(parse(x)))) == write(parse(x)). Returns the
/// first read and write, for the caller's own checks: every read and write of a bank is
/// thousands of conversions, and the fuzzer's speed is its reach.
template <class Truss>
auto checkRoundTrip(const Truss& truss, Input input) {
  RoundTrip<decltype(truss.bodyData(Bytes{}))> first{truss.bodyData(bytesOf(input)), {}};
  first.written = truss.fileData(first.body);
  ZV_FUZZ_CHECK(sevenBitInside(first.written));
  ZV_FUZZ_CHECK(truss.fileData(truss.bodyData(first.written)) == first.written);
  return first;
}

}  // namespace zv::fuzz
