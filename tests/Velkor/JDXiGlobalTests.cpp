/*
 * Checks the JD-Xi's global settings record from its parameter table up to its page: the 43 bytes
 * in one block at 02 00 00 00, the four-nibble tune with its hertz conversion, the messages that
 * send and request the record, the initial record, and the page of six controls. Expected values
 * are written out as literals, so a change to the table, the address map or the page shows up as a
 * mismatch. Two helpers carry the harder comparisons: tuneReadBack turns hertz back into a stored
 * value, and shapeOf flattens a page into strings so that whole pages compare in one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiGlobalTests {

using namespace zv;
using namespace Velkor::JDXi;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;
using zv::testing::velkorSeededBytes;

namespace {

// Returns a reference into the werk's truss, so it relies on that truss outliving the call.
const SinglePatchTruss& commonTruss() { return *jdxiGlobalCommonWerk()->truss(); }

/// The stored value a shown tune gives back, as a control reads a typed value: rounded, and
/// held inside the span.
int tuneReadBack(float hz) {
  const auto range = parmIn(jdxiGlobalCommonParms(), "tune").span.range();
  // Rounding to the nearest step matters: a backward result of 1023.9 has to read as 1024, where a
  // plain cast would give 1023.
  const int v = static_cast<int>(std::lround(jdxiMasterTuneIso().backward(hz)));
  return std::clamp(v, range.lo, range.hi);
}

}  // namespace

TEST(JDXiGlobal, SixParametersOfFortyThreeBytes) {
  const auto& parms = jdxiGlobalCommonParms();
  const std::vector<std::pair<std::string, int>> expected = {
      {"tune", 0x00}, {"key/shift", 0x04}, {"level", 0x05}, {"pgmChange/channel", 0x11}, {"rcv/pgmChange", 0x29}, {"rcv/bank/select", 0x2A},
  };
  std::vector<std::pair<std::string, int>> actual;
  // A parameter without an offset becomes -1, which matches no expected row. Both lists are
  // vectors, so the order of the table is checked along with its content.
  for (const auto& p : parms) actual.emplace_back(pathText(p), p.b.value_or(-1));
  EXPECT_EQ(actual, expected);
  for (const auto& p : parms) EXPECT_FALSE(p.label) << pathText(p);

  const auto& werk = *jdxiGlobalWerk();
  EXPECT_EQ(werk.truss()->displayId(), "Global");
  EXPECT_EQ(werk.start(), VelkorAddress(0x02000000));
  ASSERT_EQ(werk.map().size(), 1u);
  EXPECT_EQ(werk.map()[0].path, (SynthPath{sp::common}));
  // Block addresses are relative to the start of the record, so the only block sits at 0 and not
  // at 02 00 00 00.
  EXPECT_EQ(werk.map()[0].address, VelkorAddress(0));
  EXPECT_EQ(commonTruss().displayId(), "Global Common");
  // The last parameter is the one byte at 0x2A, which is 42, so the block ends after 43 bytes.
  EXPECT_EQ(jdxiGlobalCommonWerk()->size().intValue(), 43);
  EXPECT_EQ(commonTruss().namePackIso(), nullptr);
}

TEST(JDXiGlobal, TuneInFourNibblesShownInHertz) {
  struct Case {
    int value;
    Bytes nibbles;
    float hz;
  };
  // The middle and both ends of the range, high nibble first: 1024 is 0x400, 24 is 0x18 and 2024
  // is 0x7E8, stored as 00 07 0E 08.
  const Case cases[] = {
      {1024, {0x00, 0x04, 0x00, 0x00}, 440.0f},
      {24, {0x00, 0x00, 0x01, 0x08}, 415.3f},
      {2024, {0x00, 0x07, 0x0E, 0x08}, 466.2f},
  };
  const auto& span = parmIn(jdxiGlobalCommonParms(), "tune").span;
  EXPECT_EQ(span.range(), (IntRange{24, 2024}));
  EXPECT_EQ(span.dispOff(), 0);
  ASSERT_TRUE(std::holds_alternative<ParmSpan::IsoF>(span.kind));
  for (const auto& c : cases) {
    // Each case starts from a fresh blank body, so the zero expected at byte 4 shows that writing
    // the tune does not spill into the key shift next to it.
    Bytes body = commonTruss().blankBody();
    ASSERT_EQ(body.size(), 43u);
    commonTruss().setValue(body, {sp::tune}, c.value);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), c.nibbles) << c.value;
    EXPECT_EQ(body[4], 0) << c.value;
    EXPECT_EQ(commonTruss().getValue(body, {sp::tune}), c.value);
    const float hz = jdxiMasterTuneIso().forward(static_cast<float>(c.value));
    // This comparison allows only the last few bits of a float to differ, so forward has to return
    // the one-decimal figure itself and not merely a pitch close to it.
    EXPECT_FLOAT_EQ(hz, c.hz) << c.value;
    EXPECT_EQ(tuneReadBack(hz), c.value) << c.value;
  }
  // Every step shows a pitch no lower than the one before it, and reads back near itself.
  float last = 0;
  // The 2000 steps cover 415.3 to 466.2 Hz, about 0.025 Hz each, so neighbours may show the same
  // pitch. That is why equal values pass here and why the read-back may miss by up to 2.
  for (int v = 24; v <= 2024; ++v) {
    const float hz = jdxiMasterTuneIso().forward(static_cast<float>(v));
    EXPECT_GE(hz, last) << v;
    last = hz;
    EXPECT_LE(std::abs(tuneReadBack(hz) - v), 2) << v;
  }
}

TEST(JDXiGlobal, KeyShiftAndChannelTexts) {
  const auto& parms = jdxiGlobalCommonParms();
  const auto& shift = parmIn(parms, "key/shift").span;
  // The shown shift is the stored value minus 64: 40 gives -24, 64 gives 0 and 88 gives 24.
  EXPECT_EQ(shift.range(), (IntRange{40, 88}));
  EXPECT_EQ(shown(shift, 40), "-24");
  EXPECT_EQ(shown(shift, 64), "0");
  EXPECT_EQ(shown(shift, 88), "24");

  const auto& channel = parmIn(parms, "pgmChange/channel").span;
  ASSERT_EQ(channel.options().size(), 17u);
  // Stored channels count from 0 and shown ones from 1, so 9 reads "10)". The seventeenth value,
  // 16, is no channel but the off setting.
  const std::pair<int, std::string> texts[] = {{0, "1)"}, {9, "10)"}, {15, "16)"}, {16, "Off"}};
  for (const auto& [v, text] : texts) {
    EXPECT_EQ(shown(channel, v), text) << v;
    EXPECT_EQ(jdxiPgmChannelOption(v), text) << v;
  }
  EXPECT_EQ(parmIn(parms, "level").span.range(), (IntRange{0, 127}));
  EXPECT_EQ(parmIn(parms, "rcv/pgmChange").span.range(), (IntRange{0, 1}));
  EXPECT_EQ(parmIn(parms, "rcv/bank/select").span.range(), (IntRange{0, 1}));
}

TEST(JDXiGlobal, OneMessageRequestedAtItsAddressAndReadBack) {
  const auto& werk = *jdxiGlobalWerk();
  // Seeded bytes instead of a blank body make a shifted or lost byte visible when bodyData is
  // compared with the record below.
  MultiBody record{{{sp::common}, velkorSeededBytes(43, 77)}};
  const auto sent = werk.sysexDataFn()(record, 16, werk.start());
  ASSERT_EQ(sent.size(), 1u);
  const Bytes file = concat(sent);
  // 14 bytes of framing (8 of header, 4 of address, checksum and end byte) plus the 43 bytes of
  // the block.
  ASSERT_EQ(file.size(), 57u);
  EXPECT_EQ(jdxiSysexWerk().address(file), VelkorAddress(0x02000000));
  EXPECT_EQ(werk.truss()->fileData(record), file);
  EXPECT_TRUE(werk.truss()->isValidSize(57));
  EXPECT_EQ(werk.truss()->bodyData(file), record);

  // One switch sent alone lands at its absolute address.
  const auto& select = parmIn(jdxiGlobalCommonParms(), "rcv/bank/select");
  // Three parts add up to the address: record start 02 00 00 00, block 0 and parameter offset 2A.
  // The message is 15 bytes long, 14 of framing and one of data.
  const auto one = jdxiSysexWerk().paramSetData(record.at({sp::common}), 16, werk.start() + werk.map()[0].address, select);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(jdxiSysexWerk().address(one[0].bytes()), VelkorAddress(0x0200002A));
  EXPECT_EQ(one[0].bytes().size(), 15u);

  const auto editor = jdxiSysexWerk().editorWerk("jdxi-test", std::nullopt, {{{sp::global}, werk.start(), jdxiGlobalWerk()}});
  // Device 16 becomes the third byte, 0x10, and the size 43 the 0x2B. The checksum brings address
  // and size to a multiple of 128: 0x02 + 0x2B is 45, and 128 - 45 is 83, or 0x53.
  EXPECT_EQ(editor.fetchBytes(werk.start(), werk.size(), jdxiSysexWerk().addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x11, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2B, 0x53, 0xF7}));
}

// A Send of a new global must leave the instrument in tune and untransposed.
TEST(JDXiGlobal, ANewGlobalIsTheInstrumentsOwnTuningWithNoKeyShift) {
  ASSERT_TRUE(Velkor::Rsrc::find("jdxi-global", "syx"));
  const Bytes& common = jdxiGlobalWerk()->truss()->core.initBodyData.at({sp::common});
  EXPECT_EQ(Bytes(common.begin(), common.begin() + 4), (Bytes{0x00, 0x04, 0x00, 0x00}));
  EXPECT_EQ(commonTruss().getValue(common, {sp::tune}), 1024);
  EXPECT_FLOAT_EQ(jdxiMasterTuneIso().forward(1024), 440.0f);
  // Byte 4 is the key shift. Its text is "0" only when 64 is stored; a zero byte would lie outside
  // the span of 40 to 88.
  EXPECT_EQ(shown(parmIn(jdxiGlobalCommonParms(), "key/shift").span, common[4]), "0");
  EXPECT_GT(commonTruss().getValue(common, {sp::level}), 0);
}

namespace {

/// The page's one row as "label@path kind" texts, and its layout as "key weight" texts.
struct GlobalPageShape {
  std::vector<std::string> items;
  std::vector<std::string> layout;
};

GlobalPageShape shapeOf(const PatchController& page) {
  GlobalPageShape out;
  const auto* patch = std::get_if<PatchController::Patch>(&page.kind);
  // A page of another kind gives an empty shape, which then fails the comparison with the expected
  // texts.
  if (!patch) return out;
  for (const auto& b : patch->builders) {
    const auto* panel = b.get<PatchControllerBuilder::Panel>();
    if (!panel) continue;
    for (const auto& row : panel->items) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        if (!basic) continue;
        const char* kind = basic->control.get<PatchControllerControl::Knob>()       ? "knob"
                           : basic->control.get<PatchControllerControl::Checkbox>() ? "checkbox"
                                                                                    : "other";
        std::string text = basic->label.value_or("<no label>") + "@" + (basic->path ? basic->path->stringPath() : "<no path>") + " " + kind;
        // The suffix appears in none of the expected texts, so an item that gains an id or a width
        // breaks the match.
        if (basic->id || basic->width) text += " +id/width";
        out.items.push_back(text);
      }
    }
  }
  for (const auto& c : patch->layout) {
    const auto* grid = c.get<PatchControllerConstraint::Grid>();
    if (!grid) continue;
    for (const auto& row : grid->rows) {
      for (const auto& [key, weight] : row.row) out.layout.push_back(key + " " + std::to_string(weight));
    }
  }
  return out;
}

}  // namespace

TEST(JDXiGlobalPage, OnePanelOfSixControlsOnTheCommonPaths) {
  const PatchController page = jdxiGlobalPage();
  const auto* patch = std::get_if<PatchController::Patch>(&page.kind);
  ASSERT_NE(patch, nullptr);
  EXPECT_FALSE(patch->prefix);
  EXPECT_FALSE(patch->color);
  EXPECT_FALSE(patch->border);
  EXPECT_TRUE(patch->effects.empty());
  ASSERT_EQ(patch->builders.size(), 1u);
  const auto* panel = patch->builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, "main");
  EXPECT_TRUE(panel->prefix.empty());
  EXPECT_EQ(panel->color, 1);
  EXPECT_FALSE(panel->clearBG);
  ASSERT_EQ(panel->items.size(), 1u);

  const GlobalPageShape shape = shapeOf(page);
  EXPECT_EQ(shape.items, (std::vector<std::string>{"Tune@/common/tune knob", "Key Shift@/common/key/shift knob", "Level@/common/level knob",
                                                   "Pgm Chan@/common/pgmChange/channel knob", "Rx Pgm Ch@/common/rcv/pgmChange checkbox",
                                                   "Rx Bank Sel@/common/rcv/bank/select checkbox"}));
  ASSERT_EQ(patch->layout.size(), 1u);
  // The weight goes through std::to_string on both sides, so the expected text does not depend on
  // how many decimals that prints.
  EXPECT_EQ(shape.layout, (std::vector<std::string>{"main " + std::to_string(1.0)}));

  // Every control edits a parameter of the record.
  const auto& truss = *jdxiGlobalWerk()->truss();
  // Page and panel add no prefix, so each item's path has to be complete from the record's root,
  // /common included, for the truss to find its parameter.
  for (const auto& row : panel->items) {
    for (const auto& item : row.items) {
      const auto& path = *item.get<PatchControllerPanelItem::Basic>()->path;
      EXPECT_NE(truss.parm(path), nullptr) << path.stringPath();
    }
  }

  // The sidebar's name for the page is the same page.
  const GlobalPageShape other = shapeOf(jdxiGlobalController());
  EXPECT_EQ(other.items, shape.items);
  EXPECT_EQ(other.layout, shape.layout);
}

}  // namespace JDXiGlobalTests
