// The preset map, the global settings and the tuning table both Proteus models share: their
// bodies, messages and files, what an edit sends, and our own initial data.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SentMessages.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusSettingsTests {

using namespace zv;
using namespace zv::sp;
namespace Proteus = Sablo::Proteus;
namespace Map = Sablo::Proteus1::Map;
namespace Global = Sablo::Proteus::Global;
namespace Tuning = Sablo::Proteus::Tuning;
using zv::testing::FakeEditor;
using zv::testing::sentMessages;

namespace {

MidiMessages settingsMessages(const std::vector<Bytes>& list) {
  MidiMessages out;
  for (const auto& b : list) out.push_back(MidiMessage::sysex(b));
  return out;
}

Bytes settingsParamMessage(int n, std::uint8_t lo, std::uint8_t hi) {
  // The parameter number goes out low seven bits first: 300 = 2 * 128 + 44 becomes 2C 02. The two
  // value bytes are placed as given, so the caller splits the value. The message is ten bytes
  // long, with the value at indexes 7 and 8.
  return {0xF0, 0x18, 0x04, 0x00, 0x03, static_cast<std::uint8_t>(n & 0x7F), static_cast<std::uint8_t>(n >> 7), lo, hi, 0xF7};
}

// The span is built straight from the pointer, so from + count must not pass the end of the bytes.
std::string settingsHex(const Bytes& bytes, std::size_t from, std::size_t count) { return hexString(ByteSpan(bytes.data() + from, count)); }

}  // namespace

TEST(ProteusMap, EntriesMessageAndEdits) {
  const auto& map = *Map::patchTruss();
  ASSERT_EQ(Map::parms().size(), 128u);
  // Entry k is parameter 512 + k, so the last one is 512 + 127 = 639.
  EXPECT_EQ(map.parm({i(127)})->p, 639);
  EXPECT_EQ(map.parm({i(0)})->span.range().hi, 191);

  Bytes body(Map::bodyCount, 0);
  map.setValue(body, {i(127)}, 190);
  // Each entry takes two bytes, low seven bits first, so entry 127 sits at 254. 190 = 1 * 128 + 62
  // gives 3E 01.
  EXPECT_EQ(settingsHex(body, 254, 2), "3E 01");
  EXPECT_EQ(map.getValue(body, {i(127)}), 190);

  FakeEditor editor;
  map.setValue(body, {i(5)}, 130);
  // Changing one path sends one parameter message, not the map. Entry 5 is parameter 517 = 4 * 128
  // + 5, hence 05 04, and 130 = 1 * 128 + 2, hence 02 01.
  const auto one = sentMessages(Map::midiTransform(), PatchChange::paramsChange(SynthPathInts{{{i(5)}, 130}}), body, map, editor);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(hexString(one[0].first), "F0 18 04 00 03 05 04 02 01 F7");
  EXPECT_EQ(one[0].second, 10);
  // Replacing the patch sends the whole body as one dump under command 07: five header bytes, 256
  // of body and the closing F7 make 262.
  const auto whole = sentMessages(Map::midiTransform(), PatchChange::replace(nullptr), body, map, editor);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].first.size(), 262u);
  EXPECT_EQ(settingsHex(whole[0].first, 0, 5), "F0 18 04 00 07");

  // A seeded map round trips through its one message; the body is bytes 5-260.
  std::mt19937 gen(9);
  Bytes seeded(Map::bodyCount, 0);
  // The distribution may draw different numbers under another standard library. That does no harm,
  // as the results are compared with this same body and not with fixed values.
  for (int k = 0; k < Map::entryCount; ++k) map.setValue(seeded, {i(k)}, std::uniform_int_distribution<int>(0, 191)(gen));
  const Bytes file = map.fileData(seeded);
  ASSERT_EQ(file.size(), 262u);
  EXPECT_EQ(Bytes(file.begin() + 5, file.begin() + 261), seeded);
  EXPECT_EQ(map.bodyData(file), seeded);
  EXPECT_TRUE(map.isValidFileData(file));
}

TEST(ProteusGlobal, ParseAndWrite) {
  const auto& global = *Global::patchTruss();
  // With no messages at all the parser still returns a full body of zeros, two bytes for each of
  // 176 parameters.
  EXPECT_EQ(global.fromMidiFn.call({}), Bytes(352, 0));

  struct Case {
    std::string name;
    std::vector<Bytes> messages;
    std::size_t from;
    std::string bytes;
  };
  // Parameter n lands at byte 2 * (n - 256), so 300 goes to 88. 255 and 432 lie just outside the
  // range and must leave the first and last pairs at zero. A message without its F7 still counts
  // if it has nine bytes, enough to hold the value; one of eight is ignored.
  const Case cases[] = {
      {"300", {settingsParamMessage(300, 0x11, 0x22)}, 88, "11 22"},
      {"300 short of F7", {{0xF0, 0x18, 0x04, 0x00, 0x03, 0x2C, 0x02, 0x33, 0x44}}, 88, "33 44"},
      {"255", {settingsParamMessage(255, 0x11, 0x22)}, 0, "00 00"},
      {"432", {settingsParamMessage(432, 0x11, 0x22)}, 350, "00 00"},
      {"under 9 bytes", {{0xF0, 0x18, 0x04, 0x00, 0x03, 0x2C, 0x02, 0x33}}, 88, "00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes body = global.fromMidiFn.call(settingsMessages(c.messages));
    ASSERT_EQ(body.size(), 352u);
    EXPECT_EQ(settingsHex(body, c.from, 2), c.bytes);
  }

  Bytes body(Global::bodyCount, 0);
  global.setValue(body, {tune}, -64);
  // Negative values are stored as 14-bit two's complement: 16384 - 64 = 16320 = 127 * 128 + 64,
  // which is 40 7F. Reading has to extend the sign to get -64 back.
  EXPECT_EQ(settingsHex(body, 8, 2), "40 7F");
  EXPECT_EQ(global.getValue(body, {tune}), -64);
  global.setValue(body, {transpose}, 12);
  EXPECT_EQ(settingsHex(body, 10, 2), "0C 00");

  // Numbers no parameter names are kept and written back as they came.
  for (int k = 0; k < Global::bodyCount; ++k) body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((k * 13) & 0x7F);
  const Bytes file = global.fileData(body);
  // The file is a run of parameter messages and not one dump: 176 messages of ten bytes each.
  ASSERT_EQ(file.size(), 1760u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 176u);
  for (std::size_t k = 0; k < messages.size(); ++k) {
    const Bytes m = messages[k].bytes();
    // Messages follow the order of the body, from 256 (00 02) up to 431 (2F 03), with no number
    // left out.
    EXPECT_EQ(m[6] * 128 + m[5], 256 + static_cast<int>(k));
  }
  EXPECT_EQ(global.bodyData(file), body);
  EXPECT_TRUE(global.isValidFileData(file));
  // These lengths are one ten-byte message short of 1760 and one over it.
  EXPECT_FALSE(global.isValidFileData(Bytes(1750, 0)));
  EXPECT_FALSE(global.isValidFileData(Bytes(1770, 0)));
}

TEST(ProteusGlobal, Parameters) {
  const auto& list = Global::parms();
  ASSERT_EQ(list.size(), 67u);
  // Nineteen settings come before the channel strips, and sixteen strips of three parameters bring
  // the list to 19 + 48 = 67.
  EXPECT_EQ(list[19].path, (SynthPath{i(0), midi, on}));
  EXPECT_EQ(list.back().path, (SynthPath{i(15), mix}));
  const auto parms = list.parms();
  EXPECT_EQ(parms.at({ctrl, i(2)}).p, 268);
  EXPECT_EQ(parms.at({foot, i(1)}).p, 271);
  // A strip's parameters are not neighbours in number: strip 5 has its switch at 389 and its mix
  // at 421. From one strip to the next, a setting's number rises by one.
  EXPECT_EQ(parms.at({i(5), mix}).p, 421);
  EXPECT_EQ(parms.at({sp::deviceId}).p, 274);
  EXPECT_EQ(parms.at({channel}).span.dispOff(), 1);

  const auto& global = *Global::patchTruss();
  Bytes body(Global::bodyCount, 0);
  global.setValue(body, {i(5), midi, on}, 1);
  // 389 is stored at 2 * (389 - 256) = 266. In the message below the full number is sent, 3 * 128
  // + 5, as 05 03.
  EXPECT_EQ(settingsHex(body, 266, 2), "01 00");
  FakeEditor editor;
  const auto sent = sentMessages(Global::midiOut(), PatchChange::paramsChange(SynthPathInts{{{i(5), midi, on}, 1}}), body, global, editor);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(hexString(sent[0].first), "F0 18 04 00 03 05 03 01 00 F7");
}

TEST(ProteusTuning, KeysDumpAndSending) {
  const auto& tuning = *Tuning::patchTruss();
  // A key is 12 * octave + note, so octave 10 ends at note 7, key 127. Note 8 would be 128, and
  // the lookup returns null for it.
  EXPECT_EQ(tuning.parm({octave, i(10), note, i(7)})->p, 127);
  EXPECT_EQ(tuning.parm({octave, i(10), note, i(8)}), nullptr);
  EXPECT_EQ(Tuning::parms().size(), 128u);

  Bytes body(Tuning::bodyCount, 0);
  tuning.setValue(body, Tuning::keyPath(61), 3914);
  // unpack14 counts in values, not bytes: index 61 reads bytes 122 and 123.
  EXPECT_EQ(Proteus::unpack14(body, 61), 3914);
  const Bytes file = tuning.fileData(body);
  ASSERT_EQ(file.size(), 262u);
  // A tuning dump is as long as a map dump, so the command byte, 05 here and 07 there, is what
  // tells them apart.
  EXPECT_EQ(settingsHex(file, 0, 5), "F0 18 04 00 05");
  EXPECT_EQ(file.back(), 0xF7);
  EXPECT_EQ(tuning.bodyData(file), body);

  const auto& single = std::get<MidiTransform::Single>(Tuning::midiOut().kind);
  EXPECT_EQ(single.throttle, 300);
  FakeEditor editor;
  const auto sent = sentMessages(Tuning::midiOut(), PatchChange::paramsChange(SynthPathInts{{Tuning::keyPath(61), 3914}}), body, tuning,
                                 editor);
  ASSERT_EQ(sent.size(), 1u);
  // Unlike the map and the global settings, an edit to a single key sends the entire table, the
  // same bytes as the file.
  EXPECT_EQ(sent[0].first, file);
  EXPECT_EQ(sent[0].second, 100);
  // Each request command is one below that of the dump it asks for: 04 for 05, and 06 for 07. The
  // device byte is 00 because this editor has been given no global settings.
  EXPECT_EQ(hexString(joinedBytes(Proteus::request(Tuning::requestCommand).call({}, &editor))), "F0 18 04 00 04 F7");
  EXPECT_EQ(hexString(joinedBytes(Proteus::request(Map::requestCommand).call({}, &editor))), "F0 18 04 00 06 F7");
}

TEST(ProteusSettings, OwnResourcesParse) {
  for (const char* name : {"proteus1-map", "proteus1-global", "proteus1-tuning"}) EXPECT_TRUE(Sablo::Rsrc::find(name, "syx")) << name;
  const Bytes map = Map::patchTruss()->core.initBodyData;
  // Entry k starts at k + 64, which puts entry 127 at 191, the very top of its range.
  for (int k : {0, 5, 127}) EXPECT_EQ(Map::patchTruss()->getValue(map, {i(k)}), k + 64);
  const auto& global = *Global::patchTruss();
  const Bytes settings = global.core.initBodyData;
  EXPECT_EQ(global.getValue(settings, {channel}), 0);
  EXPECT_EQ(global.getValue(settings, {volume}), 127);
  EXPECT_EQ(global.getValue(settings, {sp::deviceId}), 0);
  EXPECT_EQ(global.getValue(settings, {midi, mode}), 2);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(global.getValue(settings, {i(n), midi, on}), 1) << n;
  const Bytes tuning = Tuning::patchTruss()->core.initBodyData;
  // Keys are 64 units apart, so key 127 holds 8128, still under 8191, the largest value two signed
  // seven-bit bytes can carry.
  for (int n : {0, 60, 127}) EXPECT_EQ(Tuning::patchTruss()->getValue(tuning, Tuning::keyPath(n)), 64 * n);
}

}  // namespace ProteusSettingsTests
