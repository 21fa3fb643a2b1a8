// Writes the Omberly library's own resource files into a folder (Omberly/Resources/):
//   dx7-voice.syx        the initial voice, one 163-byte voice message
//   dx7-voice-bank.syx   32 copies of it in one 4104-byte bank message
//   dx7-algorithms.plist the 32 algorithm graphs
//   tx802-aced.syx       the initial additional voice data, one 57-byte message
//   tx802-aced-bank.syx  32 copies of it in one 1128-byte bank message
//   tx802-voice.syx      the initial voice with its additional data, 220 bytes
//   tx802-voice-bank.syx 32 copies of it: bank flag, ACED bank and voice bank, 5239 bytes
//   tx802-perf.syx       the initial performance, one 250-byte message
// Usage: omberly-resources <folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "OmberlyResourcesDX200.h"
#include "OmberlyResourcesFB01.h"
#include "OmberlyResourcesFS1R.h"
#include "OmberlyResourcesOp4.h"
#include "OmberlyResourcesRefaceDX.h"
#include "OmberlyResourcesTG33.h"
#include "OmberlyResourcesTG77.h"
#include "OmberlyResourcesTG77Multi.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResources {

using namespace zv;
using namespace zv::sp;

// The published chart, one entry per algorithm: "ab" is operator a modulating operator b,
// "fab" feedback from a into b, "=n" the (non-feedback) connections of algorithm n.
const char* const chart[32] = {
    "21 65 54 43 f66", "=1 f22",           "32 21 65 54 f66",    "=3 f46",          "21 43 65 f66",    "=5 f56",
    "21 43 53 65 f66", "=7 f44",           "=7 f22",             "32 21 54 64 f33", "=10 f66",         "21 43 53 63 f22",
    "=12 f66",         "21 43 54 64 f66",  "=14 f22",            "21 31 51 43 65 f66", "=16 f22",      "21 31 41 54 65 f33",
    "32 21 64 65 f66", "31 32 54 64 f33",  "31 32 64 65 f33",    "21 63 64 65 f66", "32 64 65 f66",    "63 64 65 f66",
    "64 65 f66",       "32 54 64 f66",     "=26 f33",            "21 54 43 f55",    "43 65 f66",       "54 43 f55",
    "65 f66",          "f66",
};

struct Graph {
  std::vector<int> outputs[7];  // 1-based operators; 0 unused
  std::vector<int> feedback[7];
};

std::vector<Graph> algorithmGraphs() {
  std::vector<Graph> graphs;
  for (const char* entry : chart) {
    Graph g;
    std::istringstream words(entry);
    std::string w;
    while (words >> w) {
      if (w[0] == '=') {
        const Graph& base = graphs.at(static_cast<std::size_t>(std::stoi(w.substr(1)) - 1));
        for (int k = 1; k <= 6; ++k) g.outputs[k] = base.outputs[k];
      } else if (w[0] == 'f') {
        g.feedback[w[1] - '0'].push_back(w[2] - '0');
      } else {
        g.outputs[w[0] - '0'].push_back(w[1] - '0');
      }
    }
    graphs.push_back(g);
  }
  return graphs;
}

std::string plist(const std::vector<Graph>& graphs) {
  auto ints = [](const std::vector<int>& list) {
    if (list.empty()) return std::string("<array/>");
    std::string out = "<array>";
    for (int v : list) out += "<integer>" + std::to_string(v) + "</integer>";
    return out + "</array>";
  };
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n<dict>\n\t<key>algorithms</key>\n\t<array>\n"
      "\t\t<array/>\n";  // element 0: a placeholder; algorithms are counted from 1
  for (const auto& g : graphs) {
    out += "\t\t<array>\n\t\t\t<dict/>\n";  // operator 0: a placeholder; operators are counted from 1
    for (int k = 1; k <= 6; ++k) {
      out += "\t\t\t<dict><key>outputs</key>" + ints(g.outputs[k]) + "<key>feedbackOutputs</key>" + ints(g.feedback[k]) + "</dict>\n";
    }
    out += "\t\t</array>\n";
  }
  return out + "\t</array>\n</dict>\n</plist>\n";
}

// Every operator at full rates, sustaining at full level and silent after release, tuned to
// ratio 1.00 with no detune; only operator 1 heard; the pitch envelope flat at its centre;
// no transposition from middle C.
Bytes initVoice() {
  const auto& truss = *Omberly::DX7::Voice::patchTruss();
  Bytes body = truss.blankBody();
  for (int k = 0; k < 6; ++k) {
    const SynthPath o{op, i(k)};
    for (int j = 0; j < 4; ++j) {
      truss.setValue(body, o + SynthPath{rate, i(j)}, 99);
      truss.setValue(body, o + SynthPath{level, i(j)}, j == 3 ? 0 : 99);
    }
    truss.setValue(body, o + SynthPath{level}, k == 0 ? 99 : 0);
    truss.setValue(body, o + SynthPath{coarse}, 1);
    truss.setValue(body, o + SynthPath{detune}, 7);
  }
  for (int j = 0; j < 4; ++j) {
    truss.setValue(body, {pitch, env, rate, i(j)}, 99);
    truss.setValue(body, {pitch, env, level, i(j)}, 50);
  }
  truss.setValue(body, {transpose}, 24);
  truss.setName(body, "INIT VOICE");
  return body;
}

// No controller modulates anything but the wheel's vibrato; bends span a whole tone.
Bytes initAced() {
  const auto& truss = *Omberly::TX802::ACED::patchTruss();
  Bytes body(49, 0);
  truss.setValue(body, {bend, range}, 2);
  truss.setValue(body, {modWheel, pitch}, 50);
  truss.setValue(body, {breath, pitch, bias}, 50);
  truss.setValue(body, {aftertouch, pitch, bias}, 50);
  return body;
}

// Part t plays voice t of the first bank on channel t, each at full volume over the whole
// keyboard, untransposed and undetuned, on both outputs.
Bytes initPerf() {
  const auto& truss = *Omberly::TX802::Perf::patchTruss();
  Bytes body(116, 0);
  for (int t = 0; t < 8; ++t) {
    const SynthPath p{part, i(t)};
    truss.setValue(body, p + SynthPath{channel, offset}, t);
    truss.setValue(body, p + SynthPath{channel}, t);
    truss.setValue(body, p + SynthPath{voice, bank}, 0);
    truss.setValue(body, p + SynthPath{voice, number}, t);
    truss.setValue(body, p + SynthPath{detune}, 7);
    truss.setValue(body, p + SynthPath{volume}, 99);
    truss.setValue(body, p + SynthPath{out, assign}, 3);
    truss.setValue(body, p + SynthPath{note, lo}, 0);
    truss.setValue(body, p + SynthPath{note, hi}, 127);
    truss.setValue(body, p + SynthPath{note, shift}, 24);
  }
  truss.setName(body, "INIT PERFORMANCE");
  return body;
}

bool write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace OmberlyResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace OmberlyResources;
  if (argc != 2) {
    std::cerr << "usage: omberly-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const Bytes voice = initVoice();
  const Bytes voiceFile = Omberly::DX7::Voice::patchTruss()->fileData(voice);
  const Bytes bankFile = Omberly::DX7::Voice::bankTruss()->fileData(BankBody(32, voice));
  const std::string table = plist(algorithmGraphs());
  const Bytes aced = initAced();
  const Bytes acedFile = Omberly::TX802::ACED::patchTruss()->fileData(aced);
  const Bytes acedBankFile = Omberly::TX802::ACED::bankTruss()->fileData(BankBody(32, aced));
  const MultiBody joined{{{extra}, aced}, {{sp::voice}, voice}};
  const Bytes joinedFile = Omberly::TX802::Voice::patchTruss()->fileData(joined);
  const Bytes joinedBankFile = Omberly::TX802::Voice::bankTruss()->fileData(MultiBankBody(32, joined));
  const Bytes perfFile = Omberly::TX802::Perf::patchTruss()->fileData(initPerf());
  const bool ok = write(folder / "dx7-voice.syx", voiceFile) && write(folder / "dx7-voice-bank.syx", bankFile) &&
                  write(folder / "dx7-algorithms.plist", Bytes(table.begin(), table.end())) &&
                  write(folder / "tx802-aced.syx", acedFile) && write(folder / "tx802-aced-bank.syx", acedBankFile) &&
                  write(folder / "tx802-voice.syx", joinedFile) && write(folder / "tx802-voice-bank.syx", joinedBankFile) &&
                  write(folder / "tx802-perf.syx", perfFile);
  if (!ok) {
    std::cerr << "could not write into " << folder << "\n";
    return 1;
  }
  std::cout << "wrote dx7-voice.syx (" << voiceFile.size() << " bytes), dx7-voice-bank.syx (" << bankFile.size()
            << " bytes), dx7-algorithms.plist (" << table.size() << " bytes), tx802-aced.syx (" << acedFile.size()
            << " bytes), tx802-aced-bank.syx (" << acedBankFile.size() << " bytes), tx802-voice.syx (" << joinedFile.size()
            << " bytes), tx802-voice-bank.syx (" << joinedBankFile.size() << " bytes), tx802-perf.syx (" << perfFile.size()
            << " bytes)\n";
  writeFS1RResources(folder);
  writeFB01Resources(folder);
  writeTG33Resources(folder);
  if (!writeOp4Resources(folder)) return 1;
  writeDX200Resources(folder);
  writeTG77Resources(folder);
  if (!writeRefaceDXResources(folder)) return 1;
  writeTG77MultiResources(folder);
  return 0;
}
