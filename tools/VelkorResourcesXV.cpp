// The XV family's initial files, built from the descriptions with every value inside its span.
// One voice fits every model of the family: their blocks have the same sizes and places.
//   xv5050-voice.syx       "INIT VOICE": tone 1 on an internal piano wave, tones 2-4 off, every
//                          effect slot at its neutral 32768, tempo 120
//   xv5050-voice-bank.syx  128 copies of that voice

#include "VelkorResourcesXV.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SomeBankTruss.h"
#include "ZVAPI/VelkorWerkFactories.h"

namespace {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;

using Values = std::vector<std::pair<SynthPath, int>>;

/// The value a control rests at: an option reading "0" where there is one, else the first;
/// a number shown as 0 where the range allows, else the nearest end.
int neutral(const Parm& p) {
  const auto range = p.span.range();
  if (p.span.isOptions()) {
    // The display text decides, not the key: an option keyed 5 but reading "0" is returned as 5.
    for (const auto& [key, text] : p.span.options()) {
      if (text == "0") return key;
    }
    return p.span.options().begin()->first;
  }
  // The shown number is the stored one plus dispOff, so -dispOff is the stored value that reads 0.
  // With a range of 0 to 127, an offset of -64 gives 64; with a range of 1 to 127 and no offset, 0
  // is clamped up to 1.
  return std::clamp(-p.span.dispOff(), range.lo, range.hi);
}

// Fills a block in two passes over a blank body: each parameter of the truss goes to its resting
// value, then the caller's values replace some of them. The order matters, as the resting pass
// would wipe out values set before it.
Bytes neutralBody(const VelkorSinglePatchTrussWerk& werk, const Values& values) {
  const auto& truss = *werk.truss();
  Bytes body = truss.blankBody();
  for (const auto& [path, p] : truss.parms) truss.setValue(body, path, neutral(p));
  // These are stored values, not displayed ones, and do not pass through neutral's clamp, so
  // callers must keep them inside the span themselves. If a path is listed twice, the later entry
  // wins.
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

// Holds no on/off switch: which tones sound is set in the mix block that initVoice builds.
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
  // The local reference named common hides the path item of that name, hence the sp:: qualifier.
  body[{sp::common}] = commonBody;
  body[{fx}] = neutralBody(*xv5080FXWerk(), Values{{{dry}, 127}});
  body[{chorus}] = neutralBody(*xv5080ChorusWerk(), Values{{{level}, 127}});
  body[{reverb}] = neutralBody(*xv5080ReverbWerk(), Values{{{level}, 127}});
  Values mixValues{{{structure, i(0)}, 0}, {{structure, i(1)}, 0}};
  // neutral aims for 0, which as an upper limit would shut the key or velocity window, so each
  // tone gets its limits explicitly, the silent ones too. Switching on tones 2-4 later then needs
  // no other change here.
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

bool write(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers both opening
  // and writing.
  if (!file) return false;
  std::cout << "wrote " << path.filename().string() << " (" << data.size() << " bytes)\n";
  return true;
}

}  // namespace

bool writeXVResources(const std::filesystem::path& folder) {
  const MultiBody voice = initVoice();
  // The && stops at the first failure: the bank is not attempted when the voice cannot be written,
  // while a voice already written stays in the folder if the bank fails.
  return write(folder / "xv5050-voice.syx", xv5080VoiceWerk()->truss()->fileData(voice)) &&
         write(folder / "xv5050-voice-bank.syx", xv5080VoiceBankWerk()->truss()->fileData(MultiBankBody(128, voice)));
}
