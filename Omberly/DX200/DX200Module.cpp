// The DX200 module: the pattern as its main patch, a bank of 128 patterns, the system
// settings, and the DX7 voice filed on its own.

#include <memory>
#include <string>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX200/DX200Pattern.h"
#include "Omberly/DX7/DX7VoiceMidi.h"
#include "Omberly/DX7/TX802.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::DX200 {

using namespace zv;
using namespace zv::sp;

namespace {

// The operator switches of the pattern's DX7 voice live beside the pattern, not in it.
SynthPathMap<int> allOperatorsOn() {
  SynthPathMap<int> values;
  for (int n = 0; n < 6; ++n) values[{voice, voice, voice, op, i(n), on}] = 1;
  return values;
}

}  // namespace

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    const SynthPath voiceBank{voice, bank};
    auto t = std::make_shared<BasicEditorTruss>("DX200", TrussList{{{global}, ChannelSettingsTruss()},
                                                                   {{sp::system}, systemTruss()},
                                                                   {{patch}, patternTruss()},
                                                                   {{bank}, patternBankTruss()},
                                                                   {{voice}, DX7ii::voiceTruss()},
                                                                   {voiceBank, DX7ii::bankTruss()}});
    t->fetchTransforms()[{sp::system}] = FetchTransform::singleFetch(dumpRequest(Werk::Model::rhythm, VelkorAddress{0}));
    t->fetchTransforms()[{patch}] = patternFetch();
    t->fetchTransforms()[{bank}] = patternBankFetch();

    t->midiOuts() = {{{sp::system}, systemMidiTransform()}, {{patch}, patternMidiTransform()}, {{bank}, patternBankMidiTransform()}};

    // The pattern plays on the synth part's channel as the system settings give it.
    t->midiChannels()[{patch}] = MidiChannelTransform::patch({sp::system}, {voice, channel});
    t->midiChannels()[{voice}] = MidiChannelTransform::basic();

    t->slotTransforms()[{bank}] = MemSlot::Transform::offset(1);
    t->slotTransforms()[voiceBank] = MemSlot::Transform::offset(1);

    t->extraValues()[{patch}] = allOperatorsOn();
    // A switch turned is an edit of the pattern's voice, undone with it.
    for (const auto& [param, value] : allOperatorsOn()) t->undoableExtraValues()[{patch}].push_back(param);
    // A pattern that arrives or is sent whole carries its voice, which the instrument then plays
    // with every operator on: the switches are set so beside the pattern, no edit of it to send
    // or to undo.
    t->commandEffects() = {DX7::operatorsOnForNewVoice({voice, voice, voice})};

    t->patchParts() = {{{voice}, PatchPartTransform::basic(DX7ii::bankTruss(), {}, 1)},
                       {{voice}, PatchPartTransform::basic(patternTruss(), {voice, voice}, 1)},
                       {{voice}, PatchPartTransform::basic(patternBankTruss(), {voice, voice}, 1)}};
    return t;
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& moduleSections() {
  using Item = ModuleTrussSection::Item;
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({Item::channel("Device ID", "Global"), Item::custom("System", {sp::system}, systemController()),
                                 Item::voice("Pattern", {patch}, patternController())}),
      ModuleTrussSection::banks({Item::bank("Pattern Bank", {bank})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::omberly, "DX200", "dx200",
      BasicModuleTrussOptions{
          .sections = moduleSections(),
          .dirMap = SynthPathMap<std::string>{{{sp::system}, "System"},
                                              {{patch}, "Pattern"},
                                              {{bank}, "Pattern Bank"},
                                              {{voice}, "DX7 Patches*"},
                                              {{voice, bank}, "DX7 Bank"}},
          .colorGuide = {"#dfdfcf", "#0084e4", "#e53a37", "#c23d9e"},
          .indexPath = IndexPath{0, 2},
      });
  return truss;
}

}  // namespace Omberly::DX200
