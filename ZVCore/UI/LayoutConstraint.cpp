/*
 * Turns a visual format string into constraints between view keys in a single pass from left to
 * right, without a separate list of tokens. The reader walks the container edges, views and gaps,
 * and holds each gap back until the item on its far side is known. Alignment constraints follow at
 * the end, from the list of views met on the way. An error at any depth is thrown as a
 * runtime_error, which read() turns into the result's error text. Position and output are members
 * that are not reset, so one reader serves one format.
 */
#include "ZVCore/UI/LayoutConstraint.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace zv {

namespace {

// A predicate that object() returns has either a constant or a view. Where views are not allowed
// the constant is therefore present, and gap() and the priority dereference it without a test.
struct Predicate {
  LayoutRelation relation = LayoutRelation::equal;
  std::optional<double> constant;
  std::optional<std::string> view;
  int priority = 1000;
};

class FormatReader {
 public:
  // The text, metrics and views are referred to, not copied, so they must outlive the reader.
  FormatReader(std::string_view text, const std::map<std::string, double>& metrics, const std::vector<std::string>& views)
      : text_(text), metrics_(metrics), views_(views) {}

  VisualFormatResult read(unsigned options) {
    VisualFormatResult result;
    try {
      readFormat(options);
      // Reached only when the whole format was read, so constraints gathered before an error never
      // get out.
      result.constraints = std::move(out_);
    } catch (const std::runtime_error& e) {
      result.error = e.what();
    }
    return result;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error(why + " at position " + std::to_string(pos_) + " of \"" + std::string(text_) + "\"");
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The zero character at the end is no letter, digit or bracket, so loops that test peek() stop
  // there without a bounds check of their own.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  bool consume(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  void expect(char c) {
    if (!consume(c)) fail(std::string("expected '") + c + "'");
  }
  // The cast matters: the character tests are undefined for a negative char, which a byte outside
  // ASCII may be.
  static bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  std::string identifier() {
    const std::size_t start = pos_;
    if (!identStart(peek())) fail("expected a name");
    while (identChar(peek())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::optional<double> number() {
    const std::size_t start = pos_;
    while (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.') ++pos_;
    // No digits is not an error here; nothing has been consumed, and object() goes on to try a
    // name.
    if (start == pos_) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    // The scan takes any run of digits and dots, so \"1.2.3\" gets this far; the conversion stops
    // at the second dot and the leftover makes it fail. No sign is read, so a negative constant
    // has to come from a metric.
    if (ec != std::errc() || end != text_.data() + pos_) fail("unreadable number");
    return value;
  }

  bool isView(const std::string& key) const { return std::find(views_.begin(), views_.end(), key) != views_.end(); }

  // A constant or metric; with `allowView`, also the key of a view.
  Predicate object(bool allowView) {
    Predicate p;
    if (auto n = number()) {
      p.constant = *n;
    } else if (identStart(peek())) {
      const std::string name = identifier();
      // Metrics are looked up first: where a name is both a metric and a view, the metric wins.
      if (auto m = metrics_.find(name); m != metrics_.end()) {
        p.constant = m->second;
      } else if (allowView && isView(name)) {
        p.view = name;
      } else {
        fail("unknown metric or view '" + name + "'");
      }
    } else {
      fail("expected a number, metric or view");
    }
    return p;
  }

  Predicate predicate(bool allowView) {
    LayoutRelation relation = LayoutRelation::equal;
    // The position never passes the end of the text, and at the end itself substr gives an empty
    // piece, so no relation matches and object() reports the error.
    if (text_.substr(pos_, 2) == "==") {
      pos_ += 2;
    } else if (text_.substr(pos_, 2) == "<=") {
      relation = LayoutRelation::lessOrEqual;
      pos_ += 2;
    } else if (text_.substr(pos_, 2) == ">=") {
      relation = LayoutRelation::greaterOrEqual;
      pos_ += 2;
    }
    Predicate p = object(allowView);
    // Set after object(), which returns a fresh predicate. For \">=20@750\" the result is
    // greaterOrEqual, constant 20 and priority 750.
    p.relation = relation;
    if (consume('@')) {
      Predicate priority = object(false);
      // A fractional priority loses its fraction.
      p.priority = static_cast<int>(*priority.constant);
    }
    return p;
  }

  std::vector<Predicate> predicateList(bool allowView) {
    std::vector<Predicate> list;
    // Parentheses allow several predicates, as in \"(>=20,<=60)\"; without them exactly one is
    // read. Either way the list is never empty.
    if (consume('(')) {
      do list.push_back(predicate(allowView));
      while (consume(','));
      expect(')');
    } else {
      list.push_back(predicate(allowView));
    }
    return list;
  }

  // What stands between two items: nothing (touching), "-" (standard) or "-predicates-".
  std::vector<Predicate> connection() {
    // Views that touch still get a constraint, with constant 0; otherwise nothing would hold them
    // together.
    if (!consume('-')) return {Predicate{LayoutRelation::equal, 0.0, std::nullopt, 1000}};
    if (peek() == '[' || peek() == '|' || atEnd()) return {Predicate{LayoutRelation::equal, standardLayoutSpacing, std::nullopt, 1000}};
    // Views are refused in a gap, since gap() needs a constant.
    auto list = predicateList(false);
    expect('-');
    return list;
  }

  // later.leading − earlier.trailing relation constant, for each predicate of the gap; the
  // container (the empty key) offers its near edge at the start and its far edge at the end.
  void gap(const std::string& earlier, const std::string& later, const std::vector<Predicate>& predicates) {
    const LayoutAttribute laterEdge = later.empty() ? trailing_ : leading_;
    const LayoutAttribute earlierEdge = earlier.empty() ? leading_ : trailing_;
    for (const auto& p : predicates) {
      // For \"[a]-8-[b]\" this gives b.leading = a.trailing + 8; for \"[b]-8-|\" it gives
      // container.trailing = b.trailing + 8, so constants keep their sign at both ends.
      out_.push_back(KeyedConstraint{later, laterEdge, p.relation, earlier, earlierEdge, 1, *p.constant, p.priority});
    }
  }

  void readFormat(unsigned options) {
    bool vertical = false;
    if (text_.substr(0, 2) == "V:") {
      vertical = true;
      pos_ = 2;
    } else if (text_.substr(0, 2) == "H:") {
      pos_ = 2;
    }
    // Set before any gap is written, as gap() takes its edges from these two members.
    leading_ = vertical ? LayoutAttribute::top : LayoutAttribute::leading;
    trailing_ = vertical ? LayoutAttribute::bottom : LayoutAttribute::trailing;
    const LayoutAttribute size = vertical ? LayoutAttribute::height : LayoutAttribute::width;

    std::vector<std::string> named;
    // Nothing here means that no item came before the first view, so it gets no gap; the empty
    // string means the container did.
    std::optional<std::string> previous;
    std::vector<Predicate> pending;
    if (consume('|')) {
      previous = "";
      pending = connection();
    }
    for (;;) {
      expect('[');
      const std::string key = identifier();
      if (!isView(key)) fail("no view registered as '" + key + "'");
      if (consume('(')) {
        // Steps back onto the parenthesis just tested, because predicateList() consumes it itself
        // and would otherwise read a single bare predicate.
        --pos_;
        for (const auto& p : predicateList(true)) {
          if (p.view) {
            // A view in the parentheses means the same size: \"[b(==a)]\" gives b.width = a.width,
            // or the heights in a vertical format.
            out_.push_back(KeyedConstraint{key, size, p.relation, *p.view, size, 1, 0, p.priority});
          } else {
            out_.push_back(
                KeyedConstraint{key, size, p.relation, std::nullopt, LayoutAttribute::notAnAttribute, 1, *p.constant, p.priority});
          }
        }
      }
      expect(']');
      if (previous) gap(*previous, key, pending);
      named.push_back(key);
      if (atEnd()) break;
      pending = connection();
      if (consume('|')) {
        gap(key, "", pending);
        if (!atEnd()) fail("text after the closing edge");
        break;
      }
      previous = key;
      // Catches \"[a]-\": the lone dash was read as a standard gap, but no view or edge follows
      // it.
      if (atEnd()) fail("format ends in a gap");
    }

    // Every alignment option lines up that edge of each named view with the first one.
    static constexpr std::pair<unsigned, LayoutAttribute> alignments[] = {
        {alignAllLeft, LayoutAttribute::left},         {alignAllRight, LayoutAttribute::right},
        {alignAllTop, LayoutAttribute::top},           {alignAllBottom, LayoutAttribute::bottom},
        {alignAllLeading, LayoutAttribute::leading},   {alignAllTrailing, LayoutAttribute::trailing},
        {alignAllCenterX, LayoutAttribute::centerX},   {alignAllCenterY, LayoutAttribute::centerY},
    };
    for (const auto& [flag, attribute] : alignments) {
      if (!(options & flag)) continue;
      // Neighbours are tied in pairs, so views a, b and c give a = b and b = c. A format with a
      // single view adds nothing.
      for (std::size_t k = 1; k < named.size(); ++k) {
        out_.push_back(KeyedConstraint{named[k - 1], attribute, LayoutRelation::equal, named[k], attribute, 1, 0, 1000});
      }
    }
  }

  std::string_view text_;
  const std::map<std::string, double>& metrics_;
  const std::vector<std::string>& views_;
  std::size_t pos_ = 0;
  LayoutAttribute leading_ = LayoutAttribute::leading;
  LayoutAttribute trailing_ = LayoutAttribute::trailing;
  std::vector<KeyedConstraint> out_;
};

}  // namespace

VisualFormatResult parseVisualFormat(std::string_view format, unsigned options, const std::map<std::string, double>& metrics,
                                     const std::vector<std::string>& viewKeys) {
  return FormatReader(format, metrics, viewKeys).read(options);
}

}  // namespace zv
