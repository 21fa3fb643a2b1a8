// The FS1R voice as stored data: the voice and its two banks.

#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::FS1R {

using namespace zv;
using T = ByteTransform;

namespace {

constexpr int bodySize = 608;
constexpr int dumpSize = bodySize + 11;

std::uint8_t voiceByte(int v) { return static_cast<std::uint8_t>(v); }

// A voice in memory, at its slot.
SysexMessageShape storedVoiceDump() { return dumpShape({0x04, 0x60, 0x51, 0x00}, {dumpSize}); }

}  // namespace

const SingleTrussRef& voiceTruss() {
  static const SingleTrussRef truss = std::make_shared<const SinglePatchTruss>(
      "Voice", voiceParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytes(9, bodySize)),
          .toMidi = bulkToMidi({0x40, 0x00, 0x00}),
          .name = NamePackIso::basic({0, 10}),
          .initURL = Rsrc::syx("fs1r-voice"),
          // A part's edit buffer (40-43) or a voice of the memory.
          .valid = validBundleWithShape(
              ValidBundle::size(dumpSize),
              {.kinds = {dumpShape({0x04, 0x60, SysexByte::masked(0x40, 0x7C), 0x00, 0x00}, {dumpSize}), storedVoiceDump()},
               .messageCounts = {1}}),
      });
  return truss;
}

namespace {

/// Either bank opens a file of 64 or of 128 voices. A fetch is done only with every voice it asks
/// for: a 128-voice bank taken after its first 64 would hold initial voices where the
/// instrument's last 64 are, and be stored as fetched.
ValidBundle voiceBankSizes(int patchCount) {
  const std::vector<int> files{128 * dumpSize, 64 * dumpSize};
  return {ValidSizeFn::sizes(files), ValidDataFn::sizes(files), ValidDataFn::sizes({patchCount * dumpSize})};
}

}  // namespace

ToMidiFn<Bytes> voiceSlotToMidi(int slot) { return bulkToMidi({0x51, 0x00, voiceByte(slot)}); }

SingleBankRef makeVoiceBankTruss(int patchCount) {
  const auto& voice = voiceTruss();
  return std::make_shared<const SingleBankTruss>(
      voice, patchCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic(voiceSlotToMidi),
          // The slot is the dump's last address byte; a fetch is whole only with each of the
          // bank's slots named once.
          .fromMidi = FromMidiFn<BankBody>::basic(voice, patchCount, FromMidiFn<Bytes>::bt(slotOfDumpTo(0x51, T::byte(8)))),
          .valid = withMemoryDumps(validBundleWithSlots(validBundleWithShape(voiceBankSizes(patchCount), {.kinds = {storedVoiceDump()}}),
                                                        patchCount, slotInByte(8)),
                                   0x51),
      });
}

const SingleBankRef& voiceBankTruss() {
  static const SingleBankRef truss = makeVoiceBankTruss(128);
  return truss;
}

const SingleBankRef& voiceBank64Truss() {
  static const SingleBankRef truss = makeVoiceBankTruss(64);
  return truss;
}

}  // namespace Omberly::FS1R
