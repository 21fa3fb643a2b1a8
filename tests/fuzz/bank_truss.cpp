// The fixture bank: any file reads into exactly 32 voices, writes as one 4104-byte 7-bit
// message, and reads back stably.

#include "FuzzFixtures.h"

ZV_FUZZ_TARGET(bank_truss) {
  const auto& bank = *zv::testing::fixtureVoiceBankTruss();
  const auto body = bank.bodyData(zv::fuzz::bytesOf(input));
  ZV_FUZZ_CHECK(body.size() == 32);
  const zv::Bytes written = bank.fileData(body);
  ZV_FUZZ_CHECK(written.size() == 4104 && zv::SysexParser::midiMessages(written).size() == 1);
  zv::fuzz::checkRoundTrip(bank, input);
}
