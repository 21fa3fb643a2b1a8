// The four-operator modules: identifiers, sidebars, folders and colours.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4ModuleTests {

using namespace zv;
using namespace zv::sp;
using Strings = std::vector<std::string>;

namespace {

// Flattens a sidebar into one list with "|" closing each section, so a single comparison checks
// the titles, their order and the section borders. A section without rows would still leave its
// bar, and show up as two bars in a row.
Strings rowTitles(const BasicModuleTruss& t) {
  Strings out;
  for (int s = 0; s < t.numberOfSections(); ++s) {
    for (int r = 0; r < t.numberOfRows(s); ++r) out.push_back(t.title({s, r}));
    out.push_back("|");
  }
  return out;
}

// Resolves the folder as path.directory() does, with the module's map as its lookup. A missing map
// and a path the map lacks both answer nullopt, which leaves the outcome to directory().
std::string folderOf(const BasicModuleTruss& t, const SynthPath& path) {
  const auto& dirMap = t.dirMap();
  return path.directory([&](const SynthPath& p) -> std::optional<std::string> {
    if (!dirMap) return std::nullopt;
    auto found = dirMap->find(p);
    return found == dirMap->end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

}  // namespace

TEST(Op4Module, IdentifiersSidebarsAndColours) {
  // The index paths used further down count within these sections: {0, 2} is "Performance", {1, 1}
  // "Perf Bank" and {2, 0} "Backup". Moving a row here means moving those too.
  const Strings full{"Global", "Voice", "Performance", "Micro Oct", "Micro Full", "|", "Voice Bank", "Perf Bank", "|", "Backup", "|"};
  const Strings voiceOnly{"Global", "Voice", "|", "Voice Bank", "|"};
  const Strings tx81zColours{"#a2cd50", "#f93d31", "#00d053"};
  const Strings otherColours{"#ca5e07", "#07afca", "#fa925f"};
  struct Case {
    std::shared_ptr<const BasicModuleTruss> truss;
    std::string model, id;
    std::shared_ptr<const BasicEditorTruss> editor;
    Strings rows, colours;
  };
  const Case cases[] = {
      {Omberly::TX81Z::Module::truss(), "TX81Z", "omberly.tx81z", Omberly::TX81Z::editorTruss(), full, tx81zColours},
      {Omberly::DX11::Module::truss(), "DX11", "omberly.dx11", Omberly::DX11::editorTruss(), full, otherColours},
      {Omberly::DX100::Module::truss(), "DX100", "omberly.dx100", Omberly::DX100::editorTruss(), voiceOnly, otherColours},
      {Omberly::DX21::Module::truss(), "DX21", "omberly.dx21", Omberly::DX21::editorTruss(), voiceOnly, otherColours},
  };
  for (const auto& c : cases) {
    const auto& t = *c.truss;
    EXPECT_EQ(t.model(), c.model);
    EXPECT_EQ(t.productId(), c.id);
    // Shared pointers compare by address, so the module has to hold the very object editorTruss()
    // hands out; an equal copy would fail. The cast only brings both sides to the same pointer
    // type.
    EXPECT_EQ(t.editorTruss(), std::static_pointer_cast<const EditorTruss>(c.editor)) << c.model;
    EXPECT_EQ(t.colorGuide(), c.colours) << c.model;
    EXPECT_EQ(rowTitles(t), c.rows) << c.model;
    // Row 1 of section 0 is "Voice" in both sidebars, so a module opens on its voice and not on
    // "Global" above it.
    EXPECT_EQ(t.defaultIndexPath(), (IndexPath{0, 1})) << c.model;
    EXPECT_EQ(t.synthPath({0, 1}), SynthPath{patch});
    EXPECT_EQ(t.synthPath({1, 0}), SynthPath{bank});
    ASSERT_TRUE(t.dirMap());
    // All four modules share one map, including the two whose sidebars have no tuning tables or
    // performances.
    EXPECT_EQ(*t.dirMap(), Omberly::TX81Z::Module::dirMap());
  }
  // Only these two have the long sidebar; in the short one, rows {0, 2} to {0, 4}, {1, 1} and
  // section 2 do not exist.
  for (const auto& t : {Omberly::TX81Z::Module::truss(), Omberly::DX11::Module::truss()}) {
    const auto* perfItem = t->item({0, 2});
    ASSERT_TRUE(perfItem);
    // The path alone does not tell which kind of page a row opens; that is the alternative held in
    // the controller's variant.
    EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Perf>(perfItem->controller.kind));
    EXPECT_EQ(t->synthPath({0, 3}), (SynthPath{micro, octave}));
    EXPECT_EQ(t->synthPath({0, 4}), (SynthPath{micro, key}));
    EXPECT_EQ(t->synthPath({1, 1}), (SynthPath{bank, perf}));
    EXPECT_EQ(t->synthPath({2, 0}), SynthPath{backup});
    const auto* backupItem = t->item({2, 0});
    ASSERT_TRUE(backupItem);
    EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Backup>(backupItem->controller.kind));
  }
}

TEST(Op4Module, SavedDataFolders) {
  const auto& dirMap = Omberly::TX81Z::Module::dirMap();
  EXPECT_EQ(dirMap, (SynthPathMap<std::string>{{{bank}, "Voice Bank"},
                                               {{micro, octave}, "Micro Octave*"},
                                               {{micro, key}, "Micro Full*"},
                                               {{bank, perf}, "Perf Bank"}}));
  struct Case { SynthPath path; std::string folder; };
  // A name without an asterisk gains an "s" on its way from the map to the folder: "Voice Bank" is
  // stored under "Voice Banks".
  const Case cases[] = {
      {{bank}, "Voice Banks"},
      {{bank, perf}, "Perf Banks"},
      // The asterisk keeps a name as it is: a tuning table is no collection.
      {{micro, octave}, "Micro Octave"},
      {{micro, key}, "Micro Full"},
  };
  for (const auto& t : {Omberly::TX81Z::Module::truss(), Omberly::DX11::Module::truss(), Omberly::DX100::Module::truss()}) {
    for (const auto& c : cases) EXPECT_EQ(folderOf(*t, c.path), c.folder) << t->model() << " " << c.path.stringPath();
  }
}

}  // namespace Op4ModuleTests
