#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

// A model run end to end: one running module of the real runtime, and an instrument on both
// ends of the fake MIDI system that answers each request it knows with its dump, in one packet.
namespace OmberlyFixtures {

struct ModuleRun {
  zv::testing::TempHome home;
  zv::VirtualScheduler clock;
  zv::Executor& main = clock.executor("main");
  zv::Executor& io = clock.executor("io");
  zv::Executor& cmd = clock.executor(zv::RxMidiCommunicator::queueName);
  zv::FakeMidiService fake;
  std::unique_ptr<zv::ZVPrefsManager> prefs = std::make_unique<zv::ZVPrefsManager>(
      zv::ZVPrefsManager::Options{.folder = zv::ZVPrefsManager::defaultFolder(), .main = main, .io = io});
  std::unique_ptr<zv::PatchManager> patchManager =
      std::make_unique<zv::PatchManager>(zv::PatchManager::Options{.prefs = prefs->output()});
  /// The instrument's MIDI endpoint, both ways.
  const std::int32_t endpointId;
  zv::MidiService::Ref synthIn;
  zv::MidiService::Ref synthOut;
  std::unique_ptr<zv::ZVMidiEngine> engine =
      std::make_unique<zv::ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"));
  std::shared_ptr<zv::SynthModule> module;
  /// What the instrument answers to each request it knows.
  std::map<zv::Bytes, zv::Bytes> answers;
  /// An instrument with a state of its own, in place of `answers`: it takes every whole
  /// message sent to it, in order, and answers with the messages it returns.
  std::function<std::vector<zv::Bytes>(const zv::Bytes&)> instrument;
  zv::Bytes arriving;
  std::size_t seen = 0;

  ModuleRun(std::shared_ptr<const zv::BasicModuleTruss> truss, const std::string& uuid, std::int32_t endpoint)
      : endpointId(endpoint), synthIn(fake.addDestination("Synth", endpoint)), synthOut(fake.addSource("Synth", endpoint)) {
    module = zv::SynthModule::create(
        uuid, std::move(truss),
        {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd});
    module->setMidiOut(endpoint);
    module->setMidiIn(endpoint);
    // Past the editor's start-up, after which edits are sent.
    clock.advanceBy(std::chrono::seconds(2));
  }
  ~ModuleRun() {
    module.reset();
    engine.reset();
  }

  zv::SynthEditor& editor() { return *module->synthEditor(); }

  // Lets time pass in steps, the instrument answering what it was asked on the way.
  void play(std::chrono::milliseconds total = std::chrono::milliseconds(3000),
            std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
    for (auto at = std::chrono::milliseconds(0); at < total; at += step) {
      clock.advanceBy(step);
      // An answer may make the program send more at once: those are heard in the next step.
      const auto packets = fake.sentPackets(seen);
      seen += packets.size();
      for (const auto& packet : packets) {
        if (packet.destination != synthIn) continue;
        if (instrument) {
          hear(packet.bytes);
        } else if (auto it = answers.find(packet.bytes); it != answers.end()) {
          (void)fake.receive(synthOut, it->second);
        }
      }
    }
  }

  // Packets may cut messages anywhere: the instrument gets each one whole.
  void hear(const zv::Bytes& bytes) {
    for (std::uint8_t byte : bytes) {
      if (byte == 0xF0) arriving.clear();
      arriving.push_back(byte);
      if (byte != 0xF7) continue;
      for (const auto& answer : instrument(arriving)) (void)fake.receive(synthOut, answer);
      arriving.clear();
    }
  }

  std::size_t mark() const { return fake.sentPacketCount(); }
  // What reached the instrument since `from`, cut into messages.
  std::vector<zv::Bytes> sent(std::size_t from) const {
    std::vector<zv::Bytes> out;
    for (const auto& packet : fake.sentPackets(from)) {
      if (packet.destination != synthIn) continue;
      for (std::uint8_t byte : packet.bytes) {
        if (byte == 0xF0 || out.empty()) out.push_back({});
        out.back().push_back(byte);
      }
    }
    return out;
  }
};

}  // namespace OmberlyFixtures
