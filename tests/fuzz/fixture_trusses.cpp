// The packed voice, a multi and a backup made of the fixture trusses: the first byte picks the
// truss, the rest is the file.

#include "FuzzFixtures.h"

ZV_FUZZ_TARGET(fixture_trusses) {
  if (input.empty()) return;
  const auto file = input.subspan(1);
  switch (input[0] % 3) {
    case 0: zv::fuzz::checkRoundTrip(*zv::testing::fixturePackedVoiceTruss(), file); break;
    case 1: zv::fuzz::checkRoundTrip(*zv::fuzz::fixtureMultiTruss(), file); break;
    default: zv::fuzz::checkRoundTrip(*zv::fuzz::fixtureBackupTruss(), file); break;
  }
}
