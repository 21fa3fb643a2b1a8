// Writes the Access library's own resource files into a folder (Access/Resources/):
//   virusa-voice.syx       an initial single of our own, "- Init -": both oscillators following
//       the keys normally, semitones and every bipolar value centred, volume 100, the filter
//       open; one dump to the edit buffer (10 00 40, 267 bytes)
//   virusa-voice-bank.syx  128 copies of it, dumps 10 01 k (34,176 bytes)
//   virusa-global.syx      global settings of our own: device id 16 "Omni", global channel 1,
//       master tune centred, the single in play, display contrast halfway; one dump 12 01 66
//       (267 bytes)
//   virusa-multi.syx       "Init Multi": part n on MIDI channel n + 1 over the whole keyboard,
//       every part on and taking volume and program changes, everything shown around a centre
//       centred, 120 bpm; one dump to the edit buffer (11 00 00, 267 bytes)
//   virusa-multi-bank.syx  128 copies of it, dumps 11 01 k (34,176 bytes)
//   virusb-voice.syx, virusb-voice-bank.syx, virusb-global.syx, virusb-multi.syx,
//   virusb-multi-bank.syx  the same five for the Virus B, made the same way over its tables (its
//       added values at 0, the lowest setting or off, or centred where shown around a centre)
// Usage: access-resources <folder>

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusB/VirusB.h"
#include "ResourceFile.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

// Every value shown around a centre starts there; the rest at 0, the lowest setting or off.
zv::Bytes virusCentredBody(const zv::SinglePatchTruss& truss) {
  zv::Bytes body(Access::VirusA::voiceBodyCount, 0);
  for (const auto& [path, parm] : truss.parms) {
    if (!parm.b) continue;
    if (const auto* rng = std::get_if<zv::Parm::Span::Rng>(&parm.span.kind); rng && rng->dispOff == -64) {
      body[static_cast<std::size_t>(*parm.b)] = 64;
    }
  }
  return body;
}

zv::Bytes virusInitVoice(const zv::SinglePatchTruss& truss) {
  using namespace zv::sp;
  zv::Bytes body = virusCentredBody(truss);
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), keyTrk}, 96},     {{osc, i(1), keyTrk}, 96},  {{volume}, 100},
      {{filter, i(0), cutoff}, 127}, {{osc, i(0), shape}, 64},   {{osc, i(1), shape}, 64},
      {{osc, level}, 127},           {{amp, env, sustain}, 127}, {{tempo}, 57},
      {{filter, keyTrk, start}, 60},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "- Init -");
  return body;
}

zv::Bytes virusInitGlobal(const zv::SinglePatchTruss& truss) {
  using namespace zv::sp;
  zv::Bytes body(Access::VirusA::voiceBodyCount, 0);
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{deviceId}, 16}, {{channel}, 0}, {{tune}, 64}, {{part, number}, 64}, {{contrast}, 64}};
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

zv::Bytes virusInitMulti(const zv::SinglePatchTruss& truss) {
  using namespace zv::sp;
  zv::Bytes body = virusCentredBody(truss);
  // 120 bpm, the delay and every part on both sides of output 1.
  truss.setValue(body, {zv::sp::clock}, 57);
  truss.setValue(body, {delay, out}, 1);
  for (int n = 0; n < 16; ++n) {
    const std::vector<std::pair<zv::SynthPath, int>> values{{{channel}, n}, {{key, lo}, 0},     {{key, hi}, 127},     {{out}, 1},
                                                            {{on}, 1},      {{rcv, volume}, 1}, {{rcv, pgmChange}, 1}};
    for (const auto& [path, value] : values) truss.setValue(body, zv::SynthPath{part, i(n)} + path, value);
  }
  truss.setName(body, "Init Multi");
  return body;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: access-resources <folder>\n";
    return 2;
  }
  namespace VA = Access::VirusA;
  namespace VB = Access::VirusB;
  const std::filesystem::path folder = argv[1];
  // The Virus B's files are made the same way, over its own tables.
  const auto model = [&](const std::string& prefix, const VA::GlobalTrussRef& global, const VA::VoiceTrussRef& voiceTruss,
                         const VA::VoiceBankRef& voiceBank, const VA::MultiTrussRef& multiTruss, const VA::MultiBankRef& multiBank) {
    const zv::Bytes voice = virusInitVoice(*voiceTruss);
    const zv::Bytes multi = virusInitMulti(*multiTruss);
    return writeResourceFile(folder / (prefix + "-voice.syx"), voiceTruss->fileData(voice)) &&
           writeResourceFile(folder / (prefix + "-voice-bank.syx"), voiceBank->fileData(zv::BankBody(VA::voiceBankCount, voice))) &&
           writeResourceFile(folder / (prefix + "-global.syx"), global->fileData(virusInitGlobal(*global))) &&
           writeResourceFile(folder / (prefix + "-multi.syx"), multiTruss->fileData(multi)) &&
           writeResourceFile(folder / (prefix + "-multi-bank.syx"), multiBank->fileData(zv::BankBody(VA::voiceBankCount, multi)));
  };
  const bool written = model("virusa", VA::virusAGlobalTruss(), VA::virusAVoiceTruss(), VA::virusAVoiceBankTruss(), VA::virusAMultiTruss(),
                             VA::virusAMultiBankTruss()) &&
                       model("virusb", VB::virusBGlobalTruss(), VB::virusBVoiceTruss(), VB::virusBVoiceBankTruss(), VB::virusBMultiTruss(),
                             VB::virusBMultiBankTruss());
  if (!written) std::cerr << "could not write the resources into " << folder << "\n";
  return written ? 0 : 1;
}
