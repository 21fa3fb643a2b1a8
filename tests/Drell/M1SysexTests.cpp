// The M1 message frame, its requests and mode messages, the parameter-change sender with its
// per-mode numbers, and the shared option lists.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Drell/M1/M1.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace M1SysexTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::M1;
using zv::testing::FakeEditor;

namespace {

// Joins everything the function produces into one byte string, so callers compare content and not
// the split into messages. The editor may be null, and the body can be left out for requests that
// do not use it.
Bytes sent(const ToMidiFn<Bytes>& fn, const AnySynthEditor* editor, const Bytes& body = {}) { return joinedBytes(fn.call(body, editor)); }

FakeEditor editorOnChannel(int channel) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{sp::channel}, channel}});
  return editor;
}

}  // namespace

TEST(M1Sysex, TheChannelComesFromTheGlobalSettingsAndFilesCarryZero) {
  // 15 is the highest channel that fits the low four bits: 0x30 + 15 = 0x3F.
  const auto fifteen = editorOnChannel(15);
  EXPECT_EQ(sent(m1ProgramRequest(), &fifteen), (Bytes{0xF0, 0x42, 0x3F, 0x19, 0x10, 0xF7}));
  EXPECT_EQ(sent(m1ProgramRequest(), nullptr), (Bytes{0xF0, 0x42, 0x30, 0x19, 0x10, 0xF7}));
  const auto zero = editorOnChannel(0);
  EXPECT_EQ(sent(m1ProgramRequest(), &zero)[2], 0x30);
  // An editor without the settings patch sends on channel 0 too.
  const FakeEditor bare;
  EXPECT_EQ(sent(m1ProgramRequest(), &bare)[2], 0x30);

  const auto three = editorOnChannel(3);
  // The table stores addresses, so each function has to return a reference to an object that
  // outlives the call, not a fresh value.
  const std::vector<std::pair<const ToMidiFn<Bytes>*, Bytes>> cases{
      {&m1GlobalRequest(), {0xF0, 0x42, 0x33, 0x19, 0x0E, 0x00, 0xF7}},
      {&m1CombiRequest(), {0xF0, 0x42, 0x33, 0x19, 0x19, 0xF7}},
      {&m1AllProgramsRequest(), {0xF0, 0x42, 0x33, 0x19, 0x1C, 0x00, 0xF7}},
      {&m1AllCombisRequest(), {0xF0, 0x42, 0x33, 0x19, 0x1D, 0x00, 0xF7}},
      {&m1ProgramModeMessage(), {0xF0, 0x42, 0x33, 0x19, 0x4E, 0x03, 0x10, 0xF7}},
      {&m1CombiModeMessage(), {0xF0, 0x42, 0x33, 0x19, 0x4E, 0x01, 0x10, 0xF7}},
  };
  for (const auto& [fn, expected] : cases) {
    // Fixed messages ignore the body they are handed.
    EXPECT_EQ(sent(*fn, &three, Bytes{1, 2, 3}), expected);
  }
}

TEST(M1Sysex, ParameterChangeBytesKeepFourBitsOfTheSubNumberAndFourteenOfTheValue) {
  struct Case {
    int n, s, v;
    Bytes expected;
  };
  // The sub-number keeps its low four bits, so 0x1B becomes 0x0B. 200 is 1 * 128 + 72, sent as
  // 0x48 0x01. Negative values wrap at 16384: -75 becomes 16309, which is 127 * 128 + 53, sent as
  // 0x35 0x7F. As a result, -1 and 16383 give the same bytes.
  const std::vector<Case> cases{
      {0x45, 0x1B, 200, {0x41, 0x45, 0x0B, 0x48, 0x01}},
      {2, 8, -1, {0x41, 0x02, 0x08, 0x7F, 0x7F}},
      {2, 8, 16383, {0x41, 0x02, 0x08, 0x7F, 0x7F}},
      {3, 15, -75, {0x41, 0x03, 0x0F, 0x35, 0x7F}},
  };
  for (const auto& c : cases) EXPECT_EQ(m1ParamChangeBytes(c.n, c.s, c.v), c.expected) << c.v;
}

TEST(M1Sysex, AnEditTheModeCannotAddressGoesAsTheWholePatch) {
  // A short message that no parameter change can resemble, as its fifth byte is 0x40 and not 0x41,
  // so the fallback is easy to tell apart.
  const auto whole = m1FixedMessage({0x40, 0x77});
  const Bytes wholeBytes{0xF0, 0x42, 0x30, 0x19, 0x40, 0x77, 0xF7};
  std::optional<int> seenP;
  // The body's first byte is the mode; 9 stands for a body in no mode at all.
  const auto param = m1ParamChange(
      [](const Bytes& body, const Parm&) -> std::optional<int> {
        // The empty check has to come first, because body[0] on an empty body is undefined.
        if (body.empty() || body[0] == 9) return std::nullopt;
        return body[0];
      },
      whole,
      [&seenP](const Bytes&, const Parm& parm, int value) -> std::optional<std::pair<int, int>> {
        // The p is recorded before the value is judged, so the case with value -1 still reports 12
        // although nothing is sent for it.
        seenP = parm.p;
        if (value < 0) return std::nullopt;
        return std::make_pair(*parm.p, value);
      });
  // The own p is 12. Mode 0 has group 0x21 and no key 1000, so 12 stays in force; mode 1 has key
  // 1001, so the value function must be handed a parameter whose p is already 14. Mode 2 has no
  // group and falls back to the whole patch.
  const Parm numbered = Parm::make(std::nullopt, {cutoff}, 5, 12, std::nullopt, {{0, 0x21}, {1, 0x22}, {1001, 14}});

  struct Case {
    std::string what;
    const Parm* parm;
    Bytes body;
    int value;
    std::optional<int> p;  // the `p` the value function is handed, when it is called
    Bytes expected;
    int pause;
  };
  const std::vector<Case> cases{
      {"no parameter", nullptr, {0}, 5, std::nullopt, wholeBytes, 50},
      {"no mode", &numbered, {9}, 5, std::nullopt, wholeBytes, 50},
      {"no number in mode 2", &numbered, {2}, 5, std::nullopt, wholeBytes, 50},
      {"no value to send", &numbered, {0}, -1, 12, wholeBytes, 50},
      {"mode 0 keeps the own p", &numbered, {0}, 200, 12, {0xF0, 0x42, 0x30, 0x19, 0x41, 0x21, 0x0C, 0x48, 0x01, 0xF7}, 10},
      {"mode 1 has its own sub-number", &numbered, {1}, 3, 14, {0xF0, 0x42, 0x30, 0x19, 0x41, 0x22, 0x0E, 0x03, 0x00, 0xF7}, 10},
  };
  const FakeEditor editor;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset, a p left by an earlier case would hide that the value function was not
    // called.
    seenP.reset();
    const auto out = param.fn(editor, c.body, {cutoff}, c.parm, c.value);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 1u);
    EXPECT_EQ((*out)[0].first.bytes(), c.expected);
    EXPECT_EQ((*out)[0].second, c.pause);
    // An empty p shows that sending gave up before asking for a value, as it must without a
    // parameter, a mode or a group.
    EXPECT_EQ(seenP, c.p);
  }
}

TEST(M1Sysex, ModeNumbersCollectEveryEntryAndTheLastSlotWins) {
  const Parms parms{
      Parm::make(std::nullopt, {cutoff}, 0, 99),
      Parm::make(std::nullopt, {reson}, 1, 98, std::nullopt, {{7, 70}}),
      Parm::make(std::nullopt, {level}, 2),
  };
  // Empty places still count, because a path's number comes from its position in the list.
  const std::optional<SynthPath> none;
  const std::vector<M1ModeNumbers> entries{
      {{{0, 4}, {1, 5}}, {none, none, SynthPath{cutoff}, SynthPath{level}}},
      {{{2, 6}}, {none, none, none, none, none, SynthPath{cutoff}}},
  };
  const auto out = m1Parms(parms, entries);
  ASSERT_EQ(out.size(), 3u);
  // Positions count from 8. Cutoff stands at position 2 in the first entry (10) and at position 5
  // in the second (13). The later entry sets p, while the keys of both are kept.
  EXPECT_EQ(out[0].p, 13);
  EXPECT_EQ(out[0].extra, (std::map<int, int>{{0, 4}, {1, 5}, {2, 6}, {1000, 10}, {1001, 10}, {1002, 13}}));
  // Named nowhere: untouched.
  EXPECT_EQ(out[1].p, 98);
  EXPECT_EQ(out[1].extra, (std::map<int, int>{{7, 70}}));
  // Level had no p of its own and receives 8 + 3 = 11.
  EXPECT_EQ(out[2].p, 11);
  EXPECT_EQ(out[2].extra, (std::map<int, int>{{0, 4}, {1, 5}, {1000, 11}, {1001, 11}}));

  // Two-mode entries: only the numbers given make keys.
  const std::vector<M1TwoModeNumbers> two{{std::nullopt, 3, {SynthPath{level}}}};
  const auto twoOut = m1Parms(parms, two);
  // Position 0 gives 8. The keys from the first call are absent here, so m1Parms leaves the list
  // it is given unchanged.
  EXPECT_EQ(twoOut[2].p, 8);
  EXPECT_EQ(twoOut[2].extra, (std::map<int, int>{{1, 3}, {1001, 8}}));
  EXPECT_EQ(twoOut[0].p, 99);
}

TEST(M1Sysex, SharedOptionLists) {
  const auto& kit = m1DrumKitSoundOptions();
  // One "Off", 44 named sounds and 100 numbered ones make 145. An option's index is its value, so
  // an entry added in the middle would shift all those after it.
  ASSERT_EQ(kit.size(), 145u);
  EXPECT_EQ(kit[0], "Off");
  EXPECT_EQ(kit[1], "Kick 1");
  EXPECT_EQ(kit[44], "Metronome 2");
  EXPECT_EQ(kit[45], "C00");
  EXPECT_EQ(kit[144], "C99");
  const auto& waves = m1OscWaveOptions();
  ASSERT_EQ(waves.size(), 200u);
  EXPECT_EQ(waves[0], "Piano");
  EXPECT_EQ(waves[99], "DWGS Sine");
  EXPECT_EQ(waves[100], "C00");
  EXPECT_EQ(m1PanOptions().size(), 14u);
  EXPECT_EQ(m1PanOptions()[12], "C+D");
  EXPECT_EQ(m1DrumKitOptions()[3], "Drum Kit 4");
  EXPECT_EQ(m1LfoWaveOptions()[3], "Rectangle");
}

}  // namespace M1SysexTests
