// The Virus C run end to end as a module of the real runtime against a fake instrument: RAM bank
// B fetched with one request fills the bank with the 128 singles the instrument sends.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Access/VirusC/VirusC.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusCModuleRunTests {

using namespace zv;
using namespace zv::sp;
namespace VC = Access::VirusC;

namespace {

constexpr std::int32_t virusCSynthId = 62;

struct VirusCRun : OmberlyFixtures::ModuleRun {
  int requests = 0;

  VirusCRun() : OmberlyFixtures::ModuleRun(VC::moduleTruss(), "8B2C4D6E-1F3A-4B5C-9D7E-0A1B2C3D4E5F", virusCSynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      // Our initial global's device byte is 0 (shown as device 1).
      if (message != Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, 0x00, 0x32, 0x02, 0xF7}) return {};
      ++requests;
      const auto& voice = *VC::virusCVoiceTruss();
      BankBody bodies;
      for (int k = 0; k < VC::virusCBankCount; ++k) {
        Bytes body = voice.core.initBodyData;
        voice.setName(body, "Sound " + std::to_string(k));
        bodies.push_back(body);
      }
      std::vector<Bytes> out;
      for (const auto& m : SysexParser::midiMessages(VC::virusCVoiceBankTruss(2)->fileData(bodies))) out.push_back(m.bytes());
      return out;
    };
  }
};

}  // namespace

TEST(VirusCModuleRun, FetchedBankBHoldsTheInstrumentsSingles) {
  VirusCRun run;
  run.editor().fetch({bank, i(1)});
  run.play();
  ASSERT_EQ(run.requests, 1);
  const auto fetched = run.editor().bank({bank, i(1)});
  ASSERT_TRUE(fetched);
  ASSERT_EQ(fetched->patchCount(), 128);
  EXPECT_EQ(fetched->patch(0)->name(), "Sound 0");
  EXPECT_EQ(fetched->patch(127)->name(), "Sound 127");
}

}  // namespace VirusCModuleRunTests
