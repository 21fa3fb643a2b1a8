// A dump recorded from the instrument by a MIDI monitor carries whatever else was played or
// turned meanwhile: the file is read for its sound dumps, the bytes between them passed over.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BlofeldAllBanks.h"
#include "Fennix/Blofeld/Blofeld.h"
#include "Fixtures/TempHome.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldCaptureTests {

using namespace zv;
namespace Blofeld = Fennix::Blofeld;

namespace {

constexpr std::size_t dumpSize = 392;

/// The dumps of `file` with 147 mod wheel messages (441 bytes) before the first dump and between
/// the following ones, and a stray 00 at the end.
Bytes captured(const Bytes& file) {
  Bytes out;
  int controllers = 0;
  for (std::size_t at = 0; at < file.size(); at += dumpSize) {
    if (controllers < 147 && (at / dumpSize) % 7 == 0) {
      const std::uint8_t value = controllers % 2 == 0 ? 0x7F : 0x00;
      out.insert(out.end(), {0xB0, 0x01, value});
      ++controllers;
    }
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + dumpSize));
  }
  out.push_back(0x00);
  return out;
}

}  // namespace

TEST(BlofeldCapture, AllSoundsWithControllersBetweenThemOpenAsTheSameSounds) {
  zv::testing::testApplication();
  zv::testing::TempHome home;
  const auto banks = BlofeldAllBanks::namedSounds(31);
  const Bytes file = BlofeldAllBanks::asSent(banks);
  const Bytes capture = captured(file);
  ASSERT_EQ(capture.size(), file.size() + 441 + 1);
  EXPECT_EQ(sysexFileMessages(capture), file);

  // One dump cut short: its bytes stay in the file, which then fits no bank.
  Bytes cut = capture;
  cut.erase(cut.begin() + 3 + 100, cut.begin() + 3 + 101 + 200);
  // Only controllers: nothing of the instrument's.
  const Bytes controllers = {0xB0, 0x01, 0x7F, 0xB0, 0x01, 0x00, 0x00};

  const auto folder = home.root() / "Lib";
  zv::testing::writeFile(folder / "Capture.syx", std::string(capture.begin(), capture.end()));
  zv::testing::writeFile(folder / "Cut.syx", std::string(cut.begin(), cut.end()));
  zv::testing::writeFile(folder / "Wheel.syx", std::string(controllers.begin(), controllers.end()));
  for (int b = 0; b < Blofeld::soundBanks; ++b) {
    SCOPED_TRACE(b);
    const auto truss = Blofeld::soundBankTruss(b);
    ZevudedovOutlineManager manager;
    manager.setURL(folder, truss, nullptr);
    const URLTree* listed = manager.rootItemTree()->subtree({"Capture.syx"});
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->type, URLTree::FileType::zevudedov);
    for (const char* refused : {"Cut.syx", "Wheel.syx"}) {
      const URLTree* node = manager.rootItemTree()->subtree({refused});
      ASSERT_TRUE(node) << refused;
      EXPECT_EQ(node->type, URLTree::FileType::unknown) << refused;
    }

    const auto opened = createBank(truss, folder / "Capture.syx");
    const auto& expected = banks[static_cast<std::size_t>(b)];
    ASSERT_EQ(static_cast<int>(opened->bodyData().size()), Blofeld::soundBankCount);
    int differing = 0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const Bytes* slot = opened->bodyData()[k].template get<Bytes>();
      if (!slot || *slot != expected[k]) ++differing;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(truss->getName(opened->anyBodyData(), 127), Blofeld::slotName(127, b));
    // Written back, it is that bank's own file, as from a clean dump.
    EXPECT_EQ(opened->fileData(), createBank(truss, file)->fileData());
  }
}

}  // namespace BlofeldCaptureTests
