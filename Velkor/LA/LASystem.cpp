// The LA family's framing (model id 16, three address bytes), its value texts, and the system
// areas: the keyboards' 50 bytes at 10 00 00 and the D-110's master tune.

#include "Velkor/LA/LA.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::LA {

namespace {

using namespace zv::sp;
using zv::ParmRecord;
using zv::SpanRecord;

constexpr SpanRecord laSysReverbTime = zv::maxRecord(7, 1);
constexpr SpanRecord laSysReverbLevel = zv::maxRecord(7);
constexpr SpanRecord laSysReserve = zv::maxRecord(32);
constexpr SpanRecord laSysChannel = zv::optsRecord(laChannelTexts);

constexpr ParmRecord laSysHead[] = {
    {.path = {tune}, .b = 0, .span = zv::isoFRecord(&laMasterTuneIso, 127)},
    {.path = {reverb, type}, .b = 1, .span = zv::optsRecord(laReverbTypeTexts)},
    {.path = {reverb, zv::sp::time}, .b = 2, .span = laSysReverbTime},
    {.path = {reverb, level}, .b = 3, .span = laSysReverbLevel},
};
/// Part 1's block; parts 2-8 follow one byte further each.
constexpr ParmRecord laSysPart[] = {
    {.path = {reserve}, .b = 4, .span = laSysReserve},
    {.path = {channel}, .b = 13, .span = laSysChannel},
};
constexpr ParmRecord laSysRhythm[] = {
    {.path = {part, rhythm, reserve}, .b = 12, .span = laSysReserve},
    {.path = {part, rhythm, channel}, .b = 21, .span = laSysChannel},
};
constexpr ParmRecord laSysPartMix[] = {
    {.path = {level}, .b = 33, .span = zv::maxRecord(100)},
    {.path = {pan}, .b = 42, .span = zv::maxRecord(14, -7)},
};
constexpr ParmRecord laSysRhythmMix[] = {{.path = {part, rhythm, level}, .b = 41, .span = zv::maxRecord(100)}};

}  // namespace

const zv::VelkorSysexTrussWerk& laSysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x16}, 3);
  return werk;
}

const zv::Iso<float, float>& laMasterTuneIso() {
  // Three straight runs; the middle one climbs 5 Hz over 26 steps.
  static const zv::Iso<float, float> iso = zv::Miso::piecewise(
                                               {{0, 427.4f}, {7, 428.8f}, {8, 429.0f}, {34, 434.0f}, {35, 434.2f}, {127, 452.6f}}) >>
                                           zv::Miso::round(1);
  return iso;
}

const zv::Iso<float, std::string>& laKeyNoteIso() {
  static const zv::Iso<float, std::string> iso = zv::Miso::noteName("C-1");
  return iso;
}

const zv::Iso<float, std::string>& laSplitNoteIso() {
  static const zv::Iso<float, std::string> iso = zv::Miso::noteName("C2");
  return iso;
}

const zv::Parms& laSystemParms() {
  static const zv::Parms list = zv::parmsFromRecords(laSysHead)
                                << zv::Parms::prefix({part}, zv::Repeat{.count = 8, .bx = 1}, zv::parmsFromRecords(laSysPart))
                                << zv::parmsFromRecords(laSysRhythm);
  return list;
}

const zv::Parms& laKeyboardSystemParms() {
  static const zv::Parms list = laSystemParms()
                                << zv::Parms::prefix({part}, zv::Repeat{.count = 8, .bx = 1}, zv::parmsFromRecords(laSysPartMix))
                                << zv::parmsFromRecords(laSysRhythmMix);
  return list;
}

const zv::VelkorSinglePatchTrussWerk& laSystemWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "System", laKeyboardSystemParms(), {.size = zv::VelkorAddress(0x32), .start = laSystemStart, .initURL = Rsrc::syx("d10-system")});
  return werk;
}

const zv::VelkorSinglePatchTrussWerk& d110SystemWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "System", zv::Parms{laSystemParms().front()}, {.size = zv::VelkorAddress(0x01), .start = laSystemStart});
  return werk;
}

}  // namespace Velkor::LA
