/*
 * Mirrors a folder hierarchy as nodes that can be looked up by name or by sorted position. Each
 * node with children keeps them twice, as owned nodes filed by key and as a sorted list of the
 * same keys; the two are created together, and every change must touch both. Names pass through
 * key() before any lookup, so different spellings of the same text meet. The root stores a whole
 * path, while the nodes below store one component and work out their URL through their parents.
 */
#include "ZVCore/Library/URLTree.h"

#include <QString>
#include <algorithm>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Utf8.h"

namespace zv {

namespace {

bool isAscii(std::string_view text) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isWellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto d = firstScalar(text);
    // A replacement character of length 1 marks a byte that could not be decoded. One really
    // present in the name takes three bytes in UTF-8 and is accepted.
    if (d.scalar == 0xFFFD && d.length == 1) return false;
    text.remove_prefix(d.length);
  }
  return true;
}

}  // namespace

// An "é" written as one code point or as "e" with a combining accent gives the same key. Case is
// kept, so "A" and "a" stay two. ASCII text is already in composed form and skips the conversion.
std::string URLTree::key(std::string_view name) {
  if (isAscii(name)) return std::string(name);
  // A Linux file name need not be text; two such names must stay two, so they are filed by
  // their bytes rather than by what a decoder would replace them with.
  if (!isWellFormedUtf8(name)) return std::string(name);
  const QString composed = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).normalized(QString::NormalizationForm_C);
  return composed.toStdString();
}

std::vector<std::string> pathComponents(const std::filesystem::path& path) {
  std::vector<std::string> out;
  for (const auto& part : path) {
    const std::string text = part.string();
    // A trailing slash yields an empty last part: "/a/b/" gives "/", "a" and "b". A ".." is kept
    // as it is.
    if (text.empty() || text == ".") continue;
    out.push_back(text);
  }
  return out;
}

URLTree::URLTree(std::string path, URLTree* parent) : path_(std::move(path)), parent_(parent) {}

std::filesystem::path URLTree::url() const {
  if (!parent_) return std::filesystem::path(path_);
  return parent_->url() / path_;
}

std::string URLTree::name() const {
  switch (type) {
    case FileType::zevudedov:
    case FileType::relatedBank:
      // Only the last extension goes: "a.b.c" is shown as "a.b".
      return url().filename().stem().string();
    case FileType::directory:
    case FileType::unknown:
      break;
  }
  return path_;
}

// Either way the node keeps an empty set of children rather than none, and pointers to the removed
// nodes become invalid.
void URLTree::removeAll(bool keepingCapacity) {
  if (!children_) return;
  if (keepingCapacity) {
    children_->clear();
    keys_->clear();
  } else {
    children_.emplace();
    keys_.emplace();
  }
}

URLTree* URLTree::subtree(const std::vector<std::string>& names) const {
  if (names.empty()) return nullptr;
  const URLTree* node = this;
  for (const auto& name : names) {
    node = node->child(name);
    if (!node) return nullptr;
  }
  return const_cast<URLTree*>(node);
}

// `position` must be a valid index into the sorted keys of a node that has children; neither is
// checked here.
URLTree& URLTree::operator[](int position) const { return *children_->find((*keys_)[static_cast<std::size_t>(position)])->second; }

std::optional<std::filesystem::path> URLTree::operator[](const std::vector<std::string>& names) const {
  if (names.empty()) fatal("Components should have at least 1 element");
  if (const URLTree* node = subtree(names)) return node->url();
  return std::nullopt;
}

URLTree* URLTree::child(std::string_view name) const {
  if (!children_) return nullptr;
  const auto found = children_->find(key(name));
  return found == children_->end() ? nullptr : found->second.get();
}

std::optional<int> URLTree::position(std::string_view name) const {
  if (!keys_) return std::nullopt;
  const std::string k = key(name);
  const auto found = std::lower_bound(keys_->begin(), keys_->end(), k);
  // The search stops at the first key not smaller than `k`, which may belong to another name.
  if (found == keys_->end() || *found != k) return std::nullopt;
  return static_cast<int>(found - keys_->begin());
}

std::optional<int> URLTree::insertPosition(std::string_view name) const {
  if (child(name)) return std::nullopt;
  if (!keys_) return 0;
  // Keys are kept sorted, so the first place not smaller is found by halving.
  return static_cast<int>(std::lower_bound(keys_->begin(), keys_->end(), key(name)) - keys_->begin());
}

// Walks down one name per call, making the folders that are missing; only the node for the last
// name gets `fileType`. The answer is the index of a new item among its siblings: adding "a", "b"
// where "a" already holds "a1" answers 1. An item already there keeps its children, takes the new
// type and answers 0.
int URLTree::insert(const std::filesystem::path& url, FileType fileType, const std::vector<std::string>& names) {
  if (names.empty()) fatal("Components should have at least 1 element");
  if (!children_) {
    children_.emplace();
    keys_.emplace();
  }
  const std::string& name = names.front();
  std::string k = key(name);
  int result = 0;
  URLTree* node = nullptr;
  if (auto found = children_->find(k); found != children_->end()) {
    node = found->second.get();
  } else {
    const auto at = std::lower_bound(keys_->begin(), keys_->end(), k);
    result = static_cast<int>(at - keys_->begin());
    // Copied here, because the next line moves `k` into the map.
    keys_->insert(at, k);
    node = children_->emplace(std::move(k), std::make_unique<URLTree>(name, this)).first->second.get();
  }
  if (names.size() == 1) {
    node->type = fileType;
    return result;
  }
  return node->insert(url, fileType, std::vector<std::string>(names.begin() + 1, names.end()));
}

void URLTree::setPath(std::string path) {
  if (parent_) {
    // The parent files this node by its name, so the parent has to make the change. Nodes further
    // down need none, as they ask upwards for their URL.
    parent_->moveItem(path_, path);
  } else {
    path_ = std::move(path);
  }
}

void URLTree::moveItem(std::string_view from, std::string_view to) {
  if (!children_) return;
  auto found = children_->find(key(from));
  if (found == children_->end()) return;
  std::unique_ptr<URLTree> node = std::move(found->second);
  // A copy, since erasing the entry destroys the key it refers to. The node itself only changes
  // hands, so its address and everything below it survive.
  const std::string oldKey = found->first;
  children_->erase(found);
  keys_->erase(std::lower_bound(keys_->begin(), keys_->end(), oldKey));
  std::string newKey = key(to);
  keys_->insert(std::lower_bound(keys_->begin(), keys_->end(), newKey), newKey);
  node->path_ = std::string(to);
  children_->emplace(std::move(newKey), std::move(node));
}

// Answers the position the item had among its siblings before it went. Names are compared by key,
// and the length is checked first because std::equal reads as many parts as the base has.
int URLTree::remove(const std::filesystem::path& removed) {
  const auto base = pathComponents(url());
  const auto parts = pathComponents(removed);
  // Whole components, so that "/Lib2/x" is not taken to lie below "/Lib".
  const bool below = parts.size() >= base.size() && std::equal(base.begin(), base.end(), parts.begin(), [](const auto& a, const auto& b) {
                       return key(a) == key(b);
                     });
  if (!below) fatal("Removed URL is not a child of this URL");
  if (parts.size() == base.size()) fatal("Cannot remove base URL");
  URLTree* node = this;
  // Stops at the folder that holds the item: with base "/Lib" (two parts) and "/Lib/a/b" (four),
  // it steps into "a" only, and "b" is then looked up there.
  for (std::size_t k = base.size(); k + 1 < parts.size(); ++k) {
    node = node->child(parts[k]);
    if (!node) fatal("Removed URL not contained in this tree");
  }
  const auto at = node->position(parts.back());
  if (!at) fatal("Removed URL not contained in this tree");
  const std::string k = (*node->keys_)[static_cast<std::size_t>(*at)];
  node->keys_->erase(node->keys_->begin() + *at);
  node->children_->erase(k);
  return *at;
}

std::string URLTree::description() const {
  std::string out = "-> " + url().string() + "\n";
  if (!children_) return out;
  for (const auto& [name, node] : *children_) {
    out += node->path_ + ": \n";
    out += node->description();
  }
  return out;
}

}  // namespace zv
