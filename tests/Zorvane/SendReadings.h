#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/ZVLabel.h"

namespace Zorvane::testing {

/// What a send shows from now on: the progress the runner reports for it, how many bytes each
/// end of a command says are still to come, and each status line and bar of the window's
/// transfer sheet as it takes each status.
struct SendReadings {
  struct Shown {
    std::string text;
    double bar = 0;
  };
  std::vector<zv::RxMidi::Progress> progress;
  std::vector<int> endsLeaving;
  std::vector<Shown> sheet;
  zv::DisposeBag bag;

  SendReadings(zv::SynthEditor& editor, zv::Executor& main, const zv::EditorShellController& shell) {
    editor.status()
        .observeOn(main)
        .subscribe([this, &shell](const zv::RxMidi::Status& status) {
          if (const auto* p = std::get_if<zv::RxMidi::Status::Progressed>(&status.kind); p && !p->command.isFetch()) {
            progress.push_back(p->progress);
          }
          if (const auto* n = std::get_if<zv::RxMidi::Status::Nufinished>(&status.kind); n && !n->command.isFetch()) {
            endsLeaving.push_back(n->remaining);
          }
          const zv::MidiCommViewController* shown = shell.transferSheet();
          const auto text = shown ? shown->statusLabel()->text() : std::nullopt;
          if (text && (sheet.empty() || sheet.back().text != *text || sheet.back().bar != shown->progress())) {
            sheet.push_back({*text, shown->progress()});
          }
        })
        .disposed(bag);
  }
};

/// Whether the send counted once, from 0 to `total` bytes: every progress and every count the
/// sheet showed has that total and never goes back, and only the last end of a command, the
/// send's, says that nothing is to come and reads "Complete!".
inline ::testing::AssertionResult countsOnce(const SendReadings& read, std::size_t total) {
  const auto total32 = static_cast<int>(total);
  if (read.progress.empty()) return ::testing::AssertionFailure() << "no progress";
  int count = 0;
  for (std::size_t k = 0; k < read.progress.size(); ++k) {
    const auto& p = read.progress[k];
    if (p.total != total32) return ::testing::AssertionFailure() << "progress " << k << " counts " << p.total << " bytes in all";
    if (p.completed < count) return ::testing::AssertionFailure() << "progress " << k << " goes back to " << p.completed;
    count = p.completed;
  }
  if (count != total32) return ::testing::AssertionFailure() << "the progress ends at " << count;
  for (std::size_t k = 0; k < read.endsLeaving.size(); ++k) {
    if ((read.endsLeaving[k] == 0) != (k + 1 == read.endsLeaving.size())) {
      return ::testing::AssertionFailure() << "end " << k << " of " << read.endsLeaving.size() << " leaves " << read.endsLeaving[k];
    }
  }
  const std::regex sending(R"(Sending\.\.\. \((\d+) of (\d+) bytes sent\))");
  long long shownCount = 0;
  double bar = 0;
  for (std::size_t k = 0; k < read.sheet.size(); ++k) {
    const auto& shown = read.sheet[k];
    if (shown.bar < bar) return ::testing::AssertionFailure() << "the bar goes back at \"" << shown.text << "\"";
    bar = shown.bar;
    if (shown.text == "Complete!" && k + 1 != read.sheet.size()) return ::testing::AssertionFailure() << "complete before the end";
    std::smatch counts;
    if (!std::regex_match(shown.text, counts, sending)) continue;
    if (std::stoull(counts[2]) != total) return ::testing::AssertionFailure() << "the sheet reads \"" << shown.text << "\"";
    if (std::stoll(counts[1]) < shownCount) return ::testing::AssertionFailure() << "the count goes back at \"" << shown.text << "\"";
    shownCount = std::stoll(counts[1]);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace Zorvane::testing
