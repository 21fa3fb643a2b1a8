/*
 * Lets a test drive a module manager step by step and compare what it publishes as plain strings.
 * A test calls start(), which builds the manager on the fixture's executors and records each pair
 * it publishes; act() then hands over one action and turns the newest pair's events into text.
 * Work left on the executors waits until the test advances the shared clock, and pairsSince()
 * reads what was published meanwhile. start() has to come before the helpers that use the manager.
 */
#pragma once

// A module manager over real files in a temporary home, the real engine on a fake MIDI
// system, and virtual time; with the module description "omberly.fixture" to register.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModuleManager.h"

namespace zv::testing {

/// Omberly "Fixture": a voice at [patch] and a bank of voices at [bank].
inline std::shared_ptr<const BasicModuleTruss> fixtureProvider() {
  // Built on first use and kept, so each call answers the same object.
  static const auto truss = [] {
    const SynthPath patch{sp::patch}, bank{sp::bank};
    auto editor = std::make_shared<BasicEditorTruss>("fixture-module", TrussList{{patch, fixtureVoiceTruss()}, {bank, fixtureVoiceBankTruss()}});
    const auto page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {});
    return std::make_shared<const BasicModuleTruss>(
        editor, Manufacturer::Case::omberly, "Fixture", "fixture",
        BasicModuleTrussOptions{.sections = {ModuleTrussSection::first({ModuleTrussSection::Item::voice("Voice", patch, page)}),
                                             ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", bank)})}});
  }();
  return truss;
}

/// An event as one line, for comparing lists of them.
inline std::string describe(const SynthModuleManager::Event& event) {
  using E = SynthModuleManager::Event;
  // A download without a known fraction gives just "downloading"; a fraction of 0.5 gives
  // "downloading 0.5". The stream is what keeps it short, as std::to_string would write 0.500000.
  auto sync = [](const SynthModuleManager::ICloudSync& s) -> std::string {
    if (const auto* d = std::get_if<SynthModuleManager::ICloudSync::Downloading>(&s.value)) {
      if (!d->fraction) return "downloading";
      std::ostringstream out;
      out << "downloading " << *d->fraction;
      return out.str();
    }
    return "idle";
  };
  // std::visit needs the same return type from each branch, which is why the fixed texts are
  // wrapped in std::string.
  return std::visit(Overloaded{
                        [](const E::ModuleAdded& e) { return "added " + e.item.name; },
                        [](const E::ModuleRemoved& e) { return "removed " + e.item.name + " at " + std::to_string(e.index); },
                        [](const E::ModuleMoved& e) {
                          return "moved " + e.item.name + " " + std::to_string(e.from) + "->" + std::to_string(e.to);
                        },
                        [](const E::ModuleReloaded& e) { return "reloaded " + e.item.name; },
                        [](const E::ModuleChanged& e) { return "changed " + e.item.name; },
                        [](const E::ProvidersAdded& e) { return "providers added " + std::to_string(e.providers.size()); },
                        [](const E::ProvidersRemoved&) { return std::string("providers removed"); },
                        [](const E::ProvidersUpdated&) { return std::string("providers updated"); },
                        [&](const E::ICloudSyncChanged& e) { return "sync " + sync(e.value); },
                        [](const E::Error& e) { return "error: " + e.message; },
                        [](const E::Initialized&) { return std::string("initialized"); },
                        [](const E::Loaded&) { return std::string("loaded"); },
                    },
                    event.value);
}

inline std::vector<std::string> describe(const std::vector<SynthModuleManager::Event>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(describe(e));
  return out;
}

/// Records every trash request and answers as told.
struct TrashSpy {
  // Shared with the functions trash() returns, so requests show up here even after such a function
  // has been moved into a manager. Copies of the spy share the list too.
  std::shared_ptr<std::vector<std::filesystem::path>> asked = std::make_shared<std::vector<std::filesystem::path>>();
  // Copied when trash() is called: set it before that, as a later change does not reach a function
  // already handed out.
  bool refuse = false;

  SynthModuleManager::Trash trash() const {
    return [asked = asked, refuse = refuse](const std::filesystem::path& item, std::string& cause) -> std::optional<std::filesystem::path> {
      // Noted before the decision, so refused requests are listed as well.
      asked->push_back(item);
      if (refuse) {
        cause = "refused";
        return std::nullopt;
      }
      return SynthModuleManager::moveToTrash(item, cause);
    };
  }
};

struct ModuleManagerFixture : ::testing::Test {
  using Manager = SynthModuleManager;
  using Item = Manager::ModuleItem;
  using Action = Manager::Action;

  // Declared first, so it is in place before prefs asks for its default folder and outlives the
  // members below.
  TempHome home;
  // The source of all the executors below, which are references into it; it has to be declared
  // ahead of them.
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& background = clock.executor("background");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  FakeMidiService fake;
  std::unique_ptr<ZVPrefsManager> prefs =
      std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{.folder = ZVPrefsManager::defaultFolder(), .main = main, .io = io});
  std::unique_ptr<PatchManager> patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  std::unique_ptr<ZVMidiEngine> engine =
      std::make_unique<ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"));
  std::unique_ptr<Manager> manager;
  /// Every published pair since the manager was made, and whether it came on the main executor.
  std::vector<Manager::Output> outputs;
  // Runs in step with outputs: onMain[k] tells where outputs[k] was delivered.
  std::vector<bool> onMain;
  Disposable recording;

  ~ModuleManagerFixture() override {
    // The recording writes into outputs and onMain, which are declared after the manager and would
    // be destroyed before it, so it is cut off first. The manager goes next because it was given a
    // reference to the engine.
    recording.dispose();
    manager.reset();
    engine.reset();
  }

  /// Makes the manager; `settle` lets the start-up reading run.
  Manager& start(std::optional<std::string> deviceId = std::nullopt, Manager::Trash trash = Manager::moveToTrash, bool settle = true) {
    manager = std::make_unique<Manager>(Manager::Options{
        .services = {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd},
        .background = background,
        .trash = std::move(trash),
        .deviceId = std::move(deviceId)});
    // Holds pointers to the fixture's members, so it must not outlive them. Starting again does
    // not clear the lists; new pairs are appended.
    recording = manager->output().subscribe([out = &outputs, onMain = &onMain, exec = &main](const Manager::Output& pair) {
      out->push_back(pair);
      onMain->push_back(exec->isCurrent());
    });
    // Advancing by zero runs what is already due without moving virtual time. Pass `settle` as
    // false to look at the manager before that.
    if (settle) clock.advanceBy(std::chrono::seconds(0));
    return *manager;
  }

  /// Handles the action and answers its events.
  std::vector<std::string> act(Action action) {
    // Reads only the newest pair, so the manager must have published by the time handle() returns.
    // Events that follow later, once the clock advances, are found with pairsSince().
    manager->handle(std::move(action));
    return describe(outputs.back().events);
  }

  /// The events of every pair published from `from` on that reported any, one line per pair.
  std::vector<std::string> pairsSince(std::size_t from) const {
    std::vector<std::string> out;
    // Pairs without events are skipped, so a line's index is not the pair's index. Pairs reporting
    // {added, changed}, {} and {loaded} give two lines, the first joined by ", ". A `from` at or
    // past the end gives an empty list.
    for (std::size_t k = from; k < outputs.size(); ++k) {
      if (outputs[k].events.empty()) continue;
      std::string line;
      for (const auto& e : outputs[k].events) line += (line.empty() ? "" : ", ") + describe(e);
      out.push_back(line);
    }
    return out;
  }

  // Needs a patch manager that has a base folder, since the result is dereferenced unchecked.
  std::filesystem::path root() const { return *patchManager->baseURL(); }
  std::filesystem::path listFile() const { return root() / Manager::defaultFileName; }
  std::filesystem::path modelFolder() const { return root() / "Modules" / "Omberly Fixture"; }

  /// Registers the fixture and adds `count` entries; answers their uuids.
  std::vector<std::string> addFixtures(int count) {
    // Registers only when the provider is not known yet, so the helper can be called repeatedly in
    // one test.
    if (!manager->state().moduleProvider("omberly.fixture")) manager->handle(Action::addModuleProviders({fixtureProvider()}));
    std::vector<std::string> uuids;
    for (int k = 0; k < count; ++k) {
      manager->handle(Action::addModule("omberly.fixture"));
      // Relies on a new entry going to the end of the list; the uuid is read before the next one
      // is added.
      uuids.push_back(manager->state().items.back().uuid);
    }
    return uuids;
  }
};

}  // namespace zv::testing
