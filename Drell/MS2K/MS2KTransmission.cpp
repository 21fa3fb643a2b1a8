// An edited MS2000 program reaches the instrument as one parameter-change message per parameter,
// twelve name-character messages after a rename, and the whole dump otherwise.

#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::MS2K::Voice {

using namespace zv;

namespace {

constexpr int mkxPause = 10;
constexpr std::uint8_t mkxParamChange = 0x41;

std::uint8_t mkxLow7(int v) { return static_cast<std::uint8_t>(v & 0x7F); }
// Arithmetic shift: a negative value gives its 14-bit two's complement.
std::uint8_t mkxHigh7(int v) { return static_cast<std::uint8_t>((v >> 7) & 0x7F); }

}  // namespace

ToMidiFn<Bytes> paramMessage(int p, int v) {
  return ByteTransform::const_({mkxParamChange, mkxLow7(p), mkxHigh7(p), mkxLow7(v), mkxHigh7(v)}) >> Microdrell::sysexHeader();
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> paramChange(const SynthPath&, const Parm* parm, int value) {
  // Every parameter of the list has a number; anything else goes out as the whole program
  // rather than not at all.
  if (!parm || !parm->p) return std::make_pair(Microdrell::Voice::dump(), mkxPause);
  const int sent = parm->span.dispOff() == -64 ? value - 64 : value;
  return std::make_pair(paramMessage(*parm->p, sent), mkxPause);
}

ToMidiFn<Bytes> nameCharMessage(int i) {
  return (ByteTransform::byte(i) >> ByteTransform::concat({ByteTransform::const_({mkxParamChange, mkxLow7(i), mkxHigh7(i)}),
                                                           ByteTransform::bits(0, 6), ByteTransform::bits(7, 13)})) >>
         Microdrell::sysexHeader();
}

const MidiTransform& midiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = [] {
    std::vector<ToMidiFn<Bytes>> name;
    for (int k = 0; k < 12; ++k) name.push_back(nameCharMessage(k));
    return MidiTransform::single(100, Fn::patch(8, Fn::Param::ppv(&paramChange), Fn::Whole::patch(Microdrell::Voice::dump(), mkxPause),
                                                Fn::Name::nameParms(std::move(name), mkxPause)));
  }();
  return transform;
}

}  // namespace Drell::MS2K::Voice
