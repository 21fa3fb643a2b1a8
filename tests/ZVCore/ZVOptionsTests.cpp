// The computer-keyboard option: stored in the user's settings file and published when set.

#include <gtest/gtest.h>

#include "Fixtures/TempHome.h"
#include "ZVCore/Modules/ZVOptions.h"

// Names of this file stay its own where test files are compiled together.
namespace ZVOptionsTests {

using namespace zv;
using zv::testing::readFile;
using zv::testing::TempHome;
using zv::testing::writeFile;

// One test: the published stream lives as long as the process.
TEST(ZVOptions, StoresPublishesAndReadsEditsWithoutPublishingThem) {
  TempHome home;
  const auto file = home.root() / "config" / "Zorvane" / "Zorvane.ini";
  EXPECT_EQ(ZVOptions::settingsFile(), file);
  EXPECT_FALSE(ZVOptions::computerMIDIKeyboardEnabled());

  std::vector<bool> seen;
  Disposable subscription = ZVOptions::computerMIDIKeyboardObservable().subscribe([&seen](const bool& v) { seen.push_back(v); });
  EXPECT_EQ(seen, std::vector<bool>{false});

  ZVOptions::setComputerMIDIKeyboardEnabled(true);
  EXPECT_TRUE(ZVOptions::computerMIDIKeyboardEnabled());
  EXPECT_NE(readFile(file).find("ComputerMIDIKeyboardOption=true"), std::string::npos) << readFile(file);
  ZVOptions::setComputerMIDIKeyboardEnabled(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true})) << "repeats are published";

  std::vector<bool> late;
  Disposable second = ZVOptions::computerMIDIKeyboardObservable().subscribe([&late](const bool& v) { late.push_back(v); });
  EXPECT_EQ(late, std::vector<bool>{true});

  writeFile(file, "[General]\nComputerMIDIKeyboardOption=false\n");
  EXPECT_FALSE(ZVOptions::computerMIDIKeyboardEnabled()) << "read afresh";
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true})) << "but not published";

  ZVOptions::setComputerMIDIKeyboardEnabled(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(late, (std::vector<bool>{true, false}));
}

}  // namespace ZVOptionsTests
