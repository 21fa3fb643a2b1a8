// The FB-01's initial files:
//   fb01-voice.syx  the initial voice, one 139-byte voice message for instrument 1
//   fb01-perf.syx   the initial performance, one 171-byte message

#include "OmberlyResourcesFB01.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "Omberly/FB01/FB01.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesFB01 {

using namespace zv;
using namespace zv::sp;

// The four operators side by side (algorithm 8), only operator 1 heard: full level (the
// level is an attenuation), instant attack, no decay, full sustain, a medium release, ratio 1
// and no detune. Polyphonic, a bend of a whole tone, no modulation.
Bytes initVoice() {
  const auto& truss = *Omberly::FB01::Voice::patchTruss();
  Bytes body(64, 0);
  truss.setValue(body, {algo}, 7);
  for (int k = 0; k < 4; ++k) {
    const SynthPath o{op, i(k)};
    truss.setValue(body, o + SynthPath{on}, 1);
    truss.setValue(body, o + SynthPath{level}, k == 0 ? 0 : 127);
    truss.setValue(body, o + SynthPath{attack}, 31);
    truss.setValue(body, o + SynthPath{decay, level}, 0);
    truss.setValue(body, o + SynthPath{release}, 7);
    truss.setValue(body, o + SynthPath{coarse}, 1);
  }
  truss.setValue(body, {poly}, 1);
  truss.setValue(body, {bend}, 2);
  truss.setName(body, "INIT");
  return body;
}

// Instrument 1 plays the first voice of user bank 1 with all eight notes on channel 1;
// instruments 2-8 are ready on channels 2-8 with the next voices but play no notes. Every
// instrument spans the keyboard, centred, untransposed, at full level, with the LFO on.
Bytes initPerf() {
  const auto& truss = *Omberly::FB01::Perf::patchTruss();
  Bytes body(160, 0);
  for (int n = 0; n < 8; ++n) {
    const SynthPath p{part, i(n)};
    truss.setValue(body, p + SynthPath{voice, reserve}, n == 0 ? 8 : 0);
    truss.setValue(body, p + SynthPath{channel}, n);
    truss.setValue(body, p + SynthPath{key, hi}, 127);
    truss.setValue(body, p + SynthPath{key, lo}, 0);
    truss.setValue(body, p + SynthPath{bank}, 0);
    truss.setValue(body, p + SynthPath{pgm}, n);
    truss.setValue(body, p + SynthPath{octave}, 2);
    truss.setValue(body, p + SynthPath{level}, 127);
    truss.setValue(body, p + SynthPath{pan}, 64);
    truss.setValue(body, p + SynthPath{lfo, on}, 1);
    truss.setValue(body, p + SynthPath{bend}, 2);
  }
  truss.setName(body, "INIT");
  return body;
}

bool write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace OmberlyResourcesFB01

void writeFB01Resources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesFB01;
  const Bytes voiceFile = Omberly::FB01::Voice::patchTruss()->fileData(initVoice());
  const Bytes perfFile = Omberly::FB01::Perf::patchTruss()->fileData(initPerf());
  if (!write(folder / "fb01-voice.syx", voiceFile) || !write(folder / "fb01-perf.syx", perfFile)) {
    throw std::runtime_error("could not write the FB-01 files into " + folder.string());
  }
  std::cout << "wrote fb01-voice.syx (" << voiceFile.size() << " bytes), fb01-perf.syx (" << perfFile.size() << " bytes)\n";
}
