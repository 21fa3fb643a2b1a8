// The microQ sound: the 392-byte dump that carries its 383-byte body, the bank of 100, the
// category kept as four characters, the randomizer, and the messages an edit sends.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Fennix::MicroQ {

using namespace zv;

namespace {

using MicroQSoundFn = MidiTransformFn<SinglePatchTruss>;

constexpr std::uint8_t microQSoundDump = 0x10;
constexpr std::uint8_t microQSoundParam = 0x20;
constexpr std::uint8_t microQEditBuffer = 0x20;
constexpr std::uint8_t microQEditLocation = 0x30;
constexpr std::uint8_t microQFileBank = 0x40;
constexpr int microQNameStart = 363;
constexpr int microQCategoryStart = 379;
constexpr int microQCategoryCount = 4;
constexpr int microQSoundPause = 10;

const SynthPath& categoryPath() {
  static const SynthPath path{sp::category};
  return path;
}

void soundPack(Bytes& body, const Parm& parm, int value) {
  if (parm.path != categoryPath()) return SinglePatchTruss::defaultPack(body, parm, value);
  // "-custom-" (0) is whatever four characters the sound has: it writes none of its own.
  const auto names = categoryNames();
  if (value < 1 || value >= static_cast<int>(names.size())) return;
  if (body.size() < static_cast<std::size_t>(microQCategoryStart + microQCategoryCount)) return;
  const Bytes text = bytesForCount(names[static_cast<std::size_t>(value)], microQCategoryCount);
  std::copy(text.begin(), text.end(), body.begin() + microQCategoryStart);
}

std::optional<int> soundUnpack(const Bytes& body, const Parm& parm) {
  if (parm.path != categoryPath()) return SinglePatchTruss::defaultUnpack(body, parm);
  if (body.size() < static_cast<std::size_t>(microQCategoryStart + microQCategoryCount)) return 0;
  const std::string text = cleanString(ByteSpan(body.data() + microQCategoryStart, microQCategoryCount));
  const auto names = categoryNames();
  const auto it = std::find(names.begin(), names.end(), text);
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

SynthPathInts soundRandomValues() {
  // Key tracking, effects, modulation routing, the arpeggiator's mode and mono are what make a
  // sound playable: a random draw keeps the ones the sound has.
  static const std::vector<SynthPath> kept{
      {sp::osc, sp::i(0), sp::keyTrk},
      {sp::osc, sp::i(1), sp::keyTrk},
      {sp::osc, sp::i(2), sp::keyTrk},
      {sp::fx},
      {sp::modif},
      {sp::hi, sp::mod},
      {sp::lo, sp::mod},
      {sp::arp, sp::mode},
      {sp::mono},
  };
  SynthPathInts out;
  for (const auto& parm : soundParms()) {
    if (std::any_of(kept.begin(), kept.end(), [&](const SynthPath& prefix) { return parm.path.starts(prefix); })) continue;
    out.set(parm.path, parm.span.randomize());
  }
  return out;
}

ToMidiFn<Bytes> soundMsg(std::uint8_t bank, std::uint8_t location) { return dumpMsg(microQSoundDump, bank, location); }

const FromMidiFn<Bytes>& soundFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(soundBodyStart, soundBodyStart + soundBodyCount - 1));
  return fn;
}

}  // namespace

ToMidiFn<Bytes> soundBankSlotMsg(int bank, int slot) { return soundMsg(static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(slot)); }

const std::shared_ptr<const SinglePatchTruss>& soundTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", soundParms(),
      SinglePatchTrussOptions{
          .fromMidi = soundFromMidi(),
          .toMidi = soundMsg(microQEditBuffer, 0x00),
          .name = NamePackIso::basic({microQNameStart, microQNameStart + 16}),
          .initURL = Rsrc::syx("microq-voice"),
          .pack = PackFn{soundPack},
          .unpack = UnpackFn{soundUnpack},
          .valid = dumpBundle(microQSoundDump, soundDumpCount, 1),
          .randomize = Randomizer::custom(soundRandomValues),
      });
  return truss;
}

const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& soundBankTruss() {
  static const auto truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(
      soundTruss(), soundBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int slot) { return soundMsg(microQFileBank, static_cast<std::uint8_t>(slot)); }),
          // The slot byte decides, whatever the order of the dumps; an unnamed sound is named
          // after its slot.
          .fromMidi = FromMidiFn<BankBody>::basic(soundTruss(), soundBankCount, FromMidiFn<Bytes>::bt(ByteTransform::bytes(6, 1))),
          .initURL = Rsrc::syx("microq-voice-bank"),
          .valid = bankDumpBundle(microQSoundDump, soundDumpCount, soundBankCount),
      });
  return truss;
}

namespace {

MidiTransform microQSoundTransform(std::uint8_t location, const ToMidiFn<Bytes>& whole) {
  const Bytes prefix{microQSoundParam, location};
  std::vector<ToMidiFn<Bytes>> nameBytes;
  for (int k = 0; k < 16; ++k) nameBytes.push_back(paramMsg(prefix, microQNameStart + k));
  std::vector<ToMidiFn<Bytes>> categoryBytes;
  for (int k = 0; k < microQCategoryCount; ++k) categoryBytes.push_back(paramMsg(prefix, microQCategoryStart + k));
  const ToMidiFn<Bytes> category = ToMidiFn<Bytes>::concat(std::move(categoryBytes));

  // The category's four characters go out together; everything else as any object's bytes do.
  auto param = [bytes = paramChange(prefix, whole), category](const SynthPath& path, const Parm* parm,
                                                              int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    if (path == categoryPath() && parm && parm->p.value_or(0) >= 0) return std::make_pair(category, microQSoundPause);
    return bytes(path, parm, value);
  };
  return MidiTransform::single(
      30, MicroQSoundFn::patch(8, MicroQSoundFn::Param::ppv(std::move(param)), MicroQSoundFn::Whole::patch(whole, microQSoundPause),
                               MicroQSoundFn::Name::nameParms(std::move(nameBytes), microQSoundPause)));
}

}  // namespace

MidiTransform soundTransform(int location) {
  const auto at = static_cast<std::uint8_t>(location);
  return microQSoundTransform(at, soundMsg(microQEditLocation, at));
}

const MidiTransform& editBufferSoundTransform() {
  // The sound being played is fetched from the edit buffer (20 00) and goes back there whole;
  // 30 00 is the sound of multi part 1.
  static const MidiTransform transform = microQSoundTransform(0x00, soundMsg(microQEditBuffer, 0x00));
  return transform;
}

}  // namespace Fennix::MicroQ
