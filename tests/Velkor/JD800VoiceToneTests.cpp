/*
 * Checks the tone block's parameter table against its bytes, its shown texts and the messages
 * built from it. The table must cover 72 bytes without gap or overlap, and the two-byte wave
 * number is followed from packing through to an outgoing edit. Tone offsets are then checked
 * inside a whole voice image, and random tones are held to their spans. Parameters are looked up
 * by path text, so a renamed path fails at the lookup.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800VoiceToneTests {

using namespace zv;
using namespace Velkor::JD800;
using zv::testing::FakeEditor;

using zv::testing::pathText;
using zv::testing::shown;

namespace {

// Searches the table in order and throws on an unknown path, so a typing error in a test does not
// pass as a missing value.
const Parm& parmAt(const std::string& path) {
  for (const auto& p : voiceToneParms()) {
    if (pathText(p) == path) return p;
  }
  throw std::runtime_error("no parameter " + path);
}

using zv::testing::seeded;

}  // namespace

TEST(JD800VoiceTone, EveryByteOnce) {
  const auto& parms = voiceToneParms();
  ASSERT_EQ(parms.size(), 71u);
  std::map<int, std::string> owner;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << pathText(p);
    const int width = p.packIso ? p.packIso->byteCount : 1;
    if (width != 1) {
      EXPECT_EQ(pathText(p), "wave/number");
    }
    // emplace() reports false when the byte already has an owner, which catches two parameters
    // that overlap.
    for (int k = 0; k < width; ++k) EXPECT_TRUE(owner.emplace(*p.b + k, pathText(p)).second) << pathText(p) << " " << *p.b + k;
  }
  // 70 one-byte parameters and one of two bytes fill 72 bytes. With 72 distinct keys running from
  // 0 to 71, no byte can be left out.
  EXPECT_EQ(owner.size(), 72u);
  EXPECT_EQ(owner.begin()->first, 0);
  EXPECT_EQ(owner.rbegin()->first, 71);
  EXPECT_EQ(owner.at(16), "wave/number");
  EXPECT_EQ(owner.at(30), "pitch/env/level/-1");
  EXPECT_EQ(owner.at(71), "amp/env/time/3");
  EXPECT_EQ(voiceToneWerk()->size().intValue(), 72);
}

TEST(JD800VoiceTone, WaveNumberSevenBitsAByte) {
  const Parm& p = parmAt("wave/number");
  ASSERT_TRUE(p.packIso);
  EXPECT_EQ(p.packIso->byteCount, 2);
  // The value is the first byte times 128 plus the second: 0x01, 0x00 gives 128, and 0x7F, 0x7F
  // gives 127 * 128 + 127 = 16383.
  for (const auto& [hi, lo, value] : {std::tuple{0x00, 0x6B, 107}, {0x01, 0x00, 128}, {0x7F, 0x7F, 16383}}) {
    Bytes body(72, 0);
    body[15] = static_cast<std::uint8_t>(hi);
    body[16] = static_cast<std::uint8_t>(lo);
    EXPECT_EQ(p.packIso->unpack.call(body, &p), value);
  }
  // The filler 0x55 shows a write outside the two bytes. 130 splits into 1 * 128 + 2 and lies
  // above the span's 107, so packing does not clamp to the named waves.
  Bytes body(72, 0x55);
  p.packIso->pack.call(body, 130, &p);
  EXPECT_EQ(body[15], 0x01);
  EXPECT_EQ(body[16], 0x02);
  EXPECT_EQ(body[14], 0x55);
  EXPECT_EQ(body[17], 0x55);
  EXPECT_EQ(shown(p.span, 107), "Wind Chime");
  EXPECT_EQ(shown(p.span, 0), "Syn Saw 1");
  EXPECT_EQ(p.span.range(), (IntRange{0, 107}));
  EXPECT_EQ(p.span.options(), internalWaveOptions());
  EXPECT_EQ(internalWaveOptions().size(), 108u);

  // On tone B (at 00 01 28) both bytes go out in one message.
  const auto& werk = *voiceWerk();
  MultiBody voice = werk.truss()->core.initBodyData;
  const SynthPath path{sp::tone, sp::i(1), sp::wave, sp::number};
  werk.truss()->setValue(voice, path, 130);
  const auto editor = sysexWerk().editorWerk("jd800-test", std::nullopt, {{{sp::patch}, VelkorAddress(0), voiceWerk()}});
  SynthPathInts change;
  // One changed path leads to one message, although the value fills two bytes.
  change.set(path, 130);
  FakeEditor fake;
  const auto command =
      midiCommand(editor.midiOuts().at(0).second, PatchChange::paramsChange(change), SysexBodyData::multi(voice), *werk.truss(), fake);
  ASSERT_TRUE(command);
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->messages.size(), 1u);
  // The address 00 01 37 is tone 1 at 00 01 28 plus offset 15. The data bytes 01 02 are 130, and
  // the checksum brings address and data to a multiple of 128: 0x01 + 0x37 + 0x01 + 0x02 = 59, and
  // 128 - 59 = 69 = 0x45.
  EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x00, 0x01, 0x37, 0x01, 0x02, 0x45, 0xF7}));
}

TEST(JD800VoiceTone, ShownValues) {
  // Stored values start at 0, so signed ones are shifted for display: coarse pitch 48 shows 0, and
  // 0 shows -48. Others pick a text by position, as filter type 2 shows LPF.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"pitch/coarse", 48, "0"},         {"pitch/coarse", 0, "-48"},      {"pitch/keyTrk", 5, "0"},
      {"pitch/keyTrk", 16, "+200"},      {"velo/curve", 0, "1"},          {"velo/curve", 3, "4"},
      {"bias/pt", 60, "C4"},             {"bias/level", 0, "-10"},        {"filter/lfo", 1, "LFO 2"},
      {"lfo/0/wave", 3, "S/H"},          {"lfo/1/offset", 2, "-"},        {"bias/direction", 2, "U&L"},
      {"pitch/env/level/-1", 0, "-50"},  {"pitch/env/time/keyTrk", 20, "10"}, {"filter/type", 2, "LPF"},
      {"wave/group", 1, "CARD"},
  };
  for (const auto& [path, v, text] : cases) EXPECT_EQ(shown(parmAt(path).span, v), text) << path << " " << v;
  EXPECT_EQ(parmAt("pitch/keyTrk").span.options().size(), 17u);
  EXPECT_EQ(parmAt("filter/keyTrk").span.range(), (IntRange{0, 40}));
  EXPECT_EQ(parmAt("lfo/0/delay").span.range(), (IntRange{0, 101}));
}

TEST(JD800VoiceTone, ToneCsStartLevelIsVoiceByte270) {
  const auto& werk = *voiceWerk();
  MultiBody voice = werk.truss()->core.initBodyData;
  // Level index -1 is a real path step, the envelope's start level at tone byte 30. Tone 2 starts
  // at 240, hence voice byte 270.
  werk.truss()->setValue(voice, {sp::tone, sp::i(2), sp::pitch, sp::env, sp::level, sp::i(-1)}, 77);
  werk.truss()->setValue(voice, {sp::tone, sp::i(3), sp::amp, sp::env, sp::time, sp::i(3)}, 66);
  std::vector<Bytes> rows;
  for (const auto& m : werk.sysexDataFn()(voice, 16, VelkorAddress(0))) rows.push_back(m.bytes());
  const auto image = VelkorWerkData::fromSysexData(rows, sysexWerk());
  ASSERT_EQ(image.slab.size(), 384u);
  EXPECT_EQ(image.slab[270], 77);
  // Tone D's last byte is the voice's last.
  EXPECT_EQ(image.slab[383], 66);
}

TEST(JD800VoiceTone, RandomTonesPlayInternalWaves) {
  ScopedRandomSource source(seeded(9));
  const auto& truss = *voiceToneWerk()->truss();
  std::set<int> waves;
  for (int draw = 0; draw < 100; ++draw) {
    const auto values = truss.randomize();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    ASSERT_EQ((values[{sp::wave, sp::group}]), 0);
    for (const auto& p : voiceToneParms()) {
      const auto v = values[p.path];
      ASSERT_TRUE(v) << pathText(p);
      ASSERT_TRUE(*v >= p.span.range().lo && *v <= p.span.range().hi) << pathText(p) << " " << *v;
    }
    waves.insert(*values[{sp::wave, sp::number}]);
  }
  // An even draw of 100 from 108 waves would give about 65 different ones, so 30 leaves ample room
  // while a stuck source still fails.
  EXPECT_GT(waves.size(), 30u);
}

}  // namespace JD800VoiceToneTests
