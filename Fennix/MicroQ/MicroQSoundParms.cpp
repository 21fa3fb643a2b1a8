// Where each microQ sound parameter lives in the 383-byte body. The glide/unison/mixer levels,
// the LFOs and the envelopes are the Blofeld's own blocks at the same bytes.

#include <array>
#include <string_view>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

// clang-format off
constexpr std::string_view mqOscShapeNames[] = {"Off", "Pulse", "Saw", "Triangle", "Sine", "Alt 1", "Alt 2"};
constexpr std::string_view mqModSourceNames[] = {
    "Off", "LFO 1", "LFO1*MW", "LFO 2", "LFO2*Prs", "LFO 3", "FilterEnv", "AmpEnv", "Env3", "Env4",
    "Velocity", "Mod Wheel", "Pitchbend", "Pressure"};
constexpr std::string_view mqModSourceFullNames[] = {
    "Off", "LFO 1", "LFO1*MW", "LFO 2", "LFO2*Press", "LFO 3", "FilterEnv", "AmpEnv", "Env3", "Env4",
    "Keytrack", "Velocity", "Rel. Velo", "Pressure", "Poly Press", "Pitch Bend", "Mod Wheel", "Sustain", "Foot Ctrl", "BreathCtrl",
    "Control W", "Control X", "Control Y", "Control Z", "Ctrl Delay", "Modif 1", "Modif 2", "Modif 3", "Modif 4", "min",
    "MAX", "Voice Num", "Voice%16", "Voice%8", "Voice%4", "Voice%2", "Unisono Vc", "U. Detune", "U De-Pan", "U De-Oct"};
constexpr std::string_view mqModDestFullNames[] = {
    "Pitch", "O1 Pitch", "O1 FM", "O1 PW", "O2 Pitch", "O2 FM", "O2 PW", "O3 Pitch", "O3 FM", "O3 PW",
    "O1 Level", "O1 Balance", "O2 Level", "O2 Balance", "O3 Level", "O3 Balance", "Ring Level", "Ring Bal.", "N/E Level", "N/E Bal.",
    "F1 Cutoff", "F1 Reson", "F1 FM", "F1 Drive", "F1 Pan", "F2 Cutoff", "F2 Reson", "F2 FM", "F2 Drive", "F2 Pan",
    "Volume", "LFO1Speed", "LFO2Speed", "LFO3Speed", "FE Attack", "FE Decay", "FE Sustain", "FE Release", "AE Attack", "AE Decay",
    "AE Sustain", "AE Release", "E3 Attack", "E3 Decay", "E3 Sustain", "E3 Release", "E4 Attack", "E4 Decay", "E4 Sustain", "E4 Release",
    "M1F Amount", "M2F Amount", "M1S Amount", "M2S Amount", "O1 Sub Div", "O1 Sub Vol", "O2 Sub Div", "O2 Sub Vol"};
constexpr std::size_t mqModDestCount = 31;  // "Pitch" to "Volume": what a fast slot reaches
constexpr std::string_view mqNoiseSelectNames[] = {"Noise", "Ext L", "Ext R", "Ext L+R"};
constexpr std::string_view mqFilterTypeNames[] = {"Bypass", "LP 24dB", "LP 12dB", "BP 24dB", "BP 12dB", "HP 24dB",
                                                  "HP 12dB", "Notch24dB", "Notch12dB", "Comb+", "Comb-"};
constexpr std::string_view mqFxTypeNames[] = {"Bypass", "Chorus", "Flanger", "Phaser", "Overdrive", "Five FX",
                                              "Vocoder", "Delay", "Reverb", "5.1 Delay", "5.1 D.Clk"};
constexpr std::size_t mqFx1TypeCount = 7;  // effect 1 stops at the vocoder
constexpr std::string_view mqCategoryNames[] = {"-custom-", "Arp", "Atmo", "Bass", "Bell", "Drum", "Ext", "FX", "Init", "Keys", "Lead",
                                                "Orgn", "Pad", "Perc", "Pluk", "Poly", "RAND", "Seq", "Strg", "Synt", "Voc", "Wave"};
constexpr std::string_view mqRoutingNames[] = {"Para", "Serial"};
constexpr std::string_view mqArpVeloNames[] = {"Each Note", "First Note", "Last Note"};
// clang-format on

OptionMap mqOptions(std::span<const std::string_view> names, std::size_t count) {
  OptionMap map;
  for (std::size_t k = 0; k < count && k < names.size(); ++k) map[static_cast<int>(k)] = std::string(names[k]);
  return map;
}

OptionMap mqOptions(std::span<const std::string_view> names) { return mqOptions(names, names.size()); }

const OptionMap& mqRoutingOptions() {
  static const OptionMap map = mqOptions(mqRoutingNames);
  return map;
}

const OptionMap& mqArpVeloOptions() {
  static const OptionMap map = mqOptions(mqArpVeloNames);
  return map;
}

const Iso<float, std::string>& mqArpLengthIso() {
  static const auto iso = Miso::switcher({Miso::SwitcherCheck<std::string>::int_(127, "Legato")}, Miso::a(1) >> Miso::str("%g"));
  return iso;
}

/// A row of the table: a record, and the option list that is its value space where it has one
/// (lists are built at first use, so a record names the function that makes its list).
struct MqRow {
  ParmRecord rec;
  const OptionMap& (*options)() = nullptr;
};

constexpr SpanRecord mqFull = maxRecord(127);
constexpr SpanRecord mqCentred = maxRecord(127, -64);
constexpr SpanRecord mqOnOff = maxRecord(1);
constexpr SpanRecord mqKeyTrack = isoSRecord(&Blofeld::keyTrackIso, 127);
constexpr SpanRecord mqBalance = isoSRecord(&Blofeld::balanceIso, 127);

constexpr MqRow mqRow(PathRecord path, int b, SpanRecord span = mqFull) {
  MqRow row;
  row.rec.path = path;
  row.rec.b = b;
  row.rec.span = span;
  return row;
}

constexpr MqRow mqList(PathRecord path, int b, const OptionMap& (*options)()) {
  MqRow row = mqRow(path, b);
  row.options = options;
  return row;
}

constexpr MqRow mqBits(MqRow row, int lo, int hi) {
  row.rec.bitLo = lo;
  row.rec.bitHi = hi;
  return row;
}

Parms mqParms(std::span<const MqRow> rows) {
  Parms list;
  list.reserve(rows.size());
  for (const auto& row : rows) {
    Parm parm = row.rec.parm();
    if (row.options) parm.span = ParmSpan::options(row.options());
    list.push_back(std::move(parm));
  }
  return list;
}

// clang-format off
// Oscillator 1; the others lie 16 bytes further each.
constexpr MqRow mqOscHeadRows[] = {
    mqList({octave}, 1, &Blofeld::octaveOptions),
    mqRow({coarse}, 2, rngRecord(52, 76, -64)),
    mqRow({fine}, 3, mqCentred),
    mqRow({bend}, 4, rngRecord(40, 88, -64)),
    mqRow({keyTrk}, 5, mqKeyTrack),
    mqList({fm, src}, 6, &Blofeld::fmSourceOptions),
    mqRow({fm, amt}, 7),
};
constexpr MqRow mqOscShapeRow = mqList({shape}, 8, &oscShapeOptions);
constexpr MqRow mqOsc3ShapeRow = mqList({shape}, 8, &Blofeld::osc3ShapeOptions);
constexpr MqRow mqOscPwRows[] = {
    mqRow({pw}, 9),
    mqList({pw, src}, 10, &modSourceOptions),
    mqRow({pw, amt}, 11, mqCentred),
};
constexpr MqRow mqOscSubRows[] = {
    mqRow({sub, freq, divide}, 12, maxRecord(31, 1)),
    mqRow({sub, volume}, 13),
};

// Oscillator 3's sync is its own: its panel binds the checkbox to this path.
constexpr MqRow mqPitchRows[] = {
    mqRow({osc, i(2), sp::sync}, 49, mqOnOff),
    mqList({pitch, src}, 50, &modSourceOptions),
    mqRow({pitch, amt}, 51, mqCentred),
};

constexpr MqRow mqNoiseRows[] = {
    mqRow({noise, level}, 67),
    mqRow({noise, balance}, 68, mqBalance),
    mqRow({ringMod, level}, 71),
    mqRow({ringMod, balance}, 72, mqBalance),
    mqList({noise, sp::select, i(0)}, 75, &noiseSelectOptions),
    mqList({noise, sp::select, i(1)}, 76, &noiseSelectOptions),
};

// Filter 1; filter 2 lies 20 bytes further.
constexpr MqRow mqFilterRows[] = {
    mqList({type}, 77, &filterTypeOptions),
    mqRow({cutoff}, 78),
    mqRow({reson}, 80),
    mqRow({drive}, 81),
    mqRow({keyTrk}, 86, mqKeyTrack),
    mqRow({env, amt}, 87, mqCentred),
    mqRow({velo}, 88, mqCentred),
    mqList({cutoff, src}, 89, &modSourceOptions),
    mqRow({cutoff, amt}, 90, mqCentred),
    mqList({fm, src}, 91, &Blofeld::fmSourceOptions),
    mqRow({fm, amt}, 92),
    mqRow({pan}, 93, mqCentred),
    mqList({pan, src}, 94, &modSourceOptions),
    mqRow({pan, amt}, 95, mqCentred),
};

constexpr MqRow mqAmpRows[] = {
    mqList({filter, routing}, 117, &mqRoutingOptions),
    mqRow({volume}, 121),
    mqRow({amp, velo}, 122, mqCentred),
    mqList({amp, mod, src}, 123, &modSourceOptions),
    mqRow({amp, mod, amt}, 124, mqCentred),
};

// An effect's mix and 14 parameters after its type, bytes from the effect's first.
constexpr auto mqFxRows = [] {
  std::array<MqRow, 15> rows{};
  rows[0] = mqRow({mix}, 1);
  for (int k = 0; k < 14; ++k) rows[static_cast<std::size_t>(k) + 1] = mqRow({param, i(k)}, 2 + k);
  return rows;
}();

// Modifier 1; the others 4 bytes further each.
constexpr MqRow mqModifRows[] = {
    mqList({src, i(0)}, 245, &modSourceFullOptions),
    mqList({src, i(1)}, 246, &modifSourceOptions),
    mqList({op}, 247, &Blofeld::modifOpOptions),
    mqRow({const_}, 248, mqCentred),
};

// The first fast and the first standard slot; the others 3 bytes further each.
constexpr MqRow mqHiModRows[] = {
    mqList({src}, 261, &modSourceOptions),
    mqList({dest}, 262, &modDestOptions),
    mqRow({amt}, 263, mqCentred),
};
constexpr MqRow mqLoModRows[] = {
    mqList({src}, 285, &modSourceFullOptions),
    mqList({dest}, 286, &modDestFullOptions),
    mqRow({amt}, 287, mqCentred),
};

// Bytes from the arpeggiator's first; 13 and 14 carry nothing.
constexpr MqRow mqArpRows[] = {
    mqList({mode}, 0, &Blofeld::arpModeOptions),
    mqRow({pattern}, 1, isoSRecord(&Blofeld::arpPatternIso, 16)),
    mqRow({note}, 2, maxRecord(15, 1)),
    mqRow({sp::clock}, 3, maxRecord(127, 3)),
    mqRow({length}, 4, isoSRecord(&mqArpLengthIso, 127)),
    mqRow({octave}, 5, maxRecord(9, 1)),
    mqList({direction}, 6, &Blofeld::arpDirectionOptions),
    mqList({sortOrder}, 7, &Blofeld::arpSortOptions),
    mqList({velo}, 8, &mqArpVeloOptions),
    mqRow({timingFactor}, 9),
    mqRow({legato}, 10, mqOnOff),
    mqRow({pattern, reset}, 11, mqOnOff),
    mqRow({pattern, length}, 12, maxRecord(15, 1)),
    mqRow({tempo}, 15, isoFRecord(&arpTempoIso, 127)),
};
// Step 1: type, glide and accent in one byte, length and timing 16 bytes on.
constexpr MqRow mqArpStepRows[] = {
    mqBits(mqList({step}, 16, &Blofeld::arpStepOptions), 4, 6),
    mqBits(mqRow({glide}, 16, mqOnOff), 3, 3),
    mqBits(mqRow({accent}, 16, isoSRecord(&arpAccentIso, 7, -4)), 0, 2),
    mqBits(mqRow({length}, 32, isoSRecord(&arpLengthIso, 7, -4)), 4, 6),
    mqBits(mqRow({timing}, 32, isoSRecord(&arpTimingIso, 7, -4)), 0, 2),
};
// clang-format on

}  // namespace

#define FENNIX_MICROQ_LIST(fnName, ...)                  \
  const OptionMap& fnName() {                            \
    static const OptionMap map = mqOptions(__VA_ARGS__); \
    return map;                                          \
  }

FENNIX_MICROQ_LIST(oscShapeOptions, mqOscShapeNames)
FENNIX_MICROQ_LIST(modSourceOptions, mqModSourceNames)
FENNIX_MICROQ_LIST(modSourceFullOptions, mqModSourceFullNames)
FENNIX_MICROQ_LIST(modDestOptions, mqModDestFullNames, mqModDestCount)
FENNIX_MICROQ_LIST(modDestFullOptions, mqModDestFullNames)
FENNIX_MICROQ_LIST(noiseSelectOptions, mqNoiseSelectNames)
FENNIX_MICROQ_LIST(filterTypeOptions, mqFilterTypeNames)
FENNIX_MICROQ_LIST(fx1TypeOptions, mqFxTypeNames, mqFx1TypeCount)
FENNIX_MICROQ_LIST(fx2TypeOptions, mqFxTypeNames)
FENNIX_MICROQ_LIST(categoryOptions, mqCategoryNames)

#undef FENNIX_MICROQ_LIST

const OptionMap& modifSourceOptions() {
  static const OptionMap map = [] {
    OptionMap m = modSourceFullOptions();
    m[0] = "Const";
    return m;
  }();
  return map;
}

std::span<const std::string_view> categoryNames() { return mqCategoryNames; }

Parms oscParms(int n) {
  Parms block = mqParms(mqOscHeadRows);
  block = block << mqParms(std::span<const MqRow>(n < 2 ? &mqOscShapeRow : &mqOsc3ShapeRow, 1));
  block = block << mqParms(mqOscPwRows);
  if (n < 2) block = block << mqParms(mqOscSubRows);
  return Parms::prefix({osc, i(n)}, Parms::offset(16 * n, std::nullopt, block));
}

const Parms& filterParms() {
  static const Parms list = Parms::prefix({filter}, Repeat{.count = 2, .bx = 20}, mqParms(mqFilterRows));
  return list;
}

Parms fxParms(int n, int base) {
  Parms block{ParmRecord{.path = {type}, .b = 0}.parm().withSpan(ParmSpan::options(n == 0 ? fx1TypeOptions() : fx2TypeOptions()))};
  block = block << mqParms(mqFxRows);
  return Parms::prefix({fx, i(n)}, Parms::offset(base + 16 * n, std::nullopt, block));
}

Parms arpParms(int base) {
  const Parms steps = Parms::prefix({}, Repeat{.count = 16, .bx = 1}, mqParms(mqArpStepRows));
  return Parms::prefix({arp}, Parms::offset(base, std::nullopt, mqParms(mqArpRows) << steps));
}

const Parms& soundParms() {
  static const Parms list = oscParms(0) << oscParms(1) << oscParms(2) << mqParms(mqPitchRows) << Blofeld::commonParms()
                                        << mqParms(mqNoiseRows) << filterParms() << mqParms(mqAmpRows) << fxParms(0, 128) << fxParms(1, 128)
                                        << Blofeld::lfoParms() << Blofeld::envParms()
                                        << Parms::prefix({modif}, Repeat{.count = 4, .bx = 4}, mqParms(mqModifRows))
                                        << Parms::prefix({hi, mod}, Repeat{.count = 8, .bx = 3}, mqParms(mqHiModRows))
                                        << Parms::prefix({lo, mod}, Repeat{.count = 8, .bx = 3}, mqParms(mqLoModRows)) << arpParms(311)
                                        << mqParms(std::array{mqList({category}, 379, &categoryOptions)});
  return list;
}

}  // namespace Fennix::MicroQ
