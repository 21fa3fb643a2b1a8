#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LibrarianFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

// Names of this file stay its own where test files are compiled together.
namespace PopoverBrowserTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;

namespace {

void writeObject(const fs::path& file, const AnyZevudedov& object) {
  fs::create_directories(file.parent_path());
  const Bytes data = object.fileData();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

/// Opens the row of that name in an outline, as a double-click does.
bool openRow(ZevudedovOutlineController& outline, const std::string& name) {
  auto& model = outline.model();
  for (int r = 0; r < model.rowCount(); ++r) {
    const QModelIndex index = model.index(r, 0);
    if (index.data().toString().toStdString() == name) {
      outline.doubleClick(index);
      return true;
    }
  }
  return false;
}

/// A browser whose choice is given.
struct Chooser : QObject, ZevudedovBrowser, ZevudedovSaver {
  std::shared_ptr<AnyZevudedov> chosen;
  std::vector<std::string> saved;
  std::shared_ptr<AnyZevudedov> selectedZevudedov() const override { return chosen; }
  std::optional<BrowserAnchor> selectedView() const override { return std::nullopt; }
  void save(const AnyZevudedov& zevudedov) override { saved.push_back(zevudedov.name()); }
};

struct KeyCounter : QWidget {
  int downs = 0, ups = 0;
  void keyPressEvent(QKeyEvent*) override { ++downs; }
  void keyReleaseEvent(QKeyEvent*) override { ++ups; }
};

}  // namespace

TEST(PopoverBrowser, PatchesChosenInAnyTabReachTheHandler) {
  LibrarianModuleFixture f;
  const SynthPath perf{sp::perf};
  auto perfPatch = createPatch(librarianPerfTruss());
  perfPatch->setName("Big Split");
  writeObject(*f.module->fileURL(perf) / "Big Split.syx", *perfPatch);
  writeObject(*f.module->fileURL(*fixtureVoiceTruss()) / "Warm.syx", *voiceNamed("Warm"));

  PopoverPatchBrowserController popover;
  popover.set(f.module, perf);
  std::vector<std::string> received;
  popover.setZevudedovSelectedHandler([&received](std::shared_ptr<AnySysexPatch> patch) { received.push_back(patch->name()); });
  popover.view()->show();
  // As high as it was meant to be, and wider only as far as its five tabs' labels need.
  EXPECT_EQ(popover.view()->height(), 500);
  EXPECT_GT(popover.view()->width(), 200);
  EXPECT_LE(popover.view()->width(), 600);
  ASSERT_EQ(popover.browser().tabs().size(), 5u);

  ASSERT_TRUE(popover.browser().patchController());
  EXPECT_TRUE(openRow(*popover.browser().patchController(), "Big Split"));
  auto* voices = dynamic_cast<ZevudedovOutlineController*>(popover.browser().tabs()[1].controller.data());
  ASSERT_TRUE(voices);
  // The part tab opens voice files into the four parts the editor takes from them.
  EXPECT_TRUE(openRow(*voices, "Warm"));
  EXPECT_EQ(received, std::vector<std::string>{"Big Split"}) << "a file with parts below is no choice";
  QModelIndex warm;
  for (int r = 0; r < voices->model().rowCount(); ++r) {
    if (voices->model().index(r, 0).data().toString() == "Warm") warm = voices->model().index(r, 0);
  }
  ASSERT_EQ(voices->model().rowCount(warm), 4);
  voices->doubleClick(voices->model().index(0, 0, warm));
  EXPECT_EQ(received, (std::vector<std::string>{"Big Split", "Part"})) << "a voice keeps no part names";
  EXPECT_TRUE(saveScreenshot(*popover.view(), "part-popover-browser"));

  // A bank, a browser without a choice and a sender that is no browser change nothing.
  Chooser chooser;
  chooser.chosen = createBank(fixtureVoiceBankTruss());
  popover.zevudedovSelected(&chooser);
  chooser.chosen = nullptr;
  popover.zevudedovSelected(&chooser);
  QObject stranger;
  popover.zevudedovSelected(&stranger);
  EXPECT_EQ(received.size(), 2u);
}

TEST(PopoverBrowser, FailingHandlersPrintOneLineAndChangeNothing) {
  PopoverPatchBrowserController popover;
  Chooser chooser;
  chooser.chosen = voiceNamed("Warm");
  popover.zevudedovSelected(&chooser);  // no handler: nothing
  popover.zevudedovSave(&chooser);
  EXPECT_TRUE(chooser.saved.empty());

  popover.setZevudedovSelectedHandler([](std::shared_ptr<AnySysexPatch>) { throw std::runtime_error("part is locked"); });
  popover.setZevudedovSaveHandler([]() -> std::shared_ptr<AnySysexPatch> { throw std::runtime_error("no part"); });
  ConsoleCapture capture;
  popover.zevudedovSelected(&chooser);
  popover.zevudedovSave(&chooser);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Error loading patch into part: part is locked", "Error saving part: no part"}));
  EXPECT_TRUE(chooser.saved.empty());

  // Saving hands the handler's patch to a browser that stores; other senders get nothing.
  popover.setZevudedovSaveHandler([] { return voiceNamed("Part Copy"); });
  popover.zevudedovSave(&chooser);
  QObject stranger;
  popover.zevudedovSave(&stranger);
  EXPECT_EQ(chooser.saved, (std::vector<std::string>{"Part Copy"}));
}

TEST(PopoverBrowser, KeysGoToThePageThatOpenedIt) {
  PopoverPatchBrowserController popover;
  KeyCounter page;
  popover.setPresentingView(&page);
  QTest::keyPress(popover.view(), Qt::Key_A);
  QTest::keyRelease(popover.view(), Qt::Key_A);
  EXPECT_EQ(page.downs, 1);
  EXPECT_EQ(page.ups, 1);
}

}  // namespace PopoverBrowserTests
