// The Nord Lead 2 performance: four slot programs, the settings of each slot and of the whole
// instrument in 354 bytes, the message that carries them, and what an edit of it sends.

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
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Mistrel::NordLead2::Perf {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr std::string_view nl2PerfLfoSyncTexts[] = {"2 bar", "1 bar", "1/2", "1/4", "1/8", "1/8 triplet", "1/16"};
constexpr std::string_view nl2PerfModDestTexts[] = {"LFO 1 Amt", "LFO 2 Amt", "Cutoff", "FM Amt", "Osc 2 Pitch"};
// The stored number is the position in the list, here and in the other text tables, so reordering
// or inserting a text changes what existing data reads as. Both bank tables need the same four
// positions, as they describe the same byte.
constexpr std::string_view nl2PerfBankTexts[] = {"Int", "1 (Card)", "2 (Card)", "3 (Card)"};
constexpr std::string_view nl2PerfXBankTexts[] = {"0", "1", "2", "3"};
constexpr std::string_view nl2PerfBendTexts[] = {"1", "2", "3", "4", "7", "10", "12", "24", "48"};
constexpr std::string_view nl2PerfOutABTexts[] = {"ab1", "ab2", "ab3", "ab4"};
constexpr std::string_view nl2PerfOutCDTexts[] = {"cd-", "cd1", "cd2", "cd3", "cd4"};

constexpr int nl2PerfSendPause = 10;
constexpr SpanRecord nl2PerfChannel = maxRecord(15, 1);
constexpr SpanRecord nl2PerfSwitch = maxRecord(1);

// Builds a record for a whole byte, leaving the bit range at its default. Being constexpr, it lets
// the tables below be made at compile time, which is why texts built at run time can't go in them.
constexpr ParmRecord nl2PerfParm(PathRecord path, int b, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// The same record narrowed to bits lo to hi, so that two settings can share a byte. Byte 314
// holding 0x21 gives 1 in the low half, "ab2", and 2 in the high half, "cd2".
constexpr ParmRecord nl2PerfBits(PathRecord path, int b, int lo, int hi, SpanRecord span) {
  ParmRecord r = nl2PerfParm(path, b, span);
  r.bitLo = lo;
  r.bitHi = hi;
  return r;
}

// The trigger notes' and the program's texts are made at run time; their records stand in.
// Bytes of slot A: slot n adds n.
// clang-format off
constexpr ParmRecord nl2PerfPartRows[] = {
    nl2PerfParm({channel}, 264, nl2PerfChannel),
    nl2PerfParm({lfo, i(0), sp::sync}, 268, optsRecord(nl2PerfLfoSyncTexts)),
    nl2PerfParm({lfo, i(1), sp::sync}, 272, optsRecord(nl2PerfLfoSyncTexts)),
    nl2PerfParm({filter, env, trigger}, 276, nl2PerfSwitch),
    nl2PerfParm({filter, env, trigger, channel}, 280, nl2PerfChannel),
    nl2PerfParm({filter, env, trigger, note}, 284, maxRecord(104)),
    nl2PerfParm({amp, env, trigger}, 288, nl2PerfSwitch),
    nl2PerfParm({amp, env, trigger, channel}, 292, nl2PerfChannel),
    nl2PerfParm({amp, env, trigger, note}, 296, maxRecord(104)),
    nl2PerfParm({morph, trigger}, 300, nl2PerfSwitch),
    nl2PerfParm({morph, trigger, channel}, 304, nl2PerfChannel),
    nl2PerfParm({morph, trigger, note}, 308, maxRecord(104)),
    nl2PerfParm({on}, 324, nl2PerfSwitch),
    nl2PerfParm({pgm}, 328, maxRecord(108)),
    nl2PerfParm({bank}, 332, optsRecord(nl2PerfBankTexts)),
    nl2PerfParm({channel, pressure, amt}, 336, maxRecord(7)),
    nl2PerfParm({channel, pressure, dest}, 340, optsRecord(nl2PerfModDestTexts)),
    nl2PerfParm({foot, amt}, 344, maxRecord(7)),
    nl2PerfParm({foot, dest, note}, 348, optsRecord(nl2PerfModDestTexts)),
};
// Settings the instrument has once. Their byte numbers are final, with no slot added, and they
// fill the gaps the slot rows leave at 312 to 323 and 352 to 353, so a new row in either table
// must be checked against both.
constexpr ParmRecord nl2PerfCommonRows[] = {
    nl2PerfParm({bend}, 312, optsRecord(nl2PerfBendTexts)),
    nl2PerfParm({unison, detune}, 313, maxRecord(8)),
    nl2PerfBits({out, mode, i(0)}, 314, 0, 3, optsRecord(nl2PerfOutABTexts)),
    nl2PerfBits({out, mode, i(1)}, 314, 4, 7, optsRecord(nl2PerfOutCDTexts)),
    nl2PerfParm({deviceId}, 315, nl2PerfChannel),
    nl2PerfParm({pgmChange}, 316, nl2PerfSwitch),
    nl2PerfParm({midi, ctrl}, 317, nl2PerfSwitch),
    nl2PerfParm({pedal, type}, 319, maxRecord(2)),
    nl2PerfParm({local, ctrl}, 320, nl2PerfSwitch),
    nl2PerfParm({key, octave, shift}, 321, maxRecord(4)),
    nl2PerfParm({sp::select, channel}, 322, maxRecord(3)),
    nl2PerfParm({arp, out}, 323, nl2PerfSwitch),
    nl2PerfParm({split}, 352, nl2PerfSwitch),
    nl2PerfParm({split, pt}, 353, SpanRecord{}),
};
// Same path and byte as the bank row of nl2PerfPartRows, with only the texts changed. It is
// written for slot A and repeated over the four slots by NordLead2X::Perf::parms().
constexpr ParmRecord nl2PerfXBankRow[] = {nl2PerfParm({bank}, 332, optsRecord(nl2PerfXBankTexts))};
// clang-format on

/// The slot settings with their run-time texts in place.
Parms nl2PerfPartBlock() {
  // The spans are swapped on slot A's rows before parms() repeats them, so one pass serves all
  // four slots.
  Parms block = parmsFromRecords(nl2PerfPartRows);
  // A trigger note is known by its last two path items, trigger then note. That catches the
  // filter, amp and morph rows but leaves {foot, dest, note} with its own texts, which a test on
  // the last item alone would overwrite. The size test comes first because one-item paths such as
  // {pgm} have no item before the last.
  for (auto& parm : block) {
    if (parm.path == SynthPath{pgm}) parm = parm.withSpan(programSpan());
    const auto& path = parm.path;
    const bool triggerNote = path.size() >= 2 && path[path.size() - 2] == SynthPathItem(trigger) && path.back() == SynthPathItem(note);
    if (triggerNote) parm = parm.withSpan(ParmSpan::options(triggerNoteOptions()));
  }
  return block;
}

}  // namespace

const OptionMap& triggerNoteOptions() {
  static const OptionMap map = [] {
    // Value 0 is "Off" and value k stands for note 23 + k: 1 shows "24" and 104 shows "127", the
    // highest MIDI note. The 105 texts match the placeholder maximum of 104 in the slot rows.
    std::vector<std::string> texts{"Off"};
    for (int k = 1; k <= 104; ++k) texts.push_back(std::to_string(23 + k));
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// One byte picks a program or a kit. Values 0 to 98 show one higher, so 41 reads "42"; from 99 on
// they are kits counted from zero, so 102 reads "P3". The 99 is the same offset PercKit uses for
// the places of its bank kits.
const ParmSpan& programSpan() {
  using Check = Miso::SwitcherCheck<std::string>;
  // A number format reads back only a leading number, which "P3" has not: the kit's letter is
  // taken off before the number is read, so that a typed "P3" is kit 3 and not kit 0.
  const Miso::TextIso numberText = Miso::str("%g");
  // Both lambdas keep their own copy of numberText, since the static span outlives this call's
  // locals. Reading takes off one leading P of either case; a text without it, or an empty one,
  // goes to the number format as it is.
  const Miso::TextIso kitText{
      [numberText](const float& x) { return "P" + numberText.forward(x); },
      [numberText](const std::string& t) { return numberText.backward(!t.empty() && (t[0] == 'P' || t[0] == 'p') ? t.substr(1) : t); }};
  // The two ranges meet without a gap at 98 and 99, and the maximum of 108 is the end of the
  // second. All three have to move together if the number of programs or kits changes.
  static const ParmSpan span = ParmSpan::isoS(Miso::switcher({
                                                  Check::range({0, 98}, Miso::a(1) >> numberText),
                                                  Check::range({99, 108}, Miso::a(-99) >> kitText),
                                              }),
                                              108);
  return span;
}

const Parms& parms() {
  // The voices lie one after another, a whole voice body apart, while the slot settings are
  // interleaved with a step of 1: slot C's channel is at 264 + 2 = 266. editorTruss reads {part,
  // slot, channel} from here to set each slot's MIDI channel, so those paths must stay.
  static const Parms list = Parms::prefix({patch}, Repeat{.count = 4, .bx = Voice::bodyCount}, Voice::parms())
                            << Parms::prefix({part}, Repeat{.count = 4, .bx = 1}, nl2PerfPartBlock())
                            << parmsFromRecords(nl2PerfCommonRows);
  return list;
}

const ToMidiFn<Bytes>& toMidi() {
  // The pair 0x1E, 0x00 is also what truss() requires of an incoming message, so the two must
  // change together or the editor would refuse its own files.
  static const ToMidiFn<Bytes> fn = sysex(0x1E, 0x00);
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  // Each body byte travels as two nibbles, low one first, after six header bytes. For 354 bytes
  // that is 708 nibbles, at indexes 6 to 713 inclusive, which is where 2 * bodyCount + 5 comes
  // from.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(6, 2 * bodyCount + 5) >>
                                                            ByteTransform::denibblizeLSB());
  return fn;
}

// Shared by both models, which differ only in the list passed in: message format, starting data
// and validity test are the same.
TrussRef truss(const Parms& list) {
  return std::make_shared<const SinglePatchTruss>("Perf", list,
                                                  SinglePatchTrussOptions{
                                                      .fromMidi = fromMidi(),
                                                      .toMidi = toMidi(),
                                                      .initURL = Rsrc::syx("nordlead2-perf"),
                                                      .valid = messagesValidity(fileCount, 1, {0x1E, 0x00}),
                                                  });
}

const TrussRef& patchTruss() {
  static const TrussRef t = truss(parms());
  return t;
}

const std::vector<ParamFn>& slotParamFns() {
  static const std::vector<ParamFn> fns = [] {
    std::vector<ParamFn> out;
    for (int slot = 0; slot < 4; ++slot) {
      // Takes slot by value, as the function is kept long after the loop ends. Each one hands
      // Voice::paramToMidi the performance's message and its slot number, so a voice edited inside
      // a performance is not sent as a lone slot program.
      out.emplace_back(
          [slot](const SynthPath& path, const Parm* parm, int value) { return Voice::paramToMidi(path, parm, value, toMidi(), slot); });
    }
    return out;
  }();
  return fns;
}

// Chooses what one edit sends. Paths under {patch, 0} to {patch, 3} go to that slot's voice
// function, even with a null parm, so this test has to stay above the null check; anything else
// with a parameter falls to the whole performance.
std::optional<std::pair<ToMidiFn<Bytes>, int>> paramFn(const SynthPath& path, const Parm* parm, int value) {
  if (path.size() >= 2 && path[0] == SynthPathItem(patch)) {
    const auto slot = path.i(1);
    // The index is tested for presence and sign before the cast, since a negative one would turn
    // into a huge unsigned number. A slot out of range falls through to the code below.
    if (slot && *slot >= 0 && *slot < static_cast<std::int64_t>(slotParamFns().size())) {
      return slotParamFns()[static_cast<std::size_t>(*slot)](path, parm, value);
    }
  }
  // A path no parameter holds is a page's own (the voice pages' edit mode): nothing to send.
  if (!parm) return std::nullopt;
  // A setting of a slot or of the instrument has no message of its own here: the whole performance
  // is sent again, with the pause after it.
  return std::make_pair(toMidi(), nl2PerfSendPause);
}

const MidiTransform& midiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  // Single edits go through paramFn, and a change of the whole patch sends the full message
  // directly, with the same pause as paramFn's fallback.
  static const MidiTransform t = MidiTransform::single(
      100, Fn::patch(8, Fn::Param::ppv(&paramFn), Fn::Whole::patch(toMidi(), nl2PerfSendPause)));
  return t;
}

}  // namespace Mistrel::NordLead2::Perf

namespace Mistrel::NordLead2X::Perf {

using namespace zv;

const Parms& parms() {
  // The bank rows are joined last, on the same paths and bytes, 332 to 335, as those already in
  // the base list. The base list itself is left unchanged for the other model.
  static const Parms list = NordLead2::Perf::parms()
                            << Parms::prefix({sp::part}, Repeat{.count = 4, .bx = 1}, parmsFromRecords(NordLead2::Perf::nl2PerfXBankRow));
  return list;
}

const NordLead2::Perf::TrussRef& patchTruss() {
  // Made on first use from this namespace's parms(), so the two models hold separate trusses.
  static const NordLead2::Perf::TrussRef t = NordLead2::Perf::truss(parms());
  return t;
}

}  // namespace Mistrel::NordLead2X::Perf
