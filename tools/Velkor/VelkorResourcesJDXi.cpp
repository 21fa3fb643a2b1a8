// The JD-Xi's initial files among the Velkor library's files, every value inside its span:
//   jdxi-digital.syx       "Init Digital": partial 1 on (a saw through an open low-pass filter,
//       full sustain), partials 2 and 3 off, every other value at rest; the block the tone
//       carries unread all zeros; a message per block (513 bytes)
//   jdxi-digital-bank.syx  128 copies of that tone (65,664 bytes)
//   jdxi-analog.syx        "Init Analog": a saw through the open filter, full sustain, every
//       other value at rest, pitch and key follow at their middle (237 bytes)
//   jdxi-analog-bank.syx   128 copies of that tone (30,336 bytes)
//   jdxi-program.syx       "Init Program": the two digital parts on channels 1 and 2, the analog
//       part on 3 and the drums on 10, each on at level 100, centred, the whole key and velocity
//       range, every tone setting left to the tone ("Tone"); the twelve further parts off on
//       channels 5-16; tempo 120, every effect value at its neutral point (3,138 bytes)
//   jdxi-drum.syx          "Init Kit": each of the 37 keys (notes 36-72) on one wave of its own
//       (bass drums, snares, hats, toms, cymbals and percussion where the instrument names its
//       keys so), through an open low-pass filter at full level, centred, untuned (7,765 bytes)
//   jdxi-drum-partial.syx  the kit's first key alone (209 bytes)
//   jdxi-global.syx        the instrument's own tuning (440 Hz) and no key shift, full level,
//       program changes on channel 16 and received, as bank selects are (57 bytes)

#include "VelkorResourcesJDXi.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesJDXi {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;

using Values = std::vector<std::pair<SynthPath, int>>;

/// At rest: the first option, or the value shown as 0 (the nearest end where the span does not
/// reach it).
int restingValue(const Parm& p) {
  const auto range = p.span.range();
  return p.span.isOptions() ? range.lo : std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

Bytes restingBlock(const SingleWerkRef& werk, const Values& values) {
  const auto& truss = *werk->truss();
  Bytes body = truss.blankBody();
  for (const auto& [path, parm] : truss.parms) truss.setValue(body, path, restingValue(parm));
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

/// Open, full-sustained filter and amp: a key sounds the oscillator as it is.
const Values openVoice{{{cutoff}, 127}, {{amp, level}, 100}, {{filter, env, sustain}, 127}, {{amp, env, sustain}, 127}};

Values with(Values values, const Values& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

MultiBody initDigital() {
  MultiBody body;
  body[{common}] = restingBlock(jdxiDigitalCommonWerk(), {{{tone, level}, 100}, {{partial, i(0), on}, 1}, {{bend, up}, 2}, {{bend, down}, 2}});
  jdxiDigitalCommonWerk()->truss()->setName(body[{common}], {}, "Init Digital");
  body[{extra}] = jdxiDigitalExtraWerk()->truss()->blankBody();
  // "Lo-Pass" and "0dB".
  const Bytes partialBody = restingBlock(jdxiDigitalPartialWerk(), with(openVoice, {{{filter, mode}, 1}, {{wave, gain}, 1}}));
  for (int n = 0; n < 3; ++n) body[{partial, i(n)}] = partialBody;
  body[{mod}] = restingBlock(jdxiDigitalModifyWerk(), {});
  return body;
}

MultiBody initAnalog() {
  MultiBody body;
  body[{common}] = restingBlock(jdxiAnalogCommonWerk(), with(openVoice, {{{filter, on}, 1}, {{bend, up}, 2}, {{bend, down}, 2}}));
  jdxiAnalogCommonWerk()->truss()->setName(body[{common}], {}, "Init Analog");
  body[{extra}] = jdxiAnalogExtraWerk()->truss()->blankBody();
  return body;
}

/// Every value of every block at rest, then the given values of the blocks whose path starts
/// with the given path.
MultiBody restingMulti(const VelkorMultiPatchTrussWerk& werk, const std::vector<std::pair<SynthPath, Values>>& values) {
  MultiBody body;
  for (const auto& entry : werk.map()) {
    Values own;
    for (const auto& [prefix, more] : values) {
      if (entry.path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), entry.path.begin())) {
        own.insert(own.end(), more.begin(), more.end());
      }
    }
    body[entry.path] = restingBlock(std::make_shared<const VelkorSinglePatchTrussWerk>(entry.werk), own);
  }
  return body;
}

MultiBody initGlobal() {
  return restingMulti(*jdxiGlobalWerk(), {{{common},
                                           {{{tune}, 1024},
                                            {{key, shift}, 64},
                                            {{level}, 127},
                                            {{pgmChange, channel}, 15},
                                            {{rcv, pgmChange}, 1},
                                            {{rcv, bank, sp::select}, 1}}}});
}

/// A part as a new program has it: on, centred, the whole key and velocity range, every
/// setting the tone also has left to the tone.
Values programPart(int channelIndex, bool on) {
  Values values{
      {{channel}, channelIndex}, {{sp::on}, on ? 1 : 0}, {{level}, 100},          {{poly}, 2}, {{legato}, 2}, {{bend}, 25}, {{porta}, 2},
      {{porta, sp::time}, 128},  {{velo, range, lo}, 1}, {{velo, range, hi}, 127}};
  const SynthPath received[] = {{pgmChange}, {bank, sp::select}, {bend}, {poly, key, pressure}, {channel, pressure},
                                {modWheel},  {volume},           {pan},  {expression},          {hold}};
  for (const auto& what : received) values.push_back({SynthPath{rcv} + what, 1});
  return values;
}

MultiBody initProgram() {
  const auto& werk = *jdxiProgramWerk();
  std::vector<std::pair<SynthPath, Values>> values{{{common}, {{{level}, 100}, {{tempo}, 12000}}}};
  const int channels[] = {0, 1, 2, 9};
  const auto& parts = jdxiProgramPartPaths();
  for (std::size_t k = 0; k < parts.size(); ++k) values.push_back({parts[k], programPart(channels[k], true)});
  for (int n = 4; n < 16; ++n) values.push_back({{part, i(n)}, programPart(n, false)});
  MultiBody body = restingMulti(werk, values);
  werk.truss()->setName(body, "Init Program");
  return body;
}

/// The wave of each key: the instrument's own names for keys 36-61 (BD1, Rim, BD2, Clap, BD3,
/// SD1, CHH, SD2, PHH, SD3, OHH, SD4, Tom1, Prc1, Tom2, Prc2, Tom3, Prc3, Cym1, Prc4, Cym2,
/// Prc5, Cym3, Hit, Oth1, Oth2), then hand percussion up to key 72.
constexpr const char* initKitWaves[37] = {
    "909 Kick 1aP", "909 RimshotP", "808 Kick 1aP", "909 Clap 1 P", "Analog Kick1", "909 Snr 1a P", "909 CHH 1",    "808 Snr 1a P",
    "Reg.PHH",      "707 Snr 1a P", "909 OHH 1",    "Analog Snr 1", "909 L.Tom P",  "808 CowbellP", "909 M.Tom P",  "Tamborine 1",
    "909 H.Tom P",  "808 Claves P", "909 CrashCym", "Maracas",      "909 RideCym",  "Conga Hi Op",  "China Cymbal", "Orch. Hit",
    "Finger Snap",  "Triangle",     "Bongo Hi Op",  "Bongo Lo Op",  "Conga Hi Mt",  "Conga Lo Op",  "Timbale 1",    "Timbale 2",
    "727 H.Agogo",  "727 L.Agogo",  "Cabasa Up",    "727 WhistleS", "Guiro",
};

int drumWave(const char* name) {
  for (const auto& [value, text] : jdxiDrumWaveOptions()) {
    if (text == name) return value;
  }
  std::cerr << "no drum wave " << name << "\n";
  std::exit(1);
}

Bytes initDrumPartial(int key) {
  const int waveNumber = drumWave(initKitWaves[key]);
  Values values{{{level}, 127},
                {{out, level}, 127},
                {{rcv, expression}, 1},
                {{filter, type}, 1},
                {{cutoff}, 127},
                {{amp, env, level, i(0)}, 127},
                {{amp, env, level, i(1)}, 127},
                {{amp, env, level, i(2)}, 127},
                {{wave, i(0), on}, 1},
                {{wave, i(0), number, i(0)}, waveNumber},
                {{wave, i(0), number, i(1)}, waveNumber},
                {{wave, i(0), wave, gain}, 1},
                {{wave, i(0), level}, 127}};
  for (int n = 0; n < 4; ++n) {
    values.push_back({{wave, i(n), velo, range, lo}, 1});
    values.push_back({{wave, i(n), velo, range, hi}, 127});
  }
  Bytes body = restingBlock(jdxiDrumPartialWerk(), values);
  jdxiDrumPartialWerk()->truss()->setName(body, {}, initKitWaves[key]);
  return body;
}

MultiBody initDrumKit() {
  MultiBody body;
  body[{common}] = restingBlock(jdxiDrumCommonWerk(), {{{level}, 127}});
  jdxiDrumCommonWerk()->truss()->setName(body[{common}], {}, "Init Kit");
  for (int n = 0; n < 37; ++n) body[{partial, i(n)}] = initDrumPartial(n);
  return body;
}

}  // namespace VelkorResourcesJDXi

bool writeJDXiResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJDXi;
  const MultiBody digital = initDigital();
  const MultiBody analog = initAnalog();
  const MultiBody kit = initDrumKit();
  return writeResourceFile(folder / "jdxi-digital.syx", jdxiDigitalWerk()->truss()->fileData(digital)) &&
         writeResourceFile(folder / "jdxi-digital-bank.syx", jdxiDigitalBankWerk()->truss()->fileData(MultiBankBody(128, digital))) &&
         writeResourceFile(folder / "jdxi-analog.syx", jdxiAnalogWerk()->truss()->fileData(analog)) &&
         writeResourceFile(folder / "jdxi-analog-bank.syx", jdxiAnalogBankWerk()->truss()->fileData(MultiBankBody(128, analog))) &&
         writeResourceFile(folder / "jdxi-program.syx", jdxiProgramWerk()->truss()->fileData(initProgram())) &&
         writeResourceFile(folder / "jdxi-drum.syx", jdxiDrumWerk()->truss()->fileData(kit)) &&
         writeResourceFile(folder / "jdxi-drum-partial.syx", jdxiDrumPartialWerk()->truss()->fileData(kit.at({partial, i(0)}))) &&
         writeResourceFile(folder / "jdxi-global.syx", jdxiGlobalWerk()->truss()->fileData(initGlobal()));
}
