#include <algorithm>
#include <cstdint>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Midi.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace Omberly::TG33::Multi {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int bodyCount = 208;
constexpr int multiCount = 16;
// Bodies start behind F0 43 0n 7E, the count and the ten characters of the text.
constexpr int bodyOffset = 16;
// The instrument takes one message no faster than this.
constexpr int pause = 10;
// Edits within this interval go out together.
constexpr int throttle = 100;
// This many changed values or more go out as the whole multi.
constexpr int coalesce = 8;

/// F0 43 0n 7E, the count of text and data, the text, the data, the checksum of text and data, F7.
ToMidiFn<Bytes> dump(const std::string& text) {
  const auto data = T::enc(text) + T::ident();
  return ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7E}) + (data >> T::countDecomp(2)), data);
}

/// The 16 bodies in slot order. Slots a bank does not hold (one parsed from short data) go out
/// as the initial multi, and every body as exactly 208 bytes, so no multi lands in another's
/// place.
Bytes joinedBodies(const BankBody& bank) {
  const Bytes& init = patchTruss()->core.initBodyData;
  Bytes out;
  out.reserve(static_cast<std::size_t>(bodyCount * multiCount));
  for (std::size_t k = 0; k < multiCount; ++k) {
    const Bytes body = safeBytes(k < bank.size() ? bank[k] : init, OffsetCount{0, bodyCount});
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

}  // namespace

const ToMidiFn<Bytes>& sysexData() {
  static const auto fn = dump("LM  0012ME");
  return fn;
}

const Param& paramData() {
  static const Param fn = Param::ppv([](const SynthPath& path, const Parm* parm,
                                        int v) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // Settings without an address of their own (a part's on switch) go out as the whole multi.
    if (!parm || !parm->p || *parm->p <= 0 || !parm->extra.contains(0)) return std::make_pair(sysexData(), pause);
    int partIndex = 0;
    if (!path.empty() && path[0] == part) {
      // A part's setting names its part; a data byte holds no more than 127.
      if (path.size() < 2 || !path[1].isIndex() || path[1].index() > 127) return std::nullopt;
      partIndex = static_cast<int>(path[1].index());
    }
    const Bytes address = VelkorAddress(*parm->p).sysexBytes(3);
    const Bytes maskBytes = VelkorAddress(parm->extra.at(0)).sysexBytes(2);
    const Bytes data{0x26,
                     0x04,
                     address[0],
                     static_cast<std::uint8_t>(partIndex),
                     address[1],
                     address[2],
                     maskBytes[0],
                     maskBytes[1],
                     static_cast<std::uint8_t>((v >> 7) & 0x7F),
                     static_cast<std::uint8_t>(v & 0x7F)};
    return std::make_pair(ToMidiFn<Bytes>::ombParm(T::chan(0), T::const_(data)), pause);
  });
  return fn;
}

const ToMidiFn<BankBody>& bankSysexData() {
  static const auto fn = ToMidiFn<BankBody>::bodyTransform(joinedBodies, dump("LM  0012MU"));
  return fn;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    const Bytes data = joinedBytes(messages);
    BankBody out;
    for (std::size_t k = 0; k < multiCount; ++k) {
      const std::size_t at = bodyOffset + bodyCount * k;
      if (at >= data.size()) break;
      out.push_back(safeBytes(data, OffsetCount{static_cast<int>(at), bodyCount}));
    }
    return out;
  });
  return fn;
}

const SingleTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Multi", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytes(bodyOffset, bodyCount)),
          .toMidi = sysexData(),
          .name = NamePackIso::basic({13, 21}),
          .initURL = Rsrc::syx("tg33-multi"),
          .valid = oneMessageValidity(namedDumpShape(0x7E, 218, "0012ME", {226})),
      });
  return truss;
}

const SingleBankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), multiCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = bankSysexData(),
          .fromMidi = bankFromMidi(),
          .initURL = Rsrc::syx("tg33-multi-bank"),
          .fileDataCount = 3346,
          .valid = oneMessageValidity(namedDumpShape(0x7E, 3338, "0012MU", {3346})),
      });
  return truss;
}

const MidiTransform& midiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      throttle, Fn::patch(coalesce, paramData(), Fn::Whole::patch(sysexData(), pause), Fn::Name::patch(sysexData(), pause)));
  return transform;
}

const MidiTransform& bankMidiTransform() {
  static const MidiTransform transform =
      MidiTransform::single(std::nullopt, Fn::wholeBank(Fn::WholeBank::bank(bankTruss()->toMidiFn, pause)));
  return transform;
}

}  // namespace Omberly::TG33::Multi
