// A backup's Send goes out part after part, each its own command, and the transfer sheet shows
// one progress over all of them: its total is every byte the send sends, its count rises once
// from 0 to that total, and only the end of the whole send reads "Complete!".

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/SendReadings.h"

namespace SendProgressTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view productId) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.productId == productId && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

/// What the instrument stored: each dump by its address, and the messages it refused.
struct Memory {
  std::map<Bytes, Bytes> dumps;
  std::vector<Bytes> refused;
  std::size_t repeated = 0;
  void store(Bytes address, const Bytes& message) {
    if (!dumps.emplace(std::move(address), message).second) ++repeated;
  }
};

/// The K1 on channel `channel`: it takes a single or multi dump ("one dump", function 20) on its
/// own channel with a right checksum, at locations 0-63 (singles) and 64-95 (multis).
std::function<std::vector<Bytes>(const Bytes&)> k1(std::shared_ptr<Memory> memory, std::uint8_t channel) {
  return [memory, channel](const Bytes& m) {
    const bool framed = m.size() > 10 && m[1] == 0x40 && m[2] == channel && m[3] == 0x20 && m[4] == 0x00 && m[5] == 0x03 && m[6] == 0x00 &&
                        m[7] < 96 && m.back() == 0xF7;
    int sum = 0xA5;
    for (std::size_t k = 8; framed && k + 2 < m.size(); ++k) sum += m[k];
    if (!framed || (sum & 0x7F) != m[m.size() - 2]) {
      memory->refused.push_back(m);
    } else {
      memory->store({m[7]}, m);
    }
    return std::vector<Bytes>{};
  };
}

/// The Virus A at device `device`: every message framed for it; a single (10) or multi (11)
/// dump of one page with a right checksum is stored at its bank and program.
std::function<std::vector<Bytes>(const Bytes&)> virusA(std::shared_ptr<Memory> memory, std::uint8_t device) {
  return [memory, device](const Bytes& m) {
    const Bytes header{0xF0, 0x00, 0x20, 0x33, 0x01};
    if (m.size() < 8 || !std::equal(header.begin(), header.end(), m.begin()) || m[5] != device || m.back() != 0xF7) {
      memory->refused.push_back(m);
      return std::vector<Bytes>{};
    }
    if (m[6] != 0x10 && m[6] != 0x11) {
      memory->store({m.begin() + 6, m.end() - 1}, m);  // a setting, by what it sets
      return std::vector<Bytes>{};
    }
    unsigned sum = 0;
    for (std::size_t k = 5; k + 2 < m.size(); ++k) sum += m[k];
    if (m.size() != 267 || (sum & 0x7F) != m[m.size() - 2]) {
      memory->refused.push_back(m);
    } else {
      memory->store({m[6], m[7], m[8]}, m);
    }
    return std::vector<Bytes>{};
  };
}

std::size_t storedAt(const Memory& memory, std::function<bool(const Bytes&)> where) {
  std::size_t count = 0;
  for (const auto& [address, message] : memory.dumps) count += where(address) ? 1 : 0;
  return count;
}

}  // namespace

TEST(SendProgress, ABackupsSheetCountsTheWholeBackupOnce) {
  struct Case {
    const char* productId;
    /// Sets the instrument's address in the module and gives the instrument that listens there.
    std::function<std::function<std::vector<Bytes>(const Bytes&)>(SynthEditor&, std::shared_ptr<Memory>)> instrument;
    /// Whether the instrument holds the whole backup.
    std::function<void(const Memory&)> expectWhole;
  };
  const std::vector<Case> cases = {
      {"access.virusa",
       [](SynthEditor& editor, std::shared_ptr<Memory> memory) {
         editor.changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::deviceId}, 3}}), false);
         return virusA(std::move(memory), 3);
       },
       [](const Memory& memory) {
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x10 && a[1] == 1; }), 128u) << "RAM bank A";
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x10 && a[1] == 2; }), 128u) << "RAM bank B";
         EXPECT_GT(storedAt(memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x11; }), 0u) << "the multis";
         EXPECT_GT(storedAt(memory, [](const Bytes& a) { return a[0] != 0x10 && a[0] != 0x11; }), 0u) << "the global settings";
       }},
      {"pellan.k1",
       [](SynthEditor& editor, std::shared_ptr<Memory> memory) {
         editor.changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::channel}, 5}}), false);
         return k1(std::move(memory), 5);
       },
       [](const Memory& memory) {
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a[0] < 32; }), 32u) << "block I";
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a[0] >= 32 && a[0] < 64; }), 32u) << "block i";
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a[0] >= 64; }), 32u) << "the multis";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.productId);
    const auto truss = modelTruss(c.productId);
    if (!truss) GTEST_SKIP() << c.productId << " is not built";
    OmberlyFixtures::ModuleRun run(truss, "3D8A5C2E-7B1F-4A60-9E24-B5C0D7F1A389", 57);
    auto memory = std::make_shared<Memory>();
    run.instrument = c.instrument(run.editor(), memory);
    ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine}));
    const auto at = truss->indexPath({sp::backup});
    ASSERT_TRUE(at);
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    ASSERT_TRUE(held);
    EditorWindowController& window = held->controller();
    window.shellController()->setIsKeyWindow([] { return true; });
    run.clock.advanceBy(1s);
    run.seen = run.mark();
    const std::size_t from = run.mark();

    Zorvane::testing::SendReadings read(run.editor(), run.main, *window.shellController());
    window.send();
    QMessageBox* alert = window.presentedAlert();
    ASSERT_TRUE(alert);
    for (QAbstractButton* b : alert->buttons()) {
      if (b->text() == "Overwrite") b->click();
    }

    for (auto elapsed = 0ms; elapsed < 120s; elapsed += 1s) {
      run.play(1s, 10ms);
      if (!read.sheet.empty() && read.sheet.back().text == "Complete!") break;
    }
    run.play(3s, 10ms);

    std::size_t total = 0;
    for (const auto& message : run.sent(from)) total += message.size();
    EXPECT_TRUE(memory->refused.empty()) << memory->refused.size() << " messages were not the instrument's";
    EXPECT_EQ(memory->repeated, 0u) << "no dump goes twice";
    c.expectWhole(*memory);

    EXPECT_TRUE(Zorvane::testing::countsOnce(read, total));
    ASSERT_GE(read.sheet.size(), 3u) << "the sheet showed the send";
    EXPECT_EQ(read.sheet.back().text, "Complete!");
    EXPECT_EQ(read.sheet.back().bar, 100);
    EXPECT_EQ(read.sheet[read.sheet.size() - 2].text,
              "Sending... (" + std::to_string(total) + " of " + std::to_string(total) + " bytes sent)");
  }
}

}  // namespace SendProgressTests
