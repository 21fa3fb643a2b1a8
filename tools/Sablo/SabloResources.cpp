// Writes the Sablo library's own resource files into a folder (Sablo/Resources/):
//   proteus1-voice.syx       "Init", a plain preset of our own: the primary layer plays
//       instrument 1 over the whole keyboard at full volume with its envelope on and full
//       sustain, the secondary layer, the three links (-1) and every modulation off, every
//       other value inside its span;
//       128 parameter messages (1,280 bytes)
//   proteus1-voice-bank.syx  that preset as the dumps of the user presets 64-127 (16,960 bytes)
//   proteus1-map.syx         program change k selects user preset k + 64; one message (262 bytes)
//   proteus1-global.syx      basic channel 1, full volume, device ID 0, "Multi" mode with every
//       channel on, every other value the lowest its span holds; 176 messages (1,760 bytes)
//   proteus1-tuning.syx      equal temperament, key n at 64n; one dump (262 bytes)
//   proteus2000-arp.syx      "Init Pattern": steps 1-8 play the note as played at every
//       repeat's first, step 9 ends the pattern, every duration "1/16"; one dump (285 bytes)
//   proteus2000-voice.syx    "Init Preset": every value inside its span, the lowest it holds
//       or 0, every layer over the whole keyboard, velocity and realtime ranges with its filter
//       off and its volume envelope open, links and arpeggiator off; one edit-buffer dump
//       (1,607 bytes)
//   proteus2000-setup.syx    "Init Setup": 32 parts, each on at full volume, centred, its effects
//       sends as its preset's, program changes received; tempo 120, bend 2, MIDI mode Multi,
//       every other value the lowest its span holds (FX types 1, output format 1); one dump
//       (977 bytes)
//   proteus2000-map.syx      program p selects user preset p; one dump (519 bytes)
//   proteus2000-tuning.syx   equal temperament as table 0; one bulk dump (408 bytes)
//   proteus2000-presets.txt, -instruments.txt, -arps.txt, -riffs.txt  the Proteus 2000 family's
//       ROM name lists: one section "@@ <rom> <count>" for each stock ROM of the twelve models,
//       holding numbered stand-ins ("Preset 0" ...) as many as the numeric menus offer, until
//       the instrument maker's lists replace them
//   proteus2-voice.syx, proteus2-voice-bank.syx  the same preset and bank for the Proteus/2,
//       whose instrument at menu position 1 is "Arco Basses" (ROM 1, number 1)
// Usage: sablo-resources <folder>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "Sablo/P2K/P2K.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Proteus/Proteus1.h"
#include "Sablo/Proteus/Proteus2.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace SabloResources {

namespace Voice = Sablo::Proteus::Voice;

/// Every value the lowest its span holds, or 0 where that lies inside, then `values`.
zv::Bytes sabloBody(const zv::SinglePatchTruss& truss, int count, const std::vector<std::pair<zv::SynthPath, int>>& values) {
  zv::Bytes body(static_cast<std::size_t>(count), 0);
  for (const auto& [path, parm] : truss.parms) {
    const auto range = parm.span.range();
    truss.setValue(body, path, std::clamp(0, range.lo, range.hi));
  }
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

zv::Bytes proteusInitVoice(const zv::SinglePatchTruss& truss) {
  using namespace zv::sp;
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{i(0), wave}, 1},
      {{i(0), volume}, 127},
      {{i(0), key, hi}, 127},
      {{i(1), key, hi}, 127},
      {{i(0), sustain}, 99},
      {{i(0), release}, 12},
      {{i(0), env, on}, 1},
      {{key, hi, i(0)}, 127},
      {{key, hi, i(1)}, 127},
      {{key, hi, i(2)}, 127},
      {{key, hi, i(3)}, 127},
      {{key, mid}, 60},
      {{cross, pt}, 60},
      {{bend}, 2},
      {{velo, curve}, 5},
      // Links off: a link of 0 would layer preset 0 over every preset made from this one.
      {{zv::sp::link, i(0)}, -1},
      {{zv::sp::link, i(1)}, -1},
      {{zv::sp::link, i(2)}, -1},
  };
  zv::Bytes body = sabloBody(truss, Voice::bodyCount, values);
  truss.setName(body, "Init");
  return body;
}

zv::Bytes proteusInitMap() {
  namespace Map = Sablo::Proteus1::Map;
  std::vector<std::pair<zv::SynthPath, int>> values;
  for (int k = 0; k < Map::entryCount; ++k) values.push_back({{zv::sp::i(k)}, k + Voice::firstUserPreset});
  return sabloBody(*Map::patchTruss(), Map::bodyCount, values);
}

zv::Bytes proteusInitGlobal() {
  using namespace zv::sp;
  namespace Global = Sablo::Proteus::Global;
  std::vector<std::pair<zv::SynthPath, int>> values{{{volume}, 127}, {{midi, mode}, 2}};
  for (int n = 0; n < 16; ++n) values.push_back({{i(n), midi, on}, 1});
  return sabloBody(*Global::patchTruss(), Global::bodyCount, values);
}

zv::Bytes proteusInitTuning() {
  namespace Tuning = Sablo::Proteus::Tuning;
  std::vector<std::pair<zv::SynthPath, int>> values;
  for (int n = 0; n < Tuning::keyCount; ++n) values.push_back({Tuning::keyPath(n), 64 * n});
  return sabloBody(*Tuning::patchTruss(), Tuning::bodyCount, values);
}

zv::Bytes p2kInitArp() {
  namespace Arp = Sablo::P2K::ArpPattern;
  using namespace zv::sp;
  std::vector<std::pair<zv::SynthPath, int>> values;
  for (int k = 0; k < Arp::stepCount; ++k) values.push_back({{step, i(k), length}, 16});
  values.push_back({{step, i(8), note}, Arp::endValue});
  const auto& truss = *Arp::patchTruss();
  zv::Bytes body = sabloBody(truss, Arp::bodyCount, values);
  // The frame of a pattern: its step count, values per step and the word after them.
  const zv::Bytes frame = Arp::initBody();
  std::copy(frame.begin(), frame.begin() + Arp::stepsByte, body.begin());
  truss.setName(body, "Init Pattern");
  return body;
}

zv::Bytes p2kInitVoice(const zv::SinglePatchTruss& truss) {
  namespace Voice = Sablo::P2K::Voice;
  using namespace zv::sp;
  std::vector<std::pair<zv::SynthPath, int>> values{{{arp, on}, 0}, {{zv::sp::link, i(0), preset}, -1}, {{zv::sp::link, i(1), preset}, -1}};
  for (int n = 0; n < Voice::layerCount; ++n) {
    for (const auto range : {key, velo, cross}) values.push_back({{layer, i(n), range, hi}, 127});
    values.push_back({{layer, i(n), filter, type}, 127});
    values.push_back({{layer, i(n), filter, freq}, 255});
    values.push_back({{layer, i(n), env, i(0), mode}, 1});
    for (const auto segment : {attack, decay}) {
      values.push_back({{layer, i(n), env, i(0), segment, i(0), level}, 100});
      values.push_back({{layer, i(n), env, i(0), segment, i(1), level}, 100});
    }
  }
  zv::Bytes body = sabloBody(truss, Voice::bodyByteCount, values);
  truss.setName(body, "Init Preset");
  return body;
}

zv::Bytes p2kInitSetup() {
  namespace Setup = Sablo::P2K::Setup;
  using namespace zv::sp;
  std::vector<std::pair<zv::SynthPath, int>> values{{{tempo}, 120}, {{bend}, 2}, {{midi, mode}, 2}};
  for (int n = 0; n < Setup::maxPartCount; ++n) {
    for (const auto& [path, value] :
         std::vector<std::pair<zv::SynthPath, int>>{{{on}, 1}, {{volume}, 127}, {{pan}, 64}, {{mix}, -1}, {{pgmChange, on}, 1}}) {
      zv::SynthPath full{part, i(n)};
      full.append(path);
      values.push_back({full, value});
    }
  }
  const auto& truss = *Setup::patchTruss();
  zv::Bytes body = sabloBody(truss, Setup::bodyCount, values);
  Sablo::P2K::setValue14(body, Setup::partCountIndex, Setup::maxPartCount);
  truss.setName(body, "Init Setup");
  return body;
}

zv::Bytes p2kInitMap() {
  namespace Map = Sablo::P2K::Map;
  std::vector<std::pair<zv::SynthPath, int>> values;
  for (int p = 0; p < Map::programCount; ++p) values.push_back({{zv::sp::pgm, zv::sp::i(p), zv::sp::preset}, p});
  return sabloBody(*Map::patchTruss(), Map::bodyCount, values);
}

/// Stand-in names "<stem> 0" ... for every stock ROM of the family, `count` to a ROM.
zv::Bytes p2kStandInNames(const char* stem, int count) {
  const Sablo::P2K::Model& (*models[])() = {
      &Sablo::B3::model,          &Sablo::B3Turbo::model,      &Sablo::MoPhatt::model,     &Sablo::Orbit3::model,
      &Sablo::PlanetEarth::model, &Sablo::Proteus1000::model,  &Sablo::Proteus2000::model, &Sablo::TurboPhatt::model,
      &Sablo::VintagePro::model,  &Sablo::Virtuoso2000::model, &Sablo::XL1Turbo::model,    &Sablo::XtremeLead1::model,
  };
  std::set<int> roms;
  for (const auto model : models) roms.insert(model().stockRomId);
  std::string text;
  for (const int rom : roms) {
    text += "@@ " + std::to_string(rom) + " " + std::to_string(count) + "\n";
    for (int n = 0; n < count; ++n) text += std::string(stem) + " " + std::to_string(n) + "\n";
  }
  return zv::Bytes(text.begin(), text.end());
}

bool p2kWriteNames(const std::filesystem::path& folder) {
  namespace P2K = Sablo::P2K;
  return writeResourceFile(folder / "proteus2000-presets.txt", p2kStandInNames("Preset", P2K::presetMax + 1)) &&
         writeResourceFile(folder / "proteus2000-instruments.txt", p2kStandInNames("Instrument", P2K::instrumentMax + 1)) &&
         writeResourceFile(folder / "proteus2000-arps.txt", p2kStandInNames("Arp", P2K::arpMax + 1)) &&
         writeResourceFile(folder / "proteus2000-riffs.txt", p2kStandInNames("Riff", P2K::Voice::seqMax + 1));
}

// The initial preset over a model's instruments (its wave at menu position 1) and the bank of it.
bool proteusWriteVoiceFiles(const std::filesystem::path& folder, const std::string& model, const zv::Parms& parms) {
  const auto truss = Voice::patchTruss(parms, std::nullopt);
  const auto bank = Voice::bankTruss(truss, std::nullopt);
  const zv::Bytes voice = proteusInitVoice(*truss);
  return writeResourceFile(folder / (model + "-voice.syx"), truss->fileData(voice)) &&
         writeResourceFile(folder / (model + "-voice-bank.syx"), bank->fileData(zv::BankBody(Voice::bankCount, voice)));
}

}  // namespace SabloResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace SabloResources;
  if (argc != 2) {
    std::cerr << "usage: sablo-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool written = proteusWriteVoiceFiles(folder, "proteus1", Sablo::Proteus1::Voice::parms()) &&
                       proteusWriteVoiceFiles(folder, "proteus2", Sablo::Proteus2::Voice::parms());
  const bool more = written &&
                    writeResourceFile(folder / "proteus1-map.syx", Sablo::Proteus1::Map::patchTruss()->fileData(proteusInitMap())) &&
                    writeResourceFile(folder / "proteus1-global.syx",
                                      Sablo::Proteus::Global::patchTruss()->fileData(proteusInitGlobal())) &&
                    writeResourceFile(folder / "proteus1-tuning.syx", Sablo::Proteus::Tuning::patchTruss()->fileData(proteusInitTuning()));
  const auto p2kVoice = Sablo::P2K::Voice::patchTruss(4);
  const bool p2k = p2kWriteNames(folder) &&
                   writeResourceFile(folder / "proteus2000-arp.syx", Sablo::P2K::ArpPattern::patchTruss()->fileData(p2kInitArp())) &&
                   writeResourceFile(folder / "proteus2000-voice.syx", p2kVoice->fileData(p2kInitVoice(*p2kVoice))) &&
                   writeResourceFile(folder / "proteus2000-setup.syx", Sablo::P2K::Setup::patchTruss()->fileData(p2kInitSetup())) &&
                   writeResourceFile(folder / "proteus2000-map.syx", Sablo::P2K::Map::patchTruss()->fileData(p2kInitMap())) &&
                   writeResourceFile(folder / "proteus2000-tuning.syx",
                                     Sablo::P2K::Tuning::patchTruss()->fileData(Sablo::P2K::Tuning::initBody()));
  return more && p2k ? 0 : 1;
}
