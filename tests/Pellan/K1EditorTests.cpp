/*
 * Checks how the K1 editor turns paths into MIDI requests, dumps and slot names, and how a backup
 * is read and written as one byte stream. Two helpers flatten an editor's fetch steps and look up
 * its output for a path; a third builds a block dump to compare or splice. The first test puts
 * settings into a fake editor and expects channels and locations that follow from them. The second
 * joins three block dumps, parses them into banks and expects the same bytes back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Pellan/K1/K1.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace K1EditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Pellan::K1;
using zv::testing::FakeEditor;

namespace {

/// Each step of a fetch: what is sent and, for a request, the byte count awaited (-1 for a plain send).
std::vector<std::pair<Bytes, int>> k1FetchSteps(const BasicEditorTruss& editor, const SynthPath& path, FakeEditor live) {
  // The fake editor comes in by value, so filling its trusses here leaves the caller's copy alone.
  // They are set before fetchSteps, which is handed this editor.
  live.trusses = editor.sysexMap();
  const auto steps = editor.fetchSteps(path, live);
  // Throwing names the path in the failure, where an empty list could pass for a fetch without
  // steps.
  if (!steps) throw std::runtime_error("no fetch for " + path.stringPath());
  std::vector<std::pair<Bytes, int>> out;
  for (const auto& step : *steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      // A request without an intent counts as 0, which keeps it apart from the -1 of a plain send.
      out.emplace_back(r->message.bytes(), r->intent ? r->intent->count() : 0);
    } else if (const auto* s = std::get_if<RxMidi::FetchCommand::SendMsg>(&step.kind)) {
      out.emplace_back(s->message.bytes(), -1);
    }
  }
  return out;
}

// Returns the first output whose path is equal to the one asked for, and throws if there is none,
// so a missing output fails the test under its own path.
const MidiTransform& k1MidiOut(const BasicEditorTruss& editor, const SynthPath& path) {
  for (const auto& [p, transform] : editor.midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

// Fills all 32 slots with the same single. Pass the body without its checksum, since that is added
// here.
Bytes k1Block(std::uint8_t block, const Bytes& body) { return blockDump(block).call(BankBody(32, checksummed(body)), nullptr)[0].bytes(); }

}  // namespace

TEST(K1Editor, FetchesOutputsAndNames) {
  const auto editor = editorTruss("K1");
  EXPECT_EQ(editor->displayId(), "K1");
  EXPECT_EQ(editor->paths(), (std::vector<SynthPath>{{global}, {patch}, {perf}, {bank, i(0)}, {bank, i(1)}, {perf, bank}}));
  // The backup is kept beside them, as a composite of the three banks.
  EXPECT_EQ(editor->core().compositeMap().count({backup}), 1u);

  FakeEditor live;
  // Channel 1 must show up in byte 2 of each request and in the program change C1. Patch 5 becomes
  // location 5, while perf 0 becomes 0x40, because multis are numbered from 64.
  live.setPatch({global}, SynthPathInts{{{sp::channel}, 1}, {{sp::patch}, 5}, {{sp::perf}, 0}});
  EXPECT_EQ(k1FetchSteps(*editor, {patch}, live),
            (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x40, 0x01, 0x00, 0x00, 0x03, 0x00, 0x05, 0xF7}, 97}, {{0xC1, 0x05}, -1}}));
  EXPECT_EQ(k1FetchSteps(*editor, {perf}, live),
            (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x40, 0x01, 0x00, 0x00, 0x03, 0x00, 0x40, 0xF7}, 85}, {{0xC1, 0x40}, -1}}));
  // Each pair holds the block's first location and the awaited size: 8 header bytes, 32 bodies
  // with checksum and the closing F7. Singles give 8 + 32 * 88 + 1 = 2825, multis 8 + 32 * 76 + 1
  // = 2441. No program change follows a block request.
  const std::pair<SynthPath, std::pair<std::uint8_t, int>> blocks[] = {
      {{bank, i(0)}, {0x00, 2825}}, {{bank, i(1)}, {0x20, 2825}}, {{perf, bank}, {0x40, 2441}}};
  for (const auto& [path, block] : blocks) {
    EXPECT_EQ(k1FetchSteps(*editor, path, live),
              (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x40, 0x01, 0x01, 0x00, 0x03, 0x00, block.first, 0xF7}, block.second}}))
        << path.stringPath();
  }
  // Neither path has a fetch transform of its own; the backup is gathered from the fetches of its
  // three banks.
  EXPECT_EQ(editor->fetchTransforms().count({global}), 0u);
  EXPECT_EQ(editor->fetchTransforms().count({backup}), 0u);

  // Slot 3 of block i goes alone to location 35.
  SysexBodyData::Bank singles(32, SysexBodyData::single(singleTruss()->core.initBodyData));
  const auto command = midiCommand(k1MidiOut(*editor, {bank, i(1)}), BankChange::patchChange({{3, nullptr}}), SysexBodyData::bank(singles),
                                   live);
  ASSERT_TRUE(command);
  const auto& sent = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first.bytes()[7], 0x23);
  // The pause is in seconds, so this is 150 ms after the message.
  EXPECT_DOUBLE_EQ(sent[0].second, 0.15);
  EXPECT_EQ(editor->midiOuts().size(), 5u);

  const auto& slots = editor->slotTransforms();
  EXPECT_EQ(slots.at({bank, i(0)}).slot(0), "IA-1");
  // Slots count from 0 with eight numbers to a letter: 31 = 3 * 8 + 7 gives D-8, and the prefix
  // tells the block.
  EXPECT_EQ(slots.at({bank, i(1)}).slot(31), "iD-8");
  EXPECT_EQ(slots.at({perf, bank}).slot(0), "A-1");

  // The multi page's two lists of singles, both named A-1 ... D-8.
  const auto& outs = editor->extraParamOuts();
  ASSERT_EQ(outs.size(), 2u);
  for (int block = 0; block < 2; ++block) {
    EXPECT_EQ(outs[static_cast<std::size_t>(block)].first, SynthPath{perf});
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[static_cast<std::size_t>(block)].second.kind);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->bank, (SynthPath{bank, i(block)}));
    // The multi page reads its list of singles from this path, so the last index must stay equal
    // to the part's bank value.
    EXPECT_EQ(names->param, (SynthPath{patch, zv::sp::name, i(block)}));
    std::vector<std::string> bankNames(32, "Init");
    bankNames[9] = "Strings";
    const auto options = bankNameOptions(bankNames, names->nameBlock, nullptr);
    EXPECT_EQ(options.at(0), "A-1: Init");
    EXPECT_EQ(options.at(9), "B-2: Strings");
  }

  // The single plays on the channel of the global settings.
  EXPECT_EQ(editor->channel({patch}, live, 9), 1);
  EXPECT_EQ(editor->channel({perf}, live, 9), 9);
}

TEST(K1Backup, ThreeBlocksReadAndWrittenTogether) {
  const auto& backup = *backupTruss();
  Bytes other = singleTruss()->core.initBodyData;
  // A different name in block i makes the two single blocks distinguishable; with equal contents,
  // swapping them would go unnoticed.
  singleTruss()->setName(other, "Block i");
  const Bytes blockI = k1Block(0x00, singleTruss()->core.initBodyData);
  const Bytes blocki = k1Block(0x20, other);
  const Bytes multis = blockDump(0x40).call(BankBody(32, checksummed(multiTruss()->core.initBodyData)), nullptr)[0].bytes();
  Bytes file = blockI;
  file.insert(file.end(), blocki.begin(), blocki.end());
  file.insert(file.end(), multis.begin(), multis.end());
  // Two single blocks and one multi block: 2825 + 2825 + 2441 = 8091.
  ASSERT_EQ(file.size(), 8091u);
  EXPECT_TRUE(backup.isValidSize(8091));

  // A stray block and a one-patch dump take no part.
  Bytes withStrays = file;
  Bytes stray = blockI;
  // Byte 7 holds the block's first location. The three banks use 0x00, 0x20 and 0x40, so 0x60
  // matches none of them.
  stray[7] = 0x60;
  withStrays.insert(withStrays.end(), stray.begin(), stray.end());
  const Bytes single = singleTruss()->fileData(singleTruss()->core.initBodyData);
  withStrays.insert(withStrays.end(), single.begin(), single.end());
  EXPECT_EQ(backupPath(stray), std::nullopt);
  EXPECT_EQ(backupPath(single), std::nullopt);

  const auto body = backup.fromMidiFn.call(SysexParser::midiMessages(withStrays));
  ASSERT_EQ(body.size(), 3u);
  const auto* blockiBody = body.at({bank, i(1)}).get<SysexBodyData::Bank>();
  ASSERT_TRUE(blockiBody);
  EXPECT_EQ(singleTruss()->getName(*blockiBody->at(0).get<Bytes>()), "Block i");
  // The comparison is with the file before the strays were added, so it shows both that they were
  // dropped and that the blocks come out in the order I, i, multis.
  EXPECT_EQ(joinedBytes(backup.toMidiFn.call(body, nullptr)), file);

  // Only the multis: exactly their one block dump.
  const auto onlyMultis = backupMessages({{SynthPath{perf, bank}, body.at({perf, bank})}});
  ASSERT_EQ(onlyMultis.size(), 1u);
  EXPECT_EQ(onlyMultis[0].bytes(), multis);
  EXPECT_EQ(onlyMultis[0].bytes()[2], 0x00);
}

}  // namespace K1EditorTests
