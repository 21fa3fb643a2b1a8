// The Nord Lead 2 percussion kit: its message, what its edits in a slot send, and its banks.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2PercKitTests {

using namespace zv;
using namespace zv::sp;
namespace Kit = Mistrel::NordLead2::PercKit;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& kit() { return *Kit::patchTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// The standard fixes the output of mt19937, so a seed gives the same kit on each platform. The
// bytes use the full range up to FF, which exercises the split into two halves in the message.
Bytes seededKit(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Kit::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

using Sent = std::vector<std::pair<std::string, int>>;

// Runs a change through the transform of one slot and lists each message as hex with its pause. No
// command gives an empty list, which is how the tests express that an edit sends nothing.
Sent sent(const PatchChange& change, const Bytes& body, int slot, const FakeEditor& editor) {
  const auto command = midiCommand(Kit::slotTransform(slot), change, SysexBodyData::single(body), kit(), editor);
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    // Turns the pause into whole milliseconds. Adding 0.5 before the cast rounds to the nearest,
    // so a product slightly under 10 still becomes 10.
    out.emplace_back(hexString(m.bytes()), static_cast<int>(pause * 1000 + 0.5));
  }
  return out;
}

// Wraps a kit body in a single message. The arguments a and b become its fifth and sixth bytes,
// which select where the kit belongs.
Bytes kitMessage(const Bytes& body, int a, int b) { return joinedBytes(Mistrel::NordLead2::sysex(a, b).call(body, nullptr)); }

}  // namespace

TEST(NordLead2PercKit, EightVoicesInOneMessage) {
  // Eight notes with 68 parameters each.
  EXPECT_EQ(kit().parms.size(), 544u);
  // Each note takes 66 bytes, so the cutoff of note 1 lies at 66 + 3 = 69. The last byte of the
  // kit is 7 * 66 + 65 = 527.
  EXPECT_EQ(kit().parm(p("note/1/filter/cutoff"))->b, 69);
  EXPECT_EQ(kit().parm(p("note/7/lfo/1/dest"))->b, 527);
  EXPECT_EQ(kit().parm(p("note/5/filter/cutoff"))->p, 74);

  const Bytes zero(Kit::bodyCount, 0);
  Bytes expected{0xF0, 0x33, 0x00, 0x04, 0x00, 0x10};
  // The 528 body bytes take two message bytes each, 1056 in all. With six header bytes and the
  // final F7 a kit message is 1063 bytes long.
  expected.insert(expected.end(), 1056, 0x00);
  expected.push_back(0xF7);
  EXPECT_EQ(kit().fileData(zero), expected);

  Bytes body(Kit::bodyCount, 0);
  kit().setValue(body, p("note/1/filter/cutoff"), 0x5A);
  EXPECT_EQ(body[69], 0x5A);
  const Bytes file = kit().fileData(body);
  // Body byte 69 starts at 6 + 2 * 69 = 144 in the message. The low half goes first, so 5A is sent
  // as 0A 05.
  EXPECT_EQ(file[144], 0x0A);
  EXPECT_EQ(file[145], 0x05);

  const Bytes seeded = seededKit(21);
  EXPECT_EQ(kit().bodyData(kit().fileData(seeded)), seeded);
  EXPECT_TRUE(kit().isValidFileData(kit().fileData(seeded)));
  // A voice is no kit.
  EXPECT_FALSE(kit().isValidFileData(Mistrel::NordLead2::Voice::patchTruss()->fileData(Bytes(66, 0))));
}

TEST(NordLead2PercKit, EditsOfAKitInASlot) {
  const Bytes body = seededKit(23);
  FakeEditor editor;
  // Slot 2 sends on the channel the performance stores for part 2. Channel 5 turns the controller
  // status B0 into the B5 expected below.
  editor.setPatch({perf}, SynthPathInts{{{part, i(2), channel}, 5}});
  // What an edit sends when it can't go as a controller: the entire kit, addressed to the slot by
  // 10 hex plus the slot index, 12 for slot 2.
  const std::string whole = hexString(kitMessage(body, 0x00, 0x12));
  ASSERT_EQ(whole.substr(0, 17), "F0 33 00 04 00 12");
  struct Case {
    std::string_view path;
    int value;
    Sent expected;
  };
  // The cutoff goes out as controller 4A with 100 as 64 hex. Other parameters resend the whole
  // kit. The value matters too: filter type 2 goes as a controller, type 5 as the kit. The morph
  // mode sends nothing.
  const Case cases[] = {
      {"note/5/filter/cutoff", 100, {{"B5 4A 64", 10}}},
      {"note/0/filter/cutoff/sens", 3, {{whole, 10}}},
      {"note/3/ringMod", 1, {{whole, 10}}},
      {"note/3/filter/type", 2, {{"B5 2C 02", 10}}},
      {"note/3/filter/type", 5, {{whole, 10}}},
      {"morph/mode", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{p(c.path), c.value}}), body, 2, editor), c.expected);
  }
  const char* paths[] = {"note/0/filter/cutoff", "note/1/filter/cutoff", "note/2/filter/cutoff", "note/3/filter/cutoff",
                         "note/4/filter/cutoff", "note/5/filter/cutoff", "note/6/filter/cutoff", "note/7/filter/cutoff"};
  SynthPathInts seven;
  for (int k = 0; k < 7; ++k) seven.set(p(paths[k]), k);
  // Pins the limit between single controllers and a full kit: seven changes make seven messages,
  // while an eighth replaces them all with one kit message.
  EXPECT_EQ(sent(PatchChange::paramsChange(seven), body, 2, editor).size(), 7u);
  SynthPathInts eight = seven;
  eight.set(p(paths[7]), 7);
  EXPECT_EQ(sent(PatchChange::paramsChange(eight), body, 2, editor), (Sent{{whole, 10}}));
}

// The library's own initial kit: every value inside its span, each note in tune (pitch, fine
// tune and octave at their middles, not the -60 and -64 of zero bytes), the same on all notes.
TEST(NordLead2PercKit, TheInitialKitIsInTuneAndInsideItsSpans) {
  const Bytes& init = kit().core.initBodyData;
  // The size must be right before the test goes on, because the slices below take iterators at
  // fixed offsets into this body.
  ASSERT_EQ(init.size(), static_cast<std::size_t>(Kit::bodyCount));
  EXPECT_NE(init, Bytes(Kit::bodyCount, 0));
  for (const auto& [path, parm] : kit().parms) {
    SCOPED_TRACE(path.stringPath());
    const int v = *kit().getValue(init, path);
    EXPECT_GE(v, parm.span.range().lo);
    EXPECT_LE(v, parm.span.range().hi);
  }
  const Bytes firstNote(init.begin(), init.begin() + Mistrel::NordLead2::Voice::bodyCount);
  for (int note = 0; note < Kit::noteCount; ++note) {
    SCOPED_TRACE(note);
    const SynthPath at{sp::note, i(note)};
    // The kit has its own initial values and does not copy the initial voice, whose osc/1/pitch is
    // 67.
    EXPECT_EQ(kit().getValue(init, at + SynthPath{osc, i(1), pitch}), 60);
    EXPECT_EQ(kit().getValue(init, at + SynthPath{osc, i(1), fine}), 64);
    EXPECT_EQ(kit().getValue(init, at + SynthPath{octave, shift}), 2);
    EXPECT_EQ(kit().getValue(init, at + SynthPath{mod, env, amt}), 64);
    EXPECT_GT(kit().getValue(init, at + SynthPath{amp, gain}).value_or(0), 0) << "a note that sounds";
    // Cuts out the 66 bytes of each note, for note 7 the range from 462 up to 528, and compares
    // them with the first note. This also covers bytes no parameter reads.
    EXPECT_EQ(
        Bytes(init.begin() + note * Mistrel::NordLead2::Voice::bodyCount, init.begin() + (note + 1) * Mistrel::NordLead2::Voice::bodyCount),
        firstNote);
  }
  // It is one kit message, and a new bank holds it in every location.
  EXPECT_EQ(kit().fileData(init).size(), static_cast<std::size_t>(Kit::fileCount));
  EXPECT_EQ(kit().bodyData(kit().fileData(init)), init);
  const BankBody fresh = Kit::bankTruss()->core.initBodyData;
  ASSERT_EQ(fresh.size(), static_cast<std::size_t>(Kit::bankCount));
  for (const Bytes& k : fresh) EXPECT_EQ(k, init);
}

TEST(NordLead2PercKit, BanksOfTenKits) {
  const auto& bank = *Kit::bankTruss();
  EXPECT_EQ(bank.displayId(), "Percussion.bank");
  BankBody kits;
  // Each location gets its own seed, so kits that trade places in the round trip would be noticed.
  for (int k = 0; k < Kit::bankCount; ++k) kits.push_back(seededKit(200 + static_cast<std::uint32_t>(k)));
  const Bytes file = bank.fileData(kits);
  // Ten messages of 1063 bytes.
  ASSERT_EQ(file.size(), 10630u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 10u);
  // In a file the sixth byte is the plain location, 0 to 9, without the offset of 99 used towards
  // the instrument.
  for (std::size_t k = 0; k < messages.size(); ++k) EXPECT_EQ(messages[k].bytes()[5], k);
  EXPECT_EQ(bank.bodyData(file), kits);

  // Placed by byte B: 3 of our files at 3, the instrument's 99-108 at 0-9, 98 and 109 nowhere.
  struct Case {
    int b;
    std::optional<std::size_t> location;
  };
  const Case cases[] = {{3, 3}, {9, 9}, {99, 0}, {102, 3}, {108, 9}, {98, std::nullopt}, {109, std::nullopt}, {10, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.b);
    // Reads a lone message as a bank. The result keeps ten locations whatever was found, and those
    // without a message hold the initial kit. Byte 102 lands at 102 - 99 = 3.
    const BankBody read = bank.bodyData(kitMessage(kits[5], 0x02, c.b));
    ASSERT_EQ(read.size(), 10u);
    // An empty optional equals no k, so for a byte that fits no location all ten kits are expected
    // to be the initial one.
    for (std::size_t k = 0; k < read.size(); ++k) EXPECT_EQ(read[k], c.location == k ? kits[5] : kit().core.initBodyData) << k;
  }

  // Location 9 of bank 1 goes out as 02 6C: the bank plus one, then 99 + 9 = 108.
  EXPECT_EQ(hexString(joinedBytes(Kit::bankLocationToMidi(9, 1).call(kits[0], nullptr))).substr(0, 17), "F0 33 00 04 02 6C");

  FakeEditor editor;
  // The bank truss is placed under the same path that is passed to fetchSteps below, so the two
  // have to be changed together.
  editor.trusses[{sp::bank, rhythm, i(2)}] = Kit::bankTruss();
  const auto steps = fetchSteps(Kit::bankFetch(2), editor, {sp::bank, rhythm, i(2)});
  ASSERT_TRUE(steps);
  std::vector<std::string> requests;
  for (const auto& step : *steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) requests.push_back(hexString(r->message.bytes()));
    EXPECT_FALSE(std::holds_alternative<RxMidi::FetchCommand::Wait>(step.kind));
  }
  ASSERT_EQ(requests.size(), 10u);
  // Bank 2 is requested with 0D, one above the 0C of bank 1. The kits run from 63 to 6C hex, which
  // is 99 to 108.
  EXPECT_EQ(requests.front(), "F0 33 00 04 0D 63 F7");
  EXPECT_EQ(requests.back(), "F0 33 00 04 0D 6C F7");
}

}  // namespace NordLead2PercKitTests
