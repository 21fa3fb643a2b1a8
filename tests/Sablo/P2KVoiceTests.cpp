// The Proteus 2000 family's preset: the dump written and read (header counts, sections,
// layers), parameter edits applied on top, completeness, the messages an edit sends, the fetches,
// the user banks of 128 and the randomizer.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace P2K = Sablo::P2K;
namespace Voice = Sablo::P2K::Voice;
using zv::testing::FakeEditor;
using zv::testing::sentMessages;

namespace {

// One truss for ROM 4 serves the tests that need no other ROM; it is made on first use and kept.
const P2K::TrussRef& voice() {
  static const auto truss = Voice::patchTruss(4);
  return truss;
}

// The same seed gives the same body again, so a test can call this twice instead of keeping a
// copy. Drawing below 128 keeps the top bit clear, as data bytes inside a sysex message must have
// it.
Bytes seededBody(std::uint32_t seed) {
  const auto random = zv::testing::seeded(seed);
  Bytes body(Voice::bodyByteCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(random(128));
  return body;
}

/// A dump whose header announces `counts` (the 4 preset ranges, the layer count, the 5 layer
/// ranges) over `data`.
MidiMessages dumpWith(const std::vector<int>& counts, const Bytes& data) {
  // 7F 7F in the place of the preset number stands for the edit buffer, the number -1 in 14 bits.
  Bytes header{0x10, 0x03, 0x7F, 0x7F};
  // The size is taken from the data given, so it stays true even where the counts that follow
  // disagree with it. It goes out in four 7-bit bytes, lowest first: 1494 = 11 * 128 + 86 becomes
  // 56 0B 00 00.
  const auto size = P2K::bytes28(static_cast<int>(data.size()));
  header.insert(header.end(), size.begin(), size.end());
  for (const int c : counts) {
    const Bytes two = P2K::bytes14(c);
    header.insert(header.end(), two.begin(), two.end());
  }
  header.insert(header.end(), {0, 0});
  return P2K::presetDumpMsgs(header, data, 0);
}

Bytes joined(const MidiMessages& messages) { return joinedBytes(messages); }

MidiMessages edits(const P2K::ParmValuePairs& pairs) { return P2K::paramEditMsg(pairs).call({}, nullptr); }

/// The dump as its layout describes it, of transforms: the header in the frame, then each
/// 244-byte slice of the body numbered and summed in the frame.
MidiMessages dumpLayout(int preset, int final, const Bytes& body, const AnySynthEditor* editor) {
  Bytes header{0x10, 0x03};
  const Bytes number = P2K::bytes14(preset);
  // The size is fixed at 1494 whatever the length of the body, so the empty and the longer bodies
  // below get the same header as a whole preset.
  const auto byteCount = P2K::bytes28(1494);
  header.insert(header.end(), number.begin(), number.end());
  header.insert(header.end(), byteCount.begin(), byteCount.end());
  for (const int count : {52, 19, 16, 20, 4, 31, 3, 10, 42, 72, final}) {
    const Bytes two = P2K::bytes14(count);
    header.insert(header.end(), two.begin(), two.end());
  }
  // Takes only the slice, so the command bytes and the packet number are outside the checksum.
  const auto sum = ByteTransform::b([](const Bytes& slice) { return Bytes{P2K::checksum(slice)}; });
  std::vector<ToMidiFn<Bytes>> messages{ToMidiFn<Bytes>::bt(ByteTransform::const_(header) >> P2K::sysexWrapBytes())};
  // Packets count from 1, and this number hides the preset's bytes of the same name. An empty body
  // gives no packet and leaves the header alone; 1494 bytes give six full slices and one of 30.
  for (int start = 0, number = 1; start < static_cast<int>(body.size()); start += 244, ++number) {
    const auto slice = ByteTransform::bytes(start, std::min(244, static_cast<int>(body.size()) - start));
    messages.push_back(ToMidiFn<Bytes>::bt(
        (ByteTransform::const_(Bytes{0x10, 0x04}) + ByteTransform::const_(P2K::bytes14(number)) + slice + (slice >> sum)) >>
        P2K::sysexWrapBytes()));
  }
  return ToMidiFn<Bytes>::concat(std::move(messages)).call(body, editor);
}

}  // namespace

TEST(P2KVoice, DumpWrittenAndReadBack) {
  const Bytes body = seededBody(1494);
  const auto messages = Voice::toMidi().call(body, nullptr);
  ASSERT_EQ(messages.size(), 8u);
  std::vector<std::size_t> sizes;
  for (const auto& m : messages) sizes.push_back(m.bytes().size());
  // The header is 30 bytes in a frame of 6. A packet adds 11 bytes to its slice: the frame, 10 04,
  // two for its number and one for the checksum. So 244 becomes 255 and the last 30 become 41,
  // 1607 in all.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{36, 255, 255, 255, 255, 255, 255, 41}));
  EXPECT_EQ(joined(messages).size(), static_cast<std::size_t>(Voice::dumpCount));
  EXPECT_EQ(Voice::fromMidi().call(messages), body);
  EXPECT_TRUE(Voice::isCompleteDump(joined(messages)));

  // 133 is 1 * 128 + 5 and appears as 05 01, low seven bits first, where the edit buffer's header
  // below has 7F 7F.
  const auto written = Voice::dumpHeader(133, 0);
  const Bytes header(written.begin(), written.end());
  EXPECT_EQ(hexString(header), "10 03 05 01 56 0B 00 00 34 00 13 00 10 00 14 00 04 00 1F 00 03 00 0A 00 2A 00 48 00 00 00");
  EXPECT_EQ(hexString(messages[0].bytes()),
            "F0 18 0F 00 55 10 03 7F 7F 56 0B 00 00 34 00 13 00 10 00 14 00 04 00 1F 00 03 00 0A 00 2A 00 48 00 00 00 F7");

  // Our initial preset.
  const Bytes init = voice()->core.initBodyData;
  EXPECT_EQ(voice()->getName(init), "Init Preset");
  // The initial body must hold a legal value for every parameter of the truss, not just for those
  // named below.
  for (const auto& [path, parm] : voice()->parms) {
    const auto value = voice()->getValue(init, path);
    ASSERT_TRUE(value);
    EXPECT_GE(*value, parm.span.range().lo) << path.stringPath();
    EXPECT_LE(*value, parm.span.range().hi) << path.stringPath();
  }
  EXPECT_EQ(voice()->getValue(init, {layer, i(3), velo, hi}), 127);
  EXPECT_EQ(voice()->getValue(init, {sp::link, i(1), preset}), -1);
}

TEST(P2KVoice, DumpsAreTheFramesTheirLayoutDescribes) {
  FakeEditor three, wide;
  three.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
  // 300 does not fit in the single 7-bit byte a device id has in the frame; the two ways of
  // building a dump must still treat it alike.
  wide.setPatch({global}, SynthPathInts{{{deviceId}, 300}});
  Bytes topBits = seededBody(5);
  // Sets the top bit in every third byte, giving values that a sysex data byte cannot carry as
  // they are.
  for (std::size_t k = 0; k < topBits.size(); k += 3) topBits[k] |= 0x80;
  Bytes pastASlice = seededBody(6);
  // 244 + 1 bytes, the shortest body that needs a second packet.
  pastASlice.resize(245);
  const std::pair<const char*, Bytes> bodies[] = {
      {"empty", {}},
      {"one slice", Bytes(244, 0x11)},
      {"a byte past a slice", pastASlice},
      {"a preset", seededBody(7)},
      {"top bits set", topBits},
      {"longer", Bytes(1800, 0x7F)},
  };
  for (const auto& [what, body] : bodies) {
    // The casts give the list a single element type; a null pointer and pointers to FakeEditor
    // would not deduce one.
    for (const AnySynthEditor* editor : {static_cast<const AnySynthEditor*>(nullptr), static_cast<const AnySynthEditor*>(&three),
                                         static_cast<const AnySynthEditor*>(&wide)}) {
      // 16383 is the largest number 14 bits hold and 20000 lies beyond it, so the pairs also cover
      // how numbers out of range are cut. A last value of 200 needs both of its bytes.
      for (const auto& [preset, final] :
           {std::pair{-1, 0}, std::pair{0, 1}, std::pair{133, 0}, std::pair{16383, 200}, std::pair{20000, 0}}) {
        SCOPED_TRACE(std::string(what) + " " + std::to_string(preset) + " " + std::to_string(final));
        EXPECT_EQ(Voice::dumpToMidi(preset, final).call(body, editor), dumpLayout(preset, final, body, editor));
      }
    }
  }
  // The slot's number is used as the preset number unchanged, with no offset for a bank.
  EXPECT_EQ(Voice::bankSlotToMidi(77).call(seededBody(8), &three), dumpLayout(77, 0, seededBody(8), &three));
  EXPECT_EQ(Voice::toMidi().call(seededBody(9), nullptr), dumpLayout(-1, 0, seededBody(9), nullptr));
}

TEST(P2KVoice, ReaderFollowsTheHeadersCounts) {
  const std::vector<int> standard{52, 19, 16, 20, 4, 31, 3, 10, 42, 72};
  const Bytes body = seededBody(3);
  const Bytes layerData(body.begin() + 230, body.end());
  struct Case {
    const char* what;
    MidiMessages messages;
    std::function<void(const Bytes&)> check;
  };
  // The first range ends at 16 + 52 * 2 = 120. A header announcing 60 values there has 16 more
  // bytes at that place, which the reader has to skip for the following ranges to land where they
  // belong.
  Bytes longFirst(body.begin(), body.begin() + 120);
  longFirst.insert(longFirst.end(), 16, 0x55);  // the 8 values this system does not know
  longFirst.insert(longFirst.end(), body.begin() + 120, body.end());
  // The fifth layer repeats the bytes of the first, 230 to 545. The body has room for four, so it
  // must be dropped without disturbing them.
  Bytes fiveLayers = body;
  fiveLayers.insert(fiveLayers.end(), body.begin() + 230, body.begin() + 546);
  auto closed = dumpWith(standard, body);
  closed[0] = MidiMessage::sysex([&] {
    Bytes b = closed[0].bytes();
    // Index 6 is the byte after the command 10, past the five frame bytes; it turns 10 03 into 10
    // 01, and the rest of the header stays the same.
    b[6] = 0x01;
    return b;
  }());
  const Case cases[] = {
      {"60 values in the first range", dumpWith({60, 19, 16, 20, 4, 31, 3, 10, 42, 72}, longFirst),
       [&](const Bytes& read) { EXPECT_EQ(read, body); }},
      {"2 layers", dumpWith({52, 19, 16, 20, 2, 31, 3, 10, 42, 72}, Bytes(body.begin(), body.begin() + 862)),
       [&](const Bytes& read) {
         // Two layers end at 230 + 2 * 316 = 862. The 632 bytes of the other two keep the zeros
         // the reader starts from.
         EXPECT_EQ(Bytes(read.begin(), read.begin() + 862), Bytes(body.begin(), body.begin() + 862));
         EXPECT_EQ(Bytes(read.begin() + 862, read.end()), Bytes(632, 0));
       }},
      {"5 layers", dumpWith({52, 19, 16, 20, 5, 31, 3, 10, 42, 72}, fiveLayers), [&](const Bytes& read) { EXPECT_EQ(read, body); }},
      {"16383 layers, four of them sent", dumpWith({52, 19, 16, 20, 16383, 31, 3, 10, 42, 72}, body),
       [&](const Bytes& read) { EXPECT_EQ(read, body); }},
      {"a closed header", closed, [&](const Bytes& read) { EXPECT_EQ(read, body); }},
      {"no messages", {}, [](const Bytes& read) { EXPECT_EQ(read, Bytes(1494, 0)); }},
      {"packets without a header", MidiMessages(closed.begin() + 1, closed.end()),
       [](const Bytes& read) { EXPECT_EQ(read, Bytes(1494, 0)); }},
      {"data shorter than a name", dumpWith(standard, Bytes(10, 1)), [](const Bytes& read) { EXPECT_EQ(read, Bytes(1494, 0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes read = Voice::fromMidi().call(c.messages);
    // The result has the full length whatever came in, even with no messages at all.
    ASSERT_EQ(read.size(), 1494u);
    c.check(read);
  }

  // Complete once the packets hold what the header announces, in any order.
  auto whole = dumpWith(standard, body);
  EXPECT_TRUE(Voice::isComplete(whole));
  // The header still comes first here; only the packets behind it are shuffled.
  EXPECT_TRUE(Voice::isComplete({whole[0], whole[7], whole[3], whole[1], whole[2], whole[4], whole[5], whole[6]}));
  Bytes lastShort = whole[7].bytes();
  // The message ends with its last data byte, the checksum and F7, so this takes out one data byte
  // and leaves 1493 of the 1494 announced.
  lastShort.erase(lastShort.end() - 3);
  whole[7] = MidiMessage::sysex(lastShort);
  EXPECT_FALSE(Voice::isComplete(whole));
  EXPECT_FALSE(Voice::isComplete(MidiMessages(whole.begin() + 1, whole.end())));
  // This header breaks off after the first of its four size bytes, so there is no size to compare
  // with.
  EXPECT_FALSE(Voice::isComplete({P2K::sysex({0x10, 0x03, 0x7F, 0x7F, 0x56}, 0)}));
}

TEST(P2KVoice, ParameterEditsOnTop) {
  struct Case {
    const char* what;
    P2K::ParmValuePairs pairs;
    int byte;
    std::optional<int> value;  // none: the body stays zero
  };
  // 898 selects the layer that later layer numbers go to. 1409 is a layer's first value, so with
  // layer 2 it lands at 230 + 2 * 316 = 862. A layer past 3 makes the write disappear, while a
  // negative one counts as 0. Preset numbers such as 930 have a fixed place.
  const Case cases[] = {
      {"layer 2", {{898, 2}, {1409, 5}}, 862, 5},
      {"no layer 7", {{898, 7}, {1409, 5}}, 862, std::nullopt},
      {"a negative layer is layer 0", {{898, -3}, {1409, 5}}, 230, 5},
      {"preset level", {{897, -1}, {930, -1}}, 46, -1},
      {"layer 3's last", {{898, 3}, {1992, -100}}, 1492, -100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes read = Voice::fromMidi().call(edits(c.pairs));
    if (c.value) {
      EXPECT_EQ(P2K::signedValue14(read, c.byte), c.value);
    } else {
      // Compares the whole body, so a write that strayed to some other layer would show as well.
      EXPECT_EQ(read, Bytes(1494, 0));
    }
  }
  // A name character keeps its low 7 bits; the layer select holds across messages; edits
  // after a dump land on it.
  EXPECT_EQ(Voice::fromMidi().call(edits({{900, 200}}))[1], 72);
  // The select and the value are in separate messages on purpose: 1410 is byte 2 of a layer, and
  // with layer 1 still chosen it lands at 546 + 2.
  auto list = edits({{898, 1}});
  const auto more = edits({{1410, -20}});
  list.insert(list.end(), more.begin(), more.end());
  EXPECT_EQ(P2K::signedValue14(Voice::fromMidi().call(list), 546 + 2), -20);
  auto dumped = Voice::toMidi().call(seededBody(8), nullptr);
  dumped.insert(dumped.end(), more.begin(), more.end());
  // No layer has been selected after this dump, so the edit goes to layer 0: 230 + 2 = 232.
  EXPECT_EQ(P2K::signedValue14(Voice::fromMidi().call(dumped), 232), -20);
}

TEST(P2KVoice, MessagesOfAnEdit) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
  const Bytes body(1494, 0);
  struct Case {
    const char* what;
    SynthPath path;
    int value;
    const char* sent;
  };
  // After the frame come the command 01, the count of 14-bit words and the number and value pairs.
  // 01 07 7F 7F sets 897 to -1 first. A layer's parameter then selects its layer, 02 07 02 00,
  // before 1538 as 02 0C gets 200 as 48 01; that makes 6 words. A preset parameter has no select
  // and needs 4.
  const Case cases[] = {
      {"a layer's filter", {layer, i(2), filter, freq}, 200, "F0 18 0F 03 55 01 06 01 07 7F 7F 02 07 02 00 02 0C 48 01 F7"},
      {"a preset parameter", {tempo, offset}, -1, "F0 18 0F 03 55 01 04 01 07 7F 7F 22 07 7F 7F F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sent = sentMessages(Voice::patchTransform(), PatchChange::paramsChange(SynthPathInts{{c.path, c.value}}), body, *voice(),
                                   editor);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(hexString(sent[0].first), c.sent);
    EXPECT_EQ(sent[0].second, 10);
  }

  Bytes named = body;
  // The transform is given the body as it is after the change, so the name has to be in it
  // already.
  voice()->setName(named, "ABC");
  const auto rename = sentMessages(Voice::patchTransform(), PatchChange::nameChange({}, "ABC"), named, *voice(), editor);
  ASSERT_EQ(rename.size(), 1u);
  const Bytes& m = rename[0].first;
  // One message holds the whole name: 897 and the 16 characters 899 to 914 make 17 pairs of 4
  // bytes, 68, with 7 bytes in front and F7 behind. Its word count is 34, or 22 in hex.
  ASSERT_EQ(m.size(), 76u);
  EXPECT_EQ(hexString(Bytes(m.begin(), m.begin() + 23)), "F0 18 0F 03 55 01 22 01 07 7F 7F 03 07 41 00 04 07 42 00 05 07 43 00");
  // The last pair is number 914 with a space, which pads the short name to 16 characters.
  EXPECT_EQ(hexString(Bytes(m.end() - 5, m.end())), "12 07 20 00 F7");

  // Eight values at once: the whole preset to the edit buffer.
  SynthPathInts eight;
  // Eight changed values bring the eight messages of a dump, a header and seven packets, where a
  // single value above took one edit message.
  for (int k = 0; k < 8; ++k) eight.set({ctrl, i(k)}, 1);
  EXPECT_EQ(sentMessages(Voice::patchTransform(), PatchChange::paramsChange(eight), body, *voice(), editor).size(), 8u);

  EXPECT_EQ(hexString(joined(Voice::requestToMidi(-1).call({}, &editor))), "F0 18 0F 03 55 11 04 7F 7F 00 00 F7");
  // 300 = 2 * 128 + 44 goes out as 2C 02, and without an editor the device id is 0.
  EXPECT_EQ(hexString(joined(Voice::requestToMidi(300).call({}, nullptr))), "F0 18 0F 00 55 11 04 2C 02 00 00 F7");
}

TEST(P2KVoice, UserBanks) {
  const auto userBank = Voice::bankTruss(voice());
  BankBody bodies;
  for (int k = 0; k < 128; ++k) bodies.push_back(seededBody(static_cast<std::uint32_t>(k)));
  const Bytes file = userBank->fileData(bodies);
  // 128 dumps of 1607 bytes.
  ASSERT_EQ(file.size(), 205696u);
  EXPECT_EQ(userBank->bodyData(file), bodies);
  EXPECT_TRUE(Voice::isCompleteBank(file));
  // This cut falls inside a dump, 65 bytes before the end of the 64th. The next two checks use
  // whole dumps, 127 and 129 of them: a bank is complete with exactly 128.
  EXPECT_FALSE(Voice::isCompleteBank(Bytes(file.begin(), file.begin() + 102783)));
  EXPECT_FALSE(Voice::isCompleteBank(Bytes(file.begin(), file.end() - Voice::dumpCount)));
  Bytes extra = file;
  extra.insert(extra.end(), file.begin(), file.begin() + Voice::dumpCount);
  EXPECT_FALSE(Voice::isCompleteBank(extra));

  // One dump for preset 300 fills slot 44; the edit buffer's lands in slot 127.
  const Bytes one = joined(Voice::dumpToMidi(300, 0).call(bodies[3], nullptr));
  // The slot is the preset number modulo 128: 300 - 256 = 44. The edit buffer's 16383 leaves 127.
  const BankBody slot44 = userBank->bodyData(one);
  EXPECT_EQ(slot44[44], bodies[3]);
  // The slots no dump fills hold the initial preset.
  EXPECT_EQ(slot44[43], voice()->core.initBodyData);
  const BankBody slot127 = userBank->bodyData(joined(Voice::toMidi().call(bodies[9], nullptr)));
  EXPECT_EQ(slot127[127], bodies[9]);

  // Each slot reads its dump and what follows it up to the next, as a preset alone would: a
  // second dump for a slot reads anew, with nothing left of the first.
  const auto dumpOf = [](int preset, const Bytes& body) { return Voice::dumpToMidi(preset, 0).call(body, nullptr); };
  const MidiMessages stray = edits({{898, 2}, {1409, 9}});
  // 133 falls in slot 5 just as preset 5 does. Its packets hold only 300 bytes, so anything left
  // over from bodies[1] would show in the rest of the slot.
  MidiMessages again = dumpOf(133, Bytes(300, 0x22));
  again.insert(again.end(), stray.begin(), stray.end());
  // Starts with edits that no dump precedes; they belong to no slot and must not change one.
  MidiMessages messages = stray;
  for (const MidiMessages& part : {dumpOf(5, bodies[1]), again, dumpOf(6, bodies[2])})
    messages.insert(messages.end(), part.begin(), part.end());
  const BankBody read = userBank->bodyData(joined(messages));
  EXPECT_EQ(read[5], Voice::fromMidi().call(again));
  EXPECT_EQ(read[6], bodies[2]);
  EXPECT_EQ(read[4], voice()->core.initBodyData);
  // Reading the messages one by one has to give the same bank as reading them as joined bytes.
  EXPECT_EQ(userBank->fromMidiFn.call(messages), read);

  // Bank 3 asks for presets 384...511, each until its dump is whole.
  const auto steps = fetchSteps(Voice::fetchTransform(3), FakeEditor{}, {bank, patch, i(3)});
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 128u);
  // get_if gives null if a step is of another kind, which the next check turns into a plain
  // failure.
  const auto* first = std::get_if<RxMidi::FetchCommand::RequestMsg>(&steps->front().kind);
  const auto* last = std::get_if<RxMidi::FetchCommand::RequestMsg>(&steps->back().kind);
  ASSERT_TRUE(first && last);
  // 384 is 3 * 128 + 0 and goes out as 00 03; 511 is 3 * 128 + 127 and goes out as 7F 03.
  EXPECT_EQ(hexString(first->message.bytes()), "F0 18 0F 00 55 11 04 00 03 00 00 F7");
  EXPECT_EQ(hexString(last->message.bytes()), "F0 18 0F 00 55 11 04 7F 03 00 00 F7");

  // Slot 5 of bank 1 goes out as user preset 133, 150 ms after each message.
  const auto sent = sentMessages(Voice::bankTransform(1), BankChange::patchChange({{5, std::make_shared<zv::testing::FakePatch>()}}),
                                 bodies, FakeEditor{});
  // Only the changed slot is sent, as the eight messages of its dump.
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(hexString(Bytes(sent[0].first.begin() + 5, sent[0].first.begin() + 9)), "10 03 05 01");
  for (const auto& [bytes, pause] : sent) EXPECT_EQ(pause, 150);
}

TEST(P2KVoice, RandomPresets) {
  struct Case {
    int rom;
    std::optional<int> instrument;  // none: any of the ROM's, never 0
  };
  // ROM 4 may draw any instrument from 1 to 1210, while ROM 5 must give instrument 1 every time.
  for (const Case c : {Case{4, std::nullopt}, Case{5, 1}}) {
    SCOPED_TRACE(c.rom);
    const auto truss = Voice::patchTruss(c.rom);
    const auto parms = truss->parms;
    // While this object lives, randomize() draws from the seeded source, so a failing round comes
    // back the same on the next run.
    ScopedRandomSource source(zv::testing::seeded(static_cast<std::uint32_t>(c.rom)));
    for (int round = 0; round < 100; ++round) {
      const SynthPathInts values = truss->randomize();
      // The inner parentheses are needed: braces do not shield a comma from the preprocessor,
      // which would split the macro's argument there.
      EXPECT_EQ((values[{arp, on}]), 0);
      EXPECT_EQ((values[{sp::link, i(0), preset}]), -1);
      // A pattern its ROM has: the user memory holds 100.
      const int arpRom = values[{arp, pattern, bank}].value_or(-99);
      // An index that fits one bank may be too large for another, so the limit depends on the bank
      // drawn in the same round: below 100 in user memory, below 300 elsewhere.
      EXPECT_LT((*values[{arp, pattern}]), arpRom == P2K::userRomId ? 100 : 300) << arpRom;
      for (int n = 0; n < 4; ++n) {
        // Puts the layer in front of a path and looks it up; the result is an optional, empty if
        // randomize() left the value out.
        const auto at = [&values, n](SynthPath path) {
          SynthPath full{layer, i(n)};
          full.append(path);
          return values[full];
        };
        EXPECT_EQ(at({instr, bank}), c.rom);
        if (c.instrument) {
          EXPECT_EQ(at({instr}), c.instrument);
        } else {
          EXPECT_GE(*at({instr}), 1);
          EXPECT_LE(*at({instr}), 1210);
        }
        EXPECT_EQ(at({velo, hi}), 127);
        EXPECT_EQ(at({cross, lo}), 0);
        EXPECT_EQ(at({mtrx, i(23), amt}), 0);
        EXPECT_GE(*at({env, i(0), attack, i(0), level}), 60);
        EXPECT_LE(*at({env, i(0), attack, i(0), rate}), 20);
        EXPECT_EQ(at({env, i(0), release, i(1), level}), 0);
      }
      // Beyond the special cases above, no parameter may be left without a value, and each value
      // has to fit its span.
      for (const auto& [path, parm] : parms) {
        const auto value = values[path];
        ASSERT_TRUE(value) << path.stringPath();
        const auto range = parm.span.range();
        ASSERT_TRUE(*value >= range.lo && *value <= range.hi) << path.stringPath() << " " << *value;
        // Being between lo and hi is not enough for a list of options, which need not have an
        // entry for each number in between.
        if (parm.span.isOptions()) {
          ASSERT_TRUE(parm.span.options().contains(*value)) << path.stringPath() << " " << *value;
        }
      }
    }
  }
}

}  // namespace P2KVoiceTests
