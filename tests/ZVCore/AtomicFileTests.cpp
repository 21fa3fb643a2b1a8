// The one writer of files: whole or not at all, on a disk that fills up at any point of the
// write, and copies that never show half made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVCore/FileSizeLimit.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"

// Names of this file stay its own where test files are compiled together.
namespace AtomicFileTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;

namespace {

std::string pattern(std::size_t size, char seed) {
  std::string text(size, ' ');
  for (std::size_t n = 0; n < size; ++n) text[n] = static_cast<char>('a' + (n * 7 + static_cast<std::size_t>(seed)) % 26);
  return text;
}

}  // namespace

TEST(AtomicFile, AWriteTheDiskCannotTakeLeavesTheOldFileAndSaysWhy) {
  // The disk fills up inside the device's buffer (reported only when it goes out), past it
  // (reported by the write itself), and exactly at the new content's last byte.
  struct Case {
    std::string name;
    std::size_t newSize;
    rlim_t limit;
  };
  for (const Case& c :
       {Case{"inside the buffer", 3000, 100}, Case{"past the buffer", 200000, 70000}, Case{"at the last byte", 5000, 4999}}) {
    SCOPED_TRACE(c.name);
    TempHome home;
    const fs::path file = home.root() / "data.json";
    const std::string old = pattern(1200, 'x');
    ASSERT_EQ(replaceFileAtomically(file, old), std::nullopt);
    const std::string report = underFileSizeLimit(c.limit, [&] {
      auto failure = replaceFileAtomically(file, pattern(c.newSize, 'y'));
      return failure ? *failure : std::string("written");
    });
    EXPECT_EQ(report, "File too large");
    EXPECT_EQ(fileBytes(file), old);
    EXPECT_EQ(folderNames(home.root()), std::vector<std::string>{"data.json"}) << "no temporary file is left";
  }
}

TEST(AtomicFile, AWriteThatFitsReplacesTheFileWhole) {
  TempHome home;
  const fs::path file = home.root() / "data.syx";
  const Bytes data{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00, 0xF7};
  const std::string report = underFileSizeLimit(data.size(), [&] {
    auto failure = replaceFileAtomically(file, data);
    return failure ? *failure : std::string("written");
  });
  EXPECT_EQ(report, "written");
  EXPECT_EQ(fileBytes(file), std::string(data.begin(), data.end()));
  // Over a file, and where no file can be: the folder is a file.
  EXPECT_EQ(replaceFileAtomically(file, std::string("second")), std::nullopt);
  EXPECT_EQ(fileBytes(file), "second");
  const auto failure = replaceFileAtomically(file / "inside", std::string("x"));
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->empty());
  EXPECT_EQ(fileBytes(file), "second");
}

TEST(AtomicFile, ACopyIsWholeOrNothingAndNeverTakesATakenName) {
  TempHome home;
  const fs::path source = home.root() / "Set";
  fs::create_directories(source / "Inner");
  const std::string big = pattern(50000, 'b');
  std::ofstream(source / "Inner" / "bank.syx", std::ios::binary) << big;
  std::ofstream(source / "voice.syx", std::ios::binary) << "voice";
  fs::create_symlink("voice.syx", source / "link.syx");
  const fs::path into = home.root() / "Library";
  fs::create_directories(into);

  // The disk fills up part way through the copy: nothing shows in the library.
  const std::string report = underFileSizeLimit(20000, [&] {
    auto failure = copyToNewName(source, into / "Set");
    return failure ? *failure : std::string("copied");
  });
  EXPECT_EQ(report, "File too large");
  EXPECT_TRUE(folderNames(into).empty()) << folderNames(into).front();

  ASSERT_EQ(copyToNewName(source, into / "Set"), std::nullopt);
  EXPECT_EQ(fileBytes(into / "Set" / "Inner" / "bank.syx"), big);
  EXPECT_EQ(fileBytes(into / "Set" / "voice.syx"), "voice");
  EXPECT_EQ(fs::read_symlink(into / "Set" / "link.syx"), fs::path("voice.syx")) << "a link stays a link";
  EXPECT_EQ(folderNames(into), std::vector<std::string>{"Set"});

  // A name that is taken is refused, and what holds it stays.
  std::ofstream(into / "taken.syx", std::ios::binary) << "mine";
  const auto refused = copyToNewName(source / "voice.syx", into / "taken.syx");
  EXPECT_EQ(refused, "an item of that name already exists");
  EXPECT_EQ(fileBytes(into / "taken.syx"), "mine");
  EXPECT_EQ(folderNames(into), (std::vector<std::string>{"Set", "taken.syx"}));
}

}  // namespace AtomicFileTests
