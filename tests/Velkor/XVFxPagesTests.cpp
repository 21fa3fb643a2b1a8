/*
 * Builds the XV chorus, reverb and multi-effect pages, runs their effects on hand-made states and
 * compares the resulting attribute changes as text lines. The slot function is tested first on its
 * own with a type table, then through the pages that use it. A test puts stored values, a prefix
 * and an event into a PatchControllerState, passes it to an effect, and looks for lines such as
 * "setValue(_param_0, 32800)". Several checks pick effects, builders or lines by position, so the
 * order in which a page lists them is part of what is tested. Values are keyed by full path, while
 * controls in the answers are named relative to the page's prefix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVFxPages.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVFxPagesTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::describeAll;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

/// A multi-effect page at `fx` holding the given full-path values.
PatchControllerState fxState(SynthPathInts values) {
  // The prefix matters as much as the values: with "fx" here, slot 0 reads the value stored at
  // "fx/param/0".
  return PatchControllerState(PatchControllerState::Event::initialize(), at("fx"), {}, std::move(values), {}, {});
}

const FXParams& mfxParams(int type) {
  // Static, because the function returns a reference and the empty table must outlive the call. A
  // type that the lookup does not find gets this table instead of a null dereference.
  static const FXParams none;
  const FX* fx = FX::lookup(type);
  return fx ? fx->params : none;
}

std::vector<std::string> configure(int type, const PatchControllerState& state, const std::function<const FXParams&(int)>& table,
                                   int count) {
  // The type goes in as a changed value under the bare path `type`, while the slots' stored values
  // come from `state`. The two are independent, so one state can serve several types. `count` is
  // the number of slots to answer for, used or not.
  return describeAll(xvFXParamConfigChanges(SynthPathInts{{{sp::type}, type}}, state, table, count));
}

// The single line expected for a slot the type does not use. A used slot gives four lines instead:
// range, value, label, undim.
std::string hidden(int n) { return "dimItem(true, _param_" + std::to_string(n) + ", 0)"; }

}  // namespace

TEST(XVFxParams, KnobAndBindings) {
  const PatchControllerPanelItem knob = xvFXParamKnob(7);
  const auto* basic = std::get_if<PatchControllerPanelItem::Basic>(&knob.kind);
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->label, std::optional<std::string>("?"));
  // The knob has an id but no path, so its value travels through the two effects that
  // xvFXParamBindings makes for the slot.
  EXPECT_FALSE(basic->path);
  EXPECT_EQ(knob.id(), at("param/7"));
  EXPECT_EQ(xvFXParamBindings(7).size(), 2u);
}

TEST(XVFxParams, SlotsFollowTheType) {
  const auto state = fxState(SynthPathInts{{at("fx/param/0"), 32800}});
  const auto changes = configure(2, state, &mfxParams, 32);
  // Type 2 uses six slots. Every slot gives at least one line and a used one gives three more, so
  // 32 + 3 * 6 = 50 lines.
  ASSERT_EQ(changes.size(), 32u + 3 * 6);
  // The control keeps the raw number: 32800 lies in 32768...32895, and the offset -32768 after the
  // range takes it to 32.
  EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + 4),
            (std::vector<std::string>{"configCtrl(_param_0, span 32768...32895+-32768)", "setValue(_param_0, 32800)",
                                      "setCtrlLabel(_param_0, Drive)", "dimItem(false, _param_0, -)"}));
  // A slot with nothing stored shows 0.
  EXPECT_EQ(changes[5], "setValue(_param_1, 0)");
  for (int n = 6; n < 32; ++n) EXPECT_EQ(changes[24 + static_cast<std::size_t>(n - 6)], hidden(n)) << n;

  // Type 14 leaves slot 6 unused yet uses slot 7, so used slots need not be contiguous. A line's
  // index then no longer follows simply from its slot number, hence the search.
  const auto eq = configure(14, state, &mfxParams, 32);
  EXPECT_NE(std::find(eq.begin(), eq.end(), hidden(6)), eq.end());
  EXPECT_NE(std::find(eq.begin(), eq.end(), "setCtrlLabel(_param_7, Low Gain)"), eq.end());
}

TEST(XVFxParams, EmptyAndUnknownTypesHideEverySlot) {
  const auto state = fxState({});
  struct Case {
    int type;
    // The lambdas below spell out `-> const FXParams&` because a deduced return type would drop
    // the reference and return a copy. The std::function would then hand back a reference to a
    // temporary that is already gone.
    std::function<const FXParams&(int)> table;
    int count;
  };
  // The slot count goes with the table: 32 for multi-effects, 8 for chorus, 10 for reverb. Type 0
  // appears twice with different tables, so a failure message of 0 does not tell which row failed.
  const Case cases[] = {
      {0, &mfxParams, 32},
      {100, &mfxParams, 32},
      {4, [](int t) -> const FXParams& { return xvChorusTypeParams(t); }, 8},
      {6, [](int t) -> const FXParams& { return xvReverbTypeParams(t); }, 10},
      {0, [](int t) -> const FXParams& { return xvReverbTypeParams(t); }, 10},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (int n = 0; n < c.count; ++n) expected.push_back(hidden(n));
    // Comparing the whole list also proves that no range, value or label line is sent for a hidden
    // slot.
    EXPECT_EQ(configure(c.type, state, c.table, c.count), expected) << c.type;
  }
  // No type among the changed values reads as type 0.
  EXPECT_EQ(describeAll(xvFXParamConfigChanges({}, state, &mfxParams, 2)), (std::vector<std::string>{hidden(0), hidden(1)}));
}

TEST(XVFxParams, ChorusAndReverbTables) {
  const auto state = fxState({});
  const auto chorus = configure(2, state, [](int t) -> const FXParams& { return xvChorusTypeParams(t); }, 8);
  EXPECT_EQ(chorus[0], "configCtrl(_param_0, span 32768...33790+0)");
  EXPECT_EQ(chorus[2], "setCtrlLabel(_param_0, Delay L)");
  EXPECT_EQ(chorus[7 * 4 + 2], "setCtrlLabel(_param_7, C Level)");
  // Type 1 does not use slot 7, so the list ends with that slot's hidden line.
  const auto chorus1 = configure(1, state, [](int t) -> const FXParams& { return xvChorusTypeParams(t); }, 8);
  EXPECT_EQ(chorus1.back(), hidden(7));

  const auto reverb = [&](int type) { return configure(type, state, [](int t) -> const FXParams& { return xvReverbTypeParams(t); }, 10); };
  const auto all = reverb(3);
  // Type 3 uses all ten reverb slots: 10 * 4 = 40 lines.
  ASSERT_EQ(all.size(), 40u);
  EXPECT_EQ(all[9 * 4 + 2], "setCtrlLabel(_param_9, HF Damp Gain)");
  const auto four = reverb(1);
  // Type 1 uses the first four slots: 16 lines for them, then one for each of the six hidden
  // slots, 22 in all.
  ASSERT_EQ(four.size(), 4u * 4 + 6);
  for (int n = 4; n < 10; ++n) EXPECT_EQ(four[16 + static_cast<std::size_t>(n - 4)], hidden(n));
}

TEST(XVChorusReverbPanels, BuildersEffectsAndLayout) {
  struct Case {
    PatchController page;
    const char* prefix;
    std::vector<std::string> typeRow;
    int slots;
  };
  const Case cases[] = {
      {xvChorusController(), "chorus", {"Chorus", "Level", "Out Assign", "Out Select"}, 8},
      {xvReverbController(), "reverb", {"Reverb", "Level", "Out Assign"}, 10},
  };
  for (const auto& c : cases) {
    // This pointer and the ones taken from it point into the case's own page, which lives until
    // the test ends. A failed ASSERT leaves the whole test, so a broken chorus page also keeps the
    // reverb page from being checked.
    const auto* page = c.page.get<PatchController::Patch>();
    ASSERT_TRUE(page) << c.prefix;
    ASSERT_TRUE(page->prefix);
    const auto* fixed = std::get_if<PatchControllerPrefix::Fixed>(&page->prefix->kind);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->path, at(c.prefix));
    EXPECT_EQ(page->color, 3);
    EXPECT_EQ(page->border, 3);
    ASSERT_EQ(page->builders.size(), 2u);
    const auto* typePanel = std::get_if<PatchControllerBuilder::Panel>(&page->builders[0].kind);
    const auto* paramPanel = std::get_if<PatchControllerBuilder::Panel>(&page->builders[1].kind);
    ASSERT_TRUE(typePanel && paramPanel);
    EXPECT_EQ(typePanel->id, "type");
    EXPECT_EQ(paramPanel->id, "param");
    ASSERT_EQ(typePanel->items.size(), 1u);
    std::vector<std::string> labels;
    for (const auto& item : typePanel->items[0].items) labels.push_back(std::get<PatchControllerPanelItem::Basic>(item.kind).label.value_or(""));
    EXPECT_EQ(labels, c.typeRow);
    ASSERT_EQ(paramPanel->items.size(), 1u);
    ASSERT_EQ(paramPanel->items[0].items.size(), static_cast<std::size_t>(c.slots));
    // Slots count from 0, so the last id is param/7 for chorus and param/9 for reverb.
    EXPECT_EQ(paramPanel->items[0].items.back().id(), (SynthPath{sp::param, sp::i(c.slots - 1)}));
    // The first effect dims the page and the second configures the slots. After them come two
    // bindings per slot, giving 18 effects for chorus and 22 for reverb.
    ASSERT_EQ(page->effects.size(), 2u + 2u * static_cast<std::size_t>(c.slots));
    EXPECT_EQ(page->layout.size(), 1u);

    // Off dims the whole page and hides every slot; a type undims it and shows its slots.
    const auto off = PatchControllerState(PatchControllerState::Event::initialize(), at(c.prefix), {},
                                          SynthPathInts{{at(c.prefix) + SynthPath{sp::type}, 0}}, {}, {});
    const auto dims = zv::testing::answer(page->effects[0], off);
    EXPECT_NE(std::find(dims.begin(), dims.end(), "dimPanel(true, -, -)"), dims.end()) << c.prefix;
    std::vector<std::string> allHidden;
    for (int n = 0; n < c.slots; ++n) allHidden.push_back(hidden(n));
    // The slot effect takes its type from the value stored at the prefix plus `type`, and must
    // answer for the page's own slot count, in slot order.
    EXPECT_EQ(zv::testing::answer(page->effects[1], off), allHidden) << c.prefix;

    const auto two = PatchControllerState(PatchControllerState::Event::initialize(), at(c.prefix), {},
                                          SynthPathInts{{at(c.prefix) + SynthPath{sp::type}, 2}}, {}, {});
    const auto undims = zv::testing::answer(page->effects[0], two);
    EXPECT_NE(std::find(undims.begin(), undims.end(), "dimPanel(false, -, -)"), undims.end()) << c.prefix;
    const auto shown = zv::testing::answer(page->effects[1], two);
    ASSERT_GE(shown.size(), 4u);
    // rfind with position 0 is a "starts with" test. The range that follows differs between the
    // two effects' tables, so it is left out of the comparison.
    EXPECT_EQ(shown[0].rfind("configCtrl(_param_0, span", 0), 0u) << shown[0];
    EXPECT_EQ(shown[3], "dimItem(false, _param_0, -)");
    // The slot count tells the pages apart here: eight means chorus, whose type 2 labels its first
    // slot Delay L.
    if (c.slots == 8) {
      EXPECT_EQ(shown[2], "setCtrlLabel(_param_0, Delay L)");
    }
  }
}

namespace {

using Effect = PatchControllerEffect;
using Builder = PatchControllerBuilder;

// Returns a reference into `page`, so the page must outlive its use. It throws because
// GoogleTest's ASSERT macros work only in functions that return void.
const PatchController::Patch& fields(const PatchController& page) {
  const auto* patch = page.get<PatchController::Patch>();
  if (!patch) throw std::runtime_error("not a patch page");
  return *patch;
}

/// Every `change` effect of a list run on one state, answers joined in effect order.
std::vector<std::string> runChanges(const PatchControllerEffects& effects, const PatchControllerState& state) {
  std::vector<std::string> out;
  for (const auto& effect : effects) {
    // Setups, menus, control changes and other kinds are skipped, so an empty result means that no
    // change effect had anything to say.
    if (!effect.get<Effect::Change>()) continue;
    for (auto& line : zv::testing::answer(effect, state)) out.push_back(std::move(line));
  }
  return out;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// `values` is what the state holds and `changed` is what the event reports. Both take full paths,
// and a test that wants an effect to react to a new value has to give the path in both.
PatchControllerState valuesChanged(const char* prefix, SynthPathInts values, std::vector<SynthPath> changed) {
  return PatchControllerState(PatchControllerState::Event::valuesChange(std::move(changed)), at(prefix), {}, std::move(values), {}, {});
}

/// The options a list of changes configures the control at `id` with, from the first such change.
std::optional<OptionMap> configuredOptions(const PatchControllerAttrChanges& changes, const SynthPath& id,
                                           const PatchControllerState& state = {}) {
  // A configuration for another control, one that does not resolve, or one with a plain range does
  // not end the search. An empty result therefore means that no change offered options for `id`.
  for (const auto& change : changes) {
    const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&change.kind);
    if (!config || config->path != id) continue;
    // The parameter is resolved against the state, since a control can be configured from a
    // parameter the state holds. The default empty state is enough for options that need no
    // lookup.
    const auto span = config->param.resolve(state);
    if (span && span->isOptions()) return span->options();
  }
  return std::nullopt;
}

/// A configuration whose performance holds three multi-effects.
CtrlConfig threeMFXConfig() {
  Parms parms;
  // Gives the paths fx/0/type, fx/1/type and fx/2/type, one per multi-effect.
  for (int n = 0; n < 3; ++n) parms.push_back(Parm::make(std::nullopt, {sp::fx, sp::i(n), sp::type}, n));
  // A copy, so replacing the performance truss below leaves the configuration that the other tests
  // use unchanged.
  CtrlConfig config = xv5080CtrlConfig();
  config.perfTruss = std::shared_ptr<const PatchTruss>(
      sysexWerk().singlePatchWerk("Perf", parms, {.size = VelkorAddress(0x10), .start = VelkorAddress(0x10000000)}).truss());
  return config;
}

// Relies on the control blocks being the page's first builder. The result refers into `page`,
// which must stay alive while it is used.
const Builder::Children& ctrlChildren(const PatchController& page) {
  const auto* children = fields(page).builders.at(0).get<Builder::Children>();
  if (!children) throw std::runtime_error("no control blocks");
  return *children;
}

}  // namespace

TEST(XVMFXPanel, PrefixesLabelsBuildersAndLayout) {
  const char* prefixes[] = {"fx", "fx/0", "fx/1", "fx/2", "fx/3"};
  const char* labels[] = {"MFX Type", "MFX A", "MFX B", "MFX C", "MFX Type"};
  // Index -1 is the page with the plain prefix "fx"; the others add their number. Both arrays are
  // therefore read at index + 1. Index 3 has its own prefix but the same label as -1.
  for (int index = -1; index <= 3; ++index) {
    SCOPED_TRACE(index);
    const PatchController page = xvMFXController(index, xv5080CtrlConfig());
    const auto& f = fields(page);
    ASSERT_TRUE(f.prefix);
    ASSERT_TRUE(f.prefix->get<PatchControllerPrefix::Fixed>());
    EXPECT_EQ(f.prefix->get<PatchControllerPrefix::Fixed>()->path, at(prefixes[index + 1]));
    EXPECT_FALSE(f.color);
    EXPECT_FALSE(f.border);
    // The order is control blocks, type panel, parameter panel, button panel, and the checks below
    // pick them by position.
    ASSERT_EQ(f.builders.size(), 4u);

    const auto& ctrls = ctrlChildren(page);
    EXPECT_EQ(ctrls.count, 4);
    // These ids are also the keys the layout uses to place the four blocks.
    EXPECT_EQ(ctrls.childId(0), "ctrl0");
    EXPECT_EQ(ctrls.childId(3), "ctrl3");

    const auto* typePanel = f.builders[1].get<Builder::Panel>();
    ASSERT_TRUE(typePanel);
    EXPECT_EQ(typePanel->id, "type");
    EXPECT_EQ(typePanel->color, 2);
    ASSERT_EQ(typePanel->items.size(), 2u);
    std::vector<std::string> row1;
    std::vector<std::string> row2;
    for (const auto& item : typePanel->items[0].items) {
      const auto& basic = std::get<PatchControllerPanelItem::Basic>(item.kind);
      // Each item becomes label@path#id, with "-" for a missing part. The type select has an id
      // but no path, and Output has a path but no id.
      row1.push_back(basic.label.value_or("") + "@" + (basic.path ? basic.path->layoutKey() : "-") + "#" +
                     (basic.id ? basic.id->layoutKey() : "-"));
    }
    for (const auto& item : typePanel->items[1].items) {
      const auto& basic = std::get<PatchControllerPanelItem::Basic>(item.kind);
      row2.push_back(basic.label.value_or("") + "@" + basic.path.value_or(SynthPath{}).layoutKey());
    }
    EXPECT_EQ(row1, (std::vector<std::string>{std::string(labels[index + 1]) + "@-#_type", "Output@_out#-"}));
    EXPECT_TRUE(std::get<PatchControllerPanelItem::Basic>(typePanel->items[0].items[0].kind).control.get<PatchControllerControl::Select>());
    EXPECT_EQ(row2, (std::vector<std::string>{"Dry@_dry", "Chorus@_chorus", "Reverb@_reverb"}));

    const auto* paramPanel = f.builders[2].get<Builder::Panel>();
    ASSERT_TRUE(paramPanel);
    EXPECT_EQ(paramPanel->id, "param");
    EXPECT_EQ(paramPanel->color, 2);
    ASSERT_EQ(paramPanel->items.size(), 2u);
    // Counts on across both rows, so the second row starts at param/16 and ends at param/31.
    int slot = 0;
    for (const auto& row : paramPanel->items) {
      ASSERT_EQ(row.items.size(), 16u);
      for (const auto& item : row.items) {
        const auto& basic = std::get<PatchControllerPanelItem::Basic>(item.kind);
        EXPECT_EQ(basic.label, std::optional<std::string>("?"));
        EXPECT_FALSE(basic.path);
        EXPECT_EQ(item.id(), (SynthPath{sp::param, sp::i(slot++)}));
      }
    }

    const auto* button = f.builders[3].get<Builder::Panel>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->id, "button");
    EXPECT_EQ(button->color, 2);
    EXPECT_EQ(std::get<PatchControllerPanelItem::Basic>(button->items.at(0).items.at(0).kind).label, std::optional<std::string>("MFX"));

    using C = PatchControllerConstraint;
    using F = C::FormatOption;
    ASSERT_EQ(f.layout.size(), 7u);
    // The layout names its items by panel id and block id, so renaming a panel means changing
    // these keys too.
    const auto* r1 = f.layout[0].get<C::Row>();
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->items, (std::vector<LayoutKeyWeight>{{"type", 3}, {"ctrl0", 4}, {"ctrl1", 4}, {"button", 2}}));
    EXPECT_EQ(r1->opts, std::vector<F>{F::alignAllTop});
    const auto* r2 = f.layout[1].get<C::Row>();
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->items, (std::vector<LayoutKeyWeight>{{"param", 1}}));
    EXPECT_EQ(r2->opts, (std::vector<F>{F::alignAllTop, F::alignAllBottom}));
    const auto* c3 = f.layout[2].get<C::Col>();
    ASSERT_TRUE(c3);
    EXPECT_EQ(c3->items, (std::vector<LayoutKeyWeight>{{"type", 2}, {"param", 2}}));
    EXPECT_EQ(c3->opts, std::vector<F>{F::alignAllLeading});
    const auto* r4 = f.layout[3].get<C::RowPart>();
    ASSERT_TRUE(r4);
    EXPECT_EQ(r4->items, (std::vector<LayoutKeyWeight>{{"ctrl2", 4}, {"ctrl3", 4}}));
    EXPECT_EQ(r4->opts, (std::vector<F>{F::alignAllTop, F::alignAllBottom}));
    // ctrl0 and ctrl2 share both side edges, and ctrl1 and ctrl3 follow in their rows, so the four
    // blocks form a two by two grid.
    const auto* c5 = f.layout[4].get<C::ColPart>();
    ASSERT_TRUE(c5);
    EXPECT_EQ(c5->items, (std::vector<LayoutKeyWeight>{{"ctrl0", 1}, {"ctrl2", 1}}));
    EXPECT_EQ(c5->opts, (std::vector<F>{F::alignAllLeading, F::alignAllTrailing}));
    // ctrl0 ends level with ctrl1, and the type and button panels end level with the lower pair.
    // Since both panels start at the top of the first row, they span both rows of blocks.
    const auto* e6 = f.layout[5].get<C::Eq>();
    const auto* e7 = f.layout[6].get<C::Eq>();
    ASSERT_TRUE(e6 && e7);
    EXPECT_EQ(e6->keys, (std::vector<std::string>{"ctrl0", "ctrl1"}));
    EXPECT_EQ(e6->attribute, C::Attribute::bottom);
    EXPECT_EQ(e7->keys, (std::vector<std::string>{"type", "ctrl2", "ctrl3", "button"}));
    EXPECT_EQ(e7->attribute, C::Attribute::bottom);
  }
}

TEST(XVMFXPanel, SlotsFollowTheStoredTypeUnderThePrefix) {
  const PatchController page = xvMFXController(1, xv5080CtrlConfig());
  // Effect 0 configures the slots, 1 is the edit menu and 2 dims the parameter panel. The tests
  // address them by these positions.
  const auto& effects = fields(page).effects;
  // The 5 at fx/param/0 is a decoy: it belongs to another prefix, so slot 0 must show the 32800
  // stored under fx/1.
  const auto two = PatchControllerState(PatchControllerState::Event::initialize(), at("fx/1"), {},
                                        SynthPathInts{{at("fx/1/type"), 2}, {at("fx/1/param/0"), 32800}, {at("fx/param/0"), 5}}, {}, {});
  const auto shown = zv::testing::answer(effects.at(0), two);
  // Six used slots at four lines each and 26 hidden ones at one line each, 50 in all.
  ASSERT_EQ(shown.size(), 6u * 4 + 26);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"configCtrl(_param_0, span 32768...32895+-32768)", "setValue(_param_0, 32800)",
                                      "setCtrlLabel(_param_0, Drive)", "dimItem(false, _param_0, -)"}));
  EXPECT_EQ(zv::testing::answer(effects.at(2), two), std::vector<std::string>{"dimPanel(false, param, -)"});

  // Through, and a type no table has (from a file or a device): no slot shows, the slots' panel dims.
  for (int type : {0, 100}) {
    const auto state = PatchControllerState(PatchControllerState::Event::initialize(), at("fx/1"), {},
                                            SynthPathInts{{at("fx/1/type"), type}}, {}, {});
    std::vector<std::string> allHidden;
    for (int n = 0; n < 32; ++n) allHidden.push_back(hidden(n));
    EXPECT_EQ(zv::testing::answer(effects.at(0), state), allHidden) << type;
    if (type == 0) {
      EXPECT_EQ(zv::testing::answer(effects.at(2), state), std::vector<std::string>{"dimPanel(true, param, -)"});
    }
  }

  // Every slot follows its stored value and sends its own parameter.
  const auto changed = valuesChanged("fx/1", SynthPathInts{{at("fx/1/param/31"), 40000}}, {at("fx/1/param/31")});
  EXPECT_TRUE(holds(runChanges(effects, changed), "setValue(_param_31, 40000)"));
  // Stays false when no control change effect exists for param/31, so a missing binding fails the
  // test as surely as a wrong answer does.
  bool sends = false;
  for (const auto& effect : effects) {
    const auto* control = effect.get<Effect::ControlChange>();
    if (control && control->path == at("param/31")) {
      // The 33000 comes from the controls map, standing for the user's move, and must win over the
      // 40000 stored in the state. The path sent is relative to the prefix.
      sends = zv::testing::answer(effect, changed, PatchControllerControls{{at("param/31"), 33000}}) ==
              std::vector<std::string>{"patchChange(params _param_31=33000)"};
    }
  }
  EXPECT_TRUE(sends);
}

TEST(XVMFXPanel, EditMenuCopiesTheWholeBlock) {
  const CtrlConfig& config = xv5080CtrlConfig();
  for (int index : {-1, 2}) {
    const PatchController page = xvMFXController(index, config);
    const auto* menu = fields(page).effects.at(1).get<Effect::EditMenu>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->path, std::optional<SynthPath>(SynthPath{sp::button}));
    EXPECT_EQ(menu->type, "XVMFX");
    const auto paths = menu->pathsFn(index);
    EXPECT_EQ(paths.size(), 49u);
    // The menu copies exactly the parameters of the effect truss, with paths relative to the
    // block, so the same list fits index -1 and index 2.
    EXPECT_EQ(paths, config.fxTruss->allParmKeys());
    // Without init and random functions the menu has just its three basic entries.
    EXPECT_FALSE(menu->init);
    EXPECT_FALSE(menu->rand);
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"Copy", "Paste", "Load/Save..."}));
    ASSERT_EQ(menu->items.size(), 1u);
    const auto* popover = menu->items[0].get<PatchControllerMenuItem::FilePopover>();
    ASSERT_TRUE(popover);
    // The popover path is plain `fx` for both indices, not the page's numbered prefix.
    EXPECT_EQ(popover->path, SynthPath{sp::fx});
  }
}

TEST(XVMFXPanel, BAndCDimWhileATakesTheirRoom) {
  const auto answers = [](int index, int aType) {
    const PatchController page = xvMFXController(index, xv5080CtrlConfig());
    const std::string prefix = index < 0 ? "fx" : "fx/" + std::to_string(index);
    // The changed value is the type at fx/0, whatever page is being asked, because B and C react
    // to A's type rather than their own.
    return runChanges(fields(page).effects, valuesChanged(prefix.c_str(), SynthPathInts{{at("fx/0/type"), aType}}, {at("fx/0/type")}));
  };
  for (int index : {1, 2}) {
    // 24 and 90 are types of A that dim B and C. The next loop includes 23, right below 24, which
    // must not.
    for (int aType : {24, 90}) EXPECT_TRUE(holds(answers(index, aType), "dimPanel(true, -, -)")) << index << " " << aType;
    for (int aType : {0, 23, 26, 41, 44, 45, 52, 58, 62, 63}) {
      const auto lines = answers(index, aType);
      EXPECT_TRUE(holds(lines, "dimPanel(false, -, -)")) << index << " " << aType;
      EXPECT_FALSE(holds(lines, "dimPanel(true, -, -)")) << index << " " << aType;
    }
  }
  for (int index : {-1, 0}) {
    for (int aType : {24, 23}) {
      // These pages may still dim their parameter panel, but that line names `param`, so neither
      // whole-page line matches it.
      const auto lines = answers(index, aType);
      EXPECT_FALSE(holds(lines, "dimPanel(true, -, -)") || holds(lines, "dimPanel(false, -, -)")) << index << " " << aType;
    }
  }
}

TEST(XVMFXPanel, TypeSelectOptions) {
  // One multi-effect per performance: the select follows the block's own type parameter.
  {
    const PatchController page = xvMFXController(-1, xv5080CtrlConfig());
    SynthPathMap<Parm> parms;
    // The truss gives paths relative to the block and the state is keyed by full path, so `fx` is
    // put in front. Dereferencing the lookup relies on the path coming from the same truss's key
    // list.
    for (const auto& path : xv5080CtrlConfig().fxTruss->allParmKeys()) parms[SynthPath{sp::fx} + path] = *xv5080CtrlConfig().fxTruss->parm(path);
    const PatchControllerState state(PatchControllerState::Event::prefixChange(), at("fx"), parms, SynthPathInts{{at("fx/type"), 7}}, {}, {});
    PatchControllerAttrChanges changes;
    for (const auto& effect : fields(page).effects) {
      if (const auto* c = effect.get<Effect::Change>()) {
        // The raw changes are kept instead of their text, because the options have to be read out
        // of them.
        for (auto& change : c->fn(state, {})) changes.push_back(std::move(change));
      }
      // With this configuration the select gets its options from a change effect, so no setup
      // effect may be present.
      EXPECT_FALSE(effect.get<Effect::Setup>());
    }
    const auto options = configuredOptions(changes, SynthPath{sp::type}, state);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->size(), 91u);
    EXPECT_EQ(*options, xvMFXTypeOptions());
    EXPECT_TRUE(holds(zv::testing::describeAll(changes), "setValue(_type, 7)"));
  }
  // Three: A offers every type, marked where B and C may follow; B and C only those.
  const CtrlConfig three = threeMFXConfig();
  for (int index : {-1, 0, 1, 2}) {
    const PatchController page = xvMFXController(index, three);
    std::optional<OptionMap> options;
    for (const auto& effect : fields(page).effects) {
      // Every setup effect overwrites `options`, so the last one decides, and one that does not
      // configure the type select would reset the result to empty.
      if (const auto* setup = effect.get<Effect::Setup>()) options = configuredOptions(setup->changes, SynthPath{sp::type});
    }
    ASSERT_TRUE(options) << index;
    // Indices -1 and 0 get A's list, 1 and 2 the list for B and C.
    EXPECT_EQ(*options, index < 1 ? xvMFXATypeOptions() : xvMFXBCTypeOptions()) << index;
    const std::string prefix = index < 0 ? "fx" : "fx/" + std::to_string(index);
    const auto changed = valuesChanged(prefix.c_str(), SynthPathInts{{at(prefix.c_str()) + SynthPath{sp::type}, 12}},
                                       {at(prefix.c_str()) + SynthPath{sp::type}});
    EXPECT_TRUE(holds(runChanges(fields(page).effects, changed), "setValue(_type, 12)")) << index;
  }
}

TEST(XVMFXPanel, ControlBlocks) {
  // Returns the child page by value. The parent is a temporary that dies at the end of this
  // statement, so a reference into it would dangle.
  const auto subPage = [](int index) { return *ctrlChildren(xvMFXController(index, xv5080CtrlConfig())).child; };
  const PatchController block = subPage(-1);
  const auto& f = fields(block);
  ASSERT_TRUE(f.prefix && f.prefix->get<PatchControllerPrefix::Index>());
  // An index prefix puts the copy's number after `ctrl`, so the third block under "fx" works at
  // fx/ctrl/2.
  EXPECT_EQ(f.prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{sp::ctrl});
  ASSERT_EQ(f.builders.size(), 1u);
  const auto* grid = f.builders[0].get<Builder::Grid>();
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->color, 2);
  ASSERT_EQ(grid->items.size(), 1u);
  ASSERT_EQ(grid->items[0].items.size(), 3u);
  EXPECT_EQ(grid->items[0].items[2].id(), std::optional<SynthPath>(SynthPath{sp::assign}));
  EXPECT_FALSE(std::get<PatchControllerPanelItem::Basic>(grid->items[0].items[2].kind).path);

  // Copy 2 is labelled the third.
  std::vector<std::string> labels;
  for (const auto& effect : f.effects) {
    if (const auto* c = effect.get<Effect::IndexChange>()) {
      // The index counts from 0 and the label from 1, so 2 gives "Src 3" and "Dest 3".
      for (auto& line : zv::testing::describeAll(c->fn(2))) labels.push_back(line);
    }
  }
  // Sorted so that the order of the index effects does not matter.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"setCtrlLabel(_assign, Dest 3)", "setCtrlLabel(_src, Src 3)"}));

  // The destination is bound both ways, and Off dims the whole block.
  const auto assigned = [&](int dest) {
    // Run at the third block's full prefix, so its destination is the value at fx/ctrl/2/assign.
    return runChanges(f.effects, valuesChanged("fx/ctrl/2", SynthPathInts{{at("fx/ctrl/2/assign"), dest}}, {at("fx/ctrl/2/assign")}));
  };
  EXPECT_TRUE(holds(assigned(3), "setValue(_assign, 3)"));
  EXPECT_TRUE(holds(assigned(3), "dimPanel(false, -, -)"));
  EXPECT_TRUE(holds(assigned(0), "dimPanel(true, -, -)"));
  bool sends = false;
  for (const auto& effect : f.effects) {
    const auto* control = effect.get<Effect::ControlChange>();
    if (control && control->path == SynthPath{sp::assign}) {
      // The state is empty here: the value sent comes from the control alone.
      sends = zv::testing::answer(effect, {}, PatchControllerControls{{SynthPath{sp::assign}, 2}}) ==
              std::vector<std::string>{"patchChange(params _assign=2)"};
    }
  }
  EXPECT_TRUE(sends);

  // The destination menu lists what the panel's type lets a controller move.
  const auto destMenu = [](const PatchController& page, const char* prefix, const char* typePath, int type) {
    PatchControllerAttrChanges changes;
    // The type belongs to the panel above the block, so its path lies outside the block's own
    // prefix. The block has to react to it all the same.
    const auto state = valuesChanged(prefix, SynthPathInts{{at(typePath), type}}, {at(typePath)});
    for (const auto& effect : fields(page).effects) {
      if (const auto* c = effect.get<Effect::Change>()) {
        for (auto& change : c->fn(state, {})) changes.push_back(std::move(change));
      }
    }
    return configuredOptions(changes, SynthPath{sp::assign});
  };
  EXPECT_EQ(destMenu(block, "fx/ctrl/2", "fx/type", 58),
            (std::optional<OptionMap>(OptionMap{{0, "Off"}, {1, "Reset Trigger"}, {2, "Rate"}, {3, "Shuffle"}})));
  // Neither type offers a destination, so the menu shrinks to Off instead of keeping the previous
  // type's entries.
  for (int type : {0, 100}) EXPECT_EQ(destMenu(block, "fx/ctrl/2", "fx/type", type), std::optional<OptionMap>(OptionMap{{0, "Off"}})) << type;
  const PatchController bBlock = subPage(1);
  EXPECT_TRUE(destMenu(bBlock, "fx/1/ctrl/2", "fx/1/type", 58));
  // A block under fx/1 ignores a change at fx/type: no options are configured at all, which
  // differs from a menu that holds just Off.
  EXPECT_FALSE(destMenu(bBlock, "fx/1/ctrl/2", "fx/type", 58));
}

TEST(XVMFXPanel, EveryPanelBuildsForTheXV5080) {
  for (int index = -1; index <= 2; ++index) {
    const PatchController page = xvMFXController(index, xv5080CtrlConfig());
    // Effects: slots, menu, dimming, the select's three, B/C dimming, 64 slot bindings.
    EXPECT_EQ(fields(page).effects.size(), 3u + 3u + (index > 0 ? 1u : 0u) + 64u) << index;
  }
  EXPECT_NO_THROW(xvChorusController());
  EXPECT_NO_THROW(xvReverbController());
}

}  // namespace XVFxPagesTests
