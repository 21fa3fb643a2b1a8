/*
 * Checks the performance editor pages: which pages and panels a configuration yields, and how a
 * part's bank select is shown and sent. Helpers dig panels, children and rows out of a built page
 * and turn them into short strings, so that expectations read as text. Small configurations stand
 * beside the real XV-5080 one, because the pages depend on the parameters that the performance
 * truss lists. For the part page, the helpers run its effects directly on a made-up state, without
 * a user interface. The display effects map MSB, LSB and program to menu choices, and the control
 * effects map a choice back to parameter changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVPerfEditor.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVPerfEditorTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::answer;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using State = PatchControllerState;

namespace {

SynthPath at(const std::string& text) { return SynthPath::parsePath(text); }
// Drops the first character, the leading separator, so that results can be written like the input
// of at().
std::string txt(const SynthPath& path) { return path.stringPath().substr(1); }

// Builds a truss that has just the listed parameters. Pages that ask whether a parameter exists
// can thus be tested with a few paths.
std::shared_ptr<const PatchTruss> fixtureTruss(const std::vector<std::string>& paths) {
  Parms parms;
  int b = 0;
  // Numbers the parameters from 0 without gaps, so that after the loop b is also the size passed
  // to the truss.
  for (const auto& p : paths) parms.push_back(Parm::make(std::nullopt, at(p), b++));
  return std::make_shared<const SinglePatchTruss>(SinglePatchTruss::compact("fixture", parms, std::nullopt, b));
}

/// 16 parts with decay, vibrato and scale tunings, and two short preset lists.
const CtrlConfig& sixteenParts() {
  static const CtrlConfig config = [] {
    CtrlConfig c;
    // One decay, one scale tuning and one effect type are enough: part 0 speaks for all parts.
    // With no fx/2 path the second effects page goes unlisted.
    std::vector<std::string> paths{"part/0/decay", "part/0/scale/tune/0", "fx/0/type"};
    for (int n = 0; n < 16; ++n) paths.push_back("part/" + std::to_string(n) + "/level");
    c.perfTruss = fixtureTruss(paths);
    // Short lists with known names, so that a test can write out the full expected menu. Groups
    // and presets outside them are missing on purpose, which exercises the fallbacks.
    c.partConfig.voicePartGroups = {{0, "---"}, {1, "User"}, {2, "Preset A"}};
    c.partConfig.rhythmPartGroups = {{0, "---"}, {1, "User"}};
    c.partConfig.voicePresets.emplace(at("preset/0"), OptionMap{{0, "Bright"}, {1, "Warm"}});
    c.partConfig.rhythmPresets.emplace(at("preset/0"), OptionMap{{0, "Kit"}});
    c.partCount = 16;
    return c;
  }();
  return config;
}

// The same 16 parts and short lists, but with a truss that has a third effect and neither decay
// nor scale tunings.
const CtrlConfig& threeFX() {
  static const CtrlConfig config = [] {
    // Works on a copy, so the shared static configuration stays as it was.
    CtrlConfig c = sixteenParts();
    c.perfTruss = fixtureTruss({"fx/0/type", "fx/2/type"});
    return c;
  }();
  return config;
}

// Returns a reference into the page, so the caller must keep the page in a variable. Throwing
// makes a wrong kind of page fail the test with a clear message.
const PatchController::Patch& fields(const PatchController& page) {
  const auto* patch = page.get<PatchController::Patch>();
  if (!patch) throw std::runtime_error("not a patch page");
  return *patch;
}

// Searches the page's own builders alone. A panel inside a child page has to be reached through
// childOf() first.
const Builder::Panel& panelOf(const PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return *p;
  }
  throw std::runtime_error("no panel " + id);
}

const PatchController& childOf(const PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<Builder::Child>(); c && c->id == id) return *c->child;
  }
  throw std::runtime_error("no child " + id);
}

std::vector<std::string> panelIds(const PatchController& page) {
  std::vector<std::string> out;
  for (const auto& b : fields(page).builders) {
    if (const auto* p = b.get<Builder::Panel>()) out.push_back(p->id);
  }
  return out;
}

/// "label@path", or "label#id" for an item without a path.
std::vector<std::string> describeRow(const PatchControllerBuilderRow& row) {
  // Items other than Basic are skipped, so the result can be shorter than the row. "#" marks a
  // control that isn't bound directly to a parameter.
  std::vector<std::string> out;
  for (const auto& item : row.items) {
    if (const auto* b = item.get<Item::Basic>()) {
      out.push_back(b->label.value_or("") + (b->path ? "@" + txt(*b->path) : "#" + (b->id ? txt(*b->id) : std::string("-"))));
    }
  }
  return out;
}

// Throws if the panel is missing or has no such row; the first row is the default.
std::vector<std::string> rowOf(const PatchController& page, const std::string& panel, std::size_t row = 0) {
  return describeRow(panelOf(page, panel).items.at(row));
}

const PatchController::Paged& pagedOf(const PatchController& page) {
  const auto* paged = page.get<PatchController::Paged>();
  if (!paged) throw std::runtime_error("not a paged page");
  return *paged;
}

// Expects the switcher to be the first item in the first row of the panel "switch"; another kind
// of item there throws.
std::vector<std::string> switcherOptions(const PatchController& editor) {
  for (const auto& b : pagedOf(editor).builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == "switch") {
      return std::get<Item::Switcher>(p->items.at(0).items.at(0).kind).options;
    }
  }
  throw std::runtime_error("no switcher");
}

// Keys come in the order of the switcher options, so the same position in both lists means the
// same page.
std::vector<std::string> pageKeys(const PatchController& editor) {
  std::vector<std::string> out;
  for (const auto& key : pagedOf(editor).pages.get<PatchControllerPageSetup::Map>()->keys) out.push_back(txt(key));
  return out;
}

/// A part page at `part/4` holding the given local values of the part.
State partState(const std::vector<std::pair<std::string, int>>& local, State::Event event = State::Event::initialize()) {
  // Callers write paths local to the part, such as "bank/hi"; the state holds them as
  // part/4/bank/hi, in line with its prefix.
  SynthPathInts values;
  for (const auto& [path, v] : local) values.set(at("part/4/" + path), v);
  State state(std::move(event), at("part/4"), {}, std::move(values), {}, {});
  // Set apart from the prefix, since index effects read this number and not the path. Both must
  // name the same part.
  state.index = 4;
  return state;
}

const PatchControllerEffects& coreEffects() {
  // Copied into the static, because the page that owns the effects is a temporary and is gone
  // after this line.
  static const PatchControllerEffects effects = fields(xvPerfPartCoreController(xv5080CtrlConfig())).effects;
  return effects;
}

/// Every answer of the `change`, setup and index effects of the core page on a state.
std::vector<std::string> runChanges(const State& state) {
  std::vector<std::string> out;
  for (const auto& effect : coreEffects()) {
    // Control effects are left out here: they react to the user and are tested through control().
    if (effect.get<Effect::Change>() || effect.get<Effect::Setup>()) {
      for (auto& line : answer(effect, state)) out.push_back(line);
    }
    // Index effects take just the number, so they are called directly instead of through answer().
    if (const auto* c = effect.get<Effect::IndexChange>()) {
      for (auto& line : describeAll(c->fn(state.index))) out.push_back(line);
    }
  }
  return out;
}

/// What moving the control at `id` to `value` sends.
std::vector<std::string> control(const std::string& id, int value, const State& state) {
  // Takes the first control effect for the id. The state supplies the current bank select, on
  // which the result depends.
  for (const auto& effect : coreEffects()) {
    const auto* c = effect.get<Effect::ControlChange>();
    if (c && c->path == at(id)) return answer(effect, state, PatchControllerControls{{at(id), value}});
  }
  throw std::runtime_error("no control " + id);
}

// Looks for a whole line, not a part of one.
bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string describeParam(const PatchControllerConfigParam& param) { return zv::testing::describe(param); }

OptionMap spanOptions(const PatchControllerConfigParam& param) {
  // Throws for other kinds of parameter, so an empty result really means an empty menu.
  const auto* span = param.get<PatchControllerConfigParam::Span>();
  if (!span || !span->span.isOptions()) throw std::runtime_error("not an option span");
  return span->span.options();
}

// Uses paths without the part/4 prefix, unlike partState(): the function under test takes the
// part's local values.
PatchControllerConfigParam program(int msb, int lsb, const CtrlConfig& config = xv5080CtrlConfig()) {
  return xvPerfPartProgramParam(SynthPathInts{{at("bank/hi"), msb}, {at("bank/lo"), lsb}}, config);
}

}  // namespace

TEST(XVPerfEditor, SwitcherListsCommonEffectsAndPartPairs) {
  const auto wide = xvPerfController(xv5080CtrlConfig());
  const auto options = switcherOptions(wide);
  // Common, FX and 16 pairs for 32 parts. Asserted, because the lines below index up to 17.
  ASSERT_EQ(options.size(), 18u);
  EXPECT_EQ(options[0], "Common");
  EXPECT_EQ(options[1], "FX");
  EXPECT_EQ(options[2], "1/2");
  EXPECT_EQ(options[17], "31/32");
  // After the two fixed pages, position 4 is pair 2, counted from 0, which the switcher shows as
  // "5/6".
  EXPECT_EQ(pageKeys(wide).size(), 18u);
  EXPECT_EQ(pageKeys(wide)[4], "part/2");

  const auto narrow = xvPerfController(sixteenParts());
  // Two fixed pages and 8 pairs for 16 parts.
  EXPECT_EQ(switcherOptions(narrow).size(), 10u);
  EXPECT_EQ(switcherOptions(narrow).back(), "15/16");

  const auto three = xvPerfController(threeFX());
  // The truss lists fx/2/type, so a page is inserted before the pairs and moves them on by one: 3
  // + 8 = 11.
  EXPECT_EQ(switcherOptions(three)[2], "FX2");
  EXPECT_EQ(pageKeys(three)[2], "fx/extra");
  EXPECT_EQ(switcherOptions(three).size(), 11u);
  // The table keeps the second effects page whether or not it is listed.
  EXPECT_TRUE(pagedOf(narrow).pages.get<PatchControllerPageSetup::Map>()->pages.count(at("fx/extra")));
}

TEST(XVPerfEditor, PartPairPageShowsTwoPartsByIndexMap) {
  const auto editor = xvPerfController(xv5080CtrlConfig());
  const auto& setup = pagedOf(editor).pages;
  // Option "5/6" is the fifth: key part/2.
  const auto page = setup.page(4);
  ASSERT_TRUE(page);
  const auto* children = fields(*page).builders.at(0).get<Builder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 2);
  // Pair number times two plus the child's place: 2 * 2 + 0 = 4 and 2 * 2 + 1 = 5, the parts
  // labelled 5 and 6.
  EXPECT_EQ(children->childIndex(2, 0), 4);
  EXPECT_EQ(children->childIndex(2, 1), 5);
  // The child is the part page: its core child edits `part/n`.
  const auto& core = childOf(*children->child, "core");
  // An index prefix, not a fixed one: the same child page serves all parts, and its index fills in
  // the n.
  EXPECT_TRUE(fields(core).prefix->get<PatchControllerPrefix::Index>());
  EXPECT_EQ(fields(core).prefix->get<PatchControllerPrefix::Index>()->path, at("part"));
}

TEST(XVPerfEditor, CommonPageBySize) {
  const auto wide = xvPerfCommonController(true);
  EXPECT_EQ(fields(wide).prefix->get<PatchControllerPrefix::Fixed>()->path, at("common"));
  // 32 voice reserves in panels of eight. The smaller page below needs two panels for 16.
  EXPECT_EQ(panelIds(wide), (std::vector<std::string>{"solo", "reserve0", "reserve1", "reserve2", "reserve3"}));
  EXPECT_EQ(rowOf(wide, "solo"),
            (std::vector<std::string>{"Solo Part@solo", "MFX Ctrl Ch@fx/ctrl/channel", "MFX Rcv MIDI 1@fx/ctrl/midi/0",
                                      "MFX Rcv MIDI 2@fx/ctrl/midi/1", "MFXA Src@fx/0/src", "MFXB Src@fx/1/src", "MFXC Src@fx/2/src",
                                      "Chorus Src@chorus/src", "Reverb Src@reverb/src"}));
  EXPECT_EQ(rowOf(wide, "reserve0").at(0), "Voice Rsrv 1@voice/reserve/0");
  EXPECT_EQ(rowOf(wide, "reserve0").at(1), "2@voice/reserve/1");
  // Panel 3, place 7: 3 * 8 + 7 = 31 in the path, counted from 0, and 32 on the label.
  EXPECT_EQ(rowOf(wide, "reserve3").at(7), "32@voice/reserve/31");

  const auto narrow = xvPerfCommonController(false);
  EXPECT_EQ(panelIds(narrow), (std::vector<std::string>{"solo", "reserve0", "reserve1"}));
  // The small page lacks the two MIDI receive switches and the sources of effects B and C.
  EXPECT_EQ(rowOf(narrow, "solo"), (std::vector<std::string>{"Solo Part@solo", "MFX Ctrl Ch@fx/ctrl/channel", "MFXA Src@fx/0/src",
                                                             "Chorus Src@chorus/src", "Reverb Src@reverb/src"}));
  EXPECT_EQ(rowOf(narrow, "reserve1").at(7), "16@voice/reserve/15");
}

TEST(XVPerfEditor, SecondEffectsPageHoldsMultiEffectsBAndC) {
  const auto page = xvPerfFX2Controller(threeFX());
  ASSERT_EQ(fields(page).builders.size(), 2u);
  const auto& b = childOf(page, "b");
  const auto& c = childOf(page, "c");
  // Effects count from 0 in paths, so B is fx/1 and C is fx/2; A, at fx/0, isn't on this page.
  EXPECT_EQ(fields(b).prefix->get<PatchControllerPrefix::Fixed>()->path, at("fx/1"));
  EXPECT_EQ(fields(c).prefix->get<PatchControllerPrefix::Fixed>()->path, at("fx/2"));
}

TEST(XVPerfPart, IndexReachesChildrenAndHidesReceiveBeyond16) {
  // Index 16 is the 17th part and the first whose receive panel is dimmed. No index goes to
  // "scale", since this model has no such child page.
  EXPECT_EQ(describeAll(xvPerfPartIndexChanges(16, xv5080CtrlConfig())),
            (std::vector<std::string>{"setIndex(core, 16)", "setIndex(rcv, 16)", "dimPanel(true, rcv, 0)"}));
  // Index 3 lies within the first 16, so the panel is undimmed explicitly. Without that it would
  // stay dimmed after a move from a higher part.
  EXPECT_EQ(describeAll(xvPerfPartIndexChanges(3, sixteenParts())),
            (std::vector<std::string>{"setIndex(core, 3)", "setIndex(rcv, 3)", "dimPanel(false, rcv, 0)", "setIndex(scale, 3)"}));

  // Without scale tunings the place is kept by an empty panel.
  const auto wide = xvPerfPartController(xv5080CtrlConfig());
  EXPECT_TRUE(panelOf(wide, "scale").items.at(0).items.empty());
  const auto narrow = xvPerfPartController(sixteenParts());
  const auto& scale = childOf(narrow, "scale");
  EXPECT_EQ(fields(scale).prefix->get<PatchControllerPrefix::Index>()->path, at("part"));
}

TEST(XVPerfPart, CorePanelsFollowTheModel) {
  const auto wide = xvPerfPartCoreController(xv5080CtrlConfig());
  // Type, Group and Program carry an id and no path. Their menu numbers differ from the stored
  // bank select, so effects translate in both directions.
  EXPECT_EQ(rowOf(wide, "on"), (std::vector<std::string>{"On@on", "Type#bank/hi", "Group#bank/lo", "Program#pgm/number", "Channel@channel",
                                                         "Level@level", "Mute@mute"}));
  EXPECT_EQ(rowOf(wide, "attack"), (std::vector<std::string>{"Attack@attack", "Release@release"}));
  const auto ids = panelIds(wide);
  EXPECT_FALSE(std::count(ids.begin(), ids.end(), "vib"));
  const auto& layout = fields(wide).layout.at(0);
  const auto* grid = layout.get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  // Row 2 is laid out without "vib", matching the missing panel above. A layout key without its
  // panel would have nothing to place.
  EXPECT_EQ(grid->rows.at(2).row, (std::vector<LayoutKeyWeight>{{"attack", 3}, {"velo", 2}}));

  const auto narrow = xvPerfPartCoreController(sixteenParts());
  EXPECT_EQ(rowOf(narrow, "attack"), (std::vector<std::string>{"Attack@attack", "Decay@decay", "Release@release"}));
  // The fixture lists decay but no vib path, and the vibrato panel is expected all the same.
  EXPECT_EQ(rowOf(narrow, "vib"), (std::vector<std::string>{"Vib Rate@vib/rate", "Vib Depth@vib/depth", "Vib Delay@vib/delay"}));
  const auto* narrowGrid = fields(narrow).layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(narrowGrid);
  EXPECT_EQ(narrowGrid->rows.at(2).row,
            (std::vector<LayoutKeyWeight>{{"attack", 3}, {"vib", 3}, {"velo", 2}}));
}

TEST(XVPerfPart, ReceiveAndScaleTunePages) {
  const auto rcv = xvPerfPartRcvController();
  // The receive settings live under midi/n and not under part/n, which is why they form a child
  // page with a prefix of its own.
  EXPECT_EQ(fields(rcv).prefix->get<PatchControllerPrefix::Index>()->path, at("midi"));
  const auto* grid = fields(rcv).builders.at(0).get<Builder::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->items.size(), 3u);
  for (const auto& row : grid->items) EXPECT_EQ(row.items.size(), 4u);
  EXPECT_EQ(describeRow(grid->items[2]).back(), "Velo Crv@velo/curve");

  const auto scale = xvPerfPartScaleTuneController();
  const auto* tune = fields(scale).builders.at(0).get<Builder::Grid>();
  ASSERT_TRUE(tune);
  // The knobs carry plain numbers as paths, and this prefix completes them: D# is scale/tune/3
  // within the part.
  EXPECT_EQ(tune->prefix, std::optional<SynthPath>(at("scale/tune")));
  std::vector<std::string> knobs;
  for (const auto& row : tune->items) {
    for (auto& k : describeRow(row)) knobs.push_back(k);
  }
  ASSERT_EQ(knobs.size(), 12u);
  EXPECT_EQ(knobs.front(), "C@0");
  EXPECT_EQ(knobs[3], "D#@3");
  EXPECT_EQ(knobs.back(), "B@11");
}

TEST(XVPerfPart, IndexLabelsAndSetup) {
  // The state has no values, so these lines come from the index and setup effects alone. Index 4
  // gives the path part/4 and the label "Part 5".
  const auto lines = runChanges(partState({}));
  EXPECT_TRUE(holds(lines, "setCtrlLabel(_nav, Edit Part 5)"));
  EXPECT_TRUE(holds(lines, "setNavPath(_nav, _part_4)"));
  EXPECT_TRUE(holds(lines, "setCtrlLabel(_on, Part 5)"));
  EXPECT_TRUE(holds(lines, "configCtrl(_bank_hi, span options)"));
  // The text form says just "span options", so the menu itself is read from the effect. This
  // relies on the setup effect being second in the list and on its first change being this one.
  const auto* setup = coreEffects().at(1).get<Effect::Setup>();
  ASSERT_TRUE(setup);
  const auto& config = std::get<PatchControllerAttrChange::ConfigCtrl>(setup->changes.at(0).kind);
  EXPECT_EQ(spanOptions(config.param), (OptionMap{{0, "Patch"}, {1, "Rhythm"}}));
}

TEST(XVPerfPart, TypeAndGroupFollowTheBankSelect) {
  // Returns the size of the Group menu that the change effects configure for these values, or 0 if
  // they configure none.
  const auto groupsOf = [](const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& effect : coreEffects()) {
      const auto* c = effect.get<Effect::Change>();
      if (!c) continue;
      for (const auto& change : c->fn(partState(values), {})) {
        if (const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&change.kind); config && config->path == at("bank/lo")) {
          return spanOptions(config->param).size();
        }
      }
    }
    return std::size_t{0};
  };
  EXPECT_TRUE(holds(runChanges(partState({{"bank/hi", 87}})), "setValue(_bank_hi, 0)"));
  EXPECT_EQ(groupsOf({{"bank/hi", 87}}), xv5080CtrlConfig().partConfig.voicePartGroups.size());
  // 44 for voices against 43 for rhythm sets: the size alone shows which of the two lists was
  // used.
  EXPECT_EQ(groupsOf({{"bank/hi", 87}}), 44u);
  EXPECT_TRUE(holds(runChanges(partState({{"bank/hi", 86}})), "setValue(_bank_hi, 1)"));
  EXPECT_EQ(groupsOf({{"bank/hi", 86}}), 43u);

  // LSB 66 is preset 2, as 66 - 64 = 2, and presets start at menu number 2, hence 4.
  EXPECT_TRUE(holds(runChanges(partState({{"bank/hi", 87}, {"bank/lo", 66}})), "setValue(_bank_lo, 4)"));
  // The Program control counts through the whole group: LSB 1 stands for the second 128 programs,
  // so 1 * 128 + 72 = 200.
  EXPECT_TRUE(holds(runChanges(partState({{"bank/hi", 121}, {"bank/lo", 1}, {"pgm/number", 72}})), "setValue(_pgm_number, 200)"));
  // Without an LSB neither the group nor the program moves.
  const auto partial = runChanges(partState({{"bank/hi", 87}, {"pgm/number", 3}}));
  EXPECT_FALSE(std::any_of(partial.begin(), partial.end(), [](const std::string& l) {
    return l.rfind("setValue(_bank_lo", 0) == 0 || l.rfind("setValue(_pgm_number", 0) == 0;
  }));
}

TEST(XVPerfPart, ChoicesSendTheBankSelect) {
  struct Case {
    // The part's stored values before the choice; `id` and `value` are the control and its new
    // setting, `sent` the one line expected back.
    std::vector<std::pair<std::string, int>> values;
    std::string id;
    int value;
    std::string sent;
  };
  // A new type moves the MSB to its neighbour and leaves the LSB out. A new group sends MSB and
  // LSB and leaves the program out: group 4 is LSB 64 + 2 = 66. A new program is split by 128, so
  // 130 becomes LSB 1 and number 2.
  const Case cases[] = {
      {{{"bank/hi", 87}, {"bank/lo", 66}}, "bank/hi", 1, "patchChange(params _bank_hi=86)"},
      {{{"bank/hi", 86}, {"bank/lo", 66}}, "bank/hi", 0, "patchChange(params _bank_hi=87)"},
      {{{"bank/hi", 120}}, "bank/hi", 0, "patchChange(params _bank_hi=121)"},
      {{{"bank/hi", 87}, {"bank/lo", 0}, {"pgm/number", 9}}, "bank/lo", 4, "patchChange(params _bank_hi=87 _bank_lo=66)"},
      {{{"bank/hi", 86}, {"bank/lo", 0}, {"pgm/number", 9}}, "bank/lo", 4, "patchChange(params _bank_hi=86 _bank_lo=66)"},
      // "---" is MSB 127 for either kind.
      {{{"bank/hi", 87}, {"bank/lo", 0}}, "bank/lo", 0, "patchChange(params _bank_hi=127 _bank_lo=0)"},
      {{{"bank/hi", 86}, {"bank/lo", 0}}, "bank/lo", 0, "patchChange(params _bank_hi=127 _bank_lo=0)"},
      {{{"bank/hi", 121}, {"bank/lo", 1}, {"pgm/number", 72}}, "pgm/number", 130, "patchChange(params _bank_lo=1 _pgm_number=2)"},
      // A group over several LSBs counts from its first.
      {{{"bank/hi", 121}, {"bank/lo", 3}, {"pgm/number", 72}}, "pgm/number", 5, "patchChange(params _bank_lo=0 _pgm_number=5)"},
  };
  // Expects a list of exactly one line, so an additional change would fail as well.
  for (const auto& c : cases) EXPECT_EQ(control(c.id, c.value, partState(c.values)), std::vector<std::string>{c.sent}) << c.id << " " << c.value;
}

TEST(XVPerfPart, NoChoiceSendsMoreThanADataByte) {
  // Every group of both kinds, every type from every MSB, and programs up to past the last bank.
  const auto inRange = [](const std::vector<std::string>& sent) {
    // Reads the number after each "=" in the text. A line without one passes, so a choice that
    // sends nothing is in range too.
    for (const auto& line : sent) {
      std::size_t pos = 0;
      while ((pos = line.find('=', pos)) != std::string::npos) {
        // The increment steps past the "=", so the next search moves on instead of finding the
        // same sign again.
        const int v = std::stoi(line.substr(++pos));
        if (v < 0 || v > 127) return false;
      }
    }
    return true;
  };
  // Groups in both lists are tried twice, which does no harm. Voice groups are also tried with
  // rhythm MSBs and the other way round.
  std::vector<int> groups;
  for (const auto& [g, name] : xv5080CtrlConfig().partConfig.voicePartGroups) groups.push_back(g);
  for (const auto& [g, name] : xv5080CtrlConfig().partConfig.rhythmPartGroups) groups.push_back(g);
  for (int msb = 0; msb < 128; ++msb) {
    const auto state = partState({{"bank/hi", msb}, {"bank/lo", 0}});
    for (int t : {0, 1}) EXPECT_TRUE(inRange(control("bank/hi", t, state))) << msb << " " << t;
    for (int g : groups) EXPECT_TRUE(inRange(control("bank/lo", g, state))) << msb << " " << g;
    // 127 and 128 lie on either side of an LSB step. Split by 128, 20000 would need LSB 156, which
    // doesn't fit a data byte, and -1 covers the lower end.
    for (int v : {0, 127, 128, 5000, 20000, -1}) EXPECT_TRUE(inRange(control("pgm/number", v, state))) << msb << " " << v;
  }
}

TEST(XVPerfPart, PartSwitchedOffDimsThePage) {
  // The two dashes mean that no panel and no further value are given, so the change applies to the
  // page as a whole.
  EXPECT_TRUE(holds(runChanges(partState({{"on", 0}})), "dimPanel(true, -, -)"));
  EXPECT_TRUE(holds(runChanges(partState({{"on", 1}})), "dimPanel(false, -, -)"));
}

TEST(XVPerfPart, ProgramLists) {
  // User programs refer to the names held in memory, with separate paths for patches and rhythm
  // sets, instead of a fixed menu.
  EXPECT_EQ(describeParam(program(87, 0)), "full _patch_name");
  EXPECT_EQ(describeParam(program(86, 0)), "full _rhythm_name");
  const auto presetA = spanOptions(program(87, 64));
  const auto& names = xv5080CtrlConfig().partConfig.voicePresets.at(at("preset/0"));
  ASSERT_FALSE(presetA.empty());
  // The number on the label starts at 1, while the menu keys keep the keys of the preset list.
  EXPECT_EQ(presetA.begin()->second, "1: " + names.begin()->second);
  EXPECT_EQ(presetA.size(), names.size());
  // By two LSBs a board, 100 would be board 51, which isn't in the list. The plain form without
  // names is used instead.
  EXPECT_EQ(describeParam(program(88, 100)), "full _");
  // MSB 127 means no group, so there is nothing to choose from.
  EXPECT_TRUE(spanOptions(program(127, 0)).empty());
  // LSB 70 is preset 6, for which the short lists have no entry. The menu is then empty and the
  // lookup doesn't throw.
  EXPECT_TRUE(spanOptions(program(87, 70, sixteenParts())).empty());
  // With the fixture's short lists: rhythm presets, and a missing value configures nothing.
  EXPECT_EQ(spanOptions(program(86, 64, sixteenParts())), (OptionMap{{0, "1: Kit"}}));
  EXPECT_EQ(describeParam(xvPerfPartProgramParam(SynthPathInts{{at("bank/hi"), 87}}, sixteenParts())), "full _");
  // A board that exists lists its patches, numbered from 1.
  const auto& board = SRJVBoard::boards().begin()->second;
  ASSERT_FALSE(board.patchOptions().empty());
  // The first of the board's two LSBs, for example 2 * (3 - 1) = 4 for board 3. MSB 89 above it
  // selects patches, where 88 would select rhythm sets.
  const int lsb = 2 * (SRJVBoard::boards().begin()->first - 1);
  const auto listed = spanOptions(program(89, lsb));
  EXPECT_EQ(listed.size(), board.patchOptions().size());
  EXPECT_EQ(listed.begin()->second, "1: " + board.patchOptions().begin()->second);
}

TEST(XVPerfEditor, BuildsWithEachConfiguration) {
  // All three are static objects, so the pointers stay valid. The last has a truss without any
  // part parameters, and its part pages must still be built.
  for (const CtrlConfig* config : {&xv5080CtrlConfig(), &sixteenParts(), &threeFX()}) {
    const auto editor = xvPerfController(*config);
    const auto& setup = pagedOf(editor).pages;
    // Asks for each page in turn, since building the editor alone wouldn't show that a page can't
    // be made.
    for (std::size_t k = 0; k < setup.count(); ++k) EXPECT_TRUE(setup.page(static_cast<int>(k))) << k;
  }
}

}  // namespace XVPerfEditorTests
