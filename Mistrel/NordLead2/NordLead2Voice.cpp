// The Nord Lead 2 voice: its parameter table, the voice and bank descriptions, and what an edit
// of a voice in a performance slot sends.

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "Mistrel/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Mistrel::NordLead2::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr std::string_view nl2Osc1WaveTexts[] = {"Square", "Saw", "Triangle", "Sine"};
// In these tables the position of a text is the stored value, so entries can't be reordered
// freely. The voice page relies on value 3 being Noise here when it relabels the pitch knob.
constexpr std::string_view nl2Osc2WaveTexts[] = {"Square", "Saw", "Triangle", "Noise"};
constexpr std::string_view nl2FilterTypeTexts[] = {"Lo-Pass 12dB", "Lo-Pass 24dB", "Hi-Pass", "Bandpass", "Notch + LP", "Secret"};
constexpr std::string_view nl2FilterKeyTrackTexts[] = {"Off", "1/3", "2/3", "Full"};
constexpr std::string_view nl2Lfo1WaveTexts[] = {"Random", "Saw", "Triangle", "Square", "Smooth Random"};
constexpr std::string_view nl2Lfo1DestTexts[] = {"PW", "Filter", "Osc 2", "Osc 1+2", "FM"};
constexpr std::string_view nl2VoiceModeTexts[] = {"Mono", "Legato", "Poly"};
constexpr std::string_view nl2ModWheelDestTexts[] = {"Filter", "FM", "Osc 2", "LFO 1", "Morph"};
constexpr std::string_view nl2ModEnvDestTexts[] = {"Osc 2", "FM", "PW", "Off"};
// The arpeggiator and LFO entries are interleaved, as the order is that of the stored values.
// nl2IsArp() on the voice page tells them apart by number (0 to 2, 5 and 6), so a change here has
// to be made there too.
constexpr std::string_view nl2Lfo2DestTexts[] = {"Arp: Down",    "Arp: Up",     "Arp: Up & Down", "LFO: Amp",
                                                 "LFO: Osc 1+2", "Arp: Random", "Arp: Echo",      "LFO: Filter"};

/// The filter type the panel does not show: the instrument takes it only with a whole voice.
constexpr int nl2SecretFilterType = 5;
// Goes out with each message that an edit of a voice produces, be it a controller or the whole
// voice.
constexpr int nl2SendPause = 10;

constexpr SpanRecord nl2Full = SpanRecord{};
// The offset changes the number shown and not the one stored: a stored 64 reads 0 and a stored 0
// reads -64.
constexpr SpanRecord nl2Centred = rngRecord(noValue, noValue, -64);
constexpr SpanRecord nl2Switch = maxRecord(1);

// b is the byte of the 66-byte voice body and p the MIDI controller that carries a live edit. With
// noValue for p there is no controller, and paramToMidi() sends the whole voice instead.
constexpr ParmRecord nl2Parm(PathRecord path, int b, int p, SpanRecord span = nl2Full) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  return r;
}

// Byte 52 is shared by several switches, so each record names a single bit by giving the same
// number as its low and high end. Its value is then 0 or 1, whatever the bit's place in the byte.
constexpr ParmRecord nl2Bit(PathRecord path, int bit, int p) {
  ParmRecord r = nl2Parm(path, 52, p, nl2Switch);
  r.bitLo = bit;
  r.bitHi = bit;
  return r;
}

// The mix's texts are made at run time (mixOptions()); its record stands in for them here.
// clang-format off
constexpr ParmRecord nl2VoiceRows[] = {
    nl2Parm({osc, i(1), pitch}, 0, 78, maxRecord(120, -60)),
    nl2Parm({osc, i(1), fine}, 1, 33, nl2Centred),
    nl2Parm({mix}, 2, 8),
    nl2Parm({filter, cutoff}, 3, 74),
    nl2Parm({filter, reson}, 4, 42),
    nl2Parm({filter, env, amt}, 5, 43),
    nl2Parm({pw}, 6, 79),
    nl2Parm({fm, amt}, 7, 70),
    nl2Parm({filter, env, attack}, 8, 38),
    nl2Parm({filter, env, decay}, 9, 39),
    nl2Parm({filter, env, sustain}, 10, 40),
    nl2Parm({filter, env, release}, 11, 41),
    nl2Parm({amp, env, attack}, 12, 73),
    nl2Parm({amp, env, decay}, 13, 36),
    nl2Parm({amp, env, sustain}, 14, 37),
    nl2Parm({amp, env, release}, 15, 72),
    nl2Parm({porta}, 16, 5),
    nl2Parm({amp, gain}, 17, 7),
    nl2Parm({mod, env, attack}, 18, 26),
    nl2Parm({mod, env, decay}, 19, 27),
    nl2Parm({mod, env, amt}, 20, 29, nl2Centred),
    nl2Parm({lfo, i(0), rate}, 21, 19),
    nl2Parm({lfo, i(0), amt}, 22, 22),
    nl2Parm({lfo, i(1), rate}, 23, 23),
    nl2Parm({arp, range}, 24, 25),
    nl2Parm({osc, i(1), pitch, sens}, 25, noValue),
    nl2Parm({osc, i(1), fine, sens}, 26, noValue),
    nl2Parm({mix, sens}, 27, noValue),
    nl2Parm({filter, cutoff, sens}, 28, noValue),
    nl2Parm({filter, reson, sens}, 29, noValue),
    nl2Parm({filter, env, amt, sens}, 30, noValue),
    nl2Parm({pw, sens}, 31, noValue),
    nl2Parm({fm, amt, sens}, 32, noValue),
    nl2Parm({filter, env, attack, sens}, 33, noValue),
    nl2Parm({filter, env, decay, sens}, 34, noValue),
    nl2Parm({filter, env, sustain, sens}, 35, noValue),
    nl2Parm({filter, env, release, sens}, 36, noValue),
    nl2Parm({amp, env, attack, sens}, 37, noValue),
    nl2Parm({amp, env, decay, sens}, 38, noValue),
    nl2Parm({amp, env, sustain, sens}, 39, noValue),
    nl2Parm({amp, env, release, sens}, 40, noValue),
    nl2Parm({porta, sens}, 41, noValue),
    nl2Parm({amp, gain, sens}, 42, noValue),
    nl2Parm({mod, env, attack, sens}, 43, noValue),
    nl2Parm({mod, env, decay, sens}, 44, noValue),
    nl2Parm({mod, env, amt, sens}, 45, noValue),
    nl2Parm({lfo, i(0), rate, sens}, 46, noValue),
    nl2Parm({lfo, i(0), amt, sens}, 47, noValue),
    nl2Parm({lfo, i(1), rate, sens}, 48, noValue),
    nl2Parm({arp, range, sens}, 49, noValue),
    nl2Parm({osc, i(0), wave}, 50, 30, optsRecord(nl2Osc1WaveTexts)),
    nl2Parm({osc, i(1), wave}, 51, 31, optsRecord(nl2Osc2WaveTexts)),
    nl2Bit({sp::sync}, 0, 35),
    nl2Bit({ringMod}, 1, noValue),
    nl2Bit({filter, dist}, 4, 80),
    nl2Parm({filter, type}, 53, 44, optsRecord(nl2FilterTypeTexts)),
    nl2Parm({osc, i(1), keyTrk}, 54, 34, nl2Switch),
    nl2Parm({filter, keyTrk}, 55, 46, optsRecord(nl2FilterKeyTrackTexts)),
    nl2Parm({lfo, i(0), wave}, 56, 20, optsRecord(nl2Lfo1WaveTexts)),
    nl2Parm({lfo, i(0), dest}, 57, 21, optsRecord(nl2Lfo1DestTexts)),
    nl2Parm({voice, mode}, 58, 15, optsRecord(nl2VoiceModeTexts)),
    nl2Parm({modWheel, dest}, 59, 18, optsRecord(nl2ModWheelDestTexts)),
    nl2Parm({unison}, 60, 16, nl2Switch),
    nl2Parm({mod, env, dest}, 61, 28, optsRecord(nl2ModEnvDestTexts)),
    nl2Parm({auto_}, 62, 65, nl2Switch),
    nl2Parm({filter, velo}, 63, 45, nl2Switch),
    nl2Parm({octave, shift}, 64, 17, maxRecord(4)),
    nl2Parm({lfo, i(1), dest}, 65, 24, optsRecord(nl2Lfo2DestTexts)),
};
// clang-format on

static_assert(std::size(nl2VoiceRows) == 68, "66 bytes, three switches in byte 52");

/// Whether the path names the filter type of a voice, wherever the voice stands (a slot of a
/// performance, a note of a kit).
bool nl2IsFilterType(const SynthPath& path) {
  // Comparing just the last two items lets patch/2/filter/type match as well as filter/type. The
  // size test has to come first, because size() is unsigned and subtracting 2 from a shorter path
  // would wrap round to a huge index.
  return path.size() >= 2 && path[path.size() - 2] == SynthPathItem(filter) && path[path.size() - 1] == SynthPathItem(type);
}

}  // namespace

const OptionMap& mixOptions() {
  // The 128 texts are indexed by the stored mix: 0 is "+64 O1", 63 is "+1 O1", 64 is "0", 65 is
  // "+1 O2" and 127 is "+63 O2". The loops leave out 64 so that the centre gets its own text; the
  // two sides are uneven by one step.
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    texts.reserve(128);
    for (int v = 0; v < 64; ++v) texts.push_back("+" + std::to_string(64 - v) + " O1");
    texts.emplace_back("0");
    for (int v = 65; v < 128; ++v) texts.push_back("+" + std::to_string(v - 64) + " O2");
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// Kept apart from the parameter table so that the voice page can copy the map and rename one entry
// while sync is on.
const OptionMap& osc2WaveOptions() {
  static const OptionMap map = optsRecord(nl2Osc2WaveTexts).span().options();
  return map;
}

const Parms& parms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(nl2VoiceRows);
    for (auto& parm : out) {
      // Swaps in the run-time texts for the one record that could not hold them as a constant.
      // withSpan() is given the span alone, so the byte and controller come from the table.
      if (parm.path == SynthPath{mix}) parm = parm.withSpan(ParmSpan::options(mixOptions()));
    }
    return out;
  }();
  return list;
}

const FromMidiFn<Bytes>& fromMidi() {
  // Bytes 6 to 137 are 132 nibbles, which join into the 66 bytes that the table's offsets refer
  // to. The range leaves out the header, the command and the closing F7, and has to grow by two
  // for each byte added to the voice.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(6, 137) >> ByteTransform::denibblizeLSB());
  return fn;
}

const TrussRef& patchTruss() {
  // The command 00 00 addresses the first performance slot; patchTransform() puts another slot's
  // number in the second byte. In the bank messages the first byte is 1 or higher.
  static const auto truss = std::make_shared<const SinglePatchTruss>("Voice", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = fromMidi(),
                                                                         .toMidi = sysex(0x00, 0x00),
                                                                         .initURL = Rsrc::syx("nordlead2-voice"),
                                                                         .valid = messagesValidity(fileCount, 1),
                                                                     });
  return truss;
}

const ToMidiFn<BankBody>& bankToMidi() {
  // The second command byte carries the location, so location 7 goes out as 01 07.
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic([](int location) { return sysex(0x01, location); });
  return fn;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  // Byte 5 is the second command byte, the one bankToMidi() fills with the location. It has to
  // stay the same byte that the validity check of the bank truss reads.
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basic(patchTruss(), bankCount,
                                                                     FromMidiFn<Bytes>::bt(ByteTransform::byte(5)));
  return fn;
}

const BankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), bankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = bankToMidi(),
          .fromMidi = bankFromMidi(),
          // Placed by the location each message names; a fetch is whole only with each named once.
          .valid = validBundleWithSlots(messagesValidity(fileCount, bankCount), bankCount, slotInByte(5)),
      });
  return truss;
}

// Picks the smallest message that carries one edit: a controller, the whole voice, or nothing. The
// order of the tests matters. The filter type does have a controller, 44, so its hidden value 5
// has to be caught before the controller branch; and parm has to be tested for null before its
// controller number is read.
std::optional<std::pair<ToMidiFn<Bytes>, int>> paramToMidi(const SynthPath& path, const Parm* parm, int value, const ToMidiFn<Bytes>& whole,
                                                           int slot) {
  // The panel never sends the hidden filter type as a controller; only a whole voice sets it.
  if (nl2IsFilterType(path) && value == nl2SecretFilterType) return std::make_pair(whole, nl2SendPause);
  // A path no parameter holds is the page's own (its edit mode, or the octave shift's morph
  // amount, which the voice has no byte for): there is nothing of the voice to send, and a
  // whole voice would overwrite what the musician has since played with on the instrument.
  if (!parm) return std::nullopt;
  // Ring Mod and the morph amounts end here, having no controller in the table. A change of cutoff
  // goes on to controller 74, so moving it to 100 sends the value 100 there and leaves the rest of
  // the voice alone.
  if (!parm->p || *parm->p <= 0) return std::make_pair(whole, nl2SendPause);
  // The channel belongs to the performance and not to the voice, so it is given as a lookup under
  // the slot's part: an edit in slot 1 goes out on the channel held at part/1/channel.
  const auto channel = EditorValueTransform::value(SynthPath{perf}, SynthPath{part, i(slot), sp::channel}, 0);
  return std::make_pair(ToMidiFn<Bytes>::cc(channel, static_cast<std::uint8_t>(*parm->p), static_cast<std::uint8_t>(value)), nl2SendPause);
}

MidiTransform slotEditTransform(const ToMidiFn<Bytes>& whole, int slot) {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  // A change of single parameters goes through paramToMidi(), a change of the whole voice through
  // the second function. The lambda holds its own copies of whole and slot, since it is called
  // after this function has returned.
  return MidiTransform::single(100, Fn::patch(8, Fn::Param::ppv([whole, slot](const SynthPath& path, const Parm* parm, int value) {
                                                return paramToMidi(path, parm, value, whole, slot);
                                              }),
                                              Fn::Whole::patch(whole, nl2SendPause)));
}

// The location serves twice: 2 makes the command 00 02 and also selects part 2 for the channel of
// the controllers. Both have to name the same slot, or a knob and a whole voice would reach
// different sounds.
MidiTransform patchTransform(int location) { return slotEditTransform(sysex(0x00, location), location); }

// Banks count from 1 in the first command byte because 0 stands for the performance slots. Bank 0,
// location 5 gives 01 05, the same as bankToMidi() makes.
ToMidiFn<Bytes> bankLocationToMidi(int location, int bank) { return sysex(bank + 1, location); }

}  // namespace Mistrel::NordLead2::Voice
