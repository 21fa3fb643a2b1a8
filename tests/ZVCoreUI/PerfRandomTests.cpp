// Random in a JP-8080 Performance window, against an instrument that keeps what it is sent at
// the addresses of its performance: the performance's own blocks get new values, and the two
// parts keep the voices the musician gave them, in the window and on the instrument.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ControlSpy.h"
#include "Omberly/ModuleRunFixture.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

// Names of this file stay its own where test files are compiled together.
namespace PerfRandomTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

/// A JP-8080 at device id 17 (byte 10): the performance's memory from 01 00 00 00 to
/// 01 00 43 78, written by data sets addressed to it whose address and data sum to a multiple
/// of 128. Anything else it refuses.
struct JP8080Memory {
  static constexpr long start = 1L << 21;
  std::vector<int> image = std::vector<int>(0x44 * 128, -1);
  int refused = 0;

  static long address(const Bytes& m, std::size_t at) {
    return (static_cast<long>(m[at]) << 21) | (static_cast<long>(m[at + 1]) << 14) | (static_cast<long>(m[at + 2]) << 7) | m[at + 3];
  }
  void hear(const Bytes& m) {
    const Bytes head{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12};
    if (m.size() < head.size() + 6 || !std::equal(head.begin(), head.end(), m.begin()) || m.back() != 0xF7) {
      ++refused;
      return;
    }
    int sum = 0;
    for (std::size_t k = head.size(); k + 1 < m.size(); ++k) sum += m[k];
    if (sum % 128 != 0) {
      ++refused;
      return;
    }
    const long first = address(m, head.size()) - start;
    for (std::size_t k = head.size() + 4; k + 2 < m.size(); ++k) {
      const long at = first + static_cast<long>(k - head.size() - 4);
      if (at < 0 || at >= static_cast<long>(image.size())) {
        ++refused;
        return;
      }
      image[static_cast<std::size_t>(at)] = m[k];
    }
  }
  /// A voice's 248 bytes as the instrument holds them: part 0's at 00 40 00, part 1's at 00 42 00.
  std::vector<int> voice(int part) const {
    const auto from = image.begin() + (part == 0 ? 0x40 : 0x42) * 128;
    return std::vector<int>(from, from + 248);
  }
  std::string voiceName(int part) const {
    std::string out;
    const auto bytes = voice(part);
    for (std::size_t k = 0; k < 16; ++k) out += static_cast<char>(bytes[k]);
    return out.substr(0, out.find_last_not_of(' ') + 1);
  }
};

}  // namespace

// The musician's parts play "Glass Strings" and "Round Bass"; after Random the window and the
// instrument still hold both voices as they were, no part holds the initial voice, and the
// performance's own blocks are new.
TEST(JP8080PerfRandom, ThePartsKeepTheMusiciansVoicesAndThePerformanceIsNew) {
  OmberlyFixtures::ModuleRun run(Velkor::JP8080::moduleTruss(), "4A7C2E19-8B3D-4F65-A0C1-6E9B2D7F3A58", 57);
  JP8080Memory jp8080;
  run.instrument = [&jp8080](const Bytes& m) {
    jp8080.hear(m);
    return std::vector<Bytes>{};
  };
  const SynthPath perf{sp::perf};
  ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine}));
  const auto at = run.module->moduleTruss()->indexPath(perf);
  ASSERT_TRUE(at);
  auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
  ASSERT_TRUE(held);
  showActive(*held->window(), 1280, 800);
  run.play(300ms);

  // The musician's performance, sent whole.
  const auto shown = run.editor().patch(perf);
  ASSERT_TRUE(shown);
  auto mine = createPatch(shown->patchTruss(), shown->fileData());
  const std::string names[] = {"Glass Strings", "Round Bass"};
  for (int part : {0, 1}) {
    const SynthPath voice{sp::patch, i(part)};
    mine->setName(names[part], voice);
    mine->setValue(voice + SynthPath{filter, cutoff}, 33 + part);
    mine->setValue(voice + SynthPath{amp, env, attack}, 90 + part);
  }
  run.module->changePatch(perf, PatchChange::replace(mine), true);
  run.play(2000ms);
  ASSERT_EQ(jp8080.voiceName(0), names[0]);
  ASSERT_EQ(jp8080.voiceName(1), names[1]);
  const std::vector<int> voices[] = {jp8080.voice(0), jp8080.voice(1)};
  const std::vector<int> commonBefore(jp8080.image.begin(), jp8080.image.begin() + 37);
  const auto valuesBefore = run.editor().patch(perf)->allValues();

  held->controller().performAction("randomize:", nullptr);
  run.play(3000ms);
  const auto randomized = run.editor().patch(perf);
  for (int part : {0, 1}) {
    SCOPED_TRACE(names[part]);
    const SynthPath voice{sp::patch, i(part)};
    EXPECT_EQ(randomized->name(voice), names[part]) << "the window's part";
    EXPECT_EQ(jp8080.voiceName(part), names[part]) << "the instrument's part";
    EXPECT_EQ(jp8080.voice(part), voices[part]);
    EXPECT_EQ(randomized->value(voice + SynthPath{filter, cutoff}), 33 + part);
    EXPECT_EQ(randomized->value(voice + SynthPath{amp, env, attack}), 90 + part);
  }
  EXPECT_NE(std::vector<int>(jp8080.image.begin(), jp8080.image.begin() + 37), commonBefore) << "the performance's common block is new";
  EXPECT_NE(randomized->allValues(), valuesBefore);
  EXPECT_EQ(jp8080.refused, 0);
  held->window()->close();
}

}  // namespace PerfRandomTests
