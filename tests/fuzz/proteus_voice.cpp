// The Proteus preset and user bank: any file reads into a 256-byte preset (by its index bytes,
// or one preset dump whole) and a bank of 64, or is refused with the system's own error; what
// is written is 1,280 bytes of 7-bit sysex for the preset and one 265-byte dump at its slot for
// each preset of the bank (16,960 bytes in all), and it reads back stably.

#include "FuzzFixtures.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace {

// Two ROMs, so that wave values of either read back.
constexpr Sablo::Proteus::Voice::Instrument proteusFuzzInstruments[] = {{0, 0, "None"}, {1, 0, "A"}, {1, 1, "B"}};

const Sablo::Proteus::Voice::TrussRef& proteusFuzzVoice() {
  namespace Voice = Sablo::Proteus::Voice;
  // With the initial preset, as the modules have it: a slot a bank file leaves out takes that
  // named preset, where a blank one would come back from its next reading named "Patch n".
  static const auto truss = Voice::patchTruss(Voice::parms(proteusFuzzInstruments, 15), Sablo::Rsrc::syx("proteus1-voice"));
  return truss;
}

}  // namespace

ZV_FUZZ_TARGET(proteus_voice) {
  namespace Voice = Sablo::Proteus::Voice;
  const auto voice = zv::fuzz::checkRoundTrip(*proteusFuzzVoice(), input);
  ZV_FUZZ_CHECK(voice.body.size() == Voice::bodyCount);
  ZV_FUZZ_CHECK(voice.written.size() == Voice::fileCount);

  static const auto bankTruss = Voice::bankTruss(proteusFuzzVoice(), std::nullopt);
  static const zv::fuzz::SlotwiseBank bank(*bankTruss, [](int slot, const zv::Bytes& preset) {
    return zv::joinedBytes(Voice::presetDump(slot + Voice::firstUserPreset).call(preset, nullptr));
  });
  ZV_FUZZ_CHECK(bank.blankFile().size() == Voice::bankFileCount);
  try {
    const auto read = bank.check(input);
    ZV_FUZZ_CHECK(read.body.size() == Voice::bankCount);
    ZV_FUZZ_CHECK(read.written.size() == Voice::presetDumpCount * read.filled);
  } catch (const zv::Error&) {
    // A message too short to hold its preset number: the bank is refused.
  }
}
