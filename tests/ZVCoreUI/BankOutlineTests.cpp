#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Fixtures/TempHome.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/AnyZevudedov.h"
#include "ZVAPI/SomeBankTruss.h"
#include "ZVCore/UI/Librarian/BankFileCache.h"

// Names of this file stay its own where test files are compiled together.
namespace BankOutlineTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;

namespace {

/// One 32-voice ROM bank of Debian's hexter package as the instrument sends it.
Bytes romBank(const char* name, std::size_t at) {
  std::ifstream in(fs::path(ZV_HEXTER_DIR) / name, std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (packed.size() < at + 4096) return {};
  return Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at + 4096)));
}

void writeBytes(const fs::path& file, const Bytes& data) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace

// A bank file is read once, and again only when it changes on disk.
TEST(BankOutline, BankFilesAreReadOnceUntilTheyChange) {
  const Bytes first = romBank("dx7_roms.dx7", 0), second = romBank("tx7_roms.dx7", 4096);
  ASSERT_FALSE(first.empty()) << "hexter is not installed";
  ASSERT_FALSE(second.empty());
  const std::shared_ptr<const BankTruss> truss = Omberly::DX7::Voice::bankTruss();
  TempHome home;
  const fs::path file = home.root() / "ROM 1.syx";
  writeBytes(file, first);

  BankFileCache cache;
  const auto bank = cache.bank(file, truss);
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->patchCount(), 32);
  EXPECT_EQ(bank->patch(0)->name(), "BRASS   1");
  EXPECT_EQ(cache.bank(file, truss), bank);

  // Same size, new bytes, a later time: the new voices show.
  writeBytes(file, second);
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  const auto again = cache.bank(file, truss);
  ASSERT_TRUE(again);
  EXPECT_NE(again, bank);
  EXPECT_EQ(again->fileData(), second);
}

TEST(BankOutline, FilesThatHoldNoBankGiveNone) {
  const std::shared_ptr<const BankTruss> truss = Omberly::DX7::Voice::bankTruss();
  const Bytes rom = romBank("dx7_roms.dx7", 0);
  ASSERT_FALSE(rom.empty());
  TempHome home;
  BankFileCache cache;
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"odd.syx", Bytes(1000, 0x10)},
      {"one voice.syx", Bytes(163, 0x10)},
      {"empty.syx", {}},
      {"twice.syx", [&] {
         Bytes b = rom;
         b.insert(b.end(), rom.begin(), rom.end());
         return b;
       }()},
  };
  for (const auto& k : cases) {
    writeBytes(home.root() / k.name, k.data);
    EXPECT_FALSE(cache.bank(home.root() / k.name, truss)) << k.name;
    EXPECT_FALSE(cache.holds(home.root() / k.name)) << k.name;
  }
  EXPECT_FALSE(cache.bank(home.root() / "missing.syx", truss));
  EXPECT_FALSE(cache.bank(home.root(), truss));  // a folder

  // A file that failed is tried again once it holds a bank.
  writeBytes(home.root() / "odd.syx", rom);
  fs::last_write_time(home.root() / "odd.syx", fs::last_write_time(home.root() / "odd.syx") + std::chrono::seconds(5));
  EXPECT_TRUE(cache.bank(home.root() / "odd.syx", truss));
}

}  // namespace BankOutlineTests
