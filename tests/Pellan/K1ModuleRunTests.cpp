// The K1 module running as the application runs it: the real engine over a fake MIDI system on
// virtual time, and a fake instrument that answers single, multi and block requests on its
// channel.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "Pellan/K1/K1.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace K1ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using namespace Pellan::K1;

namespace {

constexpr std::int32_t k1SynthId = 41;
constexpr std::uint8_t k1Channel = 2;

/// A K1 on channel 3 whose scratch single is named "Scratch", whose block i starts with
/// "Block i" and whose multis are all initial. It keeps the block dumps it sent, as a file holds them (channel 1).
struct K1Run : OmberlyFixtures::ModuleRun {
  Bytes blocksSent;

  K1Run() : OmberlyFixtures::ModuleRun(Pellan::K1::moduleTruss(), "3A7D0C52-6E19-4B84-A2F3-9D51C08E7B64", k1SynthId) {
    module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{sp::channel}, k1Channel}}), false);
    instrument = [this](const Bytes& message) { return answer(message); };
  }

  static Bytes onChannel(Bytes message) {
    message[2] = k1Channel;
    return message;
  }

  std::vector<Bytes> answer(const Bytes& message) {
    if (message.size() != 9 || message[2] != k1Channel) return {};
    if (message[3] == oneRequestFunction && message[7] < 64) {
      Bytes body = singleTruss()->core.initBodyData;
      singleTruss()->setName(body, "Scratch");
      Bytes dump = onChannel(singleTruss()->fileData(body));
      dump[7] = message[7];
      return {dump};
    }
    if (message[3] == blockRequestFunction) {
      const bool multis = message[7] == multiBlock;
      Bytes body = (multis ? multiTruss() : singleTruss())->core.initBodyData;
      BankBody bodies(32, checksummed(body));
      if (message[7] == blockLocations[1]) {
        singleTruss()->setName(body, "Block i");
        bodies[0] = checksummed(body);
      }
      const Bytes dump = blockDump(message[7]).call(bodies, nullptr)[0].bytes();
      blocksSent.insert(blocksSent.end(), dump.begin(), dump.end());
      return {onChannel(dump)};
    }
    return {};
  }

  /// Every message that reached the instrument since `from`: sysex whole, channel messages apart.
  std::vector<Bytes> messages(std::size_t from) const {
    std::vector<Bytes> out;
    const auto packets = fake.sentPackets();
    for (std::size_t k = from; k < packets.size(); ++k) {
      if (packets[k].destination != synthIn) continue;
      for (std::uint8_t byte : packets[k].bytes) {
        if ((byte >= 0x80 && byte != 0xF7) || out.empty()) out.push_back({});
        out.back().push_back(byte);
      }
    }
    return out;
  }
};

}  // namespace

TEST(K1ModuleRun, FetchesTheScratchSingleAndSelectsIt) {
  K1Run run;
  const auto from = run.mark();
  run.editor().fetch({patch});
  run.play(1000ms);
  // The request on the global channel for the scratch single iD-8, then its program change.
  EXPECT_EQ(run.messages(from), (std::vector<Bytes>{{0xF0, 0x40, k1Channel, 0x00, 0x00, 0x03, 0x00, 0x3F, 0xF7}, {0xC2, 0x3F}}));
  const auto single = run.editor().patch({patch});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->name(), "Scratch");
}

TEST(K1ModuleRun, MultiEditSendsTheWholeMultiAndSelectsIt) {
  K1Run run;
  const auto from = run.mark();
  run.module->changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{{part, i(2), level}, 77}}), true);
  run.play(1000ms);
  const auto sent = run.messages(from);
  ASSERT_EQ(sent.size(), 2u);
  // The dump to the scratch multi D-8 (location 95) carries the edit, then the multi is selected.
  ASSERT_EQ(sent[0].size(), static_cast<std::size_t>(multiDumpCount));
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 8), (Bytes{0xF0, 0x40, k1Channel, 0x20, 0x00, 0x03, 0x00, 0x5F}));
  const auto body = multiTruss()->parseAnyBodyData(sent[0]);
  ASSERT_TRUE(body.get<Bytes>());
  EXPECT_EQ(multiTruss()->getValue(*body.get<Bytes>(), {part, i(2), level}), 77);
  EXPECT_EQ(sent[1], (Bytes{0xC2, 0x5F}));
}

TEST(K1ModuleRun, BackupIsFetchedAsTheThreeBlocks) {
  K1Run run;
  const auto from = run.mark();
  run.editor().fetch({backup});
  run.play(5000ms);
  const std::vector<Bytes> asked = run.messages(from);
  ASSERT_EQ(asked.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint8_t block = std::array<std::uint8_t, 3>{blockLocations[0], blockLocations[1], multiBlock}[k];
    EXPECT_EQ(asked[k], (Bytes{0xF0, 0x40, k1Channel, 0x01, 0x00, 0x03, 0x00, block, 0xF7})) << k;
  }
  const auto manager = run.editor().stateManager<CompositeStateManager>({backup});
  ASSERT_TRUE(manager);
  const auto multi = manager->multiSysex();
  ASSERT_TRUE(multi);
  const auto blocki = std::dynamic_pointer_cast<AnySysexPatchBank>(multi->getZevudedov({bank, i(1)}));
  const auto multis = std::dynamic_pointer_cast<AnySysexPatchBank>(multi->getZevudedov({perf, bank}));
  ASSERT_TRUE(blocki && multis);
  EXPECT_EQ(blocki->patch(0)->name(), "Block i");
  EXPECT_EQ(multis->patchCount(), 32);
  // Saved as a file, the backup is the three block dumps the instrument sent.
  ASSERT_EQ(run.blocksSent.size(), 8091u);
  EXPECT_EQ(multi->fileData(), run.blocksSent);
}

}  // namespace K1ModuleRunTests
