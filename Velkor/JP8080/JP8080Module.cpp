// The JP-8080 as a module: what lives at which path and address, how each kind of data is
// fetched and sent, and the sidebar.

#include "Velkor/JP8080/JP8080Module.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080PerfPages.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

namespace Velkor::JP8080 {

using namespace zv;
using namespace zv::sp;

namespace {

using JP80WerkRef = std::shared_ptr<const AnyVelkorSysexTrussWerk>;

/// The werks are statics that live as long as the program; the map only refers to them.
JP80WerkRef jp80Unowned(const AnyVelkorSysexTrussWerk& werk) { return JP80WerkRef(std::shared_ptr<const void>(), &werk); }

VelkorAddressMapEntry<JP80WerkRef> jp80MapEntry(SynthPath path, const AnyVelkorSysexTrussWerk& werk) {
  return {std::move(path), werk.start(), jp80Unowned(werk)};
}

/// The header, address, checksum and F7 around the data of a data set.
constexpr int jp80DataSetFrame = 12;

/// A part voice arrives in the instrument's own two messages (128 and 120 data bytes) or whole in
/// one: the step ends once all its data bytes are in, whichever form they come in.
RxMidi::FetchIntent jp80PartVoiceIntent() {
  return RxMidi::FetchIntent::dynamic(jp8080VoiceFileSize, [](const Bytes& data) {
    if (data.empty() || data.back() != 0xF7) return false;
    // Data bytes are seven-bit: every F7 ends one data set of 12 bytes around its data.
    const auto messages = static_cast<int>(std::count(data.begin(), data.end(), std::uint8_t{0xF7}));
    return static_cast<int>(data.size()) - jp80DataSetFrame * messages >= jp8080VoiceSize;
  });
}

FetchTransform jp80PerfFetch(const VelkorEditorTrussWerk& werk) {
  SynthPathMap<RxMidi::FetchIntent> intents;
  for (int n = 0; n < 2; ++n) intents.insert_or_assign(SynthPath{patch, i(n)}, jp80PartVoiceIntent());
  return werk.multiFetchTransform(jp8080PerfWerk(), jp8080PerfWerk().start(), std::move(intents));
}

std::string jp80PerfSlotName(int slot) { return std::to_string(slot / 8 + 1) + std::to_string(slot % 8 + 1); }

std::string jp80VoiceNameOption(int slot, const std::string& name) { return jp8080SlotName(slot) + ": " + name; }

}  // namespace

const VelkorEditorTrussWerk& jp8080EditorWerk() {
  static const VelkorEditorTrussWerk werk = [] {
    VelkorEditorAddressMap map{
        jp80MapEntry({global}, jp8080GlobalWerk()),       jp80MapEntry({patch}, jp8080VoiceWerk()),
        jp80MapEntry({perf}, jp8080PerfWerk()),           jp80MapEntry({bank, patch}, jp8080VoiceBankWerk()),
        jp80MapEntry({bank, perf}, jp8080PerfBankWerk()),
    };
    // No device-ID transform: the settings' [deviceId], 16 while they hold none.
    return jp8080SysexWerk().editorWerk("JP-8080", std::nullopt, std::move(map));
  }();
  return werk;
}

const std::shared_ptr<const BasicEditorTruss>& jp8080EditorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    const auto& werk = jp8080EditorWerk();
    TrussList trusses;
    for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
    trusses.emplace_back(SynthPath{deviceId}, VelkorDeviceIdSettingsTruss());
    auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

    auto fetches = werk.defaultFetchTransforms();
    fetches.insert_or_assign(SynthPath{perf}, jp80PerfFetch(werk));
    t->fetchTransforms() = std::move(fetches);
    t->midiOuts() = werk.midiOuts();
    // The global data hold no basic channel: the performance listens on its control channel,
    // and "Off" (16) is no channel at all, so nothing is played on one.
    t->midiChannels()[{perf}] = MidiChannelTransform::patch({global}, {param, perf, ctrl, channel});
    t->extraParamOuts() = {{{perf}, ParamOutTransform::bankNames({bank, patch}, {patch, name}, &jp80VoiceNameOption)}};
    t->slotTransforms()[{bank, perf}] = MemSlot::Transform::user(&jp80PerfSlotName);
    t->slotTransforms()[{bank, patch}] = MemSlot::Transform::user(&jp8080SlotName);
    t->patchParts().emplace_back(SynthPath{patch}, PatchPartTransform::basic(jp8080VoiceBankWerk().truss(), {}, 1));
    // The morph edit mode is the pages' own and never travels: it starts at "Off".
    t->extraValues()[{perf}] = SynthPathMap<int>{{{morph, mode}, 0}};
    return std::shared_ptr<const BasicEditorTruss>(std::move(t));
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  using Item = ModuleTrussSection::Item;
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          Item::deviceId("Device ID"),
          Item::global(jp8080GlobalController(), "Global"),
          Item::perf("Performance", {perf}, Perf::Controller::controller()),
      }),
      ModuleTrussSection::banks({Item::bank("Perf Bank", {bank, perf}), Item::bank("Patch Bank", {bank, patch})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(jp8080EditorTruss(), Manufacturer::Case::velkor, "JP-8080", "jp8080",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .colorGuide = {"#00c76f", "#f4a369", "#95626e", "#627095"},
                                                                         .indexPath = IndexPath{0, 2},
                                                                     });
  return truss;
}

}  // namespace Velkor::JP8080
