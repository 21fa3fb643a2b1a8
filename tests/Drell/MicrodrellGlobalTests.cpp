// The microDrell global settings: the table and its displays, the 235-byte dump they travel in
// whole, our own initial file, and the page.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellGlobalTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Global = Drell::Microdrell::Global;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& global() { return *Global::patchTruss(); }

}  // namespace

TEST(MicrodrellGlobal, TheTableAndItsDisplays) {
  ASSERT_EQ(Global::parms().size(), 56u);
  // Control slot 40 sits at byte 58, the last byte a parameter writes: the loop at the end of this
  // test finds the bytes from 59 on untouched.
  EXPECT_EQ(global().parm({ctrl, i(40)})->b, 58);
  const auto& tune = std::get<ParmSpan::IsoF>(global().parm({sp::tune})->span.kind);
  // The display is linear, 0.1 a step around 440: a stored -100 gives 440 - 10 = 430. The checks
  // at both ends and the middle pin slope and centre together.
  EXPECT_FLOAT_EQ(tune.iso.forward(-100), 430.0f);
  EXPECT_FLOAT_EQ(tune.iso.forward(0), 440.0f);
  EXPECT_FLOAT_EQ(tune.iso.forward(100), 450.0f);
  EXPECT_EQ(global().parm({sp::tune})->span.range(), (IntRange{-100, 100}));
  // The channel is stored from 0 and shown from 1, so a stored 0 reads as channel 1.
  EXPECT_EQ(global().parm({channel})->span.dispOff(), 1);
  EXPECT_EQ(global().parm({velo, curve})->span.options().at(8), "Const");

  Bytes body(Global::bodyCount, 0);
  // Signed values are kept in one byte as two's complement. Here -1 becomes 0xFF and must read
  // back as -1, not 255; below, -12 becomes 256 - 12 = 0xF4.
  global().setValue(body, {sp::tune}, -1);
  EXPECT_EQ(body[0], 0xFF);
  EXPECT_EQ(global().getValue(body, {sp::tune}), -1);
  global().setValue(body, {transpose}, -12);
  EXPECT_EQ(body[1], 0xF4);
  // These two switches share byte 5. The result 0x05 has bits 0 and 2 set, so the second write
  // must leave the first one's bit alone.
  global().setValue(body, {protect}, 1);
  global().setValue(body, {local}, 1);
  EXPECT_EQ(body[5], 0x05);
  // Three switches share byte 17. The third is set and then cleared, and 0x41 (bits 6 and 0) shows
  // that clearing it leaves the other two set.
  global().setValue(body, {bend, on}, 1);
  global().setValue(body, {pgmChange, on}, 1);
  global().setValue(body, {ctrl, on}, 1);
  global().setValue(body, {ctrl, on}, 0);
  EXPECT_EQ(body[17], 0x41);
  // What no parameter owns is carried.
  Bytes marked(Global::bodyCount, 0x5A);
  for (const auto& p : Global::parms()) global().setValue(marked, p.path, p.span.range().lo);
  for (int k = 59; k < Global::bodyCount; ++k) EXPECT_EQ(marked[static_cast<std::size_t>(k)], 0x5A) << k;
}

TEST(MicrodrellGlobal, OneDumpSentWholeAndOurInitialFile) {
  FakeEditor editor;
  editor.channel = 2;
  // Fixed seeds make the random bodies repeatable. Their bytes run over 0 to 255, so the round
  // trip also covers bytes with the high bit set, which MIDI does not allow as sysex data.
  for (std::uint32_t seed : {5u, 61u}) {
    std::mt19937 gen(seed);
    Bytes body(Global::bodyCount);
    for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
    const Bytes file = global().fileData(body);
    ASSERT_EQ(file.size(), 235u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0xF0, 0x42, 0x30, 0x58, 0x51}));
    EXPECT_EQ(global().bodyData(file), body);
    // The file carries 0x30 as its third byte, while the dump adds the editor's channel to it:
    // 0x30 + 2 = 0x32.
    EXPECT_EQ(joinedBytes(Global::dump().call(body, &editor))[2], 0x32);

    EXPECT_EQ(Global::midiTransform().throttle(), 1000);
    // One changed setting still yields the full dump, since the instrument's settings go out as a
    // single message and not one by one.
    const auto command = midiCommand(Global::midiTransform(), PatchChange::paramsChange(SynthPathInts{{{local}, 1}}),
                                     SysexBodyData::single(body), global(), editor);
    ASSERT_TRUE(command);
    const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first.bytes().size(), 235u);
    // The pause is held in seconds. Adding 0.5 before the cast rounds it, so a product of 9.999
    // still counts as 10 ms.
    EXPECT_EQ(static_cast<int>(messages[0].second * 1000 + 0.5), 10);
  }

  const auto data = Drell::Rsrc::find("microdrell-global", "syx");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->size(), 235u);
  const Bytes init = global().core.initBodyData;
  EXPECT_EQ(global().fileData(init), Bytes(data->begin(), data->end()));
  EXPECT_EQ(global().getValue(init, {channel}), 0);
  // A set drops duplicates, so two slots sharing a controller would bring the size below 41.
  std::set<int> controllers;
  for (int k = 0; k < Global::controlSlotCount; ++k) controllers.insert(*global().getValue(init, {ctrl, i(k)}));
  EXPECT_EQ(controllers.size(), 41u);
  // Controller 95 (0x5F) selects the timbre before a slot's edit. In the MIDI standard 6 and 38
  // are data entry and 98 and 99 address NRPNs, so a slot on one of these would clash.
  for (int taken : {0, 6, 7, 38, 95, 98, 99}) EXPECT_EQ(controllers.count(taken), 0u) << taken;
  for (const auto& p : Global::parms()) {
    const int v = *global().getValue(init, p.path);
    // Option values may have gaps, so membership is tested for them, and the bounds for the other
    // spans.
    if (p.span.isOptions()) {
      EXPECT_TRUE(p.span.options().count(v)) << p.path.stringPath();
    } else {
      EXPECT_TRUE(v >= p.span.range().lo && v <= p.span.range().hi) << p.path.stringPath();
    }
  }
}

TEST(MicrodrellGlobal, ThePage) {
  const auto& page = Global::controller();
  const auto rows = rowsOf(builder(page, ""));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 6u);
  EXPECT_EQ(rows[1].size(), 6u);
  EXPECT_EQ(rows[0][4], "Velo@" + keyOf({velo}));
  EXPECT_EQ(rows[1][1], "MIDI Chan@" + keyOf({channel}));
  for (const auto& row : rows) {
    for (const auto& item : row) {
      // These settings exist in the table but must not appear on the page. The search is for a
      // substring, so a longer key that begins with a hidden one would fail too.
      for (const SynthPath& hidden : {SynthPath{sysex, on}, SynthPath{sp::sync, ctrl}, SynthPath{timbre, ctrl}, SynthPath{ctrl, i(0)}}) {
        EXPECT_EQ(item.find("@" + keyOf(hidden)), std::string::npos) << item;
      }
    }
  }
  // The fixed velocity shows with the "Const" curve only.
  const std::string veloKey = keyOf({sp::velo});
  EXPECT_EQ(onStateText(page, replaced(SynthPathInts{{{sp::velo, curve}, 8}})), (Strings{"dimItem(false, " + veloKey + ", 0)"}));
  // Value 7 is the neighbour of "Const" at 8, so a comparison that is off by one would show here.
  for (int curveValue : {0, 7}) {
    EXPECT_EQ(onStateText(page, replaced(SynthPathInts{{{sp::velo, curve}, curveValue}})), (Strings{"dimItem(true, " + veloKey + ", 0)"}));
  }
}

}  // namespace MicrodrellGlobalTests
