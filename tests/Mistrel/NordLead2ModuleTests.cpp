// The Nord Lead 2 and 2X modules: identity, sidebar, folders, and the performance page.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace NL2 = Mistrel::NordLead2;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Flattens the sidebar into one string, so a single comparison covers titles, order and paths.
// Each section opens with its title in brackets, empty if it has none, and each item adds a space,
// its title, an @ and its path. Nothing separates one section from the next.
std::string sidebarOf(const BasicModuleTruss& m) {
  std::string out;
  for (const auto& section : m.sections()) {
    out += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) out += " " + item.title + "@" + item.path.stringPath();
  }
  return out;
}

// Resolves a folder name through the module's own map. Keys the map lacks are answered with
// nullopt, leaving it to directory() to go on from there. The module must have a map, since it is
// dereferenced here without a test.
std::string folderOf(const BasicModuleTruss& m, const SynthPath& path) {
  return path.directory([&m](const SynthPath& key) -> std::optional<std::string> {
    const auto found = m.dirMap()->find(key);
    return found == m.dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

}  // namespace

TEST(NordLead2Module, BothModels) {
  const auto& nl2 = *NL2::moduleTruss();
  const auto& nl2x = *Mistrel::NordLead2X::moduleTruss();
  EXPECT_EQ(nl2.productId(), "mistrel.nordlead2");
  EXPECT_EQ(nl2x.productId(), "mistrel.nordlead2x");
  EXPECT_EQ(nl2.model(), "Nord Lead 2");
  EXPECT_EQ(nl2x.model(), "Nord Lead 2X");
  EXPECT_EQ(nl2.editorTruss()->displayId(), "Nord Lead 2");
  EXPECT_EQ(nl2x.editorTruss()->paths().size(), 17u);
  // Compares pointers, not contents: the editor must hold the very object patchTruss() returns, so
  // a second truss with equal parameters would fail.
  EXPECT_EQ(nl2.editorTruss()->sysexMap().at({perf}), NL2::Perf::patchTruss());
  EXPECT_EQ(nl2x.editorTruss()->sysexMap().at({perf}), Mistrel::NordLead2X::Perf::patchTruss());
  // The sections both models share. The first has no title, hence the empty brackets, and the two
  // literals join without a space because sidebarOf puts none before a bracket.
  const std::string common =
      "[] Performance@/perf[Slots] Slot A@/patch/0 Slot B@/patch/1 Slot C@/patch/2 Slot D@/patch/3"
      "[Percussion] Perc Slot A@/rhythm/0 Perc Slot B@/rhythm/1 Perc Slot C@/rhythm/2 Perc Slot D@/rhythm/3";
  // The models part ways at the banks. The 2 calls them internal and card banks and starts its
  // percussion banks at 1; the 2X numbers both kinds from 0. Titles and paths have to change
  // together.
  EXPECT_EQ(sidebarOf(nl2), common +
                                "[Banks] Int Bank@/bank/voice/0 Card Bank 1@/bank/voice/1 Card Bank 2@/bank/voice/2 "
                                "Card Bank 3@/bank/voice/3 Perc Card Bank 1@/bank/rhythm/1 Perc Card Bank 2@/bank/rhythm/2 "
                                "Perc Card Bank 3@/bank/rhythm/3");
  EXPECT_EQ(sidebarOf(nl2x), common +
                                 "[Banks] Bank 0@/bank/voice/0 Bank 1@/bank/voice/1 Bank 2@/bank/voice/2 Bank 3@/bank/voice/3 "
                                 "Perc Bank 0@/bank/rhythm/0 Perc Bank 1@/bank/rhythm/1 Perc Bank 2@/bank/rhythm/2 "
                                 "Perc Bank 3@/bank/rhythm/3");
  for (const BasicModuleTruss* m : {&nl2, &nl2x}) {
    SCOPED_TRACE(m->model());
    // The default selection is section 0, item 0, so moving Performance from the top of the
    // sidebar would change what the module opens with.
    EXPECT_EQ(m->defaultIndexPath(), (IndexPath{0, 0}));
    EXPECT_EQ(m->title(m->defaultIndexPath()), "Performance");
    EXPECT_EQ(m->colorGuide(), (std::vector<std::string>{"#ed132e", "#ffcf58", "#3a84f5"}));
    // Must stop the test on failure, because folderOf dereferences the map.
    ASSERT_TRUE(m->dirMap());
    EXPECT_EQ(folderOf(*m, {perf}), "Performance");
    EXPECT_EQ(folderOf(*m, p("patch/1")), "Patches");
    EXPECT_EQ(folderOf(*m, p("rhythm/1")), "Perc Kits");
    EXPECT_EQ(folderOf(*m, p("bank/voice/1")), "Voice Banks");
    EXPECT_EQ(folderOf(*m, p("bank/rhythm/1")), "Perc Kit Banks");
  }
}

TEST(NordLead2PerfPage, SwitchSlotBarAndPartRows) {
  const auto& page = NL2::Perf::controller();
  // get() gives null for another kind of controller, so the assertion has to come before paged is
  // used.
  const auto* paged = page.get<PatchController::Paged>();
  ASSERT_NE(paged, nullptr);
  // Page 0 is the performance and pages 1 to 4 are the slots, so the button index is the page
  // minus one: page 3 gives index 2. On page 0 that index is -1 and the slot button is dimmed.
  EXPECT_EQ(zv::testing::describeAll(NL2::Perf::pageSwitch(0)), (Strings{"setIndex(button, -1)", "dimPanel(true, button, 0)"}));
  EXPECT_EQ(zv::testing::describeAll(NL2::Perf::pageSwitch(3)), (Strings{"setIndex(button, 2)", "dimPanel(false, button, 0)"}));
  // Page "C" shows the voice page on patch/2.
  const auto shown = paged->pages.page(3);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(fields(*shown).prefix->get<PatchControllerPrefix::Index>());
  // An index prefix appends the index to its base path, so index 2 under patch gives patch/2. The
  // slots can thus share one voice page.
  EXPECT_EQ(*fields(*shown).prefix->path(2), p("patch/2"));
  const auto performance = paged->pages.page(0);
  ASSERT_TRUE(performance);
  EXPECT_EQ(builderIds(*performance), Strings{"p*4"});

  const auto& bar = NL2::Perf::slotButtonController();
  // The index -1 set by the performance page still needs a label, and gets the one of index 3. The
  // cases below cover the regular range, where index 0 is Slot A.
  EXPECT_EQ(onIndex(bar, -1), Strings{"setCtrlLabel(_button, Slot D)"});
  EXPECT_EQ(onIndex(bar, 3), Strings{"setCtrlLabel(_button, Slot D)"});
  EXPECT_EQ(onIndex(bar, 0), Strings{"setCtrlLabel(_button, Slot A)"});
  EXPECT_EQ(onIndex(bar, 2), Strings{"setCtrlLabel(_button, Slot C)"});
  EXPECT_EQ(fields(bar).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{patch});
  EXPECT_EQ(menu(bar, "NL2Voice").items.size(), 1u);
  // Part rows: part/<index>, the On checkbox labelled with the slot, dimmed while off.
  const auto& part = NL2::Perf::partController();
  EXPECT_EQ(*fields(part).prefix->path(1), p("part/1"));
  EXPECT_EQ(onIndex(part, 1), Strings{"setCtrlLabel(_on, Slot B)"});
  // Feeds the row a state in which its own On value is 0, with part/1 as prefix. Only the presence
  // of the dimming effect is required, so the row may produce other effects for the same change.
  EXPECT_TRUE(
      contains(onStateText(part, stateOf(PatchControllerState::Event::valuesChange({p("part/1/on")}), {{p("part/1/on"), 0}}, p("part/1"))),
               "dimPanel(true, -, -)"));
  // The global settings do not depend on the page shown.
  ASSERT_EQ(paged->builders.size(), 3u);
  // The builders of the paged controller itself are tested here, not those of a page. The size
  // assertion above protects the index 2.
  EXPECT_EQ(rowsOf(paged->builders[2])[0][0], "Global Ch@_deviceId");
}

}  // namespace NordLead2ModuleTests
