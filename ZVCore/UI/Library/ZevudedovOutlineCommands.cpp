#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Kernel/Qt/QtPath.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleMenuAdapter.h"
#include "ZVCore/UI/NoticeBar.h"
#include "ZVCore/UI/Windows/DraggedZevudedov.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr const char* showInFinderAction = "showInFinder:";
constexpr const char* deleteAction = "delete:";
constexpr const char* copyPatchNamesAction = "copyPatchNames:";
constexpr const char* copyParamsAction = "copyParams:";
constexpr const char* createFolderAction = "createFolder:";
constexpr const char* quickSaveAction = "quickSave:";

// A dangling link counts as taken too: writing there would go through it.
bool entryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBankTruss(const SysexTruss& truss) { return dynamic_cast<const BankTruss*>(&truss) != nullptr; }

// A file's bytes when they are data of the truss; none for anything else.
std::optional<Bytes> readFile(const fs::path& file, const SysexTruss& truss) {
  try {
    Bytes data = bytes(file, truss);
    if (!holdsFileData(truss, data)) return std::nullopt;
    return data;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Whether `inner` is `outer` itself or lies below it, links resolved for the comparison only.
bool isWithin(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  const auto a = fs::weakly_canonical(inner, ec);
  if (ec) return true;
  const auto b = fs::weakly_canonical(outer, ec);
  if (ec) return true;
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

}  // namespace

// ---- Text of the clipboard ----

bool naturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      std::size_t iEnd = i, jEnd = j;
      while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
      while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
      // Leading zeros say nothing of the value.
      std::size_t iv = i, jv = j;
      while (iv + 1 < iEnd && a[iv] == '0') ++iv;
      while (jv + 1 < jEnd && b[jv] == '0') ++jv;
      const std::string_view x = a.substr(iv, iEnd - iv), y = b.substr(jv, jEnd - jv);
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      // Equal values: the shorter spelling first.
      if (iEnd - i != jEnd - j) return iEnd - i < jEnd - j;
      i = iEnd;
      j = jEnd;
      continue;
    }
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
    if (x != y) return x < y;
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

std::string parametersText(const AnySysexPatch& patch) {
  std::vector<std::string> lines;
  for (const auto& [path, value] : patch.allValues()) {
    // The items joined by "/", without the leading "/" of a path's own text form.
    std::string line;
    for (const auto& item : path.items()) {
      if (!line.empty()) line += '/';
      line += item.str();
    }
    lines.push_back(line + " " + std::to_string(value));
  }
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += '\n';
    text += lines[k];
  }
  return text;
}

void revealInFileManager(const fs::path& file) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString service = QStringLiteral("org.freedesktop.FileManager1");
  if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service)) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"), service,
                                                       QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(qtPath(file)).toString()} << QString();
    if (bus.send(call)) return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(qtPath(file.parent_path())));
}

// ---- The context menu ----

void ZevudedovOutlineController::buildContextMenu() {
  MyOutlineView* outline = outlineView();
  contextMenu_ = new QMenu(outline);
  QAction* show = contextMenu_->addAction(QString::fromUtf8(showInFileManagerTitle));
  ActionDispatch::bind(show, showInFinderAction, outline);
  contextMenu_->addSeparator();
  QAction* remove = contextMenu_->addAction(QString::fromUtf8(deleteTitle));
  ActionDispatch::bind(remove, deleteAction, outline);
  ActionDispatch::bind(copyNamesItem_, copyPatchNamesAction, outline);
  ActionDispatch::bind(copyParamsItem_, copyParamsAction, outline);
  QObject::connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
    if (contextMenu_) ActionDispatch::validateMenu(contextMenu_, outlineView());
  });
  // The right-clicked row is the menu's target only: once the menu is gone, chosen from or
  // dismissed, the commands of the window's menus and keys act on the selection again. The menu
  // hides before it runs the item chosen, so the row is let go after that.
  QObject::connect(contextMenu_, &QMenu::aboutToHide, this, [this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Unless a right-click on another row has opened the menu again meanwhile.
          if (contextMenu_ && contextMenu_->isVisible()) return;
          if (MyOutlineView* view = outlineView()) view->setClickedIndex(QModelIndex());
        },
        Qt::QueuedConnection);
  });
  // The keys of the Edit menu's Delete, taken by the outline itself as by the other lists; they
  // act on the selection, never on a row right-clicked before.
  auto* deleteKey = new QAction(outline);
  deleteKey->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
  deleteKey->setShortcutContext(Qt::WidgetShortcut);
  outline->addAction(deleteKey);
  QObject::connect(deleteKey, &QAction::triggered, this, [this] {
    if (MyOutlineView* view = outlineView()) view->setClickedIndex(QModelIndex());
    if (validateMenuItem(deleteAction)) deleteItems();
  });
  outline->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(outline, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (MyOutlineView* view = outlineView(); view && contextMenu_) contextMenu_->popup(view->viewport()->mapToGlobal(at));
  });
}

void ZevudedovOutlineController::updateCopyMenuItems() {
  const auto& truss = manager_.truss();
  if (!contextMenu_ || !truss) return;
  auto place = [this](QAction* item, bool wanted) {
    const bool present = contextMenu_->actions().contains(item);
    if (wanted && !present) {
      const auto actions = contextMenu_->actions();
      contextMenu_->insertAction(actions.isEmpty() ? nullptr : actions.front(), item);
    } else if (!wanted && present) {
      contextMenu_->removeAction(item);
    }
  };
  place(copyNamesItem_, dynamic_cast<const BankTruss*>(truss.get()) != nullptr);
  place(copyParamsItem_, dynamic_cast<const PatchTruss*>(truss.get()) != nullptr);
}

bool ZevudedovOutlineController::validateMenuItem(const std::string& action) const {
  if (action == deleteAction) return !selectedItems().empty();
  if (action == showInFinderAction) return true;
  if (action == copyPatchNamesAction) return canCopyPatchNames();
  if (action == copyParamsAction) return canCopyParams();
  // From the application's menus: they need a library to work in.
  if (action == quickSaveAction) return targetFolder() != nullptr;
  // A folder is made where the musician sees it: not while the library is hidden by its
  // toggle or dragged shut (its pane then takes nothing), nor from a tab that is not shown.
  if (action == createFolderAction) {
    const MyOutlineView* outline = outlineView();
    return targetFolder() && outline && outline->isVisibleTo(outline->window()) && outline->isEnabled();
  }
  return false;
}

bool ZevudedovOutlineController::respondsToAction(const std::string& action) const {
  return action == showInFinderAction || action == deleteAction || action == copyPatchNamesAction || action == copyParamsAction ||
         action == createFolderAction || action == quickSaveAction;
}

void ZevudedovOutlineController::performAction(const std::string& action, QObject*) {
  if (action == showInFinderAction) showInFinder();
  else if (action == deleteAction) deleteItems();
  else if (action == copyPatchNamesAction) copyPatchNames();
  else if (action == copyParamsAction) copyParams();
  else if (action == createFolderAction) createFolder();
  else if (action == quickSaveAction) quickSave();
}

// ---- Alerts ----

QMessageBox* ZevudedovOutlineController::presentAlert(QMessageBox* alert) {
  MyOutlineView* outline = outlineView();
  QWidget* window = outline ? outline->window() : nullptr;
  if (!window || !window->isVisible()) {
    delete alert;
    return nullptr;
  }
  if (alert_) alert_->deleteLater();
  alert->setParent(window, Qt::Dialog);
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert_ = alert;
  alert->open();
  return alert;
}

void ZevudedovOutlineController::presentItemExists(const std::string& name) {
  MyOutlineView* outline = outlineView();
  if (outline && outline->window()) {
    QApplication::setActiveWindow(outline->window());
    outline->window()->activateWindow();
  }
  auto* alert = new QMessageBox;
  alert->setIcon(QMessageBox::Information);
  alert->setText(QStringLiteral("Item Already Exists"));
  alert->setInformativeText(QString::fromStdString("An item with the name \"" + name +
                                                   "\" already exists in this location. Please rename one of them first, or "
                                                   "choose a different location."));
  alert->addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
  presentAlert(alert);
}

void ZevudedovOutlineController::presentInvalidFile() {
  auto* alert = new QMessageBox;
  alert->setIcon(QMessageBox::Information);
  alert->setText(QStringLiteral("Invalid Sysex File"));
  alert->setInformativeText(QStringLiteral("The selected file did not contain valid sysex data for this part of the synth."));
  alert->addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
  presentAlert(alert);
}

void ZevudedovOutlineController::tellFailure(const std::string& title, const std::string& cause, const std::string& text, bool again) {
  MyOutlineView* outline = outlineView();
  // Said in the window's bar, where the musician goes on working; a window without one gets a
  // sheet.
  if (NoticeBar* bar = NoticeBar::of(outline ? outline->window() : nullptr)) {
    if (again) bar->clear(noticeTopic);
    bar->say(noticeTopic, cause, text);
    return;
  }
  auto* alert = new QMessageBox;
  alert->setIcon(QMessageBox::Warning);
  alert->setText(QString::fromStdString(title));
  alert->setInformativeText(QString::fromStdString(text));
  alert->addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
  presentAlert(alert);
}

void ZevudedovOutlineController::didFailToWrite(const fs::path& file, const std::string& cause) {
  tellFailure(
      "Not Saved", cause,
      "\"" + file.filename().string() + "\" could not be written in \"" + file.parent_path().filename().string() + "\": " + cause + ".",
      false);
}

void ZevudedovOutlineController::didFailToRename(const fs::path& item, const std::string& to, const std::string& cause) {
  const std::string text = "\"" + item.filename().string() + "\" could not be renamed to \"" + to + "\" in \"" +
                           item.parent_path().filename().string() + "\": " + cause + ". It keeps its name.";
  tellFailure("Not Renamed", text, text, true);
}

void ZevudedovOutlineController::didFailToTrash(const fs::path& item, const std::string& cause) {
  const std::string text = "\"" + item.filename().string() + "\" could not be moved to the Trash: " + cause + ". It is still in \"" +
                           item.parent_path().filename().string() + "\".";
  tellFailure("Not Moved to the Trash", text, text, true);
}

void ZevudedovOutlineController::didWrite(const fs::path&) {
  MyOutlineView* outline = outlineView();
  if (NoticeBar* bar = NoticeBar::of(outline ? outline->window() : nullptr)) bar->clear(noticeTopic);
}

// ---- Commands ----

void ZevudedovOutlineController::showInFinder() {
  MyOutlineView* outline = outlineView();
  if (!outline) return;
  if (URLTree* n = model_.node(outline->clickedIndex())) options_.reveal(n->url());
}

void ZevudedovOutlineController::deleteItems() {
  const auto items = selectedItems();
  if (items.empty()) return;
  std::string description;
  if (items.size() > 1) {
    description = "the selected items and their contents";
  } else if (items.front()->type == URLTree::FileType::directory) {
    description = "the folder \"" + items.front()->name() + "\" and all of its contents";
  } else {
    description = "the file \"" + items.front()->url().filename().string() + "\"";
  }
  // What the user confirms is what was selected when asked, whatever the selection is by then.
  std::vector<fs::path> urls;
  for (URLTree* item : items) urls.push_back(item->url());

  auto* alert = new QMessageBox;
  alert->setIcon(QMessageBox::Warning);
  alert->setText(QString::fromStdString("Are you sure you want to move " + description + " to the Trash?"));
  alert->setInformativeText(QStringLiteral("This action cannot be undone."));
  QPushButton* move = alert->addButton(QStringLiteral("Move to Trash"), QMessageBox::AcceptRole);
  alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                   [self = QPointer<ZevudedovOutlineController>(this), move, urls](QAbstractButton* button) {
                     if (button != move || !self) return;
                     for (const auto& url : urls) {
                       // Items that went meanwhile are gone already.
                       URLTree* node = self->model_.nodeAt(url);
                       if (node && node != self->manager_.rootItemTree()) self->manager_.deleteItem(*node);
                     }
                   });
  presentAlert(alert);
}

bool ZevudedovOutlineController::canCopyPatchNames() const {
  const auto truss = std::dynamic_pointer_cast<const BankTruss>(manager_.truss());
  const auto items = selectedItems();
  if (!truss || items.size() != 1) return false;
  const auto data = readFile(items.front()->url(), *truss);
  if (!data) return false;
  try {
    createBank(truss, *data);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ZevudedovOutlineController::copyPatchNames() {
  const auto truss = std::dynamic_pointer_cast<const BankTruss>(manager_.truss());
  URLTree* item = selectedItem();
  if (!truss || !item) return;
  const auto data = readFile(item->url(), *truss);
  if (!data) return;
  try {
    zv::copyPatchNames(*createBank(truss, *data));
  } catch (const std::exception&) {
  }
}

bool ZevudedovOutlineController::canCopyParams() const {
  const auto truss = std::dynamic_pointer_cast<const PatchTruss>(manager_.truss());
  const auto items = selectedItems();
  if (!truss || items.size() != 1) return false;
  const auto data = readFile(items.front()->url(), *truss);
  if (!data) return false;
  try {
    createPatch(truss, *data);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ZevudedovOutlineController::copyParams() {
  const auto truss = std::dynamic_pointer_cast<const PatchTruss>(manager_.truss());
  URLTree* item = selectedItem();
  if (!truss || !item) return;
  const auto data = readFile(item->url(), *truss);
  if (!data) return;
  std::string text;
  try {
    text = parametersText(*createPatch(truss, *data));
  } catch (const std::exception&) {
    return;
  }
  // A fresh mime object: nothing the clipboard held before stays beside the text.
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(text));
  QApplication::clipboard()->setMimeData(mime);
}

void ZevudedovOutlineController::createFolder() {
  // Also by its key, which may come before the menu was brought up to date.
  if (!validateMenuItem(createFolderAction)) return;
  URLTree* folder = targetFolder();
  if (!folder) return;
  // Listed first, so that the folder made enters as a row there. A folder no view has asked
  // for its rows has none to announce: its listing is taken as the view would take it.
  (void)manager_.childCount(*folder);
  const QModelIndex above = model_.indexOf(folder);
  const auto made = manager_.createFolder(*folder);
  URLTree* node = made ? model_.nodeAt(*made) : nullptr;
  if (!node) return;
  if (above.isValid()) outlineView()->expand(above);
  selectNode(*node, true);
  // Named next, with F2, whichever part of the window had the keys.
  outlineView()->setFocus(Qt::OtherFocusReason);
}

void ZevudedovOutlineController::quickSave() {
  QWidget* start = isViewLoaded() ? view() : nullptr;
  ActionDispatch::sendAction(zevudedovSaveAction, nullptr, this, start);
}

void ZevudedovOutlineController::save(const AnyZevudedov& zevudedov) {
  URLTree* folder = targetFolder();
  if (!folder) return;
  // A folder of banks takes banks and a folder of patches patches: one voice under a bank's
  // name would stand for the whole bank, and replace it where the name is taken.
  const auto& library = manager_.truss();
  const auto object = zevudedov.anyTruss();
  if (library && object && isBankTruss(*library) != isBankTruss(*object)) {
    print("Not saved: " + zevudedov.name() + " is not data of the library " + library->displayId());
    return;
  }
  const std::string name = escapedName(zevudedov);
  const fs::path file = folder->url() / (name + ".syx");
  if (!entryExists(file)) {
    manager_.save(zevudedov, *folder);
    return;
  }
  auto* alert = new QMessageBox;
  alert->setIcon(QMessageBox::Warning);
  alert->setText(QString::fromStdString("Overwrite \"" + name + "\"?"));
  alert->setInformativeText(QStringLiteral("If you want to save this patch as a new one, rename it first, or select a different folder."));
  QPushButton* overwrite = alert->addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
  alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  // The object as it is now, into the folder as it is named now.
  QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                   [self = QPointer<ZevudedovOutlineController>(this), overwrite, object = clone(zevudedov),
                    folderURL = folder->url()](QAbstractButton* button) {
                     if (button != overwrite || !self) return;
                     if (URLTree* under = self->model_.nodeAt(folderURL)) self->manager_.save(*object, *under);
                   });
  presentAlert(alert);
}

// ---- Drag and drop ----

void ZevudedovOutlineController::setUpDragSource() {
  MyOutlineView* outline = outlineView();
  outline->setDragEnabled(true);
  outline->setDefaultDropAction(Qt::CopyAction);
  outline->setDragDropMode(QAbstractItemView::DragDrop);
}

void ZevudedovOutlineController::registerDragTypes() {
  if (MyOutlineView* outline = outlineView()) {
    outline->setAcceptDrops(true);
    outline->viewport()->setAcceptDrops(true);
    outline->setDropIndicatorShown(true);
  }
}

URLTree* ZevudedovOutlineController::dropTarget(const QModelIndex& parent, int) const {
  URLTree* root = manager_.rootItemTree();
  if (!root) return nullptr;
  if (!parent.isValid()) return root;
  // A row inside a file stands for the file's folder, as the file's row does.
  URLTree* n = model_.node(parent);
  if (!n) n = model_.innerRowParent(parent);
  if (!n) return root;
  if (n->type == URLTree::FileType::directory) return n;
  return n->parent() ? n->parent() : root;
}

bool ZevudedovOutlineController::acceptDrop(const QMimeData& drag, URLTree* folder) {
  if (!folder) folder = manager_.rootItemTree();
  if (!folder) return false;
  const fs::path destination = folder->url();

  if (const auto& truss = manager_.truss()) {
    if (auto object = zevudedov(drag, truss)) {
      const fs::path target = destination / (escapedName(*object) + ".syx");
      Bytes data;
      try {
        data = object->fileData();
      } catch (const std::exception& e) {
        print("Error writing dropped item: " + std::string(e.what()));
        didFailToWrite(target, e.what());
        return false;
      }
      if (entryExists(target)) {
        presentItemExists(object->name());
        return false;
      }
      std::error_code ec;
      fs::create_directories(destination, ec);
      if (auto failure = replaceFileAtomically(target, data)) {
        print("Error writing dropped item: " + target.string() + ": " + *failure);
        didFailToWrite(target, *failure);
        return false;
      }
      didWrite(target);
      return true;
    }
  }

  std::vector<fs::path> sources;
  for (const QUrl& url : drag.urls()) {
    if (url.isLocalFile()) sources.push_back(fs::path(url.toLocalFile().toStdString()).lexically_normal());
  }
  bool copied = false;
  for (auto source : sources) {
    if (!source.has_filename()) source = source.parent_path();
    const fs::path target = destination / source.filename();
    if (entryExists(target)) {
      presentItemExists(source.filename().string());
      continue;
    }
    // A folder copied into itself would never end.
    if (isWithin(destination, source)) {
      print("Error copying dropped item: " + source.string() + ": the destination is inside it");
      continue;
    }
    // Links are copied as links: nothing outside the dragged items is read through them. A
    // copy cut short leaves nothing behind.
    if (auto failure = copyToNewName(source, target)) {
      print("Error copying dropped item: " + source.string() + ": " + *failure);
      didFailToWrite(target, *failure);
      continue;
    }
    didWrite(target);
    copied = true;
  }
  return copied;
}

}  // namespace zv
