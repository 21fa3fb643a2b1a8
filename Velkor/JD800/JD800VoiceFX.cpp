// The JD-800 voice's effects block: group A, four effects in one of 24 orders, and group B,
// three in one of 6, with a switch per position of the chain. Records only; the runtime list
// is made from them once, on first use.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JD800 {
namespace {

using namespace zv;
using namespace zv::sp;

// Describes the 46 effect bytes of a voice and turns the two stored order numbers into chains of
// effects. The order texts serve twice: as the options shown to the user and, split at their
// dashes by chainOf, as the source of the chains, so the two can't drift apart. A stored order
// number is an index into these texts, which fixes their sequence. fxChain is the checked way from
// a group and an order number to a chain, and the voice page relies on it for its labels and
// dimming. The records and the werk stand apart from the chains and deal only with bytes.
constexpr std::string_view fxAOrderTexts[] = {
    "DS-PH-SP-EN", "DS-PH-EN-SP", "DS-SP-EN-PH", "DS-SP-PH-EN", "DS-EN-PH-SP", "DS-EN-SP-PH",
    "PH-DS-SP-EN", "PH-DS-EN-SP", "PH-SP-EN-DS", "PH-SP-DS-EN", "PH-EN-DS-SP", "PH-EN-SP-DS",
    "SP-PH-DS-EN", "SP-PH-EN-DS", "SP-DS-EN-PH", "SP-DS-PH-EN", "SP-EN-PH-DS", "SP-EN-DS-PH",
    "EN-PH-SP-DS", "EN-PH-DS-SP", "EN-SP-DS-PH", "EN-SP-PH-DS", "EN-DS-PH-SP", "EN-DS-SP-PH",
};
constexpr std::string_view fxBOrderTexts[] = {"CHO-DLY-REV", "CHO-REV-DLY", "DLY-CHO-REV",
                                              "DLY-REV-CHO", "REV-CHO-DLY", "REV-DLY-CHO"};
constexpr std::string_view distTypes[] = {"MELLOW DRIVE", "OVERDRIVE", "CRY DRIVE", "MELLOW DIST",
                                          "LIGHT DIST",   "FAT DIST",  "FUZZ DIST"};
constexpr std::string_view reverbTypes[] = {"ROOM1", "ROOM2", "HALL1", "HALL2", "HALL3",
                                            "HALL4", "GATE",  "REVERSE", "FLYING1", "FLYING2"};
constexpr std::string_view reverbHFCutoffs[] = {"500", "630",   "800", "1k", "1.25k", "1.6k", "2k",    "2.5k",  "3.15k",
                                                "4k",  "5k",    "6.3k", "8k", "10k",  "12.5k", "16kHz", "Bypass"};

// Four effects can be ordered in 4 * 3 * 2 * 1 = 24 ways and three in 6, so a lost or extra order
// stops the build. A text that appears twice in place of another would still pass.
static_assert(std::size(fxAOrderTexts) == 24 && std::size(fxBOrderTexts) == 6 && std::size(reverbHFCutoffs) == 17);

/// The effect word of each abbreviation in an order's text.
struct Abbreviation {
  // Compared with a whole piece between dashes, so it must match in case and length.
  std::string_view text;
  SynthPathItem word;
};
// Must cover each piece used in the order texts: chainOf skips a piece it doesn't find here, and
// the chain would come out shorter, with the later effects moved one position forward.
constexpr Abbreviation abbreviations[] = {
    {"DS", dist}, {"PH", phase}, {"SP", spectral}, {"EN", extra}, {"CHO", chorus}, {"DLY", delay}, {"REV", reverb},
};

/// An order's text read as its chain: "PH-SP-EN-DS" is [phase, spectral, extra, dist].
SynthPath chainOf(std::string_view text) {
  // Takes one piece off the front per turn. "DLY-REV-CHO" gives DLY and leaves "REV-CHO", then
  // gives REV and leaves "CHO", then gives CHO and leaves nothing. An empty text gives an empty
  // chain.
  SynthPath out;
  while (!text.empty()) {
    const auto dash = text.find('-');
    // On the last piece dash is npos, and substr then takes all that is left.
    const std::string_view piece = text.substr(0, dash);
    for (const auto& a : abbreviations) {
      if (a.text == piece) out.push_back(a.word);
    }
    // The test for npos is what ends the loop: npos + 1 wraps to 0, so substr would hand back the
    // same last piece forever.
    text = dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1);
  }
  return out;
}

// Keeps the sequence of the texts, so the chain at index n belongs to the stored order n.
std::vector<SynthPath> chainsOf(std::span<const std::string_view> texts) {
  std::vector<SynthPath> out;
  for (std::string_view text : texts) out.push_back(chainOf(text));
  return out;
}

constexpr SpanRecord fxOnOff = maxRecord(1);
constexpr SpanRecord fxHundred = maxRecord(100);
constexpr SpanRecord band = maxRecord(30, -15);

// Offsets count from the start of this block; in the voice image they lie 0x32 higher, so the
// reverb type at 39 is byte 89 there. Paths also leave out the leading fx, which the voice map
// adds. An effect's own values stay at fixed bytes whatever the order, while the switches at 2 to
// 8 go with positions: a new order gives the same switch to another effect.
constexpr ParmRecord fxRecords[] = {
    {.path = {i(0), seq}, .b = 0, .span = optsRecord(fxAOrderTexts)},
    {.path = {i(1), seq}, .b = 1, .span = optsRecord(fxBOrderTexts)},
    // Switches of the positions in the chain, whichever effect stands there.
    {.path = {i(0), part, i(0), on}, .b = 2, .span = fxOnOff},
    {.path = {i(0), part, i(1), on}, .b = 3, .span = fxOnOff},
    {.path = {i(0), part, i(2), on}, .b = 4, .span = fxOnOff},
    {.path = {i(0), part, i(3), on}, .b = 5, .span = fxOnOff},
    {.path = {i(1), part, i(0), on}, .b = 6, .span = fxOnOff},
    {.path = {i(1), part, i(1), on}, .b = 7, .span = fxOnOff},
    {.path = {i(1), part, i(2), on}, .b = 8, .span = fxOnOff},
    {.path = {i(1), balance}, .b = 9, .span = fxHundred},
    {.path = {dist, type}, .b = 10, .span = optsRecord(distTypes)},
    {.path = {dist, drive}, .b = 11, .span = fxHundred},
    {.path = {dist, level}, .b = 12, .span = fxHundred},
    {.path = {phase, manual}, .b = 13, .span = maxRecord(99)},
    {.path = {phase, rate}, .b = 14, .span = maxRecord(99)},
    {.path = {phase, depth}, .b = 15, .span = fxHundred},
    {.path = {phase, reson}, .b = 16, .span = fxHundred},
    {.path = {phase, mix}, .b = 17, .span = fxHundred},
    {.path = {spectral, i(0)}, .b = 18, .span = band},
    {.path = {spectral, i(1)}, .b = 19, .span = band},
    {.path = {spectral, i(2)}, .b = 20, .span = band},
    {.path = {spectral, i(3)}, .b = 21, .span = band},
    {.path = {spectral, i(4)}, .b = 22, .span = band},
    {.path = {spectral, i(5)}, .b = 23, .span = band},
    {.path = {spectral, skirt}, .b = 24, .span = maxRecord(4, 1)},
    {.path = {extra, sens}, .b = 25, .span = fxHundred},
    {.path = {extra, mix}, .b = 26, .span = fxHundred},
    {.path = {delay, mid, sp::time}, .b = 27, .span = maxRecord(125)},
    {.path = {delay, mid, level}, .b = 28, .span = fxHundred},
    {.path = {delay, left, sp::time}, .b = 29, .span = maxRecord(125)},
    {.path = {delay, left, level}, .b = 30, .span = fxHundred},
    {.path = {delay, right, sp::time}, .b = 31, .span = maxRecord(125)},
    {.path = {delay, right, level}, .b = 32, .span = fxHundred},
    {.path = {delay, feedback}, .b = 33, .span = maxRecord(98)},
    {.path = {chorus, rate}, .b = 34, .span = maxRecord(99)},
    {.path = {chorus, depth}, .b = 35, .span = fxHundred},
    {.path = {chorus, delay}, .b = 36, .span = maxRecord(99)},
    {.path = {chorus, feedback}, .b = 37, .span = maxRecord(98)},
    {.path = {chorus, level}, .b = 38, .span = fxHundred},
    {.path = {reverb, type}, .b = 39, .span = optsRecord(reverbTypes)},
    {.path = {reverb, pre}, .b = 40, .span = maxRecord(121)},
    {.path = {reverb, early}, .b = 41, .span = fxHundred},
    {.path = {reverb, hi, cutoff}, .b = 42, .span = optsRecord(reverbHFCutoffs)},
    {.path = {reverb, sp::time}, .b = 43, .span = fxHundred},
    {.path = {reverb, level}, .b = 44, .span = fxHundred},
};

}  // namespace

const OptionMap& fxAOrderOptions() {
  static const OptionMap map = jd800MakeOptions(fxAOrderTexts);
  return map;
}

const OptionMap& fxBOrderOptions() {
  static const OptionMap map = jd800MakeOptions(fxBOrderTexts);
  return map;
}

const OptionMap& distTypeOptions() {
  static const OptionMap map = jd800MakeOptions(distTypes);
  return map;
}

const OptionMap& reverbTypeOptions() {
  static const OptionMap map = jd800MakeOptions(reverbTypes);
  return map;
}

const OptionMap& reverbHFCutoffOptions() {
  static const OptionMap map = jd800MakeOptions(reverbHFCutoffs);
  return map;
}

// Built from the texts on the first call and kept for the life of the program, so the reference
// stays valid.
const std::vector<SynthPath>& fxAOrders() {
  static const std::vector<SynthPath> list = chainsOf(fxAOrderTexts);
  return list;
}

const std::vector<SynthPath>& fxBOrders() {
  static const std::vector<SynthPath> list = chainsOf(fxBOrderTexts);
  return list;
}

// Gives a copy of the chain, or nothing for an unknown group or an order past its table.
// fxChain(0, 8) is phase, spectral, extra, dist; fxChain(1, 6) is nothing, since group B ends at
// 5. Callers use the empty result for a stored byte that names no order.
std::optional<SynthPath> fxChain(int group, int order) {
  if (group != 0 && group != 1) return std::nullopt;
  const auto& orders = group == 0 ? fxAOrders() : fxBOrders();
  // Negative orders have to be caught before the cast below, which would turn -1 into a huge
  // index. The page passes -1 when the order is missing from its values.
  if (order < 0 || order >= static_cast<int>(orders.size())) return std::nullopt;
  return orders[static_cast<std::size_t>(order)];
}

const Parms& voiceFXParms() {
  static const Parms list = parmsFromRecords(fxRecords);
  return list;
}

const SingleWerkRef& voiceFXWerk() {
  // Randomizing draws every effect value; the block has no name.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      sysexWerk().singlePatchWerk("Voice FX", voiceFXParms(), {.size = VelkorAddress(0x2E), .start = VelkorAddress(0x32)}));
  return werk;
}

}  // namespace Velkor::JD800
