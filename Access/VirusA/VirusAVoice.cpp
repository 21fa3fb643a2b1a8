// The Virus A single and its bank of 128: the dumps that carry them, what an edit of a single
// sends, the random single, and the patch select of a multi part.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;
using VoiceFn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int virusVoiceThrottle = 100;
constexpr int virusVoiceCoalesce = 8;
constexpr int virusVoiceWait = 10;
// The name fills bytes 240 to 249 of the single. 240 is 128 + 0x70, so this and
// virusNameParamStart describe the same place and have to change together.
constexpr int virusNameStart = 240;
constexpr int virusNameLength = 10;
// The name characters' indexes on page B: 70 for the first.
constexpr int virusNameParamStart = 0x70;
constexpr int virusRamBanks = 2;

std::uint8_t virusByte(int v) { return static_cast<std::uint8_t>(v); }

// Items that belong to how a sound is played or set up rather than to the sound itself: a
// random single keeps them.
const std::vector<SynthPathItem>& virusRandomKeeps() {
  // Only the first item of a path is compared with these: {arp, mode} is kept, while {velo, pan}
  // is randomized although pan is listed.
  static const std::vector<SynthPathItem> items{porta, volume, transpose, input, vocoder, arp,      knob, bend,
                                                mod,   param,  category,  tempo, unison,  surround, pan};
  return items;
}

}  // namespace

// Takes the sound data from byte 9 on, just behind byte 8, where virusBankTruss reads the
// location.
const FromMidiFn<Bytes>& virusVoiceFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 264));
  return fn;
}

// Bank byte 0 is followed by a part number, whereas virusSlotSyx follows its bank with a location.
const ToMidiFn<Bytes>& virusVoiceToMidi() {
  static const ToMidiFn<Bytes> fn = virusSyx(ByteTransform::const_({0x10, 0x00, virusByte(singlePart)}));
  return fn;
}

VoiceTrussRef virusVoiceTruss(const Parms& parms, const std::string& initFile) {
  // The map is built once and shared with the randomizer's closure, which can run long after this
  // function has returned.
  const auto byPath = std::make_shared<const SynthPathMap<Parm>>(parms.parms());
  return std::make_shared<const SinglePatchTruss>(
      "Voice", parms,
      SinglePatchTrussOptions{
          .fromMidi = virusVoiceFromMidi(),
          .toMidi = virusVoiceToMidi(),
          .name = virusNamePackIso({virusNameStart, virusNameStart + virusNameLength}),
          .initURL = Rsrc::syx(initFile),
          .valid = virusDumpsValidity(voiceFileCount, 1, {virusDumpShape(0x10, voiceFileCount)}),
          .randomize = Randomizer::custom([byPath] { return virusVoiceRandomizer(*byPath); }),
      });
}

const VoiceTrussRef& virusAVoiceTruss() {
  static const auto truss = virusVoiceTruss(virusAVoiceParms(), "virusa-voice");
  return truss;
}

// The mask keeps the location within seven bits, as a SysEx data byte must be: 127 stays 127 and
// 128 becomes 0.
ToMidiFn<Bytes> virusSlotSyx(int bank, int location) {
  return virusSyx(ByteTransform::const_({0x10, virusByte(bank), virusByte(location & 0x7F)}));
}

const ToMidiFn<BankBody>& virusVoiceBankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic([](int k) { return virusSlotSyx(1, k); });
  return fn;
}

// Reading and writing have to agree on the location: byte 8 of an incoming dump tells which slot
// it fills, whatever order the dumps arrive in.
VoiceBankRef virusBankTruss(const VoiceTrussRef& patch, ToMidiFn<BankBody> toMidi, const std::string& initFile, ValidBundle valid) {
  return std::make_shared<const SingleBankTruss>(
      patch, voiceBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = std::move(toMidi),
          .fromMidi = FromMidiFn<BankBody>::basic(patch, voiceBankCount, FromMidiFn<Bytes>::bt(ByteTransform::byte(8))),
          .initURL = Rsrc::syx(initFile),
          .valid = std::move(valid),
      });
}

VoiceBankRef virusVoiceBankTruss(const VoiceTrussRef& voice, const std::string& initFile) {
  return virusBankTruss(voice, virusVoiceBankToMidi(), initFile,
                        virusBankValidity(voiceFileCount, voiceBankCount, virusDumpShape(0x10, voiceFileCount)));
}

const VoiceBankRef& virusAVoiceBankTruss() {
  static const auto truss = virusVoiceBankTruss(virusAVoiceTruss(), "virusa-voice-bank");
  return truss;
}

// Parameters are numbered across two pages of 128. The command picks the page and the remainder is
// the index in it: 240 goes out as 0x71 with index 112. A missing parm, or one without a number,
// sends nothing.
std::optional<std::pair<ToMidiFn<Bytes>, int>> virusParamChange(int part, const Parm* parm, int value) {
  if (!parm || !parm->b) return std::nullopt;
  const int b = *parm->b;
  return std::make_pair(virusCmd({virusByte(b < 128 ? 0x70 : 0x71), virusByte(part), virusByte(b % 128), virusByte(value)}),
                        virusVoiceWait);
}

// Makes one parameter change per name character, the value being read from the single when the
// message is made. With the arguments used below, the last one sends byte 249 to index 0x79.
// Command and start positions are arguments, so a different layout can use it too.
std::vector<ToMidiFn<Bytes>> virusNameMessages(std::uint8_t command, int part, int firstParam, int firstByte) {
  std::vector<ToMidiFn<Bytes>> out;
  for (int k = 0; k < virusNameLength; ++k) {
    out.push_back(ToMidiFn<Bytes>::bt(
        (ByteTransform::const_({command, virusByte(part), virusByte(firstParam + k)}) + ByteTransform::byte(firstByte + k)) >>
        virusSysexWrapper()));
  }
  return out;
}

// Gives an edit three routes: a changed value goes out as one parameter change, a whole single as
// a dump to the part, and a new name as its ten characters.
MidiTransform virusVoiceMidiTransform(int part) {
  auto characters = virusNameMessages(0x71, part, virusNameParamStart, virusNameStart);
  auto param = VoiceFn::Param::ppv([part](const SynthPath&, const Parm* parm, int value) { return virusParamChange(part, parm, value); });
  return MidiTransform::single(
      virusVoiceThrottle,
      VoiceFn::patch(virusVoiceCoalesce, std::move(param),
                     VoiceFn::Whole::patch(virusSyx(ByteTransform::const_({0x10, 0x00, virusByte(part)})), virusVoiceWait),
                     VoiceFn::Name::nameParms(std::move(characters), virusVoiceWait)));
}

const MidiTransform& virusASingleMidiTransform() {
  static const MidiTransform transform = virusVoiceMidiTransform(singlePart);
  return transform;
}

// Draws a value from each parameter's span, except for the kept items, then overwrites some with
// fixed or narrower ones. Those lines must come after the loop, or the drawn values would replace
// them.
SynthPathInts virusVoiceRandomizer(const SynthPathMap<Parm>& parms) {
  SynthPathInts out;
  const auto& keeps = virusRandomKeeps();
  for (const auto& [path, parm] : parms) {
    if (!path.empty() && std::find(keeps.begin(), keeps.end(), path[0]) != keeps.end()) continue;
    out.set(path, parm.span.randomize());
  }
  // 96 is the value virusKeyFollowIso shows as "Norm", so both oscillators track the keyboard
  // normally.
  out.set({osc, i(0), keyTrk}, 96);
  out.set({osc, i(1), keyTrk}, 96);
  out.set({osc, key, mode}, 0);
  out.set({filter, keyTrk, start}, 60);
  out.set({amp, env, attack}, static_cast<int>(randomUniform(71)));
  out.set({filter, env, attack}, static_cast<int>(randomUniform(71)));
  out.set({velo, pan}, 59 + static_cast<int>(randomUniform(11)));
  // The loop skips vocoder paths, so this is the one vocoder value the result contains.
  out.set({vocoder, mode}, 0);
  // Set only where the parameter map has this path, since the map is supplied by the caller.
  if (parms.contains(SynthPath{ringMod, mix})) out.set({ringMod, mix}, 0);
  return out;
}

// RAM banks point at the names stored under the patch; later banks get a fixed list. Bank 2 uses
// entry 0 of the names, so with the Virus A's list location 5 reads "5: C005".
PatchControllerConfigParam virusPatchSelectParam(int bank, const std::vector<std::optional<std::vector<std::string>>>& names) {
  if (bank < virusRamBanks) return PatchControllerConfigParam::fullPath({patch, name, i(bank)});
  const auto entry = static_cast<std::size_t>(bank - virusRamBanks);
  // A bank beyond the list, or an entry without names, leaves a null pointer, and its locations
  // show bare numbers.
  const std::vector<std::string>* list = entry < names.size() && names[entry] ? &*names[entry] : nullptr;
  std::vector<std::string> texts;
  texts.reserve(voiceBankCount);
  for (int k = 0; k < voiceBankCount; ++k) {
    // A short list names what it has; the rest keep their numbers.
    const auto at = static_cast<std::size_t>(k);
    texts.push_back(list && at < list->size() ? std::to_string(k) + ": " + (*list)[at] : std::to_string(k));
  }
  return PatchControllerConfigParam::span(Parm::Span::opts(texts));
}

}  // namespace Access::VirusA
