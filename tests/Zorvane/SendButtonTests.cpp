// The Send button of every window stands for a message: where a path's data goes out whole it
// is shown and sends; where the instrument takes the data only value by value (the CZ models'
// global settings) there is no Send to press.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/ModuleProviders.h"

namespace SendButtonTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

struct SendingModel : OmberlyFixtures::ModuleRun {
  explicit SendingModel(std::shared_ptr<const BasicModuleTruss> truss)
      : OmberlyFixtures::ModuleRun(std::move(truss), "2F6B8D0A-4C1E-4B93-8A57-E3D9C1B7F042", 71) {}

  /// Lets virtual time pass until what was sent has gone out: 300 ms after the last packet, or
  /// 1.5 s when nothing goes out.
  void settle() {
    std::size_t count = fake.sentPacketCount();
    const std::size_t first = count;
    int quiet = 0;
    for (int step = 0; step < 100000; ++step) {
      clock.advanceBy(50ms);
      const std::size_t now = fake.sentPacketCount();
      quiet = now == count ? quiet + 50 : 0;
      count = now;
      if (quiet >= (count == first ? 1500 : 300)) return;
    }
  }
};

std::vector<std::string> offeredLibraries() {
  std::set<std::string> libraries;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor) libraries.insert(std::string(entry.library));
  }
  return {libraries.begin(), libraries.end()};
}

}  // namespace

/// The identifiers of the toolbar of a path's window, none when no sidebar item opens the path.
std::optional<std::vector<std::string>> toolbarOf(SendingModel& run, ModuleWindows& windows, const SynthPath& path) {
  const auto at = run.module->moduleTruss()->indexPath(path);
  auto* held = at ? dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at)) : nullptr;
  if (!held) return std::nullopt;
  return held->controller().toolbarItemIdentifiers();
}

bool has(const std::vector<std::string>& ids, const char* id) { return std::count(ids.begin(), ids.end(), id) > 0; }

/// One library at a time: every path of each of its models that has a MIDI output.
class EverySend : public ::testing::TestWithParam<std::string> {};

// Send pushes a path's data whole. Where that sends no message (data the instrument takes value
// by value only), the path's window offers no Send to press.
TEST_P(EverySend, AWindowShowsSendOnlyWhereItSendsAMessage) {
  int paths = 0;
  int quiet = 0;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor || entry.library != GetParam()) continue;
    SCOPED_TRACE(std::string(entry.model));
    SendingModel run(entry.accessor());
    ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine}));
    const auto& editorTruss = dynamic_cast<const BasicEditorTruss&>(*run.module->moduleTruss()->editorTruss());
    for (const auto& [path, transform] : editorTruss.midiOuts()) {
      ++paths;
      const auto from = run.mark();
      if (run.editor().bank(path)) {
        run.editor().changeBank(path, BankChange::push());
      } else {
        run.module->changePatch(path, PatchChange::push(), true);
      }
      run.settle();
      if (!run.sent(from).empty()) continue;
      ++quiet;
      if (const auto toolbar = toolbarOf(run, windows, path)) {
        EXPECT_FALSE(has(*toolbar, "send")) << path.stringPath() << " sends nothing";
      }
    }
  }
  std::cout << "[ sends ] " << GetParam() << ": " << paths << " paths pushed, " << quiet << " of them send nothing\n";
  EXPECT_GT(paths, 0);
}

INSTANTIATE_TEST_SUITE_P(SendButtons, EverySend, ::testing::ValuesIn(offeredLibraries()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The CZ models' Global window has neither Fetch nor Send: its settings are the editor's, sent
// to the instrument one at a time as they change. The voice and bank windows keep both.
TEST(SendButtons, TheCZGlobalWindowOffersNoSend) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor || entry.library != "Gorran") continue;
    SCOPED_TRACE(std::string(entry.model));
    SendingModel run(entry.accessor());
    ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine}));
    const auto global = toolbarOf(run, windows, {sp::global});
    ASSERT_TRUE(global);
    EXPECT_FALSE(has(*global, "send"));
    EXPECT_FALSE(has(*global, "fetch"));
    EXPECT_TRUE(has(*global, "init"));
    for (const SynthPath& path : {SynthPath{sp::voice}, SynthPath{sp::bank, sp::voice}}) {
      const auto ids = toolbarOf(run, windows, path);
      ASSERT_TRUE(ids) << path.stringPath();
      EXPECT_TRUE(has(*ids, "send")) << path.stringPath();
      EXPECT_TRUE(has(*ids, "fetch")) << path.stringPath();
    }
    // Pushing the settings, as Send would, sends nothing.
    const auto from = run.mark();
    run.module->changePatch({sp::global}, PatchChange::push(), true);
    run.settle();
    EXPECT_TRUE(run.sent(from).empty());
  }
}

}  // namespace SendButtonTests
