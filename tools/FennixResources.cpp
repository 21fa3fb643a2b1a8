// Writes the Fennix library's own resource files into a folder (Fennix/Resources/):
//   blofeld-voice.syx        our initial sound, named "Init": every parameter at the middle of
//       its values where it has one (8' oscillators, centred tuning and balances), else its
//       lowest; one dump to the edit buffer (392 bytes)
//   blofeld-voice-bank.syx   128 copies of it as the bank writer writes them (50,176 bytes)
// Usage: fennix-resources <folder>

#include <iostream>
#include <string>

#include "Fennix/Blofeld/Blofeld.h"
#include "ResourceFile.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

zv::Bytes blofeldInitSound() {
  const auto& truss = *Fennix::Blofeld::soundTruss();
  zv::Bytes body(Fennix::Blofeld::soundBodyCount, 0);
  for (const auto& parm : Fennix::Blofeld::soundParms()) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fennix-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const zv::Bytes sound = blofeldInitSound();
  bool written = writeResourceFile(folder / "blofeld-voice.syx", Fennix::Blofeld::soundTruss()->fileData(sound));
  const auto& bank = *Fennix::Blofeld::soundBankTruss();
  written = written &&
            writeResourceFile(folder / "blofeld-voice-bank.syx", bank.fileData(zv::BankBody(Fennix::Blofeld::soundBankCount, sound)));
  if (!written) std::cerr << "could not write into " << folder << "\n";
  return written ? 0 : 1;
}
