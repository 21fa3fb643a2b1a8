// How long the Velkor library's descriptions take to build the first time a process reads
// them: the XV multi-effect table with every display it shares, and the XV-5080 rhythm set
// with its 88 tone blocks; and how long the JD-Xi drum kit bank (128 kits of 38 blocks,
// 993,920 bytes) takes to write and to parse. Each figure comes from a fresh
// process, since the table is built once and then only read. Build in Release for figures
// worth comparing.
// Usage: velkor-benchmark [runs]

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "ToolMain.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorBenchmark {

using Clock = std::chrono::steady_clock;
using Velkor::XV::FX;

/// Builds the XV-5080 rhythm set: 88 tone blocks over the one shared tone list, and its
/// effect blocks. Run after the effect table, which it would otherwise include.
int rhythmFirstBuild() {
  const auto start = Clock::now();
  const auto& werk = *Velkor::XV::xv5080RhythmWerk();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const std::size_t paths = werk.truss()->allParmKeys().size();
  std::printf("XV-5080 rhythm set, first build: %.2f ms (%zu blocks, %zu paths)\n", ms, werk.map().size(), paths);
  return paths == 12853 ? 0 : 1;
}

/// Writes a bank of 128 drum kits full of varied 7-bit bytes to its file and parses the file
/// back; prints the milliseconds of each. Run after the first build of the kit, which it would
/// otherwise include.
int drumBankWriteAndParse() {
  const auto& bank = *Velkor::JDXi::jdxiDrumBankWerk();
  zv::MultiBankBody kits;
  std::uint32_t seed = 1;
  for (int n = 0; n < 128; ++n) {
    zv::MultiBody kit;
    for (const auto& entry : bank.patchWerk().map()) {
      zv::Bytes block(static_cast<std::size_t>(entry.werk.size().intValue()));
      for (auto& b : block) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>((seed >> 16) & 0x7F);
      }
      kit[entry.path] = std::move(block);
    }
    kits.push_back(std::move(kit));
  }
  auto start = Clock::now();
  const zv::Bytes file = bank.truss()->fileData(kits);
  const double writeMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  start = Clock::now();
  const zv::MultiBankBody back = bank.truss()->bodyData(file);
  const double parseMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("JD-Xi drum kit bank, write: %.2f ms, parse: %.2f ms (%zu bytes)\n", writeMs, parseMs, file.size());
  return file.size() == 993920 && back == kits ? 0 : 1;
}

/// Builds the table and the shared displays; prints the milliseconds it took.
int firstBuild() {
  const auto start = Clock::now();
  std::size_t slots = 0;
  for (const auto& fx : FX::all()) slots += fx.params.size();
  const zv::ParmSpan* const shared[] = {
      &FX::gainSpan(),       &FX::eqFreqSpan(),      &FX::dampFreqSpan(),    &FX::eqQSpan(),
      &FX::panSpan(),        &FX::rateSpan(),        &FX::filterTypeSpan(),  &FX::coarseSpan(),
      &FX::fineSpan(),       &FX::feedbackSpan(),    &FX::balanceSpan(),     &FX::phaseSpan(),
      &FX::delay500Span(),   &FX::preDelaySpan(),    &FX::manualFreqSpan(),  &FX::offOnSpan(),
      &FX::vowelSpan(),      &FX::postGainSpan(),    &FX::ratioSpan(),       &FX::outputModeSpan(),
      &FX::modWaveSpan(),    &FX::accelSpan(),       &FX::midQSpan(),        &FX::speakerTypeSpan(),
      &FX::ampTypeSpan(),    &FX::gtrAmpTypeSpan(),  &FX::odDistSpan(),      &FX::choFlgSpan(),
      &FX::isolatorSpan(),   &FX::span127(),         &FX::stepRateSpan(),    &FX::rateNoteSpan(),
      &FX::stepRateNoteSpan(), &FX::tapDelaySpan(),  &FX::ctrlDelaySpan(),   &FX::gateTimeSpan(),
      &FX::delay1800Span(),  &FX::delay900Span(),    &FX::delay3000Span(),   &FX::delay1500Span(),
      &FX::azimuthSpan(),
  };
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("XV multi-effect table, first build: %.2f ms (%zu types, %zu slots, %zu shared spans)\n", ms,
              FX::all().size(), slots, std::size(shared));
  if (slots != 1108) return 1;
  if (rhythmFirstBuild() != 0) return 1;
  return drumBankWriteAndParse();
}

}  // namespace VelkorBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace VelkorBenchmark;
  if (argc > 1 && std::string(argv[1]) == "--once") return firstBuild();
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const std::string command = std::string("\"") + argv[0] + "\" --once";
    if (std::system(command.c_str()) != 0) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
