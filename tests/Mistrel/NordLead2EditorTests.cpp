// The editor both Nord Lead 2 models share: its paths, fetches, outputs, channels and the names
// of bank locations.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2EditorTests {

using namespace zv;
using namespace zv::sp;
namespace NL2 = Mistrel::NordLead2;
using zv::testing::FakeEditor;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Both models share one editorTruss function and differ here in the name, the performance truss,
// one byte and a flag. The byte is what the tests below expect back as the fifth byte of a slot
// request: 0E for the 2X, 0A for the 2.
std::shared_ptr<const BasicEditorTruss> editorOf(bool isX) {
  return isX ? NL2::editorTruss("Nord Lead 2X", Mistrel::NordLead2X::Perf::patchTruss(), 0x0E, true)
             : NL2::editorTruss("Nord Lead 2", NL2::Perf::patchTruss(), 0x0A, false);
}

/// The requests a fetch of the path sends, and how many wait steps it has.
std::pair<std::vector<std::string>, int> requestsOf(const BasicEditorTruss& truss, const SynthPath& path) {
  FakeEditor editor;
  editor.trusses = truss.sysexMap();
  std::vector<std::string> requests;
  int waits = 0;
  // A path without fetch steps counts as an empty list, so the result is no requests and zero
  // waits and the comparison fails in the test instead of throwing here.
  for (const auto& step : truss.fetchSteps(path, editor).value_or(FetchSteps{})) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) requests.push_back(hexString(r->message.bytes()));
    if (std::holds_alternative<RxMidi::FetchCommand::Wait>(step.kind)) ++waits;
  }
  return {requests, waits};
}

// Searches the outputs in order and returns the first match. Inside the loop p is the path of the
// pair, hiding the parsing helper above. A missing output throws, which stops the calling test
// with the path in the message.
const MidiTransform& outOf(const BasicEditorTruss& truss, const SynthPath& path) {
  for (const auto& [p, t] : truss.midiOuts()) {
    if (p == path) return t;
  }
  throw std::logic_error("no output at " + path.stringPath());
}

/// The first bytes of what editing one location of a bank sends.
std::string bankEditStart(const BasicEditorTruss& truss, const SynthPath& path, int location) {
  // The path must be in the sysex map, or at() throws, and must lead to a bank of single patches.
  const auto& bankTruss = *std::dynamic_pointer_cast<const SingleBankTruss>(truss.sysexMap().at(path));
  // Fills the bank with the initial patch in each location. The change below names only a location
  // and carries a null patch, so the bank passed beside it is the only patch data given here.
  std::vector<SysexBodyData> entries(static_cast<std::size_t>(bankTruss.patchCount()),
                                     SysexBodyData::single(bankTruss.patchTruss->core.initBodyData));
  FakeEditor editor;
  const auto command = midiCommand(outOf(truss, path), BankChange::patchChange({{location, nullptr}}), SysexBodyData::bank(entries),
                                   editor);
  // The texts in angle brackets can't equal a hex string, so a failed expectation shows whether
  // nothing was sent or the wrong number of messages.
  if (!command) return "<none>";
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  if (messages.size() != 1) return "<" + std::to_string(messages.size()) + " messages>";
  // Seventeen characters are six bytes: twelve hex digits and five spaces. That covers the header
  // and the two bytes that select bank and location.
  return hexString(messages.front().first.bytes()).substr(0, 17);
}

std::string slotName(const BasicEditorTruss& truss, const SynthPath& path, int location) {
  return std::get<MemSlot::Transform::User>(truss.slotTransforms().at(path).kind).fn(location);
}

}  // namespace

TEST(NordLead2Editor, PathsFetchesAndOutputsOfBothModels) {
  struct Case {
    bool isX;
    std::size_t paths;
    std::string slotRequest;
  };
  // The 2X has 17 paths: the performance, four patch slots, four rhythm slots, four voice banks
  // and four rhythm banks. The 2 has no bank/rhythm/0, which leaves 16.
  for (const Case& c : {Case{true, 17, "F0 33 00 04 0E 02 F7"}, Case{false, 16, "F0 33 00 04 0A 02 F7"}}) {
    SCOPED_TRACE(c.isX ? "2X" : "2");
    const auto truss = editorOf(c.isX);
    EXPECT_EQ(truss->paths().size(), c.paths);
    EXPECT_EQ(truss->fetchTransforms().size(), c.paths);
    EXPECT_EQ(truss->midiOuts().size(), c.paths);
    const auto has = [&](const SynthPath& path) { return truss->sysexMap().count(path) > 0; };
    EXPECT_EQ(has(p("bank/rhythm/0")), c.isX);
    EXPECT_TRUE(has(p("bank/rhythm/3")));
    EXPECT_FALSE(has(p("bank/rhythm/4")));
    EXPECT_EQ(truss->paths().front(), SynthPath{perf});

    // A slot's patch path and rhythm path send the same request. The byte before F7 is the slot
    // index, here 2.
    EXPECT_EQ(requestsOf(*truss, p("patch/2")).first, std::vector<std::string>{c.slotRequest});
    EXPECT_EQ(requestsOf(*truss, p("rhythm/2")).first, std::vector<std::string>{c.slotRequest});
    EXPECT_EQ(requestsOf(*truss, {perf}).first, std::vector<std::string>{"F0 33 00 04 28 00 F7"});
    const auto [bankRequests, waits] = requestsOf(*truss, p("bank/voice/1"));
    // A hard stop, because front() and back() below need a filled list. The 99 voices are
    // requested as 00 to 62 hex, which is 0 to 98.
    ASSERT_EQ(bankRequests.size(), 99u);
    EXPECT_EQ(bankRequests.front(), "F0 33 00 04 0C 00 F7");
    EXPECT_EQ(bankRequests.back(), "F0 33 00 04 0C 62 F7");
    EXPECT_EQ(waits, 0);
    // Kits follow the voices in the numbering of a bank: the tenth kit is 99 + 9 = 108, or 6C hex.
    EXPECT_EQ(requestsOf(*truss, p("bank/rhythm/1")).first.back(), "F0 33 00 04 0C 6C F7");

    // When sending, the fifth byte is the bank plus one and the sixth the location, so bank 3,
    // location 4 gives 04 04. Kits again add 99: location 2 becomes 101, or 65 hex.
    EXPECT_EQ(bankEditStart(*truss, p("bank/voice/3"), 4), "F0 33 00 04 04 04");
    if (c.isX) {
      EXPECT_EQ(bankEditStart(*truss, p("bank/rhythm/0"), 2), "F0 33 00 04 01 65");
    }
    EXPECT_EQ(bankEditStart(*truss, p("bank/rhythm/1"), 9), "F0 33 00 04 02 6C");

    // Voice names count from 1 with two digits, kit names from P0. Bank 0 gets no bank prefix,
    // while location 98 of bank 2 reads 2.99. The name for bank/rhythm/0 must exist for both
    // models, although only the 2X has that bank.
    EXPECT_EQ(slotName(*truss, p("bank/voice/0"), 0), "01");
    EXPECT_EQ(slotName(*truss, p("bank/voice/2"), 98), "2.99");
    EXPECT_EQ(slotName(*truss, p("bank/rhythm/0"), 9), "P9");
    EXPECT_EQ(slotName(*truss, p("bank/rhythm/3"), 0), "3.P0");
  }
}

TEST(NordLead2Editor, SlotsPlayOnTheirPartsChannel) {
  const auto truss = editorOf(true);
  FakeEditor editor;
  editor.setPatch({perf}, SynthPathInts{{p("part/3/channel"), 6}});
  for (const char* path : {"patch/3", "rhythm/3"}) {
    SCOPED_TRACE(path);
    const auto& channel = truss->midiChannels().at(p(path));
    // The 9 passed in differs from both the stored channel 6 and the 0 expected without a
    // performance, so the result shows which source was used. Only the performance path hands the
    // 9 back.
    EXPECT_EQ(channel.evaluate(editor, 9), 6);
    EXPECT_EQ(channel.evaluate(FakeEditor(), 9), 0);
  }
  EXPECT_EQ(truss->midiChannels().at({perf}).evaluate(editor, 9), 9);
  // The voice pages' edit mode is kept beside every path a voice page edits.
  for (const char* path : {"perf", "patch/0", "rhythm/3"}) {
    EXPECT_EQ(truss->extraValues().at(p(path)).at(NL2::Voice::morphModePath()), 0) << path;
  }
}

}  // namespace NordLead2EditorTests
