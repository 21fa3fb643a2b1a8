/*
 * Compares the tables of expansion boards and cards with rows written out by hand: ids, names,
 * list lengths, menus and the first entries of some lists. The row functions hold the expected
 * values, which one shared check applies to both board families and which also supply the expected
 * menu of board names. Small helpers build menus and key lists in the form the tables return, so
 * that whole containers can be compared at once. Adding a board means adding its row here and
 * widening the id lists in the first test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ZVAPI/AddressMap/VelkorBoard.h"

namespace VelkorBoardTests {

using namespace zv;

namespace {

// What one board should look like. member is the address of the object its named accessor returns,
// so that identity can be tested as well as contents; the last three fields are list lengths.
struct BoardRow {
  int id;
  const VelkorBoard* member;
  const char* name;
  std::size_t waves, patches, rhythms;
};

// Row order is free, because boards are looked up by id, but ids must not repeat: the check
// compares the number of rows with the size of the table.
std::vector<BoardRow> srjvRows() {
  return {{1, &SRJVBoard::pop(), "Pop", 224, 145, 0},
          {2, &SRJVBoard::orch(), "Orchestral", 174, 255, 0},
          {3, &SRJVBoard::piano(), "Piano", 73, 111, 0},
          {4, &SRJVBoard::vintage(), "Vintage Synth", 255, 255, 0},
          {5, &SRJVBoard::world(), "World", 255, 255, 1},
          {6, &SRJVBoard::dance(), "Dance", 255, 0, 8},
          {7, &SRJVBoard::suuper(), "Super Sounds", 255, 255, 8},
          {8, &SRJVBoard::keys(), "Keys 60's/70's", 255, 255, 0},
          {9, &SRJVBoard::session(), "Session", 206, 255, 8},
          {10, &SRJVBoard::bassDrums(), "Bass & Drums", 241, 204, 8},
          {11, &SRJVBoard::techno(), "Techno", 255, 256, 8},
          {12, &SRJVBoard::hipHop(), "Hip Hop", 255, 256, 8},
          {13, &SRJVBoard::vocal(), "Vocal", 82, 131, 0},
          {14, &SRJVBoard::asian(), "Asian", 175, 256, 8},
          {15, &SRJVBoard::fx(), "Special FX", 248, 257, 8},
          {16, &SRJVBoard::orch2(), "Orchestral II", 153, 256, 2},
          {17, &SRJVBoard::country(), "Country", 247, 256, 8},
          {18, &SRJVBoard::latin(), "Latin", 255, 262, 8},
          {19, &SRJVBoard::house(), "House", 255, 256, 8},
          {98, &SRJVBoard::exp2(), "Experience 2", 27, 0, 0},
          {99, &SRJVBoard::exp(), "Experience", 19, 0, 0}};
}

// Ids start again at 1 here, so an id names a board only together with its table; 98 is taken in
// both.
std::vector<BoardRow> srxRows() {
  return {{1, &SRXBoard::drums(), "Dynamic Drums", 719, 41, 79},
          {2, &SRXBoard::piano(), "Concert Piano", 48, 50, 0},
          {3, &SRXBoard::studio(), "Studio SRX", 522, 128, 12},
          {4, &SRXBoard::strings(), "Symphonique Strings", 196, 128, 0},
          {5, &SRXBoard::dance(), "Supreme Dance", 818, 312, 34},
          {6, &SRXBoard::orchestra(), "Complete Orchestra", 512, 449, 5},
          {7, &SRXBoard::keys(), "Ultimate Keys", 860, 475, 11},
          {8, &SRXBoard::trax(), "Platinum Trax", 950, 448, 21},
          {9, &SRXBoard::world(), "World Collection", 873, 414, 12},
          {10, &SRXBoard::brass(), "Big Brass", 261, 100, 0},
          {11, &SRXBoard::piano2(), "Complete Piano", 40, 42, 0},
          {12, &SRXBoard::ep(), "Classic EPs", 168, 50, 0},
          {98, &SRXBoard::analog(), "Analog Essentials", 78, 78, 0}};
}

// A std::map runs in ascending key order, so the result can be compared directly with a sorted
// list.
template <class Board>
std::vector<int> keysOf(const std::map<int, Board>& table) {
  std::vector<int> out;
  for (const auto& [id, board] : table) out.push_back(id);
  return out;
}

/// A menu keyed from `first` holding `names` in order.
std::map<int, std::string> menuOf(const std::vector<std::string>& names, int first) {
  std::map<int, std::string> out;
  // The first name gets the key first and later ones count up from it; an empty list gives an
  // empty menu.
  for (std::size_t k = 0; k < names.size(); ++k) out.emplace(first + static_cast<int>(k), names[k]);
  return out;
}

/// Whether every numbered stand-in of a list ("Wave 17") sits at its own number (1-based), and
/// no name is empty.
::testing::AssertionResult standInsAtTheirNumbers(const std::vector<std::string>& names, const std::string& word) {
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k].empty()) return ::testing::AssertionFailure() << "name " << k + 1 << " is empty";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. Names that begin otherwise are left alone.
    if (names[k].rfind(word, 0) != 0) continue;
    const std::string digits = names[k].substr(word.size());
    // A real name may begin with the same word, so anything but plain digits after it is passed
    // over.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // The numbers are compared as text, so "Wave 17" must be at index 16, and a form with leading
    // zeros, such as "Wave 017", would fail there.
    if (digits != std::to_string(k + 1)) return ::testing::AssertionFailure() << "\"" << names[k] << "\" at " << k + 1;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(VelkorBoard, TablesHoldExactlyTheListedIds) {
  std::vector<int> srjv;
  for (int id = 1; id <= 19; ++id) srjv.push_back(id);
  // The ids jump from 19 to 98, so a loop over consecutive numbers cannot cover the table.
  srjv.insert(srjv.end(), {98, 99});
  EXPECT_EQ(keysOf(SRJVBoard::boards()), srjv);
  std::vector<int> srx;
  for (int id = 1; id <= 12; ++id) srx.push_back(id);
  srx.push_back(98);
  EXPECT_EQ(keysOf(SRXBoard::boards()), srx);
  EXPECT_FALSE(SRJVBoard::boards().count(20));
  EXPECT_FALSE(SRJVBoard::boards().count(97));
  EXPECT_FALSE(SRXBoard::boards().count(13));

  EXPECT_EQ(keysOf(SOPCMCard::cards()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  for (const auto& [number, card] : SOPCMCard::cards()) {
    // Cards are listed by number and name alone; their wave and patch lists are expected to be
    // empty.
    EXPECT_TRUE(card.waves.empty());
    EXPECT_TRUE(card.patches.empty());
  }
}

TEST(VelkorBoard, EveryBoardHasItsMemberNameCountsAndMenus) {
  // The table parameter is generic because the two maps hold different board types. The lambda
  // returns nothing, as ASSERT_EQ requires, and a failed assertion leaves only this call, so the
  // second family is still checked.
  const auto check = [](const std::vector<BoardRow>& rows, const auto& table) {
    // Equal sizes, together with finding a board for each distinct row id, mean the table holds no
    // board without a row.
    ASSERT_EQ(rows.size(), table.size());
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      const VelkorBoard& board = table.at(row.id);
      // The table entry and the accessor must give the very same object, so code may compare
      // boards by address; a table of copies would fail here.
      EXPECT_EQ(&board, row.member);
      EXPECT_EQ(board.id(), row.id);
      EXPECT_EQ(board.name(), row.name);
      EXPECT_EQ(board.waves().size(), row.waves);
      EXPECT_EQ(board.patches().size(), row.patches);
      EXPECT_EQ(board.rhythms().size(), row.rhythms);

      // Only the wave menu has "Off" in front, at key 0. Wave n therefore has key n, while patch n
      // and rhythm n have key n - 1.
      std::vector<std::string> offAndWaves{"Off"};
      offAndWaves.insert(offAndWaves.end(), board.waves().begin(), board.waves().end());
      EXPECT_EQ(board.waveOptions(), menuOf(offAndWaves, 0));
      EXPECT_EQ(board.patchOptions(), menuOf(board.patches(), 0));
      EXPECT_EQ(board.rhythmOptions(), menuOf(board.rhythms(), 0));
      EXPECT_TRUE(standInsAtTheirNumbers(board.waves(), "Wave "));
      EXPECT_TRUE(standInsAtTheirNumbers(board.patches(), "Patch "));
      EXPECT_TRUE(standInsAtTheirNumbers(board.rhythms(), "Rhythm "));
    }
  };
  check(srjvRows(), SRJVBoard::boards());
  check(srxRows(), SRXBoard::boards());

  // Without patches or rhythms these menus are empty and get no "Off" entry.
  EXPECT_TRUE(SRJVBoard::dance().patchOptions().empty());
  EXPECT_TRUE(SRJVBoard::exp2().patchOptions().empty());
  EXPECT_TRUE(SRJVBoard::exp().rhythmOptions().empty());
  // 19 waves and "Off".
  EXPECT_EQ(SRJVBoard::exp().waveOptions().size(), 20u);
}

TEST(VelkorBoard, QuotedNamesStandFirstInTheirLists) {
  const auto first = [](const std::vector<std::string>& names, std::size_t n) {
    // n must not exceed the length of the list, or the end iterator would run past it.
    return std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n));
  };
  // Asking for one entry past the quoted names also pins where they stop: the fourth is already
  // the numbered "Wave 4".
  EXPECT_EQ(first(SRJVBoard::pop().waves(), 4), (std::vector<std::string>{"Grand sft 1A", "Grand sft 1B", "Grand sft 1C", "Wave 4"}));
  EXPECT_EQ(first(SRJVBoard::pop().patches(), 3), (std::vector<std::string>{"770 Grand 1", "MIDI 3 Grand", "Patch 3"}));
  EXPECT_EQ(first(SRJVBoard::techno().waves(), 2), (std::vector<std::string>{"phrase menu", "120: House 1"}));
  // Compared as a whole list: three quoted names, then numbers that carry on from 4 to 8 instead
  // of starting again at 1.
  EXPECT_EQ(SRJVBoard::dance().rhythms(),
            (std::vector<std::string>{"Set", "Ragga Set", "CartoonRave!", "Rhythm 4", "Rhythm 5", "Rhythm 6", "Rhythm 7", "Rhythm 8"}));
  EXPECT_EQ(first(SRXBoard::piano().waves(), 2), (std::vector<std::string>{"Grand1 L p A", "Grand1 R p A"}));

  EXPECT_EQ(SRJVBoard::pop().waveOptions().at(1), "Grand sft 1A");
  // The board has 224 waves, so key 224 is the last one, shifted up by the "Off" at key 0.
  EXPECT_EQ(SRJVBoard::pop().waveOptions().at(224), "Wave 224");
  EXPECT_EQ(SRJVBoard::pop().patchOptions().at(0), "770 Grand 1");
  EXPECT_EQ(SRJVBoard::dance().rhythmOptions().at(2), "CartoonRave!");
}

TEST(VelkorBoard, NameMenusOfBoardsAndCards) {
  std::map<int, std::string> boards;
  // The expected menu comes from the rows, so the name a board reports and the name shown in the
  // menu cannot drift apart unnoticed.
  for (const auto& row : srjvRows()) boards.emplace(row.id, row.name);
  EXPECT_EQ(SRJVBoard::boardNameOptions(), boards);
  EXPECT_EQ(&SRJVBoard::boards().at(12), &SRJVBoard::hipHop());
  EXPECT_EQ(&SRJVBoard::boards().at(7), &SRJVBoard::suuper());

  // Card menus are keyed by card number from 1, unlike patch and rhythm menus, which start at 0.
  EXPECT_EQ(SOPCMCard::cardNameOptions(), (std::map<int, std::string>{{1, "Piano Selections"},
                                                                      {2, "Guitar and Brass"},
                                                                      {3, "Rock Drums"},
                                                                      {4, "Grand Piano"},
                                                                      {5, "Accordion"},
                                                                      {6, "Baroque"},
                                                                      {7, "Orchestral FX"},
                                                                      {8, "Country/Folk/Bluegrass"}}));
}

}  // namespace VelkorBoardTests
