// Writes the Fennix library's own resource files into a folder (Fennix/Resources/):
//   blofeld-voice.syx        our initial Blofeld sound, named "Init": every parameter at the
//       middle of its values where it has one (8' oscillators, centred tuning and balances), else
//       its lowest; one dump to the edit buffer (392 bytes)
//   blofeld-voice-bank.syx   128 copies of it as the bank writer writes them (50,176 bytes)
//   microq-voice.syx         our initial microQ sound, made the same way, named "Init" and of
//       the category "Init"; one dump to the edit buffer (392 bytes)
//   microq-voice-bank.syx    100 copies of it as the bank writer writes them (39,200 bytes)
// Usage: fennix-resources <folder>

#include <iostream>
#include <string>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "ResourceFile.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

zv::Bytes initSound(const zv::SinglePatchTruss& truss, const zv::Parms& parms, int bodyCount) {
  zv::Bytes body(static_cast<std::size_t>(bodyCount), 0);
  for (const auto& parm : parms) {
    const auto options = parm.span.isOptions() ? parm.span.options() : zv::OptionMap{};
    const auto range = parm.span.range();
    int value = range.lo;
    if (parm.span.isOptions()) value = options.contains(64) ? 64 : options.begin()->first;
    else if (range.contains(64)) value = 64;
    truss.setValue(body, parm.path, value);
  }
  truss.setName(body, "Init");
  return body;
}

bool writeSoundAndBank(const std::filesystem::path& folder, const std::string& name, const zv::SinglePatchTruss& truss,
                       const zv::SomeBankTruss<zv::SinglePatchTruss>& bank, const zv::Bytes& sound, int bankCount) {
  return writeResourceFile(folder / (name + ".syx"), truss.fileData(sound)) &&
         writeResourceFile(folder / (name + "-bank.syx"), bank.fileData(zv::BankBody(static_cast<std::size_t>(bankCount), sound)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fennix-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  namespace B = Fennix::Blofeld;
  namespace Q = Fennix::MicroQ;
  const zv::Bytes blofeld = initSound(*B::soundTruss(), B::soundParms(), B::soundBodyCount);
  zv::Bytes microQ = initSound(*Q::soundTruss(), Q::soundParms(), Q::soundBodyCount);
  Q::soundTruss()->setValue(microQ, {zv::sp::category}, 8);  // "Init"
  const bool written = writeSoundAndBank(folder, "blofeld-voice", *B::soundTruss(), *B::soundBankTruss(), blofeld, B::soundBankCount) &&
                       writeSoundAndBank(folder, "microq-voice", *Q::soundTruss(), *Q::soundBankTruss(), microQ, Q::soundBankCount);
  if (!written) std::cerr << "could not write into " << folder << "\n";
  return written ? 0 : 1;
}
