// The Prophecy voice as data: dumps and slot writes of one voice, the bank of 64, the name, what
// an edit sends, and the initial voice the library ships.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyVoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::Prophecy;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }
const SomeBankTruss<SinglePatchTruss>& bank() { return *Voice::bankTruss(); }

/// Every byte seeded, the free ones and the name included.
Bytes seededVoice(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Voice::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen());
  return body;
}

struct Sent {
  std::vector<Bytes> messages;
  std::vector<int> pausesMs;
};

Sent sentFor(const PatchChange& change, const Bytes& body) {
  FakeEditor editor;
  Sent out;
  const auto command = midiCommand(Voice::midiOut(), change, SysexBodyData::single(body), voice(), editor);
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pausesMs.push_back(static_cast<int>(pause * 1000 + 0.5));
  }
  return out;
}

}  // namespace

TEST(ProphecyVoice, DumpAndSlotWriteReadTheSameBody) {
  for (std::uint32_t seed : {1u, 619u, 4242u}) {
    SCOPED_TRACE(seed);
    const Bytes body = seededVoice(seed);
    const Bytes dump = voice().fileData(body);
    ASSERT_EQ(dump.size(), 619u);
    EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 6), (Bytes{0xF0, 0x42, 0x30, 0x41, 0x40, 0x01}));
    EXPECT_EQ(dump.back(), 0xF7);
    EXPECT_EQ(voice().bodyData(dump), body);

    const Bytes slot = joinedBytes(Voice::slotToMidi(1, 7).call(body, nullptr));
    ASSERT_EQ(slot.size(), 621u);
    EXPECT_EQ(Bytes(slot.begin(), slot.begin() + 8), (Bytes{0xF0, 0x42, 0x30, 0x41, 0x4C, 0x11, 0x07, 0x00}));
    EXPECT_EQ(voice().bodyData(slot), body);
  }
  for (int size : {618, 620, 622}) EXPECT_FALSE(voice().isValidSize(size)) << size;
  EXPECT_TRUE(voice().isValidSize(619));
  EXPECT_TRUE(voice().isValidSize(621));
  EXPECT_EQ(Voice::fromMidi().call({}), Bytes(535, 0));
}

TEST(ProphecyVoice, NamesAreSixteenPrintableCharacters) {
  Bytes body(Voice::bodyCount, 0);
  voice().setName(body, "Twenty Characters!!!");
  EXPECT_EQ(voice().getName(body), "Twenty Character");
  EXPECT_EQ(body[16], 0x00);
  voice().setName(body, "Pad");
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 16),
            (Bytes{'P', 'a', 'd', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
  body[1] = 0x07;
  body[2] = 0x7F;
  EXPECT_EQ(voice().getName(body), "P");
}

TEST(ProphecyVoice, BanksOfSixtyFourReadWhicheverBankTheyCameFrom) {
  BankBody voices;
  for (std::uint32_t k = 0; k < 64; ++k) voices.push_back(seededVoice(1000 + k));
  const Bytes file = bank().fileData(voices);
  ASSERT_EQ(file.size(), 39141u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{0xF0, 0x42, 0x30, 0x41, 0x4C, 0x10, 0x00, 0x00}));
  EXPECT_EQ(file.back(), 0xF7);
  EXPECT_EQ(bank().bodyData(file), voices);
  EXPECT_TRUE(bank().isValidSize(39141));
  EXPECT_FALSE(bank().isValidSize(39140));

  // Bank B's dump reads the same; the bank truss writes bank byte 10 whatever it was handed.
  const Bytes bankB = joinedBytes(Voice::bankToMidi(1).call(voices, nullptr));
  EXPECT_EQ(bankB[5], 0x11);
  EXPECT_EQ(bank().bodyData(bankB), voices);

  // A short bank, or a short voice in it, still puts every voice in its own slot.
  BankBody shortBank(voices.begin(), voices.begin() + 3);
  shortBank[1].resize(500);
  const BankBody read = Voice::bankFromMidi().call(Voice::bankToMidi(0).call(shortBank, nullptr));
  ASSERT_EQ(read.size(), 64u);
  Bytes padded = shortBank[1];
  padded.resize(535, 0);
  EXPECT_EQ(read[1], padded);
  EXPECT_EQ(read[2], voices[2]);
  EXPECT_EQ(read[3], Bytes(535, 0));

  const BankBody empty = Voice::bankFromMidi().call({});
  ASSERT_EQ(empty.size(), 64u);
  for (const auto& v : empty) {
    EXPECT_EQ(v, Bytes(535, 0));
    EXPECT_EQ(voice().getName(v).value_or(""), "");
  }
}

TEST(ProphecyVoice, EditsSendParameterChangesOrTheWholeVoice) {
  EXPECT_EQ(Voice::midiOut().throttle(), 50);
  Bytes body = seededVoice(7);
  voice().setValue(body, {osc, sp::select}, 11);
  const auto one = sentFor(PatchChange::paramsChange(SynthPathInts{{{osc, sp::select}, 11}}), body);
  ASSERT_EQ(one.messages.size(), 1u);
  EXPECT_EQ(one.messages[0], (Bytes{0xF0, 0x42, 0x30, 0x41, 0x41, 0x01, 0x1A, 0x01, 0x0B, 0x00, 0xF7}));
  EXPECT_EQ(one.pausesMs, std::vector<int>{10});

  const auto negative = sentFor(PatchChange::paramsChange(SynthPathInts{{{osc, i(1), coarse}, -12}}), body);
  ASSERT_EQ(negative.messages.size(), 1u);
  EXPECT_EQ(negative.messages[0], (Bytes{0xF0, 0x42, 0x30, 0x41, 0x41, 0x01, 0x3F, 0x01, 0x74, 0x7F, 0xF7}));

  // A path the voice has no number for sends nothing rather than a guess.
  EXPECT_FALSE(Voice::paramMessage({osc, sp::select}, nullptr, 1));
  const Parm unnumbered = Parm::make(std::nullopt, {osc, sp::select}, 138);
  EXPECT_FALSE(Voice::paramMessage({osc, sp::select}, &unnumbered, 1));
  EXPECT_TRUE(sentFor(PatchChange::paramsChange(SynthPathInts{{{lfo, i(9), wave}, 1}}), body).messages.empty());

  // Seven values go out one by one; the eighth makes it the whole voice.
  SynthPathInts eight;
  for (int k = 0; k < 8; ++k) eight.set({env, i(k % 4), k < 4 ? start : attack, level}, k);
  SynthPathInts seven = eight;
  seven.removeValue({env, i(3), attack, level});
  EXPECT_EQ(sentFor(PatchChange::paramsChange(seven), body).messages.size(), 7u);

  const Bytes whole = voice().fileData(body);
  for (const auto& change : {PatchChange::paramsChange(eight), PatchChange::replace(std::make_shared<FakePatch>()),
                             PatchChange::nameChange({}, "Brass Swell")}) {
    const auto s = sentFor(change, body);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], whole);
    EXPECT_EQ(s.pausesMs, std::vector<int>{10});
  }
}

TEST(ProphecyVoice, InitialVoiceIsPlayable) {
  const auto file = Drell::Rsrc::find("prophecy-voice", "syx");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 619u);
  EXPECT_EQ(voice().bodyData(Bytes(file->begin(), file->end())), voice().core.initBodyData);
  const Bytes& init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), 535u);
  EXPECT_EQ(voice().getName(init), "Init Voice");
  EXPECT_EQ(voice().getValue(init, {osc, sp::select}), 0);
  EXPECT_EQ(voice().getValue(init, {osc, i(0), normal, wave, level}), 99);
  // Every value the voice plays (the standard oscillators' among the models) lies in its range.
  for (const auto& parm : Voice::parms()) {
    const auto& path = parm.path;
    if (path.size() > 2 && path[0] == osc && path[2] != normal && path[2] != octave && path[2] != coarse && path[2] != fine &&
        path[2] != offset && path[2] != key && path[2] != slop && path[2] != pitch)
      continue;
    const int v = *voice().getValue(init, path);
    if (parm.span.isOptions()) EXPECT_TRUE(parm.span.options().contains(v)) << path.stringPath() << " " << v;
    else EXPECT_TRUE(parm.span.range().contains(v)) << path.stringPath() << " " << v;
  }
}

TEST(ProphecyVoice, TheOscillatorSetPicksTheModelReadInEachOscillatorsBytes) {
  // Set: the models of oscillators 1 and 2, as the oscillator page shows them; the physical
  // models play on oscillator 1 alone.
  struct Case {
    int oscSet;
    SynthPathItem first;
    std::optional<SynthPathItem> second;
  };
  const std::vector<Case> cases{{0, normal, normal},      {3, normal, mod},         {4, filter, filter},      {7, fm, fm},
                                {9, brass, std::nullopt}, {10, reed, std::nullopt}, {11, pluck, std::nullopt}};
  const std::vector<SynthPathItem> models{normal, filter, fm, mod, brass, reed, pluck};
  for (const auto& c : cases) {
    Bytes body = voice().core.initBodyData;
    voice().setValue(body, {osc, sp::select}, c.oscSet);
    for (const auto& model : models) {
      EXPECT_EQ(voice().parmInUse(body, {osc, i(0), model, level}), model == c.first) << c.oscSet << " " << model.str();
      EXPECT_EQ(voice().parmInUse(body, {osc, i(1), model, level}), c.second && model == *c.second) << c.oscSet << " " << model.str();
    }
    // What every model shares is always read.
    EXPECT_TRUE(voice().parmInUse(body, {osc, i(1), octave}));
    EXPECT_TRUE(voice().parmInUse(body, {filter, i(0), cutoff}));
  }
  // The initial voice holds every value its oscillators read inside its span.
  const Bytes& init = voice().core.initBodyData;
  for (const auto& [path, value] : voice().allValues(init)) {
    if (!voice().parmInUse(init, path)) continue;
    const auto& span = voice().parm(path)->span;
    EXPECT_TRUE(span.isOptions() ? span.options().contains(value) : span.range().contains(value)) << path.stringPath() << " " << value;
  }
}

// Random draws the models the oscillator set picks, and only those: a value of another model's
// reading would land on the same bytes and leave there what the picked model never reads.
TEST(ProphecyVoice, RandomValuesOfTheModelsEachOscillatorPlays) {
  ScopedRandomSource source(zv::testing::seeded(250));
  std::set<int> oscSets;
  for (int round = 0; round < 30; ++round) {
    Bytes body = voice().core.initBodyData;
    for (const auto& [path, v] : voice().randomize()) voice().setValue(body, path, v);
    oscSets.insert(voice().getValue(body, {osc, sp::select}).value_or(-1));
    for (const auto& [path, value] : voice().allValues(body)) {
      if (!voice().parmInUse(body, path)) continue;
      const auto& span = voice().parm(path)->span;
      ASSERT_TRUE(span.isOptions() ? span.options().contains(value) : span.range().contains(value))
          << path.stringPath() << " " << value << " in round " << round;
    }
  }
  EXPECT_GT(oscSets.size(), 8u);
}

}  // namespace ProphecyVoiceTests
