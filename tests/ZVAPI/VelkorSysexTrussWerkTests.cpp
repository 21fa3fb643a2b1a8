#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Fixtures/VelkorPrinters.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace VelkorSysexTrussWerkTests {

using namespace zv;
using zv::testing::FakeEditor;

constexpr VelkorAddress A(std::int64_t packed) { return VelkorAddress(packed); }

const VelkorSysexTrussWerk& jvWerk() {
  static const VelkorSysexTrussWerk werk(Bytes{0x6A}, 4);
  return werk;
}

const Bytes& sysexOf(const MidiMessage& m) {
  static const Bytes none;
  const Bytes* b = m.sysexBytes();
  return b ? *b : none;
}

/// The data bytes of a data-set message of the test werk.
Bytes dataOf(const MidiMessage& m) {
  const Bytes& b = sysexOf(m);
  const auto offset = static_cast<std::size_t>(jvWerk().parseOffset);
  if (b.size() < offset + 2) return {};
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(offset), b.end() - 2);
}

/// Address bytes, data bytes and checksum add up to 0 modulo 128, and the message ends in F7.
bool checksumHolds(const MidiMessage& m) {
  const Bytes& b = sysexOf(m);
  const auto first = static_cast<std::size_t>(jvWerk().dataSetHeaderCount);
  if (b.size() < first + 2 || b.back() != 0xF7) return false;
  int sum = 0;
  for (std::size_t k = first; k + 1 < b.size(); ++k) sum += b[k];
  return sum % 128 == 0;
}

/// A patch body whose byte k is k modulo 0x70, with byte 128 marked 0x77.
Bytes patchBody(std::size_t count) {
  Bytes body(count);
  for (std::size_t k = 0; k < count; ++k) body[k] = static_cast<std::uint8_t>(k % 0x70);
  if (count > 128) body[128] = 0x77;
  return body;
}

EditorValueTransform deviceIdSetting() { return EditorValueTransform::value({sp::deviceId}, {sp::deviceId}, VelkorDefaultDeviceId); }

TEST(VelkorSysexTrussWerk, Framing) {
  const auto& werk = jvWerk();
  EXPECT_EQ(werk.dataSetHeader(0x10), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12}));
  EXPECT_EQ(werk.dataSetHeaderCount, 5);
  EXPECT_EQ(werk.parseOffset, 9);
  EXPECT_EQ(werk.sysexMsgCount(A(0x10)), 27);
  EXPECT_EQ(werk.sysexMsgCount(A(0x101)), 140);  // 129 data bytes, not 257

  const VelkorSysexTrussWerk wide(Bytes{0x00, 0x01, 0x02, 0x03}, 4);
  EXPECT_EQ(wide.dataSetHeaderCount, 8);
  EXPECT_EQ(wide.parseOffset, 12);
  const VelkorSysexTrussWerk narrow(Bytes{0x16}, 3);
  EXPECT_EQ(narrow.parseOffset, 8);
  EXPECT_EQ(sysexOf(narrow.sysexMsg(0x10, A(0x01020304), Bytes{0x05})),
            (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x02, 0x03, 0x04, 0x05, 0x72, 0xF7}));
}

TEST(VelkorSysexTrussWerk, DataSetMessages) {
  const auto& werk = jvWerk();
  EXPECT_EQ(sysexOf(werk.sysexMsg(0x10, A(0x1000), Bytes{0x05})),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x00, 0x00, 0x10, 0x00, 0x05, 0x6B, 0xF7}));
  EXPECT_EQ(sysexOf(werk.dummySysex(Bytes{0x01, 0x02, 0x03})),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x7A, 0xF7}));
  EXPECT_EQ(werk.checksum(A(0x10203), Bytes{0x40, 0x7F}), 0x3B);

  // Reading back where a message writes.
  const Bytes message = sysexOf(werk.sysexMsg(0x10, A(0x03001234), Bytes{0x01}));
  EXPECT_EQ(werk.addressBytes(message), (Bytes{0x03, 0x00, 0x12, 0x34}));
  EXPECT_EQ(werk.address(message), A(0x03001234));
  const Bytes cut(message.begin(), message.begin() + 7);  // ends inside its address
  EXPECT_TRUE(werk.addressBytes(cut).empty());
  EXPECT_EQ(werk.address(cut), A(0));
  EXPECT_EQ(werk.address(Bytes{}), A(0));
}

TEST(VelkorSysexTrussWerk, MessagesStaySevenBitWhateverTheBodyHolds) {
  const auto& werk = jvWerk();
  // A default-packed 255 and an address literal with a stray top bit: both go out as their
  // low 7 bits, and the checksum, a sum modulo 128, still closes the message.
  const auto message = werk.sysexMsg(0x10, A(0x1080), Bytes{0xFF, 0x80, 0x05});
  EXPECT_EQ(sysexOf(message), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x00, 0x00, 0x10, 0x00, 0x7F, 0x00, 0x05, 0x6C, 0xF7}));
  EXPECT_TRUE(zv::testing::sevenBitInside(sysexOf(message)));
  EXPECT_TRUE(checksumHolds(message));

  // A device id is a data byte too; one that is not is refused, not sent.
  EXPECT_EQ(sysexOf(werk.sysexMsg(0x7F, A(0), Bytes{}))[2], 0x7F);
  for (const int bad : {-1, 0x80, 0xFF, 0x100}) {
    EXPECT_THROW(werk.sysexMsg(bad, A(0), Bytes{0x01}), APIError) << bad;
  }
}

TEST(VelkorSysexTrussWerk, ParameterChanges) {
  const auto& werk = jvWerk();
  const Bytes body = patchBody(300);
  const VelkorAddress start = A(0x03000000);
  const auto parm = [](std::optional<int> b, std::optional<int> p = std::nullopt, std::optional<PackIso> pack = std::nullopt) {
    Parm out;
    out.path = {sp::level};
    out.b = b;
    out.p = p;
    out.packIso = std::move(pack);
    return out;
  };

  struct Case {
    const char* what;
    Parm parm;
    std::optional<VelkorAddress> address;  // absent: no message
    Bytes data;
  };
  const Case cases[] = {
      {"b = -1 sends nothing", parm(-1), std::nullopt, {}},
      {"no b sends nothing", parm(std::nullopt), std::nullopt, {}},
      {"one byte at 0x7F", parm(0x7F), A(0x0300007F), {body[127]}},
      {"b = 0x100 is body byte 128", parm(0x100), A(0x03000100), {0x77}},
      {"two nibbles at 0x10 go as one message", parm(0x10, 2, VelkorMsbMultiPackIso(2)(A(0x10))), A(0x03000010), {16, 17}},
      {"two nibbles across a digit", parm(0x7F, 2, VelkorMsbMultiPackIso(2)(A(0x7F))), A(0x0300007F), {body[127], 0x77}},
      // Without a packing the value still spans its p nibble bytes, not just the high one.
      {"p = 2 without a packing", parm(0x10, 2), A(0x03000010), {16, 17}},
      {"p = 4 without a packing", parm(0x20, 4), A(0x03000020), {32, 33, 34, 35}},
      {"p = 1 is one byte", parm(0x10, 1), A(0x03000010), {16}},
      {"p = 0 is one byte", parm(0x10, 0), A(0x03000010), {16}},
      {"a packing of no bytes sends nothing", parm(0x10, std::nullopt, VelkorMsbMultiPackIso(0)(A(0x10))), std::nullopt, {}},
      {"bytes past the body send nothing", parm(0x300), std::nullopt, {}},
      {"a value running past the body sends nothing", parm(0x22B, 2), std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto messages = werk.paramSetData(body, 0x10, start, c.parm);
    if (!c.address) {
      EXPECT_TRUE(messages.empty());
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(werk.address(sysexOf(messages[0])), *c.address);
    EXPECT_EQ(dataOf(messages[0]), c.data);
    EXPECT_EQ(sysexOf(messages[0])[2], 0x10);
    EXPECT_TRUE(checksumHolds(messages[0]));
  }
}

TEST(VelkorSysexTrussWerk, ParameterAndNameBuildersAskTheEditorForTheDeviceId) {
  const auto& werk = jvWerk();
  const Bytes body = patchBody(300);
  Parm level;
  level.path = {sp::level};
  level.b = 0x100;
  const auto param = werk.paramSetData(deviceIdSetting(), A(0x03000000), level);
  const auto name = werk.nameSetData(deviceIdSetting(), A(0x03000000), NamePackIso::basic({130, 142}));

  // Without an editor, the default device.
  auto messages = param.call(body, nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(sysexOf(messages[0]),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x03, 0x00, 0x01, 0x00, 0x77, static_cast<std::uint8_t>((0x100 - 0x03 - 0x01 - 0x77) & 0x7F), 0xF7}));

  FakeEditor editor;
  editor.setPatch({sp::deviceId}, {{{sp::deviceId}, 17}});
  messages = param.call(body, &editor);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(sysexOf(messages[0])[2], 0x11);

  // A name at bytes 130-141 goes to start + 0x102, carrying those 12 bytes.
  messages = name.call(body, &editor);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(sysexOf(messages[0])[2], 0x11);
  EXPECT_EQ(werk.address(sysexOf(messages[0])), A(0x03000102));
  EXPECT_EQ(dataOf(messages[0]), Bytes(body.begin() + 130, body.begin() + 142));
  EXPECT_TRUE(checksumHolds(messages[0]));

  // A name at the start of the block goes to the block's start.
  messages = werk.nameSetData(deviceIdSetting(), A(0x03000000), NamePackIso::basic({0, 12})).call(body, nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(werk.address(sysexOf(messages[0])), A(0x03000000));
  EXPECT_EQ(dataOf(messages[0]).size(), 12u);
  // A body too short for the name sends nothing.
  EXPECT_TRUE(name.call(patchBody(140), nullptr).empty());

  // A device id setting that is no data byte fails the builder instead of sending.
  editor.setPatch({sp::deviceId}, {{{sp::deviceId}, 200}});
  EXPECT_THROW(param.call(body, &editor), APIError);
  EXPECT_THROW(name.call(body, &editor), APIError);
}

}  // namespace VelkorSysexTrussWerkTests
