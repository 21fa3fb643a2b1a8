/*
 * Pins the exact bytes of three kinds of MIDI message: bulk dumps, dump requests and parameter
 * changes. The tests call a transform with a body and an optional editor, then compare the message
 * that comes back. The editor supplies the device number: a stored 1 goes out as low nibble 0, and
 * with no editor the nibble is F. The bank fetch is checked as a list of steps, where requests
 * alternate with waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77MultiFramingTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using zv::testing::FakeEditor;

namespace {

FakeEditor deviceOne() {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 1}});
  return editor;
}

// Unwraps a result that must be a single message. It uses EXPECT because the ASSERT macros return
// without a value and need a void function; an empty list therefore yields empty bytes and the
// test goes on to fail its comparison.
Bytes only(const MidiMessages& messages) {
  EXPECT_EQ(messages.size(), 1u);
  return messages.empty() ? Bytes{} : messages[0].bytes();
}

Bytes header(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

TEST(TG77MultiFraming, BulkDumps) {
  EXPECT_EQ(only(bulkToMidi(ByteTransform::ident()).call({}, nullptr)), (Bytes{0xF0, 0x43, 0x0F, 0x7A, 0x00, 0x00, 0x00, 0xF7}));

  // A stored location: header, 14 zeros, 00 m, the body; count and checksum over all of it.
  const FakeEditor editor = deviceOne();
  const Bytes body(200, 0x01);
  const Bytes m = only(bulkToMidi(9, "LM  8101PN").call(body, &editor));
  // Ten header characters, 14 zeros, 2 location bytes and 200 body bytes make 226, sent as 0x01
  // 0x62 (1 * 128 + 98). Six bytes before them and two after give 234.
  ASSERT_EQ(m.size(), 234u);
  EXPECT_EQ(Bytes(m.begin(), m.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x7A, 0x01, 0x62}));
  EXPECT_EQ(Bytes(m.begin() + 6, m.begin() + 16), header("LM  8101PN"));
  EXPECT_EQ(Bytes(m.begin() + 16, m.begin() + 30), Bytes(14, 0));
  EXPECT_EQ(m[30], 0x00);
  EXPECT_EQ(m[31], 9);
  int sum = 0;
  // Runs from the header text through the checksum and leaves out F7. The checksum is the value
  // that brings the low seven bits of this sum to zero.
  for (std::size_t k = 6; k < m.size() - 1; ++k) sum += m[k];
  EXPECT_EQ(sum & 0x7F, 0) << "checksum";

  // Two 7-bit bytes cannot count more than 16383 data bytes: such a dump is refused, not cut.
  EXPECT_EQ(only(bulkToMidi(ByteTransform::ident()).call(Bytes(16383, 0), nullptr)).size(), 16391u);
  EXPECT_THROW(bulkToMidi(ByteTransform::ident()).call(Bytes(16384, 0), nullptr), APIError);
}

TEST(TG77MultiFraming, Requests) {
  const FakeEditor editor = deviceOne();
  Bytes expected{0xF0, 0x43, 0x20, 0x7A, 0x4C, 0x4D, 0x20, 0x20, 0x38, 0x31, 0x30, 0x31, 0x56, 0x43};
  expected.insert(expected.end(), 14, 0x00);
  expected.insert(expected.end(), {0x7F, 0x00, 0xF7});
  // With true, location 5 is not sent; 7F 00 stands in its place.
  const Bytes editBuffer = only(fetchRequest("LM  8101VC", 5, true).call({}, &editor));
  EXPECT_EQ(editBuffer.size(), 31u);
  EXPECT_EQ(editBuffer, expected);
  const Bytes stored = only(fetchRequest("LM  8101SY", 5, false).call({}, nullptr));
  EXPECT_EQ(stored[2], 0x2F) << "no editor: device byte 0F";
  EXPECT_EQ(Bytes(stored.end() - 3, stored.end()), (Bytes{0x00, 0x05, 0xF7}));

  // The bank fetch asks slot by slot and waits between them.
  FakeEditor bankEditor = deviceOne();
  bankEditor.trusses[{bank}] = voiceBankTruss();
  const auto steps = fetchSteps(bankFetch("LM  8101VC", RxMidi::FetchIntent::gtEq(221)), bankEditor, {bank});
  ASSERT_TRUE(steps);
  // A request and a wait for each of 64 slots, so steps 34 and 35 belong to slot 17, which is
  // 0x11.
  ASSERT_EQ(steps->size(), 128u);
  const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&(*steps)[34].kind);
  ASSERT_NE(request, nullptr);
  const Bytes slot17 = request->message.bytes();
  ASSERT_EQ(slot17.size(), 31u);
  EXPECT_EQ(Bytes(slot17.begin(), slot17.begin() + 14), Bytes(expected.begin(), expected.begin() + 14));
  EXPECT_EQ(Bytes(slot17.end() - 3, slot17.end()), (Bytes{0x00, 0x11, 0xF7}));
  ASSERT_TRUE(request->intent);
  const auto* atLeast = std::get_if<RxMidi::FetchIntent::GtEq>(&request->intent->kind);
  ASSERT_NE(atLeast, nullptr);
  EXPECT_EQ(atLeast->count, 221);
  const auto* wait = std::get_if<RxMidi::FetchCommand::Wait>(&(*steps)[35].kind);
  ASSERT_NE(wait, nullptr);
  EXPECT_DOUBLE_EQ(wait->seconds, 0.2);
}

TEST(TG77MultiFraming, ParameterChanges) {
  const FakeEditor editor = deviceOne();
  const auto sent = [&](const Parm& parm, const Bytes& body) {
    const auto built = paramChange({volume}, &parm, 0);
    EXPECT_TRUE(built);
    EXPECT_EQ(built->second, 10);
    return only(built->first.call(body, &editor));
  };
  Bytes body(8, 0);
  // Above 0x7F, so it has to travel as two 7-bit bytes: 01 05.
  body[3] = 0x85;
  body[4] = 0x12;
  body[5] = 0x07;
  body[6] = 0x6E;

  const Parm plain = Parm::make(std::nullopt, {volume}, 3, 0x0102, std::nullopt, {{0, 3}});
  EXPECT_EQ(sent(plain, body), (Bytes{0xF0, 0x43, 0x10, 0x34, 0x01, 0x02, 0x00, 0x03, 0x01, 0x05, 0xF7}));
  // Extra 1 is 2 here, so body bytes 5 and 6 fill the two value bytes as they stand, 07 6E.
  const Parm wide = Parm::make(std::nullopt, {volume}, 5, 0x0F00, std::nullopt, {{0, 0x1234}, {1, 2}});
  EXPECT_EQ(sent(wide, body), (Bytes{0xF0, 0x43, 0x10, 0x34, 0x0F, 0x00, 0x12, 0x34, 0x07, 0x6E, 0xF7}));
  const Parm bare = Parm::make(std::nullopt, {volume}, 4);
  EXPECT_EQ(sent(bare, body), (Bytes{0xF0, 0x43, 0x10, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0xF7}));

  // An index past the body builds nothing.
  const Parm past = Parm::make(std::nullopt, {volume}, 8, 0x0100, std::nullopt, {{0, 1}});
  // Building succeeds because the body is not read yet; byte 8 of an eight-byte body is missed
  // when the transform is called.
  const auto built = paramChange({volume}, &past, 0);
  ASSERT_TRUE(built);
  EXPECT_THROW(built->first.call(body, &editor), APIError);
}

}  // namespace TG77MultiFramingTests
