// The message forms, the packing and the random helpers every DX200 block builds on.

#include <utility>

#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Omberly::DX200 {

using namespace zv;
using T = ByteTransform;

namespace {

// Model byte first, then three address bytes. paramToMidi and dumpRequest share this prefix;
// bulkToMidi cannot, because its byte count stands between the model byte and the address.
Bytes header(Werk::Model model, VelkorAddress address) {
  Bytes out{modelByte(model)};
  const Bytes a = address.sysexBytes(3);
  out.insert(out.end(), a.begin(), a.end());
  return out;
}

// The number of body bytes a parameter spans.
int spanCount(const Parm& parm) {
  // Key 0 of extra holds the span; a parameter without that entry takes one byte.
  const auto it = parm.extra.find(0);
  return it == parm.extra.end() ? 1 : it->second;
}

}  // namespace

OptionMap optionList(std::span<const std::string_view> texts, int offset) {
  OptionMap map;
  int k = offset;
  for (auto t : texts) map.emplace(k++, std::string(t));
  return map;
}

// The reference points into the list, so it holds only until the list is resized or destroyed. A
// path that is not there is fatal.
Parm& parmAt(Parms& list, const SynthPath& path) {
  for (auto& p : list)
    if (p.path == path) return p;
  fatal("DX200: no parameter at " + path.stringPath());
}

std::uint8_t modelByte(Werk::Model model) { return model == Werk::Model::synth ? 0x62 : 0x6D; }

const EditorValueTransform& deviceIdTransform() {
  static const EditorValueTransform t = EditorValueTransform::value({sp::global}, {sp::channel}, 0);
  return t;
}

const ByteTransform& deviceByte() {
  // The setting comes from the user: a number the status byte cannot hold would turn a dump
  // into another message, so it goes out as device 0.
  static const ByteTransform t = T::e(deviceIdTransform(), [](int v) { return Bytes{static_cast<std::uint8_t>(v >= 0 && v <= 15 ? v : 0)}; });
  return t;
}

ToMidiFn<Bytes> bulkToMidi(Werk::Model model, VelkorAddress address) {
  return ToMidiFn<Bytes>::ombCmd(deviceByte() + T::const_({modelByte(model)}),
                                 T::countDecomp(2) + T::const_(address.sysexBytes(3)) + T::ident());
}

// The data bytes go out as given, so the caller must already have cut them to seven bits, as
// split7 does.
ToMidiFn<Bytes> paramToMidi(Werk::Model model, VelkorAddress address, const Bytes& data) {
  Bytes payload = header(model, address);
  payload.insert(payload.end(), data.begin(), data.end());
  return ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_(std::move(payload)));
}

ToMidiFn<Bytes> dumpRequest(Werk::Model model, VelkorAddress address) {
  return ToMidiFn<Bytes>::ombFetch(deviceByte(), T::const_(header(model, address)));
}

// The bank is masked because a data byte of 0x80 or more would break the sysex. A channel outside
// 0 to 15 falls back to 0; channel 3 gives status 0x13.
MidiMessage bankSelectMsg(int channel, int bank) {
  const auto status = static_cast<std::uint8_t>(0x10 + (channel >= 0 && channel <= 15 ? channel : 0));
  return MidiMessage::sysex({0xF0, 0x43, status, 0x62, 0x00, 0x00, 0x0E, static_cast<std::uint8_t>(bank & 0x7F), 0xF7});
}

// Most significant group first: split7(300, 2) gives 300 >> 7 = 2 and 300 & 0x7F = 44. join7
// reverses it: (2 << 7) + 44 = 300.
Bytes split7(int value, int count) {
  if (count < 1) return {static_cast<std::uint8_t>(value)};
  Bytes out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const int shift = 7 * (count - 1 - k);
    // Shifting an int by its full width or more is undefined, so groups that high are written as
    // 0. With six groups the first shift would be 35.
    out.push_back(static_cast<std::uint8_t>(shift >= 31 ? 0 : (value >> shift) & 0x7F));
  }
  return out;
}

int join7(const Bytes& bytes) {
  int v = 0;
  for (auto b : bytes) v = (v << 7) + b;
  return v;
}

void packValue(Bytes& body, const Parm& parm, int value) {
  if (!parm.b) return;
  const int n = spanCount(parm);
  const int i = VelkorAddress(*parm.b).intValue();
  const auto size = static_cast<int>(body.size());
  // A parameter that starts outside the body is skipped and the body stays as it was.
  if (i < 0 || i >= size) return;
  if (n < 2) {
    body[static_cast<std::size_t>(i)] = SinglePatchTruss::defaultPackedByte(value, parm, body[static_cast<std::size_t>(i)]);
    return;
  }
  const Bytes parts = split7(value, n);
  // A value that runs over the end writes only the bytes that fit, whereas unpackValue returns
  // nothing for such a parameter.
  for (int k = 0; k < n && i + k < size; ++k) body[static_cast<std::size_t>(i + k)] = parts[static_cast<std::size_t>(k)];
}

std::optional<int> unpackValue(const Bytes& body, const Parm& parm) {
  if (!parm.b) return std::nullopt;
  const int n = spanCount(parm);
  const int i = VelkorAddress(*parm.b).intValue();
  if (n > 1) {
    if (i < 0 || i + n > static_cast<int>(body.size())) return std::nullopt;
    return join7(Bytes(body.begin() + i, body.begin() + i + n));
  }
  // The last argument tells the helper whether the parameter's range reaches below zero.
  return SinglePatchTruss::defaultUnpackedByte(i, parm.bits, body, parm.span.range().lo < 0);
}

const PackFn& werkPack() {
  static const PackFn fn{packValue};
  return fn;
}

const UnpackFn& werkUnpack() {
  static const UnpackFn fn{unpackValue};
  return fn;
}

// The body sits at message bytes 9 to size + 8, both included: a 41-byte block is read from bytes
// 9 to 49. The size must therefore match the block's parameter table.
SingleTrussRef Werk::truss() const {
  // The werk's randomizer gives every value a random command changes (none for a block that
  // must stay as it is), so it is used alone.
  return std::make_shared<const SinglePatchTruss>(
      std::string(id), parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(9, size + 8)),
          .toMidi = bulkToMidi(model, start),
          .pack = werkPack(),
          .unpack = werkUnpack(),
          .randomize = Randomizer::custom(randomize),
      });
}

Values randomValues(const Parms& parms) {
  Values out;
  for (const auto& p : parms) out.set(p.path, p.span.randomize());
  return out;
}

Values noRandomize() { return {}; }

// Both ends are included, hence the + 1. lo must not exceed hi, or the count drops to zero or
// wraps when made unsigned.
int randomIn(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

// Three equally likely draws: a fine value from 0 to 63, a multiple of 64 up to 192, or one up to
// 512. The multiples 64, 128 and 192 can come from either of the last two, so they turn up more
// often than 256 to 512.
int randomGate() {
  switch (randomIn(0, 2)) {
    case 0: return randomIn(0, 63);
    case 1: return randomIn(1, 3) * 64;
    default: return randomIn(1, 8) * 64;
  }
}

}  // namespace Omberly::DX200
