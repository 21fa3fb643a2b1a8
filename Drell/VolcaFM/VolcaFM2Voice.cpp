// The volca FM2 voice and its bank of 64: its own dumps, DX7 and TX802 voices and banks
// converted into it, the randomizer and what an edit sends.

#include <memory>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/Rsrc.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Drell::VolcaFM2::Voice {

using namespace zv;
using namespace zv::sp;
using FM2Bytes = ByteTransform;

namespace {

using FM2Fn = MidiTransformFn<SinglePatchTruss>;

/// The DX7 half of a TX802 voice, packed and completed into a volca FM2 body.
Bytes fm2FromTX802(const MultiBody& tx802) {
  const auto found = tx802.find({voice});
  const Bytes dx7 = found == tx802.end() ? Omberly::DX7::Voice::patchTruss()->blankBody() : found->second;
  Bytes out = Omberly::DX7::Voice::compactTruss()->parse(dx7, *Omberly::DX7::Voice::patchTruss());
  out.resize(128, 0);
  out.insert(out.end(), dx7Extras().begin(), dx7Extras().end());
  return out;
}

std::size_t fm2TotalSize(const MidiMessages& messages) {
  std::size_t n = 0;
  for (const auto& m : messages) n += m.bytes().size();
  return n;
}

}  // namespace

const Bytes& dx7Extras() {
  static const Bytes bytes{0x40, 0x40, 0x40, 0x40, 0x04, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00};
  return bytes;
}

bool isValidSize(int n) { return n == dumpCount || n == dumpCount + 1 || Omberly::TX802::Voice::patchTruss()->isValidSize(n); }

const FromMidiFn<Bytes>& fromMidi() {
  static const auto fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    const auto total = fm2TotalSize(messages);
    if (total == dumpCount || total == dumpCount + 1) {
      // The 160 packed bytes end one byte before the data does.
      return (FM2Bytes::bytes(-161, 160) >> FM2Bytes::unpack87()).call(joinedBytes(messages), nullptr);
    }
    return fm2FromTX802(Omberly::TX802::Voice::patchTruss()->fromMidiFn.call(messages));
  });
  return fn;
}

namespace {

// Its own dumps by their bytes, a DX7 or TX802 voice by the TX802 voice's own data check.
ValidBundle fm2VoiceValid() {
  static const SysexFileShape own{
      .kinds = {messageShape({0x00, 0x01, 0x2F, 0x42}, {dumpCount}), messageShape({0x00, 0x01, 0x2F, 0x4E}, {dumpCount + 1})},
      .messageCounts = {1}};
  const auto check = ValidDataFn::fn(
      [](const Bytes& data) { return own.matches(data) || Omberly::TX802::Voice::patchTruss()->isValidFileData(data); });
  return {ValidSizeFn::fn(&isValidSize), check, check};
}

}  // namespace

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("Voice", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = fromMidi(),
                                                                         .toMidi = dumpMsg({0x42}, dumpCount),
                                                                         .name = NamePackIso::basic({118, 128}),
                                                                         .initURL = Rsrc::syx("volcafm2-voice"),
                                                                         .valid = fm2VoiceValid(),
                                                                         .randomize = Randomizer::all(&randomValues),
                                                                     });
  return truss;
}

bool bankIsValidSize(int n) { return n == bankFileCount || Omberly::TX802::Voice::bankTruss()->isValidSize(n); }

const FromMidiFn<BankBody>& bankFromMidi() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    BankBody out;
    if (fm2TotalSize(messages) == static_cast<std::size_t>(bankFileCount)) {
      // A slot that received nothing reads from an empty message.
      for (const auto& m : SingleBankTruss::singleSortedByteArrays(messages, voiceCount, 7)) out.push_back(fromMidi().call({m}));
      return out;
    }
    for (const auto& tx802 : Omberly::TX802::Voice::bankTruss()->fromMidiFn.call(messages)) out.push_back(fm2FromTX802(tx802));
    out.insert(out.end(), 32, patchTruss()->core.initBodyData);
    return out;
  });
  return fn;
}

// A fetch is whole only at 64 slot dumps: 31 of them (5239 bytes) are as long as a TX802 bank,
// which a file may be but the instrument never sends, and would end the fetch there.
namespace {

ValidBundle fm2BankValid() {
  // A TX802 bank by its own data check: a file of another length holds one among other dumps
  // only when its messages say so.
  // The slot dumps are placed by the slot each names in its byte 7: a file naming one twice opens,
  // the later in it, but a fetch is whole only with every slot's own dump.
  static const SysexFileShape slots{.kinds = {messageShape({0x00, 0x01, 0x2F, 0x4E}, {dumpCount + 1})}, .messageCounts = {voiceCount}};
  return {ValidSizeFn::fn(&bankIsValidSize), ValidDataFn::fn([](const Bytes& data) {
            return slots.matches(data) || Omberly::TX802::Voice::bankTruss()->isValidFileData(data);
          }),
          ValidDataFn::fn([](const Bytes& data) { return slots.matches(data) && namesEachSlotAlike(data, voiceCount, slotInByte(7)); })};
}

}  // namespace

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), voiceCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int s) { return slotDumpMsg(s, 0x4E, dumpCount); }),
          .fromMidi = bankFromMidi(),
          .fileDataCount = bankFileCount,
          .valid = fm2BankValid(),
      });
  return truss;
}

SynthPathInts randomValues() {
  // The DX7's carriers-first overlay; the volca FM2's attack and decay sit in their middle.
  SynthPathInts v = Omberly::DX7::Voice::randomOverlay(Omberly::DX7::algorithms());
  for (const SynthPath& p : {SynthPath{mod, attack}, SynthPath{mod, decay}, SynthPath{carrier, attack}, SynthPath{carrier, decay}})
    v.set(p, 64);
  return v;
}

const MidiTransform& midiTransform() {
  static const auto transform = MidiTransform::single(300,
                                                      FM2Fn::patch(8, std::nullopt, FM2Fn::Whole::patch(dumpMsg({0x42}, dumpCount), 50)));
  return transform;
}

}  // namespace Drell::VolcaFM2::Voice
