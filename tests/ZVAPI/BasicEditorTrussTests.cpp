/*
 * Checks how an editor description sorts its trusses and answers questions about them. Plain
 * trusses and composites such as backups go into separate maps, while the core keeps both kinds
 * together. Transforms are added afterwards through accessors that return references, and fetch
 * commands and channels are then worked out from those transforms and a fake editor's state. A
 * path without a transform is a normal case with its own result, not an error.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace BasicEditorTrussTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
using zv::testing::fixturePackedVoiceTruss;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;

namespace {

std::shared_ptr<const BackupTruss> backupTruss() {
  // A message of exactly 163 bytes counts as the patch and any other length as the bank, so no
  // message is ever left without a path.
  return std::make_shared<const BackupTruss>(
      "fixture", BackupTruss::AnyTrussMap{{{patch}, fixtureVoiceTruss()}, {{bank}, fixtureVoiceBankTruss()}},
      [](const Bytes& b) -> std::optional<SynthPath> { return b.size() == 163 ? SynthPath{patch} : SynthPath{bank}; });
}

std::shared_ptr<const FullRefTruss> fullRef(std::shared_ptr<const SinglePatchTruss> ref) {
  // The reference path names the perf part, so the truss passed in is the one the full reference
  // is looked up by. The voice part is an ordinary member.
  return std::make_shared<const FullRefTruss>("ref", FullRefTruss::AnyTrussMap{{{perf}, ref}, {{voice}, fixtureVoiceTruss()}},
                                              FullRefTruss::SortedOptions{.refPath = {perf},
                                                                          .toMidi = FullRefTruss::defaultToMidi({}),
                                                                          .pathForData = [](const Bytes&) { return SynthPath{perf}; }});
}

}  // namespace

TEST(BasicEditorTruss, SplitsTrussesByKind) {
  const BasicEditorTruss t("Editor", {{{backup}, backupTruss()}, {{patch}, fixtureVoiceTruss()}});
  EXPECT_EQ(t.displayId(), "Editor");
  EXPECT_EQ(t.sysexMap().size(), 1u);
  EXPECT_EQ(t.sysexMap().count({patch}), 1u);
  EXPECT_EQ(t.compositeMap().size(), 1u);
  EXPECT_EQ(t.compositeMap().count({backup}), 1u);
  EXPECT_EQ(t.core().trussMap().size(), 2u);
  // The path list holds only the plain trusses; the backup is missing from it although the core
  // map counts it.
  EXPECT_EQ(t.paths(), (std::vector<SynthPath>{{patch}}));

  const BasicEditorTruss twice("Twice", {{{patch}, fixtureVoiceTruss()}, {{patch}, fixturePackedVoiceTruss()}});
  // When a path is listed twice the later truss wins, and the plain map and the core map must
  // agree on that.
  EXPECT_EQ(twice.sysexMap().at({patch})->displayId(), "fixture-voice-packed");
  EXPECT_EQ(twice.core().trussMap().at({patch})->displayId(), "fixture-voice-packed");

  // Paths keep the order of the list, whichever way round it is; a repeated path keeps its place.
  const BasicEditorTruss bankFirst("Order", {{{bank}, fixtureVoiceTruss()}, {{patch}, fixtureVoiceTruss()}, {{bank}, fixtureVoiceTruss()}});
  // The repeated bank path appears once, at its first position, even though its truss comes from
  // the later entry.
  EXPECT_EQ(bankFirst.paths(), (std::vector<SynthPath>{{bank}, {patch}}));
  const BasicEditorTruss patchFirst("Order", {{{patch}, fixtureVoiceTruss()}, {{bank}, fixtureVoiceTruss()}});
  EXPECT_EQ(patchFirst.paths(), (std::vector<SynthPath>{{patch}, {bank}}));

  // Not const, since an entry is pushed through one of its accessors below.
  BasicEditorTruss fresh("Empty", {});
  EXPECT_TRUE(fresh.sysexMap().empty() && fresh.compositeMap().empty() && fresh.paths().empty());
  EXPECT_EQ(fresh.compositeSendWaitInterval(), 0);
  EXPECT_EQ(fresh.compositeFetchWaitInterval(), 0);
  EXPECT_TRUE(fresh.fetchTransforms().empty() && fresh.midiChannels().empty() && fresh.extraParamOuts().empty() &&
              fresh.slotTransforms().empty() && fresh.commandEffects().empty() && fresh.pathTransforms().empty() &&
              fresh.extraValues().empty() && fresh.midiOuts().empty() && fresh.patchParts().empty() &&
              fresh.setupCommands().empty() && fresh.midiInEffects().empty());
  fresh.extraParamOuts().push_back({{bank}, ParamOutTransform::bankNames({bank}, {patch})});
  // The accessor returns the core's own list, not a copy, so the push is visible there while the
  // other lists stay empty.
  EXPECT_EQ(fresh.core().extraParamsOuts.size(), 1u);
  EXPECT_TRUE(fresh.fetchTransforms().empty());
}

TEST(BasicEditorTruss, FullReferenceLookup) {
  const BasicEditorTruss none("E", {{{patch}, fixtureVoiceTruss()}});
  EXPECT_TRUE(none.refTrusses().empty());
  EXPECT_EQ(none.refTruss(*fixtureVoiceTruss()), nullptr);
  const auto ref = fullRef(fixturePackedVoiceTruss());
  const BasicEditorTruss with("E", {{{patch}, fixtureVoiceTruss()}, {{extra, perf}, ref}});
  EXPECT_EQ(with.refTrusses().size(), 1u);
  // The lookup goes from the truss at the reference path to the full reference that contains it.
  EXPECT_EQ(with.refTruss(*fixturePackedVoiceTruss()), ref);
  // This truss is also a part of the full reference, but under voice and not at the reference
  // path, so it finds nothing.
  EXPECT_EQ(with.refTruss(*fixtureVoiceTruss()), nullptr);
}

TEST(BasicEditorTruss, FetchCommandsAndChannels) {
  auto t = std::make_shared<BasicEditorTruss>("E", TrussList{{{patch}, fixtureVoiceTruss()}, {{bank}, fixtureVoiceBankTruss()},
                                                             {{backup}, backupTruss()}});
  const auto request = MidiMessage::sysex({0xF0, 0x43, 0x20, 0x00, 0xF7});
  // Only the patch gets a fetch transform. The bank is left without one on purpose of the checks
  // below, which need both cases.
  t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(request);
  t->compositeFetchWaitInterval() = 200;
  FakeEditor editor;
  // The fake editor is given the same path-to-truss pairs, composites included, so both sides
  // agree on what each path holds.
  for (const auto& [path, truss] : t->core().trussMap()) editor.trusses[path] = truss;

  const auto single = t->fetchCommand({patch}, editor);
  ASSERT_TRUE(single);
  // Asking for the wrong kind of command throws here, which fails the test.
  const auto& nufetch = std::get<RxMidi::Command::Nufetch>(single->kind);
  EXPECT_EQ(nufetch.steps.size(), 1u);
  EXPECT_EQ(nufetch.path, (SynthPath{patch}));
  EXPECT_FALSE(t->fetchCommand({bank}, editor));  // no fetch transform

  // A composite path fetches part by part, with the composite wait after each part.
  const auto composite = t->fetchCommand({backup}, editor);
  ASSERT_TRUE(composite);
  const auto& parts = std::get<RxMidi::Command::CompositeFetch>(composite->kind).parts;
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].first, (SynthPath{patch}));
  // The backup lists patch and bank. The patch part reuses the fetch transform set above and adds
  // the wait; the bank has no transform, yet still gets its wait.
  EXPECT_EQ(parts[0].second.size(), 2u);  // the request and the wait
  EXPECT_EQ(parts[1].second.size(), 1u);  // the wait alone
  // The interval is set in milliseconds and the command carries seconds: 200 / 1000 = 0.2.
  EXPECT_DOUBLE_EQ(std::get<RxMidi::FetchCommand::Wait>(parts[1].second[0].kind).seconds, 0.2);

  // A path mapped to nothing fetches nothing.
  editor.loaded = false;
  // The same path gave a command above; only the editor's loaded flag has changed.
  EXPECT_FALSE(t->fetchCommand({patch}, editor));

  editor.setPatch({global}, {{{channel}, 6}});
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  // The basic transform takes the channel from the global patch, where it was just set to 6.
  EXPECT_EQ(t->channel({patch}, editor, 0), 6);
  // The bank has no channel transform, so it gets 0 and the global channel is not consulted.
  EXPECT_EQ(t->channel({bank}, editor, 0), 0);
}

}  // namespace BasicEditorTrussTests
