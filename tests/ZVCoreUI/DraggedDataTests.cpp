#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QMimeData>
#include <QUrl>

#include "Fixtures/TempHome.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Windows/DraggedZevudedov.h"
#include "WindowFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace DraggedDataTests {

using namespace zv;
using zv::testing::TempHome;
using zv::testing::writeFile;

namespace {

/// A voice whose display identifier has a blank in it.
std::shared_ptr<const SinglePatchTruss> spacedVoiceTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("TX802 Voice", zv::testing::fixtureVoiceParms(),
                                                                     zv::testing::fixtureVoiceOptions());
  return truss;
}

QList<QUrl> urlsOf(const std::filesystem::path& file) { return {QUrl::fromLocalFile(QString::fromStdString(file.string()))}; }

void putData(QMimeData& drag, const std::string& type, const Bytes& data) {
  drag.setData(QString::fromStdString(type), QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
}

TEST(DraggedData, TheTypeHasNoBlanksAndAFileDoesNotCount) {
  const auto truss = spacedVoiceTruss();
  EXPECT_EQ(pasteboardType(*truss), "com.mrkwl.zevudedov.TX802-Voice");
  QMimeData dashed, spaced, fileOnly;
  putData(dashed, "com.mrkwl.zevudedov.TX802-Voice", {});
  putData(spaced, "com.mrkwl.zevudedov.TX802 Voice", {});
  fileOnly.setUrls(urlsOf("/tmp/voice.syx"));
  EXPECT_TRUE(contains(dashed, *truss));
  EXPECT_FALSE(contains(spaced, *truss));
  EXPECT_FALSE(contains(fileOnly, *truss));
  ASSERT_TRUE(firstURL(fileOnly));
  EXPECT_EQ(*firstURL(fileOnly), std::filesystem::path("/tmp/voice.syx"));
  EXPECT_FALSE(firstURL(dashed));
}

TEST(DraggedData, LibraryDataWinsAndItsNameRenamesOnlyPatches) {
  TempHome home;
  const auto voiceTruss = spacedVoiceTruss();
  auto voice = createPatch(voiceTruss);
  voice->randomize();
  voice->setName("Inside");
  auto other = createPatch(voiceTruss);
  writeFile(home.root() / "Other.syx", other->fileData());

  // Data, a name and a file all at once: the data, named by the name.
  QMimeData drag;
  putData(drag, pasteboardType(*voiceTruss), voice->fileData());
  drag.setData(QString::fromStdString(pasteboardNameType(*voiceTruss)), "Dragged");
  drag.setUrls(urlsOf(home.root() / "Other.syx"));
  auto dropped = std::dynamic_pointer_cast<AnySysexPatch>(zevudedov(drag, voiceTruss));
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->name(), "Dragged");
  voice->setName("Dragged");
  EXPECT_EQ(dropped->fileData(), voice->fileData());

  // A bank keeps the name it has.
  const auto bankTruss = zv::testing::fixtureVoiceBankTruss();
  auto bank = createBank(bankTruss, std::nullopt, "Factory");
  QMimeData bankDrag;
  putData(bankDrag, pasteboardType(*bankTruss), bank->fileData());
  bankDrag.setData(QString::fromStdString(pasteboardNameType(*bankTruss)), "Dragged");
  auto droppedBank = zevudedov(bankDrag, bankTruss);
  ASSERT_NE(droppedBank, nullptr);
  EXPECT_NE(droppedBank->name(), "Dragged");

  // Data the truss refuses is none, even with a good file beside it.
  QMimeData bad;
  putData(bad, pasteboardType(*voiceTruss), {0xF0, 0xF7});
  bad.setUrls(urlsOf(home.root() / "Other.syx"));
  EXPECT_EQ(zevudedov(bad, voiceTruss), nullptr);
}

TEST(DraggedData, FilesMustFitAndAreNamedAfterTheFile) {
  TempHome home;
  const auto bankTruss = zv::testing::fixtureVoiceBankTruss();
  const Bytes data = createBank(bankTruss)->fileData();
  writeFile(home.root() / "Bank A.syx", data);
  // A byte too many inside the last message is no bank; one after it, as a recorded dump may
  // have, is passed over.
  writeFile(home.root() / "Long.syx", [&] {
    Bytes longer = data;
    longer.insert(longer.end() - 1, 0x00);
    return longer;
  }());
  writeFile(home.root() / "Recorded.syx", [&] {
    Bytes recorded = data;
    recorded.push_back(0);
    return recorded;
  }());
  auto drag = [&](const std::string& name) {
    auto d = std::make_unique<QMimeData>();
    d->setUrls(urlsOf(home.root() / name));
    return d;
  };
  auto bank = zevudedov(*drag("Bank A.syx"), bankTruss);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->name(), "Bank A");
  EXPECT_EQ(bank->fileData(), data);
  EXPECT_EQ(zevudedov(*drag("Long.syx"), bankTruss), nullptr);
  EXPECT_EQ(zevudedov(*drag("Missing.syx"), bankTruss), nullptr);
  EXPECT_FALSE(acceptedFileData(home.root() / "Long.syx", *bankTruss));
  EXPECT_EQ(acceptedFileData(home.root() / "Bank A.syx", *bankTruss), data);
  EXPECT_EQ(acceptedFileData(home.root() / "Recorded.syx", *bankTruss), data);
}

}  // namespace
}  // namespace DraggedDataTests
