// The FS1R's initial files:
//   fs1r-voice.syx  the initial voice, one 619-byte dump
//   fs1r-fseq.syx   the initial formant sequence, 128 frames in one 6443-byte dump
//   fs1r-perf.syx   the initial performance, one 411-byte dump
//   fs1r-global.syx the initial system settings, one 87-byte dump: tuning and note shift
//                   centred, receiving and sending, the previews audible; the controller
//                   numbers are a STAND-IN (see initGlobal)
//   fs1r-algo-1.png … -88.png   the algorithm pictures, drawn here from the algorithm table

#include "OmberlyResourcesFS1R.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AlgorithmPicture.h"
#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesFS1R {

using namespace zv;
using namespace zv::sp;

// Algorithm 1 with only operator 1's voiced half heard; every value that is shown around a
// centre sits at it, so nothing is bent, shifted or scaled.
Bytes initVoice() {
  const auto& truss = *Omberly::FS1R::voiceTruss();
  Bytes body(608, 0);
  for (const auto& parm : Omberly::FS1R::voiceParms()) {
    if (parm.span.dispOff() < 0) truss.setValue(body, parm.path, -parm.span.dispOff());
  }
  truss.setValue(body, {algo}, 0);
  truss.setValue(body, {op, i(0), voiced, amp, env, level}, 99);
  truss.setName(body, "Init Voice");
  return body;
}

// 128 silent frames played once through; the detune sits at its centre.
Bytes initFseq() {
  const auto& truss = *Omberly::FS1R::fseqTruss();
  Bytes body(Omberly::FS1R::fseqHeaderSize + 128 * Omberly::FS1R::fseqFrameSize, 0);
  truss.setValue(body, {form}, 0);
  truss.setValue(body, {loop, start}, 0);
  truss.setValue(body, {loop, end}, 127);
  truss.setValue(body, {end}, 127);
  truss.setValue(body, {detune}, 63);
  truss.setName(body, "Init Seq");
  return body;
}

// Part 1 plays the first internal voice on channel 1 over the whole keyboard; the other parts
// are off. Values shown around a centre sit at it.
Bytes initPerf() {
  const auto& truss = *Omberly::FS1R::perfTruss();
  Bytes body(Omberly::FS1R::perfBodySize, 0);
  for (const auto& parm : Omberly::FS1R::perfParms()) {
    const auto range = parm.span.range();
    if (parm.span.dispOff() < 0 && -parm.span.dispOff() <= range.hi) {
      truss.setValue(body, parm.path, -parm.span.dispOff());
    } else if (range.lo > 0) {
      truss.setValue(body, parm.path, range.lo);
    }
  }
  truss.setValue(body, {volume}, 100);
  truss.setValue(body, {fseq, mode}, 1);
  truss.setValue(body, {fseq, speed}, 1000);
  for (int n = 0; n < 4; ++n) {
    const bool on = n == 0;
    truss.setValue(body, {part, i(n), bank}, on ? 1 : 0);
    truss.setValue(body, {part, i(n), channel}, on ? 0 : 127);
    truss.setValue(body, {part, i(n), channel, hi}, on ? 0 : 127);
    truss.setValue(body, {part, i(n), poly}, 1);
    truss.setValue(body, {part, i(n), volume}, 100);
    truss.setValue(body, {part, i(n), note, hi}, 127);
    truss.setValue(body, {part, i(n), velo, hi}, 127);
    truss.setValue(body, {part, i(n), velo, depth}, 64);
    truss.setValue(body, {part, i(n), velo, offset}, 64);
    truss.setValue(body, {part, i(n), pan}, 64);
    truss.setValue(body, {part, i(n), bend, hi}, 66);
    truss.setValue(body, {part, i(n), bend, lo}, 62);
  }
  truss.setName(body, "Init Perf");
  return body;
}

// The system settings: tuning and note shift centred, channel 1, device 1, 128 voices; sysex,
// bank selects, program changes and the knobs received and the knobs sent, so that the editor
// can go on talking to it; the previews at middle C, velocity 100. The controller numbers are
// a STAND-IN, the instrument's own assignments not being at hand: the MIDI standard's breath
// (2) and foot (4) controllers, and general-purpose controllers for the rest.
Bytes initGlobal() {
  const auto& truss = *Omberly::FS1R::globalTruss();
  Bytes body = truss.blankBody();
  const std::vector<std::pair<SynthPath, int>> values{
      {{detune}, 64},
      {{note, shift}, 64},
      {{rcv, sysex}, 1},
      {{rcv, bank, sp::select}, 1},
      {{rcv, pgmChange}, 1},
      {{rcv, knob}, 1},
      {{send, knob}, 1},
      {{breath, ctrl, number}, 2},
      {{foot, ctrl, number}, 4},
      {{formant, ctrl, number}, 20},
      {{fm, ctrl, number}, 21},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int k = 0; k < 4; ++k) {
    truss.setValue(body, {knob, ctrl, i(k), number}, 16 + k);
    truss.setValue(body, {midi, ctrl, i(k), number}, 80 + k);
    truss.setValue(body, {preview, note, i(k)}, 60);
    truss.setValue(body, {preview, velo, i(k)}, 100);
  }
  return body;
}

void write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("could not write " + file.string());
}

}  // namespace OmberlyResourcesFS1R

void writeFS1RResources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesFS1R;
  const Bytes voiceFile = Omberly::FS1R::voiceTruss()->fileData(initVoice());
  write(folder / "fs1r-voice.syx", voiceFile);
  std::cout << "wrote fs1r-voice.syx (" << voiceFile.size() << " bytes)\n";
  const Bytes fseqFile = Omberly::FS1R::fseqTruss()->fileData(initFseq());
  write(folder / "fs1r-fseq.syx", fseqFile);
  std::cout << "wrote fs1r-fseq.syx (" << fseqFile.size() << " bytes)\n";
  const Bytes globalFile = Omberly::FS1R::globalTruss()->fileData(initGlobal());
  write(folder / "fs1r-global.syx", globalFile);
  std::cout << "wrote fs1r-global.syx (" << globalFile.size() << " bytes)\n";
  const Bytes perfFile = Omberly::FS1R::perfTruss()->fileData(initPerf());
  write(folder / "fs1r-perf.syx", perfFile);
  std::cout << "wrote fs1r-perf.syx (" << perfFile.size() << " bytes)\n";
  const auto& algorithms = Omberly::FS1R::algorithms();
  for (std::size_t k = 0; k < algorithms.size(); ++k) write(folder / ("fs1r-algo-" + std::to_string(k + 1) + ".png"), algorithmPicture(algorithms[k]));
  std::cout << "wrote fs1r-algo-1.png ... fs1r-algo-" << algorithms.size() << ".png\n";
}
