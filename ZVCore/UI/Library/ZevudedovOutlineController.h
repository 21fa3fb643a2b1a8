#pragma once

#include <QAbstractItemModel>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>

class QAction;
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/ViewController.h"

namespace zv {

class AnySysexPatch;
class ZevudedovOutlineController;

/// A row inside a file of the library: the item at `index` of the file (a patch of a bank
/// file, a part of a multi-part file). Rows are named by file and index, so that a row stays
/// the same row while the file's node is listed anew.
struct PartWrapper {
  std::filesystem::path url;
  int index = 0;
};

/// A row below a `PartWrapper`: the part at `subindex` of the patch the wrapper stands for.
struct SubPartWrapper {
  const PartWrapper& part;
  int subindex = 0;
};

/// The library's rows: the empty item (an invalid index) stands for the library folder, every
/// other item is a node of the manager's tree or a row inside a file node (`PartWrapper`, and
/// below it `SubPartWrapper`), which the controller supplies. Folders are listed the first time
/// they are expanded. The row's cell kind ("directory", "unknown", "relatedBank", "sysex", ...)
/// is `kindRole`.
class LibraryOutlineModel : public QAbstractItemModel {
 public:
  static constexpr int kindRole = Qt::UserRole + 1;

  explicit LibraryOutlineModel(ZevudedovOutlineController& controller);
  ~LibraryOutlineModel() override;

  /// Null for the root and for inner rows.
  URLTree* node(const QModelIndex& index) const;
  /// The file node an inner row belongs to (at any depth); null for every other row.
  URLTree* innerRowParent(const QModelIndex& index) const;
  /// The row inside a file; null for every other row (a row below one included).
  const PartWrapper* partWrapper(const QModelIndex& index) const;
  /// The row below a row inside a file; none for every other row.
  std::optional<SubPartWrapper> subPartWrapper(const QModelIndex& index) const;
  /// The row of a node; the invalid index for the root.
  QModelIndex indexOf(URLTree* node) const;
  /// The node of a file or folder of the library, when it is in the tree.
  URLTree* nodeAt(const std::filesystem::path& url) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  /// An edited name renames the file; the row changes once the disk says so.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

  // The manager's changes, bracketed as item models need.
  void willInsert(int at, URLTree& in);
  void didInsert();
  void willRemove(int at, URLTree& in);
  void didRemove();
  void willReset();
  void didReset() { endResetModel(); }

 private:
  struct InnerRow {
    PartWrapper part;
    /// -1 for the part row itself.
    int subindex = -1;
  };
  URLTree* parentNode(const QModelIndex& parent) const;
  const InnerRow* innerRow(const QModelIndex& index) const;
  /// The one object that stands for a row while the model shows it.
  const InnerRow* innerRow(const std::filesystem::path& url, int index, int subindex) const;

  ZevudedovOutlineController& controller_;
  mutable std::map<std::tuple<std::filesystem::path, int, int>, std::unique_ptr<InnerRow>> innerRows_;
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
/// handling; a right-click marks the row under it as the clicked row without selecting it and
/// opens the context menu; type-to-select can be switched off (letters then play notes); and a
/// drag that stays in this view is offered as a move, any other as a copy.
class MyOutlineView : public QTreeView {
 public:
  MyOutlineView();
  /// The row under the last right-click, until its context menu has closed or the next
  /// left-click or key press; invalid else.
  QModelIndex clickedIndex() const { return clicked_; }
  /// Marks a row as right-clicked, as a right-click does.
  void setClickedIndex(const QModelIndex& index) { clicked_ = QPersistentModelIndex(index); }
  bool typeToSelect() const { return typeToSelect_; }
  void setTypeToSelect(bool on) { typeToSelect_ = on; }
  void keyboardSearch(const QString& search) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QPersistentModelIndex clicked_;
  bool typeToSelect_ = true;
};

/// The library browser: the `.syx` library of one module section as an outline. Opening a
/// patch file sends `zevudedovSelected:` along the responder chain, opening a file of the
/// related bank `relatedBankSelected:`; editing a row's name renames the file. Its commands
/// (context menu, clipboard, new folder, quick save) and drops of objects and files carry out
/// their file work through the manager or here, and the rows follow what the disk then says.
class ZevudedovOutlineController : public ViewController,
                                   public ZevudedovBrowser,
                                   public ZevudedovSaver,
                                   public URLTreeSelectionProvider,
                                   public ZevudedovOutlineManagerDelegate,
                                   public MyOutlineViewDelegate,
                                   public ActionResponder {
 public:
  struct Options {
    /// Whether the computer keyboard plays notes; type-to-select is off while it does. The
    /// current value is expected at once.
    Observable<bool> computerKeyboardOption;
    /// Shows a file, selected, in the desktop's file manager.
    std::function<void(const std::filesystem::path&)> reveal;
  };

  static constexpr const char* showInFileManagerTitle = "Show in File Manager";
  static constexpr const char* deleteTitle = "Delete";
  static constexpr const char* copyNamesTitle = "Copy Patch Names to Clipboard";
  static constexpr const char* copyParamsTitle = "Copy Parameters to Clipboard";

  explicit ZevudedovOutlineController(Options options = {});
  ~ZevudedovOutlineController() override;

  /// Null until the view has loaded.
  MyOutlineView* outlineView() const;
  ZevudedovOutlineManager& manager() { return manager_; }
  const ZevudedovOutlineManager& manager() const { return manager_; }
  LibraryOutlineModel& model() { return model_; }

  /// Shows the library folder of a section, listing it anew; the copy commands and the drop
  /// types follow the truss.
  virtual void setURL(std::optional<std::filesystem::path> url, std::shared_ptr<const SysexTruss> truss,
                      std::shared_ptr<const BankTruss> relatedBankTruss);

  // ---- The manager's events ----
  void willInsertItem(int at, URLTree& in) override;
  void didInsertItem(int at, URLTree& in) override;
  void willRemoveItem(int at, URLTree& in) override;
  void didRemoveItem(int at, URLTree& in) override;
  /// Said once per cause in the window's notice bar (a sheet where the window has none), until
  /// a write of the library succeeds again.
  void didFailToWrite(const std::filesystem::path& file, const std::string& cause) override;
  void didWrite(const std::filesystem::path& file) override;
  /// A chosen row renamed is chosen again once it is listed under its new name.
  void didRename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  /// Said where a write's failure is, each time: the musician asked for it just now.
  void didFailToRename(const std::filesystem::path& item, const std::string& to, const std::string& cause) override;
  void didFailToTrash(const std::filesystem::path& item, const std::string& cause) override;
  /// The notice bar's topic of the library's writes, renames and moves to the Trash.
  static constexpr const char* noticeTopic = "library";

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
  void setHighlightMoved(std::function<void()> moved) override { highlightMoved_ = std::move(moved); }
  /// The current row, when it is a patch file of this library's data.
  bool openHighlighted() override;
  /// The right-clicked row alone when it is not selected, else the selected rows in order.
  std::vector<URLTree*> selectedItems() const;
  URLTree* selectedItem() const override;
  /// Where new items go: the one selected folder, the folder of the one selected file, else
  /// the library folder (none before a folder is set).
  URLTree* targetFolder() const;

  // ---- Commands ----
  /// The context menu, built when the view loads.
  QMenu* contextMenu() const { return contextMenu_; }
  /// Whether the command of an action may be used now.
  bool validateMenuItem(const std::string& action) const;
  /// Reveals the right-clicked row's file; nothing when no row was right-clicked.
  void showInFinder();
  /// Asks, then moves the items selected at the moment of asking to the Trash.
  void deleteItems();
  bool canCopyPatchNames() const;
  void copyPatchNames();
  bool canCopyParams() const;
  void copyParams();
  /// Puts the copy command that fits the truss first in the context menu, and the other out.
  void updateCopyMenuItems();
  /// Makes a folder in the target folder and chooses it, opening the folder it is in, so that
  /// the musician names it next.
  void createFolder();
  /// Asks the host for its current object, which comes back through `save`.
  void quickSave();
  /// Writes the object into the target folder; a name that is taken asks first.
  void save(const AnyZevudedov& zevudedov) override;
  /// The sheet shown now, if any.
  QMessageBox* presentedAlert() const { return alert_; }

  bool respondsToAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;
  bool validateAction(const std::string& action) const override { return validateMenuItem(action); }

  // ---- Drag and drop ----
  /// The folder a drop proposed at a row and child position goes into: a folder row itself, the
  /// folder of a file row, the folder around a gap, the library folder for empty space. Null
  /// before a library is set.
  URLTree* dropTarget(const QModelIndex& parent, int row) const;
  /// Writes the dragged object, or copies the dragged files, into the folder (the library
  /// folder for null). Answers whether anything was written; names that are taken are
  /// refused with an alert, and nothing is ever removed from where it came from.
  bool acceptDrop(const QMimeData& drag, URLTree* folder);

  // ---- Rows inside file nodes, for outlines that open files (none here) ----
  /// Whether a node shows as one that opens: folders here.
  virtual bool isExpandable(URLTree& node);
  /// The rows inside a file node.
  virtual int innerRowCount(URLTree& /*node*/) { return 0; }
  /// The rows below a row inside a file.
  virtual int subRowCount(const PartWrapper& /*part*/) { return 0; }
  virtual QVariant innerRowData(const PartWrapper& /*part*/, int /*role*/) { return {}; }
  virtual QVariant subRowData(const SubPartWrapper& /*sub*/, int /*role*/) { return {}; }
  /// What a drag of a row inside a file carries; null leaves the row out of the drag.
  virtual std::unique_ptr<QMimeData> innerRowDragData(const PartWrapper& /*part*/) { return nullptr; }
  /// The cell kind of a node's row.
  virtual QString rowKind(const URLTree& node) const;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  void setSelectedZevudedov(std::shared_ptr<AnyZevudedov> zevudedov) { selectedZevudedov_ = std::move(zevudedov); }
  /// A window-modal sheet on the browser's window; null when the view has no window.
  QMessageBox* presentAlert(QMessageBox* alert);
  void presentItemExists(const std::string& name);
  /// Says, over the window, that a file asked to open is not this window's data.
  void presentInvalidFile();
  /// A failure of the library's files, in the window's notice bar, or as a sheet titled
  /// `title` where the window has no bar. `again`: said even when its cause was said last.
  void tellFailure(const std::string& title, const std::string& cause, const std::string& text, bool again);
  void buildContextMenu();
  /// Drags of rows may leave the outline and come back.
  void setUpDragSource();
  /// The outline takes dropped files and objects of the library's truss.
  void registerDragTypes();
  /// Chooses the node's row and shows it: alone, or beside the rows chosen already.
  void selectNode(URLTree& node, bool alone);

 private:
  Options options_;
  ZevudedovOutlineManager manager_;
  LibraryOutlineModel model_;
  DisposeBag disposeBag_;
  std::shared_ptr<AnyZevudedov> selectedZevudedov_;
  QAction* copyNamesItem_;
  QAction* copyParamsItem_;
  QPointer<QMenu> contextMenu_;
  QPointer<QMessageBox> alert_;
  /// Where a chosen row was renamed to, until it is listed there.
  std::optional<std::filesystem::path> reselect_;
  std::function<void()> highlightMoved_;
  /// The object of a patch file of this library's data, read from the disk; null, and said in
  /// the log, where it is none.
  std::shared_ptr<AnyZevudedov> readObject(URLTree& item) const;
};

/// The parameters of a patch as text: one "path value" line each, in natural order (runs of
/// digits by their number), no line feed after the last.
std::string parametersText(const AnySysexPatch& patch);
/// Text order in which runs of digits compare by their numeric value; letter case counts and
/// the locale does not.
bool naturalLess(std::string_view a, std::string_view b);
/// Shows the file selected in the desktop's file manager, or opens its folder where none
/// answers.
void revealInFileManager(const std::filesystem::path& file);

}  // namespace zv
