/*
 * Checks how a K1 multi is packed into bytes and how edits to it or to its bank become MIDI
 * messages. The first test sets and reads parameters that share bytes, looking for bits that must
 * survive. The second turns changes into commands, flattens them through a helper into bytes and
 * pauses, and compares them with dumps built from the same body.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Pellan/K1/K1.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace K1MultiTests {

using namespace zv;
using namespace zv::sp;
using namespace Pellan::K1;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& multi() { return *multiTruss(); }

std::vector<std::pair<Bytes, int>> k1MultiSent(const std::optional<RxMidi::Command>& command) {
  std::vector<std::pair<Bytes, int>> out;
  // No command gives an empty list, so a comparison with expected messages fails without reading
  // an empty optional.
  if (!command) return out;
  for (const auto& [message, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    // Pauses are turned from seconds into whole milliseconds. Adding 0.5 rounds to the nearest, so
    // 0.15 gives 150 even if the product falls slightly below it.
    out.emplace_back(message.bytes(), static_cast<int>(pause * 1000 + 0.5));
  }
  return out;
}

}  // namespace

TEST(K1MultiParms, PartBytes) {
  // Volume and twelve parameters a part.
  EXPECT_EQ(multiParms().size(), 1u + 8u * 12u);

  // Part 3's channel, velocity switch and mode bit 1 share byte 45.
  Bytes body(multiBodyCount, 0);
  multi().setValue(body, {part, i(2), sp::channel}, 15);
  EXPECT_EQ(body[45], 0x0F);
  // Velocity switch sits in bits 4 and 5: 2 << 4 = 0x20, added to channel 0x0F, gives 0x2F.
  multi().setValue(body, {part, i(2), velo}, 2);
  EXPECT_EQ(body[45], 0x2F);
  // Mode is split over two bytes. Its upper bit goes to bit 6 of byte 45, so 0x2F becomes 0x6F;
  // its lower bit goes to byte 37, which stays 0 for mode 2.
  multi().setValue(body, {part, i(2), mode}, 2);
  EXPECT_EQ(body[45], 0x6F);
  EXPECT_EQ(body[37], 0x00);

  // "Mix" on part 1: bit 6 of byte 43 set, bit 6 of byte 35 cleared, poly and output kept.
  Bytes mixed(multiBodyCount, 0);
  // Starting with every data bit set reveals a write that clears more than bit 6: 0x7F must become
  // 0x3F.
  mixed[35] = 0x7F;
  multi().setValue(mixed, {part, i(0), mode}, 2);
  EXPECT_EQ(mixed[35], 0x3F);
  EXPECT_EQ(mixed[43], 0x40);
  EXPECT_EQ(multi().getValue(mixed, {part, i(0), mode}), 2);
  EXPECT_EQ(multi().getValue(mixed, {part, i(0), poly}), 15);

  // 45 in a single-number byte: number 13 of block "i", shown B-6.
  Bytes picked(multiBodyCount, 0);
  picked[11] = 45;
  // 45 = 32 + 13, so the block is 1 and the number 13; 13 = 8 + 5 is the sixth entry of letter B.
  EXPECT_EQ(multi().getValue(picked, {part, i(0), number}), 13);
  EXPECT_EQ(multi().getValue(picked, {part, i(0), bank}), 1);
  EXPECT_EQ(multi().parm({part, i(0), number})->span.options().at(13), "B-6");
  EXPECT_EQ(multi().parm({part, i(0), bank})->span.options().at(1), "i");

  const auto* zoneIso = std::get_if<ParmSpan::IsoS>(&multi().parm({part, i(5), zone, key, lo})->span.kind);
  ASSERT_TRUE(zoneIso);
  EXPECT_EQ(zoneIso->iso.forward(0), "C-2");
  EXPECT_EQ(zoneIso->iso.forward(60), "C3");
}

TEST(K1Multi, EditsSendTheWholeMultiToTheScratchMulti) {
  const FakeEditor noSettings;
  const Bytes body = multi().core.initBodyData;
  EXPECT_EQ(multi().getName(body), "Init");
  const MidiTransform& transform = multiMidiTransform();
  EXPECT_EQ(transform.throttle(), 200);

  // The dump goes first and the program change to 95 = 64 + 31 second, so the multi is selected
  // after its new data was sent.
  const std::vector<std::pair<Bytes, int>> expected{{multi().toMidiFn.call(body, &noSettings)[0].bytes(), 100}, {{0xC0, 95}, 100}};
  ASSERT_EQ(expected[0].first.size(), 85u);
  EXPECT_EQ(expected[0].first[7], 95);
  // After 8 header bytes, index 83 is byte 75 of the checksummed body, which is the checksum
  // itself.
  EXPECT_EQ(expected[0].first[83], checksummed(body)[75]);
  // The expected dump holds the body exactly as passed in. The level of 100 is not merged here, so
  // a caller must hand over a body that already contains the edit.
  EXPECT_EQ(k1MultiSent(midiCommand(transform, PatchChange::paramsChange(SynthPathInts{{{part, i(4), level}, 100}}),
                                    SysexBodyData::single(body), multi(), noSettings)),
            expected);
  EXPECT_EQ(k1MultiSent(midiCommand(transform, PatchChange::nameChange({}, "Init"), SysexBodyData::single(body), multi(), noSettings)),
            expected);

  // The bank: one block dump with block byte 40; a changed multi goes alone to 64 + its slot.
  const auto& bank = *multiBankTruss();
  BankBody multis(multiBankCount, checksummed(body));
  Bytes other = body;
  multi().setName(other, "Split");
  // The name is set before the checksum is added, so that the checksum covers it.
  multis[7] = checksummed(other);
  const Bytes data = bank.fileData(multis);
  ASSERT_EQ(data.size(), 2441u);
  EXPECT_EQ(data[7], 0x40);
  EXPECT_EQ(bank.fromMidiFn.call(SysexParser::midiMessages(data)), multis);
  for (const int size : {2440, 2441, 2825}) EXPECT_EQ(bank.isValidSize(size), size == 2441) << size;
  SysexBodyData::Bank slots;
  for (const auto& m : multis) slots.push_back(SysexBodyData::single(m));
  // The change names slot 7 with a null patch; the bytes sent come from the bank passed beside it.
  // Location is 64 + 7 = 71.
  const auto seventh = k1MultiSent(
      midiCommand(multiBankMidiTransform(), BankChange::patchChange({{7, nullptr}}), SysexBodyData::bank(slots), noSettings));
  ASSERT_EQ(seventh.size(), 1u);
  EXPECT_EQ(seventh[0].first[7], 71);
  EXPECT_EQ(seventh[0].second, 150);
  // Without the 8 header bytes and F7, the checksummed body remains. The slots already carried
  // their checksum, so it must not be added twice.
  EXPECT_EQ(Bytes(seventh[0].first.begin() + 8, seventh[0].first.end() - 1), checksummed(other));
}

}  // namespace K1MultiTests
