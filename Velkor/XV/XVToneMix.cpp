// The voice's tone mix: how the four tones pair into structures and where on the keyboard and
// velocity range each sounds. Also the wave-group menus of the expansion boards.

#include <string>
#include <string_view>
#include <vector>

#include "Velkor/Rsrc.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

// The position in the list is the stored value, so "+12" is 2. Reordering the entries would change
// what existing patches show.
constexpr std::string_view boosters[] = {"0", "+6", "+12", "+18"};
constexpr std::string_view veloCtrls[] = {"Off", "On", "Random"};

// Sets no limit at either end, unlike the velocity limits below, which are held to 1-127.
constexpr SpanRecord toneMixFullSpan = rngRecord(noValue, noValue);
// Stands in for the span made at run time: the structure pictures.
constexpr SpanRecord toneMixLaterSpan = toneMixFullSpan;

constexpr ParmRecord head[] = {
    {.path = {structure, i(0)}, .b = 0x00, .span = toneMixLaterSpan},
    {.path = {booster, i(0)}, .b = 0x01, .span = optsRecord(boosters)},
    {.path = {structure, i(1)}, .b = 0x02, .span = toneMixLaterSpan},
    {.path = {booster, i(1)}, .b = 0x03, .span = optsRecord(boosters)},
    {.path = {velo}, .b = 0x04, .span = optsRecord(veloCtrls)},
};

// Offsets are those of tone 0 within the whole block, not within a tone: nine bytes from 0x05 to
// 0x0D, right after the five bytes of `head`.
constexpr ParmRecord toneRow[] = {
    {.path = {on}, .b = 0x05, .span = maxRecord(1)},
    {.path = {key, lo}, .b = 0x06, .span = isoSRecord(&xvKeyNameIso, 127)},
    {.path = {key, hi}, .b = 0x07, .span = isoSRecord(&xvKeyNameIso, 127)},
    {.path = {key, fade, lo}, .b = 0x08, .span = toneMixFullSpan},
    {.path = {key, fade, hi}, .b = 0x09, .span = toneMixFullSpan},
    {.path = {velo, lo}, .b = 0x0A, .span = rngRecord(1, 127)},
    {.path = {velo, hi}, .b = 0x0B, .span = rngRecord(1, 127)},
    {.path = {velo, fade, lo}, .b = 0x0C, .span = toneMixFullSpan},
    {.path = {velo, fade, hi}, .b = 0x0D, .span = toneMixFullSpan},
};

}  // namespace

// The table above stores this function's address, not its result, which lets the table be
// constexpr while the names are made on first use.
const Iso<float, std::string>& xvKeyNameIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C-1", true);
  return iso;
}

// File numbers start at 1 and values at 0: value 0 shows "xv-struct-1.pdf" and value 9
// "xv-struct-10.pdf". The order must therefore stay as it is.
const std::vector<std::string>& xvStructureImageNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int k = 1; k <= 10; ++k) out.push_back("xv-struct-" + std::to_string(k) + ".pdf");
    return out;
  }();
  return names;
}

const Parms& xvVoiceToneMixParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(head);
    const ParmSpan structures = ParmSpan::opts(xvStructureImageNames(), rsrcFolder());
    for (auto& p : out) {
      // Matches both `structure/0` and `structure/1` and replaces their placeholder span. Reading
      // element 0 needs a non-empty path, which every entry of `head` has.
      if (p.path[0] == structure) p.span = structures;
    }
    // Four copies of the row, nine bytes apart: tone 3 starts at 0x05 + 27 = 0x20 and ends at
    // 0x28.
    return std::move(out) << Parms::prefix({tone}, 4, VelkorAddress(9), parmsFromRecords(toneRow));
  }();
  return list;
}

// Pins every tone on over the full key and velocity range, so that no tone is silenced by a random
// zone. The second structure, the boosters and `velo` are not among the fixed values.
SynthPathInts xvToneMixRandomValues() {
  SynthPathInts values{{{structure, i(0)}, 0}};
  for (int n = 0; n < 4; ++n) {
    const SynthPath t{tone, i(n)};
    values.set(t + SynthPath{on}, 1);
    values.set(t + SynthPath{key, lo}, 0);
    values.set(t + SynthPath{key, hi}, 127);
    // Velocity limits start at 1, the bottom of their span, where key limits start at 0.
    values.set(t + SynthPath{velo, lo}, 1);
    values.set(t + SynthPath{velo, hi}, 127);
    // The `fade` inside the braces is still the path element; the loop variable of that name
    // exists only in the body.
    for (const auto& fade : {SynthPath{key, fade, lo}, SynthPath{key, fade, hi}, SynthPath{velo, fade, lo}, SynthPath{velo, fade, hi}}) {
      values.set(t + fade, 0);
    }
  }
  return values;
}

const SingleWerkRef& xvVoiceToneMixWerk() {
  // Size 0x29 is 41 bytes, 5 for the head and 4 × 9 for the tones. It has to grow with either
  // table.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "Voice Tone Mix", xvVoiceToneMixParms(),
      {.size = VelkorAddress(0x29), .start = VelkorAddress(0x1000), .randomize = &xvToneMixRandomValues}));
  return werk;
}

// ---- Wave groups ----

const OptionMap& xvSRJVBoardOptions() {
  // The offset of 100 keeps these keys apart from 0 and 1 and, as long as ids stay below 100, from
  // the SRX keys at 200 and up. Board id 5 gets key 105.
  static const OptionMap map = boardOptions<SRJVBoard>(
      SRJVBoard::boards(), [](int id, const SRJVBoard& board) { return OptionMap{{100 + id, "SRJV: " + board.name()}}; });
  return map;
}

const OptionMap& xvSRXBoardOptions() {
  static const OptionMap map = boardOptions<SRXBoard>(
      SRXBoard::boards(), [](int id, const SRXBoard& board) { return OptionMap{{200 + id, "SRX: " + board.name()}}; });
  return map;
}

const OptionMap& xvBoardOffInternalOptions() {
  static const OptionMap map{{0, "Off"}, {1, "Internal"}};
  return map;
}

const OptionMap& xvSRXWaveGroupOptions() {
  static const OptionMap map = [] {
    // Copies the shared base map, so adding boards leaves the original with its two entries.
    OptionMap out = xvBoardOffInternalOptions();
    for (const auto& [key, name] : xvSRXBoardOptions()) out[key] = name;
    return out;
  }();
  return map;
}

}  // namespace Velkor::XV
