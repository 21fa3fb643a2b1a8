// The user arpeggiator patterns: one pattern at the editor's [arp] (the selected one, edited in
// the instrument's memory in place) and the bank of all 100 at [bank, arp].

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/P2K/P2KOptionRecords.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Sablo::P2K {

using namespace zv;

// Walks the half-open range from lo up to but excluding hi. A number whose command is nullopt is
// skipped and does not stop the walk, so the result can be shorter than hi - lo, and it is empty
// when no command could be built.
FetchSteps fetchCommands(const std::function<std::optional<RxMidi::FetchCommand>(int)>& command, int lo, int hi) {
  FetchSteps steps;
  for (int n = lo; n < hi; ++n) {
    if (auto c = command(n)) steps.push_back(std::move(*c));
  }
  return steps;
}

namespace ArpPattern {

namespace {

// Goes with each message the transforms below send: a changed value, a whole pattern, a name and a
// bank slot.
constexpr int p2kArpPause = 10;

/// A copy of the body numbered n.
Bytes p2kNumbered(const Bytes& body, int n) {
  // The number lives inside the body, so it is written into a copy. The caller's pattern keeps the
  // number it had, and one body can be sent to different slots.
  Bytes copy = body;
  setValue14(copy, numberByte, n);
  return copy;
}

// Reads the number at call time, so functions that call it while building a message follow the
// current menu choice.
int p2kSelected(const AnySynthEditor* editor) { return numberTransform().call(editor); }

/// The pairs of every parameter edit after its count byte, in order: (unsigned number, signed value).
ParmValuePairs p2kEditPairs(const MidiMessage& message) {
  ParmValuePairs pairs;
  if (cmdByte(message) != Cmd::paramEdit) return pairs;
  const Bytes p = payload(message, 1);
  if (p.size() <= 4) return pairs;
  // Four bytes make one pair, and a tail of fewer than four is dropped. A payload of 9 bytes gives
  // two pairs, at 1 and at 5. The count byte itself is not consulted; the payload's length
  // decides.
  for (std::size_t at = 1; at + 3 < p.size(); at += 4) pairs.emplace_back(value14(p[at], p[at + 1]), signedValue14(p[at + 2], p[at + 3]));
  return pairs;
}

// Fixes the slot when the function is made, so neither the number stored in the body nor the
// selected pattern affects where it goes.
ToMidiFn<Bytes> p2kSlotToMidi(int slot) {
  return ToMidiFn<Bytes>::fn(
      [slot](const Bytes& body, const AnySynthEditor* editor) { return dumpToMidi().call(p2kNumbered(body, slot), editor); });
}

}  // namespace

// The base that both parsers write over, so whatever a message leaves out keeps these values. The
// steps stay zero, which reads as note "0" and velocity "Played", not as "End".
Bytes initBody() {
  Bytes body(bodyCount, 0);
  setValue14(body, stepCountByte, stepCount);
  setValue14(body, valuesPerStepByte, valuesPerStep);
  setValue14(body, word3Byte, 31);
  std::fill(body.begin() + nameByte, body.begin() + nameByte + nameCount, 0x20);
  return body;
}

// Works out the full length of a dump from the two sizes the message itself carries, at payload
// bytes 2 and 4, with two bytes per value. For 32 steps of 4 values the last term is 256. Under 8
// payload bytes the sizes are not read and the result is nullopt.
std::optional<int> expectedDumpCount(const MidiMessage& message) {
  const Bytes p = payload(message, 1);
  if (p.size() < 8) return std::nullopt;
  return headerCount + 24 + 2 * value14(p, 2) * value14(p, 4);
}

// The body has the same layout as the payload after the command byte, so a plain copy is enough.
// Extra bytes are cut off, and a short dump leaves the initial values in its tail. The command
// byte is not checked here: callers pass arpDump messages.
Bytes bodyFromDump(const MidiMessage& message) {
  Bytes body = initBody();
  const Bytes p = payload(message, 1);
  std::copy_n(p.begin(), std::min<std::size_t>(p.size(), body.size()), body.begin());
  return body;
}

Bytes bodyFromParamEdits(const MidiMessages& messages) {
  Bytes body = initBody();
  // The current step outlives each message. A step edit sets it, and the value edits that follow
  // land in that step until another step edit arrives, so the order of the pairs matters.
  int step = 0;
  for (const auto& m : messages) {
    for (const auto& [parm, value] : p2kEditPairs(m)) {
      if (parm == patternParm) {
        setValue14(body, numberByte, value);
      } else if (parm == word3Parm) {
        setValue14(body, word3Byte, value);
      } else if (parm == stepParm) {
        // The clamp keeps the offset computed below inside the body: a step of 40 becomes the last
        // one, and -1 becomes 0.
        step = std::clamp(value, 0, stepCount - 1);
      } else if (parm >= nameParm && parm < nameParm + nameCount) {
        body[static_cast<std::size_t>(nameByte + parm - nameParm)] = static_cast<std::uint8_t>(value & 0x7F);
      } else if (parm >= firstStepParm && parm < firstStepParm + valuesPerStep) {
        // The steps share one set of parameter numbers, so the byte comes from the current step
        // plus two bytes per value. With step at 3, the parameter firstStepParm + 1 goes to
        // stepsByte + 3 * stepStride + 2.
        setValue14(body, stepsByte + stepStride * step + 2 * (parm - firstStepParm), value);
      }
    }
  }
  return body;
}

// The four words take the lowest values, followed by 97 transpositions from -48 to 48. For the
// last text to fall on 48, endValue has to be -52, which puts "-48" at -48. Adding or removing a
// word shifts this match.
const ParmSpan& noteSpan() {
  static const ParmSpan span = [] {
    std::vector<std::string> texts{"End", "Skip", "Rest", "Tie"};
    for (int v = -48; v <= 48; ++v) texts.push_back(v > 0 ? "+" + std::to_string(v) : std::to_string(v));
    return ParmSpan::iso(Miso::options(texts, endValue), IntRange{endValue, 48});
  }();
  return span;
}

// Zero is a word of its own, and 1 to 127 show as numbers, which makes 128 texts for the range 0
// to 127.
const ParmSpan& veloSpan() {
  static const ParmSpan span = [] {
    std::vector<std::string> texts{"Played"};
    for (int v = 1; v <= 127; ++v) texts.push_back(std::to_string(v));
    return ParmSpan::iso(Miso::options(texts, 0), IntRange{0, 127});
  }();
  return span;
}

const Parms& parms() {
  static const Parms list = [] {
    using namespace zv::sp;
    // Within a step the byte offsets go up by two while the parameter numbers go up by one. The
    // repeat below moves the bytes for each step but leaves the parameter numbers alone, which is
    // why patchTransform sends the step number with a value.
    const Parms step{
        Parm::make(std::nullopt, {note}, 0, firstStepParm, std::nullopt, {}, std::nullopt, noteSpan()),
        Parm::make(std::nullopt, {velo}, 2, firstStepParm + 1, std::nullopt, {}, std::nullopt, veloSpan()),
        Parm::make(std::nullopt, {length}, 4, firstStepParm + 2, std::nullopt, {}, std::nullopt, Isos::noteValueSpan()),
        Parm::make(std::nullopt, {rrepeat}, 6, firstStepParm + 3, std::nullopt, {}, std::nullopt, ParmSpan::max(31, 1)),
    };
    return Parms::prefix({sp::step}, Repeat{stepCount, stepStride, std::nullopt, stepsByte, std::nullopt}, step);
  }();
  return list;
}

// The pattern number is an editor value under this path and not a parameter in parms(), so
// choosing another pattern is not an edit of the pattern's data.
const SynthPath& numberPath() {
  static const SynthPath path{sp::number};
  return path;
}

const EditorValueTransform& numberTransform() {
  static const EditorValueTransform t = EditorValueTransform::extra({sp::arp}, numberPath(), 0);
  return t;
}

// Puts the command byte before the body and wraps the result as sysex. The number in the body goes
// out as it stands, so callers set it first through p2kNumbered.
const ToMidiFn<Bytes>& dumpToMidi() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt((ByteTransform::const_({Cmd::arpDump}) + ByteTransform::ident()) >>
                                                        sysexWrapBytes());
  return fn;
}

// Overwrites the body's number with the selected one as the message is built. A pattern that came
// from another slot or from a file therefore goes to the pattern chosen in the menu.
const ToMidiFn<Bytes>& sendToMidi() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::fn(
      [](const Bytes& body, const AnySynthEditor* editor) { return dumpToMidi().call(p2kNumbered(body, p2kSelected(editor)), editor); });
  return fn;
}

const ToMidiFn<Bytes>& nameToMidi() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::fn([](const Bytes& body, const AnySynthEditor* editor) {
    // The pattern number leads, because the name parameters do not say which pattern they belong
    // to.
    ParmValuePairs pairs{{patternParm, p2kSelected(editor)}};
    for (int k = 0; k < nameCount; ++k) {
      const std::size_t b = static_cast<std::size_t>(nameByte + k);
      // A body that ends inside the name is filled up with spaces, so the message carries
      // nameCount characters whatever the body's length.
      pairs.emplace_back(nameParm + k, b < body.size() ? body[b] : 0x20);
    }
    return paramEditMsg(pairs).call(body, editor);
  });
  return fn;
}

// The first dump wins, and any parameter edits beside it are ignored. With neither form present
// the edit parser finds no pairs and the result is the initial body.
const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    if (const auto* dump = firstMessage(Cmd::arpDump, std::nullopt, messages)) return bodyFromDump(*dump);
    return bodyFromParamEdits(messages);
  });
  return fn;
}

// Compares the first dump with the length it announces itself. The fetch uses this to tell when
// the answer is whole, and valid() uses it too. Bytes beyond the expected length do no harm.
bool isCompleteDump(const Bytes& bytes) {
  const auto messages = SysexParser::midiMessages(bytes);
  const auto* dump = firstMessage(Cmd::arpDump, std::nullopt, messages);
  if (!dump) return false;
  const auto expected = expectedDumpCount(*dump);
  return expected && static_cast<int>(dump->sysexBytes()->size()) >= *expected;
}

// The two shapes line up with the two sizes: a dump is a single message, and the edit form has 1 +
// 32 messages. The last function looks for an arpDump message, so it accepts the dump form alone.
const ValidBundle& valid() {
  // One dump, or the name message and the 32 step messages of the parameter-edit form.
  static const ValidBundle bundle{ValidSizeFn::fn([](int size) { return size > headerCount; }),
                                  validDataWithShape(ValidDataFn::sizes({dumpCount, paramFormCount}),
                                                     {.kinds = {messageShape(Cmd::arpDump, {dumpCount}),
                                                                messageShape(Cmd::paramEdit, {paramEditCount(14), paramEditCount(5)})},
                                                      .messageCounts = {1, 1 + stepCount}}),
                                  ValidDataFn::fn(isCompleteDump)};
  return bundle;
}

// One shared instance, which the bank truss is built on as well. Its toMidi is sendToMidi, so
// sending this truss writes to the selected pattern.
const TrussRef& patchTruss() {
  static const TrussRef truss = std::make_shared<const SinglePatchTruss>("Arp Pattern", parms(),
                                                                         SinglePatchTrussOptions{
                                                                             .fromMidi = fromMidi(),
                                                                             .toMidi = sendToMidi(),
                                                                             .name = NamePackIso::basic({nameByte, nameByte + nameCount}),
                                                                             .initURL = Rsrc::syx("proteus2000-arp"),
                                                                             .pack = packFn(),
                                                                             .unpack = unpackFn(),
                                                                             .valid = valid(),
                                                                         });
  return truss;
}

// The request uses only the first message, and no message means nullopt. The end of the answer is
// judged by isCompleteDump, since the length follows from sizes inside the dump.
std::optional<RxMidi::FetchCommand> requestCommand(int number, const AnySynthEditor& editor) {
  const auto messages = arpRequestMsg(number, userRomId).call({}, &editor);
  if (messages.empty()) return std::nullopt;
  return RxMidi::FetchCommand::requestMsg(messages.front(), RxMidi::FetchIntent::dynamic(dumpCount, isCompleteDump));
}

const FetchTransform& fetchTransform() {
  static const FetchTransform t = FetchTransform::fn([](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    // The selection is read when the fetch starts, so the same transform serves whichever pattern
    // is chosen.
    auto command = requestCommand(p2kSelected(&editor), editor);
    if (!command) return std::nullopt;
    return FetchSteps{std::move(*command)};
  });
  return t;
}

const MidiTransform& patchTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform t = MidiTransform::single(
      50, Fn::patch(8,
                    Fn::Param::midiFn([](const AnySynthEditor&, const Bytes&, const SynthPath& path, const Parm* parm,
                                         int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                      // A parameter without a number cannot be addressed by an edit message, so it
                      // sends nothing.
                      if (!parm || !parm->p) return std::nullopt;
                      ParmValuePairs pairs;
                      // The step goes before the value, because the value's parameter number is
                      // the same in all steps. A path with no step in it leaves this pair out.
                      if (const auto step = itemIndex(sp::step, path)) pairs.emplace_back(stepParm, *step);
                      pairs.emplace_back(*parm->p, value);
                      // The selected pattern is read when the message is built.
                      return std::make_pair(ToMidiFn<Bytes>::fn([pairs](const Bytes& body, const AnySynthEditor* editor) {
                                              // Pattern, then step, then value. Changing the note
                                              // of step index 5 in pattern 12 sends (patternParm,
                                              // 12), (stepParm, 5), (firstStepParm, value). The
                                              // pairs are captured by copy since this runs after
                                              // the outer function has returned.
                                              ParmValuePairs all{{patternParm, p2kSelected(editor)}};
                                              all.insert(all.end(), pairs.begin(), pairs.end());
                                              return paramEditMsg(all).call(body, editor);
                                            }),
                                            p2kArpPause);
                    }),
                    Fn::Whole::patch(sendToMidi(), p2kArpPause), Fn::Name::nameParms({nameToMidi()}, p2kArpPause)));
  return t;
}

// Hands over p2kSlotToMidi itself, so each body is numbered by the slot it sits in.
const ToMidiFn<BankBody>& bankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic(p2kSlotToMidi);
  return fn;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    // A slot no dump fills holds the initial pattern, which plays, not a pattern of no steps.
    BankBody bank(bankPatchCount, patchTruss()->core.initBodyData);
    for (const auto& m : messages) {
      if (cmdByte(m) != Cmd::arpDump) continue;
      Bytes body = bodyFromDump(m);
      const auto number = signedValue14(body, numberByte);
      // The number inside the dump picks the slot, not the order of arrival. Numbers outside the
      // bank are dropped, and of two dumps with one number the later stays.
      if (number && *number >= 0 && *number < bankPatchCount) bank[static_cast<std::size_t>(*number)] = std::move(body);
    }
    return bank;
  });
  return fn;
}

bool isCompleteBank(const Bytes& bytes) {
  // Turns away input under half the size of a full bank before any parsing is done.
  if (static_cast<int>(bytes.size()) < dumpCount / 2 * bankPatchCount) return false;
  int dumps = 0;
  // Each slot's pattern once, by the number it carries, as the bank places them.
  std::vector<bool> named(bankPatchCount, false);
  for (const auto& m : SysexParser::midiMessages(bytes)) {
    if (cmdByte(m) != Cmd::arpDump) continue;
    const auto expected = expectedDumpCount(m);
    // One dump that is cut short fails the whole bank; messages of other kinds were skipped above.
    if (!expected || static_cast<int>(m.sysexBytes()->size()) < *expected) return false;
    const auto number = signedValue14(bodyFromDump(m), numberByte);
    // A missing, out-of-range or repeated number fails too. The range is tested before the number
    // indexes named.
    if (!number || *number < 0 || *number >= bankPatchCount || named[static_cast<std::size_t>(*number)]) return false;
    named[static_cast<std::size_t>(*number)] = true;
    ++dumps;
  }
  // The numbers are distinct and inside the bank, so reaching the full count means that each slot
  // was filled.
  return dumps >= bankPatchCount;
}

const ValidBundle& bankValid() {
  static const ValidBundle bundle{valid().validSize,
                                  validDataWithShape(ValidDataFn::fn([](const Bytes& bytes) {
                                                       // The first test also keeps out empty input, whose
                                                       // remainder would be zero. Any whole number of dumps
                                                       // passes here; isCompleteBank asks for all 100.
                                                       return bytes.size() >= static_cast<std::size_t>(dumpCount) &&
                                                              bytes.size() % dumpCount == 0;
                                                     }),
                                                     {.kinds = {messageShape(Cmd::arpDump, {dumpCount})}}),
                                  ValidDataFn::fn(isCompleteBank)};
  return bundle;
}

const BankRef& bankTruss() {
  static const BankRef truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(patchTruss(), bankPatchCount,
                                                                                       SomeBankTrussOptions<SinglePatchTruss>{
                                                                                           .toMidi = bankToMidi(),
                                                                                           .fromMidi = bankFromMidi(),
                                                                                           .valid = bankValid(),
                                                                                       });
  return truss;
}

const FetchTransform& bankFetchTransform() {
  static const FetchTransform t = FetchTransform::fn([](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    // A slot whose request cannot be built is left out and the others are still fetched. The
    // reference to editor is good because fetchCommands calls the lambda before it returns.
    return fetchCommands([&editor](int n) { return requestCommand(n, editor); }, 0, bankPatchCount);
  });
  return t;
}

const MidiTransform& bankTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  // A stored slot goes to its own number through p2kSlotToMidi, so the menu's selection plays no
  // part.
  static const MidiTransform t = MidiTransform::single(100, Fn::bank(Fn::BankPatch::location(p2kSlotToMidi, p2kArpPause)));
  return t;
}

}  // namespace ArpPattern

}  // namespace Sablo::P2K
