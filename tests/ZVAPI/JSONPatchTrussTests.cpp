/*
 * Exercises settings kept as JSON: a body of text keys and whole numbers is written to message and
 * file bytes, read back, and reached value by value through paths. Messages and files hold the
 * same UTF-8 text, so one literal checks both directions. The reading tests call the static read
 * directly, and the others go through the two shared settings trusses. Reading reports malformed
 * data on the console, so the capture has to exist before the first read.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace JSONPatchTrussTests {

using namespace zv;
using namespace zv::sp;

namespace {
Bytes utf8Bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
}  // namespace

TEST(JSONPatchTruss, KeysWritingAndReading) {
  EXPECT_EQ(JSONPatchTruss::key({part, i(2), channel}), "part/2/channel");
  EXPECT_EQ(JSONPatchTruss::key({channel}), "channel");
  const auto& t = *ChannelSettingsTruss();
  const JsonBody body{{"channel", 3}};
  const auto msgs = t.toMidiFn.call(body, nullptr);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].bytes(), utf8Bytes(R"j({"channel":3})j"));
  EXPECT_EQ(t.fileData(body), utf8Bytes(R"j({"channel":3})j"));
  EXPECT_EQ(t.fromMidiFn.call(msgs), body);
  EXPECT_EQ(t.bodyData(utf8Bytes(R"j({"channel":3})j")), body);
}

TEST(JSONPatchTruss, MalformedDataReadsAsEmpty) {
  ConsoleCapture capture;
  EXPECT_TRUE(JSONPatchTruss::read({}).empty());
  EXPECT_TRUE(capture.lines().empty());  // no data is no fault
  // Each text fails on its own: no object at the top, a value that is text, an unclosed brace, a
  // fraction, and a number too large for a 32-bit int.
  for (const char* bad : {"null", R"j({"channel":"three"})j", "[1,2]", "{", R"j({"a":1.5})j", R"j({"a":99999999999})j"}) {
    EXPECT_TRUE(JSONPatchTruss::read(utf8Bytes(bad)).empty()) << bad;
  }
  EXPECT_EQ(capture.lines().size(), 6u);
  EXPECT_EQ(JSONPatchTruss::read(utf8Bytes(R"j({"a":2.0})j")), (JsonBody{{"a", 2}}));
}

TEST(JSONPatchTruss, OlderKeysAreMigrated) {
  EXPECT_EQ(JSONPatchTruss::read(utf8Bytes(R"j({"part/i(1)/channel":5,"global":2})j")), (JsonBody{{"part/1/channel", 5}, {"global", 2}}));
  // Only a whole number inside i(...) is unwrapped, so i(-3) becomes -3 while i() and i(x) stay as
  // they are.
  EXPECT_EQ(JSONPatchTruss::read(utf8Bytes(R"j({"part/i()/x":1,"part/i(x)/y":2,"p/i(-3)":3})j")),
            (JsonBody{{"part/i()/x", 1}, {"part/i(x)/y", 2}, {"p/-3", 3}}));
  // Where the older and the current form of one key meet, the current one wins.
  EXPECT_EQ(JSONPatchTruss::read(utf8Bytes(R"j({"part/i(1)/channel":5,"part/1/channel":6})j")), (JsonBody{{"part/1/channel", 6}}));
}

TEST(JSONPatchTruss, ValuesAndSettingsTrusses) {
  const auto& channel = *ChannelSettingsTruss();
  JsonBody body;
  EXPECT_EQ(channel.getValue(body, {sp::channel}), std::nullopt);
  channel.setValue(body, {sp::channel}, 7);
  EXPECT_EQ(channel.getValue(body, {sp::channel}), 7);
  EXPECT_EQ(body, (JsonBody{{"channel", 7}}));
  // A key without a parameter stays in the body but is left out of allValues.
  body["extra"] = 1;
  EXPECT_EQ(channel.allValues(body), (SynthPathInts{{{sp::channel}, 7}}));
  EXPECT_TRUE(channel.isValidFileData(Bytes(12345, 0)));
  EXPECT_TRUE(channel.isValidSize(0));
  EXPECT_EQ(channel.fileDataCount(), 0);
  EXPECT_FALSE(channel.getName(channel.sysexBodyData(body)));
  EXPECT_TRUE(channel.createEmptyBodyData().empty());
  EXPECT_TRUE(channel.core.initBodyData.empty());
  EXPECT_EQ(channel.displayId(), "Channel Settings");
  // Stored as 0 to 15 with an offset of 1 for display, so 0 stands for channel 1.
  EXPECT_EQ(channel.parm({sp::channel})->span.range(), (IntRange{0, 15}));
  EXPECT_EQ(channel.parm({sp::channel})->span.dispOff(), 1);
  const auto& device = *VelkorDeviceIdSettingsTruss();
  EXPECT_EQ(device.displayId(), "Device ID Settings");
  EXPECT_EQ(device.parm({deviceId})->span.range(), (IntRange{16, 31}));
  EXPECT_EQ(device.parm({deviceId})->span.dispOff(), 1);
  const auto r = device.randomize()[{deviceId}];
  ASSERT_TRUE(r);
  EXPECT_GE(*r, 16);
  EXPECT_LE(*r, 31);
}

}  // namespace JSONPatchTrussTests
