// The JD-800's initial files, built from the descriptions, every value inside its span:
//   jd800-voice.syx       "Init Voice": tone A on over the whole keyboard, B-D off, effects
//                         off, in the two slices the instrument takes (404 bytes)
//   jd800-voice-bank.syx  64 copies of that voice (25,856 bytes)

#include "VelkorResourcesJD800.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"
#include "ZVAPI/VelkorWerkFactories.h"

namespace {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;

using Values = std::vector<std::pair<SynthPath, int>>;

/// The value a control rests at: an option reading "0" where there is one, else the first;
/// a number shown as 0 where the range allows, else the nearest end.
int neutral(const Parm& p) {
  const auto range = p.span.range();
  if (p.span.isOptions()) {
    for (const auto& [key, text] : p.span.options()) {
      if (text == "0") return key;
    }
    return range.lo;
  }
  return std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

Bytes neutralBody(const SingleWerkRef& werk, const Parms& parms, const Values& values) {
  const auto& truss = *werk->truss();
  Bytes body = truss.blankBody();
  for (const auto& p : parms) truss.setValue(body, p.path, neutral(p));
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

Bytes initCommon() {
  Values values{{{level}, 100}, {{bend, down}, 2}, {{bend, up}, 2}, {{tone, i(0), on}, 1}, {{tone, i(0), active}, 1},
                {{split, pt}, 36}};
  for (int n = 0; n < 4; ++n) values.push_back({{tone, i(n), key, hi}, 127});
  Bytes body = neutralBody(voiceCommonWerk(), voiceCommonParms(), values);
  voiceCommonWerk()->truss()->setName(body, {}, "Init Voice");
  return body;
}

Bytes initFX() {
  return neutralBody(voiceFXWerk(), voiceFXParms(),
                     Values{{{i(1), balance}, 50}, {{reverb, hi, cutoff}, 16}, {{reverb, sp::time}, 50}});
}

Bytes initTone() {
  return neutralBody(voiceToneWerk(), voiceToneParms(),
                     Values{{{wave, group}, 0},
                            {{wave, number}, 0},
                            {{pitch, keyTrk}, 12},  // "+100": the pitch follows the keyboard
                            {{bend}, 1},
                            {{filter, type}, 2},
                            {{cutoff}, 100},
                            {{bias, pt}, 60},
                            {{level}, 100},
                            {{amp, env, level, i(0)}, 100},
                            {{amp, env, level, i(1)}, 100},
                            {{amp, env, level, i(2)}, 100}});
}

MultiBody initVoice() {
  MultiBody body;
  body[{common}] = initCommon();
  body[{fx}] = initFX();
  for (int n = 0; n < 4; ++n) body[{tone, i(n)}] = initTone();
  return body;
}

bool write(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!file) return false;
  std::cout << "wrote " << path.filename().string() << " (" << data.size() << " bytes)\n";
  return true;
}

}  // namespace

bool writeJD800Resources(const std::filesystem::path& folder) {
  const MultiBody voice = initVoice();
  bool ok = write(folder / "jd800-voice.syx", voiceWerk()->truss()->fileData(voice));
  ok = ok && write(folder / "jd800-voice-bank.syx", voiceBankWerk()->truss()->fileData(MultiBankBody(64, voice)));
  return ok;
}
