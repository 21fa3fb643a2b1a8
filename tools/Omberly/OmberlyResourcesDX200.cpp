// The DX200's initial files:
//   dx200-pattern.syx  the initial pattern, its 16 messages (2495 bytes) for device 0: the DX7
//                      initial voice and its additional data, every block value at the middle
//                      of its range, the tempo at 120, every step playing with a gate of one
//                      step, the first effect type
//   dx200-pattern-bank.syx  128 copies of it as the bank sends them (312208 bytes)
//   dx200-system.syx   the system settings: every channel 1, the effect gate at 64, loop
//                      forward; one dump (21 bytes)

#include "OmberlyResourcesDX200.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "Omberly/DX200/DX200FX.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX200/DX200Pattern.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesDX200 {

using namespace zv;
using namespace zv::sp;

Bytes centred(const SinglePatchTruss& truss) {
  Bytes body(static_cast<std::size_t>(truss.core.initBodyData.size()), 0);
  for (const auto& [path, parm] : truss.parms) {
    const auto r = parm.span.range();
    truss.setValue(body, path, (r.lo + r.hi + 1) / 2);
  }
  return body;
}

MultiBody initPattern() {
  MultiBody body;
  for (const auto& [path, truss] : Omberly::DX200::patternTrussMap()) {
    const bool dx7 = path == Omberly::DX200::patternVcedPath() || path == Omberly::DX200::patternAcedPath();
    body.emplace(path, dx7 ? truss->core.initBodyData : centred(*truss));
  }
  Omberly::DX200::voiceCommon2Truss()->setValue(body[{common, extra}], {tempo}, 120);
  // The middle of a range is no sound setting everywhere: steps would start muted, gates would
  // be out of their table and the effect would be a type the instrument does not have. Every
  // step plays for one step's length, and the effect is the first of the table.
  const SynthPath sequences[] = {{voice, seq}, {rhythm, i(0)}, {rhythm, i(1)}, {rhythm, i(2)}};
  for (const auto& seqPath : sequences) {
    const auto* truss = Omberly::DX200::patternTrussDict().at(seqPath).get();
    for (int n = 0; n < 16; ++n) {
      truss->setValue(body[seqPath], {i(n), mute}, 0);
      truss->setValue(body[seqPath], {i(n), gate, lo}, 64);
      truss->setValue(body[seqPath], {i(n), gate, hi}, 0);
    }
  }
  const int fxType = Omberly::DX200::Rhythm::FX::fxDefs().front().value;
  const SynthPath fxPath{voice, fx};
  const auto* effect = Omberly::DX200::patternTrussDict().at(fxPath).get();
  effect->setValue(body[fxPath], {type, hi}, fxType >> 8);
  effect->setValue(body[fxPath], {type, lo}, fxType & 0xFF);
  return body;
}

void write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("could not write " + file.string());
}

// The system settings as the instrument starts from nothing, the effect gate inside its span.
Bytes initSystem() {
  const auto& truss = *Omberly::DX200::systemTruss();
  Bytes body = truss.blankBody();
  truss.setValue(body, {fx, gate}, 64);
  return body;
}

}  // namespace OmberlyResourcesDX200

void writeDX200Resources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesDX200;
  const Bytes system = Omberly::DX200::systemTruss()->fileData(initSystem());
  write(folder / "dx200-system.syx", system);
  std::cout << "wrote dx200-system.syx (" << system.size() << " bytes)\n";
  const Bytes pattern = Omberly::DX200::patternTruss()->fileData(initPattern());
  const Bytes bank = Omberly::DX200::patternBankTruss()->fileData(MultiBankBody(128, initPattern()));
  write(folder / "dx200-pattern.syx", pattern);
  write(folder / "dx200-pattern-bank.syx", bank);
  std::cout << "wrote dx200-pattern.syx (" << pattern.size() << " bytes), dx200-pattern-bank.syx (" << bank.size() << " bytes)\n";
}
