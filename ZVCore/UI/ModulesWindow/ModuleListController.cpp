/*
 * Shows the manager's modules as a list and turns what the user does there into actions, without
 * editing the rows itself. A drop or a confirmed delete goes to the module manager; its output
 * comes back through follow(), which updates the model's copy of the items and then renews the
 * MIDI map subscriptions. The delegate paints from model roles, and the dot, the hand and the
 * pending start are asked of callbacks that viewDidLoad() installs, so a repaint is enough to
 * bring them up to date. Selection changes leave through ActionDispatch.
 */
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"

#include <QApplication>
#include <QDialog>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Modules/LazyModuleProvider.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ControllerBases.h"
#include "ZVCore/UI/ModulesWindow/AllModulesController.h"
#include "ZVCore/UI/ModulesWindow/HandSymbol.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

namespace {

using Event = SynthModuleManager::Event;

/// Dot, name and hand, laid out as the sidebar's cell.
class ModuleRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Takes the larger value in each direction: rows are at least 28 high, a bigger font can still
    // make them taller, and the 0 leaves the width alone.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(0, 28));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style draws only the background and the selection; with the text left in, the name would
    // appear twice.
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QRect r = option.rect.adjusted(8, 0, -8, 0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // QRect::center() is a whole pixel, and the half moves to that pixel's middle: a row 29 high
    // starting at 0 gives 14, then 14.5.
    const double cy = r.center().y() + 0.5;
    const QVariant dot = index.data(ModuleListModel::dotColorRole);
    if (dot.isValid()) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(dot.value<QColor>());
      painter->drawEllipse(QRectF(r.x() + 4, cy - 3.5, 7, 7));
    }
    const bool hand = index.data(ModuleListModel::handRole).toBool();
    // In a row 200 wide starting at 0, r runs from 8 to 191, so the hand starts at 151. The name
    // starts at 27 and must end at 145, which leaves it 118.
    const QRectF handRect(r.right() - 24 - 16, cy - 8, 16, 16);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool starting = index.data(ModuleListModel::startingRole).toBool();
    // A module that waits to start is switched on, yet its name is dimmed like that of a disabled
    // one until it runs.
    const QPalette::ColorGroup group = index.data(ModuleListModel::enabledRole).toBool() && !starting ? QPalette::Active
                                                                                                      : QPalette::Disabled;
    QColor textColor = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (group == QPalette::Disabled) textColor.setAlphaF(0.45);
    const double textX = r.x() + 4 + 7 + 8;
    double textRight = hand ? handRect.left() - 6 : r.right();
    if (starting) {
      // Said after the name, which gives way to it.
      const QString note = QString::fromUtf8(ModuleListModel::startingText);
      const double width = painter->fontMetrics().horizontalAdvance(note);
      const QColor secondary = option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
      painter->setPen(secondary);
      painter->setFont(option.font);
      painter->drawText(QRectF(textRight - width, r.y(), width, r.height()), Qt::AlignVCenter | Qt::AlignRight, note);
      textRight -= width + 6;
    }
    painter->setPen(textColor);
    painter->setFont(option.font);
    // The hand and the note have each moved textRight left by now, so the name is shortened to
    // what they leave.
    const QString name = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           static_cast<int>(textRight - textX));
    painter->drawText(QRectF(textX, r.y(), textRight - textX, r.height()), Qt::AlignVCenter | Qt::AlignLeft, name);
    if (hand) {
      QColor secondary = option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
      paintHand(*painter, handRect, secondary);
    }
    painter->restore();
  }
};

}  // namespace

// ---- ModuleListModel ----

ModuleListModel::ModuleListModel(QObject* parent)
    : QAbstractListModel(parent),
      token_(QByteArray::number(QCoreApplication::applicationPid()) + ":" +
             QByteArray::number(static_cast<qulonglong>(reinterpret_cast<quintptr>(this)), 16)) {}

// Rows have no children, so a valid parent has to report none, as Qt expects of a flat list.
int ModuleListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(items_.size()); }

// The callbacks may be unset, as they are before the controller's viewDidLoad(); the row then has
// no dot, no hand and no pending start.
QVariant ModuleListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const auto& item = items_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(item.name);
    case uuidRole:
      return QString::fromStdString(item.uuid);
    case enabledRole:
      return item.enabled;
    case dotColorRole: {
      if (!dotColor) return {};
      const auto color = dotColor(item);
      // An invalid variant is how the delegate learns to leave the dot out.
      return color ? QVariant(toQColor(*color)) : QVariant();
    }
    case handRole:
      return showsHand ? showsHand(item) : false;
    case startingRole: return startsLater ? startsLater(item) : false;
    case Qt::ToolTipRole:
      if (startsLater && startsLater(item)) return QStringLiteral("Starts once what it was sending has left");
      return {};
    default:
      return {};
  }
}

// Rows take no drops onto themselves, so Qt's own drag handling offers the places between them;
// the invalid index stands for the list as a whole and does accept drops.
Qt::ItemFlags ModuleListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ModuleListModel::mimeTypes() const { return {dragFormat}; }

QMimeData* ModuleListModel::mimeData(const QModelIndexList& indexes) const {
  if (indexes.isEmpty()) return nullptr;
  // The view allows a single selection, so the first index is the dragged row.
  const int r = indexes.front().row();
  if (r < 0 || r >= rowCount()) return nullptr;
  auto* data = new QMimeData;
  // The token holds the process id and this model's address, neither of which can contain a
  // newline, so draggedUUID() can split at the first one.
  data->setData(dragFormat, token_ + "\n" + QByteArray::fromStdString(items_[static_cast<std::size_t>(r)].uuid));
  return data;
}

// Gives a uuid only if the text before the first newline equals this model's token. With the token
// "4242:5f30" the data "4242:5f30\nabc" gives "abc", while a list in another process or another
// list in this one refuses it. A missing newline or an empty uuid gives nothing.
std::optional<std::string> ModuleListModel::draggedUUID(const QMimeData* data) const {
  if (!data || !data->hasFormat(dragFormat)) return std::nullopt;
  const QByteArray bytes = data->data(dragFormat);
  const auto newline = bytes.indexOf('\n');
  if (newline < 0 || bytes.left(newline) != token_) return std::nullopt;
  const std::string uuid = bytes.mid(newline + 1).toStdString();
  if (uuid.empty()) return std::nullopt;
  return uuid;
}

void ModuleListModel::reloadRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  // No roles are named, which tells the view that all of them may have changed, including those
  // the callbacks answer.
  Q_EMIT dataChanged(index(row), index(row));
}

void ModuleListModel::reloadAll() {
  // An empty list has no first or last index to report.
  if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

// Works in two passes. The events are applied in order, each index meaning the list as the events
// before it left it, so that Qt can carry the selection along with its row. Then the result is
// compared with the state in the same output, which has the last word and repairs whatever the
// events did not explain.
void ModuleListModel::follow(const SynthModuleManager::Output& output) {
  bool whole = false;
  std::vector<std::string> changedUUIDs;
  for (const Event& event : output.events) {
    const int n = rowCount();
    if (const auto* added = event.as<Event::ModuleAdded>()) {
      // A new item is taken to be the last; if the state has it elsewhere, the comparison at the
      // end puts the right items into the rows.
      beginInsertRows(QModelIndex(), n, n);
      items_.push_back(added->item);
      endInsertRows();
    } else if (const auto* removed = event.as<Event::ModuleRemoved>()) {
      if (removed->index < 0 || removed->index >= n) {
        // An index that does not fit this copy is skipped rather than applied, and every row is
        // then refreshed from the state.
        whole = true;
        continue;
      }
      beginRemoveRows(QModelIndex(), removed->index, removed->index);
      items_.erase(items_.begin() + removed->index);
      endRemoveRows();
    } else if (const auto* moved = event.as<Event::ModuleMoved>()) {
      const int from = moved->from, to = moved->to;
      if (from < 0 || from >= n || to < 0 || to >= n) {
        whole = true;
        continue;
      }
      // Qt refuses to begin a move onto the same place, and endMoveRows() must not follow a
      // refused beginMoveRows().
      if (from == to) continue;
      // Qt counts the destination in the list before the move.
      beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
      auto item = items_[static_cast<std::size_t>(from)];
      items_.erase(items_.begin() + from);
      // Once the row is taken out, "to" is its final index. Moving 1 to 3 in A B C D leaves A C D
      // and then A C D B, while Qt was told 4.
      items_.insert(items_.begin() + to, std::move(item));
      endMoveRows();
    } else if (const auto* changed = event.as<Event::ModuleChanged>()) {
      // The item may be as it was while its module has started or stopped.
      changedUUIDs.push_back(changed->item.uuid);
    } else {
      whole = true;
    }
  }
  const auto& fresh = output.state.items;
  // With different counts the rows cannot be matched one to one, so the model is reset, at the
  // price of the selection.
  if (fresh.size() != items_.size()) {
    beginResetModel();
    items_ = fresh;
    endResetModel();
    return;
  }
  // Changed items (and anything else that went astray) are repainted row by row, which keeps
  // the selection, as a whole reload of the sidebar does too.
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    const bool changed = std::find(changedUUIDs.begin(), changedUUIDs.end(), fresh[k].uuid) != changedUUIDs.end();
    if (whole || changed || !(items_[k] == fresh[k])) {
      items_[k] = fresh[k];
      reloadRow(static_cast<int>(k));
    }
  }
}

// ---- ModuleListView ----

ModuleListView::ModuleListView(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  // Makes a right click emit customContextMenuRequested, which the controller answers with its own
  // menu.
  setContextMenuPolicy(Qt::CustomContextMenu);
}

// The number returned is a gap between rows, from 0 above the first to rowCount() below the last,
// counted before anything moves. Nothing is returned for data from elsewhere or when the model is
// of another type.
std::optional<std::pair<std::string, int>> ModuleListView::dropTarget(const QMimeData* data, QPoint point) const {
  auto* list = dynamic_cast<ModuleListModel*>(model());
  if (!list) return std::nullopt;
  const auto uuid = list->draggedUUID(data);
  if (!uuid) return std::nullopt;
  const QModelIndex at = indexAt(point);
  if (!at.isValid()) return std::make_pair(*uuid, list->rowCount());
  // A drop onto a row lands above the row after it; only the top edge of a row means above it.
  const QRect r = visualRect(at);
  // For row 2 with a height of 28, the top 7 pixels give 2 and the rest of the row gives 3.
  const bool above = point.y() < r.top() + r.height() / 4;
  return std::make_pair(*uuid, above ? at.row() : at.row() + 1);
}

void ModuleListView::dragEnterEvent(QDragEnterEvent* event) {
  auto* list = dynamic_cast<ModuleListModel*>(model());
  if (list && list->draggedUUID(event->mimeData())) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ModuleListView::dragMoveEvent(QDragMoveEvent* event) {
  if (dropTarget(event->mimeData(), event->position().toPoint())) {
    // The base class handles scrolling at the edges and the drop indicator but judges the drop by
    // its own rules, so the action and the acceptance are set after it.
    QListView::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ModuleListView::dropEvent(QDropEvent* event) {
  const auto target = dropTarget(event->mimeData(), event->position().toPoint());
  if (!target) {
    event->ignore();
    return;
  }
  // The row moves when the manager reports the move, not here.
  event->setDropAction(Qt::MoveAction);
  // After an accepted move the source view may ask its model to remove the dragged rows. The model
  // keeps Qt's default removeRows(), which does nothing, so the row stays until the manager's
  // event arrives.
  event->accept();
  if (onDrop) onDrop(target->first, target->second);
}

// ---- ModuleListController ----

ModuleListController::ModuleListController(const ModulesWindowServices& services)
    : services_(services), model_(new ModuleListModel(this)) {}

ModuleListController::~ModuleListController() = default;

QWidget* ModuleListController::loadView() {
  auto* view = new QWidget;
  auto* layout = new QVBoxLayout(view);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->setSpacing(8);
  list_ = new ModuleListView;
  list_->setFrameShape(QFrame::NoFrame);
  list_->setModel(model_);
  // The view does not take ownership of a delegate, so the list is made its parent.
  list_->setItemDelegate(new ModuleRowDelegate(list_));
  layout->addWidget(list_, 1);
  addEditorButton_ = new QPushButton("Add Editor");
  auto* buttonRow = new QHBoxLayout;
  buttonRow->setContentsMargins(10, 0, 10, 0);
  buttonRow->addWidget(addEditorButton_);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);
  return view;
}

// The list exists only once loadView() has run, so the view is asked for first.
ModuleListView* ModuleListController::listView() {
  view();
  return list_.data();
}

// Connects what loadView() has built. Callbacks hold the controller through a QPointer, which
// turns null when it is destroyed, so one that is called late finds that out and returns.
void ModuleListController::viewDidLoad() {
  QPointer<ModuleListController> self(this);
  model_->dotColor = [self](const SynthModuleItem& item) -> std::optional<Rgba> {
    if (!self) return std::nullopt;
    const auto colors = self->windowColors(item);
    return colors ? std::optional<Rgba>(colors->sidebarDot()) : std::nullopt;
  };
  model_->showsHand = [self](const SynthModuleItem& item) {
    if (!self) return false;
    const auto module = self->services_.moduleManager.state().module(item.uuid);
    return module && module->anyMidiMapEnabled();
  };
  model_->startsLater = [self](const SynthModuleItem& item) {
    return self && self->services_.moduleManager.state().startsOnceEnded(item.uuid);
  };
  list_->onDrop = [self](const std::string& uuid, int toIndex) {
    if (self) self->services_.moduleManager.handle(SynthModuleManager::Action::moveModule(toIndex, uuid));
  };
  // The selection model comes into being with setModel() in loadView(). Setting another model
  // would bring a new one, and this connection would have to be made again.
  QObject::connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { publishSelection(); });
  QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    auto* menu = new QMenu(list_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Past the last row indexAt() is invalid and its row is -1, which leaves the menu empty.
    fillMenu(*menu, list_->indexAt(point).row());
    if (menu->isEmpty()) {
      // A menu that is never shown never closes, so it has to be deleted by hand.
      delete menu;
      return;
    }
    menu->popup(list_->viewport()->mapToGlobal(point));
  });
  QObject::connect(addEditorButton_, &QPushButton::clicked, this, [this] { presentPicker(); });
  auto* deleteKey = new QAction(list_);
  deleteKey->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
  // The keys work only while the list itself has the focus, so Backspace in a text field elsewhere
  // does not ask to delete a module.
  deleteKey->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(deleteKey);
  QObject::connect(deleteKey, &QAction::triggered, this, [this] { confirmDelete(); });

  RxColorManager::darkModeObservable()
      .observeOn(services_.main)
      .subscribe([self](bool dark) {
        if (!self) return;
        // The sidebar's own surface; the dots depend on the appearance too.
        const Rgba sidebar = MainWindowColors(0, dark).sidebarBackground();
        setBackgroundColor(self->view(), sidebar);
        QPalette palette = self->list_->palette();
        palette.setColor(QPalette::Base, toQColor(sidebar));
        self->list_->setPalette(palette);
        self->model_->reloadAll();
      })
      .disposed(disposeBag_);
  services_.moduleManager.output()
      .observeOn(services_.main)
      .subscribe([self](const SynthModuleManager::Output& output) {
        if (self) self->follow(output);
      })
      .disposed(disposeBag_);
}

// The model goes first: both the selection and the MIDI map subscriptions are worked out from its
// items.
void ModuleListController::follow(const SynthModuleManager::Output& output) {
  model_->follow(output);
  const bool addedOrRemoved = std::any_of(output.events.begin(), output.events.end(), [](const Event& e) {
    return e.as<Event::ModuleAdded>() || e.as<Event::ModuleRemoved>();
  });
  // Qt can report a selection change in the middle of a removal, while the old items are still in
  // place, so the selection is published again once the rows have settled.
  if (addedOrRemoved) publishSelection();
  observeMidiMaps();
}

void ModuleListController::observeMidiMaps() {
  // Starting with a new bag lets go of the last round's subscriptions; otherwise each output of
  // the manager would add one more per module.
  midiMapDisposeBag_ = DisposeBag();
  const auto state = services_.moduleManager.state();
  QPointer<ModuleListController> self(this);
  for (const auto& item : model_->items()) {
    const auto module = state.module(item.uuid);
    // An item without a module is passed over and gets another chance at the next output.
    if (!module) continue;
    module->midiMapOutput()
        .observeOn(services_.main)
        .subscribe([self, uuid = item.uuid](const SynthModule::MidiMapOutput& out) {
          if (!self) return;
          const bool matters = std::any_of(out.output.events.begin(), out.output.events.end(), [](const MidiMapSetup::Event& e) {
            return std::holds_alternative<MidiMapSetup::Event::EnabledChanged>(e.value) ||
                   std::holds_alternative<MidiMapSetup::Event::Loaded>(e.value);
          });
          // Only switching a map on or off, or loading one, can change the hand, so other map
          // events cause no repaint.
          if (!matters) return;
          const auto& items = self->model_->items();
          // The row is looked up by uuid on arrival because rows may have moved since the
          // subscription was made.
          for (std::size_t k = 0; k < items.size(); ++k) {
            if (items[k].uuid == uuid) {
              self->model_->reloadRow(static_cast<int>(k));
              break;
            }
          }
        })
        .disposed(midiMapDisposeBag_);
  }
}

// Any row outside the list gives nothing, including the -1 that stands for no selection.
std::optional<SynthModuleItem> ModuleListController::moduleItem(int row) const {
  const auto& items = model_->items();
  if (row < 0 || row >= static_cast<int>(items.size())) return std::nullopt;
  return items[static_cast<std::size_t>(row)];
}

// Compares whole items rather than uuids, so an older copy that no longer equals the row's item is
// not found.
std::optional<int> ModuleListController::row(const SynthModuleItem& item) const {
  const auto& items = model_->items();
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (items[k] == item) return static_cast<int>(k);
  }
  return std::nullopt;
}

std::optional<MainWindowColors> ModuleListController::windowColors(const SynthModuleItem& item) const {
  const auto provider = services_.moduleManager.state().moduleProvider(item.moduleId);
  const auto* colours = provider ? moduleColorGuide(*provider) : nullptr;
  if (!colours) return std::nullopt;
  // Dark mode is read on each call and nothing is kept, which is why a change of appearance needs
  // only a repaint of the rows.
  return MainWindowColors(ColorGuide(*colours, false).primaryHue, RxColorManager::isDarkMode());
}

int ModuleListController::selectedRow() const {
  // This may be asked before the view is loaded, when there is no list yet; the answer is then the
  // same as for no selection.
  if (!list_ || !list_->selectionModel()) return -1;
  const auto rows = list_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void ModuleListController::publishSelection() {
  const auto item = moduleItem(selectedRow());
  // An empty uuid says that no module is selected. The object lives on the stack and is gone when
  // this method returns, so a receiver that needs the text later has to copy it.
  ActionString uuid(item ? item->uuid : std::string());
  ActionDispatch::sendAction("setModuleUUID:", nullptr, &uuid, list_.data());
  ActionDispatch::sendAction("currentModuleItemChanged:", nullptr, nullptr, list_.data());
}

void ModuleListController::confirmDelete() {
  const auto item = moduleItem(selectedRow());
  if (!item || !view()->window()) return;
  auto* alert = new QMessageBox(QMessageBox::Warning, QString(),
                                QString::fromStdString("Are you sure you want to delete \"" + item->name + "\"?"), QMessageBox::NoButton,
                                view()->window());
  alert->setInformativeText(
      "The editor will be removed, and the temporary files for the synth's current state will also be deleted. But any patches, banks, "
      "etc. that you have saved will not be changed.");
  QPushButton* deleteButton = alert->addButton("Delete", QMessageBox::DestructiveRole);
  alert->addButton("Cancel", QMessageBox::RejectRole);
  alert->setDefaultButton(deleteButton);
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ModuleListController> self(this);
  // The uuid is captured when the question is asked, so a selection that changes while the sheet
  // is open cannot redirect the deletion. The alert is also the context object, which ends the
  // connection with it.
  QObject::connect(alert, &QMessageBox::buttonClicked, alert, [self, deleteButton, uuid = item->uuid](QAbstractButton* button) {
    if (self && button == deleteButton) self->services_.moduleManager.handle(SynthModuleManager::Action::removeModule(uuid));
  });
  // A QPointer, so presentedAlert() gives null again once the closed sheet has deleted itself.
  alert_ = alert;
  alert->open();
}

void ModuleListController::fillMenu(QMenu& menu, int row) {
  menu.clear();
  const auto item = moduleItem(row);
  if (!item) return;
  const auto module = services_.moduleManager.state().module(item->uuid);
  if (!module || !module->anyMidiMapEnabled()) return;
  QAction* action = menu.addAction("Disable External MIDI Control");
  QPointer<ModuleListController> self(this);
  // Keeps the uuid and not the row, since rows may move while the menu is open.
  QObject::connect(action, &QAction::triggered, this, [self, uuid = item->uuid] {
    if (!self) return;
    ActionString sender(uuid);
    // Takes the same path as an action sent from outside, which reads the uuid from its sender.
    self->performAction("disableAllExtMidiControl:", &sender);
  });
}

void ModuleListController::presentPicker() {
  // The pointer turns null when the closed sheet deletes itself, so a second picker opens only
  // after the first is gone.
  if (picker_) return;
  auto* sheet = new QDialog(view()->window());
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->resize(420, 480);
  auto* picker = new AllModulesController(services_);
  // The sheet owns the picker's controller, which therefore lives exactly as long as the dialog,
  // unless deleted earlier.
  picker->setParent(sheet);
  QPointer<QDialog> dialog(sheet);
  picker->dismiss = [dialog] {
    if (dialog) dialog->close();
  };
  fill(sheet, picker->view());
  picker_ = sheet;
  sheet->open();
}

// Deleting needs a selected row. The other action names its module through the sender, so it is
// accepted whatever is selected.
bool ModuleListController::respondsToAction(const std::string& action) const {
  if (action == "delete:") return selectedRow() >= 0;
  return action == "disableAllExtMidiControl:";
}

void ModuleListController::performAction(const std::string& action, QObject* sender) {
  if (action == "delete:") {
    confirmDelete();
  } else if (action == "disableAllExtMidiControl:") {
    // A null sender or one of another type gives null here, and the action does nothing.
    const auto* uuid = dynamic_cast<const ActionString*>(sender);
    if (!uuid) return;
    if (const auto module = services_.moduleManager.state().module(uuid->value)) module->disableAllMidiMaps();
  }
}

}  // namespace zv
