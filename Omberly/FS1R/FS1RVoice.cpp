// The FS1R voice as stored data and as MIDI traffic: the voice, its two banks, and how edits of
// a performance part's voice reach the instrument.

#include <string>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/APIError.h"
#include "ZVAPI/Console.h"
#include "ZVAPI/MidiTransform.h"
#include "ZVAPI/SomeBankTruss.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

constexpr int bodySize = 608;
constexpr int dumpSize = bodySize + 11;
// The instrument needs this long after a whole voice, and after each single change.
constexpr int dumpPause = 100;
constexpr int paramPause = 30;
constexpr int coalesce = 8;

std::uint8_t byteOf(int v) { return static_cast<std::uint8_t>(v); }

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

const SingleTrussRef& voiceTruss() {
  static const SingleTrussRef truss = std::make_shared<const SinglePatchTruss>(
      "Voice", voiceParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytes(9, bodySize)),
          .toMidi = bulkToMidi({0x40, 0x00, 0x00}),
          .name = NamePackIso::basic({0, 10}),
          .initURL = Rsrc::syx("fs1r-voice"),
      });
  return truss;
}

ToMidiFn<Bytes> voiceSlotToMidi(int slot) { return bulkToMidi({0x51, 0x00, byteOf(slot)}); }

SingleBankRef makeVoiceBankTruss(int patchCount) {
  const auto& voice = voiceTruss();
  return std::make_shared<const SingleBankTruss>(
      voice, patchCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic(voiceSlotToMidi),
          // The slot is the dump's last address byte.
          .fromMidi = FromMidiFn<BankBody>::basic(voice, patchCount, FromMidiFn<Bytes>::bt(T::byte(8))),
          .valid = ValidBundle::sizes({128 * dumpSize, 64 * dumpSize}),
      });
}

const SingleBankRef& voiceBankTruss() {
  static const SingleBankRef truss = makeVoiceBankTruss(128);
  return truss;
}

const SingleBankRef& voiceBank64Truss() {
  static const SingleBankRef truss = makeVoiceBankTruss(64);
  return truss;
}

ToMidiFn<Bytes> voiceCommonParamToMidi(int part, int byte) {
  return bodyByteChange({byteOf(0x40 + part), 0x00, byteOf(byte)}, byte);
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
    return std::make_pair(bodyByteChange({byteOf(0x60 + part), byteOf(static_cast<int>(o)), byteOf(*parm->p)}, *parm->b), paramPause);
  }
  return std::make_pair(voiceCommonParamToMidi(part, *parm->b), paramPause);
}

MidiTransform voiceMidiTransform(int part) {
  checkPart(part);
  using Fn = MidiTransformFn<SinglePatchTruss>;
  std::vector<ToMidiFn<Bytes>> name;
  for (int k = 0; k < 10; ++k) name.push_back(voiceCommonParamToMidi(part, k));
  return MidiTransform::single(
      paramPause,
      Fn::patch(coalesce,
                Fn::Param::ppv([part](const SynthPath& path, const Parm* parm, int) { return voiceParamToMidi(path, parm, part); }),
                Fn::Whole::patch(bulkToMidi({byteOf(0x40 + part), 0x00, 0x00}), dumpPause), Fn::Name::nameParms(std::move(name), paramPause)));
}

const MidiTransform& voiceBankMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(0, Fn::bank(Fn::BankPatch::location(voiceSlotToMidi, dumpPause)));
  return transform;
}

}  // namespace Omberly::FS1R
