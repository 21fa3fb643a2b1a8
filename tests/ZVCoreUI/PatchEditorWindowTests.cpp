/*
 * Builds an editor window per case through WindowFixture and checks it from outside: toolbar
 * contents, MIDI map mode, menu item state, learned maps and sent sysex. Input reaches the window
 * by clicking a toolbar segment, by direct calls such as toggle, or by performAction with a
 * selector-like name ending in a colon. Results are read back from the window, its shell
 * controller, the editor or the module's MIDI-map setup, so a test can see a change made on one
 * side arrive on the other. Options given to the fixture choose the hidden toolbar items, the
 * edited path or the window's content.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>

#include "ModuleFixture.h"
#include "PageFixture.h"
#include "WindowFixture.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchEditorWindowTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::WindowFixture;
using Mode = PatchEditorWindowController::MidiMapMode;

namespace {

// The fixture's module has a MIDI-map setup for patchPath but none for bankPath, which
// ModeMenuItems relies on to get both kinds of window.
const SynthPath patchPath{sp::patch};
const SynthPath bankPath{sp::bank};

// Yields null both when the toolbar has no such item and when its view is some other widget, so
// callers assert on it before use.
ZVSegmentedControl* toggles(WindowFixture& w) {
  auto* item = w.window->toolbarItem("toggles");
  return item ? dynamic_cast<ZVSegmentedControl*>(item->view.data()) : nullptr;
}

// Keeps segment order, so one comparison checks which toggles are present and the index each one
// answers to.
std::vector<std::string> toolTips(ZVSegmentedControl& control) {
  std::vector<std::string> out;
  for (int k = 0; k < control.segmentCount(); ++k) out.push_back(control.segmentToolTip(k).toStdString());
  return out;
}

TEST(PatchEditorWindow, TheTogglesShowOnlyWhatApplies) {
  {
    WindowFixture w({.filteredToolbarIds = {"keys"}});
    EXPECT_FALSE(w.window->hasKeyboardToggle());
    auto* control = toggles(w);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(toolTips(*control), (std::vector<std::string>{"Show/Hide Library", "MIDI Control"}));
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(control->segmentWidth(k), 40);
      EXPECT_FALSE(control->image(k).isNull());
    }
    // Segment 1 is MIDI control here, not the keys.
    control->clickSegment(1);
    EXPECT_TRUE(w.window->extMidiEnabled());
    EXPECT_FALSE(w.window->playToggle());
  }
  {
    WindowFixture w({.filteredToolbarIds = {"keys", "midimap"}});
    ASSERT_NE(toggles(w), nullptr);
    EXPECT_EQ(toolTips(*toggles(w)), (std::vector<std::string>{"Show/Hide Library"}));
  }
  {
    // With all three toggles filtered out, the toggles item itself is gone from the toolbar
    // instead of staying as an empty control.
    WindowFixture w({.filteredToolbarIds = {"browser", "keys", "midimap", "random"}});
    EXPECT_EQ(w.window->toolbarItemIdentifiers(), (std::vector<std::string>{"title", "name", "fetch", "send", "init", "save"}));
    EXPECT_FALSE(w.window->shellController()->isBrowserShown());
  }
  {
    WindowFixture w;
    EXPECT_EQ(toolTips(*toggles(w)), (std::vector<std::string>{"Show/Hide Library", "Show/Hide Keyboard", "MIDI Control"}));
    EXPECT_TRUE(w.window->hasKeyboardToggle());
  }
}

// Each segment acts on the toggle it shows: where the module hides the keys, the second one is
// MIDI control, and a segment past the last does nothing.
TEST(PatchEditorWindow, EachSegmentActsOnTheToggleItShows) {
  {
    WindowFixture w({.filteredToolbarIds = {"keys"}});
    w.window->toggle(0, false);
    EXPECT_FALSE(w.window->shellController()->isBrowserShown());
    w.window->toggle(1, true);
    EXPECT_TRUE(w.window->extMidiEnabled());
    // Only indices 0 and 1 exist here. Were 2 still read by the unfiltered layout, it would mean
    // MIDI control and switch off what the previous call switched on.
    w.window->toggle(2, false);
    EXPECT_TRUE(w.window->extMidiEnabled());
    EXPECT_FALSE(w.window->playToggle());
  }
  WindowFixture all;
  // With nothing filtered, index 1 is the keyboard. toggleKeys flips the same state, so the true
  // set here becomes false.
  all.window->toggle(1, true);
  EXPECT_TRUE(all.window->playToggle());
  all.window->toggleKeys();
  EXPECT_FALSE(all.window->playToggle());
}

TEST(PatchEditorWindow, TheMidiSegmentFollowsExternalControlFromAnywhere) {
  WindowFixture w;
  auto* control = toggles(w);
  ASSERT_NE(control, nullptr);
  // Entering learn mode also turns external control on, which selects the third segment, index 2
  // in the unfiltered layout.
  w.window->setMidiMapModeLearn();
  EXPECT_TRUE(control->isSelected(2));
  // Switched off elsewhere in the program: learning ends and the segment follows.
  w.f.module->midiMapSetup(patchPath)->handle(MidiMapSetup::Action::setEnabled(false));
  // Advancing by zero lets work that is already due run before the window is read, without any
  // time passing.
  w.f.clock.advanceBy(0s);
  EXPECT_EQ(w.window->midiMapMode(), Mode::off);
  EXPECT_FALSE(control->isSelected(2));
}

TEST(PatchEditorWindow, ModeMenuItems) {
  WindowFixture w;
  QAction off("Off"), learn("Learn"), overview("Overview"), toggle("Toggle Learn");
  // The action name travels beside the item because validateMenuItem takes it as its own argument;
  // the visible text plays no part in the checks.
  const std::vector<std::pair<QAction*, std::string>> items{
      {&off, "setMidiMapModeOff:"}, {&learn, "setMidiMapModeLearn:"}, {&overview, "setMidiMapModeOverview:"}, {&toggle, "toggleMidiMapLearn:"}};
  // A mode is set before validation so that exactly one of the three mode items has a reason to be
  // checked. The toggle item stands for no mode and so is not checkable.
  w.window->performAction("setMidiMapModeOverview:", nullptr);
  EXPECT_TRUE(w.window->shellController()->isShowingMidiMapOverview());
  for (auto& [item, action] : items) w.window->validateMenuItem(*item, action);
  for (auto& [item, action] : items) EXPECT_TRUE(item->isEnabled()) << action;
  EXPECT_FALSE(off.isChecked());
  EXPECT_FALSE(learn.isChecked());
  EXPECT_TRUE(overview.isChecked());
  EXPECT_FALSE(toggle.isCheckable());

  // Without a MIDI-map setup the items cannot be used.
  WindowFixture bank({.path = bankPath, .item = {0, 1}});
  // Guards the premise: if the bank had a setup, the disabled items below would prove nothing.
  ASSERT_EQ(bank.f.module->midiMapSetup(bankPath), nullptr);
  for (auto& [item, action] : items) {
    bank.window->validateMenuItem(*item, action);
    EXPECT_FALSE(item->isEnabled()) << action;
  }
}

TEST(PatchEditorWindow, LearningBindsTheFocusedKnob) {
  using namespace zv::sp;
  using PC = PatchController;
  using B = PatchControllerBuilder;
  using Item = PatchControllerPanelItem;
  // The page fixes the prefix op/0 and the knob adds level, so the knob's full path is op/0/level,
  // the path expected in the learned map.
  PageFixtures::Page page(PC::patch(PatchControllerPrefix::fixed({op, i(0)}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{level})}})}));
  auto* knob = page.item<ZVLabeledControl>(SynthPath{level});
  ASSERT_NE(knob, nullptr);
  // The page gives up ownership here, so its destructor will not delete a controller the window is
  // using. The knob pointer found above belongs to this tree and stays usable.
  PatchEditorController* root = page.root.release();
  WindowFixture w({.content = [root](ZVMidiEngine&) -> ViewController* { return root; }});
  w.window->window()->show();
  // Learning binds whichever control has focus, so focus is set once the window is shown and
  // before any message is handled.
  knob->setFocus();

  const MidiControlEvent cc74{MidiControl::cc(0, 74), MidiControlEvent::Value::coarse(64)};
  EXPECT_EQ(w.window->handleLearnControlMessage(cc74), std::nullopt);  // not learning
  w.window->performAction("setMidiMapModeLearn:", nullptr);
  EXPECT_TRUE(w.window->extMidiEnabled());
  // The same event as before now gives a result. Two empty optionals would also compare equal,
  // hence the separate has_value check that follows.
  EXPECT_EQ(w.window->handleLearnControlMessage(cc74), w.editor().map(patchPath));
  ASSERT_TRUE(w.editor().map(patchPath).has_value());

  const auto maps = w.f.module->midiMapSetup(patchPath)->state().allMaps();
  // A single map shows that the event sent before learning began left nothing behind.
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].input.midiCtrl, MidiControl::cc(0, 74));
  EXPECT_EQ(maps[0].input.encoding, MidiMap::Input::Encoding::absCoarse);
  // The ranges span the whole scale and are not narrowed by the value 64 that the event carried: 0
  // to 127 coming in, 0 to 99 going out.
  EXPECT_EQ(maps[0].input.range, (ClosedRange<std::int16_t>{0, 127}));
  EXPECT_EQ(maps[0].path, (SynthPath{op, i(0), level}));
  EXPECT_EQ(maps[0].outputRange, (ClosedRange<std::int64_t>{0, 99}));
  w.window->window()->hide();
}

/// A library browser that has opened a patch.
struct ChosenPatch : QObject, ZevudedovBrowser {
  // Read at the moment the action is performed, so a test can swap it between two actions and keep
  // the same sender.
  std::shared_ptr<AnyZevudedov> chosen;
  std::shared_ptr<AnyZevudedov> selectedZevudedov() const override { return chosen; }
  std::optional<BrowserAnchor> selectedView() const override { return std::nullopt; }
};

TEST(PatchEditorWindow, AChosenPatchReplacesAndIsSent) {
  WindowFixture w;
  auto patch = createPatch(zv::testing::fixtureVoiceTruss());
  // Random values and a new name make this patch differ from the one in the window, so the
  // equality below can only come from the replacement.
  patch->randomize();
  patch->setName("Chosen");
  ChosenPatch browser;
  browser.chosen = patch;
  // Taken just before the action, so the sysex compared below leaves out anything sent while the
  // window was being set up.
  const auto mark = w.f.mark();
  w.window->performAction("zevudedovSelected:", &browser);
  EXPECT_EQ(w.patch()->fileData(), patch->fileData());
  // Expects exactly one message, with the same bytes as the patch's file data. The absent alert
  // then shows that the replacement happened without a question.
  EXPECT_EQ(w.sysex(mark), (std::vector<Bytes>{patch->fileData()}));
  EXPECT_EQ(w.window->presentedAlert(), nullptr);
  // A bank is not a patch: nothing changes.
  browser.chosen = createBank(zv::testing::fixtureVoiceBankTruss());
  w.window->performAction("zevudedovSelected:", &browser);
  EXPECT_EQ(w.patch()->fileData(), patch->fileData());
}

}  // namespace
}  // namespace PatchEditorWindowTests
