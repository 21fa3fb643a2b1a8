// The minilogue program: its parameter table and displays, the packing of ten-bit values and
// the tempo, programs read from and written to both dumps, and the bank of 200.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace MinilogueVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Drell::Minilogue::Voice;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& program() { return *Voice::patchTruss(); }
const SingleBankTruss& bank() { return *Voice::bankTruss(); }

/// 448 random bytes, with 110 and 111 as every parse leaves them.
Bytes seededBody(std::uint32_t seed) {
  // The generator is specified by the standard, so a seed gives the same body on every platform.
  // The distributions of the library are not, which is why each byte is cut from one raw draw.
  std::mt19937 gen(seed);
  Bytes body(Voice::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  // Parsing forces these two bytes to 255. With random values here, a body could not come back
  // equal to itself after a round trip through a dump.
  body[110] = body[111] = 0xFF;
  return body;
}

/// What a control shows for a stored value.
std::string shown(const SynthPath& path, int value) {
  const Parm* p = program().parm(path);
  // The bracketed texts stand in for a missing parameter or option, so that a wrong path fails
  // with a readable message and no null pointer is followed.
  if (!p) return "<no parameter>";
  // The conversions are tried before options and plain numbers, because they decide the text
  // wherever a parameter has one. "%g" leaves off trailing zeros, so 48.0 reads "48".
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&p->span.kind)) return formatNumber("%g", f->iso.forward(static_cast<float>(value)));
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&p->span.kind)) return s->iso.forward(static_cast<float>(value));
  if (p->span.isOptions()) {
    const auto options = p->span.options();
    const auto found = options.find(value);
    return found == options.end() ? "<no option>" : found->second;
  }
  // A plain number is shown with its display offset, the same offset a control adds.
  return std::to_string(value + p->span.dispOff());
}

// An option list may have gaps, so a value must be one of its keys; lying between the lowest and
// the highest is not enough. A range includes both of its ends.
bool inSpan(const Parm& p, int value) {
  if (p.span.isOptions()) return p.span.options().count(value) > 0;
  const IntRange r = p.span.range();
  return value >= r.lo && value <= r.hi;
}

Bytes joined(const MidiMessages& messages) { return joinedBytes(messages); }

}  // namespace

TEST(MinilogueVoice, TheTablePlacesEveryParameterOnce) {
  const auto& parms = Voice::parms();
  ASSERT_EQ(parms.size(), 533u);
  std::set<SynthPath> paths;
  int highest = 0;
  for (const auto& p : parms) {
    // The second member of the result is false when the path was already in the set, so a path
    // listed twice fails here by name.
    EXPECT_TRUE(paths.insert(p.path).second) << p.path.stringPath();
    ASSERT_TRUE(p.b) << p.path.stringPath();
    highest = std::max(highest, *p.b);
    // The byte with the low bits counts as well, since it can lie beyond the parameter's main
    // byte.
    for (const auto& [key, lowByte] : p.extra) highest = std::max(highest, lowByte);
    // A ten-bit value names the two bits that hold its low bits.
    if (p.extra.count(0)) {
      EXPECT_TRUE(p.bits && p.bits->hi - p.bits->lo == 1) << p.path.stringPath();
    }
  }
  // Bodies are 448 bytes, so 447 is the last valid index: the table reaches the end and does not
  // run past it.
  EXPECT_EQ(highest, 447);

  struct Case {
    SynthPath path;
    int b;
    std::optional<IntRange> bits;
    std::optional<int> cc;
    std::optional<int> lowByte;
  };
  // Step switches are packed eight to a byte: step 7 is the top bit of 108 and step 8 the lowest
  // of 109. Gate and trigger share a byte, seven bits and one. The step addresses fit blocks of
  // twenty bytes from 128: the last data byte is 128 + 15 * 20 + 12 + 3 * 2 + 1 = 447. For cutoff
  // and depth, the bits lie in the low byte and not in the main one.
  const std::vector<Case> cases{
      {{step, i(7), on}, 108, IntRange{7, 7}, std::nullopt, std::nullopt},
      {{step, i(8), on}, 109, IntRange{0, 0}, std::nullopt, std::nullopt},
      {{seq, i(2), step, i(9), motion, on}, 125, IntRange{1, 1}, std::nullopt, std::nullopt},
      {{seq, i(1), step, i(3), gate}, 197, IntRange{0, 6}, std::nullopt, std::nullopt},
      {{seq, i(1), step, i(3), trigger}, 197, IntRange{7, 7}, std::nullopt, std::nullopt},
      {{seq, i(2), step, i(0), motion, data, i(1)}, 145, std::nullopt, std::nullopt, std::nullopt},
      {{seq, i(3), step, i(15), motion, data, i(1)}, 447, std::nullopt, std::nullopt, std::nullopt},
      {{seq, i(3), motion, dest}, 119, std::nullopt, std::nullopt, std::nullopt},
      {{cutoff}, 29, IntRange{4, 5}, 43, 55},
      {{voice, mode, depth}, 70, IntRange{4, 5}, 27, 64},
      {{tempo}, 100, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* p = program().parm(c.path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->b, c.b);
    EXPECT_EQ(p->bits, c.bits);
    EXPECT_EQ(p->p, c.cc);
    const auto low = p->extra.find(0);
    // A parameter without a low byte has no entry under key 0, which must compare as empty and not
    // as byte 0.
    EXPECT_EQ(low == p->extra.end() ? std::nullopt : std::optional<int>(low->second), c.lowByte);
  }
}

TEST(MinilogueVoice, ValuesShowAsTheInstrumentShowsThem) {
  struct Case {
    SynthPath path;
    int value;
    std::string text;
  };
  const SynthPath pitch0{osc, i(0), pitch};
  const SynthPath pitchEg{osc, i(1), pitch, env, amt};
  const SynthPath gate{seq, i(0), step, i(0), sp::gate};
  const SynthPath note{seq, i(3), step, i(15), sp::note};
  // The pairs probe ends, centres and the points where a rule changes. Pitch is centred on 512,
  // program level is the value minus 102 (77 gives -25), and a gate is a share of 72, so 36 gives
  // 50%. Portamento keeps 0 for "Off", which moves its numbers up by one: 128 shows 127.
  const std::vector<Case> cases{
      {pitch0, 512, "0"},
      {pitch0, 2, "-1200"},
      {pitch0, 355, "-103"},
      {pitch0, 1019, "1197"},
      {pitch0, 1023, "1200"},
      {pitch0, 600, "48"},
      {{cutoff, env, amt}, 10, "-100%"},
      {{cutoff, env, amt}, 11, "-101%"},
      {{cutoff, env, amt}, 491, "-1%"},
      {{cutoff, env, amt}, 512, "0%"},
      {{cutoff, env, amt}, 532, "1%"},
      {{cutoff, env, amt}, 1023, "100%"},
      {pitchEg, 4, "-4800"},
      {pitchEg, 512, "0"},
      {pitchEg, 600, "188"},
      {pitchEg, 1023, "4800"},
      {{pgm, level}, 77, "-25"},
      {{pgm, level}, 127, "25"},
      {{key, octave}, 0, "-2"},
      {gate, 0, "0%"},
      {gate, 36, "50%"},
      {gate, 72, "100%"},
      {gate, 73, "Tie"},
      {gate, 127, "Tie"},
      {note, 0, "C-1"},
      {note, 60, "C4"},
      {note, 127, "G9"},
      {{porta, sp::time}, 0, "Off"},
      {{porta, sp::time}, 1, "0"},
      {{porta, sp::time}, 128, "127"},
      {{slider}, 77, "Pitch Bend"},
      {{seq, i(1), motion, dest}, 34, "Cutoff env, . Int"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.path, c.value), c.text) << c.path.stringPath() << " " << c.value;

  // The control stops at 73, though the display above also accepts raw values up to 127 and calls
  // them a tie. Stored gates can thus lie beyond what the control itself can reach.
  EXPECT_EQ(program().parm(gate)->span.range(), (IntRange{0, 73}));
  EXPECT_EQ(program().parm(note)->span.range(), (IntRange{0, 127}));
  // One entry for each ten-bit value, so that no stored intensity is without a text.
  EXPECT_EQ(Voice::cutoffEgIntOptions().size(), 1024u);
  EXPECT_EQ(Voice::pitchEgIntOptions().size(), 1024u);
  EXPECT_EQ(program().parm({slider})->span.options().size(), 29u);
  EXPECT_EQ(Voice::motionDestOptions().size(), 44u);
  // "Off" and the numbers 0 to 127 make 129 entries.
  EXPECT_EQ(Voice::portamentoOptions().size(), 129u);
}

TEST(MinilogueVoice, WideValuesAndTheTempoPackAcrossTwoBytes) {
  Bytes body(Voice::bodyCount, 0);
  // Cutoff: bits 9-2 in byte 29, bits 1-0 in bits 4-5 of byte 55, whose other bits are kept.
  body[55] = 0xFF;
  // 514 = 128 * 4 + 2, so the main byte takes 128 and the low bits are binary 10. Placed in bits 4
  // and 5 they turn 0xFF into 0xEF: only bit 4 is cleared.
  program().setValue(body, {cutoff}, 514);
  EXPECT_EQ(body[29], 0x80);
  EXPECT_EQ(body[55], 0xEF);
  EXPECT_EQ(program().getValue(body, {cutoff}), 514);
  program().setValue(body, {cutoff}, 1023);
  EXPECT_EQ(body[29], 0xFF);
  EXPECT_EQ(body[55], 0xFF);
  EXPECT_EQ(program().getValue(body, {cutoff}), 1023);
  // Its neighbours in the same low-bits byte keep their values.
  program().setValue(body, {reson}, 2);
  EXPECT_EQ(program().getValue(body, {cutoff}), 1023);
  EXPECT_EQ(program().getValue(body, {reson}), 2);

  // The tempo is stored low byte first: 3000 is 0x0BB8, which gives 0xB8 and then 0x0B.
  program().setValue(body, {tempo}, 3000);
  EXPECT_EQ(body[100], 0xB8);
  EXPECT_EQ(body[101], 0x0B);
  EXPECT_EQ(program().getValue(body, {tempo}), 3000);
  // Old bits are planted in the high byte to show that writing a tempo replaces all of it, unlike
  // the low-bits byte of cutoff, where the neighbours must survive.
  body[101] = 0xF0;
  program().setValue(body, {tempo}, 100);
  EXPECT_EQ(body[100], 0x64);
  EXPECT_EQ(body[101], 0x00);

  // Swing is signed and kept in one byte as two's complement: 256 - 75 = 181 = 0xB5. Reading must
  // extend the sign again, or 181 would come back.
  program().setValue(body, {swing}, -75);
  EXPECT_EQ(body[104], 0xB5);
  EXPECT_EQ(program().getValue(body, {swing}), -75);
}

TEST(MinilogueVoice, TheTempoIgnoresTheUpperNibbleOfItsHighByte) {
  // A received program may carry other bits beside the tempo's top four: they are not tempo.
  Bytes body(Voice::bodyCount, 0);
  body[100] = 0xB8;
  // If the whole byte were used, the value would be 0x1BB8 = 7096. Only the lower nibble counts,
  // so the result is 0x0BB8 = 3000.
  body[101] = 0x1B;
  EXPECT_EQ(program().getValue(body, {tempo}), 3000);
  // The unpacking function is called directly too, so that it and the truss cannot come to
  // disagree.
  EXPECT_EQ(Voice::unpack(body, *program().parm({tempo})), 3000);
  // Writing it back clears them.
  program().setValue(body, {tempo}, *program().getValue(body, {tempo}));
  EXPECT_EQ(body[101], 0x0B);
}

TEST(MinilogueVoice, ProgramsReadFromBothDumpsAndWriteTheEditBuffer) {
  const Bytes blank = program().blankBody();
  Bytes expectedBlank(Voice::bodyCount, 0);
  expectedBlank[110] = expectedBlank[111] = 0xFF;
  EXPECT_EQ(blank, expectedBlank);

  const Bytes blankFile = program().fileData(blank);
  // Seven header bytes, 512 packed bytes and the closing 0xF7. Packing makes eight bytes of every
  // seven, so 448 becomes 64 * 8 = 512.
  ASSERT_EQ(blankFile.size(), 520u);
  EXPECT_EQ(Bytes(blankFile.begin(), blankFile.begin() + 7), (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2C, 0x40}));
  EXPECT_EQ(blankFile.back(), 0xF7);
  Bytes packed(blankFile.begin() + 7, blankFile.end() - 1);
  ASSERT_EQ(packed.size(), 512u);
  // Each packed group starts with a byte that collects the top bits of the seven after it. Body
  // bytes 110 and 111 are members 5 and 6 of group 15, which starts at 15 * 8 = 120. Both are 255,
  // so each leaves 0x7F in its place and sets bit 5 or 6 of the first byte, together 0x60.
  EXPECT_EQ(Bytes(packed.begin() + 120, packed.begin() + 128), (Bytes{0x60, 0, 0, 0, 0, 0, 0x7F, 0x7F}));
  // With the one group that is not zero wiped, the rest can be compared to zeros in a single step.
  std::fill(packed.begin() + 120, packed.begin() + 128, 0);
  EXPECT_EQ(packed, Bytes(512, 0));

  FakeEditor editor;
  editor.channel = 4;
  for (std::uint32_t seed : {2u, 31u, 907u}) {
    SCOPED_TRACE(seed);
    const Bytes body = seededBody(seed);
    const Bytes file = program().fileData(body);
    ASSERT_EQ(file.size(), 520u);
    EXPECT_TRUE(program().isValidFileData(file));
    EXPECT_EQ(program().bodyData(file), body);
    // The channel appears in the low nibble of the third byte, 0x34 for channel 4, and 130 = 2 + 1
    // * 128 gives the location bytes 0x02, 0x01. Both forms must parse to the same body, although
    // the packed data starts two bytes later in this one.
    const Bytes numbered = joined(Voice::programDump(130).call(body, &editor));
    ASSERT_EQ(numbered.size(), 522u);
    EXPECT_EQ(Bytes(numbered.begin(), numbered.begin() + 9), (Bytes{0xF0, 0x42, 0x34, 0x00, 0x01, 0x2C, 0x4C, 0x02, 0x01}));
    EXPECT_TRUE(program().isValidFileData(numbered));
    EXPECT_EQ(program().bodyData(numbered), body);
  }
  // Whatever a program carries in bytes 110 and 111 reads as 255.
  Bytes marked = seededBody(5);
  marked[110] = 0x12;
  marked[111] = 0x00;
  // The expected body comes from the same seed and differs from the marked one only in those two
  // bytes, so the comparison also proves that nothing else moved.
  EXPECT_EQ(program().bodyData(program().fileData(marked)), seededBody(5));

  // The sizes next to the two valid ones are refused, and so is that of a whole bank, which must
  // not be read as one program.
  for (int size : {519, 521, 523, 104400}) EXPECT_FALSE(program().isValidSize(size)) << size;
  EXPECT_TRUE(program().isValidSize(520));
  EXPECT_TRUE(program().isValidSize(522));

  struct NameCase {
    std::string name;
    std::string stored;
  };
  for (const auto& c :
       std::vector<NameCase>{{"Bass", "Bass        "}, {"Twelve Chars", "Twelve Chars"}, {"Much Too Long Name", "Much Too Lon"}}) {
    Bytes body = blank;
    program().setName(body, c.name);
    // Names fill exactly twelve bytes: short ones are padded with spaces and long ones cut. The
    // bytes on either side, 3 and 16, must stay zero.
    EXPECT_EQ(std::string(body.begin() + 4, body.begin() + 16), c.stored);
    EXPECT_EQ(body[3], 0);
    EXPECT_EQ(body[16], 0);
  }
}

TEST(MinilogueVoice, BanksAreTwoHundredNumberedDumpsInAnyOrder) {
  BankBody programs;
  for (std::uint32_t k = 0; k < 200; ++k) {
    // Named: a random name can be all unprintable, and the bank names such a program itself.
    Bytes body = seededBody(1000 + k);
    program().setName(body, "Program " + std::to_string(k));
    programs.push_back(std::move(body));
  }
  const Bytes file = bank().fileData(programs);
  ASSERT_EQ(file.size(), 104400u);
  // Each numbered dump takes 522 bytes, so the last one starts at 199 * 522. Its location is 199 =
  // 71 + 1 * 128, written 0x47, 0x01.
  EXPECT_EQ(Bytes(file.begin() + 199 * 522 + 6, file.begin() + 199 * 522 + 9), (Bytes{0x4C, 0x47, 0x01}));
  EXPECT_EQ(bank().bodyData(file), programs);

  MidiMessages messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 200u);
  // A fixed seed keeps the order the same on each run. The programs must still land in their own
  // slots, so the number inside a dump decides its place and not its position in the file.
  std::shuffle(messages.begin(), messages.end(), std::mt19937(12));
  EXPECT_EQ(bank().bodyData(joined(messages)), programs);

  // Program 17 missing: its slot keeps the initial program. Program 17 unnamed: kept as it came.
  MidiMessages without;
  for (const auto& m : SysexParser::midiMessages(file)) {
    const Bytes b = m.bytes();
    // Both location bytes have to be tested: program 145 = 17 + 1 * 128 also has 17 in its low
    // byte and would otherwise be left out too.
    if (b[7] != 17 || b[8] != 0) without.push_back(m);
  }
  const BankBody partial = bank().fromMidiFn.call(without);
  EXPECT_EQ(partial[17], program().core.initBodyData);
  // The program after the gap stays at 18: a missing dump does not shift the ones that follow.
  EXPECT_EQ(partial[18], programs[18]);

  Bytes unprintable = programs[17];
  std::fill(unprintable.begin() + 4, unprintable.begin() + 16, 0x01);
  // Added at the very end, the dump still has to fill slot 17.
  without.push_back(MidiMessage::sysex(joined(Voice::programDump(17).call(unprintable, nullptr))));
  const BankBody named = bank().fromMidiFn.call(without);
  EXPECT_EQ(program().getName(named[17]), "");
  // The name reads as empty, yet the stored bytes must not be replaced by a made-up name when the
  // bank is built from messages.
  EXPECT_EQ(named[17], unprintable);

  EXPECT_TRUE(bank().isValidSize(104400));
  // 104000 is 200 * 520, the size of 200 dumps without numbers. Such a file does not say where its
  // programs belong and is refused.
  for (int size : {104000, 104399, 104401, 520}) EXPECT_FALSE(bank().isValidSize(size)) << size;
}

TEST(MinilogueVoice, TheInitialProgramIsOurOwnFileWithEveryValueInItsSpan) {
  const auto data = Drell::Rsrc::find("minilogue-voice", "syx");
  ASSERT_TRUE(data);
  const Bytes file(data->begin(), data->end());
  ASSERT_EQ(file.size(), 520u);
  const Bytes body = program().core.initBodyData;
  // Equality with the complete file covers the header and the packing as well as the body, so the
  // resource has to be written exactly as the truss writes it.
  EXPECT_EQ(program().fileData(body), file);
  EXPECT_EQ(program().getName(body), "Init Program");
  for (const auto& p : Voice::parms()) {
    const auto value = program().getValue(body, p.path);
    // This stops the test when a value is missing, because the next check reads the value without
    // asking again.
    ASSERT_TRUE(value) << p.path.stringPath();
    EXPECT_TRUE(inSpan(p, *value)) << p.path.stringPath() << " " << *value;
  }
  // Written in the instrument's own format: its programs' markers at bytes 0 and 96.
  EXPECT_EQ(std::string(body.begin(), body.begin() + 4), "PROG");
  EXPECT_EQ(std::string(body.begin() + 96, body.begin() + 100), "SEQD");
  // A bank nobody has fetched holds it in every slot, and its file carries the markers in each.
  EXPECT_EQ(bank().core.initBodyData, BankBody(200, body));
  // The reread goes through the packed file and not the bodies in memory, so it shows that the
  // markers survive writing and parsing in each slot.
  const BankBody reread = bank().bodyData(bank().fileData(bank().core.initBodyData));
  ASSERT_EQ(reread.size(), 200u);
  for (std::size_t k = 0; k < reread.size(); ++k) {
    EXPECT_EQ(std::string(reread[k].begin(), reread[k].begin() + 4), "PROG") << k;
    EXPECT_EQ(std::string(reread[k].begin() + 96, reread[k].begin() + 100), "SEQD") << k;
  }
}

}  // namespace MinilogueVoiceTests
