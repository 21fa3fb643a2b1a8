// The D-50 family as modules: where the patch and the bank live, how they are fetched and sent,
// how bank slots are named, and the sidebar. The three models share every value but the names.

#include "Velkor/D50/D50Module.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace Velkor::D50 {

namespace d50ModuleParts {

using namespace zv;
using namespace zv::sp;

/// The instrument needs this long to store each bank message before the next one arrives.
constexpr int d50BankMessageWait = 200;
constexpr int d50BankThrottle = 30;
constexpr VelkorAddress d50PatchAddress{0x000000};
constexpr VelkorAddress d50BankAddress{0x020000};

/// "11" ... "18", "21" ... "88": the instrument's bank and number buttons.
std::string d50SlotName(int slot) { return std::to_string(slot / 8 + 1) + std::to_string(slot % 8 + 1); }

const MidiTransform& d50BankTransform() {
  static const MidiTransform transform = MidiTransform::multi(
      d50BankThrottle, MidiTransformFn<MultiPatchTruss>::pushReplaceOnlyBank(
                           {[](const AnySynthEditor& editor, const MultiBankBody& bank) { return d50BankSendMessages(editor, bank); },
                            // Data sets, each with its address: one in doubt goes again alone.
                            true}));
  return transform;
}

}  // namespace d50ModuleParts

using namespace d50ModuleParts;

TimedMessages d50BankSendMessages(const AnySynthEditor& editor, const MultiBankBody& bank) {
  // The bank's file carries device 0 and the reverb messages the device byte they came with;
  // the instrument takes only its own device byte, the basic channel, as for the patch. The
  // checksum leaves the device byte out, so nothing else changes.
  const int device = EditorValueTransform::basicChannel(0).call(&editor);
  if (device < 0 || device > 0x7F) throw APIError::error("Device id " + std::to_string(device) + " is outside 0-127");
  const MidiMessages messages = d50BankToMidi().call(bank, nullptr);
  std::vector<std::pair<MidiMessage, int>> out;
  out.reserve(messages.size());
  for (const auto& m : messages) {
    Bytes bytes = m.bytes();
    if (bytes.size() > 2) bytes[2] = static_cast<std::uint8_t>(device);
    out.emplace_back(MidiMessage::sysex(std::move(bytes)), d50BankMessageWait);
  }
  return out;
}

std::shared_ptr<const BasicEditorTruss> d50EditorTruss(const std::string& displayId) {
  const VelkorEditorTrussWerk werk = d50SysexWerk().editorWerk(
      displayId, EditorValueTransform::basicChannel(0),
      {{{patch}, d50PatchAddress, std::shared_ptr<const AnyVelkorSysexTrussWerk>(&d50VoiceWerk(), [](const auto*) {})},
       {{bank}, d50BankAddress, std::shared_ptr<const AnyVelkorSysexTrussWerk>(&d50VoiceBankWerk(), [](const auto*) {})}});
  TrussList trusses;
  for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
  trusses.push_back({{global}, ChannelSettingsTruss()});
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  t->midiOuts() = {{{patch}, werk.multiBundle(d50VoiceWerk(), d50PatchAddress)}, {{bank}, d50BankTransform()}};
  t->fetchTransforms()[{patch}] = werk.fetchTransform(d50PatchAddress, d50VoiceWerk().size());
  // The instrument sends its bank only when the musician starts the dump on it: the fetch asks
  // for nothing and waits for at least its shortest dump, which is all the sheet can promise.
  t->fetchTransforms()[{bank}] = FetchTransform::const_(
      {RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(Bytes{}), RxMidi::FetchIntent::gtEq(d50ShortestBankDump))});
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->slotTransforms()[{bank}] = MemSlot::Transform::user(&d50SlotName);
  return t;
}

std::shared_ptr<const BasicModuleTruss> createModuleTruss(const std::string& displayName, const std::string& subid) {
  using SectionItem = ModuleTrussSection::Item;
  return std::make_shared<const BasicModuleTruss>(d50EditorTruss(displayName), Manufacturer::Case::velkor, displayName, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections =
                                                          {
                                                              ModuleTrussSection::first({
                                                                  SectionItem::channel("MIDI Channel", "Global"),
                                                                  SectionItem::voice("Patch", {patch}, d50PatchController()),
                                                              }),
                                                              ModuleTrussSection::banks({SectionItem::bank("Patch Bank", {bank})}),
                                                          },
                                                      .dirMap = SynthPathMap<std::string>{{{bank}, "Patch Bank"}},
                                                      .colorGuide = {"#77d6ff", "#eea147", "#6d85e5", "#ed6e5f"},
                                                  });
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = createModuleTruss("D-50", "d50");
  return truss;
}

}  // namespace Velkor::D50

namespace Velkor::D550 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = D50::createModuleTruss("D-550", "d550");
  return truss;
}
}  // namespace Velkor::D550

namespace Velkor::D05 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = D50::createModuleTruss("D-05", "d05");
  return truss;
}
}  // namespace Velkor::D05
