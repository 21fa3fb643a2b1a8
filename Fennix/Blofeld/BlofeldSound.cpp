// The Blofeld sound: the 392-byte dump that carries its 383-byte body, the bank of 128, and the
// messages an edit sends.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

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

constexpr std::size_t blofeldBankByte = 5;
constexpr std::size_t blofeldSlotByte = 6;

const FromMidiFn<BankBody>& soundBankBySlot() {
  // The slot byte decides, whatever the order of the dumps or the bank they name; an unnamed
  // sound is named after its slot.
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basic(soundTruss(), soundBankCount,
                                                                     FromMidiFn<Bytes>::bt(ByteTransform::bytes(blofeldSlotByte, 1)));
  return fn;
}

// A bank's own file names any bank; of a file of all eight, a bank takes the dumps naming it.
FromMidiFn<BankBody> soundBankFromMidi(int bank) {
  return FromMidiFn<BankBody>::fn([bank](const MidiMessages& messages) {
    std::size_t total = 0;
    for (const auto& m : messages) total += m.count();
    if (total != static_cast<std::size_t>(allSoundBanksFileCount)) return soundBankBySlot().call(messages);
    MidiMessages own;
    own.reserve(soundBankCount);
    for (const auto& m : messages) {
      const Bytes* bytes = m.sysexBytes();
      if (bytes && bytes->size() > blofeldBankByte && (*bytes)[blofeldBankByte] == bank) own.push_back(m);
    }
    return soundBankBySlot().call(own);
  });
}

std::shared_ptr<const SomeBankTruss<SinglePatchTruss>> makeSoundBankTruss(int bank) {
  // The bank's own file, or a file of all eight banks; a fetch is one bank.
  ValidBundle own = bankDumpBundle(blofeldSoundDump, soundDumpCount, soundBankCount);
  ValidBundle valid{ValidSizeFn::sizes({soundBankFileCount, allSoundBanksFileCount}),
                    ValidDataFn::fn([ownData = own.validData](const Bytes& data) { return ownData.check(data) || isAllSoundBanks(data); }),
                    std::move(own.completeFetch)};
  return std::make_shared<const SomeBankTruss<SinglePatchTruss>>(
      soundTruss(), soundBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int slot) { return sysexData(blofeldSoundDump, 0, slot); }),
          .fromMidi = soundBankFromMidi(bank),
          .initURL = Rsrc::syx("blofeld-voice-bank"),
          .fileDataCount = soundBankFileCount,
          .valid = std::move(valid),
      });
}

}  // namespace

bool isAllSoundBanks(const Bytes& data) {
  static const SysexFileShape shape{
      .kinds = {{.header = {0xF0, 0x3E, 0x13, SysexByte::anyData(), blofeldSoundDump, SysexByte::masked(0x00, 0xF8), SysexByte::anyData()},
                 .sizes = {soundDumpCount}}},
      .messageCounts = {soundBanks * soundBankCount}};
  if (data.size() != static_cast<std::size_t>(allSoundBanksFileCount) || !shape.matches(data)) return false;
  // Dumps of one size with nothing between them: dump k starts at k times that size. Each slot
  // of each bank once, or some sound would be lost and another slot left to its initial sound.
  std::vector<bool> seen(static_cast<std::size_t>(soundBanks * soundBankCount), false);
  for (std::size_t at = 0; at < data.size(); at += soundDumpCount) {
    const auto place = static_cast<std::size_t>(data[at + blofeldBankByte] * soundBankCount + data[at + blofeldSlotByte]);
    if (seen[place]) return false;
    seen[place] = true;
  }
  return true;
}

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

namespace {

// A random sound keeps the effects it has: their slots mean what the effect type makes of them,
// and a slot drawn over its own span shows none of it.
SynthPathInts soundRandomValues() {
  SynthPathInts out;
  for (const auto& parm : soundParms()) {
    if (!parm.path.starts(SynthPath{sp::fx})) out.set(parm.path, parm.span.randomize());
  }
  return out;
}

}  // namespace

const std::shared_ptr<const SinglePatchTruss>& soundTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "blofeld.Voice", soundParms(),
      SinglePatchTrussOptions{
          .fromMidi = soundFromMidi(),
          .toMidi = sysexData(blofeldSoundDump, true),
          .name = NamePackIso::basic({blofeldNameStart, blofeldNameStart + 16}),
          .initURL = Rsrc::syx("blofeld-voice"),
          .valid = dumpBundle(blofeldSoundDump, soundDumpCount, 1),
          .randomize = Randomizer::custom(soundRandomValues),
      });
  return truss;
}

const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& soundBankTruss() { return soundBankTruss(0); }

const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& soundBankTruss(int bank) {
  static const auto trusses = [] {
    std::vector<std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>> out;
    for (int b = 0; b < soundBanks; ++b) out.push_back(makeSoundBankTruss(b));
    return out;
  }();
  if (bank < 0 || bank >= soundBanks) fatal("Blofeld sound bank " + std::to_string(bank) + " does not exist");
  return trusses[static_cast<std::size_t>(bank)];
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
