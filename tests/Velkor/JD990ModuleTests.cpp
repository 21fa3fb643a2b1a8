/*
 * Checks what the JD-990 module offers the user: its identity and colours, the sidebar with its
 * sections, items and pages, and the folders its files go to. The sidebar is compared with a table
 * of expected rows, and each item's path is looked up in the editor's map, which ties the module
 * to the editor it is built on. The folder test passes the module's own folder names to the path's
 * directory lookup and compares the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990ConfigPage.h"
#include "Velkor/JD990/JD990Module.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;

namespace {

// Gives the controller's kind as a word, so a failed comparison is readable. A kind not listed
// here becomes "other", which matches no expected row.
std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Perf>(c.kind)) return "perf";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  return "other";
}

}  // namespace

TEST(JD990Module, IdentitySidebarAndPages) {
  const auto& truss = *moduleTruss();
  EXPECT_EQ(truss.editorTruss(), jd990EditorTruss());
  EXPECT_EQ(truss.productId(), std::string(Manufacturer(Manufacturer::Case::velkor).shortId()) + ".jd990");
  EXPECT_EQ(truss.model(), "JD-990");
  EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#8733ea", "#f5b63a", "#b222f5", "#00f57e"}));
  // Section 0, item 2: the third row of the first section, which the title check below confirms.
  EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{0, 2}));
  EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Patch");
  EXPECT_EQ(truss.core().configPaths, (std::vector<SynthPath>{{global}, {deviceId}}));

  struct Row {
    std::string title;
    SynthPath path;
    std::string kind;
    // Null for the bank rows, whose page is not compared.
    const PatchController* page;
  };
  const PatchController* voicePage = &jd990VoiceController();
  std::vector<Row> performance{{"Performance", {perf}, "perf", &jd990PerfController()}};
  // Titles count parts from 1 and paths from 0, so "Part 1" is part 0. The seven parts share the
  // voice page with the patch.
  for (int n = 0; n < 7; ++n) performance.push_back({"Part " + std::to_string(n + 1), {part, i(n)}, "voice", voicePage});
  const std::vector<std::pair<std::optional<std::string>, std::vector<Row>>> expected{
      {std::nullopt,
       {{"Config", {deviceId}, "custom", &jd990ConfigController()},
        {"System", {global}, "custom", &jd990SystemController()},
        {"Patch", {patch}, "voice", voicePage},
        {"Rhythm", {rhythm}, "custom", &jd990RhythmController()}}},
      {"Performance", performance},
      {"Internal Banks",
       {{"Voice Bank", {bank, patch, i(0)}, "bank", nullptr},
        {"Rhythm Bank", {bank, rhythm, i(0)}, "bank", nullptr},
        {"Perf Bank", {bank, perf, i(0)}, "bank", nullptr}}},
      {"Card Banks",
       {{"C: Voice Bank", {bank, patch, i(1)}, "bank", nullptr},
        {"C: Rhythm Bank", {bank, rhythm, i(1)}, "bank", nullptr},
        {"C: Perf Bank", {bank, perf, i(1)}, "bank", nullptr}}},
  };
  ASSERT_EQ(truss.sections().size(), expected.size());
  std::size_t itemCount = 0;
  const auto& editorPaths = truss.editorTruss()->sysexMap();
  for (std::size_t s = 0; s < expected.size(); ++s) {
    EXPECT_EQ(truss.sections()[s].title(), expected[s].first) << s;
    const auto items = truss.sections()[s].items();
    // The loop indexes both lists by `k`, so a different length has to stop the test.
    ASSERT_EQ(items.size(), expected[s].second.size()) << s;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const Row& row = expected[s].second[k];
      ++itemCount;
      EXPECT_EQ(items[k].title, row.title);
      EXPECT_EQ(items[k].path, row.path) << row.title;
      EXPECT_EQ(kindOf(items[k].controller), row.kind) << row.title;
      // Every item's path is one the editor keeps.
      EXPECT_EQ(editorPaths.count(row.path), 1u) << row.title;
      // Comes after the title, path and kind checks, so that bank rows still get those.
      if (!row.page) continue;
      // Each page item opens the page it names (a copy of it: the same builders).
      const auto* page = items[k].controller.page();
      ASSERT_TRUE(page) << row.title;
      // The item holds a copy of the page, so comparing addresses would fail. The kind of page and
      // the number of builders are compared instead.
      EXPECT_EQ(page->kind.index(), row.page->kind.index()) << row.title;
      // Assumes a page of either patch fields or paged fields; a row with another kind of page
      // needs a branch of its own here and in the next line.
      const auto* shown = page->patchFields() ? &page->patchFields()->builders : &page->pagedFields()->builders;
      const auto* named = row.page->patchFields() ? &row.page->patchFields()->builders : &row.page->pagedFields()->builders;
      EXPECT_EQ(shown->size(), named->size()) << row.title;
    }
  }
  // 4 + 8 + 3 + 3 items. The editor's 19th path, the lone rhythm tone, has no row.
  EXPECT_EQ(itemCount, 18u);
}

TEST(JD990Module, LibraryFolders) {
  const auto& dirMap = moduleTruss()->dirMap();
  // The lookup below dereferences the map, so the test has to stop if there is none.
  ASSERT_TRUE(dirMap);
  const auto name = [&](const SynthPath& p) -> std::optional<std::string> {
    const auto found = dirMap->find(p);
    // No value tells the directory lookup that the module has no name of its own for this path.
    return found == dirMap->end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  const std::pair<SynthPath, const char*> folders[] = {
      {{deviceId}, "Config"},
      {{global}, "Global"},
      {{patch}, "Patch"},
      {{rhythm, partial}, "Rhythm Tone"},
      // Internal and card banks of a kind share a folder.
      {{bank, patch, i(0)}, "Voice Banks"},
      {{bank, patch, i(1)}, "Voice Banks"},
      {{bank, perf, i(0)}, "Performance Banks"},
      {{bank, perf, i(1)}, "Performance Banks"},
      {{bank, rhythm, i(0)}, "Rhythm Banks"},
      {{bank, rhythm, i(1)}, "Rhythm Banks"},
  };
  for (const auto& [path, folder] : folders) EXPECT_EQ(path.directory(name), folder) << path.stringPath();
  // Three names cover the ten paths above only in part; the other folder names come from the
  // path's own directory rule. An entry added to the map changes this count.
  EXPECT_EQ(dirMap->size(), 3u);
}

}  // namespace JD990ModuleTests
