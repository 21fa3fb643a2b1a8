// The D-110 as a module: what lies at which address of the instrument, how each part is fetched
// and sent (the patch bank slot by slot in the memory's own layout), on which channel each
// temporary tone plays, and the sidebar.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/LA/D110.h"
#include "Velkor/LA/LA.h"
#include "Velkor/LA/LAKeyboard.h"
#include "Velkor/LA/LATonePages.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Velkor::D110 {

using namespace zv;
using namespace zv::sp;

namespace {

using D110SectionItem = ModuleTrussSection::Item;

constexpr int d110TempToneCount = 8;
/// The patch memory as the instrument answers a request for all of it: 32 data sets of 256
/// bytes, ten bytes of frame each.
constexpr int d110PatchMemoryReply = 32 * (256 + 10);

template <class Werk>
std::shared_ptr<const AnyVelkorSysexTrussWerk> d110Shared(const Werk& werk) {
  return std::make_shared<const Werk>(werk);
}

/// Only the patch memory. The bank's extent as the address map computes it runs from the
/// temporary patch's layout, whose common block lies in the system area: a request for it
/// would ask 06 00 00 for 0D 3F 21 bytes, far past the 64 slots the bank reads.
FetchTransform d110PatchMemoryFetch(const VelkorEditorTrussWerk& werk) {
  const auto bytes = werk.fetchBytes(LA::d110PatchMemoryStart, LA::d110PatchSlotOffset(LA::d110PatchBankCount),
                                     werk.sysexWerk().addressCount);
  return FetchTransform::fn(
      [bytes, deviceId = werk.deviceId()](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
        return FetchSteps{RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(bytes(velkorDeviceId(deviceId, &editor))),
                                                           RxMidi::FetchIntent::eq(d110PatchMemoryReply))};
      });
}

std::shared_ptr<const BasicEditorTruss> d110MakeEditorTruss() {
  const VelkorEditorTrussWerk& werk = d110EditorWerk();
  TrussList trusses{{{deviceId}, VelkorDeviceIdSettingsTruss()}};
  for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  t->fetchTransforms() = werk.defaultFetchTransforms();
  // The temporary patch part by part: its parts and its common block lie apart.
  if (auto parts = werk.multiFetchTransform(SynthPath{perf})) t->fetchTransforms().insert_or_assign(SynthPath{perf}, std::move(*parts));
  t->fetchTransforms().insert_or_assign(SynthPath{bank, perf}, d110PatchMemoryFetch(werk));

  t->extraParamOuts().emplace_back(SynthPath{perf}, ParamOutTransform::bankNames({bank, tone}, {tone, zv::sp::name}));

  // The bank's own writer would send each slot as a temporary patch at the slot's address;
  // the memory takes its own layout.
  for (auto& [path, transform] : werk.midiOuts()) {
    if (path != SynthPath{bank, perf}) t->midiOuts().emplace_back(path, std::move(transform));
  }
  t->midiOuts().emplace_back(SynthPath{bank, perf},
                             MidiTransform::multi(0, MidiTransformFn<MultiPatchTruss>::bank({&d110PatchSlotMessages, {}, {}})));

  // A temporary tone plays on the channel of the part with its number; "Off" on the last.
  SynthPathMap<MidiChannelTransform> channels{{{perf}, MidiChannelTransform::perf()}};
  for (int n = 0; n < d110TempToneCount; ++n) {
    channels.emplace(SynthPath{tone, i(n)}, MidiChannelTransform::patch({perf}, {common, part, i(n), channel}, &JD800::channelClamp));
  }
  t->midiChannels() = std::move(channels);

  t->slotTransforms()[{bank, tone}] = MemSlot::Transform::user(&LA::laToneSlotName);
  t->slotTransforms()[{bank, perf}] = MemSlot::Transform::user(&d110PatchSlotName);
  return t;
}

}  // namespace

const VelkorEditorTrussWerk& d110EditorWerk() {
  static const VelkorEditorTrussWerk werk = [] {
    std::vector<LA::LAEditorMapEntry> map{
        {{global}, LA::laSystemStart, d110Shared(LA::d110SystemWerk())},
        {{perf}, LA::laTimbreStart, d110Shared(LA::d110PatchWerk())},
        {{bank, tone}, LA::laToneMemoryStart, d110Shared(LA::laToneBankWerk())},
        {{bank, perf}, LA::d110PatchMemoryStart, d110Shared(LA::d110PatchBankWerk())},
    };
    for (int n = 0; n < d110TempToneCount; ++n) map.push_back(LA::d110ToneEntry(n));
    return LA::laSysexWerk().editorWerk("D-110", std::nullopt, std::move(map));
  }();
  return werk;
}

const std::shared_ptr<const BasicEditorTruss>& d110EditorTruss() {
  static const auto truss = d110MakeEditorTruss();
  return truss;
}

std::string d110PatchSlotName(int slot) { return "I-" + JD800::userSlotName(slot); }

TimedMessages d110PatchSlotMessages(const AnySynthEditor& editor, const MultiBody& patch, int slot) {
  // Past the last slot lies memory that holds no patch.
  if (slot < 0 || slot >= LA::d110PatchBankCount) return TimedMessages::value_type{};
  const int device = velkorDeviceId(d110EditorWerk().deviceId(), &editor);
  const auto address = LA::d110PatchMemoryStart + LA::d110PatchSlotOffset(static_cast<std::uint8_t>(slot));
  TimedMessages::value_type out;
  for (auto& message : LA::d110MemPatchWerk().sysexDataFn()(LA::patchToMemPatch(patch), device, address)) {
    out.emplace_back(std::move(message), VelkorEditorTrussWerk::messageInterval);
  }
  return out;
}

std::vector<ModuleTrussSection> d110ModuleSections() {
  std::vector<D110SectionItem> tones;
  for (int n = 0; n < d110TempToneCount; ++n) {
    tones.push_back(D110SectionItem::voice("Tone " + std::to_string(n + 1), SynthPath{tone, i(n)}, LA::laToneController()));
  }
  return {
      ModuleTrussSection::first({D110SectionItem::deviceId("Exclu Unit #"), D110SectionItem::global(LA::d110SystemPage(), "System"),
                                 D110SectionItem::perf("Patch", SynthPath{perf}, d110PatchController())}),
      ModuleTrussSection::basic("Tones", std::move(tones)),
      ModuleTrussSection::banks(
          {D110SectionItem::bank("Tone Bank", SynthPath{bank, tone}), D110SectionItem::bank("Patch Bank", SynthPath{bank, perf})}),
  };
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = LA::laModuleTruss(d110EditorTruss(), "D-110", "d110", d110ModuleSections());
  return truss;
}

}  // namespace Velkor::D110
