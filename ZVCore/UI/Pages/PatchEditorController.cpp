#include "ZVCore/UI/Pages/PatchEditorController.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QUuid>
#include <algorithm>
#include <limits>

#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/WindowPlacement.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

// ---- Flow values ----

PatchEditorState PatchEditorState::initial() {
  static const PatchEditorState state{std::make_shared<const PatchControllerState>(),
                                      std::make_shared<const MidiMapSetupState>(MidiMapSetupState::init())};
  return state;
}

void addRxPatchChild(NuRxPatchController& controller, const std::optional<PatchEditorFlow>& flow) {
  auto out = controller.connect(flow);
  if (auto* vc = dynamic_cast<ViewController*>(&controller)) {
    vc->addChildBlock("rxPatch", [out](ViewController& child) {
      if (auto* patchChild = dynamic_cast<NuRxPatchController*>(&child)) addRxPatchChild(*patchChild, out);
    });
  }
}

void passMidiLearnToChildren(ViewController& controller, const Observable<bool>& learn) {
  controller.addChildBlock("midiLearn", [learn](ViewController& child) {
    if (auto* learner = dynamic_cast<MidiLearnController*>(&child)) learner->subscribeToMidiLearn(learn);
  });
}

namespace {

using Flow = PatchEditorFlowValue;
using IndexPrefix = std::pair<int, std::optional<SynthPath>>;

std::optional<SynthPath> joined(const std::optional<SynthPath>& parent, const std::optional<SynthPath>& own) {
  if (parent && own) return *parent + *own;
  return parent ? parent : own;
}

// The parent's state as a child sees it: its own index and the prefixes joined.
Flow childView(const Flow& parent, const IndexPrefix& indexPrefix, bool prefixChange) {
  // A child at the parent's index with no prefix of its own sees the parent's state as it is:
  // it shares it rather than copying every value of the patch for each change.
  if (!prefixChange && !indexPrefix.second && parent.first.ctrl().index == indexPrefix.first) return parent;
  auto state = std::make_shared<PatchControllerState>(parent.first.ctrl());
  state->index = indexPrefix.first;
  state->prefix = joined(parent.first.ctrl().prefix, indexPrefix.second);
  if (prefixChange) state->event = PatchControllerState::Event::prefixChange();
  return {PatchEditorState{std::move(state), parent.first.midiMapSetup}, parent.second};
}

}  // namespace

// ---- Creation ----

PatchEditorController::PatchEditorController()
    : prefixSubject_(std::make_shared<BehaviorSubject<IndexPrefix>>(IndexPrefix{0, std::nullopt})),
      patchChangeSubject_(std::make_shared<PublishRelay<PatchChange>>()),
      flow_(std::make_shared<BehaviorRelay<Flow>>(Flow{PatchEditorState::initial(), PatchEditorEvent::initialized()})),
      midiNoteForIndex_([](int i) {
        // An index this far out is a fault of the description, not of the user's data.
        if (i > std::numeric_limits<int>::max() - 36) fatal("midiNoteForIndex: index + 36 overflows");
        return i + 36;
      }),
      midiLearnOn_(std::make_shared<BehaviorRelay<bool>>(false)) {}

PatchEditorController::~PatchEditorController() {
  // Subscriptions and timers end before the views they reach go.
  timers_.dispose();
  disposeBag_.dispose();
  patchStateDisposeBag_.dispose();
  midiLearnSubscription_.dispose();
}

QWidget* PatchEditorController::loadView() {
  auto* view = new ZVLayerView;
  view->resize(800, 600);
  layout_ = new ShorthandLayout(view);
  view->installEventFilter(this);
  return view;
}

void PatchEditorController::viewDidLoad() {
  observeMidiLearn();
  selectSwitchIndex(0);
  if (latestColorGuide_) apply(*latestColorGuide_);
  pushPrefix();
}

ShorthandLayout& PatchEditorController::layout() {
  view();
  return *layout_;
}

std::shared_ptr<PatchPageMaker> PatchEditorController::pageMaker() const {
  if (pageMaker_) return pageMaker_;
  auto* up = parentEditor();
  return up ? up->pageMaker() : nullptr;
}

Executor& PatchEditorController::executor() const {
  if (executor_) return *executor_;
  if (auto* up = parentEditor()) return up->executor();
  return MainThreadExecutor::shared();
}

PatchEditorController* PatchEditorController::parentEditor() const { return firstTypedAncestor<PatchEditorController>(); }

// ---- Index and prefix ----

std::optional<SynthPath> PatchEditorController::ownPrefix() const {
  return prefixBlock_ ? prefixBlock_(*this) : std::nullopt;
}

void PatchEditorController::pushPrefix() { prefixSubject_->onNext({index_, ownPrefix()}); }

void PatchEditorController::setPrefixBlock(PrefixBlock block) {
  prefixBlock_ = std::move(block);
  pushPrefix();
}

void PatchEditorController::setIndex(int index) {
  index_ = index;
  pushPrefix();
}

void PatchEditorController::setSwitchCtrl(QWidget* control) {
  switchCtrl_ = control;
  // Wired at once: the switch may arrive after the view has loaded.
  if (auto* segmented = dynamic_cast<ZVSegmentedControl*>(control)) {
    segmented->setTarget(this);
    segmented->setAction("selectIndex:");
  } else if (auto* labeled = dynamic_cast<ZVLabeledControl*>(control)) {
    labeled->setTarget(this);
    labeled->setAction("selectIndex:");
  }
}

void PatchEditorController::selectIndex(QObject* sender) {
  if (auto* segmented = dynamic_cast<ZVSegmentedControl*>(sender)) {
    setIndex(segmented->selectedSegment());
  } else if (auto* labeled = dynamic_cast<ZVLabeledControl*>(sender)) {
    setIndex(labeled->value());
  }
}

void PatchEditorController::selectSwitchIndex(int index) {
  if (auto* segmented = dynamic_cast<ZVSegmentedControl*>(switchCtrl_.data())) {
    segmented->setSelectedSegment(index);
  } else if (auto* labeled = dynamic_cast<ZVLabeledControl*>(switchCtrl_.data())) {
    labeled->setValue(index);
  }
}

// ---- State flow ----

std::optional<PatchEditorFlow> PatchEditorController::connect(const std::optional<PatchEditorFlow>& parentFlow) {
  if (!parentFlow) {
    // Offered no flow, the page stops following the one it had: a page put away does no work
    // for a patch nobody sees, and shows the patch again when it is connected again.
    patchStateDisposeBag_ = DisposeBag();
    return std::nullopt;
  }
  const auto prefixes = prefixSubject_->asObservable();
  // One subscription to the parent's flow for both uses: a page's own flow is made anew for
  // each subscriber, reading the whole patch and folding every change once more.
  const auto parent = parentFlow->shareReplay(1);
  auto fromParent = parent.withLatestFrom(prefixes, [](const Flow& v, const IndexPrefix& ip) { return childView(v, ip, false); });
  auto fromPrefix = prefixes.withLatestFrom(parent, [](const IndexPrefix& ip, const Flow& v) { return childView(v, ip, true); });
  patchStateDisposeBag_ = DisposeBag();
  Observable<Flow>::merge({fromParent, fromPrefix}).subscribe([flow = flow_](const Flow& v) { flow->onNext(v); }).disposed(patchStateDisposeBag_);
  for (const auto& block : changeBlocks_) subscribeChangeBlock(block);
  // The road out: each change goes to the editor with the joined prefix before its paths.
  patchChangeSubject_
      ->subscribe([self = QPointer<PatchEditorController>(this), flow = flow_](const PatchChange& change) {
        const auto prefixed = change.prefixed(flow->value().first.ctrl().prefix);
        if (self) self->changePatch(prefixed);
      })
      .disposed(patchStateDisposeBag_);
  return flow_->asObservable();
}

void PatchEditorController::subscribeChangeBlock(const ChangeBlock& block) {
  flow_->subscribe([self = QPointer<PatchEditorController>(this), block](const Flow& v) {
                 static const Controls none;
                 block(v.first.ctrl(), self ? self->controlValues_ : none);
               })
      .disposed(patchStateDisposeBag_);
}

std::vector<SynthPath> PatchEditorController::controlledPaths() const {
  const auto own = ownPrefix();
  std::vector<SynthPath> out;
  out.reserve(controlledPaths_.size());
  for (const auto& path : controlledPaths_) out.push_back(own ? *own + path : path);
  for (ViewController* child : childControllers()) {
    if (auto* patchChild = dynamic_cast<NuRxPatchController*>(child)) {
      auto more = patchChild->controlledPaths();
      out.insert(out.end(), more.begin(), more.end());
    }
  }
  return out;
}

std::pair<PatchControllerState, PatchControllerControls> PatchEditorController::latestState() const {
  return {flow_->value().first.ctrl(), controlValues_};
}

// ---- Items and bindings ----

void PatchEditorController::addItem(QWidget* view, const SynthPath& path) {
  items_[path] = view;
  if (auto* control = dynamic_cast<ZVLabeledControl*>(view)) {
    controlPaths_[control] = path;
    controlValues_[path] = control->value();
  }
}

QWidget* PatchEditorController::item(const SynthPath& path) const {
  auto it = items_.find(path);
  return it == items_.end() ? nullptr : it->second.data();
}

void PatchEditorController::addChangeBlock(ChangeBlock block) {
  changeBlocks_.push_back(block);
  subscribeChangeBlock(changeBlocks_.back());
}

void PatchEditorController::addValueBlock(const SynthPath& path, std::function<void(int)> block) {
  addChangeBlock([path, block = std::move(block)](const PatchControllerState& state, const Controls&) {
    if (auto value = state.updatedValue(path)) block(*value);
  });
}

void PatchEditorController::bindControl(ZVLabeledControl& control, const SynthPath& path) {
  QPointer<ZVLabeledControl> ctrl(&control);
  QPointer<PatchEditorController> self(this);
  // New parameter descriptions (or a new prefix) reconfigure the control.
  addChangeBlock([ctrl, self, path](const PatchControllerState& state, const Controls&) {
    if (!ctrl || !self) return;
    // Most changes are of values: this block runs at each of them for every control.
    const auto* change = state.event.get<PatchControllerState::Event::ParamsChange>();
    if (!change && !state.event.is<PatchControllerState::Event::PrefixChange>()) return;
    const auto full = state.prefixTransform(path);
    if (change && std::find(change->paths.begin(), change->paths.end(), full) == change->paths.end()) return;
    if (auto it = state.params.find(full); it != state.params.end()) {
      self->configure(*ctrl, it->second.span);
      self->showAskedValue(*ctrl);
    }
  });
  // Values from the patch, except while the user holds the control.
  addChangeBlock([ctrl, self, path](const PatchControllerState& state, const Controls&) {
    if (!ctrl || ctrl->isTracking()) return;
    auto value = state.updatedValue(path);
    if (!value) return;
    if (self) self->setAskedValue(*ctrl, *value);
    // A control already showing the value has nothing to redraw.
    if (*value != ctrl->value()) ctrl->setValue(*value);
  });
  addControlChangeBlock(control, [ctrl, path](const PatchControllerState&, const Controls&) -> AttrChanges {
    SynthPathInts values;
    values.set(path, ctrl ? ctrl->value() : 0);
    return {PatchControllerAttrChange::paramsChange(values)};
  });
  addControlledPath(path);
  boundPaths_[&control] = {&control, path};
}

std::optional<SynthPath> PatchEditorController::boundPath(const ZVLabeledControl& control) const {
  auto it = boundPaths_.find(&control);
  // A change block of its own, given after the binding, replaces what the binding meant.
  if (it == boundPaths_.end() || it->second.control.data() != &control) return std::nullopt;
  return it->second.path;
}

void PatchEditorController::addControlChangeBlock(ZVLabeledControl& control, ControlChangeBlock block,
                                                  const std::optional<std::vector<SynthPath>>& controlledPaths) {
  controlChangeBlocks_[&control] = std::move(block);
  boundPaths_.erase(&control);
  commandBlocks_.erase(&control);
  control.setTarget(this);
  control.setAction("controlChange:");
  if (controlledPaths) {
    for (const auto& path : *controlledPaths) addControlledPath(path);
  }
}

void PatchEditorController::addControlledPath(const SynthPath& path) {
  if (std::find(controlledPaths_.begin(), controlledPaths_.end(), path) == controlledPaths_.end()) controlledPaths_.push_back(path);
}

std::optional<int> PatchEditorController::askedValue(const ZVLabeledControl& control) const {
  auto it = askedValues_.find(&control);
  if (it == askedValues_.end() || it->second.control.data() != &control) return std::nullopt;
  return it->second.value;
}

void PatchEditorController::setAskedValue(ZVLabeledControl& control, int value) { askedValues_[&control] = {&control, value}; }

void PatchEditorController::controlChange(ZVLabeledControl& control) {
  setAskedValue(control, control.value());
  if (auto it = controlPaths_.find(&control); it != controlPaths_.end()) {
    controlValues_[it->second] = control.value();
    if (auto extra = control.extraValues()) {
      for (const auto& [subpath, value] : *extra) controlValues_[it->second + subpath] = value;
    }
  }
  auto block = controlChangeBlocks_.find(&control);
  if (block == controlChangeBlocks_.end()) return;
  // The block may replace itself while it runs.
  const auto fn = block->second;
  apply(fn(flow_->value().first.ctrl(), controlValues_));
}

void PatchEditorController::setValue(const SynthPath& path, int value, const std::optional<SynthPath>& subpath) {
  controlValues_[subpath ? path + *subpath : path] = value;
  if (auto* control = dynamic_cast<ZVLabeledControl*>(item(path))) {
    if (subpath) {
      control->setValue(value, *subpath);
    } else {
      setAskedValue(*control, value);
      control->setValue(value);
    }
  }
}

void PatchEditorController::configure(ZVLabeledControl& control, const PatchControllerConfigParam& configParam,
                                      const std::optional<SynthPath>& path) {
  const auto span = configParam.resolve(flow_->value().first.ctrl());
  if (!span) return;
  // A parameter's description configures the control as binding it does; a span given
  // outright is applied as it stands, a mode knob's index read from the path.
  if (configParam.get<PatchControllerConfigParam::Span>()) {
    applySpan(*span, &control, path);
  } else {
    configure(control, *span);
  }
  showAskedValue(control);
  if (auto it = controlPaths_.find(&control); it != controlPaths_.end()) controlValues_[it->second] = control.value();
}

void PatchEditorController::showAskedValue(ZVLabeledControl& control) {
  // The values of a patch and the value spaces they are read in (an effect type and its
  // parameters) reach a page in either order: a value the old space refused, or that the new
  // one clamped, shows once the space that holds it is there.
  const auto asked = askedValue(control);
  if (asked && *asked != control.value() && !control.isTracking()) control.setValue(*asked);
}

// ---- Commands, listeners, extra state ----

void PatchEditorController::addControlCommand(QWidget* control, bool click, CommandBlock block) {
  commandBlocks_[control] = std::move(block);
  if (auto* labeled = dynamic_cast<ZVLabeledControl*>(control)) {
    // A command takes the control's action over from a change block.
    controlChangeBlocks_.erase(labeled);
    labeled->setTarget(this);
    labeled->setAction("doCommand:");
  } else if (auto* segmented = dynamic_cast<ZVSegmentedControl*>(control)) {
    segmented->setTarget(this);
    segmented->setAction("doCommand:");
  } else if (auto* button = dynamic_cast<QAbstractButton*>(control)) {
    QObject::disconnect(button, nullptr, this, nullptr);
    QPointer<PatchEditorController> self(this);
    auto run = [self, button] {
      if (self) self->performAction("doCommand:", button);
    };
    if (click) {
      QObject::connect(button, &QAbstractButton::clicked, this, run);
    } else {
      QObject::connect(button, &QAbstractButton::toggled, this, run);
    }
  }
}

void PatchEditorController::doCommand(QObject* sender) {
  auto it = commandBlocks_.find(sender);
  if (it == commandBlocks_.end()) return;
  // What a command control shows is a control value like any other: effects read it later.
  if (auto* control = dynamic_cast<ZVLabeledControl*>(sender)) {
    if (auto path = controlPaths_.find(control); path != controlPaths_.end()) controlValues_[path->second] = control->value();
  }
  const auto block = it->second;
  block(flow_->value().first.ctrl());
}

void PatchEditorController::addListener(const SynthPath& path, ControlChangeBlock block) { actions_[path] = std::move(block); }

std::pair<PatchEditorController*, PatchEditorController::AttrChanges> PatchEditorController::handleEvent(
    const SynthPath& path, const PatchControllerState& state, const Controls& values) {
  if (auto it = actions_.find(path); it != actions_.end()) {
    const auto block = it->second;
    return {this, block(state, values)};
  }
  if (auto* up = parentEditor()) return up->handleEvent(path, state, values);
  return {nullptr, {}};
}

// ---- Sending ----

void PatchEditorController::send(const PatchChange& patchChange) { patchChangeSubject_->onNext(patchChange); }

int PatchEditorController::midiNoteForIndex(int index) const { return midiNoteForIndex_(index); }

// ---- Name field ----

void PatchEditorController::setNameTextField(QLineEdit* field) {
  if (nameTextField_) QObject::disconnect(nameTextField_, nullptr, this, nullptr);
  nameTextField_ = field;
  if (field) {
    QPointer<PatchEditorController> self(this);
    // Return and focus leaving both end the edit; Return also gives the focus back.
    QObject::connect(field, &QLineEdit::editingFinished, this, [self, field] {
      if (!self) return;
      self->nameFieldDidEndEditing(field);
      if (field->hasFocus()) field->clearFocus();
    });
  }
  addNameBlock();
}

void PatchEditorController::addNameBlock() {
  QPointer<PatchEditorController> self(this);
  addChangeBlock([self](const PatchControllerState& state, const Controls&) {
    if (!self) return;
    const auto path = self->namePath();
    if (!path) return;
    auto name = state.names.find(state.prefixTransform(*path));
    if (name == state.names.end() || !self->nameTextField_) return;
    const QString text = QString::fromStdString(name->second);
    if (self->nameTextField_->text() != text) self->nameTextField_->setText(text);
  });
}

void PatchEditorController::nameFieldDidEndEditing(QLineEdit* field) {
  if (!field || field != nameTextField_.data()) return;
  const auto path = namePath();
  if (!path) return;
  const std::string text = field->text().toStdString();
  // Leaving the field as it was changes nothing: the instrument hears only what was edited.
  const auto& state = flow_->value().first.ctrl();
  if (const auto kept = state.names.find(state.prefixTransform(*path)); kept != state.names.end() && kept->second == text) return;
  send(PatchChange::nameChange(*path, text));
}

// ---- Panels and children ----

void PatchEditorController::addPanel(QWidget* view, const std::string& id) {
  orderedPanelKeys_.push_back(id);
  panels_[id] = view;
}

QWidget* PatchEditorController::panel(const std::string& id) const {
  auto it = panels_.find(id);
  return it == panels_.end() ? nullptr : it->second.data();
}

void PatchEditorController::layoutPanels(const std::function<void(ShorthandLayout&)>& block) {
  QWidget* own = view();
  for (const auto& id : orderedPanelKeys_) {
    QWidget* p = panel(id);
    if (!p || p->parentWidget()) continue;
    // A panel the page's effects hid stays hidden: shown, it would take the pointer from the
    // controls it lies over, though nothing of it is drawn.
    const bool hidden = p->isHidden() && p->testAttribute(Qt::WA_WState_ExplicitShowHide);
    p->setParent(own);
    layout().addView(p, id);
    if (!hidden) p->show();
  }
  if (block) block(layout());
}

void PatchEditorController::addChild(ViewController* controller, const std::string& panelId) {
  ViewController::addChild(controller);
  if (auto* editor = dynamic_cast<PatchEditorController*>(controller)) childMap_[panelId] = editor;
  addPanel(controller->view(), panelId);
}

void PatchEditorController::addNamedChild(PatchEditorController* controller, const std::string& name) {
  ViewController::addChild(controller);
  childMap_[name] = controller;
}

PatchEditorController* PatchEditorController::child(const std::string& key) const {
  auto it = childMap_.find(key);
  return it == childMap_.end() ? nullptr : it->second.data();
}

std::vector<PatchEditorController*> PatchEditorController::makeChildren(int count, const std::string& key,
                                                                        const std::function<PatchEditorController*(int)>& block) {
  std::vector<PatchEditorController*> out;
  for (int i = 0; i < count; ++i) {
    auto* c = block(i);
    if (!c) continue;
    addChild(c, key + std::to_string(i));
    out.push_back(c);
  }
  return out;
}

// ---- Grids ----

namespace {
std::string uniqueKey() {
  // Letters, digits and "_" only, as layout keys must be.
  return "v_" + QUuid::createUuid().toString(QUuid::WithoutBraces).replace('-', '_').toStdString();
}
}  // namespace

ShorthandLayout& PatchEditorController::layoutFor(QWidget* container) {
  if (!container || container == view()) return layout();
  if (auto* existing = dynamic_cast<ShorthandLayout*>(container->layout())) return *existing;
  // A panel lays its rows out on its own: a grid's margins are the panel's edges.
  auto* made = new ShorthandLayout(container);
  panelLayouts_.push_back(made);
  return *made;
}

void PatchEditorController::activateConstraints() {
  layout().activateConstraints();
  for (const auto& panelLayout : panelLayouts_) {
    if (panelLayout) panelLayout->activateConstraints();
  }
}

void PatchEditorController::addRows(const std::optional<std::string>& panelId, const std::optional<SynthPath>& prefix,
                                    const std::string& pinMargin, const std::vector<Row>& rows) {
  QWidget* container = nullptr;
  if (panelId) {
    container = panel(*panelId);
    if (!container) {
      container = new ZVLayerView;
      addPanel(container, *panelId);
    }
  } else {
    container = view();
  }
  std::vector<Row> prefixed = rows;
  for (auto& row : prefixed) {
    for (auto& item : row.items) {
      if (!prefix || !item.path) continue;
      item.path = *prefix + *item.path;
      // Attribute changes name a control by the panel prefix and its own path joined; the
      // control stays filed under its own path as well.
      if (item.view && !items_.count(*item.path)) items_[*item.path] = item.view;
    }
  }
  placeRows(container, pinMargin, prefixed);
}

void PatchEditorController::placeRows(QWidget* container, const std::string& pinMargin, const std::vector<Row>& rows) {
  ShorthandLayout& target = layoutFor(container);
  std::vector<ShorthandLayout::KeysRow> keyRows;
  for (const auto& row : rows) {
    ShorthandLayout::KeysRow keys;
    keys.height = row.height;
    for (const auto& item : row.items) {
      if (!item.view) continue;
      auto* control = dynamic_cast<ZVLabeledControl*>(item.view);
      if (control && item.path) {
        if (autoMapper_) {
          autoMapper_(*this, *control, *item.path);
        } else {
          bindControl(*control, *item.path);
        }
      }
      const std::string key = item.id ? item.id->layoutKey() : item.path ? item.path->layoutKey() : uniqueKey();
      target.addView(item.view, key);
      item.view->show();
      keys.keys.push_back(key);
    }
    keyRows.push_back(std::move(keys));
  }
  target.addGridConstraints(keyRows, pinMargin, "-");
}

// ---- Colours ----

void PatchEditorController::apply(const ColorGuide& colorGuide) {
  latestColorGuide_ = colorGuide;
  const auto blocks = colorGuideBlocks_;
  for (const auto& block : blocks) block(colorGuide);
}

void PatchEditorController::addColorGuideBlock(std::function<void(const ColorGuide&)> block) {
  colorGuideBlocks_.push_back(std::move(block));
}

void PatchEditorController::colorPanels(const std::vector<std::string>& ids, int level, bool clearBackground) {
  QPointer<PatchEditorController> self(this);
  addColorGuideBlock([self, ids, level, clearBackground](const ColorGuide& guide) {
    if (!self) return;
    for (const auto& id : ids) {
      if (QWidget* p = self->panel(id)) colorPanel(p, guide, level, clearBackground);
    }
  });
}

void PatchEditorController::colorMainView(int level, bool clearBackground) {
  QPointer<PatchEditorController> self(this);
  addColorGuideBlock([self, level, clearBackground](const ColorGuide& guide) {
    if (self) colorPanel(self->view(), guide, level, clearBackground);
  });
}

void PatchEditorController::colorPanels(const std::vector<std::string>& except, int level) {
  QPointer<PatchEditorController> self(this);
  addColorGuideBlock([self, except, level](const ColorGuide& guide) {
    if (!self) return;
    for (const auto& [id, p] : self->panels_) {
      if (p && std::find(except.begin(), except.end(), id) == except.end()) colorPanel(p, guide, level, false);
    }
  });
}

void PatchEditorController::tintViewBorder(QWidget* view, int level) {
  QPointer<QWidget> target(view);
  addColorGuideBlock([target, level](const ColorGuide& guide) {
    if (target) tintBorder(target, guide, level);
  });
}

// ---- Popovers ----

void PatchEditorController::dismissPresented() {
  if (presented_ && presented_->isViewLoaded()) presented_->view()->hide();
  presented_ = nullptr;
}

void PatchEditorController::togglePopover(const SynthPath& path) {
  auto it = popovers_.find(path);
  QWidget* anchor = item(path);
  if (it == popovers_.end() || !it->second || !anchor) return;
  NuPopoverPatchBrowserController* popover = it->second;
  if (presented_) {
    const bool same = presented_.data() == popover;
    // One the window manager closed or minimised counts as hidden: the next click opens it again.
    const bool open = presented_->isViewLoaded() && presented_->view()->isVisible() && !presented_->view()->isMinimized();
    dismissPresented();
    if (same && open) return;
  }
  popover->setPresentingView(view());
  QWidget* shown = popover->view();
  shown->setParent(anchor->window(), Qt::Tool);
  // A window manager minimises a tool window together with the window it belongs to, and the
  // widget keeps that state once it is hidden. Shown so it would be mapped minimised, never to
  // appear, and openbox minimises the editor window with it: the browser is shown as it is asked
  // for, never minimised.
  shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
  if (!popover->title.empty()) shown->setWindowTitle(QString::fromStdString(popover->title));
  // Beside the anchor's right edge, like a popover from its maximum-x side, and with the frame
  // the window manager gives it wholly on the screen the page is on.
  const QSize size = shown->sizeHint().expandedTo(shown->minimumSize()).boundedTo(shown->maximumSize());
  const QMargins frame = frameMarginsOf(shown, anchor);
  // Beside the item's row, so that a box beside the item (a key's "On") stays in reach.
  const QRect from = rowAround(anchor, view());
  const QScreen* screen = anchor->screen();
  const QRect room = screen ? screen->availableGeometry() : QRect(from.topLeft(), QSize(1 << 14, 1 << 14));
  const QRect framed = frameBeside(from, size, frame, room);
  // A window manager places a new window where it likes, and honours a move once the window is up.
  placeFrame(shown, framed, frame);
  shown->show();
  // Framed by now where the window system frames at once: placed by the frame it has.
  const QMargins drawn = frameMarginsOf(shown, anchor);
  placeFrame(shown, frameBeside(from, size, drawn, room), drawn);
  keepFrameBeside(shown, from, room);
  presented_ = popover;
}

// ---- Keys and actions ----

bool PatchEditorController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isViewLoaded() && watched == viewIfLoaded()) {
    if (keyDown(static_cast<QKeyEvent&>(*event))) return true;
  }
  return ViewController::eventFilter(watched, event);
}

namespace {
constexpr const char* customActions[] = {"customAction0:", "customAction1:", "customAction2:", "customAction3:", "customAction4:"};
}

bool PatchEditorController::respondsToAction(const std::string& action) const {
  static const std::vector<std::string> actions{"selectIndex:", "controlChange:", "doCommand:", "showMenu:", "copy:", "paste:",
                                                "initialize:", "randomize:", "bindToMidiControl:", "customAction0:",
                                                "customAction1:", "customAction2:", "customAction3:", "customAction4:"};
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

void PatchEditorController::performAction(const std::string& action, QObject* sender) {
  if (action == "controlChange:") {
    if (auto* control = dynamic_cast<ZVLabeledControl*>(sender)) controlChange(*control);
  } else if (action == "selectIndex:") {
    selectIndex(sender);
  } else if (action == "doCommand:") {
    doCommand(sender);
  } else if (action == "showMenu:") {
    if (auto* v = dynamic_cast<QWidget*>(sender)) showMenu(v, MenuTrigger::key());
  } else if (action == "copy:") {
    copyToPasteboard();
  } else if (action == "paste:") {
    pasteFromPasteboard();
  } else if (action == "initialize:") {
    initialize();
  } else if (action == "randomize:") {
    randomize();
  } else if (action == "bindToMidiControl:") {
    if (auto* control = dynamic_cast<ZVLabeledControl*>(sender)) bindToMidiControl(*control);
  } else {
    for (int k = 0; k < 5; ++k) {
      if (action == customActions[k]) customAction(k);
    }
  }
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchEditorEvent::PatchEditorEvent(Kind v) : kind(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchEditorEvent, PatchEditorEvent, kind);

PatchEditorEvent PatchEditorEvent::midiMapChanged(MidiMapSetup::Event event) { return {MidiMapChanged{std::move(event)}}; }

PatchEditorEvent PatchEditorEvent::initialized() { return {Initialized{}}; }

PatchEditorEvent PatchEditorEvent::ctrlStateChanged() { return {CtrlStateChanged{}}; }

}  // namespace zv
