#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Velkor/LA/D110.h"
#include "Velkor/LA/LA.h"
#include "Velkor/LA/LAKeyboard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"

// Names of this file stay its own where test files are compiled together.
namespace LAMemoryDumpTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::LA;

namespace {

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

/// An image of memory from `start` as the keyboards dump it: data sets of 256 bytes, the last
/// one shorter when the image does not fill it.
std::vector<Bytes> dataSets(const Bytes& image, VelkorAddress start) {
  std::vector<Bytes> out;
  for (std::size_t at = 0; at < image.size(); at += 256) {
    const auto end = std::min(image.size(), at + 256);
    out.push_back(laSysexWerk()
                      .sysexMsg(16, start + VelkorAddress::fromInt(static_cast<std::int64_t>(at)),
                                Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(end)))
                      .bytes());
  }
  return out;
}

Bytes joined(const std::vector<std::vector<Bytes>>& parts) {
  Bytes out;
  for (const auto& part : parts) {
    for (const auto& m : part) out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

BankBody timbres() {
  const auto& truss = *laTimbreWerk().truss();
  BankBody out;
  for (int n = 0; n < laTimbreBankCount; ++n) {
    Bytes body = truss.core.initBodyData;
    truss.setValue(body, {tone, group}, n % 4);
    truss.setValue(body, {tone, number}, n % 64);
    truss.setValue(body, {bend}, n % 25);
    out.push_back(body);
  }
  return out;
}

BankBody patches() {
  const auto& truss = *laKeyboardPatchWerk().truss();
  BankBody out;
  for (int n = 0; n < laKeyboardPatchBankCount; ++n) {
    Bytes body = truss.core.initBodyData;
    truss.setName(body, "Memory patch " + std::to_string(n));
    truss.setValue(body, {key, mode}, n % 3);
    truss.setValue(body, {level}, 100 - n % 50);
    out.push_back(body);
  }
  return out;
}

MultiBankBody tones() {
  const auto& truss = *laToneWerk().truss();
  MultiBankBody out;
  for (int n = 0; n < laToneBankCount; ++n) {
    MultiBody body = truss.core.initBodyData;
    truss.setName(body, "MemTone " + twoDigits(n));
    truss.setValue(body, {common, structure, i(0)}, n % 13);
    truss.setValue(body, {tone, i(1), coarse}, n);
    out.push_back(body);
  }
  return out;
}

Bytes systemBody() {
  const auto& truss = *laSystemWerk().truss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {tune}, 64);
  truss.setValue(body, {reverb, type}, 3);
  truss.setValue(body, {part, i(2), level}, 77);
  return body;
}

Bytes seeded(std::size_t count, std::uint8_t seed) {
  Bytes out(count);
  for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<std::uint8_t>((k * 29 + seed) & 0x7F);
  return out;
}

/// A keyboard's whole memory as it dumps it, each area from our own writers' bodies laid out as
/// the memory holds them.
struct MemoryDump {
  std::vector<Bytes> timbreMemory, patchMemory, toneMemory, rhythm, partData, systemArea;

  MemoryDump() {
    Bytes image;
    for (const auto& t : timbres()) image.insert(image.end(), t.begin(), t.end());
    timbreMemory = dataSets(image, laTimbreMemoryStart);
    image.clear();
    for (const auto& p : patches()) image.insert(image.end(), p.begin(), p.end());
    patchMemory = dataSets(image, laKeyboardPatchMemoryStart);
    // A tone slot is 256 bytes: the tone's common and partials, then ten spare bytes.
    image.clear();
    for (const auto& t : tones()) {
      for (const auto& entry : laToneWerk().map()) image.insert(image.end(), t.at(entry.path).begin(), t.at(entry.path).end());
      image.resize(image.size() + 10, 0x00);
    }
    toneMemory = dataSets(image, laToneMemoryStart);
    rhythm = dataSets(seeded(340, 3), VelkorAddress(0x090000));
    partData = dataSets(seeded(768, 5), VelkorAddress(0x0D0000));
    systemArea = {laSystemWerk().truss()->fileData(systemBody())};
  }

  Bytes file() const { return joined({timbreMemory, patchMemory, toneMemory, rhythm, partData, systemArea}); }
};

/// The bulk dump of the keyboard with a sequencer: the system first, the memories and the rhythm
/// setup, then its three song areas, and no reverb and part data.
struct BulkDump {
  MemoryDump memory;
  std::vector<Bytes> songs = dataSets(seeded(64 * 256, 7), VelkorAddress(0x0A0000));
  std::vector<Bytes> songSteps = dataSets(seeded(9 * 256 + 128, 9), VelkorAddress(0x0B0000));
  std::vector<Bytes> songSetup = dataSets(seeded(256 + 246, 11), VelkorAddress(0x0C0000));

  Bytes file() const {
    return joined(
        {memory.systemArea, memory.timbreMemory, memory.patchMemory, memory.toneMemory, memory.rhythm, songs, songSteps, songSetup});
  }
};

const std::shared_ptr<const SysexTruss>& windowOf(const BasicModuleTruss& module, const SynthPath& path) {
  return module.editorTruss()->sysexMap().at(path);
}

const std::vector<std::shared_ptr<const BasicModuleTruss>>& keyboards() {
  static const std::vector<std::shared_ptr<const BasicModuleTruss>> list{Velkor::D10::moduleTruss(), Velkor::D20::moduleTruss(),
                                                                         Velkor::D5::moduleTruss()};
  return list;
}

const std::vector<SynthPath>& memoryWindows() {
  static const std::vector<SynthPath> list{{bank, tone}, {bank, perf}, {bank, timbre}, {global}};
  return list;
}

}  // namespace

TEST(LAMemoryDump, EachWindowOfTheKeyboardsReadsItsOwnArea) {
  const MemoryDump dump;
  const Bytes file = dump.file();
  ASSERT_EQ(file.size(), 24360u);
  ASSERT_EQ(SysexParser::midiMessages(file).size(), 93u);

  for (const auto& module : keyboards()) {
    SCOPED_TRACE(module->model());
    for (const auto& path : memoryWindows()) {
      SCOPED_TRACE(path.stringPath());
      const auto& truss = *windowOf(*module, path);
      EXPECT_TRUE(truss.isValidSize(static_cast<int>(file.size())));
      EXPECT_TRUE(truss.isValidFileData(file));
      // A fetch is the window's own data alone.
      EXPECT_FALSE(truss.isCompleteFetch(file));
    }
  }
  const auto& d10 = *Velkor::D10::moduleTruss();

  const auto& toneBank = dynamic_cast<const MultiBankTruss&>(*windowOf(d10, {bank, tone}));
  const MultiBankBody readTones = toneBank.bodyData(file);
  EXPECT_EQ(readTones, tones());
  const auto& toneTruss = *laToneWerk().truss();
  for (int n : {0, 31, 63}) {
    const auto& t = readTones[static_cast<std::size_t>(n)];
    EXPECT_EQ(toneTruss.getName(t), "MemTone " + twoDigits(n));
    EXPECT_EQ(toneTruss.getValue(t, {common, structure, i(0)}), n % 13);
    EXPECT_EQ(toneTruss.getValue(t, {tone, i(1), coarse}), n);
  }
  EXPECT_EQ(toneBank.getName(toneBank.sysexBodyData(readTones), 40), "MemTone 40");

  const auto& patchBank = dynamic_cast<const SingleBankTruss&>(*windowOf(d10, {bank, perf}));
  const BankBody readPatches = patchBank.bodyData(file);
  EXPECT_EQ(readPatches, patches());
  const auto& patchTruss = *laKeyboardPatchWerk().truss();
  // Patch 4 starts at 07 01 18, in the first data set; patch 6 (at 228) runs into the second.
  for (int n : {0, 4, 6, 127}) {
    const Bytes& p = readPatches[static_cast<std::size_t>(n)];
    EXPECT_EQ(patchTruss.getName(p), "Memory patch " + std::to_string(n));
    EXPECT_EQ(patchTruss.getValue(p, {key, mode}), n % 3);
    EXPECT_EQ(patchTruss.getValue(p, {level}), 100 - n % 50);
  }

  const auto& timbreBank = dynamic_cast<const SingleBankTruss&>(*windowOf(d10, {bank, timbre}));
  const BankBody readTimbres = timbreBank.bodyData(file);
  EXPECT_EQ(readTimbres, timbres());
  const auto& timbreTruss = *laTimbreWerk().truss();
  EXPECT_EQ(timbreTruss.getValue(readTimbres[77], {tone, number}), 77 % 64);
  EXPECT_EQ(timbreTruss.getValue(readTimbres[127], {bend}), 127 % 25);

  const auto& systemTruss = dynamic_cast<const SinglePatchTruss&>(*windowOf(d10, {global}));
  const Bytes readSystem = systemTruss.bodyData(file);
  EXPECT_EQ(readSystem, systemBody());
  EXPECT_EQ(systemTruss.getValue(readSystem, {reverb, type}), 3);
  EXPECT_EQ(systemTruss.getValue(readSystem, {part, i(2), level}), 77);

  // Each writes back its own area, as a file it opened alone.
  EXPECT_EQ(toneBank.fileData(readTones), toneBank.fileData(tones()));
  EXPECT_EQ(patchBank.fileData(readPatches).size(), 6144u);
  EXPECT_EQ(timbreBank.fileData(readTimbres), timbreBank.fileData(timbres()));
  EXPECT_EQ(systemTruss.fileData(readSystem), dump.systemArea.front());
  // The areas alone, as the instrument dumps each, still open as before.
  EXPECT_EQ(patchBank.bodyData(joined({dump.patchMemory})), patches());
  EXPECT_EQ(toneBank.bodyData(joined({dump.toneMemory})), tones());
}

TEST(LAMemoryDump, SomeAreasOpenInTheirWindowsAndNothingElseOfTheseSizesDoes) {
  const MemoryDump d;
  const auto& d10 = *Velkor::D10::moduleTruss();
  const auto takes = [&](const SynthPath& path, const Bytes& file) {
    const auto& truss = *windowOf(d10, path);
    return truss.isValidSize(static_cast<int>(file.size())) && truss.isValidFileData(file);
  };

  // Without the tone memory, or with the timbres and the system alone.
  const Bytes noTones = joined({d.timbreMemory, d.patchMemory, d.rhythm, d.partData, d.systemArea});
  const Bytes timbresAndSystem = joined({d.timbreMemory, d.systemArea});
  EXPECT_FALSE(takes({bank, tone}, noTones));
  for (const SynthPath& path : {SynthPath{bank, perf}, SynthPath{bank, timbre}, SynthPath{global}}) EXPECT_TRUE(takes(path, noTones));
  EXPECT_TRUE(takes({bank, timbre}, timbresAndSystem));
  EXPECT_TRUE(takes({global}, timbresAndSystem));
  EXPECT_FALSE(takes({bank, perf}, timbresAndSystem));
  EXPECT_EQ(dynamic_cast<const SingleBankTruss&>(*windowOf(d10, {bank, perf})).bodyData(noTones), patches());

  // Of the same size: a patch-memory data set moved to the part data leaves a hole in the
  // patches, which the patch window refuses while the others still read theirs.
  std::vector<Bytes> movedPatch = d.patchMemory;
  Bytes& last = movedPatch.back();
  last[5] = 0x0D;
  last[6] = 0x10;
  last[7] = 0x00;
  const Bytes holed = joined({d.timbreMemory, movedPatch, d.toneMemory, d.rhythm, d.partData, d.systemArea});
  ASSERT_EQ(holed.size(), 24360u);
  EXPECT_FALSE(takes({bank, perf}, holed));
  EXPECT_TRUE(takes({bank, timbre}, holed));

  // Not the keyboards' memory: a data set to the sound module's patch memory (06 00 00), to the
  // temporary tones, another model's data sets, another command, or no sysex at all.
  const auto withFirstPatchSet = [&](std::size_t at, std::uint8_t value) {
    std::vector<Bytes> changed = d.patchMemory;
    changed.front()[at] = value;
    return joined({d.timbreMemory, changed, d.toneMemory, d.rhythm, d.partData, d.systemArea});
  };
  for (const Bytes& file : {withFirstPatchSet(5, 0x06), withFirstPatchSet(5, 0x04), withFirstPatchSet(3, 0x14), withFirstPatchSet(4, 0x11),
                            Bytes(24360, 0x00)}) {
    ASSERT_EQ(file.size(), 24360u);
    for (const auto& path : memoryWindows()) EXPECT_FALSE(takes(path, file)) << path.stringPath();
  }
  for (const auto& path : memoryWindows()) EXPECT_FALSE(windowOf(d10, path)->isValidSize(24359)) << path.stringPath();
}

TEST(LAMemoryDump, TheSequencerKeyboardsBulkDumpOpensInTheSameWindows) {
  const BulkDump dump;
  const Bytes file = dump.file();
  ASSERT_EQ(file.size(), 43640u);
  ASSERT_EQ(SysexParser::midiMessages(file).size(), 166u);
  const auto takes = [](const SysexTruss& truss, const Bytes& data) {
    return truss.isValidSize(static_cast<int>(data.size())) && truss.isValidFileData(data);
  };

  for (const auto& module : keyboards()) {
    SCOPED_TRACE(module->model());
    for (const auto& path : memoryWindows()) EXPECT_TRUE(takes(*windowOf(*module, path), file)) << path.stringPath();

    const auto& toneBank = dynamic_cast<const MultiBankTruss&>(*windowOf(*module, {bank, tone}));
    const MultiBankBody readTones = toneBank.bodyData(file);
    EXPECT_EQ(readTones, tones());
    EXPECT_EQ(toneBank.getName(toneBank.sysexBodyData(readTones), 63), "MemTone 63");
    EXPECT_EQ(laToneWerk().truss()->getValue(readTones[20], {tone, i(1), coarse}), 20);

    const auto& patchBank = dynamic_cast<const SingleBankTruss&>(*windowOf(*module, {bank, perf}));
    const BankBody readPatches = patchBank.bodyData(file);
    EXPECT_EQ(readPatches, patches());
    EXPECT_EQ(laKeyboardPatchWerk().truss()->getName(readPatches[99]), "Memory patch 99");

    const auto& timbreBank = dynamic_cast<const SingleBankTruss&>(*windowOf(*module, {bank, timbre}));
    const BankBody readTimbres = timbreBank.bodyData(file);
    EXPECT_EQ(readTimbres, timbres());
    EXPECT_EQ(laTimbreWerk().truss()->getValue(readTimbres[70], {tone, number}), 70 % 64);

    const auto& systemTruss = dynamic_cast<const SinglePatchTruss&>(*windowOf(*module, {global}));
    const Bytes readSystem = systemTruss.bodyData(file);
    EXPECT_EQ(readSystem, systemBody());
    EXPECT_EQ(systemTruss.getValue(readSystem, {part, i(2), level}), 77);

    // Each writes back its own area alone, as from the memory without the song areas.
    EXPECT_EQ(toneBank.fileData(readTones), toneBank.fileData(tones()));
    EXPECT_EQ(patchBank.fileData(readPatches), patchBank.fileData(patches()));
    EXPECT_EQ(timbreBank.fileData(readTimbres), timbreBank.fileData(timbres()));
    EXPECT_EQ(systemTruss.fileData(readSystem), dump.memory.systemArea.front());
  }

  // An area cut short: the last tone data set ends ten bytes early, or a patch data set goes
  // to the song steps' place. The window of that area refuses the file.
  const auto& d10 = *Velkor::D10::moduleTruss();
  BulkDump shortTones;
  Bytes& lastTones = shortTones.memory.toneMemory.back();
  lastTones.erase(lastTones.end() - 12, lastTones.end() - 2);
  EXPECT_FALSE(takes(*windowOf(d10, {bank, tone}), shortTones.file()));
  BulkDump movedPatch;
  movedPatch.memory.patchMemory.back()[5] = 0x0B;
  movedPatch.memory.patchMemory.back()[6] = 0x20;
  movedPatch.memory.patchMemory.back()[7] = 0x00;
  EXPECT_FALSE(takes(*windowOf(d10, {bank, perf}), movedPatch.file()));
  EXPECT_TRUE(takes(*windowOf(d10, {bank, tone}), movedPatch.file()));
  // The song areas' bytes in a place no area has (0E 00 00) make it no keyboard dump at all.
  BulkDump stray;
  stray.songSetup.back()[5] = 0x0E;
  for (const auto& path : memoryWindows()) EXPECT_FALSE(takes(*windowOf(d10, path), stray.file())) << path.stringPath();
}

// The library of each window lists the file as its own data; the D-110's tone bank, the same
// bank, does too.
TEST(LAMemoryDump, TheLibraryOfEachWindowListsIt) {
  zv::testing::testApplication();
  zv::testing::TempHome home;
  const Bytes file = MemoryDump().file();
  zv::testing::writeFile(home.root() / "Lib" / "Memory.syx", std::string(file.begin(), file.end()));
  const Bytes bulk = BulkDump().file();
  zv::testing::writeFile(home.root() / "Lib" / "Bulk.syx", std::string(bulk.begin(), bulk.end()));
  std::vector<std::shared_ptr<const SysexTruss>> windows;
  for (const auto& path : memoryWindows()) windows.push_back(windowOf(*Velkor::D5::moduleTruss(), path));
  windows.push_back(windowOf(*Velkor::D110::moduleTruss(), {bank, tone}));
  for (const auto& truss : windows) {
    ZevudedovOutlineManager manager;
    manager.setURL(home.root() / "Lib", truss, nullptr);
    for (const char* name : {"Memory.syx", "Bulk.syx"}) {
      const URLTree* node = manager.rootItemTree()->subtree({name});
      ASSERT_TRUE(node) << truss->displayId() << " " << name;
      EXPECT_EQ(node->type, URLTree::FileType::zevudedov) << truss->displayId() << " " << name;
    }
  }
}

}  // namespace LAMemoryDumpTests
