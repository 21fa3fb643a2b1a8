// Writes the reface DX's own resource files (Omberly/Resources/):
//   refacedx-voice.syx       the initial voice: header, common, four operators, footer, 241 bytes
//   refacedx-voice-bank.syx  the initial voice in all 32 memories, 7712 bytes
//   reface-dx-algos.json     the twelve routings, for the algorithm display

#include "OmberlyResourcesRefaceDX.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Omberly/RefaceDX/RefaceDX.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesRefaceDX {

using namespace zv;
using namespace zv::sp;
namespace Voice = Omberly::RefaceDX::Voice;

// Written from memory of the instrument's chart, not checked against it: for each algorithm,
// "ab" is operator a modulating operator b (operators counted from 1). Every operator feeds
// back into itself. Algorithms 1, 8 and 12 (one stack, four carriers, three modulators on
// operator 1) are the most certain; the order and shape of 2-11 may differ from the chart.
const char* const routings[12] = {
    "43 32 21",  // one stack
    "43 42 21",  // 4 into 3 and 2
    "43 31 21",  // 4-3 and 2 into 1
    "42 32 21",  // 4 and 3 into 2
    "43 21",     // two stacks
    "43 32",     // a stack of three and a carrier
    "41 42 43",  // 4 into three carriers
    "",          // four carriers
    "43 42",     // 4 into 3 and 2, three carriers
    "43",        // 4 into 3, three carriers
    "32 21 41",  // 3-2 and 4 into 1
    "21 31 41",  // three modulators on operator 1
};

std::string ints(const std::vector<int>& list) {
  std::string out = "[";
  for (std::size_t k = 0; k < list.size(); ++k) out += (k ? ", " : "") + std::to_string(list[k]);
  return out + "]";
}

// Algorithm numbers and operators counted from 0.
std::string algorithmTable() {
  std::string out = "{\n";
  for (int a = 0; a < 12; ++a) {
    std::vector<int> outs[4];
    for (const char* c = routings[a]; c[0] && c[1]; c += (c[2] ? 3 : 2)) outs[c[0] - '1'].push_back(c[1] - '1');
    out += "  \"" + std::to_string(a) + "\": [";
    for (int k = 0; k < 4; ++k) {
      out += std::string(k ? ", " : "") + "{\"outs\": " + ints(outs[k]) + ", \"feedOuts\": " + ints({k}) + "}";
    }
    out += a == 11 ? "]\n" : "],\n";
  }
  return out + "}\n";
}

// One operator heard at full level through fast rates; the others silent. No effects.
MultiBody initVoice() {
  const auto& truss = *Voice::patchTruss();
  MultiBody body;
  for (const auto& [path, part] : Voice::trussMap()) body.emplace(path, part->createEmptyBodyData());
  truss.setValue(body, {common, transpose}, 64);
  truss.setValue(body, {common, bend}, 66);
  truss.setValue(body, {common, lfo, speed}, 64);
  for (int k = 0; k < 4; ++k) {
    truss.setValue(body, {common, pitch, env, rate, i(k)}, 127);
    truss.setValue(body, {common, pitch, env, level, i(k)}, 64);
  }
  for (int fx = 0; fx < 2; ++fx) {
    truss.setValue(body, {common, sp::fx, i(fx), param, i(0)}, 64);
    truss.setValue(body, {common, sp::fx, i(fx), param, i(1)}, 64);
  }
  for (int n = 0; n < 4; ++n) {
    const SynthPath o{op, i(n)};
    truss.setValue(body, o + SynthPath{on}, 1);
    for (int k = 0; k < 4; ++k) {
      truss.setValue(body, o + SynthPath{rate, i(k)}, 127);
      truss.setValue(body, o + SynthPath{level, i(k)}, k == 3 ? 0 : 127);
    }
    truss.setValue(body, o + SynthPath{level, scale, right, curve}, 3);
    truss.setValue(body, o + SynthPath{level}, n == 0 ? 127 : 0);
    truss.setValue(body, o + SynthPath{coarse}, 1);
    truss.setValue(body, o + SynthPath{detune}, 64);
  }
  truss.setName(body, "Init Voice");
  return body;
}

bool write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::cout << "wrote " << file.filename().string() << " (" << bytes.size() << " bytes)\n";
  return static_cast<bool>(out);
}

}  // namespace OmberlyResourcesRefaceDX

bool writeRefaceDXResources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesRefaceDX;
  const MultiBody voice = initVoice();
  const std::string table = algorithmTable();
  return write(folder / "refacedx-voice.syx", Voice::patchTruss()->fileData(voice)) &&
         write(folder / "refacedx-voice-bank.syx", Voice::bankTruss()->fileData(MultiBankBody(32, voice))) &&
         write(folder / "reface-dx-algos.json", Bytes(table.begin(), table.end()));
}
