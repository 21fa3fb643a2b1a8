// The Virus TI voice and its bank: the two-page dump, the arpeggiator mode's two bytes, what an
// edit sends.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int tiNameStart = 240;
constexpr int tiNameEnd = 250;
constexpr std::size_t tiArpModeByte = 143;
// Where the Virus C keeps its arpeggiator mode: a voice made from a Virus C single has it there.
constexpr std::size_t tiOldArpModeByte = 129;
constexpr int tiEditBuffer = 0x40;

bool tiIsArpMode(const Parm& parm) { return parm.path == SynthPath{arp, mode}; }

std::optional<int> tiUnpack(const Bytes& body, const Parm& parm) {
  if (!tiIsArpMode(parm) || body.size() <= tiArpModeByte) return SinglePatchTruss::defaultUnpack(body, parm);
  return body[tiArpModeByte] != 0 ? body[tiArpModeByte] : body[tiOldArpModeByte];
}

void tiPack(Bytes& body, const Parm& parm, int value) {
  if (!tiIsArpMode(parm) || body.size() <= tiArpModeByte) {
    SinglePatchTruss::defaultPack(body, parm, value);
    return;
  }
  body[tiArpModeByte] = static_cast<std::uint8_t>(value);
  body[tiOldArpModeByte] = 0;
}

}  // namespace

const FromMidiFn<Bytes>& voiceFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 264) + ByteTransform::bytesRange(266, 521));
  return fn;
}

const ToMidiFn<Bytes>& voiceToMidi() {
  static const ToMidiFn<Bytes> fn = bankSlotSyx(0, tiEditBuffer);
  return fn;
}

namespace {

// In vocoder mode the filter envelope's release is the vocoder's band count, 1 to 32 stored as
// 0 to 31: a random vocoder voice keeps it there, where a release drawn over 0-127 names no
// band count. A voice with the vocoder off keeps the release it drew.
SynthPathInts vocoderRandom() {
  SynthPathInts out;
  const int chosen = static_cast<int>(randomUniform(static_cast<std::uint32_t>(vocoderModes().size())));
  out.set({vocoder, mode}, chosen);
  if (chosen > 0) out.set({filter, env, release}, static_cast<int>(randomUniform(32)));
  return out;
}

}  // namespace

TrussRef voiceTruss(const Parms& parms) {
  return std::make_shared<const SinglePatchTruss>(
      "Voice", parms,
      SinglePatchTrussOptions{
          .fromMidi = voiceFromMidi(),
          .toMidi = voiceToMidi(),
          .name = NamePackIso::basic({tiNameStart, tiNameEnd}),
          .initURL = Rsrc::syx("virusti-voice"),
          .pack = PackFn{&tiPack},
          .unpack = UnpackFn{&tiUnpack},
          .valid = virusDumpsValidity(voiceFileCount, 1, {virusDumpShape(0x10, voiceFileCount)}),
          .randomize = Randomizer::all(&vocoderRandom),
      });
}

const TrussRef& voicePatchTruss() {
  static const auto truss = voiceTruss(voiceParms());
  return truss;
}

const MidiTransform& voiceTransform() {
  static const MidiTransform transform = VirusC::virusCVoiceMidiTransform(tiEditBuffer, voiceToMidi());
  return transform;
}

ToMidiFn<Bytes> bankSlotSyx(int bank, int location) {
  return virusTISyx(ByteTransform::const_({0x10, static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(location & 0x7F)}));
}

const ToMidiFn<BankBody>& voiceBankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic([](int k) { return bankSlotSyx(1, k); });
  return fn;
}

const FromMidiFn<BankBody>& voiceBankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basic(voicePatchTruss(), voiceBankCount,
                                                                     FromMidiFn<Bytes>::bt(ByteTransform::byte(8)));
  return fn;
}

const BankRef& voiceBankTruss() {
  static const BankRef truss = std::make_shared<const SingleBankTruss>(
      voicePatchTruss(), voiceBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = voiceBankToMidi(),
          .fromMidi = voiceBankFromMidi(),
          .initURL = Rsrc::syx("virusti-voice-bank"),
          .valid = virusBankValidity(voiceFileCount, voiceBankCount, virusDumpShape(0x10, voiceFileCount)),
      });
  return truss;
}

}  // namespace Access::VirusTI
