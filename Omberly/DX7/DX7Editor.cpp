#include <cstdint>
#include <memory>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7VoiceMidi.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::DX7 {

using namespace zv;
using namespace zv::sp;

// The operator switches are not in the voice body, so the editor keeps them beside it; a
// voice sent whole is heard with every operator sounding, whatever was muted while the
// previous one was edited, as the instrument turns them all on when it takes a voice.

SynthPathMap<int> allOperatorsOn(const SynthPath& prefix) {
  SynthPathMap<int> values;
  for (int k = 0; k < 6; ++k) values[prefix + SynthPath{op, i(k), on}] = 1;
  return values;
}

std::vector<SynthPath> operatorSwitches(const SynthPath& prefix) {
  std::vector<SynthPath> paths;
  for (const auto& [path, value] : allOperatorsOn(prefix)) paths.push_back(path);
  return paths;
}

// The shared push-or-replace effect answers with a change of the voice's own values, and the
// switches are not among them: they are reset where the editor keeps them. Only a voice the
// instrument receives resets its switches: one it sent (a fetch, its own dump) leaves them as
// they were there, and so here.
EditorCommandEffect operatorsOnForNewVoice(const SynthPath& prefix) {
  return EditorCommandEffect::multi([values = allOperatorsOn(prefix)](const EditorCommand& command) {
    const auto* c = command.get<EditorCommand::ChangePatch>();
    if (!c || c->path != SynthPath{patch} || !c->transmit) return EditorCommands{};
    if (!c->change.get<PatchChange::Replace>() && !c->change.get<PatchChange::Push>()) return EditorCommands{};
    return EditorCommands{EditorCommand::setExtraMulti({patch}, values)};
  });
}

Bytes fetchRequest(int channel, std::uint8_t format) { return fetchRequestBytes(channel, {format}); }

std::shared_ptr<const EditorTruss> editorTruss() {
  auto t = std::make_shared<BasicEditorTruss>(
      "DX7", TrussList{{{global}, ChannelSettingsTruss()}, {{patch}, Voice::patchTruss()}, {{bank}, Voice::bankTruss()}});

  t->fetchTransforms()[{patch}] =
      FetchTransform::truss(EditorValueTransform::basicChannel(0), [](int ch) { return fetchRequest(ch, 0x00); });
  t->fetchTransforms()[{bank}] =
      FetchTransform::truss(EditorValueTransform::basicChannel(0), [](int ch) { return fetchRequest(ch, 0x09); });

  t->midiOuts() = {{{patch}, Voice::midiTransform()}, {{bank}, Voice::bankMidiTransform()}};
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();

  t->extraValues()[{patch}] = allOperatorsOn({});
  t->undoableExtraValues()[{patch}] = operatorSwitches({});
  t->commandEffects() = {operatorsOnForNewVoice({})};
  return t;
}

}  // namespace Omberly::DX7
