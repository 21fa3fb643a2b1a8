/*
 * Packs 32 voices into one bank dump, 128 bytes each. The compact truss describes one packed
 * voice, and the bank truss pairs it with the full voice from patchTruss; their parameter tables
 * name the same paths.
 */
#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::DX7::Voice {

using namespace zv;

const std::shared_ptr<const SinglePatchTruss>& compactTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      SinglePatchTruss::compact("Compact Voice", bankParms(), NamePackIso::basic({118, 128}), 128));
  return truss;
}

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  using T = ByteTransform;
  // 32 chunks of 128 bytes make 4096, and the remaining 8 of the 4104 bytes frame them.
  static const auto truss = std::make_shared<const SingleBankTruss>(SingleBankTruss::compact(CompactBankOptions{
      .patch = patchTruss(),
      .compact = compactTruss(),
      .patchCount = 32,
      .initURL = Rsrc::syx("dx7-voice-bank"),
      .fileDataCount = 4104,
      .toMidiWrapper = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x09, 0x20, 0x00})),
      .fromMidiOffset = 6,
      .compactChunkSize = 128,
      .valid = bulkDumpValidity(0x09, 4104),
      .checksum = ChecksumCheck::omb(6),
  }));
  return truss;
}

}  // namespace Omberly::DX7::Voice
