// The reface DX voice and bank: the blocks a voice travels in, reading them back in any
// order, parameter and name changes, and the procedure that sends a whole bank.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace RefaceDXVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Omberly::RefaceDX::Voice;
using Messages = std::vector<Bytes>;
using zv::testing::FakeEditor;

namespace {

Messages bytesOf(const MidiMessages& messages) {
  Messages out;
  for (const auto& m : messages) out.push_back(m.bytes());
  return out;
}

Messages split(const Bytes& data) { return bytesOf(SysexParser::midiMessages(data)); }

Bytes joined(const Messages& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

// A block of `size` bytes whose byte k is (seed + k) & 0x7F, in a bulk message at `address`.
Bytes block(std::uint8_t count, const Bytes& address, int size, int seed) {
  Bytes body;
  for (int k = 0; k < size; ++k) body.push_back(static_cast<std::uint8_t>((seed + k) & 0x7F));
  return Omberly::RefaceDX::bulkToMidi(count, address).call(body, nullptr).at(0).bytes();
}
Bytes commonBlock(int seed) { return block(0x2A, {0x30, 0x00, 0x00}, 38, seed); }
Bytes opBlock(int n, int seed) { return block(0x20, {0x31, static_cast<std::uint8_t>(n), 0x00}, 28, seed); }

MultiBody voiceWith(int bendValue, int algoValue) {
  MultiBody body = Voice::patchTruss()->core.initBodyData;
  Voice::patchTruss()->setValue(body, {common, bend}, bendValue);
  Voice::patchTruss()->setValue(body, {common, algo}, algoValue);
  return body;
}

// The voice's dumps into bank slots, one per voice of the list, as a file.
Bytes bankFile(const std::vector<MultiBody>& voices, const std::vector<int>& slots) {
  Messages out;
  for (std::size_t k = 0; k < voices.size(); ++k) {
    const auto dump = bytesOf(Voice::toMidi(0x00, static_cast<std::uint8_t>(slots[k])).call(voices[k], nullptr));
    out.insert(out.end(), dump.begin(), dump.end());
  }
  return joined(out);
}

int algoOf(const MultiBody& body) { return Voice::patchTruss()->getValue(body, {common, algo}).value_or(-1); }

// The blocks as joined byte transforms describe them: the frame the writers build by hand.
ToMidiFn<Bytes> layoutBlock(std::uint8_t count, const Bytes& address) {
  using T = ByteTransform;
  Bytes data{0x05};
  data.insert(data.end(), address.begin(), address.end());
  return ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7F, 0x1C, 0x00, count}), T::const_(data) + T::ident());
}

ToMidiFn<MultiBody> layoutVoice(std::uint8_t location1, std::uint8_t location2) {
  using M = ToMidiFn<MultiBody>;
  std::vector<M> parts{M::fromSingle(layoutBlock(0x04, {0x0E, location1, location2})),
                       M::subpatch({common}, layoutBlock(0x2A, {0x30, 0x00, 0x00}))};
  for (std::uint8_t n = 0; n < 4; ++n) parts.push_back(M::subpatch({op, i(n)}, layoutBlock(0x20, {0x31, n, 0x00})));
  parts.push_back(M::fromSingle(layoutBlock(0x04, {0x0F, location1, location2})));
  return M::concat(std::move(parts));
}

Bytes randomBody(std::mt19937& gen, std::size_t size, std::uint8_t mask) {
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen() & mask);
  return out;
}

// Voices the writers must frame as the layout does: whole ones, parts missing, too short or
// too long, an operator the instrument lacks, and bytes with the top bit set.
std::vector<MultiBody> oddVoices(std::mt19937& gen) {
  const auto& init = Voice::patchTruss()->core.initBodyData;
  std::vector<MultiBody> out{init, {}};
  MultiBody full;
  full[{common}] = randomBody(gen, 38, 0x7F);
  for (int n = 0; n < 4; ++n) full[{op, i(n)}] = randomBody(gen, 28, 0x7F);
  out.push_back(full);
  MultiBody dirty = full;
  for (auto& [path, bytes] : dirty) bytes = randomBody(gen, bytes.size(), 0xFF);
  out.push_back(dirty);
  MultiBody gaps = full;
  gaps.erase({op, i(2)});
  gaps.erase({common});
  out.push_back(gaps);
  MultiBody five = full;  // five parts, one of them no block's
  five.erase({op, i(3)});
  five[{op, i(4)}] = randomBody(gen, 28, 0x7F);
  out.push_back(five);
  MultiBody sizes = full;
  sizes[{common}] = randomBody(gen, 5, 0xFF);
  sizes[{op, i(0)}] = {};
  sizes[{op, i(3)}] = randomBody(gen, 60, 0xFF);
  sizes[{op, i(4)}] = randomBody(gen, 28, 0x7F);
  sizes[{voice}] = randomBody(gen, 3, 0x7F);
  out.push_back(sizes);
  return out;
}

struct Editors {
  FakeEditor ch0, ch5, ch15, ch16, ch200, ch300, minus1;
  Editors() {
    for (auto [editor, channel] : {std::pair{&ch0, 0}, {&ch5, 5}, {&ch15, 15}, {&ch16, 16}, {&ch200, 200}, {&ch300, 300}, {&minus1, -1}}) {
      editor->channel = channel;
    }
  }
  // No editor, channels a status nibble holds and ones cut to it.
  std::vector<const AnySynthEditor*> fitting() const { return {nullptr, &ch0, &ch5, &ch15, &ch16, &ch200}; }
  // Channels no byte holds: every writer refuses them.
  std::vector<const AnySynthEditor*> refused() const { return {&ch300, &minus1}; }
};

std::string describe(const AnySynthEditor* editor) { return editor ? "channel " + std::to_string(editor->basicChannel()) : "no editor"; }

// A voice as each block's own truss reads it, from copies of the messages.
MultiBody referenceVoice(const MidiMessages& messages) {
  const auto& commonTruss = *Voice::commonTruss();
  const auto& opTruss = *Voice::opTruss();
  MultiBody body;
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    if (commonTruss.isValidFileData(bytes)) {
      body.insert_or_assign({common}, commonTruss.fromMidiFn.call({message}));
    } else if (opTruss.isValidFileData(bytes) && bytes[9] < 4) {
      body.insert_or_assign({op, i(bytes[9])}, opTruss.fromMidiFn.call({message}));
    }
  }
  for (const auto& [path, truss] : Voice::trussMap()) body.try_emplace(path, truss->core.initBodyData);
  return body;
}

// A bank from each header's messages up to its footer, joined and judged by the voice's size.
MultiBankBody referenceBank(const MidiMessages& messages) {
  const auto& voice = *Voice::patchTruss();
  const auto isFrame = [](const Bytes& b, std::uint8_t address) { return b.size() == 13 && b[8] == address; };
  MultiBankBody out;
  MidiMessages group;
  for (const auto& message : messages) {
    if (out.size() == 32) break;
    const Bytes bytes = message.bytes();
    if (group.empty() && !isFrame(bytes, 0x0E)) continue;
    group.push_back(message);
    if (!isFrame(bytes, 0x0F)) continue;
    if (voice.isValidSize(static_cast<int>(joinedBytes(group).size()))) out.push_back(referenceVoice(group));
    group.clear();
  }
  out.resize(32, voice.core.initBodyData);
  return out;
}

// Message lists the readers must read as the reference does: voices whole, shuffled, broken
// and cut, blocks of other sizes, an operator the instrument lacks, bytes over 0x7F, other
// messages among the blocks, and more voices than memories.
std::vector<MidiMessages> oddMessageLists(std::mt19937& gen) {
  const auto& truss = *Voice::patchTruss();
  std::vector<MultiBody> voices;
  for (int k = 0; k < 33; ++k) voices.push_back(voiceWith(40 + k, k % 12));
  const auto messagesOf = [](const Bytes& file) { return SysexParser::midiMessages(file); };
  const MidiMessages one = messagesOf(truss.fileData(voices[1]));
  std::vector<MidiMessages> out{{}, one};

  MidiMessages shuffled = one;
  std::shuffle(shuffled.begin(), shuffled.end(), gen);
  shuffled.push_back(MidiMessage::sysex(opBlock(5, 90)));
  shuffled.push_back(MidiMessage::sysex(opBlock(1, 7)));
  out.push_back(shuffled);

  const MidiMessages whole = messagesOf(bankFile({voices.begin(), voices.begin() + 32}, std::vector<int>(32, 0)));
  out.push_back(whole);
  out.push_back(messagesOf(bankFile(voices, std::vector<int>(33, 3))));
  out.push_back({whole.begin(), whole.begin() + 5 * 7 + 3});

  MidiMessages broken = whole;
  broken.erase(broken.begin() + 3 * 7 + 2);                                           // voice 3 lacks an operator
  broken.insert(broken.begin() + 7 * 7, broken[7 * 7 + 1]);                           // voice 7 has two common blocks
  broken.insert(broken.begin() + 10 * 7, MidiMessage::sysex(broken.back().bytes()));  // a footer before a header
  broken.insert(broken.begin() + 12 * 7 + 3, broken[12 * 7]);                         // a header inside a voice
  out.push_back(broken);

  MidiMessages dirty = whole;
  for (std::size_t k = 0; k < dirty.size(); k += 3) {
    Bytes bytes = dirty[k].bytes();
    bytes[bytes.size() > 20 ? 20 : 9] |= 0x80;
    dirty[k] = MidiMessage::sysex(bytes);
  }
  out.push_back(dirty);

  MidiMessages sizes = one;
  Bytes cut = commonBlock(5), longer = commonBlock(6), opLonger = opBlock(2, 3);
  cut.erase(cut.begin() + 20);
  longer.insert(longer.begin() + 20, 0x11);
  opLonger.insert(opLonger.begin() + 20, 0x11);
  sizes.insert(sizes.begin() + 3, {MidiMessage::sysex(cut), MidiMessage::sysex(longer), MidiMessage::sysex(opLonger)});
  out.push_back(sizes);
  out.push_back({MidiMessage::sysex(cut), MidiMessage::sysex(Bytes(13, 0x0E)), MidiMessage::sysex({})});

  MidiMessages others;
  for (std::size_t k = 0; k < 3 * 7; ++k) {
    if (k % 5 == 2) others.push_back(MidiMessage::cc(3, 7, 100));
    if (k % 9 == 4) others.push_back(MidiMessage::pgmChange(0, 1));
    others.push_back(whole[k]);
  }
  out.push_back(others);
  return out;
}

}  // namespace

// The writers frame their blocks by hand; these are the frames described as joined transforms,
// the way the layout reads: both must give the same bytes for every body and editor.
TEST(RefaceDXVoice, HandFramedBlocksAreTheFramesTheirLayoutDescribes) {
  std::mt19937 gen(241);
  const Editors editors;
  const Bytes addresses[] = {
      {}, {0x30, 0x00, 0x00}, {0x31, 0x03, 0x00}, {0x0E, 0x00, 0x1F}, {0x7F, 0x80, 0xFF}, {0x01, 0x02, 0x03, 0x04, 0x05}};
  for (const std::size_t size : {0, 1, 27, 28, 29, 38, 60}) {
    for (const std::uint8_t mask : {0x7F, 0xFF}) {
      const Bytes body = randomBody(gen, size, mask);
      for (const auto& address : addresses) {
        for (const std::uint8_t count : {0x04, 0x2A, 0x20, 0x9F}) {
          for (const auto* editor : editors.fitting()) {
            SCOPED_TRACE(::testing::Message() << "body of " << size << ", address " << hexString(address) << ", " << describe(editor));
            EXPECT_EQ(bytesOf(Omberly::RefaceDX::bulkToMidi(count, address).call(body, editor)),
                      bytesOf(layoutBlock(count, address).call(body, editor)));
          }
        }
      }
    }
  }

  const auto voices = oddVoices(gen);
  const std::pair<std::uint8_t, std::uint8_t> locations[] = {{0x0F, 0x00}, {0x00, 0x00}, {0x00, 0x1F}, {0x00, 0xC8}};
  for (std::size_t v = 0; v < voices.size(); ++v) {
    for (const auto& [l1, l2] : locations) {
      for (const auto* editor : editors.fitting()) {
        SCOPED_TRACE(::testing::Message() << "voice " << v << " at " << int{l1} << "/" << int{l2} << ", " << describe(editor));
        EXPECT_EQ(bytesOf(Voice::toMidi(l1, l2).call(voices[v], editor)), bytesOf(layoutVoice(l1, l2).call(voices[v], editor)));
      }
    }
    EXPECT_EQ(Voice::patchTruss()->fileData(voices[v]), joinedBytes(layoutVoice(0x0F, 0x00).call(voices[v], nullptr))) << v;
  }

  // A bank is each voice at its memory, through the bank's own writer too.
  const auto& bank = *Voice::bankTruss();
  std::vector<MultiBody> voices32;
  for (int k = 0; k < 32; ++k) voices32.push_back(voices[static_cast<std::size_t>(k) % voices.size()]);
  const auto layoutBank = ToMidiFn<MultiBankBody>::basic([](int k) { return layoutVoice(0x00, static_cast<std::uint8_t>(k)); });
  for (const auto* editor : editors.fitting()) {
    EXPECT_EQ(bytesOf(bank.toMidiFn.call(voices32, editor)), bytesOf(layoutBank.call(voices32, editor))) << describe(editor);
  }
  EXPECT_EQ(bank.fileData(voices32), joinedBytes(layoutBank.call(voices32, nullptr)));

  for (const auto* editor : editors.refused()) {
    EXPECT_THROW(layoutBlock(0x04, {0x0E, 0x00, 0x00}).call({}, editor), std::exception) << describe(editor);
    EXPECT_THROW(Omberly::RefaceDX::bulkToMidi(0x04, {0x0E, 0x00, 0x00}).call({}, editor), std::exception) << describe(editor);
    EXPECT_THROW(Voice::toMidi(0x0F, 0x00).call(voices[0], editor), std::exception) << describe(editor);
    EXPECT_THROW(bank.toMidiFn.call(voices32, editor), std::exception) << describe(editor);
  }
}

TEST(RefaceDXVoice, FramesSizesAndName) {
  const auto& voice = *Voice::patchTruss();
  const auto messages = bytesOf(voice.toMidiFn.call(voice.core.initBodyData, nullptr));
  ASSERT_EQ(messages.size(), 7u);
  EXPECT_EQ(messages.front(), (Bytes{0xF0, 0x43, 0x00, 0x7F, 0x1C, 0x00, 0x04, 0x05, 0x0E, 0x0F, 0x00, 0x5E, 0xF7}));
  EXPECT_EQ(messages.back(), (Bytes{0xF0, 0x43, 0x00, 0x7F, 0x1C, 0x00, 0x04, 0x05, 0x0F, 0x0F, 0x00, 0x5D, 0xF7}));
  EXPECT_EQ(messages[1].size(), 51u);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(messages[2 + n].size(), 41u) << n;
    EXPECT_EQ(messages[2 + n][9], n) << "operator blocks carry their operator in the address";
  }
  const auto bankVoice0 = bytesOf(Voice::toMidi(0x00, 0x00).call(voice.core.initBodyData, nullptr));
  EXPECT_EQ(bankVoice0.front(), (Bytes{0xF0, 0x43, 0x00, 0x7F, 0x1C, 0x00, 0x04, 0x05, 0x0E, 0x00, 0x00, 0x6D, 0xF7}));

  EXPECT_EQ(voice.fileDataCount(), 241);
  EXPECT_EQ(voice.fileData(voice.core.initBodyData).size(), 241u);
  const auto& bank = *Voice::bankTruss();
  EXPECT_EQ(bank.fileDataCount(), 7712);
  EXPECT_EQ(bank.fileData(bank.core.initBodyData).size(), 7712u);
  EXPECT_EQ(voice.displayId(), "refacedx.voice");
  EXPECT_EQ(bank.displayId(), "refacedx.voice.bank");
  EXPECT_EQ(Voice::commonParms().size(), 23u);
  EXPECT_EQ(Voice::opParms().size(), 25u);

  // The name is the common block's first ten bytes, padded with spaces.
  MultiBody named = voice.core.initBodyData;
  voice.setName(named, "Brass");
  EXPECT_EQ(Bytes(named.at({common}).begin(), named.at({common}).begin() + 10), (Bytes{'B', 'r', 'a', 's', 's', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(voice.getName(named), "Brass");
  // The bytes that carry no parameter travel unchanged.
  named.at({common})[36] = 0x55;
  named.at({op, i(1)})[26] = 0x22;
  const auto back = voice.bodyData(voice.fileData(named));
  EXPECT_EQ(back, named);
}

TEST(RefaceDXVoice, ParameterAndNameChanges) {
  const auto& truss = *Voice::patchTruss();
  const MultiBody body = truss.core.initBodyData;
  auto sent = [&](const SynthPath& path, int value) -> Messages {
    const auto m = Voice::paramMessage(path, truss.parm(path), value);
    if (!m) return {};
    EXPECT_EQ(m->second, 50);
    return bytesOf(m->first.call(body, nullptr));
  };
  EXPECT_EQ(sent({op, i(3), coarse}, 5), (Messages{{0xF0, 0x43, 0x10, 0x7F, 0x1C, 0x05, 0x31, 0x03, 0x16, 0x05, 0xF7}}));
  EXPECT_EQ(sent({common, bend}, 0x28), (Messages{{0xF0, 0x43, 0x10, 0x7F, 0x1C, 0x05, 0x30, 0x00, 0x0F, 0x28, 0xF7}}));
  EXPECT_EQ(sent({common, fx, i(1), param, i(1)}, 0x7F), (Messages{{0xF0, 0x43, 0x10, 0x7F, 0x1C, 0x05, 0x30, 0x00, 0x22, 0x7F, 0xF7}}));
  // A stored value no data byte can carry (dirty data) is refused, not cut to seven bits.
  EXPECT_EQ(sent({op, i(0), level}, 0x80), Messages{});
  EXPECT_EQ(sent({op, i(0), level}, -1), Messages{});
  // Paths that are no parameter of a block send nothing.
  EXPECT_FALSE(Voice::paramMessage({voice, algo}, truss.parm({common, algo}), 3));
  EXPECT_FALSE(Voice::paramMessage({op, level}, truss.parm({op, i(0), level}), 3));
  EXPECT_FALSE(Voice::paramMessage({common, algo}, nullptr, 3));

  // Through the transform the editor runs: its basic channel, and a rename as ten changes.
  FakeEditor editor;
  editor.channel = 2;
  const auto& transform = Voice::patchTransform();
  EXPECT_EQ(transform.throttle(), 100);
  const auto edit = midiCommand(transform, PatchChange::paramsChange(SynthPathInts{{{op, i(3), coarse}, 5}}), SysexBodyData::multi(body),
                                truss, editor);
  ASSERT_TRUE(edit);
  const auto& one = std::get<RxMidi::Command::SendMulti>(edit->kind).messages;
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].first.bytes(), (Bytes{0xF0, 0x43, 0x12, 0x7F, 0x1C, 0x05, 0x31, 0x03, 0x16, 0x05, 0xF7}));

  MultiBody renamed = body;
  truss.setName(renamed, "E.Piano 1");
  const auto rename = midiCommand(transform, PatchChange::nameChange({}, "E.Piano 1"), SysexBodyData::multi(renamed), truss, editor);
  ASSERT_TRUE(rename);
  const auto& ten = std::get<RxMidi::Command::SendMulti>(rename->kind).messages;
  ASSERT_EQ(ten.size(), 10u);
  const std::string name = "E.Piano 1 ";
  for (std::size_t k = 0; k < ten.size(); ++k) {
    EXPECT_EQ(ten[k].first.bytes(), (Bytes{0xF0, 0x43, 0x12, 0x7F, 0x1C, 0x05, 0x30, 0x00, static_cast<std::uint8_t>(k),
                                           static_cast<std::uint8_t>(name[k]), 0xF7}))
        << k;
    EXPECT_DOUBLE_EQ(ten[k].second, 0.05) << k;
  }
}

TEST(RefaceDXVoice, VoiceParserTakesBlocksWhereverTheyStand) {
  const auto& voice = *Voice::patchTruss();
  // A common block alone: the operators are zeros.
  const auto lone = voice.bodyData(commonBlock(3));
  ASSERT_EQ(lone.size(), 5u);
  EXPECT_EQ(lone.at({common}).size(), 38u);
  EXPECT_EQ(lone.at({common})[0], 3);
  EXPECT_EQ(lone.at({common})[37], 40);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(lone.at({op, i(n)}), Bytes(28, 0)) << n;

  // Operator blocks land by their address, not by their place; frames, strangers and an
  // operator the instrument does not have are left out.
  const Bytes header{0xF0, 0x43, 0x00, 0x7F, 0x1C, 0x00, 0x04, 0x05, 0x0E, 0x0F, 0x00, 0x5E, 0xF7};
  const Bytes stranger{0xF0, 0x43, 0x00, 0x7F, 0x1C, 0x01, 0x05, 0xF7};
  const auto mixed = voice.bodyData(joined({opBlock(2, 20), header, stranger, opBlock(5, 90), opBlock(0, 10), commonBlock(1)}));
  EXPECT_EQ(mixed.size(), 5u);
  EXPECT_EQ(mixed.at({op, i(2)})[0], 20);
  EXPECT_EQ(mixed.at({op, i(0)})[0], 10);
  EXPECT_EQ(mixed.at({op, i(1)}), Bytes(28, 0));
  EXPECT_EQ(mixed.at({op, i(3)}), Bytes(28, 0));
  EXPECT_FALSE(mixed.contains({op, i(5)}));
  // A later block for the same operator replaces the earlier one.
  EXPECT_EQ(voice.bodyData(joined({opBlock(1, 7), opBlock(1, 8)})).at({op, i(1)})[0], 8);
  // Nothing at all: five zero-filled parts.
  EXPECT_EQ(voice.bodyData({}).at({common}), Bytes(38, 0));
}

// The readers take each block where its message holds it and judge a group by its length; the
// reference copies every message out and joins the groups.
TEST(RefaceDXVoice, ReadersTakeBlocksWhereTheMessagesHoldThem) {
  // Judging a block by its length is judging as its data check does only while it counts bytes.
  for (const SysexTruss* truss : std::initializer_list<const SysexTruss*>{Voice::commonTruss().get(), Voice::opTruss().get()}) {
    EXPECT_FALSE(truss->validDataReadsBytes()) << truss->displayId();
    for (int n = 0; n < 300; ++n)
      EXPECT_EQ(truss->isValidFileData(Bytes(static_cast<std::size_t>(n), 0)), truss->isValidSize(n)) << truss->displayId() << " " << n;
  }
  std::mt19937 gen(7712);
  const auto lists = oddMessageLists(gen);
  for (std::size_t k = 0; k < lists.size(); ++k) {
    EXPECT_EQ(Voice::fromMidi(lists[k]), referenceVoice(lists[k])) << "list " << k;
    EXPECT_EQ(Voice::bankFromMidi(lists[k]), referenceBank(lists[k])) << "list " << k;
  }
}

// The voice and the bank read a file where it lies; what they read is what their readers make
// of the messages the file's parser copies out.
TEST(RefaceDXVoice, FilesReadAsTheirMessages) {
  std::mt19937 gen(241);
  std::vector<Bytes> files;
  for (const auto& messages : oddMessageLists(gen)) files.push_back(joinedBytes(messages));
  // Bytes outside messages, a message opened twice, a stray F7, a message never closed.
  const Bytes voiceFile = joinedBytes(SysexParser::midiMessages(Voice::patchTruss()->fileData(voiceWith(50, 4))));
  Bytes odd{0x01, 0xF7, 0xF0, 0x43};
  odd.insert(odd.end(), voiceFile.begin(), voiceFile.end());
  odd.insert(odd.end(), {0x7F, 0xF0, 0x43, 0x00});
  files.push_back(odd);
  files.push_back(Bytes(voiceFile.begin(), voiceFile.end() - 1));
  files.push_back(Bytes(voiceFile.begin() + 1, voiceFile.end()));
  const auto& voice = *Voice::patchTruss();
  const auto& bank = *Voice::bankTruss();
  for (std::size_t k = 0; k < files.size(); ++k) {
    const auto messages = SysexParser::midiMessages(files[k]);
    EXPECT_EQ(voice.bodyData(files[k]), voice.fromMidiFn.call(messages)) << "file " << k;
    EXPECT_EQ(bank.bodyData(files[k]), bank.fromMidiFn.call(messages)) << "file " << k;
  }
}

TEST(RefaceDXVoice, BankParserReadsVoicesInFileOrder) {
  const auto& bank = *Voice::bankTruss();
  std::vector<MultiBody> voices;
  std::vector<int> slots;
  for (int k = 0; k < 32; ++k) {
    voices.push_back(voiceWith(64, k % 12));
    slots.push_back(31 - k);  // the groups' addresses run backwards
  }
  const auto read = bank.bodyData(bankFile(voices, slots));
  ASSERT_EQ(read.size(), 32u);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(algoOf(read[static_cast<std::size_t>(k)]), k % 12) << k;

  // 31 good voices and a 32nd missing an operator: 31 voices and an initial one.
  Messages broken = split(bankFile(voices, slots));
  ASSERT_EQ(broken.size(), 32u * 7u);
  broken.erase(broken.end() - 3);
  const auto shortRead = bank.bodyData(joined(broken));
  ASSERT_EQ(shortRead.size(), 32u);
  EXPECT_EQ(algoOf(shortRead[30]), 30 % 12);
  EXPECT_EQ(shortRead[31], Voice::patchTruss()->core.initBodyData);

  // A header without its footer at the end is dropped.
  Messages cut = split(bankFile({voices[0], voices[5]}, {0, 1}));
  cut.pop_back();
  const auto cutRead = bank.bodyData(joined(cut));
  EXPECT_EQ(algoOf(cutRead[0]), 0);
  EXPECT_EQ(cutRead[1], Voice::patchTruss()->core.initBodyData);

  // More groups than memories: the first 32 are kept.
  voices.push_back(voiceWith(64, 11));
  slots.push_back(0);
  voices[0] = voiceWith(64, 7);
  const auto overRead = Voice::bankFromMidi(SysexParser::midiMessages(bankFile(voices, slots)));
  ASSERT_EQ(overRead.size(), 32u);
  EXPECT_EQ(algoOf(overRead[0]), 7);
  EXPECT_EQ(algoOf(overRead[31]), 31 % 12);
}

TEST(RefaceDXVoice, BankSendLoadsTheFirstVoiceWithItsOwnBendRange) {
  struct Case {
    int bend;
    int inDump;
  };
  const Case cases[] = {{40, 41}, {66, 40}, {88, 40}, {41, 40}};
  FakeEditor editor;
  editor.channel = 5;
  for (const auto& c : cases) {
    std::vector<MultiBody> voices(32, voiceWith(64, 0));
    voices[0] = voiceWith(c.bend, 3);
    const auto sent = bytesOf(Voice::bankSendMessages(voices, &editor));
    ASSERT_EQ(sent.size(), 32u * 7u + 4u) << c.bend;
    // The first voice's common block carries the substitute range.
    EXPECT_EQ(sent[1][11 + 15], c.inDump) << c.bend;
    EXPECT_EQ(sent[1][2], 0x05) << "bulk data on the basic channel";
    EXPECT_EQ(sent[7][9], 0x00);
    EXPECT_EQ(sent[7][10], 0x01) << "voice 2 goes to memory 2";
    EXPECT_EQ(sent[32 * 7], (Bytes{0xC5, 0x00}));
    EXPECT_EQ(sent[32 * 7 + 1], (Bytes{0xC5, 0x01}));
    EXPECT_EQ(sent[32 * 7 + 2], (Bytes{0xC5, 0x00}));
    EXPECT_EQ(sent.back(), (Bytes{0xF0, 0x43, 0x15, 0x7F, 0x1C, 0x05, 0x30, 0x00, 0x0F, static_cast<std::uint8_t>(c.bend), 0xF7})) << c.bend;
  }
  // Without an editor everything goes on channel 0; an empty bank sends nothing.
  const auto plain = bytesOf(Voice::bankSendMessages(std::vector<MultiBody>(32, voiceWith(40, 0)), nullptr));
  EXPECT_EQ(plain.back(), (Bytes{0xF0, 0x43, 0x10, 0x7F, 0x1C, 0x05, 0x30, 0x00, 0x0F, 0x28, 0xF7}));
  EXPECT_EQ(plain[32 * 7 + 1], (Bytes{0xC0, 0x01}));
  EXPECT_TRUE(Voice::bankSendMessages({}, &editor).empty());

  // The bank's own dump changes nothing: the voices keep their ranges in a file.
  const auto& bank = *Voice::bankTruss();
  std::vector<MultiBody> voices(32, voiceWith(40, 0));
  EXPECT_EQ(bank.bodyData(bank.fileData(voices)), voices);
}

}  // namespace RefaceDXVoiceTests
