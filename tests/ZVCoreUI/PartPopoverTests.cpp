// "Load/Save" on a part of a patch, as the window shows it: the part's library in a small window
// beside the page. A voice file chosen there goes into the part, and the part can be saved
// there as a voice file.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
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
#include "Screenshot.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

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
  EXPECT_EQ(tabs[0].label.toStdString(), voices->filename().string());
  ZevudedovOutlineController* first = popover->browser().patchController();
  ASSERT_TRUE(first && first->outlineView());
  EXPECT_TRUE(saveScreenshot(*popover->view(), "part-load-save-popover"));

  // A voice file chosen there goes into the part: its values in one change, then its name.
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
  const auto* values = changes[0].get<PatchChange::ParamsChange>();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->values[partCutoff], chosen);
  const auto* name = changes[1].get<PatchChange::NameChange>();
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

}  // namespace PartPopoverTests
