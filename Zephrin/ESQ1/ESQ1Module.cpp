// The ESQ-1 as a module, and the editor and module shape the whole family shares: the channel,
// a voice and a bank of 40, their requests, and the bank's names offered to the voice page's
// program selects.

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "Zephrin/ESQ1/ESQ1.h"

namespace Zephrin::ESQ1 {

using namespace zv;
using namespace zv::sp;

const std::vector<std::string>& colorGuide() {
  static const std::vector<std::string> list{"#b1bfd6", "#d9bf47", "#47bfd9"};
  return list;
}

// The order matters beyond display: makeModuleTruss() points into this list by position.
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, voiceController()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {bank})}),
  };
  return list;
}

// The parameters bankTruss, voiceOut and bankOut hide the namespace's functions of the same names,
// so in this body they mean the caller's arguments. The requests are not parameters: every editor
// built here asks with the same two messages.
std::shared_ptr<const BasicEditorTruss> makeEditorTruss(const std::string& name, const VoiceTrussRef& voice, const BankTrussRef& bankTruss,
                                                        const MidiTransform& voiceOut, const MidiTransform& bankOut) {
  // The three paths given here are the keys for the maps filled below. The object stays modifiable
  // only inside this function, as callers receive it as a pointer to const.
  auto t = std::make_shared<BasicEditorTruss>(name, TrussList{{{global}, ChannelSettingsTruss()}, {{patch}, voice}, {{bank}, bankTruss}});
  // No fetch intent: each request waits for as many bytes as a file of its truss holds.
  t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(voiceRequest());
  t->fetchTransforms()[{bank}] = FetchTransform::singleFetch(bankRequest());
  // These are the caller's transforms, the place where family members with the same requests can
  // differ in what they send.
  t->midiOuts() = {{{patch}, voiceOut}, {{bank}, bankOut}};
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->extraParamOuts() = {{{patch}, ParamOutTransform::bankNames(SynthPath{bank}, SynthPath{patch, sp::name})}};
  return t;
}

std::shared_ptr<const BasicModuleTruss> makeModuleTruss(std::shared_ptr<const BasicEditorTruss> editor, const std::string& model,
                                                        const std::string& id) {
  // Counted from zero as section and item, {0, 1} is the Voice entry of sections(), so moving
  // entries there calls for a change here. The directory map uses the same bank path as the
  // editor.
  return std::make_shared<const BasicModuleTruss>(std::move(editor), Manufacturer::Case::zephrin, model, id,
                                                  BasicModuleTrussOptions{
                                                      .sections = sections(),
                                                      .dirMap = SynthPathMap<std::string>{{{bank}, "Bank*"}},
                                                      .colorGuide = colorGuide(),
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  // Each argument comes from a function that builds its own static on first call, so the result
  // does not depend on the order in which source files are initialised.
  static const auto truss = makeEditorTruss("ESQ-1", voiceTruss(), bankTruss(), voiceOut(), bankOut());
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // Takes the shared editor rather than building a second one, so the module and direct callers of
  // editorTruss() hold the same object.
  static const auto truss = makeModuleTruss(editorTruss(), "ESQ-1", "esq1");
  return truss;
}

}  // namespace Zephrin::ESQ1
