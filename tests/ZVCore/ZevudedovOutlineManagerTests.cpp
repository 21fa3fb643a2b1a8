#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"

// Names of this file stay its own where test files are compiled together.
namespace ZevudedovOutlineManagerTests {

using namespace zv;
using namespace zv::testing;
using Type = URLTree::FileType;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Every event as "<will|did><+|-> <position> <parent>", the root's parent named "/".
struct Recorder : ZevudedovOutlineManagerDelegate {
  const ZevudedovOutlineManager* manager = nullptr;
  std::vector<std::string> events;
  std::string where(const URLTree& in) const { return &in == manager->rootItemTree() ? "/" : in.path(); }
  void willInsertItem(int at, URLTree& in) override { events.push_back("will+ " + std::to_string(at) + " " + where(in)); }
  void didInsertItem(int at, URLTree& in) override { events.push_back("did+ " + std::to_string(at) + " " + where(in)); }
  void willRemoveItem(int at, URLTree& in) override { events.push_back("will- " + std::to_string(at) + " " + where(in)); }
  void didRemoveItem(int at, URLTree& in) override { events.push_back("did- " + std::to_string(at) + " " + where(in)); }
  // What the musician is to be told, as "<renamed|trashed> <entry's name>: <cause>".
  std::vector<std::string> failures;
  void didFailToRename(const fs::path& item, const std::string&, const std::string& cause) override {
    failures.push_back("renamed " + item.filename().string() + ": " + cause);
  }
  void didFailToTrash(const fs::path& item, const std::string& cause) override {
    failures.push_back("trashed " + item.filename().string() + ": " + cause);
  }
};

std::string fileText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string voiceFile(const std::optional<std::string>& name = std::nullopt) {
  return fileText(createPatch(fixtureVoiceTruss(), std::nullopt, name)->fileData());
}

std::string bankFile() { return fileText(createBank(fixtureVoiceBankTruss())->fileData()); }

Names keysOf(const URLTree& node) { return node.keys().value_or(Names{}); }

// The watcher needs the application object before it is made.
struct ApplicationFirst {
  ApplicationFirst() { testApplication(); }
};

struct Library : ::testing::Test {
  ApplicationFirst application;
  TempHome home;
  fs::path folder = home.root() / "Lib";
  ZevudedovOutlineManager manager;
  Recorder recorder;

  Library() {
    recorder.manager = &manager;
    manager.setDelegate(&recorder);
    fs::create_directories(folder);
  }

  void open(std::shared_ptr<const SysexTruss> truss = fixtureVoiceTruss()) {
    manager.setURL(folder, std::move(truss), fixtureVoiceBankTruss());
  }
  URLTree& root() { return *manager.rootItemTree(); }
  URLTree& node(const Names& names) {
    URLTree* n = root().subtree(names);
    if (!n) throw std::runtime_error("no node " + names.back());
    return *n;
  }
  bool waitForEvents(std::size_t count) {
    return processEventsUntil([&] { return recorder.events.size() >= count; });
  }
};

}  // namespace

TEST_F(Library, EntriesAreKindedBySizeAloneAndHiddenOnesLeftOut) {
  ASSERT_EQ(voiceFile().size(), 163u);
  ASSERT_EQ(bankFile().size(), 4104u);
  fs::create_directories(folder / "Strings.syx");
  writeFile(folder / "notes.txt", voiceFile());
  writeFile(folder / "Set A.syx", bankFile());
  writeFile(folder / "readme.syx", "not sysex");
  writeFile(folder / ".hidden.syx", voiceFile());
  fs::create_directories(folder / ".cache");
  // A link is listed under its own name; its target only decides the kind.
  fs::create_symlink(folder / "notes.txt", folder / "link.syx");
  fs::create_symlink(folder / "gone.syx", folder / "dangling.syx");

  open();
  EXPECT_EQ(keysOf(root()), (Names{"Set A.syx", "Strings.syx", "dangling.syx", "link.syx", "notes.txt", "readme.syx"}));
  const std::pair<const char*, Type> kinds[] = {
      {"Strings.syx", Type::directory}, {"notes.txt", Type::zevudedov}, {"Set A.syx", Type::relatedBank},
      {"readme.syx", Type::unknown},    {"link.syx", Type::zevudedov},  {"dangling.syx", Type::unknown}};
  for (const auto& [name, type] : kinds) EXPECT_EQ(node({name}).type, type) << name;
  EXPECT_EQ(node({"link.syx"}).url(), folder / "link.syx");
  EXPECT_TRUE(root().indexed);
  EXPECT_FALSE(node({"Strings.syx"}).indexed) << "one level at a time";
  EXPECT_TRUE(recorder.events.empty()) << "listing is not reported";

  // Without a truss, only folders are told apart.
  open(nullptr);
  EXPECT_EQ(node({"notes.txt"}).type, Type::unknown);
  EXPECT_EQ(node({"Set A.syx"}).type, Type::unknown);
  EXPECT_EQ(node({"Strings.syx"}).type, Type::directory);
}

// A bank of another instrument can have the same size as this one's; a truss that tells its
// data apart by the bytes has its files of a fitting size read before they are listed.
TEST_F(Library, ATrussThatKnowsItsDataByItsBytesListsOnlyFilesThatHoldIt) {
  using T = ByteTransform;
  const auto formatIs09 = [](const Bytes& b) { return b.size() == 4104 && b[3] == 0x09; };
  const auto checked = std::make_shared<const SingleBankTruss>(SingleBankTruss::compact(CompactBankOptions{
      .patch = fixtureVoiceTruss(),
      .compact = fixturePackedVoiceTruss(),
      .patchCount = 32,
      .fileDataCount = 4104,
      .toMidiWrapper = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x09, 0x20, 0x00}), T::ident()),
      .fromMidiOffset = 6,
      .compactChunkSize = 128,
      .valid = ValidBundle{ValidSizeFn::size(4104), ValidDataFn::fn(formatIs09), ValidDataFn::fn(formatIs09)},
  }));
  ASSERT_TRUE(checked->validDataReadsBytes());
  EXPECT_FALSE(fixtureVoiceBankTruss()->validDataReadsBytes());
  std::string otherBank = bankFile();
  otherBank[3] = 0x04;
  writeFile(folder / "Own.syx", bankFile());
  writeFile(folder / "Other.syx", otherBank);

  manager.setURL(folder, checked, nullptr);
  EXPECT_EQ(node({"Own.syx"}).type, Type::zevudedov);
  EXPECT_EQ(node({"Other.syx"}).type, Type::unknown);
  // The same as the related bank of a voice folder.
  manager.setURL(folder, fixtureVoiceTruss(), checked);
  EXPECT_EQ(node({"Own.syx"}).type, Type::relatedBank);
  EXPECT_EQ(node({"Other.syx"}).type, Type::unknown);
  // A truss that goes by size lists both.
  open(fixtureVoiceBankTruss());
  EXPECT_EQ(node({"Other.syx"}).type, Type::zevudedov);
}

TEST_F(Library, ChildrenAreListedOnFirstRequestAndAMissingFolderIsEmpty) {
  writeFile(folder / "Pads" / "b.syx", voiceFile());
  writeFile(folder / "Pads" / "a.syx", voiceFile());
  open();
  URLTree& pads = node({"Pads"});
  EXPECT_EQ(pads.count(), 0);
  EXPECT_EQ(manager.childCount(pads), 2);
  EXPECT_EQ(manager.child(pads, 1).path(), "b.syx");
  EXPECT_TRUE(pads.indexed);

  ConsoleCapture console;
  manager.setURL(home.root() / "Nowhere", fixtureVoiceTruss(), nullptr);
  EXPECT_EQ(root().count(), 0);
  EXPECT_TRUE(console.lines().empty());
  // A file where a folder is expected cannot be listed.
  writeFile(home.root() / "plain", "x");
  manager.setURL(home.root() / "plain", fixtureVoiceTruss(), nullptr);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0].rfind("index(folderItem err: ", 0), 0u) << console.lines()[0];
}

TEST_F(Library, SettingTheSameFolderAgainRebuildsTheTree) {
  open();
  const URLTree* first = manager.rootItemTree();
  writeFile(folder / "Late.syx", voiceFile());
  open();
  EXPECT_NE(manager.rootItemTree(), first);
  EXPECT_EQ(keysOf(root()), Names{"Late.syx"});
  EXPECT_EQ(manager.presentedItemURL(), folder);
}

TEST_F(Library, NewFoldersTakeTheFirstFreeUntitledName) {
  open();
  manager.createFolder(root());
  EXPECT_TRUE(fs::is_directory(folder / "untitled folder"));
  fs::create_directories(folder / "untitled folder 2");
  writeFile(folder / "Arp.syx", voiceFile());
  open();
  manager.createFolder(root());
  EXPECT_TRUE(fs::is_directory(folder / "untitled folder 3"));
  EXPECT_EQ(keysOf(root()), (Names{"Arp.syx", "untitled folder", "untitled folder 2", "untitled folder 3"}));
  EXPECT_EQ(node({"untitled folder 3"}).type, Type::directory);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"will+ 0 /", "did+ 0 /", "will+ 3 /", "did+ 3 /"}));
}

TEST_F(Library, SavingWritesTheEscapedNameAndReplacesATakenOneQuietly) {
  open();
  // A bank keeps its whole name outside its bytes.
  auto bank = createBank(fixtureVoiceBankTruss(), std::nullopt, "Pad/Lead: 2");
  manager.save(*bank, root());
  const fs::path file = folder / "Pad-Lead- 2.syx";
  EXPECT_EQ(readFile(file), fileText(bank->fileData()));
  EXPECT_EQ(node({"Pad-Lead- 2.syx"}).type, Type::zevudedov) << "whatever its size says";
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"will+ 0 /", "did+ 0 /"}));

  auto changed = createPatch(fixtureVoiceTruss());
  changed->setValue({sp::algo}, 7);
  bank->setPatch(0, changed);
  manager.save(*bank, root());
  EXPECT_EQ(readFile(file), fileText(bank->fileData())) << "the bytes are replaced";
  EXPECT_NE(readFile(file), fileText(createBank(fixtureVoiceBankTruss())->fileData()));
  EXPECT_EQ(recorder.events.size(), 2u) << "and nothing is reported";
  EXPECT_EQ(keysOf(root()), Names{"Pad-Lead- 2.syx"});

  // Into a folder that does not exist any more: it is made again.
  writeFile(folder / "Sub" / "keep", "");
  open();
  fs::remove_all(folder / "Sub");
  manager.save(*bank, node({"Sub"}));
  EXPECT_EQ(readFile(folder / "Sub" / "Pad-Lead- 2.syx"), fileText(bank->fileData()));
}

TEST_F(Library, AFailedSaveInsertsNothingAndSaysWhy) {
  writeFile(folder / "plain.txt", "x");
  open();
  ConsoleCapture console;
  manager.save(*createPatch(fixtureVoiceTruss(), std::nullopt, "Lead"), node({"plain.txt"}));
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Error copying patch for editor: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Error saving patch: " + (folder / "plain.txt" / "Lead.syx").string(), 0), 0u) << lines[1];
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(node({"plain.txt"}).count(), 0);
}

TEST_F(Library, RenamingKeepsTheExtensionOfLibraryFilesAndRenamesThePatchInside) {
  writeFile(folder / "Lead.syx", voiceFile("Lead"));
  writeFile(folder / "Set.syx", bankFile());
  writeFile(folder / "readme.txt", "x");
  fs::create_directories(folder / "Strings");
  open();

  EXPECT_EQ(manager.rename(node({"Lead.syx"}), "Warm Pad"), "Lead") << "the tree follows the disk later";
  ASSERT_TRUE(fs::exists(folder / "Warm Pad.syx"));
  EXPECT_FALSE(fs::exists(folder / "Lead.syx"));
  EXPECT_EQ(createZevudedov(fixtureVoiceTruss(), bytes(folder / "Warm Pad.syx"))->name(), "Warm Pad");

  manager.rename(node({"Set.syx"}), "Set 2");
  EXPECT_EQ(readFile(folder / "Set 2.syx"), bankFile()) << "a bank keeps its bytes";
  manager.rename(node({"Strings"}), "Old.banks");
  EXPECT_TRUE(fs::is_directory(folder / "Old.banks"));
  manager.rename(node({"readme.txt"}), "readme");
  EXPECT_TRUE(fs::exists(folder / "readme"));

  // Then the disk events bring the tree in line: four removals and four insertions.
  ASSERT_TRUE(waitForEvents(16)) << recorder.events.size();
  EXPECT_EQ(keysOf(root()), (Names{"Old.banks", "Set 2.syx", "Warm Pad.syx", "readme"}));
  EXPECT_EQ(node({"Warm Pad.syx"}).type, Type::zevudedov);
  EXPECT_EQ(node({"Old.banks"}).type, Type::directory);
}

TEST_F(Library, RenamingRefusesBadNamesAndTakenOnes) {
  writeFile(folder / "Lead.syx", voiceFile("Lead"));
  writeFile(folder / "Bass.syx", voiceFile("Bass"));
  open();
  ConsoleCapture console;
  // The last one the file system itself refuses, for root too.
  const std::string tooLong(300, 'x');
  for (const std::string& bad : Names{"", ".", "..", "a/b", std::string("a\0b", 3), "Bass", tooLong}) {
    EXPECT_EQ(manager.rename(node({"Lead.syx"}), bad), "Lead");
  }
  EXPECT_EQ(console.lines().size(), 7u);
  EXPECT_EQ(console.lines()[5], "Cannot rename \"Lead.syx\" to \"Bass\": an item of that name already exists");
  EXPECT_EQ(console.lines()[6], "Cannot rename \"Lead.syx\" to \"" + tooLong + "\": File name too long");
  // Each refusal goes on to be said where the musician renamed it.
  ASSERT_EQ(recorder.failures.size(), 7u);
  EXPECT_EQ(recorder.failures[0], "renamed Lead.syx: not a valid name");
  EXPECT_EQ(recorder.failures[6], "renamed Lead.syx: File name too long");
  EXPECT_EQ(readFile(folder / "Bass.syx"), voiceFile("Bass")) << "the other file is untouched";
  EXPECT_EQ(readFile(folder / "Lead.syx"), voiceFile("Lead"));
}

TEST_F(Library, APatchThatCannotBeRereadKeepsItsBytesAfterARename) {
  // A truss whose parser refuses more than one message: the file holds two.
  auto options = fixtureVoiceOptions();
  options.fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    if (messages.size() > 1) throw ZVError::error("one voice per file");
    return Bytes(155, 0);
  });
  auto strict = std::make_shared<const SinglePatchTruss>("strict-voice", fixtureVoiceParms(), options);
  std::string twoMessages = "\xF0\x01\xF7";
  twoMessages += std::string(158, '\x00') + "\xF0\xF7";
  ASSERT_EQ(twoMessages.size(), 163u);
  writeFile(folder / "Odd.syx", twoMessages);
  open(strict);
  ConsoleCapture console;
  manager.rename(node({"Odd.syx"}), "Even");
  EXPECT_EQ(readFile(folder / "Even.syx"), twoMessages);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0], "Error renaming the patch in " + (folder / "Even.syx").string() + ": one voice per file");
}

TEST_F(Library, DeletingMovesToTheTrashAndReportsTheParent) {
  writeFile(folder / "Arp.syx", voiceFile());
  writeFile(folder / "Bass.syx", voiceFile());
  writeFile(folder / "Pads" / "Soft.syx", voiceFile());
  fs::create_directories(home.root() / "data");
  open();
  manager.deleteItem(node({"Bass.syx"}));
  EXPECT_FALSE(fs::exists(folder / "Bass.syx"));
  EXPECT_TRUE(fs::exists(home.root() / "data" / "Trash" / "files" / "Bass.syx"));
  manager.childCount(node({"Pads"}));
  manager.deleteItem(node({"Pads", "Soft.syx"}));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"will- 1 /", "did- 1 /", "will- 0 Pads", "did- 0 Pads"}));

  // Something that cannot be moved keeps its row, and the console says why.
  fs::remove(folder / "Arp.syx");
  ConsoleCapture console;
  manager.deleteItem(node({"Arp.syx"}));
  EXPECT_NE(root().child("Arp.syx"), nullptr);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0].rfind("Error moving to Trash: " + (folder / "Arp.syx").string() + ": ", 0), 0u);
  EXPECT_EQ(recorder.events.size(), 4u);
}

// A fresh account has no data folder yet: the trash is made there, for the user alone, and the
// file and its record go into it, where the desktop's own Trash finds them and can put the file
// back. Nothing lands in the folder the program was started from.
TEST_F(Library, TheTrashIsMadeInTheUsersDataFolderWhenItIsMissing) {
  writeFile(folder / "Bass.syx", voiceFile("Bass"));
  const fs::path started = home.root() / "started-here";
  fs::create_directories(started);
  const fs::path before = fs::current_path();
  fs::current_path(started);
  const fs::path data = home.root() / "data";
  ASSERT_FALSE(fs::exists(data));
  open();
  manager.deleteItem(node({"Bass.syx"}));
  fs::current_path(before);

  EXPECT_FALSE(fs::exists(folder / "Bass.syx"));
  EXPECT_EQ(root().child("Bass.syx"), nullptr);
  EXPECT_EQ(readFile(data / "Trash" / "files" / "Bass.syx"), voiceFile("Bass"));
  const std::string info = readFile(data / "Trash" / "info" / "Bass.syx.trashinfo");
  EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=")) << info;
  EXPECT_NE(info.find("Path=" + folder.string() + "/Bass.syx\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
  for (const fs::path& made : {data, data / "Trash", data / "Trash" / "files", data / "Trash" / "info"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  EXPECT_TRUE(fs::is_empty(started)) << "the trash fell back to the working folder";

  // Where it came from is written as in a URL, so that the desktop puts back a name that holds
  // "%" where it was.
  writeFile(folder / "Soft Pad 100%.syx", voiceFile("Soft"));
  manager.check(folder / "Soft Pad 100%.syx");
  manager.deleteItem(node({"Soft Pad 100%.syx"}));
  EXPECT_EQ(readFile(data / "Trash" / "files" / "Soft Pad 100%.syx"), voiceFile("Soft"));
  const std::string escaped = readFile(data / "Trash" / "info" / "Soft Pad 100%.syx.trashinfo");
  EXPECT_NE(escaped.find("\nPath=" + folder.string() + "/Soft%20Pad%20100%25.syx\n"), std::string::npos) << escaped;
  EXPECT_TRUE(recorder.failures.empty());
}

// Where no trash can be had (here the data folder is a file, which stops root too), nothing is
// deleted: the file stays on the disk and in the tree, and the musician is to be told why.
TEST_F(Library, WithoutATrashTheFileStaysAndTheFailureIsTold) {
  writeFile(folder / "Bass.syx", voiceFile("Bass"));
  writeFile(home.root() / "data", "a file where the data folder should be");
  const fs::path started = home.root() / "started-here";
  fs::create_directories(started);
  const fs::path before = fs::current_path();
  fs::current_path(started);
  open();
  ConsoleCapture console;
  manager.deleteItem(node({"Bass.syx"}));
  fs::current_path(before);

  EXPECT_EQ(readFile(folder / "Bass.syx"), voiceFile("Bass"));
  EXPECT_NE(root().child("Bass.syx"), nullptr);
  EXPECT_TRUE(recorder.events.empty());
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_TRUE(recorder.failures[0].starts_with("trashed Bass.syx: cannot make " + (home.root() / "data" / "Trash").string()))
      << recorder.failures[0];
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_TRUE(console.lines()[0].starts_with("Error moving to Trash: " + (folder / "Bass.syx").string() + ": cannot make "));
  EXPECT_TRUE(fs::is_empty(started));
}

TEST_F(Library, ChecksActOnlyWhereTheTreeAndTheDiskDisagree) {
  writeFile(folder / "Arp.syx", voiceFile());
  writeFile(folder / "Pads" / "Soft.syx", voiceFile());
  fs::create_directories(home.root() / "Lib2");
  open();
  // Not in the tree's reach, or nothing to do: a known file changed within its kind, a hidden
  // one, one outside the library (a sibling whose name begins the same), and one in a folder
  // not yet listed.
  writeFile(folder / "Arp.syx", voiceFile("OTHER"));
  writeFile(folder / ".hidden.syx", voiceFile());
  writeFile(home.root() / "Lib2" / "x.syx", voiceFile());
  writeFile(folder / "Pads" / "Warm.syx", voiceFile());
  for (const fs::path& url : {folder / "Arp.syx", folder / ".hidden.syx", home.root() / "Lib2" / "x.syx",
                              folder / "Pads" / "Warm.syx", folder / "Nope" / "x.syx", folder}) {
    manager.check(url);
  }
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(node({"Arp.syx"}).type, Type::zevudedov);

  // A known file whose content makes it another kind now: its row goes and comes back.
  writeFile(folder / "Arp.syx", bankFile());
  manager.check(folder / "Arp.syx");
  EXPECT_EQ(node({"Arp.syx"}).type, Type::relatedBank);
  writeFile(folder / "Bass.syx", voiceFile());
  manager.check(folder / "Bass.syx");
  fs::remove(folder / "Arp.syx");
  manager.check(folder / "Arp.syx");
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"will- 0 /", "did- 0 /", "will+ 0 /", "did+ 0 /", "will+ 1 /", "did+ 1 /", "will- 0 /", "did- 0 /"}));
  EXPECT_EQ(keysOf(root()), (Names{"Bass.syx", "Pads"}));
}

TEST_F(Library, ChangesBehindTheManagersBackReachTheDelegateInOrder) {
  writeFile(folder / "Arp.syx", voiceFile());
  writeFile(folder / "Pads" / "Soft.syx", voiceFile());
  open();
  manager.childCount(node({"Pads"}));
  ConsoleCapture console;

  writeFile(folder / "Bass.syx", voiceFile());
  ASSERT_TRUE(waitForEvents(2));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"will+ 1 /", "did+ 1 /"}));
  EXPECT_EQ(node({"Bass.syx"}).type, Type::zevudedov);

  // A rename is the old name leaving, then the new one arriving.
  fs::rename(folder / "Pads" / "Soft.syx", folder / "Pads" / "Hard.syx");
  ASSERT_TRUE(waitForEvents(6));
  EXPECT_EQ(std::vector<std::string>(recorder.events.begin() + 2, recorder.events.end()),
            (std::vector<std::string>{"will- 0 Pads", "did- 0 Pads", "will+ 0 Pads", "did+ 0 Pads"}));
  EXPECT_EQ(keysOf(node({"Pads"})), Names{"Hard.syx"});

  // A folder going takes its rows with it. Whether its own change is seen before its
  // parent's is up to the system; either way the folder's row goes last.
  fs::remove_all(folder / "Pads");
  ASSERT_TRUE(processEventsUntil([&] { return root().child("Pads") == nullptr; }));
  const std::vector<std::string> tail(recorder.events.begin() + 6, recorder.events.end());
  const std::vector<std::string> folderOnly{"will- 2 /", "did- 2 /"};
  const std::vector<std::string> rowsFirst{"will- 0 Pads", "did- 0 Pads", "will- 2 /", "did- 2 /"};
  EXPECT_TRUE(tail == folderOnly || tail == rowsFirst) << ::testing::PrintToString(tail);
  EXPECT_EQ(keysOf(root()), (Names{"Arp.syx", "Bass.syx"}));

  // A change to a known file that keeps its kind does nothing; a new file beside it is inserted.
  const std::size_t before = recorder.events.size();
  writeFile(folder / "Arp.syx", voiceFile("OTHER"));
  writeFile(folder / "Cello.syx", voiceFile());
  ASSERT_TRUE(waitForEvents(before + 2));
  processEventsUntil([] { return false; }, std::chrono::milliseconds(200));  // anything more on its way
  EXPECT_EQ(std::vector<std::string>(recorder.events.begin() + static_cast<std::ptrdiff_t>(before), recorder.events.end()),
            (std::vector<std::string>{"will+ 2 /", "did+ 2 /"}));
  EXPECT_EQ(node({"Arp.syx"}).type, Type::zevudedov);

  const auto lines = console.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "appeared: " + (folder / "Bass.syx").string()), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "deleted: " + (folder / "Pads" / "Soft.syx").string()), lines.end());
}

// The library's own writes count as seen: a new folder renamed before the watcher tells of it
// leaves under its first name and arrives under the second. A voice saved into it before it is
// listed enters no row yet; the folder's listing brings it in with the rest.
TEST_F(Library, AFolderMadeAndRenamedAtOnceIsListedUnderItsNewNameAndListsWhatWasSavedIntoIt) {
  open();
  manager.createFolder(root());
  manager.rename(node({"untitled folder"}), "Leads");
  ASSERT_TRUE(waitForEvents(6));
  EXPECT_EQ(keysOf(root()), Names{"Leads"});
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"will+ 0 /", "did+ 0 /", "will- 0 /", "did- 0 /", "will+ 0 /", "did+ 0 /"}));

  manager.save(*createPatch(fixtureVoiceTruss(), std::nullopt, "Brass"), node({"Leads"}));
  EXPECT_TRUE(fs::exists(folder / "Leads" / "Brass.syx"));
  EXPECT_EQ(recorder.events.size(), 6u);
  EXPECT_FALSE(node({"Leads"}).indexed);
  EXPECT_EQ(manager.childCount(node({"Leads"})), 1);
  EXPECT_EQ(node({"Leads", "Brass.syx"}).type, Type::zevudedov);
  // Listed now, it takes the next save as a row of its own.
  manager.save(*createPatch(fixtureVoiceTruss(), std::nullopt, "Organ"), node({"Leads"}));
  EXPECT_EQ(keysOf(node({"Leads"})), (Names{"Brass.syx", "Organ.syx"}));
  EXPECT_EQ(std::vector<std::string>(recorder.events.begin() + 6, recorder.events.end()),
            (std::vector<std::string>{"will+ 1 Leads", "did+ 1 Leads"}));
}

// A library folder no save has made yet is listed once another window's save makes it, two
// levels down, and a file written into it arrives as in any folder.
TEST_F(Library, AFolderMadeAfterItWasOpenedIsListedWithWhatItHolds) {
  const fs::path later = home.root() / "Module" / "Banks";
  manager.setURL(later, fixtureVoiceTruss(), fixtureVoiceBankTruss());
  EXPECT_EQ(root().count(), 0);
  writeFile(later / "First.syx", voiceFile());
  ASSERT_TRUE(waitForEvents(2));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"will+ 0 /", "did+ 0 /"}));
  EXPECT_EQ(node({"First.syx"}).type, Type::zevudedov);
  writeFile(later / "Second.syx", bankFile());
  ASSERT_TRUE(waitForEvents(4));
  EXPECT_EQ(node({"Second.syx"}).type, Type::relatedBank);

  // Pointed elsewhere, it no longer follows the old place.
  manager.setURL(home.root() / "Other" / "Voices", fixtureVoiceTruss(), nullptr);
  const std::size_t before = recorder.events.size();
  writeFile(later / "Third.syx", voiceFile());
  processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(recorder.events.size(), before);
  EXPECT_EQ(root().count(), 0);
}

TEST_F(Library, AFileWrittenInPiecesIsJudgedAgainAsItGrows) {
  fs::create_directories(folder / "Banks");
  open();
  manager.childCount(node({"Banks"}));
  const std::string bank = bankFile();
  // Written as a copy writes it: the file appears empty or half done, the rest comes later.
  struct Case {
    Names where;
    std::string name;
    std::string row;  // its position and parent, as the events name them
  };
  for (const auto& [where, name, row] : std::vector<Case>{{{}, "Copied.syx", "1 /"}, {{"Banks"}, "Halves.syx", "0 Banks"}}) {
    recorder.events.clear();
    fs::path file = folder;
    for (const auto& part : where) file /= part;
    file /= name;
    std::ofstream out(file, std::ios::binary);
    out << bank.substr(0, bank.size() / 2) << std::flush;
    ASSERT_TRUE(waitForEvents(2)) << name;
    Names path = where;
    path.push_back(name);
    EXPECT_EQ(node(path).type, Type::unknown) << name;
    out << bank.substr(bank.size() / 2) << std::flush;
    ASSERT_TRUE(processEventsUntil([&] { return node(path).type == Type::relatedBank; })) << name << " is a bank once complete";
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"will+ " + row, "did+ " + row, "will- " + row, "did- " + row, "will+ " + row, "did+ " + row}))
        << name;
  }

  // Replaced in one move by a file of another kind, and by a name that leaves the folder.
  recorder.events.clear();
  writeFile(home.root() / "incoming.syx", voiceFile());
  fs::rename(home.root() / "incoming.syx", folder / "Copied.syx");
  ASSERT_TRUE(processEventsUntil([&] { return node({"Copied.syx"}).type == Type::zevudedov; }));
}

}  // namespace ZevudedovOutlineManagerTests
