/*
 * Drives view controllers, colour distribution, action dispatch and a few widget helpers with
 * small recording doubles, then reads back what the doubles were given. The doubles mix a recorder
 * into a controller, widget or plain object, so one check can show both who received something and
 * who was passed over. Several tests change state that outlives them, such as the application's
 * palette, the animation switch and the application-wide action handler, and each puts it back
 * before it ends. Time passes only where a test advances its virtual scheduler.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "Screenshot.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Animation.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/ViewExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace ViewControllerTests {

using namespace zv;

namespace {

// Keeps each guide it is handed, in order, so that a test can tell a repeated delivery from a
// single one by the count and read the newest at the back.
struct Colored : ViewController, RxColorController {
  std::vector<ColorGuide> applied;
  void apply(const ColorGuide& guide) override { applied.push_back(guide); }
};

}  // namespace

TEST(ViewController, ChildBlocksRunOnPresentAndLaterChildren) {
  ViewController root;
  std::vector<ViewController*> kids;
  for (int k = 0; k < 3; ++k) {
    kids.push_back(new ViewController);
    root.addChild(kids.back());
  }
  std::vector<ViewController*> seen;
  // The block runs for the three children already there before this call returns, in the order
  // they were added; only then does the fourth child test the later path.
  root.addChildBlock("count", [&seen](ViewController& child) { seen.push_back(&child); });
  EXPECT_EQ(seen, kids);
  auto* fourth = new ViewController;
  root.addChild(fourth);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back(), fourth);

  // A block under the same key replaces the first, which does not run again.
  int replaced = 0;
  // Replacing a block visits the present children again, hence 4 at once, while `seen` stays at 4
  // from here on.
  root.addChildBlock("count", [&replaced](ViewController&) { ++replaced; });
  EXPECT_EQ(replaced, 4);
  root.removeChildBlock("count");
  root.removeChildBlock("missing");
  root.addChild(new ViewController);
  EXPECT_EQ(replaced, 4);
  EXPECT_EQ(seen.size(), 4u);

  // Views load once, and know their controller.
  EXPECT_FALSE(root.isViewLoaded());
  // Asking for the view is what loads it, so the check that nothing is loaded has to come first.
  EXPECT_EQ(ViewController::controllerOf(root.view()), &root);
  EXPECT_EQ(root.view(), root.view());
  EXPECT_EQ(kids[1]->firstTypedAncestor<ViewController>(), &root);
  // The search begins at the parent: root is itself a ViewController, yet finds no ancestor.
  EXPECT_EQ(root.firstTypedAncestor<ViewController>(), nullptr);
}

TEST(RxColorManager, DistributesTheGuideDownTheTree) {
  auto manager = std::make_shared<RxColorManager>(std::vector<std::string>{"#db8a2d", "#15a9e8"});
  Colored root;
  auto* child = new Colored;
  auto* plain = new ViewController;
  root.addChild(child);
  root.addChild(plain);
  auto* grandchild = new Colored;
  plain->addChild(grandchild);  // below a controller that takes no colours: not reached

  root.set(manager);
  // The current guide arrives during the call.
  ASSERT_EQ(root.applied.size(), 1u);
  EXPECT_EQ(root.applied[0].colorCount(), 2);
  EXPECT_EQ(child->applied.size(), 1u);
  EXPECT_TRUE(grandchild->applied.empty());

  // Twice with the same manager: subscribed once; the children are visited again but also
  // subscribe once.
  root.set(manager);
  EXPECT_EQ(root.applied.size(), 1u);
  EXPECT_EQ(child->applied.size(), 1u);
  // Root and child are the two; neither the plain controller nor the grandchild beneath it counts.
  EXPECT_EQ(manager->subscriberCount(), 2u);

  // A child added later takes the manager through the block.
  auto* late = new Colored;
  root.addChild(late);
  EXPECT_EQ(late->applied.size(), 1u);

  // No manager: nothing subscribes, and the block hands "none" down.
  Colored bare;
  auto* bareChild = new Colored;
  bare.addChild(bareChild);
  bare.set(nullptr);
  EXPECT_TRUE(bare.applied.empty());
  EXPECT_TRUE(bareChild->applied.empty());
  EXPECT_EQ(bare.childBlocks().count("rxColor"), 1u);

  // A controller that is gone receives nothing more and is not counted.
  delete late;
  // The late child had made it three, so two shows that its subscription ended with it.
  EXPECT_EQ(manager->subscriberCount(), 2u);
}

TEST(RxColorManager, FollowsTheAppearance) {
  ASSERT_EQ(appearanceFromRawValue("dark"), ZVAppearance::dark);
  EXPECT_EQ(appearanceFromRawValue("Dark"), std::nullopt);
  EXPECT_EQ(rawValue(ZVAppearance::light), "light");

  // The palette belongs to the one QApplication that the tests share, so it is saved here and put
  // back at the end.
  const QPalette original = QApplication::palette();
  PublishSubject<ZVAppearance> settings;
  // `kept` has to live as long as the test: while this first observation is active, a second one
  // is turned down with an inactive subscription and a null partner.
  auto kept = RxColorManager::observeAppearance(settings.asObservable());
  auto second = RxColorManager::observeAppearance(settings.asObservable());
  EXPECT_FALSE(second.first.isActive());
  EXPECT_EQ(second.second, nullptr);
  ASSERT_FALSE(RxColorManager::isDarkMode());

  auto manager = std::make_shared<RxColorManager>(ColorGuide::defaultHexColors());
  Colored page;
  page.set(manager);
  std::vector<bool> flags;
  Disposable watching = RxColorManager::darkModeObservable().subscribe([&flags](const bool& dark) { flags.push_back(dark); });
  // Subscribing delivers the current mode at once, so the list starts with one false before
  // anything changes.
  ASSERT_EQ(flags, std::vector<bool>{false});

  // The system turns dark.
  QApplication::setPalette(RxColorManager::darkPalette());
  EXPECT_TRUE(RxColorManager::isDarkMode());
  ASSERT_FALSE(page.applied.empty());
  EXPECT_TRUE(page.applied.back().darkMode);

  // A fixed appearance wins over the dark system and also turns the application's own palette
  // light. The return to `system` below must therefore find dark again although the palette no
  // longer shows it.
  settings.onNext(ZVAppearance::light);
  EXPECT_FALSE(RxColorManager::isDarkMode());
  EXPECT_FALSE(page.applied.back().darkMode);
  EXPECT_FALSE(RxColorManager::paletteIsDark(QApplication::palette()));
  settings.onNext(ZVAppearance::system);
  EXPECT_TRUE(RxColorManager::isDarkMode());
  EXPECT_TRUE(page.applied.back().darkMode);
  settings.onNext(ZVAppearance::dark);
  EXPECT_TRUE(RxColorManager::isDarkMode());

  // Back to a light system for the other tests.
  settings.onNext(ZVAppearance::system);
  // The setting has already gone back to `system`, so the restored palette decides the mode again.
  QApplication::setPalette(original);
  EXPECT_FALSE(RxColorManager::isDarkMode());
  EXPECT_FALSE(page.applied.back().darkMode);
  // Just the two ends are checked, which leaves open how many times the mode is reported in
  // between.
  EXPECT_EQ(flags.front(), false);
  EXPECT_EQ(flags.back(), false);
}

namespace {

// Takes an action only on an exact match with an entry of `takes`, colon included. `allowed`
// answers validation alone and does not stop an action from being performed.
struct Responder : ActionResponder {
  std::vector<std::string> takes;
  std::vector<std::string> performed;
  bool allowed = true;
  bool respondsToAction(const std::string& action) const override {
    return std::find(takes.begin(), takes.end(), action) != takes.end();
  }
  void performAction(const std::string& action, QObject*) override { performed.push_back(action); }
  bool validateAction(const std::string&) const override { return allowed; }
};

struct ResponderWidget : QWidget, Responder {};
struct ResponderController : ViewController, Responder {};
struct ResponderObject : QObject, Responder {};
struct Validating : QObject, ToolbarItemValidation {
  bool answer = false;
  bool validateToolbarItem(const ButtonToolbarItem&) override { return answer; }
};

}  // namespace

TEST(ActionDispatch, FirstTakerAlongTheChainWins) {
  ResponderController controller;
  controller.takes = {"fetch:", "copy:"};
  QWidget* window = controller.view();
  auto* inner = new ResponderWidget;
  inner->setParent(window);
  inner->takes = {"copy:"};
  ResponderObject windowController, app;
  windowController.takes = {"send:", "fetch:"};
  app.takes = {"quit:"};
  ActionDispatch::setWindowController(window, &windowController);
  ActionDispatch::setApplicationHandler(&app);

  // The four are the inner widget, the controller of the view around it, the window's controller
  // and the application handler, nearest first. "fetch:" is taken by both the second and the
  // third, and the nearer one gets it.
  EXPECT_EQ(ActionDispatch::responderChain(inner).size(), 4u);
  EXPECT_TRUE(ActionDispatch::sendAction("copy:", nullptr, nullptr, inner));
  EXPECT_TRUE(ActionDispatch::sendAction("fetch:", nullptr, nullptr, inner));
  EXPECT_TRUE(ActionDispatch::sendAction("send:", nullptr, nullptr, inner));
  EXPECT_TRUE(ActionDispatch::sendAction("quit:", nullptr, nullptr, inner));
  EXPECT_FALSE(ActionDispatch::sendAction("nothing:", nullptr, nullptr, inner));
  EXPECT_EQ(inner->performed, std::vector<std::string>{"copy:"});
  EXPECT_EQ(controller.performed, std::vector<std::string>{"fetch:"});
  EXPECT_EQ(windowController.performed, std::vector<std::string>{"send:"});
  EXPECT_EQ(app.performed, std::vector<std::string>{"quit:"});
  // A named target must take the action itself.
  EXPECT_FALSE(ActionDispatch::sendAction("quit:", &controller));

  // Menu items are enabled by the first taker's answer.
  QAction fetch("Fetch");
  ActionDispatch::bind(&fetch, "fetch:", inner);
  controller.allowed = false;
  ActionDispatch::validate(&fetch, inner);
  EXPECT_FALSE(fetch.isEnabled());
  controller.allowed = true;
  ActionDispatch::validate(&fetch, inner);
  EXPECT_TRUE(fetch.isEnabled());
  // The bound action goes through the same chain, so this is the controller's second "fetch:".
  fetch.trigger();
  EXPECT_EQ(controller.performed.size(), 2u);
  QAction nobody("Nobody");
  ActionDispatch::bind(&nobody, "nothing:", inner);
  ActionDispatch::validate(&nobody, inner);
  EXPECT_FALSE(nobody.isEnabled());
  // The handler is kept beyond this test while `app` is a local, so it must be cleared before
  // `app` goes. The checks above are all EXPECTs, so a failed one still lets this line run.
  ActionDispatch::setApplicationHandler(nullptr);
}

TEST(ButtonToolbarItem, EnablesItselfByItsTarget) {
  QPushButton button("Send");
  ButtonToolbarItem item("send", &button);
  item.setEnabled(false);
  // With nobody to ask, validation leaves the state as it was set, here disabled.
  item.validate();  // no target
  EXPECT_FALSE(item.isEnabled());

  Validating target;
  item.target = &target;
  // Enabled first, so that the disabled state found below can only come from the target's answer.
  item.setEnabled(true);
  item.validate();
  EXPECT_FALSE(item.isEnabled());
  EXPECT_FALSE(button.isEnabled());
  target.answer = true;
  item.validate();
  EXPECT_TRUE(item.isEnabled());

  QObject notValidating;
  // A target that cannot validate counts like none: the item stays as it was set.
  item.target = &notValidating;
  item.setEnabled(false);
  item.validate();
  EXPECT_FALSE(item.isEnabled());
}

TEST(ViewExtensions, GeometryTitlesProgressAndAnimation) {
  QWidget parent;
  auto* view = new QWidget(&parent);
  view->resize(4, 6);
  // A 4 by 6 view centred on (10, 10) has its corner at 10 - 2 = 8 and 10 - 3 = 7.
  setCenter(view, QPointF(10, 10));
  EXPECT_EQ(view->pos(), QPoint(8, 7));
  EXPECT_EQ(center(view), QPointF(10, 10));

  QPushButton red("Old");
  setTitleColor(&red, Rgba{1, 0, 0, 1});
  setTitleKeepingColor(&red, "New");
  EXPECT_EQ(red.text(), "New");
  EXPECT_EQ(titleColor(&red), (Rgba{1, 0, 0, 1}));
  QPushButton plain("Old");
  // A button that was never given a title colour must not gain one by being renamed.
  setTitleKeepingColor(&plain, "New");
  EXPECT_EQ(titleColor(&plain), std::nullopt);

  QProgressBar bar;
  // A fraction of 0.25 lands at 25 on the bar's default range of 0 to 100.
  setProgress(&bar, 0.25);
  EXPECT_EQ(bar.value(), 25);

  VirtualScheduler scheduler;
  Executor& main = scheduler.executor("main");
  std::vector<bool> completions;
  int changes = 0;
  // With animations off, both the change and the completion happen inside the call, without the
  // scheduler moving.
  animate(main, 0.3, [&changes] { ++changes; }, [&completions](bool done) { completions.push_back(done); });
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(completions, std::vector<bool>{true});  // animations are off in tests
  setAnimationsEnabled(true);
  animate(main, 0.3, [&changes] { ++changes; }, [&completions](bool done) { completions.push_back(done); });
  // The switch goes off again right after the call, yet the completion still waits its 0.3 s: it
  // is pending at 299 ms and arrives at 300.
  setAnimationsEnabled(false);
  EXPECT_EQ(completions.size(), 1u);
  scheduler.advanceBy(std::chrono::milliseconds(299));
  EXPECT_EQ(completions.size(), 1u);
  scheduler.advanceBy(std::chrono::milliseconds(1));
  EXPECT_EQ(completions, (std::vector<bool>{true, true}));
}

TEST(ViewExtensions, SilhouetteInOneColour) {
  // The four pixels are opaque colour, fully transparent, half transparent white and opaque black.
  // Only alpha shapes the result, so black comes out as red as the first pixel.
  QImage picture(4, 1, QImage::Format_ARGB32);
  picture.setPixelColor(0, 0, QColor(10, 200, 30, 255));
  picture.setPixelColor(1, 0, QColor(0, 0, 0, 0));
  picture.setPixelColor(2, 0, QColor(255, 255, 255, 128));
  picture.setPixelColor(3, 0, QColor(0, 0, 0, 255));
  const QImage shape = filled(picture, Rgba{1, 0, 0, 1}).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shape.pixelColor(0, 0), QColor(255, 0, 0, 255));
  EXPECT_EQ(shape.pixelColor(1, 0).alpha(), 0);
  // One step of tolerance allows for rounding when the colour is blended with a partial alpha.
  EXPECT_NEAR(shape.pixelColor(2, 0).alpha(), 128, 1);
  EXPECT_EQ(shape.pixelColor(2, 0).red(), 255);
  EXPECT_EQ(shape.pixelColor(3, 0), QColor(255, 0, 0, 255));
  EXPECT_TRUE(filled(QImage(), Rgba::black()).isNull());
}

TEST(RxColorController, ColoursPanelsInBothAppearances) {
  QWidget page;
  page.resize(330, 90);
  ColorGuide guide;
  for (int k = 0; k < 2; ++k) {
    guide.darkMode = k == 1;
    auto* panel = new ZVLayerView(&page);
    // The panels start at x = 5 and 5 + 165 = 170, each 155 wide, so light and dark stand side by
    // side within the page's 330.
    panel->setGeometry(5 + 165 * k, 5, 155, 80);
    auto* button = new QPushButton(k ? "Dark" : "Light", panel);
    button->setGeometry(10, 10, 135, 28);
    auto* label = new QLabel("untouched", panel);
    label->setGeometry(10, 46, 135, 24);
    RxColorController::colorPanel(panel, guide, 0, false);
    RxColorController::tintBorder(panel, guide, 0);
    EXPECT_EQ(backgroundColor(panel), guide.panelBackgroundColor(0));
    EXPECT_EQ(cornerRadius(panel), 4);
    EXPECT_EQ(titleColor(button), guide.ctrlValueColor(0));
    // The label sits in the same panel as the button but is given no background of its own.
    EXPECT_EQ(backgroundColor(label), std::nullopt);
    EXPECT_EQ(borderWidth(panel), 1);
  }
  auto* clear = new ZVLayerView(&page);
  // The last argument asks for a clear panel, which overrides the background that the guide would
  // give for this colour index.
  RxColorController::colorPanel(clear, guide, 1, true);
  EXPECT_EQ(backgroundColor(clear), Rgba::clear());
  EXPECT_TRUE(saveScreenshot(page, "color-panels-light-and-dark"));
}

}  // namespace ViewControllerTests
