// Fetches answered with data the window cannot read, as musicians have met them: the instrument
// in another mode, or a sibling model, answers every request with its own current patch. Each
// fetch ends within its time with a message in the transfer sheet that says what came; its
// count never passes its total, and the window keeps what it had.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/ModuleProviders.h"

namespace WrongAnswerFetchTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

/// The transfer sheet as the fetched path's window shows it: the window the musician works in,
/// its sheet coming when it is due. What its status line has read, in order.
struct WindowSheet {
  EditorShellController shell;
  std::vector<std::string> read;
  WindowSheet(OmberlyFixtures::ModuleRun& run, const SynthPath& path) : shell(run.main) {
    shell.setIsKeyWindow([] { return true; });
    shell.view();
    shell.set(run.module, path);
  }
  MidiCommViewController* sheet() const { return shell.transferSheet(); }
  /// What a fetch that ends before its sheet is due shows in the sheet's place.
  static constexpr const char* completionNotice = "(the completion notice)";
  /// Notes what the sheet, or the notice in its place, shows now.
  void look() {
    const MidiCommViewController* shown = sheet();
    auto text = shown ? shown->statusLabel()->text() : std::nullopt;
    if (!shown && shell.presented()) text = completionNotice;
    if (text && (read.empty() || read.back() != *text)) read.push_back(*text);
  }
};

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view model) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model == model && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

std::string hexHead(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t k = 0; k < 8 && k < bytes.size(); ++k) {
    if (k) out += ' ';
    out += digits[bytes[k] >> 4];
    out += digits[bytes[k] & 0x0F];
  }
  return out;
}

/// What an instrument answers: the initial file of the truss at `path` of the same module,
/// with bytes set by hand.
struct Answer {
  SynthPath path;
  std::vector<std::pair<std::size_t, std::uint8_t>> setBytes;
};

struct Case {
  std::string model;
  SynthPath fetched;
  Answer answer;
  std::string what;
};

}  // namespace

TEST(WrongAnswerFetch, EachEndsWithItsMessageAndTheWindowUnchanged) {
  const std::vector<Case> cases = {
      // The Circuit's own synth dump under the product byte of the Circuit Tracks, 64 hex.
      {"Circuit", {sp::patch, sp::i(0)}, {{sp::patch, sp::i(0)}, {{5, 0x64}}}, "Circuit Synth 1 answered by a Circuit Tracks patch"},
      {"Circuit", {sp::bank, sp::patch}, {{sp::patch, sp::i(0)}, {{5, 0x64}}}, "Circuit Voice Bank answered by Circuit Tracks patches"},
      {"VirusTISnow", {sp::multi}, {{sp::patch}, {}}, "Virus TI Snow Multi answered with a single"},
      {"JP8080", {sp::perf}, {{sp::patch}, {}}, "JP-8080 Performance answered with a patch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto truss = modelTruss(c.model);
    if (!truss) GTEST_SKIP() << c.model << " is not built";
    OmberlyFixtures::ModuleRun run(truss, "6C1F3E2A-9B4D-4F7E-8A05-2D6B3C1E0F49", 63);
    auto& editor = run.editor();
    const auto& editorTruss = dynamic_cast<const BasicEditorTruss&>(*truss->editorTruss());

    const auto answerTruss = editor.truss(c.answer.path);
    ASSERT_NE(answerTruss, nullptr);
    Bytes file = answerTruss->fileData(answerTruss->initSysexBodyData());
    for (const auto& [at, value] : c.answer.setBytes) file.at(at) = value;
    const auto answer = SysexParser::midiMessages(file);
    std::set<Bytes> requests;
    const auto command = editorTruss.fetchCommand(c.fetched, editor);
    ASSERT_TRUE(command);
    const auto collect = [&](const std::vector<RxMidi::FetchCommand>& steps) {
      for (const auto& step : steps) {
        if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) requests.insert(r->message.bytes());
      }
    };
    if (const auto* n = std::get_if<RxMidi::Command::Nufetch>(&command->kind)) collect(n->steps.items());
    ASSERT_FALSE(requests.empty());
    run.instrument = [&](const Bytes& message) {
      std::vector<Bytes> out;
      if (requests.count(message)) {
        for (const auto& m : answer) out.push_back(m.bytes());
      }
      return out;
    };

    std::vector<RxMidi::Status> statuses;
    DisposeBag bag;
    editor.status().subscribe([&](const RxMidi::Status& s) { statuses.push_back(s); }).disposed(bag);
    const Bytes before = editor.zevudedov(c.fetched)->fileData();
    const auto start = run.clock.elapsed();
    WindowSheet window(run, c.fetched);
    editor.fetch(c.fetched);
    std::optional<Duration> failedAt;
    for (int step = 0; step < 1000 && !failedAt; ++step) {
      run.play(100ms, 20ms);
      for (const auto& s : statuses) {
        if (std::holds_alternative<RxMidi::Status::Failed>(s.kind)) failedAt = run.clock.elapsed() - start;
      }
    }
    QApplication::processEvents();

    ASSERT_TRUE(failedAt) << "the fetch has not ended";
    // As long as its requests take, answered at once, and the patience of one silent reply.
    EXPECT_LE(*failedAt, RxMidiCommunicator::replyPatience + 10s);
    for (const auto& s : statuses) {
      if (const auto* p = std::get_if<RxMidi::Status::Progressed>(&s.kind)) {
        EXPECT_LE(p->progress.completed, p->progress.total);
      }
      EXPECT_FALSE(std::holds_alternative<RxMidi::Status::Nufinished>(s.kind) && std::get<RxMidi::Status::Nufinished>(s.kind).object)
          << "the window took it";
    }
    MidiCommViewController* sheet = window.sheet();
    ASSERT_NE(sheet, nullptr) << "the window shows no sheet";
    EXPECT_EQ(sheet->statusLabel()->text(), std::optional<std::string>("Failed."));
    const std::string detail = sheet->detailLabel()->text().toStdString();
    EXPECT_NE(detail.find(hexHead(answer.front().bytes())), std::string::npos) << detail;
    EXPECT_FALSE(sheet->detailLabel()->isHidden());
    EXPECT_EQ(editor.zevudedov(c.fetched)->fileData(), before);
    std::cout << "[ wrong answer ] " << c.what << ": ended after " << std::chrono::duration<double>(*failedAt).count() << " s: " << detail
              << "\n";
  }
}

// The sheet counts what the window can take. Another instrument's dump answering a request,
// message by message as it comes, moves no count, whoever makes it: the D-50's bank in the
// DX7's Voice Bank and in the JV-1080's Patch (the same maker); the window's own data does.
TEST(WrongAnswerFetch, TheSheetCountsOnlyWhatTheWindowCanTake) {
  struct CountCase {
    std::string model;
    SynthPath fetched;
    std::string answerModel;
    SynthPath answered;
    bool counts;
  };
  const std::vector<CountCase> cases = {
      {"DX7", {sp::bank}, "D50", {sp::bank}, false},
      {"JV1080", {sp::patch}, "D50", {sp::bank}, false},
      {"DX7", {sp::bank}, "DX7", {sp::bank}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model + " answered by " + c.answerModel);
    const auto truss = modelTruss(c.model);
    const auto answerModel = modelTruss(c.answerModel);
    if (!truss || !answerModel) GTEST_SKIP() << "a model is not built";
    const auto& answerMap = dynamic_cast<const BasicEditorTruss&>(*answerModel->editorTruss()).sysexMap();
    ASSERT_TRUE(answerMap.contains(c.answered));
    const auto answerTruss = answerMap.at(c.answered);
    const auto answer = SysexParser::midiMessages(answerTruss->fileData(answerTruss->initSysexBodyData()));
    OmberlyFixtures::ModuleRun run(truss, "0C5E2B7A-4D19-4F3E-9A61-7B2E5D0C8F34", 64);
    auto& editor = run.editor();
    // Every request is answered, a message at a time as the instrument sends them.
    std::vector<Bytes> toSend;
    run.instrument = [&](const Bytes& message) {
      if (message.size() > 2 && toSend.empty()) {
        for (const auto& m : answer) toSend.push_back(m.bytes());
      }
      return std::vector<Bytes>{};
    };
    std::vector<RxMidi::Status> statuses;
    DisposeBag bag;
    editor.status().subscribe([&](const RxMidi::Status& s) { statuses.push_back(s); }).disposed(bag);
    WindowSheet window(run, c.fetched);
    editor.fetch(c.fetched);
    bool ended = false;
    for (int step = 0; step < 3000 && !ended; ++step) {
      run.play(20ms, 20ms);
      if (!toSend.empty()) {
        (void)run.fake.receive(run.synthOut, toSend.front());
        toSend.erase(toSend.begin());
      }
      QApplication::processEvents();
      window.look();
      for (const auto& s : statuses) ended = ended || s.isTerminal();
    }
    // What the sheet shows as the fetch ends, before a sheet of a completed fetch goes.
    run.clock.advanceBy(100ms);
    window.look();
    const std::set<std::string> shown(window.read.begin(), window.read.end());
    ASSERT_TRUE(ended) << "the fetch has not ended";
    int most = 0, total = 0;
    for (const auto& s : statuses) {
      if (const auto* p = std::get_if<RxMidi::Status::Progressed>(&s.kind)) {
        most = std::max(most, p->progress.completed);
        total = p->progress.total;
      }
    }
    ASSERT_GT(total, 0);
    if (c.counts) {
      EXPECT_EQ(most, total);
      ASSERT_FALSE(window.read.empty()) << "the window shows no sheet";
      EXPECT_TRUE(window.read.back() == "Complete!" || window.read.back() == WindowSheet::completionNotice) << window.read.back();
    } else {
      EXPECT_EQ(most, 0);
      EXPECT_EQ(shown.count("Fetching... (0 of " + std::to_string(total) + " bytes received)"), 1u) << ::testing::PrintToString(shown);
      for (const auto& text : shown) EXPECT_TRUE(text == "Failed." || text.starts_with("Fetching... (0 of ")) << text;
      ASSERT_FALSE(window.read.empty()) << "the window shows no sheet";
      EXPECT_EQ(window.read.back(), "Failed.");
    }
  }
}

// A Blofeld's Bank B fetched sound by sound, every request answered with the sound of the
// bank's slot 00: each answer is the size and kind asked for, but together they fill one slot of
// the 128. The fetch ends as failed, saying what came, never "Complete!", and the window keeps
// its bank.
TEST(WrongAnswerFetch, ABankFetchAnsweredForOtherSlotsIsNotComplete) {
  const auto truss = modelTruss("Blofeld");
  if (!truss) GTEST_SKIP() << "the Blofeld is not built";
  OmberlyFixtures::ModuleRun run(truss, "2B7D4F91-6A3C-4E58-9D02-8F1B5C7E3A64", 66);
  auto& editor = run.editor();
  const SynthPath bankB{sp::bank, sp::i(1)};
  const auto bankTruss = editor.truss(bankB);
  ASSERT_NE(bankTruss, nullptr);
  Bytes sound = SysexParser::midiMessages(bankTruss->fileData(bankTruss->initSysexBodyData())).front().bytes();
  sound.at(5) = 0x01;  // bank B
  ASSERT_EQ(sound.at(6), 0x00);
  std::size_t asked = 0;
  run.instrument = [&](const Bytes&) {
    ++asked;
    return std::vector<Bytes>{sound};
  };
  std::vector<RxMidi::Status> statuses;
  DisposeBag bag;
  editor.status().subscribe([&](const RxMidi::Status& s) { statuses.push_back(s); }).disposed(bag);
  const Bytes before = editor.zevudedov(bankB)->fileData();
  WindowSheet window(run, bankB);
  editor.fetch(bankB);
  bool ended = false;
  for (int step = 0; step < 2000 && !ended; ++step) {
    run.play(20ms, 20ms);
    QApplication::processEvents();
    window.look();
    for (const auto& s : statuses) ended = ended || std::holds_alternative<RxMidi::Status::Failed>(s.kind);
  }
  run.clock.advanceBy(100ms);
  window.look();
  ASSERT_TRUE(ended) << "the fetch did not fail";
  EXPECT_EQ(asked, 128u) << "every slot was asked for";
  for (const auto& s : statuses) {
    const auto* finished = std::get_if<RxMidi::Status::Nufinished>(&s.kind);
    EXPECT_FALSE(finished && finished->object) << "the window took the bank";
  }
  ASSERT_FALSE(window.read.empty()) << "the window shows no sheet";
  EXPECT_EQ(window.read.back(), "Failed.");
  EXPECT_EQ(std::count(window.read.begin(), window.read.end(), "Complete!"), 0) << ::testing::PrintToString(window.read);
  ASSERT_NE(window.sheet(), nullptr);
  const std::string detail = window.sheet()->detailLabel()->text().toStdString();
  EXPECT_NE(detail.find("128 messages of 392 bytes each"), std::string::npos) << detail;
  EXPECT_EQ(editor.zevudedov(bankB)->fileData(), before);
}

// A dump the musician starts on the instrument, once begun, comes without pauses: answered with
// the first 100 messages of the D-50's bank and no more, the fetch ends a patience and the time
// the rest takes on the wire after the last of them.
TEST(WrongAnswerFetch, APartlyAnsweredDumpEndsSoonAfterItsLastMessage) {
  const auto truss = modelTruss("D50");
  if (!truss) GTEST_SKIP() << "the D-50 is not built";
  OmberlyFixtures::ModuleRun run(truss, "5A0D3C9E-7B21-4E86-8F4A-1C6B9D2E7F05", 65);
  auto& editor = run.editor();
  const auto bankTruss = editor.truss({sp::bank});
  ASSERT_NE(bankTruss, nullptr);
  const auto messages = SysexParser::midiMessages(bankTruss->fileData(bankTruss->initSysexBodyData()));
  ASSERT_GT(messages.size(), 100u);
  std::vector<RxMidi::Status> statuses;
  DisposeBag bag;
  editor.status().subscribe([&](const RxMidi::Status& s) { statuses.push_back(s); }).disposed(bag);
  const auto failed = [&] {
    return std::any_of(statuses.begin(), statuses.end(),
                       [](const auto& s) { return std::holds_alternative<RxMidi::Status::Failed>(s.kind); });
  };
  editor.fetch({sp::bank});
  // The musician starts the dump a while after pressing Fetch; it stops after 100 messages.
  run.clock.advanceBy(10s);
  std::size_t received = 0;
  for (std::size_t k = 0; k < 100; ++k) {
    (void)run.fake.receive(run.synthOut, messages[k].bytes());
    received += messages[k].count();
    run.clock.advanceBy(30ms);
  }
  const Duration last = run.clock.elapsed() - 30ms;
  ASSERT_FALSE(failed());
  std::optional<Duration> failedAt;
  for (int step = 0; step < 1200 && !failedAt; ++step) {
    run.clock.advanceBy(100ms);
    if (failed()) failedAt = run.clock.elapsed() - last;
  }
  ASSERT_TRUE(failedAt) << "the fetch has not ended";
  const auto command = dynamic_cast<const BasicEditorTruss&>(*truss->editorTruss()).fetchCommand({sp::bank}, editor);
  ASSERT_TRUE(command);
  ASSERT_TRUE(command->asksNothing());
  const int awaited = command->totalBytes();
  ASSERT_GT(awaited, static_cast<int>(received));
  const auto wire = std::chrono::duration_cast<Duration>(
      std::chrono::duration<double>((awaited - static_cast<int>(received)) / RxMidiCommunicator::midiBytesPerSecond));
  EXPECT_GE(*failedAt, RxMidiCommunicator::replyPatience + wire);
  EXPECT_LE(*failedAt, RxMidiCommunicator::replyPatience + wire + 200ms);
}

}  // namespace WrongAnswerFetchTests
