// The LA family's initial data among the Velkor library's files, our own values:
//   d10-system.syx  the keyboards' system: master tune 440.0 Hz, reverb "Hall 1" at time 4
//       and level 5; parts 1-8 on channels 2-9 with 3 partials reserved each, the rhythm part
//       on channel 10 with 8; every part at level 100 and centred; one data set at 10 00 00
//       for device 16 (60 bytes)
//   d110-tone.syx  a tone: "Warm Saws", two detuned saw partials (1 and 2) through a gently
//       opening filter, partials 3 and 4 switched off; five data sets at 04 00 00 (296 bytes)
//   la-tone-bank.syx  the tone memory: that tone in all 64 slots, named "Tone i01" to
//       "Tone i64" after their slots (18,944 bytes)
//   d110-patch.syx  the D-110's "Init Patch": part n on channel n and on preset tone A-n, the
//       rhythm part on channel 10 with the rhythm tones; every part at level 80, centred, in
//       tune (no key shift, fine tune at its middle), bend 2, over the whole keyboard; three
//       partials reserved for each part and eight for the rhythm; reverb "Hall 1" at time 4
//       and level 5; ten data sets from 03 00 00 (276 bytes)
//   d110-patch-bank.syx  64 copies of that patch in the memory's layout (8,832 bytes)
//   la-patch.syx  the keyboards' "Init Patch": whole keyboard, both tones preset A-1 in tune
//       with bend 2, balance at the middle, level 100, reverb as above, split at C4; one data
//       set at 03 04 00 (48 bytes)
//   la-patch-bank.syx  128 copies of that patch (6,144 bytes)
//   la-timbre.syx  a keyboard timbre: preset tone A-1, no key shift, fine tune at its middle,
//       bend 2 (18 bytes)
//   la-timbre-bank.syx  128 copies of that timbre (2,304 bytes)
//   d10-struct_1.png ... d10-struct_13.png  the structures, at the size of their selects
//       (160 x 60): the structure's number and the pair's two partials, each an "S"
//       (synthesizer) or "P" (PCM) box by the rule the editor follows, joined to the output

#include "VelkorResourcesLA.h"

#include <iostream>
#include <string>

#include "PngSketch.h"
#include "ResourceFile.h"
#include "Velkor/LA/LA.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesLA {

zv::Bytes laInitSystem() {
  using namespace zv::sp;
  const auto& truss = *Velkor::LA::laSystemWerk().truss();
  zv::Bytes body(50, 0);
  truss.setValue(body, {tune}, 64);
  truss.setValue(body, {reverb, type}, 2);
  truss.setValue(body, {reverb, zv::sp::time}, 3);
  truss.setValue(body, {reverb, level}, 5);
  for (int n = 0; n < 8; ++n) {
    truss.setValue(body, {part, i(n), reserve}, 3);
    truss.setValue(body, {part, i(n), channel}, n + 1);
    truss.setValue(body, {part, i(n), level}, 100);
    truss.setValue(body, {part, i(n), pan}, 7);
  }
  truss.setValue(body, {part, rhythm, reserve}, 8);
  truss.setValue(body, {part, rhythm, channel}, 9);
  truss.setValue(body, {part, rhythm, level}, 100);
  return body;
}

/// One partial of the initial tone: a saw at concert pitch, `fineTune` off centre.
void laInitPartial(const zv::MultiPatchTruss& truss, zv::MultiBody& body, int n, int fineTune) {
  using namespace zv::sp;
  const zv::SynthPath at{tone, i(n)};
  const auto set = [&](const zv::SynthPath& path, int value) { truss.setValue(body, at + path, value); };
  set({coarse}, 36);
  set({fine}, fineTune);
  set({pitch, keyTrk}, 11);
  set({bend}, 1);
  set({wave}, 1);
  set({pw, velo}, 7);
  for (int k = -1; k < 4; ++k) set({pitch, env, level, i(k)}, 50);
  set({pitch, lfo, rate}, 55);
  set({pitch, lfo, mod, sens}, 40);
  set({cutoff}, 45);
  set({reson}, 6);
  set({filter, keyTrk}, 7);
  set({filter, bias, pt}, 64);
  set({filter, bias, level}, 7);
  set({filter, env, depth}, 45);
  set({filter, env, velo}, 40);
  const int filterTimes[] = {25, 50, 60, 50, 45};
  const int filterLevels[] = {100, 70, 55, 40};
  for (int k = 0; k < 5; ++k) set({filter, env, zv::sp::time, i(k)}, filterTimes[k]);
  for (int k = 0; k < 4; ++k) set({filter, env, level, i(k)}, filterLevels[k]);
  set({amp, level}, 90);
  set({amp, velo, sens}, 65);
  set({amp, bias, pt, i(0)}, 64);
  set({amp, bias, level, i(0)}, 12);
  set({amp, bias, pt, i(1)}, 0);
  set({amp, bias, level, i(1)}, 12);
  const int ampTimes[] = {5, 40, 50, 60, 40};
  const int ampLevels[] = {100, 90, 85, 80};
  for (int k = 0; k < 5; ++k) set({amp, env, zv::sp::time, i(k)}, ampTimes[k]);
  for (int k = 0; k < 4; ++k) set({amp, env, level, i(k)}, ampLevels[k]);
}

zv::MultiBody laInitTone() {
  using namespace zv::sp;
  const auto& truss = *Velkor::LA::laToneWerk().truss();
  zv::MultiBody body = truss.core.initBodyData;
  truss.setName(body, "Warm Saws");
  truss.setValue(body, {common, structure, i(0)}, 0);
  truss.setValue(body, {common, structure, i(1)}, 0);
  truss.setValue(body, {common, tone, i(0), on}, 1);
  truss.setValue(body, {common, tone, i(1), on}, 1);
  truss.setValue(body, {common, env, sustain}, 0);
  for (int n = 0; n < 4; ++n) laInitPartial(truss, body, n, n % 2 == 0 ? 46 : 54);
  return body;
}

/// The tone memory a fresh bank holds: that tone in every slot, each named after its slot as
/// the grid names it, "Tone i01" to "Tone i64".
zv::MultiBankBody laInitToneBank() {
  const auto& truss = *Velkor::LA::laToneWerk().truss();
  const zv::MultiBody tone = laInitTone();
  zv::MultiBankBody bank;
  for (int slot = 0; slot < Velkor::LA::laToneBankCount; ++slot) {
    zv::MultiBody named = tone;
    truss.setName(named, "Tone " + Velkor::LA::laToneSlotName(slot));
    bank.push_back(std::move(named));
  }
  return bank;
}

/// A part that plays its tone as it is: no key shift, fine tune at its middle, bend 2.
void laCentredTimbre(const zv::SinglePatchTruss& truss, zv::Bytes& body, int group, int number) {
  using namespace zv::sp;
  truss.setValue(body, {tone, zv::sp::group}, group);
  truss.setValue(body, {tone, zv::sp::number}, number);
  truss.setValue(body, {tune}, 24);
  truss.setValue(body, {fine}, 50);
  truss.setValue(body, {bend}, 2);
}

zv::Bytes laInitTimbre() {
  const auto& truss = *Velkor::LA::laTimbreWerk().truss();
  zv::Bytes body = truss.blankBody();
  laCentredTimbre(truss, body, 0, 0);
  return body;
}

zv::MultiBody d110InitPatch() {
  using namespace zv::sp;
  const auto& timbre = *Velkor::LA::d110TimbreWerk().truss();
  const auto part = [&](int group, int number) {
    zv::Bytes body = timbre.blankBody();
    laCentredTimbre(timbre, body, group, number);
    timbre.setValue(body, {out, level}, 80);
    timbre.setValue(body, {pan}, 7);
    timbre.setValue(body, {key, lo}, 0);
    timbre.setValue(body, {key, hi}, 127);
    return body;
  };
  zv::MultiBody body;
  for (int n = 0; n < 8; ++n) body[{zv::sp::part, i(n)}] = part(0, n);
  // The rhythm part plays the rhythm tones.
  body[{zv::sp::part, rhythm}] = part(3, 0);
  const auto& commonTruss = *Velkor::LA::d110PatchCommonWerk().truss();
  zv::Bytes common = commonTruss.blankBody();
  commonTruss.setValue(common, {reverb, type}, 2);
  commonTruss.setValue(common, {reverb, zv::sp::time}, 3);
  commonTruss.setValue(common, {reverb, level}, 5);
  for (int n = 0; n < 8; ++n) {
    commonTruss.setValue(common, {zv::sp::part, i(n), reserve}, 3);
    commonTruss.setValue(common, {zv::sp::part, i(n), channel}, n);
  }
  commonTruss.setValue(common, {zv::sp::part, rhythm, reserve}, 8);
  commonTruss.setValue(common, {zv::sp::part, rhythm, channel}, 9);
  body[{zv::sp::common}] = common;
  Velkor::LA::d110PatchWerk().truss()->setName(body, "Init Patch");
  return body;
}

zv::Bytes laInitKeyboardPatch() {
  using namespace zv::sp;
  const auto& truss = *Velkor::LA::laKeyboardPatchWerk().truss();
  zv::Bytes body = truss.blankBody();
  for (const auto side : {lo, hi}) {
    truss.setValue(body, {side, tone, group}, 0);
    truss.setValue(body, {side, tone, number}, 0);
    truss.setValue(body, {side, tune}, 24);
    truss.setValue(body, {side, fine}, 50);
    truss.setValue(body, {side, bend}, 2);
  }
  truss.setValue(body, {split, pt}, 24);
  truss.setValue(body, {reverb, type}, 2);
  truss.setValue(body, {reverb, zv::sp::time}, 3);
  truss.setValue(body, {reverb, level}, 5);
  truss.setValue(body, {balance}, 50);
  truss.setValue(body, {level}, 100);
  truss.setName(body, "Init Patch");
  return body;
}

zv::Bytes laStructurePicture(int structure) {
  PngSketch::Canvas canvas(160, 60);
  canvas.rect(0, 0, 160, 60);
  const std::string number = std::to_string(structure + 1);
  canvas.text(number, 26 - PngSketch::Canvas::textWidth(number, 5) / 2, 18, 5);
  for (int k = 0; k < 2; ++k) {
    const int left = 58 + 44 * k;
    canvas.rect(left, 10, 30, 24);
    canvas.text(Velkor::LA::laIsPcmPartial(structure, k) ? "P" : "S", left + 11, 15, 3);
    // Each partial down to the line both join on the way out.
    canvas.line(left + 15, 34, left + 15, 48);
  }
  canvas.line(73, 48, 148, 48);
  canvas.line(148, 48, 148, 22);
  canvas.line(148, 22, 143, 27);
  canvas.line(148, 22, 153, 27);
  return PngSketch::png(canvas);
}

}  // namespace VelkorResourcesLA

bool writeLAResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesLA;
  if (!writeResourceFile(folder / "d10-system.syx", Velkor::LA::laSystemWerk().truss()->fileData(laInitSystem()))) return false;
  if (!writeResourceFile(folder / "d110-tone.syx", Velkor::LA::laToneWerk().truss()->fileData(laInitTone())) ||
      !writeResourceFile(folder / "la-tone-bank.syx", Velkor::LA::laToneBankWerk().truss()->fileData(laInitToneBank()))) {
    return false;
  }
  using namespace Velkor::LA;
  const zv::MultiBody patch = d110InitPatch();
  const zv::Bytes keyboardPatch = laInitKeyboardPatch();
  const zv::Bytes timbre = laInitTimbre();
  if (!writeResourceFile(folder / "d110-patch.syx", d110PatchWerk().truss()->fileData(patch)) ||
      !writeResourceFile(folder / "d110-patch-bank.syx",
                         d110PatchBankWerk().truss()->fileData(zv::MultiBankBody(d110PatchBankCount, patch))) ||
      !writeResourceFile(folder / "la-patch.syx", laKeyboardPatchWerk().truss()->fileData(keyboardPatch)) ||
      !writeResourceFile(folder / "la-patch-bank.syx",
                         laKeyboardPatchBankWerk().truss()->fileData(zv::BankBody(laKeyboardPatchBankCount, keyboardPatch))) ||
      !writeResourceFile(folder / "la-timbre.syx", laTimbreWerk().truss()->fileData(timbre)) ||
      !writeResourceFile(folder / "la-timbre-bank.syx", laTimbreBankWerk().truss()->fileData(zv::BankBody(laTimbreBankCount, timbre)))) {
    return false;
  }
  const auto& names = Velkor::LA::laStructureImages();
  for (int n = 0; n < static_cast<int>(names.size()); ++n) {
    const auto path = folder / names[static_cast<std::size_t>(n)];
    if (!writeResourceFile(path, laStructurePicture(n))) {
      std::cerr << "could not write " << path << "\n";
      return false;
    }
  }
  return true;
}
