// The volca FM2 voice and bank: the parameter layout, its own dumps, DX7 and TX802 voices and
// banks (the ROM banks Debian's hexter package ships), the randomizer and what edits send.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFM2VoiceTests {

using namespace zv;
using namespace zv::sp;
namespace FM2 = Drell::VolcaFM2::Voice;
namespace DX7 = Omberly::DX7::Voice;

namespace {

const SinglePatchTruss& voice() { return *FM2::patchTruss(); }
const SingleBankTruss& bank() { return *FM2::bankTruss(); }

/// The first 32 ROM voices as the DX7 sends its bank: 4104 bytes.
Bytes hexterBankDump() {
  std::ifstream in(std::filesystem::path(ZV_HEXTER_DIR) / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file reads as no bytes and ends here too. Callers must check for the empty result
  // before they index into the dump.
  if (packed.size() < 4096) return {};
  // The 32 packed voices of 128 bytes make 4096; six bytes go before them and two after, giving
  // 4104. This is why the tests find voice s at 6 + 128 * s.
  return Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin(), packed.begin() + 4096));
}

Bytes seededBody(std::mt19937& rng) {
  Bytes body(140);
  for (auto& b : body) b = static_cast<std::uint8_t>(rng() % 256);
  return body;
}

Bytes message(const ToMidiFn<Bytes>& fn, const Bytes& body) { return joinedBytes(fn.call(body, nullptr)); }

/// What a control shows for a stored value: an option's text ("" for none), a mapped number, or
/// the value moved by the display offset.
std::string shown(const SynthPath& path, int v) {
  // Texts such as note names can come only from an option map. A mapped number is cut to a whole
  // number, and a span of any other kind falls through to the stored value plus its display
  // offset.
  const auto& span = FM2::patchTruss()->parm(path)->span;
  if (const auto* o = std::get_if<ParmSpan::Options>(&span.kind)) {
    const auto found = o->map->find(v);
    return found == o->map->end() ? "" : found->second;
  }
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind))
    return std::to_string(static_cast<int>(f->iso.forward(static_cast<float>(v))));
  return std::to_string(v + span.dispOff());
}

const Bytes& initialDX7Converted() {
  // Empty input makes the conversion fall back to the DX7's initial voice. It is done once and
  // kept, and the bank test compares a missing slot with it.
  static const Bytes b = FM2::fromMidi().call({});
  return b;
}

}  // namespace

TEST(VolcaFM2Voice, ParametersLayTheDX7PackedVoiceAndTheAdditions) {
  const auto& parms = FM2::parms();
  ASSERT_EQ(parms.size(), 156u);
  std::set<SynthPath> seen;
  for (const auto& p : parms) EXPECT_TRUE(seen.insert(p.path).second) << p.path.stringPath();
  // Byte positions.
  EXPECT_EQ(voice().parm({op, i(0), level})->b, 99);
  EXPECT_EQ(voice().parm({op, i(5), level})->b, 14);
  EXPECT_EQ(voice().parm({op, i(0), on})->b, 138);
  EXPECT_EQ(voice().parm({op, i(5), on})->b, 133);
  // Bit fields share their byte.
  Bytes body(140, 0);
  // Rate scale fills the low three bits and detune the bits above: 5 + 14 * 8 = 117 = 0x75. The
  // second write must keep the first. In byte 15 the mode is bit 0 and coarse sits above it, so 1
  // + 31 * 2 = 63 = 0x3F.
  voice().setValue(body, {op, i(5), rate, scale}, 5);
  voice().setValue(body, {op, i(5), detune}, 14);
  EXPECT_EQ(body[12], 0x75);
  EXPECT_EQ(voice().getValue(body, {op, i(5), rate, scale}), 5);
  EXPECT_EQ(voice().getValue(body, {op, i(5), detune}), 14);
  voice().setValue(body, {op, i(5), osc, mode}, 1);
  voice().setValue(body, {op, i(5), coarse}, 31);
  EXPECT_EQ(body[15], 0x3F);

  // What the controls show.
  struct Case {
    SynthPath path;
    int value;
    std::string text;
  };
  // The envelope offsets are centred on 64, and both 0 and 1 show as -63, so the display is
  // symmetric. The break point starts at A-1, which puts C3 at 39. Waves 6 and 7 have no option
  // and show no text.
  const Case cases[] = {
      {{algo}, 0, "1"},
      {{algo}, 31, "32"},
      {{octave}, 4, "0"},
      {{mod, attack}, 0, "-63"},
      {{mod, attack}, 1, "-63"},
      {{carrier, decay}, 64, "0"},
      {{mod, decay}, 127, "63"},
      {{op, i(2), level, scale, sp::brk, pt}, 0, "A-1"},
      {{op, i(2), level, scale, sp::brk, pt}, 39, "C3"},
      {{op, i(2), level, scale, sp::brk, pt}, 99, "C8"},
      {{transpose}, 0, "C1"},
      {{transpose}, 24, "C3"},
      {{transpose}, 48, "C5"},
      {{lfo, wave}, 5, "Sample/Hold"},
      {{lfo, wave}, 6, ""},
      {{lfo, wave}, 7, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.path, c.value), c.text) << c.path.stringPath() << " " << c.value;
}

TEST(VolcaFM2Voice, OwnDumpsDX7AndTX802VoicesRead) {
  std::mt19937 rng(173);
  for (int round = 0; round < 10; ++round) {
    // Random bodies also fill bits outside the parameters' usual ranges, so these round trips show
    // that reading keeps raw bytes and does not limit the values. The round number doubles as the
    // slot.
    const Bytes body = seededBody(rng);
    const Bytes dump = message(voice().toMidiFn, body);
    ASSERT_EQ(dump.size(), 168u);
    EXPECT_EQ(voice().bodyData(dump), body) << round;
    EXPECT_EQ(voice().bodyData(message(Drell::VolcaFM2::slotDumpMsg(round, 0x4E, 168), body)), body) << round;
  }

  const Bytes romDump = hexterBankDump();
  ASSERT_FALSE(romDump.empty()) << "the hexter package's ROM banks are needed";
  const auto dx7Bank = Omberly::DX7::Voice::bankTruss()->bodyData(romDump);
  const Bytes& rom = dx7Bank[3];
  // The fourth voice as it stands in the bank, bytes 390 to 517. The same voice goes through the
  // DX7's own 163-byte dump below and has to come back packed to exactly these 128 bytes.
  const Bytes packed(romDump.begin() + 6 + 3 * 128, romDump.begin() + 6 + 4 * 128);
  const Bytes dx7Dump = DX7::patchTruss()->fileData(rom);
  ASSERT_EQ(dx7Dump.size(), 163u);
  const Bytes fromDX7 = voice().bodyData(dx7Dump);
  ASSERT_EQ(fromDX7.size(), 140u);
  EXPECT_EQ(Bytes(fromDX7.begin(), fromDX7.begin() + 128), packed);
  // The DX7 has no values for the last 12 bytes, so they come from fixed defaults. The six 0x01
  // among them fall on bytes 133 to 138, the operator switches: a converted voice has all its
  // operators on.
  EXPECT_EQ(Bytes(fromDX7.begin() + 128, fromDX7.end()), FM2::dx7Extras());
  EXPECT_EQ(FM2::dx7Extras(), (Bytes{0x40, 0x40, 0x40, 0x40, 0x04, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00}));

  // A TX802 voice: its DX7 half is read, its additional data left.
  const auto& tx802 = *Omberly::TX802::Voice::patchTruss();
  // Starts from the TX802's initial body and replaces only the voice part, so the file holds 57
  // bytes besides the 163 of the DX7 dump. The result must equal the plain DX7 conversion.
  MultiBody txBody = tx802.core.initBodyData;
  txBody[SynthPath{sp::voice}] = rom;
  const Bytes txFile = tx802.fileData(txBody);
  ASSERT_EQ(txFile.size(), 220u);
  EXPECT_EQ(voice().bodyData(txFile), fromDX7);

  for (int n : {168, 169, 163, 220}) EXPECT_TRUE(voice().isValidSize(n)) << n;
  for (int n : {167, 170}) EXPECT_FALSE(voice().isValidSize(n)) << n;
  // The initial voice.
  const Bytes& init = voice().core.initBodyData;
  EXPECT_EQ(voice().getName(init), "INIT VOICE");
  EXPECT_EQ(Bytes(init.begin() + 128, init.end()), FM2::dx7Extras());
}

TEST(VolcaFM2Voice, BankOfSlotDumpsAndDX7Banks) {
  std::mt19937 rng(64);
  BankBody voices;
  for (int s = 0; s < 64; ++s) voices.push_back(seededBody(rng));
  const Bytes file = bank().fileData(voices);
  ASSERT_EQ(file.size(), 10816u);
  EXPECT_EQ(bank().bodyData(file), voices);

  // Slot dumps in any order read by their slot byte.
  std::vector<Bytes> dumps;
  for (int s = 0; s < 64; ++s) dumps.push_back(Bytes(file.begin() + 169 * s, file.begin() + 169 * (s + 1)));
  // Makes sure that byte 7 is the slot number before the shuffle relies on it.
  ASSERT_EQ(dumps[5][7], 5);
  std::shuffle(dumps.begin(), dumps.end(), rng);
  Bytes shuffled;
  for (const auto& d : dumps) shuffled.insert(shuffled.end(), d.begin(), d.end());
  EXPECT_EQ(bank().bodyData(shuffled), voices);

  // Slot 9 sent twice (the later one wins), slot 10 never: it holds the converted initial DX7 voice.
  Bytes doubled;
  for (int s = 0; s < 64; ++s) {
    // Slot 10's dump is replaced by a second one for slot 9 carrying the first voice. There are
    // still 64 dumps and 10816 bytes, so the size gives no hint of the missing slot.
    const Bytes d = s == 10 ? message(Drell::VolcaFM2::slotDumpMsg(9, 0x4E, 168), voices[0])
                            : Bytes(file.begin() + 169 * s, file.begin() + 169 * (s + 1));
    doubled.insert(doubled.end(), d.begin(), d.end());
  }
  const auto read = bank().bodyData(doubled);
  EXPECT_EQ(read[9], voices[0]);
  EXPECT_EQ(read[10], initialDX7Converted());
  EXPECT_EQ(Bytes(read[10].begin() + 128, read[10].end()), FM2::dx7Extras());
  EXPECT_EQ(Omberly::DX7::Voice::compactTruss()->getName(Bytes(read[10].begin(), read[10].begin() + 128)),
            DX7::patchTruss()->getName(DX7::patchTruss()->core.initBodyData))
      << "a missing slot reads as the DX7's initial voice, converted";

  // A DX7 bank fills slots 1-32; the rest hold the initial voice.
  const Bytes dx7 = hexterBankDump();
  ASSERT_EQ(dx7.size(), 4104u) << "the hexter package's ROM banks are needed";
  const auto fromDX7 = bank().bodyData(dx7);
  ASSERT_EQ(fromDX7.size(), 64u);
  for (int s = 0; s < 32; ++s) {
    EXPECT_EQ(Bytes(fromDX7[s].begin(), fromDX7[s].begin() + 128), Bytes(dx7.begin() + 6 + 128 * s, dx7.begin() + 6 + 128 * (s + 1))) << s;
    EXPECT_EQ(Bytes(fromDX7[s].begin() + 128, fromDX7[s].end()), FM2::dx7Extras()) << s;
  }
  // Slots beyond a DX7 bank take this truss's own initial voice, whereas a slot missing among slot
  // dumps takes the converted DX7 one. The two fallbacks come from different places.
  for (int s = 32; s < 64; ++s) EXPECT_EQ(fromDX7[s], voice().core.initBodyData) << s;
  for (int n : {10816, 5232, 5239, 4104}) EXPECT_TRUE(bank().isValidSize(n)) << n;
  // A TX802 bank may stand among other dumps, so a longer size alone says nothing: the bytes of
  // the 64 slot dumps cut short are no bank of either kind.
  EXPECT_FALSE(bank().isValidSize(4103));
  // First the last dump lacks its F7. Then its final data byte is overwritten with F7, which
  // closes the message properly but leaves it at 168 bytes, one short of a slot dump; both must be
  // refused.
  Bytes cut(file.begin(), file.end() - 1);
  EXPECT_FALSE(bank().isValidFileData(cut));
  cut.back() = 0xF7;
  EXPECT_FALSE(bank().isValidFileData(cut));
  EXPECT_FALSE(bank().isValidFileData(Bytes(10815, 0x00)));
}

TEST(VolcaFM2Voice, RandomVoicesSoundAndStayPlayable) {
  std::mt19937 engine(1730);
  // Replaces the random source for the length of this test, so the hundred voices are the same on
  // each run. The distribution includes both ends, hence n - 1; n must be at least 1, since 0
  // would wrap to the full 32-bit range.
  ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  for (int round = 0; round < 100; ++round) {
    const SynthPathInts v = voice().randomize();
    // 64 is the centre of these offsets, shown as 0, and 50 is the centre of the pitch envelope,
    // so a random voice is neither shifted in its envelopes nor bent in pitch.
    for (const SynthPath& p : {SynthPath{mod, attack}, SynthPath{mod, decay}, SynthPath{carrier, attack}, SynthPath{carrier, decay}})
      ASSERT_EQ(v[p], 64) << round;
    for (int k = 0; k < 4; ++k) ASSERT_EQ(v[(SynthPath{pitch, env, level, i(k)})], 50) << round;
    for (int n = 0; n < 6; ++n) ASSERT_EQ(v[(SynthPath{op, i(n), on})], 1) << round;
    const auto a = v[{algo}];
    // The value indexes the algorithm table next, so it must be present and within 0 to 31 before
    // going on.
    ASSERT_TRUE(a && *a >= 0 && *a < 32);
    const auto& carriers = Omberly::DX7::algorithms()[static_cast<std::size_t>(*a)].outputOps;
    // At least one operator that is heard directly must be in ratio mode with coarse 1 and fine 0,
    // so that some part of the sound has the pitch of the played key.
    const bool oneAtRatioOne = std::any_of(carriers.begin(), carriers.end(), [&v](int o) {
      const SynthPath p{op, i(o)};
      return v[p + SynthPath{osc, mode}] == 0 && v[p + SynthPath{coarse}] == 1 && v[p + SynthPath{fine}] == 0;
    });
    EXPECT_TRUE(oneAtRatioOne) << round;
  }
}

TEST(VolcaFM2Voice, EveryEditSendsTheWholeVoice) {
  const Bytes body = voice().core.initBodyData;
  zv::testing::FakeEditor onTwo;
  onTwo.channel = 2;
  const Bytes dump = joinedBytes(voice().toMidiFn.call(body, &onTwo));
  ASSERT_EQ(dump.size(), 168u);
  EXPECT_EQ(dump[2], 0x32);
  EXPECT_EQ(FM2::midiTransform().throttle(), 300);
  // A parameter edit, a new name and a replacement all get the same unchanged body. Equal dumps
  // show that the message is built from the body and not from the change.
  const PatchChange changes[] = {PatchChange::paramsChange(SynthPathInts{{{op, i(0), level}, 50}}), PatchChange::nameChange({}, "BELLS"),
                                 PatchChange::replace(nullptr)};
  for (const auto& change : changes) {
    const auto command = midiCommand(FM2::midiTransform(), change, SysexBodyData::single(body), voice(), onTwo);
    ASSERT_TRUE(command);
    const auto& sent = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first.bytes(), dump);
    EXPECT_DOUBLE_EQ(sent[0].second, 0.05);
  }
}

}  // namespace VolcaFM2VoiceTests
