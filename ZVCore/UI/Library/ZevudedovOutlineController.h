#pragma once

#include <QAbstractItemModel>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QTreeView>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/ViewController.h"

namespace zv {

class ZevudedovOutlineController;

/// The library's rows: the empty item (an invalid index) stands for the library folder, every
/// other item is a node of the manager's tree or an inner row of a file node (a patch of a bank
/// file), which the controller supplies. Folders are listed the first time they are expanded.
/// The row's cell kind ("directory", "unknown", "relatedBank", "sysex", ...) is `kindRole`.
class LibraryOutlineModel : public QAbstractItemModel {
 public:
  static constexpr int kindRole = Qt::UserRole + 1;

  explicit LibraryOutlineModel(ZevudedovOutlineController& controller);

  /// Null for the root and for inner rows.
  URLTree* node(const QModelIndex& index) const;
  /// The file node an inner row belongs to; null for every other row.
  URLTree* innerRowParent(const QModelIndex& index) const;
  /// The row of a node; the invalid index for the root.
  QModelIndex indexOf(URLTree* node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  /// An edited name renames the file; the row changes once the disk says so.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

  // The manager's changes, bracketed as item models need.
  void willInsert(int at, URLTree& in);
  void didInsert();
  void willRemove(int at, URLTree& in);
  void didRemove();
  void willReset() { beginResetModel(); }
  void didReset() { endResetModel(); }

 private:
  URLTree* parentNode(const QModelIndex& parent) const;

  ZevudedovOutlineController& controller_;
};

/// The text of a node's cell kind.
const char* cellIdentifier(URLTree::FileType type);

/// What the outline hands on of its keys.
class MyOutlineViewDelegate {
 public:
  virtual ~MyOutlineViewDelegate() = default;
  /// Return or Enter, outside editing.
  virtual void insertNewline() = 0;
};

/// The library's outline view. Return and Enter go to its controller instead of the usual
/// handling; a right-click marks the row under it as the clicked row without selecting it; and
/// type-to-select can be switched off (letters then play notes).
class MyOutlineView : public QTreeView {
 public:
  MyOutlineView();
  /// The row under the last right-click, until the next left-click or key press; invalid else.
  QModelIndex clickedIndex() const { return clicked_; }
  bool typeToSelect() const { return typeToSelect_; }
  void setTypeToSelect(bool on) { typeToSelect_ = on; }
  void keyboardSearch(const QString& search) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPersistentModelIndex clicked_;
  bool typeToSelect_ = true;
};

/// The library browser: the `.syx` library of one module section as an outline. Opening a
/// patch file sends `zevudedovSelected:` along the responder chain, opening a file of the
/// related bank `relatedBankSelected:`; editing a row's name renames the file.
class ZevudedovOutlineController : public ViewController,
                                   public ZevudedovBrowser,
                                   public URLTreeSelectionProvider,
                                   public ZevudedovOutlineManagerDelegate,
                                   public MyOutlineViewDelegate {
 public:
  struct Options {
    /// Whether the computer keyboard plays notes; type-to-select is off while it does. The
    /// current value is expected at once.
    Observable<bool> computerKeyboardOption;
  };

  explicit ZevudedovOutlineController(Options options = {});
  ~ZevudedovOutlineController() override;

  /// Null until the view has loaded.
  MyOutlineView* outlineView() const;
  ZevudedovOutlineManager& manager() { return manager_; }
  LibraryOutlineModel& model() { return model_; }

  /// Shows the library folder of a section, listing it anew.
  virtual void setURL(std::optional<std::filesystem::path> url, std::shared_ptr<const SysexTruss> truss,
                      std::shared_ptr<const BankTruss> relatedBankTruss);

  // ---- The manager's events ----
  void willInsertItem(int at, URLTree& in) override;
  void didInsertItem(int at, URLTree& in) override;
  void willRemoveItem(int at, URLTree& in) override;
  void didRemoveItem(int at, URLTree& in) override;

  /// A patch file is read and handed to the host; a related-bank file is offered to it; other
  /// kinds do nothing.
  virtual void open(URLTree& item);
  /// A double-click on a row opens it; on empty space nothing happens.
  virtual void doubleClick(const QModelIndex& index);
  /// Opens the one selected row; nothing for none or several.
  void insertNewline() override;
  void renameItem(URLTree& item, const std::string& text);

  std::shared_ptr<AnyZevudedov> selectedZevudedov() const override { return selectedZevudedov_; }
  std::optional<BrowserAnchor> selectedView() const override;
  /// The right-clicked row alone when it is not selected, else the selected rows in order.
  std::vector<URLTree*> selectedItems() const;
  URLTree* selectedItem() const override;
  /// Where new items go: the one selected folder, the folder of the one selected file, else
  /// the library folder (none before a folder is set).
  URLTree* targetFolder() const;

  // ---- Rows inside file nodes, for outlines that open files (none here) ----
  /// Whether a node shows as one that opens: folders here.
  virtual bool isExpandable(URLTree& node);
  /// The inner rows of a file node.
  virtual int innerRowCount(URLTree& /*node*/) { return 0; }
  virtual QVariant innerRowData(URLTree& /*node*/, int /*row*/, int /*role*/) { return {}; }
  /// What a drag of an inner row carries; null leaves the row out of the drag.
  virtual std::unique_ptr<QMimeData> innerRowDragData(URLTree& /*node*/, int /*row*/) { return nullptr; }
  /// The cell kind of a node's row.
  virtual QString rowKind(const URLTree& node) const;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  void setSelectedZevudedov(std::shared_ptr<AnyZevudedov> zevudedov) { selectedZevudedov_ = std::move(zevudedov); }

 private:
  Options options_;
  ZevudedovOutlineManager manager_;
  LibraryOutlineModel model_;
  DisposeBag disposeBag_;
  std::shared_ptr<AnyZevudedov> selectedZevudedov_;
};

}  // namespace zv
