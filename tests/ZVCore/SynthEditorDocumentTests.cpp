/*
 * Checks how a document keeps its patches and banks in a JSON state file: reading it at the start,
 * writing it 500 ms after the last change, retrying a failed write and setting aside what can't be
 * read. Tests build a DocFixture whose clock runs both executors, send changes into a manager's
 * input, advance the time and then look at the file. Until the clock moves, a change reaches the
 * file just by a flush or by the end of the document, so the place of an expectation among these
 * steps matters. Saved bytes are compared with what the managers hold at that moment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/SynthEditorDocument.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthEditorDocumentTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;

namespace {

// These two are stored under the keys "_voice" and "_bank_1", by which the tests look their
// entries up.
const SynthPath voicePath{voice};
const SynthPath bankPath{bank, i(1)};

// Reads in binary mode so that texts can be compared byte for byte. A file that can't be opened
// gives an empty string, not an error.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary, so the text is flushed and the file closed before the function
// returns. Existing content is replaced.
void writeText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Tells a new file put in place of the old one from a file left alone: an equal number is read as
// "not written again". A missing file gives 0, and two zeros would compare equal, so callers first
// make sure that the file exists.
ino_t inode(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

/// The files next to `file` that were set aside.
std::vector<std::filesystem::path> setAside(const std::filesystem::path& file) {
  // What follows the prefix is left open, and a folder's entries come in no fixed order, so
  // callers check the number of results before they use the first.
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path().filename().string().starts_with(file.filename().string() + ".unreadable-")) out.push_back(entry.path());
  }
  return out;
}

// Declaration order matters here: `file` is built from `folder`, and both executors come from
// `clock`. In the reverse order of destruction the document goes while its executors and its
// folder still exist.
struct DocFixture {
  zv::testing::TempFolder folder;
  std::filesystem::path file = folder.path() / "state.json";
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  std::shared_ptr<BasicEditorTruss> truss = zv::testing::documentEditorTruss();
  std::shared_ptr<SynthEditorDocument> doc;
  /// What the document said of its failures, in order.
  std::vector<std::optional<std::string>> failures;

  std::shared_ptr<SynthEditorDocument> open() {
    // `file` and `truss` are read at this moment, so a test that wants others sets them before
    // opening. When a document is already open, the new one is created before the old one is
    // released, and a change still waiting in the old one is not in the file yet. Tests let the
    // write happen or reset `doc` before they open again.
    doc = SynthEditorDocument::create(
        {.stateFile = file,
         .editorTruss = truss,
         .mainExecutor = main,
         .ioExecutor = io,
         .saveFailureChanged = [this](const std::optional<std::string>& cause) { failures.push_back(cause); }});
    return doc;
  }
  // Looked up on each call, so it follows a reopened document. The cast gives null both for a path
  // without a manager and for a manager of another kind.
  std::shared_ptr<PatchStateManager> voiceManager() const {
    return std::dynamic_pointer_cast<PatchStateManager>(doc->sysexStateManager(voicePath));
  }
  std::shared_ptr<BankStateManager> bankManager() const { return std::dynamic_pointer_cast<BankStateManager>(doc->sysexStateManager(bankPath)); }
  void rename(const std::string& name) { voiceManager()->patchChangesInput().onNext({PatchChange::nameChange({}, name), true}); }
  void renameBank(const std::string& name) { bankManager()->bankChangesInput().onNext({BankChange::nameChange(name), true}); }
  // Reads the file again on each call. If there is no result, value() throws and ends the test,
  // where an empty map might hide the failure.
  EditorStateEntries saved() const { return readEditorState(file).value(); }
};

// The data of an object made from its truss alone, which is what a manager should hold when the
// file has nothing for its path.
Bytes initialFileData(const std::shared_ptr<const SysexTruss>& truss) { return createZevudedov(truss)->fileData(); }

TEST(SynthEditorDocument, StartsFromInitialObjectsAndWritesNothingUntilAChange) {
  DocFixture f;
  f.open();
  // Asserted, not just expected, because the lines below call through these pointers.
  ASSERT_NE(f.voiceManager(), nullptr);
  ASSERT_NE(f.bankManager(), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<CompositeStateManager>(f.doc->sysexStateManager({backup})), nullptr);
  // A path that the editor truss doesn't list has no manager, even when it looks like a neighbour
  // of one that does.
  EXPECT_EQ(f.doc->sysexStateManager({bank, i(2)}), nullptr);
  EXPECT_EQ(f.voiceManager()->patch()->fileData(), initialFileData(fixtureVoiceTruss()));
  EXPECT_EQ(f.bankManager()->bank()->fileData(), initialFileData(fixtureVoiceBankTruss()));

  // Elements that change nothing are not saved.
  f.voiceManager()->patchChangesInput().onNext({PatchChange::push(), true});
  f.voiceManager()->patchChangesInput().onNext({PatchChange::noop(), true});
  // A patch change with an empty map names no slot, so the bank's data stays as it was although
  // the kind of change could alter it.
  f.bankManager()->bankChangesInput().onNext({BankChange::patchChange({}), true});
  f.bankManager()->bankChangesInput().onNext({BankChange::push(), true});
  // Twenty times the usual delay, so a write scheduled by mistake would have happened by now.
  f.clock.advanceBy(10s);
  EXPECT_FALSE(std::filesystem::exists(f.file));
  // The end of a document writes a waiting change at once. That there is still no file shows that
  // none of the elements above was noted as a change.
  f.doc.reset();
  EXPECT_FALSE(std::filesystem::exists(f.file));
}

TEST(SynthEditorDocument, WritesOnceHalfASecondAfterTheLastChangeOfABurst) {
  DocFixture f;
  f.open();
  f.rename("FIRST");
  f.clock.advanceBy(200ms);
  f.renameBank("Second");
  // The clock now stands at 699 ms. The first change alone would have been written at 500 ms, but
  // the second, made at 200 ms, moved the write to 700 ms.
  f.clock.advanceBy(499ms);
  EXPECT_FALSE(std::filesystem::exists(f.file));
  f.clock.advanceBy(1ms);
  ASSERT_TRUE(std::filesystem::exists(f.file));
  const auto entries = f.saved();
  EXPECT_EQ(entries.at("_voice"), f.voiceManager()->patch()->fileData());
  EXPECT_EQ(entries.at("_bank_1"), f.bankManager()->bank()->fileData());

  // The file: a compact JSON object of Base64 texts by layout key, no entry for the backup.
  const std::string text = contents(f.file);
  const auto json = nlohmann::json::parse(text);
  // dump() without arguments adds no spaces and gives the keys in sorted order, so equality checks
  // both the compact form and the order of the keys.
  EXPECT_EQ(json.dump(), text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) {
    keys.push_back(key);
    EXPECT_TRUE(value.is_string());
  }
  // The bank's and the global's names are none of their data: each is kept beside it, and so is
  // whether the instrument has the bank.
  EXPECT_EQ(keys, (std::vector<std::string>{"_bank_1", "_bank_1#instrument", "_bank_1#name", "_global", "_global#name", "_voice"}));
}

// A bank keeps no name in its data: the name it was given (a library file's, loaded into its
// window) comes back with it at the next start. A file written before names were kept beside
// the data still reads, with the name a new bank has.
TEST(SynthEditorDocument, ABanksNameComesBackWithItsSlots) {
  DocFixture f;
  f.open();
  auto loaded = createBank(fixtureVoiceBankTruss());
  // The renamed patch is put back with setPatch, so the test holds whether or not patch() hands
  // out a copy.
  auto slot = loaded->patch(0);
  slot->setName("ROM VOICE");
  loaded->setPatch(0, slot);
  loaded->setName("rom1a");
  f.bankManager()->bankChangesInput().onNext({BankChange::replace(loaded), true});
  f.clock.advanceBy(500ms);
  EXPECT_EQ(f.saved().at("_bank_1"), loaded->fileData());
  // The name is stored as its plain characters, without padding or an end mark: five bytes for
  // five letters.
  EXPECT_EQ(f.saved().at("_bank_1#name"), Bytes({'r', 'o', 'm', '1', 'a'}));
  f.doc.reset();

  f.open();
  EXPECT_EQ(f.bankManager()->bank()->name(), "rom1a");
  EXPECT_EQ(f.bankManager()->bank()->patch(0)->name(), "ROM VOICE");
  EXPECT_EQ(f.voiceManager()->patch()->name(), createPatch(fixtureVoiceTruss())->name()) << "a patch's name is its data's";

  // Closed before the file is replaced by hand, so that the end of the old document can't touch
  // the new content.
  f.doc.reset();
  // There is no "_bank_1#name" here. The bank falls back to "Untitled", while the slot keeps "ROM
  // VOICE" because a patch's name is part of its data.
  writeEditorState(f.file, {{"_bank_1", loaded->fileData()}});
  f.open();
  EXPECT_EQ(f.bankManager()->bank()->name(), "Untitled");
  EXPECT_EQ(f.bankManager()->bank()->patch(0)->name(), "ROM VOICE");
}

TEST(SynthEditorDocument, EachWriteHoldsEveryPathAsItIsNowWhicheverChanged) {
  DocFixture f;
  f.open();
  // Taken before any change, so that it can be found in the first write, which only the voice
  // caused.
  const Bytes initialBank = f.bankManager()->bank()->fileData();
  f.rename("FIRST");
  f.clock.advanceBy(500ms);
  ASSERT_TRUE(std::filesystem::exists(f.file));
  EXPECT_EQ(f.saved().at("_bank_1"), initialBank);
  // Then only the bank, then only the voice: each write has both as they stand.
  for (const bool bank : {true, false}) {
    if (bank) f.bankManager()->bankChangesInput().onNext({BankChange::patchChange({{3, zv::testing::voiceNamed("THREE")}}), true});
    else f.rename("THIRD");
    f.clock.advanceBy(500ms);
    const auto entries = f.saved();
    EXPECT_EQ(entries.at("_voice"), f.voiceManager()->patch()->fileData()) << (bank ? "after the bank" : "after the voice");
    EXPECT_EQ(entries.at("_bank_1"), f.bankManager()->bank()->fileData()) << (bank ? "after the bank" : "after the voice");
  }
  // Without these two checks the loop would also pass if both changes had been ignored, since file
  // and managers would still agree.
  EXPECT_NE(f.saved().at("_bank_1"), initialBank);
  EXPECT_EQ(createPatch(fixtureVoiceTruss(), std::optional<Bytes>(f.saved().at("_voice")))->name(), "THIRD");
}

TEST(SynthEditorDocument, ADraggedControlIsWrittenOnceAfterItStops) {
  DocFixture f;
  f.open();
  for (int k = 0; k < 100; ++k) {
    f.voiceManager()->patchChangesInput().onNext({PatchChange::paramsChange(SynthPathInts{{{op, i(0), level}, k}}), true});
    // A hundred changes with 99 gaps of 20 ms end at 1980 ms. Each gap is shorter than 500 ms, so
    // each change starts the wait anew and the write falls at 2480 ms. There is no gap after the
    // last change, so the waits below count from it.
    if (k < 99) f.clock.advanceBy(20ms);
  }
  EXPECT_EQ(f.clock.elapsed(), 1980ms);
  f.clock.advanceBy(499ms);
  EXPECT_FALSE(std::filesystem::exists(f.file));
  f.clock.advanceBy(1ms);
  ASSERT_TRUE(std::filesystem::exists(f.file));
  const auto written = inode(f.file);
  f.clock.advanceBy(5s);
  EXPECT_EQ(inode(f.file), written);
  // The last value of the loop, so the single write holds the end of the drag and not its
  // beginning.
  EXPECT_EQ(createPatch(fixtureVoiceTruss(), std::optional<Bytes>(f.saved().at("_voice")))->value({op, i(0), level}), 99);
}

TEST(SynthEditorDocument, RestoresSavedPathsAndTheBackupFromThem) {
  DocFixture f;
  auto named = createPatch(fixtureVoiceTruss());
  named->setName("SAVED");
  // "_gone" belongs to no path of the truss and must not disturb the start. The bank has no entry
  // at all and therefore begins with its initial data.
  writeEditorState(f.file, {{"_voice", named->fileData()}, {"_gone", Bytes{1, 2, 3}}});
  f.open();
  EXPECT_EQ(f.voiceManager()->patch()->name(), "SAVED");
  EXPECT_EQ(f.bankManager()->bank()->fileData(), initialFileData(fixtureVoiceBankTruss()));

  auto slotPatch = createPatch(fixtureVoiceTruss());
  slotPatch->setName("SLOT7");
  f.bankManager()->bankChangesInput().onNext({BankChange::patchChange({{7, slotPatch}}), true});
  f.clock.advanceBy(500ms);
  EXPECT_EQ(f.saved().count("_gone"), 0u);  // keys of no path disappear at the next write

  f.open();
  EXPECT_EQ(f.bankManager()->bank()->patch(7)->name(), "SLOT7");
  // The backup has no entry of its own in the file. Its content is put together from the voice and
  // the bank, so both restored objects must show up in it.
  auto backupManager = std::dynamic_pointer_cast<CompositeStateManager>(f.doc->sysexStateManager({backup}));
  ASSERT_NE(backupManager, nullptr);
  const auto restored = backupManager->multiSysex();
  EXPECT_EQ(restored->getZevudedov(voicePath)->name(), "SAVED");
  EXPECT_EQ(restored->getZevudedov(bankPath)->fileData(), f.bankManager()->bank()->fileData());
}

TEST(SynthEditorDocument, AChangeIsWrittenWhenTheDocumentGoesFirst) {
  DocFixture f;
  f.open();
  zv::testing::Recorder<PatchStateManager::Output> voiceOut(f.voiceManager()->output(), f.clock);
  f.rename("LAST");
  // A subscriber that edits what it received changes nothing that is saved.
  voiceOut.last().object->setName("EDITED");
  // Well short of 500 ms, so the write found below can only come from the end of the document.
  f.clock.advanceBy(100ms);
  f.doc.reset();
  // The expected bytes come from a fresh patch, since the object that the subscriber received now
  // carries another name.
  EXPECT_EQ(f.saved().at("_voice"), [] {
    auto p = createPatch(fixtureVoiceTruss());
    p->setName("LAST");
    return p->fileData();
  }());
  // The debounce's write finds nothing left to do.
  const auto written = inode(f.file);
  // Passes the moment at which the delayed write was due, with the document already gone.
  f.clock.advanceBy(1s);
  EXPECT_EQ(inode(f.file), written);

  // So does a flush.
  f.open();
  f.rename("FLUSHED");
  // The clock isn't moved afterwards: the file has to be complete when flush() returns.
  f.doc->flush();
  auto flushed = createZevudedov(fixtureVoiceTruss(), std::optional<Bytes>(f.saved().at("_voice")));
  EXPECT_EQ(flushed->name(), "FLUSHED");
}

TEST(SynthEditorDocument, AChangeThatCouldNotBeWrittenIsWrittenOnceTheFileCanBe) {
  DocFixture f;
  // A file where the folder should be: no user, root neither, can write below it.
  const auto folder = f.folder.path() / "instance";
  writeText(folder, "not a folder");
  // Set before open(), which hands the path to the document.
  f.file = folder / "state.json";
  ConsoleCapture console;
  f.open();
  f.rename("ONE");
  f.clock.advanceBy(500ms);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_TRUE(console.lines()[0].starts_with("Editor state save failed: ")) << console.lines()[0];
  // Longer than the prefix alone, so the line also names a cause.
  EXPECT_GT(console.lines()[0].size(), std::string("Editor state save failed: ").size());
  // Another edit tries at once and fails the same way: nothing new to say.
  f.rename("TWO");
  f.clock.advanceBy(500ms);
  f.clock.advanceBy(SynthEditorDocument::saveRetryInterval * 3);
  EXPECT_EQ(console.lines().size(), 1u);

  // The folder comes back; no further edit is needed for the waiting one to be written.
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  // The three intervals above ended on an attempt, so the next one is a full interval away and one
  // millisecond less must still find no file.
  f.clock.advanceBy(SynthEditorDocument::saveRetryInterval - 1ms);
  EXPECT_FALSE(std::filesystem::exists(f.file)) << "not before the next attempt";
  f.clock.advanceBy(1ms);
  ASSERT_TRUE(std::filesystem::exists(f.file));
  // The retry writes the voice as it is now, not as it was when writing first failed.
  EXPECT_EQ(createZevudedov(fixtureVoiceTruss(), std::optional<Bytes>(f.saved().at("_voice")))->name(), "TWO");
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[1], "Editor state saved again: " + f.file.string());
  // Nothing is tried any more once written.
  const auto written = inode(f.file);
  f.clock.advanceBy(SynthEditorDocument::saveRetryInterval * 3);
  EXPECT_EQ(inode(f.file), written);
}

TEST(SynthEditorDocument, EachCauseOfAFailedWriteIsToldOnceUntilAWriteSucceeds) {
  DocFixture f;
  const auto folder = f.folder.path() / "instance";
  writeText(folder, "not a folder");
  f.file = folder / "state.json";
  ConsoleCapture console;
  f.open();
  f.rename("ONE");
  f.clock.advanceBy(500ms);
  f.rename("TWO");
  // The 500 ms bring the write for "TWO" and the interval after them a retry. Both fail for the
  // reason already told, so the list doesn't grow.
  f.clock.advanceBy(500ms + SynthEditorDocument::saveRetryInterval);
  ASSERT_EQ(f.failures.size(), 1u) << "two failed writes of one cause are one failure";
  ASSERT_TRUE(f.failures[0].has_value());
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Editor state save failed: " + *f.failures[0]});

  // A different cause is told again.
  std::filesystem::remove(folder);
  // The parent folder exists now, but a folder stands where the file itself should go, so writing
  // fails for another reason.
  std::filesystem::create_directories(f.file);
  f.rename("THREE");
  f.clock.advanceBy(500ms);
  ASSERT_EQ(f.failures.size(), 2u);
  ASSERT_TRUE(f.failures[1].has_value());
  EXPECT_NE(*f.failures[1], *f.failures[0]);
  EXPECT_EQ(console.lines().back(), "Editor state save failed: " + *f.failures[1]);

  // Written at last: the failure is over, and the same cause coming back is told again.
  std::filesystem::remove(f.file);
  // One interval brings the retry without a new edit. Its success is reported as an empty cause,
  // which is the third element.
  f.clock.advanceBy(SynthEditorDocument::saveRetryInterval);
  EXPECT_EQ(f.failures.size(), 3u);
  EXPECT_EQ(f.failures.back(), std::nullopt);
  std::filesystem::remove(f.file);
  std::filesystem::create_directories(f.file);
  f.rename("FOUR");
  f.clock.advanceBy(500ms);
  EXPECT_EQ(f.failures.size(), 4u);
  // The same obstacle as the second time gives the same text. It is told again because a
  // successful write came in between.
  EXPECT_EQ(f.failures.back(), f.failures[1]);

  // Closing tries once more, and says so whatever the cause: the change is lost now.
  const auto lines = console.lines().size();
  f.rename("FIVE");
  f.doc.reset();
  EXPECT_EQ(console.lines().size(), lines + 1);
}

TEST(SynthEditorDocument, PathTransformsFollowTheControllingValue) {
  DocFixture f;
  // The voice's own value decides where [extra] leads: 0 to the voice, 1 to the bank and anything
  // else nowhere.
  f.truss->pathTransforms()[{extra}] = EditorPathTransform::make({voice}, {algo}, [](int v) -> std::optional<SynthPath> {
    if (v == 0) return SynthPath{voice};
    if (v == 1) return SynthPath{bank, i(1)};
    return std::nullopt;
  });
  // A transform whose controlling patch has no manager leaves the path as it is.
  f.truss->pathTransforms()[{bank, i(1)}] = EditorPathTransform::make({tone}, {algo}, [](int) { return std::nullopt; });
  f.open();
  auto voices = f.voiceManager();
  auto set = [&](int v) { voices->patchChangesInput().onNext({PatchChange::paramsChange(SynthPathInts{{{algo}, v}}), false}); };
  set(0);
  // The same manager and not a second one for the same data, and without moving the clock: the
  // path is mapped at the time of the lookup.
  EXPECT_EQ(f.doc->sysexStateManager({extra}), voices);
  set(1);
  EXPECT_EQ(f.doc->sysexStateManager({extra}), f.doc->sysexStateManager({bank, i(1)}));
  // The bank's own transform would give nothing for any value, so a manager here shows that its
  // function wasn't used.
  EXPECT_NE(f.doc->sysexStateManager({bank, i(1)}), nullptr);
  set(2);
  EXPECT_EQ(f.doc->sysexStateManager({extra}), nullptr);
  EXPECT_EQ(f.doc->map({extra}), std::nullopt);
}

TEST(SynthEditorDocument, AnUnreadableFileIsMovedAsideAndNeverWrittenOver) {
  // Four ways to be unreadable: broken JSON, a text that is not Base64, a value that is not a
  // text, and a top level that is not an object.
  for (const std::string& text : {std::string("{"), std::string(R"({"_voice":"not base64!"})"), std::string(R"({"_voice":3})"),
                                  std::string("[]")}) {
    SCOPED_TRACE(text);
    DocFixture f;
    writeText(f.file, text);
    ConsoleCapture console;
    f.open();
    EXPECT_EQ(console.lines().size(), 1u);
    // The file is moved and not copied, so its place is free for the next write.
    EXPECT_FALSE(std::filesystem::exists(f.file));
    const auto aside = setAside(f.file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(contents(aside[0]), text);
    EXPECT_EQ(f.voiceManager()->patch()->fileData(), initialFileData(fixtureVoiceTruss()));

    f.rename("NEW");
    f.clock.advanceBy(500ms);
    // Checked again after a write, since that is the moment at which the old content could be
    // lost.
    EXPECT_EQ(contents(aside[0]), text);
    EXPECT_EQ(createZevudedov(fixtureVoiceTruss(), std::optional<Bytes>(f.saved().at("_voice")))->name(), "NEW");
  }
}

TEST(SynthEditorDocument, AnEntryItsTrussCannotParseIsKeptAsideBeforeItIsDropped) {
  DocFixture f;
  auto named = createPatch(fixtureVoiceTruss());
  named->setName("KEPT");
  // The file itself is in order here, as JSON and as Base64. Just the bytes of "_global" are
  // refused by the strict settings truss, so the other entry must still be used.
  writeEditorState(f.file, {{"_voice", named->fileData()}, {"_global", Bytes{0xF0, 0x7D, 0x02, 1, 2, 3, 4, 5, 0xF7}}});
  const std::string original = contents(f.file);
  ConsoleCapture console;
  f.open();
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("_global"), std::string::npos);
  EXPECT_EQ(f.voiceManager()->patch()->name(), "KEPT");
  auto settings = std::dynamic_pointer_cast<PatchStateManager>(f.doc->sysexStateManager({global}));
  EXPECT_EQ(settings->patch()->fileData(), initialFileData(zv::testing::strictSettingsTruss()));
  // Opening changes nothing on disk. The old content is put aside just before the first write that
  // would drop the refused entry.
  EXPECT_TRUE(setAside(f.file).empty());

  f.rename("NEXT");
  f.clock.advanceBy(500ms);
  const auto aside = setAside(f.file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(contents(aside[0]), original);
  // After the write the refused bytes are replaced by the initial data, so the copy put aside is
  // where they remain.
  EXPECT_EQ(f.saved().at("_global"), initialFileData(zv::testing::strictSettingsTruss()));
  // Only once.
  f.rename("AGAIN");
  f.clock.advanceBy(500ms);
  EXPECT_EQ(setAside(f.file).size(), 1u);
}

}  // namespace

}  // namespace SynthEditorDocumentTests
