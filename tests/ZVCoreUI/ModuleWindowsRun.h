#pragma once

// A running module of the real runtime with its editor windows, on virtual time: keys and
// clicks go through the window system, so a window held by a sheet takes none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/BackupEditorController.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVKnob.h"

namespace zv::testing {

struct ModuleWindowsRun {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;
  /// How the module's commands ended, in order: a fetched object's name, "failed" or "canceled".
  std::shared_ptr<std::vector<std::string>> ends = std::make_shared<std::vector<std::string>>();
  /// Looks at the windows after each step of `pass`.
  std::function<void()> onStep;
  DisposeBag bag;

  ModuleWindowsRun(std::shared_ptr<const BasicModuleTruss> truss, const std::string& uuid, std::int32_t endpoint)
      : run(std::move(truss), uuid, endpoint),
        windows(moduleWindowFactory({.main = run.main,
                                     .engine = *run.engine,
                                     .moduleName = [](const std::string&) { return std::optional<std::string>("Rack"); },
                                     .makeBrowser = []() -> ViewController* {
                                       return new ZevudedovOutlineController({.computerKeyboardOption = Observable<bool>::just(false)});
                                     },
                                     .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {},
                                     .backupEditor = []() -> ViewController* { return new BackupEditorController; },
                                     .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }})) {
    run.editor()
        .status()
        .subscribe([ends = ends](const RxMidi::Status& status) {
          if (std::holds_alternative<RxMidi::Status::Failed>(status.kind)) ends->push_back("failed");
          if (std::holds_alternative<RxMidi::Status::Canceled>(status.kind)) ends->push_back("canceled");
          if (const auto* done = std::get_if<RxMidi::Status::Nufinished>(&status.kind); done && done->object)
            ends->push_back(done->object->name());
        })
        .disposed(bag);
  }

  /// The window of the path, shown, loaded and taken for the key window. On a desktop a window
  /// may become key before the module's status reaches it: `keyBeforeStatus` leaves out the
  /// key window's own look at the status, as it comes then.
  EditorWindowController& open(const SynthPath& path, bool keyBeforeStatus = false) {
    const auto at = run.module->truss().indexPath(path);
    if (!at) throw std::runtime_error("no item for " + path.stringPath());
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    if (!held) throw std::runtime_error("no window for " + path.stringPath());
    held->showWindow();
    EditorWindowController& controller = held->controller();
    controller.shellController()->setIsKeyWindow([] { return true; });
    (void)QTest::qWaitForWindowExposed(controller.window());
    if (keyBeforeStatus) {
      controller.didBecomeKey();
      pass(std::chrono::milliseconds(100));
      return controller;
    }
    pass(std::chrono::milliseconds(100));
    controller.didBecomeKey();
    return controller;
  }

  /// Lets time pass, the window system's events handled on the way.
  void pass(std::chrono::milliseconds total) {
    using namespace std::chrono_literals;
    for (auto at = 0ms; at < total; at += 20ms) {
      run.play(20ms, 20ms);
      QApplication::processEvents();
      if (onStep) onStep();
    }
  }
};

inline QToolButton* toolbarButton(QWidget* window, const QString& text) {
  for (auto* b : window->findChildren<QToolButton*>()) {
    if (b->text() == text && b->isVisibleTo(window)) return b;
  }
  return nullptr;
}

inline ZVKnob* knobLabeled(QWidget* window, const std::string& label) {
  // Knobs declare no meta-object of their own: Qt's lookup by type would take any widget.
  for (auto* widget : window->findChildren<QWidget*>()) {
    auto* k = dynamic_cast<ZVKnob*>(widget);
    if (k && k->label() == label && k->isVisibleTo(window)) return k;
  }
  return nullptr;
}

/// The knob scrolled into the window's view, as the musician scrolls to it.
inline void scrollTo(ZVKnob* knob) {
  for (QWidget* up = knob->parentWidget(); up; up = up->parentWidget()) {
    if (auto* area = dynamic_cast<QScrollArea*>(up)) area->ensureWidgetVisible(knob);
  }
  QApplication::processEvents();
}

/// A click as the window system delivers it: refused while a modal sheet holds the window.
inline void click(QWidget* window, QWidget* target, QPoint at) {
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, target->mapTo(window, at));
  QApplication::processEvents();
}
inline void click(QWidget* target) { click(target->window(), target, target->rect().center()); }

/// A key as the window system delivers it to the window that has the keyboard.
inline void press(QWidget* window, Qt::Key key) {
  QTest::keyClick(window->windowHandle(), key);
  QApplication::processEvents();
}

/// Save to Synth of the window's first row into `dest`, as the musician chooses it.
inline void saveInto(EditorWindowController& window, const MemSlot& dest) {
  window.performAction("synthSaveClick:", nullptr);
  auto* sheet = window.window()->findChild<BasicSynthSaveController*>();
  ASSERT_NE(sheet, nullptr);
  QComboBox* menu = sheet->destinationMenu(0);
  ASSERT_NE(menu, nullptr);
  bool chosen = false;
  for (const auto& group : sheet->delegate()->destOptionGroups(0)) {
    for (const auto& slot : group.slots) {
      if (slot.dest != dest || chosen) continue;
      const int k = menu->findText(QString::fromStdString(slot.title));
      ASSERT_GE(k, 0);
      menu->setCurrentIndex(k);
      Q_EMIT menu->activated(k);
      chosen = true;
    }
  }
  ASSERT_TRUE(chosen);
  sheet->saveButton()->click();
  delete sheet;
}

/// Whether the window's sheet keeps the user out of the window.
inline bool holds(EditorWindowController& window) {
  const QWidget* sheet = window.shellController()->presented();
  return sheet && sheet->windowModality() == Qt::WindowModal;
}

}  // namespace zv::testing
