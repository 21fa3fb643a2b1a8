// The XV-5080's system settings: the XV-3080's common and part blocks with an eight-band output
// EQ between them.

#include "Velkor/XV/XVGlobal.h"

#include <memory>
#include <string_view>
#include <vector>

#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr std::string_view loFreqs[] = {"200", "400"};
constexpr std::string_view hiFreqs[] = {"2000", "4000", "8000"};
// The third argument shifts the displayed value: a stored 0 reads -15, 15 reads 0 and 30 reads
// +15.
constexpr SpanRecord gainSpan = rngRecord(0, 30, -15);

constexpr ParmRecord eqSwitch[] = {{.path = {on}, .b = 0x00, .span = maxRecord(1)}};
// Offsets are those of band 0 and start at 1, because byte 0 holds the switch.
constexpr ParmRecord eqBand[] = {
    {.path = {lo, freq}, .b = 0x01, .span = optsRecord(loFreqs)},
    {.path = {lo, gain}, .b = 0x02, .span = gainSpan},
    {.path = {hi, freq}, .b = 0x03, .span = optsRecord(hiFreqs)},
    {.path = {hi, gain}, .b = 0x04, .span = gainSpan},
};

}  // namespace

const Parms& xv5080GlobalEqParms() {
  // Each band is moved by 4 bytes. The last value, high gain of band 7, lies at 4 + 7 × 4 = 32,
  // the final byte of the 0x21 declared for the block. A further band or field needs a larger size
  // there.
  static const Parms list = parmsFromRecords(eqSwitch) << Parms::prefix(SynthPath{}, 8, VelkorAddress(4), parmsFromRecords(eqBand));
  return list;
}

const SingleWerkRef& xv5080GlobalEqWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      sysexWerk().singlePatchWerk("Global Eq", xv5080GlobalEqParms(), {.size = VelkorAddress(0x21), .start = VelkorAddress(0x0200)}));
  return werk;
}

const MultiWerkRef& xv5080GlobalWerk() {
  static const MultiWerkRef werk = [] {
    // The address given for `eq` repeats the start in its own werk; the two have to be changed
    // together.
    std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{
        {{common}, VelkorAddress(0x0000), *XV3080::globalCommonWerk()},
        {{eq}, VelkorAddress(0x0200), *xv5080GlobalEqWerk()},
    };
    // Parts run from 10 00 to 2F 00, clear of the common and EQ blocks below them.
    for (int n = 0; n < 32; ++n) map.push_back(XV3080::globalPartEntry(n));
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        sysexWerk().multiPatchWerk("Global", std::move(map), {.start = VelkorAddress(0), .initURL = Rsrc::syx("xv5080-global")}));
  }();
  return werk;
}

}  // namespace Velkor::XV
