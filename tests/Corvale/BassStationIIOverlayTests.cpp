// The Bass Station II key overlays: the key table, a key's messages, the overlay of 25 keys with
// its sizes, the bank of 8, the edits sent key by key, and keys made from voices.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace BassStationIIOverlayTests {

using namespace zv;
using namespace zv::sp;
namespace Overlay = Corvale::BassStationII::Overlay;
namespace Voice = Corvale::BassStationII::Voice;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& keys() { return *Overlay::keyTruss(); }
const MultiPatchTruss& overlay() { return *Overlay::patchTruss(); }
const SomeBankTruss<MultiPatchTruss>& bank() { return *Overlay::bankTruss(); }

Bytes head(std::uint8_t command, std::uint8_t key) { return {0xF0, 0x00, 0x20, 0x29, 0x00, 0x33, 0x00, command, key}; }
Bytes framed(std::uint8_t command, std::uint8_t key) {
  Bytes out = head(command, key);
  out.push_back(0xF7);
  return out;
}

/// A key that plays: seven-bit values in every parameter byte, on, with a name.
Bytes onKey(std::uint32_t seed, const std::string& name = "Bass") {
  std::mt19937 gen(seed);
  Bytes body(Overlay::keyBodyCount, 0);
  for (int b = 1; b < 84; ++b) body[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(gen() & 0xFF);
  keys().setName(body, name);
  return body;
}

MultiBody overlayOf(std::uint32_t seed) {
  MultiBody body;
  for (int k = 0; k < Overlay::keyCount; ++k) body[{key, i(k)}] = onKey(seed + static_cast<std::uint32_t>(k), "Key " + std::to_string(k));
  return body;
}

std::vector<Bytes> messageBytes(const MidiMessages& messages) {
  std::vector<Bytes> out;
  for (const auto& m : messages) out.push_back(m.bytes());
  return out;
}

}  // namespace

TEST(BassStationIIOverlay, KeyTable) {
  const auto& parms = Overlay::keyParms();
  ASSERT_EQ(parms.size(), 86u);
  EXPECT_EQ(parms.back().path, (SynthPath{mute}));
  EXPECT_EQ(parms.back().extra.at(Voice::overlayByteKey), 0);
  const Parm& pitchParm = *keys().parm({pitch});
  EXPECT_EQ(pitchParm.extra.at(Voice::overlayByteKey), 75);
  EXPECT_FALSE(pitchParm.p);
  const auto texts = pitchParm.span.options();
  EXPECT_EQ(texts.at(128), "Key");
  EXPECT_EQ(texts.at(129), "C#-2");
  EXPECT_EQ(texts.at(255), "G8");
  const Parm& levelParm = *keys().parm({level});
  EXPECT_EQ(levelParm.extra.at(Voice::overlayByteKey), 76);
  EXPECT_EQ(levelParm.span.range(), (IntRange{128, 255}));
  EXPECT_EQ(levelParm.span.dispOff(), -128);
  for (const auto& dropped : std::vector<SynthPath>{{porta}, {bend}, {arp, on}, {micro, tune}, {extra}, {osc, slop}, {glide, split}}) {
    EXPECT_EQ(keys().parm(dropped), nullptr) << dropped.stringPath();
  }

  // Values live at their overlay bytes, bit fields beside each other.
  Bytes body(Overlay::keyBodyCount, 0);
  keys().setValue(body, {filter, type}, 1);
  keys().setValue(body, {filter, shape}, 2);
  keys().setValue(body, {level}, 200);
  keys().setValue(body, {osc, i(1), coarse}, 140);
  EXPECT_EQ(body[28], 0x06);
  EXPECT_EQ(body[76], 200);
  EXPECT_EQ(body[10], 140);
  EXPECT_EQ(keys().getValue(body, {level}), 200);
  EXPECT_EQ(keys().getValue(body, {filter, shape}), 2);
}

TEST(BassStationIIOverlay, KeyMessagesAndReadingThemBack) {
  Bytes body = onKey(3);
  const MidiMessages on = keys().toMidiFn.call(body, nullptr);
  const auto bytes = messageBytes(on);
  ASSERT_EQ(bytes.size(), 2u);
  ASSERT_EQ(bytes[0].size(), 106u);
  EXPECT_EQ(Bytes(bytes[0].begin(), bytes[0].begin() + 9), head(0x4E, 0));
  EXPECT_EQ(bytes[0].back(), 0xF7);
  Bytes name = head(0x53, 0);
  for (char c : std::string("Bass            ")) name.push_back(static_cast<std::uint8_t>(c));
  name.push_back(0xF7);
  EXPECT_EQ(bytes[1], name);
  EXPECT_EQ(keys().bodyData(joinedBytes(on)), body);
  EXPECT_EQ(joinedBytes(Overlay::keyMessages(9).call(body, nullptr)).at(8), 9);

  body[0] = 1;
  EXPECT_EQ(messageBytes(Overlay::keyMessages(4).call(body, nullptr)), (std::vector<Bytes>{framed(0x4C, 4), framed(0x52, 4)}));

  // A name alone: a muted key with that name. Parameters alone: the key named "Untitled".
  const Bytes onBody = onKey(3, "Lead");
  const auto onMessages = Overlay::keyMessages(0).call(onBody, nullptr);
  const Bytes nameOnly = Overlay::keyFromMidi().call({onMessages[1]});
  EXPECT_EQ(nameOnly[0], 1);
  EXPECT_EQ(keys().getName(nameOnly), "Lead");
  const Bytes paramsOnly = Overlay::keyFromMidi().call({onMessages[0]});
  EXPECT_EQ(Bytes(paramsOnly.begin(), paramsOnly.begin() + 84), Bytes(onBody.begin(), onBody.begin() + 84));
  EXPECT_EQ(Bytes(paramsOnly.begin() + 84, paramsOnly.end()), bytesForCount("Untitled", 16));
  EXPECT_EQ(keys().core.initBodyData, Overlay::keyFromMidi().call({}));
  EXPECT_EQ(keys().core.initBodyData[0], 1);
  for (int size : {132, 106, 20, 10}) EXPECT_TRUE(keys().isValidSize(size)) << size;
  EXPECT_FALSE(keys().isValidSize(26));
}

TEST(BassStationIIOverlay, OverlaysAreFiftyMessagesAndSizesAreAnsweredAtOnce) {
  const MultiBody body = overlayOf(10);
  const MidiMessages messages = overlay().toMidiFn.call(body, nullptr);
  ASSERT_EQ(messages.size(), 50u);
  EXPECT_EQ(joinedBytes(messages).size(), 3300u);
  EXPECT_EQ(overlay().bodyData(joinedBytes(messages)), body);

  MultiBody missing = body;
  missing.erase({key, i(6)});
  const auto sent = messageBytes(overlay().toMidiFn.call(missing, nullptr));
  ASSERT_EQ(sent.size(), 50u);
  EXPECT_EQ(sent[12], framed(0x4C, 6));
  EXPECT_EQ(sent[13], framed(0x52, 6));

  const MultiBody initial = overlay().core.initBodyData;
  ASSERT_EQ(initial.size(), 25u);
  for (const auto& [path, keyBody] : initial) {
    EXPECT_EQ(keyBody[0], 1) << path.stringPath();
    EXPECT_EQ(keys().getName(keyBody), "Untitled") << path.stringPath();
  }

  const auto start = std::chrono::steady_clock::now();
  for (const auto& [size, valid] : std::vector<std::pair<int, bool>>{{3300, true},
                                                                     {500, true},
                                                                     {3274, true},
                                                                     {1000, true},
                                                                     {3301, false},
                                                                     {249, false},
                                                                     {3310, false},
                                                                     {1001, false},
                                                                     {2001, false}}) {
    EXPECT_EQ(overlay().isValidSize(size), valid) << size;
    EXPECT_EQ(Overlay::isValidSize(size, 25), valid) << size;
  }
  EXPECT_TRUE(Overlay::isValidSize(0, 0));
  EXPECT_TRUE(Overlay::isValidSize(142, 2));
  EXPECT_FALSE(Overlay::isValidSize(143, 2));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(BassStationIIOverlay, TakesOnlyTheInstrumentsKeyMessages) {
  // A single of another maker's synthesizer in its own layout: F0 00 20 33 01, device 10,
  // command 10 00 40, two 256-byte pages each with a checksum, F7. 524 bytes add up to 25 key
  // sizes, so its size alone does not tell it apart.
  Bytes otherSingle{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x10, 0x00, 0x40};
  for (int page = 0; page < 2; ++page) {
    otherSingle.insert(otherSingle.end(), 256, 0x40);
    otherSingle.push_back(0x00);
  }
  otherSingle.push_back(0xF7);
  ASSERT_TRUE(overlay().isValidSize(static_cast<int>(otherSingle.size())));

  const Bytes own = overlay().fileData(overlayOf(20));
  const Bytes ownMuted = overlay().fileData(overlay().core.initBodyData);
  Bytes otherModel = ownMuted;
  otherModel[5] = 0x34;  // the model byte of each message is the instrument's own
  otherModel[15] = 0x34;
  Bytes withoutFirstName = own;
  withoutFirstName.erase(withoutFirstName.begin() + 106, withoutFirstName.begin() + 132);
  Bytes notAKey = own;
  notAKey[7] = 0x40;  // a voice request's command where the first key's parameters stand

  const struct {
    const char* what;
    Bytes file;
    bool taken;
  } cases[] = {
      {"its own overlay", own, true},
      {"its own overlay of muted keys", ownMuted, true},
      {"the same without its first key's name", withoutFirstName, true},
      {"250 zero bytes", Bytes(250, 0x00), false},
      {"another maker's single", otherSingle, false},
      {"muted keys of another model", otherModel, false},
      {"a message of another command", notAKey, false},
  };
  for (const auto& c : cases) EXPECT_EQ(overlay().isValidFileData(c.file), c.taken) << c.what;
  EXPECT_FALSE(overlay().isCompleteFetch(otherSingle));
  EXPECT_FALSE(keys().isValidFileData(Bytes(132, 0x00)));
  EXPECT_TRUE(keys().isValidFileData(joinedBytes(keys().toMidiFn.call(onKey(4), nullptr))));

  // A bank is the instrument's own messages only, whatever is between its selects and ends.
  Bytes foreignBank = bank().fileData(bank().core.initBodyData);
  foreignBank.insert(foreignBank.begin() + 10, otherSingle.begin(), otherSingle.end());
  EXPECT_FALSE(bank().isValidFileData(foreignBank));
}

TEST(BassStationIIOverlay, BankWrittenWithSelectsAndReadBothWays) {
  std::vector<MultiBody> overlays;
  for (std::uint32_t s = 0; s < 8; ++s) overlays.push_back(overlayOf(100 * (s + 1)));
  const Bytes file = bank().fileData(overlays);
  const MidiMessages messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 416u);
  EXPECT_EQ(messages[0].bytes(), (framed(0x50, 1)));
  EXPECT_EQ(messages[51].bytes(), (Bytes{0xF0, 0x00, 0x20, 0x29, 0x00, 0x33, 0x00, 0x4A, 0xF7}));
  EXPECT_EQ(messages[52].bytes(), (framed(0x50, 2)));
  EXPECT_TRUE(bank().isValidFileData(file));
  EXPECT_EQ(bank().bodyData(file), overlays);

  // As a fetch receives them: 400 key messages, 26,400 bytes, read 50 at a time.
  MidiMessages fetched;
  for (const auto& o : overlays) {
    const auto part = overlay().toMidiFn.call(o, nullptr);
    fetched.insert(fetched.end(), part.begin(), part.end());
  }
  ASSERT_EQ(fetched.size(), 400u);
  ASSERT_EQ(joinedBytes(fetched).size(), 26400u);
  EXPECT_TRUE(bank().isValidFileData(joinedBytes(fetched)));
  EXPECT_EQ(Overlay::bankFromMidi(fetched), overlays);

  // Selects 3 then 1: slots 2 and 0, the rest initial.
  MidiMessages two;
  for (int n : {3, 1}) {
    const auto part = Overlay::slotMessages(n).call(overlays[static_cast<std::size_t>(n)], nullptr);
    two.insert(two.end(), part.begin(), part.end());
  }
  const auto read = Overlay::bankFromMidi(two);
  EXPECT_EQ(read[2], overlays[3]);
  EXPECT_EQ(read[0], overlays[1]);
  for (std::size_t s : {1u, 3u, 7u}) EXPECT_EQ(read[s], overlay().core.initBodyData) << s;

  // A damaged overlay (a message too short to name its key) fails the whole read.
  MidiMessages damaged = two;
  damaged.insert(damaged.begin() + 5, MidiMessage::sysex({0xF0, 0x00, 0x20, 0xF7}));
  EXPECT_ANY_THROW(Overlay::bankFromMidi(damaged));

  // Data the reader finds no overlay in is no overlay bank.
  EXPECT_FALSE(bank().isValidFileData(Voice::patchTruss()->fileData(Voice::patchTruss()->core.initBodyData)));
  MidiMessages muted;
  for (int n = 0; n < 8; ++n) {
    const auto part = overlay().toMidiFn.call(overlay().core.initBodyData, nullptr);
    muted.insert(muted.end(), part.begin(), part.end());
  }
  // Eight overlays of muted keys, as a fetch receives them: 400 short messages, read 50 at a time.
  ASSERT_EQ(muted.size(), 400u);
  EXPECT_TRUE(bank().isValidFileData(joinedBytes(muted)));
  EXPECT_EQ(Overlay::bankFromMidi(muted), std::vector<MultiBody>(8, overlay().core.initBodyData));
  // 400 messages that are no key's are not.
  const MidiMessages selects(400, MidiMessage::sysex(framed(0x50, 1)));
  EXPECT_FALSE(bank().isValidFileData(joinedBytes(selects)));
}

TEST(BassStationIIOverlay, EditsAreSentKeyByKey) {
  MultiBody body = overlayOf(20);
  FakeEditor editor;
  const auto sent = [&](const PatchChange& change) {
    std::vector<std::pair<Bytes, int>> out;
    const auto command = midiCommand(Overlay::midiTransform(), change, SysexBodyData::multi(body), overlay(), editor);
    if (!command) return out;
    for (const auto& [m, wait] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
      out.emplace_back(m.bytes(), static_cast<int>(wait * 1000 + 0.5));
    }
    return out;
  };
  const SynthPath key7{key, i(7)};
  overlay().setValue(body, key7 + SynthPath{osc, i(0), level}, 99);
  auto changes = sent(PatchChange::paramsChange(SynthPathInts{{key7 + SynthPath{osc, i(0), level}, 99}}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, Overlay::keyParamsMessage(body[key7], 7));
  EXPECT_EQ(changes[0].first.size(), 106u);
  EXPECT_EQ(changes[0].second, 10);

  overlay().setValue(body, key7 + SynthPath{mute}, 1);
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{key7 + SynthPath{mute}, 1}})),
            (std::vector<std::pair<Bytes, int>>{{framed(0x4C, 7), 10}}));
  // Turned on again, the key is sent whole: it held no name while it was off.
  overlay().setValue(body, key7 + SynthPath{mute}, 0);
  changes = sent(PatchChange::paramsChange(SynthPathInts{{key7 + SynthPath{mute}, 0}}));
  ASSERT_EQ(changes, (std::vector<std::pair<Bytes, int>>{{Overlay::keyParamsMessage(body[key7], 7), 10},
                                                         {Overlay::keyNameMessage(body[key7], 7), 10}}));
  EXPECT_EQ(changes[0].first.size(), 106u);
  EXPECT_EQ(changes[1].first.size(), 26u);

  overlay().setName(body, {key, i(3)}, "Sub");
  changes = sent(PatchChange::nameChange({key, i(3)}, "Sub"));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Bytes(changes[0].first.begin(), changes[0].first.begin() + 9), head(0x53, 3));
  EXPECT_EQ(changes[0].first.size(), 26u);
  EXPECT_EQ(changes[0].second, 10);
}

TEST(BassStationIIOverlay, KeysFromVoicesAndRandomKeys) {
  const auto& voices = *Voice::patchTruss();
  Bytes voice = voices.core.initBodyData;
  voices.setValue(voice, {osc, slop}, 5);
  voices.setValue(voice, {glide, split}, 11);
  voices.setValue(voice, {filter, reson}, 77);
  voices.setName(voice, "Wobble");
  const Bytes k = Overlay::keyFromVoice(voice);
  // The voice's oscillator error and glide divergence are no pitch or level of a key: the key
  // keeps its own pitch ("Key") and plays at full level.
  EXPECT_EQ(keys().getValue(k, {pitch}), 128);
  EXPECT_EQ(keys().getValue(k, {level}), 255);
  EXPECT_EQ(keys().getValue(k, {filter, reson}), 77);
  EXPECT_EQ(keys().getValue(k, {mute}), 0);
  EXPECT_EQ(keys().getName(k), "Wobble");

  std::mt19937 gen(5);
  ScopedRandomSource source([&gen](std::uint32_t upper) { return static_cast<std::uint32_t>(gen() % upper); });
  for (int round = 0; round < 50; ++round) {
    const SynthPathInts values = keys().randomize();
    EXPECT_EQ((values[{mute}]), 0);
    const int lvl = values[{level}].value_or(-1);
    EXPECT_TRUE(lvl >= 218 && lvl <= 255) << lvl;
  }
}

}  // namespace BassStationIIOverlayTests
