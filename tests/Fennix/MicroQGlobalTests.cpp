// The microQ's global settings: their 207-byte dump, where each setting lies and what it shows,
// the messages an edit sends, and how the global page is laid out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQFixture.h"
#include "Fennix/Rsrc.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQGlobalTests {

using namespace zv;
using namespace zv::sp;
using namespace Fennix;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;

namespace {

const SinglePatchTruss& global() { return *MicroQ::globalTruss(); }

// A span holding an IsoF is converted here and cut to a whole number, so a fraction is dropped,
// not rounded. Expected texts with a unit or a decimal point, such as "0.1s", can therefore come
// only from the shared helper in the last line.
std::string shown(const std::string& path, int value) {
  const auto& span = zv::testing::parmIn(MicroQ::globalParms(), path).span;
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind)) return std::to_string(static_cast<int>(f->iso.forward(value)));
  return zv::testing::shown(span, value);
}

}  // namespace

// The head is the single byte 0x14, with no bank or slot after it, so the body starts at file byte
// 5 and 5 + 200 + 2 makes 207.
TEST(MicroQGlobal, DumpAndTable) {
  EXPECT_EQ(global().displayId(), "Global");
  const Bytes body = MicroQFixture::seededBody(200, 12);
  const Bytes file = global().fileData(body);
  ASSERT_EQ(file.size(), 207u);
  EXPECT_EQ(file, MicroQFixture::dump({0x14}, body));
  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  // A file carries device ID 0, while a dump meant for the instrument takes the ID from the
  // editor's global settings, here 5. The two differ in that byte alone.
  EXPECT_EQ(zv::testing::concat(global().toMidiFn.call(body, &editor)), MicroQFixture::dump({0x14}, body, 0x05));
  // Only the body is read, whatever the command byte.
  Bytes other = file;
  other[4] = 0x24;
  // Byte 205 is the first one after the body, which fills 5 to 204. The 0x7F normally there can
  // change as well without affecting what is read.
  other[205] = 0x11;
  EXPECT_EQ(global().bodyData(other), body);
  EXPECT_TRUE(global().isValidSize(207));
  EXPECT_FALSE(global().isValidSize(206));

  const auto& list = MicroQ::globalParms();
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(zv::testing::pathText(list.front()), "mode");
  EXPECT_EQ(zv::testing::pathText(list.back()), "mix/level");
  for (int k = 0; k < 4; ++k) {
    const auto& p = zv::testing::parmIn(list, "ctrl/" + std::to_string(k));
    // The four controllers lie side by side in bytes 53 to 56.
    EXPECT_EQ(p.b, 53 + k);
    EXPECT_EQ(p.span.range(), (IntRange{0, 120}));
  }
  // Each setting is one whole byte without a bit range, which suits the edit message below: it
  // carries one index and one value.
  for (const auto& p : list) EXPECT_FALSE(p.p || p.bits) << zv::testing::pathText(p);

  // Settings never fetched: 200 zeros, the channel Omni, the mode Single.
  const Bytes none = global().fromMidiFn.call({});
  EXPECT_EQ(none, Bytes(200, 0));
  EXPECT_EQ(shown("channel", *global().getValue(none, {channel})), "Omni");
  EXPECT_EQ(shown("mode", *global().getValue(none, {mode})), "Single");
}

TEST(MicroQGlobal, EditsSendOneByteOrTheWholeDump) {
  Bytes body = MicroQFixture::seededBody(200, 13);
  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  // The body is captured by reference, so each call sees the values set since the lambda was made.
  // Setting a value before the call mimics an edit that has already reached the body.
  const auto send = [&](const PatchChange& change) {
    return zv::testing::sentMessages(MicroQ::globalTransform(), change, body, global(), editor);
  };
  global().setValue(body, {ctrl, i(2)}, 7);
  // The message names the setting by its body byte: ctrl/2 is 53 + 2 = 55, or 0x37, followed by
  // the new value 7. In the next message pgmChange/rcv is byte 74, or 0x4A.
  EXPECT_EQ(send(PatchChange::paramsChange(SynthPathInts{{{ctrl, i(2)}, 7}})),
            (SentMessages{{{0xF0, 0x3E, 0x10, 0x05, 0x24, 0x00, 0x37, 0x07, 0xF7}, 10}}));
  global().setValue(body, {pgmChange, rcv}, 2);
  EXPECT_EQ(send(PatchChange::paramsChange(SynthPathInts{{{pgmChange, rcv}, 2}})),
            (SentMessages{{{0xF0, 0x3E, 0x10, 0x05, 0x24, 0x00, 0x4A, 0x02, 0xF7}, 10}}));
  // Built only after both values above are in the body, since the transform reads that same body.
  // Built any earlier, it would miss them and the comparisons below would fail.
  const SentMessages whole{{MicroQFixture::dump({0x14}, body, 0x05), 10}};
  // The bare path pedal is what settings such as pedal/ctrl and pedal/offset lie under. A change
  // to it gets no one-byte message and falls back to the whole dump.
  EXPECT_EQ(send(PatchChange::paramsChange(SynthPathInts{{{pedal}, 1}})), whole);
  // Eight settings in one change go out as a single dump instead of eight short messages. The ones
  // set here are not written into the body, so the expected bytes stay those of the body passed
  // in.
  SynthPathInts eight;
  for (const char* path : {"tune", "transpose", "channel", "local", "contrast", "mix/level", "arp", "ctrl/0"})
    eight.set(zv::testing::parmIn(MicroQ::globalParms(), path).path, 1);
  EXPECT_EQ(send(PatchChange::paramsChange(eight)), whole);
}

TEST(MicroQGlobal, WhatTheValuesShow) {
  struct Case {
    std::string path;
    int value;
    std::string text;
  };
  // Tune shows 440 plus the distance from 64, so 54 reads 430, and transpose shows the value minus
  // 64, so 52 reads -12. Channel 0 is Omni, which lets channel 16 be stored as plain 16.
  for (const auto& c : std::vector<Case>{{"popup/time", 0, "0.1s"},
                                         {"popup/time", 64, "7.8s"},
                                         {"extra/time", 127, "15.5s"},
                                         {"tune", 54, "430"},
                                         {"tune", 64, "440"},
                                         {"tune", 74, "450"},
                                         {"channel", 0, "Omni"},
                                         {"channel", 16, "16"},
                                         {"input/gain", 0, "1"},
                                         {"transpose", 52, "-12"},
                                         {"pedal/offset", 0, "-64"},
                                         {"release/velo/curve", 9, "Fix127"},
                                         {"mix/send", 7, "FX2 Wet"},
                                         {"clock", 3, "Auto-Thru"},
                                         {"pedal/ctrl", 7, "F2 Cutoff"}}) {
    EXPECT_EQ(shown(c.path, c.value), c.text) << c.path << " " << c.value;
  }
  EXPECT_EQ(zv::testing::parmIn(MicroQ::globalParms(), "tune").span.range(), (IntRange{54, 74}));
  EXPECT_EQ(zv::testing::parmIn(MicroQ::globalParms(), "deviceId").span.range(), (IntRange{0, 126}));
}

TEST(MicroQGlobal, ThePage) {
  const auto* page = MicroQ::globalController().get<PatchController::Patch>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->color, 1);
  EXPECT_FALSE(page->prefix);
  struct Panel {
    std::string id;
    std::vector<std::string> labels;
  };
  // Order matters here: panels are compared by position, and the control kinds gathered below
  // follow the same sequence.
  const std::vector<Panel> expected{
      {"chan", {"SysEx ID", "MIDI Chan", "Mode"}},
      {"tune", {"Tune", "Transpose", "FX2 Link"}},
      {"sr", {"Ctrl Send", "Ctrl Rcv", "Arp Send", "Clock", "Local", "PgmCh Send", "PgmCh Rcv"}},
      {"display", {"Popup Time", "Label Time", "Contrast"}},
      {"ctrl", {"Ctrl W", "Ctrl X", "Ctrl Y", "Ctrl Z"}},
      {"mix", {"Input Gain", "Mix In to", "Level"}},
      {"pedal", {"Pedal Ctrl", "Offset", "Gain", "Curve"}},
      {"curve", {"On Velo Crv", "Rel Velo Crv", "Press Crv"}},
  };
  ASSERT_EQ(page->builders.size(), expected.size());
  const auto parms = MicroQ::globalParms().parms();
  std::vector<std::string> kinds;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto* panel = page->builders[k].get<PatchControllerBuilder::Panel>();
    ASSERT_TRUE(panel) << k;
    EXPECT_EQ(panel->id, expected[k].id);
    // Only the pedal panel has a prefix, so its controls' paths are relative to pedal; the other
    // panels spell out theirs in full. Both must be joined before a path is looked up in the
    // table.
    EXPECT_EQ(panel->prefix, panel->id == "pedal" ? SynthPath{pedal} : SynthPath{}) << panel->id;
    EXPECT_FALSE(panel->color) << panel->id;
    ASSERT_EQ(panel->items.size(), 1u) << panel->id;
    std::vector<std::string> labels;
    for (const auto& item : panel->items[0].items) {
      const auto* basic = item.get<PatchControllerPanelItem::Basic>();
      ASSERT_TRUE(basic && basic->path && basic->label) << panel->id;
      labels.push_back(*basic->label);
      EXPECT_TRUE(parms.contains(panel->prefix + *basic->path)) << (panel->prefix + *basic->path).stringPath();
      // A control of any other type adds no letter, which leaves the list short and fails the
      // comparison after the loop.
      if (basic->control.get<PatchControllerControl::Knob>()) kinds.push_back("k");
      else if (basic->control.get<PatchControllerControl::Switsch>()) kinds.push_back("s");
      else if (basic->control.get<PatchControllerControl::Checkbox>()) kinds.push_back("c");
      else if (basic->control.get<PatchControllerControl::Select>()) kinds.push_back("m");
    }
    EXPECT_EQ(labels, expected[k].labels) << panel->id;
  }
  // The letters run on without a break between panels: chan is k k s, tune k k s, sr s c c s c s
  // s, and so on to the three menus of curve, thirty in all.
  EXPECT_EQ(kinds, (std::vector<std::string>{"k", "k", "s", "k", "k", "s", "s", "c", "c", "s", "c", "s", "s", "k", "k",
                                             "k", "k", "k", "k", "k", "k", "m", "k", "m", "k", "k", "k", "m", "m", "m"}));

  ASSERT_EQ(page->layout.size(), 1u);
  const auto* grid = page->layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 3u);
  using Row = std::vector<LayoutKeyWeight>;
  // The keys are the panel ids from above, and each of the eight appears in exactly one row. In
  // the first two rows a panel's weight equals its number of controls, such as 7 for sr and 4 for
  // ctrl; the third row departs from that.
  EXPECT_EQ(grid->rows[0].row, (Row{{"chan", 3}, {"tune", 3}, {"display", 3}}));
  EXPECT_EQ(grid->rows[1].row, (Row{{"sr", 7}, {"ctrl", 4}}));
  EXPECT_EQ(grid->rows[2].row, (Row{{"mix", 3.5}, {"pedal", 4.5}, {"curve", 4.5}}));
  for (const auto& row : grid->rows) EXPECT_EQ(row.height, 1);
}

TEST(MicroQGlobal, OurInitialDataParses) {
  EXPECT_TRUE(Rsrc::syx("microq-global"));
  const Bytes init = global().core.initBodyData;
  ASSERT_EQ(init.size(), 200u);
  // In what the page shows, the initial settings are a tuning of 440 and no transposition.
  EXPECT_EQ(global().getValue(init, {deviceId}), 0);
  EXPECT_EQ(global().getValue(init, {tune}), 64);
  EXPECT_EQ(global().getValue(init, {transpose}), 64);
  // A setting without a value counts as -1 in this check, so it fails wherever the span does not
  // hold -1.
  MicroQFixture::expectInitialValuesInSpan(global(), MicroQ::globalParms());
}

}  // namespace MicroQGlobalTests
