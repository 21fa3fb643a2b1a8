/*
 * Checks the interface shared by the address-mapped werks: unwrapping a generic body into the
 * expected payload type, writing a body through a base pointer, and joining editor address maps. A
 * small werk with a single block stands for the implementations; it passes its body through the
 * type check and then frames the bytes as one message. A wrong body kind must therefore surface as
 * a typed error before any message is built, and the tests compare the error's text word for word.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace AnyVelkorSysexTrussWerkTests {

using namespace zv;
using namespace zv::sp;

using Werk = AnyVelkorSysexTrussWerk;
using Multi = SysexBodyData::Multi;

/// A single block of the JV framing: writes a byte row with one data-set message.
class BlockWerk : public AnyVelkorSysexTrussWerk {
 public:
  // The start is only reported back to callers. Writing uses the address passed to the call, so
  // the same block can be written anywhere.
  explicit BlockWerk(VelkorAddress start) : start_(start) {}
  std::shared_ptr<const SysexTruss> anyTruss() const override { return nullptr; }
  VelkorAddress start() const override { return start_; }
  VelkorAddress size() const override { return VelkorAddress(0x10); }
  const VelkorSysexTrussWerk& werk() const override { return werk_; }
  std::vector<MidiMessage> anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const override {
    // The check runs while the message's arguments are built, so a body that isn't a single byte
    // row throws and nothing is framed.
    return {werk_.sysexMsg(deviceId, address, bodyDataCheck<Bytes>(body))};
  }

 private:
  // The model byte 6A and a four-byte address give the header F0 41 <device> 6A 12 followed by the
  // address.
  VelkorSysexTrussWerk werk_{Bytes{0x6A}, 4};
  VelkorAddress start_;
};

/// The message of the body-type failure, or "" when the check passes.
std::string failure(const std::function<void()>& check) {
  // Only the sysex type error is caught. Any other exception leaves the helper and fails the test,
  // so it can't be mistaken for a pass.
  try {
    check();
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
    return e.msg();
  }
  return "";
}

TEST(AnyVelkorSysexTrussWerk, BodyDataCheckHandsOutThePayloadOfTheExpectedType) {
  const Multi multi{{{common}, Bytes{1, 2}}, {{sp::tone, i(0)}, Bytes{3}}};
  EXPECT_EQ(Werk::bodyDataCheck<Bytes>(SysexBodyData::single({1, 2, 3})), (Bytes{1, 2, 3}));
  EXPECT_EQ(Werk::bodyDataCheck<Multi>(SysexBodyData::multi(multi)), multi);
  // A bank holds wrapped bodies; the check unwraps each one and hands back plain rows in the
  // bank's order.
  EXPECT_EQ(Werk::bodyDataCheck<std::vector<Bytes>>(SysexBodyData::bank({SysexBodyData::single({1}), SysexBodyData::single({2})})),
            (std::vector<Bytes>{{1}, {2}}));
  EXPECT_EQ(Werk::bodyDataCheck<std::vector<Multi>>(SysexBodyData::bank({SysexBodyData::multi(multi)})), (std::vector<Multi>{multi}));
  EXPECT_EQ(Werk::bodyDataCheck<SysexBodyData::Json>(SysexBodyData::json({{"a", 1}})), (SysexBodyData::Json{{"a", 1}}));
  // An empty bank is an empty list of either kind.
  EXPECT_TRUE(Werk::bodyDataCheck<std::vector<Bytes>>(SysexBodyData::bank({})).empty());
  // With no element to show a kind, the same empty bank must satisfy both list types.
  EXPECT_TRUE(Werk::bodyDataCheck<std::vector<Multi>>(SysexBodyData::bank({})).empty());
}

TEST(AnyVelkorSysexTrussWerk, BodyDataCheckNamesBothTypesWhenItFails) {
  const auto single = SysexBodyData::single({1});
  const auto multi = SysexBodyData::multi({{{common}, Bytes{1}}});
  const auto singles = SysexBodyData::bank({single, single});
  const auto multis = SysexBodyData::bank({multi});
  // Elements of different kinds have no common type, so the message below reports this bank as
  // Array<Any>.
  const auto mixed = SysexBodyData::bank({single, multi});
  const auto json = SysexBodyData::json({{"a", 1}});
  const auto multiSysex = SysexBodyData::multiSysex({{{common}, single}});

  struct Case {
    // The checks capture the bodies above by reference, so they must run before those locals go
    // out of scope.
    std::function<void()> check;
    std::string message;
  };
  const std::string wrong = "Wrong bodyData type passed. Expected ";
  const Case cases[] = {
      {[&] { Werk::bodyDataCheck<Multi>(single); },
       wrong + "Dictionary<Array<SynthPathItem>, Array<UInt8>> but received Array<UInt8>"},
      {[&] { Werk::bodyDataCheck<Bytes>(multi); },
       wrong + "Array<UInt8> but received Dictionary<Array<SynthPathItem>, Array<UInt8>>"},
      {[&] { Werk::bodyDataCheck<std::vector<Multi>>(singles); },
       wrong + "Array<Dictionary<Array<SynthPathItem>, Array<UInt8>>> but received Array<Array<UInt8>>"},
      {[&] { Werk::bodyDataCheck<std::vector<Bytes>>(multis); },
       wrong + "Array<Array<UInt8>> but received Array<Dictionary<Array<SynthPathItem>, Array<UInt8>>>"},
      {[&] { Werk::bodyDataCheck<std::vector<Bytes>>(mixed); }, wrong + "Array<Array<UInt8>> but received Array<Any>"},
      {[&] { Werk::bodyDataCheck<Bytes>(singles); }, wrong + "Array<UInt8> but received Array<Array<UInt8>>"},
      {[&] { Werk::bodyDataCheck<Bytes>(json); }, wrong + "Array<UInt8> but received Dictionary<String, Int>"},
      {[&] { Werk::bodyDataCheck<SysexBodyData::Json>(multiSysex); },
       wrong + "Dictionary<String, Int> but received Dictionary<Array<SynthPathItem>, SysexBodyData>"},
      {[&] { Werk::bodyDataCheck<SysexBodyData::MultiSysex>(single); },
       wrong + "Dictionary<Array<SynthPathItem>, SysexBodyData> but received Array<UInt8>"},
  };
  // The text names the expected type first and the received one second; swapping them would fail
  // every case here.
  for (const auto& c : cases) EXPECT_EQ(failure(c.check), c.message);
  // The counterpart to the failures: a matching type yields the empty string, so the helper does
  // tell a pass from an error.
  EXPECT_EQ(failure([&] { Werk::bodyDataCheck<SysexBodyData::MultiSysex>(multiSysex); }), "");
}

TEST(AnyVelkorSysexTrussWerk, AWerkWritesItsBodiesThroughTheCommonInterface) {
  const std::shared_ptr<const Werk> block = std::make_shared<BlockWerk>(VelkorAddress(0x1000));
  const auto messages = block->anySysexData(SysexBodyData::single({0x05}), 0x10, block->start());
  ASSERT_EQ(messages.size(), 1u);
  // The address 0x1000 goes out as 00 00 10 00. The checksum covers address and data: 10 + 05 = 15
  // in hex, and 80 - 15 = 6B.
  EXPECT_EQ(*messages[0].sysexBytes(), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x00, 0x00, 0x10, 0x00, 0x05, 0x6B, 0xF7}));
  // An empty bank passes as either list type, but it is still not a byte row, so this werk refuses
  // it.
  EXPECT_THROW(block->anySysexData(SysexBodyData::bank({}), 0x10, block->start()), SysexTrussError);
}

TEST(AnyVelkorSysexTrussWerk, AddressMapsJoinInOrder) {
  // Three separate objects, because the werks are compared below by pointer and not by content.
  const std::shared_ptr<const Werk> a = std::make_shared<BlockWerk>(VelkorAddress(0)), b = std::make_shared<BlockWerk>(VelkorAddress(0x100)),
                                    c = std::make_shared<BlockWerk>(VelkorAddress(0x200));
  const VelkorEditorAddressMap first{{{voice}, VelkorAddress(0x03000000), a}, {{perf}, VelkorAddress(0x01000000), b}};
  const VelkorEditorAddressMap second{{{voice}, VelkorAddress(0x11000000), c}};
  // Joining appends the right map to the left one. Nothing is sorted or replaced, so the voice
  // entry of the second map lands at index 2 behind both entries of the first.
  const VelkorEditorAddressMap joined = first << second;
  ASSERT_EQ(joined.size(), 3u);
  // Entries with equal paths both stay, in order.
  EXPECT_EQ(joined[0].path, (SynthPath{voice}));
  EXPECT_EQ(joined[0].werk, a);
  // The entry's own address is kept, not the start of the werk it points to, which is 0x100 here.
  EXPECT_EQ(joined[1].address, VelkorAddress(0x01000000));
  EXPECT_EQ(joined[1].werk, b);
  EXPECT_EQ(joined[2].path, (SynthPath{voice}));
  EXPECT_EQ(joined[2].address, VelkorAddress(0x11000000));
  EXPECT_EQ(joined[2].werk, c);
  // The function form follows argument order too: with the maps swapped, the entry of the second
  // map comes first.
  EXPECT_EQ(merged(second, first).front().werk, c);
}

}  // namespace AnyVelkorSysexTrussWerkTests
