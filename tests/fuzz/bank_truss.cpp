// The fixture bank: any file reads into exactly 32 voices, writes as one 4104-byte 7-bit
// message, and reads back stably.

#include "FuzzFixtures.h"

ZV_FUZZ_TARGET(bank_truss) {
  const auto& bank = *zv::testing::fixtureVoiceBankTruss();
  const auto read = zv::fuzz::checkRoundTrip(bank, input);
  ZV_FUZZ_CHECK(read.body.size() == 32);
  ZV_FUZZ_CHECK(read.written.size() == 4104 && zv::SysexParser::midiMessages(read.written).size() == 1);
}
