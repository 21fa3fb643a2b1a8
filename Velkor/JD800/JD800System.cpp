// The JD-800's system block: master tune, the equaliser and the three effects that serve the
// whole instrument. 25 bytes at 02 00 00, sent whole as one message.

#include <memory>
#include <string_view>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JD800 {
namespace {

using namespace zv;
using namespace zv::sp;

// Lists of the system block: the voice's high cutoff list ends "Bypass", this one "BYPASS".
constexpr std::string_view systemReverbTypes[] = {"ROOM1", "ROOM2", "HALL1", "HALL2", "HALL3", "HALL4", "GATE", "REVERSE", "FLYING1", "FLYING2"};
// The position in the list is the stored value: 4 reads "1.25k" and 16 reads "BYPASS", the one
// entry that is no frequency. An entry put in the middle would rename every value after it.
constexpr std::string_view hfCutoffs[] = {"500", "630", "800", "1k",  "1.25k", "1.6k", "2k",    "2.5k",  "3.15k",
                                          "4k",  "5k",  "6.3k", "8k", "10k",   "12.5k", "16kHz", "BYPASS"};

// Stops the build when an entry is lost or added. It counts only, so two entries swapped would
// still pass.
static_assert(std::size(hfCutoffs) == 17);

// Stored as 0 or 1, for the three effects' switches.
constexpr SpanRecord systemOnOff = maxRecord(1);
// Stored and shown as 0-100, shared by the levels, the chorus depth and the reverb's early and
// time values. A change here reaches all of them.
constexpr SpanRecord systemHundred = maxRecord(100);
// The second number shifts only what is shown: stored 0-10 reads -5 to +5, so flat is a stored 5
// and not 0. The special setup's gains have a wider range and their own record.
constexpr SpanRecord systemEqGain = maxRecord(10, -5);

// The equaliser runs from high to low.
constexpr ParmRecord systemRecords[] = {
    {.path = {tune}, .b = 0, .span = maxRecord(100, -50)},
    {.path = {hi}, .b = 1, .span = systemEqGain},
    {.path = {mid}, .b = 2, .span = systemEqGain},
    {.path = {lo}, .b = 3, .span = systemEqGain},
    {.path = {chorus, on}, .b = 4, .span = systemOnOff},
    {.path = {delay, on}, .b = 5, .span = systemOnOff},
    {.path = {reverb, on}, .b = 6, .span = systemOnOff},
    {.path = {delay, mid, sp::time}, .b = 7, .span = maxRecord(125)},
    {.path = {delay, mid, level}, .b = 8, .span = systemHundred},
    {.path = {delay, left, sp::time}, .b = 9, .span = maxRecord(125)},
    {.path = {delay, left, level}, .b = 10, .span = systemHundred},
    {.path = {delay, right, sp::time}, .b = 11, .span = maxRecord(125)},
    {.path = {delay, right, level}, .b = 12, .span = systemHundred},
    {.path = {delay, feedback}, .b = 13, .span = maxRecord(98, -48)},
    {.path = {chorus, rate}, .b = 14, .span = maxRecord(99)},
    {.path = {chorus, depth}, .b = 15, .span = systemHundred},
    {.path = {chorus, delay}, .b = 16, .span = maxRecord(99)},
    // Unlike the delay's, shown as stored.
    {.path = {chorus, feedback}, .b = 17, .span = maxRecord(98)},
    {.path = {chorus, level}, .b = 18, .span = systemHundred},
    {.path = {reverb, type}, .b = 19, .span = optsRecord(systemReverbTypes)},
    {.path = {reverb, pre}, .b = 20, .span = maxRecord(121)},
    {.path = {reverb, early}, .b = 21, .span = systemHundred},
    {.path = {reverb, hi, cutoff}, .b = 22, .span = optsRecord(hfCutoffs)},
    {.path = {reverb, sp::time}, .b = 23, .span = systemHundred},
    {.path = {reverb, level}, .b = 24, .span = systemHundred},
};

}  // namespace

// Built on the first call and then shared, so callers may keep the reference. The records fill
// bytes 0-24 without a gap, one parameter to a byte.
const Parms& systemParms() {
  static const Parms list = parmsFromRecords(systemRecords);
  return list;
}

const SingleWerkRef& systemWerk() {
  // The size 0x19 is 25, one more than the last byte used in the records. A parameter added at
  // byte 25 would lie outside the block until the size is raised too.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "System", systemParms(), {.size = VelkorAddress(0x19), .start = VelkorAddress(0x20000), .initURL = Rsrc::syx("jd800-system")}));
  return werk;
}

}  // namespace Velkor::JD800
