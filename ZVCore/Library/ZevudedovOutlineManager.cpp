#include "ZVCore/Library/ZevudedovOutlineManager.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Kernel/Qt/QtPath.h"
#include "ZVCore/Kernel/Qt/UserTrash.h"

namespace zv {

namespace {

std::filesystem::path stdPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

bool isHidden(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return (!name.empty() && name.front() == '.') || QFileInfo(qtPath(path)).isHidden();
}

/// Whether anything is there, a dangling link included.
bool entryExists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::filesystem::path folderPath(std::filesystem::path path) {
  path = std::filesystem::absolute(path).lexically_normal();
  if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
  return path;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

/// Whether a file of a size the truss takes also holds its data. Most trusses go by size alone;
/// the few that tell their data apart from another kind of the same length (a DX7 bank beside a
/// four-operator one) have the file read.
bool holdsDataOf(const std::filesystem::path& file, const SysexTruss& truss) {
  if (!truss.validDataReadsBytes()) return true;
  try {
    return holdsFileData(truss, bytes(file, truss));
  } catch (const std::exception&) {
    return false;
  }
}

/// Whether a file of a size the truss does not take holds its data once the bytes between its
/// messages are passed over: an instrument's dump captured with other MIDI among it. Only files
/// that fail by size are read for this, so the listing of a library of the truss's own files
/// stays as cheap as it was.
bool holdsDataBetweenOtherBytes(const std::filesystem::path& file, std::size_t size, const SysexTruss& truss) {
  if (size == 0 || size > maxIncomingSysexBytes) return false;
  try {
    Bytes raw = bytes(file);
    const Bytes data = trussFileData(truss, raw);
    if (data.size() == raw.size()) return false;
    return holdsFileData(truss, data);
  } catch (const std::exception&) {
    return false;
  }
}

bool holdsFileOf(const std::filesystem::path& file, std::size_t size, const SysexTruss& truss) {
  if (truss.isValidSize(static_cast<int>(size))) return holdsDataOf(file, truss);
  return holdsDataBetweenOtherBytes(file, size, truss);
}

}  // namespace

ZevudedovOutlineManager::ZevudedovOutlineManager() {
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ZevudedovOutlineManager::folderChanged);
  QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ZevudedovOutlineManager::fileChanged);
}

ZevudedovOutlineManager::~ZevudedovOutlineManager() = default;

void ZevudedovOutlineManager::setUrl(std::optional<std::filesystem::path> url) {
  forget({}, true);
  stopAwaitingRoot();
  if (!url) {
    url_.reset();
    return;
  }
  url_ = folderPath(*url);
  root_ = std::make_unique<URLTree>(url_->string(), nullptr);
  index(*root_);
}

void ZevudedovOutlineManager::setURL(std::optional<std::filesystem::path> url, std::shared_ptr<const SysexTruss> truss,
                                     std::shared_ptr<const BankTruss> relatedBankTruss) {
  truss_ = std::move(truss);
  relatedBankTruss_ = std::move(relatedBankTruss);
  setUrl(std::move(url));
}

URLTree& ZevudedovOutlineManager::child(URLTree& ofItemTree, int index) {
  if (!ofItemTree.indexed) this->index(ofItemTree);
  return ofItemTree[index];
}

int ZevudedovOutlineManager::childCount(URLTree& ofItemTree) {
  if (!ofItemTree.indexed) index(ofItemTree);
  return ofItemTree.count();
}

void ZevudedovOutlineManager::index(URLTree& subtree) { apply(subtree, listing(subtree)); }

ZevudedovOutlineManager::Listing ZevudedovOutlineManager::listing(const URLTree& subtree) {
  Listing out;
  const auto folder = subtree.url();
  if (!entryExists(folder)) {
    // A library folder is made by the first save into it, often from another window: it is
    // listed then, not only when this outline is next opened.
    if (&subtree != root_.get() || !awaitRoot()) return out;
  }
  // Watched before it is read: whatever changes after the read is reported.
  watch(folder);
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  std::set<std::string> keys;
  std::vector<std::filesystem::path> entered;
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    const auto& path = it->path();
    std::string name = path.filename().string();
    out.names.insert(name);
    if (isHidden(path)) continue;
    // A name spelt both composed and decomposed is one entry; the first spelling stands.
    if (!keys.insert(URLTree::key(name)).second) continue;
    entered.push_back(path);
  }
  if (error) print("index(folderItem err: " + error.message());
  for (const auto& path : entered) out.entries.push_back({path.filename().string(), fileType(path)});
  // A file of no kind may be one still being written: it is watched, and judged again now that
  // it is, so that what it gained meanwhile counts. Whole library files are not watched (a
  // watch costs a little for each of thousands); a file that arrives later always is.
  std::vector<std::filesystem::path> unknown;
  for (const auto& entry : out.entries) {
    if (entry.type == URLTree::FileType::unknown) unknown.push_back(folder / entry.name);
  }
  watchFiles(unknown);
  for (auto& entry : out.entries) {
    if (entry.type == URLTree::FileType::unknown) entry.type = fileType(folder / entry.name);
  }
  return out;
}

void ZevudedovOutlineManager::apply(URLTree& subtree, Listing listing) {
  const auto folder = subtree.url();
  // The nodes below are about to go, and with them whatever was watched through them.
  forget(folder, false);
  subtree.removeAll(true);
  subtree.indexed = true;
  for (const auto& entry : listing.entries) subtree.insert(folder / entry.name, entry.type, {entry.name});
  if (seen_.count(folder)) seen_[folder] = std::move(listing.names);
}

URLTree::FileType ZevudedovOutlineManager::fileType(const std::filesystem::path& url) const {
  struct stat info {};
  const bool readable = ::stat(url.c_str(), &info) == 0;
  if (readable && S_ISDIR(info.st_mode)) return URLTree::FileType::directory;
  if (!truss_) return URLTree::FileType::unknown;
  // Only regular files have a size worth asking about; a device or a pipe counts as empty.
  const auto size = readable && S_ISREG(info.st_mode) ? info.st_size : 0;
  if (size > INT_MAX) return URLTree::FileType::unknown;
  const auto count = static_cast<std::size_t>(size);
  if (holdsFileOf(url, count, *truss_)) return URLTree::FileType::zevudedov;
  if (relatedBankTruss_ && holdsFileOf(url, count, *relatedBankTruss_)) return URLTree::FileType::relatedBank;
  return URLTree::FileType::unknown;
}

void ZevudedovOutlineManager::check(const std::filesystem::path& url) {
  if (isHidden(url)) return;
  if (!url_ || !root_) return;
  const bool onDisk = entryExists(url);
  const auto parts = pathComponents(url);
  const auto base = pathComponents(*url_);
  if (parts.size() <= base.size()) return;
  for (std::size_t k = 0; k < base.size(); ++k) {
    if (URLTree::key(parts[k]) != URLTree::key(base[k])) return;
  }
  const std::vector<std::string> names(parts.begin() + static_cast<std::ptrdiff_t>(base.size()), parts.end());
  const URLTree* node = root_->subtree(names);
  const bool inTree = node != nullptr;
  URLTree* parent = root_.get();
  if (names.size() > 1) parent = root_->subtree(std::vector<std::string>(names.begin(), names.end() - 1));
  if (onDisk && inTree) {
    // A file copied or downloaded into the library shows up before it is complete: its kind is
    // what it holds now. The row goes and comes back, so that every view shows the new kind.
    const auto kind = fileType(url);
    if (!parent || kind == node->type) return;
    removeChild(*parent, names.back());
    insertChild(*parent, names.back(), kind);
    return;
  }
  if (onDisk == inTree) return;
  // Not placed: the folder's own listing brings the entry in when the folder is opened.
  if (!parent) return;
  if (onDisk) {
    if (!parent->indexed) return;
    watchFiles({url});
    insertChild(*parent, names.back(), fileType(url));
  } else {
    removeChild(*parent, names.back());
  }
}

void ZevudedovOutlineManager::save(const AnyZevudedov& zevudedov, URLTree& under) {
  const auto folder = under.url();
  const std::string fileName = escapedName(zevudedov) + ".syx";
  const auto file = folder / fileName;
  Bytes data;
  try {
    data = zevudedov.fileData();
  } catch (const std::exception& e) {
    print("Error saving patch: " + file.string() + ": " + e.what());
    if (delegate_) delegate_->didFailToWrite(file, e.what());
    return;
  }
  const bool existed = entryExists(file);
  if (!existed) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) print("Error copying patch for editor: " + error.message());
  }
  if (auto failure = replaceFileAtomically(file, data)) {
    print("Error saving patch: " + file.string() + ": " + *failure);
    if (delegate_) delegate_->didFailToWrite(file, *failure);
    return;
  }
  if (delegate_) delegate_->didWrite(file);
  if (existed) return;
  insertChild(under, fileName, URLTree::FileType::zevudedov);
}

std::optional<std::filesystem::path> ZevudedovOutlineManager::createFolder(URLTree& under) {
  const auto folder = under.url();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? std::string("untitled folder") : "untitled folder " + std::to_string(n);
    const auto candidate = folder / name;
    if (entryExists(candidate)) continue;
    error.clear();
    // False without an error: someone made it in the meantime; the next name is tried.
    if (std::filesystem::create_directory(candidate, error)) {
      insertChild(under, name, URLTree::FileType::directory);
      return candidate;
    }
    if (error) {
      print("Error creating directory: " + error.message());
      return std::nullopt;
    }
  }
}

std::string ZevudedovOutlineManager::rename(URLTree& item, const std::string& to) {
  const auto refuse = [&](const std::string& why) {
    print("Cannot rename " + quoted(item.path()) + " to " + quoted(to) + ": " + why);
    if (delegate_) delegate_->didFailToRename(item.url(), to, why);
    return item.name();
  };
  if (to.empty() || to == "." || to == ".." || to.find('/') != std::string::npos || to.find('\0') != std::string::npos) {
    return refuse("not a valid name");
  }
  if (!item.parent()) return refuse("the library folder is renamed elsewhere");
  const bool keepsExtension = item.type == URLTree::FileType::zevudedov || item.type == URLTree::FileType::relatedBank;
  const auto from = item.url();
  const auto target = from.parent_path() / (keepsExtension ? to + ".syx" : to);
  if (target == from) return item.name();
  // Never onto an existing entry: the user's other file would be gone without a word.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    const int cause = errno;
    if (cause == EEXIST) return refuse("an item of that name already exists");
    if (cause != EINVAL && cause != ENOSYS) return refuse(std::strerror(cause));
    // A file system that cannot refuse by itself.
    if (entryExists(target)) return refuse("an item of that name already exists");
    if (::rename(from.c_str(), target.c_str()) != 0) return refuse(std::strerror(errno));
  }
  if (item.type == URLTree::FileType::zevudedov && truss_) rewriteName(target, to);
  if (delegate_) delegate_->didRename(from, target);
  return item.name();
}

void ZevudedovOutlineManager::rewriteName(const std::filesystem::path& file, const std::string& name) {
  try {
    const Bytes data = bytes(file, *truss_);
    const Bytes unchanged = createZevudedov(truss_, data)->fileData();
    auto renamed = createZevudedov(truss_, data, name);
    // A name given at creation gives way to one held in the body; the new one must win here.
    renamed->setName(name);
    const Bytes rewritten = renamed->fileData();
    // Objects that keep no name inside (a bank) are left byte for byte as they were.
    if (rewritten == unchanged) return;
    if (auto failure = replaceFileAtomically(file, rewritten)) {
      print("Error renaming the patch in " + file.string() + ": " + *failure);
      if (delegate_) delegate_->didFailToWrite(file, *failure);
      return;
    }
    if (delegate_) delegate_->didWrite(file);
  } catch (const std::exception& e) {
    print("Error renaming the patch in " + file.string() + ": " + e.what());
  }
}

void ZevudedovOutlineManager::deleteItem(URLTree& item) {
  const auto url = item.url();
  URLTree* parent = item.parent();
  if (!parent) {
    print("Error moving to Trash: " + url.string() + ": the library folder itself");
    return;
  }
  std::string cause;
  if (!moveToUserTrash(url, cause)) {
    print("Error moving to Trash: " + url.string() + ": " + cause);
    if (delegate_) delegate_->didFailToTrash(url, cause);
    return;
  }
  removeChild(*parent, item.path());
}

void ZevudedovOutlineManager::insertChild(URLTree& parent, const std::string& name, URLTree::FileType type) {
  // What the manager writes itself is part of the folder's state from now on: a rename or a
  // removal the watcher reports together with the write is then told as a change of this entry.
  if (auto seen = seen_.find(parent.url()); seen != seen_.end()) seen->second.insert(name);
  // A folder not listed yet holds no entries: its listing brings in everything on the disk when
  // it is opened, this one too. An entry put in before would be dropped by that listing under a
  // view that already shows it.
  if (!parent.indexed) return;
  const auto at = parent.insertPosition(name);
  if (!at) {
    // Already indexed: only its kind can be news.
    parent.insert(parent.url() / name, type, {name});
    return;
  }
  if (delegate_) delegate_->willInsertItem(*at, parent);
  parent.insert(parent.url() / name, type, {name});
  if (delegate_) delegate_->didInsertItem(*at, parent);
}

void ZevudedovOutlineManager::removeChild(URLTree& parent, const std::string& name) {
  const auto at = parent.position(name);
  if (!at) return;
  const auto url = parent[*at].url();
  if (auto seen = seen_.find(parent.url()); seen != seen_.end()) seen->second.erase(name);
  if (delegate_) delegate_->willRemoveItem(*at, parent);
  forget(url, true);
  const int removed = parent.remove(url);
  if (delegate_) delegate_->didRemoveItem(removed, parent);
}

void ZevudedovOutlineManager::watch(const std::filesystem::path& folder) {
  if (seen_.count(folder)) return;
  seen_.emplace(folder, std::set<std::string>());
  watcher_.addPath(qtPath(folder));
}

bool ZevudedovOutlineManager::awaitRoot() {
  if (!url_) return false;
  // Each folder below is looked for after the watch above it is set, so that none made
  // meanwhile goes unseen.
  while (!entryExists(*url_)) {
    std::filesystem::path above = url_->parent_path();
    while (!above.empty() && !entryExists(above) && above != above.parent_path()) above = above.parent_path();
    if (above.empty() || !entryExists(above) || above == awaited_) return false;
    stopAwaitingRoot();
    awaited_ = above;
    watcher_.addPath(qtPath(above));
  }
  stopAwaitingRoot();
  return true;
}

void ZevudedovOutlineManager::stopAwaitingRoot() {
  if (!awaited_) return;
  watcher_.removePath(qtPath(*awaited_));
  awaited_.reset();
}

void ZevudedovOutlineManager::watchFiles(const std::vector<std::filesystem::path>& files) {
  QStringList added;
  for (const auto& file : files) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || isHidden(file)) continue;
    if (watchedFiles_.insert(file).second) added.push_back(qtPath(file));
  }
  if (!added.isEmpty()) watcher_.addPaths(added);
}

void ZevudedovOutlineManager::forget(const std::filesystem::path& folder, bool itself) {
  const auto base = pathComponents(folder);
  QStringList files;
  for (auto it = watchedFiles_.begin(); it != watchedFiles_.end();) {
    const auto parts = pathComponents(*it);
    if (parts.size() > base.size() && std::equal(base.begin(), base.end(), parts.begin())) {
      files.push_back(qtPath(*it));
      it = watchedFiles_.erase(it);
    } else {
      ++it;
    }
  }
  if (!files.isEmpty()) watcher_.removePaths(files);
  for (auto it = seen_.begin(); it != seen_.end();) {
    const auto parts = pathComponents(it->first);
    const bool below = parts.size() >= base.size() && std::equal(base.begin(), base.end(), parts.begin());
    if (below && (itself || parts.size() > base.size())) {
      watcher_.removePath(qtPath(it->first));
      it = seen_.erase(it);
    } else {
      ++it;
    }
  }
}

void ZevudedovOutlineManager::fileChanged(const QString& changed) {
  const auto file = stdPath(changed);
  // A file that goes, or is replaced by another of its name (a save through a temporary
  // file), loses its watch with it.
  if (!watcher_.files().contains(changed)) watchedFiles_.erase(file);
  // Gone: its folder's change takes it out of the tree.
  if (!entryExists(file)) return;
  watchFiles({file});
  check(file);
}

void ZevudedovOutlineManager::folderChanged(const QString& changed) {
  const auto folder = stdPath(changed);
  if (awaited_ && folder == *awaited_) {
    // A folder on the way to it may be all that was made; the wait moves down to that one.
    if (!root_ || !awaitRoot()) return;
    // Everything already in it arrives as in any watched folder that changed.
    watch(*url_);
    folderChanged(qtPath(*url_));
    return;
  }
  auto known = seen_.find(folder);
  if (known == seen_.end()) return;
  std::set<std::string> now;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    now.insert(it->path().filename().string());
  }
  const std::set<std::string> before = std::exchange(known->second, now);
  // Removals first: a rename shows as the old name leaving, then the new one arriving.
  for (const auto& name : before) {
    if (now.count(name)) continue;
    print("deleted: " + (folder / name).string());
    check(folder / name);
  }
  for (const auto& name : now) {
    if (before.count(name)) continue;
    print("appeared: " + (folder / name).string());
    check(folder / name);
  }
}

}  // namespace zv
