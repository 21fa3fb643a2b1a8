// Models that cannot be asked for their data, run as modules on the fake MIDI system: a fetch
// sends nothing at all and waits for the dump the musician starts on the instrument.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/JX8P/JX8P.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace ManualDumpRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

TEST(ManualDumpRun, AFetchSendsNothingAndTakesTheDumpTheInstrumentSends) {
  struct Case {
    const char* what;
    std::shared_ptr<const BasicModuleTruss> truss;
    SynthPath path;
    Bytes dump;
  };
  const Bytes alphaJunoTone = Velkor::AlphaJunoTone::patchTruss()->fileData(Velkor::AlphaJunoTone::patchTruss()->core.initBodyData);
  const Bytes alphaJunoBank = Velkor::AlphaJunoTone::bankTruss()->fileData(Velkor::AlphaJunoTone::bankTruss()->core.initBodyData);
  const Bytes jx8pTone = Velkor::JX8PTone::patchTruss()->fileData(Velkor::JX8PTone::patchTruss()->core.initBodyData);
  const Bytes jx8pBank = Velkor::JX8PTone::bankTruss()->fileData(Velkor::JX8PTone::bankTruss()->core.initBodyData);
  const std::vector<Case> cases{
      {"Alpha Juno-2 tone", Velkor::AlphaJuno2::moduleTruss(), {tone}, alphaJunoTone},
      {"Alpha Juno-2 bank", Velkor::AlphaJuno2::moduleTruss(), {bank, tone}, alphaJunoBank},
      {"JX-8P tone", Velkor::JX8P::moduleTruss(), {tone}, jx8pTone},
      {"JX-8P bank", Velkor::JX8P::moduleTruss(), {bank}, jx8pBank},
      {"MKS-50 tone", Velkor::MKS50::moduleTruss(), {tone}, alphaJunoTone},
  };
  for (const auto& c : cases) {
    OmberlyFixtures::ModuleRun run(c.truss, "3E51B0C2-7A94-4D16-8C2F-91A0D3E6B475", 377);
    std::vector<RxMidi::Status> statuses;
    auto following = run.editor().status().subscribe([&](const RxMidi::Status& s) { statuses.push_back(s); });
    const std::size_t from = run.mark();
    run.editor().fetch(c.path);
    run.play(500ms);
    EXPECT_TRUE(run.sent(from).empty()) << c.what << ": an empty message asks for nothing";
    const RxMidi::Status::Started* started = nullptr;
    for (const auto& status : statuses) {
      if (!started) started = std::get_if<RxMidi::Status::Started>(&status.kind);
    }
    ASSERT_NE(started, nullptr) << c.what;
    EXPECT_TRUE(started->command.asksNothing()) << c.what << ": the sheet says to start the dump on the instrument";

    // The musician starts the dump on the instrument.
    ASSERT_TRUE(run.fake.receive(run.synthOut, c.dump)) << c.what;
    run.play(200ms);
    const auto* finished = std::get_if<RxMidi::Status::Nufinished>(&statuses.back().kind);
    ASSERT_NE(finished, nullptr) << c.what;
    EXPECT_NE(finished->object, nullptr) << c.what;
    following.dispose();
  }
}

}  // namespace ManualDumpRunTests
