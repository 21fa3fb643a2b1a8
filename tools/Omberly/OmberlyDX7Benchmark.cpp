// How long DX7 banks and voices take to read and write: the ROM banks of Debian's hexter
// package, cycled up to 1082 banks (34,624 voices). Each is parsed and written as a bank,
// then each of its voices as a single voice. Build in Release for figures worth comparing.
// Usage: omberly-dx7-benchmark [hexter folder]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyDX7Benchmark {

using Clock = std::chrono::steady_clock;
constexpr int bankCount = 1082;

std::vector<zv::Bytes> hexterBanks(const std::filesystem::path& folder) {
  std::vector<zv::Bytes> banks;
  for (const char* name : {"dx7_roms.dx7", "tx7_roms.dx7", "fb01_roms_converted_12.dx7", "fb01_roms_converted_34.dx7",
                           "fb01_roms_converted_5.dx7"}) {
    std::ifstream in(folder / name, std::ios::binary);
    const zv::Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = 0; at + 4096 <= data.size(); at += 4096) {
      banks.push_back(Omberly::sysexData(0, {0x09, 0x20, 0x00}, zv::Bytes(data.begin() + static_cast<long>(at),
                                                                            data.begin() + static_cast<long>(at + 4096))));
    }
  }
  return banks;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace OmberlyDX7Benchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace OmberlyDX7Benchmark;
  const auto banks = hexterBanks(argc > 1 ? argv[1] : "/usr/share/hexter");
  if (banks.empty()) {
    std::fprintf(stderr, "no banks found; is the hexter package installed?\n");
    return 1;
  }
  const auto& bankTruss = *Omberly::DX7::Voice::bankTruss();
  const auto& voiceTruss = *Omberly::DX7::Voice::patchTruss();

  std::size_t check = 0;
  std::vector<zv::BankBody> parsed;
  parsed.reserve(bankCount);
  const auto bankStart = Clock::now();
  for (int k = 0; k < bankCount; ++k) {
    parsed.push_back(bankTruss.bodyData(banks[static_cast<std::size_t>(k) % banks.size()]));
    check += bankTruss.fileData(parsed.back()).size();
  }
  const auto bankTime = Clock::now() - bankStart;

  int voices = 0;
  const auto voiceStart = Clock::now();
  for (const auto& bank : parsed) {
    for (const auto& voice : bank) {
      const zv::Bytes file = voiceTruss.fileData(voice);
      check += voiceTruss.bodyData(file).size();
      ++voices;
    }
  }
  const auto voiceTime = Clock::now() - voiceStart;

  std::printf("%d banks parsed and written: %.3f s\n", bankCount, seconds(bankTime));
  std::printf("%d voices written and parsed: %.3f s\n", voices, seconds(voiceTime));
  std::printf("together: %.3f s (aim: under 0.5 s in a Release build; checksum of sizes %zu)\n", seconds(bankTime + voiceTime), check);
  return 0;
}
