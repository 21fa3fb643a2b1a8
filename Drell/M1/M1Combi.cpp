// The M1 combination: a name, a type, the effect section and eight timbres, each playing one
// program; the bank of 100, and how edits reach the instrument, numbered by combination type.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/M1/M1.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

// Index of "Multi" in m1CombiTypeOptions, and so the value body byte 10 holds for that type. It
// also keys the Multi entries in m1CombiModeNumbers, so reordering the options means changing it
// too.
constexpr int m1CombiMultiMode = 4;

Parm m1CombiParm(SynthPath path, int b, Parm::Span span, std::optional<IntRange> bits = std::nullopt) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, bits, {}, std::nullopt, std::move(span));
}

// Byte numbers count from the start of one timbre; the repeat in m1CombiParms moves them to each
// timbre's place in the body. m1CombiValueFn relies on the program being at offset 0 and mute at
// offset 10, bit 4.
Parms m1CombiTimbreBlock() {
  const auto noteSpan = Parm::Span::iso(m1NoteNameIso(), IntRange{0, 127});
  const auto veloSpan = Parm::Span::rng(IntRange{1, 127});
  const auto onOff = Parm::Span::max(1);
  return {
      m1CombiParm({number}, 0, Parm::Span::max(200)),
      m1CombiParm({level}, 1, Parm::Span::max(99)),
      m1CombiParm({transpose}, 2, Parm::Span::rng(IntRange{-12, 12})),
      m1CombiParm({detune}, 3, Parm::Span::rng(IntRange{-50, 50})),
      m1CombiParm({mode}, 4, Parm::Span::opts({"Timbre", "Inst"}), IntRange{7, 7}),
      m1CombiParm({pan}, 4, Parm::Span::opts(m1PanOptions()), IntRange{0, 3}),
      m1CombiParm({zone, key, hi}, 5, noteSpan),
      m1CombiParm({zone, key, lo}, 6, noteSpan),
      m1CombiParm({zone, velo, hi}, 7, veloSpan),
      m1CombiParm({zone, velo, lo}, 8, veloSpan),
      m1CombiParm({pgmChange, rcv}, 9, onOff, IntRange{0, 0}),
      m1CombiParm({pedal, rcv}, 9, onOff, IntRange{1, 1}),
      m1CombiParm({aftertouch, rcv}, 9, onOff, IntRange{2, 2}),
      m1CombiParm({ctrl, rcv}, 9, onOff, IntRange{3, 3}),
      m1CombiParm({mute}, 10, onOff, IntRange{4, 4}),
      m1CombiParm({channel}, 10, Parm::Span::max(15, 1), IntRange{0, 3}),
  };
}

SynthPath m1CombiTimbre(int n, const SynthPath& path) { return SynthPath{part, i(n)} + path; }

/// Eight positions from (position, path) pairs.
M1ModeNumbers m1CombiEntry(std::map<int, int> modes, const std::vector<std::pair<int, SynthPath>>& slots) {
  // Positions without a path stay empty. A slot must lie in 0 to 7, since it indexes the eight
  // entries unchecked.
  M1ModeNumbers entry{std::move(modes), std::vector<std::optional<SynthPath>>(8)};
  for (const auto& [slot, path] : slots) entry.paths[static_cast<std::size_t>(slot)] = path;
  return entry;
}

}  // namespace

const std::vector<std::string>& m1CombiTypeOptions() {
  static const std::vector<std::string> list{"Single", "Layer", "Split", "Vel SW", "Multi"};
  return list;
}

// m1CombiModeNumbers must not call back into this function, because it runs while the static list
// here is still being built.
const Parms& m1CombiParms() {
  static const Parms list = [] {
    const Parms plain = Parms{m1CombiParm({type}, 10, Parm::Span::opts(m1CombiTypeOptions()))}
                        << m1FxParms(m1CombiFxStart)
                        << Parms::prefix({part}, Repeat{.count = m1CombiTimbreCount, .bx = m1CombiTimbreStride, .bo = m1CombiTimbreStart},
                                         m1CombiTimbreBlock());
    return m1Parms(plain, m1CombiModeNumbers());
  }();
  return list;
}

// An entry maps combination types to the number an edit goes out with and lists the paths at its
// eight positions. Outside Multi, only timbres 0 and 1 have entries.
const std::vector<M1ModeNumbers>& m1CombiModeNumbers() {
  static const auto entries = [] {
    std::vector<M1ModeNumbers> out;
    // In Multi every timbre parameter has a number; the timbre is the position.
    const std::vector<std::pair<SynthPath, int>> multi{
        {{number}, 1},         {{mute}, 1},
        {{channel}, 2},        {{zone, key, hi}, 3},
        {{zone, key, lo}, 4},  {{zone, velo, hi}, 5},
        {{zone, velo, lo}, 6}, {{level}, 7},
        {{transpose}, 8},      {{detune}, 9},
        {{pan}, 10},           {{pgmChange, rcv}, 11},
        {{pedal, rcv}, 12},    {{aftertouch, rcv}, 13},
        {{ctrl, rcv}, 14},
    };
    // One entry per parameter: the level of timbre 2 is number 7 at position 2.
    for (const auto& [path, number] : multi) {
      std::vector<std::pair<int, SynthPath>> slots;
      for (int n = 0; n < m1CombiTimbreCount; ++n) slots.emplace_back(n, m1CombiTimbre(n, path));
      out.push_back(m1CombiEntry({{m1CombiMultiMode, number}}, slots));
    }
    // The effect layout takes five consecutive numbers from each base, placed after the type's own
    // timbre numbers. Layer uses 1 and 2, so its effects run from 3 to 7; Multi's run from 15 to
    // 19, after 14.
    const auto fx = m1FxModeNumbers({{0, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 15}});
    out.insert(out.end(), fx.begin(), fx.end());

    const auto t1 = [](const SynthPath& path) { return m1CombiTimbre(0, path); };
    const auto t2 = [](const SynthPath& path) { return m1CombiTimbre(1, path); };
    out.push_back(m1CombiEntry({{0, 1}}, {{0, t1({number})}, {3, t1({level})}, {5, t1({pan})}}));
    out.push_back(m1CombiEntry({{1, 1}}, {{0, t1({number})}, {3, t1({level})}, {4, t2({number})}, {7, t2({level})}}));
    out.push_back(m1CombiEntry(
        {{1, 2}}, {{0, t1({pan})}, {1, t1({pedal, rcv})}, {4, t2({pan})}, {5, t2({pedal, rcv})}, {6, t2({transpose})}, {7, t2({detune})}}));
    out.push_back(m1CombiEntry({{2, 1}, {3, 1}}, {{0, t1({number})}, {5, t2({number})}}));
    out.push_back(
        m1CombiEntry({{2, 2}, {3, 2}},
                     {{0, t1({level})}, {1, t1({pan})}, {2, t1({pedal, rcv})}, {4, t2({level})}, {5, t2({pan})}, {6, t2({pedal, rcv})}}));
    return out;
  }();
  return entries;
}

// The 0x49 goes ahead of the packed data and must match the byte m1CombiTruss checks for.
const ToMidiFn<Bytes>& m1CombiToMidi() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({0x49}), ByteTransform::pack78()}) >> m1SysexWrap();
  return fn;
}

// Counting from the end makes the header length irrelevant. Seven data bytes travel in eight, so
// 142 packed bytes are 17 groups of eight and one of six: 17 * 7 + 5 = 124 bytes.
const FromMidiFn<Bytes>& m1CombiFromMidi() {
  // The packed combination ends one byte before the data does.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(
      ByteTransform::pipe({ByteTransform::bytes(-143, 142), ByteTransform::unpack87()}));
  return fn;
}

// The bodies are joined before packing, so a group of seven data bytes can straddle two
// combinations. The way back must likewise unpack the whole stream before cutting it into bodies.
const ToMidiFn<BankBody>& m1CombiBankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::bodyTransform(
      m1JoinedBodies, ByteTransform::concat({ByteTransform::const_({0x4D, 0x00}), ByteTransform::pack78()}) >> m1SysexWrap());
  return fn;
}

const FromMidiFn<BankBody>& m1CombiBankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::singleMsg(
      ByteTransform::pipe({ByteTransform::bytesRange(6, 14177), ByteTransform::unpack87()}), m1CombiBodyCount);
  return fn;
}

const std::shared_ptr<const SinglePatchTruss>& m1CombiTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Combi", m1CombiParms(),
      SinglePatchTrussOptions{
          .fromMidi = m1CombiFromMidi(),
          .toMidi = m1CombiToMidi(),
          .name = NamePackIso::basic({0, 10}),
          .initURL = Rsrc::syx("m1-combi"),
          .valid = oneMessageValidity(messageShape({0x19, 0x49}, {m1CombiMessageCount})),
          .randomize = Randomizer::all(&m1FxRandom),
      });
  return truss;
}

const M1BankTrussRef& m1CombiBankTruss() {
  static const M1BankTrussRef truss = std::make_shared<const SingleBankTruss>(
      m1CombiTruss(), m1CombiCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = m1CombiBankToMidi(),
          .fromMidi = m1CombiBankFromMidi(),
          .initURL = Rsrc::syx("m1-combi-bank"),
          .fileDataCount = m1CombiBankMessageCount,
          .valid = oneMessageValidity(messageShape({0x19, 0x4D, 0x00}, {m1CombiBankMessageCount})),
      });
  return truss;
}

// The type byte doubles as the mode that selects a number in m1CombiModeNumbers. A body too short
// to hold it, or a value of 5 or more, gives no mode.
std::optional<int> m1CombiModeFn(const Bytes& body, const Parm&) {
  if (body.size() <= 10 || body[10] >= 5) return std::nullopt;
  return body[10];
}

// Returns the number and value to send, or nothing if the edit has none. Effect bytes whose
// meaning depends on the type go first, then the program and mute cases, and the rest keep their
// own number and raw value.
std::optional<std::pair<int, int>> m1CombiValueFn(const Bytes& body, const Parm& parm, int value) {
  if (parm.b && m1FxIsParamByte(m1CombiFxStart, *parm.b)) return m1FxParamNumber(m1CombiFxStart, body, parm, value);
  if (parm.b && *parm.b >= m1CombiTimbreStart) {
    const int b = *parm.b;
    // Splits the byte index into an offset within the timbre and the timbre's first byte: two
    // strides and 7 past the start gives r = 7 and a base two strides in.
    const int r = (b - m1CombiTimbreStart) % m1CombiTimbreStride;
    const int base = b - r;
    // The branches below read both the program at base and the mute byte at base + 10, so the
    // whole timbre must fit.
    if (base + 10 >= static_cast<int>(body.size())) return std::nullopt;
    // The channel shares this byte, so the bit range is what tells mute apart.
    if (r == 10 && parm.bits == IntRange{4, 4}) {
      if (!parm.p) return std::nullopt;
      // Muting sends program 0, which plays nothing; unmuting sends the timbre's program again.
      return std::make_pair(*parm.p, value != 0 ? 0 : body[static_cast<std::size_t>(base)] + 1);
    }
    if (r == 0 && body[10] == m1CombiMultiMode) {
      // In Multi a program goes out as its number + 1; a muted timbre must stay silent.
      if ((body[static_cast<std::size_t>(base + 10)] & 0x10) != 0 || !parm.p) return std::nullopt;
      // The shift keeps 0 free for silence: program 11 goes out as 12. Other types fall through
      // and send the program unshifted.
      return std::make_pair(*parm.p, value + 1);
    }
  }
  if (!parm.p) return std::nullopt;
  return std::make_pair(*parm.p, value);
}

// An edit takes one of three routes: a single parameter change, the whole combination followed by
// the mode message, or, for a new name, the whole combination without that message.
const MidiTransform& m1CombiMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      100, M1SingleFn::patch(8, m1ParamChange(&m1CombiModeFn, m1CombiToMidi(), &m1CombiValueFn),
                             // The mode message makes the instrument show the combination it was sent.
                             M1SingleFn::Whole::patch(m1CombiToMidi() + m1CombiModeMessage(), 50),
                             M1SingleFn::Name::patch(m1CombiToMidi(), 50)));
  return transform;
}

const MidiTransform& m1CombiBankMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(100,
                                                               M1SingleFn::wholeBank(M1SingleFn::WholeBank::bank(m1CombiBankToMidi(), 10)));
  return transform;
}

}  // namespace Drell::M1
