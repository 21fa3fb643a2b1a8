// An instrument's full dump in the bank windows of the three Matrix models.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"

// Names of this file stay its own where test files are compiled together.
namespace MatrixFullDumpTests {

using namespace zv;
using namespace zv::sp;
using namespace Talmund;

namespace {

const SinglePatchTruss& voice1000() { return *Matrix1000::voiceTruss(); }

struct Window {
  const char* name;
  std::shared_ptr<const SysexTruss> truss;
};

/// "Bank 0-99" and "Bank 100-199" of the Matrix-1000, "Bank 0-99" of the Matrix-6 and 6R: the
/// voices of a dump carry no bank and no model of their own.
std::vector<Window> bankWindows() {
  return {{"Matrix-1000 bank/0", Matrix1000::editorTruss()->sysexMap().at({bank, i(0)})},
          {"Matrix-1000 bank/1", Matrix1000::editorTruss()->sysexMap().at({bank, i(1)})},
          {"Matrix-6 bank", Matrix6::editorTruss()->sysexMap().at({bank})}};
}

const SingleBankTruss& asBank(const Window& w) { return dynamic_cast<const SingleBankTruss&>(*w.truss); }

/// Voices named after their slot, with values that tell them apart.
BankBody dumpVoices() {
  BankBody out;
  for (int s = 0; s < Matrix6::voiceCount; ++s) {
    Bytes body(Matrix6::bodyCount, 0);
    voice1000().setName(body, "FD " + std::to_string(s));
    voice1000().setValue(body, {cutoff}, s);
    voice1000().setValue(body, {key, mode}, s % 4);
    voice1000().setValue(body, {osc, i(1), detune}, s % 63 - 31);
    out.push_back(std::move(body));
  }
  return out;
}

std::vector<Bytes> messagesOf(const Bytes& file) {
  std::vector<Bytes> out;
  for (const auto& m : SysexParser::midiMessages(file)) out.push_back(m.bytes());
  return out;
}

/// A message of the instrument's frame whose contents the bank has no use for: the command,
/// then data bytes up to `size`.
Bytes otherMessage(std::uint8_t command, std::size_t size, int seed) {
  Bytes data{command};
  for (std::size_t k = 0; data.size() + 4 < size; ++k)
    data.push_back(static_cast<std::uint8_t>((k * 13 + static_cast<std::size_t>(seed)) & 0x7F));
  return Matrix6::command(data).call({}, nullptr).at(0).bytes();
}

Bytes joined(std::initializer_list<std::vector<Bytes>> parts) {
  Bytes out;
  for (const auto& part : parts) {
    for (const auto& m : part) out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

/// The dump as the instrument sends it: our bank writer's 100 voices, 80 messages of command
/// 02 (the first data byte numbering them) and the master parameters.
struct FullDump {
  BankBody slots = dumpVoices();
  std::vector<Bytes> voices = messagesOf(Matrix1000::bankTruss()->fileData(slots));
  std::vector<Bytes> others;
  std::vector<Bytes> master{otherMessage(0x03, 351, 3)};

  FullDump() {
    for (int k = 0; k < 80; ++k) {
      Bytes m = otherMessage(0x02, 43, k);
      m[4] = static_cast<std::uint8_t>(k);
      others.push_back(std::move(m));
    }
  }

  Bytes file() const { return joined({voices, others, master}); }
};

}  // namespace

TEST(MatrixFullDump, EveryBankWindowReadsItsHundredVoices) {
  const FullDump d;
  const Bytes file = d.file();
  ASSERT_EQ(file.size(), 31291u);
  ASSERT_EQ(d.others[0].size(), 43u);
  ASSERT_EQ(d.master[0].size(), 351u);
  // Saved in another order, the other messages first: they are no voices at the slots their
  // first data byte would name.
  const Bytes othersFirst = joined({d.master, d.others, d.voices});
  const Bytes ownFile = Matrix1000::bankTruss()->fileData(d.slots);
  for (const auto& w : bankWindows()) {
    SCOPED_TRACE(w.name);
    const auto& truss = asBank(w);
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(file.size())));
    for (const Bytes& f : {file, othersFirst}) {
      ASSERT_TRUE(truss.isValidFileData(f));
      const BankBody read = truss.bodyData(f);
      EXPECT_EQ(read, d.slots);
      for (int s : {0, 42, 79, 99}) {
        const auto& slot = read[static_cast<std::size_t>(s)];
        EXPECT_EQ(voice1000().getName(slot), "FD " + std::to_string(s));
        EXPECT_EQ(voice1000().getValue(slot, {cutoff}), s);
        EXPECT_EQ(voice1000().getValue(slot, {osc, i(1), detune}), s % 63 - 31);
      }
      // Written back, it is the window's own bank of 100 voices to memory.
      EXPECT_EQ(truss.fileData(read), ownFile);
    }
    // What a bank fetch receives is the voices alone.
    EXPECT_FALSE(truss.isCompleteFetch(file));
  }
}

TEST(MatrixFullDump, VoicesNotWholeAreRefused) {
  const FullDump d;
  std::vector<Bytes> lessOne = d.voices;
  lessOne.pop_back();
  // Location 7 again where 8 was: the same size, and slot 8 missing.
  std::vector<Bytes> twice = d.voices;
  twice[8] = twice[7];
  // A voice cut by one byte, and one byte more in the master parameters: the same size.
  std::vector<Bytes> cut = d.voices;
  cut[30].erase(cut[30].end() - 3);
  Bytes longerMaster = d.master[0];
  longerMaster.insert(longerMaster.end() - 1, 0x00);
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"99 voices", joined({lessOne, d.others, d.master})},
      {"a location twice", joined({twice, d.others, d.master})},
      {"a voice cut", joined({cut, d.others, {longerMaster}})},
  };
  for (const auto& c : cases) {
    for (const auto& w : bankWindows()) EXPECT_FALSE(w.truss->isValidFileData(c.file)) << c.what << " " << w.name;
  }
  EXPECT_EQ(cases[1].file.size(), 31291u);
  EXPECT_EQ(cases[2].file.size(), 31291u);
}

// The library of each window lists the file as its own data, where it was greyed out.
TEST(MatrixFullDump, TheLibraryOfEachWindowListsIt) {
  zv::testing::testApplication();
  zv::testing::TempHome home;
  const Bytes file = FullDump().file();
  zv::testing::writeFile(home.root() / "Lib" / "Full.syx", std::string(file.begin(), file.end()));
  for (const auto& w : bankWindows()) {
    ZevudedovOutlineManager manager;
    manager.setURL(home.root() / "Lib", w.truss, nullptr);
    const URLTree* node = manager.rootItemTree()->subtree({"Full.syx"});
    ASSERT_TRUE(node) << w.name;
    EXPECT_EQ(node->type, URLTree::FileType::zevudedov) << w.name;
  }
}

}  // namespace MatrixFullDumpTests
