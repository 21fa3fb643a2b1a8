// The JP-8080 voice's 148 parameters in body order, as records. Offsets are in address digits:
// body byte 152 is at 01 18.

#include <string>
#include <string_view>

#include "Velkor/JP8080/JP8080.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace Velkor::JP8080 {

namespace {

using namespace zv;
using namespace zv::sp;
using zv::sp::select;
using zv::sp::send;
using zv::sp::sync;
using zv::sp::time;

// Splits a value above 127 over two bytes that each stay within seven bits: the first byte holds
// bit 7 of the value in its lowest bit, the second holds bits 0-6. The amount 200 is 128 + 72 and
// goes out as 1, 72; the neutral 127 goes out as 0, 127; the maximum 254 as 1, 126.
constexpr PackIso::Bytter jp8080SplitPieces[] = {PackIso::Bytter::b(0, IntRange{0, 0}, IntRange{7, 7}),
                                                 PackIso::Bytter::b(1, IntRange{0, 6}, IntRange{0, 6})};
// The piece positions count from the record's own offset, so one packing serves all the amounts. A
// record at 0x04A covers 0x04A and 0x04B, which is why the next one starts at 0x04C. Each address
// digit pair stops at 7F: the amount at 0x07E fills 0x07E and 0x07F, and the next record is at
// 0x100, body byte 128, not at 0x080. A record inserted or moved by plain hexadecimal addition
// would miss that step.
constexpr PackRecord jp80Split = velRelSplitRecord(jp8080SplitPieces);

// In this and the following lists the position of a text is the stored number, so S/H is 3.
// Reordering or inserting an entry changes what existing voices read as. LFO 1 alone uses this
// list; LFO 2 has no wave record.
constexpr std::string_view jp80LfoWaves[] = {"Tri", "Saw", "Sqr", "S/H"};
// A stored choice at lfo/1/depth/select. The three depths themselves are separate parameters, at
// pitch/lfo/1/depth, filter/lfo/1/depth and amp/lfo/1/depth, and each keeps its value whatever is
// selected here.
constexpr std::string_view jp80LfoDepthSelects[] = {"Pitch", "Filter", "Amp"};
// One setting shared by LFO 1 and the pitch envelope, as its path pitch/lfo/0/env/dest and the
// panel's label show. There is no separate destination for each.
constexpr std::string_view jp80PitchModDests[] = {"Osc 1+2", "Osc 2", "X-Mod"};
// Seven entries, matched position by position by jp80Osc0Labels in the voice panels: wave 4,
// Pulse, gets the labels PW and PWM Dpth there. A wave added here without a label row would leave
// the knobs showing the previous wave's names.
constexpr std::string_view jp80Osc1Waves[] = {"Super Saw", "Tri Mod", "Noise", "Feedbk Osc", "Pulse", "Saw", "Tri"};
// Not a subset of the list above in numbering: Pulse is 0 here and 4 there, Noise is 3 here and 2
// there. The panels hold the numbers 0 and 3 as constants of their own to decide which controls
// show and when Sync dims, so they depend on this order.
constexpr std::string_view jp80Osc2Waves[] = {"Pulse", "Saw", "Tri", "Noise"};
// Stored as 0, 1 and 2. The type carries no morph amounts, so the filter page shows it as a plain
// switch.
constexpr std::string_view jp80FilterTypes[] = {"HPF", "BPF", "LPF"};
// The minus signs are part of the text only; the stored values are 0 for -12 and 1 for -24.
constexpr std::string_view jp80FilterSlopes[] = {"-12", "-24"};
constexpr std::string_view jp80PanSelects[] = {"Off", "Auto Pan", "Man Pan"};
constexpr std::string_view jp80SoloEnvTypes[] = {"Std", "Analog"};
// The texts are not the stored numbers: a stored 2 reads as 12. Code that compares this parameter
// must use the position, never the number shown.
constexpr std::string_view jp80AmpGains[] = {"0", "6", "12"};
// The third choice is a value of its own, 2, rather than two flags combined.
constexpr std::string_view jp80ExtTriggerDests[] = {"Filter", "Amp", "Filter+Amp"};

// The whole range of a single seven-bit byte, so these parameters need no packing.
constexpr SpanRecord jp80Full = maxRecord(127);
// For on/off parameters, stored as 0 or 1. The panels test osc/1/ext against exactly 1, so that is
// the value that must mean on.
constexpr SpanRecord jp80OnOff = maxRecord(1);
// The second argument is added for display only: a stored 0 reads -64, 64 reads 0 and 127 reads
// +63. The stored value never goes negative, and a reset to the centre has to write 64, not 0.
constexpr SpanRecord jp80Centred = maxRecord(127, -64);
// The display text comes from a conversion object that the record holds by address. A constexpr
// pointer needs an object with static storage, so it cannot be swapped for a local one. The stored
// value is still a plain 0-127.
constexpr SpanRecord jp80Balance = isoSRecord(&jp8080OscBalanceIso, 127);
// 51 positions, 0-50, with the text again left to a conversion object. This limit also sets the
// morph range below: an amount has to reach 50 steps either way to carry the knob from one end to
// the other.
constexpr SpanRecord jp80OscRange = isoSRecord(&jp8080OscRangeIso, 50);
// Morph amounts: 127 is none, either way.
constexpr SpanRecord jp80Amount = maxRecord(254, -127);
// Oscillator 2's range has 50 steps, so its amounts run from 77 - 127 = -50 to 177 - 127 = +50.
// The neutral point stays at 127 as for the other amounts, which lets it share their two-byte
// packing; starting the range at 0 would shift what "none" means. If the range's own limit
// changes, both ends must move with it.
constexpr SpanRecord jp80RangeAmount = rngRecord(77, 177, -127);
// Fine tune is stored as 0-100 and shown as -50 to +50, a travel of 100, so its amounts run from
// 27 - 127 = -100 to 227 - 127 = +100. The width follows the stored travel, not the largest number
// shown, which is why it is twice that of the range above.
constexpr SpanRecord jp80FineAmount = rngRecord(27, 227, -127);

// clang-format off
constexpr ParmRecord jp8080VoiceRecords[] = {
    {.path = {lfo, i(0), wave}, .b = 0x010, .span = optsRecord(jp80LfoWaves)},
    {.path = {lfo, i(0), rate}, .b = 0x011, .span = jp80Full},
    {.path = {lfo, i(0), fade}, .b = 0x012, .span = jp80Full},
    {.path = {lfo, i(1), rate}, .b = 0x013, .span = jp80Full},
    {.path = {lfo, i(1), depth, select}, .b = 0x014, .span = optsRecord(jp80LfoDepthSelects)},
    {.path = {ringMod}, .b = 0x015, .span = jp80OnOff},
    {.path = {cross}, .b = 0x016, .span = jp80Full},
    {.path = {osc, balance}, .b = 0x017, .span = jp80Balance},
    {.path = {pitch, lfo, i(0), env, dest}, .b = 0x018, .span = optsRecord(jp80PitchModDests)},
    {.path = {pitch, lfo, i(0), depth}, .b = 0x019, .span = jp80Centred},
    {.path = {pitch, lfo, i(1), depth}, .b = 0x01A, .span = jp80Centred},
    {.path = {pitch, env, depth}, .b = 0x01B, .span = jp80Centred},
    {.path = {pitch, env, attack}, .b = 0x01C, .span = jp80Full},
    {.path = {pitch, env, decay}, .b = 0x01D, .span = jp80Full},
    {.path = {osc, i(0), wave}, .b = 0x01E, .span = optsRecord(jp80Osc1Waves)},
    {.path = {osc, i(0), ctrl, i(0)}, .b = 0x01F, .span = jp80Full},
    {.path = {osc, i(0), ctrl, i(1)}, .b = 0x020, .span = jp80Full},
    {.path = {osc, i(1), wave}, .b = 0x021, .span = optsRecord(jp80Osc2Waves)},
    {.path = {osc, i(1), sync}, .b = 0x022, .span = jp80OnOff},
    {.path = {osc, i(1), range}, .b = 0x023, .span = jp80OscRange},
    {.path = {osc, i(1), fine}, .b = 0x024, .span = rngRecord(0, 100, -50)},
    {.path = {osc, i(1), ctrl, i(0)}, .b = 0x025, .span = jp80Full},
    {.path = {osc, i(1), ctrl, i(1)}, .b = 0x026, .span = jp80Full},
    {.path = {filter, type}, .b = 0x027, .span = optsRecord(jp80FilterTypes)},
    {.path = {filter, slop}, .b = 0x028, .span = optsRecord(jp80FilterSlopes)},
    {.path = {filter, cutoff}, .b = 0x029, .span = jp80Full},
    {.path = {filter, reson}, .b = 0x02A, .span = jp80Full},
    {.path = {filter, key, trk}, .b = 0x02B, .span = jp80Centred},
    {.path = {filter, lfo, i(0), depth}, .b = 0x02C, .span = jp80Centred},
    {.path = {filter, lfo, i(1), depth}, .b = 0x02D, .span = jp80Centred},
    {.path = {filter, env, depth}, .b = 0x02E, .span = jp80Centred},
    {.path = {filter, env, attack}, .b = 0x02F, .span = jp80Full},
    {.path = {filter, env, decay}, .b = 0x030, .span = jp80Full},
    {.path = {filter, env, sustain}, .b = 0x031, .span = jp80Full},
    {.path = {filter, env, release}, .b = 0x032, .span = jp80Full},
    {.path = {amp, level}, .b = 0x033, .span = jp80Full},
    {.path = {amp, lfo, i(0), depth}, .b = 0x034, .span = jp80Centred},
    {.path = {amp, lfo, i(1), depth}, .b = 0x035, .span = jp80Centred},
    {.path = {amp, env, attack}, .b = 0x036, .span = jp80Full},
    {.path = {amp, env, decay}, .b = 0x037, .span = jp80Full},
    {.path = {amp, env, sustain}, .b = 0x038, .span = jp80Full},
    {.path = {amp, env, release}, .b = 0x039, .span = jp80Full},
    {.path = {amp, pan, select}, .b = 0x03A, .span = optsRecord(jp80PanSelects)},
    {.path = {eq, lo}, .b = 0x03B, .span = jp80Centred},
    {.path = {eq, hi}, .b = 0x03C, .span = jp80Centred},
    {.path = {fx, type}, .b = 0x03D, .span = optsRecord(jp8080FxTypeTexts)},
    {.path = {fx, level}, .b = 0x03E, .span = jp80Full},
    {.path = {delay, type}, .b = 0x03F, .span = optsRecord(jp8080DelayTypeTexts)},
    {.path = {delay, time}, .b = 0x040, .span = jp80Full},
    {.path = {delay, feedback}, .b = 0x041, .span = jp80Full},
    {.path = {delay, level}, .b = 0x042, .span = jp80Full},
    {.path = {bend, up}, .b = 0x043, .span = rngRecord(0, 24)},
    {.path = {bend, down}, .b = 0x044, .span = rngRecord(0, 24)},
    {.path = {porta, on}, .b = 0x045, .span = jp80OnOff},
    {.path = {porta, time}, .b = 0x046, .span = jp80Full},
    {.path = {mono}, .b = 0x047, .span = jp80OnOff},
    {.path = {legato}, .b = 0x048, .span = jp80OnOff},
    {.path = {transpose}, .b = 0x049, .span = rngRecord(0, 4, -2)},
    {.path = {lfo, i(0), rate, ctrl}, .b = 0x04A, .span = jp80Amount, .pack = jp80Split},
    {.path = {lfo, i(0), fade, ctrl}, .b = 0x04C, .span = jp80Amount, .pack = jp80Split},
    {.path = {lfo, i(1), rate, ctrl}, .b = 0x04E, .span = jp80Amount, .pack = jp80Split},
    {.path = {cross, ctrl}, .b = 0x050, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, balance, ctrl}, .b = 0x052, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, lfo, i(0), depth, ctrl}, .b = 0x054, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, lfo, i(1), depth, ctrl}, .b = 0x056, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, env, depth, ctrl}, .b = 0x058, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, env, attack, ctrl}, .b = 0x05A, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, env, decay, ctrl}, .b = 0x05C, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(0), ctrl, i(0), ctrl}, .b = 0x05E, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(0), ctrl, i(1), ctrl}, .b = 0x060, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(1), range, ctrl}, .b = 0x062, .span = jp80RangeAmount, .pack = jp80Split},
    {.path = {osc, i(1), fine, ctrl}, .b = 0x064, .span = jp80FineAmount, .pack = jp80Split},
    {.path = {osc, i(1), ctrl, i(0), ctrl}, .b = 0x066, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(1), ctrl, i(1), ctrl}, .b = 0x068, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, cutoff, ctrl}, .b = 0x06A, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, reson, ctrl}, .b = 0x06C, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, key, trk, ctrl}, .b = 0x06E, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, lfo, i(0), depth, ctrl}, .b = 0x070, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, lfo, i(1), depth, ctrl}, .b = 0x072, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, depth, ctrl}, .b = 0x074, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, attack, ctrl}, .b = 0x076, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, decay, ctrl}, .b = 0x078, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, sustain, ctrl}, .b = 0x07A, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, release, ctrl}, .b = 0x07C, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, level, ctrl}, .b = 0x07E, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, lfo, i(0), depth, ctrl}, .b = 0x100, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, lfo, i(1), depth, ctrl}, .b = 0x102, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, attack, ctrl}, .b = 0x104, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, decay, ctrl}, .b = 0x106, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, sustain, ctrl}, .b = 0x108, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, release, ctrl}, .b = 0x10A, .span = jp80Amount, .pack = jp80Split},
    {.path = {eq, lo, ctrl}, .b = 0x10C, .span = jp80Amount, .pack = jp80Split},
    {.path = {eq, hi, ctrl}, .b = 0x10E, .span = jp80Amount, .pack = jp80Split},
    {.path = {fx, level, ctrl}, .b = 0x110, .span = jp80Amount, .pack = jp80Split},
    {.path = {delay, time, ctrl}, .b = 0x112, .span = jp80Amount, .pack = jp80Split},
    {.path = {delay, feedback, ctrl}, .b = 0x114, .span = jp80Amount, .pack = jp80Split},
    {.path = {delay, level, ctrl}, .b = 0x116, .span = jp80Amount, .pack = jp80Split},
    {.path = {morph, bend}, .b = 0x118, .span = jp80OnOff},
    {.path = {ctrl, porta, time}, .b = 0x119, .span = jp80Amount, .pack = jp80Split},
    {.path = {velo, on}, .b = 0x11B, .span = jp80OnOff},
    {.path = {lfo, i(0), rate, velo}, .b = 0x11C, .span = jp80Amount, .pack = jp80Split},
    {.path = {lfo, i(0), fade, velo}, .b = 0x11E, .span = jp80Amount, .pack = jp80Split},
    {.path = {lfo, i(1), rate, velo}, .b = 0x120, .span = jp80Amount, .pack = jp80Split},
    {.path = {cross, velo}, .b = 0x122, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, balance, velo}, .b = 0x124, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, lfo, i(0), depth, velo}, .b = 0x126, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, lfo, i(1), depth, velo}, .b = 0x128, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, env, depth, velo}, .b = 0x12A, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, env, attack, velo}, .b = 0x12C, .span = jp80Amount, .pack = jp80Split},
    {.path = {pitch, env, decay, velo}, .b = 0x12E, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(0), ctrl, i(0), velo}, .b = 0x130, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(0), ctrl, i(1), velo}, .b = 0x132, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(1), range, velo}, .b = 0x134, .span = jp80RangeAmount, .pack = jp80Split},
    {.path = {osc, i(1), fine, velo}, .b = 0x136, .span = jp80FineAmount, .pack = jp80Split},
    {.path = {osc, i(1), ctrl, i(0), velo}, .b = 0x138, .span = jp80Amount, .pack = jp80Split},
    {.path = {osc, i(1), ctrl, i(1), velo}, .b = 0x13A, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, cutoff, velo}, .b = 0x13C, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, reson, velo}, .b = 0x13E, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, key, trk, velo}, .b = 0x140, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, lfo, i(0), depth, velo}, .b = 0x142, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, lfo, i(1), depth, velo}, .b = 0x144, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, depth, velo}, .b = 0x146, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, attack, velo}, .b = 0x148, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, decay, velo}, .b = 0x14A, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, sustain, velo}, .b = 0x14C, .span = jp80Amount, .pack = jp80Split},
    {.path = {filter, env, release, velo}, .b = 0x14E, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, level, velo}, .b = 0x150, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, lfo, i(0), depth, velo}, .b = 0x152, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, lfo, i(1), depth, velo}, .b = 0x154, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, attack, velo}, .b = 0x156, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, decay, velo}, .b = 0x158, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, sustain, velo}, .b = 0x15A, .span = jp80Amount, .pack = jp80Split},
    {.path = {amp, env, release, velo}, .b = 0x15C, .span = jp80Amount, .pack = jp80Split},
    {.path = {eq, lo, velo}, .b = 0x15E, .span = jp80Amount, .pack = jp80Split},
    {.path = {eq, hi, velo}, .b = 0x160, .span = jp80Amount, .pack = jp80Split},
    {.path = {fx, level, velo}, .b = 0x162, .span = jp80Amount, .pack = jp80Split},
    {.path = {delay, time, velo}, .b = 0x164, .span = jp80Amount, .pack = jp80Split},
    {.path = {delay, feedback, velo}, .b = 0x166, .span = jp80Amount, .pack = jp80Split},
    {.path = {delay, level, velo}, .b = 0x168, .span = jp80Amount, .pack = jp80Split},
    {.path = {porta, time, velo}, .b = 0x16A, .span = jp80Amount, .pack = jp80Split},
    {.path = {solo, env, type}, .b = 0x16F, .span = optsRecord(jp80SoloEnvTypes)},
    {.path = {osc, i(1), ext}, .b = 0x171, .span = jp80OnOff},
    {.path = {voice, mod, send}, .b = 0x172, .span = jp80OnOff},
    {.path = {unison, on}, .b = 0x173, .span = jp80OnOff},
    {.path = {unison, detune}, .b = 0x174, .span = rngRecord(0, 50)},
    {.path = {amp, gain}, .b = 0x175, .span = optsRecord(jp80AmpGains)},
    {.path = {ext, trigger, on}, .b = 0x176, .span = jp80OnOff},
    {.path = {ext, trigger, dest}, .b = 0x177, .span = optsRecord(jp80ExtTriggerDests)},
};
// clang-format on

}  // namespace

// The records are compile-time constants, so this table does not depend on the start-up order of
// other units. The list has gaps to keep: after the amount at 0x16A, which ends at 0x16B, the next
// record is at 0x16F, and 0x170 is passed over as well. Offsets are therefore written out, not
// counted up. The last one, 0x177, is body byte 128 + 119 = 247. Paths matter as much as offsets,
// since the panels find parameters and their velo and ctrl amounts by path alone.
const zv::Parms& jp8080VoiceParms() {
  // Converted on the first call and kept until the program ends, so callers may hold the
  // reference. Initialization of a local static is thread-safe in C++: if two threads arrive
  // together, one builds the list and the other waits for it.
  static const zv::Parms parms = zv::parmsFromRecords(jp8080VoiceRecords);
  return parms;
}

}  // namespace Velkor::JP8080
