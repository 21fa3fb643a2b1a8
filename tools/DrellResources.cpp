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
//   minilogue-voice.syx  "Init Program": one saw at 8' through an open filter, a full organ-like
//       amplifier envelope, poly, 120.0 BPM with 16 steps of C4 at velocity 100 and 75% gate, no
//       motion; every value inside its span; one edit-buffer dump (520 bytes)
//   microdrell-voice.syx  "Init Program": Single mode, every bipolar value centred, each timbre
//       a saw at full level through an open filter with a full sustain, arpeggiator at 120;
//       one program dump (297 bytes)
//   microdrell-voice-bank.syx  128 copies of that program in one bank dump (37,163 bytes)
//   microdrell-global.syx  microDrell global settings of our own: A 440, channel 1, internal clock,
//       every message type on; the controller numbers of the 41 control slots are a STAND-IN,
//       distinct numbers among the undefined and general-purpose controllers, not the
//       instrument's own assignments (235 bytes)
// Usage: drell-resources <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Drell/M1/M1.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Minilogue/Minilogue.h"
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

zv::Bytes minilogueInitProgram() {
  using namespace zv::sp;
  namespace Voice = Drell::Minilogue::Voice;
  const auto& truss = *Voice::patchTruss();
  zv::Bytes body = truss.blankBody();
  // Zero is outside the span of these, or a poor start: the middle of the pitch, unity level,
  // the usual bend of two semitones, a tempo and a full sequence.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), pitch}, 512},
      {{osc, i(1), pitch}, 512},
      {{osc, i(0), level}, 1023},
      {{osc, i(0), octave}, 1},
      {{osc, i(1), octave}, 1},
      {{osc, i(0), wave}, 2},
      {{osc, i(1), wave}, 2},
      {{osc, i(1), pitch, env, amt}, 512},
      {{cutoff}, 1023},
      {{cutoff, env, amt}, 512},
      {{amp, velo}, 64},
      {{amp, env, sustain}, 1023},
      {{amp, env, release}, 100},
      {{env, sustain}, 1023},
      {{lfo, rate}, 512},
      {{lfo, wave}, 1},
      {{slider}, 77},
      {{bend, up}, 2},
      {{bend, down}, 2},
      {{pgm, level}, 102},
      {{key, octave}, 2},
      {{tempo}, 1200},
      {{step, length}, 16},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int s = 0; s < 16; ++s) {
    const zv::SynthPath stepPath{seq, i(0), step, i(s)};
    truss.setValue(body, {step, i(s), on}, 1);
    truss.setValue(body, stepPath + zv::SynthPath{note}, 60);
    truss.setValue(body, stepPath + zv::SynthPath{velo}, 100);
    truss.setValue(body, stepPath + zv::SynthPath{gate}, 54);
  }
  truss.setName(body, "Init Program");
  return body;
}

zv::Bytes microdrellInitProgram() {
  using namespace zv::sp;
  namespace Voice = Drell::Microdrell::Voice;
  const auto& truss = *Voice::patchTruss();
  zv::Bytes body(Voice::bodyCount, 0);
  // The vocoder shares the timbres' bytes: only the common block and the timbres are set.
  for (const auto* list : {&Voice::commonParms(), &Voice::timbreParms()}) {
    for (const auto& p : *list) {
      const auto options = p.span.options();
      const int plain = p.span.dispOff() == -64 ? 64 : (options.empty() ? p.span.range().lo : options.begin()->first);
      truss.setValue(body, p.path, plain);
    }
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{{{trigger, length}, 7}, {{arp, tempo}, 120}};
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int s = 0; s < 8; ++s) truss.setValue(body, {trigger, i(s)}, 1);
  for (int t = 0; t < 2; ++t) {
    for (const zv::SynthPath& path : {zv::SynthPath{osc, i(0), level}, zv::SynthPath{cutoff}, zv::SynthPath{amp, level},
                                      zv::SynthPath{env, i(0), sustain}, zv::SynthPath{env, i(1), sustain}}) {
      truss.setValue(body, zv::SynthPath{tone, i(t)} + path, 127);
    }
    truss.setValue(body, {tone, i(t), voice, assign}, 1);
  }
  truss.setName(body, "Init Program");
  return body;
}

zv::Bytes microdrellInitGlobal() {
  using namespace zv::sp;
  namespace Global = Drell::Microdrell::Global;
  const auto& truss = *Global::patchTruss();
  zv::Bytes body(Global::bodyCount, 0);
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{velo}, 100}, {{local}, 1}, {{sysex, on}, 1}, {{bend, on}, 1}, {{ctrl, on}, 1}, {{pgmChange, on}, 1},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  // STAND-IN controller assignments: the instrument's own are not at hand. Distinct numbers
  // that no data entry, parameter number or timbre select uses, until the user fetches the
  // instrument's global.
  constexpr int standIn[Global::controlSlotCount] = {3,   9,   14,  15,  16,  17,  20,  21,  22,  23,  24,  25,  26,  27,
                                                     28,  29,  30,  31,  85,  86,  87,  89,  90,  102, 103, 104, 105, 106,
                                                     107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119};
  for (int k = 0; k < Global::controlSlotCount; ++k) truss.setValue(body, {ctrl, i(k)}, standIn[k]);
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
                       writeDrellResource(folder / "minilogue-voice.syx",
                                          Drell::Minilogue::Voice::patchTruss()->fileData(minilogueInitProgram())) &&
                       writeDrellResource(folder / "microdrell-voice.syx",
                                          Drell::Microdrell::Voice::patchTruss()->fileData(microdrellInitProgram())) &&
                       writeDrellResource(folder / "microdrell-voice-bank.syx",
                                          Drell::Microdrell::Voice::bankTruss()->fileData(
                                              zv::BankBody(Drell::Microdrell::Voice::programCount, microdrellInitProgram()))) &&
                       writeDrellResource(folder / "microdrell-global.syx",
                                          Drell::Microdrell::Global::patchTruss()->fileData(microdrellInitGlobal()));
  return written ? 0 : 1;
}
