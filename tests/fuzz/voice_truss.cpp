// The fixture voice: any file reads, writes as one 7-bit message, and reads back stably.

#include "FuzzFixtures.h"

ZV_FUZZ_TARGET(voice_truss) {
  const auto& voice = *zv::testing::fixtureVoiceTruss();
  const zv::Bytes written = zv::fuzz::checkRoundTrip(voice, input).written;
  ZV_FUZZ_CHECK(written.size() == 163 && zv::SysexParser::midiMessages(written).size() == 1);
}
