/*
 * Converts path items and paths to text, layout keys, JSON and folder names, and reads text and
 * JSON back. Both readers try the vocabulary map first and a decimal index second; they differ on
 * failure, as the JSON route throws while parsePath drops the piece. SynthPathItem::str supplies
 * the item text for the writers, except where layout keys and names spell a negative index their
 * own way. Folder names come from the caller's naming function first, then from singularName and
 * pluralize.
 */
#include "ZVAPI/Vocabulary/SynthPathItem.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace zv {

// ---- Items ----

const std::unordered_map<SynthPathWord, std::string_view>& SynthPathItem::toString() {
  // Built on the first call and then shared; initialisation of a function-local static is
  // thread-safe. The views point into the constant word table, so they stay valid for the whole
  // run.
  static const auto map = [] {
    std::unordered_map<SynthPathWord, std::string_view> m;
    m.reserve(synthPathWordCount);
    for (std::size_t k = 0; k < synthPathWordCount; ++k) m.emplace(static_cast<SynthPathWord>(k), synthPathWordTexts[k]);
    return m;
  }();
  return map;
}

const std::unordered_map<std::string_view, SynthPathWord>& SynthPathItem::parseMap() {
  static const auto map = [] {
    std::unordered_map<std::string_view, SynthPathWord> m;
    m.reserve(synthPathWordCount);
    // emplace keeps the first entry, so if two words shared a text, the earlier one in the
    // vocabulary would be read back.
    for (std::size_t k = 0; k < synthPathWordCount; ++k) m.emplace(synthPathWordTexts[k], static_cast<SynthPathWord>(k));
    return m;
  }();
  return map;
}

std::string SynthPathItem::str() const {
  if (isIndex()) return std::to_string(n_);
  return std::string(synthPathWordTexts[static_cast<std::size_t>(word())]);
}

std::optional<std::int64_t> parseDecimalInt64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Checked after one sign has been removed, so "+-5" fails here, as do spaces and a sign with no
  // digits just above.
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse the magnitude as unsigned so that the most negative value still fits.
  std::uint64_t magnitude = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // A magnitude beyond 64 unsigned bits is reported through ec and gives nothing.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    // The magnitude 9223372036854775808 is valid only with a minus sign. It has no positive signed
    // counterpart to negate, so it is returned directly.
    if (magnitude == maxPositive + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

SynthPathItem SynthPathItem::decode(std::string_view text) {
  const auto& words = parseMap();
  // Words are tried before numbers, so a word spelled like a number would win over the index.
  if (auto it = words.find(text); it != words.end()) return SynthPathItem(it->second);
  if (auto n = parseDecimalInt64(text)) return SynthPathItem::i(*n);
  throw CodableError::decodeError("Unknown encoding string: " + std::string(text));
}

void to_json(nlohmann::json& j, const SynthPathItem& item) { j = item.str(); }

void from_json(const nlohmann::json& j, SynthPathItem& item) {
  if (!j.is_string()) throw SynthPathItem::CodableError::decodeError("Unknown encoding string: " + j.dump());
  item = SynthPathItem::decode(j.get_ref<const std::string&>());
}

// ---- Paths ----

bool SynthPath::starts(const SynthPath& prefix) const {
  // Keeps the loop within items_. An empty prefix passes and matches every path.
  if (prefix.size() > size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (items_[k] != prefix.items_[k]) return false;
  }
  return true;
}

std::string SynthPath::stringPath() const {
  if (items_.empty()) return "/";
  std::string out;
  for (const auto& item : items_) {
    out += '/';
    out += item.str();
  }
  return out;
}

std::string SynthPath::layoutKey() const {
  std::string out = "_";
  bool first = true;
  for (const auto& item : items_) {
    if (!first) out += '_';
    first = false;
    // The extra underscore stands for the minus sign: the indexes 3 and -2 give "_3__2", while 3
    // and 2 give "_3_2".
    if (item.isIndex() && item.index() < 0) {
      // The magnitude of the most negative index does not fit in a signed value.
      out += '_';
      // Unsigned subtraction wraps, so -2 becomes 2 and the most negative index becomes
      // 9223372036854775808.
      out += std::to_string(0 - static_cast<std::uint64_t>(item.index()));
    } else {
      out += item.str();
    }
  }
  return out;
}

SynthPath SynthPath::parsePath(std::string_view text) {
  SynthPath path;
  const auto& words = SynthPathItem::parseMap();
  std::size_t start = 0;
  // When no slash is left, slash is set to the text's size and start moves one past it, which ends
  // the loop. Leading, doubled and trailing slashes make empty pieces that are skipped, so
  // "/3//-2/" reads as the indexes 3 and -2.
  while (start <= text.size()) {
    std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) slash = text.size();
    std::string_view piece = text.substr(start, slash - start);
    if (!piece.empty()) {
      if (auto it = words.find(piece); it != words.end()) {
        path.push_back(it->second);
      } else if (auto n = parseDecimalInt64(piece)) {
        path.push_back(SynthPathItem::i(*n));
      }
    }
    start = slash + 1;
  }
  return path;
}

SynthPath SynthPath::subpath(std::ptrdiff_t from) const {
  if (from <= 0) return *this;
  if (static_cast<std::size_t>(from) >= items_.size()) return {};
  return SynthPath(std::vector<SynthPathItem>(items_.begin() + from, items_.end()));
}

SynthPath SynthPath::prefix(std::ptrdiff_t to) const {
  if (to < 0) return {};
  if (static_cast<std::size_t>(to) >= items_.size()) return *this;
  // The end is inclusive, hence the + 1: prefix(0) holds one item.
  return SynthPath(std::vector<SynthPathItem>(items_.begin(), items_.begin() + to + 1));
}

SynthPath SynthPath::prefixed(const std::optional<SynthPath>& by) const {
  if (!by) return *this;
  return *by + *this;
}

std::optional<std::int64_t> SynthPath::i(std::ptrdiff_t position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= items_.size()) return std::nullopt;
  const auto& item = items_[static_cast<std::size_t>(position)];
  if (!item.isIndex()) return std::nullopt;
  return item.index();
}

std::int64_t SynthPath::endex() const {
  if (items_.size() < 2 || !items_.back().isIndex()) return 0;
  return items_.back().index();
}

std::pair<SynthPath, std::int64_t> SynthPath::pathPlusEndex() const {
  if (items_.empty()) return {SynthPath(), 0};
  // The last item is dropped even when it is a word, in which case the number is 0. Indexes 3 and
  // 7 give the path of 3 and the number 7; a lone index 7 gives the empty path and 0.
  return {SynthPath(std::vector<SynthPathItem>(items_.begin(), items_.end() - 1)), endex()};
}

std::string SynthPath::pluralize(std::string_view text) {
  // A trailing "*" marks a name that is to be used as it stands: the star goes and no "s" is
  // added.
  if (!text.empty() && text.back() == '*') return std::string(text.substr(0, text.size() - 1));
  if (text == "Patch") return "Patches";
  return std::string(text) + "s";
}

namespace {

// Lowers the rest of each word as well, and only a space starts a new word. The cast to unsigned
// char is required, because toupper and tolower are undefined for negative char values.
std::string capitalizeWords(const std::string& text) {
  std::string out = text;
  bool atWordStart = true;
  for (char& c : out) {
    if (c == ' ') {
      atWordStart = true;
      continue;
    }
    auto uc = static_cast<unsigned char>(c);
    c = static_cast<char>(atWordStart ? std::toupper(uc) : std::tolower(uc));
    atWordStart = false;
  }
  return out;
}

SynthPath withoutIndexes(const SynthPath& path) {
  SynthPath words;
  for (const auto& item : path) {
    if (!item.isIndex()) words.push_back(item);
  }
  return words;
}

bool contains(const SynthPath& path, SynthPathItem item) {
  for (const auto& x : path) {
    if (x == item) return true;
  }
  return false;
}

}  // namespace

std::string SynthPath::singularName() const {
  using namespace sp;
  // These names apply to the exact path only; one more item, even an index, leads to the joined
  // words below.
  if (*this == SynthPath{voice}) return "Patch";
  if (*this == SynthPath{perf}) return "Performance";
  if (*this == SynthPath{extra, perf}) return "Full Performance";
  if (*this == SynthPath{fx}) return "FX";
  if (*this == SynthPath{deviceId}) return "Device Id";
  std::string joined;
  for (const auto& item : items_) {
    if (!joined.empty()) joined += ' ';
    if (item.isIndex() && item.index() < 0) {
      // The index -2 is joined as "neg2" and leaves capitalizeWords as "Neg2".
      joined += "neg" + std::to_string(0 - static_cast<std::uint64_t>(item.index()));
    } else {
      joined += item.str();
    }
  }
  return capitalizeWords(joined);
}

std::string SynthPath::directory(const DirectoryNameFn& name) const {
  using namespace sp;
  const SynthPath w = withoutIndexes(*this);
  // Calling an empty std::function would throw, so a missing naming function counts as one that
  // names nothing.
  auto lookup = [&](const SynthPath& p) -> std::optional<std::string> { return name ? name(p) : std::nullopt; };
  if (auto named = lookup(w)) return pluralize(*named);
  // A bank folder is named after what it holds: every bank item is removed, the rest is named by
  // the caller or by singularName, and " Banks" is added. Thus {bank, perf} gives "Performance
  // Banks" when the caller names neither path.
  if (contains(w, bank)) {
    if (w == SynthPath{bank, voice}) return "Voice Banks";
    SynthPath rest;
    for (const auto& item : w) {
      if (item != bank) rest.push_back(item);
    }
    std::string text = lookup(rest).value_or(rest.singularName());
    if (!text.empty() && text.back() == '*') text.pop_back();
    // Both words have five letters, so at + 5 is just past the replacement.
    for (std::size_t at = text.find("Patch"); at != std::string::npos; at = text.find("Patch", at + 5)) {
      text.replace(at, 5, "Voice");
    }
    return text + " Banks";
  }
  // These compare the whole path, not the words in w, so an index makes them miss: {fx} gives
  // "FX", but {fx, i(0)} reaches the last line and gives "FXs".
  if (*this == SynthPath{global}) return "Global";
  if (*this == SynthPath{rhythm}) return "Rhythm";
  if (*this == SynthPath{fx}) return "FX";
  if (*this == SynthPath{deviceId}) return "Device Id";
  return pluralize(w.singularName());
}

void to_json(nlohmann::json& j, const SynthPath& path) {
  j = nlohmann::json::array();
  // Indexes are written as strings too, 3 as "3", because from_json rejects any element that is
  // not a string.
  for (const auto& item : path) j.push_back(item.str());
}

void from_json(const nlohmann::json& j, SynthPath& path) {
  if (!j.is_array()) throw SynthPathItem::CodableError::decodeError("Unknown encoding string: " + j.dump());
  // Items are gathered in a local path, so a bad element throws before the caller's path has been
  // touched.
  SynthPath out;
  for (const auto& element : j) {
    if (!element.is_string()) throw SynthPathItem::CodableError::decodeError("Unknown encoding string: " + element.dump());
    out.push_back(SynthPathItem::decode(element.get_ref<const std::string&>()));
  }
  path = std::move(out);
}

}  // namespace zv
