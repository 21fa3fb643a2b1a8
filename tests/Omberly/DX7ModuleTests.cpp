#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "ZVAPI/BasicModuleTruss.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7ModuleTests {

using namespace zv;
using namespace Omberly::DX7;

namespace {

// The module's own page is not what these tests look at; any page stands in for it.
PatchController somePage() { return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {}); }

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
  struct Case { std::string model, subid, id; };
  for (const auto& c : {Case{"DX7", "dx7", "omberly.dx7"}, Case{"TX7", "tx7", "omberly.tx7"}, Case{"TX816", "tx816", "omberly.tx816"}}) {
    const auto t = createModuleTruss(c.model, c.subid, somePage());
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
  const auto t = createModuleTruss("DX7", "dx7", somePage());
  EXPECT_EQ(t->defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(t->synthPath({0, 1}), (SynthPath{sp::patch}));
  EXPECT_EQ(t->synthPath({1, 0}), (SynthPath{sp::bank}));
  EXPECT_EQ(t->synthPath({0, 0}), (SynthPath{sp::global}));
  ASSERT_TRUE(t->item({0, 1}));
  EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Voice>(t->item({0, 1})->controller.kind));
  EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Bank>(t->item({1, 0})->controller.kind));

  // Folder names take the plural; voices keep the default folder.
  const auto& dirMap = t->dirMap();
  ASSERT_TRUE(dirMap);
  auto name = [&](const SynthPath& p) -> std::optional<std::string> {
    auto found = dirMap->find(p);
    return found == dirMap->end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  EXPECT_EQ(SynthPath{sp::bank}.directory(name), "Voice Banks");
  EXPECT_FALSE(dirMap->contains({sp::patch}));

  // Each module owns its editor description.
  EXPECT_NE(createModuleTruss("DX7", "dx7", somePage())->editorTruss(), t->editorTruss());
}

}  // namespace DX7ModuleTests
