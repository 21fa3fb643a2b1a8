// The volca FM2 module: its editor (paths, slot-by-slot fetches, slot dumps, slot names,
// channel), its backup and sidebar, and the whole module fetching both banks from a fake
// instrument.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ModuleText.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFM2ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::FakeEditor;
namespace FM2 = Drell::VolcaFM2;

namespace {

const BasicModuleTruss& fm2() { return *FM2::Module::truss(); }

struct FetchStep {
  Bytes message;
  std::optional<int> awaited;  // the reply size a request waits for; none for a plain send
};

// Asks the editor truss for its fetch steps with a fake editor that knows only the channel and the
// sysex trusses, then flattens them to bytes and reply sizes. When the truss has no steps for the
// path the result is empty, so callers check the size before using front or back. Steps that are
// neither a request nor a plain send are left out and do not add to the count.
std::vector<FetchStep> fetchSteps(const SynthPath& path, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  editor.trusses = fm2().editorTruss()->sysexMap();
  const auto steps = fm2().editorTruss()->fetchSteps(path, editor);
  std::vector<FetchStep> out;
  if (!steps) return out;
  for (const auto& s : *steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind)) {
      out.push_back({r->message.bytes(), r->intent ? std::optional<int>(r->intent->count()) : std::nullopt});
    } else if (const auto* m = std::get_if<RxMidi::FetchCommand::SendMsg>(&s.kind)) {
      out.push_back({m->message.bytes(), std::nullopt});
    }
  }
  return out;
}

// The channel is the stored one, counted from 0, and is added to 0x30: channel 2 gives 0x32. It
// has to stay within 0 to 15, or the sum leaves the 0x3n range. With an empty tail the result is
// just the six header bytes, which the tests below use to compare the start of a message.
Bytes fm2Msg(std::uint8_t chan, std::initializer_list<std::uint8_t> tail) {
  Bytes out{0xF0, 0x42, static_cast<std::uint8_t>(0x30 + chan), 0x00, 0x01, 0x2F};
  out.insert(out.end(), tail);
  return out;
}

Bytes joinedBytes(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(VolcaFM2Module, DescribesTheModuleAndItsEditor) {
  EXPECT_EQ(fm2().productId(), "drell.volcafm2");
  EXPECT_EQ(fm2().model(), "Volca FM2");
  // Both calls must give the same object, because fm2() hands out a reference without keeping the
  // pointer it came from.
  EXPECT_EQ(FM2::Module::truss(), FM2::Module::truss());
  EXPECT_EQ(zv::testing::sidebarText(fm2()),
            "[] Global@/global Voice@/patch Sequence@/perf Full Perf@/extra/perf[Banks] Voice Bank@/bank Seq Bank@/perf/bank[Backup] "
            "Backup@/backup");
  EXPECT_EQ(fm2().colorGuide(), (std::vector<std::string>{"#6fadd6", "#d0a76c", "#3b44bb", "#eb0f32"}));
  ASSERT_TRUE(fm2().dirMap());
  EXPECT_EQ(fm2().dirMap()->at({perf}), "Sequence");
  EXPECT_EQ(fm2().dirMap()->at({bank}), "Voice Bank");
  EXPECT_EQ(fm2().dirMap()->size(), 2u);

  const auto& editor = *fm2().editorTruss();
  EXPECT_EQ(editor.displayId(), "Volca FM2");
  EXPECT_EQ(editor.sysexMap().size(), 5u);
  // The map has to hold the same truss object that the accessor returns; an equal copy would not
  // pass.
  EXPECT_EQ(editor.sysexMap().at({global}), FM2::Global::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({perf}), FM2::Sequence::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({perf, bank}), FM2::Sequence::bankTruss());
  EXPECT_EQ(editor.core().compositeMap().size(), 2u);
  EXPECT_EQ(editor.core().compositeMap().at({backup}), FM2::Module::backupTruss());
  EXPECT_EQ(editor.core().compositeMap().at({extra, perf}), FM2::Sequence::fullRefTruss());
  ASSERT_EQ(editor.midiOuts().size(), 4u);
  // Order matters here: the slot dump test below picks the bank transforms by position, 2 for
  // voices and 3 for sequences.
  EXPECT_EQ(editor.midiOuts()[2].first, (SynthPath{bank}));
  EXPECT_EQ(editor.midiOuts()[3].first, (SynthPath{perf, bank}));
  EXPECT_EQ(editor.midiOuts()[2].second.throttle(), 0);
  FakeEditor live;
  // The channel comes from the value stored in the global patch, so voice and sequence both follow
  // it. The stored 2 comes back as 2, with no shift to the channel number a player would see.
  live.setPatch({global}, SynthPathInts{{{channel}, 2}});
  EXPECT_EQ(editor.channel({patch}, live, 0), 2);
  EXPECT_EQ(editor.channel({perf}, live, 0), 2);
  const auto& slots = editor.slotTransforms().at({bank});
  EXPECT_EQ(slots.slot(0), "Int-0");
  EXPECT_EQ(slots.slot(10), "Int-10");
  EXPECT_EQ(slots.slot(63), "Int-63");
  EXPECT_EQ(editor.slotTransforms().count({perf, bank}), 0u);
}

TEST(VolcaFM2Module, FetchesAskSlotBySlotOnTheBasicChannel) {
  struct Case {
    SynthPath path;
    std::size_t count;
    Bytes first, last;
    int awaited;
  };
  // First and last requests pin the slot range as well as the count: 64 voices run from 0x00 to
  // 0x3F and 16 sequences from 0x00 to 0x0F. The current voice and sequence are a single request
  // without a slot byte, so first and last are the same message.
  const Case cases[] = {
      {{patch}, 1, fm2Msg(0, {0x12, 0xF7}), fm2Msg(0, {0x12, 0xF7}), FM2::Voice::dumpCount},
      {{perf}, 1, fm2Msg(0, {0x10, 0xF7}), fm2Msg(0, {0x10, 0xF7}), FM2::Sequence::dumpCount},
      // A slot's reply is awaited at the size of a slot dump, one byte longer than the current dump.
      {{bank}, 64, fm2Msg(0, {0x1E, 0x00, 0xF7}), fm2Msg(0, {0x1E, 0x3F, 0xF7}), FM2::Voice::dumpCount + 1},
      {{perf, bank}, 16, fm2Msg(0, {0x1C, 0x00, 0xF7}), fm2Msg(0, {0x1C, 0x0F, 0xF7}), FM2::Sequence::dumpCount + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const auto steps = fetchSteps(c.path, 0);
    ASSERT_EQ(steps.size(), c.count);
    EXPECT_EQ(steps.front().message, c.first);
    EXPECT_EQ(steps.back().message, c.last);
    // A step with no awaited size fails here too, so each step has to be a request that waits for
    // a reply and not a plain send.
    for (const auto& s : steps) EXPECT_EQ(s.awaited, c.awaited);
    // On channel 3 (stored 2) every request carries it.
    for (const auto& s : fetchSteps(c.path, 2)) EXPECT_EQ(Bytes(s.message.begin(), s.message.begin() + 6), fm2Msg(2, {}));
  }
}

TEST(VolcaFM2Module, AnEditedSlotGoesAsItsSlotDump) {
  const auto& outs = fm2().editorTruss()->midiOuts();
  struct Case {
    const MidiTransform* transform;
    std::shared_ptr<const SomeBankTruss<SinglePatchTruss>> truss;
    int slot;
    std::size_t size;
    std::uint8_t cmd;
  };
  // The sizes are plain numbers and not built from dumpCount, so a change to that constant cannot
  // shift the expected length along with the sent one.
  const Case cases[] = {
      {&outs[2].second, FM2::Voice::bankTruss(), 10, 169, 0x4E},
      {&outs[3].second, FM2::Sequence::bankTruss(), 15, 2204, 0x4C},
  };
  for (const auto& c : cases) {
    const auto& patchTruss = *c.truss->patchTruss;
    BankBody bodies(static_cast<std::size_t>(c.truss->patchCount()), patchTruss.core.initBodyData);
    // The other slots keep the initial body, so this mark is what tells the edited slot apart when
    // the dump is read back at the end.
    bodies[static_cast<std::size_t>(c.slot)][0] = 0x55;
    std::vector<SysexBodyData> entries;
    for (const auto& b : bodies) entries.push_back(SysexBodyData::single(b));
    FakeEditor editor;
    editor.channel = 2;
    // The change names the slot but carries a null patch, so the bytes sent can only come from the
    // bank body passed beside it.
    const auto command = midiCommand(*c.transform, BankChange::patchChange({{c.slot, nullptr}}), SysexBodyData::bank(entries), editor);
    ASSERT_TRUE(command);
    const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
    ASSERT_EQ(messages.size(), 1u);
    const Bytes sent = messages[0].first.bytes();
    ASSERT_EQ(sent.size(), c.size);
    // For voice slot 10 on stored channel 2 the start is F0 42 32 00 01 2F 4E 0A: header, function
    // byte, slot.
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 8), fm2Msg(2, {c.cmd, static_cast<std::uint8_t>(c.slot)}));
    // The pause after the message is in seconds, so this is 200 ms.
    EXPECT_DOUBLE_EQ(messages[0].second, 0.2);
    // The dump reads back as the slot's body.
    EXPECT_EQ(patchTruss.bodyData(sent), bodies[static_cast<std::size_t>(c.slot)]);
  }
}

TEST(VolcaFM2Module, TheBackupFilesSlotDumpsByFunctionByte) {
  const auto& backup = *FM2::Module::backupTruss();
  EXPECT_EQ(backup.trussPaths(), (std::vector<SynthPath>{{bank}, {perf, bank}}));
  const auto& voices = *FM2::Voice::bankTruss();
  const auto& seqs = *FM2::Sequence::bankTruss();
  BankBody voiceBodies(64, voices.patchTruss->core.initBodyData);
  // One marked slot in each bank, at a different position, shows that bodies return to their own
  // slots and not just that the right number came back.
  voiceBodies[3][0] = 7;
  BankBody seqBodies(16, seqs.patchTruss->core.initBodyData);
  seqBodies[9][9] = 12;
  const Bytes voiceFile = voices.fileData(voiceBodies);
  const Bytes seqFile = seqs.fileData(seqBodies);
  // A complete message that ends before the 0x2F and the function byte, so there is nothing to
  // file it by. It must neither add an entry nor disturb the dumps around it.
  const Bytes stray{0xF0, 0x42, 0x30, 0x00, 0x01, 0xF7};
  // The sequences come first, the reverse of the order in trussPaths, so a backup that split the
  // data by position would put the banks in the wrong places.
  const Bytes data = joinedBytes({seqFile, stray, voiceFile});
  const auto body = backup.bodyData(data);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body.at({bank}), voices.sysexBodyData(voiceBodies));
  EXPECT_EQ(body.at({perf, bank}), seqs.sysexBodyData(seqBodies));
}

namespace {

constexpr std::int32_t fm2SynthId = 61;

// Answers each slot request with that slot's dump, its first body byte the slot number.
struct FM2Run : OmberlyFixtures::ModuleRun {
  // Counts replies given, not messages received, and is not reset between fetches.
  int answered = 0;

  FM2Run() : OmberlyFixtures::ModuleRun(FM2::Module::truss(), "5B0C2E61-3D47-4A8F-9C15-7E2A64B0D981", fm2SynthId) {
    // The lambda keeps a pointer to this object, so a run has to stay where it was constructed.
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      // A slot request is nine bytes: six of header, the function byte, the slot and F7. The size
      // is tested first, which keeps the reads at 6 and 7 in bounds. Requests on a channel other
      // than stored 0 get no answer.
      if (message.size() != 9 || Bytes(message.begin(), message.begin() + 6) != fm2Msg(0, {})) return {};
      const std::uint8_t slot = message[7];
      if (message[6] == 0x1E) {
        Bytes body = FM2::Voice::patchTruss()->core.initBodyData;
        body[0] = slot;
        ++answered;
        return {FM2::slotDumpMsg(slot, 0x4E, FM2::Voice::dumpCount).call(body, nullptr).at(0).bytes()};
      }
      if (message[6] == 0x1C) {
        Bytes body = FM2::Sequence::patchTruss()->core.initBodyData;
        // In a sequence the slot number goes into byte 9, which the test reads back as the
        // program; in a voice, byte 0 reads back as the first rate of op 5.
        body[9] = slot;
        ++answered;
        return {FM2::slotDumpMsg(slot, 0x4C, FM2::Sequence::dumpCount).call(body, nullptr).at(0).bytes()};
      }
      return {};
    };
  }
};

}  // namespace

// Runs the whole path for each bank: the fetch sends its requests, the fake instrument answers
// them one at a time, and the bank is read from the editor afterwards. Since each reply carries
// its own slot number as a value, a dump stored in the wrong slot shows up as a wrong number.
TEST(VolcaFM2ModuleRun, BothBanksComeSlotBySlot) {
  FM2Run run;
  run.editor().fetch({bank});
  run.play(20000ms);
  // Not before all 64: 31 slot dumps are as long as a TX802 bank, which files may be.
  EXPECT_EQ(run.answered, 64);
  const auto voices = run.editor().bank({bank});
  ASSERT_TRUE(voices);
  for (int s : {0, 10, 63}) EXPECT_EQ(voices->patch(s)->value({op, i(5), rate, i(0)}), s) << s;

  run.editor().fetch({perf, bank});
  run.play(20000ms);
  // The counter carries on from the first fetch: 64 voices plus 16 sequences.
  EXPECT_EQ(run.answered, 80);
  const auto seqs = run.editor().bank({perf, bank});
  ASSERT_TRUE(seqs);
  for (int s : {1, 15}) EXPECT_EQ(seqs->patch(s)->value({pgm}), s) << s;
}

}  // namespace VolcaFM2ModuleTests
