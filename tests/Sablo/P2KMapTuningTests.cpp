// The Proteus 2000 family's preset map (sent whole, its page of four switchable pages) and
// user tuning tables (single note changes, bulk dumps, the bank of twelve).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KMapTuningTests {

using namespace zv;
using namespace zv::sp;
namespace P2K = Sablo::P2K;
namespace Map = Sablo::P2K::Map;
namespace Tuning = Sablo::P2K::Tuning;
using zv::testing::FakeEditor;
using zv::testing::sentMessages;

namespace {

// Gives the tuning transforms the two values they address a message with: the table number, an
// extra value of the tuning path, and the device ID from the setup. With table 5 and device 2 a
// note change starts F0 7F 02 08 02 05.
FakeEditor tableEditor(int table, int device) {
  FakeEditor editor;
  editor.extras[{tune}][{number}] = table;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, device}});
  return editor;
}

}  // namespace

TEST(P2KMap, SentWhole) {
  const auto& truss = *Map::patchTruss();
  Bytes body(512, 0);
  truss.setValue(body, {pgm, i(5), bank}, 4);
  const Bytes dump = truss.fileData(body);
  ASSERT_EQ(dump.size(), 519u);
  EXPECT_EQ(hexString(Bytes(dump.begin(), dump.begin() + 6)), "F0 18 0F 00 55 16");
  EXPECT_EQ(truss.bodyData(dump), body);
  // A map that ends early leaves zeros, preset 0 of the user ROM, from its F7 on.
  Bytes cut(dump.begin(), dump.begin() + 300);
  // Of the 300 bytes kept, six are header, so 294 bytes of body survive and the remaining 218 are
  // filled with zeros. The added F7 ends the data and must not be read as part of it.
  cut.push_back(0xF7);
  Bytes expected(dump.begin() + 6, dump.begin() + 300);
  expected.resize(512, 0);
  EXPECT_EQ(truss.bodyData(cut), expected);
  EXPECT_EQ(truss.bodyData({}), Bytes(512, 0));
  // Only the exact size of 519 counts as a file: one byte less or more is refused, although the
  // reader above copes with shorter data.
  for (const int size : {518, 520}) EXPECT_FALSE(truss.isValidFileData(Bytes(static_cast<std::size_t>(size), 0))) << size;
  EXPECT_TRUE(truss.isValidFileData(dump));

  // One edited value sends the whole map. The change names the value the body already holds and
  // the editor has no setup, which gives device 0, so the message must equal the file dump byte
  // for byte.
  const auto once = sentMessages(Map::patchTransform(), PatchChange::paramsChange(SynthPathInts{{{pgm, i(5), bank}, 4}}), body, truss,
                                 FakeEditor{});
  ASSERT_EQ(once.size(), 1u);
  EXPECT_EQ(once[0].first, dump);
  EXPECT_EQ(once[0].second, 10);
  const auto twice = sentMessages(Map::patchTransform(),
                                  PatchChange::paramsChange(SynthPathInts{{{pgm, i(5), bank}, 4}, {{pgm, i(6), preset}, 9}}), body, truss,
                                  FakeEditor{});
  // Two values changed at once send two messages, so the count follows the number of changes.
  EXPECT_EQ(twice.size(), 2u);

  // Our initial map: program p selects user preset p.
  const Bytes init = truss.core.initBodyData;
  EXPECT_EQ(truss.getValue(init, {pgm, i(100), preset}), 100);
  EXPECT_EQ(truss.getValue(init, {pgm, i(100), bank}), 0);
}

// Random gives each program a preset its ROM has, as the program's menu lists them, or "Off".
TEST(P2KMap, RandomPresetsAreThoseTheirROMHas) {
  const auto& truss = *Map::patchTruss();
  // Seeding makes the draws the same on every run. The coverage checks after the loop depend on
  // that, since an unlucky unseeded run could miss a ROM or the high presets.
  ScopedRandomSource source(zv::testing::seeded(250));
  std::set<int> roms, userPresets;
  // Caches the menu of a ROM by its ID, so that it is built once and not again for every program
  // of the forty rounds.
  std::map<int, ParmSpan> spans;
  for (int round = 0; round < 40; ++round) {
    const SynthPathInts values = truss.randomize();
    for (int p = 0; p < Map::programCount; ++p) {
      const int rom = values[{pgm, i(p), bank}].value_or(-99);
      // A preset missing from the random values turns into -99, which then fails as unlisted and
      // shows up in the message with its program and ROM.
      const int number = values[{pgm, i(p), preset}].value_or(-99);
      const auto& span = spans.count(rom) ? spans.at(rom) : spans.emplace(rom, P2K::Names::presetSpan(rom, {}, true)).first->second;
      const auto* names = std::get_if<ParmSpan::Options>(&span.kind);
      // A menu is either a list of names, where the number has to be one of the keys, or a plain
      // range with both ends included. Testing the range alone would let gaps in a named list
      // pass.
      const bool listed = names ? names->map->count(number) > 0 : number >= span.range().lo && number <= span.range().hi;
      ASSERT_TRUE(listed) << "program " << p << " ROM " << rom << " preset " << number;
      roms.insert(rom);
      if (rom == P2K::userRomId) userPresets.insert(number);
    }
  }
  // Every ROM the bank menu offers has to turn up at least once, which guards against a random
  // choice that is valid but stuck on a few ROMs.
  EXPECT_EQ(roms.size(), truss.parm({pgm, i(0), bank})->span.options().size());
  // The user memory's 512 presets are all drawn from, and nothing above them.
  EXPECT_GT(*userPresets.rbegin(), 400);
  EXPECT_TRUE(userPresets.count(P2K::offValue));
}

TEST(P2KMap, PageOfFourSwitchablePages) {
  const auto& paged = std::get<PatchController::Paged>(Map::Controller::controller().kind);
  const auto pages = std::get<PatchControllerPageSetup::Controllers>(paged.pages.kind).pages;
  ASSERT_EQ(pages.size(), 4u);
  // Program 100: the fourth page's fifth panel, labelled with its program.
  const auto& fourth = std::get<PatchController::Patch>(pages[3]->kind);
  const auto& children = std::get<PatchControllerBuilder::Children>(fourth.builders.front().kind);
  EXPECT_EQ(children.count, 32);
  EXPECT_EQ(children.childId(4), "pgm4");
  // The page adds its own offset: three pages of 32 programs come before it, so panel 4 is program
  // 3 x 32 + 4 = 100, with a parent index of 0.
  EXPECT_EQ(children.childIndex(0, 4), 100);
  const auto& program = std::get<PatchController::Patch>(Map::Controller::programController().kind);
  // The order of the effects matters here: the first writes the label and the second, used below,
  // rebuilds the preset menu.
  const auto* label = program.effects.front().get<PatchControllerEffect::IndexChange>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(zv::testing::describeAll(label->fn(100)), std::vector<std::string>{"setCtrlLabel(_preset, Pgm 100)"});
  // The preset menu of the user ROM: -1 "Off" and the user presets' labels.
  const PatchControllerState state(PatchControllerState::Event::initialize(), SynthPath{pgm, i(100)}, {}, {{{pgm, i(100), bank}, 0}}, {},
                                   {});
  EXPECT_EQ(zv::testing::answer(program.effects[1], state), std::vector<std::string>{"configCtrl(_preset, span options)"});
}

TEST(P2KTuning, KeysAndNoteChanges) {
  const auto& truss = *Tuning::patchTruss();
  const Bytes init = truss.core.initBodyData;
  for (int k = 0; k < 128; ++k) {
    ASSERT_EQ(truss.getValue(init, {key, i(k), coarse}), k);
    ASSERT_EQ(truss.getValue(init, {key, i(k), fine}), 0);
  }
  EXPECT_EQ(init, Tuning::initBody());
  EXPECT_EQ(truss.parms.at({key, i(60), coarse}).span.options().at(60), "C3");

  Bytes body = init;
  // A key takes three bytes: coarse, then the high and low byte of fine. Key 60 starts at 3 x 60 =
  // 180, so this plants a leftover low byte. Setting fine to 63 writes 2 x 63 = 7E and clears the
  // low byte, leaving coarse at 3C.
  body[182] = 0x55;
  truss.setValue(body, {key, i(60), fine}, 63);
  EXPECT_EQ(hexString(Bytes(body.begin() + 180, body.begin() + 183)), "3C 7E 00");
  const auto one = sentMessages(Tuning::patchTransform(), PatchChange::paramsChange(SynthPathInts{{{key, i(60), fine}, 63}}), init, truss,
                                tableEditor(5, 2));
  ASSERT_EQ(one.size(), 1u);
  // Device 02 and table 05 come from the editor, 01 counts the changes, and 3C is the key,
  // followed by its three bytes from the body.
  EXPECT_EQ(hexString(one[0].first), "F0 7F 02 08 02 05 01 3C 3C 7E 00 F7");
  EXPECT_EQ(one[0].second, 10);

  // A received fraction: fine from its high byte; the low byte kept until the key's fine is edited.
  Bytes received = init;
  received[3 * 10 + 1] = 0x41;
  received[3 * 10 + 2] = 0x23;
  // 41 hex is 65, and half of it rounded down is 32, so reading fine loses the lowest bit and the
  // low byte. That is why an edit of coarse must leave both bytes alone.
  EXPECT_EQ(truss.getValue(received, {key, i(10), fine}), 32);
  truss.setValue(received, {key, i(10), coarse}, 11);
  EXPECT_EQ(received[32], 0x23);

  // Pins the switch from single changes to a bulk dump. Seven edited values go out as seven
  // messages of 12 bytes, eight as one dump of 408. The values k + 1 differ from the initial
  // table's k, so these are real changes.
  SynthPathInts seven, eight;
  for (int k = 0; k < 7; ++k) seven.set({key, i(k), coarse}, k + 1);
  for (int k = 0; k < 8; ++k) eight.set({key, i(k), coarse}, k + 1);
  const auto sevenSent = sentMessages(Tuning::patchTransform(), PatchChange::paramsChange(seven), init, truss, tableEditor(5, 0));
  ASSERT_EQ(sevenSent.size(), 7u);
  EXPECT_EQ(sevenSent[0].first.size(), 12u);
  const auto eightSent = sentMessages(Tuning::patchTransform(), PatchChange::paramsChange(eight), init, truss, tableEditor(5, 0));
  ASSERT_EQ(eightSent.size(), 1u);
  EXPECT_EQ(eightSent[0].first.size(), 408u);
  // In a bulk dump the table number is the byte at index 5, and it too comes from the editor's
  // extra value.
  EXPECT_EQ(eightSent[0].first[5], 5);
}

TEST(P2KTuning, DumpsAndBank) {
  const Bytes table3 = Tuning::bulkDump(Tuning::initBody(), 3, 0).bytes();
  // 408 bytes are six of header, 16 of name, 128 keys of three bytes, a checksum and F7. The name
  // is padded with a space to its full 16 characters.
  ASSERT_EQ(table3.size(), 408u);
  EXPECT_EQ(std::string(table3.begin() + 6, table3.begin() + 22), "User Tuning 003 ");
  const Bytes file = Tuning::patchTruss()->fileData(Tuning::initBody());
  EXPECT_EQ(hexString(Bytes(file.begin(), file.begin() + 6)), "F0 7E 00 08 01 00");
  EXPECT_EQ(hexString(Bytes(file.end() - 2, file.end())), "79 F7");
  EXPECT_EQ(hexString(Tuning::dumpRequest(4, 16).bytes()), "F0 7E 10 08 00 04 F7");
  const auto fetched = fetchSteps(Tuning::fetchTransform(), tableEditor(7, 1), {tune});
  ASSERT_TRUE(fetched && fetched->size() == 1u);
  // The table (07) and the device (01) are read from the editor when the steps are made, so a
  // fetch asks for the table chosen at that moment.
  EXPECT_EQ(hexString(std::get<RxMidi::FetchCommand::RequestMsg>(fetched->front().kind).message.bytes()), "F0 7E 01 08 00 07 F7");

  const auto& bankTruss = *Tuning::bankTruss();
  BankBody tables;
  for (int n = 0; n < 12; ++n) {
    Bytes body = Tuning::initBody();
    // Marks each table by the coarse value of key 0, so that a table read into the wrong slot
    // shows up. Table 0 stays equal to the initial one.
    body[0] = static_cast<std::uint8_t>(n);
    tables.push_back(body);
  }
  const Bytes bankFile = bankTruss.fileData(tables);
  // Twelve dumps of 408 bytes each, one after the other.
  ASSERT_EQ(bankFile.size(), 4896u);
  EXPECT_TRUE(Tuning::isCompleteBank(bankFile));
  EXPECT_TRUE(Tuning::bankValid().validData.check(bankFile));
  EXPECT_EQ(bankTruss.bodyData(bankFile), tables);

  // Slot 6's dump renumbered 5: a file reads slot 5 the later, slot 6 the initial table; a
  // fetch of it is not complete, slot 6 never came.
  Bytes renumbered = bankFile;
  renumbered[408 * 6 + 5] = 5;
  EXPECT_FALSE(Tuning::isCompleteBank(renumbered));
  EXPECT_TRUE(Tuning::bankValid().validData.check(renumbered));
  const BankBody read = bankTruss.bodyData(renumbered);
  EXPECT_EQ(read[5], tables[6]);
  EXPECT_EQ(read[6], Tuning::initBody());
  Bytes twelve = bankFile;
  // Table numbers run from 0 to 11. A dump numbered 12 belongs to no slot and is dropped, which
  // leaves slot 6 with the initial table.
  twelve[408 * 6 + 5] = 12;
  EXPECT_EQ(bankTruss.bodyData(twelve)[6], Tuning::initBody());

  const auto bankFetch = fetchSteps(Tuning::bankFetchTransform(), FakeEditor{}, {bank, tune});
  ASSERT_TRUE(bankFetch);
  EXPECT_EQ(bankFetch->size(), 12u);
}

}  // namespace P2KMapTuningTests
