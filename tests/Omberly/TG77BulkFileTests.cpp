// The SY77/TG77's dump of its whole memory (voices, multis with their Multi Extra, pans, system
// and blocks no window holds, among them one framed 7E, in the instrument's order or another):
// each window of both models reads its own part, with every name, writes back its own data
// alone, and refuses a file whose part is not whole or that is no such dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Module.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77BulkFileTests {

using namespace zv;
using namespace zv::sp;
namespace TG77 = Omberly::TG77;

namespace {

using Dumps = std::vector<Bytes>;

std::shared_ptr<const SysexTruss> windowOf(bool isSY77, const SynthPath& path) {
  static const auto tg77 = TG77::editorTruss("TG77", false);
  static const auto sy77 = TG77::editorTruss("SY77", true);
  for (const auto& [p, truss] : (isSY77 ? sy77 : tg77)->core().trussMap()) {
    if (p == path) return truss;
  }
  throw std::runtime_error("no window at " + path.stringPath());
}

Dumps messagesOf(const Bytes& file) {
  Dumps out;
  for (const auto& m : SysexParser::midiMessages(file)) out.push_back(m.bytes());
  return out;
}

Bytes joined(std::initializer_list<Dumps> parts) {
  Bytes out;
  for (const auto& part : parts) {
    for (const auto& m : part) out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

Bytes patterned(std::size_t count, int seed) {
  Bytes out(count);
  for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<std::uint8_t>((k * 7 + static_cast<std::size_t>(seed) * 11) % 100);
  return out;
}

/// Voices of every mode, named after their slot, their data telling them apart.
BankBody memoryVoices() {
  const auto& truss = *TG77::voicePatchTruss();
  BankBody out;
  for (int s = 0; s < 64; ++s) {
    const int mode = s % 11;
    Bytes body(TG77::voiceBodyCount, 0);
    body[0] = static_cast<std::uint8_t>(mode);
    for (int k = 1; k < TG77::voiceDataSizes[static_cast<std::size_t>(mode)]; ++k)
      body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((k + s * 13) & 0x7F);
    truss.setName(body, "Voice " + std::to_string(s));
    out.push_back(std::move(body));
  }
  return out;
}

BankBody memoryCommons() {
  const auto& truss = *TG77::Multi::Common::patchTruss();
  BankBody out;
  for (int s = 0; s < 16; ++s) {
    Bytes body = truss.core.initBodyData;
    truss.setName(body, "Multi " + std::to_string(s));
    truss.setValue(body, {i(3), volume}, 100 - s);
    // Carried unchanged, as the instrument has it.
    body[19] = static_cast<std::uint8_t>(s);
    out.push_back(std::move(body));
  }
  return out;
}

BankBody memoryExtras() {
  const auto& truss = *TG77::Multi::Extra::patchTruss();
  BankBody out;
  for (int s = 0; s < 16; ++s) {
    Bytes body = truss.core.initBodyData;
    truss.setValue(body, {mode}, s % 2);
    truss.setValue(body, {i(s), fm}, s);
    out.push_back(std::move(body));
  }
  return out;
}

MultiBody memoryPans() {
  const auto& truss = *TG77::Pan::patchTruss();
  MultiBody out;
  for (int n = 0; n < 32; ++n) {
    Bytes pan = patterned(27, n);
    truss.setName(pan, "Pan " + std::to_string(n));
    out.emplace(SynthPath{i(n)}, pan);
  }
  return out;
}

Bytes memorySystem() {
  const auto& truss = *TG77::System::patchTruss();
  Bytes body = truss.core.initBodyData;
  truss.setName(body, SynthPath{hi}, "Whole memory");
  truss.setName(body, SynthPath{lo}, "of an SY77");
  truss.setValue(body, {deviceId}, 3);
  body[60] = 0x2A;
  return body;
}

/// The dumps to memory type `type`, each checksum made good again.
Dumps underMemoryType(Dumps dumps, std::uint8_t type) {
  for (auto& d : dumps) {
    d[30] = type;
    int sum = 0;
    for (std::size_t k = 6; k + 2 < d.size(); ++k) sum += d[k];
    d[d.size() - 2] = static_cast<std::uint8_t>(-sum & 0x7F);
  }
  return dumps;
}

/// A block framed F0 43 0n 7E, the count of the header and its data, the header, the data, their
/// checksum, F7: the writer's dump of the header and the data, its format byte set by hand.
Bytes sevenEBlock(const std::string& header, const Bytes& data) {
  Bytes block = joinedBytes(TG77::bulkToMidi(ByteTransform::enc(header) + ByteTransform::ident()).call(data, nullptr));
  block[3] = 0x7E;
  return block;
}

/// What the windows write of each part, and blocks of our own making that no window holds: two
/// micro tunings and an "SS" block, framed as the instrument frames every dump, and the "SS"
/// block as the instrument itself frames it.
struct Memory {
  BankBody voices = memoryVoices();
  BankBody commons = memoryCommons();
  BankBody extras = memoryExtras();
  MultiBody pans = memoryPans();
  Bytes system = memorySystem();
  Dumps voiceDumps = messagesOf(TG77::voiceBankTruss()->fileData(voices));
  Dumps commonDumps = messagesOf(TG77::Multi::Common::bankTruss()->fileData(commons));
  Dumps extraDumps = messagesOf(TG77::Multi::Extra::bankTruss()->fileData(extras));
  Dumps panDumps = messagesOf(TG77::Pan::bankTruss()->fileData(pans));
  Dumps systemDump = messagesOf(TG77::System::patchTruss()->fileData(system));
  /// The system block as the instrument itself writes it: 20 after the maker's id, where its
  /// other dumps carry 0n.
  Dumps instrumentSystem = [this] {
    Dumps out = systemDump;
    out.front()[2] = 0x20;
    return out;
  }();
  Dumps others = [] {
    Dumps out;
    for (int k = 0; k < 2; ++k) {
      for (const auto& m : TG77::bulkToMidi(k, "LM  8101MT").call(patterned(256, 40 + k), nullptr)) out.push_back(m.bytes());
    }
    for (const auto& m : TG77::bulkToMidi(0, "LM  8101SS").call(patterned(60, 3), nullptr)) out.push_back(m.bytes());
    return out;
  }();
  /// Its data where a dump's memory bytes would be reads as slot 0 of a multi and 16 of a pan.
  Dumps ssBlock{sevenEBlock("LM  8101SS", patterned(87, 1))};

  /// Each multi's common dump followed by its Multi Extra.
  Dumps multiDumps() const {
    Dumps out;
    for (std::size_t s = 0; s < 16; ++s) {
      out.push_back(commonDumps[s]);
      out.push_back(extraDumps[s]);
    }
    return out;
  }
};

Dumps reversed(Dumps dumps) {
  std::reverse(dumps.begin(), dumps.end());
  return dumps;
}

Dumps oddsThenEvens(const Dumps& dumps) {
  Dumps out;
  for (std::size_t k = 1; k < dumps.size(); k += 2) out.push_back(dumps[k]);
  for (std::size_t k = 0; k < dumps.size(); k += 2) out.push_back(dumps[k]);
  return out;
}

bool takes(const SysexTruss& truss, const Bytes& file) {
  return truss.isValidSize(static_cast<int>(file.size())) && truss.isValidFileData(file);
}

const SynthPath voiceBankPath{bank};
const SynthPath multiBankPath{multi, bank};
const SynthPath panPath{pan};
const SynthPath systemPath{global};

}  // namespace

TEST(TG77BulkFile, EachWindowOfBothModelsReadsItsOwnPartInAnyOrder) {
  const Memory m;
  const auto firstHalf = [](const Dumps& dumps) {
    return Dumps(dumps.begin(), dumps.begin() + static_cast<std::ptrdiff_t>(dumps.size() / 2));
  };
  const auto secondHalf = [](const Dumps& dumps) {
    return Dumps(dumps.begin() + static_cast<std::ptrdiff_t>(dumps.size() / 2), dumps.end());
  };
  struct Case {
    const char* what;
    Bytes file;
    bool hasExtras;
    bool hasMultis = true;
    bool hasPans = true;
  };
  const Case cases[] = {
      {"the instrument's order",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, {m.others[0], m.others[1]}, m.instrumentSystem, {m.others[2]}}), true},
      {"another order",
       joined({m.instrumentSystem,
               {m.others[2]},
               reversed(m.panDumps),
               m.extraDumps,
               {m.others[1]},
               oddsThenEvens(m.voiceDumps),
               reversed(m.commonDumps),
               {m.others[0]}}),
       true},
      {"the system block between the voices, no multis",
       joined({firstHalf(m.voiceDumps), m.instrumentSystem, secondHalf(m.voiceDumps), m.panDumps}), false, false},
      {"voices and the system block alone", joined({m.voiceDumps, m.instrumentSystem}), false, false, false},
      {"no Multi Extra and no pans", joined({m.voiceDumps, m.commonDumps, m.instrumentSystem}), false, true, false},
      {"the system block as written here", joined({m.voiceDumps, m.commonDumps, m.panDumps, m.systemDump}), false},
      {"the instrument's order with the SS block as the instrument frames it",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, {m.others[0]}, m.instrumentSystem, m.ssBlock}), true},
      {"the SS block as the instrument frames it first, no Multi Extra",
       joined({m.ssBlock, m.instrumentSystem, reversed(m.panDumps), m.commonDumps, m.voiceDumps}), false},
      {"the multis under memory type 02", joined({m.voiceDumps, underMemoryType(m.multiDumps(), 0x02), m.panDumps, m.instrumentSystem}),
       true},
      {"the multis under memory type 02 beside the SS block as the instrument frames it",
       joined({m.voiceDumps, underMemoryType(m.commonDumps, 0x02), m.ssBlock, m.systemDump}), false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool isSY77 : {false, true}) {
      SCOPED_TRACE(isSY77 ? "SY77" : "TG77");
      const auto& voiceBank = dynamic_cast<const SingleBankTruss&>(*windowOf(isSY77, voiceBankPath));
      ASSERT_TRUE(takes(voiceBank, c.file));
      const BankBody voices = voiceBank.bodyData(c.file);
      EXPECT_EQ(voices, m.voices);
      for (int s = 0; s < 64; ++s)
        EXPECT_EQ(TG77::voicePatchTruss()->getName(voices[static_cast<std::size_t>(s)]), "Voice " + std::to_string(s));
      EXPECT_EQ(voiceBank.fileData(voices), joined({m.voiceDumps}));
      EXPECT_FALSE(voiceBank.isCompleteFetch(c.file)) << "a fetch is the voice dumps alone";

      const auto multis = windowOf(isSY77, multiBankPath);
      if (!c.hasMultis) {
        EXPECT_FALSE(takes(*multis, c.file)) << "no multi in it";
      } else if (!takes(*multis, c.file)) {
        ADD_FAILURE() << "the Multi Bank refuses the file";
      } else if (isSY77) {
        const auto& commonBank = dynamic_cast<const SingleBankTruss&>(*multis);
        const BankBody read = commonBank.bodyData(c.file);
        EXPECT_EQ(read, m.commons);
        EXPECT_EQ(commonBank.fileData(read), joined({m.commonDumps})) << "the SY77's multis have no Multi Extra";
      } else {
        const auto& multiBank = dynamic_cast<const MultiBankTruss&>(*multis);
        const MultiBankBody read = multiBank.bodyData(c.file);
        ASSERT_EQ(read.size(), 16u);
        for (std::size_t s = 0; s < 16; ++s) {
          EXPECT_EQ(read[s].at({common}), m.commons[s]) << s;
          EXPECT_EQ(read[s].at({extra}), c.hasExtras ? m.extras[s] : TG77::Multi::Extra::patchTruss()->core.initBodyData) << s;
        }
        for (int s = 0; s < 16; ++s) EXPECT_EQ(multiBank.getName(multiBank.sysexBodyData(read), s), "Multi " + std::to_string(s));
        // Written back, every multi carries both dumps, as the TG77's bank always does.
        const Dumps written = messagesOf(multiBank.fileData(read));
        ASSERT_EQ(written.size(), 32u);
        EXPECT_EQ(Dumps(written.begin(), written.begin() + 16), m.commonDumps);
        if (c.hasExtras) {
          EXPECT_EQ(Dumps(written.begin() + 16, written.end()), m.extraDumps);
        }
      }

      const auto& pans = dynamic_cast<const MultiPatchTruss&>(*windowOf(isSY77, panPath));
      if (c.hasPans) {
        ASSERT_TRUE(takes(pans, c.file));
        const MultiBody readPans = pans.bodyData(c.file);
        EXPECT_EQ(readPans, m.pans);
        EXPECT_EQ(pans.fileData(readPans), joined({m.panDumps}));
      } else {
        EXPECT_FALSE(takes(pans, c.file)) << "no pan in it";
      }

      const auto& system = dynamic_cast<const SinglePatchTruss&>(*windowOf(isSY77, systemPath));
      ASSERT_TRUE(takes(system, c.file));
      const Bytes readSystem = system.bodyData(c.file);
      EXPECT_EQ(readSystem, m.system);
      EXPECT_EQ(system.getName(readSystem, SynthPath{hi}), "Whole memory");
      EXPECT_EQ(system.getName(readSystem, SynthPath{lo}), "of an SY77");
      // Written back as every other dump here, 0n after the maker's id.
      EXPECT_EQ(system.fileData(readSystem), m.systemDump.front());
    }
  }
}

// A window refuses a file whose own part is not whole, and every window one that is no dump of
// the instrument's memory at all; the other windows still take the parts that are whole.
TEST(TG77BulkFile, APartNotWholeOrAFileOfOtherDataIsRefused) {
  const Memory m;
  const auto without = [](Dumps dumps, std::size_t k) {
    dumps.erase(dumps.begin() + static_cast<std::ptrdiff_t>(k));
    return dumps;
  };
  const auto slotTwice = [](Dumps dumps) {
    dumps[6] = dumps[5];
    return dumps;
  };
  const auto changed = [](Dumps dumps, std::size_t k, std::size_t at, std::uint8_t value) {
    dumps[k][at] = value;
    return dumps;
  };
  Dumps cutVoice = m.voiceDumps;
  cutVoice[20].erase(cutVoice[20].end() - 3);
  const Dumps halfExtras(m.extraDumps.begin(), m.extraDumps.begin() + 8);
  // The unknown block in an edit buffer and memory, as long as any.
  const Dumps stray = messagesOf(joinedBytes(TG77::bulkToMidi(0, "XY  8101SS").call(patterned(60, 3), nullptr)));

  const SynthPath voices = voiceBankPath, multis = multiBankPath, pans = panPath, system = systemPath;
  struct Case {
    const char* what;
    Bytes file;
    /// The windows that take it, and where the SY77's differ, the SY77's.
    std::vector<SynthPath> taken;
    std::optional<std::vector<SynthPath>> sy77Taken = std::nullopt;
  };
  const Case cases[] = {
      {"a voice missing", joined({without(m.voiceDumps, 63), m.multiDumps(), m.panDumps, m.systemDump}), {multis, pans, system}},
      {"a voice slot twice", joined({slotTwice(m.voiceDumps), m.multiDumps(), m.panDumps, m.systemDump}), {multis, pans, system}},
      {"a voice to the edit buffer", joined({changed(m.voiceDumps, 9, 30, 0x7F), m.commonDumps}), {multis}},
      {"a multi slot twice", joined({m.voiceDumps, slotTwice(m.commonDumps), m.extraDumps, m.panDumps}), {voices, pans}},
      {"a multi beyond 16", joined({m.voiceDumps, changed(m.commonDumps, 15, 31, 0x1F), m.panDumps}), {voices, pans}},
      {"half the Multi Extra", joined({m.voiceDumps, m.commonDumps, halfExtras, m.panDumps}), {voices, pans}, {{voices, multis, pans}}},
      {"a pan missing", joined({m.voiceDumps, m.multiDumps(), without(m.panDumps, 0), m.systemDump}), {voices, multis, system}},
      {"two system blocks", joined({m.voiceDumps, m.multiDumps(), m.systemDump, m.systemDump}), {voices, multis}},
      {"two system blocks, one as the instrument writes it",
       joined({m.voiceDumps, m.multiDumps(), m.instrumentSystem, m.systemDump}),
       {voices, multis}},
      {"no system block", joined({m.voiceDumps, m.multiDumps(), m.panDumps}), {voices, multis, pans}},
      {"a voice dump cut short", joined({cutVoice, m.multiDumps(), m.panDumps, m.systemDump}), {}},
      {"a byte above 7F inside a voice", joined({changed(m.voiceDumps, 3, 100, 0x85), m.multiDumps(), m.panDumps, m.systemDump}), {}},
      {"a voice bank alone with a byte above 7F inside a voice", joined({changed(m.voiceDumps, 3, 100, 0x85)}), {}},
      {"a block of no header of the instrument's", joined({m.voiceDumps, m.multiDumps(), m.panDumps, m.systemDump, stray}), {}},
      {"another maker's id", joined({m.voiceDumps, changed(m.commonDumps, 2, 1, 0x41), m.panDumps, m.systemDump}), {}},
      // Only the system block comes with 20 after the maker's id, and nothing else there but 0n.
      {"a voice with 20 after the maker's id",
       joined({changed(m.voiceDumps, 7, 2, 0x20), m.multiDumps(), m.panDumps, m.instrumentSystem}),
       {}},
      {"a multi with 20 after the maker's id",
       joined({m.voiceDumps, changed(m.commonDumps, 4, 2, 0x20), m.panDumps, m.instrumentSystem}),
       {}},
      {"a pan with 20 after the maker's id",
       joined({m.voiceDumps, m.multiDumps(), changed(m.panDumps, 3, 2, 0x20), m.instrumentSystem}),
       {}},
      {"the system block with 30 after the maker's id",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, changed(m.systemDump, 0, 2, 0x30)}),
       {}},
      {"the system block with 10 after the maker's id",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, changed(m.systemDump, 0, 2, 0x10)}),
       {}},
      {"the instrument's system block with another maker's id",
       joined({m.voiceDumps, m.multiDumps(), changed(m.instrumentSystem, 0, 1, 0x41)}),
       {}},
      {"the instrument's system block with another format byte",
       joined({m.voiceDumps, m.multiDumps(), changed(m.instrumentSystem, 0, 3, 0x7B)}),
       {}},
      {"a block of another header with 20 after the maker's id",
       joined({m.voiceDumps, m.multiDumps(), changed(m.instrumentSystem, 0, 15, 'Z')}),
       {}},
      {"multis under memory type 01", joined({m.voiceDumps, underMemoryType(m.multiDumps(), 0x01), m.panDumps}), {voices, pans}},
      {"multis under memory types 00 and 02, each slot twice",
       joined({m.voiceDumps, m.commonDumps, underMemoryType(m.commonDumps, 0x02), m.panDumps}),
       {voices, pans}},
      {"the Multi Extra under another memory type than 00 or 02",
       joined({m.voiceDumps, m.commonDumps, underMemoryType(m.extraDumps, 0x01), m.panDumps}),
       {voices, pans},
       {{voices, multis, pans}}},
      // Of the blocks framed 7E only the SS block, and that one only as it is framed.
      {"a block of another header framed 7E",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, {sevenEBlock("LM  8101MT", patterned(87, 1))}}),
       {}},
      {"the SS block framed 7E with a count not its length",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, changed(m.ssBlock, 0, 5, static_cast<std::uint8_t>(m.ssBlock[0][5] + 1))}),
       {}},
      {"the SS block framed 7E with 20 after the maker's id",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, changed(m.ssBlock, 0, 2, 0x20)}),
       {}},
      {"the SS block framed 7E with another maker's id",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, changed(m.ssBlock, 0, 1, 0x41)}),
       {}},
      {"the SS block framed 7E with a byte above 7F",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, changed(m.ssBlock, 0, 40, 0x90)}),
       {}},
      {"a request among the dumps",
       joined({m.voiceDumps, m.multiDumps(), m.panDumps, m.systemDump,
               messagesOf(joinedBytes(TG77::fetchRequest("LM  8101VC", 0, true).call(Bytes{}, nullptr)))}),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool isSY77 : {false, true}) {
      SCOPED_TRACE(isSY77 ? "SY77" : "TG77");
      const auto& taken = isSY77 && c.sy77Taken ? *c.sy77Taken : c.taken;
      for (const auto& path : {voices, multis, pans, system}) {
        const bool wanted = std::find(taken.begin(), taken.end(), path) != taken.end();
        EXPECT_EQ(takes(*windowOf(isSY77, path), c.file), wanted) << path.stringPath();
      }
    }
  }
}

// The system block alone, as the instrument answers a request for it or as a file of it: the
// Global window of both models takes it, the fetch of it is complete, and it is written back
// as the program writes it; another byte after the maker's id is no system block.
TEST(TG77BulkFile, TheSystemBlockAloneAsTheInstrumentWritesIt) {
  const Memory m;
  struct Case {
    std::uint8_t afterMaker;
    bool taken;
  };
  const Case cases[] = {{0x00, true}, {0x05, true}, {0x20, true}, {0x2B, true}, {0x10, false}, {0x30, false}, {0x60, false}, {0x7F, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.afterMaker));
    Bytes file = m.systemDump.front();
    file[2] = c.afterMaker;
    for (const bool isSY77 : {false, true}) {
      SCOPED_TRACE(isSY77 ? "SY77" : "TG77");
      const auto& system = dynamic_cast<const SinglePatchTruss&>(*windowOf(isSY77, systemPath));
      EXPECT_EQ(takes(system, file), c.taken);
      EXPECT_EQ(system.isCompleteFetch(file), c.taken);
      if (!c.taken) continue;
      const Bytes read = system.bodyData(file);
      EXPECT_EQ(read, m.system);
      EXPECT_EQ(system.getName(read, SynthPath{lo}), "of an SY77");
      EXPECT_EQ(system.fileData(read), m.systemDump.front());
      // The windows of the other kinds take none of it.
      for (const auto& path : {voiceBankPath, multiBankPath, panPath})
        EXPECT_FALSE(takes(*windowOf(isSY77, path), file)) << path.stringPath();
    }
  }
}

}  // namespace TG77BulkFileTests
