/*
 * Fetch transforms are expanded into steps that send, request or wait, and stepShape turns those
 * steps into short strings that can be compared. The expansion looks up the truss at the given
 * path in the editor, which decides how many bytes a request expects and how many slots a bank
 * has. Further tests cover the names of memory slots, the working out of MIDI channels, and the
 * options and sources of parameters that depend on other patches or banks.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FetchTransformTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
using RxMidi::FetchCommand;
using RxMidi::FetchIntent;

namespace {

MidiMessage request(std::uint8_t n) { return MidiMessage::sysex({0xF0, 0x43, 0x20, n, 0xF7}); }

/// "S" for a send, "R<count>" for a request with an exact intent, "W<ms>" for a wait.
std::vector<std::string> stepShape(const std::optional<FetchSteps>& steps) {
  std::vector<std::string> out;
  // No steps at all and an empty list of steps are different results, so the first gets a word of
  // its own.
  if (!steps) return {"absent"};
  for (const auto& s : *steps) {
    if (std::holds_alternative<FetchCommand::SendMsg>(s.kind)) out.push_back("S");
    // Adding 0.5 before the cast rounds to the nearest millisecond; the cast alone would cut
    // 1.9999 down to 1.
    if (const auto* w = std::get_if<FetchCommand::Wait>(&s.kind)) out.push_back("W" + std::to_string(static_cast<int>(w->seconds * 1000 + 0.5)));
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) {
      out.push_back(r->intent ? "R" + std::string(r->intent->isExact() ? "" : ">=") + std::to_string(r->intent->count()) : "R?");
    }
  }
  return out;
}

// Only voice and bank get a truss; a path such as lfo has none, and the tests use it for that
// case.
FakeEditor editorWithTrusses() {
  FakeEditor editor;
  editor.trusses[{voice}] = zv::testing::fixtureVoiceTruss();
  editor.trusses[{bank}] = zv::testing::fixtureVoiceBankTruss();
  return editor;
}

// Builds count requests for one body. With an empty body they are numbered 0, 1, 2 and so on;
// otherwise each carries the body's first byte. The count is captured by value because the
// returned function outlives this call.
ToMidiFn<Bytes> messages(int count) {
  return ToMidiFn<Bytes>::fn([count](const Bytes& body, const AnySynthEditor*) {
    MidiMessages out;
    for (int k = 0; k < count; ++k) out.push_back(request(body.empty() ? static_cast<std::uint8_t>(k) : body[0]));
    return out;
  });
}

}  // namespace

TEST(FetchTransform, SingleFetchAndSend) {
  const auto editor = editorWithTrusses();
  // The expected 163 bytes come from the voice truss, as no intent was given; the next case
  // replaces it with an intent of its own.
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::singleFetch(request(0)), editor, {voice})), (std::vector<std::string>{"R163"}));
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::singleFetch(request(0), FetchIntent::gtEq(9)), editor, {voice})),
            (std::vector<std::string>{"R>=9"}));
  // With several messages just the last is a request that waits for an answer; those before it are
  // plain sends.
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::singleFetch(messages(2)), editor, {voice})), (std::vector<std::string>{"S", "R163"}));
  // Without a message there is nothing to request, so the fetch is absent, while a send of no
  // messages is an empty list.
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::singleFetch(messages(0)), editor, {voice})), (std::vector<std::string>{"absent"}));
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::send(messages(0)), editor, {voice})), (std::vector<std::string>{}));
  // A send needs no expected size and works at a path without a truss; the single fetch below does
  // need one and is absent there.
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::send(messages(2)), editor, {lfo})), (std::vector<std::string>{"S", "S"}));
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::singleFetch(request(0)), editor, {lfo})), (std::vector<std::string>{"absent"}));
}

TEST(FetchTransform, BankAndMultiFetches) {
  auto editor = editorWithTrusses();
  const auto hundred = stepShape(fetchSteps(FetchTransform::bankFetch(messages(1), 100), editor, {bank}));
  // 32 slots, each with a request and a wait of 100 ms, make 64 steps. An interval of 0 leaves out
  // the waits, so 32 remain.
  ASSERT_EQ(hundred.size(), 64u);
  EXPECT_EQ(hundred[0], "R163");
  EXPECT_EQ(hundred[1], "W100");
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::bankFetch(messages(1), 0), editor, {bank})).size(), 32u);
  // A voice truss is not a bank and has no slots to go through.
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::bankFetch(messages(1), 0), editor, {voice})), (std::vector<std::string>{"absent"}));

  // Locations reach the builder as one byte, so a bank of more than 256 slots is not fetched this way.
  const auto tiny = zv::testing::fixtureVoiceTruss();
  editor.trusses[{perf}] = std::make_shared<const SingleBankTruss>(
      tiny, 300, SomeBankTrussOptions<SinglePatchTruss>{.toMidi = ToMidiFn<BankBody>::const_({}), .fromMidi = FromMidiFn<BankBody>::const_({})});
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::bankFetch(messages(1), 0), editor, {perf})), (std::vector<std::string>{"absent"}));

  editor.trusses[{sp::multi}] = std::make_shared<const MultiPatchTruss>(
      "multi", TrussMap{{{common}, zv::testing::fixtureVoiceTruss()}, {{part, i(0)}, zv::testing::fixturePackedVoiceTruss()}});
  // The lfo entry has no part in the multi truss and is skipped. The other two each end in one
  // wait, even where a part takes two messages, and each request expects the size of its own part:
  // 163 and 128.
  const auto parts = FetchTransform::multiFetch({{{common}, messages(1)}, {{lfo}, messages(1)}, {{part, i(0)}, messages(2)}}, 50);
  EXPECT_EQ(stepShape(fetchSteps(parts, editor, {sp::multi})), (std::vector<std::string>{"R163", "W50", "S", "R128", "W50"}));
  EXPECT_EQ(stepShape(fetchSteps(parts, editor, {voice})), (std::vector<std::string>{"absent"}));
}

TEST(FetchTransform, ExpansionOfTheOtherCases) {
  auto editor = editorWithTrusses();
  editor.setPatch({global}, {{{deviceId}, 17}});
  // The device id is read from the global patch when the steps are made, so 17 becomes the second
  // byte of the message.
  const auto byDevice = FetchTransform::truss(EditorValueTransform::value({global}, {deviceId}, 0),
                                              [](int device) { return Bytes{0xF0, static_cast<std::uint8_t>(device), 0xF7}; });
  const auto steps = fetchSteps(byDevice, editor, {voice});
  ASSERT_TRUE(steps && steps->size() == 1);
  const auto& r = std::get<FetchCommand::RequestMsg>((*steps)[0].kind);
  EXPECT_EQ(r.message, MidiMessage::sysex({0xF0, 17, 0xF7}));
  EXPECT_EQ(r.intent->count(), 163);
  // The global patch is present, but the function wants an integer and a patch transform has none
  // to give.
  EXPECT_THROW(fetchSteps(FetchTransform::truss(EditorValueTransform::patch({global}), [](int) { return Bytes{}; }), editor, {voice}),
               SysexTrussError);

  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::bankTruss(std::nullopt, [](int, int loc) { return Bytes{static_cast<std::uint8_t>(loc)}; }, 10),
                             editor, {bank}))
                .size(),
            64u);
  // The function supplies the steps itself, here a wait per slot; the interval of 0 adds none, so
  // 32 steps come out.
  EXPECT_EQ(stepShape(fetchSteps(FetchTransform::bankTrussReq(std::nullopt, [](int, int) { return FetchCommand::wait(0.5); }, 0), editor, {bank}))
                .size(),
            32u);
  const auto seq = FetchTransform::sequence(
      {FetchTransform::const_({FetchCommand::wait(0.002)}), FetchTransform::singleFetch(request(1)), FetchTransform::bankFetch(messages(1), 0)});
  // The bank fetch is absent for a voice path. The sequence drops it and keeps the other two
  // instead of failing as a whole.
  EXPECT_EQ(stepShape(fetchSteps(seq, editor, {voice})), (std::vector<std::string>{"W2", "R163"}));
  const auto custom = FetchTransform::custom({EditorValueTransform::basicChannel(0), EditorValueTransform::patch({lfo})},
                                             [](const EditorValueMap& values, const SynthPath& path) -> std::optional<FetchSteps> {
                                               EXPECT_EQ(values.size(), 1u);  // the missing patch is left out
                                               EXPECT_EQ(path, (SynthPath{voice}));
                                               return FetchSteps{};
                                             });
  // The empty list returned by the function is kept as it is and not turned into an absent result.
  EXPECT_EQ(stepShape(fetchSteps(custom, editor, {voice})), (std::vector<std::string>{}));
  // A wait of 0 gives no step, which is why an interval of 0 adds nothing to the fetches above.
  EXPECT_FALSE(waitStep(0));
  EXPECT_TRUE(waitStep(1));
}

TEST(MemSlot, NamingAndPrinting) {
  EXPECT_EQ(MemSlot::Transform::offset(1).slot(0), "1");
  EXPECT_EQ(MemSlot::Transform::offset(0).slot(0), "0");
  EXPECT_EQ(MemSlot::off(), (MemSlot{{}, 0}));
  EXPECT_EQ((MemSlot{{bank}, 3}).hash(), (MemSlot{{bank}, 3}).hash());
  EXPECT_NE((MemSlot{{bank}, 3}), (MemSlot{{bank}, 4}));

  // Bank slots print as location plus 1. Preset slots use the function for the number and the list
  // for the name, so location 1 gives "P1" and "Organ".
  const SynthPathMap<MemSlot::Transform> transforms{{{bank}, MemSlot::Transform::offset(1)},
                                                    {{preset}, MemSlot::Transform::preset([](int l) { return "P" + std::to_string(l); }, {"Piano", "Organ"})}};
  auto names = [](const SynthPath& p, int location) -> std::optional<std::string> {
    if (p == SynthPath{bank} || p == SynthPath{bank, i(2)}) return "Voice " + std::to_string(location);
    return std::nullopt;
  };
  // The lfo path has neither a transform nor a stored name, so it counts as no slot.
  EXPECT_EQ(slotInfo({{lfo}, 0}, transforms, names), std::make_pair(std::string("Off"), std::string("--")));
  // A bank without slot names: numbered from 1, with the name stored there.
  EXPECT_EQ(slotInfo({{bank, i(2)}, 0}, transforms, names), std::make_pair(std::string("1"), std::string("Voice 0")));
  EXPECT_EQ(slotInfo({{bank, i(2)}, 199}, transforms, names), std::make_pair(std::string("200"), std::string("Voice 199")));
  EXPECT_EQ(slotInfo({{bank}, 4}, transforms, names), std::make_pair(std::string("5"), std::string("Voice 4")));
  EXPECT_EQ(slotInfo({{preset}, 1}, transforms, names), std::make_pair(std::string("P1"), std::string("Organ")));
  // Locations past the end of the list or below zero give "?" and are not used as an index.
  EXPECT_EQ(slotInfo({{preset}, 9}, transforms, names).second, "?");
  EXPECT_EQ(slotInfo({{preset}, -1}, transforms, names).second, "?");
  // Without a lookup function the slot is still numbered, but its name is unknown.
  EXPECT_EQ(slotInfo({{bank}, 4}, transforms, nullptr).second, "?");
}

TEST(MidiChannelTransform, Evaluation) {
  FakeEditor editor;
  editor.setPatch({global}, {{{channel}, 4}, {{deviceId}, 2}});
  EXPECT_EQ(MidiChannelTransform::basic().evaluate(editor, 0), 4);
  EXPECT_EQ(MidiChannelTransform::basic([](int c) { return c + 1; }).evaluate(editor, 0), 5);
  EXPECT_EQ(MidiChannelTransform::patch({perf}, {channel}).evaluate(editor, 0), 0);
  // The missing perf patch counts as 0, and the function is still applied: 0 + 3 gives 3.
  EXPECT_EQ(MidiChannelTransform::patch({perf}, {channel}, [](int c) { return c + 3; }).evaluate(editor, 0), 3);
  EXPECT_EQ(MidiChannelTransform::e(EditorValueTransform::value({global}, {deviceId}, 0)).evaluate(editor, 0), 2);
  // The second argument comes back unchanged for the perf case.
  EXPECT_EQ(MidiChannelTransform::perf().evaluate(editor, 9), 9);
  const auto sum = MidiChannelTransform::custom({EditorValueTransform::constant(3), EditorValueTransform::value({global}, {channel}, 0)},
                                                [](const auto& values) {
                                                  int total = 0;
                                                  for (const auto& [k, v] : values) total += v;
                                                  return total;
                                                });
  // The constant 3 plus the channel 4 of the global patch.
  EXPECT_EQ(sum.evaluate(editor, 0), 7);
  try {
    // A custom transform works on integers, so a patch among its inputs must throw before a
    // channel can be returned.
    MidiChannelTransform::custom({EditorValueTransform::patch({global})}, [](const auto&) { return 0; }).evaluate(editor, 0);
    FAIL();
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.msg(), "Bad transform to MCT!");
  }
}

TEST(ParamOutTransform, BankNameOptions) {
  const std::vector<std::string> names{"Brass", "Strings"};
  // Without a slot transform the printed numbers start at 1, while the option keys stay indexes
  // from 0.
  EXPECT_EQ(bankNameOptions(names, {}, nullptr), (OptionMap{{0, "1: Brass"}, {1, "2: Strings"}}));
  const auto zero = MemSlot::Transform::offset(0);
  EXPECT_EQ(bankNameOptions(names, {}, &zero).at(0), "0: Brass");
  // A naming function takes over the whole text: it gets the index and the name, and the number
  // prefix is gone.
  EXPECT_EQ(bankNameOptions(names, [](int i, const std::string& n) { return n + "#" + std::to_string(i); }, &zero).at(1), "Strings#1");
  const Parm p = bankNamesParm(names, {}, nullptr);
  EXPECT_FALSE(p.label);
  EXPECT_FALSE(p.b);
  EXPECT_EQ(p.span.options().size(), 2u);
}

TEST(ParamOutTransform, SourcesMustExist) {
  // Makes a test that accepts exactly one path. With an empty path it accepts none of the paths
  // used here, so has({}) plays the part of a missing source.
  auto has = [](SynthPath p) { return [p](const SynthPath& q) { return q == p; }; };
  const auto names = ParamOutTransform::bankNames({bank}, {patch});
  EXPECT_EQ(paramOutSource(names, has({}), has({bank})), (SynthPath{bank}));
  try {
    // The bank path is known only to the first test, which covers patch changes. Bank names need
    // the second, so this throws, and patchOut below fails the other way round.
    paramOutSource(names, has({bank}), has({}));
    FAIL();
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::blockNotSet);
    EXPECT_EQ(e.msg(), "No bank changes for path: /bank");
  }
  const auto patchOut = ParamOutTransform::patchOut({voice}, [](const PatchChange&, const std::shared_ptr<AnySysexPatch>&) {
    return SynthPathMap<Parm>{};
  });
  try {
    paramOutSource(patchOut, has({}), has({voice}));
    FAIL();
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.msg(), "No patch changes for path: /voice");
  }
}

}  // namespace FetchTransformTests
