// The voice randomiser: a random voice mode and random values for its parameters, then the
// overrides that keep the result playable.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Omberly/Rsrc.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Fx.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::TG77 {
namespace {

using namespace zv;
using namespace zv::sp;

// Both ends are included, hence the + 1: randomIn(0, 10) draws from eleven values. It needs hi to
// be no less than lo, as the count is converted to an unsigned number.
int randomIn(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

/// Writes in order; a later write to a path replaces the earlier.
struct Writes {
  // The map is also read during the run: afmElementSteps looks up the algorithm drawn earlier, and
  // it erases paths for which the template has no value.
  std::map<SynthPath, int> values;
  void set(const SynthPath& path, int value) { values[path] = value; }
};

std::optional<Bytes> readTemplate(int algorithm) {
  // Resource names count from 1, so algorithm 0 reads tg77a-1.
  const auto bytes = Rsrc::find("tg77a-" + std::to_string(algorithm + 1), "syx");
  if (!bytes) return std::nullopt;
  const Bytes data(bytes->begin(), bytes->end());
  const auto& truss = *voicePatchTruss();
  if (!truss.isValidFileData(data)) return std::nullopt;
  // A template that cannot be decoded counts as absent, so one bad file does not end the loading
  // of the others.
  try {
    return truss.bodyData(data);
  } catch (...) {
    return std::nullopt;
  }
}

const std::vector<SynthPath>& routingPaths() {
  // What ties an operator into its algorithm: its two sources, their shifts, its destination, the
  // feedback sources and the adjust level. Drawn at random these would not fit together, so they
  // are copied from the template as a set.
  static const std::vector<SynthPath> list = {
      {src, i(0)}, {src, i(1)}, {dest}, {src, i(0), shift}, {src, i(1), shift}, {feedback, src, i(0)}, {feedback, src, i(1)}, {adjust, level},
  };
  return list;
}

void afmElementSteps(Writes& w, int e, TemplateVoiceFn templates) {
  const SynthPath fmPath{element, i(e), fm};
  // Relies on the random draw having already run, because that is what writes the element's
  // algorithm. With no value written, algorithm 0 is used.
  const auto written = w.values.find(fmPath + SynthPath{common, algo});
  const int a = written == w.values.end() ? 0 : written->second;
  const auto& algorithms = TG77Algorithms::algorithms();
  if (a < 0 || static_cast<std::size_t>(a) >= algorithms.size()) return;
  const DXAlgorithm& algorithm = algorithms[static_cast<std::size_t>(a)];
  const Bytes* templateBody = templates ? templates(a) : nullptr;
  // Without a template nothing below runs, so the element keeps its random operator settings and
  // not a half-applied mix.
  if (!templateBody) return;

  const SynthPath c = fmPath + SynthPath{common, pitch, env};
  // These levels are stored around 64, so 64 keeps the pitch envelope flat at its centre at each
  // of these points.
  for (const SynthPath& centre : {SynthPath{level, i(-1)}, SynthPath{level, i(0)}, SynthPath{level, i(1)}, SynthPath{level, i(2)},
                                  SynthPath{release, level, i(0)}}) {
    w.set(c + centre, 64);
  }
  w.set(fmPath + SynthPath{common, lfo, i(0), pitch}, randomIn(0, 10));
  w.set(fmPath + SynthPath{common, lfo, i(1), pitch}, 0);

  const auto& truss = *voicePatchTruss();
  for (int k = 0; k < 6; ++k) {
    const SynthPath o = fmPath + SynthPath{op, i(k)};
    w.set(o + SynthPath{sp::on}, 1);
    w.set(o + SynthPath{hold, sp::time}, 63);
    for (const auto& rel : routingPaths()) {
      // The template's routing is read from its element 0, whichever element is being filled. For
      // e = 2 and operator 3, element 0 operator 3 of the template is copied to element 2 operator
      // 3.
      const auto v = truss.getValue(*templateBody, SynthPath{element, i(0), fm, op, i(k)} + rel);
      if (v) {
        w.set(o + rel, *v);
      } else {
        // The random value has to go as well, or it would stay beside routing taken from the
        // template.
        w.values.erase(o + rel);
      }
    }
    // Scaling offsets run from 1 to 255 around 128, so this switches off level scaling at all four
    // breakpoints.
    for (int n = 0; n < 4; ++n) w.set(o + SynthPath{level, scale, offset, i(n)}, 128);
  }

  // Only output operators are heard directly, so just these get an envelope that is sure to sound:
  // up from 0 to at least 57, held at 47 or more, then down to 0 on release so the note ends. The
  // others keep their random envelopes.
  for (int carrier : algorithm.outputOps) {
    const SynthPath o = fmPath + SynthPath{op, i(carrier)};
    w.set(o + SynthPath{level, i(-1)}, 0);
    w.set(o + SynthPath{level, i(0)}, randomIn(57, 63));
    w.set(o + SynthPath{rate, i(0)}, randomIn(47, 63));
    for (int n = 1; n <= 3; ++n) w.set(o + SynthPath{level, i(n)}, randomIn(47, 63));
    w.set(o + SynthPath{release, level, i(0)}, 0);
    w.set(o + SynthPath{release, rate, i(0)}, randomIn(30, 63));
    w.set(o + SynthPath{release, level, i(1)}, 0);
    w.set(o + SynthPath{release, rate, i(1)}, randomIn(30, 63));
    w.set(o + SynthPath{level}, 127);
    w.set(o + SynthPath{amp, mod}, 0);
  }
  // Draws one position in outputOps, which must hold at least one operator. That operator gets
  // coarse 1 with no fine tuning or detune, which gives the voice a steady pitch, while the
  // remaining output operators keep their random tuning.
  const auto pick = static_cast<std::size_t>(randomIn(0, static_cast<int>(algorithm.outputOps.size()) - 1));
  const SynthPath tuned = fmPath + SynthPath{op, i(algorithm.outputOps[pick])};
  w.set(tuned + SynthPath{osc, mode}, 0);
  w.set(tuned + SynthPath{fine}, 0);
  w.set(tuned + SynthPath{coarse}, 1);
  w.set(tuned + SynthPath{detune}, 0);
}

void awmElementSteps(Writes& w, int e) {
  const SynthPath x{element, i(e), wave};
  w.set(x + SynthPath{src}, 0);
  // The same centring as for FM elements, on the paths of the wave element's own pitch envelope.
  for (const SynthPath& centre : {SynthPath{level, i(-1)}, SynthPath{level, i(0)}, SynthPath{level, i(1)}, SynthPath{level, i(2)},
                                  SynthPath{release, level, i(0)}}) {
    w.set(x + SynthPath{pitch, env} + centre, 64);
  }
  w.set(x + SynthPath{lfo, i(0), pitch}, randomIn(0, 10));
  // Keeps the first amplitude rate in the upper part of its range, so the element does not take
  // too long to become audible.
  w.set(x + SynthPath{amp, env, rate, i(0)}, randomIn(40, 63));
  for (int n = 0; n < 4; ++n) w.set(x + SynthPath{amp, level, scale, offset, i(n)}, 128);
  w.set(x + SynthPath{amp, velo}, randomIn(0, 7));
}

void elementSteps(Writes& w, int e, int mode, TemplateVoiceFn templates) {
  const SynthPath c{element, i(e), common};
  // Full level, the whole key range and the whole velocity range, so no key or strength of touch
  // leaves the element silent. The lowest velocity is 1 because a MIDI note-on with velocity 0
  // means note-off.
  w.set(c + SynthPath{level}, 127);
  w.set(c + SynthPath{note, shift}, 64);
  w.set(c + SynthPath{note, lo}, 0);
  w.set(c + SynthPath{note, hi}, 127);
  w.set(c + SynthPath{velo, lo}, 1);
  w.set(c + SynthPath{velo, hi}, 127);
  w.set(c + SynthPath{out, i(0)}, 1);
  w.set(c + SynthPath{out, i(1)}, 1);
  w.set(c + SynthPath{pan}, randomIn(32, 95));
  const bool afm = isFMElement(e, mode);
  if (afm) {
    afmElementSteps(w, e, templates);
  } else {
    awmElementSteps(w, e);
  }
  // Both filters are set to type 0 whatever the draw gave them, under the fm or the wave path
  // according to the element's kind.
  for (int f = 0; f < 2; ++f) w.set(SynthPath{element, i(e), afm ? fm : wave, filter, i(f), type}, 0);
}

void drumKeySteps(Writes& w, int key) {
  const SynthPath r{rhythm, i(key)};
  w.set(r + SynthPath{out, sp::select}, 0);
  w.set(r + SynthPath{out, i(0)}, 1);
  w.set(r + SynthPath{out, i(1)}, 1);
  w.set(r + SynthPath{wave, src}, 0);
  // Volume stays between 100 and 127 so that each drum key is heard, and the note shift below
  // keeps within 12 of 60.
  w.set(r + SynthPath{volume}, randomIn(100, 127));
  w.set(r + SynthPath{note, shift}, randomIn(48, 72));
}

}  // namespace

const Bytes* bundledTemplateVoice(int algorithm) {
  static const std::vector<std::optional<Bytes>> bodies = [] {
    std::vector<std::optional<Bytes>> out;
    // An unreadable template still takes its place as an empty entry, so the index into the list
    // stays the algorithm number.
    for (int a = 0; a < 45; ++a) out.push_back(readTemplate(a));
    return out;
  }();
  if (algorithm < 0 || static_cast<std::size_t>(algorithm) >= bodies.size()) return nullptr;
  const auto& body = bodies[static_cast<std::size_t>(algorithm)];
  // The pointer refers into the static list and so stays valid for the rest of the program. Null
  // means either an algorithm outside 0 to 44 or one whose template could not be read.
  return body ? &*body : nullptr;
}

SynthPathInts randomVoiceValues(TemplateVoiceFn templates) {
  Writes w;
  const int mode = randomIn(0, 10);
  w.set({structure}, mode);
  const int count = elementCount(mode);
  std::vector<bool> flags;
  for (int e = 0; e < count; ++e) flags.push_back(isFMElement(e, mode));
  for (const auto& parm : voiceParms()) {
    // The mode is drawn first because it decides which parameters exist. Drawing it again here
    // would leave the voice with values chosen for another mode.
    if (parm.path == SynthPath{structure}) continue;
    // Only parameters that belong to the chosen mode and its element kinds receive a value, so the
    // result holds no paths for elements the voice lacks.
    if (voiceModeParmPath(parm, mode, count, flags)) w.set(parm.path, parm.span.randomize());
  }
  for (const auto& [path, value] : FX::randomValues()) w.set(path, value);
  // Everything from here on overrides the random values, so it must come after the draws above;
  // the last write to a path wins.
  w.set({common, volume}, 127);
  w.set({common, porta}, 0);
  w.set({common, porta, sp::time}, 0);
  w.set({common, out, sp::select}, 0);
  for (int e = 0; e < count; ++e) elementSteps(w, e, mode, templates);
  if (mode == 10) {
    // Mode 10 is the drum mode, where 61 keys each have a sound of their own to set.
    for (int key = 0; key < 61; ++key) drumKeySteps(w, key);
  }
  return SynthPathInts::dictionary(w.values);
}

}  // namespace Omberly::TG77
