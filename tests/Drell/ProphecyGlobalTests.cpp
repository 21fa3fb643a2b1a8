// The Prophecy's global settings: where each setting lives and what its edit sends, the dump,
// the value displays, and the settings the library ships.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyGlobalTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::Prophecy;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& global() { return *Global::patchTruss(); }

// Checks the pause of each message on the way and returns the bytes alone. No command gives an
// empty list, which the caller's size check reports.
std::vector<Bytes> sentForGlobal(const SynthPath& path, int value, const Bytes& body) {
  FakeEditor editor;
  std::vector<Bytes> out;
  const auto command = midiCommand(Global::midiOut(), PatchChange::paramsChange(SynthPathInts{{path, value}}), SysexBodyData::single(body),
                                   global(), editor);
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    EXPECT_DOUBLE_EQ(pause, 0.01);
    out.push_back(m.bytes());
  }
  return out;
}

}  // namespace

TEST(ProphecyGlobal, EditsLandInTheirBytesAndSendTheirNumbers) {
  EXPECT_EQ(Global::parms().size(), 765u);
  std::set<SynthPath> paths;
  for (const auto& parm : Global::parms()) paths.insert(parm.path);
  // As many distinct paths as settings means no two settings share a path, so none can hide
  // another in a lookup.
  EXPECT_EQ(paths.size(), 765u);
  EXPECT_EQ(Global::midiOut().throttle(), 50);

  struct Case {
    SynthPath path;
    int value;
    int b;
    std::uint8_t stored;   // the byte after the edit of a zero body
    Bytes numberAndValue;  // pL pH vL vH
  };
  // Numbers and values travel as two 7-bit halves, low first: {0x38, 0x01} is 56 + 128 = 184.
  // Negative values are 14-bit two's complement on the wire but a signed byte in the body: -12 is
  // sent as 0x74 0x7F and stored as 0xF4. Byte order does not always follow number order: bank hi
  // has number 192 at byte 181, bank lo has 193 at byte 180.
  for (const auto& c : std::vector<Case>{
           {{transpose}, -12, 1, 0xF4, {0x02, 0x00, 0x74, 0x7F}},
           {{channel}, 15, 176, 0x0F, {0x38, 0x01, 0x0F, 0x00}},
           {{bank, i(2), pgm, i(63)}, 5, 377, 0x05, {0x05, 0x03, 0x05, 0x00}},
           {{ctrl, i(95), transpose}, 97, 573, 97, {0x0D, 0x06, 0x61, 0x00}},
           {{bank, i(0), hi}, 1, 181, 0x01, {0x40, 0x01, 0x01, 0x00}},
           {{bank, i(0), lo}, 1, 180, 0x01, {0x41, 0x01, 0x01, 0x00}},
           {{delay, on}, 1, 6, 0x40, {0x0D, 0x00, 0x01, 0x00}},
           {{scale, key, i(127)}, -100, 146, 0x9C, {0x19, 0x01, 0x1C, 0x7F}},
       }) {
    SCOPED_TRACE(c.path.stringPath());
    // From a zero body the stored byte shows exactly the bits the edit set, such as 0x40 for delay
    // on, which lives in bit 6.
    Bytes body(Global::bodyCount, 0);
    global().setValue(body, c.path, c.value);
    EXPECT_EQ(body[static_cast<std::size_t>(c.b)], c.stored);
    const auto sent = sentForGlobal(c.path, c.value, body);
    ASSERT_EQ(sent.size(), 1u);
    Bytes expected{0xF0, 0x42, 0x30, 0x41, 0x41, 0x00};
    expected.insert(expected.end(), c.numberAndValue.begin(), c.numberAndValue.end());
    expected.push_back(0xF7);
    EXPECT_EQ(sent[0], expected);
  }

  // Bend send, receive and thru share byte 378.
  Bytes body(Global::bodyCount, 0);
  global().setValue(body, {bend, send}, 1);
  global().setValue(body, {bend, thru}, 1);
  global().setValue(body, {bend, rcv}, 2);
  // 0x0D is 1101 in binary: receive at 2 fills bits 1 and 2, and send and thru are the single bits
  // on either side. Receive is written last, so reading the other two back shows that it left them
  // alone.
  EXPECT_EQ(body[378], 0x0D);
  EXPECT_EQ(global().getValue(body, {bend, send}), 1);
  EXPECT_EQ(global().getValue(body, {bend, thru}), 1);
}

TEST(ProphecyGlobal, DumpReadsBackEveryByte) {
  for (std::uint32_t seed : {3u, 663u}) {
    std::mt19937 gen(seed);
    Bytes body(Global::bodyCount);
    for (auto& b : body) b = static_cast<std::uint8_t>(gen());
    const Bytes dump = global().fileData(body);
    // Six header bytes and the closing byte leave 656, which is 82 groups of eight and so 574 body
    // bytes. That agrees with byte 573, used above for controller 95.
    ASSERT_EQ(dump.size(), 663u);
    EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 6), (Bytes{0xF0, 0x42, 0x30, 0x41, 0x51, 0x00}));
    EXPECT_EQ(global().bodyData(dump), body) << seed;
  }
  EXPECT_TRUE(global().isValidSize(663));
  EXPECT_FALSE(global().isValidSize(662));
  EXPECT_FALSE(global().isValidSize(664));
  // Bytes 147 to 162 belong to no setting, yet the round trip above must still carry them
  // unchanged.
  for (const auto& parm : Global::parms()) EXPECT_TRUE(*parm.b < 147 || *parm.b > 162) << parm.path.stringPath();
}

TEST(ProphecyGlobal, ValueDisplays) {
  const auto byPath = Global::parms().parms();
  const auto& tuneIso = std::get<ParmSpan::IsoF>(byPath.at({sp::tune}).span.kind).iso;
  // The stored value counts tenths of a hertz from 440, so -100 to 100 spans 430 to 450. Going
  // back, 441.5 must give 15, within a small tolerance for float rounding.
  EXPECT_FLOAT_EQ(tuneIso.forward(-100), 430.0F);
  EXPECT_FLOAT_EQ(tuneIso.forward(0), 440.0F);
  EXPECT_FLOAT_EQ(tuneIso.forward(100), 450.0F);
  EXPECT_NEAR(tuneIso.backward(441.5F), 15.0F, 1e-3);
  // A value without a text gives "-", so a missing entry fails the comparison.
  const auto text = [&byPath](const SynthPath& path, int value) {
    const auto options = byPath.at(path).span.options();
    return options.contains(value) ? options.at(value) : std::string("-");
  };
  // The controller lists differ in how many entries precede CC0. Knobs have five, so CC95 is 100
  // and the list has 101 entries; velo has three, so CC0 is 3. A wrong offset would name the
  // neighbouring controller.
  EXPECT_EQ(byPath.at({knob, i(4), ctrl}).span.options().size(), 101u);
  EXPECT_EQ(text({knob, i(4), ctrl}, 100), "CC95");
  EXPECT_EQ(byPath.at({gate, ctrl}).span.options().size(), 99u);
  EXPECT_EQ(text({velo, ctrl}, 3), "CC0");
  EXPECT_EQ(byPath.at({extra, i(4)}).span.options().size(), 14u);
  EXPECT_EQ(text({extra, i(0)}, 13), "Wheel3 Hold");
  // Here bend and aftertouch take 0 and 1 and controller n is n + 2, which puts CC95 at 97.
  EXPECT_EQ(text({bend, transpose}, 0), "PBend");
  EXPECT_EQ(text({aftertouch, transpose}, 1), "ATouch");
  EXPECT_EQ(text({ctrl, i(3), transpose}, 97), "CC95");
  EXPECT_EQ(text({ctrl, i(3), rcv}, 2), "Intp");
  // Channels are stored from 0 and displayed from 1, so a stored 15 reads as 16. Transpose is a
  // plain number and has no texts.
  EXPECT_EQ(byPath.at({channel}).span.dispOff(), 1);
  EXPECT_EQ(byPath.at({transpose}).span.options().size(), 0u);
}

TEST(ProphecyGlobal, ShippedSettingsAreInRange) {
  const auto file = Drell::Rsrc::find("prophecy-global", "syx");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 663u);
  const Bytes body = global().bodyData(Bytes(file->begin(), file->end()));
  // The shipped file and the truss's initial body must be the same settings.
  EXPECT_EQ(body, global().core.initBodyData);
  EXPECT_EQ(global().getValue(body, {tune}), 0);
  EXPECT_EQ(global().getValue(body, {channel}), 0);
  for (const auto& parm : Global::parms()) {
    const int v = *global().getValue(body, parm.path);
    // Settings with texts are checked by membership, since a list of options may have gaps that a
    // test of its lowest and highest value would miss; the others are checked against their range.
    const bool ok = parm.span.isOptions() ? parm.span.options().contains(v) : parm.span.range().contains(v);
    EXPECT_TRUE(ok) << parm.path.stringPath() << " " << v;
  }
}

}  // namespace ProphecyGlobalTests
