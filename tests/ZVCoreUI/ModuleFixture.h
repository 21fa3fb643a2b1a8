#pragma once

// A running module over the real MIDI engine and a fake MIDI system on virtual time, for the
// windows and play panels: what they send is read from the fake's packets.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

namespace zv::testing {

/// The request a fetch of [patch] sends.
inline const Bytes playModuleFetchRequest{0xF0, 0x43, 0x24, 0x00, 0xF7};

/// [global] plays on the editor's performance channel, [patch] (a voice) on channel 4 and
/// [bank] (a bank of voices) on channel 5. [patch] is fetched with `playModuleFetchRequest`;
/// every change of it sends the whole voice (its `.syx` bytes).
inline std::shared_ptr<const BasicModuleTruss> playModuleTruss() {
  const SynthPath global{sp::global}, patch{sp::patch}, bank{sp::bank};
  auto editor = std::make_shared<BasicEditorTruss>(
      "play-module", TrussList{{global, strictSettingsTruss()}, {patch, fixtureVoiceTruss()}, {bank, fixtureVoiceBankTruss()}});
  editor->midiChannels() = {{global, MidiChannelTransform::perf()},
                            {patch, MidiChannelTransform::e(EditorValueTransform::constant(4))},
                            {bank, MidiChannelTransform::e(EditorValueTransform::constant(5))}};
  using VoiceFn = MidiTransformFn<SinglePatchTruss>;
  auto whole = [](const AnySynthEditor&, const Bytes& body) -> TimedMessages {
    return TimedMessages::value_type{{MidiMessage::sysex(fixtureVoiceTruss()->fileData(SysexBodyData::single(body))), 0}};
  };
  auto named = [whole](const AnySynthEditor& e, const Bytes& body, const SynthPath&, const std::string&) { return whole(e, body); };
  editor->midiOuts() = {{patch, MidiTransform::single(30, VoiceFn::patch(0, std::nullopt, {whole}, VoiceFn::Name{named}))}};
  editor->fetchTransforms().insert_or_assign(patch, FetchTransform::truss(std::nullopt, [](int) { return playModuleFetchRequest; }));
  using Item = ModuleTrussSection::Item;
  const auto page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {});
  return std::make_shared<BasicModuleTruss>(
      editor, Manufacturer::Case::omberly, "P/Q", "pq",
      BasicModuleTrussOptions{.sections = {ModuleTrussSection::first({Item::voice("Voice", patch, page), Item::bank("Voice Bank", bank)})}});
}

struct PlayModuleFixture {
  static constexpr std::int32_t synthId = 22;
  TempHome home;
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  FakeMidiService fake;
  std::unique_ptr<ZVPrefsManager> prefs =
      std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{.folder = ZVPrefsManager::defaultFolder(), .main = main, .io = io});
  std::unique_ptr<PatchManager> patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  MidiService::Ref synth = fake.addDestination("Synth", synthId);
  std::unique_ptr<ZVMidiEngine> engine =
      std::make_unique<ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"));
  std::shared_ptr<SynthModule> module;

  explicit PlayModuleFixture(std::optional<std::int32_t> midiOut = synthId) {
    module = SynthModule::create(
        "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", playModuleTruss(),
        {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd});
    module->setMidiOut(midiOut);
    clock.advanceBy(std::chrono::seconds(0));
  }
  ~PlayModuleFixture() {
    module.reset();
    engine.reset();
  }

  /// The bytes sent to the instrument since `from`, after letting them leave, cut into
  /// messages (the engine may pack several into one packet).
  std::vector<Bytes> sent(std::size_t from = 0) {
    clock.advanceBy(std::chrono::milliseconds(50));
    std::vector<Bytes> out;
    const auto packets = fake.sentPackets();
    for (std::size_t k = from; k < packets.size(); ++k) {
      if (packets[k].destination != synth) continue;
      for (std::uint8_t byte : packets[k].bytes) {
        if (byte & 0x80 || out.empty()) out.push_back({});
        out.back().push_back(byte);
      }
    }
    return out;
  }
  std::size_t mark() { return fake.sentPackets().size(); }
};

}  // namespace zv::testing
