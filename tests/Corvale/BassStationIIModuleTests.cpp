// The Bass Station II module: its editor (paths, fetches, slot names), its sidebar, and the
// module run end to end against a fake instrument that answers voice and overlay requests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace BassStationIIModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace BS2 = Corvale::BassStationII;
using zv::testing::FakeEditor;

namespace {

const BasicModuleTruss& bs2() { return *BS2::moduleTruss(); }

Bytes bs2Msg(std::initializer_list<std::uint8_t> tail) {
  Bytes out{0xF0, 0x00, 0x20, 0x29, 0x00, 0x33, 0x00};
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

/// Each step as (bytes sent or asked for, awaited count or -1, wait in ms or -1).
struct BS2Step {
  Bytes bytes;
  int awaited = -1;
  int waitMs = -1;
  bool operator==(const BS2Step&) const = default;
};

std::vector<BS2Step> fetchSteps(const SynthPath& path) {
  FakeEditor editor;
  editor.trusses = bs2().editorTruss()->sysexMap();
  std::vector<BS2Step> out;
  const auto steps = bs2().editorTruss()->fetchSteps(path, editor);
  if (!steps) return out;
  for (const auto& s : *steps) {
    if (const auto* send = std::get_if<RxMidi::FetchCommand::SendMsg>(&s.kind)) out.push_back({send->message.bytes()});
    if (const auto* ask = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind)) {
      out.push_back({ask->message.bytes(), ask->intent && ask->intent->isExact() ? ask->intent->count() : -2});
    }
    if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&s.kind))
      out.push_back({{}, -1, static_cast<int>(w->seconds * 1000 + 0.5)});
  }
  return out;
}

/// A key's two requests: each reply is awaited whole or in its short "off" form (-2: not by
/// count).
std::vector<BS2Step> keySteps(std::uint8_t k) {
  return {{bs2Msg({0x4F, k, 0xF7}), -2}, {{}, -1, 30}, {bs2Msg({0x54, k, 0xF7}), -2}, {{}, -1, 30}};
}

constexpr std::int32_t bs2SynthId = 61;

/// A module of the real runtime on virtual time; the instrument answers the voice request with
/// its voice and each overlay key's two requests with that key's messages.
struct BS2Run : OmberlyFixtures::ModuleRun {
  Bytes voice;
  MultiBody keys;

  BS2Run() : OmberlyFixtures::ModuleRun(BS2::moduleTruss(), "8A1F0C33-5B2E-4D71-9C0A-6E4B3D2F1A90", bs2SynthId) {
    voice = BS2::Voice::patchTruss()->core.initBodyData;
    BS2::Voice::patchTruss()->setValue(voice, {filter, reson}, 77);
    // Every key on.
    for (int k = 0; k < BS2::Overlay::keyCount; ++k)
      keys[{key, i(k)}] = BS2::Overlay::keyFromVoice(BS2::Voice::patchTruss()->core.initBodyData);
    keys[{key, i(4)}] = BS2::Overlay::keyFromVoice(voice);
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message == bs2Msg({0x40, 0xF7})) return {BS2::Voice::patchTruss()->fileData(voice)};
      if (message.size() == 10 && (message[7] == 0x4F || message[7] == 0x54)) {
        const auto k = message[8];
        const Bytes& body = keys[{key, i(k)}];
        return {message[7] == 0x4F ? BS2::Overlay::keyParamsMessage(body, k) : BS2::Overlay::keyNameMessage(body, k)};
      }
      return {};
    };
  }
};

}  // namespace

TEST(BassStationIIModule, EditorAndSidebar) {
  EXPECT_EQ(bs2().productId(), "corvale.bassstationii");
  EXPECT_EQ(bs2().model(), "Bass Station II");
  EXPECT_EQ(bs2().colorGuide(), (std::vector<std::string>{"#5DE8E4", "#40d2ff", "#26ffba", "#809fff"}));
  std::string sidebar;
  for (const auto& section : bs2().sections()) {
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
  }
  EXPECT_EQ(sidebar, "[] Global@/global Voice@/patch Overlay@/extra[Banks] Voice Bank@/bank/patch Overlay Bank@/bank/extra");
  const auto folder = [](const SynthPath& path) {
    return path.directory([](const SynthPath& k) -> std::optional<std::string> {
      const auto found = bs2().dirMap()->find(k);
      return found == bs2().dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    });
  };
  EXPECT_EQ(folder({extra}), "Overlays");
  EXPECT_EQ(folder({bank, patch}), "Voice Banks");
  EXPECT_EQ(folder({bank, extra}), "Overlay Banks");

  const auto& editor = *bs2().editorTruss();
  EXPECT_EQ(editor.displayId(), "Bass Station II");
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {extra}, {bank, patch}, {bank, extra}}));
  EXPECT_EQ(editor.slotTransforms().at({bank, patch}).slot(0), "0");
  EXPECT_EQ(editor.slotTransforms().at({bank, patch}).slot(127), "127");
  EXPECT_EQ(editor.slotTransforms().at({bank, extra}).slot(0), "1");
  ASSERT_EQ(editor.patchParts().size(), 1u);
  EXPECT_EQ(editor.patchParts()[0].second.count, 25);
}

TEST(BassStationIIModule, FetchesAskKeyByKeyAndSlotBySlot) {
  // With no intent of its own the voice is complete at its file size.
  EXPECT_EQ(fetchSteps({patch}), (std::vector<BS2Step>{{bs2Msg({0x40, 0xF7}), 154}}));

  const auto overlaySteps = fetchSteps({extra});
  ASSERT_EQ(overlaySteps.size(), 100u);
  for (std::uint8_t k : {0, 12, 24}) {
    EXPECT_EQ(std::vector<BS2Step>(overlaySteps.begin() + 4 * k, overlaySteps.begin() + 4 * k + 4), keySteps(k)) << int(k);
  }

  const auto bankSteps = fetchSteps({bank, extra});
  ASSERT_EQ(bankSteps.size(), 816u);
  EXPECT_EQ(bankSteps[0], (BS2Step{bs2Msg({0x50, 0x01, 0xF7})}));
  EXPECT_EQ(bankSteps[1], (BS2Step{{}, -1, 30}));
  EXPECT_EQ(bankSteps[102], (BS2Step{bs2Msg({0x50, 0x02, 0xF7})}));
  EXPECT_EQ(bankSteps[814], (BS2Step{bs2Msg({0x54, 24, 0xF7}), -2}));

  const auto voiceSteps = fetchSteps({bank, patch});
  ASSERT_FALSE(voiceSteps.empty());
  EXPECT_EQ(voiceSteps.front().bytes, (Bytes{0xC0, 0x00}));
  const Bytes request = bs2Msg({0x40, 0xF7});
  int programs = 0, requests = 0;
  Bytes lastProgram;
  for (const auto& s : voiceSteps) {
    if (s.bytes.size() == 2 && s.bytes[0] == 0xC0) {
      ++programs;
      lastProgram = s.bytes;
    }
    if (s.bytes == request) ++requests;
  }
  EXPECT_EQ(programs, 128);
  EXPECT_EQ(requests, 128);
  EXPECT_EQ(lastProgram, (Bytes{0xC0, 127}));
}

TEST(BassStationIIModuleRun, FetchesAVoiceAndAnOverlayAndSendsAnEdit) {
  BS2Run run;
  run.editor().fetch({patch});
  run.play();
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->value({filter, reson}), 77);

  run.editor().fetch({extra});
  run.play(10000ms);
  const auto overlay = run.editor().patch({extra});
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->value({key, i(4), filter, reson}), 77);
  EXPECT_EQ(overlay->value({key, i(4), mute}), 0);
  EXPECT_EQ(overlay->value({key, i(5), filter, reson}),
            *BS2::Voice::patchTruss()->getValue(BS2::Voice::patchTruss()->core.initBodyData, {filter, reson}));

  const auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{filter, reson}, 90}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xB0, 82, 90}}));
}

// A muted key is answered with its two short "off" messages: the overlay fetch still completes,
// and so does the fetch of the overlay bank, whose overlays keep their own keys.
TEST(BassStationIIModuleRun, AnOverlayWithMutedKeysIsFetchedWholeAndSoIsTheBank) {
  BS2Run run;
  const auto& keyTruss = *BS2::Overlay::keyTruss();
  // Eight overlays on the instrument; in overlay n keys n and n + 10 are muted, the others on
  // and named after their overlay.
  std::vector<MultiBody> overlays(BS2::Overlay::overlayCount, run.keys);
  for (std::size_t n = 0; n < overlays.size(); ++n) {
    for (auto& [path, body] : overlays[n]) keyTruss.setName(body, "O" + std::to_string(n + 1) + " " + path.stringPath());
    for (const int k : {static_cast<int>(n), static_cast<int>(n) + 10}) overlays[n][{key, i(k)}][0] = 1;
  }
  std::size_t selected = 0;
  run.instrument = [&](const Bytes& message) -> std::vector<Bytes> {
    if (message.size() == 10 && message[7] == 0x50) selected = static_cast<std::size_t>(message[8] - 1);
    if (message.size() != 10 || (message[7] != 0x4F && message[7] != 0x54)) return {};
    const auto k = message[8];
    const Bytes& body = overlays[selected][{key, i(k)}];
    return {message[7] == 0x4F ? BS2::Overlay::keyParamsMessage(body, k) : BS2::Overlay::keyNameMessage(body, k)};
  };

  selected = 2;
  run.editor().fetch({extra});
  run.play(10000ms);
  const auto overlay = run.editor().patch({extra});
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->value({key, i(2), mute}), 1);
  EXPECT_EQ(overlay->value({key, i(12), mute}), 1);
  EXPECT_EQ(overlay->value({key, i(4), mute}), 0);
  EXPECT_EQ(overlay->value({key, i(4), filter, reson}), 77);
  EXPECT_EQ(overlay->name(SynthPath{key, i(3)}), "O3 /key/3");

  run.editor().fetch({bank, extra});
  run.play(90000ms);
  const auto fetched = run.editor().bank({bank, extra});
  ASSERT_TRUE(fetched);
  for (const int n : {0, 5, 7}) {
    const auto slot = fetched->patch(n);
    ASSERT_TRUE(slot) << n;
    EXPECT_EQ(slot->value({key, i(n), mute}), 1) << n;
    EXPECT_EQ(slot->value({key, i(n + 1), mute}), 0) << n;
    EXPECT_EQ(slot->name(SynthPath{key, i(n + 1)}), "O" + std::to_string(n + 1) + " /key/" + std::to_string(n + 1)) << n;
  }
}

}  // namespace BassStationIIModuleTests
