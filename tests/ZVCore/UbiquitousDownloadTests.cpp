/*
 * Follows the wait for a synced file that is present only as a placeholder. The wait ends through
 * a periodic check of the disk or through a report passed to queryChanged, and completion must be
 * announced once whichever comes first. Time is virtual, so the tests advance the scheduler and
 * compare exact completion times.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Modules/UbiquitousDownload.h"

// Names of this file stay its own where test files are compiled together.
namespace UbiquitousDownloadTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
using Status = UbiquitousDownload::DownloadStatus;
namespace fs = std::filesystem;

namespace {

struct DownloadFixture : ::testing::Test {
  TempHome home;
  VirtualScheduler scheduler;
  ConsoleCapture console;
  fs::path list = home.root() / "Documents" / "_modules.json";
  std::vector<std::optional<double>> progress;
  std::vector<Duration> completions;

  // Both callbacks write into the fixture. Completions are stored as times, which lets one
  // comparison check how many there were and when they came.
  std::shared_ptr<UbiquitousDownload> wait() {
    return UbiquitousDownload::create(
        list, [this](std::optional<double> fraction) { progress.push_back(fraction); },
        [this] { completions.push_back(scheduler.elapsed()); }, scheduler.executor("download"));
  }
};

TEST_F(DownloadFixture, OnlyAPlaceholderWithoutItsFileNeedsDownloading) {
  EXPECT_EQ(UbiquitousDownload::placeholderURL(list), home.root() / "Documents" / "._modules.json.icloud");
  for (bool placeholder : {false, true}) {
    for (bool file : {false, true}) {
      // The whole folder is cleared on each pass, so a file from the previous combination cannot
      // affect the next.
      fs::remove_all(list.parent_path());
      if (placeholder) writeFile(UbiquitousDownload::placeholderURL(list), "");
      if (file) writeFile(list, "[]");
      EXPECT_EQ(UbiquitousDownload::needsDownload(list), placeholder && !file) << placeholder << file;
    }
  }
}

TEST_F(DownloadFixture, TheFileIsFoundAtTheFirstCheckAfterItArrives) {
  writeFile(UbiquitousDownload::placeholderURL(list), "");
  ASSERT_TRUE(UbiquitousDownload::needsDownload(list));
  // The returned shared pointer is dropped at once. That the weak one stays alive shows the wait
  // needs no owner outside.
  std::weak_ptr<UbiquitousDownload> handle = wait();
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Waiting for the synced file " + list.string()});
  EXPECT_FALSE(handle.expired()) << "it keeps itself";

  scheduler.advanceBy(1200ms);
  EXPECT_TRUE(completions.empty());
  writeFile(list, "[]");  // the placeholder stays: nothing here takes it away
  // The file arrives at 1200 ms, but nothing looks until the next check: 1499 ms is still silent
  // and 1500 ms completes.
  scheduler.advanceBy(299ms);
  EXPECT_TRUE(completions.empty());
  scheduler.advanceBy(1ms);
  EXPECT_EQ(completions, std::vector<Duration>{1500ms});
  EXPECT_TRUE(handle.expired()) << "let go of itself at the end";

  scheduler.advanceBy(5s);
  EXPECT_EQ(completions.size(), 1u);
  // No further check may stay queued once the wait is over.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST_F(DownloadFixture, ReportedProgressIsAFractionAndADownloadedItemEndsTheWait) {
  writeFile(UbiquitousDownload::placeholderURL(list), "");
  auto download = wait();
  const fs::path other = list.parent_path() / "Other.json";
  // Percentages become fractions held within 0 and 1: 150 gives 1.0, -5 gives 0.0 and 40 gives
  // 0.4. An unknown percentage is passed on as nullopt, while an empty report adds no entry.
  download->queryChanged({{list, Status::notDownloaded, 150.0}});
  download->queryChanged({{list, std::nullopt, -5.0}});
  download->queryChanged({{list, Status::notDownloaded, std::nullopt}});
  download->queryChanged({});
  // The item of the file itself counts, not the first one found.
  download->queryChanged({{other, Status::current, 0.0}, {list, Status::notDownloaded, 40.0}});
  scheduler.advanceBy(0s);
  EXPECT_EQ(progress, (std::vector<std::optional<double>>{1.0, 0.0, std::nullopt, 0.4}));
  EXPECT_TRUE(completions.empty());

  download->queryChanged({{list, Status::downloaded, 100.0}});
  // A second finishing report must not complete the wait again or add to the progress.
  download->queryChanged({{list, Status::current, 100.0}});
  scheduler.advanceBy(2s);
  EXPECT_EQ(completions, std::vector<Duration>{0ms});
  EXPECT_EQ(progress.size(), 4u);
}

TEST_F(DownloadFixture, AReportThatFindsTheFileHereEndsTheWait) {
  writeFile(UbiquitousDownload::placeholderURL(list), "");
  auto download = wait();
  scheduler.advanceBy(100ms);
  writeFile(list, "[]");
  // The report still says not downloaded, but the file on disk decides. The wait ends at 100 ms
  // without waiting for a check, and the 50 percent is not passed on.
  download->queryChanged({{list, Status::notDownloaded, 50.0}});
  scheduler.advanceBy(0s);
  EXPECT_EQ(completions, std::vector<Duration>{100ms});
  EXPECT_TRUE(progress.empty());
}

}  // namespace

}  // namespace UbiquitousDownloadTests
