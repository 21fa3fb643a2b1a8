// The TX802 performance page offers the internal voices of both its banks by name: the editor
// publishes the names of bank 0 and bank 1 on one path, and the page's voice selectors list
// both, as a musician sees them once the banks are loaded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Pages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace TX802PerfNamesTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using PageFixtures::Page;

TEST(TX802PerfNames, BothBanksNamesReachThePerformancePage) {
  const auto folder = std::filesystem::temp_directory_path() / ("zv-tx802-names-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  VirtualScheduler clock;
  auto editor = SynthEditor::create({.baseURL = folder,
                                     .editorTruss = Omberly::TX802::editor(),
                                     .mainExecutor = clock.executor("main"),
                                     .ioExecutor = clock.executor("io"),
                                     .commandExecutor = &clock.executor("commands")});
  clock.advanceBy(0s);

  SynthPathMap<Parm> held;
  auto subscription = editor->paramsOutput({perf})->subscribe([&held](const ParmMap& parms) {
    for (const auto& [path, parm] : parms) held.insert_or_assign(path, parm);
  });
  // Distinct voices in both banks, as a fetch or a loaded file would leave them.
  const auto named = [](const std::string& text) {
    auto patch = createPatch(Omberly::TX802::Voice::patchTruss());
    patch->setName(text);
    return patch;
  };
  editor->changeBank({bank, i(0)}, BankChange::patchChange({{0, named("BRASS 1")}, {31, named("LAST A")}}), false);
  editor->changeBank({bank, i(1)}, BankChange::patchChange({{0, named("STRINGS")}, {31, named("LAST B")}}), false);
  clock.advanceBy(1s);

  const auto names = [&held](int b) -> OptionMap {
    const auto found = held.find({patch, name, i(b)});
    return found == held.end() ? OptionMap{} : found->second.span.options();
  };
  ASSERT_EQ(names(0).size(), 32u);
  ASSERT_EQ(names(1).size(), 32u);
  EXPECT_EQ(names(0).at(0), "1: BRASS 1");
  EXPECT_EQ(names(1).at(0), "33: STRINGS");

  // The page, fed what the editor publishes: part 1 picks from the internal voices.
  Page page(Omberly::TX802::Perf::pageController());
  page.flow.params(held);
  const auto& truss = *Omberly::TX802::Perf::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({part, i(0), voice, bank}, 0);
  values.set({part, i(0), voice, number}, 32);
  values.set({part, i(1), voice, bank}, 0);
  values.set({part, i(1), voice, number}, 0);
  // Part 3 linked to part 2: its switch says so, the others say they are not.
  values.set({part, i(2), channel, offset}, 1);
  page.flow.replace(values);
  // Colours reach the page through the module's colour manager, as in a window.
  const auto colours = std::make_shared<RxColorManager>(*Omberly::TX802::moduleTruss());
  page.root->set(colours);
  page.root->view()->resize(1400, 500);
  page.root->view()->show();
  QApplication::processEvents();

  std::vector<ZVSelect*> voiceSelects;
  for (auto* view : page.root->view()->findChildren<QWidget*>()) {
    auto* select = dynamic_cast<ZVSelect*>(view);
    if (select && select->options().size() == 64) voiceSelects.push_back(select);
  }
  ASSERT_GE(voiceSelects.size(), 2u) << "the internal voice selectors of parts 1 and 2";
  for (auto* select : voiceSelects) {
    EXPECT_EQ(select->options().at(0), "1: BRASS 1");
    EXPECT_EQ(select->options().at(31), "32: LAST A");
    EXPECT_EQ(select->options().at(32), "33: STRINGS");
    EXPECT_EQ(select->options().at(63), "64: LAST B");
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tx802-perf-voice-names"));

  subscription.dispose();
  editor.reset();
  clock.advanceBy(5s);
  std::filesystem::remove_all(folder);
}

}  // namespace TX802PerfNamesTests
