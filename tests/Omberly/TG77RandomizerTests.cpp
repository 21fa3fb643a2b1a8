/*
 * Tests the random voice generator with seeded sources, so a failing draw can be repeated. Some
 * tests fix the voice mode and check what must hold for it: which elements exist, which values are
 * pinned and how the FM operators are routed. Others draw whole patches through the trusses and
 * check that values fit their spans or survive being written to a body and dumped. The fixed mode
 * works only while the generator draws the mode before anything else.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Fx.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77RandomizerTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using Omberly::TG77Algorithms;

namespace {

/// The voice mode first, then a seeded stream for every later draw.
RandomSource modeThen(int mode, std::uint32_t seed) {
  // The state sits behind shared pointers, so copies of the returned function continue one stream
  // and the mode is handed out just once among them.
  auto rest = std::make_shared<RandomSource>(zv::testing::seeded(seed));
  auto first = std::make_shared<bool>(true);
  return [=](std::uint32_t bound) -> std::uint32_t {
    if (*first) {
      *first = false;
      // If the generator asked for something else first, its bound would normally differ from 11
      // and fail here, instead of the mode silently landing in another value.
      EXPECT_EQ(bound, 11u);
      return static_cast<std::uint32_t>(mode);
    }
    return (*rest)(bound);
  };
}

// The source is installed for the length of this call. The same mode and seed give the same
// stream, so two draws can be compared that differ in their templates alone.
SynthPathInts draw(int mode, std::uint32_t seed, TemplateVoiceFn templates = &bundledTemplateVoice) {
  ScopedRandomSource source(modeThen(mode, seed));
  return randomVoiceValues(templates);
}

const Bytes* noTemplates(int) { return nullptr; }

// A missing path is reported by name and yields -1000. That lies outside what the tests accept, so
// the caller's comparison fails too, and the test goes on.
int at(const SynthPathInts& v, const SynthPath& path) {
  const auto value = v[path];
  EXPECT_TRUE(value) << path.stringPath();
  return value.value_or(-1000);
}

bool anyUnder(const SynthPathInts& v, const SynthPath& prefix) {
  for (const auto& [path, value] : v) {
    // prefix takes the index of the last part to keep, hence size minus 1: for {element, 0} that
    // is prefix(1). The size test keeps shorter paths out.
    if (path.size() >= prefix.size() && path.prefix(static_cast<std::ptrdiff_t>(prefix.size()) - 1) == prefix) return true;
  }
  return false;
}

void expectIn(int value, int lo, int hi, const std::string& what) { EXPECT_TRUE(value >= lo && value <= hi) << what << " " << value; }

const std::vector<SynthPath>& routingKeys() {
  static const std::vector<SynthPath> keys = {{src, i(0)}, {src, i(1)}, {dest}, {feedback, src, i(0)}, {feedback, src, i(1)}, {adjust, level}};
  return keys;
}

}  // namespace

TEST(TG77Randomizer, DrumSet) {
  const auto v = draw(10, 3);
  EXPECT_EQ(at(v, {structure}), 10);
  EXPECT_TRUE(anyUnder(v, {fx}));
  EXPECT_TRUE(anyUnder(v, {rhythm}));
  EXPECT_FALSE(anyUnder(v, {element}));
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_TRUE((v[{common, volume, ctrl}]));
  EXPECT_TRUE((v[{common, volume, range}]));
  EXPECT_EQ(at(v, {common, volume}), 127);
  EXPECT_EQ(at(v, {common, porta}), 0);
  EXPECT_EQ(at(v, {common, porta, sp::time}), 0);
  EXPECT_EQ(at(v, {common, out, sp::select}), 0);
  std::set<int> volumes;
  for (int k = 0; k <= 60; ++k) {
    const SynthPath r{rhythm, i(k)};
    EXPECT_EQ(at(v, r + SynthPath{out, sp::select}), 0);
    EXPECT_EQ(at(v, r + SynthPath{out, i(0)}), 1);
    EXPECT_EQ(at(v, r + SynthPath{out, i(1)}), 1);
    EXPECT_EQ(at(v, r + SynthPath{wave, src}), 0);
    const int loudness = at(v, r + SynthPath{volume});
    expectIn(loudness, 100, 127, "volume");
    volumes.insert(loudness);
    expectIn(at(v, r + SynthPath{note, shift}), 48, 72, "note shift");
  }
  // Being in range would also hold if the notes shared one draw; more than one distinct volume
  // rules that out.
  EXPECT_GT(volumes.size(), 1u);
}

TEST(TG77Randomizer, ElementKindsFollowTheMode) {
  // Mode 5 has a single wave element. Mode 8, further down, has an FM element followed by a wave
  // element.
  const auto awm = draw(5, 11);
  EXPECT_TRUE(anyUnder(awm, {element, i(0), wave}));
  EXPECT_FALSE(anyUnder(awm, {element, i(0), fm}));
  EXPECT_FALSE(anyUnder(awm, {element, i(1)}));
  EXPECT_EQ(at(awm, {element, i(0), common, level}), 127);
  EXPECT_EQ(at(awm, {element, i(0), common, note, hi}), 127);
  EXPECT_EQ(at(awm, {element, i(0), common, velo, lo}), 1);
  EXPECT_EQ(at(awm, {element, i(0), wave, src}), 0);
  for (int f = 0; f < 2; ++f) EXPECT_EQ(at(awm, {element, i(0), wave, filter, i(f), type}), 0);
  expectIn(at(awm, {element, i(0), wave, amp, env, rate, i(0)}), 40, 63, "amp rate");

  const auto mixed = draw(8, 12);
  EXPECT_EQ(at(mixed, {element, i(0), fm, op, i(0), hold, sp::time}), 63);
  EXPECT_EQ(at(mixed, {element, i(0), fm, op, i(3), level, scale, offset, i(2)}), 128);
  EXPECT_FALSE(anyUnder(mixed, {element, i(0), wave}));
  EXPECT_EQ(at(mixed, {element, i(1), wave, src}), 0);
  EXPECT_EQ(at(mixed, {element, i(1), wave, amp, level, scale, offset, i(3)}), 128);
  EXPECT_EQ(at(mixed, {element, i(1), wave, pitch, env, level, i(-1)}), 64);
  EXPECT_FALSE(anyUnder(mixed, {element, i(1), fm}));
  EXPECT_FALSE(anyUnder(mixed, {element, i(2)}));
}

// Over many draws in every AFM mode: the carriers sound, one of them at the plain pitch, and
// each element carries its algorithm's routing from the templates.
TEST(TG77Randomizer, AfmElementsArePlayable) {
  std::set<int> algorithmsSeen;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    // The seeds walk the seven modes in turn: seed 5 gives mode 8, seed 6 mode 9 and seed 7 mode 0
    // again, so each mode gets at least eight draws.
    const int mode = std::vector<int>{0, 1, 2, 3, 4, 8, 9}[seed % 7];
    const auto v = draw(mode, seed);
    for (int e = 0; e < elementCount(mode); ++e) {
      const SynthPath el{element, i(e)};
      expectIn(at(v, el + SynthPath{common, pan}), 32, 95, "pan");
      if (!isFMElement(e, mode)) continue;
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " element " << e);
      const SynthPath f = el + SynthPath{fm};
      const int a = at(v, f + SynthPath{common, algo});
      // Fatal, because the number indexes both algorithm tables below.
      ASSERT_TRUE(a >= 0 && a < 45);
      algorithmsSeen.insert(a);
      const DXAlgorithm& algorithm = TG77Algorithms::algorithms()[static_cast<std::size_t>(a)];
      // Counts the carriers at mode 0, coarse 1, fine 0 and detune 0. Others may differ, so one is
      // enough.
      int plain = 0;
      for (int o : algorithm.outputOps) {
        const SynthPath p = f + SynthPath{op, i(o)};
        EXPECT_EQ(at(v, p + SynthPath{level}), 127);
        EXPECT_EQ(at(v, p + SynthPath{level, i(-1)}), 0);
        expectIn(at(v, p + SynthPath{level, i(0)}), 57, 63, "level 0");
        if (at(v, p + SynthPath{osc, sp::mode}) == 0 && at(v, p + SynthPath{coarse}) == 1 && at(v, p + SynthPath{fine}) == 0 &&
            at(v, p + SynthPath{detune}) == 0) {
          ++plain;
        }
      }
      EXPECT_GE(plain, 1);
      const auto& defaults = TG77Algorithms::opDefaults()[static_cast<std::size_t>(a)];
      // Table keys begin below the op part of the path, so it is put in front of them.
      for (const auto& [key, value] : defaults) EXPECT_EQ(at(v, f + SynthPath{op} + key), value) << key.stringPath();
      for (int o = 0; o < 6; ++o) {
        for (int n = 0; n < 2; ++n) {
          const SynthPath source = f + SynthPath{op, i(o), src, i(n)};
          // The shift follows from the source: source 0 has shift 0, and any other has 7.
          EXPECT_EQ(at(v, source + SynthPath{shift}), at(v, source) == 0 ? 0 : 7) << source.stringPath();
        }
      }
      for (int n = 0; n < 2; ++n) EXPECT_EQ(at(v, f + SynthPath{filter, i(n), type}), 0);
    }
  }
  // More than 20 of the 45 algorithms must turn up, so the checks above can't pass on a few easy
  // ones.
  EXPECT_GT(algorithmsSeen.size(), 20u);
}

TEST(TG77Randomizer, WithoutTemplatesTheRoutingStaysRandom) {
  const auto with = draw(0, 21);
  const auto without = draw(0, 21, &noTemplates);
  const SynthPath f{element, i(0), fm};
  // The random pass and the element's own overrides come out the same either way; only what
  // the algorithm's steps write differs.
  std::set<SynthPath> differing;
  for (const auto& [path, value] : without) {
    // A path absent from the first draw counts as different too, since an empty optional never
    // equals a value.
    if (with[path] != value) differing.insert(path);
  }
  for (const auto& path : differing) {
    // The length test comes first because path[3] and path[4] are read after it.
    const bool fromAfmSteps =
        path.size() > 4 && path.prefix(2) == f && (path[3] == op || (path[3] == common && (path[4] == pitch || path[4] == lfo)));
    EXPECT_TRUE(fromAfmSteps) << path.stringPath();
  }
  EXPECT_EQ(at(without, {element, i(0), common, level}), 127);
  EXPECT_EQ(at(without, {element, i(0), common, note, lo}), 0);
  for (int n = 0; n < 2; ++n) EXPECT_EQ(at(without, f + SynthPath{filter, i(n), type}), 0);

  const int a = at(without, f + SynthPath{common, algo});
  const auto& defaults = TG77Algorithms::opDefaults()[static_cast<std::size_t>(a)];
  // Counts the table's defaults that the draw does not meet. Random values may hit some by chance,
  // so a single miss is enough.
  int unlike = 0;
  for (const auto& [key, value] : defaults) {
    if (at(without, f + SynthPath{op} + key) != value) ++unlike;
  }
  EXPECT_GT(unlike, 0);
  for (int o = 0; o < 6; ++o) {
    // Without templates no operator gets an on key, while its routing keys are still present.
    EXPECT_FALSE((without[f + SynthPath{op, i(o), sp::on}]));
    for (const auto& key : routingKeys()) EXPECT_TRUE((without[f + SynthPath{op, i(o)} + key]));
  }
}

TEST(TG77Randomizer, SeededVoicesFitTheirBodies) {
  // One source serves all 500 draws, each continuing where the last ended, so this seed also
  // decides whether all eleven modes come up.
  ScopedRandomSource source(zv::testing::seeded(77));
  const auto& truss = *voicePatchTruss();
  std::set<int> modes;
  for (int n = 0; n < 500; ++n) {
    const auto v = truss.randomize();
    const int mode = at(v, {structure});
    modes.insert(mode);
    // Where everything else lies depends on the mode: it goes in first.
    Bytes body(voiceBodyCount, 0);
    truss.setValue(body, {structure}, mode);
    for (const auto& [path, value] : v) truss.setValue(body, path, value);
    // Reading starts after the last write, so parameters that overlap in the body would show up as
    // changed values.
    for (const auto& [path, value] : v) {
      // A path such as {element, 0, fm, op, 2, on} has six parts and no parameter behind it, so
      // there is no span or stored value to compare.
      if (path.back() == sp::on && path.size() == 6) {
        EXPECT_EQ(truss.parm(path), nullptr);
        continue;
      }
      const Parm* parm = truss.parm(path);
      ASSERT_NE(parm, nullptr) << path.stringPath();
      const auto range = parm->span.range();
      EXPECT_TRUE(value >= range.lo && value <= range.hi) << path.stringPath() << " " << value;
      EXPECT_EQ(truss.getValue(body, path), value) << path.stringPath();
    }
    const Bytes dump = truss.fileData(body);
    EXPECT_EQ(static_cast<int>(dump.size()), voiceDumpSizes[static_cast<std::size_t>(mode)]);
    // The comparison covers the whole body, so bytes no value touched must come back as the zeros
    // they started as.
    EXPECT_EQ(truss.bodyData(dump), body) << "mode " << mode;
  }
  EXPECT_EQ(modes.size(), 11u);
}

// A chorus or reverb type reads its stored parameters in spans of its own: a random voice or
// multi gives each parameter its type has a value inside that span, as its panel shows it.
TEST(TG77Randomizer, EffectParametersLieInsideTheirTypesSpans) {
  ScopedRandomSource source(zv::testing::seeded(250));
  for (const auto& truss : {voicePatchTruss(), Multi::Common::patchTruss()}) {
    SCOPED_TRACE(truss->displayId());
    // Made anew for each truss, so voice and multi must each show enough variety on their own.
    std::set<std::pair<int, int>> typesSeen;
    std::set<int> narrowValues;
    for (int n = 0; n < 100; ++n) {
      const auto v = truss->randomize();
      // Holding pointers keeps the pairs from copying the tables.
      for (const auto& [unit, table] : {std::pair{chorus, &FX::chorusParams()}, std::pair{reverb, &FX::reverbParams()}}) {
        for (int b = 0; b < 2; ++b) {
          const SynthPath at{fx, unit, i(b)};
          const int type = v[at + SynthPath{sp::type}].value_or(-1);
          // A missing type becomes -1 and stops the test here, before it is used to look up
          // parameters.
          ASSERT_TRUE(type >= 0 && type < static_cast<int>(table->size())) << at.stringPath() << " " << type;
          // The 0 or 1 keeps a chorus type apart from a reverb type with the same number.
          typesSeen.insert({unit == chorus ? 0 : 1, type});
          for (const auto& [slot, param] : FX::typeParams(*table, type)) {
            // sp:: is needed because the loop variable param hides the path part.
            const auto value = v[at + SynthPath{sp::param, i(slot)}];
            ASSERT_TRUE(value);
            const auto& span = param.second;
            // Option keys may have gaps, so the value must be one of them; other spans include
            // both ends.
            const bool shown = span.isOptions() ? span.options().count(*value) > 0 : *value >= span.range().lo && *value <= span.range().hi;
            EXPECT_TRUE(shown) << at.stringPath() << " type " << type << " \"" << param.first << "\" " << *value;
            if (span.range().hi < 100) narrowValues.insert(*value);
          }
        }
      }
    }
    // The types vary, and the narrow spans are filled, not pinned to one end.
    EXPECT_GT(typesSeen.size(), (FX::chorusParams().size() + FX::reverbParams().size()) * 3 / 4);
    EXPECT_GT(narrowValues.size(), 20u);
  }
}

}  // namespace TG77RandomizerTests
