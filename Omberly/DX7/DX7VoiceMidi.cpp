#include "Omberly/DX7/DX7VoiceMidi.h"

#include <string>

#include "Omberly/DX7/DX7.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Omberly::DX7::Voice {
namespace {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

// Every message waits this long before the next; the instrument drops what comes faster.
constexpr int pause = 10;
// Edits within this interval go out together.
constexpr int throttle = 100;
// This many changed values or more go out as the whole voice.
constexpr int coalesce = 8;
// The parameter number of the six operator switches, which have no byte in the voice.
constexpr int operatorEnable = 155;

/// F0 43 1n, the parameter number as two bytes (its bit 7, then the low seven bits), the
/// data, F7.
ToMidiFn<Bytes> parameterMessage(int p, T value) {
  return ToMidiFn<Bytes>::ombParm(T::chan(0), T::const_({static_cast<std::uint8_t>((p >> 7) & 1), static_cast<std::uint8_t>(p & 0x7F)}) +
                                                  std::move(value));
}

/// Operator 1 is bit 5, operator 6 bit 0; a switch the editor does not know is off.
std::uint8_t switchMask(const AnySynthEditor& editor, const SynthPath& prefix) {
  std::uint8_t mask = 0;
  for (int k = 0; k < 6; ++k) {
    if (editor.getExtra({patch}, prefix + SynthPath{op, i(k), on}) == 1) mask |= static_cast<std::uint8_t>(1 << (5 - k));
  }
  return mask;
}

}  // namespace

TimedMessages switchesAfterVoice(const AnySynthEditor& editor, const SynthPath& prefix) {
  std::vector<std::pair<MidiMessage, int>> out;
  // Only a switch the editor keeps as off: an editor that keeps none leaves the instrument's
  // operators as the voice leaves them.
  bool anyOff = false;
  for (int k = 0; k < 6; ++k) anyOff = anyOff || editor.getExtra({patch}, prefix + SynthPath{op, i(k), on}) == 0;
  if (!anyOff) return out;
  const std::uint8_t mask = switchMask(editor, prefix);
  for (auto& m : parameterMessage(operatorEnable, T::const_({mask})).call(Bytes{}, &editor)) out.emplace_back(std::move(m), pause);
  return out;
}

ParamFn makeParamTransform(const SynthPath& prefix) {
  return ParamFn::midiFn([prefix](const AnySynthEditor& editor, const Bytes&, const SynthPath& path, const Parm* parm,
                                  int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    if (!path.empty() && path.back() == on) {
      return std::make_pair(parameterMessage(operatorEnable, T::const_({switchMask(editor, prefix)})), pause);
    }
    // Parameter 0 would overwrite operator 6's first rate with whatever it holds.
    if (!parm || !parm->b) {
      print("DX7 voice: no parameter at " + path.stringPath() + "; nothing sent");
      return std::nullopt;
    }
    // The value sent is the one the voice now holds.
    return std::make_pair(parameterMessage(*parm->b, T::byte(*parm->b)), pause);
  });
}

const ParamFn& paramTransform() {
  static const ParamFn fn = makeParamTransform({});
  return fn;
}

const NameFn& nameTransform() {
  static const NameFn fn = [] {
    std::vector<ToMidiFn<Bytes>> characters;
    for (int k = 0; k < 10; ++k) characters.push_back(parameterMessage(145 + k, T::byte(145 + k)));
    return NameFn::nameParms(std::move(characters), pause);
  }();
  return fn;
}

const MidiTransform& midiTransform() {
  static const MidiTransform transform = [] {
    Fn::Whole whole{[](const AnySynthEditor& editor, const Bytes& body) -> TimedMessages {
      std::vector<std::pair<MidiMessage, int>> out;
      for (auto& m : patchTruss()->toMidiFn.call(body, &editor)) out.emplace_back(std::move(m), pause);
      const auto switches = switchesAfterVoice(editor, {});
      out.insert(out.end(), switches->begin(), switches->end());
      return out;
    }};
    return MidiTransform::single(throttle, Fn::patch(coalesce, paramTransform(), std::move(whole), nameTransform()));
  }();
  return transform;
}

const MidiTransform& bankMidiTransform() {
  static const MidiTransform transform =
      MidiTransform::single(throttle, Fn::wholeBank(Fn::WholeBank::bank(bankTruss()->toMidiFn, pause)));
  return transform;
}

}  // namespace Omberly::DX7::Voice
