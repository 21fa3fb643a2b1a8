#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZVCore/Library/URLTree.h"

namespace zv {

class AnyZevudedov;
class BankTruss;
class SysexTruss;

/// Hears of every single entry that enters or leaves the library index, right before and right
/// after the tree changes (item models must be told before and after). Listing a folder and
/// replacing the whole tree are not reported.
class ZevudedovOutlineManagerDelegate {
 public:
  virtual ~ZevudedovOutlineManagerDelegate() = default;
  virtual void willInsertItem(int /*at*/, URLTree& /*in*/) {}
  virtual void didInsertItem(int at, URLTree& in) = 0;
  virtual void willRemoveItem(int /*at*/, URLTree& /*in*/) {}
  virtual void didRemoveItem(int at, URLTree& in) = 0;
  /// A file of the library's own operations could not be written; what was there is unchanged.
  virtual void didFailToWrite(const std::filesystem::path& /*file*/, const std::string& /*cause*/) {}
  /// A file of the library's own operations was written.
  virtual void didWrite(const std::filesystem::path& /*file*/) {}
  /// An entry was renamed on disk; the tree follows once the change is seen.
  virtual void didRename(const std::filesystem::path& /*from*/, const std::filesystem::path& /*to*/) {}
  /// An entry could not be renamed; it keeps its name.
  virtual void didFailToRename(const std::filesystem::path& /*item*/, const std::string& /*to*/, const std::string& /*cause*/) {}
  /// An entry could not be moved to the Trash; it stays where it was.
  virtual void didFailToTrash(const std::filesystem::path& /*item*/, const std::string& /*cause*/) {}
};

/// Owns the index of one library folder and keeps it in step with the disk: lists folders on
/// demand, decides each entry's kind by its size, watches every listed folder and its files for
/// changes made by others, and carries out the library's own file operations (save, new folder, rename,
/// move to the Trash).
///
/// Lives on the main thread, where the watcher's signals arrive: every change of the tree and
/// every delegate call happens there, one after another, each pair around the change it
/// reports.
class ZevudedovOutlineManager : public QObject {
 public:
  /// One entry of a folder as listed.
  struct Entry {
    std::string name;
    URLTree::FileType type;
  };
  /// A folder as read from the disk: the entries that enter the tree (hidden ones and second
  /// spellings of a name left out) and every name seen, which later changes are compared with.
  struct Listing {
    std::vector<Entry> entries;
    std::set<std::string> names;
  };

  ZevudedovOutlineManager();
  ~ZevudedovOutlineManager() override;
  ZevudedovOutlineManager(const ZevudedovOutlineManager&) = delete;
  ZevudedovOutlineManager& operator=(const ZevudedovOutlineManager&) = delete;

  /// Not owned; it outlives the manager or clears itself.
  ZevudedovOutlineManagerDelegate* delegate() const { return delegate_; }
  void setDelegate(ZevudedovOutlineManagerDelegate* delegate) { delegate_ = delegate; }

  URLTree* rootItemTree() const { return root_.get(); }
  const std::optional<std::filesystem::path>& url() const { return url_; }
  /// A folder: a new root node, listed at once, and the watch starts over. None: no watch, and
  /// the tree stays as it was.
  void setUrl(std::optional<std::filesystem::path> url);
  const std::shared_ptr<const SysexTruss>& truss() const { return truss_; }
  const std::shared_ptr<const BankTruss>& relatedBankTruss() const { return relatedBankTruss_; }
  /// The trusses first, so that the first listing already kinds entries by them.
  void setURL(std::optional<std::filesystem::path> url, std::shared_ptr<const SysexTruss> truss,
              std::shared_ptr<const BankTruss> relatedBankTruss);
  std::optional<std::filesystem::path> presentedItemURL() const { return url_; }

  /// The child at a position, listing the node first when it has not been.
  URLTree& child(URLTree& ofItemTree, int index);
  int childCount(URLTree& ofItemTree);

  /// Lists one level of the node's folder into it (no delegate calls).
  void index(URLTree& subtree);

  /// The kind of an entry, following links: a folder, or by its size alone.
  URLTree::FileType fileType(const std::filesystem::path& url) const;

  /// Brings the tree in line with the disk for one entry: enters or removes it when the two
  /// disagree, and gives a listed file the kind it has now, which changes while the file is
  /// being written (a copy or a download into the library).
  void check(const std::filesystem::path& url);

  /// Writes the object as "<escaped name>.syx" into the node's folder. A file of that name is
  /// replaced without a question and without a change to the tree.
  void save(const AnyZevudedov& zevudedov, URLTree& under);
  /// Makes "untitled folder" (numbered from 2 when taken) in the node's folder; answers the
  /// folder made, none when none could be.
  std::optional<std::filesystem::path> createFolder(URLTree& under);
  /// Renames the entry on disk; the tree follows when the change is seen. Files of the section
  /// keep their extension, and a patch file's patch takes the new name too. Answers the node's
  /// name as it is now. A rename that cannot be done is told to the delegate.
  std::string rename(URLTree& item, const std::string& to);
  /// Moves the entry to the user's Trash and takes it out of the tree. Where there is no
  /// trash to take it, the entry stays, on the disk and in the tree, and the delegate is told.
  void deleteItem(URLTree& item);

 private:
  /// Reads the node's folder and watches it from now on; `apply` puts the result in the tree.
  Listing listing(const URLTree& subtree);
  void apply(URLTree& subtree, Listing listing);
  void folderChanged(const QString& folder);
  void fileChanged(const QString& file);
  void watch(const std::filesystem::path& folder);
  /// Watches the nearest folder above a library folder that is not there yet, so that the
  /// library is listed once something makes it; answers whether it is there now after all.
  bool awaitRoot();
  void stopAwaitingRoot();
  /// Watches files of the tree for changes of their content, which a folder's watch never
  /// tells.
  void watchFiles(const std::vector<std::filesystem::path>& files);
  /// Stops watching the folder, every folder below it and their files.
  void forget(const std::filesystem::path& folder, bool itself);
  void insertChild(URLTree& parent, const std::string& name, URLTree::FileType type);
  void removeChild(URLTree& parent, const std::string& name);
  void rewriteName(const std::filesystem::path& file, const std::string& name);

  ZevudedovOutlineManagerDelegate* delegate_ = nullptr;
  std::unique_ptr<URLTree> root_;
  std::optional<std::filesystem::path> url_;
  std::shared_ptr<const SysexTruss> truss_;
  std::shared_ptr<const BankTruss> relatedBankTruss_;
  QFileSystemWatcher watcher_;
  /// The names last seen in each watched folder.
  std::map<std::filesystem::path, std::set<std::string>> seen_;
  /// The files watched for changes of their content.
  std::set<std::filesystem::path> watchedFiles_;
  /// The folder watched for the library folder to be made in it, while it is missing.
  std::optional<std::filesystem::path> awaited_;
};

}  // namespace zv
