// The frame every Virus message shares, its dumps and checksums, and the coding of names.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <variant>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusSysexTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;

namespace {

FakeEditor editorWithDevice(int id) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, id}});
  return editor;
}

Bytes one(const ToMidiFn<Bytes>& fn, const Bytes& body, const AnySynthEditor* editor) { return joinedBytes(fn.call(body, editor)); }

std::uint8_t sum7(const Bytes& bytes, std::size_t lo, std::size_t hi) {
  unsigned sum = 0;
  for (std::size_t k = lo; k < hi; ++k) sum += bytes[k];
  return static_cast<std::uint8_t>(sum & 0x7F);
}

}  // namespace

TEST(VirusSysex, FrameCommandsRequestsAndDumps) {
  const FakeEditor device0 = editorWithDevice(0);
  const FakeEditor device10 = editorWithDevice(0x10);
  EXPECT_EQ(hexString(one(Access::virusCmd({0x72, 0x00, 0x05, 0x40}), {}, &device0)), "F0 00 20 33 01 00 72 00 05 40 F7");

  // Without a device id the request goes to every device; the reply awaited is the fetched
  // truss's file.
  FakeEditor noDevice;
  noDevice.trusses[SynthPath{patch}] = Access::VirusA::virusAVoiceTruss();
  const auto steps = fetchSteps(Access::virusFetch({0x35}), noDevice, SynthPath{patch});
  ASSERT_TRUE(steps);
  ASSERT_FALSE(steps->empty());
  const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&steps->front().kind);
  ASSERT_TRUE(request);
  EXPECT_EQ(hexString(request->message.bytes()), "F0 00 20 33 01 10 35 F7");
  ASSERT_TRUE(request->intent);
  const auto* awaited = std::get_if<RxMidi::FetchIntent::Eq>(&request->intent->kind);
  ASSERT_TRUE(awaited);
  EXPECT_EQ(awaited->count, 267);

  const auto dump = Access::virusSyx(ByteTransform::const_({0x10, 0x00, 0x40}));
  struct Case {
    const FakeEditor* editor;
    std::size_t bodySize;
    std::uint8_t deviceByte, checksum;
  };
  const Case cases[] = {{&device0, 256, 0x00, 0x50}, {&device10, 256, 0x10, 0x60}, {&device0, 100, 0x00, 0x50}, {nullptr, 300, 0x10, 0x60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bodySize);
    const Bytes msg = one(dump, Bytes(c.bodySize, 0), c.editor);
    ASSERT_EQ(msg.size(), 267u);
    EXPECT_EQ(hexString(Bytes(msg.begin(), msg.begin() + 9)),
              hexString(Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, c.deviceByte, 0x10, 0x00, 0x40}));
    EXPECT_EQ(msg[265], c.checksum);
    EXPECT_EQ(msg[266], 0xF7);
  }
  // A short body is sent padded with zeros; its own bytes first.
  Bytes shortBody(100, 0);
  shortBody[99] = 0x11;
  const Bytes padded = one(dump, shortBody, &device0);
  EXPECT_EQ(padded[108], 0x11);
  for (std::size_t k = 109; k <= 264; ++k) EXPECT_EQ(padded[k], 0) << k;

  std::mt19937 gen(175);
  Bytes ti(512);
  for (auto& b : ti) b = static_cast<std::uint8_t>(gen() & 0x7F);
  const Bytes two = one(Access::virusTISyx(ByteTransform::const_({0x10, 0x00, 0x40})), ti, &device10);
  ASSERT_EQ(two.size(), 524u);
  // Checksum 1 counts the device id, the command and page A; checksum 2 goes on over checksum 1
  // and page B.
  unsigned sum = 0x10 + 0x10 + 0x00 + 0x40;
  for (std::size_t k = 0; k < 256; ++k) sum += ti[k];
  EXPECT_EQ(two[265], sum & 0x7F);
  EXPECT_EQ(Bytes(two.begin() + 9, two.begin() + 265), Bytes(ti.begin(), ti.begin() + 256));
  EXPECT_EQ(Bytes(two.begin() + 266, two.begin() + 522), Bytes(ti.begin() + 256, ti.end()));
  EXPECT_EQ(two[522], sum7(two, 5, 522));
  EXPECT_EQ(two[523], 0xF7);
}

// The dumps are framed by hand; these are the frames described as joined transforms, the way
// their layout reads: what both give must be the same bytes for every body and device id.
TEST(VirusSysex, HandFramedDumpsAreTheFramesTheirLayoutDescribes) {
  const auto wrap = ByteTransform::concat({ByteTransform::const_({0xF0, 0x00, 0x20, 0x33, 0x01}),
                                           ByteTransform::e(EditorValueTransform::value(SynthPath{global}, SynthPath{deviceId}, 16)),
                                           ByteTransform::ident(), ByteTransform::const_({0xF7})});
  const auto device = ByteTransform::e(EditorValueTransform::value(SynthPath{global}, SynthPath{deviceId}, 16));
  const auto onePage = [&](const ByteTransform& command) {
    const auto body = ByteTransform::bytesRange(0, 255);
    return ToMidiFn<Bytes>::bt((command + body + ((device + command + body) >> ByteTransform::checksum())) >> wrap);
  };
  const auto twoPages = [&](const ByteTransform& command) {
    const auto pageA = ByteTransform::bytesRange(0, 255);
    const auto pageB = ByteTransform::bytesRange(256, 511);
    const auto sum1 = (device + command + pageA) >> ByteTransform::checksum();
    const auto sum2 = (device + command + pageA + sum1 + pageB) >> ByteTransform::checksum();
    return ToMidiFn<Bytes>::bt((command + pageA + sum1 + pageB + sum2) >> wrap);
  };
  // A fixed command, and one read from the body as some builders do.
  const ByteTransform commands[] = {ByteTransform::const_({0x10, 0x01, 0x7F}), ByteTransform::bytesRange(3, 5)};
  const FakeEditor editors[] = {editorWithDevice(0), editorWithDevice(0x10), editorWithDevice(0x7F), editorWithDevice(200)};
  std::mt19937 gen(218);
  for (const std::size_t size : {0, 1, 100, 255, 256, 300, 511, 512, 513, 600}) {
    Bytes body(size);
    for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
    for (const auto& command : commands) {
      for (const AnySynthEditor* editor : {static_cast<const AnySynthEditor*>(nullptr), static_cast<const AnySynthEditor*>(&editors[0]),
                                           static_cast<const AnySynthEditor*>(&editors[1]), static_cast<const AnySynthEditor*>(&editors[2]),
                                           static_cast<const AnySynthEditor*>(&editors[3])}) {
        SCOPED_TRACE(::testing::Message() << "body of " << size << (editor ? "" : ", no editor"));
        EXPECT_EQ(hexString(one(Access::virusSyx(command), body, editor)), hexString(one(onePage(command), body, editor)));
        EXPECT_EQ(hexString(one(Access::virusTISyx(command), body, editor)), hexString(one(twoPages(command), body, editor)));
      }
    }
  }
  // A device id no byte can hold is refused by both.
  const FakeEditor tooLarge = editorWithDevice(300);
  EXPECT_THROW(one(Access::virusSyx(commands[0]), Bytes(256, 0), &tooLarge), std::exception);
  EXPECT_THROW(one(Access::virusTISyx(commands[0]), Bytes(512, 0), &tooLarge), std::exception);
}

TEST(VirusSysex, NamesOverTenBytes) {
  const NamePackIso::Range range{2, 12};
  struct Case {
    std::string name;
    std::string bytes;  // the range as written
    std::string readBack;
  };
  const Case cases[] = {
      {"abc", "61 62 63 20 20 20 20 20 20 20", "abc"},
      {"Thirteen Char", "54 68 69 72 74 65 65 6E 20 43", "Thirteen C"},
      {"abc\xC3\xA9", "61 62 63 20 20 20 20 20 20 20", "abc"},
      {"\xC2\xA5\xE2\x86\x92\xE2\x86\x90", "5C 7E 7F 20 20 20 20 20 20 20", "\xC2\xA5\xE2\x86\x92\xE2\x86\x90"},
      {"\\~", "5C 7E 20 20 20 20 20 20 20 20", "\xC2\xA5\xE2\x86\x92"},
      // A letter with a combining accent is one character with no byte; CR LF is dropped too.
      {"ae\xCC\x81z\r\nq", "61 7A 71 20 20 20 20 20 20 20", "azq"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes body(14, 0xAA);
    Access::virusPackName(body, c.name, range);
    EXPECT_EQ(hexString(Bytes(body.begin() + 2, body.begin() + 12)), c.bytes);
    EXPECT_EQ(body[1], 0xAA);
    EXPECT_EQ(body[12], 0xAA);
    EXPECT_EQ(Access::virusUnpackName(body, range), c.readBack);
  }
  // The spaces before a name are part of it; those after it are padding.
  EXPECT_EQ(Access::virusUnpackName(Bytes{0x00, 0x20, 0x41, 0x42, 0x20, 0x00}, {0, 6}), " AB");
  Bytes small(8, 0x41);
  const Bytes before = small;
  Access::virusPackName(small, "abc", range);
  EXPECT_EQ(small, before);
  EXPECT_EQ(Access::virusUnpackName(small, range), "");
  EXPECT_EQ(Access::virusUnpackName(small, {-1, 4}), "");

  const auto iso = Access::virusNamePackIso({240, 250});
  Bytes voice(256, 0);
  iso.pack(voice, "Lead \xE2\x86\x92");
  EXPECT_EQ(iso.unpack(voice), "Lead \xE2\x86\x92");
  EXPECT_EQ(iso.byteRange, (NamePackIso::Range{240, 250}));
}

TEST(VirusSysex, FoldersLettersAndTitles) {
  const auto& dirs = Access::virusDirMap();
  EXPECT_EQ(dirs.size(), 4u);
  EXPECT_EQ(dirs.at(SynthPath{multi, bank}), "Multi Bank");
  EXPECT_EQ(dirs.at(SynthPath{part}), "Patch");
  EXPECT_EQ(Access::virusBankLetters().size(), 8u);
  EXPECT_EQ(Access::virusBankLetters()[2], "C");
  EXPECT_EQ(Access::virusPartTitle(0), "Part 1");
  EXPECT_EQ(Access::virusPartTitle(15), "Part 16");
}

}  // namespace VirusSysexTests
