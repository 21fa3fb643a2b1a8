// The fixture voice: any file reads, writes as one 7-bit message, and reads back stably.

#include "FuzzFixtures.h"

ZV_FUZZ_TARGET(voice_truss) {
  const auto& voice = *zv::testing::fixtureVoiceTruss();
  zv::fuzz::checkRoundTrip(voice, input);
  const zv::Bytes written = voice.fileData(voice.bodyData(zv::fuzz::bytesOf(input)));
  ZV_FUZZ_CHECK(written.size() == 163 && zv::SysexParser::midiMessages(written).size() == 1);
}
