// How edits of an FS1R voice reach the instrument: parameter changes addressed to the
// performance part whose voice it is, names character by character, whole voices, bank slots.

#include <string>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// The instrument needs this long after a whole voice, and after each single change.
constexpr int voiceDumpPause = 100;
constexpr int voiceParamPause = 30;
constexpr int voiceCoalesce = 8;

std::uint8_t asByte(int v) { return static_cast<std::uint8_t>(v); }

/// F0 43 1n 5E, the address, 00 and the body's byte at `byte`, F7: the byte whole, with every
/// parameter that shares it.
ToMidiFn<Bytes> bodyByteChange(Bytes address, int byte) {
  Bytes head{0x5E};
  head.insert(head.end(), address.begin(), address.end());
  head.push_back(0x00);
  return ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_(std::move(head)) + T::byte(byte));
}

void checkPart(int part) {
  // The part is an address byte (40 + part, 60 + part): past 3 it would address other data.
  if (part < 0 || part > 3) fatal("FS1R voice: no performance part " + std::to_string(part));
}

}  // namespace

ToMidiFn<Bytes> voiceCommonParamToMidi(int part, int byte) {
  return bodyByteChange({asByte(0x40 + part), 0x00, asByte(byte)}, byte);
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> voiceParamToMidi(const SynthPath& path, const Parm* parm, int part) {
  if (!parm || !parm->b) {
    print("FS1R voice: no parameter at " + path.stringPath() + "; nothing sent");
    return std::nullopt;
  }
  // The formant-sequence switches sit in the common block, though their paths name an operator.
  const bool fseqSwitch = path.size() == 4 && path[3] == fseq;
  if (!fseqSwitch && path.size() >= 2 && path[0] == op && path[1].isIndex()) {
    if (!parm->p) {
      print("FS1R voice: no parameter number at " + path.stringPath() + "; nothing sent");
      return std::nullopt;
    }
    const auto o = path[1].index();
    return std::make_pair(bodyByteChange({asByte(0x60 + part), asByte(static_cast<int>(o)), asByte(*parm->p)}, *parm->b), voiceParamPause);
  }
  return std::make_pair(voiceCommonParamToMidi(part, *parm->b), voiceParamPause);
}

MidiTransform voiceMidiTransform(int part) {
  checkPart(part);
  using Fn = MidiTransformFn<SinglePatchTruss>;
  std::vector<ToMidiFn<Bytes>> name;
  for (int k = 0; k < 10; ++k) name.push_back(voiceCommonParamToMidi(part, k));
  return MidiTransform::single(
      voiceParamPause,
      Fn::patch(voiceCoalesce,
                Fn::Param::ppv([part](const SynthPath& path, const Parm* parm, int) { return voiceParamToMidi(path, parm, part); }),
                Fn::Whole::patch(bulkToMidi({asByte(0x40 + part), 0x00, 0x00}), voiceDumpPause),
                Fn::Name::nameParms(std::move(name), voiceParamPause)));
}

const MidiTransform& voiceBankMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(0, Fn::bank(Fn::BankPatch::location(voiceSlotToMidi, voiceDumpPause)));
  return transform;
}

}  // namespace Omberly::FS1R
