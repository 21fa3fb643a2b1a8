/*
 * Checks where a change or MIDI command raised on a controller ends up: at the module and path set
 * on that controller, or else at those of the nearest ancestor that has them. A fake module
 * records what reaches it while a root, a plain middle controller and a leaf are bound step by
 * step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/UI/SynthPathParamController.h"
#include "ZVCore/UI/ViewController.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthPathParamControllerTests {

using namespace zv;

namespace {

struct Routed : ViewController, SynthPathParamController {};

struct FakeModule : SynthModuleEditing {
  std::vector<std::pair<SynthPath, PatchChange>> changes;
  std::vector<SynthPath> midiPaths;
  void changePatch(const SynthPath& path, const PatchChange& change, bool transmit) override {
    EXPECT_TRUE(transmit);
    changes.emplace_back(path, change);
  }
  void handleMidiCommand(const SynthPath& path, const RxMidi::Command&) override { midiPaths.push_back(path); }
};

}  // namespace

TEST(SynthPathParamController, RoutesToTheOwnModuleOrTheNearestAncestor) {
  auto module = std::make_shared<FakeModule>();
  const SynthPath voice = SynthPath::parsePath("/voice");
  Routed root;
  // A bare ViewController holds no binding, so the leaf's lookup has to climb past it to root.
  auto* middle = new ViewController;
  auto* leaf = new Routed;
  root.addChild(middle);
  middle->addChild(leaf);

  // Not bound anywhere: dropped.
  leaf->changePatch(PatchChange::noop());
  EXPECT_TRUE(module->changes.empty());

  root.set(module, voice);
  leaf->changePatch(PatchChange::nameChange(SynthPath(), "Bells"));
  ASSERT_EQ(module->changes.size(), 1u);
  // The path is the one bound on root; the change's own path stays empty.
  EXPECT_EQ(module->changes[0].first, voice);
  EXPECT_EQ(module->changes[0].second, PatchChange::nameChange(SynthPath(), "Bells"));
  leaf->handleMidi(RxMidi::Command{});
  EXPECT_EQ(module->midiPaths, std::vector<SynthPath>{voice});

  // Its own module and path win; a child added to a bound controller takes its binding.
  auto other = std::make_shared<FakeModule>();
  leaf->set(other, SynthPath::parsePath("/perf"));
  leaf->changePatch(PatchChange::push());
  EXPECT_EQ(other->changes.size(), 1u);
  // Still one: the leaf's own binding keeps the push from reaching root's module as well.
  EXPECT_EQ(module->changes.size(), 1u);
  auto* added = new Routed;
  root.addChild(added);
  EXPECT_EQ(added->synthPath(), voice);
  EXPECT_EQ(added->synthModule(), module);
}

}  // namespace SynthPathParamControllerTests
