// What a Virus A or B editor knows of its instrument: every kind of data by path, how each is
// asked for and sent, the channels of the single and the parts, the names of the memory slots,
// the RAM banks' names offered to the multi's parts, and the backup.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;

namespace {

using VedFn = MidiTransformFn<SinglePatchTruss>;

constexpr int vedPartCount = 16;
constexpr int vedThrottle = 100;
constexpr int vedWait = 10;
constexpr int vedCompositeWait = 300;
constexpr std::uint8_t vedSingleRequest = 0x30;
// The second byte after this command is the instrument's own bank number (1 or 2), whereas a
// single request carries 00 and then a part byte.
constexpr std::uint8_t vedBankRequest = 0x32;

// Takes the number the instrument gives the bank, not the index in the editor path: bank/0 passes
// 1, so its slot 5 goes out as a dump starting 10 01 05.
MidiTransform vedBankTransform(std::uint8_t ramBank) {
  return MidiTransform::single(
      vedThrottle, VedFn::bank(VedFn::BankPatch::location([ramBank](int location) { return virusSlotSyx(ramBank, location); }, vedWait)));
}

}  // namespace

std::string virusBankNameLabel(int index, const std::string& name) { return std::to_string(index) + ": " + name; }

std::shared_ptr<const BasicEditorTruss> virusABEditorTruss(const std::string& model, const GlobalTrussRef& global,
                                                           const MidiTransform& globalTransform, const VoiceTrussRef& voice,
                                                           const VoiceBankRef& voiceBank, const MultiTrussRef& multiTruss,
                                                           const MultiBankRef& multiBank,
                                                           const std::vector<std::optional<std::vector<std::string>>>& presetNames) {
  // One flag per entry, absent ones included, so positions still match the multi's bank values:
  // lists {C, none, E} give true, false, true.
  std::vector<bool> presetFlags;
  for (const auto& list : presetNames) presetFlags.push_back(list.has_value());
  TrussList trusses{{{sp::global}, global},     {{patch}, voice},          {{multi}, multiTruss},
                    {{multi, bank}, multiBank}, {{bank, i(0)}, voiceBank}, {{bank, i(1)}, voiceBank}};
  // All sixteen parts share the truss of the single at patch; only the path and the part byte in
  // the messages tell them apart.
  for (int p = 0; p < vedPartCount; ++p) trusses.emplace_back(virusPartPath(p), voice);
  trusses.emplace_back(SynthPath{extra, perf}, virusFullMultiTruss(multiTruss, voice, presetFlags));
  trusses.emplace_back(SynthPath{backup}, virusABBackupTruss(model, global, voiceBank, multiBank));
  // The object stays mutable only within this function. The return turns it into a pointer to
  // const, so every table has to be filled before that.
  auto t = std::make_shared<BasicEditorTruss>(model, trusses);

  // Below, n is the index in the path and ram[n] the number in the message: bank/0 is requested
  // with 32 01, bank/1 with 32 02.
  const auto& ram = virusABRamBanks();
  auto& fetches = t->fetchTransforms();
  fetches[{sp::global}] = virusFetch({0x35});
  // Part byte 40 asks for the single mode's edit buffer; the parts' requests further down use 00
  // to 0F in the same place.
  fetches[{patch}] = virusFetch({vedSingleRequest, 0x00, static_cast<std::uint8_t>(singlePart)});
  fetches[{multi}] = virusFetch({0x31, 0x00, 0x00});
  fetches[{multi, bank}] = virusFetch({0x33, 0x01});
  for (std::size_t n = 0; n < ram.size(); ++n) fetches[{bank, i(static_cast<std::int64_t>(n))}] = virusFetch({vedBankRequest, ram[n]});
  for (int p = 0; p < vedPartCount; ++p) fetches[virusPartPath(p)] = virusFetch({vedSingleRequest, 0x00, static_cast<std::uint8_t>(p)});

  // This assignment replaces the whole list, so it has to come before the loops that append the
  // banks and parts.
  t->midiOuts() = {{{sp::global}, globalTransform},
                   {{patch}, virusASingleMidiTransform()},
                   {{multi}, virusMultiTransform()},
                   {{multi, bank}, virusMultiBankTransform()}};
  for (std::size_t n = 0; n < ram.size(); ++n)
    t->midiOuts().emplace_back(SynthPath{bank, i(static_cast<std::int64_t>(n))}, vedBankTransform(ram[n]));
  for (int p = 0; p < vedPartCount; ++p) t->midiOuts().emplace_back(virusPartPath(p), virusVoiceMidiTransform(p));

  // Each RAM bank's names reach the multi under patch/name/k, with k the same index as in bank/k.
  for (std::size_t n = 0; n < ram.size(); ++n) {
    const auto k = static_cast<std::int64_t>(n);
    t->extraParamOuts().emplace_back(SynthPath{multi},
                                     ParamOutTransform::bankNames({bank, i(k)}, {patch, name, i(k)}, &virusBankNameLabel));
  }

  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->midiChannels()[{multi}] = MidiChannelTransform::perf();
  // A part's channel is read from the multi's own parameter, part/3/channel for part 3, so it
  // follows edits of the multi.
  for (int p = 0; p < vedPartCount; ++p) t->midiChannels()[virusPartPath(p)] = MidiChannelTransform::patch({multi}, {part, i(p), channel});

  for (std::size_t n = 0; n < ram.size(); ++n) {
    t->slotTransforms()[{bank, i(static_cast<std::int64_t>(n))}] = MemSlot::Transform::user(virusUserSlotName(virusBankLetters()[n]));
  }
  t->slotTransforms()[{multi, bank}] = MemSlot::Transform::offset(0);
  for (std::size_t k = 0; k < presetNames.size(); ++k) {
    // A skipped bank still uses up its index, so later banks keep their letters: with entry 0
    // absent, entry 1 is still preset/1 and shows D0 to D127.
    if (!presetNames[k]) continue;
    // The lambda copies this index because it is called after the loop has moved on.
    const int bankIndex = static_cast<int>(k);
    t->slotTransforms()[{preset, i(bankIndex)}] = MemSlot::Transform::preset(
        [bankIndex](int location) { return virusPresetSlotName(bankIndex, location); }, *presetNames[k]);
  }

  t->compositeSendWaitInterval() = vedCompositeWait;
  t->compositeFetchWaitInterval() = vedCompositeWait;
  return t;
}

const std::shared_ptr<const BasicEditorTruss>& virusAEditorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = virusABEditorTruss(
      "Virus A", virusAGlobalTruss(), virusGlobalTransform(), virusAVoiceTruss(), virusAVoiceBankTruss(), virusAMultiTruss(),
      virusAMultiBankTruss(), virusAPresetNames());
  return truss;
}

}  // namespace Access::VirusA
