/*
 * Checks the JV1080 voice editor pages as data: their builders, layout weights, prefixes and the
 * changes their effects give back, without drawing anything. Helpers flatten a page into row
 * texts, row sizes or control paths, which the tests compare with literal lists or with the voice
 * parameter tables. The effect panel is tested in two ways, through the page's own effects and
 * through the plain functions that compute its changes, and the two must agree. KnobStates replays
 * such changes in order to show what a knob looks like after several type switches.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Efx.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080VoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using namespace PageEffects;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using Constraint = PatchControllerConstraint;

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Throws instead of returning null, so the tests can use the paged form without a check of their
// own.
const PatchController::Paged& paged(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

std::vector<std::size_t> rowSizes(const Builder& b) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(b)) out.push_back(row.size());
  return out;
}

// The rows come back by reference from inside the page, so the page must outlive their use.
const std::vector<PatchControllerBuilderRow>& panelRows(const PatchController& page, const std::string& id) {
  const auto* p = builder(page, id).get<Builder::Panel>();
  if (!p) throw std::logic_error("not a panel " + id);
  return p->items;
}

/// Every path a page's controls name, its children's under their fixed prefixes.
void controlPaths(const PatchController& page, const SynthPath& base, std::set<SynthPath>& out) {
  // Walks the page tree and joins prefixes on the way down. The common page adds common, its
  // effect child adds fx, and a knob with the id param/11 ends up as common/fx/param/11. A prefix
  // that is not fixed leaves the base as it was.
  const auto& f = fields(page);
  SynthPath here = base;
  if (const auto* fixed = f.prefix ? std::get_if<PatchControllerPrefix::Fixed>(&f.prefix->kind) : nullptr) here = base + fixed->path;
  for (const auto& b : f.builders) {
    if (const auto* c = b.get<Builder::Child>()) controlPaths(*c->child, here, out);
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    if (const auto* g = b.get<Builder::Grid>()) rows = &g->items;
    if (const auto* p = b.get<Builder::Panel>()) rows = &p->items;
    // A builder that is neither grid nor panel has no rows to collect here. A child has already
    // added its own paths in the recursive call above.
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<Item::Basic>();
        if (!basic) continue;
        // The effect knobs stand for the values under their ids.
        if (basic->path) out.insert(here + *basic->path);
        else if (basic->id && basic->control.get<PatchControllerControl::Knob>()) out.insert(here + *basic->id);
      }
    }
  }
}

// A parameter message for the effect source. Passing nullopt gives one without a number, to test
// how a missing value is handled.
Parm numbered(std::optional<int> p) { return Parm::makeNumbered(std::nullopt, at("common/fx/src"), p); }

/// Each knob's label and visibility after a run of type changes, as the page would keep them.
struct KnobStates {
  std::map<std::string, std::string> label;
  std::map<std::string, bool> shown;

  // Changes are applied in list order and later ones overwrite earlier ones, while entries the
  // list does not mention keep their last value. That is what lets a stale label or a knob wrongly
  // left visible show up after several types.
  void apply(const PatchControllerAttrChanges& changes) {
    for (const auto& c : changes) {
      if (const auto* l = std::get_if<PatchControllerAttrChange::SetCtrlLabel>(&c.kind)) label[l->path.stringPath()] = l->label.value_or("");
      if (const auto* d = std::get_if<PatchControllerAttrChange::DimItem>(&c.kind)) {
        shown[d->path.stringPath()] = !d->dim;
        if (d->dim) {
          // The alpha must be present and zero. A dim change that leaves it out would fail here
          // too.
          EXPECT_EQ(d->dimAlpha, 0.0) << "hidden, not dimmed";
        }
      }
    }
  }
};

}  // namespace

TEST(JV1080VoicePage, SwitchOnStripAndPages) {
  const PatchController page = jv1080VoiceController(true, false, 0, true);
  const auto& p = paged(page);
  EXPECT_FALSE(p.prefix || p.color || p.border);
  EXPECT_TRUE(p.effects.empty());
  ASSERT_EQ(p.builders.size(), 2u);
  const auto* switchPanel = p.builders[0].get<Builder::Panel>();
  ASSERT_TRUE(switchPanel);
  EXPECT_EQ(switchPanel->id, "switch");
  EXPECT_EQ(switchPanel->color, 1);
  const auto* switcher = switchPanel->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(switcher);
  EXPECT_FALSE(switcher->label || switcher->cols);
  // The order of these ten names must match the order of the page keys checked below, since the
  // two lists pair up by position.
  EXPECT_EQ(switcher->options, (std::vector<std::string>{"Common", "1", "2", "3", "4", "Pitch", "Filter", "Amp", "LFO", "Pan/Out"}));
  const auto* onPanel = p.builders[1].get<Builder::Panel>();
  ASSERT_TRUE(onPanel);
  EXPECT_EQ(onPanel->id, "on");
  EXPECT_EQ(onPanel->color, 1);
  EXPECT_EQ(rowsOf(p.builders[1]), (std::vector<Strings>{{"Tone 1@_tone_0_on", "2@_tone_1_on", "3@_tone_2_on", "4@_tone_3_on"}}));
  ASSERT_EQ(p.layout.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<Constraint::Row>(p.layout[0].kind));
  // The strip gives the switch 12 parts and the tone buttons 4. Below, the column sets the strip
  // against the page at 1 to 8.
  EXPECT_EQ(std::get<Constraint::Row>(p.layout[0].kind).items, (std::vector<LayoutKeyWeight>{{"switch", 12}, {"on", 4}}));
  EXPECT_EQ(std::get<Constraint::Row>(p.layout[1].kind).items, (std::vector<LayoutKeyWeight>{{"page", 1}}));
  EXPECT_EQ(std::get<Constraint::Col>(p.layout[2].kind).items, (std::vector<LayoutKeyWeight>{{"switch", 1}, {"page", 8}}));

  const auto* map = std::get_if<PatchControllerPageSetup::Map>(&p.pages.kind);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter}, {amp}, {lfo}, {pan}}));
  // Ten keys lead to seven pages because the four tone keys share the one stored under tone. The
  // other six keys have a page each.
  EXPECT_EQ(map->pages.size(), 7u);
  // "3" shows the tone page at index 2: its key ends in i(2) and the page under [tone] is the tone page.
  EXPECT_EQ(map->keys[3].pathPlusEndex(), std::make_pair(SynthPath{tone}, std::int64_t{2}));
  EXPECT_EQ(builderIds(*map->pages.at({tone})), builderIds(jv1080ToneController()));
  EXPECT_EQ(std::get<PatchControllerPrefix::Fixed>(fields(*map->pages.at({common})).prefix->kind).path, SynthPath{common});

  const std::pair<SynthPath, std::string> palettes[] = {
      {{pitch}, "JVPitch"}, {{filter}, "JVFilter"}, {{amp}, "JVAmp"}, {{lfo}, "JVLFO"}, {{pan}, "JVPan"}};
  for (const auto& [key, pasteType] : palettes) {
    SCOPED_TRACE(pasteType);
    const auto& outer = fields(*map->pages.at(key));
    ASSERT_EQ(outer.builders.size(), 1u);
    // Each palette page is one builder that repeats a single child four times, once for each tone.
    // The child's index prefix points its controls at the matching tone.
    const auto* copies = outer.builders[0].get<Builder::Children>();
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->count, 4);
    const auto& copy = *copies->child;
    EXPECT_EQ(std::get<PatchControllerPrefix::Index>(fields(copy).prefix->kind).path, SynthPath{tone});
    EXPECT_EQ(menu(copy, pasteType).path, SynthPath{button});
    // Indexes count from 0 and labels from 1, so index 2 reads Tone 3.
    EXPECT_EQ(onIndex(copy, 2), (Strings{"setCtrlLabel(_button, Tone 3)"}));
    // A tone that is switched off dims its copy of the panel.
    EXPECT_EQ(onStateText(copy, replaced({{{on}, 0}})), (Strings{"dimPanel(true, -, -)"}));
  }
}

TEST(JV1080VoicePage, CommonPage) {
  const PatchController page = jv1080VoiceCommonController(true, true, 0, true);
  const auto& f = fields(page);
  EXPECT_EQ(std::get<PatchControllerPrefix::Fixed>(f.prefix->kind).path, SynthPath{common});
  EXPECT_FALSE(f.color || f.border);
  EXPECT_EQ(builderIds(page), (Strings{"fx", "tempo", "porta", "ctrl", "hold", "struct", "chorus", "reverb", "clock"}));
  const std::pair<const char*, std::size_t> counts[] = {{"tempo", 12}, {"porta", 5}, {"ctrl", 2},  {"hold", 5},
                                                        {"struct", 4}, {"chorus", 6}, {"reverb", 5}, {"clock", 2}};
  for (const auto& [id, count] : counts) {
    // Items are summed over the rows, so moving a control to another row of the same panel keeps
    // the count, while adding or dropping one changes it.
    std::size_t n = 0;
    for (const auto s : rowSizes(builder(page, id))) n += s;
    EXPECT_EQ(n, count) << id;
    EXPECT_EQ(builder(page, id).get<Builder::Panel>()->color, 1) << id;
  }
  const auto& holdLabel = *panelRows(page, "hold").at(0).items.at(0).get<Item::Basic>();
  const auto* label = holdLabel.control.get<PatchControllerControl::Label>();
  ASSERT_TRUE(label);
  EXPECT_EQ(holdLabel.label, "Hold/Peak");
  EXPECT_EQ(label->align, ZVTextAlignment::center);
  EXPECT_EQ(label->size, 13);
  EXPECT_TRUE(label->bold);
  for (int row = 0; row < 2; ++row) {
    const auto* img = panelRows(page, "struct").at(row).items.at(0).get<Item::Basic>()->control.get<PatchControllerControl::ImgSelect>();
    ASSERT_TRUE(img) << row;
    EXPECT_EQ(img->w, 200);
    EXPECT_EQ(img->h, 70);
  }
  EXPECT_EQ(rowsOf(builder(page, "clock")), (std::vector<Strings>{{"Category@_category", "Clock Src@_clock_src"}}));
  // The second flag adds the category control. Without it the panel keeps only the clock source.
  EXPECT_EQ(rowsOf(builder(jv1080VoiceCommonController(true, false, 0, true), "clock")), (std::vector<Strings>{{"Clock Src@_clock_src"}}));
  EXPECT_EQ(f.layout.size(), 6u);
  EXPECT_EQ(std::get<Constraint::RowPart>(f.layout[2].kind).items, (std::vector<LayoutKeyWeight>{{"clock", 3}, {"chorus", 6}, {"reverb", 5}}));
  EXPECT_EQ(std::get<Constraint::Eq>(f.layout[5].kind).keys, (std::vector<std::string>{"fx", "reverb"}));

  // Every control names a common parameter of all three voice variants, but the clock source
  // (XP-80 and JV-2080) and the category (JV-2080).
  std::set<SynthPath> paths;
  // Starts from an empty base, so the collected paths begin with common, which comes from the
  // page's own prefix.
  controlPaths(page, {}, paths);
  const auto jv1080 = jv1080VoiceCommonParms().parms();
  const auto xp80 = xp80VoiceCommonParms().parms();
  const auto jv2080 = jv2080VoiceCommonParms().parms();
  // Makes sure the walk reached the effect child. Without this, a walk that skipped the child
  // would leave its paths unchecked and the loop below would still pass.
  EXPECT_TRUE(paths.count(at("common/fx/param/11")));
  for (const auto& path : paths) {
    ASSERT_EQ(path[0], common) << path.stringPath();
    // The parameter tables hold paths relative to the common block, so the leading common is
    // dropped before the lookup.
    const SynthPath local = path.subpath(1);
    const bool clock = local == at("clock/src"), category = local == SynthPath{sp::category};
    // Comparing two booleans tests both directions: ordinary controls must be in the table, and
    // the clock source and category must be missing from it.
    EXPECT_EQ(jv1080.count(local) == 1, !clock && !category) << path.stringPath();
    EXPECT_EQ(xp80.count(local) == 1, !category) << path.stringPath();
    EXPECT_TRUE(jv2080.count(local)) << path.stringPath();
  }
}

TEST(JV1080VoicePage, FlagsAddTheirEffects) {
  // With the last flag true, the part number alone adds no effect, even when it is not zero.
  EXPECT_TRUE(fields(jv1080VoiceCommonController(true, true, 3, true)).effects.empty());
  // A false first flag hides the clock panel with alpha 0.
  EXPECT_EQ(onSetup(jv1080VoiceCommonController(false, true, 0, true)), (Strings{"dimPanel(true, clock, 0)"}));

  const PatchController part = jv1080VoiceCommonController(true, false, 4, false);
  // With the last flag false the page stands for a part: chorus and reverb are dimmed at setup,
  // and the third argument, 4, is the part's index counted from 0.
  EXPECT_EQ(onSetup(part), (Strings{"dimPanel(true, chorus, -)", "dimPanel(true, reverb, -)"}));
  const auto& effects = fields(part).effects;
  ASSERT_EQ(effects.size(), 2u);
  // The part's own effect shows only while the performance takes the effect from part 5.
  const auto* change = effects[1].get<Effect::Change>();
  ASSERT_TRUE(change);
  // Calls the effect's function directly with a made-up state. The event names the changed path
  // and the state holds its new value, the two things a real parameter change would supply.
  const auto received = [&](int source) {
    PatchControllerState state(PatchControllerState::Event::paramsChange({at("common/fx/src")}), SynthPath{common}, {},
                               {}, {}, {});
    state.params.insert_or_assign(at("common/fx/src"), numbered(source));
    return zv::testing::describeAll(change->fn(state, {}));
  };
  // Source 5 names index 4, so the panel is shown. Source 4 names index 3, so this part dims it.
  EXPECT_EQ(received(5), (Strings{"dimPanel(false, fx, -)"}));
  EXPECT_EQ(received(4), (Strings{"dimPanel(true, fx, -)"}));
  // The flags are independent, and their setup changes are listed with the clock first.
  EXPECT_EQ(onSetup(jv1080VoiceCommonController(false, true, 2, false)),
            (Strings{"dimPanel(true, clock, 0)", "dimPanel(true, chorus, -)", "dimPanel(true, reverb, -)"}));
}

TEST(JV1080VoicePage, FxSourceUndimsOnlyThePartItNames) {
  // Sources 1 to 9 name part indexes 0 to 8, and 10 to 15 name indexes 10 to 15, so index 9 is
  // skipped. Source 9 therefore shows index 8, while source 10 shows index 10 and not 9. Zero or a
  // missing number shows no part.
  struct Case {
    std::optional<int> source;
    int part;
    bool dimmed;
  };
  const Case cases[] = {
      {1, 0, false}, {9, 8, false}, {10, 10, false}, {15, 15, false},
      {0, 0, true},  {2, 0, true},  {10, 9, true},   {9, 9, true},
      {11, 10, true}, {std::nullopt, 0, true}, {std::nullopt, 9, true},
  };
  for (const auto& c : cases) {
    const auto changes = zv::testing::describeAll(fxPanelDimChanges(numbered(c.source), c.part));
    EXPECT_EQ(changes, (Strings{c.dimmed ? "dimPanel(true, fx, -)" : "dimPanel(false, fx, -)"}))
        << "source " << c.source.value_or(-1) << " part " << c.part;
  }
  // The rhythm part is no source at any value.
  for (int source = 0; source < 16; ++source) {
    EXPECT_EQ(zv::testing::describeAll(fxPanelDimChanges(numbered(source), 9)), (Strings{"dimPanel(true, fx, -)"})) << source;
  }
}

TEST(JV1080FxPanel, Layout) {
  const PatchController page = jvFxController();
  const auto& f = fields(page);
  EXPECT_EQ(std::get<PatchControllerPrefix::Fixed>(f.prefix->kind).path, SynthPath{fx});
  EXPECT_EQ(f.color, 2);
  EXPECT_EQ(builderIds(page), (Strings{"fx", "fxOut"}));
  // Thirteen controls in rows of six and seven: the type, then the twelve knobs in index order.
  // The knobs carry bare numbers until a type gives them names.
  EXPECT_EQ(rowsOf(builder(page, "fx")),
            (std::vector<Strings>{{"FX Type@_type", "0#_param_0", "1#_param_1", "2#_param_2", "3#_param_3", "4#_param_4"},
                                  {"5#_param_5", "6#_param_6", "7#_param_7", "8#_param_8", "9#_param_9", "10#_param_10", "11#_param_11"}}));
  EXPECT_EQ(builder(page, "fx").get<Builder::Panel>()->color, std::nullopt);
  const auto outRows = rowsOf(builder(page, "fxOut"));
  ASSERT_EQ(rowSizes(builder(page, "fxOut")), (std::vector<std::size_t>{4, 4}));
  EXPECT_EQ(outRows[0][2], "\u2192Chorus@_chorus");
  EXPECT_EQ(outRows[0][3], "\u2192Reverb@_reverb");
  // Pins the arrow to its three UTF-8 bytes, which the escape above yields only when the execution
  // character set is UTF-8.
  EXPECT_EQ(std::string(outRows[0][2]).substr(0, 3), "\xE2\x86\x92");

  // Two effects for each of the twelve knobs make 24, and one more makes 25. The loop reads the
  // even positions, where the control changes sit, so inserting an effect between them breaks the
  // index 2 * n.
  ASSERT_EQ(f.effects.size(), 25u);
  for (int n = 0; n < 12; ++n) {
    // Moving knob n sends exactly its own value.
    const auto& control = f.effects[static_cast<std::size_t>(2 * n)];
    const auto* c = control.get<Effect::ControlChange>();
    ASSERT_TRUE(c) << n;
    EXPECT_EQ(c->path, (SynthPath{param, i(n)}));
    EXPECT_EQ(onControl(page, {param, i(n)}, PatchControllerState(), {{{param, i(n)}, 77}}),
              (Strings{"patchChange(params _param_" + std::to_string(n) + "=77)"}));
  }
  EXPECT_EQ(f.layout.size(), 1u);
  const auto* grid = std::get_if<Constraint::Grid>(&f.layout[0].kind);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 1u);
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"fx", 7}, {"fxOut", 5}}));
}

TEST(JV1080FxPanel, TypesNameShowAndHideTheKnobs) {
  ASSERT_EQ(jv1080EfxParams(0)->size(), 11u);
  ASSERT_EQ(jv1080EfxParams(1)->size(), 6u);
  ASSERT_EQ(jv1080EfxParams(17)->size(), 12u);
  const auto type0 = jvFxTypeChanges(0);
  // A knob the type uses gets three changes: label, configuration and undim. An unused knob gets a
  // single hide. Type 0 uses 11 knobs, so 11 * 3 + 1 = 34, and type 1 uses 6, so 6 * 3 + 6 = 24.
  ASSERT_EQ(type0.size(), 34u);
  const auto text0 = zv::testing::describeAll(type0);
  const auto& slot0 = jv1080EfxParams(0)->at(0);
  EXPECT_EQ(text0[0], "setCtrlLabel(_param_0, " + slot0.label + ")");
  const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&type0[1].kind);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->path, (SynthPath{param, i(0)}));
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->span.range().lo, slot0.span.range().lo);
  EXPECT_EQ(span->span.range().hi, slot0.span.range().hi);
  EXPECT_EQ(span->span.isOptions(), slot0.span.isOptions());
  EXPECT_EQ(text0[2], "dimItem(false, _param_0, -)");
  EXPECT_EQ(text0.back(), "dimItem(true, _param_11, 0)");
  EXPECT_EQ(jvFxTypeChanges(1).size(), 24u);

  // Relabelled and shown or hidden as the last type says, whatever came before.
  KnobStates knobs;
  // Switching between a type with twelve knobs and one with six makes knobs vanish and return,
  // each time on top of the state left by the previous type.
  for (int type : {17, 1, 17, 1}) {
    knobs.apply(jvFxTypeChanges(type));
    const auto& table = *jv1080EfxParams(type);
    for (int n = 0; n < 12; ++n) {
      const std::string key = SynthPath{param, i(n)}.stringPath();
      const auto slot = table.find(n);
      EXPECT_EQ(knobs.shown.at(key), slot != table.end()) << type << " " << n;
      // Labels are compared only for knobs in use. A hidden knob may keep its old text, as hiding
      // it sends no label change.
      if (slot != table.end()) {
        EXPECT_EQ(knobs.label.at(key), slot->second.label) << type << " " << n;
      }
    }
  }

  // No type: every knob hidden, nothing read past the table.
  for (int type : {40, 255, -1}) {
    const auto changes = zv::testing::describeAll(jvFxTypeChanges(type));
    ASSERT_EQ(changes.size(), 12u) << type;
    for (int n = 0; n < 12; ++n) EXPECT_EQ(changes[static_cast<std::size_t>(n)], "dimItem(true, _param_" + std::to_string(n) + ", 0)");
  }
  // The page answers a stored type with exactly these changes.
  const PatchController page = jvFxController();
  // Ties the page to the function tested above, so the results for single types hold for the panel
  // as well.
  EXPECT_EQ(onStateText(page, replaced({{{type}, 17}})), zv::testing::describeAll(jvFxTypeChanges(17)));
}

}  // namespace JV1080VoicePageTests
