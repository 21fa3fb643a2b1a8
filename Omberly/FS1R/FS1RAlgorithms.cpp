// The 88 operator routings of the FS1R voice, built from constant data on first use.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Omberly/FS1R/FS1RPages.h"

namespace Omberly::FS1R {

using namespace zv;

namespace {

// Turns a constant table of routing texts into the shared list of DXAlgorithm objects. On its
// first call algorithms() passes each row to algorithm(), which makes eight empty operator tables
// and has addEntries parse the row's two texts into them under the keys "outs" and "feedOuts".
// Operators count from 1 in the texts and in the stored target lists, while the tables themselves
// are indexed from 0. Row order carries through, so a routing's place in the table is its index in
// the result.
struct Routing {
  // "a>b,c" means operator a modulates operators b and c (operators counted from 1); entries
  // are separated by spaces.
  std::string_view outs;
  // "a>b": operator a feeds back into operator b (itself, or the top of its chain).
  std::string_view feedOuts;
};

// The number beside each row is one more than its index in algorithms(): the row marked 12 is
// element 11. Moving a row therefore changes which routing an index selects.
constexpr Routing routings[] = {
    {"", "1>1"},  // 1
    {"1>2 2>3 3>4", "1>1"},  // 2
    {"1>3 2>3 3>4", "1>1"},  // 3
    {"1>4 2>3 3>4", ""},  // 4
    {"1>2 2>4 3>4", ""},  // 5
    {"1>2 3>4", "1>1"},  // 6
    {"1>2,3,4", "1>1"},  // 7
    {"1>2", "1>1"},  // 8
    {"3>4 4>5 5>6 7>8", "3>3"},  // 9
    {"3>4 4>5 5>6 7>8", "7>7"},  // 10
    {"3>4 4>5 6>7 7>8", "3>3"},  // 11
    {"3>4 4>5 6>7 7>8", "5>3"},  // 12
    {"3>4 5>6 7>8", "3>3"},  // 13
    {"3>4 5>6 7>8", "4>3"},  // 14
    {"3>4 4>6 5>6 7>8", "3>3"},  // 15
    {"3>4 4>6 5>6 7>8", "5>5"},  // 16
    {"3>4 4>6 5>6 7>8", "7>7"},  // 17
    {"3>4 4>5 6>8 7>8", "3>3"},  // 18
    {"3>4 4>5 6>8 7>8", "7>7"},  // 19
    {"3>4 5>8 6>8 7>8", "3>3"},  // 20
    {"3>4 5>8 6>8 7>8", "5>5"},  // 21
    {"3>5 4>5 5>6 7>8", "3>3"},  // 22
    {"3>5 4>5 5>6 7>8", "7>7"},  // 23
    {"3>4 4>8 5>6 6>8 7>8", "3>3"},  // 24
    {"3>4 4>8 5>6 6>8 7>8", "7>7"},  // 25
    {"3>4 4>5 5>8 6>8 7>8", "6>6"},  // 26
    {"3>4,5 6>7 7>8", "3>3"},  // 27
    {"3>5 4>5 6>7,8", "6>6"},  // 28
    {"3>4,5 6>7,8", "6>6"},  // 29
    {"3>4,5,6 7>8", "3>3"},  // 30
    {"1>2,3 4>5", "1>1"},  // 31
    {"1>2,3", "1>1"},  // 32
    {"1>3 2>3 4>5", "1>1"},  // 33
    {"1>3 2>3 4>5", "4>4"},  // 34
    {"1>2 2>3 4>5", "1>1"},  // 35
    {"1>2 2>3", "1>1"},  // 36
    {"3>4 4>5 5>6 6>7 7>8", "3>3"},  // 37
    {"3>5 4>5 5>6 6>7 7>8", "3>3"},  // 38
    {"3>6 4>5 5>6 6>7 7>8", "3>3"},  // 39
    {"3>7 4>5 5>6 6>7 7>8", "3>3"},  // 40
    {"3>8 4>5 5>6 6>7 7>8", "3>3"},  // 41
    {"3>6 4>6 5>6 6>7 7>8", "3>3"},  // 42
    {"3>4 4>7 5>6 6>7 7>8", "3>3"},  // 43
    {"3>7 4>7 5>6 6>7 7>8", "3>3"},  // 44
    {"3>5 4>5 5>7 6>7 7>8", "6>6"},  // 45
    {"3>4 4>8 5>6 6>7 7>8", "3>3"},  // 46
    {"3>5 4>5 5>6 6>8 7>8", "7>7"},  // 47
    {"3>6 4>5 5>6 6>8 7>8", "7>7"},  // 48
    {"3>7 4>7 5>7 6>7 7>8", "3>3"},  // 49
    {"3>6 4>6 5>6 6>8 7>8", "7>7"},  // 50
    {"3>5 4>5 5>8 6>7 7>8", "6>6"},  // 51
    {"3>8 4>8 5>8 6>7 7>8", "3>3"},  // 52
    {"3>5 4>5 5>8 6>8 7>8", "7>7"},  // 53
    {"3>8 4>8 5>8 6>8 7>8", "3>3"},  // 54
    {"4>5 5>6 6>7 7>8", "1>1"},  // 55
    {"4>6 5>6 6>7 7>8", "4>4"},  // 56
    {"4>7 5>6 6>7 7>8", "4>4"},  // 57
    {"4>8 5>6 6>7 7>8", "4>4"},  // 58
    {"4>7 5>7 6>7 7>8", "4>4"},  // 59
    {"4>5 5>8 6>7 7>8", "4>4"},  // 60
    {"4>8 5>8 6>7 7>8", "4>4"},  // 61
    {"4>6 5>6 6>8 7>8", "7>7"},  // 62
    {"4>8 5>8 6>8 7>8", "4>4"},  // 63
    {"3>5 4>5 6>8 7>8", "3>3"},  // 64
    {"3>5,6,7,8 4>5,6,7,8", "3>3"},  // 65
    {"1>2 2>3 3>4 4>5 5>6 6>7 7>8", ""},  // 66
    {"1>2 3>4 5>6 7>8", "1>1"},  // 67
    {"1>8 2>8 3>8 4>8 5>8 6>8 7>8", "1>1"},  // 68
    {"1>2 2>3 3>4 5>6 6>7 7>8", "1>1"},  // 69
    {"1>3 2>3 3>4 5>7 6>7 7>8", "1>1"},  // 70
    {"1>4 2>3 3>4 5>8 6>7 7>8", "1>1"},  // 71
    {"1>2 2>4 3>4 5>6 6>8 7>8", "1>1"},  // 72
    {"2>3 4>5", "2>2"},  // 73
    {"1>2 3>4 5>6 6>8 7>8", "1>1"},  // 74
    {"1>2,3 4>5 5>8 6>7 7>8", "1>1"},  // 75
    {"1>2 2>3 4>5,6,7,8", "1>1"},  // 76
    {"1>4 2>4 3>4 5>8 6>8 7>8", "1>1"},  // 77
    {"1>3 2>3 4>5 6>7", "1>1"},  // 78
    {"1>3 2>3 3>4 5>6 6>7 7>8", "1>1"},  // 79
    {"1>3,4,5,6,7,8 2>3,4,5,6,7,8", "1>1"},  // 80
    {"1>2 3>4 4>5 6>7 7>8", "1>1"},  // 81
    {"1>2 2>3,4 5>6 6>7,8", "1>1"},  // 82
    {"1>2 3>5 4>5 6>8 7>8", "1>1"},  // 83
    {"1>2,3,4,5 6>7,8", "6>6"},  // 84
    {"1>2 3>8 4>5 5>8 6>7 7>8", "1>1"},  // 85
    {"1>2 2>3 3>4,5,6,7,8", "1>1"},  // 86
    {"1>2 2>3,4,5,6,7,8", "1>1"},  // 87
    {"1>3 2>3 3>4,5,6,7,8", "1>1"},  // 88
};
// Stops the build when a row is lost or added; it can't notice two rows that have changed places.
static_assert(std::size(routings) == 88);

constexpr int opCount = 8;

// Adds each "a>b,c" entry of the text to the operator tables under `key`.
void addEntries(std::string_view text, const std::string& key, std::vector<DXAlgorithm::OpDict>& ops) {
  // For "3>4,5 6>7 7>8" the first space is at 5, so the entry is "3>4,5": 4 and 5 go into the list
  // of ops[2], and the next entry starts at 6.
  std::size_t at = 0;
  // An empty text never enters the loop, so no operator gets the key at all, rather than an empty
  // list.
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    // The last entry has no space after it and runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(at, end - at);
    const auto arrow = entry.find('>');
    const int from = std::stoi(std::string(entry.substr(0, arrow)));
    // The source number becomes an index by subtracting 1, and at() throws for a number outside
    // 1-8. The list is created when the operator is first named under this key; a later entry for
    // the same operator would append to it.
    auto& list = ops.at(static_cast<std::size_t>(from - 1))[key];
    std::size_t p = arrow + 1;
    while (p < entry.size()) {
      std::size_t comma = entry.find(',', p);
      if (comma == std::string_view::npos) comma = entry.size();
      // std::stoi takes no string_view, hence the copy. Targets keep their 1-based numbers.
      list.push_back(std::stoi(std::string(entry.substr(p, comma - p))));
      p = comma + 1;
    }
    // Steps over exactly one space. A second space would produce an empty entry, on which
    // std::stoi throws.
    at = end + 1;
  }
}

// The two texts are independent, so an operator can have one key without the other: in row 12,
// "5>3" gives operator 5 a "feedOuts" list although it has no "outs".
DXAlgorithm algorithm(const Routing& r) {
  std::vector<DXAlgorithm::OpDict> ops(opCount);
  addEntries(r.outs, "outs", ops);
  addEntries(r.feedOuts, "feedOuts", ops);
  return DXAlgorithm(ops);
}

}  // namespace

// The local static is initialised once even when several threads call together, and the returned
// reference stays valid until the program ends.
const std::vector<DXAlgorithm>& algorithms() {
  static const std::vector<DXAlgorithm> list = [] {
    std::vector<DXAlgorithm> out;
    out.reserve(std::size(routings));
    for (const auto& r : routings) out.push_back(algorithm(r));
    return out;
  }();
  return list;
}

}  // namespace Omberly::FS1R
