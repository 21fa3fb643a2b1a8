// The Virus TI's global settings, the multi block and the embedded multi with its bank: dumps,
// parsing, requests and what edits send.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Omberly/PageEffectsFixture.h"
#include "VirusTestData.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"
#include "ZVAPI/SysexParser.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusTIMultiTests {

using namespace zv;
using namespace zv::sp;
namespace TI = Access::VirusTI;
using zv::testing::FakeEditor;
using zv::testing::parmIn;
using zv::testing::shown;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

Bytes seeded(std::size_t count, std::uint32_t seed) { return VirusTestData::seededSevenBit(count, seed); }

MultiBody seededMulti(std::uint32_t seed) {
  MultiBody body{{{common}, seeded(256, seed)}};
  for (int k = 0; k < 16; ++k) body[{part, i(k)}] = seeded(512, seed * 100 + static_cast<std::uint32_t>(k));
  return body;
}

std::string head(const MidiMessage& m) {
  const Bytes b = m.bytes();
  return hexString(Bytes(b.begin() + 6, b.begin() + 9));
}

// A single dump to bank byte `bank`, location `k`, of a seeded body; a multi dump likewise.
MidiMessage singleDump(int bank, int k, std::uint32_t seed) { return TI::bankSlotSyx(bank, k).call(seeded(512, seed), nullptr).front(); }
MidiMessage multiDump(int slot, std::uint32_t seed) {
  return TI::embeddedMultiToMidi(slot, 0).call(MultiBody{{{common}, seeded(256, seed)}}, nullptr).front();
}

using Sent = std::vector<std::string>;

Sent sentText(const TimedMessages& messages) {
  Sent out;
  for (const auto& [m, pause] : *messages) {
    const Bytes b = m.bytes();
    out.push_back(hexString(Bytes(b.begin() + 6, b.end() - 1)) + " +" + std::to_string(pause));
  }
  return out;
}

}  // namespace

TEST(VirusTIMulti, GlobalSettings) {
  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  for (const Case& c : {Case{"deviceId", 16, "Omni"}, Case{"deviceId", 0, "1"}, Case{"deviceId", 15, "16"}, Case{"channel", 0, "1"},
                        Case{"channel", 15, "16"}}) {
    EXPECT_EQ(shown(parmIn(TI::globalParms(), c.path).span, c.value), c.text) << c.path << " " << c.value;
  }
  EXPECT_EQ(parmIn(TI::globalParms(), "deviceId").span.range().hi, 16);
  EXPECT_TRUE(TI::globalTruss()->core.initBodyData.empty());
  const auto& page = TI::globalController();
  EXPECT_EQ(PageEffects::builderIds(page), (PageEffects::Strings{"glob"}));
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "glob")),
            (std::vector<PageEffects::Strings>{
                {"Global Channel@" + PageEffects::keyOf(p("channel")), "Device ID@" + PageEffects::keyOf(p("deviceId"))}}));
}

TEST(VirusTIMulti, MultiBlock) {
  const auto& truss = *TI::multiCommonTruss();
  EXPECT_TRUE(truss.isValidSize(267));
  EXPECT_FALSE(truss.isValidSize(266));
  EXPECT_FALSE(truss.isValidSize(524));
  EXPECT_EQ(truss.displayId(), "Multi");
  EXPECT_EQ(truss.parms.size(), 1u + 16 * 14);
  EXPECT_EQ(TI::multiOutputs().size(), 9u);
  EXPECT_EQ(TI::snowMultiOutputs().size(), 3u);
  EXPECT_EQ(TI::multiParms(TI::snowMultiOutputs()).size(), 225u);

  const Bytes body = seeded(256, 184);
  const Bytes dump = truss.fileData(body);
  ASSERT_EQ(dump.size(), 267u);
  EXPECT_EQ(hexString(Bytes(dump.begin() + 6, dump.begin() + 9)), "11 00 00");
  EXPECT_EQ(truss.bodyData(dump), body);

  Bytes named(256, 0);
  truss.setName(named, "Pad Split");
  const Bytes message = truss.fileData(named);
  EXPECT_EQ(std::string(message.begin() + 13, message.begin() + 23), "Pad Split ");
  EXPECT_EQ(*truss.parm(p("part/15/channel"))->b, 79);
  EXPECT_EQ(truss.parm(p("part/15/volume"))->p, 39);

  Bytes zeros(256, 0);
  truss.setValue(zeros, p("part/15/hold"), 1);
  EXPECT_EQ(zeros[255], 0x04);
  EXPECT_EQ(std::count(zeros.begin(), zeros.end(), 0), 255);

  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  for (const Case& c : {Case{"clock", 57, "120"}, Case{"part/0/transpose", 64, "0"}, Case{"part/3/transpose", 16, "-48"},
                        Case{"part/1/pan", 64, "0"}, Case{"part/1/pan", 0, "Patch"}, Case{"part/2/innit/volume", 0, "Off"},
                        Case{"part/2/innit/volume", 100, "100"}, Case{"part/4/key/lo", 0, "C-1"}, Case{"part/5/out", 8, "Out3 R"},
                        Case{"part/6/priority", 1, "High"}, Case{"part/7/channel", 15, "16"}}) {
    EXPECT_EQ(shown(truss.parm(p(c.path))->span, c.value), c.text) << c.path;
  }
}

TEST(VirusTIMulti, EmbeddedMultiWritesAndReads) {
  const auto& truss = *TI::embeddedMultiTruss();
  EXPECT_EQ(truss.displayId(), "Embedded Multi");
  const MultiBody body = seededMulti(184);
  const auto messages = TI::embeddedMultiToMidi(std::nullopt, 16).call(body, nullptr);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(head(messages[0]), "11 00 00");
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(head(messages[static_cast<std::size_t>(k + 1)]), hexString(Bytes{0x10, 0x00, static_cast<std::uint8_t>(k)}));
  const Bytes file = truss.fileData(body);
  EXPECT_EQ(file.size(), 8651u);
  EXPECT_EQ(truss.bodyData(file), body);

  const auto slot = TI::embeddedMultiToMidi(5, 16).call(body, nullptr);
  EXPECT_EQ(head(slot[0]), "11 32 05");
  EXPECT_EQ(head(slot[16]), "10 25 0F");

  // What a set of messages makes of the multi.
  const auto& common = TI::multiCommonTruss();
  const auto& voice = TI::voicePatchTruss();
  const auto parse = TI::embeddedMultiFromMidi(common, voice, 16);
  {
    const MultiBody only = parse.call({multiDump(0, 1)});
    EXPECT_EQ(only.at(p("common")), seeded(256, 1));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(only.at({part, i(k)}), voice->core.initBodyData) << k;
  }
  {
    const MultiBody later = parse.call({singleDump(0, 3, 7), singleDump(0, 3, 8), singleDump(0, 0x10, 9)});
    EXPECT_EQ(later.at(p("part/3")), seeded(512, 8));
    EXPECT_EQ(later.at(p("common")), common->core.initBodyData);
    EXPECT_EQ(later.size(), 17u);
  }
  {
    MidiMessage odd = MidiMessage::sysex(Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x10, 0x00, 0x02, 0xF7});
    const MultiBody ignored = parse.call({odd});
    EXPECT_EQ(ignored.at(p("part/2")), voice->core.initBodyData);
  }
}

TEST(VirusTIMulti, BankBySlot) {
  const auto& bank = *TI::embeddedMultiBankTruss();
  const auto& embedded = *TI::embeddedMultiTruss();
  const auto parsed = bank.bodyData(joinedBytes({singleDump(0x1F, 2, 1), singleDump(0x2F, 4, 2), multiDump(5, 3)}));
  ASSERT_EQ(parsed.size(), 16u);
  EXPECT_EQ(parsed[15].at(p("part/4")), seeded(512, 2));
  EXPECT_EQ(parsed[5].at(p("common")), seeded(256, 3));
  EXPECT_EQ(parsed[0], embedded.core.initBodyData);
  EXPECT_EQ(parsed[15].at(p("part/2")), TI::voicePatchTruss()->core.initBodyData);

  std::vector<MultiBody> multis;
  for (std::uint32_t s = 0; s < 16; ++s) multis.push_back(seededMulti(s + 1));
  const Bytes file = bank.fileData(multis);
  EXPECT_EQ(file.size(), 138416u);
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.bodyData(file), multis);
}

TEST(VirusTIMulti, RequestsAndEdits) {
  FakeEditor editor;
  const auto steps = TI::embeddedMultiRequests(&editor, 0x25, 16);
  ASSERT_EQ(steps.size(), 17u);
  for (std::size_t n = 0; n < steps.size(); ++n) {
    const auto& request = std::get<RxMidi::FetchCommand::RequestMsg>(steps[n].kind);
    const Bytes b = request.message.bytes();
    const Bytes expected = n == 0 ? Bytes{0x31, 0x25, 0x00} : Bytes{0x30, 0x25, static_cast<std::uint8_t>(n - 1)};
    EXPECT_EQ(hexString(Bytes(b.begin() + 6, b.end() - 1)), hexString(expected)) << n;
    ASSERT_TRUE(request.intent);
    EXPECT_EQ(std::get<RxMidi::FetchIntent::Eq>(request.intent->kind).count, n == 0 ? 267 : 524) << n;
  }

  const auto params = TI::embeddedMultiParamMessages(TI::multiCommonTruss(), TI::voicePatchTruss());
  const MultiBody body = TI::embeddedMultiTruss()->core.initBodyData;
  const auto send = [&](std::string_view path, int value) { return sentText(params.fn(editor, body, SynthPathInts{{p(path), value}})); };
  EXPECT_EQ(send("common/part/3/volume", 64), (Sent{"72 03 27 40 +10"}));
  EXPECT_EQ(send("common/clock", 57), (Sent{"72 00 0F 39 +10"}));
  EXPECT_EQ(send("part/5/arp/pattern", 10), (Sent{"71 05 02 0A +10"}));
  EXPECT_EQ(send("part/5/unison/mode", 3), (Sent{"6F 05 78 03 +10"}));
  EXPECT_EQ(send("part/5/arp/0/length", 3), (Sent{"6F 05 00 03 +10"}));
  EXPECT_EQ(send("common/nothing", 3), Sent{});
  EXPECT_EQ(send("part/2/nothing", 3), Sent{});

  const auto names = TI::embeddedMultiNameMessages();
  const Sent multi = sentText(names.fn(editor, body, {}, "Pad"));
  ASSERT_EQ(multi.size(), 10u);
  EXPECT_EQ(multi[0], "72 00 04 50 +10");
  EXPECT_EQ(multi[1], "72 00 05 61 +10");
  EXPECT_EQ(multi[2], "72 00 06 64 +10");
  for (int c = 3; c < 10; ++c)
    EXPECT_EQ(multi[static_cast<std::size_t>(c)], "72 00 " + hexString(Bytes{static_cast<std::uint8_t>(4 + c)}) + " 20 +10");
  const Sent single = sentText(names.fn(editor, body, p("part/2"), "Lead"));
  ASSERT_EQ(single.size(), 10u);
  EXPECT_EQ(single[0], "71 02 70 4C +10");
  EXPECT_EQ(single[9], "71 02 79 20 +10");
  // A character the name field does not keep is not sent either: what goes out is what is stored.
  const Sent accented = sentText(names.fn(editor, body, {}, "Caf\xC3\xA9"));
  ASSERT_EQ(accented.size(), 10u);
  EXPECT_EQ(accented[3], "72 00 07 20 +10");
  MultiBody renamed = body;
  TI::embeddedMultiTruss()->setName(renamed, "Caf\xC3\xA9");
  EXPECT_EQ(TI::embeddedMultiTruss()->getName(renamed), "Caf");
}

TEST(VirusTIMulti, ResourcesParse) {
  const auto find = [](std::string_view name) {
    const auto bytes = Access::Rsrc::find(name, "syx");
    return bytes ? Bytes(bytes->begin(), bytes->end()) : Bytes{};
  };
  const Bytes multi = find("virusti-multi");
  ASSERT_EQ(multi.size(), 267u);
  const auto& common = *TI::multiCommonTruss();
  const Bytes block = common.bodyData(multi);
  EXPECT_EQ(common.getName(block), "Init Multi");
  for (int k = 0; k < 16; ++k) EXPECT_EQ(common.getValue(block, {part, i(k), channel}), k);
  EXPECT_EQ(common.getValue(block, p("part/3/innit/volume")), 0);

  const Bytes embedded = find("virusti-embedded-multi");
  ASSERT_EQ(embedded.size(), 8651u);
  const auto& truss = *TI::embeddedMultiTruss();
  EXPECT_EQ(truss.bodyData(embedded), truss.core.initBodyData);
  EXPECT_EQ(truss.fileData(truss.core.initBodyData), embedded);
  EXPECT_EQ(truss.getName(truss.core.initBodyData), "Init Multi");

  const Bytes bankFile = find("virusti-embedded-multi-bank");
  ASSERT_EQ(bankFile.size(), 138416u);
  const auto& bank = *TI::embeddedMultiBankTruss();
  EXPECT_EQ(bank.bodyData(bankFile), std::vector<MultiBody>(16, truss.core.initBodyData));
  EXPECT_EQ(bank.fileData(bank.core.initBodyData), bankFile);
}

}  // namespace VirusTIMultiTests
