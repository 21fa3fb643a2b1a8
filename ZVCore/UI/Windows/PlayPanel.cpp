/*
 * Lays out up to four panels around a main page and turns presses on the keyboard panels into MIDI
 * for the module. AdornedViewController owns the layout and the panels' sizes. A pad press reaches
 * keyOn(), which calls the transmitter; PlayAdornedController implements those calls, picks
 * channel and port, and hands the message to the engine. It records the sounding notes, so a
 * release goes where the note was started even if the channel or port has changed since. Panel
 * views are built in loadView() through initControls() and given their options in viewDidLoad().
 */
#include "ZVCore/UI/Windows/PlayPanel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

namespace zv {

namespace {

// Loops over the panels go through this list. A section missing here would have no entry in
// controllers_ or constraints_, and the at() calls on them would throw.
constexpr AdornedViewController::Section kSections[] = {AdornedViewController::Section::top, AdornedViewController::Section::left,
                                                        AdornedViewController::Section::bottom,
                                                        AdornedViewController::Section::right};

bool isHorizontal(AdornedViewController::Section s) {
  return s == AdornedViewController::Section::top || s == AdornedViewController::Section::bottom;
}

// A widget can have only one layout, so the first call makes it and later calls reuse it. Adding
// the view also makes the host its parent.
void fillHost(QWidget* host, QWidget* view) {
  auto* layout = host->layout();
  if (!layout) {
    layout = new QGridLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  layout->addWidget(view);
}

// The position of a text becomes the option's value: in {"-2", "-1", "0", "1", "2"} the text "0"
// has the value 2.
OptionsMap optionsOf(const std::vector<std::string>& texts) {
  OptionsMap out;
  for (std::size_t k = 0; k < texts.size(); ++k) out[static_cast<int>(k)] = texts[k];
  return out;
}

}  // namespace

// Draws on 52 by 52 pixels, twice the 26 by 26 icon size set on the buttons. The colour is fixed
// in the pixmap, so a change of colours needs a new icon.
QIcon panelIcon(PanelIcon kind, const QColor& color) {
  // Drawn, since the fonts we can count on have none of these symbols.
  QPixmap pixmap(52, 52);
  // A new pixmap has undefined contents until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  switch (kind) {
    case PanelIcon::mute: {
      QPainterPath speaker;
      speaker.moveTo(6, 19);
      speaker.lineTo(15, 19);
      speaker.lineTo(26, 9);
      speaker.lineTo(26, 43);
      speaker.lineTo(15, 33);
      speaker.lineTo(6, 33);
      speaker.closeSubpath();
      p.drawPath(speaker);
      // The speaker is filled without an outline; the cross beside it consists of lines and needs
      // a pen.
      p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(33, 19), QPointF(47, 33));
      p.drawLine(QPointF(47, 19), QPointF(33, 33));
      break;
    }
    case PanelIcon::drum: {
      p.drawRoundedRect(QRectF(9, 20, 34, 20), 4, 4);
      // Without this the ellipse would be filled too and merge with the drum's body instead of
      // showing as a rim.
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(color, 3));
      p.drawEllipse(QRectF(9, 13, 34, 12));
      p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(20, 15), QPointF(12, 4));
      p.drawLine(QPointF(32, 15), QPointF(40, 4));
      break;
    }
    case PanelIcon::play: {
      QPainterPath triangle;
      triangle.moveTo(15, 10);
      triangle.lineTo(41, 26);
      triangle.lineTo(15, 42);
      triangle.closeSubpath();
      p.drawPath(triangle);
      break;
    }
    case PanelIcon::pause:
      p.drawRoundedRect(QRectF(14, 11, 9, 30), 2, 2);
      p.drawRoundedRect(QRectF(29, 11, 9, 30), 2, 2);
      break;
  }
  // The painter has to let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pixmap);
}

// ---- AdornedViewController ----

std::optional<AdornedViewController::Section> AdornedViewController::section(int raw) {
  // Casting an unchecked number could give a Section for which the maps have no entry.
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<Section>(raw);
}

// Gives each section an entry, so the const lookups with at() succeed from the start. An empty
// constraint means the containers are not built yet.
AdornedViewController::AdornedViewController() {
  for (auto s : kSections) {
    controllers_[s] = nullptr;
    constraints_[s] = std::nullopt;
  }
}

ViewController* AdornedViewController::controller(Section s) const { return controllers_.at(s).data(); }

QWidget* AdornedViewController::loadView() {
  auto* view = new ZVLayerView;
  view->resize(800, 600);
  return view;
}

// Builds the containers and then attaches the controllers that were set earlier; setController()
// and setMainController() only store them while no view is loaded.
void AdornedViewController::viewDidLoad() {
  QWidget* root = viewIfLoaded();
  mainView_ = new QWidget(root);
  pageArea_ = new PageScrollArea;
  fillHost(mainView_, pageArea_);
  for (auto s : kSections) {
    auto* c = new QWidget(root);
    c->setAttribute(Qt::WA_NoSystemBackground);
    containers_[s] = c;
  }
  // The side panels span all three rows and so take the full height, while the top and bottom
  // panels are only as wide as the page between them.
  auto* grid = new QGridLayout(root);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(containers_[Section::left], 0, 0, 3, 1);
  grid->addWidget(containers_[Section::top], 0, 1);
  grid->addWidget(mainView_, 1, 1);
  grid->addWidget(containers_[Section::bottom], 2, 1);
  grid->addWidget(containers_[Section::right], 0, 2, 3, 1);
  // The page alone stretches, so it takes up the room that panels give back when they close.
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);
  // Panels open only through an update after loading, whatever was set before.
  for (auto s : kSections) {
    // A value, even 0, tells updateContainerSize() that the containers exist.
    constraints_[s] = 0;
    if (isHorizontal(s)) containers_[s]->setFixedHeight(0);
    else containers_[s]->setFixedWidth(0);
  }
  if (main_) pageArea_->setPage(main_->view());
  for (auto s : kSections)
    if (auto* c = controllers_[s].data()) fillHost(containers_[s], c->view());
}

// Takes the place of the section's current panel, which is scheduled for deletion. The new panel
// must therefore be a different object from the one in place.
void AdornedViewController::setController(ViewController* panel, Section s) {
  if (auto* old = controllers_[s].data()) {
    old->removeFromParent();
    // The view still sits in the container, so it is detached and leaves the layout before the new
    // one is added.
    if (auto* v = old->viewIfLoaded()) v->setParent(nullptr);
    old->deleteLater();
  }
  controllers_[s] = panel;
  if (!panel) return;
  addChild(panel);
  if (isViewLoaded()) fillHost(containers_[s], panel->view());
}

// The size of a hidden panel is only remembered and takes effect at the next setVisible(true).
void AdornedViewController::setSize(double size, Section s) {
  sizes_[s] = size;
  if (visible_[s]) updateContainerSize(s);
}

void AdornedViewController::setVisible(bool visible, Section s) {
  // A panel hidden with keys held could never end them.
  if (!visible)
    if (auto* keys = dynamic_cast<BasicKeysViewController*>(controller(s))) keys->releaseAll();
  visible_[s] = visible;
  updateContainerSize(s);
}

// Reads 0 both for a closed panel and before the view is loaded.
double AdornedViewController::containerSize(Section s) const { return constraints_.at(s).value_or(0); }

void AdornedViewController::updateContainerSize(Section s) {
  // Before loading there is no container to resize; the size and visibility are already stored by
  // the callers.
  if (!constraints_[s]) return;
  const double size = visible_[s] ? sizes_[s] : 0;
  constraints_[s] = size;
  // The fraction is dropped for the widget only: a size of 80.5 gives 80 pixels, while
  // containerSize() still reports 80.5.
  const int px = static_cast<int>(size);
  if (isHorizontal(s)) containers_[s]->setFixedHeight(px);
  else containers_[s]->setFixedWidth(px);
}

void AdornedViewController::setMainController(ViewController* controller) {
  if (auto* old = main_.data()) {
    old->removeFromParent();
    // The scroll area has to give up the page before the page's parent is cleared, and only if the
    // page it holds is really the old one.
    if (pageArea_ && pageArea_->page() == old->viewIfLoaded()) pageArea_->takeWidget();
    if (auto* v = old->viewIfLoaded()) v->setParent(nullptr);
    old->deleteLater();
  }
  main_ = controller;
  if (!controller) return;
  addChild(controller);
  if (isViewLoaded()) pageArea_->setPage(controller->view());
}

// ---- PlayAdornedController ----

PlayAdornedController::PlayAdornedController(ViewController* mainController, ViewController* playController, ZVMidiEngine& engine)
    : engine_(engine) {
  setMainController(mainController);
  setController(playController, Section::bottom);
  // Stores the height that the bottom panel takes when it is shown.
  setSize(80, Section::bottom);
}

// The module is held weakly, so this controller does not keep it alive, and each use has to lock
// it first.
void PlayAdornedController::set(std::weak_ptr<SynthModule> module, std::optional<SynthPath> path) {
  module_ = std::move(module);
  path_ = std::move(path);
}

// A channel given by the caller wins, then the path's channel from the editor, then 0. The result
// is not checked here, so callers test it against 0 to 15 before narrowing it.
int PlayAdornedController::resolvedChannel(std::optional<int> channel) const {
  if (channel) return *channel;
  const auto module = module_.lock();
  if (module && path_ && module->synthEditor()) return module->synthEditor()->midiChannel(*path_);
  return 0;
}

// Only well-formed messages leave: a note, velocity or channel out of range would be read by
// the instrument as some other message.
void PlayAdornedController::send(const MidiMessage& msg) {
  const auto module = module_.lock();
  if (!module) return;
  const auto out = module->midiOut();
  if (!out) return;
  sendTo(*out, msg);
}

void PlayAdornedController::sendTo(std::int32_t destination, const MidiMessage& msg) {
  engine_.handle(ZVMidiEngine::Action::sendToDest(destination, msg));
}

void PlayAdornedController::noteOn(int note, int velocity, std::optional<int> channel) {
  const int ch = resolvedChannel(channel);
  if (note < 0 || note > 127 || velocity < 0 || velocity > 127 || ch < 0 || ch > 15) return;
  const auto module = module_.lock();
  const auto out = module ? module->midiOut() : std::nullopt;
  // Without a port nothing is recorded either, so sounding_ holds only notes that were handed to
  // the engine.
  if (!out) return;
  // A note struck again while it sounds is ended first, so that one note-off ends it.
  noteOff(note, channel);
  const auto sentChannel = static_cast<std::uint8_t>(ch);
  // Keeps the channel as asked for, to find the note again, and the channel really used, to end
  // it. Note 60 played with no channel while the path is on 3 is stored as {60, none, port, 3}. If
  // the path then moves to 5, noteOff(60, none) still finds it and sends on 3.
  sounding_.push_back({note, channel, *out, sentChannel});
  sendTo(*out, MidiMessage::noteOn(sentChannel, static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity)));
}

// Only a note that sounds is ended, where and on the channel it sounds: a note-off of its own
// would tell the instrument of a key nobody struck.
void PlayAdornedController::noteOff(int note, std::optional<int> channel) {
  const auto it = std::find_if(sounding_.begin(), sounding_.end(),
                               [&](const Sounding& s) { return s.note == note && s.channel == channel; });
  if (it == sounding_.end()) return;
  // Copied out, since erasing invalidates the iterator.
  const Sounding ended = *it;
  sounding_.erase(it);
  sendTo(ended.destination, MidiMessage::noteOff(ended.sentChannel, static_cast<std::uint8_t>(ended.note), 0));
}

// Ends the recorded notes of all channels, then silences the one resolved channel. The loop runs
// over a copy because noteOff() erases from sounding_ as it goes.
void PlayAdornedController::panic(std::optional<int> channel) {
  int ch = resolvedChannel(channel);
  if (ch < 0 || ch > 15) return;
  // Notes that sound elsewhere (another port or channel than now) are ended there first.
  for (const auto& s : std::vector<Sounding>(sounding_)) noteOff(s.note, s.channel);
  send(MidiMessage::cc(static_cast<std::uint8_t>(ch), 120, 0));
  // Covers notes 0 to 127, so it also reaches notes that were never recorded in sounding_.
  for (int note = 0; note < 128; ++note) send(MidiMessage::noteOff(static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(note), 0));
}

void PlayAdornedController::sendMsg(const MidiMessage& msg) { send(msg); }

// The main page decides which note belongs to an index; no index means the page's current one. If
// the main controller is not a patch page there is no note, and the indexed calls do nothing.
std::optional<int> PlayAdornedController::indexedNote(std::optional<int> index) const {
  auto* page = dynamic_cast<PatchEditorController*>(mainController());
  if (!page) return std::nullopt;
  return page->midiNoteForIndex(index.value_or(page->index()));
}

void PlayAdornedController::indexedNoteOn(std::optional<int> index, int velocity, std::optional<int> channel) {
  if (const auto note = indexedNote(index)) noteOn(*note, velocity, channel);
}

void PlayAdornedController::indexedNoteOff(std::optional<int> index, std::optional<int> channel) {
  if (const auto note = indexedNote(index)) noteOff(*note, channel);
}

// Hands the observable to children that can learn and passes over the others.
void PlayAdornedController::subscribeToMidiLearn(const Observable<bool>& learn) {
  addChildBlock("midiLearn", [learn](ViewController& child) {
    if (auto* c = dynamic_cast<MidiLearnController*>(&child)) c->subscribeToMidiLearn(learn);
  });
}

void PlayAdornedController::performAction(const std::string& action, QObject* sender) {
  if (action != "changePerfChannel:") return;
  auto* dropdown = dynamic_cast<ZVSelect*>(sender);
  const auto module = module_.lock();
  if (!dropdown || !module || !module->synthEditor()) return;
  // The value counts from 0 although the list shows 1 to 16: the entry "10" arrives here as 9.
  const int channel = dropdown->value();
  if (channel < 0 || channel > 15) return;
  module->synthEditor()->setPerfChannel(static_cast<std::uint8_t>(channel));
}

// ---- BasicKeysViewController ----

QWidget* BasicKeysViewController::loadView() {
  auto* view = new ZVLayerView;
  auto* row = new QHBoxLayout(view);
  row->setContentsMargins(4, 4, 4, 4);
  // Subclasses shape the row by overriding this. viewDidLoad() later sets up whichever controls
  // were made, which is why it tests each for null.
  initControls(view, row);
  return view;
}

QPushButton* BasicKeysViewController::makeButton(QWidget* view, const QString& title, const QString& toolTip) {
  auto* button = new QPushButton(title, view);
  button->setFlat(true);
  QFont font = button->font();
  font.setPixelSize(31);
  button->setFont(font);
  button->setToolTip(toolTip);
  // The icon buttons have an empty title, so the tool tip also gives them their name for assistive
  // technology.
  button->setAccessibleName(toolTip);
  return button;
}

// Kept apart from initControls() so that a panel without an octave switch can make the shared
// controls and arrange its own row.
void BasicKeysViewController::makeKeysControls(QWidget* view) {
  velocitySwitch_ = new ZVSwitch("Velocity", view);
  velocitySwitch_->setAccessibleName("Velocity");
  velocitySwitch_->setFixedWidth(60);
  keysControl_ = new BasicKeysControl(view);
  keysControl_->setMinimumWidth(60);
  panicButton_ = makeButton(view, QString(), "All Notes Off");
  panicButton_->setFixedWidth(44);
  panicButton_->setIconSize(QSize(26, 26));
  QObject::connect(panicButton_, &QPushButton::clicked, this, [this] { panic(); });
}

void BasicKeysViewController::initControls(QWidget* view, QBoxLayout* row) {
  octaveSwitch_ = new ZVSwitch("Octave", view);
  octaveSwitch_->setAccessibleName("Octave");
  octaveSwitch_->setFixedWidth(60);
  makeKeysControls(view);
  row->addWidget(octaveSwitch_);
  row->addWidget(velocitySwitch_);
  // The keys take all the spare width; the other controls keep their fixed one.
  row->addWidget(keysControl_, 1);
  row->addWidget(panicButton_);
}

void BasicKeysViewController::viewDidLoad() {
  if (keysControl_) keysControl_->setDelegate(this);
  if (octaveSwitch_) {
    octaveSwitch_->setOptions(optionsOf({"-2", "-1", "0", "1", "2"}));
    // Value 2 is the text "0", the middle octave, and matches the fallback in noteForIndex().
    octaveSwitch_->setValue(2);
  }
  if (velocitySwitch_) {
    // velocity() uses the chosen value as an index into velocities, so these texts must keep that
    // array's order.
    velocitySwitch_->setOptions(optionsOf({"127", "100", "80", "40", "10"}));
    velocitySwitch_->setValue(1);
  }
  updateColors();
}

void BasicKeysViewController::apply(const ColorGuide& guide) {
  guide_ = guide;
  updateColors();
}

void BasicKeysViewController::addSwitchColors(ZVLabeledControl* control) const {
  if (!control) return;
  setBackgroundColor(control, keysBackgroundColor());
  control->setValueColor(keysValueColor());
  control->setValueBackgroundColor(keysValueBackgroundColor());
  control->setLabelColor(keysTextColor());
}

// A value's background is made to sit just off the panel: in the dark appearance it is nearly
// the panel's own colour, and pads drawn in it would not be seen. Pads are controls, so they
// stand out from the panel by 3 to 1 there, and a held pad from one not held anywhere.
Rgba BasicKeysViewController::keysInactiveColor() const {
  const Rgba pad = keysValueBackgroundColor();
  return guide_.darkMode ? pad.contrasting(keysBackgroundColor(), ContrastDisplayContext::standardLargeText) : pad;
}

Rgba BasicKeysViewController::keysActiveColor() const {
  return keysValueColor().contrasting(keysInactiveColor(), ContrastDisplayContext::standardLargeText);
}

// The colours may be applied before the view and its controls exist, so each one is tested first.
void BasicKeysViewController::updateColors() {
  if (auto* v = viewIfLoaded()) setBackgroundColor(v, keysBackgroundColor());
  addSwitchColors(octaveSwitch_);
  addSwitchColors(velocitySwitch_);
  if (keysControl_) {
    keysControl_->setInactiveColor(keysInactiveColor());
    keysControl_->setActiveColor(keysActiveColor());
  }
  if (panicButton_) panicButton_->setIcon(panelIcon(PanelIcon::mute, toQColor(keysTextColor())));
}

// Five pads make an octave. At octave value 2 pad 7 gives 24 + 24 + scaleSteps[2] + 12, that is 60
// + scaleSteps[2]. The index must not be negative, as the remainder would then be no valid index
// into scaleSteps.
int BasicKeysViewController::noteForIndex(int index) const {
  const int octave = octaveSwitch_ ? octaveSwitch_->value() : 2;
  return 24 + 12 * octave + scaleSteps[static_cast<std::size_t>(index % 5)] + 12 * (index / 5);
}

// Falls back to 100 when there is no switch or its value is outside the five steps.
int BasicKeysViewController::velocity() const {
  const int v = velocitySwitch_ ? velocitySwitch_->value() : 1;
  return v >= 0 && v < 5 ? velocities[static_cast<std::size_t>(v)] : 100;
}

void BasicKeysViewController::keyOn(int index) {
  const int note = noteForIndex(index);
  // Remembers the note that was struck, because the octave switch may move while the pad is held.
  playing_[index] = note;
  if (auto* t = transmitter()) t->noteOn(note, velocity(), channel());
}

// Ends the note stored by keyOn() and not the one the pad would play now. Struck at one octave and
// released after the switch went up a step, a recomputed note would be 12 too high and the first
// would keep sounding.
void BasicKeysViewController::keyOff(int index) {
  const auto it = playing_.find(index);
  const int note = it != playing_.end() ? it->second : noteForIndex(index);
  if (it != playing_.end()) playing_.erase(it);
  if (auto* t = transmitter()) t->noteOff(note, channel());
}

void BasicKeysViewController::panic() {
  if (auto* t = transmitter()) t->panic(channel());
}

void BasicKeysViewController::noteOnForIndex(int index) {
  if (keysControl_) keysControl_->noteOnForIndex(index);
}

void BasicKeysViewController::noteOffForIndex(int index) {
  if (keysControl_) keysControl_->noteOffForIndex(index);
}

// Releases through the pad control, which knows what is held; setVisible() calls this before a
// panel is hidden.
void BasicKeysViewController::releaseAll() {
  if (keysControl_) keysControl_->releaseAll();
}

// ---- BasicKeysMIDIViewController ----

void BasicKeysMIDIViewController::initControls(QWidget* view, QBoxLayout* row) {
  BasicKeysViewController::initControls(view, row);
  channelDropdown_ = new ZVSelect("Channel", view);
  channelDropdown_->setAccessibleName("Channel");
  channelDropdown_->setFixedWidth(60);
  channelDropdown_->setAction("changePerfChannel:");
  // The base class has filled the row by now, so position 0 puts the channel to the left of the
  // octave switch.
  row->insertWidget(0, channelDropdown_);
}

void BasicKeysMIDIViewController::viewDidLoad() {
  // The texts run from 1 to 16 while the values run from 0 to 15, the form in which channel()
  // hands them on.
  if (channelDropdown_) {
    std::vector<std::string> texts;
    for (int k = 1; k <= 16; ++k) texts.push_back(std::to_string(k));
    channelDropdown_->setOptions(optionsOf(texts));
    channelDropdown_->setValue(0);
  }
  BasicKeysViewController::viewDidLoad();
}

// Once the dropdown exists this always names a channel, so the transmitter uses it and not the
// path's.
std::optional<int> BasicKeysMIDIViewController::channel() const {
  if (!channelDropdown_) return std::nullopt;
  return channelDropdown_->value();
}

void BasicKeysMIDIViewController::updateColors() {
  BasicKeysViewController::updateColors();
  addSwitchColors(channelDropdown_);
}

// ---- DrumKeysController ----

void DrumKeysController::initControls(QWidget* view, QBoxLayout* row) {
  // Builds the row without calling the base class, so there is no octave switch: the page, and not
  // an octave, decides which note a pad plays.
  currentButton_ = makeButton(view, QString(), "Play Current Note");
  currentButton_->setIconSize(QSize(26, 26));
  currentButton_->setFixedWidth(60);
  QObject::connect(currentButton_, &QPushButton::clicked, this, [this] { current(); });
  makeKeysControls(view);
  row->addWidget(velocitySwitch_);
  row->addWidget(currentButton_);
  row->addWidget(keysControl_, 1);
  row->addWidget(panicButton_);
  updateColors();
}

// Sends the pad's index and leaves the choice of note to the page, so nothing is entered in
// playing_. No channel is named, which makes the transmitter use the path's.
void DrumKeysController::keyOn(int index) {
  if (auto* t = transmitter()) t->indexedNoteOn(index, velocity(), std::nullopt);
}

void DrumKeysController::keyOff(int index) {
  if (auto* t = transmitter()) t->indexedNoteOff(index, std::nullopt);
}

void DrumKeysController::current() {
  if (auto* t = transmitter()) t->indexedNoteOn(std::nullopt, velocity(), std::nullopt);
  // A click has no release to wait for, so the note is ended after half a second. The weak pointer
  // covers a panel deleted in the meantime, and pending_ holds the scheduled call.
  main_.schedule(std::chrono::milliseconds(500), [self = QPointer<DrumKeysController>(this)] {
    if (!self) return;
    if (auto* t = self->transmitter()) t->indexedNoteOff(std::nullopt, std::nullopt);
  }).disposed(pending_);
}

void DrumKeysController::noteOnForIndex(int index) {
  // Index 0 stands for the page's current note and the pads follow, shifted by one: index 3 is pad
  // 2.
  if (index == 0) {
    // A repeated press while the note is held must not strike it again.
    if (currentHeld_) return;
    currentHeld_ = true;
    if (auto* t = transmitter()) t->indexedNoteOn(std::nullopt, velocity(), std::nullopt);
  } else if (keysControl_) {
    keysControl_->noteOnForIndex(index - 1);
  }
}

void DrumKeysController::noteOffForIndex(int index) {
  if (index == 0) {
    // A release without a press before it sends nothing, which lets releaseAll() call this at any
    // time.
    if (!currentHeld_) return;
    currentHeld_ = false;
    if (auto* t = transmitter()) t->indexedNoteOff(std::nullopt, std::nullopt);
  } else if (keysControl_) {
    keysControl_->noteOffForIndex(index - 1);
  }
}

// The current note is held outside the pad control, so the base class alone would leave it
// sounding.
void DrumKeysController::releaseAll() {
  noteOffForIndex(0);
  BasicKeysViewController::releaseAll();
}

void DrumKeysController::updateColors() {
  BasicKeysViewController::updateColors();
  if (currentButton_) currentButton_->setIcon(panelIcon(PanelIcon::drum, toQColor(keysTextColor())));
}

// ---- StartStopKeysController ----

void StartStopKeysController::updateColors() {
  BasicKeysViewController::updateColors();
  // The icon shows what the next click will do, not what is happening now.
  if (startStopButton_) startStopButton_->setIcon(panelIcon(willStart_ ? PanelIcon::play : PanelIcon::pause, toQColor(keysTextColor())));
}

void StartStopKeysController::initControls(QWidget* view, QBoxLayout* row) {
  BasicKeysViewController::initControls(view, row);
  startStopButton_ = makeButton(view, QString(), "Start");
  startStopButton_->setIconSize(QSize(26, 26));
  startStopButton_->setFixedWidth(44);
  QObject::connect(startStopButton_, &QPushButton::clicked, this, [this] { startStopTap(); });
  row->insertWidget(0, startStopButton_);
  if (velocitySwitch_) velocitySwitch_->setFixedWidth(44);
}

void StartStopKeysController::viewDidLoad() {
  // Has to be set before the base class runs, because that calls updateColors(), which picks the
  // icon from it.
  willStart_ = true;

  BasicKeysViewController::viewDidLoad();
}

// Sends start and stop in turn, beginning with start. The state flips even when there is no
// transmitter, and updateColors() then draws the other icon.
void StartStopKeysController::startStopTap() {
  if (auto* t = transmitter()) t->sendMsg(willStart_ ? MidiMessage::start() : MidiMessage::stop());
  willStart_ = !willStart_;
  updateColors();
}

}  // namespace zv
