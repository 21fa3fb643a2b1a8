/*
 * Tests what surrounds plain value editing on a page: edit menus that copy, paste and reset a
 * section, the library browser that a menu item opens, MIDI learning and forgetting, pages
 * switched by index, and page pictures. Edits are read from the fake module's recorded changes,
 * while actions meant for the window climb from the page's widgets to a spy registered on a frame
 * around them. Tests call showMenu before performing a menu action, so that the page has a current
 * section. The clipboard is shared by the whole process, so what one page copies is there for the
 * next to paste.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "ControlSpy.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/AddressMap/VelkorEnvController.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/StoredObjectFixture.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchEditorMenuTests {

using namespace zv;
using namespace zv::sp;
using namespace PageFixtures;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using B = PatchControllerBuilder;
using AC = PatchControllerAttrChange;
using E = PatchControllerEffect;
using MI = PatchControllerMenuItem;
using Prefix = PatchControllerPrefix;
using Changes = PatchControllerAttrChanges;

// Turns each word into a path of its own: {attack, decay} gives [attack] and [decay], not the one
// path [attack, decay].
std::vector<SynthPath> paths(std::initializer_list<SynthPathItem> words) {
  std::vector<SynthPath> out;
  for (auto w : words) out.push_back(SynthPath{w});
  return out;
}

// A page whose knob at [x] carries an edit menu over `sectionPaths`.
PatchController menuPage(std::string type, std::vector<SynthPath> sectionPaths, std::vector<MI> items = {}) {
  // The path, init and randomize functions all ignore the index. Init yields {1, 2} and Randomize
  // {9}, however many paths the section has; with the single path [attack] the first value of each
  // is used, 1 and 9. The section's paths are captured by value because the effect outlives this
  // call.
  return PC::patch(std::nullopt, std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x})}})},
                   {E::editMenu(SynthPath{x}, [sectionPaths](int) { return sectionPaths; }, std::move(type),
                                [](int) { return std::vector<int>{1, 2}; }, [](int) { return std::vector<int>{9}; }, nullptr,
                                std::move(items))});
}

std::vector<std::string> titles(const QMenu* menu) {
  std::vector<std::string> out;
  for (QAction* a : menu->actions()) out.push_back(a->text().toStdString());
  return out;
}

// The window's controller: takes the actions a page sends up the chain.
struct WindowSpy : QObject, ActionResponder {
  std::vector<std::string> actions;
  std::vector<QObject*> senders;
  // Only these three actions are claimed, so anything else a page sends up does not end in the
  // spy's lists.
  bool respondsToAction(const std::string& action) const override {
    return action == "learnMidiMap:" || action == "forgetMidiMap:" || action == "moduleNavRequest:";
  }
  void performAction(const std::string& action, QObject* sender) override {
    actions.push_back(action);
    senders.push_back(sender);
  }
};

// What a page lets pass to the view around it.
struct KeyWatcher : QObject {
  int keyPresses = 0;
  // Returning false lets the event go on, so presses are counted without being swallowed.
  // Installed on the frame, the watcher sees a press made in the page only if the page did not
  // take it, since Qt passes ignored key events on to the parent.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++keyPresses;
    return false;
  }
};

}  // namespace

TEST(PatchEditorMenu, SectionsCopyUnderTheirTypeAndPasteAsFarAsBothReach) {
  struct TypeCase {
    std::string type, pasteboardType;
  };
  // The prefix is added without a look at the type, so a type that already starts with it gets it
  // twice.
  for (const auto& c : {TypeCase{"DX7Op", "com.mrkwl.DX7Op"}, TypeCase{"com.mrkwl.DX7Op", "com.mrkwl.com.mrkwl.DX7Op"}}) {
    Page page(menuPage(c.type, paths({attack})));
    page.root->showMenu(page.root->item({x}), MenuTrigger{});
    ASSERT_NE(page.root->currentEditMenuBundle(), nullptr);
    EXPECT_EQ(page.root->currentEditMenuBundle()->pasteboardType, c.pasteboardType);
  }

  const auto four = paths({attack, decay, sustain, release});
  const auto six = paths({attack, decay, sustain, release, rate, depth});
  struct PasteCase {
    std::vector<SynthPath> from, to;
    SynthPathInts expected;
  };
  const SynthPathInts first4{{{attack}, 1}, {{decay}, 2}, {{sustain}, 3}, {{release}, 4}};
  // Pasting goes by position and stops at the shorter side: four values into six paths set the
  // first four, and six values into four paths drop the last two. Both end in the same single
  // change.
  for (const auto& c : {PasteCase{four, six, first4}, PasteCase{six, four, first4}}) {
    Page source(menuPage("Env", c.from));
    source.flow.replace(SynthPathInts{{{attack}, 1}, {{decay}, 2}, {{sustain}, 3}, {{release}, 4}, {{rate}, 5}, {{depth}, 6}});
    source.root->showMenu(source.root->item({x}), MenuTrigger{});
    source.root->performAction("copy:", nullptr);
    Page target(menuPage("Env", c.to));
    target.root->showMenu(target.root->item({x}), MenuTrigger{});
    EXPECT_TRUE(target.root->isEnabled("paste:"));
    target.root->performAction("paste:", nullptr);
    EXPECT_EQ(target.module->paramValues(), std::vector<SynthPathInts>{c.expected});
  }

  // A copy of another type is not there to paste.
  Page other(menuPage("Op", four));
  other.root->showMenu(other.root->item({x}), MenuTrigger{});
  EXPECT_FALSE(other.root->isEnabled("paste:"));
  // Performing the action has to be refused as well; a disabled menu entry alone would not stop a
  // paste that is called directly.
  other.root->performAction("paste:", nullptr);
  EXPECT_TRUE(other.module->changes.empty());
}

TEST(PatchEditorMenu, UnknownValuesCopyAsNullAndOnlySmallIntegerArraysPaste) {
  const auto two = paths({attack, decay});
  Page page(menuPage("Env", two));
  // [decay] is left without a value: it must be copied as null, so that its place in the array is
  // kept, and be skipped on paste instead of being written as 0.
  page.flow.replace(SynthPathInts{{{attack}, 7}});
  page.root->showMenu(page.root->item({x}), MenuTrigger{});
  page.root->copyToPasteboard();
  EXPECT_EQ(pasteboardData("com.mrkwl.Env")->toStdString(), "[7,null]");
  page.root->pasteFromPasteboard();
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{attack}, 7}}));

  std::string big = "[";
  for (int k = 0; k < 4097; ++k) big += k ? ",1" : "1";
  big += "]";
  // Each text fails for one reason: not an array, a string among the numbers, a fraction, a number
  // of 2^32 that no 32-bit integer holds, no JSON at all, and an array of 4097 entries that is
  // refused for its length alone.
  for (const std::string& bad : std::vector<std::string>{"{\"a\":1}", "[1,\"2\"]", "[1.5]", "[4294967296]", "not json", big}) {
    setPasteboardData(QByteArray::fromStdString(bad), "com.mrkwl.Env");
    EXPECT_FALSE(page.root->pasteboardValues().has_value()) << bad.substr(0, 20);
  }
  const auto before = page.module->changes.size();
  page.root->pasteFromPasteboard();
  EXPECT_EQ(page.module->changes.size(), before);
}

TEST(PatchEditorMenu, MenusListTheirEntriesAndAtMostFiveCustomItems) {
  std::vector<MI> items;
  int ran = -1;
  for (int k = 0; k < 6; ++k) {
    // k is captured by value, so each item remembers its own number, while ran is shared and tells
    // which item ran last. Six items are offered to show that the sixth is left out of the menu.
    items.push_back(MI::custom("Item " + std::to_string(k), [&ran, k](const SynthPathInts&, const PatchControllerState&,
                                                                      const PatchControllerControls&) -> Changes {
      ran = k;
      return {};
    }));
  }
  Page page(menuPage("Env", paths({attack}), items));
  page.root->showMenu(page.root->item({x}), MenuTrigger{});
  ASSERT_NE(page.root->lastMenu(), nullptr);
  EXPECT_EQ(page.root->lastMenu()->sender(), page.root->item({x}));
  EXPECT_EQ(titles(page.root->lastMenu()),
            (std::vector<std::string>{"Copy", "Paste", "Init", "Randomize", "Item 0", "Item 1", "Item 2", "Item 3", "Item 4"}));
  EXPECT_FALSE(page.root->lastMenu()->isVisible());  // no event to place it by

  // A custom item acts only on values of its section's type.
  QGuiApplication::clipboard()->clear();
  // With the clipboard empty the item's function does not run at all. With one value of the
  // matching type it does; items count from 0, so customAction4: is the fifth and last one listed.
  page.root->performAction("customAction4:", nullptr);
  EXPECT_EQ(ran, -1);
  setPasteboardData("[3]", "com.mrkwl.Env");
  page.root->performAction("customAction4:", nullptr);
  EXPECT_EQ(ran, 4);

  page.root->performAction("initialize:", nullptr);
  page.root->performAction("randomize:", nullptr);
  EXPECT_EQ(page.module->paramValues(),
            (std::vector<SynthPathInts>{SynthPathInts{{{attack}, 1}}, SynthPathInts{{{attack}, 9}}}));

  // A section without a type has no Copy and Paste.
  Page untyped(PC::patch(std::nullopt, std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x})}})},
                         {E::editMenu(SynthPath{x}, std::nullopt, "", std::nullopt, [] { return std::vector<int>{}; })}));
  untyped.root->showMenu(untyped.root->item({x}), MenuTrigger{});
  // The section has neither a type nor init values, so of the four standard entries only Randomize
  // is left.
  EXPECT_EQ(titles(untyped.root->lastMenu()), (std::vector<std::string>{"Randomize"}));
}

// The picked patch's name and its values are one edit, both to be sent.
TEST(PatchEditorMenu, APickedPatchTakesItsNameAndItsValuesAsOneEdit) {
  const auto truss = zv::testing::smallTruss("Small", true);
  Page page(menuPage("Env", paths({level, x}), {MI::filePopover("Library", {patch})}), true,
            [&](FakeModule& module) { module.trusses[{patch}] = truss; });
  // Popovers are keyed by the path of the item they belong to, [x], and not by the library path
  // [patch].
  auto* browser = page.root->popovers()[{x}];
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->path(), SynthPath{patch});

  auto picked = createPatch(truss);
  picked->setValue({level}, 99);
  picked->setName("Horn");  // the small truss keeps four letters
  page.flow.replace(SynthPathInts{{{level}, 1}}, {{{}, "Lead"}});
  page.module->changes.clear();
  browser->zevudedovSelectedHandler(picked);
  // One entry of 2: the name and the values arrive as a single group of two changes, the name
  // first.
  EXPECT_EQ(page.module->editsAsOne, std::vector<std::size_t>{2});
  ASSERT_EQ(page.module->changes.size(), 2u);
  EXPECT_EQ(page.module->changes[0].change, PatchChange::nameChange({}, "Horn"));
  EXPECT_TRUE(page.module->changes[0].transmit);
  // The patch has no value at [x]: that parameter is left alone, not set to 0.
  EXPECT_EQ(page.module->changes[1].change, PatchChange::paramsChange(SynthPathInts{{{level}, 99}}));
  EXPECT_TRUE(page.module->changes[1].transmit);

  // Storing makes a patch of the truss from what the page shows.
  page.module->madePatch = createPatch(truss);
  page.flow.replace(SynthPathInts{{{level}, 42}}, {{{}, "Lead"}});
  auto stored = browser->zevudedovSaveHandler();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->value({level}), 42);
  EXPECT_EQ(stored->name(), "Lead");

  // The menu entry shows and hides the browser beside its item.
  page.root->showMenu(page.root->item({x}), MenuTrigger{});
  EXPECT_EQ(titles(page.root->lastMenu()).back(), "Library");
  // The library entry is the section's only custom item, so it is number 0. The same action
  // toggles: the first call presents the browser and the second puts it away.
  page.root->performAction("customAction0:", nullptr);
  EXPECT_EQ(page.root->presentedController(), browser);
  page.root->performAction("customAction0:", nullptr);
  EXPECT_EQ(page.root->presentedController(), nullptr);
}

TEST(PatchEditorMenu, IndexChangeEffectsRunOnFirstShowAndIndexChangesOnly) {
  int runs = 0;
  std::vector<int> seen;
  Page page(PC::patch(Prefix::index({part}), std::nullopt, std::nullopt, {},
                      {E::indexChange(E::IndexFn([&](int index) -> Changes {
                        ++runs;
                        seen.push_back(index);
                        return {};
                      }))}));
  // The first showing must run the effect at least once, but the exact number is left open, so the
  // later checks count from here.
  EXPECT_GE(runs, 1);
  const int shown = runs;
  page.flow.values(SynthPathInts{{{part, i(0), x}, 3}});
  page.flow.replace({});
  EXPECT_EQ(runs, shown);
  page.root->setIndex(3);
  EXPECT_EQ(runs, shown + 1);
  EXPECT_EQ(seen.back(), 3);
}

TEST(PatchEditorMenu, LearnModeShowsTheMappedControlOfEachBoundControl) {
  auto opPage = PC::patch(Prefix::index({}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x})}})});
  Page page(PC::patch(Prefix::fixed({op}), std::nullopt, std::nullopt,
                      {B::children(2, "op", std::nullopt, false, opPage), B::grid({{Item::knob(SynthPath{y})}})}));
  BehaviorSubject<bool> learn(false);
  page.root->subscribeToMidiLearn(learn.asObservable());
  auto* knob0 = page.item<ZVKnob>({x}, page.root->child("op0"));
  auto* knob1 = page.item<ZVKnob>({x}, page.root->child("op1"));
  auto* rootKnob = page.item<ZVKnob>({y});

  auto mapOf = [](MidiControl ctrl, SynthPath path) {
    MidiMap map;
    map.input.midiCtrl = ctrl;
    map.path = std::move(path);
    return map;
  };
  MidiMapSetupState maps;
  // The maps cover a nested knob, a path that lacks the prefix, and the root's own knob. [x] alone
  // must match no knob, since the operator knobs have [op, i(k), x] as their full paths.
  for (const auto& map : {mapOf(MidiControl::cc(0, 7), {op, i(1), x}), mapOf(MidiControl::cc(0, 9), {x}),
                          mapOf(MidiControl::nrpn(0, 300), {op, y})}) {
    // Both tables are filled from the same map so that they agree: one finds the maps of a
    // control, the other the map of a path.
    maps.ctrlMaps[map.input.midiCtrl].insert(map);
    maps.mappedPaths[map.path] = map;
  }
  // Learn mode off: the maps change nothing shown.
  page.flow.midiMaps(maps);
  EXPECT_FALSE(knob1->midiCtrl().has_value());
  EXPECT_FALSE(knob1->midiLearnOn());

  // The maps arrived while learn mode was off; turning it on has to show them without their being
  // sent again.
  learn.onNext(true);
  EXPECT_TRUE(knob1->midiLearnOn());
  ASSERT_TRUE(knob1->midiCtrl().has_value());
  EXPECT_EQ(knob1->midiCtrl()->displayName(), "CC 7");
  EXPECT_FALSE(knob0->midiCtrl().has_value());  // the map of the unprefixed [x] is not its own
  ASSERT_TRUE(rootKnob->midiCtrl().has_value());
  EXPECT_EQ(rootKnob->midiCtrl()->displayName(), "NRPN 300");

  // Binding a control asks the window to learn its full path.
  WindowSpy window;
  QWidget frame;
  // The spy is registered on the frame and the page's view is put under it next, so an action sent
  // by the page climbs to the spy.
  ActionDispatch::setWindowController(&frame, &window);
  page.root->view()->setParent(&frame);
  knob0->bindToMidiControl(MidiControl::cc(1, 20));
  ASSERT_EQ(window.actions, (std::vector<std::string>{"learnMidiMap:"}));
  EXPECT_EQ(window.senders.back(), page.root->child("op0"));
  ASSERT_TRUE(page.root->child("op0")->midiMapInfo());
  EXPECT_EQ(page.root->child("op0")->midiMapInfo()->path, (SynthPath{op, i(0), x}));
  // The view is taken out of the frame before the frame, a local declared later than the page, is
  // destroyed; otherwise Qt would delete the view as the frame's child while the page still holds
  // it.
  page.root->view()->setParent(nullptr);
}

TEST(PatchEditorMenu, DeleteForgetsTheFocusedMapAndIsAlwaysTaken) {
  Page page(PC::patch(Prefix::fixed({op}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x}), Item::knob(SynthPath{y})}})}));
  WindowSpy window;
  QWidget frame;
  KeyWatcher watcher;
  frame.installEventFilter(&watcher);
  ActionDispatch::setWindowController(&frame, &window);
  auto* rootView = page.root->view();
  rootView->setParent(&frame);
  // The window has to be shown and active before the key clicks, or setFocus would not give the
  // knob the keyboard focus.
  showActive(frame, 400, 300);
  rootView->setGeometry(0, 0, 400, 300);
  auto* mapped = page.item<ZVKnob>({x});
  auto* unmapped = page.item<ZVKnob>({y});

  // This knob has no map: the key asks the window for nothing, yet it is still taken, so the frame
  // around the page sees no press.
  unmapped->setFocus();
  QTest::keyClick(unmapped, Qt::Key_Delete);
  EXPECT_TRUE(window.actions.empty());
  EXPECT_EQ(watcher.keyPresses, 0);

  mapped->setMidiCtrl(MidiControl::cc(0, 7));
  mapped->setFocus();
  QTest::keyClick(mapped, Qt::Key_Backspace);
  EXPECT_EQ(window.actions, (std::vector<std::string>{"forgetMidiMap:"}));
  ASSERT_TRUE(page.root->midiMapInfo());
  EXPECT_EQ(page.root->midiMapInfo()->path, (SynthPath{op, x}));
  EXPECT_EQ(watcher.keyPresses, 0);
  rootView->setParent(nullptr);
}

TEST(PagedEditor, PagesAreMadeOnceAndServeTheirSubIndexes) {
  auto voicePage = PC::patch(Prefix::index({voice}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x})}})});
  auto commonPage = PC::patch(Prefix::fixed({common}), std::nullopt, std::nullopt, {});
  // The list turns an index into a path: 0 and 1 are voices and 2 is common. The second table
  // picks the page by the path's first part, so both voice indexes share one page, and the rest of
  // the path gives that page its own index.
  auto description = PC::paged(std::nullopt, std::nullopt, std::nullopt, {B::switcher("Part", {"1", "2", "C"})}, {}, {},
                               PatchControllerPageSetup::map({{voice, i(0)}, {voice, i(1)}, {common}},
                                                             {{{voice}, voicePage}, {{common}, commonPage}}));
  Page page(description);
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  auto shown = [&] { return dynamic_cast<PatchEditorController*>(paged->pageController().viewController()); };
  auto* voiceCtrl = shown();
  ASSERT_NE(voiceCtrl, nullptr);
  EXPECT_EQ(voiceCtrl->index(), 0);
  // Just the page on show exists so far. The common page is made when index 2 is first shown,
  // which takes the count to 2 below.
  EXPECT_EQ(paged->controllers().size(), 1u);

  // Values reach the shown page under its own prefix.
  page.flow.replace(SynthPathInts{{{voice, i(1), x}, 33}});
  paged->setIndex(1);
  EXPECT_EQ(shown(), voiceCtrl);
  EXPECT_EQ(voiceCtrl->index(), 1);
  EXPECT_EQ(page.item<ZVKnob>({x}, voiceCtrl)->value(), 33);

  paged->setIndex(2);
  EXPECT_NE(shown(), voiceCtrl);
  EXPECT_EQ(shown()->ownPrefix(), SynthPath{common});
  EXPECT_EQ(paged->controllers().size(), 2u);
  // A step to a higher index, 1 to 2, moves forward; the later step from 2 back to 0 is reverse.
  EXPECT_EQ(paged->pageController().lastDirection(), NuRxPatchPageController::NavigationDirection::forward);
  EXPECT_EQ(dynamic_cast<ZVSegmentedControl*>(paged->switchCtrl())->selectedSegment(), 2);

  paged->setIndex(0);
  EXPECT_EQ(shown(), voiceCtrl);
  EXPECT_EQ(voiceCtrl->index(), 0);
  EXPECT_EQ(paged->pageController().lastDirection(), NuRxPatchPageController::NavigationDirection::reverse);

  // An index beyond the map leaves everything as it was.
  paged->setIndex(5);
  EXPECT_EQ(shown(), voiceCtrl);
  EXPECT_EQ(dynamic_cast<ZVSegmentedControl*>(paged->switchCtrl())->selectedSegment(), 0);

  // A page's control reaches the editor with the paged page's and its own prefix.
  page.item<ZVKnob>({x}, voiceCtrl)->valueChange(12);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{voice, i(0), x}, 12}}));
}

// A page off show follows no patch; it shows the latest one when it comes back, drawn once.
TEST(PagedEditor, APageOffShowDoesNoWorkAndShowsTheLatestPatchOnItsReturn) {
  // Counts how often the voice page's change effect runs. The counter is shared with the effect's
  // lambda, so it stays valid for as long as either side holds it.
  auto voiceDraws = std::make_shared<int>(0);
  auto voicePage = PC::patch(Prefix::index({voice}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x})}})},
                             {E::change([voiceDraws](const PatchControllerState&, const PatchControllerControls&) {
                               ++*voiceDraws;
                               return Changes{};
                             })});
  auto commonPage = PC::patch(Prefix::fixed({common}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x})}})});
  auto description = PC::paged(
      std::nullopt, std::nullopt, std::nullopt, {B::switcher("Part", {"1", "2", "C"})}, {}, {},
      PatchControllerPageSetup::map({{voice, i(0)}, {voice, i(1)}, {common}}, {{{voice}, voicePage}, {{common}, commonPage}}));
  Page page(description);
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  auto shown = [&] { return dynamic_cast<PatchEditorController*>(paged->pageController().viewController()); };
  // The three values for [x] differ, so a knob's number tells which page and index it was drawn
  // from.
  page.flow.replace(SynthPathInts{{{voice, i(0), x}, 10}, {{voice, i(1), x}, 11}, {{common, x}, 20}});
  auto* voiceCtrl = shown();
  auto* voiceKnob = page.item<ZVKnob>({x}, voiceCtrl);
  ASSERT_NE(voiceKnob, nullptr);
  EXPECT_EQ(voiceKnob->value(), 10);

  int drawn = *voiceDraws;
  paged->setIndex(2);
  auto* commonKnob = page.item<ZVKnob>({x}, shown());
  ASSERT_NE(commonKnob, nullptr);
  EXPECT_EQ(commonKnob->value(), 20);
  EXPECT_EQ(*voiceDraws, drawn) << "the page put away was drawn for an index it no longer shows";
  page.flow.replace(SynthPathInts{{{voice, i(0), x}, 40}, {{voice, i(1), x}, 41}, {{common, x}, 50}});
  EXPECT_EQ(commonKnob->value(), 50);
  EXPECT_EQ(*voiceDraws, drawn) << "the page put away followed the patch";
  // The hidden knob still has the old 10 although the patch now holds 40 there: it catches up only
  // when its page is shown.
  EXPECT_EQ(voiceKnob->value(), 10);

  // The page left at index 0 and returns at index 1. Just one draw is allowed for both the return
  // and the new index: drawing the old index first and the new one after it would make the count
  // grow by 2.
  paged->setIndex(1);
  EXPECT_EQ(shown(), voiceCtrl);
  EXPECT_EQ(voiceKnob->value(), 41);
  EXPECT_EQ(*voiceDraws, drawn + 1);
  // The same page at another index: drawn once, at that index.
  paged->setIndex(0);
  EXPECT_EQ(voiceKnob->value(), 40);
  EXPECT_EQ(*voiceDraws, drawn + 2);
  EXPECT_EQ(commonKnob->value(), 50);
}

TEST(PageContainers, AnEmptyPageListKeepsThePageAndNavButtonsNameTheirPath) {
  NuRxPatchPageController container;
  EXPECT_FALSE(container.viewControllers().has_value());
  auto* page = new ViewController;
  container.setViewControllers(std::vector<ViewController*>{page}, NuRxPatchPageController::NavigationDirection::forward, true);
  container.setViewControllers(std::vector<ViewController*>{}, NuRxPatchPageController::NavigationDirection::forward, true);
  container.setViewControllers(std::nullopt, NuRxPatchPageController::NavigationDirection::forward, true);
  EXPECT_EQ(container.viewController(), page);
  EXPECT_EQ(container.viewControllers(), (std::vector<ViewController*>{page}));
  EXPECT_TRUE(container.controlledPaths().empty());

  WindowSpy window;
  QWidget frame;
  ActionDispatch::setWindowController(&frame, &window);
  // The button is a child of the frame, so its clicks climb to the spy, and the frame deletes it
  // at the end of the test.
  auto* button = new ModuleSynthNavButton(std::string("Perf"), SynthPath{perf}, &frame);
  button->click();
  button->setSynthPath({voice});
  button->click();
  ASSERT_EQ(window.actions, (std::vector<std::string>{"moduleNavRequest:", "moduleNavRequest:"}));
  EXPECT_EQ(window.senders[0], button);
  EXPECT_EQ(button->synthPath(), SynthPath{voice});
  EXPECT_EQ(button->text(), "Perf");

  // The attribute change points the page's nav button elsewhere.
  Page navPage(PC::patch(std::nullopt, std::nullopt, std::nullopt, {B::nav("Go", {perf})}));
  // No target is named, so the change goes to the button that is found under [nav].
  navPage.root->apply(AC::setNavPath(std::nullopt, {part, i(2)}));
  EXPECT_EQ(navPage.item<ModuleSynthNavButton>({nav})->synthPath(), (SynthPath{part, i(2)}));
}

TEST(PageContainers, APageDoesNotKeepItsModuleAlive) {
  PatchEditorController page;
  auto module = std::make_shared<FakeModule>();
  page.set(module, SynthPath{voice});
  EXPECT_EQ(page.synthModule(), module);
  // The page does not share ownership: once the last shared pointer goes, synthModule() gives
  // null, while the path stays readable.
  module.reset();
  EXPECT_EQ(page.synthModule(), nullptr);
  EXPECT_EQ(page.synthPath(), SynthPath{voice});
}

TEST(PageContainers, TheContainerHandsLearnModeOnlyToPresentChildren) {
  auto* first = new PatchEditorController;
  PatchContainerController container(first);
  // Learn mode is already on at the time of subscribing, so the first child gets it at once. A
  // child added afterwards is not subscribed by the container.
  BehaviorSubject<bool> learn(true);
  container.subscribeToMidiLearn(learn.asObservable());
  auto* later = new PatchEditorController;
  container.addChild(later);
  EXPECT_TRUE(first->midiLearnOn());
  EXPECT_FALSE(later->midiLearnOn());
  ColorGuide dark(ColorGuide::defaultHexColors(), true);
  container.apply(dark);
  EXPECT_EQ(container.windowBackground(), dark.backgroundColor(0));
  EXPECT_EQ(backgroundColor(first->view()), dark.backgroundColor(0));
}

TEST(PagePictures, AnEnvelopePageInLightAndDark) {
  // The helper returns two things that belong together, the display item for the panel and the
  // menu effect for the page, and both have to be placed in the description below.
  auto [envItem, envMenu] = VelkorEnvController::adsr({amp, env}, "Amp Env", std::nullopt, {amp, env});
  auto description = PC::patch(std::nullopt, 1, std::nullopt,
                               {B::panel("env", {}, 1, false,
                                         {{envItem, Item::knob(std::string("Attack"), SynthPath{amp, env, attack}),
                                           Item::knob(std::string("Decay"), SynthPath{amp, env, decay})},
                                          {Item::knob(std::string("Sustain"), SynthPath{amp, env, sustain}),
                                           Item::knob(std::string("Release"), SynthPath{amp, env, release}),
                                           Item::checkbox(std::string("Env On"), SynthPath{amp, env, on})}})},
                               {envMenu}, {PatchControllerConstraint::grid({{{{"env", 1}}, 1}})});
  for (bool dark : {false, true}) {
    Page page(description);
    page.flow.replace(SynthPathInts{{{amp, env, attack}, 20}, {{amp, env, decay}, 70}, {{amp, env, sustain}, 90}, {{amp, env, release}, 50}});
    auto* display = dynamic_cast<ZVDisplayable*>(page.root->item({amp, env}));
    ASSERT_NE(display, nullptr);
    // The display works on a scale of 0 to 1, so a sustain of 90 out of 127 reads about 0.709.
    EXPECT_DOUBLE_EQ(display->displayValue({sustain}), 90.0 / 127);
    EXPECT_EQ(page.item<ZVKnob>({amp, env, decay})->value(), 70);
    page.root->apply(ColorGuide(ColorGuide::defaultHexColors(), dark));
    showActive(*page.root->view(), 520, 260);
    EXPECT_TRUE(saveScreenshot(*page.root->view(), dark ? "page-envelope-dark" : "page-envelope-light"));
    page.root->view()->hide();
  }
}

}  // namespace PatchEditorMenuTests

namespace PatchEditorMenuTests {

// The browser of a part opens beside its item and, frame and all, on the screen: moved up from
// an item near the screen's foot, and to the item's left from one near its right edge.
TEST(PatchEditorMenu, APartsBrowserOpensWhollyOnTheScreen) {
  const auto truss = zv::testing::smallTruss("Small", true);
  Page page(menuPage("Env", paths({level, x}), {MI::filePopover("Library", {patch})}), true,
            [&](FakeModule& module) { module.trusses[{patch}] = truss; });
  auto* browser = page.root->popovers()[{x}];
  ASSERT_NE(browser, nullptr);
  // A height of 500 makes the browser too tall to open downwards from an item at the screen's
  // foot, so it has to be moved up there.
  browser->view()->setFixedSize(200, 500);
  QWidget* top = page.root->view()->window();
  top->resize(160, 100);
  top->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
  const QRect room = top->screen()->availableGeometry();
  // The browser is 500 high and its window frame comes on top of that; on a lower screen no
  // position might hold both.
  ASSERT_GE(room.height(), 540) << "a screen too small to show the case";
  const QRect frameOfTop = top->frameGeometry();
  struct Case {
    const char* where;
    QPoint corner;  // of the page's window frame
  };
  // The + 1 is needed because QRect's right() and bottom() name the last pixel inside. On a screen
  // area from 0 to 1079 with a window frame 130 high, the foot case puts the frame's top at 1080 -
  // 130 = 950.
  for (const Case& c : {Case{"top left", room.topLeft()}, Case{"foot", QPoint(room.left(), room.bottom() + 1 - frameOfTop.height())},
                        Case{"right foot", QPoint(room.right() + 1 - frameOfTop.width(), room.bottom() + 1 - frameOfTop.height())}}) {
    SCOPED_TRACE(c.where);
    top->move(c.corner);
    // The move may reach the widgets as events, so these are handled before the item's global
    // position is read.
    QApplication::processEvents();
    QWidget* anchor = page.root->item({x});
    const QRect from(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    page.root->togglePopover({x});
    QWidget* shown = browser->view();
    ASSERT_TRUE(shown->isVisible());
    // A window manager frames the window a moment after it maps.
    (void)QTest::qWaitFor([&] { return shown->frameGeometry().height() > shown->height(); }, 5000);
    const QRect framed = shown->frameGeometry();
    EXPECT_GT(framed.height(), shown->height()) << "the platform draws no frame: the case shows nothing";
    EXPECT_TRUE(room.contains(framed)) << "frame " << framed.x() << "," << framed.y() << " " << framed.width() << "x" << framed.height();
    if (std::string(c.where) == "top left") {
      EXPECT_EQ(framed.left(), from.right() + 1) << "beside the item";
      EXPECT_EQ(framed.top(), from.top());
    } else if (std::string(c.where) == "right foot") {
      EXPECT_LE(framed.right(), from.left()) << "on the item's left";
    }
    page.root->dismissPresented();
  }
  top->hide();
}

}  // namespace PatchEditorMenuTests
