#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ModulesWindow/ModuleOverviewState.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewController.h"


namespace zv {

class ModuleSectionsController;
class ScalingTextField;

/// The detail pane of the modules window for one module: its name (editable), its colour dot,
/// its MIDI input and output among the engine's current ports, the switch that enables it, and
/// the grid of its sections. It owns no data: the uuid comes from the window, everything shown
/// comes from the manager's and the engine's outputs, and every change goes to the manager.
class ModuleOverviewController : public ViewController, public RxColorController {
 public:
  using State = ModuleOverviewState;
  using StateWithMidi = ModuleOverviewStateWithMidi;

  explicit ModuleOverviewController(const ModulesWindowServices& services);
  ~ModuleOverviewController() override;

  void setUUID(std::optional<std::string> uuid);
  std::optional<std::string> uuid() const { return uuid_.value(); }
  Observable<std::optional<State>> state() const { return state_.asObservable(); }
  std::optional<State> currentState() const { return state_.value(); }

  QComboBox* midiInMenu();
  QComboBox* midiOutMenu();
  QCheckBox* enabledCheckbox();
  ScalingTextField* titleTextField();
  ModuleSectionsController* sectionsController() const { return sections_; }

  /// The actions of the checkbox and the two menus, as the user works them.
  void setEnabledFromCheckbox();
  void setMidiIn(int menuIndex);
  void setMidiOut(int menuIndex);
  void commitName();

  void updateMidiMenus(const StateWithMidi& value);
  void update(const SynthModuleItem* item);
  void apply(const ColorGuide& colorGuide) override;
  const std::optional<ColorGuide>& colorGuide() const { return colorGuide_; }

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show(const std::optional<State>& value);
  void applyColors();

  ModulesWindowServices services_;
  BehaviorSubject<std::optional<std::string>> uuid_{std::nullopt};
  BehaviorSubject<std::optional<State>> state_{std::nullopt};
  BehaviorSubject<std::optional<StateWithMidi>> stateWithMidi_{std::nullopt};
  DisposeBag disposeBag_;
  QPointer<QWidget> identityDot_;
  QPointer<QLabel> midiInLabel_;
  QPointer<QComboBox> midiInMenu_;
  QPointer<QLabel> midiOutLabel_;
  QPointer<QComboBox> midiOutMenu_;
  QPointer<QCheckBox> enabledCheckbox_;
  QPointer<ScalingTextField> titleTextField_;
  ModuleSectionsController* sections_ = nullptr;
  std::shared_ptr<RxColorManager> colorManager_;
  std::optional<ColorGuide> colorGuide_;
  /// Whether the name was sent since editing began: Return and leaving the field both end it.
  bool nameCommitted_ = true;
};

}  // namespace zv
