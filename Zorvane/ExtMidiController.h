#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/ZVPrefs.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

class QCheckBox;
class QTableWidget;

namespace zv {
class Executor;
}  // namespace zv

namespace Zorvane {

/// The preferences pane of the MIDI inputs: one row per source the engine knows, with its name
/// and three check boxes, "Play" (its notes play the instrument of the editor window in front),
/// "Control" (its controllers move mapped parameters and are learned) and "NRPN" (its
/// controllers are read as NRPN and RPN numbers). The boxes only ask the preferences for the
/// change; the external MIDI input follows the preferences. The rows follow the engine: every
/// change of its state rebuilds the table.
class ExtMidiController : public QWidget {
 public:
  struct Options {
    zv::ZVMidiEngine& midiEngine;
    zv::ZVPrefsManager& prefs;
    /// The main thread's executor: the engine's states are brought there, in order.
    zv::Executor& main;
  };

  static constexpr int rowHeight = 40;
  enum Column { nameColumn = 0, playColumn = 1, controlColumn = 2, nrpnColumn = 3 };

  explicit ExtMidiController(const Options& options, QWidget* parent = nullptr);

  QTableWidget* tableView() const { return table_; }
  int numberOfRows() const;
  /// A new cell for the column and row, or null for a row out of range. Any column past the
  /// control's is the NRPN one.
  QWidget* viewFor(int column, int row);
  /// The check box a cell holds, null when it holds none.
  QCheckBox* checkBox(int row, int column) const;

  /// Actions of the three boxes; the row is the sender's "tag". Each control box writes both of
  /// the source's control flags, the other one as the preferences hold it.
  void setPlay(QCheckBox* sender);
  void setCtrl(QCheckBox* sender);
  void setNRPN(QCheckBox* sender);

  const std::optional<zv::ZVMidiEngine::State>& midiEngineState() const { return midiEngineState_; }
  void setMidiEngineState(zv::ZVMidiEngine::State state);
  void reloadData();

 private:
  void prefsArrived(const zv::ZVPrefs& prefs, const zv::ZVPrefsManager::Event& event);
  std::optional<std::int32_t> sourceId(int row) const;
  zv::ZVMidiSrcPref prefOf(std::int32_t id) const;

  zv::ZVPrefsManager& prefsManager_;
  QTableWidget* table_;
  std::optional<zv::ZVMidiEngine::State> midiEngineState_;
  zv::ZVPrefs prefs_ = zv::ZVPrefs::init();
  zv::DisposeBag disposeBag_;
};

}  // namespace Zorvane
