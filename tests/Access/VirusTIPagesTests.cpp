// The four pages of the Virus TI voice editor: their panels, their rules, and that every control
// edits a parameter of the voice.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusPagePaths.h"
#include "Access/VirusTI/VirusTI.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/ParmText.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusTIPagesTests {

using namespace zv;
using namespace zv::sp;
namespace TI = Access::VirusTI;
using A = PatchControllerAttrChange;
using VirusPagePaths::controlPaths;
using zv::testing::describe;
using zv::testing::describeAll;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// The oscillator rule's twelve changes as words: labels as they read, a re-spanned control as
// what its span shows for 2 in angle brackets, hides as "hide" or "show".
std::string oscSummary(const PatchControllerAttrChanges& changes) {
  // Joins the changes in the order the rule gives them, so a whole answer compares as one line. A
  // span's text can hold a closing bracket of its own, as in 3% W>S.
  std::string out;
  for (const auto& c : changes) {
    if (!out.empty()) out += " ";
    if (const auto* label = std::get_if<A::SetCtrlLabel>(&c.kind)) out += label->label.value_or("-");
    if (const auto* config = std::get_if<A::ConfigCtrl>(&c.kind)) {
      const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
      // A config of any kind other than a span prints as a question mark, so it fails the
      // comparison instead of vanishing from the line.
      out += span ? "<" + zv::testing::shown(span->span, 2) + ">" : "<?>";
    }
    // Hidden means an alpha of exactly 0.0; a control dimmed to a partial opacity would print as
    // show.
    if (const auto* dim = std::get_if<A::DimItem>(&c.kind)) out += dim->dim && dim->dimAlpha == 0.0 ? "hide" : "show";
  }
  return out;
}

// Picks a rule by its position in the page's effects, so adding or reordering effects shifts what
// these tests check, and a position past the end throws. The values use full paths from the
// voice's top; the prefix says where a page that works with shorter paths sits.
std::vector<std::string> ruleFor(const PatchController& page, std::size_t effect, const SynthPathInts& values,
                                 std::optional<SynthPath> prefix = std::nullopt) {
  return zv::testing::answer(PageEffects::fields(page).effects.at(effect), PageEffects::replaced(values, std::move(prefix)));
}

}  // namespace

TEST(VirusTIPages, OscillatorModesRelabelAndHide) {
  struct Case {
    std::optional<int> mode, shape;
    std::string expected;
  };
  // Each line gives label, span and visibility for wave, the same for pw, label and span for
  // shape, then four visibilities. In mode 0 the shape value decides: below 64 the wave control
  // shows, from 64 pw. An unset shape acts as below 64 and an unset mode as 0, so 70 without a
  // mode reads like mode 0 with 64.
  const Case cases[] = {
      {0, 63, "Wave Select <Wave 3> show PW <50.8%> hide Shape <3% W>S> hide hide hide hide"},
      {0, 64, "Wave Select <Wave 3> hide PW <50.8%> show Shape <3% W>S> hide hide hide hide"},
      {0, std::nullopt, "Wave Select <Wave 3> show PW <50.8%> hide Shape <3% W>S> hide hide hide hide"},
      {std::nullopt, 70, "Wave Select <Wave 3> hide PW <50.8%> show Shape <3% W>S> hide hide hide hide"},
      {1, 64, "WaveTable <Glass Sweep> hide Local Detune <2> show Density <1.1> hide hide hide hide"},
      {2, 64, "WaveTable <Glass Sweep> show PW <2> hide Index <2> hide hide hide show"},
      {3, 0, "WaveTable <Glass Sweep> show PW <2> show Index <2> show hide hide show"},
      {4, 0, "WaveTable <Glass Sweep> show PW <2> hide Index <2> hide show hide show"},
      {5, 0, "WaveTable <Glass Sweep> show PW <2> hide Index <2> show show show show"},
      {6, 0, "WaveTable <Glass Sweep> show PW <2> hide Index <2> hide show hide show"},
      {7, 0, "WaveTable <Glass Sweep> show PW <2> hide Index <2> show show show show"},
  };
  for (const auto& c : cases) {
    SynthPathInts values;
    // Unset values are left out of the map, not stored as 0, because the rule's answer to an
    // absent path is itself under test.
    if (c.mode) values.set({mode}, *c.mode);
    if (c.shape) values.set({shape}, *c.shape);
    const auto changes = TI::oscModeChanges(values);
    ASSERT_EQ(changes.size(), 12u);
    EXPECT_EQ(oscSummary(changes), c.expected) << c.mode.value_or(-1) << " " << c.shape.value_or(-1);
  }
  // The changes address the panel's own controls, in this order.
  std::vector<std::string> targets;
  for (const auto& c : TI::oscModeChanges({})) {
    std::visit(
        [&targets](const auto& k) {
          // Keeps the path of each kind of change that has one. A kind without a path is skipped
          // at compile time and would leave the list shorter than the expected twelve.
          if constexpr (requires { k.path; }) targets.push_back(describe(k.path));
        },
        c.kind);
  }
  const std::vector<SynthPath> expected{{wave},  {wave},          {wave},           {pw},           {pw},  {pw}, {shape},
                                        {shape}, {local, detune}, {formant, shift}, {formant, pan}, {int_}};
  std::vector<std::string> expectedText;
  for (const auto& path : expected) expectedText.push_back(describe(path));
  EXPECT_EQ(targets, expectedText);

  // The panel runs the rule on its own mode and shape and labels itself by index.
  const auto& oscPage = TI::oscController();
  EXPECT_EQ(PageEffects::onIndex(oscPage, 1), (std::vector<std::string>{describe(A::setCtrlLabel({mode}, "Osc 2"))}));
  SynthPathInts oscTwo;
  // The two oscillators get modes whose answers differ, 5 and 0. Under the prefix osc/1 the page
  // has to take mode 5 as its own; reading osc/0 by mistake would give the Wave Select labels
  // instead of WaveTable.
  oscTwo.set({osc, i(1), mode}, 5);
  oscTwo.set({osc, i(0), mode}, 0);
  EXPECT_EQ(PageEffects::onStateText(oscPage, PageEffects::replaced(oscTwo, SynthPath{osc, i(1)}, 1)),
            describeAll(TI::oscModeChanges(SynthPathInts{{{mode}, 5}})));

  for (int v : {0, 1, 2, 67}) {
    // Modes 0 and 1 hide the three controls; 2 is the first that shows them, and 67 stands for the
    // values far above it.
    const bool hidden = v < 2;
    EXPECT_EQ(describeAll(TI::osc3ModeChanges(v)),
              (std::vector<std::string>{describe(A::hideItem(hidden, {semitone})), describe(A::hideItem(hidden, {level})),
                                        describe(A::hideItem(hidden, {fine}))}))
        << v;
  }
}

TEST(VirusTIPages, FilterRulesAndVocoder) {
  // Linked, filter 2's stored 64 reads as no offset.
  const auto linked = Access::cutoffLinkChanges(1);
  // The next line takes the second change by position, so the count has to hold first.
  ASSERT_EQ(linked.size(), 2u);
  const auto* config = std::get_if<A::ConfigCtrl>(&linked[1].kind);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->path, p("filter/1/cutoff"));
  EXPECT_EQ(zv::testing::shown(std::get<PatchControllerConfigParam::Span>(config->param.kind).span, 64), "0");
  // The page's first rule must give the same answer once it finds the link switch at its full
  // path, which ties the free function to the page that uses it.
  EXPECT_EQ(ruleFor(TI::filter2Controller(), 0, SynthPathInts{{p("filter/cutoff/link"), 1}}), describeAll(linked));
  // Of the four routings, only 3 shows the unison/pan control.
  for (int routing = 0; routing < 4; ++routing) {
    EXPECT_EQ(ruleFor(TI::filterKeyController(), 0, SynthPathInts{{p("filter/routing"), routing}}),
              (std::vector<std::string>{describe(A::hideItem(routing != 3, p("unison/pan")))}))
        << routing;
  }
  // One mode value governs four panels at once: at 0 they show, and both 1 and 12 hide them, so
  // the rule tests for above 0 and not for one particular mode.
  for (int v : {0, 1, 12}) {
    std::vector<std::string> expected;
    for (const char* id : {"filter0", "filter1", "filterKey", "fEnv"}) expected.push_back(describe(A::hidePanel(v > 0, id)));
    EXPECT_EQ(ruleFor(TI::mainPage(), 0, SynthPathInts{{p("vocoder/mode"), v}}), expected) << v;
  }
}

TEST(VirusTIPages, EnvelopePanelAndMenu) {
  const auto page = TI::envController(p("amp/env"), "Amp");
  const auto& fields = PageEffects::fields(page);
  EXPECT_EQ(fields.prefix->path(0), p("amp/env"));
  const auto at = [](const char* label, const char* path) { return std::string(label) + "@" + PageEffects::keyOf(p(path)); };
  EXPECT_EQ(PageEffects::rowsOf(fields.builders.at(0)),
            (std::vector<PageEffects::Strings>{{"display", at("Attack", "attack"), at("Decay", "decay"), at("Sustain", "sustain"),
                                                at("Sus Slope", "sustain/slop"), at("Release", "release")}}));
  // The display is the first item of the first row, as the row text above shows. get hands back a
  // null pointer when an item is of another kind, hence the assertion before the display is used.
  const auto* grid = fields.builders.at(0).get<PatchControllerBuilder::Grid>();
  const auto* display = grid->items.at(0).items.at(0).get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->label, "Amp");
  EXPECT_EQ(display->width, 2);
  // Four values over 127, no slope and no delay; a full sustain with no times rises at 0,
  // holds to 0.2 and falls there.
  const SynthPathInts raw{{p("attack"), 0}, {p("decay"), 0}, {p("sustain"), 127}, {p("release"), 0}, {p("sustain/slop"), 127}};
  DisplayValues values;
  std::vector<std::string> keys;
  // Each map names a parameter and scales its stored value, 127 becoming 1.0. raw also holds the
  // slope, but no map asks for it, so it cannot reach the drawing. Every path a map names must be
  // in raw, or the dereference below has no value to take.
  for (const auto& map : display->maps) {
    const auto* src = map.get<PatchControllerDisplayMap::Src>();
    ASSERT_TRUE(src);
    keys.push_back(describe(src->path));
    values[map.displayKey()] = map.map(*raw[src->path]);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{describe(p("attack")), describe(p("decay")), describe(p("sustain")), describe(p("release"))}));
  EXPECT_EQ(values[p("sustain")], 1.0);
  std::vector<std::pair<double, double>> points;
  // Collects the points of the outline from moves and lines alike and passes over other commands.
  // Their order is kept, since the first and last point are checked by position.
  for (const auto& command : display->display.commands(values)) {
    if (const auto* m = command.get<PatchControllerDisplay::PathCommand::Move>()) points.emplace_back(m->to.x, m->to.y);
    if (const auto* l = command.get<PatchControllerDisplay::PathCommand::AddLine>()) points.emplace_back(l->to.x, l->to.y);
  }
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(points.back(), (std::pair<double, double>{0.2, 0}));
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::pair<double, double>{0, 1}) != points.end());
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::pair<double, double>{0.2, 1}) != points.end());
  // With all times at 0 the rise and the fall are vertical, so no point may lie strictly between 0
  // and 0.2.
  for (const auto& [x, y] : points) EXPECT_TRUE(x == 0 || x == 0.2) << x;

  const auto menuEffect = TI::envEditMenu(p("env/2"));
  const auto* menu = menuEffect.get<PatchControllerEffect::EditMenu>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->path, p("env/2"));
  EXPECT_EQ(menu->pasteboardType(), "com.mrkwl.VirusTIEnv");
  EXPECT_EQ(menu->pathsFn(0),
            (std::vector<SynthPath>{p("env/2/attack"), p("env/2/decay"), p("env/2/sustain"), p("env/2/sustain/slop"), p("env/2/release")}));
  // These values run parallel to the paths above, so the two orders must change together: attack
  // 0, decay 127, sustain 127, sustain/slop 64, release 4.
  EXPECT_EQ(menu->init(0), (std::vector<int>{0, 127, 127, 64, 4}));
  std::mt19937 gen(185);
  // Stands in for the random source while this object is in scope, so the rolls depend on the
  // fixed seed alone. The modulo needs a bound above 0.
  ScopedRandomSource source([&gen](std::uint32_t bound) { return static_cast<std::uint32_t>(gen() % bound); });
  int highest = 0;
  for (int round = 0; round < 50; ++round) {
    const auto r = menu->rand(0);
    ASSERT_EQ(r.size(), 5u);
    for (int v : r) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 127);
      highest = std::max(highest, v);
    }
  }
  // Out of 250 rolled values at least one must pass 120, which shows that the rolls reach toward
  // the top of the range and do not merely stay inside it.
  EXPECT_GT(highest, 120);
}

TEST(VirusTIPages, MainPageLayout) {
  const auto& page = TI::mainPage();
  EXPECT_EQ(PageEffects::builderIds(page),
            (PageEffects::Strings{"osc*2", "osc2", "det", "sync", "punch", "sub", "noise", "ring", "fm", "key", "filter0", "filter1",
                                  "filterKey", "fEnv", "common", "amp", "smooth", "cat"}));
  const auto& fields = PageEffects::fields(page);
  int items = 0;
  std::vector<std::string> envFm;
  // Walks the plain panels; builders of other kinds are skipped and not counted. Every item in a
  // row adds to the total, including one that is no control, such as a spacer.
  for (const auto& b : fields.builders) {
    const auto* panel = b.get<PatchControllerBuilder::Panel>();
    if (!panel) continue;
    for (const auto& row : PageEffects::rowsOf(b)) {
      items += static_cast<int>(row.size());
      for (const auto& item : row) {
        // An item reads as label, @ and path. Matching the end finds the controls bound to
        // filter/env/fm, and cutting at the @ leaves the label: this one parameter has two
        // controls on the page under different labels.
        if (item.ends_with("@" + describe(p("filter/env/fm")))) envFm.push_back(item.substr(0, item.find('@')));
      }
    }
  }
  EXPECT_EQ(items, 48);
  EXPECT_EQ(envFm, (std::vector<std::string>{"\u2190 F.Env", "F.Env\u2192FM"}));
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "key")),
            (std::vector<PageEffects::Strings>{{"Velo\u2192PW@" + PageEffects::keyOf(p("velo/pw"))}}));
  EXPECT_EQ(fields.effects.size(), 3u);
  EXPECT_EQ(PageEffects::menu(page, "VirusTIEnv").path, p("filter/env"));
  EXPECT_EQ(fields.layout.size(), 11u);
  // The two envelope panels sit under different prefixes, so a short path such as attack means
  // filter/env/attack in one and amp/env/attack in the other.
  EXPECT_EQ(PageEffects::child(page, "fEnv").get<PatchController::Patch>()->prefix->path(0), p("filter/env"));
  EXPECT_EQ(PageEffects::child(page, "amp").get<PatchController::Patch>()->prefix->path(0), p("amp/env"));
}

TEST(VirusTIPages, LfoAndSlotRules) {
  const std::pair<const PatchController*, int> lfos[] = {
      {&TI::lfo1Controller(), 0}, {&TI::lfo2Controller(), 1}, {&TI::lfo3Controller(), 2}};
  for (const auto& [page, n] : lfos) {
    SCOPED_TRACE(n);
    // The values are stored at full paths such as lfo/1/clock, while the answers name short ones
    // such as rate; the prefix joins the two. Running all three pages shows that each follows its
    // own LFO.
    const SynthPath prefix{lfo, i(n)};
    for (int clock : {0, 1, 21}) {
      EXPECT_EQ(ruleFor(*page, 0, SynthPathInts{{prefix + SynthPath{sp::clock}, clock}}, prefix),
                (std::vector<std::string>{describe(A::hideItem(clock > 0, {rate}))}));
    }
    // Destination 0 dims its amount and leaves it in place, unlike the rate above, which a running
    // clock hides outright.
    for (int destination : {0, 3}) {
      EXPECT_EQ(ruleFor(*page, 1, SynthPathInts{{prefix + SynthPath{dest}, destination}}, prefix),
                (std::vector<std::string>{describe(A::dimItem(destination == 0, {dest, amt}))}));
    }
  }

  const auto& slot = TI::modSlotController();
  // The index counts from 0 and the label from 1: index 0 reads Mod 1 Src and index 5 reads Mod 6
  // Src.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(PageEffects::onIndex(slot, k),
              (std::vector<std::string>{describe(A::setCtrlLabel({src}, "Mod " + std::to_string(k + 1) + " Src"))}));
  }
  // Source 0 hides the three destinations and their amounts together. The answer lists them in
  // pairs, destination before amount, and the comparison holds it to that order.
  for (int source : {0, 1}) {
    std::vector<std::string> expected;
    for (const char* path : {"dest/0", "amt/0", "dest/1", "amt/1", "dest/2", "amt/2"})
      expected.push_back(describe(A::hideItem(source == 0, p(path))));
    EXPECT_EQ(describeAll(TI::modSlotSourceChanges(source)), expected);
  }
  // With "Dest 2" off only its amount dims.
  const SynthPath prefix{mod, i(4)};
  SynthPathInts values{{prefix + p("src"), 3}, {prefix + p("dest/0"), 9}, {prefix + p("dest/1"), 0}, {prefix + p("dest/2"), 9}};
  std::vector<std::string> dims;
  const auto& effects = PageEffects::fields(slot).effects;
  for (const auto& effect : effects) {
    if (!effect.get<PatchControllerEffect::Change>()) continue;
    for (const auto& text : zv::testing::answer(effect, PageEffects::replaced(values, prefix, 4))) {
      // Matches the text of a dimItem change whose first argument is true, so dims in force are
      // kept and dims being lifted are not. The check leans on the wording describe uses: if that
      // changed, the list would come out empty.
      if (text.starts_with("dimItem(true")) dims.push_back(text);
    }
  }
  EXPECT_EQ(dims, (std::vector<std::string>{describe(A::dimItem(true, p("amt/1")))}));
  // Without a source every amount stays hidden, whatever its destination.
  values.set(prefix + p("src"), 0);
  // The destinations still hold 9, 0 and 9 from above, yet all three amounts must now answer
  // alike, because the source outranks the destination.
  std::vector<std::string> amounts;
  for (const auto& effect : effects) {
    if (!effect.get<PatchControllerEffect::Change>()) continue;
    // The amount rules answer with one change each; the source rule with six.
    const auto answer = zv::testing::answer(effect, PageEffects::replaced(values, prefix, 4));
    if (answer.size() == 1) amounts.push_back(answer[0]);
  }
  EXPECT_EQ(amounts, (std::vector<std::string>{describe(A::hideItem(true, p("amt/0"))), describe(A::hideItem(true, p("amt/1"))),
                                               describe(A::hideItem(true, p("amt/2")))}));
}

TEST(VirusTIPages, ModPageLayout) {
  const auto& page = TI::modPage();
  EXPECT_EQ(PageEffects::builderIds(page), (PageEffects::Strings{"mod*6", "lfo0", "lfo1", "lfo2", "env2", "env3", "knob"}));
  const auto& fields = PageEffects::fields(page);
  std::vector<SynthPath> menus;
  for (const auto& effect : fields.effects) {
    if (const auto* m = effect.get<PatchControllerEffect::EditMenu>()) menus.push_back(*m->path);
  }
  EXPECT_EQ(menus, (std::vector<SynthPath>{p("env/2"), p("env/3")}));
  EXPECT_EQ(fields.effects.size(), 2u);
  EXPECT_EQ(fields.layout.size(), 8u);
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "knob")).size(), 2u);
}

TEST(VirusTIPages, EveryControlEditsAVoiceParameter) {
  const auto& parms = TI::voicePatchTruss()->parms;
  for (const auto* page : {&TI::mainPage(), &TI::modPage(), &TI::fxPage(), &TI::arpPage()}) {
    std::vector<SynthPath> paths;
    controlPaths(*page, {}, 0, paths);
    // A floor on the count, so that a walk that finds few controls or none fails here instead of
    // letting the loop below pass with nothing to check.
    EXPECT_GT(paths.size(), 60u);
    for (const auto& path : paths) EXPECT_TRUE(parms.contains(path)) << path.stringPath();
  }
  // LFO 1's first oscillator depth is the voice's lfo/0/osc.
  std::vector<SynthPath> lfo1;
  controlPaths(TI::lfo1Controller(), {}, 0, lfo1);
  EXPECT_TRUE(std::find(lfo1.begin(), lfo1.end(), p("lfo/0/osc")) != lfo1.end());
}

TEST(VirusTIPages, EffectPanelsDimWhileOff) {
  struct Case {
    const PatchController* page;
    const char* prefix;
    const char* path;
  };
  // The prefix belongs to pages that work with short paths; the vocoder page has none and reads
  // its mode from the voice's top. What counts as off differs: type 0 for chorus and distortion,
  // mix 0 for the phaser, mode 0 for the vocoder.
  const Case cases[] = {{&TI::chorusController(), "chorus", "chorus/type"},
                        {&TI::phaserController(), "phase", "phase/mix"},
                        {&TI::distortionController(), "dist", "dist/type"},
                        {&TI::vocoderController(), nullptr, "vocoder/mode"}};
  for (const auto& c : cases) {
    for (int v : {0, 1, 5}) {
      const auto prefix = c.prefix ? std::optional(p(c.prefix)) : std::nullopt;
      // With no id, dimPanel addresses the page's own panel; the arpeggiator's rules pass an id to
      // reach one panel of several.
      EXPECT_EQ(ruleFor(*c.page, 0, SynthPathInts{{p(c.path), v}}, prefix),
                (std::vector<std::string>{describe(A::dimPanel(v == 0, std::nullopt))}))
          << c.path << " " << v;
    }
  }
  for (int type = 0; type < 9; ++type) {
    // Types 1 to 6 hide both controls, while 0, 7 and 8 show them. The hidden types lie in the
    // middle of the range, so a plain test for nonzero would get 7 and 8 wrong.
    const bool hidden = type >= 1 && type <= 6;
    EXPECT_EQ(ruleFor(TI::characterController(), 0, SynthPathInts{{p("character/type"), type}}, p("character")),
              (std::vector<std::string>{describe(A::hideItem(hidden, {amt})), describe(A::hideItem(hidden, {tune}))}))
        << type;
  }

  // The vocoder's borrowed filter controls: their spans, shown values and what turning them stores.
  const auto& blocks = TI::vocoderControlEffects();
  EXPECT_EQ(blocks.size(), 15u);
  // Finds the span that a setup effect puts on the given control. It looks at the first change of
  // each setup alone, and std::get throws if that change is not a control config or its parameter
  // is not a span.
  const auto spanOf = [&blocks](std::string_view id) -> Parm::Span {
    for (const auto& effect : blocks) {
      const auto* setup = effect.get<PatchControllerEffect::Setup>();
      if (!setup) continue;
      const auto& config = std::get<A::ConfigCtrl>(setup->changes.at(0).kind);
      if (config.path == p(id)) return std::get<PatchControllerConfigParam::Span>(config.param.kind).span;
    }
    // Throws instead of returning some default span, so a control without a setup fails as such
    // and not as an odd reading further on.
    throw std::runtime_error("no span");
  };
  EXPECT_EQ(zv::testing::shown(spanOf("filter/0/cutoff"), 64), "0");
  // The stored release counts from 0 and the text from 1, so 0 to 31 read as 1 to 32.
  EXPECT_EQ(zv::testing::shown(spanOf("filter/env/release"), 0), "1");
  EXPECT_EQ(zv::testing::shown(spanOf("filter/env/release"), 31), "32");
  EXPECT_EQ(spanOf("filter/env/release").range().hi, 31);
  EXPECT_EQ(zv::testing::shown(spanOf("filter/balance"), 5), "5");
  std::vector<std::string> sent;
  for (const auto& effect : blocks) {
    // Turning the borrowed cutoff to 74 must store 74: the span changes how 64 reads, which is 0,
    // and leaves the stored number as it is.
    const auto* control = effect.get<PatchControllerEffect::ControlChange>();
    if (!control || control->path != p("filter/0/cutoff")) continue;
    sent = describeAll(control->fn(PageEffects::replaced({}), PatchControllerControls{{p("filter/0/cutoff"), 64 + 10}}));
  }
  EXPECT_EQ(sent, (std::vector<std::string>{describe(A::paramsChange(SynthPathInts{{p("filter/0/cutoff"), 74}}))}));
}

TEST(VirusTIPages, BandsKnobKeepsToItsBandsWhateverTheReleaseHolds) {
  // With the vocoder off the release byte holds the filter envelope's 0-127.
  const auto& page = TI::vocoderController();
  const SynthPath release = p("filter/env/release");
  // Stays empty when no setup effect configures the release control, which the assertion after the
  // loop catches before the span is used.
  std::optional<Parm::Span> bands;
  for (const auto& effect : PageEffects::fields(page).effects) {
    const auto* setup = effect.get<PatchControllerEffect::Setup>();
    if (!setup) continue;
    const auto& config = std::get<A::ConfigCtrl>(setup->changes.at(0).kind);
    if (config.path == release) bands = std::get<PatchControllerConfigParam::Span>(config.param.kind).span;
  }
  ASSERT_TRUE(bands);
  // 31 is the last value inside the span, 32 the first beyond it and 127 the largest the envelope
  // holds. The last two must be shown as 31, whose text is 32.
  const std::pair<int, const char*> cases[] = {{0, "1"}, {31, "32"}, {32, "32"}, {127, "32"}};
  for (const auto& [stored, text] : cases) {
    std::vector<int> shown;
    for (const auto& c : PageEffects::onState(page, PageEffects::replaced(SynthPathInts{{p("vocoder/mode"), 0}, {release, stored}}))) {
      // Showing a patch may set the knob but must not ask for a patch change: that would replace
      // the release, which with the vocoder off belongs to the filter envelope.
      EXPECT_FALSE(std::holds_alternative<A::PatchChangeRequest>(c.kind) || std::holds_alternative<A::UnprefixedPatchChange>(c.kind))
          << stored << ": showing the patch changed it";
      if (const auto* set = std::get_if<A::SetValue>(&c.kind); set && set->path == release) shown.push_back(set->value);
    }
    // Exactly one value for the knob: with none it would be left where it stood, and with two the
    // result would depend on their order.
    ASSERT_EQ(shown.size(), 1u) << stored;
    EXPECT_GE(shown[0], bands->range().lo) << stored;
    EXPECT_LE(shown[0], bands->range().hi) << stored;
    EXPECT_EQ(zv::testing::shown(*bands, shown[0]), text) << stored;
  }
  // Turning the knob stores its own value over a long release.
  for (int turned : {0, 17, 31}) {
    // The stored 127 must not find its way into what is sent, and the knob's 0-31 goes out as it
    // is, without being scaled up to 0-127.
    EXPECT_EQ(PageEffects::onControl(page, release, PageEffects::replaced(SynthPathInts{{release, 127}}), {{release, turned}}),
              (std::vector<std::string>{describe(A::paramsChange(SynthPathInts{{release, turned}}))}))
        << turned;
  }
}

TEST(VirusTIPages, DelayAndReverbRules) {
  // What shows, and how "Color" and "Feedbk" read: the color at 0, the feedback at 127.
  const auto summary = [](int type, int mode, int clock) {
    // Two lists built from one answer: the dimmed controls in the order the rule names them, then
    // labels and sample readings. A shown control leaves no trace, so one that should be dimmed
    // and is not makes the text shorter.
    std::string hidden, rest;
    for (const auto& c : TI::delayTypeChanges(SynthPathInts{{{sp::type}, type}, {{sp::mode}, mode}, {{sp::clock}, clock}})) {
      if (const auto* dim = std::get_if<A::DimItem>(&c.kind); dim && dim->dim) hidden += describe(dim->path) + " ";
      if (const auto* label = std::get_if<A::SetCtrlLabel>(&c.kind)) rest += *label->label + " ";
      if (const auto* config = std::get_if<A::ConfigCtrl>(&c.kind)) {
        rest += zv::testing::shown(std::get<PatchControllerConfigParam::Span>(config->param.kind).span,
                                   config->path == SynthPath{color} ? 0 : 127) +
                " ";
      }
    }
    return hidden + "| " + rest;
  };
  const auto keys = [](std::initializer_list<SynthPath> paths) {
    std::string out;
    for (const auto& path : paths) out += describe(path) + " ";
    return out;
  };
  const SynthPath lClock{sp::clock, left}, rClock{sp::clock, right};
  struct Case {
    int type, mode, clock;
    std::string expected;
  };
  // In type 0 mode and clock both count: clock 3 hides time, and mode 6 hides clock and time. Type
  // 1 hides time and ratio and shows the left and right clocks and bw; types 2 and 3 do the
  // reverse. Those two give the same answer with clock 0 and clock 5, so the clock has no say
  // there.
  const Case cases[] = {
      {0, 1, 0, keys({lClock, rClock, {bw}, {ratio}}) + "| Color Depth -64 100% "},
      {0, 1, 3, keys({{sp::time}, lClock, rClock, {bw}, {ratio}}) + "| Color Depth -64 100% "},
      {0, 6, 0, keys({{sp::clock}, {sp::time}, lClock, rClock, {bw}, {ratio}}) + "| Color Depth -64 100% "},
      {1, 1, 0, keys({{mode}, {rate}, {shape}, {sp::clock}, {sp::time}, {ratio}}) + "| Freq Modulation 0 200% "},
      {2, 1, 0, keys({{mode}, {rate}, {shape}, {sp::clock}, lClock, rClock, {bw}}) + "| Freq Modulation 0 200% "},
      {3, 1, 5, keys({{mode}, {rate}, {shape}, {sp::clock}, lClock, rClock, {bw}}) + "| Freq Modulation 0 200% "},
  };
  for (const auto& c : cases) EXPECT_EQ(summary(c.type, c.mode, c.clock), c.expected) << c.type << " " << c.mode << " " << c.clock;
  EXPECT_EQ(TI::delayTypeChanges({}).size(), 13u);

  // Of these three modes, 1 alone hides feedback, so a mode above it must bring the control back.
  for (int mode : {1, 2, 3}) {
    EXPECT_EQ(ruleFor(TI::reverbController(), 0, SynthPathInts{{p("reverb/mode"), mode}}, p("reverb")),
              (std::vector<std::string>{describe(A::hideItem(mode == 1, {feedback}))}));
  }
  // The reverb's second rule reads the clock: 0 leaves the delay control in view and a clocked
  // value hides it.
  for (int clock : {0, 4}) {
    EXPECT_EQ(ruleFor(TI::reverbController(), 1, SynthPathInts{{p("reverb/clock"), clock}}, p("reverb")),
              (std::vector<std::string>{describe(A::hideItem(clock > 0, {delay}))}));
  }
}

TEST(VirusTIPages, FilterBankTypes) {
  // Shown controls, then the four spans read at a sample value, then the two labels.
  const auto summary = [](int type) {
    std::string shown;
    std::vector<std::string> spans, labels;
    for (const auto& c : TI::filterBankTypeChanges(type)) {
      // Collects the controls that are shown, the reverse of the delay summary, which lists the
      // dimmed ones.
      if (const auto* dim = std::get_if<A::DimItem>(&c.kind); dim && !dim->dim) shown += describe(dim->path) + " ";
      if (const auto* config = std::get_if<A::ConfigCtrl>(&c.kind)) {
        const auto& span = std::get<PatchControllerConfigParam::Span>(config->param.kind).span;
        // Three readings identify a span: its text at 0, its text at 64 and its highest value, as
        // in 0%/50%/127.
        spans.push_back(zv::testing::shown(span, 0) + "/" + zv::testing::shown(span, 64) + "/" + std::to_string(span.range().hi));
      }
      if (const auto* label = std::get_if<A::SetCtrlLabel>(&c.kind)) labels.push_back(*label->label);
    }
    std::string out = shown + "|";
    for (const auto& t : spans) out += " " + t;
    for (const auto& t : labels) out += " " + t;
    return out;
  };
  const auto& parms = TI::voicePatchTruss()->parms;
  // Reads the voice parameter's own span in the same form. Where a type gives a control no special
  // meaning, the rule must hand back this span, so that leaving a type that does restores the
  // original reading.
  const auto own = [&parms](const char* path) {
    const auto& span = parms.at(p(path)).span;
    return zv::testing::shown(span, 0) + "/" + zv::testing::shown(span, 64) + "/" + std::to_string(span.range().hi);
  };
  const std::string defaults = " " + own("freq/shift/freq") + " " + own("freq/shift/left") + " " + own("freq/shift/right") + " " +
                               own("freq/shift/reson");
  const std::string mixKey = describe(SynthPath{mix}) + " ", freqKey = describe(SynthPath{freq}) + " ",
                    phaseKey = describe(SynthPath{phase}) + " ", leftKey = describe(SynthPath{left}) + " ",
                    rightKey = describe(SynthPath{right}) + " ", resonKey = describe(SynthPath{reson}) + " ";
  const std::string plain = "0/64/127", percent = "0%/50%/127";
  struct Case {
    int type;
    std::string expected;
  };
  // Types 0 to 2 differ in which controls show and keep the parameters' own spans. Type 3 reads
  // freq in percent and type 4 in note names up to 95: 64 is five octaves and four semitones above
  // C0, thus E5.
  const Case cases[] = {
      {0, resonKey + "|" + defaults + " Shape L Shape R"},
      {1, mixKey + freqKey + phaseKey + "|" + defaults + " Shape L Shape R"},
      {2, mixKey + freqKey + phaseKey + leftKey + rightKey + "|" + defaults + " Shape L Shape R"},
      {3, mixKey + freqKey + phaseKey + resonKey + "| " + percent + " " + own("freq/shift/left") + " " + own("freq/shift/right") + " " +
              own("freq/shift/reson") + " Shape L Shape R"},
      {4, mixKey + freqKey + phaseKey + resonKey + "| C0/E5/95 " + own("freq/shift/left") + " " + own("freq/shift/right") + " " +
              own("freq/shift/reson") + " Shape L Shape R"},
  };
  for (const auto& c : cases) EXPECT_EQ(summary(c.type), c.expected) << c.type;
  // These four types share one answer: left becomes the filter type, LP at 0 and BP at 64, while
  // right is not shown and keeps its own span and label.
  for (int type : {5, 6, 7, 8}) {
    EXPECT_EQ(summary(type), freqKey + leftKey + resonKey + "| " + plain + " LP/BP/127 " + own("freq/shift/right") + " " + percent +
                                 " Filter Type Shape R")
        << type;
  }
  // Here left counts poles, 2 at 0 and 4 at 64, and right, not shown for types 5 to 8, comes back
  // as the slope.
  for (int type : {9, 10, 11}) {
    EXPECT_EQ(summary(type), freqKey + leftKey + rightKey + resonKey + "| " + plain + " 2/4/127 " + plain + " " + percent + " Poles Slope")
        << type;
  }
  // The top end of the scale whose 0 and 64 the cases above read as LP and BP.
  EXPECT_EQ(TI::lpBpHpIso().forward(127), "HP");
  // The mode lies outside the page's prefix freq/shift, so the rule has to read it by its full
  // path.
  for (int vocoder : {0, 1, 5}) {
    EXPECT_EQ(ruleFor(TI::filterBankController(), 0, SynthPathInts{{p("vocoder/mode"), vocoder}}, p("freq/shift")),
              (std::vector<std::string>{describe(A::dimPanel(vocoder > 0, std::nullopt))}));
  }
}

TEST(VirusTIPages, FxPageLayout) {
  const auto& page = TI::fxPage();
  EXPECT_EQ(PageEffects::builderIds(page),
            (PageEffects::Strings{"chorus", "phasor", "distort", "vocoder", "char", "delay", "reverb", "fBank", "eq", "input"}));
  EXPECT_TRUE(PageEffects::fields(page).effects.empty());
  EXPECT_EQ(PageEffects::fields(page).layout.size(), 7u);
  const auto at = [](const char* label, const char* path) { return std::string(label) + "@" + PageEffects::keyOf(p(path)); };
  // Three of these controls edit the filter envelope under other names: Sens is its sustain, and
  // Release is the same stored value that the vocoder page borrows for its bands.
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "input")),
            (std::vector<PageEffects::Strings>{{at("In Fol", "input/follow"), at("Attack", "filter/env/attack"),
                                                at("Release", "filter/env/release"), at("Sens", "filter/env/sustain")}}));
  const auto eq = PageEffects::rowsOf(PageEffects::builder(page, "eq"));
  ASSERT_EQ(eq.size(), 2u);
  EXPECT_EQ(eq[0].size(), 4u);
  EXPECT_EQ(eq[1].size(), 3u);
}

TEST(VirusTIPages, ArpStepsAndMenu) {
  const auto& page = TI::arpPage();
  // Positions matter below: effects 0 to 31 are one rule per step, 32 follows the mode, 33 the
  // pattern and 35 the pattern length for all the step switches.
  const auto& effects = PageEffects::fields(page).effects;
  ASSERT_EQ(effects.size(), 36u);
  const SynthPath arpPrefix{arp};
  // One step's effect over its switch and the pattern length.
  struct Case {
    int step, on;
    std::optional<int> length;
    std::optional<double> alpha;  // none: shown at full opacity
  };
  // The stored length is the index of the last step inside the pattern: with 3, step 3 is in; with
  // 2 it is past the end and fades to 0.4. An unset length acts as 0 and leaves just step 0
  // inside. A step switched off goes to 0.0 whatever the length.
  const Case cases[] = {
      {3, 0, 31, 0.0},
      {3, 1, 31, std::nullopt},
      {3, 1, 2, 0.4},
      {3, 1, 3, std::nullopt},
      {3, 0, 2, 0.0},
      {0, 1, std::nullopt, std::nullopt},
      {1, 1, std::nullopt, 0.4},
      {31, 1, 31, std::nullopt},
      {0, 0, 0, 0.0},
  };
  for (const auto& c : cases) {
    SynthPathInts values{{arpPrefix + SynthPath{i(c.step), on}, c.on}};
    if (c.length) values.set(arpPrefix + SynthPath{pattern, length}, *c.length);
    const bool dim = c.alpha.has_value();
    // The rule names an alpha even when nothing is dimmed, and it follows from the switch alone:
    // 0.4 for on, 0.0 for off.
    const double alpha = c.on ? 0.4 : 0.0;
    EXPECT_EQ(ruleFor(page, static_cast<std::size_t>(c.step), values, arpPrefix),
              (std::vector<std::string>{describe(A::dimItem(dim, {i(c.step), velo}, alpha)),
                                        describe(A::dimItem(dim, {i(c.step), length}, alpha))}))
        << c.step << " " << c.on << " " << c.length.value_or(-1);
    // Ties the alpha worked out above to the one that the table spells out for a dimmed case.
    if (dim) {
      EXPECT_EQ(alpha, *c.alpha);
    }
  }
  // Mode 6, right below the boundary, still shows range, note/length and hold; 7 hides all three.
  for (int mode : {0, 6, 7}) {
    const bool hidden = mode == 7;
    EXPECT_EQ(ruleFor(page, 32, SynthPathInts{{p("arp/mode"), mode}}, arpPrefix),
              (std::vector<std::string>{describe(A::hideItem(hidden, {range})), describe(A::hideItem(hidden, {note, length})),
                                        describe(A::hideItem(hidden, {hold}))}));
  }
  // Pattern 0 leaves the three step panels lit, and pattern 5 dims them whole, by id, on top of
  // what the rules for single steps do.
  for (int pat : {0, 5}) {
    EXPECT_EQ(ruleFor(page, 33, SynthPathInts{{p("arp/pattern"), pat}}, arpPrefix),
              (std::vector<std::string>{describe(A::dimPanel(pat != 0, "checks")), describe(A::dimPanel(pat != 0, "velo")),
                                        describe(A::dimPanel(pat != 0, "len"))}));
  }
  const auto switches = ruleFor(page, 35, SynthPathInts{{p("arp/pattern/length"), 4}}, arpPrefix);
  ASSERT_EQ(switches.size(), 32u);
  // Length 4 leaves the switches of steps 0 to 4 lit, five in all, and dims 5 to 31. No step is
  // switched on in these values, yet the first five stay lit, so a step that is off can still be
  // reached and turned on.
  for (int s = 0; s < 32; ++s) EXPECT_EQ(switches[static_cast<std::size_t>(s)], describe(A::dimItem(s > 4, {i(s), on}))) << s;
  EXPECT_EQ(ruleFor(page, 35, SynthPathInts{{p("arp/pattern/length"), 0}}, arpPrefix).front(), describe(A::dimItem(false, {i(0), on})));

  const auto& menu = PageEffects::menu(page, "VirusTIArp");
  EXPECT_EQ(menu.path, SynthPath{button});
  EXPECT_EQ(menu.pasteboardType(), "com.mrkwl.VirusTIArp");
  const auto paths = menu.pathsFn(0);
  // 32 on switches, then 32 velo values, then 32 lengths, with paths relative to the page's arp
  // prefix. init and rand return their values in this same order, so the three must change
  // together.
  ASSERT_EQ(paths.size(), 96u);
  EXPECT_EQ(paths[0], (SynthPath{i(0), on}));
  EXPECT_EQ(paths[31], (SynthPath{i(31), on}));
  EXPECT_EQ(paths[32], (SynthPath{i(0), velo}));
  EXPECT_EQ(paths[95], (SynthPath{i(31), length}));
  const auto init = menu.init(0);
  ASSERT_EQ(init.size(), 96u);
  for (int k = 0; k < 96; ++k) {
    // Among the switches the even indexes start on, which are the steps labelled 1, 3, 5 and so
    // on; velo values start at 100 and lengths at 64.
    const int expected = k < 32 ? (k % 2 == 0 ? 1 : 0) : k < 64 ? 100 : 64;
    EXPECT_EQ(init[static_cast<std::size_t>(k)], expected) << k;
  }
  std::mt19937 gen(186);
  ScopedRandomSource source([&gen](std::uint32_t bound) { return static_cast<std::uint32_t>(gen() % bound); });
  // Kept apart because the two groups have different ceilings. A switch maximum of 1 shows that
  // some switches are rolled on, and a value above 120 that the rest use nearly their full range.
  int highestSwitch = 0, highest = 0;
  for (int round = 0; round < 20; ++round) {
    const auto r = menu.rand(0);
    ASSERT_EQ(r.size(), 96u);
    for (int k = 0; k < 96; ++k) {
      const int v = r[static_cast<std::size_t>(k)];
      EXPECT_GE(v, 0);
      EXPECT_LE(v, k < 32 ? 1 : 127) << k;
      (k < 32 ? highestSwitch : highest) = std::max(k < 32 ? highestSwitch : highest, v);
    }
  }
  EXPECT_EQ(highestSwitch, 1);
  EXPECT_GT(highest, 120);

  // Odd step numbers stand above, even ones below, one spacer apart.
  const auto checks = PageEffects::rowsOf(PageEffects::builder(page, "checks"));
  ASSERT_EQ(checks.size(), 2u);
  // Labels count from 1 and paths from 0. The spacer closes the upper row and opens the lower one,
  // which shifts step 2 to stand between 1 and 3.
  EXPECT_EQ(checks[0].front(), "1@" + PageEffects::keyOf(SynthPath{i(0), on}));
  EXPECT_EQ(checks[0].back(), "spacer");
  EXPECT_EQ(checks[1].front(), "spacer");
  EXPECT_EQ(checks[1].back(), "32@" + PageEffects::keyOf(SynthPath{i(31), on}));
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "velo")).at(0).size(), 32u);
}

TEST(VirusTIPages, VoiceEditorPagesFour) {
  // get returns null unless the controller is of the paged kind, so each pointer in this test is
  // asserted before it is followed.
  const auto* paged = TI::voiceController().get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  ASSERT_EQ(paged->builders.size(), 1u);
  const auto* switcher = paged->builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->id, "switch");
  const auto* item = std::get_if<PatchControllerPanelItem::Switcher>(&switcher->items.at(0).items.at(0).kind);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->options, (std::vector<std::string>{"Main", "Mod", "FX", "Arp"}));
  EXPECT_TRUE(paged->effects.empty());
  EXPECT_EQ(paged->layout.size(), 3u);
  const auto* pages = std::get_if<PatchControllerPageSetup::Controllers>(&TI::voicePages().kind);
  ASSERT_TRUE(pages);
  // The pages must stand in the order of the switcher's options, Main, Mod, FX and Arp, since
  // nothing in an option's text names its page.
  ASSERT_EQ(pages->pages.size(), 4u);
  // Compares pages by their builders' ids, which differ among the four and so show a swapped pair.
  EXPECT_EQ(PageEffects::builderIds(*pages->pages[0]), PageEffects::builderIds(TI::mainPage()));
  EXPECT_EQ(PageEffects::builderIds(*pages->pages[1]), PageEffects::builderIds(TI::modPage()));
  EXPECT_EQ(PageEffects::builderIds(*pages->pages[2]), PageEffects::builderIds(TI::fxPage()));
  EXPECT_EQ(PageEffects::builderIds(*pages->pages[3]), PageEffects::builderIds(TI::arpPage()));
}

}  // namespace VirusTIPagesTests
