/*
 * Pins the byte layout, ranges and option texts of the JV1080 voice common block, and the sysex
 * framing that carries it. The parameter tests look a parameter up by path in the shared table
 * through parmAt, then read its byte, span or pack functions. Option spans go through optionsOf,
 * so a parameter with a plain range ends the test with an exception. The last tests cover the
 * picture names of the structure options and the lookup of bundled resources.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/Rsrc.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080VoiceCommonTests {

using namespace zv;
using namespace Velkor::JV1080;

using zv::testing::pathText;

namespace {

// Searches the table from front to back and returns a reference into it, not a copy. An unknown
// path throws, so a mistyped path shows its own text instead of a failed value check.
const Parm& parmAt(const std::string& text) {
  for (const auto& p : jv1080VoiceCommonParms()) {
    if (pathText(p) == text) return p;
  }
  throw std::runtime_error("no parameter " + text);
}

const OptionMap& optionsOf(const Parm& p) {
  const auto* o = std::get_if<ParmSpan::Options>(&p.span.kind);
  if (!o) throw std::runtime_error("no option span at " + pathText(p));
  return *o->map;
}

}  // namespace

TEST(JV1080Framing, DataSetAndRequestBytes) {
  const auto& werk = jvFamilySysexWerk();
  // Five header bytes (16 is sent as 0x10), four address bytes, the data, a checksum and 0xF7. The
  // checksum brings address plus data to a multiple of 128: 1 + 2 + 3 = 6, and 128 - 6 = 0x7A.
  EXPECT_EQ(werk.sysexMsg(16, VelkorAddress(0), Bytes{1, 2, 3}).bytes(),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0, 0, 0, 0, 1, 2, 3, 0x7A, 0xF7}));
  // Eleven bytes surround the data, so 3 data bytes make 14. The data starts after 5 + 4 bytes,
  // hence the parse offset of 9.
  EXPECT_EQ(werk.sysexMsgCount(VelkorAddress(3)), 14);
  EXPECT_EQ(werk.parseOffset, 9);
  const auto editor = werk.editorWerk("jv-test", std::nullopt, {});
  // A request carries a size where a data set carries data: 40 is 0x28, and 0x80 - 0x28 gives the
  // checksum 0x58.
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0), VelkorAddress(40), werk.addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x28, 0x58, 0xF7}));
  EXPECT_EQ(&jv1080SysexWerk(), &werk);
}

TEST(JV1080VoiceCommon, OneParameterPerByteAfterTheName) {
  const auto& parms = jv1080VoiceCommonParms();
  ASSERT_EQ(parms.size(), 59u);
  // A multiset keeps duplicates, so two parameters on the same byte fail the comparison, as does a
  // gap.
  std::multiset<int> offsets;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << pathText(p);
    offsets.insert(*p.b);
    EXPECT_FALSE(p.label) << pathText(p);
  }
  std::multiset<int> expected;
  for (int b = 0x0C; b <= 0x47; ++b) {
    // Tempo fills 0x2C and 0x2D but is listed once, at 0x2C. That leaves 60 - 1 = 59 offsets.
    if (b != 0x2D) expected.insert(b);
  }
  EXPECT_EQ(offsets, expected);
  // Address order, with the twelve effect parameters by index.
  EXPECT_EQ(pathText(parms.front()), "fx/type");
  EXPECT_EQ(pathText(parms[12]), "fx/param/11");
  EXPECT_EQ(parmAt("fx/param/11").b, 0x18);
  EXPECT_EQ(parmAt("fx/param/0").b, 0x0D);
  EXPECT_EQ(parmAt("fx/out/assign").b, 0x19);
  EXPECT_EQ(parmAt("tempo").b, 0x2C);
  EXPECT_EQ(parmAt("level").b, 0x2E);
  EXPECT_EQ(pathText(parms.back()), "booster/1");
}

TEST(JV1080VoiceCommon, TempoTakesTheLowNibblesOfTwoBytes) {
  const Parm& tempo = parmAt("tempo");
  ASSERT_TRUE(tempo.packIso);
  EXPECT_EQ(tempo.span.range(), (IntRange{20, 250}));
  Bytes body(0x48, 0);
  body[0x2C] = 0x50;
  body[0x2D] = 0x30;
  // 120 is 0x78, so 7 goes to the low nibble of the first byte and 8 to that of the second. The
  // high nibbles 5 and 3 set above must survive the write.
  tempo.packIso->pack.call(body, 120, &tempo);
  EXPECT_EQ(body[0x2C], 0x57);
  EXPECT_EQ(body[0x2D], 0x38);
  EXPECT_EQ(tempo.packIso->unpack.call(body, &tempo), 120);
  tempo.packIso->pack.call(body, 250, &tempo);
  EXPECT_EQ(body[0x2C], 0x5F);
  EXPECT_EQ(body[0x2D], 0x3A);
  body[0x2C] = 0x01;
  body[0x2D] = 0x04;
  // The nibbles 1 and 4 join to 0x14, which is 20, the low end of the range.
  EXPECT_EQ(tempo.packIso->unpack.call(body, &tempo), 20);
  // Its neighbours are untouched.
  EXPECT_EQ(body[0x2B], 0);
  EXPECT_EQ(body[0x2E], 0);
}

TEST(JV1080VoiceCommon, ShownValuesAndRanges) {
  // The range holds stored values, and dispOff is added to get the shown one: a stored pan of 64
  // shows as 0.
  struct Case {
    const char* path;
    int lo, hi, dispOff;
  };
  const Case cases[] = {
      {"fx/ctrl/depth/0", 0, 126, -63}, {"fx/ctrl/depth/1", 0, 126, -63}, {"pan", 0, 127, -64},
      {"octave/shift", 0, 6, -3},       {"fx/param/5", 0, 127, 0},        {"bend/up", 0, 12, 0},
      {"bend/down", 0, 48, 0},          {"stretchTune", 0, 3, 0},         {"mono", 0, 1, 0},
  };
  for (const auto& c : cases) {
    const Parm& p = parmAt(c.path);
    EXPECT_EQ(p.span.range(), (IntRange{c.lo, c.hi})) << c.path;
    EXPECT_EQ(p.span.dispOff(), c.dispOff) << c.path;
  }
  // The ends as a user sees them.
  EXPECT_EQ(0 + parmAt("fx/ctrl/depth/0").span.dispOff(), -63);
  EXPECT_EQ(126 + parmAt("fx/ctrl/depth/0").span.dispOff(), 63);
  EXPECT_EQ(6 + parmAt("octave/shift").span.dispOff(), 3);
}

TEST(JV1080VoiceCommon, OptionMaps) {
  const std::pair<const OptionMap*, std::size_t> sizes[] = {
      {&jv1080EfxCtrlSrcOptions(), 11},   {&jv1080ChorusOutOptions(), 3},       {&jv1080ReverbTypeOptions(), 8},
      {&jv1080ReverbHFDampOptions(), 18}, {&jv1080StructureImageOptions(), 10},
  };
  for (const auto& [map, size] : sizes) EXPECT_EQ(map->size(), size);
  EXPECT_EQ(jv1080ReverbHFDampOptions().at(17), "Bypass");

  // The parameters use the shared maps' texts.
  EXPECT_EQ(optionsOf(parmAt("fx/type")), jv1080EfxTypeOptions());
  EXPECT_EQ(optionsOf(parmAt("fx/ctrl/src/1")), jv1080EfxCtrlSrcOptions());
  EXPECT_EQ(optionsOf(parmAt("reverb/hfdamp")), jv1080ReverbHFDampOptions());
  // Patch controllers 2 and 3 take the effect controller's sources, then five more.
  for (const char* path : {"patch/ctrl/src/1", "patch/ctrl/src/2"}) {
    const auto sources = optionsOf(parmAt(path));
    ASSERT_EQ(sources.size(), 16u) << path;
    // Keys 0 to 10 must match the shared map text for text, so a change to that map has to reach
    // these two parameters as well.
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(sources.at(k), jv1080EfxCtrlSrcOptions().at(k)) << path << " " << k;
    EXPECT_EQ(sources.at(15), "Playmate") << path;
  }
  for (const char* path : {"fx/ctrl/holdPeak", "ctrl/0/holdPeak", "ctrl/2/holdPeak"}) {
    EXPECT_EQ(optionsOf(parmAt(path)), (OptionMap{{0, "Off"}, {1, "Hold"}, {2, "Peak"}})) << path;
  }
  for (const char* path : {"booster/0", "booster/1"}) {
    EXPECT_EQ(optionsOf(parmAt(path)), (OptionMap{{0, "0"}, {1, "+6"}, {2, "+12"}, {3, "+18"}})) << path;
  }
  EXPECT_EQ(optionsOf(parmAt("fx/out/assign")), (OptionMap{{0, "Mix"}, {1, "Output 1"}, {2, "Output 2"}}));
  EXPECT_EQ(optionsOf(parmAt("voice/priority")), (OptionMap{{0, "Last"}, {1, "Loudest"}}));
  EXPECT_EQ(parmAt("fx/type").span.range(), (IntRange{0, 39}));
}

TEST(JV1080VoiceCommon, StructuresNamePicturesInTheLibrarysFolder) {
  const auto& images = jv1080StructureImageOptions();
  // Keys count from 0 and file names from 1, so key 9 names picture 10.
  EXPECT_EQ(images.at(0), "xv-struct-1.pdf");
  EXPECT_EQ(images.at(9), "xv-struct-10.pdf");
  for (const char* path : {"structure/0", "structure/1"}) {
    const auto& span = std::get<ParmSpan::Options>(parmAt(path).span.kind);
    EXPECT_EQ(*span.map, images) << path;
    ASSERT_TRUE(span.url) << path;
    EXPECT_EQ(span.url, Velkor::rsrcFolder());
  }
}

TEST(VelkorRsrc, FindsItsOwnFilesByNameAndKind) {
  EXPECT_TRUE(Velkor::Rsrc::find("xv-struct-3", "png"));
  EXPECT_FALSE(Velkor::Rsrc::find("xv-struct-11", "png"));
  EXPECT_FALSE(Velkor::Rsrc::find("dx7-voice", "syx"));
  EXPECT_FALSE(Velkor::Rsrc::syx(""));
  // The name exists as a picture, but a lookup needs both name and kind to match.
  EXPECT_FALSE(Velkor::Rsrc::find("xv-struct-1", "syx"));
}

}  // namespace JV1080VoiceCommonTests
