// The JD-990's pictures among the Velkor library's files:
//   jd990-struct-1.pdf ... jd990-struct-5.pdf  the two tone pairs' structures: two lanes of
//       wave, filter and amp, crossed where the structure mixes or rings them
//   jd990-velo-1.pdf ... jd990-velo-6.pdf  the velocity curves, as one polyline each
//   jd990-voice.syx  "Init Voice": tone A on over the whole keyboard, B-D off, every value
//       inside its span, in the compact form the instrument sends (519 bytes)

#include "VelkorResourcesJD990.h"

#include "PdfSketch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/VelkorWerkFactories.h"

namespace {

using PdfSketch::pdf;
using PdfSketch::rect;
using PdfSketch::segment;

// Structure n (1-5): 1 the two tones side by side; 2 mixed after the waves; 3 ringed after the
// waves; 4 ringed and the first wave mixed in; 5 ringed and the second wave mixed in.
std::string structureDrawing(int n) {
  std::string s = "1 w\n";
  const int lanes[2] = {70, 20};
  for (int y : lanes) {
    for (int stage = 0; stage < 3; ++stage) s += rect(20 + 60 * stage, y, 40, 24);
    for (int stage = 0; stage < 3; ++stage) s += segment(60 + 60 * stage, y + 12, 80 + 60 * stage, y + 12);
  }
  if (n >= 2) s += segment(70, lanes[1] + 12, 70, lanes[0] + 12);
  if (n >= 3) s += rect(64, 50, 12, 12);  // the ring modulator
  if (n == 4) s += segment(66, lanes[0] + 12, 66, 62);
  if (n == 5) s += segment(74, lanes[1] + 12, 74, 50);
  for (int k = 0; k < n; ++k) s += segment(20 + 8 * k, 104, 20 + 8 * k, 112);
  return s;
}

// Curve n (1-6): level against velocity, from a strong dip (1) to a strong rise (6).
std::string velocityDrawing(int n) {
  std::string s = "1 w\n" + rect(10, 10, 100, 100);
  const double power = std::pow(2.0, (n - 3.5) / 1.25);
  for (int k = 0; k < 20; ++k) {
    const double x0 = k / 20.0, x1 = (k + 1) / 20.0;
    s += segment(10 + static_cast<int>(100 * x0), 10 + static_cast<int>(100 * std::pow(x0, power)),
                 10 + static_cast<int>(100 * x1), 10 + static_cast<int>(100 * std::pow(x1, power)));
  }
  return s;
}

bool write(const std::filesystem::path& path, const std::string& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

using Values = std::vector<std::pair<zv::SynthPath, int>>;

/// The value a control rests at: an option reading "0" where there is one, else the first;
/// a number shown as 0 where the range allows, else the nearest end.
int neutral(const zv::Parm& p) {
  const auto range = p.span.range();
  if (p.span.isOptions()) {
    for (const auto& [key, text] : p.span.options()) {
      if (text == "0") return key;
    }
    return range.lo;
  }
  return std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

zv::Bytes neutralBody(const zv::SinglePatchTruss& truss, const zv::Parms& parms, const Values& values) {
  zv::Bytes body = truss.blankBody();
  for (const auto& p : parms) truss.setValue(body, p.path, neutral(p));
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

zv::MultiBody initVoice() {
  using namespace zv::sp;
  using namespace Velkor::JD990;
  const auto& commonTruss = *jd990VoiceCommonWerk()->truss();
  Values commonValues{{{level}, 100}, {{pan}, 50}, {{bend, down}, 2}, {{bend, up}, 2}, {{tone, i(0), on}, 1}, {{tone, i(0), active}, 1},
                      {{fx, i(1), balance}, 50}};
  for (int n = 0; n < 4; ++n) {
    commonValues.push_back({{tone, i(n), key, hi}, 127});
    commonValues.push_back({{velo, pt, i(n)}, 64});
  }
  zv::MultiBody body;
  body[{common}] = neutralBody(commonTruss, jd990VoiceCommonParms(), commonValues);
  commonTruss.setName(body[{common}], {}, "Init Voice");
  const zv::Bytes toneBody = neutralBody(*jd990VoiceToneWerk()->truss(), jd990VoiceToneParms(),
                                      Values{{{wave, group}, 0},
                                             {{wave, number}, 0},
                                             {{pitch, keyTrk}, 12},  // "100": the pitch follows the keyboard
                                             {{bend, on}, 1},
                                             {{filter, type}, 2},
                                             {{cutoff}, 100},
                                             {{level}, 100},
                                             {{pan}, 50},
                                             {{amp, env, level, i(0)}, 100},
                                             {{amp, env, level, i(1)}, 100},
                                             {{amp, env, level, i(2)}, 100}});
  for (int n = 0; n < 4; ++n) body[{zv::sp::tone, i(n)}] = toneBody;
  return body;
}

}  // namespace

bool writeJD990Resources(const std::filesystem::path& folder) {
  for (int n = 1; n <= 5; ++n) {
    if (!write(folder / ("jd990-struct-" + std::to_string(n) + ".pdf"), pdf(structureDrawing(n), 220, 120))) return false;
  }
  for (int n = 1; n <= 6; ++n) {
    if (!write(folder / ("jd990-velo-" + std::to_string(n) + ".pdf"), pdf(velocityDrawing(n), 120, 120))) return false;
  }
  const zv::Bytes voice = Velkor::JD990::jd990VoiceWerk()->truss()->fileData(initVoice());
  if (!write(folder / "jd990-voice.syx", std::string(voice.begin(), voice.end()))) return false;
  std::cout << "wrote jd990-voice.syx (" << voice.size() << " bytes)\n";
  return true;
}
