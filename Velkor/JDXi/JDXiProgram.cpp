// The JD-Xi program: its 55 blocks in the order the instrument sends them, and the bank of 128.

#include "Velkor/JDXi/JDXiProgram.h"

#include <memory>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "Velkor/JDXi/JDXiProgramEffects.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/ValidBundle.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;

// We send the vocal effect switch once more after the common block, so our own files are 15
// bytes longer than the instrument's dump (`jdxiProgramDumpSize`).
constexpr int programWrittenSize = 3138;
constexpr int programsInBank = 128;

constexpr VelkorAddress programStart(0x18000000);
constexpr VelkorAddress programBankStart(0x30000000);
constexpr VelkorAddress programPartFirst(0x2000);
constexpr VelkorAddress programZoneFirst(0x3000);
// Sixteen blocks one stride apart run from 0x1000 to 0x1F00, just below the first part block at
// 0x2000.
constexpr VelkorAddress programExtraFirst(0x1000);
constexpr VelkorAddress programBlockStride(0x100);

// Any k outside 0-2 yields the drum werk. For 0-3 the order must match `jdxiProgramPartPaths`,
// because the map builder uses one k for a part's path, its address and its werk.
const SingleWerkRef& programPartWerk(int k) {
  switch (k) {
    case 0: return jdxiProgramDigital1Werk();
    case 1: return jdxiProgramDigital2Werk();
    case 2: return jdxiProgramAnalogWerk();
    default: return jdxiProgramDrumsWerk();
  }
}

}  // namespace

// The position in this list also sets the address: entry 3, `rhythm`, gets its part block at
// 0x2300 and its zone at 0x3300. Reordering the entries would move the parts to other blocks.
const std::vector<SynthPath>& jdxiProgramPartPaths() {
  static const std::vector<SynthPath> paths{{digital, i(0)}, {digital, i(1)}, {analog}, {rhythm}};
  return paths;
}

const MultiWerkRef& jdxiProgramWerk() {
  static const MultiWerkRef werk = [] {
    VelkorMultiPatchTrussWerk::Map map{
        {{common}, VelkorAddress(0x0000), *jdxiProgramCommonWerk()},   {{voice, fx}, VelkorAddress(0x0100), *jdxiProgramVocalWerk()},
        {{fx, i(0)}, VelkorAddress(0x0200), *jdxiProgramFx1Werk()},    {{fx, i(1)}, VelkorAddress(0x0400), *jdxiProgramFx2Werk()},
        {{delay}, VelkorAddress(0x0600), *jdxiProgramDelayWerk()},     {{reverb}, VelkorAddress(0x0800), *jdxiProgramReverbWerk()},
        {{ctrl}, VelkorAddress(0x4000), *jdxiProgramControllerWerk()},
    };
    const auto& parts = jdxiProgramPartPaths();
    // Seven entries are in already; 4 parts, 4 zones, 12 pairs of spare blocks and 16 extras bring
    // them to 55.
    map.reserve(55);
    for (int k = 0; k < 4; ++k)
      map.push_back({parts[static_cast<std::size_t>(k)], programPartFirst + programBlockStride * k, *programPartWerk(k)});
    // A sound part's zone has the part's own path behind `zone`, such as `zone/digital/1` at
    // 0x3100, whereas the spare zones go by number.
    for (int k = 0; k < 4; ++k) {
      map.push_back(
          {SynthPath{zone} + parts[static_cast<std::size_t>(k)], programZoneFirst + programBlockStride * k, *jdxiProgramZoneWerk()});
    }
    // Numbering starts at 4 since the sound parts hold places 0-3: n = 4 lands at 0x2400 and
    // 0x3400, n = 15 at 0x2F00 and 0x3F00.
    for (int n = 4; n < 16; ++n) {
      map.push_back({{part, i(n)}, programPartFirst + programBlockStride * n, *jdxiProgramExtraWerk()});
      map.push_back({{zone, i(n)}, programZoneFirst + programBlockStride * n, *jdxiProgramZoneWerk()});
    }
    for (int n = 0; n < 16; ++n) map.push_back({{extra, i(0), i(n)}, programExtraFirst + programBlockStride * n, *jdxiProgramExtra1Werk()});
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        jdxiSysexWerk().multiPatchWerk("Program", std::move(map),
                                       {.start = programStart,
                                        .initURL = Rsrc::syx("jdxi-program"),
                                        .valid = ValidBundle::sizes({jdxiProgramDumpSize, programWrittenSize})}));
  }();
  return werk;
}

const MultiBankWerkRef& jdxiProgramBankWerk() {
  // Two totals are listed, 128 × 3123 = 399744 and 128 × 3138 = 401664 bytes; a bank mixing both
  // forms of program adds up to neither.
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(jdxiSysexWerk().multiBankWerk(
      *jdxiProgramWerk(), programsInBank,
      {.start = programBankStart,
       .valid = ValidBundle::sizes({programsInBank * jdxiProgramDumpSize, programsInBank * programWrittenSize})}));
  return werk;
}

}  // namespace Velkor::JDXi
