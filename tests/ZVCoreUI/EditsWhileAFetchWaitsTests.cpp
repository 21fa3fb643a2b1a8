// What the musician does in the other windows of a module while one window's fetch waits for
// the instrument: an FB-01 on channel 5 whose Instrument 1 voice is fetched, and whose
// Performance window meanwhile turns a knob and presses Send and Fetch. Keys and clicks go
// through the window system, so a window held by a sheet takes none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "ModuleWindowsRun.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"

namespace EditsWhileAFetchWaitsTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

constexpr std::uint8_t systemChannel = 4;

/// An FB-01 that listens on its system channel only: it keeps the performance it is sent (as
/// a dump or one parameter at a time) and answers a performance request with it, at once or
/// when the test lets it. A voice request it leaves to the test, which answers when it chooses.
struct FB01Instrument {
  Bytes perfBody = Omberly::FB01::Perf::patchTruss()->core.initBodyData;
  std::vector<Bytes> voiceRequests;
  bool holdsPerfAnswer = false;
  std::vector<Bytes> heldPerfAnswers;

  std::vector<Bytes> hear(const Bytes& m) {
    if (m.size() < 8 || m[1] != 0x43 || m[2] != 0x75 || m[3] != systemChannel) return {};
    if (m.size() == 171 && Bytes(m.begin() + 4, m.begin() + 9) == (Bytes{0x00, 0x01, 0x00, 0x01, 0x20})) {
      perfBody.assign(m.begin() + 9, m.begin() + 169);
    } else if (m.size() == 8 && m[4] >= 0x18 && m[4] < 0x20) {
      const int n = m[4] - 0x18;
      if (m[5] < 0x10) perfBody.at(static_cast<std::size_t>(32 + 16 * n + m[5])) = m[6];
      else if (n == 0 && m[5] < 0x14) perfBody.at(static_cast<std::size_t>(9 + m[5] - 0x10)) = m[6];
      else if (n == 0 && m[5] == 0x14) perfBody.at(8) = m[6];
    } else if (m == Bytes{0xF0, 0x43, 0x75, systemChannel, 0x20, 0x01, 0x00, 0xF7}) {
      const Bytes answer = dump(Omberly::FB01::Perf::patchTruss()->fileData(perfBody));
      if (!holdsPerfAnswer) return {answer};
      heldPerfAnswers.push_back(answer);
    } else if (m.size() == 8 && m[4] >= 0x28 && m[4] < 0x30) {
      voiceRequests.push_back(m);
    }
    return {};
  }

  /// Written as the instrument sends it: on its own channel (no checksum covers that byte).
  static Bytes dump(Bytes file) {
    file.at(3) = systemChannel;
    return file;
  }
};

struct Windows : zv::testing::ModuleWindowsRun {
  std::shared_ptr<FB01Instrument> fb01 = std::make_shared<FB01Instrument>();

  Windows() : ModuleWindowsRun(Omberly::FB01::moduleTruss(), "5C2E8A41-9B7D-4F36-A0E2-3D6B1C9F8E74", 61) {
    run.instrument = [fb01 = fb01](const Bytes& m) { return fb01->hear(m); };
    run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, systemChannel}}), true);
    pass(200ms);
  }

  Bytes perfBody() {
    const auto data = run.editor().patch({sp::perf})->anyBodyData();
    const Bytes* body = data.get<Bytes>();
    return body ? *body : Bytes{};
  }
};

// The shared helpers, before the path words of the same names.
using zv::testing::click;
using zv::testing::holds;
using zv::testing::knobLabeled;
using zv::testing::scrollTo;
using zv::testing::toolbarButton;

/// One turn of a knob by the arrow key, on the knob the window's focus is on.
void turnUp(QWidget* window) { zv::testing::press(window, Qt::Key_Up); }

enum class End { canceled, completed, failed };

}  // namespace

// The Instrument 1 window's fetch gets no answer. Meanwhile the Performance window turns LFO
// Speed to 1 and presses Send and Fetch: the window shows 1 and nothing overtakes the fetch.
// Whether the fetch is then canceled, answered or answered with what no voice is, the
// Performance window's Send (with Speed 1 in it) and Fetch leave after it, in the order made,
// on the instrument's channel; the instrument and the window then agree, and the next turn
// goes out as one parameter change.
TEST(EditsWhileAFetchWaits, ThePerformanceWindowsTurnSendAndFetchLeaveOnceTheVoiceFetchEnds) {
  const auto& perfTruss = *Omberly::FB01::Perf::patchTruss();
  const auto& voiceTruss = *Omberly::FB01::Voice::patchTruss();
  for (const End end : {End::canceled, End::completed, End::failed}) {
    SCOPED_TRACE(static_cast<int>(end));
    Windows w;
    EditorWindowController& voice = w.open({part, i(0)});
    QToolButton* voiceFetch = toolbarButton(voice.window(), "Fetch");
    ASSERT_TRUE(voiceFetch);
    const Bytes voiceBefore = w.run.editor().patch({part, i(0)})->fileData();
    std::size_t from = w.run.mark();
    click(voice.window(), voiceFetch, voiceFetch->rect().center());
    w.pass(2500ms);
    ASSERT_EQ(w.run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x75, systemChannel, 0x28, 0x00, 0x00, 0xF7}}));
    EXPECT_EQ(w.fb01->voiceRequests.size(), 1u) << "the instrument heard the request on its channel";
    ASSERT_NE(voice.shellController()->transferSheet(), nullptr) << "the fetch waits under its sheet";
    EXPECT_TRUE(holds(voice)) << "the sheet holds the fetch's own window";

    EditorWindowController& perf = w.open({sp::perf});
    QMainWindow* perfWindow = perf.window();
    w.pass(100ms);
    // The voice window's fetch is that window's to show: this one stays in use.
    EXPECT_EQ(perf.shellController()->presented(), nullptr);
    EXPECT_FALSE(holds(perf));
    ZVKnob* speed = knobLabeled(perfWindow, "Speed");
    QToolButton* perfSend = toolbarButton(perfWindow, "Send");
    QToolButton* perfFetch = toolbarButton(perfWindow, "Fetch");
    ASSERT_TRUE(speed && perfSend && perfFetch);
    ASSERT_EQ(w.run.editor().parameter({sp::perf}, {lfo, sp::speed}), 0);
    scrollTo(speed);
    // On its label: a click on its number would open it for typing.
    click(perfWindow, speed, speed->labelView()->geometry().center());
    ASSERT_EQ(perfWindow->focusWidget(), speed) << "the knob takes the keys";
    turnUp(perfWindow);
    EXPECT_EQ(speed->value(), 1) << "the window shows the turn";
    EXPECT_EQ(w.run.editor().parameter({sp::perf}, {lfo, sp::speed}), 1);
    w.pass(300ms);
    click(perfWindow, perfSend, perfSend->rect().center());
    w.pass(300ms);
    click(perfWindow, perfFetch, perfFetch->rect().center());
    w.pass(1500ms);
    EXPECT_TRUE(w.run.sent(from).size() == 1) << "nothing overtakes the waiting fetch";
    const Bytes sentPerf = FB01Instrument::dump(perfTruss.fileData(w.perfBody()));
    ASSERT_EQ(sentPerf.size(), 171u);
    EXPECT_EQ(sentPerf[18], 1) << "Speed is byte 9 of the performance";

    // The voice fetch ends; the instrument takes its time to answer the Performance's.
    w.fb01->holdsPerfAnswer = true;
    from = w.run.mark();
    Bytes fetchedVoice = voiceTruss.core.initBodyData;
    voiceTruss.setName(fetchedVoice, "Fetched");
    Bytes voiceDump = FB01Instrument::dump(voiceTruss.fileData(fetchedVoice));
    ASSERT_EQ(voiceDump.size(), 139u);
    if (end == End::canceled) {
      QPushButton* cancel = voice.shellController()->transferSheet()->cancelButton();
      ASSERT_TRUE(cancel);
      click(cancel->window(), cancel, cancel->rect().center());
    } else if (end == End::completed) {
      (void)w.run.fake.receive(w.run.synthOut, voiceDump);
    } else {
      // As long as a voice, but of no kind the FB-01 sends.
      voiceDump[4] = 0x30;
      (void)w.run.fake.receive(w.run.synthOut, voiceDump);
    }
    for (auto waited = 0ms; w.run.sent(from).size() < 2 && waited < 120s; waited += 100ms) w.pass(100ms);
    // Past the moment after which the Performance's fetch shows its sheet.
    w.pass(2100ms);
    EXPECT_EQ(w.run.sent(from), (std::vector<Bytes>{sentPerf, {0xF0, 0x43, 0x75, systemChannel, 0x20, 0x01, 0x00, 0xF7}}))
        << "the Send (with the turn in it), then the Fetch";
    if (end == End::failed) {
      // The voice window says why its fetch failed until the musician has read it and pressed OK.
      MidiCommViewController* failed = voice.shellController()->transferSheet();
      ASSERT_NE(failed, nullptr);
      EXPECT_TRUE(failed->holdsFailure());
      EXPECT_NE(failed->detailLabel()->text().toStdString().find("F0 43 75"), std::string::npos);
      ASSERT_NE(perf.shellController()->transferSheet(), nullptr);
      EXPECT_FALSE(perf.shellController()->transferSheet()->holdsFailure()) << "the Performance window's sheet follows its own fetch";
      click(failed->window(), failed->cancelButton(), failed->cancelButton()->rect().center());
    }
    // Now the Performance's fetch waits: its sheet holds its window, and the voice window is
    // free again.
    ASSERT_NE(perf.shellController()->transferSheet(), nullptr);
    EXPECT_TRUE(holds(perf));
    EXPECT_FALSE(holds(voice));
    EXPECT_TRUE(saveScreenshot(*perf.shellController()->transferSheet(),
                               "fb01-perf-fetch-after-voice-fetch-" + std::to_string(static_cast<int>(end))));
    ASSERT_EQ(w.fb01->heldPerfAnswers.size(), 1u);
    w.fb01->holdsPerfAnswer = false;
    (void)w.run.fake.receive(w.run.synthOut, w.fb01->heldPerfAnswers[0]);
    w.pass(500ms);
    if (end == End::failed) {
      // How such an answer ends the voice fetch is its own matter; here only that it stores nothing.
      EXPECT_EQ(w.ends->back(), "INIT");
      EXPECT_EQ(std::count(w.ends->begin(), w.ends->end(), "Fetched"), 0);
    } else {
      EXPECT_EQ(*w.ends, (std::vector<std::string>{end == End::canceled ? "canceled" : "Fetched", "INIT"}))
          << "the voice fetch's end, then the Performance's";
    }
    EXPECT_EQ(w.fb01->perfBody, w.perfBody()) << "the instrument and the window agree";
    EXPECT_EQ(speed->value(), 1);
    EXPECT_EQ(w.run.editor().patch({part, i(0)})->fileData() == voiceBefore, end != End::completed);
    if (end == End::completed) {
      EXPECT_EQ(w.run.editor().patch({part, i(0)})->name(), "Fetched");
    }
    w.pass(1000ms);
    EXPECT_EQ(voice.shellController()->presented(), nullptr) << "every sheet goes once the module is done";
    EXPECT_EQ(perf.shellController()->presented(), nullptr);

    from = w.run.mark();
    turnUp(perfWindow);
    w.pass(300ms);
    EXPECT_EQ(w.run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x75, systemChannel, 0x18, 0x10, 0x02, 0xF7}}));
    EXPECT_EQ(w.fb01->perfBody, w.perfBody());
    perfWindow->close();
    voice.window()->close();
  }
}

/// What the sheet over each window said, in order, as the musician would have seen it: the
/// status line, with the reason under it when there is one; "-" when the sheet went. A sheet
/// that belongs to another window than the one whose shell shows it reads "elsewhere".
struct SheetsSeen {
  std::vector<std::string> voice, perf;

  static void look(EditorWindowController& window, std::vector<std::string>& seen) {
    std::string now = "-";
    if (MidiCommViewController* sheet = window.shellController()->transferSheet(); sheet && sheet->window()->isVisible()) {
      now = sheet->statusLabel()->text().value_or("");
      if (sheet->holdsFailure()) now += " " + sheet->detailLabel()->text().toStdString();
      if (!sheet->window()->parentWidget() || sheet->window()->parentWidget()->window() != window.window()) now = "elsewhere";
    }
    if (seen.empty() ? now != "-" : seen.back() != now) seen.push_back(now);
  }
};

// The Instrument 1 window's fetch gets no answer; the Performance window turns LFO Speed and
// presses Send and Fetch meanwhile, and its fetch gets no answer either. Each window's sheet
// shows its own jobs only: the Performance window's from the moment they wait, its fetch with
// the bytes received for it (none: the Send's 171 bytes are sent, not received), and each end,
// in its own window when it comes, whether or not the
// musician is in that window then. The voice fetch ends by Cancel, or by its time.
TEST(EditsWhileAFetchWaits, EachWindowsSheetShowsItsOwnFetchItsCountsAndItsEnd) {
  const std::string noReply = "Failed. No reply came from the instrument.";
  const std::string waiting = "Waiting for Instrument 1's fetch to finish...";
  for (const bool canceled : {true, false}) {
    SCOPED_TRACE(canceled ? "canceled" : "timed out");
    Windows w;
    w.fb01->holdsPerfAnswer = true;
    EditorWindowController& voice = w.open({part, i(0)});
    EditorWindowController& perf = w.open({sp::perf});
    auto voiceIsKey = std::make_shared<bool>(true);
    auto perfIsKey = std::make_shared<bool>(false);
    voice.shellController()->setIsKeyWindow([voiceIsKey] { return *voiceIsKey; });
    perf.shellController()->setIsKeyWindow([perfIsKey] { return *perfIsKey; });
    SheetsSeen seen;
    std::vector<std::string> endsSeenByPerf;
    w.onStep = [&] {
      SheetsSeen::look(voice, seen.voice);
      SheetsSeen::look(perf, seen.perf);
    };

    std::size_t from = w.run.mark();
    QToolButton* voiceFetch = toolbarButton(voice.window(), "Fetch");
    ASSERT_TRUE(voiceFetch);
    click(voice.window(), voiceFetch, voiceFetch->rect().center());
    w.pass(2500ms);
    EXPECT_EQ(seen.voice, (std::vector<std::string>{"Fetching... (0 of 139 bytes received)"}));
    EXPECT_TRUE(seen.perf.empty()) << "the Performance window shows no other window's fetch";

    // The musician goes to the Performance window: Speed up by one, Send, Fetch.
    *voiceIsKey = false;
    *perfIsKey = true;
    QMainWindow* perfWindow = perf.window();
    ZVKnob* speed = knobLabeled(perfWindow, "Speed");
    QToolButton* perfSend = toolbarButton(perfWindow, "Send");
    QToolButton* perfFetch = toolbarButton(perfWindow, "Fetch");
    ASSERT_TRUE(speed && perfSend && perfFetch);
    scrollTo(speed);
    click(perfWindow, speed, speed->labelView()->geometry().center());
    turnUp(perfWindow);
    w.pass(300ms);
    click(perfWindow, perfSend, perfSend->rect().center());
    w.pass(300ms);
    click(perfWindow, perfFetch, perfFetch->rect().center());
    w.pass(1000ms);
    EXPECT_EQ(w.run.sent(from).size(), 1u) << "only the voice request has left";
    EXPECT_EQ(seen.perf, (std::vector<std::string>{waiting})) << "the Performance window's Send and Fetch wait in sight";

    if (canceled) {
      // Back in Instrument 1, Cancel: the musician's keys are there from now on.
      *voiceIsKey = true;
      *perfIsKey = false;
      QPushButton* cancel = voice.shellController()->transferSheet()->cancelButton();
      click(cancel->window(), cancel, cancel->rect().center());
    }
    // The voice fetch ends; the Send and the Performance's request leave, and that fetch waits
    // its time too.
    for (auto waited = 0ms; w.ends->size() < 2 && waited < 60s; waited += 100ms) w.pass(100ms);
    ASSERT_EQ(*w.ends, (std::vector<std::string>{canceled ? "canceled" : "failed", "failed"}));
    w.pass(1000ms);
    const auto sent = w.run.sent(from);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].size(), 171u) << "the Send";
    EXPECT_EQ(sent[2], (Bytes{0xF0, 0x43, 0x75, systemChannel, 0x20, 0x01, 0x00, 0xF7})) << "the Performance's request";

    if (canceled) {
      // The sheet went with the musician's Cancel.
      EXPECT_EQ(seen.voice, (std::vector<std::string>{"Fetching... (0 of 139 bytes received)", "-"}));
    } else {
      EXPECT_EQ(seen.voice, (std::vector<std::string>{"Fetching... (0 of 139 bytes received)", noReply}));
    }
    EXPECT_EQ(seen.perf, (std::vector<std::string>{waiting, "Sending... (0 of 171 bytes sent)", "Complete!",
                                                   "Fetching... (0 of 171 bytes received)", noReply}))
        << "the Performance window's own Send and fetch, shown from the moment they waited, and their ends, though the "
           "musician may be elsewhere";
    // Each failure is drawn over its window at once. A sheet that comes while the musician is
    // elsewhere neither takes their keys nor holds its window until they come back to it; the
    // voice window's came while they were in it, and holds it.
    EditorWindowController& away = canceled ? perf : voice;
    EditorWindowController& here = canceled ? voice : perf;
    for (EditorWindowController* window : {&away, &here}) {
      if (window == &voice && canceled) continue;
      MidiCommViewController* failed = window->shellController()->transferSheet();
      ASSERT_NE(failed, nullptr);
      EXPECT_TRUE(failed->window()->windowHandle() && failed->window()->windowHandle()->isExposed()) << "drawn at once";
      const bool cameWhileAway = window == &perf && canceled;
      EXPECT_EQ(holds(*window), !cameWhileAway);
      EXPECT_EQ(failed->window()->testAttribute(Qt::WA_ShowWithoutActivating), cameWhileAway);
    }
    EXPECT_TRUE(saveScreenshot(*perf.shellController()->transferSheet()->window(),
                               std::string("fb01-perf-fetch-failed-after-voice-") + (canceled ? "cancel" : "failure")));
    // The musician goes to the other window.
    *voiceIsKey = !*voiceIsKey;
    *perfIsKey = !*perfIsKey;
    away.didBecomeKey();
    w.pass(100ms);
    EXPECT_TRUE(holds(away));
    for (EditorWindowController* window : {&away, &here}) {
      if (MidiCommViewController* failed = window->shellController()->transferSheet()) {
        EXPECT_TRUE(failed->holdsFailure());
        click(failed->window(), failed->cancelButton(), failed->cancelButton()->rect().center());
      }
    }
    w.pass(500ms);
    EXPECT_EQ(voice.shellController()->presented(), nullptr);
    EXPECT_EQ(perf.shellController()->presented(), nullptr);
    w.onStep = nullptr;
    perfWindow->close();
    voice.window()->close();
  }
}

// A window opened while another window's fetch waits did not see that fetch begin. When the
// fetch's time runs out, the failure is said over the fetch's own window alone: the window
// opened meanwhile is not held by it, and its turn goes out at once.
TEST(EditsWhileAFetchWaits, AWindowOpenedDuringAnotherWindowsFetchIsNotHeldByItsFailure) {
  Windows w;
  EditorWindowController& voice = w.open({part, i(0)});
  QToolButton* voiceFetch = toolbarButton(voice.window(), "Fetch");
  ASSERT_TRUE(voiceFetch);
  click(voice.window(), voiceFetch, voiceFetch->rect().center());
  w.pass(4000ms);
  ASSERT_TRUE(w.ends->empty());
  ASSERT_NE(voice.shellController()->transferSheet(), nullptr) << "the fetch waits under its sheet";
  // The musician goes to the Performance window: it is the key window from now on.
  auto voiceIsKey = std::make_shared<bool>(false);
  voice.shellController()->setIsKeyWindow([voiceIsKey] { return *voiceIsKey; });
  EditorWindowController& perf = w.open({sp::perf}, true);
  QMainWindow* perfWindow = perf.window();
  for (auto waited = 0ms; w.ends->empty() && waited < 30s; waited += 100ms) w.pass(100ms);
  ASSERT_EQ(*w.ends, (std::vector<std::string>{"failed"})) << "the unanswered voice fetch ends";
  w.pass(1000ms);
  MidiCommViewController* failed = voice.shellController()->transferSheet();
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->holdsFailure()) << "the voice window says why";
  EXPECT_FALSE(holds(perf)) << "the Performance window is not held by another window's failure";

  ZVKnob* speed = knobLabeled(perfWindow, "Speed");
  ASSERT_TRUE(speed);
  scrollTo(speed);
  const std::size_t from = w.run.mark();
  click(perfWindow, speed, speed->labelView()->geometry().center());
  ASSERT_EQ(perfWindow->focusWidget(), speed);
  turnUp(perfWindow);
  w.pass(300ms);
  EXPECT_EQ(w.run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x75, systemChannel, 0x18, 0x10, 0x01, 0xF7}}));
  perfWindow->close();
  voice.window()->close();
}

// The musician presses Fetch and goes to another window before the sheet comes. The fetch's
// sheet comes over its own window all the same, and its failure is said there when the time
// runs out, until OK; neither takes the keys of the window the musician is in, nor holds it. A
// window that is minimised meanwhile says so once it is back.
TEST(EditsWhileAFetchWaits, AFetchsEndIsSaidInItsOwnWindowWhileTheMusicianIsElsewhere) {
  for (const bool minimised : {false, true}) {
    SCOPED_TRACE(minimised ? "minimised" : "behind");
    Windows w;
    EditorWindowController& voice = w.open({part, i(0)});
    QToolButton* voiceFetch = toolbarButton(voice.window(), "Fetch");
    ASSERT_TRUE(voiceFetch);
    click(voice.window(), voiceFetch, voiceFetch->rect().center());
    w.pass(300ms);
    auto voiceIsKey = std::make_shared<bool>(false);
    voice.shellController()->setIsKeyWindow([voiceIsKey] { return *voiceIsKey; });
    EditorWindowController& perf = w.open({sp::perf}, true);
    perf.window()->activateWindow();
    if (minimised) voice.window()->showMinimized();
    w.pass(2000ms);
    if (!minimised) {
      MidiCommViewController* waiting = voice.shellController()->transferSheet();
      ASSERT_NE(waiting, nullptr) << "the fetch is shown over its window";
      EXPECT_EQ(waiting->statusLabel()->text(), std::optional<std::string>("Fetching... (0 of 139 bytes received)"));
      EXPECT_TRUE(waiting->window()->testAttribute(Qt::WA_ShowWithoutActivating)) << "it leaves the keys where the musician is";
    }
    for (auto waited = 0ms; w.ends->empty() && waited < 30s; waited += 100ms) w.pass(100ms);
    ASSERT_EQ(*w.ends, (std::vector<std::string>{"failed"}));
    w.pass(100ms);
    EXPECT_FALSE(holds(perf));
    if (minimised) {
      EXPECT_EQ(voice.shellController()->presented(), nullptr) << "nothing over a window that is not on the screen";
      voice.window()->showNormal();
      *voiceIsKey = true;
      voice.didBecomeKey();
      w.pass(100ms);
    }
    MidiCommViewController* failed = voice.shellController()->transferSheet();
    ASSERT_NE(failed, nullptr) << "the failure is said in the fetch's window";
    EXPECT_TRUE(failed->holdsFailure());
    EXPECT_TRUE(failed->window()->isVisible());
    EXPECT_EQ(failed->detailLabel()->text().toStdString(), "No reply came from the instrument.");
    if (!minimised) {
      EXPECT_FALSE(holds(voice)) << "not while the musician is elsewhere";
      *voiceIsKey = true;
      voice.didBecomeKey();
      w.pass(100ms);
    }
    EXPECT_TRUE(holds(voice)) << "back in the window, until OK";
    click(failed->window(), failed->cancelButton(), failed->cancelButton()->rect().center());
    w.pass(500ms);
    EXPECT_EQ(voice.shellController()->presented(), nullptr);
    *voiceIsKey = true;
    voice.didBecomeKey();
    w.pass(100ms);
    EXPECT_EQ(voice.shellController()->presented(), nullptr) << "said once";
    perf.window()->close();
    voice.window()->close();
  }
}

}  // namespace EditsWhileAFetchWaitsTests
