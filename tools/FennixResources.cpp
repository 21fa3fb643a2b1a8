// Writes the Fennix library's own resource files into a folder (Fennix/Resources/):
//   blofeld-voice.syx        our initial Blofeld sound, named "Init": every parameter at the
//       middle of its values where it has one (8' oscillators, centred tuning and balances), else
//       its lowest; one dump to the edit buffer (392 bytes)
//   blofeld-voice-bank.syx   128 copies of it as the bank writer writes them (50,176 bytes)
//   blofeld-multi.syx        our initial Blofeld multi "Init": part n plays sound n of bank A on
//       MIDI channel n + 1 over the whole keyboard and velocity range, receiving everything (425 bytes)
//   blofeld-multi-bank.syx   128 copies of it (54,400 bytes)
//   blofeld-global.syx       device ID 0, master tune 440 Hz, no transpose, the rest made as the
//       sounds are (80 bytes)
//   microq-voice.syx         our initial microQ sound, made the same way, named "Init" and of
//       the category "Init", and playable: oscillator 1 a saw through a 24 dB low pass, every
//       oscillator following the keys (100%), arpeggiator steps at plain accent, length and
//       timing; one dump to the edit buffer (392 bytes)
//   microq-voice-bank.syx    100 copies of it as the bank writer writes them (39,200 bytes)
//   microq-multi.syx         "Init Multi": part n plays sound A n+1 on channel n+1, over all keys
//       and velocities; the rest as the sounds are made (393 bytes)
//   microq-multi-bank.syx    100 copies of it (39,300 bytes)
//   microq-drum.syx          "Init Drums": instrument i plays sound A i+1 on key 36 + i (C1 up),
//       untransposed, centred; the effects and arpeggiator steps as the sound's (393 bytes)
//   microq-drum-bank.syx     20 copies of it (7,860 bytes)
//   microq-global.syx        device ID 0, channel Omni, tune 440 Hz, no transposition; the rest
//       as the sounds are made (207 bytes)
// Usage: fennix-resources <folder>

#include <iostream>
#include <string>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace FennixResources {

zv::Bytes initBody(const zv::SinglePatchTruss& truss, const zv::Parms& parms, int bodyCount, const std::string& name = "Init") {
  zv::Bytes body(static_cast<std::size_t>(bodyCount), 0);
  for (const auto& parm : parms) {
    const auto options = parm.span.isOptions() ? parm.span.options() : zv::OptionMap{};
    const auto range = parm.span.range();
    int value = range.lo;
    if (parm.span.isOptions()) value = options.contains(64) ? 64 : options.begin()->first;
    else if (range.contains(64)) value = 64;
    truss.setValue(body, parm.path, value);
  }
  if (truss.namePackIso()) truss.setName(body, name);
  return body;
}

zv::Bytes blofeldMulti() {
  namespace B = Fennix::Blofeld;
  using namespace zv::sp;
  const auto& truss = *B::multiTruss();
  zv::Bytes body = initBody(truss, B::multiParms(), B::multiBodyCount);
  for (int n = 0; n < B::partCount; ++n) {
    const auto set = [&](zv::SynthPath path, int value) { truss.setValue(body, zv::SynthPath{part, i(n)} + path, value); };
    set({bank}, 0);
    set({sound}, n);
    set({channel}, n + 2);
    set({key, lo}, 0);
    set({key, hi}, 127);
    set({velo, lo}, 1);
    set({velo, hi}, 127);
    set({mute}, 0);
    for (auto item : {midi, usb, local, bend, modWheel, pressure, sustain, edits, pgmChange}) set({item}, 1);
  }
  return body;
}

zv::Bytes blofeldGlobal() {
  namespace B = Fennix::Blofeld;
  const auto& truss = *B::globalTruss();
  zv::Bytes body = initBody(truss, B::globalParms(), B::globalBodyCount);
  truss.setValue(body, {zv::sp::deviceId}, 0);
  truss.setValue(body, {zv::sp::tune}, 64);
  truss.setValue(body, {zv::sp::transpose}, 64);
  return body;
}

zv::Bytes microQMulti() {
  namespace Q = Fennix::MicroQ;
  using namespace zv::sp;
  const auto& truss = *Q::multiTruss();
  zv::Bytes body = initBody(truss, Q::multiParms(), Q::multiBodyCount, "Init Multi");
  for (int n = 0; n < 16; ++n) {
    const auto set = [&](zv::SynthPath path, int value) { truss.setValue(body, zv::SynthPath{part, i(n)} + path, value); };
    set({bank}, 0);
    set({number}, n);
    set({channel}, n + 2);
    set({on}, 1);
    set({velo, lo}, 1);
    set({velo, hi}, 127);
    set({key, lo}, 0);
    set({key, hi}, 127);
  }
  return body;
}

/// Every arpeggiator step at its middle accent, length and timing ("-", "0", "0"), in place of
/// the silent, legato, random lowest values.
void microQPlainSteps(const zv::SinglePatchTruss& truss, zv::Bytes& body) {
  using namespace zv::sp;
  for (int s = 0; s < 16; ++s) {
    for (auto item : {accent, length, timing}) truss.setValue(body, {arp, i(s), item}, 4);
  }
}

zv::Bytes microQSound() {
  namespace Q = Fennix::MicroQ;
  using namespace zv::sp;
  const auto& truss = *Q::soundTruss();
  zv::Bytes body = initBody(truss, Q::soundParms(), Q::soundBodyCount);
  truss.setValue(body, {category}, 8);  // "Init"
  truss.setValue(body, {osc, i(0), shape}, 2);
  truss.setValue(body, {filter, i(0), type}, 1);
  for (int n = 0; n < 3; ++n) truss.setValue(body, {osc, i(n), keyTrk}, 96);
  microQPlainSteps(truss, body);
  return body;
}

zv::Bytes microQDrum() {
  namespace Q = Fennix::MicroQ;
  using namespace zv::sp;
  const auto& truss = *Q::drumTruss();
  zv::Bytes body = initBody(truss, Q::drumParms(), Q::drumBodyCount, "Init Drums");
  for (int n = 0; n < 32; ++n) {
    truss.setValue(body, {part, i(n), number}, n);
    truss.setValue(body, {part, i(n), key}, 36 + n);
  }
  microQPlainSteps(truss, body);
  return body;
}

zv::Bytes microQGlobal() {
  namespace Q = Fennix::MicroQ;
  const auto& truss = *Q::globalTruss();
  zv::Bytes body = initBody(truss, Q::globalParms(), Q::globalBodyCount);
  truss.setValue(body, {zv::sp::deviceId}, 0);
  truss.setValue(body, {zv::sp::channel}, 0);
  return body;
}

bool writeSoundAndBank(const std::filesystem::path& folder, const std::string& name, const zv::SinglePatchTruss& truss,
                       const zv::SomeBankTruss<zv::SinglePatchTruss>& bank, const zv::Bytes& sound, int bankCount) {
  return writeResourceFile(folder / (name + ".syx"), truss.fileData(sound)) &&
         writeResourceFile(folder / (name + "-bank.syx"), bank.fileData(zv::BankBody(static_cast<std::size_t>(bankCount), sound)));
}

}  // namespace FennixResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace FennixResources;
  if (argc != 2) {
    std::cerr << "usage: fennix-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  namespace B = Fennix::Blofeld;
  namespace Q = Fennix::MicroQ;
  const zv::Bytes blofeld = initBody(*B::soundTruss(), B::soundParms(), B::soundBodyCount);
  const zv::Bytes microQ = microQSound();
  const bool written = writeSoundAndBank(folder, "blofeld-voice", *B::soundTruss(), *B::soundBankTruss(), blofeld, B::soundBankCount) &&
                       writeSoundAndBank(folder, "microq-voice", *Q::soundTruss(), *Q::soundBankTruss(), microQ, Q::soundBankCount) &&
                       writeSoundAndBank(folder, "microq-multi", *Q::multiTruss(), *Q::multiBankTruss(), microQMulti(),
                                         Q::multiBankCount) &&
                       writeSoundAndBank(folder, "microq-drum", *Q::drumTruss(), *Q::drumBankTruss(), microQDrum(), Q::drumBankCount) &&
                       writeResourceFile(folder / "microq-global.syx", Q::globalTruss()->fileData(microQGlobal())) &&
                       writeSoundAndBank(folder, "blofeld-multi", *B::multiTruss(), *B::multiBankTruss(), blofeldMulti(),
                                         B::multiBankCount) &&
                       writeResourceFile(folder / "blofeld-global.syx", B::globalTruss()->fileData(blofeldGlobal()));
  if (!written) std::cerr << "could not write into " << folder << "\n";
  return written ? 0 : 1;
}
