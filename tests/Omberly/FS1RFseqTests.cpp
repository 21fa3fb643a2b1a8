#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/FS1R/FS1R.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RFseqTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SinglePatchTruss& fseq() { return *fseqTruss(); }

Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

std::size_t bodySize(int frames) { return static_cast<std::size_t>(fseqHeaderSize + fseqFrameSize * frames); }

/// A body of `frames` frames whose bytes differ from zero and from their neighbours.
Bytes patterned(int frames) {
  Bytes body(bodySize(frames));
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 11 + 5) & 0x7F);
  return body;
}

Bytes dumpOf(const Bytes& body) { return fseqToMidi().call(body, nullptr).at(0).bytes(); }

Bytes joined(const std::vector<Bytes>& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

/// An editor whose system settings hold device number 2.
std::unique_ptr<FakeEditor> deviceTwo() {
  auto editor = std::make_unique<FakeEditor>();
  editor->setPatch({sp::global}, SynthPathInts{{{sp::deviceId}, 2}});
  return editor;
}

struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

Sent sent(const PatchChange& change, const Bytes& body, const AnySynthEditor& editor) {
  const auto command = midiCommand(fseqMidiTransform(), change, SysexBodyData::single(body), fseq(), editor);
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

SynthPath pitchOf(int f) { return {pitch, step, i(f)}; }

}  // namespace

TEST(FS1RFseq, EveryFrameCountRoundTrips) {
  struct Case {
    int frames;
    std::uint8_t countHi, countLo;
  };
  // The count field holds 14 bits: the longer bodies' counts wrap.
  const Case cases[] = {{128, 0x32, 0x20}, {256, 0x64, 0x20}, {384, 0x16, 0x20}, {512, 0x48, 0x20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    const Bytes body = patterned(c.frames);
    const Bytes dump = dumpOf(body);
    ASSERT_EQ(dump.size(), body.size() + 11);
    EXPECT_EQ(head(dump, 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, c.countHi, c.countLo, 0x60, 0x00, 0x00}));
    EXPECT_EQ(dump.back(), 0xF7);
    EXPECT_TRUE(fseq().isValidFileData(dump));
    EXPECT_TRUE(fseq().isCompleteFetch(dump));
    EXPECT_TRUE(fseq().isValidSize(static_cast<int>(dump.size())));
    const Bytes parsed = fseq().bodyData(dump);
    EXPECT_EQ(parsed, body);
    EXPECT_EQ(fseq().fileData(parsed), dump);
    // The last frame the body holds has values, the next none.
    EXPECT_TRUE(fseq().getValue(parsed, pitchOf(c.frames - 1)));
    EXPECT_TRUE(fseq().getValue(parsed, {trk, i(7), unvoiced, level, step, i(c.frames - 1)}));
    if (c.frames < 512) {
      EXPECT_FALSE(fseq().getValue(parsed, pitchOf(c.frames)));
      EXPECT_FALSE(fseq().getValue(parsed, {trk, i(0), voiced, freq, step, i(511)}));
    }
  }

  const Bytes zero = dumpOf(Bytes(6432, 0));
  EXPECT_EQ(head(zero, 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, 0x32, 0x20, 0x60, 0x00, 0x00}));
  EXPECT_EQ(zero[6441], 0x4E);
}

TEST(FS1RFseq, InitialSequence) {
  const Bytes& init = fseq().core.initBodyData;
  ASSERT_EQ(init.size(), 6432u);
  EXPECT_EQ(fseq().displayId(), "Fseq");
  EXPECT_EQ(fseq().getName(init), "Init Seq");
  EXPECT_EQ(fseq().getValue(init, {form}), 0);
  EXPECT_EQ(fseq().getValue(init, {loop, end}), 127);
  EXPECT_EQ(fseq().getValue(init, {detune}), 63);
  EXPECT_EQ(fseq().fileDataCount(), 6443);

  const auto found = Omberly::Rsrc::find("fs1r-fseq", "syx");
  ASSERT_TRUE(found);
  EXPECT_EQ(fseq().fileData(init), Bytes(found->begin(), found->end()));
  // Parsing nothing gives nothing rather than failing.
  EXPECT_TRUE(fseq().bodyData(Bytes{}).empty());
}

TEST(FS1RFseq, Parameters) {
  const Parms& parms = fseqParms();
  ASSERT_EQ(parms.size(), 16907u);
  EXPECT_EQ(parms.front().path, (SynthPath{loop, start}));
  EXPECT_EQ(parms[10].path, (SynthPath{end}));
  // Frame order: pitch, then operator by operator voiced freq, voiced level, unvoiced freq,
  // unvoiced level.
  // Frame 1 begins 50 bytes after frame 0, at 32 + 50.
  const auto at1 = [&](std::size_t k) { return parms[11 + 33 + k]; };
  EXPECT_EQ(at1(0).path, (SynthPath{pitch, step, i(1)}));
  EXPECT_EQ(at1(0).b, 82);
  for (int o = 0; o < 8; ++o) {
    const auto k = static_cast<std::size_t>(1 + 4 * o);
    SCOPED_TRACE(o);
    EXPECT_EQ(at1(k).path, (SynthPath{trk, i(o), voiced, freq, step, i(1)}));
    EXPECT_EQ(at1(k).b, 82 + 2 + o);
    EXPECT_EQ(at1(k + 1).path, (SynthPath{trk, i(o), voiced, level, step, i(1)}));
    EXPECT_EQ(at1(k + 1).b, 82 + 18 + o);
    EXPECT_EQ(at1(k + 2).path, (SynthPath{trk, i(o), unvoiced, freq, step, i(1)}));
    EXPECT_EQ(at1(k + 2).b, 82 + 26 + o);
    EXPECT_EQ(at1(k + 3).path, (SynthPath{trk, i(o), unvoiced, level, step, i(1)}));
    EXPECT_EQ(at1(k + 3).b, 82 + 42 + o);
  }
  EXPECT_EQ(parms[11 + 66].path, (SynthPath{pitch, step, i(2)}));
  EXPECT_EQ(parms.back().path, (SynthPath{trk, i(7), unvoiced, level, step, i(511)}));
  EXPECT_EQ(parms.back().b, 32 + 50 * 511 + 49);

  const auto& byPath = fseq().parms;
  struct Case {
    SynthPath path;
    int b, p;
  };
  const Case cases[] = {
      {{loop, mode}, 20, 20},
      {{form}, 27, 27},
      {{end}, 30, 30},
      {pitchOf(1), 82, 16},
      {{trk, i(0), voiced, freq, step, i(1)}, 84, 18},
      {{trk, i(7), voiced, freq, step, i(1)}, 91, 25},
      {{trk, i(2), voiced, level, step, i(3)}, 32 + 150 + 20, 36},
      {{trk, i(7), unvoiced, freq, step, i(0)}, 32 + 33, 49},
      {{trk, i(4), unvoiced, level, step, i(511)}, 32 + 25550 + 46, 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const auto it = byPath.find(c.path);
    ASSERT_NE(it, byPath.end());
    EXPECT_EQ(it->second.b, c.b);
    EXPECT_EQ(it->second.p, c.p);
    EXPECT_FALSE(it->second.label);
  }

  const auto options = [&](const SynthPath& path) { return byPath.at(path).span.options(); };
  EXPECT_EQ(options({loop, mode}), (OptionMap{{0, "1-way"}, {1, "Round"}}));
  EXPECT_EQ(options({pitch, mode}), (OptionMap{{0, "Pitch"}, {1, "Non-pitch"}}));
  EXPECT_EQ(options({form}), (OptionMap{{0, "128"}, {1, "256"}, {2, "384"}, {3, "512"}}));
  const auto& detuneSpan = byPath.at({detune}).span;
  EXPECT_EQ(detuneSpan.range(), (IntRange{0, 126}));
  EXPECT_EQ(detuneSpan.range().lo + detuneSpan.dispOff(), -63);
  EXPECT_EQ(detuneSpan.range().hi + detuneSpan.dispOff(), 63);
  EXPECT_EQ(byPath.at(pitchOf(0)).span.range(), (IntRange{0, 16383}));
  EXPECT_EQ(byPath.at({loop, start}).span.range(), (IntRange{0, 511}));
}

// Values past 127 keep their high part at the parameter's byte and the low part beside it; the
// operators' frequencies have theirs eight bytes on.
TEST(FS1RFseq, TwoByteValues) {
  struct Case {
    SynthPath path;
    int value;
    std::size_t hi, lo;
  };
  const Case cases[] = {
      {{loop, start}, 300, 16, 17},
      {{loop, end}, 129, 18, 19},
      {{end}, 511, 30, 31},
      {pitchOf(0), 0x2A55, 32, 33},
      {{trk, i(0), voiced, freq, step, i(0)}, 16383, 34, 42},
      {{trk, i(7), voiced, freq, step, i(2)}, 200, 132 + 9, 132 + 17},
      {{trk, i(3), unvoiced, freq, step, i(255)}, 9000, 32 + 12750 + 29, 32 + 12750 + 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    Bytes body = patterned(256);
    const Bytes before = body;
    fseq().setValue(body, c.path, c.value);
    EXPECT_EQ(body[c.hi], c.value >> 7);
    EXPECT_EQ(body[c.lo], c.value & 0x7F);
    for (std::size_t k = 0; k < body.size(); ++k) {
      if (k != c.hi && k != c.lo) {
        ASSERT_EQ(body[k], before[k]) << k;
      }
    }
    EXPECT_EQ(fseq().getValue(body, c.path), c.value);
    // Through a dump and back.
    EXPECT_EQ(fseq().getValue(fseq().bodyData(dumpOf(body)), c.path), c.value);
  }
  Bytes body(6432, 0);
  fseq().setValue(body, {loop, start}, 300);
  EXPECT_EQ(body[16], 0x02);
  EXPECT_EQ(body[17], 0x2C);
  // A one-byte neighbour is still one byte.
  fseq().setValue(body, {trk, i(0), voiced, level, step, i(0)}, 100);
  EXPECT_EQ(body[32 + 18], 100);
  EXPECT_EQ(fseq().getValue(body, {trk, i(0), voiced, level, step, i(0)}), 100);
  // Nothing past the body is written, and nothing outside 14 bits reaches the dump.
  fseq().setValue(body, pitchOf(300), 5000);
  EXPECT_EQ(body.size(), 6432u);
  fseq().setValue(body, pitchOf(0), 20000);
  EXPECT_EQ(body[32], 0x7F);
  EXPECT_EQ(body[33], 0x7F);
}

TEST(FS1RFseq, RandomValuesKeepTheFrameCount) {
  const auto values = fseq().randomize();
  EXPECT_FALSE(values[SynthPath{form}].has_value());
  EXPECT_TRUE((values[SynthPath{loop, mode}].has_value()));
  EXPECT_TRUE((values[SynthPath{trk, i(7), unvoiced, level, step, i(511)}].has_value()));
}

TEST(FS1RFseqMidi, RenameSendsEightCharacters) {
  const auto editor = deviceTwo();
  EXPECT_EQ(fseqMidiTransform().throttle(), 30);
  Bytes body = fseq().core.initBodyData;
  fseq().setName(body, "Vowels");
  const auto s = sent(PatchChange::nameChange({}, "Vowels"), body, *editor);
  ASSERT_EQ(s.messages.size(), 8u);
  const std::string text = "Vowels  ";
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(s.messages[k],
              (Bytes{0xF0, 0x43, 0x12, 0x5E, 0x70, 0x00, static_cast<std::uint8_t>(k), 0x00, static_cast<std::uint8_t>(text[k]), 0xF7}));
    EXPECT_DOUBLE_EQ(s.pauses[k], 0.03);
  }
}

TEST(FS1RFseqMidi, FewChangesSendNothingManySendTheSequence) {
  const auto editor = deviceTwo();
  Bytes body = patterned(384);
  SynthPathInts values;
  values.set({loop, mode}, 1);
  for (int f = 0; f < 6; ++f) values.set(pitchOf(f), 1000 + f);
  EXPECT_TRUE(sent(PatchChange::paramsChange(values), body, *editor).messages.empty());

  values.set({trk, i(1), voiced, level, step, i(9)}, 3);
  const auto s = sent(PatchChange::paramsChange(values), body, *editor);
  ASSERT_EQ(s.messages.size(), 1u);
  ASSERT_EQ(s.messages[0].size(), 19243u);
  EXPECT_EQ(head(s.messages[0], 9), (Bytes{0xF0, 0x43, 0x02, 0x5E, 0x16, 0x20, 0x60, 0x00, 0x00}));
  EXPECT_EQ(fseq().bodyData(s.messages[0]), body);
  EXPECT_DOUBLE_EQ(s.pauses[0], 0.03);

  const auto whole = sent(PatchChange::replace(std::make_shared<FakePatch>()), body, *editor);
  ASSERT_EQ(whole.messages.size(), 1u);
  EXPECT_EQ(whole.messages[0].size(), 19243u);
}

TEST(FS1RFseq, OnlyWholeDumpsAreData) {
  const Bytes longDump = dumpOf(patterned(512));
  ASSERT_EQ(longDump.size(), 25643u);
  // The first 6443 bytes of a longer sequence have the right count but are not a sequence.
  const Bytes cut = head(longDump, 6443);
  EXPECT_FALSE(fseq().isValidFileData(cut));
  EXPECT_FALSE(fseq().isCompleteFetch(cut));
  EXPECT_TRUE(fseq().isCompleteFetch(longDump));
  for (int size : {6442, 6444, 25642, 0}) EXPECT_FALSE(fseq().isValidSize(size)) << size;
  // Two short sequences are not one long one.
  const Bytes two = joined({dumpOf(patterned(128)), dumpOf(patterned(128))});
  EXPECT_FALSE(fseq().isValidFileData(two));
}

TEST(FS1RFseqBank, SixSlotsOneDumpEach) {
  const auto& bank = *fseqBankTruss();
  ASSERT_EQ(bank.core.initBodyData.size(), 6u);
  for (const auto& slot : bank.core.initBodyData) EXPECT_EQ(slot, fseq().core.initBodyData);

  // Every frame count in one bank.
  std::vector<Bytes> slots;
  for (int frames : {128, 512, 256, 384, 128, 256}) {
    Bytes body = patterned(frames);
    fseq().setName(body, "Seq " + std::to_string(slots.size()));
    slots.push_back(body);
  }
  const Bytes file = bank.fileData(slots);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 6u);
  for (std::size_t s = 0; s < messages.size(); ++s) {
    const Bytes m = messages[s].bytes();
    EXPECT_EQ(m.size(), slots[s].size() + 11);
    EXPECT_EQ(Bytes(m.begin() + 6, m.begin() + 9), (Bytes{0x61, 0x00, static_cast<std::uint8_t>(s)}));
  }
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.bodyData(file), slots);

  EXPECT_EQ(bank.fileDataCount(), 38658);

  // Messages in another order land in the slots they name; one too short to name a slot
  // belongs to none.
  std::vector<Bytes> shuffled;
  for (std::size_t s : {4u, 1u, 5u, 0u, 3u, 2u}) shuffled.push_back(messages[s].bytes());
  shuffled.insert(shuffled.begin() + 2, Bytes{0xF0, 0x43, 0x00, 0x5E, 0x32, 0x20, 0x61, 0xF7});
  EXPECT_EQ(bank.bodyData(joined(shuffled)), slots);
}

TEST(FS1RFseqBank, Validity) {
  const auto& bank = *fseqBankTruss();
  // The bank's dumps go to slots of the memory.
  const Bytes shortDump = fseqSlotToMidi(2).call(patterned(128), nullptr).at(0).bytes();
  const Bytes longDump = fseqSlotToMidi(5).call(patterned(256), nullptr).at(0).bytes();
  const auto repeated = [](const Bytes& d, int n) { return joined(std::vector<Bytes>(static_cast<std::size_t>(n), d)); };
  // Short dumps to the first `n` slots.
  const auto shortSlots = [](int n) {
    std::vector<Bytes> dumps;
    for (int s = 0; s < n; ++s) dumps.push_back(fseqSlotToMidi(s).call(patterned(128), nullptr).at(0).bytes());
    return joined(dumps);
  };

  const Bytes six = shortSlots(6);
  ASSERT_EQ(six.size(), 38658u);
  EXPECT_TRUE(bank.isValidFileData(six));
  EXPECT_TRUE(bank.isCompleteFetch(six));
  EXPECT_TRUE(bank.isValidSize(38658));
  EXPECT_FALSE(bank.isValidSize(38657));
  EXPECT_TRUE(bank.isValidFileData(joined({shortSlots(5), longDump})));
  // Six dumps to one slot: a file of them opens, the slot holding the sequence of one dump (not
  // one body made of all six), the others the initial one; a fetch answered so is not whole, the
  // other five slots never came.
  EXPECT_TRUE(bank.isValidFileData(repeated(shortDump, 6)));
  const BankBody oneSlot = bank.bodyData(repeated(shortDump, 6));
  ASSERT_EQ(oneSlot.size(), 6u);
  EXPECT_EQ(oneSlot[2], patterned(128));
  EXPECT_EQ(oneSlot[0], fseq().core.initBodyData);
  EXPECT_FALSE(bank.isCompleteFetch(repeated(shortDump, 6)));

  // Five dumps, even when long enough.
  EXPECT_FALSE(bank.isValidFileData(repeated(longDump, 5)));
  EXPECT_FALSE(bank.isCompleteFetch(repeated(longDump, 5)));
  // A dump of another size among six.
  Bytes odd = fseqSlotToMidi(5).call(patterned(128), nullptr).at(0).bytes();
  odd.insert(odd.end() - 2, 0x00);
  EXPECT_FALSE(bank.isValidFileData(joined({shortSlots(5), odd})));
  // Six dumps in 38657 bytes or fewer are never a bank.
  EXPECT_FALSE(bank.isValidFileData(head(six, 38657)));
  Bytes tiny;
  for (int s = 0; s < 6; ++s) tiny.insert(tiny.end(), {0xF0, 0x43, 0xF7});
  EXPECT_FALSE(bank.isValidFileData(tiny));
  // Seven dumps are not six.
  EXPECT_FALSE(bank.isValidFileData(repeated(shortDump, 7)));
  // Six dumps of the edit buffer hold no slot, and another model's or maker's dumps are not the
  // sequences.
  EXPECT_FALSE(bank.isValidFileData(repeated(dumpOf(patterned(128)), 6)));
  for (auto [at, b] : {std::pair{1, 0x42}, std::pair{3, 0x5D}}) {
    Bytes other = shortDump;
    other[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(b);
    EXPECT_FALSE(bank.isValidFileData(repeated(other, 6))) << at;
  }
}

TEST(FS1RFseqBank, AChangedSlotGoesOutAsItsDump) {
  const auto editor = deviceTwo();
  const auto& bank = *fseqBankTruss();
  EXPECT_EQ(fseqBankMidiTransform().throttle(), 0);
  auto slots = bank.core.initBodyData;
  fseq().setName(slots[4], "Changed");
  const auto command = midiCommand(fseqBankMidiTransform(), BankChange::patchChange({{4, std::make_shared<FakePatch>()}}),
                                   bank.sysexBodyData(slots), *editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  const Bytes m = messages[0].first.bytes();
  ASSERT_EQ(m.size(), 6443u);
  EXPECT_EQ(head(m, 9), (Bytes{0xF0, 0x43, 0x02, 0x5E, 0x32, 0x20, 0x61, 0x00, 0x04}));
  EXPECT_EQ(fseq().getName(fseq().bodyData(m)), "Changed");
  EXPECT_DOUBLE_EQ(messages[0].second, 0.1);
}

}  // namespace FS1RFseqTests
