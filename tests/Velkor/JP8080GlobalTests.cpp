/*
 * Pins down the JP-8080 global data: where its three blocks lie, how it goes to a file and to MIDI
 * and back, how values read as text, and what a new global starts with. The tests share
 * jp8080GlobalWerk() and its truss, where a path starts with the block name (param, motion or
 * rcv); the block trusses take the same path without it. seededGlobal fills a body with repeatable
 * bytes for the round trip, and globalText turns a raw value into the text its span shows.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JP8080/JP8080.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080GlobalTests {

using namespace zv;
using namespace Velkor::JP8080;

namespace {

const MultiPatchTruss& globalTruss() { return *jp8080GlobalWerk().truss(); }

// Builds one byte block per map entry, each as long as its werk says, so the body follows the map
// if a block changes size.
MultiBody seededGlobal(std::uint32_t seed) {
  MultiBody body;
  std::uint32_t k = 0;
  for (const auto& entry : jp8080GlobalWerk().map()) {
    // Each block gets its own seed. With three blocks, seed 3 uses 12, 13 and 14, and seed 4 would
    // start at 16, so bodies of different seeds share none.
    body[entry.path] = zv::testing::velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed * 4 + k++);
  }
  return body;
}

// Throws with the path in the message instead of returning null, so a mistyped path in a table
// below names itself.
const Parm& globalParm(const std::string& path) {
  const Parm* p = globalTruss().parm(SynthPath::parsePath(path));
  if (!p) throw std::runtime_error("no parameter " + path);
  return *p;
}

std::string globalText(const std::string& path, int value) { return zv::testing::shown(globalParm(path).span, value); }

}  // namespace

TEST(JP8080Global, BlocksAndAddresses) {
  const auto& werk = jp8080GlobalWerk();
  EXPECT_EQ(globalTruss().displayId(), "Global");
  EXPECT_EQ(werk.start(), VelkorAddress(0));
  // This is a span of addresses, not a count of bytes: the last block starts at 0x3000 and holds
  // 42 (0x2A) bytes, which gives 0x302A, though the three blocks hold only 71 bytes.
  EXPECT_EQ(werk.size(), VelkorAddress(0x302A));
  const std::tuple<const char*, std::int64_t, int, std::size_t, const char*> blocks[] = {
      {"param", 0x0000, 25, 19, "Global Parameter"},
      {"motion", 0x2000, 4, 4, "Global Motion"},
      {"rcv", 0x3000, 42, 42, "Global TxRx"},
  };
  const auto& map = werk.map();
  ASSERT_EQ(map.size(), std::size(blocks));
  for (std::size_t k = 0; k < map.size(); ++k) {
    const auto& [path, address, size, parms, name] = blocks[k];
    // stringPath() begins with a separator, which substr(1) drops to match the bare block name.
    EXPECT_EQ(map[k].path.stringPath().substr(1), path);
    EXPECT_EQ(map[k].address, VelkorAddress(address)) << path;
    EXPECT_EQ(map[k].werk.start(), VelkorAddress(address)) << path;
    EXPECT_EQ(map[k].werk.size().intValue(), size) << path;
    EXPECT_EQ(map[k].werk.truss()->parms.size(), parms) << path;
    EXPECT_EQ(map[k].werk.truss()->displayId(), name);
  }
  // The filter cutoff's controller, at the Tx/Rx block's address plus its own byte.
  EXPECT_EQ(werk.start() + map[2].address + VelkorAddress(*globalParm("rcv/filter/cutoff").b), VelkorAddress(0x3010));
  EXPECT_EQ(globalParm("motion/1/0/length").b, 2);
  EXPECT_EQ(globalParm("param/ext/key/channel").b, 24);
  EXPECT_EQ(globalParm("rcv/morph/ctrl/down").b, 41);
}

TEST(JP8080Global, RoundTripKeepsTheUndescribedBytes) {
  const auto& truss = globalTruss();
  MultiBody body = seededGlobal(3);
  Bytes& param = body.at({sp::param});
  // These are the bytes of the 25-byte Parameter block that no parameter describes: 25 bytes less
  // these 6 leaves the 19 parameters counted above.
  const std::vector<std::size_t> free{9, 18, 19, 20, 21, 22};
  // Each free byte gets a value of its own, 0x39 for byte 9 up to 0x46 for byte 22, so a swapped
  // or cleared byte is noticed. All stay below 0x80, as sysex data must.
  for (std::size_t k : free) param[k] = static_cast<std::uint8_t>(0x30 + k);

  const Bytes file = truss.fileData(body);
  ASSERT_EQ(file.size(), 107u);
  EXPECT_TRUE(truss.isValidSize(107));
  const auto messages = SysexParser::midiMessages(file);
  // Every message adds 12 bytes to its data: six of header, four of address, the checksum and the
  // closing F7. Blocks of 25, 4 and 42 bytes thus give 37, 16 and 54, together 107.
  EXPECT_EQ(zv::testing::velkorSizes(messages), (std::vector<std::size_t>{37, 16, 54}));
  EXPECT_EQ(truss.bodyData(file), body);

  // Every described value changed, then the whole Parameter block sent: the free bytes go out
  // as they came.
  for (const auto& [path, p] : jp8080GlobalParamWerk().truss()->parms) {
    // The top of each range is legal for its parameter. The block truss lists paths without the
    // block name, so param is put back in front.
    truss.setValue(body, SynthPath{sp::param} + path, p.span.range().hi);
  }
  const auto out = truss.toMidiFn.call(body, nullptr);
  ASSERT_EQ(out.size(), 3u);
  const Bytes sent = out.front().bytes();
  ASSERT_EQ(sent.size(), 37u);
  // Data starts at offset 10 of the message, after header and address, so byte k of the block is
  // at 10 + k.
  for (std::size_t k : free) EXPECT_EQ(sent[10 + k], 0x30 + k) << "byte " << k;
  // Byte 24 is param/ext/key/channel, whose highest value is 16, "All". It shows that the edits
  // above did reach the message.
  EXPECT_EQ(sent[10 + 24], 16);
}

TEST(JP8080Global, ValueTexts) {
  const std::tuple<const char*, int, std::string> texts[] = {
      {"param/perf/bank", 0, "?"},
      {"param/perf/bank", 1, "User"},
      {"param/perf/bank", 2, "Preset"},
      {"param/perf/bank", 3, "Card"},
      {"param/pattern/metro", 0, "Beep 4"},
      {"param/pattern/metro", 3, "Beep 1"},
      {"param/motion/metro", 4, "Off"},
      {"param/motion/metro", 5, "Click 1"},
      {"param/motion/metro", 8, "Click 4"},
      {"motion/0/0/length", 0, "Play Once"},
      {"motion/1/1/length", 1, "1-bar"},
      {"motion/0/1/length", 8, "8-bar"},
      {"rcv/lfo/0/rate", 0, "Off"},
      {"rcv/lfo/0/rate", 31, "31"},
      {"rcv/lfo/0/rate", 32, "After"},
      {"rcv/filter/cutoff", 95, "95"},
      {"rcv/porta/time", 96, "Sysex"},
      {"param/tune", 0, "-50"},
      {"param/tune", 50, "0"},
      {"param/tune", 100, "50"},
      {"param/perf/group", 0, "1"},
      {"param/perf/ctrl/channel", 0, "1"},
      {"param/perf/ctrl/channel", 16, "Off"},
      {"param/ext/key/channel", 15, "16"},
      {"param/ext/key/channel", 16, "All"},
      {"param/gate/time/ratio", 5, "100%"},
      {"param/input/quantize", 1, "1/16(3)"},
  };
  for (const auto& [path, value, text] : texts) EXPECT_EQ(globalText(path, value), text) << path << " " << value;
  // The range starts at 1, which is why value 0 reads "?" in the table above.
  EXPECT_EQ(globalParm("param/perf/bank").span.range(), (IntRange{1, 3}));

  const auto backward = [](const std::string& path, const std::string& text) {
    // Turns a text back into its value. std::get throws if the span is not of the IsoS kind, so
    // this works only for parameters shown through such a mapping.
    return std::get<ParmSpan::IsoS>(globalParm(path).span.kind).iso.backward(text);
  };
  // Case does not matter when reading a text back. "Click 1" is 5, so "click 2" is 6.
  EXPECT_EQ(backward("param/pattern/metro", "click 2"), 6);
  EXPECT_EQ(backward("param/pattern/metro", "Beep 4"), 0);
  EXPECT_EQ(backward("param/pattern/metro", "Off"), 4);
  EXPECT_EQ(backward("rcv/cross", "After"), 32);
  EXPECT_EQ(backward("rcv/cross", "sysex"), 96);
  EXPECT_EQ(backward("param/perf/ctrl/channel", "Off"), 16);
  EXPECT_EQ(backward("param/perf/ctrl/channel", "16"), 15);
  EXPECT_EQ(backward("param/perf/bank", "card"), 3);

  // Only the morph controls stop short of "Sysex".
  int toSysex = 0;
  for (const auto& [path, p] : jp8080GlobalTxRxWerk().truss()->parms) {
    const bool morph = path == SynthPath{sp::morph, sp::ctrl, sp::up} || path == SynthPath{sp::morph, sp::ctrl, sp::down};
    EXPECT_EQ(p.span.range(), (IntRange{0, morph ? 95 : 96})) << path.stringPath();
    toSysex += morph ? 0 : 1;
  }
  // 42 parameters less the two morph controls.
  EXPECT_EQ(toSysex, 40);
}

// A Send of a new global leaves the instrument in tune on its user performances.
TEST(JP8080Global, ANewGlobalIsInTuneOnTheUserBank) {
  const MultiBody& init = globalTruss().core.initBodyData;
  EXPECT_EQ(globalTruss().getValue(init, {sp::param, sp::tune}), 50);
  // The same tune value seen as text: the display is the value less 50, so the stored 50 reads
  // "0". The block truss is asked here, hence no param in the path.
  EXPECT_EQ(zv::testing::shown(jp8080GlobalParamWerk().truss()->parms.at({sp::tune}).span, 50), "0");
  EXPECT_EQ(globalTruss().getValue(init, {sp::param, sp::perf, sp::bank}), 1);
  EXPECT_EQ(globalTruss().getValue(init, {sp::param, sp::local}), 1);
}

}  // namespace JP8080GlobalTests
