// The Alpha Juno's files among the Velkor library's files:
//   alphajuno-voice.syx  "Init Tone": saw wave 1 through the open filter, an instant attack
//       settling to a sustain, 8' range, bend 2, nothing modulated, every value inside its span,
//       as the 54-byte tone message
//   alphajuno-voice-bank.syx  64 copies of that tone in the 16 bank messages (4,256 bytes)
//   alpha-juno-pulse-0.png ... -3, alpha-juno-saw-0.png ... -5, alpha-juno-sub-0.png ... -5
//       the oscillator's waves at the size of their selects (120 x 40): the wave's name and
//       number as the instrument shows it (numberedChoicePicture); the panel's own drawings
//       are not at hand
//   mks50-patch.syx  "Init Patch": tone a11, the whole keyboard, no portamento, volume 100,
//       bend 2, Poly, every MIDI reception switch on, as the 31-byte whole-patch message
//   mks50-patch-bank.syx  64 copies of that patch in the 16 bank messages (4,256 bytes)
//   mks50-chord.syx  C E G (60, 64, 67), the other three notes off, as the 14-byte chord message

#include "VelkorResourcesAlphaJuno.h"

#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "ChoicePicture.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/AlphaJuno/MKS50Patch.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesAlphaJuno {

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

zv::Bytes initMks50Patch() {
  using namespace zv::sp;
  const auto& truss = *Velkor::MKS50Patch::patchTruss();
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{tone}, 0},        {{key, lo}, 12},    {{key, hi}, 109},  {{porta, zv::sp::time}, 0},
      {{mod, amt}, 64},   {{transpose}, 0},   {{volume}, 100},   {{detune}, 0},
      {{bend}, 2},        {{chord}, 0},       {{aftertouch}, 1}, {{bend, ctrl}, 1},
      {{sysex}, 1},       {{hold}, 1},        {{modWheel}, 1},   {{volume, ctrl}, 1},
      {{porta, ctrl}, 1}, {{key, assign}, 0}, {{porta}, 0},
  };
  zv::Bytes body = truss.blankBody();
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init Patch");
  // What a patch read from its message holds past the name.
  body[31] = 0x0A;
  return body;
}

bool writeMks50Resources(const std::filesystem::path& folder) {
  const zv::Bytes patch = initMks50Patch();
  const zv::Bytes patchFile = Velkor::MKS50Patch::patchTruss()->fileData(patch);
  const zv::Bytes bankFile = Velkor::MKS50Patch::bankTruss()->fileData(zv::BankBody(64, patch));
  const zv::Bytes chordFile = Velkor::MKS50::chordTruss()->fileData(zv::Bytes{60, 64, 67, 127, 127, 127});
  if (!writeFile(folder / "mks50-patch.syx", patchFile) || !writeFile(folder / "mks50-patch-bank.syx", bankFile) ||
      !writeFile(folder / "mks50-chord.syx", chordFile)) {
    std::cerr << "could not write the MKS-50 files into " << folder << "\n";
    return false;
  }
  std::cout << "wrote mks50-patch.syx (" << patchFile.size() << " bytes), mks50-patch-bank.syx (" << bankFile.size()
            << " bytes), mks50-chord.syx (" << chordFile.size() << " bytes)\n";
  return true;
}

}  // namespace VelkorResourcesAlphaJuno

bool writeAlphaJunoResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesAlphaJuno;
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
  return writeMks50Resources(folder);
}
