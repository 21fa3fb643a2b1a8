// Writes the Fennix library's own resource files into a folder (Fennix/Resources/):
//   blofeld-voice.syx        our initial sound, named "Init": every parameter at the middle of
//       its values where it has one (8' oscillators, centred tuning and balances), else its
//       lowest; one dump to the edit buffer (392 bytes)
//   blofeld-voice-bank.syx   128 copies of it as the bank writer writes them (50,176 bytes)
//   blofeld-multi.syx        our initial multi "Init": part n plays sound n of bank A on MIDI
//       channel n + 1 over the whole keyboard and velocity range, receiving everything (425 bytes)
//   blofeld-multi-bank.syx   128 copies of it (54,400 bytes)
//   blofeld-global.syx       device ID 0, master tune 440 Hz, no transpose, the rest at the
//       middle of its values or its lowest (80 bytes)
// Usage: fennix-resources <folder>

#include <iostream>
#include <string>

#include "Fennix/Blofeld/Blofeld.h"
#include "ResourceFile.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

/// Every parameter at the middle of its values where it has one, else its lowest.
zv::Bytes blofeldMiddle(const zv::SinglePatchTruss& truss, const zv::Parms& parms, int count) {
  zv::Bytes body(count, 0);
  for (const auto& parm : parms) {
    const auto options = parm.span.isOptions() ? parm.span.options() : zv::OptionMap{};
    const auto range = parm.span.range();
    int value = range.lo;
    if (parm.span.isOptions()) value = options.contains(64) ? 64 : options.begin()->first;
    else if (range.contains(64)) value = 64;
    truss.setValue(body, parm.path, value);
  }
  return body;
}

zv::Bytes blofeldInitSound() {
  const auto& truss = *Fennix::Blofeld::soundTruss();
  zv::Bytes body = blofeldMiddle(truss, Fennix::Blofeld::soundParms(), Fennix::Blofeld::soundBodyCount);
  truss.setName(body, "Init");
  return body;
}

zv::Bytes blofeldInitMulti() {
  using namespace zv::sp;
  const auto& truss = *Fennix::Blofeld::multiTruss();
  zv::Bytes body = blofeldMiddle(truss, Fennix::Blofeld::multiParms(), Fennix::Blofeld::multiBodyCount);
  for (int n = 0; n < Fennix::Blofeld::partCount; ++n) {
    const zv::SynthPath p{part, i(n)};
    truss.setValue(body, p + zv::SynthPath{sound}, n);
    truss.setValue(body, p + zv::SynthPath{zv::sp::channel}, n + 2);
    truss.setValue(body, p + zv::SynthPath{key, lo}, 0);
    truss.setValue(body, p + zv::SynthPath{key, hi}, 127);
    truss.setValue(body, p + zv::SynthPath{velo, lo}, 1);
    truss.setValue(body, p + zv::SynthPath{velo, hi}, 127);
    truss.setValue(body, p + zv::SynthPath{mute}, 0);
    for (auto item : {midi, usb, local, bend, modWheel, pressure, sustain, edits, pgmChange}) truss.setValue(body, p + item, 1);
  }
  truss.setName(body, "Init");
  return body;
}

zv::Bytes blofeldInitGlobal() {
  using namespace zv::sp;
  const auto& truss = *Fennix::Blofeld::globalTruss();
  zv::Bytes body = blofeldMiddle(truss, Fennix::Blofeld::globalParms(), Fennix::Blofeld::globalBodyCount);
  truss.setValue(body, {deviceId}, 0);
  truss.setValue(body, {tune}, 64);
  truss.setValue(body, {transpose}, 64);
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
  const zv::Bytes multi = blofeldInitMulti();
  written = written && writeResourceFile(folder / "blofeld-multi.syx", Fennix::Blofeld::multiTruss()->fileData(multi));
  written = written && writeResourceFile(folder / "blofeld-multi-bank.syx",
                                         Fennix::Blofeld::multiBankTruss()->fileData(zv::BankBody(Fennix::Blofeld::multiBankCount, multi)));
  written = written && writeResourceFile(folder / "blofeld-global.syx", Fennix::Blofeld::globalTruss()->fileData(blofeldInitGlobal()));
  if (!written) std::cerr << "could not write into " << folder << "\n";
  return written ? 0 : 1;
}
