// Writes the Talmund library's own resource files into a folder (Talmund/Resources/):
//   matrix1000-voice.syx        a plain voice of our own named "INIT": DCO 1's sawtooth alone
//       through a mostly open filter, envelope 2 holding the amplifier open while a key is down
//       with a short release, both LFOs at a moderate speed and silent, the tracking generator
//       straight, the modulation matrix empty; one edit-buffer message (275 bytes)
//   matrix-1000-voice-bank.syx  100 copies of that voice, each to its own memory 0-99
//       (27,500 bytes)
// Usage: talmund-resources <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "Talmund/Matrix/Matrix.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace TalmundResources {

zv::Bytes matrixInitVoice() {
  using namespace zv::sp;
  const auto& truss = *Talmund::Matrix1000::voiceTruss();
  // Every other byte is 0: the lowest setting, the first option, or no amount at all.
  std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), pw}, 31},
      {{osc, i(0), wave}, 2},
      {{osc, i(1), pw}, 31},
      {{osc, i(1), porta}, 2},
      {{mix}, 63},
      {{cutoff}, 100},
      {{filter, porta}, 2},
      {{amp, i(0), amt}, 63},
      {{lfo, i(0), speed}, 20},
      {{lfo, i(1), speed}, 20},
      {{env, i(1), sustain}, 63},
      {{env, i(1), release}, 10},
      {{env, i(1), amp}, 63},
      {{trk, src}, 9},
      {{amp, i(1), env, i(1), amt}, 63},
  };
  // The sampled sources have no "Unused": they start at Env 1.
  for (int k = 0; k < 2; ++k) values.push_back({{lfo, i(k), sample, src}, 1});
  for (int k = 0; k < 5; ++k) values.push_back({{trk, pt, i(k)}, (63 * k) / 4});
  zv::Bytes body(Talmund::Matrix6::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "INIT");
  return body;
}

}  // namespace TalmundResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace TalmundResources;
  if (argc != 2) {
    std::cerr << "usage: talmund-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const zv::Bytes voice = matrixInitVoice();
  const bool written = writeResourceFile(folder / "matrix1000-voice.syx", Talmund::Matrix1000::voiceTruss()->fileData(voice)) &&
                       writeResourceFile(folder / "matrix-1000-voice-bank.syx",
                                         Talmund::Matrix1000::bankTruss()->fileData(zv::BankBody(Talmund::Matrix6::voiceCount, voice)));
  return written ? 0 : 1;
}
