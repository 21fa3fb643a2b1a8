// The Virus B single: the Virus A single with twenty parameters given the Virus B's ranges and
// twenty-two more (oscillator 3, phaser, distortion, LFO 1 and 2 destinations ...), the same
// dumps and messages; and its bank of 128.

#include <array>
#include <string_view>

#include "Access/VirusA/VirusATexts.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusB/VirusBTexts.h"

namespace Access::VirusB {

using namespace zv;
using namespace zv::sp;

namespace {

// Fields other than these three keep ParmRecord's defaults, and a row that passes no span gets an
// empty SpanRecord, as the oscillator 3 level row does.
constexpr ParmRecord vbvRow(PathRecord path, int b, SpanRecord span = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// Value and text are paired by hand, so 0 reads "Off" and 3 reads "3 Stages".
constexpr OptionRecord vbvPhaserStages[] = {{0, "Off"},      {1, "1 Stages"}, {2, "2 Stages"}, {3, "3 Stages"},
                                            {4, "4 Stages"}, {5, "5 Stages"}, {6, "6 Stages"}};

// Leaves both bounds unset and gives just the -64; the semitone row needs its own record because
// it also sets 16 and 112.
constexpr SpanRecord vbvBi = rngRecord(noValue, noValue, -64);
// Takes the address of virusOffIso without calling it, which lets the record be a compile-time
// constant.
constexpr SpanRecord vbvOff = VirusA::virusShownRecord(&VirusA::virusOffIso);

// clang-format off
constexpr ParmRecord vbvRedefinedRows[] = {
    vbvRow({saturation, type}, 49, optsRecord(Texts::saturation)),
    vbvRow({arp, pattern}, 130, maxRecord(63, 1)),
    vbvRow({unison, mode}, 97, isoSRecord(&VirusA::virusUnisonIso, 15)),
};

// Path indexes count from zero: osc 2 is oscillator 3, lfo 0 is LFO 1. The assertion after the
// table pins its length, so a row added or dropped must change that number too.
constexpr ParmRecord vbvAddedRows[] = {
    vbvRow({delay, mode}, 112, optsRecord(Texts::delayMode)),
    vbvRow({fm, mode}, 162, optsRecord(Texts::fmMode)),
    vbvRow({input, follow}, 166, optsRecord(Texts::inputFollow)),
    vbvRow({osc, i(2), mode}, 169, isoSRecord(&virusBOsc3ModeIso, 67)),
    vbvRow({osc, i(2), level}, 170),
    vbvRow({osc, i(2), semitone}, 171, rngRecord(16, 112, -64)),
    vbvRow({osc, i(2), fine}, 172),
    vbvRow({surround, balance}, 186, vbvOff),
    vbvRow({lfo, i(0), dest}, 207, optsRecord(Texts::modDest)),
    vbvRow({lfo, i(0), dest, amt}, 208, vbvBi),
    vbvRow({lfo, i(1), dest}, 209, optsRecord(Texts::modDest)),
    vbvRow({lfo, i(1), dest, amt}, 210, vbvBi),
    vbvRow({phase, mode}, 212, optsRecord(vbvPhaserStages)),
    vbvRow({phase, mix}, 213, vbvOff),
    vbvRow({phase, rate}, 214),
    vbvRow({phase, depth}, 215),
    vbvRow({phase, freq}, 216),
    vbvRow({phase, feedback}, 217, vbvBi),
    vbvRow({phase, pan}, 218),
    vbvRow({ringMod, mix}, 227, vbvOff),
    vbvRow({dist, type}, 228, optsRecord(Texts::distortion)),
    vbvRow({dist, amt}, 229),
};
// clang-format on

static_assert(std::size(vbvAddedRows) == 22);

}  // namespace

// The knob and matrix rows can't stand in the constant table, because their option lists come from
// function calls; the Virus A's own row builders are run again here with the Virus B's longer
// destination lists.
const Parms& virusBVoiceRedefinedParms() {
  static const Parms list = parmsFromRecords(vbvRedefinedRows)
                            << VirusA::virusKnobParms(virusBKnobDestOptions()) << VirusA::virusModSlotParms(virusBModDestOptions());
  return list;
}

const Parms& virusBVoiceAddedParms() {
  static const Parms list = parmsFromRecords(vbvAddedRows);
  return list;
}

// The redefined rows follow the Virus A list because they restate parameters it already holds; the
// new ones come last. Calling the lists through functions builds each before it is used, whatever
// order the source files are initialised in.
const Parms& virusBVoiceParms() {
  static const Parms list = VirusA::virusAVoiceParms() << virusBVoiceRedefinedParms() << virusBVoiceAddedParms();
  return list;
}

// Differs from the Virus A single in the parameter list and the name passed in; the rest comes
// from the shared builder.
const VoiceTrussRef& virusBVoiceTruss() {
  static const auto truss = VirusA::virusVoiceTruss(virusBVoiceParms(), "virusb-voice");
  return truss;
}

// Built over the shared single above, so bank and editor work with the same truss object.
const VoiceBankRef& virusBVoiceBankTruss() {
  static const auto truss = VirusA::virusVoiceBankTruss(virusBVoiceTruss(), "virusb-voice-bank");
  return truss;
}

}  // namespace Access::VirusB
