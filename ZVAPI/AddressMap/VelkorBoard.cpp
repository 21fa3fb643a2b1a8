/*
 * Builds the lookup tables of expansion boards and cards from compiled-in names. Each table is a
 * function-local static, filled on the first call and constant afterwards, so the references
 * handed out stay valid while the program runs. The board accessors look up a fixed id in their
 * class's table, and the two name menus are derived from the finished tables.
 */
#include "ZVAPI/AddressMap/VelkorBoard.h"

#include <array>
#include <span>
#include <string_view>

#include "ZVAPI/AddressMap/VelkorBoardNames.h"
#include "ZVAPI/Parameters/Parm.h"

namespace zv {
namespace {

// Copies the views into owned strings. A non-empty `first` goes in front and moves the names up by
// one: waves A and B with "Off" give Off, A, B, which puts wave n at position n.
std::vector<std::string> velkorBoardStrings(std::span<const std::string_view> names, std::string_view first = {}) {
  std::vector<std::string> out;
  out.reserve(names.size() + (first.empty() ? 0 : 1));
  if (!first.empty()) out.emplace_back(first);
  for (const auto name : names) out.emplace_back(name);
  return out;
}

template <class Board>
std::map<int, Board> velkorBoardTable(std::span<const VelkorBoardNameLists> lists) {
  std::map<int, Board> out;
  // The key is the board's own id, not its position in the list. emplace keeps the first entry if
  // an id occurs twice.
  for (const auto& board : lists) out.emplace(board.id, Board(board));
  return out;
}

struct VelkorCardRecord {
  int number;
  std::string_view name;
};

constexpr std::array<VelkorCardRecord, 8> velkorCardRecords{{
    {1, "Piano Selections"},
    {2, "Guitar and Brass"},
    {3, "Rock Drums"},
    {4, "Grand Piano"},
    {5, "Accordion"},
    {6, "Baroque"},
    {7, "Orchestral FX"},
    {8, "Country/Folk/Bluegrass"},
}};

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// patchOptions_ and rhythmOptions_ read patches_ and rhythms_, so those two must stay declared
// before them.
VelkorBoard::VelkorBoard(const VelkorBoardNameLists& lists)
    : id_(lists.id),
      name_(lists.name),
      waves_(velkorBoardStrings(lists.waves)),
      patches_(velkorBoardStrings(lists.patches)),
      rhythms_(velkorBoardStrings(lists.rhythms)),
      waveOptions_(ParmSpan::makeOptions(velkorBoardStrings(lists.waves, "Off"))),
      patchOptions_(ParmSpan::makeOptions(patches_)),
      rhythmOptions_(ParmSpan::makeOptions(rhythms_)) {}

const std::map<int, SRJVBoard>& SRJVBoard::boards() {
  // Initialisation of a local static runs once, even when several threads make the first call
  // together.
  static const auto table = velkorBoardTable<SRJVBoard>(velkorSrjvBoardNameLists());
  return table;
}

const OptionMap& SRJVBoard::boardNameOptions() {
  static const OptionMap names = [] {
    OptionMap out;
    // Calling boards() here builds the board table first if nothing has asked for it yet, so the
    // two statics need no set order.
    for (const auto& [id, board] : boards()) out.emplace(id, board.name());
    return out;
  }();
  return names;
}

// The numbers are board ids. at() throws std::out_of_range when the table has no such id, so each
// id used by these accessors must be present in the name lists.
const SRJVBoard& SRJVBoard::pop() { return boards().at(1); }
const SRJVBoard& SRJVBoard::orch() { return boards().at(2); }
const SRJVBoard& SRJVBoard::piano() { return boards().at(3); }
const SRJVBoard& SRJVBoard::vintage() { return boards().at(4); }
const SRJVBoard& SRJVBoard::world() { return boards().at(5); }
const SRJVBoard& SRJVBoard::dance() { return boards().at(6); }
const SRJVBoard& SRJVBoard::suuper() { return boards().at(7); }
const SRJVBoard& SRJVBoard::keys() { return boards().at(8); }
const SRJVBoard& SRJVBoard::session() { return boards().at(9); }
const SRJVBoard& SRJVBoard::bassDrums() { return boards().at(10); }
const SRJVBoard& SRJVBoard::techno() { return boards().at(11); }
const SRJVBoard& SRJVBoard::hipHop() { return boards().at(12); }
const SRJVBoard& SRJVBoard::vocal() { return boards().at(13); }
const SRJVBoard& SRJVBoard::asian() { return boards().at(14); }
const SRJVBoard& SRJVBoard::fx() { return boards().at(15); }
const SRJVBoard& SRJVBoard::orch2() { return boards().at(16); }
const SRJVBoard& SRJVBoard::country() { return boards().at(17); }
const SRJVBoard& SRJVBoard::latin() { return boards().at(18); }
const SRJVBoard& SRJVBoard::house() { return boards().at(19); }
// Ids are not contiguous: after 19 they jump to 98 and 99, so they can't serve as indexes into a
// list.
const SRJVBoard& SRJVBoard::exp2() { return boards().at(98); }
const SRJVBoard& SRJVBoard::exp() { return boards().at(99); }

const std::map<int, SRXBoard>& SRXBoard::boards() {
  static const auto table = velkorBoardTable<SRXBoard>(velkorSrxBoardNameLists());
  return table;
}

const SRXBoard& SRXBoard::drums() { return boards().at(1); }
const SRXBoard& SRXBoard::piano() { return boards().at(2); }
const SRXBoard& SRXBoard::studio() { return boards().at(3); }
const SRXBoard& SRXBoard::strings() { return boards().at(4); }
const SRXBoard& SRXBoard::dance() { return boards().at(5); }
const SRXBoard& SRXBoard::orchestra() { return boards().at(6); }
const SRXBoard& SRXBoard::keys() { return boards().at(7); }
const SRXBoard& SRXBoard::trax() { return boards().at(8); }
const SRXBoard& SRXBoard::world() { return boards().at(9); }
const SRXBoard& SRXBoard::brass() { return boards().at(10); }
const SRXBoard& SRXBoard::piano2() { return boards().at(11); }
const SRXBoard& SRXBoard::ep() { return boards().at(12); }
const SRXBoard& SRXBoard::analog() { return boards().at(98); }

const std::map<int, SOPCMCard>& SOPCMCard::cards() {
  static const auto table = [] {
    std::map<int, SOPCMCard> out;
    // The card does not store its number; the map key is the only place that holds it.
    for (const auto& card : velkorCardRecords) out.emplace(card.number, SOPCMCard{std::string(card.name), {}, {}});
    return out;
  }();
  return table;
}

const OptionMap& SOPCMCard::cardNameOptions() {
  static const OptionMap names = [] {
    OptionMap out;
    for (const auto& [number, card] : cards()) out.emplace(number, card.name);
    return out;
  }();
  return names;
}

}  // namespace zv
