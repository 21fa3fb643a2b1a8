/*
 * Points the tabbed library browsers at a module and a path, then reads back the tabs and outline
 * managers that result. A voice path gives a tab for its own folder and one for its banks, a bank
 * path leaves only the first of the two in view, and a performance path adds a tab for each kind
 * of part. Expected folder names come from the same fixture module that the browser was given.
 * Where a test calls set twice, the order matters, since the second call reconfigures the tabs of
 * the first.
 */
#include <gtest/gtest.h>

#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LibrarianFixture.h"
#include "Screenshot.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"
#include "ZVCore/UI/Librarian/BankOutlineController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/PatchPartOutlineController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchBrowserTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;

namespace {

// Tab texts in tab order. Hidden tabs are listed too, because QTabWidget counts them, so
// visibility has to be checked apart with isTabVisible. The static cast relies on the browser's
// view being a QTabWidget.
std::vector<std::string> labels(LibraryTabsController& browser) {
  std::vector<std::string> out;
  auto* tabs = static_cast<QTabWidget*>(browser.view());
  for (int i = 0; i < tabs->count(); ++i) out.push_back(tabs->tabText(i).toStdString());
  return out;
}

std::string folderName(const std::optional<fs::path>& url) { return url ? url->filename().string() : "<none>"; }

}  // namespace

TEST(PatchBrowser, AVoiceShowsItsFolderAndItsBanks) {
  LibrarianModuleFixture f;
  std::unique_ptr<PatchBrowserController> browser(PatchBrowserController::defaultInstance());
  const SynthPath voice{sp::patch};
  browser->set(f.module, voice);
  const auto voiceFolder = f.module->fileURL(voice);
  EXPECT_EQ(labels(*browser), (std::vector<std::string>{folderName(voiceFolder), "Banks"}));

  ASSERT_TRUE(browser->patchController() && browser->bankController());
  EXPECT_EQ(browser->patchController()->manager().url(), voiceFolder);
  EXPECT_EQ(browser->patchController()->manager().truss(), fixtureVoiceTruss());
  ASSERT_TRUE(browser->patchController()->manager().relatedBankTruss()) << "bank files show among the voices";
  const auto bankTruss = f.editor().bankTruss(*fixtureVoiceTruss());
  EXPECT_EQ(browser->bankController()->manager().truss(), bankTruss);
  EXPECT_EQ(browser->bankController()->manager().url(), f.module->fileURL(*bankTruss));
  // The relation runs one way: the voice outline knows the bank truss, while the bank outline has
  // no related one.
  EXPECT_FALSE(browser->bankController()->manager().relatedBankTruss());

  // The bank tab has no say in what the window takes as the library's selection.
  browser->selectTab(1);
  EXPECT_EQ(browser->selectedItem(), nullptr);
  browser->view()->resize(240, 300);
  EXPECT_TRUE(saveScreenshot(*browser->view(), "patch-browser-tabs"));
}

TEST(PatchBrowser, ABankPathConfiguresOnlyTheFirstTab) {
  LibrarianModuleFixture f;
  std::unique_ptr<PatchBrowserController> browser(PatchBrowserController::defaultInstance());
  browser->set(f.module, librarianBankA);
  auto* tabs = static_cast<QTabWidget*>(browser->view());
  ASSERT_TRUE(tabs);
  EXPECT_EQ(labels(*browser).front(), folderName(f.module->fileURL(librarianBankA)));
  EXPECT_EQ(browser->patchController()->manager().truss(), librarianBankATruss());
  EXPECT_FALSE(browser->bankController()->manager().url()) << "the bank tab stays as it was made";
  EXPECT_FALSE(tabs->isTabVisible(1)) << "and out of sight: it would list nothing";

  // A voice after it has its banks again.
  browser->set(f.module, SynthPath{sp::patch});
  EXPECT_TRUE(tabs->isTabVisible(1));
  EXPECT_EQ(tabs->tabText(1).toStdString(), "Banks");

  // Without a module the tabs keep what they had.
  std::unique_ptr<PatchBrowserController> unbound(PatchBrowserController::defaultInstance());
  unbound->set(nullptr, librarianBankA);
  EXPECT_FALSE(unbound->patchController()->manager().url());
}

TEST(PatchBrowser, APerformanceOffersATabPerPartKind) {
  LibrarianModuleFixture f;
  std::vector<PatchPartOutlineSetup> setups;
  // This factory takes the place of the default part outline: it records each setup it is asked
  // for and returns a plain outline. The vector is declared before the browser, so it outlives the
  // reference captured here.
  std::unique_ptr<PatchPartBrowserController> browser(PatchPartBrowserController::defaultInstance({.partOutline = [&setups](const auto& setup) {
    setups.push_back(setup);
    return new ZevudedovOutlineController;
  }}));
  const SynthPath perf{sp::perf};
  browser->set(f.module, perf);
  // A part's tab is named as the folder of its files, or by its format where the editor keeps
  // no folder of that format.
  EXPECT_EQ(labels(*browser),
            (std::vector<std::string>{folderName(f.module->fileURL(perf)), folderName(f.module->fileURL(*fixtureVoiceTruss())),
                                      "fixture-voice-packed", folderName(f.module->fileURL(SynthPath{sp::global})), "small-part"}));
  EXPECT_EQ(browser->tabs().front().identifier, "first");
  EXPECT_EQ(browser->tabs()[2].identifier, "fixture-voice-packed");
  // Five tabs but four setups: the first tab, the performance's own folder, does not come from the
  // part factory, so setups[0] belongs to the second tab, the voice.
  ASSERT_EQ(setups.size(), 4u);
  EXPECT_EQ(setups[0].url, f.module->fileURL(*fixtureVoiceTruss()));
  EXPECT_EQ(setups[0].patchTruss, librarianPerfTruss());
  EXPECT_EQ(setups[0].prefix, SynthPath{sp::part});
  EXPECT_EQ(setups[0].partCount, 4);
  EXPECT_EQ(browser->patchController()->manager().truss(), librarianPerfTruss());

  // A voice has one part entry of its own; reconfiguring replaces the tabs on the next showing.
  browser->set(f.module, SynthPath{sp::patch});
  browser->viewWillAppear();
  EXPECT_EQ(labels(*browser), (std::vector<std::string>{folderName(f.module->fileURL(SynthPath{sp::patch})),
                                                        folderName(f.module->fileURL(SynthPath{sp::global}))}));
  EXPECT_EQ(browser->childControllers().size(), 2u) << "earlier outlines are gone";
}

TEST(PatchBrowser, PartTabsOpenTheSourceLibraryDownToItsParts) {
  LibrarianModuleFixture f;
  std::unique_ptr<PatchPartBrowserController> browser(PatchPartBrowserController::defaultInstance());
  browser->set(f.module, SynthPath{sp::perf});
  ASSERT_EQ(browser->partTabItems().size(), 4u);
  // No factory is passed in this test, so the cast checks the type that the default one makes.
  auto* parts = dynamic_cast<PatchPartOutlineController*>(browser->partTabItems().front().controller.data());
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->manager().url(), f.module->fileURL(*fixtureVoiceTruss()));
  // Two trusses meet in a part outline: its manager works on the voice's folder and truss, while
  // partTruss is the performance, whose 4 parts lie under the prefix [part].
  EXPECT_EQ(parts->manager().truss(), fixtureVoiceTruss());
  EXPECT_EQ(parts->partTruss(), librarianPerfTruss());
  EXPECT_EQ(parts->prefix(), SynthPath{sp::part});
  EXPECT_EQ(parts->partCount(), 4);
}

}  // namespace PatchBrowserTests
