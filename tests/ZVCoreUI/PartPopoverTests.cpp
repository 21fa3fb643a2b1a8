// "Load/Save" on a part of a patch, as the window shows it: the part's library in a small window
// beside the page. A voice file chosen there goes into the part, and the part can be saved
// there as a voice file.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Fixtures/TempHome.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/TG77/TG77Module.h"
#include "Screenshot.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVCheckbox.h"

namespace PartPopoverTests {

using namespace zv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zv::sp::i;

namespace {

void writeVoice(const fs::path& file, const AnyZevudedov& voice) {
  fs::create_directories(file.parent_path());
  const Bytes data = voice.fileData();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

QModelIndex rowNamed(QAbstractItemModel& model, const std::string& name) {
  for (int r = 0; r < model.rowCount(); ++r) {
    if (model.index(r, 0).data().toString().toStdString() == name) return model.index(r, 0);
  }
  return {};
}

template <class T>
T* shownTopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* typed = dynamic_cast<T*>(w)) return typed;
  }
  return nullptr;
}

PopoverPatchBrowserController* shownPopover() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) {
      if (auto* popover = dynamic_cast<PopoverPatchBrowserController*>(ViewController::controllerOf(w))) return popover;
    }
  }
  return nullptr;
}

/// The first part of a page that has a Load/Save browser, in the window.
struct PartBrowserOfWindow {
  PatchEditorController* page = nullptr;
  SynthPath anchor;
  PopoverPatchBrowserController* popover = nullptr;
};

PartBrowserOfWindow firstPartBrowser(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* page = dynamic_cast<PatchEditorController*>(ViewController::controllerOf(w));
    if (!page || page->popovers().empty()) continue;
    const auto& [anchor, shown] = *page->popovers().begin();
    return {page, anchor, dynamic_cast<PopoverPatchBrowserController*>(shown)};
  }
  return {};
}

/// A model's window over a module run, with the windows of the program.
struct PartWindowRun {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;
  QWidget* window = nullptr;
  ModuleEditorWindow* held = nullptr;

  PartWindowRun(std::shared_ptr<const BasicModuleTruss> truss, const std::string& uuid, const SynthPath& path)
      : run(std::move(truss), uuid, 61),
        windows(moduleWindowFactory({.main = run.main, .engine = *run.engine, .storageEvents = run.patchManager->events()})) {
    const auto at = run.module->moduleTruss()->indexPath(path);
    if (!at) return;
    held = windows.windowController(run.module, *at);
    if (!held) return;
    window = held->window();
    window->resize(1400, 900);
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    run.play(300ms);
  }
};

/// The part's browser's tabs read as the library's folders of their files are named: the
/// names a musician finds there, not the formats' own names.
/// A DX200 voice's browser: its voices and the banks they are read out of, and its patterns
/// and their banks.
const std::vector<std::string> dx200Tabs{"DX7 Patches", "DX7 Banks", "Patterns", "Pattern Banks"};

void expectTabs(const PartBrowserOfWindow& part, const std::vector<std::string>& folders) {
  std::vector<std::string> labels;
  for (const auto& tab : part.popover->browser().tabs()) labels.push_back(tab.label.toStdString());
  EXPECT_EQ(labels, folders);
}

}  // namespace

TEST(PartPopover, LoadSaveOnAJP8080PartLoadsAVoiceFileAndSavesThePart) {
  OmberlyFixtures::ModuleRun run(Velkor::JP8080::moduleTruss(), "5B8E1D3A-9C2F-4A67-B0E4-7F1D6C3A8B25", 57);
  const SynthPath perf{sp::perf};
  const auto voiceTruss = std::dynamic_pointer_cast<const PatchTruss>(run.editor().truss(SynthPath{sp::patch}));
  ASSERT_TRUE(voiceTruss);
  const auto voices = run.module->fileURL(SynthPath{sp::patch});
  ASSERT_TRUE(voices);
  const SynthPath cutoff{sp::filter, sp::cutoff};
  const SynthPath partCutoff = SynthPath{sp::patch, i(0)} + cutoff;
  const int before = run.editor().patch(perf)->value(partCutoff).value_or(-1);
  const int chosen = before == 99 ? 17 : 99;
  auto fat = createPatch(voiceTruss);
  fat->setName("Fat Lead");
  fat->setValue(cutoff, chosen);
  writeVoice(*voices / "Fat Lead.syx", *fat);

  ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine}));
  const auto at = run.module->moduleTruss()->indexPath(perf);
  ASSERT_TRUE(at);
  ModuleEditorWindow* held = windows.windowController(run.module, *at);
  ASSERT_TRUE(held);
  QWidget* window = held->window();
  window->resize(1400, 900);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  // The first part's Edit button holds its menu, whose "Load/Save" shows the library.
  QPushButton* edit = nullptr;
  for (auto* b : window->findChildren<QPushButton*>()) {
    if (b->text() == "Edit" && b->isVisibleTo(window) && !edit) edit = b;
  }
  ASSERT_TRUE(edit);
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  auto* menu = shownTopLevel<QMenu>();
  ASSERT_TRUE(menu);
  QAction* loadSave = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->text() == "Load/Save") loadSave = a;
  }
  ASSERT_TRUE(loadSave && loadSave->isEnabled());
  menu->close();
  loadSave->trigger();
  PopoverPatchBrowserController* popover = shownPopover();
  ASSERT_TRUE(popover) << "the part's library is shown";
  EXPECT_EQ(popover->view()->window(), popover->view()) << "in a window of its own";
  EXPECT_EQ(popover->view()->parentWidget(), window) << "that stays with the editor";
  EXPECT_EQ(popover->view()->windowTitle().toStdString(), "Load/Save");
  const auto& tabs = popover->browser().tabs();
  ASSERT_EQ(tabs.size(), 2u) << "the voices, and the voice banks they are read out of";
  EXPECT_EQ(tabs[0].label.toStdString(), "Patches");
  EXPECT_EQ(tabs[1].label.toStdString(), "Voice Banks");
  ZevudedovOutlineController* first = popover->browser().patchController();
  ASSERT_TRUE(first && first->outlineView());
  EXPECT_TRUE(saveScreenshot(*popover->view(), "part-load-save-popover"));

  // A voice file chosen there goes into the part: its name, then its values in one change.
  std::vector<PatchChange> changes;
  auto watch = (*run.editor().patchChangesOutput(perf)).subscribe([&changes](const SynthEditor::PatchChangeOutput& out) {
    changes.push_back(out.first);
  });
  changes.clear();
  const QModelIndex file = rowNamed(first->model(), "Fat Lead");
  ASSERT_TRUE(file.isValid());
  const QPoint at0 = first->outlineView()->visualRect(file).center();
  QTest::mouseClick(first->outlineView()->viewport(), Qt::LeftButton, Qt::NoModifier, at0);
  QTest::mouseDClick(first->outlineView()->viewport(), Qt::LeftButton, Qt::NoModifier, at0);
  run.play(500ms);
  watch.dispose();
  ASSERT_EQ(changes.size(), 2u);
  const auto* values = changes[1].get<PatchChange::ParamsChange>();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->values[partCutoff], chosen);
  const auto* name = changes[0].get<PatchChange::NameChange>();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->path, (SynthPath{sp::patch, i(0)}));
  EXPECT_EQ(name->name, "Fat Lead");
  const auto part = run.editor().patch(perf);
  EXPECT_EQ(part->value(partCutoff), chosen);
  EXPECT_EQ(part->name(SynthPath{sp::patch, i(0)}), "Fat Lead");

  // The part as it is now, under its new name, is saved into the voices' folder.
  run.module->changePatch(perf, PatchChange::nameChange(SynthPath{sp::patch, i(0)}, "Thin Lead"), true);
  run.module->changePatch(perf, PatchChange::paramsChange(SynthPathInts{{partCutoff, 40}}), true);
  run.play(200ms);
  auto* save = popover->view()->findChild<QPushButton*>("savePart");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->text().toStdString(), "Save to Library");
  QTest::mouseClick(save, Qt::LeftButton);
  ASSERT_TRUE(fs::exists(*voices / "Thin Lead.syx"));
  const auto saved = createPatch(voiceTruss, bytes(*voices / "Thin Lead.syx"));
  EXPECT_EQ(saved->name(), "Thin Lead");
  EXPECT_EQ(saved->value(cutoff), 40);
  EXPECT_TRUE(rowNamed(first->model(), "Thin Lead").isValid()) << "the library lists it";
  window->close();
}

struct PartNamesRow {
  const char* model;
  std::shared_ptr<const BasicModuleTruss> truss;
  SynthPath window;
  /// Where the whole patch keeps the part's name.
  SynthPath partName;
  /// The labels of its browser's tabs.
  std::vector<std::string> tabs;
};

void checkPartNames(const PartNamesRow& row, const std::string& uuid) {
  PartWindowRun w(row.truss, uuid, row.window);
  ASSERT_TRUE(w.window);
  auto part = firstPartBrowser(w.window);
  ASSERT_TRUE(part.page && part.popover);
  const auto shownName = [&] { return w.run.editor().patch(row.window)->name(row.partName).value_or(""); };

  // Renamed as the window shows it, then saved from the part's browser.
  w.run.module->changePatch(row.window, PatchChange::nameChange(row.partName, "Row Saved"), true);
  w.run.play(200ms);
  ASSERT_EQ(shownName(), "Row Saved");
  part.page->togglePopover(part.anchor);
  ASSERT_TRUE(part.popover->isViewLoaded() && part.popover->view()->isVisible());
  ZevudedovOutlineController* first = part.popover->browser().patchController();
  ASSERT_TRUE(first && first->targetFolder());
  expectTabs(part, row.tabs);
  const fs::path folder = first->targetFolder()->url();
  auto* save = part.popover->view()->findChild<QPushButton*>("savePart");
  ASSERT_TRUE(save);
  QTest::mouseClick(save, Qt::LeftButton);
  const auto partTruss = std::dynamic_pointer_cast<const PatchTruss>(first->manager().truss());
  ASSERT_TRUE(partTruss);
  EXPECT_TRUE(fs::exists(folder / "Row Saved.syx")) << "saved under the part's name";
  if (fs::exists(folder / "Row Saved.syx")) {
    EXPECT_EQ(createPatch(partTruss, bytes(folder / "Row Saved.syx"))->name(), "Row Saved");
  }

  // A file of the part's kind, chosen there, gives the part its data and its name.
  auto chosen = createPatch(partTruss);
  chosen->setName("Row Loaded");
  writeVoice(folder / "Row Loaded.syx", *chosen);
  QModelIndex file;
  for (int n = 0; n < 50 && !(file = rowNamed(first->model(), "Row Loaded")).isValid(); ++n) {
    QApplication::processEvents();
    w.run.play(20ms);
  }
  ASSERT_TRUE(file.isValid());
  first->doubleClick(file);
  w.run.play(300ms);
  EXPECT_EQ(shownName(), "Row Loaded");
  if (row.partName.empty()) {
    auto* editor = dynamic_cast<EditorModuleWindow*>(w.held);
    ASSERT_TRUE(editor && editor->controller().nameTextField());
    EXPECT_EQ(editor->controller().nameTextField()->text().toStdString(), "Row Loaded") << "the window shows the name it now has";
  }
  part.page->dismissPresented();
  w.window->close();
}

// The part's name is the one the window shows for it: what is saved carries it, and a file
// chosen there gives the part its name, where the whole patch keeps that name.
TEST(PartPopover, SaveAndLoadKeepThePartsName) {
  const std::vector<PartNamesRow> rows{
      {"DX200", Omberly::DX200::moduleTruss(), SynthPath{sp::patch}, SynthPath{}, dx200Tabs},
      {"JP-8080", Velkor::JP8080::moduleTruss(), SynthPath{sp::perf}, SynthPath{sp::patch, i(0)}, {"Patches", "Voice Banks"}},
      {"TG77 Pan", Omberly::TG77::moduleTruss(), SynthPath{sp::pan}, SynthPath{i(0)}, {"Pan"}},
      {"Bass Station II", Corvale::BassStationII::moduleTruss(), SynthPath{sp::extra}, SynthPath{sp::key, i(0)}, {"Patches"}},
      {"JD-Xi drum kit", Velkor::JDXi::moduleTruss(), SynthPath{sp::rhythm}, SynthPath{sp::partial, i(0)}, {"Drum Partials"}},
  };
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE(rows[n].model);
    checkPartNames(rows[n], "2C6A9E41-7B3D-4F58-A1E2-5D8C0B7F3A6" + std::to_string(n));
  }
}

// The part's browser lists the library where it is now, shows each tab's label whole, stands
// beside the row of the item it was opened from, and goes when its window is closed.
TEST(PartPopover, ABrowserFollowsTheLibraryAndGoesWithItsWindow) {
  PartWindowRun w(Omberly::DX200::moduleTruss(), "7E1B3C5D-2A4F-4968-8B0C-1D3E5F7A9B2C", SynthPath{sp::patch});
  ASSERT_TRUE(w.window);
  auto part = firstPartBrowser(w.window);
  ASSERT_TRUE(part.page && part.popover);
  part.page->togglePopover(part.anchor);
  QWidget* shown = part.popover->view();
  ASSERT_TRUE(shown->isVisible());
  QTabWidget* tabView = part.popover->browser().tabView();
  ASSERT_TRUE(tabView);
  ASSERT_GE(tabView->count(), 2);
  for (int t = 0; t < tabView->count(); ++t) {
    const QString label = tabView->tabText(t);
    EXPECT_GE(tabView->tabBar()->tabRect(t).width(), tabView->tabBar()->fontMetrics().horizontalAdvance(label))
        << "the label \"" << label.toStdString() << "\" is shown whole";
    EXPECT_LE(tabView->tabBar()->tabRect(t).right(), tabView->tabBar()->width()) << "the tab \"" << label.toStdString() << "\" is in view";
  }
  EXPECT_TRUE(saveScreenshot(*shown, "part-load-save-dx200"));

  // The library moves in the preferences: the open browser lists and saves into the new place.
  const fs::path moved = w.run.home.root() / "Moved Library";
  fs::create_directories(moved);
  w.run.prefs->handle(ZVPrefsManager::Action::setFileStorage(moved / ""));
  w.run.play(200ms);
  QApplication::processEvents();
  ZevudedovOutlineController* first = part.popover->browser().patchController();
  ASSERT_TRUE(first && first->targetFolder());
  expectTabs(part, dx200Tabs);
  const fs::path folder = first->targetFolder()->url();
  EXPECT_EQ(folder.string().rfind(moved.string(), 0), 0u) << folder.string() << " is not in the moved library";
  EXPECT_EQ(tabView->widget(0), first->view()) << "the first tab shows the outline of the new folder";
  auto* save = shown->findChild<QPushButton*>("savePart");
  ASSERT_TRUE(save);
  QTest::mouseClick(save, Qt::LeftButton);
  bool savedThere = false;
  for (const auto& entry : fs::directory_iterator(folder)) savedThere = savedThere || entry.path().extension() == ".syx";
  EXPECT_TRUE(savedThere) << "saved into the moved library";

  // Closing the editor window takes the browser with it; opened again, it is shown again.
  w.window->close();
  QApplication::processEvents();
  EXPECT_FALSE(shown->isVisible()) << "no browser is left without its window";
  w.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
  part.page->togglePopover(part.anchor);
  EXPECT_TRUE(shown->isVisible());
  w.window->close();
}

// A key's browser stands beside the key's row: the key's "On" box stays in view.
TEST(PartPopover, AKeysBrowserLeavesItsOnBoxInView) {
  PartWindowRun w(Corvale::BassStationII::moduleTruss(), "3F5A7C9E-1B2D-4E6F-8A0B-2C4D6E8F0A1B", SynthPath{sp::extra});
  ASSERT_TRUE(w.window);
  w.window->resize(900, 700);
  QApplication::processEvents();
  auto part = firstPartBrowser(w.window);
  ASSERT_TRUE(part.page && part.popover);
  QWidget* anchor = part.page->item(part.anchor);
  ASSERT_TRUE(anchor);
  ZVCheckbox* on = nullptr;
  for (auto* widget : part.page->view()->findChildren<QWidget*>()) {
    auto* box = dynamic_cast<ZVCheckbox*>(widget);
    if (box && box->label() == "On" && box->isVisibleTo(w.window)) on = box;
  }
  ASSERT_TRUE(on);
  // With room on the screen to the right of the key's row.
  const QRect screen = w.window->screen()->availableGeometry();
  w.window->move(w.window->pos() + QPoint(screen.center().x() - on->mapToGlobal(on->rect().topRight()).x(), 0));
  QApplication::processEvents();
  ASSERT_GT(screen.right() - on->mapToGlobal(on->rect().topRight()).x(), 250);
  part.page->togglePopover(part.anchor);
  QWidget* shown = part.popover->view();
  ASSERT_TRUE(shown->isVisible());
  const QRect browser(shown->mapToGlobal(QPoint(0, 0)), shown->size());
  EXPECT_FALSE(browser.intersects(QRect(on->mapToGlobal(QPoint(0, 0)), on->size()))) << "the On box is covered";
  EXPECT_FALSE(browser.intersects(QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()))) << "the Key button is covered";
  part.page->dismissPresented();
  w.window->close();
}

struct EscapeRow {
  const char* model;
  std::shared_ptr<const BasicModuleTruss> truss;
  SynthPath window;
};

// Escape closes a part's browser, pressed in its list or anywhere else in it, as it closes a
// popover, and the keys go back to the window it was opened over; the part's Load/Save opens it
// again at once. Other keys still go on to the page.
TEST(PartPopover, EscapeClosesAPartsBrowser) {
  const std::vector<EscapeRow> rows{
      {"TG77 pan", Omberly::TG77::moduleTruss(), SynthPath{sp::pan}},
      {"JD-Xi drum partial", Velkor::JDXi::moduleTruss(), SynthPath{sp::rhythm}},
      {"JP-8080 part", Velkor::JP8080::moduleTruss(), SynthPath{sp::perf}},
  };
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE(rows[n].model);
    PartWindowRun w(rows[n].truss, "4D7A1E3C-5B9F-4C28-8E6A-0F2B4D6C8A1" + std::to_string(n), rows[n].window);
    ASSERT_TRUE(w.window);
    auto part = firstPartBrowser(w.window);
    ASSERT_TRUE(part.page && part.popover);
    part.page->togglePopover(part.anchor);
    QWidget* shown = part.popover->view();
    ASSERT_TRUE(shown->isVisible());
    ZevudedovOutlineController* first = part.popover->browser().patchController();
    ASSERT_TRUE(first && first->outlineView());

    QTest::keyClick(first->outlineView(), Qt::Key_A);
    EXPECT_TRUE(shown->isVisible()) << "a key other than Escape leaves it open";
    shown->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), shown);
    QTest::keyClick(first->outlineView(), Qt::Key_Escape);
    EXPECT_FALSE(shown->isVisible()) << "Escape in its list closes it";
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), w.window) << "the window it was opened over has the keys";

    part.page->togglePopover(part.anchor);
    ASSERT_TRUE(shown->isVisible()) << "one Load/Save opens it again";
    QTabWidget* tabs = part.popover->browser().tabView();
    ASSERT_TRUE(tabs);
    QTest::keyClick(tabs->tabBar(), Qt::Key_Escape);
    EXPECT_FALSE(shown->isVisible()) << "Escape on its tabs closes it";
    w.window->close();
  }
}

}  // namespace PartPopoverTests
