// How long the FS1R formant sequence takes to describe, read and write: the first use of its
// description (16,907 parameters), then a 512-frame dump parsed and written many times. Build
// in Release for figures worth comparing.
// Usage: omberly-fs1r-benchmark [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Omberly/FS1R/FS1R.h"
#include "ToolMain.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyFS1RBenchmark {

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace OmberlyFS1RBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace OmberlyFS1RBenchmark;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  const auto buildStart = Clock::now();
  const auto& truss = *Omberly::FS1R::fseqTruss();
  const auto buildTime = Clock::now() - buildStart;

  zv::Bytes body(Omberly::FS1R::fseqHeaderSize + 512 * Omberly::FS1R::fseqFrameSize);
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 13 + 1) & 0x7F);
  const zv::Bytes dump = truss.fileData(body);

  std::size_t check = 0;
  Clock::duration parseTime{}, writeTime{};
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = Clock::now();
    const zv::Bytes parsed = truss.bodyData(dump);
    const auto t1 = Clock::now();
    const zv::Bytes written = truss.fileData(parsed);
    const auto t2 = Clock::now();
    parseTime += t1 - t0;
    writeTime += t2 - t1;
    check += parsed.size() + written.size();
  }
  if (check != static_cast<std::size_t>(rounds) * (body.size() + dump.size())) {
    std::fprintf(stderr, "a round trip changed the size\n");
    return 1;
  }
  std::printf("description (%zu parameters): %.2f ms\n", truss.parms.size(), millis(buildTime));
  std::printf("parse of a %zu-byte dump: %.3f ms, write: %.3f ms (mean of %d)\n", dump.size(), millis(parseTime) / rounds,
              millis(writeTime) / rounds, rounds);
  return 0;
}
