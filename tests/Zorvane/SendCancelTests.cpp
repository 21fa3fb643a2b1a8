// A cancel stops a send between two of its objects (the patches of a bank, the sounds of a
// backup's banks), never inside one: run on the real runtime and the fake MIDI system, the
// paced sender cutting the long messages of real models into events.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/AlertAnswer.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/ModuleProviders.h"

namespace SendCancelTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view model) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.productId == model && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

std::optional<SynthPath> itemPath(const BasicModuleTruss& truss, const std::string& title) {
  for (const auto& section : truss.sections()) {
    for (const auto& item : section.items()) {
      if (item.title == title) return item.path;
    }
  }
  return std::nullopt;
}

using zv::testing::answer;

struct Sending : OmberlyFixtures::ModuleRun {
  explicit Sending(std::shared_ptr<const BasicModuleTruss> truss)
      : OmberlyFixtures::ModuleRun(std::move(truss), "6E0B4C1F-2A7D-4E59-9B83-C5D1F0A2E617", 41) {
    editor()
        .status()
        .subscribe([starts = starts](const RxMidi::Status& status) {
          if (std::holds_alternative<RxMidi::Status::Started>(status.kind)) ++*starts;
        })
        .disposed(bag);
  }

  /// Every byte that reached the instrument since `from`, in order.
  Bytes wire(std::size_t from) const {
    Bytes out;
    for (const auto& packet : fake.sentPackets(from)) out.insert(out.end(), packet.bytes.begin(), packet.bytes.end());
    return out;
  }

  /// Lets virtual time pass until `count` events have reached the port since `from`; between
  /// two ticks of the sender, so that the next event is still to come.
  bool runToEvent(std::size_t from, std::size_t count) {
    for (int step = 0; step < 600000; ++step) {
      if (fake.sentPacketCount() - from >= count) return fake.sentPacketCount() - from == count;
      clock.advanceBy(1ms);
    }
    return false;
  }

  std::shared_ptr<int> starts = std::make_shared<int>(0);
  DisposeBag bag;
};

/// The messages of the bytes, each begun by F0 and ended by F7 with data bytes only between.
::testing::AssertionResult onlyWholeMessages(const Bytes& wire) {
  bool open = false;
  for (std::size_t k = 0; k < wire.size(); ++k) {
    const std::uint8_t b = wire[k];
    if (b == 0xF0) {
      if (open) return ::testing::AssertionFailure() << "a message begins at byte " << k << " before the one before it ended";
      open = true;
    } else if (b == 0xF7) {
      if (!open) return ::testing::AssertionFailure() << "an F7 at byte " << k << " ends no message";
      open = false;
    } else if (b >= 0x80 || !open) {
      return ::testing::AssertionFailure() << "byte " << k << " is outside any message";
    }
  }
  if (open) return ::testing::AssertionFailure() << "the last message has no F7";
  return ::testing::AssertionSuccess();
}

}  // namespace

/// Where each object of a send ends on the wire: after the last message of each run of
/// messages that `objectOf` gives one key.
std::vector<std::size_t> objectEnds(const Bytes& wire, const std::function<std::vector<std::uint8_t>(const Bytes&)>& objectOf) {
  std::vector<std::size_t> ends;
  std::optional<std::vector<std::uint8_t>> last;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < wire.size(); ++k) {
    if (wire[k] == 0xF0) begin = k;
    if (wire[k] != 0xF7) continue;
    const auto key = objectOf(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(begin), wire.begin() + static_cast<std::ptrdiff_t>(k) + 1));
    if (last && *last != key) ends.push_back(begin);
    last = key;
  }
  if (!wire.empty()) ends.push_back(wire.size());
  return ends;
}

/// Cancels at the boundary after `event` of a send `begin` starts, as Escape or Cancel in the
/// transfer sheet does, and checks what reached the port against the whole send (`whole`):
/// the same bytes, whole messages only, up to the end of the object on its way (or of the one
/// after it, handed over just as the one before ended, none of it out yet), and no other
/// command of the send started. Answers whether the cancel fell inside a message.
bool cancelAfterEvent(Sending& run, std::size_t event, const Bytes& whole, const std::vector<std::size_t>& ends,
                      const std::function<void()>& begin, const std::function<void()>& cancel) {
  const std::size_t from = run.mark();
  begin();
  EXPECT_TRUE(run.runToEvent(from, event)) << "the send ended before event " << event;
  const std::size_t cut = run.wire(from).size();
  const int startsBefore = *run.starts;
  cancel();
  // Long enough for every later part of a backup to have reached the runner.
  run.clock.advanceBy(30s);
  const Bytes wire = run.wire(from);
  EXPECT_TRUE(onlyWholeMessages(wire));
  EXPECT_TRUE(
      std::equal(wire.begin(), wire.end(), whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(wire.size(), whole.size()))))
      << "what went is the send's own";
  const auto end = std::lower_bound(ends.begin(), ends.end(), cut);
  EXPECT_NE(end, ends.end());
  if (end != ends.end()) {
    const bool next = *end == cut && end + 1 != ends.end() && wire.size() == *(end + 1);
    EXPECT_TRUE(wire.size() == *end || next) << "the object on its way ends at byte " << *end << ", the wire at " << wire.size()
                                             << " (cut at " << cut << ")";
  }
  EXPECT_EQ(*run.starts, startsBefore) << "no further command of the send starts";
  return cut > 0 && wire[cut - 1] != 0xF7;
}

/// The whole of a send, as it goes uncancelled.
Bytes wholeSend(Sending& run, const std::function<void()>& begin) {
  const std::size_t from = run.mark();
  begin();
  run.clock.advanceBy(600s);
  return run.wire(from);
}

// The XV-5080 Patch Bank's Send (after Overwrite) sends each patch as DT1 messages of 53 to 157
// bytes, cut into events of 32: a cancel at each boundary of the first patches' events lets the
// patch on its way finish and sends nothing of the next.
TEST(SendCancel, ABankSendStopsBetweenPatchesAtEveryEventBoundary) {
  Sending run(modelTruss("velkor.xv5080"));
  const auto bank = itemPath(*run.module->moduleTruss(), "Patch Bank");
  ASSERT_TRUE(bank);
  const auto push = [&] { run.editor().changeBank(*bank, BankChange::push()); };
  // A user patch's messages address 30 nn: nn is the patch.
  const Bytes whole = wholeSend(run, push);
  const auto ends = objectEnds(whole, [](const Bytes& m) { return std::vector<std::uint8_t>{m.size() > 7 ? m[7] : std::uint8_t{0}}; });
  ASSERT_EQ(ends.size(), 128u);
  int inside = 0;
  for (std::size_t event = 1; event <= 80; ++event) {
    SCOPED_TRACE(event);
    inside += cancelAfterEvent(run, event, whole, ends, push, [&] { run.editor().cancel(); });
    run.clock.advanceBy(2s);
  }
  EXPECT_GT(inside, 40) << "most cancels fall inside a message";
}

// The Blofeld Backup's Send goes out bank after bank, each its own command, a sound a message:
// a cancel at every boundary of its first events, and around the step from the first sound
// bank to the second, lets the sound on its way finish and ends the whole backup.
TEST(SendCancel, ABackupSendStopsBetweenSoundsAtEveryEventBoundary) {
  Sending run(modelTruss("fennix.blofeld"));
  auto backup = run.editor().stateManager<CompositeStateManager>({sp::backup});
  ASSERT_TRUE(backup);
  const auto send = [&] { backup->input().onNext({MultiSysexChange::push(), true}); };
  // Every dump names its bank and slot in its sixth and seventh bytes.
  const Bytes whole = wholeSend(run, send);
  const auto ends = objectEnds(whole, [](const Bytes& m) {
    return m.size() > 6 ? std::vector<std::uint8_t>{m[4], m[5], m[6]} : std::vector<std::uint8_t>{};
  });

  // Where the second sound bank begins: its dumps name bank 1 in their sixth byte.
  std::size_t secondBank = 0;
  {
    const std::size_t from = run.mark();
    send();
    for (std::size_t event = 1; event < 5000 && !secondBank; ++event) {
      ASSERT_TRUE(run.runToEvent(from, event));
      const auto packets = run.fake.sentPackets(from + event - 1);
      const Bytes& bytes = packets.front().bytes;
      if (bytes.size() > 5 && bytes[0] == 0xF0 && bytes[4] == 0x10 && bytes[5] == 0x01) secondBank = event;
    }
    ASSERT_GT(secondBank, 1000u);
    run.editor().cancel();
    run.clock.advanceBy(30s);
  }

  std::vector<std::size_t> events;
  for (std::size_t event = 1; event <= 45; ++event) events.push_back(event);
  for (std::size_t event = secondBank - 3; event <= secondBank + 2; ++event) events.push_back(event);
  int inside = 0;
  for (const std::size_t event : events) {
    SCOPED_TRACE(event);
    inside += cancelAfterEvent(run, event, whole, ends, send, [&] { run.editor().cancel(); });
  }
  EXPECT_GT(inside, 30);
}

// A module removed from the list while it sends stops as a cancel stops it, even while its
// windows still hold it: the patch on its way leaves whole, nothing of the next, and nothing
// the module is asked to send afterwards.
TEST(SendCancel, ARemovedModuleStopsBetweenObjects) {
  const auto xvPatch = [](const Bytes& m) { return std::vector<std::uint8_t>{m.size() > 7 ? m[7] : std::uint8_t{0}}; };
  Bytes whole;
  std::vector<std::size_t> ends;
  int inside = 0;
  for (std::size_t event = 1; event <= 10; ++event) {
    SCOPED_TRACE(event);
    Sending run(modelTruss("velkor.xv5080"));
    const auto bank = itemPath(*run.module->moduleTruss(), "Patch Bank");
    ASSERT_TRUE(bank);
    const auto push = [&] { run.editor().changeBank(*bank, BankChange::push()); };
    if (whole.empty()) {
      whole = wholeSend(run, push);
      ends = objectEnds(whole, xvPatch);
    }
    SynthModuleManager::State list;
    list.activeModules.emplace(run.module->uuid(), run.module);
    inside += cancelAfterEvent(run, event, whole, ends, push, [&] {
      (void)SynthModuleManager::reduce(
          list, SynthModuleManager::InternalAction::action(SynthModuleManager::Action::removeModule(run.module->uuid())), {});
      EXPECT_TRUE(list.activeModules.empty());
    });
    const std::size_t after = run.mark();
    push();
    run.clock.advanceBy(5s);
    EXPECT_EQ(run.mark(), after) << "the removed module sends no more";
  }
  EXPECT_GT(inside, 4) << "most removals fall inside a message";
}

// Closing the window that asked for a Send, while it goes, cancels it as its sheet's Cancel
// would: the whole backup, or the bank, stops after the object on its way.
TEST(SendCancel, ClosingTheWindowOfASendStopsItBetweenObjects) {
  struct Case {
    const char* productId;
    const char* item;
    std::function<std::vector<std::uint8_t>(const Bytes&)> objectOf;
  };
  const auto xvPatch = [](const Bytes& m) { return std::vector<std::uint8_t>{m.size() > 7 ? m[7] : std::uint8_t{0}}; };
  const auto blofeldSound = [](const Bytes& m) {
    return m.size() > 6 ? std::vector<std::uint8_t>{m[4], m[5], m[6]} : std::vector<std::uint8_t>{};
  };
  for (const Case& c : {Case{"fennix.blofeld", "Backup", blofeldSound}, Case{"velkor.xv5080", "Patch Bank", xvPatch}}) {
    Bytes whole;
    std::vector<std::size_t> ends;
    for (const std::size_t event : {2u, 7u, 30u}) {
      SCOPED_TRACE(std::string(c.productId) + " " + std::to_string(event));
      Sending run(modelTruss(c.productId));
      ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine}));
      const auto path = itemPath(*run.module->moduleTruss(), c.item);
      ASSERT_TRUE(path);
      const auto at = run.module->moduleTruss()->indexPath(*path);
      ASSERT_TRUE(at);
      auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
      ASSERT_TRUE(held);
      EditorWindowController& window = held->controller();
      const auto send = [&] {
        window.send();
        answer(window, "Overwrite");
      };
      if (whole.empty()) {
        whole = wholeSend(run, send);
        ends = objectEnds(whole, c.objectOf);
      }
      cancelAfterEvent(run, event, whole, ends, send, [&] {
        ASSERT_TRUE(held->window());
        held->window()->close();
      });
    }
  }
}

}  // namespace SendCancelTests
