// The XV-5080 performance editor built from its description by the real view layer, fed a few
// part settings, and its common page and one part-pair page written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVPerfEditor.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace XVPerfEditorScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using PageFixtures::Page;

TEST(XVPerfEditorScreenshot, CommonAndPartPair) {
  const CtrlConfig& config = xv5080CtrlConfig();
  Page page(xvPerfController(config));
  SynthPathMap<Parm> params;
  for (const auto& path : config.perfTruss->allParmKeys()) {
    if (const auto* p = config.perfTruss->parm(path)) params[path] = *p;
  }
  page.flow.params(params);
  SynthPathInts values;
  for (const auto& path : config.perfTruss->allParmKeys()) values.set(path, 0);
  // Part 5 plays preset A's fourth patch; part 6 a GM2 rhythm set and is switched off.
  values.set({part, i(4), on}, 1);
  values.set({part, i(4), bank, hi}, 87);
  values.set({part, i(4), bank, lo}, 64);
  values.set({part, i(4), pgm, number}, 3);
  values.set({part, i(4), level}, 100);
  values.set({part, i(5), on}, 0);
  values.set({part, i(5), bank, hi}, 120);
  values.set({part, i(5), bank, lo}, 0);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
  page.root->view()->resize(1400, 820);
  page.root->view()->show();
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "xv-perf-common"));

  auto& paged = dynamic_cast<PagedEditorController&>(*page.root);
  page.root->setIndex(4);
  QApplication::processEvents();
  ASSERT_NE(paged.pageController().viewController(), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "xv-perf-parts-5-6"));
  // Common and the part pairs share two page controllers.
  EXPECT_EQ(paged.controllers().size(), 2u);
}

// The page's switcher of 18 pages reads whole where the window leaves it room enough (beside
// the library in a window of 1280 and of 1152 px, where "Common" was cut on both sides while
// "1/2" had room to spare): a wider label gets a wider segment. In less room than all labels
// need, the widest are shortened at their end, never cut at both sides.
TEST(XVPerfEditorScreenshot, TheSwitchersLabelsReadWhole) {
  Page page(xvPerfController(xv5080CtrlConfig()));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
  page.root->view()->show();
  struct Room {
    int width;
    bool whole;
  };
  for (const Room room : {Room{968, true}, Room{840, true}, Room{520, false}}) {
    SCOPED_TRACE(room.width);
    page.root->view()->resize(room.width, 700);
    QApplication::processEvents();
    ZVSegmentedControl* tabs = nullptr;
    for (auto* w : page.root->view()->findChildren<QWidget*>()) {
      if (auto* s = dynamic_cast<ZVSegmentedControl*>(w); s && s->isVisible()) tabs = s;
    }
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->segmentCount(), 18);
    EXPECT_EQ(tabs->label(0), "Common");
    const auto buttons = tabs->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 18);
    int right = 0;
    for (QPushButton* b : buttons) {
      // Where the style draws a button's text, and how wide its text is drawn.
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
      const int drawn = b->fontMetrics().horizontalAdvance(b->text());
      EXPECT_LE(drawn, inside.width()) << "\"" << b->text().toStdString() << "\" cut in " << b->width() << " px";
      if (room.whole) {
        EXPECT_TRUE(tabs->label(buttons.indexOf(b)) == b->text()) << b->text().toStdString();
      } else {
        EXPECT_TRUE(b->text() == tabs->label(buttons.indexOf(b)) || b->text().endsWith(QChar(0x2026))) << b->text().toStdString();
      }
      right = std::max(right, b->geometry().right());
    }
    EXPECT_LT(right, tabs->width()) << "the segments run past the switcher";
    EXPECT_TRUE(saveScreenshot(*page.root->view(), "xv-perf-switcher-" + std::to_string(room.width)));
  }
}

}  // namespace XVPerfEditorScreenshotTests
