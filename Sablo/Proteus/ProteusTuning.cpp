// The user tuning table both models share: 128 keys in 1/64 semitone, one 262-byte dump, sent
// whole on every change.

#include <memory>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Sablo::Proteus::Tuning {

using namespace zv;
using namespace zv::sp;

SynthPath keyPath(int key) { return {octave, i(key / 12), note, i(key % 12)}; }

const Parms& parms() {
  static const Parms list = [] {
    Parms out;
    out.reserve(keyCount);
    // One more than the highest key value (127 × 64 + 63) is the top of the range.
    for (int n = 0; n < keyCount; ++n) out.push_back(Parm{.path = keyPath(n), .p = n, .span = ParmSpan::rng(IntRange{0, 8192})});
    return out;
  }();
  return list;
}

const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt((ByteTransform::const_({dumpCommand}) + ByteTransform::ident()) >>
                                                        sysexWrapBytes());
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(5, 260));
  return fn;
}

// Every key draws among the values its two bytes carry: the range's top, 8192, is written 00 40
// and comes back as -8192.
SynthPathInts randomKeys() {
  SynthPathInts out;
  for (int n = 0; n < keyCount; ++n) out.set(keyPath(n), static_cast<int>(randomUniform(8192)));
  return out;
}

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Tuning", parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = toMidi(),
          .initURL = Rsrc::syx("proteus1-tuning"),
          .pack = packByNumber(0),
          .unpack = unpackByNumber(0),
          .valid = framedValidity({dumpSize}, {frameShape(dumpCommand, dumpSize)}),
          .randomize = Randomizer::custom(&randomKeys),
      });
  return truss;
}

const MidiTransform& midiOut() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(300, Fn::patch(8, std::nullopt, Fn::Whole::patch(toMidi(), 100)));
  return transform;
}

}  // namespace Sablo::Proteus::Tuning
