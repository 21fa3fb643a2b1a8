// The Prophecy voice as data: the 535-byte body with its name, the current-voice dump, the
// write to a bank slot, the bank of 64, and the messages a voice edit sends.

#include <algorithm>
#include <iterator>

#include "Drell/DrellSysex.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyPages.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::Prophecy::Voice {

using namespace zv;

namespace {

using ProphecyVoiceFn = MidiTransformFn<SinglePatchTruss>;

/// The 64 bodies one after another, each exactly 535 bytes and a missing slot as zeros, so no
/// voice lands in another's slot.
Bytes prophecyJoinedVoices(const BankBody& bank) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(bodyCount * voiceCount));
  for (std::size_t k = 0; k < static_cast<std::size_t>(voiceCount); ++k) {
    const Bytes body = safeBytes(k < bank.size() ? ByteSpan(bank[k]) : ByteSpan(), OffsetCount{0, bodyCount});
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

/// The oscillator models share one block of each oscillator's bytes, and the voice's oscillator
/// set picks the model each oscillator plays: the instrument reads that model's parameters
/// there, and the other models' readings of the same bytes not at all (nor any model of a
/// second oscillator that the set leaves silent).
bool prophecyParmInUse(const Bytes& body, const SynthPath& path) {
  using namespace zv::sp;
  static constexpr SynthPathItem models[] = {normal, filter, fm, mod, brass, reed, pluck};
  if (path.size() < 3 || path[0] != osc) return true;
  const auto* model = std::find(std::begin(models), std::end(models), path[2]);
  if (model == std::end(models)) return true;
  const auto oscSet = patchTruss()->getValue(body, {osc, sp::select});
  if (!oscSet || !path[1].isIndex()) return true;
  const OscModelPage shown = oscModelPage(*oscSet, static_cast<int>(path[1].index()));
  return !shown.hidden && model - std::begin(models) == shown.page;
}

}  // namespace

const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = packedDump({0x40, 0x01});
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  // The 612 bytes before the closing F7, whichever header (current voice or bank slot) led.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytes(-(packedBodyCount + 1), packedBodyCount) >>
                                                            ByteTransform::unpack87());
  return fn;
}

ToMidiFn<Bytes> slotToMidi(int bank, int location) {
  return packedDump({0x4C, static_cast<std::uint8_t>(0x10 + bank), static_cast<std::uint8_t>(location), 0x00});
}

ToMidiFn<BankBody> bankToMidi(int bank) {
  return ToMidiFn<BankBody>::bodyTransform(&prophecyJoinedVoices, packedDump({0x4C, static_cast<std::uint8_t>(0x10 + bank), 0x00, 0x00}));
}

const FromMidiFn<BankBody>& bankFromMidi() {
  // The bank byte is not read: a dump of bank B opens like one of bank A.
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::singleMsg(
      ByteTransform::bytes(8, packedBankCount) >> ByteTransform::unpack87(), bodyCount);
  return fn;
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> paramMessage(const SynthPath&, const Parm* parm, int value) {
  return numberedChange(ParamTable::voice, parm, value);
}

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = toMidi(),
          .name = NamePackIso::basic({0, 16}),
          .initURL = Rsrc::syx("prophecy-voice"),
          // The current voice, or a voice written to a slot of bank A or B.
          .valid = validBundleWithShape(ValidBundle::sizes({dumpCount, slotDumpCount}),
                                        {.kinds = {messageShape({0x41, 0x40, 0x01}, {dumpCount}),
                                                   messageShape({0x41, 0x4C, SysexByte::masked(0x10, 0x7E)}, {slotDumpCount})},
                                         .messageCounts = {1}}),
          .parmInUse = &prophecyParmInUse,
      });
  return truss;
}

const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& bankTruss() {
  // Written whole, a bank always carries bank byte 10; single slots go out with their own.
  static const auto truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(
      patchTruss(), voiceCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = bankToMidi(0),
          .fromMidi = bankFromMidi(),
          .initURL = Rsrc::syx("prophecy-voice-bank"),
          .fileDataCount = bankDumpCount,
          // Read from its data alone, whichever bank it came from.
          .valid = oneMessageValidity(messageShape({0x41, 0x4C}, {bankDumpCount})),
      });
  return truss;
}

const MidiTransform& midiOut() {
  static const MidiTransform transform = MidiTransform::single(
      50, ProphecyVoiceFn::patch(8, ProphecyVoiceFn::Param::ppv(&paramMessage), ProphecyVoiceFn::Whole::patch(toMidi(), 10),
                                 ProphecyVoiceFn::Name::patch(toMidi(), 10)));
  return transform;
}

}  // namespace Drell::Prophecy::Voice
