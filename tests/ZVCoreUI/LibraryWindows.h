#pragma once

// A real model's module with its windows, each with the library beside it, on virtual time and
// the fake MIDI system.

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "Omberly/ModuleRunFixture.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Librarian/BackupEditorController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

namespace zv::testing {

/// A model's module with its windows, each with the library beside it.
struct LibraryWindows {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;

  explicit LibraryWindows(std::shared_ptr<const BasicModuleTruss> truss)
      : run(std::move(truss), "7A1C3E5B-2D4F-4A86-9B0E-6C8D2F4A1B37", 41),
        windows(moduleWindowFactory({.main = run.main,
                                     .engine = *run.engine,
                                     .moduleName = [](const std::string&) { return std::optional<std::string>("Rack"); },
                                     .makeBrowser = []() -> ViewController* {
                                       return new ZevudedovOutlineController({.computerKeyboardOption = Observable<bool>::just(false)});
                                     },
                                     .backupEditor = []() -> ViewController* { return new BackupEditorController; }})) {}

  EditorWindowController& window(const SynthPath& path) {
    const auto at = run.module->moduleTruss()->indexPath(path);
    auto* held = at ? dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at)) : nullptr;
    if (!held) throw std::runtime_error("no window for " + path.stringPath());
    held->controller().window()->show();
    QApplication::processEvents();
    return held->controller();
  }

  /// Writes the object into the window's library folder and chooses it there, as a click on
  /// its row does: the window previews it.
  bool choose(EditorWindowController& window, const AnyZevudedov& object, const std::string& name) {
    const auto folder = run.module->fileURL(*object.anyTruss());
    if (!folder) return false;
    std::filesystem::create_directories(*folder);
    {
      std::ofstream out(*folder / (name + ".syx"), std::ios::binary);
      const Bytes data = object.fileData();
      out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    auto* outline = dynamic_cast<ZevudedovOutlineController*>(window.shellController()->browser());
    if (!outline) return false;
    QModelIndex row;
    for (int tries = 0; tries < 50 && !row.isValid(); ++tries) {
      QApplication::processEvents();
      for (int r = 0; r < outline->model().rowCount(); ++r) {
        if (outline->model().index(r, 0).data().toString().toStdString() == name) row = outline->model().index(r, 0);
      }
    }
    if (!row.isValid()) return false;
    outline->outlineView()->setCurrentIndex(row);
    outline->open(*outline->model().node(row));
    QApplication::processEvents();
    return window.presentedPreviewer() != nullptr;
  }
};

}  // namespace zv::testing
