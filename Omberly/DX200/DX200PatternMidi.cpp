// How edits of a pattern reach the instrument while the user works.

#include <set>

#include "Omberly/DX200/DX200Pattern.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7VoiceMidi.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Omberly::DX200 {

using namespace zv;
using namespace zv::sp;

namespace {

// Beyond this many values at once, whole blocks are quicker than single changes.
constexpr int maxSingleChanges = 8;

// Takes the messages by value, so they can be moved into the list instead of copied.
void appendTimed(TimedList& into, MidiMessages messages) {
  for (auto& m : messages) into.emplace_back(std::move(m), patternPause);
}

// The DX7 halves answer through their own parameter functions; only their messages are kept,
// each with this module's pause.
void appendFrom(TimedList& into, const TimedMessages& messages) {
  // No result from the DX7 side means there is nothing to send, and the list stays as it was.
  if (!messages) return;
  for (const auto& [m, pauseAfter] : *messages) into.emplace_back(m, patternPause);
}

// The device id setting wins; without one, or with one that holds no int, the editor's basic
// channel stands in.
int deviceNumber(const AnySynthEditor& editor) {
  const auto v = editor.value(deviceIdTransform());
  if (v) {
    if (const auto* n = std::get_if<int>(&*v)) return *n;
  }
  return editor.basicChannel();
}

// A gate edited whole arrives as its two halves in the tree's order; the low half must reach
// the instrument first, and the high halves of the steps' gates lie at 46-55.
bool swapsPair(const TimedList& list, int device) {
  if (list.size() != 2) return false;
  const Bytes b = list[0].first.bytes();
  // Looks at the first message alone. 0x46 to 0x55 is 70 to 85, the sixteen bytes of the high gate
  // run that starts at 70 in the step records.
  return b.size() == 9 && b[2] == 0x10 + device && b[4] == 0x10 && b[5] <= 0x02 && b[6] >= 0x46 && b[6] <= 0x55;
}

const MultiPatchTruss& truss() { return *patternTruss(); }

}  // namespace

// Builds the messages for one block from its stored bytes. The result is empty if the body lacks
// the block or no converter is listed for its path, so a caller can append it without a check.
TimedList patternBlockMessages(const SynthPath& path, const MultiBody& body, const AnySynthEditor& editor) {
  TimedList out;
  const auto data = body.find(path);
  const auto fn = patternBlockToMidi().find(path);
  if (data == body.end() || fn == patternBlockToMidi().end()) return out;
  appendTimed(out, fn->second.call(data->second, &editor));
  return out;
}

void patternParamMessages(TimedList& into, const SynthPath& path, int value, const AnySynthEditor& editor, const MultiBody& body) {
  // A half that is missing from the body is passed on as empty bytes.
  const auto bytesAt = [&body](const SynthPath& p) {
    const auto it = body.find(p);
    return it == body.end() ? Bytes{} : it->second;
  };
  // The two DX7 halves are tested first, because their functions take paths relative to the half.
  // Other paths fall through to the address arithmetic below.
  if (path.starts(patternAcedPath())) {
    const SynthPath rest = path.subpath(patternAcedPath().size());
    appendFrom(into, TX802::ACED::paramTransform().fn(editor, bytesAt(patternAcedPath()), rest, DX7ii::acedTruss()->parm(rest), value));
    return;
  }
  if (path.starts(patternVcedPath())) {
    static const auto voiceFn = DX7::Voice::makeParamTransform(patternVcedPath());
    const SynthPath rest = path.subpath(patternVcedPath().size());
    appendFrom(into, voiceFn.fn(editor, bytesAt(patternVcedPath()), rest, DX7::Voice::patchTruss()->parm(rest), value));
    return;
  }
  // A path outside the truss, a block without an item, or a parameter without a byte index adds no
  // message.
  const auto split = truss().split(path);
  if (!split) return;
  const auto& [blockPath, rest] = *split;
  const auto item = patternWerkDict().find(blockPath);
  const auto block = patternTrussDict().find(blockPath);
  if (item == patternWerkDict().end() || block == patternTrussDict().end()) return;
  const Parm* parm = block->second->parm(rest);
  if (!parm || !parm->b) return;
  // The parameter's index counts from the block's start, so the two add up to its own address.
  // Both must be in address form, as the Free EG points are.
  const VelkorAddress address = item->second->start + VelkorAddress(*parm->b);
  const auto span = parm->extra.find(0);
  // A number above 1 in slot 0 of extra means the value takes two bytes of seven bits, high part
  // first: 200 goes out as 1 and 72, since 128 + 72 = 200.
  const Bytes data = span != parm->extra.end() && span->second > 1
                         ? Bytes{static_cast<std::uint8_t>((value >> 7) & 0x7F), static_cast<std::uint8_t>(value & 0x7F)}
                         : Bytes{static_cast<std::uint8_t>(value & 0x7F)};
  appendTimed(into, paramToMidi(item->second->werk->model, address, data).call({}, &editor));
}

TimedList patternParamsToMidi(const AnySynthEditor& editor, const MultiBody& body, const SynthPathInts& changes) {
  TimedList out;
  // Eight changes still go out singly, nine switch to blocks. The block route reads its values
  // from the body and not from the changes, so the body must hold the edits by then.
  if (changes.count() > maxSingleChanges) {
    // A set, so that several edits in one block send that block once.
    std::set<SynthPath> blocks;
    for (const auto& [path, value] : changes) {
      if (auto split = truss().split(path)) blocks.insert(split->first);
    }
    // Walking the truss map rather than the set sends the blocks in the map's order.
    for (const auto& [path, t] : patternTrussMap()) {
      if (!blocks.contains(path)) continue;
      auto messages = patternBlockMessages(path, body, editor);
      out.insert(out.end(), messages.begin(), messages.end());
    }
    // The operator switches go last, for a voice block sent after them would turn the operators on
    // again.
    if (blocks.contains(patternVcedPath())) appendFrom(out, DX7::Voice::switchesAfterVoice(editor, patternVcedPath()));
    return out;
  }
  for (const auto& [path, value] : changes) patternParamMessages(out, path, value, editor, body);
  // Runs once the list is complete, because the test needs the exact count and the finished bytes.
  if (swapsPair(out, deviceNumber(editor))) std::swap(out[0], out[1]);
  return out;
}

std::optional<TimedList> patternNameToMidi(const AnySynthEditor& editor, const MultiBody& body, const SynthPath&, const std::string& name) {
  const auto it = body.find(patternVcedPath());
  // Without a voice in the body the answer is an empty list, not an empty optional.
  if (it == body.end()) return TimedList{};
  TimedList out;
  appendFrom(out, DX7::Voice::nameTransform().fn(editor, it->second, {}, name));
  return out;
}

const MidiTransform& patternMidiTransform() {
  using Fn = MidiTransformFn<MultiPatchTruss>;
  static const MidiTransform transform = MidiTransform::multi(
      100,
      Fn::multiPatch(Fn::Params{[](const AnySynthEditor& editor, const MultiBody& body, const SynthPathInts& changes) -> TimedMessages {
                       return patternParamsToMidi(editor, body, changes);
                     }},
                     // The voice in the pattern turns every operator on: those left off follow it.
                     Fn::Whole{[](const AnySynthEditor& editor, const MultiBody& body) -> TimedMessages {
                       TimedList out;
                       // The whole pattern must come before the switches that correct its voice.
                       appendTimed(out, patternToMidi().call(body, &editor));
                       appendFrom(out, DX7::Voice::switchesAfterVoice(editor, patternVcedPath()));
                       return out;
                     }},
                     Fn::Name{[](const AnySynthEditor& editor, const MultiBody& body, const SynthPath& path,
                                 const std::string& name) -> TimedMessages { return patternNameToMidi(editor, body, path, name); }}));
  return transform;
}

}  // namespace Omberly::DX200
