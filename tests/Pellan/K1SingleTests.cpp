#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Pellan/K1/K1.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace K1SingleTests {

using namespace zv;
using namespace zv::sp;
using namespace Pellan::K1;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& truss() { return *singleTruss(); }

Bytes initBody() { return truss().core.initBodyData; }

/// The messages of a command with their pauses in milliseconds.
std::vector<std::pair<Bytes, int>> sent(const std::optional<RxMidi::Command>& command) {
  std::vector<std::pair<Bytes, int>> out;
  if (!command) return out;
  for (const auto& [message, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.emplace_back(message.bytes(), static_cast<int>(pause * 1000 + 0.5));
  }
  return out;
}

FakeEditor settings(int channelValue, int scratch) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{sp::channel}, channelValue}, {{sp::patch}, scratch}});
  return editor;
}

}  // namespace

TEST(K1SingleParms, PackedBytes) {
  EXPECT_EQ(singleParms().size(), 97u);

  // Wave 255 of source 4: byte 34 and bit 0 of byte 38, the other bits of 38 kept.
  Bytes body(singleBodyCount, 0);
  body[38] = 0x7E;
  truss().setValue(body, {src, i(3), wave}, 255);
  EXPECT_EQ(body[34], 0x7F);
  EXPECT_EQ(body[38], 0x7F);
  EXPECT_EQ(truss().getValue(body, {src, i(3), wave}), 255);
  truss().setValue(body, {src, i(3), wave}, 3);
  EXPECT_EQ(body[38], 0x7E);

  struct Bits {
    SynthPath path;
    int value;
    int byte;
    std::uint8_t mask;
    std::uint8_t expected;
  };
  const Bits cases[] = {
      {{src, i(1), velo, curve}, 7, 36, 0x70, 0x70},
      {{src, i(2), mute}, 1, 22, 0xFF, 0x04},
      {{am, i(1)}, 2, 11, 0x60, 0x40},
      {{structure}, 1, 11, 0xFF, 0x04},
      {{src, i(0), keyTrk}, 1, 35, 0xFF, 0x02},
  };
  for (const auto& c : cases) {
    Bytes b(singleBodyCount, 0);
    truss().setValue(b, c.path, c.value);
    EXPECT_EQ(b[static_cast<std::size_t>(c.byte)] & c.mask, c.expected) << c.path.stringPath();
    EXPECT_EQ(std::count_if(b.begin(), b.end(), [](std::uint8_t x) { return x != 0; }), 1) << c.path.stringPath();
  }

  const Parm* volumeParm = truss().parm({volume});
  ASSERT_TRUE(volumeParm);
  const auto* volumeSpan = std::get_if<ParmSpan::Rng>(&volumeParm->span.kind);
  ASSERT_TRUE(volumeSpan);
  EXPECT_EQ(volumeSpan->range->hi, 99);
  EXPECT_EQ(volumeSpan->dispOff, 1);
  EXPECT_EQ(truss().parm({src, i(2), wave})->span.options().at(228), "229: SHAKUHACHI ATTACK");
  EXPECT_EQ(truss().parm({am, i(1)})->span.options().at(2), "4←3");
}

TEST(K1Single, DumpFilesAndBank) {
  // Without settings the dump goes to location 63; with them to the scratch single, followed by
  // a program change to it on the global channel.
  const auto file = truss().toMidiFn.call(initBody(), nullptr);
  ASSERT_EQ(file.size(), 1u);
  const Bytes dump = file[0].bytes();
  ASSERT_EQ(dump.size(), 97u);
  EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 8), (Bytes{0xF0, 0x40, 0x00, 0x20, 0x00, 0x03, 0x00, 63}));
  const FakeEditor editor = settings(2, 5);
  const auto sentSingle = singleSend().call(initBody(), &editor);
  ASSERT_EQ(sentSingle.size(), 2u);
  EXPECT_EQ(sentSingle[0].bytes()[2], 0x02);
  EXPECT_EQ(sentSingle[0].bytes()[7], 5);
  EXPECT_EQ(sentSingle[1].bytes(), (Bytes{0xC2, 0x05}));

  // A stored checksum is never trusted: the dump carries the right one.
  Bytes wrong = initBody();
  wrong[87] = static_cast<std::uint8_t>(wrong[87] ^ 0x15);
  EXPECT_EQ(truss().toMidiFn.call(wrong, nullptr)[0].bytes()[95], checksummed(initBody())[87]);
  EXPECT_EQ(truss().getName(initBody()), "Init");

  // The initial file and a seeded random single read back as they were written.
  ScopedRandomSource source(zv::testing::seeded(5));
  Bytes random = initBody();
  for (const auto& [path, value] : truss().randomize()) truss().setValue(random, path, value);
  for (const Bytes& body : {checksummed(initBody()), checksummed(random)}) {
    const Bytes data = truss().fileData(body);
    EXPECT_TRUE(truss().isValidFileData(data));
    EXPECT_EQ(truss().fromMidiFn.call(SysexParser::midiMessages(data)), body);
  }
  for (const int size : {96, 97, 98}) EXPECT_EQ(truss().isValidSize(size), size == 97) << size;

  // The bank: one block dump with block byte 00 and 32 checksummed singles.
  const auto& bank = *singleBankTruss();
  BankBody singles(singleBankCount, checksummed(initBody()));
  singles[31] = checksummed(random);
  const Bytes bankData = bank.fileData(singles);
  ASSERT_EQ(bankData.size(), 2825u);
  EXPECT_EQ(Bytes(bankData.begin(), bankData.begin() + 8), (Bytes{0xF0, 0x40, 0x00, 0x21, 0x00, 0x03, 0x00, 0x00}));
  EXPECT_EQ(Bytes(bankData.begin() + 8 + 31 * 88, bankData.begin() + 8 + 32 * 88), checksummed(random));
  EXPECT_EQ(bank.fromMidiFn.call(SysexParser::midiMessages(bankData)), singles);
  for (const int size : {2824, 2825, 2826, 2 * 2825}) EXPECT_EQ(bank.isValidSize(size), size == 2825) << size;

  // Of a single's or a bank's length, only a K1 dump of that kind is taken: not another maker's
  // message, not bytes without sysex, not the other function's dump.
  const auto otherMessage = [](std::size_t size, Bytes header) {
    Bytes out(size, 0x00);
    std::copy(header.begin(), header.end(), out.begin());
    out.back() = 0xF7;
    return out;
  };
  for (const auto& [what, bytes, size] : std::vector<std::tuple<std::string, Bytes, int>>{
           {"another maker", otherMessage(97, {0xF0, 0x43, 0x00, 0x20, 0x00, 0x03}), 97},
           {"no sysex", Bytes(97, 0x00), 97},
           {"a block dump's function", otherMessage(97, {0xF0, 0x40, 0x00, 0x21, 0x00, 0x03}), 97},
           {"another group", otherMessage(97, {0xF0, 0x40, 0x00, 0x20, 0x00, 0x04}), 97},
       }) {
    EXPECT_FALSE(truss().isValidFileData(bytes)) << what;
  }
  Bytes otherChannel = truss().fileData(checksummed(initBody()));
  otherChannel[2] = 0x0F;
  EXPECT_TRUE(truss().isValidFileData(otherChannel)) << "a dump on channel 16 is still a single";
  EXPECT_TRUE(bank.isValidFileData(bankData));
  EXPECT_FALSE(bank.isValidFileData(otherMessage(2825, {0xF0, 0x43, 0x00, 0x21, 0x00, 0x03})));
  EXPECT_FALSE(bank.isValidFileData(Bytes(2825, 0x00)));
  EXPECT_FALSE(bank.isValidFileData(otherMessage(2825, {0xF0, 0x40, 0x00, 0x20, 0x00, 0x03})));

  EXPECT_EQ(singleSlotDump(5, 1).call(initBody(), nullptr)[0].bytes()[7], 37);
  EXPECT_EQ(singleSlotDump(5, 0).call(initBody(), nullptr)[0].bytes()[7], 5);
}

TEST(K1Single, EditsReachTheInstrument) {
  const FakeEditor editor = settings(3, 10);
  const MidiTransform& transform = singleMidiTransform();
  EXPECT_EQ(transform.throttle(), 100);
  const auto edit = [&](Bytes body, const SynthPathInts& values) {
    for (const auto& [path, value] : values) truss().setValue(body, path, value);
    return sent(midiCommand(transform, PatchChange::paramsChange(values), SysexBodyData::single(body), truss(), editor));
  };
  const std::vector<std::pair<Bytes, int>> wholeSingle{{truss().toMidiFn.call(initBody(), &editor)[0].bytes(), 100}, {{0xC3, 10}, 100}};

  // A wave past 127 carries its top bit beside the source index.
  EXPECT_EQ(edit(initBody(), {{{src, i(2), wave}, 199}}),
            (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x40, 0x03, 0x10, 0x00, 0x03, 0x23, 0x05, 0x47, 0xF7}, 10}}));

  // The coarse byte is the pitch while the source follows the keyboard, its fixed key otherwise.
  for (const int tracking : {1, 0}) {
    Bytes body = initBody();
    truss().setValue(body, {src, i(0), keyTrk}, tracking);
    const auto rows = edit(body, {{{src, i(0), coarse}, 70}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first[6], tracking ? 28 : 29);
  }

  // A mute has no message of its own: the whole single, then its program change.
  Bytes muted = initBody();
  truss().setValue(muted, {src, i(1), mute}, 1);
  auto expectedMute = wholeSingle;
  expectedMute[0].first = truss().toMidiFn.call(muted, &editor)[0].bytes();
  EXPECT_EQ(edit(initBody(), {{{src, i(1), mute}, 1}}), expectedMute);

  // Eight changes at once go out whole, once.
  SynthPathInts eight;
  for (int n = 0; n < 4; ++n) {
    eight.set({src, i(n), level}, 50 + n);
    eight.set({src, i(n), delay}, 10 + n);
  }
  const auto whole = edit(initBody(), eight);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0].first.size(), 97u);
  EXPECT_EQ(whole[1], wholeSingle[1]);

  // A rename: ten character messages, numbers 4-13, trailing spaces too.
  Bytes named = initBody();
  truss().setName(named, "Bell");
  const auto rename = sent(midiCommand(transform, PatchChange::nameChange({}, "Bell"), SysexBodyData::single(named), truss(), editor));
  ASSERT_EQ(rename.size(), 10u);
  const std::string expectedChars = "Bell      ";
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(rename[static_cast<std::size_t>(k)].first,
              (Bytes{0xF0, 0x40, 0x03, 0x10, 0x00, 0x03, static_cast<std::uint8_t>(k + 4), 0x00,
                     static_cast<std::uint8_t>(expectedChars[static_cast<std::size_t>(k)]), 0xF7}));
    EXPECT_EQ(rename[static_cast<std::size_t>(k)].second, 50);
  }
}

TEST(K1Single, RandomSinglesArePlayable) {
  ScopedRandomSource source(zv::testing::seeded(21));
  std::set<int> coarseSeen;
  for (int round = 0; round < 100; ++round) {
    const SynthPathInts values = truss().randomize();
    ASSERT_EQ(values[{volume}], 99);
    for (int n = 0; n < 4; ++n) {
      const SynthPath s{src, i(n)};
      EXPECT_EQ(values[s + SynthPath{mute}], 0);
      EXPECT_EQ(values[s + SynthPath{keyTrk}], 1);
      EXPECT_EQ(values[s + SynthPath{delay}], 0);
      const int c = values[s + SynthPath{coarse}].value_or(-1);
      EXPECT_TRUE(c == 72 || c == 84 || c == 91 || c == 96) << c;
      coarseSeen.insert(c);
      const int f = values[s + SynthPath{fine}].value_or(-1);
      EXPECT_TRUE(f >= 45 && f <= 55) << f;
      const int l = values[s + SynthPath{level}].value_or(-1);
      EXPECT_TRUE(l >= 60 && l <= 100) << l;
    }
  }
  EXPECT_EQ(coarseSeen.size(), 4u);
}

}  // namespace K1SingleTests
