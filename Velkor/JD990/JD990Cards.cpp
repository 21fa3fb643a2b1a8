// The SO-JD80 wave cards a JD-990 can hold in its card slot: their names, which the settings
// offer, and their waves, which the voice pages offer once a card is installed.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "ZVAPI/Parm.h"

namespace Velkor::JD990 {
namespace {

// The order within each card's list is what numbers its waves, so a name inserted or dropped
// renumbers all that follow it on that card.
constexpr std::string_view drums[] = {
    "Fat Kick",   "Solid Kick", "Mach Kick",  "Real Kick",  "Deep Kick",  "Room Kick",  "Dry Stick",  "Room Stick", "LA SN",
    "Snappy SN",  "Fat SN 1",   "Fat SN 2",   "Wood SN",    "Room SN",    "Loose SN",   "Whack SN",   "Real SN",    "Lite SN",
    "Rock SN",    "Hard SN",    "R8 rimshot", "AttackTom1", "AttackTom2", "AttackTom3", "Power Tom",  "Closed HH1", "Closed HH2",
    "Open HH",    "Crash Cym",  "Ride Cym",   "Ride Bell",  "Verb Claps", "Agogo",      "Clave 1",    "Clave 2",    "Guiro Long",
    "GuiroShort", "Triangle",   "Whistle",    "Cowbell 2",  "Block 2",    "Maraca",     "Cabasa Up",  "CabasaDown", "Tambourin",
    "Slap Cga",   "Mute Cga 1", "Mute Cga 2", "Hi Conga",   "Lo Conga",   "Hi Bongo",   "Lo Bongo",   "Timabale",   "Chekere",
};
// Some names, such as "Mach Kick" and "Crash Cym", also appear on other cards, so a wave is
// identified by its card and position, not by its text.
constexpr std::string_view dance[] = {
    "808 K Shrt", "808 K Long", "909 Kick",   "Smash Kick", "Bryt Kick",  "Tekno Kick", "Industry K", "Mach Kick",
    "Butt Kick",  "Gate Kick",  "Mondo Kick", "808 Rim",    "808 SN",     "909 SN",     "CR78 SN",    "Attack SN",
    "Splat SN",   "90's SN",    "Dance SN 1", "Dance SN 2", "Hip Hop SN", "Video SN",   "Rap SN",     "House SN",
    "Swing SN",   "Combo SN",   "Disco SN",   "606 Tom 1",  "606 Tom 2",  "Boosh Tom",  "Blast Tom",  "E Tom",
    "Rim Tom 1",  "Rim Tom 2",  "Rim Tom 3",  "Rim Tom 4",  "808 CHH 1",  "808 CHH 2",  "808 OHH 1",  "808 OHH2",
    "Lite CHH 1", "Lite CHH 2", "Lite OHH",   "808 Cym",    "Crash Cym",  "808 Claps",  "DanceClapz", "808 Conga1",
    "808 Conga2", "808 Conga3", "808 Clave",  "808 Cow",    "Cowbell 2",  "808 Mca",    "Snaps",      "Tambourine",
};
constexpr std::string_view rock[] = {
    "Mondo Kick", "Deep Kick",  "Solid Kick", "Ambo Kick",  "Reverb K",   "Room Stick", "Bigshot SN", "Crack SN",   "Atomic SN",
    "Power SN",   "Trash SN",   "Hard SN",    "Combo SN",   "Induced SN", "Rock Tom 1", "Rock Tom 2", "Rock Tom 3", "Rock Tom 4",
    "Ambo Tom 1", "Ambo Tom 2", "Ambo Tom 3", "Ambo Tom 4", "Room Hat 1", "Room Hat 2", "Room Hat 3", "Room Hat 4", "Open HH",
    "Crash Cym",  "Ride Cym",   "Ride Bell",  "China Cym",  "Cowbell 2",  "Tambourine",
};
constexpr std::string_view strings[] = {"Strings 1", "Strings 2", "Strings 3", "Strings Atk", "Pizzicato1", "Pizzicato2", "Pizzicato3"};
constexpr std::string_view brass[] = {"Tp Sect",    "Tb/Tp Sect", "LoSax Sect", "Solo Tp 1",  "Solo Tp 2",  "Solo Tp 3",  "Fat Tp mf",
                                      "Fat Tp ff",  "Solo Tb mf", "Solo Tb ff", "SoloFlugel", "HarmonMut1", "HarmonMut2", "HarmonMut3"};
constexpr std::string_view piano[] = {"Grand mf A", "Grand mf B", "Grand mf C", "Grand mf D", "Grand ff A", "Grand ff B", "Grand ff C"};
// Waves 11-13 carry one name on the card itself.
constexpr std::string_view guitar[] = {"NYLON GTR1", "NYLON GTR2", "NYLON GTR3", "6STR GTR 1", "6STR GTR 2", "6STR GTR 3", "12STR GTR1",
                                       "12STR GTR2", "12STR GTR3", "GTR HARM",   "CLEAN GTR1", "CLEAN GTR1", "CLEAN GTR1", "SYN GTR"};
constexpr std::string_view accordion[] = {
    "Musette 1A", "Musette 1B", "Musette 1C", "Musette 2A", "Musette 2B", "Musette 2C", "Musette 3A", "Musette 3B",
    "Musette 3C", "Master A",   "Master B",   "Master C",   "Single A",   "Single B",   "Single C",   "Bandneon1A",
    "Bandneon1B", "Bandneon1C", "Bandneon2A", "Bandneon2B", "Bandneon2C", "MasterBs A", "MasterBs B", "MasterBs C",
    "Bs/Musett1", "Bs/Musett2", "Bs/Musett3", "Bs/Master",  "Bs/Single",  "Bs/Bandne1", "Bs/Bandne2",
};

// Ties a card's number to its name and wave list. The views own nothing; they point at the
// constant arrays above, which last as long as the program.
struct CardRecord {
  int number;
  std::string_view name;
  std::span<const std::string_view> waves;
};
// The numbers are written out and become the map's keys, so moving a row changes nothing, while
// changing a number alters which card a stored setting means. They must be unique, since emplace
// in cards() would silently drop a second row with the same number.
constexpr CardRecord cardRecords[] = {
    {1, "Drums (Standard)", drums}, {2, "Drums (Dance)", dance}, {3, "Rock Drums", rock}, {4, "Strings", strings},
    {5, "Brass", brass},            {6, "Grand Piano", piano},   {7, "Guitar", guitar},   {8, "Accordion", accordion},
};

}  // namespace

// Builds the table on the first call by turning each row into a card that owns its strings. Keys
// run from 1 to 8; "no card", 0, has no entry, so look a number up with find, because at(0) would
// throw.
const std::map<int, SOJD80Card>& SOJD80Card::cards() {
  static const std::map<int, SOJD80Card> table = [] {
    std::map<int, SOJD80Card> out;
    for (const auto& record : cardRecords) {
      std::vector<std::string> waves(record.waves.begin(), record.waves.end());
      // Must come before the next statement, which moves the wave list away and would leave
      // nothing to number. Labels count from 1, and that number is what tells apart the guitar
      // card's three "CLEAN GTR1" entries: they are waves 11, 12 and 13.
      OptionMap options = zv::ParmSpan::makeNumberedOptions(waves, 1);
      out.emplace(record.number, SOJD80Card{std::string(record.name), std::move(waves), std::move(options)});
    }
    return out;
  }();
  return table;
}

// Takes its names from cards(), so a card added to cardRecords appears here without another edit.
// The first call also builds the card table if nothing has yet; cards() doesn't call back, so the
// two initializers can't wait on each other.
const OptionMap& SOJD80Card::cardNameOptions() {
  static const OptionMap names = [] {
    OptionMap out;
    // Copies each name under its card's number, so key 6 gives "Grand Piano". There is no entry
    // for 0, and a menu that offers "no card" has to supply that text itself.
    for (const auto& [number, card] : cards()) out.emplace(number, card.name);
    return out;
  }();
  return names;
}

}  // namespace Velkor::JD990
