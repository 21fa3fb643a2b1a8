// The CZ voice's parameters in the instrument's codes: the envelope scales, the fall and sustain
// flags, the waveform pair with its shared resonance type, and the voice-wide fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CZVoiceParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Gorran::CZ101::Voice;

namespace {

const SinglePatchTruss& voice() { return *patchTruss(); }

Bytes zeros() { return Bytes(bodyCount, 0); }

Bytes with(Bytes body, const SynthPath& path, int value) {
  voice().setValue(body, path, value);
  return body;
}

int read(const Bytes& body, const SynthPath& path) { return voice().getValue(body, path).value_or(-1000); }

}  // namespace

TEST(CZVoiceParms, OneHundredThirtyFiveParametersOverTheWholeBody) {
  ASSERT_EQ(parms().size(), 135u);
  EXPECT_EQ(parms()[0].path, (SynthPath{osc, i(0), wave, i(0)}));
  EXPECT_EQ(parms()[3].path, (SynthPath{osc, i(1), wave, i(1)}));
  EXPECT_EQ(parms()[4].path, (SynthPath{osc, i(0), sp::env, sustain}));
  EXPECT_EQ(parms().back().path, (SynthPath{vib, depth}));
  for (const auto& p : parms()) {
    EXPECT_TRUE(p.packIso) << p.path.stringPath();
    EXPECT_FALSE(p.b) << p.path.stringPath();
    EXPECT_FALSE(p.p) << p.path.stringPath();
  }
  EXPECT_EQ(voice().parm({amp, i(1), level})->span.range(), (IntRange{1, 15}));
  EXPECT_EQ(voice().parm({osc, i(0), sp::env, end})->span.dispOff(), 1);
  EXPECT_EQ(voice().parm({osc, i(1), wave, i(1)})->span.options().at(8), "cz-wav-off.pdf");
  // Data byte k is two nibbles, low first.
  Bytes body = zeros();
  setDataByte(body, 5, 0xA7);
  EXPECT_EQ(body[10], 0x07);
  EXPECT_EQ(body[11], 0x0A);
  EXPECT_EQ(dataByte(body, 5), 0xA7);
}

TEST(CZVoiceParms, EnvelopeCodesReadBackAndMatchTheInstrument) {
  for (Env env : {Env::dco, Env::dcw, Env::dca}) {
    for (int v = 0; v <= 99; ++v) {
      EXPECT_EQ(rateValue(env, rateCode(env, v)), v) << static_cast<int>(env) << " rate " << v;
      EXPECT_EQ(levelValue(env, levelCode(env, v)), v) << static_cast<int>(env) << " level " << v;
    }
  }
  struct Code {
    Env env;
    bool rate;
    int value, code;
  };
  const std::vector<Code> codes{
      {Env::dco, true, 50, 64},   {Env::dco, true, 98, 125}, {Env::dco, true, 99, 127},  {Env::dcw, true, 0, 8},
      {Env::dcw, true, 99, 127},  {Env::dca, true, 99, 119}, {Env::dco, false, 63, 63},  {Env::dco, false, 64, 68},
      {Env::dco, false, 99, 103}, {Env::dca, false, 1, 29},  {Env::dca, false, 99, 127}, {Env::dca, false, 0, 0},
  };
  for (const auto& c : codes) {
    EXPECT_EQ(c.rate ? rateCode(c.env, c.value) : levelCode(c.env, c.value), c.code)
        << static_cast<int>(c.env) << (c.rate ? " rate " : " level ") << c.value;
  }
}

TEST(CZVoiceParms, FallAndSustainFlagsFollowTheLevels) {
  const SynthPath lvl{osc, i(0), sp::env, level};
  Bytes body = with(zeros(), lvl + i(1), 80);
  body = with(body, lvl + i(3), 85);
  body = with(body, lvl + i(2), 70);
  EXPECT_EQ(dataByte(body, 60), 74);
  EXPECT_EQ(dataByte(body, 59) & 0x80, 0x80);
  // Back up to 90: step 2 no longer falls, step 3 (85) now does.
  body = with(body, lvl + i(2), 90);
  EXPECT_EQ(dataByte(body, 59) & 0x80, 0);
  EXPECT_EQ(dataByte(body, 61) & 0x80, 0x80);
  EXPECT_EQ(read(body, lvl + i(2)), 90);
  // A rate at step 0 is never flagged.
  body = with(body, {osc, i(0), sp::env, rate, i(0)}, 99);
  EXPECT_EQ(dataByte(body, 55), 127);
  // A rate written where its level falls carries the flag.
  body = with(body, {osc, i(0), sp::env, rate, i(3)}, 50);
  EXPECT_EQ(dataByte(body, 61), 0x80 | 64);
  EXPECT_EQ(read(body, {osc, i(0), sp::env, rate, i(3)}), 50);

  // Sustain: one flag among the eight level bytes of the envelope.
  EXPECT_EQ(read(zeros(), {amp, i(1), sp::env, sustain}), 7);
  Bytes flags = zeros();
  for (int k : {79, 81, 83, 87, 89, 91, 93}) setDataByte(flags, k, 0x80 | 30);
  flags = with(flags, {amp, i(1), sp::env, sustain}, 3);
  EXPECT_EQ(dataByte(flags, 85), 0x80);
  for (int k : {79, 81, 83, 87, 89, 91, 93}) EXPECT_EQ(dataByte(flags, k), 30) << k;
  EXPECT_EQ(read(flags, {amp, i(1), sp::env, sustain}), 3);
  // A level write keeps the flag where it is.
  flags = with(flags, {amp, i(1), sp::env, level, i(3)}, 50);
  EXPECT_EQ(dataByte(flags, 85), 0x80 | 78);
  // End and velocity share one byte.
  Bytes ends = with(zeros(), {filter, i(1), sp::env, end}, 5);
  ends = with(ends, {filter, i(1), velo}, 9);
  EXPECT_EQ(dataByte(ends, 94), 0x95);
}

TEST(CZVoiceParms, TheWavePairSharesOneResonanceType) {
  Bytes body = with(zeros(), {osc, i(0), wave, i(0)}, 6);
  EXPECT_EQ(dataByte(body, 14) >> 5, 6);
  EXPECT_EQ(dataByte(body, 15) >> 6, 2);
  body = with(body, {osc, i(0), wave, i(1)}, 1);
  EXPECT_EQ(dataByte(body, 15) >> 6, 2);
  EXPECT_EQ(read(body, {osc, i(0), wave, i(0)}), 6);
  // With the second wave off, a plain first wave leaves the type as it was.
  Bytes off = with(zeros(), {osc, i(0), wave, i(1)}, waveOff);
  setDataByte(off, 15, 0xC0);
  off = with(off, {osc, i(0), wave, i(0)}, 0);
  EXPECT_EQ(dataByte(off, 15) >> 6, 3);
  // Switching the second wave off keeps a resonance first wave.
  Bytes resonance = with(zeros(), {osc, i(1), wave, i(0)}, 7);
  resonance = with(resonance, {osc, i(1), wave, i(1)}, waveOff);
  EXPECT_EQ(read(resonance, {osc, i(1), wave, i(0)}), 7);
  EXPECT_EQ(read(resonance, {osc, i(1), wave, i(1)}), waveOff);

  // Every pair reads back in either order, but two different resonance waves, which share one
  // type.
  for (int first = 0; first < 8; ++first) {
    for (int second = 0; second <= waveOff; ++second) {
      if (first >= 5 && second >= 5 && second <= 7 && first != second) continue;
      for (bool firstFirst : {true, false}) {
        Bytes b = zeros();
        b = firstFirst ? with(with(b, {osc, i(1), wave, i(0)}, first), {osc, i(1), wave, i(1)}, second)
                       : with(with(b, {osc, i(1), wave, i(1)}, second), {osc, i(1), wave, i(0)}, first);
        EXPECT_EQ(read(b, {osc, i(1), wave, i(0)}), first) << first << "," << second << " " << firstFirst;
        EXPECT_EQ(read(b, {osc, i(1), wave, i(1)}), second) << first << "," << second << " " << firstFirst;
      }
    }
  }
  // The modulation shares byte 15 and keeps the waves.
  Bytes mod = with(with(zeros(), {osc, i(0), wave, i(0)}, 5), {sp::mod}, 1);
  EXPECT_EQ((dataByte(mod, 15) >> 3) & 7, 4);
  EXPECT_EQ(read(mod, {osc, i(0), wave, i(0)}), 5);
  EXPECT_EQ(read(mod, {sp::mod}), 1);
}

TEST(CZVoiceParms, VoiceFieldsInTheirCodes) {
  struct Field {
    SynthPath path;
    int value;
    std::vector<int> bytes;  // data bytes from `first`
    int first;
    int reads;
  };
  const std::vector<Field> fields{
      {{detune, fine}, 16, {68}, 2, 16},
      {{detune, fine}, 60, {252}, 2, 60},
      {{detune, fine}, 15, {60}, 2, 15},
      {{vib, rate}, 31, {31, 0x00, 0x04}, 8, 31},
      {{vib, rate}, 0, {0, 32, 0}, 8, 0},
      {{vib, depth}, 99, {99, 0x00, 0x03}, 11, 99},
      {{vib, depth}, 16, {16, 17, 0}, 11, 16},
      {{vib, delay}, 99, {99, 0x7F, 0x02}, 5, 99},
      {{vib, wave}, 2, {0x20}, 4, 2},
      {{detune, direction}, 1, {1}, 1, 1},
      {{amp, i(1), keyTrk}, 9, {9, 0x5F}, 73, 9},
      {{filter, i(1), keyTrk}, 9, {9, 0xFF}, 75, 9},
      {{amp, i(1), level}, 15, {0}, 73, 15},
      {{amp, i(0), level}, 1, {0xE0}, 16, 1},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.path.stringPath() + " " + std::to_string(f.value));
    const Bytes body = with(zeros(), f.path, f.value);
    for (std::size_t k = 0; k < f.bytes.size(); ++k) EXPECT_EQ(dataByte(body, f.first + static_cast<int>(k)), f.bytes[k]) << k;
    EXPECT_EQ(read(body, f.path), f.reads);
  }
  // The octave is stored rotated: "-1" is 2, and a stored 3 reads as "0".
  EXPECT_EQ((dataByte(with(zeros(), {octave}, 0), 0) >> 2) & 3, 2);
  Bytes three = zeros();
  setDataByte(three, 0, 3 << 2);
  EXPECT_EQ(read(three, {octave}), 1);
  // Detune octave and note share byte 3.
  Bytes detuned = with(with(zeros(), {detune, octave}, 2), {detune, note}, 7);
  EXPECT_EQ(dataByte(detuned, 3), 31);
  EXPECT_EQ(read(detuned, {detune, octave}), 2);
  // Key follow also writes its table byte; the DCA's keeps its level in the high nibble.
  Bytes key = with(with(zeros(), {amp, i(0), level}, 12), {amp, i(0), keyTrk}, 4);
  EXPECT_EQ(dataByte(key, 16), 0x34);
  EXPECT_EQ(dataByte(key, 17), 0x24);
}

TEST(CZVoiceParms, VibratoCodesRiseOverTheWholeRange) {
  const std::vector<int> values{0, 15, 16, 31, 32, 47, 48, 63, 64, 79, 80, 95, 96, 98, 99};
  const std::vector<int> delay{0, 15, 16, 31, 33, 63, 67, 127, 135, 255, 271, 511, 543, 607, 639};
  const std::vector<int> rate{32, 512, 544, 1024, 1120, 2080, 2272, 4192, 4576, 8416, 9184, 16864, 18400, 20448, 21472};
  const std::vector<int> depth{0, 15, 17, 32, 35, 65, 71, 131, 143, 263, 287, 527, 575, 639, 768};
  for (std::size_t k = 0; k < values.size(); ++k) {
    EXPECT_EQ(vibDelayCode(values[k]), delay[k]) << values[k];
    EXPECT_EQ(vibRateCode(values[k]), rate[k]) << values[k];
    EXPECT_EQ(vibDepthCode(values[k]), depth[k]) << values[k];
  }
  for (int v = 1; v <= 99; ++v) {
    EXPECT_GT(vibDelayCode(v), vibDelayCode(v - 1)) << v;
    EXPECT_GT(vibRateCode(v), vibRateCode(v - 1)) << v;
    EXPECT_GT(vibDepthCode(v), vibDepthCode(v - 1)) << v;
  }
}

}  // namespace CZVoiceParmsTests
