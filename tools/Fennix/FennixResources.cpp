// Writes the Fennix library's own resource files into a folder (Fennix/Resources/):
//   blofeld-voice.syx        our initial Blofeld sound, named "Init" and of the category "Init":
//       a plain sound (below); one dump to the edit buffer (392 bytes)
//   blofeld-voice-bank.syx   128 copies of it as the bank writer writes them (50,176 bytes)
//   blofeld-multi.syx        our initial Blofeld multi "Init": part n plays sound n of bank A on
//       MIDI channel n + 1 over the whole keyboard and velocity range, receiving everything, at
//       120 bpm (425 bytes)
//   blofeld-multi-bank.syx   128 copies of it (54,400 bytes)
//   blofeld-global.syx       device ID 0, master tune 440 Hz, no transpose, the rest made as the
//       sounds are (80 bytes)
//   microq-voice.syx         our initial microQ sound, the same plain sound, named "Init" and of
//       the category "Init"; one dump to the edit buffer (392 bytes)
//   microq-voice-bank.syx    100 copies of it as the bank writer writes them (39,200 bytes)
//   microq-multi.syx         "Init Multi": part n plays sound A n+1 on channel n+1, over all keys
//       and velocities; the rest as the sounds are made (393 bytes)
//   microq-multi-bank.syx    100 copies of it (39,300 bytes)
//   microq-drum.syx          "Init Drums": instrument i plays sound A i+1 on key 36 + i (C1 up),
//       untransposed, centred; the effects and arpeggiator steps as the sound's, 120 bpm (393 bytes)
//   microq-drum-bank.syx     20 copies of it (7,860 bytes)
//   microq-global.syx        device ID 0, channel Omni, tune 440 Hz, no transposition; the rest
//       as the sounds are made (207 bytes)
// The plain sound both instruments start from: oscillator 1 a saw at full level, 8' and centred,
// through filter 1, a 24 dB low pass wide open with no resonance or drive; the other two
// oscillators saws at level 0, sub-oscillators, noise and ring modulation silent; every envelope
// straight to full and held, with a short release; no modulation, effects, glide or unison;
// pitch bend +/-2, keys followed fully; the arpeggiator off, at 120 bpm, with plain steps.
// Usage: fennix-resources <folder>

#include <iostream>
#include <string>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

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
  truss.setValue(body, {tempo}, 55);  // 120 bpm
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

/// The plain sound of the header, over what `initBody` made; each value where the sound has the
/// parameter (the two instruments' tables share most paths and bytes).
void plainSound(const zv::SinglePatchTruss& truss, zv::Bytes& body) {
  using namespace zv::sp;
  using Path = zv::SynthPath;
  const auto set = [&](const Path& path, int value) {
    if (truss.parm(path)) truss.setValue(body, path, value);
  };
  const auto each = [&](const Path& block, int count, const std::vector<std::pair<Path, int>>& values) {
    for (int n = 0; n < count; ++n) {
      for (const auto& [path, value] : values) set(block + Path{i(n)} + path, value);
    }
  };
  constexpr int saw = 2, lowPass24 = 1, eightFoot = 64, centre = 64, bendTwo = 66, fullKeys = 96, full = 127;
  each({osc}, 3,
       {{{octave}, eightFoot},
        {{coarse}, centre},
        {{fine}, centre},
        {{bend}, bendTwo},
        {{keyTrk}, fullKeys},
        {{fm, src}, 0},
        {{fm, amt}, 0},
        {{shape}, saw},
        {{pw, src}, 0},
        {{pw, amt}, centre},
        {{sub, freq, divide}, 0},
        {{sub, volume}, 0},
        {{level}, 0},
        {{balance}, 0},
        {{limitWT}, 0},
        {{sample}, 0},
        {{zv::sp::sync}, 0}});
  set({osc, i(0), level}, full);
  set({pitch, src}, 0);
  set({pitch, amt}, centre);
  for (const Path& item : {Path{glide, on}, Path{glide, mode}, Path{glide, rate}, Path{mono}, Path{unison}, Path{unison, detune}})
    set(item, 0);
  for (const Path& item : {Path{noise, level}, Path{noise, balance}, Path{ringMod, level}, Path{ringMod, balance},
                           Path{noise, zv::sp::select, i(0)}, Path{noise, zv::sp::select, i(1)}})
    set(item, 0);
  set({noise, color}, centre);
  each({filter}, 2,
       {{{type}, lowPass24},
        {{cutoff}, full},
        {{reson}, 0},
        {{drive}, 0},
        {{drive, curve}, 0},
        {{keyTrk}, centre},
        {{env, amt}, centre},
        {{velo}, centre},
        {{cutoff, src}, 0},
        {{cutoff, amt}, centre},
        {{fm, src}, 0},
        {{fm, amt}, 0},
        {{pan}, centre},
        {{pan, src}, 0},
        {{pan, amt}, centre}});
  set({filter, routing}, 0);
  set({volume}, full);
  set({amp, velo}, centre);
  set({amp, mod, src}, 0);
  set({amp, mod, amt}, centre);
  each({fx}, 2, {{{type}, 0}, {{mix}, 0}});
  each({lfo}, 3,
       {{{shape}, 0}, {{zv::sp::sync}, 0}, {{zv::sp::clock}, 0}, {{phase}, 0}, {{delay}, 0}, {{fade}, centre}, {{keyTrk}, centre}});
  each({env}, 4,
       {{{mode}, 0},
        {{trigger}, 0},
        {{attack}, 0},
        {{attack, level}, full},
        {{decay}, 0},
        {{sustain}, full},
        {{decay2}, 0},
        {{sustain2}, full},
        {{release}, 16}});
  each({modif}, 4, {{{src, i(0)}, 0}, {{src, i(1)}, 0}, {{op}, 0}, {{const_}, centre}});
  for (const Path& slots : {Path{mod}, Path{hi, mod}, Path{lo, mod}}) each(slots, 16, {{{src}, 0}, {{dest}, 0}, {{amt}, centre}});
  for (const Path& item : {Path{arp, mode}, Path{arp, pattern}, Path{arp, note}, Path{arp, octave}, Path{arp, direction},
                           Path{arp, sortOrder}, Path{arp, velo}, Path{arp, legato}, Path{arp, pattern, reset}})
    set(item, 0);
  set({arp, pattern, length}, 15);
  set({arp, tempo}, 55);  // 120 bpm
  each({arp}, 16, {{{step}, 0}, {{glide}, 0}});
  microQPlainSteps(truss, body);
}

zv::Bytes blofeldSound() {
  namespace B = Fennix::Blofeld;
  using namespace zv::sp;
  const auto& truss = *B::soundTruss();
  zv::Bytes body = initBody(truss, B::soundParms(), B::soundBodyCount);
  plainSound(truss, body);
  // Its clock and note length are named lists: sixteenths.
  truss.setValue(body, {arp, zv::sp::clock}, 5);
  truss.setValue(body, {arp, length}, 5);
  truss.setValue(body, {category}, 0);  // "Init"
  return body;
}

zv::Bytes microQSound() {
  namespace Q = Fennix::MicroQ;
  using namespace zv::sp;
  const auto& truss = *Q::soundTruss();
  zv::Bytes body = initBody(truss, Q::soundParms(), Q::soundBodyCount);
  plainSound(truss, body);
  truss.setValue(body, {category}, 8);  // "Init"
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
  truss.setValue(body, {arp, tempo}, 55);  // 120 bpm
  truss.setValue(body, {arp, pattern, length}, 15);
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
  const zv::Bytes blofeld = blofeldSound();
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
