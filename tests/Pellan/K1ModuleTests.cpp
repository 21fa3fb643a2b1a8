/*
 * Runs one set of expectations over the K1, K1m and K1r modules, which differ here in model name
 * and product id but share colors, sections, rows and folders. A table of accessor functions
 * drives the loop, and a last check outside it compares editor instances.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Pellan/K1/K1.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace K1ModuleTests {

using namespace zv;
using namespace zv::sp;

TEST(K1Modules, ThreeModelsOneDescription) {
  struct Model {
    // Holding the accessor rather than its result lets the loop call it twice and compare the
    // objects returned.
    const std::shared_ptr<const BasicModuleTruss>& (*truss)();
    const char* model;
    const char* id;
  };
  const Model models[] = {{&Pellan::K1::moduleTruss, "K1", "pellan.k1"},
                          {&Pellan::K1m::moduleTruss, "K1m", "pellan.k1m"},
                          {&Pellan::K1r::moduleTruss, "K1r", "pellan.k1r"}};
  for (const auto& m : models) {
    // Adds the model's name to any failure inside the loop, which would otherwise look the same
    // for all three.
    SCOPED_TRACE(m.model);
    const auto& truss = *m.truss();
    // Repeated calls must return the same object, not an equal copy.
    EXPECT_EQ(m.truss().get(), m.truss().get());
    EXPECT_EQ(truss.productId(), m.id);
    EXPECT_EQ(truss.model(), m.model);
    EXPECT_EQ(truss.editorTruss()->displayId(), m.model);
    EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#65524D", "#817E9F", "#7FC29B", "#D7F171"}));
    EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Single");
    // Stops the test here on a wrong count, since the sections are indexed below.
    ASSERT_EQ(truss.sections().size(), 3u);
    std::vector<std::string> rows;
    // Rows are collected from the first two sections; the third is merely counted.
    for (int s = 0; s < 2; ++s) {
      for (const auto& item : truss.sections()[static_cast<std::size_t>(s)].items())
        rows.push_back(item.title + "|" + item.path.stringPath());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Global|/global", "Single|/patch", "Multi|/perf", "Single Block I|/bank/0",
                                              "Single Block i|/bank/1", "Multi Bank|/perf/bank"}));
    EXPECT_EQ(truss.sections()[1].title(), "Banks");
    // Adapts the map to the lookup that directory expects: a missing key becomes nullopt, so the
    // end iterator is not dereferenced.
    const auto folder = [&truss](const SynthPath& p) {
      return p.directory([&truss](const SynthPath& key) -> std::optional<std::string> {
        const auto found = truss.dirMap()->find(key);
        return found == truss.dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
      });
    };
    EXPECT_EQ(folder({bank, i(1)}), "Single Banks");
    EXPECT_EQ(folder({perf, bank}), "Multi Banks");
    EXPECT_EQ(folder({perf}), "Multis");
    ASSERT_NE(truss.sections()[0].items()[2].controller.page(), nullptr);
  }
  // Sharing a description does not mean sharing an editor: each of these two modules has its own,
  // with its own display id.
  EXPECT_NE(Pellan::K1::moduleTruss()->editorTruss().get(), Pellan::K1m::moduleTruss()->editorTruss().get());
}

}  // namespace K1ModuleTests
