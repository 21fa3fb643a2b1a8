#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"
#include "ZVCore/UI/Librarian/InfoItemProvider.h"

class QComboBox;
class QLabel;
class QMessageBox;
class QShowEvent;
class QPushButton;
class QTableWidget;

namespace zv {

class SynthModule;

/// The model of the save-to-instrument sheet: its rows, the destination chosen for each, the
/// choices of each row grouped by bank, and the writing of the rows into the editor's banks,
/// which sends them to the instrument.
class BasicSynthSaveDelegate {
 public:
  struct SlotChoice {
    std::string title;
    MemSlot dest;
  };
  struct BankChoices {
    std::string bankTitle;
    std::vector<SlotChoice> slots;
  };

  /// Holds the module weakly; the destinations start as the rows' proposed ones.
  BasicSynthSaveDelegate(std::shared_ptr<SynthModule> synthModule, std::vector<SaveRow> info);
  virtual ~BasicSynthSaveDelegate() = default;

  std::shared_ptr<SynthModule> synthModule() const { return synthModule_.lock(); }
  std::vector<SaveRow> infoArray;
  std::vector<MemSlot> destinations;

  /// The module's banks of the row's kind of patch; 0 once the module is gone.
  int bankCount(int item) const;
  virtual bool allowsNoSave(int item) const;
  /// One group per bank of the row's kind, in sidebar order, each slot titled with its name,
  /// the patch stored there and which reference patches use it; none once the module is gone.
  std::optional<std::vector<BankChoices>> patchTitlesAndSlots(int item) const;
  /// The same groups; empty once the module is gone.
  virtual std::vector<BankChoices> destOptionGroups(int item) const;
  /// One line per bank among the chosen destinations that the instrument takes only whole:
  /// saving one slot of it sends all of its slots.
  std::vector<std::string> wholeBankNotes() const;
  /// Why nothing may be written as chosen, or nothing: a destination in a bank that the
  /// instrument takes only whole, while this module holds no more of that bank than its
  /// initial data. Saving would put that data into every other slot of the instrument's bank.
  /// Or parts of a performance saved with them chosen for one slot: it names every slot that
  /// more than one part is chosen for, with all of those parts.
  std::optional<std::string> refusal() const;
  /// The refusal with the names it places in its sentence (rows, slots, banks, "--No Save--"),
  /// which the sheet keeps whole on one line.
  struct Refusal {
    std::string text;
    std::vector<std::string> names;
  };
  std::optional<Refusal> refusalWithNames() const;
  /// Writes every row, in ascending save order (rows of one order in list order), into the
  /// editor's bank at its destination; the instrument hears them in that order. A reference
  /// patch first points at the destinations of the rows it refers to, except rows left
  /// unsaved, whose parts it keeps pointing where they did. Throws the first error; the rows
  /// after it are not written. Throws the `refusal` before writing anything. The writes are the
  /// one send `job` (a new one for 0): a cancel of it ends them between two writes, and only
  /// the writes that left reach the editor's banks.
  virtual void saveToSynth(std::uint64_t job = 0);

 private:
  /// The row's write into its destination bank (none for a row left unsaved), and what else
  /// changes once it has been written.
  SynthEditor::MemoryWrite write(std::size_t row, std::uint64_t job);
  /// The sidebar title of a destination's bank, or its path.
  std::string bankTitle(const SynthPath& bankPath) const;
  /// The chosen destination banks that the instrument takes only whole, each once, in row order.
  std::vector<SynthPath> wholeBanks() const;

  std::weak_ptr<SynthModule> synthModule_;
};

/// The save-to-instrument sheet: a row per info item (what it is, its name, a menu of
/// destinations) and Save, which closes the sheet and then writes.
class BasicSynthSaveController : public QDialog {
 public:
  static constexpr const char* noSaveTitle = "--No Save--";
  static constexpr int rowHeight = 30;

  explicit BasicSynthSaveController(QWidget* parent = nullptr);
  /// The rows to offer, with a new delegate for them; shown at once.
  void set(std::shared_ptr<SynthModule> synthModule, std::vector<SaveRow> info);
  /// Shows the delegate's rows.
  void setDelegate(std::shared_ptr<BasicSynthSaveDelegate> delegate);
  const std::shared_ptr<BasicSynthSaveDelegate>& delegate() const { return delegate_; }
  QTableWidget* table() const { return table_; }
  /// Makes every row's cells anew from the delegate; the destinations picked so far show.
  void reload();
  /// The destination menu shown in a row.
  QComboBox* destinationMenu(int row) const;
  /// A new destination menu for a row: "--No Save--" first when the row may stay unsaved,
  /// then per bank a disabled header and its slots, banks apart by separators. Empty without
  /// a delegate or for a row outside the list.
  QComboBox* makeDestinationMenu(int row);
  QPushButton* saveButton() const { return saveButton_; }
  /// What the sheet says under its rows: the delegate's notes of banks sent whole.
  QLabel* noteLabel() const { return note_; }
  /// Closes the sheet, then writes; a failure is shown in an alert on the window below. A save
  /// the delegate refuses keeps the sheet open and says why.
  void save();
  /// Where the save's send job comes from: the window's, so that closing the window ends it as
  /// it ends the window's Send.
  void setNewSendJob(std::function<std::uint64_t()> newJob) { newJob_ = std::move(newJob); }
  /// The alert of the last failed save, while it shows.
  QMessageBox* errorAlert() const { return errorAlert_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updateNote();

  std::shared_ptr<BasicSynthSaveDelegate> delegate_;
  QTableWidget* table_;
  QLabel* note_;
  QPushButton* saveButton_;
  QPointer<QMessageBox> errorAlert_;
  std::function<std::uint64_t()> newJob_;
};

/// A new save sheet, window-modal on `parent` when given.
BasicSynthSaveController* makeBasicSynthSaveController(QWidget* parent = nullptr);

}  // namespace zv
