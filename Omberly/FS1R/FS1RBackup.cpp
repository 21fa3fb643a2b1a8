// The instrument's whole memory as one object, in either memory mode.

#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int fseqSlots = 6;
// Every longer sequence dump is a whole number of these longer than the shortest.
constexpr int fseqDumpStep = 6400;
constexpr int fseqLongestSteps = 3;

BackupTruss::AnyTrussMap fseqBackupParts() {
  return {{{global}, globalTruss()}, {{bank, voice}, voiceBank64Truss()}, {{bank, perf}, perfBankTruss()}, {{bank, fseq}, fseqBankTruss()}};
}

}  // namespace

std::optional<SynthPath> backupPath(const Bytes& message) {
  if (message.size() < 7) return std::nullopt;
  switch (message[6]) {
    case 0x00:
      return SynthPath{global};
    case 0x11:
      return SynthPath{bank, perf};
    case 0x51:
      return SynthPath{bank, voice};
    case 0x61:
      return SynthPath{bank, fseq};
    default:
      return std::nullopt;
  }
}

const std::shared_ptr<const BackupTruss>& backupTruss() {
  static const std::shared_ptr<const BackupTruss> truss = [] {
    auto made = std::make_shared<BackupTruss>(
        "FS1R", BackupTruss::AnyTrussMap{{{global}, globalTruss()}, {{bank, voice}, voiceBankTruss()}, {{bank, perf}, perfBankTruss()}},
        backupPath);
    made->core.valid = BackupTruss::validByParts(made->core.valid, made->trussMap(), backupPath);
    return std::shared_ptr<const BackupTruss>(std::move(made));
  }();
  return truss;
}

const std::shared_ptr<const BackupTruss>& fseqBackupTruss() {
  static const std::shared_ptr<const BackupTruss> truss = [] {
    const auto parts = fseqBackupParts();
    BackupTruss::TrussDict dict;
    for (const auto& [path, part] : parts) dict.insert_or_assign(path, part);
    int shortest = 0;
    for (const auto& [path, part] : parts) shortest += part->fileDataCount();
    // The six sequences may each be of any of the four lengths, so a whole backup is longer
    // than the shortest by any sum of their extra frames.
    std::vector<int> longer;
    for (int k = 1; k <= fseqSlots * fseqLongestSteps; ++k) longer.push_back(shortest + fseqDumpStep * k);
    auto made = std::make_shared<BackupTruss>(
        "FS1R", parts, FromMidiFn<BackupTruss::Body>::fn([dict](const MidiMessages& messages) {
          return BackupTruss::defaultParseBodyData(messages, dict, backupPath);
        }),
        ToMidiFn<BackupTruss::Body>::b([parts](const BackupTruss::Body& body) { return BackupTruss::defaultCreateFileData(body, parts); }),
        longer);
    made->core.valid = BackupTruss::validByParts(made->core.valid, parts, backupPath);
    return std::shared_ptr<const BackupTruss>(std::move(made));
  }();
  return truss;
}

}  // namespace Omberly::FS1R
