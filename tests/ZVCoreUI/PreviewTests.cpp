/*
 * Checks the preview panes that show a bank or a backup: an object handed to a pane must reach the
 * controller embedded in it, whichever of the two comes first. The helpers build a named bank,
 * read back the first patch name the embedded controller holds, and stand in for a module and for
 * the window's controller. The tests then compare what the pane's controller, label and button
 * report; the label and button are used only once view() has been called.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/VoiceTrussFixture.h"
#include "LibrarianFixture.h"
#include "Screenshot.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Librarian/PreviewController.h"

// Names of this file stay its own where test files are compiled together.
namespace PreviewTests {

using namespace zv;
using namespace zv::testing;

namespace {

// The renamed patch is put back with setPatch, so the bank carries the name whether or not patch()
// hands out a copy.
std::shared_ptr<AnySysexPatchBank> bankNamed(const std::string& name, const std::string& first) {
  auto bank = createBank(fixtureVoiceBankTruss(), std::nullopt, name);
  auto patch = bank->patch(0);
  patch->setName(first);
  bank->setPatch(0, patch);
  return bank;
}

std::string firstPatchShown(BankPreviewController& pane) {
  const auto& shown = pane.controller()->editorDelegate().bank();
  return shown ? shown->patch(0)->name() : "<none>";
}

// A module that takes nothing; only who was handed it matters.
struct QuietModule : SynthModuleEditing {
  void changePatch(const SynthPath&, const PatchChange&, bool) override {}
  void handleMidiCommand(const SynthPath&, const RxMidi::Command&) override {}
};

// Both action overrides forward to ZevudedovBrowserResponder, which turns the action string into a
// call; a load ends in `senders`, where a test can see who asked.
struct LoadHost : QObject, ActionResponder, ZevudedovBrowserResponder {
  std::vector<QObject*> senders;
  bool respondsToAction(const std::string& action) const override { return ZevudedovBrowserResponder::takes(action); }
  void performAction(const std::string& action, QObject* sender) override { ZevudedovBrowserResponder::perform(action, sender); }
  void zevudedovSelected(QObject* sender) override { senders.push_back(sender); }
  void zevudedovSave(QObject*) override {}
};

}  // namespace

TEST(Preview, AnObjectSetEarlyShowsOnceTheEmbeddedControllerArrives) {
  BankPreviewController pane;
  pane.setZevudedov(bankNamed("Early", "FIRST"));
  // Neither a view nor a child exists yet, so the pane itself has to keep the bank until addChild.
  EXPECT_EQ(pane.controller(), nullptr);
  auto* embedded = new BankController;
  pane.addChild(embedded);
  ASSERT_EQ(pane.controller(), embedded);
  EXPECT_EQ(firstPatchShown(pane), "FIRST");

  // Loading the view keeps the controller it has and shows the name.
  pane.view();
  EXPECT_EQ(pane.controller(), embedded);
  EXPECT_EQ(pane.label()->text(), "Early");
}

TEST(Preview, ASecondObjectReplacesTheFirstAlsoWithoutLabelOrButton) {
  LoadHost host;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  BankPreviewController pane;
  layout->addWidget(pane.view());
  // The host is registered for the window, not the pane, so a click has to climb from the button
  // to reach it.
  ActionDispatch::setWindowController(&window, &host);
  window.resize(240, 420);
  window.show();
  ASSERT_TRUE(pane.controller()) << "the pane embeds one of its own";

  pane.setZevudedov(bankNamed("One", "ALPHA"));
  pane.setZevudedov(bankNamed("Two", "BETA"));
  EXPECT_EQ(firstPatchShown(pane), "BETA");
  EXPECT_EQ(pane.label()->text(), "Two");
  EXPECT_TRUE(saveScreenshot(window, "bank-preview"));

  pane.button()->click();
  // The recorded sender must be the pane, not the button that was clicked.
  EXPECT_EQ(host.senders, std::vector<QObject*>{&pane}) << "the button asks the window along the chain";

  // With both widgets destroyed, the third bank must still reach the controller, and the pane must
  // not write to the label that is gone.
  delete pane.label();
  delete pane.button();
  pane.setZevudedov(bankNamed("Three", "GAMMA"));
  EXPECT_EQ(firstPatchShown(pane), "GAMMA");
}

TEST(Preview, OnlyChildrenAddedAfterwardsGetTheModule) {
  BankPreviewController pane;
  auto* before = new BankController;
  pane.addChild(before);
  auto module = std::make_shared<QuietModule>();
  pane.set(module, librarianBankB);
  auto* after = new BankController;
  pane.addChild(after);
  // The module and path are handed over as a child is added; set() does not reach back to one
  // already embedded.
  EXPECT_EQ(before->synthModule(), nullptr);
  EXPECT_EQ(after->synthModule(), module);
  EXPECT_EQ(after->synthPath(), librarianBankB);
  EXPECT_EQ(pane.controller(), after) << "the newest embedded controller shows";
}

TEST(Preview, ABackupShowsInTheBackupView) {
  BackupPreviewController pane;
  pane.view();
  auto backup = std::dynamic_pointer_cast<AnyMultiZevudedov>(createZevudedov(librarianBackupTruss(), std::nullopt, std::string("Saved")));
  ASSERT_TRUE(backup);
  pane.setZevudedov(backup);
  EXPECT_EQ(pane.label()->text(), "Saved");
  ASSERT_TRUE(pane.controller());
  ASSERT_TRUE(pane.controller()->backup());
  // Comparing the file data checks the content, so the test does not depend on the pane keeping
  // the same object.
  EXPECT_EQ(pane.controller()->backup()->fileData(), backup->fileData());
}

}  // namespace PreviewTests
