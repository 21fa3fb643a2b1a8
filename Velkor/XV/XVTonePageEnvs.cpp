// The XV tones' three envelopes as drawings with a shared copy/paste type, and the knob rows
// under them.

#include <string>
#include <vector>

#include "Velkor/XV/XVPages.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using DisplayMap = PatchControllerDisplayMap;

// Makes each envelope a pair: a drawing fed by scaled values, and a menu effect listing the paths
// it copies. Drawing, menu and knob rows take their paths from the same two helpers, so they
// address the same parameters. Each pair is built on first use and handed out by reference.
double unit(double v) { return v / 127; }
/// 64 is the centre line; 1 and 127 the extremes.
double centred(double v) { return (v - 64) / 63; }

/// `levels` levels drawn from the patch; the amp envelope has neither a fourth nor a start
/// level, and the drawing puts those at 0.
XVEnvDisplay envDisplay(SynthPathItem section, const char* label, bool bipolar, int levels, bool startLevel) {
  const SynthPath envPath{section, env};
  double (*const levelFn)(double) = bipolar ? &centred : &unit;
  std::vector<DisplayMap> maps;
  std::vector<SynthPath> paths;
  for (int n = 0; n < 4; ++n) {
    // The source path stays short, such as {time, i(0)}, so every drawing gets the same names; the
    // prefix says which section's envelope supplies the value.
    maps.push_back(DisplayMap::src(envTimePath(n), std::nullopt, &unit).srcPrefix(envPath));
    paths.push_back(envPath + envTimePath(n));
  }
  for (int n = 0; n < levels; ++n) {
    maps.push_back(DisplayMap::src(envLevelPath(n), std::nullopt, levelFn).srcPrefix(envPath));
    paths.push_back(envPath + envLevelPath(n));
  }
  if (startLevel) {
    // Read from level index -1 but passed to the drawing as {start, level}, apart from the
    // numbered levels.
    maps.push_back(DisplayMap::src(envLevelPath(-1), SynthPath{start, level}, levelFn).srcPrefix(envPath));
    paths.push_back(envPath + envLevelPath(-1));
  }
  return {Item::display(PatchControllerDisplay::timeLevelEnv(4, 2, bipolar), label, std::move(maps), SynthPath{env}),
          PatchControllerEffect::editMenu(SynthPath{env}, std::move(paths), "XV5050RateLevelEnvelope", std::nullopt, nullptr)};
}

}  // namespace

SynthPath envTimePath(int n) { return {sp::time, i(n)}; }
// Index -1 is the start level, and n = 0 is the level labelled L1.
SynthPath envLevelPath(int n) { return {level, i(n)}; }

const XVEnvDisplay& xvPitchEnvDisplay() {
  static const XVEnvDisplay display = envDisplay(pitch, "Pitch", true, 4, true);
  return display;
}

const XVEnvDisplay& xvFilterEnvDisplay() {
  static const XVEnvDisplay display = envDisplay(filter, "Filter", false, 4, true);
  return display;
}

const XVEnvDisplay& xvAmpEnvDisplay() {
  static const XVEnvDisplay display = envDisplay(amp, "Amp", false, 3, false);
  return display;
}

std::vector<PatchControllerPanelItem> xvEnvTimeKnobs(SynthPathItem section) {
  std::vector<Item> out;
  for (int n = 0; n < 4; ++n) out.push_back(Item::knob("T" + std::to_string(n + 1), SynthPath{section, env} + envTimePath(n)));
  return out;
}

std::vector<PatchControllerPanelItem> xvEnvLevelKnobs(SynthPathItem section, int count) {
  std::vector<Item> out;
  for (int n = 0; n < count; ++n) out.push_back(Item::knob("L" + std::to_string(n + 1), SynthPath{section, env} + envLevelPath(n)));
  return out;
}

std::vector<PatchControllerPanelItem> xvEnvLevelFrom0Knobs(SynthPathItem section) {
  std::vector<Item> out;
  // Label and index differ by one: L0 uses index -1 and L1 uses index 0, the same parameter as L1
  // in xvEnvLevelKnobs.
  for (int n = 0; n < 5; ++n) out.push_back(Item::knob("L" + std::to_string(n), SynthPath{section, env} + envLevelPath(n - 1)));
  return out;
}

}  // namespace Velkor::XV
