// The section edit menu of a page (copy, paste, initialise, randomise, custom items) and MIDI
// learn.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <nlohmann/json.hpp>

#include "ZVAPI/Pages/EditMenuEntries.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"

namespace zv {

namespace {

// A pasted section is at most this many values: more is not a section of any page.
constexpr std::size_t maxPastedValues = 4096;

// Opens the menu on a press of the secondary button.
class SecondaryClickRecognizer : public QObject {
 public:
  // The view is the parent, so Qt destroys the recognizer along with it and nobody else has to
  // keep it.
  SecondaryClickRecognizer(QWidget* view, std::function<void(QPoint)> handler) : QObject(view), handler_(std::move(handler)) {
    view->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() == Qt::RightButton) {
        // The position is in the watched view's own coordinates, which is what showMenu maps to
        // the screen.
        handler_(press->position().toPoint());
        // Consumed, so the view does not also act on the press.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QPoint)> handler_;
};

}  // namespace

// ---- Bundles and triggers ----

void PatchEditorController::addEditMenuBundle(QWidget* view, EditMenuBundle bundle) {
  // Keyed by view: a second bundle for the same view replaces the first.
  editMenuBundles_[view] = std::move(bundle);
  addMenuGestures(view);
}

void PatchEditorController::addMenuGestures(QWidget* view) {
  if (menuGesturesAdded_) return;
  menuGesturesAdded_ = true;
  QPointer<PatchEditorController> self(this);
  // Both are guarded because the handlers below may be called when either the page or the view has
  // gone.
  QPointer<QWidget> target(view);
  if (auto* control = dynamic_cast<ZVBaseControl*>(view)) {
    control->setTarget(this);
    control->setAction("showMenu:");
  } else if (auto* button = qobject_cast<QAbstractButton*>(view)) {
    // A push button that stands for a menu opens it when clicked, as a control does: at the
    // pointer, or in its middle when the keyboard pressed it.
    QObject::connect(button, &QAbstractButton::clicked, this, [self, target] {
      if (!self || !target) return;
      // The click signal does not say what caused it, so the pointer decides. On an 80 by 24
      // button, a pointer at (10, 5) opens the menu there; one at (300, 5) lies outside, so the
      // menu opens at the middle, (40, 12).
      const QPoint at = target->mapFromGlobal(QCursor::pos());
      self->showMenu(target, target->rect().contains(at) ? MenuTrigger::pointer(at) : MenuTrigger::key());
    });
  }
  // Shared by the secondary button and the control-click, which both open the menu where the press
  // was.
  auto handler = [self, target](QPoint at) {
    if (self && target) self->showMenu(target, MenuTrigger::pointer(at));
  };
  new SecondaryClickRecognizer(view, handler);
  new ControlClickGestureRecognizer(view, handler);
}

PatchEditorController::EditMenuBundle* PatchEditorController::bundleFor(QWidget* view) {
  auto it = editMenuBundles_.find(view);
  return it == editMenuBundles_.end() ? nullptr : &it->second;
}

// The section that menu actions work on: that of the view which last opened the menu, or of the
// focused widget if there is no such view. Null when that view has no bundle, so callers must
// check.
const PatchEditorController::EditMenuBundle* PatchEditorController::currentEditMenuBundle() const {
  const QWidget* v = menuTriggerControl_ ? menuTriggerControl_.data() : QApplication::focusWidget();
  if (!v) return nullptr;
  auto it = editMenuBundles_.find(v);
  return it == editMenuBundles_.end() ? nullptr : &it->second;
}

BasicSysexEditorMenu* PatchEditorController::lastMenu() const { return dynamic_cast<BasicSysexEditorMenu*>(lastMenu_.data()); }

// Builds a fresh menu for the view and opens it where the trigger says. The trigger view is
// recorded first, because the bundle lookup and isEnabled both depend on it.
void PatchEditorController::showMenu(QWidget* view, MenuTrigger trigger) {
  menuTriggerControl_ = view;
  dismissPresented();
  // Deleted later, not at once, since this call may come from within the old menu's own event
  // handling.
  if (lastMenu_) lastMenu_->deleteLater();
  auto* menu = new BasicSysexEditorMenu(view);
  lastMenu_ = menu;
  const auto* bundle = currentEditMenuBundle();
  std::vector<std::string> extraTitles;
  for (const auto& [title, block] : extraMenuItems_) extraTitles.push_back(title);
  // The extra items are there whether or not the view has a section of its own.
  const auto entries = editMenuEntries(bundle && !bundle->pasteboardType.empty(), bundle && bundle->initialize, bundle && bundle->randomize,
                                       extraTitles);
  QPointer<PatchEditorController> self(this);
  for (const auto& entry : entries) {
    QAction* item = menu->addAction(QString::fromStdString(entry.title));
    // Decided once, as the menu is built; a pasteboard that changes while it is open does not
    // alter the entry.
    item->setEnabled(isEnabled(entry.action));
    // The menu is the context object, so the connection ends with the menu and the captured
    // pointer cannot dangle.
    QObject::connect(item, &QAction::triggered, menu, [self, action = entry.action, menu] {
      if (self) self->performAction(action, menu);
    });
  }
  switch (trigger.kind) {
    // The menu is built and kept as the last one, but not opened.
    case MenuTrigger::Kind::none:
      return;
    case MenuTrigger::Kind::key:
      menu->popup(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2)));
      return;
    case MenuTrigger::Kind::pointer:
      menu->popup(view->mapToGlobal(trigger.position));
      return;
  }
}

// Items past the limit are dropped silently. An item's position in the list is the number
// customAction takes.
void PatchEditorController::addExtraMenuItem(const std::string& title, std::function<void()> block) {
  if (extraMenuItems_.size() >= maxEditMenuExtraItems) return;
  extraMenuItems_.emplace_back(title, std::move(block));
}

void PatchEditorController::customAction(int k) {
  // The sign is tested before the cast, since -1 as an unsigned size would be a huge number.
  if (k < 0 || static_cast<std::size_t>(k) >= extraMenuItems_.size()) return;
  // Copied, so the block survives its own run even if it changes the list of items.
  const auto block = extraMenuItems_[static_cast<std::size_t>(k)].second;
  if (block) block();
}

bool PatchEditorController::isEnabled(const std::string& action) const {
  const auto* bundle = currentEditMenuBundle();
  if (action == "copy:") return bundle && !bundle->pasteboardType.empty();
  if (action == "paste:") return bundle && !bundle->pasteboardType.empty() && pasteboardData(bundle->pasteboardType).has_value();
  // True without a look at the bundle: these entries are added only when the bundle has the
  // function, and the methods check again.
  if (action == "randomize:" || action == "initialize:") return true;
  // A prefix test, so the number after the name does not matter here. Unknown actions are
  // disabled.
  return action.rfind("customAction", 0) == 0;
}

// ---- Copy and paste ----

void PatchEditorController::copyToPasteboard() {
  const auto* bundle = currentEditMenuBundle();
  if (!bundle) return;
  const auto& state = flow_->value().first.ctrl();
  // A value the page does not know is copied as null, so a paste leaves that parameter alone.
  nlohmann::json values = nlohmann::json::array();
  // Position alone ties a value to its path, so nothing may be left out: three paths holding 64,
  // unknown and 3 are copied as [64,null,3].
  for (const auto& v : PatchControllerEffect::EditMenu::copyValues(bundle->paths(), state)) {
    if (v) {
      values.push_back(*v);
    } else {
      values.push_back(nullptr);
    }
  }
  setPasteboardData(QByteArray::fromStdString(values.dump()), bundle->pasteboardType);
}

// Reads the pasteboard back as values for the current section. The text may come from elsewhere,
// so it is accepted whole or not at all: nothing is returned without a bundle or data, or when any
// entry is neither null nor an int.
std::optional<SynthPathInts> PatchEditorController::pasteboardValues() const {
  const auto* bundle = currentEditMenuBundle();
  if (!bundle) return std::nullopt;
  const auto data = pasteboardData(bundle->pasteboardType);
  if (!data) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which the array test below turns
  // away.
  const auto parsed = nlohmann::json::parse(data->toStdString(), nullptr, false);
  if (!parsed.is_array() || parsed.size() > maxPastedValues) return std::nullopt;
  std::vector<std::optional<int>> values;
  for (const auto& v : parsed) {
    if (v.is_null()) {
      // An empty place keeps the later values in step with their paths.
      values.emplace_back();
      continue;
    }
    // Compared as long long before narrowing: 3000000000 is an integer but does not fit an int,
    // and would otherwise arrive as another number.
    const bool isInt = (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
                        v.get<long long>() <= std::numeric_limits<int>::max());
    if (!isInt) return std::nullopt;
    values.emplace_back(v.get<int>());
  }
  // The paths are those of the section now, so values copied at one index land on the paths of the
  // index being shown.
  return PatchControllerEffect::EditMenu::copiedValuesTree(bundle->paths(), values);
}

void PatchEditorController::pasteFromPasteboard() {
  const auto* bundle = currentEditMenuBundle();
  if (!bundle) return;
  auto values = pasteboardValues();
  if (!values) return;
  auto [state, controls] = latestState();
  // The bundle's transform has the last word on what is written; the raw pasteboard values are
  // only its input.
  send(PatchChange::paramsChange(bundle->pasteTransform(*values, state, controls)));
}

void PatchEditorController::initialize() {
  const auto* bundle = currentEditMenuBundle();
  if (!bundle || !bundle->initialize) return;
  const auto paths = bundle->paths();
  // The values must come in the order of the paths, as the two lists are joined by position.
  send(PatchChange::params(paths, bundle->initialize()));
}

void PatchEditorController::randomize() {
  const auto* bundle = currentEditMenuBundle();
  if (!bundle || !bundle->randomize) return;
  const auto paths = bundle->paths();
  send(PatchChange::params(paths, bundle->randomize()));
}

// ---- MIDI learn ----

void PatchEditorController::subscribeToMidiLearn(const Observable<bool>& learn) {
  // The block captures the relay, not the page, so it needs no guard. Storing the subscription
  // replaces the one from an earlier call.
  midiLearnSubscription_ = learn.subscribe([relay = midiLearnOn_](const bool& on) { relay->onNext(on); });
  passMidiLearnToChildren(*this, learn);
}

// Sets up two reactions: the mode itself is passed to each control that has a change block, and
// the shown maps are renewed on a new state or mode.
void PatchEditorController::observeMidiLearn() {
  QPointer<PatchEditorController> self(this);
  midiLearnOn_
      ->subscribe([self](const bool& on) {
        if (!self) return;
        for (const auto& [control, block] : self->controlChangeBlocks_) const_cast<ZVLabeledControl*>(control)->setMidiLearnOn(on);
      })
      .disposed(disposeBag_);
  // The shown maps follow the latest state and mode, whichever of them changed.
  flow_->asObservable()
      .combineLatest(midiLearnOn_->asObservable(), [](const PatchEditorFlowValue& v, bool on) { return std::make_pair(v.first, on); })
      .subscribe([self](const std::pair<PatchEditorState, bool>& both) {
        // With the mode off nothing is worked out, which spares each control a trial run on every
        // state change.
        if (self && both.second) self->refreshMidiLearn(both.first);
      })
      .disposed(disposeBag_);
}

// Shows on each control the MIDI input mapped to the parameter it edits. A control without a path
// or a map gets an empty value, which clears what it showed before.
void PatchEditorController::refreshMidiLearn(const PatchEditorState& state) {
  const auto maps = state.midiMapSetup->allMaps();
  for (const auto& [control, block] : controlChangeBlocks_) {
    auto* ctrl = const_cast<ZVLabeledControl*>(control);
    std::optional<MidiControl> shown;
    if (auto path = midiMapPath(*control, state.ctrl())) {
      for (const auto& map : maps) {
        if (map.path == *path) {
          // The first map for a path wins.
          shown = map.input.midiCtrl;
          break;
        }
      }
    }
    ctrl->setMidiCtrl(shown);
  }
}

// Finds which parameter a control edits by running its change block and looking at the parameter
// changes it answers with. Of each such change the first path counts, and a later change overrides
// an earlier one. No path means there is nothing to map.
std::optional<SynthPath> PatchEditorController::midiMapPath(const ZVLabeledControl& control, const PatchControllerState& state) const {
  auto it = controlChangeBlocks_.find(&control);
  if (it == controlChangeBlocks_.end()) return std::nullopt;
  std::optional<SynthPath> path;
  // A trial run: the answer is read, never applied.
  for (const auto& change : it->second(state, controlValues_)) {
    if (const auto* c = change.get<PatchControllerAttrChange::PatchChangeRequest>()) {
      if (const auto* params = c->change.get<PatchChange::ParamsChange>()) {
        // A plain request is relative to the page, so the prefix is put on; the unprefixed kind
        // below already carries its full path.
        if (auto first = params->values.first()) path = state.prefixTransform(first->first);
      }
    } else if (const auto* u = change.get<PatchControllerAttrChange::UnprefixedPatchChange>()) {
      if (const auto* params = u->change.get<PatchChange::ParamsChange>()) {
        if (auto first = params->values.first()) path = first->first;
      }
    }
  }
  return path;
}

void PatchEditorController::bindToMidiControl(ZVLabeledControl& control) {
  const auto& state = flow_->value().first.ctrl();
  if (!control.midiCtrl() || !hasControlChangeBlock(control)) return;
  auto path = midiMapPath(control, state);
  if (!path) return;
  // Filled in before the action goes out, so that whatever answers it can read the control and
  // path from here.
  midiMapInfo_ = MidiMapInfo{*control.midiCtrl(), *path};
  ActionDispatch::sendAction("learnMidiMap:", nullptr, this, view());
}

// Delete or Backspace asks to forget the focused control's map. True means the key was taken, and
// other keys are left to be handled elsewhere.
bool PatchEditorController::keyDown(QKeyEvent& event) {
  if (event.key() != Qt::Key_Delete && event.key() != Qt::Key_Backspace) return false;
  // Taken whether or not there is a map to forget.
  auto* control = dynamic_cast<ZVLabeledControl*>(QApplication::focusWidget());
  if (!control || !control->midiCtrl() || !hasControlChangeBlock(*control)) return true;
  auto path = midiMapPath(*control, flow_->value().first.ctrl());
  if (!path) return true;
  // The same pair as for learning; the action's name alone tells the two requests apart.
  midiMapInfo_ = MidiMapInfo{*control->midiCtrl(), *path};
  ActionDispatch::sendAction("forgetMidiMap:", nullptr, this, view());
  return true;
}

}  // namespace zv
