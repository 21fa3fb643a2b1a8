// Writes the Corvale library's own resource files into a folder (Corvale/Resources/):
//   bassstationii-voice.syx       "Init", a plain voice of our own: oscillator 1 a saw at 8' at
//       full level through the open filter, every modulation amount at its centre, the amplifier
//       envelope held at full sustain with a short release, the arpeggiator off; one edit-buffer
//       dump (154 bytes)
//   bassstationii-voice-bank.syx  128 copies of that voice, each a memory dump to its location
//       0-127 (19,712 bytes)
//   circuit-synth.syx             "Init", a plain synth patch of our own: oscillator 1 a sawtooth at
//       full level through the open low-pass filter, every centred value at its centre, the amplifier
//       envelope held at full sustain; one dump to Synth 1 (350 bytes)
//   circuit-synth-bank.syx        64 copies of that patch, each a dump to its memory location 0-63
//       (22,400 bytes)
//   circuit-global.syx            the Circuit's part channels as it leaves the factory: Synth 1 on
//       MIDI channel 1, Synth 2 on channel 2, as the JSON text of the editor's settings
// Usage: corvale-resources <folder>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Corvale/Circuit/Circuit.h"
#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace CorvaleResources {

zv::Bytes bassStationIIInitVoice() {
  using namespace zv::sp;
  namespace Voice = Corvale::BassStationII::Voice;
  const auto& truss = *Voice::patchTruss();
  zv::Bytes body(Voice::bodyCount, 0);
  // Every value first at the centre its display shows as 0, or the lowest it can be.
  for (const auto& parm : Voice::parms()) {
    const auto range = parm.span.range();
    const auto options = parm.span.options();
    int value = parm.span.isOptions() && !options.empty() ? options.begin()->first : std::clamp(-parm.span.dispOff(), range.lo, range.hi);
    truss.setValue(body, parm.path, value);
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), wave}, 2},
      {{osc, i(1), wave}, 2},
      {{osc, i(0), pw}, 64},
      {{osc, i(1), pw}, 64},
      {{sub, pw}, 64},
      {{osc, i(0), octave}, 64},
      {{osc, i(1), octave}, 64},
      {{sub, octave}, 64},
      {{sub, sub, octave}, 63},
      {{osc, i(0), level}, 255},
      {{filter, cutoff}, 255},
      {{amp, env, sustain}, 127},
      {{amp, env, release}, 10},
      {{mod, env, sustain}, 127},
      {{lfo, i(0), speed}, 100},
      {{lfo, i(1), speed}, 100},
      {{lfo, i(0), zv::sp::sync}, 19},
      {{lfo, i(1), zv::sp::sync}, 19},
      {{bend}, 66},
      {{arp, swing}, 50},
      {{arp, rhythm}, 0},
      {{limiter}, 64},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init");
  return body;
}

zv::Bytes circuitInitSynth() {
  using namespace zv::sp;
  namespace Synth = Corvale::Circuit::Synth;
  const auto& truss = *Synth::patchTruss();
  zv::Bytes body(Synth::bodyCount, 0);
  // Every value first at the centre its display shows as 0, or the lowest it can be.
  for (const auto& parm : Synth::parms()) {
    const auto range = parm.span.range();
    const auto options = parm.span.options();
    const int value = parm.span.isOptions() && !options.empty() ? options.begin()->first
                                                                : std::clamp(-parm.span.dispOff(), range.lo, range.hi);
    truss.setValue(body, parm.path, value);
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), wave}, 2},
      {{osc, i(1), wave}, 2},
      {{mix, osc, i(0)}, 127},
      {{filter, cutoff}, 127},
      {{poly}, 2},
      {{env, i(0), sustain}, 127},
      {{env, i(0), release}, 10},
      {{env, i(1), sustain}, 127},
      {{filter, type}, 1},
      {{filter, q, normal}, 64},
      {{lfo, i(0), rate}, 64},
      {{lfo, i(1), rate}, 64},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init");
  return body;
}

}  // namespace CorvaleResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace CorvaleResources;
  if (argc != 2) {
    std::cerr << "usage: corvale-resources <folder>\n";
    return 2;
  }
  namespace Voice = Corvale::BassStationII::Voice;
  const std::filesystem::path folder = argv[1];
  const zv::Bytes voice = bassStationIIInitVoice();
  const bool written = writeResourceFile(folder / "bassstationii-voice.syx", Voice::patchTruss()->fileData(voice)) &&
                       writeResourceFile(folder / "bassstationii-voice-bank.syx",
                                         Voice::bankTruss()->fileData(zv::BankBody(Voice::voiceCount, voice))) &&
                       writeResourceFile(folder / "circuit-synth.syx",
                                         Corvale::Circuit::Synth::patchTruss()->fileData(circuitInitSynth())) &&
                       writeResourceFile(folder / "circuit-synth-bank.syx",
                                         Corvale::Circuit::Synth::bankTruss()->fileData(
                                             zv::BankBody(Corvale::Circuit::Synth::patchCount, circuitInitSynth()))) &&
                       writeResourceFile(folder / "circuit-global.syx",
                                         zv::JSONPatchTruss::write(zv::JsonBody{{"channel/0", 0}, {"channel/1", 1}}));
  return written ? 0 : 1;
}
