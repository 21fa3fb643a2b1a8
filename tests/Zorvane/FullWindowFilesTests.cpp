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
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/OpenedZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVLabel.h"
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

/// The module's windows as the program makes them, each with its library beside it; the full
/// windows with their grid where `grid`.
ModuleWindows::Factory libraryWindows(OmberlyFixtures::ModuleRun& run, bool grid) {
  ModuleWindowFactoryOptions options{.main = run.main,
                                     .engine = *run.engine,
                                     .makeBrowser = []() -> ViewController* {
                                       return new ZevudedovOutlineController({.computerKeyboardOption = Observable<bool>::just(false)});
                                     },
                                     .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}};
  if (grid) options.fullRefEditor = []() -> ViewController* { return new FullRefEditorController; };
  return moduleWindowFactory(std::move(options));
}

/// The window of the module's item at `path`, shown; null where there is none.
EditorWindowController* shownWindow(ModuleWindows& windows, OmberlyFixtures::ModuleRun& run, const SynthPath& path) {
  const auto at = run.module->moduleTruss()->indexPath(path);
  auto* held = at ? dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at)) : nullptr;
  if (!held) return nullptr;
  held->controller().window()->show();
  QApplication::processEvents();
  return &held->controller();
}

/// The parts two full objects hold differently, or only one of them holds.
std::vector<std::string> differingParts(const MultiZevudedov::Body& a, const MultiZevudedov::Body& b) {
  std::vector<std::string> out;
  for (const auto& [path, body] : a) {
    const auto other = b.find(path);
    if (other == b.end() || !(other->second == body)) out.push_back(path.stringPath());
  }
  for (const auto& [path, body] : b) {
    if (!a.count(path)) out.push_back(path.stringPath());
  }
  return out;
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

    ModuleWindows windows(libraryWindows(run, false));
    EditorWindowController* shown = shownWindow(windows, run, fullPath);
    ASSERT_NE(shown, nullptr);
    EditorWindowController& window = *shown;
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

// A part's type is a value of its performance: once it changes, the part is the object of its
// new kind the module holds for that part, it is shown by that object's name once that object
// is edited, and a file saved then holds it where that kind lies, so the file opens again as it
// was saved.
TEST(FullWindowFiles, APartWhoseTypeChangedIsSavedAsItsNewKindAndOpensAgain) {
  using namespace zv::sp;
  const SynthPath fullPath{extra, perf};
  const SynthPath perfPath{perf};
  for (const char* model : {"XV5080", "XV5050", "XV3080", "XV2020"}) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    OmberlyFixtures::ModuleRun run(truss, "6F2D8B41-3C7A-4E95-A1B0-2D4C6E8F0A13", 78);
    SynthEditor& editor = run.editor();
    const auto full = std::dynamic_pointer_cast<const FullRefTruss>(editor.truss(fullPath));
    ASSERT_NE(full, nullptr);
    const auto perfTruss = std::dynamic_pointer_cast<const MultiPatchTruss>(full->refTruss);
    ASSERT_NE(perfTruss, nullptr);
    const auto msb = [&](int n) {
      const auto performance = std::dynamic_pointer_cast<AnySysexPatch>(editor.zevudedov(perfPath));
      return performance ? performance->value({part, i(n), bank, hi}) : std::nullopt;
    };
    // A voice part and a rhythm part of the initial performance.
    ASSERT_EQ(msb(1), std::optional<int>(87));
    ASSERT_EQ(msb(9), std::optional<int>(86));

    // What the module holds for each part in the kind it is about to take, told apart by its
    // name and one value.
    const auto give = [&](const SynthPath& path, const std::string& name, int value) {
      auto object = std::dynamic_pointer_cast<AnySysexPatch>(editor.zevudedov(path));
      ASSERT_NE(object, nullptr) << path.stringPath();
      object->setName(name);
      editor.changePatch(path, PatchChange::replace(object), false);
      editor.changePatch(path, PatchChange::paramsChange(SynthPathInts{{{common, level}, value}}), false);
    };
    give({part, rhythm, i(1)}, "Kit Two", 93);
    give({part, patch, i(9)}, "Lead Ten", 71);
    run.play(2000ms);

    const auto folder = run.module->fileURL(*full);
    ASSERT_TRUE(folder);
    ModuleWindows windows(libraryWindows(run, true));
    EditorWindowController* shown = shownWindow(windows, run, fullPath);
    ASSERT_NE(shown, nullptr);
    EditorWindowController& window = *shown;
    auto* grid = dynamic_cast<FullRefEditorController*>(window.containedController());
    ASSERT_NE(grid, nullptr);
    const auto tile = [&](int n) -> std::string {
      const auto cell = grid->editorDelegate().indexPath({part, i(n)});
      auto* c = cell ? grid->editorDelegate().cell(*cell) : nullptr;
      return c && c->nameLabel()->text() ? *c->nameLabel()->text() : "<none>";
    };
    const auto lit = [&](int n) {
      const auto cell = grid->editorDelegate().indexPath({part, i(n)});
      auto* c = cell ? grid->editorDelegate().cell(*cell) : nullptr;
      return c && c->alpha() == 1.0;
    };
    // Both parts edited as they are: the window shows them taken in, by what they hold.
    editor.changePatch({part, i(1)}, PatchChange::paramsChange(SynthPathInts{{{common, level}, 66}}), false);
    editor.changePatch({part, i(9)}, PatchChange::paramsChange(SynthPathInts{{{common, level}, 67}}), false);
    run.play(1500ms);
    QApplication::processEvents();

    struct Switch {
      const char* what;
      int part;
      int msb;
      SynthPath heldAt;  // the module's object of the part's new kind
      std::string name;
    };
    const std::vector<Switch> switches{{"voice to rhythm set", 1, 86, {part, rhythm, i(1)}, "Kit Two"},
                                       {"rhythm set to voice", 9, 87, {part, patch, i(9)}, "Lead Ten"}};
    for (const auto& s : switches) {
      SCOPED_TRACE(s.what);
      editor.changePatch(perfPath, PatchChange::paramsChange(SynthPathInts{{{part, i(s.part), bank, hi}, s.msb}}), false);
      run.play(500ms);
      QApplication::processEvents();
      const auto whole = std::dynamic_pointer_cast<MultiZevudedov>(editor.zevudedov(fullPath));
      ASSERT_NE(whole, nullptr);
      const SynthPath partPath{part, i(s.part)};
      EXPECT_TRUE(whole->body().at(partPath) == editor.zevudedov(s.heldAt)->anyBodyData())
          << "the part holds the module's object of its kind";
      EXPECT_EQ(whole->getZevudedov(partPath)->name(), s.name);
      // The edit was of the object the part held before.
      EXPECT_FALSE(lit(s.part)) << "the part's tile, before the new object is edited";
      editor.changePatch(partPath, PatchChange::nameChange({}, s.name), false);
      run.play(500ms);
      QApplication::processEvents();
      EXPECT_TRUE(lit(s.part));
      EXPECT_EQ(tile(s.part), s.name) << "the part's tile";
    }

    // Saved as the window saves it, then both parts set back.
    const auto saved = std::dynamic_pointer_cast<MultiZevudedov>(editor.zevudedov(fullPath));
    ASSERT_NE(saved, nullptr);
    saved->setName("Switched");
    write(*folder / "Switched.syx", saved->fileData());
    editor.changePatch(perfPath, PatchChange::paramsChange(SynthPathInts{{{part, i(1), bank, hi}, 87}, {{part, i(9), bank, hi}, 86}}),
                       false);
    run.play(500ms);
    QApplication::processEvents();
    // Back to the kinds they had: each holds again the object edited before the switch, which
    // no save has written.
    EXPECT_TRUE(lit(1));
    EXPECT_TRUE(lit(9));

    // Meanwhile the module's rhythm set for part 2 has changed: the file's own stands for it
    // from the moment the file is opened.
    give({part, rhythm, i(1)}, "Kit Later", 50);
    run.play(500ms);
    std::vector<std::string> part2Names;
    const auto composite = editor.stateManager<CompositeStateManager>(fullPath);
    ASSERT_NE(composite, nullptr);
    Disposable watching = composite->output().subscribe([&](const CompositeStateManager::Output& out) {
      const auto* object = dynamic_cast<const MultiZevudedov*>(out.object.get());
      const auto head = object ? object->body().find(perfPath) : MultiZevudedov::Body::const_iterator();
      const auto* performance = object && head != object->body().end() ? head->second.get<SysexBodyData::Multi>() : nullptr;
      // Shown as a rhythm set once the performance says so.
      if (performance && perfTruss->getValue(*performance, {part, i(1), bank, hi}) == std::optional<int>(86))
        part2Names.push_back(object->getZevudedov({part, i(1)})->name());
    });

    auto* outline = dynamic_cast<ZevudedovOutlineController*>(window.shellController()->browser());
    ASSERT_NE(outline, nullptr);
    // A file the window cannot read is listed under its whole name.
    URLTree* node = nullptr;
    for (int r = 0; r < outline->model().rowCount() && !node; ++r) {
      const QModelIndex index = outline->model().index(r, 0);
      const QString name = index.data().toString();
      if (name == "Switched" || name == "Switched.syx") node = outline->model().node(index);
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type, URLTree::FileType::zevudedov) << "listed as a file of the window";
    outline->open(*node);
    EXPECT_EQ(outline->presentedAlert(), nullptr) << "the saved file opens";
    if (auto* alert = outline->presentedAlert()) {
      alert->accept();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    run.play(3000ms);
    QApplication::processEvents();
    const auto opened = std::dynamic_pointer_cast<MultiZevudedov>(editor.zevudedov(fullPath));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(differingParts(opened->body(), saved->body()), std::vector<std::string>{}) << "the window holds what was saved";
    watching.dispose();
    EXPECT_FALSE(part2Names.empty());
    for (const auto& name : part2Names) EXPECT_EQ(name, "Kit Two") << "part 2 as the window showed it while the file went in";
    for (const auto& s : switches) {
      EXPECT_EQ(msb(s.part), std::optional<int>(s.msb));
      EXPECT_EQ(editor.zevudedov({part, i(s.part)})->name(), s.name) << "the part's own editor";
    }
    window.window()->close();
  }
}

}  // namespace FullWindowFilesTests
