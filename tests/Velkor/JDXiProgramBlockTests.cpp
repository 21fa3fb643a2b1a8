/*
 * Checks the blocks that make up a program: sizes, start addresses, parameter bytes, shown texts
 * and the messages each block produces. Helpers turn a truss's path-keyed parameters into lists in
 * byte order, which the tests compare with hand-written tables. Edits go into a body through the
 * truss, leave through the sysex werk, and are compared byte by byte or read back. Later tests
 * cover bank and preset tables, seeded random programs and a round trip of every block. The random
 * test replaces the random source for its own scope, and its outcome depends on the seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiProgramBlockTests {

using namespace zv;
using namespace Velkor::JDXi;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorSizes;

namespace {

// The address used when a common block is sent on its own. The werk's own start is 0, so tests
// that expect 18 00 00 xx must pass this in.
const VelkorAddress commonAt(0x18000000);

std::vector<std::string> pathsOf(const Parms& parms) {
  std::vector<std::string> out;
  for (const auto& p : parms) out.push_back(pathText(p));
  return out;
}

// A parameter without a byte becomes -1, which no expected list contains, so it shows as a
// mismatch and the lists stay the same length as the parameters.
std::vector<int> bytesOf(const Parms& parms) {
  std::vector<int> out;
  for (const auto& p : parms) out.push_back(p.b.value_or(-1));
  return out;
}

/// first ... last, one after another.
std::vector<int> run(int first, int last) {
  std::vector<int> out;
  for (int b = first; b <= last; ++b) out.push_back(b);
  return out;
}

// Strings runs together in the order given, without sorting or removing duplicates. The caller has
// to list them in ascending order to match a byte-ordered parameter list.
std::vector<int> joined(std::initializer_list<std::vector<int>> runs) {
  std::vector<int> out;
  for (const auto& r : runs) out.insert(out.end(), r.begin(), r.end());
  return out;
}

/// A block's parameters by their bytes: the truss keeps them by path.
Parms byteOrder(const SinglePatchTruss& truss) {
  Parms out;
  for (const auto& [path, p] : truss.parms) out.push_back(p);
  // The sort does not keep the order of equal keys, so two parameters on one byte could come out
  // either way. The expected lists rely on each parameter having a byte of its own.
  std::sort(out.begin(), out.end(), [](const Parm& a, const Parm& b) { return a.b.value_or(-1) < b.b.value_or(-1); });
  return out;
}

// Returns a reference into the map the parameter's span holds, so the parameter list must outlive
// its use. A span without options throws with the parameter's path, which names the culprit where
// a null dereference would not.
const OptionMap& optionsOf(const Parm& p) {
  const auto* o = std::get_if<ParmSpan::Options>(&p.span.kind);
  if (!o) throw std::runtime_error("no options at " + pathText(p));
  return *o->map;
}

// Builds a data set message by hand, independent of the sysex werk, so the two can be compared.
// The caller passes the four address bytes first and then the data, since the checksum runs over
// both.
Bytes dataSet(std::initializer_list<int> addressAndData) {
  Bytes out{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12};
  int sum = 0;
  for (int b : addressAndData) {
    out.push_back(static_cast<std::uint8_t>(b));
    sum += b;
  }
  // Makes address, data and checksum add up to a multiple of 128. For 00 00 10 00 with data 0x7F
  // the sum is 0x8F, the checksum 0x71, and together they give 0x100. A sum of 0 gives 0, not
  // 0x80.
  out.push_back(static_cast<std::uint8_t>(-sum & 0x7F));
  out.push_back(0xF7);
  return out;
}

/// How a stored value shows, case by case: one table per block.
struct ShownCase {
  const char* path;
  int stored;
  std::string text;
};

void expectShown(const Parms& parms, std::initializer_list<ShownCase> cases) {
  // Path and stored value are added to the failure message because every case fails on this same
  // line.
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(parms, c.path).span, c.stored), c.text) << c.path << " " << c.stored;
}

}  // namespace

TEST(JDXiProgramCommon, SixParametersTempoInFourNibblesAndAPaddedName) {
  const auto& werk = *jdxiProgramCommonWerk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(truss.displayId(), "Program Common");
  EXPECT_EQ(werk.size().intValue(), 36);
  EXPECT_EQ(werk.start(), VelkorAddress(0));

  const Parms parms = byteOrder(truss);
  EXPECT_EQ(pathsOf(parms), (std::vector<std::string>{"level", "tempo", "voice/fx", "voice/fx/number", "voice/fx/part", "auto/note/on"}));
  // Bytes 0 to 15 do not appear: the name takes the first twelve. The gap from 17 to 22 holds the
  // tempo's other three nibbles.
  EXPECT_EQ(bytesOf(parms), (std::vector<int>{16, 17, 22, 28, 29, 30}));
  const Parm& tempo = *truss.parm({sp::tempo});
  ASSERT_TRUE(tempo.packIso);
  EXPECT_EQ(tempo.packIso->byteCount, 4);
  EXPECT_EQ(tempo.span.range(), (IntRange{500, 30000}));

  // The tempo takes the low nibbles of bytes 17-20 and leaves their high halves alone.
  struct Case {
    int tempo;
    Bytes stored;
  };
  // 12000 is 0x2EE0 and 500 is 0x01F4, so their nibbles, highest first, are the four stored bytes.
  // 500 is also the lowest tempo the span allows.
  for (const auto& c : {Case{12000, {0x02, 0x0E, 0x0E, 0x00}}, Case{500, {0x00, 0x01, 0x0F, 0x04}}}) {
    Bytes body = truss.blankBody();
    truss.setValue(body, {sp::tempo}, c.tempo);
    EXPECT_EQ(Bytes(body.begin() + 17, body.begin() + 21), c.stored) << c.tempo;
    EXPECT_EQ(body[16], 0);
    EXPECT_EQ(body[21], 0);

    // The fill has an empty low half, so the expected byte is simply 0x50 with the nibble added:
    // 12000 leaves 0x52, 0x5E, 0x5E, 0x50. Reading must then ignore the 5s to get the tempo back.
    Bytes noisy(36, 0x50);
    truss.setValue(noisy, {sp::tempo}, c.tempo);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(noisy[static_cast<std::size_t>(17 + k)], 0x50 | c.stored[static_cast<std::size_t>(k)]) << c.tempo;
    EXPECT_EQ(truss.getValue(noisy, {sp::tempo}), c.tempo);
  }

  Bytes body = truss.blankBody();
  // A short name is padded with spaces to twelve characters, and reading strips the padding again.
  truss.setName(body, "Night Bus");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "Night Bus   ");
  EXPECT_EQ(truss.getName(body), "Night Bus");
  // Nineteen characters are cut to the first twelve. Byte 12, just behind the name, must stay 0,
  // which shows that nothing is written past the field.
  truss.setName(body, "A Name Far Too Long");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "A Name Far T");
  EXPECT_EQ(body[12], 0);

  // The effect number and part are stored from 0 but shown from 1, so the stored 20 reads "21".
  expectShown(parms, {{"voice/fx", 0, "Off"},
                      {"voice/fx", 1, "Vocoder"},
                      {"voice/fx", 2, "Auto-Pitch"},
                      {"voice/fx/number", 0, "1"},
                      {"voice/fx/number", 20, "21"},
                      {"voice/fx/part", 1, "2"},
                      {"level", 127, "127"}});
  EXPECT_EQ(parmIn(parms, "voice/fx/number").span.range(), (IntRange{0, 20}));
  EXPECT_EQ(parmIn(parms, "auto/note/on").span.range(), (IntRange{0, 1}));
}

// The common block is the one block here that leaves as two messages. The second is an ordinary
// one-byte data set that repeats byte 0x16, the vocal effect switch, with the value already in the
// body.
TEST(JDXiProgramCommon, ABodyGoesOutWholeThenItsVocalEffectSwitchAgain) {
  const auto& werk = *jdxiProgramCommonWerk();
  const auto& truss = *werk.truss();
  Bytes body = truss.blankBody();
  truss.setName(body, "Program");
  truss.setValue(body, {sp::tempo}, 12000);
  truss.setValue(body, {sp::voice, sp::fx}, 1);

  const auto messages = werk.sysexDataFn()(body, 16, commonAt);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].bytes(), jdxiSysexWerk().sysexMsg(16, commonAt, body).bytes());
  ASSERT_EQ(messages[0].bytes().size(), 50u);
  // Byte 22 is 0x16, so the address ends in 16. The sum 0x18 + 0x16 + 0x01 is 0x2F, and the
  // checksum 0x51 brings it to 0x80.
  EXPECT_EQ(messages[1].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x00, 0x16, 0x01, 0x51, 0xF7}));

  // An edit of the tempo carries its four nibbles from byte 17.
  const auto tempo = jdxiSysexWerk().paramSetData(body, 16, commonAt, *truss.parm({sp::tempo}));
  ASSERT_EQ(tempo.size(), 1u);
  EXPECT_EQ(tempo[0].bytes(),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x00, 0x11, 0x02, 0x0E, 0x0E, 0x00, 0x39, 0xF7}));

  // The truss sends the same two messages, and reads the body back from them.
  const Bytes file = truss.fileData(body);
  // 50 bytes for the whole block and 15 for the switch. Reading both back gives the same body,
  // because the second message carries the value the first one already set.
  EXPECT_EQ(file.size(), 65u);
  EXPECT_EQ(truss.bodyData(file), body);
}

TEST(JDXiPartParms, FiftyFiveParametersAroundTheFreeBytes) {
  const std::string_view polys[] = {"Mono", "Poly", "Tone"};
  const std::string_view offOnTone[] = {"Off", "On", "Tone"};
  const std::string_view tone[] = {"Tone"};
  // The flag decides whether the output list gains a "Kit" entry. The two one-entry lists are the
  // extra texts placed after the numbers of the bend range and the portamento time.
  const Parms parms = jdxiPartParms(false, polys, offOnTone, tone, offOnTone, tone);

  std::vector<std::string> paths = {"channel",      "on",     "bank/lo",       "pgm",           "level",        "pan",          "coarse",
                                    "fine",         "poly",   "legato",        "bend",          "porta",        "porta/time",   "cutoff",
                                    "reson",        "attack", "decay",         "release",       "vib/rate",     "vib/depth",    "vib/delay",
                                    "octave/shift", "velo",   "velo/range/lo", "velo/range/hi", "velo/fade/lo", "velo/fade/hi", "mute",
                                    "delay",        "reverb", "out/assign",    "scale/type",    "scale/key"};
  // The twelve scale tunes take bytes 49 to 60 and the ten receive switches 61 to 70. With the 33
  // parameters before them that makes 55.
  for (int n = 0; n < 12; ++n) paths.push_back("scale/tune/" + std::to_string(n));
  for (const char* p : {"rcv/pgmChange", "rcv/bank/select", "rcv/bend", "rcv/poly/key/pressure", "rcv/channel/pressure", "rcv/modWheel",
                        "rcv/volume", "rcv/pan", "rcv/expression", "rcv/hold"}) {
    paths.push_back(p);
  }
  ASSERT_EQ(parms.size(), 55u);
  EXPECT_EQ(pathsOf(parms), paths);
  // Byte 18 is the portamento time's low nibble; 2-6, 29-32, 38-42, 46 and 71-75 hold nothing.
  EXPECT_EQ(bytesOf(parms), joined({run(0, 1), run(7, 17), run(19, 28), run(33, 37), run(43, 45), run(47, 70)}));
  // The end of one run and the start of the next are pinned separately, so a shift between the two
  // groups is named directly.
  EXPECT_EQ(*parmIn(parms, "scale/tune/11").b, 60);
  EXPECT_EQ(*parmIn(parms, "rcv/pgmChange").b, 61);
  // The portamento time is the one packed parameter: its values reach 128, which does not fit in a
  // seven-bit byte.
  for (const auto& p : parms) EXPECT_EQ(p.packIso.has_value(), pathText(p) == "porta/time") << pathText(p);

  expectShown(parms, {{"bend", 25, "Tone"},        {"bend", 24, "24"},         {"bend", 0, "0"},
                      {"poly", 2, "Tone"},         {"legato", 2, "Tone"},      {"porta", 1, "On"},
                      {"porta/time", 128, "Tone"}, {"porta/time", 127, "127"}, {"channel", 0, "1"},
                      {"channel", 15, "16"},       {"pan", 0, "-64"},          {"pan", 127, "63"},
                      {"coarse", 16, "-48"},       {"coarse", 112, "48"},      {"fine", 14, "-50"},
                      {"octave/shift", 61, "-3"},  {"octave/shift", 67, "3"},  {"velo", 1, "-63"},
                      {"velo", 127, "63"},         {"scale/tune/0", 0, "-64"}, {"cutoff", 64, "0"},
                      {"out/assign", 4, "Direct"}, {"out/assign", 5, "<none>"}});
  // 25 numbers and one extra make 26 entries; 128 numbers and one extra make 129.
  EXPECT_EQ(optionsOf(parmIn(parms, "bend")).size(), 26u);
  EXPECT_EQ(optionsOf(parmIn(parms, "porta/time")).size(), 129u);
  EXPECT_EQ(parmIn(parms, "velo/range/lo").span.range(), (IntRange{1, 127}));
  EXPECT_EQ(parmIn(parms, "octave/shift").span.range(), (IntRange{61, 67}));

  // The extras are the caller's: other texts follow the numbers where they are given.
  const std::string_view other[] = {"Patch", "Both"};
  const Parms drum = jdxiPartParms(true, polys, offOnTone, other, offOnTone, other);
  // With two extras the second lands one key further, at 26 and 129. The flag is on here, so
  // output 5 now has a text.
  expectShown(drum, {{"bend", 25, "Patch"}, {"bend", 26, "Both"}, {"porta/time", 129, "Both"}, {"out/assign", 5, "Kit"}});
}

TEST(JDXiProgramParts, FiveWerksShareTheBlockAndOnlyTheDrumsOfferTheKitOutput) {
  // The table holds pointers to the werk references that the functions return, so the loops
  // dereference twice, once for the table and once for the reference.
  const std::pair<const SingleWerkRef*, const char*> werks[] = {
      {&jdxiProgramDigital1Werk(), "Program Digital 1"}, {&jdxiProgramDigital2Werk(), "Program Digital 2"},
      {&jdxiProgramAnalogWerk(), "Program Analog"},      {&jdxiProgramDrumsWerk(), "Program Drums"},
      {&jdxiProgramExtraWerk(), "Program Extra"},
  };
  // The first digital part serves as the yardstick. Since every block has 55 parameters and each
  // of the yardstick's paths is found in it, the sets of paths are equal, and their bytes are then
  // compared one by one.
  const auto& reference = *jdxiProgramDigital1Werk()->truss();
  for (const auto& [werk, name] : werks) {
    const auto& truss = *(*werk)->truss();
    EXPECT_EQ(truss.displayId(), name);
    EXPECT_EQ((*werk)->size().intValue(), 76) << name;
    EXPECT_EQ((*werk)->start(), VelkorAddress(0x2000)) << name;
    EXPECT_EQ(truss.parms.size(), 55u) << name;
    for (const auto& [path, p] : reference.parms) {
      const Parm* q = truss.parm(path);
      ASSERT_TRUE(q) << name << " " << pathText(p);
      EXPECT_EQ(q->b, p.b) << name << " " << pathText(p);
    }
    const auto& outs = optionsOf(*truss.parm({sp::out, sp::assign}));
    // The name is a plain character pointer. Wrapping it in a string compares the text, where ==
    // on the pointer would compare addresses.
    if (std::string(name) == "Program Drums") {
      OptionMap withKit = jdxiOutAssignOptions();
      withKit.emplace(5, "Kit");
      EXPECT_EQ(outs, withKit);
      EXPECT_EQ(jdxiDrumOutAssignOptions(), withKit);
    } else {
      EXPECT_EQ(outs, (OptionMap{{0, "EFX1"}, {1, "EFX2"}, {2, "Delay"}, {3, "Reverb"}, {4, "Direct"}})) << name;
    }
  }

  // The portamento time's two nibbles; the part's own bytes around them stay as they were.
  const auto& truss = *jdxiProgramAnalogWerk()->truss();
  const SynthPath portaTime{sp::porta, sp::time};
  // 128 is 0x80 and 127 is 0x7F, the step at which the high nibble changes. In a body filled with
  // 0x33 they leave 0x38, 0x30 and 0x37, 0x3F: low halves replaced, high halves kept.
  for (const auto& [value, stored] : {std::pair<int, Bytes>{128, {0x08, 0x00}}, std::pair<int, Bytes>{127, {0x07, 0x0F}}}) {
    Bytes body(76, 0x33);
    truss.setValue(body, portaTime, value);
    EXPECT_EQ(Bytes(body.begin() + 17, body.begin() + 19),
              (Bytes{static_cast<std::uint8_t>(0x30 | stored[0]), static_cast<std::uint8_t>(0x30 | stored[1])}))
        << value;
    EXPECT_EQ(body[16], 0x33);
    EXPECT_EQ(body[19], 0x33);
    EXPECT_EQ(truss.getValue(body, portaTime), value);
  }

  // An edit at the werk's own start: the level's one byte at 00 00 20 09.
  Bytes body = truss.blankBody();
  truss.setValue(body, {sp::level}, 100);
  // The level sits at byte 9, so 0x2000 becomes 00 00 20 09. The sum 0x20 + 0x09 + 0x64 is 0x8D,
  // and the checksum 0x73 completes it to 0x100.
  const auto level = jdxiSysexWerk().paramSetData(body, 16, jdxiProgramAnalogWerk()->start(), *truss.parm({sp::level}));
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x00, 0x00, 0x20, 0x09, 0x64, 0x73, 0xF7}));
}

TEST(JDXiProgramZone, ArpSwitchAndOctaveInAThirtyFiveByteBlock) {
  const auto& werk = *jdxiProgramZoneWerk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(truss.displayId(), "Program Zone");
  EXPECT_EQ(werk.size().intValue(), 35);
  EXPECT_EQ(werk.start(), VelkorAddress(0x3000));
  ASSERT_EQ(truss.parms.size(), 2u);
  const Parm& arp = *truss.parm({sp::arp});
  const Parm& octave = *truss.parm({sp::octave, sp::shift});
  // The two parameters sit at bytes 3 and 25 of 35. The octave is stored around 64, so 61 to 67
  // show as -3 to 3.
  EXPECT_EQ(arp.b, 0x03);
  EXPECT_EQ(arp.span.range(), (IntRange{0, 1}));
  EXPECT_EQ(octave.b, 0x19);
  EXPECT_EQ(octave.span.range(), (IntRange{61, 67}));
  EXPECT_EQ(shown(octave.span, 64), "0");
  EXPECT_EQ(shown(octave.span, 61), "-3");
  EXPECT_EQ(shown(octave.span, 67), "3");
}

TEST(JDXiProgramVocal, EighteenParametersShownAsTheInstrumentShowsThem) {
  const auto& werk = *jdxiProgramVocalWerk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(truss.displayId(), "Program Vocal");
  EXPECT_EQ(werk.size().intValue(), 24);
  EXPECT_EQ(werk.start(), VelkorAddress(0x100));

  const Parms parms = byteOrder(truss);
  ASSERT_EQ(parms.size(), 18u);
  EXPECT_EQ(pathsOf(parms), (std::vector<std::string>{"level", "pan", "delay", "reverb", "out/assign", "auto/pitch/on", "auto/pitch/type",
                                                      "auto/pitch/scale", "auto/pitch/key", "auto/pitch/note", "auto/pitch/gender",
                                                      "auto/pitch/octave", "auto/pitch/balance", "vocoder/env", "vocoder/mic/sens",
                                                      "vocoder/synth/level", "vocoder/mic/mix", "vocoder/mic/hi/pass"}));
  // Thirteen bytes in a row, then 0x0E, then four more give 18. Bytes 0x0D, 0x0F and 0x14 to 0x17
  // belong to no parameter but are still part of the body.
  EXPECT_EQ(bytesOf(parms), joined({run(0x00, 0x0C), {0x0E}, run(0x10, 0x13)}));

  // The stored values use several scales: pan is centred on 64, gender on 10 and octave starts at
  // -1, while balance 100 reads "50". The key list puts twelve major keys before twelve minor
  // ones, so 12 is "Cm".
  expectShown(parms, {{"pan", 0, "-64"},
                      {"pan", 127, "63"},
                      {"out/assign", 0, "EFX1"},
                      {"out/assign", 4, "Direct"},
                      {"out/assign", 5, "<none>"},
                      {"auto/pitch/type", 3, "Elec 2"},
                      {"auto/pitch/scale", 1, "Maj(Min)"},
                      {"auto/pitch/key", 0, "C"},
                      {"auto/pitch/key", 12, "Cm"},
                      {"auto/pitch/key", 23, "Bm"},
                      {"auto/pitch/note", 11, "B"},
                      {"auto/pitch/gender", 0, "-10"},
                      {"auto/pitch/gender", 20, "10"},
                      {"auto/pitch/octave", 0, "-1"},
                      {"auto/pitch/balance", 100, "50"},
                      {"vocoder/env", 2, "Long"},
                      {"vocoder/mic/hi/pass", 0, "Bypass"},
                      {"vocoder/mic/hi/pass", 13, "16000"}});
  EXPECT_EQ(parmIn(parms, "auto/pitch/balance").span.range(), (IntRange{0, 100}));
  EXPECT_EQ(optionsOf(parmIn(parms, "auto/pitch/key")).size(), 24u);
  EXPECT_EQ(optionsOf(parmIn(parms, "vocoder/mic/hi/pass")).size(), 14u);

  // A received block keeps its unnamed bytes through an edit beside them.
  const Bytes received = velkorSeededBytes(24, 77);
  Bytes body = truss.bodyData(jdxiSysexWerk().sysexMsg(16, werk.start(), received).bytes());
  ASSERT_EQ(body, received);
  // The new level must differ from the received one, or the edit would change nothing and the
  // comparison below would prove little. Hence 101 when the block already holds 100.
  truss.setValue(body, {sp::level}, received[0] == 100 ? 101 : 100);
  for (std::size_t k = 1; k < 24; ++k) EXPECT_EQ(body[k], received[k]) << k;
  // Eight header bytes and four address bytes come before the data, so the unnamed byte 0x0D of
  // the body is at index 25 of the message.
  EXPECT_EQ(truss.fileData(body)[8 + 4 + 0x0D], received[0x0D]);
}

TEST(JDXiProgramController, EightArpeggioParametersWithTheirStyles) {
  const auto& werk = *jdxiProgramControllerWerk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(truss.displayId(), "Program Controller");
  EXPECT_EQ(werk.size().intValue(), 12);
  EXPECT_EQ(werk.start(), VelkorAddress(0x4000));

  const Parms parms = byteOrder(truss);
  ASSERT_EQ(parms.size(), 8u);
  EXPECT_EQ(pathsOf(parms),
            (std::vector<std::string>{"resolution", "length", "on", "style", "motif", "octave/range", "accent/rate", "velo"}));
  // Bytes 0x00, 0x04, 0x08 and 0x0B are skipped. A list of bytes beside the list of paths catches
  // two parameters that swapped places, which a count would miss.
  EXPECT_EQ(bytesOf(parms), (std::vector<int>{0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09, 0x0A}));

  EXPECT_EQ(parmIn(parms, "octave/range").span.range(), (IntRange{61, 67}));
  EXPECT_EQ(parmIn(parms, "accent/rate").span.range(), (IntRange{0, 100}));
  // The style cases pick both ends of the table and neighbouring entries near its end, where a
  // left-out or doubled name would shift the texts that follow.
  expectShown(parms, {{"octave/range", 61, "-3"},
                      {"octave/range", 64, "0"},
                      {"octave/range", 67, "3"},
                      {"style", 0, "Basic 1 (a)"},
                      {"style", 120, "Gtr Backing 1(a)"},
                      {"style", 121, "Gtr Backing 2(a)"},
                      {"style", 123, "Key Bckng2 (a)"},
                      {"style", 124, "Key Bckng3 (1-3)"},
                      {"style", 127, "1/4 Note Trg (1)"},
                      {"resolution", 0, "4"},
                      {"resolution", 8, "16t"},
                      {"length", 9, "Full"},
                      {"motif", 11, "Phrase"}});
  EXPECT_EQ(optionsOf(parmIn(parms, "style")).size(), 128u);
  EXPECT_EQ(optionsOf(parmIn(parms, "resolution")).size(), 9u);
  EXPECT_EQ(optionsOf(parmIn(parms, "length")).size(), 10u);
  EXPECT_EQ(optionsOf(parmIn(parms, "motif")).size(), 12u);
}

// With no parameter to set or read, the block can be tested only as raw bytes. The expected
// message comes from the hand-written builder, so framing, address and checksum are checked from
// outside the truss.
TEST(JDXiProgramExtra1, OneByteWithoutParametersSentBackAsItCame) {
  const auto& werk = *jdxiProgramExtra1Werk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(truss.displayId(), "Program Extra1");
  EXPECT_EQ(werk.start(), VelkorAddress(0x1000));
  EXPECT_TRUE(truss.parms.empty());
  // The values span what a seven-bit data byte can hold. 0x7F also pushes the checksum's sum
  // beyond 0x80.
  for (int v : {0, 1, 0x40, 0x7F}) {
    const Bytes message = dataSet({0x00, 0x00, 0x10, 0x00, v});
    const Bytes body = truss.bodyData(message);
    ASSERT_EQ(body, Bytes{static_cast<std::uint8_t>(v)});
    EXPECT_EQ(truss.fileData(body), message) << v;
  }
}

TEST(JDXiPartKinds, BankChoicesAndPresetNames) {
  using namespace Velkor::JDXi::Program;
  EXPECT_EQ(Digital1Part::bankOptions(),
            (OptionMap{{0, "User 1"}, {1, "User 2"}, {2, "User 3"}, {3, "User 4"}, {64, "Preset 1"}, {65, "Preset 2"}, {127, "Program"}}));
  // Compares addresses: both digital parts must hand out the same map object, not two equal ones.
  EXPECT_EQ(&Digital2Part::bankOptions(), &Digital1Part::bankOptions());
  const OptionMap twoUsers{{0, "User 1"}, {1, "User 2"}, {64, "Preset"}, {127, "Program"}};
  EXPECT_EQ(AnalogPart::bankOptions(), twoUsers);
  EXPECT_EQ(DrumPart::bankOptions(), twoUsers);

  struct Case {
    std::span<const std::string_view> names;
    std::size_t count;
    std::string_view first, last;
  };
  const Case cases[] = {
      {Digital1Part::presetNames(), 128, "JP8 Strings1", "MC-202 Bs"},
      {Digital2Part::presetNames(), 128, "TB Bass 2", "Init Tone"},
      {AnalogPart::presetNames(), 64, "Toxic Bass 1", "Init Tone"},
      {DrumPart::presetNames(), 33, "TR-909 Kit 1", "Latin Kit"},
  };
  std::vector<std::string_view> typographic;
  for (const auto& c : cases) {
    ASSERT_EQ(c.names.size(), c.count) << c.first;
    EXPECT_EQ(c.names.front(), c.first);
    EXPECT_EQ(c.names.back(), c.last);
    for (const auto name : c.names) {
      // A plain ASCII apostrophe is not allowed in a name. The typographic one, three bytes in
      // UTF-8, is collected instead and compared as a list, which therefore follows the order of
      // the table above.
      EXPECT_EQ(name.find('\''), std::string_view::npos) << name;
      if (name.find("\xE2\x80\x99") != std::string_view::npos) typographic.push_back(name);
    }
  }
  // A hex escape runs on as long as hex digits follow. The letters after these escapes, s and S,
  // are not hex digits, so the literals need no split; a name continuing with a to f or a digit
  // would.
  EXPECT_EQ(typographic, (std::vector<std::string_view>{"70\xE2\x80\x99s E. Organ", "O\xE2\x80\x99Skool Hit1", "80\xE2\x80\x99s Kit 1",
                                                        "90\xE2\x80\x99s Kit 1"}));
  // Indices start at 0, so this is the 42nd name. It pins a position in the middle that the first
  // and last names leave open.
  EXPECT_EQ(Digital2Part::presetNames()[41], "70\xE2\x80\x99s E. Organ");
}

// A random program's four parts choose a bank their "Bank" select offers and a program that
// bank has: the analog presets are 64, the drum kits 33.
TEST(JDXiPartKinds, RandomProgramsPlayWhatTheirBankHas) {
  using namespace Velkor::JDXi::Program;
  struct Part {
    SynthPath path;
    const OptionMap& banks;
    int presets;
  };
  const Part parts[] = {{{sp::digital, sp::i(0)}, Digital1Part::bankOptions(), 128},
                        {{sp::digital, sp::i(1)}, Digital2Part::bankOptions(), 128},
                        {{sp::analog}, AnalogPart::bankOptions(), 64},
                        {{sp::rhythm}, DrumPart::bankOptions(), 33}};
  const auto& program = *jdxiProgramWerk()->truss();
  // The seeded source stays in place until the end of the test and makes the draws repeatable. The
  // coverage checks after the loop depend on what this seed yields.
  ScopedRandomSource source(zv::testing::seeded(250));
  std::map<std::string, std::set<int>> banksDrawn;
  int highPresets = 0;
  for (int round = 0; round < 40; ++round) {
    const SynthPathInts values = program.randomize();
    for (const auto& part : parts) {
      // A missing value becomes -1. No bank list has that key, and the program number is required
      // to be at least 0, so a part left out of the random values fails the test.
      const int bankValue = values[part.path + SynthPath{sp::bank, sp::lo}].value_or(-1);
      const int number = values[part.path + SynthPath{sp::pgm}].value_or(-1);
      ASSERT_TRUE(part.banks.count(bankValue)) << part.path.stringPath() << " bank " << bankValue;
      banksDrawn[part.path.stringPath()].insert(bankValue);
      // Keys 64 and 65 are the preset banks. With any other bank the limit is 128, whatever the
      // number of presets.
      const bool preset = bankValue == 64 || bankValue == 65;
      EXPECT_LT(number, preset ? part.presets : 128) << part.path.stringPath() << " bank " << bankValue;
      EXPECT_GE(number, 0);
      // Can count for the analog and drum parts alone, whose presets end at 64 and 33. The digital
      // parts have 128, and a number that high already fails above.
      if (!preset && number >= part.presets) ++highPresets;
    }
  }
  // Every bank recorded was found in the part's list, so equal sizes mean that each offered bank
  // was drawn at least once in the 40 rounds.
  for (const auto& part : parts) EXPECT_EQ(banksDrawn[part.path.stringPath()].size(), part.banks.size()) << part.path.stringPath();
  // A user bank's 128 programs are all drawn from.
  EXPECT_GT(highPresets, 0);
}

TEST(JDXiOffsetOptions, KeysStartAt32768) {
  const std::string_view names[] = {"Single", "Pan"};
  // A key is 32768 plus the position of the name, so the second name gets 32769. An empty list
  // gives an empty map, without a lone first key.
  EXPECT_EQ(jdxiOffsetOptions(names), (OptionMap{{32768, "Single"}, {32769, "Pan"}}));
  EXPECT_TRUE(jdxiOffsetOptions({}).empty());
}

TEST(JDXiProgramBlocks, SeededBodiesComeBackFromTheirMessages) {
  // The numbers are message sizes, each the block's size plus 14: 36 gives 50, 76 gives 90 and 1
  // gives 15. The common block has a second entry for the repeated switch byte.
  const std::pair<const SingleWerkRef*, std::vector<std::size_t>> werks[] = {
      {&jdxiProgramCommonWerk(), {50, 15}}, {&jdxiProgramDigital1Werk(), {90}}, {&jdxiProgramDigital2Werk(), {90}},
      {&jdxiProgramAnalogWerk(), {90}},     {&jdxiProgramDrumsWerk(), {90}},    {&jdxiProgramExtraWerk(), {90}},
      {&jdxiProgramZoneWerk(), {49}},       {&jdxiProgramVocalWerk(), {38}},    {&jdxiProgramControllerWerk(), {26}},
      {&jdxiProgramExtra1Werk(), {15}},
  };
  std::uint32_t seed = 11;
  for (const auto& [werk, sizes] : werks) {
    const auto& truss = *(*werk)->truss();
    // The seed moves on with every werk, so the blocks get different bodies while a rerun repeats
    // them.
    const Bytes body = velkorSeededBytes(static_cast<std::size_t>((*werk)->size().intValue()), seed++ * 4391u);
    const auto messages = (*werk)->sysexDataFn()(body, 16, (*werk)->start());
    EXPECT_EQ(velkorSizes(messages), sizes) << truss.displayId();
    EXPECT_EQ(jdxiSysexWerk().address(messages.front().bytes()), (*werk)->start()) << truss.displayId();
    // Takes the first message alone, so the common block must accept 50 bytes as well as the 65 of
    // both messages together.
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(sizes.front()))) << truss.displayId();
    // The messages are joined before reading. For the common block this also shows that the
    // trailing one-byte message leaves the body unchanged.
    EXPECT_EQ(truss.bodyData(concat(messages)), body) << truss.displayId();
  }
}

}  // namespace JDXiProgramBlockTests
