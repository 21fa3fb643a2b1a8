// The Proteus preset: its table over a model's instruments, the name, the file of parameter
// messages and the preset dump, the user bank of 64, and what an edit sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SentMessages.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace Proteus = Sablo::Proteus;
namespace Voice = Sablo::Proteus::Voice;
using zv::testing::FakeEditor;
using zv::testing::sentMessages;

namespace {

// Two ROMs; ROM 0 number 1 twice, the later position winning.
constexpr Voice::Instrument fixtureInstruments[] = {{0, 0, "None"}, {1, 0, "Piano"}, {5, 1, "Cello"}, {1, 1, "Arco"}, {1, 0, "Piano 2"}};

const Voice::TrussRef& voiceTruss() {
  static const auto truss = Voice::patchTruss(Voice::parms(fixtureInstruments, 15), std::nullopt);
  return truss;
}
const SinglePatchTruss& voice() { return *voiceTruss(); }
const Voice::BankRef& bankTruss() {
  static const auto bank = Voice::bankTruss(voiceTruss(), std::nullopt);
  return bank;
}

/// A body of values drawn inside each parameter's span, and a name.
Bytes seededVoice(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Voice::bodyCount, 0);
  for (const auto& [path, parm] : voice().parms) {
    const auto range = parm.span.range();
    voice().setValue(body, path, std::uniform_int_distribution<int>(range.lo, range.hi)(gen));
  }
  voice().setName(body, "Seed " + std::to_string(seed % 1000));
  return body;
}

/// Parameter-value message for parameter n with raw body bytes lo, hi.
Bytes paramMessage(int n, std::uint8_t lo, std::uint8_t hi) {
  return {0xF0, 0x18, 0x04, 0x00, 0x03, static_cast<std::uint8_t>(n & 0x7F), static_cast<std::uint8_t>(n >> 7), lo, hi, 0xF7};
}

MidiMessages sysexList(const std::vector<Bytes>& list) {
  MidiMessages out;
  for (const auto& b : list) out.push_back(MidiMessage::sysex(b));
  return out;
}

Bytes dumpOf(int preset, const Bytes& body) { return joinedBytes(Voice::presetDump(preset).call(body, nullptr)); }

/// Bodies the writers must frame as their layouts say: shorter and longer than a preset, bytes
/// with the top bit set.
std::vector<std::pair<std::string, Bytes>> writtenBodies() {
  std::mt19937 gen(7);
  const auto random = [&gen](std::size_t count, int top) {
    Bytes body(count);
    for (auto& b : body) b = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, top)(gen));
    return body;
  };
  return {{"empty", {}},
          {"shorter", random(101, 127)},
          {"a preset", seededVoice(4)},
          {"top bits set", random(Voice::bodyCount, 255)},
          {"all 0xFF", Bytes(Voice::bodyCount, 0xFF)},
          {"longer", random(300, 255)}};
}

/// No editor, device IDs 3 and 130 (cut to 7 bits), and 300, which no device byte holds.
struct Editors {
  FakeEditor three, wide, tooWide;
  Editors() {
    three.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
    wide.setPatch({global}, SynthPathInts{{{deviceId}, 130}});
    tooWide.setPatch({global}, SynthPathInts{{{deviceId}, 300}});
  }
  std::vector<std::pair<std::string, const AnySynthEditor*>> all() const {
    return {{"no editor", nullptr}, {"device 3", &three}, {"device 130", &wide}, {"device 300", &tooWide}};
  }
};

/// The messages of a builder, or the error it ends with.
std::variant<MidiMessages, std::string> written(const ToMidiFn<Bytes>& fn, const Bytes& body, const AnySynthEditor* editor) {
  try {
    return fn.call(body, editor);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

}  // namespace

TEST(ProteusVoice, ParameterTable) {
  const Parms list = Voice::parms(fixtureInstruments, 15);
  ASSERT_EQ(list.size(), 116u);
  std::set<int> numbers;
  for (const auto& parm : list) {
    ASSERT_TRUE(parm.p);
    EXPECT_FALSE(parm.b);
    numbers.insert(*parm.p);
  }
  EXPECT_EQ(numbers.size(), 116u);
  EXPECT_EQ(*numbers.begin(), 12);
  EXPECT_EQ(*numbers.rbegin(), 127);
  // The Part's order: blocks in turn, routings source, destination, amount each.
  const auto paths = list.paths();
  const auto at = [&](const SynthPath& path) { return std::find(paths.begin(), paths.end(), path) - paths.begin(); };
  EXPECT_EQ(at({sp::link, i(0)}), 0);
  EXPECT_EQ(at({key, lo, i(0)}), 3);
  EXPECT_EQ(at({i(0), wave}), 11);
  EXPECT_EQ(at({i(1), wave}), 29);
  EXPECT_EQ(at({cross, mode}), 47);
  EXPECT_EQ(at({velo, i(0), dest}), at({velo, i(0), src}) + 1);
  EXPECT_EQ(at({velo, i(1), src}), at({velo, i(0), amt}) + 1);
  EXPECT_EQ(at({tune}), 115);

  const auto parms = list.parms();
  struct Row {
    SynthPath path;
    int number;
    int lo, hi;
  };
  const Row rows[] = {
      {{i(0), wave}, 23, 0, 4},          {{i(1), coarse}, 43, -36, 36},      {{i(1), chorus}, 57, 0, 15},     {{cross, pt}, 63, 0, 127},
      {{lfo, i(1), amt}, 73, -128, 127}, {{velo, i(5), amt}, 98, -128, 127}, {{mod, i(7), dest}, 114, 0, 24}, {{tune}, 127, 0, 5},
      {{velo, i(2), dest}, 89, 0, 33},   {{foot, i(2), dest}, 117, 0, 10},   {{extra, delay}, 74, 0, 127},    {{cross, amt}, 62, 0, 255},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path.stringPath());
    const auto it = parms.find(r.path);
    ASSERT_NE(it, parms.end());
    EXPECT_EQ(it->second.p, r.number);
    EXPECT_EQ(it->second.span.range().lo, r.lo);
    EXPECT_EQ(it->second.span.range().hi, r.hi);
  }
  EXPECT_EQ(Voice::parms(fixtureInstruments, 1).parms().at({i(0), chorus}).span.range().hi, 1);

  const auto bendTexts = parms.at({bend}).span.options();
  EXPECT_EQ(bendTexts.size(), 14u);
  EXPECT_EQ(bendTexts.at(0), "+/-0");
  EXPECT_EQ(bendTexts.at(12), "+/-12");
  EXPECT_EQ(bendTexts.at(13), "Global");
  EXPECT_EQ(parms.at({velo, curve}).span.options().at(5), "Global");
  EXPECT_EQ(parms.at({i(0), wave}).span.options().at(2), "Cello");
  EXPECT_EQ(Voice::noteIso().forward(0), "C-2");
  EXPECT_EQ(Voice::noteIso().forward(60), "C3");
}

TEST(ProteusVoice, InstrumentsByPositionAndRomNumber) {
  const SynthPath wave0{i(0), wave};
  Bytes body(Voice::bodyCount, 0);
  struct Case {
    int position;
    int stored;
    int readsAs;
  };
  // Position 1 and 4 share ROM 0 number 1: the later position answers for it.
  const Case cases[] = {{0, 0, 0}, {1, 1, 4}, {2, 5 | (1 << 8), 2}, {3, 1 | (1 << 8), 3}, {4, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    voice().setValue(body, wave0, c.position);
    EXPECT_EQ(Proteus::unpack14(body, 23), c.stored);
    EXPECT_EQ(voice().getValue(body, wave0), c.readsAs);
  }
  // A position past the list writes nothing; an unknown instrument reads as no value.
  voice().setValue(body, wave0, 5);
  EXPECT_EQ(Proteus::unpack14(body, 23), 1);
  for (int unknown : {2, 5, 6 | (1 << 8), 1 | (2 << 8)}) {
    Proteus::pack14(body, 23, unknown);
    EXPECT_EQ(voice().getValue(body, wave0), std::nullopt) << unknown;
  }
  // The secondary layer's wave is parameter 41.
  voice().setValue(body, {i(1), wave}, 2);
  EXPECT_EQ(Proteus::unpack14(body, 41), 5 | (1 << 8));
}

TEST(ProteusVoice, NameIsOneCharacterAParameter) {
  Bytes body(Voice::bodyCount, 0xFF);
  voice().setName(body, "Piano");
  EXPECT_EQ(hexString(ByteSpan(body.data(), 24)), "50 00 69 00 61 00 6E 00 6F 00 20 00 20 00 20 00 20 00 20 00 20 00 20 00");
  EXPECT_EQ(body[24], 0xFF);
  EXPECT_EQ(voice().getName(body), "Piano");
  voice().setName(body, "Caf\xC3\xA9 Ol\xC3\xA9 Extra Long");
  EXPECT_EQ(voice().getName(body), "Caf Ol Extra");
}

TEST(ProteusVoice, ParseAndWrite) {
  Bytes body(Voice::bodyCount);
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 37 + 5) & 0x7F);

  // One preset dump: its data bytes whole, the checksum and number not looked at.
  Bytes dump = dumpOf(70, body);
  dump[263] ^= 0x01;
  EXPECT_EQ(voice().fromMidiFn.call(sysexList({dump})), body);

  // 128 replies in any order give the same body; a reply for 200 and short messages are ignored.
  std::vector<Bytes> replies;
  for (int n = 0; n < 128; ++n)
    replies.push_back(paramMessage(n, body[static_cast<std::size_t>(2 * n)], body[static_cast<std::size_t>(2 * n + 1)]));
  std::shuffle(replies.begin(), replies.end(), std::mt19937(3));
  replies.push_back(paramMessage(200, 0x11, 0x22));
  replies.push_back({0xF0, 0x18, 0x04, 0x00, 0x03, 0x05, 0x00, 0xF7});
  EXPECT_EQ(voice().fromMidiFn.call(sysexList(replies)), body);
  EXPECT_EQ(voice().fromMidiFn.call({}), Bytes(Voice::bodyCount, 0));

  const Bytes seeded = seededVoice(11);
  const Bytes file = voice().fileData(seeded);
  ASSERT_EQ(file.size(), 1280u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  EXPECT_EQ(hexString(messages[43].bytes()).substr(0, 20), "F0 18 04 00 03 2B 00");
  EXPECT_EQ(voice().bodyData(file), seeded);
  EXPECT_EQ(voice().allValues(voice().bodyData(file)), voice().allValues(seeded));

  EXPECT_TRUE(voice().isValidFileData(file));
  EXPECT_TRUE(voice().isValidFileData(dump));
  EXPECT_FALSE(voice().isValidFileData(Bytes(1279, 0)));
  EXPECT_FALSE(voice().isValidFileData(Bytes(266, 0)));
}

TEST(ProteusVoice, PresetDump) {
  Bytes body(Voice::bodyCount);
  int sum = 0;
  for (std::size_t k = 0; k < body.size(); ++k) {
    body[k] = static_cast<std::uint8_t>((k * 11) & 0x7F);
    sum += body[k];
  }
  const Bytes dump = dumpOf(70, body);
  ASSERT_EQ(dump.size(), 265u);
  EXPECT_EQ(hexString(ByteSpan(dump.data(), 7)), "F0 18 04 00 01 46 00");
  EXPECT_EQ(Bytes(dump.begin() + 7, dump.begin() + 263), body);
  EXPECT_EQ(dump[263], sum & 0x7F);
  EXPECT_EQ(dump[264], 0xF7);
  EXPECT_EQ(hexString(ByteSpan(dumpOf(200, body).data(), 7)), "F0 18 04 00 01 48 01");
}

TEST(ProteusVoice, WritersFrameWhatTheirLayoutsDescribe) {
  // The layouts as transforms: 128 parameter changes of body bytes 2p and 2p + 1, and a dump of
  // the 256 body bytes and their sum.
  std::vector<ToMidiFn<Bytes>> changes;
  for (int p = 0; p < Voice::parmCount; ++p) changes.push_back(Proteus::paramChangeByte(p, 2 * p));
  const auto parameterFile = ToMidiFn<Bytes>::concat(std::move(changes));
  const auto dumpLayout = [](int preset) {
    const ByteTransform data = ByteTransform::bytesRange(0, Voice::bodyCount - 1);
    const Bytes header{Proteus::presetDataCommand, static_cast<std::uint8_t>(preset & 0x7F),
                       static_cast<std::uint8_t>((preset >> 7) & 0x7F)};
    return ToMidiFn<Bytes>::bt(ByteTransform::concat({ByteTransform::const_(header), data, data >> ByteTransform::checksum()}) >>
                               Proteus::sysexWrapBytes());
  };
  const Editors editors;
  for (const auto& [what, body] : writtenBodies()) {
    for (const auto& [who, editor] : editors.all()) {
      SCOPED_TRACE(what + ", " + who);
      EXPECT_EQ(written(Voice::toMidi(), body, editor), written(parameterFile, body, editor));
      for (const int preset : {0, 70, 127, 200, 16383}) {
        SCOPED_TRACE(preset);
        EXPECT_EQ(written(Voice::presetDump(preset), body, editor), written(dumpLayout(preset), body, editor));
      }
    }
  }
  EXPECT_EQ(std::get<std::string>(written(Voice::presetDump(64), {}, &editors.tooWide)), "Editor value out of byte range: 300");
  const auto wide = std::get<MidiMessages>(written(Voice::presetDump(64), seededVoice(1), &editors.wide));
  EXPECT_EQ(hexString(ByteSpan(wide[0].sysexBytes()->data(), 7)), "F0 18 04 02 01 40 00");
}

TEST(ProteusVoice, FilesReadInPlaceAsTheirMessagesRead) {
  // The bank of messages by location every other bank of single presets is.
  const auto location = FromMidiFn<Bytes>::bt(
      ByteTransform::b([](const Bytes& bytes) { return Bytes{static_cast<std::uint8_t>(Voice::bankLocation(bytes))}; }));
  const auto byLocation = FromMidiFn<BankBody>::basic(voiceTruss(), Voice::bankCount, location);
  const auto bankOf = [&](const Bytes& file) -> std::variant<BankBody, std::string> {
    try {
      return bankTruss()->bodyData(file);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
  };
  const auto bankByLocation = [&](const MidiMessages& messages) -> std::variant<BankBody, std::string> {
    try {
      return byLocation.call(messages);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
  };

  const Bytes a = seededVoice(21), b = seededVoice(22);
  Bytes named = seededVoice(23);
  voice().setName(named, "");
  std::vector<Bytes> replies;
  // Top bits set below F0, which would open another message in a file.
  for (int n = 0; n < 128; ++n)
    replies.push_back(paramMessage(n, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(0x80 | (n & 0x3F))));
  Bytes wrongSum = dumpOf(75, a);
  wrongSum[263] ^= 0x05;
  Bytes highBits = dumpOf(9, b);
  for (std::size_t k = 7; k < 263; k += 5) highBits[k] |= 0x80;
  struct Case {
    const char* what;
    std::vector<Bytes> messages;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"one dump", {dumpOf(70, a)}},
      {"dumps for one slot, the later winning", {dumpOf(6, b), dumpOf(70, a)}},
      {"an unnamed preset", {dumpOf(100, named)}},
      {"a wrong checksum and bytes over 0x7F", {wrongSum, highBits}},
      {"parameter messages over many slots", replies},
      {"dumps among parameter messages", {replies[5], dumpOf(69, a), replies[69], replies[6], dumpOf(5, b)}},
      {"messages of other lengths",
       {{0xF0, 0x18, 0x04, 0x00, 0x01, 0x03, 0x00, 0x11, 0xF7},
        paramMessage(3, 1, 2),
        {0xF0, 0x18, 0x04, 0x00, 0x03, 0x05, 0x00, 0x01, 0x02, 0x03, 0xF7}}},
      {"a message too short for a preset number", {dumpOf(70, a), {0xF0, 0x18, 0x04, 0x00, 0x01, 0xF7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file;
    for (const auto& m : c.messages) file.insert(file.end(), m.begin(), m.end());
    // Bytes outside the messages, and a message an F0 abandons, are no message.
    file.insert(file.begin(), {0x00, 0xF0, 0x18, 0x41});
    file.push_back(0x33);
    const auto messages = SysexParser::midiMessages(file);
    EXPECT_EQ(voice().bodyData(file), voice().fromMidiFn.call(messages));
    EXPECT_EQ(bankOf(file), bankByLocation(messages));
    EXPECT_EQ(bankOf(file), bankByLocation(sysexList(c.messages)));
  }
  // Messages from the instrument, other kinds among them: those never carry a preset, and
  // leave the bank no location.
  MidiMessages live = sysexList({dumpOf(70, a), replies[3]});
  live.insert(live.begin() + 1, MidiMessage::cc(0, 7, 100));
  EXPECT_EQ(voice().fromMidiFn.call(live), a);
  EXPECT_THROW(bankTruss()->fromMidiFn.call(live), APIError);
}

TEST(ProteusVoice, UserBank) {
  const auto& bank = *bankTruss();
  BankBody voices;
  for (int k = 0; k < Voice::bankCount; ++k) voices.push_back(seededVoice(100 + static_cast<std::uint32_t>(k)));
  const Bytes file = bank.fileData(voices);
  ASSERT_EQ(file.size(), 16960u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 64u);
  EXPECT_EQ(hexString(ByteSpan(messages[0].bytes().data(), 7)), "F0 18 04 00 01 40 00");
  EXPECT_EQ(hexString(ByteSpan(messages[63].bytes().data(), 7)), "F0 18 04 00 01 7F 00");
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.bodyData(file), voices);

  // Presets 70 and 6 both land in slot 6.
  const Bytes a = seededVoice(1), b = seededVoice(2);
  EXPECT_EQ(bank.fromMidiFn.call(sysexList({dumpOf(70, a)}))[6], a);
  EXPECT_EQ(bank.fromMidiFn.call(sysexList({dumpOf(6, b)}))[6], b);
  // Both in one file: the slot takes the last dump whole, not a mix of the two.
  EXPECT_EQ(bank.fromMidiFn.call(sysexList({dumpOf(6, b), dumpOf(70, a)}))[6], a);
  EXPECT_EQ(bank.fromMidiFn.call(sysexList({dumpOf(70, a), dumpOf(6, b)}))[6], b);

  // A message too short to hold its preset number ends the parse with an error.
  EXPECT_THROW(bank.fromMidiFn.call(sysexList({dumpOf(70, a), {0xF0, 0x18, 0x04, 0x00, 0x01, 0xF7}})), APIError);
}

TEST(ProteusVoice, EditsSend) {
  const auto& transform = Voice::midiTransform();
  const auto& single = std::get<MidiTransform::Single>(transform.kind);
  EXPECT_EQ(single.throttle, 100);
  EXPECT_EQ(std::get<MidiTransformFn<SinglePatchTruss>::PatchCase>(single.fn.kind).coalesce, 128);

  FakeEditor editor;
  Bytes body = seededVoice(5);
  voice().setValue(body, {i(1), coarse}, -12);
  const auto one = sentMessages(transform, PatchChange::paramsChange(SynthPathInts{{{i(1), coarse}, -12}}), body, voice(), editor);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(hexString(one[0].first), "F0 18 04 00 03 2B 00 74 7F F7");
  EXPECT_EQ(one[0].second, 10);

  // The wave goes as its stored instrument value.
  voice().setValue(body, {i(0), wave}, 2);
  const auto waveSent = sentMessages(transform, PatchChange::paramsChange(SynthPathInts{{{i(0), wave}, 2}}), body, voice(), editor);
  ASSERT_EQ(waveSent.size(), 1u);
  EXPECT_EQ(hexString(waveSent[0].first), "F0 18 04 00 03 17 00 05 02 F7");

  voice().setName(body, "Piano");
  const auto named = sentMessages(transform, PatchChange::nameChange({}, "Piano"), body, voice(), editor);
  ASSERT_EQ(named.size(), 12u);
  EXPECT_EQ(hexString(named[0].first), "F0 18 04 00 03 00 00 50 00 F7");
  EXPECT_EQ(hexString(named[11].first), "F0 18 04 00 03 0B 00 20 00 F7");

  const auto whole = sentMessages(transform, PatchChange::replace(nullptr), body, voice(), editor);
  ASSERT_EQ(whole.size(), 128u);
  for (int p = 0; p < 128; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(whole[static_cast<std::size_t>(p)].first,
              paramMessage(p, body[static_cast<std::size_t>(2 * p)], body[static_cast<std::size_t>(2 * p + 1)]));
    EXPECT_EQ(whole[static_cast<std::size_t>(p)].second, 10);
  }
}

TEST(ProteusVoice, OwnResourcesParse) {
  const auto voiceFile = Sablo::Rsrc::find("proteus1-voice", "syx");
  const auto bankFile = Sablo::Rsrc::find("proteus1-voice-bank", "syx");
  ASSERT_TRUE(voiceFile && bankFile);
  const Bytes voiceBytes(voiceFile->begin(), voiceFile->end());
  const Bytes bankBytes(bankFile->begin(), bankFile->end());
  EXPECT_EQ(voiceBytes.size(), 1280u);
  EXPECT_EQ(bankBytes.size(), 16960u);
  // Without the fixture's second entry for ROM 0 number 1, which would answer for the initial wave.
  const auto truss = Voice::patchTruss(Voice::parms(Voice::Instruments(fixtureInstruments).first(4), 1),
                                       Sablo::Rsrc::syx("proteus1-voice"));
  ASSERT_TRUE(truss->isValidFileData(voiceBytes));
  const Bytes init = truss->core.initBodyData;
  EXPECT_EQ(truss->getName(init), "Init");
  EXPECT_EQ(truss->getValue(init, {i(0), wave}), 1);
  // The links are off: -1, which their span holds beside the preset numbers 0-191, as every
  // other value lies inside its own.
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(truss->getValue(init, {sp::link, i(n)}), -1);
    const auto range = truss->parm({sp::link, i(n)})->span.range();
    EXPECT_EQ(range.lo, -1);
    EXPECT_EQ(range.hi, 191);
  }
  for (const auto& [path, parm] : truss->parms) {
    SCOPED_TRACE(path.stringPath());
    const auto value = truss->getValue(init, path);
    ASSERT_TRUE(value);
    EXPECT_GE(*value, parm.span.range().lo);
    EXPECT_LE(*value, parm.span.range().hi);
  }
  const auto bank = Voice::bankTruss(truss, Sablo::Rsrc::syx("proteus1-voice-bank"));
  ASSERT_TRUE(bank->isValidFileData(bankBytes));
  EXPECT_EQ(bank->core.initBodyData, BankBody(Voice::bankCount, init));
}

}  // namespace ProteusVoiceTests
