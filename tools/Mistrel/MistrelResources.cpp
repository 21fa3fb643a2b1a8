// Writes the Mistrel library's own resource files into a folder (Mistrel/Resources/):
//   nordlead2-voice.syx  a playable voice of our own: a sawtooth and a square a fifth and a few
//       cents apart, mixed evenly, through a 24 dB low-pass half open with a short envelope
//       sweep, a plucked amplifier envelope with some sustain, gentle vibrato from LFO 1 at
//       moderate speed, polyphonic; no morph amounts; one voice message (139 bytes)
//   nordlead2-perf.syx   a performance of our own: that voice in all four slots on channels 1-4,
//       slot A on, LFOs synced to a bar, no triggers, bend 2 semitones, outputs A/B and C/D one
//       slot each, panel and MIDI controllers on, keyboard octave in the middle, no split (split
//       point C4); one performance message (715 bytes)
//   nordlead2-perc.syx   a percussion kit of our own: the same short drum on all eight notes, a
//       triangle and noise mixed evenly at the middle pitch, octave and fine tune, through a
//       24 dB low-pass with a quick decaying sweep, an amplifier that decays without sustain; no
//       modulation, no morph amounts; one kit message (1063 bytes)
// Usage: mistrel-resources <folder>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace MistrelResources {

zv::Bytes nl2InitVoice() {
  using namespace zv::sp;
  namespace Voice = Mistrel::NordLead2::Voice;
  const auto& truss = *Voice::patchTruss();
  // Every other byte is 0: the lowest setting, or off.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(1), pitch}, 67},
      {{osc, i(1), fine}, 68},
      {{mix}, 64},
      {{filter, cutoff}, 64},
      {{filter, reson}, 20},
      {{filter, env, amt}, 40},
      {{pw}, 64},
      {{filter, env, decay}, 50},
      {{filter, env, sustain}, 30},
      {{filter, env, release}, 30},
      {{amp, env, decay}, 60},
      {{amp, env, sustain}, 90},
      {{amp, env, release}, 35},
      {{amp, gain}, 100},
      {{mod, env, amt}, 64},
      {{lfo, i(0), rate}, 70},
      {{lfo, i(0), amt}, 6},
      {{lfo, i(1), rate}, 60},
      {{osc, i(0), wave}, 1},
      {{filter, type}, 1},
      {{osc, i(1), keyTrk}, 1},
      {{filter, keyTrk}, 2},
      {{lfo, i(0), wave}, 2},
      {{lfo, i(0), dest}, 3},
      {{voice, mode}, 2},
      {{mod, env, dest}, 3},
      {{octave, shift}, 2},
      {{lfo, i(1), dest}, 3},
  };
  zv::Bytes body(Voice::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

// One note of the initial kit. Values that sit around a middle (pitch, fine tune, octave, the
// mod envelope's amount, the mix) are at that middle, so a new kit plays in tune.
zv::Bytes nl2InitDrum() {
  using namespace zv::sp;
  namespace Voice = Mistrel::NordLead2::Voice;
  const auto& truss = *Voice::patchTruss();
  // Every other byte is 0: the lowest setting, or off.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(1), pitch}, 60},
      {{osc, i(1), fine}, 64},
      {{mix}, 64},
      {{filter, cutoff}, 70},
      {{filter, reson}, 10},
      {{filter, env, amt}, 50},
      {{pw}, 64},
      {{filter, env, decay}, 35},
      {{filter, env, release}, 20},
      {{amp, env, decay}, 40},
      {{amp, env, release}, 25},
      {{amp, gain}, 100},
      {{mod, env, amt}, 64},
      {{lfo, i(0), rate}, 64},
      {{lfo, i(1), rate}, 64},
      {{osc, i(0), wave}, 2},
      {{osc, i(1), wave}, 3},
      {{filter, type}, 1},
      {{filter, keyTrk}, 2},
      {{voice, mode}, 2},
      {{mod, env, dest}, 3},
      {{octave, shift}, 2},
  };
  zv::Bytes body(Voice::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

zv::Bytes nl2InitKit() {
  namespace PercKit = Mistrel::NordLead2::PercKit;
  const zv::Bytes drum = nl2InitDrum();
  zv::Bytes body;
  for (int note = 0; note < PercKit::noteCount; ++note) body.insert(body.end(), drum.begin(), drum.end());
  return body;
}

zv::Bytes nl2InitPerf(const zv::Bytes& voice) {
  using namespace zv::sp;
  namespace Perf = Mistrel::NordLead2::Perf;
  const auto& truss = *Perf::patchTruss();
  zv::Bytes body(Perf::bodyCount, 0);
  for (int slot = 0; slot < 4; ++slot) std::copy(voice.begin(), voice.end(), body.begin() + slot * static_cast<long>(voice.size()));
  for (int slot = 0; slot < 4; ++slot) {
    const zv::SynthPath slotPath{zv::sp::part, i(slot)};
    truss.setValue(body, slotPath + zv::SynthPath{channel}, slot);
    truss.setValue(body, slotPath + zv::SynthPath{lfo, i(0), zv::sp::sync}, 1);
    truss.setValue(body, slotPath + zv::SynthPath{lfo, i(1), zv::sp::sync}, 1);
    truss.setValue(body, slotPath + zv::SynthPath{pgm}, slot);
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{part, i(0), on}, 1}, {{bend}, 1},        {{out, mode, i(1)}, 1},    {{pgmChange}, 1},
      {{midi, ctrl}, 1},     {{local, ctrl}, 1}, {{key, octave, shift}, 2}, {{split, pt}, 60},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

}  // namespace MistrelResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace MistrelResources;
  if (argc != 2) {
    std::cerr << "usage: mistrel-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const zv::Bytes voice = nl2InitVoice();
  const bool written = writeResourceFile(folder / "nordlead2-voice.syx", Mistrel::NordLead2::Voice::patchTruss()->fileData(voice)) &&
                       writeResourceFile(folder / "nordlead2-perf.syx",
                                         Mistrel::NordLead2::Perf::patchTruss()->fileData(nl2InitPerf(voice))) &&
                       writeResourceFile(folder / "nordlead2-perc.syx", Mistrel::NordLead2::PercKit::patchTruss()->fileData(nl2InitKit()));
  return written ? 0 : 1;
}
