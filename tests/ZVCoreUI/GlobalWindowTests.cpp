// The Global window of the models whose MIDI channel (or device number) is a setting of the
// module: what it shows is where the next edit goes, Init brings back the first channel, and
// Random changes what it holds besides the channel and device number, or is not offered.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Access/VirusC/VirusC.h"
#include "Fixtures/SeededRandom.h"
#include "Gorran/CZ/CZ.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/TG33/TG33.h"
#include "Pellan/K1/K1.h"
#include "Screenshot.h"
#include "Velkor/D50/D50Module.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVDragControl.h"

namespace GlobalWindowTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

struct Windows {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;

  explicit Windows(std::shared_ptr<const BasicModuleTruss> truss)
      : run(std::move(truss), "6F1B3D8A-2C4E-4B7F-9A05-E3D2C1B0A987", 33),
        windows(moduleWindowFactory({.main = run.main,
                                     .engine = *run.engine,
                                     .moduleName = [](const std::string&) { return std::optional<std::string>("Studio"); },
                                     .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}})) {}

  EditorWindowController& controller(const SynthPath& path) {
    const auto at = run.module->truss().indexPath(path);
    auto* held = at ? dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at)) : nullptr;
    if (!held) throw std::runtime_error("no window for " + path.stringPath());
    return held->controller();
  }
};

ZVDragControl* knobAt(EditorWindowController& window, const SynthPath& param) {
  ViewController* contained = window.containedController();
  if (!contained) return nullptr;
  auto pages = contained->firstTypedChildren<PatchEditorController>();
  if (auto* page = dynamic_cast<PatchEditorController*>(contained)) pages.insert(pages.begin(), page);
  for (auto* page : pages) {
    if (auto* knob = dynamic_cast<ZVDragControl*>(page->item(param))) return knob;
  }
  return nullptr;
}

/// A model, one value of one of its patches, and the message that value goes out as on a channel.
struct Case {
  std::string model;
  std::function<std::shared_ptr<const BasicModuleTruss>()> truss;
  SynthPath path;
  SynthPath param;
  std::function<Bytes(int channel, int value)> message;
  /// The first request of the path's fetch.
  std::function<Bytes(int channel)> request;
};

Bytes ask(int n, Bytes tail) {
  Bytes out{0xF0, 0x43, std::uint8_t(0x20 + n)};
  out.insert(out.end(), tail.begin(), tail.end());
  out.push_back(0xF7);
  return out;
}

// Each message as the model's own description gives it, n the module's channel.
const std::vector<Case>& cases() {
  static const std::vector<Case> list{
      {"DX21",
       [] { return Omberly::DX21::Module::truss(); },
       {patch},
       {voice, op, i(0), level},
       [](int n, int v) { return Bytes{0xF0, 0x43, std::uint8_t(0x10 + n), 0x12, 0x31, std::uint8_t(v), 0xF7}; },
       [](int n) { return ask(n, {0x03}); }},
      {"FB-01",
       [] { return Omberly::FB01::moduleTruss(); },
       {part, i(0)},
       {lfo, load},
       // The load switch is bit 7 of voice byte 9, sent low nibble first.
       [](int n, int v) { return Bytes{0xF0, 0x43, 0x75, std::uint8_t(n), 0x18, 0x49, 0x00, std::uint8_t(v << 3), 0xF7}; },
       [](int n) { return Bytes{0xF0, 0x43, 0x75, std::uint8_t(n), 0x28, 0x00, 0x00, 0xF7}; }},
      {"TG33",
       [] { return Omberly::TG33::moduleTruss(); },
       {patch},
       {common, fx, type},
       [](int n, int v) {
         return Bytes{0xF0, 0x43, std::uint8_t(0x10 + n), 0x26, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x7F, 0x00, std::uint8_t(v), 0xF7};
       },
       [](int n) {
         return ask(n, {0x7E, 'L', 'M', ' ', ' ', '0', '0', '1', '2', 'V', 'E'});
       }},
      {"DX200",
       [] { return Omberly::DX200::moduleTruss(); },
       {patch},
       {voice, voice, voice, op, i(0), level},
       [](int n, int v) { return Bytes{0xF0, 0x43, std::uint8_t(0x10 + n), 0x00, 0x79, std::uint8_t(v), 0xF7}; },
       [](int n) { return ask(n, {0x05}); }},
      {"reface DX",
       [] { return Omberly::RefaceDX::moduleTruss(); },
       {patch},
       {op, i(3), coarse},
       [](int n, int v) { return Bytes{0xF0, 0x43, std::uint8_t(0x10 + n), 0x7F, 0x1C, 0x05, 0x31, 0x03, 0x16, std::uint8_t(v), 0xF7}; },
       [](int n) {
         return ask(n, {0x7F, 0x1C, 0x05, 0x0E, 0x0F, 0x00});
       }},
      {"TX802",
       [] { return Omberly::TX802::moduleTruss(); },
       {patch},
       {voice, op, i(0), level},
       [](int n, int v) { return Bytes{0xF0, 0x43, std::uint8_t(0x10 + n), 0x00, 0x79, std::uint8_t(v), 0xF7}; },
       [](int n) { return ask(n, {0x05}); }},
      {"DX7II",
       [] { return Omberly::DX7ii::moduleTruss(); },
       {patch},
       {voice, op, i(0), level},
       [](int n, int v) { return Bytes{0xF0, 0x43, std::uint8_t(0x10 + n), 0x00, 0x79, std::uint8_t(v), 0xF7}; },
       [](int n) { return ask(n, {0x05}); }},
  };
  return list;
}

}  // namespace

// Turned to channel 12 (the knob shows 12, the module keeps 11), the Global window moves the
// next voice edit there; Init shows channel 1 again and the next edit goes to channel 1.
TEST(GlobalWindow, TheNextEditGoesWhereTheWindowSaysAndInitBringsBackChannelOne) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.model);
    Windows w(c.truss());
    EditorWindowController& global = w.controller({sp::global});
    QApplication::processEvents();
    ZVDragControl* knob = knobAt(global, {channel});
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->value(), 0);

    knob->valueChange(11);
    w.run.play(300ms);
    auto from = w.run.mark();
    w.run.module->changePatch(c.path, PatchChange::paramsChange(SynthPathInts{{c.param, 1}}), true);
    w.run.play(300ms);
    EXPECT_EQ(w.run.sent(from), std::vector<Bytes>{c.message(11, 1)});
    // Fetch asks there too; the instrument here never answers, so the fetch is cancelled.
    from = w.run.mark();
    w.run.editor().fetch(c.path);
    w.run.play(300ms);
    const auto asked = w.run.sent(from);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), c.request(11));
    w.run.editor().cancel();
    w.run.play(300ms);

    global.performAction("initialize:", nullptr);
    w.run.play(300ms);
    QApplication::processEvents();
    EXPECT_EQ(knob->value(), 0) << "the window still shows the channel Init replaced";
    from = w.run.mark();
    w.run.module->changePatch(c.path, PatchChange::paramsChange(SynthPathInts{{c.param, 0}}), true);
    w.run.play(300ms);
    EXPECT_EQ(w.run.sent(from), std::vector<Bytes>{c.message(0, 0)});
    if (c.model == "DX200") {
      global.window()->resize(320, 200);
      EXPECT_TRUE(saveScreenshot(*global.window(), "dx200-global-after-init"));
    }
  }
}

// A new CZ module starts in tune: its Global window shows "Tune" 0, a step up sends the control
// change one above the centre, not one above the lowest, and Init brings 0 back.
TEST(GlobalWindow, ACZModuleStartsInTune) {
  const std::shared_ptr<const BasicModuleTruss> models[] = {Gorran::CZ101::moduleTruss(), Gorran::CZ1000::moduleTruss(),
                                                            Gorran::CZ3000::moduleTruss(), Gorran::CZ5000::moduleTruss(),
                                                            Gorran::CZ1::moduleTruss()};
  for (const auto& model : models) {
    SCOPED_TRACE(model->model());
    Windows w(model);
    EditorWindowController& global = w.controller({sp::global});
    QApplication::processEvents();
    ZVDragControl* tuneKnob = knobAt(global, {tune});
    ASSERT_TRUE(tuneKnob);
    EXPECT_EQ(tuneKnob->value(), 63);
    EXPECT_EQ(tuneKnob->valueText(), "0");
    ASSERT_TRUE(w.run.editor().patch({sp::global}));
    EXPECT_EQ(w.run.editor().patch({sp::global})->value({tune}), 63);
    if (model == models[3]) {
      global.window()->resize(360, 240);
      EXPECT_TRUE(saveScreenshot(*global.window(), "cz5000-global"));
    }

    auto from = w.run.mark();
    tuneKnob->valueChange(tuneKnob->value() + 1);
    w.run.play(300ms);
    EXPECT_EQ(w.run.sent(from), (std::vector<Bytes>{{0xB0, 6, 64}}));
    global.performAction("initialize:", nullptr);
    w.run.play(300ms);
    QApplication::processEvents();
    EXPECT_EQ(tuneKnob->value(), 63);
    EXPECT_EQ(tuneKnob->valueText(), "0");
  }
}

// A Global window that holds only how the program reaches the instrument (its channel, its
// device number, the memory slot edits go to) offers no Random.
TEST(GlobalWindow, AWindowOfOnlyTheChannelOffersNoRandom) {
  const std::shared_ptr<const BasicModuleTruss> models[] = {Omberly::DX7::moduleTruss(), Velkor::D50::moduleTruss(),
                                                            Pellan::K1::moduleTruss(), Access::VirusC::moduleTruss()};
  for (const auto& model : models) {
    SCOPED_TRACE(model->model());
    Windows w(model);
    EditorWindowController& global = w.controller({sp::global});
    QApplication::processEvents();
    const auto items = global.toolbarItemIdentifiers();
    ASSERT_NE(std::find(items.begin(), items.end(), "init"), items.end());
    // The Virus C's Global window holds the instrument's own settings beside them.
    const bool offered = model == models[3];
    EXPECT_EQ(std::find(items.begin(), items.end(), "random") != items.end(), offered);
  }
}

// Random in a Global window that offers it changes its other values and keeps the channel and
// the device number: every edit after it goes out as it did before.
TEST(GlobalWindow, RandomKeepsWhereTheNextEditGoes) {
  struct RandomCase {
    std::string model;
    std::shared_ptr<const BasicModuleTruss> truss;
    SynthPathInts reach;
    SynthPath path;
    SynthPath param;
  };
  const RandomCase randomCases[] = {
      {"Virus C", Access::VirusC::moduleTruss(), SynthPathInts{{{channel}, 11}, {{deviceId}, 5}}, {patch}, {amp, env, attack}},
      {"CZ-101", Gorran::CZ101::moduleTruss(), SynthPathInts{{{channel}, 11}}, {voice}, {amp, i(0), env, level, i(0)}},
  };
  for (const auto& c : randomCases) {
    SCOPED_TRACE(c.model);
    Windows w(c.truss);
    EditorWindowController& global = w.controller({sp::global});
    QApplication::processEvents();
    w.run.module->changePatch({sp::global}, PatchChange::paramsChange(c.reach), true);
    w.run.play(300ms);
    const auto edits = [&] {
      const auto from = w.run.mark();
      for (const int value : {20, 21}) {
        w.run.module->changePatch(c.path, PatchChange::paramsChange(SynthPathInts{{c.param, value}}), true);
        w.run.play(300ms);
      }
      return w.run.sent(from);
    };
    const auto before = edits();
    ASSERT_FALSE(before.empty());
    const auto settings = w.run.editor().patch({sp::global})->fileData();

    {
      ScopedRandomSource source(zv::testing::seeded(264));
      global.performAction("randomize:", nullptr);
    }
    w.run.play(300ms);
    const auto randomized = w.run.editor().patch({sp::global});
    EXPECT_NE(randomized->fileData(), settings);
    for (const auto& [param, value] : c.reach) EXPECT_EQ(randomized->value(param), value) << param.stringPath();
    EXPECT_EQ(edits(), before);
  }
}

}  // namespace GlobalWindowTests
