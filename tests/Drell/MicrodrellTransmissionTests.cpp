// What an edit of a microDrell program or bank sends: NRPNs with their scaled values, assigned
// controllers read from the editor's global, the program dump where neither applies, and the
// bank always whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellTransmissionTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Drell::Microdrell::Voice;
using zv::testing::FakeEditor;
using Sent = std::vector<std::pair<Bytes, int>>;

namespace {

const SinglePatchTruss& program() { return *Voice::patchTruss(); }

// Returns null instead of throwing, since a path without a parameter is itself one of the cases
// under test and must lead to the program dump.
const Parm* parmAt(const SynthPath& path) {
  const auto& parms = Voice::parms();
  const auto it = std::find_if(parms.begin(), parms.end(), [&](const Parm& p) { return p.path == path; });
  return it == parms.end() ? nullptr : &*it;
}

// The status byte 0xB0 is a control change on the first channel. Numbers and values are only cut
// to 8 bits, so callers must pass 0 to 127 to get a valid message.
Bytes cc(int number, int value) { return {0xB0, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)}; }

/// An editor whose global assigns controller 8 + k to control slot k (so slot 12 is CC 20).
FakeEditor editorWithGlobal() {
  FakeEditor editor;
  SynthPathInts assigned;
  // The controller numbers expected below follow from this rule: slot 0 is CC 8, slot 3 is CC 11
  // and slot 29 is CC 37.
  for (int k = 0; k < Drell::Microdrell::Global::controlSlotCount; ++k) assigned.set({ctrl, i(k)}, 8 + k);
  editor.setPatch({global}, assigned);
  return editor;
}

// The messages are built from the initial program, not from one with the value written into it. A
// fallback to the dump therefore gives the same bytes whatever value is passed, and can be
// compared with one constant. The pause of 10 is checked on each call.
std::vector<Bytes> sentFor(const AnySynthEditor& editor, const SynthPath& path, const Parm* parm, int value) {
  const auto [builder, pause] = Voice::paramMidiFn(editor, path, parm, value);
  EXPECT_EQ(pause, 10) << path.stringPath();
  std::vector<Bytes> out;
  for (const auto& m : builder.call(program().core.initBodyData, &editor)) out.push_back(m.bytes());
  return out;
}

// No command gives an empty list, which the bank's name change relies on. A command of another
// kind than SendMulti makes std::get throw, which fails the test.
Sent messagesOf(const std::optional<RxMidi::Command>& command) {
  Sent out;
  if (!command) return out;
  // Pauses are held in seconds. Adding 0.5 before the cast rounds to the nearest millisecond, so
  // that 0.01 s compares as 10 even if the product falls just below it.
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages)
    out.emplace_back(m.bytes(), static_cast<int>(pause * 1000 + 0.5));
  return out;
}

}  // namespace

TEST(MicrodrellTransmission, EachParameterSendsItsNrpnControllerOrTheDump) {
  const FakeEditor editor = editorWithGlobal();
  // The file form carries channel 0 in its header, so it can only equal a sent dump while the
  // editor is on that channel.
  const std::vector<Bytes> dump{program().fileData(program().core.initBodyData)};
  ASSERT_EQ(dump[0].size(), 297u);

  struct Case {
    SynthPath path;
    int value;
    std::vector<Bytes> sent;  // empty: the program dump
  };
  // An NRPN selects its number with CC 99 and CC 98 and then sets the value with CC 6, so the
  // order of the three matters. The number is split at 8 bits: 1024, the vocoder filter's
  // modulation source, is 4 * 256 + 0 and goes out as 4 and 0.
  const auto nrpn = [](int high, int low, int data) { return std::vector<Bytes>{cc(99, high), cc(98, low), cc(6, data)}; };
  // CC 95 selects the timbre before a slot's controller, 0 for timbre 1 and 2 for timbre 2;
  // vocoder parameters go without it. Lists are spread over the 7-bit range by a fixed step: patch
  // source 3 gives 3 * 16 = 48, wave 2 of three gives 2 * 63 = 126. Semitones are stored around
  // 64, so 40, 64 and 88 stand for -24, 0 and +24 and are sent as 0, 63 and 126.
  const std::vector<Case> cases{
      {{arp, on}, 1, nrpn(0, 2, 64)},
      {{arp, latch}, 1, nrpn(0, 4, 64)},
      {{arp, type}, 5, nrpn(0, 7, 110)},
      {{arp, range}, 2, nrpn(0, 3, 2)},
      {{arp, gate, sp::time}, 1, nrpn(0, 10, 2)},
      {{arp, gate, sp::time}, 50, nrpn(0, 10, 64)},
      {{arp, gate, sp::time}, 100, nrpn(0, 10, 127)},
      {{vocoder, filter, mod, src}, 3, nrpn(4, 0, 48)},
      // Patch routings carry numbers shared by both timbres: no timbre select before them.
      {{tone, i(1), patch, i(0), src}, 3, nrpn(4, 0, 48)},
      {{tone, i(1), cutoff}, 100, {cc(95, 2), cc(20, 100)}},
      {{tone, i(0), cutoff}, 100, {cc(95, 0), cc(20, 100)}},
      {{vocoder, cutoff}, 100, {cc(20, 100)}},
      {{tone, i(0), osc, i(1), semitone}, 64, {cc(95, 0), cc(14, 63)}},
      {{tone, i(0), osc, i(1), semitone}, 40, {cc(95, 0), cc(14, 0)}},
      {{tone, i(0), osc, i(1), semitone}, 88, {cc(95, 0), cc(14, 126)}},
      {{tone, i(0), lfo, i(0), sp::sync, note}, 14, {cc(95, 0), cc(37, 126)}},
      {{tone, i(0), osc, i(0), wave, mode}, 5, {cc(95, 0), cc(9, 80)}},
      {{tone, i(1), osc, i(1), wave}, 2, {cc(95, 2), cc(12, 126)}},
      // 3 is outside the three waves (189 scaled): the top, not 189 cut to 7 bits.
      {{tone, i(1), osc, i(1), wave}, 3, {cc(95, 2), cc(12, 127)}},
      {{delay, sp::time}, 20, {}},
      {{delay, sp::sync, note}, 14, {}},
      {{tone, i(0), cutoff, cutoff}, 20, {}},
  };
  for (const auto& c : cases) {
    const Parm* parm = parmAt(c.path);
    EXPECT_EQ(sentFor(editor, c.path, parm, c.value), c.sent.empty() ? dump : c.sent) << c.path.stringPath() << " " << c.value;
  }
  // Confirms that the last case above really passed a null parameter, so its dump comes from the
  // missing parameter and not from one without slot and number.
  EXPECT_EQ(parmAt({tone, i(0), cutoff, cutoff}), nullptr);

  // Without a global there is no controller to assign: the whole program goes.
  const FakeEditor bare;
  EXPECT_EQ(sentFor(bare, {tone, i(1), cutoff}, parmAt({tone, i(1), cutoff}), 100), dump);
  // An NRPN needs no global.
  EXPECT_EQ(sentFor(bare, {arp, on}, parmAt({arp, on}), 1), nrpn(0, 2, 64));

  FakeEditor onChannel5 = editorWithGlobal();
  onChannel5.channel = 5;
  // The channel counts from zero and goes into the low four bits of the status byte, so 5 turns
  // 0xB0 into 0xB5.
  EXPECT_EQ(sentFor(onChannel5, {vocoder, cutoff}, parmAt({vocoder, cutoff}), 7), (std::vector<Bytes>{{0xB5, 20, 7}}));
}

TEST(MicrodrellTransmission, DelaySyncNoteOnASlotSpreadsItsNotes) {
  // The instrument's own delay sync note has no slot; one that had would spread its 15 notes.
  const FakeEditor editor = editorWithGlobal();
  // The last argument puts slot 3 under key 0, which the editor's global assigns to CC 8 + 3 = 11.
  // Each note is worth 9 steps: note 1 sends 9 and note 14 sends 126.
  const Parm slotted = Parm::make(std::nullopt, {delay, sp::sync, note}, 19, std::nullopt, IntRange{0, 3}, {{0, 3}});
  EXPECT_EQ(sentFor(editor, slotted.path, &slotted, 14), (std::vector<Bytes>{cc(11, 126)}));
  EXPECT_EQ(sentFor(editor, slotted.path, &slotted, 1), (std::vector<Bytes>{cc(11, 9)}));
}

TEST(MicrodrellTransmission, TablesAreMonotoneAndCoverTheirRanges) {
  // Equal neighbours are allowed: the order must not fall, but a value may fill several positions,
  // as when a table has more positions than values.
  for (const auto* table : {&Voice::gateTimeTable, &Voice::semitoneTable}) EXPECT_TRUE(std::is_sorted(table->begin(), table->end()));
  // Each gate time from 0 to 100, and below each semitone from -24 to +24, must occur in its
  // table; otherwise that setting would have no position to stand for it.
  for (int t = 0; t <= 100; ++t)
    EXPECT_NE(std::find(Voice::gateTimeTable.begin(), Voice::gateTimeTable.end(), t), Voice::gateTimeTable.end()) << t;
  for (int s = -24; s <= 24; ++s)
    EXPECT_NE(std::find(Voice::semitoneTable.begin(), Voice::semitoneTable.end(), s), Voice::semitoneTable.end()) << s;
}

TEST(MicrodrellTransmission, ProgramEditsCoalesceAndBanksGoWhole) {
  EXPECT_EQ(Voice::midiTransform().throttle(), 100);
  EXPECT_EQ(Voice::bankMidiTransform().throttle(), 100);
  const FakeEditor editor = editorWithGlobal();
  const Bytes body = program().core.initBodyData;
  const Sent dump{{program().fileData(body), 10}};
  // Runs one change through the program's transform with the same body each time, so the results
  // differ only by the kind and size of the change.
  const auto sentProgram = [&](const PatchChange& change) {
    return messagesOf(midiCommand(Voice::midiTransform(), change, SysexBodyData::single(body), program(), editor));
  };

  // Three controllers and four NRPNs of three messages each.
  const std::vector<SynthPath> knobs{{vocoder, cutoff}, {vocoder, reson}, {vocoder, filter, mod, amt}, {arp, range},
                                     {arp, type},       {arp, on},        {arp, gate, sp::time},       {vocoder, amp, level}};
  SynthPathInts seven;
  // Stops one short of the list. The eighth knob is held back for the step that crosses the limit.
  for (std::size_t k = 0; k < 7; ++k) seven.set(knobs[k], 1);
  const Sent sevenSent = sentProgram(PatchChange::paramsChange(seven));
  // Three controllers plus 4 * 3 NRPN messages make 15. The controllers all belong to the vocoder,
  // so no timbre select adds to the count.
  EXPECT_EQ(sevenSent.size(), 15u);
  for (const auto& [bytes, pause] : sevenSent) {
    EXPECT_EQ(bytes.size(), 3u);
    EXPECT_EQ(pause, 10);
  }
  SynthPathInts eight = seven;
  eight.set(knobs[7], 1);
  // Seven changed parameters still go one by one; the eighth switches the whole edit to a single
  // program dump.
  EXPECT_EQ(sentProgram(PatchChange::paramsChange(eight)), dump);
  // A name has neither a number nor a slot, so it can only travel in the dump.
  EXPECT_EQ(sentProgram(PatchChange::nameChange({}, "Bells")), dump);

  const auto& bankTruss = *Voice::bankTruss();
  BankBody bank(Voice::programCount, body);
  // Makes one program differ from the others. It must come before the entries are built below, so
  // that they carry the new name.
  program().setName(bank[3], "Three");
  std::vector<SysexBodyData> entries;
  for (const auto& b : bank) entries.push_back(SysexBodyData::single(b));
  const auto sentBank = [&](const BankChange& change) {
    return messagesOf(midiCommand(Voice::bankMidiTransform(), change, SysexBodyData::bank(entries), editor));
  };
  // The expected bytes come from the bank truss itself, so the length and the fifth byte, 0x4C
  // where a single program has 0x40, are checked separately below.
  const Sent whole{{joinedBytes(bankTruss.toMidiFn.call(bank, &editor)), 10}};
  ASSERT_EQ(whole[0].first.size(), static_cast<std::size_t>(Voice::bankDumpCount));
  EXPECT_EQ(whole[0].first[4], 0x4C);
  // What is sent comes from the entries passed beside the change, not from the change. That is why
  // null patches do here and why a patch change, a swap and a replacement all give the same bytes.
  EXPECT_EQ(sentBank(BankChange::patchChange({{3, nullptr}})), whole);
  EXPECT_EQ(sentBank(BankChange::patchSwap(3, 100)), whole);
  EXPECT_EQ(sentBank(BankChange::replace(nullptr)), whole);
  // Renaming the bank sends nothing, since the bank dump is made of its programs alone.
  EXPECT_TRUE(sentBank(BankChange::nameChange("My Bank")).empty());
}

}  // namespace MicrodrellTransmissionTests
