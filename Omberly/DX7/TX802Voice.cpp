#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7VoiceMidi.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/AnyZevudedov.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/ValidBundle.h"

namespace Omberly::TX802::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int pause = 10;
constexpr int coalesce = 8;

// A part the body lacks is written from its truss's initial body: an empty body would make a
// dump with no data, which no reader (this one included) takes back.
ToMidiFn<MultiBody> partsInOrder(TrussMap map) {
  return ToMidiFn<MultiBody>::fn([map = std::move(map)](const MultiBody& body, const AnySynthEditor* editor) {
    MidiMessages out;
    for (const auto& [path, truss] : map) {
      auto it = body.find(path);
      auto part = truss->toMidiFn.call(it == body.end() ? truss->core.initBodyData : it->second, editor);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  });
}

std::vector<std::pair<SynthPath, SingleBankRef>> bankMap() {
  return {{{extra}, ACED::bankTruss()}, {{voice}, DX7::Voice::bankTruss()}};
}

}  // namespace

MultiTrussRef createPatchTruss(const SingleTrussRef& aced) {
  TrussMap map{{{extra}, aced}, {{voice}, DX7::Voice::patchTruss()}};
  return std::make_shared<const MultiPatchTruss>(
      "Voice", map,
      MultiPatchTrussOptions{
          .namePath = SynthPath{voice},
          .fromMidi = FromMidiFn<MultiBody>::from(map),
          .toMidi = partsInOrder(map),
          .initURL = Rsrc::syx("tx802-voice"),
          // Both dumps, or a DX7 voice alone.
          .valid = ValidBundle::fileDataCount({aced.get(), DX7::Voice::patchTruss().get()}, {163}),
      });
}

const MultiTrussRef& patchTruss() {
  static const MultiTrussRef truss = createPatchTruss(ACED::patchTruss());
  return truss;
}

MidiMessage bankFlagSetData(int channel, int bank) {
  return MidiMessage::sysex(Bytes{0xF0, 0x43, static_cast<std::uint8_t>(0x10 + (channel & 0x0F)), 0x19, 0x4D,
                                  static_cast<std::uint8_t>(bank & 0x7F), 0xF7});
}

ToMidiFn<MultiBankBody> bankToMidi(int bank) {
  return ToMidiFn<MultiBankBody>::fn([bank](const MultiBankBody& slots, const AnySynthEditor* editor) {
    MidiMessages out{bankFlagSetData(editor ? editor->basicChannel() : 0, bank)};
    for (const auto& [path, bankTruss] : bankMap()) {
      const Bytes& init = bankTruss->patchTruss->core.initBodyData;
      BankBody part;
      part.reserve(slots.size());
      for (const auto& slot : slots) {
        auto it = slot.find(path);
        part.push_back(it == slot.end() ? init : it->second);
      }
      auto messages = bankTruss->toMidiFn.call(part, editor);
      out.insert(out.end(), messages.begin(), messages.end());
    }
    return out;
  });
}

MultiBankRef createBankTruss(const MultiTrussRef& truss) {
  return std::make_shared<const MultiBankTruss>(truss, 32,
                                                SomeBankTrussOptions<MultiPatchTruss>{
                                                    .toMidi = bankToMidi(0),
                                                    .fromMidi = FromMidiFn<MultiBankBody>::from(bankMap()),
                                                    .initURL = Rsrc::syx("tx802-voice-bank"),
                                                    .fileDataCount = 5232,
                                                    // With or without the bank flag, or a DX7 bank alone.
                                                    .valid = ValidBundle::sizes({5232, 5239, 4104}),
                                                });
}

const MultiBankRef& bankTruss() {
  static const MultiBankRef truss = createBankTruss(patchTruss());
  return truss;
}

const MidiTransform& midiTransform() {
  using Fn = MidiTransformFn<MultiPatchTruss>;
  static const MidiTransform transform = MidiTransform::multi(
      std::nullopt, Fn::patch(coalesce, splitParam({{{extra}, ACED::paramTransform()}, {{voice}, DX7::Voice::makeParamTransform({voice})}}),
                              Fn::Whole::patch(patchTruss()->toMidiFn, pause), splitName({{{voice}, DX7::Voice::nameTransform()}})));
  return transform;
}

}  // namespace Omberly::TX802::Voice

namespace Omberly::DX7ii {

const TX802::MultiTrussRef& voiceTruss() {
  static const TX802::MultiTrussRef truss = TX802::Voice::createPatchTruss(acedTruss());
  return truss;
}

const TX802::MultiBankRef& bankTruss() {
  static const TX802::MultiBankRef truss = TX802::Voice::createBankTruss(voiceTruss());
  return truss;
}

}  // namespace Omberly::DX7ii
