/*
 * Checks the rhythm set editor by building its pages from the control configuration and reading
 * them back as data and text. The first helpers dig panels, rows and labels out of the builders;
 * octave and click then play the part of the user, feeding states and commands to the page's
 * effects and returning the changes they answer with. Tone numbers link the tests: a key's tone is
 * octave * 12 + cell - 9, from 0 (A0) to 87 (C8). The copy test works on a plain set of path
 * values, so it applies the pasted values itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVRhythm.h"
#include "Velkor/XV/XVRhythmEditor.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVRhythmEditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using namespace PageEffects;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;

namespace {

SynthPath at(const std::string& text) { return SynthPath::parsePath(text); }

// Throws on another kind of page, so a wrong page ends the test with a message where a null
// pointer would crash it. The reference lives as long as the page.
const PatchController::Paged& pagedFields(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

// Returns the first panel with this id as a reference into `builders`, so the vector must outlive
// the result.
const Builder::Panel& panelOf(const std::vector<Builder>& builders, const std::string& id) {
  for (const auto& b : builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return *p;
  }
  throw std::logic_error("no panel " + id);
}

// Repeats the search of panelOf because rowsOf takes the whole builder, which the panel found
// there no longer leads back to.
std::vector<Strings> rowsIn(const std::vector<Builder>& builders, const std::string& id) {
  for (const auto& b : builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return rowsOf(b);
  }
  throw std::logic_error("no panel " + id);
}

// Relies on the switcher being the first item in the first row of the panel with id "switch".
const PatchControllerPanelItem::Switcher& switcherIn(const std::vector<Builder>& builders) {
  return *panelOf(builders, "switch").items.at(0).items.at(0).get<Item::Switcher>();
}

/// Every row of every panel and grid of the page and of its children, depth first.
Strings pageText(const PatchController& page) {
  Strings out;
  // The page must be of the Patch or Paged kind, since these two set the pointer that the loop
  // dereferences. For a Paged page the walk covers its frame and children, not the pages it
  // switches between.
  const std::vector<Builder>* builders = nullptr;
  if (const auto* p = page.get<PatchController::Patch>()) builders = &p->builders;
  if (const auto* p = page.get<PatchController::Paged>()) builders = &p->builders;
  for (const auto& b : *builders) {
    if (b.get<Builder::Panel>() || b.get<Builder::Grid>()) {
      for (const auto& row : rowsOf(b)) out.insert(out.end(), row.begin(), row.end());
    } else if (const auto* c = b.get<Builder::Child>()) {
      // A child's rows go in where the child stands among the builders, so two pages give equal
      // text when their rows also come in the same order.
      const auto more = pageText(*c->child);
      out.insert(out.end(), more.begin(), more.end());
    }
  }
  return out;
}

/// The cell labels an octave change sets on the key grid.
Strings gridLabels(const PatchControllerAttrChange& change) {
  const auto* config = change.get<PatchControllerAttrChange::ConfigCtrl>();
  // Marker texts stand in for a change of the wrong kind, so the comparison in the test fails and
  // prints what was found.
  if (!config) return {"<not a configCtrl>"};
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
  if (!span || !span->span.isOptions()) return {"<not options>"};
  Strings out;
  for (const auto& [k, text] : span->span.options()) out.push_back(text);
  return out;
}

/// What the key page answers when it is re-indexed to `octave` with the grid at `cell` (none when negative).
PatchControllerAttrChanges octave(const PatchController& keys, int octave, int cell) {
  PatchControllerControls controls;
  // A negative cell leaves the control out altogether, which is the state before the grid has been
  // touched.
  if (cell >= 0) controls[SynthPath{note, ctrl}] = cell;
  return onState(keys, stateOf(PatchControllerState::Event::prefixChange(), {}, std::nullopt, octave), controls);
}

// Finds the command bound to the key grid and runs it as a press on `cell` would. The marker text
// returned when there is none keeps a missing command apart from one that answers with no changes,
// which gives an empty list.
Strings click(const PatchController& keys, int octave, int cell) {
  for (const auto& e : fields(keys).effects) {
    if (const auto* c = e.get<Effect::ControlCommand>(); c && c->path == SynthPath{note, ctrl}) {
      // The command must ask for no other control values, as the call below passes it an empty
      // set.
      EXPECT_TRUE(c->latestValues.empty());
      return describeAll(c->fn(cell, {}, octave));
    }
  }
  return {"<no key command>"};
}

const PatchController& toneInner(const PatchController& tonePage) { return child(tonePage, "t"); }

}  // namespace

TEST(XVRhythmEditor, FrameSwitchesBetweenEffectsAndNineOctaves) {
  const CtrlConfig& config = xv5080CtrlConfig();
  const PatchController editor = xvRhythmController(config);
  const auto& paged = pagedFields(editor);
  // The switcher's entries must line up with the map's keys further down: position 0 is the
  // effects page and position n + 1 is octave n.
  EXPECT_EQ(switcherIn(paged.builders).options, (Strings{"FX", "0", "1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(panelOf(paged.builders, "level").prefix, SynthPath{common});
  EXPECT_EQ(rowsIn(paged.builders, "level"), (std::vector<Strings>{{"Level@_level", "Clock Src@_clock_src", "Tempo@_tempo", "Out Assign@_out_assign"}}));

  const auto* map = paged.pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  std::vector<SynthPath> keys{SynthPath{fx}};
  for (int n = 0; n <= 8; ++n) keys.push_back(at("tone/" + std::to_string(n)));
  EXPECT_EQ(map->keys, keys);
  EXPECT_EQ(xvTonePagePath(7), at("tone/7"));
  // Ten keys share two pages: fx has its own, and the nine tone keys all lead to the one page
  // stored under `tone`. The octave reaches that page as its index.
  ASSERT_EQ(map->pages.size(), 2u);
  EXPECT_EQ(builderIds(*map->pages.at(SynthPath{tone})), (Strings{"grid", "tone", "name"}));

  // The rhythm set's own effect blocks, as the voice editor shows them, not a performance's.
  const Strings fxText = pageText(*map->pages.at(SynthPath{fx}));
  EXPECT_EQ(fxText, pageText(xvEffectsController(-1, config)));
  // Without this check the one above could pass even if the page text were the same for every
  // effects source.
  EXPECT_NE(fxText, pageText(xvEffectsController(1, config)));
}

TEST(XVRhythmEditor, KeyPageHoldsAnUnboundTwelveCellGrid) {
  const PatchController keys = xvRhythmKeyController(xv5080CtrlConfig());
  const auto& grid = panelOf(fields(keys).builders, "grid");
  ASSERT_EQ(grid.items.size(), 1u);
  ASSERT_EQ(grid.items[0].items.size(), 1u);
  const auto* basic = grid.items[0].items[0].get<Item::Basic>();
  ASSERT_TRUE(basic);
  const auto* cells = basic->control.get<PatchControllerControl::Grid>();
  ASSERT_TRUE(cells);
  EXPECT_EQ(cells->cols, 12);
  // The grid has no path, so it edits no parameter, but its id still gives it a key under which
  // the octave effect and the click command find it.
  EXPECT_FALSE(basic->path);
  EXPECT_EQ(basic->id, (SynthPath{note, ctrl}));
  EXPECT_EQ(basic->width, 12.0);

  const PatchController& name = child(keys, "name");
  EXPECT_EQ(fields(name).color, 2);
  ASSERT_TRUE(fields(name).prefix);
  // With an index prefix on `tone`, setting the page's index to 42 makes it show tone/42. The name
  // item's own path is empty because it names the tone itself.
  const auto* prefix = std::get_if<PatchControllerPrefix::Index>(&fields(name).prefix->kind);
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->path, SynthPath{tone});
  const auto& nameBuilders = fields(name).builders;
  ASSERT_EQ(nameBuilders.size(), 1u);
  const auto* nameGrid = nameBuilders[0].get<Builder::Grid>();
  ASSERT_TRUE(nameGrid);
  ASSERT_EQ(nameGrid->items.size(), 1u);
  ASSERT_EQ(nameGrid->items[0].items.size(), 1u);
  const auto* nameItem = nameGrid->items[0].items[0].get<Item::Name>();
  ASSERT_TRUE(nameItem);
  EXPECT_EQ(nameItem->label, std::optional<std::string>("Tone Name"));
  EXPECT_EQ(nameItem->path, SynthPath{});
}

TEST(XVRhythmEditor, OctaveChangeRelabelsTheGridAndFollowsTheChosenCell) {
  const PatchController keys = xvRhythmKeyController(xv5080CtrlConfig());

  const auto page0 = octave(keys, 0, -1);
  ASSERT_EQ(page0.size(), 3u);
  // The lowest key is A0, so the nine cells from C to G# of octave 0 have no tone and show "--".
  Strings expected0(9, "--");
  expected0.insert(expected0.end(), {"A0", "A#0", "B0"});
  EXPECT_EQ(gridLabels(page0[0]), expected0);

  // C8 is the last key, which leaves the other eleven cells of octave 8 empty.
  Strings expected8(12, "--");
  expected8[0] = "C8";
  EXPECT_EQ(gridLabels(octave(keys, 8, 0)[0]), expected8);
  EXPECT_EQ(gridLabels(octave(keys, 4, 0)[0]),
            (Strings{"C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4"}));

  struct Case {
    int octave, cell, tone;
  };
  // D#4 gives 4 * 12 + 3 - 9 = 42, and the same cell one octave up gives 54. Results outside 0 to
  // 87 are clamped: octave 0, cell 0 comes to -9 and gives 0, while octave 8, cell 5 comes to 92
  // and gives 87.
  const Case cases[] = {
      {4, 3, 42},  // D#4
      {5, 3, 54},  // D#5, with no click
      {4, 9, 48},
      // Cells without a key give the nearest tone there is.
      {0, 0, 0},
      {0, -1, 0},
      {8, 5, 87},
      {8, 0, 87},
  };
  for (const auto& c : cases) {
    const auto changes = describeAll(octave(keys, c.octave, c.cell));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], "configCtrl(_note_ctrl, span options)");
    EXPECT_EQ(changes[1], "setIndex(tone, " + std::to_string(c.tone) + ")") << c.octave << "/" << c.cell;
    EXPECT_EQ(changes[2], "setIndex(name, " + std::to_string(c.tone) + ")") << c.octave << "/" << c.cell;
  }

  // Only a re-index moves the pages; other states leave them.
  EXPECT_TRUE(onState(keys, replaced({}, std::nullopt, 4), {{SynthPath{note, ctrl}, 3}}).empty());
}

// The note sent is the tone plus 21: tone 43 plays 64 and tone 87 plays 108. Unlike an octave
// change, a click on an empty cell is ignored, not moved to the nearest tone.
TEST(XVRhythmEditor, KeyClickShowsAndPlaysTheTone) {
  const PatchController keys = xvRhythmKeyController(xv5080CtrlConfig());
  EXPECT_EQ(click(keys, 0, 9), (Strings{"setIndex(tone, 0)", "setIndex(name, 0)", "midiNote(0, 21, 100, 500)"}));
  EXPECT_EQ(click(keys, 4, 4), (Strings{"setIndex(tone, 43)", "setIndex(name, 43)", "midiNote(0, 64, 100, 500)"}));
  EXPECT_EQ(click(keys, 8, 0), (Strings{"setIndex(tone, 87)", "setIndex(name, 87)", "midiNote(0, 108, 100, 500)"}));
  // The "--" cells hold no key: nothing is shown or played.
  for (const auto& [o, cell] : {std::pair{0, 0}, {0, 8}, {8, 1}, {8, 11}}) EXPECT_TRUE(click(keys, o, cell).empty()) << o << "/" << cell;
}

TEST(XVRhythmEditor, TonePagesSwitchesAndCopyMenu) {
  const PatchController tonePage = xvRhythmToneController(xv5080CtrlConfig());
  const auto* prefix = std::get_if<PatchControllerPrefix::Index>(&fields(tonePage).prefix->kind);
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->path, SynthPath{tone});

  const auto& inner = pagedFields(toneInner(tonePage));
  EXPECT_EQ(switcherIn(inner.builders).options, (Strings{"Main", "WMT"}));
  EXPECT_EQ(rowsIn(inner.builders, "single"),
            (std::vector<Strings>{{"WMT 1@_wave_0_on", "WMT 2@_wave_1_on", "WMT 3@_wave_2_on", "WMT 4@_wave_3_on", "Single@_assign_type",
                                   "WMT Velo@_wave_velo", "Rx Expr@_rcv_expression", "Rx Hold-1@_rcv_hold", "Rx Pan@_rcv_pan"}}));
  const auto* pages = inner.pages.get<PatchControllerPageSetup::Controllers>();
  ASSERT_TRUE(pages);
  // One page for each of the switcher's two options, in the same order.
  ASSERT_EQ(pages->pages.size(), 2u);
  EXPECT_EQ(builderIds(*pages->pages[0]), (Strings{"wmt", "pitch", "filter", "amp", "out"}));

  const Effect::EditMenu* menuPtr = nullptr;
  for (const auto& e : inner.effects) {
    if (const auto* m = e.get<Effect::EditMenu>()) menuPtr = m;
  }
  ASSERT_TRUE(menuPtr);
  const auto& toneMenu = *menuPtr;
  EXPECT_EQ(toneMenu.type, "XV5050RhythmTone");
  EXPECT_EQ(toneMenu.path, SynthPath{button});
  EXPECT_FALSE(toneMenu.init);
  EXPECT_FALSE(toneMenu.rand);
  EXPECT_TRUE(toneMenu.items.empty());
  const auto paths = toneMenu.pathsFn(0);
  ASSERT_EQ(paths.size(), 144u);
  std::vector<SynthPath> listed;
  for (const auto& p : xvRhythmToneParms()) listed.push_back(p.path);
  EXPECT_EQ(paths, listed);
  // The output assign is not among the copied paths, so pasting a tone leaves the target's own
  // assign as it was.
  for (const auto& p : paths) EXPECT_NE(p, (SynthPath{out, assign}));

  // Copy on C2 (tone 15), paste on D2 (tone 17) of a whole rhythm set.
  // Two tones that differ in every parameter, their output assigns included.
  SynthPathInts set;
  // Tone 15 gets 1 to 100 and tone 17 gets 101 to 200, so the pair differs by 100 at each
  // parameter. The values start again after 100 parameters: number 100 gets 1 and 101 once more.
  int k = 0;
  for (const auto& p : xvRhythmToneParms()) {
    set.set(at("tone/15") + p.path, 1 + k % 100);
    // The counter moves on in this second call, after both tones have used the same k.
    set.set(at("tone/17") + p.path, 101 + k++ % 100);
  }
  // Set by hand because xvRhythmToneParms does not list this path.
  set.set(at("tone/15/out/assign"), 3);
  set.set(at("tone/17/out/assign"), 7);
  auto stateAt = [&](int t) { return stateOf(PatchControllerState::Event::patchReplace(), set, at("tone/" + std::to_string(t)), t); };
  // The source is picked by the state's prefix, tone/15, and the target by the index 17. The
  // result holds paths relative to the tone, so the loop below puts the target's prefix in front.
  const SynthPathInts pasted = copyPaste(toneMenu, stateAt(15), toneMenu, 17);
  EXPECT_EQ(pasted.count(), 144u);
  // A copy made before pasting, so that the last two checks compare with the old assigns and not
  // with values the paste may have changed.
  const SynthPathInts before = set;
  for (const auto& [path, v] : pasted) set.set(at("tone/17") + path, v);
  for (const auto& p : paths) EXPECT_EQ(set[at("tone/17") + p], set[at("tone/15") + p]) << keyOf(p);
  EXPECT_EQ(set[at("tone/17/out/assign")], before[at("tone/17/out/assign")]);
  EXPECT_EQ(set[at("tone/15/out/assign")], before[at("tone/15/out/assign")]);
}

TEST(XVRhythmEditor, MainPagePanelsAndEffects) {
  const PatchController main = xvRhythmToneMainController(xv5080CtrlConfig());
  const auto& f = fields(main);
  // The page has no prefix of its own; `tone` comes from the outer tone page.
  EXPECT_FALSE(f.prefix);
  const auto pitchRows = rowsOf(builder(main, "pitch"));
  ASSERT_EQ(pitchRows.size(), 4u);
  EXPECT_EQ(pitchRows[1], (Strings{"display", "Env Depth@_pitch_env_depth", "\u2190 Velo@_pitch_env_velo", "Velo\u2192T4@_pitch_env_time_3_velo"}));
  // The envelope's start level L0 has index -1, which leaves 0 to 3 for L1 to L4.
  EXPECT_EQ(pitchRows[3], (Strings{"L0@" + keyOf(at("pitch/env/level/-1")), "L1@_pitch_env_level_0", "L2@_pitch_env_level_1", "L3@_pitch_env_level_2",
                                   "L4@_pitch_env_level_3"}));
  const auto ampRows = rowsOf(builder(main, "amp"));
  ASSERT_EQ(ampRows.size(), 4u);
  EXPECT_EQ(ampRows[3], (Strings{"Mute Group@_mute_group", "L1@_amp_env_level_0", "L2@_amp_env_level_1", "L3@_amp_env_level_2"}));
  EXPECT_EQ(rowsOf(builder(main, "out")), (std::vector<Strings>{{"Out Assign@_out_assign", "Dry@_dry"}, {"Chorus#_chorus", "Reverb#_reverb"}}));

  // Three menus, one filter effect and six send effects make ten, so the sends start at index 4.
  ASSERT_EQ(f.effects.size(), 10u);
  EXPECT_TRUE(f.effects[0].get<Effect::EditMenu>());
  EXPECT_TRUE(f.effects[1].get<Effect::EditMenu>());
  EXPECT_TRUE(f.effects[2].get<Effect::EditMenu>());
  // Then the filter dimming, then the shared send effects (chorus, then reverb) in their order.
  EXPECT_EQ(zv::testing::answer(f.effects[3], replaced({{at("filter/type"), 0}})), (Strings{"dimPanel(true, filter, -)"}));
  EXPECT_EQ(zv::testing::answer(f.effects[3], replaced({{at("filter/type"), 2}})), (Strings{"dimPanel(false, filter, -)"}));
  const auto& sends = xvSendEffects();
  ASSERT_EQ(sends.size(), 6u);
  // Compares just which alternative each effect holds, so a mix-up between two sends of the same
  // kind would pass here. The reverb checks below test one send by its answer.
  for (std::size_t k = 0; k < sends.size(); ++k) EXPECT_EQ(f.effects[4 + k].kind.index(), sends[k].kind.index()) << k;
  const auto reverbShown = [&](int assign) {
    // Effect 8 is the fifth send, sends[4]. Both stored levels are given different values, so the
    // answer tells which one was used: 77 from reverb/fx with assign 0, 11 from reverb with assign
    // 2.
    return zv::testing::answer(f.effects[8], replaced({{at("out/assign"), assign}, {at("reverb/fx"), 77}, {at("reverb"), 11}}));
  };
  EXPECT_EQ(reverbShown(0), (Strings{"setValue(_reverb, 77)"}));
  EXPECT_EQ(reverbShown(2), (Strings{"setValue(_reverb, 11)"}));
}

}  // namespace XVRhythmEditorTests
