// The Proteus 2000 family's preset and user bank readers: any file reads into a 1494-byte
// preset and a bank of 128 of them without throwing; the preset writes back as one 1,607-byte
// dump, every preset of the bank as one of its own at its slot (205,696 bytes in all), 7-bit
// sysex, and what was written reads back stably.

#include "FuzzFixtures.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

ZV_FUZZ_TARGET(p2k_voice) {
  namespace Voice = Sablo::P2K::Voice;
  static const auto truss = Voice::patchTruss(4);
  static const auto bankTruss = Voice::bankTruss(truss);
  static const zv::fuzz::SlotwiseBank bank(
      *bankTruss, [](int slot, const zv::Bytes& preset) { return zv::joinedBytes(Voice::bankSlotToMidi(slot).call(preset, nullptr)); });
  const auto voice = zv::fuzz::checkRoundTrip(*truss, input);
  ZV_FUZZ_CHECK(voice.body.size() == Voice::bodyByteCount);
  ZV_FUZZ_CHECK(voice.written.size() == Voice::dumpCount);

  ZV_FUZZ_CHECK(bank.blankFile().size() == Voice::dumpCount * Sablo::P2K::bankSize);
  const auto read = bank.check(input);
  ZV_FUZZ_CHECK(read.body.size() == Sablo::P2K::bankSize);
  ZV_FUZZ_CHECK(read.written.size() == Voice::dumpCount * read.filled);
}
