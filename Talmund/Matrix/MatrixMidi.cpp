// What an edit of a Matrix voice or bank becomes. A single message carries one parameter's
// value 0-127; what it cannot carry (a negative value, a slot of the modulation matrix on the
// Matrix-6, and two parameters the instruments do not take that way) goes out as the whole
// voice: to the temp patch memory on the Matrix-6, to the edit buffer on the Matrix-1000.

#include <cstdint>
#include <optional>
#include <utility>

#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Talmund::Matrix6 {

using namespace zv;
using namespace zv::sp;

namespace {

using MxFn = MidiTransformFn<SinglePatchTruss>;

/// The two parameters a single parameter message does not reach.
bool mxNeedsWholeVoice(const SynthPath& path) {
  static const SynthPath envSustain{env, i(0), sustain};
  static const SynthPath vca2Env2{amp, i(1), env, i(1), amt};
  return path == envSustain || path == vca2Env2;
}

/// F0 10 06 06 pp vv F7.
ToMidiFn<Bytes> mxParamMessage(int number, int value) {
  return command({0x06, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)});
}

}  // namespace

ToMidiFn<Bytes> command(Bytes bytes) { return ByteTransform::const_(std::move(bytes)) >> sysex(); }

const ToMidiFn<Bytes>& locationRequest() {
  static const ToMidiFn<Bytes> fn = (ByteTransform::const_({0x04, 0x01}) + ByteTransform::ident()) >> sysex();
  return fn;
}

const ToMidiFn<Bytes>& wholeVoice() {
  static const ToMidiFn<Bytes> fn = voiceMessage(ByteTransform::e(tempPatch()));
  return fn;
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> paramMessages(const SynthPath& path, const Parm* parm, int value) {
  // A path the voice has no parameter for has nothing to say to the instrument.
  if (!parm || !parm->p) return std::nullopt;
  if (*parm->p < 0 || value < 0 || mxNeedsWholeVoice(path)) return std::make_pair(wholeVoice(), wholeVoicePause);
  // The quick-edit message readies the instrument for the parameter that follows.
  return std::make_pair(command({0x05}) + mxParamMessage(*parm->p, value), paramPause);
}

const MidiTransform& voiceOut() {
  static const MidiTransform transform = MidiTransform::single(
      voiceThrottle, MxFn::patch(voiceCoalesce, MxFn::Param::ppv(&paramMessages), MxFn::Whole::patch(wholeVoice(), wholeVoicePause),
                                 MxFn::Name::patch(wholeVoice(), wholeVoicePause)));
  return transform;
}

const MidiTransform& bankOut() {
  static const MidiTransform transform = MidiTransform::single(0, MxFn::bank(MxFn::BankPatch::location(&locationVoice, bankVoicePause)));
  return transform;
}

}  // namespace Talmund::Matrix6

namespace Talmund::Matrix1000 {

using namespace zv;
using namespace zv::sp;

TimedMessages paramMessages(const AnySynthEditor& editor, const Bytes& body, const SynthPath& path, const Parm* parm, int value) {
  if (!parm || !parm->p) return std::nullopt;
  const int number = *parm->p;
  MidiMessage message = MidiMessage::sysex({});
  if (number < 0) {
    // The slot message carries the whole slot, whichever of its three values changed.
    const int slot = -number - 1;
    const SynthPath prefix{mod, i(slot)};
    const auto& truss = *voiceTruss();
    const auto source = truss.getValue(body, prefix + src);
    const auto amount = truss.getValue(body, prefix + amt);
    const auto destination = truss.getValue(body, prefix + dest);
    if (!source || !amount || !destination) return std::nullopt;
    const Bytes bytes{0x0B, static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(*source),
                      static_cast<std::uint8_t>(*amount < 0 ? *amount + 128 : *amount), static_cast<std::uint8_t>(*destination)};
    message = Matrix6::sysex().call(bytes, &editor).front();
  } else if (value < 0 || Matrix6::mxNeedsWholeVoice(path)) {
    message = editBufferVoice().call(body, &editor).front();
  } else {
    message = Matrix6::mxParamMessage(number, value).call(body, &editor).front();
  }
  return std::vector<std::pair<MidiMessage, int>>{{std::move(message), Matrix6::paramPause}};
}

const MidiTransform& voiceOut() {
  using MxFn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(
      Matrix6::voiceThrottle,
      MxFn::patch(Matrix6::voiceCoalesce, MxFn::Param{&paramMessages}, MxFn::Whole::patch(editBufferVoice(), Matrix6::wholeVoicePause),
                  MxFn::Name::patch(editBufferVoice(), Matrix6::wholeVoicePause)));
  return transform;
}

ToMidiFn<Bytes> bankPatchMessages(int location, int bank) {
  return Matrix6::command({0x0A, static_cast<std::uint8_t>(bank)}) + Matrix6::locationVoice(location);
}

}  // namespace Talmund::Matrix1000
