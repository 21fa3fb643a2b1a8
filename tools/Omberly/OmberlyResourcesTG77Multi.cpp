// The SY77/TG77's initial data beside the voice, each as one edit-buffer dump:
//   tg77-multi-common.syx  204 bytes: "Init Multi", parts 1-16 on internal voices 1-16 on
//                          channels of their own, volume 100, centred tuning, pan by the
//                          voice, both group outputs; effects through (mode 1, types 0)
//   tg77-multi.syx         272 bytes: that multi common, then a Multi Extra in dynamic mode
//                          whose static limits would give each part 1 AFM and 2 AWM notes
//   tg77-pan.syx            61 bytes: "Center", a pan that stays in the middle
//   tg77-system.syx         98 bytes: device number 1, channel 1, local on, centred tuning,
//                          greeting "Zorvane" / "SY77 TG77"

#include "OmberlyResourcesTG77Multi.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesTG77Multi {

using namespace zv;
using namespace zv::sp;
namespace TG77 = Omberly::TG77;

Bytes initCommon() {
  const auto& truss = *TG77::Multi::Common::patchTruss();
  Bytes body(170, 0);
  const auto set = [&](const SynthPath& path, int value) { truss.setValue(body, path, value); };
  set({fx, mode}, 1);
  for (int n = 0; n < 2; ++n) {
    for (int k = 0; k < 4; ++k) set({fx, chorus, i(n), param, i(k)}, TG77::chorusTypeDefaults[0][k]);
    for (int k = 0; k < 3; ++k) set({fx, reverb, i(n), param, i(k)}, TG77::reverbTypeDefaults[0][k]);
  }
  for (int p = 0; p < 16; ++p) {
    set({i(p), on}, 1);
    set({i(p), out, i(0)}, 1);
    set({i(p), out, i(1)}, 1);
    set({i(p), voice, number}, p);
    set({i(p), volume}, 100);
    set({i(p), fine}, 64);
    set({i(p), note, shift}, 64);
  }
  truss.setName(body, "Init Multi");
  return body;
}

Bytes initExtra() {
  const auto& truss = *TG77::Multi::Extra::patchTruss();
  Bytes body(34, 0);
  for (int p = 0; p < 16; ++p) {
    truss.setValue(body, {i(p), fm}, 1);
    truss.setValue(body, {i(p), wave}, 2);
  }
  return body;
}

Bytes initPan() {
  const auto& truss = *TG77::Pan::patchTruss();
  Bytes body(27, 0);
  const auto set = [&](const SynthPath& path, int value) { truss.setValue(body, path, value); };
  for (int k = 0; k < 4; ++k) set({rate, i(k)}, 63);
  set({release, rate, i(0)}, 63);
  set({release, rate, i(1)}, 63);
  for (int k = -1; k < 4; ++k) set({level, i(k)}, 32);
  set({release, level, i(0)}, 32);
  set({release, level, i(1)}, 32);
  truss.setName(body, "Center");
  return body;
}

Bytes initSystem() {
  const auto& truss = *TG77::System::patchTruss();
  Bytes body(64, 0);
  const auto set = [&](const SynthPath& path, int value) { truss.setValue(body, path, value); };
  set({note, shift}, 64);
  set({fine}, 64);
  set({modWheel}, 1);
  set({foot}, 4);
  set({edit}, 1);
  set({local}, 1);
  set({deviceId}, 1);
  set({pgm, mode}, 1);
  truss.setName(body, {hi}, "Zorvane");
  truss.setName(body, {lo}, "SY77 TG77");
  return body;
}

void write(const std::filesystem::path& file, const Bytes& data) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("could not write " + file.string());
  std::cout << "wrote " << file.filename().string() << " (" << data.size() << " bytes)\n";
}

}  // namespace OmberlyResourcesTG77Multi

void writeTG77MultiResources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesTG77Multi;
  const Bytes common = initCommon();
  write(folder / "tg77-multi-common.syx", TG77::Multi::Common::patchTruss()->fileData(common));
  write(folder / "tg77-multi.syx", TG77::Multi::patchTruss()->fileData(MultiBody{{{sp::common}, common}, {{extra}, initExtra()}}));
  write(folder / "tg77-pan.syx", TG77::Pan::patchTruss()->fileData(initPan()));
  write(folder / "tg77-system.syx", TG77::System::patchTruss()->fileData(initSystem()));
}
