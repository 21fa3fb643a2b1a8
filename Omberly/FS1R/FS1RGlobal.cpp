// The FS1R system settings: a 76-byte block at 00 00 00. Every FS1R message takes its device
// number from this block's [deviceId].

#include <array>
#include <string_view>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Omberly::FS1R {
namespace {

using namespace zv;
using namespace zv::sp;

// numerals[k] is the decimal text of k, from 0 to 95. Being compile-time literals, the texts can
// be used by the constexpr option tables below.
constexpr std::string_view numerals[] = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
    "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39",
    "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59",
    "60", "61", "62", "63", "64", "65", "66", "67", "68", "69", "70", "71", "72", "73", "74", "75", "76", "77", "78", "79",
    "80", "81", "82", "83", "84", "85", "86", "87", "88", "89", "90", "91", "92", "93", "94", "95",
};

// Explicit value and text pairs, because the values don't run on without a gap: 0 to 15 read "1"
// to "16", 16 is "All", and "Off" jumps to 127.
constexpr std::array<OptionRecord, 18> channelOptions = [] {
  std::array<OptionRecord, 18> out{};
  for (int k = 0; k < 16; ++k) out[static_cast<std::size_t>(k)] = {k, numerals[k + 1]};
  out[16] = {16, "All"};
  out[17] = {127, "Off"};
  return out;
}();

// Controller numbers 1-95; 32 is the bank select's low byte, which no knob may take.
constexpr std::array<OptionRecord, 95> ctrlNumberOptions = [] {
  std::array<OptionRecord, 95> out{};
  // Value k sits in slot k - 1, so 1 is in slot 0 and 95 in slot 94; 0 gets no entry. 32 keeps its
  // place with a warning text, so a block that already holds it still has something to show.
  for (int k = 1; k <= 95; ++k) out[static_cast<std::size_t>(k - 1)] = {k, k == 32 ? std::string_view("Invalid") : numerals[k]};
  return out;
}();

// This list and the plain text lists after it carry no values of their own: a text's position ties
// it to the stored byte, so "150" is 2, not 150. Keep their order.
constexpr std::string_view dumpIntervals[] = {"50", "100", "150", "200", "300"};
constexpr std::string_view pgmChangeModes[] = {"Performance", "Multi"};
constexpr std::string_view knobModes[] = {"Abs", "Rel"};
constexpr std::string_view breathCurves[] = {"Thru", "1", "2", "3"};
constexpr std::string_view veloCurves[] = {"thru", "sft1", "sft2", "wid", "hrd"};
constexpr std::string_view noteReceive[] = {"All", "Odd", "Even"};
constexpr std::string_view memoryModes[] = {"128 Voice", "64 Voice / 6 Fseq"};

// Neither limit is given here, only the offset of -64, which makes a stored 64 read as 0.
constexpr SpanRecord globalCentred64 = rngRecord(noValue, noValue, -64);
constexpr SpanRecord globalFullRange = rngRecord(noValue, noValue);
constexpr SpanRecord ctrlNumber = optsRecord(ctrlNumberOptions);

// Each .b does two jobs: it is the setting's place in the 76-byte block and, in
// globalMidiTransform, the last address byte of a single change. A wrong number would therefore
// misplace both. Positions without a row, such as 1 to 5 and 42 to 70, have no parameter here.
// select and send are written with sp:: because the bare names can clash with the POSIX functions.
constexpr ParmRecord records[] = {
    {.path = {detune}, .b = 0, .span = globalCentred64},
    {.path = {note, shift}, .b = 6, .span = globalCentred64},
    {.path = {dump, interval}, .b = 7, .span = optsRecord(dumpIntervals)},
    {.path = {pgmChange, mode}, .b = 8, .span = optsRecord(pgmChangeModes)},
    {.path = {perf, channel}, .b = 9, .span = optsRecord(channelOptions)},
    {.path = {knob, mode}, .b = 11, .span = optsRecord(knobModes)},
    {.path = {breath, curve}, .b = 13, .span = optsRecord(breathCurves)},
    {.path = {velo, curve}, .b = 14, .span = optsRecord(veloCurves)},
    {.path = {rcv, sysex}, .b = 16, .span = maxRecord(1)},
    {.path = {rcv, note}, .b = 17, .span = optsRecord(noteReceive)},
    {.path = {rcv, bank, sp::select}, .b = 18, .span = maxRecord(1)},
    {.path = {rcv, pgmChange}, .b = 19, .span = maxRecord(1)},
    {.path = {rcv, knob}, .b = 20, .span = maxRecord(1)},
    {.path = {sp::send, knob}, .b = 21, .span = maxRecord(1)},
    {.path = {knob, ctrl, i(0), number}, .b = 22, .span = ctrlNumber},
    {.path = {knob, ctrl, i(1), number}, .b = 23, .span = ctrlNumber},
    {.path = {knob, ctrl, i(2), number}, .b = 24, .span = ctrlNumber},
    {.path = {knob, ctrl, i(3), number}, .b = 25, .span = ctrlNumber},
    {.path = {midi, ctrl, i(0), number}, .b = 26, .span = ctrlNumber},
    {.path = {midi, ctrl, i(1), number}, .b = 27, .span = ctrlNumber},
    {.path = {midi, ctrl, i(2), number}, .b = 28, .span = ctrlNumber},
    {.path = {midi, ctrl, i(3), number}, .b = 29, .span = ctrlNumber},
    {.path = {foot, ctrl, number}, .b = 30, .span = ctrlNumber},
    {.path = {breath, ctrl, number}, .b = 31, .span = ctrlNumber},
    {.path = {formant, ctrl, number}, .b = 32, .span = ctrlNumber},
    {.path = {fm, ctrl, number}, .b = 33, .span = ctrlNumber},
    {.path = {preview, note, i(0)}, .b = 34, .span = globalFullRange},
    {.path = {preview, velo, i(0)}, .b = 35, .span = globalFullRange},
    {.path = {preview, note, i(1)}, .b = 36, .span = globalFullRange},
    {.path = {preview, velo, i(1)}, .b = 37, .span = globalFullRange},
    {.path = {preview, note, i(2)}, .b = 38, .span = globalFullRange},
    {.path = {preview, velo, i(2)}, .b = 39, .span = globalFullRange},
    {.path = {preview, note, i(3)}, .b = 40, .span = globalFullRange},
    {.path = {preview, velo, i(3)}, .b = 41, .span = globalFullRange},
    {.path = {memory}, .b = 71, .span = optsRecord(memoryModes)},
    {.path = {deviceId}, .b = 73, .span = maxRecord(15, 1)},
};
// Catches a row dropped or added by accident; change the count along with the table.
static_assert(std::size(records) == 36);

// The instrument needs this long after a whole block, and after each single change.
constexpr int globalDumpPause = 100;
// Returned beside each single-change message; a whole block uses the longer globalDumpPause
// instead.
constexpr int globalParamPause = 30;
constexpr int globalCoalesce = 8;

}  // namespace

const Parms& globalParms() {
  static const Parms list = parmsFromRecords(records);
  return list;
}

// One function for both the truss and the whole-block send below, so both write the block to the
// same address.
const ToMidiFn<Bytes>& globalToMidi() {
  static const ToMidiFn<Bytes> fn = bulkToMidi({0x00, 0x00, 0x00});
  return fn;
}

// The sizes hang together: 9 bytes of header, 76 of data and 2 at the end make the 87 that valid
// asks for. In the dump shape, 0x00 0x4C is the data length, 76, and the three zeros are the
// address globalToMidi writes to. fromMidi skips the header and keeps the 76 bytes, so data byte 0
// is the one detune names. Change one of these numbers and the others must follow.
const SingleTrussRef& globalTruss() {
  static const SingleTrussRef truss = std::make_shared<const SinglePatchTruss>(
      "Global", globalParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(9, 76)),
          .toMidi = globalToMidi(),
          .initURL = Rsrc::syx("fs1r-global"),
          .valid = validBundleWithShape(ValidBundle::size(87),
                                        {.kinds = {dumpShape({0x00, 0x4C, 0x00, 0x00, 0x00}, {87})}, .messageCounts = {1}}),
      });
  return truss;
}

// Sends edits in two ways: a single change goes out as its own short message, and a whole block
// goes through globalToMidi. Each way brings its own pause.
const MidiTransform& globalMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(
      100, Fn::patch(globalCoalesce,
                     // Unlike the voice's, a change here carries the new value itself.
                     Fn::Param::ppv([](const SynthPath&, const Parm* parm, int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                       // Without a parameter or a byte number there is no address to send to, so
                       // no message is made. This test must come before the dereference below.
                       if (!parm || !parm->b) return std::nullopt;
                       // The address is 00 00 followed by the byte number: knob mode, at 11, goes
                       // to 00 00 0B. The largest number in records is 73, so the cast loses
                       // nothing and the byte stays within MIDI's 7 bits.
                       return std::make_pair(paramToMidi({0x00, 0x00, static_cast<std::uint8_t>(*parm->b)}, value), globalParamPause);
                     }),
                     Fn::Whole::patch(globalToMidi(), globalDumpPause)));
  return transform;
}

}  // namespace Omberly::FS1R
