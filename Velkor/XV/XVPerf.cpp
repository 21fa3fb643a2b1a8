// The XV performance: the blocks all models share (common, MIDI, part), the XV-5080's own
// common and part lists for 32 parts, its performance and its bank of 64.

#include "Velkor/XV/XVPerf.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/Rsrc.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

// Neither end is given, so this record sets no limits of its own.
constexpr SpanRecord perfFull = rngRecord(noValue, noValue);
constexpr SpanRecord onOff = maxRecord(1);
// The offset of −64 puts the centre at a stored 64, which stands for 0.
constexpr SpanRecord bipolar = rngRecord(noValue, noValue, -64);
// Stands in for the option lists made at run time.
constexpr SpanRecord later = perfFull;

constexpr std::string_view polys[] = {"Mono", "Poly", "Patch"};
constexpr std::string_view offOnPatch[] = {"Off", "On", "Patch"};
constexpr std::string_view fxOuts[] = {"A", "B", "C"};

// The time runs from 0 to 128, one more than a 7-bit data byte can hold, so it is split over 0x0F
// and 0x10. For 128 the high nibble is 8 and the low one 0.
constexpr auto portaTimePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x0F));

// Starts at 0x0C because the name fills bytes 0x00-0x0B. The two records marked `later` get their
// options in xvPerfCommonParms.
constexpr ParmRecord commonHead[] = {
    {.path = {solo}, .b = 0x0C, .span = later},
    {.path = {fx, ctrl, channel}, .b = 0x0D, .span = later},
    {.path = {fx, ctrl, midi, i(0)}, .b = 0x0E, .span = onOff},
    {.path = {fx, ctrl, midi, i(1)}, .b = 0x0F, .span = onOff},
};
// Has no path of its own: xvPerfCommonParms repeats this record 32 times and supplies the path and
// address of each copy, filling 0x10-0x2F.
constexpr ParmRecord voiceReserve[] = {{.b = 0x10, .span = later}};
// Follows directly on the last voice reserve. Byte 0x34 is the block's last, which makes its size
// 0x35.
constexpr ParmRecord commonSources[] = {
    {.path = {fx, i(0), src}, .b = 0x30, .span = later}, {.path = {fx, i(1), src}, .b = 0x31, .span = later},
    {.path = {fx, i(2), src}, .b = 0x32, .span = later}, {.path = {chorus, src}, .b = 0x33, .span = later},
    {.path = {reverb, src}, .b = 0x34, .span = later},
};

// Bytes 0x00-0x0B without a gap, matching the size of 0x0C given in xvPerfMidiWerk.
constexpr ParmRecord midiRecords[] = {
    {.path = {rcv, pgmChange}, .b = 0x00, .span = onOff},
    {.path = {rcv, bank}, .b = 0x01, .span = onOff},
    {.path = {rcv, bend}, .b = 0x02, .span = onOff},
    {.path = {rcv, poly, pressure}, .b = 0x03, .span = onOff},
    {.path = {rcv, channel, pressure}, .b = 0x04, .span = onOff},
    {.path = {rcv, mod}, .b = 0x05, .span = onOff},
    {.path = {rcv, volume}, .b = 0x06, .span = onOff},
    {.path = {rcv, pan}, .b = 0x07, .span = onOff},
    {.path = {rcv, expression}, .b = 0x08, .span = onOff},
    {.path = {rcv, hold}, .b = 0x09, .span = onOff},
    {.path = {phase, lock}, .b = 0x0A, .span = onOff},
    {.path = {velo, curve}, .b = 0x0B, .span = later},
};

// Stored values are unsigned and the offset gives the signed reading: coarse 16-112 stands for −48
// to +48, fine 14-114 for −50 to +50, octave shift 61-67 for −3 to +3. No record starts at 0x10,
// because the portamento time at 0x0F takes that byte too.
constexpr ParmRecord partRecords[] = {
    {.path = {channel}, .b = 0x00, .span = maxRecord(15, 1)},
    {.path = {on}, .b = 0x01, .span = onOff},
    {.path = {midi, i(0)}, .b = 0x02, .span = onOff},
    {.path = {midi, i(1)}, .b = 0x03, .span = onOff},
    {.path = {bank, hi}, .b = 0x04, .span = perfFull},
    {.path = {bank, lo}, .b = 0x05, .span = perfFull},
    {.path = {pgm, number}, .b = 0x06, .span = perfFull},
    {.path = {level}, .b = 0x07, .span = perfFull},
    {.path = {pan}, .b = 0x08, .span = bipolar},
    {.path = {coarse}, .b = 0x09, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 0x0A, .span = rngRecord(14, 114, -64)},
    {.path = {poly}, .b = 0x0B, .span = optsRecord(polys)},
    {.path = {legato}, .b = 0x0C, .span = optsRecord(offOnPatch)},
    {.path = {bend}, .b = 0x0D, .span = later},
    {.path = {porta}, .b = 0x0E, .span = optsRecord(offOnPatch)},
    {.path = {porta, sp::time}, .b = 0x0F, .span = later, .pack = splitRecord(portaTimePieces)},
    {.path = {cutoff}, .b = 0x11, .span = bipolar},
    {.path = {reson}, .b = 0x12, .span = bipolar},
    {.path = {attack}, .b = 0x13, .span = bipolar},
    {.path = {release}, .b = 0x14, .span = bipolar},
    {.path = {octave, shift}, .b = 0x15, .span = rngRecord(61, 67, -64)},
    {.path = {velo}, .b = 0x16, .span = rngRecord(1, 127, -64)},
    {.path = {key, lo}, .b = 0x17, .span = isoSRecord(&xvKeyNameIso, 127)},
    {.path = {key, hi}, .b = 0x18, .span = isoSRecord(&xvKeyNameIso, 127)},
    {.path = {key, fade, lo}, .b = 0x19, .span = perfFull},
    {.path = {key, fade, hi}, .b = 0x1A, .span = perfFull},
    // The whole byte, not a switch: the device keeps 0-127 here.
    {.path = {mute}, .b = 0x1B, .span = perfFull},
    {.path = {dry}, .b = 0x1C, .span = perfFull},
    {.path = {chorus}, .b = 0x1D, .span = perfFull},
    {.path = {reverb}, .b = 0x1E, .span = perfFull},
    {.path = {out, assign}, .b = 0x1F, .span = later},
    {.path = {out, fx}, .b = 0x20, .span = optsRecord(fxOuts)},
};
// Stops the build when a record is added or dropped without this count being revised. The block is
// one byte longer than the count, since one parameter takes two bytes.
static_assert(std::size(partRecords) == 32);

/// Keys 0 ... count − 1, each named by `label`.
OptionMap numbered(int count, const std::function<std::string(int)>& label) {
  // The position in the list becomes the key, so the labels have to be gathered in rising order of
  // k.
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(label(k));
  return ParmSpan::makeOptions(names);
}

// Returns bare strings for ParmSpan::opts, where `numbered` makes a finished option map.
std::vector<std::string> labels(int count, std::string (*label)(int)) {
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k) out.push_back(label(k));
  return out;
}

/// Gives the run-time spans to the parameters a record table left open.
Parms withSpans(Parms list, const std::vector<std::pair<SynthPath, ParmSpan>>& spans) {
  // Matches by whole path on its own copy of the list. A path that matches nothing is passed over
  // without an error and leaves the placeholder span in place, so a path changed in a record table
  // must be changed in the call as well. If a path is given twice, the last span wins.
  for (auto& p : list) {
    for (const auto& [path, span] : spans) {
      if (p.path == path) p.span = span;
    }
  }
  return list;
}

// Sets only path, byte address and span and leaves the other arguments empty. The XV-5080 lists
// use it to restate single parameters of the family's lists.
Parm byteParm(SynthPath path, int b, ParmSpan span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

std::string decimal(int k) { return std::to_string(k); }

}  // namespace

// ---- Shared blocks ----

const OptionMap& xvSoloPartOptions() {
  static const OptionMap map = numbered(17, [](int k) { return k == 0 ? std::string("Off") : decimal(k); });
  return map;
}

const OptionMap& xvFXCtrlChannelOptions() {
  // Keys 0-15 are channels counted from zero, so the label adds one: key 0 reads "1" and key 15
  // reads "16".
  static const OptionMap map = numbered(17, [](int k) { return k == 16 ? std::string("Off") : decimal(k + 1); });
  return map;
}

const OptionMap& xvVoiceReserveOptions() {
  static const OptionMap map = numbered(65, [](int k) { return k == 64 ? std::string("Full") : decimal(k); });
  return map;
}

const OptionMap& xvPerfFXSourceOptions() {
  static const OptionMap map = numbered(17, [](int k) { return k == 0 ? std::string("Perform") : decimal(k); });
  return map;
}

const OptionMap& xvPerfMidiVeloCurveOptions() {
  static const OptionMap map = numbered(5, [](int k) { return k == 0 ? std::string("Off") : decimal(k); });
  return map;
}

// Joins the three runs in address order: 0x0C-0x0F, the reserves at 0x10-0x2F, then the sources
// from 0x30.
const Parms& xvPerfCommonParms() {
  static const Parms list = [] {
    const ParmSpan sources = ParmSpan::options(xvPerfFXSourceOptions());
    Parms reserves = parmsFromRecords(voiceReserve);
    // The span is set on the single record before it is repeated, so all 32 copies carry it.
    // Reserve n then lands at 0x10 + n, the last at 0x2F.
    reserves.front().span = ParmSpan::options(xvVoiceReserveOptions());
    return withSpans(parmsFromRecords(commonHead), {{{solo}, ParmSpan::options(xvSoloPartOptions())},
                                                    {{fx, ctrl, channel}, ParmSpan::options(xvFXCtrlChannelOptions())}}) <<
           Parms::prefix({voice, reserve}, 32, VelkorAddress(1), reserves) <<
           withSpans(parmsFromRecords(commonSources), {{{fx, i(0), src}, sources},
                                                       {{fx, i(1), src}, sources},
                                                       {{fx, i(2), src}, sources},
                                                       {{chorus, src}, sources},
                                                       {{reverb, src}, sources}});
  }();
  return list;
}

// The lambda holds `voices` by value because the werk keeps it and runs it long after this call
// has returned.
SingleWerkRef xvPerfCommonWerk(const Parms& parms, int voices) {
  // Each of the 32 reserves drawn on its own would reserve about a thousand voices; the
  // instrument's voices are dealt out among them instead. A part holds at most 63 ("Full" asks
  // for what is left, which a dealt performance has no need of), so a voice dealt to a part that
  // holds 63 goes to another.
  auto randomize = [voices] {
    constexpr int parts = 32;
    constexpr int most = 63;
    std::vector<int> dealt(parts, 0);
    // The cap of 32 × 63 = 2016 is what lets the search below end: once every part holds 63, one
    // more voice would go round for ever. With a count of zero or less, nothing is dealt.
    for (int k = 0; k < std::min(voices, parts * most); ++k) {
      // A full part passes the voice to the next one, wrapping from 31 to 0, so no voice is
      // dropped and no new draw is needed.
      int at = static_cast<int>(randomUniform(parts));
      while (dealt[static_cast<std::size_t>(at)] >= most) at = (at + 1) % parts;
      ++dealt[static_cast<std::size_t>(at)];
    }
    // Parts that were dealt nothing are written too, as 0, so the 32 reserves add up to exactly
    // the voices dealt.
    SynthPathInts out;
    for (int n = 0; n < parts; ++n) out.set({voice, reserve, i(n)}, dealt[static_cast<std::size_t>(n)]);
    return out;
  };
  // The size of 0x35 has to reach past the last source at 0x34, and the name range of 12 has to
  // end where commonHead begins.
  return std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "Perf Common", parms,
      {.size = VelkorAddress(0x35), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}), .randomize = std::move(randomize)}));
}

// Only the velocity curve needs options made at run time; the other records are plain switches.
const Parms& xvPerfMidiParms() {
  static const Parms list = withSpans(parmsFromRecords(midiRecords), {{{velo, curve}, ParmSpan::options(xvPerfMidiVeloCurveOptions())}});
  return list;
}

const SingleWerkRef& xvPerfMidiWerk() {
  // One werk serves all 16 blocks. The start here is that of block 0, and xvPerfMidiEntry gives
  // each block its own address.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      sysexWerk().singlePatchWerk("Perf Midi", xvPerfMidiParms(), {.size = VelkorAddress(0x0C), .start = VelkorAddress(0x1000)}));
  return werk;
}

// Block 3 is at 0x1300 and block 15 at 0x1F00, the last step before the parts begin at 0x2000.
PerfMapEntry xvPerfMidiEntry(int n) { return {{midi, i(n)}, VelkorAddress(0x1000) + VelkorAddress(0x100) * n, *xvPerfMidiWerk()}; }

// Gives values for five parameters that only make sense together: the bank select with its program
// number, and the two ends of the key range.
SynthPathInts xvPerfPartRandomize() {
  // Three random bank bytes mostly name no group, or a bank beyond the group's last: the part's
  // page could name nothing it plays.
  const auto [msb, lsb] = xvPartBankSelect({int_, user});
  // A low key above the high key leaves the part no key to play.
  const auto [low, high] = randomRange(0, 127);
  // xvPartBankSelect gives the rhythm set's MSB, 86 for the user group, and adding one makes it
  // the voice's 87. With LSB 0, xvPartGroupPath reads the pair back as `int/user`.
  return SynthPathInts{{{bank, hi}, msb + 1},
                       {{bank, lo}, lsb},
                       {{pgm, number}, static_cast<int>(randomUniform(128))},
                       {{key, sp::lo}, low},
                       {{key, sp::hi}, high}};
}

// The list is built in XV3080::perfPartParms, and the XV-5080's list starts from it.
const Parms& xvPerfPartParms() { return XV3080::perfPartParms(); }

// Part 31, the last of the XV-5080, comes to 0x3F00. The caller passes the werk because models
// differ in their part lists.
PerfMapEntry xvPerfPartEntry(int n, const VelkorSinglePatchTrussWerk& werk) {
  return {{part, i(n)}, VelkorAddress(0x2000) + VelkorAddress(0x100) * n, werk};
}

// The block addresses are offsets from the performance's own start, and a model supplies only what
// differs: its effect werks, its part werk and count, and any further blocks.
MultiWerkRef xvPerfWerk(const VelkorSinglePatchTrussWerk& common, const VelkorSinglePatchTrussWerk& fxWerk,
                        const VelkorSinglePatchTrussWerk& chorusWerk, const VelkorSinglePatchTrussWerk& reverbWerk,
                        const VelkorSinglePatchTrussWerk& partWerk, int partCount, const std::string& initFile,
                        const std::vector<PerfMapEntry>& extra) {
  std::vector<PerfMapEntry> map{
      {{sp::common}, VelkorAddress(0x0000), common},
      {{fx, i(0)}, VelkorAddress(0x0200), fxWerk},
      {{chorus}, VelkorAddress(0x0400), chorusWerk},
      {{reverb}, VelkorAddress(0x0600), reverbWerk},
  };
  // There are 16 MIDI blocks whatever `partCount` is. With the four blocks above and 32 parts,
  // that makes the XV-5080's 52.
  for (int n = 0; n < 16; ++n) map.push_back(xvPerfMidiEntry(n));
  for (int n = 0; n < partCount; ++n) map.push_back(xvPerfPartEntry(n, partWerk));
  // Has to come before the map is moved into the werk below.
  map.insert(map.end(), extra.begin(), extra.end());
  return std::make_shared<const VelkorMultiPatchTrussWerk>(
      sysexWerk().multiPatchWerk("Performance", std::move(map), {.start = VelkorAddress(0x10000000), .initURL = Rsrc::syx(initFile)}));
}

// ---- The XV-5080 ----

OptionMap xv5080PartNumberOptions(const std::function<std::string(int)>& label) { return numbered(33, label); }

const OptionMap& xv5080SoloOptions() {
  static const OptionMap map = xv5080PartNumberOptions([](int k) { return k == 0 ? std::string("Off") : decimal(k); });
  return map;
}

const OptionMap& xv5080PartSourceOptions() {
  static const OptionMap map = xv5080PartNumberOptions([](int k) { return k == 0 ? std::string("Perform") : decimal(k); });
  return map;
}

// Key 13 is set on a copy, so the tone's own output menu does not gain a "Patch" entry.
const OptionMap& xv5080PartOutAssignOptions() {
  static const OptionMap map = [] {
    OptionMap out = xv5080ToneOutOptions();
    out[13] = "Patch";
    return out;
  }();
  return map;
}

// Restates, under the same paths and bytes, the six parameters whose choices count parts. Their
// options run to 32 here, against 16 in the family's list; everything else is taken over as it is.
const Parms& xv5080PerfCommonParms() {
  static const Parms list = [] {
    const ParmSpan sources = ParmSpan::options(xv5080PartSourceOptions());
    return xvPerfCommonParms() << Parms{byteParm({solo}, 0x0C, ParmSpan::options(xv5080SoloOptions())),
                                        byteParm({fx, i(0), src}, 0x30, sources),
                                        byteParm({fx, i(1), src}, 0x31, sources),
                                        byteParm({fx, i(2), src}, 0x32, sources),
                                        byteParm({chorus, src}, 0x33, sources),
                                        byteParm({reverb, src}, 0x34, sources)};
  }();
  return list;
}

// Of the 128 voices, Random gives each of the 32 parts four on average.
const SingleWerkRef& xv5080PerfCommonWerk() {
  static const SingleWerkRef werk = xvPerfCommonWerk(xv5080PerfCommonParms(), 128);
  return werk;
}

// Output assign names this model's outputs instead of the XV-3080's, at the same byte.
const Parms& xv5080PerfPartParms() {
  static const Parms list =
      xvPerfPartParms() << Parms{byteParm({out, assign}, 0x1F, ParmSpan::options(xv5080PartOutAssignOptions())),
                                 byteParm({out, fx}, 0x20, ParmSpan::opts({"A", "B", "C"}))};
  return list;
}

// The size of 0x21 covers bytes 0x00-0x20, the output effect choice being the last.
const SingleWerkRef& xv5080PerfPartWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      sysexWerk().singlePatchWerk("Perf Part", xv5080PerfPartParms(),
                                  {.size = VelkorAddress(0x21), .start = VelkorAddress(0x2000), .randomize = &xvPerfPartRandomize}));
  return werk;
}

// The werks it refers to are built on first use while this one is being made, so nothing has to be
// set up beforehand.
const MultiWerkRef& xv5080PerfWerk() {
  static const MultiWerkRef werk = xvPerfWerk(*xv5080PerfCommonWerk(), *xv5080FXWerk(), *xv5080ChorusWerk(), *xv5080ReverbWerk(),
                                              *xv5080PerfPartWerk(), 32, "xv5050-perf", {});
  return werk;
}

// The bank is made from the same performance werk that edits a single one, so the two share one
// layout.
const MultiBankWerkRef& xv5080PerfBankWerk() {
  static const MultiBankWerkRef werk = xvPerfBankWerk(*xv5080PerfWerk(), "xv3080-perf-bank");
  return werk;
}

// The 64 slots lie in the memory area at 0x20000000, apart from the single performance at
// 0x10000000.
MultiBankWerkRef xvPerfBankWerk(const VelkorMultiPatchTrussWerk& perf, const std::string& initFile) {
  return std::make_shared<const VelkorMultiBankTrussWerk>(
      sysexWerk().multiBankWerk(perf, 64, {.start = VelkorAddress(0x20000000), .initURL = Rsrc::syx(initFile)}));
}

}  // namespace Velkor::XV

namespace Velkor {

using namespace zv;
using namespace zv::sp;

// perfPartParms asks for 26 labels, 0 to 25, so the range itself reaches 24 and the top value
// hands the choice to the patch.
std::string XV3080::bendRangeLabel(int value) { return value == 25 ? "Patch" : std::to_string(value); }

// Of the 129 labels, 0 to 127 are times and 128 is the one value past the 7-bit range.
std::string XV3080::portaTimeLabel(int value) { return value == 128 ? "Patch" : std::to_string(value); }

// Builds on a copy of the tone's outputs, as the XV-5080's list does with its own.
const XV::OptionMap& XV3080::perfPartOutAssignOptions() {
  static const XV::OptionMap map = [] {
    XV::OptionMap out = toneOutAssignOptions();
    out[13] = "Patch";
    return out;
  }();
  return map;
}

// Fills in the three records that partRecords marks `later`. A further record marked that way
// needs a line here, or it keeps the open range without labels.
const Parms& XV3080::perfPartParms() {
  static const Parms list = XV::withSpans(parmsFromRecords(XV::partRecords),
                                          {{{bend}, ParmSpan::opts(XV::labels(26, &bendRangeLabel))},
                                           {{porta, sp::time}, ParmSpan::opts(XV::labels(129, &portaTimeLabel))},
                                           {{out, assign}, ParmSpan::options(perfPartOutAssignOptions())}});
  return list;
}

// The XV-5050 uses the 16-part list unchanged and returns the same object.
const Parms& XV5050::perfCommonParms() { return XV::xvPerfCommonParms(); }

}  // namespace Velkor
