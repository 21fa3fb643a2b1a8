// The reface DX voice and bank: any file reads into a voice of five parts and a bank of 32
// voices, writes back as one 241-byte voice and a 7712-byte bank of 7-bit sysex, and what was
// written reads back stably.

#include "FuzzFixtures.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

ZV_FUZZ_TARGET(refacedx_voice) {
  const auto voice = zv::fuzz::checkRoundTrip(*Omberly::RefaceDX::Voice::patchTruss(), input);
  ZV_FUZZ_CHECK(voice.body.size() == 5);
  ZV_FUZZ_CHECK(voice.written.size() == 241);

  const auto bank = zv::fuzz::checkRoundTrip(*Omberly::RefaceDX::Voice::bankTruss(), input);
  ZV_FUZZ_CHECK(bank.body.size() == 32);
  ZV_FUZZ_CHECK(bank.written.size() == 7712);
}
