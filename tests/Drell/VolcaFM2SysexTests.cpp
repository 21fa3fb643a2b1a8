// The volca FM2's message frame and dump builders, and the settings the application keeps for
// it with their page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFM2SysexTests {

using namespace zv;
using namespace zv::sp;
namespace FM2 = Drell::VolcaFM2;
using T = ByteTransform;

TEST(VolcaFM2Sysex, DumpsAndRequestsAreFramedOnTheChannel) {
  // The channel is counted from 0 and added to 0x30 in the third byte, so 15 gives 0x3F. The cases
  // with a null editor get channel 0, hence 0x30.
  zv::testing::FakeEditor onSixteen;
  onSixteen.channel = 15;
  struct Case {
    const char* what;
    ToMidiFn<Bytes> builder;
    Bytes body;
    const AnySynthEditor* editor;
    std::size_t size;
    Bytes head;
  };
  // A voice of 140 bytes is 20 groups of seven, packed to 160, and 7 + 160 + 1 = 168. The 141-byte
  // body packs to 162, two more than fit, yet the message must still end in F7. Slot dumps take
  // the same size argument and come out one byte longer.
  const Case cases[] = {
      {"voice dump", FM2::dumpMsg({0x42}, 168), Bytes(140, 0x11), nullptr, 168, {0xF0, 0x42, 0x30, 0x00, 0x01, 0x2F, 0x42}},
      {"voice on channel 16", FM2::dumpMsg({0x42}, 168), Bytes(140, 0x11), &onSixteen, 168, {0xF0, 0x42, 0x3F, 0x00, 0x01, 0x2F, 0x42}},
      {"voice slot dump", FM2::slotDumpMsg(9, 0x4E, 168), Bytes(140, 0x11), nullptr, 169, {0xF0, 0x42, 0x30, 0x00, 0x01, 0x2F, 0x4E, 0x09}},
      {"sequence dump", FM2::dumpMsg({0x40}, 2203), Bytes(1920, 0x22), nullptr, 2203, {0xF0, 0x42, 0x30, 0x00, 0x01, 0x2F, 0x40}},
      {"sequence slot dump",
       FM2::slotDumpMsg(3, 0x4C, 2203),
       Bytes(1920, 0x22),
       nullptr,
       2204,
       {0xF0, 0x42, 0x30, 0x00, 0x01, 0x2F, 0x4C, 0x03}},
      // The packed bytes past the message's length are dropped.
      {"141-byte body", FM2::dumpMsg({0x42}, 168), Bytes(141, 0x11), nullptr, 168, {0xF0, 0x42, 0x30, 0x00, 0x01, 0x2F, 0x42}},
      {"voice slot request",
       FM2::sysex(T::const_({0x1E}) + T::ident()),
       Bytes{5},
       nullptr,
       9,
       {0xF0, 0x42, 0x30, 0x00, 0x01, 0x2F, 0x1E, 0x05, 0xF7}},
  };
  for (const auto& c : cases) {
    const Bytes m = joinedBytes(c.builder.call(c.body, c.editor));
    ASSERT_EQ(m.size(), c.size) << c.what;
    EXPECT_EQ(Bytes(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(c.head.size())), c.head) << c.what;
    EXPECT_EQ(m.back(), 0xF7) << c.what;
    // Only F0 and F7 may have the top bit set: within a system exclusive message a byte of 0x80 or
    // more would be read as a status byte and break it off. The loop therefore leaves out the
    // first and last byte.
    for (std::size_t k = 1; k + 1 < m.size(); ++k) ASSERT_LT(m[k], 0x80) << c.what << " byte " << k;
  }
  // The data is the body packed 7-to-8: every eighth byte carries the next seven's top bits.
  Bytes body(140, 0);
  // 0x81 splits into its top bit, sent as bit 0 of the group's first byte, and the remainder 0x01,
  // so the data opens 01 01. The 0x7F in the second group has no top bit to move and is checked by
  // unpacking the whole data.
  body[0] = 0x81;
  body[8] = 0x7F;
  const Bytes m = joinedBytes(FM2::dumpMsg({0x42}, 168).call(body, nullptr));
  EXPECT_EQ((Bytes(m.begin() + 7, m.begin() + 9)), (Bytes{0x01, 0x01}));
  EXPECT_EQ(T::unpack87().call(Bytes(m.begin() + 7, m.end() - 1), nullptr), body);
}

TEST(VolcaFM2Sysex, SettingsAndTheirPage) {
  const auto& truss = *FM2::Global::patchTruss();
  EXPECT_EQ(truss.displayId(), "Volca FM2 Global");
  EXPECT_EQ(FM2::Global::parms().paths(), (std::vector<SynthPath>{{channel}, {send, patch}}));
  const auto& ch = truss.parms.at({channel});
  const auto& sync = truss.parms.at({send, patch});
  // The channel is stored from 0, as the message header needs it, and only its display is moved up
  // by one.
  EXPECT_EQ(ch.span.range(), (IntRange{0, 15}));
  EXPECT_EQ(ch.span.dispOff(), 1) << "0 shows as 1, 15 as 16";
  EXPECT_EQ(sync.span.range(), (IntRange{0, 1}));

  // The page is reduced to rows of texts, each control as its label and the key of the path it
  // edits. One row with two entries is expected, so a control added, moved or tied to another path
  // fails here.
  const auto rows = PageEffects::rowsOf(PageEffects::builder(FM2::Global::controller(), ""));
  EXPECT_EQ(rows, (std::vector<PageEffects::Strings>{
                      {"MIDI Ch@" + PageEffects::keyOf({channel}), "Patch Seq Sync@" + PageEffects::keyOf({send, patch})}}));
}

}  // namespace VolcaFM2SysexTests
