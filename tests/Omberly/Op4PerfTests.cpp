/*
 * Checks the performances of the TX81Z and DX11 in the forms they take: the body being edited, the
 * packed 76-byte slot, and the messages for a single change, a whole performance and a bank.
 * Literal bytes pin down the layout, while conversions there and back over random performances
 * show that packing loses nothing. The random tests install a seeded source for as long as they
 * draw, so the truss's own random values repeat from run to run. The last test examines those
 * random values themselves, as limits that span several parameters cannot be seen in one span.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4PerfTests {

using namespace zv;
using namespace zv::sp;
namespace Op4 = Omberly::Op4;
namespace TX81Z = Omberly::TX81Z;
namespace DX11 = Omberly::DX11;
using zv::testing::FakeEditor;
using SingleFn = MidiTransformFn<SinglePatchTruss>;

namespace {

const SinglePatchTruss& perf() { return *TX81Z::perfWerk().truss; }
// The packed layout of the same parameters, as bank slots use it. Conversion is always asked of
// the target: packedPerf().parse(body, perf()) packs, and perf().parse(slot, packedPerf())
// unpacks.
const SinglePatchTruss& packedPerf() { return *TX81Z::perfWerk().compactTruss; }

/// The messages and pauses sent for a change of one value, the body already changed.
std::vector<std::pair<Bytes, double>> sent(const SynthPath& path, int value) {
  Bytes body = perf().core.initBodyData;
  perf().setValue(body, path, value);
  FakeEditor editor;
  const auto command = midiCommand(TX81Z::perfMidiTransform(), PatchChange::paramsChange(SynthPathInts{{path, value}}), SysexBodyData{body},
                                   perf(), editor);
  std::vector<std::pair<Bytes, double>> out;
  // No command gives an empty list, so callers check the size before they index. A command of
  // another kind than SendMulti makes std::get throw, which fails the test.
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.emplace_back(m.bytes(), pause);
  return out;
}

// Uses two sources: the name comes from the engine passed in, the values from whatever random
// source is installed, so the caller sets up a ScopedRandomSource first. The name fills all ten
// characters with A to Z, which keeps padding out of the comparisons.
Bytes randomPerf(const SinglePatchTruss& truss, std::mt19937& engine) {
  Bytes body = truss.blankBody();
  const SynthPathInts values = truss.randomValues();
  for (const auto& p : values.keys()) truss.setValue(body, p, *values[p]);
  std::string name;
  for (int k = 0; k < 10; ++k) name += static_cast<char>(std::uniform_int_distribution<int>(0x41, 0x5A)(engine));
  truss.setName(body, name);
  return body;
}

}  // namespace

TEST(Op4Perf, OneMessageBehindItsHeader) {
  const Bytes message = TX81Z::perfToMidi().call(perf().core.initBodyData, nullptr)[0].bytes();
  ASSERT_EQ(message.size(), 128u);
  // The two bytes after 0x7E are a length in 7-bit halves: 0x00, 0x78 is 120, the ten characters
  // of header text plus 110 bytes of data. With six bytes before the text, a checksum and 0xF7
  // that makes 128.
  EXPECT_EQ(Bytes(message.begin(), message.begin() + 16),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x78, 'L', 'M', ' ', ' ', '8', '9', '7', '6', 'P', 'E'}));
  EXPECT_EQ(perf().displayId(), "TX81Z.perf");
  EXPECT_EQ(packedPerf().displayId(), "TX81Z.perf (compact)");
  EXPECT_EQ(perf().getName(perf().core.initBodyData), "INIT PERF");
  // Each instrument takes 12 bytes. Instrument 3 starts at 36 and has its voice number's low byte
  // at 38; instrument 7 starts at 84 and ends with its microtune switch at 95.
  EXPECT_EQ(perf().parm({part, i(3), voice, number})->b, 38);
  EXPECT_EQ(perf().parm({part, i(7), micro})->b, 95);
  EXPECT_EQ(perf().parm({micro, key})->span.options().at(1), "Db");
  EXPECT_EQ(perf().parm({part, i(0), channel})->span.options().at(16), "Omni");
  // Note 60 is C3 here, so the octave is the note divided by 12, less 2: 127 is 10 octaves and 7
  // semitones, giving G8.
  EXPECT_EQ(TX81Z::perfNoteIso().forward(60.0f), "C3");
  EXPECT_EQ(TX81Z::perfNoteIso().forward(127.0f), "G8");
  EXPECT_EQ(TX81Z::perfNoteIso().forward(0.0f), "C-2");
}

TEST(Op4Perf, ParameterChanges) {
  // A voice number above 127 does not fit one data byte, so 140 goes out as 1 and 12 (1 × 128 +
  // 12), high part first, to the body offsets 0x25 and 0x26.
  const auto voiceChange = sent({part, i(3), voice, number}, 140);
  ASSERT_EQ(voiceChange.size(), 2u);
  EXPECT_EQ(voiceChange[0].first, (Bytes{0xF0, 0x43, 0x10, 0x10, 0x25, 0x01, 0xF7}));
  EXPECT_EQ(voiceChange[1].first, (Bytes{0xF0, 0x43, 0x10, 0x10, 0x26, 0x0C, 0xF7}));
  // Pauses of commands are in seconds.
  EXPECT_DOUBLE_EQ(voiceChange[0].second, 0.05);
  EXPECT_DOUBLE_EQ(voiceChange[1].second, 0.05);

  const auto volumeChange = sent({part, i(0), volume}, 77);
  ASSERT_EQ(volumeChange.size(), 1u);
  EXPECT_EQ(volumeChange[0].first, (Bytes{0xF0, 0x43, 0x10, 0x10, 0x08, 0x4D, 0xF7}));
  EXPECT_DOUBLE_EQ(volumeChange[0].second, 0.0);
  EXPECT_EQ(sent({fx}, 3)[0].first, (Bytes{0xF0, 0x43, 0x10, 0x10, 0x62, 0x03, 0xF7}));

  // The voice number reads back from both its bytes.
  Bytes body = perf().core.initBodyData;
  perf().setValue(body, {part, i(3), voice, number}, 140);
  EXPECT_EQ(body[37], 1);
  EXPECT_EQ(body[38], 12);
  EXPECT_EQ(perf().getValue(body, {part, i(3), voice, number}), 140);

  Bytes renamed = perf().core.initBodyData;
  perf().setName(renamed, "SPLIT");
  FakeEditor editor;
  // Calls the transform itself and not midiCommand, so the pause of 10 is seen as the transform
  // gives it.
  const auto named = TX81Z::perfWerk().nameTransform->fn(editor, renamed, {}, "SPLIT");
  ASSERT_TRUE(named);
  // "SPLIT" has five characters, yet all ten positions are sent; otherwise the tail of a longer
  // old name would stay in the instrument. The offsets run from 0x64, which is 100, where the name
  // starts in the body.
  ASSERT_EQ(named->size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ((*named)[k].first.bytes()[4], 0x64 + k);
    EXPECT_EQ((*named)[k].first.bytes()[5], renamed[100 + k]);
    EXPECT_EQ((*named)[k].second, 10);
  }
  EXPECT_EQ(TX81Z::perfMidiTransform().throttle(), 30);
}

TEST(Op4Perf, PackedPerformance) {
  Bytes body = perf().core.initBodyData;
  perf().setValue(body, {part, i(2), voice, number}, 159);
  perf().setValue(body, {part, i(2), out, sp::select}, 2);
  perf().setValue(body, {part, i(2), voice, reserve}, 5);
  const Bytes packed = packedPerf().parse(body, perf());
  ASSERT_EQ(packed.size(), 76u);
  // Three parameters share this byte: the reserve of 5 in the low bits, the top bit of voice 159
  // as 0x10, and output 2 shifted to 0x40. The voice's other seven bits, 159 - 128 = 31, are the
  // 0x1F in the next byte.
  EXPECT_EQ(packed[16], 0x10 | 0x40 | 0x05);
  EXPECT_EQ(packed[17], 0x1F);
  EXPECT_EQ(perf().parse(packed, packedPerf()), body);

  std::mt19937 engine(121);
  // The source must return a value below n. It needs n of at least 1, as n - 1 is unsigned and
  // would wrap to the largest value for 0.
  ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  for (int n = 0; n < 200; ++n) {
    const Bytes original = randomPerf(perf(), engine);
    ASSERT_EQ(perf().parse(packedPerf().parse(original, perf()), packedPerf()), original) << n;
  }
}

TEST(Op4Perf, Banks) {
  std::mt19937 engine(24);
  ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  const auto& bank = *TX81Z::perfBankTruss();
  EXPECT_EQ(bank.patchCount(), 24);
  BankBody perfs;
  for (int k = 0; k < 24; ++k) perfs.push_back(randomPerf(perf(), engine));
  const Bytes message = bank.fileData(perfs);
  ASSERT_EQ(message.size(), 2450u);
  // The length 0x13, 0x0A is 19 × 128 + 10 = 2442: ten characters of header text and 32 slots of
  // 76 bytes.
  EXPECT_EQ(Bytes(message.begin(), message.begin() + 16),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x13, 0x0A, 'L', 'M', ' ', ' ', '8', '9', '7', '6', 'P', 'M'}));
  // The message has 32 slots whatever the bank holds. With 24 performances the last eight are
  // zeros, and reading must drop them again to give back 24.
  EXPECT_EQ(Bytes(message.begin() + 16 + 24 * 76, message.begin() + 16 + 32 * 76), Bytes(8 * 76, 0));
  EXPECT_EQ(Bytes(message.begin() + 16, message.begin() + 16 + 76), packedPerf().parse(perfs[0], perf()));
  const BankBody read = bank.bodyData(message);
  EXPECT_EQ(read, perfs);
  EXPECT_EQ(bank.fileData(read), message);

  // This bank fills all 32 slots, so its message has the same length with no zero slots at the
  // end.
  const auto& dx11Bank = *DX11::perfBankTruss();
  EXPECT_EQ(dx11Bank.patchCount(), 32);
  BankBody dx11Perfs;
  for (int k = 0; k < 32; ++k) dx11Perfs.push_back(randomPerf(*DX11::perfWerk().truss, engine));
  const Bytes dx11Message = dx11Bank.fileData(dx11Perfs);
  ASSERT_EQ(dx11Message.size(), 2450u);
  EXPECT_EQ(dx11Bank.bodyData(dx11Message), dx11Perfs);
}

TEST(Op4Perf, TheDX11sEffects) {
  const auto& truss = *DX11::perfWerk().truss;
  const auto& packed = *DX11::perfWerk().compactTruss;
  EXPECT_EQ(truss.parm({fx})->span.options().at(9), "Chord 3");
  EXPECT_EQ(truss.parm({fx})->span.options().size(), 13u);
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {fx}, 9);
  truss.setValue(body, {micro, key}, 11);
  truss.setValue(body, {assign}, 1);
  const Bytes slot = packed.parse(body, truss);
  // Effect 9 has code 11, binary 1011. Its low two bits, 3, go to bits 1 and 2 of byte 65, and its
  // high two bits, 2, to bits 4 and 5 of byte 64.
  EXPECT_EQ((slot[65] >> 1) & 0x03, 3);
  EXPECT_EQ((slot[64] >> 4) & 0x03, 2);
  EXPECT_EQ((slot[65] >> 3) & 0x0F, 11);  // the neighbours keep their bits
  EXPECT_EQ(slot[65] & 0x01, 1);
  EXPECT_EQ(truss.parse(slot, packed), body);

  // The stored code by effect index. The codes skip 4, 8 and 12, so from the fifth effect on index
  // and code differ, and packing needs a table or a rule rather than a plain copy.
  const int codes[] = {0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
  for (int v = 0; v < 13; ++v) {
    Bytes s(76, 0);
    DX11::compactFxPackIso().pack.call(s, v, nullptr);
    EXPECT_EQ(((s[65] >> 1) & 3) | (((s[64] >> 4) & 3) << 2), codes[v]) << v;
    EXPECT_EQ(DX11::compactFxPackIso().unpack.call(s, nullptr), v);
  }
  // A code no effect uses reads as "Off".
  for (int code : {4, 8, 12}) {
    Bytes s(76, 0);
    s[65] = static_cast<std::uint8_t>((code & 3) << 1);
    s[64] = static_cast<std::uint8_t>(((code >> 2) & 3) << 4);
    EXPECT_EQ(DX11::compactFxPackIso().unpack.call(s, nullptr), 0) << code;
  }
}

TEST(Op4Perf, PresetVoiceNames) {
  ASSERT_EQ(TX81Z::presetVoiceNames().size(), 128u);
  // Four groups of 32, lettered A to D: index 32 is B1, and 127 = 3 × 32 + 31 is D32.
  ASSERT_EQ(DX11::presetVoiceNames().size(), 128u);
  EXPECT_EQ(TX81Z::presetVoiceNames()[0], "A1. GrandPiano");
  EXPECT_EQ(TX81Z::presetVoiceNames()[127], "D32. Efem Toms");
  EXPECT_EQ(DX11::presetVoiceNames()[32], "B1. DX7 EP");
  EXPECT_EQ(DX11::presetVoiceNames()[127], "D32. White Blow");
}

// The instrument plays eight notes at once: a random performance shares them out among its
// eight instruments, gives each instrument a key range it can play (low note at or below high
// note), and everything else stays a random value of its own span.
TEST(Op4Perf, RandomAsksForNoMoreNotesThanTheInstrumentPlays) {
  for (const SinglePatchTruss* truss : {&perf(), DX11::perfWerk().truss.get()}) {
    SCOPED_TRACE(truss->displayId());
    std::mt19937 engine(250);
    ScopedRandomSource source([&engine](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
    // Gathers the values each parameter took over all rounds, so the checks after the loop can
    // tell a varied draw from one stuck on a value.
    std::map<SynthPath, std::set<int>> drawn;
    for (int round = 0; round < 150; ++round) {
      Bytes body = truss->core.initBodyData;
      for (const auto& [path, v] : truss->randomize()) truss->setValue(body, path, v);
      int total = 0;
      // A reserve that cannot be read counts as 99, which breaks the limit of 8 instead of passing
      // as 0.
      for (int k = 0; k < 8; ++k) total += truss->getValue(body, {part, i(k), voice, reserve}).value_or(99);
      ASSERT_LE(total, 8) << "round " << round;
      for (int k = 0; k < 8; ++k) {
        const auto low = truss->getValue(body, {part, i(k), note, lo});
        const auto high = truss->getValue(body, {part, i(k), note, hi});
        ASSERT_TRUE(low && high);
        ASSERT_LE(*low, *high) << "instrument " << k + 1 << " in round " << round;
      }
      for (const auto& [path, parm] : truss->parms) {
        const auto v = truss->getValue(body, path);
        ASSERT_TRUE(v) << path.stringPath();
        // Options may have gaps, so a value must be one of the keys; a range needs only its two
        // ends, both included.
        const bool inSpan = parm.span.isOptions() ? parm.span.options().count(*v) > 0
                                                  : *v >= parm.span.range().lo && *v <= parm.span.range().hi;
        ASSERT_TRUE(inSpan) << path.stringPath() << " = " << *v << " in round " << round;
        drawn[path].insert(*v);
      }
    }
    // Every value still varies, the max notes too: from an instrument left silent to one
    // given most of the notes.
    for (const auto& [path, values] : drawn) EXPECT_GT(values.size(), 1u) << path.stringPath();
    const auto& fourth = drawn[SynthPath{part, i(3), voice, reserve}];
    EXPECT_TRUE(fourth.count(0));
    EXPECT_GE(*fourth.rbegin(), 3);
    // A range may still lie anywhere on the keyboard: high in the treble, low in the bass.
    const auto& sixthLow = drawn[SynthPath{part, i(5), note, lo}];
    // Putting low and high in order must not squeeze the ranges towards the middle, so both ends
    // of the keyboard have to turn up within the 150 rounds. The seed is fixed, but
    // std::uniform_int_distribution may draw differently in another standard library.
    const auto& sixthHigh = drawn[SynthPath{part, i(5), note, hi}];
    EXPECT_GE(*sixthLow.rbegin(), 96);
    EXPECT_LE(*sixthHigh.begin(), 31);
  }
}

}  // namespace Op4PerfTests
