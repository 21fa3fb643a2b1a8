/*
 * Drives the play panels under a play container and checks the exact MIDI bytes that reach the
 * fixture's output. Pads, buttons and dropdowns are worked as a player would, or the panel's own
 * methods are called directly. The path a panel is bound to decides the channel its messages
 * carry. Time comes from the fixture's clock, so paced bursts and delayed note-offs appear only
 * when a test advances it. The last test leaves MIDI aside and covers how the container opens,
 * closes and sizes its sections.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPushButton>

#include "ModuleFixture.h"
#include "Screenshot.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/BasicKeysControl.h"
#include "ZVCore/UI/Windows/PlayPanel.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace PlayPanelControllerTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::PlayModuleFixture;

namespace {

// Notes played under this path go out on the editor's performance channel, those under patchPath
// on the fixture's patch channel, which is 4 counted from zero (0x94).
const SynthPath globalPath{sp::global};
const SynthPath patchPath{sp::patch};

/// A panel under its play container, bound to the fixture's module at a path, view loaded.
template <class Panel>
struct Played {
  Panel* panel;
  PlayAdornedController* adorned;
  std::unique_ptr<PlayAdornedController> owner;
  Played(PlayModuleFixture& f, Panel* p, const SynthPath& path, ViewController* page = new ViewController) : panel(p) {
    owner = std::make_unique<PlayAdornedController>(page, p, *f.engine);
    adorned = owner.get();
    // Module and path come first, then the view is loaded, then the bottom section is shown.
    // Showing it before the view exists would only be remembered and leave the panel closed.
    adorned->set(f.module, path);
    adorned->view()->resize(600, 300);
    adorned->setVisible(true, AdornedViewController::Section::bottom);
    panel->view();
  }
};

TEST(PlayPanels, VoicePadsPlayAPentatonicRowOnTheEditorsChannel) {
  PlayModuleFixture f;
  Played<BasicKeysViewController> p(f, new BasicKeysViewController, patchPath);
  auto* keys = p.panel->keysControl();
  keys->resize(500, 60);
  // The row holds only as many pads as fit its width, and an index without a pad plays nothing, so
  // the layout pass must come before the first note.
  keys->doLayout();
  keys->noteOnForIndex(0);
  keys->noteOffForIndex(0);
  keys->noteOnForIndex(5);
  p.panel->octaveSwitch()->setValue(4);  // "2"
  keys->noteOnForIndex(7);
  p.panel->velocitySwitch()->setValue(4);  // "10"
  keys->noteOnForIndex(1);
  // The five steps of a row are 0, 3, 5, 7 and 10 semitones above 48, and each further row adds
  // 12. With the octave at 2, pad 7 is 48 + 24 + 12 + 5 = 89 and pad 1 is 48 + 24 + 3 = 75, by
  // then at velocity 10.
  EXPECT_EQ(f.sent(), (std::vector<Bytes>{{0x94, 48, 100}, {0x84, 48, 0}, {0x94, 60, 100}, {0x94, 89, 100}, {0x94, 75, 10}}));
  // A pad whose note lies above the MIDI range sends nothing.
  const auto before = f.mark();
  // Calls the panel itself, since the row has no pad 30. The note would be 48 + 24 + 6 * 12 = 144,
  // above 127.
  p.panel->keyOn(30);
  EXPECT_TRUE(f.sent(before).empty());
}

TEST(PlayPanels, AllNotesOffSweepsTheChannel) {
  PlayModuleFixture f;
  Played<BasicKeysViewController> p(f, new BasicKeysViewController, globalPath);
  p.panel->panicButton()->click();
  f.clock.advanceBy(1s);  // the engine paces a long burst at the wire's rate
  const auto sent = f.sent();
  // One controller message, then a note-off for each of the 128 notes.
  ASSERT_EQ(sent.size(), 129u);
  EXPECT_EQ(sent.front(), (Bytes{0xB0, 0x78, 0x00}));
  EXPECT_EQ(sent[1], (Bytes{0x80, 0, 0}));
  EXPECT_EQ(sent.back(), (Bytes{0x80, 127, 0}));
}

TEST(PlayPanels, PerformanceChannelChoiceReachesTheEditor) {
  PlayModuleFixture f;
  Played<BasicKeysMIDIViewController> p(f, new BasicKeysMIDIViewController, globalPath);
  p.panel->channelDropdown()->selectValue(15);  // "16"
  EXPECT_EQ(f.module->synthEditor()->perfChannel(), 15);
  p.panel->keyOn(0);
  // Channel values count from zero, so 15 gives the status byte 0x90 + 15 = 0x9F.
  EXPECT_EQ(f.sent(), (std::vector<Bytes>{{0x9F, 48, 100}}));
  // A channel outside MIDI's sixteen never becomes the editor's.
  p.panel->channelDropdown()->setValue(16);
  p.adorned->performAction("changePerfChannel:", p.panel->channelDropdown());
  EXPECT_EQ(f.module->synthEditor()->perfChannel(), 15);
}

TEST(PlayPanels, DrumPadsPlayThePagesNotesAndTheCurrentNoteEndsItself) {
  PlayModuleFixture f;
  auto* page = new PatchEditorController;
  page->setMidiNoteForIndex([](int index) { return 35 + 2 * index; });
  page->setIndex(2);
  Played<DrumKeysController> p(f, new DrumKeysController(f.main), patchPath, page);
  p.panel->keysControl()->resize(300, 60);
  p.panel->keysControl()->doLayout();
  p.panel->noteOnForIndex(4);  // pad 3
  p.panel->noteOffForIndex(4);
  // Control index 4 asks the page for index 3: 35 + 2 * 3 = 41.
  EXPECT_EQ(f.sent(), (std::vector<Bytes>{{0x94, 41, 100}, {0x84, 41, 0}}));
  const auto before = f.mark();
  p.panel->currentButton()->click();
  // The page stands at index 2, so its current note is 35 + 2 * 2 = 39.
  EXPECT_EQ(f.sent(before), (std::vector<Bytes>{{0x94, 39, 100}}));
  f.clock.advanceBy(400ms);
  // The note-off falls after 400 ms and no later than 500 ms, with no release of the button
  // needed.
  EXPECT_EQ(f.sent(before).size(), 1u);
  f.clock.advanceBy(100ms);
  EXPECT_EQ(f.sent(before), (std::vector<Bytes>{{0x94, 39, 100}, {0x84, 39, 0}}));
}

TEST(PlayPanels, StartStopAlternates) {
  PlayModuleFixture f;
  Played<StartStopKeysController> p(f, new StartStopKeysController, patchPath);
  for (int k = 0; k < 3; ++k) p.panel->startStopButton()->click();
  EXPECT_EQ(f.sent(), (std::vector<Bytes>{{0xFA}, {0xFC}, {0xFA}}));
  // After start, stop, start, the next tap would stop.
  EXPECT_FALSE(p.panel->willStart());
}

TEST(PlayPanels, NoMidiOutputSendsNothing) {
  PlayModuleFixture f(std::nullopt);
  Played<StartStopKeysController> p(f, new StartStopKeysController, patchPath);
  p.panel->keyOn(0);
  p.panel->panic();
  p.panel->startStopTap();
  EXPECT_TRUE(f.sent().empty());
}

TEST(PlayPanels, BottomPanelOpensToEightyAndControlsAreNamed) {
  PlayModuleFixture f;
  auto owner = std::make_unique<PlayAdornedController>(new ViewController, new BasicKeysMIDIViewController, *f.engine);
  EXPECT_FALSE(owner->isVisible(AdornedViewController::Section::bottom));
  // size is the extent a section opens to, while containerSize is what it takes up now, 0 when
  // closed.
  EXPECT_EQ(owner->size(AdornedViewController::Section::bottom), 80);
  // Shown before loading: remembered, but the panel opens only on the next change.
  owner->setVisible(true, AdornedViewController::Section::bottom);
  owner->view();
  EXPECT_EQ(owner->containerSize(AdornedViewController::Section::bottom), 0);
  owner->setVisible(true, AdornedViewController::Section::bottom);
  EXPECT_EQ(owner->containerSize(AdornedViewController::Section::bottom), 80);
  EXPECT_EQ(owner->container(AdornedViewController::Section::bottom)->height(), 80);
  owner->setVisible(false, AdornedViewController::Section::bottom);
  EXPECT_EQ(owner->containerSize(AdornedViewController::Section::bottom), 0);
  // A hidden panel keeps a new size for when it opens.
  owner->setSize(120, AdornedViewController::Section::left);
  EXPECT_EQ(owner->containerSize(AdornedViewController::Section::left), 0);
  owner->setVisible(true, AdornedViewController::Section::left);
  EXPECT_EQ(owner->containerSize(AdornedViewController::Section::left), 120);

  auto* panel = dynamic_cast<BasicKeysMIDIViewController*>(owner->playController());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->octaveSwitch()->accessibleName(), "Octave");
  EXPECT_EQ(panel->velocitySwitch()->accessibleName(), "Velocity");
  EXPECT_EQ(panel->channelDropdown()->accessibleName(), "Channel");
  EXPECT_EQ(panel->panicButton()->accessibleName(), "All Notes Off");
  // The play controller is whatever the bottom section holds, so emptying that section leaves
  // none.
  owner->setController(nullptr, AdornedViewController::Section::bottom);
  EXPECT_EQ(owner->playController(), nullptr);
}

}  // namespace
}  // namespace PlayPanelControllerTests
