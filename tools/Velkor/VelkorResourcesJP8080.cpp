// The JP-8080's initial voice and performance among the Velkor library's files, every value
// inside its span:
//   jp8080-voice.syx  "Init Voice": two saws in tune at an even balance, the
//       low-pass filter open, a full sustain and a short release, every centred value and
//       every morph amount at its middle, no effects, bend 2; one message at 00 00 40 00 for
//       device 16 (260 bytes)
//   jp8080-perf.syx  "Init Perf": the init voice in both parts, each part playing the voice in
//       the performance, upper on channel 1 and lower on channel 2, untransposed; single key
//       mode split at C4, tempo 120, arpeggio and trigger off, the voice modulator off at level
//       100 with its twelve bands at their middle, every centred value at its middle; six
//       messages from 01 00 00 00 for device 16 (662 bytes)
//   jp8080-voice-bank.syx  128 copies of "Init Voice" at their slots (33,280 bytes)
//   jp8080-global.syx  the instrument tuned to its centre, the user performance bank, the
//       performance controlled on channel 16, local on, edits and program changes (with bank
//       selects) sent and received, metronomes off, every Tx/Rx controller off (the
//       instrument's own assignments are not at hand); three messages from 00 00 00 00
//       (107 bytes)

#include "VelkorResourcesJP8080.h"

#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "Velkor/JP8080/JP8080.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesJP8080 {

zv::Bytes jp8080InitVoice() {
  using namespace zv::sp;
  const auto& werk = Velkor::JP8080::jp8080VoiceWerk();
  const auto& truss = *werk.truss();
  zv::Bytes body(Velkor::JP8080::jp8080VoiceSize, 0);
  // Each value first at the middle of a centred span (a morph amount of none, a depth of 0),
  // else at its lowest.
  for (const auto& parm : Velkor::JP8080::jp8080VoiceParms()) {
    const auto range = parm.span.range();
    const int centre = -parm.span.dispOff();
    truss.setValue(body, parm.path, centre > range.lo && centre <= range.hi ? centre : range.lo);
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, balance}, 64},    {{osc, i(0), wave}, 5},     {{osc, i(1), wave}, 1},    {{osc, i(1), range}, 25},
      {{osc, i(1), fine}, 50}, {{filter, type}, 2},        {{filter, cutoff}, 127},   {{filter, env, sustain}, 127},
      {{amp, level}, 100},     {{amp, env, sustain}, 127}, {{amp, env, release}, 20}, {{filter, env, release}, 20},
      {{bend, up}, 2},         {{bend, down}, 2},          {{transpose}, 2},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init Voice");
  return body;
}

zv::MultiBody jp8080InitPerf() {
  using namespace zv::sp;
  const auto& werk = Velkor::JP8080::jp8080PerfWerk();
  const auto& truss = *werk.truss();
  zv::MultiBody body;
  for (const auto& entry : werk.map()) {
    const auto& block = *entry.werk.truss();
    if (entry.werk.truss() == Velkor::JP8080::jp8080VoiceWerk().truss()) {
      body[entry.path] = jp8080InitVoice();
      continue;
    }
    zv::Bytes bytes = block.blankBody();
    for (const auto& [path, parm] : block.parms) {
      const auto range = parm.span.range();
      const int centre = -parm.span.dispOff();
      block.setValue(bytes, path, centre > range.lo && centre <= range.hi ? centre : range.lo);
    }
    body[entry.path] = bytes;
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{common, split, pt}, 60},  {{common, trigger, src, note}, 128}, {{common, tempo}, 120},
      {{voice, mod, level}, 100}, {{part, i(1), channel}, 1},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int band = 0; band < 12; ++band) truss.setValue(body, {voice, mod, character, i(band)}, 64);
  truss.setName(body, "Init Perf");
  return body;
}

/// Each value at the middle of a centred span, else at its lowest, then the given values.
zv::Bytes jp8080CentredBlock(const zv::VelkorSinglePatchTrussWerk& werk, const std::vector<std::pair<zv::SynthPath, int>>& values) {
  const auto& block = *werk.truss();
  zv::Bytes bytes = block.blankBody();
  for (const auto& [path, parm] : block.parms) {
    const auto range = parm.span.range();
    const int centre = -parm.span.dispOff();
    block.setValue(bytes, path, centre > range.lo && centre <= range.hi ? centre : range.lo);
  }
  for (const auto& [path, value] : values) block.setValue(bytes, path, value);
  return bytes;
}

zv::MultiBody jp8080InitGlobal() {
  using namespace zv::sp;
  zv::MultiBody body;
  body[{param}] = jp8080CentredBlock(Velkor::JP8080::jp8080GlobalParamWerk(), {
                                                                                  {{perf, bank}, 1},
                                                                                  {{perf, ctrl, channel}, 15},
                                                                                  {{local}, 1},
                                                                                  {{send, rcv, edit, on}, 1},
                                                                                  {{send, rcv, pgmChange, mode}, 2},
                                                                                  {{tune}, 50},
                                                                              });
  body[{motion}] = jp8080CentredBlock(Velkor::JP8080::jp8080GlobalMotionWerk(), {});
  body[{rcv}] = jp8080CentredBlock(Velkor::JP8080::jp8080GlobalTxRxWerk(), {});
  return body;
}

}  // namespace VelkorResourcesJP8080

bool writeJP8080Resources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJP8080;
  const zv::Bytes voice = jp8080InitVoice();
  return writeResourceFile(folder / "jp8080-voice.syx", Velkor::JP8080::jp8080VoiceWerk().truss()->fileData(voice)) &&
         writeResourceFile(folder / "jp8080-voice-bank.syx", Velkor::JP8080::jp8080VoiceBankWerk().truss()->fileData(
                                                                 zv::BankBody(Velkor::JP8080::jp8080VoiceBankCount, voice))) &&
         writeResourceFile(folder / "jp8080-global.syx", Velkor::JP8080::jp8080GlobalWerk().truss()->fileData(jp8080InitGlobal())) &&
         writeResourceFile(folder / "jp8080-perf.syx", Velkor::JP8080::jp8080PerfWerk().truss()->fileData(jp8080InitPerf()));
}
