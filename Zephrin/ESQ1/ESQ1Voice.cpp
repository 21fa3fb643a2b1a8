// The ESQ-1 voice and its bank of 40: the frame, requests and fixed messages, the nibble-coded
// dumps, the voice's own packing, and what a whole voice, a bank and a parameter change send.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "Zephrin/ESQ1/ESQ1.h"
#include "Zephrin/Rsrc.h"

namespace Zephrin::ESQ1 {

using namespace zv;
using namespace zv::sp;

namespace {

using EsqBT = ByteTransform;
using EsqFn = MidiTransformFn<SinglePatchTruss>;

constexpr int esqNrpnPause = 10;
constexpr int esqDumpPause = 10;

/// The oscillator's octave or semitone: the two share one byte.
bool esqIsPitch(const SynthPath& path, SynthPathItem last) { return !path.empty() && path.front() == osc && path.back() == last; }

/// The nibbles of each of the 40 voices, in slot order; a body of another length is cut or
/// padded so every voice keeps its place in the dump.
Bytes esqBankNibbles(const BankBody& bank) {
  Bytes joined;
  joined.reserve(static_cast<std::size_t>(voiceCount * bodyCount));
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(voiceCount); ++slot) {
    Bytes voice = slot < bank.size() ? bank[slot] : Bytes{};
    voice.resize(bodyCount, 0);
    joined.insert(joined.end(), voice.begin(), voice.end());
  }
  return EsqBT::nibblizeLSB().call(joined, nullptr);
}

/// One dump of this maker's (F0 0F 02 0n, the command) of the given size, alone in its file.
SysexFileShape esqDumpShape(std::uint8_t command, int size) {
  return sysexFileShape({0xF0, 0x0F, 0x02, SysexByte::highNibble(0x00), command}, {1}, {size});
}

/// A voice dump, or its nibbles kept without the frame: bytes that are all nibbles. Another
/// instrument's message of either length is neither, and read as nibbles it would be a voice of
/// garbage.
bool esqIsVoiceData(const Bytes& data) {
  if (data.size() == static_cast<std::size_t>(bareVoiceCount)) {
    return std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b <= 0x0F; });
  }
  static const SysexFileShape dump = esqDumpShape(0x01, voiceDumpCount);
  return dump.matches(data);
}

/// The voice, whose file may also be its 204 nibbles without a frame: bytes no sysex message
/// holds, which are read whole rather than dropped as stray bytes.
class EsqVoiceTruss final : public SinglePatchTruss {
 public:
  using SinglePatchTruss::SinglePatchTruss;

  Bytes bodyData(const Bytes& fileData) const override {
    if (fileData.size() == static_cast<std::size_t>(bareVoiceCount) && esqIsVoiceData(fileData)) {
      return EsqBT::denibblizeLSB().call(fileData, nullptr);
    }
    return SinglePatchTruss::bodyData(fileData);
  }
};

}  // namespace

const ToMidiFn<Bytes>& sysex() {
  static const auto fn = ToMidiFn<Bytes>::bt(EsqBT::const_({0xF0, 0x0F, 0x02}) + EsqBT::chan(0) + EsqBT::ident() + EsqBT::const_({0xF7}));
  return fn;
}

ToMidiFn<Bytes> fixedMessage(Bytes data) { return ToMidiFn<Bytes>::pipe(EsqBT::const_(std::move(data)), sysex()); }

const ToMidiFn<Bytes>& sendBeginMessage() {
  static const auto fn = fixedMessage({0x0E, 0x26, 0x59, 0x22, 0x55});
  return fn;
}

const ToMidiFn<Bytes>& sendEndMessage() {
  static const auto fn = fixedMessage({0x0E, 0x2F, 0x62});
  return fn;
}

const ToMidiFn<Bytes>& paramBeginMessage() {
  static const auto fn = fixedMessage({0x0E, 0x08, 0x3B});
  return fn;
}

const ToMidiFn<Bytes>& voiceRequest() {
  static const auto fn = fixedMessage({0x09});
  return fn;
}

const ToMidiFn<Bytes>& bankRequest() {
  static const auto fn = fixedMessage({0x0A});
  return fn;
}

const FromMidiFn<Bytes>& voiceFromMidi() {
  // Taken from the end: a message ahead of the dump is passed over, and 204 bare nibbles read
  // whole.
  static const auto fn = FromMidiFn<Bytes>::bt(EsqBT::bytes(-(bareVoiceCount + 1), bareVoiceCount) >> EsqBT::denibblizeLSB());
  return fn;
}

const ToMidiFn<Bytes>& voiceToMidi() {
  static const auto fn = ToMidiFn<Bytes>::pipe(EsqBT::const_({0x01}) + EsqBT::nibblizeLSB(), sysex());
  return fn;
}

const ToMidiFn<BankBody>& bankToMidi() {
  static const auto fn = ToMidiFn<BankBody>::fn([](const BankBody& bank, const AnySynthEditor* editor) {
    Bytes data{0x02};
    const Bytes nibbles = esqBankNibbles(bank);
    data.insert(data.end(), nibbles.begin(), nibbles.end());
    return sysex().call(data, editor);
  });
  return fn;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const auto fn = FromMidiFn<BankBody>::singleMsg(EsqBT::bytes(5, -6) >> EsqBT::denibblizeLSB(), bodyCount);
  return fn;
}

void pack(Bytes& body, const Parm& parm, int value) {
  if (!parm.b || *parm.b < 0 || static_cast<std::size_t>(*parm.b) >= body.size()) return;
  auto& byte = body[static_cast<std::size_t>(*parm.b)];
  if (esqIsPitch(parm.path, octave)) {
    byte = static_cast<std::uint8_t>(std::clamp((value + 3) * 12 + byte % 12, 0, 255));
  } else if (esqIsPitch(parm.path, semitone)) {
    byte = static_cast<std::uint8_t>(std::clamp(byte / 12 * 12 + value, 0, 255));
  } else {
    SinglePatchTruss::defaultPack(body, parm, value < 0 ? value + 128 : value);
  }
}

std::optional<int> unpack(const Bytes& body, const Parm& parm) {
  if (!parm.b) return std::nullopt;
  if (esqIsPitch(parm.path, octave) || esqIsPitch(parm.path, semitone)) {
    if (*parm.b < 0 || static_cast<std::size_t>(*parm.b) >= body.size()) return std::nullopt;
    const int byte = body[static_cast<std::size_t>(*parm.b)];
    return parm.path.back() == octave ? byte / 12 - 3 : byte % 12;
  }
  auto value = SinglePatchTruss::defaultUnpack(body, parm);
  if (value && parm.span.range().lo < 0 && *value > 63) *value -= 128;
  return value;
}

const NamePackIso& namePack() {
  static const NamePackIso packer = Iso<std::string, std::string>{[](const std::string& name) {
                                                                    std::string upper = name;
                                                                    for (auto& c : upper)
                                                                      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                                                                    return upper;
                                                                  },
                                                                  [](const std::string& name) { return name; }} >>
                                    NamePackIso::basic({0, nameCount});
  return packer;
}

VoiceTrussRef makeVoiceTruss(const Parms& list) {
  return std::make_shared<const EsqVoiceTruss>(
      "Voice", list,
      SinglePatchTrussOptions{
          .fromMidi = voiceFromMidi(),
          .toMidi = voiceToMidi(),
          .name = namePack(),
          .initURL = Rsrc::syx("esq1-voice"),
          .pack = PackFn{&pack},
          .unpack = UnpackFn{&unpack},
          // The instrument answers a fetch with its dump only.
          .valid = ValidBundle{ValidSizeFn::sizes({bareVoiceCount, voiceDumpCount}), ValidDataFn::fn(&esqIsVoiceData),
                               validDataWithShape(ValidDataFn::size(voiceDumpCount), esqDumpShape(0x01, voiceDumpCount))},
          // A random voice is never split or layered over
          // another program.
          .randomize = Randomizer::all([] {
            return SynthPathInts{{{split, layer}, 0}, {{layer}, 0}, {{split, direction}, 0}};
          }),
      });
}

BankTrussRef makeBankTruss(const VoiceTrussRef& voice) {
  return std::make_shared<const SingleBankTruss>(
      voice, voiceCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = bankToMidi(),
          .fromMidi = bankFromMidi(),
          .initURL = Rsrc::syx("esq1-voice-bank"),
          .fileDataCount = bankDumpCount,
          .valid = validBundleWithShape(ValidBundle::sizes({bankDumpCount}), esqDumpShape(0x02, bankDumpCount)),
      });
}

const VoiceTrussRef& voiceTruss() {
  static const auto truss = makeVoiceTruss(parms());
  return truss;
}

const BankTrussRef& bankTruss() {
  static const auto truss = makeBankTruss(voiceTruss());
  return truss;
}

ToMidiFn<Bytes> voiceMessages(std::optional<ToMidiFn<Bytes>> before, ToMidiFn<Bytes> after) {
  if (!before) return voiceToMidi() + std::move(after);
  return ToMidiFn<Bytes>::concat({std::move(*before), voiceToMidi(), std::move(after)});
}

const ToMidiFn<Bytes>& voiceMessages() {
  static const auto fn = voiceMessages(sendBeginMessage(), sendEndMessage());
  return fn;
}

ToMidiFn<BankBody> bankMessages(ToMidiFn<Bytes> begin, ToMidiFn<Bytes> end) {
  return ToMidiFn<BankBody>::fn([begin = std::move(begin), end = std::move(end)](const BankBody& bank, const AnySynthEditor* editor) {
    // Any of the three failing throws before a message leaves: the bank goes whole or not at all.
    MidiMessages out = begin.call(Bytes{}, editor);
    for (auto& message : bankToMidi().call(bank, editor)) out.push_back(std::move(message));
    for (auto& message : end.call(Bytes{}, editor)) out.push_back(std::move(message));
    return out;
  });
}

const ToMidiFn<BankBody>& bankMessages() {
  static const auto fn = bankMessages(sendBeginMessage(), sendEndMessage());
  return fn;
}

ToMidiFn<Bytes> nrpn(int p, int v) {
  const auto channel = EditorValueTransform::basicChannel(0);
  return ToMidiFn<Bytes>::concat({ToMidiFn<Bytes>::cc(channel, 99, static_cast<std::uint8_t>((p >> 7) & 0x7F)),
                                  ToMidiFn<Bytes>::cc(channel, 98, static_cast<std::uint8_t>(p & 0x7F)),
                                  ToMidiFn<Bytes>::cc(channel, 6, static_cast<std::uint8_t>(std::clamp(v, 0, 127)))});
}

int paramValue(const Bytes& body, const Parm& parm, int value, bool extended) {
  if (extended && parm.p) {
    const int p = *parm.p;
    const std::size_t b = static_cast<std::size_t>(std::max(parm.b.value_or(0), 0));
    const int byte = b < body.size() ? body[b] : 0;
    // The SQ-80's extra envelope bits travel with the value that shares their byte, read from
    // the body after the change.
    if (p == 3 || p == 13 || p == 23 || p == 33) return (byte >> 2) + 64 * (byte & 0x01);
    if (p == 8 || p == 18 || p == 28 || p == 38) return (byte & 0x3F) + 64 * (byte >> 7);
  }
  const IntRange range = parm.span.range();
  // Program numbers and the SQ-80's waves go as they are.
  if (range.hi == 39 || range.hi == 74) return value;
  if (range.lo == -63) return value + 64;
  if (range.hi == range.lo) return 0;
  const float scaled = static_cast<float>(value - range.lo) / static_cast<float>(range.hi - range.lo) * 127.0f;
  const int rounded = static_cast<int>(std::round(scaled));
  if (rounded > 126) return 127;
  if (rounded < 1) return 0;
  return rounded;
}

ParamFn paramOut(std::optional<ToMidiFn<Bytes>> prefix, bool extended) {
  return [prefix = std::move(prefix), extended](const AnySynthEditor&, const Bytes& body, const SynthPath&, const Parm* parm,
                                                int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    if (!parm || !parm->p) return std::nullopt;
    auto change = nrpn(*parm->p, paramValue(body, *parm, value, extended));
    if (prefix) change = *prefix + std::move(change);
    return std::make_pair(std::move(change), esqNrpnPause);
  };
}

MidiTransform voiceTransform(std::optional<ToMidiFn<Bytes>> prefix, bool extended, ToMidiFn<Bytes> whole) {
  return MidiTransform::single(300, EsqFn::patch(8, EsqFn::Param::midiFn(paramOut(std::move(prefix), extended)),
                                                 EsqFn::Whole::patch(whole, esqDumpPause), EsqFn::Name::patch(whole, esqDumpPause)));
}

MidiTransform bankTransform(ToMidiFn<BankBody> messages) {
  return MidiTransform::single(std::nullopt, EsqFn::wholeBank(EsqFn::WholeBank::bank(std::move(messages), esqDumpPause)));
}

const MidiTransform& voiceOut() {
  static const auto transform = voiceTransform(paramBeginMessage(), false, voiceMessages());
  return transform;
}

const MidiTransform& bankOut() {
  static const auto transform = bankTransform(bankMessages());
  return transform;
}

}  // namespace Zephrin::ESQ1
