// The M1 global and combination pages: drum-kit half pages with their whole-kit menu, the
// master row of each model, the user scale, and the timbre columns with their program names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "Fixtures/SeededRandom.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace M1EditorPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::M1;
using namespace PageEffects;

namespace {

const PatchController::Paged& pagedOf(const PatchController& page) { return *page.get<PatchController::Paged>(); }

/// The options of the switcher builder of a paged page.
std::vector<std::string> switcherItems(const PatchController& page) {
  for (const auto& b : pagedOf(page).builders) {
    if (const auto* p = b.get<PatchControllerBuilder::Panel>(); p && p->id == "switch") {
      return p->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>()->options;
    }
  }
  return {};
}

}  // namespace

TEST(M1EditorPages, GlobalPagesAndDrumKits) {
  EXPECT_EQ(switcherItems(m1GlobalController(true)),
            (std::vector<std::string>{"Global", "Kit 1A", "Kit 1B", "Kit 2A", "Kit 2B", "Kit 3A", "Kit 3B", "Kit 4A", "Kit 4B"}));

  // Kit 3B is page 5: keys 15-29 of kit 3.
  const auto& kitPage = m1DrumKitController();
  const auto* children = fields(kitPage).builders[0].get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 15);
  const auto* prefix = fields(m1DrumKeyController()).prefix->get<PatchControllerPrefix::IndexFn>();
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->fn(children->childIndex(5, 0)), (SynthPath{rhythm, i(2), key, i(15)}));
  EXPECT_EQ(prefix->fn(children->childIndex(5, 14)), (SynthPath{rhythm, i(2), key, i(29)}));
  EXPECT_EQ(onIndex(kitPage, 5), (Strings{"setCtrlLabel(_button, Kit 3)"}));
  EXPECT_EQ(onIndex(m1DrumKeyController(), children->childIndex(5, 0)), (Strings{"setCtrlLabel(_number, Sound 16)"}));
  EXPECT_EQ(onIndex(m1DrumKeyController(), children->childIndex(5, 14)), (Strings{"setCtrlLabel(_number, Sound 30)"}));

  // The master rows of the two models.
  EXPECT_EQ(rowsOf(builder(m1GlobalCommonController(false), "master"))[0],
            (Strings{"Tune@_tune", "Transpose@_transpose", "Pedal 1@_pedal_0", "Pedal 2@_pedal_1"}));
  EXPECT_EQ(rowsOf(builder(m1GlobalCommonController(true), "master"))[0],
            (Strings{"Tune@_tune", "Transpose@_transpose", "Damper@_sustain_polarity", "Pedal 1@_pedal_0", "Pedal 2@_pedal_1"}));
  for (int type = 0; type <= 4; ++type) {
    const auto changes = onStateText(m1GlobalCommonController(true), replaced(SynthPathInts{{{scale, sp::type}, type}}));
    ASSERT_EQ(changes.size(), 12u);
    EXPECT_EQ(changes[0], std::string("dimItem(") + (type == 4 ? "false" : "true") + ", _scale_0, -)") << type;
    EXPECT_EQ(changes[11], std::string("dimItem(") + (type == 4 ? "false" : "true") + ", _scale_11, -)") << type;
  }

  // The kit menu covers the whole kit: opened on Kit 4B it pastes all 30 keys of kit 4.
  const auto& kitMenu = menu(kitPage, "M1DrumKit");
  const auto kit4 = kitMenu.pathsFn(7);
  ASSERT_EQ(kit4.size(), 180u);
  EXPECT_EQ(kit4.front(), (SynthPath{rhythm, i(3), key, i(0), number}));
  EXPECT_EQ(kit4.back(), (SynthPath{rhythm, i(3), key, i(29), decay}));
  SynthPathInts kit1;
  const auto kit1Paths = kitMenu.pathsFn(0);
  for (std::size_t k = 0; k < kit1Paths.size(); ++k) kit1.set(kit1Paths[k], static_cast<int>(k % 40));
  const auto pasted = copyPaste(kitMenu, replaced(kit1), kitMenu, 7);
  EXPECT_EQ(pasted.count(), 180u);
  EXPECT_EQ(pasted[SynthPath({rhythm, i(3), key, i(29), decay})], 179 % 40);
  EXPECT_EQ(kitMenu.init(7), m1DrumKitInitValues());

  ScopedRandomSource source(zv::testing::seeded(160));
  const auto& global = *m1GlobalTruss();
  for (int round = 0; round < 20; ++round) {
    const auto values = kitMenu.rand(3);
    ASSERT_EQ(values.size(), 180u);
    for (std::size_t k = 0; k < values.size(); k += 6) {
      EXPECT_GE(values[k], 1);
      EXPECT_LE(values[k], 44);
      // The notes are those of kit 1 in the initial global data.
      EXPECT_EQ(values[k + 1], global.getValue(global.core.initBodyData, kit1Paths[k + 1]));
    }
  }
}

TEST(M1EditorPages, CombinationColumnsAndTheFxPage) {
  const auto& column = m1CombiTimbreController();
  EXPECT_EQ(onIndex(column, 2), (Strings{"setCtrlLabel(_number, Program 3)"}));
  EXPECT_EQ(fields(column).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{part});
  // Column 3's "Level" is part/2/level, byte 59 of the combination.
  EXPECT_EQ(rowsOf(builder(column, ""))[2][0], "Level@_level");
  EXPECT_EQ(m1CombiTruss()->parm({part, i(2), level})->b, 59);

  // Program names: I00...I99 where the bank gives none, then the card.
  const auto optionsOf = [](const OptionMap& names) {
    const Parm parm = Parm::make(std::nullopt, {part, name}, 0).withSpan(Parm::Span::options(names));
    const auto changes = m1CombiProgramOptions(parm);
    const auto& config = std::get<PatchControllerAttrChange::ConfigCtrl>(changes.at(0).kind);
    return std::get<PatchControllerConfigParam::Span>(config.param.kind).span.options();
  };
  const auto unnamed = optionsOf({});
  ASSERT_EQ(unnamed.size(), 200u);
  EXPECT_EQ(unnamed.at(0), "I00");
  EXPECT_EQ(unnamed.at(99), "I99");
  EXPECT_EQ(unnamed.at(100), "C00");
  EXPECT_EQ(unnamed.at(199), "C99");
  const auto named = optionsOf({{5, "05: Strings"}});
  EXPECT_EQ(named.at(5), "05: Strings");
  EXPECT_EQ(named.at(4), "I04");

  // An instrument timbre's pan reads "SND" and dims; a timbre's pan comes back.
  const auto inst = m1CombiTimbreModeEffect(1);
  ASSERT_EQ(inst.size(), 2u);
  const auto& sndConfig = std::get<PatchControllerAttrChange::ConfigCtrl>(inst[0].kind);
  const auto snd = std::get<PatchControllerConfigParam::Span>(sndConfig.param.kind).span.options();
  ASSERT_EQ(snd.size(), 14u);
  for (const auto& [value, text] : snd) EXPECT_EQ(text, "SND") << value;
  EXPECT_EQ(zv::testing::describe(inst[1]), "dimItem(true, _pan, -)");
  EXPECT_EQ(zv::testing::describeAll(m1CombiTimbreModeEffect(0)), (Strings{"configCtrl(_pan, local _pan)", "dimItem(false, _pan, -)"}));

  // A muted column dims whole, at 0.4.
  EXPECT_EQ(onStateText(column, replaced(SynthPathInts{{{part, i(2), mute}, 1}}, SynthPath{part, i(2)}, 2)),
            (Strings{"dimPanel(true, -, 0.4)"}));

  // The FX page: both effects without switcher, over the routing.
  EXPECT_EQ(builderIds(m1CombiFxPage()), (Strings{"fx*2", "routing", "spaceBottom"}));
  const auto* fxChildren = fields(m1CombiFxPage()).builders[0].get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(fxChildren);
  EXPECT_EQ(fxChildren->count, 2);
  EXPECT_EQ(onIndex(*fxChildren->child, 1), (Strings{"setCtrlLabel(_type, Effect 2)"}));
  EXPECT_EQ(switcherItems(m1CombiController()), (std::vector<std::string>{"Timbres", "FX"}));
}

}  // namespace M1EditorPagesTests
