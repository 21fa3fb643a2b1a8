/*
 * Checks the JX-8P tone and bank trusses, from a 66-byte tone body to sysex and back, and from
 * stored bytes to shown text. Body bytes 0-58 travel in a 67-byte dump and bytes 59-65 in a
 * 22-byte patch message; a bank pairs each dump with a store message that names the slot, so it
 * carries no bytes 59-65. For edits, sentValue writes the value into a body and calls sent, which
 * takes the messages from sentTimed and expects no pauses. sentTimed runs the tone's transform
 * against a FakeEditor set to the wanted channel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JX8PToneTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& tone() { return *JX8PTone::patchTruss(); }
const SingleBankTruss& bank() { return *JX8PTone::bankTruss(); }

// The range at to at + n must lie within b; nothing here checks it.
Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

/// 66 data bytes, each 0-127.
Bytes seededBody(std::uint32_t seed) {
  // The standard fixes the output of mt19937, so a seed gives the same body with any library. The
  // mask keeps each byte below 0x80, where MIDI status bytes begin. The bytes are not held to a
  // parameter's options, so a body may contain in-between values.
  std::mt19937 gen(seed);
  Bytes body(66);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  return body;
}

MidiMessages messagesOf(const Bytes& data) { return SysexParser::midiMessages(data); }

Bytes joined(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

/// The messages a tone change sends on `channel`, each with its pause.
std::vector<std::pair<Bytes, double>> sentTimed(const PatchChange& change, const Bytes& body, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  const auto command = midiCommand(JX8PTone::patchTransform(), change, SysexBodyData::single(body), tone(), editor);
  std::vector<std::pair<Bytes, double>> out;
  // No command and a command without messages both come back as an empty list, which is how the
  // tests see that nothing is sent.
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.emplace_back(m.bytes(), pause);
  return out;
}

std::vector<Bytes> sent(const PatchChange& change, const Bytes& body, int channel = 0) {
  std::vector<Bytes> out;
  for (const auto& [bytes, pause] : sentTimed(change, body, channel)) {
    // A tone edit goes out without pauses; only the bank's slot writes have them, and these are
    // checked on their own.
    EXPECT_DOUBLE_EQ(pause, 0);
    out.push_back(bytes);
  }
  return out;
}

/// One edit as the editor makes it: the value written into the body, then sent.
std::vector<Bytes> sentValue(const SynthPath& path, int value, int channel) {
  Bytes body(66, 0);
  // The value goes into the body as well as into the change, because a change large enough to send
  // the whole tone takes its bytes from the body.
  tone().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, channel);
}

// Throws for an unknown path, and std::get throws as well when the parameter shows its values some
// other way, such as by options. The reference points into the shared truss.
const Iso<float, std::string>& textIso(const SynthPath& path) {
  const Parm* p = tone().parm(path);
  if (!p) throw std::logic_error("no parameter " + path.stringPath());
  return std::get<ParmSpan::IsoS>(p->span.kind).iso;
}

std::string shown(const SynthPath& path, const Bytes& body) {
  const Parm* p = tone().parm(path);
  const int v = tone().getValue(body, path).value();
  // at() throws if the value read is not among the options, so a byte that was not brought to an
  // option can't go unnoticed. The path must name a tone parameter.
  if (p->span.isOptions()) return p->span.options().at(v);
  return textIso(path).forward(static_cast<float>(v));
}

// Both forms have the slot at byte 8; the ten-byte one merely lacks the 0x02 before the closing
// 0xF7. The slot has to stay below 128 to be a data byte.
Bytes storeMessage(int slot, bool tenBytes = false) {
  if (tenBytes) return {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, static_cast<std::uint8_t>(slot), 0xF7};
  return {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, static_cast<std::uint8_t>(slot), 0x02, 0xF7};
}

}  // namespace

TEST(JX8PTone, WrittenAsDumpAndPatchMessageAndReadBack) {
  const Bytes body = seededBody(8);
  FakeEditor editor;
  editor.channel = 5;
  const auto messages = tone().toMidiFn.call(body, &editor);
  ASSERT_EQ(messages.size(), 2u);
  const Bytes dump = messages[0].bytes();
  const Bytes patchMsg = messages[1].bytes();
  // 7 header bytes, the 59 body bytes 0-58 and the closing 0xF7 make 67.
  ASSERT_EQ(dump.size(), 67u);
  EXPECT_EQ(slice(dump, 0, 7), (Bytes{0xF0, 0x41, 0x35, 0x05, 0x21, 0x20, 0x01}));
  EXPECT_EQ(slice(dump, 7, 59), slice(body, 0, 59));
  EXPECT_EQ(dump[66], 0xF7);
  ASSERT_EQ(patchMsg.size(), 22u);
  EXPECT_EQ(slice(patchMsg, 0, 7), (Bytes{0xF0, 0x41, 0x36, 0x05, 0x21, 0x30, 0x01}));
  // Behind the header come seven pairs of number and value. For k = 3, byte 13 holds the number 3
  // and byte 14 holds body byte 62. With the header and the end that is 7 + 14 + 1 = 22 bytes.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(patchMsg[7 + 2 * k], k);
    EXPECT_EQ(patchMsg[8 + 2 * k], body[59 + k]) << k;
  }
  EXPECT_EQ(patchMsg[21], 0xF7);

  // A file names channel 0; every byte comes back.
  const Bytes file = tone().fileData(body);
  // The dump and the patch message together, 67 + 22, so a file keeps the whole body.
  ASSERT_EQ(file.size(), 89u);
  EXPECT_EQ(file[3], 0x00);
  EXPECT_TRUE(zv::testing::sevenBitInside(file));
  EXPECT_TRUE(tone().isValidFileData(file));
  EXPECT_EQ(tone().bodyData(file), body);
}

TEST(JX8PTone, ReadFromAnyOfItsMessagesLaterOnesWinning) {
  const Bytes a = seededBody(1), b = seededBody(2);
  const auto aMessages = tone().toMidiFn.call(a, nullptr);
  const auto bMessages = tone().toMidiFn.call(b, nullptr);
  const Bytes aDump = aMessages[0].bytes(), aPatch = aMessages[1].bytes();
  const Bytes bDump = bMessages[0].bytes(), bPatch = bMessages[1].bytes();

  // What a reader can know from the dump alone: bytes 0-58, with the seven others left at zero.
  Bytes dumpOnly = slice(a, 0, 59);
  dumpOnly.resize(66, 0);
  Bytes patchOnly(59, 0);
  patchOnly.insert(patchOnly.end(), a.begin() + 59, a.end());
  // For a second dump that follows a's two messages: it replaces bytes 0-58 and leaves bytes 59-65
  // as a's patch message set them.
  Bytes mixed = slice(b, 0, 59);
  mixed.insert(mixed.end(), a.begin() + 59, a.end());

  struct Case {
    const char* what;
    Bytes data;
    Bytes body;
  };
  const Case cases[] = {
      {"a dump alone: the performance bytes zero", aDump, dumpOnly},
      {"dump and a 10-byte message", joined({aDump, storeMessage(4, true)}), dumpOnly},
      {"dump and an 11-byte store message", joined({aDump, storeMessage(4)}), dumpOnly},
      {"a patch message alone", aPatch, patchOnly},
      {"patch message first", joined({aPatch, aDump}), a},
      {"later messages win", joined({aDump, aPatch, bDump}), mixed},
      {"another size is passed over", joined({Bytes{0xF0, 0x41, 0x35, 0x00, 0x21, 0xF7}, aDump}), dumpOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(JX8PTone::readTone(messagesOf(c.data)), c.body);
  }
  // Without messages the result is a body of zeros, not the initial tone.
  EXPECT_EQ(JX8PTone::readTone({}), Bytes(66, 0));

  // Only sizes tell a tone: 67, 77, 78 and 89 bytes.
  for (int n : {67, 77, 78, 89}) EXPECT_TRUE(tone().isValidSize(n)) << n;
  // The valid sizes are a dump alone, with a 10-byte or 11-byte store message, or with the 22-byte
  // patch message. A patch message alone can be read, as above, but its 22 bytes are no tone file.
  for (int n : {22, 66, 68, 88, 90}) EXPECT_FALSE(tone().isValidSize(n)) << n;
  EXPECT_TRUE(tone().isValidFileData(joined({aDump, storeMessage(0)})));
  EXPECT_EQ(tone().bodyData(joined({bPatch, bDump})), b);
}

TEST(JX8PTone, CoarseValuesReadAsTheInstrumentStepsThem) {
  // b is the body byte the case fills, so each case also ties a parameter to its place in the
  // body. A null text skips the check of what is shown.
  struct Case {
    SynthPath path;
    int b;
    std::uint8_t stored;
    int read;
    const char* text;
  };
  // A coarse parameter reads as an option at or below its byte. A range stored as 45 reads 32, a
  // wave stored as 127 reads 96, and portamento stays at 0 up to 63. Chorus reads 64 even for 127.
  // Cutoff is not coarse and keeps its 77.
  const Case cases[] = {
      {{osc, i(0), range}, 11, 45, 32, "8'"}, {{osc, i(1), wave}, 17, 127, 96, "Saw"},
      {{chorus}, 43, 127, 64, "2"},           {{lfo, wave}, 44, 95, 64, "Sine"},
      {{lfo, wave}, 44, 63, 32, "Square"},    {{amp, env, mode}, 58, 100, 64, "Env 2 Normal"},
      {{patch, porta}, 61, 63, 0, "Off"},     {{patch, bend}, 59, 127, 96, "7"},
      {{env, i(1), keyTrk}, 56, 33, 32, "1"}, {{patch, assign, mode}, 62, 3, 3, nullptr},
      {{cutoff}, 34, 77, 77, "60"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    Bytes body(66, 0);
    body[static_cast<std::size_t>(c.b)] = c.stored;
    EXPECT_EQ(tone().getValue(body, c.path), c.read);
    if (c.text) {
      EXPECT_EQ(shown(c.path, body), c.text);
    }
    // The body keeps what the instrument sent, and sends it on.
    EXPECT_EQ(tone().bodyData(tone().fileData(body))[static_cast<std::size_t>(c.b)], c.stored);
  }
  // A body too short for a parameter has no value for it.
  EXPECT_FALSE(tone().getValue(Bytes(40, 0), SynthPath{amp, env, mode}));
}

TEST(JX8PTone, ValueTablesShowAndTakeTheInstrumentsNumbers) {
  const auto& percent = textIso({cutoff});
  const auto& semitone = textIso({osc, i(0), tune});
  const auto& fineTune = textIso({osc, i(1), sp::fine});
  struct Shown {
    const Iso<float, std::string>* iso;
    int stored;
    const char* text;
  };
  // Several stored values can share a text: the semitones show "0" at 56 and still at 71. A value
  // outside 0-127 shows what the nearest end shows, so 200 reads "99" as 127 does and -3 reads
  // "-12" as 0 does.
  const Shown shownCases[] = {
      {&percent, 0, "0"},    {&percent, 4, "3"},   {&percent, 64, "50"},   {&percent, 127, "99"}, {&semitone, 0, "-12"},
      {&semitone, 55, "-1"}, {&semitone, 56, "0"}, {&semitone, 71, "0"},   {&semitone, 72, "1"},  {&semitone, 127, "12"},
      {&fineTune, 0, "-50"}, {&fineTune, 63, "0"}, {&fineTune, 127, "50"}, {&percent, 200, "99"}, {&semitone, -3, "-12"},
  };
  for (const auto& c : shownCases) EXPECT_EQ(c.iso->forward(static_cast<float>(c.stored)), c.text) << c.stored;

  struct Typed {
    const Iso<float, std::string>* iso;
    const char* text;
    float stored;
  };
  // A text shown by several stored values gives the lowest of them here: "0" semitones becomes 56,
  // though 71 shows it too. Text that is no whole number, such as "abc", "5.5" or nothing, counts
  // as 0, which is 63 for the fine tune. A leading plus is accepted, and a number too long for an
  // int still ends at 127.
  const Typed typedCases[] = {
      {&percent, "50", 64},
      {&percent, "3", 3},
      {&semitone, "0", 56},
      {&semitone, "-12", 0},
      {&semitone, "+7", 96},
      {&fineTune, "abc", 63},
      {&fineTune, "", 63},
      {&fineTune, "5.5", 63},
      {&fineTune, "-50", 0},
      // Outside the table: its nearest end.
      {&percent, "150", 127},
      {&semitone, "20", 120},
      {&fineTune, "-99", 0},
      {&percent, "-5", 0},
      {&percent, "99999999999999999999", 127},
  };
  for (const auto& c : typedCases) EXPECT_EQ(c.iso->backward(c.text), c.stored) << c.text;

  // Every shown number reads back to a stored value that shows it.
  for (const auto* iso : {&percent, &semitone, &fineTune}) {
    // The texts are compared and not the stored values, which need not survive the trip: a percent
    // of 4 shows "3", "3" goes back to 3, and 3 shows "3" again.
    for (int k = 0; k < 128; ++k) {
      const std::string text = iso->forward(static_cast<float>(k));
      EXPECT_EQ(iso->forward(iso->backward(text)), text) << k;
    }
  }
}

TEST(JX8PTone, ParameterMessages) {
  EXPECT_EQ(JX8PTone::patchTransform().throttle(), 10);
  // Byte 7 is the parameter's number and byte 8 its value. Cutoff is body byte 34, sent as 0x22
  // under 0x20. Body bytes 59-65 go out under 0x30 and count from 0 again, so the unison detune,
  // byte 65, is number 6.
  EXPECT_EQ(sentValue({cutoff}, 100, 2), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x21, 0x20, 0x01, 0x22, 0x64, 0xF7}}));
  EXPECT_EQ(sentValue({patch, porta, sp::time}, 80, 2), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x21, 0x30, 0x01, 0x01, 0x50, 0xF7}}));
  EXPECT_EQ(sentValue({env, i(1), attack}, 10, 2), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x21, 0x20, 0x01, 0x34, 0x0A, 0xF7}}));
  EXPECT_EQ(sentValue({patch, unison, detune}, 127, 15),
            (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x0F, 0x21, 0x30, 0x01, 0x06, 0x7F, 0xF7}}));
  EXPECT_EQ(sentValue({osc, i(0), range}, 96, 0), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x0B, 0x60, 0xF7}}));

  // A value past its span goes out at the span's end, never as a status byte.
  const Bytes body(66, 0);
  struct Held {
    SynthPath path;
    int value;
    std::uint8_t sent;
  };
  // The end is that of the parameter, not always 127: a range of 130 goes out as 0x60, its last
  // option, and an assign mode of 9 as 6.
  const Held held[] = {{{cutoff}, 200, 0x7F}, {{osc, i(0), range}, 130, 0x60}, {{patch, assign, mode}, 9, 0x06}, {{reson}, -4, 0x00}};
  for (const auto& h : held) {
    SCOPED_TRACE(h.path.stringPath());
    // The body stays all zeros here, so the value sent is seen to come from the change.
    const auto s = sent(PatchChange::paramsChange(SynthPathInts{{h.path, h.value}}), body);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0][8], h.sent);
  }

  // Nothing for a path outside the tone, nor for a parameter without a byte index.
  EXPECT_TRUE(sent(PatchChange::paramsChange(SynthPathInts{{{patch, level}, 3}}), body).empty());
  // The transform is opened down to its patch functions, because a parameter that the truss itself
  // doesn't hold can only be tried on the function directly. std::get throws if the transform is
  // of another kind.
  const auto& fn = std::get<MidiTransformFn<SinglePatchTruss>::PatchCase>(
      std::get<MidiTransform::Single>(JX8PTone::patchTransform().kind).fn.kind);
  EXPECT_EQ(fn.coalesce, 8);
  const Parm numbered = Parm::makeNumbered(std::nullopt, {cutoff}, 34);
  FakeEditor editor;
  // The path is one the tone does have, so it is the parameter passed in, with its number but no
  // byte index, that makes the result empty.
  const auto none = fn.param->fn(editor, body, {cutoff}, &numbered, 5);
  EXPECT_TRUE(!none || none->empty());

  // Eight changes at once send the whole tone instead.
  const SynthPath paths[] = {{cutoff},           {reson},           {amp, level}, {lfo, rate}, {lfo, delay}, {env, i(0), attack},
                             {env, i(1), decay}, {patch, bend, lfo}};
  SynthPathInts values;
  // Seven changes are one below the limit of 8, so each still gets its own message.
  for (int k = 0; k < 7; ++k) values.set(paths[k], 1);
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body).size(), 7u);
  values.set(paths[7], 1);
  std::vector<Bytes> whole;
  for (const auto& m : tone().toMidiFn.call(body, nullptr)) whole.push_back(m.bytes());
  // The eight values are not in the result: the whole tone is built from the body, still all
  // zeros. An edit must therefore be in the body before its change is sent.
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body), whole);
}

TEST(JX8PTone, NamesAreUpperCaseAndTravelInTheirOwnMessage) {
  Bytes body(66, 0);
  tone().setName(body, "brass 1");
  // A short name is filled up with spaces to ten characters, so nothing of an earlier, longer name
  // stays behind. Reading it back drops them.
  EXPECT_EQ(slice(body, 0, 10), (Bytes{'B', 'R', 'A', 'S', 'S', ' ', '1', ' ', ' ', ' '}));
  EXPECT_EQ(tone().getName(body), "BRASS 1");
  EXPECT_EQ(sent(PatchChange::nameChange({}, "brass 1"), body, 2),
            (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x21, 0x20, 0x01, 0x00, 0x42, 0x01, 0x52, 0x02, 0x41, 0x03,
                                 0x53, 0x04, 0x53, 0x05, 0x20, 0x06, 0x31, 0x07, 0x20, 0x08, 0x20, 0x09, 0x20, 0xF7}}));
  // 7 header bytes, ten pairs of position and character, and the closing 0xF7: 7 + 20 + 1 = 28.
  EXPECT_EQ(sent(PatchChange::nameChange({}, "brass 1"), body, 2).at(0).size(), 28u);

  // Cut to ten characters; what the instrument sends in lower case reads as it is.
  tone().setName(body, "Strings and more");
  EXPECT_EQ(tone().getName(body), "STRINGS AN");
  Bytes dump{0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01, 'p', 'i', 'a', 'n', 'o', ' ', ' ', ' ', ' ', ' '};
  // The zeros bring the message to 66 bytes and the end byte to 67, the size by which a dump is
  // recognised. A message of another size would be passed over and the name lost.
  dump.resize(66, 0);
  dump.push_back(0xF7);
  EXPECT_EQ(tone().getName(tone().bodyData(dump)), "piano");
}

TEST(JX8PTone, BankWrittenSlotBySlot) {
  BankBody tones;
  // Each slot gets a seed of its own, so two tones written to each other's slots would be noticed.
  for (int n = 0; n < 32; ++n) tones.push_back(seededBody(static_cast<std::uint32_t>(100 + n)));
  const Bytes file = bank().fileData(tones);
  ASSERT_EQ(file.size(), 2496u);
  // This count is the shorter form, 32 * (67 + 10), while the file written has 11-byte store
  // messages and comes to 32 * 78 = 2496. Both sizes are read.
  EXPECT_EQ(bank().fileDataCount(), 2464);
  const auto messages = messagesOf(file);
  ASSERT_EQ(messages.size(), 64u);
  // Messages alternate, dump first: slot 5 is found at 10 and 11.
  for (int s = 0; s < 32; ++s) {
    const Bytes dump = messages[static_cast<std::size_t>(2 * s)].bytes();
    ASSERT_EQ(dump.size(), 67u);
    EXPECT_EQ(slice(dump, 7, 59), slice(tones[static_cast<std::size_t>(s)], 0, 59));
    EXPECT_EQ(messages[static_cast<std::size_t>(2 * s + 1)].bytes(), storeMessage(s));
  }
  EXPECT_TRUE(zv::testing::sevenBitInside(file));
  EXPECT_TRUE(bank().isValidFileData(file));

  // What a bank carries of each tone: its dump, not its performance settings.
  const BankBody read = bank().bodyData(file);
  ASSERT_EQ(read.size(), 32u);
  for (int s = 0; s < 32; ++s) {
    // The expected tone has zeros in bytes 59-65, as neither message of a pair holds them.
    Bytes expected = slice(tones[static_cast<std::size_t>(s)], 0, 59);
    expected.resize(66, 0);
    EXPECT_EQ(read[static_cast<std::size_t>(s)], expected) << s;
  }
  // Written again, byte for byte.
  EXPECT_EQ(bank().fileData(read), file);

  // A slot edit: its dump and its store message, 100 ms (0.1 s) after each, on the module's channel.
  EXPECT_EQ(JX8PTone::bankTransform().throttle(), 30);
  FakeEditor editor;
  editor.channel = 3;
  std::vector<SysexBodyData> entries;
  for (const auto& t : tones) entries.push_back(SysexBodyData::single(t));
  // Only the slot number is given, with a null patch; the tone is looked up in the bank body,
  // which is why the dump below is expected to be that of tones[7].
  const auto command = midiCommand(JX8PTone::bankTransform(), BankChange::patchChange({{7, nullptr}}), SysexBodyData::bank(entries),
                                   editor);
  ASSERT_TRUE(command);
  const auto& live = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(live.size(), 2u);
  // The same editor is passed so that the expected dump carries channel 3 too; with a null editor
  // it would be channel 0.
  Bytes dump7 = tone().toMidiFn.call(tones[7], &editor)[0].bytes();
  EXPECT_EQ(live[0].first.bytes(), dump7);
  EXPECT_EQ(live[1].first.bytes(), (Bytes{0xF0, 0x41, 0x34, 0x03, 0x21, 0x20, 0x01, 0x00, 0x07, 0x02, 0xF7}));
  EXPECT_DOUBLE_EQ(live[0].second, 0.1);
  EXPECT_DOUBLE_EQ(live[1].second, 0.1);
}

TEST(JX8PTone, BankReadPairByPair) {
  const Bytes& init = tone().core.initBodyData;
  const Bytes a = seededBody(21), b = seededBody(22);
  const Bytes aDump = tone().toMidiFn.call(a, nullptr)[0].bytes();
  const Bytes bDump = tone().toMidiFn.call(b, nullptr)[0].bytes();
  // A bank dump restores bytes 0-58 only, so the tones to expect are cut there and filled up with
  // zeros.
  Bytes aRead = slice(a, 0, 59), bRead = slice(b, 0, 59);
  aRead.resize(66, 0);
  bRead.resize(66, 0);

  // Slots 3 and 40: only slot 3 changes.
  const BankBody named = bank().fromMidiFn.call(messagesOf(joined({aDump, storeMessage(3), bDump, storeMessage(40)})));
  // The bank has its 32 slots however few pairs arrive, and a slot that no pair names keeps the
  // initial tone. Slot 40 lies past the last one, 31, and its dump is ignored.
  ASSERT_EQ(named.size(), 32u);
  for (int s = 0; s < 32; ++s) EXPECT_EQ(named[static_cast<std::size_t>(s)], s == 3 ? aRead : init) << s;

  // The store message first works the same; a pair without a dump is dropped, as is a last
  // message without its partner; a store message too short to name a slot names slot 0.
  const Bytes noDump = Bytes{0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x22, 0x0C, 0xF7};
  // Messages are taken two at a time. Store 9 with b's dump fills slot 9; the parameter message
  // with store 10 has no dump and is dropped; the three-byte message with a's dump goes to slot 0;
  // the last dump stands alone.
  const BankBody mixed = bank().fromMidiFn.call(
      messagesOf(joined({storeMessage(9), bDump, noDump, storeMessage(10), Bytes{0xF0, 0x41, 0xF7}, aDump, bDump})));
  EXPECT_EQ(mixed[9], bRead);
  EXPECT_EQ(mixed[10], init);
  // The dropped parameter message has 12 at byte 8, where a store message has its slot, so this
  // shows that the byte was not taken for one.
  EXPECT_EQ(mixed[12], init);
  EXPECT_EQ(mixed[0], aRead);
  EXPECT_EQ(mixed[1], init);

  // The 2464-byte form, each dump with a 10-byte store message.
  std::vector<Bytes> parts;
  for (int s = 0; s < 32; ++s) {
    // Even slots get a and odd ones b, so slots 0 and 31 must differ when read.
    parts.push_back(s % 2 ? bDump : aDump);
    parts.push_back(storeMessage(s, true));
  }
  const Bytes shortForm = joined(parts);
  ASSERT_EQ(shortForm.size(), 2464u);
  EXPECT_TRUE(bank().isValidFileData(shortForm));
  const BankBody fromShort = bank().bodyData(shortForm);
  EXPECT_EQ(fromShort[0], aRead);
  EXPECT_EQ(fromShort[31], bRead);
  // One byte off either of the two forms is refused.
  for (int n : {2463, 2465, 2495, 2497}) EXPECT_FALSE(bank().isValidSize(n)) << n;
}

TEST(JX8PTone, InitialFiles) {
  const auto toneFile = Velkor::Rsrc::find("jx8p-voice", "syx");
  const auto bankFile = Velkor::Rsrc::find("jx8p-voice-bank", "syx");
  ASSERT_TRUE(toneFile);
  ASSERT_TRUE(bankFile);
  const Bytes toneBytes(toneFile->begin(), toneFile->end());
  const Bytes bankBytes(bankFile->begin(), bankFile->end());
  ASSERT_EQ(toneBytes.size(), 89u);
  ASSERT_EQ(bankBytes.size(), 2496u);
  EXPECT_TRUE(tone().isValidFileData(toneBytes));
  EXPECT_TRUE(bank().isValidFileData(bankBytes));

  const Bytes& init = tone().core.initBodyData;
  ASSERT_EQ(init.size(), 66u);
  EXPECT_EQ(tone().getName(init), "INIT TONE");
  // The 41 parameters of the tone page and 5 for each of the two envelopes.
  ASSERT_EQ(JX8PTone::parms().size(), 51u);
  for (const auto& p : JX8PTone::parms()) {
    const auto v = tone().getValue(init, p.path);
    ASSERT_TRUE(v) << p.path.stringPath();
    // The stored byte itself is one of the values the parameter takes.
    const int stored = init[static_cast<std::size_t>(*p.b)];
    // Reading brings a coarse byte down to an option, so equality shows that the initial tone
    // already holds exact options: a range stored as 45 would read 32 and fail here.
    EXPECT_EQ(stored, *v) << p.path.stringPath();
    if (p.span.isOptions()) {
      EXPECT_TRUE(p.span.options().count(stored)) << p.path.stringPath();
    } else {
      EXPECT_LE(stored, 127) << p.path.stringPath();
    }
  }
  // The initial body comes out as the very bytes of the file, so it has kept the patch message's
  // settings as well as the dump's.
  EXPECT_EQ(tone().fileData(init), toneBytes);
  EXPECT_EQ(bank().core.initBodyData, BankBody(32, init));
  // The initial bank is the initial tone 32 times over, and writing it must give the stored bank
  // file, whose store messages name slots 0 to 31 in order.
  EXPECT_EQ(bank().fileData(bank().core.initBodyData), bankBytes);
}

}  // namespace JX8PToneTests
