// How long four-operator voice banks take to read and write: 1082 TX81Z banks (34,624 voices)
// of seeded random in-range voices, each written as a 4104-byte message, read back and written
// again. Build in Release for figures worth comparing.
// Usage: omberly-op4-benchmark

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyOp4Benchmark {

using Clock = std::chrono::steady_clock;
constexpr int bankCount = 1082;
// Distinct banks to cycle through: enough to defeat any caching, few enough to make quickly.
constexpr int distinctBanks = 16;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

zv::MultiBody randomVoice() {
  zv::MultiBody voice;
  for (const auto& [path, werk] : Omberly::TX81Z::Voice::werks()) {
    zv::Bytes body = werk.truss->blankBody();
    const zv::SynthPathInts values = werk.truss->randomValues();
    for (const auto& p : values.keys()) werk.truss->setValue(body, p, *values[p]);
    voice[path] = body;
  }
  return voice;
}

}  // namespace OmberlyOp4Benchmark

int ZV_TOOL_MAIN() {
  using namespace OmberlyOp4Benchmark;
  std::mt19937 engine(1082);
  zv::ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  const auto& bankTruss = *Omberly::TX81Z::Voice::bankTruss();
  std::vector<zv::Bytes> messages;
  for (int b = 0; b < distinctBanks; ++b) {
    zv::MultiBankBody voices;
    for (int k = 0; k < 32; ++k) voices.push_back(randomVoice());
    messages.push_back(bankTruss.fileData(voices));
  }

  std::size_t check = 0;
  int mismatches = 0;
  const auto start = Clock::now();
  for (int k = 0; k < bankCount; ++k) {
    const zv::Bytes& message = messages[static_cast<std::size_t>(k % distinctBanks)];
    const zv::MultiBankBody voices = bankTruss.bodyData(message);
    const zv::Bytes written = bankTruss.fileData(voices);
    check += written.size();
    if (written != message) ++mismatches;
  }
  const auto elapsed = Clock::now() - start;

  std::printf("%d TX81Z banks (%d voices) read and written back: %.3f s (aim: under 0.5 s in a Release build)\n", bankCount,
              bankCount * 32, seconds(elapsed));
  std::printf("written back differently: %d; checksum of sizes %zu\n", mismatches, check);
  return mismatches == 0 ? 0 : 1;
}
