// The FB-01 module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, and a fake instrument that answers dump requests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ModuleRunFixture.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

constexpr std::int32_t synthId = 37;

struct ModuleRun : OmberlyFixtures::ModuleRun {
  ModuleRun() : OmberlyFixtures::ModuleRun(Omberly::FB01::moduleTruss(), "8E41C2D7-0B3F-4A6E-9C25-71D4E8A0B3F6", synthId) {}
};

Bytes only(const MidiMessages& messages) { return messages.size() == 1 ? messages[0].bytes() : Bytes{}; }

}  // namespace

TEST(FB01ModuleRun, FetchesThePerformanceAVoiceAndABank) {
  ModuleRun run;
  const auto& perfTruss = *Omberly::FB01::Perf::patchTruss();
  const auto& voiceTruss = *Omberly::FB01::Voice::patchTruss();

  Bytes perfBody = perfTruss.core.initBodyData;
  perfTruss.setValue(perfBody, {part, i(2), channel}, 11);
  run.answers[{0xF0, 0x43, 0x75, 0x00, 0x20, 0x01, 0x00, 0xF7}] = perfTruss.fileData(perfBody);

  Bytes voiceBody = voiceTruss.core.initBodyData;
  voiceTruss.setName(voiceBody, "Sixth");
  const Bytes voiceFile = only(Omberly::FB01::Voice::sysexData(5).call(voiceBody, nullptr));
  ASSERT_EQ(voiceFile.size(), 139u);
  run.answers[{0xF0, 0x43, 0x75, 0x00, 0x2D, 0x00, 0x00, 0xF7}] = voiceFile;

  std::vector<Bytes> voices(48, voiceTruss.core.initBodyData);
  voiceTruss.setName(voices[47], "Last");
  const Bytes bankFile = only(Omberly::FB01::Voice::bankSysexData(1).call(voices, nullptr));
  ASSERT_EQ(bankFile.size(), 6363u);
  run.answers[{0xF0, 0x43, 0x75, 0x00, 0x20, 0x00, 0x01, 0xF7}] = bankFile;

  const auto from = run.mark();
  run.editor().fetch({perf});
  run.play();
  run.editor().fetch({part, i(5)});
  run.play();
  run.editor().fetch({bank, i(1)});
  run.play(5000ms);
  const auto asked = run.sent(from);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1], (Bytes{0xF0, 0x43, 0x75, 0x00, 0x2D, 0x00, 0x00, 0xF7}));

  EXPECT_EQ(run.editor().parameter({perf}, {part, i(2), channel}), 11);
  const auto fifth = run.editor().patch({part, i(5)});
  ASSERT_TRUE(fifth);
  EXPECT_EQ(fifth->name(), "Sixth");
  const auto fetched = run.editor().bank({bank, i(1)});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->patch(47)->name(), "Last");
}

TEST(FB01ModuleRun, VoiceEditsReachTheirInstrumentNoFasterThanTheThrottle) {
  ModuleRun run;
  const SynthPath level{op, i(2), sp::level};
  const SynthPath third{part, i(3)};
  auto expected = [&] {
    const auto data = run.editor().patch(third)->anyBodyData();
    const Bytes* body = data.get<Bytes>();
    const std::uint8_t byte = body && body->size() == 64 ? (*body)[24] : 0;
    return Bytes{0xF0, 0x43, 0x75, 0x00, 0x1B, 0x58, static_cast<std::uint8_t>(byte & 0x0F), static_cast<std::uint8_t>(byte >> 4), 0xF7};
  };
  // Each edit is stored at once; what matters is when its message leaves.
  const auto from = run.mark();
  std::vector<Bytes> edited;
  for (int value : {42, 17}) {
    run.module->changePatch(third, PatchChange::paramsChange(SynthPathInts{{level, value}}), true);
    edited.push_back(expected());
  }
  EXPECT_NE(edited[0], edited[1]);
  // Millisecond steps, noting when each message arrived.
  std::vector<int> arrivals;
  for (int ms = 1; ms <= 300; ++ms) {
    run.play(1ms, 1ms);
    while (arrivals.size() < run.sent(from).size()) arrivals.push_back(ms);
  }
  // The second edit came inside the first one's window, so it waits for the window to close.
  EXPECT_EQ(run.sent(from), edited);
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_GE(arrivals[1] - arrivals[0], 30);
  EXPECT_LT(arrivals[1] - arrivals[0], 60);
  EXPECT_EQ(run.editor().parameter(third, level), 17);
}

}  // namespace FB01ModuleRunTests
