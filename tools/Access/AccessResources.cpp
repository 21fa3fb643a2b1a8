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
//   virusc-voice.syx       the Virus C's initial single, "- Init -", made the same way (the third
//       oscillator off at its middle pitch, the EQ flat); one dump 10 00 40 (267 bytes)
//   virusc-voice-bank.syx  128 copies of it, dumps 10 01 k (34,176 bytes)
//   virusc-global.syx      the Virus C's global settings of our own, as a fresh instrument's:
//       device id 1, global channel 1, master tune and transpose centred, equal temperament,
//       keyboard local on, the mod wheel on controller 1 and the pedals on 4 and 64, key
//       pressure halfway, program changes and MIDI volume received, MIDI clock Auto, knobs
//       jumping, display contrast halfway, master volume full; one dump 12 01 66 (267 bytes)
//   virusc-multi.syx, virusc-multi-bank.syx  the Virus C's "Init Multi" and 128 copies of it, made
//       as the Virus A's (each part's pan left to its single); dumps 11 00 00 and 11 01 k
//   virusti-voice.syx      the Virus TI's initial voice, "Init": the same sound, every value inside
//       its span (the delay and reverb modes 1); one two-page dump 10 00 40 (524 bytes)
//   virusti-voice-bank.syx 128 of them named "Init 1" ... "Init 128", dumps 10 01 k (67,072 bytes)
//   virusb-voice.syx, virusb-voice-bank.syx, virusb-global.syx, virusb-multi.syx,
//   virusb-multi-bank.syx  the same five for the Virus B, made the same way over its tables (its
//       added values at 0, the lowest setting or off, or centred where shown around a centre)
//   virusti-multi.syx      the TI's multi block "Init Multi": part k on channel k + 1, every part on
//       over the whole keyboard at 120 BPM; one dump 11 00 00 (267 bytes)
//   virusti-embedded-multi.syx       that multi with the initial voice on all 16 parts: 11 00 00,
//       then 10 00 k (8,651 bytes)
//   virusti-embedded-multi-bank.syx  16 of them, 11 32 s and 10 20+s k (138,416 bytes)
//   virusti-global.syx               the TI's global settings as JSON text: channel 0, device id 16
//       (Omni), what the messages carry when the settings hold none
//   virusti-snow-global.syx          the Snow's global settings as JSON text: channel 0, device id 16
//   virusti-snow-embedded-multi.syx  that multi with the initial voice on the Snow's 4 parts (2,363 bytes)
//   virusti-snow-embedded-multi-bank.syx  64 of them (151,232 bytes)
// Usage: access-resources <folder>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace AccessResources {

// Every value shown around a centre starts there; the rest at 0, the lowest setting or off.
zv::Bytes virusCentredBody(const zv::SinglePatchTruss& truss, int size = Access::VirusA::voiceBodyCount) {
  zv::Bytes body(static_cast<std::size_t>(size), 0);
  for (const auto& [path, parm] : truss.parms) {
    if (!parm.b) continue;
    if (parm.span.dispOff() == -64) body[static_cast<std::size_t>(*parm.b)] = 64;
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

// Every global edit that goes out whole (the knob display, eight changes, a push) sends the
// entire body: zero would silence the instrument, turn its keyboard off and detune it.
zv::Bytes virusCInitGlobal() {
  using namespace zv::sp;
  const auto& truss = *Access::VirusC::virusCGlobalTruss();
  zv::Bytes body(Access::VirusA::voiceBodyCount, 0);
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{key, local}, 1},
      {{key, transpose}, 64},
      {{key, modWheel}, 1},
      {{key, pedal, i(0)}, 4},
      {{key, pedal, i(1)}, 64},
      {{key, pressure, sens}, 64},
      {{global, pgmChange, on}, 1},
      {{multi, pgmChange, on}, 1},
      {{global, volume, on}, 1},
      {{tune}, 64},
      {{midi, zv::sp::clock, rcv}, 1},
      {{knob, mode}, 1},
      {{contrast}, 64},
      {{volume}, 127},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

zv::Bytes virusCInitVoice() {
  using namespace zv::sp;
  const auto& truss = *Access::VirusC::virusCVoiceTruss();
  zv::Bytes body = virusCentredBody(truss);
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), keyTrk}, 96},
      {{osc, i(1), keyTrk}, 96},
      {{volume}, 100},
      {{filter, i(0), cutoff}, 127},
      {{osc, i(0), shape}, 64},
      {{osc, i(1), shape}, 64},
      {{amp, env, sustain}, 127},
      {{tempo}, 57},
      {{filter, keyTrk, start}, 60},
      {{osc, i(2), semitone}, 64},
      {{eq, mid, gain}, 64},
      {{eq, lo, gain}, 64},
      {{eq, hi, gain}, 64},
      {{arp, zv::sp::clock}, 5},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "- Init -");
  return body;
}

// The centred body with every other value moved into its span (the modes counted from 1 start
// at 1) and the same sound as the Virus C's initial single.
zv::Bytes virusTIInitVoice() {
  using namespace zv::sp;
  namespace TI = Access::VirusTI;
  const auto& truss = *TI::voicePatchTruss();
  zv::Bytes body = virusCentredBody(truss, TI::voiceBodyCount);
  for (const auto& [path, parm] : truss.parms) {
    const int v = truss.getValue(body, path).value_or(0);
    const auto options = parm.span.options();
    if (parm.span.isOptions() && !options.contains(v)) truss.setValue(body, path, options.begin()->first);
    const auto range = parm.span.range();
    if (!parm.span.isOptions() && (v < range.lo || v > range.hi)) truss.setValue(body, path, std::clamp(v, range.lo, range.hi));
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), keyTrk}, 96},     {{osc, i(1), keyTrk}, 96},   {{volume}, 100},
      {{filter, i(0), cutoff}, 127}, {{amp, env, sustain}, 127},  {{tempo}, 57},
      {{osc, i(0), semitone}, 64},   {{osc, i(1), semitone}, 64}, {{osc, i(2), semitone}, 64},
      {{eq, mid, gain}, 64},         {{eq, lo, gain}, 64},        {{eq, hi, gain}, 64},
      {{arp, zv::sp::clock}, 5},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init");
  return body;
}

zv::BankBody virusTIInitBank() {
  const auto& truss = *Access::VirusTI::voicePatchTruss();
  zv::BankBody bank;
  for (int k = 0; k < Access::VirusTI::voiceBankCount; ++k) {
    zv::Bytes voice = virusTIInitVoice();
    truss.setName(voice, "Init " + std::to_string(k + 1));
    bank.push_back(std::move(voice));
  }
  return bank;
}

zv::Bytes virusTIInitMulti() {
  using namespace zv::sp;
  namespace TI = Access::VirusTI;
  const auto& truss = *TI::multiCommonTruss();
  zv::Bytes body(Access::VirusA::voiceBodyCount, 0);
  truss.setValue(body, {zv::sp::clock}, 57);
  for (int k = 0; k < TI::multiParts; ++k) {
    const zv::SynthPath strip{part, i(k)};
    const std::vector<std::pair<zv::SynthPath, int>> values{
        {{channel}, k}, {{key, hi}, 127}, {{transpose}, 64},  {{detune}, 64},
        {{volume}, 64}, {{on}, 1},        {{rcv, volume}, 1}, {{rcv, pgmChange}, 1},
    };
    for (const auto& [path, value] : values) truss.setValue(body, strip + path, value);
  }
  truss.setName(body, "Init Multi");
  return body;
}

zv::MultiBody virusTIInitEmbeddedMulti() {
  namespace TI = Access::VirusTI;
  zv::MultiBody body{{{zv::sp::common}, virusTIInitMulti()}};
  for (int k = 0; k < TI::multiParts; ++k) body[{zv::sp::part, zv::sp::i(k)}] = virusTIInitVoice();
  return body;
}

zv::MultiBody virusTISnowInitEmbeddedMulti() {
  zv::MultiBody body{{{zv::sp::common}, virusTIInitMulti()}};
  for (int k = 0; k < 4; ++k) body[{zv::sp::part, zv::sp::i(k)}] = virusTIInitVoice();
  return body;
}

}  // namespace AccessResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace AccessResources;
  if (argc != 2) {
    std::cerr << "usage: access-resources <folder>\n";
    return 2;
  }
  namespace VA = Access::VirusA;
  namespace VC = Access::VirusC;
  namespace TI = Access::VirusTI;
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
  const bool written =
      model("virusa", VA::virusAGlobalTruss(), VA::virusAVoiceTruss(), VA::virusAVoiceBankTruss(), VA::virusAMultiTruss(),
            VA::virusAMultiBankTruss()) &&
      model("virusb", VB::virusBGlobalTruss(), VB::virusBVoiceTruss(), VB::virusBVoiceBankTruss(), VB::virusBMultiTruss(),
            VB::virusBMultiBankTruss()) &&
      writeResourceFile(folder / "virusc-voice.syx", VC::virusCVoiceTruss()->fileData(virusCInitVoice())) &&
      writeResourceFile(folder / "virusc-voice-bank.syx",
                        VC::virusCVoiceBankTruss(1)->fileData(zv::BankBody(VC::virusCBankCount, virusCInitVoice()))) &&
      writeResourceFile(folder / "virusc-global.syx", VC::virusCGlobalTruss()->fileData(virusCInitGlobal())) &&
      writeResourceFile(folder / "virusc-multi.syx", VC::virusCMultiTruss()->fileData(virusInitMulti(*VC::virusCMultiTruss()))) &&
      writeResourceFile(folder / "virusc-multi-bank.syx",
                        VC::virusCMultiBankTruss()->fileData(zv::BankBody(VC::virusCBankCount, virusInitMulti(*VC::virusCMultiTruss())))) &&
      writeResourceFile(folder / "virusti-global.syx", zv::JSONPatchTruss::write(zv::JsonBody{{"channel", 0}, {"deviceId", 16}})) &&
      writeResourceFile(folder / "virusti-voice.syx", TI::voicePatchTruss()->fileData(virusTIInitVoice())) &&
      writeResourceFile(folder / "virusti-voice-bank.syx", TI::voiceBankTruss()->fileData(virusTIInitBank())) &&
      writeResourceFile(folder / "virusti-multi.syx", TI::multiCommonTruss()->fileData(virusTIInitMulti())) &&
      writeResourceFile(folder / "virusti-embedded-multi.syx", TI::embeddedMultiTruss()->fileData(virusTIInitEmbeddedMulti())) &&
      writeResourceFile(folder / "virusti-embedded-multi-bank.syx",
                        TI::embeddedMultiBankTruss()->fileData(std::vector<zv::MultiBody>(TI::multiSlots, virusTIInitEmbeddedMulti())));
  namespace Snow = Access::VirusTISnow;
  const bool snowWritten = written &&
                           writeResourceFile(folder / "virusti-snow-global.syx",
                                             zv::JSONPatchTruss::write(zv::JsonBody{{"channel", 0}, {"deviceId", 16}})) &&
                           writeResourceFile(folder / "virusti-snow-embedded-multi.syx",
                                             Snow::embeddedMultiTruss()->fileData(virusTISnowInitEmbeddedMulti())) &&
                           writeResourceFile(
                               folder / "virusti-snow-embedded-multi-bank.syx",
                               Snow::multiBankTruss()->fileData(std::vector<zv::MultiBody>(64, virusTISnowInitEmbeddedMulti())));
  if (!snowWritten) std::cerr << "could not write the resources into " << folder << "\n";
  return snowWritten ? 0 : 1;
}
