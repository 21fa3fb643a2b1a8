// The JX-8P's initial files among the Velkor library's files, every value inside its span:
//   jx8p-voice.syx       "INIT TONE": both oscillators a saw at 8', in tune, DCO 1 alone in the
//       mix through the open filter, an instant attack to a full sustain and a short release,
//       poly, bend 2, nothing modulated; the tone dump and the patch message (89 bytes)
//   jx8p-voice-bank.syx  32 copies of that tone, each dump followed by its slot's store message
//       (2,496 bytes)

#include "VelkorResourcesJX8P.h"

#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResourcesJX8P {

zv::Bytes jx8pInitTone() {
  using namespace zv::sp;
  const auto& truss = *Velkor::JX8PTone::patchTruss();
  // Every other byte is 0: the lowest step, or no depth at all. 64 shows 0 on the tune and fine
  // tune tables and 50 on the others.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), range}, 32}, {{osc, i(0), wave}, 96},     {{osc, i(0), tune}, 64},     {{osc, i(1), range}, 32},
      {{osc, i(1), wave}, 96},  {{osc, i(1), tune}, 64},     {{osc, i(1), fine}, 64},     {{osc, i(0), level}, 127},
      {{cutoff}, 127},          {{amp, level}, 110},         {{amp, env, mode}, 64},      {{lfo, wave}, 64},
      {{lfo, rate}, 64},        {{env, i(0), decay}, 64},    {{env, i(0), sustain}, 127}, {{env, i(0), release}, 20},
      {{env, i(1), decay}, 64}, {{env, i(1), sustain}, 127}, {{env, i(1), release}, 20},
  };
  zv::Bytes body(Velkor::JX8PTone::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  truss.setName(body, "Init Tone");
  return body;
}

}  // namespace VelkorResourcesJX8P

bool writeJX8PResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJX8P;
  const zv::Bytes tone = jx8pInitTone();
  return writeResourceFile(folder / "jx8p-voice.syx", Velkor::JX8PTone::patchTruss()->fileData(tone)) &&
         writeResourceFile(folder / "jx8p-voice-bank.syx",
                           Velkor::JX8PTone::bankTruss()->fileData(zv::BankBody(Velkor::JX8PTone::toneCount, tone)));
}
