// The JD-800's initial files, built from the descriptions, every value inside its span:
//   jd800-voice.syx       "Init Voice": tone A on over the whole keyboard, B-D off, effects
//                         off, in the two slices the instrument takes (404 bytes)
//   jd800-voice-bank.syx  64 copies of that voice (25,856 bytes)
//   jd800-parts.syx       parts 1-5 on channels 1-5 and the special part on 10, full level,
//                         centred, reverb (44 bytes)
//   jd800-special-setup.syx  every key a short struck internal wave ("Kalimba"),
//                         named by its note (5,598 bytes)
//   jd800-special-setup-bank.syx  that special setup as the stored copy at 04 00 00, the
//                         bank of one (5,598 bytes)
//   jd800-system.syx      tune 0, flat equaliser, effects on at moderate settings (35 bytes)
//   jd800-settings.syx    the settings as JSON text: device ID 16 (shown 17), channel 0 (shown
//                         1), the standard drums card

#include "VelkorResourcesJD800.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesJD800 {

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

MultiBody initParts() {
  MultiBody body;
  for (int n = 0; n < 5; ++n) {
    body[{part, i(n)}] = neutralBody(partWerk(), partParms(),
                                     Values{{{level}, 100}, {{pan}, 30}, {{channel}, n}, {{fx, mode}, 1}, {{fx, level}, 100}});
  }
  body[{part, i(5)}] = neutralBody(specialPartWerk(), specialPartParms(), Values{{{level}, 100}, {{channel}, 9}});
  return body;
}

std::string noteName(int note) { return ParmSpan::noteName(note); }

MultiBody initSpecialSetup() {
  MultiBody body;
  body[{common}] =
      neutralBody(specialSetupCommonWerk(), specialSetupCommonParms(), Values{{{bend, down}, 2}, {{bend, up}, 2}, {{aftertouch, bend}, 14}});
  const Bytes tone = initTone();
  for (int n = 0; n < 61; ++n) {
    const auto& truss = *specialSetupKeyWerk()->truss();
    Bytes key = neutralBody(specialSetupKeyWerk(), specialSetupKeyParms(), Values{{{pan}, 30}, {{fx, level}, 100}});
    std::copy(tone.begin(), tone.end(), key.begin() + 16);
    // A short, struck sound: the amp falls away after its attack.
    truss.setValue(key, {amp, env, level, i(1)}, 0);
    truss.setValue(key, {amp, env, level, i(2)}, 0);
    truss.setValue(key, {amp, env, sp::time, i(1)}, 30);
    truss.setValue(key, {wave, number}, 45);  // "Kalimba"
    truss.setName(key, {}, "Key " + noteName(36 + n));
    body[{note, i(n)}] = key;
  }
  return body;
}

Bytes initSystem() {
  return neutralBody(systemWerk(), systemParms(),
                     Values{{{chorus, on}, 1}, {{delay, on}, 1}, {{reverb, on}, 1}, {{chorus, rate}, 30}, {{chorus, depth}, 50},
                            {{chorus, level}, 50}, {{delay, mid, sp::time}, 60}, {{delay, mid, level}, 50}, {{reverb, type}, 2},
                            {{reverb, sp::time}, 50}, {{reverb, level}, 60}, {{reverb, hi, cutoff}, 16}});
}

bool write(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!file) return false;
  std::cout << "wrote " << path.filename().string() << " (" << data.size() << " bytes)\n";
  return true;
}

}  // namespace VelkorResourcesJD800

bool writeJD800Resources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJD800;
  const MultiBody voice = initVoice();
  bool ok = write(folder / "jd800-voice.syx", voiceWerk()->truss()->fileData(voice));
  ok = ok && write(folder / "jd800-voice-bank.syx", voiceBankWerk()->truss()->fileData(MultiBankBody(64, voice)));
  ok = ok && write(folder / "jd800-parts.syx", partsWerk()->truss()->fileData(initParts()));
  const MultiBody specialSetup = initSpecialSetup();
  ok = ok && write(folder / "jd800-special-setup.syx", specialSetupWerk()->truss()->fileData(specialSetup));
  ok = ok && write(folder / "jd800-special-setup-bank.syx", specialSetupBankWerk()->truss()->fileData(MultiBankBody(1, specialSetup)));
  ok = ok && write(folder / "jd800-system.syx", systemWerk()->truss()->fileData(initSystem()));
  // Stored device IDs run from 16: 16 is the instrument's own default, shown as 17.
  ok = ok && write(folder / "jd800-settings.syx", JSONPatchTruss::write(JsonBody{{"deviceId", 16}, {"channel", 0}, {"pcm", 1}}));
  return ok;
}
