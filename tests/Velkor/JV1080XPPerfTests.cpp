#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/MidiTransform.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/Random.h"
#include "ZVAPI/SomeBankTruss.h"
#include "ZVAPI/SysexParser.h"
#include "ZVAPI/VelkorEditorTrussWerk.h"
#include "ZVAPI/VelkorWerkFactories.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080XPPerfTests {

using namespace zv;
using namespace Velkor::JV1080;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

MultiBody seededXPPerf(std::uint32_t seed) {
  MultiBody body;
  for (const auto& entry : xpPerfWerk()->map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  return body;
}

/// An editor with the performance and its bank at their own addresses.
VelkorEditorTrussWerk xpEditor() {
  return jvFamilySysexWerk().editorWerk("XP test", std::nullopt,
                                        {{{sp::perf}, xpPerfWerk()->start(), xpPerfWerk()}, {{sp::bank}, xpPerfBankWerk()->start(), xpPerfBankWerk()}});
}

Bytes requestOf(const VelkorEditorTrussWerk& editor, const SynthPath& path) {
  const auto fetch = editor.singleFetchTransform(path);
  if (!fetch) throw std::runtime_error("no fetch for " + path.stringPath());
  return std::get<FetchTransform::Truss>(fetch->kind).fn(0x10);
}

}  // namespace

TEST(XPPerf, SixtySixByteCommonAndSixteenTwentyFiveByteParts) {
  const auto& werk = *xpPerfWerk();
  EXPECT_EQ(&werk, xp80PerfWerk().get());
  ASSERT_EQ(werk.map().size(), 17u);
  EXPECT_EQ(werk.start(), VelkorAddress(0x01000000));
  EXPECT_EQ(werk.map()[0].werk.size(), VelkorAddress(0x42));
  EXPECT_EQ(werk.map()[0].werk.truss()->displayId(), "Perf Common");
  int bytes = 0;
  for (const auto& entry : werk.map()) bytes += entry.werk.size().intValue();
  EXPECT_EQ(bytes, 466);
  for (int n = 0; n < 16; ++n) {
    const auto& entry = werk.map()[static_cast<std::size_t>(n + 1)];
    EXPECT_EQ(entry.path, (SynthPath{sp::part, sp::i(n)}));
    EXPECT_EQ(entry.address, VelkorAddress(0x1000 + 0x100 * n));
    EXPECT_EQ(entry.werk.size(), VelkorAddress(0x19));
  }
  EXPECT_EQ(werk.size(), VelkorAddress(0x1F19));
  EXPECT_EQ(requestOf(xpEditor(), {sp::perf}), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x01, 0, 0, 0, 0, 0, 0x1F, 0x19, 0x47, 0xF7}));

  // One message per block, in map order, and back.
  const MultiBody body = seededXPPerf(11);
  const Bytes file = werk.truss()->fileData(body);
  ASSERT_EQ(file.size(), 653u);
  EXPECT_EQ(werk.truss()->fileDataCount(), 653);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(messages[0].bytes().size(), 77u);
  for (int n = 0; n < 16; ++n) {
    const Bytes row = messages[static_cast<std::size_t>(n + 1)].bytes();
    EXPECT_EQ(row.size(), 36u) << n;
    EXPECT_EQ(jvFamilySysexWerk().address(row), VelkorAddress(0x01001000 + 0x100 * n)) << n;
  }
  EXPECT_EQ(werk.truss()->bodyData(file), body);

  // No file of its own: each block starts from its own initial body.
  const MultiBody initial = werk.truss()->core.initBodyData;
  ASSERT_EQ(initial.size(), 17u);
  EXPECT_EQ(initial.at({sp::common}).size(), 66u);
  EXPECT_EQ(initial.at({sp::part, sp::i(15)}).size(), 25u);
}

TEST(XPPerf, PartSendVolumeTravelsAsTwoNibbles) {
  const auto editor = xpEditor();
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 2u);
  const auto& werk = *xpPerfWerk();
  MultiBody body = werk.truss()->core.initBodyData;
  const SynthPath part16{sp::part, sp::i(15)};
  werk.dict().at(part16).werk.truss()->setValue(body[part16], at("send/volume"), 128);
  SynthPathInts change;
  change.set(part16 + at("send/volume"), 128);
  FakeEditor fake;
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  ASSERT_TRUE(command);
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->messages.size(), 1u);
  EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x01, 0x00, 0x1F, 0x17, 0x08, 0x00, 0x41, 0xF7}));
}

TEST(XPPerfBank, ThirtyTwoPerformances) {
  const auto& bank = *xpPerfBankWerk();
  EXPECT_EQ(&bank, xp80PerfBankWerk().get());
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x10000000));
  EXPECT_EQ(truss.fileDataCount(), 20896);
  EXPECT_EQ(requestOf(xpEditor(), {sp::bank}), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x10, 0, 0, 0, 0, 0x1F, 0x1F, 0x19, 0x19, 0xF7}));
  MultiBankBody perfs;
  for (std::uint32_t n = 0; n < 32; ++n) perfs.push_back(seededXPPerf(300 + 17 * n));
  const Bytes file = truss.fileData(perfs);
  ASSERT_EQ(file.size(), 20896u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 32u * 17);
  EXPECT_EQ(jvFamilySysexWerk().address(messages[31 * 17].bytes()), VelkorAddress(0x101F0000));
  EXPECT_EQ(jvFamilySysexWerk().address(messages.back().bytes()), VelkorAddress(0x101F1F00));
  EXPECT_EQ(truss.bodyData(file), perfs);
}

TEST(XPPerf, RandomizedBlocksTakeTheJV1080sFixedValues) {
  ScopedRandomSource source(zv::testing::seeded(31));
  const auto& common = *xpPerfCommonWerk()->truss();
  const auto& part = *xpPerfPartWerk()->truss();
  for (int draw = 0; draw < 100; ++draw) {
    const auto values = common.randomize();
    ASSERT_EQ(values[at("fx/out/assign")], 0);
    ASSERT_EQ(values[at("clock/src")], 0);
    const int level = values[at("fx/out/level")].value_or(-1);
    ASSERT_TRUE(level >= 90 && level <= 127) << level;
    ASSERT_FALSE(values[at("level")]);
    const auto partValues = part.randomize();
    ASSERT_EQ(partValues[at("patch/group")], 0);
    ASSERT_NE(partValues[at("patch/group/id")].value_or(2), 2);
    // The XP's own additions are drawn from their spans.
    const int volume = partValues[at("send/volume")].value_or(-1);
    ASSERT_TRUE(volume >= 0 && volume <= 128) << volume;
  }
}

}  // namespace JV1080XPPerfTests
