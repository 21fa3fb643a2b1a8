/*
 * Editor commands are passed to effects, and the tests check which commands come back. An
 * EditorCommandEffect is called with a command and an editor and answers with editor commands,
 * while a ModuleCommandEffect takes the command alone and answers with module commands. An effect
 * reacts just to the paths and kinds of change it was built for and answers other commands with an
 * empty list, so most cases pair a matching command with ones that must be ignored.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/EditorCommand.h"

// Names of this file stay its own where test files are compiled together.
namespace EditorCommandTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {
const SynthPath voicePath{voice};
PatchChange params(SynthPathMap<int> m) { return PatchChange::paramsChange(m); }
}  // namespace

TEST(EditorCommandEffect, PushReplaceChange) {
  SynthPathMap<int> ons;
  // Six entries, one for each op index 0 to 5, all set to 1; the effect must hand this map back
  // unchanged.
  for (int k = 0; k < 6; ++k) ons[{op, i(k), on}] = 1;
  const auto effect = EditorCommandEffect::patchPushReplaceChange(voicePath, ons);
  FakeEditor editor;
  auto patch = std::make_shared<FakePatch>();
  const auto answer = effect.call(EditorCommand::changePatch(voicePath, PatchChange::replace(patch), true), editor);
  ASSERT_EQ(answer.size(), 1u);
  const auto* c = answer[0].get<EditorCommand::ChangePatch>();
  ASSERT_TRUE(c);
  // The incoming command has transmit true, but the answer must carry false.
  EXPECT_FALSE(c->transmit);
  EXPECT_EQ(c->change, params(ons));
  EXPECT_EQ(effect.call(EditorCommand::changePatch(voicePath, PatchChange::push(), true), editor).size(), 1u);
  // A parameter change at the right path and a replace at another path both miss: path and kind of
  // change must match together.
  EXPECT_TRUE(effect.call(EditorCommand::changePatch(voicePath, params({{{level}, 1}}), true), editor).empty());
  EXPECT_TRUE(effect.call(EditorCommand::changePatch({perf}, PatchChange::replace(patch), true), editor).empty());
}

TEST(EditorCommandEffect, PatchParamChange) {
  // The function gets the new algo value and the transmit flag, and returns the changes with the
  // flag to use for them. Negating the flag here shows that the returned one counts, not the
  // incoming one.
  const auto effect = EditorCommandEffect::patchParamChange(
      voicePath, {algo}, [](int v, bool t) { return std::make_pair(SynthPathInts{{{feedback}, v * 2}}, !t); });
  FakeEditor editor;
  // The change holds level but not algo, so the function has nothing to work on and the answer is
  // empty.
  EXPECT_TRUE(effect.call(EditorCommand::changePatch(voicePath, params({{{level}, 3}}), true), editor).empty());
  const auto answer = effect.call(EditorCommand::changePatch(voicePath, params({{{algo}, 3}}), true), editor);
  ASSERT_EQ(answer.size(), 1u);
  // The function doubles the value: algo 3 gives feedback 6.
  EXPECT_EQ(answer[0].get<EditorCommand::ChangePatch>()->change, params({{{feedback}, 6}}));
  EXPECT_FALSE(answer[0].get<EditorCommand::ChangePatch>()->transmit);
  // The editor form ignores a replace; the module form reads the new patch.
  auto patch = std::make_shared<FakePatch>(SynthPathInts{{{algo}, 4}});
  EXPECT_TRUE(effect.call(EditorCommand::changePatch(voicePath, PatchChange::replace(patch), true), editor).empty());
  // The window path ends in the value the function received, so the expectations below show where
  // it was read from: 4 comes from the replaced patch, 2 from the parameter change.
  const auto module = ModuleCommandEffect::patchParamChange(voicePath, {algo}, [](int v) {
    return ModuleCommands{ModuleCommand::invalidateWindow({voice, i(v)})};
  });
  EXPECT_EQ(module.editor(EditorCommand::changePatch(voicePath, PatchChange::replace(patch), true)),
            (ModuleCommands{ModuleCommand::invalidateWindow({voice, i(4)})}));
  EXPECT_EQ(module.editor(EditorCommand::changePatch(voicePath, params({{{algo}, 2}}), true)),
            (ModuleCommands{ModuleCommand::invalidateWindow({voice, i(2)})}));
  EXPECT_TRUE(module.editor(EditorCommand::changePatch(voicePath, params({{{level}, 2}}), true)).empty());
  EXPECT_TRUE(module.editor(EditorCommand::fetch(voicePath)).empty());

  // This form of the function also gets the editor, so an answer can depend on its state.
  const auto withEditor = EditorCommandEffect::patchParamChange(voicePath, {algo}, [](int v, bool, const AnySynthEditor& ed) {
    return EditorCommands{EditorCommand::setExtra(voicePath, {algo}, v + ed.basicChannel())};
  });
  // Set after the effect was built, the channel is still picked up because the editor is read at
  // call time: 3 + 10 gives 13.
  editor.channel = 10;
  EXPECT_EQ(withEditor.call(EditorCommand::changePatch(voicePath, params({{{algo}, 3}}), true), editor)[0]
                .get<EditorCommand::SetExtra>()
                ->value,
            13);
}

TEST(EditorCommandEffect, CrossPatchParamsChange) {
  std::vector<SynthPath> seen;
  // The function records each path it is called with and returns a fetch whose last path element
  // is the number of changed parameters. Since seen is captured by reference, it has to outlive
  // the effect.
  const auto effect = EditorCommandEffect::crossPatchParamsChange([&](const SynthPath& p, const SynthPathInts& v, bool) {
    seen.push_back(p);
    return EditorCommands{EditorCommand::fetch(p + sp::i(static_cast<int>(v.count())))};
  });
  FakeEditor editor;
  // Two parameters changed together reach the function in one call, hence index 2 in the path.
  EXPECT_EQ(effect.call(EditorCommand::changePatch({perf}, params({{{level}, 1}, {{pan}, 2}}), true), editor)[0]
                .get<EditorCommand::Fetch>()
                ->path,
            (SynthPath{perf, i(2)}));
  EXPECT_TRUE(effect.call(EditorCommand::changePatch({perf}, PatchChange::nameChange({}, "x"), true), editor).empty());
  EXPECT_TRUE(effect.call(EditorCommand::setExtra({perf}, {level}, 1), editor).empty());
  // Just one entry: the name change and the extra above gave empty answers without the function
  // being called.
  EXPECT_EQ(seen, (std::vector<SynthPath>{{perf}}));
  const auto module = ModuleCommandEffect::crossPatchParamsChange([](const SynthPath& p, const SynthPathInts&, bool) {
    return ModuleCommands{ModuleCommand::invalidateWindow(p)};
  });
  EXPECT_EQ(module.editor(EditorCommand::changePatch({perf}, params({{{level}, 1}}), false)).size(), 1u);
}

TEST(ZVError, DescribesItselfAsItsMessage) { EXPECT_EQ(ZVError::error("m").description(), "m"); }

}  // namespace EditorCommandTests
