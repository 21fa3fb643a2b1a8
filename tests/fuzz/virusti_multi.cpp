// The Virus TI embedded multi and its bank: any file reads into a multi block with 16 part
// singles and a bank of 16 such multis (messages sorted by their own slot and part bytes), and
// what is written is 7-bit sysex of 8,651 and 138,416 bytes that reads back stably.

#include "Access/VirusTI/VirusTIMulti.h"
#include "FuzzFixtures.h"
#include "ZVAPI/SomeBankTruss.h"

ZV_FUZZ_TARGET(virusti_multi) {
  namespace TI = Access::VirusTI;
  const auto multi = zv::fuzz::checkRoundTrip(*TI::embeddedMultiTruss(), input);
  ZV_FUZZ_CHECK(multi.body.size() == 1 + TI::multiParts);
  ZV_FUZZ_CHECK(multi.written.size() == 8651);
  const auto bank = zv::fuzz::checkRoundTrip(*TI::embeddedMultiBankTruss(), input);
  ZV_FUZZ_CHECK(bank.body.size() == TI::multiSlots);
  ZV_FUZZ_CHECK(bank.written.size() == 138416);
}
