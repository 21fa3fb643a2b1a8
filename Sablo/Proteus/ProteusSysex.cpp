// The frame every Proteus message shares, the 14-bit numbers and bodies, parameter changes and
// requests, and the fetch that asks for parameters one at a time.

#include <cstdint>
#include <optional>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Sablo::Proteus {

using namespace zv;
using namespace zv::sp;

namespace {

/// A parameter-value reply: F0 18 04 dd 03, number, value, F7.
constexpr int proteusParamReplyCount = 10;
// Waited after each single request, before the next one goes out.
constexpr double proteusParamFetchPause = 0.01;

// The command byte, then the number low 7 bits first: 130 becomes 02 01. The frame is left to the
// callers, which pipe the result through sysexWrapBytes.
Bytes proteusNumberedCommand(std::uint8_t command, int parm) {
  Bytes out{command};
  const Bytes number = bytes14(parm);
  out.insert(out.end(), number.begin(), number.end());
  return out;
}

}  // namespace

// One shared transform for the frame below and for the voice's hand-framed messages, so both take
// the device number from the same setting.
const EditorValueTransform& deviceId() {
  static const EditorValueTransform t = EditorValueTransform::value(SynthPath{global}, SynthPath{sp::deviceId}, 0);
  return t;
}

// Whatever is piped in lands between the four header bytes and F7. The command is therefore byte 4
// of a message, a parameter number bytes 5 and 6, and its value bytes 7 and 8; the readers below
// count on these places.
const ByteTransform& sysexWrapBytes() {
  static const ByteTransform t = ByteTransform::concat({
      ByteTransform::const_({0xF0, makerByte, productByte}),
      ByteTransform::e(deviceId()),
      ByteTransform::ident(),
      ByteTransform::const_({0xF7}),
  });
  return t;
}

// Low 7 bits first. Negative values come out in two's complement over 14 bits: -1 gives 7F 7F and
// -128 gives 00 7F.
Bytes bytes14(int value) { return {static_cast<std::uint8_t>(value & 0x7F), static_cast<std::uint8_t>((value >> 7) & 0x7F)}; }

// `index` counts values, not bytes: value 3 fills bytes 6 and 7. An index outside the body writes
// nothing.
void pack14(Bytes& body, int index, int value) {
  if (index < 0 || static_cast<std::size_t>(2 * index + 1) >= body.size()) return;
  const Bytes two = bytes14(value);
  body[static_cast<std::size_t>(2 * index)] = two[0];
  body[static_cast<std::size_t>(2 * index + 1)] = two[1];
}

// The inverse of pack14 for -8192 to 8191: 7F 7F reads as 16383, which is 8192 or more, and so
// becomes -1. A body that does not hold both bytes gives no value.
std::optional<int> unpack14(const Bytes& body, int index) {
  if (index < 0 || static_cast<std::size_t>(2 * index + 1) >= body.size()) return std::nullopt;
  const int raw = (body[static_cast<std::size_t>(2 * index)] & 0x7F) | ((body[static_cast<std::size_t>(2 * index + 1)] & 0x7F) << 7);
  return raw >= 8192 ? raw - 16384 : raw;
}

ToMidiFn<Bytes> paramChange(int parm, const ByteTransform& value) {
  return ToMidiFn<Bytes>::bt((ByteTransform::const_(proteusNumberedCommand(paramValueCommand, parm)) + value) >> sysexWrapBytes());
}

ToMidiFn<Bytes> paramChange(int parm, int value) { return paramChange(parm, ByteTransform::const_(bytes14(value))); }

// The value is read from the body when the message is made, not fixed here. The range includes its
// end, so with `byte` at 2p it takes the two bytes where packByNumber(0) stores parameter p.
ToMidiFn<Bytes> paramChangeByte(int parm, int byte) { return paramChange(parm, ByteTransform::bytesRange(byte, byte + 1)); }

ToMidiFn<Bytes> paramChange(int parm, std::uint8_t lsb, std::uint8_t msb) { return paramChange(parm, ByteTransform::const_({lsb, msb})); }

ToMidiFn<Bytes> paramRequest(int parm) {
  return ToMidiFn<Bytes>::bt(ByteTransform::const_(proteusNumberedCommand(paramRequestCommand, parm)) >> sysexWrapBytes());
}

// `size` counts the whole message, F0 and F7 included. The device byte may be any data byte, so a
// dump passes whichever device number it was made with.
SysexMessageShape frameShape(std::uint8_t command, int size) {
  return {.header = {0xF0, makerByte, productByte, SysexByte::anyData(), command}, .sizes = {size}};
}

// `sizes` are totals for all the bytes together, while `kinds` describe the single messages among
// them.
ValidBundle framedValidity(std::vector<int> sizes, std::vector<SysexMessageShape> kinds) {
  return validBundleWithShape(ValidBundle::sizes(std::move(sizes)), {.kinds = std::move(kinds)});
}

ToMidiFn<Bytes> request(std::uint8_t command) { return ToMidiFn<Bytes>::bt(ByteTransform::const_({command}) >> sysexWrapBytes()); }

// Places each value by the number in its message, so order does not matter, a later message for
// the same number wins, and numbers that never came stay zero. The command byte is not looked at:
// callers must keep other kinds of message out, as the voice does by looking for a preset dump
// first.
Bytes bodyFromParamMessages(std::span<const ByteSpan> messages, int base, int count) {
  Bytes body(static_cast<std::size_t>(2 * count), 0);
  for (const auto bytes : messages) {
    if (bytes.size() < 9) continue;
    // With base 128, number bytes 02 01 make 130 - 128 = 2, which fills body bytes 4 and 5.
    const int parm = bytes[6] * 128 + bytes[5] - base;
    if (parm < 0 || parm >= count) continue;
    // Each byte holds 7 bits of the value; a stray high bit would be written back inside a message.
    body[static_cast<std::size_t>(2 * parm)] = bytes[7] & 0x7F;
    body[static_cast<std::size_t>(2 * parm + 1)] = bytes[8] & 0x7F;
  }
  return body;
}

Bytes bodyFromParamMessages(const MidiMessages& messages, int base, int count) {
  return bodyFromParamMessages(sysexViews(messages), base, count);
}

// The views point into `messages` and must not outlive it. Messages that are not sysex are
// dropped, so there may be fewer views than messages.
std::vector<ByteSpan> sysexViews(const MidiMessages& messages) {
  std::vector<ByteSpan> views;
  views.reserve(messages.size());
  for (const auto& m : messages) {
    if (const Bytes* held = m.sysexBytes()) views.emplace_back(*held);
  }
  return views;
}

// `base` is the number of the body's first value. A parameter without a number leaves the body as
// it is.
PackFn packByNumber(int base) {
  return PackFn{[base](Bytes& body, const Parm& parm, int value) {
    if (parm.p) pack14(body, *parm.p - base, value);
  }};
}

UnpackFn unpackByNumber(int base) {
  return UnpackFn{
      [base](const Bytes& body, const Parm& parm) -> std::optional<int> { return parm.p ? unpack14(body, *parm.p - base) : std::nullopt; }};
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> paramValueChange(const SynthPath&, const Parm* parm, int value) {
  return std::make_pair(paramChange(parm && parm->p ? *parm->p : 0, value), 10);
}

// Two steps for one parameter: the request, which expects a reply of exactly ten bytes, then the
// pause. The editor is passed on so that the frame can read the device setting.
FetchSteps paramFetchCommands(int parm, const AnySynthEditor* editor) {
  const MidiMessages messages = paramRequest(parm).call({}, editor);
  FetchSteps steps;
  if (messages.empty()) return steps;
  steps.push_back(RxMidi::FetchCommand::requestMsg(messages.front(), RxMidi::FetchIntent::eq(proteusParamReplyCount)));
  steps.push_back(RxMidi::FetchCommand::wait(proteusParamFetchPause));
  return steps;
}

FetchTransform paramRangeFetch(int lo, int hi) {
  std::vector<int> numbers;
  for (int n = lo; n <= hi; ++n) numbers.push_back(n);
  return paramListFetch(std::move(numbers));
}

// The steps are built when the fetch starts, not here, so they carry the device number set at that
// time. A list of 128 numbers makes 256 steps.
FetchTransform paramListFetch(std::vector<int> numbers) {
  return FetchTransform::fn([numbers = std::move(numbers)](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    FetchSteps steps;
    for (int n : numbers) {
      const auto one = paramFetchCommands(n, &editor);
      steps.insert(steps.end(), one.begin(), one.end());
    }
    return steps;
  });
}

}  // namespace Sablo::Proteus
