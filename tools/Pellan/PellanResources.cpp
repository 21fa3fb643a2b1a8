// Writes the Pellan library's own resource files into a folder (Pellan/Resources/):
//   k1-global.syx       the K1 module's settings as JSON text: channel 0 (shown 1), scratch single
//       63 (iD-8), scratch multi 31 (D-8)
//   k1-single.syx       a playable single of our own, "Init": two sources, a saw and a sine an
//       octave up, following the keyboard at their written pitch, a plain organ-like envelope,
//       full volume; every other value at its centre or lowest setting (97 bytes)
//   k1-single-bank.syx  32 copies of that single in one block dump (2,825 bytes)
//   k1-multi.syx        a multi of our own, "Init": part 1 plays single IA-1 from the keyboard,
//       parts 2-8 the singles IA-2 ... IA-8 on MIDI channels 2-8, every zone the whole keyboard,
//       every level full, no transpose or tuning (85 bytes)
//   k1-multi-bank.syx   32 copies of that multi in one block dump (2,441 bytes)
// Usage: pellan-resources <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <variant>
#include <vector>

#include "Pellan/K1/K1.h"
#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace PellanResources {

zv::Bytes k1InitSingle() {
  using namespace zv::sp;
  namespace K1 = Pellan::K1;
  const auto& truss = *K1::singleTruss();
  zv::Bytes body(K1::singleBodyCount, 0);
  // Signed values at their centre (shown 0), everything else at its lowest.
  for (const auto& parm : K1::singleParms()) {
    const auto* rng = std::get_if<zv::ParmSpan::Rng>(&parm.span.kind);
    truss.setValue(body, parm.path, rng && rng->dispOff == -50 ? 50 : parm.span.range().lo);
  }
  truss.setValue(body, {volume}, 99);
  constexpr int waves[] = {13, 0, 13, 0};  // "SAW 1", "SIN 1st"
  constexpr int coarses[] = {84, 96, 84, 96};
  constexpr int levels[] = {100, 60, 100, 60};
  for (int n = 0; n < 4; ++n) {
    const zv::SynthPath source{src, i(n)};
    truss.setValue(body, source + zv::SynthPath{keyTrk}, 1);
    truss.setValue(body, source + zv::SynthPath{coarse}, coarses[n]);
    truss.setValue(body, source + zv::SynthPath{wave}, waves[n]);
    truss.setValue(body, source + zv::SynthPath{level}, levels[n]);
    truss.setValue(body, source + zv::SynthPath{decay}, 60);
    truss.setValue(body, source + zv::SynthPath{sustain}, 90);
    truss.setValue(body, source + zv::SynthPath{release}, 30);
  }
  truss.setName(body, "Init");
  return Pellan::K1::checksummed(body);
}

zv::Bytes k1InitMulti() {
  using namespace zv::sp;
  namespace K1 = Pellan::K1;
  const auto& truss = *K1::multiTruss();
  zv::Bytes body(K1::multiBodyCount, 0);
  truss.setValue(body, {volume}, 99);
  for (int n = 0; n < 8; ++n) {
    const zv::SynthPath p{part, i(n)};
    truss.setValue(body, p + zv::SynthPath{number}, n);
    truss.setValue(body, p + zv::SynthPath{zone, key, hi}, 127);
    truss.setValue(body, p + zv::SynthPath{out}, 1);
    truss.setValue(body, p + zv::SynthPath{mode}, n == 0 ? 0 : 1);
    truss.setValue(body, p + zv::SynthPath{channel}, n);
    truss.setValue(body, p + zv::SynthPath{transpose}, 24);
    truss.setValue(body, p + zv::SynthPath{tune}, 50);
    truss.setValue(body, p + zv::SynthPath{level}, 100);
  }
  truss.setName(body, "Init");
  return Pellan::K1::checksummed(body);
}

}  // namespace PellanResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace PellanResources;
  if (argc != 2) {
    std::cerr << "usage: pellan-resources <folder>\n";
    return 2;
  }
  namespace K1 = Pellan::K1;
  const std::filesystem::path folder = argv[1];
  const zv::Bytes single = k1InitSingle();
  const zv::Bytes multi = k1InitMulti();
  const bool written = writeResourceFile(folder / "k1-global.syx",
                                         zv::JSONPatchTruss::write(zv::JsonBody{{"channel", 0}, {"patch", 63}, {"perf", 31}})) &&
                       writeResourceFile(folder / "k1-single.syx", K1::singleTruss()->fileData(single)) &&
                       writeResourceFile(folder / "k1-single-bank.syx",
                                         K1::singleBankTruss()->fileData(zv::BankBody(K1::singleBankCount, single))) &&
                       writeResourceFile(folder / "k1-multi.syx", K1::multiTruss()->fileData(multi)) &&
                       writeResourceFile(folder / "k1-multi-bank.syx",
                                         K1::multiBankTruss()->fileData(zv::BankBody(K1::multiBankCount, multi)));
  return written ? 0 : 1;
}
