#pragma once

#include <concepts>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

/// A value tree keyed by paths: at most one value per path.
/// Copies share their nodes until one of them is changed.
template <class V>
class SynthPathTree {
 public:
  using Children = std::map<SynthPathItem, SynthPathTree>;
  using Element = std::pair<SynthPath, V>;

  SynthPathTree() = default;
  explicit SynthPathTree(const SynthPathMap<V>& map) {
    for (const auto& [k, v] : map) set(k, v);
  }
  SynthPathTree(std::initializer_list<std::pair<SynthPath, V>> pairs) {
    for (const auto& [k, v] : pairs) set(k, v);
  }
  template <class Map>
  static SynthPathTree dictionary(const Map& map) {
    SynthPathTree t;
    for (const auto& [k, v] : map) t.set(k, v);
    return t;
  }

  // ---- Access ----

  /// The value stored at `path`, or nothing.
  std::optional<V> operator[](const SynthPath& path) const {
    const SynthPathTree* node = find(path);
    return node ? node->value_ : std::nullopt;
  }
  /// Stores a value at `path`, or clears it; creates the nodes along the way and never prunes.
  void set(const SynthPath& path, std::optional<V> value) {
    SynthPathTree* node = this;
    for (const auto& item : path) node = &node->mutableChildren()[item];
    node->value_ = std::move(value);
  }
  /// Clears the value at `path` if the path exists; creates nothing.
  void removeValue(const SynthPath& path) {
    if (!find(path)) return;
    SynthPathTree* node = this;
    for (const auto& item : path) node = &node->mutableChildren().at(item);
    node->value_.reset();
  }
  void removeAll() {
    value_.reset();
    if (children_) children_ = std::make_shared<Children>();
  }

  /// The node's own value and its children (absent when it never had any).
  const std::optional<V>& value() const noexcept { return value_; }
  const Children* dict() const noexcept { return children_.get(); }

  std::size_t count() const {
    std::size_t n = value_ ? 1 : 0;
    if (children_) {
      for (const auto& [item, child] : *children_) n += child.count();
    }
    return n;
  }
  bool empty() const { return count() == 0; }

  /// All values: each child's values in child order, then the node's own value last.
  std::vector<V> values() const {
    std::vector<V> out;
    collectPost(SynthPath(), [&](const SynthPath&, const V& v) { out.push_back(v); });
    return out;
  }
  /// The paths of `values()`, position by position.
  std::vector<SynthPath> keys() const {
    std::vector<SynthPath> out;
    collectPost(SynthPath(), [&](const SynthPath& p, const V&) { out.push_back(p); });
    return out;
  }
  /// The first pair of the iteration order.
  std::optional<Element> first() const {
    auto it = begin();
    if (it == end()) return std::nullopt;
    return *it;
  }

  // ---- Iteration: pre-order, own value first ----

  class Iterator {
   public:
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using reference = const Element&;
    using pointer = const Element*;
    using iterator_category = std::input_iterator_tag;

    Iterator() = default;
    explicit Iterator(const SynthPathTree* root) {
      if (root) {
        frames_.push_back(Frame{root, {}, {}, false});
        advance();
      }
    }
    const Element& operator*() const { return *current_; }
    const Element* operator->() const { return &*current_; }
    Iterator& operator++() {
      advance();
      return *this;
    }
    void operator++(int) { advance(); }
    friend bool operator==(const Iterator& a, const Iterator& b) {
      return a.current_.has_value() == b.current_.has_value() && (!a.current_ || a.frames_.size() == b.frames_.size());
    }

   private:
    struct Frame {
      const SynthPathTree* node;
      typename Children::const_iterator it, end;
      bool started;
    };
    void advance() {
      current_.reset();
      while (!frames_.empty()) {
        Frame& f = frames_.back();
        if (!f.started) {
          f.started = true;
          if (f.node->children_) {
            f.it = f.node->children_->begin();
            f.end = f.node->children_->end();
          } else {
            f.it = f.end = typename Children::const_iterator();
          }
          if (f.node->value_) {
            current_ = Element(path_, *f.node->value_);
            return;
          }
        }
        if (f.node->children_ && f.it != f.end) {
          const auto& [item, child] = *f.it;
          ++f.it;
          path_.push_back(item);
          frames_.push_back(Frame{&child, {}, {}, false});
          continue;
        }
        frames_.pop_back();
        if (!path_.empty()) path_.pop_back();
      }
    }
    std::vector<Frame> frames_;
    SynthPath path_;
    std::optional<Element> current_;
  };

  Iterator begin() const { return Iterator(this); }
  Iterator end() const { return Iterator(); }
  Iterator makeIterator() const { return begin(); }

  // ---- Derived trees ----

  /// The subtree at `prefix` as a tree of its own; empty when no node lies there;
  /// the whole tree when the prefix is absent.
  SynthPathTree filtered(const std::optional<SynthPath>& prefix) const {
    if (!prefix) return *this;
    const SynthPathTree* node = find(*prefix);
    return node ? *node : SynthPathTree();
  }
  /// This tree placed under `path`.
  SynthPathTree prefixed(const SynthPath& path) const {
    SynthPathTree out = *this;
    for (auto it = path.items().rbegin(); it != path.items().rend(); ++it) out = out.prefixed(*it);
    return out;
  }
  SynthPathTree prefixed(SynthPathItem item) const {
    SynthPathTree root;
    root.children_ = std::make_shared<Children>();
    root.children_->emplace(item, *this);
    return root;
  }
  SynthPathTree prefixed(const std::optional<SynthPath>& path) const { return path ? prefixed(*path) : *this; }

  /// Stores every pair of `other` here; `other` wins where both hold a path.
  void merge(const SynthPathTree& other) {
    if (&other == this) return;
    for (const auto& [path, v] : other) set(path, v);
  }
  SynthPathTree merging(const SynthPathTree& other) const {
    SynthPathTree out = *this;
    out.merge(other);
    return out;
  }

  friend SynthPathTree operator<<(const SynthPathTree& a, const SynthPathTree& b) { return a.merging(b); }
  friend SynthPathTree operator<<(const SynthPathTree& a, const SynthPathMap<V>& b) {
    SynthPathTree out = a;
    for (const auto& [k, v] : b) out.set(k, v);
    return out;
  }

  /// Trees are equal when they store the same values at the same paths.
  friend bool operator==(const SynthPathTree& a, const SynthPathTree& b) {
    if (a.count() != b.count()) return false;
    for (const auto& [path, v] : a) {
      auto other = b[path];
      if (!other || !(*other == v)) return false;
    }
    return true;
  }

  /// Writes the tree, empty nodes included, to the console.
  void debugOutput(int depth = 0) const {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (value_) print(debugQuoted(indent + "-> " + valueText(*value_)));
    if (children_) {
      for (const auto& [item, child] : *children_) {
        std::string name = item.isIndex() ? "i(" + std::to_string(item.index()) + ")" : item.str();
        print(debugQuoted(indent + name + ":"));
        child.debugOutput(depth + 1);
      }
    }
  }

 private:
  const SynthPathTree* find(const SynthPath& path) const {
    const SynthPathTree* node = this;
    for (const auto& item : path) {
      if (!node->children_) return nullptr;
      auto it = node->children_->find(item);
      if (it == node->children_->end()) return nullptr;
      node = &it->second;
    }
    return node;
  }
  Children& mutableChildren() {
    if (!children_) {
      children_ = std::make_shared<Children>();
    } else if (children_.use_count() > 1) {
      children_ = std::make_shared<Children>(*children_);
    }
    return *children_;
  }
  template <class F>
  void collectPost(const SynthPath& at, F&& f) const {
    if (children_) {
      for (const auto& [item, child] : *children_) child.collectPost(at + item, f);
    }
    if (value_) f(at, *value_);
  }
  static std::string valueText(const V& v) {
    if constexpr (std::is_integral_v<V>) {
      return std::to_string(v);
    } else {
      std::ostringstream s;
      s << v;
      return s.str();
    }
  }

  std::shared_ptr<Children> children_;
  std::optional<V> value_;
};

using SynthPathInts = SynthPathTree<int>;

inline SynthPathInts SynthPathIntsMake(const SynthPathMap<int>& map) { return SynthPathInts(map); }

// ---- Merge and removal on plain maps ----

/// Both maps joined; the right-hand value wins.
template <class Map>
Map merged(const Map& a, const Map& b) {
  Map out = a;
  for (const auto& [k, v] : b) out.insert_or_assign(k, v);
  return out;
}

/// All maps joined left to right; later maps win.
template <class Map>
Map merged(const std::vector<Map>& maps) {
  Map out;
  for (const auto& m : maps) out = merged(out, m);
  return out;
}

/// A copy without the listed keys.
template <class Map, class Keys>
Map without(const Map& map, const Keys& keys) {
  Map out = map;
  for (const auto& k : keys) out.erase(k);
  return out;
}

template <class K, class V, class C, class A>
std::map<K, V, C, A> operator<<(const std::map<K, V, C, A>& a, const std::map<K, V, C, A>& b) {
  return merged(a, b);
}

template <class K, class V, class C, class A>
std::map<K, V, C, A> operator-(const std::map<K, V, C, A>& a, const std::vector<K>& keys) {
  return without(a, keys);
}

}  // namespace zv
