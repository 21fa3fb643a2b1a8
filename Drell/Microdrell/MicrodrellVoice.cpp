// The microDrell program in messages and files: the frame the MS2000 shares, the 297-byte
// program dump, the bank of 128 packed as one stream in one message, and the randomizer.

#include <memory>
#include <utility>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::Microdrell {

using namespace zv;
using namespace zv::sp;

namespace {

// Frames, parses and randomizes programs, singly and as a bank. Outgoing bodies are packed from
// 8-bit to 7-bit bytes behind a function byte, then wrapped by sysexHeader; incoming dumps are cut
// to their packed part and unpacked. The patch truss ties these steps to the parameter list, and
// the bank truss is built around it.
constexpr std::uint8_t mdModelByte = 0x58;

ToMidiFn<Bytes> mdDump(std::uint8_t function) {
  return ByteTransform::concat({ByteTransform::const_({function}), ByteTransform::pack78()}) >> sysexHeader();
}

// Joined before packing, because 254 bytes are not a multiple of 7 and the groups run across
// program borders. Packing each program alone would give 128 * 291 = 37248 bytes instead of 37157.
Bytes mdJoined(const BankBody& bodies) {
  Bytes out;
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace

const ToMidiFn<Bytes>& sysexHeader() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({mdModelByte}), ByteTransform::ident()}) >>
                                    ToMidiFn<Bytes>::drellSyx(ByteTransform::chan(0));
  return fn;
}

namespace Voice {

// Timbre and vocoder parameters overlap in the same bytes, so writing one can change the other;
// parmReadInMode tells which set counts.
const Parms& parms() {
  static const Parms list = commonParms() << timbreParms() << vocoderParms();
  return list;
}

// Bytes 5 to 295 are 291 packed bytes: 36 groups of 8 and a rest of 3, which unpack to 252 + 2 =
// 254.
const FromMidiFn<Bytes>& dumpParse() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(
      ByteTransform::pipe({ByteTransform::bytesRange(5, 295), ByteTransform::unpack87()}));
  return fn;
}

const ToMidiFn<Bytes>& dump() {
  static const ToMidiFn<Bytes> fn = mdDump(0x40);
  return fn;
}

void randomizeTimbres(SynthPathInts& values) {
  for (int t = 0; t < 2; ++t) {
    values.set({tone, i(t), channel}, -1);
    values.set({tone, i(t), amp, level}, 127);
    values.set({tone, i(t), pan}, 64);
  }
}

// Picks mode 0 or 2, never the vocoder, whose values would land on the timbres' bytes.
// randomizeTimbres must come last, as it overrides random levels and pans.
SynthPathInts randomizer() {
  SynthPathInts values;
  values.set({voice, mode}, randomUniform(2) == 0 ? 0 : 2);
  for (const auto& p : timbreParms()) values.set(p.path, p.span.randomize());
  randomizeTimbres(values);
  return values;
}

// In mode 3 a vocoder path counts as read and a timbre 1 path does not; in the other modes it is
// the reverse.
bool parmReadInMode(int mode, const SynthPath& path) {
  constexpr int vocoderMode = 3;
  if (path.empty()) return true;
  if (path[0] == SynthPathItem(vocoder)) return mode == vocoderMode;
  if (path.size() >= 2 && path[0] == SynthPathItem(tone) && path[1] == SynthPathItem(i(0))) return mode != vocoderMode;
  return true;
}

ValidBundle programValidity() { return oneMessageValidity(messageShape({0x58, 0x40}, {dumpCount})); }

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = dumpParse(),
          .toMidi = dump(),
          .name = NamePackIso::basic({0, 12}),
          .initURL = Rsrc::syx("microdrell-voice"),
          .valid = programValidity(),
          .randomize = Randomizer::custom(&randomizer),
          .parmInUse =
              [](const Bytes& body, const SynthPath& path) {
                // Runs only once the truss exists: entering patchTruss() again during its own
                // static initialization is undefined behaviour. An unreadable mode counts as 0.
                const auto voiceMode = patchTruss()->getValue(body, {voice, mode});
                return parmReadInMode(voiceMode.value_or(0), path);
              },
      });
  return truss;
}

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  static const auto truss = microdrellVoiceBankTruss(patchTruss());
  return truss;
}

}  // namespace Voice

std::shared_ptr<const SingleBankTruss> microdrellVoiceBankTruss(std::shared_ptr<const SinglePatchTruss> truss) {
  // Shared by every bank the builder makes, whatever program it holds.
  static const ToMidiFn<BankBody> toMidi = ToMidiFn<BankBody>::bodyTransform(&mdJoined, mdDump(0x4C));
  // 37157 packed bytes unpack to 32512, which is 128 bodies of 254.
  static const FromMidiFn<BankBody> fromMidi = FromMidiFn<BankBody>::singleMsg(
      ByteTransform::pipe({ByteTransform::bytesRange(5, 37161), ByteTransform::unpack87()}), Voice::bodyCount);
  return std::make_shared<const SingleBankTruss>(
      std::move(truss), Voice::programCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = toMidi,
          .fromMidi = fromMidi,
          .initURL = Rsrc::syx("microdrell-voice-bank"),
          .fileDataCount = Voice::bankDumpCount,
          .valid = oneMessageValidity(messageShape({0x58, 0x4C}, {Voice::bankDumpCount, Voice::longBankFileCount})),
      });
}

}  // namespace Drell::Microdrell
