// The M1 program's parameter table and the groups and positions its edits go out with.
//
// Each parameter carries, besides its byte, its position in the instrument's parameter page
// (`p`) and a group per oscillator mode: extra[0] for Single and Drum, extra[1] for Double,
// extra[1000 + mode] the position that goes with that group.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/M1/M1.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

// A text's place in the array is the value it stands for, so Double is 1 and Drum is 2; reordering
// the texts would relabel stored programs.
constexpr std::string_view m1ProgOscModeTexts[] = {"Single", "Double", "Drum"};
constexpr std::string_view m1ProgAssignTexts[] = {"Poly", "Mono"};
// Octave is stored signed around 8', so each text is paired with its value instead of taking it
// from its place in the list.
constexpr OptionRecord m1ProgOctaveOptions[] = {{-1, "16'"}, {0, "8'"}, {1, "4'"}};

constexpr SpanRecord m1Prog99 = maxRecord(99);
constexpr SpanRecord m1ProgPm99 = rngRecord(-99, 99);
constexpr SpanRecord m1ProgPm12 = rngRecord(-12, 12);
// The record holds the address of the function, not the name converter itself. That keeps the row
// tables constexpr although the converter is only built at run time, on its first use.
constexpr SpanRecord m1ProgNote = isoSRecord(&m1NoteNameIso, 127);

// Fills in path, byte and range and leaves the rest of the record at its defaults; the positions
// and groups are added later by m1Parms, which finds them by path.
constexpr ParmRecord m1ProgRow(PathRecord path, int b, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// Covers bits bitLo to bitHi, both included, so that several parameters can share a byte: assign
// takes bit 0 of byte 11 and hold bit 1.
constexpr ParmRecord m1ProgBitRow(PathRecord path, int b, int bitLo, int bitHi, SpanRecord span) {
  ParmRecord r = m1ProgRow(path, b, span);
  r.bitLo = bitLo;
  r.bitHi = bitHi;
  return r;
}

// clang-format off
constexpr ParmRecord m1ProgCommonRows[] = {
    m1ProgRow({osc, mode}, 10, optsRecord(m1ProgOscModeTexts)),
    m1ProgBitRow({assign}, 11, 0, 0, optsRecord(m1ProgAssignTexts)),
    m1ProgBitRow({hold}, 11, 1, 1, maxRecord(1)),
    m1ProgRow({osc, i(0), wave}, 12, SpanRecord{}),
    m1ProgRow({osc, i(0), octave}, 13, optsRecord(m1ProgOctaveOptions)),
    m1ProgRow({osc, i(1), wave}, 14, SpanRecord{}),
    m1ProgRow({osc, i(1), octave}, 15, optsRecord(m1ProgOctaveOptions)),
    m1ProgRow({interval}, 16, m1ProgPm12),
    m1ProgRow({detune}, 17, rngRecord(-50, 50)),
    m1ProgRow({delay}, 18, m1Prog99),
};

// These bytes follow straight on from the two LFO blocks, which take 19-22 and 23-26.
constexpr ParmRecord m1ProgControlRows[] = {
    m1ProgRow({aftertouch, pitch}, 27, m1ProgPm12),
    m1ProgRow({aftertouch, pitch, lfo}, 28, m1Prog99),
    m1ProgRow({aftertouch, cutoff}, 29, m1ProgPm99),
    m1ProgRow({aftertouch, cutoff, lfo}, 30, m1Prog99),
    m1ProgRow({aftertouch, amp}, 31, m1ProgPm99),
    m1ProgRow({ctrl, bend}, 32, m1ProgPm12),
    m1ProgRow({ctrl, cutoff}, 33, m1ProgPm99),
    m1ProgRow({ctrl, pitch, lfo, int_}, 34, m1Prog99),
    m1ProgRow({ctrl, pitch, lfo, freq}, 35, maxRecord(3)),
    m1ProgRow({ctrl, cutoff, lfo, int_}, 36, m1Prog99),
    m1ProgRow({ctrl, cutoff, lfo, freq}, 37, maxRecord(3)),
};

// One oscillator, bytes relative to its block; the four switch bytes 36-39 follow.
constexpr ParmRecord m1ProgOscRows[] = {
    m1ProgRow({pitch, env, start}, 0, m1ProgPm99),
    m1ProgRow({pitch, env, attack}, 1, m1Prog99),
    m1ProgRow({pitch, env, attack, level}, 2, m1ProgPm99),
    m1ProgRow({pitch, env, decay}, 3, m1Prog99),
    m1ProgRow({pitch, env, release}, 4, m1Prog99),
    m1ProgRow({pitch, env, release, level}, 5, m1ProgPm99),
    m1ProgRow({pitch, env, sp::time, velo}, 6, m1ProgPm99),
    m1ProgRow({pitch, env, level, velo}, 7, m1ProgPm99),
    m1ProgRow({filter, cutoff}, 8, m1Prog99),
    m1ProgRow({filter, keyTrk, note}, 9, m1ProgNote),
    m1ProgRow({filter, keyTrk}, 10, m1ProgPm99),
    m1ProgRow({filter, env, int_}, 11, m1Prog99),
    m1ProgRow({filter, env, sp::time, trk}, 12, m1Prog99),
    m1ProgRow({filter, env, sp::time, velo}, 13, m1Prog99),
    m1ProgRow({filter, env, int_, velo}, 14, m1ProgPm99),
    m1ProgRow({filter, env, attack}, 15, m1Prog99),
    m1ProgRow({filter, env, attack, level}, 16, m1ProgPm99),
    m1ProgRow({filter, env, decay}, 17, m1Prog99),
    m1ProgRow({filter, env, sp::brk}, 18, m1ProgPm99),
    m1ProgRow({filter, env, slop}, 19, m1Prog99),
    m1ProgRow({filter, env, sustain}, 20, m1ProgPm99),
    m1ProgRow({filter, env, release}, 21, m1Prog99),
    m1ProgRow({filter, env, release, level}, 22, m1ProgPm99),
    m1ProgRow({amp, level}, 23, m1Prog99),
    m1ProgRow({amp, keyTrk, note}, 24, m1ProgNote),
    m1ProgRow({amp, keyTrk}, 25, m1ProgPm99),
    m1ProgRow({amp, velo}, 26, m1ProgPm99),
    m1ProgRow({amp, env, sp::time, trk}, 27, m1Prog99),
    m1ProgRow({amp, env, sp::time, velo}, 28, m1Prog99),
    m1ProgRow({amp, env, attack}, 29, m1Prog99),
    m1ProgRow({amp, env, attack, level}, 30, m1Prog99),
    m1ProgRow({amp, env, decay}, 31, m1Prog99),
    m1ProgRow({amp, env, sp::brk}, 32, m1Prog99),
    m1ProgRow({amp, env, slop}, 33, m1Prog99),
    m1ProgRow({amp, env, sustain}, 34, m1Prog99),
    m1ProgRow({amp, env, release}, 35, m1Prog99),
};
// clang-format on

static_assert(std::size(m1ProgOscRows) == 36, "the block's bytes 0-35 hold one parameter each");

// The index of a word does double duty: it is the bit number in the switch byte and, plus 4, the
// position in the group. Changing the order would change both what is stored and what is sent.
constexpr SynthPathItem m1ProgSegmentWords[] = {attack, decay, slop, release};

// Packs one segment's -1, 0 or +1 into two bits of a byte shared by four segments: bit k says the
// switch is on, bit k + 4 that it is negative. For k = 2 the masks are 0x04 and 0x40, so +1 sets
// 0x04, -1 sets 0x44 and 0 clears both.
PackIso m1EgSwitchRule(int k) {
  const int on = 1 << k;
  const int negative = 1 << (k + 4);
  return PackIso::make(PackIso::Pack{PackIso::Pack::Rel([on, negative](Bytes& body, int value, const Parm* parm) {
                         // A parameter without a byte, or with one outside the body, leaves the
                         // body untouched; unpacking reads 0 in the same cases.
                         if (!parm || !parm->b || *parm->b < 0 || *parm->b >= static_cast<int>(body.size())) return;
                         auto& x = body[static_cast<std::size_t>(*parm->b)];
                         // Both bits are cleared first, otherwise a change from -1 to +1 would
                         // keep the old sign. The other three segments' bits stay as they were.
                         int v = x & ~(on | negative);
                         if (value != 0) v |= on;
                         if (value < 0) v |= negative;
                         x = static_cast<std::uint8_t>(v);
                       })},
                       PackIso::Unpack{PackIso::Unpack::Rel([on, negative](const Bytes& body, const Parm* parm) {
                         if (!parm || !parm->b || *parm->b < 0 || *parm->b >= static_cast<int>(body.size())) return 0;
                         const int x = body[static_cast<std::size_t>(*parm->b)];
                         // The sign bit counts only while the switch is on. With k = 2 a byte of
                         // 0x40 reads as 0, and packing that 0 again clears the leftover sign bit.
                         if ((x & on) == 0) return 0;
                         return (x & negative) != 0 ? -1 : 1;
                       })},
                       1);
}

// The four rules are built once and shared by every switch byte, since a rule depends only on its
// bit and takes the byte from the parameter. k indexes the array directly and must be 0 to 3.
const PackIso& m1EgSwitchPack(int k) {
  static const std::array<PackIso, 4> rules{m1EgSwitchRule(0), m1EgSwitchRule(1), m1EgSwitchRule(2), m1EgSwitchRule(3)};
  return rules[static_cast<std::size_t>(k)];
}

/// Up to eight positions, each a path or nothing.
using M1ProgSlots = std::vector<std::pair<int, SynthPath>>;

// Lays the slots out over eight positions, leaving the unnamed ones empty. Slot numbers must be 0
// to 7. A missing single or dbl means the paths have no group in that mode, and m1ParamChange then
// sends the whole patch.
M1TwoModeNumbers m1ProgEntry(std::optional<int> single, std::optional<int> dbl, const M1ProgSlots& slots, const SynthPath& prefix = {}) {
  M1TwoModeNumbers entry{single, dbl, std::vector<std::optional<SynthPath>>(8)};
  // Each position holds one path, so if a slot is listed twice the later one replaces the earlier.
  // Two parameters at the same position therefore need two entries.
  for (const auto& [slot, path] : slots) entry.paths[static_cast<std::size_t>(slot)] = prefix + path;
  return entry;
}

// Gives the four switches positions 4 to 7, attack at 4 through release at 7, which leaves 0 to 3
// for the other parameters of the group.
M1ProgSlots m1ProgSwitchSlots(const SynthPath& prefix) {
  M1ProgSlots out;
  for (int k = 0; k < 4; ++k) out.emplace_back(4 + k, prefix + SynthPath{m1ProgSegmentWords[k]});
  return out;
}

// Joins a group's own slots with its switch slots. The left list is taken by value, so the append
// does not alter the caller's list.
M1ProgSlots operator+(M1ProgSlots a, const M1ProgSlots& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// Entry k of an oscillator: the paths under osc/n at their positions.
const std::array<M1ProgSlots, 8>& m1ProgOscSlots() {
  // Positions are independent of byte order and may have gaps. In the pitch envelope, byte 6 holds
  // the velocity effect on time and byte 7 the one on level, yet level is position 6 and time
  // position 7. The amp level is absent here because it travels in the group of the oscillator's
  // wave and octave.
  static const std::array<M1ProgSlots, 8> slots{
      M1ProgSlots{{0, {pitch, env, start}},
                  {1, {pitch, env, attack}},
                  {2, {pitch, env, attack, level}},
                  {3, {pitch, env, decay}},
                  {4, {pitch, env, release}},
                  {5, {pitch, env, release, level}},
                  {6, {pitch, env, level, velo}},
                  {7, {pitch, env, sp::time, velo}}},
      M1ProgSlots{{1, {filter, cutoff}}, {4, {filter, env, int_}}},
      M1ProgSlots{{0, {filter, env, attack}},
                  {1, {filter, env, attack, level}},
                  {2, {filter, env, decay}},
                  {3, {filter, env, sp::brk}},
                  {4, {filter, env, slop}},
                  {5, {filter, env, sustain}},
                  {6, {filter, env, release}},
                  {7, {filter, env, release, level}}},
      M1ProgSlots{{0, {filter, env, int_, velo}}, {2, {filter, env, sp::time, velo}}} + m1ProgSwitchSlots({filter, env, sp::time, velo}),
      M1ProgSlots{{0, {filter, keyTrk, note}}, {1, {filter, keyTrk}}, {2, {filter, env, sp::time, trk}}} +
          m1ProgSwitchSlots({filter, env, sp::time, trk}),
      M1ProgSlots{{0, {amp, env, attack}},
                  {1, {amp, env, attack, level}},
                  {2, {amp, env, decay}},
                  {3, {amp, env, sp::brk}},
                  {4, {amp, env, slop}},
                  {5, {amp, env, sustain}},
                  {6, {amp, env, release}}},
      M1ProgSlots{{0, {amp, velo}}, {2, {amp, env, sp::time, velo}}} + m1ProgSwitchSlots({amp, env, sp::time, velo}),
      M1ProgSlots{{0, {amp, keyTrk, note}}, {1, {amp, keyTrk}}, {2, {amp, env, sp::time, trk}}} +
          m1ProgSwitchSlots({amp, env, sp::time, trk}),
  };
  return slots;
}

// Only the first oscillator's switch is listed, because the second one uses position 5 as well and
// gets an entry of its own in m1ProgramModeNumbers.
M1ProgSlots m1ProgLfoSlots(SynthPathItem word) {
  return {{0, {word, lfo, wave}}, {2, {word, lfo, freq}},          {3, {word, lfo, delay}},
          {4, {word, lfo, int_}}, {5, {word, lfo, osc, i(0), on}}, {6, {word, lfo, sp::sync}}};
}

// The wave names are put together at run time, so the constexpr rows leave that range empty and it
// is filled in here.
Parms m1ProgCommonParms() {
  Parms list = parmsFromRecords(m1ProgCommonRows);
  const auto waves = Parm::Span::opts(m1OscWaveOptions());
  for (auto& p : list) {
    // The test matches any three-part path ending in wave. It must run before the LFO parameters
    // join the list, since pitch/lfo/wave has the same shape and would receive the oscillator's
    // wave names.
    if (p.path.size() == 3 && p.path[2] == wave) p.span = waves;
  }
  return list;
}

// Adds the switch bytes 36-39 to the rows for bytes 0-35, making a block of 40 bytes. That size
// has to agree with the bx step in m1ProgramParms.
Parms m1ProgOscBlock() {
  Parms block = parmsFromRecords(m1ProgOscRows);
  block = block << m1EgTimeSwitchParms({filter, env, sp::time, trk}, 36) << m1EgTimeSwitchParms({filter, env, sp::time, velo}, 37)
                << m1EgTimeSwitchParms({amp, env, sp::time, trk}, 38) << m1EgTimeSwitchParms({amp, env, sp::time, velo}, 39);
  return block;
}

}  // namespace

// Handing out a reference to one static keeps the converter alive for every range that refers to
// it.
const Iso<float, std::string>& m1NoteNameIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C-1");
  return iso;
}

// Four bytes starting at b. The first is shared: wave in bits 0-1, the oscillator switches in bits
// 5 and 6, sync in bit 7. Wave 2 with both oscillators on and sync off gives 2 + 32 + 64 = 98.
// Frequency, delay and intensity fill the next three bytes, so b = 19 ends at 22.
Parms m1LfoParms(SynthPathItem word, int b) {
  const auto onOff = Parm::Span::max(1);
  return {
      Parm::make(std::nullopt, {word, lfo, wave}, b, std::nullopt, IntRange{0, 1}, {}, std::nullopt, Parm::Span::opts(m1LfoWaveOptions())),
      Parm::makeBit(std::nullopt, {word, lfo, osc, i(0), on}, b, std::nullopt, 5, {}, std::nullopt, onOff),
      Parm::makeBit(std::nullopt, {word, lfo, osc, i(1), on}, b, std::nullopt, 6, {}, std::nullopt, onOff),
      Parm::makeBit(std::nullopt, {word, lfo, sp::sync}, b, std::nullopt, 7, {}, std::nullopt, onOff),
      Parm::make(std::nullopt, {word, lfo, freq}, b + 1, std::nullopt, std::nullopt, {}, std::nullopt, Parm::Span::max(99)),
      Parm::make(std::nullopt, {word, lfo, delay}, b + 2, std::nullopt, std::nullopt, {}, std::nullopt, Parm::Span::max(99)),
      Parm::make(std::nullopt, {word, lfo, int_}, b + 3, std::nullopt, std::nullopt, {}, std::nullopt, Parm::Span::max(99)),
  };
}

// All four parameters name the same byte b; only their pack rules tell them apart.
Parms m1EgTimeSwitchParms(const SynthPath& prefix, int b) {
  // The minus sign, not the hyphen.
  static const auto span = Parm::Span::options({{-1, "\xE2\x88\x92"}, {0, "0"}, {1, "+"}});
  Parms out;
  // The word and the pack rule must come from the same k, so that each segment's path reaches its
  // own pair of bits.
  for (int k = 0; k < 4; ++k) {
    out.push_back(
        Parm::make(std::nullopt, prefix + SynthPath{m1ProgSegmentWords[k]}, b, std::nullopt, std::nullopt, {}, m1EgSwitchPack(k), span));
  }
  return out;
}

// Pairs groups[k] with slot table k, so the caller's eight pairs must be in the order of
// m1ProgOscSlots. In each pair the first number is for mode 0 and the second for mode 1.
std::vector<M1TwoModeNumbers> m1OscModeNumbers(int osc, const std::array<M1GroupPair, 8>& groups) {
  std::vector<M1TwoModeNumbers> out;
  // The parameter osc hides the path word of that name, hence the qualified sp::osc.
  const SynthPath prefix{sp::osc, i(osc)};
  for (std::size_t k = 0; k < groups.size(); ++k)
    out.push_back(m1ProgEntry(groups[k].first, groups[k].second, m1ProgOscSlots()[k], prefix));
  return out;
}

// The group numbers for both modes. Mode 0 runs from 0 to 13; mode 1 runs from 0 to 22, because
// the second oscillator's groups are fitted in between and shift the later ones.
const std::vector<M1TwoModeNumbers>& m1ProgramModeNumbers() {
  static const auto entries = [] {
    // Marks the second oscillator's entries as having no group in mode 0.
    const std::optional<int> none;
    std::vector<M1TwoModeNumbers> out{
        m1ProgEntry(0, 0, {{0, {osc, mode}}, {2, {assign}}, {4, {hold}}}),
        m1ProgEntry(1, 1, {{0, {osc, i(0), wave}}, {3, {osc, i(0), amp, level}}, {4, {osc, i(0), octave}}}),
        m1ProgEntry(
            none, 2,
            {{0, {osc, i(1), wave}}, {3, {osc, i(1), amp, level}}, {4, {osc, i(1), octave}}, {5, {interval}}, {6, {detune}}, {7, {delay}}}),
    };
    // The two oscillators' groups interleave in mode 1: this one has 3, 5-8 and 13-15, the other
    // 4, 9-12 and 16-18. Together they cover 3 to 18 once each. In mode 0 this oscillator simply
    // takes 2 to 9.
    const auto osc0 = m1OscModeNumbers(0, {{{2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 13}, {8, 14}, {9, 15}}});
    const auto osc1 = m1OscModeNumbers(1, {{{none, 4}, {none, 9}, {none, 10}, {none, 11}, {none, 12}, {none, 16}, {none, 17}, {none, 18}}});
    out.insert(out.end(), osc0.begin(), osc0.end());
    out.insert(out.end(), osc1.begin(), osc1.end());
    out.push_back(m1ProgEntry(10, 19, m1ProgLfoSlots(pitch)));
    // The same groups as the entry before, needed because both oscillator switches sit at position
    // 5 and an entry has room for one path there. Each path still gets its own numbers, as m1Parms
    // looks them up by path.
    out.push_back(m1ProgEntry(10, 19, {{5, {pitch, lfo, osc, i(1), on}}}));
    out.push_back(m1ProgEntry(11, 20, m1ProgLfoSlots(cutoff)));
    out.push_back(m1ProgEntry(11, 20, {{5, {cutoff, lfo, osc, i(1), on}}}));
    out.push_back(m1ProgEntry(12, 21,
                              {{0, {aftertouch, pitch}},
                               {1, {aftertouch, pitch, lfo}},
                               {3, {aftertouch, cutoff}},
                               {4, {aftertouch, cutoff, lfo}},
                               {6, {aftertouch, amp}}}));
    out.push_back(m1ProgEntry(13, 22,
                              {{0, {ctrl, bend}},
                               {1, {ctrl, cutoff}},
                               {3, {ctrl, pitch, lfo, int_}},
                               {4, {ctrl, pitch, lfo, freq}},
                               {6, {ctrl, cutoff, lfo, int_}},
                               {7, {ctrl, cutoff, lfo, freq}}}));
    return out;
  }();
  return entries;
}

// Builds the full list once, first with bytes and ranges, then with the numbers for sending.
const Parms& m1ProgramParms() {
  static const Parms list = [] {
    // The common rows take bytes 10-18, the LFOs 19-26 and the controls 27-37. The oscillator
    // blocks use offset 63 and a step of 40, the size of m1ProgOscBlock.
    const Parms plain = m1ProgCommonParms() << m1LfoParms(pitch, 19) << m1LfoParms(cutoff, 23) << parmsFromRecords(m1ProgControlRows)
                                            << m1FxParms(m1ProgramFxStart)
                                            << Parms::prefix({osc}, Repeat{.count = 2, .bx = 40, .bo = 63}, m1ProgOscBlock());
    // Two passes work because m1Parms passes on parameters its table does not name, with the
    // numbers they already have. The effect groups start at 14 and 23, right after the last
    // program groups, 13 and 22.
    return m1Parms(m1Parms(plain, m1ProgramModeNumbers()), m1FxModeNumbers({{0, 14}, {1, 23}}));
  }();
  return list;
}

}  // namespace Drell::M1
