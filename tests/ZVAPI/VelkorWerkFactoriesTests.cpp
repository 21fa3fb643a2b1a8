/*
 * Checks that the factory methods of a framing build block, bank, multi and editor werks that
 * write with that framing and differ in parsing as intended. Shared helpers make a small block and
 * read the device id from a message sent through an editor werk. The plain and compact variants
 * get the same bodies; their messages are then cut at other places to tell the two parses apart.
 * The last case builds all the kinds, backup included, on one framing and checks that their
 * trusses turn away files of the right length but the wrong family.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace VelkorWerkFactoriesTests {

using namespace zv;
using zv::testing::FakeEditor;
using zv::testing::velkorFixtureFraming;
using zv::testing::velkorSeededBytes;

namespace {

// The default size 0x20 gives 32 data bytes, and Level is the byte at offset 3.
VelkorSinglePatchTrussWerk levelBlock(const VelkorSysexTrussWerk& framing, VelkorAddress size = VelkorAddress(0x20)) {
  return framing.singlePatchWerk("Block", {Parm::make("Level", {sp::level}, 3)},
                                 {.size = size, .name = NamePackIso::basic({0, 12}), .defaultName = "Init"});
}

/// The device id byte of the message a level change sends through an editor werk's single patch.
int deviceIdSent(const VelkorEditorTrussWerk& editor, const AnySynthEditor& fake) {
  const auto outs = editor.midiOuts();
  // The map's first entry has to hold a single-patch werk; for another kind the cast yields null
  // and the dereference is undefined.
  const auto& truss = *std::dynamic_pointer_cast<const VelkorSinglePatchTrussWerk>(editor.map()[0].werk)->truss();
  // The change sets level to 5 on a body of zeros. The fake editor is passed along so that a
  // device id transform can read its settings at this moment.
  const auto command = midiCommand(outs.at(0).second, PatchChange::paramsChange(SynthPathInts{{{sp::level}, 5}}),
                                   SysexBodyData::single(Bytes(0x20, 0)), truss, fake);
  // A missing command or one of another kind throws here, which fails the calling test.
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command.value().kind).messages;
  // Index 2 is the device id, after F0 and the maker byte.
  return messages.at(0).first.bytes().at(2);
}

/// The file with one byte of every message changed: the byte at `index` from the message's F0.
Bytes withEveryMessageByte(Bytes file, std::size_t index, std::uint8_t value) {
  // Data bytes stay below 0x80, so an F0 can only be the start of a message. The value written
  // must not be F0 itself, or the scan would take it for another start. The loop bound keeps the
  // write inside the file.
  for (std::size_t at = 0; at + index < file.size(); ++at) {
    if (file[at] == 0xF0) file[at + index] = value;
  }
  return file;
}

}  // namespace

TEST(VelkorWerkFactories, TheEditorWerkFollowsTheDeviceIdSettingUnlessGivenATransform) {
  const auto& framing = velkorFixtureFraming();
  const auto block = std::make_shared<const VelkorSinglePatchTrussWerk>(levelBlock(framing));
  // The helper above relies on this single entry being the single-patch block.
  const VelkorEditorTrussWerk::Map map{{{sp::voice}, VelkorAddress(0x03000000), block}};

  const auto byDefault = framing.editorWerk("Editor", std::nullopt, map);
  EXPECT_EQ(byDefault.deviceId(), EditorValueTransform::value({sp::deviceId}, {sp::deviceId}, 16));
  EXPECT_EQ(byDefault.sysexWerk().modelId, Bytes{0x6A});
  FakeEditor fake;
  // No device id has been set in the fake editor yet, so the default of 16 goes out.
  EXPECT_EQ(deviceIdSent(byDefault, fake), 0x10);
  fake.setPatch({sp::deviceId}, SynthPathInts{{{sp::deviceId}, 17}});
  // The same werk now sends 17: the setting is read when a message is made, not when the werk is
  // built.
  EXPECT_EQ(deviceIdSent(byDefault, fake), 0x11);

  const auto fixed = framing.editorWerk("Editor", EditorValueTransform::constant(5), map);
  // The fake editor still holds 17 here, and the constant takes precedence over it.
  EXPECT_EQ(deviceIdSent(fixed, fake), 5);
}

TEST(VelkorWerkFactories, TheDefaultIsoStepsTheThirdDigitAndReadsTheSecondAddressByte) {
  const auto four = velkorFixtureFraming().defaultIso();
  // Slot n goes to n * 0x10000, the third digit from the right. In a four-byte address that is
  // also the second byte from the left, so 01 05 00 00 reads as slot 5.
  EXPECT_EQ(four.address(0), VelkorAddress(0));
  EXPECT_EQ(four.address(1), VelkorAddress(0x10000));
  EXPECT_EQ(four.address(2), VelkorAddress(0x20000));
  EXPECT_EQ(four.location(VelkorAddress(0x01050000)), 5);

  // With three address bytes the second byte is the second digit: the two directions disagree.
  const auto three = VelkorSysexTrussWerk(Bytes{0x6A}, 3).defaultIso();
  // The three bytes are 05 20 00, so the second is 0x20, while slot 5 is written to 05 00 00.
  EXPECT_EQ(three.location(VelkorAddress(0x052000)), 0x20);
  EXPECT_EQ(three.address(5), VelkorAddress(0x50000));

  // A bank made without an iso lays its slots out so.
  const auto& framing = velkorFixtureFraming();
  const auto bank = framing.singleBankWerk(levelBlock(framing), 4, {.start = VelkorAddress(0x11000000)});
  std::vector<Bytes> bodies;
  for (std::uint32_t k = 0; k < 4; ++k) bodies.push_back(velkorSeededBytes(0x20, k));
  const auto messages = bank.truss()->toMidiFn.call(bodies, nullptr);
  ASSERT_EQ(messages.size(), 4u);
  // Slot 2 lies at the bank's start plus 0x20000.
  EXPECT_EQ(framing.address(messages[2].bytes()), VelkorAddress(0x11020000));
}

TEST(VelkorWerkFactories, PlainAndCompactSingleBanksDifferOnlyInParseAndDefaultName) {
  const auto& framing = velkorFixtureFraming();
  const auto block = levelBlock(framing);
  const auto plain = framing.singleBankWerk(block, 3, {.start = VelkorAddress(0x10000000)});
  const auto compact = framing.compactSingleBankWerk(block, 3, {.start = VelkorAddress(0x10000000), .defaultName = "Bank"});
  EXPECT_EQ(plain.size(), compact.size());
  EXPECT_EQ(plain.truss()->fileDataCount(), compact.truss()->fileDataCount());
  EXPECT_EQ(plain.truss()->defaultName(), std::nullopt);
  EXPECT_EQ(compact.truss()->defaultName(), "Bank");

  std::vector<Bytes> bodies;
  // Seeds differ by slot, so a parse that swapped or repeated slots would not match.
  for (std::uint32_t k = 0; k < 3; ++k) bodies.push_back(velkorSeededBytes(0x20, 10 + k));
  const auto messages = plain.truss()->toMidiFn.call(bodies, nullptr);
  // Both variants write identical bytes, which lets the messages of the plain bank serve as input
  // to both parses below.
  EXPECT_EQ(joinedBytes(messages), joinedBytes(compact.truss()->toMidiFn.call(bodies, nullptr)));
  EXPECT_EQ(plain.truss()->fromMidiFn.call(messages), bodies);
  EXPECT_EQ(compact.truss()->fromMidiFn.call(messages), bodies);

  // Slot 1 cut in two at another place: only the compact parse puts it back together.
  const auto& slot1 = bodies[1];
  // The 32 bytes of slot 1 are split into 7 and 25, and the second piece is addressed 7 further
  // on. The data is unchanged; there are now four messages instead of three.
  const MidiMessages recut{messages[0],
                           framing.sysexMsg(16, VelkorAddress(0x10010000), Bytes(slot1.begin(), slot1.begin() + 7)),
                           framing.sysexMsg(16, VelkorAddress(0x10010007), Bytes(slot1.begin() + 7, slot1.end())),
                           messages[2]};
  EXPECT_EQ(compact.truss()->fromMidiFn.call(recut), bodies);
  // Just slot 1 is compared, so what the plain parse makes of the slots around the cut is left
  // open.
  EXPECT_NE(plain.truss()->fromMidiFn.call(recut)[1], slot1);
}

TEST(VelkorWerkFactories, MultiFactoriesHandTheFramingAndTheirParseToTheWerks) {
  // The two-byte model id makes the header six bytes long, so the data of a message starts at
  // index 10 rather than 9.
  const VelkorSysexTrussWerk framing(Bytes{0x00, 0x6B}, 4);
  const auto block = levelBlock(framing);
  // Both entries use the same block; the tone's address is an offset of 0x1000 from the start of
  // the patch.
  const VelkorMultiPatchTrussWerk::Map map{{{sp::common}, VelkorAddress(0), block},
                                           {{sp::tone, sp::i(0)}, VelkorAddress(0x1000), block}};
  const auto plain = framing.multiPatchWerk("Voice", map, {.start = VelkorAddress(0x03000000)});
  const auto compact = framing.compactMultiPatchWerk("Voice", map, {.start = VelkorAddress(0x03000000)});
  EXPECT_TRUE(plain.parsesByDefault());
  EXPECT_FALSE(compact.parsesByDefault());
  EXPECT_EQ(plain.werk().modelId, (Bytes{0x00, 0x6B}));

  const MultiBody body{{{sp::common}, velkorSeededBytes(0x20, 1)}, {{sp::tone, sp::i(0)}, velkorSeededBytes(0x20, 2)}};
  const auto messages = plain.truss()->toMidiFn.call(body, nullptr);
  ASSERT_EQ(messages.size(), 2u);
  const Bytes first = messages[0].bytes();
  // After F0, the maker and the device id come the two model id bytes and then the data-set
  // command 0x12.
  EXPECT_EQ(Bytes(first.begin() + 3, first.begin() + 6), (Bytes{0x00, 0x6B, 0x12}));
  EXPECT_EQ(compact.truss()->fromMidiFn.call(messages), body);

  const auto bank = framing.multiBankWerk(plain, 2, {.start = VelkorAddress(0x11000000)});
  // The compact bank is made from the plain multi werk as well, so its way of parsing comes from
  // the bank factory and not from the patch werk it is given.
  const auto compactBank = framing.compactMultiBankWerk(plain, 2, {.start = VelkorAddress(0x11000000)});
  const MultiBankBody bodies{body, body};
  const auto bankMessages = bank.truss()->toMidiFn.call(bodies, nullptr);
  ASSERT_EQ(bankMessages.size(), 4u);
  // The last of 2 * 2 messages is slot 1's tone: 0x11000000 + 0x10000 + 0x1000.
  EXPECT_EQ(framing.address(bankMessages[3].bytes()), VelkorAddress(0x11011000));
  EXPECT_EQ(bank.truss()->fromMidiFn.call(bankMessages), bodies);
  // Slot 1's tone cut in two: only the compact bank parse puts it back together.
  const Bytes& tone = body.at({sp::tone, sp::i(0)});
  // The first three messages are kept as they are; the fourth is replaced by two pieces of 5 and
  // 27 bytes at consecutive addresses.
  MidiMessages recut(bankMessages.begin(), bankMessages.begin() + 3);
  recut.push_back(framing.sysexMsg(16, VelkorAddress(0x11011000), Bytes(tone.begin(), tone.begin() + 5)));
  recut.push_back(framing.sysexMsg(16, VelkorAddress(0x11011005), Bytes(tone.begin() + 5, tone.end())));
  EXPECT_EQ(compactBank.truss()->fromMidiFn.call(recut), bodies);
  EXPECT_NE(bank.truss()->fromMidiFn.call(recut), bodies);
}

TEST(VelkorWerkFactories, EveryWerksTrussTakesOnlyItsFamilysDataSetsOfItsSizes) {
  const VelkorSysexTrussWerk framing(Bytes{0x00, 0x6B}, 4);
  const auto block = levelBlock(framing);
  const VelkorMultiPatchTrussWerk::Map map{{{sp::common}, VelkorAddress(0), block}, {{sp::tone, sp::i(0)}, VelkorAddress(0x1000), block}};
  const auto single = std::make_shared<const VelkorSinglePatchTrussWerk>(block);
  const auto multi = std::make_shared<const VelkorMultiPatchTrussWerk>(
      framing.multiPatchWerk("Voice", map, {.start = VelkorAddress(0x03000000)}));
  const auto bank = std::make_shared<const VelkorSingleBankTrussWerk>(
      framing.singleBankWerk(block, 3, {.start = VelkorAddress(0x10000000)}));
  const auto multiBank = std::make_shared<const VelkorMultiBankTrussWerk>(
      framing.compactMultiBankWerk(*multi, 2, {.start = VelkorAddress(0x11000000)}));
  const auto editor = framing.editorWerk("Editor", std::nullopt,
                                         {{{sp::patch}, VelkorAddress(0x02000000), single},
                                          {{sp::voice}, VelkorAddress(0x03000000), multi},
                                          {{sp::bank}, VelkorAddress(0x10000000), bank},
                                          {{sp::bank, sp::voice}, VelkorAddress(0x11000000), multiBank}});
  // The backup covers all four map entries, so its file mixes single blocks, multi patches and
  // both kinds of bank.
  const auto backup = editor.backupTruss(framing, VelkorAddress(0), {{sp::patch}, {sp::voice}, {sp::bank}, {sp::bank, sp::voice}});
  const std::vector<std::pair<std::string, std::shared_ptr<const SysexTruss>>> trusses{{"block", single->truss()},
                                                                                       {"multi", multi->truss()},
                                                                                       {"bank", bank->truss()},
                                                                                       {"multi bank", multiBank->truss()},
                                                                                       {"backup", backup}};
  // The same blocks in another family's framing, one byte longer in its model id.
  const VelkorSysexTrussWerk shorter(Bytes{0x6B}, 4);
  for (const auto& [kind, truss] : trusses) {
    // The file made from the truss's own initial body is the valid sample that the cases below
    // damage one byte at a time.
    const Bytes own = truss->fileData(truss->initSysexBodyData());
    ASSERT_TRUE(truss->isValidFileData(own)) << kind;
    EXPECT_TRUE(truss->isCompleteFetch(own)) << kind;
    EXPECT_TRUE(truss->isValidSize(static_cast<int>(own.size()))) << kind;
    // Of its size, but no data set of this family: another maker, model or command, no sysex.
    for (const auto& [index, value] : std::vector<std::pair<std::size_t, std::uint8_t>>{{1, 0x43}, {3, 0x01}, {4, 0x6A}, {5, 0x11}}) {
      const Bytes other = withEveryMessageByte(own, index, value);
      // The cast makes the failure text show a number; a std::uint8_t would print as a character.
      EXPECT_FALSE(truss->isValidFileData(other)) << kind << ": byte " << index << " = " << int(value);
      EXPECT_FALSE(truss->isCompleteFetch(other)) << kind << ": byte " << index << " = " << int(value);
    }
    // All zeros means there is no F0 at all, although the size is right.
    EXPECT_FALSE(truss->isValidFileData(Bytes(own.size(), 0))) << kind;
    // One message of another kind among its own is enough to refuse the file.
    Bytes oneOther = own;
    // This changes the second model id byte of the first message only. For the banks, the multi
    // and the backup, the messages after it remain valid.
    oneOther[4] = 0x6A;
    EXPECT_FALSE(truss->isValidFileData(oneOther)) << kind;
  }
  // The other family's framing of a block of one byte more, the same length on the wire.
  const auto longer = shorter.singlePatchWerk("Block", {Parm::make("Level", {sp::level}, 3)}, {.size = VelkorAddress(0x21)});
  const Bytes foreign = longer.truss()->fileData(longer.truss()->initSysexBodyData());
  // One header byte less is balanced by one data byte more: 5 + 4 + 33 + 2 and 6 + 4 + 32 + 2 both
  // make 44.
  ASSERT_EQ(foreign.size(), static_cast<std::size_t>(single->truss()->fileDataCount()));
  EXPECT_FALSE(single->truss()->isValidFileData(foreign));
  // The refusal has to hold in both directions, as the two files have equal length and differ in
  // model id.
  EXPECT_FALSE(longer.truss()->isValidFileData(single->truss()->fileData(single->truss()->initSysexBodyData())));
}

}  // namespace VelkorWerkFactoriesTests
