#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/ViewController.h"

class QMenu;

namespace zv {

class AllModulesController;

/// A text carried as the sender of an action ("setModuleUUID:").
class ActionString : public QObject {
 public:
  explicit ActionString(std::string value) : value(std::move(value)) {}
  const std::string value;
};

/// The rows of the sidebar: the manager's module items, changed row by row as its events say.
class ModuleListModel : public QAbstractListModel {
 public:
  /// Only rows dragged out of this very list may be dropped on it: the format is private and
  /// the data names the list it came from.
  static constexpr const char* dragFormat = "application/x-zorvane-module-row";
  enum Role { uuidRole = Qt::UserRole + 1, enabledRole, dotColorRole, handRole, startingRole };
  /// What the row of a module switched on again says while its last instance still ends.
  static constexpr const char* startingText = "Starting\u2026";

  explicit ModuleListModel(QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  /// The uuid a drop carries when it came from this list, else none.
  std::optional<std::string> draggedUUID(const QMimeData* data) const;

  const std::vector<SynthModuleItem>& items() const { return items_; }
  /// Follows one output of the manager: rows inserted, removed, moved or changed as the
  /// events say, the whole list anew for anything else or when the rows went astray.
  void follow(const SynthModuleManager::Output& output);
  /// The per-row looks, asked again on every repaint of the row.
  std::function<std::optional<Rgba>(const SynthModuleItem&)> dotColor;
  std::function<bool(const SynthModuleItem&)> showsHand;
  /// Switched on, it starts once its last instance has ended.
  std::function<bool(const SynthModuleItem&)> startsLater;
  void reloadRow(int row);
  void reloadAll();

 private:
  std::vector<SynthModuleItem> items_;
  /// Tells this list's drags from any other's.
  QByteArray token_;
};

/// The sidebar list: drops of its own rows only, the drop row as the module list counts it.
class ModuleListView : public QListView {
 public:
  explicit ModuleListView(QWidget* parent = nullptr);
  /// What a drop at the point would send: the uuid and the index to move it to.
  std::optional<std::pair<std::string, int>> dropTarget(const QMimeData* data, QPoint point) const;
  std::function<void(const std::string& uuid, int toIndex)> onDrop;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

/// The sidebar of the modules window: one row per module item with its colour dot, its name and
/// a hand while external MIDI control is on. It owns no data: what the user does goes to the
/// module manager as actions, and the rows follow the manager's output.
class ModuleListController : public ViewController, public ActionResponder {
 public:
  explicit ModuleListController(const ModulesWindowServices& services);
  ~ModuleListController() override;

  ModuleListView* listView();
  ModuleListModel& model() { return *model_; }
  QPushButton* addEditorButton() const { return addEditorButton_; }

  std::optional<SynthModuleItem> moduleItem(int row) const;
  std::optional<int> row(const SynthModuleItem& item) const;
  std::optional<MainWindowColors> windowColors(const SynthModuleItem& item) const;
  int selectedRow() const;
  /// Tells the window which module is current ("setModuleUUID:", then
  /// "currentModuleItemChanged:").
  void publishSelection();
  /// Asks, as a sheet, whether to delete the selected module.
  void confirmDelete();
  QMessageBox* presentedAlert() const { return alert_.data(); }
  /// The context menu of a row (empty past the rows or while nothing is on).
  void fillMenu(QMenu& menu, int row);
  /// Opens the add-module picker as a sheet.
  void presentPicker();
  QDialog* presentedPicker() const { return picker_.data(); }

  bool respondsToAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  void follow(const SynthModuleManager::Output& output);
  void observeMidiMaps();

  ModulesWindowServices services_;
  ModuleListModel* model_;
  QPointer<ModuleListView> list_;
  QPointer<QPushButton> addEditorButton_;
  QPointer<QMessageBox> alert_;
  QPointer<QDialog> picker_;
  DisposeBag disposeBag_;
  DisposeBag midiMapDisposeBag_;
};

}  // namespace zv
