// The library beside a patch window, as the program makes it: the voices' folder and a "Banks"
// tab whose bank files open to their voices. A voice chosen there becomes the window's voice and
// goes to the instrument; a bank file among the voices is offered a move to the Banks tab.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Librarian/BankOutlineController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCoreUI/Screenshot.h"
#include "Zorvane/EditorWindows.h"
#include "Zorvane/ModuleProviders.h"

namespace PatchWindowLibraryTests {

using namespace zv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The value is compared as it stands with the low four bits of a message's third byte, so it has
// to stay within 0 to 15.
constexpr int channel = 4;

// The parent folders are made first because ofstream creates none. Binary mode keeps a 0x0A byte
// from being widened on platforms that translate line ends, and the temporary stream closes at the
// end of its statement, so the file is complete on return.
void writeFile(const fs::path& file, const Bytes& data) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Entries without an accessor are passed over, and the result is null when no DX7 entry has one.
std::shared_ptr<const BasicModuleTruss> dx7() {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model == "DX7" && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

/// A bank of 32 voices, "VOICE 1" to "VOICE 32", voice k on algorithm k - 1.
std::shared_ptr<AnySysexPatchBank> numberedBank(const std::shared_ptr<const BankTruss>& truss) {
  auto bank = createBank(truss);
  for (int k = 0; k < bank->patchCount(); ++k) {
    auto voice = bank->patch(k);
    voice->setName("VOICE " + std::to_string(k + 1));
    // Name and algorithm both follow from k, so a voice can be told by either: k = 5 gives "VOICE
    // 6" with value 5.
    voice->setValue({sp::algo}, k);
    // Putting the edited voice back keeps the bank right whether patch(k) hands out its own object
    // or a copy.
    bank->setPatch(k, voice);
  }
  return bank;
}

// Looks only at the direct children of parent, the top level by default, and compares the shown
// text of column 0. The first match wins; no match gives an invalid index, which callers test with
// isValid().
QModelIndex rowNamed(QAbstractItemModel& model, const std::string& name, const QModelIndex& parent = {}) {
  for (int r = 0; r < model.rowCount(parent); ++r) {
    const QModelIndex index = model.index(r, 0, parent);
    if (index.data().toString().toStdString() == name) return index;
  }
  return {};
}

void doubleClickRow(QTreeView& outline, const QModelIndex& index) {
  // A row scrolled out of view has no usable place to click, so it is brought into view before its
  // rectangle is read. That rectangle is in viewport coordinates, which is why the clicks go to
  // the viewport.
  outline.scrollTo(index);
  const QPoint at = outline.visualRect(index).center();
  // A first click selects; the second of a pair opens.
  QTest::mouseClick(outline.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(outline.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

/// A DX7 on channel 4 that takes a voice dump only on its own channel.
struct Studio : OmberlyFixtures::ModuleRun {
  Studio() : OmberlyFixtures::ModuleRun(dx7(), "7D2A9C41-3B6E-4F85-9A1D-5E8C2B7F0A63", 43) {
    // The channel is set and given 200 ms to go out before the instrument function below is
    // installed, so what is sent in that time counts neither as held nor as foreign.
    module->changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::channel}, channel}}), true);
    play(200ms);
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      // The length test comes first because the checks after it read up to message[3].
      if (message.size() < 4 || message[1] != 0x43) return {};
      // Any 0x43 message on another channel counts as foreign, whatever its kind or length.
      if ((message[2] & 0x0F) != channel) {
        ++foreign;
      } else if (message[2] == channel && message[3] == 0x00 && message.size() == 163) {
        // The whole third byte must equal the channel, so its upper half must be zero: 0x04 is
        // kept, while 0x14 is on the right channel but neither kept nor counted.
        held.push_back(message);
      }
      return {};
    };
  }

  /// Voice dumps taken, and messages sent on another channel.
  std::vector<Bytes> held;
  int foreign = 0;
};

}  // namespace

TEST(PatchWindowLibrary, AVoiceOfABankFileInTheBanksTabIsLoadedAndSent) {
  Studio run;
  const auto voiceTruss = std::dynamic_pointer_cast<const PatchTruss>(run.editor().truss(SynthPath{sp::patch}));
  ASSERT_TRUE(voiceTruss);
  const auto bankTruss = run.editor().bankTruss(*voiceTruss);
  ASSERT_TRUE(bankTruss);
  const auto banks = run.module->fileURL(*bankTruss);
  const auto voices = run.module->fileURL(SynthPath{sp::patch});
  ASSERT_TRUE(banks && voices);
  const auto bank = numberedBank(bankTruss);
  // The same 32 voices go into both folders before the window is made: one file to open in the
  // Banks tab, the other to be found out of place among the voices.
  writeFile(*banks / "Studio Bank.syx", bank->fileData());
  writeFile(*voices / "Stray Bank.syx", bank->fileData());

  // Declared after run, whose main and engine it uses, so that it is destroyed first.
  ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine, .makeBrowser = Zorvane::libraryBrowser}));
  const auto at = run.module->moduleTruss()->indexPath(SynthPath{sp::patch});
  ASSERT_TRUE(at);
  // This is the object that holds the window's controller, unrelated to the dumps in run.held.
  auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
  ASSERT_TRUE(held);
  auto* window = dynamic_cast<PatchEditorWindowController*>(&held->controller());
  ASSERT_TRUE(window);
  auto* browser = dynamic_cast<PatchBrowserController*>(window->shellController()->browser());
  ASSERT_TRUE(browser) << "the window's library has tabs";
  window->window()->resize(1100, 700);
  // The tab and row rectangles used for the clicks below need a window that is shown and laid out.
  window->window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));

  QTabWidget* tabs = browser->tabView();
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0).toStdString(), voices->filename().string());
  EXPECT_EQ(tabs->tabText(1).toStdString(), "Banks");
  EXPECT_TRUE(tabs->isTabVisible(1));
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(1).center());
  ASSERT_EQ(tabs->currentIndex(), 1);

  // The bank file opens to its 32 voices.
  BankOutlineController* bankOutline = browser->bankController();
  ASSERT_TRUE(bankOutline && bankOutline->outlineView());
  auto& model = bankOutline->model();
  const QModelIndex file = rowNamed(model, "Studio Bank");
  ASSERT_TRUE(file.isValid());
  bankOutline->outlineView()->expand(file);
  ASSERT_EQ(model.rowCount(file), 32);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(model.index(k, 0, file).data().toString().toStdString(), "VOICE " + std::to_string(k + 1));

  // Choosing the sixth makes it the window's voice and sends it to the instrument, on its channel.
  const QModelIndex sixth = model.index(5, 0, file);
  // Row 5 counts from zero, so it is "VOICE 6" with algorithm value 5, as the checks below expect.
  doubleClickRow(*bankOutline->outlineView(), sixth);
  run.play(1500ms);
  const auto shown = run.editor().patch(SynthPath{sp::patch});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->name(), "VOICE 6");
  EXPECT_EQ(run.editor().parameter(SynthPath{sp::patch}, {sp::algo}), 5);
  ASSERT_EQ(run.held.size(), 1u) << "one voice dump";
  Bytes sent = run.held.front();
  Bytes expected = bank->patch(5)->fileData();
  // The third byte carries the channel, which the bank's copy need not share. It is blanked on
  // both sides; the instrument has already checked it before keeping the dump.
  sent[2] = expected[2] = 0;
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(run.foreign, 0);
  EXPECT_TRUE(saveScreenshot(*window->window(), "patch-window-banks-tab"));

  // A bank file among the voices is offered a move to where the Banks tab lists it.
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(0).center());
  ZevudedovOutlineController* voiceOutline = browser->patchController();
  ASSERT_TRUE(voiceOutline && voiceOutline->outlineView());
  const QModelIndex stray = rowNamed(voiceOutline->model(), "Stray Bank");
  ASSERT_TRUE(stray.isValid());
  EXPECT_EQ(stray.data(LibraryOutlineModel::kindRole).toString().toStdString(), "relatedBank");
  doubleClickRow(*voiceOutline->outlineView(), stray);
  // The alert is looked for without waiting, so it has to be up, and must not block, by the time
  // the double click returns.
  QMessageBox* alert = window->presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->informativeText().toStdString(),
            "Once the file is moved, you can browse the patches inside of it via the \"Banks\" tab. This action cannot be undone.");
  ASSERT_EQ(alert->buttons().size(), 2);
  EXPECT_EQ(alert->buttons()[0]->text().toStdString(), "Move to Banks Folder");
  alert->buttons()[0]->click();
  // The move has to be finished when click() returns; only the listing below is given time to
  // catch up.
  EXPECT_FALSE(fs::exists(*voices / "Stray Bank.syx"));
  EXPECT_TRUE(fs::exists(*banks / "Stray Bank.syx"));
  // The row is looked up afresh on each try, since a plain QModelIndex is not kept valid across
  // model changes. The bank model has to follow the folder even while the voices' tab is in front.
  EXPECT_TRUE(zv::testing::processEventsUntil([&] { return rowNamed(model, "Stray Bank").isValid(); }))
      << "the Banks tab lists the moved file";
  window->window()->close();
}

}  // namespace PatchWindowLibraryTests
