#include "ZVCore/Modules/UbiquitousDownload.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "ZVAPI/Vocabulary/Console.h"

namespace zv {

namespace {

bool isThere(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical;
}

}  // namespace

std::filesystem::path UbiquitousDownload::placeholderURL(const std::filesystem::path& url) {
  return url.parent_path() / ("." + url.filename().string() + ".icloud");
}

bool UbiquitousDownload::needsDownload(const std::filesystem::path& url) {
  // Nothing here turns a placeholder into the file and takes it away: the file itself ends the
  // wait.
  return isThere(placeholderURL(url)) && !isThere(url);
}

UbiquitousDownload::UbiquitousDownload(std::filesystem::path url, Progress progress, std::function<void()> completion,
                                       Executor& queue)
    : url_(std::move(url)), progress_(std::move(progress)), completion_(std::move(completion)), queue_(queue) {}

std::shared_ptr<UbiquitousDownload> UbiquitousDownload::create(std::filesystem::path url, Progress progress,
                                                               std::function<void()> completion, Executor& queue) {
  auto download = std::shared_ptr<UbiquitousDownload>(
      new UbiquitousDownload(std::move(url), std::move(progress), std::move(completion), queue));
  print("Waiting for the synced file " + download->url_.string());
  queue.post([download] {
    download->retainedSelf_ = download;
    download->scheduleCheck();
  });
  return download;
}

void UbiquitousDownload::queryChanged(std::vector<MetadataItem> results) {
  queue_.post([weak = weak_from_this(), results = std::move(results)] {
    if (auto self = weak.lock()) self->handleResults(results);
  });
}

void UbiquitousDownload::scheduleCheck() {
  queue_.postAfter(checkInterval, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->check();
  });
}

void UbiquitousDownload::check() {
  if (finished_) return;
  if (needsDownload(url_)) {
    scheduleCheck();
  } else {
    finish();
  }
}

void UbiquitousDownload::handleResults(const std::vector<MetadataItem>& results) {
  if (finished_ || results.empty()) return;
  const MetadataItem* chosen = &results.front();
  const auto wanted = resolved(url_);
  for (const auto& item : results) {
    if (resolved(item.url) == wanted) {
      chosen = &item;
      break;
    }
  }
  if (chosen->status == DownloadStatus::current || chosen->status == DownloadStatus::downloaded) {
    finish();
    return;
  }
  if (!needsDownload(url_)) {
    finish();
    return;
  }
  std::optional<double> fraction;
  if (chosen->percentDownloaded && !std::isnan(*chosen->percentDownloaded)) {
    fraction = std::clamp(*chosen->percentDownloaded / 100.0, 0.0, 1.0);
  }
  if (progress_) progress_(fraction);
}

void UbiquitousDownload::finish() {
  if (finished_) return;
  finished_ = true;
  // Let go of itself only at the very end: the completion may be the last thing it does.
  auto self = std::move(retainedSelf_);
  if (completion_) completion_();
}

}  // namespace zv
