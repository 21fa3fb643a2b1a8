/*
 * Shows the manager's tree of files and folders in an outline and turns what the user does there
 * into actions. The model answers the view's questions from the manager's tree, and asks the
 * controller for the rows inside a file. Changes travel one way: the manager announces each
 * insertion or removal to the controller, which passes it to the model as the begin and end calls
 * Qt needs. A rename therefore only starts work in the manager, and the rows follow later. Opening
 * a row reads the file, keeps the object in the controller and then sends an action from the view.
 */
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/OpenedZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/ActionDispatch.h"

namespace zv {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later. Until it gets a case, such a kind is named "unknown".
const char* cellIdentifier(URLTree::FileType type) {
  switch (type) {
    case URLTree::FileType::directory:
      return "directory";
    case URLTree::FileType::relatedBank:
      return "relatedBank";
    case URLTree::FileType::zevudedov:
      return "sysex";
    case URLTree::FileType::unknown:
      break;
  }
  return "unknown";
}

// ---- LibraryOutlineModel ----

LibraryOutlineModel::LibraryOutlineModel(ZevudedovOutlineController& controller) : controller_(controller) {}

LibraryOutlineModel::~LibraryOutlineModel() = default;

// A row inside a file carries its row object's address with the lowest bit set; nodes and row
// objects are aligned, so the bit tells the two kinds of row apart.
namespace {
constexpr quintptr innerRowTag = 1;
}

// Null means either an invalid index or a row inside a file, so callers that must tell the two
// apart also test isValid(). The pointer comes straight out of the index and is not looked up in
// the tree, so an index is good only as long as its node lives.
URLTree* LibraryOutlineModel::node(const QModelIndex& index) const {
  if (!index.isValid() || (index.internalId() & innerRowTag)) return nullptr;
  return reinterpret_cast<URLTree*>(index.internalId());
}

const LibraryOutlineModel::InnerRow* LibraryOutlineModel::innerRow(const QModelIndex& index) const {
  if (!index.isValid() || !(index.internalId() & innerRowTag)) return nullptr;
  // The tag has to come off before the cast: a row object at 0x5000 is stored as 0x5001.
  return reinterpret_cast<const InnerRow*>(index.internalId() & ~innerRowTag);
}

// Qt compares indexes by their internal id, so asking twice for one row must give the same
// address. The map makes the object on first request and keeps it until the next reset; holding it
// by unique_ptr keeps its address fixed while the map grows. The part row itself has subindex -1,
// and the rows below it count from 0.
const LibraryOutlineModel::InnerRow* LibraryOutlineModel::innerRow(const std::filesystem::path& url, int index, int subindex) const {
  auto& slot = innerRows_[{url, index, subindex}];
  if (!slot) slot = std::make_unique<InnerRow>(InnerRow{{url, index}, subindex});
  return slot.get();
}

URLTree* LibraryOutlineModel::innerRowParent(const QModelIndex& index) const {
  const InnerRow* row = innerRow(index);
  // The node is looked up by path on each call rather than remembered, so the row still finds its
  // file after the file's node has been replaced.
  return row ? nodeAt(row->part.url) : nullptr;
}

const PartWrapper* LibraryOutlineModel::partWrapper(const QModelIndex& index) const {
  const InnerRow* row = innerRow(index);
  return row && row->subindex < 0 ? &row->part : nullptr;
}

std::optional<SubPartWrapper> LibraryOutlineModel::subPartWrapper(const QModelIndex& index) const {
  const InnerRow* row = innerRow(index);
  if (!row || row->subindex < 0) return std::nullopt;
  // SubPartWrapper holds only a reference to its part, so it is bound to the cached part row and
  // not to a temporary. That object lives until the next reset, and a wrapper must not be kept
  // beyond it.
  return SubPartWrapper{innerRow(row->part.url, row->part.index, -1)->part, row->subindex};
}

// Works on the text of the paths alone and never touches the disk. With the root at /lib,
// /lib/Bass/a.syx gives the names Bass and a.syx, /lib itself gives "." and so the root, and
// /other/x begins with ".." and gives null.
URLTree* LibraryOutlineModel::nodeAt(const std::filesystem::path& url) const {
  URLTree* root = controller_.manager().rootItemTree();
  if (!root) return nullptr;
  const auto relative = url.lexically_relative(root->url());
  std::vector<std::string> names;
  for (const auto& component : relative) {
    if (component.empty() || component == ".") continue;
    if (component == "..") return nullptr;
    names.push_back(component.string());
  }
  return names.empty() ? root : root->subtree(names);
}

// The invalid index stands for the root here, while a row inside a file gives null. Callers
// therefore deal with inner rows before they come to this.
URLTree* LibraryOutlineModel::parentNode(const QModelIndex& parent) const {
  return parent.isValid() ? node(parent) : controller_.manager().rootItemTree();
}

// The root has no row of its own, so it maps to the invalid index, which is what Qt expects as the
// parent of top-level rows. A node without a parent, or one its parent no longer finds by path,
// gives the invalid index too.
QModelIndex LibraryOutlineModel::indexOf(URLTree* node) const {
  if (!node || node == controller_.manager().rootItemTree() || !node->parent()) return {};
  const auto row = node->parent()->position(node->path());
  if (!row) return {};
  return createIndex(*row, 0, node);
}

QModelIndex LibraryOutlineModel::index(int row, int column, const QModelIndex& parent) const {
  // hasIndex asks rowCount, so the range is checked and a folder not yet listed gets its listing
  // before child() is called below.
  if (!hasIndex(row, column, parent)) return {};
  if (const InnerRow* above = innerRow(parent)) {
    // Below a part row the new row's number becomes the subindex: row 2 under part 3 of a file is
    // kept under that file's path, 3 and 2.
    return createIndex(row, column, reinterpret_cast<quintptr>(innerRow(above->part.url, above->part.index, row)) | innerRowTag);
  }
  URLTree* p = parentNode(parent);
  if (!p) return {};
  // The root is exempt from the type test. Under any other node that is not a folder, the rows are
  // parts of the file and start with subindex -1.
  if (parent.isValid() && p->type != URLTree::FileType::directory)
    return createIndex(row, column, reinterpret_cast<quintptr>(innerRow(p->url(), row, -1)) | innerRowTag);
  return createIndex(row, column, reinterpret_cast<quintptr>(&controller_.manager().child(*p, row)));
}

// Goes up one level at a time: a subpart to its part row, a part to its file's node, a node to its
// folder. A part's index is also its row number, so the parent of subpart 2 of part 3 is row 3 in
// the file.
QModelIndex LibraryOutlineModel::parent(const QModelIndex& child) const {
  if (const InnerRow* row = innerRow(child)) {
    if (row->subindex >= 0) {
      return createIndex(row->part.index, 0, reinterpret_cast<quintptr>(innerRow(row->part.url, row->part.index, -1)) | innerRowTag);
    }
    return indexOf(nodeAt(row->part.url));
  }
  const URLTree* n = node(child);
  return n ? indexOf(n->parent()) : QModelIndex();
}

int LibraryOutlineModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column has children.
  if (parent.column() > 0) return 0;
  if (const InnerRow* row = innerRow(parent)) return row->subindex < 0 ? controller_.subRowCount(row->part) : 0;
  URLTree* p = parentNode(parent);
  if (!p) return 0;
  if (parent.isValid() && p->type != URLTree::FileType::directory) return controller_.innerRowCount(*p);
  // A folder is listed when its rows are first asked for, so no view has seen it without them
  // and nothing needs announcing: the manager enters nothing into a folder before its listing.
  return controller_.manager().childCount(*p);
}

int LibraryOutlineModel::columnCount(const QModelIndex&) const { return 1; }

// A node is answered by its kind alone, because counting its rows would list the folder just to
// draw the row. An empty folder therefore still shows as one that opens.
bool LibraryOutlineModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return rowCount(parent) > 0;
  if (innerRow(parent)) return rowCount(parent) > 0;
  URLTree* n = node(parent);
  return parent.column() == 0 && n && controller_.isExpandable(*n);
}

QVariant LibraryOutlineModel::data(const QModelIndex& index, int role) const {
  if (const InnerRow* row = innerRow(index)) {
    if (row->subindex < 0) return controller_.innerRowData(row->part, role);
    return controller_.subRowData(SubPartWrapper{innerRow(row->part.url, row->part.index, -1)->part, row->subindex}, role);
  }
  const URLTree* n = node(index);
  if (!n) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromStdString(n->name());
    case kindRole:
      return controller_.rowKind(*n);
    case Qt::DecorationRole: {
      QStyle* style = QApplication::style();
      switch (n->type) {
        case URLTree::FileType::directory:
          return style->standardIcon(QStyle::SP_DirIcon);
        case URLTree::FileType::zevudedov:
          return style->standardIcon(QStyle::SP_FileIcon);
        case URLTree::FileType::relatedBank:
          return style->standardIcon(QStyle::SP_FileDialogContentsView);
        case URLTree::FileType::unknown:
          return {};
      }
      return {};
    }
    case Qt::ForegroundRole:
      // Files the section cannot read stay in view, but quietly.
      if (n->type == URLTree::FileType::unknown) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    default:
      return {};
  }
}

bool LibraryOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  URLTree* n = node(index);
  if (!n || role != Qt::EditRole) return false;
  // The answer is false even when the rename goes through, because the model's own data has not
  // changed yet. The row keeps its old name until the manager announces the change, so no
  // dataChanged is sent here.
  controller_.renameItem(*n, value.toString().toStdString());
  return false;
}

Qt::ItemFlags LibraryOutlineModel::flags(const QModelIndex& index) const {
  if (innerRow(index)) {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // This flag lets the view skip looking for children, so it is set only where hasChildren says
    // there are none.
    if (!hasChildren(index)) f |= Qt::ItemNeverHasChildren;
    return f;
  }
  URLTree* n = node(index);
  // Drops onto empty space go into the library folder.
  if (!n) return index.isValid() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
  // Every node takes drops: a file row stands for the folder it is in.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  if (!controller_.isExpandable(*n)) f |= Qt::ItemNeverHasChildren;
  return f;
}

QStringList LibraryOutlineModel::mimeTypes() const {
  QStringList types{QStringLiteral("text/uri-list")};
  // The types depend on the truss, so they change with setURL, which calls registerDragTypes after
  // the new truss is in place.
  if (const auto& truss = controller_.manager().truss()) {
    types << QString::fromStdString(pasteboardType(*truss)) << QString::fromStdString(pasteboardNameType(*truss));
  }
  return types;
}

// Library rows carry their files; rows inside a file carry what the controller gives them, the
// first of them that can give its data.
QMimeData* LibraryOutlineModel::mimeData(const QModelIndexList& indexes) const {
  QList<QUrl> urls;
  for (const auto& index : indexes) {
    if (const PartWrapper* part = partWrapper(index)) {
      // The first inner row with data decides the whole drag, and file URLs gathered before it are
      // dropped. Ownership of the released object passes to the caller, as Qt expects of mimeData.
      if (auto data = controller_.innerRowDragData(*part)) return data.release();
    } else if (URLTree* n = node(index)) {
      urls << QUrl::fromLocalFile(QString::fromStdString(n->url().string()));
    }
  }
  // With null the view starts no drag at all. This happens, for example, when only rows below a
  // part are selected, since they are neither parts nodes.
  if (urls.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

bool LibraryOutlineModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const {
  if (!data || !controller_.dropTarget(parent, row)) return false;
  // Only the presence of URLs or of the truss's type is tested here, as this runs again and again
  // while a drag hovers. The contents are left to acceptDrop.
  if (data->hasUrls()) return true;
  const auto& truss = controller_.manager().truss();
  return truss && data->hasFormat(QString::fromStdString(pasteboardType(*truss)));
}

bool LibraryOutlineModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) {
  if (!data) return false;
  URLTree* folder = controller_.dropTarget(parent, row);
  // After a move the view asks the model to remove the dragged rows. This class does not override
  // removeRows and the base refuses, so the tree changes only through the manager's events.
  return folder && controller_.acceptDrop(*data, folder);
}

// Each event covers exactly one row, hence the same number as first and last. The call has to come
// before the tree changes and be followed by didInsert; a folder that is the root gives the
// invalid parent, meaning a top-level row.
void LibraryOutlineModel::willInsert(int at, URLTree& in) { beginInsertRows(indexOf(&in), at, at); }
void LibraryOutlineModel::didInsert() { endInsertRows(); }
void LibraryOutlineModel::willRemove(int at, URLTree& in) { beginRemoveRows(indexOf(&in), at, at); }
void LibraryOutlineModel::didRemove() { endRemoveRows(); }

void LibraryOutlineModel::willReset() {
  beginResetModel();
  // No index outlives a reset, so neither need the rows they pointed at.
  innerRows_.clear();
}

// ---- MyOutlineView ----

MyOutlineView::MyOutlineView() {
  setHeaderHidden(true);
  // Lets the view measure one row and use that height for all of them, so rows must not differ in
  // height.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // A double-click opens the row; names are edited by a click on a selected row or F2.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void MyOutlineView::keyboardSearch(const QString& search) {
  // The base view calls this for typed letters; while type-to-select is off they move nothing.
  if (typeToSelect_) QTreeView::keyboardSearch(search);
}

void MyOutlineView::keyPressEvent(QKeyEvent* event) {
  // Cleared before anything else, so that Return acts on the selection and not on a row
  // right-clicked earlier.
  clicked_ = QPersistentModelIndex();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState) {
    // Without a controller that takes these keys, Return falls through to the tree view's usual
    // handling.
    if (auto* delegate = dynamic_cast<MyOutlineViewDelegate*>(ViewController::controllerOf(this))) {
      delegate->insertNewline();
      event->accept();
      return;
    }
  }
  QTreeView::keyPressEvent(event);
}

// A right-click on empty space stores an invalid index, and commands then fall back to the
// selection. The base class is not called for a right-click, which is what leaves selection and
// current row as they were.
void MyOutlineView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The row is acted on by the context menu without becoming the selection.
    clicked_ = QPersistentModelIndex(indexAt(event->position().toPoint()));
    event->accept();
    return;
  }
  clicked_ = QPersistentModelIndex();
  QTreeView::mousePressEvent(event);
}

namespace {

// A drag that stays in the outline moves (it still only copies the files); any other copies.
void offerDropAction(QDropEvent* event, const QWidget* outline) {
  // A drag the base class has refused stays refused; only the action of an accepted one is
  // changed.
  if (!event->isAccepted()) return;
  event->setDropAction(event->source() == outline ? Qt::MoveAction : Qt::CopyAction);
  event->accept();
}

}  // namespace

void MyOutlineView::dragEnterEvent(QDragEnterEvent* event) {
  QTreeView::dragEnterEvent(event);
  offerDropAction(event, this);
}

void MyOutlineView::dragMoveEvent(QDragMoveEvent* event) {
  QTreeView::dragMoveEvent(event);
  offerDropAction(event, this);
}

void MyOutlineView::dropEvent(QDropEvent* event) {
  // Set before the base class runs, because it reads the action from the event when it hands the
  // drop to the model.
  event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
  QTreeView::dropEvent(event);
}

// ---- ZevudedovOutlineController ----

ZevudedovOutlineController::ZevudedovOutlineController(Options options)
    : options_(std::move(options)),
      model_(*this),
      copyNamesItem_(new QAction(QString::fromUtf8(copyNamesTitle), this)),
      copyParamsItem_(new QAction(QString::fromUtf8(copyParamsTitle), this)) {
  // With a default in place, reveal can be called without testing it for null.
  if (!options_.reveal) options_.reveal = revealInFileManager;
  manager_.setDelegate(this);
}

// Members are destroyed only after this body and the base class later still, so what depends on
// them is undone here by hand. First the manager stops sending events, then the keyboard
// subscription ends, and last the view is deleted while model_ still exists.
ZevudedovOutlineController::~ZevudedovOutlineController() {
  manager_.setDelegate(nullptr);
  disposeBag_.dispose();
  // The view goes before the model it shows.
  delete viewIfLoaded();
}

// The cast is unchecked, so a subclass that overrides loadView must still return a MyOutlineView.
MyOutlineView* ZevudedovOutlineController::outlineView() const { return static_cast<MyOutlineView*>(viewIfLoaded()); }

QWidget* ZevudedovOutlineController::loadView() { return new MyOutlineView; }

void ZevudedovOutlineController::viewDidLoad() {
  MyOutlineView* outline = outlineView();
  // Must come before the connection below: setModel gives the view a new selection model, and a
  // connection made to an earlier one would hear nothing.
  outline->setModel(&model_);
  outline->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  QObject::connect(outline->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    // A copy: what it calls may set another in its place.
    if (const auto moved = highlightMoved_) moved();
  });
  QObject::connect(outline, &QAbstractItemView::doubleClicked, this, &ZevudedovOutlineController::doubleClick);
  buildContextMenu();
  updateCopyMenuItems();
  setUpDragSource();
  registerDragTypes();
  // The view is held by QPointer and tested twice, since a call posted from another thread may run
  // after the view is gone. The value is inverted: true, for playing notes, turns type-to-select
  // off.
  options_.computerKeyboardOption
      .subscribe([view = QPointer<MyOutlineView>(outline)](bool playsNotes) {
        if (!view) return;
        // Straight away on the main thread, posted there from any other.
        QMetaObject::invokeMethod(view.data(), [view, playsNotes] {
          if (view) view->setTypeToSelect(!playsNotes);
        });
      })
      .disposed(disposeBag_);
}

void ZevudedovOutlineController::setURL(std::optional<std::filesystem::path> url, std::shared_ptr<const SysexTruss> truss,
                                        std::shared_ptr<const BankTruss> relatedBankTruss) {
  // Indexes hold plain node pointers, so the reset has to begin before the manager replaces its
  // tree and end only when the new tree is in place.
  model_.willReset();
  manager_.setURL(std::move(url), std::move(truss), std::move(relatedBankTruss));
  model_.didReset();
  updateCopyMenuItems();
  registerDragTypes();
}

void ZevudedovOutlineController::willInsertItem(int at, URLTree& in) { model_.willInsert(at, in); }
void ZevudedovOutlineController::didInsertItem(int at, URLTree& in) {
  // The insertion must be finished before the row can be selected, as the selection needs an index
  // into the completed model. Insertions of other files pass by and leave reselect_ waiting for
  // its own path.
  model_.didInsert();
  if (!reselect_ || at < 0 || at >= in.count() || in[at].url() != *reselect_) return;
  reselect_.reset();
  // Added to the selection rather than replacing it, so other rows chosen along with the renamed
  // one stay chosen.
  selectNode(in[at], false);
}
void ZevudedovOutlineController::willRemoveItem(int at, URLTree& in) { model_.willRemove(at, in); }
void ZevudedovOutlineController::didRemoveItem(int, URLTree&) { model_.didRemove(); }

// An exception from any step is logged and becomes null, so callers need no handler of their own.
// What the user is told is up to them: open() shows an alert, openHighlighted() only answers
// false.
std::shared_ptr<AnyZevudedov> ZevudedovOutlineController::readObject(URLTree& item) const {
  const auto& truss = manager_.truss();
  if (!truss || item.type != URLTree::FileType::zevudedov) return nullptr;
  const auto url = item.url();
  try {
    Bytes data = bytes(url, *truss);
    // The listing may be older than the file, and a file that is not this data must not
    // open as some object of it that a save would write back.
    if (!holdsFileData(*truss, data)) throw SysexTrussError::incorrectSysexType("not data of " + truss->displayId());
    auto opened = createZevudedov(truss, std::optional<Bytes>(std::move(data)), nameFromURL(url));
    requireReferencePart(*opened);
    return opened;
  } catch (const std::exception& e) {
    print("Error opening " + url.string() + ": " + e.what());
    return nullptr;
  }
}

bool ZevudedovOutlineController::openHighlighted() {
  MyOutlineView* outline = outlineView();
  // Uses the current row, not the selection or a right-clicked row.
  URLTree* item = outline ? model_.node(outline->currentIndex()) : nullptr;
  auto opened = item ? readObject(*item) : nullptr;
  if (!opened) return false;
  // Replaced only after a successful read, so a failure keeps the object opened before. It is
  // stored before the action is sent, so that selectedZevudedov() already gives the new one to
  // whoever handles it.
  selectedZevudedov_ = std::move(opened);
  ActionDispatch::sendAction(zevudedovSelectedAction, nullptr, this, view());
  return true;
}

void ZevudedovOutlineController::open(URLTree& item) {
  switch (item.type) {
    case URLTree::FileType::zevudedov: {
      if (!manager_.truss()) return;
      auto opened = readObject(item);
      if (!opened) {
        presentInvalidFile();
        return;
      }
      selectedZevudedov_ = std::move(opened);
      ActionDispatch::sendAction(zevudedovSelectedAction, nullptr, this, view());
      return;
    }
    case URLTree::FileType::relatedBank: {
      // When the library's own truss is a bank truss it is the one used; otherwise the related
      // bank's truss serves. With neither, nothing is sent.
      auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(manager_.truss());
      if (!bankTruss) bankTruss = manager_.relatedBankTruss();
      if (!bankTruss) return;
      // A local object passed by address: a receiver must copy what it needs and not keep the
      // pointer.
      RelatedBankSelection selection(item.url(), bankTruss);
      ActionDispatch::sendAction(relatedBankSelectedAction, nullptr, &selection, view());
      return;
    }
    case URLTree::FileType::unknown:
      // Listed but not this window's data: asked to open, it says so rather than nothing.
      presentInvalidFile();
      return;
    case URLTree::FileType::directory: return;
  }
}

void ZevudedovOutlineController::doubleClick(const QModelIndex& index) {
  if (URLTree* n = model_.node(index)) open(*n);
}

void ZevudedovOutlineController::insertNewline() {
  const auto items = selectedItems();
  if (items.size() == 1) open(*items.front());
}

bool ZevudedovOutlineController::isExpandable(URLTree& node) { return node.type == URLTree::FileType::directory; }

QString ZevudedovOutlineController::rowKind(const URLTree& node) const { return cellIdentifier(node.type); }

void ZevudedovOutlineController::renameItem(URLTree& item, const std::string& text) { manager_.rename(item, text); }

void ZevudedovOutlineController::didRename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The row leaves when the change on disk is seen and comes back under its new name: the
  // musician still means it, and a save straight after must go where it went.
  MyOutlineView* outline = outlineView();
  // The tree still holds the old path at this point, so the row is looked up by where the file
  // came from. If it is not selected, nothing is remembered for later.
  const QModelIndex row = model_.indexOf(model_.nodeAt(from));
  if (outline && outline->selectionModel() && row.isValid() && outline->selectionModel()->isSelected(row)) reselect_ = to;
}

void ZevudedovOutlineController::selectNode(URLTree& node, bool alone) {
  MyOutlineView* outline = outlineView();
  const QModelIndex row = model_.indexOf(&node);
  if (!outline || !outline->selectionModel() || !row.isValid()) return;
  // A row right-clicked before stands for the selection no more.
  outline->setClickedIndex({});
  // Both choices carry the Rows flag, so whole rows are selected.
  const auto how = (alone ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) | QItemSelectionModel::Rows;
  // When this moves the current row, currentChanged fires and highlightMoved_ is called from
  // inside this method.
  outline->selectionModel()->setCurrentIndex(row, how);
  outline->scrollTo(row);
}

// Prefers the current row if it is selected, else takes one of the selected rows. A row scrolled
// out of sight or hidden in a closed folder gives none, since there is nothing visible to anchor
// to.
std::optional<BrowserAnchor> ZevudedovOutlineController::selectedView() const {
  MyOutlineView* outline = outlineView();
  if (!outline || !outline->selectionModel()) return std::nullopt;
  QModelIndex row = outline->currentIndex();
  if (!row.isValid() || !outline->selectionModel()->isSelected(row)) {
    const auto rows = outline->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    row = rows.front();
  }
  const QRect rect = outline->visualRect(row);
  if (rect.isEmpty() || !outline->viewport()->rect().intersects(rect)) return std::nullopt;
  // visualRect answers in viewport coordinates, so the viewport is the widget that goes with the
  // rectangle.
  return BrowserAnchor{outline->viewport(), rect};
}

namespace {

// Rows from the top of the outline down to the index: comparing these puts rows in the order
// they are shown.
std::vector<int> rowPath(QModelIndex index) {
  // The second child of the fourth top-level row gives {3, 1}, which sorts after its folder {3}
  // and before the next row {4}.
  std::vector<int> path;
  for (; index.isValid(); index = index.parent()) path.push_back(index.row());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

std::vector<URLTree*> ZevudedovOutlineController::selectedItems() const {
  MyOutlineView* outline = outlineView();
  if (!outline || !outline->selectionModel()) return {};
  const QModelIndex clicked = outline->clickedIndex();
  // A right-clicked row that belongs to the selection stands for the whole selection, so a command
  // then acts on all of it.
  if (clicked.isValid() && !outline->selectionModel()->isSelected(clicked)) {
    if (URLTree* n = model_.node(clicked)) return {n};
  }
  auto rows = outline->selectionModel()->selectedRows();
  std::vector<std::pair<std::vector<int>, URLTree*>> ordered;
  for (const auto& row : rows) {
    if (URLTree* n = model_.node(row)) ordered.emplace_back(rowPath(row), n);
  }
  // selectedRows promises no display order, so the rows are sorted by their paths. The nodes
  // themselves are not compared.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<URLTree*> out;
  for (const auto& entry : ordered) out.push_back(entry.second);
  return out;
}

URLTree* ZevudedovOutlineController::selectedItem() const {
  const auto items = selectedItems();
  return items.empty() ? nullptr : items.front();
}

// With Bass selected, the answer is Bass; with Bass/a.syx selected, it is Bass again; with both
// selected, it is the library folder. A right-clicked row outside the selection counts as the one
// item, because selectedItems decides.
URLTree* ZevudedovOutlineController::targetFolder() const {
  URLTree* root = manager_.rootItemTree();
  const auto items = selectedItems();
  if (items.size() != 1) return root;
  URLTree* item = items.front();
  if (item->type == URLTree::FileType::directory) return item;
  return item->parent() ? item->parent() : root;
}

}  // namespace zv
