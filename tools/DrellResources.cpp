// Writes the Drell library's own resource files into a folder (Drell/Resources/):
//   dw8k-voice.syx       a playable voice of our own: two saws at 8', the second a little lower
//       and detuned, through a half-open filter with a short pluck of its envelope, an organ-like
//       amplifier envelope with a short release, a touch of vibrato from aftertouch, bend 2;
//       one data dump (57 bytes)
//   dw8k-voice-bank.syx  64 copies of that voice, each dump followed by the write request for its
//       location (4,096 bytes)
//   m1-global.syx        M1 global data of our own: equal temperament, no transpose, pedals on
//       volume and data entry, and four playable drum kits of 30 keys from C2 up, each kit a
//       different choice of the ROM drum sounds, spread across the stereo field (991 bytes)
//   volcafm-voice.syx    the DX7's initial voice "INIT VOICE" (one sine carrier at full level)
//       with all six operators switched on (163 bytes)
//   volcafm2-voice.syx   the same DX7 voice as the volca FM2 reads it: packed, attack and decay
//       at their middle (64), octave 4, every operator on; one current voice dump (168 bytes)
//   volcafm2-sequence.syx  an empty sequence of our own: all 16 steps active and none playing,
//       every note at C3 with velocity 100 and a 50% gate but not triggered, motion, arpeggio
//       and effects off, program 1; one current sequence dump (2203 bytes)
// Usage: drell-resources <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Drell/M1/M1.h"
#include "Drell/VolcaFM/VolcaFM.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#include "Omberly/DX7/DX7.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

bool writeDrellResource(const std::filesystem::path& path, const zv::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::cerr << "could not write " << path << "\n";
    return false;
  }
  std::cout << "wrote " << path.filename().string() << " (" << bytes.size() << " bytes)\n";
  return true;
}

zv::Bytes dw8kInitVoice() {
  using namespace zv::sp;
  const auto& truss = *Drell::DW8K::voiceTruss();
  // Every other byte is 0: the lowest setting, or nothing at all.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), octave}, 1},
      {{osc, i(0), level}, 31},
      {{osc, i(1), octave}, 1},
      {{osc, i(1), level}, 24},
      {{detune}, 3},
      {{cutoff}, 40},
      {{reson}, 5},
      {{filter, keyTrk}, 2},
      {{filter, env, amt}, 12},
      {{filter, env, decay}, 14},
      {{filter, env, zv::sp::brk}, 16},
      {{filter, env, slop}, 12},
      {{filter, env, sustain}, 12},
      {{filter, env, release}, 8},
      {{filter, velo}, 2},
      {{amp, env, decay}, 20},
      {{amp, env, zv::sp::brk}, 31},
      {{amp, env, slop}, 20},
      {{amp, env, sustain}, 31},
      {{amp, env, release}, 8},
      {{amp, velo}, 2},
      {{lfo, freq}, 18},
      {{lfo, delay}, 8},
      {{bend, pitch}, 2},
      {{aftertouch, vib}, 1},
  };
  zv::Bytes body(Drell::DW8K::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

zv::Bytes m1InitGlobal() {
  using namespace zv::sp;
  const auto& truss = *Drell::M1::m1GlobalTruss();
  zv::Bytes body(Drell::M1::m1GlobalBodyCount, 0);
  truss.setValue(body, {pedal, i(0)}, 5);
  truss.setValue(body, {pedal, i(1)}, 9);
  // Between outputs A and B: "5:5" in the middle, "7:3" to "3:7" around it.
  constexpr int pans[] = {5, 3, 7, 5, 4, 6};
  for (int kit = 0; kit < 4; ++kit) {
    for (int k = 0; k < 30; ++k) {
      const zv::SynthPath keyPath{rhythm, i(kit), key, i(k)};
      // Sounds 1-44 are the ROM drums; each kit starts eleven sounds further on.
      truss.setValue(body, keyPath + zv::SynthPath{number}, 1 + (k + 11 * kit) % 44);
      truss.setValue(body, keyPath + zv::SynthPath{note}, 36 + k);
      truss.setValue(body, keyPath + zv::SynthPath{zv::sp::pan}, pans[k % 6]);
    }
  }
  return body;
}

zv::Bytes volcaFMInitVoice() {
  zv::Bytes body = Omberly::DX7::Voice::patchTruss()->core.initBodyData;
  body.resize(Drell::VolcaFM::Voice::bodyCount, 0);
  Drell::VolcaFM::Voice::patchTruss()->setName(body, "INIT VOICE");
  body[Drell::VolcaFM::Voice::switchByte] = 0x3F;
  return body;
}

zv::Bytes volcaFM2InitVoice() {
  const auto& dx7 = *Omberly::DX7::Voice::patchTruss();
  return Drell::VolcaFM2::Voice::fromMidi().call({zv::MidiMessage::sysex(dx7.fileData(dx7.core.initBodyData))});
}

zv::Bytes volcaFM2InitSequence() {
  using namespace zv::sp;
  const auto& truss = *Drell::VolcaFM2::Sequence::patchTruss();
  zv::Bytes body(Drell::VolcaFM2::Sequence::bodyCount, 0);
  for (int s = 0; s < 16; ++s) {
    truss.setValue(body, {i(s), active}, 1);
    for (int n = 0; n < 6; ++n) {
      truss.setValue(body, {note, i(n), pitch, i(s)}, 60);
      truss.setValue(body, {note, i(n), velo, i(s)}, 100);
      truss.setValue(body, {note, i(n), gate, i(s)}, 36);
    }
  }
  return body;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: drell-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const zv::Bytes voice = dw8kInitVoice();
  const bool written = writeDrellResource(folder / "dw8k-voice.syx", Drell::DW8K::voiceTruss()->fileData(voice)) &&
                       writeDrellResource(folder / "dw8k-voice-bank.syx",
                                          Drell::DW8K::voiceBankTruss()->fileData(zv::BankBody(Drell::DW8K::voiceCount, voice))) &&
                       writeDrellResource(folder / "m1-global.syx", Drell::M1::m1GlobalTruss()->fileData(m1InitGlobal())) &&
                       writeDrellResource(folder / "volcafm-voice.syx",
                                          Drell::VolcaFM::Voice::patchTruss()->fileData(volcaFMInitVoice())) &&
                       writeDrellResource(folder / "volcafm2-voice.syx",
                                          Drell::VolcaFM2::Voice::patchTruss()->fileData(volcaFM2InitVoice())) &&
                       writeDrellResource(folder / "volcafm2-sequence.syx",
                                          Drell::VolcaFM2::Sequence::patchTruss()->fileData(volcaFM2InitSequence()));
  return written ? 0 : 1;
}
