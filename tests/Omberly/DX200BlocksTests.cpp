/*
 * Checks the DX200's parameter tables against expectations written out by hand: which body byte
 * each parameter owns, what edits leave alone, and which text a stored value shows as. blocks()
 * drives the two tests that walk whole blocks, one to account for the bytes and one to write and
 * read back through each block's truss. The text tests look a parameter up by path with parmOf and
 * format a value with shown, so a case is a block, a path, a number and a text. The effect test
 * first joins two stored bytes into a type number and then looks up definitions by it. The tables
 * are just read and edits go to local bodies, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200FX.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200BlocksTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX200;

namespace {

// Borrows its werk by reference, so an entry can be copied into the vector but not assigned over.
// unassigned holds body offsets that no parameter covers.
struct Block {
  const Werk& werk;
  std::size_t count;
  std::set<int> unassigned;
};

// The number is the length of the parameter list, not of the body. In the voice sequence 98
// one-byte parameters and the 4 free bytes make up 102 bytes.
std::vector<Block> blocks() {
  return {
      {voiceCommon1Werk(), 39, {11, 24}},
      {voiceCommon2Werk(), 4, {}},
      {voiceSceneWerk(), 28, {}},
      {voiceFreeEGWerk(), 780, {}},
      {voiceSeqWerk(), 98, {2, 3, 4, 5}},
      {rhythmPartWerk(), 5, {0, 1, 2, 3, 4, 8, 9, 12, 13, 14}},
      {rhythmSeqWerk(), 96, {0, 1, 2, 3, 4, 5}},
      {rhythmFXWerk(), 3, {}},
  };
}

// The entry under key 0 of extra is the number of bytes a parameter spans; without one it takes a
// single byte.
int byteCount(const Parm& p) {
  const auto it = p.extra.find(0);
  return it == p.extra.end() ? 1 : it->second;
}

/// What a control shows for a stored value.
std::string shown(const Parm& parm, int value) {
  // Options come first because their texts replace the number. A value missing from the list comes
  // back as a text such as "<unlisted 5>", so the comparison fails readably instead of throwing.
  if (parm.span.isOptions()) {
    const auto options = parm.span.options();
    const auto it = options.find(value);
    return it == options.end() ? "<unlisted " + std::to_string(value) + ">" : it->second;
  }
  return std::to_string(value + parm.span.dispOff());
}

// The first parameter with the path wins. A missing path is recorded as a failure but the test
// goes on, so the reference returned must still be valid: hence the static empty Parm.
const Parm& parmOf(const Werk& werk, const SynthPath& path) {
  for (const auto& p : werk.parms())
    if (p.path == path) return p;
  ADD_FAILURE() << werk.id << " has no parameter at " << path.stringPath();
  static const Parm none;
  return none;
}

}  // namespace

// Every body byte belongs to at most one parameter, the free ones are exactly the listed
// ones, and no one-byte value can put a byte above 0x7F into a dump.
TEST(DX200Blocks, LayoutOfEveryBlock) {
  for (const auto& block : blocks()) {
    SCOPED_TRACE(std::string(block.werk.id));
    const Parms& parms = block.werk.parms();
    EXPECT_EQ(parms.size(), block.count);
    std::vector<int> owners(static_cast<std::size_t>(block.werk.size), 0);
    for (const auto& p : parms) {
      // An ASSERT, because the next line dereferences b.
      ASSERT_TRUE(p.b) << p.path.stringPath();
      const int at = VelkorAddress(*p.b).intValue();
      const int n = byteCount(p);
      // Stops the test before the loop below could count past the end of owners.
      ASSERT_LE(at + n, block.werk.size) << p.path.stringPath();
      for (int k = 0; k < n; ++k) ++owners[static_cast<std::size_t>(at + k)];
      // Wider parameters are exempt since their value is split over bytes: the tempo runs to 300,
      // which no single 7-bit byte holds.
      if (n == 1) {
        EXPECT_GE(p.span.range().lo, 0) << p.path.stringPath();
        EXPECT_LE(p.span.range().hi, 127) << p.path.stringPath();
      }
    }
    std::set<int> unowned;
    for (int k = 0; k < block.werk.size; ++k) {
      EXPECT_LE(owners[static_cast<std::size_t>(k)], 1) << "byte " << k;
      if (owners[static_cast<std::size_t>(k)] == 0) unowned.insert(k);
    }
    // Comparing whole sets fails both ways: for a new gap in the layout and for a listed byte that
    // has gained an owner.
    EXPECT_EQ(unowned, block.unassigned);
  }
}

// Writing every parameter leaves the free bytes as they came, and each value reads back.
TEST(DX200Blocks, EditsKeepFreeBytes) {
  for (const auto& block : blocks()) {
    SCOPED_TRACE(std::string(block.werk.id));
    const auto truss = block.werk.truss();
    Bytes body(static_cast<std::size_t>(block.werk.size));
    // Fills the body with 0x40 to 0x7F, repeating after 64 bytes: byte 11 holds 0x4B. Each is a
    // legal 7-bit value and none is zero, so a free byte that gets cleared shows up.
    for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>(0x40 | (k & 0x3F));
    const Bytes received = body;
    for (const auto& p : block.werk.parms()) {
      // The top of the range is the largest number the parameter has to store, which also tests
      // the 0x7F limit checked at the end.
      const int value = p.span.range().hi;
      truss->setValue(body, p.path, value);
      // Read back before the next write, so two parameters sharing a byte could pass here; the
      // ownership count in LayoutOfEveryBlock catches those.
      EXPECT_EQ(truss->getValue(body, p.path), value) << p.path.stringPath();
    }
    for (int k : block.unassigned) EXPECT_EQ(body[static_cast<std::size_t>(k)], received[static_cast<std::size_t>(k)]) << "byte " << k;
    for (auto b : body) EXPECT_LE(b, 0x7F);
  }
}

// The parameter list runs step by step, but the body runs kind by kind: after six leading bytes
// come 16 bytes of the first kind, 16 of the second and so on. The pitch of step 3, kind 3, is at
// 6 + 16 × 3 + 3 = 57.
TEST(DX200Blocks, StepLayout) {
  const char* kinds[] = {"first", "velo", "gate lo", "fourth", "gate hi", "mute"};
  const std::vector<SynthPath> seqKinds{{note}, {velo}, {gate, lo}, {ctrl}, {gate, hi}, {mute}};
  const std::vector<SynthPath> rhythmKinds{{voice}, {velo}, {gate, lo}, {pitch}, {gate, hi}, {mute}};
  // first is the number of list entries ahead of the steps: two in the voice sequence, the step
  // scale and the length, and none in the rhythm one.
  for (const auto& [werk, paths, first] : {std::tuple{&voiceSeqWerk(), seqKinds, 2}, std::tuple{&rhythmSeqWerk(), rhythmKinds, 0}}) {
    SCOPED_TRACE(std::string(werk->id));
    const Parms& parms = werk->parms();
    for (int n = 0; n < 16; ++n) {
      for (std::size_t k = 0; k < paths.size(); ++k) {
        const SynthPath path = SynthPath{i(n)} + paths[k];
        // Step n's six values follow step n − 1's in the list.
        const auto& p = parms[static_cast<std::size_t>(first + 6 * n) + k];
        EXPECT_EQ(p.path, path) << kinds[k];
        EXPECT_EQ(p.b, 6 + 16 * static_cast<int>(k) + n) << kinds[k] << " of step " << n;
      }
    }
  }
  // The last byte of the block: 6 + 16 × 5 + 15.
  EXPECT_EQ(parmOf(voiceSeqWerk(), {i(15), mute}).b, 101);
  EXPECT_EQ(parmOf(rhythmSeqWerk(), {i(3), pitch}).b, 57);
  EXPECT_EQ(parmOf(voiceSeqWerk(), {step, scale}).b, 0);
  EXPECT_EQ(parmOf(voiceSeqWerk(), {length}).b, 1);
}

TEST(DX200Blocks, Texts) {
  struct Case {
    const Werk& werk;
    SynthPath path;
    int value;
    std::string text;
  };
  // The cases sit at the ends and where the scale changes. A Free EG length counts tenths of a
  // second from 10 to 80 (79 is 7.9 sec) and then halves, so 81 is 8.5 and 96 is 8 + 16 × 0.5 =
  // 16.0.
  const Case cases[] = {
      {voiceCommon1Werk(), {dist, cutoff}, 0, "1000"},
      {voiceCommon1Werk(), {dist, cutoff}, 20, "10k"},
      {voiceCommon1Werk(), {dist, cutoff}, 26, "Thru"},
      {voiceCommon1Werk(), {eq, lo, freq}, 0, "32"},
      {voiceCommon1Werk(), {eq, lo, freq}, 36, "2000"},
      {voiceCommon1Werk(), {eq, mid, freq}, 0, "100"},
      {voiceCommon1Werk(), {eq, mid, freq}, 40, "10k"},
      {voiceCommon1Werk(), {eq, mid, q}, 0, "1.0"},
      {voiceCommon1Werk(), {eq, mid, q}, 90, "10.0"},
      {voiceCommon1Werk(), {eq, mid, q}, 110, "12.0"},
      {voiceCommon1Werk(), {reson}, 0, "-16"},
      {voiceCommon1Werk(), {reson}, 116, "100"},
      {voiceCommon1Werk(), {eq, lo, gain}, 52, "-12"},
      {voiceCommon1Werk(), {eq, mid, gain}, 76, "12"},
      {voiceCommon1Werk(), {filter, gain}, 52, "-12"},
      {voiceCommon1Werk(), {filter, type}, 4, "HPF 12"},
      {voiceCommon1Werk(), {noise, type}, 15, "Variation 4"},
      {voiceCommon1Werk(), {dist, type}, 3, "Tube"},
      {voiceSceneWerk(), {reson}, 0, "0"},
      {voiceSceneWerk(), {pan}, 64, "0"},
      {voiceSceneWerk(), {filter, type}, 5, "BEF"},
      {voiceFreeEGWerk(), {keyTrk}, 0, "-64"},
      {voiceFreeEGWerk(), {keyTrk}, 127, "63"},
      {voiceFreeEGWerk(), {length}, 2, "1/2 bar"},
      {voiceFreeEGWerk(), {length}, 9, "8 bars"},
      {voiceFreeEGWerk(), {length}, 10, "1.0 sec"},
      {voiceFreeEGWerk(), {length}, 79, "7.9 sec"},
      {voiceFreeEGWerk(), {length}, 80, "8.0 sec"},
      {voiceFreeEGWerk(), {length}, 81, "8.5 sec"},
      {voiceFreeEGWerk(), {length}, 96, "16.0 sec"},
      {voiceFreeEGWerk(), {trk, i(2), param}, 6, "Mod All Harmonic"},
      {voiceFreeEGWerk(), {trk, i(3), param}, 31, "Track Level"},
      {voiceFreeEGWerk(), {trigger}, 3, "Seq Start"},
      {voiceFreeEGWerk(), {loop, type}, 4, "Alternate 1/2"},
      {voiceSeqWerk(), {i(0), note}, 0, "C-1"},
      {voiceSeqWerk(), {i(0), note}, 11, "B-1"},
      {voiceSeqWerk(), {i(7), note}, 61, "C#4"},
      {voiceSeqWerk(), {i(15), note}, 127, "G9"},
      {rhythmSeqWerk(), {i(0), voice}, 0, "PulseBass C"},
      {rhythmSeqWerk(), {i(1), voice}, 36, "BD Analog"},
      {rhythmSeqWerk(), {i(2), voice}, 93, "Clap"},
      {rhythmSeqWerk(), {i(15), voice}, 120, "Digi Wave 7"},
      {rhythmSeqWerk(), {i(4), pitch}, 64, "0"},
      {rhythmPartWerk(), {cutoff}, 0, "-64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.werk.id) + " " + c.path.stringPath() + " " + std::to_string(c.value));
    EXPECT_EQ(shown(parmOf(c.werk, c.path), c.value), c.text);
  }
  // The option lists span exactly their keys.
  EXPECT_EQ(parmOf(voiceFreeEGWerk(), {length}).span.range(), (IntRange{2, 96}));
  // Keys 2 to 96 without a gap are 95 entries.
  EXPECT_EQ(freeEGLengthOptions().size(), 95u);
  // Three stretches of one list of 61 frequencies, the last of them "Thru".
  struct Stretch {
    SynthPath path;
    std::size_t count;
    const char* first;
    const char* last;
  };
  // The stretches overlap and each is keyed from 0 again. With "Thru" as entry 60 of the full
  // list, the distortion's stretch starts at 34 and the mid band's at 14, so "10k" is entry 54
  // both ways: 34 + 20 and 14 + 40.
  const Stretch stretches[] = {
      {{dist, cutoff}, 27, "1000", "Thru"},
      {{eq, lo, freq}, 37, "32", "2000"},
      {{eq, mid, freq}, 41, "100", "10k"},
  };
  for (const auto& s : stretches) {
    const auto options = parmOf(voiceCommon1Werk(), s.path).span.options();
    ASSERT_EQ(options.size(), s.count) << s.path.stringPath();
    EXPECT_EQ(options.begin()->first, 0) << s.path.stringPath();
    EXPECT_EQ(options.begin()->second, s.first) << s.path.stringPath();
    EXPECT_EQ(options.rbegin()->second, s.last) << s.path.stringPath();
  }
  // Tenths from 1.0 to 12.0, both ends included.
  EXPECT_EQ(eqMidQOptions().size(), 111u);
  EXPECT_EQ(parmOf(rhythmSeqWerk(), {i(3), voice}).span.options().size(), 121u);
  EXPECT_EQ(parmOf(voiceCommon2Werk(), {tempo}).span.range(), (IntRange{20, 300}));
}

TEST(DX200Blocks, EffectTypes) {
  using namespace Omberly::DX200::Rhythm::FX;
  ASSERT_EQ(fxDefs().size(), 13u);
  EXPECT_EQ(fxTypeOptions().size(), 13u);
  // 259 is 1 × 256 + 3 and 4 is 0 × 256 + 4. Both lie just past a known type, 258 and 3, so the
  // type numbers have gaps between groups.
  EXPECT_EQ(fxTypeOptions().count(259), 0u);
  EXPECT_EQ(fxTypeOptions().count(4), 0u);

  const Bytes body{2, 1, 0};
  const auto& truss = *rhythmFXTruss();
  const int stored = *truss.getValue(body, {type, hi}) * 256 + *truss.getValue(body, {type, lo});
  // The type is high byte × 256 + low byte, here 2 × 256 + 1. An ASSERT, since at() below throws
  // for an unknown type.
  ASSERT_EQ(stored, 513);
  const FxDef& phaser = fxDefsByValue().at(stored);
  EXPECT_EQ(phaser.name, "Phaser 2");
  EXPECT_EQ(phaser.paramLabel, "LFO Speed");

  struct Case {
    int type;
    int value;
    std::string text;
  };
  // Neighbouring values may share a text, as 0 and 1 of type 3 do, so a text can't be turned back
  // into one value.
  const Case cases[] = {
      {513, 0, "0"},   {513, 64, "2.69"}, {513, 127, "39.7"}, {0, 0, "1/32"},    {0, 79, "1/3"},    {0, 80, "3/8"},
      {1, 95, "3/8"},  {2, 96, "1/2"},    {2, 127, "1/2"},    {3, 0, "0.3"},     {3, 1, "0.3"},     {3, 93, "4.9"},
      {3, 94, "5.0"},  {3, 113, "9.5"},   {3, 114, "10.0"},   {3, 127, "16.0"},  {256, 24, "1"},    {258, 101, "10"},
      {768, 0, "0"},   {769, 64, "64"},   {770, 127, "127"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.value));
    const FxDef& def = fxDefsByValue().at(c.type);
    // shown reads nothing but the span, so an otherwise empty Parm is enough.
    Parm p;
    p.span = def.paramSpan;
    EXPECT_EQ(shown(p, c.value), c.text);
  }
  for (int v : {768, 769, 770}) {
    EXPECT_EQ(fxDefsByValue().at(v).paramLabel, "Drive");
    EXPECT_FALSE(fxDefsByValue().at(v).paramSpan.isOptions());
    EXPECT_EQ(fxDefsByValue().at(v).paramSpan.range(), (IntRange{0, 127}));
  }
  EXPECT_EQ(fxDefsByValue().at(3).paramLabel, "Time");
  EXPECT_EQ(fxDefsByValue().at(0).paramLabel, "Tempo Sync");
  EXPECT_EQ(fxDefsByValue().at(3).name, "Reverb");
  for (const auto* list : {&tempoSyncOptions(), &timeOptions(), &lfoSpeedOptions()}) {
    // Keys are unique integers, so 128 of them from 0 to 127 leave no gap: every value of a 7-bit
    // byte has a text.
    ASSERT_EQ(list->size(), 128u);
    EXPECT_EQ(list->begin()->first, 0);
    EXPECT_EQ(list->rbegin()->first, 127);
  }
}

}  // namespace DX200BlocksTests
