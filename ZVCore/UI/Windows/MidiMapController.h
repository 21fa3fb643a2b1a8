#pragma once

#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Modules/MidiMap.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ViewController.h"

class QAction;
class QTableView;

namespace zv {

class Executor;
struct MidiMapSetup;
class MidiMapTableModel;

/// The MIDI-learn maps of one editor path as a table, one row per map: its channel, control,
/// encoding, input range and parameter path. The encoding and the range can be changed and a
/// map removed; every edit goes to the setup as an action and the table redraws from the
/// setup's output, so it always shows what the setup holds. The Edit menu's Delete, like the
/// Delete and Backspace keys, removes the selected map; it is offered only while one is.
class MidiMapController : public ViewController, public ActionResponder {
 public:
  enum Column { channelColumn = 0, controlColumn, encodingColumn, minColumn, maxColumn, pathColumn, columnCount };
  static constexpr int rowHeight = 25;

  /// The setup's output reaches the table on `main`, a turn after it was published.
  explicit MidiMapController(Executor& main);
  ~MidiMapController() override;

  /// The encodings by their titles.
  static const std::map<std::string, MidiMap::Input::Encoding>& encodingTitles();
  /// The titles in the order the pop-up lists them (ascending text order).
  static std::vector<std::string> orderedEncodingTitles();
  static std::string title(MidiMap::Input::Encoding encoding);
  /// The column titles, by column.
  static QString columnTitle(int column);

  const std::shared_ptr<MidiMapSetup>& midiMapSetup() const { return midiMapSetup_; }
  /// Followed from the next time the view appears.
  void setMidiMapSetup(std::shared_ptr<MidiMapSetup> setup) { midiMapSetup_ = std::move(setup); }
  bool subscribed() const { return subscribed_; }

  QTableView* tableView();
  QAction* deleteAction() const { return deleteAction_; }

  bool respondsToAction(const std::string& action) const override { return action == "removeMap:" || (action == "delete:" && canDelete()); }
  void performAction(const std::string& action, QObject*) override {
    if (action == "removeMap:" || action == "delete:") deleteSelected();
  }

  /// Follows the setup, once one is set, and shows its maps again.
  void reload();
  int numberOfRows() const;
  std::optional<MidiMap> mapAt(int row) const;
  /// The text a cell shows.
  QString cellText(int row, int column) const;

  void removeMap(int row);
  void setEncoding(MidiMap::Input::Encoding encoding, int row);
  void setRangeMin(int value, int row);
  void setRangeMax(int value, int row);
  /// Text typed into "Min" or "Max": a decimal integer of 16 bits is taken; anything else shows
  /// the stored value again.
  void rangeEdited(int row, int column, const QString& text);
  /// A title chosen in a row's pop-up.
  void encodingChanged(int row, const QString& title);
  /// Removes the selected map; nothing without a selection.
  void deleteSelected();
  bool canDelete() const;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void reloadTable();
  void updateDeleteAction();
  void openEncodingEditors();

  Executor& main_;
  std::shared_ptr<MidiMapSetup> midiMapSetup_;
  bool subscribed_ = false;
  MidiMapTableModel* model_ = nullptr;
  QPointer<QTableView> table_;
  QPointer<QAction> deleteAction_;
  DisposeBag disposeBag_;
};

}  // namespace zv
