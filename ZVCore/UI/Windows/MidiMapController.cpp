/*
 * Shows the maps of a MIDI map setup as a table and turns what is done in it into actions on that
 * setup. The table model keeps no rows of its own: it asks the controller for counts and texts,
 * and the controller reads the setup's state each time. Edits travel from a delegate through the
 * model's setData to the controller, which checks them and hands the setup a changed copy of the
 * map. The setup's output then resets the whole model. The view has to be loaded before its
 * actions are wired, and the subscription starts with a Show event of the table.
 */
#include "ZVCore/UI/Windows/MidiMapController.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Modules/MidiMapSetup.h"

namespace zv {

namespace {

using Encoding = MidiMap::Input::Encoding;

/// A decimal integer of 16 bits: an optional sign, then digits only.
std::optional<int> int16Text(const QString& text) {
  const std::string s = text.toStdString();
  std::string_view digits(s);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // The digit test comes before the conversion because from_chars would itself take a minus sign:
  // without it "+-5" would pass as -5. A sign alone leaves no digits and is refused here too.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too long for a long fails here through ec, so the range test below never sees an
  // overflowed value.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // The sign is applied after the digits are read and before the range is tested, so "-32768"
  // passes as 32768 negated while "32768" is refused.
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

/// The rows of the table, read afresh from the controller's setup on every request.
class MidiMapTableModel : public QAbstractTableModel {
 public:
  explicit MidiMapTableModel(MidiMapController& controller) : controller_(controller) {}

  // A table has no rows below its cells, so a valid parent gets 0.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : controller_.numberOfRows(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : MidiMapController::columnCount; }
  QVariant data(const QModelIndex& index, int role) const override {
    // Display and edit share one text, so an editor opens with exactly what the cell shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return controller_.cellText(index.row(), index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return MidiMapController::columnTitle(section);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int c = index.column();
    if (c == MidiMapController::minColumn || c == MidiMapController::maxColumn || c == MidiMapController::encodingColumn)
      f |= Qt::ItemIsEditable;
    return f;
  }
  // Edits go to the setup; the rows change when the setup says so.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    if (index.column() == MidiMapController::encodingColumn) controller_.encodingChanged(index.row(), value.toString());
    else controller_.rangeEdited(index.row(), index.column(), value.toString());
    return false;
  }
  // A full reset makes the view ask for everything again. It also drops the selection and closes
  // the open editors, persistent ones included, which is why reloadTable opens the pop-ups anew
  // afterwards.
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  MidiMapController& controller_;
};

namespace {

/// The encoding pop-up of a row; choosing a title sends it at once.
class EncodingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* box = new QComboBox(parent);
    for (const auto& title : MidiMapController::orderedEncodingTitles()) box->addItem(QString::fromStdString(title));
    // A persistent index turns invalid when the model is reset, so a choice arriving after that is
    // dropped and does not land on whatever map has taken the row.
    QPersistentModelIndex at(index);
    auto* model = const_cast<QAbstractItemModel*>(index.model());
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
    // the pop-up from the model sends nothing back to it.
    QObject::connect(box, &QComboBox::activated, box, [box, at, model](int) {
      if (at.isValid()) model->setData(at, box->currentText(), Qt::EditRole);
    });
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    const QSignalBlocker quiet(box);
    // A title that is not in the list gives -1, which leaves the pop-up with nothing chosen.
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
  }
  // The pop-up sends its choice itself.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
};

/// The range cells: a plain text field; the controller judges what was typed.
class RangeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override { return new QLineEdit(parent); }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
  }
};

}  // namespace

MidiMapController::MidiMapController(Executor& main) : main_(main) {}

// Ends the subscription to the setup's output before the members it works with go away.
MidiMapController::~MidiMapController() { disposeBag_.dispose(); }

// The one table for both directions: title() searches it by encoding for the cell text, and
// encodingChanged() looks up the title the pop-up sends back. The titles therefore have to be
// distinct, and so do the encodings, as title() stops at its first match.
const std::map<std::string, Encoding>& MidiMapController::encodingTitles() {
  static const std::map<std::string, Encoding> titles{
      {"Absolute", Encoding::absCoarse},
      {"Absolute (14-bit)", Encoding::absFine},
      {"Data Inc/Dec", Encoding::incDec},
      {"Relative (2's complement)", Encoding::relTwosComp},
      {"Relative (binary offset)", Encoding::relBinOff},
  };
  return titles;
}

// The order is that of the map's keys, by character code, so "Absolute" comes before "Absolute
// (14-bit)" and the two relative titles come last.
std::vector<std::string> MidiMapController::orderedEncodingTitles() {
  std::vector<std::string> out;
  for (const auto& [title, encoding] : encodingTitles()) out.push_back(title);
  return out;
}

std::string MidiMapController::title(Encoding encoding) {
  for (const auto& [title, e] : encodingTitles()) {
    if (e == encoding) return title;
  }
  return "";
}

QString MidiMapController::columnTitle(int column) {
  switch (column) {
    case channelColumn: return "Channel";
    case controlColumn: return "Control";
    case encodingColumn: return "Encoding";
    case minColumn: return "Min";
    case maxColumn: return "Max";
    case pathColumn: return "Path";
    default: return {};
  }
}

QWidget* MidiMapController::loadView() {
  auto* table = new QTableView;
  model_ = new MidiMapTableModel(*this);
  // The table owns the model, so the two are destroyed together.
  model_->setParent(table);
  table->setModel(model_);
  table->setItemDelegateForColumn(encodingColumn, new EncodingDelegate(table));
  table->setItemDelegateForColumn(minColumn, new RangeDelegate(table));
  table->setItemDelegateForColumn(maxColumn, new RangeDelegate(table));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(rowHeight);
  table->verticalHeader()->hide();
  // Every column is as wide as what it shows, the encoding as its pop-up with the longest
  // title, so that all of them fit beside the library; the path takes what room is left.
  QHeaderView* header = table->horizontalHeader();
  for (int column : {channelColumn, controlColumn, minColumn, maxColumn})
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  // Never shown: it only measures how wide a pop-up holding all the titles wants to be.
  QComboBox widest;
  for (const auto& title : orderedEncodingTitles()) widest.addItem(QString::fromStdString(title));
  header->setSectionResizeMode(encodingColumn, QHeaderView::Fixed);
  // The grid line takes a pixel of the cell the pop-up sits in.
  header->resizeSection(encodingColumn, widest.sizeHint().width() + (table->showGrid() ? 1 : 0));
  header->setSectionResizeMode(pathColumn, QHeaderView::Stretch);
  table_ = table;
  return table;
}

void MidiMapController::viewDidLoad() {
  auto* remove = new QAction("Delete", table_);
  remove->setShortcuts({QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
  remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The connection lives as long as the table, not the controller, so the controller is held
  // weakly and checked before use. The two connections below do the same.
  QObject::connect(remove, &QAction::triggered, table_, [self = QPointer<MidiMapController>(this)] {
    if (self) self->deleteSelected();
  });
  table_->addAction(remove);
  deleteAction_ = remove;
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, table_,
                   [self = QPointer<MidiMapController>(this)] {
                     if (self) self->updateDeleteAction();
                   });
  // A reset clears the selection without a selectionChanged signal, so the action would stay
  // enabled with no row selected if this were not connected as well.
  QObject::connect(model_, &QAbstractItemModel::modelReset, table_, [self = QPointer<MidiMapController>(this)] {
    if (self) self->updateDeleteAction();
  });
  table_->installEventFilter(this);
  updateDeleteAction();
}

bool MidiMapController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::Show) reload();
  return ViewController::eventFilter(watched, event);
}

QTableView* MidiMapController::tableView() {
  // table_ is set by loadView, so the view is asked for before the pointer is read.
  view();
  return table_;
}

void MidiMapController::reload() {
  // Subscribes once, however often the table is shown. Without a setup the flag stays false, so a
  // later Show event can still subscribe.
  if (!subscribed_ && midiMapSetup_) {
    subscribed_ = true;
    midiMapSetup_->output()
        .observeOn(main_)
        .subscribe([self = QPointer<MidiMapController>(this)](const MidiMapSetup::Output&) {
          // The output's content is not used: the reset makes the model read the setup's current
          // state.
          if (self) self->reloadTable();
        })
        .disposed(disposeBag_);
  }
  // Fills the table at once, without waiting for the setup's next output.
  reloadTable();
}

void MidiMapController::reloadTable() {
  if (!model_) return;
  model_->reset();
  openEncodingEditors();
}

void MidiMapController::openEncodingEditors() {
  if (!table_) return;
  // Persistent editors keep a pop-up visible in every row without a double click.
  for (int row = 0; row < model_->rowCount(); ++row) table_->openPersistentEditor(model_->index(row, encodingColumn));
}

void MidiMapController::updateDeleteAction() {
  if (deleteAction_) deleteAction_->setEnabled(canDelete());
}

int MidiMapController::numberOfRows() const {
  return midiMapSetup_ ? static_cast<int>(midiMapSetup_->state().allMaps().size()) : 0;
}

// Returns a copy, or nothing for a missing setup or a row out of range: with three maps, rows 0 to
// 2 are valid. The setters change this copy and send it, so the setup's state changes only through
// its actions.
std::optional<MidiMap> MidiMapController::mapAt(int row) const {
  if (!midiMapSetup_ || row < 0) return std::nullopt;
  const auto maps = midiMapSetup_->state().allMaps();
  if (static_cast<std::size_t>(row) >= maps.size()) return std::nullopt;
  return maps[static_cast<std::size_t>(row)];
}

QString MidiMapController::cellText(int row, int column) const {
  const auto map = mapAt(row);
  if (!map) return {};
  switch (column) {
    // Channels count from 0 inside and from 1 on screen, so channel 0 reads "1".
    case channelColumn: return QString::number(map->input.midiCtrl.channel() + 1);
    case controlColumn: return QString::fromStdString(map->input.midiCtrl.displayName());
    case encodingColumn: return QString::fromStdString(title(map->input.encoding));
    case minColumn: return QString::number(map->input.range.lo);
    case maxColumn: return QString::number(map->input.range.hi);
    case pathColumn: return QString::fromStdString(map->path.stringPath());
    default: return {};
  }
}

void MidiMapController::removeMap(int row) {
  const auto map = mapAt(row);
  // A map that was found implies a setup, so the pointer needs no test of its own here or in the
  // setters below. The map is named by control and path, not by its row.
  if (map) midiMapSetup_->handle(MidiMapSetup::Action::removeMap(map->input.midiCtrl, map->path));
}

void MidiMapController::setEncoding(Encoding encoding, int row) {
  auto map = mapAt(row);
  if (!map || map->input.encoding == encoding) return;
  map->input.encoding = encoding;
  midiMapSetup_->handle(MidiMapSetup::Action::addMap(*map));
}

void MidiMapController::setRangeMin(int value, int row) {
  auto map = mapAt(row);
  if (!map) return;
  // The range stays ordered: a lower bound above the upper one meets it.
  const auto lo = static_cast<std::int16_t>(std::min<int>(value, map->input.range.hi));
  // Compared after the limit is applied: with a range of 10 to 100, typing 120 gives 100 and is
  // sent, while with 100 to 100 it changes nothing and no action goes out.
  if (lo == map->input.range.lo) return;
  map->input.range.lo = lo;
  midiMapSetup_->handle(MidiMapSetup::Action::addMap(*map));
}

void MidiMapController::setRangeMax(int value, int row) {
  auto map = mapAt(row);
  if (!map) return;
  // The mirror of setRangeMin: with a range of 10 to 100, an upper bound of 5 becomes 10.
  const auto hi = static_cast<std::int16_t>(std::max<int>(value, map->input.range.lo));
  if (hi == map->input.range.hi) return;
  map->input.range.hi = hi;
  midiMapSetup_->handle(MidiMapSetup::Action::addMap(*map));
}

void MidiMapController::rangeEdited(int row, int column, const QString& text) {
  const auto value = int16Text(text);
  if (!value || (column != minColumn && column != maxColumn)) {
    // Text that is no 16-bit integer, such as "12a", never reaches the setup, and the reload shows
    // the stored bounds again.
    reloadTable();
    return;
  }
  if (column == minColumn) setRangeMin(*value, row);
  else setRangeMax(*value, row);
}

void MidiMapController::encodingChanged(int row, const QString& title) {
  const auto& titles = encodingTitles();
  const auto found = titles.find(title.toStdString());
  if (found == titles.end()) {
    reloadTable();
    return;
  }
  setEncoding(found->second, row);
}

bool MidiMapController::canDelete() const {
  return table_ && table_->selectionModel() && !table_->selectionModel()->selectedRows().isEmpty();
}

void MidiMapController::deleteSelected() {
  if (!canDelete()) return;
  // The table allows a single selected row, so the first is the only one.
  removeMap(table_->selectionModel()->selectedRows().front().row());
}

}  // namespace zv
