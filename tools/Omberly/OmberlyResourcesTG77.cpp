// The SY77/TG77's initial voice and the randomiser's template voices:
//   tg77-voice.syx        one 466-byte dump of a voice of mode 0 ("1AFM mono"), algorithm 1
//                         routed as choosing it routes it: the stack its picture draws
//   tg77a-1.syx ... -45   the same voice with element 0 set to algorithm 1-45 and that
//                         algorithm's default operator routing, every used input at full level
//   tg77-algo-1.png ... -45   the algorithm pictures, drawn from the algorithm table
//   tg77-fx-mode-0.png ... -3  the effect mode pictures: the mode's number and name in a frame
//   tg77-fm-wave-1.png ... -16  the operator wave pictures, at their select's size (55 x 48):
//                         the wave's number (numberedChoicePicture)
// One AFM element with only operator 1 sounding, a plain sine at ratio 1.00 with an organ-like
// envelope, no filtering, no effects, both outputs on, the full key and velocity range. The
// modulators are silent but connected, so that raising one is heard as the picture shows it.

#include "OmberlyResourcesTG77.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "AlgorithmPicture.h"
#include "ChoicePicture.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Voice.h"
#include "PngSketch.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesTG77 {

using namespace zv;
using namespace zv::sp;

/// The sound every voice written here shares, its operators not yet routed.
Bytes plainVoice() {
  const auto& truss = *Omberly::TG77::voicePatchTruss();
  Bytes body(Omberly::TG77::voiceBodyCount, 0);
  const auto set = [&](const SynthPath& path, int value) { truss.setValue(body, path, value); };
  set({structure}, 0);
  set({common, bend}, 2);
  set({common, volume}, 127);
  set({common, out, sp::select}, 1);
  for (int n = 0; n < 2; ++n) {
    const SynthPath c{fx, chorus, i(n)};
    for (int k = 0; k < 4; ++k) set(c + SynthPath{param, i(k)}, Omberly::TG77::chorusTypeDefaults[0][k]);
    const SynthPath r{fx, reverb, i(n)};
    for (int k = 0; k < 3; ++k) set(r + SynthPath{param, i(k)}, Omberly::TG77::reverbTypeDefaults[0][k]);
  }

  const SynthPath e{element, i(0)};
  set(e + SynthPath{common, level}, 127);
  set(e + SynthPath{common, note, shift}, 64);
  set(e + SynthPath{common, note, lo}, 0);
  set(e + SynthPath{common, note, hi}, 127);
  set(e + SynthPath{common, velo, lo}, 1);
  set(e + SynthPath{common, velo, hi}, 127);
  set(e + SynthPath{common, pan}, 32);
  set(e + SynthPath{common, out, i(0)}, 1);
  set(e + SynthPath{common, out, i(1)}, 1);

  const SynthPath afm = e + SynthPath{fm, common};
  for (const SynthPath& centre : {SynthPath{level, i(-1)}, SynthPath{level, i(0)}, SynthPath{level, i(1)}, SynthPath{level, i(2)},
                                  SynthPath{release, level, i(0)}}) {
    set(afm + SynthPath{pitch, env} + centre, 64);
  }
  for (int k = 0; k < 3; ++k) set(afm + SynthPath{pitch, env, rate, i(k)}, 63);
  set(afm + SynthPath{pitch, env, release, rate, i(0)}, 63);
  set(afm + SynthPath{pitch, env, range}, 1);

  for (int o = 0; o < 6; ++o) {
    const SynthPath opPath = e + SynthPath{fm, op, i(o)};
    for (int k = 0; k < 4; ++k) set(opPath + SynthPath{rate, i(k)}, 63);
    set(opPath + SynthPath{release, rate, i(0)}, 40);
    set(opPath + SynthPath{release, rate, i(1)}, 40);
    for (int k = 0; k < 4; ++k) set(opPath + SynthPath{level, i(k)}, 63);
    set(opPath + SynthPath{level, i(-1)}, 0);
    set(opPath + SynthPath{level}, o == 0 ? 127 : 0);
    set(opPath + SynthPath{coarse}, 1);
    for (int k = 0; k < 4; ++k) {
      set(opPath + SynthPath{level, scale, pt, i(k)}, 24 + 24 * k);
      set(opPath + SynthPath{level, scale, offset, i(k)}, 128);
    }
  }

  for (int f = 0; f < 2; ++f) {
    const SynthPath filterPath = e + SynthPath{fm, filter, i(f)};
    set(filterPath + SynthPath{cutoff}, 127);
    for (int k = 0; k < 4; ++k) set(filterPath + SynthPath{env, rate, i(k)}, 63);
    for (const SynthPath& centre : {SynthPath{level, i(-1)}, SynthPath{level, i(0)}, SynthPath{level, i(1)}, SynthPath{level, i(2)},
                                    SynthPath{level, i(3)}, SynthPath{release, level, i(0)}, SynthPath{release, level, i(1)}}) {
      set(filterPath + SynthPath{env} + centre, 64);
    }
    for (int k = 0; k < 4; ++k) {
      set(filterPath + SynthPath{level, scale, pt, i(k)}, 24 + 24 * k);
      set(filterPath + SynthPath{level, scale, offset, i(k)}, 128);
    }
  }
  return body;
}

/// What a random AFM element of algorithm value `a` takes its routing from.
Bytes templateVoice(const Bytes& plain, int a) {
  const auto& truss = *Omberly::TG77::voicePatchTruss();
  Bytes body = plain;
  const SynthPath fmPath{element, i(0), fm};
  truss.setValue(body, fmPath + SynthPath{common, algo}, a);
  for (const auto& [path, value] : Omberly::TG77Algorithms::opDefaults()[static_cast<std::size_t>(a)]) {
    truss.setValue(body, fmPath + SynthPath{op} + path, value);
  }
  for (int o = 0; o < 6; ++o) {
    for (int n = 0; n < 2; ++n) {
      const SynthPath source = fmPath + SynthPath{op, i(o), src, i(n)};
      if (truss.getValue(body, source).value_or(0) != 0) truss.setValue(body, source + SynthPath{shift}, 7);
    }
  }
  truss.setName(body, "Algo " + std::to_string(a + 1));
  return body;
}

// An element left unrouted would show algorithm 1's stack while no operator reaches another.
Bytes initVoice(const Bytes& plain) {
  Bytes body = templateVoice(plain, 0);
  Omberly::TG77::voicePatchTruss()->setName(body, "Init Voice");
  return body;
}

// What each effect mode routes where is not ours to draw: the picture names the mode, its
// number and name large enough to read where the select shows it at a quarter of this size.
Bytes fxModePicture(int mode) {
  static constexpr const char* names[] = {"OFF", "SERIAL", "PARALLEL", "INDIVIDUAL"};
  constexpr int width = 280, height = 60, scale = 5;
  PngSketch::Canvas canvas(width, height);
  canvas.rect(0, 0, width, height);
  const std::string text = std::to_string(mode) + " " + names[mode];
  canvas.text(text, (width - PngSketch::Canvas::textWidth(text, scale)) / 2, (height - 5 * scale) / 2, scale);
  return PngSketch::png(canvas);
}

void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("could not write " + file.string());
}

}  // namespace OmberlyResourcesTG77

void writeTG77Resources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesTG77;
  const auto& truss = *Omberly::TG77::voicePatchTruss();
  const Bytes plain = plainVoice();
  const Bytes voiceFile = truss.fileData(initVoice(plain));
  writeFile(folder / "tg77-voice.syx", voiceFile);
  std::cout << "wrote tg77-voice.syx (" << voiceFile.size() << " bytes)\n";
  for (int a = 0; a < 45; ++a) writeFile(folder / ("tg77a-" + std::to_string(a + 1) + ".syx"), truss.fileData(templateVoice(plain, a)));
  std::cout << "wrote tg77a-1.syx ... tg77a-45.syx\n";
  const auto& algorithms = Omberly::TG77Algorithms::algorithms();
  for (std::size_t k = 0; k < algorithms.size(); ++k) {
    writeFile(folder / ("tg77-algo-" + std::to_string(k + 1) + ".png"), algorithmPicture(algorithms[k]));
  }
  std::cout << "wrote tg77-algo-1.png ... tg77-algo-" << algorithms.size() << ".png\n";
  for (int mode = 0; mode < 4; ++mode) writeFile(folder / ("tg77-fx-mode-" + std::to_string(mode) + ".png"), fxModePicture(mode));
  std::cout << "wrote tg77-fx-mode-0.png ... tg77-fx-mode-3.png\n";
  for (int n = 1; n <= 16; ++n) writeFile(folder / ("tg77-fm-wave-" + std::to_string(n) + ".png"), numberedChoicePicture("", n, 55, 48));
  std::cout << "wrote tg77-fm-wave-1.png ... tg77-fm-wave-16.png\n";
}
