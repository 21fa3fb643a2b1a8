/*
 * Checks the module descriptions built for the DX7, TX7 and TX816: their names, ids, colours,
 * sidebar rows, folder names and start page. The first test compares the three ready-made modules
 * with one table, so a change to the shared description has to suit all of them. The second takes
 * a fresh DX7 module and follows index paths to synth paths and on to page controllers. Nothing is
 * opened or sent; the tests read descriptions alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7ModuleTests {

using namespace zv;
using namespace Omberly::DX7;

namespace {

// Flattens the sections into one list and closes each with "|", so a row that moves to another
// section changes the result even when the order of titles stays the same.
std::vector<std::string> rowTitles(const BasicModuleTruss& t) {
  std::vector<std::string> out;
  for (int s = 0; s < t.numberOfSections(); ++s) {
    for (int r = 0; r < t.numberOfRows(s); ++r) out.push_back(t.title({s, r}));
    out.push_back("|");
  }
  return out;
}

}  // namespace

TEST(DX7Module, ThreeModelsShareOneDescription) {
  struct Case { std::shared_ptr<const BasicModuleTruss> truss; std::string model, id; };
  for (const auto& c : {Case{moduleTruss(), "DX7", "omberly.dx7"}, Case{Omberly::TX7::moduleTruss(), "TX7", "omberly.tx7"},
                        Case{Omberly::TX816::moduleTruss(), "TX816", "omberly.tx816"}}) {
    const auto& t = c.truss;
    EXPECT_EQ(t->productId(), c.id);
    EXPECT_EQ(t->model(), c.model);
    EXPECT_EQ(t->editorTruss()->displayId(), "DX7") << c.model;
    EXPECT_EQ(t->colorGuide(), (std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
    EXPECT_EQ(rowTitles(*t), (std::vector<std::string>{"Global", "Voice", "|", "Voice Bank", "|"}));
    EXPECT_EQ(t->titleForHeader(0), std::nullopt);
    EXPECT_EQ(t->titleForHeader(1), "Banks");
  }
}

TEST(DX7Module, OpensOnTheVoiceAndFilesBanksApart) {
  const auto t = createModuleTruss("DX7", "dx7");
  // Index paths are section, then row, both from 0: {0, 1} is "Voice", the second row of the first
  // section.
  EXPECT_EQ(t->defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(t->synthPath({0, 1}), (SynthPath{sp::patch}));
  EXPECT_EQ(t->synthPath({1, 0}), (SynthPath{sp::bank}));
  EXPECT_EQ(t->synthPath({0, 0}), (SynthPath{sp::global}));
  ASSERT_TRUE(t->item({0, 1}));
  const auto* voicePage = std::get_if<ModuleTrussController::Voice>(&t->item({0, 1})->controller.kind);
  ASSERT_TRUE(voicePage);
  ASSERT_TRUE(voicePage->page.get<PatchController::Patch>());
  EXPECT_EQ(voicePage->page.get<PatchController::Patch>()->builders.size(), 6u) << "the voice page";
  EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Bank>(t->item({1, 0})->controller.kind));

  // Folder names take the plural; voices keep the default folder.
  const auto& dirMap = t->dirMap();
  ASSERT_TRUE(dirMap);
  // A path without an entry answers nullopt, which leaves the naming to directory().
  auto name = [&](const SynthPath& p) -> std::optional<std::string> {
    auto found = dirMap->find(p);
    return found == dirMap->end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  EXPECT_EQ(SynthPath{sp::bank}.directory(name), "Voice Banks");
  EXPECT_FALSE(dirMap->contains({sp::patch}));

  // Each module owns its editor description.
  EXPECT_NE(createModuleTruss("DX7", "dx7")->editorTruss(), t->editorTruss());
  // Shared pointers compare by address, so this holds because both calls return the same object,
  // not merely equal ones.
  EXPECT_EQ(moduleTruss(), moduleTruss()) << "the ready-made one is built once";
}

}  // namespace DX7ModuleTests
