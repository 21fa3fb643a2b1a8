/*
 * Checks the layout, display texts, random values and sysex forms of a rhythm record, which is one
 * common block of 58 bytes followed by 61 key blocks of 106. The tests work outwards from the
 * parameters of a block to the map that places the blocks, then to the messages and files that
 * carry a set. seededSet fills a record by walking jd990RhythmMap, and expectInSpans walks the
 * same map to read it back. Addresses count seven bits to the byte, so offset 58 + 106 = 164 is
 * written 01 24.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990RhythmTests {

using namespace zv;
using namespace Velkor::JD990;
using zv::testing::seeded;

using zv::testing::pathText;
using zv::testing::parmIn;
using zv::testing::shown;
using zv::testing::concat;

namespace {

/// A rhythm set of random values inside their spans, its name and every key name set.
MultiBody seededSet(std::uint32_t seed) {
  // The source has to be in place before the first randomize call, otherwise the same seed would
  // no longer give the same set.
  ScopedRandomSource source(seeded(seed));
  MultiBody body;
  for (const auto& entry : jd990RhythmMap()) {
    const auto& truss = *entry.werk.truss();
    Bytes bytes = truss.blankBody();
    for (const auto& [path, value] : truss.randomize()) truss.setValue(bytes, path, value);
    body[entry.path] = bytes;
  }
  // Names go in last because setName writes into the blocks the loop has just stored.
  jd990RhythmCommonWerk()->truss()->setName(body[{sp::common}], {}, "Seeded Set " + std::to_string(seed));
  for (int n = 0; n < 61; ++n) jd990RhythmToneWerk()->truss()->setName(body[{sp::tone, sp::i(n)}], {}, "Key " + std::to_string(n));
  return body;
}

// Reads each mapped block through its own truss and holds the raw values against both ends of
// their spans. The ASSERT keeps a missing value from being dereferenced, but it returns from this
// helper only, so the calling test runs on after it.
void expectInSpans(const MultiBody& body) {
  for (const auto& entry : jd990RhythmMap()) {
    const auto& truss = *entry.werk.truss();
    for (const auto& [path, p] : truss.parms) {
      const auto v = truss.getValue(body.at(entry.path), path);
      ASSERT_TRUE(v) << path.stringPath();
      EXPECT_GE(*v, p.span.range().lo) << entry.path.stringPath() << path.stringPath();
      EXPECT_LE(*v, p.span.range().hi) << entry.path.stringPath() << path.stringPath();
    }
  }
}

}  // namespace

TEST(JD990RhythmCommon, ParametersAndTexts) {
  const auto& parms = jd990RhythmCommonParms();
  ASSERT_EQ(parms.size(), 39u);
  // Gathers the bytes the parameters occupy. A first byte that is already taken fails at once; the
  // second byte of a packed parameter goes in unchecked, and a clash there shows as a count below
  // 42.
  std::set<int> bytes;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << pathText(p);
    EXPECT_TRUE(bytes.insert(*p.b).second) << pathText(p);
    if (p.packIso) bytes.insert(*p.b + 1);
  }
  EXPECT_EQ(bytes.size(), 42u);  // three two-byte delay times
  // With 42 distinct bytes, these two ends leave no hole: 0x39 - 0x10 + 1 = 42. The sixteen bytes
  // below 0x10 belong to no parameter.
  EXPECT_EQ(*bytes.begin(), 0x10);
  EXPECT_EQ(*bytes.rbegin(), 0x39);
  // List order is pinned on its own, since the byte set above would accept the same parameters in
  // any order.
  const char* order[] = {"level", "pan", "analogFeel", "bend/down", "bend/up", "ctrl/src/0", "ctrl/src/1", "lo/freq", "lo/gain",
                         "mid/freq", "mid/q", "mid/gain", "hi/freq", "hi/gain", "fx/ctrl/src/0", "fx/ctrl/dest/0", "fx/ctrl/depth/0",
                         "fx/ctrl/src/1", "fx/ctrl/dest/1", "fx/ctrl/depth/1", "chorus/rate", "chorus/depth", "chorus/delay",
                         "chorus/feedback", "chorus/level", "delay/mode", "delay/mid/time", "delay/mid/level", "delay/left/time",
                         "delay/left/level", "delay/right/time", "delay/right/level", "delay/feedback", "reverb/type", "reverb/pre",
                         "reverb/early", "reverb/hi/cutoff", "reverb/time", "reverb/level"};
  for (std::size_t k = 0; k < 39; ++k) EXPECT_EQ(pathText(parms[k]), order[k]) << k;

  // Pairs of stored value and shown text. Level and pan are stored 50 above what they show, so
  // level 0 reads "-50" and pan 50 reads "0".
  const std::tuple<const char*, int, const char*> cases[] = {
      {"level", 0, "-50"},        {"level", 100, "50"},        {"pan", 50, "0"},           {"lo/gain", 0, "-15"},
      {"lo/freq", 1, "400Hz"},    {"mid/freq", 16, "8kHz"},    {"mid/q", 4, "9.0"},        {"hi/freq", 0, "4k"},
      {"ctrl/src/1", 5, "Foot"},  {"fx/ctrl/dest/0", 13, "Rv Lvl"}, {"delay/mode", 2, "Manual Tempo"},
      {"reverb/type", 9, "FLYING2"}, {"reverb/hi/cutoff", 16, "Bypass"}, {"chorus/feedback", 0, "-98%"},
  };
  for (const auto& [path, v, text] : cases) EXPECT_EQ(shown(parmIn(parms, path).span, v), text) << path << " " << v;
  EXPECT_EQ(parmIn(parms, "reverb/time").span.range(), (IntRange{0, 127}));
  EXPECT_EQ(parmIn(parms, "delay/left/time").span.range(), (IntRange{0, 255}));

  const auto& truss = *jd990RhythmCommonWerk()->truss();
  EXPECT_EQ(truss.displayId(), "Rhythm Common");
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 58u);
  // A delay time keeps its top bit in the first byte and the low seven in the second: 255 becomes
  // 01 7F, while 127 still fits the second byte alone and gives 00 7F.
  truss.setValue(body, SynthPath::parsePath("delay/mid/time"), 255);
  truss.setValue(body, SynthPath::parsePath("delay/right/time"), 127);
  EXPECT_EQ(body[0x2A], 0x01);
  EXPECT_EQ(body[0x2B], 0x7F);
  EXPECT_EQ(body[0x30], 0x00);
  EXPECT_EQ(body[0x31], 0x7F);
  EXPECT_EQ(truss.getValue(body, SynthPath::parsePath("delay/mid/time")), 255);
}

// A tone block is ten name bytes, four settings of its own at 0x0A to 0x0D, then the voice tone's
// parameters moved up by 14. Adding a parameter to the voice tone therefore changes the count of
// 95 here too.
TEST(JD990RhythmTone, OwnSettingsThenTheVoiceToneFourteenBytesUp) {
  const auto& parms = jd990RhythmToneParms();
  ASSERT_EQ(parms.size(), 95u);
  EXPECT_EQ(parms.size(), 4 + jd990VoiceToneParms().size());
  const std::pair<const char*, int> own[] = {{"env/mode", 0x0A}, {"mute/group", 0x0B}, {"fx/mode", 0x0C}, {"fx/level", 0x0D}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(pathText(parms[k]), own[k].first);
    EXPECT_EQ(parms[k].b, own[k].second);
  }
  for (std::size_t k = 0; k < jd990VoiceToneParms().size(); ++k) {
    const auto& voiceTone = jd990VoiceToneParms()[k];
    EXPECT_EQ(parms[4 + k].path, voiceTone.path);
    EXPECT_EQ(*parms[4 + k].b, *voiceTone.b + 14) << pathText(voiceTone);
  }
  EXPECT_EQ(parmIn(parms, "wave/group").b, 0x0E);
  EXPECT_EQ(parmIn(parms, "wave/number").b, 0x0F);
  // The second byte of a packed parameter counts as well, or a two-byte value at the end would be
  // measured one short. 0x69 is 105, the last index of the 106-byte body.
  int last = 0;
  for (const auto& p : parms) last = std::max(last, *p.b + (p.packIso ? 1 : 0));
  EXPECT_EQ(last, 0x69);
  EXPECT_EQ(parmIn(parms, "fx/mode").span.options().size(), 7u);
  EXPECT_EQ(shown(parmIn(parms, "fx/mode").span, 6), "Dir 3");
  EXPECT_EQ(shown(parmIn(parms, "env/mode").span, 1), "No Sus");

  const auto& mute = parmIn(parms, "mute/group");
  EXPECT_EQ(mute.span.range(), (IntRange{0, 26}));
  EXPECT_EQ(shown(mute.span, 0), "Off");
  EXPECT_EQ(shown(mute.span, 1), "A");
  EXPECT_EQ(shown(mute.span, 26), "Z");
  EXPECT_EQ(jd990MuteGroupIso().backward("Z"), 26);
  EXPECT_EQ(jd990MuteGroupIso().backward("Off"), 0);

  // The key name in the first ten bytes.
  const auto& truss = *jd990RhythmToneWerk()->truss();
  EXPECT_EQ(truss.displayId(), "Rhythm Tone");
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 106u);
  // Fourteen characters are cut to ten. Byte 10 must stay 0 because env/mode lives there, so a
  // name running on would change a setting.
  truss.setName(body, {}, "Kick Drum Long");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 10), "Kick Drum ");
  EXPECT_EQ(body[10], 0);
  // The first key starts right behind the 58 bytes of the common block, and 58 is 0x3A.
  EXPECT_EQ(jd990RhythmToneWerk()->start(), VelkorAddress(0x3A));
}

// A new rhythm tone on its own is a key of the new rhythm set at rest, every value one the
// instrument takes; it belongs to no note yet, so it is named "Init Tone", not after one. Its
// file is the tone's own message, read back as written.
TEST(JD990RhythmTone, ANewToneIsAKeyOfTheNewSetNamedInitTone) {
  const auto& truss = *jd990RhythmToneWerk()->truss();
  const Bytes& tone = truss.core.initBodyData;
  ASSERT_EQ(tone.size(), 106u);
  EXPECT_EQ(std::string(tone.begin(), tone.begin() + 10), "Init Tone ");
  EXPECT_EQ(truss.getName(tone), "Init Tone");
  // Compared from byte 10 on, which leaves the names out and holds all the settings against key 0
  // of the new set.
  const Bytes& key = jd990RhythmWerk()->truss()->core.initBodyData.at({sp::tone, sp::i(0)});
  EXPECT_EQ(Bytes(tone.begin() + 10, tone.end()), Bytes(key.begin() + 10, key.end()));
  for (const Parm& p : jd990RhythmToneParms()) {
    SCOPED_TRACE(pathText(p));
    const auto value = truss.getValue(tone, p.path);
    ASSERT_TRUE(value);
    EXPECT_GE(*value, p.span.range().lo);
    EXPECT_LE(*value, p.span.range().hi);
  }
  // The level is up and the filter open: a tone that sounds.
  EXPECT_EQ(truss.getValue(tone, {sp::level}), 100);
  const auto data = Velkor::Rsrc::find("jd990-rhythm-tone", "syx");
  ASSERT_TRUE(data);
  EXPECT_EQ(truss.fileData(tone), Bytes(data->begin(), data->end()));
  EXPECT_EQ(truss.bodyData(truss.fileData(tone)), tone);
}

TEST(JD990RhythmTone, Randomize) {
  ScopedRandomSource source(seeded(21));
  const auto& truss = *jd990RhythmToneWerk()->truss();
  // Raw values that randomize must leave at one setting. They are looked up by path text, so an
  // entry here whose text matches no parameter would check nothing.
  const std::map<std::string, int> fixed = {{"wave/group", 0},      {"pitch/coarse", 48}, {"pitch/fine", 50},   {"pitch/random", 0},
                                            {"tone/delay/mode", 0}, {"tone/delay/time", 0}, {"bias/level", 10}};
  std::set<int> keyfollows, muteGroups;
  for (int draw = 0; draw < 200; ++draw) {
    const auto values = truss.randomize();
    for (const auto& p : jd990RhythmToneParms()) {
      const auto v = values[p.path];
      ASSERT_TRUE(v) << pathText(p);
      ASSERT_GE(*v, p.span.range().lo) << pathText(p);
      ASSERT_LE(*v, p.span.range().hi) << pathText(p);
      if (const auto it = fixed.find(pathText(p)); it != fixed.end()) {
        ASSERT_EQ(*v, it->second) << it->first;
      }
    }
    ASSERT_GE(*values[SynthPath::parsePath("level")], 80);
    keyfollows.insert(*values[SynthPath::parsePath("pitch/keyTrk")]);
    muteGroups.insert(*values[SynthPath::parsePath("mute/group")]);
  }
  // Equality asks that each of the five values turns up within the 200 draws, not just that none
  // lies outside. Far fewer draws could fail here with the range unchanged.
  EXPECT_EQ(keyfollows, (std::set<int>{10, 11, 12, 13, 14}));
  EXPECT_GT(muteGroups.size(), 5u);  // the key's own settings stay random
}

TEST(JD990Rhythm, SixtyOneKeysFromC2) {
  const auto& werk = *jd990RhythmWerk();
  EXPECT_EQ(werk.truss()->displayId(), "Rhythm");
  EXPECT_EQ(werk.start(), VelkorAddress(0x04000000));
  const auto& map = jd990RhythmMap();
  ASSERT_EQ(map.size(), 62u);
  EXPECT_EQ(map[0].path, SynthPath{sp::common});
  EXPECT_EQ(map[0].address, VelkorAddress(0));
  // Key n lies at 58 + 106 × n, carried at 128 per byte: key 12 is at 1330 = 10 × 128 + 50, hence
  // 0A 32.
  const std::pair<int, std::int64_t> keys[] = {{0, 0x0400003A}, {1, 0x04000124}, {2, 0x0400020E}, {12, 0x04000A32}, {60, 0x04003212}};
  for (const auto& [n, address] : keys) {
    // The common block holds index 0 of the map, so key n sits at n + 1.
    EXPECT_EQ(map[1 + n].path, (SynthPath{sp::tone, sp::i(n)}));
    EXPECT_EQ(werk.start() + map[1 + n].address, VelkorAddress(address)) << n;
    EXPECT_EQ(jd990RhythmToneEntry(n).address, map[1 + n].address);
  }
  EXPECT_EQ(map[61].address.intValue(), 6418);
  EXPECT_EQ(werk.start() + map[61].address + VelkorAddress(0x69), VelkorAddress(0x0400327B));
}

TEST(JD990Rhythm, CompactAndPerBlockFormsReadTheSame) {
  const auto& werk = *jd990RhythmWerk();
  const auto& truss = *werk.truss();
  const MultiBody body = seededSet(3);
  expectInSpans(body);

  // The data is 58 + 61 × 106 = 6524 bytes. The common block goes alone, and the 6466 key bytes
  // fill 25 messages of 256 and one of 66. That makes 27 messages, each with 11 bytes of framing:
  // 6524 + 297 = 6821.
  const auto sent = werk.sysexDataFn()(body, 16, VelkorAddress(0x04000000));
  ASSERT_EQ(sent.size(), 27u);
  EXPECT_EQ(jd990SysexWerk().address(sent[0].bytes()), VelkorAddress(0x04000000));
  EXPECT_EQ(sent[0].bytes().size(), 69u);
  EXPECT_EQ(jd990SysexWerk().address(sent[1].bytes()), VelkorAddress(0x0400003A));
  const Bytes compact = concat(sent);
  ASSERT_EQ(compact.size(), 6821u);
  EXPECT_EQ(truss.fileData(body), compact);
  EXPECT_EQ(truss.bodyData(compact), body);
  EXPECT_EQ(truss.getName(truss.bodyData(compact)), "Seeded Set 3");

  MidiMessages blocks;
  // Here each block is a message of its own, so the framing grows to 62 × 11 = 682 bytes and the
  // total to 7206. Map addresses are relative to the set, which is why the start is added.
  for (const auto& entry : jd990RhythmMap()) {
    for (auto& m : entry.werk.sysexDataFn()(body.at(entry.path), 16, werk.start() + entry.address)) blocks.push_back(m);
  }
  ASSERT_EQ(blocks.size(), 62u);
  const Bytes perBlock = concat(blocks);
  ASSERT_EQ(perBlock.size(), 7206u);
  EXPECT_EQ(truss.bodyData(perBlock), body);

  for (const int size : {7206, 6821}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  // Refused sizes: 6524 is the bare data without framing, 6820 and 7207 are one byte off a valid
  // form, and 69 is the common message alone.
  for (const int size : {6524, 6820, 7207, 69}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD990RhythmBank, OneSetAtSevenZeroZeroZero) {
  const auto& bank = *jd990RhythmBankWerk();
  EXPECT_EQ(bank.start(), VelkorAddress(0x07000000));
  const auto& truss = *bank.truss();
  EXPECT_EQ(truss.patchCount(), 1);
  for (const int size : {7206, 6821}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  EXPECT_FALSE(truss.isValidSize(7205));

  // A bank of one set is as long as the set's own compact file, so the size cannot tell the two
  // apart; the address can, 07 00 00 00 against 04 00 00 00.
  const MultiBankBody sets{seededSet(9)};
  const Bytes file = truss.fileData(sets);
  ASSERT_EQ(file.size(), 6821u);
  EXPECT_EQ(jd990SysexWerk().address(file), VelkorAddress(0x07000000));
  EXPECT_EQ(truss.bodyData(file), sets);
}

TEST(JD990Rhythm, InitialSetFromOurGenerator) {
  const auto file = Velkor::Rsrc::find("jd990-rhythm", "syx");
  ASSERT_TRUE(file);
  const Bytes bytes(file->begin(), file->end());
  ASSERT_EQ(bytes.size(), 6821u);
  const auto& truss = *jd990RhythmWerk()->truss();
  const MultiBody body = truss.bodyData(bytes);
  expectInSpans(body);
  // Writing the parsed set must give the stored bytes back exactly, so the resource has to be kept
  // in the compact form, with its framing and checksums.
  EXPECT_EQ(truss.fileData(body), bytes);
  const auto& toneTruss = *jd990RhythmToneWerk()->truss();
  EXPECT_EQ(toneTruss.getName(body.at({sp::tone, sp::i(0)})), "C2");
  EXPECT_EQ(toneTruss.getName(body.at({sp::tone, sp::i(1)})), "C#2");
  // Key 60 is sixty semitones, or five octaves, above C2.
  EXPECT_EQ(toneTruss.getName(body.at({sp::tone, sp::i(60)})), "C7");
}

}  // namespace JD990RhythmTests
