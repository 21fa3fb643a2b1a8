/*
 * Checks the multi and system pages as data, without drawing them: which panels and controls they
 * hold, how they are laid out, and what their effects answer. The helpers walk from the paged top
 * controller to a page, then to the child controller that a children builder repeats. Effects are
 * run by feeding in an index, a replaced patch state or a control change, and their results are
 * compared mostly as text such as "dimItem(true, _pan, 0)". A paths' key in that text joins its
 * segments with underscores. Most tests cover the TG77 form, and those that loop over both models
 * check where the SY77 form differs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Omberly/TG77/TG77Fx.h"
#include "Omberly/TG77/TG77Multi.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77MultiPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using namespace PageEffects;
using PC = PatchController;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

namespace {

// Throws rather than returning null, so that callers can use the result as a reference and a wrong
// controller kind ends the test with a message.
const PC::Paged& top(bool isSY77) {
  const auto* paged = Multi::controller(isSY77).get<PC::Paged>();
  if (!paged) throw std::logic_error("not paged");
  return *paged;
}

/// The page a switcher position shows: the one filed under its key without the index.
const PC& pageAt(bool isSY77, int k) {
  const auto& map = *top(isSY77).pages.get<PC::PageSetup::Map>();
  SynthPath key = map.keys.at(static_cast<std::size_t>(k));
  // Keys {part, 0} and {part, 1} both become {part}, which is how two switcher positions reach one
  // page. Keys without a trailing index, such as {fx}, are looked up as they are.
  if (key.back().isIndex()) key.pop_back();
  return *map.pages.at(key);
}

/// The copies a children builder makes, by id.
const PatchControllerBuilder::Children& childrenOf(const PC& page, const std::string& id) {
  // Iterates by reference because the result points into the page's own builder list; a copy would
  // be gone after the return.
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>(); c && c->id == id) return *c;
  }
  throw std::logic_error("no children " + id);
}

const PC& partColumn(bool isSY77) { return *childrenOf(pageAt(isSY77, 0), "p").child; }

/// The options a selector is configured with, by key.
OptionMap configuredOptions(const PatchControllerAttrChanges& changes, const SynthPath& path) {
  // Takes the first span configuration for this path. Other kinds of change, and configurations
  // that are not spans, are passed over, so an empty map means that no option list was set.
  for (const auto& c : changes) {
    const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&c.kind);
    if (!config || config->path != path) continue;
    if (const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind)) return span->span.options();
  }
  return {};
}

// Turns a prefix into text, so that a mismatch prints both its kind and its path. A missing prefix
// reads "none", and a kind not handled here reads "other".
std::string prefixText(const std::optional<PC::Prefix>& prefix) {
  if (!prefix) return "none";
  if (const auto* f = prefix->get<PC::Prefix::Fixed>()) return "fixed " + keyOf(f->path);
  if (const auto* x = prefix->get<PC::Prefix::Index>()) return "index " + keyOf(x->path);
  return "other";
}

}  // namespace

TEST(TG77MultiPage, SwitcherPagesAndLayout) {
  for (const bool isSY77 : {false, true}) {
    SCOPED_TRACE(isSY77 ? "SY77" : "TG77");
    const auto& t = top(isSY77);
    ASSERT_EQ(t.builders.size(), 2u);
    const auto* switchPanel = t.builders[0].get<PatchControllerBuilder::Panel>();
    ASSERT_NE(switchPanel, nullptr);
    EXPECT_EQ(switchPanel->id, "switch");
    EXPECT_EQ(switchPanel->color, 1);
    const auto* sw = switchPanel->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
    ASSERT_NE(sw, nullptr);
    std::vector<std::string> items{"Parts 1\u20138", "9\u201316", "FX"};
    std::vector<SynthPath> keys{{part, i(0)}, {part, i(1)}, {fx}};
    if (!isSY77) {
      items.push_back("Assign Mode");
      keys.push_back({extra});
    }
    EXPECT_EQ(sw->options, items);
    EXPECT_FALSE(sw->label);
    const auto* map = t.pages.get<PC::PageSetup::Map>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->keys, keys);
    // There is one page fewer than there are keys, since the two part keys share a page: three
    // keys give two pages, four give three.
    EXPECT_EQ(map->pages.size(), isSY77 ? 2u : 3u);

    ASSERT_EQ(t.layout.size(), 3u);
    const auto* r0 = t.layout[0].get<Constraint::Row>();
    const auto* r1 = t.layout[1].get<Constraint::Row>();
    const auto* c = t.layout[2].get<Constraint::Col>();
    ASSERT_TRUE(r0 && r1 && c);
    EXPECT_EQ(r0->items, (std::vector<LayoutKeyWeight>{{"switch", 8}, {"space", 4}}));
    EXPECT_EQ(r0->opts, (std::vector<Opt>{Opt::alignAllTop, Opt::alignAllBottom}));
    EXPECT_EQ(r1->items, (std::vector<LayoutKeyWeight>{{"page", 1}}));
    EXPECT_EQ(c->items, (std::vector<LayoutKeyWeight>{{"switch", 1}, {"page", 8}}));
    EXPECT_EQ(c->opts, (std::vector<Opt>{Opt::alignAllLeading}));
    EXPECT_FALSE(r0->spacing || c->spacing);

    // Both part pages are one page of eight columns; the second starts at part 9.
    EXPECT_EQ(&pageAt(isSY77, 0), &pageAt(isSY77, 1));
    EXPECT_EQ(prefixText(fields(pageAt(isSY77, 0)).prefix), isSY77 ? "fixed _" : "fixed _common");
    const auto& columns = childrenOf(pageAt(isSY77, 0), "p");
    EXPECT_EQ(columns.count, 8);
    // Arguments are the page position and the column, and the result is a zero-based part: 1 * 8 +
    // 1 = 9.
    EXPECT_EQ(columns.childIndex(1, 1), 9);
    EXPECT_EQ(columns.childIndex(0, 7), 7);
    EXPECT_EQ(prefixText(fields(*columns.child).prefix), "index _");
  }
}

TEST(TG77MultiPage, PartColumn) {
  const PC& column = partColumn(false);
  const auto rows = rowsOf(builder(column, ""));
  EXPECT_EQ(rows, (std::vector<Strings>{{"@_on", "Bank@_voice_bank"},
                                        {"Voice#_voice_number"},
                                        {"Volume@_volume", "Indiv Out@_out_select"},
                                        {"Grp 1@_out_0", "Grp 2@_out_1"},
                                        {"Note Shift@_note_shift", "Fine@_fine"},
                                        {"Pan Mode#_pan_mode", "Pan#_pan"}}));
  // The part number on the checkbox: column 1 of the second page is part 9, shown "10".
  EXPECT_EQ(onIndex(column, 9), (Strings{"setCtrlLabel(_on, 10)"}));

  // The two models differ here in one control: the individual output select is dimmed on the SY77
  // and left active on the TG77.
  EXPECT_TRUE(contains(onSetup(partColumn(true)), "dimItem(true, _out_select, 0)"));
  EXPECT_TRUE(contains(onSetup(column), "dimItem(false, _out_select, 0)"));
  EXPECT_TRUE(contains(onSetup(column), "configCtrl(_pan, span 1...63+-32)"));

  // The column is dimmed whenever its part is off, so the flag sent is the inverse of the stored
  // value.
  EXPECT_TRUE(contains(onStateText(column, replaced(SynthPathInts{{{on}, 0}})), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(column, replaced(SynthPathInts{{{on}, 1}})), "dimPanel(false, -, -)"));
}

TEST(TG77MultiPage, PanModeAndKnob) {
  const PC& column = partColumn(false);
  // One stored pan value drives two controls. Zero means mode 0 with the knob dimmed; 1 to 63 mean
  // mode 1 with the knob showing that same number.
  struct Case {
    int stored;
    Strings shown;
  };
  const Case cases[] = {
      {0, {"setValue(_pan_mode, 0)", "dimItem(true, _pan, 0)"}},
      {1, {"setValue(_pan_mode, 1)", "dimItem(false, _pan, 0)", "setValue(_pan, 1)"}},
      {32, {"setValue(_pan_mode, 1)", "dimItem(false, _pan, 0)", "setValue(_pan, 32)"}},
      {63, {"setValue(_pan_mode, 1)", "dimItem(false, _pan, 0)", "setValue(_pan, 63)"}},
  };
  for (const auto& c : cases) {
    const auto shown = onStateText(column, replaced(SynthPathInts{{{pan}, c.stored}}));
    for (const auto& s : c.shown) EXPECT_TRUE(contains(shown, s)) << c.stored << ": " << s;
    // The knob's span starts at 1, so a stored 0 must not be written to it.
    if (c.stored == 0) {
      EXPECT_FALSE(contains(shown, "setValue(_pan, 0)"));
    }
  }
  // The knob's value space shows 1 as -31, 32 as 0 and 63 as +31.
  const auto setup = fields(column).effects;
  // Guards the search below: without it the test would pass even if no setup effect configured the
  // knob.
  bool sawKnob = false;
  for (const auto& e : setup) {
    const auto* s = e.get<PatchControllerEffect::Setup>();
    if (!s) continue;
    for (const auto& change : s->changes) {
      const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&change.kind);
      if (!config || config->path != SynthPath{pan}) continue;
      const auto& span = std::get<PatchControllerConfigParam::Span>(config->param.kind).span;
      // The display offset is -32, so the ends are 1 - 32 = -31 and 63 - 32 = 31.
      EXPECT_EQ(span.range().lo + span.dispOff(), -31);
      EXPECT_EQ(32 + span.dispOff(), 0);
      EXPECT_EQ(span.range().hi + span.dispOff(), 31);
      sawKnob = true;
    }
  }
  EXPECT_TRUE(sawKnob);
  // The mode options are read from the first effect, which therefore has to be the setup effect.
  EXPECT_EQ(configuredOptions(fields(column).effects.front().get<PatchControllerEffect::Setup>()->changes, {pan, mode}),
            (OptionMap{{0, "Voice"}, {1, "Static"}}));

  const auto state = replaced(SynthPathInts{{{pan}, 0}});
  // The last argument holds the values of the controls at the time of the change. Mode 0 stores
  // pan 0 and ignores the knob's 40; mode 1 stores the 40.
  EXPECT_EQ(onControl(column, {pan, mode}, state, {{{pan, mode}, 0}, {{pan}, 40}}), (Strings{"patchChange(params _pan=0)"}));
  EXPECT_EQ(onControl(column, {pan, mode}, state, {{{pan, mode}, 1}, {{pan}, 40}}), (Strings{"patchChange(params _pan=40)"}));
  // A part loaded with pan 0 has no knob value yet: Static starts from the centre.
  EXPECT_EQ(onControl(column, {pan, mode}, state, {{{pan, mode}, 1}}), (Strings{"patchChange(params _pan=32)"}));
  // Moving the knob stores its value directly, without going through the mode.
  EXPECT_EQ(onControl(column, {pan}, state, {{{pan}, 63}}), (Strings{"patchChange(params _pan=63)"}));
}

TEST(TG77MultiPage, VoiceSelect) {
  const PC& column = partColumn(false);
  // Writes sp::bank because the parameter named bank hides the path segment of that name.
  const auto configFor = [&](int bank) { return onState(column, replaced(SynthPathInts{{{voice, sp::bank}, bank}, {{voice, number}, 5}})); };

  // For bank 0 the select is configured from the full _patch_name path instead of a fixed option
  // list, so it is compared as text; configuredOptions would find no span.
  EXPECT_TRUE(contains(zv::testing::describeAll(configFor(0)), "configCtrl(_voice_number, full _patch_name)"));
  const auto p1 = configuredOptions(configFor(1), {voice, number});
  ASSERT_EQ(p1.size(), 64u);
  EXPECT_EQ(p1.at(0), "A1. SP|Cosmo");
  // Keys are zero-based and labels run through four letters of 16: 63 = 3 * 16 + 15, which is D16.
  EXPECT_EQ(p1.at(63), "D16. BA.FMFrtls");
  const auto p2 = configuredOptions(configFor(2), {voice, number});
  ASSERT_EQ(p2.size(), 64u);
  EXPECT_EQ(p2.at(0), "A1. SC:Neworld");
  const auto card = configuredOptions(configFor(3), {voice, number});
  ASSERT_EQ(card.size(), 64u);
  // The card bank has no names to show, so its labels are the slot numbers counted from one.
  EXPECT_EQ(card.at(0), "1");
  EXPECT_EQ(card.at(63), "64");

  // The select shows the stored voice and stores the one chosen.
  EXPECT_TRUE(contains(onStateText(column, replaced(SynthPathInts{{{voice, number}, 41}})), "setValue(_voice_number, 41)"));
  // The chosen option's key is stored unchanged, with no offset between select and patch.
  EXPECT_EQ(onControl(column, {voice, number}, replaced({}), {{{voice, number}, 12}}), (Strings{"patchChange(params _voice_number=12)"}));
}

TEST(TG77MultiPage, EffectsPage) {
  for (const bool isSY77 : {false, true}) {
    // Position 2 is the effects page on both models, because the SY77 lacks only the last
    // position.
    const PC& fxPage = pageAt(isSY77, 2);
    EXPECT_EQ(prefixText(fields(fxPage).prefix), isSY77 ? "fixed _" : "fixed _common");
    EXPECT_EQ(builderIds(fxPage), (Strings{"chorus*2", "reverb*2", "fx"}));
  }
  const PC& fxPage = pageAt(false, 2);
  // A child's id is the builder's id followed by its zero-based index. The dimming and the layout
  // below address the panels by these ids.
  EXPECT_EQ(childrenOf(fxPage, "chorus").childId(1), "chorus1");
  EXPECT_EQ(onIndex(*childrenOf(fxPage, "chorus").child, 1), (Strings{"setCtrlLabel(_type, Chorus 2)"}));
  EXPECT_EQ(onIndex(*childrenOf(fxPage, "reverb").child, 0), (Strings{"setCtrlLabel(_type, Reverb 1)"}));
  EXPECT_EQ(prefixText(fields(chorusController()).prefix), "index _fx_chorus");
  EXPECT_EQ(prefixText(fields(reverbController()).prefix), "index _fx_reverb");
  // The controllers on their own must answer as the page's children do above: index 0 is labelled
  // 1.
  EXPECT_EQ(onIndex(chorusController(), 0), (Strings{"setCtrlLabel(_type, Chorus 1)"}));
  EXPECT_EQ(onIndex(chorusController(), 1), (Strings{"setCtrlLabel(_type, Chorus 2)"}));
  EXPECT_EQ(onIndex(reverbController(), 1), (Strings{"setCtrlLabel(_type, Reverb 2)"}));

  EXPECT_EQ(rowsOf(builder(fxPage, "fx")), (std::vector<Strings>{{"FX Mode@_fx_mode", "St Mix 1@_fx_mix_0", "St Mix 2@_fx_mix_1"}}));
  // This local name hides the path segment mode, which is why the states below spell out sp::mode.
  const auto& mode = std::get<PatchControllerPanelItem::Basic>(builder(fxPage, "fx").get<PatchControllerBuilder::Panel>()->items[0].items[0].kind);
  const auto* picture = mode.control.get<PatchControllerControl::ImgSelect>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 280);
  EXPECT_EQ(picture->h, 60);
  EXPECT_EQ(picture->spacing, 12);

  // Mode 0 dims all four effect panels. The comparison is of whole lists, so the order matters
  // too: chorus and reverb of unit 0, then those of unit 1.
  const Strings dimmed{"dimPanel(true, chorus0, -)", "dimPanel(true, reverb0, -)", "dimPanel(true, chorus1, -)", "dimPanel(true, reverb1, -)"};
  EXPECT_EQ(onStateText(fxPage, replaced(SynthPathInts{{{fx, sp::mode}, 0}})), dimmed);
  // In the other modes no panel may be dimmed, so each change reported has to carry false.
  for (const int v : {1, 2, 3}) {
    for (const auto& s : onStateText(fxPage, replaced(SynthPathInts{{{fx, sp::mode}, v}}))) EXPECT_NE(s.find("(false"), std::string::npos) << v;
  }

  const auto& layout = fields(fxPage).layout;
  ASSERT_EQ(layout.size(), 2u);
  // The column lists the panels grouped by kind, unlike the dimming order above, which goes by
  // unit.
  EXPECT_EQ(layout[1].get<Constraint::Col>()->items,
            (std::vector<LayoutKeyWeight>{{"fx", 1}, {"chorus0", 1}, {"chorus1", 1}, {"reverb0", 1}, {"reverb1", 1}}));
}

TEST(TG77MultiPage, EffectPanelsFollowTheType) {
  const auto reverbType = [](int t) { return onStateText(reverbController(), replaced(SynthPathInts{{{type}, t}})); };
  // For a type in the table the shared balance and level are enabled first. Then each parameter
  // gets three changes in turn: its label, its value range or options, and its own enabling.
  EXPECT_EQ(reverbType(15), (Strings{"dimItem(false, _balance, 0)", "dimItem(false, _level, 0)", "setCtrlLabel(_param_0, Room Size)",
                                     "configCtrl(_param_0, span options)", "dimItem(false, _param_0, 0)",
                                     "setCtrlLabel(_param_1, Feedback)", "configCtrl(_param_1, span 0...99+0)",
                                     "dimItem(false, _param_1, 0)", "setCtrlLabel(_param_2, Direction)",
                                     "configCtrl(_param_2, span options)", "dimItem(false, _param_2, 0)"}));
  // Beyond the table, as type 0: nothing but the type.
  const Strings empty{"dimItem(true, _balance, 0)", "dimItem(true, _level, 0)", "dimItem(true, _param_0, 0)", "dimItem(true, _param_1, 0)",
                      "dimItem(true, _param_2, 0)"};
  EXPECT_EQ(reverbType(0), empty);
  // The table has 41 entries, 0 to 40, so 41 is the first type past its end.
  EXPECT_EQ(reverbType(41), empty);
  // Types 1 and 8 give the same labels, ranges and dimming.
  EXPECT_EQ(reverbType(1), reverbType(8));
  const auto chorus = onStateText(chorusController(), replaced(SynthPathInts{{{type}, 1}}));
  // This chorus type uses slots up to 2, so the fourth slot, _param_3, is dimmed.
  EXPECT_TRUE(contains(chorus, "setCtrlLabel(_param_2, Amp Mod)"));
  EXPECT_TRUE(contains(chorus, "dimItem(true, _param_3, 0)"));

  // Looks up what a raw parameter value reads as: the entry's slot holds a pair whose second part
  // is the span with the option texts.
  const auto text = [](const FX::TypeParams& entry, int slot, int v) { return entry.at(slot).second.options().at(v); };
  const auto& reverbs = FX::reverbParams();
  ASSERT_EQ(reverbs.size(), 41u);
  ASSERT_EQ(FX::chorusParams().size(), 5u);
  // The time scale is not linear: one step from 16 to 17 adds 0.1 s, while the 19 steps from 17 to
  // 36 add 8 s. Checking both sides of 2.0 s catches a table that is shifted by one.
  EXPECT_EQ(text(reverbs[1], 0, 16), "1.9 s");
  EXPECT_EQ(text(reverbs[1], 0, 17), "2.0 s");
  EXPECT_EQ(text(reverbs[1], 0, 36), "10.0 s");
  // "Thru" sits at value 14 for one type and at value 0 for another, so a label's position cannot
  // be carried over between entries.
  EXPECT_EQ(text(reverbs[1], 1, 14), "Thru");
  EXPECT_EQ(text(reverbs[12], 1, 0), "Thru");
  EXPECT_EQ(text(reverbs[38], 2, 6), "0.7 ms");
  // The same raw value 1 in slot 0 reads 4 ms here and 0.5 ms for type 12; the scale belongs to
  // the type.
  EXPECT_EQ(text(reverbs[9], 0, 1), "4 ms");
  EXPECT_EQ(text(reverbs[12], 0, 1), "0.5 ms");
  EXPECT_EQ(text(FX::chorusParams()[1], 0, 99), "20.0 Hz");
  EXPECT_EQ(FX::chorusParams()[4].at(2).second.dispOff(), -8);
}

TEST(TG77MultiPage, AssignPage) {
  // Position 3 exists on the TG77 alone; the SY77 switcher ends at position 2, so false is
  // required here.
  const PC& assign = pageAt(false, 3);
  EXPECT_EQ(prefixText(fields(assign).prefix), "fixed _extra");
  EXPECT_EQ(builderIds(assign), (Strings{"p*16", "mode", "space"}));
  EXPECT_EQ(rowsOf(builder(assign, "mode")), (std::vector<Strings>{{"Assign Mode@_mode"}}));
  const PC& partPanel = *childrenOf(assign, "p").child;
  EXPECT_EQ(prefixText(fields(partPanel).prefix), "index _");
  EXPECT_EQ(rowsOf(builder(partPanel, "")), (std::vector<Strings>{{"#_text"}, {"AFM Max@_fm"}, {"AWM Max@_wave"}}));
  EXPECT_EQ(onIndex(partPanel, 0), (Strings{"setCtrlLabel(_text, Part 1)"}));
  EXPECT_EQ(onIndex(partPanel, 15), (Strings{"setCtrlLabel(_text, Part 16)"}));

  // The loop variable hides the path segment mode, hence sp::mode in the state.
  for (const int mode : {0, 1}) {
    const auto changes = onStateText(assign, replaced(SynthPathInts{{{sp::mode}, mode}}));
    ASSERT_EQ(changes.size(), 16u);
    // Mode 0 dims the sixteen part panels and mode 1 enables them. First and last are checked,
    // with the count above covering the number of panels.
    EXPECT_EQ(changes[0], std::string("dimPanel(") + (mode == 0 ? "true" : "false") + ", p0, -)");
    EXPECT_EQ(changes[15], std::string("dimPanel(") + (mode == 0 ? "true" : "false") + ", p15, -)");
  }
  const auto& layout = fields(assign).layout;
  ASSERT_EQ(layout.size(), 3u);
  // The weights 2 and 14 add up to 16, the number of part panels in the row below.
  EXPECT_EQ(layout[0].get<Constraint::Row>()->items, (std::vector<LayoutKeyWeight>{{"mode", 2}, {"space", 14}}));
  EXPECT_EQ(layout[1].get<Constraint::Row>()->items.size(), 16u);
  // The column names just p0 of the sixteen panels, giving the part row three times the height of
  // the mode row.
  EXPECT_EQ(layout[2].get<Constraint::Col>()->items, (std::vector<LayoutKeyWeight>{{"mode", 1}, {"p0", 3}}));
}

TEST(TG77SystemPage, Description) {
  const PC& page = System::controller();
  EXPECT_EQ(builderIds(page), (Strings{"upper", "lower", "main", "space"}));
  EXPECT_EQ(rowsOf(builder(child(page, "upper"), "")).size(), 1u);
  // Each greeting panel is a grid whose first item is a name field; a null at the end of the chain
  // means that another kind of item is there.
  const auto* upper = fields(child(page, "upper")).builders[0].get<PatchControllerBuilder::Grid>()->items[0].items[0].get<PatchControllerPanelItem::Name>();
  const auto* lower = fields(child(page, "lower")).builders[0].get<PatchControllerBuilder::Grid>()->items[0].items[0].get<PatchControllerPanelItem::Name>();
  ASSERT_TRUE(upper && lower);
  EXPECT_EQ(upper->label, "Upper Greeting");
  EXPECT_EQ(upper->path, SynthPath{hi});
  EXPECT_EQ(lower->label, "Lower Greeting");
  EXPECT_EQ(lower->path, SynthPath{lo});

  EXPECT_EQ(rowsOf(builder(page, "main")),
            (std::vector<Strings>{{"Note Shift@_note_shift", "Fine Tune@_fine", "Fixed Velo@_fixed_velo", "Velo Curve@_velo_curve",
                                   "Mod Wheel 2@_modWheel", "Foot Switch@_foot", "Edit Confirm@_edit"},
                                  {"Transmit Channel@_send_channel", "Receive Channel@_rcv_channel", "Local Switch@_local",
                                   "Device ID@_deviceId", "Even/Odd Note@_note_select", "Bulk Protect@_protect", "Pgm Ch Mode@_pgm_mode"}}));
  // Samples one control of each kind by its place in the second row: 2 is Local Switch, 4 is
  // Even/Odd Note and 6 is Pgm Ch Mode.
  const auto& second = builder(page, "main").get<PatchControllerBuilder::Panel>()->items[1].items;
  EXPECT_TRUE(std::get<PatchControllerPanelItem::Basic>(second[2].kind).control.get<PatchControllerControl::Checkbox>());
  EXPECT_TRUE(std::get<PatchControllerPanelItem::Basic>(second[4].kind).control.get<PatchControllerControl::Switsch>());
  EXPECT_TRUE(std::get<PatchControllerPanelItem::Basic>(second[6].kind).control.get<PatchControllerControl::Select>());
  // One row without items: the panel only fills space in the layout.
  EXPECT_EQ(rowsOf(builder(page, "space")), (std::vector<Strings>{{}}));

  const auto& layout = fields(page).layout;
  ASSERT_EQ(layout.size(), 5u);
  EXPECT_EQ(layout[0].get<Constraint::Row>()->items, (std::vector<LayoutKeyWeight>{{"upper", 5}, {"space", 2}}));
  EXPECT_EQ(layout[1].get<Constraint::Row>()->items, (std::vector<LayoutKeyWeight>{{"main", 1}}));
  EXPECT_EQ(layout[2].get<Constraint::Col>()->items, (std::vector<LayoutKeyWeight>{{"upper", 1}, {"lower", 1}, {"main", 2}}));
  // "lower" stands in no row and "space" in no column, so these two constraints supply the edges
  // they lack: "lower" ends where "upper" ends, and "space" reaches down to the bottom of "lower".
  const auto* trailing = layout[3].get<Constraint::Eq>();
  const auto* bottom = layout[4].get<Constraint::Eq>();
  ASSERT_TRUE(trailing && bottom);
  EXPECT_EQ(trailing->keys, (std::vector<std::string>{"upper", "lower"}));
  EXPECT_EQ(trailing->attribute, Constraint::Attribute::trailing);
  EXPECT_EQ(bottom->keys, (std::vector<std::string>{"lower", "space"}));
  EXPECT_EQ(bottom->attribute, Constraint::Attribute::bottom);
}

}  // namespace TG77MultiPageTests
