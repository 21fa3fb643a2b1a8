// The JD-Xi's initial files among the Velkor library's files, every value inside its span:
//   jdxi-digital.syx       "Init Digital": partial 1 on (a saw through an open low-pass filter,
//       full sustain), partials 2 and 3 off, every other value at rest; the block the tone
//       carries unread all zeros; a message per block (513 bytes)
//   jdxi-digital-bank.syx  128 copies of that tone (65,664 bytes)
//   jdxi-analog-bank.syx   128 copies of "Init Analog": a saw through the open filter, full
//       sustain, every other value at rest (30,336 bytes)
// The analog tone itself has no file: a new one is its blocks' own initial bodies.

#include "VelkorResourcesJDXi.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ResourceFile.h"
#include "Velkor/JDXi/JDXi.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"
#include "ZVAPI/VelkorWerkFactories.h"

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

}  // namespace VelkorResourcesJDXi

bool writeJDXiResources(const std::filesystem::path& folder) {
  using namespace VelkorResourcesJDXi;
  const MultiBody digital = initDigital();
  return writeResourceFile(folder / "jdxi-digital.syx", jdxiDigitalWerk()->truss()->fileData(digital)) &&
         writeResourceFile(folder / "jdxi-digital-bank.syx", jdxiDigitalBankWerk()->truss()->fileData(MultiBankBody(128, digital))) &&
         writeResourceFile(folder / "jdxi-analog-bank.syx", jdxiAnalogBankWerk()->truss()->fileData(MultiBankBody(128, initAnalog())));
}
