// The program's end where the MIDI system has stopped answering, as a JACK server stopped with
// kill -STOP does: closing it, or a look at its endpoints (where a system without a client yet
// opens one), waits for as long as it is stopped. Quit and a termination end the program within
// seconds all the same, with everything of the musician's written first.
// And where it answers, closing a port after another: the end waits for every one.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "ShellFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/BoundedClose.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "Zorvane/Termination.h"

namespace HungMidiSystemTests {

using namespace std::chrono_literals;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;
using Call = zv::FakeMidiService::Call;

namespace {

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(HungMidiSystem, QuitAndTerminationEndSoonWithEverythingWritten) {
  struct Case {
    const char* name;
    Call hung;
    bool signal;
  };
  for (const Case& c : {Case{"its close waits, and the program quits", Call::close, false},
                        Case{"a look at its endpoints waits, and the program is terminated", Call::look, true}}) {
    SCOPED_TRACE(c.name);
    ShellFixture f;
    // Short, for the test; the program's own is a couple of seconds.
    f.midiClose.emplace(300ms);
    Zorvane::AppDelegate& d = f.launch(true);
    f.fake.addDestination("Synth", 521);
    const std::string uuid = f.addModule("Studio DX");
    ASSERT_TRUE(f.waitLoaded(uuid));
    ASSERT_TRUE(f.connectOut(uuid, 521));
    const auto module = f.manager().state().module(uuid);
    const zv::SynthEditor& editor = *module->synthEditor();
    const auto stateFile = editor.stateFile();
    const auto voiceTruss = editor.truss({zv::sp::patch});
    const auto listFile = f.manager().listFileURL();
    ASSERT_TRUE(listFile);
    // What waits to be written at the end: an edit, a transmit speed; and a window open then.
    module->changePatch({zv::sp::patch}, zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::algo}, 9}}), false);
    d.prefsManager().handle(zv::ZVPrefsManager::Action::setBytesPerSec(1234, 521));
    d.windows().showModuleWindow(module, {0, 1});
    f.turn();

    f.fake.stopAnswering(c.hung, 20s);
    // The engine looks at the endpoints once a second.
    if (c.hung == Call::look) {
      ASSERT_TRUE(processEventsUntil([&] { return f.fake.waitingCalls() > 0; }, 10s)) << "no look waited";
    }
    if (c.signal) Zorvane::quitOnTermination(*qApp);
    // Bound to the case: a timer left over must not end a later case's event loop.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
      if (c.signal) {
        ::kill(::getpid(), SIGTERM);
      } else {
        d.quitItem()->trigger();
      }
    });
    EXPECT_EQ(Zorvane::testing::execWithin(10s), 0) << "the quit was held";
    if (c.signal) {
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      ::sigaction(SIGTERM, &plain, nullptr);
      ::sigaction(SIGINT, &plain, nullptr);
    }
    f.loadWatch.dispose();
    const auto endStart = std::chrono::steady_clock::now();
    f.delegate.reset();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - endStart);
    EXPECT_LT(took, 5s) << "the end waited " << took.count() << " ms for the MIDI system";
    EXPECT_FALSE(f.midiClose->ended()) << "nothing waited for the MIDI system";

    // What a start on the same folders reads.
    const auto state = zv::readEditorState(stateFile);
    ASSERT_TRUE(state && state->count("_patch")) << "the edit was not written";
    const auto voice = std::dynamic_pointer_cast<zv::AnySysexPatch>(
        zv::createZevudedov(voiceTruss, std::optional<zv::Bytes>(state->at("_patch"))));
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->value({zv::sp::algo}), 9) << "the edit was not written";
    EXPECT_NE(contents(*listFile).find(uuid), std::string::npos) << "the module list was not written";
    EXPECT_NE(contents(zv::ZVPrefsManager::defaultFolder() / "preferences.json").find("1234"), std::string::npos)
        << "the preferences were not written";
    QSettings settings(QString::fromStdString(zv::ZVOptions::settingsFile().string()), QSettings::IniFormat);
    EXPECT_TRUE(settings.value(zv::ZVDocumentController::openWindowsKey).toStringList().contains(QString::fromStdString(uuid + "___0___1")))
        << "the open windows were not written";
  }
}

// A JACK server takes a cycle or two to close each client of ours, one for each port: some 45 ms
// at 1024 frames. With 48 sources that is over two seconds, each port closing well within the
// program's patience.
TEST(HungMidiSystem, AnEndThatClosesManyPortsInTurnWaitsForEvery) {
  ShellFixture f;
  f.midiClose.emplace(Zorvane::AppDelegate::midiSystemPatience);
  constexpr std::size_t sources = 48;
  for (std::size_t k = 0; k < sources; ++k) f.fake.addSource("Keys " + std::to_string(k + 1), static_cast<std::int32_t>(700 + k));
  f.launch();
  ASSERT_TRUE(processEventsUntil([&] { return f.fake.connectedSources().size() == sources; }, 10s)) << "the sources were not connected";
  f.fake.setPortCloseTime(45ms);

  zv::ConsoleCapture console;
  f.loadWatch.dispose();
  f.delegate.reset();
  EXPECT_TRUE(f.midiClose->ended()) << "the end left the MIDI system closing";
  EXPECT_EQ(f.fake.closedPorts(), sources);
  for (const std::string& line : console.lines()) {
    EXPECT_EQ(line.find("does not answer"), std::string::npos) << line;
    EXPECT_EQ(line.find("has not closed"), std::string::npos) << line;
  }
}

}  // namespace HungMidiSystemTests
