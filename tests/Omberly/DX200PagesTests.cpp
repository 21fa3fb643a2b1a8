// The DX200 pattern editor's pages as values: their builders, items, paths, labels and
// layouts, and what their effects answer for given states and control values.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200FX.h"
#include "Omberly/DX200/DX200Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200PagesTests {

using namespace zv;
using namespace zv::sp;
namespace DX200 = Omberly::DX200;
using PC = PatchController;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using State = PatchControllerState;
using Controls = PatchControllerControls;
using Strings = std::vector<std::string>;

namespace {

// Takes both kinds of page: one with patch fields, or else a paged one, whose fields are then
// dereferenced unchecked. The search covers the page's own builders and doesn't go down into
// children, so a nested panel must be looked up on its child page. The pointer belongs to the page
// and is null when no panel has the id.
const Builder::Panel* panelOf(const PC& page, const std::string& id) {
  const auto* patch = page.patchFields();
  const auto& builders = patch ? patch->builders : page.pagedFields()->builders;
  for (const auto& b : builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return p;
  }
  return nullptr;
}

// One number per row, so a comparison checks the number of rows and their lengths at once.
std::vector<std::size_t> rowSizes(const Builder::Panel& panel) {
  std::vector<std::size_t> out;
  for (const auto& row : panel.items) out.push_back(row.items.size());
  return out;
}

// A row or position out of range throws, but an item of another kind would be a null dereference.
// The caller must know that the place holds a Basic; the filter panel's second row, for one,
// begins with a display.
const Item::Basic& basic(const Builder::Panel& panel, std::size_t row, std::size_t k) {
  return *panel.items.at(row).items.at(k).get<Item::Basic>();
}

/// A state in which every given value counts as just changed.
State stateWith(const SynthPathInts& fullValues, std::optional<SynthPath> prefix = std::nullopt) {
  // Keys of fullValues are whole paths with the prefix included, while the effects under test name
  // their paths relative to it.
  return State(State::Event::initialize(), std::move(prefix), {}, fullValues, {}, {});
}

// Runs the two effect kinds that answer from a state or from controls. Any other kind gives no
// changes, so picking the wrong effect by position fails on the size of the result.
Changes run(const Effect& effect, const State& state, const Controls& controls = {}) {
  if (const auto* c = effect.get<Effect::Change>()) return c->fn(state, controls);
  if (const auto* c = effect.get<Effect::ControlChange>()) return c->fn(state, controls);
  return {};
}

// Unwraps two layers, the patch change request and the parameter change inside it. Anything else
// becomes nullopt, which compares unequal to the expected values instead of crashing.
std::optional<SynthPathInts> paramsOf(const AttrChange& change) {
  const auto* request = change.get<AttrChange::PatchChangeRequest>();
  if (!request) return std::nullopt;
  const auto* params = request->change.get<PatchChange::ParamsChange>();
  return params ? std::optional<SynthPathInts>(params->values) : std::nullopt;
}

// Finds the effect that answers a given control. The pointer refers into effects, so the list must
// outlive it.
const Effect::ControlChange* controlEffect(const PatchControllerEffects& effects, const SynthPath& path) {
  for (const auto& e : effects) {
    if (const auto* c = e.get<Effect::ControlChange>(); c && c->path == path) return c;
  }
  return nullptr;
}

// Controls with the link boxes of the given steps on, where 1 is the value that counts as on.
Controls linked(std::initializer_list<int> steps) {
  Controls controls;
  for (int k : steps) controls[{group, i(k)}] = 1;
  return controls;
}

// Gives one entry per dim change that has both the wanted flag and alpha 0.2, so the size of the
// result is the count.
std::vector<int> dimmedOrNot(const Changes& changes, bool dim) {
  std::vector<int> out;
  for (const auto& c : changes) {
    if (const auto* d = c.get<AttrChange::DimItem>(); d && d->dim == dim && d->dimAlpha == 0.2) out.push_back(1);
  }
  return out;
}

}  // namespace

TEST(DX200Steps, LinkedStepsTakeAnEditTogether) {
  const Controls links = linked({2, 5, 9});
  // An edit spreads only if the edited step is itself linked. Step 5 is in the group and brings 2
  // and 9 along; step 3 is outside and stays alone although other links are on.
  EXPECT_EQ(DX200::groupedSteps(5, links), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(DX200::groupedSteps(3, links), std::vector<int>{3});
  EXPECT_EQ(DX200::groupedSteps(7, {}), std::vector<int>{7});
  Controls two = links;
  two[{group, i(5)}] = 2;
  EXPECT_EQ(DX200::groupedSteps(5, two), std::vector<int>{5}) << "only 1 is on";

  Controls values = links;
  values[{i(5), note}] = 64;
  // The value is read from the edited step's control, 64, and written to the same suffix of each
  // linked step, all in a single change.
  const auto changes = DX200::stepValueChange(values, {i(5), note}, 5, {note});
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(paramsOf(changes[0]), (SynthPathInts{{{i(2), note}, 64}, {{i(5), note}, 64}, {{i(9), note}, 64}}));
  // A control without a value counts as 0, and without links just the edited step is written.
  EXPECT_EQ(paramsOf(DX200::stepValueChange({}, {i(1), velo}, 1, {velo})[0]), (SynthPathInts{{{i(1), velo}, 0}}));

  Changes dims;
  // Appends to the list it is given, one change per suffix. That is why the later call with no
  // suffixes must leave the size at 2.
  DX200::stepDimChanges({{note}, {velo}}, 4, false, dims);
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_EQ(dimmedOrNot(dims, false).size(), 2u) << "undimming keeps alpha 0.2";
  EXPECT_EQ(dims[1].get<AttrChange::DimItem>()->path, (SynthPath{i(4), velo}));
  PatchControllerEffects none;
  DX200::stepControlEffects({}, 3, none);
  DX200::stepDimChanges({}, 3, true, dims);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(dims.size(), 2u);
}

TEST(DX200Pages, SynthPageHoldsTheSharedVoiceEditorWithADX200ExtraPage) {
  const auto* page = DX200::voiceController().patchFields();
  ASSERT_NE(page, nullptr);
  const auto* prefix = page->prefix->get<PatchControllerPrefix::Fixed>();
  ASSERT_NE(prefix, nullptr);
  // The shared editor sits two levels down in the pattern, so its own paths stay relative to the
  // voice.
  EXPECT_EQ(prefix->path, (SynthPath{voice, voice}));
  ASSERT_EQ(page->builders.size(), 1u);
  EXPECT_EQ(page->builders[0].get<Builder::Child>()->id, "tx");
  EXPECT_TRUE(page->effects.empty());

  const PC& extra = DX200::voiceExtraController();
  Strings ids;
  std::vector<std::size_t> counts;
  for (const auto& b : extra.patchFields()->builders) {
    const auto* p = b.get<Builder::Panel>();
    ASSERT_NE(p, nullptr);
    ids.push_back(p->id);
    // A panel may hold no rows, so the first row is read only when there is one.
    counts.push_back(p->items.empty() ? 0 : p->items[0].items.size());
  }
  EXPECT_EQ(ids, (Strings{"porta", "bend", "other", "space"}));
  EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 1, 0}));
  // The panel's prefix supplies the leading part, so its items name just the rest: porta and step
  // here stand for extra, porta, step.
  EXPECT_EQ(panelOf(extra, "porta")->prefix, SynthPath{sp::extra});
  EXPECT_EQ(basic(*panelOf(extra, "porta"), 0, 2).path, (SynthPath{porta, step}));
  EXPECT_EQ(basic(*panelOf(extra, "bend"), 0, 1).path, (SynthPath{bend, step}));
  const auto* grid = extra.patchFields()->layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows.size(), 2u);
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"porta", 3}, {"bend", 3}, {"other", 1}}));
  EXPECT_EQ(grid->rows[1].height, 3);
}

TEST(DX200Pages, VoiceCommonPanel) {
  const PC& page = DX200::voiceCommonController();
  Strings ids;
  std::vector<std::vector<std::size_t>> sizes;
  for (const auto& b : page.patchFields()->builders) {
    ids.push_back(b.get<Builder::Panel>()->id);
    sizes.push_back(rowSizes(*b.get<Builder::Panel>()));
  }
  EXPECT_EQ(ids, (Strings{"dist", "eq", "volume", "lfo", "filter", "amp", "noise", "mods"}));
  EXPECT_EQ(sizes, (std::vector<std::vector<std::size_t>>{{6}, {5}, {3}, {2}, {4, 4, 5}, {5}, {2}, {3, 3, 3}}));
  EXPECT_EQ(page.patchFields()->layout.size(), 8u);

  const auto& filterPanel = *panelOf(page, "filter");
  // The second row of the filter panel opens with a drawn envelope, not a control, so it is
  // fetched as a DisplayItem and the controls follow from position 1.
  const auto* display = filterPanel.items[1].items[0].get<Item::DisplayItem>();
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->maps.size(), 4u);
  // The maps bring stored values to the display's scale: 127 becomes 1.0 and 0 becomes 0.0.
  EXPECT_DOUBLE_EQ(display->maps[0].map(127), 1.0);
  EXPECT_DOUBLE_EQ(display->maps[3].map(0), 0.0);
  EXPECT_EQ(display->maps[2].get<PatchControllerDisplayMap::Src>()->path, (SynthPath{voice, common, filter, env, sustain}));
  EXPECT_EQ(basic(filterPanel, 1, 1).path, (SynthPath{voice, common, cutoff}));
  EXPECT_EQ(basic(*panelOf(page, "dist"), 0, 3).path, (SynthPath{voice, common, dist, cutoff}));
  // This panel reaches outside the common block: the LFO speed lies under voice, voice, voice and
  // the portamento time under voice, voice, extra. Both need full paths, as the page's other
  // controls do.
  EXPECT_EQ(basic(*panelOf(page, "lfo"), 0, 0).path, (SynthPath{voice, voice, voice, lfo, speed}));
  EXPECT_EQ(basic(*panelOf(page, "lfo"), 0, 1).path, (SynthPath{voice, voice, extra, porta, sp::time}));
  EXPECT_EQ(basic(*panelOf(page, "lfo"), 0, 1).label, "Porta T");
  EXPECT_EQ(basic(*panelOf(page, "mods"), 2, 1).label, "FM Depth 3");
  // Labels count from 1 and paths from 0, so "FM Depth 3" edits mod i(2).
  EXPECT_EQ(basic(*panelOf(page, "mods"), 2, 1).path, (SynthPath{voice, common, mod, i(2), fm, amt}));
}

TEST(DX200Pages, CommonPageAndScenes) {
  const auto& builders = DX200::commonController().patchFields()->builders;
  ASSERT_EQ(builders.size(), 2u);
  EXPECT_EQ(builders[0].get<Builder::Child>()->id, "common");
  const auto* scenes = builders[1].get<Builder::Children>();
  ASSERT_NE(scenes, nullptr);
  EXPECT_EQ(scenes->count, 2);
  // Child ids count from 0 as well, so "scene1" is the scene labelled "Scene 2" below.
  EXPECT_EQ(scenes->childId(1), "scene1");
  EXPECT_EQ(scenes->childIndex(0, 1), 1);

  const PC& scene = DX200::sceneController();
  const auto* fields = scene.patchFields();
  // The prefix takes the page's index, so one page description serves both scenes.
  EXPECT_EQ(fields->prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{sp::scene});
  Strings ids, clear;
  for (const auto& b : fields->builders) {
    const auto* p = b.get<Builder::Panel>();
    ids.push_back(p->id);
    if (p->clearBG) clear.push_back(p->id);
  }
  EXPECT_EQ(ids, (Strings{"filter", "fx", "amp", "mods", "lfo", "menu"}));
  EXPECT_EQ(clear, Strings{"menu"});
  // The scene's own copies of the voice's LFO and portamento.
  EXPECT_EQ(basic(*panelOf(scene, "lfo"), 0, 0).path, (SynthPath{voice, lfo, speed}));

  // The effects are read by position from here on: the label first, the edit menu second.
  ASSERT_EQ(fields->effects.size(), 2u);
  const auto* label = fields->effects[0].get<Effect::IndexChange>();
  ASSERT_NE(label, nullptr);
  const auto labelled = label->fn(1);
  ASSERT_EQ(labelled.size(), 1u);
  EXPECT_EQ(labelled[0].get<AttrChange::SetCtrlLabel>()->label, "Scene 2");
  EXPECT_EQ(label->fn(0)[0].get<AttrChange::SetCtrlLabel>()->label, "Scene 1");
  const auto* menu = fields->effects[1].get<Effect::EditMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->type, "DX200Scene");
  // The paths are relative to the scene, so the menu can use the same list whichever scene is
  // shown.
  EXPECT_EQ(menu->pathsFn(1), DX200::sceneParmPaths());
  // One path for each of the scene block's 28 parameters.
  ASSERT_EQ(DX200::sceneParmPaths().size(), 28u);
  EXPECT_EQ(DX200::sceneParmPaths().front(), SynthPath{cutoff});
}

TEST(DX200Pages, FreeEG) {
  const auto* page = DX200::freeEGController().pagedFields();
  ASSERT_NE(page, nullptr);
  // The fixed prefix of the paged editor comes before the page's key, and the controls in the
  // trigger panel are relative to it too.
  EXPECT_EQ(page->prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{voice, env}));
  const auto* trig = panelOf(DX200::freeEGController(), "trig");
  ASSERT_NE(trig, nullptr);
  EXPECT_EQ(rowSizes(*trig), std::vector<std::size_t>{4});
  EXPECT_EQ(basic(*trig, 0, 3).path, SynthPath{keyTrk});
  // Every track is the one track page with its index.
  const auto* map = page->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->keys.at(2), (SynthPath{trk, i(2)}));
  // Pointer equality: the tracks share one page object, and the index prefix checked below selects
  // the track.
  EXPECT_EQ(page->pages.page(2).get(), page->pages.page(0).get());
  EXPECT_EQ(DX200::freeEGTrackController().patchFields()->prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{trk});

  const auto* points = DX200::freeEGDataController().get<PC::Data>();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->count, 192);
  EXPECT_EQ(points->span.range(), (IntRange{-127, 127}));
  EXPECT_EQ(points->valueOffset, 127);
  // First and last point, to show that the path index follows the point's index without an offset.
  EXPECT_EQ(points->path(0), (SynthPath{data, i(0)}));
  EXPECT_EQ(points->path(191), (SynthPath{data, i(191)}));

  // The menu is a child page of its own, found by id. It stays null if the id is gone, and the
  // ASSERT then stops the test before the dereference.
  const PC* menuPage = nullptr;
  for (const auto& b : DX200::freeEGTrackController().patchFields()->builders) {
    if (const auto* c = b.get<Builder::Child>(); c && c->id == "menu") menuPage = c->child.get();
  }
  ASSERT_NE(menuPage, nullptr);
  const auto* menu = menuPage->patchFields()->effects.at(0).get<Effect::EditMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->type, "DX200-FreeEG");
  EXPECT_EQ(menu->pathsFn(0).size(), 192u);
  // As many initial values as there are paths, because a menu's values are matched to its paths by
  // position.
  EXPECT_EQ(menu->init(0), std::vector<int>(192, 128));
  const auto entries = menu->entries();
  // Init is offered once and Randomize is absent, unlike the sequence menus, which bring a
  // Randomize item of their own.
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Randomize"), 0);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Init"), 1);
}

TEST(DX200Pages, StepGrids) {
  // Both pages keep the same builder order: the part's controls at 0, the step grid at 1 and the
  // menu at 2. This lambda opens the first and counts the controls in its top row; the ones below
  // rely on the same order.
  const auto part = [](const PC& page) {
    const auto* child = page.patchFields()->builders.at(0).get<Builder::Child>();
    return child->child->patchFields()->builders.at(0).get<Builder::Grid>()->items.at(0).items.size();
  };
  EXPECT_EQ(part(DX200::synthSeqController()), 3u);
  EXPECT_EQ(part(DX200::rhythmTrackController()), 5u);

  const auto stepsOf = [](const PC& page) { return page.patchFields()->builders.at(1).get<Builder::Child>()->child; };
  const auto synthSteps = stepsOf(DX200::synthSeqController());
  const auto rhythmSteps = stepsOf(DX200::rhythmTrackController());
  struct Row {
    std::string panel, first, last;
  };
  // The rhythm grid is checked just where its labels differ from the synth's: the instrument in
  // place of the note, and the pitch.
  for (const auto& [steps, rows] :
       {std::pair{synthSteps, std::vector<Row>{{"note", "Note 1", "Note 16"}, {"velo", "Velo 1", "Velo 16"}, {"gate", "Gate 1", "Gate 16"},
                                               {"ctrl", "Ctrl 1", "Ctrl 16"}, {"mute", "1", "16"}, {"group", "Link 1", "Link 16"}}},
        std::pair{rhythmSteps, std::vector<Row>{{"note", "Inst 1", "Inst 16"}, {"pitch", "Pitch 1", "Pitch 16"}}}}) {
    for (const auto& r : rows) {
      const auto* panel = panelOf(*steps, r.panel);
      ASSERT_NE(panel, nullptr) << r.panel;
      // Must hold before the next lines read positions 0 and 15.
      ASSERT_EQ(rowSizes(*panel), std::vector<std::size_t>{16}) << r.panel;
      EXPECT_EQ(basic(*panel, 0, 0).label, r.first);
      EXPECT_EQ(basic(*panel, 0, 15).label, r.last);
    }
  }
  // A gate time spans two stored bytes, so no single parameter can back the knob. It has an id of
  // its own and no path, and the step effects carry its value to and from the patch.
  EXPECT_EQ(basic(*panelOf(*synthSteps, "gate"), 0, 4).id, (SynthPath{gate, ctrl, i(4)}));
  EXPECT_FALSE(basic(*panelOf(*synthSteps, "gate"), 0, 4).path);
  EXPECT_EQ(basic(*panelOf(*rhythmSteps, "note"), 0, 2).path, (SynthPath{i(2), voice}));

  const auto& gates = DX200::seqGateSpan().options();
  // Two bytes combine as high × 128 + low, so 1024 entries take high bytes 0 to 7: the last is 7 ×
  // 128 + 127 = 1023.
  ASSERT_EQ(gates.size(), 1024u);
  const std::map<int, std::string> texts{{0, "0.01"}, {32, "0.50"}, {64, "1.00"}, {65, "1.03"}, {200, "3.14"}, {1023, "16.00"}};
  for (const auto& [k, text] : texts) EXPECT_EQ(gates.at(k), text) << k;

  // Rhythm page index k moves its part, grid and menu together.
  const auto* index = DX200::rhythmTrackController().patchFields()->effects.at(0).get<Effect::IndexChange>();
  ASSERT_NE(index, nullptr);
  Strings moved;
  // Each of the three children must get the new index; one left out would go on showing another
  // track.
  for (const auto& c : index->fn(2)) {
    const auto* s = c.get<AttrChange::SetIndex>();
    ASSERT_TRUE(s && s->index == 2);
    moved.push_back(*s->id);
  }
  EXPECT_EQ(moved, (Strings{"part", "seq", "menu"}));
}

TEST(DX200Pages, StepEffectsGateMuteAndLinks) {
  const DX200::Suffixes synth{{note}, {velo}, {ctrl}};
  const auto effects = DX200::seqEffects(synth, synth);
  EXPECT_EQ(DX200::seqStepEffects(0, synth, synth).size(), 9u);
  // The steps' effects are joined end to end, nine for each of the 16 steps. Within a step this
  // test relies on the position: 1 shows the gate and 3 the mute.
  EXPECT_EQ(effects.size(), 16u * 9u);
  const SynthPath seqPrefix{voice, seq};

  // Gate from two bytes: lo 72, hi 1 is entry 200.
  const auto step4 = DX200::seqStepEffects(4, synth, synth);
  // 1 × 128 + 72 = 200. The state carries whole paths, hence seqPrefix in front of each step's
  // path.
  const auto shown = run(step4[1], stateWith({{seqPrefix + SynthPath{i(4), gate, lo}, 72}, {seqPrefix + SynthPath{i(4), gate, hi}, 1}}, seqPrefix));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].get<AttrChange::SetValue>()->value, 200);
  EXPECT_EQ(DX200::seqGateSpan().options().at(200), "3.14");

  const auto* gate4 = controlEffect(effects, {gate, ctrl, i(4)});
  ASSERT_NE(gate4, nullptr);
  // The other way round: 64 is below 128, so the high byte becomes 0. It is still written, as an
  // old high byte would otherwise lengthen the gate.
  EXPECT_EQ(paramsOf(gate4->fn({}, {{{gate, ctrl, i(4)}, 64}})[0]), (SynthPathInts{{{i(4), gate, lo}, 64}, {{i(4), gate, hi}, 0}}));
  Controls controls = linked({1, 4, 8});
  controls[{gate, ctrl, i(4)}] = 100;
  // Step 4 is linked with 1 and 8, so one change carries both bytes of all three steps.
  const auto together = gate4->fn({}, controls);
  ASSERT_EQ(together.size(), 1u);
  SynthPathInts expected;
  for (int k : {1, 4, 8}) {
    expected.set({i(k), gate, lo}, 100);
    expected.set({i(k), gate, hi}, 0);
  }
  EXPECT_EQ(paramsOf(together[0]), expected);
  controls[{gate, ctrl, i(2)}] = 100;
  // The same links are on, but step 2 isn't among them and writes itself alone.
  EXPECT_EQ(paramsOf(controlEffect(effects, {gate, ctrl, i(2)})->fn({}, controls)[0]),
            (SynthPathInts{{{i(2), gate, lo}, 100}, {{i(2), gate, hi}, 0}}));

  // The box plays the step: off mutes it and fades its controls.
  const auto* box3 = controlEffect(effects, {mute, ctrl, i(2)});
  ASSERT_NE(box3, nullptr);
  // The box is the inverse of the stored byte: unticked, 0, stores mute 1.
  EXPECT_EQ(paramsOf(box3->fn({}, {{{mute, ctrl, i(2)}, 0}})[0]), (SynthPathInts{{{i(2), mute}, 1}}));
  const auto step2 = DX200::seqStepEffects(2, synth, synth);
  const auto muted = run(step2[3], stateWith({{seqPrefix + SynthPath{i(2), mute}, 1}}, seqPrefix));
  // One change for the box and four for fading: the gate knob and the three suffixes.
  ASSERT_EQ(muted.size(), 5u);
  EXPECT_EQ(muted[0].get<AttrChange::SetValue>()->value, 0);
  std::vector<SynthPath> dimmed;
  for (std::size_t k = 1; k < muted.size(); ++k) {
    const auto* d = muted[k].get<AttrChange::DimItem>();
    ASSERT_TRUE(d && d->dim && d->dimAlpha == 0.2);
    dimmed.push_back(d->path);
  }
  EXPECT_EQ(dimmed, (std::vector<SynthPath>{{gate, ctrl, i(2)}, {i(2), note}, {i(2), velo}, {i(2), ctrl}}));
  const auto playing = run(step2[3], stateWith({{seqPrefix + SynthPath{i(2), mute}, 0}}, seqPrefix));
  EXPECT_EQ(playing[0].get<AttrChange::SetValue>()->value, 1);
  // Playing again sends the same four changes with the flag turned off, so nothing stays faded.
  EXPECT_EQ(dimmedOrNot(playing, false).size(), 4u);
  // On a rhythm track the instrument and pitch fade.
  const DX200::Suffixes rhythmSuffixes{{voice}, {velo}, {pitch}};
  // The effects work under any prefix: with rhythm, i(0) in front the same step paths reach the
  // first rhythm track.
  const auto rhythmMuted = run(DX200::seqStepEffects(2, rhythmSuffixes, rhythmSuffixes)[3], stateWith({{{rhythm, i(0), i(2), mute}, 1}}, SynthPath{rhythm, i(0)}));
  EXPECT_EQ(rhythmMuted.back().get<AttrChange::DimItem>()->path, (SynthPath{i(2), pitch}));

  // A link box changes nothing by itself.
  EXPECT_TRUE(controlEffect(effects, {group, i(3)})->fn({}, linked({3})).empty());
}

TEST(DX200Pages, SequenceMenus) {
  const auto& synthPaths = DX200::synthSeqCopyPaths();
  ASSERT_EQ(synthPaths.size(), 96u);
  // The order is that of the block's parameter list, with the gate's two bytes apart. Copied
  // values carry no paths, so changing this order would put pasted values on the wrong parameters.
  EXPECT_EQ(std::vector<SynthPath>(synthPaths.begin(), synthPaths.begin() + 6),
            (std::vector<SynthPath>{{i(0), note}, {i(0), velo}, {i(0), gate, lo}, {i(0), ctrl}, {i(0), gate, hi}, {i(0), mute}}));
  // Six values a step: entry 93 is the fourth value of the last step.
  EXPECT_EQ(DX200::rhythmSeqCopyPaths()[6 * 15 + 3], (SynthPath{i(15), pitch}));

  const auto menuOf = [](const PC& page) {
    const auto* child = page.patchFields()->builders.at(2).get<Builder::Child>();
    return child->child->patchFields()->effects.at(0).get<Effect::EditMenu>();
  };
  for (const PC* page : {&DX200::synthSeqController(), &DX200::rhythmTrackController()}) {
    const auto* menu = menuOf(*page);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->type, "DX200Sequence");
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].title(), "Randomize");
    // Called with empty arguments, so the result can't depend on any link box being on.
    const auto changes = menu->items[0].get<PatchControllerMenuItem::Custom>()->fn({}, {}, {});
    ASSERT_EQ(changes.size(), 1u);
    const auto values = paramsOf(changes[0]);
    ASSERT_TRUE(values);
    EXPECT_GE(values->count(), 96u) << "every step's values, whatever the links";
  }
  // A shorter paste writes the first values only.
  const auto pasted = Effect::EditMenu::valuesTree(synthPaths, std::vector<int>(40, 3));
  EXPECT_EQ(pasted.count(), 40u);
  EXPECT_EQ(pasted[synthPaths[39]], 3);
  EXPECT_FALSE(pasted[synthPaths[40]]);
}

TEST(DX200Pages, PatternEditor) {
  const auto* page = DX200::patternController().pagedFields();
  ASSERT_NE(page, nullptr);
  const auto* switcher = page->builders.at(0).get<Builder::Panel>();
  ASSERT_NE(switcher, nullptr);
  const auto* pageMap = page->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_NE(pageMap, nullptr);
  EXPECT_EQ(pageMap->keys, (std::vector<SynthPath>{{voice}, {common}, {env}, {voice, seq}, {rhythm, i(0)}, {rhythm, i(1)}, {rhythm, i(2)}}));
  // The page index differs but the page object is the same; the keys rhythm, i(0) to i(2) tell the
  // tracks apart.
  EXPECT_EQ(page->pages.page(6).get(), page->pages.page(4).get()) << "one rhythm page for the three tracks";

  // The effect type is stored as two bytes, so its control matches no single parameter and gets
  // its 13 options from this setup effect.
  const auto* setup = page->effects.at(0).get<Effect::Setup>();
  ASSERT_NE(setup, nullptr);
  const auto* config = setup->changes.at(0).get<AttrChange::ConfigCtrl>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->path, (SynthPath{fx, type}));
  const auto* span = config->param.get<PatchControllerConfigParam::Span>();
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(span->span.options().size(), 13u);

  const SynthPath hi{voice, fx, type, sp::hi}, lo{voice, fx, type, sp::lo};
  const auto known = DX200::fxTypeFromPatch({{hi, 2}, {lo, 1}});
  // A known type gives three changes: the control's value, 2 × 256 + 1 = 513, then the label and
  // the span of the parameter knob, whose meaning depends on the type.
  ASSERT_EQ(known.size(), 3u);
  EXPECT_EQ(known[0].get<AttrChange::SetValue>()->value, 513);
  const auto& def = DX200::Rhythm::FX::fxDefsByValue().at(513);
  EXPECT_EQ(known[1].get<AttrChange::SetCtrlLabel>()->label, def.paramLabel);
  EXPECT_EQ(def.paramLabel, "LFO Speed");
  EXPECT_EQ(known[2].get<AttrChange::ConfigCtrl>()->path, (SynthPath{voice, fx, param}));
  const auto unknown = DX200::fxTypeFromPatch({{hi, 5}, {lo, 0}});
  // 5 × 256 = 1280 has no definition. The number is still shown, but the knob's label and span are
  // left as they were.
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0].get<AttrChange::SetValue>()->value, 1280);
  EXPECT_EQ(DX200::fxTypeFromPatch({{hi, 3}})[0].get<AttrChange::SetValue>()->value, 768) << "a missing byte counts 0";
  // The watcher hands the two bytes in through the page state.
  EXPECT_EQ(run(page->effects.at(1), stateWith({{hi, 2}, {lo, 1}}))[0].get<AttrChange::SetValue>()->value, 513);

  const auto chosen = DX200::fxTypeToPatch({}, {{{fx, type}, 769}});
  ASSERT_EQ(chosen.size(), 1u);
  // 769 splits into high 3 and low 1. Both go out in one change, so the patch doesn't pass through
  // a type made of one new and one old byte.
  EXPECT_EQ(paramsOf(chosen[0]), (SynthPathInts{{lo, 1}, {hi, 3}}));

  const auto* file = DX200::voiceFileController().patchFields();
  const auto* menu = file->effects.at(0).get<Effect::EditMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->type, "DX200Voice");
  // The menu copies exactly the keys examined at the end of this test, and its one extra item
  // opens the file popover for the voice.
  EXPECT_EQ(menu->pathsFn(0), DX200::voiceParmKeys());
  ASSERT_EQ(menu->items.size(), 1u);
  const auto* popover = menu->items[0].get<PatchControllerMenuItem::FilePopover>();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->title, "Load/Save...");
  EXPECT_EQ(popover->path, SynthPath{voice});
  // The VCED and ACED parameters alike, relative to the voice.
  const auto& keys = DX200::voiceParmKeys();
  // One key from each half: the algorithm under voice and the portamento time under extra. Losing
  // either half would make a copied voice incomplete.
  EXPECT_NE(std::find(keys.begin(), keys.end(), SynthPath{voice, algo}), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), (SynthPath{extra, porta, sp::time})), keys.end());
}

}  // namespace DX200PagesTests
