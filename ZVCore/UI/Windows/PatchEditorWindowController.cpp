/*
 * Ties a patch window to its module, path and toolbar, and routes menu, toolbar and MIDI input to
 * the right place. set() must run first: it builds modes_, the state the MIDI-map methods depend
 * on, and then the toolbar. Until then the mode reads as off and the MIDI calls do nothing. The
 * visible toggles come from the hidden toolbar identifiers, and toolbar building, clicks and
 * validation all index that same list. Actions arrive by name through performAction(), which tries
 * the related-bank actions, then the window's own, then the base class.
 */
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"

#include <QAction>
#include <QToolBar>
#include <algorithm>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Pages/PatchEditorFlow.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

namespace {

// validateAction() and respondsToAction() both consult this list, while performAction() has a
// branch of its own for each name. A new mode action has to be added in both places.
const std::vector<std::string> modeActions{"setMidiMapModeOff:", "setMidiMapModeLearn:", "setMidiMapModeOverview:", "toggleMidiMapLearn:"};

}  // namespace

PatchEditorWindowController::PatchEditorWindowController(Options options, ZVMidiEngine& engine)
    : EditorWindowController(std::move(options)), engine_(engine) {}

// Drops the modes, and with them their subscription to the setup, before any other part of the
// window is torn down.
PatchEditorWindowController::~PatchEditorWindowController() { modes_.reset(); }

// These numbers are places in the toolbar template and stay the same whichever toggles are hidden.
// They are not positions in the control on screen, which come from activeToggles().
int PatchEditorWindowController::templateSegment(Toggle toggle) {
  switch (toggle) {
    case Toggle::browser: return 0;
    case Toggle::keys: return 1;
    case Toggle::extMidi: return 2;
  }
  return 0;
}

// The filtered identifiers name what to leave out, so finding one there means hidden.
bool PatchEditorWindowController::hidden(const std::string& identifier) const {
  const auto& ids = filteredToolbarIds();
  return std::find(ids.begin(), ids.end(), identifier) != ids.end();
}

// The order of the pushes fixes the positions on screen. With "keys" hidden the result is
// {browser, extMidi}, so position 1 means extMidi and not keys.
std::vector<PatchEditorWindowController::Toggle> PatchEditorWindowController::activeToggles() const {
  std::vector<Toggle> out;
  if (!hidden("browser")) out.push_back(Toggle::browser);
  if (!hidden("keys")) out.push_back(Toggle::keys);
  if (!hidden("midimap")) out.push_back(Toggle::extMidi);
  return out;
}

bool PatchEditorWindowController::hasKeyboardToggle() const { return !hidden("keys"); }

// The arguments are moved into the base class, so the code after that call has to use
// synthModule() and synthPath() and never the parameters. Each call makes new modes, which start
// in the off mode.
void PatchEditorWindowController::set(std::shared_ptr<SynthModule> module, SynthPath path, IndexPath indexPath) {
  EditorWindowController::set(std::move(module), std::move(path), std::move(indexPath));
  modes_ = std::make_unique<PatchWindowModes>(PatchWindowModes::Options{
      .engine = engine_,
      .main = options().main,
      .module = synthModule(),
      .path = synthPath(),
      .shell = shellController(),
      .enabledChanged = [self = QPointer<PatchEditorWindowController>(this)] {
        // The callback holds the window weakly and does nothing once the window is gone.
        if (self) self->validateToolbar();
      }});
  // Comes after the modes are made, because extMidiEnabled() answers false without them and the
  // toolbar would be validated against that.
  swapToolbar();
  // The observable belongs to the modes just built, so the editor has to be subscribed again on
  // each set(). Editors that are not a MidiLearnController are passed over.
  if (auto* learner = dynamic_cast<MidiLearnController*>(shellController()->editorController()))
    learner->subscribeToMidiLearn(modes_->learnModeOn());
}

std::string PatchEditorWindowController::toolbarIdentifier() const { return windowIdentifier() + "___toolbar"; }

void PatchEditorWindowController::swapToolbar() {
  if (!indexPath() || !synthModule()) return;
  buildToolbar(toolbarIdentifier());
  // With its segment hidden the toolbar offers no way to close the browser, so it is closed here.
  if (hidden("browser")) shellController()->showBrowser(false);
  validateToolbar();
}

std::vector<std::string> PatchEditorWindowController::toolbarIdentifiers() const {
  std::vector<std::string> out;
  const bool noToggles = activeToggles().empty();
  for (const auto& id : EditorWindowController::toolbarIdentifiers()) {
    // The segmented control is left out as a whole when no toggle remains, instead of standing
    // empty in the toolbar.
    if (hidden(id) || (id == "toggles" && noToggles)) continue;
    out.push_back(id);
  }
  return out;
}

// Cuts the template's segmented control down to the active toggles. With keys hidden the control
// gets two segments, and position 1 takes its image and tool tip from template segment 2, extMidi.
void PatchEditorWindowController::toolbarItemMade(ToolbarItem& item, const ToolbarItemTemplate& from) {
  auto* toggles = dynamic_cast<ZVSegmentedControl*>(item.view.data());
  if (item.identifier != "toggles" || !toggles) return;
  const auto active = activeToggles();
  // With equal counts no toggle was filtered out, so the template's segments already stand in the
  // right places.
  if (toggles->segmentCount() == static_cast<int>(active.size())) return;
  toggles->setSegmentCount(static_cast<int>(active.size()));
  for (std::size_t k = 0; k < active.size(); ++k) {
    const auto segment = static_cast<std::size_t>(templateSegment(active[k]));
    const int at = static_cast<int>(k);
    // A template with too few segments gives an empty icon and tool tip instead of a read past its
    // end.
    toggles->setImage(segment < from.segments.size() ? from.segments[segment].image : QIcon(), at);
    toggles->setSegmentToolTip(segment < from.segments.size() ? QString::fromStdString(from.segments[segment].toolTip) : QString(), at);
    toggles->setSegmentWidth(40, at);
  }
}

void PatchEditorWindowController::toggleBrowser(QObject* sender) {
  auto* toggles = dynamic_cast<ZVSegmentedControl*>(sender);
  if (!toggles) return;
  shellController()->showBrowser(toggles->isSelected(toggles->selectedSegment()));
}

// The index is a position among the visible toggles, so it is looked up in activeToggles() and not
// cast to Toggle. A position outside that list is ignored.
void PatchEditorWindowController::toggle(int index, bool on) {
  const auto active = activeToggles();
  if (index < 0 || index >= static_cast<int>(active.size())) return;
  switch (active[static_cast<std::size_t>(index)]) {
    case Toggle::keys: setPlayToggle(on); break;
    case Toggle::browser: shellController()->showBrowser(on); break;
    case Toggle::extMidi: setExtMidiEnabled(on); break;
  }
}

// Copies the real state into the segments, so a change made by a menu or another window shows here
// too.
bool PatchEditorWindowController::validateToggles(ZVSegmentedControl& toggles) {
  const auto active = activeToggles();
  for (std::size_t k = 0; k < active.size(); ++k) {
    const int at = static_cast<int>(k);
    // The control may have fewer segments than there are active toggles; the rest have nowhere to
    // show their state.
    if (at >= toggles.segmentCount()) break;
    switch (active[k]) {
      case Toggle::keys: toggles.setSelected(playToggle(), at); break;
      case Toggle::browser:
        // Without a browser there is no state to show, so the segment is left as it was.
        if (shellController()->browser()) toggles.setSelected(shellController()->isBrowserShown(), at);
        break;
      case Toggle::extMidi: toggles.setSelected(extMidiEnabled(), at); break;
    }
  }
  return true;
}

PatchEditorWindowController::MidiMapMode PatchEditorWindowController::midiMapMode() const {
  return modes_ ? modes_->mode() : MidiMapMode::off;
}

bool PatchEditorWindowController::extMidiEnabled() const { return modes_ && modes_->extMidiEnabled(); }

void PatchEditorWindowController::setExtMidiEnabled(bool on) {
  if (!modes_) return;
  modes_->setExtMidiEnabled(on);
  validateToolbar();
}

void PatchEditorWindowController::setMidiMapModeOff() {
  if (modes_) modes_->setMidiMapModeOff();
}
// Learning may switch external MIDI control on, which a toggle shows, so the toolbar is validated
// again. The off and overview modes leave that switch alone.
void PatchEditorWindowController::setMidiMapModeLearn() {
  if (modes_) modes_->setMidiMapModeLearn();
  validateToolbar();
}
void PatchEditorWindowController::setMidiMapModeOverview() {
  if (modes_) modes_->setMidiMapModeOverview();
}
void PatchEditorWindowController::toggleMidiMapLearn() {
  if (modes_) modes_->toggleMidiMapLearn();
  validateToolbar();
}

// The mode actions depend on a setup being present, whatever the base class would say of them.
bool PatchEditorWindowController::validateAction(const std::string& action) const {
  if (std::find(modeActions.begin(), modeActions.end(), action) != modeActions.end()) return modes_ && modes_->canUseMidiMapModes();
  return EditorWindowController::validateAction(action);
}

// Only the three mode items become checkable. In learn mode the learn item is checked and the off
// and overview items are unchecked; for other actions checked stays empty and the item keeps its
// check state.
void PatchEditorWindowController::validateMenuItem(QAction& item, const std::string& action) const {
  item.setEnabled(validateAction(action));
  const MidiMapMode mode = midiMapMode();
  std::optional<bool> checked;
  if (action == "setMidiMapModeOff:") checked = mode == MidiMapMode::off;
  else if (action == "setMidiMapModeLearn:") checked = mode == MidiMapMode::learn;
  else if (action == "setMidiMapModeOverview:") checked = mode == MidiMapMode::overview;
  if (!checked) return;
  item.setCheckable(true);
  item.setChecked(*checked);
}

std::optional<SynthPath> PatchEditorWindowController::handleLearnControlMessage(const MidiControlEvent& event) {
  if (!modes_) return std::nullopt;
  auto skip = modes_->handleLearnControlMessage(event);
  // No path means the window is not learning or has no setup or editor, so the focused control
  // must not be bound.
  if (!skip) return std::nullopt;
  // The focused control may be a part of a labelled control (its value field, say).
  for (QWidget* w = window()->focusWidget(); w; w = w->parentWidget()) {
    if (auto* control = dynamic_cast<ZVLabeledControl*>(w)) {
      control->bindToMidiControl(event.ctrl);
      // Ends at the nearest labelled control, so that one enclosing it is not bound as well.
      break;
    }
  }
  return skip;
}

void PatchEditorWindowController::handleMidi(const MidiMessage& msg) {
  if (modes_) modes_->handleMidi(msg);
}

// A field or control that already has the focus keeps it; the shell's view gets it only when the
// focus is nowhere or on the window itself.
void PatchEditorWindowController::didBecomeKey() {
  EditorWindowController::didBecomeKey();
  QWidget* focus = window()->focusWidget();
  // The shell takes the keys, so the computer keyboard plays the panel.
  if (!focus || focus == window()) shellController()->view()->setFocus();
}

// Objects that are not patches are ignored, as is a window without an editor or path.
void PatchEditorWindowController::replaceZevudedov(std::shared_ptr<AnyZevudedov> object) {
  auto patch = std::dynamic_pointer_cast<AnySysexPatch>(object);
  auto* editor = synthEditor();
  if (!patch || !editor || !synthPath()) return;
  editor->changePatch(*synthPath(), PatchChange::replace(std::move(patch), newSend()), true);
}

void PatchEditorWindowController::relatedBankSelected(QObject* sender) {
  if (auto* selection = dynamic_cast<RelatedBankSelection*>(sender)) offerMoveToBanksFolder(selection->url, selection->truss);
}

// Has to agree with performAction(): a name accepted here needs a branch there or in the base
// class.
bool PatchEditorWindowController::respondsToAction(const std::string& action) const {
  return RelatedBankResponder::takes(action) || action == "learnMidiMap:" || action == "forgetMidiMap:" || action == "toggleKeys:" ||
         action == "toggleBrowser:" || std::find(modeActions.begin(), modeActions.end(), action) != modeActions.end() ||
         EditorWindowController::respondsToAction(action);
}

void PatchEditorWindowController::performAction(const std::string& action, QObject* sender) {
  if (RelatedBankResponder::perform(action, sender)) return;
  if (action == "learnMidiMap:" || action == "forgetMidiMap:") {
    // Learning and forgetting read the control and path from the page, so the sender must be the
    // page itself.
    auto* page = dynamic_cast<PatchEditorController*>(sender);
    if (!page || !modes_) return;
    if (action == "learnMidiMap:") modes_->learnMidiMap(*page);
    else modes_->forgetMidiMap(*page);
  } else if (action == "toggleKeys:") {
    toggleKeys();
  } else if (action == "toggleBrowser:") {
    toggleBrowser(sender);
  } else if (action == "setMidiMapModeOff:") {
    setMidiMapModeOff();
  } else if (action == "setMidiMapModeLearn:") {
    setMidiMapModeLearn();
  } else if (action == "setMidiMapModeOverview:") {
    setMidiMapModeOverview();
  } else if (action == "toggleMidiMapLearn:") {
    toggleMidiMapLearn();
  } else {
    EditorWindowController::performAction(action, sender);
  }
}

}  // namespace zv
