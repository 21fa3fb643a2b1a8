// The Circuit's editor: the part channels, both synth parts and the bank by path, how each is
// fetched and sent, the channel each part plays on, the macro knobs turned on the instrument, and
// the sidebar.

#include <memory>
#include <variant>
#include <vector>

#include "Corvale/Circuit/Circuit.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Corvale::Circuit {

using namespace zv;
using namespace zv::sp;

namespace {

/// A part's channel as the editor holds it; 0 when it is not set.
int circuitPartChannel(const AnySynthEditor& editor, int part) {
  const EditorValue value = editor.value(Global::channel(part));
  if (!value) return 0;
  const int* number = std::get_if<int>(&*value);
  return number ? *number : 0;
}

}  // namespace

std::vector<EditorCommand> macroKnobInput(const MidiMessage& message, const AnySynthEditor& editor) {
  const auto* cc = std::get_if<MidiMessage::CC>(&message.value);
  if (!cc || (cc->number & 0xF8) != 0x50) return {};
  int part = -1;
  // Both parts on one channel: Synth 1 takes the knob.
  if (cc->channel == circuitPartChannel(editor, 0)) part = 0;
  else if (cc->channel == circuitPartChannel(editor, 1)) part = 1;
  if (part < 0) return {};
  // The instrument already has the new level: the editor takes it without sending it back.
  return {EditorCommand::changePatch({patch, i(part)},
                                     PatchChange::paramsChange(SynthPathInts{{{macro, i(cc->number - 80), level}, cc->value}}), false)};
}

const FetchTransform& bankFetch() {
  // Each slot is loaded into Synth 1 and then asked for, so the program change goes on Synth 1's
  // channel: on any other channel the instrument would answer 64 times with the same sound.
  static const auto fetch = FetchTransform::bankFetch(
      ToMidiFn<Bytes>::pgmChange(Global::channel(0), ByteTransform::ident()) + Synth::request(0), 30);
  return fetch;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const auto truss = [] {
    auto t = std::make_shared<BasicEditorTruss>("Circuit", TrussList{
                                                               {{global}, Global::patchTruss()},
                                                               {{patch, i(0)}, Synth::patchTruss()},
                                                               {{patch, i(1)}, Synth::patchTruss()},
                                                               {{bank, patch}, Synth::bankTruss()},
                                                           });
    t->fetchTransforms()[{patch, i(0)}] = FetchTransform::singleFetch(Synth::request(0));
    t->fetchTransforms()[{patch, i(1)}] = FetchTransform::singleFetch(Synth::request(1));
    t->fetchTransforms()[{bank, patch}] = bankFetch();
    t->midiOuts() = {
        {{patch, i(0)}, Synth::midiTransform(0)},
        {{patch, i(1)}, Synth::midiTransform(1)},
        {{bank, patch}, Synth::bankMidiTransform()},
    };
    t->midiChannels()[{patch, i(0)}] = MidiChannelTransform::e(Global::channel(0));
    t->midiChannels()[{patch, i(1)}] = MidiChannelTransform::e(Global::channel(1));
    t->midiInEffects() = {MidiInEffect::make(100, &macroKnobInput)};
    t->slotTransforms()[{bank, patch}] = MemSlot::Transform::offset(1);
    return std::shared_ptr<const BasicEditorTruss>(std::move(t));
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::global(Global::controller(), "Global"),
          ModuleTrussSection::Item::voice("Synth 1", {patch, i(0)}, Synth::controller()),
          ModuleTrussSection::Item::voice("Synth 2", {patch, i(1)}, Synth::controller()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {bank, patch})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::corvale, "Circuit", "circuit",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .dirMap = SynthPathMap<std::string>{{{bank, patch}, "Voice Bank"}},
                                                                         .colorGuide = {"#8733ea", "#f59e33", "#30e5a3", "#4a74f0"},
                                                                     });
  return truss;
}

}  // namespace Corvale::Circuit
