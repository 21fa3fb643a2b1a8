// The Proteus frame: 14-bit numbers and bodies, parameter changes and requests, the device byte
// from the global settings, and the fetch that asks for one parameter at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Proteus/Proteus1.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusSysexTests {

using namespace zv;
using namespace zv::sp;
namespace Proteus = Sablo::Proteus;
using zv::testing::FakeEditor;

namespace {

std::string built(const ToMidiFn<Bytes>& fn, const AnySynthEditor* editor = nullptr) { return hexString(joinedBytes(fn.call({}, editor))); }

}  // namespace

TEST(ProteusSysex, FourteenBitTable) {
  struct Case {
    int value;
    Bytes bytes;
  };
  const Case cases[] = {{8191, {0x7F, 0x3F}}, {-8192, {0x00, 0x40}}, {-1, {0x7F, 0x7F}}, {300, {0x2C, 0x02}}, {0, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Proteus::bytes14(c.value), c.bytes);
    Bytes body(6, 0x55);
    Proteus::pack14(body, 1, c.value);
    EXPECT_EQ(Bytes(body.begin() + 2, body.begin() + 4), c.bytes);
    EXPECT_EQ(body[1], 0x55);
    EXPECT_EQ(body[4], 0x55);
    EXPECT_EQ(Proteus::unpack14(body, 1), c.value);
  }
  // An index whose second byte lies past the body: nothing written, no value read.
  Bytes odd{1, 2, 3};
  Proteus::pack14(odd, 1, 300);
  EXPECT_EQ(odd, (Bytes{1, 2, 3}));
  EXPECT_EQ(Proteus::unpack14(odd, 1), std::nullopt);
  EXPECT_EQ(Proteus::unpack14(odd, 0), 1 | (2 << 7));
  EXPECT_EQ(Proteus::unpack14(odd, -1), std::nullopt);
}

TEST(ProteusSysex, Messages) {
  EXPECT_EQ(built(Proteus::paramChange(300, -1)), "F0 18 04 00 03 2C 02 7F 7F F7");
  EXPECT_EQ(built(Proteus::paramChange(43, -12)), "F0 18 04 00 03 2B 00 74 7F F7");
  EXPECT_EQ(built(Proteus::paramChange(43, std::uint8_t{0x74}, std::uint8_t{0x7F})), "F0 18 04 00 03 2B 00 74 7F F7");
  EXPECT_EQ(built(Proteus::paramRequest(300)), "F0 18 04 00 02 2C 02 F7");
  // Body bytes b and b+1 as they stand; zeros past the end.
  EXPECT_EQ(hexString(joinedBytes(Proteus::paramChangeByte(2, 4).call({0, 0, 0, 0, 0x11, 0x22}, nullptr))),
            "F0 18 04 00 03 02 00 11 22 F7");
  EXPECT_EQ(hexString(joinedBytes(Proteus::paramChangeByte(2, 4).call({0, 0, 0, 0, 0x11}, nullptr))), "F0 18 04 00 03 02 00 11 00 F7");

  FakeEditor editor;
  EXPECT_EQ(built(Proteus::paramRequest(0), &editor), "F0 18 04 00 02 00 00 F7");
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 5}});
  EXPECT_EQ(built(Proteus::paramChange(300, -1), &editor), "F0 18 04 05 03 2C 02 7F 7F F7");
}

TEST(ProteusSysex, ParameterRangeFetch) {
  FakeEditor editor;
  const auto steps = fetchSteps(Proteus::paramRangeFetch(0, 127), editor, {patch});
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 256u);
  for (int n = 0; n < 128; ++n) {
    SCOPED_TRACE(n);
    const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&(*steps)[static_cast<std::size_t>(2 * n)].kind);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message.bytes(), (Bytes{0xF0, 0x18, 0x04, 0x00, 0x02, static_cast<std::uint8_t>(n), 0x00, 0xF7}));
    ASSERT_TRUE(request->intent);
    const auto* eq = std::get_if<RxMidi::FetchIntent::Eq>(&request->intent->kind);
    ASSERT_TRUE(eq);
    EXPECT_EQ(eq->count, 10);
    const auto* wait = std::get_if<RxMidi::FetchCommand::Wait>(&(*steps)[static_cast<std::size_t>(2 * n + 1)].kind);
    ASSERT_TRUE(wait);
    EXPECT_DOUBLE_EQ(wait->seconds, 0.01);
  }

  const auto globalSteps = fetchSteps(Proteus::paramRangeFetch(256, 431), editor, {global});
  ASSERT_TRUE(globalSteps);
  ASSERT_EQ(globalSteps->size(), 352u);
  const auto* first = std::get_if<RxMidi::FetchCommand::RequestMsg>(&globalSteps->front().kind);
  const auto* last = std::get_if<RxMidi::FetchCommand::RequestMsg>(&(*globalSteps)[350].kind);
  ASSERT_TRUE(first && last);
  EXPECT_EQ(hexString(first->message.bytes()), "F0 18 04 00 02 00 02 F7");
  EXPECT_EQ(hexString(last->message.bytes()), "F0 18 04 00 02 2F 03 F7");

  // A device ID no byte can hold fails the lookup: the error, and no steps.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 300}});
  EXPECT_THROW(fetchSteps(Proteus::paramRangeFetch(0, 127), editor, {patch}), APIError);
}

}  // namespace ProteusSysexTests

namespace ProteusSysexTests {

TEST(ProteusSysex, EachTrussTakesOnlyTheFamilysOwnMessages) {
  const auto fileOf = [](const SysexTruss& truss) { return truss.fileData(truss.initSysexBodyData()); };
  const auto& voice = *Sablo::Proteus1::Voice::patchTruss();
  const auto& bank = *Sablo::Proteus1::Voice::bankTruss();
  const auto& global = *Proteus::Global::patchTruss();
  const auto& map = *Sablo::Proteus1::Map::patchTruss();
  const auto& tuning = *Proteus::Tuning::patchTruss();
  // The same messages under another maker's byte, or another product of this maker's.
  const auto changed = [](Bytes file, std::size_t at, std::uint8_t value) {
    for (std::size_t k = 0; k < file.size(); ++k) {
      if (file[k] == 0xF0) file[k + at] = value;
    }
    return file;
  };
  const Bytes bankFile = fileOf(bank);
  const Bytes oneDump(bankFile.begin(), bankFile.begin() + Proteus::Voice::presetDumpCount);

  const struct {
    const char* what;
    const SysexTruss& truss;
    Bytes file;
    bool taken;
  } cases[] = {
      {"voice: its parameter messages", voice, fileOf(voice), true},
      {"voice: one preset dump", voice, oneDump, true},
      {"voice: another maker's parameter messages", voice, changed(fileOf(voice), 1, 0x43), false},
      {"voice: the family's messages of another product", voice, changed(fileOf(voice), 2, 0x0F), false},
      {"voice: requests of its size", voice, changed(fileOf(voice), 4, Proteus::paramRequestCommand), false},
      {"bank: its own", bank, bankFile, true},
      {"bank: another maker's dumps", bank, changed(bankFile, 1, 0x41), false},
      {"global: its own", global, fileOf(global), true},
      {"global: another maker's", global, changed(fileOf(global), 1, 0x41), false},
      {"map: its own", map, fileOf(map), true},
      {"map: a tuning dump of its size", map, fileOf(tuning), false},
      {"tuning: its own", tuning, fileOf(tuning), true},
      {"tuning: a map dump of its size", tuning, fileOf(map), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.truss.isValidFileData(c.file), c.taken) << c.what;
}

}  // namespace ProteusSysexTests

namespace ProteusSysexTests {

// A random tuning is written and read back as drawn: a key's two bytes carry 0 to 8191, and the
// range's top, 8192, would come back as -8192.
TEST(ProteusTuning, ARandomTableReadsBackAsDrawn) {
  ScopedRandomSource source(zv::testing::seeded(22));
  const auto& truss = *Proteus::Tuning::patchTruss();
  int highest = 0;
  // Enough keys that a range reaching 8192 draws it (about one key in 8193).
  for (int draw = 0; draw < 400; ++draw) {
    const SynthPathInts drawn = truss.randomize();
    Bytes body = truss.blankBody();
    for (const auto& [path, value] : drawn) truss.setValue(body, path, value);
    for (int key = 0; key < Proteus::Tuning::keyCount; ++key) {
      const auto value = drawn[Proteus::Tuning::keyPath(key)];
      ASSERT_TRUE(value) << key;
      ASSERT_EQ(truss.getValue(body, Proteus::Tuning::keyPath(key)), *value) << key;
      highest = std::max(highest, *value);
    }
  }
  EXPECT_GT(highest, 8100);
}

}  // namespace ProteusSysexTests
