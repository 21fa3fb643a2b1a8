/*
 * Checks the rhythm data of both models: the note parameters, how their values are stored and
 * shown, what a random note may contain, and the files of a 61-note set and of the bank that holds
 * one such set. As models() names the werks and sizes of each model, the set, bank and
 * initial-file tests run the same steps twice. Sets are written with fileData(), split into
 * messages to look at their addresses, and read back with bodyData(), which has to give the same
 * set again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80RhythmTests {

using namespace zv;
using namespace Velkor::JV80;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Searches the jv880 list, the one that ends with out/assign. An unknown path throws, so a
// misspelt one fails the test instead of being passed over.
const Parm& noteParm(const char* path) {
  for (const auto& p : jv880RhythmNoteParms()) {
    if (p.path == at(path)) return p;
  }
  throw std::runtime_error(std::string("no note parameter ") + path);
}

// Notes get consecutive seeds, so a note that lands on another's key is noticed. No name is
// written, as the notes have none.
MultiBody seededSet(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  return body;
}

Bytes resource(const std::string& name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error("no resource " + name);
  return Bytes(bytes->begin(), bytes->end());
}

struct Model {
  std::string name;
  const MultiWerkRef& set;
  const MultiBankWerkRef& bank;
  int noteSize, fileSize;
};

std::vector<Model> models() {
  // 61 notes, each with 11 bytes around its data: 61 * (51 + 11) = 3782 and 61 * (52 + 11) = 3843.
  return {{"jv80", jv80RhythmSetWerk(), jv80RhythmBankWerk(), 51, 3782}, {"jv880", jv880RhythmSetWerk(), jv880RhythmBankWerk(), 52, 3843}};
}

}  // namespace

TEST(JV80RhythmNote, ParametersOwnEveryByteOnce) {
  for (const auto* list : {&jv80RhythmNoteParms(), &jv880RhythmNoteParms()}) {
    std::set<int> bytes;
    for (const auto& p : *list) {
      std::vector<int> own{*p.b};
      // The second byte of a nibble pair counts as owned too. Two pairs, wave/number and pan,
      // bring 49 parameters to 51 bytes.
      if (p.packIso) own.push_back(*p.b + 1);
      for (int b : own) EXPECT_TRUE(bytes.insert(b).second) << "byte " << b << " " << p.path.stringPath();
    }
    const int size = list == &jv80RhythmNoteParms() ? 51 : 52;
    EXPECT_EQ(static_cast<int>(bytes.size()), size);
    EXPECT_EQ(*bytes.rbegin(), size - 1);
  }
  EXPECT_EQ(jv80RhythmNoteParms().size(), 49u);
  ASSERT_EQ(jv880RhythmNoteParms().size(), 50u);
  EXPECT_EQ(jv880RhythmNoteParms().back().path, at("out/assign"));
  EXPECT_EQ(jv880RhythmNoteParms().back().span.options(), (OptionMap{{0, "Main"}, {1, "Sub"}}));
  // The amplitude envelope has levels 0 to 2; its fourth has no byte here.
  for (const auto& p : jv80RhythmNoteParms()) EXPECT_NE(p.path, at("amp/env/level/3"));
}

TEST(JV80RhythmNote, StoredAndShownValues) {
  const auto& truss = *jv880RhythmNoteWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 52u);
  // 254 is 0xFE, so the high nibble 0x0F goes to byte 1 and the low 0x0E to byte 2.
  truss.setValue(body, at("wave/number"), 254);
  EXPECT_EQ(body[1], 0x0F);
  EXPECT_EQ(body[2], 0x0E);
  truss.setValue(body, at("pan"), 128);
  EXPECT_EQ(body[37], 0x08);
  EXPECT_EQ(body[38], 0x00);
  // Written over the 128 from before: 64 is 0x40, so the 8 in byte 37 has to turn into a 4.
  truss.setValue(body, at("pan"), 64);
  EXPECT_EQ(body[37], 0x04);
  EXPECT_EQ(truss.getValue(body, at("wave/number")), 254);
  EXPECT_EQ(truss.getValue(body, at("pan")), 64);

  const auto& pitch = noteParm("random/pitch").span.options();
  ASSERT_EQ(pitch.size(), 31u);
  // Key and text part ways after key 10: the stored value is a position in a list of 31 amounts,
  // not the amount itself.
  EXPECT_EQ(pitch.at(10), "10");
  EXPECT_EQ(pitch.at(11), "20");
  EXPECT_EQ(pitch.at(30), "1200");
  for (const char* path : {"pitch/env/velo/time", "filter/env/velo/time", "amp/env/velo/time"}) {
    const auto& texts = noteParm(path).span.options();
    ASSERT_EQ(texts.size(), 15u) << path;
    EXPECT_EQ(texts.at(0), "-100");
    // Fifteen steps have their middle at key 7, which is the zero.
    EXPECT_EQ(texts.at(7), "0");
    EXPECT_EQ(texts.at(14), "100");
  }
  const auto& coarse = noteParm("coarse").span.options();
  EXPECT_EQ(coarse.at(0), "C-1");
  EXPECT_EQ(coarse.at(60), "C4");
  EXPECT_EQ(coarse.at(127), "G9");
  struct Shown {
    const char* path;
    int stored, shown;
  };
  // Stored value and what the page shows for it, joined by the span's display offset: 52 - 64 =
  // -12, and for fine 14 - 64 = -50. Pan's 128 lies one past a data byte's highest value and still
  // has to be in range.
  const Shown shown[] = {{"pitch/env/depth", 52, -12}, {"pitch/env/depth", 64, 0}, {"fine", 14, -50}, {"pan", 128, 64}, {"filter/env/depth", 1, -63}};
  for (const auto& s : shown) {
    const auto& span = noteParm(s.path).span;
    EXPECT_EQ(s.stored + span.dispOff(), s.shown) << s.path;
    EXPECT_TRUE(span.range().lo <= s.stored && s.stored <= span.range().hi) << s.path;
  }
}

// A random note's wave is one the note's page can name: an internal one, not a number past the
// internal list or an expansion board's wave that depends on the board installed.
TEST(JV80RhythmNote, RandomPlaysAnInternalWave) {
  // Stands in front of both loops, so the draws come from one seeded sequence and a failure can be
  // repeated.
  ScopedRandomSource source(zv::testing::seeded(80));
  for (const auto* werk : {&jv80RhythmNoteWerk(), &jv880RhythmNoteWerk()}) {
    std::set<int> waves;
    for (int draw = 0; draw < 200; ++draw) {
      const auto values = (*werk)->truss()->randomize();
      ASSERT_EQ(values[at("wave/group")], 0);
      // A missing number becomes -1 rather than passing as wave 0.
      const int wave = values[at("wave/number")].value_or(-1);
      ASSERT_TRUE(jv80InternalWaveOptions().count(wave)) << wave;
      waves.insert(wave);
    }
    // A randomizer stuck on a handful of waves would pass the checks above, so 200 draws must
    // bring more than 60 different ones.
    EXPECT_GT(waves.size(), 60u);
  }
}

TEST(JV80Rhythm, SixtyOneNotesWithoutAName) {
  for (const auto& m : models()) {
    const auto& werk = *m.set;
    ASSERT_EQ(werk.map().size(), 61u);
    EXPECT_EQ(werk.start(), VelkorAddress(0x00074000));
    // Notes lie 0x100 apart: 60 is 0x3C, and 0x4000 + 0x3C00 = 0x7C00.
    EXPECT_EQ(werk.start() + werk.dict().at({sp::note, sp::i(60)}).address, VelkorAddress(0x00077C00));
    EXPECT_EQ(werk.truss()->fileDataCount(), m.fileSize);
    for (const auto& entry : werk.map()) EXPECT_FALSE(entry.werk.truss()->namePackIso()) << entry.path.stringPath();

    const MultiBody body = seededSet(werk, 9);
    const Bytes file = werk.truss()->fileData(body);
    ASSERT_EQ(static_cast<int>(file.size()), m.fileSize);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 61u);
    EXPECT_EQ(jv80SysexWerk().address(messages[0].bytes()), VelkorAddress(0x00074000));
    EXPECT_EQ(jv80SysexWerk().address(messages[60].bytes()), VelkorAddress(0x00077C00));
    EXPECT_EQ(static_cast<int>(messages[60].bytes().size()), m.noteSize + 11);
    EXPECT_EQ(werk.truss()->bodyData(file), body) << m.name;
  }
}

TEST(JV80RhythmBank, TheInternalSetComesBackIntoItsOneSlot) {
  for (const auto& m : models()) {
    const auto& bank = *m.bank;
    EXPECT_EQ(bank.start(), VelkorAddress(0x017F4000));
    EXPECT_EQ(bank.truss()->fileDataCount(), m.fileSize);
    EXPECT_EQ(bank.iso().address(0), VelkorAddress(0));
    // The first and last note of the set both belong to slot 0. The address of the single set on
    // the next but one line gives 1 or more, outside a bank with one slot.
    EXPECT_EQ(bank.iso().location(VelkorAddress(0x017F4000)), 0);
    EXPECT_EQ(bank.iso().location(VelkorAddress(0x017F7C00)), 0);
    EXPECT_GE(bank.iso().location(VelkorAddress(0x00074000)), 1);

    const MultiBankBody sets{seededSet(*m.set, 77)};
    const Bytes file = bank.truss()->fileData(sets);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 61u);
    EXPECT_EQ(jv80SysexWerk().address(messages[0].bytes()), VelkorAddress(0x017F4000));
    EXPECT_EQ(jv80SysexWerk().address(messages[60].bytes()), VelkorAddress(0x017F7C00));
    // Read back, the set is the one sent, not the bank's initial set.
    const MultiBankBody parsed = bank.truss()->bodyData(file);
    EXPECT_EQ(parsed, sets) << m.name;
    EXPECT_NE(parsed, bank.truss()->core.initBodyData);
  }
}

TEST(JV80RhythmInitialFiles, FoundInsideTheirSpansAndWrittenBackTheSame) {
  for (const auto& m : models()) {
    // A bank of one set is as long as the set alone, so the same size holds for both files. Either
    // branch leaves its set in the outer variable for the span checks that follow.
    for (const bool asBank : {false, true}) {
      const Bytes data = resource(m.name + (asBank ? "-rhythm-bank" : "-rhythm"));
      ASSERT_EQ(static_cast<int>(data.size()), m.fileSize);
      MultiBody set;
      if (asBank) {
        const auto& truss = *m.bank->truss();
        const MultiBankBody sets = truss.bodyData(data);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(truss.fileData(sets), data);
        EXPECT_EQ(truss.core.initBodyData, sets);
        set = sets[0];
      } else {
        const auto& truss = *m.set->truss();
        set = truss.bodyData(data);
        EXPECT_EQ(truss.fileData(set), data);
        EXPECT_EQ(truss.core.initBodyData, set);
      }
      for (const auto& entry : m.set->map()) {
        const auto& truss = *entry.werk.truss();
        for (const auto& [path, p] : truss.parms) {
          const auto value = truss.getValue(set.at(entry.path), path);
          // Leaves the whole test, since the next lines dereference the value.
          ASSERT_TRUE(value) << path.stringPath();
          EXPECT_TRUE(*value >= p.span.range().lo && *value <= p.span.range().hi) << m.name << " " << entry.path.stringPath() << path.stringPath();
          // The range alone doesn't rule out a key missing from the option list.
          if (p.span.isOptions()) {
            EXPECT_TRUE(p.span.options().count(*value)) << path.stringPath();
          }
        }
      }
    }
  }
}

}  // namespace JV80RhythmTests
