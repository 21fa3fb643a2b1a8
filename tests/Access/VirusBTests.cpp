// The Virus B, Classic, Indigo and KB: what the Virus B adds to the Virus A's global, multi and
// single, the delay that can be a reverb, the voice pages' own rules, the preset names and the
// four modules around one editor. What the Virus A's tests cover is not tested again.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusB/VirusB.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/FetchStepText.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SentMessages.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusBTests {

using namespace zv;
using namespace zv::sp;
namespace VA = Access::VirusA;
namespace VB = Access::VirusB;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;
using Change = PatchControllerAttrChange;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// A raw value and the text its control should display for it.
struct Shown {
  std::string_view path;
  int value;
  std::string text;
};

// Through the truss, which keeps the later of two entries of a path.
void expectShown(const SinglePatchTruss& truss, std::span<const Shown> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    const Parm* parm = truss.parm(p(c.path));
    // A failed assertion leaves only this helper: the remaining cases are skipped, but the calling
    // test goes on.
    ASSERT_TRUE(parm);
    EXPECT_EQ(zv::testing::shown(parm->span, c.value), c.text);
  }
}

// The editor is fresh and holds no device id, so the expected messages carry 10 as their sixth
// byte. The pauses are dropped, leaving only the bytes to compare.
Strings sentHex(const MidiTransform& transform, const SinglePatchTruss& truss, const SynthPathInts& change, const Bytes& body) {
  FakeEditor editor;
  Strings out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(transform, PatchChange::paramsChange(change), body, truss, editor)) {
    out.push_back(hexString(bytes));
  }
  return out;
}

std::string hide(bool hidden, std::string_view path) { return zv::testing::describe(Change::hideItem(hidden, p(path))); }

// Prefix and index default to a page that sits at the root. A controller used several times, such
// as the LFO's, needs both to find its own values.
PatchControllerState state(SynthPathInts values, std::optional<SynthPath> prefix = std::nullopt, int index = 0) {
  return PageEffects::replaced(std::move(values), std::move(prefix), index);
}

}  // namespace

TEST(VirusB, GlobalAddsTheKeyboardAndLongerLists) {
  const auto& truss = *VB::virusBGlobalTruss();
  // The parameter list has 46 entries but the truss 41, because a later entry replaces an earlier
  // one of the same path: 46 - 41 = 5 are replaced.
  EXPECT_EQ(truss.parms.size(), 41u);
  EXPECT_EQ(VB::virusBGlobalParms().size(), 46u);
  EXPECT_EQ(truss.parm(p("knob/sens"))->b, 53);
  EXPECT_EQ(truss.parm(p("midi/dump/rcv"))->span.options().size(), 6u);
  EXPECT_EQ(truss.parm(p("midi/clock/rcv"))->span.options().size(), 3u);
  EXPECT_EQ(truss.parm(p("knob/0/global"))->span.options().size(), 112u);
  // Raw values and display can differ: transpose 64 reads as 0, since 64 is the centre. Dump send
  // has a name for 2 but none for 3, so 3 is shown as its number. 111 is the last of the 112 knob
  // targets.
  const Shown cases[] = {{"knob/0/global", 87, "Distortion Int"},
                         {"knob/1/global", 111, "Arp Hold"},
                         {"key/pedal/0", 11, "11"},
                         {"key/pedal/0", 0, "Off"},
                         {"alt/out", 0, "Off"},
                         {"alt/out", 15, "Aux2 R"},
                         {"midi/dump/send", 2, "Single Bank B"},
                         {"midi/dump/send", 3, "3"},
                         {"key/transpose", 64, "0"},
                         {"key/pressure/sens", 0, "Off"}};
  expectShown(truss, cases);

  Bytes body = truss.core.initBodyData;
  truss.setValue(body, p("key/pedal/0"), 11);
  // Globals use page 72 with part byte 00. The number 44 is hex and the value 11 goes out as 0B.
  EXPECT_EQ(sentHex(VA::virusGlobalTransform(), truss, {{p("key/pedal/0"), 11}}, body), (Strings{"F0 00 20 33 01 10 72 00 44 0B F7"}));

  const auto& page = VB::virusBGlobalController();
  EXPECT_EQ(PageEffects::builderIds(page), (Strings{"midi", "keyb", "knob", "system"}));
  // Gathers the controls of every panel into one list, so a control is found wherever the page
  // puts it and a second copy would be counted.
  Strings controls;
  for (const auto& id : PageEffects::builderIds(page)) {
    for (const auto& row : PageEffects::rowsOf(PageEffects::builder(page, id))) controls.insert(controls.end(), row.begin(), row.end());
  }
  // Each control is written as its label, an @ and its path key. Including the @ in the search
  // keeps a longer key that merely ends the same way from matching.
  const auto on = [&](std::string_view path) {
    return std::count_if(controls.begin(), controls.end(),
                         [&](const std::string& c) { return c.ends_with("@" + PageEffects::keyOf(p(path))); });
  };
  // A parameter can exist in the truss and still have no control: knob/sens is checked above but
  // must not appear on this page.
  EXPECT_EQ(on("knob/sens"), 0);
  EXPECT_EQ(on("key/pedal/1"), 1);
  EXPECT_EQ(on("midi/dump/send"), 0);
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "system"))[0][2], "2nd Out@" + PageEffects::keyOf(p("alt/out")));
}

TEST(VirusB, MultiAddsDelayModeBanksAndKeyboardToMidi) {
  const auto& truss = *VB::virusBMultiTruss();
  // Here 298 - 282 = 16 entries are replaced by later ones of the same path.
  EXPECT_EQ(VB::virusBMultiParms().size(), 298u);
  EXPECT_EQ(truss.parms.size(), 282u);
  EXPECT_EQ(truss.parm(p("part/15/bank"))->b, 47);
  EXPECT_EQ(truss.parm(p("part/15/bank"))->span.options().size(), 8u);
  EXPECT_EQ(zv::testing::shown(truss.parm(p("part/15/bank"))->span, 7), "H");
  EXPECT_EQ(truss.parm(p("delay/mode"))->b, 16);

  Bytes body = truss.core.initBodyData;
  // The neighbouring byte gets a known pattern so that a write that strays out of byte 243 is
  // noticed.
  body[243] = 0x00;
  body[242] = 0x77;
  truss.setValue(body, p("part/3/key/midi"), 1);
  // The switch of a part is one bit in a shared byte: part 3 sets 1 << 3 = 08. Writing the whole
  // byte would change the switches of other parts.
  EXPECT_EQ(body[243], 0x08);
  EXPECT_EQ(body[242], 0x77);
  // The message carries the part's own switch, part 03 and value 01, not the packed byte 08 that
  // the body stores.
  EXPECT_EQ(sentHex(VA::virusMultiTransform(), truss, {{p("part/3/key/midi"), 1}}, body), (Strings{"F0 00 20 33 01 10 72 03 4B 01 F7"}));
  // The number sent is not the body position: delay/mode sits at byte 16 but goes out as 70 hex on
  // page 70.
  EXPECT_EQ(sentHex(VA::virusMultiTransform(), truss, {{p("delay/mode"), 2}}, body), (Strings{"F0 00 20 33 01 10 70 00 70 02 F7"}));

  // The delay by mode and clock: what is hidden, and how the reverb renames its controls.
  struct Case {
    int mode;
    std::optional<int> clock;
    Strings hidden;
    bool reverb;
  };
  // The order matters, as the first eight changes are compared with this list by index.
  const Strings all{"feedback", "clock", "time", "send", "color", "rate", "shape", "depth"};
  // Mode 0 hides everything. In mode 1 a running clock, 3, hides the time it replaces. Mode 2 is a
  // reverb without feedback, mode 3 a reverb with it, and mode 9 sets neither clock nor time. A
  // clock that is not given acts like 0.
  const Case cases[] = {
      {0, 0, all, false},           {1, 0, {}, false}, {1, 3, {"time"}, false},
      {2, 0, {"feedback"}, true},   {3, 0, {}, true},  {9, 0, {"clock", "time"}, false},
      {1, std::nullopt, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.clock.value_or(-1)));
    SynthPathInts values{{p("mode"), c.mode}};
    if (c.clock) values.set(p("clock"), *c.clock);
    const auto changes = zv::testing::describeAll(VB::virusBDelayChanges(values));
    // Eight hide changes, then four labels, then two value ranges: 8 + 4 + 2 = 14. The indexes
    // below depend on this order.
    ASSERT_EQ(changes.size(), 14u);
    for (std::size_t k = 0; k < all.size(); ++k) {
      // A change is expected for each control, shown or hidden, so going from one mode to another
      // also brings back what the last one hid.
      EXPECT_EQ(changes[k], hide(std::find(c.hidden.begin(), c.hidden.end(), all[k]) != c.hidden.end(), all[k]));
    }
    const Strings labels = c.reverb ? Strings{"Room", "Damping", "Decay", "PreDelay"} : Strings{"Depth", "LFO Wave", "Rate", "Time"};
    const Strings paths{"depth", "shape", "rate", "time"};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(changes[8 + k], zv::testing::describe(Change::setCtrlLabel(p(paths[k]), labels[k])));
    // Asked for again in raw form, because the ranges themselves are needed here and not their
    // description. std::get throws if a change at these positions is of another kind.
    const auto spans = VB::virusBDelayChanges(values);
    const auto spanOf = [&](std::size_t k) {
      return std::get<PatchControllerConfigParam::Span>(std::get<Change::ConfigCtrl>(spans[k].kind).param.kind).span;
    };
    // The two ranges swap roles: the first is a list of names only for a reverb, such as 3 for
    // Hall, and the second only for a delay.
    EXPECT_EQ(spanOf(12).isOptions(), c.reverb);
    EXPECT_EQ(spanOf(13).isOptions(), !c.reverb);
    if (c.reverb) {
      EXPECT_EQ(zv::testing::shown(spanOf(12), 3), "Hall");
    }
  }
  // The page's delay runs these rules under delay/.
  const auto& delay = PageEffects::child(VB::virusBMultiCommonController(), "delay");
  // The state uses full paths such as delay/mode, while the rules read mode. Equal results show
  // that the prefix is taken off before the rules run.
  EXPECT_EQ(PageEffects::onStateText(delay, state({{p("delay/mode"), 2}, {p("delay/clock"), 0}}, p("delay"))),
            zv::testing::describeAll(VB::virusBDelayChanges({{p("mode"), 2}, {p("clock"), 0}})));
}

TEST(VirusB, SingleAddsOscillatorThreeEffectsAndLongerLists) {
  const auto& truss = *VB::virusBVoiceTruss();
  EXPECT_EQ(truss.parms.size(), 177u);
  // Several lists count from 1 while the byte counts from 0, so unison 15 reads 16. In the third
  // oscillator's mode the waves follow the named shapes with an offset of 3: 6 - 3 = Wave 3 and 67
  // - 3 = Wave 64.
  const Shown cases[] = {{"unison/mode", 15, "16"},
                         {"arp/pattern", 63, "64"},
                         {"saturation/type", 14, "High+Follow"},
                         {"osc/2/mode", 5, "Triangle"},
                         {"osc/2/mode", 6, "Wave 3"},
                         {"osc/2/mode", 67, "Wave 64"},
                         {"osc/2/semitone", 64, "0"},
                         {"phase/mode", 0, "Off"},
                         {"phase/mode", 6, "6 Stages"},
                         {"mod/2/dest/2", 116, "Arp Pattern"},
                         {"knob/0/dest", 111, "Arp Hold"},
                         {"lfo/1/dest", 0, "Off"},
                         {"fm/mode", 12, "Aux2 R"},
                         {"input/follow", 1, "In L"},
                         {"dist/type", 11, "High Pass"}};
  expectShown(truss, cases);
  EXPECT_EQ(truss.parm(p("lfo/2/dest"))->span.options().size(), 6u);

  Bytes body = truss.core.initBodyData;
  truss.setValue(body, p("dist/amt"), 100);
  // Page 71 number 65 hex is byte 128 + 101 = 229, and the amount 100 goes out as 64 hex. The
  // Virus A transforms are used as they are, with only the truss exchanged.
  EXPECT_EQ(sentHex(VA::virusASingleMidiTransform(), truss, {{p("dist/amt"), 100}}, body), (Strings{"F0 00 20 33 01 10 71 40 65 64 F7"}));
  EXPECT_EQ(sentHex(VA::virusVoiceMidiTransform(3), truss, {{p("dist/amt"), 100}}, body), (Strings{"F0 00 20 33 01 10 71 03 65 64 F7"}));

  // A Virus A single opens as it is.
  const Bytes aFile = VA::virusAVoiceTruss()->fileData(VA::virusAVoiceTruss()->core.initBodyData);
  EXPECT_TRUE(truss.isValidFileData(aFile));
  // Writing the body back must give the same file, so the parameters added here may not alter a
  // single that does not know them.
  EXPECT_EQ(truss.fileData(truss.bodyData(aFile)), aFile);

  std::mt19937 gen(179);
  ScopedRandomSource source([&gen](std::uint32_t bound) { return static_cast<std::uint32_t>(gen() % bound); });
  for (int round = 0; round < 20; ++round) {
    const SynthPathInts values = truss.randomize();
    for (const char* drawn : {"delay/mode", "fm/mode", "osc/2/mode", "osc/2/level", "lfo/0/dest", "lfo/1/dest/amt", "phase/mix",
                              "dist/type", "dist/amt", "saturation/type"}) {
      // Tests only that a value is present. A drawn 0 passes, because an optional holding 0 is
      // still true.
      EXPECT_TRUE(values[p(drawn)]) << drawn;
    }
    for (const char* kept : {"input/follow", "surround/balance", "arp/pattern", "unison/mode", "knob/0/dest", "mod/2/dest/2"}) {
      EXPECT_FALSE(values[p(kept)]) << kept;
    }
    // Ring modulation is neither drawn nor left out: each random single sets it to 0.
    EXPECT_EQ(values[p("ringMod/mix")], 0);
    // 14 is High+Follow in the list above, the highest type a random single may get.
    EXPECT_LE(*values[p("saturation/type")], 14);
  }
}

TEST(VirusB, VoicePagesAndTheirOwnRules) {
  const auto& main = VB::virusBMainPage();
  EXPECT_EQ(PageEffects::fields(main).builders.size(), 21u);
  EXPECT_EQ(PageEffects::fields(main).layout.size(), 16u);
  const auto fx = VB::virusBFXPage(false);
  EXPECT_EQ(PageEffects::builderIds(fx), (Strings{"inRing", "dist", "char", "mods", "phaser", "chorus", "fEnv", "aEnv", "input", "vocoder",
                                                  "delay", "arp", "knob0", "knob1", "lfo0", "lfo1", "lfo2"}));
  EXPECT_EQ(PageEffects::fields(fx).layout.size(), 13u);
  // The flag passed to the page decides whether its delay panel starts dimmed. The multi parts use
  // true and the single false.
  EXPECT_EQ(PageEffects::onSetup(VB::virusBFXPage(true)), (Strings{zv::testing::describe(Change::dimPanel(true, "delay"))}));

  // The boundary lies between 0 and 1. A clock of -1 counts as off like 0, so the rate stays
  // visible.
  for (const auto& [clock, hidden] : {std::pair{-1, false}, std::pair{0, false}, std::pair{1, true}, std::pair{127, true}}) {
    EXPECT_EQ(zv::testing::describeAll(VB::hideRateIfPositive(clock)), (Strings{hide(hidden, "rate")})) << clock;
  }
  // Modes 0 and 1 leave the third oscillator without controls of its own. Its pitch and level
  // appear from mode 2 on, up to the last wave at 67.
  for (const auto& [mode, hidden] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}, std::pair{67, false}}) {
    EXPECT_EQ(zv::testing::describeAll(VB::virusOsc3ModeChanges(mode)),
              (Strings{hide(hidden, "semitone"), hide(hidden, "fine"), hide(hidden, "level")}))
        << mode;
  }
  // With the mix at 0 the other phaser controls disappear. The mix itself is not in the list, or
  // there would be no way to bring them back.
  EXPECT_EQ(zv::testing::describeAll(VB::virusPhaserMixChanges(0)), (Strings{hide(true, "freq"), hide(true, "feedback"), hide(true, "rate"),
                                                                             hide(true, "depth"), hide(true, "mode"), hide(true, "pan")}));
  EXPECT_EQ(zv::testing::describeAll(VB::virusPhaserMixChanges(1))[0], hide(false, "freq"));

  // LFO 1 and 2 dim their destination while it is off; LFO 3 never; LFO 3 has no envelope mode.
  const auto& lfo = VB::virusBMainLfoController();
  struct Dim {
    int index, dest;
    bool dimmed;
  };
  // The third case has its destination at 0, just like the first, and must still not be dimmed:
  // the index decides, not the value alone.
  for (const Dim d : {Dim{0, 0, true}, Dim{1, 5, false}, Dim{2, 0, false}}) {
    // The values lie under lfo and the index, and the prefix tells the controller which of the
    // three it is showing. The changes it returns use the short path dest.
    const SynthPath prefix{sp::lfo, i(d.index)};
    const auto out = PageEffects::onStateText(lfo, state({{prefix + sp::dest, d.dest}}, prefix, d.index));
    EXPECT_TRUE(PageEffects::contains(out, zv::testing::describe(Change::dimItem(d.dimmed, p("dest"))))) << d.index;
    EXPECT_TRUE(PageEffects::contains(out, zv::testing::describe(Change::dimItem(d.dimmed, p("dest/amt"))))) << d.index;
  }
  const auto third = PageEffects::onIndex(lfo, 2);
  EXPECT_TRUE(PageEffects::contains(third, hide(true, "env/mode")));
  EXPECT_TRUE(PageEffects::contains(third, hide(true, "trigger")));
  // The first LFO must show the control explicitly, because the same controller may have hidden it
  // for the third.
  EXPECT_TRUE(PageEffects::contains(PageEffects::onIndex(lfo, 0), hide(false, "env/mode")));
}

TEST(VirusB, PresetNamesAndTheFourModules) {
  const auto& presets = VB::virusBPresetNames();
  // Six lists for banks C to H. A and B hold the user's singles and have names of their own.
  ASSERT_EQ(presets.size(), 6u);
  for (const auto& list : presets) {
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 128u);
    // Ten characters is the length of a name inside a single.
    for (const auto& name : *list) EXPECT_LE(name.size(), 10u) << name;
  }
  EXPECT_EQ((Strings{(*presets[0])[125], (*presets[0])[126], (*presets[0])[127]}), (Strings{" >>INPUT<<", " - Init -", " - START -"}));

  const auto& editor = *VB::virusBEditorTruss();
  EXPECT_EQ(editor.displayId(), "Virus B");
  // Preset banks begin at the letter C and slots count from 0, so preset/5 is five letters on, H,
  // and its last slot is H127.
  EXPECT_EQ(editor.slotTransforms().at(p("preset/0")).slot(0), "C0");
  EXPECT_EQ(editor.slotTransforms().at(p("preset/5")).slot(127), "H127");
  const auto* preset = std::get_if<MemSlot::Transform::Preset>(&editor.slotTransforms().at(p("preset/0")).kind);
  ASSERT_TRUE(preset);
  EXPECT_EQ(preset->names[127], " - START -");
  // A part on bank F lists the fourth preset bank.
  const auto param = VA::virusPatchSelectParam(5, presets);
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&param.kind);
  ASSERT_TRUE(span);
  EXPECT_EQ(zv::testing::shown(span->span, 9), "9: " + (*presets[3])[9]);
  const auto full = std::dynamic_pointer_cast<const FullRefTruss>(editor.core().trussMap().at(p("extra/perf")));
  ASSERT_TRUE(full);
  // The same offset turns a part's bank into a memory slot: bank 7 gives preset/5, since 7 - 2 =
  // 5, and program 12 is used unchanged.
  EXPECT_EQ(full->isos.at(p("part/4")).memSlot({{p("part/4/bank"), 7}, {p("part/4/pgm"), 12}}, MemSlot::off()),
            (MemSlot{p("preset/5"), 12}));

  struct Model {
    const std::shared_ptr<const BasicModuleTruss>& module;
    std::string name, id;
  };
  const Model models[] = {{VB::moduleTruss(), "Virus B", "access.virusb"},
                          {Access::VirusClassic::moduleTruss(), "Virus Classic", "access.virusclassic"},
                          {Access::VirusIndigo::moduleTruss(), "Virus Indigo", "access.virusindigo"},
                          {Access::VirusKB::moduleTruss(), "Virus KB", "access.viruskb"}};
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.module->model(), m.name);
    EXPECT_EQ(m.module->productId(), m.id);
    // Compares the pointers: the four modules share one editor truss, so a change made for one
    // model reaches all of them.
    EXPECT_EQ(m.module->editorTruss().get(), VB::virusBEditorTruss().get());
    EXPECT_EQ(m.module->colorGuide(), (Strings{"#7A1A14", "#ff5a4d", "#ffc93a", "#7cf2c8"}));
    ASSERT_EQ(m.module->sections().size(), 5u);
    EXPECT_EQ(m.module->sections()[1].items().size(), 18u);
    EXPECT_EQ(m.module->title(m.module->defaultIndexPath()), "Single");
    // Every part's effects page starts with the delay dimmed, the single's does not.
    const auto fxSetup = [](const ModuleTrussSection::Item& item) {
      // The effects page is the second page of a paged voice controller, hence index 1.
      return PageEffects::onSetup(*item.controller.page()->get<PatchController::Paged>()->pages.page(1));
    };
    // Section 1 holds the multi and its parts, section 0 the single. One part item is sampled for
    // the dimmed delay.
    EXPECT_EQ(fxSetup(m.module->sections()[1].items()[5]), (Strings{zv::testing::describe(Change::dimPanel(true, "delay"))}));
    EXPECT_EQ(fxSetup(m.module->sections()[0].items()[1]), (Strings{zv::testing::describe(Change::dimPanel(false, "delay"))}));
  }

  // A Classic asks for its single as every Virus does, and reads the answer as a Virus B single.
  FakeEditor live;
  // The fetch needs the editor's trusses in place first, as the lookup of the patch further down
  // reads this same map.
  live.trusses = Access::VirusClassic::moduleTruss()->editorTruss()->sysexMap();
  const auto steps = Access::VirusClassic::moduleTruss()->editorTruss()->fetchSteps(p("patch"), live);
  ASSERT_TRUE(steps);
  // The request names the edit buffer with 00 40, the same pair a single's dump carries, and 267
  // is the size of that dump.
  EXPECT_EQ(zv::testing::fetchStepText(steps->front()), "request F0 00 20 33 01 10 30 00 40 F7 =267");
  EXPECT_EQ(live.trusses.at(p("patch")), VB::virusBVoiceTruss());
}

}  // namespace VirusBTests
