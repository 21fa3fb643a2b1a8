/*
 * Pins down the instrument's sysex framing and the parameter block of one digital partial by
 * comparing both with bytes and texts written out by hand. The first test fixes the message
 * layout. The partial tests then walk the parameter list, write values into bodies through the
 * truss and send single edits through the same sysex werk. Each test that edits a body builds its
 * own, so no test depends on another having run first.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JDXi/JDXi.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiPartialTests {

using namespace zv;
using namespace Velkor::JDXi;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;

namespace {

const Parm& partialParm(const std::string& path) { return parmIn(jdxiDigitalPartialParms(), path); }

// Gives a borrowed pointer to the option map itself, not a copy, so a caller can tell one shared
// map from two equal ones. A span of another kind yields null, which callers must test before they
// dereference.
const OptionMap* optionMapOf(const Parm& p) {
  const auto* o = std::get_if<ParmSpan::Options>(&p.span.kind);
  return o ? o->map.get() : nullptr;
}

}  // namespace

TEST(JDXiSysex, DataSetsAreFourteenBytesLongerThanTheirDataAndRequestsCarryTheModelId) {
  const auto& werk = jdxiSysexWerk();
  const Bytes data(36, 0x40);
  const Bytes message = werk.sysexMsg(16, VelkorAddress(0x18000000), data).bytes();
  // Eight header bytes, four address bytes, the data, one checksum and the closing F7: 36 + 14 =
  // 50.
  ASSERT_EQ(message.size(), 50u);
  EXPECT_EQ(Bytes(message.begin(), message.begin() + 12), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x00, 0x00}));
  EXPECT_EQ(message.back(), 0xF7);
  EXPECT_EQ(werk.address(message), VelkorAddress(0x18000000));

  // A request differs from a data set in its command byte, 0x11 instead of 0x12, and carries a
  // four-byte size where the data would be. Its checksum covers address and size: 0x19 + 0x01 +
  // 0x40 = 0x5A, and 0x80 - 0x5A = 0x26.
  const auto editor = werk.editorWerk("jdxi-test", std::nullopt, {{{sp::patch}, VelkorAddress(0x19010000), jdxiDigitalWerk()}});
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0x19010000), VelkorAddress(0x40), werk.addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x11, 0x19, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x26, 0xF7}));

  const auto outs = jdxiOutAssignOptions();
  EXPECT_EQ(outs, (OptionMap{{0, "EFX1"}, {1, "EFX2"}, {2, "Delay"}, {3, "Reverb"}, {4, "Direct"}}));
}

TEST(JDXiDigitalPartial, FiftyFourParametersInByteOrderAroundTheFreeBytes) {
  const auto& parms = jdxiDigitalPartialParms();
  const std::vector<std::string> paths = {
      "osc/wave", "osc/wave/mod", "coarse", "fine", "pw/mod/depth", "pw", "pitch/env/attack", "pitch/env/decay", "pitch/env/depth",
      "filter/mode", "filter/curve", "cutoff", "filter/key/trk", "filter/env/velo", "reson", "filter/env/attack", "filter/env/decay",
      "filter/env/sustain", "filter/env/release", "filter/env/depth", "amp/level", "amp/velo", "amp/env/attack", "amp/env/decay",
      "amp/env/sustain", "amp/env/release", "pan", "lfo/shape", "lfo/rate", "lfo/tempo/sync", "lfo/sync/note", "lfo/fade",
      "lfo/key/sync", "lfo/pitch/depth", "lfo/filter/depth", "lfo/amp/depth", "lfo/pan/depth", "mod/lfo/shape", "mod/lfo/rate",
      "mod/lfo/tempo/sync", "mod/lfo/sync/note", "pw/shift", "mod/lfo/pitch/depth", "mod/lfo/filter/depth", "mod/lfo/amp/depth",
      "mod/lfo/pan/depth", "cutoff/aftertouch/sens", "level/aftertouch/sens", "wave/gain", "wave/number", "hi/pass/cutoff",
      "saw/detune", "mod/lfo/rate/ctrl", "amp/key/trk"};
  // The count is asserted before the paths, so a missing or extra entry ends the test here with a
  // plain number, not with a long list difference.
  ASSERT_EQ(parms.size(), 54u);
  std::vector<std::string> got;
  for (const auto& p : parms) got.push_back(pathText(p));
  EXPECT_EQ(got, paths);

  // Every byte up to 0x3C holds a value but the four free ones and the wave number's three
  // lower nibbles.
  std::vector<int> bytes;
  for (const auto& p : parms) {
    // The byte is optional and is dereferenced on the next line, so a parameter without one has to
    // stop the test here.
    ASSERT_TRUE(p.b) << pathText(p);
    bytes.push_back(*p.b);
    if (pathText(p) == "wave/number") {
      ASSERT_TRUE(p.packIso);
      EXPECT_EQ(p.packIso->byteCount, 4);
    } else {
      EXPECT_FALSE(p.packIso) << pathText(p);
    }
  }
  std::vector<int> expected;
  // 0x00 to 0x3C are 61 bytes. Leaving out four free ones and 0x36 to 0x38 gives 54, one start
  // byte per parameter. A packed parameter is listed by its first byte, so the wave number stands
  // at 0x35.
  for (int b = 0; b <= 0x3C; ++b) {
    if (b != 0x02 && b != 0x2B && b != 0x32 && b != 0x33 && (b < 0x36 || b > 0x38)) expected.push_back(b);
  }
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(jdxiDigitalPartialWerk()->size().intValue(), 61);
}

TEST(JDXiDigitalPartial, WaveNumberTakesTheLowNibblesOfFourBytes) {
  const auto& truss = *jdxiDigitalPartialWerk()->truss();
  const SynthPath waveNumber{sp::wave, sp::number};
  struct Case {
    int value;
    Bytes stored;
  };
  // 160 is 0x00A0, so its four nibbles, highest first, are 0, 0, A, 0. The values 1 and 0 cover
  // the last nibble alone and the empty case.
  for (const auto& c : {Case{160, {0x00, 0x00, 0x0A, 0x00}}, Case{1, {0x00, 0x00, 0x00, 0x01}}, Case{0, {0x00, 0x00, 0x00, 0x00}}}) {
    Bytes body = truss.blankBody();
    truss.setValue(body, waveNumber, c.value);
    EXPECT_EQ(Bytes(body.begin() + 0x35, body.begin() + 0x39), c.stored) << c.value;
    // 0x34 and 0x39 are the direct neighbours of the packed bytes. A write one byte too wide or
    // misplaced by one would show up here.
    EXPECT_EQ(body[0x34], 0) << c.value;
    EXPECT_EQ(body[0x39], 0) << c.value;
    EXPECT_EQ(truss.getValue(body, waveNumber), c.value);
  }
  Bytes noisy = truss.blankBody();
  // The high halves are filled with 7 to show that reading masks them off: 0x70, 0x70, 0x7A, 0x70
  // still gives 0x00A0, or 160.
  for (int k = 0; k < 4; ++k) noisy[0x35 + k] = Bytes{0x70, 0x70, 0x7A, 0x70}[k];
  EXPECT_EQ(truss.getValue(noisy, waveNumber), 160);

  // One edit goes out as its own bytes at the partial's address plus its offset.
  const VelkorAddress partial1 = jdxiDigitalWerk()->start() + jdxiDigitalWerk()->dict().at({sp::partial, sp::i(0)}).address;
  // The edits below hard-code this address in their expected bytes, so a wrong base ends the test
  // before they are compared.
  ASSERT_EQ(partial1, VelkorAddress(0x19012000));
  Bytes body = truss.blankBody();
  truss.setValue(body, waveNumber, 160);
  truss.setValue(body, {sp::cutoff}, 64);
  // The parameter's offset 0x35 is added to the partial's address, giving 19 01 20 35, and the
  // four packed bytes travel in one message. The checksum follows from 0x19 + 0x01 + 0x20 + 0x35 +
  // 0x0A = 0x79, which leaves 0x07.
  const auto wave = jdxiSysexWerk().paramSetData(body, 16, partial1, partialParm("wave/number"));
  ASSERT_EQ(wave.size(), 1u);
  EXPECT_EQ(wave[0].bytes(),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x19, 0x01, 0x20, 0x35, 0x00, 0x00, 0x0A, 0x00, 0x07, 0xF7}));
  // Here the sum is 0x86, past 0x80. Only its low seven bits count, 0x06, so the checksum is 0x7A.
  const auto cutoff = jdxiSysexWerk().paramSetData(body, 16, partial1, partialParm("cutoff"));
  ASSERT_EQ(cutoff.size(), 1u);
  EXPECT_EQ(cutoff[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x19, 0x01, 0x20, 0x0C, 0x40, 0x7A, 0xF7}));
}

TEST(JDXiDigitalPartial, SpansStoreAndShowAsTheInstrumentDoes) {
  struct Case {
    const char* path;
    int lo, hi;
    std::string loShown, hiShown;
  };
  const Case cases[] = {
      {"coarse", 40, 88, "-24", "24"},
      {"fine", 14, 114, "-50", "50"},
      {"filter/key/trk", 54, 74, "-10", "10"},
      {"amp/key/trk", 54, 74, "-10", "10"},
      {"pan", 0, 127, "-64", "63"},
      {"pitch/env/depth", 1, 127, "-63", "63"},
      {"lfo/pan/depth", 1, 127, "-63", "63"},
      {"mod/lfo/pitch/depth", 1, 127, "-63", "63"},
      {"cutoff/aftertouch/sens", 1, 127, "-63", "63"},
      {"mod/lfo/rate/ctrl", 1, 127, "-63", "63"},
      {"cutoff", 0, 127, "0", "127"},
      {"lfo/tempo/sync", 0, 1, "0", "1"},
      {"osc/wave", 0, 7, "Saw", "PCM Wave"},
      {"osc/wave/mod", 0, 2, "A", "C"},
      {"filter/mode", 0, 7, "Bypass", "LPF4"},
      {"filter/curve", 0, 1, "-12dB", "-24dB"},
      {"wave/gain", 0, 3, "-6dB", "12dB"},
      {"wave/number", 0, 160, "OFF", "Steel Drums"},
      {"lfo/shape", 0, 5, "Triangle", "Random"},
      {"mod/lfo/sync/note", 0, 19, "16", "1/32"},
  };
  // Testing both ends of a range catches a wrong offset as well as a wrong limit. For "coarse" the
  // stored 40 and 88 show as -24 and 24, so 64 is the centre.
  for (const auto& c : cases) {
    const auto& span = partialParm(c.path).span;
    EXPECT_EQ(span.range(), (IntRange{c.lo, c.hi})) << c.path;
    EXPECT_EQ(shown(span, c.lo), c.loShown) << c.path;
    EXPECT_EQ(shown(span, c.hi), c.hiShown) << c.path;
  }
  const auto& waves = partialParm("wave/number").span;
  // Entry 0 is "OFF", so the waves are numbered from 1 and the last key is 160.
  EXPECT_EQ(waves.options().size(), 161u);
  EXPECT_EQ(shown(waves, 1), "Calc.Saw");
  EXPECT_EQ(shown(waves, 76), "lfo, . Poly");
  EXPECT_EQ(shown(waves, 92), "X-mod, . Wave 1");
}

TEST(JDXiDigitalPartial, BothLfosShareOneShapeListAndOneNoteList) {
  EXPECT_EQ(jdxiLfoShapeOptions(), (OptionMap{{0, "Triangle"}, {1, "Sine"}, {2, "Saw"}, {3, "Square"}, {4, "S&H"}, {5, "Random"}}));
  const auto& notes = jdxiSyncNoteOptions();
  ASSERT_EQ(notes.size(), 20u);
  EXPECT_EQ(notes.at(6), "3/4");
  EXPECT_EQ(notes.at(15), "3/32");
  // The third element is the address of the shared list, so every tuple in the braces has the same
  // type, as the loop's initializer list requires.
  for (const auto& [a, b, options] : {std::tuple{"lfo/shape", "mod/lfo/shape", &jdxiLfoShapeOptions()},
                                      std::tuple{"lfo/sync/note", "mod/lfo/sync/note", &jdxiSyncNoteOptions()}}) {
    const OptionMap* first = optionMapOf(partialParm(a));
    ASSERT_NE(first, nullptr) << a;
    // This compares pointers: both LFOs must refer to the same map object. Two separate maps with
    // equal entries would fail here, and the line below compares the contents.
    EXPECT_EQ(first, optionMapOf(partialParm(b))) << b;
    EXPECT_EQ(*first, *options) << a;
  }
}

}  // namespace JDXiPartialTests
