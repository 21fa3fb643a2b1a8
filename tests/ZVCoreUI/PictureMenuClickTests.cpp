// The effect mode of the SY77 and TG77 voice pages is a picture menu: chosen with the mouse as
// every other dropdown is, through the window system's own events on the real page control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "ControlSpy.h"
#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVImageSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace PictureMenuClickTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

const SynthPath fxMode{fx, sp::mode};

/// What the page handed the editor for the effect mode, in order.
std::vector<int> modesSent(const PageFixtures::FakeModule& module) {
  std::vector<int> out;
  for (const auto& values : module.paramValues()) {
    if (const auto v = values[fxMode]) out.push_back(*v);
  }
  return out;
}

QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

/// A press, or a release, where the window system puts it: on whatever window is under the
/// pointer, or on the open menu, which takes every event while it is up.
void press(QWidget* on, QPoint at) { QTest::mousePress(on->window()->windowHandle(), Qt::LeftButton, {}, on->mapTo(on->window(), at)); }
void release(QWidget* on, QPoint at) { QTest::mouseRelease(on->window()->windowHandle(), Qt::LeftButton, {}, on->mapTo(on->window(), at)); }
void moveTo(QWidget* on, QPoint at) { QTest::mouseMove(on->window()->windowHandle(), on->mapTo(on->window(), at)); }

void settle() {
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
}

}  // namespace

// A click on the control opens the menu and leaves it open, whatever lies under the pointer
// when the menu appears; a second click on a picture chooses that mode; choosing the mode the
// voice already has closes the menu and sends nothing; a press dragged onto a picture and let
// go there chooses it too.
TEST(PictureMenuClick, AClickOpensTheMenuAndASecondClickChooses) {
  for (const bool isSY77 : {true, false}) {
    SCOPED_TRACE(isSY77 ? "SY77" : "TG77");
    Page page(Omberly::TG77::voiceController(isSY77));
    SynthPathMap<Parm> params;
    for (const auto& [path, parm] : Omberly::TG77::voicePatchTruss()->parms) params.emplace(path, parm);
    page.flow.params(params);
    auto colours = std::make_shared<RxColorManager>(std::vector<std::string>{"#a2cd50", "#f93d31", "#0050d3"});
    page.root->set(colours);
    SynthPathInts values = Omberly::TG77::voicePatchTruss()->allValues(Omberly::TG77::voicePatchTruss()->core.initBodyData);
    values.set(fxMode, 2);
    page.flow.replace(values);
    showActive(*page.root->view(), 1280, 760);
    auto& paged = dynamic_cast<PagedEditorController&>(*page.root);
    paged.setIndex(0);
    settle();
    auto* common = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
    ASSERT_NE(common, nullptr);
    auto* select = page.item<ZVImageSelect>(fxMode, common);
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->value(), 2);
    ASSERT_EQ(select->itemViews().size(), 4u);
    const QPoint onValue = select->valueImageFrame().center().toPoint();
    page.module->changes.clear();

    // Press and release on the control, without moving: the menu opens and stays.
    press(select, onValue);
    settle();
    QMenu* menu = openMenu();
    ASSERT_EQ(menu, select->optionsMenu());
    // The menu opens with the current mode's picture under the pointer.
    auto* current = select->itemViews()[2];
    ASSERT_TRUE(current->isVisible());
    ASSERT_TRUE(current->rect().contains(current->mapFromGlobal(select->mapToGlobal(onValue))));
    release(select, onValue);
    settle();
    EXPECT_EQ(openMenu(), menu) << "the release that ends the opening click chooses nothing";
    EXPECT_TRUE(modesSent(*page.module).empty());
    EXPECT_TRUE(saveScreenshot(*menu, std::string("picture-menu-open-") + (isSY77 ? "sy77" : "tg77")));

    // A second click, on another picture, chooses it and closes the menu.
    auto* other = select->itemViews()[0];
    const QPoint onOther = other->rect().center();
    moveTo(other, onOther);
    EXPECT_TRUE(other->isHighlighted()) << "the picture under the pointer shows it is the one a click takes";
    EXPECT_FALSE(current->isHighlighted());
    press(other, onOther);
    release(other, onOther);
    settle();
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(select->value(), 0);
    EXPECT_EQ(modesSent(*page.module), std::vector<int>{0});

    // The mode the voice has, chosen again: the menu closes, nothing is sent.
    page.module->changes.clear();
    press(select, onValue);
    release(select, onValue);
    settle();
    ASSERT_EQ(openMenu(), menu);
    auto* same = select->itemViews()[0];
    press(same, same->rect().center());
    release(same, same->rect().center());
    settle();
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(select->value(), 0);
    EXPECT_TRUE(modesSent(*page.module).empty());

    // Pressed on the control, dragged onto a picture and let go there: that mode.
    press(select, onValue);
    settle();
    ASSERT_EQ(openMenu(), menu);
    auto* target = select->itemViews()[3];
    const QPoint onTarget = target->rect().center();
    const QPoint start = target->mapFromGlobal(select->mapToGlobal(onValue));
    for (int k = 1; k <= 4; ++k) moveTo(target, start + (onTarget - start) * k / 4);
    release(target, onTarget);
    settle();
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(select->value(), 3);
    EXPECT_EQ(modesSent(*page.module), std::vector<int>{3});
  }
}

}  // namespace PictureMenuClickTests
