// The Prophecy's global settings: tuning and transpose, curves, pedals and switches, the two
// user scales, memory protection, knob, EC5 and arpeggiator controller assignments, MIDI, the
// bank-select and program tables and the controller translation table. Bytes 147-162 hold
// nothing and stay as received.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyRecords.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Prophecy::Global {

using namespace zv;
using namespace zv::sp;
using Voice::prophecyParm;

namespace {

// As with the voice's tables, the position of a text is the value stored.
constexpr std::string_view prophecyPolarityTexts[] = {"+", "-"};
constexpr std::string_view prophecyTransposeModeTexts[] = {"Post Kbd", "Pre TG"};
constexpr std::string_view prophecyOctaveModeTexts[] = {"Latch", "Unlatch"};
// The bit is inverted against the parm's path, which ends in `on`: 0 means the effect is on and 1
// means it is bypassed.
constexpr std::string_view prophecyDelayOnTexts[] = {"On", "Bypass"};
constexpr std::string_view prophecyClockTexts[] = {"Int", "Ext"};
// Three names for a two-bit field, bits 1-2 of a controller's first byte, between the send bit and
// the thru bit.
constexpr std::string_view prophecyReceiveTexts[] = {"Dis", "Ena", "Intp"};
// Fourteen names, values 0-13, one whole byte for each of the five EC5 inputs.
constexpr std::string_view prophecyEc5Texts[] = {"Off",     "Sustain", "Pgm Up",   "Pgm Down",  "Octave Up", "Octave Down", "Porta SW",
                                                 "Dist SW", "Wah SW",  "Delay SW", "Chorus SW", "Reverb SW", "Arp Off/On",  "Wheel3 Hold"};

constexpr SpanRecord prophecyOnOff = maxRecord(1);
constexpr SpanRecord prophecyScaleCents = rngRecord(-100, 100);
constexpr SpanRecord prophecyReceive = optsRecord(prophecyReceiveTexts);

// Turns the stored value into a frequency: a tenth per step is added to 440, so 0 shows 440 and 25
// shows 442.5. The rounding to one decimal comes last, to clear the error of 0.1 as a float.
const Iso<float, float>& prophecyTuneIso() {
  static const Iso<float, float> iso = Miso::m(0.1F) >> Miso::a(440) >> Miso::round(1);
  return iso;
}

// clang-format off
constexpr ParmRecord prophecyGlobalHeadRows[] = {
    prophecyParm({tune}, 0, 1, isoFRecord(&prophecyTuneIso, 100)),
    prophecyParm({transpose}, 1, 2, rngRecord(-12, 12)),
    prophecyParm({velo, curve}, 2, 3, maxRecord(7, 1)),
    prophecyParm({aftertouch, curve}, 3, 4, maxRecord(7, 1)),
    prophecyParm({aftertouch, sens}, 4, 5, maxRecord(99)),
    prophecyParm({z, sens}, 5, 6, maxRecord(99)),
    prophecyParm({foot, pedal, polarity}, 6, 7, optsRecord(prophecyPolarityTexts), 0, 0),
    prophecyParm({foot, mode, polarity}, 6, 8, optsRecord(prophecyPolarityTexts), 1, 1),
    prophecyParm({transpose, mode}, 6, 9, optsRecord(prophecyTransposeModeTexts), 2, 2),
    prophecyParm({octave, mode}, 6, 10, optsRecord(prophecyOctaveModeTexts), 3, 3),
    prophecyParm({scene, memory}, 6, 11, prophecyOnOff, 4, 4),
    prophecyParm({hold}, 6, 12, prophecyOnOff, 5, 5),
    prophecyParm({delay, on}, 6, 13, optsRecord(prophecyDelayOnTexts), 6, 6),
};
// The empty path is on purpose: the row is a template, and the prefix in `parms` supplies the
// whole path, including the index. Twelve copies take bytes 7-18 and numbers 14-25.
constexpr ParmRecord prophecyScaleOctaveRow[] = {prophecyParm({}, 7, 14, prophecyScaleCents)};
// One entry for each of 128 keys, bytes 19-146 and numbers 26-153. The free bytes follow directly.
constexpr ParmRecord prophecyScaleKeyRow[] = {prophecyParm({}, 19, 26, prophecyScaleCents)};
constexpr ParmRecord prophecyProtectRows[] = {
    prophecyParm({memory, protect}, 163, 170, prophecyOnOff, 0, 0),
    prophecyParm({arp, memory, protect}, 163, 171, prophecyOnOff, 1, 1),
};
// Five copies take bytes 171-175 and numbers 179-183, up to the MIDI channel at 176 (number 184).
constexpr ParmRecord prophecyEc5Row[] = {prophecyParm({}, 171, 179, optsRecord(prophecyEc5Texts))};
// The channel is stored as 0-15 and shown as 1-16; the second argument only shifts the display.
// The on/off settings pack several bits to a byte, yet each bit has its own number.
constexpr ParmRecord prophecyMidiRows[] = {
    prophecyParm({channel}, 176, 184, maxRecord(15, 1)),
    prophecyParm({local}, 177, 185, prophecyOnOff, 0, 0),
    prophecyParm({omni}, 177, 186, prophecyOnOff, 1, 1),
    prophecyParm({sp::clock, src}, 177, 187, optsRecord(prophecyClockTexts), 2, 2),
    prophecyParm({sp::sysex, send}, 178, 188, prophecyOnOff, 0, 0),
    prophecyParm({sp::sysex, rcv}, 178, 189, prophecyOnOff, 1, 1),
    prophecyParm({pgm, send}, 179, 190, prophecyOnOff, 0, 0),
    prophecyParm({pgm, rcv}, 179, 191, prophecyOnOff, 1, 1),
};
// The bank-select numbers run the other way from the bytes: hi has the lower number.
constexpr ParmRecord prophecyBankSelectRows[] = {
    prophecyParm({lo}, 180, 193, SpanRecord{}),
    prophecyParm({hi}, 181, 192, SpanRecord{}),
};
// Repeated for 64 programs in each of three banks: bytes 186-377 and numbers 198-389. Bank 1,
// program 5 is byte 186 + 64 + 5 = 255, number 267.
constexpr ParmRecord prophecyProgramRow[] = {prophecyParm({}, 186, 198, SpanRecord{})};
// Pitch bend, aftertouch, then each controller: what is sent, received and passed through, and
// what it is translated into (`prophecyTranslated`).
constexpr ParmRecord prophecyBendRows[] = {
    prophecyParm({bend, send}, 378, 390, prophecyOnOff, 0, 0),
    prophecyParm({bend, rcv}, 378, 391, prophecyReceive, 1, 2),
    prophecyParm({bend, thru}, 378, 392, prophecyOnOff, 3, 3),
    prophecyParm({bend, transpose}, 379, 393, maxRecord(97)),
    prophecyParm({aftertouch, send}, 380, 394, prophecyOnOff, 0, 0),
    prophecyParm({aftertouch, rcv}, 380, 395, prophecyReceive, 1, 2),
    prophecyParm({aftertouch, thru}, 380, 396, prophecyOnOff, 3, 3),
    prophecyParm({aftertouch, transpose}, 381, 397, maxRecord(97)),
};
// Each controller has two bytes but four numbers, since send, receive and thru share the first
// byte. Hence the steps of 2 and 4 in `parms`: controller 95 is at bytes 572-573 with numbers
// 778-781.
constexpr ParmRecord prophecyCtrlRows[] = {
    prophecyParm({send}, 382, 398, prophecyOnOff, 0, 0),
    prophecyParm({rcv}, 382, 399, prophecyReceive, 1, 2),
    prophecyParm({thru}, 382, 400, prophecyOnOff, 3, 3),
    prophecyParm({transpose}, 383, 401, maxRecord(97)),
};
// clang-format on

/// The list with every path ending in transpose, but the master transpose, naming its controller.
Parms prophecyTranslated(Parms parms) {
  // The names number 98, two plus controllers 0-95, and so cover the range 0-97 that the rows
  // give.
  const ParmSpan names = ParmSpan::opts(controllerNameOptions());
  // Must run after the prefixes are applied. A controller's row has the path `transpose` alone,
  // which the size test would skip like the master transpose; with `ctrl` and the index in front
  // it is longer and matches.
  for (auto& parm : parms)
    if (parm.path.size() > 1 && parm.path.back() == transpose) parm.span = names;
  return parms;
}

// Replaces every span without looking at it, so the rows passed in can carry an empty record. Pass
// only parms that are all meant to share the one span.
Parms prophecyWithSpan(Parms parms, const ParmSpan& span) {
  for (auto& parm : parms) parm.span = span;
  return parms;
}

}  // namespace

// The position is the stored value. Three entries come before the controllers, so CC k is stored
// as k + 3: CC0 is 3 and CC95 is 98.
const std::vector<std::string>& arpCtrlOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"Off", "PBend", "After Touch"};
    for (int k = 0; k <= 95; ++k) out.push_back("CC" + std::to_string(k));
    return out;
  }();
  return list;
}

// Close to `arpCtrlOptions` but without "Off", so every value is one lower: CC k is k + 2, and the
// value 3 is CC1 here but CC0 there. The two lists can't stand in for each other.
const std::vector<std::string>& controllerNameOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"PBend", "ATouch"};
    for (int k = 0; k <= 95; ++k) out.push_back("CC" + std::to_string(k));
    return out;
  }();
  return list;
}

// Each parm's byte places it in the dump and its number names it in a single change, so the two
// must be kept right together whenever a row or a repeat is altered.
const Parms& parms() {
  static const Parms list = [] {
    const ParmSpan arpCtrls = ParmSpan::opts(arpCtrlOptions());
    // Knobs take bytes 164-168 and numbers 172-176. Their options are a list built at run time, so
    // the row has an empty span that is filled in afterwards.
    const Parms knobs = prophecyWithSpan(Parms::prefix({knob}, Repeat{.count = 5, .bx = 1, .px = 1},
                                                       parmsFromRecords(std::array{prophecyParm({ctrl}, 164, 172, SpanRecord{})})),
                                         ParmSpan::opts(Voice::ctrlAssignOptions()));
    const Parms arp = prophecyWithSpan(parmsFromRecords(std::array{prophecyParm({velo, ctrl}, 169, 177, SpanRecord{}),
                                                                   prophecyParm({gate, ctrl}, 170, 178, SpanRecord{})}),
                                       arpCtrls);
    // Two groups share the `bank` prefix with different steps: the bank-select pair repeats every
    // 2 bytes (180-185), the program table every 64. They end up under the same bank index, which
    // lets the page reach both with one prefix.
    return parmsFromRecords(prophecyGlobalHeadRows)
           << Parms::prefix({scale, octave}, Repeat{.count = 12, .bx = 1, .px = 1}, parmsFromRecords(prophecyScaleOctaveRow))
           << Parms::prefix({scale, key}, Repeat{.count = 128, .bx = 1, .px = 1}, parmsFromRecords(prophecyScaleKeyRow))
           << parmsFromRecords(prophecyProtectRows) << knobs << arp
           << Parms::prefix({extra}, Repeat{.count = 5, .bx = 1, .px = 1}, parmsFromRecords(prophecyEc5Row))
           << parmsFromRecords(prophecyMidiRows)
           << Parms::prefix({bank}, Repeat{.count = 3, .bx = 2, .px = 2}, parmsFromRecords(prophecyBankSelectRows))
           << Parms::prefix({bank}, Repeat{.count = 3, .bx = 64, .px = 64},
                            Parms::prefix({pgm}, Repeat{.count = 64, .bx = 1, .px = 1}, parmsFromRecords(prophecyProgramRow)))
           << prophecyTranslated(parmsFromRecords(prophecyBendRows)
                                 << Parms::prefix({ctrl}, Repeat{.count = 96, .bx = 2, .px = 4}, parmsFromRecords(prophecyCtrlRows)));
  }();
  return list;
}

// Used both by the truss and by `midiOut`, so a saved patch and a transmitted one have the same
// form. The two bytes given here also appear in the shape that the truss checks incoming messages
// against.
const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = packedDump({0x51, 0x00});
  return fn;
}

// Reading first cuts the packed body out from byte 6 on, then unpacks it from 7-bit to 8-bit data.
// The order matters: unpacking works on groups of eight bytes, and header bytes left in front
// would shift every group.
const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Global", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(6, packedBodyCount) >> ByteTransform::unpack87()),
          .toMidi = toMidi(),
          .initURL = Rsrc::syx("prophecy-global"),
          .valid = oneMessageValidity(messageShape({0x41, 0x51, 0x00}, {dumpCount})),
      });
  return truss;
}

// Sends a single edit as one numbered parameter change, and a whole patch as the full dump from
// `toMidi`.
const MidiTransform& midiOut() {
  using GlobalFn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(
      50, GlobalFn::patch(8, GlobalFn::Param::ppv([](const SynthPath&, const Parm* parm, int value) {
                            // The path is not needed: the number comes from the parm itself,
                            // looked up in the global table rather than a voice one.
                            return numberedChange(ParamTable::global, parm, value);
                          }),
                          GlobalFn::Whole::patch(toMidi(), 10)));
  return transform;
}

}  // namespace Drell::Prophecy::Global
