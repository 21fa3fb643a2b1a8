/*
 * Pins down the table of voice parameters: where each value is stored, under which record and
 * number it is sent, and how it is displayed. Parameters are looked up by path in a map built once
 * from the whole list, and tables of expected places are compared with what the lookup returns.
 * Further tests check the order and size of the blocks that make up the list, the rules by which
 * records repeat for elements, operators, filters and drum notes, and the name tables behind the
 * displayed texts.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Omberly/TG77/TG77.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77VoiceParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;

namespace {

const Parm& at(const SynthPath& path) {
  // Built on the first call and kept, so the references handed out stay valid for the whole run.
  // An unknown path gives an empty parameter instead of an error, which lets a test ask whether a
  // path exists at all.
  static const SynthPathMap<Parm> map = voiceParms().parms();
  static const Parm none;
  auto it = map.find(path);
  return it == map.end() ? none : it->second;
}

std::optional<int> number(const Parm& parm) {
  // Entry 0 of `extra` is the parameter number used in messages. Entry 1, when it is 2, marks a
  // value that takes two bytes.
  auto it = parm.extra.find(0);
  return it == parm.extra.end() ? std::nullopt : std::optional<int>(it->second);
}

bool isTwoByte(const Parm& parm) { return parm.extra.contains(1) && parm.extra.at(1) == 2; }

std::string text(const SynthPath& path, int value) {
  const auto options = at(path).span.options();
  auto it = options.find(value);
  return it == options.end() ? "<none>" : it->second;
}

// One expected parameter: `p` is the record, whose high and low byte open the address in a
// message, `b` the byte in the body and `number` the place within the record. `b` and `number`
// drift apart where values take two bytes. Without `bits` the value has the whole byte.
struct Place {
  SynthPath path;
  int p;
  int b;
  int number;
  std::optional<IntRange> bits = std::nullopt;
  bool two = false;
};

void expectPlaces(const std::vector<Place>& places) {
  for (const auto& c : places) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm& parm = at(c.path);
    // An unknown path yields the empty parameter, so this catches a misspelled path before its
    // other fields are compared. The assertion leaves this helper, and the places after it go
    // unchecked.
    ASSERT_EQ(parm.path, c.path);
    EXPECT_EQ(parm.p, c.p);
    EXPECT_EQ(parm.b, c.b);
    EXPECT_EQ(number(parm), c.number);
    EXPECT_EQ(parm.bits, c.bits);
    EXPECT_EQ(isTwoByte(parm), c.two);
  }
}

}  // namespace

TEST(TG77VoiceParms, BlocksInOrder) {
  const auto& all = voiceParms();
  ASSERT_EQ(all.size(), 2492u);
  // structure, common, element common, AFM common, operators, AWM, filters, effects, drums.
  const std::vector<const Parms*> blocks = {&elementCommonParms(), &afmElementParms(), &afmOpParms(),    &awmElementParms(),
                                            &elementFilterParms(), &voiceFxParms(),    &drumNoteParms()};
  // With the 25 voice-level entries before them these add up to 2492. The operators are 4 elements
  // of 270, the filters 4 elements with 2 kinds of 53 each, and the drums 61 notes of 10.
  const std::vector<std::size_t> sizes = {44, 100, 1080, 180, 424, 29, 610};
  EXPECT_EQ(all[0].path, SynthPath{structure});
  for (std::size_t k = 1; k <= 24; ++k) EXPECT_EQ(all[k].path[0], common) << all[k].path.stringPath();
  std::size_t from = 25;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    ASSERT_EQ(blocks[k]->size(), sizes[k]);
    // Comparing path by path finds a block that has the right size but stands in the wrong place.
    for (std::size_t j = 0; j < sizes[k]; ++j) ASSERT_EQ(all[from + j].path, (*blocks[k])[j].path) << k << " " << j;
    from += sizes[k];
  }
  EXPECT_EQ(from, all.size());

  std::set<SynthPath> paths;
  for (const auto& parm : all) {
    // Lookups go by path, so a path listed twice would hide one of its two parameters; insert
    // reports the second one.
    EXPECT_TRUE(paths.insert(parm.path).second) << parm.path.stringPath();
    EXPECT_FALSE(parm.label) << parm.path.stringPath();
    EXPECT_FALSE(parm.packIso) << parm.path.stringPath();
    // The record is sent as two bytes, so it has to be present and fit into 16 bits.
    EXPECT_TRUE(parm.p && *parm.p >= 0 && *parm.p <= 0xFFFF) << parm.path.stringPath();
    EXPECT_TRUE(number(parm)) << parm.path.stringPath();
  }
  // Every element's operator list is the same.
  const Parms op0 = elementOpParms(0), op3 = elementOpParms(3);
  ASSERT_EQ(op0.size(), 270u);
  for (std::size_t k = 0; k < op0.size(); ++k) EXPECT_EQ(op0[k].path, op3[k].path);
}

TEST(TG77VoiceParms, VoiceLevelAndDrumNotes) {
  // Drum note k has the record 0x424 + k and eight bytes from 66 + 8k, so note 60 gives 0x460 and
  // byte 546. Its pan lies 7 bytes in, at 553, but is number 6, because the wave before it takes
  // two bytes and one number.
  expectPlaces({
      {{structure}, 0x200, 0, 0},
      {{common, bend}, 0x200, 40, 40},
      {{common, aftertouch, bend}, 0x200, 41, 41},
      {{common, micro}, 0x200, 58, 58},
      {{common, volume}, 0x200, 63, 63},
      {{rhythm, i(0), alt, group}, 0x424, 66, 0, IntRange{6, 6}},
      {{rhythm, i(0), pan}, 0x424, 73, 6},
      {{rhythm, i(60), alt, group}, 0x460, 546, 0, IntRange{6, 6}},
      {{rhythm, i(60), pan}, 0x460, 553, 6},
      {{rhythm, i(5), wave, wave}, 0x429, 68 + 40, 2, std::nullopt, true},
      {{rhythm, i(7), out, sp::select}, 0x42B, 66 + 56, 0, IntRange{2, 5}},
      {{rhythm, i(7), out, i(0)}, 0x42B, 66 + 56, 0, IntRange{0, 0}},
      {{rhythm, i(7), out, i(1)}, 0x42B, 66 + 56, 0, IntRange{1, 1}},
  });
  // There are 61 notes, 0 to 60, so the next one has no parameter and no record.
  EXPECT_FALSE(at({rhythm, i(61), pan}).p);
  EXPECT_EQ(at({common, aftertouch, bend}).span.range(), (IntRange{-12, 12}));
  EXPECT_EQ(at({rhythm, i(3), note, shift}).span.range(), (IntRange{16, 100}));
  // The offset is added for display only: stored 16 to 100 shows as -48 to 36, and a pan of 0 to
  // 62 as -31 to 31.
  EXPECT_EQ(at({rhythm, i(3), note, shift}).span.dispOff(), -64);
  EXPECT_EQ(at({rhythm, i(3), pan}).span.range(), (IntRange{0, 62}));
  EXPECT_EQ(at({rhythm, i(3), pan}).span.dispOff(), -31);
  EXPECT_EQ(text({structure}, 10), "Drum Set");
  EXPECT_EQ(text({common, pitch, ctrl}, 121), "Aftertouch");
  EXPECT_EQ(text({common, micro}, 2), "1. Equal Temp");
  EXPECT_EQ(text({common, out, sp::select}, 0), "Off");
  EXPECT_EQ(text({rhythm, i(0), wave, wave}, 111), "112: Analg Perc");
}

TEST(TG77VoiceParms, Elements) {
  // Each element adds 0x20 to the record. Operators count downwards in steps of 0x1000 from
  // operator 5 at 0x600, so operator 0 of element 3 is 0x600 + 0x5000 + 0x60 = 0x5660. AWM filters
  // lie 3 above the AFM ones, with filter 0, filter 1 and the common part in a row: for element 3,
  // common is 0x900 + 0x60 + 3 + 2 = 0x965.
  expectPlaces({
      {{element, i(0), common, level}, 0x300, 0, 0},
      {{element, i(3), common, out, i(1)}, 0x360, 8, 8, IntRange{2, 2}},
      {{element, i(0), fm, common, algo}, 0x500, 0, 0},
      {{element, i(3), fm, common, lfo, i(1), pitch}, 0x560, 25, 25},
      {{element, i(0), fm, op, i(5), rate, i(0)}, 0x600, 0, 0},
      {{element, i(3), fm, op, i(0), fine}, 0x5660, 44, 38},
      {{element, i(2), fm, op, i(5), rate, i(0)}, 0x640, 0, 0},
      {{element, i(1), fm, op, i(2), src, i(0)}, 0x3620, 19, 19, IntRange{0, 3}, true},
      {{element, i(1), fm, op, i(2), src, i(1)}, 0x3620, 19, 19, IntRange{4, 7}, true},
      {{element, i(0), fm, op, i(4), phase, on}, 0x1600, 26, 25},
      {{element, i(0), fm, op, i(4), phase}, 0x1600, 27, 25, IntRange{0, 6}},
      {{element, i(0), fm, op, i(4), level, scale, offset, i(3)}, 0x1600, 40, 35, std::nullopt, true},
      {{element, i(2), wave, src}, 0x740, 0, 0},
      {{element, i(2), wave, wave}, 0x740, 1, 1, std::nullopt, true},
      {{element, i(2), wave, amp, env, mode}, 0x740, 27, 79},
      {{element, i(2), wave, amp, mod}, 0x740, 50, 98},
      {{element, i(0), fm, filter, i(0), type}, 0x900, 0, 0},
      {{element, i(0), wave, filter, i(0), type}, 0x903, 0, 0},
      {{element, i(3), wave, filter, common, mod}, 0x965, 2, 52},
      {{element, i(1), wave, filter, i(1), level, scale, offset, i(3)}, 0x924, 27, 24, std::nullopt, true},
  });
  // Number 20 is left out among the AFM common parameters and number 18 among the operator's.
  // Counting straight through would shift the numbers that follow.
  for (const auto& parm : afmElementParms()) EXPECT_NE(number(parm), 20) << parm.path.stringPath();
  for (const auto& parm : elementOpParms(0)) EXPECT_NE(number(parm), 18) << parm.path.stringPath();
  EXPECT_EQ(at({element, i(1), common, velo, lo}).span.range(), (IntRange{1, 127}));
  EXPECT_EQ(at({element, i(1), common, pan}).span.range(), (IntRange{0, 95}));

  const SynthPath op0{element, i(0), fm, op, i(0)};
  EXPECT_EQ(at(op0 + SynthPath{loop, pt}).span.range(), (IntRange{0, 3}));
  EXPECT_EQ(at(op0 + SynthPath{loop, pt}).span.dispOff(), 1);
  EXPECT_EQ(text(op0 + SynthPath{level, scale, pt, i(0)}, 0), "C-2");
  EXPECT_EQ(at(op0 + SynthPath{level, scale, offset, i(0)}).span.range(), (IntRange{1, 255}));
  // Stored 1 to 255 shows as -127 to 127, with 128 as the middle; 0 is not a valid offset.
  EXPECT_EQ(at(op0 + SynthPath{level, scale, offset, i(0)}).span.dispOff(), -128);
  EXPECT_EQ(text(op0 + SynthPath{src, i(1)}, 10), "Noise");
  // The operator connections an algorithm's routing stores read alike; other codes have no text.
  for (const int connection : {1, 3, 4, 5, 9}) EXPECT_EQ(text(op0 + SynthPath{src, i(1)}, connection), "Operator") << connection;
  EXPECT_EQ(text(op0 + SynthPath{src, i(0)}, 11), "<none>");
  EXPECT_EQ(text(op0 + SynthPath{wave}, 15), "tg77-fm-wave-16.pdf");
  EXPECT_EQ(at(op0 + SynthPath{wave}).span.range(), (IntRange{0, 15}));

  // Algorithm pictures carry the library's folder; the wave names do not.
  const auto& algoSpan = std::get<ParmSpan::Options>(at({element, i(0), fm, common, algo}).span.kind);
  EXPECT_EQ(algoSpan.url, pictureFolder());
  EXPECT_TRUE(pictureFolder().has_value());
  EXPECT_EQ(algoSpan.map->at(0), "tg77-algo-1.pdf");
  EXPECT_EQ(algoSpan.map->at(44), "tg77-algo-45.pdf");
  EXPECT_EQ(algoSpan.map->size(), 45u);
  EXPECT_FALSE(std::get<ParmSpan::Options>(at({element, i(2), wave, wave}).span.kind).url);

  const auto octaves = at({element, i(0), wave, pitch, env, range}).span;
  // The values start at 1, not 0, so the options are keyed from 1 and "2oct" is the first.
  EXPECT_EQ(octaves.range(), (IntRange{1, 3}));
  EXPECT_EQ(octaves.options().size(), 3u);
  EXPECT_EQ(octaves.options().at(1), "2oct");

  // The two kinds of filter of one element: same bytes and numbers, three records apart.
  for (std::size_t k = 0; k < 53; ++k) {
    // Each kind of filter has 53 parameters, so an element takes 106 and this is where element 1
    // begins: AFM first, AWM 53 further on.
    const Parm& a = elementFilterParms()[106 + k];
    const Parm& w = elementFilterParms()[106 + 53 + k];
    SCOPED_TRACE(a.path.stringPath());
    // The first three parts of the path, `element`, its index and the kind, are cut off; the rest
    // must be the same.
    EXPECT_EQ(a.path.subpath(3), w.path.subpath(3));
    EXPECT_EQ(*w.p - *a.p, 3);
    EXPECT_EQ(a.b, w.b);
    EXPECT_EQ(number(a), number(w));
  }
}

TEST(TG77VoiceParms, Effects) {
  expectPlaces({
      {{fx, mode}, 0x800, 11, 0},
      {{fx, chorus, i(0), type}, 0x800, 12, 1},
      {{fx, chorus, i(1), param, i(3)}, 0x800, 25, 14},
      {{fx, reverb, i(0), type}, 0x800, 26, 15},
      {{fx, reverb, i(1), param, i(2)}, 0x800, 37, 26},
      {{fx, mix, i(1)}, 0x800, 39, 28},
  });
  for (std::size_t k = 0; k < voiceFxParms().size(); ++k) {
    // The effects lie in the body without gaps and in the order they are numbered, from byte 11.
    // The last parameter of the second chorus is number 14 and so byte 25.
    EXPECT_EQ(voiceFxParms()[k].b, 11 + static_cast<int>(k));
    EXPECT_EQ(number(voiceFxParms()[k]), static_cast<int>(k));
  }
  const auto& modes = std::get<ParmSpan::Options>(at({fx, mode}).span.kind);
  EXPECT_EQ(modes.url, pictureFolder());
  EXPECT_EQ(modes.map->at(0), "tg77-fx-mode-0.pdf");
  EXPECT_EQ(modes.map->size(), 4u);
  EXPECT_EQ(text({fx, reverb, i(1), type}, 16), "16: Early Relection");
  EXPECT_EQ(text({fx, chorus, i(1), type}, 4), "4: Tremolo");
}

TEST(TG77VoiceParms, Tables) {
  ASSERT_EQ(ctrlSourceNames().size(), 122u);
  EXPECT_EQ(ctrlSourceNames()[0], "CC 0");
  EXPECT_EQ(ctrlSourceNames()[120], "CC 120");
  EXPECT_EQ(ctrlSourceNames()[121], "Aftertouch");
  ASSERT_EQ(microNames().size(), 66u);
  EXPECT_EQ(microNames()[0], "Internal 1");
  EXPECT_EQ(microNames()[1], "Internal 2");
  // The two internal tunings come first, so preset n stands at n + 1: preset 1 at 2 and preset 64
  // at 65.
  EXPECT_EQ(microNames()[2], "1. Equal Temp");
  EXPECT_EQ(microNames()[4], "3. P Major D\u266D");
  EXPECT_EQ(microNames()[65], "64. EP AWM2");
  EXPECT_EQ(outSelectNames(), (std::vector<std::string>{"Off", "1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(std::size(reverbTypeNames), 41u);
  EXPECT_EQ(std::size(presetWaveNames), 112u);
  EXPECT_EQ(presetWaveNames[0], "1: Piano");
  ASSERT_EQ(cardWaveNames().size(), 128u);
  EXPECT_EQ(cardWaveNames()[127], "Wave 128");
  for (int k = 0; k <= 12; ++k) {
    const bool named = k == 0 || k == 2 || k == 6 || k == 7 || k == 8 || k == 10;
    // The choices offered are these six. The parameter itself also has a text for 1, 3, 4, 5 and
    // 9, which a stored voice can contain, while 11 has none in either.
    EXPECT_EQ(opSrcOptions().contains(k), named) << k;
  }
  EXPECT_EQ(opSrcOptions().size(), 6u);
  EXPECT_EQ(fxModeImages()[0], "tg77-fx-mode-0.pdf");
  EXPECT_EQ(fmWaveImages()[15], "tg77-fm-wave-16.pdf");
  EXPECT_EQ(algoImages()[0], "tg77-algo-1.pdf");
  EXPECT_EQ(offOrNumber(0), "Off");
  EXPECT_EQ(offOrNumber(12), "12");

  using Row4 = std::vector<int>;
  // The rows are copied into vectors to be compared by content. A chorus row has four defaults and
  // a reverb row three.
  EXPECT_EQ((Row4(std::begin(chorusTypeDefaults[2]), std::end(chorusTypeDefaults[2]))), (Row4{11, 60, 6, 35}));
  // One row for each reverb type, so this has to stay equal to the number of reverb names.
  EXPECT_EQ(std::size(reverbTypeDefaults), 41u);
  EXPECT_EQ((Row4(std::begin(reverbTypeDefaults[0]), std::end(reverbTypeDefaults[0]))), (Row4{20, 0, 6}));
  EXPECT_EQ((Row4(std::begin(reverbTypeDefaults[4]), std::end(reverbTypeDefaults[4]))), (Row4{24, 6, 48}));
  EXPECT_EQ((Row4(std::begin(reverbTypeDefaults[40]), std::end(reverbTypeDefaults[40]))), (Row4{20, 38, 64}));
}

}  // namespace TG77VoiceParmsTests
