// The Alpha Juno's files among the Velkor library's files:
//   alphajuno-voice.syx  "Init Tone": saw wave 1 through the open filter, an instant attack
//       settling to a sustain, 8' range, bend 2, nothing modulated, every value inside its span,
//       as the 54-byte tone message
//   alphajuno-voice-bank.syx  64 copies of that tone in the 16 bank messages (4,256 bytes)
//   alpha-juno-pulse-0.png ... -3, alpha-juno-saw-0.png ... -5, alpha-juno-sub-0.png ... -5
//       the oscillator's waves at the size of their selects (120 x 40): the wave's name and
//       number as the instrument shows it (numberedChoicePicture); the panel's own drawings
//       are not at hand

#include "VelkorResourcesAlphaJuno.h"

#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "ChoicePicture.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

bool writeFile(const std::filesystem::path& path, const zv::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

zv::Bytes initTone() {
  using namespace zv::sp;
  const auto& truss = *Velkor::AlphaJunoTone::patchTruss();
  // Every value starts at the bottom of its span; these lift it to a plain, playable tone.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, wave, saw}, 1},       {{osc, range}, 1},           {{hi, cutoff}, 1},           {{cutoff}, 127},
      {{amp, level}, 110},         {{env, zv::sp::time, i(0)}, 0},  {{env, level, i(0)}, 127},   {{env, zv::sp::time, i(1)}, 40},
      {{env, level, i(1)}, 100},   {{env, zv::sp::time, i(2)}, 40}, {{env, level, i(2)}, 100},   {{env, zv::sp::time, i(3)}, 30},
      {{bend}, 2},                 {{lfo, rate}, 60},
  };
  zv::Bytes body = truss.blankBody();
  for (const auto& p : Velkor::AlphaJunoTone::parms()) truss.setValue(body, p.path, p.span.range().lo);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init Tone");
  return body;
}

}  // namespace

bool writeAlphaJunoResources(const std::filesystem::path& folder) {
  const struct {
    const char* stem;
    const char* word;
    int count;
  } waves[] = {{"alpha-juno-pulse-", "PULSE", 4}, {"alpha-juno-saw-", "SAW", 6}, {"alpha-juno-sub-", "SUB", 6}};
  for (const auto& w : waves) {
    for (int n = 0; n < w.count; ++n) {
      const std::string name = w.stem + std::to_string(n) + ".png";
      if (!writeFile(folder / name, numberedChoicePicture(w.word, n, 120, 40))) {
        std::cerr << "could not write " << (folder / name) << "\n";
        return false;
      }
    }
  }
  std::cout << "wrote alpha-juno-pulse-0.png ... -3, alpha-juno-saw-0.png ... -5, alpha-juno-sub-0.png ... -5\n";
  const zv::Bytes tone = initTone();
  const zv::Bytes toneFile = Velkor::AlphaJunoTone::patchTruss()->fileData(tone);
  const zv::Bytes bankFile = Velkor::AlphaJunoTone::bankTruss()->fileData(zv::BankBody(64, tone));
  if (!writeFile(folder / "alphajuno-voice.syx", toneFile) || !writeFile(folder / "alphajuno-voice-bank.syx", bankFile)) {
    std::cerr << "could not write the Alpha Juno tone files into " << folder << "\n";
    return false;
  }
  std::cout << "wrote alphajuno-voice.syx (" << toneFile.size() << " bytes), alphajuno-voice-bank.syx (" << bankFile.size()
            << " bytes)\n";
  return true;
}
