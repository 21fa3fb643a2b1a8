// The SY77/TG77 framing, and the messages that carry edits of a voice: parameter changes,
// the operator switches, renames and the whole voice.

#include <cstdint>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

// The instrument takes one message no faster than this.
constexpr int voicePause = 10;
// Edits within this interval go out together.
constexpr int voiceThrottle = 100;
// This many changed values or more go out as the whole voice.
constexpr int voiceCoalesce = 8;

std::uint8_t highByte(int v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }
std::uint8_t lowByte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

/// F0 43 1n 34, record address, number, the two value bytes, F7.
ToMidiFn<Bytes> paramChange(int address, int number, std::uint8_t a, std::uint8_t b) {
  return ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_({0x34, highByte(address), lowByte(address), highByte(number), lowByte(number), a, b}));
}

/// A stored byte as it travels: bit 7, then bits 0-6.
std::pair<std::uint8_t, std::uint8_t> split(std::uint8_t byte) {
  return {static_cast<std::uint8_t>(byte >> 7), static_cast<std::uint8_t>(byte & 0x7F)};
}

bool isOperatorPath(const SynthPath& path) {
  return path.size() >= 6 && path[0] == element && path[2] == fm && path[3] == op;
}

/// The on/off mask of an element's six operators, from the editor's extra values: operator
/// index 0 is bit 5.
int operatorMask(const AnySynthEditor& editor, const SynthPathItem& elementIndex) {
  int mask = 0;
  for (int k = 0; k < 6; ++k) {
    const auto on = editor.getExtra({patch}, {element, elementIndex, fm, op, i(k), sp::on});
    if (on && *on == 1) mask |= 1 << (5 - k);
  }
  return mask;
}

std::vector<ToMidiFn<Bytes>> nameCharacters() {
  std::vector<ToMidiFn<Bytes>> out;
  for (int k = 1; k <= 10; ++k) {
    out.push_back(ToMidiFn<Bytes>::ombParm(deviceByte(), T::fn([k](const Bytes& body, const AnySynthEditor*) {
      const std::uint8_t c = static_cast<std::size_t>(k) < body.size() ? body[static_cast<std::size_t>(k)] : 0;
      const auto [a, b] = split(c);
      return Bytes{0x34, 0x02, 0x00, 0x00, static_cast<std::uint8_t>(k), a, b};
    })));
  }
  return out;
}

}  // namespace

const ByteTransform& deviceByte() {
  static const ByteTransform t =
      T::e(EditorValueTransform::value({global}, {deviceId}, 0), [](int v) { return Bytes{static_cast<std::uint8_t>(((v + 15) % 16 + 16) % 16)}; });
  return t;
}

ToMidiFn<Bytes> bulkToMidi(ByteTransform t) {
  // Two 7-bit bytes hold the count: longer data would go out with a count that lies about it.
  const auto count = T::b([](const Bytes& data) {
    if (data.size() > 0x3FFF) throw APIError::error("Data of " + std::to_string(data.size()) + " bytes is too long for one dump");
    const auto n = static_cast<unsigned>(data.size());
    return Bytes{static_cast<std::uint8_t>(n >> 7), static_cast<std::uint8_t>(n & 0x7F)};
  });
  return ToMidiFn<Bytes>::ombCmd(deviceByte() + T::const_({0x7A}) + (t >> count), t);
}

const Fn::Param& voiceParamToMidi() {
  static const Fn::Param fn = Fn::Param::midiFn([](const AnySynthEditor& editor, const Bytes& body, const SynthPath& path,
                                                    const Parm* parm, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    if (path.size() == 6 && path.back() == sp::on) {
      if (!path[1].isIndex() || path[1].index() < 0 || path[1].index() > 3) return std::nullopt;
      const int mask = operatorMask(editor, path[1]);
      const int address = 0x500 + 0x20 * static_cast<int>(path[1].index());
      return std::make_pair(paramChange(address, 0x7F7F, static_cast<std::uint8_t>((mask >> 7) & 0x7F),
                                        static_cast<std::uint8_t>(mask & 0x7F)),
                            voicePause);
    }
    if (!parm || body.empty()) return std::nullopt;
    const auto q = voiceByteIndex(path, body[0]);
    if (!q) return std::nullopt;
    const int address = parm->p.value_or(0);
    const auto number = parm->extra.find(0);
    const int x = number == parm->extra.end() ? 0 : number->second;
    if (address < 0 || address > 0xFFFF || x < 0 || x > 0xFFFF) return std::nullopt;
    const auto at = static_cast<std::size_t>(*q);
    const auto byteAt = [&body](std::size_t k) -> std::uint8_t { return k < body.size() ? body[k] : 0; };

    // The operator's phase switch and phase are one value to the instrument, switch first.
    if (isOperatorPath(path) && (path.subpath(5) == SynthPath{phase} || path.subpath(5) == SynthPath{phase, sp::on})) {
      const std::size_t first = path.size() == 6 ? at - 1 : at;
      return std::make_pair(paramChange(address, 0x19, byteAt(first), byteAt(first + 1)), voicePause);
    }
    const auto ex = parm->extra.find(1);
    if (ex != parm->extra.end() && ex->second == 2) return std::make_pair(paramChange(address, x, byteAt(at), byteAt(at + 1)), voicePause);
    const auto [a, b] = split(byteAt(at));
    return std::make_pair(paramChange(address, x, a, b), voicePause);
  });
  return fn;
}

const MidiTransform& voiceMidiTransform() {
  static const MidiTransform transform =
      MidiTransform::single(voiceThrottle, Fn::patch(voiceCoalesce, voiceParamToMidi(), Fn::Whole::patch(voicePatchTruss()->toMidiFn, voicePause),
                                                     Fn::Name::nameParms(nameCharacters(), voicePause)));
  return transform;
}

}  // namespace Omberly::TG77
