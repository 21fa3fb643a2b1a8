/*
 * Drives the MIDI mapping modes and played-note output of a patch window without showing a real
 * window. Each test builds a Window, which joins a module fixture, an editor shell and the modes
 * object under test, then calls the modes directly. Results are read back from the modes, the
 * shell, the module's MIDI map setup or the bytes the fixture recorded as sent. Changes made
 * through the module's setup are checked only after the fixture's clock has been advanced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ModuleFixture.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/PatchWindowModes.h"
#include "ZVCore/UI/Windows/PlayPanel.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchWindowTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::PlayModuleFixture;
using Mode = PatchWindowModes::MidiMapMode;

namespace {

const SynthPath patchPath{sp::patch};
const SynthPath bankPath{sp::bank};

// Member order matters: the shell is built from f.main, and modes is given a raw pointer to the
// shell. Destruction runs in reverse, so modes goes first, then the shell, then the fixture both
// refer to.
struct Window {
  PlayModuleFixture f;
  std::unique_ptr<EditorShellController> shell = std::make_unique<EditorShellController>(f.main);
  std::unique_ptr<PatchWindowModes> modes;
  explicit Window(const SynthPath& path) {
    shell->view();
    shell->set(f.module, path);
    shell->addEditorController(new PlayAdornedController(new ViewController, new BasicKeysViewController, *f.engine));
    shell->setMidiMapControllerMaker([] { return new ViewController; });
    modes = std::make_unique<PatchWindowModes>(
        PatchWindowModes::Options{.engine = *f.engine, .main = f.main, .module = f.module, .path = path, .shell = shell.get()});
    f.clock.advanceBy(0s);
  }
};

TEST(PatchWindow, MidiMapModes) {
  Window w(patchPath);
  ASSERT_TRUE(w.modes->canUseMidiMapModes());
  EXPECT_FALSE(w.modes->extMidiEnabled());
  w.modes->setMidiMapModeLearn();
  EXPECT_EQ(w.modes->mode(), Mode::learn);
  EXPECT_TRUE(w.modes->extMidiEnabled());
  // External control switched off from elsewhere in the program ends learning.
  w.f.module->midiMapSetup(patchPath)->handle(MidiMapSetup::Action::setEnabled(false));
  w.f.clock.advanceBy(0s);
  EXPECT_EQ(w.modes->mode(), Mode::off);
  w.modes->toggleMidiMapLearn();
  EXPECT_EQ(w.modes->mode(), Mode::learn);
  // Switching off through the modes object is checked at once, with no clock step between.
  w.modes->setExtMidiEnabled(false);
  EXPECT_EQ(w.modes->mode(), Mode::off);
  w.modes->setMidiMapModeOverview();
  EXPECT_TRUE(w.shell->isShowingMidiMapOverview());
  // The same toggle that enters learn from off leads from overview to off, not to learn.
  w.modes->toggleMidiMapLearn();
  EXPECT_EQ(w.modes->mode(), Mode::off);
  EXPECT_FALSE(w.shell->isShowingMidiMapOverview());
}

TEST(PatchWindow, LearningAddsAMapOverTheParametersRange) {
  Window w(patchPath);
  const MidiControlEvent cc74{MidiControl::cc(0, 74), MidiControlEvent::Value::coarse(64)};
  EXPECT_EQ(w.modes->handleLearnControlMessage(cc74), std::nullopt);
  w.modes->setMidiMapModeLearn();
  EXPECT_EQ(w.modes->handleLearnControlMessage(cc74), w.f.module->synthEditor()->map(patchPath));
  // The comparison above would also hold if both sides were empty, so a value is required
  // separately.
  ASSERT_TRUE(w.modes->handleLearnControlMessage(cc74).has_value());
  PatchEditorController knob;
  const SynthPath level0{sp::op, sp::i(0), sp::level};
  knob.setMidiMapInfo(PatchEditorController::MidiMapInfo{MidiControl::cc(0, 74), level0});
  w.modes->learnMidiMap(knob);
  const auto maps = w.f.module->midiMapSetup(patchPath)->state().allMaps();
  // Stops the test here unless exactly one map exists, since maps[0] is read next.
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].input.midiCtrl, MidiControl::cc(0, 74));
  EXPECT_EQ(maps[0].input.encoding, MidiMap::Input::Encoding::absCoarse);
  EXPECT_EQ(maps[0].input.range, (ClosedRange<std::int16_t>{0, 127}));
  EXPECT_EQ(maps[0].path, level0);
  // The output spans the parameter's 0 to 99, not the controller's 0 to 127.
  EXPECT_EQ(maps[0].outputRange, (ClosedRange<std::int64_t>{0, 99}));
  w.modes->forgetMidiMap(knob);
  EXPECT_TRUE(w.f.module->midiMapSetup(patchPath)->state().allMaps().empty());
}

TEST(PatchWindow, PlayedNotesGoOutOnThePathsChannel) {
  Window w(bankPath);
  w.modes->handleMidi(MidiMessage::noteOn(1, 60, 90));
  w.modes->handleMidi(MidiMessage::pgmChange(1, 3));
  w.modes->handleMidi(MidiMessage::noteOff(1, 60, 0));
  // The notes came in on channel 1 but leave with status 0x95 and 0x85, whose low nibble is 5; key
  // and velocity are unchanged, and the program change between them is absent.
  EXPECT_EQ(w.f.sent(), (std::vector<Bytes>{{0x95, 60, 90}, {0x85, 60, 0}}));
}

}  // namespace
}  // namespace PatchWindowTests
