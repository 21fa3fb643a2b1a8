// The microDrell as a module: global settings, the program and the bank of 128, each fetched
// with one request; how each is sent; the names of the program slots; and the sidebar.

#include <memory>
#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::Microdrell {

using namespace zv;
using namespace zv::sp;

namespace {

ToMidiFn<Bytes> mdmRequest(std::uint8_t function) { return ByteTransform::const_({function}) >> sysexHeader(); }

}  // namespace

std::string userSlotName(int location) {
  // Two banks of 64 (A, B), each eight banks of eight programs, counted from 1 as the panel shows.
  const int inBank = location % 64;
  return std::string(location < 64 ? "A" : "B") + std::to_string(inBank / 8 + 1) + std::to_string(inBank % 8 + 1);
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>(
        "Microdrell", TrussList{{{global}, Global::patchTruss()}, {{patch}, Voice::patchTruss()}, {{bank}, Voice::bankTruss()}});
    // Each reply is awaited at the size of its own file.
    t->fetchTransforms()[{global}] = FetchTransform::singleFetch(mdmRequest(0x0E));
    t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(mdmRequest(0x10));
    t->fetchTransforms()[{bank}] = FetchTransform::singleFetch(mdmRequest(0x1C));
    t->midiOuts() = {{{global}, Global::midiTransform()}, {{patch}, Voice::midiTransform()}, {{bank}, Voice::bankMidiTransform()}};
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    t->slotTransforms()[{bank}] = MemSlot::Transform::user(&userSlotName);
    return t;
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::global(Global::controller(), "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, voiceController()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {bank})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::drell, "Microdrell", "microdrell",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .dirMap = SynthPathMap<std::string>{{{bank}, "Bank"}},
                                                                         .colorGuide = {"#85c8fa", "#efbb6d", "#fd8bef", "#2222d4"},
                                                                         .indexPath = IndexPath{0, 1},
                                                                     });
  return truss;
}

}  // namespace Drell::Microdrell
