// What a reface DX module edits: its channel, the voice in the edit buffer and the 32 voice
// memories; how each is fetched and sent, and how the memories are named.

#include <memory>
#include <string>
#include <vector>

#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/RefaceDX/RefaceDXPages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::RefaceDX {

using namespace zv;
using namespace zv::sp;
using Item = ModuleTrussSection::Item;

namespace {

// The pause after one memory's reply before the next request.
constexpr int bankFetchWait = 200;

}  // namespace

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>(
        "Reface DX", TrussList{{{global}, ChannelSettingsTruss()}, {{patch}, Voice::patchTruss()}, {{bank, voice}, Voice::bankTruss()}});
    t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(editBufferRequest());
    t->fetchTransforms()[{bank, voice}] = FetchTransform::bankFetch(bankVoiceRequest(), bankFetchWait);
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    t->midiOuts() = {{{patch}, Voice::patchTransform()}, {{bank, voice}, Voice::bankTransform()}};
    t->slotTransforms()[{bank, voice}] = MemSlot::Transform::user(slotName);
    return t;
  }();
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::omberly, "Reface DX", "refacedx",
      BasicModuleTrussOptions{
          .sections =
              {
                  ModuleTrussSection::first({Item::channel("MIDI Channel", "Global"), Item::voice("Voice", {patch}, Voice::controller())}),
                  ModuleTrussSection::banks({Item::bank("Voice Bank", {bank, voice})}),
              },
          .colorGuide = {"#ca5e07", "#07afca", "#fa925f"},
          .indexPath = IndexPath{0, 1},
      });
  return truss;
}

}  // namespace Omberly::RefaceDX
