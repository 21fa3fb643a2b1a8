// The 155 parameters of the Virus A single, one whole byte each, in byte order.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusA/VirusATexts.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;

namespace {

// Sets path, byte and span and leaves the record's other fields at their defaults. Being
// constexpr, it lets the tables below be constants whose sizes can be checked at compile time.
// Byte numbers run on through both pages: the page A rows end at 119 and the page B rows start at
// 129. A row without a span, such as filter 1's cutoff at byte 40, keeps a default SpanRecord.
constexpr ParmRecord vaRow(PathRecord path, int b, SpanRecord span = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// The record for the arpeggiator clock holds this function's address, not the iso itself, so the
// record can be a compile-time constant while the iso is built on the first call and kept.
const TextIso& vaArpClockIso() {
  static const TextIso iso = Miso::options(virusClockOptions(), 1);
  return iso;
}

// In these text tables no value stands beside a text; its position is what ties it to the stored
// byte, counting from 0. Reordering or inserting an entry would relabel existing sounds, so
// "Triangle" must stay at 1.
constexpr std::array<std::string_view, 2> vaSubShapeTexts{"Square", "Triangle"};
constexpr std::array<std::string_view, 4> vaRoutingTexts{"Serial 4", "Serial 6", "Parallel 4", "Split Mode"};
constexpr std::array<std::string_view, 2> vaLfoModeTexts{"Poly", "Mono"};
constexpr std::array<std::string_view, 4> vaInputModeTexts{"Off", "Dynamic", "Static", "To FX"};
constexpr std::array<std::string_view, 7> vaArpModeTexts{"Off", "Up", "Down", "Up&Down", "As Played", "Random", "Chord"};
// The order is 1, 1+2, 2 for both pitch and pulse width, whereas vaFilterSelectTexts puts the
// combined choice last. The two can't be brought into line without changing what stored values
// mean.
constexpr std::array<std::string_view, 6> vaLfo3DestTexts{"Osc 1 Pitch", "Osc 1+2 Pitch", "Osc 2 Pitch",
                                                          "Osc 1 PW",    "Osc 1+2 PW",    "Osc 2 PW"};
constexpr std::array<std::string_view, 4> vaSmoothTexts{"Off", "On", "Auto", "Note"};
constexpr std::array<std::string_view, 2> vaBendScaleTexts{"Linear", "Expon"};
constexpr std::array<std::string_view, 2> vaPolarityTexts{"Negative", "Positive"};
constexpr std::array<std::string_view, 3> vaFilterSelectTexts{"Filter 1", "Filter 2", "Filter 1+2"};

// The byte is stored unsigned and shown with 64 taken off: 0 reads -64, 64 reads 0 and 127 reads
// 63. The limits are left unset. The tempo row uses the same form with +63, so a stored 57 is
// shown as 120.
constexpr SpanRecord vaBi = rngRecord(noValue, noValue, -64);
// Same offset as vaBi but with limits: stored 16 to 112 reads as -48 to +48, four octaves either
// way. Transpose uses vaBi and so has no such limits of its own.
constexpr SpanRecord vaSemitone = rngRecord(16, 112, -64);
constexpr SpanRecord vaOff = virusShownRecord(&virusOffIso);
constexpr SpanRecord vaShape = virusShownRecord(&virusOscShapeIso);
constexpr SpanRecord vaPw = virusShownRecord(&virusPulseWidthIso);
constexpr SpanRecord vaWave = isoSRecord(&virusOscWaveIso, 63);
constexpr SpanRecord vaKeyTrk = virusShownRecord(&virusKeyFollowIso);
// For the three LFOs. The chorus and delay shapes use the plain text list of vaLfoShapeOpts
// instead, so the two spans aren't interchangeable.
constexpr SpanRecord vaLfoShape = isoSRecord(&virusLfoShapeIso, 67);
constexpr SpanRecord vaLfoMode = optsRecord(vaLfoModeTexts);
constexpr SpanRecord vaFilterMode = optsRecord(Texts::filterMode);
constexpr SpanRecord vaLfoClock = optsRecord(Texts::lfoClock);
constexpr SpanRecord vaLfoShapeOpts = optsRecord(Texts::lfoShape);
// Stored 0 is "Negative" and 1 "Positive", shared by both filters' envelope polarity.
constexpr SpanRecord vaPolarity = optsRecord(vaPolarityTexts);

// clang-format off
constexpr ParmRecord vaPageARows[] = {
    vaRow({porta}, 5, vaOff),
    vaRow({pan}, 10, vaBi),
    vaRow({osc, i(0), shape}, 17, vaShape),
    vaRow({osc, i(0), pw}, 18, vaPw),
    vaRow({osc, i(0), wave}, 19, vaWave),
    vaRow({osc, i(0), semitone}, 20, vaSemitone),
    vaRow({osc, i(0), keyTrk}, 21, vaKeyTrk),
    vaRow({osc, i(1), shape}, 22, vaShape),
    vaRow({osc, i(1), pw}, 23, vaPw),
    vaRow({osc, i(1), wave}, 24, vaWave),
    vaRow({osc, i(1), semitone}, 25, vaSemitone),
    vaRow({osc, i(1), detune}, 26),
    vaRow({fm, amt}, 27),
    vaRow({osc, i(0), sp::sync}, 28, maxRecord(1)),
    vaRow({filter, env, pitch}, 29, vaBi),
    vaRow({filter, env, fm}, 30, vaBi),
    vaRow({osc, i(1), keyTrk}, 31, vaKeyTrk),
    vaRow({osc, balance}, 33, vaBi),
    vaRow({sub, level}, 34),
    vaRow({sub, shape}, 35, optsRecord(vaSubShapeTexts)),
    vaRow({osc, level}, 36),
    vaRow({noise, level}, 37),
    vaRow({ringMod, level}, 38),
    vaRow({noise, color}, 39, vaBi),
    vaRow({filter, i(0), cutoff}, 40),
    vaRow({filter, i(1), cutoff}, 41, vaBi),
    vaRow({filter, reson}, 42),
    vaRow({filter, reson, extra}, 43),
    vaRow({filter, env, amt}, 44),
    vaRow({filter, env, extra}, 45),
    vaRow({filter, keyTrk}, 46, vaBi),
    vaRow({filter, keyTrk, extra}, 47, vaBi),
    vaRow({filter, balance}, 48, vaBi),
    vaRow({saturation, type}, 49, optsRecord(Texts::saturation)),
    vaRow({filter, i(0), mode}, 51, vaFilterMode),
    vaRow({filter, i(1), mode}, 52, vaFilterMode),
    vaRow({filter, routing}, 53, optsRecord(vaRoutingTexts)),
    vaRow({filter, env, attack}, 54),
    vaRow({filter, env, decay}, 55),
    vaRow({filter, env, sustain}, 56),
    vaRow({filter, env, sustain, slop}, 57, vaBi),
    vaRow({filter, env, release}, 58),
    vaRow({amp, env, attack}, 59),
    vaRow({amp, env, decay}, 60),
    vaRow({amp, env, sustain}, 61),
    vaRow({amp, env, sustain, slop}, 62, vaBi),
    vaRow({amp, env, release}, 63),
    vaRow({lfo, i(0), rate}, 67),
    vaRow({lfo, i(0), shape}, 68, vaLfoShape),
    vaRow({lfo, i(0), env, mode}, 69, maxRecord(1)),
    vaRow({lfo, i(0), mode}, 70, vaLfoMode),
    vaRow({lfo, i(0), curve}, 71, vaBi),
    vaRow({lfo, i(0), keyTrk}, 72),
    vaRow({lfo, i(0), trigger}, 73, vaOff),
    vaRow({lfo, i(0), osc}, 74, vaBi),
    vaRow({lfo, i(0), osc, i(1)}, 75, vaBi),
    vaRow({lfo, i(0), pw}, 76, vaBi),
    vaRow({lfo, i(0), filter, reson}, 77, vaBi),
    vaRow({lfo, i(0), filter, env}, 78, vaBi),
    vaRow({lfo, i(1), rate}, 79),
    vaRow({lfo, i(1), shape}, 80, vaLfoShape),
    vaRow({lfo, i(1), env, mode}, 81, maxRecord(1)),
    vaRow({lfo, i(1), mode}, 82, vaLfoMode),
    vaRow({lfo, i(1), curve}, 83, vaBi),
    vaRow({lfo, i(1), keyTrk}, 84),
    vaRow({lfo, i(1), trigger}, 85, vaOff),
    vaRow({lfo, i(1), osc, shape}, 86, vaBi),
    vaRow({lfo, i(1), fm}, 87, vaBi),
    vaRow({lfo, i(1), cutoff}, 88, vaBi),
    vaRow({lfo, i(1), cutoff, i(1)}, 89, vaBi),
    vaRow({lfo, i(1), pan}, 90, vaBi),
    vaRow({volume}, 91),
    vaRow({transpose}, 93, vaBi),
    vaRow({osc, key, mode}, 94, optsRecord(Texts::keyMode)),
    vaRow({unison, mode}, 97, isoSRecord(&virusUnisonIso, 11)),
    vaRow({unison, detune}, 98),
    vaRow({unison, pan}, 99),
    vaRow({unison, phase}, 100, vaBi),
    vaRow({input, mode}, 101, optsRecord(vaInputModeTexts)),
    vaRow({input, sp::select}, 102, optsRecord(Texts::inputSelect)),
    vaRow({chorus, mix}, 105, vaOff),
    vaRow({chorus, rate}, 106),
    vaRow({chorus, depth}, 107),
    vaRow({chorus, delay}, 108),
    vaRow({chorus, feedback}, 109, vaBi),
    vaRow({chorus, shape}, 110, vaLfoShapeOpts),
    vaRow({delay, sp::send}, 113),
    vaRow({delay, sp::time}, 114, virusShownRecord(&virusDelayTimeIso)),
    vaRow({delay, feedback}, 115),
    vaRow({delay, rate}, 116),
    vaRow({delay, depth}, 117),
    vaRow({delay, shape}, 118, vaLfoShapeOpts),
    vaRow({delay, color}, 119, vaBi),
};

// Page B up to the knobs.
constexpr ParmRecord vaPageBHeadRows[] = {
    vaRow({arp, mode}, 129, optsRecord(vaArpModeTexts)),
    vaRow({arp, pattern}, 130, maxRecord(39, 1)),
    vaRow({arp, range}, 131, maxRecord(3, 1)),
    vaRow({arp, hold}, 132, maxRecord(1)),
    vaRow({arp, note, length}, 133, vaBi),
    vaRow({arp, swing}, 134, virusShownRecord(&virusArpSwingIso)),
    vaRow({lfo, i(2), rate}, 135),
    vaRow({lfo, i(2), shape}, 136, vaLfoShape),
    vaRow({lfo, i(2), mode}, 137, vaLfoMode),
    vaRow({lfo, i(2), keyTrk}, 138),
    vaRow({lfo, i(2), dest}, 139, optsRecord(vaLfo3DestTexts)),
    vaRow({lfo, i(2), dest, amt}, 140),
    vaRow({lfo, i(2), fade}, 141),
    vaRow({tempo}, 144, rngRecord(noValue, noValue, 63)),
    vaRow({arp, sp::clock}, 145, virusShownRecord(&vaArpClockIso)),
    vaRow({lfo, i(0), sp::clock}, 146, vaLfoClock),
    vaRow({lfo, i(1), sp::clock}, 147, vaLfoClock),
    vaRow({delay, sp::clock}, 148, optsRecord(Texts::delayClock)),
    vaRow({lfo, i(2), sp::clock}, 149, vaLfoClock),
    vaRow({param, smooth}, 153, optsRecord(vaSmoothTexts)),
    vaRow({bend, up}, 154, vaBi),
    vaRow({bend, down}, 155, vaBi),
    vaRow({bend, scale}, 156, optsRecord(vaBendScaleTexts)),
    vaRow({filter, i(0), env, polarity}, 158, vaPolarity),
    vaRow({filter, i(1), env, polarity}, 159, vaPolarity),
    vaRow({filter, cutoff, sp::link}, 160, maxRecord(1)),
    vaRow({filter, keyTrk, start}, 161, virusShownRecord(&virusNoteNameIso)),
    vaRow({osc, innit, phase}, 163, vaOff),
    vaRow({osc, pushIt}, 164),
    vaRow({vocoder, mode}, 167, optsRecord(Texts::vocoderMode)),
    vaRow({osc, i(0), shape, velo}, 175, vaBi),
    vaRow({osc, i(1), shape, velo}, 176, vaBi),
    vaRow({velo, pw}, 177, vaBi),
    vaRow({velo, fm}, 178, vaBi),
    vaRow({velo, filter, i(0), env}, 182, vaBi),
    vaRow({velo, filter, i(1), env}, 183, vaBi),
    vaRow({velo, filter, i(0), reson}, 184, vaBi),
    vaRow({velo, filter, i(1), reson}, 185, vaBi),
    vaRow({velo, volume}, 188, vaBi),
    vaRow({velo, pan}, 189, vaBi),
};

// Page B after the modulation matrix.
constexpr ParmRecord vaPageBTailRows[] = {
    vaRow({character, amt}, 225, vaOff),
    vaRow({character, tune}, 226),
    vaRow({filter, sp::select}, 250, optsRecord(vaFilterSelectTexts)),
    vaRow({category, i(0)}, 251, optsRecord(Texts::category)),
    vaRow({category, i(1)}, 252, optsRecord(Texts::category)),
};
// clang-format on

static_assert(std::size(vaPageARows) == 93);
// The 2 stands for the knob parameters and the 15 for the modulation slots, which are built at run
// time and so can't be counted with std::size. The 15 is three sources plus a destination and an
// amount for each of 1 + 2 + 3 targets. With 40 head rows and 5 tail rows that makes 62, and with
// page A's 93 the full 155. Both numbers must be changed by hand if the slot table or the knobs
// change.
static_assert(std::size(vaPageBHeadRows) + 2 + 15 + std::size(vaPageBTailRows) == 62);

// A slot takes one source byte and then a destination and an amount byte for each target, 1 + 2 *
// (last + 1) bytes in all. The slots lie end to end: 192 to 194, 195 to 199 and 200 to 206. Making
// one longer would run it into the next unless the later first bytes move too.
struct VaModSlot {
  // An index, not a count: 0 means one destination and 2 means three.
  int last;
  int first;
};
// The last destination index and the first byte of each modulation slot.
constexpr VaModSlot virusModSlotTable[] = {{0, 192}, {1, 195}, {2, 200}};

}  // namespace

// The knobs take bytes 190 and 191, between the head rows, which end at 189, and the first
// modulation slot at 192. One span serves both, so they offer the same choices in the same order,
// and a choice's position in destinations is what gets stored.
Parms virusKnobParms(const std::vector<std::string>& destinations) {
  const auto span = Parm::Span::opts(destinations);
  return Parms{
      Parm::make(std::nullopt, {knob, i(0), dest}, 190, std::nullopt, std::nullopt, {}, std::nullopt, span),
      Parm::make(std::nullopt, {knob, i(1), dest}, 191, std::nullopt, std::nullopt, {}, std::nullopt, span),
  };
}

// Gives the parameters in byte order: a slot's source, then its destination and amount pairs.
// Sources come from a fixed list, while the caller supplies the destinations.
Parms virusModSlotParms(const std::vector<std::string>& destinations) {
  const auto sources = Parm::Span::opts(virusModSourceOptions());
  const auto dests = Parm::Span::opts(destinations);
  Parms out;
  for (int s = 0; s < static_cast<int>(std::size(virusModSlotTable)); ++s) {
    // The names bind by position, so they must keep the order of VaModSlot's fields; swapping
    // those fields would silently exchange index and byte.
    const auto [last, first] = virusModSlotTable[s];
    out.push_back(Parm::make(std::nullopt, {mod, i(s), src}, first, std::nullopt, std::nullopt, {}, std::nullopt, sources));
    // Inclusive, because last is itself a valid index; even slot 0, with last at 0, gets one pair.
    for (int k = 0; k <= last; ++k) {
      // The 1 steps over the source byte and each earlier pair takes 2 more. Slot 1 starts at 195,
      // so its second destination (k = 1) is at 195 + 1 + 2 = 198.
      out.push_back(
          Parm::make(std::nullopt, {mod, i(s), dest, i(k)}, first + 1 + 2 * k, std::nullopt, std::nullopt, {}, std::nullopt, dests));
      // The amount sits right after its destination, at 199 in the same example, and is signed, so
      // a target can be modulated in either direction.
      out.push_back(Parm::make(std::nullopt, {mod, i(s), amt, i(k)}, first + 2 + 2 * k, std::nullopt, std::nullopt, {}, std::nullopt,
                               virusBipolarSpan()));
    }
  }
  return out;
}

// Converted from the constant table on the first call and kept, so later calls return the same
// list.
const Parms& virusAVoicePageAParms() {
  static const Parms list = parmsFromRecords(vaPageARows);
  return list;
}

const Parms& virusAVoicePageBParms() {
  // The pieces are joined in byte order: 129 to 189, the knobs at 190 and 191, the slots from 192
  // to 206, then 225 to 252. The rows are split into head and tail tables because the middle part
  // needs option lists that are fetched at run time.
  static const Parms list = parmsFromRecords(vaPageBHeadRows)
                            << virusKnobParms(virusKnobDestOptions()) << virusModSlotParms(virusModDestOptions())
                            << parmsFromRecords(vaPageBTailRows);
  return list;
}

const Parms& virusAVoiceParms() {
  // Page A goes first to keep the whole list in byte order. The first call also builds both page
  // lists if nothing has asked for them yet; they stay available on their own.
  static const Parms list = virusAVoicePageAParms() << virusAVoicePageBParms();
  return list;
}

}  // namespace Access::VirusA
