/*
 * Checks the editor pages of a voice: their panels and layout, what their effects answer to a
 * changed state, and what a turned knob writes. Helpers turn items, rows, constraints and control
 * effects into short texts, so the expected pages stand in the tests as plain strings. A test
 * builds a state, hands it to one effect or to a whole page, and compares the changes that come
 * back. Many knobs have three modes, and the editor's morph mode picks whether a turn writes the
 * base value, its velo amount or its ctrl amount. The last two tests hold the paths against the
 * voice's parameter list.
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
#include "Velkor/JP8080/JP8080VoicePages.h"
#include "ZVAPI/AddressMap/VelkorEnvController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080VoicePagesTests {

using namespace zv;
using namespace Velkor::JP8080;
using namespace PageEffects;
using zv::sp::i;
using zv::testing::answer;
namespace VC = Velkor::JP8080::Voice::Controller;
using Item = PatchControllerPanelItem;
using Event = PatchControllerState::Event;

namespace {

// The editor's own state, not a voice parameter. It is set without a page prefix, and the last
// test makes sure that no control effect writes it.
const SynthPath morphMode{sp::morph, sp::mode};
const SynthPath cutoff{sp::filter, sp::cutoff};

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Keys are local voice paths such as filter/cutoff, with no patch/1 in front. The static is filled
// on the first call, and the reference stays good for later ones.
const SynthPathMap<Parm>& voiceParms() {
  static const auto parms = jp8080VoiceParms().parms();
  return parms;
}
bool isVoiceParm(const SynthPath& path) { return voiceParms().count(path) > 0; }

// A state in which exactly the given values are reported as changed. With a prefix, the keys of
// values must already be full paths.
PatchControllerState valuesState(SynthPathInts values, std::optional<SynthPath> prefix = std::nullopt) {
  // The keys are taken out first because the next line moves values away, and the order in which a
  // call's arguments are built is not fixed.
  const auto keys = values.keys();
  return stateOf(Event::valuesChange(keys), std::move(values), std::move(prefix));
}

/// A state whose parameter descriptions at the full paths changed.
PatchControllerState paramsState(const std::vector<SynthPath>& fullPaths, const std::optional<SynthPath>& prefix = std::nullopt) {
  SynthPathMap<Parm> params;
  for (const auto& path : fullPaths) {
    // The voice's table knows only local paths, so the prefix is cut off for the lookup while the
    // state keeps the full path: patch/0/osc/1/range/velo loses two steps and is found as
    // osc/1/range/velo. Each path must therefore begin with the prefix.
    const SynthPath local = prefix ? path.subpath(static_cast<std::ptrdiff_t>(prefix->size())) : path;
    params.insert_or_assign(path, voiceParms().at(local));
  }
  PatchControllerState s(Event::paramsChange(fullPaths), prefix, std::move(params), {}, {}, {});
  return s;
}

/// An item as "kind label@path", with "#id" and "~width" when it has them.
std::string itemText(const Item& item) {
  // A lambda for the exact type wins over the one taking auto, so other is left for kinds without
  // a lambda of their own. A knob with three modes, labelled Cutoff, reads mode3 Cutoff@/cutoff.
  return std::visit(
      Overloaded{
          [](const Item::Basic& b) {
            std::string kind = std::visit(Overloaded{
                                              [](const PatchControllerControl::ModeKnob& m) { return "mode" + std::to_string(m.modes); },
                                              [](const PatchControllerControl::Knob&) { return std::string("knob"); },
                                              [](const PatchControllerControl::Checkbox&) { return std::string("check"); },
                                              [](const PatchControllerControl::Switsch&) { return std::string("switch"); },
                                              [](const PatchControllerControl::Select&) { return std::string("select"); },
                                              [](const auto&) { return std::string("other"); },
                                          },
                                          b.control.kind);
            // A missing label leaves nothing before the @, and a missing path gives a dash. The ~
            // tells only that a width is set, not how large it is.
            return kind + " " + b.label.value_or("") + "@" + (b.path ? b.path->stringPath() : "-") +
                   (b.id ? "#" + b.id->stringPath() : "") + (b.width ? "~" : "");
          },
          [](const Item::DisplayItem& d) { return "display " + d.label.value_or("") + "#" + (d.id ? d.id->stringPath() : "-"); },
          [](const Item::Name& n) {
            return "name " + n.label.value_or("") + "@" + n.path.stringPath() + "#" + (n.id ? n.id->stringPath() : "-");
          },
          [](const auto&) { return std::string("other"); },
      },
      item.kind);
}

// The builder must be a grid or a panel, since rows stays null for other kinds. Each row is also
// expected to have height 1, so a caller that compares texts checks the heights too.
std::vector<Strings> rowTexts(const PatchControllerBuilder& b) {
  const std::vector<PatchControllerBuilderRow>* rows = nullptr;
  if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items;
  if (const auto* pn = b.get<PatchControllerBuilder::Panel>()) rows = &pn->items;
  std::vector<Strings> out;
  for (const auto& row : *rows) {
    EXPECT_EQ(row.h, 1.0);
    Strings r;
    for (const auto& item : row.items) r.push_back(itemText(item));
    out.push_back(std::move(r));
  }
  return out;
}

// Finds the first panel with this id, or null. Grids and child pages are passed over. The pointer
// leads into builders, so it is good only as long as that list is.
const PatchControllerBuilder* panelIn(const PatchControllerBuilders& builders, const std::string& id) {
  for (const auto& b : builders) {
    if (const auto* pn = b.get<PatchControllerBuilder::Panel>(); pn && pn->id == id) return &b;
  }
  return nullptr;
}

/// Every basic item's path of a builder, under `prefix`.
void addItemPaths(std::vector<SynthPath>& out, const PatchControllerBuilder& b, const SynthPath& prefix) {
  const std::vector<PatchControllerBuilderRow>* rows = nullptr;
  if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items;
  if (const auto* pn = b.get<PatchControllerBuilder::Panel>()) rows = &pn->items;
  // A child page, such as the filter inside the common page, adds nothing here; the caller adds
  // its paths under the child's own prefix.
  if (!rows) return;
  for (const auto& row : *rows) {
    for (const auto& item : row.items) {
      // Displays and name items are left out, as are basic items without a path.
      if (const auto* basic = item.get<Item::Basic>(); basic && basic->path) out.push_back(prefix + *basic->path);
    }
  }
}

/// Every control effect's controlled paths and every edit menu's paths, under `prefix`.
void addEffectPaths(std::vector<SynthPath>& out, const PatchController& page, const SynthPath& prefix) {
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<PatchControllerEffect::ControlChange>()) {
      // An effect without a list of controlled paths adds nothing, not even its own path.
      for (const auto& path : c->controlledPaths.value_or(std::vector<SynthPath>{})) out.push_back(prefix + path);
    }
    if (const auto* m = e.get<PatchControllerEffect::EditMenu>()) {
      for (const auto& path : m->pathsFn(0)) out.push_back(prefix + path);
    }
  }
}

/// What the page's control effects write, in every morph mode (and none), as local paths.
std::vector<SynthPath> writtenPaths(const PatchController& page) {
  // A path can appear more than once, as when no mode and mode 0 both write the base value.
  std::vector<SynthPath> out;
  // The empty entry leaves the morph mode out of the state altogether, and 3 lies past the modes
  // that a knob has values for.
  const std::vector<std::optional<int>> modes{std::nullopt, 0, 1, 2, 3};
  for (const auto& e : fields(page).effects) {
    const auto* c = e.get<PatchControllerEffect::ControlChange>();
    if (!c) continue;
    for (const auto& m : modes) {
      SynthPathInts values;
      if (m) values.set(morphMode, *m);
      // The knob reports a value for each of its modes: mode 0 under its own path, the others
      // under mode/1 and mode/2 below it.
      const PatchControllerControls controls{{c->path, 5}, {c->path + p("mode/1"), 6}, {c->path + p("mode/2"), 7}};
      for (const auto& change : c->fn(stateOf(Event::initialize(), values), controls)) {
        // Control effects are expected to answer with parameter changes only. Any other kind of
        // change fails the test here instead of being returned.
        if (const auto* req = change.get<PatchControllerAttrChange::PatchChangeRequest>()) {
          const auto* params = req->change.get<PatchChange::ParamsChange>();
          EXPECT_TRUE(params) << c->path.stringPath();
          if (params) {
            for (const auto& [path, v] : params->values) out.push_back(path);
          }
        } else {
          ADD_FAILURE() << c->path.stringPath() << ": " << zv::testing::describe(change);
        }
      }
    }
  }
  return out;
}

/// The controlled paths of the page's control effects, by control.
std::vector<std::string> controlTargets(const PatchController& page) {
  std::vector<std::string> out;
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<PatchControllerEffect::ControlChange>()) {
      // The first word is the control's own path without its leading slash, and the controlled
      // paths follow it. The cutoff knob gives "cutoff cutoff cutoff/velo cutoff/ctrl".
      std::string text = c->path.stringPath().substr(1);
      for (const auto& path : c->controlledPaths.value_or(std::vector<SynthPath>{})) text += " " + path.stringPath().substr(1);
      out.push_back(text);
    }
  }
  return out;
}

// Writes a constraint as one line. The expectations inside cover what the text leaves out: spacing
// must be unset, and so must the margin of a row or column.
std::string constraintText(const PatchControllerConstraint& c) {
  using C = PatchControllerConstraint;
  // The %g format drops needless zeros, so weights 3 and 2.5 print as name:3 fx:2.5.
  const auto weights = [](const std::vector<LayoutKeyWeight>& items) {
    std::string out;
    for (const auto& [key, w] : items) out += " " + key + ":" + formatNumber("%g", w);
    return out;
  };
  // Options keep their order and each ends in a comma: top and bottom read |top,bottom, and an
  // empty list leaves the bar alone.
  const auto opts = [](const std::vector<C::FormatOption>& list) {
    std::string out = " |";
    for (auto o : list) {
      out += o == C::FormatOption::alignAllTop       ? "top,"
             : o == C::FormatOption::alignAllBottom  ? "bottom,"
             : o == C::FormatOption::alignAllLeading ? "leading,"
                                                     : "trailing,";
    }
    return out;
  };
  return std::visit(Overloaded{
                        [&](const C::Row& r) {
                          EXPECT_FALSE(r.spacing);
                          EXPECT_FALSE(r.margin);
                          return "row" + weights(r.items) + opts(r.opts);
                        },
                        [&](const C::Col& r) {
                          EXPECT_FALSE(r.spacing);
                          EXPECT_FALSE(r.margin);
                          return "col" + weights(r.items) + opts(r.opts);
                        },
                        [&](const C::RowPart& r) {
                          EXPECT_FALSE(r.spacing);
                          return "rowPart" + weights(r.items) + opts(r.opts);
                        },
                        [&](const C::Eq& e) {
                          std::string out = "eq";
                          for (const auto& k : e.keys) out += " " + k;
                          return out + (e.attribute == C::Attribute::trailing ? " =trailing"
                                        : e.attribute == C::Attribute::bottom ? " =bottom"
                                                                              : " =other");
                        },
                        [](const auto&) { return std::string("other"); },
                    },
                    c.kind);
}

}  // namespace

// Takes the six effects of one knob by position. 0 and 1 show the velo and ctrl amounts on modes 1
// and 2, 2 and 3 set the spans of those modes, 4 follows the morph mode and 5 handles turning. The
// page tests further down count on this order.
TEST(JP8080VoicePages, ModeKnobShowsRangesAndFollowsTheMorphMode) {
  const auto effects = VC::modeKnobEffects({cutoff});
  ASSERT_EQ(effects.size(), 6u);
  // The value changes at filter/cutoff/velo, yet the answer is addressed to the knob at
  // filter/cutoff and names mode 1.
  EXPECT_EQ(answer(effects[0], valuesState({{p("filter/cutoff/velo"), 40}})), (Strings{"setValue(_filter_cutoff, 40, _mode_1)"}));
  EXPECT_EQ(answer(effects[1], valuesState({{p("filter/cutoff/ctrl"), 200}})), (Strings{"setValue(_filter_cutoff, 200, _mode_2)"}));
  // Each watches its own amount only.
  EXPECT_TRUE(answer(effects[0], valuesState({{p("filter/cutoff/ctrl"), 200}})).empty());
  EXPECT_TRUE(answer(effects[1], valuesState({{p("filter/cutoff/velo"), 40}})).empty());
  // Under a page prefix the amounts are read there.
  EXPECT_EQ(answer(effects[0], valuesState({{p("patch/1/filter/cutoff/velo"), 3}}, p("patch/1"))),
            (Strings{"setValue(_filter_cutoff, 3, _mode_1)"}));

  // The span is taken from the parameter's description: raw 0 to 254 with -127 added, so 127
  // stands for an amount of 0.
  EXPECT_EQ(answer(effects[2], paramsState({p("filter/cutoff/velo")})),
            (Strings{"configCtrl(_filter_cutoff, span 0...254+-127, _mode_1)"}));
  EXPECT_EQ(answer(effects[3], paramsState({p("filter/cutoff/ctrl")})),
            (Strings{"configCtrl(_filter_cutoff, span 0...254+-127, _mode_2)"}));
  EXPECT_TRUE(answer(effects[2], paramsState({p("filter/cutoff/ctrl")})).empty());
  // Oscillator 2's range amounts keep their narrower span.
  const auto range = VC::modeKnobEffects({p("osc/1/range")});
  // Raw 77 to 177 with -127 added is -50 to 50. The description arrives under patch/0, while the
  // answer keeps the local path.
  EXPECT_EQ(answer(range[2], paramsState({p("patch/0/osc/1/range/velo")}, p("patch/0"))),
            (Strings{"configCtrl(_osc_1_range, span 77...177+-127, _mode_1)"}));

  // The morph mode is the editor's own, never under the page's prefix.
  EXPECT_EQ(answer(effects[4], valuesState({{morphMode, 2}}, p("patch/1"))), (Strings{"setValue(_filter_cutoff, 2, _mode)"}));
  // Mode 0 is passed on like the others and not taken for a missing value.
  EXPECT_EQ(answer(effects[4], replaced({{morphMode, 0}}, p("patch/1"))), (Strings{"setValue(_filter_cutoff, 0, _mode)"}));
  // The same name under patch/1 is not the editor's mode, so it must change nothing.
  EXPECT_TRUE(answer(effects[4], valuesState({{p("patch/1/morph/mode"), 2}}, p("patch/1"))).empty());
}

// Calls the sixth effect's function directly. The knob reports 100, 200 and 30 for its three
// modes, so the number written shows which mode was read, and the path shows where it went.
TEST(JP8080VoicePages, TurningAModeKnobWritesWhatTheMorphModeChooses) {
  const auto effects = VC::modeKnobEffects({cutoff});
  const auto* control = effects[5].get<PatchControllerEffect::ControlChange>();
  ASSERT_TRUE(control);
  EXPECT_EQ(control->path, cutoff);
  // controlTargets reads a page, so the effects are wrapped in a bare one.
  EXPECT_EQ(controlTargets(PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {}, effects)),
            (Strings{"filter/cutoff filter/cutoff filter/cutoff/velo filter/cutoff/ctrl"}));

  const PatchControllerControls controls{{cutoff, 100}, {cutoff + p("mode/1"), 200}, {cutoff + p("mode/2"), 30}};
  struct Case {
    std::optional<int> mode;
    std::string written;
  };
  // A missing mode counts as 0. Modes 3 and -1 write nothing at all and do not fall back to the
  // base value.
  const Case cases[] = {
      {0, "params _filter_cutoff=100"},
      {std::nullopt, "params _filter_cutoff=100"},
      {1, "params _filter_cutoff_velo=200"},
      {2, "params _filter_cutoff_ctrl=30"},
      {3, ""},
      {-1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode ? std::to_string(*c.mode) : "absent");
    SynthPathInts values;
    if (c.mode) values.set(morphMode, *c.mode);
    const auto state = stateOf(Event::initialize(), values, p("patch/1"), 1);
    const auto changes = control->fn(state, controls);
    if (c.written.empty()) {
      EXPECT_TRUE(changes.empty());
      continue;
    }
    // The count has to be settled before changes[0] is read.
    ASSERT_EQ(changes.size(), 1u);
    const auto* req = changes[0].get<PatchControllerAttrChange::PatchChangeRequest>();
    ASSERT_TRUE(req);
    // The effect itself answers with local paths, although the state has a prefix.
    EXPECT_EQ(zv::testing::describe(req->change), c.written);
    // The page puts its prefix in front, as for any parameter change.
    EXPECT_EQ(zv::testing::describe(req->prefixed(state)).substr(0, 17), "params _patch_1_f");
  }
  // A mode's value the knob does not report counts as 0.
  SynthPathInts velo;
  velo.set(morphMode, 1);
  EXPECT_EQ(answer(effects[5], stateOf(Event::initialize(), velo), {{cutoff, 100}}),
            (Strings{"patchChange(params _filter_cutoff_velo=0)"}));
}

// Takes the four effects by position: 0 labels the controls of oscillator 1, 1 labels and dims
// those of oscillator 2, 2 dims its wave, range and fine, and 3 dims sync. Paths count from 0, so
// osc/0 is oscillator 1.
TEST(JP8080VoicePages, OscillatorLabelsHidesAndDims) {
  const auto& effects = VC::oscEffects();
  ASSERT_EQ(effects.size(), 4u);
  // One pair of labels for each wave from 0 to 6. Wave 7 is past the list and must give no answer.
  const Strings osc0Labels[] = {{"Detune", "Mix"},  {"Offset", "LFO1 Dpth"}, {"Cutoff", "Reson"},   {"Harmon", "Feedbk"},
                                {"PW", "PWM Dpth"}, {"Shape", "LFO1 Dpth"},  {"Shape", "LFO1 Dpth"}};
  for (int w = 0; w < 7; ++w) {
    EXPECT_EQ(answer(effects[0], replaced({{p("osc/0/wave"), w}})),
              (Strings{"setCtrlLabel(_osc_0_ctrl_0, " + osc0Labels[w][0] + ")", "setCtrlLabel(_osc_0_ctrl_1, " + osc0Labels[w][1] + ")"}))
        << w;
  }
  EXPECT_TRUE(answer(effects[0], replaced({{p("osc/0/wave"), 7}})).empty());

  struct Case {
    std::optional<int> wave, ext;
    Strings labels;
    bool hidden;
  };
  // A missing wave or ext reads as 0. Waves 0 and 3 use both controls, while 1 and 2 use neither,
  // so these get dashes as labels and are dimmed.
  const Case cases[] = {
      {0, std::nullopt, {"PW", "PWM Dpth"}, false}, {3, 0, {"Cutoff", "Reson"}, false},           {1, 0, {"-", "-"}, true},
      {2, std::nullopt, {"-", "-"}, true},          {std::nullopt, 0, {"PW", "PWM Dpth"}, false},
  };
  for (const auto& c : cases) {
    SynthPathInts values;
    if (c.wave) values.set(p("osc/1/wave"), *c.wave);
    if (c.ext) values.set(p("osc/1/ext"), *c.ext);
    const std::string hidden = c.hidden ? "true" : "false";
    // Both labels and both dims come every time, also when nothing is dimmed. Without the false
    // ones, going from wave 1 back to 0 would leave the controls dimmed.
    EXPECT_EQ(answer(effects[1], replaced(values)),
              (Strings{"setCtrlLabel(_osc_1_ctrl_0, " + c.labels[0] + ")", "setCtrlLabel(_osc_1_ctrl_1, " + c.labels[1] + ")",
                       "dimItem(" + hidden + ", _osc_1_ctrl_0, 0)", "dimItem(" + hidden + ", _osc_1_ctrl_1, 0)"}))
        << c.wave.value_or(-1) << "/" << c.ext.value_or(-1);
  }
  // The external input takes control 1 over, whatever the wave.
  for (int w : {0, 1, 2, 3}) {
    // Control 1 is shown again and becomes Gate Thresh, and control 2 is dimmed. That makes three
    // changes, as control 2 gets no new label.
    EXPECT_EQ(answer(effects[1], replaced({{p("osc/1/wave"), w}, {p("osc/1/ext"), 1}})),
              (Strings{"dimItem(false, _osc_1_ctrl_0, 0)", "setCtrlLabel(_osc_1_ctrl_0, Gate Thresh)", "dimItem(true, _osc_1_ctrl_1, 0)"}))
        << w;
  }

  // These three follow ext alone: 1 dims them and 0 brings them back.
  EXPECT_EQ(answer(effects[2], replaced({{p("osc/1/ext"), 1}})),
            (Strings{"dimItem(true, _osc_1_wave, -)", "dimItem(true, _osc_1_range, -)", "dimItem(true, _osc_1_fine, -)"}));
  EXPECT_EQ(answer(effects[2], replaced({{p("osc/1/ext"), 0}})),
            (Strings{"dimItem(false, _osc_1_wave, -)", "dimItem(false, _osc_1_range, -)", "dimItem(false, _osc_1_fine, -)"}));

  struct SyncCase {
    std::optional<int> wave, ext;
    bool dim;
  };
  // Wave 3 or ext 1 is enough to dim sync, and both together do the same. Missing values read as 0
  // here too.
  const SyncCase syncCases[] = {
      {3, 0, true}, {0, 1, true}, {3, 1, true}, {0, 0, false}, {2, std::nullopt, false}, {std::nullopt, 0, false}};
  for (const auto& c : syncCases) {
    SynthPathInts values;
    if (c.wave) values.set(p("osc/1/wave"), *c.wave);
    if (c.ext) values.set(p("osc/1/ext"), *c.ext);
    EXPECT_EQ(answer(effects[3], replaced(values)), (Strings{std::string("dimItem(") + (c.dim ? "true" : "false") + ", _osc_1_sync, -)"}))
        << c.wave.value_or(-1) << "/" << c.ext.value_or(-1);
  }
  // Other values leave the oscillators alone.
  EXPECT_TRUE(answer(effects[1], valuesState({{p("osc/0/wave"), 1}})).empty());
}

// Covers the panels that are built as values of their own. Rows are compared in order and as
// itemText writes them, so an item that is moved, renamed or given another kind of control shows
// up here.
TEST(JP8080VoicePages, SectionPanels) {
  const auto& osc = VC::oscBuilders();
  ASSERT_EQ(osc.size(), 3u);
  const auto& lfo = VC::lfoBuilders();
  ASSERT_EQ(lfo.size(), 2u);
  // Labels count oscillators and LFOs from 1 while their paths count from 0, so Osc 1 belongs to
  // osc/0 and LFO 2 to lfo/1.
  const std::pair<const PatchControllerBuilder*, std::vector<Strings>> panels[] = {
      {&osc[0], {{"select Osc 1@/osc/0/wave"}, {"mode3 Ctrl 1@/osc/0/ctrl/0", "mode3 Ctrl 2@/osc/0/ctrl/1"}}},
      {&osc[1],
       {{"switch Osc 2@/osc/1/wave", "mode3 Ctrl 1@/osc/1/ctrl/0", "mode3 Ctrl 2@/osc/1/ctrl/1"},
        {"check Sync@/osc/1/sync", "mode3 Range@/osc/1/range", "mode3 Fine@/osc/1/fine"}}},
      {&osc[2],
       {{"knob Oct Shft@/transpose", "check Ring@/ringMod", "switch LFO1/Env Dest@/pitch/lfo/0/env/dest"},
        {"mode3 Osc Bal@/osc/balance", "mode3 X-Mod@/cross", "mode3 LFO1 Depth@/pitch/lfo/0/depth"}}},
      {&lfo[0], {{"switch LFO 1@/lfo/0/wave", "mode3 Rate@/lfo/0/rate", "mode3 Fade@/lfo/0/fade"}}},
      {&lfo[1], {{"mode3 LFO 2 Rate@/lfo/1/rate"}}},
      {&VC::eqPanel(), {{"mode3 Bass@/eq/lo", "mode3 Treble@/eq/hi"}}},
      {&VC::pitchPanel(),
       {{"mode3 Pitch Env@/pitch/env/depth", "mode3 A@/pitch/env/attack", "mode3 D@/pitch/env/decay", "mode3 LFO 2@/pitch/lfo/1/depth"}}},
  };
  // Gathered in the loop and compared once at the end, which checks the ids for all panels
  // together.
  Strings ids;
  for (const auto& [b, rows] : panels) {
    const auto* panel = b->get<PatchControllerBuilder::Panel>();
    ASSERT_TRUE(panel);
    ids.push_back(panel->id);
    // With no prefix on the panel, the item paths in the table are complete voice paths.
    EXPECT_TRUE(panel->prefix.empty()) << panel->id;
    EXPECT_FALSE(panel->color) << panel->id;
    EXPECT_FALSE(panel->clearBG) << panel->id;
    EXPECT_EQ(rowTexts(*b), rows) << panel->id;
  }
  EXPECT_EQ(ids, (Strings{"osc0", "osc1", "osc", "lfo0", "lfo1", "eq", "pitch"}));
}

// Both pages carry a prefix, so their items and effects name paths without it: /cutoff on the
// filter page is filter/cutoff of the voice.
TEST(JP8080VoicePages, FilterAndAmpPages) {
  const auto& filter = VC::filter();
  const auto& ff = fields(filter);
  ASSERT_TRUE(ff.prefix);
  EXPECT_EQ(ff.prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{sp::filter}));
  EXPECT_FALSE(ff.color);
  EXPECT_FALSE(ff.border);
  EXPECT_TRUE(ff.layout.empty());
  ASSERT_EQ(ff.builders.size(), 1u);
  const auto* grid = ff.builders[0].get<PatchControllerBuilder::Grid>();
  ASSERT_TRUE(grid);
  EXPECT_FALSE(grid->prefix);
  EXPECT_FALSE(grid->color);
  EXPECT_EQ(rowTexts(ff.builders[0]),
            (std::vector<Strings>{{"switch Filter@/type", "switch Slope@/slop", "mode3 Cutoff@/cutoff", "mode3 Reson@/reson"},
                                  {"mode3 Key Follow@/key/trk", "mode3 LFO 1@/lfo/0/depth", "mode3 LFO 2@/lfo/1/depth"},
                                  {"display Filter#/env", "mode3 Env Depth@/env/depth"},
                                  {"mode3 A@/env/attack", "mode3 D@/env/decay", "mode3 S@/env/sustain", "mode3 R@/env/release"}}));
  // One edit menu, then six effects for each of the ten mode knobs: 1 + 10 * 6 = 61.
  ASSERT_EQ(ff.effects.size(), 61u);
  EXPECT_TRUE(ff.effects[0].get<PatchControllerEffect::EditMenu>());
  EXPECT_EQ(controlTargets(filter).size(), 10u);
  EXPECT_EQ(controlTargets(filter)[0], "cutoff cutoff cutoff/velo cutoff/ctrl");
  EXPECT_EQ(controlTargets(filter)[9], "env/release env/release env/release/velo env/release/ctrl");

  const auto& amp = VC::ampPage();
  const auto& af = fields(amp);
  ASSERT_TRUE(af.prefix);
  EXPECT_EQ(af.prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{sp::amp}));
  EXPECT_FALSE(af.color);
  EXPECT_TRUE(af.layout.empty());
  ASSERT_EQ(af.builders.size(), 1u);
  // The amp grid sets a colour of its own, while the filter grid leaves it unset.
  EXPECT_EQ(af.builders[0].get<PatchControllerBuilder::Grid>()->color, 3);
  EXPECT_EQ(rowTexts(af.builders[0]),
            (std::vector<Strings>{{"mode3 Level@/level", "switch Gain@/gain", "mode3 LFO 1@/lfo/0/depth", "mode3 LFO 2@/lfo/1/depth"},
                                  {"display Amp#/env", "switch Pan@/pan/select"},
                                  {"mode3 A@/env/attack", "mode3 D@/env/decay", "mode3 S@/env/sustain", "mode3 R@/env/release"}}));
  // With seven mode knobs the same sum is 1 + 7 * 6 = 43.
  ASSERT_EQ(af.effects.size(), 43u);
  EXPECT_TRUE(af.effects[0].get<PatchControllerEffect::EditMenu>());
  EXPECT_EQ(controlTargets(amp),
            (Strings{"level level level/velo level/ctrl", "lfo/0/depth lfo/0/depth lfo/0/depth/velo lfo/0/depth/ctrl",
                     "lfo/1/depth lfo/1/depth lfo/1/depth/velo lfo/1/depth/ctrl", "env/attack env/attack env/attack/velo env/attack/ctrl",
                     "env/decay env/decay env/decay/velo env/decay/ctrl", "env/sustain env/sustain env/sustain/velo env/sustain/ctrl",
                     "env/release env/release env/release/velo env/release/ctrl"}));

  // The amp page under another prefix: an index function puts it under the part's voice.
  const auto indexed = VC::amp(PatchControllerPrefix::indexFn([](int n) { return SynthPath{sp::patch, i(n), sp::amp}; }));
  // VC::amp builds the page around the prefix it is given. Index 1 leads to patch/1/amp, and the
  // number of effects does not change.
  EXPECT_EQ(fields(indexed).prefix->path(1), p("patch/1/amp"));
  EXPECT_EQ(fields(indexed).effects.size(), 43u);
}

// An envelope comes as a pair, with the display item first and its edit menu second. The same
// checks run over the filter's pair and the amp's, which differ in their labels.
TEST(JP8080VoicePages, EnvelopeDisplaysAndMenus) {
  for (const auto* env : {&VC::filterEnv(), &VC::ampEnv()}) {
    const auto* display = env->first.get<Item::DisplayItem>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->id, (SynthPath{sp::env}));
    EXPECT_FALSE(display->width);
    Strings sources;
    DisplayValues values;
    for (const auto& map : display->maps) {
      sources.push_back(map.get<PatchControllerDisplayMap::Src>()->path.stringPath());
      // Raw 0 to 127 becomes a share from 0 to 1. The results for 127 are kept under their display
      // keys and used for the drawing below.
      EXPECT_DOUBLE_EQ(map.map(127), 1);
      EXPECT_DOUBLE_EQ(map.map(0), 0);
      values[map.displayKey()] = map.map(127);
    }
    // The sources leave out filter and amp, as each page puts its own prefix in front.
    EXPECT_EQ(sources, (Strings{"/env/attack", "/env/decay", "/env/sustain", "/env/release"}));
    // Everything at full draws to the right edge at level 0.
    const auto commands = display->display.commands(values);
    // The last drawing command has to be a line, since its end point is what the next checks read.
    const auto* last = commands.back().get<PatchControllerDisplay::PathCommand::AddLine>();
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(last->to.x, 1.0);
    EXPECT_DOUBLE_EQ(last->to.y, 0.0);

    const auto* menu = env->second.get<PatchControllerEffect::EditMenu>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->path, (SynthPath{sp::env}));
    EXPECT_EQ(menu->pasteboardType(), "com.mrkwl.VelkorADSREnv");
    EXPECT_EQ(menu->pathsFn(0), (std::vector<SynthPath>{p("env/attack"), p("env/decay"), p("env/sustain"), p("env/release")}));
    // The initial envelope has full sustain and 0 elsewhere. Random values may be anything from 0
    // to 127.
    EXPECT_EQ(menu->init(0), (std::vector<int>{0, 0, 127, 0}));
    const auto random = menu->rand(0);
    ASSERT_EQ(random.size(), 4u);
    for (int v : random) EXPECT_TRUE(v >= 0 && v <= 127) << v;
  }
  EXPECT_EQ(*VC::filterEnv().first.get<Item::DisplayItem>()->label, "Filter");
  EXPECT_EQ(*VC::ampEnv().first.get<Item::DisplayItem>()->label, "Amp");

  // One pasteboard type: four values copied from the filter land on the amp envelope.
  const auto& fromMenu = menu(VC::filter(), "VelkorADSREnv");
  const auto& toMenu = menu(VC::ampPage(), "VelkorADSREnv");
  // The copy reads full paths under filter, while the pasted values carry local paths. That is
  // what lets 1, 2, 3 and 4 land on another envelope.
  const auto state = replaced(
      {{p("filter/env/attack"), 1}, {p("filter/env/decay"), 2}, {p("filter/env/sustain"), 3}, {p("filter/env/release"), 4}}, p("filter"));
  const SynthPathInts expected{{p("env/attack"), 1}, {p("env/decay"), 2}, {p("env/sustain"), 3}, {p("env/release"), 4}};
  EXPECT_EQ(copyPaste(fromMenu, state, toMenu), expected);
}

// Pins the whole common page: its prefix, the order of its sixteen builders, the rows of its
// panels and the constraints that place them. The constraints refer to builders by id, so a
// renamed id has to change in both places.
TEST(JP8080VoicePages, CommonPageLayout) {
  const auto& page = VC::common();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  EXPECT_EQ(f.prefix->get<PatchControllerPrefix::Index>()->path, (SynthPath{sp::patch}));
  // The index picks the part, so 1 puts the page under patch/1.
  EXPECT_EQ(f.prefix->path(1), p("patch/1"));
  EXPECT_EQ(f.color, 3);
  EXPECT_FALSE(f.border);
  EXPECT_EQ(builderIds(page), (Strings{"filter", "name", "pitch", "eq", "fx", "delay", "porta", "mono", "morph", "solo", "unison", "lfo0",
                                       "lfo1", "osc0", "osc1", "osc"}));
  // The filter is a complete page set in as a child and brings its own 61 effects. panelIn would
  // not find it.
  const auto* filterChild = f.builders[0].get<PatchControllerBuilder::Child>();
  EXPECT_FALSE(filterChild->color);
  EXPECT_FALSE(filterChild->clearBG);
  EXPECT_EQ(fields(*filterChild->child).effects.size(), 61u);

  // The pitch panel is not the one from VC::pitchPanel: it has two rows, with LFO 2 moved down
  // beside the bend knobs. The name item is built with ? as its label.
  const std::pair<std::string, std::vector<Strings>> panels[] = {
      {"name", {{"name ?@/#/name"}}},
      {"pitch",
       {{"mode3 Pitch Env@/pitch/env/depth", "mode3 A@/pitch/env/attack", "mode3 D@/pitch/env/decay"},
        {"mode3 LFO 2@/pitch/lfo/1/depth", "knob Bend Up@/bend/up", "knob Down@/bend/down"}}},
      {"eq", {{"mode3 Bass@/eq/lo", "mode3 Treble@/eq/hi"}}},
      {"fx", {{"select FX@/fx/type", "mode3 Level@/fx/level"}}},
      {"delay", {{"switch Delay@/delay/type", "mode3 Time@/delay/time", "mode3 Feedback@/delay/feedback", "mode3 Level@/delay/level"}}},
      {"porta", {{"check Porta@/porta/on", "mode3 Time@/porta/time"}}},
      {"mono", {{"check Mono@/mono", "check Legato@/legato"}}},
      {"morph", {{"check Bend\u2192Morph@/morph/bend", "check Velo@/velo/on"}}},
      {"solo",
       {{"switch Solo Env Type@/solo/env/type", "check Ext\u2192Osc 2@/osc/1/ext", "check V Mod Send@/voice/mod/send",
         "check Ext Trig@/ext/trigger/on", "switch \u2190Dest@/ext/trigger/dest"}}},
      {"unison", {{"check Unison@/unison/on", "knob Uni Detune@/unison/detune"}}},
  };
  for (const auto& [id, rows] : panels) {
    const auto* b = panelIn(f.builders, id);
    ASSERT_TRUE(b) << id;
    const auto* panel = b->get<PatchControllerBuilder::Panel>();
    EXPECT_TRUE(panel->prefix.empty()) << id;
    EXPECT_FALSE(panel->color) << id;
    EXPECT_FALSE(panel->clearBG) << id;
    EXPECT_EQ(rowTexts(*b), rows) << id;
  }
  // The shared panels as their own values build them.
  EXPECT_EQ(rowTexts(*panelIn(f.builders, "osc1")), rowTexts(VC::oscBuilders()[1]));
  EXPECT_EQ(rowTexts(*panelIn(f.builders, "lfo0")), rowTexts(VC::lfoBuilders()[0]));

  Strings layout;
  for (const auto& c : f.layout) layout.push_back(constraintText(c));
  // The numbers are weights within a row or column, so fx gets 2.5 parts of 9.5 beside name and
  // delay. The filter starts level with eq, and the equality with porta, osc and pitch sets where
  // it ends, so it stands several rows tall.
  EXPECT_EQ(layout, (Strings{
                        "row name:3 fx:2.5 delay:4 |top,bottom,",
                        "row eq:3 osc0:2 osc1:3 filter:4 |top,",
                        "rowPart lfo1:2 osc:3 pitch:3 |top,",
                        "row mono:2 unison:2 morph:2 solo:5 |top,bottom,",
                        "col name:1 eq:1 lfo0:1 lfo1:1 porta:1 mono:1 |leading,",
                        "eq eq lfo0 =trailing",
                        "eq lfo0 osc0 osc1 =bottom",
                        "eq lfo1 porta =trailing",
                        "eq porta osc pitch filter =bottom",
                        "eq osc1 pitch =trailing",
                    }));
}

// The effects stand in a fixed order: the index change at 0, the four oscillator effects at 1 to
// 4, then six for each of 23 mode knobs, which makes 1 + 4 + 23 * 6 = 143. Knob k starts at 5 + 6
// * k, so an effect put in earlier shifts the positions used below.
TEST(JP8080VoicePages, CommonPageEffects) {
  const auto& page = VC::common();
  const auto& effects = fields(page).effects;
  ASSERT_EQ(effects.size(), 143u);
  // The label of the name item depends on the part's index, and this effect replaces the ? it was
  // built with.
  EXPECT_EQ(onIndex(page, 0), (Strings{"setCtrlLabel(_name, Upper)"}));
  EXPECT_EQ(onIndex(page, 1), (Strings{"setCtrlLabel(_name, Lower)"}));
  EXPECT_TRUE(effects[0].get<PatchControllerEffect::IndexChange>());
  // The oscillator effects come next: an oscillator 1 wave relabels its controls.
  EXPECT_EQ(answer(effects[1], replaced({{p("patch/1/osc/0/wave"), 3}}, p("patch/1"))),
            (Strings{"setCtrlLabel(_osc_0_ctrl_0, Harmon)", "setCtrlLabel(_osc_0_ctrl_1, Feedbk)"}));

  // Keeps the word before the first space, which is the control's own path. The order is that of
  // the effects, which differs from the order of the panels.
  Strings bound;
  for (const auto& t : controlTargets(page)) bound.push_back(t.substr(0, t.find(' ')));
  EXPECT_EQ(bound, (Strings{"pitch/env/depth",
                            "pitch/env/attack",
                            "pitch/env/decay",
                            "pitch/lfo/1/depth",
                            "fx/level",
                            "delay/time",
                            "delay/feedback",
                            "delay/level",
                            "osc/0/ctrl/0",
                            "osc/0/ctrl/1",
                            "osc/1/ctrl/0",
                            "osc/1/ctrl/1",
                            "osc/1/range",
                            "osc/1/fine",
                            "osc/balance",
                            "cross",
                            "pitch/lfo/0/depth",
                            "lfo/0/rate",
                            "lfo/0/fade",
                            "lfo/1/rate",
                            "eq/lo",
                            "eq/hi",
                            "porta/time"}));
  // The ctrl amount of porta time lies at ctrl/porta/time, where cutoff has its own at the end, as
  // cutoff/ctrl.
  EXPECT_EQ(controlTargets(page).back(), "porta/time porta/time porta/time/velo ctrl/porta/time");
  // Six effects per binding, from effect 5 on, each ending with its control effect.
  for (std::size_t k = 0; k < 23; ++k) EXPECT_TRUE(effects[5 + 6 * k + 5].get<PatchControllerEffect::ControlChange>()) << k;
  // The porta time amounts are shown from their own paths.
  EXPECT_EQ(answer(effects[137], valuesState({{p("patch/0/porta/time/velo"), 9}}, p("patch/0"))),
            (Strings{"setValue(_porta_time, 9, _mode_1)"}));
  // Porta time is the last knob, k = 22, so its effects start at 5 + 6 * 22 = 137, and 138 is the
  // one that shows the ctrl amount.
  EXPECT_EQ(answer(effects[138], valuesState({{p("patch/0/ctrl/porta/time"), 8}}, p("patch/0"))),
            (Strings{"setValue(_porta_time, 8, _mode_2)"}));
}

// Turns controls on the whole page instead of calling one effect, so it also shows that a control
// reaches its own binding and no other answers.
TEST(JP8080VoicePages, CommonPageKnobsWriteByMorphMode) {
  const auto& page = VC::common();
  struct Case {
    std::string id;
    int mode;
    std::string written;
  };
  // An empty text expects no change at all. bend/up is a plain knob without a control effect, and
  // porta/time in mode 2 must write to ctrl/porta/time.
  const Case cases[] = {
      {"delay/time", 1, "params _delay_time_velo=7"}, {"delay/time", 2, "params _delay_time_ctrl=9"},
      {"delay/time", 0, "params _delay_time=5"},      {"bend/up", 0, ""},
      {"porta/time", 1, "params _porta_time_velo=7"}, {"porta/time", 2, "params _ctrl_porta_time=9"},
      {"porta/time", 0, "params _porta_time=5"},      {"cross", 2, "params _cross_ctrl=9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + " " + std::to_string(c.mode));
    const SynthPath id = p(c.id);
    // 5, 7 and 9 belong to modes 0, 1 and 2, so the written number tells which of them was read.
    const PatchControllerControls controls{{id, 5}, {id + p("mode/1"), 7}, {id + p("mode/2"), 9}};
    const auto written = onControl(page, id, stateOf(Event::initialize(), {{morphMode, c.mode}}, p("patch/1"), 1), controls);
    EXPECT_EQ(written, c.written.empty() ? Strings{} : Strings{"patchChange(" + c.written + ")"});
  }
  // A plain knob has no effect of its own: the page sends its value to its own path in every mode.
  const auto controlled = controlTargets(page);
  // rfind with position 0 can match only at the start, so this asks whether a text begins with
  // bend/.
  EXPECT_TRUE(std::none_of(controlled.begin(), controlled.end(), [](const std::string& t) { return t.rfind("bend/", 0) == 0; }));
}

// Gathers the paths offered by items, control effects and edit menus, and compares them with the
// voice's parameters in both directions. A parameter added to the voice without a place on a page
// fails as missing, and a mistyped path fails as extra.
TEST(JP8080VoicePages, EveryVoiceParameterIsReachedAndNothingElse) {
  const auto& common = VC::common();
  const auto& amp = VC::ampPage();
  std::vector<SynthPath> reached;
  // Items of the common page already name voice paths, so they need no prefix. The filter child
  // adds nothing in this loop and comes in by the next line.
  for (const auto& b : fields(common).builders) addItemPaths(reached, b, {});
  addItemPaths(reached, fields(VC::filter()).builders[0], SynthPath{sp::filter});
  addItemPaths(reached, fields(amp).builders[0], SynthPath{sp::amp});
  addEffectPaths(reached, common, {});
  addEffectPaths(reached, VC::filter(), SynthPath{sp::filter});
  addEffectPaths(reached, amp, SynthPath{sp::amp});
  for (const auto& path : reached) EXPECT_TRUE(isVoiceParm(path)) << path.stringPath();

  // A knob's path turns up as an item and again as a controlled path; the set drops such repeats.
  std::set<SynthPath> reachedSet(reached.begin(), reached.end());
  std::set<SynthPath> expected;
  for (const auto& [path, parm] : voiceParms()) {
    // The one voice parameter that the pages leave out. If a page did reach it, it would be
    // reported as extra.
    if (path != p("lfo/1/depth/select")) expected.insert(path);
  }
  // Two lists of names instead of one comparison of sets, so that a failure prints the paths
  // concerned.
  std::vector<std::string> missing, extra;
  for (const auto& path : expected) {
    if (!reachedSet.count(path)) missing.push_back(path.stringPath());
  }
  for (const auto& path : reachedSet) {
    if (!expected.count(path)) extra.push_back(path.stringPath());
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(extra, std::vector<std::string>{});
}

// Checks both directions: turning a control writes voice parameters and not the morph mode, and a
// changed state makes a page write nothing.
TEST(JP8080VoicePages, EffectsWriteOnlyTheVoiceAndOnlyReadTheMorphMode) {
  const std::pair<const PatchController*, SynthPath> pages[] = {
      {&VC::common(), {}}, {&VC::filter(), SynthPath{sp::filter}}, {&VC::ampPage(), SynthPath{sp::amp}}};
  // Every voice parameter under patch/1 is set to 1, and so is the morph mode, without a prefix,
  // so the effects that watch them have something to answer.
  SynthPathInts all;
  for (const auto& [path, parm] : voiceParms()) all.set(p("patch/1") + path, 1);
  all.set(morphMode, 1);
  for (const auto& [page, prefix] : pages) {
    const auto written = writtenPaths(*page);
    // An empty list would let the loop below pass with nothing checked.
    EXPECT_FALSE(written.empty());
    for (const auto& path : written) {
      // Written paths are local to their page, so the page's prefix goes in front for the lookup:
      // cutoff becomes filter/cutoff.
      EXPECT_TRUE(isVoiceParm(prefix + path)) << path.stringPath();
      EXPECT_NE(prefix + path, morphMode);
    }
    // No state change makes a page write anything.
    const SynthPath pagePrefix = p("patch/1") + prefix;
    for (const auto& change : onState(*page, replaced(all, pagePrefix, 1))) {
      // A write could come as either of two kinds of change, so both are ruled out.
      EXPECT_FALSE(change.get<PatchControllerAttrChange::PatchChangeRequest>()) << zv::testing::describe(change);
      EXPECT_FALSE(change.get<PatchControllerAttrChange::UnprefixedPatchChange>()) << zv::testing::describe(change);
    }
  }
}

}  // namespace JP8080VoicePagesTests
