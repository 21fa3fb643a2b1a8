// The Virus TI embedded multi and its bank: any file reads into a multi block with 16 part
// singles and a bank of 16 such multis (messages sorted by their own slot and part bytes); a
// multi is written as 8,651 bytes of 7-bit sysex, the bank as each multi's own at its slot
// (138,416 bytes in all), and what is written reads back stably. Under the fuzzer the first
// byte of an input picks which of the two reads the rest (even the multi, odd the bank), so
// that a run is one reader's: a bank is sixteen multis to read. A replayed input goes through
// both.

#include "Access/VirusTI/VirusTIMulti.h"
#include "FuzzFixtures.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace {

namespace TI = Access::VirusTI;

void checkEmbeddedMulti(zv::fuzz::Input file) {
  const auto multi = zv::fuzz::checkRoundTrip(*TI::embeddedMultiTruss(), file);
  ZV_FUZZ_CHECK(multi.body.size() == 1 + TI::multiParts);
  ZV_FUZZ_CHECK(multi.written.size() == 8651);
}

void checkEmbeddedMultiBank(zv::fuzz::Input file) {
  static const zv::fuzz::SlotwiseBank bank(*TI::embeddedMultiBankTruss(), [](int slot, const zv::MultiBody& multi) {
    return zv::joinedBytes(TI::embeddedMultiToMidi(slot, TI::multiParts).call(multi, nullptr));
  });
  ZV_FUZZ_CHECK(bank.blankFile().size() == 138416);
  const auto read = bank.check(file);
  ZV_FUZZ_CHECK(read.body.size() == TI::multiSlots);
  ZV_FUZZ_CHECK(read.written.size() == 8651 * read.filled);
}

}  // namespace

ZV_FUZZ_TARGET(virusti_multi) { zv::fuzz::checkOneOfTwo(input, checkEmbeddedMulti, checkEmbeddedMultiBank); }
