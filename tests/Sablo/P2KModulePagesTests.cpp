// The Proteus 2000 family's setup, arpeggio and tuning pages as described, effects answered as
// text on page states; the twelve models as modules; and a Proteus 2000 run end to end against
// an instrument that answers the edit buffer's request with its dump.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/ModuleRunFixture.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KModulePagesTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace P2K = Sablo::P2K;
using Event = PatchControllerState::Event;
using Texts = std::vector<std::string>;
using zv::testing::answer;
using zv::testing::describeAll;

namespace {

// The reference points into the controller passed in, so keep that controller in a variable for as
// long as the fields are used. A paged controller throws.
const PatchController::Patch& fieldsOf(const PatchController& c) {
  if (const auto* p = c.patchFields()) return *p;
  throw std::runtime_error("not a plain page");
}

// Expects a paged controller, because the fields are used without a check. The switcher must be
// the first item in the first row of the panel named "switch". Otherwise a marker text comes back,
// and the comparison in the test fails with something readable.
Texts switcherOf(const PatchController& paged) {
  for (const auto& builder : paged.pagedFields()->builders) {
    const auto* panel = std::get_if<PatchControllerBuilder::Panel>(&builder.kind);
    if (!panel || panel->id != "switch") continue;
    if (const auto* s = std::get_if<PatchControllerPanelItem::Switcher>(&panel->items.at(0).items.at(0).kind)) return s->options;
  }
  return {"<no switcher>"};
}

// Takes the first group of children on a plain page. As with the fields, the reference lives no
// longer than the controller it came from.
const PatchControllerBuilder::Children& childrenOf(const PatchController& c) {
  for (const auto& builder : fieldsOf(c).builders) {
    if (const auto* k = std::get_if<PatchControllerBuilder::Children>(&builder.kind)) return *k;
  }
  throw std::runtime_error("no children");
}

// Runs the first effect that answers an index and gives its changes as text. A page without one
// returns a marker, so it can't be mistaken for an effect that changes nothing.
Texts indexAnswer(const PatchController& c, int index) {
  for (const auto& effect : fieldsOf(c).effects) {
    if (const auto* e = effect.get<PatchControllerEffect::IndexChange>()) return describeAll(e->fn(index));
  }
  return {"<no index effect>"};
}

// Takes values before params, since most of the states here need no params. The constructor wants
// them the other way round, hence the swap.
PatchControllerState pageState(Event event, std::optional<SynthPath> prefix, SynthPathInts values, SynthPathMap<Parm> params = {}) {
  return PatchControllerState(std::move(event), std::move(prefix), std::move(params), std::move(values), {}, {});
}

/// The options a `configCtrl` of a span gives the control at `path`; empty when none.
OptionMap configuredOptions(const PatchControllerEffect& effect, const PatchControllerState& state, const SynthPath& path) {
  // An effect of another kind gives an empty map, the same answer as a control that is not
  // configured. Tests that expect options therefore check the size first or read a key with at(),
  // which throws.
  const auto* change = effect.get<PatchControllerEffect::Change>();
  if (!change) return {};
  for (const auto& c : change->fn(state, {})) {
    const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&c.kind);
    // The first span given to the path wins, and a configuration of the same control that is not a
    // span is passed over.
    if (!config || config->path != path) continue;
    if (const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind)) return span->span.options();
  }
  return {};
}

/// The paths of every control of the page's builders, under the prefix.
std::vector<SynthPath> controlPaths(const PatchController& page, const SynthPath& prefix) {
  std::vector<SynthPath> out;
  const auto rows = [&](const std::vector<PatchControllerBuilderRow>& list) {
    for (const auto& row : list) {
      for (const auto& item : row.items) {
        const auto* basic = std::get_if<PatchControllerPanelItem::Basic>(&item.kind);
        // Items that are not basic controls, or that have no path, edit nothing and are left out,
        // so the counts in the tests are of editing controls.
        if (!basic || !basic->path) continue;
        SynthPath full = prefix;
        full.append(*basic->path);
        out.push_back(full);
      }
    }
  };
  // Panels and grids are searched, but children are not followed. The controls of a row page need
  // a call of their own, with the prefix of one row.
  for (const auto& builder : fieldsOf(page).builders) {
    if (const auto* p = std::get_if<PatchControllerBuilder::Panel>(&builder.kind)) rows(p->items);
    if (const auto* g = std::get_if<PatchControllerBuilder::Grid>(&builder.kind)) rows(g->items);
  }
  return out;
}

// Puts the sections, their order, titles and paths into one string, so that a single comparison
// covers the whole sidebar. An untitled section shows as "[]".
std::string sidebarOf(const BasicModuleTruss& module) {
  std::string sidebar;
  for (const auto& section : module.sections()) {
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
  }
  return sidebar;
}

}  // namespace

TEST(P2KSetupPage, ChannelPagesFollowTheModel) {
  struct Case {
    const P2K::Model& model;
    Texts buttons;
    int row;
    int position;
    int part;
    std::string label;
  };
  const Case cases[] = {
      {Sablo::B3::model(), {"Main", "Chan 1–8", "Chan 9–16"}, 2, 3, 11, "12 Preset"},
      {Sablo::Proteus2000::model(),
       {"Main", "Chan 1A–8A", "Chan 9A–16A", "Chan 1B–8B", "Chan 9B–16B"},
       // The fourth channel page, row 3.
       4,
       3,
       27,
       "12B Preset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model.name));
    const PatchController page = P2K::Setup::Controller::controller(c.model);
    EXPECT_EQ(switcherOf(page), c.buttons);
    const auto& pages = page.pagedFields()->pages;
    ASSERT_EQ(pages.count(), c.buttons.size());
    // The first button is "Main" and the channel pages count from 0, so the last key is two less
    // than the number of buttons: part/1 for three buttons, part/3 for five.
    EXPECT_EQ(pages.get<PatchControllerPageSetup::Map>()->keys.back(), (SynthPath{part, i(static_cast<int>(c.buttons.size()) - 2)}));
    // Button k > 0 shows the channel page with index k - 1; its row j edits part 8(k - 1) + j.
    const auto channels = pages.page(c.row);
    ASSERT_TRUE(channels);
    const auto& rows = childrenOf(*channels);
    EXPECT_EQ(rows.count, 8);
    // On the Proteus 2000, button 4 is channel page 3, and its row 3 edits part 8 x 3 + 3 = 27. On
    // the B-3, button 2 is page 1 and gives 8 x 1 + 3 = 11.
    EXPECT_EQ(rows.childIndex(c.row - 1, c.position), c.part);
    // Labels count from 1 and start again for the second set of 16: part 27 is 27 - 16 + 1 = 12 of
    // set B, while part 11 on a 16-channel model is plain 12.
    EXPECT_EQ(indexAnswer(*rows.child, c.part), Texts{"setCtrlLabel(_preset, " + c.label + ")"});
    EXPECT_EQ(fieldsOf(*rows.child).prefix->get<PatchControllerPrefix::Index>()->path, (SynthPath{part}));
  }
}

TEST(P2KSetupPage, ChannelControlsAndOutputFormatAreSetOnShowAndReplaceOnly) {
  for (const auto* model : {&Sablo::B3::model(), &Sablo::Proteus2000::model()}) {
    SCOPED_TRACE(std::string(model->name));
    const PatchController common = P2K::Setup::Controller::common(*model);
    const auto& effect = fieldsOf(common).effects.at(0);
    for (const auto& event : {Event::initialize(), Event::patchReplace(), Event::prefixChange()}) {
      const auto state = pageState(event, std::nullopt, {});
      const auto said = answer(effect, state);
      // One event brings four changes: the options of three channel menus and, last, the dimming
      // of the output format. That item is dimmed exactly when the model has no digital output.
      ASSERT_EQ(said.size(), 4u);
      EXPECT_EQ(said[3], model->digitalOut ? "dimItem(false, _out_form, 0)" : "dimItem(true, _out_form, 0)");
      for (const SynthPath& path : {SynthPath{channel}, SynthPath{tempo, channel}}) {
        const auto options = configuredOptions(effect, state, path);
        // The keys are channels counted from 0 while the labels count from 1, so key 0 reads "1"
        // or "1A" and the last key "16" or "16B".
        ASSERT_EQ(options.size(), static_cast<std::size_t>(model->channelCount)) << path.stringPath();
        EXPECT_EQ(options.at(0), model->has32Channels() ? "1A" : "1");
        EXPECT_EQ(options.rbegin()->second, model->has32Channels() ? "16B" : "16");
      }
      const auto fxChannels = configuredOptions(effect, state, {fx, channel});
      // The effects channel has one more choice than the others, -1 for "Master FX", which makes
      // 17 or 33 options.
      EXPECT_EQ(fxChannels.size(), static_cast<std::size_t>(model->channelCount + 1));
      EXPECT_EQ(fxChannels.at(-1), "Master FX");
    }
    // A changed value gets no answer, even when it is the channel itself, so the menus are not set
    // again on each edit.
    EXPECT_TRUE(answer(effect, pageState(Event::valuesChange({{channel}}), std::nullopt, {{{channel}, 3}})).empty());
  }
}

TEST(P2KSetupPage, EveryControlEditsASetupParameterAndEnableDimsTheRow) {
  const auto& model = Sablo::Proteus2000::model();
  const PatchController row = P2K::Setup::Controller::part(model);
  auto paths = controlPaths(P2K::Setup::Controller::common(model), {});
  // The last of the 32 parts is used, so a parameter list that stopped short of part 31 would fail
  // the lookup below.
  const auto rowPaths = controlPaths(row, {part, i(31)});
  paths.insert(paths.end(), rowPaths.begin(), rowPaths.end());
  // 59 controls in all. The lookup that follows can catch a wrong path but not a control that has
  // gone missing, which is what the count is for.
  EXPECT_EQ(paths.size(), 10u + 13u + 12u + 8u + 8u + 8u);
  std::set<SynthPath> known;
  for (const auto& parm : P2K::Setup::parms()) known.insert(parm.path);
  for (const auto& path : paths) EXPECT_TRUE(known.contains(path)) << path.stringPath();

  const SynthPath prefix{part, i(5)};
  const auto& dim = fieldsOf(row).effects.at(0);
  // A part that is off dims its whole row, and switching it on lifts the dimming. Both the first
  // showing of the page and a later edit must bring an answer.
  EXPECT_EQ(answer(dim, pageState(Event::initialize(), prefix, {{{part, i(5), on}, 0}})), Texts{"dimPanel(true, -, -)"});
  EXPECT_EQ(answer(dim, pageState(Event::valuesChange({{part, i(5), on}}), prefix, {{{part, i(5), on}, 1}})),
            Texts{"dimPanel(false, -, -)"});
}

TEST(P2KArpPage, StepsAfterTheFirstEndAreDimmedAndAnEndHidesItsKnobs) {
  namespace Arp = P2K::ArpPattern;
  const auto notes = [](std::initializer_list<std::pair<int, int>> set) {
    SynthPathInts values;
    // Each step first gets an ordinary note, so the pattern is complete and the overrides decide
    // alone where it ends.
    for (int k = 0; k < Arp::stepCount; ++k) values.set({step, i(k), note}, 0);
    for (const auto& [k, v] : set) values.set({step, i(k), note}, v);
    return values;
  };
  const auto dimmed = [](const Texts& said) {
    std::vector<int> out;
    for (std::size_t k = 0; k < said.size(); ++k) {
      // The position in the answers has to match the step number in the text, so this also checks
      // that the panels are answered in order. Text that is neither form for that step fails at
      // once.
      if (said[k] == "dimPanel(true, step" + std::to_string(k) + ", -)") {
        out.push_back(static_cast<int>(k));
      } else {
        EXPECT_EQ(said[k], "dimPanel(false, step" + std::to_string(k) + ", -)");
      }
    }
    return out;
  };
  const auto from = [](int first) {
    std::vector<int> out;
    // Starting at stepCount gives an empty list, the same result as an End on the last step.
    for (int k = first; k < Arp::stepCount; ++k) out.push_back(k);
    return out;
  };
  struct Case {
    const char* what;
    SynthPathInts values;
    std::vector<int> dimmed;
  };
  // The first End counts, and the step holding it stays lit: Ends at 10 and 20 dim 11 to 31. Once
  // step 10 is a note again, the End at 20 takes over and 21 to 31 are dimmed.
  const Case cases[] = {
      {"no End", notes({}), {}},
      {"End at step 0", notes({{0, Arp::endValue}}), from(1)},
      {"End at 10 and 20", notes({{10, Arp::endValue}, {20, Arp::endValue}}), from(11)},
      {"step 10 from End to a note", notes({{10, 5}, {20, Arp::endValue}}), from(21)},
      {"End at the last step", notes({{31, Arp::endValue}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto said = answer(Arp::Controller::stepDimEffect(), pageState(Event::initialize(), std::nullopt, c.values));
    // All 32 panels are answered each time, not just the dimmed ones. Without that, steps 11 to 20
    // would stay dimmed after step 10 changes from End to a note.
    ASSERT_EQ(said.size(), 32u);
    EXPECT_EQ(dimmed(said), c.dimmed);
  }

  const auto& stepPage = Arp::Controller::stepController();
  const SynthPath prefix{step, i(10)};
  // Only the End value hides the knobs. -51 is there to show that a negative note is still a note.
  for (const auto& [value, hidden] : std::vector<std::pair<int, std::string>>{{Arp::endValue, "true"}, {-51, "false"}, {5, "false"}}) {
    Texts said;
    // Effects 1 to 3 each handle one knob, in the order velocity, length, repeat, so reordering
    // the page's effects breaks this loop.
    for (std::size_t e = 1; e <= 3; ++e) {
      const auto part = answer(fieldsOf(stepPage).effects.at(e), pageState(Event::initialize(), prefix, {{{step, i(10), note}, value}}));
      said.insert(said.end(), part.begin(), part.end());
    }
    EXPECT_EQ(said,
              (Texts{"dimItem(" + hidden + ", _velo, 0)", "dimItem(" + hidden + ", _length, 0)", "dimItem(" + hidden + ", _rrepeat, 0)"}))
        << value;
  }
}

TEST(P2KArpPage, LabelsLayoutAndPatternMenu) {
  namespace Arp = P2K::ArpPattern;
  const auto& page = Arp::Controller::controller();
  EXPECT_EQ(indexAnswer(Arp::Controller::stepController(), 0), Texts{"setCtrlLabel(_note, Step 1)"});
  EXPECT_EQ(indexAnswer(Arp::Controller::stepController(), 31), Texts{"setCtrlLabel(_note, Step 32)"});
  const auto& grid = std::get<PatchControllerConstraint::Grid>(fieldsOf(page).layout.at(0).kind);
  // The steps fill the second and third rows, 16 in each; the first row holds the rest of the
  // page.
  ASSERT_EQ(grid.rows.size(), 3u);
  EXPECT_EQ(grid.rows[1].row.front().first, "step0");
  EXPECT_EQ(grid.rows[1].row.back().first, "step15");
  EXPECT_EQ(grid.rows[2].row.front().first, "step16");
  EXPECT_EQ(grid.rows[2].row.back().first, "step31");
  EXPECT_EQ(grid.rows[2].height, 4);
  // The "Pattern" menu offers the user patterns by name.
  const SynthPathMap<Parm> params{
      {P2K::Names::arpNamePath(), Parm{.path = P2K::Names::arpNamePath(), .span = ParmSpan::options(OptionMap{{3, "3: Climb"}})}}};
  const auto options = configuredOptions(fieldsOf(page).effects.at(0),
                                         pageState(Event::paramsChange({P2K::Names::arpNamePath()}), std::nullopt, {}, params), {number});
  EXPECT_EQ(options.at(3), "3: Climb");
}

TEST(P2KTuningPage, TabsOctavesKeysAndTheOctaveMenu) {
  namespace Tuning = P2K::Tuning;
  const auto& page = Tuning::Controller::controller();
  // Each tab covers four octaves of 12 keys, so the tabs start at keys 0, 48 and 96.
  EXPECT_EQ(switcherOf(page), (Texts{"C-2", "C2", "C6"}));
  // The third tab starts at octave 8 and would end with octave 11, whose first key is 132. MIDI
  // keys stop at 127, so its fourth panel is dimmed.
  EXPECT_EQ(indexAnswer(Tuning::Controller::rangeController(), 2),
            (Texts{"dimPanel(false, oct0, 0)", "dimPanel(false, oct1, 0)", "dimPanel(false, oct2, 0)", "dimPanel(true, oct3, 0)"}));
  // The other tabs must answer with false for the same panel, or it would stay dimmed after a
  // visit to the third tab.
  EXPECT_EQ(indexAnswer(Tuning::Controller::rangeController(), 1).back(), "dimPanel(false, oct3, 0)");
  // Four octaves a tab: 4 x 2 + 2 = 10, the highest octave there is.
  EXPECT_EQ(childrenOf(Tuning::Controller::rangeController()).childIndex(2, 2), 10);
  const auto top = indexAnswer(Tuning::Controller::octaveController(), 10);
  ASSERT_EQ(top.size(), 12u);
  // Octave 10 starts at key 120, so its panels 0 to 7 are keys 120 to 127 and the last four have
  // no key to edit.
  EXPECT_EQ(top[7], "dimPanel(false, key7, 0)");
  for (int c = 8; c < 12; ++c) EXPECT_EQ(top[static_cast<std::size_t>(c)], "dimPanel(true, key" + std::to_string(c) + ", 0)");
  EXPECT_EQ(childrenOf(Tuning::Controller::octaveController()).childIndex(10, 7), 127);

  // Names start at C-2 for key 0. Key 61 is 5 x 12 + 1, so C# in octave 5 - 2 = 3, and 127 is 10 x
  // 12 + 7, so G in octave 8.
  for (const auto& [key, name] : std::vector<std::pair<int, std::string>>{{0, "C-2"}, {61, "C#3"}, {127, "G8"}}) {
    EXPECT_EQ(indexAnswer(Tuning::Controller::keyController(), key), Texts{"setCtrlLabel(_coarse, " + name + ")"});
  }
  const auto& keyGrid = std::get<PatchControllerBuilder::Grid>(fieldsOf(Tuning::Controller::keyController()).builders.at(0).kind);
  EXPECT_EQ(std::get<PatchControllerPanelItem::Basic>(keyGrid.items.at(1).items.at(0).kind).label, "Fine");

  const auto* menu = fieldsOf(Tuning::Controller::octaveController()).effects.at(0).get<PatchControllerEffect::EditMenu>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->type, "P2KTuningOctave");
  EXPECT_FALSE(menu->rand);
  const auto paths5 = menu->pathsFn(5);
  const auto init5 = menu->init(5);
  // Paths and initial values are parallel lists, two entries a key with coarse before fine. Octave
  // 5 starts at key 5 x 12 = 60, so entry 2k belongs to key 60 + k, and its initial value is the
  // key's own number.
  ASSERT_EQ(paths5.size(), 24u);
  ASSERT_EQ(init5.size(), 24u);
  for (int k = 0; k < 12; ++k) {
    const auto at = static_cast<std::size_t>(2 * k);
    EXPECT_EQ(paths5[at], (SynthPath{key, i(60 + k), coarse}));
    EXPECT_EQ(init5[at], 60 + k);
    EXPECT_EQ(paths5[at + 1], (SynthPath{key, i(60 + k), fine}));
    EXPECT_EQ(init5[at + 1], 0);
  }
  // The top octave has eight keys, so its menu covers 8 x 2 = 16 values and ends at key 127. Both
  // lists must shrink together to stay paired.
  EXPECT_EQ(menu->pathsFn(10).size(), 16u);
  EXPECT_EQ(menu->init(10).size(), 16u);
  EXPECT_EQ(menu->pathsFn(10).back(), (SynthPath{key, i(127), fine}));

  // The table menu is filled when the page is shown and when the table is replaced. Editing a key
  // leaves it alone.
  const auto& tableEffect = page.pagedFields()->effects.at(0);
  for (const auto& event : {Event::initialize(), Event::patchReplace()}) {
    const auto tables = configuredOptions(tableEffect, pageState(event, std::nullopt, {}), {number});
    ASSERT_EQ(tables.size(), 12u);
    EXPECT_EQ(tables.at(0), "User 1");
    EXPECT_EQ(tables.at(11), "User 12");
  }
  EXPECT_TRUE(answer(tableEffect, pageState(Event::valuesChange({{key, i(3), fine}}), std::nullopt, {})).empty());
}

TEST(P2KModule, TwelveModelsShareOneSidebar) {
  struct Case {
    // A function and not a module, so that the test can call it twice and compare the addresses:
    // later calls must return the module built by the first.
    const std::shared_ptr<const BasicModuleTruss>& (*truss)();
    std::string model;
    std::string id;
  };
  const Case cases[] = {
      {&Sablo::B3::moduleTruss, "B-3", "sablo.b3"},
      {&Sablo::B3Turbo::moduleTruss, "B-3 Turbo", "sablo.b3turbo"},
      {&Sablo::MoPhatt::moduleTruss, "Mo'Phatt", "sablo.mophatt"},
      {&Sablo::Orbit3::moduleTruss, "Orbit-3", "sablo.orbit3"},
      {&Sablo::PlanetEarth::moduleTruss, "Planet Earth", "sablo.planetearth"},
      {&Sablo::Proteus1000::moduleTruss, "Proteus 1000", "sablo.proteus1000"},
      {&Sablo::Proteus2000::moduleTruss, "Proteus 2000", "sablo.proteus2000"},
      {&Sablo::TurboPhatt::moduleTruss, "Turbo Phatt", "sablo.turbophatt"},
      {&Sablo::VintagePro::moduleTruss, "Vintage Pro", "sablo.vintagepro"},
      {&Sablo::Virtuoso2000::moduleTruss, "Virtuoso 2000", "sablo.virtuoso2000"},
      {&Sablo::XL1Turbo::moduleTruss, "XL-1 Turbo", "sablo.xl1turbo"},
      {&Sablo::XtremeLead1::moduleTruss, "Xtreme Lead-1", "sablo.xtremelead1"},
  };
  const std::string sidebar =
      "[] Setup@/global Voice@/patch Preset Map@/preset Arp Pattern@/arp Tuning Table@/tune[Banks] Bank 0@/bank/patch/0 Bank "
      "1@/bank/patch/1 Bank 2@/bank/patch/2 Bank 3@/bank/patch/3 Arp Bank@/bank/arp Tuning Bank@/bank/tune";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const auto& module = c.truss();
    ASSERT_TRUE(module);
    EXPECT_EQ(module.get(), c.truss().get()) << "built once";
    EXPECT_EQ(module->model(), c.model);
    EXPECT_EQ(module->productId(), c.id);
    EXPECT_EQ(module->editorTruss()->displayId(), c.model);
    EXPECT_EQ(sidebarOf(*module), sidebar);
    // Section 0, item 1: the voice and not the setup is what a module opens with.
    EXPECT_EQ(module->defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(module->title(module->defaultIndexPath()), "Voice");
    EXPECT_EQ(module->colorGuide(), (std::vector<std::string>{"#A25DB8", "#5EB893", "#B89C5E", "#5F5363", "#2C3833"}));
    EXPECT_EQ(localPath(*module), "Modules/Sablo " + c.model);
    // The folder of each stored object, as the storage layout names it from the module's map.
    std::set<std::string> folders;
    for (const auto& [path, truss] : module->editorTruss()->sysexMap()) {
      // The lookup returns nothing for a path the module doesn't map, which leaves the naming to
      // the path itself. A forgotten entry would then show up as an unexpected folder.
      folders.insert(path.directory([&](const SynthPath& p) -> std::optional<std::string> {
        const auto found = module->dirMap()->find(p);
        return found == module->dirMap()->end() ? std::nullopt : std::make_optional(found->second);
      }));
    }
    // Eleven stored objects share eight folders, because the four preset banks go into "Banks"
    // together.
    EXPECT_EQ(folders, (std::set<std::string>{"Setups", "Patches", "Banks", "Preset Maps", "Arp Patterns", "Arp Banks", "Tuning Tables",
                                              "Tuning Banks"}));
  }
  // The B-3 and the Proteus 2000 differ in name, identifier, editor and setup page alone.
  const auto& b3 = *Sablo::B3::moduleTruss();
  const auto& p2k = *Sablo::Proteus2000::moduleTruss();
  // The folder maps are compared by content, while the editors on the next line are compared by
  // address and must be separate objects.
  EXPECT_EQ(*b3.dirMap(), *p2k.dirMap());
  EXPECT_NE(b3.editorTruss(), p2k.editorTruss());
  // Relies on the setup being the first item of the first section. Its switcher has three buttons
  // for 16 channels and five for 32.
  const auto setupOf = [](const BasicModuleTruss& m) { return switcherOf(*m.sections()[0].items()[0].controller.page()); };
  EXPECT_EQ(setupOf(b3).size(), 3u);
  EXPECT_EQ(setupOf(p2k).size(), 5u);
  EXPECT_EQ(sidebarOf(b3), sidebarOf(p2k));
  EXPECT_EQ(b3.colorGuide(), p2k.colorGuide());
}

namespace {

/// A Proteus 2000 that answers the edit buffer's request with its preset, as header and packets.
struct P2KRun : OmberlyFixtures::ModuleRun {
  // Declared before the preset because members are initialised in this order and the preset's
  // bytes come from the truss.
  P2K::TrussRef truss = P2K::Voice::patchTruss(Sablo::Proteus2000::model().stockRomId);
  Bytes preset = truss->core.initBodyData;
  std::size_t dumpMessages = 0;
  P2KRun() : OmberlyFixtures::ModuleRun(Sablo::Proteus2000::moduleTruss(), "0F3C9A52-77D1-4E0B-A2C4-5B81E6D93F20", 72) {
    // The name has to be set before the dump is made. It is also what later tells a fetched preset
    // from an initial one.
    truss->setName(preset, "Fetched Pad");
    const auto messages = P2K::Voice::toMidi().call(preset, nullptr);
    dumpMessages = messages.size();
    Bytes dump;
    // The messages are joined into one reply, so the receiving side has to find the end of the
    // preset itself.
    for (const auto& m : messages) {
      const Bytes bytes = m.bytes();
      dump.insert(dump.end(), bytes.begin(), bytes.end());
    }
    // Keyed by the edit buffer's request for device 0, the fourth byte. A request that differs,
    // such as one for another device, has no entry here.
    answers[{0xF0, 0x18, 0x0F, 0x00, 0x55, 0x11, 0x04, 0x7F, 0x7F, 0x00, 0x00, 0xF7}] = dump;
  }
};

}  // namespace

TEST(P2KModuleRun, FetchesThePresetSendsAnEditAndABankSlot) {
  P2KRun run;
  // A header and seven packets. The bank test below counts on the same number.
  ASSERT_EQ(run.dumpMessages, 8u);
  run.editor().fetch({patch});
  // The run has to be played on for the request to go out and the reply to come in; the patch is
  // read after that.
  run.play(3000ms);
  const auto fetched = run.editor().patch({patch});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->name(), "Fetched Pad");

  // Marks the end of the fetch traffic, so that the comparison below sees just what the edit
  // sends.
  auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{layer, i(2), filter, freq}, 200}}), true);
  run.play(500ms);
  // The value is in the last two bytes before F7, low seven bits first: 48 hex is 72, and 72 + 1 x
  // 128 = 200.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x18, 0x0F, 0x00, 0x55, 0x01, 0x06, 0x01, 0x07, 0x7F,
                                                 0x7F, 0x02, 0x07, 0x02, 0x00, 0x02, 0x0C, 0x48, 0x01, 0xF7}}));

  const SynthPath bank1{bank, patch, i(1)};
  const auto bank = run.editor().bank(bank1);
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->patchCount(), 128);
  auto edited = bank->patch(5);
  edited->setValue({layer, i(0), filter, freq}, 100);
  // The mark is taken anew after the bank has been read and the preset edited, which leaves out
  // the messages of the earlier edit.
  from = run.mark();
  run.editor().changeBank(bank1, BankChange::patchChange({{5, edited}}), true);
  run.play(2000ms);
  const auto sent = run.sent(from);
  // Changing one slot sends that slot alone. Sending the whole bank would give 128 times as many
  // messages.
  ASSERT_EQ(sent.size(), 8u) << "one preset dump: its header and seven packets";
  // The header names user preset 133, bank 1's slot 5.
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 9), (Bytes{0xF0, 0x18, 0x0F, 0x00, 0x55, 0x10, 0x03, 0x05, 0x01}));
  // Byte 6 tells the two kinds of message apart, 03 in the header and 04 in the packets, so the
  // loop starts after the header.
  for (std::size_t k = 1; k < sent.size(); ++k) EXPECT_EQ(sent[k][6], 0x04) << k;
}

}  // namespace P2KModulePagesTests
