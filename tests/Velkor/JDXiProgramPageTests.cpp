/*
 * Checks the editor pages for a JD-Xi program by reading their structure and by asking their
 * effects what they answer to a given state. Helpers find panels and children by id, apply page
 * prefixes, and compare answers as short texts such as setValue(_arp, 3). Loaded program values
 * lead to label, range and dimming changes, while a turned control leads back to a patchChange.
 * The first test walks the pages and ties their controls to program parameters; the others take
 * the program page, the part strips and the effect pages in turn.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "Velkor/JDXi/JDXiProgramPages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiProgramPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using namespace PageEffects;
using JD990PagesFixture::describe;
using Rows = std::vector<Strings>;

namespace {

const PatchController::Paged& pagedOf(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  // A page of another kind throws here, so the test fails with a clear text and not on a null
  // pointer.
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

const PatchControllerBuilder::Panel& panelOf(const PatchController& page, const std::string& id) {
  return *builder(page, id).get<PatchControllerBuilder::Panel>();
}

// Takes the first child with the id. The result refers into `page`, so the page must outlive it.
const PatchControllerBuilder::Child& childOf(const PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Child>(); c && c->id == id) return *c;
  }
  throw std::logic_error("no child " + id);
}

SynthPath fixedPrefix(const PatchController& page) {
  const auto& prefix = fields(page).prefix;
  if (!prefix) return {};
  // The path is empty both for a page without a prefix and for one whose prefix is not fixed, so
  // callers can join it to others without a check.
  const auto* fixed = prefix->get<PatchControllerPrefix::Fixed>();
  return fixed ? fixed->path : SynthPath{};
}

std::size_t itemCount(const PatchControllerBuilder& b) {
  std::size_t n = 0;
  for (const auto& row : rowsOf(b)) n += row.size();
  return n;
}

/// What the page's effects answer to a program loaded with `values` (full paths).
Strings loaded(const PatchController& page, const SynthPathInts& values) { return onStateText(page, replaced(values, fixedPrefix(page))); }

/// The same, the attribute changes themselves.
PatchControllerAttrChanges loadedChanges(const PatchController& page, const SynthPathInts& values) {
  // Test values carry full paths, while a page's effects use paths below its prefix. Passing the
  // prefix lets digital/1/on reach the second digital strip as its own `on`.
  return onState(page, replaced(values, fixedPrefix(page)));
}

/// The option texts a `configCtrl` of `id` among the changes sets, in key order.
std::optional<std::vector<std::string>> configuredOptions(const PatchControllerAttrChanges& changes, const SynthPath& id) {
  // The first configCtrl for `id` decides. Nothing comes back in three cases: no such change, one
  // that names a full path instead of a span, or one whose span is not an option list. A nullopt
  // alone does not tell them apart.
  for (const auto& change : changes) {
    const auto* c = change.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!c || c->path != id) continue;
    const auto* span = c->param.get<PatchControllerConfigParam::Span>();
    if (!span || !span->span.isOptions()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& [k, text] : span->span.options()) out.push_back(text);
    return out;
  }
  return std::nullopt;
}

// Copies the views into strings, so that a preset name table can be compared with what
// configuredOptions returns.
std::vector<std::string> texts(std::span<const std::string_view> names) { return {names.begin(), names.end()}; }

Strings controlled(const PatchController& page, const SynthPath& id, int value) {
  // The control's id and the paths in the answer are relative to the page. The state holds no
  // values, so the answer comes from the turned control alone.
  return onControl(page, id, replaced({}, fixedPrefix(page)), {{id, value}});
}

// The closing 0 is the opacity: at 0 the item is gone from view, whereas "-" leaves the default
// dimming. The 0 is there when `hide` is false as well, so an item brought back by its pair is
// matched with this helper too.
std::string hidden(bool hide, const std::string& key) { return "dimItem(" + std::string(hide ? "true" : "false") + ", " + key + ", 0)"; }

/// How many controls edit each full path: page and panel prefixes applied, children walked. A
/// control with no path counts under its id.
void countPaths(const PatchController& page, const SynthPath& outer, std::map<SynthPath, int>& counts) {
  // The path grows from the outside in. The Parts page adds nothing, its child adds digital/1, the
  // panel velo and the item fade/hi, which gives digital/1/velo/fade/hi.
  const SynthPath here = outer + fixedPrefix(page);
  const auto countRows = [&](const std::vector<PatchControllerBuilderRow>& rows, const SynthPath& base) {
    for (const auto& row : rows) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        // The path wins over the id when an item has both. Items with neither, and those of
        // another kind such as a switcher, are not counted.
        if (basic && (basic->path || basic->id)) ++counts[base + (basic->path ? *basic->path : *basic->id)];
      }
    }
  };
  for (const auto& b : fields(page).builders) {
    // A grid may lack a prefix, while a panel has one that may be empty. A child is handed `here`
    // as its outer path and adds its own prefix in the recursive call, so it must not be added at
    // this level.
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) countRows(g->items, here + g->prefix.value_or(SynthPath{}));
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) countRows(p->items, here + p->prefix);
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) countPaths(*c->child, here, counts);
  }
}

const MultiPatchTruss& programTruss() { return *jdxiProgramWerk()->truss(); }

}  // namespace

// ---- Every control edits a parameter of the program ----

TEST(JDXiProgramPage, EveryControlEditsAProgramParameter) {
  std::map<SynthPath, int> counts;
  countPaths(jdxiPartsController(), {}, counts);
  countPaths(jdxiFXArpController(), {}, counts);
  // The program page is paged, so its strip of tempo, levels and outputs is counted by hand. That
  // page has no prefix, so the item paths are already full. Builder 0 is left out because it
  // switches pages.
  for (const auto& row : pagedOf(jdxiProgramController()).builders.at(1).get<PatchControllerBuilder::Panel>()->items) {
    for (const auto& item : row.items) {
      if (const auto* basic = item.get<PatchControllerPanelItem::Basic>()) ++counts[basic->path.value_or(*basic->id)];
    }
  }
  // The arpeggio's part selector stands for five switches, not one parameter of its own; the
  // tempo knob shows the program's tempo in whole beats.
  EXPECT_EQ(counts.erase(SynthPath{arp}), 1u);
  EXPECT_EQ(counts.at({common, tempo}), 1);
  // The arpeggio selector had to be erased before this loop, which wants a program parameter for
  // every path that is left.
  for (const auto& [path, n] : counts) EXPECT_TRUE(programTruss().parm(path)) << keyOf(path);
  // An empty map would pass the loop above, so paths from deep inside the pages show that the walk
  // really got there.
  EXPECT_TRUE(counts.count({digital, i(1), velo, fade, hi}));
  EXPECT_TRUE(counts.count({rhythm, vib, rate}));
  EXPECT_TRUE(counts.count({rhythm, bank, lo}));
  EXPECT_TRUE(counts.count({voice, fx, auto_, pitch, balance}));
  EXPECT_TRUE(counts.count({fx, i(0), param, i(10)}));
  // Effect 2 stops at param/7, whereas Effect 1 goes on to param/10.
  EXPECT_FALSE(counts.count({fx, i(1), param, i(8)}));
  // Levels and outputs show in the top strip and in their part's strip, both bound alike.
  EXPECT_EQ(counts.at({analog, level}), 2);
  EXPECT_EQ(counts.at({digital, i(0), out, assign}), 2);
}

// ---- The program page ----

TEST(JDXiProgramPage, SwitchTempoStripLayoutAndPages) {
  const auto& page = jdxiProgramController();
  const auto& paged = pagedOf(page);
  EXPECT_FALSE(paged.prefix);
  EXPECT_FALSE(paged.color);
  ASSERT_EQ(paged.builders.size(), 2u);
  const auto* sw = paged.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(sw);
  EXPECT_EQ(sw->id, "switch");
  EXPECT_EQ(sw->color, 1);
  const auto* switcher = sw->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(switcher);
  // Options and pages go together by position: Parts is page 0 and FX/Arp is page 1, as the checks
  // on the pages below confirm. Reordering one list means reordering the other.
  EXPECT_EQ(switcher->options, (Strings{"Parts", "FX/Arp"}));

  // An item reads as its label, a mark and its path. The tempo has # where the others have @,
  // because its value passes through the page's effects instead of going straight to the
  // parameter; the bank select and the arpeggio selector are marked alike.
  EXPECT_EQ(rowsOf(paged.builders[1]),
            (Rows{{"Tempo#_common_tempo", "Level@_common_level", "D1 Level@_digital_0_level", "D2 Level@_digital_1_level",
                   "Drum Level@_rhythm_level", "Ana Level@_analog_level", "D1 Out@_digital_0_out_assign", "D2 Out@_digital_1_out_assign",
                   "Drum Out@_rhythm_out_assign", "Ana Out@_analog_out_assign"}}));
  const auto* tempo = paged.builders[1].get<PatchControllerBuilder::Panel>();
  EXPECT_EQ(tempo->id, "tempo");
  EXPECT_EQ(tempo->color, 1);
  EXPECT_FALSE(tempo->clearBG);
  const auto& items = tempo->items.at(0).items;
  EXPECT_TRUE(items.at(0).get<PatchControllerPanelItem::Basic>()->control.get<PatchControllerControl::Knob>());
  EXPECT_TRUE(items.at(9).get<PatchControllerPanelItem::Basic>()->control.get<PatchControllerControl::Switsch>());

  EXPECT_EQ(describe(paged.layout), (Strings{"grid [switch:4 tempo:12 h1] [page:8 h8]"}));
  const auto* pages = paged.pages.get<PatchControllerPageSetup::Controllers>();
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->pages.size(), 2u);
  EXPECT_EQ(builderIds(*pages->pages[0]), (Strings{"p0", "p1", "p2", "p3"}));
  EXPECT_EQ(builderIds(*pages->pages[1]).back(), "vocalFX");
}

TEST(JDXiProgramPage, TempoKnobShowsWholeBeatsAndSendsHundredths) {
  const auto& page = jdxiProgramController();
  const auto& effects = pagedOf(page).effects;
  // Runs just the Change effects, which answer to the program's state. The Setup and ControlChange
  // effects are asked separately further down, so their answers cannot mix with the value shown.
  const auto run = [&](const PatchControllerState& state, const PatchControllerControls& controls) {
    Strings out;
    for (const auto& e : effects) {
      if (e.get<PatchControllerEffect::Change>()) {
        for (auto& s : zv::testing::answer(e, state, controls)) out.push_back(std::move(s));
      }
    }
    return out;
  };
  // The fraction is dropped, never rounded up.
  EXPECT_EQ(run(replaced({{{common, tempo}, 12399}}), {}), (Strings{"setValue(_common_tempo, 123)"}));
  EXPECT_EQ(run(replaced({{{common, tempo}, 12345}}), {}), (Strings{"setValue(_common_tempo, 123)"}));
  // The slowest tempo the program stores shows as itself.
  EXPECT_EQ(run(replaced({{{common, tempo}, 500}}), {}), (Strings{"setValue(_common_tempo, 5)"}));

  Strings sent;
  Strings setup;
  for (const auto& e : effects) {
    // Only the effect bound to the tempo is asked. If there were none, `sent` would stay empty and
    // the comparison below would fail.
    if (const auto* c = e.get<PatchControllerEffect::ControlChange>(); c && c->path == SynthPath{common, tempo}) {
      sent = zv::testing::answer(e, replaced({}), {{{common, tempo}, 124}});
    }
    if (e.get<PatchControllerEffect::Setup>()) setup = zv::testing::answer(e, replaced({}));
  }
  // The knob counts whole beats and the program hundredths, so 124 goes out as 124 × 100 = 12400.
  EXPECT_EQ(sent, (Strings{"patchChange(params _common_tempo=12400)"}));
  // Over the stored span of 5.00 ... 300.00, so a slow program's tempo can be shown and kept.
  EXPECT_EQ(setup, (Strings{"configCtrl(_common_tempo, span 5...300+0)"}));
  // Ties the knob's limits to the parameter's own range of hundredths: if the stored limits move
  // to other whole beats, this fails until the knob follows.
  const auto stored = programTruss().parm({common, tempo})->span.range();
  EXPECT_EQ(stored.lo / 100, 5);
  EXPECT_EQ(stored.hi / 100, 300);
}

// ---- The Parts page and a part strip ----

TEST(JDXiProgramPage, PartsPageHoldsFourStripsInOneRow) {
  const auto& page = jdxiPartsController();
  // With no prefix on the page, a strip's own prefix is already its full path in the program.
  EXPECT_FALSE(fields(page).prefix);
  EXPECT_TRUE(fields(page).effects.empty());
  EXPECT_EQ(describe(fields(page).layout), (Strings{"grid [p0:1 p1:1 p2:1 p3:1 h1]"}));
  // Pairs a child's id with the label of its on switch and with the prefix its controls are edited
  // under.
  const std::pair<const char*, std::pair<const char*, SynthPath>> strips[] = {
      {"p0", {"Digital 1", {digital, i(0)}}},
      {"p1", {"Digital 2", {digital, i(1)}}},
      {"p2", {"Drums", {rhythm}}},
      {"p3", {"Analog", {analog}}},
  };
  for (const auto& [id, expected] : strips) {
    const auto& c = childOf(page, id);
    EXPECT_FALSE(c.color) << id;
    EXPECT_FALSE(c.clearBG) << id;
    EXPECT_EQ(fixedPrefix(*c.child), expected.second) << id;
    // The on switch comes first in its panel and carries the part's name, so this one item shows
    // both that the strip is the right one and that its switch is in place.
    EXPECT_EQ(rowsOf(builder(*c.child, "on")).at(0).at(0), std::string(expected.first) + "@_on") << id;
  }
}

TEST(JDXiProgramPage, PartStripPanelsAndLayout) {
  // Parts count from 0, so 1 is the strip labelled Digital 2. `f` refers into `strip`, which
  // therefore has to stay a named variable for the whole test.
  const auto strip = jdxiDigitalPartController(1);
  const auto& f = fields(strip);
  EXPECT_EQ(fixedPrefix(strip), (SynthPath{digital, i(1)}));
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  const Strings ids{"on", "level", "mute", "pitch", "filter", "porta", "env", "vib", "pan", "velo"};
  EXPECT_EQ(builderIds(strip), ids);
  // Runs parallel to `ids`: a panel that is added or moved needs its item count at the same place
  // here, and an added one a new total below.
  const std::size_t sizes[] = {3, 4, 4, 4, 2, 2, 4, 3, 1, 4};
  std::size_t total = 0;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const auto& panel = panelOf(strip, ids[k]);
    EXPECT_EQ(panel.color, 2) << ids[k];
    EXPECT_FALSE(panel.clearBG) << ids[k];
    EXPECT_EQ(panel.items.size(), 1u) << ids[k];
    EXPECT_EQ(itemCount(builder(strip, ids[k])), sizes[k]) << ids[k];
    total += sizes[k];
  }
  EXPECT_EQ(total, 31u);
  EXPECT_EQ(rowsOf(builder(strip, "on")), (Rows{{"Digital 2@_on", "Bank#_bank_lo", "Program@_pgm"}}));
  EXPECT_EQ(panelOf(strip, "vib").prefix, SynthPath{vib});
  // Paths inside a panel leave out its prefix: _rate is vib/rate within the strip and
  // digital/1/vib/rate in the program.
  EXPECT_EQ(rowsOf(builder(strip, "vib")), (Rows{{"Vib Speed@_rate", "Depth@_depth", "Delay@_delay"}}));
  EXPECT_EQ(panelOf(strip, "velo").prefix, SynthPath{velo});
  EXPECT_EQ(rowsOf(builder(strip, "velo")), (Rows{{"Fade L@_fade_lo", "Velo Rng L@_range_lo", "Velo Rng U@_range_hi", "Fade U@_fade_hi"}}));
  EXPECT_EQ(rowsOf(builder(strip, "mute")), (Rows{{"Channel@_channel", "Mute@_mute", "Mono/Poly@_poly", "Legato@_legato"}}));
  // Where two panels share a row, their widths equal their item counts, 2 and 2, then 3 and 1, so
  // each row adds up to four.
  EXPECT_EQ(describe(f.layout), (Strings{"grid [on:4 h1] [level:4 h1] [mute:4 h1] [pitch:4 h1] [filter:2 porta:2 h1] [env:4 h1] "
                                         "[vib:3 pan:1 h1] [velo:4 h1]"}));

  // Off dims the whole strip at the default alpha; the strip's bank shows program names.
  const SynthPath on1{digital, i(1), on};
  EXPECT_TRUE(contains(loaded(strip, {{on1, 0}}), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(loaded(strip, {{on1, 1}}), "dimPanel(false, -, -)"));
  // With no opacity given, dimming means 0.4: the strip turns faint but can still be read, unlike
  // an item hidden at 0.
  EXPECT_EQ(PatchControllerAttrChange::look(true, std::nullopt).opacity, 0.4);
}

TEST(JDXiProgramPage, BankChoicesAndProgramNamesFollowTheBank) {
  const auto d1 = jdxiDigitalPartController(0);
  const auto d2 = jdxiDigitalPartController(1);
  const auto& parts = jdxiPartsController();
  const auto& drums = *childOf(parts, "p2").child;
  const auto& analogStrip = *childOf(parts, "p3").child;

  // The bank select shows and writes `bank/lo` as chosen, offering its kind's banks.
  const auto bankOptions = [](const PatchController& strip) -> std::vector<std::string> {
    // Looks through the Setup effects for one that gives bank/lo an option list. An empty result
    // means that none does, and the comparisons below then fail.
    for (const auto& e : fields(strip).effects) {
      if (const auto* s = e.get<PatchControllerEffect::Setup>()) {
        if (auto opts = configuredOptions(s->changes, {bank, lo})) return *opts;
      }
    }
    return {};
  };
  EXPECT_EQ(bankOptions(d1), (Strings{"User 1", "User 2", "User 3", "User 4", "Preset 1", "Preset 2", "Program"}));
  EXPECT_EQ(bankOptions(drums), (Strings{"User 1", "User 2", "Preset", "Program"}));
  EXPECT_EQ(bankOptions(analogStrip).size(), 4u);
  // The bank number goes out unchanged and alone: choosing a bank does not write a program number
  // along with it.
  EXPECT_EQ(controlled(d1, {bank, lo}, 65), (Strings{"patchChange(params _bank_lo=65)"}));

  const SynthPath d1Bank{digital, i(0), bank, lo};
  // "Program" plays the tones stored with the program: no program number to choose.
  EXPECT_TRUE(contains(loaded(d1, {{d1Bank, 127}}), hidden(true, "_pgm")));
  // Bank 0 brings the program select back and fills it from names found at a full path, where the
  // preset banks use a ready list.
  const auto user1 = loaded(d1, {{d1Bank, 0}});
  EXPECT_TRUE(contains(user1, hidden(false, "_pgm")));
  EXPECT_TRUE(contains(user1, "configCtrl(_pgm, full _digital_0_name)"));

  // Both digital strips choose from either preset bank; the analog part has one, at 64 and 65.
  const std::pair<const PatchController*, SynthPath> cases[] = {{&d1, d1Bank}, {&d2, {digital, i(1), bank, lo}}};
  // The preset list depends on the bank and not on the part: 64 gives the names of Digital 1 to
  // the second strip too, and 65 those of Digital 2 to the first.
  for (const auto& [strip, bankPath] : cases) {
    EXPECT_EQ(configuredOptions(loadedChanges(*strip, {{bankPath, 64}}), {pgm}), texts(Program::Digital1Part::presetNames()));
    EXPECT_EQ(configuredOptions(loadedChanges(*strip, {{bankPath, 65}}), {pgm}), texts(Program::Digital2Part::presetNames()));
  }
  EXPECT_EQ(configuredOptions(loadedChanges(d2, {{{digital, i(1), bank, lo}, 65}}), {pgm})->size(), 128u);
  // The analog part has a single list of 64 names, and both bank numbers must lead to it.
  for (int v : {64, 65}) {
    const auto names = configuredOptions(loadedChanges(analogStrip, {{{analog, bank, lo}, v}}), {pgm});
    // Stops before the list is read, since a bank without a configured option list gives none.
    ASSERT_TRUE(names) << v;
    EXPECT_EQ(names->size(), 64u) << v;
    EXPECT_EQ(*names, texts(Program::AnalogPart::presetNames())) << v;
  }
  EXPECT_EQ(configuredOptions(loadedChanges(drums, {{{rhythm, bank, lo}, 64}}), {pgm})->size(), 33u);
  // User bank 2 of the drums has no names the editor publishes: the full path names none, and
  // a select configured from a missing parameter keeps what it offers.
  EXPECT_TRUE(contains(loaded(drums, {{{rhythm, bank, lo}, 2}}), "configCtrl(_pgm, full _rhythm_2_name)"));
  // The path carries the bank's number: bank 1 of the analog part asks for analog/1/name, just as
  // bank 2 of the drums asks for rhythm/2/name.
  EXPECT_TRUE(contains(loaded(analogStrip, {{{analog, bank, lo}, 1}}), "configCtrl(_pgm, full _analog_1_name)"));
}

// ---- The FX/Arp page ----

TEST(JDXiProgramPage, FXArpPageChildrenLayoutAndVocalEffect) {
  const auto& page = jdxiFXArpController();
  EXPECT_FALSE(fields(page).prefix);
  // The layout places builders by id, so this order need not match the screen: the delay comes
  // first here, while fx1 takes the top row.
  EXPECT_EQ(builderIds(page), (Strings{"delay", "reverb", "fx1", "fx2", "arp", "autoPitch", "vocoder", "vocalFX"}));
  // The vocal effect is missing from this list because it is a panel of the page itself, and
  // childOf throws for anything that is not a child.
  for (const char* id : {"delay", "reverb", "fx1", "fx2", "arp", "autoPitch", "vocoder"}) {
    EXPECT_EQ(childOf(page, id).color, 1) << id;
    EXPECT_FALSE(childOf(page, id).clearBG) << id;
  }
  EXPECT_EQ(describe(fields(page).layout), (Strings{"grid [fx1:10.5 h1] [fx2:10.5 h1] [delay:10 reverb:5.5 h1] [vocalFX:8 vocoder:6 h1] "
                                                    "[autoPitch:8 arp:9.5 h1]"}));
  EXPECT_EQ(panelOf(page, "vocalFX").color, 1);
  // The panel mixes paths below common/voice/fx with paths below voice/fx, so the items spell them
  // out in full.
  EXPECT_EQ(rowsOf(builder(page, "vocalFX")),
            (Rows{{"Vocal FX@_common_voice_fx", "Part@_common_voice_fx_part", "FX Number@_common_voice_fx_number", "Level@_voice_fx_level",
                   "Pan@_voice_fx_pan", "Delay@_voice_fx_delay", "Reverb@_voice_fx_reverb", "Out Assign@_voice_fx_out_assign"}}));

  // A value of 0 dims twice, the number select by itself and then the whole panel. Both use the
  // default opacity, so they stay visible.
  EXPECT_EQ(loaded(page, {{{common, voice, fx}, 0}}), (Strings{"dimItem(true, _common_voice_fx_number, -)", "dimPanel(true, vocalFX, -)"}));
  EXPECT_EQ(loaded(page, {{{common, voice, fx}, 1}}),
            (Strings{"dimItem(false, _common_voice_fx_number, -)", "dimPanel(false, vocalFX, -)"}));
  // The auto pitch and the vocoder keep their own look whatever the vocal effect.
  for (const auto* c : {&jdxiAutoPitchController(), &jdxiVocoderController()}) EXPECT_TRUE(fields(*c).effects.empty());
}

TEST(JDXiProgramPage, DelayTempoSyncAndSwitches) {
  const auto& delayPage = jdxiDelayController();
  EXPECT_EQ(fixedPrefix(delayPage), SynthPath{delay});
  EXPECT_EQ(rowsOf(builder(delayPage, "")),
            (Rows{{"Delay@_on", "Type@_param_0", "T Sync@_param_1", "Time@_param_2", "Sync Note@_param_3", "Tap Time@_param_4",
                   "Feedbk@_param_5", "HF Damp@_param_6", "Level@_param_7", "Reverb@_reverb"}}));
  // Time and synced note are a pair: one hides when the other shows. 32768 is sync off, so the
  // time is shown. The answer has just these two entries because the state holds no `on` value,
  // and the effect that dims the panel stays silent.
  EXPECT_EQ(loaded(delayPage, {{{delay, param, i(1)}, 32768}}), (Strings{hidden(false, "_param_2"), hidden(true, "_param_3")}));
  EXPECT_EQ(loaded(delayPage, {{{delay, param, i(1)}, 32769}}), (Strings{hidden(true, "_param_2"), hidden(false, "_param_3")}));
  EXPECT_EQ(loaded(delayPage, {{{delay, on}, 0}}), (Strings{"dimPanel(true, -, -)"}));

  const auto& reverbPage = jdxiReverbController();
  EXPECT_EQ(fixedPrefix(reverbPage), SynthPath{reverb});
  // The page offers the first four slots, param/0 to param/3, next to the switch, although the
  // reverb block itself has 24.
  EXPECT_EQ(rowsOf(builder(reverbPage, "")),
            (Rows{{"Reverb@_on", "Type@_param_0", "Time@_param_1", "HF Damp@_param_2", "Level@_param_3"}}));
  EXPECT_EQ(loaded(reverbPage, {{{reverb, on}, 0}}), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(loaded(reverbPage, {{{reverb, on}, 1}}), (Strings{"dimPanel(false, -, -)"}));
}

TEST(JDXiProgramPage, FXSlotsFollowTheEffectType) {
  const auto& fx1 = jdxiFX1Controller();
  EXPECT_EQ(fixedPrefix(fx1), (SynthPath{fx, i(0)}));
  const auto row1 = rowsOf(builder(fx1, "")).at(0);
  // One type, eleven slots and three selects for output and sends make 15. The slots carry their
  // numbers as labels until a loaded type names them.
  ASSERT_EQ(row1.size(), 15u);
  EXPECT_EQ(row1.front(), "FX 1@_type");
  EXPECT_EQ(row1.at(1), "0@_param_0");
  EXPECT_EQ(row1.at(11), "10@_param_10");
  EXPECT_EQ((Strings{row1.end() - 3, row1.end()}), (Strings{"Output@_out_assign", "Delay@_delay", "Reverb@_reverb"}));
  const auto row2 = rowsOf(builder(jdxiFX2Controller(), "")).at(0);
  // One type, eight slots and two sends make 11; FX 2 has no output select.
  EXPECT_EQ(row2.size(), 11u);
  EXPECT_EQ(row2.at(8), "7@_param_7");
  EXPECT_EQ(fixedPrefix(jdxiFX2Controller()), (SynthPath{fx, i(1)}));

  const SynthPath typePath{fx, i(0), type};
  // Keeps the answers that begin by setting a label, so their count tells how many slots a type
  // names.
  const auto labelsOf = [](const Strings& answer) {
    Strings out;
    for (const auto& s : answer) {
      if (s.rfind("setCtrlLabel(", 0) == 0) out.push_back(s);
    }
    return out;
  };
  // The compressor names all eleven slots, each over its own span, and shows them.
  const auto compressor = loaded(fx1, {{typePath, 3}, {{fx, i(0), param, i(8)}, 32900}});
  const auto labels = labelsOf(compressor);
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels.front(), "setCtrlLabel(_param_0, Threshold)");
  EXPECT_EQ(labels.back(), "setCtrlLabel(_param_10, Side Sync)");
  // The slot keeps stored numbers and shows them less 32768, so 32828 to 33768 reads as 60 to
  // 1000.
  EXPECT_TRUE(contains(compressor, "configCtrl(_param_8, span 32828...33768+-32768)"));
  // The stored value is sent to the control again along with the new range; 32900 then reads as
  // 132.
  EXPECT_TRUE(contains(compressor, "setValue(_param_8, 32900)"));
  for (int n = 0; n < 11; ++n) EXPECT_TRUE(contains(compressor, "dimItem(false, _param_" + std::to_string(n) + ", -)")) << n;
  EXPECT_TRUE(contains(compressor, "dimPanel(false, -, -)"));

  // Distortion names four; the rest hide.
  const auto distortion = loaded(fx1, {{typePath, 1}});
  EXPECT_EQ(labelsOf(distortion).size(), 4u);
  // Unused slots are hidden by an answer of their own. If they were merely left out, slots 4 to 10
  // would keep the labels of a compressor shown before.
  for (int n = 4; n < 11; ++n) EXPECT_TRUE(contains(distortion, hidden(true, "_param_" + std::to_string(n)))) << n;

  // Thru hides every slot and fades the panel; its type, output and sends stay where they are.
  const auto thru = loaded(fx1, {{typePath, 0}});
  for (int n = 0; n < 11; ++n) EXPECT_TRUE(contains(thru, hidden(true, "_param_" + std::to_string(n)))) << n;
  EXPECT_TRUE(contains(thru, "dimPanel(true, -, -)"));
  // Eleven hidden slots and one dimmed panel make 12, so nothing else on the page is touched.
  EXPECT_EQ(thru.size(), 12u);

  // Back to the compressor after a shorter list: all eleven shown again with its labels.
  EXPECT_EQ(loaded(fx1, {{typePath, 3}, {{fx, i(0), param, i(8)}, 32900}}), compressor);
  // A type no list has, as a file may hold, is read as one with no slots.
  EXPECT_EQ(loaded(fx1, {{typePath, 9}}).size(), 12u);

  // No type change edits a slot's stored value.
  for (const auto* answer : {&compressor, &distortion, &thru}) {
    // A patchChange among these answers would mean that merely loading or showing a program alters
    // it.
    for (const auto& s : *answer) EXPECT_EQ(s.find("patchChange"), std::string::npos) << s;
  }

  // FX 2's phaser names seven of its eight slots.
  const auto phaser = loaded(jdxiFX2Controller(), {{{fx, i(1), type}, 6}});
  // The eighth slot has no entry in the phaser's table, so it gets no label and is hidden below
  // like any unused slot.
  EXPECT_EQ(labelsOf(phaser).size(), 7u);
  EXPECT_TRUE(contains(phaser, hidden(true, "_param_7")));
}

TEST(JDXiProgramPage, AnEmptyLabelHidesOnlyItsSlot) {
  // Type 2 names slots 0 and 2, gives slot 1 an empty label and has no entry for slot 3, while
  // four slots are asked for. An empty label and a missing entry have to come out alike.
  const JDXiFXParamsByType table{{2, {{0, {"Rate", ParmSpan::max(10)}}, {1, {"", ParmSpan::max(10)}}, {2, {"Depth", ParmSpan::max(20)}}}}};
  const auto effects = jdxiFXParamEffects(4, table);
  // The first effect answers for the slots, the second for the panel's dimming, and the indices
  // below rely on that order.
  ASSERT_EQ(effects.size(), 2u);
  // Slot 0 has no value in the state and is set to 0, while slot 2 gets its 7. A used slot is
  // given its range before its value, then its label and its visibility, so the value meets the
  // range it belongs to.
  const auto answer = zv::testing::answer(effects[0], replaced({{{type}, 2}, {{param, i(2)}, 7}}));
  EXPECT_EQ(answer,
            (Strings{"configCtrl(_param_0, span 0...10+0)", "setValue(_param_0, 0)", "setCtrlLabel(_param_0, Rate)",
                     "dimItem(false, _param_0, -)", hidden(true, "_param_1"), "configCtrl(_param_2, span 0...20+0)",
                     "setValue(_param_2, 7)", "setCtrlLabel(_param_2, Depth)", "dimItem(false, _param_2, -)", hidden(true, "_param_3")}));
  EXPECT_EQ(zv::testing::answer(effects[1], replaced({{{type}, 0}})), (Strings{"dimPanel(true, -, -)"}));
}

// ---- Arpeggio, auto pitch, vocoder ----

TEST(JDXiProgramPage, ArpeggioSelectorDrivesOneZone) {
  const auto& page = jdxiArpController();
  // The page works on two branches of the program, ctrl and zone, so it has no prefix and its
  // paths are written in full.
  EXPECT_FALSE(fields(page).prefix);
  EXPECT_EQ(rowsOf(builder(page, "")),
            (Rows{{"Arp#_arp", "Style@_ctrl_style", "Grid@_ctrl_resolution", "Duration@_ctrl_length", "Motif@_ctrl_motif",
                   "Velocity@_ctrl_velo", "Range@_ctrl_octave_range", "Accent@_ctrl_accent_rate"}}));
  const auto setup = onSetup(page);
  EXPECT_EQ(setup, (Strings{"configCtrl(_arp, span options)"}));
  for (const auto& e : fields(page).effects) {
    if (const auto* s = e.get<PatchControllerEffect::Setup>()) {
      // The position in this list is the selector's value, from 0 for Off to 4 for Analog, and the
      // numbers in the checks below rest on it.
      EXPECT_EQ(configuredOptions(s->changes, {arp}), (Strings{"Off", "Digital 1", "Digital 2", "Drums", "Analog"}));
    }
  }

  // All four zone switches are written together with ctrl/on. Choosing Drums therefore also turns
  // off the zone that was on before, and one part is left playing.
  EXPECT_EQ(controlled(page, {arp}, 3), (Strings{"patchChange(params _ctrl_on=1 _zone_analog_arp=0 _zone_digital_0_arp=0 "
                                                 "_zone_digital_1_arp=0 _zone_rhythm_arp=1)"}));
  // Off clears the zones as well as the main switch, so no earlier choice is left behind in the
  // program.
  EXPECT_EQ(controlled(page, {arp}, 0), (Strings{"patchChange(params _ctrl_on=0 _zone_analog_arp=0 _zone_digital_0_arp=0 "
                                                 "_zone_digital_1_arp=0 _zone_rhythm_arp=0)"}));

  // `shown` is the selector position expected for the stored switches. A program may have several
  // zones on, and then one must win. The winner does not follow the list: analog, at position 4,
  // goes before the drums at 3.
  struct Case {
    std::optional<int> on;
    int d1, d2, drums, ana;
    int shown;
  };
  const Case cases[] = {
      {0, 1, 1, 1, 1, 0},             // off, whatever the zones hold
      {1, 0, 0, 1, 1, 4},             // analog before drums
      {1, 0, 1, 1, 0, 2},             // digital 2 before drums
      {1, 1, 1, 0, 0, 1},             // digital 1 first
      {1, 0, 0, 1, 0, 3},             // drums alone
      {1, 0, 0, 0, 0, 5},             // on, but no zone: no option
      {std::nullopt, 0, 0, 0, 1, 4},  // a program without the switch counts as on
  };
  for (const auto& c : cases) {
    SynthPathInts values{{{zone, digital, i(0), arp}, c.d1},
                         {{zone, digital, i(1), arp}, c.d2},
                         {{zone, rhythm, arp}, c.drums},
                         {{zone, analog, arp}, c.ana}};
    // An absent switch is left out of the values altogether, which is not the same as storing 0:
    // that would show Off, while an absent one lets the zones decide.
    if (c.on) values.set({ctrl, on}, *c.on);
    EXPECT_EQ(loaded(page, values), (Strings{"setValue(_arp, " + std::to_string(c.shown) + ")"}))
        << c.on.value_or(-1) << c.d1 << c.d2 << c.drums << c.ana;
  }
}

TEST(JDXiProgramPage, AutoPitchAndVocoderRows) {
  // `auto_` ends in an underscore because `auto` is a keyword in C++.
  EXPECT_EQ(fixedPrefix(jdxiAutoPitchController()), (SynthPath{voice, fx, auto_, pitch}));
  EXPECT_EQ(rowsOf(builder(jdxiAutoPitchController(), "")), (Rows{{"AutoPitch@_on", "Type@_type", "Scale@_scale", "Key@_key", "Note@_note",
                                                                   "Gender@_gender", "Octave@_octave", "Balance@_balance"}}));
  // The vocoder shares the prefix voice/fx with the vocal effect, so its items name the vocoder
  // themselves: _vocoder_env is voice/fx/vocoder/env in the program.
  EXPECT_EQ(fixedPrefix(jdxiVocoderController()), (SynthPath{voice, fx}));
  EXPECT_EQ(rowsOf(builder(jdxiVocoderController(), "")),
            (Rows{{"Vocod Env@_vocoder_env", "Mic Sens@_vocoder_mic_sens", "Synth@_vocoder_synth_level", "Mic Mix@_vocoder_mic_mix",
                   "Mic HPF@_vocoder_mic_hi_pass"}}));
}

}  // namespace JDXiProgramPageTests
