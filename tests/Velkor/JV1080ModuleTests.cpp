/*
 * Runs the same expectations over seven sibling synth models, then checks one small JD-990 page.
 * The table in models() pairs each model's truss accessor with the editor, flags and part
 * configuration that its pages must show, and the model tests loop over it with SCOPED_TRACE so
 * that a failure names its model. Helpers walk from a truss to a sidebar item, from the item to
 * its page and from a paged page to a sub-page, throwing where an item or page is absent. Page
 * behaviour is compared as text made from the effects' changes, so a list compared as a whole also
 * fixes their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD990/JD990ConfigPage.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Editor.h"
#include "Velkor/JV1080/JV1080Module.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace JV = Velkor::JV1080;

namespace {

using TrussRef = std::shared_ptr<const BasicModuleTruss>;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using State = PatchControllerState;

// One row of expectations. The truss and editor are held as function pointers, so filling the
// table does not call them; config is the address of the object its function returns by reference.
struct Model {
  const char* name;
  const TrussRef& (*truss)();
  const JV::EditorTrussRef& (*editor)();
  const char* subid;
  bool clockShown, categoryShown;
  Strings perfHidden;
  const JV::PerfPartConfig* config;
};

// both() puts this pair in front of fxBC. That order matters, because perfHidden is compared as a
// whole list.
const Strings keyModeAndClock{"dimItem(true, _key_mode, 0)", "dimItem(true, _clock_src, 0)"};
const Strings fxBC{"dimItem(true, _fx_1_src, 0)", "dimItem(true, _fx_2_src, 0)"};

Strings both(const Strings& a, const Strings& b) {
  Strings out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The list is built at the first call and kept for the whole run, so references to its rows stay
// valid in the loops.
const std::vector<Model>& models() {
  static const std::vector<Model> list{
      {"XP-80", &Velkor::XP80::Module::truss, &JV::xp80EditorTruss, "xp80", true, false, fxBC, &JV::jv1080PartConfig()},
      {"XP-30", &Velkor::XP30::Module::truss, &JV::xp30EditorTruss, "xp30", true, true, fxBC, &JV::xp30PerfCtrlConfig()},
      {"JV-1080", &JV::Module::truss, &JV::jv1080EditorTruss, "jv1080", false, true, both(keyModeAndClock, fxBC), &JV::jv1080PartConfig()},
      {"JV-2080", &Velkor::JV2080::Module::truss, &JV::jv2080EditorTruss, "jv2080", true, true, keyModeAndClock, &JV::jv2080PartConfig()},
      {"JV-1010", &Velkor::JV1010::Module::truss, &JV::jv1010EditorTruss, "jv1010", true, true, both(keyModeAndClock, fxBC),
       &JV::xp30PerfCtrlConfig()},
      {"XP-50", &Velkor::XP50::Module::truss, &JV::xp50EditorTruss, "xp50", true, false, fxBC, &JV::jv1080PartConfig()},
      {"XP-60", &Velkor::XP60::Module::truss, &JV::xp60EditorTruss, "xp60", true, false, fxBC, &JV::jv1080PartConfig()},
  };
  return list;
}

// Throws instead of returning null, so a wrong row ends the test with a message. A bank row has an
// item but no page and ends in the second throw.
const PatchController& pageAt(const BasicModuleTruss& truss, const IndexPath& at) {
  const auto* item = truss.item(at);
  if (!item) throw std::logic_error("no item");
  const auto* page = item->controller.page();
  if (!page) throw std::logic_error("no page at " + item->title);
  return *page;
}

// Expects a paged page whose setup is a Map. A key missing from that map ends in an exception from
// at().
const PatchController& mapPage(const PatchController& page, const SynthPath& key) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not paged");
  return *p->pages.get<PatchControllerPageSetup::Map>()->pages.at(key);
}

/// The voice page's Common page at a sidebar row.
const PatchController& voiceCommon(const BasicModuleTruss& truss, const IndexPath& at) { return mapPage(pageAt(truss, at), {common}); }

Strings pagedSetup(const PatchController& page) {
  Strings out;
  // Collects in effect order and passes over effects that are not setups, so the result can be
  // compared with a row's perfHidden.
  for (const auto& e : page.get<PatchController::Paged>()->effects) {
    if (const auto* s = e.get<Effect::Setup>()) {
      for (auto& text : zv::testing::describeAll(s->changes)) out.push_back(text);
    }
  }
  return out;
}

/// What a part's voice page answers when the performance's effect source becomes `source`.
Strings onFxSource(const PatchController& common, int source) {
  // The event carries only the path that changed. The value goes in separately, under the same
  // path in params, the one place where `source` enters the state.
  State state(State::Event::paramsChange({{sp::common, fx, src}}), SynthPath{sp::common}, {}, {}, {}, {});
  state.params.insert_or_assign({sp::common, fx, src}, Parm::makeNumbered(std::nullopt, {sp::common, fx, src}, source));
  return onStateText(common, state);
}

// An alternative not listed here gives "other", which no expected row uses, so such a controller
// fails the comparison.
std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Perf>(c.kind)) return "perf";
  if (std::holds_alternative<ModuleTrussController::Drum>(c.kind)) return "drum";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  return "other";
}

}  // namespace

TEST(JV1080Module, IdentityOfTheSevenModels) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const TrussRef& ref = m.truss();
    ASSERT_TRUE(ref);
    // The accessor must hand out the same shared_ptr object at both calls, not a fresh copy; the
    // next line checks the truss behind it.
    EXPECT_EQ(&m.truss(), &ref);
    EXPECT_EQ(m.truss().get(), ref.get());
    const auto& truss = *ref;
    EXPECT_EQ(truss.productId(), std::string(Manufacturer(Manufacturer::Case::velkor).shortId()) + "." + m.subid);
    // rfind with position 0 is a prefix test. It pins the literal text apart from the shortId()
    // used above.
    EXPECT_EQ(truss.productId().rfind("velkor.", 0), 0u);
    EXPECT_EQ(truss.model(), m.name);
    EXPECT_EQ(truss.model(), m.editor()->displayId());
    EXPECT_EQ(truss.editorTruss(), m.editor());
    EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#093aba", "#a9dd36", "#0303fd", "#03ff0d"}));
    ASSERT_TRUE(truss.dirMap());
    EXPECT_EQ(truss.dirMap()->size(), 1u);
    EXPECT_EQ(truss.dirMap()->at({part}), "Patch");
    // Section 0, row 2. The title lookup below ties these numbers to the row that is meant, so a
    // row inserted before it would show up here.
    EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{0, 2}));
    EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Patch");
    EXPECT_EQ(truss.core().configPaths, (std::vector<SynthPath>{{global}}));
    ASSERT_EQ(truss.sections().size(), 3u);
    EXPECT_EQ(truss.sections()[0].items().size(), 3u);
    // One performance row and sixteen part rows.
    EXPECT_EQ(truss.sections()[1].items().size(), 17u);
    EXPECT_EQ(truss.sections()[2].items().size(), 3u);
  }
  // Each model its own description.
  for (std::size_t a = 0; a < models().size(); ++a) {
    // Starting at a + 1 compares each pair once, which makes 21 pairs for seven models.
    for (std::size_t b = a + 1; b < models().size(); ++b) EXPECT_NE(models()[a].truss().get(), models()[b].truss().get());
  }
}

TEST(JV1080Module, SidebarRowsAreEditorPaths) {
  struct Row {
    IndexPath at;
    std::string title;
    SynthPath path;
    std::string kind;
  };
  // Row 0 of section 1 is the performance, so row n stands for part index n - 1: row 9 is i(8) and
  // row 11 is i(10). Row 10 would be i(9), but it holds the rhythm part under its own path.
  const Row rows[] = {
      {{0, 0}, "Device ID", {deviceId}, "custom"},
      {{0, 1}, "Global", {global}, "custom"},
      {{0, 2}, "Patch", {patch}, "voice"},
      {{1, 0}, "Performance", {perf}, "perf"},
      {{1, 1}, "Buffer 1", {part, i(0)}, "voice"},
      {{1, 9}, "Buffer 9", {part, i(8)}, "voice"},
      {{1, 10}, "Rhythm", {rhythm}, "drum"},
      {{1, 11}, "Buffer 11", {part, i(10)}, "voice"},
      {{1, 16}, "Buffer 16", {part, i(15)}, "voice"},
      {{2, 0}, "Patch Bank", {bank, patch, i(0)}, "bank"},
      {{2, 1}, "Perf Bank", {bank, perf, i(0)}, "bank"},
      {{2, 2}, "Rhythm Bank", {bank, rhythm, i(0)}, "bank"},
  };
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = *m.truss();
    EXPECT_FALSE(truss.sections()[0].title());
    EXPECT_EQ(truss.sections()[1].title(), "Tones");
    EXPECT_EQ(truss.sections()[2].title(), "Banks");
    for (const auto& r : rows) {
      const auto* item = truss.item(r.at);
      // An assertion rather than an expectation, since the item is dereferenced right after.
      ASSERT_TRUE(item) << r.title;
      EXPECT_EQ(item->title, r.title);
      EXPECT_EQ(item->path, r.path) << r.title;
      EXPECT_EQ(kindOf(item->controller), r.kind) << r.title;
    }
    // The rhythm row holds the rhythm page itself.
    EXPECT_EQ(builderIds(pageAt(truss, {1, 10})), builderIds(JV::jv1080RhythmNoteController()));

    const auto& paths = truss.editorTruss()->paths();
    for (const auto& section : truss.sections()) {
      for (const auto& item : section.items()) {
        EXPECT_NE(item.title, "Buffer 10");
        // Part index 9 is the rhythm part, so no row may address it as an ordinary part.
        EXPECT_NE(item.path, (SynthPath{part, i(9)}));
        EXPECT_NE(std::find(paths.begin(), paths.end(), item.path), paths.end()) << item.title;
        // Every row but a bank's shows a page.
        EXPECT_EQ(item.controller.page() != nullptr, kindOf(item.controller) != "bank") << item.title;
      }
    }
    // Buffer n edits the voice of part n − 1; the upper buffers skip the rhythm part.
    const auto sectionItems = truss.sections()[1].items();
    // The two ranges leave out row 10, whose title is "Rhythm".
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(sectionItems[static_cast<std::size_t>(k)].title, "Buffer " + std::to_string(k));
    for (int k = 11; k <= 16; ++k) EXPECT_EQ(sectionItems[static_cast<std::size_t>(k)].title, "Buffer " + std::to_string(k));
  }
}

TEST(JV1080Module, VoicePagesFollowTheModelsFlags) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = *m.truss();
    // The stand-alone patch, a buffer before the rhythm row and one after it: the flags have to
    // reach all three.
    for (const IndexPath& at : {IndexPath{0, 2}, IndexPath{1, 3}, IndexPath{1, 12}}) {
      const auto& common = voiceCommon(truss, at);
      // Comparing the two booleans checks both directions. The JV-1080, the one row with
      // clockShown false, must dim the panel, and the other six must not.
      EXPECT_EQ(contains(onSetup(common), "dimPanel(true, clock, 0)"), !m.clockShown);
      const auto clockRow = rowsOf(builder(common, "clock")).at(0);
      // The two flags act differently. Without categoryShown the item is missing from the row,
      // while Clock Src stays in the row even when setup dims the whole panel.
      EXPECT_EQ(contains(clockRow, "Category@_category"), m.categoryShown);
      EXPECT_TRUE(contains(clockRow, "Clock Src@_clock_src"));
    }
  }
}

TEST(JV1080Module, PerformancePagesFollowTheModelsFlagsAndNames) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& perfPage = pageAt(*m.truss(), {1, 0});
    EXPECT_EQ(pagedSetup(perfPage), m.perfHidden);
    const bool threeFX = std::string(m.name) == "JV-2080";
    const auto& tempo = perfPage.get<PatchController::Paged>()->builders.at(1);
    // Item 4 of the tempo row is the first effect source. Its label gets the letter A only on the
    // JV-2080, whose sources B and C are not hidden.
    EXPECT_EQ(rowsOf(tempo).at(0).at(4), std::string(threeFX ? "FX A Src" : "FX Src") + "@_fx_src");

    // The part columns offer the model's groups, and the output choices only on the JV-2080.
    const auto& row = mapPage(perfPage, {part});
    // The columns share one child controller, so checking that child covers them all.
    const auto& column = *fields(row).builders.at(0).get<Builder::Children>()->child;
    const auto setup = onSetup(column);
    // One setup change fills the patch groups; a second one, for the output select, exists only
    // with multiFxOutAssign.
    EXPECT_EQ(setup.size(), m.config->multiFxOutAssign ? 2u : 1u);
    EXPECT_EQ(m.config->multiFxOutAssign, threeFX);
    // Relies on the group change being the first change of the first effect. std::get throws if it
    // is of another kind.
    const auto& groups = std::get<PatchControllerAttrChange::ConfigCtrl>(fields(column).effects.at(0).get<Effect::Setup>()->changes.at(0).kind);
    EXPECT_EQ(std::get<PatchControllerConfigParam::Span>(groups.param.kind).span.options(), *m.config->patchGroupOptions);
  }
  // The XP-30 and JV-1010 take the JV-2080's names without its output choices.
  EXPECT_TRUE(JV::xp30PerfCtrlConfig().patchGroupOptions->count(-93));
  EXPECT_FALSE(JV::jv1080PartConfig().patchGroupOptions->count(-93));
}

TEST(JV1080Module, PartPagesFollowTheEffectSource) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = *m.truss();
    const auto& patchCommon = voiceCommon(truss, {0, 2});
    EXPECT_FALSE(contains(onSetup(patchCommon), "dimPanel(true, chorus, -)"));
    EXPECT_FALSE(contains(onSetup(patchCommon), "dimPanel(true, reverb, -)"));
    // This page belongs to no part, so none of the source values may change it.
    for (int source = 0; source < 16; ++source) EXPECT_TRUE(onFxSource(patchCommon, source).empty()) << source;

    // Buffer 11 is part index 10, which effect source 10 names; buffer 1 is source 1.
    const auto& upper = voiceCommon(truss, {1, 11});
    // On a part's page both panels are dimmed at setup, before any source is known; the fx panel
    // alone follows the source.
    EXPECT_TRUE(contains(onSetup(upper), "dimPanel(true, chorus, -)"));
    EXPECT_TRUE(contains(onSetup(upper), "dimPanel(true, reverb, -)"));
    const auto& first = voiceCommon(truss, {1, 1});
    // Each source must give exactly one change, which either clears or sets the dim. Buffer 1 has
    // part index 0 but answers to source 1, while Buffer 11 has index 10 and answers to source 10,
    // so the source is not simply the part index. Source 0 dims fx on both.
    for (int source = 0; source < 16; ++source) {
      EXPECT_EQ(onFxSource(upper, source), (Strings{source == 10 ? "dimPanel(false, fx, -)" : "dimPanel(true, fx, -)"})) << source;
      EXPECT_EQ(onFxSource(first, source), (Strings{source == 1 ? "dimPanel(false, fx, -)" : "dimPanel(true, fx, -)"})) << source;
    }
  }
}

TEST(JD990ConfigPage, OneRowOnColourOne) {
  const PatchController& page = Velkor::JD990::jd990ConfigController();
  // A second call must return the same page object, not a rebuilt one.
  EXPECT_EQ(&page, &Velkor::JD990::jd990ConfigController());
  const auto& f = fields(page);
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(f.color, 1);
  EXPECT_FALSE(f.border);
  EXPECT_TRUE(f.effects.empty());
  EXPECT_TRUE(f.layout.empty());
  ASSERT_EQ(f.builders.size(), 1u);
  const auto* grid = f.builders[0].get<Builder::Grid>();
  ASSERT_TRUE(grid);
  // The grid sets nothing of its own; colour 1 comes from the page.
  EXPECT_FALSE(grid->prefix || grid->color || grid->clearBG);
  EXPECT_EQ(rowsOf(f.builders[0]), (std::vector<Strings>{{"Device ID@_deviceId", "PCM Card@_pcm", "Exp Board@_extra"}}));
  const auto& items = grid->items.at(0).items;
  // The first item is the knob. The loop below expects selects for the two after it, and no id or
  // width on any of the three.
  EXPECT_TRUE(items[0].get<Item::Basic>()->control.get<PatchControllerControl::Knob>());
  for (std::size_t k = 0; k < items.size(); ++k) {
    const auto& basic = *items[k].get<Item::Basic>();
    EXPECT_FALSE(basic.id || basic.width) << k;
    if (k > 0) {
      EXPECT_TRUE(basic.control.get<PatchControllerControl::Select>()) << k;
    }
  }
}

}  // namespace JV1080ModuleTests
