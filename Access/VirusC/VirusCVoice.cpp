// The Virus C single and its banks: the dumps that carry them, what an edit of a single sends,
// and the random single.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;
using VcVoiceFn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int vcThrottle = 100;
constexpr int vcCoalesce = 8;
constexpr int vcWait = 10;
// The ten name characters are bytes 240 to 249 of the single. Byte 240 is 128 + 112, so they lie
// on the second page from index 112, which is the 0x70 below; the two constants have to move
// together.
constexpr int vcNameStart = 240;
constexpr int vcNameLength = 10;
// The name characters' indexes on page B: 70 for the first.
constexpr int vcNameIndexStart = 0x70;
// The command of each 128-byte page of a single: the later models' singles have four.
constexpr std::array<std::uint8_t, 4> vcPageCommands{0x70, 0x71, 0x6E, 0x6F};

// Keeps the low eight bits, so a value outside 0 to 255 wraps around instead of failing. The
// explicit cast is also what lets an int stand in the braced byte lists below, where narrowing is
// an error.
std::uint8_t vcByte(int v) { return static_cast<std::uint8_t>(v); }

}  // namespace

// The sound's data starts at byte 9 of a dump. What precedes it is header, including byte 8, which
// virusCBankFromMidi reads as the slot.
const FromMidiFn<Bytes>& virusCVoiceFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 264));
  return fn;
}

const ToMidiFn<Bytes>& virusCVoiceToMidi() {
  static const ToMidiFn<Bytes> fn = virusSyx(ByteTransform::const_({0x10, 0x00, vcByte(virusCSinglePart)}));
  return fn;
}

TrussRef virusCVoicePatchTruss(const Parms& parms) {
  // The randomizer runs long after this function has returned, so it holds a map of its own
  // through the shared pointer and does not refer to the caller's parms.
  const auto byPath = std::make_shared<const SynthPathMap<Parm>>(parms.parms());
  return std::make_shared<const SinglePatchTruss>(
      "Voice", parms,
      SinglePatchTrussOptions{
          .fromMidi = virusCVoiceFromMidi(),
          .toMidi = virusCVoiceToMidi(),
          .name = NamePackIso::basic({vcNameStart, vcNameStart + vcNameLength}),
          .initURL = Rsrc::syx("virusc-voice"),
          .valid = virusDumpsValidity(virusCFileCount, 1, {virusDumpShape(0x10, virusCFileCount)}),
          .randomize = Randomizer::custom([byPath] { return virusCVoiceRandomValues(*byPath); }),
      });
}

// One truss for the program, built on first use. The bank truss and the bank reader both take it
// from here, so they agree on the layout of a single.
const TrussRef& virusCVoiceTruss() {
  static const auto truss = virusCVoicePatchTruss(virusCVoiceParms());
  return truss;
}

// The order of the arguments turns round: location comes first here, bank first in the Virus A's
// function. Both are ints, so a mix-up would compile.
ToMidiFn<Bytes> virusCBankSlotSyx(int location, int bank) { return VirusA::virusSlotSyx(bank, location); }

// Byte 8 of a dump, the last before the data, gives the location it belongs to.
const FromMidiFn<BankBody>& virusCBankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basic(virusCVoiceTruss(), virusCBankCount,
                                                                     FromMidiFn<Bytes>::bt(ByteTransform::byte(8)));
  return fn;
}

// The bank number is captured by value because the slot function is called later, with k as the
// location, when this call's argument is gone.
BankRef virusCVoiceBankTruss(int bank) {
  return std::make_shared<const SingleBankTruss>(
      virusCVoiceTruss(), virusCBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([bank](int k) { return virusCBankSlotSyx(k, bank); }),
          .fromMidi = virusCBankFromMidi(),
          .initURL = Rsrc::syx("virusc-voice-bank"),
          .valid = virusBankValidity(virusCFileCount, virusCBankCount, virusDumpShape(0x10, virusCFileCount)),
      });
}

// Splits the parameter's byte number into a page, which picks the command, and an index on that
// page. Byte 300 is page 2, index 44, so it goes out as 0x6E, part, 44, value. A parameter without
// a byte number yields nullopt and so no message.
std::optional<std::pair<ToMidiFn<Bytes>, int>> virusCParamMessage(const Parm* parm, int value, int part) {
  if (!parm || !parm->b) return std::nullopt;
  const int b = *parm->b;
  // Division rounds towards zero, so a byte from -127 to -1 would land on page 0 and pass the size
  // test; the separate test for b < 0 is what stops it.
  const auto page = static_cast<std::size_t>(b / 128);
  // A byte beyond the largest single has no page to be sent on.
  if (b < 0 || page >= vcPageCommands.size()) return std::nullopt;
  return std::make_pair(virusCmd({vcPageCommands[page], vcByte(part), vcByte(b % 128), vcByte(value)}), vcWait);
}

// The usual form, in which the complete sound goes to the same part as the single edits.
MidiTransform virusCVoiceMidiTransform(int part) {
  return virusCVoiceMidiTransform(part, virusSyx(ByteTransform::const_({0x10, 0x00, vcByte(part)})));
}

// Here the caller chooses the message for the complete sound, while parameter and name edits still
// go to the given part. Edits therefore leave in three ways: a changed parameter as its own
// message, the whole patch as one dump, and a new name as ten one-character messages.
MidiTransform virusCVoiceMidiTransform(int part, ToMidiFn<Bytes> whole) {
  std::vector<ToMidiFn<Bytes>> letters;
  for (int k = 0; k < vcNameLength; ++k) {
    // Character k is sent with the second page's command, 0x71, and its value is read from the
    // patch itself when the message is made. For k = 3 the index is 0x73 and the value is byte
    // 243.
    const auto command = ByteTransform::const_({0x71, vcByte(part), vcByte(vcNameIndexStart + k)});
    letters.push_back(ToMidiFn<Bytes>::bt((command + ByteTransform::byte(vcNameStart + k)) >> virusSysexWrapper()));
  }
  return MidiTransform::single(
      vcThrottle,
      VcVoiceFn::patch(vcCoalesce, VcVoiceFn::Param::ppv([part](const SynthPath&, const Parm* parm, int value) {
                         return virusCParamMessage(parm, value, part);
                       }),
                       VcVoiceFn::Whole::patch(std::move(whole), vcWait), VcVoiceFn::Name::nameParms(std::move(letters), vcWait)));
}

const MidiTransform& virusCEditBufferMidiTransform() {
  static const MidiTransform transform = virusCVoiceMidiTransform(virusCSinglePart);
  return transform;
}

// This list decides what a random single changes. Paths that are not in it, such as those of the
// unison, the arpeggiator, the modulation slots and the vocoder, get no value from
// virusCVoiceRandomValues.
const std::vector<SynthPath>& virusCRandomPaths() {
  // clang-format off
  static const std::vector<SynthPath> paths{
      {osc, i(0), shape}, {osc, i(0), pw}, {osc, i(0), wave}, {osc, i(1), shape}, {osc, i(1), pw}, {osc, i(1), wave},
      {osc, i(1), semitone}, {osc, i(1), detune}, {fm, amt}, {osc, i(0), sp::sync}, {filter, env, pitch}, {filter, env, fm},
      {osc, balance}, {sub, level}, {sub, shape}, {noise, level}, {noise, color}, {filter, i(0), cutoff}, {filter, i(1), cutoff},
      {filter, reson}, {filter, reson, extra}, {filter, env, amt}, {filter, env, extra}, {filter, keyTrk}, {filter, keyTrk, extra},
      {filter, balance}, {saturation, type}, {ringMod, level}, {filter, i(0), mode}, {filter, i(1), mode}, {filter, routing},
      {filter, env, attack}, {filter, env, decay}, {filter, env, sustain}, {filter, env, sustain, slop}, {filter, env, release},
      {amp, env, attack}, {amp, env, decay}, {amp, env, sustain}, {amp, env, sustain, slop}, {amp, env, release},
      {lfo, i(0), rate}, {lfo, i(0), shape}, {lfo, i(0), env, mode}, {lfo, i(0), mode}, {lfo, i(0), curve}, {lfo, i(0), keyTrk},
      {lfo, i(0), trigger}, {lfo, i(0), osc}, {lfo, i(0), osc, i(1)}, {lfo, i(0), pw}, {lfo, i(0), filter, reson},
      {lfo, i(0), filter, env}, {lfo, i(1), rate}, {lfo, i(1), shape}, {lfo, i(1), env, mode}, {lfo, i(1), mode},
      {lfo, i(1), curve}, {lfo, i(1), keyTrk}, {lfo, i(1), trigger}, {lfo, i(1), osc, shape}, {lfo, i(1), fm},
      {lfo, i(1), cutoff}, {lfo, i(1), cutoff, i(1)}, {lfo, i(1), pan}, {osc, key, mode}, {chorus, mix}, {chorus, rate},
      {chorus, depth}, {chorus, delay}, {chorus, feedback}, {chorus, shape}, {delay, mode}, {delay, sp::send}, {delay, sp::time},
      {delay, feedback}, {delay, rate}, {delay, depth}, {delay, shape}, {delay, color}, {lfo, i(2), rate}, {lfo, i(2), shape},
      {lfo, i(2), mode}, {lfo, i(2), keyTrk}, {lfo, i(2), dest}, {lfo, i(2), dest, amt}, {lfo, i(2), fade}, {tempo},
      {lfo, i(0), sp::clock}, {lfo, i(1), sp::clock}, {delay, sp::clock}, {lfo, i(2), sp::clock}, {filter, i(0), env, polarity},
      {filter, i(1), env, polarity}, {filter, cutoff, sp::link}, {filter, keyTrk, start}, {fm, mode}, {osc, innit, phase},
      {osc, pushIt}, {osc, i(2), mode}, {osc, i(2), level}, {osc, i(2), semitone}, {osc, i(2), fine}, {eq, lo, freq},
      {eq, hi, freq}, {osc, i(0), shape, velo}, {osc, i(1), shape, velo}, {velo, pw}, {velo, fm}, {velo, filter, i(0), env},
      {velo, filter, i(1), env}, {velo, filter, i(0), reson}, {velo, filter, i(1), reson}, {velo, volume}, {velo, pan},
      {phase, mode}, {phase, mix}, {phase, rate}, {phase, depth}, {phase, freq}, {phase, feedback}, {phase, pan},
      {eq, mid, gain}, {eq, mid, freq}, {eq, mid, q}, {eq, lo, gain}, {eq, hi, gain}, {character, amt}, {character, tune},
      {dist, type}, {dist, amt}};
  // clang-format on
  return paths;
}

SynthPathInts virusCVoiceRandomValues(const SynthPathMap<Parm>& parms) {
  SynthPathInts out;
  for (const auto& path : virusCRandomPaths()) {
    // A listed path that the parameters lack is set to 0 and not skipped, so the result has an
    // entry for every path in the list whatever map is passed in.
    const auto it = parms.find(path);
    out.set(path, it == parms.end() ? 0 : it->second.span.randomize());
  }
  return out;
}

}  // namespace Access::VirusC
