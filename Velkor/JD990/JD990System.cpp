// The JD-990 system record (38 bytes at 00 00 00 00) and the settings the application keeps for
// each JD-990 it talks to. Records only; the runtime lists are made from them once, on first use.

#include <string>
#include <string_view>

#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JD990 {

namespace Miso = zv::Miso;
using TextCheck = Miso::SwitcherCheck<std::string>;

namespace {

using namespace zv;
using namespace zv::sp;

/// Channel values 0-15 read 1-16; the values above them name something else.
TextIso channelIso(std::vector<TextCheck> specials) { return Miso::switcher(std::move(specials), Miso::a(1) >> Miso::str("%g")); }

// Each name's place in its list is its stored value, so a mode byte of 2 reads "Rhythm". Inserting
// or moving a name changes how records already stored are read.
constexpr std::string_view modes[] = {"Patch", "Performance", "Rhythm"};
constexpr std::string_view textStyles[] = {"Type 1", "Type 2"};
constexpr std::string_view rhythmOuts[] = {"Key Out", "All Mix"};
constexpr std::string_view startModes[] = {"Last Set", "Default"};
constexpr std::string_view previewModes[] = {"Single", "Chord"};

constexpr SpanRecord onOff = maxRecord(1);
// Stored 0 to 10 is shown with 5 taken off: 0 reads -5, 5 reads 0 and 10 reads 5.
constexpr SpanRecord systemEqGain = maxRecord(10, -5);

// One byte a record, without a gap from 0x00 to 0x1D. The eight preview bytes start right after,
// at 30 (0x1E), so an entry added at the end here would collide with them. The channel entries
// hold the address of a function rather than a display map, because this table is constexpr and
// the maps are only made at run time. The maximum beside each address must match the highest
// special value of its map: 17, 18 and 16.
constexpr ParmRecord systemRecords[] = {
    {.path = {mode}, .b = 0x00, .span = optsRecord(modes)},
    {.path = {tune}, .b = 0x01, .span = maxRecord(100, -50)},
    {.path = {contrast}, .b = 0x02, .span = maxRecord(7, 1)},
    {.path = {text, style}, .b = 0x03, .span = optsRecord(textStyles)},
    {.path = {rhythm, out}, .b = 0x04, .span = optsRecord(rhythmOuts)},
    {.path = {patch, remain}, .b = 0x05, .span = onOff},
    {.path = {start, mode}, .b = 0x06, .span = optsRecord(startModes)},
    {.path = {tone, ctrl, src, i(0)}, .b = 0x07, .span = onOff},
    {.path = {tone, ctrl, src, i(1)}, .b = 0x08, .span = onOff},
    {.path = {fx, ctrl, src, i(0)}, .b = 0x09, .span = onOff},
    {.path = {fx, ctrl, src, i(1)}, .b = 0x0A, .span = onOff},
    {.path = {fx, chorus, on}, .b = 0x0B, .span = onOff},
    {.path = {fx, delay, on}, .b = 0x0C, .span = onOff},
    {.path = {fx, reverb, on}, .b = 0x0D, .span = onOff},
    {.path = {fx, i(0), on}, .b = 0x0E, .span = onOff},
    {.path = {patch, channel}, .b = 0x0F, .span = isoSRecord(&jd990PatchChannelIso, 17)},
    {.path = {rhythm, channel}, .b = 0x10, .span = isoSRecord(&jd990RhythmChannelIso, 18)},
    {.path = {ctrl, channel}, .b = 0x11, .span = isoSRecord(&jd990CtrlChannelIso, 16)},
    {.path = {rcv, pgmChange}, .b = 0x12, .span = onOff},
    {.path = {rcv, volume}, .b = 0x13, .span = onOff},
    {.path = {rcv, bend}, .b = 0x14, .span = onOff},
    {.path = {rcv, aftertouch}, .b = 0x15, .span = onOff},
    {.path = {rcv, mod}, .b = 0x16, .span = onOff},
    {.path = {rcv, breath}, .b = 0x17, .span = onOff},
    {.path = {rcv, expression}, .b = 0x18, .span = onOff},
    {.path = {rcv, foot}, .b = 0x19, .span = onOff},
    {.path = {eq, hi}, .b = 0x1A, .span = systemEqGain},
    {.path = {eq, mid}, .b = 0x1B, .span = systemEqGain},
    {.path = {eq, lo}, .b = 0x1C, .span = systemEqGain},
    {.path = {preview, mode}, .b = 0x1D, .span = optsRecord(previewModes)},
};

}  // namespace

// Two choices sit above the sixteen channels, so the record allows 0 to 17: 15 reads 16, 16 reads
// "Part" and 17 reads "Off".
const TextIso& jd990PatchChannelIso() {
  static const TextIso iso = channelIso({TextCheck::int_(16, "Part"), TextCheck::int_(17, "Off")});
  return iso;
}

// "Off" is 18 here because two other choices come before it. The three channel maps cannot stand
// in for one another: 16 reads "Patch" here, "Part" for the patch channel and "Off" for the
// control channel.
const TextIso& jd990RhythmChannelIso() {
  static const TextIso iso = channelIso({TextCheck::int_(16, "Patch"), TextCheck::int_(17, "Part 8"), TextCheck::int_(18, "Off")});
  return iso;
}

const TextIso& jd990CtrlChannelIso() {
  static const TextIso iso = channelIso({TextCheck::int_(16, "Off")});
  return iso;
}

// Zero is caught before the subtraction; without that it would reach the note naming as -1. A
// stored 1 arrives there as 0 and 88 as 87, which makes 88 keys.
const TextIso& jd990PreviewNoteIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(0, "Off")}, Miso::a(-1) >> Miso::noteName("A0"));
  return iso;
}

// The list pairs each note with its velocity, but the bytes are grouped: notes at 30 to 33,
// velocities at 34 to 37. For n = 2 the pair sits at bytes 32 and 36.
const Parms& jd990PreviewParms() {
  static const Parms list = [] {
    Parms out;
    for (int n = 0; n < 4; ++n) {
      out.push_back(Parm::make(std::nullopt, {preview, note, i(n)}, 30 + n, std::nullopt, std::nullopt, {}, std::nullopt,
                               ParmSpan::isoS(jd990PreviewNoteIso(), 88)));
      // A velocity starts at 1; a preview note is turned off through its own value 0.
      out.push_back(Parm::make(std::nullopt, {preview, velo, i(n)}, 34 + n, std::nullopt, std::nullopt, {}, std::nullopt,
                               ParmSpan::rng(IntRange{1, 127})));
    }
    return out;
  }();
  return list;
}

// Thirty table records and eight preview parameters together cover bytes 0 to 37.
const Parms& jd990SystemParms() {
  static const Parms list = parmsFromRecords(systemRecords) << jd990PreviewParms();
  return list;
}

const SingleWerkRef& jd990SystemWerk() {
  // The size 0x26 is 38, one past the last velocity byte, 37. It is written by hand and must
  // change with the parameter list.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jd990SysexWerk().singlePatchWerk(
      "Global", jd990SystemParms(), {.size = VelkorAddress(0x26), .start = VelkorAddress(0), .initURL = Rsrc::syx("jd990-system")}));
  return werk;
}

const Parms& jd990SettingsParms() {
  // The device ID is stored as 16 to 31 and shown one higher, as 17 to 32. The numbers 0, 1 and 2
  // belong to the settings alone and do not refer to bytes of the system record.
  static const Parms list{
      Parm::make(std::nullopt, {deviceId}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::rng(IntRange{16, 31}, 1)),
      Parm::make(std::nullopt, {pcm}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(SOJD80Card::cardNameOptions())),
      Parm::make(std::nullopt, {extra}, 2, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(SRJVBoard::boardNameOptions())),
  };
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& jd990SettingsTruss() {
  static const std::shared_ptr<const JSONPatchTruss> truss =
      std::make_shared<const JSONPatchTruss>("Settings", jd990SettingsParms().parms(), Rsrc::syx("jd990-settings"));
  return truss;
}

}  // namespace Velkor::JD990
