// The JD-990's pictures among the Velkor library's files:
//   jd990-struct-1.png ... jd990-struct-5.png  the structures of the tone pairs, at the size of
//       their selects (300 x 105): the structure's number (numberedChoicePicture)
//   jd990-velo-1.png ... jd990-velo-6.png  the velocity curves, at their select's size
//       (200 x 70): the curve's number
//   jd990-voice.syx  "Init Voice": tone A on over the whole keyboard, B-D off, every value
//       inside its span, in the compact form the instrument sends (519 bytes)
//   jd990-voice-bank.syx  64 copies of that voice (33,216 bytes)
//   jd990-system.syx  the system record: patch mode, centred tune, contrast 4, every channel 1,
//       flat equaliser, a C major chord to preview (49 bytes)
//   jd990-settings.syx  the settings as JSON text: device ID 17 (stored 16), no card, no board
//   jd990-rhythm.syx  "Init Rhythm": 61 keys at rest, each named by its note (C2 ... C7), in
//       the compact form (6,821 bytes)
//   jd990-rhythm-bank.syx  that set as the bank of one (6,821 bytes)
//   jd990-rhythm-tone.syx  "Init Tone": one key of that set on its own, as a rhythm-tone file
//       holds it (117 bytes)
//   jd990-perf.syx  "Init Perf": eight parts on channels 1-8 at full level, centred and in
//       tune, part 8 on the internal rhythm set, in the compact form (166 bytes)
//   jd990-perf-bank.syx  16 copies of that performance (2,656 bytes)

#include "VelkorResourcesJD990.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "ChoicePicture.h"
#include "Velkor/JD990/JD990.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesJD990 {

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

zv::Bytes initSystem() {
  using namespace zv::sp;
  using namespace Velkor::JD990;
  Values values{{{contrast}, 3}};
  // Everything switched on that the instrument switches on out of the box.
  for (const auto& p : jd990SystemParms()) {
    if (p.span.range().hi == 1 && !p.span.isOptions()) values.push_back({p.path, 1});
  }
  const int chord[] = {40, 44, 47, 52};  // C4, E4, G4, C5
  for (int n = 0; n < 4; ++n) {
    values.push_back({{preview, note, i(n)}, chord[n]});
    values.push_back({{preview, velo, i(n)}, 100});
  }
  const auto& truss = *jd990SystemWerk()->truss();
  return truss.fileData(neutralBody(truss, jd990SystemParms(), values));
}

/// A key of the initial set, at rest, before it is named.
zv::Bytes initRhythmKey() {
  using namespace zv::sp;
  using namespace Velkor::JD990;
  return neutralBody(*jd990RhythmToneWerk()->truss(), jd990RhythmToneParms(),
                     Values{{{fx, level}, 100},
                            {{wave, group}, 0},
                            {{pitch, keyTrk}, 12},
                            {{filter, type}, 2},
                            {{cutoff}, 100},
                            {{level}, 100},
                            {{pan}, 50},
                            {{amp, env, level, i(0)}, 100},
                            {{amp, env, level, i(1)}, 100},
                            {{amp, env, level, i(2)}, 100}});
}

/// A rhythm tone on its own belongs to no key yet, so it is not named after a note.
zv::Bytes initRhythmTone() {
  zv::Bytes tone = initRhythmKey();
  Velkor::JD990::jd990RhythmToneWerk()->truss()->setName(tone, {}, "Init Tone");
  return tone;
}

zv::MultiBody initRhythm() {
  using namespace zv::sp;
  using namespace Velkor::JD990;
  const auto& commonTruss = *jd990RhythmCommonWerk()->truss();
  zv::MultiBody body;
  body[{common}] = neutralBody(commonTruss, jd990RhythmCommonParms(),
                               Values{{{level}, 100}, {{bend, down}, 2}, {{bend, up}, 2}, {{chorus, level}, 50}, {{reverb, level}, 50}});
  commonTruss.setName(body[{common}], {}, "Init Rhythm");
  const auto& toneTruss = *jd990RhythmToneWerk()->truss();
  const zv::Bytes toneBody = initRhythmKey();
  const auto noteNames = zv::Miso::noteName("C-1");
  for (int n = 0; n < 61; ++n) {
    zv::Bytes key = toneBody;
    toneTruss.setName(key, {}, noteNames.forward(static_cast<float>(36 + n)));
    body[{tone, i(n)}] = std::move(key);
  }
  return body;
}

zv::MultiBody initPerf() {
  using namespace zv::sp;
  using namespace Velkor::JD990;
  const auto& commonTruss = *jd990PerfCommonWerk()->truss();
  Values commonValues{{{chorus, level}, 50}, {{reverb, level}, 50}};
  for (int n = 0; n < 8; ++n) commonValues.push_back({{voice, reserve, i(n)}, 3});
  zv::MultiBody body;
  body[{common}] = neutralBody(commonTruss, jd990PerfCommonParms(), commonValues);
  commonTruss.setName(body[{common}], {}, "Init Perf");
  const auto& partTruss = *jd990PerfPartWerk()->truss();
  for (int n = 0; n < 8; ++n) {
    // Part 8 plays the rhythm set: the internal one, at 0.
    body[{part, i(n)}] = neutralBody(
        partTruss, jd990PerfPartParms(),
        Values{{{on}, 1}, {{channel}, n}, {{pgm, number}, n == 7 ? 0 : n}, {{level}, 100}, {{pan}, 50}, {{coarse}, 48}, {{fine}, 50}});
  }
  return body;
}

bool writeBytes(const std::filesystem::path& path, const zv::Bytes& bytes) {
  if (!write(path, std::string(bytes.begin(), bytes.end()))) return false;
  std::cout << "wrote " << path.filename().string() << " (" << bytes.size() << " bytes)\n";
  return true;
}

}  // namespace VelkorResourcesJD990

bool writeJD990Resources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJD990;
  auto picture = [&folder](const std::string& name, const zv::Bytes& png) { return write(folder / name, std::string(png.begin(), png.end())); };
  for (int n = 1; n <= 5; ++n) {
    if (!picture("jd990-struct-" + std::to_string(n) + ".png", numberedChoicePicture("TYPE", n, 300, 105))) return false;
  }
  for (int n = 1; n <= 6; ++n) {
    if (!picture("jd990-velo-" + std::to_string(n) + ".png", numberedChoicePicture("CURVE", n, 200, 70))) return false;
  }
  std::cout << "wrote jd990-struct-1.png ... jd990-struct-5.png, jd990-velo-1.png ... jd990-velo-6.png\n";
  const zv::MultiBody initialVoice = initVoice();
  const zv::Bytes voice = Velkor::JD990::jd990VoiceWerk()->truss()->fileData(initialVoice);
  if (!write(folder / "jd990-voice.syx", std::string(voice.begin(), voice.end()))) return false;
  std::cout << "wrote jd990-voice.syx (" << voice.size() << " bytes)\n";
  using namespace Velkor::JD990;
  const zv::MultiBody initialRhythm = initRhythm();
  const zv::MultiBody initialPerf = initPerf();
  return writeBytes(folder / "jd990-voice-bank.syx", jd990VoiceBankWerk()->truss()->fileData(zv::MultiBankBody(64, initialVoice))) &&
         writeBytes(folder / "jd990-system.syx", initSystem()) &&
         writeBytes(folder / "jd990-settings.syx", zv::JSONPatchTruss::write(zv::JsonBody{{"deviceId", 16}})) &&
         writeBytes(folder / "jd990-rhythm.syx", jd990RhythmWerk()->truss()->fileData(initialRhythm)) &&
         writeBytes(folder / "jd990-rhythm-bank.syx", jd990RhythmBankWerk()->truss()->fileData(zv::MultiBankBody(1, initialRhythm))) &&
         writeBytes(folder / "jd990-rhythm-tone.syx", jd990RhythmToneWerk()->truss()->fileData(initRhythmTone())) &&
         writeBytes(folder / "jd990-perf.syx", jd990PerfWerk()->truss()->fileData(initialPerf)) &&
         writeBytes(folder / "jd990-perf-bank.syx", jd990PerfBankWerk()->truss()->fileData(zv::MultiBankBody(16, initialPerf)));
}
