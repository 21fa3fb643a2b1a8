// The four-operator modules: each model's sidebar, folders and colours over its editor.

#include <memory>
#include <string>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Omberly {

using namespace zv;
using namespace zv::sp;
using SectionItem = ModuleTrussSection::Item;

namespace {

// All four models are given the TX81Z's directory map, so the DX100 and DX21 also carry entries
// for tunings and performances that their sections do not offer. The lists are taken by value:
// callers pass their shared statics, which are copied, and only the copies are moved on.
std::shared_ptr<const BasicModuleTruss> makeModule(std::shared_ptr<const EditorTruss> editor, const std::string& model,
                                                   const std::string& subid, std::vector<ModuleTrussSection> sections,
                                                   std::vector<std::string> colours) {
  return std::make_shared<const BasicModuleTruss>(std::move(editor), Manufacturer::Case::omberly, model, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = std::move(sections),
                                                      .dirMap = TX81Z::Module::dirMap(),
                                                      .colorGuide = std::move(colours),
                                                  });
}

// The TX81Z and the DX11 share the layout of their sidebar: only the pages differ.
std::vector<ModuleTrussSection> fullSections(PatchController voicePage, PatchController perfPage) {
  // The micro pages are built here because they need nothing from the model, while the voice and
  // performance pages come from the caller. The performance bank sits at a path below the voice
  // bank's, so the two are told apart by the whole path and not by its first element.
  return {
      ModuleTrussSection::first({
          SectionItem::channel("MIDI Channel", "Global"),
          SectionItem::voice("Voice", {patch}, std::move(voicePage)),
          SectionItem::perf("Performance", {perf}, std::move(perfPage)),
          SectionItem::voice("Micro Oct", {micro, octave}, Op4::Micro::octaveController()),
          SectionItem::voice("Micro Full", {micro, key}, Op4::Micro::fullController()),
      }),
      ModuleTrussSection::banks({SectionItem::bank("Voice Bank", {bank}), SectionItem::bank("Perf Bank", {bank, perf})}),
      ModuleTrussSection::backup(),
  };
}

// For the models with neither performances nor micro tuning; it also leaves out the backup
// section.
std::vector<ModuleTrussSection> voiceOnlySections(PatchController voicePage) {
  return {
      ModuleTrussSection::first({SectionItem::channel("MIDI Channel", "Global"), SectionItem::voice("Voice", {patch}, std::move(voicePage))}),
      ModuleTrussSection::banks({SectionItem::bank("Voice Bank", {bank})}),
  };
}

}  // namespace

namespace TX81Z::Module {

const SynthPathMap<std::string>& dirMap() {
  // The paths must stay equal to those used in the sections. The single voice and the single
  // performance have no entry here.
  static const SynthPathMap<std::string> map{
      {{bank}, "Voice Bank"},
      {{micro, octave}, "Micro Octave*"},
      {{micro, key}, "Micro Full*"},
      {{bank, perf}, "Perf Bank"},
  };
  return map;
}

const std::vector<ModuleTrussSection>& sections() {
  // The page functions build a new description on each call, so the static keeps one list for the
  // sidebar and the module alike.
  static const auto list = fullSections(Voice::Controller::controller(), perfController(presetVoiceNames()));
  return list;
}

const std::vector<std::string>& colorGuide() {
  static const std::vector<std::string> colours{"#a2cd50", "#f93d31", "#00d053"};
  return colours;
}

const std::shared_ptr<const BasicModuleTruss>& truss() {
  // The first call also builds the editor, the sections and the colours, as each is a function
  // that fills its own static; no other set-up order is needed.
  static const auto module = makeModule(editorTruss(), "TX81Z", "tx81z", sections(), colorGuide());
  return module;
}

}  // namespace TX81Z::Module

namespace DX11::Module {

const std::vector<ModuleTrussSection>& sections() {
  // The performance page is the TX81Z's, but the unqualified presetVoiceNames resolves to the
  // DX11's, so its voice choices show this model's presets.
  static const auto list = fullSections(voiceController(), TX81Z::perfController(presetVoiceNames()));
  return list;
}

const std::vector<std::string>& colorGuide() {
  // These are the same three colours as the DX100's, held in a separate list: a change to one has
  // to be repeated in the other to keep the models alike.
  static const std::vector<std::string> colours{"#ca5e07", "#07afca", "#fa925f"};
  return colours;
}

const std::shared_ptr<const BasicModuleTruss>& truss() {
  static const auto module = makeModule(editorTruss(), "DX11", "dx11", sections(), colorGuide());
  return module;
}

}  // namespace DX11::Module

namespace DX100::Module {

const std::vector<ModuleTrussSection>& sections() {
  // Inside this namespace the name resolves to the DX100's own voice page, although the TX81Z code
  // uses the same spelling for a different one.
  static const auto list = voiceOnlySections(Voice::Controller::controller());
  return list;
}

const std::vector<std::string>& colorGuide() {
  // The DX21 module reads this list too, so an edit here recolours both models.
  static const std::vector<std::string> colours{"#ca5e07", "#07afca", "#fa925f"};
  return colours;
}

const std::shared_ptr<const BasicModuleTruss>& truss() {
  static const auto module = makeModule(editorTruss(), "DX100", "dx100", sections(), colorGuide());
  return module;
}

}  // namespace DX100::Module

namespace DX21::Module {

const std::vector<ModuleTrussSection>& sections() {
  // The sidebar matches the DX100's in layout; only the voice page differs.
  static const auto list = voiceOnlySections(voiceController());
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& truss() {
  // The DX21 has no colour list of its own and borrows the DX100's through its function, which
  // builds the list if the DX100 module has not been used yet.
  static const auto module = makeModule(editorTruss(), "DX21", "dx21", sections(), DX100::Module::colorGuide());
  return module;
}

}  // namespace DX21::Module
}  // namespace Omberly
