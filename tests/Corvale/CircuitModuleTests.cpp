// The Circuit module: its sidebar and folders, and the module run end to end against a fake
// instrument that answers each part's request with that part's sound.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Corvale/Circuit/Circuit.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CircuitModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace Circuit = Corvale::Circuit;

namespace {

const BasicModuleTruss& circuit() { return *Circuit::moduleTruss(); }

/// A module of the real runtime on virtual time; the instrument answers part n's request with
/// part n's sound, each with its own filter cutoff.
struct CircuitRun : OmberlyFixtures::ModuleRun {
  CircuitRun() : OmberlyFixtures::ModuleRun(Circuit::moduleTruss(), "3C7E9A21-4F6B-4D08-B2E5-91A0C4D7F316", 62) {
    instrument = [](const Bytes& message) -> std::vector<Bytes> {
      const auto& truss = *Circuit::Synth::patchTruss();
      if (message.size() != 9 || message[6] != 0x40 || message[7] > 1) return {};
      const int part = message[7];
      Bytes body = truss.core.initBodyData;
      truss.setValue(body, {filter, cutoff}, part == 0 ? 30 : 90);
      Bytes dump = truss.fileData(body);
      dump[7] = static_cast<std::uint8_t>(part);
      return {dump};
    };
  }
};

}  // namespace

TEST(CircuitModule, SidebarFoldersAndColours) {
  EXPECT_EQ(circuit().productId(), "corvale.circuit");
  EXPECT_EQ(circuit().model(), "Circuit");
  EXPECT_EQ(circuit().colorGuide(), (std::vector<std::string>{"#8733ea", "#f59e33", "#30e5a3", "#4a74f0"}));
  std::string sidebar;
  for (const auto& section : circuit().sections()) {
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
  }
  EXPECT_EQ(sidebar, "[] Global@/global Synth 1@/patch/0 Synth 2@/patch/1[Banks] Voice Bank@/bank/patch");
  // Both parts open the paged synth page; Global its channel knobs.
  const auto& items = circuit().sections().at(0).items();
  for (int k : {1, 2}) {
    ASSERT_NE(items.at(k).controller.page(), nullptr);
    const auto* paged = items.at(k).controller.page()->get<PatchController::Paged>();
    ASSERT_NE(paged, nullptr) << k;
    EXPECT_EQ(paged->pages.count(), 2u);
  }
  ASSERT_NE(items.at(0).controller.page(), nullptr);
  EXPECT_NE(items.at(0).controller.page()->get<PatchController::Patch>(), nullptr);
  EXPECT_EQ(circuit().defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(circuit().title(circuit().defaultIndexPath()), "Synth 1");
  const auto folder = circuit().dirMap()->find({bank, patch});
  ASSERT_NE(folder, circuit().dirMap()->end());
  EXPECT_EQ(SynthPath({bank, patch}).directory([&](const SynthPath&) -> std::optional<std::string> { return folder->second; }),
            "Voice Banks");
}

TEST(CircuitModuleRun, Synth2FetchedAndEditedOnItsChannel) {
  CircuitRun run;
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{sp::channel, i(1)}, 1}}), true);
  run.editor().fetch({patch, i(1)});
  run.play();
  ASSERT_TRUE(run.editor().patch({patch, i(1)}));
  EXPECT_EQ(run.editor().patch({patch, i(1)})->value({filter, cutoff}), 90);

  const auto from = run.mark();
  run.module->changePatch({patch, i(1)}, PatchChange::paramsChange(SynthPathInts{{{osc, i(0), wave}, 13}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xB1, 0x13, 0x0D}}));
  // Synth 1 is untouched by Synth 2's edit.
  const auto synth1 = run.editor().patch({patch, i(0)});
  ASSERT_TRUE(synth1);
  EXPECT_NE(synth1->value({osc, i(0), wave}), 13);
}

}  // namespace CircuitModuleTests
