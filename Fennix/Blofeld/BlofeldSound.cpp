// The Blofeld sound: the 392-byte dump that carries its 383-byte body, the bank of 128, and the
// messages an edit sends.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/ByteTransform.h"
#include "ZVAPI/FromMidiFn.h"
#include "ZVAPI/MidiTransform.h"
#include "ZVAPI/NamePackIso.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace Fennix::Blofeld {

using namespace zv;

namespace {

using BlofeldSoundFn = MidiTransformFn<SinglePatchTruss>;

constexpr std::uint8_t blofeldSoundDump = 0x10;
constexpr std::uint8_t blofeldEditBuffer = 0x7F;
constexpr int blofeldNameStart = 363;

const FromMidiFn<Bytes>& soundFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(soundBodyStart, soundBodyStart + soundBodyCount - 1));
  return fn;
}

const FromMidiFn<BankBody>& soundBankFromMidi() {
  // The slot byte decides, whatever the order of the dumps or the bank they name; an unnamed
  // sound is named after its slot.
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basic(soundTruss(), soundBankCount,
                                                                     FromMidiFn<Bytes>::bt(ByteTransform::bytes(6, 1)));
  return fn;
}

}  // namespace

ToMidiFn<Bytes> paramMsg(int location, int byte) {
  return ByteTransform::concat(
             {ByteTransform::const_({0x20, static_cast<std::uint8_t>(location), static_cast<std::uint8_t>((byte >> 7) & 0x03),
                                     static_cast<std::uint8_t>(byte & 0x7F)}),
              ByteTransform::byte(byte)}) >>
         sysexWrapper();
}

std::function<std::optional<std::pair<ToMidiFn<Bytes>, int>>(const SynthPath&, const Parm*, int)> paramChange(int location) {
  return [location](const SynthPath&, const Parm* parm, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // A path with no byte of its own cannot be addressed alone: the whole sound carries it.
    if (!parm || !parm->b) return std::make_pair(sysexData(blofeldSoundDump, blofeldEditBuffer, location), 10);
    return std::make_pair(paramMsg(location, *parm->b), 10);
  };
}

const std::shared_ptr<const SinglePatchTruss>& soundTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "blofeld.Voice", soundParms(),
      SinglePatchTrussOptions{
          .fromMidi = soundFromMidi(),
          .toMidi = sysexData(blofeldSoundDump, true),
          .name = NamePackIso::basic({blofeldNameStart, blofeldNameStart + 16}),
          .initURL = Rsrc::syx("blofeld-voice"),
          .valid = ValidBundle::sizes({soundDumpCount}),
      });
  return truss;
}

const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& soundBankTruss() {
  static const auto truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(
      soundTruss(), soundBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int slot) { return sysexData(blofeldSoundDump, 0, slot); }),
          .fromMidi = soundBankFromMidi(),
          .initURL = Rsrc::syx("blofeld-voice-bank"),
          .fileDataCount = soundBankFileCount,
          .valid = ValidBundle::sizes({soundBankFileCount}),
      });
  return truss;
}

MidiTransform soundTransform(int throttle, int location) {
  std::vector<ToMidiFn<Bytes>> nameBytes;
  for (int k = 0; k < 16; ++k) nameBytes.push_back(paramMsg(location, blofeldNameStart + k));
  return MidiTransform::single(
      throttle, BlofeldSoundFn::patch(8, BlofeldSoundFn::Param::ppv(paramChange(location)),
                                      BlofeldSoundFn::Whole::patch(sysexData(blofeldSoundDump, blofeldEditBuffer, location), 10),
                                      BlofeldSoundFn::Name::nameParms(std::move(nameBytes), 10)));
}

}  // namespace Fennix::Blofeld
