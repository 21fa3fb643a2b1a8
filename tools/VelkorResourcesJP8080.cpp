// The JP-8080's initial voice among the Velkor library's files, every value inside its span:
//   jp8080-voice.syx  "Init Voice": two saws in tune at an even balance, the
//       low-pass filter open, a full sustain and a short release, every centred value and
//       every morph amount at its middle, no effects, bend 2; one message at 00 00 40 00 for
//       device 16 (260 bytes)

#include "VelkorResourcesJP8080.h"

#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080.h"
#include "VelkorResourceFile.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/VelkorSinglePatchTrussWerk.h"

namespace {

zv::Bytes jp8080InitVoice() {
  using namespace zv::sp;
  const auto& werk = Velkor::JP8080::jp8080VoiceWerk();
  const auto& truss = *werk.truss();
  zv::Bytes body(Velkor::JP8080::jp8080VoiceSize, 0);
  // Each value first at the middle of a centred span (a morph amount of none, a depth of 0),
  // else at its lowest.
  for (const auto& parm : Velkor::JP8080::jp8080VoiceParms()) {
    const auto range = parm.span.range();
    const int centre = -parm.span.dispOff();
    truss.setValue(body, parm.path, centre > range.lo && centre <= range.hi ? centre : range.lo);
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, balance}, 64},    {{osc, i(0), wave}, 5},     {{osc, i(1), wave}, 1},    {{osc, i(1), range}, 25},
      {{osc, i(1), fine}, 50}, {{filter, type}, 2},        {{filter, cutoff}, 127},   {{filter, env, sustain}, 127},
      {{amp, level}, 100},     {{amp, env, sustain}, 127}, {{amp, env, release}, 20}, {{filter, env, release}, 20},
      {{bend, up}, 2},         {{bend, down}, 2},          {{transpose}, 2},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init Voice");
  return body;
}

}  // namespace

bool writeJP8080Resources(const std::filesystem::path& folder) {
  return writeVelkorResource(folder / "jp8080-voice.syx", Velkor::JP8080::jp8080VoiceWerk().truss()->fileData(jp8080InitVoice()));
}
