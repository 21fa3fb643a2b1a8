#pragma once

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/Pages/PatchEditorFlow.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/BasicKeysControl.h"

class QBoxLayout;
class QPushButton;

namespace zv {

class SynthModule;
class ZVMidiEngine;
class ZVSelect;
class ZVSwitch;
class ZVLabeledControl;
class ZVLabeledControl;

/// The images of the panels' buttons: all notes off (a speaker struck through), the current
/// drum note, start and stop.
enum class PanelIcon { mute, drum, play, pause };
QIcon panelIcon(PanelIcon kind, const QColor& color);

/// What the play panels send through: the nearest ancestor controller that is one.
class MIDINoteTransmitter {
 public:
  virtual ~MIDINoteTransmitter() = default;
  virtual void noteOn(int note, int velocity, std::optional<int> channel) = 0;
  virtual void noteOff(int note, std::optional<int> channel) = 0;
  virtual void panic(std::optional<int> channel) = 0;
  virtual void sendMsg(const MidiMessage& msg) = 0;
  /// An index of the page's notes; none is the page's current one.
  virtual void indexedNoteOn(std::optional<int> index, int velocity, std::optional<int> channel) = 0;
  virtual void indexedNoteOff(std::optional<int> index, std::optional<int> channel) = 0;
};

/// A main controller with up to four side panels, each shown or hidden at its own size.
class AdornedViewController : public ViewController {
 public:
  enum class Section { top = 0, left = 1, bottom = 2, right = 3 };
  static std::optional<Section> section(int raw);

  AdornedViewController();

  ViewController* controller(Section s) const;
  void setController(ViewController* panel, Section s);
  double size(Section s) const { return sizes_.at(s); }
  void setSize(double size, Section s);
  bool isVisible(Section s) const { return visible_.at(s); }
  void setVisible(bool visible, Section s);
  /// What the container takes now: its size when shown, 0 when hidden or before the view loads.
  double containerSize(Section s) const;
  void updateContainerSize(Section s);
  ViewController* mainController() const { return main_; }
  void setMainController(ViewController* controller);
  QWidget* container(Section s) const { return containers_.at(s); }

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  std::map<Section, QPointer<QWidget>> containers_;
  std::map<Section, double> sizes_{{Section::top, 75}, {Section::left, 150}, {Section::bottom, 75}, {Section::right, 150}};
  std::map<Section, bool> visible_{{Section::top, false}, {Section::left, false}, {Section::bottom, false}, {Section::right, false}};
  std::map<Section, QPointer<ViewController>> controllers_;
  std::map<Section, std::optional<double>> constraints_;
  QPointer<ViewController> main_;
  QPointer<QWidget> mainView_;
  /// The main view's page, which scrolls where the window is too small for its controls.
  QPointer<PageScrollArea> pageArea_;
};

/// Where the notes of a module section go: the engine, the module's output and the path's
/// channel. The module is held weakly: a window may outlive it while closing.
class PlayAdornedController : public AdornedViewController,
                              public MIDINoteTransmitter,
                              public MidiLearnController,
                              public RxColorController,
                              public ActionResponder {
 public:
  /// The colours are the page's and the panel's: they pass through to them.
  void apply(const ColorGuide&) override {}
  PlayAdornedController(ViewController* mainController, ViewController* playController, ZVMidiEngine& engine);

  ViewController* playController() const { return controller(Section::bottom); }
  void set(std::weak_ptr<SynthModule> module, std::optional<SynthPath> path);
  std::shared_ptr<SynthModule> synthModule() const { return module_.lock(); }
  const std::optional<SynthPath>& synthPath() const { return path_; }

  void noteOn(int note, int velocity, std::optional<int> channel) override;
  void noteOff(int note, std::optional<int> channel) override;
  void panic(std::optional<int> channel) override;
  void sendMsg(const MidiMessage& msg) override;
  void indexedNoteOn(std::optional<int> index, int velocity, std::optional<int> channel) override;
  void indexedNoteOff(std::optional<int> index, std::optional<int> channel) override;
  void subscribeToMidiLearn(const Observable<bool>& learn) override;
  /// The notes this container sent that have not ended.
  std::size_t soundingCount() const { return sounding_.size(); }

  /// The performance channel chosen in the panel becomes the editor's.
  bool respondsToAction(const std::string& action) const override { return action == "changePerfChannel:"; }
  void performAction(const std::string& action, QObject* sender) override;

 private:
  int resolvedChannel(std::optional<int> channel) const;
  std::optional<int> indexedNote(std::optional<int> index) const;
  void send(const MidiMessage& msg);

  void sendTo(std::int32_t destination, const MidiMessage& msg);

  /// A note that sounds: where its note-on went, so that its note-off goes there too, whatever
  /// the module's port or channel became meanwhile.
  struct Sounding {
    int note;
    std::optional<int> channel;
    std::int32_t destination;
    std::uint8_t sentChannel;
  };

  ZVMidiEngine& engine_;
  std::weak_ptr<SynthModule> module_;
  std::optional<SynthPath> path_;
  std::vector<Sounding> sounding_;
};

/// The voice play panel: pads up a minor pentatonic row, an octave and a velocity switch and
/// all notes off.
class BasicKeysViewController : public ViewController, public KeysControlDelegate, public RxColorController {
 public:
  static constexpr std::array<int, 5> velocities{127, 100, 80, 40, 10};
  static constexpr std::array<int, 5> scaleSteps{0, 3, 5, 7, 10};

  void apply(const ColorGuide& guide) override;
  Rgba keysBackgroundColor() const { return guide_.backgroundColor(0); }
  Rgba keysValueColor() const { return guide_.ctrlValueColor(0); }
  Rgba keysValueBackgroundColor() const { return guide_.ctrlValueBackgroundColor(0); }
  Rgba keysTextColor() const { return guide_.textColor(0); }
  /// The fills of the pads not held and held.
  Rgba keysInactiveColor() const;
  Rgba keysActiveColor() const;
  virtual void updateColors();

  ZVSwitch* octaveSwitch() const { return octaveSwitch_; }
  ZVSwitch* velocitySwitch() const { return velocitySwitch_; }
  BasicKeysControl* keysControl() const { return keysControl_; }
  QPushButton* panicButton() const { return panicButton_; }

  virtual int noteForIndex(int index) const;
  MIDINoteTransmitter* transmitter() const { return firstTypedAncestor<MIDINoteTransmitter>(); }
  virtual std::optional<int> channel() const { return std::nullopt; }
  void keyOn(int index) override;
  void keyOff(int index) override;
  void panic();
  /// The computer keyboard's way in.
  virtual void noteOnForIndex(int index);
  virtual void noteOffForIndex(int index);
  /// Ends every key held, however it was played: the panel is going out of reach.
  virtual void releaseAll();

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  /// Adds the panel's controls to the row, left to right.
  virtual void initControls(QWidget* view, QBoxLayout* row);
  int velocity() const;
  QPushButton* makeButton(QWidget* view, const QString& title, const QString& toolTip);
  /// The velocity switch, the keys and the all-notes-off button every panel has.
  void makeKeysControls(QWidget* view);
  void addSwitchColors(ZVLabeledControl* control) const;

  ZVSwitch* octaveSwitch_ = nullptr;
  ZVSwitch* velocitySwitch_ = nullptr;
  BasicKeysControl* keysControl_ = nullptr;
  QPushButton* panicButton_ = nullptr;

 private:
  /// The note each held key plays: the octave may change before the key ends.
  std::map<int, int> playing_;
  ColorGuide guide_{std::vector<std::string>{"0xD0A65D", "0xD0A65D", "0xD0A65D"}, false};
};

/// The performance panel: a channel choice in front of the voice panel's controls.
class BasicKeysMIDIViewController : public BasicKeysViewController {
 public:
  ZVSelect* channelDropdown() const { return channelDropdown_; }
  std::optional<int> channel() const override;
  void updateColors() override;

 protected:
  void initControls(QWidget* view, QBoxLayout* row) override;
  void viewDidLoad() override;

 private:
  ZVSelect* channelDropdown_ = nullptr;
};

/// The drum panel: a pad per drum note of the page and a button for the current one, which
/// ends itself after half a second on `main`.
class DrumKeysController : public BasicKeysViewController {
 public:
  explicit DrumKeysController(Executor& main) : main_(main) {}
  QPushButton* currentButton() const { return currentButton_; }
  int noteForIndex(int) const override { return 36; }
  void keyOn(int index) override;
  void keyOff(int index) override;
  void current();
  void updateColors() override;
  void noteOnForIndex(int index) override;
  void noteOffForIndex(int index) override;
  void releaseAll() override;

 protected:
  void initControls(QWidget* view, QBoxLayout* row) override;

 private:
  Executor& main_;
  QPushButton* currentButton_ = nullptr;
  /// Whether the computer keyboard holds the current note.
  bool currentHeld_ = false;
  DisposeBag pending_;
};

/// The transport panel: start and stop in front of the voice panel's controls.
class StartStopKeysController : public BasicKeysViewController {
 public:
  QPushButton* startStopButton() const { return startStopButton_; }
  bool willStart() const { return willStart_; }
  void startStopTap();
  void updateColors() override;

 protected:
  void initControls(QWidget* view, QBoxLayout* row) override;
  void viewDidLoad() override;

 private:
  QPushButton* startStopButton_ = nullptr;
  bool willStart_ = true;
};

}  // namespace zv
