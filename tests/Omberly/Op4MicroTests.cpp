#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4MicroTests {

using namespace zv;
using namespace zv::sp;
namespace Micro = Omberly::Op4::Micro;
using zv::testing::FakeEditor;

namespace {

/// The one message of a change of one value of a table, the body already changed.
std::vector<Bytes> sent(const Micro::Werk& werk, Bytes body, const SynthPath& path, int value, int channel = 0) {
  FakeEditor editor;
  editor.channel = channel;
  if (werk.patchWerk.truss->parm(path)) werk.patchWerk.truss->setValue(body, path, value);
  const auto messages = werk.paramMsg().fn(editor, body, path, werk.patchWerk.truss->parm(path), value);
  std::vector<Bytes> out;
  if (!messages) return out;
  for (const auto& [m, pause] : *messages) {
    EXPECT_EQ(pause, 0);
    out.push_back(m.bytes());
  }
  return out;
}

}  // namespace

TEST(Op4Micro, BulkMessages) {
  const auto& octaveTable = *Micro::octaveWerk().patchWerk.truss;
  const auto& fullTable = *Micro::fullWerk().patchWerk.truss;
  const Bytes octaveFile = octaveTable.fileData(octaveTable.core.initBodyData);
  ASSERT_EQ(octaveFile.size(), 42u);
  EXPECT_EQ(Bytes(octaveFile.begin(), octaveFile.begin() + 16),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x22, 0x4C, 0x4D, 0x20, 0x20, 0x4D, 0x43, 0x52, 0x54, 0x45, 0x30}));
  const Bytes fullFile = fullTable.fileData(fullTable.core.initBodyData);
  ASSERT_EQ(fullFile.size(), 274u);
  EXPECT_EQ(Bytes(fullFile.begin(), fullFile.begin() + 16),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x02, 0x0A, 0x4C, 0x4D, 0x20, 0x20, 0x4D, 0x43, 0x52, 0x54, 0x45, 0x31}));
  EXPECT_EQ(octaveTable.displayId(), "Op4.micro.oct");
  EXPECT_EQ(fullTable.displayId(), "Op4.micro.full");

  Bytes table(256, 0);
  for (std::size_t k = 0; k < 256; k += 2) table[k] = static_cast<std::uint8_t>(13 + (k / 2) % 96);
  table[255] = 63;
  EXPECT_EQ(fullTable.bodyData(fullTable.fileData(table)), table);
  EXPECT_EQ(fullTable.getValue(table, {i(127), fine}), 63);
  EXPECT_EQ(fullTable.parm({i(5), note})->b, 10);

  const auto& map = Omberly::Op4::microTrussMap();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].first, (SynthPath{micro, octave}));
  EXPECT_EQ(map[1].first, (SynthPath{micro, key}));
  EXPECT_EQ(map[1].second, Micro::fullWerk().patchWerk.truss);
}

// Until a table is fetched, the tables are equal temperament: a send of them leaves the
// instrument in tune (a table of zeros would put every key on its lowest note).
TEST(Op4Micro, InitialTablesAreEqualTemperament) {
  const auto& octaveTable = *Micro::octaveWerk().patchWerk.truss;
  const auto& fullTable = *Micro::fullWerk().patchWerk.truss;
  const Bytes& octaveBody = octaveTable.core.initBodyData;
  const Bytes& fullBody = fullTable.core.initBodyData;
  ASSERT_EQ(octaveBody.size(), 24u);
  ASSERT_EQ(fullBody.size(), 256u);
  // The notes of the octave from middle C, each at its own pitch.
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(octaveTable.getValue(octaveBody, {i(k), note}), 60 + k) << k;
    EXPECT_EQ(octaveTable.getValue(octaveBody, {i(k), fine}), 0) << k;
  }
  // Every key its own note; the keys past the notes a table holds at its ends.
  for (int k = 0; k < 128; ++k) {
    EXPECT_EQ(fullTable.getValue(fullBody, {i(k), note}), std::clamp(k, 13, 108)) << k;
    EXPECT_EQ(fullTable.getValue(fullBody, {i(k), fine}), 0) << k;
  }
}

// Of their lengths, files that are no tuning table: another maker's patch of 274 bytes cut
// short, the other table's header, a table of another model's header text.
TEST(Op4Micro, TablesTakeOnlyTheirOwnDumps) {
  const auto& octaveTable = *Micro::octaveWerk().patchWerk.truss;
  const auto& fullTable = *Micro::fullWerk().patchWerk.truss;
  const Bytes fullFile = fullTable.fileData(fullTable.core.initBodyData);
  const Bytes octaveFile = octaveTable.fileData(octaveTable.core.initBodyData);
  ASSERT_TRUE(fullTable.isValidFileData(fullFile));
  ASSERT_TRUE(octaveTable.isValidFileData(octaveFile));

  Bytes cutPatch{0xF0, 0x10, 0x06, 0x01, 0x05};
  while (cutPatch.size() < 274) cutPatch.push_back(static_cast<std::uint8_t>(cutPatch.size() % 16));
  Bytes otherTable = fullFile;
  otherTable[15] = '0';
  Bytes otherText = fullFile;
  otherText[10] = 'X';
  for (const Bytes& data : {cutPatch, otherTable, otherText, Bytes(274, 0x00)}) {
    EXPECT_FALSE(fullTable.isValidFileData(data));
    EXPECT_FALSE(fullTable.isCompleteFetch(data));
  }
  Bytes octaveAsFull = octaveFile;
  octaveAsFull[15] = '1';
  EXPECT_FALSE(octaveTable.isValidFileData(octaveAsFull));
}

TEST(Op4Micro, EveryChangeSendsBothBytesOfItsKey) {
  Bytes octaveBody(24, 0);
  octaveBody[7] = 10;
  EXPECT_EQ(sent(Micro::octaveWerk(), octaveBody, {i(3), note}, 64), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x10, 0x7D, 0x03, 0x40, 0x0A, 0xF7}}));

  Bytes fullBody(256, 0);
  fullBody[254] = 100;
  EXPECT_EQ(sent(Micro::fullWerk(), fullBody, {i(127), fine}, 33, 5),
            (std::vector<Bytes>{{0xF0, 0x43, 0x15, 0x10, 0x7E, 0x7F, 0x64, 0x21, 0xF7}}));

  // Values the controls never make are sent as 0.
  EXPECT_EQ(sent(Micro::octaveWerk(), octaveBody, {i(2), note}, -4), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x10, 0x7D, 0x02, 0x00, 0x00, 0xF7}}));
  EXPECT_EQ(sent(Micro::octaveWerk(), octaveBody, {i(3), fine}, -1), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x10, 0x7D, 0x03, 0x00, 0x00, 0xF7}}));
}

// A key past 127 would put a status byte inside the message.
TEST(Op4Micro, KeysBeyondTheKeyboardSendNothing) {
  ConsoleCapture capture;
  EXPECT_TRUE(sent(Micro::fullWerk(), Bytes(256, 0), {i(128), fine}, 3).empty());
  EXPECT_TRUE(sent(Micro::fullWerk(), Bytes(256, 0), {i(-1), note}, 60).empty());
  EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace Op4MicroTests
