// The Virus B global settings (the Virus A's with a keyboard section, a second output and longer
// lists) with their page, and the Virus B option lists the global, multi and single share.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Access/VirusA/VirusATexts.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusB/VirusBTexts.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusB {

using namespace zv;
using namespace zv::sp;
using VbgCheck = Miso::SwitcherCheck<std::string>;

namespace {

// Copies a text table into owned strings. N is deduced from the array, so the list grows with its
// table and no length has to be kept in step by hand.
template <std::size_t N>
std::vector<std::string> vbgList(const std::array<std::string_view, N>& texts) {
  return {texts.begin(), texts.end()};
}

// Sets path, byte and span and leaves the other fields at the record's defaults. Being constexpr,
// it lets vbgRows be a compile-time table.
constexpr ParmRecord vbgRow(PathRecord path, int b, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// In the text tables here the position is the value, so 0 shows "Patch" and 1 "Keyb". Reordering a
// table changes what stored settings mean.
constexpr std::array<std::string_view, 2> vbgTransposeCtrlTexts{"Patch", "Keyb"};
constexpr std::array<std::string_view, 2> vbgKeyModeTexts{"1 Chan", "Multi Chan"};
constexpr std::array<std::string_view, 6> vbgDumpRcvTexts{"Disable", "Enable", "Force To Bank A", "Force To Bank B", "Force To Edit Buffer",
                                                          "Verify"};
constexpr std::array<std::string_view, 3> vbgClockRcvTexts{"Disable", "Auto", "Send"};
// The off text comes first, which moves each output up by the length of that list. Bytes for this
// setting can't be read against the plain output list.
constexpr auto vbgAltOutTexts = VirusA::Texts::join(VirusA::Texts::off, VirusA::Texts::output);

// One span for both knob rows, taken from the same table as virusBKnobDestOptions, so that the two
// lists can't drift apart.
constexpr SpanRecord vbgKnobDest = optsRecord(Texts::knobDest);

// clang-format off
constexpr ParmRecord vbgRows[] = {
    vbgRow({alt, out}, 45, optsRecord(vbgAltOutTexts)),
    vbgRow({key, transpose, ctrl}, 63, optsRecord(vbgTransposeCtrlTexts)),
    vbgRow({key, local}, 64, maxRecord(1)),
    vbgRow({key, mode}, 65, optsRecord(vbgKeyModeTexts)),
    vbgRow({key, transpose}, 66, rngRecord(noValue, noValue, -64)),
    vbgRow({key, pressure, sens}, 70, VirusA::virusShownRecord(&VirusA::virusOffIso)),
    vbgRow({midi, dump, sp::send}, 98, isoSRecord(&virusBDumpSendIso, 4)),
    vbgRow({midi, dump, rcv}, 99, optsRecord(vbgDumpRcvTexts)),
    vbgRow({midi, sp::clock, rcv}, 106, optsRecord(vbgClockRcvTexts)),
    vbgRow({knob, i(0), global}, 112, vbgKnobDest),
    vbgRow({knob, i(1), global}, 113, vbgKnobDest),
};

using VbgKind = PanelItemRecord::Kind;

// Each path must name a parameter in virusBGlobalParms. The settings on this panel row come from
// the Virus A's list, since vbgRows defines none of them.
constexpr PanelItemRecord vbgMidi1[] = {
    {.label = "Device ID", .path = {deviceId}},
    {.label = "Global Channel", .path = {channel}},
    {.kind = VbgKind::checkbox, .label = "Glob PgmCh", .path = {global, pgmChange, on}},
    {.kind = VbgKind::checkbox, .label = "Multi PgmCh", .path = {multi, pgmChange, on}},
    {.label = "Multi Pgm", .path = {multi, pgm}},
    {.kind = VbgKind::checkbox, .label = "MIDI Volume", .path = {global, volume, on}},
    {.kind = VbgKind::checkbox, .label = "Soft Thru", .path = {thru}},
};
// The clock and dump receive items rely on the spans in vbgRows: three texts on a switch, six on a
// select.
constexpr PanelItemRecord vbgMidi2[] = {
    {.kind = VbgKind::switsch, .label = "MIDI Ctrl Lo Page", .path = {midi, part, lo}},
    {.kind = VbgKind::switsch, .label = "MIDI Ctrl Hi Page", .path = {midi, part, hi}},
    {.kind = VbgKind::checkbox, .label = "MIDI Arp Send", .path = {midi, arp}},
    {.kind = VbgKind::switsch, .label = "MIDI Clock Rx", .path = {midi, sp::clock, rcv}},
    {.kind = VbgKind::select, .label = "Dump Rx", .path = {midi, dump, rcv}},
    {.kind = VbgKind::switsch, .label = "Panel Dest", .path = {ctrl, dest}},
};
// These four settings are all defined in vbgRows, at bytes 64, 65, 66 and 63 in the order shown.
constexpr PanelItemRecord vbgKeyb1[] = {
    {.kind = VbgKind::checkbox, .label = "Keyb Local", .path = {key, local}},
    {.kind = VbgKind::switsch, .label = "Keyb Mode", .path = {key, mode}},
    {.label = "Transpose", .path = {key, transpose}},
    {.kind = VbgKind::switsch, .label = "Transp Btns", .path = {key, transpose, ctrl}},
};
// Sensitivity is a row of vbgRows. The three selects below it get their parameters from the pedals
// list in virusBGlobalParms.
constexpr PanelItemRecord vbgKeyb2[] = {
    {.label = "Key Press Sens", .path = {key, pressure, sens}},
    {.kind = VbgKind::select, .label = "Mod Wheel", .path = {key, modWheel}},
    {.kind = VbgKind::select, .label = "Pedal 1", .path = {key, pedal, i(0)}},
    {.kind = VbgKind::select, .label = "Pedal 2", .path = {key, pedal, i(1)}},
};
// Paths count knobs from 0 and labels from 1, so i(0) is "Knob 1". The last item has no index: its
// mode belongs to both knobs.
constexpr PanelItemRecord vbgKnob1[] = {
    {.kind = VbgKind::switsch, .label = "Knob 1 Mode", .path = {knob, i(0), mode}},
    {.kind = VbgKind::select, .label = "Knob 1 Global", .path = {knob, i(0), global}},
    {.label = "Knob 1 MIDI", .path = {knob, i(0), midi}},
    {.kind = VbgKind::switsch, .label = "Knob Mode", .path = {knob, mode}},
};
constexpr PanelItemRecord vbgKnob2[] = {
    {.kind = VbgKind::switsch, .label = "Knob 2 Mode", .path = {knob, i(1), mode}},
    {.kind = VbgKind::select, .label = "Knob 2 Global", .path = {knob, i(1), global}},
    {.label = "Knob 2 MIDI", .path = {knob, i(1), midi}},
    {.label = "Knob Display", .path = {knob, vib}},
};
constexpr PanelItemRecord vbgSystem1[] = {
    {.label = "Master Tune", .path = {tune}},
    {.kind = VbgKind::switsch, .label = "Play Mode", .path = {play, mode}},
    {.kind = VbgKind::select, .label = "2nd Out", .path = {alt, out}},
    {.label = "Input Thru", .path = {input, level}},
};
constexpr PanelItemRecord vbgSystem2[] = {
    {.label = "Input Boost", .path = {input, booster}},
    {.kind = VbgKind::checkbox, .label = "Expert Mode", .path = {extra, mode}},
    {.kind = VbgKind::checkbox, .label = "Mem Protect", .path = {memory, protect}},
    {.kind = VbgKind::switsch, .label = "LED Mode", .path = {light, mode}},
    {.label = "Contrast", .path = {contrast}},
};
// clang-format on

PatchControllerBuilder vbgPanel(std::string id, int color, std::span<const PanelItemRecord> a, std::span<const PanelItemRecord> b) {
  // The two spans become the panel's two rows, a above b. The id is also the name by which the
  // page's grid constraint finds the panel, so a renamed panel needs the same change there.
  return PatchControllerBuilder::panel(std::move(id), {}, color, false, {PanelItemRecord::items(a), PanelItemRecord::items(b)});
}

}  // namespace

const std::vector<std::string>& virusBControllerOptions() {
  static const std::vector<std::string> list = [] {
    // "Off" takes position 0, so from then on the text at position k is k itself: value 64 shows
    // "64". The loop ends at 127, which makes 128 entries.
    std::vector<std::string> out{"Off"};
    for (int k = 1; k < 128; ++k) out.push_back(std::to_string(k));
    return out;
  }();
  return list;
}

const TextIso& virusBDumpSendIso() {
  // Values 0 to 2 match a named case and anything else falls through to the number format, so 3
  // shows "3". vbgRows holds the address of this function rather than the iso, which keeps the
  // table constexpr while the iso is built at run time.
  static const TextIso iso = Miso::switcher(
      {VbgCheck::int_(0, "Single"), VbgCheck::int_(1, "Single Bank A"), VbgCheck::int_(2, "Single Bank B")}, Miso::str("%g"));
  return iso;
}

const std::vector<std::string>& virusBKnobDestOptions() {
  static const auto list = vbgList(Texts::knobDest);
  return list;
}

const std::vector<std::string>& virusBModDestOptions() {
  static const auto list = vbgList(Texts::modDest);
  return list;
}

const TextIso& virusBOsc3ModeIso() {
  // Values past the six named cases have 3 subtracted before formatting: 6 shows "Wave 3" and 67
  // shows "Wave 64". A new named case would have to leave that offset alone, or the wave numbers
  // shift.
  static const TextIso iso = Miso::switcher({VbgCheck::int_(0, "Off"), VbgCheck::int_(1, "Slave"), VbgCheck::int_(2, "Saw"),
                                             VbgCheck::int_(3, "Pulse"), VbgCheck::int_(4, "Sine"), VbgCheck::int_(5, "Triangle")},
                                            Miso::a(-3) >> Miso::str("Wave %g"));
  return iso;
}

const Parms& virusBGlobalParms() {
  static const Parms list = [] {
    // The controller selects take their 128 texts from a list made at run time.
    const auto controllers = Parm::Span::opts(virusBControllerOptions());
    // Built apart from vbgRows because their span comes from a run-time vector, which a constexpr
    // record table can't hold.
    Parms pedals;
    // Pairs each path with its byte: the mod wheel at 67 and the two pedals at 68 and 69, between
    // the transpose at 66 and the pressure sensitivity at 70.
    for (const auto& [path, b] : {std::pair{SynthPath{key, modWheel}, 67}, std::pair{SynthPath{key, pedal, i(0)}, 68},
                                  std::pair{SynthPath{key, pedal, i(1)}, 69}}) {
      pedals.push_back(Parm::make(std::nullopt, path, b, std::nullopt, std::nullopt, {}, std::nullopt, controllers));
    }
    // Order matters, as a later entry replaces an earlier one with the same path. The 11 rows and
    // 3 pedal entries make 14: five take over Virus A paths and nine are new, so 32 becomes 41.
    // With the Virus A list last, its ranges would win.
    return VirusA::virusAGlobalParms() << parmsFromRecords(vbgRows) << pedals;
  }();
  return list;
}

const GlobalTrussRef& virusBGlobalTruss() {
  // Calling virusBGlobalParms here builds the list before the truss, whichever of them is asked
  // for first, so nothing depends on the order in which files initialise their statics.
  static const auto truss = VirusA::virusGlobalTruss(virusBGlobalParms(), "virusb-global");
  return truss;
}

const PatchController& virusBGlobalController() {
  // The grid names the panels by id, two to a row. The widths are relative and both rows add up to
  // 16 (9 + 7 and 7 + 9), so the outer edges line up.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {vbgPanel("midi", 1, vbgMidi1, vbgMidi2), vbgPanel("keyb", 2, vbgKeyb1, vbgKeyb2), vbgPanel("knob", 3, vbgKnob1, vbgKnob2),
       vbgPanel("system", 1, vbgSystem1, vbgSystem2)},
      VirusA::virusGlobalKnobEffects(),
      {PatchControllerConstraint::simpleGrid({{{"midi", 9}, {"keyb", 7}}, {{"knob", 7}, {"system", 9}}})});
  return page;
}

}  // namespace Access::VirusB
