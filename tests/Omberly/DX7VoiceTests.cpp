/*
 * Checks the single DX7 voice: its 163-byte message around a 155-byte body, the table that maps
 * parameter paths to body bytes, names, frequency text, the 32 algorithms and the randomizer.
 * Values are read and written by path, so the tests on stored voices rest on the table that
 * ParameterTable checks. The algorithm table feeds the randomizer, whose rules depend on which
 * operators are heard directly. The tests with random draws first install a seeded source, which
 * must stay alive while they draw.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/DX7.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7VoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX7;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }

// Joins the parts as they are; no checksum is computed, so the tail has to contain it.
Bytes syx(std::initializer_list<std::uint8_t> head, const Bytes& body, std::initializer_list<std::uint8_t> tail) {
  Bytes out(head);
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), tail);
  return out;
}

}  // namespace

TEST(DX7Voice, MessageAndFile) {
  EXPECT_EQ(voice().displayId(), "Voice");
  EXPECT_EQ(voice().fileDataCount(), 163);
  EXPECT_EQ(voice().maxNameCount(), 10);
  const Bytes zeros(155, 0);
  // A body of zeros sums to zero, so its checksum is 0x00 as well.
  EXPECT_EQ(voice().fileData(zeros), syx({0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B}, zeros, {0x00, 0xF7}));
  zv::testing::FakeEditor editor;
  editor.channel = 3;
  EXPECT_EQ(voice().toMidiFn.call(zeros, &editor).at(0).bytes()[2], 0x03);

  // The body is bytes 6-160 of what arrived; a short reply leaves the rest zero.
  Bytes body(155, 0);
  // The remainder keeps each byte below 100 and so valid inside a sysex message, while neighbours
  // differ, so a body shifted by one byte would not compare equal.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>(k % 100);
  EXPECT_EQ(voice().bodyData(voice().fileData(body)), body);
  const Bytes file = voice().fileData(body);
  // The first 100 bytes hold the 6 header bytes and 94 of the body, which leaves 155 - 94 = 61
  // bytes at zero.
  const Bytes cut = voice().fromMidiFn.call({MidiMessage::sysex(Bytes(file.begin(), file.begin() + 100))});
  EXPECT_EQ((Bytes(cut.begin(), cut.begin() + 94)), (Bytes(body.begin(), body.begin() + 94)));
  EXPECT_EQ((Bytes(cut.begin() + 94, cut.end())), Bytes(61, 0));
}

TEST(DX7Voice, InitialVoiceFromTheLibrary) {
  const Bytes init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), 155u);
  EXPECT_EQ(voice().getName(init), "INIT VOICE");
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const SynthPath o{op, i(k)};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(voice().getValue(init, o + SynthPath{rate, i(j)}), 99);
    EXPECT_EQ(voice().getValue(init, o + SynthPath{level, i(0)}), 99);
    EXPECT_EQ(voice().getValue(init, o + SynthPath{level, i(3)}), 0);
    // Operator 1 alone has an output level, so the initial voice sounds a single operator.
    EXPECT_EQ(voice().getValue(init, o + SynthPath{level}), k == 0 ? 99 : 0);
    // Detune is stored as 0 to 14 with a display offset of -7, so 7 is the neutral middle.
    EXPECT_EQ(voice().getValue(init, o + SynthPath{detune}), 7);
  }
  EXPECT_EQ(voice().getValue(init, {transpose}), 24);
  EXPECT_EQ(voice().getValue(init, {pitch, env, level, i(2)}), 50);
}

TEST(DX7Voice, ParameterTable) {
  const auto& parms = Voice::parms();
  // Six operators with 21 parameters each make 126, and 19 more belong to the whole voice. The ten
  // name bytes are not in the table.
  ASSERT_EQ(parms.size(), 145u);
  // Operator 1 comes first but is stored last.
  EXPECT_EQ(parms[0].path, (SynthPath{op, i(0), rate, i(0)}));
  EXPECT_EQ(parms[1].path, (SynthPath{op, i(0), level, i(0)}));
  EXPECT_EQ(parms[21].path, (SynthPath{op, i(1), rate, i(0)}));
  EXPECT_EQ(parms[144].path, SynthPath{transpose});
  std::set<int> bytes;
  for (const auto& p : parms) {
    EXPECT_FALSE(p.label || p.p || p.bits) << p.path.stringPath();
    bytes.insert(*p.b);
  }
  EXPECT_EQ(bytes.size(), 145u);  // bytes 0-144, each once
  EXPECT_EQ(*bytes.rbegin(), 144);

  struct Case {
    SynthPath path;
    int b, max, dispOff;
  };
  // Operator k starts at byte (5 - k) * 21. Operator 1 thus begins at 105 and has its coarse value
  // at 105 + 18 = 123, while operator 4 begins at 42 and has its break point at 42 + 8 = 50. The
  // algorithm is stored from 0 and shown from 1, hence its offset.
  const Case cases[] = {
      {{op, i(0), coarse}, 123, 31, 0},  {{op, i(5), coarse}, 18, 31, 0},       {{op, i(0), rate, i(0)}, 105, 99, 0},
      {{op, i(5), detune}, 20, 14, -7},  {{op, i(3), level, scale, sp::brk, pt}, 50, 99, 0},
      {{algo}, 134, 31, 1},              {{pitch, env, level, i(3)}, 133, 99, 0}, {{lfo, sp::sync}, 141, 1, 0},
      {{transpose}, 144, 48, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* p = voice().parm(c.path);
    // An unknown path would give a null pointer, so the test has to stop before the lines below
    // use it.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->b, c.b);
    EXPECT_EQ(p->span.range(), (IntRange{0, c.max}));
    EXPECT_EQ(p->span.dispOff(), c.dispOff);
  }
  EXPECT_EQ(voice().parm({op, i(3), level, scale, right, curve})->span.options().at(3), "+ Lin");
  EXPECT_EQ(voice().parm({lfo, wave})->span.options().at(5), "Sample/Hold");
  const auto breakPoints = voice().parm({op, i(0), level, scale, sp::brk, pt})->span.options();
  EXPECT_EQ(breakPoints.at(0), "A-1");
  // C3 is 39 semitones above A-1. The transpose options start elsewhere and have the same note at
  // 24, so the two lists cannot share an index.
  EXPECT_EQ(breakPoints.at(39), "C3");
  EXPECT_EQ(voice().parm({transpose})->span.options().at(24), "C3");
}

TEST(DX7Voice, Names) {
  Bytes body(155, 0);
  voice().setName(body, "A VERY LONG NAME");
  EXPECT_EQ((Bytes(body.begin() + 145, body.end())), (Bytes{'A', ' ', 'V', 'E', 'R', 'Y', ' ', 'L', 'O', 'N'}));
  // Setting a shorter name on the same body shows that the spaces overwrite what the longer one
  // left behind.
  voice().setName(body, "PIANO");
  EXPECT_EQ((Bytes(body.begin() + 145, body.end())), (Bytes{'P', 'I', 'A', 'N', 'O', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(voice().getName(body), "PIANO");
}

TEST(DX7Voice, FrequencyText) {
  struct Case {
    bool fixed;
    int coarse, fine;
    const char* text;
  };
  // As a ratio, coarse 0 counts as one half and fine adds hundredths of the coarse value: 2 * 1.50
  // = 3.00 and 31 * 1.99 = 61.69. As a fixed frequency the text is a power of ten with exponent
  // coarse + fine / 100: 10 to the 2.5 gives 316.2.
  const Case cases[] = {
      {false, 0, 0, "0.50"}, {false, 1, 0, "1.00"}, {false, 2, 50, "3.00"}, {false, 31, 99, "61.69"},
      {true, 0, 0, "1"},     {true, 1, 0, "10"},    {true, 2, 50, "316.2"}, {true, 3, 99, "9772"},
      {true, 5, 0, "10"},  // coarse counts modulo 4
  };
  for (const auto& c : cases) EXPECT_EQ(freqRatio(c.fixed, c.coarse, c.fine), c.text) << c.fixed << " " << c.coarse << " " << c.fine;
}

TEST(DX7Voice, Algorithms) {
  const auto& algos = algorithms();
  ASSERT_EQ(algos.size(), 32u);
  // Entry a belongs to algorithm a + 1 and counts its carriers, the operators that go straight to
  // the output. Operators are numbered from 0 in the table as well.
  const std::size_t carriers[32] = {2, 2, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 3, 3, 4, 4, 4, 5, 5, 3, 3, 3, 4, 4, 5, 6};
  for (std::size_t a = 0; a < 32; ++a) {
    SCOPED_TRACE(a + 1);
    EXPECT_EQ(algos[a].ops.size(), 6u);
    EXPECT_EQ(algos[a].outputOps.size(), carriers[a]);
    EXPECT_EQ(algos[a].feedbackSrcOps.size(), 1u);  // one feedback loop each
  }
  EXPECT_EQ(algos[0].outputOps, (std::vector<int>{0, 2}));  // operators 1 and 3
  EXPECT_EQ(algos[0].ops[1].outputs, std::vector<int>{0});  // 2 modulates 1
  EXPECT_EQ(algos[3].ops[3].feedbackOutputs, std::vector<int>{5});  // algorithm 4: from 4 into 6
  EXPECT_EQ(algos[31].outputOps, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(DX7Voice, RandomVoicesKeepTheirRules) {
  std::mt19937 engine(20260101);
  ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  const auto& algos = algorithms();
  std::set<int> drawn;
  for (int n = 0; n < 1000; ++n) {
    const SynthPathInts v = voice().randomize();
    Bytes body(155, 0);
    for (const auto& path : voice().allParmKeys()) {
      const Parm* p = voice().parm(path);
      const auto value = v[path];
      // A missing value must end the test here, since the next lines dereference it.
      ASSERT_TRUE(value) << path.stringPath();
      ASSERT_TRUE(*value >= p->span.range().lo && *value <= p->span.range().hi) << path.stringPath() << " " << *value;
      // The value is also stored, so the rules below are checked on what a body gives back and not
      // just on the drawn numbers.
      voice().setValue(body, path, *value);
    }
    const int a = *v[{algo}];
    drawn.insert(a);
    bool ratioOne = false;
    for (int d : algos[static_cast<std::size_t>(a)].outputOps) {
      const SynthPath o{op, i(d)};
      // A carrier whose last envelope level is above 0 would go on sounding after the key is
      // released.
      EXPECT_EQ(voice().getValue(body, o + SynthPath{level, i(3)}), 0);
      EXPECT_GE(*voice().getValue(body, o + SynthPath{level}), 90);
      EXPECT_GE(*voice().getValue(body, o + SynthPath{level, i(0)}), 90);
      // One carrier at ratio 1.00 is enough, so the results are joined by or. Mode 0 with coarse 1
      // and fine 0 is that ratio.
      ratioOne |= voice().getValue(body, o + SynthPath{osc, mode}) == 0 && voice().getValue(body, o + SynthPath{coarse}) == 1 &&
                  voice().getValue(body, o + SynthPath{fine}) == 0;
    }
    EXPECT_TRUE(ratioOne) << "algorithm " << a + 1;
    for (int j = 0; j < 4; ++j) EXPECT_EQ(voice().getValue(body, {pitch, env, level, i(j)}), 50);
    // The switches are read from the drawn values because the voice body has no byte for them.
    for (int k = 0; k < 6; ++k) EXPECT_EQ((v[SynthPath{op, i(k), on}]), 1);
    // A failed EXPECT does not leave the loop, so without this one broken rule could be reported
    // for up to 1000 voices. The count of drawn algorithms may then fail as a consequence.
    if (::testing::Test::HasFailure()) break;
  }
  // With 1000 even draws the chance of missing one of 32 algorithms is negligible; far fewer
  // rounds could make this fail by bad luck.
  EXPECT_EQ(drawn.size(), 32u);
}

// A short table offers only its own algorithms; an empty one still draws among all 32 and
// only flattens the pitch envelope and switches every operator on.
TEST(DX7Voice, RandomizerWithAShortTable) {
  std::mt19937 engine(7);
  ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  const std::vector<DXAlgorithm> three(algorithms().begin(), algorithms().begin() + 3);
  std::set<int> drawn;
  // The table's length limits the draw: three entries allow the stored values 0, 1 and 2, which
  // are algorithms 1 to 3.
  for (int n = 0; n < 200; ++n) drawn.insert(*Voice::randomOverlay(three)[{algo}]);
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));

  std::set<int> any;
  for (int n = 0; n < 500; ++n) {
    const auto v = Voice::randomOverlay({});
    any.insert(*v[{algo}]);
    // A value that was not drawn is empty, which differs from a drawn 0. Without a table there are
    // no known carriers, so no operator level is set.
    EXPECT_FALSE((v[SynthPath{op, i(0), level}]));
    EXPECT_EQ((v[SynthPath{pitch, env, level, i(0)}]), 50);
    EXPECT_EQ((v[SynthPath{op, i(5), on}]), 1);
  }
  EXPECT_EQ(any.size(), 32u);
}

}  // namespace DX7VoiceTests
