#pragma once

// Small trusses and messages for the tests of fetches: patches of eight-byte messages
// (F0 7D, four name bytes, a level, F7), banks of them, and trusses that fail on purpose.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/StoredObjectFixture.h"

namespace zv::testing {

/// A named patch of one eight-byte message.
inline std::shared_ptr<const SinglePatchTruss> voiceTruss() {
  static const auto truss = smallTruss("voice", true);
  return truss;
}

/// A bank of `count` voices, one message each.
inline std::shared_ptr<const SingleBankTruss> voiceBank(int count) { return perMessageBank(voiceTruss(), count); }

/// A request of four bytes that tells requests apart by `k`.
inline MidiMessage requestOf(std::uint8_t k) { return MidiMessage::sysex({0xF0, 0x7E, k, 0xF7}); }

/// A sysex message of `size` bytes.
inline MidiMessage sysexOf(std::size_t size) {
  Bytes bytes{0xF0};
  for (std::size_t k = 1; k + 1 < size; ++k) bytes.push_back(static_cast<std::uint8_t>(k & 0x7F));
  bytes.push_back(0xF7);
  return MidiMessage::sysex(bytes);
}

/// Complete at ten bytes, and never valid data.
inline std::shared_ptr<const SinglePatchTruss> neverValidTruss() {
  using T = ByteTransform;
  return std::make_shared<const SinglePatchTruss>(
      "never", Parms{},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::bt(T::bytes(2, 5)),
                              .toMidi = ToMidiFn<Bytes>::bt(T::const_({0xF0, 0x7D}) + T::ident() + T::const_({0xF7})),
                              .valid = ValidBundle{ValidSizeFn::size(10), ValidDataFn::const_(false), ValidDataFn::size(10)}});
}

/// Valid at eight bytes, but its parser refuses every message.
inline std::shared_ptr<const SinglePatchTruss> unreadableTruss() {
  using T = ByteTransform;
  return std::make_shared<const SinglePatchTruss>(
      "unreadable", Parms{},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) -> Bytes {
                                if (!messages.empty()) throw std::runtime_error("checksum mismatch");
                                return Bytes(5, 0);
                              }),
                              .toMidi = ToMidiFn<Bytes>::bt(T::const_({0xF0, 0x7D}) + T::ident() + T::const_({0xF7})),
                              .valid = ValidBundle::size(8)});
}

/// A performance at [perf] and voices at [part, 0] and [part, 1], told apart by the first name
/// letter of each message ("P", "A", "B"); the voice of [part, 0] may come in one message or
/// two. The parts are known only once a performance message has arrived; like every
/// full-reference truss, it takes any data as complete, and as data only its parts' own.
inline std::shared_ptr<const FullRefTruss> performanceTruss() {
  using Body = FullRefTruss::Body;
  const SynthPath perfPath{sp::perf}, part0{sp::part, sp::i(0)}, part1{sp::part, sp::i(1)};
  const auto perf = smallTruss("perf", true);
  auto longVoice = std::make_shared<SinglePatchTruss>(*voiceTruss());
  longVoice->core.valid = ValidBundle::sizes({8, 16});
  const FullRefTruss::AnyTrussMap parts{{perfPath, perf}, {part0, longVoice}, {part1, voiceTruss()}};
  auto pathForData = [=](const Bytes& b) -> std::optional<SynthPath> {
    if (b.size() < 3) return std::nullopt;
    if (b[2] == 'P') return perfPath;
    if (b[2] == 'A') return part0;
    if (b[2] == 'B') return part1;
    return std::nullopt;
  };
  return std::make_shared<const FullRefTruss>("perf",
                                              FullRefTruss::Options{
                                                  .trussMapFn = [parts](const SysexBodyData&) { return parts; },
                                                  .trussPaths = {perfPath, part0, part1},
                                                  .parseMapHeadData = [](const MidiMessages& messages) -> std::optional<SysexBodyData> {
                                                    for (const auto& m : messages) {
                                                      const Bytes b = m.bytes();
                                                      if (b.size() == 8 && b[2] == 'P')
                                                        return SysexBodyData::single(Bytes(b.begin() + 2, b.end() - 1));
                                                    }
                                                    return std::nullopt;
                                                  },
                                                  .refPath = perfPath,
                                                  .refTruss = perf,
                                                  .fromMidi = FromMidiFn<Body>::fn([parts, pathForData](const MidiMessages& messages) {
                                                    return FullRefTruss::zevudedovs(messages, parts, pathForData);
                                                  }),
                                                  .toMidi = FullRefTruss::defaultToMidi(parts),
                                                  .partsOfMessages = FullRefTruss::partsByPath(pathForData),
                                              });
}

}  // namespace zv::testing
