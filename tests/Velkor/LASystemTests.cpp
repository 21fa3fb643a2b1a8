/*
 * Checks how the LA system area turns into sysex bytes, addresses and display texts. Bodies pass
 * through a werk or its truss and come out as whole messages, so header, address, data and
 * checksum are compared together. Address arithmetic is checked both ways, from slot to address
 * and from address back to slot. The parameter tables are then held against the 50-byte body, the
 * bytes they must leave out, and the initial data read from a resource. Each test builds its own
 * bodies and reads the shared tables through const references.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/LA/LA.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace LASystemTests {

using namespace zv;
using namespace Velkor::LA;
using zv::testing::FakeEditor;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;

namespace {

// Gives the parameter's address as a plain index into the body. `b` is dereferenced without a
// check, so the parameter must have one.
int byteOf(const Parm& p) { return VelkorAddress(*p.b).intValue(); }

// Runs the span's own forward conversion on a stored value. `std::get` throws when the span is of
// another kind, so a changed span type fails the test instead of yielding a wrong frequency.
float masterTune(int v) {
  const auto& span = parmIn(laSystemParms(), "tune").span;
  return std::get<ParmSpan::IsoF>(span.kind).iso.forward(static_cast<float>(v));
}

}  // namespace

TEST(LAFraming, DataSetsRequestsAndDeviceId) {
  const auto& werk = laSysexWerk();
  // The last byte before F7 is the checksum over address and data, which brings their sum to a
  // multiple of 128: 10 + 00 + 01 + 02 is 0x13, or 19, and 128 - 19 = 109 = 0x6D.
  EXPECT_EQ(werk.sysexMsg(16, VelkorAddress(0x100001), Bytes{0x02}).bytes(),
            (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x10, 0x00, 0x01, 0x02, 0x6D, 0xF7}));
  const auto editor = werk.editorWerk("la-test", std::nullopt, {});
  // A request carries a length where a data set carries data, here 0x32 for the 50 bytes of the
  // system area. The checksum covers address and length: 0x10 + 0x32 = 66, and 128 - 66 = 62 =
  // 0x3E.
  EXPECT_EQ(editor.fetchBytes(laSystemStart, VelkorAddress(0x32), werk.addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x16, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x32, 0x3E, 0xF7}));

  // One edited parameter goes out alone at its area's address plus its byte.
  Bytes system(50, 0);
  system[3] = 5;
  const auto reverbLevel = werk.paramSetData(system, 16, laSystemStart, parmIn(laKeyboardSystemParms(), "reverb/level"));
  ASSERT_EQ(reverbLevel.size(), 1u);
  EXPECT_EQ(reverbLevel[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x10, 0x00, 0x03, 0x05, 0x68, 0xF7}));

  // Seven strides of 16 bytes give 0x70, and bend sits at byte 4, so the message goes to 03 00 74.
  // Its sum 3 + 116 + 12 = 131 passes 128, which shows the checksum being reduced: 131 leaves 3,
  // and 128 - 3 = 0x7D.
  const VelkorAddress eighthTimbre = laTimbreStart + laTimbreStride * 7;
  Bytes timbre(8, 0);
  timbre[4] = 12;
  const auto bend = werk.paramSetData(timbre, 16, eighthTimbre, parmIn(laTimbreParms(), "bend"));
  ASSERT_EQ(bend.size(), 1u);
  EXPECT_EQ(bend[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x03, 0x00, 0x74, 0x0C, 0x7D, 0xF7}));

  // The device byte: the editor's [deviceId], 16 without one; files always 16.
  const auto send = laSystemWerk().toMidi(laSystemStart);
  FakeEditor unset;
  EXPECT_EQ(send.call(system, &unset).front().bytes()[2], 0x10);
  FakeEditor editor31;
  editor31.setPatch({sp::deviceId}, SynthPathInts{{{sp::deviceId}, 31}});
  EXPECT_EQ(send.call(system, &editor31).front().bytes()[2], 0x1F);
  EXPECT_EQ(laSystemWerk().truss()->fileData(system)[2], 0x10);
}

TEST(LAAddressMap, AddressesCarryAndSlotsComeBack) {
  const auto& patchMap = d110PatchWerk().dict();
  const auto& kbdSize = laKeyboardPatchWerk().size();
  struct Case {
    const char* what;
    VelkorAddress got;
    std::int64_t want;
  };
  // Each address byte holds seven bits, so sums carry at 0x80. Keyboard patch slot 4 starts 4 × 38
  // = 152 bytes in, which is 1 × 128 + 24, hence 01 18. Slot 127 starts at 4826 = 37 × 128 + 90,
  // or 25 5A, and its last byte, 37 further on, is 25 7F.
  const Case cases[] = {
      {"eighth timbre", laTimbreStart + laTimbreStride * 7, 0x030070},
      {"D-110 rhythm part", d110PatchWerk().start() + patchMap.at({sp::part, sp::rhythm}).address, 0x030100},
      {"D-110 common offset", patchMap.at({sp::common}).address, 0x0D0001},
      {"D-110 common", d110PatchWerk().start() + patchMap.at({sp::common}).address, 0x100001},
      {"keyboard patch slot 4", laKeyboardPatchMemoryStart + laKeyboardPatchSlotOffset(4), 0x070118},
      {"keyboard patch slot 127 end", laKeyboardPatchMemoryStart + laKeyboardPatchSlotOffset(127) + kbdSize - VelkorAddress(1), 0x07257F},
      {"timbre slot 16", laTimbreMemoryStart + laTimbreSlotOffset(16), 0x050100},
      {"timbre slot 127", laTimbreMemoryStart + laTimbreSlotOffset(127), 0x050778},
      {"D-110 patch slot 63", d110PatchMemoryStart + d110PatchSlotOffset(63), 0x063F00},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, VelkorAddress(c.want)) << c.what;

  struct SlotCase {
    const char* what;
    int got, want;
  };
  // The reverse direction undoes the carry before dividing: 05 01 00 is 128 bytes into the timbre
  // memory, and 128 / 8 = 16. An address below the memory gives slot 0 rather than a negative
  // index.
  const SlotCase slots[] = {
      {"timbre 05 01 00", laTimbreSlotIndex(VelkorAddress(0x050100)), 16},
      {"timbre 05 07 78", laTimbreSlotIndex(VelkorAddress(0x050778)), 127},
      {"timbre below the memory", laTimbreSlotIndex(VelkorAddress(0x030070)), 0},
      {"keyboard patch 07 01 18", laKeyboardPatchSlotIndex(VelkorAddress(0x070118)), 4},
      {"keyboard patch 07 25 5A", laKeyboardPatchSlotIndex(VelkorAddress(0x07255A)), 127},
      // 256 × 38 bytes on would wrap round to slot 0.
      {"keyboard patch far past the memory", laKeyboardPatchSlotIndex(VelkorAddress(0x074C00)), 255},
      {"D-110 06 05 00", d110PatchSlotIndex(VelkorAddress(0x060500)), 5},
      {"D-110 06 3F 00", d110PatchSlotIndex(VelkorAddress(0x063F00)), 63},
  };
  for (const auto& c : slots) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(LASystem, TablesLeaveThePatchNameBytesAlone) {
  EXPECT_EQ(laSystemParms().size(), 22u);
  const auto& parms = laKeyboardSystemParms();
  ASSERT_EQ(parms.size(), 39u);
  // Counts the parameters on each byte, so both a gap and two parameters sharing a byte show up.
  // The 50 bytes less the eleven at 22 to 32 leave the 39 parameters expected above.
  std::vector<int> used(50, 0);
  for (const auto& p : parms) ++used[static_cast<std::size_t>(byteOf(p))];
  for (int b = 0; b < 50; ++b) EXPECT_EQ(used[static_cast<std::size_t>(b)], b >= 22 && b <= 32 ? 0 : 1) << "byte " << b;

  const std::pair<const char*, int> places[] = {{"part/0/reserve", 4},       {"part/0/channel", 13},      {"part/7/channel", 20},
                                                {"part/rhythm/reserve", 12}, {"part/rhythm/channel", 21}, {"part/0/level", 33},
                                                {"part/7/pan", 49},          {"part/rhythm/level", 41}};
  for (const auto& [path, b] : places) EXPECT_EQ(byteOf(parmIn(parms, path)), b) << path;
  // Each part's reserve comes before its channel, and the rhythm part closes the shared list.
  EXPECT_EQ(pathText(laSystemParms()[4]), "part/0/reserve");
  EXPECT_EQ(pathText(laSystemParms()[5]), "part/0/channel");
  EXPECT_EQ(pathText(laSystemParms()[21]), "part/rhythm/channel");

  // Every parameter written at its top value leaves the seeded bytes 22-32 as they were.
  const auto& truss = *laSystemWerk().truss();
  // Seeded bytes rather than zeros, so that a stray write of zero into the name bytes would be
  // noticed too.
  Bytes body = zv::testing::velkorSeededBytes(50, 35);
  const Bytes before = body;
  for (const auto& p : parms) truss.setValue(body, p.path, p.span.range().hi);
  // The end iterator is exclusive, so 33 takes in byte 32.
  EXPECT_EQ(Bytes(body.begin() + 22, body.begin() + 33), Bytes(before.begin() + 22, before.begin() + 33));

  const auto& d110 = *d110SystemWerk().truss();
  EXPECT_EQ(d110.allParmKeys(), (std::vector<SynthPath>{{sp::tune}}));
}

TEST(LASystem, ValueTexts) {
  // The scale is not a flat 0.2 Hz a step. From 427.4 that would give 429.2 at 9, as here, but
  // 434.2 at 34 and 440.2 at 64, where 434.0 and 440.0 are expected. A simple linear formula would
  // therefore fail.
  const std::pair<int, float> tunes[] = {{0, 427.4f},  {7, 428.8f},  {8, 429.0f},  {9, 429.2f},
                                         {34, 434.0f}, {35, 434.2f}, {64, 440.0f}, {127, 452.6f}};
  for (const auto& [v, hz] : tunes) EXPECT_NEAR(masterTune(v), hz, 0.001f) << v;

  const auto& parms = laKeyboardSystemParms();
  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  // Stored values count from 0 while the texts have their own origin: channel 15 reads "16" and
  // the value after it "Off", and pan 0 to 14 reads -7 to 7.
  const Case cases[] = {
      {"reverb/time", 0, "1"},           {"reverb/time", 7, "8"},    {"reverb/type", 2, "Hall 1"},
      {"reverb/type", 7, "Tap Delay 3"}, {"part/3/channel", 0, "1"}, {"part/3/channel", 16, "Off"},
      {"part/rhythm/channel", 15, "16"}, {"part/0/pan", 0, "-7"},    {"part/0/pan", 14, "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(parms, c.path).span, c.value), c.text) << c.path << " " << c.value;
}

TEST(LASystem, FilesAndInitialData) {
  // A data set adds ten bytes to its body: five of header, three of address, the checksum and F7.
  // So 50 bytes make 60, and a single byte makes 11.
  EXPECT_EQ(laSystemWerk().truss()->fileData(Bytes(50, 0)).size(), 60u);
  EXPECT_EQ(d110SystemWerk().truss()->fileData(Bytes{64}).size(), 11u);

  const auto init = Velkor::Rsrc::syx("d10-system");
  // The ASSERT forms leave the test on failure, which keeps the dereferences further down from
  // touching an empty optional.
  ASSERT_TRUE(init.has_value());
  const auto bytes = init->read();
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 60u);
  const auto& truss = *laSystemWerk().truss();
  const Bytes body = truss.bodyData(*bytes);
  EXPECT_EQ(body, truss.core.initBodyData);
  // Writing the body again must give the resource byte for byte, so its address, device byte and
  // checksum have to match what the truss writes.
  EXPECT_EQ(truss.fileData(body), *bytes);
  for (const auto& p : laKeyboardSystemParms()) {
    const auto v = truss.getValue(body, p.path);
    ASSERT_TRUE(v.has_value());
    EXPECT_GE(*v, p.span.range().lo) << pathText(p);
    EXPECT_LE(*v, p.span.range().hi) << pathText(p);
  }
  // 64 is the stored value that reads as 440.0 Hz in the table of tunes above.
  EXPECT_EQ(truss.getValue(body, {sp::tune}), 64);
}

}  // namespace LASystemTests
