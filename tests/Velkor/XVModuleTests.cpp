/*
 * Checks the module trusses of four synth models against one shared layout of sidebar rows, pages
 * and paths. A table of accessors drives three tests, and a fake module feeds performance values
 * to the truss so that the page chosen for a part can be seen. Pages are compared by an outline of
 * their ids, not as objects. The tests lean on one numbering rule: part n, counted from 0, sits in
 * row n + 2 of section 1, while titles count from 1. The last test covers the other half of the
 * page choice, the commands that rebuild a part's window once its kind has changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Velkor/XV/XVGlobal.h"
#include "Velkor/XV/XVModule.h"
#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVPerfEditor.h"
#include "Velkor/XV/XVRhythmEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace XVModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

using Strings = std::vector<std::string>;

// One row of the model table. The accessors are held as function pointers, so nothing is built
// until a test calls them.
struct Model {
  const char* name;
  const XV::ModuleTrussRef& (*truss)();
  const XV::EditorTrussRef& (*editor)();
  const XV::CtrlConfig& (*config)();
  const PatchController& (*global)();
  const char* subid;
  int parts;
};

// XV-5080 alone has 32 parts, so checks on the end of the part list use m.parts instead of a fixed
// row.
const Model models[] = {
    {"XV-2020", &XV2020::moduleTruss, &XV2020::editorTruss, &XV2020::ctrlConfig, &XV::xv2020GlobalController, "xv2020", 16},
    {"XV-3080", &XV3080::moduleTruss, &XV3080::editorTruss, &XV3080::ctrlConfig, &XV::xv3080GlobalController, "xv3080", 16},
    {"XV-5050", &XV5050::moduleTruss, &XV5050::editorTruss, &XV5050::ctrlConfig, &XV::xv5050GlobalController, "xv5050", 16},
    {"XV-5080", &XV5080::moduleTruss, &XV5080::editorTruss, &XV5080::ctrlConfig, &XV::xv5080GlobalController, "xv5080", 32},
};

// Keeps a reference to the truss, which must therefore outlive the module. The tests pass trusses
// that the accessors return by reference.
class FakeModule : public AnySynthModule {
 public:
  explicit FakeModule(const BasicModuleTruss& truss) : truss_(truss) {}
  AnySynthEditor& anySynthEditor() const override { return editor; }
  const BasicModuleTruss& truss() const override { return truss_; }
  // Mutable because anySynthEditor() is const yet hands out a non-const reference, and public so
  // that a test can set the performance through it.
  mutable FakeEditor editor;

 private:
  const BasicModuleTruss& truss_;
};

// Turns the variant into a word so that a failed comparison prints readable text. An alternative
// without a branch here comes out as "other", which no test expects.
std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Perf>(c.kind)) return "perf";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  if (std::holds_alternative<ModuleTrussController::FullRef>(c.kind)) return "fullRef";
  if (std::holds_alternative<ModuleTrussController::Backup>(c.kind)) return "backup";
  return "other";
}

/// A page told apart from the others: its builders' ids and, for a paged one, its page keys.
Strings outline(const PatchController& page) {
  // Stays null for a controller that is neither Patch nor Paged. The check below then throws, so
  // two unknown pages can't pass as equal through two empty outlines.
  const PatchControllerBuilders* builders = nullptr;
  Strings out;
  if (const auto* p = page.get<PatchController::Patch>()) builders = &p->builders;
  if (const auto* p = page.get<PatchController::Paged>()) {
    builders = &p->builders;
    // Page keys come before the builder ids in the result. A paged controller set up in another
    // way than Map adds its builders alone.
    if (const auto* map = p->pages.get<PatchControllerPageSetup::Map>()) {
      for (const auto& key : map->keys) out.push_back("page " + key.stringPath());
    }
  }
  if (!builders) throw std::logic_error("no builders");
  for (const auto& b : *builders) {
    if (const auto* panel = b.get<PatchControllerBuilder::Panel>()) out.push_back(panel->id);
    else if (const auto* child = b.get<PatchControllerBuilder::Child>()) out.push_back(child->id);
    else out.push_back("other");
  }
  return out;
}

// Throws for a controller that holds no page, so call it for kinds that carry one, such as
// "custom", "voice" and "perf".
Strings pageOf(const ModuleTrussController& c) {
  const auto* page = c.page();
  if (!page) throw std::logic_error("no page");
  return outline(*page);
}

}  // namespace

TEST(XVModule, IdentitySidebarAndColours) {
  struct Row {
    IndexPath at;
    std::string title;
    SynthPath path;
    std::string kind;
  };
  // Holds rows that are the same on all four models. Part 16 is the last part they share: index
  // 15, so row 17. Later parts are checked from m.parts below.
  const Row rows[] = {
      {{0, 0}, "Device ID", {deviceId}, "custom"},
      {{0, 1}, "Global", {global}, "custom"},
      {{0, 2}, "Patch", {patch}, "voice"},
      {{0, 3}, "Rhythm", {rhythm}, "custom"},
      {{1, 0}, "Full Perf", {extra, perf}, "fullRef"},
      {{1, 1}, "Performance", {perf}, "perf"},
      {{1, 2}, "Part 1", {part, i(0)}, "voice"},
      {{1, 17}, "Part 16", {part, i(15)}, "voice"},
      {{2, 0}, "Patch Bank", {bank, patch, i(0)}, "bank"},
      {{2, 1}, "Rhythm Bank", {bank, rhythm, i(0)}, "bank"},
      {{2, 2}, "Perf Bank", {bank, perf, i(0)}, "bank"},
  };
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    const auto& truss = *m.truss();
    // Two calls must give the same object, not two equal ones: the accessor hands out one shared
    // reference.
    EXPECT_EQ(&m.truss(), &m.truss());
    EXPECT_EQ(truss.productId(), std::string(Manufacturer(Manufacturer::Case::velkor).shortId()) + "." + m.subid);
    EXPECT_EQ(truss.productId(), std::string("velkor.") + m.subid);
    EXPECT_EQ(truss.model(), m.name);
    EXPECT_EQ(truss.editorTruss(), m.editor());
    EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#db8a2d", "#15a9e8", "#ec9a2c", "#0ba6ff"}));
    // Asserted, not just expected, because the next line dereferences the value.
    ASSERT_TRUE(truss.dirMap());
    EXPECT_EQ(*truss.dirMap(), (SynthPathMap<std::string>{{{part, patch}, "Patch"}, {{part, rhythm}, "Rhythm*"}}));
    EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{0, 2}));
    EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Patch");

    ASSERT_EQ(truss.numberOfSections(), 4);
    EXPECT_FALSE(truss.titleForHeader(0));
    EXPECT_EQ(truss.titleForHeader(1), "Performance");
    EXPECT_EQ(truss.titleForHeader(2), "Banks");
    EXPECT_TRUE(std::holds_alternative<ModuleTrussSection::Backup>(truss.sections()[3].kind));
    EXPECT_EQ(truss.numberOfRows(0), 4);
    EXPECT_EQ(truss.numberOfRows(1), 2 + m.parts);
    EXPECT_EQ(truss.numberOfRows(2), 3);
    for (const auto& r : rows) {
      const auto* item = truss.item(r.at);
      ASSERT_TRUE(item) << r.title;
      EXPECT_EQ(item->title, r.title);
      EXPECT_EQ(item->path, r.path) << r.title;
      EXPECT_EQ(kindOf(item->controller), r.kind) << r.title;
    }
    // The last part sits in row m.parts + 1 and has path index m.parts - 1. With 32 parts that is
    // row 33, "Part 32" and part/31.
    EXPECT_EQ(truss.title({1, 1 + m.parts}), "Part " + std::to_string(m.parts));
    EXPECT_EQ(truss.synthPath({1, 1 + m.parts}), (SynthPath{part, i(m.parts - 1)}));
    // One row past the last part. An index out of range answers "?" instead of failing.
    EXPECT_EQ(truss.title({1, 2 + m.parts}), "?");

    // The model's own pages: its global page, and the shared pages made with its configuration.
    EXPECT_EQ(pageOf(truss.item({0, 1})->controller), outline(m.global()));
    EXPECT_EQ(pageOf(truss.item({0, 3})->controller), outline(XV::xvRhythmController(m.config())));
    EXPECT_EQ(pageOf(truss.item({1, 1})->controller), outline(XV::xvPerfController(m.config())));
    EXPECT_EQ(pageOf(truss.item({1, 2})->controller), outline(XV::xvVoiceController(m.config())));
    // Proves that the outline can tell the two pages apart. If they were equal, the page
    // comparisons here and in the next test would pass with the wrong page.
    EXPECT_NE(outline(XV::xvRhythmController(m.config())), outline(XV::xvVoiceController(m.config())));

    // Every row reaches the editor: directly, or through the part's path rule.
    const auto& paths = truss.editorTruss()->paths();
    const auto& redirected = truss.editorTruss()->pathTransforms();
    for (const auto& section : truss.sections()) {
      for (const auto& item : section.items()) {
        // The backup row is left out of the path check.
        if (kindOf(item.controller) == "backup") continue;
        // A path counts as reached if the editor lists it, redirects it through a path transform
        // or assembles it as a composite.
        const bool reached = std::find(paths.begin(), paths.end(), item.path) != paths.end() || redirected.count(item.path) ||
                             truss.editorTruss()->compositeMap().count(item.path);
        EXPECT_TRUE(reached) << item.title;
      }
    }
  }
}

// The page of a part row is picked when it is opened, from the bank select MSB that the
// performance holds for that part. The rows are fixed; the controller returned for them is not.
TEST(XVModule, PartItemsShowTheRhythmPageForARhythmBankSelect) {
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    const auto& truss = *m.truss();
    FakeModule module(truss);
    // Asks the truss again on each call, so a result reflects what the fake editor holds at that
    // moment.
    const auto open = [&](const IndexPath& at) { return truss.viewController(module, at); };
    const Strings rhythmPage = outline(XV::xvRhythmController(m.config()));
    const Strings voicePage = outline(XV::xvVoiceController(m.config()));

    // No performance: every part a voice.
    EXPECT_EQ(kindOf(open({1, 4})), "voice");
    EXPECT_EQ(kindOf(open({1, 1 + m.parts})), "voice");

    // These MSBs mean a rhythm set. The value is stored for part index 2, which is row 4 and
    // titled "Part 3".
    for (int msb : {86, 88, 92, 120}) {
      module.editor.setPatch({perf}, SynthPathInts{{{part, i(2), bank, hi}, msb}});
      const auto c = open({1, 4});
      EXPECT_EQ(kindOf(c), "custom") << msb;
      EXPECT_EQ(pageOf(c), rhythmPage) << msb;
      // Only part 3's own bank select counts.
      EXPECT_EQ(kindOf(open({1, 5})), "voice") << msb;
    }
    // 87 is the voice neighbour of 86, and 121 that of 120. An MSB of 0 also falls back to the
    // voice page.
    for (int msb : {87, 0, 121}) {
      module.editor.setPatch({perf}, SynthPathInts{{{part, i(2), bank, hi}, msb}});
      const auto c = open({1, 4});
      EXPECT_EQ(kindOf(c), "voice") << msb;
      EXPECT_EQ(pageOf(c), voicePage) << msb;
    }
    // A performance without the part's value.
    module.editor.setPatch({perf}, SynthPathInts{{{part, i(5), bank, hi}, 86}});
    // Part index 2 has no value in this performance and so counts as a voice, while index 5, in
    // row 7, turns to rhythm.
    EXPECT_EQ(kindOf(open({1, 4})), "voice");
    EXPECT_EQ(kindOf(open({1, 7})), "custom");

    // The other rows keep their own pages whatever the performance holds.
    module.editor.setPatch({perf}, SynthPathInts{{{part, i(0), bank, hi}, 86}, {{part, i(1), bank, hi}, 86}});
    // Rows 0 and 1 share their numbers with the two parts set above. A rule that took the row
    // number for the part index would change these pages.
    EXPECT_EQ(kindOf(open({1, 0})), "fullRef");
    EXPECT_EQ(kindOf(open({1, 1})), "perf");
    EXPECT_EQ(kindOf(open({0, 2})), "voice");
    EXPECT_EQ(kindOf(open({0, 3})), "custom");
    EXPECT_EQ(kindOf(open({2, 1})), "bank");
    EXPECT_EQ(kindOf(open({3, 0})), "backup");
    // Part 1 does switch under the same performance, so the unchanged rows above are not due to a
    // value that never arrived.
    EXPECT_EQ(kindOf(open({1, 2})), "custom");
  }
}

// An open window doesn't follow the page choice by itself, so the truss has one effect for each
// part that compares the kind before and after a change.
TEST(XVModule, AChangeOfAPartsKindRebuildsThatPartsWindow) {
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    const auto& effects = m.truss()->commandEffects();
    ASSERT_EQ(effects.size(), static_cast<std::size_t>(m.parts));
    // What the effects ask for when the performance's value at `param` goes from one value to
    // another, however it got there.
    const auto answer = [&](const SynthPath& param, std::optional<int> before, std::optional<int> after) {
      ModuleCommands out;
      for (const auto& effect : effects) {
        EXPECT_FALSE(effect.editor) << "no edit alone tells a part's kind";
        // Keeps the effects that watch this very parameter of the performance. A parameter that
        // nobody watches gives an empty answer.
        if (!effect.value || effect.value->patch != SynthPath{perf} || effect.value->param != param) continue;
        for (auto& c : effect.value->f(before, after)) out.push_back(c);
      }
      return out;
    };
    // Comparing the whole list also proves that exactly one command is sent and that no other
    // part's window is touched.
    const ModuleCommands part2{ModuleCommand::invalidateWindow({part, i(2)})};
    EXPECT_EQ(answer({part, i(2), bank, hi}, 87, 86), part2) << "voice to rhythm set";
    EXPECT_EQ(answer({part, i(2), bank, hi}, 92, 87), part2) << "rhythm set to voice";
    EXPECT_EQ(answer({part, i(2), bank, hi}, std::nullopt, 86), part2) << "a kind where there was none";
    const int last = m.parts - 1;
    EXPECT_EQ(answer({part, i(last), bank, hi}, 87, 120), (ModuleCommands{ModuleCommand::invalidateWindow({part, i(last)})}));
    // Another bank of the same kind keeps the window it has.
    EXPECT_TRUE(answer({part, i(2), bank, hi}, 87, 89).empty());
    EXPECT_TRUE(answer({part, i(2), bank, hi}, 86, 88).empty());
    // The LSB picks a bank within a kind and never the kind itself.
    EXPECT_TRUE(answer({part, i(2), bank, lo}, 0, 1).empty());
    // 86 would mean rhythm as an MSB. As a level it must not count, so the parameter matters and
    // not just the number.
    EXPECT_TRUE(answer({part, i(2), level}, 100, 86).empty());
  }
}

}  // namespace XVModuleTests
