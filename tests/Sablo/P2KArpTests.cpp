// The Proteus 2000 family's user arpeggiator patterns: the body, the dump and parameter-edit
// forms read alike, the messages an edit of the selected pattern sends, its fetch, and the bank
// of 100.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/ValidBundle.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KArpTests {

using namespace zv;
using namespace zv::sp;
namespace P2K = Sablo::P2K;
namespace Arp = Sablo::P2K::ArpPattern;
using zv::testing::FakeEditor;
using zv::testing::sentMessages;

namespace {

FakeEditor selecting(int pattern) {
  FakeEditor editor;
  // The selected pattern is held in the editor's extras, not in a patch; the edit and fetch
  // transforms take the number in their messages from here.
  editor.extras[{arp}][{number}] = pattern;
  return editor;
}

/// A pattern with seeded steps, a name, number 7 and its two trailing bytes set.
Bytes seededPattern(std::uint32_t seed) {
  const auto random = zv::testing::seeded(seed);
  Bytes body = Arp::initBody();
  const auto& truss = *Arp::patchTruss();
  for (int k = 0; k < Arp::stepCount; ++k) {
    // A draw of 0 becomes -52, which is the End value, so seeded notes may include End. Adding 1
    // to the length below keeps it off 0.
    truss.setValue(body, {step, i(k), note}, static_cast<int>(random(101)) - 52);
    truss.setValue(body, {step, i(k), velo}, static_cast<int>(random(128)));
    truss.setValue(body, {step, i(k), length}, static_cast<int>(random(19)) + 1);
    truss.setValue(body, {step, i(k), rrepeat}, static_cast<int>(random(32)));
  }
  truss.setName(body, "Seeded Run");
  P2K::setValue14(body, Arp::numberByte, 7);
  // 29 and the trailing 11 and 22 differ from a new pattern's 31 and zeros, so a form that drops
  // them cannot pass for one that carries them.
  P2K::setValue14(body, Arp::word3Byte, 29);
  body[276] = 0x11;
  body[277] = 0x22;
  return body;
}

/// The same pattern as the instrument sends it parameter by parameter: 769, the name and 783,
/// then each step's number and four values.
MidiMessages paramForm(const Bytes& body) {
  // In the body the number is at 0, the word for 783 at 6, the name at 8 and the steps from 20,
  // eight bytes each for four two-byte values. Bytes 2 to 5 and the last two are not sent in this
  // form.
  P2K::ParmValuePairs head{{Arp::patternParm, *P2K::signedValue14(body, 0)}};
  for (int c = 0; c < Arp::nameCount; ++c) head.emplace_back(Arp::nameParm + c, body[static_cast<std::size_t>(8 + c)]);
  head.emplace_back(Arp::word3Parm, *P2K::signedValue14(body, 6));
  MidiMessages out = P2K::paramEditMsg(head).call({}, nullptr);
  for (int k = 0; k < Arp::stepCount; ++k) {
    // The step number has to lead, because the four values after it do not say which step they
    // belong to. Step 2, for example, takes its values from bytes 36, 38, 40 and 42.
    P2K::ParmValuePairs pairs{{Arp::stepParm, k}};
    for (int v = 0; v < 4; ++v) pairs.emplace_back(Arp::firstStepParm + v, *P2K::signedValue14(body, 20 + 8 * k + 2 * v));
    const auto m = P2K::paramEditMsg(pairs).call({}, nullptr);
    out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

// Called without an editor, this keeps the number found in the body, whereas a file from the truss
// is numbered 0. The bank test relies on that to aim dumps at slots.
Bytes dumpOf(const Bytes& body) { return joinedBytes(Arp::dumpToMidi().call(body, nullptr)); }

}  // namespace

TEST(P2KArp, NewPatternAndItsDump) {
  const Bytes body = Arp::initBody();
  ASSERT_EQ(body.size(), 278u);
  EXPECT_EQ(P2K::value14(body, 2), 32);
  EXPECT_EQ(P2K::value14(body, 4), 4);
  EXPECT_EQ(P2K::value14(body, 6), 31);
  EXPECT_EQ(Bytes(body.begin() + 8, body.begin() + 20), Bytes(12, 0x20));
  EXPECT_EQ(Bytes(body.begin() + 20, body.end()), Bytes(258, 0));
  const Bytes dump = dumpOf(body);
  // Six header bytes, the body's 278 and the closing F7 make 285.
  EXPECT_EQ(dump.size(), 285u);
  EXPECT_EQ(hexString(Bytes(dump.begin(), dump.begin() + 6)), "F0 18 0F 00 55 18");
  EXPECT_TRUE(Arp::isCompleteDump(dump));

  // Our initial pattern, as the library holds it.
  const auto& truss = *Arp::patchTruss();
  const Bytes init = truss.core.initBodyData;
  EXPECT_EQ(truss.getName(init), "Init Pattern");
  EXPECT_EQ(truss.getValue(init, {step, i(8), note}), Arp::endValue);
  EXPECT_EQ(truss.getValue(init, {step, i(0), length}), 16);
  for (const auto& [path, parm] : truss.parms) {
    const auto value = truss.getValue(init, path);
    ASSERT_TRUE(value);
    EXPECT_GE(*value, parm.span.range().lo) << path.stringPath();
    EXPECT_LE(*value, parm.span.range().hi) << path.stringPath();
  }
}

TEST(P2KArp, DumpAndParameterFormReadAlike) {
  const Bytes body = seededPattern(5);
  const MidiMessages edits = paramForm(body);
  // A message takes 8 bytes plus 4 per pair: 14 pairs make 64, 5 pairs make 28, and 64 + 32 * 28 =
  // 960.
  EXPECT_EQ(joinedBytes(edits).size(), 960u);
  EXPECT_EQ(Arp::paramEditCount(14), 64);
  EXPECT_EQ(Arp::paramEditCount(5), 28);

  const Bytes fromDump = Arp::fromMidi().call(SysexParser::midiMessages(dumpOf(body)));
  const Bytes fromEdits = Arp::fromMidi().call(edits);
  EXPECT_EQ(fromDump, body);
  for (std::size_t b = 0; b < body.size(); ++b) {
    const bool carried = !(b >= 2 && b <= 5) && b < 276;
    if (carried) {
      EXPECT_EQ(fromEdits[b], body[b]) << b;
    }
  }
  // What the edits do not carry keeps the new pattern's values.
  EXPECT_EQ(P2K::value14(fromEdits, 2), 32);
  EXPECT_EQ(P2K::value14(fromEdits, 4), 4);
  EXPECT_EQ(fromEdits[276], 0);

  // A dump without its F7 reads as a new pattern; so does no data at all.
  Bytes cut = dumpOf(body);
  // The length stays 285, so the lost end byte alone must make the reader fall back to a new
  // pattern instead of keeping a partly read one.
  cut.back() = 0x00;
  EXPECT_EQ(Arp::fromMidi().call({MidiMessage::sysex(cut)}), Arp::initBody());
  EXPECT_EQ(Arp::fromMidi().call({}), Arp::initBody());
}

TEST(P2KArp, StepNumbersClamp) {
  struct Case {
    int step;
    int byte;
  };
  // Step numbers outside 0 to 31 go to the nearest end: 40 is filed under step 31 at byte 268, -3
  // under step 0 at byte 20. Step 4 begins at 20 + 8 * 4 = 52.
  const Case cases[] = {{40, 20 + 8 * 31}, {-3, 20}, {31, 20 + 8 * 31}, {4, 52}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // 999 lies outside the pattern's parameters, 769 to 787; coming last, it must leave the 5 read
    // before it in place.
    const auto messages = P2K::paramEditMsg(P2K::ParmValuePairs{{Arp::stepParm, c.step}, {Arp::firstStepParm, 5}, {999, 3}})
                              .call({}, nullptr);
    const Bytes body = Arp::bodyFromParamEdits(messages);
    EXPECT_EQ(P2K::signedValue14(body, c.byte), 5);
  }
}

TEST(P2KArp, EditsOfTheSelectedPattern) {
  const auto& truss = *Arp::patchTruss();
  const auto& transform = Arp::patchTransform();
  const Bytes body = Arp::initBody();
  struct Case {
    const char* what;
    int selected;
    PatchChange change;
    std::vector<std::string> sent;
  };
  // An edit is one message of three pairs: 769 with the selected pattern, 770 with the step, then
  // the value. Numbers are 14 bits, low seven first, so 11 06 is 6 * 128 + 17 = 785, the velocity.
  // The count 06 after command 01 is two words per pair. End is -52, sent as 16384 - 52 = 16332,
  // or 4C 7F.
  const Case cases[] = {
      {"step velocity",
       12,
       PatchChange::paramsChange(SynthPathInts{{{step, i(5), velo}, 100}}),
       {"F0 18 0F 00 55 01 06 01 06 0C 00 02 06 05 00 11 06 64 00 F7"}},
      {"End",
       0,
       PatchChange::paramsChange(SynthPathInts{{{step, i(0), note}, Arp::endValue}}),
       {"F0 18 0F 00 55 01 06 01 06 00 00 02 06 00 00 10 06 4C 7F F7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FakeEditor editor = selecting(c.selected);
    const auto sent = sentMessages(transform, c.change, body, truss, editor);
    std::vector<std::string> texts;
    for (const auto& [bytes, pause] : sent) {
      texts.push_back(hexString(bytes));
      EXPECT_EQ(pause, 10);
    }
    EXPECT_EQ(texts, c.sent);
  }

  // A rename: 769 and the twelve characters, blank-padded.
  Bytes named = body;
  truss.setName(named, "Up Run");
  const auto rename = sentMessages(transform, PatchChange::nameChange({}, "Up Run"), named, truss, selecting(3));
  ASSERT_EQ(rename.size(), 1u);
  // Thirteen pairs take 8 + 4 * 13 = 60 bytes, and the count 1A is twice 13. The bytes compared
  // next hold 769 with pattern 3, then 771 with 55, the letter U.
  EXPECT_EQ(rename[0].first.size(), static_cast<std::size_t>(Arp::paramEditCount(13)));
  EXPECT_EQ(hexString(Bytes(rename[0].first.begin() + 5, rename[0].first.begin() + 15)), "01 1A 01 06 03 00 03 06 55 00");

  // Eight values at once send the whole pattern, numbered as the selected one.
  Bytes stored = seededPattern(9);
  SynthPathInts eight;
  for (int k = 0; k < 8; ++k) eight.set({step, i(k), velo}, 1);
  const auto whole = sentMessages(transform, PatchChange::paramsChange(eight), stored, truss, selecting(42));
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].first.size(), 285u);
  // The stored body carries number 7; the selection, 42 or 2A hex, has to replace it for the dump
  // to name the pattern being edited.
  EXPECT_EQ(hexString(Bytes(whole[0].first.begin() + 6, whole[0].first.begin() + 8)), "2A 00");
  // A file carries 0: no editor, no selected pattern.
  const Bytes file = truss.fileData(stored);
  EXPECT_EQ(hexString(Bytes(file.begin() + 6, file.begin() + 8)), "00 00");
}

TEST(P2KArp, FetchOfTheSelectedPattern) {
  const auto steps = fetchSteps(Arp::fetchTransform(), selecting(42), {arp});
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 1u);
  const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&steps->front().kind);
  ASSERT_TRUE(request);
  EXPECT_EQ(hexString(request->message.bytes()), "F0 18 0F 00 55 19 2A 00 00 00 F7");
  ASSERT_TRUE(request->intent);
  const auto* dynamic = std::get_if<RxMidi::FetchIntent::Dynamic>(&request->intent->kind);
  ASSERT_TRUE(dynamic);
  const Bytes dump = dumpOf(seededPattern(1));
  EXPECT_TRUE(dynamic->isComplete(dump));
  // Two bytes short, the F7 among them: accepting this would end the fetch on a partial pattern.
  EXPECT_FALSE(dynamic->isComplete(Bytes(dump.begin(), dump.end() - 2)));

  const auto bankSteps = fetchSteps(Arp::bankFetchTransform(), FakeEditor{}, {bank, arp});
  ASSERT_TRUE(bankSteps);
  // One request for each slot from 0 to 99, the last asking for 63 hex. No selection is involved,
  // so an empty editor will do.
  ASSERT_EQ(bankSteps->size(), 100u);
  const auto* last = std::get_if<RxMidi::FetchCommand::RequestMsg>(&bankSteps->back().kind);
  ASSERT_TRUE(last);
  EXPECT_EQ(hexString(last->message.bytes()), "F0 18 0F 00 55 19 63 00 00 00 F7");
}

TEST(P2KArp, Bank) {
  const auto& bankTruss = *Arp::bankTruss();
  const auto numbered = [](std::uint32_t seed, int n) {
    Bytes body = seededPattern(seed);
    P2K::setValue14(body, 0, n);
    return dumpOf(body);
  };
  Bytes data;
  // Of the two dumps for slot 5 the later one wins. 150 and -1 have no slot: the bank keeps its
  // 100 entries, and slot 0 shows that -1 is not moved to the nearest end as step numbers are.
  for (const auto& dump : {numbered(1, 5), numbered(2, 5), numbered(3, 150), numbered(4, -1), numbered(6, 99)}) {
    data.insert(data.end(), dump.begin(), dump.end());
  }
  const BankBody read = bankTruss.bodyData(data);
  ASSERT_EQ(read.size(), 100u);
  Bytes later = seededPattern(2);
  P2K::setValue14(later, 0, 5);
  EXPECT_EQ(read[5], later);
  EXPECT_EQ(P2K::value14(read[99], 0), 99);
  // A slot no dump fills holds the initial pattern.
  EXPECT_EQ(read[0], Arp::patchTruss()->core.initBodyData);

  // A file: slot k numbered k, whatever the pattern carried; read back whole.
  BankBody bodies;
  // Each seeded pattern carries number 7, so the right numbers in the file can only come from the
  // slots.
  for (int k = 0; k < 100; ++k) bodies.push_back(seededPattern(static_cast<std::uint32_t>(k)));
  const Bytes file = bankTruss.fileData(bodies);
  ASSERT_EQ(file.size(), 28500u);
  EXPECT_TRUE(Arp::isCompleteBank(file));
  EXPECT_TRUE(Arp::bankValid().validData.check(file));
  const BankBody back = bankTruss.bodyData(file);
  for (int k = 0; k < 100; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(P2K::value14(back[static_cast<std::size_t>(k)], 0), k);
    // Bytes 0 and 1 are the number, rewritten by slot. From byte 2 on the pattern must return
    // unchanged, including the bytes that parameter edits leave out.
    EXPECT_EQ(Bytes(back[static_cast<std::size_t>(k)].begin() + 2, back[static_cast<std::size_t>(k)].end()),
              Bytes(bodies[static_cast<std::size_t>(k)].begin() + 2, bodies[static_cast<std::size_t>(k)].end()));
  }

  // One dump short of its size: not complete.
  Bytes shortened(file.begin(), file.begin() + 285 * 99);
  // 285 - 3 + 1 = 283 bytes, still closed by F7: counting messages or looking for the end byte
  // would not notice the loss, only checking each dump's size or the total does.
  Bytes last(file.begin() + 285 * 99, file.end() - 3);
  last.push_back(0xF7);
  shortened.insert(shortened.end(), last.begin(), last.end());
  EXPECT_FALSE(Arp::isCompleteBank(shortened));
  EXPECT_FALSE(Arp::isCompleteBank(Bytes(file.begin(), file.begin() + 285 * 99)));

  // A changed slot goes out as its own dump numbered by the slot.
  const auto sent = sentMessages(Arp::bankTransform(), BankChange::patchChange({{17, std::make_shared<zv::testing::FakePatch>()}}), bodies,
                                 FakeEditor{});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first.size(), 285u);
  // Slot 17 is 11 hex, while the body in that slot carries 7.
  EXPECT_EQ(hexString(Bytes(sent[0].first.begin() + 6, sent[0].first.begin() + 8)), "11 00");
  EXPECT_EQ(sent[0].second, 10);
}

}  // namespace P2KArpTests
