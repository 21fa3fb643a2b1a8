#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SynthPathWords.inc"

namespace zv {

enum class SynthPathWord : std::uint16_t {
#define ZV_X(id, text) id,
  ZV_SYNTH_PATH_WORDS(ZV_X)
#undef ZV_X
};

inline constexpr std::size_t synthPathWordCount = 0
#define ZV_X(id, text) +1
    ZV_SYNTH_PATH_WORDS(ZV_X)
#undef ZV_X
    ;
static_assert(synthPathWordCount == 335);

/// The text of every word, indexed by the word's position in the vocabulary.
inline constexpr std::array<std::string_view, synthPathWordCount> synthPathWordTexts{
#define ZV_X(id, text) std::string_view(text),
    ZV_SYNTH_PATH_WORDS(ZV_X)
#undef ZV_X
};

/// One item of a parameter path: a word of the vocabulary or an index `i(n)`.
/// A literal type, so instrument tables can hold paths as constexpr arrays.
class SynthPathItem {
 public:
  /// Failure of the text coding of an item.
  class CodableError : public Error {
   public:
    enum class Kind { encodeError, decodeError };
    static CodableError encodeError(std::string msg) { return {Kind::encodeError, std::move(msg)}; }
    static CodableError decodeError(std::string msg) { return {Kind::decodeError, std::move(msg)}; }
    Kind kind() const { return kind_; }
    const std::string& message() const { return msg_; }
    std::string description() const override { return msg_; }

   private:
    CodableError(Kind k, std::string msg) : kind_(k), msg_(std::move(msg)) { setWhat(msg_); }
    Kind kind_;
    std::string msg_;
  };

  constexpr SynthPathItem(SynthPathWord w) noexcept  // NOLINT: words convert implicitly
      : tag_(static_cast<std::uint16_t>(static_cast<std::uint16_t>(w) + 1)), n_(0) {}

  static constexpr SynthPathItem i(std::int64_t n) noexcept { return SynthPathItem(n); }

  constexpr bool isIndex() const noexcept { return tag_ == 0; }
  /// The number of an index item; 0 for a word.
  constexpr std::int64_t index() const noexcept { return n_; }
  /// The word of a word item; only meaningful when !isIndex().
  constexpr SynthPathWord word() const noexcept {
    return static_cast<SynthPathWord>(tag_ == 0 ? 0 : tag_ - 1);
  }

  /// The item's text: the word, or the decimal index.
  std::string str() const;
  /// Reads one coded item; throws CodableError for text that is neither a word nor a decimal integer.
  static SynthPathItem decode(std::string_view text);

  /// Word to text, and text to word, built once from the vocabulary list.
  static const std::unordered_map<SynthPathWord, std::string_view>& toString();
  static const std::unordered_map<std::string_view, SynthPathWord>& parseMap();

  friend constexpr bool operator==(SynthPathItem, SynthPathItem) noexcept = default;
  /// Index items order before words; words by vocabulary order; indexes by number.
  friend constexpr auto operator<=>(SynthPathItem, SynthPathItem) noexcept = default;

  std::size_t hash() const noexcept {
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(n_) * 0x9E3779B97F4A7C15ull) ^ tag_);
  }

 private:
  constexpr explicit SynthPathItem(std::int64_t n) noexcept : tag_(0), n_(n) {}
  std::uint16_t tag_;  // 0 for an index item, else word + 1
  std::int64_t n_;
};

/// Reads a whole text as a decimal integer ("+"/"-" then digits, nothing else, in 64 bits).
std::optional<std::int64_t> parseDecimalInt64(std::string_view text);

void to_json(nlohmann::json& j, const SynthPathItem& item);
void from_json(const nlohmann::json& j, SynthPathItem& item);

/// An ordered sequence of path items. The empty path names the object itself.
class SynthPath {
 public:
  using value_type = SynthPathItem;
  using const_iterator = std::vector<SynthPathItem>::const_iterator;
  using iterator = const_iterator;
  /// Maps a path of words to a folder name, or nothing; supplied by the caller of `directory`.
  using DirectoryNameFn = std::function<std::optional<std::string>(const SynthPath&)>;

  SynthPath() = default;
  SynthPath(std::initializer_list<SynthPathItem> items) : items_(items) {}
  SynthPath(std::span<const SynthPathItem> items) : items_(items.begin(), items.end()) {}
  template <std::size_t N>
  SynthPath(const std::array<SynthPathItem, N>& items) : items_(items.begin(), items.end()) {}
  explicit SynthPath(std::vector<SynthPathItem> items) : items_(std::move(items)) {}

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const SynthPathItem& operator[](std::size_t k) const { return items_[k]; }
  const SynthPathItem& front() const { return items_.front(); }
  const SynthPathItem& back() const { return items_.back(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  const std::vector<SynthPathItem>& items() const noexcept { return items_; }

  void push_back(SynthPathItem item) { items_.push_back(item); }
  void append(const SynthPath& other) { items_.insert(items_.end(), other.begin(), other.end()); }
  void pop_back() { items_.pop_back(); }

  friend SynthPath operator+(SynthPath a, const SynthPath& b) {
    a.append(b);
    return a;
  }
  friend SynthPath operator+(SynthPath a, SynthPathItem b) {
    a.push_back(b);
    return a;
  }
  friend bool operator==(const SynthPath&, const SynthPath&) = default;
  friend auto operator<=>(const SynthPath& a, const SynthPath& b) { return a.items_ <=> b.items_; }

  bool starts(const SynthPath& prefix) const;

  /// "/" followed by the item texts joined with "/"; "/" for the empty path.
  std::string stringPath() const;
  /// "_" followed by the items joined with "_"; a negative index is "_" and its magnitude.
  std::string layoutKey() const;
  /// Reads "/"-separated text; unreadable pieces are dropped, so it never fails.
  static SynthPath parsePath(std::string_view text);

  /// Items from `from` to the end; a position past the end gives the empty path.
  SynthPath subpath(std::ptrdiff_t from) const;
  /// Items up to and including `to`; past the end gives the whole path, below 0 the empty path.
  SynthPath prefix(std::ptrdiff_t to) const;
  SynthPath prefixed(const std::optional<SynthPath>& by) const;
  /// The number of the index item at `position`, or nothing.
  std::optional<std::int64_t> i(std::ptrdiff_t position) const;
  /// The last item's number when the path has two or more items and ends in an index; else 0.
  std::int64_t endex() const;
  /// The path without its last item, and `endex`. Short paths give what is left and 0.
  std::pair<SynthPath, std::int64_t> pathPlusEndex() const;

  /// The storage-folder name for this path.
  std::string directory(const DirectoryNameFn& name) const;
  static std::string pluralize(std::string_view text);
  /// The capitalised name of a path used when the caller names nothing ("Amp Env").
  std::string singularName() const;

  /// An empty map filled by `fill`, with every key prefixed by this path.
  template <class Map, class Fill>
  Map subDict(Fill&& fill) const;

  std::size_t hash() const noexcept {
    std::size_t h = 0xcbf29ce484222325ull;
    for (const auto& item : items_) h = (h ^ item.hash()) * 0x100000001b3ull;
    return h;
  }

 private:
  std::vector<SynthPathItem> items_;
};

void to_json(nlohmann::json& j, const SynthPath& path);
void from_json(const nlohmann::json& j, SynthPath& path);

/// Constants for writing paths: `using namespace zv::sp;` then `SynthPath{amp, env, i(0)}`.
/// A few words share their names with C library functions (`time`, `clock`, `random`, `select`,
/// `link`, `sync`, `send`); where both are visible, write `sp::time` or add `using zv::sp::time;`.
namespace sp {
#define ZV_X(id, text) inline constexpr SynthPathItem id{SynthPathWord::id};
ZV_SYNTH_PATH_WORDS(ZV_X)
#undef ZV_X
constexpr SynthPathItem i(std::int64_t n) noexcept { return SynthPathItem::i(n); }
}  // namespace sp

// ---- Operations on lists of paths and on maps keyed by paths ----

inline std::vector<SynthPath> prefixed(const std::vector<SynthPath>& paths, const std::optional<SynthPath>& prefix) {
  if (!prefix) return paths;
  std::vector<SynthPath> out;
  out.reserve(paths.size());
  for (const auto& p : paths) out.push_back(*prefix + p);
  return out;
}

template <class V>
using SynthPathMap = std::map<SynthPath, V>;

/// Every value under `prefix` followed by its key; unchanged when the prefix is absent.
template <class Map>
  requires std::same_as<typename Map::key_type, SynthPath>
Map prefixed(const Map& map, const std::optional<SynthPath>& prefix) {
  if (!prefix) return map;
  Map out;
  for (const auto& [k, v] : map) out.emplace(*prefix + k, v);
  return out;
}

/// Entries whose key begins with `prefix`, re-keyed by the rest of the key.
template <class Map>
  requires std::same_as<typename Map::key_type, SynthPath>
Map filtered(const Map& map, const std::optional<SynthPath>& prefix) {
  if (!prefix) return map;
  Map out;
  for (const auto& [k, v] : map) {
    if (k.starts(*prefix)) out.emplace(k.subpath(static_cast<std::ptrdiff_t>(prefix->size())), v);
  }
  return out;
}

/// The values stored under the listed paths, in list order, skipping missing ones.
template <class Map>
  requires std::same_as<typename Map::key_type, SynthPath>
std::vector<typename Map::mapped_type> values(const Map& map, const std::vector<SynthPath>& paths) {
  std::vector<typename Map::mapped_type> out;
  for (const auto& p : paths) {
    if (auto it = map.find(p); it != map.end()) out.push_back(it->second);
  }
  return out;
}

/// Writes every entry of `newer` into `map`; the newer value wins.
template <class Map>
void merge(Map& map, const Map& newer) {
  if (&map == &newer) return;
  for (const auto& [k, v] : newer) map.insert_or_assign(k, v);
}

template <class Map, class Fill>
Map SynthPath::subDict(Fill&& fill) const {
  Map m;
  fill(m);
  return zv::prefixed(m, std::optional<SynthPath>(*this));
}

}  // namespace zv

template <>
struct std::hash<zv::SynthPathItem> {
  std::size_t operator()(const zv::SynthPathItem& item) const noexcept { return item.hash(); }
};
template <>
struct std::hash<zv::SynthPath> {
  std::size_t operator()(const zv::SynthPath& path) const noexcept { return path.hash(); }
};
