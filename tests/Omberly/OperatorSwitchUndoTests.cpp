// An operator's switch is kept beside the voice, which has no byte for it; turned in the window
// it is still an edit of the voice, undone and redone with its values, in every model whose
// voice keeps its switches so.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "ModuleRunFixture.h"
#include "Omberly/OperatorSwitchesFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace OperatorSwitchUndoTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;


// Operator 1 switched off with the algorithm turned beside it: one step, whose undo switches it
// on again in the editor and at the instrument and takes the algorithm back, and whose redo
// does both again. A switch turned off and on again leaves the voice as it was: no step.
TEST(OperatorSwitchUndo, ASwitchTurnedIsUndoneAndRedoneWithTheVoice) {
  for (const auto& row : OmberlyFixtures::operatorSwitchModels()) {
    SCOPED_TRACE(row.model);
    OmberlyFixtures::ModuleRun run(row.truss, "5B0E7C21-8D4F-4A93-B6E2-3F1A9C8D7E60", 51);
    OmberlyFixtures::OperatorSwitches synth{row.operators};
    run.instrument = [&synth](const Bytes& m) {
      synth.take(m);
      return std::vector<Bytes>{};
    };
    SynthEditor& editor = run.editor();
    const SynthPath op1 = row.voice + SynthPath{op, i(0), on};
    const SynthPath op2 = row.voice + SynthPath{op, i(1), on};
    const SynthPath algoPath = row.voice + SynthPath{algo};
    const auto undo = editor.undoManager({patch});
    ASSERT_TRUE(undo);
    const auto algorithm = [&] { return editor.patch({patch})->value(algoPath); };
    const std::optional<int> before = algorithm();
    ASSERT_TRUE(before);
    const int turned = (*before + 1) % 8;
    const std::size_t steps = undo->undoCount();

    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{op1, 0}}), true);
    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{algoPath, turned}}), true);
    run.play(1500ms);
    ASSERT_FALSE(synth.on(0)) << "the instrument did not hear the switch";
    ASSERT_EQ(undo->undoCount(), steps + 1);

    ASSERT_TRUE(undo->undo());
    run.play(500ms);
    EXPECT_EQ(editor.getExtra({patch}, op1), 1);
    EXPECT_EQ(algorithm(), before);
    EXPECT_TRUE(synth.on(0)) << "the undo did not reach the instrument";
    ASSERT_TRUE(undo->redo());
    run.play(500ms);
    EXPECT_EQ(editor.getExtra({patch}, op1), 0);
    EXPECT_EQ(algorithm(), turned);
    EXPECT_FALSE(synth.on(0)) << "the redo did not reach the instrument";

    const std::size_t redone = undo->undoCount();
    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{op2, 0}}), true);
    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{op2, 1}}), true);
    run.play(1500ms);
    EXPECT_EQ(undo->undoCount(), redone);
    EXPECT_TRUE(synth.on(1));
    EXPECT_EQ(synth.refused, 0);
  }
}

// Operator 1 switched off, then the voice sent whole, which turns every operator on at the
// instrument and in the editor: the switch's step undone leaves them on, and redone it leaves them
// as the Send left them, on, in the editor and at the instrument alike.
TEST(OperatorSwitchUndo, AStepUndoneAfterASendIsRedoneAsTheSendLeftTheSwitches) {
  for (const auto& row : OmberlyFixtures::operatorSwitchModels()) {
    SCOPED_TRACE(row.model);
    OmberlyFixtures::ModuleRun run(row.truss, "5B0E7C21-8D4F-4A93-B6E2-3F1A9C8D7E60", 51);
    OmberlyFixtures::OperatorSwitches synth{row.operators};
    run.instrument = [&synth](const Bytes& m) {
      synth.take(m);
      return std::vector<Bytes>{};
    };
    SynthEditor& editor = run.editor();
    const SynthPath op1 = row.voice + SynthPath{op, i(0), on};
    const auto undo = editor.undoManager({patch});
    ASSERT_TRUE(undo);
    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{op1, 0}}), true);
    run.play(1500ms);
    ASSERT_FALSE(synth.on(0));
    const int voices = synth.voices;
    run.module->changePatch({patch}, PatchChange::push(RxMidi::newSendJob()), true);
    run.play(1500ms);
    ASSERT_GT(synth.voices, voices) << "the Send sent no voice";
    for (const bool back : {true, false}) {
      ASSERT_TRUE(back ? undo->undo() : undo->redo());
      run.play(1500ms);
      EXPECT_EQ(editor.getExtra({patch}, op1), 1) << (back ? "after Undo" : "after Redo");
      EXPECT_TRUE(synth.on(0)) << (back ? "after Undo" : "after Redo");
    }
    EXPECT_EQ(synth.refused, 0);
  }
}

}  // namespace OperatorSwitchUndoTests
