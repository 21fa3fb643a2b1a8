// The micro-tuning pages: a key's note and signed fine offset, the octave page and the
// full keyboard page with its Octave switch.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/Op4/Op4Pages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4MicroPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
using namespace Omberly::Op4::Micro;

namespace {

std::string label(const std::string& text) { return "setCtrlLabel(" + keyOf({id}) + ", " + text + ")"; }

// The key panel's labels for the children of a page at a switch index.
Strings labelsAt(const PatchController& page, int switchIndex, bool showOctave) {
  const auto* children = fields(page).builders[0].get<PatchControllerBuilder::Children>();
  if (!children) return {"<no children>"};
  Strings out;
  for (int c = 0; c < children->count; ++c) out.push_back(keyLabel(children->childIndex(switchIndex, c), showOctave));
  return out;
}

}  // namespace

TEST(Op4MicroPages, NoteAndSignedFine) {
  // Stored note and fine as the knobs show them, and back.
  struct Case {
    int storedNote, storedFine, noteShown, fineShown;
  };
  const Case cases[] = {{60, 40, 61, -24}, {60, 0, 60, 0}, {60, 32, 60, 32}, {60, 33, 61, -31}, {59, 63, 60, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(keyDisplay(c.storedNote, c.storedFine), std::make_pair(c.noteShown, c.fineShown)) << c.storedNote << "/" << c.storedFine;
    EXPECT_EQ(keyChange(c.noteShown, c.fineShown), std::make_pair(c.storedNote, c.storedFine)) << c.noteShown << "/" << c.fineShown;
  }
  // Fine from 0 down to -1 on note 60 tunes the note below up.
  EXPECT_EQ(keyChange(60, -1), std::make_pair(59, 63));
  // The knob reaches 0-109; the instrument stores 13-108.
  EXPECT_EQ(keyChange(0, 0).first, 13);
  EXPECT_EQ(keyChange(13, -5).first, 13);
  EXPECT_EQ(keyChange(109, 10).first, 108);

  // The panel shows and stores through the same rules, both values in one change.
  const auto page = keyController(true);
  const SynthPath prefix{i(60)};
  const auto stored = replaced({{{i(60), note}, 60}, {{i(60), fine}, 40}}, prefix, 60);
  EXPECT_EQ(onStateText(page, stored), (Strings{"setValue(" + keyOf({note}) + ", 61)", "setValue(" + keyOf({fine}) + ", -24)"}));
  const PatchControllerControls turned{{{note}, 60}, {{fine}, -1}};
  for (const auto& control : {SynthPath{note}, SynthPath{fine}}) {
    EXPECT_EQ(onControl(page, control, stored, turned), (Strings{"patchChange(params " + keyOf({fine}) + "=63 " + keyOf({note}) + "=59)"}))
        << keyOf(control);
  }
  const Strings ranges{"configCtrl(" + keyOf({note}) + ", span 0...109+0)", "configCtrl(" + keyOf({fine}) + ", span -31...32+0)"};
  EXPECT_EQ(onSetup(page), ranges);
  // New descriptions of the stored parameters must not take the shown ranges away.
  EXPECT_EQ(onStateText(page, stateOf(PatchControllerState::Event::paramsChange({{i(60), fine}}), {}, prefix, 60)), ranges);
  EXPECT_EQ(onStateText(page, stateOf(PatchControllerState::Event::prefixChange(), {}, prefix, 60)), ranges);
  // Moving to another key: the ranges come back before the values they must hold.
  const auto moved = stateOf(PatchControllerState::Event::prefixChange(), {{{i(60), note}, 60}, {{i(60), fine}, 40}}, prefix, 60);
  EXPECT_EQ(onStateText(page, moved), (Strings{ranges[0], ranges[1], "setValue(" + keyOf({note}) + ", 61)", "setValue(" + keyOf({fine}) + ", -24)"}));
}

TEST(Op4MicroPages, FullPageKeysAndLabels) {
  const auto page = fullController();
  const auto* children = fields(page).builders[0].get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 12);
  EXPECT_EQ(children->childId(11), "p11");
  EXPECT_EQ(children->childIndex(5, 0), 60);
  EXPECT_EQ(labelsAt(page, 5, true), (Strings{"C3", "C#3", "D3", "D#3", "E3", "F3", "F#3", "G3", "G#3", "A3", "A#3", "B3"}));
  EXPECT_EQ(labelsAt(page, 0, true).front(), "C-2");
  EXPECT_EQ(children->childIndex(10, 11), 131);
  EXPECT_EQ(labelsAt(page, 10, true).back(), "B8");

  const auto* switcher = fields(page).builders[1].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->id, "switch");

  // On the key panel: 127 is the last key that can be tuned; past it the panel is dimmed, its
  // knobs are disabled and nothing it could answer is sent.
  const auto keyPage = keyController(true);
  EXPECT_EQ(onIndex(keyPage, 127), (Strings{"dimPanel(false, -, -)", "enableItem(true, " + keyOf({note}) + ")",
                                            "enableItem(true, " + keyOf({fine}) + ")", label("G8")}));
  EXPECT_EQ(onIndex(keyPage, 128), (Strings{"dimPanel(true, -, -)", "enableItem(false, " + keyOf({note}) + ")",
                                            "enableItem(false, " + keyOf({fine}) + ")", label("G#8")}));
  const auto beyond = replaced({}, SynthPath{i(128)}, 128);
  EXPECT_EQ(onControl(keyPage, {note}, beyond, {{{note}, 60}, {{fine}, 0}}), (Strings{}));
  EXPECT_EQ(onControl(keyPage, {fine}, beyond, {{{note}, 60}, {{fine}, 0}}), (Strings{}));
}

TEST(Op4MicroPages, OctavePageHasNoOctaveNumbers) {
  const auto page = octaveController();
  const auto* children = fields(page).builders[0].get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 12);
  EXPECT_EQ(onIndex(*children->child, 0).back(), label("C"));
  EXPECT_EQ(onIndex(*children->child, 11).back(), label("B"));
  EXPECT_EQ(labelsAt(page, 0, false), (Strings{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}));
}

}  // namespace Op4MicroPageTests
