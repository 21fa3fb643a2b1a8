/*
 * Checks functions that turn bytes into lists of MIDI messages, and parsers that go back from
 * messages to bytes, against literal frames. A byte transform makes the payload from the body, a
 * builder puts header and end bytes around it, and the result is compared whole or byte by byte.
 * The editor pointer handed to call supplies the device channel; null is a legal argument and
 * gives channel 0. Bank and multi builders run single-body functions over the parts of a larger
 * body and join the messages in order.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace ToMidiFnTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
using Single = ToMidiFn<Bytes>;
using T = ByteTransform;

namespace {
MidiMessage syx(Bytes b) { return MidiMessage::sysex(std::move(b)); }
}  // namespace

TEST(ToMidiFn, OmberlyAndDrellFrames) {
  // The checksum covers the body and not the header byte: 5 + 6 = 0x0B, and 0x80 - 0x0B = 0x75.
  // Counting the 0x02 as well would give 0x73.
  EXPECT_EQ(Single::ombCmd(T::const_({0x02})).call({0x05, 0x06}, nullptr),
            (MidiMessages{syx({0xF0, 0x43, 0x02, 0x05, 0x06, 0x75, 0xF7})}));
  // Only the first header byte counts for parameter and fetch frames.
  EXPECT_EQ(Single::ombParm(T::const_({0x02, 0x55})).call({0x01, 0x02, 0x03}, nullptr),
            (MidiMessages{syx({0xF0, 0x43, 0x12, 0x01, 0x02, 0x03, 0xF7})}));
  // An empty header transform leaves the bare sub-status 0x20, which is channel 0. The body 0x01
  // does not appear, because both transforms are constants.
  EXPECT_EQ(Single::ombFetch(T::const_({}), T::const_({0x09})).call({0x01}, nullptr),
            (MidiMessages{syx({0xF0, 0x43, 0x20, 0x09, 0xF7})}));
  EXPECT_EQ(Single::drellSyx(T::const_({0x01})).call({0x03, 0x40}, nullptr),
            (MidiMessages{syx({0xF0, 0x42, 0x31, 0x03, 0x40, 0xF7})}));
  EXPECT_EQ(Single::ombSyx().call({0x01}, nullptr), (MidiMessages{syx({0xF0, 0x43, 0x01, 0xF7})}));
  // An empty sum must give 0 and not 0x80, which would be a status byte inside the message.
  EXPECT_EQ(Single::ombChecksum({}), 0);

  // The device channel comes from the editor; without one, the default.
  const auto voice = Single::ombCmd(T::chan(0) + T::const_({0x00, 0x01, 0x1B}));
  FakeEditor editor;
  editor.channel = 5;
  const Bytes body(155, 0x01);
  const auto msg = voice.call(body, &editor).at(0).bytes();
  // 163 is 2 start bytes, 4 header bytes, 155 of body, the checksum and F7.
  ASSERT_EQ(msg.size(), 163u);
  EXPECT_EQ((Bytes(msg.begin(), msg.begin() + 6)), (Bytes{0xF0, 0x43, 0x05, 0x00, 0x01, 0x1B}));
  // Index 161 is the checksum, just before F7. The body sums to 155, which leaves 27 modulo 128;
  // 0x100 - 27 = 229, masked to 101, and 155 + 101 = 256 is again a multiple of 128.
  EXPECT_EQ(msg[161], (0x100 - 155 % 128) & 0x7F);
  EXPECT_EQ(voice.call(body, nullptr).at(0).bytes()[2], 0x00);
}

TEST(ToMidiFn, HeaderBytesNeverBecomeStatusBytes) {
  for (const auto& m : {Single::ombCmd(T::const_({0x92})), Single::ombParm(T::const_({0xF5})),
                        Single::ombFetch(T::const_({0xE1})), Single::drellSyx(T::const_({0xD2}))}) {
    const auto bytes = m.call({0x01}, nullptr).at(0).bytes();
    // The first and last bytes are left out, since F0 and F7 are meant to have the top bit set.
    for (std::size_t k = 1; k + 1 < bytes.size(); ++k) EXPECT_LT(bytes[k], 0x80) << k;
  }
}

// The third byte holds a sub-status and a channel: a channel past 15 must not change the
// kind of message (0x20 + 0xF0 would be a parameter change).
TEST(ToMidiFn, OmberlyChannelsStayInTheirNibble) {
  FakeEditor editor;
  editor.channel = 0xF3;
  EXPECT_EQ(Single::ombFetch(T::chan(0), T::const_({0x09})).call({}, &editor).at(0).bytes()[2], 0x23);
  EXPECT_EQ(Single::ombParm(T::chan(0)).call({0x01}, &editor).at(0).bytes()[2], 0x13);
  EXPECT_EQ(Single::ombCmd(T::chan(0) + T::const_({0x09})).call({0x01}, &editor).at(0).bytes()[2], 0x03);
  // A constant header is cut to its low nibble just like an editor's channel: 0x1F keeps 0x0F,
  // giving 0x2F.
  EXPECT_EQ(Single::ombFetch(T::const_({0x1F})).call({}, nullptr).at(0).bytes()[2], 0x2F);
}

TEST(ToMidiFn, ControlAndProgramChanges) {
  const auto cc = Single::cc(EditorValueTransform::basicChannel(9), 7, T::byte(0));
  EXPECT_EQ(cc.call({0x40}, nullptr), (MidiMessages{MidiMessage::cc(0, 7, 0x40)}));  // channel 0 without an editor
  FakeEditor editor;
  editor.channel = 3;
  EXPECT_EQ(cc.call({0x40}, &editor), (MidiMessages{MidiMessage::cc(3, 7, 0x40)}));
  // A value transform that yields no bytes still sends the controller, with value 0.
  EXPECT_EQ(Single::cc(EditorValueTransform::constant(2), 1, T::const_({})).call({}, &editor),
            (MidiMessages{MidiMessage::cc(2, 1, 0)}));
  EXPECT_EQ(Single::cc(EditorValueTransform::constant(2), 64, std::uint8_t{127}).call({}, &editor),
            (MidiMessages{MidiMessage::cc(2, 64, 127)}));
  EXPECT_EQ(Single::pgmChange(EditorValueTransform::basicChannel(0), T::byte(1)).call({0x00, 0x05}, &editor),
            (MidiMessages{MidiMessage::pgmChange(3, 5)}));
}

TEST(ToMidiFn, CompositionStopsAtTheFirstFailure) {
  int bRuns = 0;
  // The body below has one byte, so asking for byte 9 raises the APIError.
  const auto failing = Single::bt(T::byte(9));
  const auto counting = Single::b([&](const Bytes&) {
    ++bRuns;
    return MidiMessages{};
  });
  EXPECT_THROW((failing + counting).call({0x01}, nullptr), APIError);
  EXPECT_EQ(bRuns, 0);
  // Both halves get the same body, and their messages follow in the order of the sum. bt adds no
  // frame of its own, so the transform has to supply F0 and F7 itself.
  EXPECT_EQ((Single::bt(T::ident()) + Single::bt(T::const_({0xF0, 0xF7}))).call({0xF0, 0x01, 0xF7}, nullptr),
            (MidiMessages{syx({0xF0, 0x01, 0xF7}), syx({0xF0, 0xF7})}));
  // The left transform runs first and replaces the body: one byte from index 1 leaves only 0x02.
  EXPECT_EQ((T::bytes(1, 1) >> Single::bt(T::ident())).call({0x01, 0x02}, nullptr), (MidiMessages{syx({0x02})}));
  EXPECT_EQ(Single::e([](const AnySynthEditor* e) { return MidiMessages{MidiMessage::cc(e ? 1 : 0, 0, 0)}; }).call({}, nullptr),
            (MidiMessages{MidiMessage::cc(0, 0, 0)}));
}

TEST(ToMidiFn, BankAndMultiBuilders) {
  const auto perSlot = ToMidiFn<BankBody>::basic([](int slot) {
    return Single::bt(T::const_({static_cast<std::uint8_t>(slot)}) + T::ident());
  });
  EXPECT_EQ(perSlot.call({{0xA}, {0xB}}, nullptr), (MidiMessages{syx({0, 0xA}), syx({1, 0xB})}));
  EXPECT_TRUE(perSlot.call({}, nullptr).empty());
  // The bank is flattened before framing, so two bodies give one message here, unlike the slot
  // builder above.
  const auto whole = ToMidiFn<BankBody>::bodyTransform(
      [](const BankBody& bank) {
        Bytes all;
        for (const auto& b : bank) all.insert(all.end(), b.begin(), b.end());
        return all;
      },
      Single::ombSyx());
  EXPECT_EQ(whole.call({{1}, {2}}, nullptr), (MidiMessages{syx({0xF0, 0x43, 1, 2, 0xF7})}));

  const MultiBody body{{{common}, {0x01}}, {{part, i(0)}, {0x02}}};
  // The body has no lfo part, yet its function still runs and sends 0x07. subpatch, below, sends
  // nothing for a missing path.
  const auto parts = ToMidiFn<MultiBody>::concatFn({{{common}, Single::bt(T::ident())}, {{lfo}, Single::bt(T::const_({0x7}))}});
  EXPECT_EQ(parts.call(body, nullptr), (MidiMessages{syx({0x01}), syx({0x07})}));
  EXPECT_TRUE(ToMidiFn<MultiBody>::subpatch({lfo}, Single::bt(T::ident())).call(body, nullptr).empty());
  EXPECT_EQ(ToMidiFn<MultiBody>::subpatch({part, i(0)}, Single::bt(T::ident())).call(body, nullptr), (MidiMessages{syx({0x02})}));
  const auto single = ToMidiFn<MultiBody>::fromSingle(Single::bt(T::padTo(2)));
  // A filled and an empty body give the same messages, so the multi body does not reach the
  // wrapped function.
  EXPECT_EQ(single.call(body, nullptr), single.call({}, nullptr));
  const auto multiBank = ToMidiFn<MultiBankBody>::basic([](int) { return ToMidiFn<MultiBody>::subpatch({common}, Single::bt(T::ident())); });
  EXPECT_EQ(multiBank.call({body, body}, nullptr).size(), 2u);
}

TEST(FromMidiFn, ParsersWithoutTrusses) {
  EXPECT_EQ(FromMidiFn<Bytes>::const_({0x01}).call({}), (Bytes{0x01}));
  EXPECT_EQ(FromMidiFn<Bytes>::const_({0x01}).call({syx({0xF0, 0xF7})}), (Bytes{0x01}));
  // With no messages the transform still runs, on empty bytes, and pads them to two zeros.
  EXPECT_EQ(FromMidiFn<Bytes>::bt(T::padTo(2)).call({}), (Bytes{0x00, 0x00}));
  // Messages are joined before the transform: F0 01 02 F7 from index 1 up to and including the
  // last byte, which -1 names.
  EXPECT_EQ(FromMidiFn<Bytes>::bt(T::bytes(1, -1)).call({syx({0xF0, 0x01}), syx({0x02, 0xF7})}), (Bytes{0x01, 0x02, 0xF7}));

  // Of ten bytes, 2 to -3 keeps indices 2 through 7, the values 1 to 6, which then split into
  // threes. The 7 and F7 at the end are dropped.
  const auto chunked = FromMidiFn<BankBody>::singleMsg(T::bytes(2, -3), 3);
  EXPECT_EQ(chunked.call({syx({0xF0, 0x43, 1, 2, 3, 4, 5, 6, 7, 0xF7})}), (BankBody{{1, 2, 3}, {4, 5, 6}}));
  const auto keyed = FromMidiFn<MultiBody>::bankLikeSingleMsg(T::ident(), 2, {key});
  EXPECT_EQ(keyed.call({syx({0xF0, 1, 2, 0xF7})}), (MultiBody{{{key, i(0)}, {0xF0, 1}}, {{key, i(1)}, {2, 0xF7}}}));
}

TEST(FromMidiFn, Chunks) {
  Bytes ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(compactData(ten, 2, 4), (std::vector<Bytes>{{2, 3, 4, 5}, {6, 7, 8, 9}}));
  // Nine bytes less the offset of 2 leave seven: one full chunk of four, and the remaining three
  // are dropped rather than returned short.
  EXPECT_EQ(compactData(Bytes(ten.begin(), ten.end() - 1), 2, 4), (std::vector<Bytes>{{2, 3, 4, 5}}));
  EXPECT_TRUE(compactData(ten, 10, 4).empty());
  // A chunk size of 0 must give an empty result and come to an end.
  EXPECT_TRUE(compactData(ten, 0, 0).empty());
  EXPECT_EQ(FromMidiFn<BankBody>::makeChunks(ten, 8, 2), (std::vector<Bytes>{{8, 9}}));
}

}  // namespace ToMidiFnTests
