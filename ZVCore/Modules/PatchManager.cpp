/*
 * Keeps track of the folder the library lives in and reports what happens below it. Each output of
 * the preferences reaches `Core::prefsChanged`, which stores the root under the mutex, rebuilds
 * the `RootPresenter` and, for a change of storage, then publishes an event. The presenter
 * compares folder listings and posts the differences to a relay that `Core` owns, so subscribers
 * stay connected when the root, and with it the presenter, is replaced. Changes belong on the main
 * thread; the mutex is there for readers on other threads.
 */
#include "ZVCore/Kernel/Qt/QtPath.h"
#include "ZVCore/Modules/PatchManager.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "ZVCore/Kernel/Subject.h"

namespace zv {

namespace {

std::filesystem::path stdPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// What tells one version of an item from another.
struct ItemStamp {
  bool isFolder = false;
  // Device and inode tell a file from another put in its place under the same name, even when size
  // and time agree.
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  // Seconds are widened to 64 bits before they are multiplied: 2 s and 5 ns give 2000000005.
  std::int64_t modified = 0;  // nanoseconds
  bool operator==(const ItemStamp&) const = default;
};

// Nothing when the item cannot be examined, for instance because it went away after its folder was
// read; `listingOf` then leaves it out.
std::optional<ItemStamp> stampOf(const std::filesystem::path& path) {
  struct stat info {};
  // Links are items of their own: following them could lead out of the root or in a circle.
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return ItemStamp{.isFolder = S_ISDIR(info.st_mode),
                   .device = info.st_dev,
                   .inode = info.st_ino,
                   .size = info.st_size,
                   .modified = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

using Listing = std::map<std::string, ItemStamp>;

// A folder that cannot be opened, such as one just removed, gives an empty listing, so
// `folderChanged` then reports its known items as deleted.
Listing listingOf(const std::filesystem::path& folder) {
  Listing listing;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    if (auto stamp = stampOf(it->path())) listing.emplace(name, *stamp);
  }
  return listing;
}

}  // namespace

// Watches every folder below the root and turns what changed in a folder into notifications
// by comparing its listing with the one seen before. Lives on the main thread.
class RootPresenter : public std::enable_shared_from_this<RootPresenter> {
 public:
  using Items = PublishRelay<PatchManager::ItemNotification>;

  static std::shared_ptr<RootPresenter> start(std::filesystem::path root, std::shared_ptr<Items> items) {
    // Plain `new`, since `make_shared` cannot reach the private constructor. The shared pointer
    // must exist before `weak_from_this` is used below.
    auto presenter = std::shared_ptr<RootPresenter>(new RootPresenter(std::move(root), std::move(items)));
    QObject::connect(&presenter->watcher_, &QFileSystemWatcher::directoryChanged, &presenter->watcher_,
                     [weak = presenter->weak_from_this()](const QString& folder) {
                       if (auto self = weak.lock()) self->folderChanged(stdPath(folder));
                     });
    // What is there at the start is recorded without being reported.
    presenter->watch(presenter->root_, false);
    return presenter;
  }

 private:
  // A trailing slash is dropped, as in "/lib/Documents/" from `iCloudURL`. `folders_` is searched
  // by path, and "/lib/Documents/" and "/lib/Documents" are different keys.
  RootPresenter(std::filesystem::path root, std::shared_ptr<Items> items)
      : root_(root.has_filename() ? std::move(root) : root.parent_path()), items_(std::move(items)) {}

  void post(const char* name, const std::filesystem::path& url) { items_->accept({name, url}); }

  // Takes the folder and everything below it into the watch, reporting them when `report`.
  void watch(const std::filesystem::path& folder, bool report) {
    // Watched before it is listed, so an item made in between is in the listing or causes a
    // signal, not neither.
    watcher_.addPath(qtPath(folder));
    Listing listing = listingOf(folder);
    for (const auto& [name, stamp] : listing) {
      if (report) post(PatchManager::itemAppeared, folder / name);
      // A link to a folder is stamped as no folder, so the walk does not enter it.
      if (stamp.isFolder) watch(folder / name, report);
    }
    // Moved only now, as the loop above still reads the listing during the recursion.
    folders_[folder] = std::move(listing);
  }

  // Reports and unwatches what lay below the folder; the deletion of the folder itself is posted
  // by the caller. A folder no longer known is passed over, so a repeated call reports nothing
  // twice.
  void forget(const std::filesystem::path& folder) {
    auto found = folders_.find(folder);
    if (found == folders_.end()) return;
    Listing listing = std::move(found->second);
    folders_.erase(found);
    watcher_.removePath(qtPath(folder));
    for (const auto& [name, stamp] : listing) {
      post(PatchManager::itemDeleted, folder / name);
      if (stamp.isFolder) forget(folder / name);
    }
  }

  void folderChanged(const std::filesystem::path& folder) {
    auto known = folders_.find(folder);
    if (known == folders_.end()) return;
    // A copy, since the stored listing is overwritten two lines on. If a removed folder signals
    // before its parent, its items are reported here and its stored listing becomes empty, so the
    // later `forget` from the parent does not report them again.
    const Listing before = known->second;
    const Listing now = listingOf(folder);
    known->second = now;
    // Deletions go out before appearances: renaming "a" to "b" posts "a" deleted, then "b"
    // appeared.
    for (const auto& [name, stamp] : before) {
      auto after = now.find(name);
      // A file that became a folder, or the reverse, counts as one item gone and another come
      // under the same name.
      const bool replaced = after != now.end() && after->second.isFolder != stamp.isFolder;
      if (after != now.end() && !replaced) continue;
      post(PatchManager::itemDeleted, folder / name);
      if (stamp.isFolder) forget(folder / name);
    }
    for (const auto& [name, stamp] : now) {
      auto earlier = before.find(name);
      if (earlier == before.end() || earlier->second.isFolder != stamp.isFolder) {
        post(PatchManager::itemAppeared, folder / name);
        // A folder moved in may already be full, so its contents are reported as well.
        if (stamp.isFolder) watch(folder / name, true);
      } else if (earlier->second != stamp) {
        post(PatchManager::itemChanged, folder / name);
      }
    }
  }

  std::filesystem::path root_;
  std::shared_ptr<Items> items_;
  QFileSystemWatcher watcher_;
  // The last listing seen of each watched folder, by its path; `watch` and `forget` keep it in
  // step with the watcher.
  std::map<std::filesystem::path, Listing> folders_;
};

struct PatchManager::Core {
  // Takes only the container out of the options; `prefs` must stay intact for the subscription the
  // manager's constructor makes afterwards.
  explicit Core(Options& options) : cloudContainer(std::move(options.cloudContainer)), presentFiles(options.presentFiles) {}

  const std::filesystem::path cloudContainer;
  const bool presentFiles;
  BehaviorRelay<Event> events{Event::initialized()};
  std::shared_ptr<PublishRelay<ItemNotification>> items = std::make_shared<PublishRelay<ItemNotification>>();

  // Written on the main thread, read from any.
  mutable std::mutex mutex;
  // These two change together under the mutex, so `baseURL` cannot pair the new switch with the
  // old folder.
  bool useICloud = false;
  std::filesystem::path localURL = ZVPrefs::defaultFileStorageURL();

  // Main thread only.
  std::shared_ptr<RootPresenter> presenter;

  // Only the container must exist, not "Documents" in it. The empty last part gives the path a
  // trailing slash. It reads nothing but a constant member and the disk, so it needs no lock.
  std::optional<std::filesystem::path> iCloudURL() const {
    std::error_code error;
    if (cloudContainer.empty() || !std::filesystem::is_directory(cloudContainer, error)) return std::nullopt;
    return cloudContainer / "Documents" / "";
  }

  std::optional<std::filesystem::path> baseURL() const {
    std::unique_lock lock(mutex);
    if (!useICloud) return localURL;
    // Released first, so that no other thread waits for the mutex while the disk is asked.
    lock.unlock();
    return iCloudURL();
  }

  void resetFilePresenter() {
    // The old watch ends first, also when the new root turns out not to exist.
    presenter.reset();
    if (!presentFiles) return;
    auto root = baseURL();
    std::error_code error;
    // A root that does not exist yet is watched from the next change of storage on.
    if (root && std::filesystem::is_directory(*root, error)) presenter = RootPresenter::start(*root, items);
  }

  void prefsChanged(const ZVPrefsManager::Output& output) {
    using PrefsEvent = ZVPrefsManager::Event;
    if (output.event.as<PrefsEvent::Loaded>()) {
      {
        std::lock_guard lock(mutex);
        useICloud = output.state.useICloud;
        localURL = output.state.fileStorageURL;
      }
      // Outside the locked block, because this calls `baseURL`, which takes the same mutex and
      // would deadlock.
      resetFilePresenter();
    } else if (const auto* changed = output.event.as<PrefsEvent::FileStorageURLChanged>()) {
      {
        std::lock_guard lock(mutex);
        useICloud = changed->iCloud;
        localURL = changed->url;
      }
      resetFilePresenter();
      // Published last, so a subscriber that asks for `baseURL` on hearing it gets the new root.
      // The `Loaded` branch publishes nothing.
      events.accept(Event::storageMethodChanged(changed->iCloud, changed->url));
    }
  }
};

PatchManager::PatchManager(Options options) : core_(std::make_shared<Core>(options)) {
  options.prefs
      .subscribe([weak = std::weak_ptr<Core>(core_)](const ZVPrefsManager::Output& output) {
        if (auto core = weak.lock()) core->prefsChanged(output);
      })
      .disposed(disposeBag_);
}

PatchManager::~PatchManager() {
  // The subscription goes first, so that no late preference change starts another presenter after
  // the reset.
  disposeBag_.dispose();
  core_->presenter.reset();
}

PatchManager& PatchManager::sharedInstance() {
  // Made once and never deleted, so no destructor of it runs at program exit.
  static PatchManager* const instance =
      new PatchManager({.prefs = ZVPrefsManager::shared().output(), .presentFiles = true});
  return *instance;
}

std::filesystem::path PatchManager::defaultCloudContainer() {
  const QString set = qEnvironmentVariable("ZORVANE_CLOUD_CONTAINER");
  // An empty variable counts as unset. A relative path is fixed against the current folder now, so
  // a later change of that folder does not move the container.
  if (!set.isEmpty()) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(stdPath(set), error);
    return error ? stdPath(set) : absolute;
  }
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // An empty container makes `iCloudURL` answer with nothing.
  if (data.isEmpty()) return {};
  return stdPath(data) / "Zorvane" / "CloudContainer";
}

bool PatchManager::canUseICloud() const { return core_->iCloudURL().has_value(); }

const std::filesystem::path& PatchManager::cloudContainer() const { return core_->cloudContainer; }

bool PatchManager::useICloud() const {
  std::lock_guard lock(core_->mutex);
  return core_->useICloud;
}

std::optional<std::filesystem::path> PatchManager::baseURL() const { return core_->baseURL(); }

std::optional<std::filesystem::path> PatchManager::iCloudURL() const { return core_->iCloudURL(); }

std::filesystem::path PatchManager::localURL() const {
  std::lock_guard lock(core_->mutex);
  return core_->localURL;
}

Observable<PatchManager::Event> PatchManager::events() const { return core_->events.asObservable(); }

Observable<PatchManager::ItemNotification> PatchManager::itemNotifications() const {
  return core_->items->asObservable();
}

// Only looks for a name and creates nothing. The number goes before the last extension: when
// "a.b.syx" is taken, "a.b-2.syx" is tried next, then "a.b-3.syx".
std::filesystem::path uniqueFileURL(const std::filesystem::path& wanted) {
  const auto folder = wanted.parent_path();
  const auto stem = wanted.stem().string();
  const auto ext = wanted.extension().string();
  auto candidate = wanted;
  for (int n = 2;; ++n) {
    std::error_code error;
    // A dangling link is taken too: writing there would land wherever it points.
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
    candidate = folder / (stem + "-" + std::to_string(n) + ext);
  }
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchManager::Event::Event(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchManager::Event, Event, value);

PatchManager::Event PatchManager::Event::storageMethodChanged(bool iCloud, std::filesystem::path url) {
  return {StorageMethodChanged{iCloud, std::move(url)}};
}

PatchManager::Event PatchManager::Event::initialized() { return {Initialized{}}; }

bool PatchManager::Event::operator==(const PatchManager::Event&) const = default;

}  // namespace zv
