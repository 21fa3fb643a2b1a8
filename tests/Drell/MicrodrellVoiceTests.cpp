// The microDrell program and bank in messages and files, the joined parameter list, the
// randomizer and our own initial files.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Drell::Microdrell::Voice;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& program() { return *Voice::patchTruss(); }
const SingleBankTruss& bank() { return *Voice::bankTruss(); }

// The output of mt19937 for a given seed is fixed by the C++ standard, so a failure can be
// repeated on any platform. Bytes use all 8 bits, which makes the round trips below cover the high
// bits that MIDI data bytes cannot carry directly.
Bytes seededBody(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Voice::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

// Option keys can have gaps, so a value must be one of the keys and not just lie between the
// lowest and the highest. A range includes both of its ends.
bool inSpan(const Parm& p, int value) {
  if (p.span.isOptions()) return p.span.options().count(value) > 0;
  const IntRange r = p.span.range();
  return value >= r.lo && value <= r.hi;
}

}  // namespace

TEST(MicrodrellVoice, TheListJoinsCommonTimbresAndVocoder) {
  const auto& parms = Voice::parms();
  // The total is 33 common parameters, 2 * 63 for the timbres and 77 for the vocoder. The timbres
  // therefore start at index 33 and the vocoder at 33 + 126 = 159, as checked below.
  ASSERT_EQ(parms.size(), 236u);
  std::set<SynthPath> paths;
  for (const auto& p : parms) EXPECT_TRUE(paths.insert(p.path).second) << p.path.stringPath();
  EXPECT_EQ(parms[0].path, (SynthPath{trigger, length}));
  EXPECT_EQ(parms[33].path, (SynthPath{tone, i(0), voice, assign}));
  EXPECT_EQ(parms[159].path, (SynthPath{vocoder, voice, assign}));
  // What no parameter owns keeps its value through every write.
  Bytes body(Voice::bodyCount, 0xA5);
  // Writes the lowest value of each parameter over a body filled with 0xA5, so that a byte still
  // holding the pattern was left alone. The vocoder's parameters lie over timbre 1's bytes, so the
  // bytes listed next must be free in both layouts.
  for (const auto& p : parms) program().setValue(body, p.path, p.span.range().lo);
  for (int k : {12, 13, 17, 18, 38, 49}) EXPECT_EQ(body[static_cast<std::size_t>(k)], 0xA5) << k;
}

TEST(MicrodrellVoice, ProgramDumps) {
  FakeEditor editor;
  editor.channel = 3;
  for (std::uint32_t seed : {4u, 90u, 2024u}) {
    SCOPED_TRACE(seed);
    const Bytes body = seededBody(seed);
    const Bytes file = program().fileData(body);
    // Packing turns each 7 bytes into 8. The 254 bytes make 36 full groups, 288 bytes, and a rest
    // of 2 that takes 3, so 291 in all; 5 header bytes and the closing 0xF7 bring it to 297.
    ASSERT_EQ(file.size(), 297u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0xF0, 0x42, 0x30, 0x58, 0x40}));
    EXPECT_EQ(file.back(), 0xF7);
    EXPECT_EQ(program().bodyData(file), body);
    EXPECT_TRUE(program().isValidFileData(file));
    // A file has channel 0 in its third byte, 0x30, while the message sent takes the editor's
    // channel: 3 gives 0x33.
    const Bytes sent = joinedBytes(Voice::dump().call(body, &editor));
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 4), (Bytes{0xF0, 0x42, 0x33, 0x58}));
  }
  // The two neighbouring sizes and the size of a whole bank are all refused as a single program.
  for (int size : {296, 298, 37163}) EXPECT_FALSE(program().isValidSize(size)) << size;
  struct NameCase {
    std::string name;
    std::string stored;
  };
  // Names fill exactly 12 bytes, padded with spaces or cut. No terminator is written: byte 12 is 0
  // only because the body started that way.
  for (const auto& c : std::vector<NameCase>{{"Vox", "Vox         "}, {"A Name Too Long", "A Name Too L"}}) {
    Bytes body(Voice::bodyCount, 0);
    program().setName(body, c.name);
    EXPECT_EQ(std::string(body.begin(), body.begin() + 12), c.stored);
    EXPECT_EQ(body[12], 0);
  }
}

TEST(MicrodrellVoice, BanksAreOneMessageOfTheJoinedPrograms) {
  BankBody programs;
  // A different seed for each program makes a swapped or shifted program show up in the
  // comparison.
  for (std::uint32_t k = 0; k < 128; ++k) programs.push_back(seededBody(500 + k));
  const Bytes file = bank().fileData(programs);
  // The programs are joined first and packed once. 128 * 254 = 32512 bytes give 4644 groups of 8
  // and a rest of 4 that takes 5, so 37157, plus 6 for header and end. Packing each program by
  // itself would give 128 * 291 + 6 = 37254 instead.
  ASSERT_EQ(file.size(), 37163u);
  EXPECT_EQ(file[4], 0x4C);
  EXPECT_EQ(file.back(), 0xF7);
  EXPECT_EQ(bank().bodyData(file), programs);
  // A longer file with the same leading data reads the same programs.
  Bytes longer(file.begin(), file.end() - 1);
  // The closing 0xF7 was dropped above, so the filler goes where more data would be, and a new
  // 0xF7 ends the message at 37392 bytes. One byte less is refused below.
  longer.resize(37391, 0x11);
  longer.push_back(0xF7);
  ASSERT_EQ(longer.size(), 37392u);
  EXPECT_TRUE(bank().isValidFileData(longer));
  EXPECT_EQ(bank().bodyData(longer), programs);
  for (int size : {37162, 37164, 37391}) EXPECT_FALSE(bank().isValidSize(size)) << size;
  // A short message still gives 128 programs, zeros where data is missing.
  const BankBody shortRead = bank().fromMidiFn.call({MidiMessage::sysex(Bytes(file.begin(), file.begin() + 1000))});
  ASSERT_EQ(shortRead.size(), 128u);
  // The first 1000 bytes unpack to more than 3 * 254 = 762 bytes, so program 0 is complete, while
  // the last program gets no data at all.
  EXPECT_EQ(shortRead[0], programs[0]);
  EXPECT_EQ(shortRead[127], Bytes(254, 0));
}

TEST(MicrodrellVoice, TheRandomizerPlaysSingleOrLayerAtFullLevelCentred) {
  const Bytes init = program().core.initBodyData;
  // A fixed seed gives the same hundred rounds in each run, so both the set of modes seen and any
  // failure can be repeated.
  ScopedRandomSource source(zv::testing::seeded(77));
  std::set<int> modes;
  for (int round = 0; round < 100; ++round) {
    const SynthPathInts values = program().randomize();
    const auto voiceMode = values[SynthPath{voice, mode}];
    ASSERT_TRUE(voiceMode);
    modes.insert(*voiceMode);
    for (int t = 0; t < 2; ++t) {
      // These three values are the same in each round and for both timbres: full level, centred
      // pan at 64 and channel -1.
      EXPECT_EQ(values[(SynthPath{tone, i(t), amp, level})], 127);
      EXPECT_EQ(values[(SynthPath{tone, i(t), pan})], 64);
      EXPECT_EQ(values[(SynthPath{tone, i(t), channel})], -1);
    }
    // The randomizer must give a value for each timbre parameter, and one that the parameter can
    // show; a path left out fails here too.
    for (const auto& p : Voice::timbreParms()) {
      const auto v = values[p.path];
      ASSERT_TRUE(v) << p.path.stringPath();
      EXPECT_TRUE(inSpan(p, *v)) << p.path.stringPath() << " " << *v;
    }
    // Written through the truss: the name and the common block but the mode stay.
    Bytes body = init;
    for (const auto& [path, v] : values) {
      // Paths that the truss has no parameter for are skipped, so only values that belong to the
      // program are written.
      if (program().parm(path)) program().setValue(body, path, v);
    }
    // Byte 16 is left out of both comparisons because the voice mode may change there. Bytes 0 to
    // 15 and 17 to 37 must match the initial program.
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 16), Bytes(init.begin(), init.begin() + 16));
    EXPECT_EQ(Bytes(body.begin() + 17, body.begin() + 38), Bytes(init.begin() + 17, init.begin() + 38));
  }
  // Comparing sets checks both directions: no other mode was chosen, and each of the two came up
  // at least once in the hundred rounds.
  EXPECT_EQ(modes, (std::set<int>{0, 2}));
}

TEST(MicrodrellVoice, OurInitialFilesParse) {
  const auto programFile = Drell::Rsrc::find("microdrell-voice", "syx");
  const auto bankFile = Drell::Rsrc::find("microdrell-voice-bank", "syx");
  ASSERT_TRUE(programFile && bankFile);
  ASSERT_EQ(programFile->size(), 297u);
  ASSERT_EQ(bankFile->size(), 37163u);
  const Bytes body = program().core.initBodyData;
  // The initial body, packed again, must give the shipped file byte for byte, so nothing is lost
  // or changed when it is read.
  EXPECT_EQ(program().fileData(body), Bytes(programFile->begin(), programFile->end()));
  EXPECT_EQ(program().getName(body), "Init Program");
  EXPECT_EQ(program().getValue(body, {voice, mode}), 0);
  EXPECT_EQ(bank().core.initBodyData, BankBody(128, body));
  // The vocoder's list is left out. Its parameters share bytes with timbre 1, and in this program
  // those bytes hold timbre values, which need not fit the vocoder's spans.
  for (const auto* list : {&Voice::commonParms(), &Voice::timbreParms()}) {
    for (const auto& p : *list) {
      const auto v = program().getValue(body, p.path);
      ASSERT_TRUE(v) << p.path.stringPath();
      EXPECT_TRUE(inSpan(p, *v)) << p.path.stringPath() << " " << *v;
    }
  }
  EXPECT_EQ(program().getValue(body, {tone, i(1), pan}), 64);
  // Every arpeggiator step plays (a silent step's bit is 1), without swing.
  for (int s = 0; s < 8; ++s) EXPECT_EQ(program().getValue(body, {trigger, i(s)}), 0) << s;
  EXPECT_EQ(program().getValue(body, {arp, swing}), 0);
}

}  // namespace MicrodrellVoiceTests
