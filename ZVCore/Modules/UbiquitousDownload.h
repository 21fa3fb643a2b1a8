#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ZVCore/Kernel/Executor.h"

namespace zv {

/// Waits until a file of the synced folder is really there. A sync client may leave a hidden
/// placeholder (".<name>.icloud") where a file has not arrived yet; this checks every 0.5 s
/// until the file itself exists, passes on progress reported by whatever knows the item's
/// download state, and then calls the completion exactly once.
///
/// The object keeps itself alive until the end; the caller need not hold it. There is no
/// cancel and no time limit.
class UbiquitousDownload : public std::enable_shared_from_this<UbiquitousDownload> {
 public:
  static constexpr Duration checkInterval = std::chrono::milliseconds(500);

  enum class DownloadStatus { notDownloaded, downloaded, current };
  /// What is known of one item of the synced folder.
  struct MetadataItem {
    std::filesystem::path url;
    /// None: not known, which counts as not yet downloaded.
    std::optional<DownloadStatus> status;
    std::optional<double> percentDownloaded;
  };

  using Progress = std::function<void(std::optional<double> fraction)>;

  /// Whether the file is still to arrive: its placeholder lies beside it and the file itself is
  /// missing.
  static bool needsDownload(const std::filesystem::path& url);
  /// ".<name>.icloud" in the file's folder.
  static std::filesystem::path placeholderURL(const std::filesystem::path& url);

  /// Starts waiting for the file: prints one line, then checks every 0.5 s. Progress and the
  /// completion are called on `queue`, which must outlive the wait.
  static std::shared_ptr<UbiquitousDownload> create(std::filesystem::path url, Progress progress,
                                                    std::function<void()> completion, Executor& queue);

  /// Takes what a metadata source found for the file's name: a current or downloaded item ends
  /// the wait; otherwise, while the file is still missing, its percentage is passed on as a
  /// fraction from 0 to 1 (none when unknown). Handled on the queue.
  void queryChanged(std::vector<MetadataItem> results);

 private:
  UbiquitousDownload(std::filesystem::path url, Progress progress, std::function<void()> completion, Executor& queue);

  void scheduleCheck();
  void check();
  void handleResults(const std::vector<MetadataItem>& results);
  void finish();

  const std::filesystem::path url_;
  const Progress progress_;
  const std::function<void()> completion_;
  Executor& queue_;
  // Only on the queue.
  std::shared_ptr<UbiquitousDownload> retainedSelf_;
  bool finished_ = false;
};

}  // namespace zv
