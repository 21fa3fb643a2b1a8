#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RMemoryDumpTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;

namespace {

/// The truss of a window of the module.
std::shared_ptr<const SysexTruss> windowAt(const SynthPath& path) {
  for (const auto& [p, truss] : sysexMap()) {
    if (p == path) return truss;
  }
  throw std::runtime_error("no window at " + path.stringPath());
}

const SingleBankTruss& bankWindow(const SynthPath& path) {
  const auto truss = windowAt(path);
  const auto* typed = dynamic_cast<const SingleBankTruss*>(truss.get());
  if (!typed) throw std::runtime_error("no bank at " + path.stringPath());
  return *typed;
}

const SynthPath voiceBankPath{bank, voice};
const SynthPath voice64BankPath{bank, voice, extra};
const SynthPath perfBankPath{bank, perf};

/// Voices named after their slot, with an algorithm and a feedback that tell them apart.
BankBody memoryVoices() {
  const auto& truss = *voiceTruss();
  BankBody out;
  for (int s = 0; s < 128; ++s) {
    Bytes body = truss.core.initBodyData;
    truss.setName(body, "Voice " + std::to_string(s));
    truss.setValue(body, {algo}, s % 88);
    truss.setValue(body, {feedback}, s % 8);
    out.push_back(std::move(body));
  }
  return out;
}

Bytes namedPerf(const std::string& name, int seed) {
  const auto& truss = *perfTruss();
  Bytes body = truss.core.initBodyData;
  truss.setName(body, name);
  truss.setValue(body, {reverb, type}, seed % 17);
  truss.setValue(body, {part, i(2), volume}, 127 - seed % 100);
  return body;
}

BankBody memoryPerfs() {
  BankBody out;
  for (int s = 0; s < 128; ++s) out.push_back(namedPerf("Perf " + std::to_string(s), s));
  return out;
}

std::vector<Bytes> messagesOf(const Bytes& file) {
  std::vector<Bytes> out;
  for (const auto& m : SysexParser::midiMessages(file)) out.push_back(m.bytes());
  return out;
}

Bytes joined(std::initializer_list<std::vector<Bytes>> parts) {
  Bytes out;
  for (const auto& part : parts) {
    for (const auto& m : part) out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

/// The banks as our writers dump them: 128 dumps to 11 00 pp, and 128 to 51 00 vv.
struct Memories {
  BankBody voices = memoryVoices();
  BankBody perfs = memoryPerfs();
  std::vector<Bytes> perfDumps = messagesOf(perfBankTruss()->fileData(perfs));
  std::vector<Bytes> voiceDumps = messagesOf(voiceBankTruss()->fileData(voices));
};

/// The factory set: the performance memory, then the voice memory.
Bytes factorySet(const Memories& m) { return joined({m.perfDumps, m.voiceDumps}); }

/// What the full performance writes of the performance being played and its four part voices
/// (40-43), from voices unlike those of the memory.
struct EditBuffer {
  Bytes perfBody = namedPerf("Edit Perf", 99);
  BankBody parts;
  std::vector<Bytes> dumps;

  EditBuffer() {
    SysexBodyData::MultiSysex body{{{perf}, SysexBodyData::single(perfBody)}};
    for (int n = 0; n < 4; ++n) {
      Bytes voiceBody = voiceTruss()->core.initBodyData;
      voiceTruss()->setName(voiceBody, "Part " + std::to_string(n));
      voiceTruss()->setValue(voiceBody, {algo}, 40 + n);
      parts.push_back(voiceBody);
      body.emplace(SynthPath{part, i(n)}, SysexBodyData::single(voiceBody));
    }
    dumps = messagesOf(joinedBytes(fullPerfTruss()->toMidiFn.call(body, nullptr)));
  }
};

}  // namespace

TEST(FS1RMemoryDump, TheFactorySetOpensInTheVoiceAndPerformanceBanks) {
  const Memories m;
  const Bytes file = factorySet(m);
  ASSERT_EQ(file.size(), 131840u);
  ASSERT_EQ(SysexParser::midiMessages(file).size(), 256u);

  struct Case {
    SynthPath window;
    const BankBody& slots;
    Bytes ownFile;
  };
  const Case cases[] = {{voiceBankPath, m.voices, voiceBankTruss()->fileData(m.voices)},
                        {perfBankPath, m.perfs, perfBankTruss()->fileData(m.perfs)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window.stringPath());
    const auto& truss = bankWindow(c.window);
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(file.size())));
    ASSERT_TRUE(truss.isValidFileData(file));
    const BankBody read = truss.bodyData(file);
    EXPECT_EQ(read, c.slots);
    // Written back, it is the window's own bank, as the window opened from its own file.
    EXPECT_EQ(truss.fileData(read), c.ownFile);
    EXPECT_EQ(truss.bodyData(c.ownFile), read);
    // A bank fetched from the instrument is its own dumps alone.
    EXPECT_FALSE(truss.isCompleteFetch(file));
  }
  const BankBody voices = bankWindow(voiceBankPath).bodyData(file);
  for (int s : {0, 77, 127}) {
    const auto& slot = voices[static_cast<std::size_t>(s)];
    EXPECT_EQ(voiceTruss()->getName(slot), "Voice " + std::to_string(s));
    EXPECT_EQ(voiceTruss()->getValue(slot, {algo}), s % 88);
    EXPECT_EQ(voiceTruss()->getValue(slot, {feedback}), s % 8);
  }
  const BankBody perfs = bankWindow(perfBankPath).bodyData(file);
  for (int s : {0, 64, 127}) {
    const auto& slot = perfs[static_cast<std::size_t>(s)];
    EXPECT_EQ(perfTruss()->getName(slot), "Perf " + std::to_string(s));
    EXPECT_EQ(perfTruss()->getValue(slot, {reverb, type}), s % 17);
    EXPECT_EQ(perfTruss()->getValue(slot, {part, i(2), volume}), 127 - s % 100);
  }
  // In the 64-voice memory mode the voice window takes the first 64, as from a bank of 128.
  const BankBody first64(m.voices.begin(), m.voices.begin() + 64);
  ASSERT_TRUE(bankWindow(voice64BankPath).isValidFileData(file));
  EXPECT_EQ(bankWindow(voice64BankPath).bodyData(file), first64);

  // A backup sent back would write a system block the file does not hold.
  for (const SynthPath& path : {SynthPath{backup}, SynthPath{backup, extra}}) {
    const auto truss = windowAt(path);
    EXPECT_FALSE(truss->isValidSize(static_cast<int>(file.size()))) << path.stringPath();
    EXPECT_FALSE(truss->isValidFileData(file)) << path.stringPath();
  }
}

TEST(FS1RMemoryDump, TheEditBufferWithThePerformanceMemory) {
  const Memories m;
  const EditBuffer edit;
  ASSERT_EQ(edit.dumps.size(), 5u);
  const Bytes file = joined({edit.dumps, m.perfDumps});
  ASSERT_EQ(file.size(), 55495u);
  ASSERT_EQ(SysexParser::midiMessages(file).size(), 133u);

  // The edit buffer's performance, at 10 00 00, is no slot of the memory.
  const auto& perfs = bankWindow(perfBankPath);
  EXPECT_TRUE(perfs.isValidSize(static_cast<int>(file.size())));
  ASSERT_TRUE(perfs.isValidFileData(file));
  const BankBody read = perfs.bodyData(file);
  EXPECT_EQ(read, m.perfs);
  EXPECT_EQ(perfTruss()->getName(read[0]), "Perf 0");
  EXPECT_EQ(perfs.fileData(read), perfBankTruss()->fileData(m.perfs));
  EXPECT_FALSE(perfs.isCompleteFetch(file));

  // The part voices are no voice memory.
  for (const SynthPath& path : {voiceBankPath, voice64BankPath}) EXPECT_FALSE(bankWindow(path).isValidFileData(file)) << path.stringPath();

  // The full performance takes the edit buffer and its voices alone: beside them the file holds
  // a memory, which is the performance bank's to read.
  const auto& full = *fullPerfTruss();
  EXPECT_FALSE(full.isValidFileData(file));
  const Bytes editBuffer = joined({edit.dumps});
  ASSERT_TRUE(full.isValidFileData(editBuffer));
  const auto body = full.bodyData(editBuffer);
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(*body.at({perf}).get<Bytes>(), edit.perfBody);
  EXPECT_EQ(perfTruss()->getName(*body.at({perf}).get<Bytes>()), "Edit Perf");
  for (int n = 0; n < 4; ++n) {
    const Bytes& voiceBody = *body.at({part, i(n)}).get<Bytes>();
    EXPECT_EQ(voiceBody, edit.parts[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(voiceTruss()->getValue(voiceBody, {algo}), 40 + n);
  }
}

TEST(FS1RMemoryDump, AMemoryNotWholeIsRefusedByItsWindows) {
  const Memories m;
  const EditBuffer edit;
  const auto without = [](std::vector<Bytes> dumps, std::size_t k) {
    dumps.erase(dumps.begin() + static_cast<std::ptrdiff_t>(k));
    return dumps;
  };
  // Slot 6's dump names slot 5 again: the same size, and slot 6 missing.
  const auto slotTwice = [](std::vector<Bytes> dumps) {
    dumps[6] = dumps[5];
    return dumps;
  };
  // A voice dump cut by one byte, and one byte more in another: the same size.
  std::vector<Bytes> cutVoice = m.voiceDumps;
  cutVoice[20].erase(cutVoice[20].end() - 3);
  cutVoice[21].insert(cutVoice[21].end() - 2, 0x00);
  struct Case {
    const char* what;
    Bytes file;
    std::vector<SynthPath> windows;
  };
  const std::vector<SynthPath> voiceWindows{voiceBankPath, voice64BankPath};
  const Case cases[] = {
      {"a voice missing", joined({m.perfDumps, without(m.voiceDumps, 127)}), voiceWindows},
      {"a voice slot twice", joined({m.perfDumps, slotTwice(m.voiceDumps)}), voiceWindows},
      {"a voice dump cut", joined({m.perfDumps, cutVoice}), voiceWindows},
      {"a performance missing", joined({without(m.perfDumps, 0), m.voiceDumps}), {perfBankPath}},
      {"a performance slot twice", joined({slotTwice(m.perfDumps), m.voiceDumps}), {perfBankPath}},
      {"the edit buffer and a performance missing", joined({edit.dumps, without(m.perfDumps, 64)}), {perfBankPath}},
      {"the edit buffer and a performance slot twice", joined({edit.dumps, slotTwice(m.perfDumps)}), {perfBankPath}},
  };
  for (const auto& c : cases) {
    for (const auto& path : c.windows) EXPECT_FALSE(bankWindow(path).isValidFileData(c.file)) << c.what << " " << path.stringPath();
  }
}

// The library of each window lists the files as its own data, where they were greyed out; the
// backup's keeps the factory set out.
TEST(FS1RMemoryDump, TheLibraryOfEachWindowListsThem) {
  zv::testing::testApplication();
  zv::testing::TempHome home;
  const Memories m;
  const Bytes factory = factorySet(m);
  const Bytes withEdit = joined({EditBuffer().dumps, m.perfDumps});
  zv::testing::writeFile(home.root() / "Lib" / "Factory.syx", std::string(factory.begin(), factory.end()));
  zv::testing::writeFile(home.root() / "Lib" / "Edit.syx", std::string(withEdit.begin(), withEdit.end()));
  struct Case {
    SynthPath window;
    const char* file;
    bool listed;
  };
  const Case cases[] = {{voiceBankPath, "Factory.syx", true},
                        {perfBankPath, "Factory.syx", true},
                        {perfBankPath, "Edit.syx", true},
                        {voiceBankPath, "Edit.syx", false},
                        {{backup}, "Factory.syx", false}};
  for (const auto& c : cases) {
    ZevudedovOutlineManager manager;
    manager.setURL(home.root() / "Lib", windowAt(c.window), nullptr);
    const URLTree* node = manager.rootItemTree()->subtree({c.file});
    ASSERT_TRUE(node) << c.window.stringPath() << " " << c.file;
    EXPECT_EQ(node->type == URLTree::FileType::zevudedov, c.listed) << c.window.stringPath() << " " << c.file;
  }
}

}  // namespace FS1RMemoryDumpTests
