#pragma once

#include <QMainWindow>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

class QComboBox;
class QSlider;
class QTableWidget;

namespace zv {
class Executor;
class NoticeBar;
class PatchManager;
class ZVPrefsManager;
}  // namespace zv

namespace Zorvane {

class ExtMidiController;
class GeneralPreferencesController;

/// The preferences pane for the pace of each MIDI destination: one row per destination the
/// engine knows, with its name, a speed slider, the speed in bytes per second and the chunk
/// size. It mirrors the engine: every change of its destinations rebuilds the table.
class TransmitSpeedPrefController : public QWidget {
 public:
  struct Options {
    zv::ZVMidiEngine& midiEngine;
    zv::ZVPrefsManager& prefs;
    /// The main thread's executor: the engine's changes are brought there.
    zv::Executor& main;
  };

  static constexpr int rowHeight = 40;
  static constexpr int minimumSpeed = 10;
  static constexpr int maximumSpeed = 3125;
  /// What a destination without a known speed shows.
  static constexpr int defaultShownSpeed = 3125;
  /// What a chunk title that is no number stores.
  static constexpr int fallbackChunkSize = 32;
  static constexpr std::array<int, 6> chunkSizes{16, 32, 64, 128, 256, 512};
  enum Column { nameColumn = 0, speedColumn = 1, bpsColumn = 2, chunkColumn = 3 };

  /// Subscribes to the engine and the preferences at once; the engine's current destinations
  /// are in the table when this returns.
  explicit TransmitSpeedPrefController(const Options& options, QWidget* parent = nullptr);

  QTableWidget* tableView() const { return table_; }
  int numberOfRows() const;
  /// A new cell for the column and row, or null for a row out of range.
  QWidget* viewFor(int column, int row);
  /// Actions of the row's slider and chunk pop-up; the row is the sender's "tag".
  void setSpeed(QSlider* sender);
  void setChunk(QComboBox* sender);

  const std::optional<zv::ZVMidiEngine::State>& midiEngineState() const { return midiEngineState_; }
  /// The engine's latest state: kept, and the table reloaded.
  void setMidiEngineState(zv::ZVMidiEngine::State state);
  /// The engine's state was replaced or the preferences were read: every row anew.
  void reloadData();

 private:
  std::optional<std::int32_t> destinationId(int row) const;

  zv::ZVMidiEngine& midiEngine_;
  zv::ZVPrefsManager& prefs_;
  QTableWidget* table_;
  std::optional<zv::ZVMidiEngine::State> midiEngineState_;
  zv::DisposeBag disposeBag_;
};

/// The preferences window: its panes in tabs, the MIDI inputs and the transmit speeds among
/// them, below a bar that says when the preferences cannot be saved.
class PrefsWindow : public QMainWindow {
 public:
  PrefsWindow(const TransmitSpeedPrefController::Options& options, const zv::PatchManager& patchManager);
  TransmitSpeedPrefController* transmitSpeed() const { return transmitSpeed_; }
  GeneralPreferencesController* general() const { return general_; }
  ExtMidiController* midiInputs() const { return midiInputs_; }
  zv::NoticeBar* noticeBar() const { return noticeBar_; }
  /// The bar's topic of the preferences' saves.
  static constexpr const char* saveNoticeTopic = "preferences";

 private:
  void showSaveFailure(const std::optional<std::string>& cause);

  zv::ZVPrefsManager& prefs_;
  GeneralPreferencesController* general_;
  ExtMidiController* midiInputs_;
  TransmitSpeedPrefController* transmitSpeed_;
  zv::NoticeBar* noticeBar_ = nullptr;
  zv::DisposeBag disposeBag_;
};

}  // namespace Zorvane
