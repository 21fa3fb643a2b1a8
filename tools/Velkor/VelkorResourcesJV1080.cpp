// The JV-1080 family's initial files: neutral tones and voices built from the descriptions,
// every value inside its span.
//   jv1080-tone.syx                     one tone, on, 140 bytes
//   jv1080-voice.syx, xp80-voice.syx, jv2080-voice.syx
//                                       "Init Voice": tempo 120, tone 1 on, tones 2-4 off
//   jv1080-voice-bank.syx, xp80-voice-bank.syx, jv2080-voice-bank.syx
//                                       128 copies of the variant's voice
//   jv1080-rhythm-note.syx              one note block, key 35, 69 bytes
//   jv1080-rhythm.syx                   "Init Rhythm": every key on, sounding its own pitch
//   jv1080-rhythm-bank.syx              two copies of that set
//   jv1080-perf.syx                     "Init Perf": part n on channel n + 1 playing user patch
//                                       n + 1 (part 10 user rhythm set 1), tempo 120, four
//                                       voices reserved for each part
//   jv2080-perf.syx, xp80-perf.syx      the same for the JV-2080 and for the XP family (XP-30,
//                                       XP-50, XP-60, XP-80, JV-1010) in their own layouts
//   jv1080-perf-bank.syx, jv2080-perf-bank.syx, xp80-perf-bank.syx
//                                       32 copies of the model's performance
//   jv1080-global.syx, xp50-global.syx, xp80-global.syx, jv2080-global.syx, jv1010-global.syx
//                                       patch mode, effects on, every receive switch on,
//                                       controller channel off, a C major chord to preview

#include "VelkorResourcesJV1080.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesJV1080 {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;

/// The value a control rests at: an option reading "0" where there is one, else the first;
/// a number shown as 0 where the range allows, else the nearest end.
int neutral(const Parm& p) {
  // Both ends of the range count as values the parameter can take, so either may be returned as it
  // is.
  const auto range = p.span.range();
  if (p.span.isOptions()) {
    // The text is compared but the key is returned, because the body stores the key. A list such
    // as 0 "Off", 1 "-1", 2 "0" would give 2, not the first entry.
    for (const auto& [key, text] : p.span.options()) {
      if (text == "0") return key;
    }
    return range.lo;
  }
  // The shown number is the stored one plus the display offset, so the stored value shown as 0 is
  // the negated offset. With an offset of -64 and a range of 0 to 127 that is 64; with an offset
  // of 1 it would be -1, which the clamp raises to 0, shown as 1.
  return std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

// Builds a block in three layers: the blank body, a neutral value for each parameter, then the
// caller's values. The parameter list has to describe the same block as the truss, since its paths
// are written through that truss.
Bytes neutralBody(const SinglePatchTruss& truss, const Parms& parms, const std::vector<std::pair<SynthPath, int>>& values) {
  Bytes body = truss.blankBody();
  for (const auto& p : parms) truss.setValue(body, p.path, neutral(p));
  // This runs after the neutral pass so that the given values win; where a path is given twice,
  // the later entry stays. These are stored values, not shown ones, and they are not clamped here.
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

// The switch is the only difference between a sounding tone and a silent one, so a tone turned on
// later already has its open filter, full levels and whole key and velocity range. The parameter
// hides the path element of the same name, hence sp::on in the list.
Bytes initTone(bool on) {
  return neutralBody(*jv1080VoiceToneWerk()->truss(), jv1080VoiceToneParms(),
                     std::vector<std::pair<SynthPath, int>>{
                         {{sp::on}, on ? 1 : 0},
                         {{wave, group}, 0},
                         {{wave, group, id}, 1},
                         {{wave, number}, 0},
                         {{velo, range, hi}, 127},
                         {{key, range, hi}, 127},
                         {{pitch, keyTrk}, 12},
                         {{cutoff}, 127},
                         {{amp, env, level, i(0)}, 127},
                         {{amp, env, level, i(1)}, 127},
                         {{amp, env, level, i(2)}, 127},
                         {{tone, level}, 127},
                         {{out, level}, 127},
                         {{alt, pan}, 64},
                     });
}

// Only the common block depends on the variant: its truss comes from the werk and its parameters
// from the second argument, and the two must belong to the same model. The four tones use the
// JV-1080 tone layout for every variant.
MultiBody initVoice(const MultiWerkRef& werk, const Parms& commonParms) {
  // The local name hides the path element from its own initializer onwards, so the path has to be
  // written as sp::common here and below.
  const auto& common = *werk->dict().at({sp::common}).werk.truss();
  Bytes commonBody = neutralBody(common, commonParms,
                                  std::vector<std::pair<SynthPath, int>>{{{tempo}, 120}, {{level}, 127}, {{bend, up}, 2}, {{bend, down}, 2}});
  // The name is set last because neutralBody starts from a fresh blank body.
  common.setName(commonBody, {}, "Init Voice");
  MultiBody body;
  body[{sp::common}] = commonBody;
  // Path indices count from 0, so i(0) is tone 1, the one left on.
  for (int n = 0; n < 4; ++n) body[{sp::tone, i(n)}] = initTone(n == 0);
  return body;
}

// The key number is written only as the source key, which sets the pitch the note sounds; where
// the note lies in the set is decided by the path the caller stores it under.
Bytes initRhythmNote(int keyNumber) {
  return neutralBody(*jv1080RhythmNoteWerk()->truss(), jv1080RhythmNoteParms(),
                     std::vector<std::pair<SynthPath, int>>{
                         {{sp::on}, 1},
                         {{wave, group}, 0},
                         {{wave, group, id}, 1},
                         {{wave, number}, 0},
                         {{src, key}, keyNumber},
                         {{cutoff}, 127},
                         {{amp, env, level, i(0)}, 127},
                         {{amp, env, level, i(1)}, 127},
                         {{amp, env, level, i(2)}, 127},
                         {{tone, level}, 127},
                         {{out, level}, 127},
                         {{alt, pan}, 64},
                     });
}

MultiBody initRhythm() {
  const auto& werk = *jv1080RhythmWerk();
  const auto& common = *werk.dict().at({sp::common}).werk.truss();
  // Unlike the voice's common block, this one gets no neutral pass: apart from the name it holds
  // what the blank body holds.
  Bytes commonBody = common.blankBody();
  common.setName(commonBody, {}, "Init Rhythm");
  MultiBody body;
  body[{sp::common}] = commonBody;
  // Index 0 is key 35 and index 63 is key 98. The single note file is taken from index 0, so
  // changing the base key changes that file too.
  for (int n = 0; n < 64; ++n) body[{note, i(n)}] = initRhythmNote(35 + n);
  return body;
}

// The werk and both parameter lists must come from the same model, as the layouts differ between
// models. Each part's truss is looked up by the part's own path.
MultiBody initPerf(const MultiWerkRef& werk, const Parms& commonParms, const Parms& partParms) {
  const auto& common = *werk->dict().at({sp::common}).werk.truss();
  std::vector<std::pair<SynthPath, int>> commonValues{{{tempo}, 120}, {{fx, out, level}, 127}, {{chorus, level}, 64},
                                                      {{reverb, level}, 64}, {{reverb, sp::time}, 64}};
  // 16 × 4: every voice of the instrument reserved.
  for (int n = 0; n < 16; ++n) commonValues.push_back({{part, i(n), voice, reserve}, 4});
  Bytes commonBody = neutralBody(common, commonParms, commonValues);
  common.setName(commonBody, {}, "Init Perf");
  MultiBody body;
  body[{sp::common}] = commonBody;
  for (int n = 0; n < 16; ++n) {
    // One path serves for both the lookup and the store, so a part's bytes cannot land under
    // another part's path.
    const SynthPath at{part, i(n)};
    // Channel and patch number are stored from 0: index 0 holds channel 0 and patch 0, shown as 1
    // and 1. Index 9 takes number 0, the first rhythm set, and the parts after it are not moved
    // up: index 10 still holds patch 10, the eleventh.
    body[at] = neutralBody(*werk->dict().at(at).werk.truss(), partParms,
                           std::vector<std::pair<SynthPath, int>>{
                               {{midi, rcv}, 1},
                               {{channel}, n},
                               {{patch, group}, 0},
                               {{patch, group, id}, 1},
                               // Part 10 plays a rhythm set, of which the user has two.
                               {{patch, number}, n == 9 ? 0 : n},
                               {{level}, 100},
                               {{pan}, 64},
                               {{out, level}, 127},
                               {{rcv, pgmChange}, 1},
                               {{rcv, volume}, 1},
                               {{rcv, hold}, 1},
                               {{key, range, hi}, 127},
                               {{local}, 1},
                               {{sp::send, volume}, 127},
                           });
  }
  return body;
}

// One list of values serves all five models; only the werk and the parameter list change from call
// to call.
Bytes initGlobal(const SingleWerkRef& werk, const Parms& parms) {
  // Channels are stored from 0, so 15 in the patch channel means channel 16, while 16 in the
  // controller channel lies past the last channel and means off. The sp:: before system, as before
  // time, send and select elsewhere, keeps the path element apart from the C library function of
  // that name.
  std::vector<std::pair<SynthPath, int>> values{
      {{mode}, 1},        {{patch, group, id}, 1}, {{tune}, 63},          {{fx}, 1},         {{chorus}, 1},
      {{reverb}, 1},      {{ctrl, i(0)}, 16},      {{ctrl, i(1)}, 17},    {{ctrl, channel}, 16}, {{patch, channel}, 15},
      {{sp::system, tempo}, 120},
  };
  // The element type is spelled out for each path because a loop over a braced list cannot deduce
  // it from nested braces.
  for (const SynthPath& path : {SynthPath{rcv, pgmChange}, SynthPath{rcv, bank, sp::select}, SynthPath{rcv, ctrl, change}, SynthPath{rcv, mod},
                               SynthPath{rcv, volume}, SynthPath{rcv, hold}, SynthPath{rcv, bend}, SynthPath{rcv, aftertouch}}) {
    values.push_back({path, 1});
  }
  // C, E and G from middle C, then the C an octave above; each key shares its index with the
  // velocity set beside it.
  const int chord[] = {60, 64, 67, 72};
  for (int n = 0; n < 4; ++n) {
    values.push_back({{preview, key, i(n)}, chord[n]});
    values.push_back({{preview, velo, i(n)}, 100});
  }
  return neutralBody(*werk->truss(), parms, values);
}

// Replaces a file already there, but does not create the folder: a missing one makes the open fail
// and the result false.
bool write(const std::filesystem::path& path, const Bytes& data) {
  // Binary mode matters because a data byte may equal a line feed, which text mode on Windows
  // would expand to two bytes.
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A failed open leaves the stream in its failed state and the write then does nothing, so this
  // one check covers both cases.
  if (!file) return false;
  std::cout << "wrote " << path.filename().string() << " (" << data.size() << " bytes)\n";
  return true;
}

}  // namespace VelkorResourcesJV1080

// The result is chained with &&, so after the first failure no further file is encoded or written.
// Files written before it stay in the folder.
bool writeJV1080Resources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJV1080;
  bool ok = write(folder / "jv1080-tone.syx", jv1080VoiceToneWerk()->truss()->fileData(initTone(true)));
  // The table holds pointers to the werk references, hence the double step (*werk)->truss() below.
  // Each row must keep to one model, as initVoice pairs the werk with the parameters unchecked.
  const std::tuple<const char*, const MultiWerkRef*, const MultiBankWerkRef*, const Parms*> variants[] = {
      {"jv1080", &jv1080VoiceWerk(), &jv1080VoiceBankWerk(), &jv1080VoiceCommonParms()},
      {"xp80", &xp80VoiceWerk(), &xp80VoiceBankWerk(), &xp80VoiceCommonParms()},
      {"jv2080", &jv2080VoiceWerk(), &jv2080VoiceBankWerk(), &jv2080VoiceCommonParms()},
  };
  for (const auto& [name, werk, bank, parms] : variants) {
    // The single voice file and the bank are made from this same body, so they cannot drift apart.
    const MultiBody body = initVoice(*werk, *parms);
    ok = ok && write(folder / (std::string(name) + "-voice.syx"), (*werk)->truss()->fileData(body));
    ok = ok && write(folder / (std::string(name) + "-voice-bank.syx"), (*bank)->truss()->fileData(MultiBankBody(128, body)));
  }
  const MultiBody rhythm = initRhythm();
  // Index 0 is the block for key 35.
  ok = ok && write(folder / "jv1080-rhythm-note.syx", jv1080RhythmNoteWerk()->truss()->fileData(rhythm.at({note, i(0)})));
  ok = ok && write(folder / "jv1080-rhythm.syx", jv1080RhythmWerk()->truss()->fileData(rhythm));
  ok = ok && write(folder / "jv1080-rhythm-bank.syx", jv1080RhythmBankWerk()->truss()->fileData(MultiBankBody(2, rhythm)));
  const MultiBody perf = initPerf(jv1080PerfWerk(), jv1080PerfCommonParms(), jv1080PerfPartParms());
  ok = ok && write(folder / "jv1080-perf.syx", jv1080PerfWerk()->truss()->fileData(perf));
  ok = ok && write(folder / "jv1080-perf-bank.syx", jv1080PerfBankWerk()->truss()->fileData(MultiBankBody(32, perf)));
  const MultiBody perf2080 = initPerf(jv2080PerfWerk(), jv2080PerfCommonParms(), jv2080PerfPartParms());
  ok = ok && write(folder / "jv2080-perf.syx", jv2080PerfWerk()->truss()->fileData(perf2080));
  ok = ok && write(folder / "jv2080-perf-bank.syx", jv2080PerfBankWerk()->truss()->fileData(MultiBankBody(32, perf2080)));
  // The XP family has its own werk and parameter lists, and its files carry the xp80 prefix.
  const MultiBody perfXP = initPerf(xpPerfWerk(), xpPerfCommonParms(), xpPerfPartParms());
  ok = ok && write(folder / "xp80-perf.syx", xpPerfWerk()->truss()->fileData(perfXP));
  ok = ok && write(folder / "xp80-perf-bank.syx", xpPerfBankWerk()->truss()->fileData(MultiBankBody(32, perfXP)));
  const std::tuple<const char*, const SingleWerkRef*, const Parms*> globals[] = {
      {"jv1080-global.syx", &jv1080GlobalWerk(), &jv1080GlobalParms()},
      {"xp50-global.syx", &xp50GlobalWerk(), &xp50GlobalParms()},
      {"xp80-global.syx", &xp80GlobalWerk(), &xp80GlobalParms()},
      {"jv2080-global.syx", &jv2080GlobalWerk(), &jv2080GlobalParms()},
      {"jv1010-global.syx", &jv1010GlobalWerk(), &jv1010GlobalParms()},
  };
  // Here the name is the whole file name, not a prefix as in the voice table.
  for (const auto& [name, werk, parms] : globals) ok = ok && write(folder / name, (*werk)->truss()->fileData(initGlobal(*werk, *parms)));
  return ok;
}
