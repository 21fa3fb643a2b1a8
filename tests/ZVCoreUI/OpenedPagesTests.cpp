// A voice page shows what the patch and the instrument hold, whether it was open while the patch
// changed or is opened after: after Undo and Redo, after a patch that came whole, and after Send,
// in the models whose editor keeps values beside the patch.

#include <gtest/gtest.h>

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/OperatorSwitchesFixture.h"
#include "Sablo/P2K/P2K.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "WindowPages.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/RandomPatch.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/SectionControllers.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Names of this file stay its own where test files are compiled together.
namespace OpenedPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using OmberlyFixtures::ModuleRun;

namespace {

using zv::testing::pagesOf;

/// The page of the sidebar item at `path`, as its window shows it, for as long as it lives.
struct OpenPage {
  QPointer<ViewController> controller;

  OpenPage(ModuleRun& run, const SynthPath& path) {
    const auto& truss = run.module->truss();
    for (int s = 0; s < truss.numberOfSections() && !controller; ++s) {
      for (int r = 0; r < truss.numberOfRows(s) && !controller; ++r) {
        if (truss.synthPath({s, r}) != path) continue;
        controller = sectionViewController(run.module, path, {s, r}, {.engine = *run.engine, .main = run.main});
      }
    }
    if (controller) controller->view()->resize(1280, 800);
    run.clock.advanceBy(0s);
  }
  ~OpenPage() { delete controller.data(); }
  OpenPage(const OpenPage&) = delete;
  OpenPage& operator=(const OpenPage&) = delete;

  /// The control that shows the value at `param` of the patch.
  ZVLabeledControl* control(const SynthPath& param) const {
    std::vector<PatchEditorController*> pages;
    if (controller) pagesOf(*controller, pages);
    for (PatchEditorController* page : pages) {
      for (const auto& [at, view] : page->items()) {
        auto* shown = dynamic_cast<ZVLabeledControl*>(view.data());
        if (shown && page->flow().value().first.ctrl().prefixTransform(at) == param) return shown;
      }
    }
    return nullptr;
  }
  /// What the page shows at `param`: its control's value, or for a control on a tab not turned
  /// to (operators 4-6 of a DX7), what the page holds to show there.
  std::optional<int> shows(const SynthPath& param) const {
    if (const auto* shown = control(param)) return shown->value();
    std::vector<PatchEditorController*> pages;
    if (controller) pagesOf(*controller, pages);
    return pages.empty() ? std::nullopt : pages.front()->flow().value().first.ctrl().values[param];
  }
};

/// A value turned on the page, as a user turns it.
void turn(ZVLabeledControl& control, int value) {
  control.setValue(value);
  control.sendAction();
}

}  // namespace

// A value turned in the window, the window closed, then the edit undone (or redone, or the patch
// replaced by Init, or that undone): the window opened again shows the patch's value, not the
// one turned; and opening it sends nothing.
TEST(OpenedPages, APageOpenedAfterUndoRedoOrANewPatchShowsWhatThePatchHolds) {
  struct Row {
    const char* model;
    std::shared_ptr<const BasicModuleTruss> truss;
    SynthPath path;
    SynthPath param;
    int turned;
  };
  const Row rows[] = {
      {"DX7", Omberly::DX7::moduleTruss(), {patch}, {algo}, 5},
      {"JP-8080", Velkor::JP8080::moduleTruss(), {perf}, {common, split, pt}, 72},
      {"Prophecy", Drell::Prophecy::moduleTruss(), {arp}, {i(0), gate}, 50},
      {"Proteus 2000", Sablo::Proteus2000::moduleTruss(), {tune}, {key, i(1), coarse}, 3},
      {"Nord Lead 2", Mistrel::NordLead2::moduleTruss(), {patch, i(0)}, {filter, cutoff}, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.model);
    ModuleRun run(row.truss, "2E4C6A81-3B5D-4F70-9A2C-7D1E8B3F5A64", 52);
    SynthEditor& editor = run.editor();
    const auto held = [&] { return editor.patch(row.path)->value(row.param); };
    const std::optional<int> before = held();
    ASSERT_TRUE(before);
    ASSERT_NE(*before, row.turned);
    const auto reopened = [&] {
      // What the step sent has left (a whole arpeggio takes a while).
      run.play(3000ms);
      const std::size_t from = run.mark();
      const auto shown = OpenPage(run, row.path).shows(row.param);
      run.play(500ms);
      EXPECT_TRUE(run.sent(from).empty()) << "opening the page sent something";
      return shown;
    };
    {
      OpenPage page(run, row.path);
      ZVLabeledControl* control = page.control(row.param);
      ASSERT_TRUE(control);
      turn(*control, row.turned);
      run.play(1500ms);
    }
    ASSERT_EQ(held(), row.turned);
    const auto undo = editor.undoManager(row.path);
    ASSERT_TRUE(undo && undo->undo());
    ASSERT_EQ(held(), before);
    EXPECT_EQ(reopened(), before) << "after the undo";
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(reopened(), row.turned) << "after the redo";

    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(editor.truss(row.path));
    ASSERT_TRUE(truss);
    editor.changePatch(row.path, PatchChange::replace(createPatch(truss)), true);
    ASSERT_EQ(held(), before);
    EXPECT_EQ(reopened(), before) << "after Init";
    ASSERT_TRUE(undo->undo());
    ASSERT_EQ(held(), row.turned);
    EXPECT_EQ(reopened(), row.turned) << "after Init was undone";
  }
}


// Operator 1 switched off on the open page, then the voice sent; switched off again, then the
// voice replaced by Init; Undo after each, and Redo: the page always shows each switch as the
// instrument has it (a voice that arrives whole plays with every operator on) and as the editor
// keeps it, and no switch is sent for it.
TEST(OpenedPages, AnOpenPageShowsTheSwitchesTheInstrumentHasAfterASendOrANewVoice) {
  for (const auto& row : OmberlyFixtures::operatorSwitchModels()) {
    SCOPED_TRACE(row.model);
    ModuleRun run(row.truss, "6F1A3C5E-7B9D-4E20-8C4A-1B3D5F7A9C02", 53);
    OmberlyFixtures::OperatorSwitches synth{row.operators};
    run.instrument = [&synth](const Bytes& m) {
      synth.take(m);
      return std::vector<Bytes>{};
    };
    SynthEditor& editor = run.editor();
    const SynthPath path{patch};
    const auto switchAt = [&](int k) { return row.voice + SynthPath{op, i(k), on}; };
    OpenPage page(run, path);
    ZVLabeledControl* op1 = page.control(switchAt(0));
    ASSERT_TRUE(op1);
    const auto agree = [&](const char* step) {
      for (int k = 0; k < row.operators; ++k) {
        EXPECT_EQ(page.shows(switchAt(k)), synth.on(k)) << "operator " << k + 1 << " " << step;
        EXPECT_EQ(editor.getExtra(path, switchAt(k)), synth.on(k)) << "operator " << k + 1 << " " << step;
      }
    };

    turn(*op1, 0);
    run.play(1500ms);
    ASSERT_EQ(synth.on(0), 0) << "the instrument did not hear the switch";
    agree("when switched off");
    int switchMessages = synth.switchMessages;
    editor.changePatch(path, PatchChange::push(), true);
    run.play(3000ms);
    ASSERT_EQ(synth.on(0), 1) << "the instrument did not get the voice";
    agree("after Send");
    EXPECT_EQ(synth.switchMessages, switchMessages) << "Send sent a switch of its own";
    const auto undo = editor.undoManager(path);
    ASSERT_TRUE(undo && undo->undo());
    run.play(1500ms);
    agree("after Undo after Send");

    turn(*op1, 0);
    run.play(1500ms);
    ASSERT_EQ(synth.on(0), 0);
    switchMessages = synth.switchMessages;
    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(editor.truss(path));
    ASSERT_TRUE(truss);
    editor.changePatch(path, PatchChange::replace(createPatch(truss)), true);
    run.play(3000ms);
    agree("after Init");
    EXPECT_EQ(synth.switchMessages, switchMessages) << "Init sent a switch of its own";
    ASSERT_TRUE(undo->undo());
    run.play(3000ms);
    agree("after Undo after Init");
    ASSERT_TRUE(undo->redo());
    run.play(3000ms);
    agree("after Redo");
    EXPECT_EQ(synth.refused, 0);
  }
}

namespace {

/// A model's voice page open, and the instrument beside it keeping its operators' switches and
/// holding a voice of its own in its edit buffer (the initial voice, another algorithm).
struct SwitchesShown {
  const OmberlyFixtures::OperatorSwitchModel& row;
  ModuleRun run;
  OmberlyFixtures::OperatorSwitches synth{row.operators};
  const SynthPath path{patch};
  const SynthPath algorithm = row.voice + SynthPath{algo};
  std::optional<OpenPage> page;
  int held = 0;

  explicit SwitchesShown(const OmberlyFixtures::OperatorSwitchModel& model)
      : row(model), run(model.truss, "4A7C2E90-1D3B-4F56-8E0A-9C2B4D6F8A13", 54) {
    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(editor().truss(path));
    if (!truss) return;
    auto voice = createPatch(truss);
    held = (voice->value(algorithm).value_or(0) + 3) % 8;
    voice->setValue(algorithm, held);
    synth.editBuffer = OmberlyFixtures::messagesOf(voice->fileData());
    run.instrument = [this](const Bytes& m) {
      synth.take(m);
      return synth.answer(m);
    };
    page.emplace(run, path);
  }

  SynthEditor& editor() { return run.editor(); }
  SynthPath switchAt(int k) const { return row.voice + SynthPath{op, i(k), on}; }
  std::optional<int> algorithmHeld() { return editor().patch(path)->value(algorithm); }

  /// Operator 3 switched as a click on its page does.
  void switchOperator3(int value) {
    ZVLabeledControl* control = page->control(switchAt(2));
    ASSERT_TRUE(control);
    turn(*control, value);
    run.play(1500ms);
    ASSERT_EQ(synth.on(2), value) << "the instrument did not hear the switch";
  }

  /// The page, the editor and the instrument hold each switch alike, and operator 3 is `op3`.
  void agree(const char* step, int op3) {
    for (int k = 0; k < row.operators; ++k) {
      EXPECT_EQ(page->shows(switchAt(k)), synth.on(k)) << "operator " << k + 1 << " " << step;
      EXPECT_EQ(editor().getExtra(path, switchAt(k)), synth.on(k)) << "operator " << k + 1 << " " << step;
      EXPECT_EQ(synth.on(k), k == 2 ? op3 : 1) << "operator " << k + 1 << " at the instrument " << step;
    }
  }
};

}  // namespace

// Operator 3 switched off, then Fetch, answered with the instrument's voice: the instrument
// sent its voice and kept its switches, and the page shows them so, operator 3 off, with no
// voice sent. The fetch undone sends the voice before it, which turns every operator on at the
// instrument: operator 3 is switched off after it again, as the page still shows it.
TEST(OpenedPages, AFetchLeavesTheSwitchesAsTheInstrumentKeepsThem) {
  for (const auto& row : OmberlyFixtures::operatorSwitchModels()) {
    SCOPED_TRACE(row.model);
    SwitchesShown shown(row);
    ASSERT_TRUE(shown.page && shown.page->control(shown.switchAt(2)));
    const std::optional<int> before = shown.algorithmHeld();
    ASSERT_NE(before, shown.held);
    shown.switchOperator3(0);
    const int voices = shown.synth.voices;

    shown.editor().fetch(shown.path);
    shown.run.play(5000ms);
    ASSERT_EQ(shown.algorithmHeld(), shown.held) << "the fetch brought no voice";
    EXPECT_GT(shown.synth.answered, 0);
    EXPECT_EQ(shown.synth.voices, voices) << "the fetch sent a voice";
    shown.agree("after Fetch", 0);

    const auto undo = shown.editor().undoManager(shown.path);
    ASSERT_TRUE(undo && undo->undo());
    shown.run.play(3000ms);
    ASSERT_EQ(shown.algorithmHeld(), before);
    EXPECT_GT(shown.synth.voices, voices) << "the undo sent no voice";
    shown.agree("after Undo of the fetch", 0);
    EXPECT_EQ(shown.synth.refused, 0);
  }
}

// Operator 3 off, Random, then Undo, Undo, Redo, Redo: each step leaves the page, the editor and
// the instrument with the switches of the step it goes back or forth to. A voice sent whole
// switches every operator on at the instrument, so a step back to operator 3 off sends the
// switches after the voice; the redo of switching it off switches it off again.
TEST(OpenedPages, EachUndoAndRedoLeavesTheSwitchesAsTheyWereAtItsStep) {
  for (const auto& row : OmberlyFixtures::operatorSwitchModels()) {
    SCOPED_TRACE(row.model);
    SwitchesShown shown(row);
    ASSERT_TRUE(shown.page && shown.page->control(shown.switchAt(2)));
    SynthEditor& editor = shown.editor();
    const std::optional<int> before = shown.algorithmHeld();
    shown.switchOperator3(0);

    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(editor.truss(shown.path));
    const auto mapped = editor.map(shown.path);
    ASSERT_TRUE(truss && mapped && editor.editorTruss());
    std::shared_ptr<SysexPatch> random;
    // Random as the window's button makes it; drawn again in the rare case it keeps the algorithm.
    for (int k = 0; k < 20 && (!random || random->value(shown.algorithm) == before); ++k) {
      random = randomPatch(*editor.editorTruss(), *mapped, truss, editor.patch(shown.path).get());
    }
    ASSERT_NE(random->value(shown.algorithm), before);
    const std::optional<int> drawn = random->value(shown.algorithm);
    editor.changePatch(shown.path, PatchChange::replace(random), true);
    shown.run.play(3000ms);
    shown.agree("after Random", 1);

    const auto undo = editor.undoManager(shown.path);
    ASSERT_TRUE(undo);
    const auto step = [&](bool back, const char* name, std::optional<int> algorithm, int op3) {
      ASSERT_TRUE(back ? undo->undo() : undo->redo()) << name;
      shown.run.play(3000ms);
      EXPECT_EQ(shown.algorithmHeld(), algorithm) << name;
      shown.agree(name, op3);
    };
    step(true, "after the first Undo", before, 0);
    step(true, "after the second Undo", before, 1);
    step(false, "after the first Redo", before, 0);
    step(false, "after the second Redo", drawn, 1);
    EXPECT_EQ(shown.synth.refused, 0);
  }
}

}  // namespace OpenedPagesTests
