// The packed voice, a multi and a backup made of the fixture trusses: the first byte picks the
// truss, the rest is the file.

#include "FuzzFixtures.h"

namespace {

/// The packed voice is a piece of a bank dump, not a `.syx` file of its own: its form is
/// unframed bytes. It must keep what it is given through its builder and parser, and through
/// the voice it converts to and from inside a bank.
void checkPackedVoice(zv::fuzz::Input input) {
  const auto& packed = *zv::testing::fixturePackedVoiceTruss();
  const auto& voice = *zv::testing::fixtureVoiceTruss();
  auto roundTrip = [&](const zv::Bytes& bytes) {
    return zv::joinedBytes(packed.toMidiFn.call(packed.fromMidiFn.call({zv::MidiMessage::sysex(bytes)}), nullptr));
  };
  const zv::Bytes once = roundTrip(zv::fuzz::bytesOf(input));
  ZV_FUZZ_CHECK(once.size() == 128);
  ZV_FUZZ_CHECK(roundTrip(once) == once);

  const zv::Bytes viaVoice = packed.parse(voice.parse(once, packed), voice);
  ZV_FUZZ_CHECK(packed.parse(voice.parse(viaVoice, packed), voice) == viaVoice);
}

}  // namespace

ZV_FUZZ_TARGET(fixture_trusses) {
  if (input.empty()) return;
  const auto file = input.subspan(1);
  switch (input[0] % 3) {
    case 0: checkPackedVoice(file); break;
    case 1: zv::fuzz::checkRoundTrip(*zv::fuzz::fixtureMultiTruss(), file); break;
    default: zv::fuzz::checkRoundTrip(*zv::fuzz::fixtureBackupTruss(), file); break;
  }
}
