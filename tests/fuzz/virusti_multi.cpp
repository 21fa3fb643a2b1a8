// The Virus TI embedded multi and its bank: any file reads into a multi block with 16 part
// singles and a bank of 16 such multis (messages sorted by their own slot and part bytes); a
// multi is written as 8,651 bytes of 7-bit sysex, the bank as each multi's own at its slot
// (138,416 bytes in all), and what is written reads back stably.

#include "Access/VirusTI/VirusTIMulti.h"
#include "FuzzFixtures.h"
#include "ZVAPI/SomeBankTruss.h"

ZV_FUZZ_TARGET(virusti_multi) {
  namespace TI = Access::VirusTI;
  static const zv::fuzz::SlotwiseBank bank(*TI::embeddedMultiBankTruss(), [](int slot, const zv::MultiBody& multi) {
    return zv::joinedBytes(TI::embeddedMultiToMidi(slot, TI::multiParts).call(multi, nullptr));
  });
  const auto multi = zv::fuzz::checkRoundTrip(*TI::embeddedMultiTruss(), input);
  ZV_FUZZ_CHECK(multi.body.size() == 1 + TI::multiParts);
  ZV_FUZZ_CHECK(multi.written.size() == 8651);

  ZV_FUZZ_CHECK(bank.blankFile().size() == 138416);
  const auto read = bank.check(input);
  ZV_FUZZ_CHECK(read.body.size() == TI::multiSlots);
  ZV_FUZZ_CHECK(read.written.size() == 8651 * read.filled);
}
