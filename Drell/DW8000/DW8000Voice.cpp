// The DW-8000 voice: its parameter table, the dump, request, write and parameter messages, and
// the voice and bank descriptions built on them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Drell/DrellSysex.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::DW8K {

using namespace zv;
using namespace zv::sp;

namespace {

// This byte follows the channel byte in every message here. sysexHeader writes it and
// voiceMessages checks for it, so files and live messages agree on the model.
constexpr std::uint8_t dw8kModelByte = 0x03;

// In these lists the position of a text is the stored value, so the order is part of the data
// format: an octave byte of 1 reads 8'.
constexpr std::string_view dw8kOctaveTexts[] = {"16'", "8'", "4'"};
// The printed numbers start at 1 while the stored value starts at 0, so a byte of 0 shows "1: Saw"
// and 15 shows "16: Sine".
constexpr std::string_view dw8kWaveTexts[] = {
    "1: Saw", "2: Square",  "3: Ac Piano",   "4: Elec Piano",   "5: Elec Piano 2", "6: Clavi",      "7: Organ", "8: Brass",
    "9: Sax", "10: Violin", "11: Ac Guitar", "12: Dist Guitar", "13: Elec Bass",   "14: Digi Bass", "15: Bell", "16: Sine"};
constexpr std::string_view dw8kBendSelectTexts[] = {"Off", "Osc 1", "Osc 2", "Both"};
constexpr std::string_view dw8kBendModeTexts[] = {"Up", "Down"};
constexpr std::string_view dw8kIntervalTexts[] = {"Unison", "Minor 3rd", "Major 3rd", "4th", "5th"};
constexpr std::string_view dw8kAssignTexts[] = {"Poly", "Poly 2", "Unison", "Unison 2"};
constexpr std::string_view dw8kKeyTrkTexts[] = {"Off", "1/4", "1/2", "Full"};
constexpr std::string_view dw8kPolarityTexts[] = {"Normal", "Invert"};
constexpr std::string_view dw8kLfoWaveTexts[] = {"Tri", "Saw", "Rev Saw", "Square"};

constexpr SpanRecord dw8kOctave = optsRecord(dw8kOctaveTexts);
constexpr SpanRecord dw8kWave = optsRecord(dw8kWaveTexts);
// The top value of the envelope stages, among others. The envelope display divides by the same 31,
// so the two have to change together.
constexpr SpanRecord dw8k31 = maxRecord(31);
constexpr SpanRecord dw8k15 = maxRecord(15);
constexpr SpanRecord dw8k7 = maxRecord(7);
constexpr SpanRecord dw8k3 = maxRecord(3);

// Here b is the parameter's byte in the voice body and also the number paramChange sends. The
// number in p is kept in the record but takes no part in that message: cutoff has b 15 and p 31,
// and goes out as 15.
constexpr ParmRecord dw8kParmRecord(PathRecord path, int b, int p, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  return r;
}

// clang-format off
constexpr ParmRecord dw8kVoiceRows[] = {
    dw8kParmRecord({osc, i(0), octave}, 0, 11, dw8kOctave),
    dw8kParmRecord({osc, i(0), wave}, 1, 12, dw8kWave),
    dw8kParmRecord({osc, i(0), level}, 2, 13, dw8k31),
    dw8kParmRecord({auto_, bend, sp::select}, 3, 14, optsRecord(dw8kBendSelectTexts)),
    dw8kParmRecord({auto_, bend, mode}, 4, 15, optsRecord(dw8kBendModeTexts)),
    dw8kParmRecord({auto_, bend, sp::time}, 5, 16, dw8k31),
    dw8kParmRecord({auto_, bend, amt}, 6, 17, dw8k31),
    dw8kParmRecord({osc, i(1), octave}, 7, 21, dw8kOctave),
    dw8kParmRecord({osc, i(1), wave}, 8, 22, dw8kWave),
    dw8kParmRecord({osc, i(1), level}, 9, 23, dw8k31),
    dw8kParmRecord({interval}, 10, 24, optsRecord(dw8kIntervalTexts)),
    dw8kParmRecord({detune}, 11, 25, maxRecord(6)),
    dw8kParmRecord({noise}, 12, 26, dw8k31),
    dw8kParmRecord({assign, mode}, 13, 0, optsRecord(dw8kAssignTexts)),
    dw8kParmRecord({param, number}, 14, 0, SpanRecord{}),
    dw8kParmRecord({cutoff}, 15, 31, maxRecord(63)),
    dw8kParmRecord({reson}, 16, 32, dw8k31),
    dw8kParmRecord({filter, keyTrk}, 17, 33, optsRecord(dw8kKeyTrkTexts)),
    dw8kParmRecord({filter, env, polarity}, 18, 34, optsRecord(dw8kPolarityTexts)),
    dw8kParmRecord({filter, env, amt}, 19, 35, dw8k31),
    dw8kParmRecord({filter, env, attack}, 20, 41, dw8k31),
    dw8kParmRecord({filter, env, decay}, 21, 42, dw8k31),
    dw8kParmRecord({filter, env, sp::brk}, 22, 43, dw8k31),
    dw8kParmRecord({filter, env, slop}, 23, 44, dw8k31),
    dw8kParmRecord({filter, env, sustain}, 24, 45, dw8k31),
    dw8kParmRecord({filter, env, release}, 25, 46, dw8k31),
    dw8kParmRecord({filter, velo}, 26, 47, dw8k7),
    dw8kParmRecord({amp, env, attack}, 27, 51, dw8k31),
    dw8kParmRecord({amp, env, decay}, 28, 52, dw8k31),
    dw8kParmRecord({amp, env, sp::brk}, 29, 53, dw8k31),
    dw8kParmRecord({amp, env, slop}, 30, 54, dw8k31),
    dw8kParmRecord({amp, env, sustain}, 31, 55, dw8k31),
    dw8kParmRecord({amp, env, release}, 32, 56, dw8k31),
    dw8kParmRecord({amp, velo}, 33, 57, dw8k7),
    dw8kParmRecord({lfo, wave}, 34, 61, optsRecord(dw8kLfoWaveTexts)),
    dw8kParmRecord({lfo, freq}, 35, 62, dw8k31),
    dw8kParmRecord({lfo, delay}, 36, 63, dw8k31),
    dw8kParmRecord({lfo, pitch}, 37, 64, dw8k31),
    dw8kParmRecord({lfo, filter}, 38, 65, dw8k31),
    dw8kParmRecord({bend, pitch}, 39, 66, maxRecord(12)),
    dw8kParmRecord({bend, filter}, 40, 67, maxRecord(1)),
    dw8kParmRecord({delay, sp::time}, 41, 71, dw8k7),
    dw8kParmRecord({delay, scale}, 42, 72, dw8k15),
    dw8kParmRecord({delay, feedback}, 43, 73, dw8k15),
    dw8kParmRecord({delay, mod, freq}, 44, 74, dw8k31),
    dw8kParmRecord({delay, mod, amt}, 45, 75, dw8k31),
    dw8kParmRecord({delay, level}, 46, 76, dw8k15),
    dw8kParmRecord({porta}, 47, 77, dw8k31),
    dw8kParmRecord({aftertouch, vib}, 48, 81, dw8k3),
    dw8kParmRecord({aftertouch, filter}, 49, 82, dw8k3),
    dw8kParmRecord({aftertouch, amp}, 50, 83, dw8k3),
};
// clang-format on

static_assert(std::size(dw8kVoiceRows) == bodyCount, "one parameter to a byte");

/// The command byte (or bytes) of a message, framed as the instrument wants it.
ToMidiFn<Bytes> dw8kCommand(Bytes command) { return ByteTransform::const_(std::move(command)) >> sysexHeader(); }

/// Which of the messages the bank reader is given holds location i's voice; none where the
/// messages are neither 64 dumps nor 64 pairs of dump and write request.
std::optional<std::size_t> dw8kBankMessageIndex(std::size_t count, std::size_t location) {
  // In pairs the dump comes first, as writeVoice sends it, so dumps sit at even positions: of 128
  // messages, location 5 is message 10 and its write request is message 11.
  if (count == 2 * static_cast<std::size_t>(voiceCount)) return 2 * location;
  // With dumps alone the position is the location itself, so location 5 is message 5.
  if (count == static_cast<std::size_t>(voiceCount)) return location;
  // Any other count leaves no way to tell which message belongs to which slot, so no index is
  // guessed.
  return std::nullopt;
}

}  // namespace

// Built from the constant table on first call. As a static inside a function it is ready whenever
// another table or truss asks for it, whatever order the source files are initialised in.
const Parms& voiceParms() {
  static const Parms list = parmsFromRecords(dw8kVoiceRows);
  return list;
}

// The model byte is put in front of the incoming bytes first, and the outer frame with the channel
// is wrapped round the result. A command of 10 becomes 03 10 and then F0 42 3n 03 10 F7.
const ToMidiFn<Bytes>& sysexHeader() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({dw8kModelByte}), ByteTransform::ident()}) >>
                                    ToMidiFn<Bytes>::drellSyx(ByteTransform::chan(0));
  return fn;
}

// The request has no argument, so it cannot ask for a particular slot; bankFetch selects one with
// a program change beforehand.
const ToMidiFn<Bytes>& dumpRequest() {
  static const ToMidiFn<Bytes> fn = dw8kCommand({0x10});
  return fn;
}

// The function byte 40 goes before the 51 body bytes. With the five bytes F0 42 3n 03 40 in front
// and F7 behind, the message is 57 bytes long.
const ToMidiFn<Bytes>& voiceDump() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({0x40}), ByteTransform::ident()}) >> sysexHeader();
  return fn;
}

// The order matters: the write request holds only a slot number and no sound, so the voice it
// stores must have been sent before it. The location should be 0 to 63; it is cast to a byte
// without a check. The two messages come to 57 + 7 = 64 bytes.
ToMidiFn<Bytes> writeVoice(int location) { return voiceDump() + dw8kCommand({0x11, static_cast<std::uint8_t>(location)}); }

// The path is ignored, since the parameter record alone decides the message. The value is cast to
// a byte and not clamped, so it must already lie within the parameter's span.
std::optional<std::pair<ToMidiFn<Bytes>, int>> paramChange(const SynthPath&, const Parm* parm, int value) {
  // A path the voice holds no byte for has no message of its own: sent to any byte, it would
  // change a sound the musician did not touch.
  if (!parm || !parm->b) return std::nullopt;
  // The body offset serves as the parameter number. Cutoff is byte 15, so setting it to 40 sends
  // F0 42 3n 03 41 0F 28 F7.
  return std::make_pair(dw8kCommand({0x41, static_cast<std::uint8_t>(*parm->b), static_cast<std::uint8_t>(value)}), 10);
}

// Bytes 0 to 4 are the frame, model and function, and byte 56 is the closing F7, which leaves 5 to
// 55, both included, for the 51 parameters. A write request after the dump lies outside this
// range. A change to the table's length has to be matched here.
const FromMidiFn<Bytes>& voiceFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(5, 55));
  return fn;
}

// The result has one body for each of the 64 slots whatever arrives, so a body's position in the
// bank is its location.
const FromMidiFn<BankBody>& voiceBankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    BankBody out;
    out.reserve(voiceCount);
    for (std::size_t location = 0; location < static_cast<std::size_t>(voiceCount); ++location) {
      const auto at = dw8kBankMessageIndex(messages.size(), location);
      // Where no message can be matched, the voice reader is still called, with an empty list,
      // instead of the slot being skipped; skipping would shift or shorten the bank.
      out.push_back(voiceFromMidi().call(at ? MidiMessages{messages[*at]} : MidiMessages{}));
    }
    return out;
  });
  return fn;
}

namespace {

// A voice's data dump, and the write request that follows it in a bank.
std::vector<SysexMessageShape> voiceMessages() {
  // The write request is F0 42 3n 03 11, the location and F7, hence 7 bytes. The location is left
  // out of the header pattern, so any slot matches.
  return {messageShape({dw8kModelByte, 0x40}, {dumpCount}), messageShape({dw8kModelByte, 0x11}, {7})};
}

}  // namespace

// A voice is accepted as a bare dump of 57 bytes or as the 64-byte pair with its write request,
// which is why one or two messages are allowed. What it sends is the dump alone, so sending a
// single voice addresses no memory slot.
const VoiceTrussRef& voiceTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", voiceParms(),
      SinglePatchTrussOptions{
          .fromMidi = voiceFromMidi(),
          .toMidi = voiceDump(),
          .initURL = Rsrc::syx("dw8k-voice"),
          .valid = validBundleWithShape(ValidBundle::sizes({dumpCount, writtenVoiceCount}),
                                        {.kinds = voiceMessages(), .messageCounts = {1, 2}}),
      });
  return truss;
}

// The message counts allowed here, 64 and 128, are the ones dw8kBankMessageIndex can place. A
// further form would need both changed, or it would pass the check and then find no voices.
const VoiceBankRef& voiceBankTruss() {
  // Dumps alone take 64 * 57 = 3648 bytes. With a two-byte program change and a write request for
  // each voice, it is 64 * (2 + 64) = 4224.
  static const auto truss = std::make_shared<const SingleBankTruss>(
      voiceTruss(), voiceCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic(&writeVoice),
          .fromMidi = voiceBankFromMidi(),
          .initURL = Rsrc::syx("dw8k-voice-bank"),
          .fileDataCount = bankFileCount,
          // The 4224-byte form has a program change before each voice.
          .valid = validBundleWithShape(
              ValidBundle::sizes({bankFileCount, voiceCount * dumpCount, voiceCount * (2 + writtenVoiceCount)}),
              {.kinds = voiceMessages(), .messageCounts = {voiceCount, 2 * voiceCount}, .channelMessagesBetween = true}),
      });
  return truss;
}

}  // namespace Drell::DW8K
