// The XV family's initial files, built from the descriptions with every value inside its span.
// One voice fits every model of the family: their blocks have the same sizes and places.
//   xv5050-voice.syx       "INIT VOICE": tone 1 on an internal piano wave, tones 2-4 off, every
//                          effect slot at its neutral 32768, tempo 120
//   xv5050-voice-bank.syx  128 copies of that voice
//   xv-fx.syx              that voice's multi-effect block alone, for every model: the dry sound
//                          at full level, no sends, control depths at their middle, every effect
//                          slot at its neutral 32768 (157 bytes)
//   xv5050-perf.syx        "INIT PERF" in the XV-5080 layout: parts 1-16 on channels 1-16 and
//                          17-32 again on 1-16, each on preset A's patch of its number, part 10
//                          on preset A's first rhythm set, everything else left to the patch
//   xv3080-perf-bank.syx   64 copies of that performance

#include "VelkorResourcesXV.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "Velkor/XV/XV.h"
#include "Velkor/XV/XVGlobal.h"
#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesXV {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;

using Values = std::vector<std::pair<SynthPath, int>>;

/// The value a control rests at: an option reading "0" where there is one, else the first;
/// a number shown as 0 where the range allows, else the nearest end.
int neutral(const Parm& p) {
  const auto range = p.span.range();
  if (p.span.isOptions()) {
    for (const auto& [key, text] : p.span.options()) {
      if (text == "0") return key;
    }
    return p.span.options().begin()->first;
  }
  return std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

Bytes neutralBody(const VelkorSinglePatchTrussWerk& werk, const Values& values) {
  const auto& truss = *werk.truss();
  Bytes body = truss.blankBody();
  for (const auto& [path, p] : truss.parms) truss.setValue(body, path, neutral(p));
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

Bytes initTone() {
  return neutralBody(*xv5080VoiceToneWerk(), Values{
                                                 {{level}, 127},
                                                 {{wave, group}, 0},
                                                 {{wave, group, id}, 1},
                                                 {{wave, number, i(0)}, 1},
                                                 {{dry}, 127},
                                                 {{pitch, keyTrk}, 74},
                                                 {{cutoff}, 127},
                                                 {{amp, env, level, i(0)}, 127},
                                                 {{amp, env, level, i(1)}, 127},
                                                 {{amp, env, level, i(2)}, 127},
                                                 {{rcv, bend}, 1},
                                                 {{rcv, expression}, 1},
                                                 {{rcv, hold}, 1},
                                                 {{rcv, pan}, 1},
                                             });
}

MultiBody initVoice() {
  MultiBody body;
  const auto& common = *xv5080VoiceCommonWerk();
  Bytes commonBody = neutralBody(common, Values{
                                             {{level}, 127},
                                             {{poly}, 1},
                                             {{tempo}, 120},
                                             {{out, assign}, 13},
                                             {{bend, up}, 2},
                                             {{bend, down}, 2},
                                         });
  common.truss()->setName(commonBody, {}, "INIT VOICE");
  body[{sp::common}] = commonBody;
  body[{fx}] = neutralBody(*xv5080FXWerk(), Values{{{dry}, 127}});
  body[{chorus}] = neutralBody(*xv5080ChorusWerk(), Values{{{level}, 127}});
  body[{reverb}] = neutralBody(*xv5080ReverbWerk(), Values{{{level}, 127}});
  Values mixValues{{{structure, i(0)}, 0}, {{structure, i(1)}, 0}};
  for (int n = 0; n < 4; ++n) {
    const SynthPath t{tone, i(n)};
    mixValues.push_back({t + SynthPath{on}, n == 0 ? 1 : 0});
    mixValues.push_back({t + SynthPath{key, hi}, 127});
    mixValues.push_back({t + SynthPath{velo, lo}, 1});
    mixValues.push_back({t + SynthPath{velo, hi}, 127});
  }
  body[{mix}] = neutralBody(*xvVoiceToneMixWerk(), mixValues);
  for (int n = 0; n < 4; ++n) body[{tone, i(n)}] = initTone();
  return body;
}

}  // namespace VelkorResourcesXV

bool writeXVResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesXV;
  const MultiBody voice = initVoice();
  return writeResourceFile(folder / "xv-fx.syx", xv5080FXWerk()->truss()->fileData(voice.at({fx}))) &&
         writeResourceFile(folder / "xv5050-voice.syx", xv5080VoiceWerk()->truss()->fileData(voice)) &&
         writeResourceFile(folder / "xv5050-voice-bank.syx", xv5080VoiceBankWerk()->truss()->fileData(MultiBankBody(128, voice)));
}

namespace VelkorResourcesXV {

MultiBody initPerf() {
  MultiBody body;
  const auto& common = *xv5080PerfCommonWerk();
  Bytes commonBody = neutralBody(common, Values{{{fx, ctrl, channel}, 16}});
  common.truss()->setName(commonBody, {}, "INIT PERF");
  body[{sp::common}] = commonBody;
  body[{fx, i(0)}] = neutralBody(*xv5080FXWerk(), Values{{{dry}, 127}});
  body[{chorus}] = neutralBody(*xv5080ChorusWerk(), Values{{{level}, 127}});
  body[{reverb}] = neutralBody(*xv5080ReverbWerk(), Values{{{level}, 127}});
  Values midiValues{{{velo, curve}, 0}};
  for (const auto& [path, p] : xvPerfMidiWerk()->truss()->parms) {
    if (!path.empty() && path[0] == rcv) midiValues.push_back({path, 1});
  }
  for (int n = 0; n < 16; ++n) body[{midi, i(n)}] = neutralBody(*xvPerfMidiWerk(), midiValues);
  for (int n = 0; n < 32; ++n) {
    // The tenth part of each sixteen plays a rhythm set, as the channel-10 convention has it.
    const bool rhythm = n % 16 == 9;
    body[{part, i(n)}] = neutralBody(*xv5080PerfPartWerk(), Values{
                                                                {{channel}, n % 16},
                                                                {{on}, 1},
                                                                {{midi, i(0)}, 1},
                                                                {{midi, i(1)}, 1},
                                                                {{bank, hi}, rhythm ? 86 : 87},
                                                                {{bank, lo}, 64},
                                                                {{pgm, number}, rhythm ? 0 : n},
                                                                {{level}, 100},
                                                                {{poly}, 2},
                                                                {{legato}, 2},
                                                                {{bend}, 25},
                                                                {{porta}, 2},
                                                                {{porta, sp::time}, 128},
                                                                {{key, hi}, 127},
                                                                {{dry}, 127},
                                                                {{out, assign}, 13},
                                                            });
  }
  return body;
}

}  // namespace VelkorResourcesXV

bool writeXVPerfResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesXV;
  const MultiBody perf = initPerf();
  return writeResourceFile(folder / "xv5050-perf.syx", xv5080PerfWerk()->truss()->fileData(perf)) &&
         writeResourceFile(folder / "xv3080-perf-bank.syx", xv5080PerfBankWerk()->truss()->fileData(MultiBankBody(64, perf)));
}

// ---- Rhythm sets ----
//   xv5050-rhythm.syx       "INIT RHYTHM": every key a "INIT TONE" on one internal wave at full
//                           level over the whole velocity range, tempo 120, effects neutral
//   xv5050-rhythm-bank.syx  4 copies of that set

namespace VelkorResourcesXV {

Bytes initRhythmTone(const VelkorSinglePatchTrussWerk& werk) {
  Values values{
      {{level}, 127},
      {{dry}, 127},
      {{cutoff}, 127},
      {{rcv, expression}, 1},
      {{rcv, hold}, 1},
      {{amp, env, level, i(0)}, 127},
      {{amp, env, level, i(1)}, 127},
      {{amp, env, level, i(2)}, 127},
  };
  for (int w = 0; w < 4; ++w) {
    const SynthPath p{wave, i(w)};
    values.push_back({p + SynthPath{on}, w == 0 ? 1 : 0});
    values.push_back({p + SynthPath{wave, group, id}, 1});
    values.push_back({p + SynthPath{wave, number, i(0)}, w == 0 ? 1 : 0});
    values.push_back({p + SynthPath{level}, 127});
    values.push_back({p + SynthPath{velo, range, lo}, 1});
    values.push_back({p + SynthPath{velo, range, hi}, 127});
  }
  Bytes body = neutralBody(werk, values);
  werk.truss()->setName(body, {}, "INIT TONE");
  return body;
}

MultiBody initRhythm() {
  const auto& werk = *xv5080RhythmWerk();
  MultiBody body;
  const auto& common = werk.dict().at({sp::common}).werk;
  Bytes commonBody = neutralBody(common, Values{{{level}, 127}, {{tempo}, 120}, {{out, assign}, 13}});
  common.truss()->setName(commonBody, {}, "INIT RHYTHM");
  body[{sp::common}] = commonBody;
  body[{fx}] = neutralBody(*xv5080FXWerk(), Values{{{dry}, 127}});
  body[{chorus}] = neutralBody(*xv5080ChorusWerk(), Values{{{level}, 127}});
  body[{reverb}] = neutralBody(*xv5080ReverbWerk(), Values{{{level}, 127}});
  const Bytes toneBody = initRhythmTone(werk.dict().at({tone, i(0)}).werk);
  for (int n = 0; n < 88; ++n) body[{tone, i(n)}] = toneBody;
  return body;
}

}  // namespace VelkorResourcesXV

bool writeXVRhythmResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesXV;
  const MultiBody rhythm = initRhythm();
  return writeResourceFile(folder / "xv5050-rhythm.syx", xv5080RhythmWerk()->truss()->fileData(rhythm)) &&
         writeResourceFile(folder / "xv5050-rhythm-bank.syx", xv5080RhythmBankWerk()->truss()->fileData(MultiBankBody(4, rhythm)));
}

// ---- System settings ----
//   xv5080-global.syx  performance mode at standard pitch, full level, performance control on
//                      channel 16, patch on channel 1, controllers CC 16-19, tempo 120, the EQ
//                      off and flat, every part's scale at equal temperament

namespace VelkorResourcesXV {

MultiBody initGlobal() {
  MultiBody body;
  Values common{{{level}, 127}, {{tempo}, 120}, {{perf, channel}, 15}, {{patch, channel}, 0},
                {{rcv, pgmChange}, 1}, {{rcv, bank}, 1}, {{fx}, 1}, {{chorus}, 1}, {{reverb}, 1}};
  for (int n = 0; n < 4; ++n) common.push_back({{ctrl, i(n), src}, 16 + n});
  body[{sp::common}] = neutralBody(*Velkor::XV3080::globalCommonWerk(), common);
  Values eqValues{{{on}, 0}};
  for (int b = 0; b < 8; ++b) {
    eqValues.push_back({{i(b), lo, freq}, 1});
    eqValues.push_back({{i(b), hi, freq}, 1});
  }
  body[{eq}] = neutralBody(*xv5080GlobalEqWerk(), eqValues);
  for (int n = 0; n < 32; ++n) body[{part, i(n)}] = neutralBody(*Velkor::XV3080::globalPartWerk(), Values{});
  return body;
}

}  // namespace VelkorResourcesXV

bool writeXVGlobalResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesXV;
  return writeResourceFile(folder / "xv5080-global.syx", xv5080GlobalWerk()->truss()->fileData(initGlobal()));
}

// ---- The XV-2020, XV-3080 and XV-5050 performances ----
//   xv2020-perf.syx, xv3080-perf.syx, xv5050-perf16.syx  "INIT PERF" in each model's own layout:
//       parts 1-16 on channels 1-16, each on preset A's patch of its number, part 10 on preset
//       A's first rhythm set; the XV-5050's two further multi-effects as its first
//   xv2020-perf-bank.syx, xv5050-perf-bank.syx  64 copies of that performance
// The XV-3080's bank is "xv3080-perf-bank" above, in the XV-5080 layout, whose blocks include
// every XV-3080 block.

namespace VelkorResourcesXV {

MultiBody modelInitPerf(const VelkorMultiPatchTrussWerk& werk) {
  MultiBody body;
  Values midiValues{{{velo, curve}, 0}};
  for (const auto& [path, p] : xvPerfMidiWerk()->truss()->parms) {
    if (!path.empty() && path[0] == rcv) midiValues.push_back({path, 1});
  }
  for (const auto& entry : werk.map()) {
    const SynthPath& path = entry.path;
    const auto item = path.front();
    if (item == sp::common) {
      Bytes commonBody = neutralBody(entry.werk, Values{{{fx, ctrl, channel}, 16}});
      entry.werk.truss()->setName(commonBody, {}, "INIT PERF");
      body[path] = commonBody;
    } else if (item == fx) {
      body[path] = neutralBody(entry.werk, Values{{{dry}, 127}});
    } else if (item == chorus || item == reverb) {
      body[path] = neutralBody(entry.werk, Values{{{level}, 127}});
    } else if (item == midi) {
      body[path] = neutralBody(entry.werk, midiValues);
    } else {
      const int n = path.i(1).value_or(0);
      // The tenth part plays a rhythm set, as the channel-10 convention has it.
      const bool rhythm = n == 9;
      body[path] = neutralBody(entry.werk, Values{
                                               {{channel}, n},
                                               {{on}, 1},
                                               {{midi, i(0)}, 1},
                                               {{midi, i(1)}, 1},
                                               {{bank, hi}, rhythm ? 86 : 87},
                                               {{bank, lo}, 64},
                                               {{pgm, number}, rhythm ? 0 : n},
                                               {{level}, 100},
                                               {{poly}, 2},
                                               {{legato}, 2},
                                               {{bend}, 25},
                                               {{porta}, 2},
                                               {{porta, sp::time}, 128},
                                               {{key, hi}, 127},
                                               {{dry}, 127},
                                               {{out, assign}, 13},
                                           });
    }
  }
  return body;
}

bool writeModelPerf(const std::filesystem::path& folder, const VelkorMultiPatchTrussWerk& perf, const VelkorMultiBankTrussWerk& bank,
                    const char* perfName, const char* bankName) {
  const MultiBody body = modelInitPerf(perf);
  if (!writeResourceFile(folder / (std::string(perfName) + ".syx"), perf.truss()->fileData(body))) return false;
  return !bankName || writeResourceFile(folder / (std::string(bankName) + ".syx"), bank.truss()->fileData(MultiBankBody(64, body)));
}

}  // namespace VelkorResourcesXV

bool writeXVModelPerfResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesXV;
  return writeModelPerf(folder, *Velkor::XV2020::perfWerk(), *Velkor::XV2020::perfBankWerk(), "xv2020-perf", "xv2020-perf-bank") &&
         writeModelPerf(folder, *Velkor::XV3080::perfWerk(), *Velkor::XV3080::perfBankWerk(), "xv3080-perf", nullptr) &&
         writeModelPerf(folder, *Velkor::XV5050::perfWerk(), *Velkor::XV5050::perfBankWerk(), "xv5050-perf16", "xv5050-perf-bank");
}

// ---- The XV-2020, XV-3080 and XV-5050 system settings ----
//   xv2020-global.syx, xv3080-global.syx, xv5050-global.syx  standard pitch, full level,
//       performance control on channel 16, patch on channel 1, controllers CC 16-19, tempo 120,
//       equal temperament; the XV-3080 in performance mode with its effects on; the XV-5050's
//       EQ off and flat

namespace VelkorResourcesXV {

MultiBody modelInitGlobal(const VelkorMultiPatchTrussWerk& werk) {
  Values common{{{level}, 127}, {{tempo}, 120}, {{perf, channel}, 15}, {{patch, channel}, 0},
                {{rcv, pgmChange}, 1}, {{rcv, bank}, 1}, {{fx}, 1}, {{chorus}, 1}, {{reverb}, 1}};
  for (int n = 0; n < 4; ++n) common.push_back({{ctrl, i(n), src}, 16 + n});
  Values eqValues{{{on}, 0}};
  for (int b = 0; b < 4; ++b) {
    eqValues.push_back({{i(b), lo, freq}, 1});
    eqValues.push_back({{i(b), hi, freq}, 1});
  }
  MultiBody body;
  for (const auto& entry : werk.map()) {
    const auto item = entry.path.front();
    body[entry.path] = neutralBody(entry.werk, item == sp::common ? common : item == eq ? eqValues : Values{});
  }
  return body;
}

}  // namespace VelkorResourcesXV

bool writeXVModelGlobalResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesXV;
  for (const auto& [werk, name] : {std::pair{Velkor::XV2020::globalWerk().get(), "xv2020-global.syx"},
                                   std::pair{Velkor::XV3080::globalWerk().get(), "xv3080-global.syx"},
                                   std::pair{Velkor::XV5050::globalWerk().get(), "xv5050-global.syx"}}) {
    if (!writeResourceFile(folder / name, werk->truss()->fileData(modelInitGlobal(*werk)))) return false;
  }
  return true;
}
