// The D-50 family's pictures among the Velkor library's files, at the size of their selects
// (200 x 70):
//   d50-outmode_1.png ... d50-outmode_4.png      the output modes: the mode's number and the
//       upper ("U") and lower ("L") tone joined to the output; the maker's chart of each mode's
//       routing is not at hand, so the four differ only in their number
//   d50_Structure-1.png ... d50_Structure-7.png  the tone structures: the structure's number
//       and the two partials, each an "S" (synthesizer) or "P" (PCM) box, joined to the output
//   d50-voice.syx  "Init Patch": tones "Init Upper" and "Init Lower", each with both partials
//       on (square waves at C4, the filter open, a full organ-like amp envelope), volume 100,
//       Whole, every value inside its span; seven messages, one a block (518 bytes)
//   d50-voice-bank.syx  64 copies of it as the bank file is written, no reverb data (29,792
//       bytes)

#include "VelkorResourcesD50.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "PngSketch.h"
#include "ResourceFile.h"
#include "Velkor/D50/D50.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesD50 {

/// Which partials are PCM partials in structure n (0-6): the first in 2, 3, 5 and 6, the
/// second in 4, 5 and 6; the editor dims its pages by the same rule.
constexpr std::array<std::array<bool, 2>, 7> d50PcmPartials = {{
    {false, false},
    {false, false},
    {true, false},
    {true, false},
    {false, true},
    {true, true},
    {true, true},
}};

/// The choice's number, then two boxes lettered `first` and `second`, both joined to the output.
zv::Bytes d50TwoSourcePicture(int number, const char* first, const char* second) {
  PngSketch::Canvas canvas(200, 70);
  canvas.rect(0, 0, 200, 70);
  canvas.text(std::to_string(number), 14, 20, 6);
  for (int k = 0; k < 2; ++k) {
    const int left = 50 + 60 * k;
    canvas.rect(left, 15, 40, 30);
    canvas.text(k == 0 ? first : second, left + 15, 23, 3);
    // Each source down to the line both join on the way out.
    canvas.line(left + 20, 45, left + 20, 58);
  }
  canvas.line(70, 58, 180, 58);
  canvas.line(180, 58, 180, 30);
  canvas.line(180, 30, 174, 36);
  canvas.line(180, 30, 186, 36);
  return PngSketch::png(canvas);
}

zv::Bytes d50StructurePicture(int n) {
  const auto& pcm = d50PcmPartials[static_cast<std::size_t>(n)];
  return d50TwoSourcePicture(n + 1, pcm[0] ? "P" : "S", pcm[1] ? "P" : "S");
}

bool d50WritePicture(const std::filesystem::path& path, const zv::Bytes& png) {
  if (!writeResourceFile(path, png)) {
    std::cerr << "could not write " << path << "\n";
    return false;
  }
  return true;
}

using D50Values = std::vector<std::pair<zv::SynthPath, int>>;

/// Where a control rests: an option reading "0" where there is one, else the first; a number
/// shown as 0 where its range allows, else the nearest end.
int d50Neutral(const zv::Parm& p) {
  const auto range = p.span.range();
  if (p.span.isOptions()) {
    for (const auto& [key, text] : p.span.options()) {
      if (text == "0") return key;
    }
    return range.lo;
  }
  return std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

zv::Bytes d50NeutralBlock(const zv::VelkorSinglePatchTrussWerk& werk, const zv::Parms& parms, const D50Values& values) {
  const auto& truss = *werk.truss();
  zv::Bytes block = truss.blankBody();
  for (const auto& p : parms) truss.setValue(block, p.path, d50Neutral(p));
  for (const auto& [path, value] : values) truss.setValue(block, path, value);
  return block;
}

zv::MultiBody d50InitPatch() {
  using namespace zv::sp;
  using Velkor::D50::d50ToneCommonWerk;
  using Velkor::D50::d50TonePartialWerk;
  zv::MultiBody body;
  body[{common}] = d50NeutralBlock(Velkor::D50::d50VoiceCommonWerk(), Velkor::D50::d50VoiceCommonParms(),
                                   {{{volume}, 100}, {{key, mode}, 0}, {{split}, 24}, {{bend}, 2}});
  const zv::Bytes tone = d50NeutralBlock(d50ToneCommonWerk(), Velkor::D50::d50ToneCommonParms(),
                                         {{{partial, i(0), on}, 1}, {{partial, i(1), on}, 1}});
  const zv::Bytes partialBlock = d50NeutralBlock(d50TonePartialWerk(), Velkor::D50::d50TonePartialParms(),
                                                 {{{coarse}, 36},         // C4: the key's own pitch
                                                  {{pitch, keyTrk}, 11},  // "1"
                                                  {{filter, cutoff}, 100},
                                                  {{amp, level}, 100},
                                                  {{amp, env, level, i(0)}, 100},
                                                  {{amp, env, level, i(1)}, 100},
                                                  {{amp, env, level, i(2)}, 100},
                                                  {{amp, env, level, i(3)}, 100},
                                                  {{amp, env, zv::sp::time, i(4)}, 20}});
  const std::pair<zv::SynthPath, const char*> tones[] = {{{hi}, "Init Upper"}, {{lo}, "Init Lower"}};
  for (const auto& [side, name] : tones) {
    zv::Bytes named = tone;
    d50ToneCommonWerk().truss()->setName(named, {}, name);
    body[side + zv::SynthPath{common}] = std::move(named);
    body[side + zv::SynthPath{partial, i(0)}] = partialBlock;
    body[side + zv::SynthPath{partial, i(1)}] = partialBlock;
  }
  Velkor::D50::d50VoiceWerk().truss()->setName(body, "Init Patch");
  return body;
}

}  // namespace VelkorResourcesD50

bool writeD50Resources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesD50;
  for (int n = 0; n < 4; ++n) {
    if (!d50WritePicture(folder / Velkor::D50::d50ImageName("d50-outmode_", n), d50TwoSourcePicture(n + 1, "U", "L"))) {
      return false;
    }
  }
  for (int n = 0; n < 7; ++n) {
    if (!d50WritePicture(folder / Velkor::D50::d50ImageName("d50_Structure-", n), d50StructurePicture(n))) return false;
  }
  std::cout << "wrote d50-outmode_1.png ... d50-outmode_4.png, d50_Structure-1.png ... d50_Structure-7.png\n";
  const zv::MultiBody patch = d50InitPatch();
  if (!writeResourceFile(folder / "d50-voice.syx", Velkor::D50::d50VoiceWerk().truss()->fileData(patch))) return false;
  const zv::MultiBankBody bank(Velkor::D50::d50BankPatchCount, patch);
  return writeResourceFile(folder / "d50-voice-bank.syx", zv::joinedBytes(Velkor::D50::d50BankToMidi().call(bank, nullptr)));
}
