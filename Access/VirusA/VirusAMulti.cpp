// The Virus A multi: its tempo, delay and 16 parts in the 256-byte body, what an edit sends, and
// the bank of 128 multis.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusA/VirusATexts.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;
using MultiFn = MidiTransformFn<SinglePatchTruss>;

namespace {

// Holds the multi's layout as two tables, one for the common settings and one for a single part,
// which virusAMultiParms repeats for 16 parts. An edit reaches vmParamChange, which picks one of
// three forms: the whole dump, a delay or clock command from its own map, or a part command. Whole
// multis are sent to the edit buffer by virusMultiToMidi and to a bank slot by virusMultiSlotSyx,
// which differ only in their header bytes.
constexpr int vmThrottle = 100;
constexpr int vmCoalesce = 8;
constexpr int vmWait = 10;
constexpr int vmNameStart = 4;
constexpr int vmNameLength = 10;
constexpr int vmPartCount = 16;
// Part edits are multi edits (72) but the effect send is on the single's page A (70).
constexpr std::uint8_t vmPartCommand = 0x72;
constexpr std::uint8_t vmFxCommand = 0x70;

// Keeps the low eight bits without a range check, so callers must pass values that already fit.
std::uint8_t vmByte(int v) { return static_cast<std::uint8_t>(v); }

// Here b is the place in the body and p the number used in an edit command. Passing noValue for p
// makes vmParamChange fall back to b unless an earlier test has settled the path.
constexpr ParmRecord vmRow(PathRecord path, int b, int p, SpanRecord span = {}, int bit = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.bitLo = bit;
  r.span = span;
  return r;
}

constexpr std::array<std::string_view, 4> vmBankTexts{"A", "B", "C", "D"};
constexpr std::array<std::string_view, 2> vmPriorityTexts{"Low", "High"};

constexpr SpanRecord vmBi = rngRecord(noValue, noValue, -64);
constexpr SpanRecord vmSwitch = maxRecord(1);
constexpr SpanRecord vmNote = isoSRecord(&virusNoteNameIso, 127);
constexpr SpanRecord vmOut = optsRecord(Texts::output);

// clang-format off
constexpr ParmRecord vmCommonRows[] = {
    vmRow({sp::clock}, 15, noValue, rngRecord(noValue, noValue, 63)),
    vmRow({delay, sp::time}, 17, noValue, isoSRecord(&virusDelayTimeIso, 127)),
    vmRow({delay, feedback}, 18, noValue),
    vmRow({delay, rate}, 19, noValue),
    vmRow({delay, depth}, 20, noValue),
    vmRow({delay, shape}, 21, noValue, optsRecord(Texts::lfoShape)),
    vmRow({delay, out}, 22, noValue, vmOut),
    vmRow({delay, sp::clock}, 23, noValue, optsRecord(Texts::delayClock)),
    vmRow({delay, color}, 24, noValue, vmBi),
};

// The byte numbers are those of the first part; the edit numbers are the same for all parts, since
// the command names the part separately. The last five rows share byte 240 by bit, yet each has
// its own edit number, so a switch is sent without its neighbours.
constexpr ParmRecord vmPartRows[] = {
    vmRow({bank}, 32, 32, optsRecord(vmBankTexts)),
    vmRow({pgm}, 48, 33),
    vmRow({channel}, 64, 34, maxRecord(15, 1)),
    vmRow({key, lo}, 80, 35, vmNote),
    vmRow({key, hi}, 96, 36, vmNote),
    vmRow({transpose}, 112, 37, vmBi),
    vmRow({detune}, 128, 38, vmBi),
    vmRow({volume}, 144, 39, vmBi),
    vmRow({innit, volume}, 160, 40, isoSRecord(&virusOffIso, 127)),
    vmRow({out}, 176, 41, vmOut),
    vmRow({fx}, 192, 113),
    vmRow({on}, 240, 72, vmSwitch, 0),
    vmRow({rcv, volume}, 240, 73, vmSwitch, 1),
    vmRow({hold}, 240, 74, vmSwitch, 2),
    vmRow({priority}, 240, 77, optsRecord(vmPriorityTexts), 5),
    vmRow({rcv, pgmChange}, 240, 78, vmSwitch, 6),
};
// clang-format on

std::optional<std::pair<ToMidiFn<Bytes>, int>> vmParamChange(const SynthPath& path, const Parm* parm, int value) {
  const auto& dumps = virusMultiDumpPaths();
  // This must come first: delay out has a byte but no edit number, so further down it would go out
  // as a part command with number 22. Sending the whole multi replaces that.
  if (std::find(dumps.begin(), dumps.end(), path) != dumps.end()) return std::make_pair(virusMultiToMidi(), vmWait);
  // A part path has its number as the second item, such as 3 in the path of part 3's volume. Delay
  // and clock paths have none there and send 0.
  const int part = static_cast<int>(path.i(1).value_or(0));
  const auto& delays = virusMultiDelayParamMap();
  // Looked up before the null test on parm, so delay mode, which has no row in vmCommonRows, can
  // still be sent. Delay time at 50 gives 70 00 72 32 in hex.
  if (const auto found = delays.find(path); found != delays.end()) {
    const auto [command, number] = found->second;
    return std::make_pair(virusCmd({vmByte(command), vmByte(part), vmByte(number), vmByte(value)}), vmWait);
  }
  if (!parm) return std::nullopt;
  const std::optional<int> number = parm->p ? parm->p : parm->b;
  if (!number) return std::nullopt;
  // The emptiness test has to precede back(). For part 3, volume at 80 gives 72 03 27 50 in hex,
  // while the effect send at 80 gives 70 03 71 50.
  const std::uint8_t command = !path.empty() && path.back() == SynthPathItem(fx) ? vmFxCommand : vmPartCommand;
  return std::make_pair(virusCmd({command, vmByte(part), vmByte(*number), vmByte(value)}), vmWait);
}

}  // namespace

const Parms& virusMultiCommonParms() {
  static const Parms list = parmsFromRecords(vmCommonRows);
  return list;
}

const Parms& virusMultiPartParms() {
  static const Parms list = parmsFromRecords(vmPartRows);
  return list;
}

const Parms& virusAMultiParms() {
  // Each part moves one byte up from the first part's position, so volume, at 144 for part 0, is
  // at 149 for part 5. The positions in vmPartRows are at least 16 apart, which keeps 16 parts
  // from running into the next parameter.
  static const Parms list = virusMultiCommonParms() << Parms::prefix({part}, Repeat{.count = vmPartCount, .bx = 1}, virusMultiPartParms());
  return list;
}

const FromMidiFn<Bytes>& virusMultiFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 264));
  return fn;
}

const ToMidiFn<Bytes>& virusMultiToMidi() {
  static const ToMidiFn<Bytes> fn = virusSyx(ByteTransform::const_({0x11, 0x00, 0x00}));
  return fn;
}

MultiTrussRef virusMultiTruss(const Parms& parms, const std::string& initFile) {
  return std::make_shared<const SinglePatchTruss>(
      "Multi", parms,
      SinglePatchTrussOptions{
          .fromMidi = virusMultiFromMidi(),
          .toMidi = virusMultiToMidi(),
          .name = virusNamePackIso({vmNameStart, vmNameStart + vmNameLength}),
          .initURL = Rsrc::syx(initFile),
          .valid = virusDumpsValidity(voiceFileCount, 1, {virusDumpShape(0x11, voiceFileCount)}),
      });
}

const MultiTrussRef& virusAMultiTruss() {
  static const auto truss = virusMultiTruss(virusAMultiParms(), "virusa-multi");
  return truss;
}

// Each value is a command byte and a parameter number. Delay out is left to virusMultiDumpPaths,
// which vmParamChange checks earlier; an entry for it here would never be reached.
const SynthPathMap<std::pair<int, int>>& virusMultiDelayParamMap() {
  static const SynthPathMap<std::pair<int, int>> map{
      {{delay, mode}, {0x70, 112}},  {{delay, sp::time}, {0x70, 114}}, {{delay, feedback}, {0x70, 115}},
      {{delay, rate}, {0x70, 116}},  {{delay, depth}, {0x70, 117}},    {{delay, shape}, {0x70, 118}},
      {{delay, color}, {0x70, 119}}, {{delay, sp::clock}, {0x71, 20}}, {{sp::clock}, {0x71, 16}},
  };
  return map;
}

const std::vector<SynthPath>& virusMultiDumpPaths() {
  static const std::vector<SynthPath> paths{{delay, out}};
  return paths;
}

const MidiTransform& virusMultiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      vmThrottle, MultiFn::patch(vmCoalesce, MultiFn::Param::ppv(&vmParamChange), MultiFn::Whole::patch(virusMultiToMidi(), vmWait),
                                 MultiFn::Name::nameParms(virusNameMessages(vmPartCommand, 0, vmNameStart + 1, vmNameStart), vmWait)));
  return transform;
}

// The mask keeps the slot within 0 to 127, as a SysEx data byte must be below 128; location 128
// would wrap to slot 0.
ToMidiFn<Bytes> virusMultiSlotSyx(int location) { return virusSyx(ByteTransform::const_({0x11, 0x01, vmByte(location & 0x7F)})); }

MultiBankRef virusMultiBankTruss(const MultiTrussRef& multi, const std::string& initFile) {
  return virusBankTruss(multi, ToMidiFn<BankBody>::basic(&virusMultiSlotSyx), initFile,
                        virusBankValidity(voiceFileCount, voiceBankCount, virusDumpShape(0x11, voiceFileCount)));
}

const MultiBankRef& virusAMultiBankTruss() {
  static const auto truss = virusMultiBankTruss(virusAMultiTruss(), "virusa-multi-bank");
  return truss;
}

// Uses the same slot builder as virusMultiBankTruss, so a multi sent alone and one sent with its
// bank are addressed alike.
const MidiTransform& virusMultiBankTransform() {
  static const MidiTransform transform = MidiTransform::single(vmThrottle,
                                                               MultiFn::bank(MultiFn::BankPatch::location(&virusMultiSlotSyx, vmWait)));
  return transform;
}

}  // namespace Access::VirusA
