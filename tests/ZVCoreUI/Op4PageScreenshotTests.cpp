// The four-operator voice, performance and micro-tuning pages built from their descriptions
// by the real view layer, fed data, and written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"
#include "Omberly/Op4/Op4Werk.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

// The prefix goes on twice, on the map key and on the parm itself, and the two have to agree. With
// prefix {voice} the path {algo} is filed under {voice, algo}.
SynthPathMap<Parm> parmsUnder(const SynthPath& prefix, const Parms& parms) {
  SynthPathMap<Parm> out;
  for (const auto& p : parms) out.emplace(prefix + p.path, p.prefixed(prefix));
  return out;
}

// Reads the truss's initial body data as values, with the same prefixing as parmsUnder(), so that
// values and parms meet at the same paths.
SynthPathInts initUnder(const SynthPath& prefix, const SinglePatchTruss& truss) {
  SynthPathInts out;
  for (const auto& [path, v] : truss.allValues(truss.core.initBodyData)) out.set(prefix + path, v);
  return out;
}

// A voice with something to show: algorithm 5, operators of several ratios and envelopes,
// operator 3 in fixed mode, operator 4 switched off, a pitch envelope that moves.
SynthPathInts sampleVoice(bool withExtra) {
  // Starts from the initial voice, so that parameters not set below still have a value.
  SynthPathInts values = initUnder({voice}, *Omberly::Op4::vcedWerk().truss);
  if (withExtra) values.merge(initUnder({extra}, *Omberly::Op4::acedWerk().truss));
  // Stored from zero: 4 is algorithm 5.
  values.set({voice, algo}, 4);
  values.set({voice, feedback}, 5);
  // n counts from zero, so n == 3 is operator 4. The formulas spread the operators apart: levels
  // 99, 91, 83, 75, attacks 31, 25, 19, 13, coarse 4, 7, 10, 13.
  for (int n = 0; n < 4; ++n) {
    auto at = [n](const SynthPath& relative) { return Omberly::Op4::opPath(n, relative); };
    values.set(at({on}), n == 3 ? 0 : 1);
    values.set(at({level}), 99 - 8 * n);
    values.set(at({coarse}), 4 + 3 * n);
    values.set(at({detune}), 2 + n);
    values.set(at({attack}), 31 - 6 * n);
    values.set(at({decay, i(0)}), 12 + 3 * n);
    values.set(at({decay, i(1)}), 4 * n);
    values.set(at({decay, level}), 12 - 2 * n);
    values.set(at({release}), 4 + 3 * n);
    if (withExtra) {
      // Operator 1 gets fine 0, which leaves its ratio at a plain 1.00; the others get 2, 4 and 6.
      values.set(at({extra, fine}), 2 * n);
      values.set(at({extra, wave}), n);
      values.set(at({extra, shift}), n % 4);
    }
  }
  if (withExtra) {
    // Index 2 is operator 3. Its mode and range live under extra, so a voice without the extra
    // part has no fixed operator here.
    values.set(Omberly::Op4::opPath(2, {extra, osc, mode}), 1);
    values.set(Omberly::Op4::opPath(2, {extra, fixed, range}), 3);
  }
  values.set({voice, pitch, env, level, i(0)}, 80);
  values.set({voice, pitch, env, level, i(1)}, 30);
  values.set({voice, pitch, env, rate, i(0)}, 60);
  return values;
}

// The extra flag must match the one given to sampleVoice(), which uses the same voice and extra
// prefixes. The aftertouch parms get no values from it.
SynthPathMap<Parm> voiceParms(bool withExtra, bool withAftertouch) {
  auto params = parmsUnder({voice}, Omberly::Op4::vcedParms());
  if (withExtra) params.merge(parmsUnder({extra}, Omberly::Op4::acedParms()));
  if (withAftertouch) params.merge(parmsUnder({aftertouch}, Omberly::DX11::aced2Parms()));
  return params;
}

// Hands the colour manager out through colours, so that the caller holds it while it examines the
// page. Colours and size are set before the view is shown, and processEvents() then carries out
// the layout, without which geometry and pictures would not be settled.
void show(Page& page, const ModuleTruss& module, std::shared_ptr<RxColorManager>& colours, int width, int height) {
  colours = std::make_shared<RxColorManager>(module);
  page.root->set(colours);
  page.root->view()->resize(width, height);
  page.root->view()->show();
  QApplication::processEvents();
}

// A null widget gives no text, since dynamic_cast passes null through. A control that is not on
// the page then fails the comparison instead of crashing the test.
std::optional<std::string> labelOf(QWidget* w) {
  if (auto* control = dynamic_cast<ZVLabeledControl*>(w)) return control->label();
  if (auto* label = dynamic_cast<ZVLabel*>(w)) return label->text();
  return std::nullopt;
}

// The texts of the labels drawn inside a view (a box of the diagram).
std::vector<std::string> labelTexts(QWidget* view) {
  std::vector<std::string> out;
  // Labels declare no meta-object of their own: find them among all widgets.
  for (auto* w : view->findChildren<QWidget*>()) {
    if (auto* label = dynamic_cast<ZVLabel*>(w); label && label->text()) out.push_back(*label->text());
  }
  return out;
}

// Matches whole texts: the operator number 1 is not found inside x 1.00-1.
bool has(const std::vector<std::string>& list, const std::string& text) { return std::find(list.begin(), list.end(), text) != list.end(); }

}  // namespace

// Runs four synths through one set of checks. withExtra says whether the voice has the extra part,
// which changes the ratio text and adds the fixed-frequency check. An ASSERT that fails ends the
// test for the synths after it too.
TEST(Op4PageScreenshot, VoicePages) {
  struct Case {
    std::string name;
    zv::PatchController page;
    std::shared_ptr<const BasicModuleTruss> module;
    bool withExtra, withAftertouch;
  };
  const Case cases[] = {
      {"tx81z-voice-page", Omberly::TX81Z::Voice::Controller::controller(), Omberly::TX81Z::Module::truss(), true, false},
      {"dx11-voice-page", Omberly::DX11::voiceController(), Omberly::DX11::Module::truss(), true, true},
      {"dx100-voice-page", Omberly::DX100::Voice::Controller::controller(), Omberly::DX100::Module::truss(), false, false},
      {"dx21-voice-page", Omberly::DX21::voiceController(), Omberly::DX21::Module::truss(), false, false},
  };
  for (const auto& c : cases) {
    Page page(c.page);
    page.flow.params(voiceParms(c.withExtra, c.withAftertouch));
    page.flow.replace(sampleVoice(c.withExtra));
    std::shared_ptr<RxColorManager> colours;
    show(page, *c.module, colours, 1400, 860);

    auto* graph = page.item<FMAlgorithmControl>({voice, algo}, page.root->child("algo"));
    ASSERT_NE(graph, nullptr) << c.name;
    ASSERT_TRUE(graph->algorithm()) << c.name;
    EXPECT_EQ(graph->opContainers().size(), 4u) << c.name;
    // The box of operator 1 (ratio 1, detune -1) reads its frequency.
    auto* box = graph->opContainers().empty() ? nullptr : graph->opContainers()[0];
    ASSERT_NE(box, nullptr) << c.name;
    const auto texts = labelTexts(box);
    // Coarse 4 reads as ratio 1 and detune 2 as -1. With the extra part the ratio has a fine share
    // and is written with two decimals.
    EXPECT_TRUE(has(texts, c.withExtra ? "x 1.00-1" : "1.0-1")) << c.name << ": " << ::testing::PrintToString(texts);
    EXPECT_TRUE(has(texts, "1")) << c.name << ": " << ::testing::PrintToString(texts);
    if (c.withExtra) {
      // Operator 3 runs at a fixed frequency: its switch says so.
      auto* op2 = page.root->child("op2");
      ASSERT_NE(op2, nullptr) << c.name;
      EXPECT_EQ(labelOf(page.item(Omberly::Op4::opPath(2, {extra, osc, mode}), op2)), "Freq (Hz)") << c.name;
    }
    EXPECT_TRUE(saveScreenshot(*page.root->view(), c.name)) << c.name;
  }
}

TEST(Op4PageScreenshot, PerformancePage) {
  Page page(Omberly::TX81Z::perfController(Omberly::TX81Z::presetVoiceNames()));
  auto params = parmsUnder({}, Omberly::TX81Z::perfParms());
  std::vector<std::string> names(32, "INIT VOICE");
  names[1] = "STRINGS";
  params.insert_or_assign({patch, name}, bankNamesParm(names, Omberly::Op4::bankNameLabel, nullptr));
  page.flow.params(params);
  SynthPathInts values;
  for (const auto& p : Omberly::TX81Z::perfParms()) values.set(p.path, 0);
  const int reserves[] = {2, 2, 1, 1, 1, 1, 0, 0};
  for (int k = 0; k < 8; ++k) {
    values.set({part, i(k), voice, reserve}, reserves[k]);
    // Voices 0 to 31 are the bank's 32 names, and presets follow from 32. Instrument 2 gets 1, the
    // name STRINGS; the others get 32, 50, 59 and on up to 95.
    values.set({part, i(k), voice, number}, k == 1 ? 1 : 32 + 9 * k);
    values.set({part, i(k), channel}, k);
    values.set({part, i(k), volume}, 99 - 5 * k);
    values.set({part, i(k), note, hi}, 127);
  }
  page.flow.replace(values);
  std::shared_ptr<RxColorManager> colours;
  show(page, *Omberly::TX81Z::Module::truss(), colours, 1400, 620);

  auto* part0 = page.root->child("part0");
  auto* part1 = page.root->child("part1");
  ASSERT_TRUE(part0 && part1);
  auto* select0 = page.item<ZVBaseDropdown>({voice, number}, part0);
  auto* select1 = page.item<ZVBaseDropdown>({voice, number}, part1);
  ASSERT_TRUE(select0 && select1);
  // Option 32 is the first after the bank, so it is preset A1.
  EXPECT_EQ(select0->options().at(32), "A1. GrandPiano");
  EXPECT_EQ(select1->options().at(select1->value()), "I2. STRINGS");
  EXPECT_EQ(select1->label(), "Inst 2");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tx81z-perf-page"));
}

// A random performance reserves more notes than the eight there are: each instrument still
// shows its own Max Notes, and exactly the instruments with none are dimmed.
TEST(Op4PageScreenshot, PerformancePageAfterRandomShowsEveryReserveAndDimsTheSilentOnes) {
  Page page(Omberly::TX81Z::perfController(Omberly::TX81Z::presetVoiceNames()));
  auto params = parmsUnder({}, Omberly::TX81Z::perfParms());
  params.insert_or_assign({patch, name}, bankNamesParm(std::vector<std::string>(32, "INIT VOICE"), Omberly::Op4::bankNameLabel, nullptr));
  page.flow.params(params);
  SynthPathInts values;
  for (const auto& p : Omberly::TX81Z::perfParms()) values.set(p.path, 0);
  // The first feed gives the eight notes to instrument 1. The second then replaces it with
  // reserves that add up to 26, so a limit worked out from the first must not hold back the values
  // shown.
  values.set({part, i(0), voice, reserve}, 8);
  page.flow.replace(values);
  const int reserves[] = {4, 4, 0, 6, 8, 1, 0, 3};
  for (int k = 0; k < 8; ++k) values.set({part, i(k), voice, reserve}, reserves[k]);
  page.flow.replace(values);
  std::shared_ptr<RxColorManager> colours;
  show(page, *Omberly::TX81Z::Module::truss(), colours, 1400, 620);
  for (int k = 0; k < 8; ++k) {
    auto* inst = page.root->child("part" + std::to_string(k));
    ASSERT_TRUE(inst);
    auto* notes = page.item<ZVLabeledControl>({voice, reserve}, inst);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->value(), reserves[k]) << "Inst " << k + 1;
    // Compares two truths, so it fails for a silent instrument left bright as well as for a
    // sounding one that is dimmed. Here Inst 3 and Inst 7 are the dimmed ones.
    EXPECT_EQ(alpha(inst->view()) < 1, reserves[k] == 0) << "Inst " << k + 1;
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tx81z-performance-after-random"));
}

TEST(Op4PageScreenshot, MicroTuningPages) {
  {
    Page page(Omberly::Op4::Micro::octaveController());
    page.flow.params(parmsUnder({}, Omberly::Op4::Micro::octaveParms()));
    SynthPathInts values;
    for (int k = 0; k < 12; ++k) {
      values.set({i(k), note}, 60 + k);
      // Odd keys store 40; even keys store 0, 6, 12 and so on up to 30.
      values.set({i(k), fine}, k % 2 ? 40 : 3 * k);
    }
    page.flow.replace(values);
    std::shared_ptr<RxColorManager> colours;
    show(page, *Omberly::TX81Z::Module::truss(), colours, 1400, 200);
    EXPECT_EQ(labelOf(page.item({id}, page.root->child("p1"))), "C#");
    auto* fineKnob = page.item<ZVKnob>({fine}, page.root->child("p1"));
    ASSERT_NE(fineKnob, nullptr);
    // Key 1 stores fine 40 and shows 40 - 64 = -24: a high fine value is shown as an offset below
    // the next note, 64 steps to a note.
    EXPECT_EQ(fineKnob->value(), -24);
    // Twelve columns across the window that opens at 1280 wide: every key draws both knobs at a
    // size a musician can turn, under the key's name.
    page.root->view()->resize(1280, 700);
    // The new size reaches the knobs' geometry as events are processed, so this comes before the
    // measuring.
    QApplication::processEvents();
    for (int k = 0; k < 12; ++k) {
      auto* key = page.root->child("p" + std::to_string(k));
      auto* name = page.item({id}, key);
      ASSERT_TRUE(name);
      for (SynthPathItem item : {note, fine}) {
        auto* knob = page.item<ZVKnob>({item}, key);
        ASSERT_TRUE(knob);
        EXPECT_FALSE(knob->ringHidden()) << k;
        EXPECT_GE(2 * knob->knobRadius(), 40) << k;
        EXPECT_GE(knob->geometry().top(), name->geometry().bottom()) << k;
      }
    }
    page.root->view()->resize(1400, 200);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*page.root->view(), "tx81z-micro-octave-page"));
  }
  Page page(Omberly::Op4::Micro::fullController());
  page.flow.params(parmsUnder({}, Omberly::Op4::Micro::fullParms()));
  SynthPathInts values;
  for (int k = 0; k < 128; ++k) {
    // Notes stay within 13 to 108, so key 5 stores 13 and key 120 stores 108. Fine is 50 on keys
    // divisible by three, 60 among them.
    values.set({i(k), note}, std::clamp(k, 13, 108));
    values.set({i(k), fine}, k % 3 ? 0 : 50);
  }
  page.flow.replace(values);
  std::shared_ptr<RxColorManager> colours;
  show(page, *Omberly::TX81Z::Module::truss(), colours, 1400, 300);
  // Index 5 shows the octave from key 5 * 12 = 60, so p0 is C3 and p11 is key 71.
  page.root->setIndex(5);
  QApplication::processEvents();
  EXPECT_EQ(labelOf(page.item({id}, page.root->child("p0"))), "C3");
  EXPECT_EQ(labelOf(page.item({id}, page.root->child("p11"))), "B3");
  // Key 60 stores note 60 and fine 50: a fine offset below the next note.
  auto* noteKnob = page.item<ZVKnob>({note}, page.root->child("p0"));
  auto* fineKnob = page.item<ZVKnob>({fine}, page.root->child("p0"));
  ASSERT_TRUE(noteKnob && fineKnob);
  // Note 60 with fine 50 shows as note 61 and 50 - 64 = -14.
  EXPECT_EQ(noteKnob->value(), 61);
  EXPECT_EQ(fineKnob->value(), -14);
  EXPECT_FALSE(noteKnob->ringHidden());
  EXPECT_FALSE(fineKnob->ringHidden());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tx81z-micro-full-page"));

  // The top octave reaches past the table: those keys cannot be touched.
  page.root->setIndex(10);
  QApplication::processEvents();
  // Index 10 begins at key 120. p7 is key 127, the last of the 128, and p8 would be key 128.
  auto* last = page.item<ZVKnob>({note}, page.root->child("p7"));
  auto* past = page.item<ZVKnob>({note}, page.root->child("p8"));
  ASSERT_TRUE(last && past);
  EXPECT_TRUE(last->isEnabled());
  EXPECT_FALSE(past->isEnabled());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tx81z-micro-full-page-top"));
}

}  // namespace Op4PageScreenshotTests
