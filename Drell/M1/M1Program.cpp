// The M1 program as stored data (one program, the bank of 100), how its edits reach the
// instrument, and what a random program may be.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/M1/M1.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

/// The bytes whose bits 5 and 6 route a modulation generator to the two oscillators.
bool m1ProgIsPairByte(int b) { return b == 19 || b == 23; }

/// The envelope time-modulation switches of both oscillators: -1, 0, 1 go out as 0, 1, 2.
bool m1ProgIsOffsetByte(int b) { return (b >= 99 && b <= 102) || (b >= 139 && b <= 142); }

// Both ends can be drawn: lo -15 and hi 15 ask for one of 31 values and shift it down by 15. hi
// must not be below lo, because the count is cast to an unsigned number.
int m1ProgDraw(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

}  // namespace

// Joins the programs in slot order with nothing between them, so a program's place follows from
// the lengths before it and each body has to be complete.
Bytes m1JoinedBodies(const BankBody& bank) {
  Bytes out;
  for (const auto& body : bank) out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The leading 0x40 is put in front of the packed data and is not packed itself; the wrap then goes
// around both.
const ToMidiFn<Bytes>& m1ProgramDump() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({0x40}), ByteTransform::pack78()}) >> m1SysexWrap();
  return fn;
}

// Counting from the end leaves the length of the header out of it. The 164 packed bytes are 20
// groups of eight and one of four, which unpack to 140 and 3, so 143 bytes.
const FromMidiFn<Bytes>& m1ProgramFromMidi() {
  // The packed program ends one byte before the data does.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(
      ByteTransform::pipe({ByteTransform::bytes(-165, 164), ByteTransform::unpack87()}));
  return fn;
}

// The programs are joined before packing, so groups of seven run across program borders. 100
// programs of 143 bytes make 14300, which pack into 16343; packed one by one they would take 16400
// and the reader below would not fit.
const ToMidiFn<BankBody>& m1ProgramBankDump() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::bodyTransform(
      m1JoinedBodies, ByteTransform::concat({ByteTransform::const_({0x4C, 0x00}), ByteTransform::pack78()}) >> m1SysexWrap());
  return fn;
}

// Undoes the dump: the 16343 packed bytes start at offset 6 and run up to and including 16348.
// They are unpacked as one run and only then cut into programs of m1ProgramBodyCount bytes.
const FromMidiFn<BankBody>& m1ProgramBankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::singleMsg(
      ByteTransform::pipe({ByteTransform::bytesRange(6, 16348), ByteTransform::unpack87()}), m1ProgramBodyCount);
  return fn;
}

// The name takes the first ten bytes of the body. The validity check wants the same 0x40 the dump
// writes and the exact message length, so a change to the dump has to be made there as well.
const std::shared_ptr<const SinglePatchTruss>& m1ProgramTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", m1ProgramParms(),
      SinglePatchTrussOptions{
          .fromMidi = m1ProgramFromMidi(),
          .toMidi = m1ProgramDump(),
          .name = NamePackIso::basic({0, 10}),
          .initURL = Rsrc::syx("m1-voice"),
          .valid = oneMessageValidity(messageShape({0x19, 0x40}, {m1ProgramMessageCount})),
          .randomize = Randomizer::all(&m1ProgramRandom),
      });
  return truss;
}

// Each slot holds a program described by m1ProgramTruss. The two bytes after 0x19 in the check are
// the ones m1ProgramBankDump writes, which keeps a single program's message from passing as a
// bank.
const M1BankTrussRef& m1ProgramBankTruss() {
  static const M1BankTrussRef truss = std::make_shared<const SingleBankTruss>(
      m1ProgramTruss(), m1ProgramCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = m1ProgramBankDump(),
          .fromMidi = m1ProgramBankFromMidi(),
          .initURL = Rsrc::syx("m1-program-bank"),
          .fileDataCount = m1ProgramBankMessageCount,
          .valid = oneMessageValidity(messageShape({0x19, 0x4C, 0x00}, {m1ProgramBankMessageCount})),
      });
  return truss;
}

// Tells a 1 in byte 10, just past the name, from any other value. A body too short to have that
// byte counts as 0.
int m1ProgramModeKey(const Bytes& body, const Parm&) { return body.size() > 10 && body[10] == 1 ? 1 : 0; }

// Gives the parameter number and the value to send, or nothing when the parameter has no byte or
// no number. For a generator's switches the value is read from the body and not from the argument,
// so the body must already hold the edit: a byte of 0x40 sends 2, oscillator 1 alone.
std::optional<std::pair<int, int>> m1ProgramChangeValue(const Bytes& body, const Parm& parm, int value) {
  if (!parm.b) return std::nullopt;
  const int b = *parm.b;
  // Has to come before the test of parm.p, as an effect parameter gets its number from
  // m1FxParamNumber.
  if (m1FxIsParamByte(m1ProgramFxStart, b)) return m1FxParamNumber(m1ProgramFxStart, body, parm, value);
  if (!parm.p) return std::nullopt;
  // Either switch of a generator sends the state of both, oscillator 0 in bit 0.
  if (m1ProgIsPairByte(b) && parm.bits && (parm.bits->lo == 5 || parm.bits->lo == 6) && b < static_cast<int>(body.size()))
    return std::make_pair(*parm.p, (body[static_cast<std::size_t>(b)] >> 5) & 3);
  if (m1ProgIsOffsetByte(b)) return std::make_pair(*parm.p, value + 1);
  return std::make_pair(*parm.p, value);
}

// Three routes: a parameter edit goes out as a change message, a whole program as the dump with
// the mode message behind it, and a new name as the full dump alone.
const MidiTransform& m1ProgramMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      100, M1SingleFn::patch(
               8,
               m1ParamChange([](const Bytes& body, const Parm& parm) -> std::optional<int> { return m1ProgramModeKey(body, parm); },
                             m1ProgramDump(), &m1ProgramChangeValue),
               // The mode message makes the instrument show the program it was sent.
               M1SingleFn::Whole::patch(m1ProgramDump() + m1ProgramModeMessage(), 50), M1SingleFn::Name::patch(m1ProgramDump(), 50)));
  return transform;
}

// The bank has one route, the whole bank in a single message.
const MidiTransform& m1ProgramBankMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(100,
                                                               M1SingleFn::wholeBank(M1SingleFn::WholeBank::bank(m1ProgramBankDump(), 10)));
  return transform;
}

// Sets the paths named here and leaves the other parameters out of the result. Ranges are narrower
// than the parameters allow where a full draw would seldom be playable.
SynthPathInts m1ProgramRandom() {
  SynthPathInts out;
  // Single or Double: a drum program would need a kit the musician did not choose.
  out.set({osc, mode}, m1ProgDraw(0, 1));
  out.set({assign}, 0);
  out.set({hold}, 0);
  // Repeating 0 weights the choice: three draws in seven leave the interval at 0.
  out.set({interval}, rand(std::vector<int>{0, 0, 0, 12, -12, 7, -5}));
  out.set({detune}, m1ProgDraw(-15, 15));
  // Drawn first so that it can stand in the list below as one choice of four; the other three are
  // no delay.
  const int delayed = m1ProgDraw(0, 30);
  out.set({delay}, rand(std::vector<int>{0, 0, 0, delayed}));
  out.set({pitch, lfo, int_}, m1ProgDraw(0, 15));
  out.set({cutoff, lfo, int_}, m1ProgDraw(0, 40));
  out.set({aftertouch, pitch}, 0);
  out.set({aftertouch, amp}, m1ProgDraw(0, 30));
  out.set({ctrl, bend}, 2);
  out.set({fx, sp::out, i(2), pan}, 0);
  out.set({fx, sp::out, i(3), pan}, 0);

  // Both oscillators are filled even when Single was drawn, so a later change to Double finds a
  // complete second one.
  for (int n = 0; n < 2; ++n) {
    const SynthPath o{osc, i(n)};
    // The internal multisounds only: a card may not be in the slot.
    out.set(o + SynthPath{wave}, m1ProgDraw(0, static_cast<int>(m1MultisoundOptions().size()) - 1));
    out.set(o + SynthPath{pitch, env, start}, m1ProgDraw(-10, 10));
    out.set(o + SynthPath{pitch, env, attack, level}, m1ProgDraw(-5, 5));
    out.set(o + SynthPath{pitch, env, release, level}, m1ProgDraw(-5, 5));
    out.set(o + SynthPath{pitch, env, level, velo}, 0);
    out.set(o + SynthPath{filter, cutoff}, m1ProgDraw(45, 99));
    out.set(o + SynthPath{filter, keyTrk}, m1ProgDraw(-30, 30));
    out.set(o + SynthPath{filter, env, sustain}, m1ProgDraw(-20, 99));
    out.set(o + SynthPath{filter, env, release, level}, m1ProgDraw(-20, 40));
    // The floors on the level here and on the attack level, break and sustain below keep a draw
    // from giving a silent program.
    out.set(o + SynthPath{amp, level}, m1ProgDraw(75, 99));
    out.set(o + SynthPath{amp, keyTrk}, m1ProgDraw(-20, 20));
    out.set(o + SynthPath{amp, velo}, m1ProgDraw(0, 60));
    out.set(o + SynthPath{amp, env, sp::time, trk}, m1ProgDraw(0, 30));
    out.set(o + SynthPath{amp, env, sp::time, velo}, m1ProgDraw(0, 30));
    out.set(o + SynthPath{amp, env, attack}, m1ProgDraw(0, 60));
    out.set(o + SynthPath{amp, env, attack, level}, m1ProgDraw(70, 99));
    out.set(o + SynthPath{amp, env, sp::brk}, m1ProgDraw(50, 99));
    out.set(o + SynthPath{amp, env, sustain}, m1ProgDraw(40, 99));
    out.set(o + SynthPath{amp, env, release}, m1ProgDraw(5, 70));
  }

  out.merge(m1FxRandom());
  return out;
}

// The type is random but its settings are not: they are the defaults of the type drawn, so they
// suit it. With type index 4 the stored byte is 5, and the added one means "Thru" is not drawn.
SynthPathInts m1FxRandom() {
  SynthPathInts out;
  for (int n = 0; n < 2; ++n) {
    const int type = m1ProgDraw(0, static_cast<int>(m1FxTypeNames().size()) - 1);
    // The stored byte that selects type index `type` ("Thru" is 0).
    out.set({fx, i(n), sp::type}, type + 1);
    out.set({fx, i(n), on}, 1);
    // A type without defaults keeps just its type and its switch.
    if (const auto defaults = m1FxDefaultValues(n, type)) out.merge(*defaults);
  }
  return out;
}

}  // namespace Drell::M1
