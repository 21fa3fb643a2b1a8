// The full windows ("Full Multi", "Full Perf", "Full Sequence") of a running module, with
// other instruments' dumps in their library folder as musicians put them there: each is listed
// as no file of the window, asked to open it says so on screen, a drop of it is not taken, and
// nothing reaches the instrument; the window's own file opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/ModuleProviders.h"

namespace FullWindowFilesTests {

using namespace zv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view model) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model == model && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

/// The initial file of another model's truss at `path`.
struct Foreign {
  std::string model;
  SynthPath path;
};

Bytes initialFile(const Foreign& f) {
  const auto module = modelTruss(f.model);
  if (!module) return {};
  for (const auto& [path, truss] : module->editorTruss()->core().trussMap()) {
    if (path == f.path) return truss->fileData(truss->initSysexBodyData());
  }
  return {};
}

void write(const fs::path& file, const Bytes& data) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

struct Case {
  std::string model;
  std::vector<Foreign> foreign;
};

}  // namespace

TEST(FullWindowFiles, OtherInstrumentsDumpsAreRefusedOnScreenAndNothingIsSent) {
  const SynthPath fullPath{sp::extra, sp::perf};
  const std::vector<Case> cases = {
      {"VirusA",
       {{"Blofeld", {sp::bank, sp::i(0)}},
        {"FS1R", {sp::bank, sp::perf}},
        {"JV1080", {sp::bank, sp::patch, sp::i(0)}},
        {"VirusTI", {sp::multi}}}},
      {"FS1R", {{"VirusTI", {sp::multi}}, {"Blofeld", {sp::bank, sp::i(0)}}}},
      {"VolcaFM2", {{"Blofeld", {sp::bank, sp::i(0)}}, {"D20", {sp::bank, sp::tone}}, {"FS1R", {sp::bank, sp::perf}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const auto truss = modelTruss(c.model);
    if (!truss) GTEST_SKIP() << c.model << " is not built";
    OmberlyFixtures::ModuleRun run(truss, "3B7E1C5A-8D2F-4A69-9E04-7C1B5D3F2A86", 77);
    const auto full = std::dynamic_pointer_cast<const FullRefTruss>(run.editor().truss(fullPath));
    ASSERT_NE(full, nullptr);
    const auto folder = run.module->fileURL(*full);
    ASSERT_TRUE(folder);
    std::vector<std::string> foreignNames;
    for (const auto& f : c.foreign) {
      const Bytes data = initialFile(f);
      ASSERT_FALSE(data.empty()) << f.model << " " << f.path.stringPath();
      foreignNames.push_back(f.model + " " + f.path.stringPath().substr(1));
      for (char& ch : foreignNames.back()) ch = ch == '/' ? ' ' : ch;
      write(*folder / (foreignNames.back() + ".syx"), data);
    }
    // The window's own file: what it holds now.
    const Bytes before = run.editor().zevudedov(fullPath)->fileData();
    write(*folder / "Own.syx", before);

    ModuleWindows windows(moduleWindowFactory({.main = run.main,
                                               .engine = *run.engine,
                                               .makeBrowser = []() -> ViewController* {
                                                 return new ZevudedovOutlineController(
                                                     {.computerKeyboardOption = Observable<bool>::just(false)});
                                               },
                                               .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}}));
    const auto at = run.module->moduleTruss()->indexPath(fullPath);
    ASSERT_TRUE(at);
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    ASSERT_NE(held, nullptr);
    EditorWindowController& window = held->controller();
    window.window()->show();
    QApplication::processEvents();
    auto* outline = dynamic_cast<ZevudedovOutlineController*>(window.shellController()->browser());
    ASSERT_NE(outline, nullptr);
    const auto row = [&](const std::string& name) -> URLTree* {
      for (int r = 0; r < outline->model().rowCount(); ++r) {
        const QModelIndex index = outline->model().index(r, 0);
        if (index.data().toString().toStdString() == name) return outline->model().node(index);
      }
      return nullptr;
    };
    ASSERT_NE(row("Own"), nullptr);
    EXPECT_EQ(row("Own")->type, URLTree::FileType::zevudedov);

    run.play(2000ms);
    const auto from = run.mark();
    for (const auto& name : foreignNames) {
      SCOPED_TRACE(name);
      // A file of the window is listed by its name alone, any other under its whole name.
      URLTree* node = row(name + ".syx");
      if (!node) node = row(name);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->type, URLTree::FileType::unknown);
      outline->open(*node);
      QMessageBox* alert = outline->presentedAlert();
      EXPECT_NE(alert, nullptr) << "the refusal is said on screen";
      if (alert) {
        EXPECT_EQ(alert->text(), "Invalid Sysex File");
        alert->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }

      QMimeData drag;
      drag.setUrls({QUrl::fromLocalFile(QString::fromStdString((*folder / (name + ".syx")).string()))});
      EXPECT_FALSE(window.performDragOperation(drag)) << "a drop of it is not taken";
      run.play(1000ms);
      EXPECT_EQ(run.editor().zevudedov(fullPath)->fileData(), before) << "the window keeps what it had";
    }
    EXPECT_TRUE(run.sent(from).empty()) << run.sent(from).size() << " messages reached the instrument";
    outline->open(*row("Own"));
    EXPECT_EQ(outline->presentedAlert(), nullptr) << "its own file opens";
    window.window()->close();
  }
}

}  // namespace FullWindowFilesTests
