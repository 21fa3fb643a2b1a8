/*
 * Holds the MIDI-map mode of a patch window and turns learning, forgetting and played notes into
 * actions for the module's setup and the MIDI engine. Mode changes all pass through
 * ModeState::set(), which tells the learn subscribers and the shell. That state is shared, so the
 * subscription to the setup can refer to it weakly. The other methods look the setup up when
 * called and leave it alone when there is none.
 */
#include "ZVCore/UI/Windows/PatchWindowModes.h"

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"

namespace zv {

PatchWindowModes::PatchWindowModes(Options options)
    : engine_(options.engine), main_(options.main), module_(std::move(options.module)), path_(std::move(options.path)) {
  // Set before subscribing, since an event may lead to ModeState::set(), which uses the shell.
  modes_->shell = options.shell;
  if (const auto s = setup()) {
    // Switched off anywhere in the program, external control ends learning here too.
    s->output()
        .observeOn(main_)
        .subscribe([weak = std::weak_ptr<ModeState>(modes_), after = std::move(options.enabledChanged)](const MidiMapSetup::Output& out) {
          const auto modes = weak.lock();
          if (!modes) return;
          for (const auto& e : out.events) {
            if (const auto* changed = std::get_if<MidiMapSetup::Event::EnabledChanged>(&e.value)) {
              // Only learning ends with external control; the overview stays open.
              if (!changed->value && modes->mode == MidiMapMode::learn) modes->set(MidiMapMode::off);
              if (after) after();
              // The first such event settles the output, so the callback runs at most once for it.
              return;
            }
          }
        })
        .disposed(disposeBag_);
  }
}

PatchWindowModes::~PatchWindowModes() { disposeBag_.dispose(); }

// A result that is not null also proves that module_ and path_ are set. learnMidiMap() and
// handleLearnControlMessage() rely on this when they dereference them.
std::shared_ptr<MidiMapSetup> PatchWindowModes::setup() const {
  if (!module_ || !path_) return nullptr;
  return module_->midiMapSetup(*path_);
}

bool PatchWindowModes::extMidiEnabled() const {
  const auto s = setup();
  return s && s->state().enabled;
}

void PatchWindowModes::setExtMidiEnabled(bool on) {
  if (!path_) return;
  if (const auto s = setup()) s->handle(MidiMapSetup::Action::setEnabled(on));
  // Ends learning at once instead of waiting for the setup's event, which then finds the mode
  // already off.
  if (!on && modes_->mode == MidiMapMode::learn) setMode(MidiMapMode::off);
}

void PatchWindowModes::ModeState::set(MidiMapMode next) {
  // Written before the subscribers are told, so one that reads mode() in its callback sees the new
  // value.
  mode = next;
  learnModeOn.onNext(next == MidiMapMode::learn);
  if (shell) shell->showMidiMapOverview(next == MidiMapMode::overview);
}

void PatchWindowModes::setMidiMapModeOff() { setMode(MidiMapMode::off); }

void PatchWindowModes::setMidiMapModeLearn() {
  // External control is switched on for learning and stays on when learning ends.
  if (!extMidiEnabled()) setExtMidiEnabled(true);
  setMode(MidiMapMode::learn);
}

void PatchWindowModes::setMidiMapModeOverview() { setMode(MidiMapMode::overview); }

// From the overview this goes to off, not to learn; a second call then starts learning.
void PatchWindowModes::toggleMidiMapLearn() {
  if (modes_->mode == MidiMapMode::off) setMidiMapModeLearn();
  else setMode(MidiMapMode::off);
}

std::optional<SynthPath> PatchWindowModes::handleLearnControlMessage(const MidiControlEvent&) {
  if (modes_->mode != MidiMapMode::learn || !setup() || !module_->synthEditor()) return std::nullopt;
  return module_->synthEditor()->map(*path_);
}

void PatchWindowModes::learnMidiMap(const PatchEditorController& controller) {
  const auto& info = controller.midiMapInfo();
  const auto s = setup();
  if (!info || !s) return;
  MidiMap map;
  map.input = MidiMap::Input{.midiCtrl = info->ctrl, .encoding = MidiMap::Input::Encoding::absCoarse, .range = {0, 127}};
  map.path = info->path;
  // This full range stands when there is no editor, the truss is no PatchTruss or the path has no
  // parameter. A parameter spanning 0 to 63 replaces it with {0, 63}.
  map.outputRange = {0, 127};
  const auto truss = module_->synthEditor() ? module_->synthEditor()->truss(*path_) : nullptr;
  if (const auto* patch = dynamic_cast<const PatchTruss*>(truss.get())) {
    if (const Parm* parm = patch->parm(info->path)) {
      const auto range = parm->span.range();
      map.outputRange = {range.lo, range.hi};
    }
  }
  s->handle(MidiMapSetup::Action::addMap(std::move(map)));
}

void PatchWindowModes::forgetMidiMap(const PatchEditorController& controller) {
  const auto& info = controller.midiMapInfo();
  const auto s = setup();
  if (!info || !s) return;
  // A map is named by controller and path together, the same pair learnMidiMap() stores.
  s->handle(MidiMapSetup::Action::removeMap(info->ctrl, info->path));
}

// Passes on note-ons and note-offs alone; other messages end here. A note that arrives on channel
// 0 for a path on channel 9 leaves on channel 9.
void PatchWindowModes::handleMidi(const MidiMessage& msg) {
  const bool note = std::holds_alternative<MidiMessage::NoteOn>(msg.value) || std::holds_alternative<MidiMessage::NoteOff>(msg.value);
  if (!note || !module_ || !path_ || !module_->synthEditor()) return;
  const auto out = module_->midiOut();
  if (!out) return;
  const SynthEditor& editor = *module_->synthEditor();
  // A window whose object has no channel of its own (the module's settings) plays where the
  // module listens, not on channel 1.
  const auto& rules = editor.editorTruss()->midiChannels();
  const int channel = rules.find(*path_) != rules.end() ? editor.midiChannel(*path_) : editor.basicChannel();
  // Checked before the cast, which would turn -1 into 255.
  if (channel < 0 || channel > 15) return;
  engine_.handle(ZVMidiEngine::Action::sendToDest(*out, msg.channel(static_cast<std::uint8_t>(channel))));
}

}  // namespace zv
