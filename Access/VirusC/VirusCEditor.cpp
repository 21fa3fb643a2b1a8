// What a Virus C editor knows of its instrument: every kind of data by path, how each is asked
// for and sent, the channels of the single and the parts, the names of the memory slots and the
// RAM banks' names offered to the multi's parts. No backup, no full multi, no preset banks.

#include <cstdint>
#include <memory>

#include "Access/Virus.h"
#include "Access/VirusC/VirusC.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

using VceFn = MidiTransformFn<SinglePatchTruss>;

constexpr int vcePartCount = 16;
constexpr int vceThrottle = 100;
constexpr int vceWait = 10;
constexpr int vceRamBanks = 2;
constexpr std::uint8_t vceSingleRequest = 0x30;

MidiTransform vceBankTransform(int ramBank) {
  return MidiTransform::single(vceThrottle, VceFn::bank(VceFn::BankPatch::location(
                                                [ramBank](int location) { return virusCBankSlotSyx(location, ramBank); }, vceWait)));
}

// RAM bank n is bank n + 1 in the instrument's messages.
SynthPath vceBankPath(int n) { return {bank, i(n)}; }

std::shared_ptr<const BasicEditorTruss> vceEditorTruss() {
  TrussList trusses{{{sp::global}, virusCGlobalTruss()},
                    {{patch}, virusCVoiceTruss()},
                    {{multi}, virusCMultiTruss()},
                    {{multi, bank}, virusCMultiBankTruss()}};
  for (int n = 0; n < vceRamBanks; ++n) trusses.emplace_back(vceBankPath(n), virusCVoiceBankTruss(n + 1));
  for (int p = 0; p < vcePartCount; ++p) trusses.emplace_back(virusPartPath(p), virusCVoiceTruss());
  auto t = std::make_shared<BasicEditorTruss>("Virus C", trusses);

  auto& fetches = t->fetchTransforms();
  fetches[{sp::global}] = virusFetch({0x35});
  fetches[{patch}] = virusFetch({vceSingleRequest, 0x00, static_cast<std::uint8_t>(virusCSinglePart)});
  fetches[{multi}] = virusFetch({0x31, 0x00, 0x00});
  fetches[{multi, bank}] = virusFetch({0x33, 0x01});
  for (int n = 0; n < vceRamBanks; ++n) fetches[vceBankPath(n)] = virusFetch({0x32, static_cast<std::uint8_t>(n + 1)});
  for (int p = 0; p < vcePartCount; ++p) fetches[virusPartPath(p)] = virusFetch({vceSingleRequest, 0x00, static_cast<std::uint8_t>(p)});

  t->midiOuts() = {{{sp::global}, virusCGlobalTransform()}, {{patch}, virusCEditBufferMidiTransform()}, {{multi}, virusCMultiTransform()}};
  for (int n = 0; n < vceRamBanks; ++n) t->midiOuts().emplace_back(vceBankPath(n), vceBankTransform(n + 1));
  t->midiOuts().emplace_back(SynthPath{multi, bank}, VirusA::virusMultiBankTransform());
  for (int p = 0; p < vcePartCount; ++p) t->midiOuts().emplace_back(virusPartPath(p), virusCVoiceMidiTransform(p));

  // Without a name block the multi's patch selects name each slot as the bank does: "A3: " and the name.
  for (int n = 0; n < vceRamBanks; ++n)
    t->extraParamOuts().emplace_back(SynthPath{multi}, ParamOutTransform::bankNames(vceBankPath(n), {patch, name, i(n)}));

  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->midiChannels()[{multi}] = MidiChannelTransform::perf();
  for (int p = 0; p < vcePartCount; ++p) t->midiChannels()[virusPartPath(p)] = MidiChannelTransform::basic();

  for (int n = 0; n < vceRamBanks; ++n)
    t->slotTransforms()[vceBankPath(n)] = MemSlot::Transform::user(virusUserSlotName(virusBankLetters()[static_cast<std::size_t>(n)]));
  t->slotTransforms()[{multi, bank}] = MemSlot::Transform::offset(0);
  return t;
}

}  // namespace

const std::shared_ptr<const BasicEditorTruss>& virusCEditorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = vceEditorTruss();
  return truss;
}

}  // namespace Access::VirusC
