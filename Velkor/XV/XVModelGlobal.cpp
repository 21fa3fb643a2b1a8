// The system settings of the XV-2020, XV-3080 and XV-5050: the XV-5050's "Global Common" and
// four-band "Global Eq", and each model's global object. The XV-2020 keeps only the XV-5050's
// common block; the XV-3080 its own common block and the scale tuning of 32 parts.

#include <memory>
#include <string_view>
#include <vector>

#include "Velkor/Rsrc.h"
#include "Velkor/XV/XVGlobal.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV5050 {
namespace {

using namespace zv;
using namespace zv::sp;

// Constant records give each parameter a path, a byte offset and a span; the list functions expand
// the repeated ones, the block functions wrap the lists with a size and start address, and the
// global objects place the blocks in an address map. The XV-2020 reuses the XV-5050's common
// block, so a change to its records reaches both models.
constexpr std::string_view mixes[] = {"Mix", "Parallel"};
// The position is the stored value: 0 is channel 1 and 16 is "Off".
constexpr std::string_view channelsOrOff[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "Off"};
constexpr std::string_view clockSrcs[] = {"Int", "MIDI", "USB"};
constexpr std::string_view loFreqs[] = {"200", "400"};
constexpr std::string_view hiFreqs[] = {"2000", "4000", "8000"};

constexpr SpanRecord full = rngRecord(noValue, noValue);
constexpr SpanRecord onOff = maxRecord(1);
// Stored 0 to 30 with an offset of -15: 0 stands for -15, 15 for 0 and 30 for +15.
constexpr SpanRecord gainSpan = rngRecord(0, 30, -15);

// The wide values spread over their parameter number of nibble bytes, most significant first.
constexpr ParmRecord commonHead[] = {
    {.path = {tune}, .b = 0, .p = 4, .span = rngRecord(24, 2024, -1024)},
    {.path = {key, shift}, .b = 4, .span = rngRecord(40, 88, -64)},
    {.path = {level}, .b = 5, .span = full},
    {.path = {scale, tune}, .b = 6, .span = onOff},
    {.path = {patch, remain}, .b = 7, .span = onOff},
    {.path = {mix}, .b = 8, .span = optsRecord(mixes)},
    {.path = {perf, channel}, .b = 9, .span = optsRecord(channelsOrOff)},
    {.path = {patch, channel}, .b = 11, .span = maxRecord(15, 1)},
};
// One record without a path stands for all twelve notes; globalCommonParms supplies the path and
// the step.
constexpr ParmRecord scaleNote[] = {{.b = 12, .span = rngRecord(noValue, noValue, -64)}};
// Tempo takes bytes 31 and 32, so 120, hex 78, is stored as 07 08. Its maximum of 250 still fits
// two nibbles.
constexpr ParmRecord commonTail[] = {
    {.path = {rcv, pgmChange}, .b = 28, .span = onOff},
    {.path = {rcv, bank}, .b = 29, .span = onOff},
    {.path = {sp::clock, src}, .b = 30, .span = optsRecord(clockSrcs)},
    {.path = {tempo}, .b = 31, .p = 2, .span = rngRecord(20, 250)},
};

constexpr ParmRecord eqSwitch[] = {{.path = {on}, .b = 0, .span = onOff}};
// Offsets of the first band; they start at 1 because byte 0 is the switch.
constexpr ParmRecord eqBand[] = {
    {.path = {lo, freq}, .b = 1, .span = optsRecord(loFreqs)},
    {.path = {lo, gain}, .b = 2, .span = gainSpan},
    {.path = {hi, freq}, .b = 3, .span = optsRecord(hiFreqs)},
    {.path = {hi, gain}, .b = 4, .span = gainSpan},
};

}  // namespace

const Parms& globalCommonParms() {
  // Note k lands at byte 12 + k, so the scale fills 12 to 23. The tail starts at 28, which leaves
  // 24 to 27 for the four controller sources.
  static const Parms list = parmsFromRecords(commonHead) << Parms::prefix({scale, tune}, 12, VelkorAddress(1), parmsFromRecords(scaleNote))
                                                         << Parms::prefix({ctrl}, 4, VelkorAddress(1), &XV::xvGlobalCtrlSourceBlock)
                                                         << parmsFromRecords(commonTail);
  return list;
}

const Parms& globalEqParms() {
  // A step of 4 matches the four bytes of a band, so the fourth band starts at 13 and ends at 16.
  static const Parms list = parmsFromRecords(eqSwitch) << Parms::prefix(SynthPath{}, 4, VelkorAddress(4), parmsFromRecords(eqBand));
  return list;
}

const XV::SingleWerkRef& globalCommonWerk() {
  // The size 0x21 is 33 bytes, just enough for the second tempo byte at 32. A parameter placed
  // after it needs a larger size.
  static const XV::SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      XV::sysexWerk().singlePatchWerk("Global Common", globalCommonParms(), {.size = VelkorAddress(0x21), .start = VelkorAddress(0)}));
  return werk;
}

const XV::SingleWerkRef& globalEqWerk() {
  // One switch byte and four bands of four bytes make 17, hex 11. The start is the same offset
  // that globalWerk gives this block in its map, and the two have to agree.
  static const XV::SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      XV::sysexWerk().singlePatchWerk("Global Eq", globalEqParms(), {.size = VelkorAddress(0x11), .start = VelkorAddress(0x0200)}));
  return werk;
}

const XV::MultiWerkRef& globalWerk() {
  // Map offsets count from the object's start, so the EQ block lies at 02 00 02 00.
  static const XV::MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(XV::sysexWerk().multiPatchWerk(
      "Global",
      {{{common}, VelkorAddress(0), *globalCommonWerk()}, {{eq}, VelkorAddress(0x0200), *globalEqWerk()}},
      {.start = VelkorAddress(0x02000000), .initURL = Rsrc::syx("xv5050-global")}));
  return werk;
}

}  // namespace Velkor::XV5050

namespace Velkor::XV2020 {

using namespace zv;

// With no `eq` entry in the map, this model has no EQ data, and its page accordingly shows the
// common page alone.
const XV::MultiWerkRef& globalWerk() {
  static const XV::MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(
      XV::sysexWerk().multiPatchWerk("Global", {{{sp::common}, VelkorAddress(0), *XV5050::globalCommonWerk()}},
                                     {.start = VelkorAddress(0x02000000), .initURL = Rsrc::syx("xv2020-global")}));
  return werk;
}

}  // namespace Velkor::XV2020

namespace Velkor::XV3080 {

using namespace zv;

const XV::MultiWerkRef& globalWerk() {
  static const XV::MultiWerkRef werk = [] {
    // The unqualified name is this model's own common block; the XV-5050's would need its
    // namespace, as in the XV-2020 function above.
    std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{{{sp::common}, VelkorAddress(0), *globalCommonWerk()}};
    // The common entry and 32 parts make 33 entries. Unlike the other two models, this object
    // starts at address 0.
    for (int n = 0; n < 32; ++n) map.push_back(globalPartEntry(n));
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        XV::sysexWerk().multiPatchWerk("Global", std::move(map), {.start = VelkorAddress(0), .initURL = Rsrc::syx("xv3080-global")}));
  }();
  return werk;
}

}  // namespace Velkor::XV3080
