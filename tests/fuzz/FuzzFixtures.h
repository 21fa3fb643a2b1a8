#pragma once

// What the truss targets share: the fixture trusses, a multi and a backup made of them, and
// the round-trip property every truss must keep.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "Fixtures/SevenBit.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "FuzzTarget.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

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

/// Whether what a truss wrote of a body reads and writes back to the same bytes. When it reads
/// back to that very body, it does without a second writing: writing depends on the body alone
/// (no editor), and a bank's second writing was a third of every run.
template <class Body, class Read, class Write>
bool readsBackStably(const Body& body, const Bytes& written, Read&& read, Write&& write) {
  const Body again = read(written);
  return again == body || write(again) == written;
}

/// Whatever the input, a truss reads it, writes 7-bit sysex, and what it wrote reads and
/// writes back to the same bytes: write(parse(write(parse(x)))) == write(parse(x)). Returns the
/// first read and write, for the caller's own checks: every read and write of a bank is
/// thousands of conversions, and the fuzzer's speed is its reach.
template <class Truss>
auto checkRoundTrip(const Truss& truss, Input input) {
  using Body = decltype(truss.bodyData(Bytes{}));
  RoundTrip<Body> first{truss.bodyData(bytesOf(input)), {}};
  first.written = truss.fileData(first.body);
  ZV_FUZZ_CHECK(sevenBitInside(first.written));
  ZV_FUZZ_CHECK(readsBackStably(
      first.body, first.written, [&truss](const Bytes& file) { return truss.bodyData(file); },
      [&truss](const Body& body) { return truss.fileData(body); }));
  return first;
}

/// Under the fuzzer the first byte of an input picks which of two checks reads the rest (even
/// the first, odd the second), so that a run is one reader's; a replayed input goes through
/// both. An input of no bytes picks nothing.
template <class First, class Second>
void checkOneOfTwo(Input input, First&& first, Second&& second) {
  if (input.empty()) return;
  const Input file = input.subspan(1);
#ifdef ZV_FUZZING
  if (input[0] % 2 == 0) {
    first(file);
  } else {
    second(file);
  }
#else
  first(file);
  second(file);
#endif
}

/// A bank whose file is each slot's own messages in slot order, read back by the slot each
/// message names, checked slot by slot. A file of a few kilobytes fills a slot or two of a bank
/// of 128; writing the others anew on every run, the same bytes every time, was nearly all of
/// the run. The slots a file leaves out hold what the bank reads of no data at all: that bank
/// is checked whole once, when the check is made, and so is every bank of a replayed input
/// (the test build), which also shows that the bank's file is its slots' files joined.
template <class Truss>
class SlotwiseBank {
 public:
  using Body = typename Truss::BodyType;
  using Slot = typename Body::value_type;
  /// The file of one slot's body, as the bank writes it at that slot.
  using SlotFile = std::function<Bytes(int, const Slot&)>;

  struct Read {
    Body body;
    /// The files of the slots that differ from the blank bank's, joined in slot order.
    Bytes written;
    std::size_t filled = 0;
  };

  SlotwiseBank(const Truss& truss, SlotFile slotFile)
      : truss_(truss), slotFile_(std::move(slotFile)), blank_(truss.bodyData(Bytes{})), blankFile_(truss.fileData(blank_)) {
    ZV_FUZZ_CHECK(blankFile_ == joinedSlots(blank_));
    ZV_FUZZ_CHECK(sevenBitInside(blankFile_));
    ZV_FUZZ_CHECK(truss.fileData(truss.bodyData(blankFile_)) == blankFile_);
  }

  /// The whole file of the bank that no data gives.
  const Bytes& blankFile() const { return blankFile_; }

  /// Any file reads into a whole bank; the files of the slots it fills are 7-bit sysex and
  /// read back, at their slots, into bodies that write the same bytes.
  Read check(Input input) const {
    Read read{truss_.bodyData(bytesOf(input)), {}, 0};
    ZV_FUZZ_CHECK(read.body.size() == blank_.size());
#ifndef ZV_FUZZING
    ZV_FUZZ_CHECK(truss_.fileData(read.body) == joinedSlots(read.body));
    checkRoundTrip(truss_, input);
#endif
    for (std::size_t k = 0; k < read.body.size(); ++k) {
      if (read.body[k] == blank_[k]) continue;
      const Bytes file = slotFile_(static_cast<int>(k), read.body[k]);
      read.written.insert(read.written.end(), file.begin(), file.end());
      ++read.filled;
    }
    ZV_FUZZ_CHECK(sevenBitInside(read.written));
    // Nothing written reads back as the blank bank, whose round trip was checked at the start.
    if (read.filled == 0) return read;
    const Body again = truss_.bodyData(read.written);
    ZV_FUZZ_CHECK(again.size() == read.body.size());
    for (std::size_t k = 0; k < again.size(); ++k) {
      if (again[k] == read.body[k]) continue;
      ZV_FUZZ_CHECK(slotFile_(static_cast<int>(k), again[k]) == slotFile_(static_cast<int>(k), read.body[k]));
    }
    return read;
  }

 private:
  Bytes joinedSlots(const Body& body) const {
    Bytes out;
    for (std::size_t k = 0; k < body.size(); ++k) {
      const Bytes file = slotFile_(static_cast<int>(k), body[k]);
      out.insert(out.end(), file.begin(), file.end());
    }
    return out;
  }

  const Truss& truss_;
  SlotFile slotFile_;
  Body blank_;
  Bytes blankFile_;
};

}  // namespace zv::fuzz
