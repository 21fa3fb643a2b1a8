#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "ZVAPI/MemSlot.h"
#include "ZVCore/UI/Librarian/InfoItemProvider.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"

class QComboBox;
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
  bool allowsNoSave(int item) const;
  /// One group per bank of the row's kind, in sidebar order, each slot titled with its name,
  /// the patch stored there and which reference patches use it; none once the module is gone.
  std::optional<std::vector<BankChoices>> patchTitlesAndSlots(int item) const;
  /// The same groups; empty once the module is gone.
  std::vector<BankChoices> destOptionGroups(int item) const;
  /// Writes every row, in ascending save order (rows of one order in list order), into the
  /// editor's bank at its destination. A reference patch first points at the destinations of
  /// the rows it refers to. Throws the first error; the rows after it are not written.
  void saveToSynth();

 private:
  void write(std::size_t row);

  std::weak_ptr<SynthModule> synthModule_;
};

/// The save-to-instrument sheet: a row per info item with a menu of destinations, and Save.
class BasicSynthSaveController : public QDialog {
 public:
  static constexpr const char* noSaveTitle = "--No Save--";

  explicit BasicSynthSaveController(QWidget* parent = nullptr);
  /// Shows the delegate's rows.
  void setDelegate(std::shared_ptr<BasicSynthSaveDelegate> delegate);
  const std::shared_ptr<BasicSynthSaveDelegate>& delegate() const { return delegate_; }
  QTableWidget* table() const { return table_; }
  /// The destination menu of a row.
  QComboBox* destinationMenu(int row) const;
  QPushButton* saveButton() const { return saveButton_; }
  /// Closes the sheet, then writes; a failure is printed.
  void save();

 private:
  std::shared_ptr<BasicSynthSaveDelegate> delegate_;
  QTableWidget* table_;
  QPushButton* saveButton_;
};

/// A new save sheet, window-modal on `parent` when given.
BasicSynthSaveController* makeBasicSynthSaveController(QWidget* parent = nullptr);

}  // namespace zv
