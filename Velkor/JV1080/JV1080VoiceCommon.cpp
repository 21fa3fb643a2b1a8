// The JV-1080 voice common block: one byte per parameter after the 12-character name, except
// the tempo's two nibbles. Records only; the runtime list is made from them once, on first use.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

// Describes the common block as compile-time tables and turns them into one runtime parameter
// list. The list is joined from three pieces in address order: the effect type, its twelve
// parameters, and the fixed records that follow. Spans that depend on runtime data, such as the
// structure pictures, cannot live in the tables and are put in while the list is built. The option
// texts also feed the public option maps, so a record and its map draw on the same array. Lists
// and maps are function-local statics, built on first call and returned by reference.
constexpr std::string_view efxCtrlSrcs[] = {"Off",    "Sys Ctrl1", "Sys Ctrl2", "Modulation", "Breath",    "Foot",
                                            "Volume", "Pan",       "Expression", "Bender",    "Aftertouch"};
// The first eleven entries must repeat efxCtrlSrcs in the same order, which is checked at compile
// time below. New sources that the effect control lacks belong after "Aftertouch".
constexpr std::string_view jv1080PatchCtrlSrcOptions[] = {"Off",    "Sys Ctrl1", "Sys Ctrl2",  "Modulation", "Breath",     "Foot",
                                                          "Volume", "Pan",       "Expression", "Bender",     "Aftertouch", "LFO 1",
                                                          "LFO 2",  "Velocity",  "Keyfollow",  "Playmate"};
constexpr std::string_view chorusOuts[] = {"Mix", "Reverb", "Mix+Reverb"};
constexpr std::string_view reverbTypes[] = {"Room 1", "Room 2", "Stage 1", "Stage 2", "Hall 1", "Hall 2", "Delay", "Pan Delay"};
// Seventeen numeric texts and then "Bypass" at position 17, so the last entry is a switch-off and
// not a further step of the scale.
constexpr std::string_view hfDamps[] = {"200",  "250",  "315",  "400",  "500",  "630",  "800",  "1000", "1250",
                                        "1600", "2000", "2500", "3150", "4000", "5000", "6300", "8000", "Bypass"};
constexpr std::string_view jv1080HoldPeakOptions[] = {"Off", "Hold", "Peak"};
constexpr std::string_view jv1080BoosterOptions[] = {"0", "+6", "+12", "+18"};
constexpr std::string_view fxOuts[] = {"Mix", "Output 1", "Output 2"};
constexpr std::string_view portaTypes[] = {"Rate", "Time"};
constexpr std::string_view portaStarts[] = {"Pitch", "Note"};
constexpr std::string_view priorities[] = {"Last", "Loudest"};

// The patch control sources begin with the effect control sources.
constexpr bool extendsEfxSources() {
  // The bound is the shorter table, eleven entries. If the patch table ever became shorter than
  // that, the read past its end would not be a constant expression and the build would fail too.
  for (std::size_t k = 0; k < std::size(efxCtrlSrcs); ++k) {
    if (jv1080PatchCtrlSrcOptions[k] != efxCtrlSrcs[k]) return false;
  }
  return true;
}
// Turns a mismatch between the two lists into a build error, so a source edited in one table
// cannot silently mean something else in the other.
static_assert(extendsEfxSources());

// Tempo goes up to 250, more than a 7-bit MIDI data byte can hold, so it is split over 0x2C and
// 0x2D. A tempo of 120 is 0x78, giving the nibbles 7 and 8. This is why the next parameter, level,
// sits at 0x2E.
constexpr auto tempoPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x2C));

// Neither bound is given, so the span's own default range applies.
constexpr SpanRecord commonFull = rngRecord(noValue, noValue);
constexpr SpanRecord commonOnOff = maxRecord(1);
constexpr SpanRecord ctrlSrc = optsRecord(efxCtrlSrcs);
// Stored 0 to 126 and shown with 63 taken off: 0 reads as -63, 63 as 0 and 126 as +63.
constexpr SpanRecord ctrlDepth = maxRecord(126, -63);
constexpr SpanRecord patchCtrlSrc = optsRecord(jv1080PatchCtrlSrcOptions);
constexpr SpanRecord holdPeakSpan = optsRecord(jv1080HoldPeakOptions);
constexpr SpanRecord boosterSpan = optsRecord(jv1080BoosterOptions);
// Stands in for the spans made at run time: the effect types and the structure pictures.
constexpr SpanRecord later = commonFull;

// After the effect type and its twelve parameters (0x0C-0x18), which are made by index.
constexpr ParmRecord rest[] = {
    {.path = {fx, out, assign}, .b = 0x19, .span = optsRecord(fxOuts)},
    {.path = {fx, out, level}, .b = 0x1A, .span = commonFull},
    {.path = {fx, chorus}, .b = 0x1B, .span = commonFull},
    {.path = {fx, reverb}, .b = 0x1C, .span = commonFull},
    {.path = {fx, ctrl, src, i(0)}, .b = 0x1D, .span = ctrlSrc},
    {.path = {fx, ctrl, depth, i(0)}, .b = 0x1E, .span = ctrlDepth},
    {.path = {fx, ctrl, src, i(1)}, .b = 0x1F, .span = ctrlSrc},
    {.path = {fx, ctrl, depth, i(1)}, .b = 0x20, .span = ctrlDepth},
    {.path = {chorus, level}, .b = 0x21, .span = commonFull},
    {.path = {chorus, rate}, .b = 0x22, .span = commonFull},
    {.path = {chorus, depth}, .b = 0x23, .span = commonFull},
    {.path = {chorus, predelay}, .b = 0x24, .span = commonFull},
    {.path = {chorus, feedback}, .b = 0x25, .span = commonFull},
    {.path = {chorus, out, assign}, .b = 0x26, .span = optsRecord(chorusOuts)},
    {.path = {reverb, type}, .b = 0x27, .span = optsRecord(reverbTypes)},
    {.path = {reverb, level}, .b = 0x28, .span = commonFull},
    {.path = {reverb, sp::time}, .b = 0x29, .span = commonFull},
    {.path = {reverb, hfdamp}, .b = 0x2A, .span = optsRecord(hfDamps)},
    {.path = {reverb, feedback}, .b = 0x2B, .span = commonFull},
    {.path = {tempo}, .b = 0x2C, .span = rngRecord(20, 250), .pack = splitRecord(tempoPieces)},
    {.path = {level}, .b = 0x2E, .span = commonFull},
    {.path = {pan}, .b = 0x2F, .span = rngRecord(noValue, noValue, -64)},
    {.path = {analogFeel}, .b = 0x30, .span = commonFull},
    {.path = {bend, up}, .b = 0x31, .span = maxRecord(12)},
    {.path = {bend, down}, .b = 0x32, .span = maxRecord(48)},
    {.path = {mono}, .b = 0x33, .span = commonOnOff},
    {.path = {legato}, .b = 0x34, .span = commonOnOff},
    {.path = {porta}, .b = 0x35, .span = commonOnOff},
    {.path = {porta, legato}, .b = 0x36, .span = commonOnOff},
    {.path = {porta, type}, .b = 0x37, .span = optsRecord(portaTypes)},
    {.path = {porta, start}, .b = 0x38, .span = optsRecord(portaStarts)},
    {.path = {porta, sp::time}, .b = 0x39, .span = commonFull},
    {.path = {patch, ctrl, src, i(1)}, .b = 0x3A, .span = patchCtrlSrc},
    {.path = {patch, ctrl, src, i(2)}, .b = 0x3B, .span = patchCtrlSrc},
    {.path = {fx, ctrl, holdPeak}, .b = 0x3C, .span = holdPeakSpan},
    {.path = {ctrl, i(0), holdPeak}, .b = 0x3D, .span = holdPeakSpan},
    {.path = {ctrl, i(1), holdPeak}, .b = 0x3E, .span = holdPeakSpan},
    {.path = {ctrl, i(2), holdPeak}, .b = 0x3F, .span = holdPeakSpan},
    {.path = {velo, range, on}, .b = 0x40, .span = commonOnOff},
    {.path = {octave, shift}, .b = 0x41, .span = maxRecord(6, -3)},
    {.path = {stretchTune}, .b = 0x42, .span = maxRecord(3)},
    {.path = {voice, priority}, .b = 0x43, .span = optsRecord(priorities)},
    {.path = {structure, i(0)}, .b = 0x44, .span = later},
    {.path = {booster, i(0)}, .b = 0x45, .span = boosterSpan},
    {.path = {structure, i(1)}, .b = 0x46, .span = later},
    {.path = {booster, i(1)}, .b = 0x47, .span = boosterSpan},
};
// Offsets 0x19 to 0x47 are 47 bytes, and tempo takes two of them, which leaves 46 records. A
// forgotten or doubled row breaks the count, but a wrong offset does not.
static_assert(std::size(rest) == 46);

// Copies each view into a string of its own, because makeOptions is given a vector of std::string.
OptionMap optionMapOf(std::span<const std::string_view> texts) {
  return ParmSpan::makeOptions(std::vector<std::string>(texts.begin(), texts.end()));
}

}  // namespace

// Made from the same array as the ctrlSrc span, so a page using this map shows the names the
// parameter list uses.
const OptionMap& jv1080EfxCtrlSrcOptions() {
  static const OptionMap map = optionMapOf(efxCtrlSrcs);
  return map;
}

const OptionMap& jv1080ChorusOutOptions() {
  static const OptionMap map = optionMapOf(chorusOuts);
  return map;
}

const OptionMap& jv1080ReverbTypeOptions() {
  static const OptionMap map = optionMapOf(reverbTypes);
  return map;
}

const OptionMap& jv1080ReverbHFDampOptions() {
  static const OptionMap map = optionMapOf(hfDamps);
  return map;
}

const OptionMap& jv1080StructureImageOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    // File numbers start at 1 while list positions start at 0: position 0 holds xv-struct-1.pdf
    // and position 9 holds xv-struct-10.pdf.
    for (int n = 1; n <= 10; ++n) texts.push_back("xv-struct-" + std::to_string(n) + ".pdf");
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// The other variants append their extra bytes to this list, so a change here reaches them as well.
// Building it inside the static's initializer delays the calls for effect types and pictures until
// the list is first needed.
const Parms& jv1080VoiceCommonParms() {
  static const Parms list = [] {
    // Offset 0x0C is the first byte after the twelve of the name.
    Parms out{Parm::make(std::nullopt, {fx, type}, 0x0C, std::nullopt, std::nullopt, {}, std::nullopt,
                         ParmSpan::options(jv1080EfxTypeOptions()))};
    // Repeats one template twelve times, one byte apart: index 0 lands at 0x0D and index 11 at
    // 0x18, directly before the first fixed record at 0x19. The template's path is empty because
    // the prefix and the index supply the whole path.
    out = out << Parms::prefix({fx, param}, 12, VelkorAddress(1),
                               Parms{Parm::make(std::nullopt, SynthPath(), 0x0D, std::nullopt, std::nullopt, {}, std::nullopt,
                                                ParmSpan::rng())});
    // Created once and shared by both structure parameters.
    const ParmSpan structures = ParmSpan::options(jv1080StructureImageOptions(), rsrcFolder());
    for (Parm p : parmsFromRecords(rest)) {
      // Replaces the placeholder span on structure 0 and 1. The empty check has to come first,
      // since path[0] needs at least one element. Here p is a copy, so the constant records stay
      // as they are.
      if (!p.path.empty() && p.path[0] == structure) p.span = structures;
      out.push_back(std::move(p));
    }
    return out;
  }();
  return list;
}

}  // namespace Velkor::JV1080
