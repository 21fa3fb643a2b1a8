/*
 * Checks the description of the JD-Xi editor against literal addresses, message bytes, counts and
 * slot names. The helpers reduce what the description yields to plain data: requests() turns a
 * path into the requests of its fetch, sent() turns an outgoing command into messages with pauses,
 * and addressOf() reads the address back out of a message. A FakeEditor stands in for the running
 * editor and supplies the settings and patches that fetches, edits and channels are asked with.
 * Pushes and the backup round trip run on bodies filled from seeds, so that a block landing in the
 * wrong place shows up as a difference. Tests change nothing they share: each builds its own
 * editor or bodies, and requests() works on its own copy of the editor.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiEditor.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiEditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using zv::testing::concat;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;
using MultiSysex = SysexBodyData::MultiSysex;

namespace {

SynthPath at(const char* words) { return SynthPath::parsePath(words); }

const EditorTruss& editorTruss() { return *jdxiEditorTruss(); }

/// An editor whose settings would ask for device 17 if the description let them.
FakeEditor device17() {
  // The setting is there to be ignored: the tests expect device byte 0x10 in the messages made
  // with this editor, so a description that began to read the device setting would fail them.
  FakeEditor editor;
  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 17}});
  return editor;
}

struct Request {
  Bytes bytes;
  bool awaited;
};

/// The steps a fetch of `path` takes: every request, and whether it waits for its reply.
std::optional<std::vector<Request>> requests(const SynthPath& path, FakeEditor editor = device17()) {
  // The editor came in by value, so filling in its trusses leaves the caller's editor as it was.
  editor.trusses = editorTruss().sysexMap();
  const auto steps = editorTruss().fetchSteps(path, editor);
  // A path that has no fetch of its own gives nullopt, which the tests tell apart from a fetch
  // with a wrong number of steps.
  if (!steps) return std::nullopt;
  std::vector<Request> out;
  for (const auto& step : *steps) {
    // A plain send never waits for an answer, so it is recorded as not awaited.
    if (const auto* s = std::get_if<RxMidi::FetchCommand::SendMsg>(&step.kind)) {
      out.push_back({s->message.bytes(), false});
      continue;
    }
    const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind);
    // Any other kind of step stops the test here; skipping it would make the recorded fetch look
    // shorter than it is.
    if (!r) throw std::runtime_error("a fetch step that is no request at " + path.stringPath());
    // A request waits for its reply exactly when it carries an intent; without one the next step
    // follows at once.
    out.push_back({r->message.bytes(), r->intent.has_value()});
  }
  return out;
}

// Builds the expected request independently of the code under test: an eight-byte header ending in
// command 0x11, four address digits, four size digits, the checksum and F7, 18 bytes in all. The
// checksum covers address and size but not the header.
Bytes rq1(const Bytes& address, const Bytes& size) {
  Bytes out{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x11};
  int sum = 0;
  for (const auto* part : {&address, &size}) {
    for (auto b : *part) {
      out.push_back(b);
      sum += b;
    }
  }
  // The checksum brings the sum up to a multiple of 128. For address 19 21 00 00 and size 00 00 50
  // 25 the sum is 25 + 33 + 80 + 37 = 175, 175 % 128 is 47, and 128 - 47 = 81 = 0x51. The outer %
  // 128 matters when the sum already is a multiple: it gives 0 where 128 would not fit in a 7-bit
  // data byte.
  out.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
  out.push_back(0xF7);
  return out;
}

VelkorAddress addressOf(const Bytes& message) { return jdxiSysexWerk().address(message); }

// Searches the outputs in order and takes the first with this path. Throwing on a missing path
// names it in the failure, where a fallback would let a test go on with the wrong output.
const MidiTransform& midiOut(const SynthPath& path) {
  for (const auto& [p, transform] : editorTruss().midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

/// The messages of a command with the pause after each.
std::vector<std::pair<Bytes, double>> sent(const std::optional<RxMidi::Command>& command) {
  // A missing command, or one of a kind not handled below, leaves the list empty, so callers check
  // the size before they index into it.
  std::vector<std::pair<Bytes, double>> out;
  if (!command) return out;
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    for (const auto& [message, pause] : multi->messages) out.emplace_back(message.bytes(), pause);
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    // A single message has no pause of its own and is given 0.0.
    out.emplace_back(one->message.bytes(), 0.0);
  }
  return out;
}

// Gives each block of the werk's map as many bytes as the block is long. Block k draws on (seed +
// k) * 7919, so neighbouring blocks start from different seeds; the unsigned product may wrap
// without harm.
MultiBody seeded(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  for (const auto& entry : werk.map())
    body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++ * 7919u);
  return body;
}

// Slot n starts at seed + n * 70. Slots therefore share no block seed as long as a body has at
// most 70 blocks, so two slots swapped by mistake would not compare equal.
SysexBodyData seededBank(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  SysexBodyData::Bank bank;
  for (std::uint32_t n = 0; n < 128; ++n) bank.push_back(SysexBodyData::multi(seeded(werk, seed + n * 70)));
  return SysexBodyData::bank(std::move(bank));
}

}  // namespace

TEST(JDXiEditor, SeventeenPlacesThenTheFullProgramAndTheBackup) {
  const auto& map = jdxiAddressMap();
  // The rows stand in the order of the map, which the index checks further down rely on. The value
  // for rhythm/partial is an offset inside a kit, not a place in memory: 19 70 00 00 plus 2E 00
  // gives 19 70 2E 00, where the first partial of the kit is fetched.
  const std::pair<const char*, std::int64_t> rows[] = {
      {"global", 0x02000000},         {"perf", 0x18000000},           {"digital/0", 0x19010000},      {"digital/1", 0x19210000},
      {"analog", 0x19420000},         {"rhythm", 0x19700000},         {"rhythm/partial", 0x2E00},     {"bank/perf/0", 0x30000000},
      {"bank/perf/1", 0x31000000},    {"bank/digital/0", 0x60000000}, {"bank/digital/1", 0x61000000}, {"bank/digital/2", 0x62000000},
      {"bank/digital/3", 0x63000000}, {"bank/analog/0", 0x70000000},  {"bank/analog/1", 0x71000000},  {"bank/rhythm/0", 0x50000000},
      {"bank/rhythm/1", 0x54000000},
  };
  // Has to stop the test on a mismatch, since the loop indexes both lists with the same k and a
  // longer map would read past the rows.
  ASSERT_EQ(map.size(), std::size(rows));
  for (std::size_t k = 0; k < map.size(); ++k) {
    EXPECT_EQ(map[k].path, at(rows[k].first)) << k;
    EXPECT_EQ(map[k].address, VelkorAddress(rows[k].second)) << rows[k].first;
  }
  // One werk for both digital tones, one for each kind of bank.
  EXPECT_EQ(map[2].werk, map[3].werk);
  // These comparisons are of pointers, so they ask for the very same werk and not for an equal
  // one. The cast brings the typed pointer to the base type that the map holds.
  EXPECT_EQ(map[2].werk, std::static_pointer_cast<const AnyVelkorSysexTrussWerk>(jdxiDigitalWerk()));
  EXPECT_EQ(map[7].werk, map[8].werk);
  EXPECT_EQ(map[7].werk, std::static_pointer_cast<const AnyVelkorSysexTrussWerk>(jdxiProgramBankWerk()));
  // Rows 15 and 16 are the two kit banks, and row 6 below is the drum partial.
  EXPECT_EQ(map[15].werk, map[16].werk);
  EXPECT_EQ(map[6].werk, std::static_pointer_cast<const AnyVelkorSysexTrussWerk>(jdxiDrumPartialWerk()));

  const auto& truss = editorTruss();
  EXPECT_EQ(truss.displayId(), "JD-Xi");
  EXPECT_EQ(jdxiEditorWerk().displayId(), "JD-Xi");
  ASSERT_EQ(truss.paths().size(), 17u);
  for (std::size_t k = 0; k < map.size(); ++k) EXPECT_EQ(truss.paths()[k], map[k].path) << k;
  // 19 is the 17 places of the address map plus the two composites, the full program and the
  // backup.
  EXPECT_EQ(truss.core().trussMap().size(), 19u);
  EXPECT_EQ(truss.sysexMap().size(), 17u);
  EXPECT_EQ(truss.compositeMap().size(), 2u);
  // The device setting has no truss in this editor, although device17() sets a patch at that path.
  EXPECT_FALSE(truss.sysexMap().count({deviceId}));
  EXPECT_EQ(truss.sysexMap().at({perf}), jdxiProgramWerk()->truss());
  EXPECT_EQ(truss.sysexMap().at(at("digital/1")), jdxiDigitalWerk()->truss());
  EXPECT_EQ(truss.compositeMap().at({extra, perf}), jdxiFullProgramTruss());
  EXPECT_EQ(truss.compositeMap().at({backup}), jdxiBackupTruss());
  EXPECT_TRUE(truss.commandEffects().empty());
  EXPECT_TRUE(truss.setupCommands().empty());
  EXPECT_TRUE(truss.patchParts().empty());
  EXPECT_TRUE(truss.midiInEffects().empty());
}

TEST(JDXiEditor, FetchesWithDeviceByte10) {
  // Written out byte by byte, checksum 0x51 included, so that this request is pinned without the
  // help of rq1().
  EXPECT_EQ(requests(at("digital/1"))->at(0).bytes,
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x11, 0x19, 0x21, 0x00, 0x00, 0x00, 0x00, 0x50, 0x25, 0x51, 0xF7}));
  EXPECT_EQ(requests(at("digital/0"))->at(0).bytes, rq1({0x19, 0x01, 0x00, 0x00}, {0x00, 0x00, 0x50, 0x25}));
  const auto perfFetch = requests({perf});
  ASSERT_EQ(perfFetch->size(), 1u);
  EXPECT_EQ(perfFetch->at(0).bytes,
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x11, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x0C, 0x1C, 0xF7}));
  EXPECT_EQ(requests({global})->at(0).bytes, rq1({0x02, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x2B}));
  // The analog tone's block at 02 00 first, its reply not awaited, then the common block, whose
  // reply ends the fetch.
  const auto analogFetch = requests({analog});
  ASSERT_EQ(analogFetch->size(), 2u);
  EXPECT_EQ(analogFetch->at(0).bytes, rq1({0x19, 0x42, 0x02, 0x00}, {0x00, 0x00, 0x01, 0x11}));
  EXPECT_FALSE(analogFetch->at(0).awaited);
  EXPECT_EQ(analogFetch->at(1).bytes, rq1({0x19, 0x42, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x40}));
  EXPECT_TRUE(analogFetch->at(1).awaited);
  // A bank takes a single request even for analog tones, although one analog tone on its own takes
  // two.
  EXPECT_EQ(requests(at("bank/analog/1"))->size(), 1u);
  EXPECT_EQ(requests(at("bank/perf/1"))->size(), 1u);
  EXPECT_EQ(addressOf(requests(at("bank/perf/1"))->at(0).bytes), VelkorAddress(0x31000000));

  // A drum kit block by block, each request once the last reply is in.
  const auto kit = requests({rhythm});
  // 38 is the kit's common block and 37 partials. The partials run from 2E 00 to 76 00 in steps of
  // 02 00: (0x76 - 0x2E) / 2 + 1 = 37.
  ASSERT_EQ(kit->size(), 38u);
  EXPECT_EQ(kit->at(0).bytes, rq1({0x19, 0x70, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x12}));
  // Index 16 is the checksum, after 8 header bytes, 4 of address and 4 of size. Here 0x19 + 0x70 +
  // 0x12 = 155, 155 % 128 = 27 and 128 - 27 = 101 = 0x65.
  EXPECT_EQ(kit->at(0).bytes[16], 0x65);
  EXPECT_EQ(kit->at(1).bytes, rq1({0x19, 0x70, 0x2E, 0x00}, {0x00, 0x00, 0x01, 0x43}));
  EXPECT_EQ(kit->at(1).bytes[16], 0x05);
  EXPECT_EQ(kit->at(37).bytes, rq1({0x19, 0x70, 0x76, 0x00}, {0x00, 0x00, 0x01, 0x43}));
  EXPECT_EQ(kit->at(37).bytes[16], 0x3D);
  for (const auto& r : *kit) EXPECT_TRUE(r.awaited);

  const auto kits = requests(at("bank/rhythm/1"));
  // All 128 kits are fetched block by block as well, 4864 requests, so kit n begins at index n *
  // 38.
  ASSERT_EQ(kits->size(), 128u * 38);
  EXPECT_EQ(addressOf(kits->front().bytes), VelkorAddress(0x54000000));
  EXPECT_EQ(addressOf(kits->at(38).bytes), VelkorAddress(0x54040000));
  // Kits lie 00 04 00 00 apart and address digits hold 7 bits, so kit 32 is 32 * 4 = 128 steps on
  // and carries into the first digit: 54 becomes 55.
  EXPECT_EQ(addressOf(kits->at(38 * 32).bytes), VelkorAddress(0x55000000));
  // Kit 127 is 127 * 4 = 508 = 3 * 128 + 124 steps on, which gives 57 7C, and its last partial
  // adds 76 00.
  EXPECT_EQ(addressOf(kits->back().bytes), VelkorAddress(0x577C7600));
  EXPECT_EQ(requests(at("bank/rhythm/0"))->size(), 128u * 38);

  // Every row but the drum partial, which has no address of its own.
  for (const auto& row : jdxiAddressMap()) {
    // Going through the whole map rather than a chosen list means that a row added later is held
    // to the same rule.
    const auto fetch = requests(row.path);
    if (row.path == at("rhythm/partial")) {
      EXPECT_FALSE(fetch);
      continue;
    }
    ASSERT_TRUE(fetch) << row.path.stringPath();
    for (const auto& r : *fetch) EXPECT_EQ(r.bytes[2], 0x10) << row.path.stringPath();
  }
  // The 17 rows less the drum partial.
  EXPECT_EQ(editorTruss().fetchTransforms().size(), 16u);
  // The composites have no fetch steps of their own; asking for them here gives nullopt, and their
  // fetch is reached through fetchCommand() below.
  EXPECT_FALSE(requests({extra, perf}));
  EXPECT_FALSE(requests({backup}));

  // The full program and the backup are fetched through their members' own fetches.
  FakeEditor editor = device17();
  // requests() fills in the plain trusses on its own copy, so this editor has to be given them
  // here, together with the composite ones.
  editor.trusses = editorTruss().sysexMap();
  for (const auto& [path, truss] : editorTruss().compositeMap()) editor.compositeTrusses[path] = truss;
  // Lists the parts of a composite fetch in order, each with its number of steps. A missing
  // command and a command of another kind both end in the exception.
  const auto partRequests = [&](const SynthPath& composite) {
    std::vector<std::pair<SynthPath, std::size_t>> out;
    const auto command = editorTruss().fetchCommand(composite, editor);
    const auto* fetch = command ? std::get_if<RxMidi::Command::CompositeFetch>(&command->kind) : nullptr;
    if (!fetch) throw std::runtime_error("no composite fetch of " + composite.stringPath());
    for (const auto& [path, steps] : fetch->parts) out.emplace_back(path, steps.size());
    return out;
  };
  // The order of the parts is checked along with their counts, and the counts match what each
  // part's own fetch gave above: 1, 1, 1, 2 and 38.
  EXPECT_EQ(partRequests({extra, perf}), (std::vector<std::pair<SynthPath, std::size_t>>{
                                             {{perf}, 1}, {at("digital/0"), 1}, {at("digital/1"), 1}, {{analog}, 2}, {{rhythm}, 38}}));
  const auto backupParts = partRequests({backup});
  // Global plus ten banks: two of programs, four of digital tones, two of analog tones and two of
  // kits.
  ASSERT_EQ(backupParts.size(), 11u);
  EXPECT_EQ(backupParts.front(), (std::pair<SynthPath, std::size_t>{{global}, 1}));
  EXPECT_EQ(backupParts[1], (std::pair<SynthPath, std::size_t>{at("bank/perf/0"), 1}));
  EXPECT_EQ(backupParts.back(), (std::pair<SynthPath, std::size_t>{at("bank/rhythm/1"), 128 * 38}));
}

TEST(JDXiEditor, EditsGoOutWithDeviceByte10) {
  const FakeEditor editor = device17();
  const auto& program = *jdxiProgramWerk()->truss();
  // A copy of the initial body, so that setting a value does not touch the werk's own data.
  MultiBody body = program.core.initBodyData;
  program.setValue(body, at("digital/1/level"), 100);
  const auto one = sent(midiCommand(midiOut({perf}), PatchChange::paramsChange(SynthPathInts{{at("digital/1/level"), 100}}),
                                    SysexBodyData::multi(body), program, editor));
  ASSERT_EQ(one.size(), 1u);
  // One changed value goes out as one data byte in a message of 15 bytes: 8 header bytes with
  // command 0x12, 4 of address, the value 0x64 = 100, the checksum and F7. The checksum follows
  // from 0x18 + 0x21 + 0x09 + 0x64 = 166, 166 % 128 = 38 and 128 - 38 = 90 = 0x5A.
  EXPECT_EQ(one[0].first, (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x21, 0x09, 0x64, 0x5A, 0xF7}));

  const MultiBody whole = seeded(*jdxiProgramWerk(), 9);
  const auto all = sent(midiCommand(midiOut({perf}), PatchChange::push(), SysexBodyData::multi(whole), program, editor));
  ASSERT_EQ(all.size(), 56u);
  EXPECT_EQ(addressOf(all.front().first), VelkorAddress(0x18000000));
  EXPECT_EQ(addressOf(all[1].first), VelkorAddress(0x18000016));
  // The last message is not the one with the highest address, as the edit above went to 18 00 21
  // 09. The blocks go out in an order of their own, which must not be taken for address order.
  EXPECT_EQ(addressOf(all.back().first), VelkorAddress(0x18001F00));
  for (const auto& [message, pause] : all) {
    EXPECT_EQ(message[2], 0x10);
    EXPECT_DOUBLE_EQ(pause, 0.03);
  }

  // The second digital tone's edits go to its own place.
  const auto& tone = *jdxiDigitalWerk()->truss();
  MultiBody toneBody = tone.core.initBodyData;
  tone.setValue(toneBody, at("common/tone/level"), 90);
  const auto toneEdit = sent(midiCommand(midiOut(at("digital/1")), PatchChange::paramsChange(SynthPathInts{{at("common/tone/level"), 90}}),
                                         SysexBodyData::multi(toneBody), tone, editor));
  ASSERT_EQ(toneEdit.size(), 1u);
  // The tone's start at 19 21 00 00 plus the level's offset of 0C; the first digital tone would
  // have given 19 01 00 0C.
  EXPECT_EQ(addressOf(toneEdit[0].first), VelkorAddress(0x1921000C));

  for (const auto& [path, transform] : editorTruss().midiOuts()) {
    // Bank outputs are not throttled, the others are throttled by 10.
    EXPECT_EQ(transform.throttle(), path[0] == bank ? 0 : 10) << path.stringPath();
  }
  EXPECT_EQ(editorTruss().midiOuts().size(), 16u);

  // One program of the second bank: its blocks at 31 nn 00 00 plus their offsets.
  const SysexBodyData programs = seededBank(*jdxiProgramWerk(), 40);
  // Slot 70 is 0x46, which becomes the second address digit: 31 46 00 00. The offsets behind it
  // are those of a single program, and the last block again lies at 1F 00.
  const auto slot = sent(midiCommand(midiOut(at("bank/perf/1")), BankChange::patchChange({{70, nullptr}}), programs, editor));
  ASSERT_EQ(slot.size(), 56u);
  EXPECT_EQ(addressOf(slot.front().first), VelkorAddress(0x31460000));
  EXPECT_EQ(addressOf(slot[2].first), VelkorAddress(0x31460100));
  EXPECT_EQ(addressOf(slot.back().first), VelkorAddress(0x31461F00));
  for (const auto& [message, pause] : slot) {
    EXPECT_EQ(message[2], 0x10);
    EXPECT_DOUBLE_EQ(pause, 0.03);
  }
}

TEST(JDXiEditor, PartsPlayOnTheirProgramsChannels) {
  FakeEditor editor;
  // Four different channels, none of them the 14 passed in below, so that a part reading another
  // part's channel or falling back to the argument is noticed.
  editor.setPatch(
      {perf},
      SynthPathInts{{at("digital/0/channel"), 2}, {at("digital/1/channel"), 5}, {at("analog/channel"), 3}, {at("rhythm/channel"), 9}});
  const auto& truss = editorTruss();
  EXPECT_EQ(truss.midiChannels().size(), 5u);
  EXPECT_EQ(truss.channel(at("digital/0"), editor, 14), 2);
  EXPECT_EQ(truss.channel(at("digital/1"), editor, 14), 5);
  EXPECT_EQ(truss.channel({analog}, editor, 14), 3);
  EXPECT_EQ(truss.channel({rhythm}, editor, 14), 9);
  EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Perf>(truss.midiChannels().at({perf}).kind));
  // The program itself has no channel to look up and takes the one passed in.
  EXPECT_EQ(truss.channel({perf}, editor, 14), 14);
  EXPECT_FALSE(truss.midiChannels().count({global}));
  EXPECT_FALSE(truss.midiChannels().count(at("bank/perf/0")));
}

TEST(JDXiEditor, SlotNames) {
  const auto& slots = editorTruss().slotTransforms();
  struct Case {
    const char* path;
    int location;
    const char* name;
  };
  // Programs are named by a letter and 1 to 64, two letters a bank: location 64 of the first bank
  // is 64 / 64 = 1 letter after E and 64 % 64 + 1 = 1, hence F1. User tones count from 301 on
  // through the banks of their kind: digital bank 3, location 127 is 301 + 3 * 128 + 127 = 812.
  // Presets count from 1, and the second digital list goes on at 129. For pgm the location plays
  // no part.
  const Case cases[] = {
      {"bank/perf/0", 0, "E1"},       {"bank/perf/0", 63, "E64"},       {"bank/perf/0", 64, "F1"},
      {"bank/perf/0", 127, "F64"},    {"bank/perf/1", 0, "G1"},         {"bank/perf/1", 127, "H64"},
      {"bank/digital/0", 0, "301"},   {"bank/digital/1", 2, "431"},     {"bank/digital/3", 0, "685"},
      {"bank/digital/3", 127, "812"}, {"bank/analog/1", 5, "434"},      {"bank/rhythm/0", 127, "428"},
      {"preset/digital/0", 0, "1"},   {"preset/digital/0", 127, "128"}, {"preset/digital/1", 0, "129"},
      {"preset/analog", 0, "1"},      {"preset/rhythm", 32, "33"},      {"pgm", 0, "Program"},
      {"pgm", 77, "Program"},
  };
  for (const auto& c : cases) EXPECT_EQ(slots.at(at(c.path)).slot(c.location), c.name) << c.path << " " << c.location;
  EXPECT_EQ(slots.size(), 15u);

  // Throws when the slots at the path are not presets, so a wrong kind is reported with its path.
  const auto presetNames = [&](const char* path) {
    const auto* preset = std::get_if<MemSlot::Transform::Preset>(&slots.at(at(path)).kind);
    if (!preset) throw std::runtime_error(std::string("no preset slots at ") + path);
    return preset->names;
  };
  // Takes the list by value so that begin and end belong to one object even when a temporary is
  // passed in.
  const auto names = [](auto list) { return std::vector<std::string>(list.begin(), list.end()); };
  // Preset slots must show the same names, in the same order, as the program's own parts offer.
  EXPECT_EQ(presetNames("preset/digital/0"), names(Program::Digital1Part::presetNames()));
  EXPECT_EQ(presetNames("preset/digital/1"), names(Program::Digital2Part::presetNames()));
  EXPECT_EQ(presetNames("preset/digital/1").size(), 128u);
  EXPECT_EQ(presetNames("preset/analog"), names(Program::AnalogPart::presetNames()));
  EXPECT_EQ(presetNames("preset/rhythm"), names(Program::DrumPart::presetNames()));
  EXPECT_EQ(presetNames("pgm"), std::vector<std::string>{"--"});
  for (const char* user : {"bank/perf/0", "bank/digital/2", "bank/rhythm/1"}) {
    EXPECT_TRUE(std::holds_alternative<MemSlot::Transform::User>(slots.at(at(user)).kind)) << user;
  }
}

TEST(JDXiEditor, TheProgramGetsTheUserToneNames) {
  const auto& outs = editorTruss().extraParamOuts();
  // The number in a parameter such as digital/3/name counts user banks, not parts: the program has
  // two digital parts but there are four digital banks.
  const std::pair<const char*, const char*> lists[] = {
      {"bank/digital/0", "digital/0/name"}, {"bank/digital/1", "digital/1/name"}, {"bank/digital/2", "digital/2/name"},
      {"bank/digital/3", "digital/3/name"}, {"bank/analog/0", "analog/0/name"},   {"bank/analog/1", "analog/1/name"},
      {"bank/rhythm/0", "rhythm/0/name"},   {"bank/rhythm/1", "rhythm/1/name"},
  };
  ASSERT_EQ(outs.size(), std::size(lists));
  for (std::size_t k = 0; k < outs.size(); ++k) {
    EXPECT_EQ(outs[k].first, SynthPath{perf}) << k;
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[k].second.kind);
    // Stops the test before the null pointer would be used on the next lines.
    ASSERT_TRUE(names) << k;
    EXPECT_EQ(names->bank, at(lists[k].first));
    EXPECT_EQ(names->param, at(lists[k].second));
    // label() below calls this function, so its presence is settled first.
    ASSERT_TRUE(names->nameBlock) << k;
  }
  const auto label = [&](std::size_t k, int location, const std::string& name) {
    return std::get<ParamOutTransform::BankNames>(outs[k].second.kind).nameBlock(location, name);
  };
  // The number before the name is the slot name of that bank and location. outs[5] is the second
  // analog bank, so location 0 is 301 + 128 = 429; outs[7] is the second kit bank, so location 1
  // is 430.
  EXPECT_EQ(label(0, 0, "Soft Pad"), "301: Soft Pad");
  EXPECT_EQ(label(1, 2, "Night Lead"), "431: Night Lead");
  EXPECT_EQ(label(3, 127, "Last"), "812: Last");
  EXPECT_EQ(label(5, 0, "Bass"), "429: Bass");
  EXPECT_EQ(label(7, 1, "Kit"), "430: Kit");
  const auto options = bankNameOptions({"Alpha", "Beta", "Gamma"}, std::get<ParamOutTransform::BankNames>(outs[1].second.kind).nameBlock,
                                       nullptr);
  // The position in the list serves as the location: the third name has location 2, and in the
  // second digital bank that is 301 + 128 + 2 = 431.
  EXPECT_EQ(options.at(2), "431: Gamma");
}

TEST(JDXiBackup, GlobalAndEveryUserBankWrittenAndReadBack) {
  const auto& backup = *jdxiBackupTruss();
  const std::vector<SynthPath> parts{{global},
                                     at("bank/perf/0"),
                                     at("bank/perf/1"),
                                     at("bank/digital/0"),
                                     at("bank/digital/1"),
                                     at("bank/digital/2"),
                                     at("bank/digital/3"),
                                     at("bank/analog/0"),
                                     at("bank/analog/1"),
                                     at("bank/rhythm/0"),
                                     at("bank/rhythm/1")};
  ASSERT_EQ(backup.trussMap().size(), parts.size());
  // The order counts too: it is the order in which the backup lists its members.
  for (std::size_t k = 0; k < parts.size(); ++k) EXPECT_EQ(backup.trussMap()[k].first, parts[k]) << k;

  MultiSysex body{{{global}, SysexBodyData::multi(seeded(*jdxiGlobalWerk(), 1))}};
  body[at("bank/perf/0")] = seededBank(*jdxiProgramWerk(), 100);
  body[at("bank/perf/1")] = seededBank(*jdxiProgramWerk(), 20000);
  // Banks start 9000 seeds apart. The last slot of a bank starts at 127 * 70 = 8890, which leaves
  // 110 seeds for its blocks before the next bank begins, so no two of these banks are filled
  // alike.
  for (int n = 0; n < 4; ++n)
    body[SynthPath{bank, digital, i(n)}] = seededBank(*jdxiDigitalWerk(), 40000 + 9000 * static_cast<std::uint32_t>(n));
  for (int n = 0; n < 2; ++n)
    body[SynthPath{bank, analog, i(n)}] = seededBank(*jdxiAnalogWerk(), 80000 + 9000 * static_cast<std::uint32_t>(n));
  for (int n = 0; n < 2; ++n)
    body[SynthPath{bank, rhythm, i(n)}] = seededBank(*jdxiDrumKitWerk(), 100000 + 9000 * static_cast<std::uint32_t>(n));

  // The backup is written without an editor, and its messages still carry device byte 0x10.
  const MidiMessages ours = backup.toMidi(SysexBodyData::multiSysex(body), nullptr);
  const Bytes file = concat(ours);
  // Stops the test early, as the sizes checked at the end are built on this total.
  ASSERT_EQ(file.size(), 3114553u);
  for (const auto& m : ours) ASSERT_EQ(m.bytes()[2], 0x10);
  EXPECT_EQ(backup.fromMidi(ours), SysexBodyData::multiSysex(body));

  // The instrument's own dump: its programs without our repeated vocal effect switch.
  MidiMessages dump;
  for (const auto& m : ours) {
    // A message of 15 bytes carries a single data byte, and bytes 10 and 11 are the last two
    // address digits. Both have to match, as a program has other blocks of one byte.
    const Bytes bytes = m.bytes();
    // The switch sits at 00 00 00 16 of each program; the one-byte spare blocks at 00 00 1n 00.
    if (bytes.size() != 15 || bytes[10] != 0x00 || bytes[11] != 0x16) dump.push_back(m);
  }
  // One message of 15 bytes is gone for each of the 2 * 128 programs: 256 * 15 = 3840, and 3114553
  // - 3840 = 3110713. The total thus also shows that the filter took out nothing else.
  EXPECT_EQ(concat(dump).size(), 3110713u);
  // The same body has to come back although 256 messages are missing, so no value in it may depend
  // on the switch messages alone.
  EXPECT_EQ(backup.fromMidi(dump), SysexBodyData::multiSysex(body));

  // The two lengths are accepted as exact values and not as the ends of a range: one byte more
  // than either is refused.
  for (const auto& [size, valid] :
       std::vector<std::pair<int, bool>>{{3114553, true}, {3110713, true}, {3110714, false}, {3114554, false}}) {
    EXPECT_EQ(backup.isValidSize(size), valid) << size;
  }
}

}  // namespace JDXiEditorTests
