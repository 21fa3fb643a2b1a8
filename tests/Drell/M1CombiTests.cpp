// The M1 combination: its table of eight timbres, the combination and bank messages, and how
// edits go out in each combination type.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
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
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/Editor/SysexPatch.h"

// Names of this file stay its own where test files are compiled together.
namespace M1CombiTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::M1;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;
using zv::testing::sentMessages;

namespace {

// Both helpers dereference the shared truss, so the tests check the same objects that other code
// gets from these functions.
const SinglePatchTruss& combi() { return *m1CombiTruss(); }
const SingleBankTruss& combiBank() { return *m1CombiBankTruss(); }

// The engine's raw output is masked to a byte rather than passed through a distribution, so a seed
// gives the same body with any standard library. Every byte is arbitrary, the type at byte 10
// included, so this body suits whole messages and not edits that depend on the type.
Bytes seededCombi(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(m1CombiBodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

/// A combination of the given type, both effects Hall (stored 1), everything else 0.
Bytes combiOf(int type) {
  Bytes body(m1CombiBodyCount, 0);
  body[10] = static_cast<std::uint8_t>(type);
  body[11] = 1;
  body[12] = 1;
  return body;
}

// The index counts from 0 while the case titles count from 1: timbre(2, {level}) is the level of
// "timbre 3".
SynthPath timbre(int n, const SynthPath& path) { return SynthPath{part, i(n)} + path; }

// The body must already hold the edit when this is called; the change only tells the transform
// what was edited.
SentMessages sentCombi(const PatchChange& change, const Bytes& body) {
  return sentMessages(m1CombiMidiTransform(), change, body, combi(), FakeEditor());
}

}  // namespace

TEST(M1Combi, EightTimbresFollowTheTypeAndTheEffects) {
  EXPECT_EQ(m1CombiParms().size(), 156u);
  struct Case {
    SynthPath path;
    int b;
    std::optional<IntRange> bits;
  };
  // Timbres start at byte 36, right after the effect section's last byte, 35, and take 11 bytes
  // each. Timbre index 2 thus starts at 36 + 22 = 58, and the channel of index 7 sits at 36 + 77 +
  // 10 = 123, the last byte of the 124-byte body. Pan and mode share a byte, as do channel and
  // mute, so their bit ranges must not overlap.
  const std::vector<Case> cases{
      {{sp::type}, 10, std::nullopt},          {{fx, i(1), param, i(7)}, 35, std::nullopt},     {timbre(0, {number}), 36, std::nullopt},
      {timbre(2, {number}), 58, std::nullopt}, {timbre(2, {pan}), 62, IntRange{0, 3}},          {timbre(2, {mode}), 62, IntRange{7, 7}},
      {timbre(2, {mute}), 68, IntRange{4, 4}}, {timbre(7, {sp::channel}), 123, IntRange{0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* p = combi().parm(c.path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->b, c.b);
    EXPECT_EQ(p->bits, c.bits);
  }
  // Pan 13 fills the low four bits with 0x0D and mode 1 sets bit 7, giving 0x8D. The second write
  // has to keep the bits of the first.
  Bytes body = combiOf(4);
  combi().setValue(body, timbre(2, {pan}), 13);
  combi().setValue(body, timbre(2, {mode}), 1);
  EXPECT_EQ(body[62], 0x8D);
  EXPECT_EQ(combi().parm(timbre(5, {zone, key, hi}))->span.options().at(0), "C-1");
  EXPECT_EQ(combi().parm(timbre(5, {sp::channel}))->span.dispOff(), 1);
  EXPECT_EQ(combi().parm({sp::type})->span.options().at(3), "Vel SW");
}

// A random combination's effects are on, of a type that selects a table, with that type's own
// values, as a random program's are; the rest stays random.
TEST(M1Combi, ARandomCombinationsEffectsHoldTheirTypesValues) {
  ScopedRandomSource source(zv::testing::seeded(49));
  // These sets gather what all the rounds produced, since the checks within a round would also
  // pass if every round gave the same combination.
  std::set<int> types, levels;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    // Each round starts again from the initial body, so no value can carry over from the round
    // before.
    SysexPatch patch(m1CombiTruss(), SysexBodyData::single(combi().core.initBodyData));
    patch.randomize();
    const Bytes body = std::get<Bytes>(patch.anyBodyData().value);
    // A path without a value reads as -999, which fails the checks on the switch and the type
    // instead of passing for a stored 0.
    const auto value = [&](const SynthPath& path) { return combi().getValue(body, path).value_or(-999); };
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(value({fx, i(n), on}), 1);
      const int stored = value({fx, i(n), sp::type});
      // The range is asserted before the value is used: a stored type is one above its table
      // index, so 1 to 33 become 0 to 32, and a stored 0 has no table of defaults.
      ASSERT_GE(stored, 1);
      ASSERT_LE(stored, 33);
      types.insert(stored);
      const auto defaults = m1FxDefaultValues(n, stored - 1);
      ASSERT_TRUE(defaults);
      for (const auto& [path, v] : *defaults) EXPECT_EQ(value(path), v) << path.stringPath();
    }
    levels.insert(value(timbre(0, {level})));
  }
  // The 100 rounds draw 200 effect types from 33 possible ones and 100 levels. The bounds are
  // loose, and fail only if the values cluster on a few.
  EXPECT_GT(types.size(), 20u);
  EXPECT_GT(levels.size(), 30u);
}

TEST(M1Combi, CombinationAndBankMessagesRoundTrip) {
  Bytes body = seededCombi(11);
  // The seed leaves arbitrary bytes in the name, so a known one is written for the comparison
  // after the round trip.
  combi().setName(body, "Big Layer");
  const Bytes file = combi().fileData(body);
  // The size fits eight bytes sent for every seven of the body: 124 is 17 groups and 5 bytes,
  // giving 136 + 6 = 142, plus five header bytes and the closing F7.
  ASSERT_EQ(file.size(), 148u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0xF0, 0x42, 0x30, 0x19, 0x49}));
  EXPECT_EQ(file.back(), 0xF7);
  const Bytes read = combi().bodyData(file);
  ASSERT_EQ(read.size(), 124u);
  EXPECT_EQ(combi().getName(read), "Big Layer");
  EXPECT_EQ(combi().fileData(read), file);
  EXPECT_TRUE(combi().isValidFileData(file));
  EXPECT_FALSE(combi().isValidFileData(Bytes(file.begin(), file.end() - 1)));

  // Each slot gets its own seed, so combinations that changed places in the round trip would show.
  BankBody combis;
  for (std::uint32_t k = 0; k < 100; ++k) combis.push_back(seededCombi(500 + k));
  const Bytes bankFile = combiBank().fileData(combis);
  // The bank is packed as one run: 12400 bytes are 1771 groups and 3 bytes, giving 14168 + 4, plus
  // six header bytes and F7. Packing each combination by itself would take 100 * 142 = 14200 bytes
  // before the framing.
  ASSERT_EQ(bankFile.size(), 14179u);
  EXPECT_EQ(Bytes(bankFile.begin(), bankFile.begin() + 6), (Bytes{0xF0, 0x42, 0x30, 0x19, 0x4D, 0x00}));
  const BankBody back = combiBank().bodyData(bankFile);
  ASSERT_EQ(back.size(), 100u);
  EXPECT_EQ(back, combis);
  EXPECT_EQ(combiBank().fileData(back), bankFile);
  EXPECT_FALSE(combiBank().isValidFileData(Bytes(bankFile.begin(), bankFile.end() - 1)));

  for (const auto& [name, truss] :
       std::vector<std::pair<std::string, const SysexTruss*>>{{"m1-combi", &combi()}, {"m1-combi-bank", &combiBank()}}) {
    SCOPED_TRACE(name);
    const auto data = Drell::Rsrc::find(name, "syx");
    ASSERT_TRUE(data);
    EXPECT_TRUE(truss->isValidFileData(Bytes(data->begin(), data->end())));
  }
  // The assertion in the loop has already ended the test if either resource is absent, so both are
  // dereferenced here without another check.
  const auto initial = Drell::Rsrc::find("m1-combi", "syx");
  EXPECT_EQ(combi().fileData(combi().core.initBodyData), Bytes(initial->begin(), initial->end()));
  const auto initialBank = Drell::Rsrc::find("m1-combi-bank", "syx");
  EXPECT_EQ(combiBank().fileData(combiBank().core.initBodyData), Bytes(initialBank->begin(), initialBank->end()));
  // The initial combination plays a program on its first timbre.
  EXPECT_GT(combi().getValue(combi().core.initBodyData, timbre(0, {level})), 0);
}

TEST(M1Combi, AnEditIsNumberedByTheCombinationType) {
  EXPECT_EQ(m1CombiMidiTransform().throttle(), 100);
  struct Case {
    std::string what;
    int type;
    // Values stored before the edit; they can change what the edit sends but are not sent as edits
    // themselves.
    std::vector<std::pair<SynthPath, int>> before;
    SynthPath path;
    int value;
    Bytes expected;  // the data after 41; empty: the whole combination
  };
  // The data is a number, a sub-number and the value in 14 bits, low seven first: -3 is 0x3FFD and
  // goes out as 7D 7F. The same pair means different things by type, as 02 0F is timbre 8's
  // channel in Multi and timbre 2's detune in Layer. Multi puts effect numbers 13 higher, so 02
  // becomes 0F. It also sends programs one up, as 0 stands for a muted timbre: unmuting stored
  // program 12 sends 0D.
  const std::vector<Case> cases{
      {"Multi: timbre 3 level", 4, {}, timbre(2, {level}), 64, {0x07, 0x0A, 0x40, 0x00}},
      {"Multi: a program goes out as number + 1", 4, {}, timbre(0, {number}), 5, {0x01, 0x08, 0x06, 0x00}},
      {"Multi: a muted timbre's program", 4, {{timbre(0, {mute}), 1}}, timbre(0, {number}), 5, {}},
      {"Multi: muting sends program 0", 4, {{timbre(1, {number}), 12}}, timbre(1, {mute}), 1, {0x01, 0x09, 0x00, 0x00}},
      {"Multi: unmuting resends the program", 4, {{timbre(1, {number}), 12}}, timbre(1, {mute}), 0, {0x01, 0x09, 0x0D, 0x00}},
      {"Multi: timbre 8 channel", 4, {}, timbre(7, {sp::channel}), 9, {0x02, 0x0F, 0x09, 0x00}},
      {"Single: timbre 1 level", 0, {}, timbre(0, {level}), 50, {0x01, 0x0B, 0x32, 0x00}},
      {"Single: timbre 1 program as it is", 0, {}, timbre(0, {number}), 5, {0x01, 0x08, 0x05, 0x00}},
      {"Single: timbre 1 transpose", 0, {}, timbre(0, {transpose}), 3, {}},
      {"Single: timbre 2 level", 0, {}, timbre(1, {level}), 50, {}},
      {"Single: a mute", 0, {}, timbre(0, {mute}), 1, {}},
      {"Layer: timbre 2 detune", 1, {}, timbre(1, {detune}), -3, {0x02, 0x0F, 0x7D, 0x7F}},
      {"Vel SW: timbre 2 pan", 3, {}, timbre(1, {pan}), 4, {0x02, 0x0D, 0x04, 0x00}},
      {"Multi: effect 1 type", 4, {}, {fx, i(0), sp::type}, 3, {0x0F, 0x08, 0x03, 0x00}},
      {"Single: effect 1 type", 0, {}, {fx, i(0), sp::type}, 3, {0x02, 0x08, 0x03, 0x00}},
      {"Single: out 4 pan", 0, {}, {fx, sp::out, i(3), pan}, 20, {0x06, 0x0E, 0x14, 0x00}},
      {"the combination type itself", 0, {}, {sp::type}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes body = combiOf(c.type);
    for (const auto& [path, value] : c.before) combi().setValue(body, path, value);
    // The edit is stored before sending because the whole-combination message is built from the
    // body and must contain it.
    combi().setValue(body, c.path, c.value);
    const auto out = sentCombi(PatchChange::paramsChange(SynthPathInts{{c.path, c.value}}), body);
    ASSERT_EQ(out.size(), 1u);
    if (c.expected.empty()) {
      EXPECT_EQ(out[0], (std::pair<Bytes, int>{combi().fileData(body), 50}));
    } else {
      Bytes expected{0xF0, 0x42, 0x30, 0x19, 0x41};
      expected.insert(expected.end(), c.expected.begin(), c.expected.end());
      expected.push_back(0xF7);
      EXPECT_EQ(out[0], (std::pair<Bytes, int>{expected, 10}));
    }
  }

  // A type byte the instrument lacks: every edit goes whole.
  Bytes odd = combiOf(5);
  // The level 64 is not written to the body here, so the expected message still carries level 0: a
  // whole combination comes from the body, not from the change.
  const auto out = sentCombi(PatchChange::paramsChange(SynthPathInts{{timbre(2, {level}), 64}}), odd);
  EXPECT_EQ(out, (SentMessages{{combi().fileData(odd), 50}}));
}

TEST(M1Combi, WholeCombinationsNamesAndBanks) {
  const Bytes body = seededCombi(4);
  const Bytes message = combi().fileData(body);
  // The new name is not in the body either, and the message is expected to match the body as it
  // stands.
  EXPECT_EQ(sentCombi(PatchChange::nameChange({}, "Strings"), body), (SentMessages{{message, 50}}));
  const auto whole = sentCombi(PatchChange::replace(std::make_shared<zv::testing::FakePatch>()), body);
  // The bytes are compared joined, so the test does not fix how they are divided into messages. A
  // replaced combination is followed by a second, eight-byte message.
  const Bytes joined = zv::testing::joinedSent(whole);
  Bytes expected = message;
  for (std::uint8_t b : {0xF0, 0x42, 0x30, 0x19, 0x4E, 0x01, 0x10, 0xF7}) expected.push_back(b);
  EXPECT_EQ(joined, expected);
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(whole.back().second, 50);

  EXPECT_EQ(m1CombiBankMidiTransform().throttle(), 100);
  BankBody combis(100, combiOf(0));
  combis[99] = body;
  // The change names slot 99 alone and carries no patch, yet the full bank goes out as a single
  // message.
  const auto bankSent = sentMessages(m1CombiBankMidiTransform(), BankChange::patchChange({{99, nullptr}}), combis, FakeEditor());
  EXPECT_EQ(bankSent, (SentMessages{{combiBank().fileData(combis), 10}}));
  ASSERT_EQ(bankSent.size(), 1u);
  EXPECT_EQ(bankSent[0].first.size(), 14179u);
}

}  // namespace M1CombiTests
