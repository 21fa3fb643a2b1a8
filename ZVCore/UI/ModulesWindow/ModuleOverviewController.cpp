/*
 * Builds the detail pane for one module and keeps it in step with the module manager and the MIDI
 * engine. setUUID() feeds uuid_; joined with the manager's output it becomes state_, which drives
 * the title, the checkbox and the colours. state_ joined with the engine's output becomes
 * stateWithMidi_, which fills the two port menus. User input goes the other way: a handler reads
 * uuid_ and sends an action to the manager. The widgets exist once view() has run loadView(), so
 * methods that may run earlier call view() or an accessor first.
 */
#include "ZVCore/UI/ModulesWindow/ModuleOverviewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ModulesWindow/ModuleSectionsController.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ModuleOverviewController::ModuleOverviewController(const ModulesWindowServices& services) : services_(services) {}

ModuleOverviewController::~ModuleOverviewController() = default;

QWidget* ModuleOverviewController::loadView() {
  auto* view = new QWidget;
  view->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(view);
  layout->setContentsMargins(0, 20, 0, 0);
  layout->setSpacing(14);

  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(20, 0, 20, 0);
  titleRow->setSpacing(10);
  identityDot_ = new ZVLayerView;
  identityDot_->setFixedSize(14, 14);
  // Half the 14-pixel side as radius makes the dot a circle.
  setCornerRadius(identityDot_, 7);
  titleTextField_ = new ScalingTextField;
  titleTextField_->setMaxFontSize(25);
  titleTextField_->setFrame(false);
  titleTextField_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setCornerRadius(titleTextField_, 6);
  titleTextField_->setMinimumHeight(36);
  enabledCheckbox_ = new QCheckBox("Enabled");
  titleRow->addWidget(identityDot_);
  titleRow->addWidget(titleTextField_, 1);
  titleRow->addWidget(enabledCheckbox_);
  layout->addLayout(titleRow);

  auto* ports = new QGridLayout;
  ports->setContentsMargins(20, 0, 20, 0);
  ports->setHorizontalSpacing(10);
  ports->setVerticalSpacing(8);
  midiInLabel_ = new QLabel("MIDI In");
  midiOutLabel_ = new QLabel("MIDI Out");
  midiInMenu_ = new QComboBox;
  midiOutMenu_ = new QComboBox;
  midiInMenu_->setMinimumWidth(200);
  midiOutMenu_->setMinimumWidth(200);
  ports->addWidget(midiInLabel_, 0, 0);
  ports->addWidget(midiInMenu_, 0, 1);
  ports->addWidget(midiOutLabel_, 1, 0);
  ports->addWidget(midiOutMenu_, 1, 1);
  // The empty third column takes the spare width, so the labels and menus stay together on the
  // left.
  ports->setColumnStretch(2, 1);
  layout->addLayout(ports);

  sections_ = new ModuleSectionsController(services_);
  addChild(sections_);
  // Stretch 1 gives the grid the height that the title and the ports leave over.
  layout->addWidget(sections_->view(), 1);
  return view;
}

// The comma operator runs view() first, so loadView() has filled the pointer before data() reads
// it.
QComboBox* ModuleOverviewController::midiInMenu() { return view(), midiInMenu_.data(); }
QComboBox* ModuleOverviewController::midiOutMenu() { return view(), midiOutMenu_.data(); }
QCheckBox* ModuleOverviewController::enabledCheckbox() { return view(), enabledCheckbox_.data(); }
ScalingTextField* ModuleOverviewController::titleTextField() { return view(), titleTextField_.data(); }

void ModuleOverviewController::viewDidLoad() {
  // A value may come through the main executor after the controller has gone; the QPointer is null
  // by then and the value is dropped.
  QPointer<ModuleOverviewController> self(this);
  uuid_.asObservable()
      .combineLatest(services_.moduleManager.output(),
                     [](const std::optional<std::string>& uuid, const SynthModuleManager::Output& output) {
                       return std::optional<State>(State{uuid, output});
                     })
      .observeOn(services_.main)
      .subscribe([self](const std::optional<State>& value) {
        if (self) self->state_.onNext(value);
      })
      .disposed(disposeBag_);
  state_.subscribe([self](const std::optional<State>& value) {
          if (self) self->show(value);
        })
      .disposed(disposeBag_);
  // Joining with state_ fills the menus again both when the engine's ports change and when the
  // manager reports another choice of port.
  state_.asObservable()
      .combineLatest(services_.midiEngine.latest(),
                     [](const std::optional<State>& state, const ZVMidiEngine::Output& engine) {
                       return std::optional<StateWithMidi>(StateWithMidi{state, engine.state});
                     })
      .observeOn(services_.main)
      .subscribe([self](const std::optional<StateWithMidi>& value) {
        if (self) self->stateWithMidi_.onNext(value);
      })
      .disposed(disposeBag_);
  stateWithMidi_.subscribe([self](const std::optional<StateWithMidi>& value) {
                  if (self && value) self->updateMidiMenus(*value);
                })
      .disposed(disposeBag_);
  const auto stateStream = state_.asObservable();
  // The cast passes over other kinds of child. The grid gets the stream itself, not a value, so it
  // follows later modules without being told again.
  addChildBlock("setModuleUUID", [stateStream](ViewController& child) {
    if (auto* sections = dynamic_cast<ModuleSectionsController*>(&child)) sections->setState(stateStream);
  });

  // setChecked() does not emit clicked and setCurrentIndex() does not emit activated, so showing a
  // new state in update() or updateMidiMenus() sends no action back to the manager.
  QObject::connect(enabledCheckbox_, &QCheckBox::clicked, this, [this] { setEnabledFromCheckbox(); });
  QObject::connect(midiInMenu_, &QComboBox::activated, this, [this](int index) { setMidiIn(index); });
  QObject::connect(midiOutMenu_, &QComboBox::activated, this, [this](int index) { setMidiOut(index); });
  // Return ends the editing; the name goes when editing ends, however it ends.
  QObject::connect(titleTextField_, &QLineEdit::returnPressed, this, [this] { titleTextField_->clearFocus(); });
  // Return can raise editingFinished twice, once through clearFocus() and once for the key itself;
  // nameCommitted_ lets the first through and stops the second.
  QObject::connect(titleTextField_, &QLineEdit::editingFinished, this, [this] { commitName(); });
  // setText() does not emit textEdited, so a name put in by update() does not count as editing.
  QObject::connect(titleTextField_, &QLineEdit::textEdited, this, [this] { nameCommitted_ = false; });
  titleTextField_->installEventFilter(this);
}

bool ModuleOverviewController::eventFilter(QObject* watched, QEvent* event) {
  // Only a live field gains focus; the type is asked first, as the filter also sees the field's
  // own destruction.
  if (event->type() == QEvent::FocusIn && watched == titleTextField_) nameCommitted_ = false;
  return ViewController::eventFilter(watched, event);
}

// The subject keeps its latest value, so a uuid set before the view is loaded is still seen when
// viewDidLoad() subscribes. With no uuid the pane keeps what it showed, but its handlers send
// nothing.
void ModuleOverviewController::setUUID(std::optional<std::string> uuid) { uuid_.onNext(std::move(uuid)); }

void ModuleOverviewController::show(const std::optional<State>& value) {
  if (!value || !value->uuid) return;
  const auto truss = value->output.state.moduleProviderForUUID(*value->uuid);
  if (!truss) return;
  colorManager_ = std::make_shared<RxColorManager>(*truss);
  set(colorManager_);
  // The item points into the value's own list, so it is good for this call; update() does not keep
  // it.
  update(value->moduleItem());
}

void ModuleOverviewController::update(const SynthModuleItem* item) {
  if (!item) return;
  titleTextField()->setText(QString::fromStdString(item->name));
  enabledCheckbox()->setChecked(item->enabled);
}

// Rebuilds both menus, then selects by port id, not by position. With sources 5 and 9 the items
// carry 0, 5 and 9: a module on port 9 gets index 2, one with no port gets index 0, and one on a
// missing port 7 gets -1 from findData().
void ModuleOverviewController::updateMidiMenus(const StateWithMidi& value) {
  auto fillMenu = [](QComboBox* menu, const std::vector<ZVMidiEngine::Endpoint>* endpoints) {
    menu->clear();
    menu->addItem("-off-", 0);
    if (!endpoints) return;
    for (const auto& endpoint : *endpoints) menu->addItem(QString::fromStdString(endpoint.name), endpoint.id);
  };
  const auto& engine = value.midiEngineState;
  fillMenu(midiInMenu(), engine ? &engine->sources : nullptr);
  fillMenu(midiOutMenu(), engine ? &engine->destinations : nullptr);
  // Without a module both menus rest on "-off-", as QComboBox selects the first item added to an
  // empty menu.
  if (!value.state || !value.state->uuid) return;
  const auto& managerState = value.state->output.state;
  // A port that is gone has no item: the menu then shows no choice.
  midiInMenu_->setCurrentIndex(midiInMenu_->findData(managerState.midiIn(*value.state->uuid).value_or(0)));
  midiOutMenu_->setCurrentIndex(midiOutMenu_->findData(managerState.midiOut(*value.state->uuid).value_or(0)));
}

// The box has already changed when clicked arrives, so isChecked() is the state the user wants.
void ModuleOverviewController::setEnabledFromCheckbox() {
  const auto uuid = uuid_.value();
  if (!uuid) return;
  services_.moduleManager.handle(SynthModuleManager::Action::setEnabled(enabledCheckbox()->isChecked(), *uuid));
}

void ModuleOverviewController::setMidiIn(int menuIndex) {
  const auto uuid = uuid_.value();
  if (!uuid || menuIndex < 0) return;
  services_.moduleManager.handle(SynthModuleManager::Action::setMidiIn(midiInMenu()->itemData(menuIndex).toInt(), *uuid));
}

void ModuleOverviewController::setMidiOut(int menuIndex) {
  const auto uuid = uuid_.value();
  if (!uuid || menuIndex < 0) return;
  const std::int32_t port = midiOutMenu()->itemData(menuIndex).toInt();
  // The menu tells of a choice made again as of a new one: connecting the port anew would end
  // the send on its way as if the port had changed.
  const auto& shown = stateWithMidi_.value();
  // The uuid is compared too, as stateWithMidi_ may still describe the module shown before. A
  // module with no stored output gives an empty optional, which is not equal to 0, so choosing
  // "-off-" is then still sent.
  if (shown && shown->state && shown->state->uuid == uuid && shown->state->output.state.midiOut(*uuid) == port) return;
  services_.moduleManager.handle(SynthModuleManager::Action::setMidiOut(port, *uuid));
}

// Gaining focus also clears nameCommitted_, so leaving the field without typing sends the name as
// it stands.
void ModuleOverviewController::commitName() {
  const auto uuid = uuid_.value();
  if (!uuid || nameCommitted_) return;
  // Set before the action is handled, so that an editingFinished raised meanwhile cannot send the
  // name again.
  nameCommitted_ = true;
  services_.moduleManager.handle(SynthModuleManager::Action::setName(titleTextField()->text().toStdString(), *uuid));
}

void ModuleOverviewController::apply(const ColorGuide& colorGuide) {
  colorGuide_ = colorGuide;
  applyColors();
}

void ModuleOverviewController::applyColors() {
  if (!colorGuide_) return;
  const MainWindowColors colors(*colorGuide_);
  // view() must come first: it creates the widgets that the lines below reach through the bare
  // pointers.
  setBackgroundColor(view(), colors.detailBackground());
  // Changes one role in a copy of the widget's palette, so its other colours stay as they are.
  auto color = [](QWidget* w, QPalette::ColorRole role, const Rgba& c) {
    QPalette p = w->palette();
    p.setColor(role, toQColor(c));
    w->setPalette(p);
  };
  color(titleTextField_, QPalette::Text, colors.textPrimary());
  color(titleTextField_, QPalette::Base, colors.detailBackground());
  color(midiInLabel_, QPalette::WindowText, colors.textSecondary());
  color(midiOutLabel_, QPalette::WindowText, colors.textSecondary());
  color(enabledCheckbox_, QPalette::WindowText, colors.textPrimary());
  setBackgroundColor(identityDot_, colors.identityDot());
}

}  // namespace zv
