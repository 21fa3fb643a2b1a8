// The volca FM voice and bank: the DX7's parameters with the operator switches after them, the
// voice message that carries the switches in the checksum's place, and the bank in the DX7's
// packed form.

#include <memory>

#include "Drell/Rsrc.h"
#include "Drell/VolcaFM/VolcaFM.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::VolcaFM::Voice {

using namespace zv;
using namespace zv::sp;
using VolcaFMBytes = ByteTransform;

const Parms& parms() {
  static const Parms list = [] {
    Parms switches;
    for (int n = 0; n < 6; ++n)
      switches.push_back(Parm::makeBit(std::nullopt, {op, i(n), on}, switchByte, std::nullopt, n, {}, std::nullopt, ParmSpan::max(1)));
    return Omberly::DX7::Voice::parms() << switches;
  }();
  return list;
}

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(VolcaFMBytes::bytesRange(6, 6 + bodyCount - 1)),
          .toMidi = ToMidiFn<Bytes>::bt(VolcaFMBytes::const_({0xF0, 0x43}) + VolcaFMBytes::chan(0) +
                                        VolcaFMBytes::const_({0x00, 0x01, 0x1B}) + VolcaFMBytes::ident() + VolcaFMBytes::const_({0xF7})),
          .name = NamePackIso::basic({145, 155}),
          .initURL = Rsrc::syx("volcafm-voice"),
          // The DX7's own single-voice dump.
          .valid = Omberly::bulkDumpValidity(0x00, 163),
          // Random values for every parameter, the switches included, and nothing laid over them.
          .randomize = Randomizer::all([] { return SynthPathInts{}; }),
      });
  return truss;
}

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  static const auto truss = [] {
    const auto& compact = Omberly::DX7::Voice::compactTruss();
    // The instrument takes the bank on channel 0 only; the checksum follows the 4096 bytes.
    auto toMidi = ToMidiFn<BankBody>::compact(
        compact, patchTruss(),
        ToMidiFn<Bytes>::ombCmd(VolcaFMBytes::const_({0x00}) + VolcaFMBytes::const_({0x09, 0x20, 0x00}), VolcaFMBytes::ident()), 128);
    // The packed form has no switches: every operator of a bank's voice sounds.
    auto allOn = VolcaFMBytes::b([](const Bytes& body) {
      Bytes out = body;
      if (out.size() > static_cast<std::size_t>(switchByte)) out[switchByte] = 0x3F;
      return out;
    });
    auto fromMidi = FromMidiFn<BankBody>::compact(compact, patchTruss(), 6, 128, std::nullopt, std::move(allOn));
    return std::make_shared<const SingleBankTruss>(patchTruss(), 32,
                                                   SomeBankTrussOptions<SinglePatchTruss>{
                                                       .toMidi = std::move(toMidi),
                                                       .fromMidi = std::move(fromMidi),
                                                       .fileDataCount = bankFileCount,
                                                       .valid = Omberly::bulkDumpValidity(0x09, bankFileCount),
                                                   });
  }();
  return truss;
}

const ToMidiFn<Bytes>& sendToMidi() {
  static const auto fn = patchTruss()->toMidiFn + ToMidiFn<Bytes>::const_({MidiMessage::noteOff(0, 64, 0)});
  return fn;
}

}  // namespace Drell::VolcaFM::Voice
