/*
 * Exercises the TG77 FM pages without a screen: it finds the effects a page declares, runs them on
 * made-up patch states or control values, and compares the changes they return. Texts from the
 * shared fixture pass through plain() first, so expectations can be written as readable paths.
 * Page paths are relative, so several tests add a page's prefix and element 2 and look the result
 * up in the voice truss. Operator numbers are zero-based in paths and values but one-based in
 * labels.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77AfmPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
using namespace Omberly::TG77;
using AttrChange = PatchControllerAttrChange;
using Item = PatchControllerPanelItem;
using Options = std::map<int, std::string>;

namespace {

// The fixture writes paths as layout keys ("_env_level__1"); these tests read them as
// paths ("env/level/-1").
std::string plain(const std::string& s) {
  // Works on whole change texts, not just bare keys, so it must find where a key starts and ends.
  // "setValue(_hold_time, 63)" becomes "setValue(hold/time, 63)"; everything outside a key is
  // copied as it stands.
  std::string out;
  for (std::size_t k = 0; k < s.size(); ++k) {
    // An underscore opens a key only if no letter, digit or underscore comes before it; one inside
    // a word is ordinary text. The cast is needed because isalnum is undefined for negative char
    // values.
    const bool starts = s[k] == '_' && (k == 0 || !(std::isalnum(static_cast<unsigned char>(s[k - 1])) || s[k - 1] == '_'));
    if (!starts) {
      out += s[k];
      continue;
    }
    std::size_t end = k + 1;
    while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
    // The opening underscore is dropped, so the path has no leading slash.
    const std::string key = s.substr(k + 1, end - k - 1);
    for (std::size_t j = 0; j < key.size(); ++j) {
      if (key[j] != '_') {
        out += key[j];
      } else if (j + 1 < key.size() && key[j + 1] == '_') {
        // A doubled underscore is a separator followed by a minus sign, as in "level__1" for
        // level/-1. Both characters are used up here, or the second would add another slash.
        out += "/-";
        ++j;
      } else {
        out += '/';
      }
    }
    // The loop's own ++k then lands on the first character after the key.
    k = end - 1;
  }
  return out;
}
// Lets the wrappers below treat a list of texts like a single one, keeping its order.
Strings plain(const Strings& list) {
  Strings out;
  for (const auto& s : list) out.push_back(plain(s));
  return out;
}
// This and the following wrappers hide the fixture's functions of the same name, so the tests get
// readable paths without asking. The inner call must stay qualified: a bare keyOf here would call
// itself without end.
std::string keyOf(const SynthPath& path) { return plain(PageEffects::keyOf(path)); }
Strings describeAll(const PatchControllerAttrChanges& changes) { return plain(zv::testing::describeAll(changes)); }
Strings onIndex(const PatchController& page, int index) { return plain(PageEffects::onIndex(page, index)); }
Strings onSetup(const PatchController& page) { return plain(PageEffects::onSetup(page)); }
Strings onStateText(const PatchController& page, const PatchControllerState& state) {
  return plain(PageEffects::onStateText(page, state));
}
Strings onControl(const PatchController& page, const SynthPath& id, const PatchControllerState& state, const PatchControllerControls& controls) {
  return plain(PageEffects::onControl(page, id, state, controls));
}
// Keeps the grouping by row, so tests can address an item as [row][column].
std::vector<Strings> rowsOf(const PatchControllerBuilder& b) {
  std::vector<Strings> out;
  for (const auto& row : PageEffects::rowsOf(b)) out.push_back(plain(row));
  return out;
}

// The third element's FM part, used as the base of every full path here. Its index is neither 0
// nor 1, so a page that ignored the element would not pass by luck.
const SynthPath elem2{element, i(2), fm};

SynthPath opAt(int m) { return elem2 + SynthPath{op, i(m)}; }

// Throws instead of recording a failure, because it returns a reference and has nothing to return
// for another kind of item.
const Item::DisplayItem& displayOf(const Item& item) {
  const auto* d = item.get<Item::DisplayItem>();
  if (!d) throw std::logic_error("not a display");
  return *d;
}

// Gives what the display would receive, by display key. Constants always appear; a mapped source
// appears only if `stored` holds its path, so asking for a value that was not supplied makes at()
// throw in the test.
std::map<std::string, double> displayValues(const Item::DisplayItem& d, const SynthPathInts& stored) {
  std::map<std::string, double> out;
  for (const auto& m : d.maps) {
    if (const auto* c = m.get<PatchControllerDisplayMap::Const>()) out[keyOf(c->path)] = c->value;
    if (const auto* s = m.get<PatchControllerDisplayMap::Src>()) {
      // The result is filed under the display key, which can differ from the source path:
      // env/level/-1 arrives as start/level.
      if (const auto v = stored[s->path]) out[keyOf(m.displayKey())] = m.map(*v);
    }
  }
  return out;
}

Strings pathTexts(const std::vector<SynthPath>& paths) {
  Strings out;
  for (const auto& p : paths) out.push_back(keyOf(p));
  return out;
}

/// The options a configCtrl of `id` sets, and whether an enableItem enables it.
struct SelectState {
  // Stays empty if no change configures the control with a span.
  Options options;
  // Empty means that no change touched the state, which differs from being disabled.
  std::optional<bool> enabled;
  std::optional<int> value;
};

// Reads the whole list in order, so if several changes address the same control, the last one
// counts. Changes for other controls are skipped.
SelectState selectState(const PatchControllerAttrChanges& changes, const SynthPath& id) {
  SelectState out;
  for (const auto& c : changes) {
    if (const auto* config = std::get_if<AttrChange::ConfigCtrl>(&c.kind); config && config->path == id) {
      if (const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind)) out.options = span->span.options();
    }
    if (const auto* e = std::get_if<AttrChange::EnableItem>(&c.kind); e && e->path == id) out.enabled = e->enabled;
    if (const auto* v = std::get_if<AttrChange::SetValue>(&c.kind); v && v->path == id) out.value = v->value;
  }
  return out;
}

std::size_t itemCount(const PatchController& page) {
  std::size_t n = 0;
  for (const auto& b : fields(page).builders) {
    // Other kinds of builder hold no rows to count.
    if (!b.get<PatchControllerBuilder::Panel>() && !b.get<PatchControllerBuilder::Grid>()) continue;
    for (const auto& row : rowsOf(b)) n += row.size();
  }
  return n;
}

/// An input panel's answer for operator `k`, input `input` at `source`, with the algorithm
/// value and the operators' feedback slots.
SelectState inputSelect(int k, int input, int source, int algorithm, std::map<int, int> dests = {}) {
  // Paths are given in full, as in the voice, and the state is then made for operator `k`. `dests`
  // maps an operator index to its feedback slot, where 1 to 3 are FB1 to FB3; operators left out
  // have no value at all, not 0.
  SynthPathInts values{{elem2 + SynthPath{common, algo}, algorithm}, {opAt(k) + SynthPath{src, i(input)}, source}};
  for (const auto& [m, d] : dests) values.set(opAt(m) + SynthPath{dest}, d);
  return selectState(onState(opInputController(), replaced(values, opAt(k), k)), {src, i(input)});
}

// What an input offers when the algorithm does not fix its source. The keys are the stored source
// codes, which have gaps.
const Options& fullList() {
  static const Options list{{0, "Off"}, {2, "AWM"}, {6, "FB1"}, {7, "FB2"}, {8, "FB3"}, {10, "Noise"}};
  return list;
}

}  // namespace

TEST(TG77AfmPages, PitchEnvelopePanel) {
  const auto& page = afmPitchEnvController();
  EXPECT_EQ(itemCount(page), 13u);
  // The items' paths are relative to this prefix. Adding it to the element must give a path the
  // voice really has, otherwise the control would be bound to nothing.
  const auto* prefix = fields(page).prefix->get<PatchControllerPrefix::Fixed>();
  ASSERT_NE(prefix, nullptr);
  const auto rows = rowsOf(builder(page, ""));
  EXPECT_EQ(rows[1][0], "L0@env/level/-1");
  EXPECT_NE(voicePatchTruss()->parm(elem2 + prefix->path + SynthPath{env, level, i(-1)}), nullptr);
  EXPECT_EQ((prefix->path + SynthPath{env, level, i(-1)}), (SynthPath{common, pitch, env, level, i(-1)}));

  const auto& d = displayOf(afmPitchEnvDisplay());
  EXPECT_EQ(d.maps.size(), 10u);
  const auto shown = displayValues(d, {{{env, level, i(1)}, 64}, {{env, rate, i(0)}, 0}, {{env, level, i(-1)}, 127}});
  // The pitch level is centred: 64 shows as 0.0 and 127 as 1.0. A rate of 0 still gives 1/64, so
  // it does not vanish from the display.
  EXPECT_DOUBLE_EQ(shown.at("level/1"), 0.0);
  EXPECT_DOUBLE_EQ(shown.at("rate/0"), 1.0 / 64);
  EXPECT_DOUBLE_EQ(shown.at("start/level"), 1.0);
  EXPECT_DOUBLE_EQ(shown.at("sustain"), 2);

  const auto& m = menu(page, "TG77PitchFilterEnv");
  EXPECT_EQ(m.path, SynthPath{env});
  // The comparison includes the order. The start level, -1, comes after levels 0 to 2, not before
  // them.
  EXPECT_EQ(pathTexts(m.pathsFn(0)), (Strings{"env/rate/0", "env/rate/1", "env/rate/2", "env/release/rate/0", "env/level/0",
                                              "env/level/1", "env/level/2", "env/level/-1", "env/release/level/0"}));
}

TEST(TG77AfmPages, ElementPage) {
  const auto& page = afmElementController();
  // Order matters here as well, since the ids are compared as a list.
  EXPECT_EQ(builderIds(page), (Strings{"pitch", "filter", "lfo", "lfo2", "button", "space1"}));
  EXPECT_EQ(fields(page).layout.size(), 4u);
  const auto* lfo0 = builder(page, "lfo").get<PatchControllerBuilder::Panel>();
  const auto* lfo1 = builder(page, "lfo2").get<PatchControllerBuilder::Panel>();
  // Both pointers are dereferenced below, so a missing panel has to end the test here.
  ASSERT_TRUE(lfo0 && lfo1);
  EXPECT_EQ(rowsOf(builder(page, "lfo"))[0][0], "Multi LFO@wave");
  EXPECT_EQ((elem2 + lfo0->prefix + SynthPath{wave}), (SynthPath{element, i(2), fm, common, lfo, i(0), wave}));
  EXPECT_EQ(rowsOf(builder(page, "lfo2"))[1][0], "Delay Mode@delay/mode");
  EXPECT_EQ((elem2 + lfo1->prefix + SynthPath{delay, sp::mode}), (SynthPath{element, i(2), fm, common, lfo, i(1), delay, sp::mode}));
  // Every item of both LFO panels has to be a basic control with a path of its own, and that path
  // must name a voice parameter once the prefixes are added.
  for (const auto* panel : {lfo0, lfo1}) {
    for (const auto& row : panel->items) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<Item::Basic>();
        ASSERT_TRUE(basic && basic->path);
        EXPECT_NE(voicePatchTruss()->parm(elem2 + panel->prefix + *basic->path), nullptr) << keyOf(*basic->path);
      }
    }
  }

  const auto& m = menu(page, "TG77AFMElement");
  EXPECT_EQ(m.path, SynthPath{button});
  const auto paths = m.pathsFn(0);
  EXPECT_EQ(paths.size(), 348u);
  std::size_t fmParms = 0;
  for (const auto& [path, parm] : voicePatchTruss()->parms) {
    // prefix(2) includes the item at index 2, so it is three items long and can equal elem2. The
    // size test leaves out a path that is no longer than that prefix.
    if (path.size() > 3 && path.prefix(2) == elem2) ++fmParms;
  }
  EXPECT_EQ(fmParms, 348u);
  // The count alone would not show a wrong path, so each one is also resolved against the voice.
  for (const auto& p : paths) EXPECT_NE(voicePatchTruss()->parm(elem2 + p), nullptr) << keyOf(p);
}

TEST(TG77OpPage, ItemsAndLabels) {
  const auto& page = opController();
  EXPECT_EQ(itemCount(page), 39u);
  // Labels count from 1 and paths from 0, so "BP1" belongs to pt/0.
  EXPECT_EQ(rowsOf(builder(page, "bp"))[0], (Strings{"BP1@level/scale/pt/0", "BP2@level/scale/pt/1", "BP3@level/scale/pt/2", "BP4@level/scale/pt/3"}));
  EXPECT_EQ(rowsOf(builder(page, "bp"))[1][3], "Offset 4@level/scale/offset/3");
  const auto first = rowsOf(builder(page, "env"))[0];
  EXPECT_EQ(first[0], "Level@level");
  // The switch is marked with # where the level has @. It names no parameter of the voice: the
  // next test shows it writing the level instead.
  EXPECT_EQ(first[6], "On#on");
  EXPECT_EQ(displayOf(opEnvDisplay()).label, std::string());

  // Index 2 must read as "Op 3". The labels are set again for each index, since one page serves
  // all the operators.
  const auto labels = onIndex(page, 2);
  EXPECT_TRUE(contains(labels, "setCtrlLabel(level, Op 3 Level)"));
  EXPECT_TRUE(contains(labels, "setCtrlLabel(env, Op 3)"));
  EXPECT_TRUE(contains(labels, "setCtrlLabel(on, Op 3)"));
  EXPECT_EQ(numberedLabel(3, "Elem "), "Elem 4");
}

// The voice has no on/off value in use here: the switch is derived from the level, and the last
// level above 0 is remembered under local/level so that switching back on can restore it.
TEST(TG77OpPage, OnFollowsAndRestoresTheLevel) {
  const auto& page = opController();
  const SynthPath at = opAt(2);
  const SynthPath kept = at + SynthPath{local, level};
  EXPECT_TRUE(contains(onStateText(page, replaced({{at + SynthPath{level}, 0}}, at, 2)), "setValue(on, 0)"));
  const auto ninety = onStateText(page, replaced({{at + SynthPath{level}, 90}}, at, 2));
  EXPECT_TRUE(contains(ninety, "setValue(on, 1)"));
  // The remembered level is addressed by its full path, operator included, so each operator keeps
  // its own.
  EXPECT_TRUE(contains(ninety, "setValue(" + keyOf(kept) + ", 90)")) << ::testing::PrintToString(ninety);
  // A level of 0 keeps what was remembered.
  for (const auto& s : onStateText(page, replaced({{at + SynthPath{level}, 0}}, at, 2))) EXPECT_EQ(s.find("local"), std::string::npos) << s;

  const auto state = replaced({}, at, 2);
  // With nothing remembered, switching on gives the full level of 127. Switching off writes 0 even
  // though 90 is remembered, and switching on again brings the 90 back. The state holds no values,
  // so the answers come from the controls.
  EXPECT_EQ(onControl(page, {sp::on}, state, {{{sp::on}, 1}}), (Strings{"patchChange(params level=127)"}));
  EXPECT_EQ(onControl(page, {sp::on}, state, {{{sp::on}, 0}, {kept, 90}}), (Strings{"patchChange(params level=0)"}));
  EXPECT_EQ(onControl(page, {sp::on}, state, {{{sp::on}, 1}, {kept, 90}}), (Strings{"patchChange(params level=90)"}));
}

TEST(TG77OpPage, HoldTimeIsShownInverted) {
  const auto& page = opController();
  const SynthPath at = opAt(0);
  // Shown and stored add up to 63: a stored 0 shows as 63, and a control at 0 writes 63. Both
  // directions must invert, or a value would flip each time it was shown and written back.
  EXPECT_TRUE(contains(onStateText(page, replaced({{at + SynthPath{hold, sp::time}, 0}}, at)), "setValue(hold/time, 63)"));
  EXPECT_EQ(onSetup(page), (Strings{"configCtrl(hold/time, span 0...63+0)"}));
  const auto written = onControl(page, {hold, sp::time}, replaced({}, at), {{{hold, sp::time}, 0}});
  EXPECT_EQ(written, (Strings{"patchChange(params hold/time=63)"}));
  EXPECT_EQ(invertHoldTime(10), 53);

  const auto shown = displayValues(displayOf(opEnvDisplay()), {{{hold, sp::time}, 0}, {{loop, pt}, 2}, {{level, i(-1)}, 63}, {{level}, 127}});
  // The display gets the inverted time too, so a stored 0 draws as the full 1.0.
  EXPECT_DOUBLE_EQ(shown.at("hold/time"), 1.0);
  EXPECT_DOUBLE_EQ(shown.at("sustain"), 2);
  EXPECT_DOUBLE_EQ(shown.at("start/level"), 1.0);
  EXPECT_DOUBLE_EQ(shown.at("level"), 1.0);
  EXPECT_EQ(displayOf(opEnvDisplay()).maps.size(), 16u);
}

TEST(TG77OpPage, FrequencySwitchAndEnvelopeMenu) {
  const auto& page = opController();
  const SynthPath at = opAt(1);
  // Leaving `mode` empty omits the value from the state altogether, which is not the same input as
  // a stored 0.
  const auto changes = [&](std::optional<int> mode, int c, int f) {
    SynthPathInts v{{at + SynthPath{coarse}, c}, {at + SynthPath{fine}, f}};
    if (mode) v.set(at + SynthPath{osc, sp::mode}, *mode);
    return onState(page, replaced(v, at, 1));
  };
  // An operator with no stored mode is to be treated as one in ratio mode.
  for (std::optional<int> mode : {std::optional<int>(), std::optional<int>(0)}) {
    EXPECT_TRUE(contains(describeAll(changes(mode, 1, 50)), "setCtrlLabel(osc/mode, Ratio)"));
  }
  EXPECT_TRUE(contains(describeAll(changes(1, 1, 50)), "setCtrlLabel(osc/mode, Freq (Hz))"));
  // Both readings are offered at once, each as the text of its own option: 0 the ratio and 1 the
  // frequency. Switching the mode therefore shows what the same coarse and fine values mean the
  // other way.
  EXPECT_EQ(selectState(changes(1, 1, 50), {osc, sp::mode}).options, (Options{{0, "1.50"}, {1, opFreqText(true, 1, 50)}}));
  // Coarse 0 stands for a half, and fine adds hundredths of the coarse value: 0.5 * 1.50 = 0.75.
  // With coarse 1 the same fine of 50 gives 1.50.
  EXPECT_EQ(selectState(changes(0, 0, 0), {osc, sp::mode}).options.at(0), "0.50");
  EXPECT_EQ(selectState(changes(0, 0, 50), {osc, sp::mode}).options.at(0), "0.75");
  EXPECT_EQ(selectState(changes(0, 2, 0), {osc, sp::mode}).options.at(1), "10");

  const auto& m = menu(page, "TG77OpEnv");
  EXPECT_EQ(m.path, SynthPath{env});
  // Paths are relative to the operator, and the order is part of the expectation: level/0 comes
  // near the end, after the release values.
  EXPECT_EQ(pathTexts(m.pathsFn(0)), (Strings{"rate/0", "rate/1", "rate/2", "rate/3", "release/rate/0", "level/1", "level/2", "level/3",
                                              "level/-1", "release/level/1", "release/level/0", "release/rate/1", "level/0", "hold/time"}));
}

TEST(TG77OpInputs, LabelsAndSourceDisplay) {
  const auto& page = opInputController();
  EXPECT_EQ(onIndex(page, 0), (Strings{"setCtrlLabel(src/0, Op 1 In 1)", "setCtrlLabel(src/1, Op 1 In 2)"}));
  EXPECT_EQ(onIndex(page, 5)[0], "setCtrlLabel(src/0, Op 6 In 1)");
  const SynthPath at = opAt(0);
  const auto off = onStateText(page, replaced({{at + SynthPath{src, i(0)}, 0}}, at));
  // An input that is off has its shift dimmed; one with a source, such as noise, does not.
  EXPECT_TRUE(contains(off, "dimItem(true, src/0/shift, 0)"));
  EXPECT_TRUE(contains(off, "setValue(src/0, 0)"));
  // Codes 3 and 9 show as 1. The option list of a fixed input has 1 as its only key, as the next
  // test shows, so the control must be set to that.
  for (int code : {3, 9}) EXPECT_TRUE(contains(onStateText(page, replaced({{at + SynthPath{src, i(0)}, code}}, at)), "setValue(src/0, 1)"));
  const auto noise = onStateText(page, replaced({{at + SynthPath{src, i(1)}, 10}}, at));
  EXPECT_TRUE(contains(noise, "dimItem(false, src/1/shift, 0)"));
  EXPECT_TRUE(contains(noise, "setValue(src/1, 10)"));
  // Picking writes the option's code to the parameter unchanged.
  EXPECT_EQ(onControl(page, {src, i(1)}, replaced({}, at), {{{src, i(1)}, 10}}), (Strings{"patchChange(params src/1=10)"}));
}

TEST(TG77OpInputs, SourceListsFollowTheAlgorithm) {
  // With source 0 the input is free, so the complete list is offered and the control stays
  // enabled.
  auto s = inputSelect(0, 0, 0, 0);
  EXPECT_EQ(s.options, fullList());
  EXPECT_EQ(s.enabled, true);
  // These codes mean that the algorithm decides. The select then has one entry, keyed 1 whatever
  // the code, and is disabled because there is nothing to choose.
  for (int code : {1, 3, 4, 5, 9}) {
    s = inputSelect(0, 0, code, 0);
    EXPECT_EQ(s.options, (Options{{1, "Op2"}})) << code;
    EXPECT_EQ(s.enabled, false);
  }
  // Two inputs of the same operator can have different sources, so the input number must reach the
  // lookup and not just the operator.
  EXPECT_EQ(inputSelect(2, 1, 1, 5).options, (Options{{1, "OpA"}}));
  EXPECT_EQ(inputSelect(2, 0, 1, 5).options, (Options{{1, "Op4"}}));
  EXPECT_EQ(inputSelect(3, 0, 1, 44).options, (Options{{1, "Op0"}}));

  // Source 7 is FB2, and operator index 5 feeds slot 2, so the entry is named after Op6. In
  // algorithm 18 this input is fixed, so one disabled entry is left.
  s = inputSelect(5, 1, 7, 18, {{5, 2}});
  EXPECT_EQ(s.options, (Options{{7, "Op6"}}));
  EXPECT_EQ(s.enabled, false);
  // Same algorithm and source code, but another operator with no slot fed: the full list returns.
  s = inputSelect(1, 0, 7, 18);
  EXPECT_EQ(s.options, fullList());
  EXPECT_EQ(s.enabled, true);
  // Operator index 3 feeds slot 1, so the FB1 entry is named "Op4" while its key stays 6. The
  // other entries are unchanged and the choice stays open.
  s = inputSelect(1, 0, 6, 0, {{3, 1}});
  Options named = fullList();
  named[6] = "Op4";
  EXPECT_EQ(s.options, named);
  EXPECT_EQ(s.enabled, true);
  // Out-of-range values read nothing past the tables.
  EXPECT_EQ(inputSelect(0, 0, 1, 50).options, (Options{{1, "Op0"}}));
  EXPECT_EQ(inputSelect(1, 0, 2, 0, {{0, 9}}).options, fullList());
}

TEST(TG77AlgorithmPage, Structure) {
  const auto& page = afmAlgorithmController();
  const auto* paged = page.get<PatchController::Paged>();
  ASSERT_NE(paged, nullptr);
  EXPECT_EQ(paged->builders.size(), 5u);
  EXPECT_EQ(paged->effects.size(), 4u);
  EXPECT_EQ(paged->layout.size(), 12u);
  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(pathTexts(map->keys), (Strings{"op/0", "op/1", "op/2", "extra"}));
  // The three op pages share one entry, found under the bare word op and not under op/0, op/1 and
  // op/2.
  const auto& row = map->pages.at({op});
  const auto* children = fields(*row).builders.at(0).get<PatchControllerBuilder::Children>();
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->count, 2);
  // Each row holds two operators: row 1 covers indexes 2 and 3, so the three rows together reach
  // all six.
  EXPECT_EQ(children->childIndex(1, 0), 2);
  EXPECT_EQ(children->childIndex(1, 1), 3);

  // If no panel had the id, the loop would finish without testing anything; the flag turns that
  // into a failure.
  bool found = false;
  for (const auto& b : paged->builders) {
    const auto* panel = b.get<PatchControllerBuilder::Panel>();
    if (!panel || panel->id != "algo2") continue;
    const auto* basic = panel->items.at(0).items.at(0).get<Item::Basic>();
    ASSERT_NE(basic, nullptr);
    const auto* pictures = basic->control.get<PatchControllerControl::ImgSelect>();
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->w, 120);
    EXPECT_EQ(pictures->h, 120);
    EXPECT_EQ(pictures->spacing, 4);
    EXPECT_EQ(basic->path, (SynthPath{common, algo}));
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST(TG77AlgorithmPage, FeedbackSelects) {
  const auto& page = afmAlgorithmController();
  // Runs each plain change effect of the page over one state and joins the results in order, as a
  // refresh would see them. `dests` gives the slots operators feed, and `controls` stands for what
  // the selects showed before.
  const auto refresh = [&](int algorithm, std::map<int, int> dests, PatchControllerControls controls = {}) {
    SynthPathInts values{{elem2 + SynthPath{common, algo}, algorithm}};
    // Every operator gets a slot, 0 where none is given, so the effects never meet a missing value
    // here.
    for (int m = 0; m < 6; ++m) values.set(opAt(m) + SynthPath{dest}, dests.count(m) ? dests.at(m) : 0);
    PatchControllerAttrChanges out;
    for (const auto& e : page.get<PatchController::Paged>()->effects) {
      if (const auto* c = e.get<PatchControllerEffect::Change>()) {
        const auto d = c->fn(replaced(values, elem2), controls);
        out.insert(out.end(), d.begin(), d.end());
      }
    }
    return out;
  };
  const SynthPath fb1{feedback, i(0)}, fb2{feedback, i(1)}, fb3{feedback, i(2)};
  auto changes = refresh(0, {{5, 1}, {4, 2}, {3, 3}});
  // Three changes for each of the three selects: the options, the enabled state and the value.
  EXPECT_EQ(changes.size(), 9u);
  // The patch stores a slot with each operator, while the page shows an operator for each slot, so
  // the relation has to be turned round. Operator 5 with slot 1 makes FB1 show 5.
  EXPECT_EQ(selectState(changes, fb1).value, 5);
  EXPECT_EQ(selectState(changes, fb2).value, 4);
  EXPECT_EQ(selectState(changes, fb3).value, 3);
  // Operators that feed another slot are left out, here Op4 and Op5, since an operator can feed
  // just one. The slot's own operator, Op6, stays in the list.
  EXPECT_EQ(selectState(changes, fb1).options, (Options{{-1, "Off"}, {0, "Op1"}, {1, "Op2"}, {2, "Op3"}, {5, "Op6"}}));
  for (const auto& fb : {fb1, fb2, fb3}) EXPECT_EQ(selectState(changes, fb).enabled, true);

  // A slot no operator feeds shows "Off", one of its options.
  changes = refresh(0, {{5, 1}, {3, 3}});
  EXPECT_EQ(selectState(changes, fb2).value, -1);
  // With FB2 free, Op5 is offered again; Op4 and Op6 are still held by the other slots.
  EXPECT_EQ(selectState(changes, fb2).options, (Options{{-1, "Off"}, {0, "Op1"}, {1, "Op2"}, {2, "Op3"}, {4, "Op5"}}));
  for (const auto& fb : {fb1, fb2, fb3}) {
    const auto shown = selectState(refresh(0, {}), fb);
    ASSERT_TRUE(shown.value);
    // The value shown must be one of the options offered, even when no operator feeds anything.
    EXPECT_TRUE(shown.options.count(*shown.value)) << *shown.value;
  }

  // Fixed by the operator the slot is given, whatever the select showed before.
  for (const PatchControllerControls& before : {PatchControllerControls{{fb1, 5}}, PatchControllerControls{}}) {
    // Run with and without an earlier control value, to show that the answer depends on the patch
    // alone.
    changes = refresh(18, {{5, 1}}, before);
    EXPECT_EQ(selectState(changes, fb1).options, (Options{{5, "Op6"}}));
    EXPECT_EQ(selectState(changes, fb1).enabled, false);
  }
  // Once operator 6 has left it, the slot is free again.
  changes = refresh(18, {}, {{fb1, 5}});
  EXPECT_EQ(selectState(changes, fb1).value, -1);
  EXPECT_EQ(selectState(changes, fb1).enabled, true);
  EXPECT_TRUE(selectState(changes, fb1).options.count(-1));
  // A value past the table is the last algorithm, which takes no feedback from operator 6.
  changes = refresh(50, {{5, 1}}, {{fb1, 5}});
  EXPECT_EQ(selectState(changes, fb1).enabled, true);
  // Operators 2 and 5 both on FB1: the higher one shows.
  EXPECT_EQ(selectState(refresh(0, {{1, 1}, {4, 1}}), fb1).value, 4);
  // A slot past FB3 is no slot.
  EXPECT_EQ(selectState(refresh(0, {{2, 7}}), fb1).value, -1);

  // Runs the effects tied to the FB1 select and no others. The state has no values, so the slots
  // written must come from what the three selects show.
  const auto pick = [&](const PatchControllerControls& controls) {
    Strings out;
    for (const auto& e : page.get<PatchController::Paged>()->effects) {
      const auto* c = e.get<PatchControllerEffect::ControlChange>();
      if (!c || c->path != fb1) continue;
      const auto d = describeAll(c->fn(replaced({}, elem2), controls));
      out.insert(out.end(), d.begin(), d.end());
    }
    return out;
  };
  // Op2 picked for FB1 where Op6 fed it: every operator's slot is written, Op6's cleared.
  EXPECT_EQ(pick({{fb1, 1}, {fb2, 4}, {fb3, 3}}),
            (Strings{"patchChange(params op/0/dest=0 op/1/dest=1 op/2/dest=0 op/3/dest=3 op/4/dest=2 op/5/dest=0)"}));
  // Selects at -1 give no operator a slot, so Op5 gets slot 1 and the others are written as 0.
  EXPECT_EQ(pick({{fb1, 4}, {fb2, -1}, {fb3, -1}}),
            (Strings{"patchChange(params op/0/dest=0 op/1/dest=0 op/2/dest=0 op/3/dest=0 op/4/dest=1 op/5/dest=0)"}));
  // "Off" picked for FB1: the operator that fed it feeds nothing.
  EXPECT_EQ(pick({{fb1, -1}, {fb2, 4}, {fb3, 3}}),
            (Strings{"patchChange(params op/0/dest=0 op/1/dest=0 op/2/dest=0 op/3/dest=3 op/4/dest=2 op/5/dest=0)"}));
}

TEST(TG77OpBox, NumberFrequencyAndMenu) {
  const auto& box = miniOpController();
  EXPECT_TRUE(contains(onIndex(box, 4), "setCtrlLabel(op, 5)"));
  // Only the number is relabelled: the envelope keeps its empty label.
  for (const auto& s : onIndex(box, 4)) EXPECT_EQ(s.find("env"), std::string::npos) << s;
  const auto* items = fields(box).builders.at(0).get<PatchControllerBuilder::Items>();
  ASSERT_NE(items, nullptr);
  // The items are indexed next, so a wrong count must end the test.
  ASSERT_EQ(items->items.size(), 3u);
  // The initial label of the second item; the expectations further down show the text that
  // replaces it.
  EXPECT_EQ(items->items[1].first.get<Item::Basic>()->label, "?");
  EXPECT_EQ(displayOf(items->items[0].first).label, std::string());

  const SynthPath at = opAt(4);
  // Mode and detune can each be left out of the state, to check that the label still forms without
  // them.
  const auto label = [&](std::optional<int> mode, int c, int f, std::optional<int> d) {
    SynthPathInts v{{at + SynthPath{coarse}, c}, {at + SynthPath{fine}, f}};
    if (mode) v.set(at + SynthPath{osc, sp::mode}, *mode);
    if (d) v.set(at + SynthPath{detune}, *d);
    return onStateText(box, replaced(v, at, 4));
  };
  // The whole list is compared, so one label and no other change is allowed. A detune of 0, like a
  // missing one, adds nothing to the text; others follow with their sign, so -3 at 10 Hz reads "10
  // Hz-3".
  EXPECT_EQ(label(std::nullopt, 0, 0, 0), (Strings{"setCtrlLabel(osc/mode, x 0.50)"}));
  EXPECT_EQ(label(0, 1, 0, std::nullopt), (Strings{"setCtrlLabel(osc/mode, x 1.00)"}));
  EXPECT_EQ(label(1, 2, 0, -3), (Strings{"setCtrlLabel(osc/mode, 10 Hz-3)"}));
  EXPECT_EQ(label(0, 0, 0, 2), (Strings{"setCtrlLabel(osc/mode, x 0.50+2)"}));
  EXPECT_EQ(label(0, 1, 0, 7), (Strings{"setCtrlLabel(osc/mode, x 1.00+7)"}));

  const auto& m = menu(box, "TG77Op");
  EXPECT_EQ(m.path, SynthPath{env});
  const auto paths = m.pathsFn(0);
  EXPECT_EQ(paths.size(), 37u);
  for (const auto& p : paths) {
    // The values that route an operator, and its adjust value, stay out of the menu, so the menu's
    // paths cover the operator's own sound and not its place in the algorithm.
    for (auto word : {src, dest, feedback, adjust}) EXPECT_NE(p.front(), word) << keyOf(p);
    EXPECT_NE(voicePatchTruss()->parm(at + p), nullptr) << keyOf(p);
  }
}

TEST(TG77AlgorithmGraph, OverTheTable) {
  const auto* graph = algorithmController().get<PatchController::Fm>();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->algorithms.size(), 45u);
  EXPECT_EQ(graph->algoPath, (SynthPath{common, algo}));
  EXPECT_TRUE(graph->reverse);
  EXPECT_FALSE(graph->selectable);
  ASSERT_TRUE(graph->maps);
  // Six operators with five maps each: the slot it feeds, then source and shift for both inputs.
  ASSERT_EQ(graph->maps->size(), 30u);
  Strings keys;
  for (const auto& m : *graph->maps) keys.push_back(keyOf(m.displayKey()));
  // Six keys are compared, one more than an operator has, to show where operator 0 ends and
  // operator 1 begins.
  EXPECT_EQ(Strings(keys.begin(), keys.begin() + 6),
            (Strings{"op/0/dest", "op/0/src/0", "op/0/src/0/shift", "op/0/src/1", "op/0/src/1/shift", "op/1/dest"}));
  EXPECT_EQ(keys.back(), "op/5/src/1/shift");
  // The graph makes a controller for each operator on request; index 3 must give a plain patch
  // controller.
  EXPECT_EQ(graph->opCtrlr(3).get<PatchController::Patch>() != nullptr, true);
}

}  // namespace TG77AfmPageTests
