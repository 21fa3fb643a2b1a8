/*
 * Checks the performance pages as data: each test takes a page, item or option list from the
 * controller namespace and asserts on its builders, effects, menus or layout. To test behaviour, a
 * hand-built state goes through one effect, and the changes that come back are compared as text
 * such as "setValue(_bank, 3)". To test structure, a recursive walk turns a page tree into full
 * parameter paths, which are then compared with the paths of the parameter tables. Effects, rows
 * and sub-pages are mostly addressed by position, so reordering them in a page definition breaks
 * these tests even when nothing else changes. The tests share helpers but no mutable state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080PerfPages.h"
#include "Velkor/JP8080/JP8080VoicePages.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080PerfPagesTests {

using namespace zv;
using namespace Velkor::JP8080;
using namespace PageEffects;
using zv::sp::i;
using zv::testing::answer;
namespace PC = Velkor::JP8080::Perf::Controller;
using Event = PatchControllerState::Event;
using Builder = PatchControllerBuilder;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Builds a state whose event reports every supplied value as changed. Value keys are full paths,
// while the prefix and index say which part or voice the page under test stands for.
PatchControllerState valuesState(SynthPathInts values, std::optional<SynthPath> prefix = std::nullopt, int index = 0) {
  // The keys have to be taken before the return statement, because the values are moved into the
  // state there and the order in which arguments are evaluated is not fixed.
  const auto keys = values.keys();
  return stateOf(Event::valuesChange(keys), std::move(values), std::move(prefix), index);
}

/// The texts of an option span in key order; empty for anything else.
Strings optionTexts(const PatchControllerConfigParam& param) {
  Strings out;
  if (const auto* s = param.get<PatchControllerConfigParam::Span>(); s && s->span.isOptions()) {
    for (const auto& [k, text] : s->span.options()) out.push_back(text);
  }
  return out;
}

// Nullopt means the parameter is not of the full-path kind, so the tests can tell a list looked up
// by path from an inline option list.
std::optional<SynthPath> fullPathOf(const PatchControllerConfigParam& param) {
  if (const auto* f = param.get<PatchControllerConfigParam::FullPath>()) return f->path;
  return std::nullopt;
}

/// A page's prefix at an index, under its parent's.
SynthPath prefixAt(const std::optional<PatchControllerPrefix>& prefix, const SynthPath& parent, int index) {
  // A page without a prefix adds nothing, so its children continue from the parent's path. The
  // fixed kind ignores the index, the index kind appends it, and the select kind uses it to pick
  // from a list, where at() throws if the index is out of range.
  if (!prefix) return parent;
  return std::visit(Overloaded{
                        [&](const PatchControllerPrefix::Fixed& f) { return parent + f.path; },
                        [&](const PatchControllerPrefix::Index& f) { return parent + f.path + SynthPath{i(index)}; },
                        [&](const PatchControllerPrefix::IndexFn& f) { return parent + f.fn(index); },
                        [&](const PatchControllerPrefix::Select& f) { return parent + f.paths.at(static_cast<std::size_t>(index)); },
                    },
                    prefix->kind);
}

// Collects basic items that have a path. Switchers and items known only by an id, such as the
// morph edit switch, are left out, because they name no parameter in the page's own tree.
void addRows(std::vector<SynthPath>& out, const std::vector<PatchControllerBuilderRow>& rows, const SynthPath& prefix) {
  for (const auto& row : rows) {
    for (const auto& item : row.items) {
      if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) out.push_back(prefix + *basic->path);
    }
  }
}

/// Every item path and edit-menu path a page and the pages it holds reach, as full paths.
void reachedPaths(std::vector<SynthPath>& out, const PatchController& page, const SynthPath& parent, int index) {
  const PatchController::Builders* builders = nullptr;
  const PatchController::Effects* effects = nullptr;
  SynthPath prefix;
  // Both page kinds yield a prefix, builders and effects, so the code after this branch treats
  // them alike. The paged kind also descends into its sub-pages here, before its own builders are
  // walked.
  if (const auto* f = page.patchFields()) {
    prefix = prefixAt(f->prefix, parent, index);
    builders = &f->builders;
    effects = &f->effects;
  } else if (const auto* f = page.pagedFields()) {
    prefix = prefixAt(f->prefix, parent, index);
    builders = &f->builders;
    effects = &f->effects;
    const auto* map = f->pages.get<PatchControllerPageSetup::Map>();
    // The map is null for another kind of page setup, and the condition then ends the loop before
    // the map is read.
    for (std::size_t k = 0; map && k < map->keys.size(); ++k) {
      const auto& key = map->keys[k];
      // The sub-page index comes from the last element of its key, not from its position: "part/1"
      // gives 1, while "voice/mod" ends in a name and gives 0. This is how one shared part page is
      // walked once for each part.
      const int sub = key.back().isIndex() ? static_cast<int>(key.back().index()) : 0;
      reachedPaths(out, *f->pages.page(static_cast<int>(k)), prefix, sub);
    }
  } else {
    // The failure is recorded without stopping the test, so the return is needed: builders and
    // effects are still null here and are dereferenced below.
    ADD_FAILURE() << "a page of an unexpected kind";
    return;
  }
  for (const auto& b : *builders) {
    if (const auto* pn = b.get<Builder::Panel>()) addRows(out, pn->items, prefix + pn->prefix);
    // A grid's own prefix is optional, and an absent one counts as the empty path.
    if (const auto* g = b.get<Builder::Grid>()) addRows(out, g->items, prefix + g->prefix.value_or(SynthPath{}));
    // A single child inherits this page's index, whereas repeated children each get theirs from
    // childIndex, which is given the page's index and the child's position.
    if (const auto* c = b.get<Builder::Child>()) reachedPaths(out, *c->child, prefix, index);
    if (const auto* cs = b.get<Builder::Children>()) {
      for (int k = 0; k < cs->count; ++k) reachedPaths(out, *cs->child, prefix, cs->childIndex(index, k));
    }
  }
  for (const auto& e : *effects) {
    if (const auto* m = e.get<PatchControllerEffect::EditMenu>(); m && m->pathsFn) {
      // Menu paths are relative to the page, like item paths, so they get the same prefix. A path
      // that is both on a panel and in a menu is therefore added twice.
      for (const auto& path : m->pathsFn(index)) out.push_back(prefix + path);
    }
  }
}

// The yardstick for the walked paths: the common and voice modulator tables once each, and the
// part and voice tables under indexes 0 and 1. Being a set, it checks membership and not how often
// a path occurs.
std::set<SynthPath> perfParameterPaths() {
  std::set<SynthPath> out;
  const auto add = [&](const SynthPath& prefix, const Parms& parms) {
    for (const auto& path : parms.paths()) out.insert(prefix + path);
  };
  add({sp::common}, jp8080PerfCommonParms());
  add({sp::voice, sp::mod}, jp8080VoiceModParms());
  for (int n = 0; n < 2; ++n) {
    add({sp::part, i(n)}, jp8080PerfPartParms());
    add({sp::patch, i(n)}, jp8080VoiceParms());
  }
  return out;
}

// An item without a label and an item that is not basic both read as an empty string.
std::string labelOf(const PatchControllerPanelItem& item) {
  if (const auto* b = item.get<PatchControllerPanelItem::Basic>()) return b->label.value_or("");
  return "";
}

}  // namespace

TEST(JP8080PerfPages, PartSettingsPageAndBankList) {
  const auto& page = PC::partCommon();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  EXPECT_EQ(prefixAt(f.prefix, {}, 1), p("part/1"));
  EXPECT_EQ(f.color, 2);
  EXPECT_FALSE(f.border);
  EXPECT_TRUE(f.layout.empty());
  // The bank and program tests below pick these six by position: 0 sets up the bank list, 1 shows
  // the bank, 2 writes it, 3 dims the program control, and 4 and 5 refresh the program list.
  EXPECT_EQ(f.effects.size(), 6u);
  EXPECT_EQ(rowsOf(builder(page, "")),
            (std::vector<Strings>{{"Bank#_bank", "Program@_number", "Channel@_channel"},
                                  {"Transpose@_transpose", "Delay Sync@_delay_sync", "LFO Sync@_lfo_sync", "Chorus Sync@_chorus_sync"}}));

  const auto& opts = PC::bankOptions();
  // One flat list covers all banks: In Perf at 0, User at 1, Preset 1 to 3 at 2 to 4, and Card 1
  // to 64 at 5 to 68, which makes 1 + 1 + 3 + 64 = 69.
  ASSERT_EQ(opts.size(), 69u);
  EXPECT_EQ(opts[0], "In Perf");
  EXPECT_EQ(opts[1], "User");
  EXPECT_EQ(opts[2], "Preset 1");
  EXPECT_EQ(opts[4], "Preset 3");
  EXPECT_EQ(opts[5], "Card 1");
  EXPECT_EQ(opts[68], "Card 64");
  EXPECT_EQ(answer(f.effects[0], valuesState({})), (Strings{"configCtrl(_bank, span options)"}));
}

TEST(JP8080PerfPages, BankSelectorFollowsAndWritesBankAndGroup) {
  const auto& f = fields(PC::partCommon());
  const SynthPath pre = p("part/1");
  struct Case {
    std::optional<int> bank, group;
    int shown;
  };
  // The shown option folds bank and group into one list position: bank 2 shows 2 + group and bank
  // 3 shows 5 + group, so bank 3 with group 63 gives 68. Pairs that have no entry, such as bank 2
  // with group 5 or bank 1 with group 2, fall back to 0.
  const Case cases[] = {{0, 0, 0},           {1, 0, 1}, {2, 2, 4}, {3, 63, 68}, {2, 5, 0}, {2, 1, 3}, {1, 2, 0}, {2, std::nullopt, 2},
                        {std::nullopt, 3, 0}};
  for (const auto& c : cases) {
    SynthPathInts values;
    if (c.bank) values.set(pre + p("bank"), *c.bank);
    if (c.group) values.set(pre + p("group"), *c.group);
    // An absent value counts as 0.
    const auto state = valuesState(values, pre, 1);
    EXPECT_EQ(answer(f.effects[1], state), (Strings{"setValue(_bank, " + std::to_string(c.shown) + ")"}))
        << c.bank.value_or(-1) << "," << c.group.value_or(-1);
  }

  const auto state = valuesState({{pre + p("bank"), 0}}, pre, 1);
  // The reverse mapping: option 3 is bank 2 with group 3 - 2 = 1, and option 14 is bank 3 with
  // group 14 - 5 = 9. An option beyond the list, such as 200, writes bank 0 and group 0. The group
  // is written even when it is 0, so that an old group doesn't linger under the new bank.
  const struct {
    int picked;
    std::string written;
  } picks[] = {{3, "_bank=2 _group=1"}, {14, "_bank=3 _group=9"}, {5, "_bank=3 _group=0"},
               {0, "_bank=0 _group=0"}, {1, "_bank=1 _group=0"},  {200, "_bank=0 _group=0"}};
  for (const auto& pick : picks) {
    // The picked value is keyed by the control's own relative path, while the values in the state
    // carry the full part prefix.
    EXPECT_EQ(answer(f.effects[2], state, {{p("bank"), pick.picked}}), (Strings{"patchChange(params " + pick.written + ")"}))
        << pick.picked;
  }
  const auto* control = f.effects[2].get<PatchControllerEffect::ControlChange>();
  ASSERT_NE(control, nullptr);
  // One control writes two parameters, so the effect has to declare both of them as controlled.
  EXPECT_EQ(control->controlledPaths, (std::optional<std::vector<SynthPath>>(std::vector<SynthPath>{p("bank"), p("group")})));

  // Among banks 0 to 3, only bank 0, shown as "In Perf", dims the program control; the others send
  // the same change with false, which lifts an earlier dimming.
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(answer(f.effects[3], valuesState({{pre + p("bank"), b}}, pre, 1)),
              (Strings{"dimItem(" + std::string(b == 0 ? "true" : "false") + ", _number, 0)"}))
        << b;
  }
}

TEST(JP8080PerfPages, ProgramOptionsFollowTheBank) {
  // With no values at all the bank counts as 0, which has no programs to list: there are neither
  // option texts nor a path to look names up by. A group beside bank 0 makes no difference.
  EXPECT_TRUE(optionTexts(PC::programOptions({})).empty());
  EXPECT_FALSE(fullPathOf(PC::programOptions({})));
  EXPECT_TRUE(optionTexts(PC::programOptions({{p("bank"), 0}, {p("group"), 2}})).empty());
  // The user bank carries no inline texts; its names are referred to by the full path patch/name.
  EXPECT_EQ(fullPathOf(PC::programOptions({{p("bank"), 1}})), p("patch/name"));

  const auto preset3 = optionTexts(PC::programOptions({{p("bank"), 2}, {p("group"), 2}}));
  ASSERT_EQ(preset3.size(), 128u);
  EXPECT_EQ(preset3.front(), "A11: Culture Bass");
  EXPECT_EQ(preset3.back(), "B88: Pulsing Sweep");
  // Bank 2 without a group reads preset bank 1.
  const auto preset1 = optionTexts(PC::programOptions({{p("bank"), 2}}));
  ASSERT_EQ(preset1.size(), 128u);
  // Programs are labelled in rows of eight, so position 8 is the first of the second row: 0 to 7
  // are A11 to A18, and 8 is A21.
  EXPECT_EQ(preset1[8], "A21: " + std::string(jp8080PresetNames()[0][8]));
  // A preset group past the last preset bank gives an empty result instead of another bank's
  // names.
  EXPECT_TRUE(optionTexts(PC::programOptions({{p("bank"), 2}, {p("group"), 5}})).empty());
  EXPECT_FALSE(fullPathOf(PC::programOptions({{p("bank"), 2}, {p("group"), 5}})));

  // Card programs show a plain number in place of a name. Position 63 is 7 * 8 + 7, the last of
  // bank A, so it reads "A88: 64", and position 127 closes bank B as "B88: 128".
  const auto card = optionTexts(PC::programOptions({{p("bank"), 3}, {p("group"), 40}}));
  ASSERT_EQ(card.size(), 128u);
  EXPECT_EQ(card.front(), "A11: 1");
  EXPECT_EQ(card[63], "A88: 64");
  EXPECT_EQ(card.back(), "B88: 128");

  // The page's selector effects: one follows `bank` and `group`, one new descriptions.
  const auto& f = fields(PC::partCommon());
  const SynthPath pre = p("part/0");
  EXPECT_EQ(answer(f.effects[4], valuesState({{pre + p("bank"), 1}, {pre + p("group"), 0}}, pre)),
            (Strings{"configCtrl(_number, full _patch_name)"}));
  // This state reports changed descriptions instead of changed values, but still carries the bank,
  // since the effect needs it to choose the list. The last check feeds the same effect a plain
  // value change and expects no answer, so the two refresh effects don't both respond to one
  // event.
  PatchControllerState params(Event::paramsChange({p("patch/name")}), pre, {}, SynthPathInts{{pre + p("bank"), 1}}, {}, {});
  EXPECT_EQ(answer(f.effects[5], params), (Strings{"configCtrl(_number, full _patch_name)"}));
  EXPECT_TRUE(answer(f.effects[5], valuesState({{pre + p("bank"), 1}}, pre)).empty());
}

TEST(JP8080PerfPages, MorphEditSwitch) {
  const auto& item = PC::morphEditItem();
  const auto* basic = item.get<PatchControllerPanelItem::Basic>();
  ASSERT_NE(basic, nullptr);
  EXPECT_TRUE(basic->control.get<PatchControllerControl::Switsch>());
  EXPECT_EQ(basic->label, std::optional<std::string>("Morph Edit"));
  // The switch has an id and no path, so the control isn't bound to a parameter under the part's
  // prefix; the effects checked below carry its value both ways.
  EXPECT_FALSE(basic->path);
  EXPECT_EQ(basic->id, std::optional<SynthPath>(p("morph/mode")));

  const auto& effects = PC::morphEditEffects();
  ASSERT_EQ(effects.size(), 3u);
  const auto* setup = effects[0].get<PatchControllerEffect::Setup>();
  ASSERT_NE(setup, nullptr);
  ASSERT_EQ(setup->changes.size(), 1u);
  const auto* config = setup->changes[0].get<PatchControllerAttrChange::ConfigCtrl>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->path, p("morph/mode"));
  EXPECT_EQ(optionTexts(config->param), (Strings{"Off", "Velo", "Ctrl"}));

  // Under a part's prefix the mode is still written at its own full path.
  const auto state = valuesState({}, p("part/1"), 1);
  EXPECT_EQ(answer(effects[1], state, {{p("morph/mode"), 2}}), (Strings{"unprefixedPatchChange(params _morph_mode=2)"}));
  // When the control supplies no value, mode 0, "Off", is written.
  EXPECT_EQ(answer(effects[1], state, {}), (Strings{"unprefixedPatchChange(params _morph_mode=0)"}));
  // The mode is read at its bare path as well, even though the state stands for part 1. Reading
  // and writing must agree on this, or the switch would show something other than what it wrote.
  EXPECT_EQ(answer(effects[2], valuesState({{p("morph/mode"), 1}}, p("part/1"), 1)), (Strings{"setValue(_morph_mode, 1)"}));
}

TEST(JP8080PerfPages, PartPageMovesEveryChildToThePart) {
  const auto& page = PC::partPage();
  const auto& f = fields(page);
  // The page has no prefix of its own because its children live in different trees: the subpart
  // under part, the other three under patch. Each child applies its own prefix from the index it
  // is sent.
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(builderIds(page), (Strings{"subpart", "voice", "amp", "button"}));
  EXPECT_EQ(onIndex(page, 1), (Strings{"setIndex(subpart, 1)", "setIndex(voice, 1)", "setIndex(amp, 1)", "setIndex(button, 1)"}));
  // One index effect comes first, followed by the three of the morph switch, which is why the
  // checks below start at position 1.
  ASSERT_EQ(f.effects.size(), 4u);
  EXPECT_EQ(f.layout.size(), 4u);
  // The three after the index effect are the morph switch's, and write the mode without the part's prefix.
  EXPECT_EQ(answer(f.effects[1], valuesState({})), (Strings{"configCtrl(_morph_mode, span options)"}));
  EXPECT_EQ(answer(f.effects[2], valuesState({}, p("part/1"), 1), {{p("morph/mode"), 1}}),
            (Strings{"unprefixedPatchChange(params _morph_mode=1)"}));
  EXPECT_EQ(answer(f.effects[3], valuesState({{p("morph/mode"), 2}})), (Strings{"setValue(_morph_mode, 2)"}));

  // At index 1 the amp page's Level in mode 0 writes the lower voice's level.
  const auto& amp = child(page, "amp");
  const SynthPath ampPrefix = prefixAt(fields(amp).prefix, {}, 1);
  EXPECT_EQ(ampPrefix, p("patch/1/amp"));
  // The mode is stored under its full path, outside the amp prefix, and still decides which
  // parameter the knob writes. With mode 0 the change is "level" relative to patch/1/amp, which
  // makes patch/1/amp/level.
  const auto state = valuesState({{p("morph/mode"), 0}}, ampPrefix, 1);
  EXPECT_EQ(onControl(amp, p("level"), state, {{p("level"), 90}}), (Strings{"patchChange(params _level=90)"}));
  EXPECT_EQ(prefixAt(fields(child(page, "subpart")).prefix, {}, 1), p("part/1"));
  EXPECT_EQ(prefixAt(fields(child(page, "voice")).prefix, {}, 1), p("patch/1"));
  EXPECT_EQ(prefixAt(fields(child(page, "button")).prefix, {}, 1), p("patch/1"));
}

TEST(JP8080PerfPages, EditButtonCopiesAVoiceBetweenParts) {
  const auto& page = PC::voicePatchButton();
  EXPECT_EQ(builderIds(page), (Strings{"button"}));
  const auto* panel = builder(page, "button").get<Builder::Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->color, 3);
  ASSERT_EQ(panel->items.size(), 1u);
  ASSERT_EQ(panel->items[0].items.size(), 1u);
  EXPECT_EQ(labelOf(panel->items[0].items[0]), "Edit");

  const auto& m = menu(page, "JP8080VoicePatch");
  EXPECT_EQ(m.path, std::optional<SynthPath>(p("button")));
  const auto paths = m.pathsFn(1);
  // The menu's paths hold no voice index, so a copy taken at one voice can be pasted into the
  // other.
  EXPECT_EQ(paths, jp8080VoiceParms().paths());
  EXPECT_EQ(paths.size(), 148u);
  EXPECT_FALSE(m.init);
  EXPECT_FALSE(m.rand);
  ASSERT_EQ(m.items.size(), 1u);
  const auto* popover = m.items[0].get<PatchControllerMenuItem::FilePopover>();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->title, "Load/Save");
  EXPECT_EQ(popover->path, p("patch"));

  // Copy the lower voice, paste into the upper one: every voice value arrives.
  SynthPathInts lower;
  int v = 1;
  // The values run 1 to 99, then 0, then 1 to 48 across the 148 paths. Neighbouring paths always
  // differ, so a shift by one place would show up.
  for (const auto& path : paths) lower.set(p("patch/1") + path, v++ % 100);
  const auto pasted = copyPaste(m, stateOf(Event::initialize(), lower, p("patch/1"), 1), m, 0);
  // Equal sizes rule out extra keys, which the loop over the expected paths would not notice. The
  // pasted keys are relative, while the source values are looked up under patch/1.
  ASSERT_EQ(pasted.keys().size(), paths.size());
  for (const auto& path : paths) EXPECT_EQ(pasted[path], lower[p("patch/1") + path]) << path.stringPath();
}

TEST(JP8080PerfPages, TwoUpPage) {
  const auto& page = PC::twoUp();
  // One child page is shown twice, and the index alone makes it the upper or the lower voice, in
  // both its prefix and its button label.
  ASSERT_EQ(builderIds(page), (Strings{"pal*2"}));
  const auto* pals = fields(page).builders[0].get<Builder::Children>();
  ASSERT_NE(pals, nullptr);
  const auto& palette = *pals->child;
  EXPECT_EQ(prefixAt(fields(palette).prefix, {}, 1), p("patch/1"));
  EXPECT_EQ(onIndex(palette, 0), (Strings{"setCtrlLabel(_button, Upper)"}));
  EXPECT_EQ(onIndex(palette, 1), (Strings{"setCtrlLabel(_button, Lower)"}));
  // Only the lookup of the menu is tested here; its result is discarded.
  EXPECT_NO_THROW(menu(palette, "JP8080VoiceUp"));

  const auto& compact = PC::twoUpVoice();
  const auto& f = fields(compact);
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(f.color, 3);
  EXPECT_EQ(builderIds(compact), (Strings{"pitch", "eq", "filter", "amp", "velo", "osc0", "osc1", "osc", "lfo0", "lfo1"}));
  EXPECT_EQ(rowsOf(builder(compact, "velo")), (std::vector<Strings>{{"Velo@_velo_on"}}));
  ASSERT_EQ(f.effects.size(), 132u);
  EXPECT_EQ(f.layout.size(), 6u);
  // Only the mode knob bindings: no effect relabels or hides the oscillator controls.
  std::vector<SynthPath> bound;
  for (const auto& e : f.effects) {
    if (const auto* c = e.get<PatchControllerEffect::ControlChange>()) bound.push_back(c->path);
    if (const auto* c = e.get<PatchControllerEffect::Change>()) {
      // Effects run as functions can't be inspected, so each is called with waves 0 to 7 on both
      // oscillators and osc/1/ext set to 1. A relabelling or dimming tied to one particular wave
      // is caught as well.
      for (int w = 0; w < 8; ++w) {
        for (const auto& change : c->fn(valuesState({{p("osc/0/wave"), w}, {p("osc/1/wave"), w}, {p("osc/1/ext"), 1}}), {})) {
          EXPECT_FALSE(change.get<PatchControllerAttrChange::SetCtrlLabel>()) << zv::testing::describe(change);
          EXPECT_FALSE(change.get<PatchControllerAttrChange::DimItem>()) << zv::testing::describe(change);
        }
      }
    }
  }
  // Both sides are lists, so the order of the bindings and any repeated binding count, not just
  // which paths appear.
  EXPECT_EQ(bound, Voice::Controller::commonModeKnobPaths());
  // Knobs the page binds but does not hold (the effect and delay levels) leave it whole.
  std::vector<SynthPath> items;
  // The walk starts with an empty parent and this page has no prefix, so the collected paths are
  // relative to the voice and can be compared with bare names such as "fx/level".
  reachedPaths(items, compact, {}, 0);
  for (const char* absent : {"fx/level", "delay/time", "delay/feedback", "delay/level"}) {
    EXPECT_EQ(std::count(items.begin(), items.end(), p(absent)), 0) << absent;
  }
}

TEST(JP8080PerfPages, VoiceModulatorPage) {
  const auto& page = PC::voiceMod();
  const auto& f = fields(page);
  // Index 1 still gives the same path, because there is a single voice modulator, shared by both
  // parts.
  EXPECT_EQ(prefixAt(f.prefix, {}, 1), p("voice/mod"));
  EXPECT_TRUE(f.effects.empty());
  EXPECT_EQ(builderIds(page),
            (Strings{"on", "ens", "delay", "algo", "mix", "pan", "ctrl", "noise", "gate", "robot", "morph", "char", "top", "bottom"}));
  std::vector<SynthPath> reached;
  reachedPaths(reached, page, {}, 0);
  std::vector<SynthPath> params;
  for (const auto& path : jp8080VoiceModParms().paths()) params.push_back(p("voice/mod") + path);
  ASSERT_EQ(params.size(), 41u);
  EXPECT_EQ(std::set<SynthPath>(reached.begin(), reached.end()), std::set<SynthPath>(params.begin(), params.end()));
  // Comparing sets would hide a parameter that is placed twice. Together with the count of 41, it
  // means that each parameter is reached exactly once.
  EXPECT_EQ(reached.size(), 41u);

  // Returns the full path of the first item with the label in the named panel's first row. The
  // panel is needed as well because labels such as "Level" repeat across panels. A failed lookup
  // gives "?", which matches none of the expected paths and so fails as an ordinary mismatch.
  const auto labelled = [&](const std::string& id, const std::string& label) -> std::string {
    for (const auto& b : f.builders) {
      const auto* pn = b.get<Builder::Panel>();
      if (!pn || pn->id != id) continue;
      for (const auto& item : pn->items[0].items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        if (basic && basic->label == label) return (p("voice/mod") + pn->prefix + *basic->path).stringPath();
      }
    }
    return "?";
  };
  const struct {
    const char* panel;
    const char* label;
    const char* path;
  } cases[] = {
      {"char", "Char 1", "/voice/mod/character/0"},
      {"char", "2", "/voice/mod/character/1"},
      {"char", "12", "/voice/mod/character/11"},
      {"ens", "Level", "/voice/mod/chorus/level"},
      {"delay", "Level", "/voice/mod/delay/level"},
      {"pan", "Level", "/voice/mod/level"},
      {"noise", "Level", "/voice/mod/noise/level"},
      {"robot", "Level", "/voice/mod/robot/level"},
      {"gate", "Gate Thresh", "/voice/mod/gate/threshold"},
      {"morph", "Thresh", "/voice/mod/morph/threshold"},
      {"robot", "Ctrl", "/voice/mod/robot/ctrl"},
      {"morph", "Vocal Morph", "/voice/mod/morph/ctrl"},
      {"algo", "Ext>Voc", "/voice/mod/ext/voice"},
      {"algo", "Ext>Inst", "/voice/mod/ext/instr"},
  };
  for (const auto& c : cases) EXPECT_EQ(labelled(c.panel, c.label), c.path) << c.panel << " " << c.label;

  ASSERT_EQ(f.layout.size(), 1u);
  const auto* grid = f.layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows.size(), 6u);
  const std::vector<std::vector<LayoutKeyWeight>> rows{{{"top", 1}},
                                                       {{"on", 2}, {"ens", 3.5}, {"delay", 5}},
                                                       {{"algo", 3}, {"mix", 3}, {"pan", 2}, {"ctrl", 3}},
                                                       {{"noise", 2}, {"gate", 1}, {"robot", 3}, {"morph", 3}},
                                                       {{"char", 1}},
                                                       {{"bottom", 1}}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(grid->rows[r].row, rows[r]) << r;
    EXPECT_EQ(grid->rows[r].height, 1.0) << r;
  }
}

TEST(JP8080PerfPages, PerformancePage) {
  const auto& page = PC::controller();
  const auto* f = page.pagedFields();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->prefix);
  EXPECT_FALSE(f->color);
  Strings ids;
  for (const auto& b : f->builders) {
    const auto* pn = b.get<Builder::Panel>();
    ASSERT_NE(pn, nullptr);
    ids.push_back(pn->id);
  }
  EXPECT_EQ(ids, (Strings{"switch", "mode", "key", "arp", "trig"}));
  const auto* sw = f->builders[0].get<Builder::Panel>();
  const auto* switcher = sw->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->options, (Strings{"Upper", "Lower", "Voice Mod", "2-Up"}));
  EXPECT_EQ(sw->color, 1);
  EXPECT_TRUE(sw->clearBG);

  std::vector<std::size_t> counts;
  // Counting starts at the third panel, the key panel, so the switch and mode panels are passed
  // over.
  for (std::size_t k = 2; k < 5; ++k) counts.push_back(f->builders[k].get<Builder::Panel>()->items.at(0).items.size());
  EXPECT_EQ(counts, (std::vector<std::size_t>{8, 6, 4}));

  // Unlike the lookup in the voice modulator test, this one returns all matches, so a label used
  // twice in a panel fails the comparison. "Dest" occurs in both the arp and the trig panel, and
  // the two must lead to different parameters.
  const auto labelled = [&](std::size_t panel, const std::string& label) {
    Strings out;
    const auto* pn = f->builders[panel].get<Builder::Panel>();
    for (const auto& item : pn->items[0].items) {
      const auto* basic = item.get<PatchControllerPanelItem::Basic>();
      if (basic && basic->label == label) out.push_back((pn->prefix + *basic->path).stringPath());
    }
    return out;
  };
  EXPECT_EQ(labelled(2, "Split Pt"), (Strings{"/common/split/pt"}));
  EXPECT_EQ(labelled(3, "Arp"), (Strings{"/common/arp/on"}));
  EXPECT_EQ(labelled(3, "Dest"), (Strings{"/common/arp/dest"}));
  EXPECT_EQ(labelled(4, "Dest"), (Strings{"/common/trigger/dest"}));
  EXPECT_EQ(labelled(4, "Indiv Trig"), (Strings{"/common/trigger/on"}));

  EXPECT_EQ(f->effects.size(), 3u);
  ASSERT_EQ(f->layout.size(), 1u);
  const auto* grid = f->layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  std::vector<double> heights;
  for (const auto& row : grid->rows) heights.push_back(row.height);
  EXPECT_EQ(heights, (std::vector<double>{1.0, 1.0, 7.0}));
  EXPECT_EQ(grid->rows[2].row, (std::vector<LayoutKeyWeight>{{"page", 16}}));

  const auto* map = f->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_NE(map, nullptr);
  // The keys follow the order of the switcher's options: Upper, Lower, Voice Mod, 2-Up. Four keys
  // are served by three pages, since positions 0 and 1 return the same page object and are told
  // apart by the index that ends their key.
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{p("part/0"), p("part/1"), p("voice/mod"), p("up/voice")}));
  EXPECT_EQ(map->pages.size(), 3u);
  EXPECT_EQ(f->pages.page(0).get(), f->pages.page(1).get());
  // The mapped pages are compared with the standalone ones by builder ids, which checks the wiring
  // without repeating their contents.
  EXPECT_EQ(builderIds(*f->pages.page(0)), builderIds(PC::partPage()));
  EXPECT_EQ(builderIds(*f->pages.page(2)), builderIds(PC::voiceMod()));
  EXPECT_EQ(builderIds(*f->pages.page(3)), builderIds(PC::twoUp()));
}

TEST(JP8080PerfPages, EveryPathNamesAPerformanceParameter) {
  std::vector<SynthPath> reached;
  // Starts at the root with an empty prefix, so the collected paths are complete and can be looked
  // up directly in the parameter set.
  reachedPaths(reached, PC::controller(), {}, 0);
  const auto params = perfParameterPaths();
  std::set<SynthPath> seen;
  for (const auto& path : reached) {
    // This check runs one way: each path on a page must be a parameter, but a parameter missing
    // from all pages passes. The named paths below cover part of that gap, and also guard against
    // a walk that collects too little and would otherwise succeed.
    EXPECT_TRUE(params.count(path)) << path.stringPath();
    seen.insert(path);
  }
  // Both parts are reached through the one part page, and both voices through the 2-Up page.
  for (const char* path : {"part/0/number", "part/1/chorus/sync", "patch/0/amp/level", "patch/1/amp/level", "patch/1/filter/cutoff",
                           "voice/mod/character/11", "common/trigger/src/note"}) {
    EXPECT_TRUE(seen.count(p(path))) << path;
  }
}

}  // namespace JP8080PerfPagesTests
