#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::FB01::Perf {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int bodyCount = 160;
constexpr int bankCount = 16;
// The instrument takes a changed byte no faster than this ...
constexpr int pause = 30;
// ... and a whole performance or bank no faster than these.
constexpr int dumpPause = 100;
constexpr int bankPause = 10;
constexpr int throttle = 30;
// This many changed values or more go out as the whole performance.
constexpr int coalesce = 8;
// Behind F0 43 75 ss 00 03 00: per performance the count 01 20, 160 bytes, the checksum.
constexpr int bankOffset = 7;
constexpr int packetCount = 2 + bodyCount + 1;

const ToMidiFn<Bytes>& dump() {
  static const auto fn = (T::const_({0x75}) + T::e(systemChannel()) + T::const_({0x00, 0x01, 0x00, 0x01, 0x20}) +
                          (T::ident() + T::ombChecksum())) >>
                         ToMidiFn<Bytes>::ombSyx();
  return fn;
}

}  // namespace

Bytes bankBodyBytes(const BankBody& bank) {
  Bytes out;
  out.reserve(bank.size() * packetCount);
  for (const auto& perf : bank) {
    out.push_back(0x01);
    out.push_back(0x20);
    out.insert(out.end(), perf.begin(), perf.end());
    out.push_back(Omberly::checksum(perf));
  }
  return out;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    BankBody out;
    for (const auto& chunk : compactData(joinedBytes(messages), bankOffset, packetCount)) {
      out.emplace_back(chunk.begin() + 2, chunk.begin() + 2 + bodyCount);
    }
    return out;
  });
  return fn;
}

const Param& paramData() {
  static const Param fn =
      Param::ppv([](const SynthPath& path, const Parm* parm, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
        // The value byte comes from the body, packed as the instrument keeps it.
        if (parm && parm->b && !path.empty() && path[0] == part) {
          const int n = path.size() > 1 && path[1].isIndex() ? static_cast<int>(path[1].index()) : 0;
          const int b = *parm->b;
          return std::make_pair(instrumentSysexData(n, T::const_({static_cast<std::uint8_t>(b % 16)}) + T::byte(b)), pause);
        }
        if (!parm || !parm->b || !parm->p || *parm->p < 1) return std::make_pair(dump(), dumpPause);
        return std::make_pair(instrumentSysexData(0, T::const_({static_cast<std::uint8_t>(*parm->p)}) + T::byte(*parm->b)), pause);
      });
  return fn;
}

namespace {

SynthPathInts randomLimits() {
  // The instrument plays eight notes in all: they are dealt out among the eight instruments, and
  // each instrument's key range is two notes drawn over the keyboard, the lower one its low key.
  const auto notes = randomDeal(8, 8);
  SynthPathInts out;
  for (int k = 0; k < 8; ++k) {
    out.set({part, i(k), voice, reserve}, notes[static_cast<std::size_t>(k)]);
    const auto [low, high] = randomRange(0, 127);
    out.set({part, i(k), key, lo}, low);
    out.set({part, i(k), key, hi}, high);
  }
  return out;
}

}  // namespace

const SingleTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("Performance", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(9, 8 + bodyCount)),
                                                                         .toMidi = dump(),
                                                                         .name = NamePackIso::basic({0, 8}),
                                                                         .initURL = Rsrc::syx("fb01-perf"),
                                                                         .valid = dumpValidity({0x00, 0x01, 0x00, 0x01, 0x20}, 171),
                                                                         .randomize = Randomizer::all(&randomLimits),
                                                                     });
  return truss;
}

const SingleBankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), bankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::bodyTransform(bankBodyBytes, sysexData(T::const_({0x00, 0x03, 0x00}) + T::ident())),
          .fromMidi = bankFromMidi(),
          .fileDataCount = 2616,
          .valid = dumpValidity({0x00, 0x03, 0x00, 0x01, 0x20}, 2616),
      });
  return truss;
}

const MidiTransform& patchTransform() {
  static const MidiTransform transform = MidiTransform::single(
      throttle, Fn::patch(coalesce, paramData(), Fn::Whole::patch(dump(), dumpPause), Fn::Name::patch(dump(), dumpPause)));
  return transform;
}

const MidiTransform& bankTransform() {
  static const MidiTransform transform =
      MidiTransform::single(throttle, Fn::wholeBank(Fn::WholeBank::bank(bankTruss()->toMidiFn, bankPause)));
  return transform;
}

}  // namespace Omberly::FB01::Perf
