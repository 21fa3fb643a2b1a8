// The reface DX voice and bank: any file reads into a voice of five parts and a bank of 32
// voices, writes back as one 241-byte voice and a 7712-byte bank of 7-bit sysex, and what was
// written reads back stably.

#include "FuzzFixtures.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

ZV_FUZZ_TARGET(refacedx_voice) {
  const auto& voice = *Omberly::RefaceDX::Voice::patchTruss();
  const auto body = voice.bodyData(zv::fuzz::bytesOf(input));
  ZV_FUZZ_CHECK(body.size() == 5);
  ZV_FUZZ_CHECK(voice.fileData(body).size() == 241);
  zv::fuzz::checkRoundTrip(voice, input);

  const auto& bank = *Omberly::RefaceDX::Voice::bankTruss();
  const auto voices = bank.bodyData(zv::fuzz::bytesOf(input));
  ZV_FUZZ_CHECK(voices.size() == 32);
  ZV_FUZZ_CHECK(bank.fileData(voices).size() == 7712);
  zv::fuzz::checkRoundTrip(bank, input);
}
