// Every kind of file the runtime writes, written on a disk that takes no more bytes: the file
// that was there stays byte for byte, nothing is left beside it, and the failure is reported
// where the writer reports failures (an exception, or a console line).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/FileSizeLimit.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"
#include "ZVCore/Modules/MidiMapSetupDocument.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

// Names of this file stay its own where test files are compiled together.
namespace FullDiskWriteTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

/// Far below every file written here: each write needs more.
constexpr rlim_t tinyDisk = 16;

/// The console lines printed while `write` runs, one per line.
std::string printedBy(const std::function<void()>& write) {
  ConsoleCapture console;
  write();
  std::string out;
  for (const auto& line : console.lines()) out += line + "\n";
  return out;
}

/// What a full disk leaves: the old bytes and the folder's names as they were.
void expectUntouched(const fs::path& file, const std::string& before, const std::vector<std::string>& namesBefore) {
  EXPECT_EQ(fileBytes(file), before) << "the old file is replaced by " << fileBytes(file).size() << " bytes";
  EXPECT_EQ(folderNames(file.parent_path()), namesBefore) << "nothing is left beside it";
}

// The watcher of the library needs the application object before it is made.
struct ApplicationFirst {
  ApplicationFirst() { testApplication(); }
};

}  // namespace

TEST(FullDisk, EditorStateKeepsTheOldFileAndThrowsTheCause) {
  TempHome home;
  const fs::path file = home.root() / "state.json";
  // A state smaller than the file buffer: the whole write sits in the buffer until commit.
  writeEditorState(file, {{"_voice", Bytes(300, 0x11)}, {"_bank_1", Bytes(900, 0x22)}});
  const std::string before = fileBytes(file);
  const auto names = folderNames(home.root());
  const std::string report = underFileSizeLimit(tinyDisk, [&] {
    writeEditorState(file, {{"_voice", Bytes(400, 0x33)}, {"_bank_1", Bytes(1000, 0x44)}});
    return std::string("written");
  });
  EXPECT_EQ(report, "threw: File too large");
  expectUntouched(file, before, names);
}

TEST(FullDisk, ModuleListKeepsTheOldFileAndThrowsTheCause) {
  TempHome home;
  const fs::path file = home.root() / "_modules.json";
  SynthModuleManager::writeItems({SynthModuleItem::init("0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "Studio DX", "omberly.dx7")}, file);
  const std::string before = fileBytes(file);
  const auto names = folderNames(home.root());
  const std::string report = underFileSizeLimit(tinyDisk, [&] {
    SynthModuleManager::writeItems({SynthModuleItem::init("0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "Studio DX", "omberly.dx7"),
                                    SynthModuleItem::init("5B0C2D61-9A3E-4F7B-8C12-6E4D3A2B1F00", "Rack", "omberly.tx802")},
                                   file);
    return std::string("written");
  });
  EXPECT_EQ(report, "threw: File too large");
  expectUntouched(file, before, names);
}

TEST(FullDisk, PreferencesKeepTheOldFileAndPrintTheCause) {
  TempHome home;
  VirtualScheduler scheduler;
  auto manager = std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{
      .folder = ZVPrefsManager::defaultFolder(), .main = scheduler.executor("main"), .io = scheduler.executor("io")});
  manager->handle(ZVPrefsManager::Action::setAppearance(ZVAppearance::dark));
  scheduler.advanceBy(1s);
  const fs::path file = manager->prefsFileURL().value();
  const std::string before = fileBytes(file);
  ASSERT_FALSE(before.empty());
  const auto names = folderNames(file.parent_path());
  manager->handle(ZVPrefsManager::Action::setAppearance(ZVAppearance::light));
  const std::string report = underFileSizeLimit(tinyDisk, [&] { return printedBy([&] { manager->flush(); }); });
  EXPECT_EQ(report, "Preferences save failed: File too large\n");
  expectUntouched(file, before, names);
}

TEST(FullDisk, MidiMapsKeepTheOldFileAndPrintTheCause) {
  TempHome home;
  const fs::path file = home.root() / "instance" / "midiMap.json";
  const SynthPath patch{sp::patch};
  MidiMapSetupDocument document(file, {patch});
  auto& setup = *document.setup(patch);
  setup.handle(MidiMapSetup::Action::addMap(
      MidiMap{{MidiControl::cc(0, 7), MidiMap::Input::Encoding::absCoarse, {0, 127}}, SynthPath{sp::level}, {0, 99}}));
  const std::string before = fileBytes(file);
  ASSERT_FALSE(before.empty());
  const auto names = folderNames(file.parent_path());
  const std::string report = underFileSizeLimit(tinyDisk,
                                                [&] { return printedBy([&] { setup.handle(MidiMapSetup::Action::setEnabled(false)); }); });
  EXPECT_EQ(report, "MIDI map save failed: File too large\n");
  expectUntouched(file, before, names);
}

TEST(FullDisk, ALibrarySaveOverAFileKeepsItAndPrintsTheCause) {
  ApplicationFirst application;
  TempHome home;
  const fs::path folder = home.root() / "Lib";
  fs::create_directories(folder);
  ZevudedovOutlineManager manager;
  manager.setURL(folder, fixtureVoiceTruss(), fixtureVoiceBankTruss());
  auto lead = createPatch(fixtureVoiceTruss(), std::nullopt, "Lead");
  manager.save(*lead, *manager.rootItemTree());
  const fs::path file = folder / "Lead.syx";
  const std::string before = fileBytes(file);
  ASSERT_FALSE(before.empty());
  const auto names = folderNames(folder);
  lead->setValue({sp::algo}, 7);
  const std::string report = underFileSizeLimit(tinyDisk, [&] { return printedBy([&] { manager.save(*lead, *manager.rootItemTree()); }); });
  EXPECT_EQ(report, "Error saving patch: " + file.string() + ": File too large\n");
  expectUntouched(file, before, names);
}

}  // namespace FullDiskWriteTests
