// The minilogue module: what program edits send (control changes or the dump), what bank
// changes send, how global, program and bank are fetched, and the sidebar and editor paths.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MinilogueModuleTests {

using namespace zv;
using namespace zv::sp;
namespace Minilogue = Drell::Minilogue;
namespace Voice = Drell::Minilogue::Voice;
using zv::testing::FakeEditor;
using Sent = zv::testing::SentMessages;

namespace {

const SinglePatchTruss& program() { return *Voice::patchTruss(); }

// Runs one change through the program's MIDI transform and flattens the result to pairs of bytes
// and pause. The body is passed as given and the change is not applied to it, so a dump in the
// result shows this body, while control change values come from the change itself.
Sent sentProgram(const PatchChange& change, const Bytes& body) {
  FakeEditor editor;
  return zv::testing::sentMessages(midiCommand(Voice::midiTransform(), change, SysexBodyData::single(body), program(), editor));
}

// Each program is wrapped as its own single entry, in slot order, because the transform takes the
// programs to send from these entries by location. A test must therefore edit the bank first and
// then describe that edit in the change.
Sent sentBank(const BankChange& change, const BankBody& bank) {
  std::vector<SysexBodyData> entries;
  for (const auto& b : bank) entries.push_back(SysexBodyData::single(b));
  FakeEditor editor;
  return zv::testing::sentMessages(midiCommand(Voice::bankMidiTransform(), change, SysexBodyData::bank(entries), editor));
}

/// The fetch of a path on channel 0: each request with the size it awaits, each wait in ms.
std::vector<std::pair<Bytes, int>> fetchOf(const SynthPath& path) {
  FakeEditor editor;
  // The fake editor gets the module's own trusses before the steps are built, so that the steps
  // are worked out against the real path map.
  editor.trusses = Minilogue::editorTruss()->sysexMap();
  std::vector<std::pair<Bytes, int>> out;
  // A path without fetch steps gives an empty list here, which fails the comparison in the test
  // instead of crashing.
  for (const auto& s : Minilogue::editorTruss()->fetchSteps(path, editor).value_or(FetchSteps{})) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind)) {
      // A request that awaits no particular size is recorded as -1, which cannot be mistaken for a
      // byte count.
      out.emplace_back(r->message.bytes(), r->intent ? r->intent->count() : -1);
    } else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&s.kind)) {
      // Adding 0.5 before the cast rounds to the nearest millisecond; plain truncation could turn
      // a wait of 0.1 s into 99 if the product fell just under 100.
      out.emplace_back(Bytes{}, static_cast<int>(w->seconds * 1000 + 0.5));
    } else {
      // Any other kind of step becomes a marker that matches neither a request nor a wait, so an
      // unexpected step shows up as a mismatch and is not dropped.
      out.emplace_back(Bytes{0x00}, -2);
    }
  }
  return out;
}

Bytes controlChange(int cc, int value) { return {0xB0, static_cast<std::uint8_t>(cc), static_cast<std::uint8_t>(value)}; }

}  // namespace

TEST(MinilogueModule, ParametersGoAsControlChangesWhereTheyHaveOne) {
  const Bytes body = program().core.initBodyData;
  const Bytes dump = program().fileData(body);
  struct Case {
    SynthPath path;
    int value;
    Bytes sent;
  };
  // Ten-bit values lose their low three bits: 1023 / 8 gives 127 and 512 / 8 gives 64. A choice
  // among n options goes out as value * 128 / n, rounded down, plus 1: with three options, 1 gives
  // 42 + 1 = 0x2B and 2 gives 85 + 1 = 0x56. The last two rows have no control change and expect
  // the whole program.
  const std::vector<Case> cases{
      {{cutoff}, 1023, controlChange(0x2B, 0x7F)},
      {{cutoff}, 512, controlChange(0x2B, 0x40)},
      {{cutoff}, 0, controlChange(0x2B, 0x00)},
      {{sp::sync}, 1, controlChange(0x50, 0x41)},
      {{sp::sync}, 0, controlChange(0x50, 0x01)},
      {{osc, i(0), octave}, 0, controlChange(0x30, 0x01)},
      {{osc, i(0), octave}, 1, controlChange(0x30, 0x21)},
      {{osc, i(0), octave}, 2, controlChange(0x30, 0x41)},
      {{osc, i(0), octave}, 3, controlChange(0x30, 0x61)},
      {{lfo, env}, 0, controlChange(0x39, 0x01)},
      {{lfo, env}, 1, controlChange(0x39, 0x2B)},
      {{lfo, env}, 2, controlChange(0x39, 0x56)},
      {{voice, mode}, 4, dump},
      {{bend, up}, 3, dump},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    const auto message = Voice::paramMessage(c.path, program().parm(c.path), c.value);
    ASSERT_TRUE(message);
    // With a null editor the message is built for channel 0, which is why the expected status byte
    // is 0xB0 and the dump equals the plain file data.
    EXPECT_EQ(joinedBytes(message->first.call(body, nullptr)), c.sent);
    EXPECT_EQ(message->second, 10);
  }
  // A path the program does not know still reaches the instrument, as the whole program.
  const auto unknown = Voice::paramMessage({chorus}, nullptr, 3);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(joinedBytes(unknown->first.call(body, nullptr)), dump);
  // On channel 3 the status byte follows.
  FakeEditor editor;
  editor.channel = 3;
  // Channels count from zero here, so 3 gives status 0xB3; the controller number and the value 512
  // / 8 = 0x40 do not depend on it.
  EXPECT_EQ(joinedBytes(Voice::paramMessage({cutoff}, program().parm({cutoff}), 512)->first.call(body, &editor)),
            (Bytes{0xB3, 0x2B, 0x40}));
}

TEST(MinilogueModule, ProgramChangesSendControlChangesOrTheDump) {
  EXPECT_EQ(Voice::midiTransform().throttle(), 100);
  EXPECT_EQ(Voice::bankMidiTransform().throttle(), 100);
  EXPECT_EQ(Minilogue::Global::midiTransform().throttle(), 300);
  const Bytes body = program().core.initBodyData;
  const Sent dump{{program().fileData(body), 10}};

  const std::vector<SynthPath> knobs{{cutoff},    {reson},    {env, attack},  {env, decay},
                                     {lfo, rate}, {lfo, amt}, {noise, level}, {delay, feedback}};
  SynthPathInts seven;
  // Seven changed parameters are the most that still go out one by one. All of them are ten-bit
  // values at 1023, so each message must end in 0x7F, whichever knob it belongs to.
  for (std::size_t k = 0; k < 7; ++k) seven.set(knobs[k], 1023);
  const Sent sevenSent = sentProgram(PatchChange::paramsChange(seven), body);
  ASSERT_EQ(sevenSent.size(), 7u);
  for (const auto& [bytes, pause] : sevenSent) {
    EXPECT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xB0);
    EXPECT_EQ(bytes[2], 0x7F);
    EXPECT_EQ(pause, 10);
  }
  SynthPathInts eight = seven;
  // One more parameter tips the change over to a single dump. Its value 5 does not appear in that
  // dump, since the body handed in was left as it was.
  eight.set(knobs[7], 5);
  EXPECT_EQ(sentProgram(PatchChange::paramsChange(eight), body), dump);
  EXPECT_EQ(sentProgram(PatchChange::replace(nullptr), body), dump);
  EXPECT_EQ(sentProgram(PatchChange::push(), body), dump);
  EXPECT_EQ(sentProgram(PatchChange::nameChange({}, "Bells"), body), dump);
}

TEST(MinilogueModule, BankChangesSendNumberedDumps) {
  BankBody bank(200, program().core.initBodyData);
  program().setName(bank[3], "Three");
  program().setName(bank[150], "Fifty");
  // The bank is captured by reference, so a call made after the swap below builds its dump from
  // the swapped contents.
  const auto numbered = [&bank](int location) { return joinedBytes(Voice::programDump(location).call(bank[location], nullptr)); };

  // The change names only the location and carries a null program: the bytes sent come from the
  // bank.
  const Sent one = sentBank(BankChange::patchChange({{150, nullptr}}), bank);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].first.size(), 522u);
  EXPECT_EQ(one[0].first, numbered(150));
  // The location is split into seven-bit halves, low half first: 150 = 22 + 1 * 128 gives 0x16,
  // 0x01. These two bytes make a numbered dump 522 bytes long against 520 for the edit buffer.
  EXPECT_EQ(Bytes(one[0].first.begin() + 6, one[0].first.begin() + 9), (Bytes{0x4C, 0x16, 0x01}));
  EXPECT_EQ(one[0].second, 10);

  // After a swap the bank holds each program at its new number: both go there.
  std::swap(bank[3], bank[150]);
  const Sent swapped = sentBank(BankChange::patchSwap(3, 150), bank);
  EXPECT_EQ(swapped, (Sent{{numbered(3), 10}, {numbered(150), 10}}));
  // Reading the name back from the sent bytes proves that the contents moved, independently of the
  // helper that built the expected dumps.
  EXPECT_EQ(program().getName(program().bodyData(swapped[0].first)), "Fifty");

  const Sent all = sentBank(BankChange::replace(nullptr), bank);
  ASSERT_EQ(all.size(), 200u);
  for (int k : {0, 3, 199}) EXPECT_EQ(all[static_cast<std::size_t>(k)], (std::pair<Bytes, int>{numbered(k), 10})) << k;
  // The bank's name has no message of its own, so renaming it sends nothing.
  EXPECT_TRUE(sentBank(BankChange::nameChange("My Bank"), bank).empty());
}

TEST(MinilogueModule, FetchesAskForGlobalProgramAndEachBankProgram) {
  EXPECT_EQ(fetchOf({global}), (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2C, 0x0E, 0xF7}, 118}}));
  EXPECT_EQ(fetchOf({patch}), (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2C, 0x10, 0xF7}, 520}}));
  const auto steps = fetchOf({bank});
  // Two steps for each of the 200 programs: a request at the even index 2k and its wait at the odd
  // index after it.
  ASSERT_EQ(steps.size(), 400u);
  for (int k = 0; k < 200; ++k) {
    SCOPED_TRACE(k);
    const auto& request = steps[static_cast<std::size_t>(2 * k)];
    EXPECT_EQ(request.first, (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2C, 0x1C, static_cast<std::uint8_t>(k & 0x7F),
                                    static_cast<std::uint8_t>(k >> 7), 0xF7}));
    EXPECT_EQ(request.second, 522);
    EXPECT_EQ(steps[static_cast<std::size_t>(2 * k + 1)], (std::pair<Bytes, int>{{}, 100}));
  }
  // The last request spelled out, as a check on the arithmetic in the loop: 199 = 71 + 1 * 128, so
  // the location bytes are 0x47 and 0x01.
  EXPECT_EQ(steps[398].first, (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2C, 0x1C, 0x47, 0x01, 0xF7}));
}

TEST(MinilogueModule, SidebarPathsAndTheBankNamesForTheGlobalPage) {
  const auto& m = *Minilogue::moduleTruss();
  EXPECT_EQ(m.productId(), "drell.minilogue");
  EXPECT_EQ(m.model(), "Minilogue");
  std::string sidebar;
  for (const auto& section : m.sections()) {
    // A section without a title is written as empty brackets, so the one string checks grouping,
    // order, titles and paths together.
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
  }
  EXPECT_EQ(sidebar, "[] Global@/global Voice@/patch[Banks] Voice Bank@/bank");
  EXPECT_EQ(m.colorGuide(), (std::vector<std::string>{"#eb2526", "#b4c5d9", "#94805d"}));
  // Section 0, item 1 is the Voice entry in the sidebar checked above.
  EXPECT_EQ(m.defaultIndexPath(), (IndexPath{0, 1}));
  ASSERT_TRUE(m.dirMap());
  EXPECT_EQ(m.dirMap()->at({bank}), "Bank");

  const auto& editor = *m.editorTruss();
  EXPECT_EQ(editor.displayId(), "Minilogue");
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {bank}}));
  // These compare pointers: the editor must hold the very trusses that the functions return, not
  // equal copies.
  EXPECT_EQ(editor.sysexMap().at({global}), Minilogue::Global::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({patch}), Voice::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({bank}), Voice::bankTruss());
  ASSERT_EQ(editor.midiOuts().size(), 3u);
  EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{global}));
  EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{patch}));
  EXPECT_EQ(editor.midiOuts()[2].first, (SynthPath{bank}));
  ASSERT_EQ(editor.extraParamOuts().size(), 1u);
  EXPECT_EQ(editor.extraParamOuts()[0].first, (SynthPath{global}));
  const auto* names = std::get_if<ParamOutTransform::BankNames>(&editor.extraParamOuts()[0].second.kind);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->bank, (SynthPath{bank}));
  EXPECT_EQ(names->param, (SynthPath{patch, name}));
  // The program goes out on the channel the global settings hold.
  FakeEditor live;
  // Only the global patch is filled in, so the 3 returned for the program's path can come from
  // nowhere else.
  live.setPatch({global}, SynthPathInts{{{channel}, 3}});
  EXPECT_EQ(editor.channel({patch}, live, 0), 3);
}

}  // namespace MinilogueModuleTests
