// Writes the Zephrin library's own resource files into a folder (Zephrin/Resources/):
//   esq1-voice.syx       a playable voice of our own named "INIT": one saw oscillator at full
//       level through a half-open filter that the first envelope opens a little, the fourth
//       envelope shaping the amplifier as an organ (instant attack, full sustain, short
//       release), the other two oscillators off, no split or layer; one voice dump (210 bytes)
//   esq1-voice-bank.syx  40 copies of that voice, one bank dump (8,166 bytes)
// Usage: zephrin-resources <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where the tools are compiled together.
namespace ZephrinResources {

zv::Bytes esq1InitVoice() {
  using namespace zv::sp;
  const auto& truss = *Zephrin::ESQ1::voiceTruss();
  const int off = Zephrin::ESQ1::modSourceOff;
  std::vector<std::pair<zv::SynthPath, int>> values{
      {{amp, i(0), on}, 1},
      {{amp, i(0), level}, 63},
      {{amp, i(3), mod, amt}, 63},
      {{cutoff}, 80},
      {{filter, mod, i(0), src}, 3},
      {{filter, mod, i(0), amt}, 20},
      {{filter, mod, i(1), src}, off},
      {{filter, mod, i(2), amt}, 32},
      {{pan}, 8},
      {{pan, mod, src}, off},
      {{split, pt}, 60},
      // Envelope 1 opens the filter quickly and settles half way; envelope 4 is the organ.
      {{env, i(0), level, i(0)}, 63},
      {{env, i(0), level, i(1)}, 40},
      {{env, i(0), level, i(2)}, 32},
      {{env, i(0), zv::sp::time, i(1)}, 20},
      {{env, i(0), zv::sp::time, i(2)}, 20},
      {{env, i(0), zv::sp::time, i(3)}, 20},
      {{env, i(3), level, i(0)}, 63},
      {{env, i(3), level, i(1)}, 63},
      {{env, i(3), level, i(2)}, 63},
      {{env, i(3), zv::sp::time, i(3)}, 12},
  };
  for (int o = 0; o < 3; ++o) {
    values.push_back({{osc, i(o), octave}, 0});
    values.push_back({{osc, i(o), semitone}, 0});
    for (int m = 0; m < 2; ++m) {
      values.push_back({{osc, i(o), mod, i(m), src}, off});
      values.push_back({{amp, i(o), mod, i(m), src}, off});
    }
  }
  for (int l = 0; l < 3; ++l) values.push_back({{lfo, i(l), mod, src}, off});
  zv::Bytes body(Zephrin::ESQ1::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "INIT");
  return body;
}

}  // namespace ZephrinResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace ZephrinResources;
  if (argc != 2) {
    std::cerr << "usage: zephrin-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const zv::Bytes voice = esq1InitVoice();
  const bool written = writeResourceFile(folder / "esq1-voice.syx", Zephrin::ESQ1::voiceTruss()->fileData(voice)) &&
                       writeResourceFile(folder / "esq1-voice-bank.syx",
                                         Zephrin::ESQ1::bankTruss()->fileData(zv::BankBody(Zephrin::ESQ1::voiceCount, voice)));
  return written ? 0 : 1;
}
