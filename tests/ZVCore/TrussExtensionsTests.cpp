/*
 * Checks how a truss turns a file, raw bytes or a body into the matching object: a single patch, a
 * bank or a multi-part backup. The tests write dumps into a temporary folder, pass them through
 * createZevudedov or createPatch, and compare the name, the body and the bytes that fileData gives
 * back. A name held in the body wins over a given one or the file's, which serve formats that hold
 * none. The failing cases are unreadable paths, a file over the size limit, a body of the wrong
 * kind and a truss of unknown kind, which ends the process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace TrussExtensionsTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::fixturePackedVoiceTruss;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::smallMessage;
using zv::testing::smallTruss;
using zv::testing::TempFolder;

namespace {

// Wraps packed voices in six header bytes, a checksum over the voices alone and the closing 0xF7.
// For 4096 voice bytes that makes 4104, the bank size the backup test adds up. The fourth byte,
// 0x09, is also what that test's sorting function takes as the mark of a bank.
Bytes romDump(const Bytes& voices) {
  Bytes dump{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  dump.insert(dump.end(), voices.begin(), voices.end());
  dump.push_back(ToMidiFn<Bytes>::ombChecksum(voices));
  dump.push_back(0xF7);
  return dump;
}

}  // namespace

TEST(TrussExtensions, RealVoiceBanksReadFromFilesAndWriteBackByteForByte) {
  const TempFolder folder;
  const auto bankTruss = fixtureVoiceBankTruss();
  int banks = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/hexter")) {
    if (entry.path().extension() != ".dx7") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Walks the file in whole blocks of 4096 bytes, so 8192 bytes give two banks and a shorter
    // tail is passed over.
    for (std::size_t start = 0; start + 4096 <= raw.size(); start += 4096) {
      const Bytes voices(raw.begin() + static_cast<std::ptrdiff_t>(start), raw.begin() + static_cast<std::ptrdiff_t>(start + 4096));
      const Bytes dump = romDump(voices);
      // Each block goes to the same file name, which is why the expected bank name below is "Rom
      // 1" whatever the source file was called.
      const auto file = folder.write("Rom 1.syx", dump);
      const std::string where = entry.path().string() + " at " + std::to_string(start);

      const auto object = createZevudedov(bankTruss, file);
      const auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(object);
      ASSERT_NE(bank, nullptr) << where;
      EXPECT_EQ(bank->name(), "Rom 1") << where;
      EXPECT_EQ(bank->patchCount(), 32) << where;
      // The full dump is compared, so header and checksum must come back the same as well as the
      // voices.
      EXPECT_EQ(bank->fileData(), dump) << where;
      for (int k = 0; k < 32; ++k) {
        // The name as the packed voice holds it, in bytes 118-127.
        const Bytes packed(voices.begin() + k * 128, voices.begin() + (k + 1) * 128);
        const auto held = fixturePackedVoiceTruss()->getName(packed);
        ASSERT_TRUE(held.has_value());
        const auto slot = bank->patch(k);
        ASSERT_NE(slot, nullptr);
        // A voice with a blank name shows its place counted from one: slot 0 becomes "Patch 1".
        EXPECT_EQ(slot->name(), held->empty() ? "Patch " + std::to_string(k + 1) : *held) << where << " slot " << k;
      }
      ++banks;
    }
  }
  // Without this lower bound the test would pass with nothing checked if the folder held no
  // matching files.
  EXPECT_GE(banks, 13);  // the set-up installs the voice data these come from
}

TEST(TrussExtensions, FilesThatCannotBeRead) {
  const TempFolder folder;
  int parses = 0;
  // The parser counts its calls, which lets the test tell a file refused before parsing from one
  // that was parsed and then rejected.
  const auto counting = std::make_shared<const SinglePatchTruss>(
      "counting", Parms{},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::fn([&parses](const MidiMessages&) {
                                ++parses;
                                return Bytes(4, 0);
                              }),
                              .toMidi = ToMidiFn<Bytes>::const_({})});
  // Taken once the truss is built, so parses made during its construction do not count against the
  // file reads below.
  const int afterInit = parses;
  std::shared_ptr<const SysexTruss> truss = counting;

  // A missing file and a folder, which exists but cannot be read as a file, must give the same
  // error kind with the path as its message.
  for (const auto& path : {folder.path() / "Missing.syx", folder.path()}) {
    try {
      createZevudedov(truss, path);
      FAIL() << path;
    } catch (const SysexTrussError& e) {
      EXPECT_EQ(e.kind(), SysexTrussError::Kind::fileNotFound);
      EXPECT_EQ(e.msg(), path.string());
    }
    EXPECT_THROW(createPatch(counting, path), SysexTrussError);
  }
  EXPECT_EQ(parses, afterInit);

  // The largest incoming sysex is the largest file read; one byte more is refused by name.
  const auto largest = folder.write("Largest.syx", Bytes(maxIncomingSysexBytes, 0x00));
  EXPECT_EQ(bytes(largest).size(), maxIncomingSysexBytes);
  const auto tooLarge = folder.write("Too large.syx", Bytes(maxIncomingSysexBytes + 1, 0x00));
  try {
    createZevudedov(truss, tooLarge);
    FAIL() << "read a file past the limit";
  } catch (const ZVError& e) {
    // The message has to carry both the path and the limit, so that a user can tell which file was
    // refused and why.
    EXPECT_NE(e.msg().find(tooLarge.string()), std::string::npos) << e.msg();
    EXPECT_NE(e.msg().find(std::to_string(maxIncomingSysexBytes)), std::string::npos) << e.msg();
  }
  // An unchanged count shows the oversized file was turned away before its bytes reached the
  // parser.
  EXPECT_EQ(parses, afterInit);

  EXPECT_EQ(bytes(folder.write("Empty.syx", {})), Bytes{});
}

TEST(TrussExtensions, NamesFromFilesUnlessTheBodyHoldsOne) {
  const TempFolder folder;
  const auto nameless = smallTruss("nameless", false);
  const auto named = smallTruss("named", true);
  // The same bytes are read through both trusses. The one without a name field falls back to
  // "Brass" from the file, while the other finds "HORN" in the data.
  const Bytes data = smallMessage("HORN", 3).bytes();
  const auto brass = folder.write("Brass.syx", data);

  EXPECT_EQ(createZevudedov(nameless, brass)->name(), "Brass");
  EXPECT_EQ(createZevudedov(named, brass)->name(), "HORN");
  EXPECT_EQ(createPatch(nameless, brass)->name(), "Brass");
  EXPECT_EQ(createZevudedov(nameless, folder.write("a.b.syx", data))->name(), "a.b");
  // A name read blank is the patch's own: the file's name is not written into it.
  const auto blank = folder.write("Tuba.syx", smallMessage("", 3).bytes());
  const auto tuba = createZevudedov(named, blank);
  EXPECT_EQ(tuba->name(), "");
  // Comparing the bytes shows that the blank name stayed blank in the body too, and not just in
  // what name() answers.
  EXPECT_EQ(tuba->fileData(), smallMessage("", 3).bytes());

  const std::vector<std::pair<std::string, std::string>> names = {
      {"Brass.syx", "Brass"}, {"a.b.syx", "a.b"}, {"/x/y/Strings", "Strings"}, {"Bank 1.SYX", "Bank 1"}, {"x.tar.gz", "x.tar"}};
  // Just the last extension goes, in either case of letters: "x.tar.gz" gives "x.tar", and a path
  // without one gives its last component whole.
  for (const auto& [path, name] : names) EXPECT_EQ(nameFromURL(path), name) << path;
}

TEST(TrussExtensions, ObjectsFromNothingAndFromBodies) {
  // The initial object of each kind.
  const auto voice = createZevudedov(fixtureVoiceTruss());
  // The factory returns a general object, so the cast is what proves which concrete kind was made.
  ASSERT_NE(std::dynamic_pointer_cast<SysexPatch>(voice), nullptr);
  EXPECT_EQ(voice->anyBodyData(), fixtureVoiceTruss()->initSysexBodyData());

  const auto bank = std::dynamic_pointer_cast<SysexPatchBank>(createZevudedov(fixtureVoiceBankTruss()));
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->name(), "Untitled");
  EXPECT_EQ(bank->anyBodyData(), fixtureVoiceBankTruss()->initSysexBodyData());

  // The function sorts a message to its part by the fourth byte: 0x09 goes to the bank, anything
  // else to the voice. The length check must come first, since a message under four bytes has no
  // b[3] to read; it belongs to no part.
  const auto backupTruss = std::make_shared<const BackupTruss>(
      "synth", BackupTruss::AnyTrussMap{{{sp::voice}, fixtureVoiceTruss()}, {{sp::bank}, fixtureVoiceBankTruss()}},
      [](const Bytes& b) -> std::optional<SynthPath> {
        if (b.size() < 4) return std::nullopt;
        return b[3] == 0x09 ? SynthPath{sp::bank} : SynthPath{sp::voice};
      });
  const auto backup = std::dynamic_pointer_cast<MultiZevudedov>(createZevudedov(backupTruss));
  ASSERT_NE(backup, nullptr);
  EXPECT_EQ(backup->name(), "Backup");
  EXPECT_EQ(backup->anyBodyData(), backupTruss->initSysexBodyData());
  EXPECT_EQ(createMultiSysex(backupTruss, std::nullopt, "Saved")->name(), "Saved");

  // A backup written and read back.
  auto edited = *backup;
  auto part = std::dynamic_pointer_cast<AnySysexPatch>(edited.getZevudedov({sp::voice}));
  part->setValue({algo}, 30);
  part->setName("EDITED");
  // The changed part is handed back under its path before the file is made, so the test does not
  // depend on edits to the part reaching the backup by themselves.
  edited.setZevudedov(part, {sp::voice});
  const Bytes file = edited.fileData();
  // One voice message of 163 bytes and one bank message of 4096 + 8 bytes, with nothing between or
  // around them.
  EXPECT_EQ(file.size(), 163u + 4104u);
  const auto back = createZevudedov(backupTruss, file);
  // (The initial voices' blank names come back as blanks, so the bank is compared as bytes.)
  const auto backBody = *back->anyBodyData().get<MultiZevudedov::Body>();
  EXPECT_EQ(backBody.at({sp::voice}), edited.body().at({sp::voice}));
  EXPECT_EQ(std::dynamic_pointer_cast<AnySysexPatch>(std::dynamic_pointer_cast<MultiZevudedov>(back)->getZevudedov({sp::voice}))->value({algo}), 30);
  EXPECT_EQ(back->fileData(), file);

  // From a body: rebuilt from its own messages, so a name in the body wins.
  auto renamed = *std::dynamic_pointer_cast<SysexPatch>(voice);
  // The rename is made on a copy of the initial voice, whose own body stays as it was.
  renamed.setName("INSIDE");
  EXPECT_EQ(createZevudedov(fixtureVoiceTruss(), renamed.anyBodyData(), "Given")->name(), "INSIDE");
  // This format has no name in its five bytes, so the given name is kept by the object instead.
  EXPECT_EQ(createZevudedov(smallTruss("nameless", false), SysexBodyData::single(Bytes(5, 1)), "Given")->name(), "Given");

  try {
    createZevudedov(fixtureVoiceTruss(), SysexBodyData::json({}), std::nullopt);
    FAIL() << "a settings body made a voice";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
    // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
    // wording for the received type open.
    EXPECT_EQ(e.msg().rfind("Bad bodyData type passed. Expected bytes but received ", 0), 0u) << e.msg();
  }
}

TEST(TrussExtensions, PasteboardTypes) {
  const auto spaced = smallTruss("a b c", true);
  // Spaces turn into hyphens, and the type for a name is the same string with "-name" added.
  EXPECT_EQ(pasteboardType(*spaced), "com.mrkwl.zevudedov.a-b-c");
  EXPECT_EQ(pasteboardNameType(*spaced), "com.mrkwl.zevudedov.a-b-c-name");
  EXPECT_EQ(pasteboardType(*fixtureVoiceBankTruss()), "com.mrkwl.zevudedov.fixture-voice.bank");
}

TEST(TrussExtensionsDeathTest, TrussesOfNoKnownKindStopTheProgram) {
  // A truss that is neither a patch, a bank nor a multi-part truss.
  class Odd : public TrussBase<Bytes, SysexTruss> {
   public:
    // The id is set because the fatal message ends with it, and the expected text below looks for
    // "odd".
    Odd() : TrussBase(ToMidiFn<Bytes>::const_({}), FromMidiFn<Bytes>::const_({})) { core.displayId = "odd"; }
    SysexBodyData sysexBodyData(const Bytes& b) const override { return SysexBodyData::single(b); }
    // A body of another kind yields nullopt here, since get gives a null pointer when the body
    // does not hold bytes.
    std::optional<Bytes> typedBody(const SysexBodyData& b) const override {
      const auto* p = b.get<Bytes>();
      return p ? std::optional<Bytes>(*p) : std::nullopt;
    }
    std::string bodyTypeName() const override { return "bytes"; }
  };
  const auto odd = std::make_shared<const Odd>();
  // The statement runs in a child process, so the console sink it installs does not stay behind
  // for later tests.
  EXPECT_DEATH(
      {
        // A death test only sees the standard error stream.
        setConsoleSink([](std::string_view line) {
          // The line is a string_view and need not end in a null character, hence fwrite with an
          // explicit length.
          std::fwrite(line.data(), 1, line.size(), stderr);
          std::fputc('\n', stderr);
        });
        createZevudedov(odd);
      },
      "createZevudedov: unknown truss type: odd");
}

}  // namespace TrussExtensionsTests
