#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

/// The in-memory index of a library folder: one node per folder entry, knowing its name, its
/// kind and its children in display order. The tree never touches the disk; the outline
/// manager lists folders and decides kinds, the tree only stores, orders and looks up.
///
/// A node owns its children and keeps its address for as long as it belongs to the tree (the
/// outline hands nodes to its view as items). One thread at a time reads or changes a tree.
class URLTree {
 public:
  enum class FileType {
    /// A file whose size fits the data the section holds.
    zevudedov,
    directory,
    /// Anything else; also what a new node starts as.
    unknown,
    /// A file whose size fits the bank related to the section.
    relatedBank,
  };

  /// A root takes the library folder's full path; any other node its one name in the parent.
  URLTree(std::string path, URLTree* parent);
  URLTree(const URLTree&) = delete;
  URLTree& operator=(const URLTree&) = delete;

  const std::string& path() const { return path_; }
  URLTree* parent() const { return parent_; }
  FileType type = FileType::unknown;
  /// Whether the folder has been listed into this node.
  bool indexed = false;

  /// A root's path; any other node's parent's url with the node's path as one more component.
  std::filesystem::path url() const;
  /// Files of the section and related-bank files without their extension; every other kind
  /// the path as it is.
  std::string name() const;
  int count() const { return keys_ ? static_cast<int>(keys_->size()) : 0; }
  /// The children's names in display order; absent until the first child is inserted.
  const std::optional<std::vector<std::string>>& keys() const { return keys_; }

  /// Drops every child. A node that never had children keeps no containers; otherwise they
  /// stay, empty.
  void removeAll(bool keepingCapacity);

  /// The node reached by following the names, one level each; none when one is missing and
  /// for no names at all (the node itself is never the answer).
  URLTree* subtree(const std::vector<std::string>& names) const;
  /// The child at a position of `keys`, which must be inside it.
  URLTree& operator[](int position) const;
  /// The url of the node reached by the names, or none when one is missing. No names at all is
  /// a programming error and stops the program.
  std::optional<std::filesystem::path> operator[](const std::vector<std::string>& names) const;
  /// The child of that name, or null.
  URLTree* child(std::string_view name) const;
  /// Where the child of that name stands in `keys`, or none.
  std::optional<int> position(std::string_view name) const;
  /// Where a child of that name would be placed, or none when there is one already.
  std::optional<int> insertPosition(std::string_view name) const;

  /// Creates the nodes along the names that are missing (the ones on the way stay `unknown`),
  /// gives the last the type, and answers where the first name was placed among this node's
  /// children (0 when it existed already). `url` is carried along for the caller's sake and
  /// changes nothing. No names at all stops the program.
  int insert(const std::filesystem::path& url, FileType type, const std::vector<std::string>& names);

  /// Renames this node: a root stores the new path, a child asks its parent to move it.
  void setPath(std::string path);
  /// Files the child `from` under `to`, in order; nothing when there is no such child. The
  /// caller makes sure no child is named `to` already.
  void moveItem(std::string_view from, std::string_view to);

  /// Removes the node at `url`, which lies below this node, and answers the position it had
  /// among its parent's children. The url is compared component by component. A url outside
  /// this node, this node's own url and a url that is not in the tree are programming errors
  /// and stop the program; callers look the url up first.
  int remove(const std::filesystem::path& url);

  /// A text for debugging: the node's url and every child below it.
  std::string description() const;

  /// How names are filed and compared: their canonically composed form, so that composed and
  /// decomposed spellings are one name, ordered by code point.
  static std::string key(std::string_view name);

 private:
  std::string path_;
  URLTree* parent_;
  std::optional<std::map<std::string, std::unique_ptr<URLTree>, std::less<>>> children_;
  std::optional<std::vector<std::string>> keys_;
};

/// The path's components, without the empty and "." ones a trailing separator or a "./" leaves.
std::vector<std::string> pathComponents(const std::filesystem::path& path);

}  // namespace zv
