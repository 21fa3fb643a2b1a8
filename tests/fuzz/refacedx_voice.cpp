// The reface DX voice and bank: any file reads into a voice of five parts and a bank of 32
// voices, writes back as one 241-byte voice and a 7712-byte bank of 7-bit sysex, and what was
// written reads back stably. Under the fuzzer the first byte of an input picks which of the two
// reads the rest (even the voice, odd the bank), so that a run is one reader's: the bank's is
// five times the voice's. A replayed input goes through both.

#include "FuzzFixtures.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace {

void checkRefaceDXVoice(zv::fuzz::Input file) {
  const auto voice = zv::fuzz::checkRoundTrip(*Omberly::RefaceDX::Voice::patchTruss(), file);
  ZV_FUZZ_CHECK(voice.body.size() == 5);
  ZV_FUZZ_CHECK(voice.written.size() == 241);
}

void checkRefaceDXBank(zv::fuzz::Input file) {
  const auto bank = zv::fuzz::checkRoundTrip(*Omberly::RefaceDX::Voice::bankTruss(), file);
  ZV_FUZZ_CHECK(bank.body.size() == 32);
  ZV_FUZZ_CHECK(bank.written.size() == 7712);
}

}  // namespace

ZV_FUZZ_TARGET(refacedx_voice) { zv::fuzz::checkOneOfTwo(input, checkRefaceDXVoice, checkRefaceDXBank); }
