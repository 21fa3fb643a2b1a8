// The K1 single as stored data and as messages: the 97-byte dump to the scratch single and its
// program change, the parameter and name messages of an edit, randomizing, and the bank of 32
// in one block dump.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Pellan/K1/K1.h"
#include "Pellan/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

using K1SingleFn = MidiTransformFn<SinglePatchTruss>;

constexpr int k1CoarseNumber = 28;
constexpr int k1FixedKeyNumber = 29;
/// Byte 35 + n: bit 1 is source n's key tracking.
constexpr int k1SourceFlagsByte = 35;
constexpr int k1ParamPause = 10;
constexpr int k1WholePause = 100;
constexpr int k1NamePause = 50;

}  // namespace

const ToMidiFn<Bytes>& singleToMidi() {
  static const ToMidiFn<Bytes> fn = oneDump(scratchLocation(scratchSingle(), 0));
  return fn;
}

const ToMidiFn<Bytes>& singleProgramChange() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::pgmChange(channel(), scratchLocation(scratchSingle(), 0));
  return fn;
}

const ToMidiFn<Bytes>& singleSend() {
  static const ToMidiFn<Bytes> fn = singleToMidi() + singleProgramChange();
  return fn;
}

ToMidiFn<Bytes> singleSlotDump(int slot, int block) {
  return oneDump(ByteTransform::const_({static_cast<std::uint8_t>((slot + 32 * block) & 0x7F)}));
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> singleParamMessage(const Bytes& body, const SynthPath& path, const Parm* parm, int value) {
  // The mutes share one byte and have no message of their own.
  if (!parm || !parm->p) return std::make_pair(singleSend(), k1WholePause);
  int number = *parm->p;
  const int source = sourceIndex(path);
  // One byte, two meanings: the coarse pitch while the source follows the keyboard, its fixed
  // key while it does not; the instrument tells them apart by the number.
  const auto flags = static_cast<std::size_t>(k1SourceFlagsByte + source);
  if (number == k1CoarseNumber && flags < body.size()) number = (body[flags] >> 1) & 1 ? k1CoarseNumber : k1FixedKeyNumber;
  const Bytes data{static_cast<std::uint8_t>(number & 0x7F), static_cast<std::uint8_t>((source & 3) * 2 + ((value >> 7) & 1)),
                   static_cast<std::uint8_t>(value & 0x7F)};
  return std::make_pair(ByteTransform::const_(data) >> sysex(paramFunction), k1ParamPause);
}

SynthPathInts singleRandomize() {
  // Pitches that keep a chord playable: an octave down, unison (most often), a fifth, an octave up.
  static constexpr int k1RandomCoarse[] = {72, 84, 84, 84, 91, 96};
  SynthPathInts values;
  values.set({volume}, 99);
  for (int n = 0; n < 4; ++n) {
    const SynthPath source{src, i(n)};
    values.set(source + SynthPath{mute}, 0);
    values.set(source + SynthPath{keyTrk}, 1);
    values.set(source + SynthPath{coarse}, rand(k1RandomCoarse));
    values.set(source + SynthPath{fine}, 45 + rand(11));
    values.set(source + SynthPath{level}, 60 + rand(41));
    values.set(source + SynthPath{delay}, 0);
  }
  return values;
}

const MidiTransform& singleMidiTransform() {
  static const MidiTransform transform = [] {
    std::vector<ToMidiFn<Bytes>> nameChars;
    for (int k = 0; k < 10; ++k) {
      nameChars.push_back(
          ByteTransform::concat({ByteTransform::const_({static_cast<std::uint8_t>(k + 4), 0x00}), ByteTransform::byte(k)}) >>
          sysex(paramFunction));
    }
    return MidiTransform::single(
        k1WholePause,
        K1SingleFn::patch(
            8, K1SingleFn::Param::midiFn([](const AnySynthEditor&, const Bytes& body, const SynthPath& path, const Parm* parm, int value) {
              return singleParamMessage(body, path, parm, value);
            }),
            K1SingleFn::Whole::patch(singleSend(), k1WholePause), K1SingleFn::Name::nameParms(std::move(nameChars), k1NamePause)));
  }();
  return transform;
}

const SingleTrussRef& singleTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Single", singleParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(8, singleBodyCount)),
          .toMidi = singleToMidi(),
          .name = nameIso(),
          .initURL = Rsrc::syx("k1-single"),
          .valid = dumpValidity(oneDumpFunction, singleDumpCount),
          .randomize = Randomizer::all(&singleRandomize),
      });
  return truss;
}

const SingleBankRef& singleBankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      singleTruss(), singleBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = blockDump(blockLocations[0]),
          .fromMidi = FromMidiFn<BankBody>::singleMsg(ByteTransform::bytes(8, singleBankCount * singleBodyCount), singleBodyCount),
          .initURL = Rsrc::syx("k1-single-bank"),
          .fileDataCount = singleBankDumpCount,
          .valid = dumpValidity(blockDumpFunction, singleBankDumpCount),
      });
  return truss;
}

}  // namespace Pellan::K1
