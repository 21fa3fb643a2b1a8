#include <algorithm>
#include <cstdint>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Midi.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TG33::Voice {

using namespace zv;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int voiceCount = 64;
constexpr int voiceBodyCount = 587;
constexpr int perChunk = 4;
// A chunk from its count to its checksum: 2 + 4 × 587 + 1 bytes; the first one also carries
// the ten characters of the text.
constexpr int chunkStride = 2 + perChunk * voiceBodyCount + 1;
constexpr int bankPause = 10;

Bytes sevenBitCount(std::size_t n) { return {static_cast<std::uint8_t>((n >> 7) & 0x7F), static_cast<std::uint8_t>(n & 0x7F)}; }

/// `count` bytes from `at`, zeros where the data ends.
Bytes safeBytes(const Bytes& data, std::size_t at, std::size_t count) {
  Bytes out(count, 0);
  if (at < data.size()) {
    const std::size_t n = std::min(count, data.size() - at);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
  }
  return out;
}

}  // namespace

const ToMidiFn<BankBody>& bankSysexData() {
  static const auto fn = ToMidiFn<BankBody>::fn([](const BankBody& bank, const AnySynthEditor* editor) {
    // A bank read from short data holds fewer voices: its missing slots go out as the
    // initial voice, never as bytes from past the list.
    const Bytes& init = patchTruss()->core.initBodyData;
    Bytes out{0xF0, 0x43};
    const Bytes channel = T::chan(0).call({}, editor);
    out.push_back(channel.empty() ? 0 : static_cast<std::uint8_t>(channel[0] & 0x0F));
    out.push_back(0x7E);
    for (int k = 0; k < voiceCount / perChunk; ++k) {
      Bytes data;
      if (k == 0) {
        const std::string text = "LM  0012VC";
        data.assign(text.begin(), text.end());
      }
      for (int v = perChunk * k; v < perChunk * (k + 1); ++v) {
        const Bytes& body = static_cast<std::size_t>(v) < bank.size() ? bank[static_cast<std::size_t>(v)] : init;
        data.insert(data.end(), body.begin(), body.end());
      }
      const Bytes count = sevenBitCount(data.size());
      out.insert(out.end(), count.begin(), count.end());
      out.insert(out.end(), data.begin(), data.end());
      out.push_back(ombChecksum(data));
    }
    out.push_back(0xF7);
    return MidiMessages{MidiMessage::sysex(std::move(out))};
  });
  return fn;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    const Bytes data = joinedBytes(messages);
    BankBody out;
    if (data.size() < 15) return out;
    for (std::size_t k = 0; k < voiceCount / perChunk; ++k) {
      const std::size_t c = 14 + chunkStride * k;
      if (c >= data.size()) break;
      for (std::size_t v = 0; v < perChunk; ++v) out.push_back(safeBytes(data, c + 2 + voiceBodyCount * v, voiceBodyCount));
    }
    return out;
  });
  return fn;
}

const SingleBankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), voiceCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = bankSysexData(),
          .fromMidi = bankFromMidi(),
          .initURL = Rsrc::syx("tg33-voice-bank"),
          .fileDataCount = 37631,
          // One message; its first chunk's count and the header follow 7E.
          .valid = oneMessageValidity(namedDumpShape(0x7E, 2358, "0012VC", {37631})),
      });
  return truss;
}

const MidiTransform& bankMidiTransform() {
  static const MidiTransform transform =
      MidiTransform::single(std::nullopt, Fn::wholeBank(Fn::WholeBank::bank(bankTruss()->toMidiFn, bankPause)));
  return transform;
}

}  // namespace Omberly::TG33::Voice
