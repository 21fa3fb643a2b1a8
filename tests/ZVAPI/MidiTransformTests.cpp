/*
 * Checks how edits turn into MIDI. A MidiTransform holds a throttle and the functions for single
 * parameters, names, whole patches or banks; midiCommand takes it with a change and the current
 * body, and gives a command or nothing. The functions here send short marker messages, so that
 * sent can tell from the bytes which function ran and in what order. The Coalescing tests cover
 * the step of folding two pending changes into one, where newer values win and a send job number
 * must survive.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Editors/MidiTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace MidiTransformTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

// Both bytes must stay below 0x80 to be valid sysex data; sent reads them back as a * 256 + b, so
// mark(0x20, 5) shows as 0x2005.
MidiMessage mark(std::uint8_t a, std::uint8_t b = 0) { return MidiMessage::sysex({0xF0, a, b, 0xF7}); }

/// A whole-patch function that sends one marker 0x10 with a 10 ms pause.
Fn::Whole whole() { return Fn::Whole::patch(ToMidiFn<Bytes>::const_({mark(0x10)}), 10); }
/// One marker per parameter: 0x20 and the value.
Fn::Param perParam() {
  return Fn::Param::ppv([](const SynthPath& path, const Parm*, int v) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    if (path == SynthPath{pan}) return std::nullopt;
    return std::make_pair(ToMidiFn<Bytes>::const_({mark(0x20, static_cast<std::uint8_t>(v))}), 0);
  });
}

/// The first bytes after F0 of the messages a command sends, or "none".
std::vector<int> sent(const std::optional<RxMidi::Command>& c) {
  // Minus one means no command at all, which differs from an empty list, a command that carries no
  // messages.
  if (!c) return {-1};
  std::vector<int> out;
  // std::get throws if the command is of another kind, so a test fails rather than comparing the
  // wrong thing.
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(c->kind).messages) out.push_back(m.bytes()[1] * 256 + m.bytes()[2]);
  return out;
}

SynthPathInts nValues(int n) {
  SynthPathInts t;
  // Each value gets its own path, so the map has exactly n entries to hold against the limit given
  // to Fn::patch.
  for (int k = 0; k < n; ++k) t.set({op, i(k), level}, k);
  return t;
}

}  // namespace

TEST(MidiTransform, ThrottleDefault) {
  EXPECT_EQ(MidiTransform::single(std::nullopt, Fn::patch(8, perParam(), whole())).throttle(), 30);
  EXPECT_EQ(MidiTransform::single(100, Fn::patch(8, perParam(), whole())).throttle(), 100);
}

TEST(MidiTransform, PatchRules) {
  const auto& voice = *zv::testing::fixtureVoiceTruss();
  const auto body = voice.sysexBodyData(Bytes(155, 0));
  FakeEditor editor;
  const auto t = MidiTransform::single(100, Fn::patch(8, perParam(), whole()));
  auto command = [&](const PatchChange& c) { return midiCommand(t, c, body, voice, editor); };

  // The limit is 8: seven values go out one by one, and from eight on the whole patch takes their
  // place.
  EXPECT_EQ(sent(command(PatchChange::paramsChange(nValues(7)))).size(), 7u);
  EXPECT_EQ(sent(command(PatchChange::paramsChange(nValues(8)))), (std::vector<int>{0x1000}));
  // No values means no command, as 0 is below the limit of 8; with a limit of 0 further down the
  // same change sends the whole patch.
  EXPECT_EQ(sent(command(PatchChange::paramsChange(SynthPathInts{}))), (std::vector<int>{-1}));
  EXPECT_EQ(sent(command(PatchChange::paramsChange(SynthPathInts{{{pan}, 3}}))), (std::vector<int>{}));  // no messages for that path
  EXPECT_EQ(sent(command(PatchChange::replace(std::make_shared<FakePatch>()))), (std::vector<int>{0x1000}));
  EXPECT_EQ(sent(command(PatchChange::push())), (std::vector<int>{0x1000}));
  EXPECT_EQ(sent(command(PatchChange::noop())), (std::vector<int>{-1}));
  EXPECT_EQ(sent(command(PatchChange::nameChange({}, "X"))), (std::vector<int>{-1}));  // no name function

  const auto pauses = std::get<RxMidi::Command::SendMulti>(command(PatchChange::push())->kind).messages;
  // Pauses are given in milliseconds and carried in seconds, so 10 becomes 0.01.
  EXPECT_DOUBLE_EQ(pauses[0].second, 0.01);

  const auto named = MidiTransform::single(100, Fn::patch(8, perParam(), whole(), Fn::Name::patch(ToMidiFn<Bytes>::const_({mark(0x30)}), 0)));
  EXPECT_EQ(sent(midiCommand(named, PatchChange::nameChange({}, "X"), body, voice, editor)), (std::vector<int>{0x3000}));
  // With no parameter function a rename falls back to the whole patch, while in t, which has one
  // but no name function, it sends nothing.
  const auto noParam = MidiTransform::single(100, Fn::patch(8, std::nullopt, whole()));
  EXPECT_EQ(sent(midiCommand(noParam, PatchChange::nameChange({}, "X"), body, voice, editor)), (std::vector<int>{0x1000}));
  EXPECT_EQ(sent(midiCommand(noParam, PatchChange::noop(), body, voice, editor)), (std::vector<int>{-1}));
  const auto coalesceAll = MidiTransform::single(100, Fn::patch(0, perParam(), whole()));
  EXPECT_EQ(sent(midiCommand(coalesceAll, PatchChange::paramsChange(SynthPathInts{}), body, voice, editor)), (std::vector<int>{0x1000}));

  // The parameter function gets the truss's parameter for the path.
  const Parm* seen = nullptr;
  // The spy gives no messages and only records the pointer, so seen must outlive it.
  const auto spy = MidiTransform::single(
      0, Fn::patch(8, Fn::Param::midiFn([&](const AnySynthEditor&, const Bytes&, const SynthPath&, const Parm* p, int)
                                           -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                       seen = p;
                       return std::nullopt;
                     }),
                   whole()));
  midiCommand(spy, PatchChange::paramsChange(SynthPathInts{{{algo}, 3}}), body, voice, editor);
  EXPECT_EQ(seen, voice.parm({algo}));
  EXPECT_THROW(midiCommand(t, PatchChange::push(), SysexBodyData::json({}), voice, editor), SysexTrussError);
}

TEST(MidiTransform, BankRules) {
  FakeEditor editor;
  SysexBodyData::Bank slots;
  // Slot k holds the single byte k, so a message shows both the location and whose data it
  // carries.
  for (int k = 0; k < 8; ++k) slots.push_back(SysexBodyData::single({static_cast<std::uint8_t>(k)}));
  const auto bank = SysexBodyData::bank(slots);
  const auto perSlot = MidiTransform::single(
      0, Fn::bank(Fn::BankPatch::location([](int location) {
                                            // The location is captured by value because the inner
                                            // function runs after the outer call has returned.
                                            return ToMidiFn<Bytes>::fn([location](const Bytes& b, const AnySynthEditor*) {
                                              return MidiMessages{mark(static_cast<std::uint8_t>(location), b[0])};
                                            });
                                          },
                                          0, [](const AnySynthEditor&) -> TimedMessages { return std::vector{std::make_pair(mark(0x7F), 0)}; })));
  // The header 0x7F goes out once ahead of the slots, and a swap sends just the two slots it
  // touched.
  EXPECT_EQ(sent(midiCommand(perSlot, BankChange::patchSwap(3, 7), bank, editor)), (std::vector<int>{0x7F00, 0x0303, 0x0707}));
  // One header and eight slots.
  EXPECT_EQ(sent(midiCommand(perSlot, BankChange::push(), bank, editor)).size(), 9u);
  EXPECT_EQ(sent(midiCommand(perSlot, BankChange::nameChange("x"), bank, editor)), (std::vector<int>{-1}));
  // The bytes come from the bank body and not from the change, whose patch is null here.
  EXPECT_EQ(sent(midiCommand(perSlot, BankChange::patchChange({{5, nullptr}}), bank, editor)), (std::vector<int>{0x7F00, 0x0505}));

  const auto wholeBank = Fn::WholeBank::bank(ToMidiFn<BankBody>::const_({mark(0x40)}), 10);
  const auto whole = MidiTransform::single(0, Fn::wholeBank(wholeBank));
  const auto pushOnly = MidiTransform::single(0, Fn::pushReplaceOnlyBank(wholeBank));
  EXPECT_EQ(sent(midiCommand(whole, BankChange::patchSwap(3, 7), bank, editor)), (std::vector<int>{0x4000}));
  EXPECT_EQ(sent(midiCommand(pushOnly, BankChange::patchSwap(3, 7), bank, editor)), (std::vector<int>{-1}));
  EXPECT_EQ(sent(midiCommand(pushOnly, BankChange::push(), bank, editor)), (std::vector<int>{0x4000}));
  EXPECT_EQ(sent(midiCommand(whole, BankChange::nameChange("x"), bank, editor)), (std::vector<int>{-1}));
}

TEST(MidiTransform, SplitForMultiPatches) {
  std::vector<std::string> calls;
  auto partFn = [&](std::string name) {
    // Returns an empty list rather than nullopt, so has_value below tells whether a part was
    // found. The name is copied, since partFn's argument is gone when this runs.
    return Fn::Param{[&calls, name](const AnySynthEditor&, const Bytes& b, const SynthPath& path, const Parm*, int) -> TimedMessages {
      calls.push_back(name + path.stringPath() + std::to_string(b.size()));
      return std::vector<std::pair<MidiMessage, int>>{};
    }};
  };
  const auto split = splitParam({{{sp::part, i(0)}, partFn("p0")}, {{sp::part, i(1)}, partFn("p1")}});
  FakeEditor editor;
  // Only part 1 has data. Part 0 is still asked, with no bytes, which is where the 0 in p0/level0
  // comes from.
  const MultiBody body{{{sp::part, i(1)}, {1, 2, 3}}};
  EXPECT_TRUE(split.fn(editor, body, {sp::part, i(1), cutoff}, nullptr, 5).has_value());
  EXPECT_FALSE(split.fn(editor, body, {common, tune}, nullptr, 5).has_value());
  EXPECT_TRUE(split.fn(editor, body, {sp::part, i(0), level}, nullptr, 5).has_value());
  // Each function sees the path with its prefix removed and the bytes of its own part; the path
  // under common matched no prefix and called nobody.
  EXPECT_EQ(calls, (std::vector<std::string>{"p1/cutoff3", "p0/level0"}));
}

TEST(Coalescing, NoEditIsLost) {
  auto older = std::make_shared<FakePatch>();
  auto newer = std::make_shared<FakePatch>();
  using P = PendingPatchChange;
  const auto params = [](SynthPathMap<int> m) { return PatchChange::paramsChange(m); };

  // A replace stays a replace, now of the newest patch.
  auto r = coalesced(P{PatchChange::replace(older), older, true}, P{params({{{level}, 1}}), newer, true});
  EXPECT_EQ(r.change, PatchChange::replace(newer));
  // Parameter changes unite, the newer value winning.
  r = coalesced(P{params({{{level}, 1}, {{pan}, 2}}), older, true}, P{params({{{pan}, 3}}), newer, true});
  EXPECT_EQ(r.change, params({{{level}, 1}, {{pan}, 3}}));
  EXPECT_EQ(r.object, newer);
  // A later no-op keeps what was pending.
  r = coalesced(P{params({{{level}, 1}}), older, true}, P{PatchChange::noop(), newer, false});
  EXPECT_EQ(r.change, params({{{level}, 1}}));
  EXPECT_TRUE(r.transmit);
  // Values and renames together stay values, with the renames to be sent beside them; a rename
  // that was not to be sent stays unsent.
  r = coalesced(P{params({{{level}, 1}}), older, true}, P{PatchChange::nameChange({}, "X"), newer, false});
  EXPECT_EQ(r.change, params({{{level}, 1}}));
  EXPECT_TRUE(r.names.empty());
  EXPECT_TRUE(r.transmit);  // sent when either was to be sent
  // Walked through: A waits beside level 1, B joins for the empty path, level becomes 2 and pan 3,
  // then C replaces A, so one rename is left for each path.
  r = coalesced(P{PatchChange::nameChange({pan}, "A"), older, true}, P{params({{{level}, 1}}), newer, true});
  r = coalesced(r, P{PatchChange::nameChange({}, "B"), newer, true});
  r = coalesced(r, P{params({{{level}, 2}, {{pan}, 3}}), newer, true});
  r = coalesced(r, P{PatchChange::nameChange({pan}, "C"), newer, true});
  EXPECT_EQ(r.change, params({{{level}, 2}, {{pan}, 3}}));
  EXPECT_EQ(r.names, (std::vector<PatchChange::NameChange>{{{}, "B"}, {{pan}, "C"}}));
  // The whole patch carries every name.
  EXPECT_EQ(coalesced(r, P{PatchChange::push(), newer, true}).change, PatchChange::push());
  // Two renames of different names, without values, send the whole patch.
  EXPECT_EQ(coalesced(P{PatchChange::nameChange({pan}, "A"), older, true}, P{PatchChange::nameChange({}, "B"), newer, true}).change,
            PatchChange::push());
  // Renames of the same name unite into the newer, and since neither was to be sent the result is
  // not sent either.
  r = coalesced(P{PatchChange::nameChange({}, "A"), older, false}, P{PatchChange::nameChange({}, "B"), newer, false});
  EXPECT_EQ(r.change, PatchChange::nameChange({}, "B"));
  EXPECT_FALSE(r.transmit);

  using B = PendingBankChange;
  // Slot changes unite by slot: slot 1 stays, and slot 2 takes the newer patch.
  auto b = coalesced(B{BankChange::patchChange({{1, nullptr}, {2, nullptr}}), nullptr, true},
                     B{BankChange::patchChange({{2, older}}), nullptr, true});
  EXPECT_EQ(b.change, BankChange::patchChange({{1, nullptr}, {2, older}}));
  // A swap and a slot change are not held in one change, so the whole bank is pushed.
  b = coalesced(B{BankChange::patchSwap(1, 2), nullptr, true}, B{BankChange::patchChange({{2, older}}), nullptr, true});
  EXPECT_EQ(b.change, BankChange::push());
}

// A part of a send stays one whatever joins it, before or after, so that its cancel takes it too.
TEST(Coalescing, APartOfASendStaysPartOfIt) {
  auto older = std::make_shared<FakePatch>();
  auto newer = std::make_shared<FakePatch>();
  using P = PendingPatchChange;
  const auto params = PatchChange::paramsChange(SynthPathMap<int>{{{level}, 1}});
  // The number 9 marks the send. The newer patch is taken, but the older change's number is kept.
  EXPECT_EQ(coalesced(P{PatchChange::replace(older, 9), older, true}, P{params, newer, true}).change, PatchChange::replace(newer, 9));
  EXPECT_EQ(coalesced(P{params, older, true}, P{PatchChange::push(9), newer, true}).change, PatchChange::push(9));
  EXPECT_EQ(coalesced(P{PatchChange::push(9), older, true}, P{PatchChange::nameChange({}, "X"), newer, true}).change.sendJob(), 9u);
  // Zero means the change belongs to no send.
  EXPECT_EQ(coalesced(P{params, older, true}, P{PatchChange::nameChange({}, "X"), newer, true}).change.sendJob(), 0u);
  EXPECT_EQ(coalesced(P{PatchChange::nameChange({}, "X"), older, true}, P{PatchChange::push(9), newer, true}).change, PatchChange::push(9));

  using B = PendingBankChange;
  EXPECT_EQ(coalesced(B{BankChange::patchSwap(1, 2), nullptr, true}, B{BankChange::push(4), nullptr, true}).change, BankChange::push(4));
  EXPECT_EQ(coalesced(B{BankChange::replace(nullptr, 4), nullptr, true}, B{BankChange::patchSwap(1, 2), nullptr, true}).change.sendJob(),
            4u);
}

}  // namespace MidiTransformTests
