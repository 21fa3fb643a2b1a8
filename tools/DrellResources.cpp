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
//   prophecy-voice.syx   "Init Voice": oscillator 1 a standard saw at 8' through a wide-open
//       low-pass filter, an organ envelope with a short release, bend 2 up and down, every value
//       the voice plays inside its range; one current-voice dump (619 bytes)
//   prophecy-global.syx  Prophecy settings of our own: channel 1, tune 440, local on, program
//       changes, bend, aftertouch and every controller sent and received as themselves, program
//       tables 0-63 in order; one global dump (663 bytes)
//   prophecy-arp.syx     "Init Pattern": eighth notes over the whole keyboard at the played
//       velocity, 24 steps of tone 1, velocity 100 and gate 75%; pattern 0's dump (155 bytes)
// Usage: drell-resources <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Drell/M1/M1.h"
#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Parm.h"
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

bool prophecyHolds(const zv::ParmSpan& span, int value) {
  if (span.isOptions()) return span.options().contains(value);
  return span.range().contains(value);
}

/// Oscillator parameters of the models other than the standard one read the same bytes in their
/// own ways: an init voice of standard oscillators cannot suit them all.
bool prophecyOtherModel(const zv::SynthPath& path) {
  using namespace zv::sp;
  if (path.size() < 3 || path[0] != osc) return false;
  for (const auto word : {filter, fm, mod, brass, reed, pluck})
    if (path[2] == word) return true;
  return false;
}

zv::Bytes prophecyInitVoice() {
  using namespace zv::sp;
  namespace V = Drell::Prophecy::Voice;
  const auto& truss = *V::patchTruss();
  zv::Bytes body(V::bodyCount, 0);
  // Zero where zero is a value, else the lowest value (the first envelope or LFO, step 1, ...).
  for (const auto& parm : V::parms()) {
    if (prophecyOtherModel(parm.path) || prophecyHolds(parm.span, 0)) continue;
    const int lowest = parm.span.isOptions() ? parm.span.options().begin()->first : parm.span.range().lo;
    truss.setValue(body, parm.path, lowest);
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), octave}, 2},
      {{osc, i(1), octave}, 2},
      {{osc, i(0), key, hi}, 127},
      {{osc, i(1), key, hi}, 127},
      {{osc, i(0), normal, wave, level}, 99},
      {{osc, i(0), input, gain}, 99},
      {{osc, i(0), thru, gain}, 99},
      {{mix, i(0), osc, i(0), level}, 99},
      {{filter, i(0), type}, 1},
      {{filter, i(0), input, gain}, 99},
      {{filter, i(0), cutoff}, 99},
      {{filter, i(0), cutoff, key, hi}, 127},
      {{filter, i(1), cutoff, key, hi}, 127},
      {{amp, i(0), level}, 99},
      {{amp, i(0), key, hi}, 127},
      {{amp, i(1), key, hi}, 127},
      {{amp, i(0), env}, 6},
      {{amp, env, attack, level}, 99},
      {{amp, env, decay, level}, 99},
      {{amp, env, sustain, level}, 99},
      {{amp, env, release, zv::sp::time}, 20},
      {{bend, up}, 2},
      {{bend, down}, -2},
      {{retrigger, threshold, velo}, 127},
      {{zv::sp::pan}, 64},
      {{out, level}, 100},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int set = 0; set < 4; ++set)
    for (int k = 0; k < 5; ++k) truss.setValue(body, {perf, i(set), knob, i(k), hi}, 100);
  truss.setName(body, "Init Voice");
  return body;
}

zv::Bytes prophecyInitGlobal() {
  using namespace zv::sp;
  const auto& truss = *Drell::Prophecy::Global::patchTruss();
  zv::Bytes body(Drell::Prophecy::Global::bodyCount, 0);
  for (const auto& path : {zv::SynthPath{local}, {zv::sp::sysex, rcv}, {pgm, send}, {pgm, rcv}, {bend, send}, {aftertouch, send}})
    truss.setValue(body, path, 1);
  // "Ena": received as themselves, each translated into itself.
  truss.setValue(body, {bend, rcv}, 1);
  truss.setValue(body, {aftertouch, rcv}, 1);
  truss.setValue(body, {aftertouch, transpose}, 1);
  for (int n = 0; n < 96; ++n) {
    truss.setValue(body, {ctrl, i(n), send}, 1);
    truss.setValue(body, {ctrl, i(n), rcv}, 1);
    truss.setValue(body, {ctrl, i(n), transpose}, n + 2);
  }
  for (int m = 0; m < 3; ++m)
    for (int n = 0; n < 64; ++n) truss.setValue(body, {bank, i(m), pgm, i(n)}, n);
  return body;
}

zv::Bytes prophecyInitPattern() {
  using namespace zv::sp;
  const auto& truss = *Drell::Prophecy::Arp::patchTruss();
  zv::Bytes body(Drell::Prophecy::Arp::bodyCount, 0);
  truss.setValue(body, {step, zv::sp::time}, 2);
  truss.setValue(body, {key, hi}, 127);
  truss.setValue(body, {velo}, 128);
  truss.setValue(body, {gate}, 75);
  for (int k = 0; k < 24; ++k) {
    truss.setValue(body, {step, i(k), tone}, 1);
    truss.setValue(body, {step, i(k), velo}, 100);
    truss.setValue(body, {step, i(k), gate}, 75);
  }
  truss.setName(body, "Init Pattern");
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
                       writeDrellResource(folder / "prophecy-voice.syx",
                                          Drell::Prophecy::Voice::patchTruss()->fileData(prophecyInitVoice())) &&
                       writeDrellResource(folder / "prophecy-global.syx",
                                          Drell::Prophecy::Global::patchTruss()->fileData(prophecyInitGlobal())) &&
                       writeDrellResource(folder / "prophecy-arp.syx", Drell::Prophecy::Arp::patchTruss()->fileData(prophecyInitPattern()));
  return written ? 0 : 1;
}
