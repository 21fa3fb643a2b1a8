#pragma once

// An editor window of the play module, bound and loaded, with a save panel that answers as the
// test says and a blank page in a play container unless the test gives a page.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMimeData>
#include <QUrl>

#include "ModuleFixture.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"

namespace zv::testing {

using namespace std::chrono_literals;

/// The save panel: records what it was asked and answers with `answer`.
struct RecordingPrompt : FilePrompt {
  std::optional<SaveRequest> request;
  std::optional<std::filesystem::path> answer;
  void promptSave(QWidget*, const SaveRequest& r, std::function<void(std::optional<std::filesystem::path>)> done) override {
    request = r;
    done(answer);
  }
};

inline void writeFile(const std::filesystem::path& path, const Bytes& data) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline std::unique_ptr<QMimeData> fileDrag(const std::filesystem::path& file) {
  auto drag = std::make_unique<QMimeData>();
  drag->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  return drag;
}

struct WindowSetup {
  SynthPath path{sp::patch};
  IndexPath item{0, 0};
  std::optional<std::string> moduleName = "Studio DX";
  std::vector<std::string> filteredToolbarIds;
  /// The page; by default a blank one in a play container.
  std::function<ViewController*(ZVMidiEngine&)> content;
};

struct WindowFixture {
  PlayModuleFixture f;
  BehaviorSubject<bool> keyboardOption{false};
  std::shared_ptr<RecordingPrompt> prompt = std::make_shared<RecordingPrompt>();
  std::unique_ptr<PatchEditorWindowController> window;

  explicit WindowFixture(WindowSetup setup = {}) { open(std::move(setup)); }
  /// A new window in place of the fixture's, as the program makes one when it is asked for.
  void open(WindowSetup setup) {
    auto content = setup.content ? setup.content : [](ZVMidiEngine& engine) -> ViewController* {
      return new PlayAdornedController(new ViewController, new BasicKeysViewController, engine);
    };
    auto* browser = new ZevudedovOutlineController({.computerKeyboardOption = keyboardOption.asObservable()});
    ZVMidiEngine* engine = f.engine.get();
    window = std::make_unique<PatchEditorWindowController>(
        EditorWindowController::Options{
            .main = f.main,
            .moduleName = [name = setup.moduleName](const std::string&) { return name; },
            .storageEvents = f.patchManager->events(),
            .filePrompt = prompt,
            .browser = browser,
            .editorContent = [engine, content](const SynthPath&, const IndexPath&) { return content(*engine); },
            .filteredToolbarIds = [ids = setup.filteredToolbarIds](const IndexPath&) { return ids; },
            .midiMapController = [](const SynthPath&) { return new ViewController; }},
        *f.engine);
    window->set(f.module, setup.path, setup.item);
    // Loaded, and past the delay after which edits are sent.
    f.clock.advanceBy(2s);
  }
  SynthEditor& editor() { return *f.module->synthEditor(); }
  std::shared_ptr<AnySysexPatch> patch() { return editor().patch(SynthPath{sp::patch}); }
  /// The sysex messages sent since `from`, once they have left.
  std::vector<Bytes> sysex(std::size_t from) {
    f.clock.advanceBy(500ms);
    std::vector<Bytes> out;
    for (const auto& m : f.sent(from)) {
      if (!m.empty() && m[0] == 0xF0) out.push_back(m);
      else if (!out.empty() && !m.empty() && m[0] == 0xF7 && out.back().back() != 0xF7) out.back().push_back(0xF7);
    }
    return out;
  }
};

}  // namespace zv::testing
