// The JV-80 and JV-880 initial files: neutral blocks built from the descriptions, every value
// inside its span. Each model has its own voice, performance and rhythm files, since their
// tone, part and note blocks differ in length; the global file serves both.
//   jv880-global.syx                    the 144-byte block: patch mode, channels 1, switches on
//   jv80-voice.syx, jv880-voice.syx     "Init Voice": tone 1 on, tones 2-4 off
//   jv80-voice-bank.syx, jv880-voice-bank.syx
//                                       64 copies of the model's voice
//   jv80-perf.syx, jv880-perf.syx       "Init Perf": part n on channel n + 1, playing patch n + 1
//   jv80-perf-bank.syx, jv880-perf-bank.syx
//                                       16 copies of the model's performance
//   jv80-rhythm.syx, jv880-rhythm.syx   every key on, sounding its own pitch
//   jv80-rhythm-bank.syx, jv880-rhythm-bank.syx
//                                       the internal set, as the one slot of its bank
//   jv880-cards.syx                     the card settings as JSON text: board 1, card 1

#include "VelkorResourcesJV80.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesJV80 {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV80;

using Values = std::vector<std::pair<SynthPath, int>>;

/// The value a control rests at: an option reading "0" where there is one, else the first;
/// a number shown as 0 where the range allows, else the nearest end.
int neutral(const Parm& p) {
  // Low and high ends of the raw values the parameter takes. Both ways out of this function stay
  // inside them.
  const auto range = p.span.range();
  if (p.span.isOptions()) {
    // The match is on the shown text, not the key: with options 0 "-1", 1 "0", 2 "+1" the result
    // is key 1.
    for (const auto& [key, text] : p.span.options()) {
      if (text == "0") return key;
    }
    return range.lo;
  }
  // The display offset is added to the raw value, so its negative is the raw value that shows as
  // 0. With offset -64 in 0 to 127 that gives 64; with offset 0 in 1 to 127 the wanted 0 is out of
  // range and the clamp gives 1.
  return std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

// Builds one block in two passes: each parameter of the truss gets its resting value, then the
// given values go over them. The order matters, since the first pass would wipe out anything set
// before it. When a path is listed twice, the later entry wins.
Bytes neutralBody(const SinglePatchTruss& truss, const Values& values) {
  Bytes body = truss.blankBody();
  for (const auto& [path, parm] : truss.parms) truss.setValue(body, path, neutral(parm));
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

// Looks up one block's truss in the model's own dictionary, which lets the same init functions
// serve both models although their blocks differ. The path has to be a key of that dictionary. The
// result is a reference, not a copy.
const SinglePatchTruss& block(const MultiWerkRef& werk, const SynthPath& path) { return *werk->dict().at(path).werk.truss(); }

Bytes initGlobal() {
  Values values{{{mode}, 1}};
  for (const SynthPath& path : {SynthPath{transpose}, SynthPath{reverb}, SynthPath{chorus}}) values.emplace_back(path, 1);
  // Each word adds two entries, one for receiving and one for sending, so these five words make
  // ten.
  for (const auto& word : {volume, mod, bend, pgmChange, aftertouch}) {
    values.emplace_back(SynthPath{rcv, word}, 1);
    values.emplace_back(SynthPath{sp::send, word}, 1);
  }
  values.emplace_back(SynthPath{ctrl, channel}, 16);
  // Channel values count from 0, so 0 is channel 1.
  values.emplace_back(SynthPath{patch, sp::send, channel}, 0);
  return neutralBody(*jv880GlobalWerk()->truss(), values);
}

// Builds the common block and the four tone blocks, each under its own path. Only the werk passed
// in decides which model's layout is used.
MultiBody initVoice(const MultiWerkRef& werk) {
  const auto& common = block(werk, {sp::common});
  Bytes commonBody = neutralBody(common, {{{level}, 127}, {{bend, up}, 2}, {{bend, down}, 62}});
  // The name goes in after the values, so that no resting value can be written over it.
  common.setName(commonBody, {}, "Init Voice");
  MultiBody body{{{sp::common}, commonBody}};
  for (int n = 0; n < 4; ++n) {
    // All four tones get the same levels and an open filter, and only the switch differs, so tones
    // 2-4 can be heard as soon as they are turned on. The upper velocity limit must be given: in a
    // span that starts at 0 and shows raw values, it would rest at 0 and leave almost no range.
    body[{tone, i(n)}] = neutralBody(block(werk, {tone, i(n)}), {
                                                                    {{on}, n == 0 ? 1 : 0},
                                                                    {{velo, range, lo}, 1},
                                                                    {{velo, range, hi}, 127},
                                                                    {{pitch, keyTrk}, 12},
                                                                    {{cutoff}, 127},
                                                                    {{amp, env, level, i(0)}, 127},
                                                                    {{amp, env, level, i(1)}, 127},
                                                                    {{amp, env, level, i(2)}, 127},
                                                                    {{tone, level}, 127},
                                                                    {{out, level}, 127},
                                                                });
  }
  return body;
}

MultiBody initPerf(const MultiWerkRef& werk) {
  const auto& common = block(werk, {sp::common});
  Values commonValues;
  // The first four parts reserve 4 each and the last four 2 each: 4 x 4 + 4 x 2 = 24 in all.
  for (int n = 0; n < 8; ++n) commonValues.emplace_back(SynthPath{part, i(n), voice, reserve}, n < 4 ? 4 : 2);
  Bytes commonBody = neutralBody(common, commonValues);
  common.setName(commonBody, {}, "Init Perf");
  MultiBody body{{{sp::common}, commonBody}};
  for (int n = 0; n < 8; ++n) {
    // The zero-based n serves as receive channel, patch number and send channel alike: part 0 is
    // on channel 1 with patch 1, part 7 on channel 8 with patch 8. The internal and the send side
    // each have their own key and velocity limits, so the upper ends are opened on both.
    body[{part, i(n)}] = neutralBody(block(werk, {part, i(n)}), {
                                                                    {{on}, 1},
                                                                    {{channel}, n},
                                                                    {{patch, number}, n},
                                                                    {{level}, 127},
                                                                    {{int_, on}, 1},
                                                                    {{int_, key, range, hi}, 127},
                                                                    {{int_, velo, sens}, 64},
                                                                    {{int_, velo, hi}, 127},
                                                                    {{sp::send, channel}, n},
                                                                    {{sp::send, volume}, 100},
                                                                    {{sp::send, pan}, 64},
                                                                    {{sp::send, key, range, hi}, 127},
                                                                    {{sp::send, velo, sens}, 64},
                                                                    {{sp::send, velo, hi}, 127},
                                                                    {{rcv, pgmChange}, 1},
                                                                    {{rcv, volume}, 1},
                                                                    {{rcv, hold}, 1},
                                                                });
  }
  return body;
}

// Unlike a voice or performance, this body has no common block and no name, just one block for
// each key.
MultiBody initRhythm(const MultiWerkRef& werk) {
  MultiBody body;
  for (int n = 0; n < 61; ++n) {
    // Keys count from 0 while the pitch is a note number: key 0 gets 36 and key 60 gets 96, five
    // octaves with both ends included.
    body[{note, i(n)}] = neutralBody(block(werk, {note, i(n)}), {
                                                                    {{on}, 1},
                                                                    {{coarse}, 36 + n},
                                                                    {{cutoff}, 127},
                                                                    {{level}, 127},
                                                                    {{amp, env, level, i(0)}, 127},
                                                                    {{amp, env, level, i(1)}, 127},
                                                                    {{amp, env, level, i(2)}, 127},
                                                                    {{out, level}, 127},
                                                                });
  }
  return body;
}

// Binary mode keeps the bytes as they are; text mode on Windows would put a carriage return before
// each 0x0A. A stream that failed to open ignores the write and stays failed, so the one test
// covers opening too. The folder must already exist, and a file of the same name is replaced.
bool write(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!file) return false;
  std::cout << "wrote " << path.filename().string() << " (" << data.size() << " bytes)\n";
  return true;
}

// One model's werks, held by reference and filled by position. Voice, perf and rhythm share a
// type, as do their banks, so two swapped entries would still compile and end up in the wrong
// files.
struct Model {
  std::string name;
  const MultiWerkRef& voice;
  const MultiBankWerkRef& voiceBank;
  const MultiWerkRef& perf;
  const MultiBankWerkRef& perfBank;
  const MultiWerkRef& rhythm;
  const MultiBankWerkRef& rhythmBank;
};

}  // namespace VelkorResourcesJV80

bool writeJV80Resources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJV80;
  // The global file is written once, outside the loop, because it does not depend on the model.
  bool ok = write(folder / "jv880-global.syx", jv880GlobalWerk()->truss()->fileData(initGlobal()));
  const Model models[] = {
      {"jv80", jv80VoiceWerk(), jv80VoiceBankWerk(), jv80PerfWerk(), jv80PerfBankWerk(), jv80RhythmSetWerk(), jv80RhythmBankWerk()},
      {"jv880", jv880VoiceWerk(), jv880VoiceBankWerk(), jv880PerfWerk(), jv880PerfBankWerk(), jv880RhythmSetWerk(), jv880RhythmBankWerk()},
  };
  for (const auto& m : models) {
    // Joins model and kind: "jv880" and "voice-bank" give jv880-voice-bank.syx.
    const auto file = [&](const char* kind) { return folder / (m.name + "-" + kind + ".syx"); };
    const MultiBody voice = initVoice(m.voice);
    // Once a write has failed, the && skips every later one, along with its fileData call. Files
    // written before that stay in the folder.
    ok = ok && write(file("voice"), m.voice->truss()->fileData(voice));
    // The bank repeats the very body saved as the single voice, so the two files cannot drift
    // apart.
    ok = ok && write(file("voice-bank"), m.voiceBank->truss()->fileData(MultiBankBody(64, voice)));
    const MultiBody perf = initPerf(m.perf);
    ok = ok && write(file("perf"), m.perf->truss()->fileData(perf));
    ok = ok && write(file("perf-bank"), m.perfBank->truss()->fileData(MultiBankBody(16, perf)));
    const MultiBody rhythm = initRhythm(m.rhythm);
    ok = ok && write(file("rhythm"), m.rhythm->truss()->fileData(rhythm));
    ok = ok && write(file("rhythm-bank"), m.rhythmBank->truss()->fileData(MultiBankBody(1, rhythm)));
  }
  // Comes last, so it is written only when all the files before it were.
  ok = ok && write(folder / "jv880-cards.syx", JSONPatchTruss::write(JsonBody{{"int", 1}, {"pcm", 1}}));
  return ok;
}
