// The M1 program: its table with groups and positions, the program and bank files, how edits,
// whole programs and banks go out, and what a random program may be.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Drell/M1/M1.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SysexPatch.h"

// Names of this file stay its own where test files are compiled together.
namespace M1ProgramTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::M1;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;
using zv::testing::sentMessages;

namespace {

const SinglePatchTruss& program() { return *m1ProgramTruss(); }
const SingleBankTruss& bank() { return *m1ProgramBankTruss(); }

/// Any bytes: the packing carries all eight bits.
Bytes seededProgram(std::uint32_t seed) {
  // The standard fixes the output of mt19937 for a given seed, while the results of its
  // distributions vary between libraries. Taking the low eight bits of the raw output therefore
  // gives the same body on every platform.
  std::mt19937 gen(seed);
  Bytes body(m1ProgramBodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

/// A program in the given oscillator mode, both effects Hall (stored 1), everything else 0.
Bytes programIn(int mode) {
  Bytes body(m1ProgramBodyCount, 0);
  // Byte 10 is where the table keeps {osc, mode}; the edit tests rely on it to choose which group
  // numbers apply.
  body[10] = static_cast<std::uint8_t>(mode);
  // A stored effect type is one above its table index, so 1 selects index 0. With 0 here, the
  // effect parameter case below would have no table to take its sub-number from.
  body[38] = 1;
  body[39] = 1;
  return body;
}

FakeEditor editorOnChannel(int channel) {
  FakeEditor editor;
  // The transforms read the channel from the patch at {global}, so it has to be set there and not
  // passed along with the change. It counts from 0.
  editor.setPatch({global}, SynthPathInts{{{sp::channel}, channel}});
  return editor;
}

/// What a program change sends; the body is the one after the change.
SentMessages sent(const MidiTransform& transform, const PatchChange& change, const Bytes& body, const FakeEditor& editor = FakeEditor()) {
  // The default editor has no global patch, so whatever goes through it is sent on channel 0, with
  // 0x30 as the third byte.
  return sentMessages(transform, change, body, program(), editor);
}

Bytes paramChange(int channel, Bytes data) {
  // The channel fills the low four bits of the third byte, so it must lie in 0 to 15: channel 1
  // gives 0x31. The data that follows is the group, the sub-number, then the value's low and high
  // seven bits.
  Bytes out{0xF0, 0x42, static_cast<std::uint8_t>(0x30 + channel), 0x19, 0x41};
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0xF7);
  return out;
}

// The third byte is fixed at channel 0, so this matches only what an editor without a channel
// setting sends.
const Bytes programModeMessage{0xF0, 0x42, 0x30, 0x19, 0x4E, 0x03, 0x10, 0xF7};

}  // namespace

TEST(M1Program, TheTableHoldsEveryParameterWithItsBytesAndNumbers) {
  const auto& parms = m1ProgramParms();
  EXPECT_EQ(parms.size(), 166u);
  struct Case {
    SynthPath path;
    int b;
    // Key m holds the group in mode m, and key 1000 + m the sub-number in that mode. Cutoff of
    // oscillator 0 has group 3 in mode 0 and 5 in mode 1, with sub-number 9 in both. Oscillator 1
    // has keys for mode 1 alone, which is why its edits in mode 0 go out as a whole program.
    std::map<int, int> extra;  // the groups by mode and their positions
  };
  const std::vector<Case> cases{
      {{osc, mode}, 10, {{0, 0}, {1, 0}, {1000, 8}, {1001, 8}}},
      {{osc, i(1), amp, level}, 126, {{1, 2}, {1001, 11}}},
      {{osc, i(0), filter, cutoff}, 71, {{0, 3}, {1, 5}, {1000, 9}, {1001, 9}}},
      {{osc, i(1), pitch, env, sp::time, velo}, 109, {{1, 4}, {1001, 15}}},
      {{osc, i(0), amp, env, sp::time, trk, attack}, 101, {{0, 9}, {1, 15}, {1000, 12}, {1001, 12}}},
      {{osc, i(1), filter, env, sp::time, velo, release}, 140, {{1, 11}, {1001, 15}}},
      {{pitch, lfo, osc, i(1), on}, 19, {{0, 10}, {1, 19}, {1000, 13}, {1001, 13}}},
      {{ctrl, cutoff, lfo, freq}, 37, {{0, 13}, {1, 22}, {1000, 15}, {1001, 15}}},
      {{delay}, 18, {{1, 2}, {1001, 15}}},
      // The effect section's rows follow the base groups 14 and 23.
      {{fx, i(0), sp::type}, 38, {{0, 14}, {1, 23}, {1000, 8}, {1001, 8}}},
      {{fx, sp::out, i(3), pan}, 45, {{0, 18}, {1, 27}, {1000, 14}, {1001, 14}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* p = program().parm(c.path);
    // A failed ASSERT leaves the test here, so a missing path never reaches the dereferences
    // below.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->b, c.b);
    EXPECT_EQ(p->extra, c.extra);
  }

  Bytes body(m1ProgramBodyCount, 0);
  // Negative values are stored in two's complement: -1 becomes 0xFF, and reading it back must
  // restore the sign instead of giving 255.
  program().setValue(body, {osc, i(0), octave}, -1);
  EXPECT_EQ(body[13], 0xFF);
  EXPECT_EQ(program().getValue(body, {osc, i(0), octave}), -1);
  EXPECT_EQ(program().parm({osc, i(1), octave})->span.options().at(-1), "16'");

  body[19] = 0x02;  // the wave: Down Saw
  // The switch shares byte 19 with the wave. Setting it adds bit 6, so 0x02 becomes 0x42, and the
  // wave must still read 2 afterwards.
  program().setValue(body, {pitch, lfo, osc, i(1), on}, 1);
  EXPECT_EQ(body[19], 0x42);
  EXPECT_EQ(program().getValue(body, {pitch, lfo, wave}), 2);

  // The segment switches: bit k on, bit k + 4 negative; decay is segment 1.
  const SynthPath decaySwitch{osc, i(0), filter, env, sp::time, velo, decay};
  body[100] = 0x84;  // bits of other segments and above
  // Decay owns bits 1 and 5. From 0x84, -1 sets both (0x84 | 0x22 = 0xA6), 0 clears both and 1
  // sets bit 1 alone (0x86). The body carries over from one step to the next, so the order
  // matters: 0 after -1 shows that the negative bit is cleared as well.
  for (const auto& [value, byte] : std::vector<std::pair<int, int>>{{-1, 0xA6}, {0, 0x84}, {1, 0x86}}) {
    program().setValue(body, decaySwitch, value);
    EXPECT_EQ(body[100], byte) << value;
    EXPECT_EQ(program().getValue(body, decaySwitch), value);
  }
  const auto texts = program().parm(decaySwitch)->span.options();
  // The label of -1 is the minus sign U+2212, not an ASCII hyphen, so a lookup by the text "-"
  // would not find it.
  EXPECT_EQ(texts, (OptionMap{{-1, "\u2212"}, {0, "0"}, {1, "+"}}));

  // The name field has ten bytes. Twelve characters are cut to "Twelve Cha", and byte 10, the
  // oscillator mode, has to stay out of reach.
  program().setName(body, "Twelve Chars");
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 10), (Bytes{'T', 'w', 'e', 'l', 'v', 'e', ' ', 'C', 'h', 'a'}));
  // A shorter name must overwrite the whole field: the rest is filled with spaces, which getName
  // drops again. Without the filling, "Pad" would keep the tail of the earlier name.
  program().setName(body, "Pad");
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 10), (Bytes{'P', 'a', 'd', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(program().getName(body), "Pad");
}

TEST(M1Program, ProgramAndBankFilesRoundTrip) {
  const Bytes body = seededProgram(158);
  const Bytes file = program().fileData(body);
  // Packing puts one extra byte before each group of up to seven. 143 bytes are 20 full groups and
  // 3 left over, so 20 * 8 + 4 = 164; five header bytes and the closing F7 make 170.
  ASSERT_EQ(file.size(), 170u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0xF0, 0x42, 0x30, 0x19, 0x40}));
  EXPECT_EQ(file.back(), 0xF7);
  EXPECT_EQ(program().bodyData(file), body);
  EXPECT_TRUE(program().isValidFileData(file));
  EXPECT_FALSE(program().isValidFileData(Bytes(file.begin(), file.end() - 1)));

  BankBody programs;
  // Each program gets its own seed, so slots that were swapped or repeated would show up in the
  // comparison with the unpacked bank.
  for (std::uint32_t k = 0; k < 100; ++k) programs.push_back(seededProgram(1000 + k));
  const Bytes bankFile = bank().fileData(programs);
  // The bank is packed as one stream, not program by program: 14300 bytes are 2042 groups of seven
  // and 6 left over, so 2042 * 8 + 7 = 16343, plus six header bytes and F7. Packing each program
  // separately would give 16400 bytes of data.
  ASSERT_EQ(bankFile.size(), 16350u);
  EXPECT_EQ(Bytes(bankFile.begin(), bankFile.begin() + 6), (Bytes{0xF0, 0x42, 0x30, 0x19, 0x4C, 0x00}));
  EXPECT_EQ(bankFile.back(), 0xF7);
  EXPECT_TRUE(bank().isValidFileData(bankFile));
  EXPECT_FALSE(bank().isValidFileData(Bytes(bankFile.begin(), bankFile.end() - 1)));
  const BankBody back = bank().bodyData(bankFile);
  ASSERT_EQ(back.size(), 100u);
  EXPECT_EQ(back, programs);
  // Program 99 is the last 143 bytes of the unpacked data.
  Bytes packed(bankFile.begin() + 6, bankFile.end() - 1);
  // The six header bytes and the closing F7 must be off before unpacking, or the groups of eight
  // would be out of step. Program 99 then starts at 99 * 143 = 14157.
  const Bytes unpacked = ByteTransform::unpack87().call(packed, nullptr);
  ASSERT_EQ(unpacked.size(), 14300u);
  EXPECT_EQ(Bytes(unpacked.begin() + 14157, unpacked.end()), programs[99]);

  // The initial files are what the trusses start from.
  for (const auto& [name, truss] :
       std::vector<std::pair<std::string, const SysexTruss*>>{{"m1-voice", &program()}, {"m1-program-bank", &bank()}}) {
    SCOPED_TRACE(name);
    const auto data = Drell::Rsrc::find(name, "syx");
    ASSERT_TRUE(data);
    const Bytes initial(data->begin(), data->end());
    EXPECT_TRUE(truss->isValidFileData(initial));
  }
  const auto voiceData = Drell::Rsrc::find("m1-voice", "syx");
  // The resource must equal the written file byte for byte, so it has to carry channel 0 in its
  // header as fileData does. The loop above has already asserted that both resources exist.
  EXPECT_EQ(program().fileData(program().core.initBodyData), Bytes(voiceData->begin(), voiceData->end()));
  const auto bankData = Drell::Rsrc::find("m1-program-bank", "syx");
  EXPECT_EQ(bank().fileData(bank().core.initBodyData), Bytes(bankData->begin(), bankData->end()));
  // A playable program: oscillator 0 sounds, both effects are on.
  const Bytes init = program().core.initBodyData;
  EXPECT_GT(program().getValue(init, {osc, i(0), amp, level}), 0);
  EXPECT_EQ(program().getValue(init, {fx, i(0), on}), 1);
}

TEST(M1Program, AnEditIsOneParameterChangeWhereTheModeAddressesIt) {
  EXPECT_EQ(m1ProgramMidiTransform().throttle(), 100);
  struct Case {
    std::string what;
    int mode;
    int channel;
    std::vector<std::pair<SynthPath, int>> before;  // set in the body before the edit
    SynthPath path;
    int value;
    Bytes expected;  // the data after 41; empty: the whole program
  };
  // Values go out as 14 bits, low seven first: detune -7 becomes 16377, sent as 0x79 0x7F. The two
  // generator switches share one number, so with both on the value is 3. Sub-numbers count from 8,
  // which makes the third effect parameter 8 + 2 = 10. A segment switch at -1 is sent as 0.
  const std::vector<Case> cases{
      {"Single cutoff on channel 1", 0, 1, {}, {osc, i(0), filter, cutoff}, 80, {0x03, 0x09, 0x50, 0x00}},
      {"Double cutoff", 1, 1, {}, {osc, i(0), filter, cutoff}, 80, {0x05, 0x09, 0x50, 0x00}},
      {"Single: oscillator 1 has no group", 0, 0, {}, {osc, i(1), filter, cutoff}, 80, {}},
      {"Double detune, negative", 1, 0, {}, {detune}, -7, {0x02, 0x0E, 0x79, 0x7F}},
      {"both generator switches, not the sync",
       0,
       0,
       {{{pitch, lfo, osc, i(0), on}, 1}, {{pitch, lfo, sp::sync}, 1}},
       {pitch, lfo, osc, i(1), on},
       1,
       {0x0A, 0x0D, 0x03, 0x00}},
      {"a segment switch goes out offset", 0, 0, {}, {osc, i(0), amp, env, sp::time, trk, attack}, -1, {0x09, 0x0C, 0x00, 0x00}},
      {"Drum uses the Single groups", 2, 0, {}, {osc, i(0), filter, cutoff}, 80, {0x03, 0x09, 0x50, 0x00}},
      {"Drum: oscillator 1 has no group", 2, 0, {}, {osc, i(1), amp, level}, 50, {}},
      {"Single to Double", 1, 0, {}, {osc, mode}, 1, {0x00, 0x08, 0x01, 0x00}},
      {"Double oscillator 1 level", 1, 0, {}, {osc, i(1), amp, level}, 50, {0x02, 0x0B, 0x32, 0x00}},
      // Hall (stored 1): "E/R Lvl" at slot 4 is shown third, so sub-number 10.
      {"an effect parameter, Single", 0, 0, {}, {fx, i(0), param, i(4)}, 30, {0x0F, 0x0A, 0x1E, 0x00}},
      {"an effect 2 balance, Double", 1, 0, {}, {fx, i(1), sp::balance, left}, 70, {0x1A, 0x0F, 0x46, 0x00}},
      {"a single effect's right balance", 0, 0, {}, {fx, i(0), sp::balance, right}, 70, {}},
      {"effect 1 type", 1, 0, {}, {fx, i(0), sp::type}, 5, {0x17, 0x08, 0x05, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes body = programIn(c.mode);
    // The earlier values go in before the edit, and the edit itself before sending, because the
    // transform reads the finished body. The generator case needs this: the change names one
    // switch, but the message must hold both.
    for (const auto& [path, value] : c.before) program().setValue(body, path, value);
    program().setValue(body, c.path, c.value);
    const auto editor = editorOnChannel(c.channel);
    const auto out = sent(m1ProgramMidiTransform(), PatchChange::paramsChange(SynthPathInts{{c.path, c.value}}), body, editor);
    // A whole program sent in place of a parameter change is still a single message, without the
    // mode message that follows a replaced program.
    ASSERT_EQ(out.size(), 1u);
    if (c.expected.empty()) {
      // The file form carries channel 0, so the cases that expect a whole program all use channel
      // 0.
      EXPECT_EQ(out[0].first, program().fileData(body));
      EXPECT_EQ(out[0].first.size(), 170u);
      // The second half of the pair is the pause that goes with the message: 50 for a dump, 10 for
      // one parameter.
      EXPECT_EQ(out[0].second, 50);
    } else {
      EXPECT_EQ(out[0].first, paramChange(c.channel, c.expected));
      EXPECT_EQ(out[0].second, 10);
    }
  }
}

TEST(M1Program, WholeProgramsNamesAndBanksGoAsDumps) {
  const Bytes body = seededProgram(7);
  const Bytes dump = program().fileData(body);
  Bytes whole = dump;
  whole.insert(whole.end(), programModeMessage.begin(), programModeMessage.end());

  const auto replaced = sent(m1ProgramMidiTransform(), PatchChange::replace(std::make_shared<zv::testing::FakePatch>()), body);
  // Joining the bytes checks content and order without fixing how many messages they are split
  // into. The dump's 170 bytes and the mode message's 8 make 178.
  const Bytes joined = zv::testing::joinedSent(replaced);
  EXPECT_EQ(joined, whole);
  EXPECT_EQ(joined.size(), 178u);
  ASSERT_FALSE(replaced.empty());
  EXPECT_EQ(replaced.back().second, 50);
  // A new name sends the dump alone, without the mode message.
  EXPECT_EQ(sent(m1ProgramMidiTransform(), PatchChange::nameChange({}, "Strings"), body), (SentMessages{{dump, 50}}));

  // Eight values at once coalesce into the whole program; seven go one by one.
  SynthPathInts seven;
  const std::vector<SynthPath> paths{{osc, i(0), filter, cutoff},
                                     {osc, i(0), filter, env, attack},
                                     {osc, i(0), amp, env, decay},
                                     {osc, i(0), amp, level},
                                     {pitch, lfo, freq},
                                     {cutoff, lfo, freq},
                                     {aftertouch, amp},
                                     {ctrl, cutoff}};
  // Mode 0 has a number for each of these paths, so a count of seven shows one message per value.
  // The body keeps its zeros, as only the number of messages is compared.
  for (std::size_t k = 0; k < 7; ++k) seven.set(paths[k], 5);
  const Bytes single = programIn(0);
  EXPECT_EQ(sent(m1ProgramMidiTransform(), PatchChange::paramsChange(seven), single).size(), 7u);
  SynthPathInts eight = seven;
  eight.set(paths[7], 5);
  const Bytes joinedEight = zv::testing::joinedSent(sent(m1ProgramMidiTransform(), PatchChange::paramsChange(eight), single));
  EXPECT_EQ(joinedEight.size(), 178u);

  EXPECT_EQ(m1ProgramBankMidiTransform().throttle(), 100);
  BankBody programs(100, programIn(0));
  programs[5] = body;
  // The change names slot 5 with a null patch, so the content has to come from the programs handed
  // in. One edited slot still sends all 100 programs.
  EXPECT_EQ(sentMessages(m1ProgramBankMidiTransform(), BankChange::patchChange({{5, nullptr}}), programs, FakeEditor()),
            (SentMessages{{bank().fileData(programs), 10}}));
}

TEST(M1Program, ARandomProgramStaysPlayable) {
  // Seeding the source makes the 200 rounds repeat exactly, so the counts at the end cannot vary
  // between runs.
  ScopedRandomSource source(zv::testing::seeded(158));
  int delayless = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    // Each round starts again from the initial program, so no round inherits values from the one
    // before.
    SysexPatch patch(m1ProgramTruss(), SysexBodyData::single(program().core.initBodyData));
    patch.randomize();
    const Bytes body = std::get<Bytes>(patch.anyBodyData().value);
    // A path without a value reads as -999, which differs from every literal that the equality
    // checks below expect.
    const auto value = [&](const SynthPath& path) { return program().getValue(body, path).value_or(-999); };
    // This leaves Single (0) and Double (1) and rules out Drum (2).
    EXPECT_LT(value({osc, mode}), 2);
    EXPECT_EQ(value({assign}), 0);
    EXPECT_EQ(value({hold}), 0);
    EXPECT_EQ(value({ctrl, bend}), 2);
    EXPECT_EQ(value({aftertouch, pitch}), 0);
    for (int n = 0; n < 2; ++n) {
      // Waves from 100 up are the numbered entries starting at "C00"; the named ones end at 99.
      EXPECT_LT(value({osc, i(n), wave}), 100);
      EXPECT_EQ(value({osc, i(n), pitch, env, level, velo}), 0);
      EXPECT_GE(value({osc, i(n), amp, level}), 75);
      // Both effects on, with a type that selects a table and that type's own values.
      EXPECT_EQ(value({fx, i(n), on}), 1);
      const int stored = value({fx, i(n), sp::type});
      // The bounds must hold before the lookup: a stored 0 would ask for table -1, while 1 to 33
      // give indexes 0 to 32.
      ASSERT_GE(stored, 1);
      ASSERT_LE(stored, 33);
      const auto defaults = m1FxDefaultValues(n, stored - 1);
      ASSERT_TRUE(defaults);
      for (const auto& [path, v] : *defaults) EXPECT_EQ(value(path), v) << path.stringPath();
    }
    if (value({delay}) == 0) ++delayless;
  }
  // Three rounds of four, and a fourth of those draws 0 too.
  EXPECT_GT(delayless, 140);
  EXPECT_LT(delayless, 175);
}

}  // namespace M1ProgramTests
