// The Prophecy's arpeggiator: the pattern's settings and steps, their displays, what a pattern
// edit sends, and the bank of ten as the instrument sends it and as the library writes it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyArpTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::Prophecy;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& pattern() { return *Arp::patchTruss(); }
const MultiPatchTruss& arpBank() { return *Arp::bankTruss(); }

// The cast keeps the low eight bits of each draw, so bodies hold values from 0 to 255, including
// bytes with the top bit set, which SysEx cannot carry unpacked. A fixed seed gives the same body
// on every run.
Bytes seededPattern(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Arp::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen());
  return body;
}

MultiBody seededBank(std::uint32_t seed) {
  MultiBody bank;
  // Pattern k gets seed + k, so seededBank(10) uses seeds 10 to 19 and a pattern read into the
  // wrong place shows up as unequal bytes.
  for (int k = 0; k < Arp::patternCount; ++k) bank[{i(k)}] = seededPattern(seed + static_cast<std::uint32_t>(k));
  return bank;
}

/// The bank as the instrument sends it: one message with ten packed patterns.
Bytes receivedBank(const MultiBody& bank) {
  Bytes joined;
  // The patterns are joined before packing because the groups of seven run across pattern borders:
  // 128 bytes make 18 groups and leave 2 over, so pattern 1 starts inside a group. Packing them
  // one by one would give 1470 bytes instead of 1463.
  for (int k = 0; k < Arp::patternCount; ++k) joined.insert(joined.end(), bank.at({i(k)}).begin(), bank.at({i(k)}).end());
  Bytes out{0xF0, 0x42, 0x30, 0x41, 0x69, 0x10, 0x00};
  const Bytes packed = ByteTransform::pack78().call(joined, nullptr);
  out.insert(out.end(), packed.begin(), packed.end());
  out.push_back(0xF7);
  return out;
}

// A value without a text gives nullopt, so a table row can also assert that nothing is displayed,
// as for step tone 0. The path must name one of the pattern's settings, because the result of parm
// is dereferenced at once.
std::optional<std::string> shownArp(const SynthPath& path, int value) {
  const auto options = pattern().parm(path)->span.options();
  return options.contains(value) ? std::optional<std::string>(options.at(value)) : std::nullopt;
}

}  // namespace

TEST(ProphecyArp, StepsAndDisplays) {
  EXPECT_EQ(Arp::parms().size(), 106u);
  // Step 12's gate at byte 83 and step 23's at byte 127 lie 44 bytes apart over 11 steps, so a
  // step takes four bytes. In these rows the parameter number p is b + 1.
  for (const auto& [path, b, p] : std::vector<std::tuple<SynthPath, int, int>>{
           {{step, i(23), offset}, 124, 125}, {{step, i(23), gate}, 127, 128}, {{step, i(12), gate}, 83, 84}, {{octave, alt}, 28, 29}}) {
    EXPECT_EQ(pattern().parm(path)->b, b) << path.stringPath();
    EXPECT_EQ(pattern().parm(path)->p, p) << path.stringPath();
  }
  // Values just past the numeric ones carry words: gate 100 is still "100%" while 101 is "Step",
  // and velo 128 and 129 are "Key" and "Step".
  for (const auto& [path, value, text] : std::vector<std::tuple<SynthPath, int, std::optional<std::string>>>{
           {{velo}, 1, "1"},
           {{velo}, 128, "Key"},
           {{velo}, 129, "Step"},
           {{gate}, 101, "Step"},
           {{gate}, 100, "100%"},
           {{step, i(0), tone}, 13, "Loop"},
           {{step, i(0), tone}, 0, std::nullopt},
           {{step, i(5), gate}, 0, "Off"},
           {{step, i(5), gate}, 50, "50%"},
           {{key, lo}, 0, "C-1"},
           {{type}, 1, "As Play(Fill)"},
       })
    EXPECT_EQ(shownArp(path, value), text) << path.stringPath() << " " << value;
}

TEST(ProphecyArp, PatternDumpKeepsEveryByte) {
  const Bytes body = seededPattern(155);
  const Bytes dump = pattern().fileData(body);
  // Seven header bytes, 147 packed bytes for the 128 of the body, and the closing 0xF7 make 155.
  ASSERT_EQ(dump.size(), 155u);
  EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 7), (Bytes{0xF0, 0x42, 0x30, 0x41, 0x69, 0x00, 0x00}));
  EXPECT_EQ(pattern().bodyData(dump), body);
  EXPECT_TRUE(pattern().isValidSize(155));
  EXPECT_FALSE(pattern().isValidSize(154));

  // Edits leave the bytes no setting owns.
  Bytes edited = body;
  std::mt19937 gen(2);
  for (const auto& parm : Arp::parms()) {
    const auto r = parm.span.range();
    // The modulo runs over hi - lo + 1 values, so both ends of the range can be drawn and no edit
    // falls outside it.
    pattern().setValue(edited, parm.path, r.lo + static_cast<int>(gen() % static_cast<unsigned>(r.hi - r.lo + 1)));
  }
  // The body starts out random rather than zero, so an edit that cleared or overwrote one of these
  // bytes would be noticed.
  for (int b : {16, 22, 25, 29, 30, 31}) EXPECT_EQ(edited[static_cast<std::size_t>(b)], body[static_cast<std::size_t>(b)]) << b;

  const auto file = Drell::Rsrc::find("prophecy-arp", "syx");
  ASSERT_TRUE(file);
  EXPECT_EQ(pattern().bodyData(Bytes(file->begin(), file->end())), pattern().core.initBodyData);
  EXPECT_EQ(pattern().getName(pattern().core.initBodyData), "Init Pattern");
}

// The bank this library writes (ten dumps) must open again, as must the instrument's own dump.
TEST(ProphecyArp, BanksReadFromTheInstrumentAndFromOurOwnFiles) {
  const MultiBody bank = seededBank(10);
  const Bytes received = receivedBank(bank);
  // Ten bodies are 1280 bytes, or 182 groups of seven and 6 over; packed that is 1463, and the
  // header and closing byte bring it to 1471.
  ASSERT_EQ(received.size(), 1471u);
  EXPECT_EQ(arpBank().bodyData(received), bank);
  EXPECT_TRUE(arpBank().isCompleteFetch(received));

  const Bytes written = arpBank().fileData(bank);
  ASSERT_EQ(written.size(), 1550u);
  // The seventh byte of each 155-byte dump holds the pattern's place, which is what lets a dump be
  // put back without its neighbours.
  for (int k = 0; k < Arp::patternCount; ++k) EXPECT_EQ(written[static_cast<std::size_t>(155 * k + 6)], k);
  EXPECT_EQ(arpBank().bodyData(written), bank);
  for (int size : {1471, 1550}) EXPECT_TRUE(arpBank().isValidSize(size)) << size;
  EXPECT_TRUE(arpBank().isValidFileData(written));
  EXPECT_FALSE(arpBank().isValidSize(1549));

  // One pattern's dump alone fills its place; the others are the initial pattern.
  const Bytes six(written.begin() + 155 * 6, written.begin() + 155 * 7);
  // This dump is the first and only one in the data, yet it must land at 6: the place comes from
  // the dump's own number, not from its position.
  const MultiBody one = arpBank().bodyData(six);
  EXPECT_EQ(one.at({i(6)}), bank.at({i(6)}));
  EXPECT_EQ(one.at({i(0)}), pattern().core.initBodyData);
  EXPECT_EQ(one.size(), 10u);
}

TEST(ProphecyArp, PatternEditsSelectTheirPatternFirst) {
  FakeEditor editor;
  MultiBody bank = seededBank(30);
  const MultiBody before = bank;
  // The first path element picks the pattern and the rest is the path inside it, so the other nine
  // bodies must stay equal to the copy taken before.
  arpBank().setValue(bank, {i(6), step, i(12), gate}, 50);
  for (int k = 0; k < Arp::patternCount; ++k) {
    if (k != 6) {
      EXPECT_EQ(bank.at({i(k)}), before.at({i(k)})) << k;
    }
  }
  // This holds only while the seeded gate is not already 50, which matters when the seed is
  // changed.
  EXPECT_NE(bank.at({i(6)}), before.at({i(6)}));

  const auto command = midiCommand(Arp::midiOut(), PatchChange::paramsChange(SynthPathInts{{{i(6), step, i(12), gate}, 50}}),
                                   SysexBodyData::multi(bank), arpBank(), editor);
  ASSERT_TRUE(command);
  const auto& sent = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  Bytes all;
  for (const auto& [m, pause] : sent) {
    const Bytes b = m.bytes();
    all.insert(all.end(), b.begin(), b.end());
  }
  // Three control changes come first: 0x63 and 0x62 select the non-registered parameter, and data
  // entry 0x06 carries pattern 6. The parameter change follows, with number 0x54 (84, step 12's
  // gate) and value 0x32 (50), low half first. The change itself does not name the pattern, so the
  // selection has to precede it.
  EXPECT_EQ(
      all, (Bytes{0xB0, 0x63, 0x00, 0xB0, 0x62, 0x01, 0xB0, 0x06, 0x06, 0xF0, 0x42, 0x30, 0x41, 0x41, 0x02, 0x54, 0x00, 0x32, 0x00, 0xF7}));
  // The comparison above does not stop the test when it fails, and back() on an empty list is
  // undefined.
  ASSERT_FALSE(sent.empty());
  EXPECT_DOUBLE_EQ(sent.back().second, 0.01);
  EXPECT_EQ(Arp::midiOut().throttle(), 50);

  // Eight values of one pattern send that pattern's dump alone; eight values of eight patterns
  // stay parameter changes, each behind its own pattern's selection.
  const auto sentBy = [&](const SynthPathInts& values) {
    const auto command = midiCommand(Arp::midiOut(), PatchChange::paramsChange(values), SysexBodyData::multi(bank), arpBank(), editor);
    std::vector<std::pair<MidiMessage, double>> out;
    if (command) {
      for (const auto& m : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.push_back(m);
    }
    return out;
  };
  SynthPathInts onePattern;
  // These values are never stored in bank, and the expected dump is built from bank as it stands:
  // the dump takes its bytes from the body handed in, not from the values in the change.
  for (int k = 0; k < 8; ++k) onePattern.set({i(4), step, i(k), velo}, 1 + k);
  const auto dump = sentBy(onePattern);
  ASSERT_EQ(dump.size(), 1u);
  Bytes fourth = pattern().fileData(bank.at({i(4)}));
  // The single-pattern dump has 0 in this byte, so the place must be filled in before comparing.
  fourth[6] = 4;
  EXPECT_EQ(dump[0].first.bytes(), fourth);
  EXPECT_DOUBLE_EQ(dump[0].second, 0.01);

  SynthPathInts eightPatterns;
  for (int k = 0; k < 8; ++k) eightPatterns.set({i(k), step, i(0), velo}, 1 + k);
  const auto spread = sentBy(eightPatterns);
  ASSERT_EQ(spread.size(), 32u);
  for (std::size_t k = 0; k < 8; ++k) {
    // Each pattern takes four messages, three to select it and one 11-byte change, hence 32.
    // Within a group, index 2 is the data entry with the pattern number and index 3 the change.
    EXPECT_EQ(spread[4 * k + 2].first.bytes(), (Bytes{0xB0, 0x06, static_cast<std::uint8_t>(k)}));
    EXPECT_EQ(spread[4 * k + 3].first.bytes().size(), 11u);
  }
}

}  // namespace ProphecyArpTests

namespace ProphecyArpTests {

TEST(ProphecyArpPage, PatternSwitcherAndStepPages) {
  using namespace PageEffects;
  const auto& top = Arp::controller();
  // The index prefix has an empty path because the pattern's number is itself the first element of
  // a bank path, as in {i(6), step, i(12), gate}.
  EXPECT_EQ(fields(top).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{});
  EXPECT_EQ(builderIds(top), (Strings{"switch", "arp"}));
  const auto* paged = Arp::patternController().get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  ASSERT_EQ(paged->pages.count(), 2u);
  // Pages count from zero, so page 1 holds steps 12 to 23. Labels count from one, which makes step
  // 12 "Offset 13".
  const auto second = rowsOf(builder(*paged->pages.page(1), "offset"))[0];
  ASSERT_EQ(second.size(), 12u);
  EXPECT_EQ(second.front(), "Offset 13@" + keyOf({step, i(12), offset}));
  EXPECT_EQ(second.back(), "Offset 24@" + keyOf({step, i(23), offset}));
  EXPECT_EQ(rowsOf(builder(Arp::stepsController(0), "gate"))[0][0], "Gate 1@" + keyOf({step, i(0), gate}));
}

}  // namespace ProphecyArpTests
