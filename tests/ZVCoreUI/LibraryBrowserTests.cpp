/*
 * Runs the library browser's outline against real files in a temporary home and checks its rows,
 * selection, file opening and alerts. The fixture fills a folder, registers a recording host as
 * the window's controller, and only then points the browser at the folder. Tests find rows by
 * their shown text, act through the model, the view or the browser, and read what reached the
 * host. Disk changes arrive through the event loop, so those tests poll with a time limit. The
 * last test needs no window and checks lookups in a tree of view controllers.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

// Names of this file stay its own where test files are compiled together.
namespace LibraryBrowserTests {

using namespace zv;
using namespace zv::testing;
using Type = URLTree::FileType;
namespace fs = std::filesystem;

namespace {

std::string fileText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The editor window that hosts the browser, as far as the browser reaches it: what it was
// sent, read through the sender's interfaces.
struct FakeHost : QObject, ActionResponder, ZevudedovBrowserResponder, RelatedBankResponder {
  std::vector<std::string> selectedNames;
  std::vector<std::pair<fs::path, std::string>> relatedBanks;
  int saves = 0;

  bool respondsToAction(const std::string& action) const override {
    return ZevudedovBrowserResponder::takes(action) || RelatedBankResponder::takes(action);
  }
  void performAction(const std::string& action, QObject* sender) override {
    // The first interface returns false for an action it does not handle, and the second then gets
    // its turn.
    if (!ZevudedovBrowserResponder::perform(action, sender)) RelatedBankResponder::perform(action, sender);
  }
  void zevudedovSelected(QObject* sender) override {
    // The action carries only a QObject, so the cast is what proves that the browser itself sent
    // it. A failed ASSERT here leaves this handler but not the test that caused the call.
    auto* browser = dynamic_cast<ZevudedovBrowser*>(sender);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->selectedZevudedov(), nullptr);
    selectedNames.push_back(browser->selectedZevudedov()->name());
  }
  void zevudedovSave(QObject*) override { ++saves; }
  void relatedBankSelected(QObject* sender) override {
    auto* selection = dynamic_cast<RelatedBankSelection*>(sender);
    ASSERT_NE(selection, nullptr);
    relatedBanks.emplace_back(selection->url, selection->truss->displayId());
  }
  std::size_t sent() const { return selectedNames.size() + relatedBanks.size(); }
};

// Members are destroyed in reverse order, and that matters: the tester goes before the model it
// watches, the browser before the window that holds its view, and the window before the host it
// was given as a bare pointer.
struct Browser : ::testing::Test {
  TempHome home;
  fs::path folder = home.root() / "Library";
  BehaviorSubject<bool> keyboardPlaysNotes{false};
  FakeHost host;
  QWidget window;
  std::unique_ptr<ZevudedovOutlineController> browser;
  std::unique_ptr<QAbstractItemModelTester> tester;

  Browser() {
    // No name is passed, so the voice's own name stays blank although its file is called Lead 1.
    // The test for opening files relies on the two being different.
    writeFile(folder / "Lead 1.syx", fileText(createPatch(fixtureVoiceTruss())->fileData()));
    writeFile(folder / "Pads" / "Warm.syx", fileText(createPatch(fixtureVoiceTruss(), std::nullopt, "Warm")->fileData()));
    writeFile(folder / "Set A.syx", fileText(createBank(fixtureVoiceBankTruss())->fileData()));
    writeFile(folder / "notes.txt", "hello");
    browser = std::make_unique<ZevudedovOutlineController>(
        ZevudedovOutlineController::Options{.computerKeyboardOption = keyboardPlaysNotes.asObservable()});
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser->view());
    ActionDispatch::setWindowController(&window, &host);
    window.resize(240, 200);
    window.show();
    // Comes last, when the files exist. The voice truss sets what this window's own files are, and
    // the bank truss makes Set A a related bank; with a null third argument the same file would be
    // listed as unknown.
    browser->setURL(folder, fixtureVoiceTruss(), fixtureVoiceBankTruss());
  }

  // Checks every later change of the rows against what item models promise their views. (It
  // lists folders itself when the model is reset, which it then takes for a nested change: so
  // only where the library stays the same.)
  void checkModel() {
    // Fatal mode ends the whole test program at the first breach. The tester is made after the
    // constructor's setURL, so that first reset is not watched.
    tester = std::make_unique<QAbstractItemModelTester>(&browser->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  }

  MyOutlineView& outline() { return *browser->outlineView(); }
  QAbstractItemModel& model() { return browser->model(); }
  // Searches one level by the text on screen and returns an invalid index when nothing matches.
  // The text depends on the kind: Set A as a bank, Set A.syx when unknown. Look the index up again
  // after rows change.
  QModelIndex row(const std::string& name, const QModelIndex& parent = {}) {
    for (int r = 0; r < model().rowCount(parent); ++r) {
      const QModelIndex index = model().index(r, 0, parent);
      if (index.data().toString().toStdString() == name) return index;
    }
    return {};
  }
  std::vector<std::string> rows(const QModelIndex& parent = {}) {
    std::vector<std::string> out;
    for (int r = 0; r < model().rowCount(parent); ++r) out.push_back(model().index(r, 0, parent).data().toString().toStdString());
    return out;
  }
  void select(const std::vector<QModelIndex>& indexes) {
    outline().selectionModel()->clearSelection();
    for (const auto& index : indexes) outline().selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection just built; the view's own
    // setCurrentIndex could replace several selected rows with one.
    if (!indexes.empty()) outline().selectionModel()->setCurrentIndex(indexes.front(), QItemSelectionModel::NoUpdate);
  }
  QPoint centre(const QModelIndex& index) { return outline().visualRect(index).center(); }
  // Straight to the view: the platform's own double-click detection would count clicks of
  // earlier tests.
  void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Qt reports the buttons still down after the event, so a release reports none while a press
    // or double-click includes its button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, outline().viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(outline().viewport(), &event);
  }
  void doubleClick(QPoint at) {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      mouse(type, Qt::LeftButton, at);
    }
  }
  URLTree* node(const QModelIndex& index) { return browser->model().node(index); }
  // The view lists a folder when it lays out the rows after expanding it.
  bool expand(const QModelIndex& index) {
    outline().expand(index);
    // Waiting keeps the event loop running, which the layout needs; the result is false after five
    // seconds.
    return QTest::qWaitFor([&] { return node(index)->indexed; }, 5000);
  }
};

}  // namespace

TEST_F(Browser, RowsShowNamesAndKindsAndFoldersListWhenExpanded) {
  checkModel();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Lead 1", "Pads", "Set A", "notes.txt"}));
  const std::pair<const char*, const char*> kinds[] = {
      {"Lead 1", "sysex"}, {"Pads", "directory"}, {"Set A", "relatedBank"}, {"notes.txt", "unknown"}};
  for (const auto& [name, kind] : kinds) EXPECT_EQ(row(name).data(LibraryOutlineModel::kindRole).toString(), kind) << name;

  const QModelIndex pads = row("Pads");
  // A folder must claim children before it has been expanded, or the view would offer no way to
  // open it.
  EXPECT_TRUE(model().hasChildren(pads));
  EXPECT_FALSE(model().hasChildren(row("Lead 1")));
  ASSERT_TRUE(expand(pads));
  EXPECT_EQ(rows(pads), std::vector<std::string>{"Warm"});

  select({row("Lead 1")});
  ASSERT_TRUE(browser->selectedView().has_value());
  EXPECT_EQ(browser->selectedView()->rect, outline().visualRect(row("Lead 1")));
  EXPECT_TRUE(saveScreenshot(window, "library-browser"));
}

TEST_F(Browser, ChangesOnDiskReachTheRowsInPlace) {
  checkModel();
  ASSERT_TRUE(expand(row("Pads")));
  // One insertion at the top and one removal inside an expanded folder. They may be noticed
  // separately, so the wait asks for both: the four original rows plus Arp, and no rows left under
  // Pads.
  writeFile(folder / "Arp.syx", fileText(createPatch(fixtureVoiceTruss())->fileData()));
  fs::remove(folder / "Pads" / "Warm.syx");
  // A file at the top level joins the library's own rows, not a folder's.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == 5 && model().rowCount(row("Pads")) == 0; }, 5000)) << rows().size();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Arp", "Lead 1", "Pads", "Set A", "notes.txt"}));

  // Editing a name renames the file; the row follows once the disk says so.
  EXPECT_FALSE(model().setData(row("Lead 1"), "Warm Pad"));
  // setData returned false although the rename was done, so the row keeps its old text until the
  // change on disk is noticed. The typed name has no extension, and .syx is carried over from the
  // old file.
  EXPECT_TRUE(fs::exists(folder / "Warm Pad.syx"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return row("Warm Pad").isValid(); }, 5000));
  EXPECT_FALSE(row("Lead 1").isValid());
}

TEST_F(Browser, NewItemsGoIntoTheOneSelectedFolderOrTheFolderOfTheOneSelectedFile) {
  const QModelIndex pads = row("Pads");
  ASSERT_TRUE(expand(pads));
  URLTree* root = browser->manager().rootItemTree();
  struct Case {
    const char* what;
    std::vector<QModelIndex> selected;
    URLTree* target;
  };
  const Case cases[] = {
      {"nothing", {}, root},
      {"one file in a folder", {row("Warm", pads)}, node(pads)},
      {"one folder", {pads}, node(pads)},
      {"one file at the top", {row("Lead 1")}, root},
      {"two items", {row("Lead 1"), row("Warm", pads)}, root},
  };
  for (const auto& c : cases) {
    select(c.selected);
    EXPECT_EQ(browser->targetFolder(), c.target) << c.what;
  }
  EXPECT_EQ(ZevudedovOutlineController().targetFolder(), nullptr) << "no library yet";
}

TEST_F(Browser, ARightClickOnAnUnselectedRowActsOnThatRowAlone) {
  select({row("Lead 1"), row("notes.txt")});
  EXPECT_EQ(browser->selectedItems(), (std::vector<URLTree*>{node(row("Lead 1")), node(row("notes.txt"))}));
  // The checks run between press and release. The clicked row lies outside the selection, so
  // selectedItems returns it alone while the selection model still holds two rows.
  mouse(QEvent::MouseButtonPress, Qt::RightButton, centre(row("Set A")));
  EXPECT_EQ(browser->selectedItems(), std::vector<URLTree*>{node(row("Set A"))});
  EXPECT_EQ(outline().selectionModel()->selectedRows().size(), 2) << "the selection itself stays";
  mouse(QEvent::MouseButtonRelease, Qt::RightButton, centre(row("Set A")));

  mouse(QEvent::MouseButtonPress, Qt::RightButton, centre(row("notes.txt")));
  EXPECT_EQ(browser->selectedItems().size(), 2u) << "a right-click on a selected row keeps both";
  mouse(QEvent::MouseButtonRelease, Qt::RightButton, centre(row("notes.txt")));
}

TEST_F(Browser, DoubleClickAndReturnOpenOnePatchFile) {
  doubleClick(centre(row("Pads")));
  // Five pixels above the bottom edge lies below the last row in this window, so the click hits no
  // index.
  doubleClick(QPoint(20, outline().viewport()->height() - 5));
  EXPECT_EQ(host.sent(), 0u) << "a folder or empty space opens nothing";

  select({row("Lead 1"), row("notes.txt")});
  QTest::keyClick(&outline(), Qt::Key_Return);
  EXPECT_EQ(host.sent(), 0u) << "Return with two rows";

  select({row("Lead 1")});
  QTest::keyClick(&outline(), Qt::Key_Enter);
  // The voice's name field is blank: the file's name is not written into it.
  ASSERT_EQ(host.selectedNames, std::vector<std::string>{""}) << "the voice as its file holds it";
  EXPECT_EQ(browser->selectedZevudedov()->anyTruss()->displayId(), "fixture-voice");

  doubleClick(centre(row("Lead 1")));
  EXPECT_EQ(host.selectedNames.size(), 2u);
}

TEST_F(Browser, ARelatedBankIsOfferedWithTheBankTrussThatReadsIt) {
  browser->open(*node(row("Set A")));
  ASSERT_EQ(host.relatedBanks.size(), 1u);
  EXPECT_EQ(host.relatedBanks[0], std::make_pair(folder / "Set A.syx", fixtureVoiceBankTruss()->displayId()));

  // In a bank section the section's own truss reads it, related bank or not.
  auto otherBank = std::make_shared<const SingleBankTruss>(*fixtureVoiceBankTruss());
  // No related truss is passed, so whatever is offered can only be the section's own. Nodes are
  // looked up again after each setURL.
  browser->setURL(folder, otherBank, nullptr);
  URLTree* set = node(row("Set A"));
  ASSERT_EQ(set->type, Type::zevudedov);
  // Listed normally, this file is the section's own kind. Setting the type by hand sends open()
  // down the related-bank path.
  set->type = Type::relatedBank;
  browser->open(*set);
  ASSERT_EQ(host.relatedBanks.size(), 2u);
  EXPECT_EQ(host.relatedBanks[1].second, otherBank->displayId());

  browser->setURL(folder, fixtureVoiceTruss(), nullptr);
  set = node(row("Set A.syx"));
  ASSERT_EQ(set->type, Type::unknown);
  set->type = Type::relatedBank;
  browser->open(*set);
  EXPECT_EQ(host.relatedBanks.size(), 2u) << "without a bank truss nothing is offered";
}

TEST_F(Browser, AFileThatDoesNotParseLoadsNothing) {
  auto options = fixtureVoiceOptions();
  options.fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    if (messages.size() > 1) throw ZVError::error("one voice per file");
    return Bytes(155, 0);
  });
  auto strict = std::make_shared<const SinglePatchTruss>("strict-voice", fixtureVoiceParms(), options);
  // F0 starts and F7 ends a sysex message, so this holds a three-byte message followed by a second
  // one of 160 bytes: F0, 158 zeros and F7.
  std::string twoMessages = "\xF0\x01\xF7\xF0";
  twoMessages += std::string(158, '\x00') + "\xF7";
  writeFile(folder / "Odd.syx", twoMessages);
  browser->setURL(folder, strict, nullptr);
  // The kind is given without a successful parse, so the error appears only when the file is
  // opened.
  ASSERT_EQ(row("Odd").data(LibraryOutlineModel::kindRole).toString(), "sysex");
  // Starts after setURL, so anything printed while the folder was listed is not captured and the
  // exact comparison below sees only the opening.
  ConsoleCapture console;
  browser->open(*node(row("Odd")));
  EXPECT_EQ(host.sent(), 0u);
  EXPECT_EQ(browser->selectedZevudedov(), nullptr);
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Error opening " + (folder / "Odd.syx").string() + ": one voice per file"});
  ASSERT_NE(browser->presentedAlert(), nullptr) << "said where the musician is, not only in the log";
  EXPECT_EQ(browser->presentedAlert()->text(), "Invalid Sysex File");
}

// A file the window lists as not its own, asked to open, says why on screen rather than nothing.
TEST_F(Browser, AFileNotOfTheWindowSaysSoWhenAskedToOpen) {
  ASSERT_EQ(row("notes.txt").data(LibraryOutlineModel::kindRole).toString(), "unknown");
  doubleClick(centre(row("notes.txt")));
  EXPECT_EQ(host.sent(), 0u);
  EXPECT_EQ(browser->selectedZevudedov(), nullptr);
  QMessageBox* alert = browser->presentedAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text(), "Invalid Sysex File");
  EXPECT_EQ(alert->informativeText(), "The selected file did not contain valid sysex data for this part of the synth.");
  EXPECT_TRUE(alert->isVisible());
  EXPECT_EQ(alert->windowModality(), Qt::WindowModal) << "over its window, which the rest of the program leaves in use";
  EXPECT_TRUE(saveScreenshot(*alert, "library-browser-invalid-file"));
  alert->accept();
  // The closed alert goes away by deferred deletion, which normally waits for the event loop.
  // Delivering those events here empties presentedAlert before the folder is tried.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(browser->presentedAlert(), nullptr);

  doubleClick(centre(row("Pads")));
  EXPECT_EQ(browser->presentedAlert(), nullptr) << "a folder is no file to refuse";
}

TEST_F(Browser, TypeToSelectIsOffWhileTheComputerKeyboardPlaysNotes) {
  EXPECT_TRUE(outline().typeToSelect());
  outline().setCurrentIndex(row("Lead 1"));
  outline().keyboardSearch("n");
  EXPECT_EQ(outline().currentIndex(), row("notes.txt"));

  keyboardPlaysNotes.accept(true);
  EXPECT_FALSE(outline().typeToSelect());
  // S would move to Set A if the search were still on, so an unchanged current row proves it is
  // off.
  outline().keyboardSearch("S");
  EXPECT_EQ(outline().currentIndex(), row("notes.txt")) << "letters no longer move the selection";
  keyboardPlaysNotes.accept(false);
  EXPECT_TRUE(outline().typeToSelect());
}

TEST(ViewControllerLookups, TypedChildrenStopAtAMatchAndAncestorsStartAboveTheReceiver) {
  struct Marked : ViewController {};
  Marked root;
  auto* plain = new ViewController;
  auto* match = new Marked;
  auto* below = new Marked;
  auto* deep = new Marked;
  // Below sits under match, and deep under plain. The downward search stops at match, so below is
  // left out, but it passes through plain and finds deep. The upward search from deep skips plain
  // and ends at root.
  root.addChild(match);
  root.addChild(plain);
  match->addChild(below);
  plain->addChild(deep);
  EXPECT_EQ(root.firstTypedChildren<Marked>(), (std::vector<Marked*>{match, deep}));
  EXPECT_TRUE(deep->firstTypedChildren<Marked>().empty());
  EXPECT_EQ(root.firstTypedAncestor<Marked>(), nullptr) << "the receiver itself is never the answer";
  EXPECT_EQ(deep->firstTypedAncestor<Marked>(), &root);
}

}  // namespace LibraryBrowserTests
