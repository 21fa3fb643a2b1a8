// What the musician sees when the MIDI server stops under the program: a notice in the windows
// they work in, said once for each time it goes, also in a window opened while it is away, and
// gone once it is back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ModulesWindowFixture.h"
#include "Screenshot.h"
#include "WindowFixture.h"
#include "ZVCore/UI/MidiSystemNotice.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/ModuleOverviewController.h"
#include "ZVCore/UI/ModulesWindow/ModuleSectionsController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/NoticeBar.h"

// Names of this file stay its own where test files are compiled together.
namespace MidiSystemNoticeTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

struct ModulesWindowMidiNotice : ModulesWindowFixture {
  std::unique_ptr<MyModulesWindowController> window;
  std::unique_ptr<MidiSystemNotice> notice;
  // The notice ends before the window whose bar it writes to, and both end before the base
  // fixture's engine and executor, which the notice was built on.
  void TearDown() override {
    notice.reset();
    window.reset();
  }
};

}  // namespace

TEST_F(ModulesWindowMidiNotice, SaysOnceThatMidiIsAwayAndGoesWhenItIsBack) {
  start();
  fake.addDestination("Monitor:In", 401);
  // Time has to pass after the port is added: the engine finds it on one of its looks, and the
  // module is routed to 401 once that has happened.
  clock.advanceBy(2s);
  const auto dx7 = addDX7();
  manager->handle(Action::setMidiOut(401, dx7));
  window = std::make_unique<MyModulesWindowController>(services());
  window->window()->resize(900, 560);
  window->window()->show();
  // No window is handed to the notice, just the engine's states and the main executor; the bars
  // checked below still show its text.
  notice = std::make_unique<MidiSystemNotice>(engine->latest(), main);
  settle();
  auto* list = window->splitController()->moduleListController();
  // The overview shows the selected module, so the row comes first and then, after settling, the
  // section that fills the MIDI out menu.
  list->listView()->setCurrentIndex(list->model().index(0));
  settle();
  auto* overview = window->splitController()->moduleOverviewController();
  overview->sectionsController()->collectionView()->selectItem({0, 0});
  ASSERT_EQ(overview->midiOutMenu()->currentText(), "Monitor:In");
  NoticeBar& bar = *window->noticeBar();
  const std::string topic = MidiSystemNotice::topic;
  ASSERT_FALSE(bar.isVisible()) << "nothing to say while MIDI is there";

  fake.setSystemAvailable(false);
  clock.advanceBy(1s);  // the engine's next look at the ports
  EXPECT_EQ(bar.text(topic), MidiSystemNotice::text);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.timesShown(), 1);
  EXPECT_TRUE(saveScreenshot(*window->window(), "MidiSystemNotice-ModulesWindow"));
  std::vector<std::string> listed;
  for (int k = 0; k < overview->midiOutMenu()->count(); ++k) listed.push_back(overview->midiOutMenu()->itemText(k).toStdString());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "Monitor:In"), listed.end()) << "the gone server's port is still offered";
  // More looks find the same loss. Repeated states must not count as new ones, so the count stays
  // at 1.
  clock.advanceBy(5s);
  EXPECT_EQ(bar.timesShown(), 1) << "said once, however long it is away";
  bar.dismissButton(topic)->click();
  clock.advanceBy(3s);
  EXPECT_FALSE(bar.isVisible()) << "dismissed, it stays dismissed while the same loss lasts";

  // A window opened meanwhile says it too.
  QMainWindow other;
  NoticeBar* otherBar = nullptr;
  other.setCentralWidget(NoticeBar::wrap(new QLabel(QStringLiteral("Voice")), otherBar));
  other.resize(600, 300);
  other.show();
  // No time passes between building this bar and reading it, so a new bar takes up the notice that
  // stands. The click above dismissed it in the first window's bar alone.
  EXPECT_EQ(otherBar->text(topic), MidiSystemNotice::text);

  fake.setSystemAvailable(true);
  clock.advanceBy(1s);
  // Nobody sets the output again: the module's choice of 401 outlasts the loss, and the menu names
  // the port once it returns.
  EXPECT_EQ(overview->midiOutMenu()->currentText(), "Monitor:In") << "the module's port is back";
  // Being back ends this loss together with its dismissal, which is why the next loss shows in
  // this bar again.
  EXPECT_EQ(bar.text(topic), "");
  EXPECT_EQ(otherBar->text(topic), "");
  EXPECT_FALSE(otherBar->isVisible());

  // The next time it goes is said again.
  fake.setSystemAvailable(false);
  clock.advanceBy(1s);
  EXPECT_EQ(bar.text(topic), MidiSystemNotice::text);
  EXPECT_EQ(bar.timesShown(), 2);
  // Two for this bar as well: once when it was opened during the first loss, and once now.
  EXPECT_EQ(otherBar->timesShown(), 2);
}

TEST(MidiSystemNotice, TheEditorWindowSaysItToo) {
  WindowFixture w;
  w.window->window()->resize(900, 560);
  w.window->window()->show();
  // Declared after the window fixture, so it is destroyed first, while the engine it listens to
  // still exists.
  MidiSystemNotice notice(w.f.engine->latest(), w.f.main);
  // Moves no time but runs what is already due, so the hidden bar is checked after the first state
  // had its chance to arrive.
  w.f.clock.advanceBy(0s);
  NoticeBar& bar = *w.window->noticeBar();
  EXPECT_FALSE(bar.isVisible());
  w.f.fake.setSystemAvailable(false);
  w.f.clock.advanceBy(1s);
  EXPECT_EQ(bar.text(MidiSystemNotice::topic), MidiSystemNotice::text);
  EXPECT_EQ(bar.timesShown(), 1);
  EXPECT_TRUE(saveScreenshot(*w.window->window(), "MidiSystemNotice-EditorWindow"));
  w.f.fake.setSystemAvailable(true);
  w.f.clock.advanceBy(1s);
  EXPECT_FALSE(bar.isVisible());
}

}  // namespace MidiSystemNoticeTests
