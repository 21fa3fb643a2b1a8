// The JP-8080's global settings: the Parameter block (00 00 00 00), the loop lengths of the four
// motions (00 00 20 00) and the controller each synthesizer control sends and receives
// (00 00 30 00). Records only; the runtime lists are made from them once, on first use.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JP8080/JP8080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JP8080 {

namespace {

using namespace zv;
using namespace zv::sp;
using zv::sp::send;
using zv::sp::sync;
using zv::sp::time;

using Jp80GlobCheck = Miso::SwitcherCheck<std::string>;

// The span records below are constexpr and cannot hold a text conversion built at run time, so
// they keep the address of a function like this one, which builds it on the first call. The 1 is
// the value of the first text: 1 reads "User", 3 reads "Card".
const Miso::TextIso& jp80GlobPerfBankIso() {
  // Stored 1-3; 0 is no bank the instrument names.
  static const Miso::TextIso iso = Miso::options({"User", "Preset", "Card"}, 1);
  return iso;
}

// The stored channel counts from 0 and the shown one from 1: 0 reads "1" and 15 reads "16". The
// value after the last channel, 16, means no channel, so a span using this conversion must reach
// 16.
const Miso::TextIso& jp80GlobChannelOffIso() {
  static const Miso::TextIso iso = Miso::switcher(
      {Jp80GlobCheck::range({0, 15}, Miso::a(1) >> Miso::str("%g")), Jp80GlobCheck::int_(16, "Off")});
  return iso;
}

// The same channel numbers as above, but here 16 stands for every channel. The two must stay
// apart, because the same stored byte has opposite meanings in the two settings.
const Miso::TextIso& jp80GlobChannelAllIso() {
  static const Miso::TextIso iso = Miso::switcher(
      {Jp80GlobCheck::range({0, 15}, Miso::a(1) >> Miso::str("%g")), Jp80GlobCheck::int_(16, "All")});
  return iso;
}

const Miso::TextIso& jp80GlobMetronomeIso() {
  // Each text its own check, so that a typed "click 2" finds its value as well as one shown.
  static const Miso::TextIso iso = [] {
    std::vector<Jp80GlobCheck> checks;
    // The beeps count down as the value goes up: 0 is "Beep 4" and 3 is "Beep 1".
    for (int v = 0; v <= 3; ++v) checks.push_back(Jp80GlobCheck::int_(v, "Beep " + std::to_string(4 - v)));
    checks.push_back(Jp80GlobCheck::int_(4, "Off"));
    // The clicks count up on the other side of "Off": 5 is "Click 1" and 8 is "Click 4". Together
    // with the loop above and the 4 between them this covers 0 to 8, the limits of
    // jp80GlobMetronome.
    for (int v = 5; v <= 8; ++v) checks.push_back(Jp80GlobCheck::int_(v, "Click " + std::to_string(v - 4)));
    return Miso::switcher(std::move(checks));
  }();
  return iso;
}

// 0 is a word of its own because it means no repeat; 1 to 8 are the length in bars.
const Miso::TextIso& jp80GlobLoopLengthIso() {
  static const Miso::TextIso iso = Miso::switcher(
      {Jp80GlobCheck::int_(0, "Play Once"), Jp80GlobCheck::range({1, 8}, Miso::unitFormat("-bar"))});
  return iso;
}

// One byte holds either a controller number or a special source. 0, 32 and 96 are taken by words,
// which is why the numbers come in two ranges: 31 and 33 read as themselves, and 32 between them
// reads "After".
const Miso::TextIso& jp80GlobTxRxIso() {
  static const Miso::TextIso iso = Miso::switcher({
      Jp80GlobCheck::int_(0, "Off"),
      Jp80GlobCheck::range({1, 31}, Miso::str("%g")),
      Jp80GlobCheck::int_(32, "After"),
      Jp80GlobCheck::range({33, 95}, Miso::str("%g")),
      Jp80GlobCheck::int_(96, "Sysex"),
  });
  return iso;
}

// isoSRecord is given just the highest value, so the lowest is set afterwards. The lambda runs at
// compile time, which keeps the span usable in the constexpr table below.
constexpr SpanRecord jp80GlobPerfBankSpan = [] {
  SpanRecord s = isoSRecord(&jp80GlobPerfBankIso, 3);
  // Keeps 0 out of the span, since jp80GlobPerfBankIso has no text for it.
  s.lo = 1;
  return s;
}();
constexpr SpanRecord jp80GlobOnOff = maxRecord(1);
constexpr SpanRecord jp80GlobMetronome = isoSRecord(&jp80GlobMetronomeIso, 8, -4);
// The limit 8 must match the last range in jp80GlobLoopLengthIso; a higher value would have no
// text.
constexpr SpanRecord jp80GlobLoopLength = isoSRecord(&jp80GlobLoopLengthIso, 8);
// Reaches 96, the "Sysex" entry. The span after it stops one short of that and shares the same
// conversion.
constexpr SpanRecord jp80GlobTxRx = isoSRecord(&jp80GlobTxRxIso, 96);
// The morph controls cannot be given to sysex.
constexpr SpanRecord jp80GlobMorphTxRx = isoSRecord(&jp80GlobTxRxIso, 95);

// In this and the lists below, the position of a text is the value stored in the byte, so 0 is
// "Perf U-11" and 1 is "Last-Set". Reordering a list or inserting in the middle changes the
// meaning of saved data.
constexpr std::string_view jp80GlobOnModes[] = {"Perf U-11", "Last-Set"};
constexpr std::string_view jp80GlobMidiSyncs[] = {"Off", "MIDI In", "Remote KBD In"};
constexpr std::string_view jp80GlobEditModes[] = {"Mode 1", "Mode 2"};
constexpr std::string_view jp80GlobPgmChangeModes[] = {"Off", "PC", "Bank Sel+PC"};
constexpr std::string_view jp80GlobTriggerQuantizes[] = {"Off", "Beat", "Measure"};
constexpr std::string_view jp80GlobMotionPresets[] = {"A", "B"};
// Six texts give the values 0 to 5: "33%" is stored as 2, not as a percentage.
constexpr std::string_view jp80GlobGateRatios[] = {"Real", "Staccato", "33%", "50%", "66%", "100%"};
constexpr std::string_view jp80GlobInputQuantizes[] = {"Off", "1/16(3)", "1/16", "1/8(3)", "1/8", "1/4(3)", "1/4"};

// clang-format off
// Bytes 9 and 18-22 are the instrument's own; they go back as they came.
constexpr ParmRecord jp80GlobParamRecords[] = {
    {.path = {perf, bank}, .b = 0, .span = jp80GlobPerfBankSpan},
    {.path = {perf, number}, .b = 1, .span = maxRecord(63)},
    {.path = {perf, ctrl, channel}, .b = 2, .span = isoSRecord(&jp80GlobChannelOffIso, 16)},
    {.path = {on, mode}, .b = 3, .span = optsRecord(jp80GlobOnModes)},
    {.path = {midi, sync}, .b = 4, .span = optsRecord(jp80GlobMidiSyncs)},
    {.path = {local}, .b = 5, .span = jp80GlobOnOff},
    {.path = {send, rcv, edit, mode}, .b = 6, .span = optsRecord(jp80GlobEditModes)},
    {.path = {send, rcv, edit, on}, .b = 7, .span = jp80GlobOnOff},
    {.path = {send, rcv, pgmChange, mode}, .b = 8, .span = optsRecord(jp80GlobPgmChangeModes)},
    {.path = {tune}, .b = 10, .span = maxRecord(100, -50)},
    {.path = {pattern, trigger, quantize}, .b = 11, .span = optsRecord(jp80GlobTriggerQuantizes)},
    {.path = {motion, reset}, .b = 12, .span = jp80GlobOnOff},
    {.path = {motion, preset}, .b = 13, .span = optsRecord(jp80GlobMotionPresets)},
    {.path = {gate, time, ratio}, .b = 14, .span = optsRecord(jp80GlobGateRatios)},
    {.path = {input, quantize}, .b = 15, .span = optsRecord(jp80GlobInputQuantizes)},
    {.path = {pattern, metro}, .b = 16, .span = jp80GlobMetronome},
    {.path = {motion, metro}, .b = 17, .span = jp80GlobMetronome},
    {.path = {perf, group}, .b = 23, .span = maxRecord(63, 1)},
    {.path = {ext, key, channel}, .b = 24, .span = isoSRecord(&jp80GlobChannelAllIso, 16)},
};

// Motion set (A, B), then the motion within it.
constexpr ParmRecord jp80GlobMotionRecords[] = {
    {.path = {i(0), i(0), length}, .b = 0, .span = jp80GlobLoopLength},
    {.path = {i(0), i(1), length}, .b = 1, .span = jp80GlobLoopLength},
    {.path = {i(1), i(0), length}, .b = 2, .span = jp80GlobLoopLength},
    {.path = {i(1), i(1), length}, .b = 3, .span = jp80GlobLoopLength},
};

// One byte for each control, numbered 0 to 41 without a gap. The paths leave out `rcv`, which
// jp8080GlobalWerk puts in front, and the knobs of the Tx/Rx page find their byte through them, so
// a path changed here must change there too.
constexpr ParmRecord jp80GlobTxRxRecords[] = {
    {.path = {lfo, i(0), rate}, .b = 0, .span = jp80GlobTxRx},
    {.path = {lfo, i(0), fade}, .b = 1, .span = jp80GlobTxRx},
    {.path = {lfo, i(1), rate}, .b = 2, .span = jp80GlobTxRx},
    {.path = {cross}, .b = 3, .span = jp80GlobTxRx},
    {.path = {osc, balance}, .b = 4, .span = jp80GlobTxRx},
    {.path = {pitch, lfo, i(0), depth}, .b = 5, .span = jp80GlobTxRx},
    {.path = {pitch, lfo, i(1), depth}, .b = 6, .span = jp80GlobTxRx},
    {.path = {pitch, env, depth}, .b = 7, .span = jp80GlobTxRx},
    {.path = {pitch, env, attack}, .b = 8, .span = jp80GlobTxRx},
    {.path = {pitch, env, decay}, .b = 9, .span = jp80GlobTxRx},
    {.path = {osc, i(0), ctrl, i(0)}, .b = 10, .span = jp80GlobTxRx},
    {.path = {osc, i(0), ctrl, i(1)}, .b = 11, .span = jp80GlobTxRx},
    {.path = {osc, i(1), range}, .b = 12, .span = jp80GlobTxRx},
    {.path = {osc, i(1), fine}, .b = 13, .span = jp80GlobTxRx},
    {.path = {osc, i(1), ctrl, i(0)}, .b = 14, .span = jp80GlobTxRx},
    {.path = {osc, i(1), ctrl, i(1)}, .b = 15, .span = jp80GlobTxRx},
    {.path = {filter, cutoff}, .b = 16, .span = jp80GlobTxRx},
    {.path = {filter, reson}, .b = 17, .span = jp80GlobTxRx},
    {.path = {filter, key, trk}, .b = 18, .span = jp80GlobTxRx},
    {.path = {filter, lfo, i(0), depth}, .b = 19, .span = jp80GlobTxRx},
    {.path = {filter, lfo, i(1), depth}, .b = 20, .span = jp80GlobTxRx},
    {.path = {filter, env, depth}, .b = 21, .span = jp80GlobTxRx},
    {.path = {filter, env, attack}, .b = 22, .span = jp80GlobTxRx},
    {.path = {filter, env, decay}, .b = 23, .span = jp80GlobTxRx},
    {.path = {filter, env, sustain}, .b = 24, .span = jp80GlobTxRx},
    {.path = {filter, env, release}, .b = 25, .span = jp80GlobTxRx},
    {.path = {amp, level}, .b = 26, .span = jp80GlobTxRx},
    {.path = {amp, lfo, i(0), depth}, .b = 27, .span = jp80GlobTxRx},
    {.path = {amp, lfo, i(1), depth}, .b = 28, .span = jp80GlobTxRx},
    {.path = {amp, env, attack}, .b = 29, .span = jp80GlobTxRx},
    {.path = {amp, env, decay}, .b = 30, .span = jp80GlobTxRx},
    {.path = {amp, env, sustain}, .b = 31, .span = jp80GlobTxRx},
    {.path = {amp, env, release}, .b = 32, .span = jp80GlobTxRx},
    {.path = {eq, lo}, .b = 33, .span = jp80GlobTxRx},
    {.path = {eq, hi}, .b = 34, .span = jp80GlobTxRx},
    {.path = {fx, level}, .b = 35, .span = jp80GlobTxRx},
    {.path = {delay, time}, .b = 36, .span = jp80GlobTxRx},
    {.path = {delay, feedback}, .b = 37, .span = jp80GlobTxRx},
    {.path = {delay, level}, .b = 38, .span = jp80GlobTxRx},
    {.path = {porta, time}, .b = 39, .span = jp80GlobTxRx},
    {.path = {morph, ctrl, up}, .b = 40, .span = jp80GlobMorphTxRx},
    {.path = {morph, ctrl, down}, .b = 41, .span = jp80GlobMorphTxRx},
};
// clang-format on

}  // namespace

// The size 0x19 is 25 bytes, 0 to 24, and the last record, `ext/key/channel`, is at 24. The size
// also counts the bytes without a record, so it comes from the highest offset and not from the
// number of records.
const VelkorSinglePatchTrussWerk& jp8080GlobalParamWerk() {
  static const VelkorSinglePatchTrussWerk werk = jp8080SysexWerk().singlePatchWerk(
      "Global Parameter", parmsFromRecords(jp80GlobParamRecords), {.size = VelkorAddress(0x19), .start = VelkorAddress(0)});
  return werk;
}

// Four bytes, one loop length each, at 00 00 20 00.
const VelkorSinglePatchTrussWerk& jp8080GlobalMotionWerk() {
  static const VelkorSinglePatchTrussWerk werk = jp8080SysexWerk().singlePatchWerk(
      "Global Motion", parmsFromRecords(jp80GlobMotionRecords), {.size = VelkorAddress(0x04), .start = VelkorAddress(0x2000)});
  return werk;
}

// The size 0x2A is 42, one byte for each record of the table. A record added at the end needs a
// larger size here.
const VelkorSinglePatchTrussWerk& jp8080GlobalTxRxWerk() {
  static const VelkorSinglePatchTrussWerk werk = jp8080SysexWerk().singlePatchWerk(
      "Global TxRx", parmsFromRecords(jp80GlobTxRxRecords), {.size = VelkorAddress(0x2A), .start = VelkorAddress(0x3000)});
  return werk;
}

// Joins the three blocks into one patch and puts a word in front of their paths: `length` of
// motion set B, first motion, becomes `motion/1/0/length`. The whole starts at 0, so the address
// given for each block equals the start in that block's own function; keep the two the same. The
// blocks are built during this first call if nothing has used them before.
const VelkorMultiPatchTrussWerk& jp8080GlobalWerk() {
  static const VelkorMultiPatchTrussWerk werk = jp8080SysexWerk().multiPatchWerk(
      "Global",
      {
          {{param}, VelkorAddress(0), jp8080GlobalParamWerk()},
          {{motion}, VelkorAddress(0x2000), jp8080GlobalMotionWerk()},
          {{rcv}, VelkorAddress(0x3000), jp8080GlobalTxRxWerk()},
      },
      {.start = VelkorAddress(0), .initURL = Rsrc::syx("jp8080-global")});
  return werk;
}

}  // namespace Velkor::JP8080
