#pragma once

#include <QLineEdit>
#include <QPointer>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Pages/PatchEditorFlow.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ShorthandLayout.h"
#include "ZVCore/UI/SynthPathParamController.h"
#include "ZVCore/UI/ViewController.h"

class QAbstractButton;
class QKeyEvent;

class QMenu;

namespace zv {

class Executor;
class PatchEditorController;
class ZVLabeledControl;
class NuPopoverPatchBrowserController;
class BasicSysexEditorMenu;

/// Makes the controller of a child page for a description of the same module (the module's
/// page builder). Pages hold it shared; it must not hold the pages.
class PatchPageMaker {
 public:
  virtual ~PatchPageMaker() = default;
  /// A new controller, not yet anyone's child; null for a kind of page it cannot make.
  virtual PatchEditorController* makeViewController(const PatchController& description) = 0;
  /// The module whose pages it makes.
  virtual std::shared_ptr<SynthModuleEditing> module() const { return nullptr; }
  /// The popover of stored patches for a part path; null where the library offers none.
  virtual NuPopoverPatchBrowserController* makePatchBrowser() { return nullptr; }
};

/// What moves the menu of a section: a key press opens it at the view's centre, a pointer
/// event at the pointer; with no event it does not open.
struct MenuTrigger {
  enum class Kind { none, key, pointer };
  Kind kind = Kind::none;
  QPoint position;
  static MenuTrigger key() { return {Kind::key, {}}; }
  static MenuTrigger pointer(QPoint at) { return {Kind::pointer, at}; }
};

/// The controller of one editor page, or of one part of a page: it binds controls to parameter
/// paths under its prefix, carries control changes to the module's editor as patch changes, and
/// sets what comes back from the editor into its controls. Pages nest: each controller puts the
/// prefixes of its ancestors and its own before the paths it names.
class PatchEditorController : public ViewController,
                              public ActionResponder,
                              public NuRxPatchController,
                              public RxColorController,
                              public SynthPathParamController,
                              public MidiLearnController {
 public:
  using State = PatchEditorState;
  using Event = PatchEditorEvent;
  using Controls = PatchControllerControls;
  using AttrChanges = PatchControllerAttrChanges;
  using ChangeBlock = std::function<void(const PatchControllerState&, const Controls&)>;
  using ControlChangeBlock = std::function<AttrChanges(const PatchControllerState&, const Controls&)>;
  using CommandBlock = std::function<void(const PatchControllerState&)>;
  using PrefixBlock = std::function<std::optional<SynthPath>(const PatchEditorController&)>;
  using AutoMapper = std::function<void(PatchEditorController&, ZVLabeledControl&, const SynthPath&)>;
  using PasteTransform = std::function<SynthPathInts(const SynthPathInts&, const PatchControllerState&, const Controls&)>;
  using ValuesBlock = std::function<std::vector<int>()>;
  /// A row item of a grid: a view, its parameter path and its id.
  struct RowItem {
    QWidget* view = nullptr;
    std::optional<SynthPath> path;
    std::optional<SynthPath> id;
  };
  struct Row {
    std::vector<RowItem> items;
    double height = 1;
  };
  struct EditMenuBundle {
    std::function<std::vector<SynthPath>()> paths;
    std::string pasteboardType;
    PasteTransform pasteTransform;
    ValuesBlock initialize;
    ValuesBlock randomize;
  };
  /// The MIDI control and full path of the last learn or forget request.
  struct MidiMapInfo {
    MidiControl ctrl;
    SynthPath path;
  };

  PatchEditorController();
  ~PatchEditorController() override;
  using RxColorController::set;
  using SynthPathParamController::set;

  /// Makes a controller of the class, runs the block on it, then activates its layout.
  template <class C = PatchEditorController>
  static C* create(const std::function<void(C&)>& configure) {
    auto* controller = new C;
    if (configure) configure(*controller);
    controller->activateConstraints();
    return controller;
  }

  // ---- Module, page maker, executor ----
  /// The module's page builder, for child pages; children take their parent's.
  std::shared_ptr<PatchPageMaker> pageMaker() const;
  void setPageMaker(std::shared_ptr<PatchPageMaker> maker) { pageMaker_ = std::move(maker); }
  /// Where delayed note-offs run; a controller without one uses its parent's, else the main
  /// thread's.
  Executor& executor() const;
  void setExecutor(Executor* executor) { executor_ = executor; }

  // ---- Index and prefix ----
  void setPrefixBlock(PrefixBlock block);
  int index() const { return index_; }
  virtual void setIndex(int index);
  /// The control that selects the index: a segmented control or a labelled control.
  QWidget* switchCtrl() const { return switchCtrl_.data(); }
  void setSwitchCtrl(QWidget* control);
  void selectIndex(QObject* sender);
  void selectSwitchIndex(int index);
  /// This controller's own prefix, from its prefix block.
  std::optional<SynthPath> ownPrefix() const;

  // ---- State flow ----
  std::optional<PatchEditorFlow> connect(const std::optional<PatchEditorFlow>& parentFlow) override;
  std::vector<SynthPath> controlledPaths() const override;
  const BehaviorRelay<PatchEditorFlowValue>& flow() const { return *flow_; }

  // ---- Items and bindings ----
  void addItem(QWidget* view, const SynthPath& path);
  QWidget* item(const SynthPath& path) const;
  const SynthPathMap<QPointer<QWidget>>& items() const { return items_; }
  void bindControl(ZVLabeledControl& control, const SynthPath& path);
  /// The parameter path a control was bound to, relative to the page's prefix; none for a
  /// control whose change block is its own.
  std::optional<SynthPath> boundPath(const ZVLabeledControl& control) const;
  const AutoMapper& autoMapper() const { return autoMapper_; }
  void setAutoMapper(AutoMapper mapper) { autoMapper_ = std::move(mapper); }
  void addValueBlock(const SynthPath& path, std::function<void(int)> block);
  void addChangeBlock(ChangeBlock block);
  void addControlChangeBlock(ZVLabeledControl& control, ControlChangeBlock block,
                             const std::optional<std::vector<SynthPath>>& controlledPaths = std::nullopt);
  void addControlledPath(const SynthPath& path);
  /// The road of a control's change.
  void controlChange(ZVLabeledControl& control);
  void setValue(const SynthPath& path, int value, const std::optional<SynthPath>& subpath = std::nullopt);
  void configure(ZVLabeledControl& control, const PatchControllerConfigParam& configParam,
                 const std::optional<SynthPath>& path = std::nullopt);
  /// Gives the control the value space of a parameter's description.
  void configure(ZVLabeledControl& control, const ParmSpan& span);
  /// The current patch state and the control values.
  std::pair<PatchControllerState, Controls> latestState() const;
  const Controls& controlValues() const { return controlValues_; }
  /// The value the page last gave the control to show (from the patch, from an effect or from
  /// the user), whether or not the control's range took it.
  std::optional<int> askedValue(const ZVLabeledControl& control) const;
  const std::vector<SynthPath>& ownControlledPaths() const { return controlledPaths_; }
  bool hasControlChangeBlock(const ZVLabeledControl& control) const { return controlChangeBlocks_.count(&control) > 0; }

  // ---- Commands, listeners, extra state ----
  /// `click`: the command runs on a click (a button's press) rather than on value changes.
  void addControlCommand(QWidget* control, bool click, CommandBlock block);
  void doCommand(QObject* sender);
  void addListener(const SynthPath& path, ControlChangeBlock block);
  /// The controller that listens to the path (this one or an ancestor) and its changes.
  std::pair<PatchEditorController*, AttrChanges> handleEvent(const SynthPath& path, const PatchControllerState& state,
                                                             const Controls& values);
  template <class T>
  std::optional<T> extraState(const SynthPath& path) const {
    auto it = extraState_.find(path);
    if (it == extraState_.end()) return std::nullopt;
    if (const T* typed = std::any_cast<T>(&it->second)) return *typed;
    return std::nullopt;
  }

  // ---- Sending ----
  /// A change relative to this controller's prefix; lost before the controller is connected.
  void send(const PatchChange& patchChange);
  int midiNoteForIndex(int index) const;
  void setMidiNoteForIndex(std::function<int(int)> block) { midiNoteForIndex_ = std::move(block); }

  // ---- Name field ----
  QLineEdit* nameTextField() const { return nameTextField_.data(); }
  void setNameTextField(QLineEdit* field);
  std::optional<SynthPath> namePath() const { return namePathBlock_ ? namePathBlock_(*this) : std::nullopt; }
  void setNamePathBlock(PrefixBlock block) { namePathBlock_ = std::move(block); }
  void nameFieldDidEndEditing(QLineEdit* field);

  // ---- Panels, children, grids, colours, popovers ----
  void layoutPanels(const std::function<void(ShorthandLayout&)>& block);
  void addPanel(QWidget* view, const std::string& id);
  QWidget* panel(const std::string& id) const;
  int panelCount() const { return static_cast<int>(panels_.size()); }
  const std::vector<std::string>& orderedPanelKeys() const { return orderedPanelKeys_; }
  void addChild(ViewController* controller, const std::string& panel);
  using ViewController::addChild;
  PatchEditorController* child(const std::string& key) const;
  /// A child page found by `child(name)` whose view the caller places: no panel is made.
  void addNamedChild(PatchEditorController* controller, const std::string& name);
  std::vector<PatchEditorController*> makeChildren(int count, const std::string& key,
                                                   const std::function<PatchEditorController*(int)>& block);
  void addRows(const std::optional<std::string>& panel, const std::optional<SynthPath>& prefix, const std::string& pinMargin,
               const std::vector<Row>& rows);
  ShorthandLayout& layout();
  /// The layout that places views in the container: the page's own, or the panel's.
  ShorthandLayout& layoutFor(QWidget* container);
  /// Activates the page's constraints and those of its panels.
  void activateConstraints();

  const std::optional<ColorGuide>& latestColorGuide() const { return latestColorGuide_; }
  void apply(const ColorGuide& colorGuide) override;
  void addColorGuideBlock(std::function<void(const ColorGuide&)> block);
  void colorPanels(const std::vector<std::string>& ids, int level, bool clearBackground);
  void colorMainView(int level, bool clearBackground);
  void colorPanels(const std::vector<std::string>& except, int level);
  void tintViewBorder(QWidget* view, int level);

  SynthPathMap<NuPopoverPatchBrowserController*>& popovers() { return popovers_; }
  void togglePopover(const SynthPath& path);
  /// The controller shown as a popover now, or null.
  ViewController* presentedController() const { return presented_.data(); }
  void dismissPresented();

  // ---- The description interpreter ----
  void apply(const PatchControllerPrefix& prefix);
  void build(const PatchControllerBuilder& builder);
  RowItem makePanelItem(const PatchControllerPanelItem& item);
  static QWidget* makeControl(const PatchControllerControl& control);
  void apply(const PatchControllerEffect& effect);
  void apply(const PatchControllerAttrChange& change);
  void apply(const AttrChanges& changes);

  // ---- Edit menu ----
  void addEditMenuBundle(QWidget* view, EditMenuBundle bundle);
  void addMenuGestures(QWidget* view);
  void showMenu(QWidget* view, MenuTrigger trigger);
  const EditMenuBundle* currentEditMenuBundle() const;
  void copyToPasteboard();
  void pasteFromPasteboard();
  std::optional<SynthPathInts> pasteboardValues() const;
  void initialize();
  void randomize();
  void addExtraMenuItem(const std::string& title, std::function<void()> block);
  void customAction(int k);
  bool isEnabled(const std::string& action) const;
  /// The menu last shown, while it lives.
  BasicSysexEditorMenu* lastMenu() const;
  QWidget* menuTriggerControl() const { return menuTriggerControl_.data(); }

  // ---- MIDI learn ----
  void subscribeToMidiLearn(const Observable<bool>& learn) override;
  void bindToMidiControl(ZVLabeledControl& control);
  /// The full path a control stands for, from a trial run of its change block.
  std::optional<SynthPath> midiMapPath(const ZVLabeledControl& control, const PatchControllerState& state) const;
  const std::optional<MidiMapInfo>& midiMapInfo() const { return midiMapInfo_; }
  void setMidiMapInfo(std::optional<MidiMapInfo> info) { midiMapInfo_ = std::move(info); }
  bool midiLearnOn() const { return midiLearnOn_->value(); }
  /// Delete and Backspace forget the focused control's map; answers whether the key was taken.
  bool keyDown(QKeyEvent& event);

  // ---- Actions ----
  bool respondsToAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;
  bool validateAction(const std::string& action) const override { return isEnabled(action); }

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  void pushPrefix();

 private:
  void subscribeChangeBlock(const ChangeBlock& block);
  /// Gives a control the value it was last asked to show, once a new value space may take it.
  void showAskedValue(ZVLabeledControl& control);
  void observeMidiLearn();
  void refreshMidiLearn(const PatchEditorState& state);
  void addNameBlock();
  PatchEditorController* parentEditor() const;
  EditMenuBundle* bundleFor(QWidget* view);
  void placeRows(QWidget* container, const std::string& pinMargin, const std::vector<Row>& rows);

  std::shared_ptr<PatchPageMaker> pageMaker_;
  Executor* executor_ = nullptr;
  std::vector<ChangeBlock> changeBlocks_;
  PrefixBlock prefixBlock_;
  std::shared_ptr<BehaviorSubject<std::pair<int, std::optional<SynthPath>>>> prefixSubject_;
  int index_ = 0;
  QPointer<QWidget> switchCtrl_;
  DisposeBag patchStateDisposeBag_;
  std::shared_ptr<PublishRelay<PatchChange>> patchChangeSubject_;
  std::shared_ptr<BehaviorRelay<PatchEditorFlowValue>> flow_;
  SynthPathMap<QPointer<QWidget>> items_;
  std::optional<ColorGuide> latestColorGuide_;
  std::vector<std::function<void(const ColorGuide&)>> colorGuideBlocks_;
  ShorthandLayout* layout_ = nullptr;
  std::vector<QPointer<ShorthandLayout>> panelLayouts_;
  std::map<std::string, QPointer<QWidget>> panels_;
  std::vector<std::string> orderedPanelKeys_;
  std::map<std::string, QPointer<PatchEditorController>> childMap_;
  std::function<int(int)> midiNoteForIndex_;
  QPointer<QLineEdit> nameTextField_;
  PrefixBlock namePathBlock_;
  AutoMapper autoMapper_;
  std::map<const ZVLabeledControl*, ControlChangeBlock> controlChangeBlocks_;
  std::map<const ZVLabeledControl*, SynthPath> controlPaths_;
  Controls controlValues_;
  /// A control's asked value, kept with a guard: a control made later at the same address
  /// inherits nothing.
  struct AskedValue {
    QPointer<ZVLabeledControl> control;
    int value = 0;
  };
  std::map<const ZVLabeledControl*, AskedValue> askedValues_;
  struct BoundPath {
    QPointer<ZVLabeledControl> control;
    SynthPath path;
  };
  std::map<const ZVLabeledControl*, BoundPath> boundPaths_;
  void setAskedValue(ZVLabeledControl& control, int value);
  std::vector<SynthPath> controlledPaths_;
  std::map<const QObject*, CommandBlock> commandBlocks_;
  SynthPathMap<ControlChangeBlock> actions_;
  SynthPathMap<std::any> extraState_;
  QPointer<QWidget> menuTriggerControl_;
  std::map<const QWidget*, EditMenuBundle> editMenuBundles_;
  bool menuGesturesAdded_ = false;
  std::vector<std::pair<std::string, std::function<void()>>> extraMenuItems_;
  QPointer<QMenu> lastMenu_;
  std::optional<MidiMapInfo> midiMapInfo_;
  Disposable midiLearnSubscription_;
  std::shared_ptr<BehaviorRelay<bool>> midiLearnOn_;
  DisposeBag disposeBag_;
  SynthPathMap<NuPopoverPatchBrowserController*> popovers_;
  QPointer<ViewController> presented_;
  DisposeBag timers_;
};

/// The plain button look: the system font of 15 px, flat, and the title when one is given.
void stylePlainButton(QAbstractButton& button, const std::optional<std::string>& title);
/// Puts the label on whatever kind of item view takes one.
void setItemLabel(const std::optional<std::string>& label, QWidget* view);
/// The opacity of a view, 0…1, drawn through an effect below 1.
void setAlpha(QWidget* view, double alpha);
double alpha(const QWidget* view);
/// A span's value space for a control, as an attribute change asks for it.
void applySpan(const ParmSpan& span, QWidget* view, const std::optional<SynthPath>& path);

}  // namespace zv
