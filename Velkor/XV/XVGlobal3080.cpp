// The XV-3080's system blocks, which the XV-5080 shares: "Global Common" (30 bytes) and the
// "Global Part" scale tuning of each of 32 parts, and the control-source list of the family's
// global blocks.

#include <memory>
#include <string>
#include <string_view>

#include "Velkor/XV/XVGlobal.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV3080 {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr std::string_view modes[] = {"Perform", "Patch", "GM1", "GM2", "GS"};
constexpr std::string_view mixes[] = {"Mix", "Parallel"};
constexpr std::string_view clockSrcs[] = {"Int", "MIDI"};
// "Off" follows the sixteen channels as value 16. Only the performance channel uses this list; the
// patch channel is a plain 0 to 15 shown as 1 to 16.
constexpr std::string_view channelsOrOff[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "Off"};

// Passing noValue for both ends sets no explicit limits on the parameter.
constexpr SpanRecord full = rngRecord(noValue, noValue);
constexpr SpanRecord onOff = maxRecord(1);

// Tuning takes four bytes, 1 to 4, and tempo two, 22 and 23. Their maxima, 2024 and 250, exceed
// the 127 that one MIDI data byte can hold.
constexpr auto tunePieces = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(1));
constexpr auto tempoPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(22));

// Displayed values are the stored ones plus the offset: tune 24 reads -1000, 1024 reads 0 and 2024
// reads +1000, while key shift 40 to 88 reads -24 to +24. The table stops at tempo because bytes
// 24 to 27 belong to the control sources.
constexpr ParmRecord commonHead[] = {
    {.path = {mode}, .b = 0, .span = optsRecord(modes)},
    {.path = {tune}, .b = 1, .span = rngRecord(24, 2024, -1024), .pack = splitRecord(tunePieces)},
    {.path = {key, shift}, .b = 5, .span = rngRecord(40, 88, -64)},
    {.path = {level}, .b = 6, .span = full},
    {.path = {scale, tune}, .b = 7, .span = onOff},
    {.path = {patch, remain}, .b = 8, .span = onOff},
    {.path = {mix}, .b = 9, .span = optsRecord(mixes)},
    {.path = {fx}, .b = 10, .span = onOff},
    {.path = {chorus}, .b = 11, .span = onOff},
    {.path = {reverb}, .b = 12, .span = onOff},
    {.path = {perf, channel}, .b = 13, .span = optsRecord(channelsOrOff)},
    {.path = {perf, bank, hi}, .b = 14, .span = full},
    {.path = {perf, bank, lo}, .b = 15, .span = full},
    {.path = {perf, pgm, number}, .b = 16, .span = full},
    {.path = {patch, channel}, .b = 17, .span = maxRecord(15, 1)},
    {.path = {patch, bank, hi}, .b = 18, .span = full},
    {.path = {patch, bank, lo}, .b = 19, .span = full},
    {.path = {patch, pgm, number}, .b = 20, .span = full},
    {.path = {sp::clock, src}, .b = 21, .span = optsRecord(clockSrcs)},
    {.path = {tempo}, .b = 22, .span = rngRecord(20, 250), .pack = splitRecord(tempoPieces)},
};
constexpr ParmRecord commonTail[] = {
    {.path = {rcv, pgmChange}, .b = 28, .span = onOff},
    {.path = {rcv, bank}, .b = 29, .span = onOff},
};
// The record has no path; the prefix that repeats it supplies `scale/tune` and the note number. A
// stored 64 reads 0.
constexpr ParmRecord scaleNote[] = {{.b = 0, .span = rngRecord(noValue, noValue, -64)}};

}  // namespace

const Parms& globalCommonParms() {
  // The four sources are one byte apart from byte 24, filling 24 to 27 between the tempo and the
  // tail at 28. The tail ends at byte 29, which fits the block size of 0x1E.
  static const Parms list = parmsFromRecords(commonHead) << Parms::prefix({ctrl}, 4, VelkorAddress(1), &XV::xvGlobalCtrlSourceBlock)
                                                         << parmsFromRecords(commonTail);
  return list;
}

const Parms& globalPartParms() {
  static const Parms list = Parms::prefix({scale, tune}, 12, VelkorAddress(1), parmsFromRecords(scaleNote));
  return list;
}

const XV::SingleWerkRef& globalCommonWerk() {
  static const XV::SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      XV::sysexWerk().singlePatchWerk("Global Common", globalCommonParms(), {.size = VelkorAddress(0x1E), .start = VelkorAddress(0)}));
  return werk;
}

const XV::SingleWerkRef& globalPartWerk() {
  // The start address is that of part 0; globalPartEntry places the same werk at each part's own
  // address.
  static const XV::SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      XV::sysexWerk().singlePatchWerk("Global Part", globalPartParms(), {.size = VelkorAddress(0x0C), .start = VelkorAddress(0x1000)}));
  return werk;
}

VelkorAddressMapEntry<VelkorSinglePatchTrussWerk> globalPartEntry(int n) {
  // Part 1, for example, lies at 11 00.
  return {{part, i(n)}, VelkorAddress(0x1000) + VelkorAddress(0x0100) * n, *globalPartWerk()};
}

}  // namespace Velkor::XV3080

namespace Velkor::XV {

using namespace zv;

const OptionMap& xvGlobalCtrlSourceOptions() {
  static const OptionMap map = [] {
    OptionMap out{{0, "Off"}};
    // CC 32 is the bank select LSB, which no controller may stand in for.
    for (int cc = 1; cc <= 95; ++cc) {
      // Keys are the stored values, not positions in the menu, so leaving out 32 does not move the
      // rest: 33 is still "CC 33".
      if (cc != 32) out.emplace(cc, "CC " + std::to_string(cc));
    }
    out.emplace(96, "Bend");
    out.emplace(97, "Aftertouch");
    return out;
  }();
  return map;
}

// Both arguments are ignored: each copy is described at byte 24, and the prefix call in
// globalCommonParms shifts it by its index. Adding the offset here as well would count it twice.
Parms xvGlobalCtrlSourceBlock(int, VelkorAddress) {
  return Parms{Parm::make(std::nullopt, {sp::src}, 24, std::nullopt, std::nullopt, {}, std::nullopt,
                          ParmSpan::options(xvGlobalCtrlSourceOptions()))};
}

}  // namespace Velkor::XV
